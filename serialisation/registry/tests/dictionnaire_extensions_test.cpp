/*
 * Checks TDictionnaireExtensions, a registry from interface GUIDs to counted objects, and the
 * application-wide registry behind TSingletonDictionnaireExtensions. The test objects count their
 * destructions in an int of the test, which shows whether a registry still holds a reference. A
 * table of cases runs actions on a fresh dictionary, then looks up the three test interfaces; the
 * other tests cover errors, separate registries, threads and finalisation. The application-wide
 * registry outlives a test, so a test that fills it has to empty or finalise it before ending.
 */
#include "serialisation/registry/dictionnaire_extensions.h"

#include "foundation/base/objet_interfacable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace orvane {
namespace {

class IEssaiA : public virtual IInterface {
 public:
  OV_INTERFACE(IEssaiA, IInterface, "{0A7E1C52-3D44-4E19-8B0F-6C2D9E1A0001}")
  virtual int A() = 0;
};
class IEssaiB : public virtual IInterface {
 public:
  OV_INTERFACE(IEssaiB, IInterface, "{0A7E1C52-3D44-4E19-8B0F-6C2D9E1A0002}")
  virtual int B() = 0;
};
// Has no method to call, so a lookup can only show that something answered; ValeurSous reports
// that as 99.
class IEssaiC : public virtual IInterface {
 public:
  OV_INTERFACE(IEssaiC, IInterface, "{0A7E1C52-3D44-4E19-8B0F-6C2D9E1A0003}")
};
// Answered by no object of these tests.
constexpr TGUID kGuidSansObjet = TGUID::Parse("{0A7E1C52-3D44-4E19-8B0F-6C2D9E1A0004}");

// A self-freeing object answering IEssaiA, IEssaiB and IEssaiC; counts its destructions.
class TEssai : public TObjetInterfacable, public IEssaiA, public IEssaiB, public IEssaiC {
 public:
  TEssai(int valeur, int* destructions) : TObjetInterfacable(true), valeur_(valeur), destructions_(destructions) {}
  // The counter is written when the last reference goes, so it must outlive every holder of the
  // object, registries included.
  ~TEssai() override { ++*destructions_; }
  int A() override { return valeur_; }
  // The sign tells the interface and the size tells the object: -2 is object 2 reached as IEssaiB.
  int B() override { return -valeur_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiA, IEssaiB, IEssaiC>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  int valeur_;
  int* destructions_;
};

// The counter comes before the pointers because their initialisers take its address, and because
// members are destroyed in reverse order: the objects go while it still exists.
struct Temoins {
  int detruits = 0;
  IPtr<IEssaiA> x = Creer<TEssai>(1, &detruits);
  IPtr<IEssaiA> y = Creer<TEssai>(2, &detruits);
};

// The value of the IEssaiA registered under the GUID, 0 when none answers.
int ValeurSous(const TDictionnaireExtensions& d, const TGUID& guid) {
  // The untyped pointer must be cast back to the very interface the GUID names, since each base of
  // TEssai has its own address within the object. Attacher takes over the reference the lookup
  // returned, so the object is released at the end of the statement and the destruction counts
  // stay exact. Any GUID other than the first two is treated as IEssaiC.
  void* p = nullptr;
  if (!d.TryGetNonType(guid, &p)) return 0;
  if (guid == IEssaiA::IID) return IPtr<IEssaiA>::Attacher(static_cast<IEssaiA*>(p))->A();
  if (guid == IEssaiB::IID) return IPtr<IEssaiB>::Attacher(static_cast<IEssaiB*>(p))->B();
  IPtr<IEssaiC>::Attacher(static_cast<IEssaiC*>(p));
  return 99;
}

TEST(TDictionnaireExtensions, Regles) {
  struct Cas {
    const char* nom;
    std::function<void(TDictionnaireExtensions&, Temoins&)> actions;
    // Expected lookups under IEssaiA, IEssaiB, IEssaiC (0: nothing answers).
    int a, b, c;
    // Objects freed once the actions are done, the registry still alive.
    int detruits;
  };
  const std::vector<Cas> cas = {
      {"un objet sous trois GUID disparait sous les trois",
       [](auto& d, auto& t) {
         // With t.x dropped, the registry is the only holder. Removing one of the three GUIDs
         // removes the object under all three and frees it, hence 0, 0, 0 and one destruction.
         d.AjouterExtensions({IEssaiA::IID, IEssaiB::IID, IEssaiC::IID}, t.x);
         t.x = nullptr;
         d.SupprimerExtension(IEssaiB::IID);
       },
       0, 0, 0, 1},
      {"deux interfaces d'un objet se suppriment separement",
       [](auto& d, auto& t) {
         d.AjouterExtension(IEssaiA::IID, t.x);
         // Same object, but registered by a separate call and through another interface pointer:
         // removing IEssaiA leaves this entry, which still answers -1.
         d.AjouterExtension(IEssaiB::IID, Interroger<IEssaiB>(t.x));
         d.SupprimerExtension(IEssaiA::IID);
       },
       0, -1, 0, 0},
      {"un doublon leve l'erreur et garde le premier",
       [](auto& d, auto& t) {
         d.AjouterExtension(IEssaiA::IID, t.x);
         try {
           // The duplicate sits in the middle to show where the registration stops: IEssaiB,
           // before it, stays registered for y (-2), IEssaiA keeps x (1), and IEssaiC, after it,
           // is never registered (0).
           d.AjouterExtensions({IEssaiB::IID, IEssaiA::IID, IEssaiC::IID}, t.y);
           ADD_FAILURE() << "doublon accepté";
         } catch (const EListError& e) {
           EXPECT_EQ(e.Message(), u"Doublons non autorisés"_qs);
         }
       },
       1, -2, 0, 0},
      {"une extension nulle est ignoree",
       [](auto& d, auto&) {
         d.AjouterExtension(IEssaiA::IID, nullptr);
         EXPECT_TRUE(d.EstVide());
       },
       0, 0, 0, 0},
      {"un GUID absent est ignore a la suppression",
       [](auto& d, auto& t) {
         d.AjouterExtension(IEssaiA::IID, t.x);
         d.SupprimerExtension(IEssaiB::IID);
       },
       1, 0, 0, 0},
      {"un objet qui ne repond pas au GUID n'est pas rendu",
       [](auto& d, auto& t) {
         d.AjouterExtension(kGuidSansObjet, t.x);
         EXPECT_TRUE(d.Connait(kGuidSansObjet));
         // Starts non-null so that the check below proves the failed lookup wrote null, although
         // the GUID itself is known.
         void* p = reinterpret_cast<void*>(1);
         EXPECT_FALSE(d.TryGetNonType(kGuidSansObjet, &p));
         EXPECT_EQ(p, nullptr);
       },
       0, 0, 0, 0},
      {"Vider relache tout",
       [](auto& d, auto& t) {
         d.AjouterExtension(IEssaiA::IID, t.x);
         d.AjouterExtension(IEssaiB::IID, Interroger<IEssaiB>(t.y));
         t.x = nullptr;
         t.y = nullptr;
         d.Vider();
         EXPECT_TRUE(d.EstVide());
       },
       0, 0, 0, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Temoins t;
    {
      // The inner scope ends the dictionary before the witnesses' references are dropped. A
      // reference the registry failed to release would then leave the final count below 2.
      TDictionnaireExtensions d;
      c.actions(d, t);
      EXPECT_EQ(ValeurSous(d, IEssaiA::IID), c.a);
      EXPECT_EQ(ValeurSous(d, IEssaiB::IID), c.b);
      EXPECT_EQ(ValeurSous(d, IEssaiC::IID), c.c);
      EXPECT_EQ(t.detruits, c.detruits);
    }
    t.x = nullptr;
    t.y = nullptr;
    EXPECT_EQ(t.detruits, 2);  // the registry released everything it held
  }
}

TEST(TDictionnaireExtensions, GetNonTypeDUnGuidInconnu) {
  // Outlives the dictionary, whose extension counts its end there.
  int detruits = 0;
  TDictionnaireExtensions d;
  try {
    d.GetNonType(IEssaiB::IID);
    FAIL();
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), u"Extension non recensée {0A7E1C52-3D44-4E19-8B0F-6C2D9E1A0002}"_qs);
  }
  // The temporary pointer is gone after this statement, so the registry alone keeps the object
  // alive for the next lookup.
  d.AjouterExtension(IEssaiA::IID, IPtr<IEssaiA>(Creer<TEssai>(7, &detruits)));
  EXPECT_EQ(d.GetExtension<IEssaiA>()->A(), 7);
  IPtr<IEssaiB> b;
  // TEssai does implement IEssaiB, but it was registered under IEssaiA only: lookups go by the
  // registered GUID, not by what the objects could answer.
  EXPECT_FALSE(d.TryGetExtension(b));
  EXPECT_FALSE(b);
  EXPECT_THROW(d.GetExtension<IEssaiB>(), EExtensionNonSupportee_GraveNePasIgnorer);
}

// A registry of its own (as a drag object keeps one): what its owner
// registers there is invisible to the application-wide registry and the
// other way round; emptied and freed by its owner, it releases what it held.
TEST(TDictionnaireExtensions, RegistrePriveSepareDeCeluiDeLApplication) {
  int detruits = 0;
  IPtr<IEssaiA> global = Creer<TEssai>(5, &detruits);
  TSingletonDictionnaireExtensions::AjouterExtensions({IEssaiA::IID}, global);
  {
    auto prive = std::make_unique<TDictionnaireExtensions>();
    IPtr<IEssaiA> trouve;
    // The application-wide registry already has an IEssaiA at this point, so a shared store would
    // be caught here.
    EXPECT_FALSE(prive->TryGetExtension(trouve)) << "nothing registered: nil";
    EXPECT_FALSE(trouve);
    prive->AjouterExtension(IEssaiB::IID, IPtr<IEssaiB>(Creer<TEssai>(6, &detruits)));
    IPtr<IEssaiB> b;
    EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGetExtension(b));
    EXPECT_EQ(prive->GetExtension<IEssaiB>()->B(), -6);
    prive->Vider();
    EXPECT_TRUE(prive->EstVide());
    // Only object 6 is gone; object 5 is still held by global and by the application-wide
    // registry.
    EXPECT_EQ(detruits, 1);
    prive->AjouterExtension(IEssaiC::IID, IPtr<IEssaiC>(Creer<TEssai>(7, &detruits)));
    // Destroyed without Vider this time: the destructor alone must release object 7.
    prive.reset();
    EXPECT_EQ(detruits, 2);
  }
  EXPECT_EQ(TSingletonDictionnaireExtensions::GetExtension<IEssaiA>()->A(), 5);
  // Needed before the test ends: a leftover entry would clash with the next registration of
  // IEssaiA, and its object would later count into a dead local.
  TSingletonDictionnaireExtensions::SupprimerExtension(IEssaiA::IID);
  global = nullptr;
  EXPECT_EQ(detruits, 3);
}

