// The capturing canvas: what it records of texts, pictures, glyphs and HTML
// by mode; the grid's capture installed and removed around the measuring
// and the collection of a column's cell kinds.
#include "ui/lists/grille/orvane_liste.h"

#include "foundation/text/texte_html.h"
#include "testing/table_affichage_essai.h"
#include "ui/drawing/dessin.h"
#include "ui/lists/elements/canvas_export_csv.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

// One capture over a picture's canvas, measuring with its font.
struct TCaptureEssai {
  // Member order matters: Source paints on Fond and Capture is built over Source, so they are
  // created in that sequence and destroyed in reverse.
  QImage Fond{10, 10, QImage::Format_ARGB32};
  TCanvas Source{&Fond};
  std::unique_ptr<TCanvasExportCSV> Capture;

  explicit TCaptureEssai(TModeExport mode) {
    QFont police(u"Liberation Sans"_qs);
    police.setPixelSize(12);
    Source.SetFont(police);
    Capture = std::make_unique<TCanvasExportCSV>(Source, 4, 2);
    Capture->SetModeExport(mode);
    TCanvasExportCSV* brut = Capture.get();
    // The font is read from the capture's canvas at each measure, so a font change made while
    // painting counts. The raw pointer stays good because the function is held by the capture it
    // points to.
    Capture->SetTextExtentProc([brut](const QString& t) {
      const QFontMetrics m(brut->Canvas().Font());
      return QSize(m.horizontalAdvance(t), m.height());
    });
    Capture->Reinitialiser();
    Capture->SetCellRect({10, 0, 100, 18});
  }
  QSize Etendue(const QString& t) const { return Capture->TextExtent(t); }
};

