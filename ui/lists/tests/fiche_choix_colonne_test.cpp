/*
 * Tests the dialog in which a user picks the columns of a list, their order and the number of
 * cumulated ones. A form is made through its creator, filled with descriptors, driven through its
 * two lists, its count box or its buttons, then read back through its interface. The two tables of
 * cases cover the initial state and the rules applied to each action; the other tests cover
 * closing, super-columns, the flagged mode, decorators, cell drawing and the variant with
 * column-count boxes. The form has to be closed before its last reference goes, since the columns
 * of its lists hold it. The last test goes through a real list panel and its key button.
 */
#include "ui/lists/panneau/fiche_choix_colonne.h"

#include "testing/application_essai.h"
#include "foundation/text/texte_html.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/group_box.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/info_colonne_choix_colonne.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/tests/cache_images_essai.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TMessagesProgramme;
using test::TPiloteDialogue;

// A descriptor from its name, long caption and flags: v visible,
// t always visible, f fixed, r fixed right, k cumulable, c kept out.
TypeDescriptifColonne D(const QString& nom, const QString& libelle, const char* drapeaux) {
  // The short caption is the name in lower case, so a test can tell which caption was used. Rank
  // and super-column index start at 0, and the tests that need another index set it afterwards.
  TypeDescriptifColonne d =
      TypeDescriptifColonne::Create(nom, nom.toLower(), libelle, QString(), false, false, false, 0, 0);
  for (const char* c = drapeaux; *c; ++c) {
    switch (*c) {
      case 'v': d.Visible = true; break;
      case 't': d.ToujoursVisible = true; break;
      case 'f': d.Fixe = true; break;
      case 'r': d.FixedRight = true; break;
      case 'k': d.Cumulable = true; break;
      case 'c': d.Cachee = true; break;
      default: break;
    }
  }
  return d;
}

// A chooser made by the program's creator, owned by a window of the test.
struct TChoix {
  // Declared first, so it is destroyed last: the reference to the form is dropped while the owner
  // window still exists.
  std::unique_ptr<QWidget> Proprietaire = std::make_unique<QWidget>();
  IPtr<IFicheCPChoixColonne> Interface;
  // A plain pointer to the object that Interface holds, for access to the form's own members. It
  // is valid only while a reference keeps the form alive, and null if the creator returned another
  // class.
  TFicheCPChoixColonne* Fiche = nullptr;

  TChoix() {
    IPtr<IInstanciateurFicheChoixColonne> createur = Creer<TInstanciateurFicheCPColonne>();
    Interface = createur->Creer(Proprietaire.get());
    Fiche = dynamic_cast<TFicheCPChoixColonne*>(Interface.get());
  }
  // The names of one side, in its order.
  QStringList Cote(TypeListeSelection zone) const {
    QStringList noms;
    const int32_t nombre = zone == TypeListeSelection::Destination ? Fiche->Transfert()->Destination().Count()
                                                                   : Fiche->Transfert()->Origine().Count();
    // Lines are counted from 1 here, so the loop includes the count itself.
    for (int32_t ligne = 1; ligne <= nombre; ++ligne) noms.append(Fiche->GetNomColonne(zone, ligne));
    return noms;
  }
  QStringList Affichees() const { return Cote(TypeListeSelection::Destination); }
  QStringList Cachees() const { return Cote(TypeListeSelection::Origine); }
  QStringList Entrees() const {
    QStringList entrees;
    for (int i = 0; i < Fiche->CBNombresCumuls()->count(); ++i) entrees.append(Fiche->CBNombresCumuls()->itemText(i));
    return entrees;
  }
  // Selects the shown columns of those names.
  void SelectionnerAffichees(const QStringList& noms) const {
    TOvSkinListe* liste = Fiche->Transfert()->ListeDestination();
    liste->ViderSelection();
    const QStringList affichees = Affichees();
    for (const QString& nom : noms) liste->SelectionnerLigne(static_cast<int32_t>(affichees.indexOf(nom)) + 1);
  }
  void SelectionnerCachees(const QStringList& noms) const {
    TOvSkinListe* liste = Fiche->Transfert()->ListeOrigine();
    liste->ViderSelection();
    const QStringList cachees = Cachees();
    for (const QString& nom : noms) liste->SelectionnerLigne(static_cast<int32_t>(cachees.indexOf(nom)) + 1);
  }
};

// One construction and the state expected from it. Cumuls is the count asked for and CumulsApres
// the one the form settles on, which differ when the columns or the zero rule do not allow the
// request. Entrees is compared only when the box is visible.
struct TCasConstruction {
  const char* Nom;
  std::vector<TypeDescriptifColonne> Descriptifs;
  bool AvecZero;
  int32_t Cumuls;
  int32_t Max;
  bool BoiteVisible;
  int32_t CumulsApres;
  QStringList Entrees;
  QStringList Affichees;
  QStringList Cachees;
  QStringList Cumulees;
  QString Aide;
};

class ConstructionChoix : public testing::TestWithParam<TCasConstruction> {};

TEST_P(ConstructionChoix, ListesNombreEtAideSelonLesDescripteurs) {
  const TCasConstruction& cas = GetParam();
  TChoix choix;
  ASSERT_NE(choix.Fiche, nullptr);
  choix.Interface->ConstruireAffichage(cas.Descriptifs, 0, u"Titre"_qs, cas.AvecZero, cas.Cumuls, cas.Max, false);
  EXPECT_EQ(choix.Fiche->windowTitle(), u"Titre"_qs);
  // The form is never shown here, so isVisible would be false for any child. isHidden tells
  // whether the box itself was hidden, whatever the state of its window.
  EXPECT_EQ(!choix.Fiche->GB_DefinitionCumul()->isHidden(), cas.BoiteVisible);
  EXPECT_EQ(choix.Interface->GetNombreCumuls(), cas.CumulsApres);
  if (cas.BoiteVisible) {
    EXPECT_EQ(choix.Entrees(), cas.Entrees);
  }
  EXPECT_EQ(choix.Affichees(), cas.Affichees);
  EXPECT_EQ(choix.Cachees(), cas.Cachees);
  EXPECT_EQ(choix.Interface->GetColonnesCumulees(), cas.Cumulees);
  EXPECT_EQ(choix.Fiche->IdentifiantAide(), cas.Aide);
  // No button is clicked in this test, so the form is closed by hand to let go of the list columns
  // that refer to it.
  choix.Fiche->OvSkinFormClose();
}

