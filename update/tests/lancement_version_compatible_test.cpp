/*
 * Builds a throwaway installation folder with its own signing keys, then checks which programs
 * TLancementVersionCompatible agrees to start from it. The fixture prepares the folders and keys,
 * and Copie adds signed or unsigned copies of one auxiliary program. A table pairs each path with
 * the refusal expected, empty for the accepted one. Each row goes through Verifier, which returns
 * the refusal, then Lancer, which throws it; the file named by OV_TEST_SORTIE shows whether a
 * process really ran.
 */
#include "update/lancement_version_compatible.h"

#include "foundation/base/exceptions.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

// Runs openssl with those arguments; true when it succeeded.
bool OpenSsl(const QStringList& arguments) { return QProcess::execute(u"openssl"_qs, arguments) == 0; }

// An installation folder made by the test: the auxiliary program copied as
// "AdminServeur", signed with the maker's key of the test, and its variants
// beside it; a second key pair signs for the "other key" row.
class LancementVersionCompatible : public ::testing::Test {
 protected:
  void SetUp() override {
    // Files the test creates must belong to root to pass the owner check, and the chown to 65534
    // further down needs root too. A fatal failure here keeps the test body from running.
    ASSERT_EQ(geteuid(), 0u) << "the installation's files are root's";
    installation = QDir(racines.Racine()).filePath(u"installation"_qs);
    ailleurs = QDir(racines.Racine()).filePath(u"ailleurs"_qs);
    cles = QDir(racines.Racine()).filePath(u"cles"_qs);
    ASSERT_TRUE(QDir().mkpath(installation) && QDir().mkpath(ailleurs) && QDir().mkpath(cles));
    for (const QString& d : {racines.Racine(), installation, ailleurs})
      ASSERT_EQ(chmod(QFile::encodeName(d).constData(), 0755), 0);
    // Each name gives a private key and a self-signed certificate beside it, as in editeur and
    // editeur.crt. With -nodes the key is not encrypted, so openssl does not stop to ask for a
    // passphrase.
    for (const QString& nom : {u"editeur"_qs, u"autre"_qs})
      ASSERT_TRUE(OpenSsl({u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-keyout"_qs, Cle(nom),
                           u"-out"_qs, Cle(nom + u".crt"_qs), u"-subj"_qs, u"/CN="_qs + nom, u"-days"_qs, u"1"_qs}));
    // Of the two certificates, the launcher gets this one: a signature made with autre is well
    // formed but has to fail against it.
    QFile certificat(Cle(u"editeur.crt"_qs));
    ASSERT_TRUE(certificat.open(QIODevice::ReadOnly));
    pem = certificat.readAll();
  }

  QString Cle(const QString& nom) const { return QDir(cles).filePath(nom); }
  // A copy of the auxiliary program, with that mode, signed by that key (none: unsigned).
  QString Copie(const QString& dossier, const QString& nom, mode_t mode, const QString& cle) {
    const QString chemin = QDir(dossier).filePath(nom);
    EXPECT_TRUE(QFile::copy(QString::fromUtf8(OV_PROGRAMME_AUXILIAIRE), chemin));
    EXPECT_EQ(chmod(QFile::encodeName(chemin).constData(), mode), 0);
    if (!cle.isEmpty()) {
      // The signature covers the file's bytes, not its mode or owner: a 0775 or chowned copy still
      // carries a valid one, so its refusal comes from its rights.
      EXPECT_TRUE(OpenSsl({u"dgst"_qs, u"-sha256"_qs, u"-sign"_qs, Cle(cle), u"-out"_qs, chemin + u".sig"_qs, chemin}));
    }
    return chemin;
  }

  test::TRacinesTemporaires racines;
  QString installation;
  QString ailleurs;
  QString cles;
  QByteArray pem;
};

