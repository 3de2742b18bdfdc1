// The test server's faults on what its interlocutor sends, and its silent
// and delayed answers, met by a client interlocutor as the console's.
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "foundation/base/exceptions.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/service_communication_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::test {
namespace {

// The text of the exception the call raised; none when the text came back.
std::optional<QString> Echo(const IPtr<IEchoEssai>& echo, const QString& texte) {
  try {
    const QString retour = echo->Echo(texte);
    if (retour == texte) return std::nullopt;
    return u"écho inattendu : "_qs + retour;
  } catch (const std::exception& e) {
    return MessageException(e);
  }
}

class DefautsServeurEssaiTest : public ServiceEssai {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }

  // On a free TCP port; with protocol 3 on its socket only (messages, no TCP).
  std::unique_ptr<TServeurEssai> Demarrer(TOptionsServeurEssai options) {
    if (options.protocole != kProtocoleMessagesEssai) options.port = 0;
    auto serveur = std::make_unique<TServeurEssai>(std::move(options), attente.get());
    serveur->CreerInterlocuteur();
    QString erreur;
    EXPECT_EQ(serveur->Demarrer(erreur), 0) << erreur.toStdString();
    return serveur;
  }
  // Where a client reaches it: TCP, or the socket for protocol 3.
  static QString Cible(const TServeurEssai& serveur) {
    return serveur.Options().protocole == kProtocoleMessagesEssai ? QFile::decodeName(serveur.Socket())
                                                                  : u"127.0.0.1:%1"_qs.arg(serveur.Port());
  }
  static bool VoitLeServeur(const TClientServeurEssai& client) {
    return client.Interlocuteur() && !client.Interlocuteur()->GetInterlocuteursConnectes().empty();
  }

  TRacinesTemporaires racines;
};

