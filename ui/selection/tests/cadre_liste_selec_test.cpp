/*
 * Drives real TListeSelec frames through a stub content and checks how a frame takes on, refills,
 * swaps and drops it. SetContenu is the centre: it receives the content and the options, keeps an
 * adjusted set of those options and fills the lines. The tests then read the result from the frame
 * itself and from the inner list that ListeChoix() gives. The stub answers by fixed rules and
 * counts its calls, so a test can check how often it was asked as well as what came out.
 */
#include "ui/selection/liste_selec.h"
#include "ui/selection/selection.h"

#include "application/parametres/options_orvane.h"
#include "ui/controls/combo_box.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/grille/colonnes_grille.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// Lines "L0" .. "L<n-1>" over two columns; line 1 starts checked; refuses to
// fill while Refuser is set; column 1 is read-only on line 0.
class TContenuCadre : public TContenuSelec {
 public:
  explicit TContenuCadre(int32_t lignes) : Lignes(lignes) {}
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  // The return value means "refused", the reverse of Valider, where true accepts. On refusal
  // neither nbLignes nor the marks are written. Proposed checks are appended, so marks the caller
  // already put in coches stay.
  bool Remplir(TListeSelec*, std::vector<int32_t>& coches, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    ++Remplissages;
    if (Refuser) return true;
    nbLignes = Lignes;
    coches.insert(coches.end(), CochesProposees.begin(), CochesProposees.end());
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) override {
    return u"L"_qs + QString::number(ligne) + u"."_qs + QString::number(colonne);
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ligne) override {
    ++EtatsDemandes;
    return ligne == 1 ? cEtatCoche : cEtatDecoche;
  }
  bool EstLectureSeule(TListeSelec*, int32_t colonne, int32_t ligne) override { return colonne == 1 && ligne == 0; }
  void Attacher(TListeSelec*) override { ++Attachements; }
  void ApresInitialiserAffichage(TListeSelec*) override { ++Affichages; }

  int32_t Lignes;
  bool Refuser = false;
  std::vector<int32_t> CochesProposees;
  // Totals since construction, with no reset: a check on them holds for the whole life of the
  // content.
  int32_t Remplissages = 0, EtatsDemandes = 0, Attachements = 0, Affichages = 0;
};

// ORs one bit per option into a mask, so order and duplicates don't matter and an empty list gives
// 0.
TypeOptionsListeSelec Opts(std::initializer_list<TypeOptionListeSelec> options) {
  TypeOptionsListeSelec r = 0;
  for (const TypeOptionListeSelec o : options) r |= OptionSelec(o);
  return r;
}

// No content is bound here, so these are the defaults of the two ways to build a frame: CreateBase
// limits the height to 25 lines and has no CSV export button, while the constructor sets no
// practical limit and has the button.
TEST(CadreListeSelec, CreationBaseEtCreationDePage) {
  std::unique_ptr<TListeSelec> base(TListeSelec::CreateBase(nullptr, nullptr));
  TListeSelec page(nullptr, nullptr);
  EXPECT_EQ(base->NomColonne(0), u"TListeSelec_0"_qs);
  EXPECT_EQ(base->Colonnes(), std::vector<int32_t>{0});
  EXPECT_EQ(base->NombreLignesMaxHauteur(), 25);
  EXPECT_EQ(page.NombreLignesMaxHauteur(), INT32_MAX);
  EXPECT_FALSE(base->ListeChoix()->AvecBoutonExportCSV());
  EXPECT_TRUE(page.ListeChoix()->AvecBoutonExportCSV());
  EXPECT_FALSE(base->OptionsDefinies());
  EXPECT_EQ(base->ColonneTri1(), -1);
  EXPECT_EQ(base->NbLignes(), 0);
  // The grouping bar shows only with entries; the box stands right of its label.
  EXPECT_TRUE(page.PanelTri()->isHidden());
  EXPECT_EQ(page.LabelPar()->text(), u"Regrouper par :"_qs);
  EXPECT_GT(page.ComboBoxTri()->x(), page.LabelPar()->geometry().right());
  // Starts at -1 so that a callback that did not run can be told from one that reported entry 0.
  int32_t choisi = -1;
  page.DefinirRegroupement({u"Aucun"_qs, u"Par site"_qs}, 0, [&](TListeSelec*, int32_t e) { choisi = e; });
  EXPECT_FALSE(page.PanelTri()->isHidden());
  page.ComboBoxTri()->setCurrentIndex(1);
  EXPECT_EQ(choisi, 1);
}

