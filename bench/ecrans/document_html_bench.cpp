// The plain text of an HTML source of 1 to 5 MB (paragraphs of spans, bold
// runs, links, line breaks and character references), beside Qt's own
// conversion of the same source through a document fragment (the anchor);
// and the parse of such sources into the document's tree (a table of rows,
// then paragraphs with spans and entities) beside Qt's text document reading
// the same HTML. The argument is the size in MB: the own side's time per MB
// should stay flat from 1 to 5. Then 1 MB of nested blocks and inlines
// parsed beside the same. Last, the layout and paint of the 1 MB
// document at width 800 on a picture by the document's walk (measured, then
// painted), beside Qt's text document laid out at the same width and drawn
// with drawContents (the anchor), given as much of the document as the
// walk lays out. Then tables nested 1 to 5 deep and a
// table of 2 000 rows of 5 cells, laid out and painted, beside Qt's text
// document doing the same. Then 100 hit tests per frame of mouse moves over
// a laid-out document of 10 000 words (target: under 2 ms per frame), beside
// the hit tests of Qt's layout; and the search of three words in the 1 MB
// document, beside QTextDocument::find of every occurrence of the same words
// (target: at most the anchor's time). Last, the viewer end to end: a
// document of 64 kB or 1 MB loaded into it and paged down to its end, each
// step painted, beside a QTextBrowser given the same HTML, as much of it as
// the viewer lays out, and paged the same way (target: at most the
// anchor's time).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "foundation/text/texte_html.h"
#include "ui/html/document_html.h"
#include "ui/html/visionneuse_html.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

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

// Paragraphs with spans and entities up to the size in kB, or the count
// given, after the start.
QString Paragraphes(QString source, int64_t kilooctets, int32_t nombre = -1) {
  const QString paragraphe =
      u"<p style=\"text-align: justify\">Cours n°%1 : <span style=\"color: Red\">salle</span> "
      u"<b>B&eacute;ta</b> &lt;groupe&gt;&nbsp;<i>demi-classe</i> <a href=\"#c%1\">voir</a></p>"_qs;
  const qsizetype cible = kilooctets * 1024 / 2;
  source.reserve(cible + paragraphe.size() * 2);
  for (int32_t i = 0; nombre < 0 ? source.size() < cible : i < nombre; ++i) source += paragraphe.arg(i);
  return source;
}

QString Tableau() {
  QString source = u"<table border=\"1\" cellpadding=\"2\">"_qs;
  for (int32_t i = 0; i < 2000; ++i)
    source +=
        u"<tr><td id=\"c%1\">Ligne %1</td><td style=\"background-color: #E0E0FF\">Lundi &amp; mardi</td>"
        u"<th>8h</th></tr>"_qs.arg(i);
  return source + u"</table>"_qs;
}

// A table of 2 000 rows, then paragraphs up to the size in kB.
QString SourceDocumentKo(int64_t kilooctets) { return Paragraphes(Tableau(), kilooctets); }

// The source of the fewest paragraphs, up to plafond, that hauteurDe
// lays out at least that high (plafond's when none does), looked for from
// nombre paragraphs: the anchor lays out as much as the walk, which stops
// at kHauteurMesureMaximale.
QString SourceAussiHaute(const std::function<QString(int32_t nombre)>& source, int32_t nombre, int32_t plafond,
                         const std::function<double(const QString& source)>& hauteurDe, double hauteur) {
  int32_t bas = 0;
  int32_t haut = std::min(nombre, plafond);
  while (hauteurDe(source(haut)) < hauteur) {
    if (haut >= plafond) return source(haut);
    bas = haut + 1;
    haut = std::min(std::max(2 * haut, 1), plafond);
  }
  while (bas < haut) {
    const int32_t milieu = (bas + haut) / 2;
    if (hauteurDe(source(milieu)) >= hauteur)
      haut = milieu;
    else
      bas = milieu + 1;
  }
  return source(bas);
}

// The paragraphs of a source (its blocks that carry a style).
int32_t NombreParagraphes(const QString& source) { return static_cast<int32_t>(source.count(u"<p "_qs)); }

QString SourceDocument(int64_t megaoctets) { return SourceDocumentKo(megaoctets * 1024); }

