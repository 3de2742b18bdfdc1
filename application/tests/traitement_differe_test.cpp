/*
 * Checks deferred jobs: what they answer when asked for their state, what Executer returns, and
 * who keeps or frees the objects involved. The three adapters, over a notification event, a plain
 * callback and a menu item, go through the same parametrised tests; each row of kAdaptateurs
 * builds its job from the fixture's target and sender. The handlers log their calls in the
 * fixture's appels_, which is how a test sees that a handler ran or stayed silent. The later tests
 * cover single adapters: a sender handed over to the job, and an interfaced object held by a
 * deferred method.
 */
#include "application/boucle/traitement_differe.h"

#include "application/tests/item_menu_essai.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::TItemMenuEssai;

// A job that answers the base's way and counts its runs.
class TTraitementBase : public TTraitementDiffere {
 public:
  using TTraitementDiffere::TTraitementDiffere;
  bool Executer() override {
    ++executions;
    return true;
  }
  int executions = 0;
};

// The base gives an empty identifier unless one is passed to the constructor, and its state
// depends on the argument alone: false gives etdPret, true gives etdAbandon.
TEST(TTraitementDiffere, ReponsesDeBase) {
  IPtr<ITraitementDiffere> anonyme(Creer<TTraitementBase>());
  IPtr<ITraitementDiffere> nomme(Creer<TTraitementBase>(u"IdTraitementDiffActualisationBarre"_qs));
  EXPECT_TRUE(anonyme->GetIdentifiant().isEmpty());
  EXPECT_EQ(nomme->GetIdentifiant(), u"IdTraitementDiffActualisationBarre"_qs);
  EXPECT_EQ(nomme->GetEtatExecution(false), etdPret);
  EXPECT_EQ(nomme->GetEtatExecution(true), etdAbandon);
  EXPECT_FALSE(nomme->GererException(true, Exception(u"x"_qs)));
}

// What the handler of an adapter does.
enum class Comportement { Normal, LeveException, LeveAbort, LeveStd, LeveAutre };

// The thrown int is no exception class at all, so only a catch-all handler in the job can stop it.
void Agir(Comportement comportement) {
  switch (comportement) {
    case Comportement::Normal: return;
    case Comportement::LeveException: throw Exception(u"échec"_qs);
    case Comportement::LeveAbort: Abort();
    case Comportement::LeveStd: throw std::runtime_error("échec");
    case Comportement::LeveAutre: throw 42;
  }
}

// One adapter job over a target (the handler's object, or the item's
// component) and a sender, both QObjects the test may destroy.
struct Adaptateur {
  const char* nom;
  bool avecEmetteur;
  // The handlers keep a reference to appels, so a job must not run after that vector is gone.
  std::function<IPtr<ITraitementDiffere>(QObject* cible, QObject* emetteur, std::vector<QObject*>& appels,
                                         Comportement comportement)>
      creer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Adaptateur; it makes a failing parameter print as its name.
void PrintTo(const Adaptateur& a, std::ostream* sortie) { *sortie << a.nom; }

class Adaptateurs : public testing::TestWithParam<Adaptateur> {
 protected:
  // Reads the two pointers at the time of the call: a job built earlier keeps the old objects when
  // a test replaces cible_ afterwards.
  IPtr<ITraitementDiffere> Creer_(Comportement comportement = Comportement::Normal) {
    return GetParam().creer(cible_, emetteur_, appels_, comportement);
  }

  // QPointer turns null when its object is destroyed, so a test may delete either one and the
  // destructor's delete then does nothing.
  QPointer<QObject> cible_ = new QObject;
  QPointer<QObject> emetteur_ = new QObject;
  std::vector<QObject*> appels_;

