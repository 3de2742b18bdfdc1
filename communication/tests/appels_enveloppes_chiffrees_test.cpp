// Calls between two interlocutors over a socket in one process: the client
// fetches the server's proxies and calls its services through them, first
// under the link's fixed key, then under the secret the server hands it.
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "communication/tests/echanges_essai.h"
#include "communication/tests/interlocuteurs_essai.h"
#include "communication/tests/proxies_generiques_essai.h"
#include "testing/service_communication_essai.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/contrats/essai_secret_contrat.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

const QString kNomTubeAppelsEnveloppesChiffrees = u"\\\\.\\pipe\\Orvane\\Essai\\AppelsChiffres"_qs;
const QString kSecret = u"secret de la connexion"_qs;

template <class I>
IPtr<IProxyServiceInvocable> ProxyDe(bool asynchrone = false) {
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<I>()));
  return IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, asynchrone));
}

// The server's service: Ouvrir sets the secret on the server's end of the
// caller's channel, through its image of the caller, before handing it over.
class TServiceSecretEssai : public TServiceInvocable, public IEssaiSecret {
 public:
  TServiceSecretEssai(TListeProxiesServicesInvocables* liste, std::function<IInterlocuteur*()> appelant)
      : TServiceInvocable(liste), appelant_(std::move(appelant)) {}

  QString Ouvrir() override {
    IInterlocuteur* image = appelant_();
    if (!image) throw Exception(SCanalAChiffrerNonIdentifie);
    DefinirSecretCanalObligatoire(image, kSecret.toUtf8());
    return kSecret;
  }
  QString Echo(const QString& texte) override { return texte; }

 protected:
  void EnregistrerProxies() override { EnregistrerProxy(ProxyDe<IEssaiSecret>().get()); }
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiSecret>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
  }

 private:
  std::function<IInterlocuteur*()> appelant_;
};

class AppelsEnveloppesChiffrees : public test::ServiceEssai {
 protected:
  void SetUp() override {
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosProxiesServicesInvocables();
    // The calls wait by pumping the main loop a few milliseconds at a time, within a bound.
    attenteAppels->pas = [this] {
      IPtr<IConditionFinDAttente> delai(Creer<TConditionAttenteDelai>(5));
      attente->Attendre(delai.get(), 5);
    };
    attenteAppels->limite = 2000;
  }
  void TearDown() override {
    distants.Vider();
    for (IPtr<TInterlocuteurServiceCommunication>* i : {&client, &serveur}) {
      if (*i) (*i)->SetConnecte(false);
      *i = nullptr;
    }
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  }

  IPtr<TInterlocuteurServiceCommunication> Cote(IPointDAttacheCanauxCommunication* point, int32_t fonctions) {
    const IPtr<IConnecteurServiceCommunication> c =
        CreerConnecteurServiceCommunication(point, attente.get(), nullptr, kProtocoleServeursDonnees);
    IPtr<TInterlocuteurServiceCommunication> i(
        Creer<TInterlocuteurServiceCommunication>(fonctions, c.get(), TDocumentDom(), false));
    abonnes.push_back(test::Abonner(i.get(), QString::number(fonctions), &noms, &journal));
    return i;
  }
  void Demarrer() {
    serveur = Cote(
        Creer<TPointDAttacheServeurTubesNommes>(kNomTubeAppelsEnveloppesChiffrees,
                                                kOuvertureDuplexTube | kOuvertureOverlappedTube | kPremiereInstanceTube,
                                                0, 4, 65536, 65536, 50, u"D:(D;;GA;;;NU)(A;;GA;;;WD)"_qs),
        1024);
    Creer<TServiceSecretEssai>(serveur->GetListeProxies(), [this] { return ImageDe(serveur.get(), idClient); });
    serveur->SetConnecteurActif(true);
    client = Cote(Creer<TPointDAttacheClientTubeNomme>(kNomTubeAppelsEnveloppesChiffrees, kAccesLectureEcritureTube, 0),
                  2048);
    client->SetConnecteurActif(true);
    idServeur = serveur->GetIdentifiant();
    idClient = client->GetIdentifiant();
  }
  // The image through which the interlocutor reaches the peer.
  static IInterlocuteur* ImageDe(TInterlocuteur* i, const TGUID& pair) {
    const TypeInfoRoutageInterlocuteur* route = i->Route(pair);
    return route ? route->Cible.get() : nullptr;
  }
  static bool VoitAutre(TInterlocuteur* i) { return !i->GetInterlocuteursConnectes().empty(); }

