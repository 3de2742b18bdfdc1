/*
 * Runs a TCP client attachment point against real loopback sockets opened by the test. In most
 * tests the point is handed to a communication service, whose subscriber writes each event to a
 * journal; the test plays the server with plain system calls, waits for an expected entry, then
 * compares the whole journal in order. The last test drives the point directly, without a service.
 * Success, refusal, timeout and a repeated opening are covered.
 */
#include "communication/canaux/point_dattache_client_socket.h"

#include "communication/canaux/sequenceur_communication.h"
#include "communication/canaux/service_communication.h"
#include "testing/service_communication_essai.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/services_application/services_application.h"
#include "platform/reseau/sockets.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::Journal;
using test::TAbonneServiceEssai;

// Takes the payload by value because the framing is done in place: the caller keeps its unframed
// bytes and gets those expected on the wire.
QByteArray TramePointDattacheClientSocket(QByteArray charge) {
  EncapsulerMessage(charge);
  return charge;
}

// A loopback TCP port of the test: listening with the backlog given, or closed (-1).
struct PortBouclage {
  PortBouclage(bool ipv6, int attente) {
    s = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    plateforme::AdresseSocket systeme;
    EXPECT_TRUE(plateforme::TexteEnAdresseSocket(ipv6 ? "::1" : "127.0.0.1",
                                                 ipv6 ? plateforme::kFamilleIPv6 : plateforme::kFamilleIPv4, adresse));
    // The text holds an address without a port, so the port really bound is known only once
    // getsockname has read it back into adresse.
    const int longueur = plateforme::VersAdresseSysteme(adresse, systeme);
    EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(systeme.octets), static_cast<socklen_t>(longueur)), 0)
        << errno;
    socklen_t taille = sizeof systeme.octets;
    EXPECT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(systeme.octets), &taille), 0);
    EXPECT_TRUE(plateforme::DepuisAdresseSysteme(systeme.octets, taille, adresse));
    if (attente >= 0) {
      EXPECT_EQ(::listen(s, attente), 0);
    } else {
      ::close(s);
      // The address stays in adresse after the close, giving a port where nobody listens; -1 keeps
      // the destructor from closing the descriptor a second time.
      s = -1;
    }
  }
  ~PortBouclage() {
    if (s >= 0) ::close(s);
  }
  std::string Texte() const {
    std::string texte;
    plateforme::AdresseSocketEnTexte(adresse, texte);
    return texte;
  }
  int s = -1;
  plateforme::AdresseSocket adresse;
};

class ClientSocketTest : public test::ServiceEssai {
 protected:
  void Demarrer(const plateforme::AdresseSocket& adresse, int64_t delai = kDelaiConnexionTcpParDefaut) {
    pointDAttache = IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientSocket>(adresse, delai));
    service = CreerServiceCommunication(pointDAttache.get(), attente.get(), true);
    TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, false);
    // Subscribing comes before SetActif so that the journal catches the run from its first entry,
    // "initialisation".
    service->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(abonne.get()), false);
    service->SetActif(true);
  }
  ~ClientSocketTest() override {
    // A test that never calls Demarrer has no service to stop. Otherwise the service is made
    // inactive before it leaves the application's services.
    if (!service) return;
    service->SetActif(false);
    TServicesApplication::Enlever(service.get());
  }
  // Builds the journal line expected for a failed connection from the system error code, so the
  // tests do not depend on the wording of the system's message.
  std::string ErreurConnexion(int code) {
    return "erreur - " + TexteErreurSysteme(SErreurConnexionCanal, code, {}).toStdString();
  }

  IPtr<IPointDAttacheCanauxCommunication> pointDAttache;
  IPtr<IServiceCommunication> service;
  IPtr<TAbonneServiceEssai> abonne{Creer<TAbonneServiceEssai>()};
};

class ClientSocketFamillesTest : public ClientSocketTest, public testing::WithParamInterface<bool> {};