TEST(CanvasExportCSV, ContenusSelonLesModes) {
  const TCaptureEssai mesure(meCalcSize);
  const int32_t bonjour = mesure.Etendue(u"Bonjour"_qs).width();
  const int32_t monde = mesure.Etendue(u"monde"_qs).width();
  const int32_t zero = mesure.Etendue(u"0"_qs).height();
  const QImage image(16, 12, QImage::Format_ARGB32);

  enum TContenu { cTexte, cBlancs, cDeuxAuMemePoint, cImage, cGlyphe, cHtml };
  struct Cas {
    const char* nom;
    TContenu contenu;
    TModeExport mode;
    QString texte;
    int32_t largeur;  // GetLargeurCapturee
    bool image, html;
  };
  // Text is kept in the CSV, hint and infos modes but measured in the size and hint modes, so a
  // sizing run returns no text and a CSV run no text width. A 16 pixel picture at offset 2 is
  // expected as 16 + 2 + 2, a 14 pixel glyph as 14 + 2.
  const Cas cas[] = {
      {"texte csv", cTexte, meCSV, u"Bonjour"_qs, 0, false, false},
      {"texte taille", cTexte, meCalcSize, QString(), bonjour + 2, false, false},
      {"texte hint", cTexte, meHint, u"Bonjour"_qs, bonjour + 2, false, false},
      {"texte infos", cTexte, meInfosCell, u"Bonjour"_qs, 0, false, false},
      {"blancs csv", cBlancs, meCSV, QString(), 0, false, false},
      {"blancs taille", cBlancs, meCalcSize, QString(), 0, false, false},
      {"blancs hint", cBlancs, meHint, QString(), 0, false, false},
      {"blancs infos", cBlancs, meInfosCell, QString(), 0, false, false},
      {"deux textes csv", cDeuxAuMemePoint, meCSV, u"Bonjour monde"_qs, 0, false, false},
      {"deux textes taille", cDeuxAuMemePoint, meCalcSize, QString(), bonjour + monde + zero + 2, false, false},
      {"deux textes hint", cDeuxAuMemePoint, meHint, u"Bonjour monde"_qs, bonjour + monde + zero + 2, false, false},
      {"image csv", cImage, meCSV, QString(), 0, true, false},
      {"image taille", cImage, meCalcSize, QString(), 16 + 2 + 2, true, false},
      {"image hint", cImage, meHint, QString(), 16 + 2 + 2, true, false},
      {"image infos", cImage, meInfosCell, QString(), 0, true, false},
      {"glyphe taille", cGlyphe, meCalcSize, QString(), 14 + 2, false, false},
      {"glyphe csv", cGlyphe, meCSV, QString(), 14 + 2, false, false},
      {"html hint", cHtml, meHint, u"a &lt; b <b>gras</b>"_qs, mesure.Etendue(u"a < b"_qs).width() + 2, false, true},
      {"html csv: ignore", cHtml, meCSV, u"a < b"_qs, 0, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TCaptureEssai essai(c.mode);
    TCanvasExportCSV& capture = *essai.Capture;
    TCanvas canvas = capture.Canvas();
    // A view on the capture's own state rather than a separate canvas: text painted through it is
    // recorded, and the reset at the end of the loop shows through it too.
    EXPECT_FALSE(canvas.HandleAllocated());
    switch (c.contenu) {
      case cTexte: canvas.TextOut(12, 0, u"  Bonjour\t"_qs); break;
      case cBlancs:
        // Control characters count as blanks, so neither text nor extent is recorded.
        canvas.TextOut(12, 0, u" \t\r\n \x01"_qs);
        capture.TextRect({12, 0, 50, 18}, u"   "_qs);
        break;
      case cDeuxAuMemePoint:
        canvas.TextOut(12, 0, u"Bonjour"_qs);
        // Same left edge as the text before: the capture treats it as a continuation, puts a space
        // between the two and widens the extent by the height of "0" plus this text.
        capture.TextRect({12, 0, 50, 18}, u"monde"_qs);
        break;
      case cImage: capture.Draw(12, 2, image); break;
      case cGlyphe: capture.AjouterRect({12, 2, 14, 14}); break;
      case cHtml:
        canvas.TextOut(12, 0, u"a < b"_qs);
        // In hint mode this turns the whole capture into HTML, so the earlier plain text comes
        // back with its < sign escaped, while the width remains that of the plain text. In CSV
        // mode the call has no effect.
        capture.AjouterHTML(u"<b>gras</b>"_qs);
        break;
    }
    EXPECT_EQ(capture.Textes(), c.texte);
    // The width is the right edge less the cell's left edge, 10. With nothing measured that gives
    // -10, and the added 10 brings it back to the 0 of the table; a text drawn at 12 ends at 12 +
    // its width, hence its width + 2.
    EXPECT_EQ(capture.GetLargeurCapturee() + (capture.Rect().isEmpty() ? 10 : 0), c.largeur);
    EXPECT_EQ(!capture.Graphic().isNull(), c.image);
    EXPECT_EQ(capture.EncodeHtml(), c.html);
    if (c.html) {
      EXPECT_EQ(capture.GetTexteCapture(), MarquerTexteHTML(c.texte, capture.Rect().width()));
    }

    // A reset forgets everything, the font back to the copy.
    QFont autre = canvas.Font();
    autre.setBold(true);
    canvas.SetFont(autre);
    capture.Reinitialiser();
    EXPECT_TRUE(capture.Textes().isEmpty());
    EXPECT_TRUE(capture.Graphic().isNull());
    EXPECT_TRUE(capture.Rect().isEmpty());
    EXPECT_FALSE(capture.EncodeHtml());
    EXPECT_FALSE(canvas.Font().bold());
  }
}

TEST(CanvasExportCSV, RectanglesAPartEtTexteApresHtml) {
  TCaptureEssai essai(meHint);
  TCanvasExportCSV& capture = *essai.Capture;
  // Pieces placed apart count by their real extent.
  capture.AjouterRect({20, 0, 10, 10});
  capture.AjouterRect({50, 4, 10, 10});
  // The union of 20 to 30 by 0 to 10 and 50 to 60 by 4 to 14 is 40 wide and 14 high: the empty 20
  // pixels between them count.
  EXPECT_EQ(capture.Rect(), QRect(20, 0, 40, 14));
  // The smallest left edge in canvas coordinates, not counted from the cell, whose left is 10.
  EXPECT_EQ(capture.MinOffset(), 20);
  capture.AjouterRect({12, 0, 4, 4});
  EXPECT_EQ(capture.MinOffset(), 12);
  // Once HTML, a text is escaped and no longer measured.
  capture.PasserEnHTML();
  const QRect avant = capture.Rect();
  // At x = 100 a measured text would have pushed the right edge past 60, so an unchanged rectangle
  // proves it was not measured.
  capture.CapturerTexte(100, 0, u" x & y "_qs);
  EXPECT_EQ(capture.Textes(), u"x &amp; y"_qs);
  EXPECT_EQ(capture.Rect(), avant);
}

// A column painting the texts given by row, handed over as the painters do.
class TColonneTextes : public TInfoColonne {
 public:
  std::map<int32_t, QString> Textes;
  int32_t LigneEnErreur = -1;
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    if (row == LigneEnErreur) throw std::runtime_error("peintre");
    const auto t = Textes.find(row);
    if (t == Textes.end()) return;
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, Liste()->MargeCellule(), t->second, 0, clNone, clNone);
  }
};

