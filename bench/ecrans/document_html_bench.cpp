// The plain text of an HTML source of 1 to 5 MB (paragraphs of spans, bold
// runs, links, line breaks and character references), beside Qt's own
// conversion of the same source through a document fragment (the anchor).
// The argument is the size in MB: the own side's time per MB should stay
// flat from 1 to 5.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "foundation/text/texte_html.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTextDocumentFragment>

namespace orvane::bench {
namespace {

QString Source(int64_t megaoctets) {
  const QString paragraphe =
      u"<p>Le <b>serveur</b> n°%1 &amp; sa <span style=\"color: Red\">base</span> : "
      u"<a href=\"#s%1\">ouvrir</a>&nbsp;&eacute;t&eacute;<br/>suite de la ligne</p>"_qs;
  QString source;
  const qsizetype cible = megaoctets * 1024 * 1024 / 2;
  source.reserve(cible + paragraphe.size() * 2);
  for (int32_t i = 0; source.size() < cible; ++i) source += paragraphe.arg(i);
  return source;
}

void TexteDeHTMLContreFragmentQt(benchmark::State& etat) {
  ApplicationGraphique();
  const QString source = Source(etat.range(0));
  qsizetype longueur = 0;
  MesurerPaire(
      etat, [&] { longueur += HTMLVersTexte(source).size(); },
      [&] { longueur += QTextDocumentFragment::fromHtml(source).toPlainText().size(); });
  benchmark::DoNotOptimize(longueur);
  etat.SetBytesProcessed(etat.iterations() * source.size() * 2);
}
BENCHMARK(TexteDeHTMLContreFragmentQt)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
