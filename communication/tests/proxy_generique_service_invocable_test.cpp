/*
 * Tests the generic proxy that turns calls on an interface into requests and back, driven by a
 * description of the service. A call on the typed interface goes to a proxy read back from bytes,
 * whose invoker records the request and passes it to a serving proxy in the same process; that one
 * checks the options, reads the parameters, calls the test service and returns the output bytes.
 * Tests therefore compare what the caller got, what the invoker recorded and how often the service
 * was reached. Each test builds its own proxies, and the metadata must be declared before one is
 * written or read.
 */
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"

#include "communication/tests/proxies_generiques_essai.h"
#include "contrats/abonne_client_svc_maj_contrat.h"
#include "contrats/fabrique_progression_contrat.h"
#include "contrats/infos_serveur_contrat.h"
#include "contrats/services_interlocuteur_contrat.h"
#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/interface_generee.h"
#include "serialisation/services_invocables/textes_services.h"
#include "testing/distributions_comptees_essai.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::Binaire;
using test::Chaine;
using test::Entier;
using test::TInvocateurDirectEssai;
using test::TServiceEssaiProxies;

// Builds a new description on each call, so a test can change its options, method count or GUID
// without touching the one behind the fixture's proxies.
IPtr<IInfoServiceInvocable> DescriptionEssai() {
  return IPtr<IInfoServiceInvocable>(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiProxies>()));
}

// A serving proxy bound to a test service, and a calling proxy read from
// its serialised form, whose invoker hands requests to the serving one.
class ProxyGenerique : public testing::Test {
 protected:
  void SetUp() override {
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosProxiesServicesInvocables();
    service = Creer<TServiceEssaiProxies>();
    IPtr<IInfoServiceInvocable> description = DescriptionEssai();
    // Set before the proxy is built and written, so that the calling proxy read from those bytes
    // carries 0x8000 too and the two sides agree on the options.
    description->SetAutorisationsSpeciales(0x8000);
    servant = IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
    servant->SetObjetService(static_cast<IEssaiProxies*>(service.get()));
    // The calling proxy comes from bytes alone. It is given no service object, only the invoker
    // set below, so a call on it has to travel as a request.
    appelant = Relire(servant.get());
    invocateur = Creer<TInvocateurDirectEssai>(servant.get());
    appelant->SetInvocateur(invocateur.get());
    proxy = Interroger<IEssaiProxies>(appelant);
  }
  // The typed interface counts as a reference on the calling proxy, so both pointers are dropped
  // for that proxy to go. The proxies are released before the finalisation, which would otherwise
  // run while the fixture still held them.
  void TearDown() override {
    proxy = nullptr;
    appelant = nullptr;
    servant = nullptr;
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  }

  // Writes the proxy and reads it back from the same buffer. The same format serves both ways,
  // since the reader has to expect the layout the writer used.
  static IPtr<IProxyServiceInvocable> Relire(IProxyServiceInvocable* p,
                                             TypeClasseFormatSerialisation format = TFSTout::Classe()) {
    Binaire b;
    b.f->EcrireObjet(p, format);
    b.Relire();
    return Interroger<IProxyServiceInvocable>(b.f->LireObjet(format));
  }
  // Needs at least one request to have gone through the invoker: back() on an empty list is
  // undefined.
  const test::TAppelVuEssai& Dernier() const { return invocateur->appels.back(); }

  IPtr<TServiceEssaiProxies> service;
  IPtr<IProxyServiceInvocable> servant;
  IPtr<IProxyServiceInvocable> appelant;
  IPtr<TInvocateurDirectEssai> invocateur;
  IPtr<IEssaiProxies> proxy;
};

// Each case of the shared table makes its own typed call and gives the method index it should
// produce, so a further kind of parameter is covered by adding a case there.
TEST_F(ProxyGenerique, ChaqueGenreDeParametreFaitLAllerRetour) {
  test::TAncetre::DeclarerMetaInfoClasse();
  for (const test::TCasAllerRetourEssai& c : test::CasAllerRetourEssai()) {
    SCOPED_TRACE(c.nom);
    c.appel(proxy.get());
    EXPECT_EQ(Dernier().indiceMethode, c.indiceMethode);
    EXPECT_EQ(Dernier().guidService, IEssaiProxies::IID);
    EXPECT_FALSE(Dernier().sensUnique);
  }
}

