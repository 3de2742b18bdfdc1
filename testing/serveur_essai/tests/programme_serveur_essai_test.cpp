// The program serveur_essai, started and stopped by the tests.
#include "communication/canaux/trames_messages.h"
#include "platform/dossiers/tubes_nommes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace orvane::test {
namespace {

// Runs the real executable as a child process. A test calls Lancer, then LirePret if the server is
// expected to start, then provokes the stop and reads the exit code with Fin. The ASSERT checks
// inside the helpers leave the helper but not the calling test.
class ProgrammeServeurEssaiTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The default socket is created under TMPDIR, so each test finds its server's leftovers in its
    // own directory.
    env.insert(u"TMPDIR"_qs, tmp.path());
    programme.setProcessEnvironment(env);
  }
  void TearDown() override {
    // A test that failed midway may leave the server running; it is killed and reaped before
    // QProcess is destroyed.
    if (programme.state() != QProcess::NotRunning) {
      programme.kill();
      programme.waitForFinished(5000);
    }
  }

  void Lancer(const QStringList& arguments) {
    programme.start(QString::fromUtf8(OV_SERVEUR_ESSAI), arguments);
    ASSERT_TRUE(programme.waitForStarted(10000));
  }
  // The ready line, read within 10 s; its socket and port.
  void LirePret() {
    QByteArray ligne;
    for (int i = 0; i < 100 && !ligne.endsWith('\n'); ++i) {
      // Each turn waits at most 100 ms, and 100 turns give the 10 s.
      if (!programme.canReadLine()) programme.waitForReadyRead(100);
      if (programme.canReadLine()) ligne = programme.readLine();
      // Tested after the read, so that a line printed just before the program ended is still
      // taken.
      if (programme.state() == QProcess::NotRunning) break;
    }
    // The port part is optional: "PRET socket=/tmp/s port=4242" gives 4242, while without it the
    // third capture is empty and the port becomes 0.
    const QRegularExpressionMatch m =
        QRegularExpression(u"^PRET socket=(\\S+)( port=(\\d+))?\\n$"_qs).match(QString::fromUtf8(ligne));
    ASSERT_TRUE(m.hasMatch()) << ligne.toStdString() << programme.readAllStandardError().toStdString();
    socket = QFile::encodeName(m.captured(1));
    port = m.captured(3).toInt();
  }
  int Fin() {
    EXPECT_TRUE(programme.waitForFinished(10000));
    // A process killed by a signal has no meaningful exit code, so a normal exit is required
    // first. In the signal tests this shows that the program handled the signal.
    EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
    return programme.exitCode();
  }

  // Declared before the process, hence destroyed after it: the directory outlives the server using
  // it.
  QTemporaryDir tmp;
  QProcess programme;
  QByteArray socket;
  int port = 0;
};

// The parameter is the number of the signal sent to the server.
class ProgrammeServeurEssaiSignauxTest : public ProgrammeServeurEssaiTest, public testing::WithParamInterface<int> {};

