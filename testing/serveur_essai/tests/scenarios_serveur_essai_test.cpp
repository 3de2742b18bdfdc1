// One table of scenarios, each row run twice: against the test server in
// this process and against the program serveur_essai that the test starts.
// Both take the same command line (the row's arguments, its scenario file
// and a log file), both are reached through their ready line, and both
// must leave no socket behind once stopped. A row is a scenario, a client
// action and the outcome the action must report.
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/progression.h"
#include "foundation/values/instants.h"
#include "platform/dossiers/tubes_nommes.h"
#include "platform/systeme/utilisateur.h"
#include "testing/condition_essai.h"
#include "testing/contrats/ancetre_essai.h"
#include "testing/contrats/essai_secret_contrat.h"
#include "testing/enveloppe_essai.h"
#include "testing/exceptions_essai.h"
#include "testing/fabrique_progression_essai.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/options_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace orvane::test {
namespace {

enum class Mode { EnProcessus, Programme };

// What a client action is given: where the server listens, how it speaks,
// and what it logged.
struct Essai {
  IAttente* attente = nullptr;
  QString socket;
  QString tcp;   // "127.0.0.1:PORT", empty without TCP
  QString tube;  // the pipe name given, if any
  uint32_t protocole = kProtocoleFluxEssai;
  QString journal;

