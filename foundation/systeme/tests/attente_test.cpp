/*
 * Checks the delay condition, the AttendreDelai helper and the blocking wait, from pure arithmetic
 * up to real threads. The delay tests replace time with a clock moved by hand, and a recording
 * wait shows what AttendreDelai passes on without blocking. In the threaded tests the condition
 * raises a signal when it is asked, so that the other thread wakes the wait only once it is under
 * way. Services go into a list shared through static calls, so a test that adds one has to remove
 * it before its locals disappear.
 */
#include "foundation/systeme/attente.h"

#include "foundation/services_application/services_application.h"
#include "foundation/systeme/attente_bloquante.h"
#include "signal_essai.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using test::TSignal;

// A clock that the test moves; each reading may also move it by a step.
struct THorlogeTest {
  TypeInstantCompteur maintenant = 1000;
  TypeInstantCompteur pas = 0;
  int lectures = 0;
  TSourceCompteur Source() {
    // The source keeps a pointer to the clock, so the clock has to outlive whatever reads it.
    return [this] {
      ++lectures;
      // The value is taken before the step: with pas at 1, successive readings give 1000, 1001,
      // 1002.
      const TypeInstantCompteur t = maintenant;
      maintenant += pas;
      return t;
    };
  }
};

// A condition that answers what its function says, counting the questions.
class TConditionScriptAttente : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TConditionScriptAttente(std::function<bool(bool)> reponse)
      : TObjetInterfacable(true), reponse_(std::move(reponse)) {}
  bool EstAtteinte(bool arretDemande, bool) override {
    ++questions;
    return reponse_(arretDemande);
  }
  std::atomic<int> questions{0};

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::function<bool(bool)> reponse_;
};

