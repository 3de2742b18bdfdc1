/*
 * Checks how a form's saved placement is parsed, fitted to the screen and written back, mostly
 * with tables of cases fed to geometry functions. The early tests pass in rectangles, sizes and
 * flags, so they need no window. The parsing test pins a fixed set of screens, because the monitor
 * number it expects depends on them. The last two tests pass a real dialog to the save, read and
 * restore calls, first with no registry set and then with one. That registry is shared by the
 * whole module, so the test that sets it also clears it.
 */
#include "ui/forms/fiches/placement_fiche.h"

#include "foundation/systeme/registre.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/drawing/bases/ecrans.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The second argument is the fallback for a value outside the enumeration: 42 comes back as
// poOwnerFormCenter. The default positions collapse to poDesigned, and the desktop centre to the
// screen centre.
TEST(PlacementFiche, PositionRetenue) {
  struct Cas {
    int32_t demandee;
    TPosition attendue;
  } cas[] = {{poDesigned, poDesigned},
             {poDefault, poDesigned},
             {poDefaultPosOnly, poDesigned},
             {poDefaultSizeOnly, poDesigned},
             {poDesktopCenter, poScreenCenter},
             {poScreenCenter, poScreenCenter},
             {poMainFormCenter, poMainFormCenter},
             {poOwnerFormCenter, poOwnerFormCenter},
             {42, poOwnerFormCenter}};
  for (const Cas& c : cas) EXPECT_EQ(PositionRetenue(c.demandee, poOwnerFormCenter), c.attendue) << c.demandee;
}

// A rectangle that fits keeps its size and is only moved. With left 800 and width 300 the right
// edge would be 1100, so left becomes 900 - 300 = 600; likewise top becomes 650 - 200 = 450. A
// size larger than the zone is cut, here 1000 by 900 down to 800 by 600.
TEST(PlacementFiche, BornerDansZone) {
  const QRect zone(100, 50, 800, 600);  // right 900, bottom 650
  struct Cas {
    const char* nom;
    QRect bornes, attendu;
  } cas[] = {
      {"dedans", {200, 100, 300, 200}, {200, 100, 300, 200}},
      {"a gauche et en haut", {0, 0, 300, 200}, {100, 50, 300, 200}},
      {"depasse a droite et en bas", {800, 600, 300, 200}, {600, 450, 300, 200}},
      {"plus grande que la zone", {-50, -50, 1000, 900}, {100, 50, 800, 600}},
  };
  for (const Cas& c : cas) EXPECT_EQ(BornerDansZone(c.bornes, zone), c.attendu) << c.nom;
}

// The size passed is that of the form to place, so the whole form stays inside: y 900 becomes 800
// - 100 = 700, and x 950 becomes 1000 - 200 = 800.
TEST(PlacementFiche, PointDansZoneEtCentre) {
  const QRect zone(0, 0, 1000, 800);
  EXPECT_EQ(PointDansZone({-10, 900}, {200, 100}, zone), QPoint(0, 700));
  EXPECT_EQ(PointDansZone({950, -5}, {200, 100}, zone), QPoint(800, 0));
  EXPECT_EQ(PointDansZone({10, 20}, {200, 100}, zone), QPoint(10, 20));
  // Halves rounded toward zero, a larger form included.
  EXPECT_EQ(PointCentre({100, 100, 301, 201}, {100, 100}), QPoint(200, 150));
  // Here (100 - 201) / 2 is -50 and (100 - 203) / 2 is -51; rounding down would give -51 and -52.
  EXPECT_EQ(PointCentre({0, 0, 100, 100}, {201, 203}), QPoint(-50, -51));
}