TEST_F(ProxyGenerique, LesSortiesReviennentEnOrdreInverseLeResultatEnDernier) {
  proxy->Vide();
  // With neither parameters nor a result, both directions carry zero bytes: no header or count is
  // added.
  EXPECT_TRUE(Dernier().parametres.isEmpty());
  EXPECT_TRUE(Dernier().resultat.isEmpty());

  QString texte;
  TPoint point;
  proxy->Lire(texte, point);
  EXPECT_TRUE(Dernier().parametres.isEmpty()) << "out parameters are not sent";
  // Lire declares the text first and the point second, yet the point's 3, 4, "P" come before the
  // text "lu". A reader of these bytes must take the outputs from the last declared to the first.
  EXPECT_EQ(Dernier().resultat, Entier(3) + Entier(4) + Chaine(u"P"_qs) + Chaine(u"lu"_qs));

  proxy->Deplacer({1, 2, u"n"_qs});
  EXPECT_EQ(Dernier().parametres, Entier(1) + Entier(2) + Chaine(u"n"_qs));
  // The input 1, 2, "n" goes out in field order, and the moved point comes back in the same field
  // order as the return value. Only the outputs are reversed, not the fields inside one.
  EXPECT_EQ(Dernier().resultat, Entier(11) + Entier(22) + Chaine(u"n'"_qs));
}

// The options sent are the service's bits joined with the method's: 0x8000 alone for Vide, 0x8000
// | 0x100 = 0x8100 for Proteger, and 0x8000 | 0x40000000 = 0x40008000 for Attendre.
TEST_F(ProxyGenerique, LesOptionsEnvoyeesSontCellesDuServiceEtDeLaMethode) {
  proxy->Vide();
  EXPECT_EQ(Dernier().autorisations, 0x8000);
  proxy->Proteger();
  EXPECT_EQ(Dernier().autorisations, 0x8100);
  proxy->Attendre();
  EXPECT_EQ(Dernier().autorisations, 0x40008000);
}

TEST_F(ProxyGenerique, AddRefEtReleaseNeDeviennentJamaisDesRequetes) {
  auto* objet = dynamic_cast<TObjetInterfacable*>(appelant.get());
  ASSERT_TRUE(objet);
  // The count is compared with its starting value, not with a fixed number, because the fixture
  // already holds references through both appelant and proxy.
  const int32_t avant = objet->RefCount();
  {
    IPtr<IEssaiProxies> autre = proxy;
    EXPECT_EQ(objet->RefCount(), avant + 1) << "the hub counts on its proxy";
    // This balanced pair leaves the count unchanged. If either call were forwarded like an
    // ordinary method, the invoker's list would no longer be empty below.
    autre->_AddRef();
    autre->_Release();
  }
  EXPECT_EQ(objet->RefCount(), avant);
  EXPECT_TRUE(invocateur->appels.empty());
  // The generated interface answers the proxy's other interfaces too.
  EXPECT_TRUE(Interroger<IProxyServiceInvocable>(proxy.get()));
}

TEST_F(ProxyGenerique, UneExceptionDuServiceRevientALAppelant) {
  test::AttendreErreur<Exception>([&] { proxy->Echouer(u"refusé"_qs); }, u"refusé"_qs);
  // The single counted call shows that the error was raised by the service itself and came back
  // through both proxies, and that the call was not tried again.
  EXPECT_EQ(service->appels, 1);
}

