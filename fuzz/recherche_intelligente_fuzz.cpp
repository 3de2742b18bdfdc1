// Entries of the smart search may come from a server and the typed text from
// anyone: whatever their characters (quotes, blanks, combining marks, lone or
// paired surrogates), the normalisation and the scoring end, the results stay
// sorted, every mask covers its normalised entry and every highlighted run
// lies inside its row's text.
#include "foundation/text/recherche_intelligente.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the depth and the limits; the rest is UTF-16,
  // the last line typed, the others entries.
  const uint8_t choix = data[0];
  QString texte(static_cast<qsizetype>((size - 1) / 2), Qt::Uninitialized);
  std::memcpy(texte.data(), data + 1, static_cast<size_t>(texte.size()) * 2);
  QStringList lignes = texte.split(u'\n');
  const QString tape = lignes.takeLast();

  TRechercheIntelligente moteur;
  for (const QString& l : lignes) moteur.Ajouter(l);
  const TParametresRecherche p{static_cast<TypeSearchDepth>(choix % 4), (choix >> 2) % 4, 1 + (choix >> 4)};
  moteur.Rechercher(tape, p);

  const TSearchResults& r = moteur.Resultats();
  for (qsizetype i = 0; i < r.size(); ++i) {
    if (i > 0) Verifier(ComparerResultats(r[i - 1], r[i]) <= 0);
    Verifier(static_cast<qsizetype>(r[i].FWordMask.size()) == NormaliserRecherche(r[i].FString).size());
  }
  if (p.Profondeur != sdCustom) Verifier(moteur.Lignes().size() <= p.MaxResults);
  for (qsizetype i = 0; i < moteur.Lignes().size(); ++i) {
    for (const TPlageSurlignee& plage : moteur.PlagesLigne(i)) {
      Verifier(plage.Debut >= 0 && plage.Longueur > 0);
      Verifier(plage.Debut + plage.Longueur <= moteur.Lignes()[i].Texte.size());
    }
  }
  for (const QString& mot : MotsRecherche(NormaliserRecherche(tape))) Verifier(!mot.isEmpty());
  return 0;
}
