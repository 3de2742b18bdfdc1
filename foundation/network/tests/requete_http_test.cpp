/*
 * Runs real HTTP exchanges against small servers and proxies on the loopback interface and checks
 * what reaches both ends: status, body, error code, message, and the request lines and headers
 * received. A test usually scripts a TSessionEssai, has the fixture's Executer send one request,
 * and compares the Resultat. The session's hooks supply the proxy and its credentials and count
 * the start and end of requests. The main tables run twice, once for each kind of wait, as the
 * exchange is then driven by different threads. Time bounds are wide, to tell a stopped exchange
 * from one that ran its course.
 */
#include "foundation/network/requete_http.h"

#include "foundation/crypto/magasin_certificats.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/systeme/attente_bloquante.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/certificats_essai.h"
#include "testing/origine_flot_essai.h"
#include "testing/proxy_http_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_http_essai.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <curl/curl.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using test::Emettre;
using test::Options;
using test::TCertificatEssai;
using test::TProxyHttpEssai;
using test::TServeurHttpEssai;
using test::TypeRouteHttpEssai;

// A session whose hooks the tests script and watch.
class TSessionEssai : public TSessionClientsHttp {
 public:
  // The three flags off leave the default TLS versions, shown as 0x2800 in SessionEtIdentifiants.
  explicit TSessionEssai(const TypeInfoProxyHttp& proxy = {})
      : TSessionClientsHttp({u"Orvane-essai/1.0"_qs, proxy, false, false, false}) {}

  // This count and the next must rise by one for each request, failed and interrupted ones
  // included.
  void DebuterRequete() override { ++debutees; }
  void TerminerRequete() override { ++terminees; }
  bool TryGetProxyPourServeur(const QString&, uint16_t, bool, IAttente*, QString& proxyParam) override {
    proxyParam = proxy;
    // False leaves the choice to the session's own proxy settings, which the test of the default
    // proxy configuration relies on.
    return nomme;
  }
  bool TryGetInfoAuthProxy(const QString& proxyParam, uint32_t supportes, uint32_t premier,
                           TypeInfoAuthHttp& info) override {
    // Noted before any refusal, so the tests see the questions that got no answer too.
    demandes.append({proxyParam, supportes, premier});
    // A zero supportes is the question asked before the proxy has sent a challenge. By default it
    // gets no answer, so the first request goes out without credentials.
    if (identifiant.isEmpty() || (apresDefiSeulement && supportes == 0)) return false;
    // After a challenge, answers only if the proxy offers the scheme being scripted.
    if (supportes && !(supportes & schema)) return false;
    info.Schema = schema;
    info.Identifiant = TypeLoginChiffre::Create(identifiant);
    info.MotDePasse = TypeMotDePasseChiffre::Create(motDePasse);
    return true;
  }

  QString proxy;
  bool nomme = false;
  QString identifiant;
  QString motDePasse;
  uint32_t schema = WINHTTP_AUTH_SCHEME_BASIC;
  // Set to false to hand over the credentials with the first request, without waiting for a 407.
  bool apresDefiSeulement = true;
  struct Demande {
    QString proxy;
    uint32_t supportes;
    uint32_t premier;
  };
  QList<Demande> demandes;
  int debutees = 0;
  int terminees = 0;
};

// What one request left behind. A zero code does not mean success, since another kind of exception
// leaves it at 0; the exception text has to be looked at as well.
struct Resultat {
  QString statut;
  QByteArray corps;
  uint32_t code = 0;  // of an EExceptionWinhttp
  QString exception;  // any exception's message
};

// The environment's proxies, which no request may use, for the life of the object.
class TProxiesEnvironnement {
 public:
  TProxiesEnvironnement() {
    // Points at a loopback port where no proxy is expected, so a request that picked up one of
    // these variables would fail visibly.
    for (const char* nom : kNoms) setenv(nom, "http://127.0.0.1:9", 1);
  }
  ~TProxiesEnvironnement() {
    for (const char* nom : kNoms) unsetenv(nom);
  }

 private:
  static constexpr const char* kNoms[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"};
};

class RequeteHttp : public testing::Test {
 protected:
  // Puts the test authority among the trusted roots; without it the https rows would fail on the
  // chain before reaching what they check.
  void SetUp() override { OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString()); }

  QString Url(const TServeurHttpEssai& s, const char* chemin, bool https = false) const {
    // The host in the URL is the name the certificate is checked against, hence localhost for
    // https and the bare address for http.
    return (https ? u"https://localhost:"_qs : u"http://127.0.0.1:"_qs) + QString::number(s.Port()) +
           QString::fromLatin1(chemin);
  }

  // Sends one request on a client of its own and turns what it throws into a Resultat, so that a
  // table can compare failures and successes alike. The avant hook gets the request once it is
  // opened and before it is sent, the moment to set limits or arrange an interruption.
  Resultat Executer(TSessionClientsHttp& session, const QString& url, const QString& verbe = u"GET"_qs,
                    const QByteArray& corps = {}, const QString& entetes = {},
                    const std::function<void(TRequeteHttp&)>& avant = nullptr) {
    Resultat r;
    const TypeUrlDecomposee u = TypeUrlDecomposee::Create(url);
    TClientHttp client(&session, u.NomServeur, u.PortTcp);
    TRequeteHttp requete(&client, attente_.get(), verbe, u.ParamUrl + u.ExtraInfo, u.Https, false, u"HTTP/1.1"_qs);
    if (avant) avant(requete);
    try {
      requete.Executer(corps, entetes, true);
    } catch (const EExceptionWinhttp& e) {
      r.code = e.Code();
      r.exception = e.Message();
    } catch (const Exception& e) {
      r.exception = e.Message();
    }
    // Read after a failure too: the status is empty if no reply came, but the HTTP/1.0 proxy test
    // finds 407 there along with an exception.
    r.statut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
    r.corps = requete.FReponse;
    return r;
  }

  // The wait of the requests to come: the application's, or a blocking one,
  // whose thread runs its exchanges itself when no other thread does.
  void UtiliserAttente(bool bloquante) {
    attente_ = bloquante ? IPtr<IAttente>(new TAttenteBloquante(false))
                         : IPtr<IAttente>(Creer<TAttenteApplicationSansFenetre>());
  }

  test::TRacinesTemporaires racines_;
  test::TPkiEssai pki_;
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
};

