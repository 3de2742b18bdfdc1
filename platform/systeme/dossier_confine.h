// A folder tree reached only below its root: a path is a list of names, and
// each name is opened from its parent folder's descriptor without following
// links (openat with O_NOFOLLOW), so that a link anywhere on the way is
// refused whatever it points to and nothing above the root is ever reached.
// Names are taken as they are: the caller refuses empty names, "." and ".."
// and names holding "/" or NUL before (NomConfineValide checks them).
//
//   TDossierConfine arbre;
//   if (!arbre.Ouvrir(u"/tmp/arbre"_qs)) ... errno
//   std::vector<TypeEntreeConfinee> entrees;
//   if (!arbre.Lister({u"C"_qs, u"Data"_qs}, entrees)) ... errno (ELOOP for a link)
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. One thread at a time.
#pragma once

#include "platform/systeme/handle_systeme.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace orvane::plateforme {

struct TypeEntreeConfinee {
  QString nom;
  bool dossier = false;
  // Links are listed as such and never followed.
  bool lien = false;
  uint64_t taille = 0;
  // The last write, in seconds since 1970-01-01 UTC (with the fraction).
  double secondesEcriture = 0;
};

// False for an empty name, ".", "..", or a name holding "/" or NUL.
bool NomConfineValide(const QString& nom);

class TDossierConfine {
 public:
  // The root's own path may hold links (the temporary folder); it must be a folder.
  bool Ouvrir(const QString& racine);
  bool EstOuvert() const { return static_cast<bool>(FRacine); }
  // Takes a folder already open (reached as the caller trusts) as the root.
  void Adopter(TypeHandleSysteme racine) { FRacine = std::move(racine); }
  // The root's descriptor, which stays the tree's (-1 for none).
  int Descripteur() const { return FRacine.Get(); }
  void Fermer() { FRacine.Reinitialiser(); }

  // The entries of the folder of those names ("." and ".." left out), in no order.
  bool Lister(const QStringList& noms, std::vector<TypeEntreeConfinee>& entrees) const;
  // The entry of those names (the root itself for none); a link is not followed.
  bool Attributs(const QStringList& noms, TypeEntreeConfinee& entree) const;
  // The bytes of the regular file of those names; EFBIG above tailleMax.
  bool Lire(const QStringList& noms, uint64_t tailleMax, QByteArray& octets) const;
  // Writes a new file beside the one of those names (mode 0600), then
  // renames it over that one; the old file stays whole on failure.
  bool Ecrire(const QStringList& noms, const QByteArray& octets) const;
  // A new folder (mode 0700); EEXIST when the name is taken.
  bool CreerDossier(const QStringList& noms) const;
  // Renames an entry of the folder dossier; EEXIST when the new name is taken.
  bool Renommer(const QStringList& dossier, const QString& ancien, const QString& nouveau) const;
  // True when this process may write in the folder of those names (or the file).
  bool PeutEcrire(const QStringList& noms) const;

 private:
  // The folder of those names, opened step by step from the root.
  bool OuvrirDossier(const QStringList& noms, TypeHandleSysteme& dossier) const;
  // The folder holding the last of those names, opened as above, and that
  // last name in local form; EINVAL for no name or an invalid last name.
  bool OuvrirParent(const QStringList& noms, TypeHandleSysteme& dossier, QByteArray& dernier) const;

  TypeHandleSysteme FRacine;
};

}  // namespace orvane::plateforme
