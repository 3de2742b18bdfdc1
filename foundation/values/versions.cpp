/*
 * Builds version numbers from text, byte forms or a file's embedded version, and writes them back
 * out. Everything works on the Numeros vector, whose length is part of the value. The byte form is
 * big-endian and carries no count, so its length tells how many numbers it holds; the binary form
 * is little-endian and begins with a count. Its reader advances a caller-owned position, so
 * several values can be read one after another from one buffer.
 */
#include "foundation/values/versions.h"

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/modules_code.h"
#include "platform/systeme/version_fichier.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>

#include <algorithm>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SErreurLectureFlux, "Erreur de lecture du flux");

// The short form never starts with this byte, which is how DepuisOctets tells the two forms apart.
constexpr uint8_t kMarqueFormeLongue = 0xFF;
// A run of digits this long or longer makes the parse fail.
constexpr qsizetype kChiffresMax = 9;

bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// Position moves only after a successful read; on a throw it stays at the start of the missing
// number.
uint32_t LireCardinal(QByteArrayView octets, qsizetype& position) {
  if (octets.size() - position < 4) throw EReadError(SErreurLectureFlux);
  const uint32_t valeur = qFromLittleEndian<uint32_t>(octets.data() + position);
  position += 4;
  return valeur;
}

void AjouterCardinal(QByteArray& octets, uint32_t valeur) {
  char tampon[4];
  qToLittleEndian(valeur, tampon);
  octets.append(tampon, 4);
}

}  // namespace

// The clamp keeps the copied range inside the source. Shortening happens here, padding in the
// body: {1, 2} asked for 4 numbers gives 1, 2, 0, 0.
TypeVersion::TypeVersion(const TypeVersion& version, int32_t nombreNumeros)
    : Numeros(version.Numeros.begin(),
              version.Numeros.begin() + std::clamp<int64_t>(nombreNumeros, 0, std::ssize(version.Numeros))) {
  if (nombreNumeros > 0) Numeros.resize(static_cast<size_t>(nombreNumeros), 0);
}

QString TypeVersion::EnChaine(const QString& separateur, int32_t commencerA) const {
  QString texte;
  for (size_t i = static_cast<size_t>(std::max(commencerA, 0)); i < Numeros.size(); ++i) {
    // A number always yields at least one digit, so the text is empty only before the first one.
    if (!texte.isEmpty()) texte += separateur;
    texte += QString::number(Numeros[i]);
  }
  return texte;
}

// Nothing is stored until every run has passed the length check, so a refusal leaves the version
// empty.
bool TypeVersion::TryDepuisChaine(QStringView chaine, TypeVersion& version) {
  version.Numeros.clear();
  // First pass: the runs and their lengths.
  qsizetype nombre = 0;
  for (qsizetype i = 0; i < chaine.size();) {
    if (!EstChiffre(chaine[i])) {
      ++i;
      continue;
    }
    const qsizetype debut = i;
    while (i < chaine.size() && EstChiffre(chaine[i])) ++i;
    if (i - debut > kChiffresMax) return false;
    ++nombre;
  }
  // Second pass: each run in decimal (at most 999999999).
  version.Numeros.reserve(static_cast<size_t>(nombre));
  for (qsizetype i = 0; i < chaine.size();) {
    if (!EstChiffre(chaine[i])) {
      ++i;
      continue;
    }
    uint32_t valeur = 0;
    // Nine digits at most keep this within 32 bits, since 999999999 is below 4294967295.
    for (; i < chaine.size() && EstChiffre(chaine[i]); ++i) valeur = valeur * 10 + (chaine[i].unicode() - u'0');
    version.Numeros.push_back(valeur);
  }
  return true;
}

int32_t TypeVersion::ComparerNumeros(std::span<const uint32_t> gauche, std::span<const uint32_t> droite) {
  for (size_t i = 0;; ++i) {
    const bool finGauche = i >= gauche.size();
    const bool finDroite = i >= droite.size();
    // Both ends are tested before indexing. For {1, 2} against {1, 2, 0}, the left ends at i = 2
    // and the result is -1.
    if (finGauche && finDroite) return 0;
    if (finGauche) return -1;
    if (finDroite) return 1;
    if (gauche[i] != droite[i]) return gauche[i] < droite[i] ? -1 : 1;
  }
}

