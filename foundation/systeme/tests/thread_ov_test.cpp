/*
 * Exercises the life of a thread object from Start to Free: end-of-initialisation signal,
 * exceptions carried to the waiting thread, wake-ups at the end, and calls run on the main thread.
 * Most tests give a scripted thread a lambda to run as Execute, start it, wait, then check what
 * crossed over. Thread objects are created with new and released by Free, which stops and joins
 * the thread before deleting it; the pointer is dead afterwards. The test body plays the main
 * thread, so its waits are also what runs synchronised calls.
 */
#include "foundation/systeme/thread_ov.h"

#include "foundation/systeme/attente_bloquante.h"
#include "signal_essai.h"
#include "testing/memoire_essai.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using test::TSignal;

// A thread whose Execute plays the script it is given; it can block until
// Terminate is called.
class TThreadScenario : public TOvThread {
 public:
  using Script = std::function<void(TThreadScenario&)>;
  TThreadScenario(IReveilThread* reveil, bool avecInitialisation, Script script)
      : TOvThread(reveil, avecInitialisation), script_(std::move(script)) {}
  // The stop must happen here, not only in the base destructor: by then script_ and arret_ would
  // be destroyed and Terminate would no longer reach this class's TerminatedSet, leaving a blocked
  // script without its signal.
  ~TThreadScenario() override { ArreterEtAttendre(); }

  void AttendreTerminate() { ASSERT_TRUE(arret_.Attendre()); }
  void Retour(int32_t valeur) { SetReturnValue(valeur); }
  using TThread::Synchronize;

  std::atomic<int> executions{0};

 protected:
  void Execute() override {
    ++executions;
    script_(*this);
  }
  // Terminate calls this on the caller's thread, after setting the flag, which is what frees a
  // script blocked in AttendreTerminate.
  void TerminatedSet() override { arret_.Signaler(); }

 private:
  Script script_;
  TSignal arret_;
};

// Records the wake-ups it receives and whether the thread had finished then.
class TReveilTemoin : public TObjetInterfacable, public IReveilThread {
 public:
  TReveilTemoin() : TObjetInterfacable(true) {}
  void Reveiller(TThread* thread) override {
    thread_ = thread;
    finiAuReveil_ = thread->Finished();
    // Called on the ending thread, hence the atomics. The count is raised last, so a reader that
    // sees it also sees the two values stored before it.
    ++reveils_;
  }
  std::atomic<TThread*> thread_{nullptr};
  std::atomic<bool> finiAuReveil_{false};
  std::atomic<int> reveils_{0};

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IReveilThread>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(TOvThread, FinInitialisationSignaleeAvantLaFin) {
  TThreadScenario* t = new TThreadScenario(nullptr, true, [](TThreadScenario& s) {
    s.SignalerFinInitialisation();
    s.AttendreTerminate();
  });
  t->Start();
  t->AttendreFinInitialisation();  // returns while the thread still runs
  EXPECT_FALSE(t->Finished());
  // a running thread has no exception to give
  EXPECT_FALSE(t->GetExceptionNonGeree(false, false));
  // Asking for an exception to be created changes nothing here: GetExceptionNonGeree tests
  // Finished first and returns an empty result.
  EXPECT_FALSE(t->GetExceptionNonGeree(true, true));
  t->Terminate();
  t->AttendreArret();
  EXPECT_TRUE(t->Finished());
  t->Free();
}

TEST(TOvThread, ExceptionAvantLaFinInitialisationRemonteTelleQuelle) {
  TThreadScenario* t =
      new TThreadScenario(nullptr, true, [](TThreadScenario&) { throw EListError(u"Index hors limites (7)"_qs); });
  t->Start();
  // The exception is stored before the end is signalled, so after WaitFor it can be read without a
  // race.
  t->WaitFor();
  // kept by the thread until someone takes it over
  const Exception* gardee = t->GetExceptionNonGeree(false, false).get();
  ASSERT_NE(gardee, nullptr);
  EXPECT_EQ(t->GetExceptionNonGeree(false, false).get(), gardee);
  try {
    t->AttendreFinInitialisation();
    ADD_FAILURE() << "AttendreFinInitialisation should raise";
  } catch (const EListError& e) {
    EXPECT_EQ(&e, gardee);  // the very object raised by Execute
    EXPECT_EQ(e.Message(), u"Index hors limites (7)"_qs);
  }
  // taken over: the thread no longer holds it
  EXPECT_FALSE(t->GetExceptionNonGeree(false, false));
  t->Free();
}

TEST(TOvThread, FinSansSignalNiExceptionDonneAucunMessage) {
  TThreadScenario* t = new TThreadScenario(nullptr, true, [](TThreadScenario&) {});
  t->Start();
  try {
    t->AttendreFinInitialisation();
    ADD_FAILURE() << "AttendreFinInitialisation should raise";
  } catch (const EAbort&) {
    ADD_FAILURE() << "a plain Exception is expected";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), u"Aucun message"_qs);
  }
  t->Free();
}

