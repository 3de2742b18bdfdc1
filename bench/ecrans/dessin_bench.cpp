// The text measures of the drawing routines (TailleTexteRect, TailleTexte)
// beside QFontMetrics used directly (the anchor: the routines add little
// over Qt's own measuring), with texts new at each iteration (no cache
// serves either side) or the same texts again (TailleTexteRect keeps its
// layouts, the anchor its sizes in a QHash); DessinerGlyphe into a picture
// beside QPainter::drawText of the same character in the icon font; a
// thousand glyph cells with their overlay marks (DessinerInfoChar: fitted,
// aligned, overlay at half size over its backdrop) beside
// QPainter::drawText of the same glyph and mark at fixed pixel sizes, and
// beside the same pictures drawn from a QIcon each (cached pixmaps); a
// thousand cell texts written by the canvas's own layout, on one line with
// an ellipsis or wrapped, with texts new at each iteration or the same
// again, beside QPainter::drawText of QFontMetrics::elidedText on the same
// texts (wrapped, beside the lines that fit laid out by a QTextLayout, the
// last one cut by elidedText when the text goes on);
// recolouring a 1000 x 1000 picture beside a loop of QColor::getHsv and
// setHsv.
#include "bench/paire.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/utilitaires_couleur.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace orvane::bench {
namespace {

constexpr int kAppels = 200;

// The texts of one iteration: the same ones at every iteration, or new ones
// (numbered from the iteration, from a range of numbers that no other run
// of the program uses: the layouts kept by an earlier run never serve),
// made outside the measure. Each side keeps its own, made from the same
// run number, so that both get the same texts at the same iteration.
class TTextes {
 public:
  TTextes(QString modele, int nombre, bool nouveaux, int64_t run)
      : FModele(std::move(modele)), FNombre(nombre), FNouveaux(nouveaux), FIteration(nouveaux ? run << 32 : 0) {
    Remplir(FIteration);
  }
  // A number for each run of a benchmark, that the texts of its two sides share.
  static int64_t Run() {
    static int64_t runs = 0;
    return ++runs;
  }
  const std::vector<QString>& Suivants() {
    if (FNouveaux) Remplir(++FIteration);
    return FTextes;
  }

 private:
  void Remplir(int64_t iteration) {
    FTextes.clear();
    for (int i = 0; i < FNombre; ++i) FTextes.push_back(FModele.arg(iteration * FNombre + i).arg(i % 37).arg(i % 11));
  }
  QString FModele;
  int FNombre;
  bool FNouveaux;
  int64_t FIteration;
  std::vector<QString> FTextes;
};

// Arg 0: new texts at each iteration; 1: the same texts again.
void MesurerTexteContreQFontMetrics(benchmark::State& etat) {
  const QFont police(u"DejaVu Sans"_qs, 8);
  const bool nouveaux = etat.range(0) == 0;
  const QString modele = u"Paramètres %1 de la connexion %2 au serveur %3"_qs;
  const int64_t run = TTextes::Run();
  TTextes propres(modele, kAppels, nouveaux, run);
  TTextes references(modele, kAppels, nouveaux, run);
  const QRect rectangle(0, 0, 120, 0);
  QHash<QString, QSize> tailles;
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        const auto& textes = propres.Suivants();
        chrono.Mesurer([&] {
          for (const QString& texte : textes)
            benchmark::DoNotOptimize(TailleTexteRect(&police, texte, rectangle, DT_WORDBREAK | DT_NOPREFIX, 96));
        });
      },
      [&](TChrono& chrono) {
        const auto& textes = references.Suivants();
        if (nouveaux) tailles.clear();
        chrono.Mesurer([&] {
          for (const QString& texte : textes) {
            QFont f = police;
            f.setPixelSize(qRound(police.pointSizeF() * 96 / 72.0));
            auto taille = tailles.find(texte);
            if (taille == tailles.end())
              taille = tailles.insert(texte, QFontMetrics(f).boundingRect(rectangle, Qt::TextWordWrap, texte).size());
            benchmark::DoNotOptimize(*taille);
          }
        });
      });
}
BENCHMARK(MesurerTexteContreQFontMetrics)->Arg(0)->Arg(1)->ArgName("memes");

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
constexpr int kColonnesGlyphes = 40;
constexpr int kCote = 24;

std::vector<TypeInfoChar> CellulesGlyphes() {
  const uint32_t glyphes[] = {C_icon_user, C_icon_cog, C_icon_calendar, C_icon_home, C_icon_briefcase};
  std::vector<TypeInfoChar> cellules;
  for (int i = 0; i < 1000; ++i) {
    const auto marque = static_cast<TypeOrvaFontSuperposition>(1 + i % (kNombreSuperpositions - 1));
    const TypeOrvaFontColor couleur = i % 3 == 0 ? fcBlue : fcNone;
    const int32_t place = i % 2 == 0 ? kAlignementBas : kAlignementHaut;
    const auto glyphe = static_cast<TypeCodeChar>(glyphes[i % 5]);
    cellules.push_back(TypeInfoChar::CreateFull(glyphe, marque, place, couleur, efsNormal));
  }
  return cellules;
}

QRect RectangleGlyphe(int i) { return QRect(i % kColonnesGlyphes * kCote, i / kColonnesGlyphes * kCote, kCote, kCote); }

