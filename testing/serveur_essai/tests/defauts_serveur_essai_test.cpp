// The test server's faults on what its interlocutor sends, and its silent
// and delayed answers, met by a client interlocutor as the console's.
#include "communication/connecteur_service_communication.h"
#include "communication/gestion_attente_max_interlocuteur.h"
#include "communication/interlocuteur_service_communication.h"
#include "communication/intermediaire_service_communication.h"
#include "communication/invocateurs_interlocuteur.h"
#include "communication/messages_interlocuteur.h"
#include "communication/point_dattache_client_socket.h"
#include "communication/point_dattache_tubes_nommes.h"
#include "communication/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "platform/sockets.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/service_communication_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::test {
namespace {

// A client interlocutor of type 128 on the server's TCP port, its calls
// bounded by a time-out, and the echo's proxy built on this side.
struct ClientEssai {
  IPtr<TTimeoutInterlocuteur> limite;
  IPtr<IFabriqueInvocateursInterlocuteurs> fabrique;
  IPtr<IConnecteurServiceCommunication> connecteur;
  IPtr<TAbonneServiceEssai> evenements{Creer<TAbonneServiceEssai>()};
  IPtr<TInterlocuteurServiceCommunication> interlocuteur;
  TListeProxiesServicesInvocables proxies;
  IPtr<IEchoEssai> echo;

  ~ClientEssai() {
    echo = nullptr;
    proxies.Vider();
    if (interlocuteur) interlocuteur->SetConnecte(false);
  }
  bool VoitLeServeur() const { return !interlocuteur->GetInterlocuteursConnectes().empty(); }
  // The text of the exception the echo raised; none when it answered the text.
  std::optional<QString> Echo(const QString& texte) {
    try {
      const QString retour = echo->Echo(texte);
      if (retour == texte) return std::nullopt;
      return u"écho inattendu : "_qs + retour;
    } catch (const std::exception& e) {
      return MessageException(e);
    }
  }
};

class DefautsServeurEssaiTest : public ServiceEssai {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }

  TRacinesTemporaires racines;

  // On a free TCP port; with protocol 3 on a pipe name (messages, no TCP).
  std::unique_ptr<TServeurEssai> Demarrer(TOptionsServeurEssai options) {
    if (options.protocole == kProtocoleMessagesEssai) {
      options.tube = u"\\\\.\\pipe\\Orvane\\Essai\\Defauts"_qs;
    } else {
      options.port = 0;
    }
    auto serveur = std::make_unique<TServeurEssai>(std::move(options), attente.get());
    serveur->CreerInterlocuteur();
    QString erreur;
    EXPECT_EQ(serveur->Demarrer(erreur), 0) << erreur.toStdString();
    return serveur;
  }

  // Connected once the server's declaration has made its image, when asked.
  std::unique_ptr<ClientEssai> Connecter(const TServeurEssai& serveur, int64_t limiteMs, bool attendreImage = true) {
    auto c = std::make_unique<ClientEssai>();
    const bool message = serveur.Options().protocole == kProtocoleMessagesEssai;
    IPtr<IPointDAttacheCanauxCommunication> point;
    if (message) {
      point = Creer<TPointDAttacheClientTubeNomme>(serveur.Options().tube, kAccesLectureEcritureTube,
                                                   kLectureMessageTube);
    } else {
      plateforme::AdresseSocket adresse;
      EXPECT_TRUE(plateforme::TexteEnAdresseSocket("127.0.0.1", plateforme::kFamilleIPv4, adresse));
      adresse.DefinirPort(serveur.Port());
      point = Creer<TPointDAttacheClientSocket>(adresse);
    }
    c->limite = Creer<TTimeoutInterlocuteur>(static_cast<int32_t>(limiteMs));
    c->fabrique = Creer<TFabriqueInvocateursInterlocuteurs>(128, attente.get(), c->limite.get());
    c->connecteur =
        CreerConnecteurServiceCommunication(point.get(), attente.get(), c->fabrique.get(),
                                            message ? kProtocoleServiceMiseAJour : kProtocoleServeursDonnees);
    c->connecteur->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(c->evenements.get()),
                                                   false);
    c->interlocuteur = Creer<TInterlocuteurServiceCommunication>(1024, c->connecteur.get(), TDocumentDom(), false);
    c->interlocuteur->SetConnecteurActif(true);
    if (attendreImage) {
      EXPECT_TRUE(AttendreQue([&] { return c->VoitLeServeur(); }));
    }
    // Protocol 3 names no interlocutor: the call goes to the image of the peer.
    const TGUID idServeur = message && c->VoitLeServeur()
                                ? c->interlocuteur->GetInterlocuteursConnectes().front()->GetIdInterlocuteurOrig()
                                : serveur.Interlocuteur()->GetIdentifiant();
    const IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEchoEssai>()));
    const IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
    proxy->SetInvocateur(c->fabrique->CreerInvocateur(c->interlocuteur.get(), idServeur, 0, 0).get());
    c->proxies.AjouterProxy(proxy.get());
    c->echo = c->proxies.GetService<IEchoEssai>();
    return c;
  }
};

