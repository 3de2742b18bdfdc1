/*
 * Checks the panel that lays columns out at their printed width, in which a share of the panel's
 * pixels stands for a printed zone given in millimetres. The ratio between the two drives the
 * rest: column widths, the separator at the end of the zone, the hatching past it and the red bar
 * of a column resize. Most tests add columns with a printed width, give the zone its millimetres,
 * then read pixel widths, positions and colours back from the grid. With 400 pixels for 200 mm,
 * the usual setting here, one millimetre is 2 pixels. Mouse drags go through the real grid, and
 * notifications are caught by handlers or by a recording column manager.
 */
#include "ui/lists/panneau/skin_liste_parametrable.h"

#include "foundation/base/objet_interfacable.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// Logs what the panel tells its column manager, leaving out the value TrisModifies receives. Tests
// create it as a local variable while the fixture's panel lives on after the test body, so they
// hand the panel nullptr before it goes out of scope.
class TGestionnaireEssai : public TObjetInterfacable, public IGestionnaireColonnes {
 public:
  TGestionnaireEssai() : TObjetInterfacable(false) {}
  QStringList Appels;
  void ColonnesModifiees() override { Appels.append(u"ColonnesModifiees"_qs); }
  void ColonneDeplacee(int32_t ancienne, int32_t nouvelle) override {
    Appels.append(u"ColonneDeplacee %1>%2"_qs.arg(ancienne).arg(nouvelle));
  }
  void TrisModifies(TypeTrisChanges) override { Appels.append(u"TrisModifies"_qs); }
};

// A panel 500 pixels wide on a shown host: the printed zone is 400 pixels.
class PanneauColonnesImprimees : public testing::Test {
 protected:
  // The host is wider than the panel, and the panel's geometry is set by hand. 500 pixels at the
  // initial ratio of 0.8 give the 400 pixels checked at the end; a fatal failure here keeps the
  // test body from running.
  void SetUp() override {
    hote.resize(700, 400);
    panneau = new TOvSkinListeParametrable(&hote);
    panneau->setGeometry(0, 0, 500, 300);
    hote.show();
    // Positions, grabbed pixels and mouse events below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hote));
    ASSERT_EQ(panneau->LargeurZonePx(), 400);
  }

  // Two steps: the panel holds a list, and that list holds the grid.
  TOrvaneListe& Grille() { return *panneau->Liste()->Liste(); }
  // A column of that pixel width and printed width (tenths of mm).
  void Ajouter(const QString& nom, int32_t largeur, int32_t dixiemesMM) {
    auto colonne = TInfoColonne::CreateNom(nom, largeur, {});
    // The field holds tenths of a millimetre in spite of its name, so 450 means 45 mm. It is set
    // before the column joins the grid.
    colonne->LargeurMM = dixiemesMM;
    // release gives up the unique_ptr's ownership: from here the column belongs to the grid and
    // must not be freed by the test.
    Grille().AjouterColonne(colonne.release());
  }
  // Pixel widths in display order, so they follow the columns when one is moved.
  std::vector<int32_t> Largeurs() {
    std::vector<int32_t> largeurs;
    for (int32_t col = 0; col < Grille().ColCount(); ++col) largeurs.push_back(Grille().GetColWidths(col));
    return largeurs;
  }
  // Thickness of the line the grid draws between columns. It takes room on screen without counting
  // as printed width, so expected positions add it once for each column crossed.
  int32_t Trait() {
    TypeInfosDessinGrille infos;
    Grille().CalculerInfosDessin(infos);
    return infos.LargeurTraitH;
  }
  // The x, in the grid, of the right edge of the column at col.
  int32_t BordDroit(int32_t col) { return Grille().CellRect(col, 0, false).right() + 1; }
  // Pixels of that colour in a rectangle of the grid as shown now.
  int32_t PixelsDeCouleur(const QRect& zone, TColor couleur) {
    // Renders the grid afresh and converts to a fixed format, so that each pixel can be compared
    // with an opaque colour value.
    const QImage image = Grille().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb cherchee = CouleurQt(couleur).rgb();
    int32_t nombre = 0;
    // Both bounds are included because QRect's bottom and right are the last row and column inside
    // it. Parts of the zone that fall outside the image are skipped and not counted.
    for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
      for (int32_t x = zone.left(); x <= zone.right(); ++x)
        if (image.rect().contains(x, y) && image.pixel(x, y) == cherchee) ++nombre;
    return nombre;
  }