 public:
  ~Adaptateurs() override {
    delete cible_.data();
    delete emetteur_.data();
  }
};

const Adaptateur kAdaptateurs[] = {
    {"NotifyEvent", true,
     [](QObject* cible, QObject* emetteur, std::vector<QObject*>& appels, Comportement comportement) {
       TEvenementNotification evenement{cible, [&appels, comportement](QObject* e) {
                                          appels.push_back(e);
                                          Agir(comportement);
                                        }};
       // The final false leaves the sender with the fixture, which deletes it itself; true would
       // hand it to the job.
       return IPtr<ITraitementDiffere>(Creer<TTraitementDiffereNotifyEvent>(evenement, emetteur, false));
     }},
    {"Callback", false,
     [](QObject* cible, QObject* /*emetteur*/, std::vector<QObject*>& appels, Comportement comportement) {
       TMethodeDifferee methode{cible, [&appels, comportement] {
                                  // There is no sender to log, but the null entry still counts as
                                  // one call.
                                  appels.push_back(nullptr);
                                  Agir(comportement);
                                }};
       return IPtr<ITraitementDiffere>(Creer<TTraitementDiffereCallback>(methode));
     }},
    {"Menu", true,
     [](QObject* cible, QObject* emetteur, std::vector<QObject*>& appels, Comportement comportement) {
       // The item's click handler goes with the target.
       IPtr<TItemMenuEssai> item(Creer<TItemMenuEssai>(u"Item"_qs));
       item->Clic = [&appels, comportement](QObject* e) {
         appels.push_back(e);
         Agir(comportement);
       };
       // The lambda's copy of item keeps the item alive as long as the target. When the target is
       // destroyed, clearing Clic leaves the job with no handler, which gives this row the same
       // "target gone" case as the others.
       QObject::connect(cible, &QObject::destroyed, [item] { item->Clic = nullptr; });
       // Disabled: the job does not look at it.
       item->Actif = false;
       return IPtr<ITraitementDiffere>(Creer<TTraitementDiffereMenu>(item.get(), emetteur));
     }},
};

TEST_P(Adaptateurs, AnonymesEtSansGestionDesExceptions) {
  IPtr<ITraitementDiffere> t = Creer_();
  EXPECT_TRUE(t->GetIdentifiant().isEmpty());
  EXPECT_EQ(t->GetEtatExecution(false), etdPret);
  EXPECT_EQ(t->GetEtatExecution(true), etdAbandon);
  EXPECT_FALSE(t->GererException(true, Exception(u"x"_qs)));
  EXPECT_TRUE(t->Executer());
  // ASSERT rather than EXPECT, because the next check reads appels_[0] and must not do so on an
  // empty vector.
  ASSERT_EQ(appels_.size(), 1u);
  if (GetParam().avecEmetteur) {
    EXPECT_EQ(appels_[0], emetteur_.data());
  }
}

TEST_P(Adaptateurs, ToutesLesExceptionsDuGestionnaireDonnentFaux) {
  for (Comportement c :
       {Comportement::LeveException, Comportement::LeveAbort, Comportement::LeveStd, Comportement::LeveAutre}) {
    SCOPED_TRACE(static_cast<int>(c));
    IPtr<ITraitementDiffere> t = Creer_(c);
    EXPECT_FALSE(t->Executer());
  }
  // One entry per behaviour: the false results come from handlers that ran and threw, not from
  // jobs that skipped the call.
  EXPECT_EQ(appels_.size(), 4u);
}

TEST_P(Adaptateurs, UneCibleOuUnEmetteurPartiNAppelleRien) {
  IPtr<ITraitementDiffere> t = Creer_();
  delete cible_.data();
  EXPECT_EQ(t->GetEtatExecution(false), etdAbandon);
  EXPECT_FALSE(t->Executer());
  if (GetParam().avecEmetteur) {
    // A new target and a new job, so that the missing sender is the only reason left to abandon.
    cible_ = new QObject;
    t = Creer_();
    delete emetteur_.data();
    EXPECT_EQ(t->GetEtatExecution(false), etdAbandon);
    EXPECT_FALSE(t->Executer());
  }
  EXPECT_TRUE(appels_.empty());
}

// The row's name becomes part of the test name, so it must be unique and limited to ASCII letters
// and digits.
INSTANTIATE_TEST_SUITE_P(TTraitementDiffere, Adaptateurs, testing::ValuesIn(kAdaptateurs),
                         [](const testing::TestParamInfo<Adaptateur>& info) { return std::string(info.param.nom); });

TEST(TTraitementDiffereNotifyEvent, LEmetteurConfieEstLibereApresLeGestionnaireMemeQuandIlLeve) {
  for (Comportement c : {Comportement::Normal, Comportement::LeveException, Comportement::LeveAutre}) {
    SCOPED_TRACE(static_cast<int>(c));
    QPointer<QObject> emetteur = new QObject;
    bool vivantPendantLAppel = false;
    TEvenementNotification evenement{TCibleGardee(), [&](QObject* e) {
                                       // The null check matters: if the sender were already freed,
                                       // the QPointer would be null and would equal a null e.
                                       vivantPendantLAppel = e == emetteur.data() && e != nullptr;
                                       Agir(c);
                                     }};
    IPtr<ITraitementDiffere> t(Creer<TTraitementDiffereNotifyEvent>(evenement, emetteur.data(), true));
    EXPECT_EQ(t->Executer(), c == Comportement::Normal);
    EXPECT_TRUE(vivantPendantLAppel);
    // Tested while the job still exists and with no event loop running, so the release has to
    // happen inside Executer, even when the handler throws.
    EXPECT_TRUE(emetteur.isNull());
  }
}

TEST(TTraitementDiffereNotifyEvent, UnEmetteurConfieNonExecuteEstLibereAvecLeTraitement) {
  for (bool liberer : {true, false}) {
    QPointer<QObject> emetteur = new QObject;
    {
      // The job is destroyed at the end of this block without having run. With liberer true the
      // sender goes with it; with false it survives and the test deletes it below.
      IPtr<ITraitementDiffere> t(Creer<TTraitementDiffereNotifyEvent>(
          TEvenementNotification{TCibleGardee(), [](QObject*) {}}, emetteur.data(), liberer));
    }
    EXPECT_EQ(emetteur.isNull(), liberer);
    delete emetteur.data();
  }
}

TEST(TTraitementDiffereNotifyEvent, LeGestionnaireQuiLibereLEmetteurNeLeFaitPasLibererDeuxFois) {
  QPointer<QObject> emetteur = new QObject;
  IPtr<ITraitementDiffere> t(Creer<TTraitementDiffereNotifyEvent>(
      TEvenementNotification{TCibleGardee(), [](QObject* e) { delete e; }}, emetteur.data(), true));
  // The handler has already deleted the sender here, so the job has to notice this before its own
  // release.
  EXPECT_TRUE(t->Executer());
  EXPECT_TRUE(emetteur.isNull());
}

// An interfaced object that a deferred method acts on.
class TCompteur : public TObjetInterfacable {
 public:
  TCompteur() : TObjetInterfacable(true) {}
  void Incrementer() { ++valeur; }
  int valeur = 0;
  // Static, so that it can still be read once the object is gone; the test resets it first.
  static inline int detruits = 0;
  ~TCompteur() override { ++detruits; }
};

TEST(TTraitementDiffereCallback, UnObjetInterfaceEstGardeVivantJusquAuTraitement) {
  TCompteur::detruits = 0;
  IPtr<ITraitementDiffere> t;
  {
    IPtr<TCompteur> compteur(Creer<TCompteur>());
    // Only a raw pointer is passed and compteur ends with this block, so the zero count below
    // shows that the job holds its own reference. Dropping the job then destroys the object, and
    // the count becomes 1.
    t = Creer<TTraitementDiffereCallback>(MethodeDifferee(compteur.get(), &TCompteur::Incrementer));
  }
  EXPECT_EQ(TCompteur::detruits, 0);
  EXPECT_EQ(t->GetEtatExecution(false), etdPret);
  EXPECT_TRUE(t->Executer());
  t.reset();
  EXPECT_EQ(TCompteur::detruits, 1);
}

}  // namespace
}  // namespace orvane
