#include "application/boucle/condition_attente_boucle_principale.h"

#include "foundation/systeme/attente_application.h"
#include "foundation/systeme/crochet_boucle_principale.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using Journal = std::vector<std::string>;

// A main-loop service that does what it is told and counts its calls.
class TServiceScript : public TServiceOrvaneNonReentrant {
 public:
  explicit TServiceScript(std::function<bool()> traitement) : traitement_(std::move(traitement)) {}
  bool Traiter() override {
    ++appels;
    return traitement_();
  }
  std::atomic<int> appels{0};

 private:
  std::function<bool()> traitement_;
};

// The services of a test, registered activated and taken out at the end;
// a watchdog ends a loop that would never end (exit code 99).
class BouclePrincipale : public testing::Test {
 protected:
  BouclePrincipale() {
    garde_.setSingleShot(true);
    QObject::connect(&garde_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    garde_.start(10'000);
  }
  ~BouclePrincipale() override {
    for (const IPtr<TServiceScript>& s : services_) TServicesApplication::Enlever(s.get());
  }

  TServiceScript* Service(TypeDeclenchementServiceOrvane declenchement, std::function<bool()> traitement) {
    services_.emplace_back(Creer<TServiceScript>(std::move(traitement)));
    TServicesApplication::Ajouter(services_.back().get(), declenchement, psiIndifferent, true);
    return services_.back().get();
  }

  static void QuitterPlusTard() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  }

  QTimer garde_;
  std::vector<IPtr<TServiceScript>> services_;
};

TEST_F(BouclePrincipale, UnServiceQuiAEncoreAFaireEmpecheLaBoucleDeDormir) {
  // No event arrives: only the services' answers keep the loop turning.
  for (TypeDeclenchementServiceOrvane declenchement : {dsiIdle, dsiBouclePrincApp}) {
    SCOPED_TRACE(static_cast<int>(declenchement));
    TServiceScript* s = nullptr;
    s = Service(declenchement, [&s] {
      if (s->appels < 50) return false;
      QCoreApplication::exit(0);
      return true;
    });
    EXPECT_EQ(ExecuterBouclePrincipale(), 0);
    EXPECT_GE(s->appels, 50);
    TServicesApplication::Enlever(s);
  }
}

TEST_F(BouclePrincipale, ServicesFinisLaBoucleDortJusquAUnEvenement) {
  TServiceScript* idle = Service(dsiIdle, [] { return true; });
  TServiceScript* boucle = Service(dsiBouclePrincApp, [] { return true; });
  int boucleALaSortie = -1;
  std::atomic<int> idleAvant{-1}, idleApres{-1}, boucleAvant{-1}, boucleApres{-1};
  std::thread observateur([&] {
    for (int i = 0; i < 1000 && idle->appels == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Whatever was pending at the start has been handled by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    idleAvant = idle->appels.load();
    boucleAvant = boucle->appels.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    idleApres = idle->appels.load();
    boucleApres = boucle->appels.load();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
          boucleALaSortie = boucle->appels;
          QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
  });
  EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  observateur.join();
  EXPECT_GE(idleAvant, 1);
  EXPECT_EQ(idleApres, idleAvant);
  EXPECT_EQ(boucleApres, boucleAvant);
  // The last pass of the loop's condition.
  EXPECT_EQ(boucle->appels, boucleALaSortie + 1);
}

TEST_F(BouclePrincipale, UnTraiterQuiAttendNEstPasReappele) {
  Journal journal;
  TServiceScript* autre = nullptr;
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  TServiceScript* attendant = Service(dsiIdle, [&] {
    journal.push_back("attend");
    // The nested wait ends once the other service has run three times in it.
    struct TCondition : TObjetInterfacable, IConditionFinDAttente {
      explicit TCondition(TServiceScript* s) : TObjetInterfacable(true), s_(s) {}
      bool EstAtteinte(bool, bool) override { return s_->appels >= 3; }
      bool GetInterface(const TGUID& iid, void** objet) override {
        return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) ||
               TObjetInterfacable::GetInterface(iid, objet);
      }
      TServiceScript* s_;
    };
    IPtr<IConditionFinDAttente> condition(Creer<TCondition>(autre));
    attente->Attendre(condition.get(), 0);
    journal.push_back("fin de l'attente");
    QuitterPlusTard();
    return true;
  });
  autre = Service(dsiIdle, [&] {
    journal.push_back("autre");
    // Still more to do at its third call, so that the wait tests its
    // condition again instead of sleeping.
    return autre->appels > 3;
  });
  EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  EXPECT_EQ(attendant->appels, 1);
  ASSERT_GE(journal.size(), 5u);
  EXPECT_EQ(Journal(journal.begin(), journal.begin() + 5),
            (Journal{"attend", "autre", "autre", "autre", "fin de l'attente"}));
}

TEST_F(BouclePrincipale, UneBoucleImbriqueeNeDemandePasLaConditionDeLaBouclePrincipale) {
  // The nested loop stands for any exec (a modal dialog, a menu, a message
  // box): its idle passes run, the main loop's condition waits for its end.
  bool imbriquee = false;
  int idleImbriquee = 0;
  int boucleImbriquee = 0;
  Service(dsiIdle, [&] {
    if (imbriquee) ++idleImbriquee;
    return true;
  });
  TServiceScript* boucle = Service(dsiBouclePrincApp, [&] {
    if (imbriquee) ++boucleImbriquee;
    return true;
  });
  int boucleApres = -1;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        QEventLoop locale;
        // Each tick wakes the nested loop, which then falls idle again.
        QTimer tic;
        int tics = 0;
        QObject::connect(&tic, &QTimer::timeout, [&] {
          if (++tics == 20) locale.exit(0);
        });
        tic.start(1);
        imbriquee = true;
        locale.exec();
        imbriquee = false;
        const int avant = boucle->appels;
        // Back in the main loop: its condition is asked again.
        QTimer::singleShot(20, [&, avant] {
          boucleApres = boucle->appels - avant;
          QCoreApplication::exit(0);
        });
      },
      Qt::QueuedConnection);
  EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  EXPECT_GE(idleImbriquee, 1);
  EXPECT_EQ(boucleImbriquee, 0);
  EXPECT_GE(boucleApres, 1);
}

