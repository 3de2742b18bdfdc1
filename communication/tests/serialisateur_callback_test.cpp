/*
 * Checks how a callback interface passed as a parameter of an invocable service travels between a
 * caller and a server that live in one process. A call on the caller's proxy goes through a direct
 * invoker to the server's proxy and on to the service, which receives a proxy of the callback.
 * Calls on that proxy return through the connector's invoker to the caller's response manager,
 * under the number of the exchange. Destroying the invoker ends the exchange and lets the callback
 * object go, which the tests follow through a shared count, a journal and the manager's emptiness.
 * The last tests cover the serialised form and the progress factory's converter.
 */
#include "communication/interlocuteurs/serialisateur_callback.h"

#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/interlocuteurs/serialisateur_fabrique_progression.h"
#include "communication/tests/proxies_generiques_essai.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/services_application/fabrique_progression.h"
#include "foundation/systeme/progression.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/descriptions_essai_proxies.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::Binaire;
using test::DescriptionEssaiProxiesServie;
using test::Entier;
using test::TInvocateurDirectEssai;
using test::TServiceEssaiProxies;

// The number of the method that takes a callback.
constexpr int32_t kRappeler = test::kMethodeRappelerEssai;

// Raised by NouveauRappel and lowered by the destructor of TRappelCompte, so a counted object made
// any other way would drive it below zero. SetUp resets it and TearDown requires zero.
int g_rappelsVivants = 0;

class TRappelCompte : public test::TRappelEssai {
 public:
  using TRappelEssai::TRappelEssai;
  ~TRappelCompte() override { --g_rappelsVivants; }
};

// Sends the calls of a callback proxy back to the caller's interlocutor under
// the callback's number, as the link would; when it goes, ends the exchange.
class TInvocateurRappel : public TObjetInterfacable, public IInvocateurService {
 public:
  // The caller is held by an IPtr, but options is a plain pointer into the connector, which must
  // therefore outlive every invoker that still makes calls.
  TInvocateurRappel(IInterlocuteur* appelant, int32_t numero, int32_t autorisations, std::vector<int32_t>* options)
      : TObjetInterfacable(true),
        appelant_(appelant),
        numero_(numero),
        autorisations_(autorisations),
        options_(options) {}
  // Interrupting here ties the caller's registration to the life of the receiver's proxy: when its
  // last reference drops, the number leaves the response manager at once, with no message from the
  // service.
  ~TInvocateurRappel() override { appelant_->GetGestionnaireReponses()->Interrompre(numero_, false, {}); }
  int32_t GetTypeDeClient() override { return 128; }
  bool GetIndicateurCreation() override { return true; }
  IPtr<IInterface> GetContexteSerialisation() override { return nullptr; }
  void Invoquer(QByteArray& resultat, const TGUID&, int32_t indiceMethode, QByteArray& parametres,
                int32_t autorisations, bool sensUnique) override {
    // Callback calls are one-way: nothing comes back from the caller, hence the result emptied at
    // the end.
    EXPECT_TRUE(sensUnique);
    options_->push_back(autorisations | autorisations_);
    // The parameters are read under the caller's context, since the real object lives on that
    // side. The call is synchronous, so the journal is already filled when Invoquer returns and
    // the tests need no wait.
    appelant_->GetGestionnaireReponses()->Repondre(numero_, indiceMethode, appelant_->GetContexteSerialisation().get(),
                                                   parametres, autorisations | autorisations_);
    resultat.clear();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInvocateurService>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IInterlocuteur> appelant_;
  int32_t numero_;
  int32_t autorisations_;
  std::vector<int32_t>* options_;
};

// The receiving side's connector: its factory makes TInvocateurRappel toward the caller.
class TConnecteurRappel : public TObjetInterfacable,
                          public IConnecteurInterlocuteur,
                          public IFabriqueInvocateursInterlocuteurs {
 public:
  TConnecteurRappel() : TObjetInterfacable(true) {}
  bool EstActif() override { return false; }
  void Activer(bool) override {}
  IPtr<IInterface> GetFabriqueInvocateurs() override {
    return IPtr<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(this));
  }
  // Ignores the interlocutor it is handed and uses the appelant field, which must be set before a
  // callback is read. The exchange number and permissions are kept for the invoker's whole life.
  IPtr<IInvocateurService> CreerInvocateur(IInterlocuteur*, const TGUID&, int32_t numeroEchange,
                                           int32_t autorisations) override {
    return IPtr<IInvocateurService>(Creer<TInvocateurRappel>(appelant, numeroEchange, autorisations, &options));
  }