TEST(CadreListeSelec, OptionsEtLeursEffets) {
  struct Cas {
    const char* nom;
    // donnees goes into SetContenu and gardees is what Options() must return afterwards; the two
    // differ where the frame adjusts the request.
    TypeOptionsListeSelec donnees, gardees;
    bool distincte;
    int32_t fixedRows, fixedCols;
    bool crayon, poubelle, recherche, fleches;
    TListOptions grille;
  };
  // Check boxes with multi-selection but no bin lose the multi-selection and gain
  // cSelecSansColorierSelection; adding the bin keeps it and makes the selection distinct from the
  // checks. The parser option is dropped when no sort column is set. Fixed rows are one title row
  // plus one for the creation line, hence 2 in the fourth case; the check boxes account for the
  // fixed column.
  const Cas cas[] = {
      {"rien", 0, 0, false, 1, 0, false, false, true, false, goColSizing},
      {"cases seules", Opts({cSelecAvecCheck, cSelecAvecMultiSelection}),
       Opts({cSelecAvecCheck, cSelecSansColorierSelection}), false, 1, 1, false, false, true, false, goColSizing},
      {"cases et poubelle", Opts({cSelecAvecCheck, cSelecAvecMultiSelection, cSelecSupprPoubelle}),
       Opts({cSelecAvecCheck, cSelecAvecMultiSelection, cSelecSupprPoubelle}), true, 1, 1, false, true, true, false,
       goColSizing},
      {"nouveau, crayon, sans recherche",
       Opts({cSelecAvecLigneNouveau, cSelecEditableCrayon, cSelecSansBoutonRecherche}),
       Opts({cSelecAvecLigneNouveau, cSelecEditableCrayon, cSelecSansBoutonRecherche}), false, 2, 0, true, false, false,
       false, goColSizing},
      {"cellules, flèches, parseur sans tri",
       Opts({cSelecSelectionCellule, cSelecAvecBoutonsFleches, cSelecParseurSurColonneDeTri}),
       Opts({cSelecSelectionCellule, cSelecAvecBoutonsFleches}), false, 1, 0, false, false, true, true,
       goColSizing | goCellSelect},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    // Built anew for each case so the call counters start at 0, and declared before the list so
    // that it is destroyed after it.
    TContenuCadre contenu(4);
    TListeSelec liste(nullptr, nullptr);
    ASSERT_TRUE(liste.SetContenu(&contenu, k.donnees));
    EXPECT_EQ(liste.Options(), k.gardees);
    EXPECT_EQ(liste.SelectionDistincte(), k.distincte);
    EXPECT_TRUE(liste.OptionsDefinies());
    EXPECT_TRUE(liste.AffichageInitialise());
    TOvSkinListe* grille = liste.ListeChoix();
    EXPECT_EQ(grille->FixedRows(), k.fixedRows);
    EXPECT_EQ(grille->FixedCols(), k.fixedCols);
    EXPECT_EQ(grille->Colonnes().GetNumeroColonne(u"Check"_qs) >= 0, k.fixedCols == 1);
    EXPECT_EQ(grille->AvecBoutonCrayon(), k.crayon);
    EXPECT_EQ(grille->AvecBoutonPoubelle(), k.poubelle);
    EXPECT_EQ(grille->AvecBoutonRecherche(), k.recherche);
    EXPECT_EQ(grille->AvecBoutonsFleches(), k.fleches);
    // The mask limits the comparison to three flags. No case expects goColMoving, so its presence
    // would fail every case.
    EXPECT_EQ(grille->Options() & (goColSizing | goCellSelect | goColMoving), k.grille);
    EXPECT_EQ(liste.NombreLignes(), 4);
    EXPECT_EQ(contenu.Attachements, 1);
    EXPECT_EQ(contenu.Affichages, 1);
  }
}

TEST(CadreListeSelec, BoutonsSelonLesLignesChoisies) {
  TContenuCadre contenu(3);
  TListeSelec liste(nullptr, nullptr);
  liste.DefinirColonnes({0, 1}, {1, 1});
  // Makes column 1 the sole editable one, so the pencil depends on what EstLectureSeule answers
  // for column 1 of the chosen line.
  liste.DefinirColonnesEditables({1}, {});
  ASSERT_TRUE(liste.SetContenu(&contenu, Opts({cSelecEditableCrayon, cSelecSupprPoubelle})));
  TOvFlatBoutonImage* crayon = liste.ListeChoix()->GetBouton(bCrayon);
  TOvFlatBoutonImage* poubelle = liste.ListeChoix()->GetBouton(bPoubelle);
  ASSERT_TRUE(crayon && poubelle);
  EXPECT_FALSE(crayon->isEnabled());
  EXPECT_FALSE(poubelle->isEnabled());
  // Line 0's only editable cell is read-only: the bin, not the pencil.
  liste.SelectionnerLignes({0});
  EXPECT_FALSE(crayon->isEnabled());
  EXPECT_TRUE(poubelle->isEnabled());
  // Cell (1, 2) is not read-only, so this line has something to edit and the pencil comes on.
  liste.SelectionnerLignes({2});
  EXPECT_TRUE(crayon->isEnabled());
}

