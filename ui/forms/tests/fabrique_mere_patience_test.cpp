/*
 * Checks the life of a wait box: creation, updates, showing, interruption and removal, both when
 * the form is built at once and when it is put off until the first show. A progression carries an
 * identifier, and the factory finds the form, or the record of a pending creation, from it. Some
 * tests act through the progression, whose last reference removes the box; the others call the
 * factory directly, from Instancier to Liberer. A witness disabler writes to a journal held by the
 * fixture, which shows when the other windows are blocked and given back.
 */
#include "ui/forms/attentes/fabrique_mere_patience.h"

#include "testing/ecrans/evenements_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// Hidden forms are counted too, because topLevelWidgets lists windows whether shown or not. A
// result of 0 therefore proves that no form exists, not just that none is visible.
int NombreFichesPatience() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<TOvMerePatience*>(w)) ++n;
  return n;
}

TGUID IdentifiantDe(const IPtr<IProgression>& p) {
  // The cast is used without a test, so p must be a progression made by the asynchronous factory,
  // as those passed here are.
  return dynamic_cast<TProgressionFabriqueAsync*>(p.get())->Identifiant();
}

TEST(FabriqueMerePatience, InterruptionSeulementFenetreAffichee) {
  IPtr<TFabriqueMerePatience> fabrique(Creer<TFabriqueMerePatience>());
  IPtr<IFabriqueProgression> f = CreerFabriqueProgression(fabrique.get());
  IPtr<IProgression> p = f->CreerProgression(OvPOAvecInterruption, u"Chargement"_qs);
  TOvMerePatience* fiche = fabrique->Fiche(IdentifiantDe(p));
  ASSERT_NE(fiche, nullptr) << "mode immédiat : la fiche tout de suite";
  // In immediate mode the form exists from the start but stays hidden until the first Afficher.
  EXPECT_FALSE(fiche->isVisible());
  EXPECT_TRUE(p->GetOptions().testFlag(OvPOAvecInterruption)) << "fabrique locale";

  // A click on a form the user cannot see must not interrupt the task, so the same click is tried
  // again once the form is shown.
  fiche->BoutonInterrompre()->click();
  EXPECT_FALSE(p->Interruption()) << "cachée : rien";

  p->Afficher();
  // A second call on a shown form changes nothing; calls are not counted, and no second Masquer is
  // owed.
  p->Afficher();
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_FALSE(fiche->BoutonInterrompre()->isHidden());
  fiche->BoutonInterrompre()->click();
  EXPECT_TRUE(p->Interruption());
  // The interruption stays set until it is cleared here; reading it does not reset it.
  p->NettoyerInterruption();
  EXPECT_FALSE(p->Interruption());

  p->SetTexteInfo(u"Étape 2"_qs);
  p->SetValeurMax(10);
  p->SetValeur(10);
  EXPECT_EQ(fiche->LabelTexteSecondaire()->text(), u"Étape 2"_qs);
  EXPECT_EQ(fiche->ProgressBar()->maximum(), 10);

  // No event is processed between the release and the check, so the form must be deleted at once
  // and not later by the event loop.
  QPointer<TOvMerePatience> garde(fiche);
  p = nullptr;
  EXPECT_TRUE(garde.isNull()) << "la dernière référence ôte la fenêtre";
}

TEST(FabriqueMerePatience, NouvelleProgressionSansInterruptionNiBornes) {
  IPtr<IProgression> p = NouvelleProgression(OvPOInfinie, u"Attente"_qs);
  p->Afficher();
  // No form can be reached by identifier here, so the progression itself is asked whether it is
  // shown and where.
  EXPECT_TRUE(p->EstAffichee());
  EXPECT_FALSE(p->GetScreenRect().isNull());
  p->Masquer();
  EXPECT_FALSE(p->EstAffichee());
}