struct TGrilleEssai {
  TOrvaneListe Liste;
  TColonneTextes* Colonne = nullptr;

  // The texts' largest key sets the row count, so keys 0 to 3 give 4 rows and keys 1 and 2 give 3,
  // row 0 being the title row. Colonne stays usable after release() because the list keeps the
  // column; column B has no text.
  explicit TGrilleEssai(const std::map<int32_t, QString>& textes) {
    Liste.resize(400, 200);
    auto colonne = std::make_unique<TColonneTextes>();
    colonne->CreateLargeur(u"A"_qs, 60, QString());
    colonne->Textes = textes;
    Colonne = colonne.get();
    Liste.AjouterColonne(colonne.release());
    auto autre = std::make_unique<TColonneTextes>();
    autre->CreateLargeur(u"B"_qs, 60, QString());
    Liste.AjouterColonne(autre.release());
    Liste.SetFixedCols(0);
    Liste.SetRowCount(static_cast<int32_t>(textes.empty() ? 4 : textes.rbegin()->first + 1));
  }
  int32_t Largeur(const QString& t) const { return TailleTexte(Liste.PoliceCanvas(), t, Liste.Resolution()).width(); }
};

TEST(CaptureGrille, LargeurOptimaleMesureLesCellules) {
  TGrilleEssai g({{0, u"Titre"_qs}, {1, u"court"_qs}, {2, u"un texte nettement plus long"_qs}, {3, u"  "_qs}});
  TOrvaneListe& liste = g.Liste;
  const int32_t p = liste.MargeCellule();
  // The text's offset in the cell counts, then two paddings.
  const int32_t attendu = p + g.Largeur(u"un texte nettement plus long"_qs) + 2 * p;

  // Outside the columns: 0, nothing changed.
  const int32_t avant = liste.GetColWidths(0);
  EXPECT_EQ(liste.CalculerLargeurOptimale(liste.ColCount(), true), 0);
  EXPECT_EQ(liste.CalculerLargeurOptimale(-1, true), 0);
  EXPECT_EQ(liste.GetColWidths(0), avant);

  EXPECT_EQ(liste.CalculerLargeurOptimale(0, false), attendu);
  EXPECT_EQ(liste.GetColWidths(0), avant);
  EXPECT_EQ(liste.CalculerLargeurOptimale(0, true), attendu);
  EXPECT_EQ(liste.GetColWidths(0), attendu);
  EXPECT_FALSE(liste.CanvasExportCSV());
  EXPECT_FALSE(liste.CanvasSansHandle());

  // Applied: never above the usable width less a row height, never below one row height.
  liste.resize(120, 200);
  EXPECT_EQ(liste.CalculerLargeurOptimale(0, true), 120 - liste.DefaultRowHeight());
  // Clamped by the column's characters: at least NombreMinChar widths of "0".
  g.Colonne->Textes = {{1, u"i"_qs}};
  g.Colonne->NombreMinChar = 5;
  EXPECT_EQ(liste.CalculerLargeurOptimale(0, false), std::max(5 * g.Largeur(u"0"_qs), liste.DefaultRowHeight()));
  // The upper bound replaces the long text's width outright: six zeros, with no padding added.
  g.Colonne->NombreMaxChar = 6;
  g.Colonne->Textes = {{1, u"un texte nettement plus long"_qs}};
  EXPECT_EQ(liste.CalculerLargeurOptimale(0, false), 6 * g.Largeur(u"0"_qs));
  // Nothing captured: 0.
  g.Colonne->Textes.clear();
  // Both character bounds are still set, yet an empty column gives 0 and not the five-zero
  // minimum, so a caller can tell there was nothing to measure.
  EXPECT_EQ(liste.CalculerLargeurOptimale(0, false), 0);
}

