// The HTML source memo re-indenting and colouring a 100 KB source written
// on few lines (Reformat with colouring: the window's opening), against
// the same editor showing the re-indented text and highlighting it again
// with one trivial rule (the anchor: QSyntaxHighlighter::rehighlight()).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "diagnostics/ecrans/memo_source_html.h"
#include "diagnostics/ecrans/texte_source_html.h"

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QString>
#include <QSyntaxHighlighter>

namespace orvane::bench {
namespace {

QString Source(qsizetype taille) {
  QString texte;
  texte.reserve(taille + 200);
  while (texte.size() < taille)
    texte +=
        u"<div class=\"ligne\"><span style=\"color: red; font-weight: bold\">Texte <b>gras</b></span>"
        u"<foo title=\"x\">x</foo><br/><table><tr><td>1</td><td>2</td></tr></table></div>\n"_qs;
  return texte;
}

// One rule: every "<" in blue.
class TSurlignageTrivial : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& texte) override {
    for (qsizetype i = texte.indexOf(u'<'); i >= 0; i = texte.indexOf(u'<', i + 1))
      setFormat(static_cast<int>(i), 1, QColor(0, 0, 255));
  }
};

void ReindentationEtColoration100Ko(benchmark::State& etat) {
  ApplicationGraphique();
  const QString source = Source(100 * 1024);
  const QString reindente = Reindenter(source);
  TOvHTMLMemoDebug memo;
  QPlainTextEdit edit;
  edit.setFont(memo.font());
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  TSurlignageTrivial surlignage(edit.document());
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        memo.setPlainText(source);
        chrono.Mesurer([&] { memo.Reformat(true); });
        benchmark::DoNotOptimize(memo.document()->blockCount());
      },
      [&](TChrono& chrono) {
        chrono.Mesurer([&] {
          edit.setPlainText(reindente);
          surlignage.rehighlight();
        });
        benchmark::DoNotOptimize(edit.document()->blockCount());
      });
}
BENCHMARK(ReindentationEtColoration100Ko)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
