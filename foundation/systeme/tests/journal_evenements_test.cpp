/*
 * Checks the source name of the event logger and the exact entries it sends, by standing in for
 * the system log with a local datagram socket. An environment variable points the logger at that
 * socket, and must be set before the logger is built. One loop then calls the five writing methods
 * through member pointers and reads an entry back after each call.
 */
#include "foundation/systeme/journal_evenements.h"

#include "platform/systeme/journal_systeme.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace orvane {
namespace {

TEST(JournalEvenements, NomDeSource) {
  // The folder and the extension are dropped and the version is added after a space; a Windows
  // path is split correctly on a POSIX host too.
  EXPECT_EQ(TEventLogger(u"C:\\Program Files\\Orvane\\X.exe"_qs, u"2024"_qs).NomSource(), u"X 2024"_qs);
  EXPECT_EQ(TEventLogger(u"/opt/orvane/bin/console"_qs, u"2025"_qs).NomSource(), u"console 2025"_qs);
}

TEST(JournalEvenements, EntreesAvecLeurIdentifiant) {
  QTemporaryDir dossier;
  const QByteArray chemin = (dossier.path() + u"/log"_qs).toLocal8Bit();
  // A datagram socket keeps message limits, so one read returns one whole entry.
  const int serveur = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::memcpy(adresse.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
  ASSERT_EQ(bind(serveur, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  // After five seconds the read gives up, so a lost entry fails the test instead of hanging it.
  timeval delai{5, 0};
  setsockopt(serveur, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  setenv(plateforme::kVariableSocketJournal, chemin.constData(), 1);

  struct Cas {
    void (TEventLogger::*ecrire)(const QString&, uint32_t, uint16_t);
    const char* prefixe;
    const char* type;
  };
  // The number in angle brackets is the syslog priority, facility times 8 plus severity: 11 is 1 *
  // 8 + 3, an error. Errors and security failures share it, so eventType is what tells them apart.
  const Cas cas[] = {
      {&TEventLogger::EcrireMessageErreur, "<11>1 ", "eventType=\"1\""},
      {&TEventLogger::EcrireMessageAvertissement, "<12>1 ", "eventType=\"2\""},
      {&TEventLogger::EcrireMessageInformation, "<14>1 ", "eventType=\"4\""},
      {&TEventLogger::EcrireMessageSuccesSecurite, "<13>1 ", "eventType=\"8\""},
      {&TEventLogger::EcrireMessageEchecSecurite, "<11>1 ", "eventType=\"16\""},
  };
  {
    TEventLogger journal(u"/opt/orvane/bin/console.bin"_qs, u"2024"_qs);
    for (const Cas& c : cas) {
      (journal.*c.ecrire)(u"Démarrage"_qs, 58, 2);
      char tampon[1024] = {};
      // One byte is held back so that the zeroed buffer stays terminated.
      const ssize_t lus = recv(serveur, tampon, sizeof tampon - 1, 0);
      ASSERT_GT(lus, 0);
      const QString entree = QString::fromUtf8(tampon, lus);
      EXPECT_TRUE(entree.startsWith(QString::fromLatin1(c.prefixe))) << entree.toStdString();
      EXPECT_TRUE(entree.contains(QString::fromLatin1(c.type))) << entree.toStdString();
      EXPECT_TRUE(entree.contains(u"eventId=\"58\""_qs)) << entree.toStdString();
      EXPECT_TRUE(entree.contains(u"category=\"2\" source=\"console 2024\"] Démarrage"_qs)) << entree.toStdString();
    }
  }
  unsetenv(plateforme::kVariableSocketJournal);
  close(serveur);
}

}  // namespace
}  // namespace orvane
