// The text measures of the drawing routines (TailleTexteRect, TailleTexte)
// beside QFontMetrics used directly (the anchor: the routines add little
// over Qt's own measuring); DessinerGlyphe into a picture beside
// QPainter::drawText of the same character in the icon font; a thousand
// glyph cells with their overlay marks (DessinerInfoChar: fitted, aligned,
// overlay at half size over its backdrop) beside QPainter::drawText of the
// same glyph and mark at fixed pixel sizes; a thousand cell texts written
// by the canvas's own layout (wrapping and ellipses) beside
// QPainter::drawText of QFontMetrics::elidedText; recolouring a 1000 x 1000
// picture beside a loop of QColor::getHsv and setHsv.
#include "bench/paire.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/utilitaires_couleur.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <vector>

namespace orvane::bench {
namespace {

constexpr int kAppels = 200;

void MesurerTexteContreQFontMetrics(benchmark::State& etat) {
  const QFont police(u"DejaVu Sans"_qs, 8);
  const QString texte = u"Paramètres de la connexion au serveur"_qs;
  const QRect rectangle(0, 0, 120, 0);
  MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kAppels; ++i)
          benchmark::DoNotOptimize(TailleTexteRect(&police, texte, rectangle, DT_WORDBREAK | DT_NOPREFIX, 96));
      },
      [&] {
        for (int i = 0; i < kAppels; ++i) {
          QFont f = police;
          f.setPixelSize(qRound(police.pointSizeF() * 96 / 72.0));
          benchmark::DoNotOptimize(QFontMetrics(f).boundingRect(rectangle, Qt::TextWordWrap, texte).size());
        }
      });
}
BENCHMARK(MesurerTexteContreQFontMetrics);

void TailleTexteContreQFontMetrics(benchmark::State& etat) {
  const QFont police(u"DejaVu Sans"_qs, 8);
  const QString texte = u"Paramètres de la connexion"_qs;
  MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kAppels; ++i) benchmark::DoNotOptimize(TailleTexte(police, texte, 96));
      },
      [&] {
        for (int i = 0; i < kAppels; ++i) {
          QFont f = police;
          f.setPixelSize(qRound(police.pointSizeF() * 96 / 72.0));
          const QFontMetrics m(f);
          benchmark::DoNotOptimize(QSize(m.horizontalAdvance(texte), m.height()));
        }
      });
}
BENCHMARK(TailleTexteContreQFontMetrics);

void DessinerGlypheContreDrawText(benchmark::State& etat) {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  const QString glyphe(QChar(static_cast<char16_t>(C_icon_cog)));
  const QRect rectangle(0, 0, 32, 32);
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  police.setPixelSize(32);
  MesurerPaire(
      etat,
      [&] {
        QPainter peintre(&image);
        for (int i = 0; i < kAppels; ++i) DessinerGlyphe(peintre, rectangle, glyphe, 2, 2);
      },
      [&] {
        QPainter peintre(&image);
        peintre.setFont(police);
        for (int i = 0; i < kAppels; ++i) peintre.drawText(rectangle, Qt::AlignCenter, glyphe);
      });
}
BENCHMARK(DessinerGlypheContreDrawText);

