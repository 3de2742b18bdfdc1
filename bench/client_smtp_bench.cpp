// The SMTP client against libcurl's SMTP sending the same messages to the
// same scripted server of the loopback: 1,000 mails of 20 KB with three
// recipients each over one connection, with and without PIPELINING (libcurl
// waits for each reply either way); and one mail of 20 MiB, in clear and
// with STARTTLS (both sides verify the server's certificate). The client's
// side is its whole run: connection, greeting, the batch it was handed, the
// outcomes and traces told to the callback, QUIT; libcurl's is one easy handle performed
// for each mail, its connection kept, then closed. The processor time
// counts the scripted server's thread on both sides alike.
#include "bench/paire.h"
#include "foundation/base/objet_interfacable.h"
#include "mail/smtp/client_smtp.h"
#include "foundation/crypto/magasin_certificats.h"
#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_smtp_scripte_essai.h"

#include <openssl/bio.h>
#include <openssl/pem.h>

#include <curl/curl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using namespace orvane;

// Prepares mails in memory, then has each side send them to a scripted server living in the same
// process. CoteClient wraps the client's pass for both benchmarks and checks the tallies that
// TRappelBench keeps; libcurl's pass pulls the same text through Lire, with a TLecture as its
// cursor. Messages, configuration and server are set up before bench::MesurerPaire is called and
// must outlive it, because the lambdas hold them by reference or pointer. A side that fails to
// send marks the run as an error, so a failed run is not reported as a fast one.
constexpr int kNombreCourriers = 1000;
constexpr qsizetype kTailleCourrier = 20 * 1024;

// Tallies outcomes for CoteClient. FournirCourriers returns an empty batch, so the client gets no
// mail beyond the one it was constructed with.
class TRappelBench : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  TRappelBench() : TObjetInterfacable(true) {}
  TypeCourriersSmtp FournirCourriers() override { return {}; }
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(const QString&) override { ++erreurs; }
  void TraiterEchecCourrierEnvoye(const QString&, const TypeCourrierSmtp&) override { ++erreurs; }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override { ++succes; }

  int succes = 0;
  // Unlike succes, this is not reset between passes: one failure also fails the checks of the
  // passes that follow.
  int erreurs = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A message of kTailleCourrier bytes in lines of 76 characters.
QString Message(int numero) {
  QString m = u"From: <secretariat@lycee.fr>\r\nTo: <eleve%1@x.fr>\r\nSubject: Bulletin %1\r\n\r\n"_qs.arg(numero);
  // With its CRLF a line takes 78 characters, and lines are added only while they fit. Message 0
  // has 72 characters of headers and takes 261 lines, 20,430 bytes in all, just under the limit of
  // 20,480. No line begins with a dot, so SMTP's dot doubling has nothing to do.
  const QString ligne = QString(76, u'b') + u"\r\n"_qs;
  while (m.size() + ligne.size() <= kTailleCourrier) m += ligne;
  return m;
}

// One recipient in each of the three lists. libcurl's pass rebuilds the same addresses from the
// index, so a change here must be repeated there to keep the two sides equal.
TypeCourriersSmtp Courriers() {
  TypeCourriersSmtp courriers;
  for (int i = 0; i < kNombreCourriers; ++i) {
    TypeDestinatairesEMail d;
    d[0].push_back(TypeNomEtAdresseEMail{QString(), u"eleve%1@x.fr"_qs.arg(i)});
    d[1].push_back(TypeNomEtAdresseEMail{QString(), u"parent%1@x.fr"_qs.arg(i)});
    d[2].push_back(TypeNomEtAdresseEMail{QString(), u"archives@lycee.fr"_qs});
    courriers.push_back(CreerCourrierSmtp(QString::number(i),
                                          TypeNomEtAdresseEMail{QString(), u"secretariat@lycee.fr"_qs}, d,
                                          u"Bulletin"_qs, false, Message(i), QString()));
  }
  return courriers;
}