  // Parent of the panel, which it deletes with itself; the raw pointer below must never be deleted
  // by a test.
  QWidget hote;
  TOvSkinListeParametrable* panneau = nullptr;
};

// One row sets the panel up with its first three values, then checks a conversion each way: Pixels
// to MMAttendus, and MM to PixelsAttendus. The scale is the truncated pixel zone divided by
// ZoneMM.
struct TCasConversion {
  const char* Nom;
  int32_t LargeurPanneau;
  double Rapport;
  double ZoneMM;  // 0: never given
  double Pixels;
  double MMAttendus;
  double MM;
  int32_t PixelsAttendus;
};

// Deriving from the fixture gives each row a new panel. The row without a zone depends on it,
// since a width in millimetres left by another row would give it a scale.
class ConversionsZoneImprimee : public PanneauColonnesImprimees, public testing::WithParamInterface<TCasConversion> {};

TEST_P(ConversionsZoneImprimee, PixelsEtMillimetres) {
  const TCasConversion& cas = GetParam();
  panneau->resize(cas.LargeurPanneau, panneau->height());
  panneau->SetRapportPositionHorsZone(cas.Rapport);
  // Skipped for 0 so that the panel stays in the state where the zone has never been given.
  if (cas.ZoneMM > 0) panneau->SetLargeurZoneMM(cas.ZoneMM);
  // The pixel zone is cut down and not rounded: 0.5 of 333 is 166.5 and gives 166.
  EXPECT_EQ(panneau->LargeurZonePx(), static_cast<int32_t>(std::trunc(cas.Rapport * cas.LargeurPanneau)));
  // Millimetres keep their fraction (3 pixels give 1.5 mm), whereas the way back, checked next,
  // ends on a whole pixel.
  EXPECT_DOUBLE_EQ(panneau->PixelsEnMM(cas.Pixels), cas.MMAttendus);
  EXPECT_EQ(panneau->MMEnPixels(cas.MM), cas.PixelsAttendus);
}

// The millimetre values are picked for their rounding at 2 pixels a millimetre. Halves go to the
// even pixel: 10.25 mm is 20.5 and gives 20, 10.75 mm is 21.5 and gives 22, 0.25 mm is 0.5 and
// gives 0. Anything else goes to the nearest: 10.3 mm is 20.6 and gives 21.
INSTANTIATE_TEST_SUITE_P(SkinListeParametrable, ConversionsZoneImprimee,
                         testing::Values(
                             // 400 pixels for 200 mm: 2 pixels a millimetre.
                             TCasConversion{"DeuxPixelsParMM", 500, 0.8, 200, 3, 1.5, 45, 90},
                             TCasConversion{"DemiVersPairBas", 500, 0.8, 200, 0, 0, 10.25, 20},
                             TCasConversion{"DemiVersPairHaut", 500, 0.8, 200, 0, 0, 10.75, 22},
                             TCasConversion{"AuPlusProche", 500, 0.8, 200, 0, 0, 10.3, 21},
                             // trunc(0.5 x 333) = 166 pixels for 83 mm.
                             TCasConversion{"ZoneTronquee", 333, 0.5, 83, 83, 41.5, 0.25, 0},
                             TCasConversion{"ToutLePanneau", 300, 1, 150, 10, 5, 7.5, 15},
                             // Nothing gives the zone in millimetres: every conversion gives 0.
                             TCasConversion{"ZoneInconnue", 500, 0.8, 0, 120, 0, 45, 0}),
                         [](const testing::TestParamInfo<TCasConversion>& info) {
                           // Becomes part of the test's name, so each Nom must be unique and made
                           // of letters, digits or underscores.
                           return std::string(info.param.Nom);
                         });

