/*
 * Checks how one peer publishes its invocable services and how another collects them with
 * RecupererProxiesDistants. The fixture builds a publishing peer, serveur, holding its built-in
 * services, a test service and a notification proxy; liste is the collecting side. An invoker made
 * directly on the server's proxy list carries the calls, so the tests open no channel, and it
 * records them in appels for inspection. Some tests replace the server's answer with prepared
 * bytes to reach the refusals. A count of living test services, read again after disconnection,
 * shows that emptying the published list releases them.
 */
#include "communication/interlocuteurs/service_invocable.h"

#include "communication/services/declaration_proxies_notification.h"
#include "communication/tests/interlocuteurs_essai.h"
#include "communication/tests/proxies_generiques_essai.h"
#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/textes_services.h"
#include "testing/abonnes_essai.h"
#include "testing/contrats/abonnes_essai_contrat.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::Binaire;
using test::Chaine;
using test::Entier;
using test::TInvocateurDirectEssai;

using test::ProxyDe;

// Raised by the constructor of TServicePublieEssai and lowered by its destructor. A reference kept
// beyond the server's disconnection leaves it above 0, which TearDown reports.
int g_servicesVivants = 0;

// A local service published through the base: its proxy is registered as it is made.
class TServicePublieEssai : public TServiceInvocable, public IEssaiRappel {
 public:
  // The journal is borrowed, not owned: it has to outlive the service, as the fixture's etapes
  // does.
  TServicePublieEssai(TListeProxiesServicesInvocables* liste, QStringList* journal)
      : TServiceInvocable(liste), journal_(journal) {
    ++g_servicesVivants;
  }
  ~TServicePublieEssai() override { --g_servicesVivants; }
  // Leaves a trace such as "1:un" for Etape(1, "un"), the proof that a call made through a
  // received proxy reached this very object.
  void Etape(int32_t numero, const QString& texte) override {
    journal_->append(QString::number(numero) + u':' + texte);
  }

 protected:
  // With -1 every bit of the client-type mask is set, so both client types tried below, 128 and
  // 0x80000080, receive this proxy.
  void EnregistrerProxies() override { EnregistrerProxy(ProxyDe<IEssaiRappel>(-1).get()); }
  // The test interface is tried first and the base answers the rest. Without that fallback,
  // requests for the base's own interfaces would fail on this object.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiRappel>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
  }

 private:
  QStringList* journal_;
};

class ServicesInvocables : public testing::Test {
 protected:
  void SetUp() override {
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosProxiesServicesInvocables();
    // Needed because one test serialises a TAncetre, as an example of an object that is not a
    // proxy.
    test::TAncetre::DeclarerMetaInfoClasse();
    // Reset here so that a service leaked by one test does not also fail the following ones.
    g_servicesVivants = 0;
    serveur = IPtr<IInterlocuteur>(Creer<TInterlocuteur>(1024, nullptr, TDocumentDom(), false));
    noms.Nommer(serveur.get(), u"serveur"_qs);
    abonne = test::Abonner(serveur.get(), u"serveur"_qs, &noms, &journal);
    // The result is not kept: the proxy registered in the server's list is what holds the service.
    // The count is therefore 1 after SetUp and drops to 0 once that list is emptied.
    Creer<TServicePublieEssai>(serveur->GetListeProxies(), &etapes);
    // Notification proxies live in the server's manager, apart from its list of services, and come
    // back in their own part of the answer to RecupererProxies.
    serveur->GetGestionnaireInvocateursMultiplesCS()->AjouterProxy(ProxyDe<IEssaiAbonneA>(-1, true).get(),
                                                                   apiProxyDelencheInvocateur);
  }
  // The order matters: the received proxies go first, then disconnecting empties the published
  // list and frees the test service, and the count is read after both. A test may already have
  // disconnected the server, so the call must bear being repeated.
  void TearDown() override {
    liste.Vider();
    if (serveur) serveur->SetConnecte(false);
    serveur = nullptr;
    abonne = nullptr;
    EXPECT_EQ(g_servicesVivants, 0);
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  }

