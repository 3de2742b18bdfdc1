// The background refresh of OAuth tokens against a token endpoint of the
// tests on the loopback over HTTPS, through the libcurl engine, at a tick
// count the test sets: statuses, stored tokens, next attempts and the
// requests the endpoint saw.
#include "mail/autorisation/service_orvane_actualisation_jetons_oauth_smtp.h"

#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/attente_application.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "testing/certificats_essai.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/pool_http_essai.h"
#include "testing/strategies_en_memoire_essai.h"

#include <QTimer>

#include <functional>
#include <vector>

namespace orvane {
namespace {

constexpr TypeInstantCompteur kDepart = 5'000'000'000;
constexpr int64_t kMinute = 60'000;

test::TypeRouteHttpEssai Json(int statut, const QByteArray& texte, const QByteArray& corps,
                              QList<QByteArray> entetes = {}, int delaiMs = 0) {
  entetes.prepend("Content-Type: application/json; charset=utf-8");
  return {statut, texte, entetes, corps, delaiMs};
}

class ActualisationJetonsOAuthSmtp : public test::TPoolHttpEssai {
 protected:
  void SetUp() override {
    TPoolHttpEssai::SetUp();
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString());
    TypeInfoExpediteurSmtp compte = test::CompteExpediteurComplet();
    compte.EnvoyerSurLeServeur = false;
    AjouterInfoExpediteur(comptes_->Comptes, compte);
    comptes_->Comptes.EnvoyerSurLeServeur = false;
    config_->Config = test::ConfigSmtpOAuthComplete();
    config_->Config.ConfigOAuth.PointTermJeton = UrlJeton();
    config_->Config.ConfigOAuth.ExpirationJetonAcces = kDepart - 1000;
  }
  void TearDown() override {
    stockage_ = nullptr;
    TPoolHttpEssai::TearDown();
  }

  QString UrlJeton() const { return u"https://127.0.0.1:%1/token"_qs.arg(tls_.Port()); }
  // The store over the strategies of the fixture, on its tick count.
  TStockageParametresInternet* Stockage(IAttente* attente = nullptr) {
    stockage_ = Creer<TStockageParametresInternet>(kGenreStockageFichier, NDS_AppliVersionnee, nullptr, pool_.get(),
                                                   attente, nullptr, 0, nullptr, [this] { return maintenant_; });
    stockage_->SetStrategieComptesExpediteur(comptes_.get());
    stockage_->SetStrategieConfigSmtp(config_.get());
    return stockage_.get();
  }
  TServiceOrvaneActualisationJetonsOAuthSmtp* Service() const { return stockage_->ServiceActualisationJetons(); }
  uint8_t Verifier() { return Service()->VerifierJetons(stockage_.get(), pool_.get()); }
  // Runs the idle passes until the service holds no request (ten seconds at most).
  void Collecter() {
    for (int i = 0; i < 1000 && Service()->RequeteEnCours(); ++i) {
      TServicesApplication::Invoquer(dsiIdle);
      QThread::msleep(10);
    }
    ASSERT_FALSE(Service()->RequeteEnCours());
  }
  // The body of the refresh of the fixture's settings.
  static QByteArray CorpsAttendu(const char* jetonActualisation = "JetonActualisationClair") {
    return QByteArray("grant_type=refresh_token&client_id=client-42&client_secret=SecretClientClair&refresh_token=") +
           jetonActualisation;
  }

  test::TPkiEssai pki_;
  test::TServeurHttpEssai tls_{[this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); }};
  IPtr<test::TComptesEnMemoire> comptes_ = Creer<test::TComptesEnMemoire>();
  IPtr<test::TConfigEnMemoire> config_ = Creer<test::TConfigEnMemoire>();
  TypeInstantCompteur maintenant_ = kDepart;
  IPtr<TStockageParametresInternet> stockage_;
};