// A wait that only records what it is asked.
class TAttenteTemoin : public TObjetInterfacable, public IAttente {
 public:
  TAttenteTemoin() : TObjetInterfacable(true) {}
  void Reveiller(TThread*) override {}
  // Returns without asking the condition, and holds on to it so that the test can question it
  // after AttendreDelai has returned.
  void Attendre(IConditionFinDAttente* condition, int64_t intervalle) override {
    conditions.emplace_back(condition);
    intervalles.push_back(intervalle);
  }
  bool AttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  std::vector<IPtr<IConditionFinDAttente>> conditions;
  std::vector<int64_t> intervalles;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(TConditionAttenteDelai, EcheanceStrictementDepassee) {
  THorlogeTest horloge;
  // Created at 1000 with a delay of 50, the deadline is 1050; a reading equal to it is not yet
  // past, 1051 is.
  IPtr<TConditionAttenteDelai> c(Creer<TConditionAttenteDelai>(50, horloge.Source()));
  EXPECT_EQ(c->Echeance(), 1050);
  horloge.maintenant = 1050;
  EXPECT_FALSE(c->EstAtteinte(false, false));
  horloge.maintenant = 1051;
  EXPECT_TRUE(c->EstAtteinte(false, false));
  // remembered: the clock is no longer read
  horloge.maintenant = 0;
  // The clock now stands far before the deadline, so only a remembered answer can still be true.
  const int lectures = horloge.lectures;
  EXPECT_TRUE(c->EstAtteinte(false, false));
  EXPECT_EQ(horloge.lectures, lectures);
}

// The clock stays at 1000 and the deadline is 61000, so the first true can come only from the stop
// request, and the second, asked without it, only from memory.
TEST(TConditionAttenteDelai, ArretDemandeAtteintEtLeReste) {
  THorlogeTest horloge;
  IPtr<TConditionAttenteDelai> c(Creer<TConditionAttenteDelai>(60000, horloge.Source()));
  EXPECT_TRUE(c->EstAtteinte(true, false));
  EXPECT_TRUE(c->EstAtteinte(false, false));
}

// 1000 + INT64_MAX does not fit in 64 bits: the deadline is held at the maximum, which no reading
// can strictly exceed.
TEST(TConditionAttenteDelai, DelaiExtremeSansDebordement) {
  THorlogeTest horloge;
  IPtr<TConditionAttenteDelai> c(Creer<TConditionAttenteDelai>(INT64_MAX, horloge.Source()));
  EXPECT_EQ(c->Echeance(), INT64_MAX);
  horloge.maintenant = INT64_MAX;
  EXPECT_FALSE(c->EstAtteinte(false, false));
}

TEST(AttendreDelai, DelaiNulNeCreeRien) {
  THorlogeTest horloge;
  IPtr<TAttenteTemoin> attente(Creer<TAttenteTemoin>());
  // A zero delay returns before the clock is read and before the wait is called.
  AttendreDelai(attente.get(), 0, horloge.Source());
  EXPECT_TRUE(attente->conditions.empty());
  EXPECT_EQ(horloge.lectures, 0);
}

TEST(AttendreDelai, DelaiDevientIntervalleEtEcheance) {
  THorlogeTest horloge;
  IPtr<TAttenteTemoin> attente(Creer<TAttenteTemoin>());
  // The same 2000 serves twice: as the wake-up interval, and added to the reading of 1000 to give
  // the deadline 3000.
  AttendreDelai(attente.get(), 2000, horloge.Source());
  ASSERT_EQ(attente->conditions.size(), 1u);
  EXPECT_EQ(attente->intervalles[0], 2000);
  horloge.maintenant = 3000;
  EXPECT_FALSE(attente->conditions[0]->EstAtteinte(false, false));
  horloge.maintenant = 3001;
  EXPECT_TRUE(attente->conditions[0]->EstAtteinte(false, false));
}

TEST(AttendreDelai, AvecAttenteBloquante) {
  IPtr<IAttente> attente(new TAttenteBloquante(false));
  {  // negative delay: the deadline lies in the past, one test is enough
    THorlogeTest horloge;
    // The deadline is 1000 - 5 = 995, and the first test reads 1000, already past it.
    AttendreDelai(attente.get(), -5, horloge.Source());
    EXPECT_EQ(horloge.lectures, 2);  // creation, one test
  }
  {  // the interval bounds a blocked pass when nothing wakes the waiter
    THorlogeTest horloge;
    horloge.pas = 1;  // deadline 1001; tests read 1001 (not past), then 1002
    AttendreDelai(attente.get(), 1, horloge.Source());
    // Creation took the reading 1000, and the two tests took the other two.
    EXPECT_EQ(horloge.lectures, 3);
  }
}

TEST(ExceptionArretApplication, AbandonSilencieux) {
  const EAbort e = ExceptionArretApplication();
  EXPECT_STREQ(e.ClassName(), "EAbort");
  EXPECT_EQ(e.Message(), u"Arrêt de l'application en cours..."_qs);
}

TEST(TAttenteBloquante, IntervalleNulBloqueJusquAuReveil) {
  IPtr<IAttente> attente(new TAttenteBloquante(false));
  std::atomic<bool> pret{false};
  TSignal enAttente;
  IPtr<TConditionScriptAttente> condition(Creer<TConditionScriptAttente>([&](bool arret) {
    EXPECT_FALSE(arret);
    EXPECT_TRUE(attente->AttenteEnCours());
    // Raised before pret is read, so the wake-up may come before the wait has blocked; the wait
    // must then still take it into account.
    enAttente.Signaler();
    return pret.load();
  }));
  IPtr<IReveilThread> reveil = attente;
  std::thread producteur([&] {
    ASSERT_TRUE(enAttente.Attendre());
    // Set before the wake-up: a waiter woken first could read false and block again, with no other
    // wake-up to come.
    pret = true;
    reveil->Reveiller(nullptr);
  });
  attente->Attendre(condition.get(), 0);
  producteur.join();
  EXPECT_TRUE(pret.load());
  EXPECT_FALSE(attente->AttenteEnCours());
  EXPECT_EQ(attente->DesactiverFenetres(), nullptr);
}

TEST(TAttenteBloquante, AttentesImbriqueesEtExceptionDeLaCondition) {
  IPtr<IAttente> attente(new TAttenteBloquante(false));
  int interieures = 0;
  IPtr<TConditionScriptAttente> interieure(Creer<TConditionScriptAttente>([&](bool) {
    ++interieures;
    EXPECT_TRUE(attente->AttenteEnCours());
    return true;
  }));
  IPtr<TConditionScriptAttente> exterieure(Creer<TConditionScriptAttente>([&](bool) {
    attente->Attendre(interieure.get(), 0);  // nested: the counter goes to 2 and back
    throw EConvertError(u"condition en échec"_qs);
    // Never reached, but it gives the lambda the bool return type that std::function<bool(bool)>
    // needs.
    return false;
  }));
  EXPECT_THROW(attente->Attendre(exterieure.get(), 0), EConvertError);
  EXPECT_EQ(interieures, 1);
  // The count of waits in progress has to come back to zero when an exception leaves the wait,
  // too.
  EXPECT_FALSE(attente->AttenteEnCours());
}

// Fails the test instead of hanging it when a wait blocks where it should not:
// after ten seconds it wakes the wait and notes that it had to.
class TGardeBlocage {
 public:
  explicit TGardeBlocage(IReveilThread* reveil)
      : reveil_(reveil), garde_([this] {
          // A true answer means that the destructor signalled in time, and the thread ends without
          // touching the wait.
          if (fini_.Attendre()) return;
          aduReveiller_ = true;
          // One wake-up may release only one blocked pass, so they are repeated until the test
          // leaves the guard's scope.
          while (!fini_.EstSignale()) {
            reveil_->Reveiller(nullptr);
            std::this_thread::yield();
          }
        }) {}
  // The signal comes before the join, which would otherwise last until the ten seconds are over.
  ~TGardeBlocage() {
    fini_.Signaler();
    garde_.join();
  }
  bool AduReveiller() const { return aduReveiller_; }