TEST_F(RequeteHttp, TableDesRequetes) {
  TServeurHttpEssai origine;
  TServeurHttpEssai tls([this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); });
  // Issued by the same intermediate authority as the valid one, so that the name is the one thing
  // wrong with it.
  const TCertificatEssai autreNom =
      Emettre(Options().Cn(u"autre.exemple"_qs).Dns({u"autre.exemple"_qs}).Eku("serverAuth"), &pki_.intermediaire);
  TServeurHttpEssai mauvaisNom([&] { return autreNom.AvecCle({&pki_.intermediaire}); });
  origine.Route("/texte", {200, "OK", {"Content-Type: text/plain"}, "bonjour"});
  origine.Route("/vide", {200, "OK", {}, ""});
  origine.Route("/rien", {204, "No Content", {}, ""});
  // A 401 from the origin comes back as an ordinary reply with its body; the session's credentials
  // concern the proxy.
  origine.Route("/interdit", {401, "Unauthorized", {"WWW-Authenticate: Basic realm=\"x\""}, "non"});
  origine.Route("/vers-http", {302, "Found", {"Location: " + Url(origine, "/texte").toUtf8()}, ""});
  origine.Route("/vers-ftp", {302, "Found", {"Location: ftp://127.0.0.1/x"}, ""});
  tls.Route("/texte", {200, "OK", {}, "sécurisé"});
  tls.Route("/vers-http", {302, "Found", {"Location: " + Url(origine, "/texte").toUtf8()}, ""});
  mauvaisNom.Route("/texte", {200, "OK", {}, "non"});
  TProxyHttpEssai proxy;
  TProxyHttpEssai proxyBasic;
  proxyBasic.ExigerBasic("jean", "s3cret");
  // The port is opened to get a free number, then closed at once, so that a connection to it is
  // refused.
  uint16_t portFerme = 0;
  ::close(test::EcouterBoucleLocaleEssai(portFerme));

  // The way to the origin; ProxyBasicSansIdentifiants meets the same demanding proxy as ProxyBasic
  // but leaves the session without a login.
  enum class Voie { Directe, Proxy, ProxyBasic, ProxyBasicSansIdentifiants };
  struct Cas {
    const char* nom;
    Voie voie;
    QString url;
    QString statut;
    QByteArray corps;
    uint32_t code;
  };
  // A 407 to a plain request is returned with the proxy's body, whereas a 407 to CONNECT has an
  // empty one. Redirects are followed from http to http, but one to ftp or from https down to http
  // ends in an error with no status.
  const Cas cas[] = {
      {"directe", Voie::Directe, Url(origine, "/texte"), u"200"_qs, "bonjour", 0},
      {"par le proxy", Voie::Proxy, Url(origine, "/texte?q=1"), u"200"_qs, "bonjour", 0},
      {"https directe", Voie::Directe, Url(tls, "/texte", true), u"200"_qs, "sécurisé", 0},
      {"CONNECT vers https", Voie::Proxy, Url(tls, "/texte", true), u"200"_qs, "sécurisé", 0},
      {"corps vide", Voie::Directe, Url(origine, "/vide"), u"200"_qs, "", 0},
      {"204", Voie::Directe, Url(origine, "/rien"), u"204"_qs, "", 0},
      {"401 non répondu", Voie::Directe, Url(origine, "/interdit"), u"401"_qs, "non", 0},
      {"404", Voie::Directe, Url(origine, "/absent"), u"404"_qs, "introuvable", 0},
      {"407 sans identifiants", Voie::ProxyBasicSansIdentifiants, Url(origine, "/texte"), u"407"_qs,
       "authentification requise", 0},
      {"407 avec identifiants", Voie::ProxyBasic, Url(origine, "/texte"), u"200"_qs, "bonjour", 0},
      {"407 du tunnel sans identifiants", Voie::ProxyBasicSansIdentifiants, Url(tls, "/texte", true), u"407"_qs, "", 0},
      {"407 du tunnel avec identifiants", Voie::ProxyBasic, Url(tls, "/texte", true), u"200"_qs, "sécurisé", 0},
      {"redirection vers http", Voie::Directe, Url(origine, "/vers-http"), u"200"_qs, "bonjour", 0},
      {"redirection vers un autre schéma",
       Voie::Directe,
       Url(origine, "/vers-ftp"),
       {},
       "",
       ERROR_WINHTTP_REDIRECT_FAILED},
      {"redirection de https vers http",
       Voie::Directe,
       Url(tls, "/vers-http", true),
       {},
       "",
       ERROR_WINHTTP_REDIRECT_FAILED},
      {"certificat d'un autre nom",
       Voie::Directe,
       Url(mauvaisNom, "/texte", true),
       {},
       "",
       ERROR_WINHTTP_SECURE_CERT_CN_INVALID},
      {"connexion refusée",
       Voie::Directe,
       u"http://127.0.0.1:"_qs + QString::number(portFerme) + u"/"_qs,
       {},
       "",
       ERROR_WINHTTP_CANNOT_CONNECT},
  };
  const TProxiesEnvironnement environnement;
  for (const bool bloquante : {false, true})
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      SCOPED_TRACE(bloquante ? "attente bloquante" : "attente de l'application");
      UtiliserAttente(bloquante);
      // A new session for each row keeps the hook counts at one and lets no proxy setting carry
      // over.
      TSessionEssai session;
      if (c.voie != Voie::Directe) {
        session.nomme = true;
        session.proxy = (c.voie == Voie::Proxy ? proxy : proxyBasic).Adresse();
      }
      if (c.voie == Voie::ProxyBasic) {
        session.identifiant = u"jean"_qs;
        session.motDePasse = u"s3cret"_qs;
      }
      const Resultat r = Executer(session, c.url);
      EXPECT_EQ(r.code, c.code) << r.exception.toStdString();
      EXPECT_EQ(r.statut, c.statut);
      EXPECT_EQ(r.corps, c.corps);
      // Both hooks run exactly once even where credentials made the request go out twice.
      EXPECT_EQ(session.debutees, 1);
      EXPECT_EQ(session.terminees, 1);
      if (c.code == ERROR_WINHTTP_SECURE_CERT_CN_INVALID) {
        // The whole text is compared here: 0x2F06 is 12038, the value of
        // ERROR_WINHTTP_SECURE_CERT_CN_INVALID.
        EXPECT_EQ(r.exception,
                  u"Échec de la requête http (API_SEND_REQUEST - 0x00002F06)\r\nLe nom du serveur ne "
                  u"correspond pas à son certificat"_qs);
      }
    }
  // The proxy saw the absolute form, and the origin never saw a request
  // meant for the proxy.
  ASSERT_FALSE(proxy.Requetes().isEmpty());
  // The indices follow the table: its first two rows through this proxy are the plain request and
  // the https one. A row added before them shifts both.
  EXPECT_EQ(proxy.Requetes()[0].ligne, "GET " + Url(origine, "/texte?q=1").toUtf8() + " HTTP/1.1");
  // For https the proxy sees a tunnel request and not the URL.
  EXPECT_EQ(proxy.Requetes()[1].Verbe(), "CONNECT");
  // The proxy's credentials must stop at the proxy, including after a redirect or through a
  // tunnel.
  for (const auto& requete : origine.Requetes()) EXPECT_FALSE(requete.AEntete("Proxy-Authorization"));
}