// The client's side: one whole conversation that sends the batch.
auto CoteClient(benchmark::State& etat, const TypeConfigSmtp& config, TRappelBench* rappel,
                const TypeCourriersSmtp& courriers) {
  return [&etat, &config, rappel, &courriers](bench::TChrono& chrono) {
    // The client takes its batch by move, so every pass needs its own copy, made before the
    // chronometer starts.
    TypeCourriersSmtp lot = courriers;
    rappel->succes = 0;
    chrono.Mesurer([&] {
      TClientSmtp client(config, rappel, std::move(lot));
      client.EnvoyerTout();
    });
    // Each mail must be reported as sent, exactly once in total count, with no error; otherwise
    // the timing would cover less work than libcurl's.
    if (rappel->succes != static_cast<int>(courriers.size()) || rappel->erreurs != 0)
      etat.SkipWithError("courriers non envoyés");
  };
}

// A cursor over bytes it does not own; the array must stay alive until the transfer ends.
struct TLecture {
  const QByteArray* donnees;
  qsizetype position;
};

// Read callback for libcurl: copies what fits and advances the cursor. For 20,430 bytes and a
// buffer of 16,384 it returns 16,384, then 4,046, then 0, which tells libcurl that the message is
// over.
size_t Lire(char* tampon, size_t taille, size_t nombre, void* lecture) {
  auto* l = static_cast<TLecture*>(lecture);
  const size_t n = std::min(taille * nombre, size_t(l->donnees->size() - l->position));
  memcpy(tampon, l->donnees->constData() + l->position, n);
  l->position += qsizetype(n);
  return n;
}