// The help identifier expected as long as at least one column can move. When all are fixed, the
// form gives another one, as the case ToutesFixes shows.
const QString kAide = u"MFichePersonnaliserLaListe"_qs;

// The count is bounded by the run of cumulable columns at the top of the shown list. Asking 3 with
// A cumulable, B not and C cumulable gives 1, as B breaks the run. Asking 0 where zero is not
// allowed gives 1 if the first column is cumulable, and stays 0 if it is not. The entries stop at
// 8 even for a maximum of 12, and a maximum of 0 hides the box and brings the count to 0. A
// right-fixed column is shown without its visible flag.
INSTANTIATE_TEST_SUITE_P(
    FicheChoixColonne, ConstructionChoix,
    testing::Values(TCasConstruction{"MaximumNulCacheLaBoite",
                                     {D(u"A"_qs, u"a"_qs, "vk"), D(u"B"_qs, u"b"_qs, "vk")},
                                     false,
                                     2,
                                     0,
                                     false,
                                     0,
                                     {},
                                     {u"A"_qs, u"B"_qs},
                                     {},
                                     {},
                                     kAide},
                    TCasConstruction{"ZeroInterditCommenceAUn",
                                     {D(u"A"_qs, u"a"_qs, "vk"), D(u"B"_qs, u"b"_qs, "v")},
                                     false,
                                     0,
                                     3,
                                     true,
                                     1,
                                     {u"1"_qs, u"2"_qs, u"3"_qs},
                                     {u"A"_qs, u"B"_qs},
                                     {},
                                     {u"A"_qs},
                                     kAide},
                    TCasConstruction{"ZeroInterditPremiereNonCumulable",
                                     {D(u"A"_qs, u"a"_qs, "v"), D(u"B"_qs, u"b"_qs, "vk")},
                                     false,
                                     0,
                                     3,
                                     true,
                                     0,
                                     {u"1"_qs, u"2"_qs, u"3"_qs},
                                     {u"A"_qs, u"B"_qs},
                                     {},
                                     {},
                                     kAide},
                    TCasConstruction{"ZeroPermisHuitAuPlus",
                                     {D(u"A"_qs, u"a"_qs, "vk"), D(u"B"_qs, u"b"_qs, "vk"), D(u"C"_qs, u"c"_qs, "")},
                                     true,
                                     2,
                                     12,
                                     true,
                                     2,
                                     {u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs},
                                     {u"A"_qs, u"B"_qs},
                                     {u"C"_qs},
                                     {u"A"_qs, u"B"_qs},
                                     kAide},
                    TCasConstruction{"CumulsLimitesParLesColonnes",
                                     {D(u"A"_qs, u"a"_qs, "vk"), D(u"B"_qs, u"b"_qs, "v"), D(u"C"_qs, u"c"_qs, "vk")},
                                     false,
                                     3,
                                     5,
                                     true,
                                     1,
                                     {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs},
                                     {u"A"_qs, u"B"_qs, u"C"_qs},
                                     {},
                                     {u"A"_qs},
                                     kAide},
                    TCasConstruction{"ToutesFixes",
                                     {D(u"A"_qs, u"a"_qs, "vf"), D(u"B"_qs, u"b"_qs, "f")},
                                     false,
                                     0,
                                     0,
                                     false,
                                     0,
                                     {},
                                     {u"A"_qs},
                                     {u"B"_qs},
                                     {},
                                     u"MFichePersoListeSaufOrdre"_qs},
                    TCasConstruction{"ADroiteFixeToujoursAffichee",
                                     {D(u"A"_qs, u"a"_qs, "v"), D(u"T"_qs, u"total"_qs, "r")},
                                     false,
                                     0,
                                     0,
                                     false,
                                     0,
                                     {},
                                     {u"A"_qs, u"T"_qs},
                                     {},
                                     {},
                                     kAide},
                    // The first of two descriptors of one name is kept.
                    TCasConstruction{
                        "NomEnDouble",
                        {D(u"A"_qs, u"premier"_qs, "v"), D(u"A"_qs, u"second"_qs, ""), D(u"B"_qs, u"b"_qs, "")},
                        false,
                        0,
                        0,
                        false,
                        0,
                        {},
                        {u"A"_qs},
                        {u"B"_qs},
                        {},
                        kAide}),
    [](const testing::TestParamInfo<TCasConstruction>& info) { return std::string(info.param.Nom); });

// Names sorted by long caption without regard to case; the display order is the given one.
TEST(FicheChoixColonne, NomsTriesParLibelleLongEtOrdreDonne) {
  // The captions sort as abeille, Bœuf, Écran, zèbre, which gives C, D, B, A. A comparison of
  // character codes would put Écran last, since É has a higher code than z, so the test also pins
  // the handling of accents.
  TChoix choix;
  choix.Interface->ConstruireAffichage({D(u"A"_qs, u"zèbre"_qs, "v"), D(u"B"_qs, u"Écran"_qs, "v"),
                                        D(u"C"_qs, u"abeille"_qs, ""), D(u"D"_qs, u"Bœuf"_qs, "v")},
                                       0, {}, false, 0, 0, false);
  EXPECT_EQ(choix.Fiche->Noms(), (QStringList{u"C"_qs, u"D"_qs, u"B"_qs, u"A"_qs}));
  EXPECT_EQ(choix.Fiche->Ordre(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}));
  EXPECT_EQ(choix.Interface->GetDescriptifsParNom().value(u"A"_qs).LibelleLong, u"zèbre"_qs);
  std::vector<std::pair<QString, bool>> colonnes;
  // The vector receives the hidden columns too, each with its flag, while the returned number
  // counts the shown ones: four entries here, but 3.
  EXPECT_EQ(choix.Interface->GetColonnesAffichees(colonnes), 3);
  EXPECT_EQ(colonnes, (std::vector<std::pair<QString, bool>>{
                          {u"A"_qs, true}, {u"B"_qs, true}, {u"C"_qs, false}, {u"D"_qs, true}}));
  choix.Fiche->OvSkinFormClose();
}