// Whole millimetres come from tenths with halves going to the even number: 125 is 12.5 and gives
// 12, 135 is 13.5 and gives 14.
TEST_F(PanneauColonnesImprimees, LargeurImprimeeDUneColonneArrondieAuPair) {
  struct TCas {
    int32_t DixiemesMM;
    int32_t MM;
  };
  const std::vector<TCas> cas = {{125, 12}, {135, 14}, {5, 0}, {15, 2}, {449, 45}, {0, 0}};
  // Columns are named from C0 but LargeurMMColonne counts from 1, hence the + 1 below.
  for (size_t i = 0; i < cas.size(); ++i) Ajouter(u"C%1"_qs.arg(i), 40, cas[i].DixiemesMM);
  for (size_t i = 0; i < cas.size(); ++i)
    EXPECT_EQ(panneau->LargeurMMColonne(static_cast<int32_t>(i) + 1), cas[i].MM) << cas[i].DixiemesMM;
  // A number past the last column gives 0 and not an error.
  EXPECT_EQ(panneau->LargeurMMColonne(static_cast<int32_t>(cas.size()) + 1), 0);
  // The hint of a data cell gives the printed width.
  int32_t extra = 0;
  // Calls the list's hint handler directly. Column 5 is C4, whose 449 tenths are 44.9 mm, shown as
  // 45.
  EXPECT_EQ(panneau->Liste()->SurAccederHint(panneau->Liste(), 5, 1, u"C4"_qs, extra), u"45 mm"_qs);
}

// Values above 0 and up to 1 are taken; others, NaN included, leave the former ratio in place
// without a notification.
TEST_F(PanneauColonnesImprimees, RapportPositionHorsZoneAccepteDansZeroUn) {
  int32_t notifications = 0;
  panneau->ActualiserPointeurInfosColonne = [&](QObject*) { ++notifications; };
  EXPECT_DOUBLE_EQ(panneau->RapportPositionHorsZone(), 0.8);
  struct TCas {
    double Valeur;
    double Attendu;
    int32_t ZonePx;
  };
  // The cases run in order on one panel, so a refused value expects the last accepted one:
  // 1.0000001 expects 0.5, set just before it, and no longer the initial 0.8. Moving a row changes
  // what the next ones must expect.
  const std::vector<TCas> cas = {
      {1.2, 0.8, 400}, {0, 0.8, 400},   {-0.5, 0.8, 400},      {std::numeric_limits<double>::quiet_NaN(), 0.8, 400},
      {1, 1, 500},     {0.5, 0.5, 250}, {1.0000001, 0.5, 250},
  };
  int32_t acceptes = 0;
  for (const TCas& c : cas) {
    panneau->SetRapportPositionHorsZone(c.Valeur);
    // A value counts as accepted when it is what the panel must hold afterwards, which is true of
    // 1 and 0.5 only. NaN equals nothing, so it is not counted either.
    if (c.Valeur == c.Attendu) ++acceptes;
    EXPECT_DOUBLE_EQ(panneau->RapportPositionHorsZone(), c.Attendu) << c.Valeur;
    EXPECT_EQ(panneau->LargeurZonePx(), c.ZonePx) << c.Valeur;
  }
  EXPECT_EQ(notifications, acceptes);
}

TEST_F(PanneauColonnesImprimees, LargeursGardeesTantQueLaZoneNEstPasDonnee) {
  Ajouter(u"A"_qs, 80, 450);
  Ajouter(u"B"_qs, 60, 300);
  Ajouter(u"C"_qs, 40, 200);
  // Without the zone in millimetres there is no scale, so applying printed widths changes nothing
  // and the separator stays hidden.
  panneau->AppliquerLargeursMM();
  EXPECT_EQ(Largeurs(), (std::vector<int32_t>{80, 60, 40}));
  EXPECT_TRUE(panneau->PanelSeparation()->isHidden());
  // A column sized meanwhile keeps its printed width.
  Grille().SetColWidths(1, 70);
  // 70 pixels cannot be turned into millimetres yet, so the printed width stays at 30 mm.
  EXPECT_EQ(Grille().GetColonneAffichee(1)->LargeurMM, 300);

  TGestionnaireEssai gestionnaire;
  panneau->SetGestionnaire(&gestionnaire);
  // Gives the scale, 400 pixels for 200 mm, and lays the columns out at once: 45, 30 and 20 mm
  // become 90, 60 and 40 pixels. The 70 pixels set by hand on the second column are lost to its
  // printed width.
  panneau->SetLargeurZoneMM(200);
  EXPECT_EQ(Largeurs(), (std::vector<int32_t>{90, 60, 40}));
  EXPECT_EQ(Grille().GetColonneAffichee(1)->LargeurMM, 300);
  // One notification for the whole layout, not one for each column.
  EXPECT_EQ(gestionnaire.Appels, QStringList{u"ColonnesModifiees"_qs});
  // The columns take 95 of the 200 mm: the separator stands where the zone ends.
  ASSERT_FALSE(panneau->PanelSeparation()->isHidden());
  // The zone ends after all three columns, so their three lines push the separator right of the
  // plain 400 pixels. Its position is converted from the panel's coordinates to the grid's.
  EXPECT_EQ(Grille().mapFrom(panneau, panneau->PanelSeparation()->pos()).x(), 400 + 3 * Trait());
  EXPECT_EQ(panneau->PanelSeparation()->y(), panneau->PanelZoneImprimee()->y());
  // Values that are not a width are ignored.
  panneau->SetLargeurZoneMM(0);
  panneau->SetLargeurZoneMM(-3);
  EXPECT_DOUBLE_EQ(panneau->LargeurZoneMM(), 200);
  // The manager is about to go out of scope while the panel remains.
  panneau->SetGestionnaire(nullptr);
}