TEST_F(RequeteHttp, ReponseAuDefiDuProxy) {
  TServeurHttpEssai origine;
  origine.Route("/texte", {200, "OK", {}, "bonjour"});
  struct Cas {
    const char* nom;
    bool digest;
    QString motDePasse;
    bool preemptif;
    QString statut;
    // Requests the proxy received, refused ones included: Basic after a challenge takes two, one
    // bare and one with the login, and Digest takes three.
    int requetesProxy;
  };
  // A wrong password is not tried over and over. The exchange ends on the 407, without an
  // exception, after the second request, or after the first if the credentials went with it.
  const Cas cas[] = {
      {"Basic après le défi", false, u"s3cret"_qs, false, u"200"_qs, 2},
      {"Basic d'emblée", false, u"s3cret"_qs, true, u"200"_qs, 1},
      {"Basic refusé deux fois : fin sur le 407", false, u"faux"_qs, false, u"407"_qs, 2},
      {"Basic d'emblée refusé : pas de second envoi", false, u"faux"_qs, true, u"407"_qs, 1},
      {"Digest", true, u"s3cret"_qs, false, u"200"_qs, 3},
  };
  for (const bool bloquante : {false, true})
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      SCOPED_TRACE(bloquante ? "attente bloquante" : "attente de l'application");
      UtiliserAttente(bloquante);
      TProxyHttpEssai proxy;
      if (c.digest) {
        proxy.ExigerDigest("jean", "s3cret");
      } else {
        proxy.ExigerBasic("jean", "s3cret");
      }
      TSessionEssai session;
      session.nomme = true;
      session.proxy = proxy.Adresse();
      session.identifiant = u"jean"_qs;
      session.motDePasse = c.motDePasse;
      session.schema = c.digest ? WINHTTP_AUTH_SCHEME_DIGEST : WINHTTP_AUTH_SCHEME_BASIC;
      // Credentials given at once mean that the hook answers even before a challenge.
      session.apresDefiSeulement = !c.preemptif;
      const Resultat r = Executer(session, Url(origine, "/texte"));
      EXPECT_EQ(r.exception, QString());
      EXPECT_EQ(r.statut, c.statut);
      // On a 407 the caller gets the proxy's own page.
      EXPECT_EQ(r.corps, c.statut == u"200"_qs ? QByteArray("bonjour") : QByteArray("authentification requise"));
      EXPECT_EQ(proxy.Requetes().size(), c.requetesProxy);
      ASSERT_GE(session.demandes.size(), 1);
      EXPECT_EQ(session.demandes[0].proxy, proxy.Adresse());
      // The first question comes before anything is sent, when the proxy's schemes are not yet
      // known.
      EXPECT_EQ(session.demandes[0].supportes, 0u);
      // There is no second question if the first request already settled the matter, so these
      // checks depend on one having been asked.
      if (session.demandes.size() > 1) {
        const uint32_t schema = c.digest ? WINHTTP_AUTH_SCHEME_DIGEST : WINHTTP_AUTH_SCHEME_BASIC;
        EXPECT_EQ(session.demandes[1].supportes, schema);
        EXPECT_EQ(session.demandes[1].premier, schema);
      }
    }
}