enum class TAction { Cacher, Afficher, Nombre, Monter, Descendre };

// One action on a form just built. Cumuls is the count before the action and CumulsApres the count
// after it; Messages lists the messages the program is expected to show, and is empty when a
// refusal is silent.
struct TCasAction {
  const char* Nom;
  std::vector<TypeDescriptifColonne> Descriptifs;
  int32_t Cumuls;
  TAction Action;
  QStringList Colonnes;  // the columns selected (or the count's entry)
  QStringList Affichees;
  int32_t CumulsApres;
  QStringList Messages;
};

class ActionsChoix : public testing::TestWithParam<TCasAction> {};

// Cumuls up to 3, zero not allowed.
TEST_P(ActionsChoix, RegleDesColonnesAppliquee) {
  const TCasAction& cas = GetParam();
  // Made before the form, so it also outlives it and can record what is shown during construction,
  // action and closing.
  TMessagesProgramme messages;
  TChoix choix;
  choix.Interface->ConstruireAffichage(cas.Descriptifs, 0, {}, false, cas.Cumuls, 3, false);
  TOvSkinTransfert* transfert = choix.Fiche->Transfert();
  switch (cas.Action) {
    case TAction::Cacher:
      choix.SelectionnerAffichees(cas.Colonnes);
      transfert->SelecVersOrig();
      break;
    case TAction::Afficher:
      choix.SelectionnerCachees(cas.Colonnes);
      transfert->SelecVersDest();
      break;
    // Zero is not offered, so the first entry is 1 and the index is the wanted count minus one:
    // the entry 2 is at index 1.
    case TAction::Nombre: choix.Fiche->CBNombresCumuls()->SetItemIndex(cas.Colonnes.front().toInt() - 1); break;
    case TAction::Monter:
    case TAction::Descendre: {
      choix.SelectionnerAffichees(cas.Colonnes);
      bool bas = false;
      bool haut = false;
      // The form's rules act through the state of the two arrows. The test moves the selection
      // only if the matching arrow is enabled, as a click would, so a forbidden move shows up as
      // an unchanged list.
      transfert->EtatFlechesDestination(bas, haut);
      const bool monter = cas.Action == TAction::Monter;
      if (monter ? haut : bas) transfert->DeplacerSelection(monter ? -1 : 1);
      break;
    }
  }
  EXPECT_EQ(choix.Affichees(), cas.Affichees);
  EXPECT_EQ(choix.Interface->GetNombreCumuls(), cas.CumulsApres);
  // Without zero, a count of 0 shows the first entry.
  EXPECT_EQ(choix.Fiche->CBNombresCumuls()->currentText(), QString::number(std::max(cas.CumulsApres, 1)));
  EXPECT_EQ(messages->Messages, cas.Messages);
  // Visible flags follow the lists.
  for (const QString& nom : choix.Fiche->Ordre())
    if (!choix.Interface->GetDescriptifsParNom().value(nom).FixedRight) {
      // Right-fixed columns are left out of this check, because they are listed as shown even when
      // their descriptor was given as not visible.
      EXPECT_EQ(choix.Interface->GetDescriptifsParNom().value(nom).Visible, cas.Affichees.contains(nom))
          << qPrintable(nom);
    }
  choix.Fiche->OvSkinFormClose();
}

// Two cumulable columns on top, then a shown one that is not cumulable, then a hidden cumulable
// one. At most two levels are therefore possible until D is shown, which makes a count of 3 the
// refused one.
const std::vector<TypeDescriptifColonne> kABCD{D(u"A"_qs, u"a"_qs, "vk"), D(u"B"_qs, u"b"_qs, "vk"),
                                               D(u"C"_qs, u"c"_qs, "v"), D(u"D"_qs, u"d"_qs, "k")};
const QStringList kRefus{u"0|Modification impossible|Seules les colonnes marquées de (Σ) peuvent être cumulables"_qs};

