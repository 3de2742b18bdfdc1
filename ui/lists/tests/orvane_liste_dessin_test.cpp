// The grid's paint pass on its bitmap: lines covered by the cells'
// borders, the creation line, the title underline and sort arrows, the
// disabled veil and the hook's stages; the dispatch of each kind of row
// and cell to its painter (through the painting spy), a raising column
// and an exception outside it; only the visible cells dispatched; HTML cells.
#include "ui/lists/grille/orvane_liste.h"

#include "application/ecrans/application_qt.h"
#include "application/parametres/options_orvane.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/table_affichage_essai.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/html/debogueurs_html.h"
#include "ui/html/document_html.h"
#include "ui/lists/tests/cache_images_essai.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TCacheEnregistre;

// The spy switched on while it lives.
struct TEspionActif {
  TEspionActif() { TOrvaneListe::SetEspionStructurePeintures(true); }
  ~TEspionActif() { TOrvaneListe::SetEspionStructurePeintures(false); }
  TEspionActif(const TEspionActif&) = delete;
  TEspionActif& operator=(const TEspionActif&) = delete;
};

// A column describing its cells by article, or raising when asked.
class TColonneCas : public TInfoColonne {
 public:
  std::map<Cardinal, TypeInfosCell> Cellules;
  bool Lever = false;
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    if (Lever) throw EInvalidListOperation(u"colonne"_qs);
    const auto it = Cellules.find(numero);
    if (it == Cellules.end()) return false;
    infos = it->second;
    return true;
  }
};

// Three columns of 60 pixels, a title row, red lines, on a test display table.
struct TGrillePeinte {
  test::TPanneauListeEssai Panneau;
  test::TTableAffichageEssai* Table;
  TOrvaneListe Liste{nullptr, &Panneau};
  std::vector<TColonneCas*> Colonnes;

  explicit TGrillePeinte(int32_t lignes = 6, std::vector<TLigneListeEssai> articles = {}) {
    if (articles.empty()) articles = test::ArticlesEssai(lignes);
    Table = test::TTableAffichageEssai::Creer(articles);
    QFont police(u"Liberation Sans"_qs);
    police.setPixelSize(12);
    Liste.setFont(police);
    Liste.resize(300, 150);
    for (const char* nom : {"A", "B", "C"}) {
      auto colonne = std::make_unique<TColonneCas>();
      colonne->CreateLargeur(QString::fromLatin1(nom), 60, QString());
      Colonnes.push_back(colonne.get());
      Liste.AjouterColonne(colonne.release());
    }
    Liste.SetFixedCols(0);
    Liste.SetInterfaceur(Table->Interfaceur());
    Liste.SetNombreLignes(Table->NombreLignes());
    Liste.SetCouleurLignes(clRed);
    Liste.SetCouleurLignesFixes(clRed);
  }
  ~TGrillePeinte() {
    Liste.LibererInterfaceur();
    Table->Free();
  }
  TGrillePeinte(const TGrillePeinte&) = delete;
  TGrillePeinte& operator=(const TGrillePeinte&) = delete;

  QRgb Pixel(int32_t x, int32_t y) { return Liste.Bitmap().pixel(x, y) & 0xFFFFFF; }
  static QRgb Rgb(TColor couleur) { return CouleurQt(couleur).rgb() & 0xFFFFFF; }
  // The painters one cell goes through, by the spy.
  QStringList Peintres(int32_t col, int32_t row) {
    TypeInfosDessinGrille infos;
    Liste.CalculerInfosDessin(infos);
    Liste.DrawCell(infos, col, row, Liste.CellRect(col, row, true), 0);
    return Liste.EspionNoms();
  }
  Cardinal Article(int32_t row) const { return Liste.NumeroArticleDeLigne(Liste.LigneDeRow(row)); }
};