// While its task runs the user cannot close the form: Escape, a close
// request (Alt+F4) or a rejection leave it shown with its interruption.
TEST(FabriqueMerePatience, LaFicheAfficheeNePeutEtreFermee) {
  IPtr<TFabriqueMerePatience> fabrique(Creer<TFabriqueMerePatience>());
  // The intermediate factory is a temporary released at the end of this statement; the progression
  // must go on working without it.
  IPtr<IProgression> p = CreerFabriqueProgression(fabrique.get())->CreerProgression(OvPOAvecInterruption, QString());
  TOvMerePatience* fiche = fabrique->Fiche(IdentifiantDe(p));
  ASSERT_NE(fiche, nullptr);
  // The journal's wait gives no caption: the form's own text, never the program's name.
  EXPECT_EQ(fiche->LabelTitre()->text(), u"Traitement en cours..."_qs);
  EXPECT_EQ(fiche->windowTitle(), u"Traitement en cours..."_qs);
  p->Afficher();
  // The requests run one after the other on the same form and nothing shows it again in between,
  // so each of them must leave it visible for the next.
  const std::vector<std::pair<const char*, std::function<void()>>> demandes = {
      {"Échap",
       [&] {
         QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(fiche, &echap);
       }},
      {"fermeture", [&] { fiche->close(); }},
      {"événement de fermeture",
       [&] {
         QCloseEvent fermeture;
         QApplication::sendEvent(fiche, &fermeture);
       }},
      {"rejet", [&] { fiche->reject(); }},
  };
  for (const auto& [nom, demande] : demandes) {
    SCOPED_TRACE(nom);
    demande();
    // Lets a close that was only queued take effect before the form is checked.
    QApplication::processEvents();
    EXPECT_TRUE(fiche->isVisible());
    EXPECT_TRUE(p->EstAffichee());
  }
  fiche->BoutonInterrompre()->click();
  EXPECT_TRUE(p->Interruption()) << "la tâche peut toujours être interrompue";
  // The program can still hide the form that the user could not close.
  p->Masquer();
  EXPECT_FALSE(fiche->isVisible());
}

// A disabler that records what it is asked, and gives back at its end as
// the real one does.
struct TJournalDesactivateurs {
  // Every request is counted, even while already blocking, so a useless second request would show
  // up as 2.
  int desactivations = 0;
  int reactivations = 0;
  int detruits = 0;
};

// Stands in for the window disabler and only keeps count. FActif pairs each blocking with a single
// giving back, whether that comes from Reactiver or from the destructor. The journal is borrowed
// and must outlive the object.
class TDesactivateurTemoin : public TObjetInterfacable, public IDesactivateurFenetres {
 public:
  explicit TDesactivateurTemoin(TJournalDesactivateurs* journal) : TObjetInterfacable(true), FJournal(journal) {}
  ~TDesactivateurTemoin() override {
    // Dropping the last reference is enough to give the windows back. The guard in Reactiver keeps
    // this from counting twice when it was already called.
    Reactiver();
    ++FJournal->detruits;
  }
  void Desactiver() override {
    ++FJournal->desactivations;
    FActif = true;
  }
  void Reactiver() override {
    if (!FActif) return;
    FActif = false;
    ++FJournal->reactivations;
  }

 protected:
  // Answers for the disabler interface first and leaves any other identifier to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IDesactivateurFenetres>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TJournalDesactivateurs* FJournal;
  bool FActif = false;
};

class FabriqueDifferee : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before the first Instancier, since the disabler is already used at that point in
    // deferred mode.
    fabrique_->SetFabriqueDesactivateur(
        [this] { return IPtr<IDesactivateurFenetres>(Creer<TDesactivateurTemoin>(&journal_)); });
  }
  // Tests register local windows as the main form, and those are gone by the time this runs, so
  // the registration is cleared for the next test.
  void TearDown() override { DefinirFichePrincipale(nullptr); }

  // Declared before the factory and so destroyed after it: a disabler released along with the
  // factory can still write here.
  TJournalDesactivateurs journal_;
  IPtr<TFabriqueMerePatience> fabrique_{Creer<TFabriqueMerePatience>(true)};
  const TGUID id_ = TGUID::Parse("{2B0C35F4-8E3A-4B56-9D0A-51B7C6E2F301}");
};