INSTANTIATE_TEST_SUITE_P(
    FicheChoixColonne, ActionsChoix,
    testing::Values(
        TCasAction{"ToujoursVisibleReste",
                   {D(u"A"_qs, u"a"_qs, "vt"), D(u"B"_qs, u"b"_qs, "v")},
                   0,
                   TAction::Cacher,
                   {u"A"_qs},
                   {u"A"_qs, u"B"_qs},
                   0,
                   {}},
        TCasAction{"FixeADroiteReste",
                   {D(u"A"_qs, u"a"_qs, "v"), D(u"R"_qs, u"r"_qs, "r")},
                   0,
                   TAction::Cacher,
                   {u"R"_qs},
                   {u"A"_qs, u"R"_qs},
                   0,
                   {}},
        TCasAction{"CacheUneColonneOrdinaire", kABCD, 2, TAction::Cacher, {u"C"_qs}, {u"A"_qs, u"B"_qs}, 2, {}},
        // B takes A's place as the only level.
        TCasAction{"CumuleeRemplacee", kABCD, 1, TAction::Cacher, {u"A"_qs}, {u"B"_qs, u"C"_qs}, 1, {}},
        // No cumulable column after A could take its place.
        TCasAction{"SeuleRemplacanteRefusee",
                   {D(u"A"_qs, u"a"_qs, "vk"), D(u"B"_qs, u"b"_qs, "v"), D(u"C"_qs, u"c"_qs, "vk")},
                   1,
                   TAction::Cacher,
                   {u"A"_qs},
                   {u"A"_qs, u"B"_qs, u"C"_qs},
                   1,
                   {}},
        TCasAction{"ReafficheeASaPlace",
                   {D(u"A"_qs, u"a"_qs, "vk"), D(u"B"_qs, u"b"_qs, ""), D(u"C"_qs, u"c"_qs, "v")},
                   1,
                   TAction::Afficher,
                   {u"B"_qs},
                   {u"A"_qs, u"B"_qs, u"C"_qs},
                   1,
                   {}},
        TCasAction{"NombrePossible", kABCD, 1, TAction::Nombre, {u"2"_qs}, {u"A"_qs, u"B"_qs, u"C"_qs}, 2, {}},
        TCasAction{
            "NombreImpossibleRefuse", kABCD, 1, TAction::Nombre, {u"3"_qs}, {u"A"_qs, u"B"_qs, u"C"_qs}, 1, kRefus},
        TCasAction{"FixeNeBougePas",
                   {D(u"A"_qs, u"a"_qs, "v"), D(u"B"_qs, u"b"_qs, "vf"), D(u"C"_qs, u"c"_qs, "v")},
                   0,
                   TAction::Monter,
                   {u"B"_qs},
                   {u"A"_qs, u"B"_qs, u"C"_qs},
                   0,
                   {}},
        TCasAction{"PasSurUneFixe",
                   {D(u"A"_qs, u"a"_qs, "vf"), D(u"B"_qs, u"b"_qs, "v"), D(u"C"_qs, u"c"_qs, "v")},
                   0,
                   TAction::Monter,
                   {u"B"_qs},
                   {u"A"_qs, u"B"_qs, u"C"_qs},
                   0,
                   {}},
        TCasAction{"MonteeOrdinaire", kABCD, 0, TAction::Monter, {u"C"_qs}, {u"A"_qs, u"C"_qs, u"B"_qs}, 1, {}},
        // A non-cumulable column may not take a cumulated one's place.
        TCasAction{"NonCumulableSurCumulee", kABCD, 2, TAction::Monter, {u"C"_qs}, {u"A"_qs, u"B"_qs, u"C"_qs}, 2, {}},
        TCasAction{
            "CumuleeDescendSurCumulable", kABCD, 2, TAction::Descendre, {u"A"_qs}, {u"B"_qs, u"A"_qs, u"C"_qs}, 2, {}}),
    [](const testing::TestParamInfo<TCasAction>& info) { return std::string(info.param.Nom); });

// Moves change the display order too; with every column fixed nothing moves.
TEST(FicheChoixColonne, DeplacementSuitLOrdreSaufOrdreFixe) {
  {
    TChoix choix;
    choix.Interface->ConstruireAffichage(kABCD, 0, {}, false, 0, 0, false);
    choix.SelectionnerAffichees({u"C"_qs});
    choix.Fiche->Transfert()->DeplacerSelection(-1);
    EXPECT_EQ(choix.Fiche->Ordre(), (QStringList{u"A"_qs, u"C"_qs, u"B"_qs, u"D"_qs}));
    std::vector<std::pair<QString, bool>> colonnes;
    EXPECT_EQ(choix.Interface->GetColonnesAffichees(colonnes), 3);
    EXPECT_EQ(colonnes, (std::vector<std::pair<QString, bool>>{
                            {u"A"_qs, true}, {u"C"_qs, true}, {u"B"_qs, true}, {u"D"_qs, false}}));
    choix.Fiche->OvSkinFormClose();
  }
  TChoix choix;
  choix.Interface->ConstruireAffichage({D(u"A"_qs, u"a"_qs, "vf"), D(u"B"_qs, u"b"_qs, "vf")}, 0, {}, false, 0, 0,
                                       false);
  EXPECT_TRUE(choix.Interface->GetOrdreFixe());
  choix.Fiche->ElementDeplace(2, 1);
  EXPECT_EQ(choix.Affichees(), (QStringList{u"A"_qs, u"B"_qs}));
  choix.Fiche->OvSkinFormClose();
}

// Either button closes the dialog and empties both lists' columns, which
// held the form; the last reference then deletes it.
TEST(FicheChoixColonne, FermetureLibereLesColonnesEtLaFiche) {
  for (const bool valider : {true, false}) {
    SCOPED_TRACE(valider);
    auto choix = std::make_unique<TChoix>();
    choix->Interface->ConstruireAffichage(kABCD, 0, u"Colonnes"_qs, false, 1, 3, true);
    TOvSkinTransfert* transfert = choix->Fiche->Transfert();
    // Both lists start with two columns, so the zeros checked after closing show that the columns
    // were really removed.
    EXPECT_EQ(transfert->ListeDestination()->Liste()->ColCount(), 2);
    EXPECT_EQ(transfert->ListeOrigine()->Liste()->ColCount(), 2);
    // A QPointer becomes null when its widget is deleted, which is how the end of the form can be
    // observed. The plain pointer in TChoix would be left dangling.
    QPointer<QWidget> fiche = choix->Fiche;
    // Prepared before ShowModal, which does not return until the dialog closes. The function runs
    // while the dialog is open: it hides C, then clicks one of the two buttons.
    TPiloteDialogue pilote([&](QDialog*) {
      choix->SelectionnerAffichees({u"C"_qs});
      transfert->SelecVersOrig();
      (valider ? choix->Fiche->BtnFermer() : choix->Fiche->BtnAnnuler())->click();
    });
    EXPECT_EQ(choix->Interface->ShowModal(), valider ? kResultatChoixValide : kResultatChoixAnnule);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(transfert->ListeDestination()->Liste()->ColCount(), 0);
    EXPECT_EQ(transfert->ListeOrigine()->Liste()->ColCount(), 0);
    std::vector<std::pair<QString, bool>> colonnes;
    // The choices can still be read after closing, and cancelling does not undo them: C stays
    // hidden with either button. A caller must therefore test the result of ShowModal before
    // applying what it reads.
    EXPECT_EQ(choix->Interface->GetColonnesAffichees(colonnes), 2);
    EXPECT_EQ(choix->Interface->GetNomsColonnesAffichees(), (TypeListe<QString>{u"A"_qs, u"B"_qs}));
    choix->Interface = nullptr;
    // Deletion is deferred to the event loop, and none is running here, so the pending deletions
    // are carried out explicitly. The owner window is still alive at this point, which shows that
    // the form goes with its last reference and not with its parent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fiche.isNull());
  }
}

