// Secured binary streams written as a server writes them, for the program's
// own key pair made for the test: the key pair is written to a key file of
// mode 0600 in a temporary folder, which the key file's environment
// variable points at while the object lives.
//
//   test::ProgrammeFluxSecuriseEssai programme;
//   const QByteArray octets = programme.Securiser(clair);
//   std::unique_ptr<QBuffer> lu = ... DechiffrerFlux(...);   // gives clair
#pragma once

#include "foundation/crypto/chiffreur_rsa.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/empreintes.h"
#include "serialisation/formatters/flux_binaire_securise.h"
#include "testing/formateur_binaire_essai.h"
#include "testing/grands_entiers_essai.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace orvane::test {

class ProgrammeFluxSecuriseEssai {
 public:
  ProgrammeFluxSecuriseEssai() : cle_(GenererCleRsa(TFluxSecuriseDechiffrement::NombreMotsCleOrvane)) {
    if (qEnvironmentVariableIsSet(kVariableFichierCleOrvane)) ancienne_ = qgetenv(kVariableFichierCleOrvane);
    EXPECT_TRUE(dossier_.isValid());
    const QString chemin = dossier_.filePath(QStringLiteral("cle.pem"));
    QFile fichier(chemin);
    EXPECT_TRUE(
        fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    fichier.write(Pem());
    fichier.close();
    qputenv(kVariableFichierCleOrvane, chemin.toUtf8());
  }
  ~ProgrammeFluxSecuriseEssai() {
    if (ancienne_)
      qputenv(kVariableFichierCleOrvane, *ancienne_);
    else
      qunsetenv(kVariableFichierCleOrvane);
    OPENSSL_cleanse(cle_.privee.data(), cle_.privee.size() * sizeof(uint32_t));
  }
  ProgrammeFluxSecuriseEssai(const ProgrammeFluxSecuriseEssai&) = delete;
  ProgrammeFluxSecuriseEssai& operator=(const ProgrammeFluxSecuriseEssai&) = delete;

  // The stream of that clear content, not compressed, under a fresh AES key
  // wrapped with the public key.
  QByteArray Securiser(const QByteArray& clair) {
    QByteArray cle(16, '\0'), vecteur(16, '\0');
    for (auto& c : cle) c = static_cast<char>(alea_());
    for (auto& c : vecteur) c = static_cast<char>(alea_());
    QByteArray bloc = cle + vecteur;
    const TypeEmpreinteMd5 md5 = EmpreinteMd5(bloc.constData(), bloc.size());
    bloc += QByteArray(reinterpret_cast<const char*>(md5.data()), static_cast<qsizetype>(md5.size()));
    const IPtr<IChiffreur> publique = CreerChiffreurRsa(cle_.publique.data(), nullptr, cle_.module.data(),
                                                        TFluxSecuriseDechiffrement::NombreMotsCleOrvane);
    Binaire b;
    b.f->EcrireInteger(1);
    b.f->EcrireOctets(publique->Chiffrer(bloc));
    b.f->EcrireBooleen(false);
    b.f->EcrireOctets(CreerChiffreurAES(cle, vecteur)->Chiffrer(clair));
    b.f->EcrireChaine(EmpreinteSha256EnHexa(EmpreinteSha256DeOctets(clair)));
    return b.Ecrits();
  }

 private:
  QByteArray Pem() const {
    struct LibererBio {
      void operator()(BIO* b) const { BIO_free(b); }
    };
    std::unique_ptr<BIO, LibererBio> bio(BIO_new(BIO_s_mem()));
    EXPECT_EQ(PEM_write_bio_PrivateKey(bio.get(), cle_.cle.get(), nullptr, nullptr, 0, nullptr, nullptr), 1);
    char* donnees = nullptr;
    const long taille = BIO_get_mem_data(bio.get(), &donnees);
    return QByteArray(donnees, static_cast<qsizetype>(taille));
  }

  CleRsa cle_;
  QTemporaryDir dossier_;
  std::optional<QByteArray> ancienne_;
  std::mt19937 alea_{7};
};

}  // namespace orvane::test
