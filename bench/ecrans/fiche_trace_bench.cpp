// A trace of 100 000 lines shown in the trace window (made, filled and
// shown, offscreen) against a plain QPlainTextEdit given the same lines in
// one setPlainText, then shown (the anchor). The window underlines the
// links of its text: the anchor's editor has a QSyntaxHighlighter that
// underlines what follows "http://", "https://" or "mailto:" in each
// block. Each iteration shows a new trace, as a server's report is.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "diagnostics/ecrans/fiche_trace.h"

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace orvane::bench {
namespace {

constexpr int32_t kLignes = 100000;

QStringList LignesTrace(int32_t tour) {
  QStringList lignes;
  lignes.reserve(kLignes);
  for (int32_t i = 0; i < kLignes; ++i) {
    lignes << u"[%1] Table %2 : enregistrement %3 illisible, ignoré."_qs.arg(tour).arg(i % 97).arg(i);
  }
  return lignes;
}

// Underlines each link of a block up to the next blank.
class TSurligneurLiensReference : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& texte) override {
    static const QRegularExpression kLien(u"(?:https?://|mailto:)\\S+"_qs, QRegularExpression::CaseInsensitiveOption);
    QTextCharFormat format;
    format.setFontUnderline(true);
    for (auto it = kLien.globalMatch(texte); it.hasNext();) {
      const QRegularExpressionMatch trouve = it.next();
      setFormat(int(trouve.capturedStart()), int(trouve.capturedLength()), format);
    }
  }
};

void AffichageDUneTrace(benchmark::State& etat) {
  ApplicationGraphique();
  // The side that runs first in an iteration makes that iteration's trace.
  int32_t cotes = 0;
  QString texte;
  QString texteLf;
  const auto preparer = [&] {
    if (cotes++ % 2 != 0) return;
    const QStringList lignes = LignesTrace(cotes);
    texte = lignes.join(u"\r\n"_qs);
    texteLf = lignes.join(u'\n');
  };
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        preparer();
        TFicheTrace fiche(nullptr, u"Serveur"_qs, u"ERREURS LECTURE BASE"_qs);
        chrono.Mesurer([&] {
          fiche.AjouterTexte(texte + u"\r\n"_qs);
          fiche.show();
        });
      },
      [&](TChrono& chrono) {
        preparer();
        QPlainTextEdit memo;
        TSurligneurLiensReference surligneur(memo.document());
        chrono.Mesurer([&] {
          memo.setPlainText(texteLf);
          memo.show();
        });
      });
}
BENCHMARK(AffichageDUneTrace)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
