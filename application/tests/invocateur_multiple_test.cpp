/*
 * Exercises invokers that fan one call out to a list of subscribers. Subscribers write
 * "name:value" into a shared text journal, so a single string comparison checks who was reached,
 * in what order and with what value. The InvocateurMultiple scenarios run twice, through the
 * replaying proxy and through Diffuser, and must give the same journal. Behaviour during a call
 * (calling back, raising, unsubscribing) is injected through a subscriber's action. The last test
 * checks that the manager hands out one invoker per interface, however it is asked.
 */
#include "application/evenements/invocateur_multiple.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/abonnes_essai.h"
#include "testing/contrats/abonnes_essai_contrat.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::AbonneEssai;
using TAbonneA = test::TAbonneEssai<IEssaiAbonneA>;

// Signaler(v) on every subscriber of the invoker, through its Invocateur (a
// frame replayed on each) or by Diffuser (no frame): both reach the same
// subscribers in the same order, with the same exceptions.
template <class I>
void Signaler(IInvocateurMultiple* invocateur, int32_t v, bool diffuse) {
  // The lambda copies v because a call made from inside another call is queued and delivered after
  // this function has returned, when a reference to v would dangle.
  if (diffuse)
    Diffuser<I>(invocateur, [v](I* abonne) { abonne->Signaler(v); });
  else
    InvocateurDe<I>(invocateur)->Signaler(v);
}

struct OrdreGlobal {
  const char* nom;
  // The value -1 matches no index of the subscription loop, so nobody relays and B stays silent.
  int relayeur;  // the subscriber of A (0 to 2) that calls B while called
  const char* attendu;
};

class OrdreGlobalInvocateurs : public ::testing::TestWithParam<OrdreGlobal> {};

// Two invokers share one queue, so a call made on B while A is being delivered waits for the rest
// of A's subscribers. With relayeur 0, a1 gets 1 and calls B with 101 at once, yet a2 and a3 still
// get 1 before b1 and b2 get 101.
TEST_P(OrdreGlobalInvocateurs, AppelsReentrantsLivresDansLOrdreOuIlsSontFaits) {
  const OrdreGlobal& cas = GetParam();
  for (const bool diffuse : {false, true}) {
    SCOPED_TRACE(diffuse ? "Diffuser" : "Invocateur");
    // Subscribers hold the address of this journal. It is declared before the invokers so that it
    // is destroyed after them.
    QStringList journal;
    // The test owns the queue: the invokers only share it.
    const auto pile = std::make_unique<TPileInvocationsMultiples>();
    IPtr<IInvocateurMultiple> a = TInvocateurMultiple::Creer<IEssaiAbonneA>(geiAbandonner, pile.get(), false);
    IPtr<IInvocateurMultiple> b = TInvocateurMultiple::Creer<IEssaiAbonneB>(geiAbandonner, pile.get(), false);
    ASSERT_TRUE(a && b);
    for (int i = 0; i < 3; ++i) {
      auto* abonne = Creer<TAbonneA>(u"a"_qs + QString::number(i + 1), &journal);
      // Adding 100 makes relayed values recognisable in the journal: 1 sent to A becomes 101 on B.
      // The captures are references, so b and diffuse must still exist whenever A is signalled.
      if (i == cas.relayeur) abonne->action = [&](int32_t v) { Signaler<IEssaiAbonneB>(b.get(), v + 100, diffuse); };
      EXPECT_TRUE(a->Abonner(static_cast<IEssaiAbonneA*>(abonne), false));
    }
    // The temporary pointer returned by AbonneEssai ends with the statement; from then on the
    // reference held by the invoker keeps the subscriber alive.
    for (const QString& nom : {u"b1"_qs, u"b2"_qs}) b->Abonner(AbonneEssai<IEssaiAbonneB>(nom, &journal).get(), false);

    Signaler<IEssaiAbonneA>(a.get(), 1, diffuse);
    EXPECT_EQ(journal.join(u' '), QString::fromUtf8(cas.attendu));
    // The outermost call drains the queue before it returns, including what subscribers added on
    // the way, so nothing may be left here.
    EXPECT_TRUE(pile->EstVide());
    // The invokers go first; the queue they shared stays usable by its owner.
    a = nullptr;
    b = nullptr;
    pile->Traiter();
  }
}