// A form too wide gets a horizontal bar whose range keeps the full 1200, and 17 pixels of height
// are added for it, 300 to 317. The vertical case mirrors this, 400 to 417. When PeutAjuster is
// false the form is cut to the zone with no bar, and a centred form stays put even if it sticks
// out. The last row goes the other way: 400 fits, so the bar is dropped and the height returns
// from 317 to 300.
TEST(PlacementFiche, AjusterAEcran) {
  const QRect zone(0, 0, 1000, 700);
  struct Cas {
    const char* nom;
    QRect bornes;
    bool peutAjuster, centree;
    TBarreDefilement h, v;
    QRect attendu;
    uint8_t drapeaux;
    TBarreDefilement hAttendue, vAttendue;
  } cas[] = {
      {"dedans", {10, 10, 400, 300}, true, false, {}, {}, {10, 10, 400, 300}, 0, {}, {}},
      {"depasse a droite et en bas",
       {800, 600, 400, 300},
       true,
       false,
       {},
       {},
       {600, 400, 400, 300},
       kAjusteDeplaceH | kAjusteDeplaceV,
       {},
       {}},
      {"centree: pas deplacee", {800, 600, 400, 300}, true, true, {}, {}, {800, 600, 400, 300}, 0, {}, {}},
      {"trop large: barre horizontale",
       {50, 10, 1200, 300},
       true,
       false,
       {},
       {},
       {0, 10, 1000, 317},
       kAjusteDeplaceH | kAjusteLargeur,
       {true, 1200, 0},
       {}},
      {"trop haute: barre verticale",
       {10, 50, 400, 900},
       true,
       false,
       {},
       {},
       {10, 0, 417, 700},
       kAjusteDeplaceV | kAjusteHauteur,
       {},
       {true, 900, 0}},
      {"maximisee: pas de barre",
       {50, 50, 1200, 900},
       false,
       false,
       {},
       {},
       {0, 0, 1000, 700},
       kAjusteDeplaceH | kAjusteLargeur | kAjusteDeplaceV | kAjusteHauteur,
       {},
       {}},
      {"barre plus utile", {10, 10, 400, 317}, true, false, {true, 400, 0}, {}, {10, 10, 400, 300}, 0, {}, {}},
  };
  for (const Cas& c : cas) {
    TEntreeAjustement e;
    e.Bornes = c.bornes;
    e.Zone = zone;
    // The client area equals the bounds here, so borders play no part in the expected figures.
    e.Client = c.bornes.size();
    e.PeutAjuster = c.peutAjuster;
    e.Centree = c.centree;
    e.Horizontale = c.h;
    e.Verticale = c.v;
    const TResultatAjustement r = CalculerAjustementEcran(e);
    EXPECT_EQ(r.Bornes, c.attendu) << c.nom;
    EXPECT_EQ(r.Drapeaux, c.drapeaux) << c.nom;
    EXPECT_EQ(r.Horizontale, c.hAttendue) << c.nom;
    EXPECT_EQ(r.Verticale, c.vAttendue) << c.nom;
  }
}

// Without a parent the result is tpaCentrerSurPrincipale, even when a position was asked for. With
// a parent, an asked position comes first, and only then does the stored one decide. The stored
// poScreenCenter gives the standard placement when parentModal is set, but centres on the parent
// when modale alone is set.
TEST(PlacementFiche, ChoixALAffichage) {
  struct Cas {
    bool parent, demandee, parentModal, modale;
    TPosition memorisee;
    TypePlacementAffichage attendu;
  } cas[] = {
      {false, true, true, true, poDesigned, tpaCentrerSurPrincipale},
      {true, true, true, true, poScreenCenter, tpaAuPointDemande},
      {true, false, true, false, poOwnerFormCenter, tpaCentrerSurParent},
      {true, false, true, false, poMainFormCenter, tpaCentrerSurParent},
      {true, false, true, false, poScreenCenter, tpaPlacementStandard},
      {true, false, true, false, poDesigned, tpaAuPointDemande},
      {true, false, false, false, poOwnerFormCenter, tpaPlacementStandard},
      {true, false, false, true, poScreenCenter, tpaCentrerSurParent},
      {true, false, false, true, poDesigned, tpaAuPointDemande},
  };
  int i = 0;
  for (const Cas& c : cas)
    EXPECT_EQ(ChoisirPlacementALAffichage(c.parent, c.demandee, c.parentModal, c.modale, c.memorisee), c.attendu)
        << "cas " << i++;
}

