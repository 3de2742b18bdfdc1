// TypeVersion: the one version-number type of the system (the program and
// its modules, administered servers, update packages, error reports). A
// version is any number of unsigned numbers, most significant first; the
// count is part of the value (1.2 and 1.2.0 differ, 1.2 coming first).
// Versions are written as text with a separator, exchanged in a compact byte
// form on the update service's pipe, and serialised as a count and numbers.
//
//   TypeVersion v;
//   TypeVersion::TryDepuisChaine(u"10.0.3.129", v);
//   v.EnChaine(u"."_qs, 2);            // "3.129"
//   v.EnOctets();                      // 0A 00 03 81
//   TypeVersion{1, 10} > TypeVersion{1, 9};   // true
//   TypeVersion::VersionProgramme();   // the version the program was built with
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SNumerosVersionInvalides, "Numéros de version invalides.");
OV_TEXTE_RESSOURCE(SLectureVersionFichier, "Impossible de lire les informations de version du fichier %s\r\n%s (%d)");

class TypeVersion {
 public:
  // The numbers, most significant first; empty for the empty version (no
  // version known).
  std::vector<uint32_t> Numeros;

  TypeVersion() = default;
  TypeVersion(std::initializer_list<uint32_t> numeros) : Numeros(numeros) {}
  explicit TypeVersion(std::vector<uint32_t> numeros) : Numeros(std::move(numeros)) {}
  // The version cut to its first nombreNumeros numbers, or extended with
  // zeros up to that count (a count of 0 or less gives the empty version).
  TypeVersion(const TypeVersion& version, int32_t nombreNumeros);

  // The numbers from position commencerA (0: the first) to the last, in
  // decimal, joined by the separator; empty when commencerA is not below the
  // count. A negative start counts as 0.
  QString EnChaine(const QString& separateur, int32_t commencerA = 0) const;

  // Every maximal run of the digits 0 to 9 is one number, any other character
  // only separates runs ("1.2.3", "1,2,3" and "1 / 2 / 3" give 1, 2, 3); text
  // without digits gives the empty version. False, and the empty version,
  // when a run has 10 digits or more. Never raises.
  static bool TryDepuisChaine(QStringView chaine, TypeVersion& version);

  // Number by number as unsigned values; a proper prefix comes first, so
  // 1.2 < 1.2.0 and the empty version comes before every other. -1, 0 or 1.
  static int32_t ComparerNumeros(std::span<const uint32_t> gauche, std::span<const uint32_t> droite);
  static int32_t Comparer(const TypeVersion& gauche, const TypeVersion& droite) {
    return ComparerNumeros(gauche.Numeros, droite.Numeros);
  }
  friend bool operator==(const TypeVersion& a, const TypeVersion& b) { return a.Numeros == b.Numeros; }
  friend std::strong_ordering operator<=>(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) <=> 0; }

  // The first number; 0 for the empty version.
  uint32_t VersionMajeure() const { return Numeros.empty() ? 0 : Numeros.front(); }
  // Exactly 4 numbers and the fourth 128 or more: a marked build.
  bool EstVersionMarquee() const { return Numeros.size() == 4 && Numeros[3] >= 128; }

  // The byte form: empty for the empty version; one byte per number when the
  // first is 254 or less and the others 255 or less; otherwise 0xFF then each
  // number in 4 bytes, most significant first.
  QByteArray EnOctets() const;
  // Reads the byte form: a first byte other than 0xFF is the short form; 0xFF
  // the long form, whose length after the marker must be a multiple of 4, or
  // Exception "Numéros de version invalides." is raised.
  static TypeVersion DepuisOctets(QByteArrayView octets);

  // The serialised form as the binary formatter writes it: the count as a
  // signed 32-bit integer, then each number as an unsigned 32-bit integer,
  // all little-endian. Appended to octets.
  void SerialiserBinaire(QByteArray& octets) const;
  // Reads that form from position on, and moves position past it. Raises
  // EReadError "Erreur de lecture du flux" when the bytes run out, and
  // ERangeError when the count is negative.
  static TypeVersion DeserialiserBinaire(QByteArrayView octets, qsizetype& position);

  // The file version of a program or library: the four numbers embedded in
  // its file at build time. Raises Exception "Impossible de lire les
  // informations de version du fichier %s\r\n%s (%d)" (the path, the
  // system's text, the code) when the file cannot be read or has none.
  static TypeVersion VersionDeFichier(const QString& chemin);
  // VersionDeFichier of the file from which the loaded module (the program or
  // a library) holding the address was loaded.
  static TypeVersion VersionDeModule(const void* adresseDansModule);
  // VersionDeFichier of the running program.
  static TypeVersion VersionProgramme();
};

}  // namespace orvane