TEST(PeintureGrille, LesBordsDesColonnesCouvrentLesTraits) {
  constexpr TColonneBorders kDeux = cbLeft | cbRight;
  const struct {
    TColonneBorders A, B;
    bool Couvert;  // the line between columns A and B
  } cas[] = {
      {kDeux, kDeux, false},    {cbLeft, cbLeft, true}, {cbLeft, kDeux, true},
      {cbRight, cbLeft, false}, {kDeux, cbRight, true}, {kDeux, 0, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.A) << "/" << int(c.B));
    TGrillePeinte g;
    g.Colonnes[0]->Borders = c.A;
    g.Colonnes[1]->Borders = c.B;
    g.Liste.PeindreGrille();
    // Column A spans x 0..59, the line x 60; row 1 y 19..36.
    EXPECT_EQ(g.Pixel(60, 25) != TGrillePeinte::Rgb(clRed), c.Couvert);
    // Between B and C the line stays unless B or C covers it.
    EXPECT_EQ(g.Pixel(121, 25) != TGrillePeinte::Rgb(clRed), (c.B & cbRight) == 0);
  }
  // A column without lines covers the line below its cells, the others keep it.
  TGrillePeinte g;
  g.Colonnes[0]->DrawLines = false;
  g.Liste.PeindreGrille();
  EXPECT_NE(g.Pixel(30, 37), TGrillePeinte::Rgb(clRed));
  EXPECT_EQ(g.Pixel(90, 37), TGrillePeinte::Rgb(clRed));
}

TEST(PeintureGrille, LigneDeCreationSoulignementEtFlechesDeTri) {
  // Only the creation line as fixed row: no title underline, the caption zone in the uneditable colour.
  {
    TGrillePeinte g;
    g.Liste.SetVelmoOptions(g.Liste.VelmoOptions() | AvecCreation);
    g.Liste.SetCouleurFondNonEditable(clLime);
    g.Liste.SetLibellesCreation(u"Nouveau"_qs, u"Ajouter un article"_qs);
    g.Liste.PeindreGrille();
    const QRgb fonce = TGrillePeinte::Rgb(g.Liste.JeuCouleurs().CouleurFoncee);
    EXPECT_EQ(g.Pixel(170, 2), TGrillePeinte::Rgb(clLime));
    EXPECT_NE(g.Pixel(30, 18), fonce);
    EXPECT_NE(g.Pixel(30, 19), fonce);
    // The plus in its circle and the caption leave ink in the zone.
    int32_t encre = 0;
    for (int32_t x = 0; x < 120; ++x)
      for (int32_t y = 0; y < 18; ++y) encre += g.Pixel(x, y) != TGrillePeinte::Rgb(clLime) ? 1 : 0;
    EXPECT_GT(encre, 20);
  }
  // A title row: the underline two pixels high at the bottom of the titles.
  TGrillePeinte g;
  g.Liste.PeindreGrille();
  const QRgb fonce = TGrillePeinte::Rgb(g.Liste.JeuCouleurs().CouleurFoncee);
  EXPECT_EQ(g.Pixel(30, 18), fonce);
  EXPECT_EQ(g.Pixel(30, 19), fonce);
  EXPECT_NE(g.Pixel(30, 20), fonce);
  const QImage sansTri = g.Liste.Bitmap().copy(0, 0, 121, 18);
  // Sort criterion 1 on column A: its title cell gets the arrow, B's stays.
  g.Panneau.Criteres[u"A"_qs] = 1;
  g.Liste.PeindreGrille();
  const QImage avecTri = g.Liste.Bitmap().copy(0, 0, 121, 18);
  EXPECT_NE(avecTri.copy(0, 0, 60, 18), sansTri.copy(0, 0, 60, 18));
  EXPECT_EQ(avecTri.copy(61, 0, 60, 18), sansTri.copy(61, 0, 60, 18));
}

