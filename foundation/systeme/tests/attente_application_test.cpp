#include "foundation/systeme/attente_application.h"

#include "foundation/services_application/services_application.h"
#include "foundation/systeme/crochet_boucle_principale.h"
#include "foundation/systeme/thread.h"
#include "signal_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using test::TSignal;

class TConditionScript : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TConditionScript(std::function<bool(bool)> reponse)
      : TObjetInterfacable(true), reponse_(std::move(reponse)) {}
  bool EstAtteinte(bool arretDemande, bool) override { return reponse_(arretDemande); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::function<bool(bool)> reponse_;
};

TEST(TAttenteApplicationSansFenetre, LaBouclePrincipaleTourneEtLeReveilTermine) {
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  // events posted to the main thread are handled during the wait
  bool appelTraite = false;
  QTimer::singleShot(0, [&] { appelTraite = true; });
  std::atomic<bool> pret{false};
  TSignal premierTest;
  IPtr<TConditionScript> condition(Creer<TConditionScript>([&](bool arret) {
    EXPECT_FALSE(arret);
    EXPECT_TRUE(attente->AttenteEnCours());
    premierTest.Signaler();
    return appelTraite && pret.load();
  }));
  IPtr<IReveilThread> reveil(attente.get());
  std::thread producteur([&] {
    ASSERT_TRUE(premierTest.Attendre());
    pret = true;
    reveil->Reveiller(nullptr);
  });
  attente->Attendre(condition.get(), 0);
  producteur.join();
  EXPECT_TRUE(appelTraite);
  EXPECT_FALSE(attente->AttenteEnCours());
}

TEST(TAttenteApplicationSansFenetre, LesAppelsSynchronisesPassentPendantLAttente) {
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  std::atomic<bool> fait{false};
  std::thread::id threadAppel;
  std::thread travailleur([&] {
    TThread::Synchronize(nullptr, [&] { threadAppel = std::this_thread::get_id(); });
    fait = true;
    attente->Reveiller(nullptr);
  });
  IPtr<TConditionScript> condition(Creer<TConditionScript>([&](bool) { return fait.load(); }));
  attente->Attendre(condition.get(), 0);
  travailleur.join();
  EXPECT_EQ(threadAppel, std::this_thread::get_id());
}

TEST(TAttenteApplicationSansFenetre, IntervallesImbriques) {
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  EXPECT_EQ(attente->IntervalleReveil(), 0);
  int64_t pendantInterieure = -1, pendantPlusLong = -1, apresInterieure = -1;
  int testsInterieure = 0;
  IPtr<TConditionScript> plusLong(Creer<TConditionScript>([&](bool) {
    pendantPlusLong = attente->IntervalleReveil();  // a longer interval keeps the shorter one
    return true;
  }));
  IPtr<TConditionScript> interieure(Creer<TConditionScript>([&](bool) {
    pendantInterieure = attente->IntervalleReveil();
    attente->Attendre(plusLong.get(), 500);
    // only the timer wakes this wait: the third test ends it
    return ++testsInterieure == 3;
  }));
  IPtr<TConditionScript> exterieure(Creer<TConditionScript>([&](bool) {
    if (apresInterieure >= 0) return true;
    attente->Attendre(interieure.get(), 5);
    apresInterieure = attente->IntervalleReveil();
    return false;
  }));
  attente->Attendre(exterieure.get(), 20);
  EXPECT_EQ(pendantInterieure, 5);
  EXPECT_EQ(pendantPlusLong, 5);
  EXPECT_EQ(apresInterieure, 20);
  EXPECT_EQ(testsInterieure, 3);
  EXPECT_EQ(attente->IntervalleReveil(), 0);
}

// Raises drapeau once, millisecondes from now, unless it is gone first: a
// timer owned by the test's scope cannot fire into a later test.
class TDrapeauDiffere {
 public:
  TDrapeauDiffere(bool& drapeau, int millisecondes) {
    minuterie_.setSingleShot(true);
    QObject::connect(&minuterie_, &QTimer::timeout, [&drapeau] { drapeau = true; });
    minuterie_.start(millisecondes);
  }

 private:
  QTimer minuterie_;
};

