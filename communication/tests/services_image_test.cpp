// The services of an image: a console reaches a server's services through
// the image it makes of the server, over a channel whose messages the wait
// of the calls pumps.
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/interlocuteurs/serialisateur_callback.h"
#include "communication/interlocuteurs/serialisateur_fabrique_progression.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "communication/tests/echanges_essai.h"
#include "communication/tests/interlocuteurs_essai.h"
#include "communication/tests/proxies_essai.h"
#include "communication/tests/proxies_generiques_essai.h"
#include "contrats/services_interlocuteur_contrat.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/systeme/progression.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/abonnes_essai.h"
#include "testing/descriptions_essai_proxies.h"
#include "testing/contrats/abonnes_essai_contrat.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

using test::TAttenteEssai;
using test::TServiceEssaiProxies;

using test::ProxyDe;

// A server serving IEssaiProxies and publishing IEssaiAbonneA notifications;
// a console whose connector makes invokers that wait by pumping the channel.
class ServicesImage : public test::EchangesEssai {
 protected:
  // Builds the two ends in dependency order: metadata, invoker factory, server with its proxies,
  // console, channel, then the image. The server must exist before Servant runs, because reading a
  // proxy back uses the server's serialisation context.
  ServicesImage()
      : attente(Creer<TAttenteEssai>()),
        connecteur(Creer<test::TConnecteurEssai>()),
        connecteurServeur(Creer<test::TConnecteurEssai>()) {
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosProxiesServicesInvocables();
    test::TAncetre::DeclarerMetaInfoClasse();
    connecteur->fabrique = IPtr<IInterface>(Creer<TFabriqueInvocateursInterlocuteurs>(128, attente.get(), nullptr));
    // The step captures this and pumps the fixture's queue, so replies can arrive while a caller
    // is blocked in its wait. Tests that replace it must put it back before they expect a call to
    // complete.
    attente->pas = [this] { file.Pomper(1); };
    attente->limite = 1000;

    // Both connectors hold the same factory, each through its own reference, so a test can clear
    // the console's without taking the server's away.
    connecteurServeur->fabrique = connecteur->fabrique;
    serveur = IPtr<TInterlocuteur>(Creer<TInterlocuteur>(0, connecteurServeur.get(), TDocumentDom(), false));
    noms.Nommer(serveur.get(), u"S"_qs);
    interlocuteurs.push_back(serveur);
    service = Creer<TServiceEssaiProxies>();
    const IPtr<IProxyServiceInvocable> servant = ServantAvecRappel();
    // The same service object stands behind both servants; the cast selects the base interface
    // that each of them serves.
    servant->SetObjetService(static_cast<IEssaiProxies*>(service.get()));
    serveur->GetListeProxies()->AjouterProxy(servant.get());
    // Kept as a member, unlike the first servant, because a later test changes the permissions of
    // its method through its description.
    servantProgression = ServantAvecFabriqueProgression();
    servantProgression->SetObjetService(static_cast<IEssaiProgression*>(service.get()));
    serveur->GetListeProxies()->AjouterProxy(servantProgression.get());
    serveur->GetGestionnaireInvocateursMultiplesCS()->AjouterProxy(ProxyDe<IEssaiAbonneA>(-1, true).get(),
                                                                   apiProxyDelencheInvocateur);

    console = IPtr<TInterlocuteur>(Creer<TInterlocuteur>(0, connecteur.get(), TDocumentDom(), false));
    noms.Nommer(console.get(), u"C"_qs);
    interlocuteurs.push_back(console);
    canal = Relier(serveur.get(), console.get(), u"sc"_qs);
    image = ImageDe(console.get(), serveur.get());
  }
  // The services are released while the channel is still up, then the local manager is emptied,
  // and the two ends are disconnected after that. LibererServices also runs here after tests that
  // have already called it, so a second call has to be harmless.
  ~ServicesImage() override {
    if (image) image->LibererServices(&gestionnaire);
    gestionnaire.ViderListeProxies();
    Deconnecter();
    image = nullptr;
    service = nullptr;
  }