TEST_F(RequeteHttp, ProxyHttp10SansNtlm) {
  TServeurHttpEssai origine;
  struct Cas {
    const char* nom;
    QByteArray version;
    QList<QByteArray> entetes;
    QString debut;  // of the message; empty: none raised, 407 read
  };
  // The version in the reply line decides whether an error is raised; the Via header merely
  // chooses the wording. The last row names Squid 2.7 in Via but answers in HTTP/1.1, and passes
  // as a plain 407.
  const Cas cas[] = {
      {"Squid 2.7",
       "HTTP/1.0",
       {"Via: 1.0 passerelle (squid/2.7.STABLE9)"},
       u"L'authentification Windows a échoué car vous utilisez la version 2.7 de Squid qui ne gère pas HTTP version "
       u"1.1\r\nEntêtes HTTP :\r\nHTTP/1.0 407"_qs},
      {"autre proxy",
       "HTTP/1.0",
       {"Via: 1.0 passerelle"},
       u"L'authentification Windows a échoué car vous utilisez un proxy qui ne gère pas HTTP version 1.1\r\nEntêtes "
       u"HTTP :\r\nHTTP/1.0 407"_qs},
      {"proxy en HTTP/1.1", "HTTP/1.1", {"Via: 1.1 passerelle (squid/2.7.STABLE9)"}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TProxyHttpEssai proxy;
    // The proxy asks for NTLM while the session has no login, so the first 407 is also the last.
    proxy.ExigerNtlm();
    proxy.Reponse407(c.version, c.entetes);
    TSessionEssai session;
    session.nomme = true;
    session.proxy = proxy.Adresse();
    const Resultat r = Executer(session, Url(origine, "/texte"));
    EXPECT_TRUE(r.exception.startsWith(c.debut)) << r.exception.toStdString();
    // A text starts with the empty string in any case, so the check above says nothing for the
    // last row; this one does.
    EXPECT_EQ(r.exception.isEmpty(), c.debut.isEmpty());
    // The reply stays readable after the exception.
    EXPECT_EQ(r.statut, u"407"_qs);
  }
}

TEST_F(RequeteHttp, InterruptionEtArret) {
  TServeurHttpEssai origine;
  // The reply is held back for 5 s, which leaves time to stop the request at 200 ms.
  origine.Route("/lent", {200, "OK", {}, "tard", 5000});
  struct Cas {
    const char* nom;
    std::function<void(TRequeteHttp&)> declencher;
    QString message;
  };
  // Declared outside the table so that the loop can join it once the request has returned.
  std::thread autre;
  const Cas cas[] = {
      {"depuis un autre thread",
       [&](TRequeteHttp& r) {
         // The request is still waiting for its slow reply when this thread calls it, so the
         // reference remains good.
         autre = std::thread([&r] {
           std::this_thread::sleep_for(std::chrono::milliseconds(200));
           r.Interrompre();
         });
       },
       u"La requête HTTP a été interrompue."_qs},
      {"depuis la boucle", [](TRequeteHttp& r) { QTimer::singleShot(200, [&r] { r.Interrompre(); }); },
       u"La requête HTTP a été interrompue."_qs},
      {"arrêt de l'application", [](TRequeteHttp&) { QTimer::singleShot(200, [] { SignalerApplicationTerminee(); }); },
       u"Arrêt de l'application en cours..."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The shutdown signal stays on once given; without this, requests after the last case would
    // end at once with the shutdown message.
    RearmerApplicationTerminee();
    TSessionEssai session;
    QElapsedTimer chrono;
    chrono.start();
    const Resultat r = Executer(session, Url(origine, "/lent"), u"GET"_qs, {}, {}, c.declencher);
    // Only the first case starts a thread.
    if (autre.joinable()) autre.join();
    EXPECT_EQ(r.exception, c.message);
    // Well under the 5 s of the route: the wait was cut short and did not end with the reply.
    EXPECT_LT(chrono.elapsed(), 3000);
    EXPECT_EQ(session.terminees, 1);
  }
  RearmerApplicationTerminee();
}

// Threads that block while they wait run their exchanges themselves, one
// thread at a time on the library, the others' exchanges going on
// meanwhile: each request gets its own reply whoever ran it, a body written
// in blocks hands its exchange to the transfer thread, and an interruption
// or a total time limit ends the exchange the waiting thread runs.
TEST_F(RequeteHttp, AttentesBloquantesSurPlusieursThreads) {
  TServeurHttpEssai origine;
  // 300 KB with a recognisable pattern, so bytes missing, shifted or mixed up between exchanges
  // make the comparison fail.
  QByteArray moyen(300 * 1024, '\0');
  for (qsizetype i = 0; i < moyen.size(); ++i) moyen[i] = char(i * 13);
  origine.Route("/petit", {200, "OK", {}, "petit"});
  origine.Route("/moyen", {200, "OK", {}, moyen});
  origine.Route("/ecrit", {200, "OK", {}, "reçu"});
  origine.Route("/lent", {200, "OK", {}, "tard", 5000});
  // The exchange of a thread left in the library by another that ran it
  // goes on on the transfer thread (interrupted after 5 s otherwise).
  {
    origine.Route("/rapide", {200, "OK", {}, "rapide", 200});
    origine.Route("/retard", {200, "OK", {}, "retard", 600});
    // Guards the pointer below, which the worker sets and clears while the test's thread may be
    // using it.
    std::mutex verrou;
    TRequeteHttp* retardEnCours = nullptr;
    const auto obtenir = [&](const QString& chemin) {
      const IPtr<IAttente> attente(new TAttenteBloquante(false));
      TSessionEssai s;
      TClientHttp client(&s, u"127.0.0.1"_qs, origine.Port());
      TRequeteHttp r(&client, attente.get(), u"GET"_qs, chemin, false, false, u"HTTP/1.1"_qs);
      // The slow request alone publishes its address; it is the one that might have to be
      // interrupted.
      const bool retard = chemin == u"/retard"_qs;
      const auto publier = [&](TRequeteHttp* requete) {
        const std::lock_guard<std::mutex> l(verrou);
        if (retard) retardEnCours = requete;
      };
      publier(&r);
      QByteArray resultat;
      try {
        r.Executer();
        resultat = r.FReponse;
      } catch (const Exception& e) {
        resultat = e.Message().toUtf8();
      }
      // Withdrawn before the request is destroyed at the end of this function, so the pointer is
      // not left to a dead object.
      publier(nullptr);
      return resultat;
    };
    // Starts first, so as to be running the exchanges when the slow one joins 50 ms later. It gets
    // its reply after about 200 ms and leaves, with some 450 ms still to go for the other.
    std::future<QByteArray> rapide = std::async(std::launch::async, obtenir, u"/rapide"_qs);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::future<QByteArray> retard = std::async(std::launch::async, obtenir, u"/retard"_qs);
    EXPECT_EQ(rapide.get(), "rapide");
    // Interrupting after 5 s turns a stalled exchange into a failed test instead of a hung one.
    if (retard.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "échange laissé sans thread";
      // Held during the call as well, so the request cannot be withdrawn and destroyed between the
      // check and the interruption.
      const std::lock_guard<std::mutex> l(verrou);
      if (retardEnCours) retardEnCours->Interrompre();
    }
    EXPECT_EQ(retard.get(), "retard");
  }

  constexpr int kThreads = 4;
  constexpr int kTours = 30;
  // Atomic because the worker threads add to it at the same time.
  std::atomic<int> echecs{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, as the loop goes on changing it while the threads
    // run.
    threads.emplace_back([&, t] {
      // Wait, session and client belong to the thread; what the threads share is the library
      // underneath and the server.
      const IPtr<IAttente> attente(new TAttenteBloquante(false));
      TSessionEssai session;
      TClientHttp client(&session, u"127.0.0.1"_qs, origine.Port());
      for (int i = 0; i < kTours; ++i) {
        // Offset by the thread number so that neighbours do different work at the same time: on
        // the first round threads 0, 1 and 2 ask for the small body, the medium one and the
        // written one.
        const int genre = (t + i) % 3;
        const QString chemin = genre == 0 ? u"/petit"_qs : genre == 1 ? u"/moyen"_qs : u"/ecrit"_qs;
        TRequeteHttp r(&client, attente.get(), genre == 2 ? u"PUT"_qs : u"GET"_qs, chemin, false, false,
                       u"HTTP/1.1"_qs);
        try {
          if (genre == 2) {
            // The length of 10 is given beforehand and the callback supplies it in two blocks of
            // 5, told each time how many bytes are already written.
            r.Executer({}, {}, true, 10, [](uint32_t ecrits) { return QByteArray(ecrits == 0 ? "01234" : "56789"); });
          } else {
            r.Executer();
          }
        } catch (const Exception&) {
          ++echecs;
          // Skips the comparison below, so that a failed request is counted once.
          continue;
        }
        if (r.FReponse != (genre == 0 ? QByteArray("petit") : genre == 1 ? moyen : QByteArray("reçu"))) ++echecs;
      }
    });
  }

  // From here the test's own thread joins in while the workers are still running, so its two
  // requests compete with theirs.
  UtiliserAttente(true);
  std::thread autre;
  TSessionEssai session;
  QElapsedTimer chrono;
  chrono.start();
  Resultat r = Executer(session, Url(origine, "/lent"), u"GET"_qs, {}, {}, [&](TRequeteHttp& requete) {
    autre = std::thread([&requete] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      requete.Interrompre();
    });
  });
  autre.join();
  EXPECT_EQ(r.exception, u"La requête HTTP a été interrompue."_qs);
  EXPECT_LT(chrono.elapsed(), 3000);

  test::TOrigineFlotEssai flot({100, true, 200});
  chrono.restart();
  r = Executer(session, u"http://127.0.0.1:%1/"_qs.arg(flot.Port()), u"GET"_qs, {}, {},
               [](TRequeteHttp& requete) { requete.AffecterDelaiTotal(1000); });
  EXPECT_EQ(r.code, ERROR_WINHTTP_TIMEOUT) << r.exception.toStdString();
  // A little less than the 1000 ms asked for, as leeway for the timers; the upper bound shows that
  // the limit, not the stream's end, stopped the exchange.
  EXPECT_GE(chrono.elapsed(), 900);
  EXPECT_LT(chrono.elapsed(), 4000);

  // Needed before reading the failure count and the server's list of requests, which the workers
  // are still changing.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(echecs, 0);
  int ecrits = 0;
  for (const auto& requete : origine.Requetes()) {
    if (requete.Verbe() != "PUT") continue;
    ++ecrits;
    EXPECT_EQ(requete.corps, "0123456789");
  }
  // Each thread does 30 consecutive rounds, hence 10 of each kind; with 4 threads that makes 40
  // PUT requests.
  EXPECT_EQ(ecrits, kThreads * kTours / 3);
  // The interrupted request and the timed-out one, both on this session, have each run the end
  // hook.
  EXPECT_EQ(session.terminees, 2);
}

TEST_F(RequeteHttp, EntetesEtCorpsEnvoyes) {
  TServeurHttpEssai origine;
  // Long enough to show a header cut short by a fixed buffer of a few hundred characters.
  const QByteArray longue(600, 'x');
  origine.Route(
      "/entetes",
      {201, "Created", {"Content-Type: text/plain; " + longue, "Set-Cookie: a=1; Path=/", "X-Long: " + longue}, "ok"});
  TSessionEssai session;
  TypeUrlDecomposee u = TypeUrlDecomposee::Create(Url(origine, "/entetes?x=1"));
  TClientHttp client(&session, u.NomServeur, u.PortTcp);
  {
    TRequeteHttp r(&client, attente_.get(), u"POST"_qs, u.ParamUrl + u.ExtraInfo, false, true, u"HTTP/1.1"_qs);
    // X-Vide has no value and must still be sent, although libcurl by itself takes "Name:" as an
    // order to leave the header out.
    r.Executer("a=1&b=2", u"Content-Type: application/x-www-form-urlencoded\r\nX-Vide:\r\n"_qs);
    EXPECT_EQ(r.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE), u"201"_qs);
    EXPECT_EQ(r.LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT), u"Created"_qs);
    EXPECT_EQ(r.LireEnteteReponse(WINHTTP_QUERY_VERSION), u"HTTP/1.1"_qs);
    EXPECT_EQ(r.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE), u"text/plain; "_qs + QString::fromLatin1(longue));
    EXPECT_EQ(r.LireEnteteReponse(WINHTTP_QUERY_SET_COOKIE), u"a=1; Path=/"_qs);
    const QString brutes = r.LireEnteteReponse(WINHTTP_QUERY_RAW_HEADERS_CRLF);
    EXPECT_TRUE(brutes.startsWith(u"HTTP/1.1 201 Created\r\n"_qs));
    EXPECT_TRUE(brutes.contains(u"\r\nX-Long: "_qs + QString::fromLatin1(longue) + u"\r\n"_qs));
    // The raw headers keep the blank line that ends them.
    EXPECT_TRUE(brutes.endsWith(u"\r\n\r\n"_qs));
    // A number that names no known header gives an empty text and no exception.
    EXPECT_EQ(r.LireEnteteReponse(9999), QString());
  }
  {
    // Same session: the connection is kept, no cookie comes back.
    TRequeteHttp r(&client, attente_.get(), u"GET"_qs, u"/entetes"_qs, false, false, u"HTTP/1.1"_qs);
    r.Executer();
  }
  const auto requetes = origine.Requetes();
  ASSERT_EQ(requetes.size(), 2);
  EXPECT_EQ(requetes[0].ligne, "POST /entetes?x=1 HTTP/1.1");
  EXPECT_EQ(requetes[0].corps, "a=1&b=2");
  EXPECT_EQ(requetes[0].Entete("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requetes[0].Entete("User-Agent"), "Orvane-essai/1.0");
  EXPECT_EQ(requetes[0].Entete("Pragma"), "no-cache");
  EXPECT_EQ(requetes[0].Entete("Cache-Control"), "no-cache");
  EXPECT_TRUE(requetes[0].AEntete("X-Vide"));
  // libcurl can add an Expect header to a request with a body; it must not show up here.
  EXPECT_FALSE(requetes[0].AEntete("Expect"));
  // libcurl also sends Accept on its own unless told not to. The second request named no headers,
  // so none of these may appear, nor anything left from the first.
  EXPECT_FALSE(requetes[1].AEntete("Accept"));
  EXPECT_FALSE(requetes[1].AEntete("Content-Type"));
  // The first reply set a cookie, which must not be sent back.
  EXPECT_FALSE(requetes[1].AEntete("Cookie"));
  EXPECT_FALSE(requetes[1].AEntete("Pragma"));
  // Two requests, one connection.
  EXPECT_EQ(origine.Connexions(), 1);
}

TEST_F(RequeteHttp, CorpsEcritParBlocsEtGrandCorpsLu) {
  TServeurHttpEssai origine;
  // Several megabytes and an odd remainder of 17 bytes, so the body arrives in many pieces and
  // does not end on a round size.
  QByteArray grand(6 * 1024 * 1024 + 17, '\0');
  for (qsizetype i = 0; i < grand.size(); ++i) grand[i] = char(i * 7);
  origine.Route("/grand", {200, "OK", {}, grand});
  TSessionEssai session;
  TClientHttp client(&session, u"127.0.0.1"_qs, origine.Port());
  TRequeteHttp r(&client, attente_.get(), u"PUT"_qs, u"/grand"_qs, false, false, u"HTTP/1.1"_qs);
  QList<uint32_t> demandes;
  // The argument is the number of bytes already written, and the total of 10 says when the body is
  // complete.
  r.Executer({}, {}, true, 10, [&](uint32_t ecrits) {
    demandes.append(ecrits);
    return QByteArray(ecrits == 0 ? "01234" : "56789");
  });
  // Called at 0 and at 5, and not once more at 10.
  EXPECT_EQ(demandes, (QList<uint32_t>{0, 5}));
  EXPECT_EQ(r.FReponse, grand);
  ASSERT_EQ(origine.Requetes().size(), 1);
  EXPECT_EQ(origine.Requetes()[0].corps, "0123456789");
}

// The library's handle of an ended exchange serves the next one: a request
// that follows another keeps nothing of its settings (verb, body, headers,
// proxy and its credentials, redirects, time limits), on the connection kept.
TEST_F(RequeteHttp, RequeteSuivanteSansReglagesDeLaPrecedente) {
  // The default values describe a plain GET of /texte; a row states just what differs, so {} is
  // the request that must show no trace of the one before.
  struct Requete {
    QString verbe = u"GET"_qs;
    const char* chemin = "/texte";
    QByteArray corps;
    QString entetes;
    bool sansCache = false;
    bool parProxy = false;
    std::function<void(TRequeteHttp&)> avant;
  };
  struct Cas {
    const char* nom;
    Requete premiere;
    Requete suivante;
    QString statut;  // of the following request
    QByteArray corps;
    // False skips the comparison of connection counts; it does not demand a new connection.
    bool memeConnexion;
  };
  const Cas cas[] = {
      {"POST avec corps et en-têtes",
       {.verbe = u"POST"_qs,
        .corps = "a=1",
        .entetes = u"Content-Type: text/x-essai\r\nX-Essai: 1"_qs,
        .sansCache = true},
       {},
       u"200"_qs,
       "bonjour",
       true},
      {"HEAD", {.verbe = u"HEAD"_qs}, {}, u"200"_qs, "bonjour", true},
      {"PUT", {.verbe = u"PUT"_qs, .corps = "0123456789"}, {}, u"200"_qs, "bonjour", true},
      {"par le proxy avec identifiants", {.parProxy = true}, {}, u"200"_qs, "bonjour", false},
      {"redirections coupées après une requête qui les suit",
       {},
       {.chemin = "/vers-texte", .avant = [](TRequeteHttp& r) { r.DesactiverFonctionsHttp({fhdRedirects}); }},
       u"302"_qs,
       "",
       true},
      // The first exchange runs out of time, its connection closed.
      {"délai total puis aucun",
       {.chemin = "/lent", .avant = [](TRequeteHttp& r) { r.AffecterDelaiTotal(30); }},
       {.chemin = "/lent"},
       u"200"_qs,
       "tard",
       false},
  };
  const TProxiesEnvironnement environnement;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // New servers for each case, so the counts below concern its two requests.
    TServeurHttpEssai origine;
    origine.Route("/texte", {200, "OK", {}, "bonjour"});
    origine.Route("/vers-texte", {302, "Found", {"Location: /texte"}, ""});
    origine.Route("/lent", {200, "OK", {}, "tard", 100});
    TProxyHttpEssai proxy;
    proxy.ExigerBasic("jean", "s3cret");
    const auto executer = [&](const Requete& q) {
      TSessionEssai session;
      session.nomme = q.parProxy;
      session.proxy = q.parProxy ? proxy.Adresse() : QString();
      session.identifiant = u"jean"_qs;
      session.motDePasse = u"s3cret"_qs;
      // The login goes out with the first request through the proxy, so the handle has had
      // credentials set on it before it is used again.
      session.apresDefiSeulement = false;
      // Session and client are made anew for each request, so a connection kept from one to the
      // next is held below them.
      TClientHttp client(&session, u"127.0.0.1"_qs, origine.Port());
      TRequeteHttp r(&client, attente_.get(), q.verbe, QString::fromLatin1(q.chemin), false, q.sansCache,
                     u"HTTP/1.1"_qs);
      if (q.avant) q.avant(r);
      Resultat resultat;
      try {
        r.Executer(q.corps, q.entetes);
      } catch (const Exception& e) {
        resultat.exception = e.Message();
      }
      resultat.statut = r.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
      resultat.corps = r.FReponse;
      return resultat;
    };
    // Its result is not checked: in the time limit case it is meant to fail.
    executer(c.premiere);
    // The transfer thread puts the handle back once the caller has been told.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Counts taken between the two requests, to tell what the second one adds.
    const int requetesProxy = proxy.Requetes().size();
    const int connexions = origine.Connexions();
    const Resultat r = executer(c.suivante);
    EXPECT_EQ(r.exception, QString());
    EXPECT_EQ(r.statut, c.statut);
    EXPECT_EQ(r.corps, c.corps);
    // The second request names no proxy and must not go through the first one's.
    EXPECT_EQ(proxy.Requetes().size(), requetesProxy);
    // An unchanged count means that the second request used the connection already open.
    if (c.memeConnexion) EXPECT_EQ(origine.Connexions(), connexions);
    const test::TypeRequeteHttpEssai derniere = origine.Requetes().last();
    EXPECT_EQ(derniere.ligne, "GET " + QByteArray(c.suivante.chemin) + " HTTP/1.1");
    EXPECT_TRUE(derniere.corps.isEmpty());
    // Content-Length is among them: a GET after a POST or PUT must not announce a body.
    for (const char* entete : {"Content-Type", "Content-Length", "X-Essai", "Pragma", "Proxy-Authorization"})
      EXPECT_FALSE(derniere.AEntete(entete)) << entete;
  }
}