// A registry belongs to the thread that creates it.
TEST(TDictionnaireExtensionsDeathTest, UtiliseParUnAutreThread) {
#ifndef OV_VERIFIER_THREADS
  // Ends the test here when the checks are not built in, since the process would not die as
  // expected below.
  GTEST_SKIP() << "thread checks are built in debug and sanitizer builds only";
#endif
  // Runs the death test in a newly started process instead of a plain fork, which suits a
  // statement that creates threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TDictionnaireExtensions d;
        std::thread([&d] { d.Connait(IEssaiA::IID); }).join();
      },
      "un objet de classe TDictionnaireExtensions est utilisé par un thread autre que le sien");
}

TEST(TSingletonDictionnaireExtensions, UnSeulThreadEtRecreationApresFinalisation) {
  int detruits = 0;
  // Obtained on this thread before the other one starts, so that the other thread is the intruder.
  TDictionnaireExtensions& premier = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  TSingletonDictionnaireExtensions::AjouterExtensions({IEssaiA::IID, IEssaiB::IID},
                                                      IPtr<IEssaiA>(Creer<TEssai>(3, &detruits)));
  EXPECT_EQ(TSingletonDictionnaireExtensions::GetExtension<IEssaiA>()->A(), 3);

  std::vector<QString> erreurs;
  // The vector needs no lock: only this thread writes it, and the join comes before the first
  // read.
  std::thread autre([&erreurs, &detruits] {
    const std::vector<std::function<void()>> usages = {
        [] { TSingletonDictionnaireExtensions::GetDictionnaireExtensions(); },
        [] { TSingletonDictionnaireExtensions::SupprimerExtension(IEssaiA::IID); },
        [&detruits] {
          // The object is created before the call is refused, and the temporary pointer frees it
          // as the exception unwinds: that is the single destruction counted below.
          TSingletonDictionnaireExtensions::AjouterExtensions({IEssaiC::IID},
                                                              IPtr<IEssaiA>(Creer<TEssai>(4, &detruits)));
        },
        [] { TSingletonDictionnaireExtensions::GetExtension<IEssaiA>(); },
    };
    for (const auto& usage : usages) {
      try {
        usage();
        // A call that is wrongly accepted still adds an entry, so the size stays 4 and the message
        // comparison points at it.
        erreurs.push_back(QString());
      } catch (const Exception& e) {
        erreurs.push_back(e.Message());
      }
    }
  });
  autre.join();
  ASSERT_EQ(erreurs.size(), 4u);
  for (const QString& e : erreurs) EXPECT_EQ(e, u"On ne doit pas accéder aux extensions plusieurs threads."_qs);
  // Nothing changed.
  EXPECT_TRUE(premier.Connait(IEssaiA::IID));
  EXPECT_FALSE(premier.Connait(IEssaiC::IID));
  EXPECT_EQ(detruits, 1);  // the object made in the other thread, never registered

  // The reference premier is not used from here on; the registry has to be asked for again.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(detruits, 2);  // the finalisation released what was registered
  TDictionnaireExtensions& second = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  EXPECT_TRUE(second.EstVide());
  IPtr<IEssaiA> a;
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGetExtension(a));
  EXPECT_THROW(TSingletonDictionnaireExtensions::GetExtension<IEssaiA>(), EExtensionNonSupportee_GraveNePasIgnorer);

  // The registry obtained after the finalisation refuses other threads as the first did.
  // EXPECT_THROW also keeps the exception inside the thread, where an escape would terminate the
  // process.
  std::thread encoreAutre(
      [] { EXPECT_THROW(TSingletonDictionnaireExtensions::GetDictionnaireExtensions(), Exception); });
  encoreAutre.join();
  // Finalises the second registry too, leaving none of this test's state behind.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

}  // namespace
}  // namespace orvane