// The descriptors read back with their rank, visibility and cumul flag.
TEST(FicheChoixColonne, DescripteursRelusAvecRangEtCumul) {
  TChoix choix;
  choix.Interface->ConstruireAffichage(kABCD, 0, {}, false, 1, 3, false);
  QStringList lus;
  for (const TypeDescriptifColonne& d : choix.Interface->GetDescriptifs())
    lus.append(u"%1 r%2 v%3 c%4"_qs.arg(d.Nom).arg(d.Rang).arg(d.Visible).arg(d.Cumulee));
  // Sorted because the order in which descriptors are returned is not what is tested. Ranks start
  // at 1 and the hidden D gets one as well. With a count of 1 only A carries the cumul flag,
  // although B is cumulable too.
  lus.sort();
  EXPECT_EQ(lus, (QStringList{u"A r1 v1 c1"_qs, u"B r2 v1 c0"_qs, u"C r3 v1 c0"_qs, u"D r4 v0 c0"_qs}));
  choix.Fiche->OvSkinFormClose();
}

// Columns of one super-column are chosen as one; the read-back gives each
// sub-column its rank.
TEST(FicheChoixColonne, SurcolonnesGenereesChoisiesEnBloc) {
  TChoix choix;
  TypeDescriptifColonne x1 = D(u"X1"_qs, u"x1"_qs, "vk");
  x1.IndexSurcolonne = 3;
  TypeDescriptifColonne x2 = D(u"X2"_qs, u"x2"_qs, "v");
  x2.IndexSurcolonne = 3;
  // Set before the construction, which is when the columns are grouped.
  choix.Interface->SetAvecSurcolonnes(true);
  choix.Interface->ConstruireAffichage({x1, x2, D(u"A"_qs, u"a"_qs, "v")}, 0, {}, false, 1, 3, false);
  // The group's name starts from the shared index, 3, and then receives the name of the second
  // sub-column. It is this name, not X1 or X2, that the lists, the order and the cumulated columns
  // use.
  EXPECT_EQ(choix.Fiche->Ordre(), (QStringList{u"Surcol_3 / X2"_qs, u"A"_qs}));
  EXPECT_EQ(choix.Affichees(), (QStringList{u"Surcol_3 / X2"_qs, u"A"_qs}));
  EXPECT_EQ(choix.Interface->GetColonnesCumulees(), QStringList{u"Surcol_3 / X2"_qs});
  QStringList lus;
  for (const TypeDescriptifColonne& d : choix.Interface->GetDescriptifs())
    lus.append(u"%1 r%2 v%3 c%4"_qs.arg(d.Nom).arg(d.Rang).arg(d.Visible).arg(d.Cumulee));
  lus.sort();
  // The group fills one line in the dialog but takes two ranks when read back, so A on the second
  // line gets rank 3. The cumul flag of the group returns to X1, the cumulable one, and not to X2.
  EXPECT_EQ(lus, (QStringList{u"A r3 v1 c0"_qs, u"X1 r1 v1 c1"_qs, u"X2 r2 v1 c0"_qs}));
  choix.Fiche->OvSkinFormClose();
}

// With the flagged mode the cumulated columns are those flagged, wherever
// they stand, and any move is allowed.
TEST(FicheChoixColonne, ModeCumuleeSuitLesDrapeaux) {
  TChoix choix;
  TypeDescriptifColonne b = D(u"B"_qs, u"b"_qs, "vk");
  b.Cumulee = true;
  // The mode is chosen before the construction, so that the flags of the descriptors are read
  // under it.
  choix.Interface->SetModeCumulee(true);
  choix.Interface->ConstruireAffichage({D(u"A"_qs, u"a"_qs, "vk"), b, D(u"C"_qs, u"c"_qs, "v")}, 0, {}, false, 1, 3,
                                       false);
  EXPECT_TRUE(choix.Interface->GetModeCumulee());
  EXPECT_EQ(choix.Interface->GetColonnesCumulees(), QStringList{u"B"_qs});
  EXPECT_EQ(NiveauCumulChoix(u"B"_qs, 2, choix.Interface->GetColonnesCumulees(), true, 1), 1);
  choix.SelectionnerAffichees({u"C"_qs});
  choix.Fiche->Transfert()->DeplacerSelection(-2);
  EXPECT_EQ(choix.Affichees(), (QStringList{u"C"_qs, u"A"_qs, u"B"_qs}));
  choix.Fiche->OvSkinFormClose();
}