// The first three rows differ only in who relays and expect the same text: the relayer's position
// has no effect on the order. The final lambda turns nom into the test's suffix, so each nom must
// be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, OrdreGlobalInvocateurs,
                         ::testing::Values(OrdreGlobal{"premier", 0, "a1:1 a2:1 a3:1 b1:101 b2:101"},
                                           OrdreGlobal{"deuxieme", 1, "a1:1 a2:1 a3:1 b1:101 b2:101"},
                                           OrdreGlobal{"dernier", 2, "a1:1 a2:1 a3:1 b1:101 b2:101"},
                                           OrdreGlobal{"aucun", -1, "a1:1 a2:1 a3:1"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// No queue is passed to Creer here, and the order must hold all the same: the call with 2, made
// while a1 handles 1, waits until a2 has received 1.
TEST(InvocateurMultiple, AppelReentrantSurLeMemeInvocateurApresLeResteDeLAppel) {
  for (const bool diffuse : {false, true}) {
    SCOPED_TRACE(diffuse ? "Diffuser" : "Invocateur");
    QStringList journal;
    IPtr<IInvocateurMultiple> a = TInvocateurMultiple::Creer<IEssaiAbonneA>(geiAbandonner);
    auto* premier = Creer<TAbonneA>(u"a1"_qs, &journal);
    premier->action = [&](int32_t v) {
      // The test on v ends the recursion. The value 2 comes back to a1 as well, and without the
      // guard each delivery would queue another.
      if (v == 1) Signaler<IEssaiAbonneA>(a.get(), 2, diffuse);
    };
    a->Abonner(static_cast<IEssaiAbonneA*>(premier), false);
    a->Abonner(AbonneEssai<IEssaiAbonneA>(u"a2"_qs, &journal).get(), false);
    Signaler<IEssaiAbonneA>(a.get(), 1, diffuse);
    EXPECT_EQ(journal.join(u' '), u"a1:1 a2:1 a1:2 a2:2"_qs);
    a->Vider();
  }
}

struct CasException {
  const char* nom;
  TypeGestionExceptionInvocationMultiple gestion;
  int fautif;  // the subscriber (0 to 2) that raises, -1 none
  const char* atteints;
  const char* exception;  // the message received, empty for none
};

class ExceptionsInvocateur : public ::testing::TestWithParam<CasException> {};

// Under geiAbandonner delivery stops at the subscriber that raises and its exception reaches the
// caller; under geiPoursuivre all three are reached and the caller sees none. The one that raises
// is still in the journal, since its entry is written before its action runs: with fautif 1 the
// journal reads "a1:7 a2:7" and a3 is skipped.
TEST_P(ExceptionsInvocateur, AbonnesAtteintsEtExceptionRecue) {
  const CasException& cas = GetParam();
  for (const bool diffuse : {false, true}) {
    SCOPED_TRACE(diffuse ? "Diffuser" : "Invocateur");
    QStringList journal;
    IPtr<IInvocateurMultiple> a = TInvocateurMultiple::Creer<IEssaiAbonneA>(cas.gestion);
    for (int i = 0; i < 3; ++i) {
      auto* abonne = Creer<TAbonneA>(u"a"_qs + QString::number(i + 1), &journal);
      // The index is captured by value, because the loop variable is gone when the action runs.
      if (i == cas.fautif) abonne->action = [i](int32_t) { throw Exception(u"échec "_qs + QString::number(i + 1)); };
      a->Abonner(static_cast<IEssaiAbonneA*>(abonne), false);
    }
    QString recue;
    try {
      Signaler<IEssaiAbonneA>(a.get(), 7, diffuse);
    } catch (const Exception& e) {
      recue = e.Message();
    }
    EXPECT_EQ(journal.join(u' '), QString::fromUtf8(cas.atteints));
    EXPECT_EQ(recue, QString::fromUtf8(cas.exception));
    // The next call is not affected by the previous one's exception.
    journal.clear();
    // The faulty action is still installed, so under geiAbandonner this second call raises again;
    // the catch lets the test go on to the journal.
    try {
      Signaler<IEssaiAbonneA>(a.get(), 8, diffuse);
    } catch (const Exception&) {
    }
    // Only the beginning is compared, because the rest depends on the row: "a1:8" alone when a1
    // raises under geiAbandonner, more entries otherwise.
    EXPECT_TRUE(journal.startsWith(u"a1:8"_qs));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExceptionsInvocateur,
                         ::testing::Values(CasException{"AbandonnerSans", geiAbandonner, -1, "a1:7 a2:7 a3:7", ""},
                                           CasException{"AbandonnerPremier", geiAbandonner, 0, "a1:7", "échec 1"},
                                           CasException{"AbandonnerDeuxieme", geiAbandonner, 1, "a1:7 a2:7", "échec 2"},
                                           CasException{"AbandonnerDernier", geiAbandonner, 2, "a1:7 a2:7 a3:7",
                                                        "échec 3"},
                                           CasException{"PoursuivrePremier", geiPoursuivre, 0, "a1:7 a2:7 a3:7", ""},
                                           CasException{"PoursuivreDeuxieme", geiPoursuivre, 1, "a1:7 a2:7 a3:7", ""}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(InvocateurMultiple, ListeDesAbonnesEnTeteSuspensionEtVidage) {
  for (const bool diffuse : {false, true}) {
    SCOPED_TRACE(diffuse ? "Diffuser" : "Invocateur");
    QStringList journal;
    IPtr<IInvocateurMultiple> a = TInvocateurMultiple::Creer<IEssaiAbonneA>(geiAbandonner);
    const auto signaler = [&](int32_t v) { Signaler<IEssaiAbonneA>(a.get(), v, diffuse); };
    signaler(0);  // no subscriber: nothing, no failure
    const IPtr<IEssaiAbonneA> x = AbonneEssai<IEssaiAbonneA>(u"x"_qs, &journal);
    const IPtr<IEssaiAbonneA> y = AbonneEssai<IEssaiAbonneA>(u"y"_qs, &journal);
    const IPtr<IEssaiAbonneA> z = AbonneEssai<IEssaiAbonneA>(u"z"_qs, &journal);
    EXPECT_TRUE(a->Abonner(x.get(), false));
    EXPECT_TRUE(a->Abonner(y.get(), false));
    EXPECT_FALSE(a->Abonner(x.get(), true));  // already listed: no change
    // Passing true puts the subscriber at the head: z is added last but reached first. x, refused
    // above with the same flag, keeps its place, hence z, x, y.
    EXPECT_TRUE(a->Abonner(z.get(), true));
    EXPECT_EQ(a->NombreAbonnes(), 3);
    signaler(1);
    EXPECT_EQ(journal.join(u' '), u"z:1 x:1 y:1"_qs);

    journal.clear();
    // Suspensions are counted. After two Suspendre, one Reprendre is not enough, so 3 is lost like
    // 2 and only 4 is delivered.
    a->Suspendre();
    a->Suspendre();
    signaler(2);
    a->Reprendre();
    signaler(3);
    a->Reprendre();
    signaler(4);  // calls made while suspended are lost, not deferred
    EXPECT_EQ(journal.join(u' '), u"z:4 x:4 y:4"_qs);

    EXPECT_TRUE(a->Desabonner(x.get()));
    // Removing a subscriber that is no longer listed returns false and does not raise.
    EXPECT_FALSE(a->Desabonner(x.get()));
    EXPECT_EQ(a->NombreAbonnes(), 2);
    journal.clear();
    signaler(5);
    EXPECT_EQ(journal.join(u' '), u"z:5 y:5"_qs);
    // A call made on another interface than the invoker's reaches nobody.
    journal.clear();
    EXPECT_THROW(Diffuser<IEssaiAbonneB>(a.get(), [](IEssaiAbonneB* b) { b->Signaler(6); }), Exception);
    EXPECT_TRUE(journal.isEmpty());
    a->Vider();
    EXPECT_EQ(a->NombreAbonnes(), 0);

    // A subscriber that does not answer the interface is refused.
    const IPtr<IEssaiAbonneB> autre = AbonneEssai<IEssaiAbonneB>(u"b"_qs, &journal);
    EXPECT_THROW(a->Abonner(autre.get(), false), Exception);
  }
}

TEST(InvocateurMultiple, AbonneRetireEtLibereEnCoursDAppelEncoreAtteint) {
  for (const bool diffuse : {false, true}) {
    SCOPED_TRACE(diffuse ? "Diffuser" : "Invocateur");
    QStringList journal;
    IPtr<IInvocateurMultiple> a = TInvocateurMultiple::Creer<IEssaiAbonneA>(geiAbandonner);
    auto* premier = Creer<TAbonneA>(u"a1"_qs, &journal);
    auto* second = Creer<TAbonneA>(u"a2"_qs, &journal);
    IPtr<IEssaiAbonneA> secondRef(second);
    a->Abonner(static_cast<IEssaiAbonneA*>(premier), false);
    a->Abonner(secondRef.get(), false);
    // The first removes the second and drops the last outside reference to it:
    // its queued invocation keeps it alive until it has run.
    premier->action = [&](int32_t) {
      // The removal comes first because it needs the pointer that the next line clears. The action
      // suits a single call: on a second one secondRef would already be null.
      a->Desabonner(secondRef.get());
      secondRef = nullptr;
    };
    Signaler<IEssaiAbonneA>(a.get(), 5, diffuse);
    EXPECT_EQ(journal.join(u' '), u"a1:5 a2:5"_qs);
    // The removal counts at once for the list, even though the call in progress still reached a2.
    EXPECT_EQ(a->NombreAbonnes(), 1);
    a->Vider();
  }
}

// Invokers are compared by pointer: asking by template type, by type information or by service
// description must return the same object, and another interface a different one.
TEST(GestionnaireInvocateursMultiples, UnInvocateurPartageParInterface) {
  TGestionnaireInvocateursMultiples gestionnaire(geiAbandonner);
  const IPtr<IInvocateurMultiple> parType = gestionnaire.GetInvocateur<IEssaiAbonneA>();
  ASSERT_TRUE(parType);
  EXPECT_EQ(gestionnaire.GetInvocateurDeTypeInfo(InfosInterfaceDe<IEssaiAbonneA>()), parType);
  IPtr<IInfoServiceInvocable> description = Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiAbonneA>());
  // The description was built just above, after the invoker, so the lookup has to go by the
  // service it describes and not by the identity of the description object.
  EXPECT_EQ(gestionnaire.GetInvocateurDeService(description.get()), parType);
  EXPECT_NE(gestionnaire.GetInvocateur<IEssaiAbonneB>(), parType);
  // The invoker describes its interface.
  const IPtr<IAvecInfoServiceInvocable> avecInfo = Interroger<IAvecInfoServiceInvocable>(parType.get());
  ASSERT_TRUE(avecInfo);
  EXPECT_EQ(avecInfo->GetInfoServiceInvocable()->GetGuidService(), IEssaiAbonneA::IID);
}

}  // namespace
}  // namespace orvane