TEST(PlacementFiche, RectangleParDefaut) {
  const QRect moniteur(0, 0, 1920, 1080);
  const QRect zone(0, 0, 1920, 1040);
  QRect r;
  // Mode 2 takes 80 percent of the work area, not of the monitor: 1040 gives 832, where 1080 would
  // give 864. The rest is split evenly, (1920 - 1536) / 2 = 192.
  RectanglePlacementParDefaut(r, moniteur, zone, {400, 300}, 2);
  EXPECT_EQ(r, QRect(192, 104, 1536, 832));
  RectanglePlacementParDefaut(r, moniteur, zone, {400, 300}, 1);
  EXPECT_EQ(r, QRect(760, 370, 400, 300));
  // Mode 3 leaves the rectangle alone, so r must still hold the result of the mode 1 call; a
  // centred 10 by 10 form would start at 955, 515.
  RectanglePlacementParDefaut(r, moniteur, zone, {10, 10}, 3);
  EXPECT_EQ(r, QRect(760, 370, 400, 300));
}

// The text holds the maximised flag, then top, left, bottom and right, the last two exclusive. A
// QRect built from two points takes inclusive corners, hence 819 and 609 for 820 and 610. A stray
// blank, a missing or extra item, or a number too big for an int makes the whole text fail.
TEST(PlacementFiche, AnalyserTextesStockes) {
  // Two work areas side by side: x 2000 lies in the second, which begins at 1920. A corner at -20,
  // -10 is on neither and gives -1, although that rectangle overlaps the first.
  TEcransFixes ecrans({QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)});
  struct Cas {
    const char* texte;
    bool lu;
    bool maximisee;
    QRect rectangle;
    int moniteur;
  } cas[] = {
      {"1;10;20;610;820", true, true, QRect(QPoint(20, 10), QPoint(819, 609)), 0},
      {"0;10;2000;610;2820", true, false, QRect(QPoint(2000, 10), QPoint(2819, 609)), 1},
      {"True;10;20;610;820", true, true, QRect(QPoint(20, 10), QPoint(819, 609)), 0},
      {"false;-10;-20;610;820", true, false, QRect(QPoint(-20, -10), QPoint(819, 609)), -1},
      {"1;10;20;610", false, false, {}, -1},
      {"1;10;20;610;820;5", false, false, {}, -1},
      {"1; 10;20;610;820", false, false, {}, -1},
      {"1;10;20;610;820 ", false, false, {}, -1},
      {"oui;10;20;610;820", false, false, {}, -1},
      {"1;10;x;610;820", false, false, {}, -1},
      {"1;10;;610;820", false, false, {}, -1},
      {"1;10;99999999999;610;820", false, false, {}, -1},
      // Extents beyond an int, and the smallest int as an exclusive edge.
      {"1;0;1746208160;1;-1746208161", false, false, {}, -1},
      {"1;-2147483648;0;2147483647;1", false, false, {}, -1},
      {"1;0;0;-2147483648;1", false, false, {}, -1},
      {"", false, false, {}, -1},
  };
  // In the first overflow row the width is -1746208161 - 1746208160 = -3492416321, which would
  // wrap to a positive 802550975 in 32 bits and look valid.
  for (const Cas& c : cas) {
    TypePlacementFiche p;
    EXPECT_EQ(AnalyserPlacementFiche(QString::fromUtf8(c.texte), p), c.lu) << c.texte;
    if (!c.lu) continue;
    EXPECT_EQ(p.Maximisee, c.maximisee) << c.texte;
    EXPECT_EQ(p.Rectangle, c.rectangle) << c.texte;
    EXPECT_EQ(p.Moniteur, c.moniteur) << c.texte;
  }
}