// Each fault, as a client meets it on one call of the echo and on the next,
// over TCP (protocol 14) and over a message pipe (protocol 3: whole
// messages, no identifiers, the fixed key; only the faults it has a form for).
TEST_F(DefautsServeurEssaiTest, EachFaultOfTheAnswersAsTheClientMeetsIt) {
  const QString depassee = u"La durée d'exécution maximale est dépassée."_qs;
  const QString formatIncorrect = SDonneesRecuesFormatIncorrect.Charger();
  // A call once the server's route has gone.
  const QString introuvable = u"Routage impossible vers"_qs;
  constexpr uint32_t p14 = kProtocoleFluxEssai, p3 = kProtocoleMessagesEssai;
  struct Cas {
    uint32_t protocole;
    // A fault, or a method never answered.
    const char* defaut;
    const char* sansReponse;
    // The client's bound on each call (ms): short where the call must meet it.
    int64_t limiteMs;
    // What the first call raises, empty when it answers; the same for the second.
    QString premier, second;
    // The client closes its channel with that reason, when given; the same for the server.
    QString fermetureClient, fermetureServeur;
    // The server's image still stands on the client's side at the end.
    bool imageRestante;
  };
  const std::vector<Cas> cas = {
      {p14, "enveloppe-longueur", nullptr, 500, depassee, introuvable, formatIncorrect, {}, false},
      {p14, "enveloppe-protocole", nullptr, 500, depassee, introuvable, formatIncorrect, {}, false},
      {p14, "enveloppe-chiffrement", nullptr, 500, depassee, introuvable, SCleChiffrementNonDefinie.Charger(), {},
       false},
      {p14, "reponse-double", nullptr, 20000, {}, {}, {}, {}, true},
      {p14, "reponse-numero-inconnu", nullptr, 500, depassee, depassee, {}, {}, true},
      {p14, "retrait-errant", nullptr, 20000, {}, {}, {}, {}, true},
      {p14, "fermeture-negociee", nullptr, 20000, {}, introuvable, {}, SFermetureNegociee.Charger(), false},
      {p14, "route-dupliquee", nullptr, 20000, introuvable, introuvable, {},
       SCanalCommunicationFermeInterlocuteur.Charger(), false},
      {p3, nullptr, "Echo", 500, depassee, depassee, {}, {}, true},
      {p3, "reponse-double", nullptr, 20000, {}, {}, {}, {}, true},
      {p3, "reponse-numero-inconnu", nullptr, 500, depassee, depassee, {}, {}, true},
      {p3, "enveloppe-longueur", nullptr, 500, depassee, introuvable, formatIncorrect, {}, false},
      {p3, "enveloppe-protocole", nullptr, 500, depassee, introuvable, formatIncorrect, {}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.protocole) + " " + (c.defaut ? c.defaut : c.sansReponse));
    TOptionsServeurEssai options;
    options.protocole = c.protocole;
    if (c.defaut) {
      ASSERT_TRUE(options.defauts.Ajouter(QString::fromUtf8(c.defaut)));
    } else {
      options.sansReponse << QString::fromUtf8(c.sansReponse);
    }
    const auto serveur = Demarrer(options);
    // Refused, the channel closes as soon as the client has declared itself.
    const bool refus = options.defauts.A(TypeDefautServeurEssai::RouteDupliquee);
    auto client = Connecter(*serveur, c.limiteMs, !refus);
    if (refus) {
      EXPECT_TRUE(AttendreQue([&] { return client->evenements->A("fermeture"); }));
    } else {
      ASSERT_TRUE(client->VoitLeServeur());
    }

    const std::optional<QString> premier = client->Echo(u"un"_qs);
    EXPECT_EQ(premier.value_or(QString()).startsWith(c.premier) && premier.has_value(), !c.premier.isEmpty())
        << premier.value_or(u"(réponse)"_qs).toStdString();
    if (!c.fermetureClient.isEmpty()) {
      const std::string ligne = "erreur c " + c.fermetureClient.toStdString();
      EXPECT_TRUE(AttendreQue([&] { return client->evenements->A(ligne); })) << ligne;
    }
    if (!c.imageRestante) {
      EXPECT_TRUE(AttendreQue([&] { return !client->VoitLeServeur(); }));
    }
    // A closed channel fails at once; an open one meets the fault again.
    const std::optional<QString> second = client->Echo(u"deux"_qs);
    EXPECT_EQ(second.value_or(QString()).startsWith(c.second) && second.has_value(), !c.second.isEmpty())
        << second.value_or(u"(réponse)"_qs).toStdString();
    EXPECT_EQ(client->VoitLeServeur(), c.imageRestante);
    if (!c.fermetureServeur.isEmpty()) {
      EXPECT_TRUE(AttendreQue([&] { return serveur->Erreurs().contains(c.fermetureServeur); }))
          << serveur->Erreurs().join(u" | "_qs).toStdString();
    }
  }
}