// Escape cancels; the default-widths button shows once a handler is given;
// a dragged line is captioned by its long, else short caption.
TEST(FicheChoixColonne, EchapLargeursParDefautEtLibelleGlisse) {
  TChoix choix;
  TypeDescriptifColonne b = D(u"B"_qs, QString(), "v");
  const QImage image(8, 8, QImage::Format_ARGB32);
  TypeDescriptifColonne c = D(u"C"_qs, u"<c>"_qs, "v");
  // The descriptor holds a pointer and not a copy of the picture, so the picture must exist for as
  // long as it is drawn.
  c.Image = &image;
  choix.Interface->ConstruireAffichage({D(u"A"_qs, u"a"_qs, "v"), b, c}, 0, {}, false, 0, 0, false);
  // Positions count from 0 here, unlike the lines used to select or name a column. A is at 0, and
  // 3 is just past the last of three columns, which gives an empty caption.
  EXPECT_EQ(choix.Fiche->LibelleGlisser(TypeListeSelection::Destination, 0), u"a"_qs);
  EXPECT_EQ(choix.Fiche->LibelleGlisser(TypeListeSelection::Destination, 1), u"b"_qs);
  const QString html = choix.Fiche->LibelleGlisser(TypeListeSelection::Destination, 2);
  EXPECT_TRUE(EstTexteHTML(html));
  // A picture turns the caption into HTML, so the text has to be escaped; otherwise <c> would be
  // read as a tag and vanish from the dragged label.
  EXPECT_TRUE(html.endsWith(u" &lt;c&gt;"_qs)) << qPrintable(html);
  EXPECT_TRUE(choix.Fiche->LibelleGlisser(TypeListeSelection::Destination, 3).isEmpty());

  EXPECT_TRUE(choix.Fiche->BtnLargeursParDefaut()->isHidden());
  QObject* recu = nullptr;
  choix.Interface->SetSurLargeursParDefaut([&](QObject* sender) { recu = sender; });
  EXPECT_FALSE(choix.Fiche->BtnLargeursParDefaut()->isHidden());
  choix.Fiche->BtnLargeursParDefaut()->click();
  // The handler receives the form as sender, not the button that was clicked.
  EXPECT_EQ(recu, choix.Fiche);

  TPiloteDialogue pilote([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
  EXPECT_EQ(choix.Interface->ShowModal(), kResultatChoixAnnule);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(choix.Fiche->Transfert()->ListeDestination()->Liste()->ColCount(), 0);
}

// A decorator that records what the form tells it. It owns its control through a unique_ptr even
// while the form is the control's parent, so it must be removed from the form before the form is
// deleted.
class TDecorateurEssai : public TObjetInterfacable, public IDecorateurChoixColonne {
 public:
  // Controle has its initial value on its declaration, so it exists by the time the constructor's
  // body aligns it.
  TDecorateurEssai() : TObjetInterfacable(true) { SetAlign(Controle.get(), alBottom); }
  QWidget* GetControle() override { return Controle.get(); }
  bool GetAvecSuivi() override { return true; }
  void ColonnesModifiees(const QStringList& noms, int32_t nombreCumuls) override {
    // One entry for each call: the names joined by commas, a bar, then the count, as in A,B|1.
    Vus.append(noms.join(u',') + u'|' + QString::number(nombreCumuls));
  }
  std::unique_ptr<QWidget> Controle = std::make_unique<QWidget>();
  QStringList Vus;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Answers for the decorator interface first and leaves the other identifiers to the base
    // class. Without this override the form could not obtain the decorator's interface by its
    // identifier.
    return RepondreInterfaces<IDecorateurChoixColonne>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(FicheChoixColonne, DecorateurSuitLesChoixPuisEstRetire) {
  TChoix choix;
  IPtr<TDecorateurEssai> decorateur = Creer<TDecorateurEssai>();
  choix.Interface->ConstruireAffichage(kABCD, 0, {}, false, 1, 3, false);
  choix.Interface->SetDecorateur(decorateur.get());
  EXPECT_EQ(decorateur->Controle->parentWidget(), choix.Fiche);
  choix.SelectionnerAffichees({u"C"_qs});
  choix.Fiche->Transfert()->SelecVersOrig();
  // Asserted before reading the last entry, as back on an empty list is not allowed. Just the last
  // call is compared, so the number of notifications is left free.
  ASSERT_FALSE(decorateur->Vus.isEmpty());
  EXPECT_EQ(decorateur->Vus.back(), u"A,B|1"_qs);
  // Takes the control out of the form while both exist. A widget deletes its children, so a
  // control left inside would be deleted with the form below and then again by the decorator's
  // unique_ptr.
  choix.Interface->RetirerDecorateur();
  EXPECT_EQ(decorateur->Controle->parentWidget(), nullptr);
  choix.Fiche->OvSkinFormClose();
  choix.Interface = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- Cells

TEST(InfoColonneChoixColonne, CouleursNiveauxEtImages) {
  struct Cas {
    const char* drapeaux;
    TColor court;
    TColor libelle;
  };
  const TColor gris = CouleurRGB(0x808080);
  const TColor rouge = CouleurRGB(0xFF0000);
  const TColor noir = CouleurRGB(0);
  // The two captions follow separate flags: c greys the short one and t reddens the long one. The
  // combination ct checks that neither flag overrides the other.
  for (const Cas& c : std::vector<Cas>{{"", noir, noir}, {"c", gris, gris}, {"t", rouge, rouge}, {"ct", gris, rouge}}) {
    SCOPED_TRACE(c.drapeaux);
    const TypeDescriptifColonne d = D(u"A"_qs, u"a"_qs, c.drapeaux);
    EXPECT_EQ(CouleurLibelleCourtChoix(d), c.court);
    EXPECT_EQ(CouleurLibelleLongChoix(d), c.libelle);
  }
  const QStringList cumulees{u"A"_qs, u"B"_qs};
  // By position in the flagged mode, by line otherwise.
  EXPECT_EQ(NiveauCumulChoix(u"B"_qs, 5, cumulees, true, 2), 2);
  EXPECT_EQ(NiveauCumulChoix(u"B"_qs, 2, cumulees, false, 2), 2);
  EXPECT_EQ(NiveauCumulChoix(u"B"_qs, 3, cumulees, false, 3), 0);
  EXPECT_EQ(NiveauCumulChoix(u"C"_qs, 1, cumulees, false, 2), 0);
  EXPECT_EQ(NomImageNiveauCumul(1), u"DeployerPourListe1"_qs);
  EXPECT_EQ(NomImageNiveauCumul(9), u"DeployerPourListe9"_qs);
  // Levels 1 to 9 have numbered pictures and 10 has one of its own. Outside 1 to 10 the name is
  // empty, so there is no picture to load.
  EXPECT_EQ(NomImageNiveauCumul(10), u"CumulSans"_qs);
  EXPECT_TRUE(NomImageNiveauCumul(11).isEmpty());
  EXPECT_TRUE(NomImageNiveauCumul(0).isEmpty());
}

// The caption column's layout: symbol beside cumulable captions, the
// symbol's room before the others, nothing of it without cumul levels.
TEST(InfoColonneChoixColonne, DispositionDuLibelle) {
  using enum TSymboleCumul;
  // One drawing situation. The expected layout gives the symbol, whether its room is kept empty
  // before the caption, and the name of the level's picture.
  struct Cas {
    const char* drapeaux;
    int32_t niveau;
    bool avecCumuls;
    TDispositionLibelleChoix attendue;
  };
  // A cumulable column outside the levels keeps an inactive symbol, and a plain column keeps the
  // room of one so that captions line up. A right-fixed column keeps no room. Without cumul levels
  // the symbol, the room and the picture all go, even for a cumulable column. Level 11 keeps the
  // active symbol but has no picture, since the picture names stop at 10.
  for (const Cas& c : std::vector<Cas>{
           {"k", 1, true, {Sigma, false, u"DeployerPourListe1"_qs}},
           {"k", 0, true, {SigmaInactif, false, {}}},
           {"", 0, true, {Aucun, true, {}}},
           {"r", 0, true, {Aucun, false, {}}},
           {"k", 0, false, {Aucun, false, {}}},
           {"", 0, false, {Aucun, false, {}}},
           {"k", 10, true, {Sigma, false, u"CumulSans"_qs}},
           {"k", 11, true, {Sigma, false, {}}},
       }) {
    SCOPED_TRACE(u"%1 %2 %3"_qs.arg(QString::fromLatin1(c.drapeaux)).arg(c.niveau).arg(c.avecCumuls).toStdString());
    EXPECT_EQ(DispositionLibelleChoix(D(u"A"_qs, u"a"_qs, c.drapeaux), c.niveau, c.avecCumuls), c.attendue);
  }
}

// Painting the lists loads the level picture of each cumulated line once.
TEST(InfoColonneChoixColonne, PeintureChargeLesImagesDeNiveau) {
  // Declared before the form so that it is still there when the form paints and when it is
  // destroyed.
  const test::TCacheEnregistre cache;
  TChoix choix;
  choix.Proprietaire->resize(600, 500);
  choix.Interface->ConstruireAffichage(kABCD, 0, {}, false, 2, 3, true);
  choix.Fiche->resize(467, 424);
  choix.Fiche->show();
  TOrvaneListe* grille = choix.Fiche->Transfert()->ListeDestination()->Liste();
  // Grabbing renders the form at once, so the cells are painted without waiting for the event
  // loop.
  const QImage image = choix.Fiche->grab().toImage();
  EXPECT_FALSE(image.isNull());
  auto* libelle = dynamic_cast<TInfoColonneChoixColonne*>(grille->GetColonneAffichee(1));
  // The cast gives null for a column of another class, and the checks below go through this
  // pointer.
  ASSERT_NE(libelle, nullptr);
  EXPECT_EQ(libelle->Nom, u"2"_qs);
  EXPECT_NE(libelle->ImageNiveau(1), nullptr);
  EXPECT_NE(libelle->ImageNiveau(2), nullptr);
  // The count is 2 with a maximum of 3. The pictures of levels 1 and 2 are loaded for A and B,
  // while level 3, which no line has reached, stays unloaded.
  EXPECT_EQ(libelle->ImageNiveau(3), nullptr);
  const TOvPngImage* premiere = libelle->ImageNiveau(1);
  (void)choix.Fiche->grab();
  // The same address after a second painting shows that the picture was kept and not loaded again.
  EXPECT_EQ(libelle->ImageNiveau(1), premiere);
  choix.Fiche->hide();
  choix.Fiche->OvSkinFormClose();
}

// --- Column-count variant

class TCompteurEssai : public TObjetInterfacable, public IUtilitaireAffichageColonneDynamique {
 public:
  TCompteurEssai(QString libelle, QString prefixe) : TObjetInterfacable(true), Libelle(libelle), Prefixe(prefixe) {}
  QString GetLibelleLong(const QString& nom) override { return u"Long "_qs + nom; }
  QString GetLibelleCourt(const QString& nom) override { return nom; }
  const QImage* GetImage(const QString&) override { return nullptr; }
  int32_t GetLargeur(const QString&) override { return 50; }
  QString GetChaineLargeurInitiale(const QString&) override { return {}; }
  QString GetHint(const QString&) override { return {}; }
  bool GetToujoursVisible(const QString&) override { return false; }
  bool GetVisible(const QString&) override { return true; }
  bool EstEditable(const QString&) override { return false; }
  int32_t GetNombreMax() override { return 3; }
  int32_t GetNombre() override { return Nombre; }
  // From the current number to the asked one.
  QStringList GetNomsColonnes(int32_t nombre) override {
    QStringList noms;
    // Gives the names that lie between the two numbers, whichever is larger. Going from 1 to 3
    // gives J2 and J3 to add, and going back from 3 to 1 gives the same two to remove. An equal
    // number gives an empty list.
    for (int32_t i = std::min(nombre, Nombre); i < std::max(nombre, Nombre); ++i)
      noms.append(Prefixe + QString::number(i + 1));
    // Updated after the loop, whose bounds both read the old number. The caller has to compare the
    // two numbers before this call if it needs to know whether to add or remove the names.
    Nombre = nombre;
    return noms;
  }
  void AnnulerModifications() override {
    Appels.append(u"annuler"_qs);
    // Goes back to the number saved by MemoriserEtat, so a save has to come first.
    Nombre = Memorise;
  }
  void MemoriserEtat() override {
    Appels.append(u"memoriser"_qs);
    Memorise = Nombre;
  }
  QString GetLibelle() override { return Libelle; }

  QString Libelle;
  QString Prefixe;
  int32_t Nombre = 1;
  int32_t Memorise = -1;
  QStringList Appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IUtilitaireAffichageColonneDynamique>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(FicheChoixColonneDynamique, BoitesNombresAjoutentRetirentEtAnnulent) {
  QWidget proprietaire;
  // One helper has a caption and the other has none, which decides whether the form makes a count
  // box for it.
  IPtr<TCompteurEssai> jours = Creer<TCompteurEssai>(u"Nombre de jours"_qs, u"J"_qs);
  IPtr<TCompteurEssai> muet = Creer<TCompteurEssai>(QString(), u"M"_qs);
  IPtr<IInstanciateurFicheChoixColonne> createur = Creer<TInstanciateurFicheCPColonne>();
  IPtr<IFicheCPChoixColonne> interface =
      createur->CreerDynamique(&proprietaire, {IPtr<IUtilitaireAffichageColonneDynamique>(jours.get()),
                                               IPtr<IUtilitaireAffichageColonneDynamique>(muet.get())});
  auto* fiche = dynamic_cast<TFicheCPChoixColonneDynamique*>(interface.get());
  ASSERT_NE(fiche, nullptr);
  // The state is saved when the form is created, before a count box can change it, so that
  // cancelling has something to go back to.
  EXPECT_EQ(jours->Appels, QStringList{u"memoriser"_qs});
  EXPECT_EQ(muet->Appels, QStringList{u"memoriser"_qs});
  ASSERT_EQ(fiche->BoitesNombres().size(), 1u) << "no box without a caption";
  TOvComboBox* boite = fiche->BoitesNombres().front();
  // The entries run from 0 to the maximum of 3, hence four of them, and the index of an entry
  // equals its number.
  EXPECT_EQ(boite->count(), 4);
  EXPECT_EQ(boite->currentText(), u"1"_qs);
  EXPECT_GT(fiche->PanneauNombres()->height(), 0);

  // J1 is among the descriptors because the helper starts at 1; the form adds or removes the
  // columns after it as the box changes.
  interface->ConstruireAffichage({D(u"A"_qs, u"a"_qs, "v"), D(u"J1"_qs, u"Long J1"_qs, "v")}, 0, {}, false, 0, 0,
                                 false);
  // Raises the number from 1 to 3. The helper answers with J2 and J3, which join the shown columns
  // at the end, with captions taken from the helper since no descriptor was given for them.
  boite->SetItemIndex(3);
  QStringList affichees;
  for (const QString& nom : interface->GetNomsColonnesAffichees()) affichees.append(nom);
  EXPECT_EQ(affichees, (QStringList{u"A"_qs, u"J1"_qs, u"J2"_qs, u"J3"_qs}));
  EXPECT_EQ(interface->GetDescriptifsParNom().value(u"J3"_qs).LibelleLong, u"Long J3"_qs);
  // Lowers the number to 1. The helper gives J2 and J3 again, and this time they are removed.
  boite->SetItemIndex(1);
  affichees.clear();
  for (const QString& nom : interface->GetNomsColonnesAffichees()) affichees.append(nom);
  EXPECT_EQ(affichees, (QStringList{u"A"_qs, u"J1"_qs}));

  TPiloteDialogue pilote([&](QDialog*) { fiche->BtnAnnuler()->click(); });
  EXPECT_EQ(interface->ShowModal(), kResultatChoixAnnule);
  EXPECT_TRUE(pilote.Execute());
  // Cancelling calls back both helpers, the one without a box included, and once each.
  EXPECT_EQ(jours->Appels, (QStringList{u"memoriser"_qs, u"annuler"_qs}));
  EXPECT_EQ(muet->Appels, (QStringList{u"memoriser"_qs, u"annuler"_qs}));
  // The form is let go and its deferred deletion carried out while the owner window and the
  // helpers are still alive.
  interface->Liberer();
  interface = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- Through the list panel: the key button opens the real dialog.

TEST(FicheChoixColonne, BoutonCleDuPanneauOuvreLeChoix) {
  const test::TCacheEnregistre cache;
  auto liste = std::make_unique<TOvCustomSkinListe>();
  liste->resize(500, 200);
  liste->show();
  for (const char16_t* nom : {u"A", u"B", u"C"}) {
    auto colonne = TInfoColonne::CreateNom(QString::fromUtf16(nom), 60, {});
    colonne->SetTitres(QString(), u"Colonne "_qs + QString::fromUtf16(nom));
    // The unique_ptr gives up the column here, leaving it to the list.
    liste->Liste()->AjouterColonne(colonne.release());
  }
  // No column is fixed, as the pilot will put C in front of the first one.
  liste->Liste()->SetFixedCols(0);
  // The panel gets its dialog from this global creator, so it is set before the button is clicked.
  // It is set back to null at the end so that later tests do not inherit it.
  InstanciateurFicheChoixColonne = Creer<TInstanciateurFicheCPColonne>();
  QPointer<TFicheCPChoixColonne> ouverte;
  TPiloteDialogue pilote([&](QDialog* d) {
    // Kept outside the function so that the test can check, once the dialog has closed, that the
    // form was deleted.
    ouverte = dynamic_cast<TFicheCPChoixColonne*>(d);
    ASSERT_NE(ouverte, nullptr);
    EXPECT_EQ(ouverte->windowTitle(), u"Personnalisation de la liste"_qs);
    TOvSkinTransfert* transfert = ouverte->Transfert();
    // B hidden, then C moved up before A.
    transfert->ListeDestination()->ViderSelection();
    transfert->ListeDestination()->SelectionnerLigne(2);
    transfert->SelecVersOrig();
    transfert->ListeDestination()->ViderSelection();
    transfert->ListeDestination()->SelectionnerLigne(2);
    transfert->DeplacerSelection(-1);
    ouverte->BtnFermer()->click();
  });
  liste->SetAvecBoutonCle(true);
  auto* barre = liste->findChild<TOvAscenseurVListe*>();
  ASSERT_NE(barre, nullptr);
  // The click opens the dialog and returns only when it has closed, so the pilot had to be ready
  // beforehand.
  barre->GetBouton(bCle)->click();
  EXPECT_TRUE(pilote.Execute());
  // B is gone and C stands before A in the list itself, which shows that closing with the
  // validating button applies the choice to the panel.
  EXPECT_EQ(liste->Liste()->NomsColonnesAffichees(), (QStringList{u"C"_qs, u"A"_qs}));
  InstanciateurFicheChoixColonne = nullptr;
  // Carries out the form's deferred deletion while the panel still exists, so the null pointer
  // checked next does not depend on the panel's own destruction.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ouverte.isNull());
}

}  // namespace
}  // namespace orvane
