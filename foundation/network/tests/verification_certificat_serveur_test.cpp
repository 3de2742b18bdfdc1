#include "foundation/network/verification_certificat_serveur.h"

#include "foundation/crypto/magasin_certificats.h"
#include "testing/certificats_essai.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {
namespace {

using test::Emettre;
using test::MessageDe;
using test::Options;
using test::TCertificatEssai;

class CertificatServeur : public testing::Test {
 protected:
  void SetUp() override { OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString()); }
  // The server's certificate as imported from its PFX: the intermediate comes with it.
  IPtr<ICertificat> DepuisPfx(const TCertificatEssai& e) {
    IPtr<IMagasinCertificats> pfx = OuvrirMagasinPfx(e.Pfx("pfx", {&pki_.intermediaire}),
                                                     TypeMotDePasseChiffre::Create(u"pfx"_qs), oscProcessus, false);
    return pfx->CertificatParEmpreinteSha1(CertificatDepuisOctets(e.Der())->EmpreinteSha1());
  }
  int NombreCA() { return static_cast<int>(OuvrirMagasinCertificats(u"CA"_qs, true)->Certificats().size()); }

  test::TRacinesTemporaires racines_;
  test::TPkiEssai pki_;
};

TEST_F(CertificatServeur, VerificationsDansLOrdre) {
  const TCertificatEssai clientSeul = Emettre(Options().Cn(u"c"_qs).Eku("clientAuth"), &pki_.intermediaire);
  const TCertificatEssai expire =
      Emettre(Options().Cn(u"e"_qs).Eku("serverAuth").Debut(-3 * 86400).Fin(-86400), &pki_.intermediaire);
  const TCertificatEssai futur =
      Emettre(Options().Cn(u"f"_qs).Eku("serverAuth").Debut(86400).Fin(2 * 86400), &pki_.intermediaire);
  auto dates = [](const TCertificatEssai& e) {
    IPtr<ICertificat> c = e.SansCle();
    auto texte = [](TypeInstantSysteme i) {
      return FormatDateTime(u"c", InstantSystemeEnDateTime(i, false), ReglagesRegionauxCourants());
    };
    return u"Le certificat n'est valide que du "_qs + texte(c->DebutValidite()) + u" au "_qs + texte(c->FinValidite()) +
           u"."_qs;
  };
  struct Cas {
    const char* nom;
    IPtr<ICertificat> certificat;
    QString message;
  };
  const Cas cas[] = {
      {"aucun", nullptr, u"Le certificat est introuvable."_qs},
      {"client seulement, avec sa clé", clientSeul.AvecCle(),
       u"Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant."_qs},
      {"sans clé privée", pki_.serveur.SansCle(),
       u"Le certificat ne convient pas car il n'y a pas de clé privée associée."_qs},
      {"expiré hier", expire.AvecCle(), dates(expire)},
      {"valide demain", futur.AvecCle(), dates(futur)},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    // The dates come before any chain is built: no store is touched.
    EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTLS(k.certificat.get(), true); }), k.message);
  }
  EXPECT_TRUE(dates(expire).contains(u'/'));
  EXPECT_EQ(NombreCA(), 0);
}

TEST_F(CertificatServeur, IntermediaireManquant) {
  IPtr<ICertificat> certificat = DepuisPfx(pki_.serveur);
  ASSERT_TRUE(certificat);
  // Without the administrator's rights: the request to run as administrator.
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTLS(certificat.get(), false); }),
            u"Le certificat ne convient pas car le certificat racine ou un certificat intermédiaire est manquant. "
            u"Veuillez retenter l'opération en exécutant l'application en tant qu'administrateur Windows."_qs);
  EXPECT_EQ(NombreCA(), 0);
  // With them: the intermediate is installed in the machine's "CA" store ...
  VerifierCertificatServeurTLS(certificat.get(), true);
  IPtr<IMagasinCertificats> ca = OuvrirMagasinCertificats(u"CA"_qs, true);
  ASSERT_EQ(NombreCA(), 1);
  EXPECT_TRUE(ca->CertificatParEmpreinteSha1(pki_.intermediaire.SansCle()->EmpreinteSha1()));
  // ... and a second run passes without them.
  VerifierCertificatServeurTLS(certificat.get(), false);
  VerifierCertificatServeurTLS(pki_.serveur.AvecCle().get(), false);
}