// The server refuses what protocol 3 has no form for.
TEST_F(DefautsServeurEssaiTest, FaultsWithoutAProtocol3FormAreBadArguments) {
  for (const char* defaut : {"enveloppe-chiffrement", "retrait-errant", "fermeture-negociee", "route-dupliquee"}) {
    SCOPED_TRACE(defaut);
    TOptionsServeurEssai o;
    QString erreur;
    EXPECT_FALSE(AnalyserArgumentsServeurEssai({u"--protocole"_qs, u"3"_qs, u"--defaut"_qs, QString::fromUtf8(defaut)},
                                               o, erreur));
    EXPECT_TRUE(erreur.contains(u"protocole 3"_qs)) << erreur.toStdString();
  }
  TOptionsServeurEssai o;
  QString erreur;
  EXPECT_TRUE(AnalyserArgumentsServeurEssai(
      {u"--protocole"_qs, u"3"_qs, u"--defaut"_qs, u"enveloppe-longueur"_qs, u"--defaut"_qs, u"reponse-double"_qs}, o,
      erreur))
      << erreur.toStdString();
}

// A method never answered: the call waits until the caller interrupts it,
// or until its time-out, and the channel stays open.
TEST_F(DefautsServeurEssaiTest, ANeverAnsweredCallEndsByItsInterruption) {
  TOptionsServeurEssai options;
  // The scenario's silent methods count as the command line's (case ignored).
  options.scenario.sansReponse = {u"echo"_qs};
  const auto serveur = Demarrer(options);
  auto client = Connecter(*serveur, 0);

  bool interrompu = false;
  QTimer::singleShot(200, [&] {
    interrompu = true;
    client->limite->Interrompre(u"Interrompu par l'essai."_qs);
  });
  const std::optional<QString> echo = client->Echo(u"jamais"_qs);
  EXPECT_TRUE(interrompu);
  EXPECT_EQ(echo.value_or(QString()), u"Interrompu par l'essai."_qs);
  EXPECT_TRUE(client->VoitLeServeur());
  // The request reached the server, which answered nothing.
  const auto& entrees = serveur->Journal().Entrees();
  EXPECT_TRUE(std::any_of(entrees.begin(), entrees.end(),
                          [](const TEntreeJournalServeurEssai& e) { return e.genre == u"requete"_qs; }));

  // Under a time-out, the same call meets it instead.
  auto borne = Connecter(*serveur, 300);
  EXPECT_EQ(borne->Echo(u"jamais"_qs).value_or(QString()), u"La durée d'exécution maximale est dépassée."_qs);
}

// Answers leave after the delay and arrive whole.
TEST_F(DefautsServeurEssaiTest, ADelayedAnswerArrives) {
  for (const bool parScenario : {false, true}) {
    SCOPED_TRACE(parScenario ? "scenario" : "option");
    TOptionsServeurEssai options;
    (parScenario ? options.scenario.retardMillisecondes : options.retardMillisecondes) = 300;
    const auto serveur = Demarrer(options);
    auto client = Connecter(*serveur, 20000);
    const TypeInstantCompteur debut = CompteurCourant();
    EXPECT_FALSE(client->Echo(u"plus tard"_qs).has_value());
    EXPECT_GE(CompteurCourant() - debut, 300);
  }
}

}  // namespace
}  // namespace orvane::test