TEST(CaptureGrille, UnPeintreQuiLeveRendLesCanvasReels) {
  TGrilleEssai g({{1, u"a"_qs}, {2, u"b"_qs}});
  g.Colonne->LigneEnErreur = 2;
  // The painter's exception must reach the caller, and the capture must be taken down on the way
  // out; a capture left in place would swallow later painting.
  EXPECT_THROW(g.Liste.CalculerLargeurOptimale(0, true), std::runtime_error);
  EXPECT_FALSE(g.Liste.CanvasExportCSV());
  EXPECT_TRUE(g.Liste.CanvasDessin().HandleAllocated());
  EXPECT_THROW(g.Liste.CollecterInfosColonne(0), std::runtime_error);
  EXPECT_FALSE(g.Liste.CanvasSansHandle());
}

TEST(CaptureGrille, HandOverSeulementEnCapture) {
  TOrvaneListe liste;
  QRect r;
  // Without a capture the call declines but still fills r, with the whole cell, so a painter can
  // then draw in it.
  EXPECT_FALSE(liste.CapturerTexteCellule({5, 5, 50, 18}, r, 4, u"x"_qs, fsBold, clRed, clNone));
  EXPECT_EQ(r, QRect(5, 5, 50, 18));
  EXPECT_EQ(liste.GetLargeurExport(), 0);
  EXPECT_TRUE(liste.GetTexteExport().isEmpty());
  // Installs the capture until the end of the scope. Declared after liste, so it is destroyed
  // first, while the list still exists.
  const TGardeExportCSV garde(liste, meCalcSize);
  EXPECT_TRUE(liste.EstModeCalcSize());
  EXPECT_FALSE(liste.EstModeHint());
  liste.SetCelluleExport({5, 5, 50, 18});
  // The blanks are trimmed, so r starts at 5 + 4 = 9 and has the size of "xyz" in bold, the style
  // passed here.
  EXPECT_TRUE(liste.CapturerTexteCellule({5, 5, 50, 18}, r, 4, u" xyz "_qs, fsBold, clRed, clNone));
  QFont gras = liste.PoliceCanvas();
  gras.setBold(true);
  const QSize e = TailleTexte(gras, u"xyz"_qs, liste.Resolution());
  EXPECT_EQ(r, QRect(9, 5, e.width(), e.height()));
  EXPECT_TRUE(liste.CanvasDessin().Font().bold());
  EXPECT_EQ(liste.GetLargeurExport(), 4 + e.width());
  // At the same point as the first text, so it is placed after it: 4, then bold xyz, then the
  // height of "0", then ab in the normal style.
  EXPECT_TRUE(liste.CapturerTexteEn(9, 5, u"ab"_qs, 0, clNone, clNone));
  EXPECT_EQ(liste.GetLargeurExport(), 4 + e.width() +
                                          TailleTexte(liste.PoliceCanvas(), u"ab"_qs, liste.Resolution()).width() +
                                          TailleTexte(liste.PoliceCanvas(), u"0"_qs, liste.Resolution()).height());
}