// The source parsed into the document's tree beside Qt's text document
// reading it.
void Analyse(benchmark::State& etat, const QString& source) {
  ApplicationGraphique();
  size_t noeuds = 0;
  MesurerPaire(
      etat,
      [&] {
        THtmlDocument document;
        document.SetHTMLString(source);
        document.PrepareDocument();
        noeuds += document.FlatChildNodes().size();
      },
      [&] {
        QTextDocument document;
        document.setHtml(source);
        noeuds += static_cast<size_t>(document.blockCount());
      });
  benchmark::DoNotOptimize(noeuds);
  etat.SetBytesProcessed(etat.iterations() * source.size() * 2);
}

void AnalyseDocumentContreQTextDocument(benchmark::State& etat) { Analyse(etat, SourceDocument(etat.range(0))); }
BENCHMARK(AnalyseDocumentContreQTextDocument)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// A source of 1 MB of blocks and inlines nested in one another (a div
// holding a word and a span, which holds the next level), as a faulty
// server may send, parsed (nesting past the depth limit flattened): a
// closing tag costs what it closes, so the own side stays linear.
void AnalyseImbriqueeContreQTextDocument(benchmark::State& etat) {
  const QString ouvrante = u"<div>mot <span>"_qs;
  const QString fermante = u"</span></div>"_qs;
  const auto niveaux = (1024 * 1024 / 2) / (ouvrante.size() + fermante.size());
  Analyse(etat, ouvrante.repeated(niveaux) + u"fond"_qs + fermante.repeated(niveaux));
}
BENCHMARK(AnalyseImbriqueeContreQTextDocument)->Unit(benchmark::kMillisecond);

// Both sides parse the source once, outside the measure; each iteration
// lays it out at width 800 and paints the picture's height of it: the
// document's walk (measured, then painted) beside Qt's text document laid
// out at the same width and drawn with drawContents. The anchor is given
// the source that ancre makes of the height the walk measured (the same
// source by default). The counters give both sides' measured heights.
void MiseEnPageEtDessin(benchmark::State& etat, const QString& source,
                        const std::function<QString(QTextDocument& essai, double hauteur)>& ancre = {}) {
  ApplicationGraphique();
  constexpr int32_t kLargeur = 800;
  QImage image(kLargeur, 1000, QImage::Format_ARGB32_Premultiplied);
  THtmlDocument document;
  document.SetHTMLString(source);
  document.PrepareDocument();
  TypeDrawErrors erreursMesure = 0;
  int32_t hauteurPropre = [&] {
    QPainter peintre(&image);
    return document.Draw(TCanvas(peintre), QRect(0, 0, kLargeur, 1000), doCalcSize, erreursMesure).height();
  }();
  QTextDocument reference;
  reference.setTextWidth(kLargeur);
  reference.setHtml(ancre ? ancre(reference, hauteurPropre) : source);
  int64_t hauteurs = 0;
  double hauteurAncre = 0;
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        image.fill(Qt::white);
        QPainter peintre(&image);
        chrono.Mesurer([&] {
          TypeDrawErrors erreurs = 0;
          hauteurPropre = document.Draw(TCanvas(peintre), QRect(0, 0, kLargeur, 1000), doCalcSize, erreurs).height();
          hauteurs += hauteurPropre;
          document.Draw(TCanvas(peintre), image.rect(), {}, erreurs);
        });
      },
      [&](TChrono& chrono) {
        image.fill(Qt::white);
        QPainter peintre(&image);
        chrono.Mesurer([&] {
          reference.setTextWidth(kLargeur + 1);
          reference.setTextWidth(kLargeur);
          hauteurAncre = reference.size().height();
          hauteurs += static_cast<int64_t>(hauteurAncre);
          reference.drawContents(&peintre, QRectF(image.rect()));
        });
      });
  benchmark::DoNotOptimize(hauteurs);
  etat.counters["hauteur_propre"] = hauteurPropre;
  etat.counters["hauteur_reference"] = hauteurAncre;
  etat.SetBytesProcessed(etat.iterations() * source.size() * 2);
}