// The serving proxy compares the request's options with the service's and the method's joined
// together. Apart from the ignored bits the match must be exact: a bit too many is refused just as
// a missing one is.
TEST_F(ProxyGenerique, ControleDesOptionsDeSecuriteCoteServant) {
  // The service and method values go into the description, requete is what the caller claims, and
  // servi tells whether the call should get through.
  struct Cas {
    const char* nom;
    int32_t service, methode, requete;
    bool servi;
  };
  // The ignored bits are those of 0x00181090. In the fourth case the description holds 0x00100000
  // | 0x10 = 0x00100010 and the request 0; both missing bits lie in that mask, so the call is
  // served. In the fifth, 0x8100 is expected and 0x8000 received; 0x100 is outside the mask, so it
  // is refused. The last value needs its cast because 0x80000000 does not fit a signed 32-bit
  // integer and could not stand in the braces as it is.
  const std::vector<Cas> cas = {
      {"égales", 0x8000, 0x100, 0x8100, true},
      {"aucune", 0, 0, 0, true},
      {"bits ignorés en plus", 0x8000, 0x100, 0x8100 | 0x00181090, true},
      {"bits ignorés en moins", 0x00100000, 0x10, 0, true},
      {"0x100 en moins", 0x8000, 0x100, 0x8000, false},
      {"0x100 en plus", 0x8000, 0, 0x8100, false},
      {"0x8000 en moins", 0x8000, 0, 0, false},
      {"non interruptible absent", 0, 0x40000000, 0, false},
      {"bit de poids fort", 0, 0, static_cast<int32_t>(0x80000000u), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The options belong to the description, so each case gets its own description and proxy and
    // nothing carries over. The service is shared, hence the count taken before each call.
    IPtr<IInfoServiceInvocable> description = DescriptionEssai();
    description->SetAutorisationsSpeciales(c.service);
    description->GetMethode(3)->SetAutorisationsSpeciales(c.methode);
    IPtr<IProxyServiceInvocable> p(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
    p->SetObjetService(static_cast<IEssaiProxies*>(service.get()));
    const int avant = service->appels;
    if (c.servi) {
      EXPECT_TRUE(p->Executer(3, nullptr, {}, c.requete).isEmpty());
      EXPECT_EQ(service->appels, avant + 1);
    } else {
      // Refused before anything is read: the parameter bytes are not even looked at.
      test::AttendreErreur<Exception>([&] { p->Executer(3, nullptr, QByteArray("\xFF", 1), c.requete); },
                                      SAccesRefuseOptionsSecurite.Charger());
      EXPECT_EQ(service->appels, avant);
    }
  }
}

TEST_F(ProxyGenerique, UnServantSansObjetOuSansLInterfaceRefuseLAppel) {
  // The proxy that normally calls is used here as a serving one: Executer works on its service
  // object and does not go through its invoker.
  appelant->SetObjetService(nullptr);
  EXPECT_NE(test::MessageDe([&] { appelant->Executer(3, nullptr, {}, 0x8000); }), u"(aucune exception)"_qs);
  IPtr<IEssaiAncetre> autre(test::TAncetre::De(1));
  // Binding an object without the interface is accepted; the error comes only when a call needs
  // that interface.
  appelant->SetObjetService(autre.get());
  test::AttendreErreur<EIntfCastError>([&] { appelant->Executer(3, nullptr, {}, 0x8000); },
                                       u"Interface non supportée"_qs);
  // Bytes that do not hold what the description expects.
  test::AttendreErreur<EReadError>([&] { servant->Executer(4, nullptr, QByteArray("\x01", 1), 0x8000); },
                                   u"Erreur de lecture du flux"_qs);
  EXPECT_EQ(service->appels, 0);
}

// The serving proxy reaches its object through the registry's entry of its
// GUID as it stands at each call: an entry entered again is used from the
// next call on.
TEST_F(ProxyGenerique, LeServantDistribueParLEntreeDuRegistreTelleQuelle) {
  // Called once before the entry is replaced, so that the counted calls below also show that
  // nothing from this first call is kept for the later ones.
  proxy->Vide();
  test::TDistributionsComptees comptees(IEssaiProxies::IID);
  proxy->Vide();
  proxy->Deplacer({1, 2, u"n"_qs});
  EXPECT_EQ(Dernier().resultat, Entier(11) + Entier(22) + Chaine(u"n'"_qs));
  // Only the two calls made while the counting entry is in place are counted. The call after
  // Retablir leaves this at 2 but still reaches the service, which ends at 1 + 2 + 1 = 4 calls.
  EXPECT_EQ(comptees.Nombre(), 2);
  comptees.Retablir();
  proxy->Vide();
  EXPECT_EQ(comptees.Nombre(), 2);
  EXPECT_EQ(service->appels, 4);
}

TEST_F(ProxyGenerique, FormeSerialiseeEtFormatGardeALaLecture) {
  auto* relu = dynamic_cast<TProxyGeneriqueServiceInvocable*>(appelant.get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetGuidService(), IEssaiProxies::IID);
  // The client types have no place in the bytes checked below, so the -1 here is the value a proxy
  // has after being read, not one that was transmitted.
  EXPECT_EQ(relu->GetTypesDeClients(), -1);
  EXPECT_FALSE(relu->GetAsynchronePossible());
  EXPECT_EQ(relu->GetInfoService()->GetAutorisationsSpeciales(), 0x8000);
  EXPECT_EQ(relu->GetFormat(), TFSTout::Classe());

  // The base's fields, then the description in its own form.
  Binaire b;
  b.f->EcrireObjet(servant.get(), TFSTout::Classe());
  Binaire description;
  TFSTout::Classe()->Serialiser(dynamic_cast<TProxyGeneriqueServiceInvocable*>(servant.get())->GetInfoService().get(),
                                description.f.get());
  // Fixes the exact layout: the class name in capitals, the service GUID, the asynchronous flag,
  // then the description with nothing in between. Peers exchange these bytes, so a change of order
  // or an added field would break reading.
  EXPECT_EQ(b.Ecrits(), Chaine(u"TPROXYGENERIQUESERVICEINVOCABLE"_qs) + IEssaiProxies::IID.ToBytes() +
                            test::Booleen(false) + description.Ecrits());

  // Read in the version-1 form, a proxy writes its values in that form.
  IPtr<IInfoServiceInvocable> verification(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceVerificationContraintesApplicatives>()));
  // The asynchronous flag is true here, unlike in the fixture, so the check after reading shows
  // that the flag really crosses and is not just a default.
  IPtr<IProxyServiceInvocable> p(Creer<TProxyGeneriqueServiceInvocable>(verification.get(), -1, true));
  const IPtr<IProxyServiceInvocable> v1 = Relire(p.get(), TFSSerialisationGeneriqueV1::Classe());
  EXPECT_EQ(dynamic_cast<TProxyGeneriqueServiceInvocable*>(v1.get())->GetFormat(),
            TFSSerialisationGeneriqueV1::Classe());
  EXPECT_TRUE(v1->GetAsynchronePossible());
  EXPECT_TRUE(Interroger<IServiceVerificationContraintesApplicatives>(v1));
}

TEST_F(ProxyGenerique, UneDescriptionQuiNeCorrespondPasEstRefuseeUneInconnueNeRepondRien) {
  // A description whose methods differ from the generated interface of its
  // GUID, as a peer could send it: refused when the proxy is read.
  IPtr<IInfoServiceInvocable> faussee = DescriptionEssai();
  // Only the method count is changed. The GUID still leads to the generated interface, which is
  // what the description is then compared with.
  dynamic_cast<TInfoServiceInvocable*>(faussee.get())->SetNombreMethodes(5);
  Binaire b;
  // The stream is composed by hand in the layout checked by the previous test: class name, GUID,
  // flag, description. A change of that layout has to be made here too.
  b.f->EcrireChaine(u"TPROXYGENERIQUESERVICEINVOCABLE"_qs);
  b.f->EcrireGUID(IEssaiProxies::IID);
  b.f->EcrireBooleen(false);
  TFSTout::Classe()->Serialiser(faussee.get(), b.f.get());
  b.Relire();
  const QString message = test::MessageDe([&] { b.f->LireObjet(TFSTout::Classe()); });
  EXPECT_TRUE(message.startsWith(u"La description du service IEssaiProxies ne correspond pas"_qs))
      << message.toStdString();

  // A GUID without a contract: kept, answers no interface of it.
  IPtr<IInfoServiceInvocable> inconnue = DescriptionEssai();
  const TGUID autreGuid = TGUID::FromString(u"{11111111-2222-3333-4444-555555555555}"_qs);
  dynamic_cast<TInfoServiceInvocable*>(inconnue.get())->SetGuidService(autreGuid);
  IPtr<IProxyServiceInvocable> sansContrat(Creer<TProxyGeneriqueServiceInvocable>(inconnue.get(), -1, false));
  const IPtr<IProxyServiceInvocable> relu = Relire(sansContrat.get());
  // Unlike a mismatch, an unknown GUID does not make reading fail: there is no generated interface
  // to compare with, so the proxy exists but gives no typed access.
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetGuidService(), autreGuid);
  void* i = nullptr;
  EXPECT_NE(relu->QueryInterface(autreGuid, &i), S_OK);
}

