/*
 * Checks the watchers that interrupt exchanges between interlocutors when they last too long. An
 * exchange is registered with DebutEchange and removed with FinEchange; while at least one is in
 * progress, the watcher's service is active and the application's idle pass makes it check the
 * time. An interruption answers the exchanges in progress and stays open until the last of them
 * ends, refusing new ones meanwhile. Time is a variable of the test that the watcher reads through
 * a lambda, so delays are exact and nothing really waits.
 */
#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"

#include "application/parametres/options_orvane.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/tests/echanges_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <tuple>
#include <vector>

namespace orvane {
namespace {

using test::kService;

class AttenteMax : public test::AttenteEssai {};

// A watcher that decides nothing by itself: the test interrupts it.
class TGestionAttenteManuelle : public TGestionAttenteMaxInterlocuteur {
 public:
  // Counts how often the idle pass reaches the watcher, which shows that an inactive service is
  // skipped.
  void Verifier() override { ++verifications; }
  int verifications = 0;
};

TEST_F(AttenteMax, EchangesEnCoursEtInterruption) {
  Preparer({1, 2, 3});
  const IPtr<TGestionAttenteManuelle> g(Creer<TGestionAttenteManuelle>());
  IServiceOrvane* service = g->Service();
  EXPECT_FALSE(service->GetActif());
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(g->verifications, 0);

  Debut(g.get(), 1);
  Debut(g.get(), 2);
  EXPECT_TRUE(service->GetActif());
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(g->verifications, 1);
  // A number not in progress, or of another interlocutor, changes nothing.
  g->FinEchange(a.get(), 9);
  // Number 1 is in progress for a, not for b: an exchange is identified by its interlocutor and
  // its number together.
  g->FinEchange(b.get(), 1);
  EXPECT_EQ(g->NombreEchanges(), 2u);

  // Each exchange in progress gets an interruption and then a termination, so two exchanges give
  // four entries. A second call during the same interruption adds none.
  g->Interrompre(u"stop"_qs);
  EXPECT_EQ(reponses,
            (QStringList{Interruption(u"stop"_qs), u"terminer 0"_qs, Interruption(u"stop"_qs), u"terminer 0"_qs}));
  g->Interrompre(u"encore"_qs);
  EXPECT_EQ(reponses.size(), 4);
  // Exchange 2 is still in progress, so the interruption stays open and number 3 must be refused.
  g->FinEchange(a.get(), 1);
  try {
    Debut(g.get(), 3);
    ADD_FAILURE() << "accepted during the interruption";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Interruption en cours."_qs);
  }
  EXPECT_TRUE(g->InterruptionEnCours());
  // Ending the last exchange closes the interruption and deactivates the service, after which
  // number 3 is accepted.
  g->FinEchange(a.get(), 2);
  EXPECT_FALSE(g->InterruptionEnCours());
  EXPECT_FALSE(service->GetActif());
  Debut(g.get(), 3);
  EXPECT_EQ(g->NombreEchanges(), 1u);
  g->FinEchange(a.get(), 3);
}

TEST_F(AttenteMax, UneInterruptionQuiEchoueNEmpechePasLesAutres) {
  Preparer({1, 2});
  const IPtr<TInterlocuteur> c = Nouvel(u"C"_qs);
  const IPtr<TGestionAttenteManuelle> g(Creer<TGestionAttenteManuelle>());
  // C's exchange comes first, and C is gone: its interruption raises.
  g->DebutEchange(c.get(), c->GetIdentifiant(), b->GetIdentifiant(), 1, 0);
  Debut(g.get(), 2);
  c->SetConnecte(false);
  // The error comes out after the remaining exchanges have been handled. If it stopped the loop at
  // C, the first in line, the answers for exchange 2 below would be missing.
  EXPECT_THROW(g->Interrompre(u"stop"_qs), Exception);
  EXPECT_EQ(reponses, (QStringList{Interruption(u"stop"_qs), u"terminer 0"_qs}));
  g->FinEchange(c.get(), 1);
  g->FinEchange(a.get(), 2);
}

struct LigneDelai {
  const char* nom;
  int32_t duree;
  // Exchanges: (number, begin, end or -1 while in progress).
  std::vector<std::tuple<int32_t, int64_t, int64_t>> echanges;
  // When the idle pass first interrupts; -1 for never (within the horizon).
  int64_t interruption;
};

TEST_F(AttenteMax, DelaiDUneSerieDEchanges) {
  // The deadline counts from the start of a series, meaning a stretch with at least one exchange
  // in progress. When exchange 1 ends at 20000 and 2 begins at 25000, a new series starts and the
  // limit is 25000 + 30000 = 55000. When 2 begins at 10000, the series runs unbroken from 0 and
  // the limit stays at 30000. A duration of 0 means no limit.
  const std::vector<LigneDelai> lignes = {
      {"sans limite", 0, {{1, 0, -1}}, -1},
      {"un echange", 30000, {{1, 0, -1}}, 30001},
      {"le second ne repousse pas l'echeance", 30000, {{1, 0, -1}, {2, 15000, -1}}, 30001},
      {"la serie suivante repart de son debut", 30000, {{1, 0, 20000}, {2, 25000, -1}}, 55001},
      {"les series se chevauchent", 30000, {{1, 0, 20000}, {2, 10000, -1}}, 30001},
  };
  for (const LigneDelai& l : lignes) {
    SCOPED_TRACE(l.nom);
    reponses.clear();
    Preparer({1, 2});
    maintenant = 0;
    const IPtr<TTimeoutInterlocuteur> g(Creer<TTimeoutInterlocuteur>(l.duree, [this] { return maintenant; }));
    int64_t interrompu = -1;
    for (maintenant = 0; maintenant <= 100000 && interrompu < 0; maintenant += 1000) {
      for (const auto& [numero, debut, fin] : l.echanges) {
        if (maintenant == debut) Debut(g.get(), numero);
        if (maintenant == fin) g->FinEchange(a.get(), numero);
      }
      // One idle pass just after the tick, another at the next millisecond.
      TServicesApplication::Invoquer(dsiIdle);
      // The watcher reads this same variable, so the step forward must be undone to keep the loop
      // on multiples of 1000, where the begin and end times of the rows are matched.
      ++maintenant;
      TServicesApplication::Invoquer(dsiIdle);
      --maintenant;
      if (g->InterruptionEnCours()) interrompu = maintenant + 1;
    }
    EXPECT_EQ(interrompu, l.interruption);
    // Every exchange in progress, and only those, was interrupted.
    const auto enCours =
        std::count_if(l.echanges.begin(), l.echanges.end(), [](const auto& e) { return std::get<2>(e) < 0; });
    EXPECT_EQ(reponses.count(Interruption(SDureeExecutionMaximaleDepassee.Charger())),
              l.interruption >= 0 ? enCours : 0);
    // Exchanges that already ended are ended again, which changes nothing.
    for (const auto& [numero, debut, fin] : l.echanges) g->FinEchange(a.get(), numero);
    EXPECT_EQ(g->NombreEchanges(), 0u);
    a->SetConnecte(false);
    b->SetConnecte(false);
  }
}

TEST_F(AttenteMax, LaDureeParDefautEstCelleDeLOption) {
  const int32_t avant = OptionsLibrairies().Interlocuteur.DelaiAttenteMax;
  EXPECT_EQ(avant, 30000);
  OptionsLibrairies().Interlocuteur.DelaiAttenteMax = 1234;
  const IPtr<TTimeoutInterlocuteur> g(Creer<TTimeoutInterlocuteur>());
  // The option is global and is restored before the checks, which also shows that the watcher took
  // its duration at construction. With no exchange in progress its deadline is the largest 64-bit
  // value, so none is ever due.
  OptionsLibrairies().Interlocuteur.DelaiAttenteMax = avant;
  EXPECT_EQ(g->Duree(), 1234);
  EXPECT_EQ(g->Echeance(), std::numeric_limits<int64_t>::max());
}

// Calls through the invokers over a channel that loses the requests: a call
// begun 15 s into a first one is interrupted with it, 30 s after the first began.
TEST_F(AttenteMax, LeDelaiInterromptDesAppelsImbriques) {
  const IPtr<TInterlocuteur> ia = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> ib = Nouvel(u"B"_qs);
  const auto canal = Relier(ia.get(), ib.get(), u"ab"_qs);
  canal->b->ferme = true;
  const IPtr<TTimeoutInterlocuteur> g(Creer<TTimeoutInterlocuteur>(30000, [this] { return maintenant; }));
  const IPtr<test::TAttenteEssai> attente(Creer<test::TAttenteEssai>());
  attente->limite = 1000;
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(0, attente.get(), g.get()));
  const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(ia.get(), ib->GetIdentifiant(), 0, 0);
  QStringList fins;
  // Records the outcome with the time at which the call returned or raised, so the list shows the
  // order in which nested calls unwind.
  const auto appeler = [&] {
    QByteArray resultat;
    QByteArray parametres;
    try {
      invocateur->Invoquer(resultat, kService, 0, parametres, 0, false);
      fins << u"fini à %1"_qs.arg(maintenant);
    } catch (const Exception& e) {
      fins << u"%1 à %2 : %3"_qs.arg(QString::fromUtf8(e.ClassName())).arg(maintenant).arg(e.Message());
    }
  };
  bool imbrique = false;
  // Time moves only here, by 500 ms a step, while a call waits for its answer. At 15000 the step
  // itself makes a call, which nests it inside the first one's wait.
  attente->pas = [&] {
    maintenant += 500;
    if (maintenant == 15000 && !imbrique) {
      imbrique = true;
      appeler();
      // Begun while the interruption is in progress: refused.
      appeler();
    }
    TServicesApplication::Invoquer(dsiIdle);
    file.Pomper();
  };
  appeler();
  const QString depasse = SDureeExecutionMaximaleDepassee.Charger();
  // Entries are in unwinding order: the nested call, the one refused because the outer exchange is
  // still open, then the outer call. At exactly 30000 the delay is not yet exceeded, so the
  // interruption falls on the next step, 30500.
  EXPECT_EQ(fins, (QStringList{u"EInterruptionAttenteReponse à 30500 : "_qs + depasse,
                               u"Exception à 30500 : Interruption en cours."_qs,
                               u"EInterruptionAttenteReponse à 30500 : "_qs + depasse}));
  EXPECT_FALSE(g->InterruptionEnCours());
  EXPECT_FALSE(g->Service()->GetActif());
  // Accepted again: this one is interrupted 30 s after its own start.
  fins.clear();
  imbrique = true;
  appeler();
  // Started at 30500, this call reaches its limit at 60500 and is interrupted one step later, at
  // 61000.
  EXPECT_EQ(fins, QStringList{u"EInterruptionAttenteReponse à 61000 : "_qs + depasse});
}

}  // namespace
}  // namespace orvane