// What a check answers before any request: nothing is sent unless the
// access token of complete OAuth settings expires within five minutes, and
// never to a token endpoint in clear outside the loopback.
TEST_F(ActualisationJetonsOAuthSmtp, StatutsSansRequete) {
  struct Cas {
    const char* nom;
    std::function<void(TypeComptesExpediteur&, TypeConfigSmtp&)> modifier;
    uint8_t etat;
  };
  const std::vector<Cas> cas = {
      {"envoi par le serveur", [](TypeComptesExpediteur& c, TypeConfigSmtp&) { c.EnvoyerSurLeServeur = true; },
       emjEnvoiParLeServeur},
      {"paramètres incomplets", [](TypeComptesExpediteur&, TypeConfigSmtp& s) { s.NomServeur.clear(); },
       emjParametresIncomplets},
      {"sans authentification", [](TypeComptesExpediteur&, TypeConfigSmtp& s) { s.AvecAuthentification = false; },
       emjSansOAuth},
      {"identifiant et mot de passe",
       [](TypeComptesExpediteur&, TypeConfigSmtp& s) {
         s.GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
       },
       emjSansOAuth},
      {"valable dix minutes",
       [](TypeComptesExpediteur&, TypeConfigSmtp& s) { s.ConfigOAuth.ExpirationJetonAcces = kDepart + 10 * kMinute; },
       emjJetonValide},
      {"expiré, point de terminaison en clair",
       [](TypeComptesExpediteur&, TypeConfigSmtp& s) {
         s.ConfigOAuth.PointTermJeton = u"http://auth.exemple/token"_qs;
       },
       emjActualisationImpossible},
      {"bientôt expiré, point de terminaison en clair",
       [](TypeComptesExpediteur&, TypeConfigSmtp& s) {
         s.ConfigOAuth.PointTermJeton = u"http://auth.exemple/token"_qs;
         s.ConfigOAuth.ExpirationJetonAcces = kDepart + 2 * kMinute;
       },
       emjJetonValide},
  };
  const TypeComptesExpediteur comptes = comptes_->Comptes;
  const TypeConfigSmtp config = Dupliquer(config_->Config);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    comptes_->Comptes = comptes;
    config_->Config = Dupliquer(config);
    c.modifier(comptes_->Comptes, config_->Config);
    Stockage();
    EXPECT_EQ(stockage_->MettreAJourJetonsOAuth(false), c.etat);
    EXPECT_EQ(stockage_->GetEtatMajJetonsOAuth(), c.etat);
    EXPECT_FALSE(Service()->RequeteEnCours());
  }
  EXPECT_TRUE(tls_.Requetes().isEmpty());
  EXPECT_EQ(config_->Ecritures, 0);
}

