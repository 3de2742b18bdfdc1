/*
 * Imports certificate files into a store opened on temporary roots, then reads the store back. The
 * cases cover the accepted forms (PEM with several certificates, DER, PFX with a password), the
 * exact message of each refusal, and the kinds of file that must be turned away before their
 * content is loaded. Counts are taken through a newly opened store, so they show what was really
 * kept.
 */
#include "foundation/crypto/import_certificats.h"

#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/exceptions_essai.h"
#include "testing/memoire_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <cstdint>

namespace orvane {
namespace {

using test::Emettre;
using test::MessageDe;
using test::Options;
using test::TCertificatEssai;

class ImportCertificats : public testing::Test {
 protected:
  QString Ecrire(const QString& nom, const QByteArray& contenu) {
    // The QFile is closed, and its buffer flushed, when the function returns, so the caller
    // receives the path of a complete file.
    const QString chemin = racines_.Racine() + u'/' + nom;
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    return chemin;
  }
  static QByteArray Pem(const TCertificatEssai& e) {
    // The base64 text sits on a single line instead of the usual 64-column lines, so the reader
    // has to accept long lines too.
    return "-----BEGIN CERTIFICATE-----\n" + e.Der().toBase64() + "\n-----END CERTIFICATE-----\n";
  }
  // The flag selects the machine's store when true and the user's when false.
  size_t Nombre(bool machine) { return OuvrirMagasinCertificats(u"MY"_qs, machine)->Certificats().size(); }

  // Declared first, so it is built before the certificates and destroyed after them.
  test::TRacinesTemporaires racines_;
  TCertificatEssai a_ = Emettre(Options().Cn(u"a"_qs), nullptr);
  TCertificatEssai b_ = Emettre(Options().Cn(u"b"_qs).Serie(QByteArray::fromHex("2002")), nullptr);
};

TEST_F(ImportCertificats, FormesDeFichiers) {
  IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(u"MY"_qs, false);
  EXPECT_EQ(ImporterFichierCertificats(Ecrire(u"deux.pem"_qs, "texte avant\n" + Pem(a_) + Pem(b_)), QString(),
                                       magasin.get(), false),
            2);
  // a_ is already there from the PEM file: the import still reports 1, but the store stays at two
  // certificates.
  EXPECT_EQ(ImporterFichierCertificats(Ecrire(u"un.cer"_qs, a_.Der()), QString(), magasin.get(), false), 1);
  EXPECT_EQ(Nombre(false), 2u);

  const QString pfx = Ecrire(u"a.pfx"_qs, a_.Pfx("secret"));
  EXPECT_EQ(ImporterFichierCertificats(pfx, u"secret"_qs, magasin.get(), false), 1);
  // The entry first arrived without a key; importing the PFX of the same certificate attaches its
  // private key.
  EXPECT_TRUE(magasin->CertificatParEmpreinteSha1(a_.SansCle()->EmpreinteSha1())->AClePrivee());
  // Only the store given receives them.
  EXPECT_EQ(Nombre(true), 0u);
}

TEST_F(ImportCertificats, FichiersRefuses) {
  IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(u"MY"_qs, false);
  const QString absent = racines_.Racine() + u"/absent.pfx"_qs;
  EXPECT_EQ(MessageDe([&] { ImporterFichierCertificats(absent, QString(), magasin.get(), false); }),
            u"Impossible de lire le fichier "_qs + absent + u"."_qs);
  // The markers are right but "xx" is no certificate: the file can be read and yields nothing,
  // which has its own message.
  const QString vide = Ecrire(u"vide.pem"_qs, "-----BEGIN CERTIFICATE-----\nxx\n-----END CERTIFICATE-----\n");
  EXPECT_EQ(MessageDe([&] { ImporterFichierCertificats(vide, QString(), magasin.get(), false); }),
            u"Le fichier "_qs + vide + u" ne contient aucun certificat."_qs);
  EXPECT_EQ(MessageDe([&] { ImporterFichierCertificats(QString(), QString(), magasin.get(), false); }),
            u"Aucun fichier de certificats n'est indiqué."_qs);
  // A wrong password says so in the system's words, not the library's.
  const QString pfx = Ecrire(u"a.pfx"_qs, a_.Pfx("secret"));
  EXPECT_EQ(MessageDe([&] { ImporterFichierCertificats(pfx, u"autre"_qs, magasin.get(), false); }),
            u"Impossible d'ouvrir le magasin de certificats [0x00000056] : Le mot de passe réseau spécifié n'est pas "
            "correct."_qs);
  // None of the refused files left anything behind in the store.
  EXPECT_EQ(Nombre(false), 0u);
}

TEST_F(ImportCertificats, SeulementDesFichiersReguliersDeTailleBornee) {
  // The import runs as root: a device, a FIFO or a giant file named to it
  // is refused before anything is read.
  IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(u"MY"_qs, true);
  const QString d = racines_.Racine();
  const QString tube = d + u"/tube.pfx"_qs;
  // Opening a FIFO for reading normally blocks until a writer appears, so an import that simply
  // opened it would hang here.
  ASSERT_EQ(mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
  const QString zero = d + u"/zero.pfx"_qs;
  // The name ends like a certificate file and the path is a link, but it is the target's type that
  // must decide.
  ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, zero));
  const QString creux = d + u"/creux.pfx"_qs;
  {
    QFile f(creux);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Resizing gives a regular file of 3 GiB without writing its content. Its type is acceptable,
    // so only the size limit can refuse it.
    ASSERT_TRUE(f.resize(qint64{3} << 30));
  }
  for (const QString& fichier : {u"/dev/zero"_qs, zero, tube, creux}) {
    SCOPED_TRACE(fichier.toStdString());
    // A peak below 1 MiB shows that the refusal came before the content was loaded. The bound is
    // checked only where memory can be measured.
    const int64_t pic = test::PicMemoire([&] {
      EXPECT_EQ(MessageDe([&] { ImporterFichierCertificats(fichier, QString(), magasin.get(), true); }),
                u"Impossible de lire le fichier "_qs + fichier + u"."_qs);
    });
    if (test::MesureMemoireDisponible()) {
      EXPECT_LT(pic, int64_t{1} << 20);
    }
  }
  // A link the administrator named to a certificate file is followed.
  const QString lien = d + u"/lien.cer"_qs;
  ASSERT_TRUE(QFile::link(Ecrire(u"a.cer"_qs, a_.Der()), lien));
  EXPECT_EQ(ImporterFichierCertificats(lien, QString(), magasin.get(), true), 1);
}

}  // namespace
}  // namespace orvane