TEST(PeintureGrille, VoileDesactiveEtEtapesDuCrochet) {
  TGrillePeinte g;
  g.Liste.PeindreGrille();
  const QRgb actif = g.Pixel(30, 25);
  g.Liste.setEnabled(false);
  g.Liste.PeindreGrille();
  EXPECT_EQ(g.Pixel(30, 25), actif);
  g.Liste.SetVoileDesactive(true);
  g.Liste.PeindreGrille();
  const QRgb voile = g.Pixel(30, 25);
  const auto melange = [](int32_t fond, int32_t gris) { return fond + (gris - fond) * 80 / 255; };
  EXPECT_NEAR(qRed(voile), melange(qRed(actif), 192), 2);
  EXPECT_NEAR(qBlue(voile), melange(qBlue(actif), 192), 2);
  g.Liste.setEnabled(true);

  // The hook's stages, at a paint event.
  std::vector<int32_t> etapes;
  int32_t refus = -1;
  g.Liste.SetSurDessin([&](int32_t etape, bool& parDefaut) {
    etapes.push_back(etape);
    if (etape == refus) parDefaut = false;
  });
  g.Liste.grab();
  EXPECT_EQ(etapes, (std::vector<int32_t>{0, 1, 2}));
  // Stage 0 refused: the bitmap stays as it was and is still copied.
  etapes.clear();
  refus = 0;
  g.Liste.CanvasDessin().SetBrushColor(Qt::magenta);
  g.Liste.CanvasDessin().FillRect(QRect(0, 0, 300, 150));
  const QImage copie = g.Liste.grab().toImage();
  EXPECT_EQ(etapes, std::vector<int32_t>{0});
  EXPECT_EQ(copie.pixel(30, 25) & 0xFFFFFF, QColor(Qt::magenta).rgb() & 0xFFFFFF);
  // Stage 1 refused: no line, no cell, the background only.
  etapes.clear();
  refus = 1;
  g.Liste.grab();
  EXPECT_EQ(etapes, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(g.Pixel(60, 25), TGrillePeinte::Rgb(g.Liste.CouleurFond()));
}

// A destroyed grid's bitmap goes to the next grid of its size, cleared to
// that grid's background: nothing of the old picture shows; a grid of
// another size makes its own and leaves it there.
TEST(PeintureGrille, BitmapDUneGrilleDetruiteReprisEfface) {
  const uchar* pixels = nullptr;
  {
    TGrillePeinte a;
    a.Liste.PeindreGrille();
    a.Liste.CanvasDessin().SetBrushColor(Qt::magenta);
    a.Liste.CanvasDessin().FillRect(QRect(0, 0, 300, 150));
    pixels = a.Liste.Bitmap().constBits();
  }
  TGrillePeinte c;
  c.Liste.resize(200, 100);
  EXPECT_EQ(c.Liste.Bitmap().size(), QSize(200, 100));
  EXPECT_NE(c.Liste.Bitmap().constBits(), pixels);
  TGrillePeinte b;
  b.Liste.SetCouleurFond(clYellow);
  EXPECT_EQ(b.Liste.Bitmap().constBits(), pixels);
  EXPECT_EQ(b.Liste.Bitmap().size(), QSize(300, 150));
  const QRgb fond = TGrillePeinte::Rgb(b.Liste.CouleurFond());
  EXPECT_EQ(b.Pixel(0, 0), fond);
  EXPECT_EQ(b.Pixel(299, 149), fond);
  b.Liste.PeindreGrille();
  EXPECT_EQ(b.Pixel(299, 149), fond);
  EXPECT_NE(b.Pixel(30, 25), QColor(Qt::magenta).rgb() & 0xFFFFFF);
}

TEST(DispatchCellule, ChaqueGenreVaASonPeintre) {
  const TCacheEnregistre cache;
  const TEspionActif espion;
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal);
  TypeInfosCell centre = TypeInfosCell::CreateStd(u"texte"_qs, kAlignementGauche, QString());
  centre.FCenterPictures.push_back(TPictureInfo::CreateOrvaFont(glyphe, kAlignementCentre));
  const struct {
    const char* Nom;
    TypeInfosCell Cellule;
    QStringList Peintres;
  } cas[] = {
      {"texte", TypeInfosCell::CreateStd(u"un texte"_qs, kAlignementGauche, QString()), {u"DrawStdCell"_qs}},
      {"nombre", TypeInfosCell::CreateNombre(12.5, 1), {u"DrawStdCell"_qs}},
      {"coche", TypeInfosCell::CreateCoche(csCocheVerteAvecCadre, false), {u"DrawStdCoche"_qs}},
      {"image",
       TypeInfosCell::CreateImage(u"CocheVerte"_qs, kAlignementGauche, QString(), kAlignementCentre, u"t"_qs,
                                  kAlignementGauche),
       {u"DrawPicCell"_qs}},
      {"glyphe",
       TypeInfosCell::CreateOrvaFontInfos(glyphe, kAlignementGauche, kAlignementCentre, u"t"_qs, kAlignementGauche),
       {u"DrawOrvaFontCell"_qs}},
      {"html", TypeInfosCell::CreateHtmlStd(u"<b>gras</b>"_qs), {u"DrawStdHTML"_qs}},
      {"tel", TypeInfosCell::CreateTel(u"33"_qs, u"0102030405"_qs), {u"DrawStdHTML"_qs}},
      {"total", TypeInfosCell::CreateTotal(42, 0, tsDarkTotal), {u"DrawTotalCell"_qs}},
      {"image centrale seule", centre, {u"FillStdCell"_qs, u"DrawOrvaFontType"_qs}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TGrillePeinte g;
    g.Colonnes[0]->Cellules[g.Article(1)] = c.Cellule;
    EXPECT_EQ(g.Peintres(0, 1), c.Peintres);
  }
  // A title, a cell the column paints itself, and the spy switched off.
  TGrillePeinte g;
  g.Colonnes[0]->SetTitres(u"Titre"_qs, u"Titre de colonne"_qs);
  EXPECT_EQ(g.Peintres(0, 0), QStringList{u"DrawTitle"_qs});
  EXPECT_EQ(g.Peintres(1, 2), QStringList());
  TOrvaneListe::SetEspionStructurePeintures(false);
  g.Colonnes[0]->Cellules[g.Article(1)] = TypeInfosCell::CreateStd(u"x"_qs, kAlignementGauche, QString());
  g.Liste.DrawCell({}, 0, 1, QRect(0, 19, 60, 18), 0);
  EXPECT_EQ(g.Liste.EspionNoms(), QStringList());
}

TEST(DispatchCellule, LigneGroupeePeinteUneFoisSurLaBande) {
  const TEspionActif espion;
  auto articles = test::ArticlesEssai(6);
  articles[0].Deployable = true;  // line 1: a group row of level 1 of 2, drawn as a line
  TGrillePeinte g(6, articles);
  // Painted once, at the last visible column, over the whole band.
  TypeInfosDessinGrille infos;
  g.Liste.CalculerInfosDessin(infos);
  ASSERT_EQ(infos.DerniereColonneVisible, 2);
  EXPECT_EQ(g.Peintres(0, 1), QStringList());
  EXPECT_EQ(g.Peintres(2, 1), QStringList{u"DrawStdCumul"_qs});
  const QRgb niveau = TGrillePeinte::Rgb(g.Liste.CouleurCumul(gdNotEditable, 1, 2));
  EXPECT_EQ(g.Pixel(100, 28), niveau);
  EXPECT_EQ(g.Pixel(135, 28), niveau);  // the spy's count takes the cell's right end
}

TEST(DispatchCellule, ColonneQuiLeveEtExceptionHorsColonne) {
  TGrillePeinte g;
  g.Colonnes[0]->Lever = true;
  g.Colonnes[1]->Cellules[g.Article(1)] = TypeInfosCell::CreateStd(u"suite"_qs, kAlignementGauche, QString());
  // The raising column's cell gets the error mark; the paint goes on.
  EXPECT_NO_THROW(g.Liste.PeindreGrille());
  int32_t marques = 0;
  for (int32_t x = 0; x < 60; ++x) {
    for (int32_t y = 19; y < 37; ++y) {
      const QRgb p = g.Pixel(x, y);
      marques += qRed(p) > qGreen(p) + 60 ? 1 : 0;
    }
  }
  EXPECT_GT(marques, 20);
  int32_t encre = 0;
  const QRgb fond = g.Pixel(118, 36);
  for (int32_t x = 61; x < 120; ++x)
    for (int32_t y = 19; y < 37; ++y) encre += g.Pixel(x, y) != fond ? 1 : 0;
  EXPECT_GT(encre, 5);

  // Raised outside the column: the cell is filled red and the exception goes on up.
  g.Colonnes[0]->Lever = false;
  g.Liste.SetOnDrawCell([](QObject*, int32_t col, int32_t row, QRect&, TListVelmoDrawState) {
    if (col == 1 && row == 2) throw EInvalidListOperation(u"hors colonne"_qs);
  });
  EXPECT_THROW(g.Liste.PeindreGrille(), EInvalidListOperation);
  EXPECT_EQ(g.Pixel(90, 45), TGrillePeinte::Rgb(clRed));
  EXPECT_FALSE(g.Liste.DessinEnCours());
  // At a paint event it does not cross the handler: it is reported after.
  QStringList rapports;
  const TGestionnaireExceptionEvenement gestionnaire([&](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const Exception& erreur) {
      rapports.append(erreur.Message());
    }
  });
  EXPECT_NO_THROW(g.Liste.grab());
  QCoreApplication::processEvents();
  EXPECT_EQ(rapports, QStringList{u"hors colonne"_qs});
}