// A wait whose condition is reached at its third test, as only the timer
// wakes it (or a safety timer, which fails the test).
void AttendreTroisTests(TAttenteApplicationSansFenetre* attente, int64_t intervalle) {
  int tests = 0;
  bool secours = false;
  const TDrapeauDiffere minuterie(secours, 5000);
  IPtr<TConditionScript> condition(Creer<TConditionScript>([&](bool) { return ++tests >= 3 || secours; }));
  attente->Attendre(condition.get(), intervalle);
  EXPECT_FALSE(secours) << "le timer n'a pas réveillé l'attente";
  QCoreApplication::processEvents();
}

TEST(TAttenteApplicationSansFenetre, LeTimerDUneAttenteSertLaSuivantePuisSArrete) {
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  // waits one after the other, at the same interval or not, are each woken
  for (const int64_t intervalle : {5, 5, 10, 5}) {
    AttendreTroisTests(attente.get(), intervalle);
    EXPECT_EQ(attente->IntervalleReveil(), 0);
  }
  // no wait takes the timer back: it stops at its next timeout, so that a
  // wait without interval is not woken every 5 ms (about 20 times here)
  int tests = 0;
  bool fin = false;
  const TDrapeauDiffere minuterie(fin, 100);
  IPtr<TConditionScript> condition(Creer<TConditionScript>([&](bool) {
    ++tests;
    return fin;
  }));
  attente->Attendre(condition.get(), 0);
  EXPECT_LE(tests, 10);
}

TEST(TAttenteApplicationSansFenetre, ArretDeLApplication) {
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  std::atomic<int> tests{0};
  bool arretVu = false;
  IPtr<TConditionScript> condition(Creer<TConditionScript>([&](bool arret) {
    ++tests;
    arretVu = arret;
    return arret;  // a condition ends when the application stops
  }));
  TSignal enAttente;
  IPtr<TConditionScript> premier(Creer<TConditionScript>([&](bool arret) {
    enAttente.Signaler();
    return arret;
  }));
  std::thread arret([&] {
    ASSERT_TRUE(enAttente.Attendre());
    attente->SignalerArretApplication();
  });
  attente->Attendre(premier.get(), 0);
  arret.join();
  EXPECT_TRUE(attente->ArretApplicationDemande());
  // later waits ask with the flag from the start, and arm no timer
  attente->Attendre(condition.get(), 1000);
  EXPECT_TRUE(arretVu);
  EXPECT_EQ(tests.load(), 1);
  EXPECT_EQ(attente->IntervalleReveil(), 0);
}

TEST(TAttenteApplicationSansFenetre, HorsDuThreadPrincipalRefuse) {
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  IPtr<TConditionScript> condition(Creer<TConditionScript>([](bool) { return true; }));
  bool refuse = false;
  std::thread autre([&] {
    try {
      attente->Attendre(condition.get(), 0);
    } catch (const Exception&) {
      refuse = true;
    }
  });
  autre.join();
  EXPECT_TRUE(refuse);
  EXPECT_EQ(attente->DesactiverFenetres(), nullptr);
}

// A main-loop service that does what it is told in the passes that run
// just before the loop blocks, and counts them.
class TServiceAvantBlocage : public TServiceOrvaneNonReentrant {
 public:
  explicit TServiceAvantBlocage(std::function<bool()> traitement) : traitement_(std::move(traitement)) {}
  bool Traiter() override {
    if (!TCrochetBouclePrincipale::BlocageImminent()) return true;
    ++passes;
    return traitement_();
  }
  int passes = 0;

 private:
  std::function<bool()> traitement_;
};

// What a pass before blocking does (a delivery) may end the wait there: the
// wait ends with no other event. When it does not, the loop sleeps until
// what ends the wait comes, without turning meanwhile.
TEST(TAttenteApplicationSansFenetre, UnePasseAvantBlocageQuiAtteintLaConditionTermineLAttente) {
  for (const bool atteintePendantLaPasse : {true, false}) {
    SCOPED_TRACE(atteintePendantLaPasse);
    IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
    bool atteinte = false;
    bool fait = false;
    IPtr<TServiceAvantBlocage> service(Creer<TServiceAvantBlocage>([&] {
      if (fait) return true;
      fait = true;
      atteinte = atteintePendantLaPasse;
      return false;
    }));
    TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, true);
    bool garde = false;
    QTimer finGarde;
    finGarde.setSingleShot(true);
    QObject::connect(&finGarde, &QTimer::timeout, [&] { garde = true; });
    QTimer finTardive;
    finTardive.setSingleShot(true);
    QObject::connect(&finTardive, &QTimer::timeout, [&] { atteinte = true; });
    if (!atteintePendantLaPasse) finTardive.start(50);
    // A wait that the loop never wakes ends here, as a failure.
    finGarde.start(10000);
    IPtr<TConditionScript> condition(Creer<TConditionScript>([&](bool) { return atteinte || garde; }));
    attente->Attendre(condition.get(), 0);
    TServicesApplication::Enlever(service.get());
    EXPECT_FALSE(garde);
    EXPECT_TRUE(atteinte);
    EXPECT_LE(service->passes, 4);
  }
}