QImage ImageGlyphes() {
  QImage image(kColonnesGlyphes * kCote, 1000 / kColonnesGlyphes * kCote, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// The system's side: each cell painted by DessinerInfoChar.
void PeindreCellulesGlyphes(QImage& image, const std::vector<TypeInfoChar>& cellules) {
  QPainter peintre(&image);
  peintre.setPen(Qt::black);
  for (int i = 0; i < static_cast<int>(cellules.size()); ++i)
    DessinerInfoChar(peintre, RectangleGlyphe(i), cellules[static_cast<size_t>(i)], kAlignementCentre,
                     kAlignementCentre, clWhite);
}

void CellulesGlyphesSuperposesContreDrawText(benchmark::State& etat) {
  QImage image = ImageGlyphes();
  const std::vector<TypeInfoChar> cellules = CellulesGlyphes();
  const auto rectangle = RectangleGlyphe;
  QFont principale(QString::fromUtf16(kFamillePoliceIcones));
  principale.setPixelSize(kCote);
  QFont marque = principale;
  marque.setPixelSize(kCote / 2);
  MesurerPaire(
      etat, [&] { PeindreCellulesGlyphes(image, cellules); },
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

// The same cells beside the same pictures drawn from a QIcon each (the
// anchor: cached pixmaps), each picture made once, outside the measure, by
// DessinerInfoChar on a transparent pixmap.
void CellulesGlyphesSuperposesContreIcones(benchmark::State& etat) {
  QImage image = ImageGlyphes();
  const std::vector<TypeInfoChar> cellules = CellulesGlyphes();
  using TCle = std::tuple<TypeCodeChar, TypeOrvaFontSuperposition, int32_t, TypeOrvaFontColor>;
  std::map<TCle, QIcon> icones;
  std::vector<const QIcon*> parCellule;
  for (const TypeInfoChar& info : cellules) {
    const TCle cle{info.FCodeChar, info.FSuperposition, info.FSupVAlign, info.SuperposClr};
    auto icone = icones.find(cle);
    if (icone == icones.end()) {
      QPixmap pixmap(kCote, kCote);
      pixmap.fill(Qt::transparent);
      {
        QPainter peintre(&pixmap);
        peintre.setPen(Qt::black);
        DessinerInfoChar(peintre, pixmap.rect(), info, kAlignementCentre, kAlignementCentre, clWhite);
      }
      icone = icones.emplace(cle, QIcon(pixmap)).first;
    }
    parCellule.push_back(&icone->second);
  }
  MesurerPaire(
      etat, [&] { PeindreCellulesGlyphes(image, cellules); },
      [&] {
        QPainter peintre(&image);
        for (int i = 0; i < 1000; ++i) parCellule[i]->paint(&peintre, RectangleGlyphe(i));
      });
}
BENCHMARK(CellulesGlyphesSuperposesContreIcones)->Unit(benchmark::kMillisecond);

// The anchor of a wrapped cell: the lines that the cell's height holds laid
// out by a QTextLayout at its width and drawn from it, the last one cut by
// QFontMetrics::elidedText when the text goes on beyond it.
void EcrireEnLignes(QPainter& peintre, const QFont& police, const QFontMetrics& mesure, const QRect& cellule,
                    const QString& texte) {
  const int lignes = std::max(1, cellule.height() / mesure.height());
  QTextLayout disposition(texte, police);
  disposition.beginLayout();
  int debutDerniere = 0;
  int finDerniere = 0;
  for (int i = 0; i < lignes; ++i) {
    QTextLine ligne = disposition.createLine();
    if (!ligne.isValid()) break;
    ligne.setLineWidth(cellule.width());
    ligne.setPosition(QPointF(0, i * mesure.height()));
    debutDerniere = ligne.textStart();
    finDerniere = ligne.textStart() + ligne.textLength();
  }
  disposition.endLayout();
  const bool suite = finDerniere < texte.size();
  const int montrees = disposition.lineCount();
  for (int i = 0; i < montrees - (suite ? 1 : 0); ++i) disposition.lineAt(i).draw(&peintre, cellule.topLeft());
  if (suite)
    peintre.drawText(cellule.left(), cellule.top() + (montrees - 1) * mesure.height() + mesure.ascent(),
                     mesure.elidedText(texte.mid(debutDerniere), Qt::ElideRight, cellule.width()));
}

// A thousand cells of a list, 120 x 30: one line with an ellipsis (arg
// coupe:0) or two lines of 8-point text (coupe:1), texts new at each
// iteration (memes:0) or the same again (memes:1).
void TextesDeCellulesContreElidedText(benchmark::State& etat) {
  const bool coupe = etat.range(0) != 0;
  const bool nouveaux = etat.range(1) == 0;
  QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(11);
  const QString modele = u"Cours %1 de la classe %2, salle B%3 avec un libellé assez long"_qs;
  const int64_t run = TTextes::Run();
  TTextes propres(modele, 1000, nouveaux, run);
  TTextes references(modele, 1000, nouveaux, run);
  const QRect cellule(4, 4, 120, 30);
  const uint32_t drapeaux =
      DT_END_ELLIPSIS | DT_NOPREFIX | (coupe ? DT_WORDBREAK | DT_WORD_ELLIPSIS : DT_SINGLELINE | DT_VCENTER);
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        const auto& textes = propres.Suivants();
        chrono.Mesurer([&] {
          QPainter peintre(&image);
          TCanvas canvas(peintre);
          canvas.SetFont(police);
          for (const QString& texte : textes) canvas.TextRect(cellule, texte, drapeaux);
        });
      },
      [&](TChrono& chrono) {
        const auto& textes = references.Suivants();
        chrono.Mesurer([&] {
          QPainter peintre(&image);
          peintre.setFont(police);
          const QFontMetrics mesure(police);
          for (const QString& texte : textes) {
            if (coupe)
              EcrireEnLignes(peintre, police, mesure, cellule, texte);
            else
              peintre.drawText(cellule, Qt::AlignLeft | Qt::AlignVCenter,
                               mesure.elidedText(texte, Qt::ElideRight, cellule.width()));
          }
        });
      });
}
BENCHMARK(TextesDeCellulesContreElidedText)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"coupe", "memes"});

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
