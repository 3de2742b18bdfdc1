/*
 * Pins down the lifetime rules of reference-counted objects, the order in which registered classes
 * are finalised, and the shape of generated GUIDs. The object tests count destructions through a
 * caller's integer while references are taken, dropped, handed to a container or moved between
 * threads. The finalisation tests register small classes whose finalisers append to a shared
 * journal, then compare that journal with the expected order. The journal pointer is valid only
 * between the fixture's SetUp and TearDown, so those finalisers must run within that span.
 */
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/fabrique_guid.h"
#include "foundation/base/objet_interfacable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <utility>

namespace orvane {
namespace {

class ITemoin : public virtual IInterface {
 public:
  OV_INTERFACE(ITemoin, IInterface, "{3B0C6E2A-51F4-4C7B-9A0D-6E1B2C3D4E5F}")
  virtual int Valeur() = 0;
};

// Adds an identifier but no method, so that a query for ITemoin has to be answered through a
// derived interface.
class ITemoinDerive : public ITemoin {
 public:
  OV_INTERFACE(ITemoinDerive, ITemoin, "{3B0C6E2A-51F4-4C7B-9A0D-6E1B2C3D4E60}")
};

// Counts its destructions; may take and drop a reference to itself while it is built.
class TTemoin : public TObjetInterfacable, public ITemoinDerive {
 public:
  TTemoin(bool liberer, int* destructions, bool referenceDansConstructeur = false)
      : TObjetInterfacable(liberer), destructions_(destructions) {
    // The count goes up and back to zero before construction ends; even with liberer true, that
    // drop must not destroy the half-built object.
    if (referenceDansConstructeur) IPtr<ITemoin> soiMeme(this);
  }
  ~TTemoin() override { ++*destructions_; }
  int Valeur() override { return 42; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // The object's own list is tried first; the base then answers what is not on it, such as
    // IAvecConteneur.
    return RepondreInterfaces<ITemoinDerive>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  int* destructions_;
};

TEST(TObjetInterfacable, ContratDeVie) {
  int detruits = 0;
  {  // free on last release, reference taken and dropped in the constructor
    IPtr<ITemoin> r = Creer<TTemoin>(true, &detruits, true);
    EXPECT_EQ(detruits, 0);
    EXPECT_EQ(r->Valeur(), 42);
  }
  EXPECT_EQ(detruits, 1);

  // without the flag the object survives its last release, and its owner frees it
  auto* possede = Creer<TTemoin>(false, &detruits);
  { IPtr<ITemoin> r(possede); }
  EXPECT_EQ(detruits, 1);
  EXPECT_EQ(possede->RefCount(), 0);
  possede->Free();
  EXPECT_EQ(detruits, 2);

  // Liberer with two live references frees on the second release
  auto* o = Creer<TTemoin>(false, &detruits);
  IPtr<ITemoin> a(o), b(o);
  // With references alive, Liberer only arranges for the last release to free the object, so the
  // count of destructions moves at b, not here.
  o->Liberer();
  EXPECT_EQ(detruits, 2);
  a = nullptr;
  EXPECT_EQ(detruits, 2);
  b = nullptr;
  EXPECT_EQ(detruits, 3);

  // Liberer of an unreferenced object frees it at once
  Creer<TTemoin>(false, &detruits)->Liberer();
  EXPECT_EQ(detruits, 4);
}

TEST(TObjetInterfacable, DestructionDUnObjetReferenceRefuseeSansLibererLaMemoire) {
  int detruits = 0;
  auto* o = Creer<TTemoin>(false, &detruits);
  IPtr<ITemoin> r(o);
  try {
    o->Free();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Erreur interne : tentative de destruction d'un objet de classe TTemoin référencé comme interface."_qs);
  }
  EXPECT_EQ(detruits, 0);
  EXPECT_EQ(r->Valeur(), 42);  // still usable: the memory was kept
  // The refused attempt leaves its mark on the object, so a second Free reports a double
  // destruction rather than the live reference.
  try {
    o->Free();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur interne : double destruction d'un objet de classe TTemoin."_qs);
  }
  // Being destroyed, it no longer frees itself: the reference is dropped without a free.
  r = nullptr;
  EXPECT_EQ(detruits, 0);
  // Free has refused twice, so the destructor is called directly and the raw memory is given back
  // separately, without a second destructor call.
  o->~TTemoin();  // the test releases what the contract keeps
  ::operator delete(static_cast<TObject*>(o));
}

TEST(TObjetInterfacable, QueryInterface) {
  int detruits = 0;
  IPtr<ITemoinDerive> o = Creer<TTemoin>(true, &detruits);
  // A non-null start value shows that a failed query resets the output pointer.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(o->QueryInterface(TGUID::Parse("{00000000-0000-0000-0000-000000000001}"), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(E_NOINTERFACE), 0x80004002u);

  IPtr<ITemoin> parent = Interroger<ITemoin>(o);  // answered through the derived interface
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->Valeur(), 42);
  EXPECT_TRUE(Interroger<IAvecConteneur>(o));
  // One identity: IInterface is the same pointer whatever the interface asked from.
  EXPECT_EQ(Interroger<IInterface>(parent).get(), Interroger<IInterface>(o).get());
  // A plain TObjetInterfacable does not answer ITemoin, so As throws on it, whereas a null source
  // merely gives a null result.
  IPtr<IAvecConteneur> simple = Creer<TObjetInterfacable>(true);
  try {
    As<ITemoin>(simple);
    FAIL();
  } catch (const EIntfCastError& e) {
    EXPECT_EQ(e.Message(), u"Interface non supportée"_qs);
  }
  EXPECT_FALSE(As<ITemoin>(simple->GetConteneur()));  // nil stays nil
  EXPECT_EQ(As<ITemoin>(o)->Valeur(), 42);
}

TEST(TObjetInterfacable, AgregationDansUnConteneur) {
  int detruits = 0;
  IPtr<ITemoin> conteneur = Creer<TTemoin>(true, &detruits);
  auto* agrege = Creer<TTemoin>(true, &detruits);
  IPtr<ITemoin> refAgrege(agrege);
  IPtr<ITemoin> autreRef(agrege);
  EXPECT_EQ(agrege->RefCount(), 2);

  // The two references held on agrege move to the container's count, 1 + 2 = 3, and agrege's own
  // count falls to 0. From here on its _AddRef and _Release act on the container.
  ASSERT_TRUE(agrege->SetConteneur(conteneur.get(), false));
  EXPECT_EQ(agrege->RefCount(), 0);
  EXPECT_EQ(agrege->_AddRef(), 4);  // the container's count: 1 + 2 handed over + 1
  EXPECT_EQ(agrege->_Release(), 3);
  // A container is set once: the second call is refused and the first one stays in place.
  EXPECT_FALSE(agrege->SetConteneur(conteneur.get(), true));
  EXPECT_EQ(agrege->GetConteneur().get(), Interroger<IInterface>(conteneur).get());

  // Both releases reach the container, whose count goes from 3 to 1, so nothing is destroyed yet.
  autreRef = nullptr;
  refAgrege = nullptr;
  EXPECT_EQ(detruits, 0);
  // The container's last reference goes through the aggregated object: both are freed.
  ITemoin* brut = conteneur.Detacher();
  EXPECT_EQ(agrege->_AddRef(), 2);
  brut->_Release();
  EXPECT_EQ(agrege->_Release(), 0);
  EXPECT_EQ(detruits, 2);
}

TEST(TObjetInterfacable, DelegationDesRequetesAuConteneur) {
  int detruits = 0;
  IPtr<ITemoin> conteneur = Creer<TTemoin>(true, &detruits);
  auto* agrege = Creer<TObjetInterfacable>(false);
  ASSERT_TRUE(agrege->SetConteneur(conteneur.get(), true));
  // The aggregated object does not answer ITemoin itself; the container does.
  IPtr<ITemoin> t = Interroger<ITemoin>(static_cast<IAvecConteneur*>(agrege));
  ASSERT_NE(t.get(), nullptr);
  EXPECT_EQ(t->Valeur(), 42);
  t = nullptr;
  // The test frees agrege itself, while conteneur is still alive until the end of the scope.
  agrege->Free();
}

// Singletons for the finalisation tests: each records its calls in order.
std::vector<std::string>* g_journal = nullptr;
int g_reinscriptions = 0;

// ---------------------------------------------------------------------------
// Thread affinity: the counts are not atomic, so that an object belongs to
// the thread that creates it.

// Runs the action on a second thread and waits for it.
template <class F>
void SurUnAutreThread(F&& action) {
  // Joining before returning keeps the locals that the action captures by reference alive while it
  // runs.
  std::thread(std::forward<F>(action)).join();
}

TEST(TObjetInterfacableDeathTest, UtiliseParUnAutreThread) {
#ifndef OV_VERIFIER_THREADS
  GTEST_SKIP() << "thread checks are built in debug and sanitizer builds only";
#endif
  // The threadsafe style runs the test program again for each death check instead of continuing
  // from a bare fork, which suits a statement that starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Cas {
    const char* nom;
    void (*action)(TTemoin* objet);
  };
  const Cas cas[] = {
      {"référence prise", [](TTemoin* o) { IPtr<ITemoin> r(o); }},
      {"interface demandée",
       [](TTemoin* o) {
         void* p = nullptr;
         o->QueryInterface(ITemoin::IID, &p);
       }},
      {"objet libéré", [](TTemoin* o) { o->Liberer(); }},
  };
  for (const Cas& c : cas) {
    // The object is created inside the checked statement, so it belongs to the child process's
    // test thread and the action on the second thread breaks the rule.
    EXPECT_DEATH(
        {
          int detruits = 0;
          TTemoin* objet = Creer<TTemoin>(false, &detruits);
          SurUnAutreThread([&] { c.action(objet); });
        },
        "un objet de classe TTemoin est utilisé par un thread autre que le sien")
        << c.nom;
  }
}

TEST(TObjetInterfacable, RemisAUnAutreThreadOuAutoriseDePartout) {
  int detruits = 0;
  // Handed over, used there, handed back.
  IPtr<ITemoin> r = Creer<TTemoin>(true, &detruits);
  // The cast crosses from the interface to the implementation class. r keeps its reference during
  // the handover; only the thread affinity is given up.
  dynamic_cast<TObjetInterfacable*>(r.get())->DetacherDuThread();
  SurUnAutreThread([&] {
    IPtr<ITemoin> la(r);
    EXPECT_EQ(la->Valeur(), 42);
    // Dropped before detaching, so that this thread no longer touches the count once it has given
    // the object up.
    la.reset();
    dynamic_cast<TObjetInterfacable*>(r.get())->DetacherDuThread();
  });
  IPtr<ITemoinDerive> ici;
  EXPECT_TRUE(Supports(r.get(), ici));
  ici.reset();
  r.reset();
  EXPECT_EQ(detruits, 1);

  // Guarded by its user for every thread: here, one thread at a time.
  auto* partage = Creer<TTemoin>(false, &detruits);
  // No handover is needed after this, but the count is still not atomic: the join in
  // SurUnAutreThread is what keeps the accesses one after the other.
  partage->AutoriserTousThreads();
  IPtr<ITemoin> garde(partage);
  SurUnAutreThread([&] { IPtr<ITemoin> autre(partage); });
  // The reference must go before Free, which refuses an object still referenced.
  garde.reset();
  SurUnAutreThread([&] { partage->Free(); });
  EXPECT_EQ(detruits, 2);
}

// Each N makes a distinct class with its own journal entry, "S1" for N = 1.
template <int N>
struct TSingletonEssai : TClasseFinalisable {
  static void Finaliser() { g_journal->push_back("S" + std::to_string(N)); }
};
struct TSingletonQuiEchoue : TClasseFinalisable {
  static void Finaliser() {
    g_journal->push_back("echec");
    throw Exception(u"échec"_qs);
  }
};
// Puts itself back on the early list while being finalised, so that list never runs dry.
struct TSingletonQuiSeReinscrit : TClasseFinalisable {
  static void Finaliser() {
    ++g_reinscriptions;
    Recenser<TSingletonQuiSeReinscrit>(cfFinalisationPrecoce);
  }
};

class TClasseFinalisableTest : public testing::Test {
 protected:
  void SetUp() override {
    // The late phase goes through all three lists, so registrations left by an earlier test are
    // run before this test's journal is in place.
    TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
    g_journal = &journal_;
  }
  void TearDown() override { g_journal = nullptr; }
  std::vector<std::string> journal_;
};

TEST_F(TClasseFinalisableTest, PhasesEtOrdre) {
  struct Cas {
    const char* nom;
    TypeGenreClasseFinalisable phase;
    std::vector<std::string> attendu;
  };
  // Within a list the last registered goes first. The early phase runs the early list, then the
  // thread list; the late phase adds the late list; the thread phase runs its own list alone.
  const std::vector<Cas> cas = {
      {"precoce", cfFinalisationPrecoce, {"S2", "S1", "S4", "S3"}},
      {"tardive", cfFinalisationTardive, {"S2", "S1", "S4", "S3", "S6", "S5"}},
      {"thread", cfFinalisationThread, {"S4", "S3"}},
  };
  for (const Cas& c : cas) {
    journal_.clear();
    TClasseFinalisable::Recenser<TSingletonEssai<1>>(cfFinalisationPrecoce);
    TClasseFinalisable::Recenser<TSingletonEssai<2>>(cfFinalisationPrecoce);
    TClasseFinalisable::Recenser<TSingletonEssai<3>>(cfFinalisationThread);
    TClasseFinalisable::Recenser<TSingletonEssai<4>>(cfFinalisationThread);
    TClasseFinalisable::Recenser<TSingletonEssai<5>>(cfFinalisationTardive);
    TClasseFinalisable::Recenser<TSingletonEssai<6>>(cfFinalisationTardive);
    TClasseFinalisable::FinaliserTout(c.phase);
    EXPECT_EQ(journal_, c.attendu) << c.nom;
    // Runs what the phase left, such as S5 and S6 after the early one, so the next case does not
    // inherit it; the journal is cleared at the top of the loop.
    TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
  }
  // After the early phase, the late phase finalises only the late list.
  TClasseFinalisable::Recenser<TSingletonEssai<1>>(cfFinalisationPrecoce);
  TClasseFinalisable::Recenser<TSingletonEssai<5>>(cfFinalisationTardive);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  journal_.clear();
  TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
  EXPECT_EQ(journal_, (std::vector<std::string>{"S5"}));
}

TEST_F(TClasseFinalisableTest, UneExceptionNArretePasLesAutres) {
  TClasseFinalisable::Recenser<TSingletonEssai<1>>(cfFinalisationPrecoce);
  // Registered between the two others, so that in reverse order one finaliser runs before the
  // failure and one after it.
  TClasseFinalisable::Recenser<TSingletonQuiEchoue>(cfFinalisationPrecoce);
  TClasseFinalisable::Recenser<TSingletonEssai<2>>(cfFinalisationPrecoce);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(journal_, (std::vector<std::string>{"S2", "echec", "S1"}));
  EXPECT_EQ(TClasseFinalisable::NombreRecensees(cfFinalisationPrecoce), 0u);
}

TEST_F(TClasseFinalisableTest, ListeQuiSeRemplitAbandonneeApres101Remplissages) {
  g_reinscriptions = 0;
  TClasseFinalisable::Recenser<TSingletonQuiSeReinscrit>(cfFinalisationPrecoce);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // Each run registers the class again; after 101 runs the phase gives up and leaves the last
  // registration in the list. The next call starts its own count, hence 202.
  EXPECT_EQ(g_reinscriptions, 101);
  EXPECT_EQ(TClasseFinalisable::NombreRecensees(cfFinalisationPrecoce), 1u);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(g_reinscriptions, 202);
}

TEST_F(TClasseFinalisableTest, ListeDeChaqueThread) {
  TClasseFinalisable::Recenser<TSingletonEssai<1>>(cfFinalisationThread);
  std::thread autre([] {
    EXPECT_EQ(TClasseFinalisable::NombreRecensees(cfFinalisationThread), 0u);
    TClasseFinalisable::Recenser<TSingletonEssai<7>>(cfFinalisationThread);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  });
  // The journal is read only after the join. It holds S7 alone, because the other thread's phase
  // did not touch this thread's S1.
  autre.join();
  EXPECT_EQ(journal_, (std::vector<std::string>{"S7"}));
  EXPECT_EQ(TClasseFinalisable::NombreRecensees(cfFinalisationThread), 1u);
  // Runs S1 while the journal still exists, since TearDown sets its pointer to null.
  TClasseFinalisable::FinaliserTout(cfFinalisationThread);
}

TEST(TOvFactoryGUID, GuidsAleatoiresDeVersion4) {
  std::set<QString> vus;
  for (int i = 0; i < 50; ++i) {
    const QString g = TOvFactoryGUID::CreateGUID();
    // 32 hexadecimal digits, 4 dashes and 2 braces.
    ASSERT_EQ(g.size(), 38);
    EXPECT_EQ(TGUID::FromString(g).ToString(), g);
    // Counting the opening brace as 0, index 15 opens the third group and holds the version; index
    // 20 opens the fourth, whose top bits 10 allow only 8, 9, A or B.
    EXPECT_EQ(g.at(15), u'4');
    EXPECT_TRUE(QStringLiteral("89AB").contains(g.at(20)));
    vus.insert(g);
  }
  EXPECT_EQ(vus.size(), 50u);
}

}  // namespace
}  // namespace orvane