TEST_F(FabriqueDifferee, FenetresBloqueesDesInstancierEtRenduesSansJamaisDeFiche) {
  IPtr<IProgression> p = CreerFabriqueProgression(fabrique_.get())->CreerProgression(OvPOInfinie, u"Appel"_qs);
  EXPECT_EQ(journal_.desactivations, 1) << "dès la création de la progression";
  // Kept aside because the lookups after the release need the identifier when p no longer exists.
  const TGUID id = IdentifiantDe(p);
  EXPECT_EQ(fabrique_->Fiche(id), nullptr);
  ASSERT_NE(fabrique_->CreationDifferee(id), nullptr);
  // Changes made before the first show go to the pending record and must not bring the form into
  // being.
  p->SetChangeTitre(u"Titre"_qs);
  p->SetValeurMax(10);
  p = nullptr;
  EXPECT_EQ(journal_.reactivations, 1);
  EXPECT_EQ(journal_.detruits, 1);
  EXPECT_EQ(fabrique_->CreationDifferee(id), nullptr);
  EXPECT_EQ(NombreFichesPatience(), 0) << "jamais affichée, jamais créée";
}

TEST_F(FabriqueDifferee, LesChangementsAvantLePremierAffichageAtteignentLaFiche) {
  fabrique_->Instancier(id_, OvPOInfinie, u"Appel"_qs);
  fabrique_->SetChangeTitre(id_, u"Nouveau titre"_qs);
  fabrique_->SetTexteInfo(id_, u"Seconde ligne"_qs);
  fabrique_->SetOptions(id_, OvPOInfoSecondaire | OvPOChiffreProgression);
  fabrique_->SetValeurMin(id_, 5);
  fabrique_->SetValeurMax(id_, 50);
  fabrique_->SetValeur(id_, 20);
  // The record notes which values were changed, so that the first show can tell them from values
  // never set.
  const TypeInfoCreationDiffereeMerePatience* info = fabrique_->CreationDifferee(id_);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->ChangeTitreModifie && info->TexteInfoModifie && info->ValeurMinModifiee &&
              info->ValeurMaxModifiee && info->ValeurModifiee);
  EXPECT_EQ(fabrique_->Fiche(id_), nullptr);

  fabrique_->Afficher(id_);
  TOvMerePatience* fiche = fabrique_->Fiche(id_);
  ASSERT_NE(fiche, nullptr);
  // The first show consumes the record, so info must not be read from here on.
  EXPECT_EQ(fabrique_->CreationDifferee(id_), nullptr);
  EXPECT_TRUE(fiche->isVisible());
  // The caption keeps the text given at creation; only the title label follows SetChangeTitre.
  EXPECT_EQ(fiche->Caption(), u"Appel"_qs);
  EXPECT_EQ(fiche->LabelTitre()->text(), u"Nouveau titre"_qs);
  EXPECT_EQ(fiche->LabelTexteSecondaire()->text(), u"Seconde ligne"_qs);
  EXPECT_FALSE(fiche->LabelTexteSecondaire()->isHidden());
  EXPECT_EQ(fiche->Options(), OvPOInfoSecondaire | OvPOChiffreProgression) << "les options remplacées";
  EXPECT_FALSE(fiche->ProgressBar()->isHidden());
  EXPECT_EQ(fiche->ValeurMin(), 5);
  EXPECT_EQ(fiche->ValeurMax(), 50);
  EXPECT_EQ(fiche->GetValeur(), 20);
  // The bar writes the raw value. A percentage of the range 5 to 50 would have given 33.
  EXPECT_EQ(fiche->ProgressBar()->TexteAffiche(), u"20"_qs);
  EXPECT_EQ(journal_.desactivations, 1) << "le désactivateur déjà en vigueur : pas une seconde fois";
  EXPECT_FALSE(fabrique_->Interruption(id_));

  fabrique_->Liberer(id_);
  EXPECT_EQ(fabrique_->Fiche(id_), nullptr);
  EXPECT_EQ(journal_.reactivations, 1);
  EXPECT_EQ(NombreFichesPatience(), 0);
}