QByteArray TypeVersion::EnOctets() const {
  QByteArray octets;
  if (Numeros.empty()) return octets;
  // A first number of 255 would look like the marker, so {255, 1} takes the long form: FF 00 00 00
  // FF 00 00 00 01.
  const bool court =
      Numeros.front() <= 254 && std::all_of(Numeros.begin() + 1, Numeros.end(), [](uint32_t n) { return n <= 255; });
  if (court) {
    octets.reserve(std::ssize(Numeros));
    for (const uint32_t n : Numeros) octets.append(static_cast<char>(n));
    return octets;
  }
  octets.reserve(1 + 4 * std::ssize(Numeros));
  octets.append(static_cast<char>(kMarqueFormeLongue));
  for (const uint32_t n : Numeros) {
    char tampon[4];
    qToBigEndian(n, tampon);
    octets.append(tampon, 4);
  }
  return octets;
}

TypeVersion TypeVersion::DepuisOctets(QByteArrayView octets) {
  TypeVersion version;
  if (octets.isEmpty()) return version;
  if (static_cast<uint8_t>(octets[0]) != kMarqueFormeLongue) {
    version.Numeros.reserve(static_cast<size_t>(octets.size()));
    // The cast stops sign extension where char is signed: 0x81 must give 129, not 4294967169.
    for (const char o : octets) version.Numeros.push_back(static_cast<uint8_t>(o));
    return version;
  }
  const qsizetype reste = octets.size() - 1;
  // A marker alone passes this test and gives the empty version.
  if (reste % 4 != 0) throw Exception(SNumerosVersionInvalides);
  version.Numeros.reserve(static_cast<size_t>(reste / 4));
  for (qsizetype i = 1; i < octets.size(); i += 4)
    version.Numeros.push_back(qFromBigEndian<uint32_t>(octets.data() + i));
  return version;
}

void TypeVersion::SerialiserBinaire(QByteArray& octets) const {
  AjouterCardinal(octets, static_cast<uint32_t>(Numeros.size()));
  for (const uint32_t n : Numeros) AjouterCardinal(octets, n);
}

TypeVersion TypeVersion::DeserialiserBinaire(QByteArrayView octets, qsizetype& position) {
  const auto nombre = static_cast<int32_t>(LireCardinal(octets, position));
  if (nombre < 0) throw ERangeError(SErreurVerificationEtendue);
  // The count is checked against the bytes left before anything is sized.
  if ((octets.size() - position) / 4 < nombre) throw EReadError(SErreurLectureFlux);
  TypeVersion version;
  version.Numeros.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) version.Numeros.push_back(LireCardinal(octets, position));
  return version;
}

TypeVersion TypeVersion::VersionDeFichier(const QString& chemin) {
  uint32_t numeros[4] = {};
  // The encoded name is a temporary that lives until the call returns, so its pointer must not be
  // kept beyond it.
  if (!plateforme::LireVersionFichier(QFile::encodeName(chemin).constData(), numeros)) {
    const int32_t code = DerniereErreurSysteme();
    throw Exception(SLectureVersionFichier, {chemin, TexteSysteme(code), code});
  }
  return TypeVersion{numeros[0], numeros[1], numeros[2], numeros[3]};
}

TypeVersion TypeVersion::VersionDeModule(const void* adresseDansModule) {
  QString chemin;
  uintptr_t decalage = 0;
  if (!plateforme::ModuleDeLAdresse(adresseDansModule, chemin, decalage)) {
    // This failure carries a fixed code rather than the last system error.
    constexpr int32_t code = ENOENT;
    throw Exception(SLectureVersionFichier, {chemin, TexteSysteme(code), code});
  }
  return VersionDeFichier(chemin);
}

// On Linux this path links to the running executable, so the install location need not be known.
TypeVersion TypeVersion::VersionProgramme() { return VersionDeFichier(u"/proc/self/exe"_qs); }

}  // namespace orvane
