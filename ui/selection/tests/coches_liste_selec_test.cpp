/*
 * Checks how a list combines the states its content gives at first with the marks the user adds,
 * and how it decides and reports a validation. The stub content fixes the initial states, a link
 * between lines and one incompatible pair, while a counting container records what the list
 * announces. User marks are kept as differences from the initial states, in separate sets of
 * checks and unchecks. Toggles go through those rules, and Valider passes from the content's
 * answer, through a refill if refused, to the container.
 */
#include "ui/selection/liste_selec.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

// Five lines: 0 unchecked, 1 checked, 2 mixed (linked with 4), 3
// pseudo-checked, 4 unchecked; lines 0 and 4 cannot be checked together.
class TContenuCochesCochesListeSelec : public TContenuSelec {
 public:
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override {
    // Comes before the return, so once Lever is set the value of Accepter no longer matters.
    if (Lever) throw std::runtime_error("refus");
    return Accepter;
  }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = 5;
    // True means refused. The line count is written even then, so the list has to go by this
    // result and not by nbLignes.
    return RefuserRemplir;
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ligne) override {
    // Indexed directly by line, so ligne must lie between 0 and 4; the general state, asked with
    // -1, must not reach this table.
    static constexpr TypeEtatCoche kEtats[] = {cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatDecoche};
    return kEtats[ligne];
  }
  std::vector<int32_t> GetLignesLiees(int32_t ligne) override {
    return ligne == 2 ? std::vector<int32_t>{2, 4} : std::vector<int32_t>{ligne};
  }
  // Only the pair 0 and 4 fails, in either order: 1 and 3 also add up to 4, but their product is
  // 3, and 2 with itself is let through by a != b.
  bool SontCompatibles(TListeSelec*, int32_t a, int32_t b) override { return !(a + b == 4 && a != b && a * b == 0); }
  void SurLigneIncompatible(TListeSelec*, int32_t ligne) override { Incompatibles.push_back(ligne); }
  bool EstValidable(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override {
    return ContenuValidable;
  }

  bool Lever = false, Accepter = true, RefuserRemplir = false, ContenuValidable = false;
  std::vector<int32_t> Incompatibles;
};