void CourriersSurUneConnexion(benchmark::State& etat) {
  test::TServeurSmtpScripteEssai serveur;
  serveur.script.capacites = {etat.range(0) != 0 ? "PIPELINING" : "8BITMIME"};
  serveur.script.enregistrer = false;
  const TypeCourriersSmtp courriers = Courriers();
  std::vector<QByteArray> messages;
  // Same order as courriers: index i picks both the message and its recipients in libcurl's loop.
  for (const TypeCourrierSmtp& c : courriers) messages.push_back(c.Donnees.toLatin1());

  TypeConfigSmtp config = ConfigSmtpParDefaut();
  config.NomServeur = u"127.0.0.1"_qs;
  config.PortTcpServeur = serveur.Port();
  config.Confirmes = true;
  config.SansChiffrement = true;
  const IPtr<TRappelBench> rappel(Creer<TRappelBench>());
  const QByteArray url = "smtp://127.0.0.1:" + QByteArray::number(serveur.Port());

  bench::MesurerPaire(etat, CoteClient(etat, config, rappel.get(), courriers), [&] {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, "<secretariat@lycee.fr>");
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, Lire);
    TLecture lecture{nullptr, 0};
    // libcurl keeps this address, so assigning to lecture before each mail is enough to move the
    // callback to the next message.
    curl_easy_setopt(easy, CURLOPT_READDATA, &lecture);
    for (int i = 0; i < kNombreCourriers; ++i) {
      curl_slist* rcpt = nullptr;
      // curl_slist_append copies the string, so the temporary may die at the end of the statement.
      rcpt = curl_slist_append(rcpt, QByteArray("<eleve" + QByteArray::number(i) + "@x.fr>").constData());
      rcpt = curl_slist_append(rcpt, QByteArray("<parent" + QByteArray::number(i) + "@x.fr>").constData());
      rcpt = curl_slist_append(rcpt, "<archives@lycee.fr>");
      curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, rcpt);
      lecture = {&messages[size_t(i)], 0};
      const CURLcode code = curl_easy_perform(easy);
      // libcurl does not copy the recipient list, so it can be freed only once the transfer is
      // over.
      curl_slist_free_all(rcpt);
      if (code != CURLE_OK) {
        etat.SkipWithError("libcurl n'a pas envoyé");
        // Leaves the loop rather than the lambda, so the handle is still cleaned up.
        break;
      }
    }
    curl_easy_cleanup(easy);
  });
}
BENCHMARK(CourriersSurUneConnexion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr qsizetype kTailleGrosCourrier = qsizetype{20} << 20;

void UnGrosCourrier(benchmark::State& etat) {
  const bool tls = etat.range(0) != 0;
  test::TRacinesTemporaires racines;
  const test::TPkiEssai pki;
  // The test root goes into the store before any connection, so that the client can build a chain
  // from the server's certificate up to it.
  OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki.racine.SansCle().get(), QString());
  test::TServeurSmtpScripteEssai serveur;
  serveur.script.capacites = tls ? QList<QByteArray>{"STARTTLS"} : QList<QByteArray>{"8BITMIME"};
  // Captures pki by reference; pki is declared before serveur and is therefore destroyed after it.
  serveur.script.certificat = [&pki] { return pki.serveur.AvecCle({&pki.intermediaire}); };
  serveur.script.enregistrer = false;

  // A base64 attachment's lines of 76 characters.
  QString donnees = u"From: <secretariat@lycee.fr>\r\nTo: <eleve@x.fr>\r\nSubject: Archives\r\n\r\n"_qs;
  const QString ligne = QString(76, u'b') + u"\r\n"_qs;
  // Reserved once, as the loop appends some 268,000 lines.
  donnees.reserve(kTailleGrosCourrier + ligne.size());
  while (donnees.size() + ligne.size() <= kTailleGrosCourrier) donnees += ligne;
  TypeDestinatairesEMail d;
  d[0].push_back(TypeNomEtAdresseEMail{QString(), u"eleve@x.fr"_qs});
  const TypeCourriersSmtp courriers{CreerCourrierSmtp(u"1"_qs,
                                                      TypeNomEtAdresseEMail{QString(), u"secretariat@lycee.fr"_qs}, d,
                                                      u"Archives"_qs, true, donnees, QString())};
  const QByteArray message = donnees.toLatin1();

  TypeConfigSmtp config = ConfigSmtpParDefaut();
  config.NomServeur = u"127.0.0.1"_qs;
  config.PortTcpServeur = serveur.Port();
  config.Confirmes = true;
  config.SansChiffrement = !tls;
  // With implicit TLS off, the conversation opens in clear and is upgraded by STARTTLS when tls is
  // set.
  config.TLSImplicite = false;
  const IPtr<TRappelBench> rappel(Creer<TRappelBench>());
  const QByteArray url = "smtp://127.0.0.1:" + QByteArray::number(serveur.Port());
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, pki.racine.X());
  char* pem = nullptr;
  // pem points into the BIO's own buffer, so the BIO is freed only after the measurement.
  const long longueurPem = BIO_get_mem_data(bio, &pem);
  curl_blob racine{pem, size_t(longueurPem), CURL_BLOB_COPY};

  bench::MesurerPaire(etat, CoteClient(etat, config, rappel.get(), courriers), [&] {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    if (tls) {
      // CURLUSESSL_ALL makes the transfer fail if TLS cannot be had, instead of going on in clear.
      curl_easy_setopt(easy, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
      curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &racine);
    }
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, "<secretariat@lycee.fr>");
    curl_slist* rcpt = curl_slist_append(nullptr, "<eleve@x.fr>");
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, Lire);
    // A new cursor for each pass, so the message is read again from its first byte.
    TLecture lecture{&message, 0};
    curl_easy_setopt(easy, CURLOPT_READDATA, &lecture);
    if (curl_easy_perform(easy) != CURLE_OK) etat.SkipWithError("libcurl n'a pas envoyé");
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(easy);
  });
  BIO_free(bio);
}
BENCHMARK(UnGrosCourrier)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
