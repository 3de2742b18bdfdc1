/*
 * Checks a main-loop service that owns a secondary thread and handles its end on the main thread.
 * Lancer hands the thread to the service, starts it and registers the service; once the thread has
 * ended, an idle pass unregisters the service, calls TraiterFinThread, frees the thread, then
 * calls ApresTraitement. A journal records these calls and a flag records the thread's
 * destruction. The tests also cover an exception in the handling, a stop, a destruction during the
 * work, and the waking of a sleeping loop.
 */
#include "application/boucle/service_traitement_long_bloquant_thread_secondaire.h"

#include "application/boucle/condition_attente_boucle_principale.h"

#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Journal = std::vector<std::string>;

// Work that lasts until it is released (or asked to stop), then answers 42.
class TThreadTravail : public TThread {
 public:
  explicit TThreadTravail(bool* detruit) : detruit_(detruit), liberation_(plateforme::CreerEvenement(false)) {}
  ~TThreadTravail() override {
    // The thread must be over before the handle it waits on is closed, and before this part of the
    // object, with its Execute and TerminatedSet, is gone.
    ArreterEtAttendre();
    plateforme::FermerHandle(liberation_);
    *detruit_ = true;
  }
  void Liberer() { plateforme::SignalerEvenement(liberation_); }

  // Written by the thread and read by the main one; it stays 0 when the thread was asked to stop.
  std::atomic<int> reponse{0};

 protected:
  void Execute() override {
    plateforme::AttendreEvenement(liberation_, false, plateforme::kDelaiInfini);
    if (!Terminated()) reponse = 42;
  }
  // Execute waits without limit, so a stop request must signal the event too, or waiting for the
  // thread would never end.
  void TerminatedSet() override { Liberer(); }

 private:
  bool* detruit_;
  int liberation_;
};

class TServiceEssai : public TServiceTraitementLongBloquantThreadSecondaire {
 public:
  explicit TServiceEssai(Journal* journal) : journal_(journal) {}

  // The service owns the thread: the pointer returned is good only until the service frees it.
  TThreadTravail* Lancer(bool* detruit) {
    auto* thread = new TThreadTravail(detruit);
    SetThreadSecondaire(thread);
    thread->Start();
    AjouterAuxServicesApplication();
    return thread;
  }

  bool echouer = false;
  bool quitter = false;

 protected:
  void TraiterFinThread() override {
    auto* thread = static_cast<TThreadTravail*>(ThreadSecondaire());
    journal_->push_back("fin " + std::to_string(thread->reponse.load()));
    // Already out of the main-loop services.
    if (TServicesApplication::Enlever(this)) journal_->push_back("encore enregistré");
    if (echouer) throw Exception(u"échec du traitement"_qs);
  }
  void ApresTraitement() override {
    // The thread is expected to be released by now; the longer text would betray one still held.
    journal_->push_back(ThreadSecondaire() ? "après, thread tenu" : "après");
    if (quitter) QCoreApplication::exit(0);
  }

 private:
  Journal* journal_;
};

// Waits on the thread itself, so the next pass is sure to find it ended. The limit of 10 s turns a
// stuck thread into a failure instead of a hang.
bool AttendreFin(TThread* thread) { return plateforme::AttendreEvenement(thread->HandleFin(), false, 10'000) == 1; }

class ThreadSecondaire : public testing::Test {
 protected:
  // A test left early by a failed ASSERT may still have the service registered.
  ~ThreadSecondaire() override { TServicesApplication::Enlever(service_.get()); }

  Journal journal_;
  bool detruit_ = false;
  // Declared last, hence destroyed first: freeing the thread writes detruit_, which must still
  // exist.
  IPtr<TServiceEssai> service_ = Creer<TServiceEssai>(&journal_);
};

TEST_F(ThreadSecondaire, LaFinEstTraiteeALaPremierePasseApresElle) {
  EXPECT_FALSE(service_->GetActif());
  TThreadTravail* thread = service_->Lancer(&detruit_);
  EXPECT_TRUE(service_->GetActif());
  // While it runs, the passes have nothing to do and let the loop sleep.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(journal_.empty());
  thread->Liberer();
  ASSERT_TRUE(AttendreFin(thread));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal_, (Journal{"fin 42", "après"}));
  EXPECT_TRUE(detruit_);
  EXPECT_FALSE(service_->GetActif());
  // Out of the services: nothing more.
  EXPECT_FALSE(TServicesApplication::Enlever(service_.get()));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal_.size(), 2u);
}

TEST_F(ThreadSecondaire, UneExceptionDuTraitementNeRetientPasLeThread) {
  service_->echouer = true;
  TThreadTravail* thread = service_->Lancer(&detruit_);
  thread->Liberer();
  ASSERT_TRUE(AttendreFin(thread));
  // Dropped by the pass, after the thread was freed; no ApresTraitement.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal_, (Journal{"fin 42"}));
  EXPECT_TRUE(detruit_);
  EXPECT_FALSE(service_->GetActif());
}

TEST_F(ThreadSecondaire, ArreterAttendLeThreadSansTraiterSaFin) {
  service_->Lancer(&detruit_);
  // Nobody releases the work here: the stop request ends the wait, and the journal stays empty
  // because the end is not handled.
  TServicesApplication::Arreter();
  EXPECT_TRUE(detruit_);
  EXPECT_TRUE(journal_.empty());
  EXPECT_FALSE(service_->GetActif());
  EXPECT_FALSE(TServicesApplication::Enlever(service_.get()));
  // Activating it again does nothing.
  service_->SetActif(true);
  EXPECT_FALSE(service_->GetActif());
}

TEST_F(ThreadSecondaire, DestructionLibereLeThread) {
  {
    IPtr<TServiceEssai> service = Creer<TServiceEssai>(&journal_);
    service->Lancer(&detruit_);
    // Taken out by hand, so that no later pass looks for a service that ends with this block while
    // its thread is still waiting.
    TServicesApplication::Enlever(service.get());
  }
  EXPECT_TRUE(detruit_);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(ThreadSecondaire, LaFinDuThreadReveilleLaBouclePrincipale) {
  QTimer garde;
  garde.setSingleShot(true);
  // If the end of the thread did not wake the loop, this guard would end it with 99 instead of the
  // expected 0.
  QObject::connect(&garde, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  garde.start(10'000);
  TThreadTravail* thread = nullptr;
  // The thread ends while the loop sleeps: only its end can wake the loop.
  QTimer::singleShot(0, [&] {
    thread = service_->Lancer(&detruit_);
    // Makes ApresTraitement leave the loop with 0, once the whole handling is done.
    service_->quitter = true;
    thread->Liberer();
  });
  EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  EXPECT_EQ(journal_, (Journal{"fin 42", "après"}));
  EXPECT_TRUE(detruit_);
}

}  // namespace
}  // namespace orvane