  IInterlocuteur* appelant = nullptr;
  // Shared by all invokers made here: one entry for each callback call, in call order, with the
  // call's flags joined to those given at creation.
  std::vector<int32_t> options;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConnecteurInterlocuteur, IFabriqueInvocateursInterlocuteurs>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The proxy as a side reads it: with that side's context.
IPtr<IProxyServiceInvocable> Lu(IProxyServiceInvocable* p, IInterlocuteur* cote) {
  // The proxy goes through bytes, so each side gets its own copy. The context must be set between
  // Relire and LireObjet, because it is during reading that the callback serialiser obtains its
  // invoker factory.
  Binaire b;
  b.f->EcrireObjet(p, TFSTout::Classe());
  b.Relire();
  b.f->SetContexte(cote->GetContexteSerialisation().get());
  return Interroger<IProxyServiceInvocable>(b.f->LireObjet(TFSTout::Classe()));
}

// A caller and a server, each with its interlocutor; the server's proxy is
// read on each side, as it would travel.
class SerialisateurCallback : public testing::Test {
 protected:
  void SetUp() override {
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosProxiesServicesInvocables();
    g_rappelsVivants = 0;
    connecteur = Creer<TConnecteurRappel>();
    appelant = IPtr<IInterlocuteur>(Creer<TInterlocuteur>(1, nullptr, TDocumentDom(), false));
    serveur = IPtr<IInterlocuteur>(
        Creer<TInterlocuteur>(2, static_cast<IConnecteurInterlocuteur*>(connecteur.get()), TDocumentDom(), false));
    // Closes the loop: the server's connector now leads back to the caller. It has to wait until
    // both objects exist.
    connecteur->appelant = appelant.get();
    service = Creer<TServiceEssaiProxies>();
    IPtr<IProxyServiceInvocable> origine(
        Creer<TProxyGeneriqueServiceInvocable>(DescriptionEssaiProxiesServie().get(), -1, false));
    servant = Lu(origine.get(), serveur.get());
    servant->SetObjetService(static_cast<IEssaiProxies*>(service.get()));
    IPtr<IProxyServiceInvocable> duServeur = Lu(origine.get(), appelant.get());
    invocateur = Creer<TInvocateurDirectEssai>(servant.get());
    // Each side of the direct call keeps its own context, so the callback is registered with the
    // caller while its proxy is built through the server's connector.
    invocateur->contexte = appelant->GetContexteSerialisation();
    invocateur->contexteServant = serveur->GetContexteSerialisation();
    duServeur->SetInvocateur(invocateur.get());
    proxy = Interroger<IEssaiProxies>(duServeur);
  }
  // The order matters: dropping the service releases the callback proxy it kept, whose invoker
  // still needs the caller's response manager to end its exchange. The interlocutors are
  // disconnected and released only afterwards, and the count is checked once nothing can hold a
  // callback.
  void TearDown() override {
    proxy = nullptr;
    servant = nullptr;
    service = nullptr;
    invocateur = nullptr;
    serveur->SetConnecte(false);
    appelant->SetConnecte(false);
    serveur = nullptr;
    appelant = nullptr;
    connecteur = nullptr;
    EXPECT_EQ(g_rappelsVivants, 0);
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  }

  IPtr<IEssaiRappel> NouveauRappel() {
    ++g_rappelsVivants;
    return IPtr<IEssaiRappel>(Creer<TRappelCompte>(&journal));
  }
  bool RienEnAttente() { return appelant->GetGestionnaireReponses()->EstVide(); }