// 150 and 100 mm make 250 mm for a zone of 200, so the zone ends inside the second column and its
// last 50 mm fall outside.
TEST_F(PanneauColonnesImprimees, AuDelaDeLaZoneHachure) {
  Ajouter(u"A"_qs, 80, 1500);
  Ajouter(u"B"_qs, 60, 1000);
  panneau->SetLargeurZoneMM(200);
  // Fatal on failure, as the positions below are worked out from these two widths.
  ASSERT_EQ(Largeurs(), (std::vector<int32_t>{300, 200}));
  // The separator cuts the second column 50 mm (100 pixels) in.
  const int32_t separateur = Grille().mapFrom(panneau, panneau->PanelSeparation()->pos()).x();
  // The right edge of the first column plus the line is where the second begins; the 50 mm left in
  // the zone are 100 pixels further on.
  EXPECT_EQ(separateur, BordDroit(0) + Trait() + 100);
  const QRect horsZone = panneau->RectangleHorsZone();
  EXPECT_EQ(horsZone.left(), separateur);
  // Inside the data cell, clear of its lines.
  const QRect donnees = Grille().CellRect(1, 1, false).adjusted(0, 2, 0, -2);
  const TColor hachure = CouleurBordureSaisie();
  // Samples a strip 20 pixels wide that starts 4 pixels past the separator. The next check takes
  // an equal strip ending 20 pixels before it, where not one hatch pixel may appear.
  EXPECT_GT(PixelsDeCouleur(QRect(separateur + 4, donnees.top(), 20, donnees.height()), hachure), 10);
  EXPECT_EQ(PixelsDeCouleur(QRect(separateur - 40, donnees.top(), 20, donnees.height()), hachure), 0);
}

// The refresh event must come before the move event, and by the time of the move event the grid
// already has its new order.
TEST_F(PanneauColonnesImprimees, DeplacerUneColonneActualiseLesPointeursDAbord) {
  Ajouter(u"A"_qs, 80, 300);
  Ajouter(u"B"_qs, 80, 300);
  Ajouter(u"C"_qs, 80, 300);
  panneau->SetLargeurZoneMM(200);
  QStringList appels;
  panneau->ActualiserPointeurInfosColonne = [&](QObject* emetteur) {
    EXPECT_EQ(emetteur, panneau);
    appels.append(u"Actualiser"_qs);
  };
  // The column names are read inside the handler, so the log shows the grid's order at the moment
  // of the event and not after the drag.
  panneau->SurColonneDeplacee = [&](QObject*, int32_t ancienne, int32_t nouvelle) {
    appels.append(u"Deplacee %1>%2 %3"_qs.arg(ancienne).arg(nouvelle).arg(Grille().NomsColonnesAffichees().join(u"")));
  };
  // Both points are title cell centres taken before the press, so they do not depend on what the
  // grid does to its columns during the drag.
  const auto glisser = [&](int32_t depuis, int32_t vers) {
    const QPoint a = Grille().CellRect(depuis, 0, false).center();
    const QPoint b = Grille().CellRect(vers, 0, false).center();
    QTest::mousePress(&Grille(), Qt::LeftButton, {}, a);
    QTest::mouseMove(&Grille(), (a + b) / 2);
    QTest::mouseMove(&Grille(), b);
    QTest::mouseRelease(&Grille(), Qt::LeftButton, {}, b);
  };
  // Moving A from place 0 to place 2 turns ABC into BCA.
  glisser(0, 2);
  EXPECT_EQ(appels, (QStringList{u"Actualiser"_qs, u"Deplacee 0>2 BCA"_qs}));

  // Without the events the manager hears both, in the same order.
  panneau->ActualiserPointeurInfosColonne = nullptr;
  panneau->SurColonneDeplacee = nullptr;
  TGestionnaireEssai gestionnaire;
  panneau->SetGestionnaire(&gestionnaire);
  // Starts from the BCA left by the first drag: A goes from place 2 to place 1, giving BAC.
  glisser(2, 1);
  EXPECT_EQ(gestionnaire.Appels, (QStringList{u"ColonnesModifiees"_qs, u"ColonneDeplacee 2>1"_qs}));
  EXPECT_EQ(Grille().NomsColonnesAffichees(), (QStringList{u"B"_qs, u"A"_qs, u"C"_qs}));
  panneau->SetGestionnaire(nullptr);
}