TEST_F(LancementVersionCompatible, SeulUnProgrammeSigneDuDossierEstLance) {
  const QString bon = Copie(installation, u"AdminServeur"_qs, 0755, u"editeur"_qs);
  const QString lien = QDir(installation).filePath(u"Lien"_qs);
  ASSERT_TRUE(QFile::link(bon, lien));
  // The link gets a signature file of its own, so that a missing one cannot be what refuses it.
  QFile::copy(bon + u".sig"_qs, lien + u".sig"_qs);
  const QString proprietaire = Copie(installation, u"Proprietaire"_qs, 0755, u"editeur"_qs);
  ASSERT_EQ(chown(QFile::encodeName(proprietaire).constData(), 65534, 65534), 0);

  struct Cas {
    const char* nom;
    QString chemin;
    QString refus;  // empty: started
  };
  const QString t = u"Le programme %1 n'est pas lancé : "_qs;
  // The copies are made while the table is built. Each refused row departs from the good one in a
  // single respect, so that its message points to the rule tested.
  const std::vector<Cas> cas = {
      {"relatif", u"AdminServeur"_qs, t.arg(u"AdminServeur"_qs) + u"son chemin n'est pas absolu."_qs},
      {"par un lien", lien, t.arg(lien) + u"son chemin passe par un lien ou n'est pas canonique."_qs},
      {"hors du dossier", Copie(ailleurs, u"AdminServeur"_qs, 0755, u"editeur"_qs),
       t.arg(QDir(ailleurs).filePath(u"AdminServeur"_qs)) + u"il n'est pas dans le dossier d'installation "_qs +
           installation + u"."_qs},
      {"modifiable par le groupe", Copie(installation, u"Groupe"_qs, 0775, u"editeur"_qs),
       t.arg(QDir(installation).filePath(u"Groupe"_qs)) + u"d'autres comptes que root peuvent le modifier."_qs},
      {"a un autre compte", proprietaire, t.arg(proprietaire) + u"il n'appartient pas à root."_qs},
      {"sans signature", Copie(installation, u"NonSigne"_qs, 0755, QString()),
       t.arg(QDir(installation).filePath(u"NonSigne"_qs)) + u"sa signature "_qs +
           QDir(installation).filePath(u"NonSigne.sig"_qs) + u" est absente."_qs},
      {"signe par une autre cle", Copie(installation, u"Autre"_qs, 0755, u"autre"_qs),
       t.arg(QDir(installation).filePath(u"Autre"_qs)) +
           u"sa signature ne vérifie pas avec la clé des mises à jour."_qs},
      {"bon", bon, QString()},
  };
  const TLancementVersionCompatible lancement(installation, pem);
  const QString sortie = QDir(racines.Racine()).filePath(u"sortie"_qs);
  qputenv("OV_TEST_SORTIE", QFile::encodeName(sortie));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QFile::remove(sortie);
    EXPECT_EQ(lancement.Verifier(c.chemin).toStdString(), c.refus.toStdString());
    try {
      lancement.Lancer(c.chemin);
      EXPECT_TRUE(c.refus.isEmpty());
    } catch (const std::exception& e) {
      EXPECT_EQ(MessageException(e), c.refus);
    }
    // Only the good one runs: it writes its (empty) argument list.
    bool lance = QFileInfo::exists(sortie);
    // Lancer can return before the child has written, so the good row polls for up to 1000 x 10
    // ms, ten seconds; the refused rows look once.
    for (int i = 0; i < 1000 && !lance && c.refus.isEmpty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      lance = QFileInfo::exists(sortie);
    }
    EXPECT_EQ(lance, c.refus.isEmpty());
  }
  qunsetenv("OV_TEST_SORTIE");

  // The folder itself must be root's alone; a key that does not read refuses everything.
  ASSERT_EQ(chmod(QFile::encodeName(installation).constData(), 0775), 0);
  // The same launcher accepted this program in the loop, so the folder's rights are read at each
  // call and not kept from construction.
  EXPECT_TRUE(lancement.Verifier(bon).contains(u"n'appartient pas à root ou d'autres comptes peuvent y écrire"_qs));
  // Without the mode restored, the two key checks below could meet the folder's refusal instead of
  // their own.
  ASSERT_EQ(chmod(QFile::encodeName(installation).constData(), 0755), 0);
  EXPECT_EQ(TLancementVersionCompatible(installation, "pas une clé").Verifier(bon),
            t.arg(bon) + u"la clé des mises à jour est illisible."_qs);
  // The maker's certificate reads: the signature of the test's key does not verify with it.
  EXPECT_EQ(TLancementVersionCompatible(installation, CertificatMiseAJourEditeur()).Verifier(bon),
            t.arg(bon) + u"sa signature ne vérifie pas avec la clé des mises à jour."_qs);
}

}  // namespace
}  // namespace orvane