// Each fault, as a client meets it on one call of the echo and on the next,
// over TCP (protocol 14) and over its socket (protocol 3: sequenced packets, whole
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
      {p14, "enveloppe-longueur", nullptr, 800, depassee, introuvable, formatIncorrect, {}, false},
      {p14, "enveloppe-protocole", nullptr, 800, depassee, introuvable, formatIncorrect, {}, false},
      {p14,
       "enveloppe-chiffrement",
       nullptr,
       800,
       depassee,
       introuvable,
       SCleChiffrementNonDefinie.Charger(),
       {},
       false},
      {p14, "reponse-double", nullptr, 20000, {}, {}, {}, {}, true},
      {p14, "reponse-numero-inconnu", nullptr, 800, depassee, depassee, {}, {}, true},
      {p14, "retrait-errant", nullptr, 20000, {}, {}, {}, {}, true},
      {p14, "fermeture-negociee", nullptr, 20000, {}, introuvable, {}, SFermetureNegociee.Charger(), false},
      {p14, "route-dupliquee", nullptr, 20000, {}, {}, {}, SCanalCommunicationFermeInterlocuteur.Charger(), false},
      {p3, nullptr, "Echo", 800, depassee, depassee, {}, {}, true},
      {p3, "reponse-double", nullptr, 20000, {}, {}, {}, {}, true},
      {p3, "reponse-numero-inconnu", nullptr, 800, depassee, depassee, {}, {}, true},
      {p3, "enveloppe-longueur", nullptr, 800, depassee, introuvable, formatIncorrect, {}, false},
      {p3, "enveloppe-protocole", nullptr, 800, depassee, introuvable, formatIncorrect, {}, false},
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
    TClientServeurEssai client(attente.get(), static_cast<int32_t>(c.limiteMs));
    QString raison;
    const bool connecte = client.Connecter(Cible(*serveur), c.protocole, raison);
    if (options.defauts.A(TypeDefautServeurEssai::RouteDupliquee)) {
      // Refused, the channel closes as soon as the client has declared
      // itself, whether the server's declaration was seen first or not.
      EXPECT_TRUE(AttendreQue([&] { return !VoitLeServeur(client); }));
      EXPECT_TRUE(AttendreQue([&] { return serveur->Erreurs().contains(c.fermetureServeur); }))
          << serveur->Erreurs().join(u" | "_qs).toStdString();
      continue;
    }
    ASSERT_TRUE(connecte) << raison.toStdString();
    const IPtr<IEchoEssai> echo = client.ProxyLocal<IEchoEssai>();

    const std::optional<QString> premier = Echo(echo, u"un"_qs);
    EXPECT_EQ(premier.value_or(QString()).startsWith(c.premier) && premier.has_value(), !c.premier.isEmpty())
        << premier.value_or(u"(réponse)"_qs).toStdString();
    if (!c.fermetureClient.isEmpty()) {
      EXPECT_TRUE(AttendreQue([&] { return client.Erreur() == c.fermetureClient; })) << client.Erreur().toStdString();
    }
    if (!c.imageRestante) {
      EXPECT_TRUE(AttendreQue([&] { return !VoitLeServeur(client); }));
    }
    // A closed channel fails at once; an open one meets the fault again.
    const std::optional<QString> second = Echo(echo, u"deux"_qs);
    EXPECT_EQ(second.value_or(QString()).startsWith(c.second) && second.has_value(), !c.second.isEmpty())
        << second.value_or(u"(réponse)"_qs).toStdString();
    EXPECT_EQ(VoitLeServeur(client), c.imageRestante);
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
  TClientServeurEssai client(attente.get());
  QString raison;
  ASSERT_TRUE(client.Connecter(Cible(*serveur), kProtocoleFluxEssai, raison)) << raison.toStdString();

  bool interrompu = false;
  QTimer::singleShot(200, [&] {
    interrompu = true;
    client.Interrompre(u"Interrompu par l'essai."_qs);
  });
  EXPECT_EQ(Echo(client.ProxyLocal<IEchoEssai>(), u"jamais"_qs).value_or(QString()), u"Interrompu par l'essai."_qs);
  EXPECT_TRUE(interrompu);
  EXPECT_TRUE(VoitLeServeur(client));
  // The request reached the server, which answered nothing.
  const auto& entrees = serveur->Journal().Entrees();
  EXPECT_TRUE(std::any_of(entrees.begin(), entrees.end(),
                          [](const TEntreeJournalServeurEssai& e) { return e.genre == u"requete"_qs; }));

  // Under a time-out, the same call meets it instead.
  TClientServeurEssai borne(attente.get(), 500);
  ASSERT_TRUE(borne.Connecter(Cible(*serveur), kProtocoleFluxEssai, raison)) << raison.toStdString();
  EXPECT_EQ(Echo(borne.ProxyLocal<IEchoEssai>(), u"jamais"_qs).value_or(QString()),
            u"La durée d'exécution maximale est dépassée."_qs);
}

// Answers leave after the delay and arrive whole.
TEST_F(DefautsServeurEssaiTest, ADelayedAnswerArrives) {
  for (const bool parScenario : {false, true}) {
    SCOPED_TRACE(parScenario ? "scenario" : "option");
    TOptionsServeurEssai options;
    (parScenario ? options.scenario.retardMillisecondes : options.retardMillisecondes) = 300;
    const auto serveur = Demarrer(options);
    TClientServeurEssai client(attente.get(), 20000);
    QString raison;
    ASSERT_TRUE(client.Connecter(Cible(*serveur), kProtocoleFluxEssai, raison)) << raison.toStdString();
    const IPtr<IEchoEssai> echo = client.ProxyLocal<IEchoEssai>();
    const TypeInstantCompteur debut = CompteurCourant();
    EXPECT_FALSE(Echo(echo, u"plus tard"_qs).has_value());
    EXPECT_GE(CompteurCourant() - debut, 300);
  }
}

}  // namespace
}  // namespace orvane::test
