// The SMTP client against libcurl's SMTP sending the same messages to the
// same scripted server of the loopback: 1,000 mails of 20 KB with three
// recipients each over one connection, with and without PIPELINING (libcurl
// waits for each reply either way). The client's side is its whole run:
// connection, greeting, the mails pulled from the callback with their
// traces, QUIT; libcurl's is one easy handle performed for each mail, its
// connection kept, then closed.
#include "bench/paire.h"
#include "foundation/base/objet_interfacable.h"
#include "mail/client_smtp.h"
#include "testing/serveur_smtp_scripte_essai.h"

#include <curl/curl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using namespace orvane;

constexpr int kNombreCourriers = 1000;
constexpr qsizetype kTailleCourrier = 20 * 1024;

class TRappelBench : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  TRappelBench() : TObjetInterfacable(true) {}
  TypeCourriersSmtp FournirCourriers() override { return std::exchange(lot, {}); }
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(const QString&) override { ++erreurs; }
  void TraiterEchecCourrierEnvoye(const QString&, const TypeCourrierSmtp&) override { ++erreurs; }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override { ++succes; }

  TypeCourriersSmtp lot;
  int succes = 0;
  int erreurs = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A message of kTailleCourrier bytes in lines of 76 characters.
QString Message(int numero) {
  QString m = u"From: <secretariat@lycee.fr>\r\nTo: <eleve%1@x.fr>\r\nSubject: Bulletin %1\r\n\r\n"_qs.arg(numero);
  const QString ligne = QString(76, u'b') + u"\r\n"_qs;
  while (m.size() + ligne.size() <= kTailleCourrier) m += ligne;
  return m;
}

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

struct TLecture {
  const QByteArray* donnees;
  qsizetype position;
};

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
  for (const TypeCourrierSmtp& c : courriers) messages.push_back(c.Donnees.toLatin1());

  TypeConfigSmtp config = ConfigSmtpParDefaut();
  config.NomServeur = u"127.0.0.1"_qs;
  config.PortTcpServeur = serveur.Port();
  config.Confirmes = true;
  config.SansChiffrement = true;
  const IPtr<TRappelBench> rappel(Creer<TRappelBench>());
  const QByteArray url = "smtp://127.0.0.1:" + QByteArray::number(serveur.Port());

  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        rappel->lot = courriers;
        rappel->succes = 0;
        chrono.Mesurer([&] {
          TClientSmtp client(config, rappel.get(), false);
          client.EnvoyerTout();
        });
        if (rappel->succes != kNombreCourriers || rappel->erreurs != 0) etat.SkipWithError("courriers non envoyés");
      },
      [&] {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_MAIL_FROM, "<secretariat@lycee.fr>");
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, Lire);
        TLecture lecture{nullptr, 0};
        curl_easy_setopt(easy, CURLOPT_READDATA, &lecture);
        for (int i = 0; i < kNombreCourriers; ++i) {
          curl_slist* rcpt = nullptr;
          rcpt = curl_slist_append(rcpt, QByteArray("<eleve" + QByteArray::number(i) + "@x.fr>").constData());
          rcpt = curl_slist_append(rcpt, QByteArray("<parent" + QByteArray::number(i) + "@x.fr>").constData());
          rcpt = curl_slist_append(rcpt, "<archives@lycee.fr>");
          curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, rcpt);
          lecture = {&messages[size_t(i)], 0};
          const CURLcode code = curl_easy_perform(easy);
          curl_slist_free_all(rcpt);
          if (code != CURLE_OK) {
            etat.SkipWithError("libcurl n'a pas envoyé");
            break;
          }
        }
        curl_easy_cleanup(easy);
      });
}
BENCHMARK(CourriersSurUneConnexion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
