// The faults that the test server can inject, by name (on its command line
// with --defaut, or in a scenario's "defauts"):
//
//   fermeture-acceptation  every connection closed as soon as it is accepted
//   entete-incorrecte      every frame sent with a bad magic
//   trames-coupees         every frame written one byte at a time
//   trames-groupees        frames held and written two by two in one write
//
//   TDefautsServeurEssai d;
//   if (!d.Ajouter(u"trames-coupees"_qs)) ... // unknown name
//   if (d.A(TypeDefautServeurEssai::TramesCoupees)) ...
//
// A plain value. Stateless and thread-safe.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane::test {

enum class TypeDefautServeurEssai : uint8_t {
  FermetureAcceptation,
  EnteteIncorrecte,
  TramesCoupees,
  TramesGroupees,
};

// The fault of a name; false when the name is none of them.
bool DefautDeNom(const QString& nom, TypeDefautServeurEssai& defaut);
// The names of all faults, in the order of the enumeration.
QStringList NomsDefautsServeurEssai();

struct TDefautsServeurEssai {
  uint32_t bits = 0;

  bool A(TypeDefautServeurEssai defaut) const { return (bits & Bit(defaut)) != 0; }
  void Ajouter(TypeDefautServeurEssai defaut) { bits |= Bit(defaut); }
  // False when the name is unknown.
  bool Ajouter(const QString& nom);
  // The faults of the frames the server writes.
  bool ModifieTrames() const {
    return A(TypeDefautServeurEssai::EnteteIncorrecte) || A(TypeDefautServeurEssai::TramesCoupees) ||
           A(TypeDefautServeurEssai::TramesGroupees);
  }

  static constexpr uint32_t Bit(TypeDefautServeurEssai defaut) { return uint32_t{1} << static_cast<uint8_t>(defaut); }
};

}  // namespace orvane::test
