#include "ui/selection/selection.h"

#include "testing/ecrans/pilote_dialogue_essai.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// A content that fills the list itself: the words are its lines.
class TContenuMots : public TContenuSelec {
 public:
  explicit TContenuMots(QStringList mots) : FMots(std::move(mots)) {}
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = static_cast<int32_t>(FMots.size());
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t, int32_t ligne) override { return FMots.value(ligne); }

 private:
  QStringList FMots;
};

TEST(Selection, ValiderDonneLaLigneEtAnnulerLaValeurDAnnulation) {
  TContenuSelecStrings contenu({u"Un"_qs, u"Deux"_qs, u"Trois"_qs}, u"Nombres"_qs);
  struct Cas {
    const char* nom;
    int32_t ligneChoisie;
    bool valider;
    int32_t attendu;
  };
  for (const Cas& c : {Cas{"validé", 2, true, 2}, Cas{"annulé", 1, false, -1}}) {
    TOvSelec selec(u"Choix"_qs);
    TPiloteDialogue pilote([&](QDialog*) {
      selec.Liste()->SelectionnerLignes({c.ligneChoisie});
      EXPECT_TRUE(selec.BoutonValider()->isEnabled()) << c.nom;
      (c.valider ? selec.BoutonValider() : selec.BoutonFermer())->click();
    });
    EXPECT_EQ(selec.ExecuterSimple(&contenu, 3, -1, -1, cSelecModale | cSelecResizeable, 0, 0), c.attendu) << c.nom;
    EXPECT_TRUE(pilote.Execute()) << c.nom;
    EXPECT_EQ(selec.Liste()->NombreLignes(), 3) << c.nom;
    EXPECT_EQ(selec.ModalResult(), c.valider ? kResultatOk : kResultatAnnuler) << c.nom;
  }
}

TEST(Selection, RienDeChoisiDonneLaValeurDAnnulationEtLaLigneInitialeEstChoisie) {
  TContenuSelecStrings contenu({u"Un"_qs, u"Deux"_qs}, u"Nombres"_qs);
  TOvSelec sansChoix(u"Choix"_qs);
  TPiloteDialogue pilote([&](QDialog*) {
    EXPECT_FALSE(sansChoix.BoutonValider()->isEnabled());
    sansChoix.SetModalResult(kResultatOk);
  });
  EXPECT_EQ(sansChoix.ExecuterSimple(&contenu, 2, -1, 99, cSelecModale, 0, 0), 99);
  EXPECT_TRUE(pilote.Execute());

  TOvSelec initiale(u"Choix"_qs);
  TPiloteDialogue validation([&](QDialog*) { initiale.BoutonValider()->click(); });
  EXPECT_EQ(initiale.ExecuterSimple(&contenu, 2, 1, 99, cSelecModale, 0, 0), 1);
  EXPECT_TRUE(validation.Execute());
}

TEST(Selection, ExecuterValideParLaListeEtBoutonCustom) {
  TContenuMots contenu({u"Un"_qs, u"Deux"_qs});
  TOvSelec selec(u"Choix"_qs);
  int32_t actions = 0;
  selec.DefinirBoutonCustom(u"Tester"_qs, [&actions](const QRect&) {
    ++actions;
    return cActionMajGarderSelection;
  });
  EXPECT_FALSE(selec.BoutonCustom()->isHidden());
  TPiloteDialogue pilote([&](QDialog*) {
    selec.Liste()->SelectionnerLignes({1});
    selec.BoutonCustom()->click();
    // The refresh kept the line chosen; the list's validation closes the form.
    EXPECT_EQ(selec.Liste()->GetLignesSelectionnees(), std::vector<int32_t>{1});
    selec.Liste()->Valider();
  });
  EXPECT_EQ(selec.Executer(&contenu, cSelecModale, 0), kResultatOk);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(actions, 1);
  // No content: refused at once.
  TOvSelec sansContenu(u"Choix"_qs);
  EXPECT_EQ(sansContenu.Executer(nullptr, cSelecModale, 0), 3);
  // A simple content has no lines of its own to fill: refused too, the list left empty.
  TContenuSelecStrings simple({u"Un"_qs, u"Deux"_qs}, u"Nombres"_qs);
  simple.SetNombreLignes(2);
  TOvSelec refus(u"Choix"_qs);
  EXPECT_EQ(refus.Executer(&simple, cSelecModale, 0), 3);
  EXPECT_EQ(refus.Liste()->NombreLignes(), 0);
  // An empty caption hides the custom button.
  selec.DefinirBoutonCustom(QString(), nullptr);
  EXPECT_TRUE(selec.BoutonCustom()->isHidden());
}

TEST(Selection, PlacementPresDuRectangleProtege) {
  const QRect zone(0, 0, 1000, 800);
  struct Cas {
    const char* nom;
    QRect protege;
    QSize taille;
    QRect attendu;
  };
  const Cas cas[] = {
      {"de la place", QRect(100, 100, 50, 20), QSize(200, 300), QRect(155, 125, 200, 300)},
      {"trop à droite", QRect(900, 100, 50, 20), QSize(200, 300), QRect(800, 125, 200, 300)},
      {"trop bas", QRect(100, 700, 50, 20), QSize(200, 300), QRect(155, 500, 200, 300)},
      // Neither way: beside it, going up when taller than wide, left when wider.
      {"coin, plus haute", QRect(900, 700, 50, 20), QSize(200, 300), QRect(800, 395, 200, 300)},
      {"coin, plus large", QRect(900, 700, 50, 20), QSize(300, 200), QRect(595, 600, 300, 200)},
      // Never above the top of the area: cut to it.
      {"trop haute", QRect(100, 100, 50, 20), QSize(100, 900), QRect(155, 0, 100, 800)},
  };
  for (const Cas& c : cas) EXPECT_EQ(TOvSelec::PlacerSousRectangle(c.protege, c.taille, zone), c.attendu) << c.nom;
}

}  // namespace
}  // namespace orvane