// A body is bounded while it arrives: past the bound, announced or not,
// reading stops with an error naming it; a body of the bound's size passes.
TEST_F(RequeteHttp, CorpsBorneALArrivee) {
  // 1 MiB, which the message writes as 1,00Mo.
  constexpr qsizetype kBorne = qsizetype{1} << 20;
  constexpr int64_t kFlot = int64_t{300} << 20;
  struct Cas {
    const char* nom;
    test::TypeFlotEssai flot;
    bool refuse;
  };
  // A body may say its length beforehand or not, and the bound holds in both cases. The last two
  // rows are exactly at the limit and must pass.
  const Cas cas[] = {
      {"longueur annoncée au-delà", {kFlot, true, 0}, true},
      {"longueur non annoncée", {kFlot, false, 0}, true},
      {"juste la borne", {kBorne, true, 0}, false},
      {"la borne sans annonce", {kBorne, false, 0}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TOrigineFlotEssai origine(c.flot);
    TSessionEssai session;
    QElapsedTimer chrono;
    chrono.start();
    const Resultat r = Executer(session, u"http://127.0.0.1:%1/"_qs.arg(origine.Port()), u"GET"_qs, {}, {},
                                [](TRequeteHttp& requete) { requete.DefinirTailleMaxReponse(kBorne); });
    if (c.refuse) {
      EXPECT_EQ(r.code, ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW) << r.exception.toStdString();
      EXPECT_TRUE(r.exception.endsWith(u"La réponse du serveur dépasse la taille maximale de 1,00Mo"_qs))
          << r.exception.toStdString();
      // What was read before the stop may remain, but not beyond the bound.
      EXPECT_LE(r.corps.size(), kBorne);
      // The peer's writes fail soon: what it got out fits in the sockets' buffers.
      for (int attendu = 0; origine.Arretes() == 0 && attendu < 5000; attendu += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // The server noticed that the reading stopped, after a wait of up to 5 s for it.
      ASSERT_EQ(origine.Arretes(), 1);
      // 32 MiB out of the 300 offered: the rest was not drawn over the connection and thrown away.
      EXPECT_LT(origine.Envoyes(), int64_t{32} << 20);
      EXPECT_LT(chrono.elapsed(), 5000);
    } else {
      EXPECT_TRUE(r.exception.isEmpty()) << r.exception.toStdString();
      // The test stream consists of slashes, so both size and content are compared.
      EXPECT_EQ(r.corps, QByteArray(kBorne, '/'));
    }
  }
}

// The whole exchange has a time limit, however steadily its bytes come.
TEST_F(RequeteHttp, DelaiTotalDeLEchange) {
  test::TOrigineFlotEssai origine({100, true, 200});
  TSessionEssai session;
  QElapsedTimer chrono;
  chrono.start();
  const Resultat r = Executer(session, u"http://127.0.0.1:%1/"_qs.arg(origine.Port()), u"GET"_qs, {}, {},
                              [](TRequeteHttp& requete) { requete.AffecterDelaiTotal(1000); });
  EXPECT_EQ(r.code, ERROR_WINHTTP_TIMEOUT) << r.exception.toStdString();
  // 900 rather than 1000 leaves room for the precision of the timers.
  EXPECT_GE(chrono.elapsed(), 900);
  EXPECT_LT(chrono.elapsed(), 4000);
}

TEST_F(RequeteHttp, DelaisEtConnexionsNonGardees) {
  TServeurHttpEssai origine;
  origine.Route("/lent", {200, "OK", {}, "tard", 4000});
  origine.Route("/texte", {200, "OK", {}, "bonjour"});
  TSessionEssai session;
  // Limits of 1000 ms against a reply held back for 4000 ms. Unlike the total limit above, these
  // are set for the separate stages of an exchange.
  const Resultat lent = Executer(session, Url(origine, "/lent"), u"GET"_qs, {}, {},
                                 [](TRequeteHttp& r) { r.AffecterTimeOuts(0, 1000, 1000, 1000); });
  EXPECT_EQ(lent.code, ERROR_WINHTTP_TIMEOUT);
  EXPECT_TRUE(lent.exception.endsWith(u"Le délai d'attente de l'opération a expiré"_qs));

  TServeurHttpEssai autre;
  autre.Route("/texte", {200, "OK", {}, "bonjour"});
  for (int i = 0; i < 2; ++i)
    Executer(session, Url(autre, "/texte"), u"GET"_qs, {}, {}, [](TRequeteHttp& r) {
      // Without keep-alive the connection is closed after the reply, so two requests make two
      // connections where other tests see one.
      r.DesactiverFonctionsHttp({fhdKeepAlive, fhdCookies});
    });
  EXPECT_EQ(autre.Connexions(), 2);
}

TEST_F(RequeteHttp, InjectionsRefusees) {
  TServeurHttpEssai origine;
  TSessionEssai session;
  TClientHttp client(&session, u"127.0.0.1"_qs, origine.Port());
  struct Cas {
    const char* nom;
    QString verbe;
    QString chemin;
    QString entetes;
    // The step that refuses: verb and path when the request is opened, headers when it is sent.
    const char* fonction;
  };
  // A line break, NUL or blank in the wrong place would let one value pass for several lines of
  // the request. Headers are checked line by line: CR LF separates them, a lone CR or LF is
  // refused, and so are an empty line in the middle, a line without a colon and a blank in the
  // name.
  const Cas cas[] = {
      {"verbe avec CR LF", u"GET /x HTTP/1.1\r\nHost: y\r\n\r\nGET"_qs, u"/"_qs, {}, "WinHttpOpenRequest"},
      {"verbe avec un blanc", u"GET X"_qs, u"/"_qs, {}, "WinHttpOpenRequest"},
      {"verbe vide", QString(), u"/"_qs, {}, "WinHttpOpenRequest"},
      {"chemin avec LF", u"GET"_qs, u"/a\nX-Injecte: 1"_qs, {}, "WinHttpOpenRequest"},
      {"chemin avec NUL", u"GET"_qs, u"/a"_qs + QChar(0) + u"b"_qs, {}, "WinHttpOpenRequest"},
      {"entête avec LF seul", u"GET"_qs, u"/"_qs, u"X-A: 1\nX-B: 2"_qs, "WinHttpSendRequest"},
      {"entête avec CR seul", u"GET"_qs, u"/"_qs, u"X-A: 1\rX-B: 2"_qs, "WinHttpSendRequest"},
      {"ligne vide au milieu", u"GET"_qs, u"/"_qs, u"X-A: 1\r\n\r\nGET / HTTP/1.1"_qs, "WinHttpSendRequest"},
      {"ligne sans deux-points", u"GET"_qs, u"/"_qs, u"X-A: 1\r\nPasUnEntete"_qs, "WinHttpSendRequest"},
      {"nom avec un blanc", u"GET"_qs, u"/"_qs, u"X A: 1"_qs, "WinHttpSendRequest"},
      {"NUL dans la valeur", u"GET"_qs, u"/"_qs, u"X-A: 1"_qs + QChar(0) + u"2"_qs, "WinHttpSendRequest"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    try {
      // Inside the try block because the constructor itself refuses a bad verb or path.
      TRequeteHttp r(&client, attente_.get(), c.verbe, c.chemin, false, false, u"HTTP/1.1"_qs);
      r.Executer({}, c.entetes);
      ADD_FAILURE() << "accepté";
    } catch (const EExceptionWinhttp& e) {
      EXPECT_EQ(e.Code(), ERROR_WINHTTP_INVALID_HEADER);
      // 0x2F79 is 12153, the value of ERROR_WINHTTP_INVALID_HEADER.
      EXPECT_EQ(e.Message(), u"Échec de la requête http ("_qs + QString::fromLatin1(c.fonction) +
                                 u" - 0x00002F79)\r\nEntête HTTP invalide."_qs);
    }
  }
  // Nothing was sent before the refusal.
  EXPECT_TRUE(origine.Requetes().isEmpty());
  // The hooks stay paired, whether or not the request got as far as the first one.
  EXPECT_EQ(session.debutees, session.terminees);
}

TEST_F(RequeteHttp, ConfigurationDeProxyParDefautEtReconfiguration) {
  ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(), TypeInfoProxyHttp());
  TServeurHttpEssai origine;
  origine.Route("/texte", {200, "OK", {}, "bonjour"});
  TProxyHttpEssai proxy;
  // The https entry leads to a port with no proxy and the http entry to the real one, so a request
  // served through the proxy shows that the entry was chosen by scheme.
  const TypeInfoProxyHttp nomme{WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"https=127.0.0.1:9;http="_qs + proxy.Adresse(),
                                u"<local>"_qs};
  TypeInfoProxyHttp::SetConfigProxyParDefaut(nomme);
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(), nomme);
  // Configurations are compared with regard to case in the server text.
  EXPECT_NE(nomme, (TypeInfoProxyHttp{nomme.GenreConfig, nomme.ServeurProxy.toUpper(), nomme.PasDeProxyPour}));

  // Names no proxy itself and asks for the stored default, which was just written.
  TSessionEssai session({WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, {}, {}});
  EXPECT_EQ(Executer(session, Url(origine, "/texte")).corps, "bonjour");
  EXPECT_EQ(proxy.Requetes().size(), 1);
  // Drops the proxy on a living session; the true argument also lets in the older TLS versions,
  // hence 0x2A80 below.
  session.Reconfigurer({WINHTTP_ACCESS_TYPE_NO_PROXY, {}, {}}, true);
  EXPECT_EQ(session.InfoCreation().InfoProxy.GenreConfig, WINHTTP_ACCESS_TYPE_NO_PROXY);
  EXPECT_EQ(session.ProtocolesTls(), 0x2A80u);
  EXPECT_EQ(Executer(session, Url(origine, "/texte")).corps, "bonjour");
  // Still the one from before: the second request went straight to the origin.
  EXPECT_EQ(proxy.Requetes().size(), 1);

  // A file that does not read as a configuration is no proxy.
  QFile fichier(plateforme::DossierSystemeMachine() + u"/proxy_defaut"_qs);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Stands in for a stored configuration that cannot be read as one; reading it has to give the
  // defaults and not an error.
  fichier.write("7\nx\n");
  fichier.close();
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(), TypeInfoProxyHttp());
}