  QStringList journal;
  IPtr<TConnecteurRappel> connecteur;
  IPtr<IInterlocuteur> appelant;
  IPtr<IInterlocuteur> serveur;
  IPtr<TServiceEssaiProxies> service;
  IPtr<IProxyServiceInvocable> servant;
  IPtr<TInvocateurDirectEssai> invocateur;
  IPtr<IEssaiProxies> proxy;
};

TEST_F(SerialisateurCallback, LeServiceRappelleLObjetPreteJusquALaFinDeLEchange) {
  // The temporary reference dies with this statement, so the count of 1 checked below proves that
  // the pending exchange alone keeps the object alive.
  proxy->Rappeler(NouveauRappel().get(), 3);
  EXPECT_EQ(journal, (QStringList{u"1:étape"_qs, u"2:étape"_qs, u"3:étape"_qs}));
  EXPECT_EQ(connecteur->options, (std::vector<int32_t>(3, AutorisationAppelCallback)));
  // The service keeps the callback: the exchange and the object stay.
  EXPECT_FALSE(RienEnAttente());
  EXPECT_EQ(g_rappelsVivants, 1);
  service->rappelGarde->Etape(4, u"plus tard"_qs);
  EXPECT_EQ(journal.last(), u"4:plus tard"_qs);

  // The receiver's proxy goes: its invoker ends the exchange, which lets the object go.
  service->rappelGarde = nullptr;
  EXPECT_TRUE(RienEnAttente());
  EXPECT_EQ(g_rappelsVivants, 0);
}

TEST_F(SerialisateurCallback, UnRappelNilVoyageCommeZeroSansRienEnregistrer) {
  proxy->Rappeler(nullptr, 2);
  // The callback comes first, as number 0, followed by the count 2. With no object there is
  // nothing to register, so the manager stays empty.
  EXPECT_EQ(invocateur->appels.back().parametres, Entier(0) + Entier(2));
  EXPECT_FALSE(service->rappelRecu);
  EXPECT_TRUE(RienEnAttente());
}

TEST_F(SerialisateurCallback, LeMemeObjetPasseDeuxFoisADeuxNumeros) {
  IPtr<IEssaiRappel> rappel = NouveauRappel();
  proxy->Rappeler(rappel.get(), 0);
  IPtr<IEssaiRappel> premier = service->rappelGarde;
  proxy->Rappeler(rappel.get(), 0);
  ASSERT_EQ(invocateur->appels.size(), 2u);
  // The first four bytes hold the exchange number. Registration goes by passing, not by object, so
  // the same callback gets a fresh number each time.
  EXPECT_NE(invocateur->appels[0].parametres.left(4), invocateur->appels[1].parametres.left(4));
  EXPECT_NE(premier.get(), service->rappelGarde.get()) << "two proxies";
  // Two exchanges are open. Releasing the first proxy ends only its own, and the manager is empty
  // only after the second goes too.
  premier = nullptr;
  EXPECT_FALSE(RienEnAttente());
  service->rappelGarde = nullptr;
  EXPECT_TRUE(RienEnAttente());
}

TEST_F(SerialisateurCallback, LireSansInterlocuteurOuSansFabriqueEchoue) {
  // Callback number 1, then a count of 0. The number must not be zero, or it would be read as a
  // nil callback and need no proxy.
  const QByteArray requete = Entier(1) + Entier(0);
  test::AttendreErreur<Exception>([&] { servant->Executer(kRappeler, nullptr, requete, 0); },
                                  SCallbackSansInterlocuteur.Charger());
  // A description made here, not read: its serialiser has no invoker factory.
  IPtr<IProxyServiceInvocable> local(
      Creer<TProxyGeneriqueServiceInvocable>(DescriptionEssaiProxiesServie().get(), -1, false));
  local->SetObjetService(static_cast<IEssaiProxies*>(service.get()));
  test::AttendreErreur<Exception>(
      [&] { local->Executer(kRappeler, serveur->GetContexteSerialisation().get(), requete, 0); },
      SCallbackSansFabrique.Charger());
  // Both failures happen while the parameters are being read, so the service method is never
  // entered.
  EXPECT_EQ(service->appels, 0);
}

TEST_F(SerialisateurCallback, FormeSerialisee) {
  IPtr<IInfoServiceInvocable> rappel(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiRappel>()));
  IPtr<TSerialisateurParametreCallback> s(Creer<TSerialisateurParametreCallback>(rappel.get()));
  // The expected bytes are written by hand: class name in capitals, interface GUID, then the
  // description of the callback's service. Reading back finds the class by that name, which relies
  // on the declarations made in SetUp.
  Binaire attendu;
  attendu.f->EcrireChaine(u"TSERIALISATEURPARAMETRECALLBACK"_qs);
  attendu.f->EcrireGUID(IEssaiRappel::IID);
  TFSTout::Classe()->Serialiser(rappel.get(), attendu.f.get());
  Binaire b;
  b.f->EcrireObjet(static_cast<ISerialisateurParametre*>(s.get()), TFSTout::Classe());
  EXPECT_EQ(b.Ecrits(), attendu.Ecrits());
  b.Relire();
  IPtr<IInterface> lu = b.f->LireObjet(TFSTout::Classe());
  auto* relu = dynamic_cast<TSerialisateurParametreCallback*>(lu.get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetGuidInterface(), IEssaiRappel::IID);
  EXPECT_EQ(relu->GetInfoService()->GetNomService(), u"IEssaiRappel"_qs);
}

