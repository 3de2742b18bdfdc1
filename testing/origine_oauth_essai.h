// An OAuth authorisation server for the device grant as a child on
// 127.0.0.1 over HTTPS (testing/oauth/origine_oauth_essai.py), its
// certificate issued for 127.0.0.1 by a private authority made for the
// object: POST …/devicecode answers a device authorisation, POST …/token
// "authorization_pending" (400), anything else 404; each request is one
// line of its journal (method, path, form fields; secrets as "****").
//
// Only the program under test must trust that authority. The console's
// TLS clients (the HTTP client's libcurl and the SMTP client alike) take
// their anchors from the "ROOT" stores, the user's one being the PEM
// files of $XDG_DATA_HOME/Orvane/Certificats/ROOT/, and from the system's
// bundle: FaireConfianceUtilisateur writes the authority there, under the
// XDG data folder that the test gives the program (never the machine's
// stores, never SSL_CERT_FILE, which would hide the system's bundle).
//
//   test::TOrigineOAuthEssai origine(racines.SousDossier(u"oauth"_qs));
//   ASSERT_NE(origine.Port(), 0) << origine.Erreurs().toStdString();
//   origine.FaireConfianceUtilisateur(dossierDonneesDuProgramme);    // its XDG_DATA_HOME
//   config.ConfigOAuth.PointTermPeripherique = origine.Url(u"/essai/oauth2/devicecode"_qs);
//   ...
//   origine.Lignes();   // [{"methode":"POST","chemin":"/essai/oauth2/devicecode","champs":{…}}]
#pragma once

#include "platform/dossiers/dossiers_xdg.h"
#include "testing/certificats_essai.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <openssl/pem.h>

#include <cstdint>
#include <functional>

namespace orvane::test {

class TOrigineOAuthEssai {
 public:
  // Writes the authority, the certificate and its key into dossier and
  // starts the server there; Port() stays 0 when it did not start.
  explicit TOrigineOAuthEssai(const QString& dossier)
      : dossier_(dossier),
        autorite_(Emettre(Options().Cn(u"Autorité OAuth d'essai"_qs).O(u"Orvane Essais"_qs).Ca(true), nullptr)),
        serveur_(Emettre(Options().Cn(u"127.0.0.1"_qs).Ip({u"127.0.0.1"_qs}).Dns({u"localhost"_qs}).Eku("serverAuth"),
                         &autorite_)) {
    QDir().mkpath(dossier);
    const QString certificat = dossier + u"/serveur.pem"_qs;
    const QString cle = dossier + u"/cle.pem"_qs;
    Ecrire(CheminAutorite(), [this](BIO* b) { PEM_write_bio_X509(b, autorite_.X()); });
    Ecrire(certificat, [this](BIO* b) { PEM_write_bio_X509(b, serveur_.X()); });
    Ecrire(cle, [this](BIO* b) { PEM_write_bio_PrivateKey(b, serveur_.Cle(), nullptr, nullptr, 0, nullptr, nullptr); });
    processus_.start(u"/usr/bin/python3"_qs, {QString::fromUtf8(OV_ORIGINE_OAUTH_ESSAI), u"--certificat"_qs, certificat,
                                              u"--cle"_qs, cle, u"--journal"_qs, CheminJournal()});
    if (!processus_.waitForStarted(5000)) return;
    for (int i = 0; i < 100 && port_ == 0; ++i) {
      processus_.waitForReadyRead(100);
      sortie_ += processus_.readAllStandardOutput();
      if (sortie_.startsWith("PRET port=")) port_ = static_cast<uint16_t>(sortie_.mid(10).trimmed().toUInt());
    }
  }
  ~TOrigineOAuthEssai() {
    processus_.closeWriteChannel();
    if (!processus_.waitForFinished(5000)) processus_.kill();
    processus_.waitForFinished(1000);
  }
  TOrigineOAuthEssai(const TOrigineOAuthEssai&) = delete;
  TOrigineOAuthEssai& operator=(const TOrigineOAuthEssai&) = delete;

  uint16_t Port() const { return port_; }
  // "https://127.0.0.1:<port>" followed by the path.
  QString Url(const QString& chemin) const { return u"https://127.0.0.1:%1"_qs.arg(port_) + chemin; }
  QString Erreurs() { return QString::fromUtf8(processus_.readAllStandardError()); }
  // The authority's certificate, PEM.
  QString CheminAutorite() const { return dossier_ + u"/autorite.pem"_qs; }
  QString CheminJournal() const { return dossier_ + u"/journal.jsonl"_qs; }
  const TCertificatEssai& Autorite() const { return autorite_; }

  // The requests received so far, in order.
  QList<QJsonObject> Lignes() const {
    QList<QJsonObject> lignes;
    QFile f(CheminJournal());
    if (!f.open(QIODevice::ReadOnly)) return lignes;
    for (const QByteArray& ligne : f.readAll().split('\n'))
      if (!ligne.trimmed().isEmpty()) lignes << QJsonDocument::fromJson(ligne).object();
    return lignes;
  }

  // Makes the authority an anchor of the user whose XDG data folder
  // (XDG_DATA_HOME) is dossierDonnees, and of that user alone.
  void FaireConfianceUtilisateur(const QString& dossierDonnees) const {
    FaireConfianceUtilisateur(autorite_, dossierDonnees);
  }
  // The same for any authority (the SMTP test server's, for one).
  static void FaireConfianceUtilisateur(const TCertificatEssai& autorite, const QString& dossierDonnees) {
    const QString magasin =
        dossierDonnees + u'/' + QString::fromUtf16(plateforme::kDossierFabricant) + u"/Certificats/ROOT"_qs;
    ASSERT_TRUE(QDir().mkpath(magasin));
    QFile::setPermissions(magasin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Ecrire(magasin + u'/' +
               QString::fromLatin1(QCryptographicHash::hash(autorite.Der(), QCryptographicHash::Sha1).toHex()) +
               u".pem"_qs,
           [&autorite](BIO* b) { PEM_write_bio_X509(b, autorite.X()); });
  }

 private:
  // The file holds what ecrire puts in a memory BIO.
  static void Ecrire(const QString& chemin, const std::function<void(BIO*)>& ecrire) {
    BIO* memoire = BIO_new(BIO_s_mem());
    ecrire(memoire);
    char* octets = nullptr;
    const long taille = BIO_get_mem_data(memoire, &octets);
    QFile f(chemin);
    const bool ecrit = f.open(QIODevice::WriteOnly) && f.write(octets, taille) == taille;
    BIO_free(memoire);
    ASSERT_TRUE(ecrit) << chemin.toStdString();
  }

  QString dossier_;
  TCertificatEssai autorite_;
  TCertificatEssai serveur_;
  QProcess processus_;
  QByteArray sortie_;
  uint16_t port_ = 0;
};

}  // namespace orvane::test