// Takes one frame through a first binding, a refused refill, an accepted one, a second content, a
// content that refuses at once, and a detachment. Each step relies on the state left by the one
// before.
TEST(CadreListeSelec, LiaisonsRefusRelianceEtDetachement) {
  TContenuCadre premier(3);
  premier.CochesProposees = {2};
  TListeSelec liste(nullptr, nullptr);
  ASSERT_TRUE(liste.SetContenu(&premier, Opts({cSelecAvecCheck})));
  // The proposal is kept as the user's; initial states are asked once per line.
  EXPECT_TRUE(liste.CochesUtilisateur().IsEqual({2}));
  EXPECT_EQ(premier.EtatsDemandes, 3);
  EXPECT_EQ(liste.GetEtatCoche(1), cEtatCoche);

  // A refusal leaves lines, marks and display as they were.
  premier.Refuser = true;
  // Raised together with the refusal, so that a frame wrongly taking the new count would show 9
  // lines instead of 3.
  premier.Lignes = 9;
  EXPECT_FALSE(liste.Actualiser(false));
  EXPECT_EQ(liste.NombreLignes(), 3);
  EXPECT_TRUE(liste.CochesUtilisateur().IsEqual({2}));
  premier.Refuser = false;
  EXPECT_TRUE(liste.ActualiserAvecCoches(true, {0}, {}));
  EXPECT_EQ(liste.NombreLignes(), 9);
  EXPECT_TRUE(liste.CochesUtilisateur().IsEqual({0, 2}));

  // Another content: the first one's providers are cleared, its labels automatic again.
  premier.ProcLibelleSelection = [] { return u"sélection"_qs; };
  premier.ProcLibelleExtraction = [] { return u"extraction"_qs; };
  // Turned off first, otherwise finding it automatic after the next binding would prove nothing.
  liste.ListeChoix()->LibelleSelection().SetAutomatique(false);
  TContenuCadre second(5);
  ASSERT_TRUE(liste.SetContenu(&second, 0));
  EXPECT_FALSE(premier.ProcLibelleSelection);
  EXPECT_FALSE(premier.ProcLibelleExtraction);
  EXPECT_TRUE(liste.ListeChoix()->LibelleSelection().Automatique());
  EXPECT_EQ(liste.NombreLignes(), 5);
  EXPECT_TRUE(liste.CochesUtilisateur().IsEmpty());
  // A content refusing its first filling leaves the second one's lines.
  TContenuCadre refus(7);
  refus.Refuser = true;
  // False reports the refused filling, yet the content is bound all the same: the lines are still
  // those of the second content, while DetacherContenu below returns this one.
  EXPECT_FALSE(liste.SetContenu(&refus, 0));
  EXPECT_EQ(liste.NombreLignes(), 5);

  // The second and third contents are declared after the frame and so destroyed before it; once
  // detached, the frame no longer points to either.
  EXPECT_EQ(liste.DetacherContenu(), &refus);
  EXPECT_EQ(liste.Contenu(), nullptr);
}

TEST(CadreListeSelec, ContenuSimpleAvecEtSansLigneChoisie) {
  const QStringList lettres{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs};
  TContenuSelecStrings contenu(&lettres, u"Lettres"_qs);
  // -1 stands for no chosen line; 5 is the last of the six lines, the upper end of the valid
  // range.
  for (const auto& [choisie, selection] :
       {std::pair{-1, std::vector<int32_t>{}}, std::pair{5, std::vector<int32_t>{5}}}) {
    std::unique_ptr<TListeSelec> liste(TListeSelec::CreateBase(nullptr, nullptr));
    liste->SetContenuSimple(&contenu, 6, choisie, Opts({cSelecAvecCheck, cSelecAvecMultiSelection}), 200);
    // The simple binding ends with no options although check boxes and multi-selection were
    // requested. The chosen line still counts as one user check.
    EXPECT_EQ(liste->Options(), 0u);
    EXPECT_EQ(liste->NombreLignes(), 6);
    EXPECT_EQ(liste->GetLignesSelectionnees(), selection) << choisie;
    EXPECT_EQ(liste->CochesUtilisateur().Count(), choisie >= 0 ? 1 : 0);
    EXPECT_EQ(liste->Colonnes(), std::vector<int32_t>{0});
  }
}

TEST(CadreListeSelec, BoutonDebugSelonLOption) {
  // The option is shared by the whole library, so its value is kept and put back at the end for
  // the tests that follow.
  const bool avant = OptionsLibrairies().BoutonTableAffListesSelec;
  int32_t visualisations = 0;
  for (const bool option : {false, true}) {
    OptionsLibrairies().BoutonTableAffListesSelec = option;
    TContenuCadre contenu(2);
    // Set in both turns, which shows that the provider alone brings no button: the option has to
    // be on as well. Only that turn clicks, hence the final count of 1.
    contenu.ProcVisualiserTable = [&](TOvSkinListe*) { ++visualisations; };
    TListeSelec liste(nullptr, nullptr);
    ASSERT_TRUE(liste.SetContenu(&contenu, 0));
    ASSERT_EQ(liste.BoutonDebug() != nullptr, option);
    if (option) {
      EXPECT_EQ(liste.BoutonDebug()->toolTip(), u"[DEBUG] Visualiser le contenu de la table d'affichage"_qs);
      liste.BoutonDebug()->click();
    }
  }
  OptionsLibrairies().BoutonTableAffListesSelec = avant;
  EXPECT_EQ(visualisations, 1);
}

}  // namespace
}  // namespace orvane