TEST_F(FabriqueDifferee, LeProprietaireDisparuEstChoisiDeNouveau) {
  // Held by pointer so that the owner can be destroyed in the middle of the test, between the call
  // and the show.
  auto premiere = std::make_unique<QWidget>();
  premiere->show();
  DefinirFichePrincipale(premiere.get());
  fabrique_->Instancier(id_, OvPOInfinie, QString());
  EXPECT_EQ(fabrique_->CreationDifferee(id_)->ProprietaireInit.data(), premiere.get());
  EXPECT_TRUE(fabrique_->CreationDifferee(id_)->HandleProprietaireInit);

  QWidget seconde;
  seconde.show();
  DefinirFichePrincipale(&seconde);
  // The owner noted at Instancier disappears, so the show has to choose again and finds the second
  // window, registered just before.
  premiere.reset();
  fabrique_->Afficher(id_);
  ASSERT_NE(fabrique_->Fiche(id_), nullptr);
  EXPECT_EQ(fabrique_->Fiche(id_)->parentWidget(), &seconde);
  fabrique_->Liberer(id_);

  // Still visible at the show: the owner of the call's moment.
  fabrique_->Instancier(id_, OvPOInfinie, QString());
  QWidget troisieme;
  troisieme.show();
  DefinirFichePrincipale(&troisieme);
  // The third window is the main form by now, but the second was noted at the call and is still
  // visible, so it stays the parent.
  fabrique_->Afficher(id_);
  EXPECT_EQ(fabrique_->Fiche(id_)->parentWidget(), &seconde);
  // The form is removed before its parent window leaves scope.
  fabrique_->Liberer(id_);
}

TEST_F(FabriqueDifferee, MasquerPuisAfficherBloqueDeNouveau) {
  fabrique_->Instancier(id_, OvPOInfinie, QString());
  fabrique_->Afficher(id_);
  TOvMerePatience* fiche = fabrique_->Fiche(id_);
  ASSERT_NE(fiche, nullptr);
  fabrique_->Masquer(id_);
  EXPECT_FALSE(fiche->isVisible());
  EXPECT_EQ(journal_.reactivations, 1);
  fabrique_->Afficher(id_);
  EXPECT_EQ(fabrique_->Fiche(id_), fiche) << "la même fiche";
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_EQ(journal_.desactivations, 2);
  fabrique_->Liberer(id_);
  // The counts pair up: blocked at Instancier, given back by Masquer, blocked again by Afficher,
  // given back here. A single destroyed object shows that one disabler served both periods.
  EXPECT_EQ(journal_.reactivations, 2);
  EXPECT_EQ(journal_.detruits, 1);
}

