/*
 * Tests the local sockets through which running instances of the program send each other numbered
 * messages. The fixture opens one receiving socket under temporary roots and closes it after each
 * test. Since a broadcast skips the sender's own process, the messages come from an auxiliary
 * program started as a child, waited for until it ends. The remaining tests write to the socket
 * directly, leave an orphan socket file behind, or send as another user, to check what the
 * receiver refuses and what the broadcast clears away.
 */
#include "platform/dossiers/socket_controle.h"

#include "platform/systeme/lancement_processus.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane::plateforme {
namespace {

class SocketControle : public testing::Test {
 protected:
  // The socket is opened by its member initialiser, before this runs; checking it here stops the
  // test before its body if opening failed.
  void SetUp() override { ASSERT_GE(socket_, 0) << errno; }
  void TearDown() override { FermerSocketControle(socket_); }

  // Runs the auxiliary program to broadcast the message, as uid when given,
  // with that runtime folder when given.
  void DiffuserDepuisEnfant(const QString& nom, int uid = -1, const QString& execution = QString()) {
    TypeLancement l;
    l.programme = test::ProgrammeAuxiliaire().toStdString();
    l.arguments = {l.programme, "-diffuser", nom.toStdString()};
    // The default of -1 adds no argument, and the child then keeps the current user.
    if (uid >= 0) l.arguments.push_back(std::to_string(uid));
    if (!execution.isEmpty()) l.environnement = {"XDG_RUNTIME_DIR=" + execution.toStdString()};
    int h = -1;
    ASSERT_TRUE(LancerProgramme(l, &h));
    ASSERT_EQ(AttendreProcessus(h, 10'000), 1);
    bool termine = false;
    // Starts at 1 so that a code that could not be read fails the check for 0 below.
    uint32_t code = 1;
    LireCodeSortieProcessus(h, termine, code);
    EXPECT_EQ(code, 0u);
    RecolterProcessus(h);
    close(h);
  }

  // The next message, waiting up to ten seconds; errno of the last failure otherwise.
  bool Recevoir(TypeMessageControle& m, int& erreur) {
    erreur = 0;
    return test::AttendreQue([&] {
             if (RecevoirMessageControle(socket_, m)) return true;
             erreur = errno;
             return erreur != EAGAIN;
           }) &&
           erreur == 0;
  }

  test::TRacinesTemporaires racines_;
  // Must stay after racines_: the temporary roots have to be in place before the socket's file is
  // created under them.
  int socket_ = OuvrirSocketControle();
};

TEST_F(SocketControle, MessagesEnregistresParNom) {
  const uint32_t a = EnregistrerMessage(u"Console#OIP_ArretDemande"_qs);
  EXPECT_GE(a, kPremierMessageEnregistre);
  // Case does not matter when looking up a name, yet the name read back below keeps the spelling
  // first registered.
  EXPECT_EQ(EnregistrerMessage(u"console#oip_arretdemande"_qs), a);
  EXPECT_NE(EnregistrerMessage(u"Autre"_qs), a);
  QString nom;
  ASSERT_TRUE(NomMessageEnregistre(a, nom));
  EXPECT_EQ(nom, u"Console#OIP_ArretDemande"_qs);
  errno = 0;
  EXPECT_EQ(EnregistrerMessage(QString()), 0u);
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  // A number that EnregistrerMessage did not give out can't be broadcast.
  EXPECT_FALSE(DiffuserMessageControle(0x1234, 0, 0));
  EXPECT_EQ(errno, ENOENT);
  struct stat s;
  ASSERT_EQ(stat(QFile::encodeName(DossierSocketsControle()).constData(), &s), 0);
  // The mask takes in the set-id and sticky bits too, so the mode must be exactly 0700.
  EXPECT_EQ(s.st_mode & 07777, 0700u);
}

TEST_F(SocketControle, DiffusionVersLesAutresInstances) {
  const uint32_t arret = EnregistrerMessage(u"essai#OIP_ArretDemande"_qs);
  // This process's own sockets are never reached by its broadcasts.
  int atteints = -1;
  // socket_ is open in this process, yet the count must be 0; starting at -1 shows that the call
  // wrote it.
  ASSERT_TRUE(DiffuserMessageControle(arret, 1, 2, &atteints));
  EXPECT_EQ(atteints, 0);

  DiffuserDepuisEnfant(u"ESSAI#oip_arretdemande"_qs);
  TypeMessageControle m;
  int erreur = 0;
  ASSERT_TRUE(Recevoir(m, erreur)) << erreur;
  // The child registered the name by itself, in another case, and still got the same number: both
  // processes agree on it.
  EXPECT_EQ(m.message, arret);
  EXPECT_NE(m.pid, getpid());
  errno = 0;
  // A single message was sent, so a second read finds nothing and says EAGAIN instead of blocking.
  EXPECT_FALSE(RecevoirMessageControle(socket_, m));
  EXPECT_EQ(errno, EAGAIN);
}

TEST_F(SocketControle, MessageMalFormeEcarte) {
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  const QByteArray chemin = QFile::encodeName(DossierSocketsControle() + u'/' + QString::number(getpid()) + u"-"_qs);
  // The socket's file is the only one of this process in the folder.
  std::string fichier;
  // File names have the form id-number.sock; the number is not known here, so 1 to 99 are tried in
  // turn.
  for (int i = 1; i < 100 && fichier.empty(); ++i) {
    const QByteArray c = chemin + QByteArray::number(i) + ".sock";
    if (QFile::exists(QString::fromUtf8(c))) fichier = c.toStdString();
  }
  ASSERT_FALSE(fichier.empty());
  // Copying at most one byte less than the field into a zeroed structure keeps the path
  // terminated.
  std::strncpy(adresse.sun_path, fichier.c_str(), sizeof adresse.sun_path - 1);
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  // These bytes do not form a control message. The receiver must say so with EPROTO, distinct from
  // the EAGAIN of an empty socket.
  const char faux[] = "XXXX\x01\x00\xff\xff................";
  ASSERT_GT(write(s, faux, sizeof faux), 0);
  close(s);
  TypeMessageControle m;
  int erreur = 0;
  EXPECT_FALSE(Recevoir(m, erreur));
  EXPECT_EQ(erreur, EPROTO);
}

TEST_F(SocketControle, InstanceTermineeOubliee) {
  const int autre = OuvrirSocketControle();
  ASSERT_GE(autre, 0);
  // A socket whose file stays after its instance has gone: nobody listens.
  const QString fichier = DossierSocketsControle() + u"/999999-1.sock"_qs;
  const int orphelin = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::strncpy(adresse.sun_path, QFile::encodeName(fichier).constData(), sizeof adresse.sun_path - 1);
  // bind creates the file and close does not remove it, which leaves the orphan the test needs.
  ASSERT_EQ(bind(orphelin, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  close(orphelin);
  FermerSocketControle(autre);
  DiffuserDepuisEnfant(u"nettoyage"_qs);
  EXPECT_FALSE(QFile::exists(fichier));
}

TEST_F(SocketControle, AutreUtilisateurRefuse) {
  // Changing owners and running the child under another uid both need root.
  if (geteuid() != 0) GTEST_SKIP() << "sending as another user needs root";
  // Let the other user reach the socket: the check on the peer is what refuses it.
  for (QString d = DossierSocketsControle(); d.startsWith(racines_.Racine()); d = d.left(d.lastIndexOf(u'/')))
    chmod(QFile::encodeName(d).constData(), d == DossierSocketsControle() ? 0755 : 0711);
  // QDir::System is the filter that lists sockets, as they are neither regular files nor folders.
  // Connecting to one needs the write right, hence 0666.
  for (const QString& n : QDir(DossierSocketsControle()).entryList(QDir::System))
    chmod(QFile::encodeName(DossierSocketsControle() + u'/' + n).constData(), 0666);
  // The other user broadcasts from a folder of its own (the library refuses
  // to use this user's), where a link leads to this user's socket.
  const QString execution = racines_.SousDossier(u"intrus"_qs);
  ASSERT_TRUE(QDir().mkpath(execution + u"/Orvane/instances"_qs));
  for (const QString& d : {execution, execution + u"/Orvane"_qs, execution + u"/Orvane/instances"_qs}) {
    // 65534 is the uid the child is given below, so it finds folders that belong to it.
    ASSERT_EQ(chown(QFile::encodeName(d).constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(QFile::encodeName(d).constData(), 0700), 0);
  }
  const QStringList sockets = QDir(DossierSocketsControle()).entryList(QDir::System);
  ASSERT_FALSE(sockets.isEmpty());
  // Named like an instance's socket, so that the child's broadcast takes the link for a receiver.
  const QString lien = execution + u"/Orvane/instances/1-1.sock"_qs;
  ASSERT_TRUE(QFile::link(DossierSocketsControle() + u'/' + sockets.first(), lien));
  // lchown changes the link itself; chown would follow it and give away this user's socket.
  ASSERT_EQ(lchown(QFile::encodeName(lien).constData(), 65534, 65534), 0);
  DiffuserDepuisEnfant(u"intrus"_qs, 65534, execution);
  TypeMessageControle m;
  int erreur = 0;
  // The child is still expected to end with code 0: the refusal shows on the receiving side, as
  // EPERM.
  EXPECT_FALSE(Recevoir(m, erreur));
  EXPECT_EQ(erreur, EPERM);
}

}  // namespace
}  // namespace orvane::plateforme
