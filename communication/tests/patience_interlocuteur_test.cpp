/*
 * Checks the feedback given while calls are pending: an hourglass cursor at once, then a dialog
 * once a delay has passed, and the user's interruption. The fixture replaces the surroundings with
 * recorders: a hook collects cursor changes, a windowless factory holds the progress states, and
 * the clock is the variable maintenant. Time moves only when a test sets it, and a test runs the
 * idle services through Passe to let the object react.
 */
#include "communication/interlocuteurs/patience_interlocuteur.h"

#include "communication/interlocuteurs/curseur_ecran.h"
#include "communication/tests/echanges_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

namespace orvane {
namespace {

class Patience : public test::AttenteEssai {
 protected:
  Patience() : formes(Creer<TFabriqueProgressionAsyncSansFenetre>()) {
    // The hook captures the fixture, so the destructor has to replace it with an empty one;
    // otherwise a later cursor change would write to a destroyed list.
    DefinirCrochetCurseurEcran([this](int32_t c) { curseurs << c; });
  }
  ~Patience() override { DefinirCrochetCurseurEcran({}); }

  IPtr<TPatienceInterlocuteur> Nouvelle(bool avecInterruption) {
    return IPtr<TPatienceInterlocuteur>(
        Creer<TPatienceInterlocuteur>(avecInterruption, formes.get(), [this] { return maintenant; }));
  }
  // The state of the busy period's progress in the forms; nullopt when idle.
  std::optional<TEtatProgressionSansFenetre> Etat(TPatienceInterlocuteur* p) const {
    // The cast gives null when there is no progress, which is how idle becomes nullopt.
    auto* progression = dynamic_cast<TProgressionFabriqueAsync*>(p->Progression().get());
    return progression ? formes->Etat(progression->Identifiant()) : std::nullopt;
  }
  void DemanderInterruption(TPatienceInterlocuteur* p) {
    formes->DemanderInterruption(dynamic_cast<TProgressionFabriqueAsync*>(p->Progression().get())->Identifiant());
  }
  // The idle pass at that time.
  void Passe(int64_t t) {
    // The clock is set before the idle services run, since the object under test reads it through
    // the lambda passed by Nouvelle.
    maintenant = t;
    TServicesApplication::Invoquer(dsiIdle);
  }

