// The registry stand-in: keys and named values kept in an SQLite store, one
// for the machine and one per user, with the key and value model of the
// Windows registry. A key is a path of names separated by backslashes
// ("Software\Orvane\InfoCourrierAssistance"); key paths and value names are
// compared without regard to case and keep the case they were created
// with; a value has a type (kRegSz for text) and its data bytes (text as
// UTF-16LE with its terminating zero, as Windows stores it).
//
// The stores lie under the roots of dossiers_xdg.h: the machine's in
// <system folder>/registre.sqlite (dossier_systeme.h; mode 0640, group of
// the console), the user's in <user settings>/Orvane/registre.sqlite (mode 0600). Every
// write is one transaction: processes that write at the same time wait for
// each other (up to ten seconds) and lose nothing.
//
//   TypeCleRegistrePossedee cle;   // closed when it goes
//   if (CreerCleRegistre(TypeRuche::Utilisateur, u"Software\\Orvane"_qs, cle.Recevoir()))
//     EcrireValeurRegistre(cle.Get(), u"Nom"_qs, kRegSz, donnees);
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno (ENOENT: no such key or
// value). A key handle is used by one thread at a time.
#pragma once

#include "platform/systeme/handle_possede.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace orvane::plateforme {

enum class TypeRuche { Machine, Utilisateur };

// Value types.
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegBinary = 3;
// A 32-bit integer, 4 little-endian bytes.
inline constexpr uint32_t kRegDword = 4;

// An open key.
struct TypeCleRegistre;

// The store file of a hive.
QString FichierRuche(TypeRuche ruche);

// Opens an existing key for reading and writing its values.
bool OuvrirCleRegistre(TypeRuche ruche, const QString& chemin, TypeCleRegistre*& cle);
// Opens the key, creating it with its missing parents (and the store) first.
bool CreerCleRegistre(TypeRuche ruche, const QString& chemin, TypeCleRegistre*& cle);
// Reads a value; EOVERFLOW when its data is longer than tailleMax bytes.
bool LireValeurRegistre(TypeCleRegistre* cle, const QString& nom, uint32_t& type, QByteArray& donnees,
                        size_t tailleMax);
// Writes (creates or replaces) a value.
bool EcrireValeurRegistre(TypeCleRegistre* cle, const QString& nom, uint32_t type, const QByteArray& donnees);
// Removes a value; ENOENT when the key has none of that name.
bool SupprimerValeurRegistre(TypeCleRegistre* cle, const QString& nom);
// The names of the key's direct subkeys as they were created, in the order
// of their upper-cased names.
bool SousClesRegistre(TypeCleRegistre* cle, QStringList& noms);
// Closes the key; the handle is freed.
bool FermerCleRegistre(TypeCleRegistre* cle);

struct RegleCleRegistre {
  using Valeur = TypeCleRegistre*;
  static constexpr TypeCleRegistre* kAucun = nullptr;
  static bool Liberer(TypeCleRegistre* cle) { return FermerCleRegistre(cle); }
};
// An open key that its holder closes.
using TypeCleRegistrePossedee = TypeHandlePossede<RegleCleRegistre>;

}  // namespace orvane::plateforme
