/*
 * Checks how a manager of multiple invokers links its invokers to proxies, in either direction. In
 * one, a call arriving at a proxy is passed to the invoker and so to the local subscribers; in the
 * other, a call on the invoker reaches the proxies as if they were subscribers. GetInvocateur
 * gives one shared invoker per interface, so links and subscriptions made separately meet there. A
 * common journal records who was called and in what order.
 */
#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"

#include "communication/tests/proxies_essai.h"
#include "testing/abonnes_essai.h"
#include "testing/contrats/abonnes_essai_contrat.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

using TProxyA = test::TProxyEssai<IEssaiAbonneA>;

TEST(GestionnaireInvocateursMultiplesCS, NotificationDUneImageAtteintLesAbonnesLocaux) {
  QStringList journal;
  TGestionnaireInvocateursMultiplesCS local;
  TGestionnaireInvocateursMultiplesCS image;
  auto* proxy = Creer<TProxyA>(u"distant"_qs, &journal);
  const IPtr<IProxyServiceInvocable> garde(proxy);
  image.ListeProxies().AjouterProxy(proxy);

  const IPtr<IInvocateurMultiple> invocateur = local.GetInvocateur<IEssaiAbonneA>();
  for (const QString& nom : {u"s1"_qs, u"s2"_qs})
    invocateur->Abonner(test::AbonneEssai<IEssaiAbonneA>(nom, &journal).get(), false);
  // Makes the local invoker the service object of the proxy held by image. That is how a call
  // entering through image below reaches s1 and s2.
  local.AbonnerProxies(image, apiProxyDelencheInvocateur);

  EXPECT_EQ(image.InvoquerService(IEssaiAbonneA::IID, 3, test::ParametresSignaler(7), {}, nullptr, nullptr, 0x10),
            QByteArrayLiteral("fait"));
  EXPECT_EQ(journal, (QStringList{u"s1:7"_qs, u"s2:7"_qs}));

  // Unlinking clears the delegate only: the shared invoker keeps its subscribers.
  local.DesabonnerProxies(image);
  EXPECT_FALSE(proxy->GetObjetService());
  EXPECT_EQ(invocateur->NombreAbonnes(), 2);
  // With its service object cleared, the proxy has nowhere to pass the call, which raises instead
  // of being dropped silently.
  EXPECT_THROW(image.InvoquerService(IEssaiAbonneA::IID, 3, test::ParametresSignaler(8), {}, nullptr, nullptr, 0x10),
               EProxyNonRecense_GraveNePasIgnorer);
}

TEST(GestionnaireInvocateursMultiplesCS, AppelSurLInvocateurPartageVersLesProxiesDansLOrdreDesLiens) {
  QStringList journal;
  TGestionnaireInvocateursMultiplesCS local;
  TGestionnaireInvocateursMultiplesCS premier;
  TGestionnaireInvocateursMultiplesCS second;
  premier.ListeProxies().AjouterProxy(Creer<TProxyA>(u"p1"_qs, &journal));
  second.ListeProxies().AjouterProxy(Creer<TProxyA>(u"p2"_qs, &journal));
  // second is linked before premier, so p2 comes first in the journal: the order of the links
  // decides, not that of creation.
  local.AbonnerProxies(second, apiInvocateurDelencheProxy);
  local.AbonnerProxies(premier, apiInvocateurDelencheProxy);

  const IPtr<IEssaiAbonneA> appel = InvocateurDe<IEssaiAbonneA>(local.GetInvocateur<IEssaiAbonneA>());
  appel->Signaler(5);
  EXPECT_EQ(journal, (QStringList{u"p2:5"_qs, u"p1:5"_qs}));

  journal.clear();
  local.DesabonnerProxies(second);
  appel->Signaler(6);
  EXPECT_EQ(journal, (QStringList{u"p1:6"_qs}));
  local.DesabonnerProxies(premier);
  // In this direction a linked proxy counts as a subscriber of the invoker, so undoing both links
  // leaves none.
  EXPECT_EQ(local.GetInvocateur<IEssaiAbonneA>()->NombreAbonnes(), 0);
}

TEST(GestionnaireInvocateursMultiplesCS, ProxyAjouteLieAuGestionnaireEtDelieAuVidage) {
  QStringList journal;
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  auto* proxy = Creer<TProxyA>(u"p"_qs, &journal, 2);
  // Keeps the proxy alive after the manager's list is emptied, so that its cleared service object
  // can still be examined.
  const IPtr<IProxyServiceInvocable> garde(proxy);
  gestionnaire.AjouterProxy(proxy, apiProxyDelencheInvocateur);
  const IPtr<IInvocateurMultiple> invocateur = gestionnaire.GetInvocateur<IEssaiAbonneA>();
  EXPECT_EQ(proxy->GetObjetService(), invocateur->Invocateur());
  // The proxy was created with 2, and TableauProxies selects by that number; -1 selects without
  // regard to it.
  EXPECT_EQ(gestionnaire.TableauProxies(2).size(), 1u);
  EXPECT_TRUE(gestionnaire.TableauProxies(1).empty());
  EXPECT_EQ(gestionnaire.TableauProxies(-1).size(), 1u);

  gestionnaire.ViderListeProxies();
  EXPECT_FALSE(proxy->GetObjetService());
  EXPECT_TRUE(gestionnaire.TableauProxies(-1).empty());
}

}  // namespace
}  // namespace orvane
