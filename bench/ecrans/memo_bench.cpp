// The multi-line field at each keystroke in a 100 000-character text: its
// counter and its limit check against the document's character count alone
// (the anchor); and a 1 MB paste cut to the room left against a plain cut
// of the same text (the anchor).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "foundation/text/collage_texte.h"
#include "ui/forms/orthographe/memo_orthographe.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTextDocument>

namespace orvane::bench {
namespace {

QString TexteLong(qsizetype taille) {
  QString texte;
  texte.reserve(taille);
  while (texte.size() < taille) texte += u"Une ligne du commentaire de la base.\r\n"_qs;
  texte.truncate(taille);
  return texte;
}

void CompteurEtLimiteParFrappe(benchmark::State& etat) {
  ApplicationGraphique();
  TOvSpellRichEdit memo;
  memo.SetMaxLength(200000);
  memo.ChargerTexte(TexteLong(100000));
  MesurerPaire(
      etat,
      [&] {
        memo.CompterCaracteres();
        memo.AppliquerLimite();
        benchmark::DoNotOptimize(memo.Compteur().FTxtLength);
      },
      [&] { benchmark::DoNotOptimize(memo.document()->characterCount()); });
}
BENCHMARK(CompteurEtLimiteParFrappe);

void CollageDUnMegaOctetCoupe(benchmark::State& etat) {
  const QString presse = TexteLong(512 * 1024);
  MesurerPaire(
      etat,
      [&] {
        const TPartCollage part = PartACollerTexte(presse, 100000, 50000, 0);
        benchmark::DoNotOptimize(part.Texte.size());
      },
      [&] {
        QString simple = presse;
        simple.replace(u"\r\n"_qs, u"\n"_qs);
        benchmark::DoNotOptimize(simple.left(50000).size());
      });
}
BENCHMARK(CollageDUnMegaOctetCoupe);

}  // namespace
}  // namespace orvane::bench