TEST_F(ProxyGenerique, AppelSensUniqueSeulementSansSortie) {
  EXPECT_FALSE(dynamic_cast<TProxyServiceInvocable*>(appelant.get())->AppelSensUniquePossible());
  IPtr<IInfoServiceInvocable> rappel(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiRappel>()));
  // The flag is true on this calling proxy and false on the serving one below, yet the request is
  // recorded as one-way: the caller's side decides.
  IPtr<TProxyGeneriqueServiceInvocable> p(Creer<TProxyGeneriqueServiceInvocable>(rappel.get(), -1, true));
  EXPECT_TRUE(p->AppelSensUniquePossible());
  // Declared before the target that writes to it through a pointer, so it is destroyed after it.
  QStringList journal;
  IPtr<IEssaiRappel> cible(Creer<test::TRappelEssai>(&journal));
  IPtr<IProxyServiceInvocable> servantRappel(Creer<TProxyGeneriqueServiceInvocable>(rappel.get(), -1, false));
  servantRappel->SetObjetService(cible.get());
  IPtr<TInvocateurDirectEssai> inv(Creer<TInvocateurDirectEssai>(servantRappel.get()));
  p->SetInvocateur(inv.get());
  // The invoker calls the serving proxy directly, so even a one-way call has run by the time this
  // returns and the journal can be read at once.
  Interroger<IEssaiRappel>(p)->Etape(2, u"deux"_qs);
  EXPECT_EQ(journal, QStringList{u"2:deux"_qs});
  ASSERT_EQ(inv->appels.size(), 1u);
  EXPECT_TRUE(inv->appels[0].sensUnique);
}