  test::TRacinesTemporaires racines;
  test::TNoms noms;
  QStringList journal;
  std::vector<IPtr<test::TAbonneInterlocuteurEssai>> abonnes;
  IPtr<test::TAttenteEssai> attenteAppels{Creer<test::TAttenteEssai>()};
  IPtr<TInterlocuteurServiceCommunication> serveur;
  IPtr<TInterlocuteurServiceCommunication> client;
  TGUID idServeur{};
  TGUID idClient{};
  TListeProxiesServicesInvocables distants;
};

TEST_F(AppelsEnveloppesChiffrees, ProxiesFixedKeyThenTheConnectionSecret) {
  // What the server notifies reaches a service the client publishes.
  QStringList etapes;
  const IPtr<test::TRappelEssai> rappel(Creer<test::TRappelEssai>(&etapes));
  Demarrer();
  ASSERT_TRUE(AttendreQue([&] { return VoitAutre(serveur.get()) && VoitAutre(client.get()); }));
  ASSERT_NE(ImageDe(client.get(), idServeur), nullptr);
  ASSERT_NE(ImageDe(serveur.get(), idClient), nullptr);
  {
    const IPtr<IProxyServiceInvocable> publie = ProxyDe<IEssaiRappel>();
    publie->SetObjetService(static_cast<IEssaiRappel*>(rappel.get()));
    client->GetListeProxies()->AjouterProxy(publie.get());
  }

  // The proxies, through the service invoker: the management service goes
  // under the fixed key.
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(128, attenteAppels.get(), nullptr));
  const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(client.get(), idServeur, 0, 0);
  IPtr<IGestionDonneesAnnexes> gestion;
  RecupererProxiesDistants(&distants, invocateur.get(), client->GetGestionnaireInvocateursMultiplesCS(), nullptr,
                           gestion);
  ASSERT_TRUE(distants.ProxyRecense(IEssaiSecret::IID));
  EXPECT_TRUE(distants.ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
  EXPECT_EQ(journal.filter(u"1024: contraintes"_qs).size(), 1) << journal.join(u"\n"_qs).toStdString();
  const IPtr<IEssaiSecret> service = distants.GetService<IEssaiSecret>();

  // Without a secret, a call that needs the connection's cipher never leaves.
  try {
    service->Echo(u"trop tôt"_qs);
    ADD_FAILURE() << "a call without the connection's cipher went out";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), SCleChiffrementNonDefinie.Charger());
  }

  // Under the fixed key the server hands the secret, having set it on its
  // end; the client sets it on its own, and calls go under it.
  const QString secret = service->Ouvrir();
  EXPECT_EQ(secret, kSecret);
  DefinirSecretCanalObligatoire(ImageDe(client.get(), idServeur), secret.toUtf8());
  EXPECT_EQ(service->Echo(u"chiffré"_qs), u"chiffré"_qs);
  EXPECT_EQ(service->Echo(u"encore"_qs), u"encore"_qs);

  // A one-way notice from the server, under the secret.
  const IPtr<IProxyServiceInvocable> avis = ProxyDe<IEssaiRappel>(true);
  const IPtr<IInvocateurService> notification = fabrique->CreerInvocateur(serveur.get(), idClient, 0, 0);
  avis->SetInvocateur(notification.get());
  Interroger<IEssaiRappel>(avis.get())->Etape(1, u"avis"_qs);
  ASSERT_TRUE(AttendreQue([&] { return !etapes.isEmpty(); })) << journal.join(u"\n"_qs).toStdString();
  EXPECT_EQ(etapes, QStringList{u"1:avis"_qs});
  EXPECT_FALSE(journal.join(u"|"_qs).contains(u"erreur"_qs)) << journal.join(u"\n"_qs).toStdString();
}

}  // namespace
}  // namespace orvane