TEST(DispatchCellule, SeulesLesCellulesVisiblesSontPeintes) {
  std::vector<int64_t> appels;
  for (const int32_t lignes : {10, 100'000}) {
    TGrillePeinte g(lignes);
    const int64_t avant = g.Liste.NombreDrawCell();
    g.Liste.PeindreGrille();
    appels.push_back(g.Liste.NombreDrawCell() - avant);
  }
  // 150 pixels: the title and 7 data rows (the last cut), 3 columns.
  EXPECT_EQ(appels[1], 3 * 8);
  EXPECT_LE(appels[0], appels[1]);
}

TEST(PeintureGrille, LaSourceDuPanneauSuitLesLignesPeintes) {
  TGrillePeinte g(20);
  g.Panneau.Appels.clear();
  g.Liste.PeindreGrille();
  // Only the scrolling zone has data rows: the 7 rows shown, then the position restored.
  const QStringList attendus{u"SurSauverPointeurs"_qs, u"SurAccederAuPremier 0,1"_qs, u"SurAvancer 0,2"_qs,
                             u"SurAvancer 0,3"_qs,     u"SurAvancer 0,4"_qs,          u"SurAvancer 0,5"_qs,
                             u"SurAvancer 0,6"_qs,     u"SurAvancer 0,7"_qs,          u"SurRestaurerPointeurs"_qs};
  QStringList parcours;
  for (const QString& appel : g.Panneau.Appels)
    if (appel.startsWith(u"SurSauver"_qs) || appel.startsWith(u"SurAcceder"_qs) || appel.startsWith(u"SurAvancer"_qs) ||
        appel.startsWith(u"SurRestaurer"_qs))
      parcours.append(appel);
  EXPECT_EQ(parcours, attendus);
  // Measuring a column walks every data row the same way.
  g.Panneau.Appels.clear();
  g.Liste.CalculerLargeurOptimale(1, false);
  EXPECT_EQ(g.Panneau.Appels.count(u"SurSauverPointeurs"_qs), 1);
  EXPECT_EQ(g.Panneau.Appels.count(u"SurAccederAuPremier 1,1"_qs), 1);
  EXPECT_EQ(g.Panneau.Appels.count(u"SurAvancer 1,20"_qs), 1);
  EXPECT_EQ(g.Panneau.Appels.last(), u"SurRestaurerPointeurs"_qs);
}

TEST(CellulesHtml, VideCaptureEtDocumentsGardes) {
  TGrillePeinte g;
  TOrvaneListe& l = g.Liste;
  const QRect cellule(0, 19, 60, 18);
  // Empty: the cell filled and its rectangle answered.
  l.CanvasDessin().SetBrushColor(Qt::magenta);
  l.CanvasDessin().FillRect(cellule);
  EXPECT_EQ(l.DrawStdHTML(cellule, QString(), 0, bsSolid), cellule);
  EXPECT_EQ(g.Pixel(30, 25), TGrillePeinte::Rgb(l.CouleurFondCellule(0)));
  // Painted: ink inside the cell.
  const QRect r = l.DrawStdHTML(QRect(0, 40, 200, 18), u"<b>Gras</b> et <i>penché</i>"_qs, 0, bsSolid);
  EXPECT_GT(r.width(), 10);
  EXPECT_GE(r.left(), 0);
  // Captured: the visible texts in reading order.
  {
    const TGardeExportCSV capture(l, meCSV);
    l.SetCelluleExport(cellule);
    l.DrawStdHTML(cellule, u"<table><tr><td>un</td><td>deux</td></tr><tr><td>trois</td></tr></table>"_qs, 0, bsSolid);
    EXPECT_EQ(l.GetTexteExport(), u"un deux trois"_qs);
  }
  // A cached document with a laid-out first box is kept until destroyed; an empty one is not.
  {
    auto document = std::make_unique<THtmlDocument>();
    document->SetHTMLString(u"<p>gardé</p>"_qs);
    l.DrawStdHTMLCache(QRect(0, 60, 100, 18), document.get(), 0, nullptr, bsSolid);
    l.DrawStdHTMLCache(QRect(0, 60, 100, 18), document.get(), 0, nullptr, bsSolid);
    EXPECT_EQ(l.HtmlDocs().size(), 1u);
    THtmlDocument vide;
    vide.SetHTMLString(u" "_qs);
    l.DrawStdHTMLCache(QRect(0, 80, 100, 18), &vide, 0, nullptr, bsSolid);
    EXPECT_EQ(l.HtmlDocs().size(), 1u);
  }
  EXPECT_TRUE(l.HtmlDocs().empty());
  int32_t hauteur = 0;
  EXPECT_TRUE(l.HauteurHTMLCellule(60, u"un texte assez long pour tenir sur plusieurs lignes"_qs, hauteur));
  EXPECT_GT(hauteur, l.DefaultRowHeight());
}

TEST(CellulesHtml, NoeudMarqueEtMotsRecherches) {
  TGrillePeinte g;
  TOrvaneListe& l = g.Liste;
  THtmlDocument document;
  document.SetHTMLString(u"<p>un deux trois</p>"_qs);
  const QRect cellule(0, 40, 200, 30);
  const QRgb normal = TGrillePeinte::Rgb(l.CouleurFondCellule(0));
  const QRgb selection = TGrillePeinte::Rgb(l.CouleurFondCellule(gdSelected));
  l.DrawStdHTMLCache(cellule, &document, 0, nullptr, bsSolid);
  const THtmlContent* texte = nullptr;
  for (const THtmlContent* n : document.FlatChildNodes())
    if (!n->EstBloc()) texte = n;
  ASSERT_TRUE(texte);
  const QPoint dansTexte = texte->ZoneRect().center();
  const QPoint horsTexte(texte->ZoneRect().right() + 20, dansTexte.y());
  ASSERT_TRUE(cellule.contains(horsTexte));
  // The pixels of a colour along the node's line.
  const auto compter = [&](QRgb couleur) {
    int32_t n = 0;
    for (int32_t x = texte->ZoneRect().left(); x <= texte->ZoneRect().right(); ++x)
      n += g.Pixel(x, dansTexte.y()) == couleur ? 1 : 0;
    return n;
  };
  // Selected with the node marked: the node in the selection colour, the rest on the normal background.
  l.DrawStdHTMLCache(cellule, &document, gdSelected, texte, bsSolid);
  EXPECT_EQ(document.NoeudReserve(), texte);
  EXPECT_GT(compter(selection), 5);
  EXPECT_EQ(g.Pixel(horsTexte.x(), horsTexte.y()), normal);
  // Painted unselected: the node has its own colour back.
  l.DrawStdHTMLCache(cellule, &document, 0, nullptr, bsSolid);
  EXPECT_EQ(document.CouleurNoeud(texte), clNone);
  EXPECT_EQ(compter(selection), 0);
  // Searched words: a selected cell painted as not selected, the word
  // marked in the selection colours, the text around it not.
  const QRect ligne = texte->ZoneRect();
  l.SetMotsRecherches(u"deux"_qs);
  l.DrawStdHTMLCache(cellule, &document, gdSelected, nullptr, bsSolid);
  EXPECT_TRUE(document.WordsSelected());
  EXPECT_EQ(g.Pixel(horsTexte.x(), horsTexte.y()), normal);
  const THtmlContent* marque = nullptr;
  for (const THtmlContent* n : document.FlatChildNodes())
    if (THtmlDocument::GetNodeText(n) == u"deux"_qs && !THtmlDocument::TestInLineType(n, {hiText})) marque = n;
  ASSERT_TRUE(marque);
  int32_t marques = 0;
  for (int32_t x = ligne.left(); x <= ligne.right(); ++x)
    marques += g.Pixel(x, dansTexte.y()) == TGrillePeinte::Rgb(CouleurSelection()) ? 1 : 0;
  EXPECT_GT(marques, 5);
  for (int32_t x = ligne.left(); x < marque->ZoneRect().left() - 1; ++x)
    EXPECT_NE(g.Pixel(x, dansTexte.y()), TGrillePeinte::Rgb(CouleurSelection())) << x;
  l.SetMotsRecherches(QString());
  l.DrawStdHTMLCache(cellule, &document, 0, nullptr, bsSolid);
  EXPECT_FALSE(document.WordsSelected());
  EXPECT_EQ(THtmlDocument::GetNodeText(&document), u"un deux trois"_qs) << "the highlights removed";
}

// A source memo that answers at once: it keeps the source it was shown and
// hands back a new one.
class TMemoEssai : public TObjetInterfacable, public IHTMLMemoDebug {
 public:
  TMemoEssai() : TObjetInterfacable(true) {}
  void ApplySuggestion(const QString&) override {}
  bool ShowSource(const QString& html, QRect&, TApplyProc appliquer) override {
    Vu = html;
    if (appliquer) appliquer(u"<p>nouveau</p>"_qs);
    return true;
  }
  QString Vu;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IHTMLMemoDebug>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TFabriqueMemoEssai : public TObjetInterfacable, public IInstanciateurMemoDebugger {
 public:
  TFabriqueMemoEssai() : TObjetInterfacable(true) {}
  IPtr<IHTMLMemoDebug> Creer(QWidget* proprietaire) override {
    Proprietaire = proprietaire;
    Memo = orvane::Creer<TMemoEssai>();
    return IPtr<IHTMLMemoDebug>(Memo.get());
  }
  IPtr<TMemoEssai> Memo;
  QWidget* Proprietaire = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurMemoDebugger>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(AidesDebug, TableDeLaCelluleEtBoutonsSource) {
  auto articles = test::ArticlesEssai(4);
  articles[1].Deployable = true;
  TGrillePeinte g(4, articles);
  TOrvaneListe& l = g.Liste;
  g.Colonnes[0]->SetTitres(u"Court"_qs, u"<Long & titre>"_qs);
  l.PeindreGrille();
  // Outside every cell: the grid's rows only.
  const QString dehors = l.InfosDebugCellule(250, 140);
  EXPECT_TRUE(dehors.startsWith(u"<table style=\"border: 1px black solid;"_qs));
  EXPECT_TRUE(dehors.contains(u"<tr><td>Coord</td><td>Col -1, Row -1</td></tr>"_qs));
  EXPECT_TRUE(dehors.contains(u"<td>Color</td>"_qs));
  EXPECT_FALSE(dehors.contains(u"Info colonne"_qs));
  EXPECT_TRUE(dehors.endsWith(u"</td></tr></table>"_qs));
  // On a cell: its rectangle, its column (names escaped), no cumul rows on an ordinary line.
  const QString cellule = l.InfosDebugCellule(10, 25);
  EXPECT_TRUE(cellule.contains(u"<tr><td>Cell</td><td>LeftTop(0,19)<br/>RightBottom(60,37)</td></tr>"_qs));
  EXPECT_TRUE(cellule.contains(u"<tr><td>ColWidth</td><td>60</td></tr>"_qs));
  EXPECT_TRUE(cellule.contains(u"<tr><td>Titre</td><td>&lt;Long &amp; titre&gt;</td></tr>"_qs));
  EXPECT_TRUE(cellule.contains(u"<tr><td>ClassName</td><td>TColonneCas</td></tr>"_qs));
  EXPECT_TRUE(cellule.contains(u"<tr><td>Rang</td><td>0</td></tr>"_qs));
  EXPECT_FALSE(cellule.contains(u"Info cumuls"_qs));
  // On a grouped line: its level and drawing.
  const QString groupe = l.InfosDebugCellule(10, 45);
  EXPECT_TRUE(groupe.contains(u"<tr><td>Level/LevelMax</td><td>1/2</td></tr>"_qs));
  EXPECT_TRUE(groupe.contains(u"<tr><td>DessinCumul</td><td>dcLigne</td></tr>"_qs));

  // Source buttons: only with the option debug, one per kept document.
  THtmlDocument document;
  document.SetHTMLString(u"<p>source</p>"_qs);
  g.Colonnes[1]->Cellules[g.Article(1)] = TypeInfosCell::CreateHtmlCache(&document);
  OptionsLibrairies().debug = false;
  l.PeindreGrille();
  EXPECT_EQ(l.HtmlDocs().size(), 1u);
  EXPECT_TRUE(l.BoutonsSourceHtml().empty());
  OptionsLibrairies().debug = true;
  l.PeindreGrille();
  ASSERT_EQ(l.BoutonsSourceHtml().size(), 1u);
  const QRect bouton = l.BoutonsSourceHtml()[0]->GetBoundsRect();
  EXPECT_EQ(bouton.height(), l.DefaultRowHeight());
  EXPECT_EQ(bouton.right(), document.PremiereBoite().right());
  // Without a source memo in the registry the button does nothing; the
  // memo's applied source goes to the document.
  l.OnShowSourceButtonClick(l.BoutonsSourceHtml()[0]);
  EXPECT_EQ(document.HTMLString(), u"<p>source</p>"_qs);
  const IPtr<TFabriqueMemoEssai> fabrique = Creer<TFabriqueMemoEssai>();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IInstanciateurMemoDebugger::IID,
                                                                                 fabrique);
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurMemoDebugger::IID); }
  } retrait;
  l.OnShowSourceButtonClick(l.BoutonsSourceHtml()[0]);
  EXPECT_EQ(fabrique->Memo->Vu, u"<p>source</p>"_qs);
  EXPECT_EQ(fabrique->Proprietaire, &l);
  EXPECT_EQ(document.HTMLString(), u"<p>nouveau</p>"_qs);
  OptionsLibrairies().debug = false;
  l.PeindreGrille();
  EXPECT_TRUE(l.BoutonsSourceHtml().empty());
}