// The server's contracts that the console reaches through proxies read from
// the server's descriptions: each proxy read back answers its generated
// interface, and the connected users' rows (texts, a version, the static
// array of display texts) cross whole through the read description.
class TClientsConnectesEssai : public TObjetInterfacable, public IServiceInfosServeur {
 public:
  TClientsConnectesEssai() : TObjetInterfacable(true) {}
  // Ignores the filter and returns the rows the test stored, with the exclusive mode set to true
  // so that it differs from the caller's initial false.
  void GetInfosClientsConnectes(TypeFiltresAffSession, bool& serveurModeExclusif,
                                TAffUtilisateurConnecteDynArray& tableau) override {
    serveurModeExclusif = true;
    tableau = lignes;
  }
  void DeconnecterClientConnecte(const TGUID& idSessionUtilisateur, TypeModeDeconnexionApplicatif mode) override {
    deconnectes.emplace_back(idSessionUtilisateur, mode);
  }
  void DemanderInfosClients(const TypeSessionsClients&) override {}
  void NombreClientsConnectes(int32_t&, int32_t&) override {}
  void GetModeExclusifServeur(bool&) override {}
  void SetNotifInfosClients(INotifInfosClients*) override {}

  TAffUtilisateurConnecteDynArray lignes;
  std::vector<std::pair<TGUID, TypeModeDeconnexionApplicatif>> deconnectes;