// The walk measures no further than kHauteurMesureMaximale below the top:
// the argument, in kB, is 1024 (the 1 MB document, of which the walk lays
// out what fits that height) or 600 (a document that fits it whole). The
// anchor lays out the paragraphs that fill the height the walk reached.
void MiseEnPageContreQTextDocument(benchmark::State& etat) {
  const int64_t kilooctets = etat.range(0);
  const QString source = SourceDocumentKo(kilooctets);
  MiseEnPageEtDessin(etat, source, [&](QTextDocument& essai, double hauteur) {
    return SourceAussiHaute([&](int32_t nombre) { return Paragraphes(Tableau(), kilooctets, nombre); },
                            NombreParagraphes(source), NombreParagraphes(source),
                            [&](const QString& essaye) {
                              essai.setHtml(essaye);
                              return essai.size().height();
                            },
                            hauteur);
  });
}
BENCHMARK(MiseEnPageContreQTextDocument)->Arg(1024)->Arg(600)->Unit(benchmark::kMillisecond);

// Tables nested 1 to 5 deep (the argument), each level a bordered row of a
// label, a cell of text and the next level, forty such tables one after
// the other; argument 0 is a table of 2 000 rows of 5 cells; laid out and
// painted as above. The own side's time should grow linearly with the
// depth.
QString SourceTables(int64_t profondeur) {
  QString source;
  if (profondeur == 0) {
    source = u"<table border=\"1\">"_qs;
    for (int32_t i = 0; i < 2000; ++i)
      source +=
          u"<tr><td>Ligne %1</td><td>Lundi</td><td style=\"width: 20%\">8h &ndash; 9h</td>"
          u"<td>Salle B%1</td><td>Demi-classe</td></tr>"_qs.arg(i);
    return source + u"</table>"_qs;
  }
  for (int32_t t = 0; t < 40; ++t) {
    QString tableau = u"fin"_qs;
    for (int64_t n = 0; n < profondeur; ++n)
      tableau =
          u"<table border=\"1\"><tr><td>Niveau %1</td><td>cours de <b>maths</b> en salle %2</td><td>%3</td>"
          u"</tr></table>"_qs.arg(n)
              .arg(t)
              .arg(tableau);
    source += tableau;
  }
  return source;
}

void TablesContreQTextDocument(benchmark::State& etat) { MiseEnPageEtDessin(etat, SourceTables(etat.range(0))); }
BENCHMARK(TablesContreQTextDocument)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Paragraphs of 10 words (a bold one, a link) up to 10 000 words.
QString SourceMots() {
  QString source;
  for (int32_t i = 0; i < 1000; ++i)
    source += u"<p>Le cours <b>n°%1</b> de la salle <a href=\"#s%1\">B12</a> commence lundi matin</p>"_qs.arg(i);
  return source;
}

void HitTestsContreQTextDocument(benchmark::State& etat) {
  ApplicationGraphique();
  const QString source = SourceMots();
  constexpr int32_t kLargeur = 800;
  QImage image(kLargeur, 1000, QImage::Format_ARGB32_Premultiplied);
  THtmlDocument document;
  document.SetHTMLString(source);
  int32_t hauteur = 0;
  {
    QPainter peintre(&image);
    TypeDrawErrors erreurs = 0;
    hauteur = document.Draw(TCanvas(peintre), QRect(0, 0, kLargeur, kHauteurMesureMaximale), {}, erreurs).height();
  }
  QTextDocument ancre;
  ancre.setHtml(source);
  ancre.setTextWidth(kLargeur);
  // A frame moves the pointer on a diagonal band of the document.
  int32_t trame = 0;
  int64_t trouves = 0;
  const auto point = [&](int32_t i) {
    return QPoint((trame * 37 + i * 7) % kLargeur, (trame * 211 + i * 3) % hauteur);
  };
  MesurerPaire(
      etat,
      [&] {
        for (int32_t i = 0; i < 100; ++i) {
          const THtmlContent* noeud = nullptr;
          trouves += document.HitTest(point(i), noeud) ? 1 : 0;
        }
        ++trame;
      },
      [&] {
        for (int32_t i = 0; i < 100; ++i) trouves += ancre.documentLayout()->hitTest(point(i), Qt::ExactHit) >= 0;
        ++trame;
      });
  benchmark::DoNotOptimize(trouves);
}
BENCHMARK(HitTestsContreQTextDocument)->Unit(benchmark::kMicrosecond);