  IPtr<TInvocateurDirectEssai> InvocateurVersServeur(int32_t typeDeClient) {
    return IPtr<TInvocateurDirectEssai>(Creer<TInvocateurDirectEssai>(serveur->GetListeProxies(), typeDeClient));
  }
  // Keeps the table's order, so comparing the result with an expected vector also catches a
  // missing, extra or duplicate proxy.
  static std::vector<TGUID> Guids(const TypeTableauProxies& proxies) {
    std::vector<TGUID> guids;
    for (const auto& p : proxies) guids.push_back(p->GetGuidService());
    return guids;
  }

  test::TNoms noms;
  QStringList journal;
  QStringList etapes;
  IPtr<IInterlocuteur> serveur;
  IPtr<test::TAbonneInterlocuteurEssai> abonne;
  TListeProxiesServicesInvocables liste;
};

TEST_F(ServicesInvocables, UnInterlocuteurPublieSesDeuxServicesIntegresJusquASaDeconnexion) {
  // Still usable after the disconnection below, since the fixture keeps its reference to the
  // server until TearDown.
  TListeProxiesServicesInvocables* publies = serveur->GetListeProxies();
  EXPECT_TRUE(publies->ProxyRecense(IServiceGestionProxies::IID));
  EXPECT_TRUE(publies->ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
  EXPECT_EQ(publies->GetProxy(IServiceGestionProxies::IID)->GetTypesDeClients(), TypesClientsGestionProxies);
  EXPECT_EQ(publies->GetProxy(IServiceVerificationContraintesApplicatives::IID)->GetTypesDeClients(), -1);
  EXPECT_EQ(g_servicesVivants, 1);

  serveur->SetConnecte(false);
  EXPECT_TRUE(publies->TableauProxies(-1).empty());
  EXPECT_EQ(g_servicesVivants, 0) << "emptying the list frees the services";
}

TEST_F(ServicesInvocables, LesProxiesRecusSelonLeTypeDeClient) {
  struct Cas {
    const char* nom;
    int32_t typeDeClient;
    bool gestionRecue;
  };
  // 128 sets bit 7 alone and 0x80000080 adds bit 31, the one that makes the difference for the
  // management proxy. The cast is needed because the unsigned literal exceeds the positive range
  // of int32_t.
  const std::vector<Cas> cas = {{"console", 128, false}, {"bit 31", static_cast<int32_t>(0x80000080u), true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    liste.Vider();
    journal.clear();
    IPtr<TInvocateurDirectEssai> invocateur = InvocateurVersServeur(c.typeDeClient);
    IPtr<IGestionDonneesAnnexes> gestion;
    RecupererProxiesDistants(&liste, invocateur.get(), nullptr, nullptr, gestion);

    EXPECT_EQ(liste.ProxyRecense(IServiceGestionProxies::IID), c.gestionRecue);
    EXPECT_TRUE(liste.ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
    EXPECT_TRUE(liste.ProxyRecense(IEssaiRappel::IID));
    for (const auto& p : liste.TableauProxies(-1)) EXPECT_EQ(p->GetInvocateur().get(), invocateur.get());
    EXPECT_FALSE(gestion);
    // The peer's verification service, called once; the request carried its options.
    EXPECT_EQ(journal, QStringList{u"serveur: contraintes ?"_qs});
    // The first request carries 0x8100, that is 0x8000 and 0x100 together; the last carries 0x100
    // alone.
    EXPECT_EQ(invocateur->appels.front().autorisations, 0x8100);
    EXPECT_EQ(invocateur->appels.back().autorisations, 0x100);
    ASSERT_EQ(invocateur->appels.size(), 2u);

    // The proxies received call the peer's services at once.
    liste.GetService<IEssaiRappel>()->Etape(1, u"un"_qs);
  }
  // Two entries, one per client type: journal is cleared at each turn of the loop, etapes is not.
  EXPECT_EQ(etapes, (QStringList{u"1:un"_qs, u"1:un"_qs}));
}

TEST_F(ServicesInvocables, LesProxiesDeNotificationVontAuGestionnaireQuandIlYEnAUn) {
  IPtr<TInvocateurDirectEssai> invocateur = InvocateurVersServeur(128);
  IPtr<IGestionDonneesAnnexes> gestion;
  TGestionnaireInvocateursMultiplesCS sans;
  RecupererProxiesDistants(&liste, invocateur.get(), nullptr, nullptr, gestion);
  EXPECT_TRUE(sans.TableauProxies(-1).empty());

  liste.Vider();
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  RecupererProxiesDistants(&liste, invocateur.get(), &gestionnaire, nullptr, gestion);
  // The notification proxy must land in the manager and, as the next line checks, stay out of the
  // list of ordinary services.
  EXPECT_EQ(Guids(gestionnaire.TableauProxies(-1)), std::vector<TGUID>{IEssaiAbonneA::IID});
  EXPECT_FALSE(liste.ProxyRecense(IEssaiAbonneA::IID));

  // A notification delivered to the manager reaches its local subscribers.
  QStringList signaux;
  IPtr<IEssaiAbonneA> local = test::AbonneEssai<IEssaiAbonneA>(u"local"_qs, &signaux);
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiAbonneA>()));
  gestionnaire.GetInvocateurDeService(description.get())->Abonner(local.get(), false);
  // Method 3 is Signaler, as the last test confirms, and Entier(7) is its serialised argument,
  // hence "local:7" in the subscriber's trace.
  gestionnaire.InvoquerService(IEssaiAbonneA::IID, 3, Entier(7), {}, nullptr, nullptr, 0);
  EXPECT_EQ(signaux, QStringList{u"local:7"_qs});
  gestionnaire.ViderListeProxies();
}

TEST_F(ServicesInvocables, UnAppelDuServiceDeGestionSansSesOptionsEstRefuse) {
  const IPtr<IProxyServiceInvocable> p = serveur->GetListeProxies()->GetProxy(IServiceGestionProxies::IID);
  // The proxy is executed directly with 0x8000, whereas RecupererProxiesDistants sends 0x8100:
  // lacking the 0x100 bit is enough to be refused.
  test::AttendreErreur<Exception>([&] { p->Executer(3, nullptr, Entier(128), 0x8000); },
                                  SAccesRefuseOptionsSecurite.Charger());
}

TEST_F(ServicesInvocables, UnPairSansServiceDeGestionFaitEchouerLaRecuperation) {
  TListeProxiesServicesInvocables vide;
  // This invoker works on an empty list, so the request to the management service finds no proxy
  // there and the error names that service's identifier.
  IPtr<TInvocateurDirectEssai> invocateur(Creer<TInvocateurDirectEssai>(&vide, 128));
  IPtr<IGestionDonneesAnnexes> gestion;
  test::AttendreErreur<EProxyNonRecense_GraveNePasIgnorer>(
      [&] { RecupererProxiesDistants(&liste, invocateur.get(), nullptr, nullptr, gestion); },
      u"Service non recensé "_qs + IServiceGestionProxies::IID.ToString());
  EXPECT_TRUE(liste.TableauProxies(-1).empty());
}

// What a peer may answer to RecupererProxies: the notification proxies, the
// annex-data manager, then the proxies (out-values in reverse order).
QByteArray Reponse(const QByteArray& proxies, const QByteArray& proxiesNotif = Entier(0)) {
  // For one nil proxy and the default argument this gives the count 0, "NIL" for the manager, the
  // count 1, then "NIL" for the entry.
  return proxiesNotif + Chaine(u"NIL"_qs) + proxies;
}

QByteArray Objet(IInterface* objet) {
  Binaire b;
  b.f->EcrireObjet(objet, TFSTout::Classe());
  return b.Ecrits();
}

TEST_F(ServicesInvocables, CeQueLePairRenvoieEstVerifieAvantUsage) {
  const TGUID inconnu = TGUID::FromString(u"{0A0B0C0D-1111-2222-3333-444455556666}"_qs);
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiRappel>()));
  // The description gets an identifier that matches no interface declared here, before the proxy
  // is built from it. The setter is reached through the class, hence the cast.
  dynamic_cast<TInfoServiceInvocable*>(description.get())->SetGuidService(inconnu);
  IPtr<IProxyServiceInvocable> sansContrat(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
  IPtr<IEssaiAncetre> pasUnProxy(test::TAncetre::De(1));
  // The announced count and the entries agree: the loop runs from 0 to 4096 inclusive, which makes
  // 4097. Being nil, these entries would earn the other refusal, so the expected message shows
  // that the count is tested first.
  QByteArray beaucoup = Entier(NombreMaxProxiesRecus + 1);
  for (int i = 0; i <= NombreMaxProxiesRecus; ++i) beaucoup += Chaine(u"NIL"_qs);

  struct Cas {
    const char* nom;
    QByteArray reponse;
    QString erreur;  // empty: accepted
  };
  const std::vector<Cas> cas = {
      {"un objet qui n'est pas un proxy", Reponse(Entier(1) + Objet(pasUnProxy.get())), SProxiesRecusRefuses.Charger()},
      {"une entrée nil", Reponse(Entier(1) + Chaine(u"NIL"_qs)), SProxiesRecusRefuses.Charger()},
      {"trop de proxies", Reponse(beaucoup),
       u"Réponse refusée : la liste des services reçue en compte 4097 (au plus 4096)."_qs},
      {"un service sans contrat", Reponse(Entier(1) + Objet(sansContrat.get())), {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    liste.Vider();
    IPtr<TInvocateurDirectEssai> invocateur = InvocateurVersServeur(128);
    // The same bytes answer whatever service or method is called. Capturing c by reference is
    // sound because cas outlives the invoker, which is remade at each turn.
    invocateur->reponse = [&](const TGUID&, int32_t) { return c.reponse; };
    IPtr<IGestionDonneesAnnexes> gestion;
    if (c.erreur.isEmpty()) {
      RecupererProxiesDistants(&liste, invocateur.get(), nullptr, nullptr, gestion);
      // Kept, but it answers no interface.
      EXPECT_TRUE(liste.ProxyRecense(inconnu));
      void* service = nullptr;
      EXPECT_FALSE(liste.TryGetServiceDeGuid(inconnu, &service));
    } else {
      test::AttendreErreur<EReadError>(
          [&] { RecupererProxiesDistants(&liste, invocateur.get(), nullptr, nullptr, gestion); }, c.erreur);
      // A refused answer must leave nothing behind, not even the entries read before the faulty
      // one.
      EXPECT_TRUE(liste.TableauProxies(-1).empty());
    }
  }
}

// Declares a proxy of IEssaiAbonneA, so that calls on the shared invoker go out.
class TDeclEssai : public TDeclProxyNotification {
 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override { DeclarerProxy(ProxyDe<IEssaiAbonneA>(-1, true).get()); }
};

TEST_F(ServicesInvocables, UneDeclarationDeProxiesDeNotificationRelieLInvocateurPartage) {
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  IPtr<TInvocateurDirectEssai> invocateur = InvocateurVersServeur(128);
  // An empty answer is enough here, because Signaler goes out one-way and expects no result.
  invocateur->reponse = [](const TGUID&, int32_t) { return QByteArray(); };
  TDeclProxyNotification::Declarer<TDeclEssai>(&gestionnaire, invocateur.get());

  const TypeTableauProxies declares = gestionnaire.TableauProxies(-1);
  ASSERT_EQ(declares.size(), 1u);
  EXPECT_EQ(declares[0]->GetInvocateur().get(), invocateur.get());
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiAbonneA>()));
  InvocateurDe<IEssaiAbonneA>(gestionnaire.GetInvocateurDeService(description.get()))->Signaler(5);
  // Asserted rather than expected, since the lines below index the first recorded call.
  ASSERT_EQ(invocateur->appels.size(), 1u);
  EXPECT_EQ(invocateur->appels[0].guidService, IEssaiAbonneA::IID);
  EXPECT_EQ(invocateur->appels[0].indiceMethode, 3);
  EXPECT_EQ(invocateur->appels[0].parametres, Entier(5));
  EXPECT_TRUE(invocateur->appels[0].sensUnique);
  gestionnaire.ViderListeProxies();
}

}  // namespace
}  // namespace orvane
