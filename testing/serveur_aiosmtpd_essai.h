// Debian's aiosmtpd as a child on 127.0.0.1 (testing/smtp/serveur_smtp_essai.py),
// with the tests' certificate written to PEM files, and the messages it
// received read back with Python's email package.
#pragma once

#include "foundation/base/interface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <openssl/pem.h>

#include <functional>

namespace orvane::test {

// Debian's aiosmtpd as a child, on 127.0.0.1, with the tests' certificate.
class TServeurAiosmtpdEssai {
 public:
  TServeurAiosmtpdEssai(const QString& dossier, const QString& certificat, const QString& cle,
                        const QStringList& options)
      : dossier_(dossier) {
    QDir().mkpath(dossier);
    processus_.start(u"/usr/bin/python3"_qs,
                     QStringList{QString::fromUtf8(OV_SERVEUR_SMTP_ESSAI), u"--dossier"_qs, dossier, u"--certificat"_qs,
                                 certificat, u"--cle"_qs, cle, u"--identifiant"_qs, u"jean"_qs, u"--mot-de-passe"_qs,
                                 u"s3cret"_qs, u"--jeton"_qs, u"jeton-acces"_qs} +
                         options);
    if (!processus_.waitForStarted(5000)) return;
    for (int i = 0; i < 100 && port_ == 0; ++i) {
      processus_.waitForReadyRead(100);
      const QByteArray sortie = processus_.readAllStandardOutput();
      if (sortie.startsWith("PRET port=")) port_ = static_cast<uint16_t>(sortie.mid(10).trimmed().toUInt());
    }
  }
  ~TServeurAiosmtpdEssai() {
    processus_.closeWriteChannel();
    if (!processus_.waitForFinished(5000)) processus_.kill();
    processus_.waitForFinished(1000);
  }
  uint16_t Port() const { return port_; }
  QString Erreurs() { return QString::fromUtf8(processus_.readAllStandardError()); }
  // The messages received, in order: each envelope with, under "lu", what
  // Python's email package reads in the message's bytes (subject, sender's
  // address, Message-ID, body, defects).
  QList<QJsonObject> Messages() const {
    QList<QJsonObject> messages;
    for (int n = 1;; ++n) {
      const QString base = dossier_ + u"/%1"_qs.arg(n, 4, 10, QChar(u'0'));
      QFile f(base + u".json"_qs);
      if (!QFile::exists(base + u".eml"_qs) || !f.open(QIODevice::ReadOnly)) break;
      QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
      QProcess lecteur;
      lecteur.start(u"/usr/bin/python3"_qs,
                    {u"-c"_qs,
                     u"import email, email.policy, json, sys\n"
                     "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
                     "b = m.get_body(('html', 'plain'))\n"
                     "print(json.dumps({'sujet': str(m['Subject']), 'de': m['From'].addresses[0].addr_spec,\n"
                     "  'id': str(m['Message-ID']), 'corps': b.get_content() if b else '',\n"
                     "  'defauts': len(m.defects)}))"_qs,
                     base + u".eml"_qs});
      lecteur.waitForFinished(10000);
      o[u"lu"_qs] = QJsonDocument::fromJson(lecteur.readAllStandardOutput()).object();
      messages << o;
    }
    return messages;
  }

 private:
  QString dossier_;
  QProcess processus_;
  uint16_t port_ = 0;
};

inline void EcrirePem(const QString& chemin, const std::function<void(BIO*)>& ecrire) {
  BIO* b = BIO_new_file(chemin.toUtf8().constData(), "w");
  ASSERT_NE(b, nullptr);
  ecrire(b);
  BIO_free(b);
}

}  // namespace orvane::test