 private:
  // Not owned: the wait has to outlive the guard, which is why the test using it declares the
  // guard in an inner block.
  IReveilThread* reveil_;
  TSignal fini_;
  std::atomic<bool> aduReveiller_{false};
  // Declared last because members are built in this order: the thread starts at once and uses the
  // three fields above.
  std::thread garde_;
};

class TServiceScript : public TServiceOrvaneNonReentrant {
 public:
  explicit TServiceScript(std::function<bool()> execution) : execution_(std::move(execution)) {}
  bool Traiter() override { return execution_(); }

 private:
  std::function<bool()> execution_;
};

TEST(TAttenteBloquante, ServicesDuRalentiPendantLAttente) {
  std::vector<QString> journal;
  int aFaire = 3;
  IPtr<IServiceOrvane> service(Creer<TServiceScript>([&] {
    journal.push_back(u"service"_qs);
    // False means that more remains to be done. From 3, the runs leave 2 and 1 and answer false,
    // then leave 0 and answer true.
    return --aFaire <= 0;
  }));
  TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, true);
  IPtr<TConditionScriptAttente> condition(Creer<TConditionScriptAttente>([&](bool) {
    journal.push_back(u"condition"_qs);
    return aFaire <= 0;
  }));
  IPtr<IAttente> attente(new TAttenteBloquante(true));
  {
    // the services have more to do twice: no blocking in between, and once
    // they are done with the condition reached the wait ends without blocking
    TGardeBlocage garde(attente.get());
    attente->Attendre(condition.get(), 0);
    EXPECT_FALSE(garde.AduReveiller());
  }
  TServicesApplication::Enlever(service.get());
  // The condition is asked first, then again after each of the three service runs; the fourth
  // question finds aFaire at 0 and ends the wait, which makes seven entries.
  const std::vector<QString> attendu = {u"condition"_qs, u"service"_qs, u"condition"_qs, u"service"_qs,
                                        u"condition"_qs, u"service"_qs, u"condition"_qs};
  EXPECT_EQ(journal, attendu);

  // without the flag the services are left alone
  aFaire = 5;
  journal.clear();
  IPtr<IAttente> sansServices(new TAttenteBloquante(false));
  IPtr<TConditionScriptAttente> atteinte(Creer<TConditionScriptAttente>([](bool) { return true; }));
  sansServices->Attendre(atteinte.get(), 0);
  EXPECT_EQ(aFaire, 5);
}

// The counterpart of the previous test: the service has nothing more to do but the condition is
// still false, so the wait has to sleep until the producer wakes it.
TEST(TAttenteBloquante, ServicesFinisEtConditionNonAtteinteBloquent) {
  IPtr<IServiceOrvane> service(Creer<TServiceScript>([] { return true; }));
  TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, true);
  IPtr<IAttente> attente(new TAttenteBloquante(true));
  std::atomic<bool> pret{false};
  TSignal bloque;
  IPtr<TConditionScriptAttente> condition(Creer<TConditionScriptAttente>([&](bool) {
    // Signals only while the answer is still to be false, which lets the producer go on after the
    // first question.
    if (!pret) bloque.Signaler();
    return pret.load();
  }));
  IPtr<IReveilThread> reveil = attente;
  std::thread producteur([&] {
    ASSERT_TRUE(bloque.Attendre());
    pret = true;
    reveil->Reveiller(nullptr);
  });
  attente->Attendre(condition.get(), 0);
  producteur.join();
  // The service is removed once the wait is over, so that later tests do not run it.
  TServicesApplication::Enlever(service.get());
  EXPECT_TRUE(pret.load());
}

}  // namespace
}  // namespace orvane