// A thousand cells of 24 x 24, each a glyph with an overlay mark, the marks
// taken in turn (so every backdrop kind and colour rule is in the mix).
void CellulesGlyphesSuperposesContreDrawText(benchmark::State& etat) {
  constexpr int kColonnes = 40;
  constexpr int kCote = 24;
  QImage image(kColonnes * kCote, 1000 / kColonnes * kCote, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  const uint32_t glyphes[] = {C_icon_user, C_icon_cog, C_icon_calendar, C_icon_home, C_icon_briefcase};
  std::vector<TypeInfoChar> cellules;
  for (int i = 0; i < 1000; ++i) {
    const auto marque = static_cast<TypeOrvaFontSuperposition>(1 + i % (kNombreSuperpositions - 1));
    const TypeOrvaFontColor couleur = i % 3 == 0 ? fcBlue : fcNone;
    const int32_t place = i % 2 == 0 ? kAlignementBas : kAlignementHaut;
    const auto glyphe = static_cast<TypeCodeChar>(glyphes[i % 5]);
    cellules.push_back(TypeInfoChar::CreateFull(glyphe, marque, place, couleur, efsNormal));
  }
  const auto rectangle = [](int i) {
    return QRect(i % kColonnes * kCote, i / kColonnes * kCote, kCote, kCote);
  };
  QFont principale(QString::fromUtf16(kFamillePoliceIcones));
  principale.setPixelSize(kCote);
  QFont marque = principale;
  marque.setPixelSize(kCote / 2);
  MesurerPaire(
      etat,
      [&] {
        QPainter peintre(&image);
        peintre.setPen(Qt::black);
        for (int i = 0; i < 1000; ++i)
          DessinerInfoChar(peintre, rectangle(i), cellules[i], kAlignementCentre, kAlignementCentre, clWhite);
      },
      [&] {
        QPainter peintre(&image);
        peintre.setPen(Qt::black);
        for (int i = 0; i < 1000; ++i) {
          const QRect r = rectangle(i);
          peintre.setFont(principale);
          peintre.drawText(r, Qt::AlignCenter, cellules[i].CharsString());
          peintre.setFont(marque);
          const QRect coin(r.center().x(), cellules[i].FSupVAlign == kAlignementBas ? r.center().y() : r.top(),
                           kCote / 2, kCote / 2);
          const QChar signe(kSuperpositions[cellules[i].FSuperposition].Glyphe);
          peintre.drawText(coin, Qt::AlignCenter, QString(signe));
        }
      });
}
BENCHMARK(CellulesGlyphesSuperposesContreDrawText)->Unit(benchmark::kMillisecond);

// A thousand cells of a list, 120 x 30 (two lines of 8-point text).
void TextesDeCellulesContreElidedText(benchmark::State& etat) {
  QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(11);
  std::vector<QString> textes;
  for (int i = 0; i < 1000; ++i)
    textes.push_back(QStringLiteral("Cours %1 de la classe %2, salle B%3 avec un libellé assez long").arg(i).arg(i % 37).arg(i % 11));
  const QRect cellule(4, 4, 120, 30);
  MesurerPaire(
      etat,
      [&] {
        QPainter peintre(&image);
        TCanvas canvas(peintre);
        canvas.SetFont(police);
        for (const QString& texte : textes)
          canvas.TextRect(cellule, texte, DT_WORDBREAK | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_NOPREFIX);
      },
      [&] {
        QPainter peintre(&image);
        peintre.setFont(police);
        const QFontMetrics mesure(police);
        for (const QString& texte : textes)
          peintre.drawText(cellule, Qt::AlignLeft | Qt::AlignTop,
                           mesure.elidedText(texte, Qt::ElideRight, cellule.width()));
      });
}
BENCHMARK(TextesDeCellulesContreElidedText);

void RecolorerContreQColorHsv(benchmark::State& etat) {
  QImage source(1000, 1000, QImage::Format_ARGB32);
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  TBitmapChangeColor recolorer;
  recolorer.AjouterCouleursEnCorrespondance(CouleurRGB(0x2060C0), CouleurRGB(0xC04020));
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        QImage image = source.copy();
        chrono.Mesurer([&] { benchmark::DoNotOptimize(recolorer.ChangeImage(image)); });
      },
      [&](TChrono& chrono) {
        QImage image = source.copy();
        chrono.Mesurer([&] {
          for (int y = 0; y < image.height(); ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
              QColor c = QColor::fromRgba(ligne[x]);
              int h, s, v, a;
              c.getHsv(&h, &s, &v, &a);
              c.setHsv((h + 180) % 360, s, v, a);
              ligne[x] = c.rgba();
            }
          }
          benchmark::DoNotOptimize(image.bits());
        });
      });
}
BENCHMARK(RecolorerContreQColorHsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench

// The graphical application lives for the whole run and goes before the
// program's static objects (Qt's font cache among them).
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  orvane::ChargerPoliceOrvaFont();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