  // The serving proxy of IEssaiProxies, whose Rappeler lends its object as a
  // callback, as the server reads it.
  IPtr<IProxyServiceInvocable> ServantAvecRappel() { return Servant(test::DescriptionEssaiProxiesServie().get()); }
  // The serving proxy of IEssaiProgression, whose Progresser takes the
  // caller's progress factory, as the server reads it.
  IPtr<IProxyServiceInvocable> ServantAvecFabriqueProgression() {
    return Servant(test::DescriptionEssaiProgressionServie().get());
  }
  // A serving proxy of the description, written and read back in the
  // server's context (so its callback serialisers hold the invoker factory).
  IPtr<IProxyServiceInvocable> Servant(IInfoServiceInvocable* d) {
    // This proxy serves just to be written: the reader returns another instance, and it is that
    // one to which the constructor attaches the service object.
    IPtr<IProxyServiceInvocable> origine(Creer<TProxyGeneriqueServiceInvocable>(d, -1, false));
    test::Binaire b;
    b.f->EcrireObjet(origine.get(), TFSTout::Classe());
    b.Relire();
    // Set before LireObjet, since the context has to be in place while the proxy is being rebuilt
    // from its bytes. The writing above ran without it.
    b.f->SetContexte(serveur->GetContexteSerialisation().get());
    return Interroger<IProxyServiceInvocable>(b.f->LireObjet(TFSTout::Classe()));
  }
  // The server notifies IEssaiAbonneA::Signaler(valeur) to the images made of
  // it.
  void Notifier(int32_t valeur) {
    QByteArray resultat;
    QByteArray parametres = test::ParametresSignaler(valeur);
    // The method is designated by its interface identifier and its index, 3 for Signaler, with the
    // parameters already serialised.
    CreerInvocateurNotification(serveur.get(), 0)->Invoquer(resultat, IEssaiAbonneA::IID, 3, parametres, 0, true);
    // Pumped at once so that the message has left the queue when Notifier returns. Whether a
    // subscriber hears it by then depends on the image's services being ready.
    file.Pomper();
  }
  // Local subscribers of the notifications the console receives.
  IPtr<test::TAbonneEssai<IEssaiAbonneA>> AbonnerLocal(QStringList* signaux) {
    IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiAbonneA>()));
    IPtr<test::TAbonneEssai<IEssaiAbonneA>> abonne(Creer<test::TAbonneEssai<IEssaiAbonneA>>(u"local"_qs, signaux));
    // The subscription is made on the fixture's manager, not on the image. InitialiserServices
    // ties the two together, so a test can subscribe before the services exist; it needs the
    // returned pointer just to set the subscriber's action.
    gestionnaire.GetInvocateurDeService(description.get())->Abonner(static_cast<IEssaiAbonneA*>(abonne.get()), false);
    return abonne;
  }

  // Declared first, so its reference is the last of these members to be released: the invoker
  // factory was given its raw pointer.
  IPtr<TAttenteEssai> attente;
  IPtr<IProxyServiceInvocable> servantProgression;
  IPtr<test::TConnecteurEssai> connecteur;
  IPtr<test::TConnecteurEssai> connecteurServeur;
  IPtr<TInterlocuteur> serveur;
  IPtr<TInterlocuteur> console;
  IPtr<TServiceEssaiProxies> service;
  std::unique_ptr<test::TCanalEssai> canal;
  IPtr<IInterlocuteur> image;
  // Tests pass it to InitialiserServices when local subscribers matter, and pass nullptr
  // otherwise.
  TGestionnaireInvocateursMultiplesCS gestionnaire;
};