TEST(AidesDebug, CommandesEtDescriptionDesColonnes) {
  TGrillePeinte g;
  TOrvaneListe& l = g.Liste;
  std::unique_ptr<TDbgCommandList> commandes = l.GetCommandesDebug();
  ASSERT_EQ(commandes->Count(), 3u);
  EXPECT_EQ((*commandes)[0].Name, u"Activer espion structure peintures"_qs);
  EXPECT_EQ((*commandes)[1].Name, u"Désactiver espion structure peintures"_qs);
  EXPECT_EQ((*commandes)[2].Name, u"ClampInView pire cellule"_qs);
  (*commandes)[0].Execute((*commandes)[0]);
  EXPECT_TRUE(TOrvaneListe::EspionStructurePeintures());
  (*commandes)[1].Execute((*commandes)[1]);
  EXPECT_FALSE(TOrvaneListe::EspionStructurePeintures());
  // The worst cell: the one painted through the most painters, its line selected.
  TypeInfosCell centre = TypeInfosCell::CreateStd(u"x"_qs, kAlignementGauche, QString());
  centre.FLeftPictures.push_back(TPictureInfo::CreateShapeText(u"A"_qs, csRect, TCtrlColors(), kAlignementCentre));
  g.Colonnes[2]->Cellules[g.Article(4)] = centre;
  (*commandes)[2].Execute((*commandes)[2]);
  EXPECT_EQ(l.PireCellule(), (TListCoord{2, 4}));
  EXPECT_EQ(l.GetLigneSelectionnee(1), 4);
  EXPECT_EQ(l.NombreLignesSelectionnees(), 1);
  l.ReafficherCelluleEspion({0, 0});
  EXPECT_EQ(l.EspionNoms(), QStringList{});
  TOrvaneListe::SetEspionStructurePeintures(false);

  // The columns shown, then the hidden ones with their ranks continued.
  g.Colonnes[0]->SetTitres(u"C"_qs, u"<A>"_qs);
  g.Colonnes[1]->ToujoursVisible = true;
  l.SetColonneVisible(u"C"_qs, false);
  std::unique_ptr<TypeDicoDebug> dico = l.GetInfosDebug();
  const QString texte = dico->Valeur(dgInfosColonnes);
  EXPECT_TRUE(texte.startsWith(u"Triées visibles<br><table border=\"1\"><tr><th>Rang</th>"_qs));
  EXPECT_TRUE(texte.contains(u"<td>1</td><td>1</td><td>A</td><td>&lt;A&gt;</td><td>C</td>"_qs));
  EXPECT_TRUE(texte.contains(u"<tr style=\"color: red;background-color: "_qs));
  EXPECT_TRUE(texte.contains(u"<br>Triées toutes<br><table"_qs));
  EXPECT_TRUE(texte.contains(u"<td>3</td><td>3</td><td>C</td>"_qs));
  EXPECT_TRUE(texte.contains(u"<td>TColonneCas</td><td>Null</td></tr></table>"_qs));
  EXPECT_FALSE(dico->Contient(dgRecommande));
  // No column at all; columns without column information.
  TOrvaneListe vide;
  vide.SetColCount(0);
  EXPECT_EQ(vide.GetInfosDebug()->Valeur(dgInfos), u"Aucune colonne"_qs);
  TOrvaneListe sansInfos;
  sansInfos.SetColCount(3);
  const std::unique_ptr<TypeDicoDebug> recommande = sansInfos.GetInfosDebug();
  EXPECT_EQ(recommande->Entrees().size(), 1u);
  EXPECT_EQ(recommande->Valeur(dgRecommande),
            u"<div style=\"color: red; font-weight: bold;\">Liste codée sans InfoColonnes !</div>"_qs);
}

}  // namespace
}  // namespace orvane