TEST_F(RequeteHttp, SessionEtIdentifiants) {
  TypeInfoAuthHttp info{WINHTTP_AUTH_SCHEME_DIGEST, TypeLoginChiffre::Create(u"jean"_qs),
                        TypeMotDePasseChiffre::Create(u"s3cret"_qs)};
  const TypeInfoAuthHttp copie = info.Dupliquer();
  // Changed after the copy was made, to show that the copy holds its own password.
  info.MotDePasse.AffecterEnClair(u"autre"_qs);
  EXPECT_EQ(copie.Schema, WINHTTP_AUTH_SCHEME_DIGEST);
  EXPECT_EQ(copie.Identifiant.EnClair(), u"jean"_qs);
  EXPECT_EQ(copie.MotDePasse.EnClair(), u"s3cret"_qs);

  struct Cas {
    bool systeme, sans13, anciennes;
    uint32_t protocoles;
  };
  // The values add up WinHTTP's protocol flags: 0x800 for TLS 1.2, 0x2000 for TLS 1.3, 0x80 and
  // 0x200 for the two older versions. The default is 0x2800, and the older ones bring it to
  // 0x2A80. Leaving the choice to the system gives 0 and wins over the other flags.
  for (const Cas& c : {Cas{false, false, false, 0x2800}, Cas{false, true, false, 0x800},
                       Cas{false, false, true, 0x2A80}, Cas{true, false, true, 0}}) {
    TSessionClientsHttp s({u"a"_qs, {}, c.systeme, c.sans13, c.anciennes});
    EXPECT_EQ(s.ProtocolesTls(), c.protocoles);
  }
  // The agent name goes into a header, so a line break in it is refused when the session is made.
  EXPECT_THROW(TSessionClientsHttp({u"a\r\nX: 1"_qs, {}, false, false, false}), EExceptionWinhttp);

  // NTLM credentials cannot be given to the HTTP client.
  TSessionEssai session;
  TClientHttp client(&session, u"127.0.0.1"_qs, 9);
  // Opened but not sent, so port 9 is not contacted.
  TRequeteHttp r(&client, attente_.get(), u"GET"_qs, u"/"_qs, false, false, u"HTTP/1.1"_qs);
  TypeInfoAuthHttp ntlm{WINHTTP_AUTH_SCHEME_NTLM, TypeLoginChiffre::Create(u"jean"_qs),
                        TypeMotDePasseChiffre::Create(u"s3cret"_qs)};
  try {
    r.SetInfoAuthProxy(ntlm);
    ADD_FAILURE();
  } catch (const EExceptionWinhttp& e) {
    EXPECT_TRUE(e.Message().startsWith(u"Échec de la requête http (WinHttpSetCredentials - 0x00000016)"_qs));
    // The message may end up in front of a user or in a log, so the password must not be part of
    // it.
    EXPECT_FALSE(e.Message().contains(u"s3cret"_qs));
  }
}