TEST_F(ServicesImage, ChaqueGenreDeParametreFaitLAllerRetourEntreDeuxInterlocuteurs) {
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->GetServicesPrets());
  image->InitialiserServices(&gestionnaire);
  ASSERT_TRUE(image->GetServicesPrets());
  const IPtr<IEssaiProxies> proxy = image->GetListeProxies()->GetService<IEssaiProxies>();
  const IPtr<IEssaiProgression> progression = image->GetListeProxies()->GetService<IEssaiProgression>();
  ASSERT_TRUE(progression);

  // A progress factory over windows that note what the server does with it.
  IPtr<test::TFabriqueProgressionEssai> fenetres;
  // Makes a new recorder for each call and leaves it in fenetres, so a case reads the operations
  // of its own call alone. The factory returned is a temporary that lives until the end of the
  // statement calling Progresser.
  const auto fabrique = [&fenetres] {
    fenetres = Creer<test::TFabriqueProgressionEssai>();
    return CreerFabriqueProgression(fenetres.get());
  };
  QStringList etapes;
  std::vector<test::TCasAllerRetourEssai> cas = test::CasAllerRetourEssai();
  cas.insert(
      cas.end(),
      {
          {"rappel",
           [&etapes, this](IEssaiProxies* p) {
             IPtr<IEssaiRappel> rappel(Creer<test::TRappelEssai>(&etapes));
             p->Rappeler(rappel.get(), 2);
             // Both steps are noted by the time Rappeler returns, so the server's calls into the
             // lent object went through while the caller was still waiting: a count of 2 gives
             // steps 1 and 2.
             EXPECT_EQ(etapes, (QStringList{u"1:étape"_qs, u"2:étape"_qs}));
             // The lent object stays registered until the server lets it go.
             EXPECT_FALSE(image->GetGestionnaireReponses()->EstVide());
             // Dropping the reference kept by the service starts the release, and the pumping
             // carries it to the image. Without both, the loop's check for an empty manager would
             // fail.
             service->rappelGarde = nullptr;
             file.Pomper();
           },
           11},
          {"exception du service",
           [](IEssaiProxies* p) { test::AttendreErreur<Exception>([p] { p->Echouer(u"refus"_qs); }, u"refus"_qs); },
           13},
          // Every operation of the server's progress reaches the caller's
          // windows, for one progress; the interruption option is dropped
          // (the caller's windows are not in the server's process).
          {"fabrique de progression",
           [&](IEssaiProxies*) {
             progression->Progresser(fabrique().get(), u"Import"_qs, 3);
             EXPECT_TRUE(service->fabriqueRecue);
             // The argument 3 can be followed through the list: minimum 1, maximum 3, last value
             // 3. Liberer must come at the end, after the window is hidden.
             EXPECT_EQ(fenetres->appels,
                       (QStringList{u"Instancier 32 Import"_qs, u"SetValeurMin 1"_qs, u"SetValeurMax 3"_qs,
                                    u"Afficher"_qs, u"SetChangeTitre Import !"_qs, u"SetTexteInfo presque"_qs,
                                    u"SetValeur 3"_qs, u"SetOptions 96"_qs, u"Masquer"_qs, u"Liberer"_qs}));
             // A failed ASSERT leaves just this lambda, so it protects the index below while the
             // loop still goes on to its own checks and to the next case.
             ASSERT_EQ(fenetres->identifiants.size(), 1U);
             EXPECT_FALSE(fenetres->identifiants[0].IsNull());
           },
           3},
          {"fabrique de progression, le service échoue",
           [&](IEssaiProxies*) {
             test::AttendreErreur<Exception>([&] { progression->Progresser(fabrique().get(), u"Import"_qs, -1); },
                                             u"étapes négatives"_qs);
             // With -1 steps the service throws once the window is shown: Masquer is missing, yet
             // Liberer still arrives, so an error does not leave the caller's window behind.
             EXPECT_EQ(fenetres->appels, (QStringList{u"Instancier 32 Import"_qs, u"SetValeurMin 1"_qs,
                                                      u"SetValeurMax -1"_qs, u"Afficher"_qs, u"Liberer"_qs}));
           },
           3},
          {"fabrique de progression nulle",
           [&](IEssaiProxies*) {
             // Null has to cross the channel as null: the call succeeds and the service sees no
             // factory.
             progression->Progresser(nullptr, u"Import"_qs, 3);
             EXPECT_FALSE(service->fabriqueRecue);
           },
           3},
      });
  for (const test::TCasAllerRetourEssai& c : cas) {
    SCOPED_TRACE(c.nom);
    // Read before the call so that a case must really reach the service; not throwing is not
    // enough to pass.
    const int avant = service->appels;
    EXPECT_NO_THROW(c.appel(proxy.get()));
    EXPECT_GT(service->appels, avant);
    // Whatever the case lent must be unregistered by now, which also gives the next case an empty
    // manager to start from.
    EXPECT_TRUE(image->GetGestionnaireReponses()->EstVide());
  }
}

