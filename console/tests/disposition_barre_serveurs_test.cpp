/*
 * Checks the calculations behind the server bar: where items and arrows go, which names come
 * first, when the bar shows, how wide the window becomes and which frames surround the page area.
 * Each function is called with plain values and its result compared with a table, so no window is
 * needed.
 */
#include "console/services/disposition_barre_serveurs.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using P = TypePlaceElementBarre;
using F = TypeFlecheBarre;
using S = TypeSelectionBarre;

// The expected values follow the input. An empty place or arrow means hidden, and its position is
// then not compared.
struct CasDisposition {
  const char* nom;
  TypeEntreeDispositionBarre entree;
  P liste;
  std::vector<P> serveurs;
  F haut;
  F bas;
  int32_t decalage;
  int32_t dernier;
  S aSelectionner;
};

// Arrows 20 high; server items 80 high; the remote-list item 60 high at 30.
TypeEntreeDispositionBarre Entree(int32_t hauteur, std::vector<TypeElementBarre> serveurs, int32_t decalage = 0,
                                  std::optional<TypeElementBarre> liste = std::nullopt) {
  // The offset is the number of servers scrolled out above the visible ones.
  return {hauteur, 30, liste, std::move(serveurs), 20, 20, decalage};
}

// The second value tells whether the item is the selected one.
const TypeElementBarre kServeur{80, false};
const TypeElementBarre kServeurChoisi{80, true};

TEST(DispositionBarreServeurs, PlacesFlechesEtSelection) {
  // Without a list item the servers start at a fifth of the height: 600 / 5 = 120, then 120 + 80 +
  // 5 = 205. Below a list item they start at 30 + 60 + 5 = 95. At height 300 four servers do not
  // fit: the upper arrow stands at 300 / 5 = 60, the servers at 60 + 20 = 80 and 165, the lower
  // arrow at 165 + 80 + 5 = 250. A third server there would end at 330, past the bar.
  const std::vector<CasDisposition> cas = {
      {"tout tient, depuis le cinquième de la barre, rien de choisi",
       Entree(600, {kServeur, kServeur}),
       {},
       {{true, 120}, {true, 205}},
       {},
       {},
       0,
       1,
       S::PremierServeur},
      {"l'élément de liste choisi en haut, les serveurs sous lui",
       Entree(600, {kServeur, kServeur}, 0, TypeElementBarre{60, true}),
       {true, 30},
       {{true, 95}, {true, 180}},
       {},
       {},
       0,
       1,
       S::Aucune},
      {"un serveur choisi suffit",
       Entree(600, {kServeur, kServeurChoisi}),
       {},
       {{true, 120}, {true, 205}},
       {},
       {},
       0,
       1,
       S::Aucune},
      {"débordement au décalage 0 : flèche haute inactive, basse sous le dernier montré",
       Entree(300, {kServeurChoisi, kServeur, kServeur, kServeur}),
       {},
       {{true, 80}, {true, 165}, {}, {}},
       {true, false, 60},
       {true, true, 250},
       0,
       1,
       S::Aucune},
      {"débordement au décalage 2 : les deux premiers cachés, flèche basse inactive",
       Entree(300, {kServeurChoisi, kServeur, kServeur, kServeur}, 2),
       {},
       {{}, {}, {true, 80}, {true, 165}},
       {true, true, 60},
       {true, false, 250},
       2,
       3,
       S::Aucune},
      {"un serveur caché au-dessus reste le choisi",
       Entree(300, {kServeurChoisi, kServeur, kServeur, kServeur}, 1),
       {},
       {{}, {true, 80}, {true, 165}, {}},
       {true, true, 60},
       {true, true, 250},
       1,
       2,
       S::Aucune},
      {"tout tient de nouveau : le décalage revient à 0, flèches cachées",
       Entree(600, {kServeurChoisi, kServeur}, 1),
       {},
       {{true, 120}, {true, 205}},
       {},
       {},
       0,
       1,
       S::Aucune},
      {"sans serveur, l'élément de liste est à choisir",
       Entree(600, {}, 0, TypeElementBarre{60, false}),
       {true, 30},
       {},
       {},
       {},
       0,
       -1,
       S::Liste},
      {"barre vide", Entree(600, {}), {}, {}, {}, {}, 0, -1, S::Aucune},
  };
  for (const CasDisposition& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeDispositionBarre d = CalculerDispositionBarreServeurs(c.entree);
    EXPECT_EQ(d.Liste.Visible, c.liste.Visible);
    if (c.liste.Visible) {
      EXPECT_EQ(d.Liste.Haut, c.liste.Haut);
    }
    // One place per server, hidden ones included, so indexes match the input; a different size
    // must stop the case before the loop reads past the end.
    ASSERT_EQ(d.Serveurs.size(), c.serveurs.size());
    for (size_t i = 0; i < c.serveurs.size(); ++i) {
      EXPECT_EQ(d.Serveurs[i].Visible, c.serveurs[i].Visible) << i;
      if (c.serveurs[i].Visible) {
        EXPECT_EQ(d.Serveurs[i].Haut, c.serveurs[i].Haut) << i;
      }
    }
    EXPECT_EQ(d.FlecheHaut.Visible, c.haut.Visible);
    EXPECT_EQ(d.FlecheBas.Visible, c.bas.Visible);
    // In this table both arrows show or hide together, so the upper one decides for both. An arrow
    // that cannot scroll stays visible but inactive.
    if (c.haut.Visible) {
      EXPECT_EQ(d.FlecheHaut.Haut, c.haut.Haut);
      EXPECT_EQ(d.FlecheHaut.Active, c.haut.Active);
      EXPECT_EQ(d.FlecheBas.Haut, c.bas.Haut);
      EXPECT_EQ(d.FlecheBas.Active, c.bas.Active);
    }
    EXPECT_EQ(d.Decalage, c.decalage);
    // An index into the servers, not a count: 1 when the first two show, -1 when there is none.
    EXPECT_EQ(d.DernierAffiche, c.dernier);
    EXPECT_EQ(d.ASelectionner, c.aSelectionner);
  }
}