TEST_P(ClientSocketFamillesTest, ConnectsDescribesBothAddressesAndCarriesFrames) {
  const PortBouclage serveur(GetParam(), 4);
  Demarrer(serveur.adresse);
  // This accept blocks until the client's connection arrives, so it has to follow Demarrer.
  const int pair = ::accept(serveur.s, nullptr, nullptr);
  ASSERT_GE(pair, 0);
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("ouverture"); }));
  plateforme::AdresseSocket locale;
  plateforme::AdresseSocket systeme;
  socklen_t taille = sizeof systeme.octets;
  // The client's local port is picked by the system; seen from the accepted socket, it is the
  // peer's address.
  ASSERT_EQ(::getpeername(pair, reinterpret_cast<sockaddr*>(systeme.octets), &taille), 0);
  ASSERT_TRUE(plateforme::DepuisAdresseSysteme(systeme.octets, taille, locale));
  std::string texteLocale;
  plateforme::AdresseSocketEnTexte(locale, texteLocale);
  const TCanal canal = abonne->canaux[0];
  // The handle is the channel number in hexadecimal: a channel 26 would read 0x1a.
  EXPECT_EQ(abonne->nomCanal.toStdString(), "{\"type\":\"tcp\",\"role\":\"client\",\"localaddress\":\"" + texteLocale +
                                                "\",\"remoteaddress\":\"" + serveur.Texte() + "\",\"handle\":\"0x" +
                                                QString::number(canal, 16).toStdString() + "\"}");
  // The accepting end's description mirrors it.
  QString cote;
  ASSERT_TRUE(DescriptionCanalTcp(u"server", static_cast<TCanal>(pair), cote));
  // Local and remote swap places here, and the handle is that of the accepted descriptor.
  EXPECT_EQ(cote.toStdString(), "{\"type\":\"tcp\",\"role\":\"server\",\"localaddress\":\"" + serveur.Texte() +
                                    "\",\"remoteaddress\":\"" + texteLocale + "\",\"handle\":\"0x" +
                                    QString::number(pair, 16).toStdString() + "\"}");

  const QByteArray trame = TramePointDattacheClientSocket("question");
  // With MSG_NOSIGNAL a closed connection makes send return an error, which the assertion reports,
  // instead of raising a signal that would end the process.
  ASSERT_EQ(::send(pair, trame.constData(), static_cast<size_t>(trame.size()), MSG_NOSIGNAL), trame.size());
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("réception question"); }));
  QByteArray reponse = "réponse";
  // The 3 given with the request comes back in the journal as "envoi 3", which ties the completion
  // to this send.
  service->DemanderEnvoiDonnees(canal, reponse, 3);
  const QByteArray attendue = TramePointDattacheClientSocket(reponse);
  QByteArray recue(attendue.size(), '\0');
  // TCP may deliver a frame in pieces; MSG_WAITALL makes recv wait for its full length before the
  // comparison.
  ASSERT_EQ(::recv(pair, recue.data(), static_cast<size_t>(recue.size()), MSG_WAITALL), recue.size());
  EXPECT_EQ(recue, attendue);
  ::close(pair);
  // Closing the peer's end is enough to finish the run: the client reports the closure, then the
  // stop, without SetActif(false).
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  EXPECT_EQ(abonne->journal,
            (Journal{"initialisation", "ouverture", "réception question", "envoi 3", "fermeture", "arrêt 1"}));
}

INSTANTIATE_TEST_SUITE_P(Familles, ClientSocketFamillesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "IPv6" : "IPv4"; });

TEST_F(ClientSocketTest, AClosedPortGivesOneErrorOneCloseAndTheEndOfTheRun) {
  const PortBouclage ferme(false, -1);
  Demarrer(ferme.adresse);
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  // The refusal is reported once, and the close and the end of the run follow even though no
  // "ouverture" came first.
  EXPECT_EQ(abonne->journal, (Journal{"initialisation", ErreurConnexion(ECONNREFUSED), "fermeture", "arrêt 1"}));
}

TEST_F(ClientSocketTest, AConnectionThatNeverComesEndsAfterTheDelay) {
  // A listener that accepts nothing, its queue full: further attempts get no answer.
  const PortBouclage plein(false, 0);
  std::vector<int> occupants;
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, because a connect that finds the queue full would otherwise hold up the test
    // itself. The results are ignored: these sockets only have to take up places.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    plateforme::AdresseSocket systeme;
    const int longueur = plateforme::VersAdresseSysteme(plein.adresse, systeme);
    ::connect(s, reinterpret_cast<const sockaddr*>(systeme.octets), static_cast<socklen_t>(longueur));
    // The descriptors stay open until the journal has been checked, so that the queue remains full
    // during the client's attempt.
    occupants.push_back(s);
  }
  // A delay of 300 replaces the default one and keeps the wait short; its expiry shows up as
  // ETIMEDOUT.
  Demarrer(plein.adresse, 300);
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  EXPECT_EQ(abonne->journal, (Journal{"initialisation", ErreurConnexion(ETIMEDOUT), "fermeture", "arrêt 1"}));
  for (const int s : occupants) ::close(s);
}

TEST_F(ClientSocketTest, ASecondOpeningOfTheRunOpensNothing) {
  const PortBouclage serveur(false, 4);
  pointDAttache = IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientSocket>(serveur.adresse));
  plateforme::TypeBoucleCompletion boucle;
  ASSERT_TRUE(boucle.Ouvrir());
  // Each opening gets its own block, so the second call cannot disturb an operation still in
  // progress on the first.
  plateforme::TypeBlocOverlapped bloc1;
  plateforme::TypeBlocOverlapped bloc2;
  QByteArray tampon;
  TCanal premier = CanalAucun;
  TCanal second = CanalAucun;
  EXPECT_EQ(pointDAttache->Initialiser(boucle), 0);
  const int32_t code = pointDAttache->OuvrirCanal(boucle, &bloc1, tampon, premier);
  // Over loopback the connection may complete at once or still be under way when the call returns;
  // both count as a successful start.
  EXPECT_TRUE(code == 0 || code == plateforme::kCodeOperationEnCours) << code;
  EXPECT_NE(premier, CanalAucun);
  // The second opening also returns 0, so the code alone does not tell that a channel exists: the
  // caller has to look at the channel, left at CanalAucun.
  EXPECT_EQ(pointDAttache->OuvrirCanal(boucle, &bloc2, tampon, second), 0);
  EXPECT_EQ(second, CanalAucun);
  EXPECT_EQ(pointDAttache->FermerCanal(premier), 0);
  // Closing CanalAucun is accepted and returns 0, so the empty result of the second opening can be
  // closed like any other.
  EXPECT_EQ(pointDAttache->FermerCanal(CanalAucun), 0);
}

}  // namespace
}  // namespace orvane