// A failed call lets the lent factory go even when the server never read
// it; windows that come late reach nothing.
TEST_F(ServicesImage, UnAppelEchoueLibereLaFabriqueDeProgressionPretee) {
  image->InitialiserServices(nullptr);
  const IPtr<IEssaiProgression> progression = image->GetListeProxies()->GetService<IEssaiProgression>();
  // Reached through the very servant the server uses, so changing the permissions here affects the
  // next call it receives. Index 3 is the method behind Progresser.
  TInfoMethodeServiceInvocable* servie =
      Interroger<IAvecInfoServiceInvocable>(servantProgression.get())->GetInfoServiceInvocable()->GetMethode(3);
  // One way to make the call fail: preparer sets it up, and retablir undoes it so that the next
  // case starts from a normal state.
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
    std::function<void()> retablir;
  };
  const std::vector<Cas> cas = {
      {"refusé avant la lecture des paramètres", [servie] { servie->SetAutorisationsSpeciales(0x100); },
       [servie] { servie->SetAutorisationsSpeciales(0); }},
      {"l'appelant cesse d'attendre", [this] { attente->arret = true; }, [this] { attente->arret = false; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<test::TFabriqueProgressionEssai> fenetres(Creer<test::TFabriqueProgressionEssai>());
    c.preparer();
    // The factory is a temporary, gone at the end of this statement, so the local side holds no
    // reference to it when the count is checked below.
    EXPECT_ANY_THROW(progression->Progresser(CreerFabriqueProgression(fenetres.get()).get(), u"Import"_qs, 3));
    c.retablir();
    // A request whose caller gave up may still be queued. Pumping lets it arrive after the
    // failure, when the lent factory must no longer be reachable.
    file.Pomper();
    EXPECT_TRUE(image->GetGestionnaireReponses()->EstVide());
    // The one reference left is that of the local variable; a factory still registered somewhere
    // would keep the count higher.
    EXPECT_EQ(fenetres->RefCount(), 1);
    EXPECT_TRUE(fenetres->appels.isEmpty()) << fenetres->appels.join(u", "_qs).toStdString();
  }
}

TEST_F(ServicesImage, SeuleUneMethodeNonInterruptibleAboutitPendantLArret) {
  image->InitialiserServices(nullptr);
  const IPtr<IEssaiProxies> proxy = image->GetListeProxies()->GetService<IEssaiProxies>();
  attente->arret = true;
  // Vide may be interrupted, so the pending stop turns the wait into EAbort.
  EXPECT_THROW(proxy->Vide(), EAbort);
  file.Pomper();
  // Counted after the pumping, so that a late arrival of Vide cannot be mistaken for the call to
  // Attendre.
  const int avant = service->appels;
  // The stop is still requested here. Attendre completes all the same, and an increase of exactly
  // one shows that it ran once.
  proxy->Attendre();
  EXPECT_EQ(service->appels, avant + 1);
}

TEST_F(ServicesImage, LesNotificationsArriveesAvantLesServicesSontLivreesUneFoisDansLOrdre) {
  QStringList signaux;
  AbonnerLocal(&signaux);
  Notifier(1);
  Notifier(2);
  // The messages have been pumped, but the image holds them back because its services are not
  // ready.
  EXPECT_TRUE(signaux.isEmpty());
  // Asking for the image again must give the same object, otherwise the notifications it holds
  // would be out of reach.
  ASSERT_EQ(image.get(), ImageDe(console.get(), serveur.get()).get());

  image->InitialiserServices(&gestionnaire);
  EXPECT_TRUE(image->GetServicesPrets());
  EXPECT_TRUE(image->GetListeProxies()->ProxyRecense(IEssaiProxies::IID));
  // The fixture's constructor adds no proxy for this interface, so the image lists more than the
  // services added there.
  EXPECT_TRUE(image->GetListeProxies()->ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
  EXPECT_EQ(signaux, (QStringList{u"local:1"_qs, u"local:2"_qs}));
  Notifier(3);
  EXPECT_EQ(signaux, (QStringList{u"local:1"_qs, u"local:2"_qs, u"local:3"_qs}));

  // A second initialisation does nothing; freeing unsubscribes and empties.
  image->InitialiserServices(&gestionnaire);
  EXPECT_EQ(signaux.size(), 3);
  image->LibererServices(&gestionnaire);
  EXPECT_FALSE(image->GetServicesPrets());
  EXPECT_TRUE(image->GetListeProxies()->TableauProxies(-1).empty());
  EXPECT_TRUE(image->GetGestionnaireInvocateursMultiplesCS()->TableauProxies(-1).empty());
  EXPECT_TRUE(gestionnaire.TableauProxies(-1).empty());
}

TEST_F(ServicesImage, UnEchecDeLInitialisationNeLaisseAucunService) {
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
  };
  // Keeps the factory alive and at hand, so that the loop can restore it after the case that
  // clears it.
  const IPtr<IInterface> fabrique = connecteur->fabrique;
  QStringList signaux;
  const auto abonne = AbonnerLocal(&signaux);
  const std::vector<Cas> cas = {
      {"pas de fabrique", [this] { connecteur->fabrique = nullptr; }},
      {"le serveur ne répond pas", [this] { attente->pas = [] {}; }},
      {"une notification en attente échoue",
       [&] {
         abonne->action = [](int32_t) { throw Exception(u"refus"_qs); };
         // Sent before InitialiserServices so that the image holds it. It is then delivered during
         // the initialisation, and the exception thrown by the subscriber makes that call fail.
         Notifier(1);
       }},
      // Last: the image is gone.
      {"canal fermé pendant l'attente", [this] { attente->pas = [this] { image->SetConnecte(false); }; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.preparer();
    EXPECT_ANY_THROW(image->InitialiserServices(&gestionnaire));
    EXPECT_FALSE(image->GetServicesPrets());
    EXPECT_TRUE(image->GetListeProxies()->TableauProxies(-1).empty());
    EXPECT_TRUE(image->GetGestionnaireInvocateursMultiplesCS()->TableauProxies(-1).empty());
    // All the settings a case may have changed are restored, whichever case ran. The pumping that
    // follows clears messages left over from the abandoned initialisation.
    connecteur->fabrique = fabrique;
    attente->pas = [this] { file.Pomper(1); };
    abonne->action = nullptr;
    file.Pomper();
    // A disconnected image cannot be initialised again, which is why the closing case has to stay
    // last in the table.
    if (!image->GetConnecte()) break;
    // The state is back to none: a new initialisation succeeds.
    image->ViderNotificationsEnAttente();
    image->InitialiserServices(nullptr);
    EXPECT_TRUE(image->GetServicesPrets());
    image->LibererServices(nullptr);
  }
  // Confirms that the closing case did disconnect the image and that the loop did not just run out
  // of cases.
  EXPECT_FALSE(image->GetConnecte());
}

}  // namespace
}  // namespace orvane