TEST(DispositionBarreServeurs, OrdreDesNomsSansCasseSelonLaLangue) {
  struct Cas {
    QString a, b;
    bool avant;
  };
  // Names that differ only in case come before each other in neither direction, as a sort's
  // comparison requires. "Éric" precedes "Fabien" although the code of É is greater than that of
  // F.
  const std::vector<Cas> cas = {
      {u"alpha"_qs, u"Beta"_qs, true},       {u"Beta"_qs, u"alpha"_qs, false},      {u"Éric"_qs, u"Fabien"_qs, true},
      {u"serveur"_qs, u"SERVEUR"_qs, false}, {u"SERVEUR"_qs, u"serveur"_qs, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(NomServeurAvant(c.a, c.b), c.avant) << qPrintable(c.a + u" / "_qs + c.b);
}

TEST(DispositionBarreServeurs, VisibiliteEtLargeurDeLaFenetre) {
  struct Cas {
    const char* nom;
    bool forcee, liste;
    int32_t serveurs, sortants;
    bool visible;
  };
  // Servers on their way out are subtracted: 2 - 0 shows the bar, 2 - 1 hides it like a single
  // server. The option or a remote list shows it even with no server.
  const std::vector<Cas> cas = {
      {"un serveur local", false, false, 1, 0, false},     {"deux serveurs", false, false, 2, 0, true},
      {"deux dont un s'en va", false, false, 2, 1, false}, {"forcée par l'option", true, false, 0, 0, true},
      {"liste distante", false, true, 0, 0, true},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(BarreServeursVisible(c.forcee, c.liste, c.serveurs, c.sortants), c.visible) << c.nom;
  // The width follows a change of the bar only: 1024 + 105 = 1129 when it appears, 1129 - 105 =
  // 1024 when it goes, nothing when it was already there. With 1200 as the last argument, a width
  // of 1200 stays as it is instead of growing to 1305.
  EXPECT_EQ(LargeurClientSelonBarre(1024, 105, false, true, 0), 1129);
  EXPECT_EQ(LargeurClientSelonBarre(1129, 105, true, false, 0), 1024);
  EXPECT_EQ(LargeurClientSelonBarre(1024, 105, true, true, 0), 1024);
  EXPECT_EQ(LargeurClientSelonBarre(1200, 105, false, true, 1200), 1200);
}

TEST(DispositionBarreServeurs, CadresAutourDeLaZoneDesPages) {
  struct Cas {
    const char* nom;
    QRect panneau;
    int32_t gauche, epaisseur;
    std::vector<QRect> cadres;
  };
  // The first frame runs from the left limit to the panel's edge, 500 - 210 = 290 wide, and each
  // next one is inset by 1 on every side, hence 2 narrower. There is one frame more than the
  // thickness, 3 for 2 and 4 for 3, as long as width remains: an area 3 wide gives 3, then 1, and
  // stops; an area of 0 gives none.
  const std::vector<Cas> cas = {
      {"96 dpi: trois cadres",
       QRect(0, 0, 500, 300),
       210,
       2,
       {QRect(210, 0, 290, 300), QRect(211, 1, 288, 298), QRect(212, 2, 286, 296)}},
      {"144 dpi: quatre cadres",
       QRect(0, 0, 500, 300),
       315,
       3,
       {QRect(315, 0, 185, 300), QRect(316, 1, 183, 298), QRect(317, 2, 181, 296), QRect(318, 3, 179, 294)}},
      {"zone trop étroite", QRect(0, 0, 213, 300), 210, 2, {QRect(210, 0, 3, 300), QRect(211, 1, 1, 298)}},
      {"pas de zone", QRect(0, 0, 210, 300), 210, 2, {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(CadresZonePilotage(c.panneau, c.gauche, c.epaisseur), c.cadres) << c.nom;
}

}  // namespace
}  // namespace orvane