TEST_P(ProgrammeServeurEssaiSignauxTest, ServesUntilTheSignalThenLeavesNoSocket) {
  const QString journal = tmp.filePath(u"journal.jsonl"_qs);
  Lancer({u"--port"_qs, u"0"_qs, u"--journal"_qs, journal});
  LirePret();
  EXPECT_TRUE(socket.startsWith(QFile::encodeName(tmp.path() + u"/serveur_essai-"_qs)));
  EXPECT_GT(port, 0);
  // A frame reaches it and is logged.
  const int s = plateforme::ConnecterTube(socket, false);
  ASSERT_GE(s, 0);
  QByteArray trame = "bonjour";
  EncapsulerMessage(trame);
  // MSG_NOSIGNAL turns a closed connection into an error from send instead of a SIGPIPE that would
  // end the test program.
  ASSERT_EQ(::send(s, trame.constData(), static_cast<size_t>(trame.size()), MSG_NOSIGNAL), trame.size());
  QFile f(journal);
  // The server writes from another process, so the file is polled, for about 10 s at most (500
  // times 20 ms).
  for (int i = 0; i < 500 && f.size() == 0; ++i) ::usleep(20000);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The logged size is that of "bonjour", 7 bytes, without the framing added by EncapsulerMessage.
  EXPECT_TRUE(f.readAll().contains("\"taille\":7"));
  ::close(s);

  ::kill(static_cast<pid_t>(programme.processId()), GetParam());
  EXPECT_EQ(Fin(), 0);
  EXPECT_FALSE(QFile::exists(QFile::decodeName(socket)));
  // The directory made for the socket must go too, not just the socket.
  EXPECT_TRUE(QDir(tmp.path()).entryList({u"serveur_essai-*"_qs}, QDir::Dirs).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signaux, ProgrammeServeurEssaiSignauxTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names.
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

TEST_F(ProgrammeServeurEssaiTest, StopsWhenItsStandardInputCloses) {
  const QString chemin = tmp.filePath(u"donne.sock"_qs);
  Lancer({u"--socket"_qs, chemin});
  LirePret();
  EXPECT_EQ(socket, QFile::encodeName(chemin));
  EXPECT_EQ(port, 0);
  // The child sees end of file on its standard input, which it takes as a request to stop.
  programme.closeWriteChannel();
  EXPECT_EQ(Fin(), 0);
  EXPECT_FALSE(QFile::exists(chemin));
}

// Code 2 means the arguments were refused, code 1 that they were valid but listening failed.
TEST_F(ProgrammeServeurEssaiTest, ExitCodesOfBadArgumentsAndOfAFailedListen) {
  struct Cas {
    QStringList arguments;
    int code;
    const char* message;
  };
  // A port that another listener holds.
  const int occupant = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so bind picks a free one and getsockname then tells which.
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresse;
  ASSERT_EQ(::bind(occupant, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(::listen(occupant, 1), 0);
  ASSERT_EQ(::getsockname(occupant, reinterpret_cast<sockaddr*>(&adresse), &taille), 0);
  const QString occupe = QString::number(ntohs(adresse.sin_port));
  // Kept in a variable because the table below holds a bare pointer into its bytes.
  const QByteArray refusPort = (u"Impossible d'écouter sur 127.0.0.1:"_qs + occupe).toUtf8();
  const Cas cas[] = {
      {{u"--port"_qs, occupe}, 1, refusPort.constData()},
      {{u"--port"_qs, u"huit"_qs}, 2, "Valeur incorrecte pour l'option --port"},
      {{u"--inconnue"_qs}, 2, "Option inconnue"},
      {{u"--protocole"_qs}, 2, "Valeur manquante pour l'option --protocole."},
      {{u"--defaut"_qs, u"panne"_qs}, 2, "Défaut inconnu"},
      {{u"--scenario"_qs, u"/absent.json"_qs}, 2, "Impossible de lire le scénario"},
      {{u"--socket"_qs, u"/absent/dossier/s.sock"_qs}, 1, "Impossible d'écouter sur « /absent/dossier/s.sock »"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    Lancer(c.arguments);
    // Waiting for the end also lets the next turn start the same QProcess again.
    EXPECT_EQ(Fin(), c.code);
    const QString erreurs = QString::fromUtf8(programme.readAllStandardError());
    EXPECT_TRUE(erreurs.startsWith(QString::fromUtf8(c.message))) << erreurs.toStdString();
    // No ready line may appear when the start fails, since a caller would take it for a running
    // server.
    EXPECT_TRUE(programme.readAllStandardOutput().isEmpty());
  }
  ::close(occupant);
}

// The program probes the program: by its socket and by its port, exit 0;
// once the server has gone, exit 1 with the reason.
TEST_F(ProgrammeServeurEssaiTest, TheProbeReachesTheEchoOfTheServer) {
  Lancer({u"--port"_qs, u"0"_qs});
  LirePret();
  // Runs a second process as the probe and returns its exit code, or -1 if it did not exit
  // normally. Both output streams are joined, so success and failure texts are checked the same
  // way.
  const auto sonder = [&](const QString& cible, QString& sortie) {
    QProcess sonde;
    sonde.setProcessEnvironment(programme.processEnvironment());
    sonde.start(QString::fromUtf8(OV_SERVEUR_ESSAI), {u"--sonder"_qs, cible});
    EXPECT_TRUE(sonde.waitForFinished(30000));
    sortie = QString::fromLocal8Bit(sonde.readAllStandardOutput() + sonde.readAllStandardError());
    return sonde.exitStatus() == QProcess::NormalExit ? sonde.exitCode() : -1;
  };
  QString sortie;
  for (const QString& cible : {QFile::decodeName(socket), u"127.0.0.1:%1"_qs.arg(port)}) {
    SCOPED_TRACE(cible.toStdString());
    EXPECT_EQ(sonder(cible, sortie), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.startsWith(u"Sonde réussie"_qs)) << sortie.toStdString();
  }
  programme.closeWriteChannel();
  EXPECT_EQ(Fin(), 0);
  // The path was read while the server ran; now that it has stopped, the same target must fail.
  EXPECT_EQ(sonder(QFile::decodeName(socket), sortie), 1);
  EXPECT_TRUE(sortie.startsWith(u"Connexion impossible"_qs)) << sortie.toStdString();
}

}  // namespace
}  // namespace orvane::test