// Each reply of the endpoint to the refresh of an expired token: the
// request sent, what is stored, when the same request may go again, and
// what the check that follows the reply answers.
TEST_F(ActualisationJetonsOAuthSmtp, ReponsesDuPointDeTerminaison) {
  struct Cas {
    const char* nom;
    test::TypeRouteHttpEssai route;
    // Written: the access and refresh tokens and the lifetime in ms.
    const char* acces;
    const char* actualisation;
    int64_t duree;
    // The next attempt after kDepart; kJamais: never.
    TypeInstantCompteur prochainEssai;
  };
  const std::vector<Cas> cas = {
      {"nouveaux jetons",
       Json(200, "OK", R"({"access_token":"A2","token_type":"Bearer","expires_in":3600,"refresh_token":"R2"})"), "A2",
       "R2", 3'600'000, 0},
      {"sans nouveau jeton d'actualisation, durée en texte",
       Json(200, "OK", R"({"access_token":"A3","expires_in":"1800"})"), "A3", "JetonActualisationClair", 1'800'000, 0},
      {"refus définitif", Json(400, "Bad Request", R"({"error":"invalid_grant"})"), nullptr, nullptr, 0, kJamais},
      {"client refusé", Json(401, "Unauthorized", R"({"error":"invalid_client"})"), nullptr, nullptr, 0, kJamais},
      {"autre erreur", Json(400, "Bad Request", R"({"error":"invalid_request"})"), nullptr, nullptr, 0,
       kDepart + 10 * kMinute},
      {"indisponible, Retry-After plus long", Json(503, "Service Unavailable", "{}", {"Retry-After: 1200"}), nullptr,
       nullptr, 0, kDepart + 20 * kMinute},
      {"indisponible, Retry-After plus court", Json(503, "Service Unavailable", "{}", {"Retry-After: 5"}), nullptr,
       nullptr, 0, kDepart + 10 * kMinute},
      {"trop de demandes", Json(429, "Too Many Requests", "{}"), nullptr, nullptr, 0, kDepart + 10 * kMinute},
      {"mauvais type média",
       {200, "OK", {"Content-Type: text/html"}, R"({"access_token":"A5","expires_in":3600})"},
       nullptr,
       nullptr,
       0,
       kDepart + 10 * kMinute},
      {"sans durée de vie", Json(200, "OK", R"({"access_token":"A6","refresh_token":"R6"})"), nullptr, nullptr, 0,
       kDepart + 10 * kMinute},
  };
  const TypeConfigSmtp config = Dupliquer(config_->Config);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    config_->Config = Dupliquer(config);
    config_->Ecritures = 0;
    tls_.Route("/token", c.route);
    const qsizetype avant = tls_.Requetes().size();
    Stockage();
    EXPECT_EQ(stockage_->MettreAJourJetonsOAuth(false), emjActualisationEnCours);
    Collecter();
    const QList<test::TypeRequeteHttpEssai> requetes = tls_.Requetes();
    ASSERT_EQ(requetes.size(), avant + 1);
    EXPECT_EQ(requetes.last().ligne, "POST /token HTTP/1.1");
    EXPECT_EQ(requetes.last().Entete("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requetes.last().corps, CorpsAttendu());

    const TypeConfigOAuthSmtp& oauth = config_->Config.ConfigOAuth;
    EXPECT_EQ(config_->Ecritures, c.acces ? 1 : 0);
    EXPECT_EQ(oauth.JetonAcces.EnClair(), c.acces ? QString::fromUtf8(c.acces) : u"JetonAccesClair"_qs);
    EXPECT_EQ(oauth.JetonActualisation.EnClair(),
              QString::fromUtf8(c.actualisation ? c.actualisation : "JetonActualisationClair"));
    EXPECT_EQ(oauth.ExpirationJetonAcces, c.acces ? kDepart + c.duree : kDepart - 1000);
    EXPECT_EQ(Service()->ProchainEssai(), c.prochainEssai);
    // The check after the reply (run at idle) found fresh tokens or nothing to send.
    EXPECT_FALSE(Service()->RequeteEnCours());
    EXPECT_EQ(stockage_->MettreAJourJetonsOAuth(false), c.acces ? emjJetonValide : emjActualisationImpossible);
    EXPECT_EQ(tls_.Requetes().size(), avant + 1);
  }
}

// When the same request may go again: a definitive refusal waits for other
// OAuth settings, however late; a failed exchange ten minutes.
TEST_F(ActualisationJetonsOAuthSmtp, NouvelEssaiDeLaMemeRequete) {
  tls_.Route("/token", Json(400, "Bad Request", R"({"error":"invalid_grant"})"));
  Stockage();
  EXPECT_EQ(Verifier(), emjActualisationEnCours);
  Collecter();
  maintenant_ += 5 * 60 * kMinute;
  EXPECT_EQ(Verifier(), emjActualisationImpossible);
  EXPECT_EQ(tls_.Requetes().size(), 1);
  config_->Config.ConfigOAuth.JetonActualisation = TypeMotDePasseChiffre::Create(u"R-nouveau"_qs);
  EXPECT_EQ(Verifier(), emjActualisationEnCours);
  Collecter();
  ASSERT_EQ(tls_.Requetes().size(), 2);
  EXPECT_EQ(tls_.Requetes().last().corps, CorpsAttendu("R-nouveau"));

  // No answer at all: a closed port.
  uint16_t portFerme = 0;
  ::close(test::EcouterBoucleLocaleEssai(portFerme));
  config_->Config.ConfigOAuth.PointTermJeton = u"https://127.0.0.1:%1/token"_qs.arg(portFerme);
  const TypeInstantCompteur echec = maintenant_;
  EXPECT_EQ(Verifier(), emjActualisationEnCours);
  Collecter();
  EXPECT_EQ(Service()->ProchainEssai(), echec + 10 * kMinute);
  maintenant_ = echec + 10 * kMinute - 1;
  EXPECT_EQ(Verifier(), emjActualisationImpossible);
  EXPECT_FALSE(Service()->RequeteEnCours());
  maintenant_ = echec + 10 * kMinute;
  EXPECT_EQ(Verifier(), emjActualisationEnCours);
  Collecter();
  EXPECT_EQ(config_->Ecritures, 0);
}

// A token that expires within five minutes is refreshed in the background
// while the check still answers that it is valid, once however often it is
// asked during the request.
TEST_F(ActualisationJetonsOAuthSmtp, ActualisationAvantExpiration) {
  tls_.Route("/token", Json(200, "OK", R"({"access_token":"A2","expires_in":3600})", {}, 300));
  config_->Config.ConfigOAuth.ExpirationJetonAcces = kDepart + 2 * kMinute;
  Stockage();
  EXPECT_EQ(Verifier(), emjJetonValide);
  EXPECT_TRUE(Service()->RequeteEnCours());
  EXPECT_EQ(Verifier(), emjJetonValide);
  Collecter();
  EXPECT_EQ(tls_.Requetes().size(), 1);
  EXPECT_EQ(config_->Config.ConfigOAuth.JetonAcces.EnClair(), u"A2"_qs);
  EXPECT_EQ(config_->Config.ConfigOAuth.ExpirationJetonAcces, kDepart + 3'600'000);
}

// Settings changed while a request runs: its reply is written nowhere, and
// the check that follows refreshes the new settings.
TEST_F(ActualisationJetonsOAuthSmtp, ParametresChangesPendantLaRequete) {
  tls_.Route("/token", Json(200, "OK", R"({"access_token":"A2","expires_in":3600})", {}, 300));
  Stockage();
  EXPECT_EQ(Verifier(), emjActualisationEnCours);
  config_->Config.ConfigOAuth.JetonActualisation = TypeMotDePasseChiffre::Create(u"R-nouveau"_qs);
  Collecter();
  Collecter();
  const QList<test::TypeRequeteHttpEssai> requetes = tls_.Requetes();
  ASSERT_EQ(requetes.size(), 2);
  EXPECT_EQ(requetes[0].corps, CorpsAttendu());
  EXPECT_EQ(requetes[1].corps, CorpsAttendu("R-nouveau"));
  EXPECT_EQ(config_->Ecritures, 1);
  EXPECT_EQ(config_->Config.ConfigOAuth.JetonActualisation.EnClair(), u"R-nouveau"_qs);
  EXPECT_EQ(config_->Config.ConfigOAuth.JetonAcces.EnClair(), u"A2"_qs);
}

// The blocking form waits for the refresh under way and checks again;
// without waiting it answers at once.
TEST_F(ActualisationJetonsOAuthSmtp, AttenteDeLActualisation) {
  tls_.Route("/token", Json(200, "OK", R"({"access_token":"A2","expires_in":3600})", {}, 300));
  const IPtr<TAttenteApplicationSansFenetre> attente = Creer<TAttenteApplicationSansFenetre>();
  Stockage(attente.get());
  EXPECT_EQ(stockage_->MettreAJourJetonsOAuth(false), emjActualisationEnCours);
  EXPECT_EQ(stockage_->MettreAJourJetonsOAuth(true), emjJetonValide);
  EXPECT_EQ(stockage_->GetEtatMajJetonsOAuth(), emjJetonValide);
  EXPECT_EQ(tls_.Requetes().size(), 1);
  EXPECT_EQ(config_->Config.ConfigOAuth.JetonAcces.EnClair(), u"A2"_qs);
  stockage_->GetParametresEmail();
}

// The application closing during the wait stops the service, whose request
// still ends; a later check of the expired token starts nothing.
TEST_F(ActualisationJetonsOAuthSmtp, ArretPendantLAttente) {
  tls_.Route("/token", Json(503, "Service Unavailable", "{}", {}, 500));
  const IPtr<TAttenteApplicationSansFenetre> attente = Creer<TAttenteApplicationSansFenetre>();
  Stockage(attente.get());
  QTimer::singleShot(100, [&attente] { attente->SignalerArretApplication(); });
  EXPECT_EQ(stockage_->MettreAJourJetonsOAuth(true), emjActualisationImpossible);
  EXPECT_TRUE(Service()->Arrete());
  EXPECT_FALSE(Service()->RequeteEnCours());
  maintenant_ += 60 * kMinute;
  EXPECT_EQ(Verifier(), emjActualisationImpossible);
  EXPECT_FALSE(Service()->RequeteEnCours());
  EXPECT_EQ(tls_.Requetes().size(), 1);
}

// The synchronous refresh of the test button: the same request, the reply
// committed only when accepted, nothing sent to an endpoint in clear.
TEST_F(ActualisationJetonsOAuthSmtp, ActualisationSynchrone) {
  const IPtr<TAttenteApplicationSansFenetre> attente = Creer<TAttenteApplicationSansFenetre>();
  struct Cas {
    const char* nom;
    QString url;
    test::TypeRouteHttpEssai route;
    bool acceptee;
    qsizetype requetes;
  };
  const std::vector<Cas> cas = {
      {"acceptée", UrlJeton(), Json(200, "OK", R"({"access_token":"A2","expires_in":60,"refresh_token":"R2"})"), true,
       1},
      {"refusée", UrlJeton(), Json(400, "Bad Request", R"({"error":"invalid_grant"})"), false, 2},
      {"en clair hors boucle locale", u"http://auth.exemple/token"_qs, {}, false, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tls_.Route("/token", c.route);
    TypeConfigOAuthSmtp oauth = Dupliquer(config_->Config.ConfigOAuth);
    oauth.PointTermJeton = c.url;
    const TypeInstantCompteur avant = CompteurCourant();
    EXPECT_EQ(ActualiserJetonsOAuthSmtp(pool_.get(), attente.get(), oauth), c.acceptee);
    EXPECT_EQ(tls_.Requetes().size(), c.requetes);
    EXPECT_EQ(tls_.Requetes().last().corps, CorpsAttendu());
    EXPECT_EQ(oauth.JetonAcces.EnClair(), c.acceptee ? u"A2"_qs : u"JetonAccesClair"_qs);
    EXPECT_EQ(oauth.JetonActualisation.EnClair(), c.acceptee ? u"R2"_qs : u"JetonActualisationClair"_qs);
    if (c.acceptee) {
      EXPECT_GE(oauth.ExpirationJetonAcces, avant + 60'000);
      EXPECT_LE(oauth.ExpirationJetonAcces, CompteurCourant() + 60'000);
    }
  }
}

TEST(CorpsActualisationJetons, ValeursCodees) {
  struct Cas {
    const char* nom;
    QString client, secret, jeton;
    QByteArray corps;
  };
  const std::vector<Cas> cas = {
      {"secret vide", u"c"_qs, QString(), u"r"_qs,
       "grant_type=refresh_token&client_id=c&client_secret=&refresh_token=r"},
      {"caractères réservés", u"a b&c=é"_qs, u"s+/"_qs, u"1.A-_~"_qs,
       "grant_type=refresh_token&client_id=a+b%26c%3D%C3%A9&client_secret=s%2B%2F&refresh_token=1.A-_~"},
  };
  for (const Cas& c : cas) {
    TypeConfigOAuthSmtp oauth = ConfigSmtpParDefaut().ConfigOAuth;
    oauth.IdClient = TypeLoginChiffre::Create(c.client);
    oauth.SecretClient = TypeMotDePasseChiffre::Create(c.secret);
    oauth.JetonActualisation = TypeMotDePasseChiffre::Create(c.jeton);
    EXPECT_EQ(CorpsActualisationJetons(oauth), c.corps) << c.nom;
  }
}

TEST(DelaiRetryAfter, FormesDeLEntete) {
  const QString dansUneHeure =
      QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::RFC2822Date).replace(u"+0000"_qs, u"GMT"_qs);
  struct Cas {
    const char* nom;
    QString entetes;
    int64_t min, max;
  };
  const std::vector<Cas> cas = {
      {"absent", u"HTTP/1.1 503 X\r\nContent-Type: text/plain\r\n\r\n"_qs, 0, 0},
      {"secondes", u"HTTP/1.1 503 X\r\nretry-after:  120 \r\n\r\n"_qs, 120'000, 120'000},
      {"date", u"HTTP/1.1 503 X\r\nRetry-After: "_qs + dansUneHeure + u"\r\n\r\n"_qs, 3'590'000, 3'600'000},
      {"passée", u"Retry-After: Wed, 21 Oct 2015 07:28:00 GMT\r\n"_qs, 0, 0},
      {"illisible", u"Retry-After: bientôt\r\n"_qs, 0, 0},
      {"négative", u"Retry-After: -5\r\n"_qs, 0, 0},
      {"démesurée", u"Retry-After: 99999999999\r\n"_qs, 24 * 3'600'000LL, 24 * 3'600'000LL},
  };
  for (const Cas& c : cas) {
    const int64_t delai = DelaiRetryAfterMs(c.entetes);
    EXPECT_GE(delai, c.min) << c.nom;
    EXPECT_LE(delai, c.max) << c.nom;
  }
}

}  // namespace
}  // namespace orvane