 protected:
  // Answers the service interface first, then whatever the base knows. Without this the serving
  // proxy could not obtain the interface from the object, and calls would end in the cast error
  // tested above.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceInfosServeur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(ProxyGenerique, LesContratsDuServeurAdministreSeRelisentEtTraversent) {
  const std::vector<const TInfosInterface*> contrats = {
      InfosInterfaceDe<IServiceInfosServeur>(), InfosInterfaceDe<INotifInfosClients>(),
      InfosInterfaceDe<IAbonneClientSvcMaj>(), InfosInterfaceDe<IFabriqueProgressionAsync>()};
  for (const TInfosInterface* infos : contrats) {
    SCOPED_TRACE(std::string(infos->nom));
    // The description is a temporary that lasts until the end of this statement; afterwards the
    // proxy relies on what it kept itself.
    IPtr<IProxyServiceInvocable> p(Creer<TProxyGeneriqueServiceInvocable>(
        IPtr<IInfoServiceInvocable>(Creer<TInfoServiceInvocableAuto>(infos)).get(), -1, true));
    const IPtr<IProxyServiceInvocable> relu = Relire(p.get());
    ASSERT_TRUE(relu);
    void* i = nullptr;
    ASSERT_EQ(relu->QueryInterface(infos->guid, &i), S_OK);
    // A successful QueryInterface hands over a counted reference in a raw pointer, so it has to be
    // released by hand or the proxy would leak.
    static_cast<IInterface*>(i)->_Release();
  }

  const IPtr<TClientsConnectesEssai> clients(Creer<TClientsConnectesEssai>());
  TypeAffUtilisateurConnecte ligne;
  ligne.IdSession = TGUID::FromString(u"{00000000-0000-4000-8000-000000000007}"_qs);
  ligne.Poste = u"SALLE-B"_qs;
  ligne.StrBase = u"Lycée"_qs;
  ligne.StrAffiche[TypeColonneUtilisateurConnecte::TCUC_DureeCnx] = u"12 min"_qs;
  ligne.Version = TypeVersion{2026, 1};
  // Two rows are sent and the second is checked: it comes out right only if reading the first
  // consumed exactly its own bytes.
  clients->lignes = {ligne, ligne};
  // Hides the fixture's member of the same name; the fixture's own proxies play no part in the
  // rest of this test.
  IPtr<IProxyServiceInvocable> servant(Creer<TProxyGeneriqueServiceInvocable>(
      IPtr<IInfoServiceInvocable>(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceInfosServeur>())).get(), -1,
      false));
  servant->SetObjetService(static_cast<IServiceInfosServeur*>(clients.get()));
  const IPtr<IProxyServiceInvocable> appelantInfos = Relire(servant.get());
  const IPtr<TInvocateurDirectEssai> direct(Creer<TInvocateurDirectEssai>(servant.get()));
  appelantInfos->SetInvocateur(direct.get());
  const IPtr<IServiceInfosServeur> infos = Interroger<IServiceInfosServeur>(appelantInfos);
  ASSERT_TRUE(infos);
  bool exclusif = false;
  TAffUtilisateurConnecteDynArray lues;
  infos->GetInfosClientsConnectes({TypeFiltreAffSession::FAS_ClientExecutable}, exclusif, lues);
  EXPECT_TRUE(exclusif);
  ASSERT_EQ(lues.size(), 2u);
  EXPECT_EQ(lues[1].IdSession, ligne.IdSession);
  EXPECT_EQ(lues[1].Poste, u"SALLE-B"_qs);
  EXPECT_EQ(lues[1].StrBase, u"Lycée"_qs);
  EXPECT_EQ(lues[1].StrAffiche, ligne.StrAffiche);
  // The extra parentheses keep the comma inside the braces from being taken as a separator of
  // macro arguments.
  EXPECT_EQ(lues[1].Version, (TypeVersion{2026, 1}));
  infos->DeconnecterClientConnecte(ligne.IdSession, MDA_DeconnexionParAdministrateur);
  ASSERT_EQ(clients->deconnectes.size(), 1u);
  EXPECT_EQ(clients->deconnectes[0].first, ligne.IdSession);
  EXPECT_EQ(clients->deconnectes[0].second, MDA_DeconnexionParAdministrateur);
  // Unbinds the service object while it is still alive, before the locals are destroyed.
  servant->SetObjetService(nullptr);
}

}  // namespace
}  // namespace orvane