TEST(CodesCurl, CorrespondanceDesCodes) {
  struct Cas {
    CURLcode curl;
    long verification;
    uint32_t code;
  };
  // A refused certificate is one libcurl code, and the verification result tells a wrong name, an
  // expired date and an unknown authority apart. An unsupported protocol counts as a failed
  // redirect, as in the ftp row of the request table.
  const Cas cas[] = {
      {CURLE_OK, 0, 0},
      {CURLE_COULDNT_RESOLVE_HOST, 0, ERROR_WINHTTP_NAME_NOT_RESOLVED},
      {CURLE_COULDNT_RESOLVE_PROXY, 0, ERROR_WINHTTP_NAME_NOT_RESOLVED},
      {CURLE_COULDNT_CONNECT, 0, ERROR_WINHTTP_CANNOT_CONNECT},
      {CURLE_OPERATION_TIMEDOUT, 0, ERROR_WINHTTP_TIMEOUT},
      {CURLE_SSL_CONNECT_ERROR, 0, ERROR_WINHTTP_SECURE_FAILURE},
      {CURLE_PEER_FAILED_VERIFICATION, 62 /* X509_V_ERR_HOSTNAME_MISMATCH */, ERROR_WINHTTP_SECURE_CERT_CN_INVALID},
      {CURLE_PEER_FAILED_VERIFICATION, 10 /* X509_V_ERR_CERT_HAS_EXPIRED */, ERROR_WINHTTP_SECURE_CERT_DATE_INVALID},
      {CURLE_PEER_FAILED_VERIFICATION, 20 /* unable to get local issuer */, ERROR_WINHTTP_SECURE_INVALID_CA},
      {CURLE_PEER_FAILED_VERIFICATION, 1 /* libcurl's own name check */, ERROR_WINHTTP_SECURE_CERT_CN_INVALID},
      {CURLE_RECV_ERROR, 0, ERROR_WINHTTP_CONNECTION_ERROR},
      {CURLE_GOT_NOTHING, 0, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
      {CURLE_TOO_MANY_REDIRECTS, 0, ERROR_WINHTTP_REDIRECT_FAILED},
      {CURLE_UNSUPPORTED_PROTOCOL, 0, ERROR_WINHTTP_REDIRECT_FAILED},
      {CURLE_URL_MALFORMAT, 0, ERROR_WINHTTP_INVALID_URL},
      {CURLE_FAILED_INIT, 0, ERROR_WINHTTP_INTERNAL_ERROR},
  };
  for (const Cas& c : cas) EXPECT_EQ(plateforme::CodeWinHttpDeCurl(c.curl, c.verification), c.code) << c.curl;
  // Every code the HTTP client reports has a French text of its own.
  for (const Cas& c : cas) {
    // Zero is no error and has no text to look for.
    if (c.code == 0) continue;
    const QString texte = TexteErreurWinhttp(c.code);
    // The general text for unknown codes ends this way.
    EXPECT_FALSE(texte.endsWith(u"Erreur non précisée."_qs)) << c.code;
  }
}

// The same exchanges through Debian's tinyproxy, with its Basic authentication.
TEST_F(RequeteHttp, CroisementAvecTinyproxy) {
  ASSERT_TRUE(QFile::exists(u"/usr/bin/tinyproxy"_qs)) << "tinyproxy: scripts/dependances.sh l'installe";
  TServeurHttpEssai origine;
  origine.Route("/texte", {200, "OK", {}, "bonjour"});
  // A free port found by opening and closing one, as the proxy needs its number in the
  // configuration beforehand.
  uint16_t port = 0;
  ::close(test::EcouterBoucleLocaleEssai(port));
  const QString configuration = racines_.Racine() + u"/tinyproxy.conf"_qs;
  QFile f(configuration);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QByteArray texte = "Port " + QByteArray::number(port) +
                     "\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\nMaxClients 10\nLogLevel Critical\n"
                     "BasicAuth jean s3cret\n";
  // Started by root, the proxy is told to go on as an unprivileged user.
  if (geteuid() == 0) texte += "User nobody\nGroup nogroup\n";
  f.write(texte);
  f.close();
  QProcess tinyproxy;
  // The -d option keeps it in the foreground, so that QProcess goes on holding the real process
  // and can end it.
  tinyproxy.start(u"/usr/bin/tinyproxy"_qs, {u"-d"_qs, u"-c"_qs, configuration});
  ASSERT_TRUE(tinyproxy.waitForStarted(5000));
  bool pret = false;
  // Started does not yet mean listening: tries to connect every 50 ms, for about 5 s at most.
  for (int i = 0; i < 100 && !pret; ++i) {
    const int s = test::ConnecterBoucleLocaleEssai(port);
    pret = s >= 0;
    if (pret) {
      ::close(s);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // On failure, shows what the proxy wrote about its configuration.
  ASSERT_TRUE(pret) << tinyproxy.readAllStandardError().toStdString();
  for (const bool avecIdentifiants : {false, true}) {
    SCOPED_TRACE(avecIdentifiants);
    TSessionEssai session;
    session.nomme = true;
    session.proxy = u"127.0.0.1:"_qs + QString::number(port);
    if (avecIdentifiants) {
      session.identifiant = u"jean"_qs;
      session.motDePasse = u"s3cret"_qs;
    }
    const Resultat r = Executer(session, Url(origine, "/texte"));
    EXPECT_EQ(r.exception, QString());
    // The same proxy answers both turns, so the login alone makes the difference between 407 and
    // 200.
    EXPECT_EQ(r.statut, avecIdentifiants ? u"200"_qs : u"407"_qs);
    if (avecIdentifiants) {
      EXPECT_EQ(r.corps, "bonjour");
    }
  }
  tinyproxy.terminate();
  // Waits for the end before the fixture goes, as the configuration file lies under its temporary
  // root.
  tinyproxy.waitForFinished(5000);
}

}  // namespace
}  // namespace orvane
