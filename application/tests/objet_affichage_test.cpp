/*
 * Exercises a tree of display pages: identifiers, shared dictionaries, the update pass and
 * selection. The fixture's handlers write each request, activation and deactivation into a
 * journal, and refus names the pages that say no. Update lets handlers change visibility, activity
 * and captions, returns what changed and may move the current page; selection asks for consent
 * first and only then deactivates and activates. The update and selection tables run their rows on
 * one tree, so each row starts from the state left by the row before.
 */
#include "application/skin/objet_affichage.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace orvane {
namespace {

// A tree of pages whose handlers write what they are asked into a journal:
//   A (sub-pages A1, A2), B, C
class ArbreAffichage : public testing::Test {
 public:
  // A gets its sub-collection after it has joined the root, an order the dictionary test relies
  // on. The fixture keeps plain pointers and does not free the pages itself.
  ArbreAffichage() {
    A = Ajouter(racine, u"A"_qs);
    B = Ajouter(racine, u"B"_qs);
    C = Ajouter(racine, u"C"_qs);
    TCollectionAffichage* sous = A->CreerSousCollection();
    A1 = Ajouter(*sous, u"A1"_qs);
    A2 = Ajouter(*sous, u"A2"_qs);
  }
  // Both settings are program-wide. Resetting them here keeps a test that turned them on from
  // changing the next one.
  ~ArbreAffichage() override {
    SetForcerChangementsAffichage(false);
    OptionsLibrairies().AffichagesToujoursVisibles = false;
  }

  TObjetAffichage* Ajouter(TCollectionAffichage& collection, const QString& id) {
    TObjetAffichage* o = CreerObjetAffichage<TObjetAffichage>(collection, id);
    // The answer goes back through accepter; an identifier listed in refus refuses. A trailing u
    // in the journal marks a change made by the user.
    o->OnDemandeChangement = [this](TObjetAffichage* x, bool parUtilisateur, bool& accepter) {
      journal.append(u"demande "_qs + x->Identifiant() + (parUtilisateur ? u" u"_qs : QString()));
      accepter = !refus.contains(x->Identifiant());
    };
    // The star marks the page that the selection was called for, as opposed to the owners or
    // sub-pages activated along with it.
    o->OnActivation = [this](TObjetAffichage* x, bool parUtilisateur, bool demande) {
      journal.append(u"activation "_qs + x->Identifiant() + (demande ? u" *"_qs : QString()) +
                     (parUtilisateur ? u" u"_qs : QString()));
    };
    o->OnDesactivation = [this](TObjetAffichage* x, bool parUtilisateur) {
      journal.append(u"desactivation "_qs + x->Identifiant() + (parUtilisateur ? u" u"_qs : QString()));
    };
    return o;
  }