class TConteneurCompteur : public TObjetInterfacable, public IContainerListeSelec {
 public:
  TConteneurCompteur() : TObjetInterfacable(true) {}
  void SurSelectionModifiee(IListeSelec*) override { ++Selections; }
  void SurValidation(IListeSelec*, TypeEtatValidation etat) override { Validations.push_back(etat); }
  void SurListeModifiee(IListeSelec*, int32_t, int32_t) override {}
  void SurEditionEnCours(IListeSelec*, bool) override {}
  void AdapterTaille(IListeSelec*, int32_t, int32_t) override {}
  int32_t Selections = 0;
  std::vector<TypeEtatValidation> Validations;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // The container interface is tried first; the base class is asked only when that one does not
    // answer, so the identifiers it knows keep working.
    return RepondreInterfaces<IContainerListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The steps share one list and run in order, so each expected row includes the effects of the
// earlier ones; moving or removing a step changes the rows after it.
TEST(CochesListeSelec, ScenarioDesCoches) {
  TContenuCochesCochesListeSelec contenu;
  IPtr<TConteneurCompteur> conteneur = Creer<TConteneurCompteur>();
  TListeSelec liste(nullptr, conteneur.get());
  ASSERT_TRUE(liste.SetContenu(&contenu, OptionSelec(cSelecAvecCheck)));
  struct Etape {
    const char* action;
    std::function<void()> faire;
    // coches and decoches are the user's differences from the initial states, whereas cochees is
    // the resulting set. A line brought back to its initial state leaves both difference sets.
    std::vector<int32_t> coches, decoches, cochees;
    const char* libelle;
  };
  const Etape etapes[] = {
      {"départ", [] {}, {}, {}, {1}, "3"},
      // An initially checked line unchecked goes into the unchecks, and back.
      {"décocher 1", [&] { liste.BasculerCoche(1, 0); }, {}, {1}, {}, "2"},
      {"recocher 1", [&] { liste.BasculerCoche(1, 0); }, {}, {}, {1}, "3"},
      // A mixed line becomes checked with its linked line.
      {"cocher 2", [&] { liste.BasculerCoche(2, 0); }, {2, 4}, {}, {1, 2, 4}, "4"},
      // Line 0 is incompatible with 4, which is unchecked without a refresh of its own.
      {"cocher 0", [&] { liste.BasculerCoche(0, 0); }, {0, 2}, {}, {0, 1, 2}, "4"},
      // A pseudo state is the content's: a click changes nothing.
      {"cliquer 3", [&] { liste.BasculerCoche(3, 0); }, {0, 2}, {}, {0, 1, 2}, "4"},
      // Only what differs is toggled; 2 takes its linked line 4 along.
      {"choisir 1 seule", [&] { liste.SetLignesCochees({1}); }, {}, {2, 4}, {1}, "2"},
  };
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.action);
    e.faire();
    EXPECT_EQ(liste.CochesUtilisateur().Items(), e.coches);
    EXPECT_EQ(liste.DecochesUtilisateur().Items(), e.decoches);
    EXPECT_EQ(liste.GetLignesCochees(), e.cochees);
    EXPECT_EQ(liste.GetLibelleSelectionAvecCheck(), QString::fromUtf8(e.libelle));
    // The pseudo-checked line always counts.
    EXPECT_TRUE(liste.AuMoinsUneLigneCochee());
  }
  EXPECT_EQ(contenu.Incompatibles, std::vector<int32_t>{4});
  EXPECT_EQ(liste.GetEtatCoche(3), cEtatPseudoCoche);
  EXPECT_EQ(liste.GetLignesDEtatCocheInitial(cEtatMixte), std::vector<int32_t>{2});
  EXPECT_EQ(liste.GetLignesDEtatsCoches(EtatCoche(cEtatPseudoCoche) | EtatCoche(cEtatCoche)),
            (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(liste.GetNbChoix(), 5);
  EXPECT_FALSE(liste.AucunChangementDeCoche());
  // Every change told the container.
  EXPECT_GE(conteneur->Selections, 6);
  // A refill keeps the user's marks.
  EXPECT_TRUE(liste.Actualiser(true));
  EXPECT_EQ(liste.DecochesUtilisateur().Items(), (std::vector<int32_t>{2, 4}));
  // The general state: some lines checked.
  EXPECT_EQ(liste.GetEtatCoche(-1), cEtatMixte);
}

TEST(CochesListeSelec, SansCasesLesLignesChoisiesSontLaSelection) {
  TContenuCochesCochesListeSelec contenu;
  TListeSelec liste(nullptr, nullptr);
  ASSERT_TRUE(liste.SetContenu(&contenu, OptionSelec(cSelecAvecMultiSelection)));
  liste.SelectionnerLignes({3, 1});
  // Chosen as {3, 1} but returned in ascending order.
  EXPECT_EQ(liste.GetLignesCochees(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(liste.GetLignesSelectionnees(), liste.GetLignesCochees());
  EXPECT_EQ(liste.ListeChoix()->NombreLignesSelectionnees(), 2);
}

TEST(CochesListeSelec, Validation) {
  struct Cas {
    const char* nom;
    TypeOptionsListeSelec options;
    bool decocherTout, contenuValidable, attendu;
  };
  // Read-only outweighs always-valid, which in turn outweighs the content's answer. In the last
  // case nothing was checked by the user, yet the selection does not count as empty.
  const Cas cas[] = {
      {"le contenu décide (non)", OptionSelec(cSelecAvecCheck), false, false, false},
      {"le contenu décide (oui)", OptionSelec(cSelecAvecCheck), false, true, true},
      {"toujours validable", OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecToujoursValidable), false, false, true},
      {"lecture seule l'emporte",
       OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecToujoursValidable) | OptionSelec(cSelecLectureSeule), false,
       true, false},
      {"vide non validable, une pseudo-coche suffit",
       OptionSelec(cSelecAvecCheck) | OptionSelec(cSelecSelectionVideNonValidable), false, true, true},
  };
  for (const Cas& k : cas) {
    TContenuCochesCochesListeSelec contenu;
    contenu.ContenuValidable = k.contenuValidable;
    TListeSelec liste(nullptr, nullptr);
    ASSERT_TRUE(liste.SetContenu(&contenu, k.options));
    EXPECT_EQ(liste.EstValidable(), k.attendu) << k.nom;
  }

  // Valider: accepted, refilled (the choice goes on), refused; a content that
  // raises still has the container told.
  TContenuCochesCochesListeSelec contenu;
  IPtr<TConteneurCompteur> conteneur = Creer<TConteneurCompteur>();
  TListeSelec liste(nullptr, conteneur.get());
  ASSERT_TRUE(liste.SetContenu(&contenu, OptionSelec(cSelecAvecCheck)));
  // Expected in turn: accepted gives cValidationOk; refused with a successful refill gives
  // cValidationDebut; refused with a refused refill gives cValidationAbort; an exception gives
  // cValidationOk to the container and still reaches the caller.
  liste.Valider();
  contenu.Accepter = false;
  liste.Valider();
  // Set only now because the same refusal during SetContenu would have made the binding fail.
  contenu.RefuserRemplir = true;
  liste.Valider();
  contenu.Lever = true;
  EXPECT_THROW(liste.Valider(), std::runtime_error);
  EXPECT_EQ(conteneur->Validations,
            (std::vector<TypeEtatValidation>{cValidationOk, cValidationDebut, cValidationAbort, cValidationOk}));
}

}  // namespace
}  // namespace orvane