TEST_F(BouclePrincipale, LaDernierePasseVoitLApplicationTerminee) {
  std::vector<bool> terminee;
  Service(dsiBouclePrincApp, [&] {
    terminee.push_back(ApplicationTerminee());
    return true;
  });
  EXPECT_FALSE(ApplicationTerminee());
  QTimer::singleShot(20, [] { QCoreApplication::exit(0); });
  EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  ASSERT_GE(terminee.size(), 2u);
  EXPECT_EQ(std::count(terminee.begin(), terminee.end(), true), 1);
  EXPECT_TRUE(terminee.back());
  // The waits of the main thread now end at once.
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  EXPECT_TRUE(attente->ArretApplicationDemande());
}

TEST_F(BouclePrincipale, LesAppelsDesThreadsDeTravailPassent) {
  std::thread::id threadAppel;
  std::thread travailleur([&] {
    TThread::Synchronize(nullptr, [&] { threadAppel = std::this_thread::get_id(); });
    QuitterPlusTard();
  });
  EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  travailleur.join();
  EXPECT_EQ(threadAppel, std::this_thread::get_id());
}

TEST(PasseInactivite, UnAppelDeThreadEnAttenteDemandeUnNouveauTour) {
  EXPECT_TRUE(TCrochetBouclePrincipale::PasseInactivite());
  std::atomic<bool> fait{false};
  std::thread travailleur([&] { TThread::Synchronize(nullptr, [&] { fait = true; }); });
  // The call waits for the main thread; the pass runs it and asks for another turn.
  bool tourDemande = false;
  for (int i = 0; i < 1000 && !fait; ++i) {
    tourDemande = !TCrochetBouclePrincipale::PasseInactivite() || tourDemande;
    if (!fait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  travailleur.join();
  EXPECT_TRUE(fait);
  EXPECT_TRUE(tourDemande);
  // The posted wake-up of the call is left to the next loop.
  QCoreApplication::processEvents();
}

TEST(TConditionAttenteBouclePrincipale, ServicesDeLaBoucleAvantBlocageSeulement) {
  IPtr<IConditionFinDAttente> condition(Creer<TConditionAttenteBouclePrincipale>());
  int appels = 0;
  bool encore = true;
  IPtr<TServiceScript> s(Creer<TServiceScript>([&] {
    ++appels;
    return !encore;
  }));
  TServicesApplication::Ajouter(s.get(), dsiBouclePrincApp, psiEnPremier, true);
  EXPECT_FALSE(condition->EstAtteinte(false, false));
  EXPECT_FALSE(condition->EstAtteinte(true, false));
  EXPECT_EQ(appels, 0);
  EXPECT_TRUE(condition->EstAtteinte(false, true));
  encore = false;
  EXPECT_FALSE(condition->EstAtteinte(true, true));
  EXPECT_EQ(appels, 2);
  TServicesApplication::Enlever(s.get());
}

}  // namespace
}  // namespace orvane