// A call shown while a wait box is on screen shows in that box, as one
// box: it offers the caller's "Interrompre", lent for the call when the box
// has none and taken back with the call; before it shows, the call has its
// place on screen only under a box that offers "Interrompre".
TEST_F(FabriqueDifferee, LAppelSAfficheDansLaBoiteDejaAffichee) {
  for (const bool interruptible : {false, true}) {
    SCOPED_TRACE(interruptible ? "box with Interrompre" : "box without");
    // The box comes from another factory than the fixture's, so it is found below by looking for a
    // visible form. The cast gives both branches of the choice the same flags type.
    const IPtr<IProgression> boite =
        NouvelleProgression(interruptible ? OvPOInfinie | OvPOAvecInterruption : TOvPatienceOptions(OvPOInfinie));
    boite->Afficher();
    TOvMerePatience* hote = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = dynamic_cast<TOvMerePatience*>(w); b && b->isVisible()) hote = b;
    ASSERT_NE(hote, nullptr);

    fabrique_->Instancier(id_, OvPOInfinie | OvPOAvecInterruption, QString());
    EXPECT_EQ(fabrique_->GetScreenRect(id_).isEmpty(), !interruptible);
    fabrique_->Afficher(id_);
    // The call gets no form of its own, and the count of 1 is the box already on screen.
    EXPECT_EQ(fabrique_->Fiche(id_), nullptr);
    EXPECT_EQ(NombreFichesPatience(), 1);
    EXPECT_EQ(fabrique_->GetScreenRect(id_), hote->frameGeometry());
    EXPECT_FALSE(hote->BoutonInterrompre()->isHidden());
    EXPECT_FALSE(fabrique_->Interruption(id_));
    // The click lands on the host's button but must reach the call shown inside it.
    hote->BoutonInterrompre()->click();
    EXPECT_TRUE(fabrique_->Interruption(id_));

    fabrique_->Liberer(id_);
    // Without a button of its own the box hides the lent one and forgets the click. A box that had
    // the button keeps both.
    EXPECT_EQ(hote->BoutonInterrompre()->isHidden(), !interruptible);
    EXPECT_EQ(hote->Interrompu(), interruptible) << "the lent button's interruption goes with the call";
    boite->Masquer();
  }
  EXPECT_EQ(NombreFichesPatience(), 0);
}

// The real disabler: the other windows blocked from the call on.
TEST(FabriqueMerePatience, ModeDiffereBloqueLesAutresFenetres) {
  QWidget autre;
  autre.show();
  IPtr<IProgression> p = FabriqueProgression(true)->CreerProgression(OvPOInfinie, QString());
  // The block is in force although no form exists yet, as the count of 0 on the next line
  // confirms.
  EXPECT_TRUE(FenetreBloquee(&autre));
  EXPECT_EQ(NombreFichesPatience(), 0);
  p->Afficher();
  EXPECT_EQ(NombreFichesPatience(), 1);
  EXPECT_TRUE(FenetreBloquee(&autre));
  p = nullptr;
  EXPECT_FALSE(FenetreBloquee(&autre));
  EXPECT_EQ(NombreFichesPatience(), 0);
}

// In both modes an unknown identifier is accepted by every call and creates neither a form nor a
// record.
TEST(FabriqueMerePatience, IdentifiantInconnu) {
  for (const bool differee : {false, true}) {
    SCOPED_TRACE(differee ? "différée" : "immédiate");
    IPtr<TFabriqueMerePatience> fabrique(Creer<TFabriqueMerePatience>(differee));
    const TGUID inconnu = TGUID::Parse("{00000000-0000-0000-0000-000000000001}");
    fabrique->Afficher(inconnu);
    fabrique->Masquer(inconnu);
    fabrique->SetChangeTitre(inconnu, u"T"_qs);
    fabrique->SetTexteInfo(inconnu, u"I"_qs);
    fabrique->SetValeur(inconnu, 3);
    fabrique->SetValeurMin(inconnu, 1);
    fabrique->SetValeurMax(inconnu, 9);
    fabrique->SetOptions(inconnu, OvPOInfinie);
    fabrique->NettoyerInterruption(inconnu);
    fabrique->Liberer(inconnu);
    // The answer is true for an unknown identifier, so a task that keeps asking after its box was
    // released is told to stop.
    EXPECT_TRUE(fabrique->Interruption(inconnu));
    EXPECT_TRUE(fabrique->GetScreenRect(inconnu).isNull());
    EXPECT_EQ(fabrique->Fiche(inconnu), nullptr);
    EXPECT_EQ(fabrique->CreationDifferee(inconnu), nullptr);
    EXPECT_EQ(NombreFichesPatience(), 0);
  }
}

}  // namespace
}  // namespace orvane