  // The kinds of the envelopes received so far, in order.
  QStringList Genres() const {
    QFile f(journal);
    QStringList genres;
    if (!f.open(QIODevice::ReadOnly)) return genres;
    for (const QByteArray& ligne : f.readAll().split('\n'))
      if (!ligne.isEmpty()) genres << QJsonDocument::fromJson(ligne).object().value(u"genre"_qs).toString();
    return genres;
  }
  std::string Requetes() const { return " requests " + std::to_string(Genres().count(u"requete"_qs)); }
  // How many requests came under the connection cipher (without 0x100).
  int SousChiffre() const {
    QFile f(journal);
    int n = 0;
    if (!f.open(QIODevice::ReadOnly)) return n;
    for (const QByteArray& ligne : f.readAll().split('\n')) {
      const QJsonObject o = QJsonDocument::fromJson(ligne).object();
      if (o.value(u"genre"_qs).toString() == u"requete"_qs && !(o.value(u"autorisations"_qs).toInteger() & 0x100)) ++n;
    }
    return n;
  }
};

// An action plays the client's part and reports what it saw, as one line.
using Action = std::string (*)(Essai&);

struct Ligne {
  const char* nom;
  // The scenario file's JSON text; none when null.
  const char* scenario;
  std::vector<const char*> arguments;
  Action action;
  const char* attendu;
};

// gtest names a row by its name.
void PrintTo(const Ligne& ligne, std::ostream* os) { *os << ligne.nom; }
void PrintTo(Mode mode, std::ostream* os) { *os << (mode == Mode::EnProcessus ? "in process" : "program"); }

// ---- Client actions

// Connects; empty, or why it failed in short.
std::string Connecter(TClientServeurEssai& client, const QString& cible, uint32_t protocole) {
  QString raison;
  if (client.Connecter(cible, protocole, raison)) return {};
  switch (client.Etat()) {
    case EtatClientServeurEssai::Refuse: return "refused";
    case EtatClientServeurEssai::Muet: return "undeclared";
    default: return "unreachable: " + raison.toStdString();
  }
}

// Connects, fetches the proxies; which ones came and how many requests the
// server received: the proxies' own and the verification's, called once.
std::string ProxiesPar(Essai& e, const QString& cible, int32_t delai = 10000) {
  TClientServeurEssai client(e.attente, delai);
  if (std::string refus = Connecter(client, cible, e.protocole); !refus.empty()) return refus + e.Requetes();
  client.RecupererProxies();
  std::string r = "proxies";
  if (client.Proxies().ProxyRecense(IEchoEssai::IID)) r += " echo";
  if (client.Proxies().ProxyRecense(IServiceVerificationContraintesApplicatives::IID)) r += " verification";
  return r + ";" + e.Requetes();
}
std::string ProxiesParSocket(Essai& e) { return ProxiesPar(e, e.socket); }
std::string ProxiesParTcp(Essai& e) { return ProxiesPar(e, e.tcp); }
std::string ProxiesParTube(Essai& e) { return ProxiesPar(e, e.tube); }
// Frames cut into bytes come a millisecond apart: the proxies' answer alone
// takes seconds, more on a loaded machine.
std::string ProxiesParSocketOctetParOctet(Essai& e) { return ProxiesPar(e, e.socket, 60000); }

// Texts sent to the echo and back: empty, accented, longer than a read.
std::string EchoPar(Essai& e, const QString& cible) {
  TClientServeurEssai client(e.attente);
  if (std::string refus = Connecter(client, cible, e.protocole); !refus.empty()) return refus;
  client.RecupererProxies();
  const IPtr<IEchoEssai> echo = client.Proxies().GetService<IEchoEssai>();
  int justes = 0;
  const QString textes[] = {QString(), u"écho"_qs, QString(70000, u'é')};
  for (const QString& texte : textes) justes += echo->Echo(texte) == texte ? 1 : 0;
  return "echo " + std::to_string(justes) + "/3;" + e.Requetes();
}
std::string EchoParSocket(Essai& e) { return EchoPar(e, e.socket); }
std::string EchoParTcp(Essai& e) { return EchoPar(e, e.tcp); }

// Two clients at once, one by the socket and one by TCP, each with its echo.
std::string DeuxClients(Essai& e) {
  TClientServeurEssai a(e.attente);
  TClientServeurEssai b(e.attente);
  if (std::string refus = Connecter(a, e.socket, e.protocole); !refus.empty()) return "first " + refus;
  if (std::string refus = Connecter(b, e.tcp, e.protocole); !refus.empty()) return "second " + refus;
  a.RecupererProxies();
  b.RecupererProxies();
  const QString recus = a.Proxies().GetService<IEchoEssai>()->Echo(u"a"_qs) +
                        b.Proxies().GetService<IEchoEssai>()->Echo(u"b"_qs) +
                        a.Proxies().GetService<IEchoEssai>()->Echo(u"a"_qs);
  return "echo " + recus.toStdString() + ";" + e.Requetes();
}

// One frame sent on a raw connection to the socket: whether the server
// then closed it and the kind it logged; then whether it still serves.
std::string EnvoyerBrut(Essai& e, QByteArray message) {
  const int s = plateforme::ConnecterTube(QFile::encodeName(e.socket), false);
  if (s < 0) return "unreachable";
  EncapsulerMessage(message);
  if (::send(s, message.constData(), static_cast<size_t>(message.size()), MSG_NOSIGNAL) != message.size()) {
    ::close(s);
    return "not sent";
  }
  // The server's declaration comes first; then the end of the stream.
  bool ferme = false;
  AttendreCondition(
      e.attente,
      [&] {
        char tampon[4096];
        const ssize_t lus = ::recv(s, tampon, sizeof tampon, MSG_DONTWAIT);
        ferme = lus == 0 || (lus < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        return ferme;
      },
      10'000);
  ::close(s);
  const QStringList genres = e.Genres();
  return std::string(ferme ? "closed" : "open") + "; logged " + genres.join(u' ').toStdString() + "; then " +
         ProxiesPar(e, e.socket);
}
std::string EnveloppeAutreProtocole(Essai& e) {
  return EnvoyerBrut(e,
                     EnteteEnveloppeEssai(kProtocoleMessagesEssai, AutorisationRequete, 1, 16) + QByteArray(16, 'x'));
}
std::string EnveloppeMauvaiseLongueur(Essai& e) {
  return EnvoyerBrut(e, EnteteEnveloppeEssai(kProtocoleFluxEssai, AutorisationRequete, 1, 9999) + QByteArray(16, 'x'));
}
std::string EnveloppeIndechiffrable(Essai& e) {
  return EnvoyerBrut(
      e, EnteteEnveloppeEssai(kProtocoleFluxEssai, AutorisationRequete | AutorisationChiffrementCleFixe, 1, 48) +
             QByteArray(48, 'x'));
}

// Both ways in: each refused.
std::string RefusParTous(Essai& e) {
  std::string r;
  for (const QString& cible : {e.socket, e.tcp}) {
    TClientServeurEssai client(e.attente);
    const std::string refus = Connecter(client, cible, e.protocole);
    r += (refus.empty() ? "connected" : refus) + ";";
  }
  return r + e.Requetes();
}

// "echo" when the text came back, else what the call raised, up to a GUID.
std::string Appel(const IPtr<IEchoEssai>& echo, const QString& texte) {
  try {
    return echo->Echo(texte) == texte ? "echo" : "wrong echo";
  } catch (const Exception& e) {
    return "raised " + e.Message().section(u" {"_qs, 0, 0).toStdString();
  }
}

// One call, then another once the server's image has gone (bounded): the
// faults of the answers; with the reason the client closed its channel for.
std::string DeuxEchos(Essai& e) {
  TClientServeurEssai client(e.attente, 1500);
  if (std::string refus = Connecter(client, e.socket, e.protocole); !refus.empty()) return refus;
  const IPtr<IEchoEssai> echo = client.ProxyLocal<IEchoEssai>();
  std::string r = Appel(echo, u"un"_qs);
  client.AttendreQue([&] { return client.Interlocuteur()->GetInterlocuteursConnectes().empty(); });
  r += "; " + Appel(echo, u"deux"_qs);
  if (!client.Erreur().isEmpty()) r += "; closed: " + client.Erreur().toStdString();
  return r + ";" + e.Requetes();
}

// A call never answered, interrupted while it waits.
std::string EchoInterrompu(Essai& e) {
  TClientServeurEssai client(e.attente);
  if (std::string refus = Connecter(client, e.socket, e.protocole); !refus.empty()) return refus;
  const IPtr<IEchoEssai> echo = client.ProxyLocal<IEchoEssai>();
  QTimer::singleShot(200, [&] { client.Interrompre(u"Interrompu par l'essai."_qs); });
  const std::string r = Appel(echo, u"jamais"_qs);
  return r + ";" + e.Requetes();
}

// As the console connects: the services of its image of the server
// initialised, the server's notifications subscribed.
std::string Console(Essai& e, TConsoleEssai& console) { return console.Ouvrir(e.tcp) ? std::string() : "not opened"; }

// One call of each kind of parameter; how many came back right, and whether
// the server ended what was lent.
std::string ParametresParTcp(Essai& e) {
  TConsoleEssai console(e.attente);
  if (std::string refus = Console(e, console); !refus.empty()) return refus;
  const IPtr<IEssaiProxies> p = console.Service<IEssaiProxies>();
  QStringList etapes;
  const IPtr<IEssaiRappel> rappel(Creer<TRappelEssai>(&etapes));
  const IPtr<IEssaiAncetre> ancetre(TAncetre::De(21));
  int32_t valeur = 1;
  QString texte = u"a"_qs;
  QString lu;
  TPoint point;
  const int32_t valeurs[] = {1, 2, 3};
  const int64_t echeance = CompteurCourant() + 5000;
  p->Modifier(valeur, texte);
  p->Lire(lu, point);
  p->Rappeler(rappel.get(), 2);
  p->Attendre();
  const IPtr<TFabriqueProgressionEssai> fenetres(Creer<TFabriqueProgressionEssai>());
  console.Service<IEssaiProgression>()->Progresser(CreerFabriqueProgression(fenetres.get()).get(), u"Import"_qs, 1);
  const bool justes[] = {
      p->Calculer(3, 1.5) == 4.5,
      valeur == 2 && texte == u"a+"_qs,
      lu == u"lu"_qs && point.X == 3,
      p->Deplacer({1, 2, u"é"_qs}).Nom == u"é'"_qs,
      p->Longueurs(TPoints{{0, 0, u"ab"_qs}}) == TEntiers{2},
      p->Additionner(valeurs) == 6,
      p->Relayer(ancetre.get())->Version() == 42,
      p->Echo(u"écho"_qs) == u"écho"_qs,
      std::llabs(p->Decaler(echeance) - (echeance + 1000)) <= 50,
      etapes == QStringList{u"1:étape"_qs, u"2:étape"_qs},
      fenetres->appels == QStringList{u"Instancier 32 Import"_qs, u"SetValeurMax 1"_qs, u"Afficher"_qs,
                                      u"SetTexteInfo étape 1"_qs, u"SetValeur 1"_qs, u"Masquer"_qs, u"Liberer"_qs},
  };
  // The lent callback and factory ended by the server.
  const bool finis = console.client.AttendreQue([&] { return console.image->GetGestionnaireReponses()->EstVide(); });
  return "kinds " + std::to_string(std::count(std::begin(justes), std::end(justes), true)) + "/11" +
         (finis ? "" : ", lent objects left") + ";" + e.Requetes();
}

// Refused before the secret, then the secret set on both ends and a call
// under the connection cipher.
std::string SecretParTcp(Essai& e) {
  TConsoleEssai console(e.attente);
  if (std::string refus = Console(e, console); !refus.empty()) return refus;
  const IPtr<IEssaiSecret> service = console.Service<IEssaiSecret>();
  std::string r = MessageDe([&] { service->Echo(u"tôt"_qs); }) == SCleChiffrementNonDefinie.Charger()
                      ? "refused without secret"
                      : "sent without secret";
  DefinirSecretCanalObligatoire(console.image.get(), service->Ouvrir().toUtf8());
  r += service->Echo(u"chiffré"_qs) == u"chiffré"_qs ? "; echo" : "; wrong echo";
  return r + ";" + e.Requetes() + ", " + std::to_string(e.SousChiffre()) + " under the cipher";
}

// The scenario's notifications, as the console's subscriber received them.
std::string NotificationsParTcp(Essai& e) {
  TConsoleEssai console(e.attente);
  if (std::string refus = Console(e, console); !refus.empty()) return refus;
  console.client.AttendreQue([&] { return console.abonne->recues.size() >= 3; });
  return console.abonne->recues.join(u", "_qs).toStdString() + ";" + e.Requetes();
}

const Ligne kLignes[] = {
    {"ProxiesBySocket", nullptr, {}, ProxiesParSocket, "proxies echo verification; requests 2"},
    {"ProxiesByTcp", nullptr, {"--port", "0"}, ProxiesParTcp, "proxies echo verification; requests 2"},
    {"EchoBySocket", nullptr, {}, EchoParSocket, "echo 3/3; requests 5"},
    {"EchoByTcp", nullptr, {"--port", "0"}, EchoParTcp, "echo 3/3; requests 5"},
    {"EchoDelayedAndCoalesced",
     R"({"retard_ms": 5, "defauts": ["trames-groupees"]})",
     {"--port", "0"},
     EchoParTcp,
     "echo 3/3; requests 5"},
    {"RefusedAtAccept",
     R"({"defauts": ["fermeture-acceptation"]})",
     {"--port", "0"},
     RefusParTous,
     "refused;refused; requests 0"},
    {"ProxiesByPipeName",
     nullptr,
     {"--tube", "\\\\.\\pipe\\Orvane\\Essai\\Scenarios"},
     ProxiesParTube,
     "proxies echo verification; requests 2"},
    {"TwoClientsAtOnce", nullptr, {"--port", "0"}, DeuxClients, "echo aba; requests 7"},
    {"CutFrames",
     R"({"defauts": ["trames-coupees"]})",
     {},
     ProxiesParSocketOctetParOctet,
     "proxies echo verification; requests 2"},
    {"BadFrameHeader",
     R"({"defauts": ["entete-incorrecte"]})",
     {"--port", "0"},
     RefusParTous,
     "refused;refused; requests 0"},
    {"ClientEnvelopeOfAnotherProtocol",
     nullptr,
     {},
     EnveloppeAutreProtocole,
     "closed; logged trame; then proxies echo verification; requests 2"},
    {"ClientEnvelopeOfAWrongLength",
     nullptr,
     {},
     EnveloppeMauvaiseLongueur,
     "closed; logged requete; then proxies echo verification; requests 3"},
    {"ClientEnvelopeThatDoesNotDecipher",
     nullptr,
     {},
     EnveloppeIndechiffrable,
     "closed; logged requete; then proxies echo verification; requests 3"},
    {"Protocol3", nullptr, {"--protocole", "3"}, EchoParSocket, "echo 3/3; requests 5"},
    {"NeverAnsweredCallInterrupted",
     R"({"sans_reponse": ["Echo"]})",
     {},
     EchoInterrompu,
     "raised Interrompu par l'essai.; requests 1"},
    {"MalformedEnvelope",
     R"({"defauts": ["enveloppe-longueur"]})",
     {},
     DeuxEchos,
     "raised La durée d'exécution maximale est dépassée.; raised Routage impossible vers; "
     "closed: Les données reçues ont un format incorrect; requests 1"},
    {"NegotiatedClose",
     R"({"defauts": ["fermeture-negociee"]})",
     {},
     DeuxEchos,
     "echo; raised Routage impossible vers; requests 1"},
    {"EveryKindOfParameter", nullptr, {"--port", "0"}, ParametresParTcp, "kinds 11/11; requests 14"},
    {"SecretThenConnectionCipher",
     nullptr,
     {"--port", "0"},
     SecretParTcp,
     "refused without secret; echo; requests 4, 1 under the cipher"},
    {"NotificationsInOrder",
     R"({"notifications": [{"texte": "un"}, {"texte": "deux", "reservee": true}, {"texte": "trois"}]})",
     {"--port", "0"},
     NotificationsParTcp,
     "1:un, 2:deux (réservée), 3:trois; requests 2"},
};

class ScenariosServeurEssaiTest : public ServiceEssai, public testing::WithParamInterface<std::tuple<Mode, Ligne>> {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }
  void TearDown() override {
    if (compteServeurs) {
      if (compteServeurs->isNull()) {
        qunsetenv(plateforme::kVariableCompteServeurs);
      } else {
        qputenv(plateforme::kVariableCompteServeurs, *compteServeurs);
      }
    }
    if (!serveur) return;
    EXPECT_TRUE(serveur->Arreter());
    EXPECT_FALSE(!essai.socket.isEmpty() && QFile::exists(essai.socket)) << essai.socket.toStdString();
    serveur.reset();
    EXPECT_TRUE(QDir(racines.Racine() + u"/tmp"_qs).entryList({u"serveur_essai-*"_qs}, QDir::Dirs).isEmpty());
  }

  // Starts the server of the row in the mode, through its ready line.
  void Demarrer() {
    const auto& [mode, ligne] = GetParam();
    QStringList arguments;
    for (const char* a : ligne.arguments) arguments << QString::fromUtf8(a);
    essai.journal = racines.Racine() + u"/journal.jsonl"_qs;
    arguments << u"--journal"_qs << essai.journal;
    essai.attente = attente.get();
    TOptionsServeurEssai options;
    QString erreur;
    ASSERT_TRUE(AnalyserArgumentsServeurEssai(arguments, options, erreur)) << erreur.toStdString();
    essai.protocole = options.protocole;
    essai.tube = options.tube;
    serveur = std::make_unique<TServeurEssaiPourTest>(
        mode == Mode::EnProcessus ? TypeLancementServeurEssai::EnProcessus : TypeLancementServeurEssai::Programme,
        attente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    // The machine-wide folder of pipes is fixed for this process only: a
    // program run by root would listen in the machine's own, where an
    // ordinary account's takes the test's.
    if (mode == Mode::Programme && !options.tube.isEmpty() && plateforme::EstSuperUtilisateur()) {
      OuvrirATous(racines.Racine());
      serveur->SousCompteJetable();
      // The program plays the data server: the client counts its account as the servers' one.
      compteServeurs = qgetenv(plateforme::kVariableCompteServeurs);
      if (!qEnvironmentVariableIsSet(plateforme::kVariableCompteServeurs)) compteServeurs = QByteArray();
      qputenv(plateforme::kVariableCompteServeurs, QByteArray::number(kCompteJetable));
    }
    ASSERT_TRUE(serveur->Demarrer(ligne.scenario ? QByteArray(ligne.scenario) : QByteArray("{}"), erreur, arguments))
        << erreur.toStdString();
    essai.socket = serveur->Socket();
    if (serveur->Port()) essai.tcp = u"127.0.0.1:"_qs + QString::number(serveur->Port());
  }

  TRacinesTemporaires racines;
  std::unique_ptr<TServeurEssaiPourTest> serveur;
  Essai essai;
  // The servers' account before the row set it (a null array: unset).
  std::optional<QByteArray> compteServeurs;
};

TEST_P(ScenariosServeurEssaiTest, TheClientSeesTheOutcomeOfTheRow) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const Ligne& ligne = std::get<1>(GetParam());
  std::string constat;
  try {
    constat = ligne.action(essai);
  } catch (const Exception& e) {
    constat = "raised: " + e.Message().toStdString();
  }
  EXPECT_EQ(constat, ligne.attendu) << "received: " << essai.Genres().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, ScenariosServeurEssaiTest,
                         testing::Combine(testing::Values(Mode::EnProcessus, Mode::Programme),
                                          testing::ValuesIn(kLignes)),
                         [](const testing::TestParamInfo<std::tuple<Mode, Ligne>>& info) {
                           return std::string(std::get<0>(info.param) == Mode::EnProcessus ? "InProcess_"
                                                                                           : "Program_") +
                                  std::get<1>(info.param).nom;
                         });

}  // namespace
}  // namespace orvane::test
