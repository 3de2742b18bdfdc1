#include "ui/selection/selection.h"

#include "testing/ecrans/pilote_dialogue_essai.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

TEST(Selection, ValiderDonneLaLigneEtAnnulerUnIndiceNegatif) {
  const TContenuSelecStrings contenu({u"Un"_qs, u"Deux"_qs, u"Trois"_qs}, u"Nombres"_qs);
  struct Cas {
    const char* nom;
    int32_t ligneChoisie;
    bool valider;
    int32_t attendu;
  };
  for (const Cas& c : {Cas{"validé", 2, true, 2}, Cas{"annulé", 1, false, -1}}) {
    TOvSelec selec(u"Choix"_qs);
    TPiloteDialogue pilote([&](QDialog*) {
      selec.Liste()->setCurrentRow(c.ligneChoisie);
      (c.valider ? selec.BoutonValider() : selec.BoutonAnnuler())->click();
    });
    EXPECT_EQ(selec.ExecuterSimple(contenu, 0, cSelecModale | cSelecResizeable), c.attendu) << c.nom;
    EXPECT_TRUE(pilote.Execute()) << c.nom;
    EXPECT_EQ(selec.Liste()->count(), 3) << c.nom;
  }
}

TEST(Selection, PlacementPresDuRectangleProtege) {
  const QRect ecran(0, 0, 1000, 800);
  // Room below: under the rectangle.
  EXPECT_EQ(TOvSelec::PositionPres(QRect(100, 100, 50, 20), QSize(200, 300), ecran), QPoint(100, 120));
  // No room below: above it; at the right edge: kept within the screen.
  EXPECT_EQ(TOvSelec::PositionPres(QRect(900, 700, 50, 20), QSize(200, 300), ecran), QPoint(800, 400));
}

}  // namespace
}  // namespace orvane