TEST_F(CertificatServeur, EchangeLocal) {
  TesterEchangeTLSLocal(u"localhost"_qs, DepuisPfx(pki_.serveur).get());
  TesterCertificatUrlHttps(u"https://localhost:8443/Orvane/"_qs, pki_.serveur.AvecCle({&pki_.intermediaire}).get());

  // A certificate for another host fails in the handshake.
  const TCertificatEssai autre =
      Emettre(Options().Cn(u"autre.exemple"_qs).Dns({u"autre.exemple"_qs}).Eku("serverAuth"), &pki_.intermediaire);
  EXPECT_TRUE(MessageDe([&] {
                TesterEchangeTLSLocal(u"localhost"_qs, autre.AvecCle({&pki_.intermediaire}).get());
              }).startsWith(u"Impossible de sécuriser l'échange avec TLS (0x80090322 - "_qs));
  EXPECT_TRUE(MessageDe([&] {
                TesterCertificatUrlHttps(u"https://serveur.exemple/"_qs,
                                         pki_.serveur.AvecCle({&pki_.intermediaire}).get());
              }).startsWith(u"Impossible de sécuriser l'échange avec TLS (0x80090322 - "_qs));
}

TEST_F(CertificatServeur, UrlHttpsExigee) {
  // Refused before any TLS context exists: no certificate is even needed.
  EXPECT_EQ(MessageDe([] { TesterCertificatUrlHttps(u"http://localhost/"_qs, nullptr); }),
            u"L'URL doit commencer par https://"_qs);
  EXPECT_EQ(MessageDe([] { TesterCertificatUrlHttps(u"xyz://localhost/"_qs, nullptr); }),
            u"L'URL doit commencer par https://"_qs);
  EXPECT_EQ(MessageDe([] { TesterCertificatUrlHttps(u"localhost"_qs, nullptr); }),
            u"Échec de la requête http (WinHttpCrackUrl - 0x00002EE5)\r\nL'URL n'est pas valide"_qs);
}

// ---------------------------------------------------------------------------
// The same greetings over a TCP connection on the loopback interface.

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Sends what each context has to send, then hands each what arrived, until
// a pass moves nothing and no byte comes within 200 ms (at most 200 passes).
void Pomper(IContexteSecuriteTLS* a, int fdA, IContexteSecuriteTLS* b, int fdB) {
  for (int passe = 0; passe < 200; ++passe) {
    bool deplace = false;
    for (auto [contexte, fd] : {std::pair{a, fdA}, std::pair{b, fdB}}) {
      const QByteArray sortie = contexte->ExtraireDonneesAEnvoyer();
      if (!sortie.isEmpty()) {
        ASSERT_EQ(send(fd, sortie.constData(), static_cast<size_t>(sortie.size()), MSG_NOSIGNAL), sortie.size());
        deplace = true;
      }
    }
    pollfd attente[2] = {{fdA, POLLIN, 0}, {fdB, POLLIN, 0}};
    if (poll(attente, 2, 200) <= 0 && !deplace) return;
    for (int i = 0; i < 2; ++i) {
      if (!(attente[i].revents & POLLIN)) continue;
      char tampon[65536];
      const ssize_t lus = recv(attente[i].fd, tampon, sizeof tampon, 0);
      if (lus > 0) (i == 0 ? a : b)->AjouterDonneesRecues(QByteArray(tampon, lus));
    }
  }
  FAIL() << "échange sans fin";
}

TEST_F(CertificatServeur, SalutationsSurLaBoucleLocale) {
  Socket ecoute(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(ecoute.fd(), reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(listen(ecoute.fd(), 1), 0);
  socklen_t longueur = sizeof adresse;
  ASSERT_EQ(getsockname(ecoute.fd(), reinterpret_cast<sockaddr*>(&adresse), &longueur), 0);
  Socket cote(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  ASSERT_EQ(connect(cote.fd(), reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  Socket accepte(accept4(ecoute.fd(), nullptr, nullptr, SOCK_CLOEXEC));
  ASSERT_GE(accepte.fd(), 0);

  IPtr<IContexteSecuriteTLS> serveur = CreerContexteSecuriteTLS(
      CreerIdentificationTLSServeur(DepuisPfx(pki_.serveur).get(), false, kIndicateursRequeteServeur).get());
  IPtr<IContexteSecuriteTLS> client = CreerContexteSecuriteTLS(
      CreerIdentificationTLSClient(u"127.0.0.1"_qs, false, nullptr, kIndicateursRequeteClient).get());
  client->Demarrer();
  serveur->Demarrer();
  Pomper(client.get(), cote.fd(), serveur.get(), accepte.fd());
  ASSERT_EQ(client->Etat(), ectEtabli);
  ASSERT_EQ(serveur->Etat(), ectEtabli);

  client->Envoyer(u"Coucou serveur !"_qs.toUtf8());
  serveur->Envoyer(u"Coucou client !"_qs.toUtf8());
  Pomper(client.get(), cote.fd(), serveur.get(), accepte.fd());
  EXPECT_EQ(QString::fromUtf8(serveur->ExtraireDonneesRecues()), u"Coucou serveur !"_qs);
  EXPECT_EQ(QString::fromUtf8(client->ExtraireDonneesRecues()), u"Coucou client !"_qs);

  client->Fermer();
  Pomper(client.get(), cote.fd(), serveur.get(), accepte.fd());
  EXPECT_EQ(serveur->Etat(), ectFerme);
}

}  // namespace
}  // namespace orvane
