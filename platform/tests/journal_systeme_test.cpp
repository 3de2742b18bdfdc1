/*
 * Plays the part of the system journal with a local datagram socket and checks the text of the
 * entry that reaches it. An environment variable leads the journal source to that socket; the
 * source is opened, written to once and closed, and the datagram is then read back. Unknown source
 * numbers must be refused for writing and for closing.
 */
#include "platform/systeme/journal_systeme.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace orvane::plateforme {
namespace {

TEST(JournalSysteme, EntreeAuFormatStructure) {
  QTemporaryDir dossier;
  const QByteArray chemin = (dossier.path() + u"/journal.sock"_qs).toLocal8Bit();
  const int serveur = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(serveur, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::memcpy(adresse.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
  ASSERT_EQ(bind(serveur, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  // Set before the source is opened and removed once it is closed, so the whole exchange goes to
  // the test's socket.
  setenv(kVariableSocketJournal, chemin.constData(), 1);

  const int source = OuvrirSourceJournal(u"Console 2024"_qs);
  ASSERT_GE(source, 0);
  ASSERT_TRUE(EcrireEntreeJournal(source, kEvenementAvertissement, 3, 42, u"Base \"inaccessible\" été"_qs));
  ASSERT_TRUE(FermerSourceJournal(source));
  unsetenv(kVariableSocketJournal);

  // Without this limit, recv would block for ever if no entry had been sent.
  timeval delai{5, 0};
  setsockopt(serveur, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  char tampon[2048] = {};
  const ssize_t lus = recv(serveur, tampon, sizeof tampon - 1, 0);
  close(serveur);
  ASSERT_GT(lus, 0);
  const QString entree = QString::fromUtf8(tampon, lus);
  // Facility user (1), severity warning (4).
  EXPECT_TRUE(entree.startsWith(u"<12>1 "_qs)) << entree.toStdString();
  // The blank of the source name becomes an underscore in the header, while the structured data
  // below keeps the name as given.
  EXPECT_TRUE(entree.contains(u" Console_2024 "_qs + QString::number(getpid()) + u" - "_qs)) << entree.toStdString();
  EXPECT_TRUE(entree.contains(
      u"[orvane@32473 eventId=\"42\" eventType=\"2\" category=\"3\" source=\"Console 2024\"] Base \"inaccessible\" été"_qs))
      << entree.toStdString();
}

TEST(JournalSysteme, SourceInconnue) {
  EXPECT_FALSE(EcrireEntreeJournal(12345, kEvenementErreur, 0, 1, u"x"_qs));
  EXPECT_FALSE(FermerSourceJournal(12345));
}

}  // namespace
}  // namespace orvane::plateforme