// The first column takes 150 of the 200 mm, which leaves 50 mm (100 pixels) for the second. One
// drag takes its edge short of that, onto it, past it and back.
TEST_F(PanneauColonnesImprimees, BordGlisseBarreRougeAuResteExactDeLaZone) {
  Ajouter(u"A"_qs, 80, 1500);
  Ajouter(u"B"_qs, 80, 400);
  panneau->SetLargeurZoneMM(200);
  ASSERT_EQ(Largeurs(), (std::vector<int32_t>{300, 80}));
  int32_t notifications = 0;
  panneau->ActualiserPointeurInfosColonne = [&](QObject*) { ++notifications; };
  const int32_t separateur = Grille().mapFrom(panneau, panneau->PanelSeparation()->pos()).x();
  // Left side of the second column, so an edge at gauche + 90 means a width of 90 pixels.
  const int32_t gauche = BordDroit(0) + Trait();
  const int32_t y = Grille().CellRect(1, 0, false).center().y();
  // The point just past the second column's last pixel, where a press grabs its edge and not its
  // title.
  const QPoint bord(BordDroit(1), y);
  QTest::mousePress(&Grille(), Qt::LeftButton, {}, bord);
  const TColor rouge = CouleurRouge(false);
  // The rectangle starts with no width; shifted by barreEn it covers the two pixel columns x - 1
  // and x, over four rows halfway down the grid.
  const QRect basGrille(0, Grille().height() / 2, 0, 4);
  const auto barreEn = [&](int32_t x) { return PixelsDeCouleur(basGrille.adjusted(x - 1, 0, x + 1, 0), rouge); };

  // 45 mm: the columns end 5 mm short of the zone; the bar follows the edge.
  QTest::mouseMove(&Grille(), QPoint(gauche + 90, y));
  QTest::mouseMove(&Grille(), QPoint(gauche + 90, y));
  // Asks for the mark directly while the drag is under way. Column 1 counts from 0 here, and 90
  // pixels are 45 mm.
  TypeMarqueRedimensionnement marque = panneau->CalculerRedimensionnement(1, 90);
  EXPECT_EQ(marque.MM, 45);
  EXPECT_FALSE(marque.SurSeparateur);
  EXPECT_GT(barreEn(gauche + 90), 0);
  EXPECT_EQ(barreEn(separateur), 0);

  // 50 mm: exactly the rest of the zone; the bar stands on the separator.
  QTest::mouseMove(&Grille(), QPoint(gauche + 100, y));
  // 150 + 50 mm fill the zone exactly, the one case of the three where the mark is on the
  // separator.
  marque = panneau->CalculerRedimensionnement(1, 100);
  EXPECT_EQ(marque.MM, 50);
  EXPECT_TRUE(marque.SurSeparateur);
  EXPECT_EQ(marque.X, separateur);
  EXPECT_GT(barreEn(separateur), 0);

  // 51 mm: past the zone.
  QTest::mouseMove(&Grille(), QPoint(gauche + 102, y));
  // 102 pixels are 51 mm and bring the total to 201: one millimetre too many is enough to leave
  // the separator.
  EXPECT_FALSE(panneau->CalculerRedimensionnement(1, 102).SurSeparateur);

  // Comes back to 90 pixels before letting go, so the widths tried on the way must leave nothing
  // behind.
  QTest::mouseMove(&Grille(), QPoint(gauche + 90, y));
  QTest::mouseRelease(&Grille(), Qt::LeftButton, {}, QPoint(gauche + 90, y));
  EXPECT_EQ(Grille().GetColWidths(1), 90);
  // The release also updates the printed width: 90 pixels are 45 mm, stored as 450 tenths.
  EXPECT_EQ(Grille().GetColonneAffichee(1)->LargeurMM, 450);
  // The whole drag gives a single notification, however many moves it is made of.
  EXPECT_EQ(notifications, 1);
}