void RechercheContreQTextDocumentFind(benchmark::State& etat) {
  ApplicationGraphique();
  const QString source = SourceDocument(1);
  const QStringList mots{u"SALLE"_qs, u"BETA"_qs, u"MARDI"_qs};
  THtmlDocument document;
  document.SetHTMLString(source);
  document.PrepareDocument();
  QTextDocument ancre;
  ancre.setHtml(source);
  size_t trouves = 0;
  MesurerPaire(
      etat, [&] { trouves += document.SearchWords(mots).size(); },
      [&] {
        for (const QString& mot : mots)
          for (QTextCursor c = ancre.find(mot); !c.isNull(); c = ancre.find(mot, c)) ++trouves;
      });
  benchmark::DoNotOptimize(trouves);
  etat.SetBytesProcessed(etat.iterations() * source.size() * 2);
}
BENCHMARK(RechercheContreQTextDocumentFind)->Unit(benchmark::kMillisecond);

// Paragraphs of the argument's size in kB (64: a page of a server's
// report; 1024: longer than the viewer lays out). Both sides are shown at
// 800 x 600 and given the source in the measure, then page down to the
// end, each step painting the viewport on a picture. The browser is given
// the fewest paragraphs that it lays out as high as the viewer laid out
// its source (which stops at kHauteurMesureMaximale; more paragraphs than
// the viewer's when the browser sets them tighter), so that both page
// over the same height, and pages no further than the viewer (its scroll
// range follows its estimate of the height, which runs over it). The
// counters give both sides' laid-out heights, how far each scrolled and
// its page steps.
void VisionneuseContreQTextBrowser(benchmark::State& etat) {
  ApplicationGraphique();
  const int64_t kilooctets = etat.range(0);
  const QString source = Paragraphes(QString(), kilooctets);
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  // Pages down to the end, or to fin when it comes first.
  const auto defiler = [&image](QAbstractScrollArea& zone, int32_t fin) {
    QScrollBar* barre = zone.verticalScrollBar();
    int32_t pas = 0;
    for (; pas < 1000 && (pas == 0 || barre->value() < std::min(barre->maximum(), fin)); ++pas) {
      barre->setValue(barre->value() + barre->pageStep());
      zone.viewport()->render(&image);
    }
    return std::pair{barre->value(), pas};
  };
  // The height the viewer lays out, and the source that gives the browser as much.
  QString sourceAncre;
  double hauteurPropre = 0;
  double hauteurAncre = 0;
  int32_t finPropre = 0;
  {
    TOvHTMLViewer visionneuse;
    visionneuse.resize(800, 600);
    visionneuse.show();
    visionneuse.LoadHTMLString(source);
    const QScrollBar* barre = visionneuse.verticalScrollBar();
    hauteurPropre = barre->maximum() + barre->pageStep();
    finPropre = barre->maximum();
    QTextBrowser navigateur;
    navigateur.resize(800, 600);
    // Laid out by the browser itself at the width its scroll bar leaves.
    navigateur.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    navigateur.show();
    sourceAncre = SourceAussiHaute([](int32_t nombre) { return Paragraphes(QString(), 0, nombre); },
                                   NombreParagraphes(source), 4 * NombreParagraphes(source),
                                   [&navigateur](const QString& essaye) {
                                     navigateur.setHtml(essaye);
                                     return navigateur.document()->size().height();
                                   },
                                   hauteurPropre);
    navigateur.setHtml(sourceAncre);
    hauteurAncre = navigateur.document()->size().height();
  }
  int64_t propre = 0;
  int64_t ancre = 0;
  int64_t pas = 0;
  int64_t pasAncre = 0;
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        TOvHTMLViewer visionneuse;
        visionneuse.resize(800, 600);
        visionneuse.show();
        chrono.Mesurer([&] {
          visionneuse.LoadHTMLString(source);
          std::tie(propre, pas) = defiler(visionneuse, std::numeric_limits<int32_t>::max());
        });
      },
      [&](TChrono& chrono) {
        QTextBrowser navigateur;
        navigateur.resize(800, 600);
        navigateur.show();
        chrono.Mesurer([&] {
          navigateur.setHtml(sourceAncre);
          std::tie(ancre, pasAncre) = defiler(navigateur, finPropre);
        });
      });
  etat.counters["defilement_propre"] = static_cast<double>(propre);
  etat.counters["defilement_reference"] = static_cast<double>(ancre);
  etat.counters["pas"] = static_cast<double>(pas);
  etat.counters["pas_reference"] = static_cast<double>(pasAncre);
  etat.counters["hauteur_propre"] = hauteurPropre;
  etat.counters["hauteur_reference"] = hauteurAncre;
}
BENCHMARK(VisionneuseContreQTextBrowser)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