TEST_F(SerialisateurCallback, UneFabriqueDeProgressionVoyageSousSaFormeAsynchrone) {
  IPtr<TFabriqueProgressionAsyncSansFenetre> fenetres(Creer<TFabriqueProgressionAsyncSansFenetre>());
  const IPtr<IFabriqueProgression> fabrique = CreerFabriqueProgression(fenetres.get());
  IPtr<TConvertisseurFabriqueProgression> convertisseur(Creer<TConvertisseurFabriqueProgression>());
  EXPECT_EQ(convertisseur->GetGuidInterfaceSynchrone(), IFabriqueProgression::IID);
  const IPtr<IInterface> asynchrone = convertisseur->VersAsynchrone(fabrique.get());
  // Going asynchronous unwraps the factory and yields the very object it was built on; coming back
  // wraps that same object again.
  EXPECT_EQ(Interroger<IFabriqueProgressionAsync>(asynchrone.get()).get(),
            static_cast<IFabriqueProgressionAsync*>(fenetres.get()));
  const IPtr<IFabriqueProgression> refaite =
      Interroger<IFabriqueProgression>(convertisseur->DepuisAsynchrone(asynchrone.get()).get());
  ASSERT_TRUE(refaite);
  EXPECT_EQ(refaite->GetFabriqueAsync().get(), static_cast<IFabriqueProgressionAsync*>(fenetres.get()));
  // Nil converts to nil, and below, an object without the asynchronous interface also gives nil
  // instead of raising.
  EXPECT_FALSE(convertisseur->VersAsynchrone(static_cast<IInterlocuteur*>(nullptr)));
  IPtr<IEssaiRappel> autre = NouveauRappel();
  EXPECT_FALSE(convertisseur->DepuisAsynchrone(autre.get()));

  // Read back by its name, the serialiser makes this converter.
  Binaire b;
  b.f->EcrireChaine(u"TSERIALISATEURFABRIQUEPROGRESSION"_qs);
  b.f->EcrireGUID(IFabriqueProgression::IID);
  IPtr<IInfoServiceInvocable> rappel(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiRappel>()));
  // The description written is that of IEssaiRappel, not of the progress factory, which is enough
  // here because only the class of the object read is checked.
  TFSTout::Classe()->Serialiser(rappel.get(), b.f.get());
  b.Relire();
  IPtr<IInterface> lu = b.f->LireObjet(TFSTout::Classe());
  EXPECT_TRUE(dynamic_cast<TSerialisateurFabriqueProgression*>(lu.get()));
}

}  // namespace
}  // namespace orvane