TEST_F(PanneauColonnesImprimees, TrisEtLignesDeTitre) {
  TGestionnaireEssai gestionnaire;
  panneau->SetGestionnaire(&gestionnaire);
  // Raises the inner list's sort event by hand. With no handler of its own, the panel passes it on
  // to the manager.
  panneau->Liste()->SurTrierColonnes(panneau->Liste(), {});
  EXPECT_EQ(gestionnaire.Appels, QStringList{u"TrisModifies"_qs});
  int32_t tris = 0;
  panneau->SurTrierColonnes = [&](QObject* emetteur, TypeTrisChanges) {
    EXPECT_EQ(emetteur, panneau);
    ++tris;
  };
  // Now that the panel has a handler, that handler gets the event, with the panel and not the
  // inner list as sender. The manager is left out, so its log stays at one entry.
  panneau->Liste()->SurTrierColonnes(panneau->Liste(), {});
  EXPECT_EQ(tris, 1);
  EXPECT_EQ(gestionnaire.Appels.size(), 1);
  panneau->SetGestionnaire(nullptr);

  // Sets one title line explicitly first, so that the height read next is the base for the
  // comparison with two.
  panneau->SetNombreLignesTitre(1);
  const int32_t hauteur = panneau->height();
  panneau->SetNombreLignesTitre(2);
  EXPECT_EQ(panneau->Liste()->FixedRows(), 2);
  // Two title rows and one data row: the title line is added and takes nothing from the data.
  EXPECT_EQ(panneau->Liste()->RowCount(), 3);
  EXPECT_GE(panneau->height(), hauteur + Grille().DefaultRowHeight());
}

// State of a panel as built, before it is shown or given a column; the host on the stack deletes
// it.
TEST(SkinListeParametrable, CreationDuPanneau) {
  QWidget hote;
  auto* panneau = new TOvSkinListeParametrable(&hote);
  EXPECT_EQ(panneau->Caption(), u" Organisation des colonnes "_qs);
  EXPECT_EQ(panneau->PanelZoneImprimee()->objectName(), u"FPanelZoneImprimee"_qs);
  EXPECT_EQ(panneau->PanelSeparation()->objectName(), u"FPanelSeparation"_qs);
  // The converter is already of the printer kind, though it holds no handle yet.
  EXPECT_EQ(panneau->Convertisseur()->Genre(), ghcImprimante);
  EXPECT_EQ(panneau->Convertisseur()->Handle(), nullptr);
  EXPECT_TRUE(panneau->ListePropre());
  TOvSkinListe& liste = *panneau->Liste();
  EXPECT_EQ(liste.Options(), static_cast<TListOptions>(335));
  EXPECT_EQ(liste.VelmoOptions(), AvecModification);
  EXPECT_EQ(liste.ScrollBars(), ssHorizontal);
  EXPECT_EQ(panneau->NombreTris(), 1);
  EXPECT_EQ(panneau->NombreLignesTitre(), 1);
  EXPECT_EQ(liste.ColCount(), 0);
  EXPECT_EQ(liste.ZoneLibre()->Caption(),
            u"- Modifiez l'ordre des colonnes en les déplaçant à la souris.\r\n- Modifiez la largeur des colonnes à la "
            u"souris ou en saisissant une nouvelle valeur en mm."_qs);
  // Its height holds the band, the list and three rows.
  EXPECT_GE(panneau->height(),
            liste.HauteurTotaleLignes() + panneau->PanelZoneImprimee()->height() + 3 * liste.DefaultRowHeight());
}

}  // namespace
}  // namespace orvane