TEST(TOvThread, SignalPuisExceptionLaisseLExceptionAAttendreArret) {
  TThreadScenario* t = new TThreadScenario(nullptr, true, [](TThreadScenario& s) {
    s.SignalerFinInitialisation();
    throw ERangeError(u"hors limites"_qs);
  });
  t->Start();
  t->WaitFor();
  // both the event and the end are signalled: the event wins
  EXPECT_NO_THROW(t->AttendreFinInitialisation());
  EXPECT_THROW(t->AttendreArret(), ERangeError);
  // AttendreArret took it over
  EXPECT_FALSE(t->GetExceptionNonGeree(false, false));
  // The first AttendreArret emptied the thread's exception by exchange, so a second call waits for
  // nothing and raises nothing.
  EXPECT_NO_THROW(t->AttendreArret());
  t->Free();
}

TEST(TOvThread, AttendreFinInitialisationSansEvenementEstUneErreur) {
  TThreadScenario* t = new TThreadScenario(nullptr, false, [](TThreadScenario&) {});
  t->Start();
  EXPECT_THROW(t->AttendreFinInitialisation(), Exception);
  t->Free();
}

TEST(TThread, ExceptionsHorsDeLaFamilleDevenuesException) {
  struct Cas {
    const char* nom;
    std::function<void()> lever;
    QString message;
  };
  // An exception outside the Exception family is converted on the thread: a std::exception keeps
  // its what() text, while a thrown int such as 42 has none and gets the default message.
  const std::vector<Cas> cas = {
      {"exception standard", [] { throw std::runtime_error("disque plein"); }, u"disque plein"_qs},
      {"autre objet", [] { throw 42; }, u"Aucun message"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The script refers to c, which is sound because AttendreArret joins the thread before the
    // loop moves on.
    TThreadScenario* t = new TThreadScenario(nullptr, false, [&](TThreadScenario&) { c.lever(); });
    t->Start();
    try {
      t->AttendreArret();
      ADD_FAILURE() << "AttendreArret should raise";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    t->Free();
  }
}

TEST(TThread, ExceptionRemiseSurvitAuThread) {
  // the exception held by the thread and one handed out both stay valid
  TExceptionNonGeree remise;
  {
    TThreadScenario* t = new TThreadScenario(nullptr, false, [](TThreadScenario&) { throw EReadError(u"lu"_qs); });
    t->Start();
    t->WaitFor();
    // With false as first argument the thread keeps its exception, and both holders share one
    // object by reference count. Deleting the thread drops only its own share.
    remise = t->GetExceptionNonGeree(false, false);
    t->Free();  // still holding it
  }
  ASSERT_TRUE(remise);
  EXPECT_EQ(remise->Message(), u"lu"_qs);
  EXPECT_THROW(remise.Relever(), EReadError);
}

TEST(TOvThread, ReveilApresFinished) {
  IPtr<TReveilTemoin> temoin(Creer<TReveilTemoin>());
  TThreadScenario* t = new TThreadScenario(temoin.get(), false, [](TThreadScenario&) {});
  t->Start();
  t->WaitFor();
  // No extra wait is needed: the thread sets Finished, gives the wake-up and only then signals the
  // end that WaitFor waits for.
  EXPECT_EQ(temoin->reveils_.load(), 1);
  EXPECT_EQ(temoin->thread_.load(), t);
  EXPECT_TRUE(temoin->finiAuReveil_.load());
  t->Free();
  // the thread held its own reference until it was destroyed
  EXPECT_EQ(temoin->RefCount(), 1);
}

// Globals because the main-thread hook is a plain function pointer: the lambda that fills them
// cannot capture anything.
std::atomic<int> g_reveilsPrincipal{0};
std::atomic<bool> g_finiAuReveilPrincipal{false};

TEST(TThread, ReveilParDefautPasseParLeThreadPrincipal) {
  g_reveilsPrincipal = 0;
  g_finiAuReveilPrincipal = false;
  const TReveilThreadPrincipal ancien = TThread::DefinirReveilThreadPrincipal([](TThread* t) {
    g_finiAuReveilPrincipal = t->Finished();
    ++g_reveilsPrincipal;
  });
  TThreadScenario* t = new TThreadScenario(nullptr, false, [](TThreadScenario&) {});
  t->Start();
  t->WaitFor();
  TThread::DefinirReveilThreadPrincipal(ancien);
  EXPECT_EQ(g_reveilsPrincipal.load(), 1);
  EXPECT_TRUE(g_finiAuReveilPrincipal.load());
  t->Free();
}

TEST(TOvThread, AttenteBloquanteReveilleeParLaFinDuThread) {
  IPtr<IAttente> attente(new TAttenteBloquante(false));
  TThreadScenario* t = new TThreadScenario(attente.get(), false, [](TThreadScenario&) {});

  class TConditionFini : public TObjetInterfacable, public IConditionFinDAttente {
   public:
    explicit TConditionFini(TThread* t) : TObjetInterfacable(true), t_(t) {}
    bool EstAtteinte(bool, bool) override { return t_->Finished(); }

   protected:
    bool GetInterface(const TGUID& iid, void** objet) override {
      return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) ||
             TObjetInterfacable::GetInterface(iid, objet);
    }

   private:
    // Not owned. The condition outlives the thread object in this test, so it must not be
    // evaluated after Free.
    TThread* t_;
  };
  IPtr<IConditionFinDAttente> fini(Creer<TConditionFini>(t));
  t->Start();
  attente->Attendre(fini.get(), 0);  // no interval: only the thread's wake-up ends it
  EXPECT_TRUE(t->Finished());
  t->Free();
}

TEST(TThread, SynchronizeEtOnTerminateTournentDansLeThreadPrincipal) {
  std::thread::id synchronise, termine;
  TThreadScenario* t = new TThreadScenario(nullptr, false, [&](TThreadScenario& s) {
    s.Synchronize([&] { synchronise = std::this_thread::get_id(); });
    s.Retour(7);
  });
  // Set before Start, because the thread reads the handler when Execute ends. The handler is run
  // through Synchronize before the end is signalled, so a main thread that waited without serving
  // calls would block for good.
  t->SetOnTerminate([&](TThread*) { termine = std::this_thread::get_id(); });
  t->Start();
  // WaitFor on the main thread runs the calls handed to it: no deadlock
  EXPECT_EQ(t->WaitFor(), 7u);
  EXPECT_EQ(synchronise, std::this_thread::get_id());
  EXPECT_EQ(termine, std::this_thread::get_id());
  t->Free();
}

// Calls handed over one after another while the main thread keeps looking
// are each run once; looking while none waits takes no memory.
TEST(TThread, CheckSynchronizeRienEnAttenteSansAllocationEtChaqueAppelExecute) {
  constexpr int kAppels = 300;
  std::atomic<int> executes{0};
  std::atomic<bool> fini{false};
  TThreadScenario* t = new TThreadScenario(nullptr, false, [&](TThreadScenario& s) {
    // Synchronize returns only once its call has run, so this thread has at most one call waiting,
    // and executes has reached 300 when fini becomes true.
    for (int i = 0; i < kAppels; ++i) s.Synchronize([&] { ++executes; });
    fini = true;
  });
  t->Start();
  while (!fini) TThread::CheckSynchronize(5);
  t->WaitFor();
  t->Free();
  EXPECT_EQ(executes.load(), kAppels);

  EXPECT_FALSE(TThread::CheckSynchronize());
  // An idle pass leaves on the atomic flag before building a local queue, so 100 of them must show
  // a peak of 0. The queue object itself already exists from the calls above.
  const int64_t pic = test::PicMemoire([] {
    for (int i = 0; i < 100; ++i) TThread::CheckSynchronize();
  });
  if (test::MesureMemoireDisponible()) {
    EXPECT_EQ(pic, 0);
  }
}

TEST(TThread, SynchronizeRameneLExceptionDansLeThread) {
  std::atomic<bool> rattrapee{false};
  TThreadScenario* t = new TThreadScenario(nullptr, false, [&](TThreadScenario& s) {
    try {
      // The main thread catches the exception, stores it in the call and goes on; Synchronize then
      // raises it again on the thread that asked. If the script let it escape, AttendreArret below
      // would raise it.
      s.Synchronize([] { throw EConvertError(u"pas un entier"_qs); });
    } catch (const EConvertError&) {
      rattrapee = true;
    }
  });
  t->Start();
  t->AttendreArret();
  EXPECT_TRUE(rattrapee.load());
  t->Free();
}

TEST(TThread, DestructionArreteEtAttendLeThread) {
  TThreadScenario* t = new TThreadScenario(nullptr, false, [](TThreadScenario& s) { s.AttendreTerminate(); });
  t->Start();
  t->Free();  // Terminate, then wait: returns only once Execute has returned

  // never started: destroyed without running Execute
  std::atomic<bool> execute{false};
  // Free does start this thread, but with Terminated already set: the procedure then skips Execute
  // and goes through the normal end, so the same wait and join apply.
  TThreadScenario* jamais = new TThreadScenario(nullptr, false, [&](TThreadScenario&) { execute = true; });
  jamais->Free();
  EXPECT_FALSE(execute.load());
}

TEST(TThread, StartDeuxFoisEstRefuse) {
  TThreadScenario* t = new TThreadScenario(nullptr, false, [](TThreadScenario&) {});
  t->Start();
  // Refused because it was started once, whether or not the thread has already ended: an object
  // runs Execute at most once.
  EXPECT_THROW(t->Start(), Exception);
  t->WaitFor();
  EXPECT_EQ(t->executions.load(), 1);
  t->Free();
}

TEST(TThread, FreeOnTerminateLibereLObjetDansSonThread) {
  class TAutoLibere : public TThread {
   public:
    explicit TAutoLibere(TSignal* detruit) : detruit_(detruit) {}
    ~TAutoLibere() override { detruit_->Signaler(); }

   protected:
    void Execute() override {}

   private:
    TSignal* detruit_;
  };
  // The signal lives outside the object, since the object deletes itself on its own thread and
  // cannot be queried afterwards.
  TSignal detruit;
  auto* t = new TAutoLibere(&detruit);
  t->SetFreeOnTerminate(true);
  // WaitFor refuses before it waits, so this is valid on a thread not yet started. After Start, t
  // may already be deleted and must not be used.
  EXPECT_THROW(t->WaitFor(), Exception);
  t->Start();
  EXPECT_TRUE(detruit.Attendre());
}

}  // namespace
}  // namespace orvane