TEST(CaptureGrille, InfosDeColonneEtTypeDominant) {
  struct Cas {
    const char* nom;
    std::map<int32_t, QString> textes;
    TypeInfosCell::TypeDrawCell dominant;
  };
  // In the first case 12, 3,5 and 7 make three numbers against one text; the decimal comma is
  // accepted. Row 0 is left out of the count and blank cells have no kind, which leaves dwDefault
  // when there is nothing else. With one text and one number the tie goes to dwTexte.
  const Cas cas[] = {
      {"nombres",
       {{0, u"Titre"_qs}, {1, u"12"_qs}, {2, u"3,5"_qs}, {3, u"abc"_qs}, {4, u"7"_qs}},
       TypeInfosCell::dwNombre},
      {"vide", {{0, u"Titre"_qs}, {1, u""_qs}, {2, u"  "_qs}}, TypeInfosCell::dwDefault},
      {"egalite: le plus petit genre", {{1, u"abc"_qs}, {2, u"12"_qs}}, TypeInfosCell::dwTexte},
      {"textes", {{1, u"Élève"_qs}, {2, u"abc"_qs}, {3, u"12"_qs}}, TypeInfosCell::dwTexte},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TGrilleEssai g(c.textes);
    g.Liste.CollecterInfosColonne(0);
    const auto& infos = g.Liste.InfosCellules();
    ASSERT_EQ(static_cast<int32_t>(infos.size()), g.Liste.RowCount());
    EXPECT_EQ(infos[0].FDrawCell, TypeInfosCell::dwDefault);  // the fixed row
    EXPECT_EQ(g.Liste.TypeDessinDominant(), c.dominant);
    EXPECT_FALSE(g.Liste.CanvasExportCSV());
  }
  // Outside the columns: nothing.
  TGrilleEssai g({{1, u"12"_qs}});
  g.Liste.CollecterInfosColonne(0);
  // A column out of range leaves the result of the previous collection in place: two entries, the
  // title row and one number.
  g.Liste.CollecterInfosColonne(5);
  EXPECT_EQ(g.Liste.InfosCellules().size(), 2u);
  EXPECT_EQ(g.Liste.TypeDessinDominant(), TypeInfosCell::dwNombre);
  // Kept until the column or the data changes.
  g.Colonne->Textes = {{1, u"abc"_qs}};
  // The text is changed without telling the list, so the remembered kind is returned until
  // ActualiserColonnes drops it.
  EXPECT_EQ(g.Liste.TypeDessinDominantColonne(0), TypeInfosCell::dwNombre);
  g.Liste.ActualiserColonnes();
  EXPECT_EQ(g.Liste.TypeDessinDominantColonne(0), TypeInfosCell::dwTexte);
}

// A column describing its cells by article: numbers, a picture on every third.
class TColonneDecrite : public TInfoColonne {
 public:
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    infos = numero % 3 == 0 ? TypeInfosCell::CreateImage(u"CocheVerte"_qs, kAlignementGauche, QString(),
                                                         kAlignementCentre, u"image"_qs, kAlignementGauche)
                            : TypeInfosCell::CreateNombre(numero * 10.0, 0);
    return true;
  }
};

TEST(CaptureGrille, CellulesDecritesParLeurColonne) {
  // Created outside the inner block: the list has to be gone, and its interface released, before
  // Free() is called on the table it reads.
  test::TTableAffichageEssai* table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(7));
  {
    TOrvaneListe liste;
    liste.resize(400, 200);
    auto colonne = std::make_unique<TColonneDecrite>();
    colonne->CreateLargeur(u"A"_qs, 60, QString());
    liste.AjouterColonne(colonne.release());
    liste.SetFixedCols(0);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.CollecterInfosColonne(0);
    // Seven articles plus the title row.
    ASSERT_EQ(liste.InfosCellules().size(), 8u);
    int32_t images = 0;
    for (const TypeInfosCell& c : liste.InfosCellules()) images += c.FDrawCell == TypeInfosCell::dwImage ? 1 : 0;
    EXPECT_GT(images, 0);
    EXPECT_EQ(liste.TypeDessinDominant(), TypeInfosCell::dwNombre);
    EXPECT_GT(liste.CalculerLargeurOptimale(0, false), 0);
    liste.LibererInterfaceur();
  }
  table->Free();
}

}  // namespace
}  // namespace orvane
