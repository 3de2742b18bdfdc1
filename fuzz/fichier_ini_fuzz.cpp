// The INI reader of the files beside the program (".lng", "ExConfig.ini")
// over arbitrary bytes: it never crashes, and it agrees with a naive
// line-by-line reading written here (the same sections in file order, the
// same last value of each key, case folded as the reader compares keys).
#include "application/parametres/fichier_ini.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

using namespace orvane;

namespace {

struct SectionNaive {
  QString nom;
  // By key case-folded (as the reader compares keys): the last value.
  std::map<QString, QString> valeurs;
  bool avantToutEnTete = false;
};

std::vector<SectionNaive> LectureNaive(const QByteArray& octets) {
  std::vector<SectionNaive> sections;
  QString texte = QString::fromUtf8(octets);
  if (!texte.isEmpty() && texte.at(0) == QChar(0xFEFF)) texte = texte.mid(1);
  const QStringList lignes = texte.split(QLatin1Char('\n'));
  SectionNaive initiale;
  initiale.avantToutEnTete = true;
  bool dansInitiale = true;
  for (const QString& brute : lignes) {
    const QString ligne = brute.trimmed();
    if (ligne.isEmpty() || ligne.at(0) == QLatin1Char(';')) continue;
    if (ligne.at(0) == QLatin1Char('[') && ligne.at(ligne.size() - 1) == QLatin1Char(']')) {
      SectionNaive s;
      s.nom = ligne.mid(1, ligne.size() - 2).trimmed();
      sections.push_back(s);
      dansInitiale = false;
      continue;
    }
    const qsizetype egal = ligne.indexOf(QLatin1Char('='));
    if (egal < 1) continue;
    SectionNaive& cible = dansInitiale ? initiale : sections.back();
    cible.valeurs[ligne.left(egal).trimmed().toCaseFolded()] = ligne.mid(egal + 1).trimmed();
  }
  if (!initiale.valeurs.empty()) sections.insert(sections.begin(), initiale);
  return sections;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const TypeFichierIni lu = LireFichierIni(octets);
  const std::vector<SectionNaive> attendu = LectureNaive(octets);
  if (lu.Sections.size() != attendu.size()) __builtin_trap();
  for (size_t i = 0; i < attendu.size(); ++i) {
    const TypeSectionIni& s = lu.Sections[i];
    if (s.Nom != attendu[i].nom) __builtin_trap();
    if (s.Cles.size() != attendu[i].valeurs.size()) __builtin_trap();
    for (const auto& [cle, valeur] : attendu[i].valeurs)
      if (!s.Contient(cle) || s.Valeur(cle) != valeur) __builtin_trap();
  }
  return 0;
}