  TCollectionAffichage racine{nullptr};
  TObjetAffichage *A, *B, *C, *A1, *A2;
  QStringList journal;
  QStringList refus;
};

TEST_F(ArbreAffichage, IdentifiersAreUniqueWhateverTheirCase) {
  struct Cas {
    const char16_t* identifiant;
    bool ajoute;
  };
  // Order matters: D and é must be added before d and É can be refused. The last row spells É as E
  // followed by a combining accent, and it still clashes with é, so comparison ignores both case
  // and the way an accent is composed.
  const Cas cas[] = {{u"b", false}, {u"B", false}, {u"D", true},       {u"d", false},
                     {u"é", true},  {u"É", false}, {u"E\u0301", false}};
  for (const Cas& c : cas) {
    const int32_t avant = racine.Nombre();
    // Creation returns null when the identifier is taken, and the count must then stay as it was.
    TObjetAffichage* o = CreerObjetAffichage<TObjetAffichage>(racine, QString::fromUtf16(c.identifiant));
    EXPECT_EQ(o != nullptr, c.ajoute) << QString::fromUtf16(c.identifiant).toStdString();
    EXPECT_EQ(racine.Nombre(), avant + (c.ajoute ? 1 : 0));
  }
  EXPECT_EQ(racine.GetItemFromID(u"a"_qs), A);
  EXPECT_EQ(racine.GetItemFromID(u"Z"_qs), nullptr);
  EXPECT_EQ(racine.GetItemFromIndex(1), B);
  // An index outside the range gives null at both ends, -1 as well as Nombre().
  EXPECT_EQ(racine.GetItemFromIndex(-1), nullptr);
  EXPECT_EQ(racine.GetItemFromIndex(racine.Nombre()), nullptr);
  EXPECT_TRUE(B->Visible() && B->Actif());
  EXPECT_EQ(A1->Proprietaire(), A);
  EXPECT_EQ(A2->RangDansCollection(), 1);

  // A refused object stays out and its creator frees it.
  TObjetAffichage* seul = Creer<TObjetAffichage>(&racine, u"c"_qs);
  EXPECT_EQ(seul->Collection(), nullptr);
  EXPECT_EQ(racine.Ajouter(seul), -1);
  seul->Free();
}

TEST_F(ArbreAffichage, SharedDictionariesReachEveryObject) {
  EXPECT_EQ(A->DictionnaireObjets(), racine.DictionnaireObjets());
  EXPECT_NE(A->DictionnaireObjets(), nullptr);
  // The sub-collection created after A joined shares the root's.
  EXPECT_EQ(A1->Extensions(), racine.Extensions());

  TDictionnaireObjetParClasseEx objets(true);
  TDictionnaireExtensions extensions;
  TCollectionAffichage autre(nullptr);
  TObjetAffichage* x = CreerObjetAffichage<TObjetAffichage>(autre, u"X"_qs);
  // The assignment must reach X, already in the collection, as well as Y, which is added
  // afterwards.
  autre.AffecterDictionnaires(&objets, &extensions);
  EXPECT_EQ(x->DictionnaireObjets(), &objets);
  TObjetAffichage* y = CreerObjetAffichage<TObjetAffichage>(autre, u"Y"_qs);
  EXPECT_EQ(y->Extensions(), &extensions);
  // autre goes first and leaves the shared dictionaries alone (ASan sees a double free).
}

TEST_F(ArbreAffichage, UpdateReportsFlagsAndTexts) {
  // The handlers look these maps up at each call, so replacing their contents is enough to script
  // the next step. A page without an entry leaves its state and caption untouched.
  std::map<QString, TypeMiseAJourObjetAffichage> etats;
  std::map<QString, QString> libelles;
  for (TObjetAffichage* o : {A, B, C, A1, A2}) {
    o->OnMiseAJour = [&](TObject*, TObjetAffichage* x, TypeMiseAJourObjetAffichage& e) {
      if (auto it = etats.find(x->Identifiant()); it != etats.end()) e = it->second;
      if (auto it = libelles.find(x->Identifiant()); it != libelles.end()) x->SetLibelle(it->second);
    };
  }
  // B starts as the current page so that hiding it later forces a replacement.
  racine.SetObjetAffichageCourant(B);
  struct Pas {
    const char* nom;
    std::map<QString, TypeMiseAJourObjetAffichage> etats;
    std::map<QString, QString> libelles;
    TypeChangementsUpdateCollectionAffichage changements;
    // A pointer to a fixture member, resolved with this->* when the step is checked.
    TObjetAffichage* ArbreAffichage::*courant;
    // Counts the root's own pages only: it is 3 at the start although A1 and A2 are visible too.
    int32_t visibles;
  };
  // The state braces begin with visible, then active; the third flag reports a change even if
  // nothing moved, as in the forced step where B was already hidden. Hiding B moves the current
  // page to A and the count from 3 to 2. Hiding A1 and A2 then hides A, leaving C and a count of
  // 1. In the last step only C's activity differs from the step before, and that still counts as
  // CUCA_Structure.
  const Pas pas[] = {
      {"nothing changes", {}, {}, {}, &ArbreAffichage::B, 3},
      {"a caption", {}, {{u"C"_qs, u"Cé"_qs}}, CUCA_Libelles, &ArbreAffichage::B, 3},
      {"same caption again", {}, {{u"C"_qs, u"Cé"_qs}}, {}, &ArbreAffichage::B, 3},
      {"a sub-page's caption", {}, {{u"A2"_qs, u"x"_qs}}, CUCA_Libelles, &ArbreAffichage::B, 3},
      {"current hidden: first selectable sibling",
       {{u"B"_qs, {false, true, false}}},
       {},
       CUCA_Structure,
       &ArbreAffichage::A,
       2},
      {"forced change", {{u"B"_qs, {false, true, true}}}, {}, CUCA_Structure, &ArbreAffichage::A, 2},
      {"sub-pages all hidden hide their owner",
       {{u"B"_qs, {false, true, false}}, {u"A1"_qs, {false, true, false}}, {u"A2"_qs, {false, true, false}}},
       {},
       CUCA_Structure,
       &ArbreAffichage::C,
       1},
      {"no selectable sibling: the current stays",
       {{u"B"_qs, {false, true, false}},
        {u"C"_qs, {true, false, false}},
        {u"A1"_qs, {false, true, false}},
        {u"A2"_qs, {false, true, false}}},
       {},
       CUCA_Structure,
       &ArbreAffichage::C,
       1},
  };
  for (const Pas& p : pas) {
    etats = p.etats;
    libelles = p.libelles;
    EXPECT_EQ(racine.Update(nullptr), p.changements) << p.nom;
    EXPECT_EQ(racine.ObjetAffichageCourant(), this->*p.courant) << p.nom;
    EXPECT_EQ(racine.NombreVisibles(), p.visibles) << p.nom;
  }
  // Without handler an object becomes visible again and keeps its activity.
  C->OnMiseAJour = nullptr;
  // With no scripted states, B, A1 and A2 become visible again, which explains the structure
  // change. C was left inactive by the last step and, having no handler now, stays so.
  etats.clear();
  EXPECT_EQ(racine.Update(nullptr), CUCA_Structure);
  EXPECT_TRUE(C->Visible());
  EXPECT_FALSE(C->Actif());
}

TEST_F(ArbreAffichage, AlwaysVisibleOptionOverridesHandlers) {
  // Asks for B to be hidden and inactive; while the option is on, Update must report no change at
  // all.
  B->OnMiseAJour = [](TObject*, TObjetAffichage*, TypeMiseAJourObjetAffichage& e) { e.Visible = e.Actif = false; };
  OptionsLibrairies().AffichagesToujoursVisibles = true;
  EXPECT_EQ(racine.Update(nullptr), TypeChangementsUpdateCollectionAffichage());
  // The direct setters are overridden in the same way as the handlers, so B still reads as visible
  // and active.
  for (auto* stocker : {&TSetupObjetAffichage::SetVisible, &TSetupObjetAffichage::SetActif}) stocker(B, false);
  EXPECT_TRUE(B->Visible() && B->Actif());
  OptionsLibrairies().AffichagesToujoursVisibles = false;
  // Once the option is off the same setter takes effect.
  TSetupObjetAffichage::SetActif(B, false);
  EXPECT_FALSE(B->Actif());
  // Both flags together change the structure.
  B->OnMiseAJour = [](TObject*, TObjetAffichage*, TypeMiseAJourObjetAffichage& e) { e.Actif = true; };
  EXPECT_EQ(racine.Update(nullptr), CUCA_Structure);
}

TEST_F(ArbreAffichage, SelectionAsksFromTheTopThenActivates) {
  // Starting point of the table: B is current at the root, and A2 inside A although A itself is
  // not current.
  racine.SetObjetAffichageCourant(B);
  A->SousCollection()->SetObjetAffichageCourant(A2);
  struct Cas {
    const char* nom;
    TObjetAffichage* ArbreAffichage::*objet;
    bool avecProprietaires;
    bool parUtilisateur;
    QStringList refus;
    bool forcer;
    bool resultat;
    QStringList journal;
  };
  // In the first row both A and A2 are asked before anything changes; then B gives way to A, and
  // A2 is deactivated and activated again because it was already current inside A. The forcing row
  // still lists C as refusing, yet C is selected without a request. With owners, requests run from
  // A down to A1, and a refusal by A means A1 is never asked.
  const Cas cas[] = {
      {"a page with its current sub-page",
       &ArbreAffichage::A,
       false,
       true,
       {},
       false,
       true,
       {u"demande A u"_qs, u"demande A2 u"_qs, u"desactivation B u"_qs, u"activation A * u"_qs,
        u"desactivation A2 u"_qs, u"activation A2 u"_qs}},
      {"a refusal of the sub-page stops everything",
       &ArbreAffichage::C,
       false,
       false,
       {u"C"_qs},
       false,
       false,
       {u"demande C"_qs}},
      {"the forcing flag asks nobody",
       &ArbreAffichage::C,
       false,
       true,
       {u"C"_qs},
       true,
       true,
       {u"desactivation A u"_qs, u"desactivation A2 u"_qs, u"activation C * u"_qs}},
      {"with owners, a refusal at the top",
       &ArbreAffichage::A1,
       true,
       true,
       {u"A"_qs},
       false,
       false,
       {u"demande A u"_qs}},
      {"with owners",
       &ArbreAffichage::A1,
       true,
       true,
       {},
       false,
       true,
       {u"demande A u"_qs, u"demande A1 u"_qs, u"desactivation C u"_qs, u"activation A u"_qs, u"desactivation A2 u"_qs,
        u"activation A1 * u"_qs}},
      {"the current page again",
       &ArbreAffichage::A1,
       false,
       false,
       {},
       false,
       true,
       {u"demande A1"_qs, u"desactivation A1"_qs, u"activation A1 *"_qs}},
  };
  for (const Cas& c : cas) {
    journal.clear();
    refus = c.refus;
    SetForcerChangementsAffichage(c.forcer);
    // Kept because a refused selection must leave the root's current page where it was.
    TObjetAffichage* courantAvant = racine.ObjetAffichageCourant();
    EXPECT_EQ(SelectionnerObjetAffichage(this->*c.objet, c.avecProprietaires, c.parUtilisateur), c.resultat) << c.nom;
    EXPECT_EQ(journal, c.journal) << c.nom << ": " << journal.join(u", "_qs).toStdString();
    if (!c.resultat) {
      EXPECT_EQ(racine.ObjetAffichageCourant(), courantAvant) << c.nom;
    }
  }
  // The last two rows leave A current at the root and A1 inside it.
  EXPECT_EQ(racine.ObjetAffichageCourant(), A);
  EXPECT_EQ(A->SousCollection()->ObjetAffichageCourant(), A1);
  EXPECT_TRUE(A1->EstCourant());
}

TEST_F(ArbreAffichage, AnObjectFreedByHandLeavesItsCollection) {
  racine.SetObjetAffichageCourant(C);
  // Freeing the current page leaves no current page at all. No sibling takes over, unlike when
  // Update hides it.
  C->Free();
  EXPECT_EQ(racine.Nombre(), 2);
  EXPECT_EQ(racine.ObjetAffichageCourant(), nullptr);
  EXPECT_EQ(racine.GetItemFromID(u"C"_qs), nullptr);
}

TEST(ObjetAffichage, TabColours) {
  TCollectionAffichage pages(nullptr);
  TJeuxCouleurs jeu;
  jeu.CouleurClaire = CouleurRGB(0xE0E0F0);
  jeu.CouleurMoyen = CouleurRGB(0x8080C0);
  jeu.CouleurFoncee = CouleurRGB(0x202060);
  TObjetAffichage* simple = CreerObjetAffichage<TObjetAffichage>(pages, u"SIMPLE"_qs);
  TGroupeDeTravail* groupe = CreerObjetAffichage<TGroupeDeTravail>(pages, u"GROUPE"_qs, jeu);
  struct Cas {
    const TObjetAffichage* objet;
    TColor courant, fond, courantSecondaire, fondSecondaire;
  };
  // A plain page uses fixed colours. A working group takes the dark colour of its set for the
  // current tab and the light one for the background, with the same pair as secondary colours. The
  // middle colour plays no part in the tabs and is only read back below.
  const Cas cas[] = {
      {simple, 255, clBtnFace, clHighlight, 0},
      {groupe, jeu.CouleurFoncee, jeu.CouleurClaire, jeu.CouleurFoncee, jeu.CouleurClaire},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.objet->CouleurOngletCourant(), c.courant) << c.objet->Identifiant().toStdString();
    EXPECT_EQ(c.objet->CouleurOngletFond(), c.fond) << c.objet->Identifiant().toStdString();
    EXPECT_EQ(c.objet->CouleurOngletCourantSecondaire(), c.courantSecondaire) << c.objet->Identifiant().toStdString();
    EXPECT_EQ(c.objet->CouleurOngletFondSecondaire(), c.fondSecondaire) << c.objet->Identifiant().toStdString();
  }
  EXPECT_EQ(groupe->GetJeuxCouleurs().CouleurMoyen, jeu.CouleurMoyen);
  EXPECT_EQ(groupe->GetDonneeGroupe(), nullptr);
  EXPECT_EQ(simple->Bitmap(), nullptr);
}

}  // namespace
}  // namespace orvane