// Holds only while the module has no registry: reading must then fail, and saving and restoring
// must leave the dialog where it was.
TEST(PlacementFiche, ModuleSansRegistreNeFaitRien) {
  QDialog fiche;
  fiche.setGeometry(10, 20, 300, 200);
  TypePlacementFiche p;
  EXPECT_FALSE(LirePlacementFiche(&fiche, {u"A"_qs}, QString(), p));
  SauverPlacementFiche(&fiche, {u"A"_qs}, QString());
  RestaurerPlacementFiche(&fiche, {u"A"_qs}, QString(), 1);
  EXPECT_EQ(fiche.geometry(), QRect(10, 20, 300, 200));
}

TEST(PlacementFiche, SauverLireEtRestaurerParLeRegistre) {
  test::TRacinesTemporaires racines;
  TEcransFixes ecrans({QRect(0, 0, 1920, 1040)}, {QRect(0, 0, 1920, 1080)});
  DefinirRegistrePlacement(std::make_unique<TRegistre>(), u"Software\\OrvaneEssai\\"_qs);
  QDialog fiche;
  fiche.setGeometry(20, 10, 800, 600);
  SauverPlacementFiche(&fiche, {u"Jetons"_qs}, u"_1"_qs);
  TRegistre registre;
  // The value is named after the dialog's class plus the suffix. Left 20 and width 800 give 820;
  // top 10 and height 600 give 610.
  EXPECT_EQ(registre.LireUserClef(u"Software\\OrvaneEssai\\Windows\\Jetons"_qs, u"QDialog_1"_qs),
            u"0;10;20;610;820"_qs);

  // Stored texts of every shape: only five good items restore.
  struct Cas {
    const char* texte;
    bool lu;
  } cas[] = {{"1;10;20;610;820", true}, {"1;10;20;610", false}, {"1;10;20;610;820;0", false}, {"a;b;c;d;e", false}};
  for (const Cas& c : cas) {
    registre.EcrireUserClef(u"Software\\OrvaneEssai\\Windows\\Jetons"_qs, u"QDialog"_qs, QString::fromUtf8(c.texte));
    TypePlacementFiche p;
    EXPECT_EQ(LirePlacementFiche(&fiche, {u"Jetons"_qs}, QString(), p), c.lu) << c.texte;
  }
  TypePlacementFiche absent;
  EXPECT_FALSE(LirePlacementFiche(&fiche, {u"Autre"_qs}, QString(), absent));

  // A rectangle on a monitor no longer there: moved to the primary work
  // area, then, sticking out, the default rectangle of the mode.
  registre.EcrireUserClef(u"Software\\OrvaneEssai\\Windows\\Jetons"_qs, u"QDialog"_qs, u"0;100;3000;700;3800"_qs);
  // The stored rectangle is 800 by 600, which fits the 1920 by 1040 work area once moved to its
  // corner, so its size is kept.
  RestaurerPlacementFiche(&fiche, {u"Jetons"_qs}, QString(), 1);
  EXPECT_EQ(fiche.geometry(), QRect(0, 0, 800, 600));
  registre.EcrireUserClef(u"Software\\OrvaneEssai\\Windows\\Jetons"_qs, u"QDialog"_qs, u"0;100;3000;1500;5000"_qs);
  // 2000 by 1400 cannot fit even at the corner, so mode 2 supplies the centred 80 percent
  // rectangle.
  RestaurerPlacementFiche(&fiche, {u"Jetons"_qs}, QString(), 2);
  EXPECT_EQ(fiche.geometry(), QRect(192, 104, 1536, 832));
  // Left set, the registry would break ModuleSansRegistreNeFaitRien if that test ran afterwards,
  // for instance in a shuffled run.
  DefinirRegistrePlacement(nullptr, QString());
}

}  // namespace
}  // namespace orvane