  IPtr<TFabriqueProgressionAsyncSansFenetre> formes;
  QList<int32_t> curseurs;
};

TEST_F(Patience, SablierPuisDialogueApresLeDelai) {
  Preparer({1, 2});
  const IPtr<TPatienceInterlocuteur> p = Nouvelle(true);
  EXPECT_FALSE(p->Progression());
  maintenant = 1000;
  Debut(p.get(), 1);
  EXPECT_EQ(curseurs, QList<int32_t>{kCurseurSablier});
  ASSERT_TRUE(Etat(p.get()));
  EXPECT_EQ(Etat(p.get())->Options, TOvPatienceOptions(OvPOAvecInterruption | OvPOInfinie));
  EXPECT_TRUE(Etat(p.get())->Caption.isEmpty());
  Debut(p.get(), 2);
  EXPECT_EQ(curseurs.size(), 1);
  // The period began at 1000, so 4000 is exactly 3000 later and still hidden; the dialog needs
  // strictly more, reached at 4001.
  Passe(4000);
  EXPECT_FALSE(Etat(p.get())->Affichee);
  Passe(4001);
  EXPECT_TRUE(Etat(p.get())->Affichee);

  // Holding this reference keeps the old progress alive, so the comparison with the next period's
  // progress cannot be fooled by a reused address.
  const IPtr<IProgression> premiere = p->Progression();
  p->FinEchange(a.get(), 1);
  EXPECT_EQ(p->Progression(), premiere);
  p->FinEchange(a.get(), 2);
  EXPECT_EQ(curseurs, (QList<int32_t>{kCurseurSablier, kCurseurDefaut}));
  EXPECT_FALSE(p->Progression());
  EXPECT_EQ(formes->NombreProgressions(), 1u);  // held by premiere alone
  EXPECT_TRUE(reponses.isEmpty());

  // The next busy period has a fresh progress, hidden again.
  Debut(p.get(), 1);
  EXPECT_NE(p->Progression(), premiere);
  EXPECT_FALSE(Etat(p.get())->Affichee);
  p->FinEchange(a.get(), 1);
}

TEST_F(Patience, UnAppelReponduAvantLeDelaiNeMontreQueLeSablier) {
  Preparer({1});
  const IPtr<TPatienceInterlocuteur> p = Nouvelle(false);
  Debut(p.get(), 1);
  EXPECT_EQ(Etat(p.get())->Options, TOvPatienceOptions(OvPOInfinie));
  Passe(3000);
  EXPECT_FALSE(Etat(p.get())->Affichee);
  p->FinEchange(a.get(), 1);
  EXPECT_EQ(curseurs, (QList<int32_t>{kCurseurSablier, kCurseurDefaut}));
  EXPECT_EQ(formes->NombreProgressions(), 0u);
}

class TPatienceSansAffichage : public TPatienceInterlocuteur {
 public:
  using TPatienceInterlocuteur::TPatienceInterlocuteur;
  bool AutoriserAffichage() override {
    // Counts the requests and refuses each one, so the test can tell "not yet asked" from "asked
    // and refused".
    ++demandes;
    return false;
  }
  int demandes = 0;
};

TEST_F(Patience, LeDialogueAttendLAccordDAutoriserAffichage) {
  Preparer({1});
  const IPtr<TPatienceSansAffichage> p(
      Creer<TPatienceSansAffichage>(true, formes.get(), [this] { return maintenant; }));
  Debut(p.get(), 1);
  Passe(2000);
  EXPECT_EQ(p->demandes, 0);
  Passe(60000);
  EXPECT_EQ(p->demandes, 1);
  EXPECT_FALSE(Etat(p.get())->Affichee);
  p->FinEchange(a.get(), 1);
}

TEST_F(Patience, InterruptionDemandeeParLUtilisateur) {
  Preparer({1, 2, 3});
  const IPtr<TPatienceInterlocuteur> p = Nouvelle(true);
  Debut(p.get(), 1);
  Debut(p.get(), 2);
  Passe(3001);
  EXPECT_TRUE(Etat(p.get())->Affichee);
  EXPECT_TRUE(reponses.isEmpty());
  DemanderInterruption(p.get());
  Passe(3002);
  const QString message = SAppelInterrompuParUtilisateur.Charger();
  // Both pending calls get the interruption message followed by their end, four entries in all.
  EXPECT_EQ(reponses, (QStringList{Interruption(message), u"terminer 0"_qs, Interruption(message), u"terminer 0"_qs}));
  // While the interrupted calls have not ended, a new one is refused; the two FinEchange below
  // lift that state.
  EXPECT_THROW(Debut(p.get(), 3), Exception);
  p->FinEchange(a.get(), 1);
  p->FinEchange(a.get(), 2);
  EXPECT_FALSE(p->InterruptionEnCours());
  EXPECT_EQ(curseurs.back(), kCurseurDefaut);
  // A new busy period is not interrupted by the request of the last one.
  Debut(p.get(), 3);
  Passe(10000);
  // Still the four entries from before: the late pass added no interruption for call 3.
  EXPECT_EQ(reponses.size(), 4);
  p->FinEchange(a.get(), 3);
}

TEST_F(Patience, SansFormesDonneesLaPatienceSePasseDeFenetres) {
  Preparer({1});
  // Neither factory nor clock is passed, so the defaults must still supply a progress, one that is
  // not displayed.
  const IPtr<TPatienceInterlocuteur> p(Creer<TPatienceInterlocuteur>(false));
  Debut(p.get(), 1);
  ASSERT_TRUE(p->Progression());
  EXPECT_FALSE(p->Progression()->EstAffichee());
  p->FinEchange(a.get(), 1);
}

}  // namespace
}  // namespace orvane