// Once a wait is over, the loop's turns run no idle pass before blocking,
// though the dispatcher stays connected; each following wait runs it again.
TEST(TAttenteApplicationSansFenetre, HorsDesAttentesLaBoucleNeFaitPasLaPasse) {
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  IPtr<TServiceAvantBlocage> service(Creer<TServiceAvantBlocage>([] { return true; }));
  TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, true);
  for (int tour = 0; tour < 3; ++tour) {
    SCOPED_TRACE(tour);
    bool atteinte = false;
    QTimer::singleShot(20, [&] { atteinte = true; });
    const int avant = service->passes;
    IPtr<TConditionScript> condition(Creer<TConditionScript>([&](bool) { return atteinte; }));
    attente->Attendre(condition.get(), 0);
    EXPECT_GT(service->passes, avant);
    const int apres = service->passes;
    bool fin = false;
    QTimer::singleShot(20, [&] { fin = true; });
    while (!fin) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(service->passes, apres);
  }
  TServicesApplication::Enlever(service.get());
}

// A wait inside a wait, started from the outer condition, from an event
// that the outer wait handles, or from an idle pass before blocking: the
// inner condition is asked only while the inner wait runs, at the inner
// wait's shorter interval, and the outer interval is back afterwards.
TEST(TAttenteApplicationSansFenetre, UneAttenteImbriqueeNeDemandePlusSaConditionApresSaFin) {
  enum Depart { DepuisLaCondition, DepuisUnEvenement, DepuisUnePasse };
  for (const Depart depart : {DepuisLaCondition, DepuisUnEvenement, DepuisUnePasse}) {
    SCOPED_TRACE(static_cast<int>(depart));
    IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
    std::vector<int64_t> intervalles;
    int appelsApresFin = 0;
    bool interieureEnCours = false;
    bool interieureFaite = false;
    int64_t apresInterieure = -1;
    IPtr<TConditionScript> interieure(Creer<TConditionScript>([&](bool) {
      if (!interieureEnCours) ++appelsApresFin;
      intervalles.push_back(attente->IntervalleReveil());
      // Only the timer wakes this wait: its second test after the first ends it.
      return intervalles.size() >= 3;
    }));
    const auto attendreInterieure = [&] {
      if (interieureFaite) return;
      interieureFaite = true;
      interieureEnCours = true;
      attente->Attendre(interieure.get(), 100);
      interieureEnCours = false;
      apresInterieure = attente->IntervalleReveil();
    };
    IPtr<TServiceAvantBlocage> service(Creer<TServiceAvantBlocage>([&] {
      if (depart == DepuisUnePasse) attendreInterieure();
      return true;
    }));
    TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, true);
    QTimer evenement;
    evenement.setSingleShot(true);
    QObject::connect(&evenement, &QTimer::timeout, [&] { attendreInterieure(); });
    if (depart == DepuisUnEvenement) evenement.start(0);
    bool fin = false;
    QTimer finExterieure;
    finExterieure.setSingleShot(true);
    QObject::connect(&finExterieure, &QTimer::timeout, [&] { fin = true; });
    IPtr<TConditionScript> exterieure(Creer<TConditionScript>([&](bool) {
      if (depart == DepuisLaCondition) attendreInterieure();
      if (interieureFaite && !interieureEnCours && !finExterieure.isActive() && !fin) finExterieure.start(450);
      return fin;
    }));
    attente->Attendre(exterieure.get(), 200);
    TServicesApplication::Enlever(service.get());
    EXPECT_TRUE(interieureFaite);
    EXPECT_EQ(appelsApresFin, 0);
    EXPECT_EQ(intervalles, (std::vector<int64_t>{100, 100, 100}));
    EXPECT_EQ(apresInterieure, 200);
  }
}

}  // namespace
}  // namespace orvane
