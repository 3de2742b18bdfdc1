// Both OAuth2 grants end to end, offscreen, against a gateway and an
// identity provider of the tests on the loopback over HTTPS, through the
// libcurl engine, the authorisation window driven as a user would.
#include "mail/ecrans/recuperateur_jetons_oauth2_client_graphique.h"

#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/attente_application.h"
#include "mail/ecrans/fiche_config_oauth_smtp.h"
#include "mail/ecrans/fiche_lancement_auth_navigateur.h"
#include "testing/certificats_essai.h"
#include "ui/controls/controles_skin.h"
#include "testing/ecrans/mise_en_page_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/pool_http_essai.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>
#include <vector>

namespace orvane {
namespace {

test::TypeRouteHttpEssai Json(int statut, const QByteArray& texte, const QByteArray& corps) {
  return {statut, texte, {"Content-Type: application/json; charset=utf-8"}, corps};
}
const test::TypeRouteHttpEssai kAttente{428, "Precondition Required", {}, "{}"};
const QByteArray kJetons = R"({"access_token":"A2","token_type":"Bearer","expires_in":3600,"refresh_token":"R2"})";

class RecuperateurJetonsOAuth2 : public test::TPoolHttpEssai {
 protected:
  void SetUp() override {
    TPoolHttpEssai::SetUp();
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString());
    tls_.Route("/oauth/init", {200, "OK", {"Content-Type: text/plain"}, "SESSION1"});
    tls_.Route("/oauth/pull", kAttente);
    tls_.Route("/oauth/cancel", {200, "OK", {}, ""});
    tls_.Route("/token", Json(200, "OK", kJetons));
  }
  QString Url(const char* chemin) const {
    return u"https://127.0.0.1:%1%2"_qs.arg(tls_.Port()).arg(QString::fromUtf8(chemin));
  }
  std::unique_ptr<TRecuperateurJetonsOAuth2ClientGraphique> Recuperateur(TypeScenarioOAuth scenario) {
    auto r = std::make_unique<TRecuperateurJetonsOAuth2ClientGraphique>(
        attente_.get(), pool_->GetSession(), scenario, Url("/oauth"), u"https://login.exemple/authorize"_qs,
        Url("/device"), Url("/token"), TypeLoginChiffre::Create(u"client-42"_qs),
        TypeMotDePasseChiffre::Create(QString()), u"smtp offline_access"_qs, u"vs@lycee.fr"_qs, true,
        u"<b>Connectez-vous</b>"_qs, u"SelEssai"_qs);
    r->SetIntervallePasserelleMs(50);
    return r;
  }
  // The requests of the path, in order.
  QList<test::TypeRequeteHttpEssai> Requetes(const QByteArray& chemin) const {
    QList<test::TypeRequeteHttpEssai> r;
    for (const test::TypeRequeteHttpEssai& q : tls_.Requetes())
      if (q.Cible() == chemin) r.append(q);
    return r;
  }
  // Once the window shows, the gateway answers "pending" twice more, then
  // the redirect's query that reponse makes of the state sent.
  void RepondreApresAttente(QDialog* fiche, std::function<QByteArray(const QString& etat)> reponse) {
    const QJsonObject init = QJsonDocument::fromJson(Requetes("/oauth/init").last().corps).object();
    const QString etat = init.value(u"paramcallback"_qs).toString();
    const qsizetype avant = Requetes("/oauth/pull").size();
    auto* minuterie = new QTimer(fiche);
    QObject::connect(minuterie, &QTimer::timeout, fiche, [this, etat, reponse, avant] {
      if (Requetes("/oauth/pull").size() >= avant + 2) tls_.Route("/oauth/pull", {200, "OK", {}, reponse(etat)});
    });
    minuterie->start(10);
  }

  test::TPkiEssai pki_;
  test::TServeurHttpEssai tls_{[this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); }};
  IPtr<TAttenteApplicationSansFenetre> attente_ = Creer<TAttenteApplicationSansFenetre>();
  TypeJetonsOAuth jetons_{false, TypeMotDePasseChiffre::Create(u"A1"_qs), TypeMotDePasseChiffre::Create(u"R1"_qs), 0};
};

// The code grant: /init with the authorisation address and its control,
// the window on the gateway's page, polls while pending, then the token
// request with the code as received and the PKCE verifier of the
// challenge sent; no client secret anywhere.
TEST_F(RecuperateurJetonsOAuth2, CodeGrant) {
  QString urlFiche;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    urlFiche = static_cast<TFicheLancementAuthNavigateur*>(d)->Url();
    RepondreApresAttente(d, [](const QString& etat) { return etat.toUtf8() + "&code=0.AbC%2Fd&session_state=s"; });
  });
  EXPECT_TRUE(Recuperateur(TypeScenarioOAuth::soaCodeGrant)->DemanderJetonsCodeGrant(nullptr, nullptr, jetons_));
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(urlFiche, Url("/oauth?code=SESSION1"));
  EXPECT_TRUE(jetons_.AvecJetons);
  EXPECT_EQ(jetons_.JetonAcces.EnClair(), u"A2"_qs);
  EXPECT_EQ(jetons_.JetonActualisation.EnClair(), u"R2"_qs);

  const test::TypeRequeteHttpEssai init = Requetes("/oauth/init").value(0);
  EXPECT_EQ(init.Entete("Content-Type"), "application/json; charset=utf-8");
  const QJsonObject corpsInit = QJsonDocument::fromJson(init.corps).object();
  const QString adresse = corpsInit.value(u"urlredirect"_qs).toString();
  const QString etat = corpsInit.value(u"paramcallback"_qs).toString();
  EXPECT_EQ(corpsInit.value(u"control"_qs).toString(),
            EmpreinteControlePasserelle(adresse, etat, SelPasserelle(u"SelEssai"_qs)));
  const QUrlQuery requete(QUrl(adresse).query());
  EXPECT_EQ(requete.queryItemValue(u"response_type"_qs), u"code"_qs);
  EXPECT_EQ(requete.queryItemValue(u"client_id"_qs), u"client-42"_qs);
  EXPECT_EQ(u"state="_qs + requete.queryItemValue(u"state"_qs), etat);
  EXPECT_EQ(requete.queryItemValue(u"code_challenge_method"_qs), u"S256"_qs);
  EXPECT_EQ(requete.queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded), Url("/oauth/callback"));

  const QList<test::TypeRequeteHttpEssai> polls = Requetes("/oauth/pull");
  ASSERT_GE(polls.size(), 3);
  EXPECT_EQ(QJsonDocument::fromJson(polls.last().corps).object().value(u"code"_qs).toString(), u"SESSION1"_qs);
  ASSERT_EQ(Requetes("/token").size(), 1);
  const QUrlQuery corps(QString::fromUtf8(Requetes("/token")[0].corps));
  EXPECT_EQ(corps.queryItemValue(u"grant_type"_qs), u"authorization_code"_qs);
  EXPECT_EQ(corps.queryItemValue(u"code"_qs), u"0.AbC%2Fd"_qs);
  EXPECT_FALSE(corps.hasQueryItem(u"client_secret"_qs));
  const QString verificateur = corps.queryItemValue(u"code_verifier"_qs);
  EXPECT_EQ(verificateur.size(), 43);
  EXPECT_EQ(DefiPkce(verificateur), requete.queryItemValue(u"code_challenge"_qs));
  EXPECT_TRUE(Requetes("/oauth/cancel").isEmpty());
}

// What ends a code grant without tokens: the user's cancel (the gateway
// told), another state coming back, a rejection of the token request.
TEST_F(RecuperateurJetonsOAuth2, CodeGrantSansJetons) {
  struct Cas {
    const char* nom;
    std::function<void(QDialog*)> action;
    test::TypeRouteHttpEssai jeton;
    QString erreur;  // empty: cancelled
    qsizetype annulations, demandesJeton;
  };
  const std::vector<Cas> cas = {
      {"annulée",
       [](QDialog* d) { static_cast<TFicheLancementAuthNavigateur*>(d)->BoutonAnnuler()->click(); },
       Json(200, "OK", kJetons),
       {},
       1,
       0},
      {"autre état",
       [this](QDialog* d) { RepondreApresAttente(d, [](const QString&) { return QByteArray("state=X&code=c"); }); },
       Json(200, "OK", kJetons),
       u"Réponse incorrecte du serveur, elle ne répond pas à la demande d'autorisation envoyée."_qs, 0, 0},
      {"jeton refusé",
       [this](QDialog* d) { RepondreApresAttente(d, [](const QString& e) { return e.toUtf8() + "&code=c"; }); },
       Json(400, "Bad Request", R"({"error":"invalid_grant"})"),
       u"Rejet de la demande de jeton (code 400, Bad Request). Message du serveur :\r\n{\"error\":\"invalid_grant\"}"_qs,
       0, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const qsizetype annulations = Requetes("/oauth/cancel").size();
    const qsizetype demandesJeton = Requetes("/token").size();
    tls_.Route("/oauth/pull", kAttente);
    tls_.Route("/token", c.jeton);
    test::TPiloteDialogue pilote(c.action);
    try {
      EXPECT_FALSE(Recuperateur(TypeScenarioOAuth::soaCodeGrant)->DemanderJetonsCodeGrant(nullptr, nullptr, jetons_));
      EXPECT_TRUE(c.erreur.isEmpty());
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.erreur);
    }
    EXPECT_EQ(Requetes("/oauth/cancel").size() - annulations, c.annulations);
    EXPECT_EQ(Requetes("/token").size() - demandesJeton, c.demandesJeton);
    EXPECT_FALSE(jetons_.AvecJetons);
    EXPECT_EQ(jetons_.JetonAcces.EnClair(), u"A1"_qs);
  }
}

// The device grant: the device request without secret, the window on the
// complete verification address, polls of the token endpoint while
// pending, the tokens of the answer.
TEST_F(RecuperateurJetonsOAuth2, DeviceGrant) {
  tls_.Route("/device",
             Json(200, "OK",
                  R"({"device_code":"DEV","user_code":"ABCD-EFGH","verification_url":"https://v.exemple/",)"
                  R"("verification_url_complete":"https://v.exemple/?c=ABCD","expires_in":600,"interval":1})"));
  tls_.Route("/token", Json(400, "Bad Request", R"({"error":"authorization_pending"})"));
  QString urlFiche, codeFiche;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = static_cast<TFicheLancementAuthNavigateur*>(d);
    urlFiche = fiche->Url();
    codeFiche = fiche->Code();
    auto* minuterie = new QTimer(d);
    QObject::connect(minuterie, &QTimer::timeout, d, [this] {
      if (Requetes("/token").size() >= 1) tls_.Route("/token", Json(200, "OK", kJetons));
    });
    minuterie->start(10);
  });
  EXPECT_TRUE(Recuperateur(TypeScenarioOAuth::soaDeviceGrant)->DemanderJetonsDeviceGrant(nullptr, nullptr, jetons_));
  EXPECT_EQ(urlFiche, u"https://v.exemple/?c=ABCD"_qs);
  EXPECT_EQ(codeFiche, u"ABCD-EFGH"_qs);
  EXPECT_EQ(jetons_.JetonAcces.EnClair(), u"A2"_qs);
  EXPECT_TRUE(jetons_.AvecJetons);
  ASSERT_EQ(Requetes("/device").size(), 1);
  EXPECT_EQ(Requetes("/device")[0].corps, "client_id=client-42&scope=smtp+offline_access&login_hint=vs%40lycee.fr");
  const QList<test::TypeRequeteHttpEssai> polls = Requetes("/token");
  ASSERT_EQ(polls.size(), 2);
  EXPECT_EQ(polls[1].corps,
            "client_id=client-42&device_code=DEV&grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code");
}

// The refresh: no window; a reply without a refresh token keeps the old one.
TEST_F(RecuperateurJetonsOAuth2, ActualiserJetons) {
  tls_.Route("/token", Json(200, "OK", R"({"access_token":"A3","expires_in":60})"));
  EXPECT_TRUE(Recuperateur(TypeScenarioOAuth::soaCodeGrant)->ActualiserJetons(jetons_));
  EXPECT_EQ(jetons_.JetonAcces.EnClair(), u"A3"_qs);
  EXPECT_EQ(jetons_.JetonActualisation.EnClair(), u"R1"_qs);
  EXPECT_EQ(Requetes("/token").value(0).corps, "grant_type=refresh_token&client_id=client-42&refresh_token=R1");
}

// The QR code read back by a decoder gives the address (URLs are ASCII)
// exactly; a quiet zone of two light modules surrounds it.
// An address refused before any request names its field and what was
// typed: the gateway first for the code grant, the device endpoint first
// for the device grant, the token endpoint for every operation.
TEST(RecuperateurJetonsOAuth2Adresses, RefusNommantLeChamp) {
  const QString https = u"https://idp.exemple/oauth"_qs;
  struct Cas {
    const char* nom;
    TypeScenarioOAuth scenario;
    bool actualiser;
    QString passerelle, peripherique, jeton;
    QString message;
  };
  using enum TypeScenarioOAuth;
  const Cas table[] = {
      {"gateway unset", soaCodeGrant, false, QString(), https, https,
       u"Passerelle OAuth (option UrlPasserelleNavigateur) : aucune adresse n'est renseignée."_qs},
      {"gateway in clear", soaCodeGrant, false, u"http://passerelle.exemple"_qs, https, https,
       u"Passerelle OAuth (option UrlPasserelleNavigateur) : l'adresse \"http://passerelle.exemple\" n'est pas une "
       u"adresse https."_qs},
      {"token endpoint in clear", soaCodeGrant, false, https, https, u"http://idp.exemple/token"_qs,
       u"Point de terminaison de jeton : l'adresse \"http://idp.exemple/token\" n'est pas une adresse https."_qs},
      {"device endpoint unset", soaDeviceGrant, false, QString(), QString(), https,
       u"Point de terminaison de périphérique : aucune adresse n'est renseignée."_qs},
      {"device grant, token endpoint unset", soaDeviceGrant, false, QString(), https, u"  "_qs,
       u"Point de terminaison de jeton : aucune adresse n'est renseignée."_qs},
      {"refresh, token endpoint not an address", soaCodeGrant, true, https, https, u"jeton"_qs,
       u"Point de terminaison de jeton : l'adresse \"jeton\" n'est pas une adresse https."_qs},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    TRecuperateurJetonsOAuth2ClientGraphique r(
        nullptr, nullptr, c.scenario, c.passerelle, https, c.peripherique, c.jeton, TypeLoginChiffre::Create(u"id"_qs),
        TypeMotDePasseChiffre::Create(QString()), u"smtp"_qs, QString(), true, QString(), u"Sel"_qs);
    TypeJetonsOAuth jetons;
    try {
      if (c.actualiser)
        (void)r.ActualiserJetons(jetons);
      else if (c.scenario == soaCodeGrant)
        (void)r.DemanderJetonsCodeGrant(nullptr, nullptr, jetons);
      else
        (void)r.DemanderJetonsDeviceGrant(nullptr, nullptr, jetons);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(FicheLancementAuthNavigateur, CodeQrRelu) {
  const QString url = u"https://passerelle.exemple/oauth?code=Zx-9_aB.42~%C3%A9&user_code=ABCD-EFGH"_qs;
  const QImage code = ImageCodeQr(url);
  ASSERT_FALSE(code.isNull());
  for (int i = 0; i < code.width(); ++i)
    for (int bord : {0, 1}) {
      EXPECT_EQ(code.pixel(i, bord), 0xFFFFFFFFu);
      EXPECT_EQ(code.pixel(bord, i), 0xFFFFFFFFu);
      EXPECT_EQ(code.pixel(i, code.height() - 1 - bord), 0xFFFFFFFFu);
    }
  EXPECT_EQ(code.pixel(2, 2), 0xFF000000u);  // the finder pattern's corner
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"code.png"_qs);
  ASSERT_TRUE(code.scaled(code.width() * 8, code.height() * 8).save(fichier));
  QProcess zbar;
  zbar.start(u"zbarimg"_qs, {u"--raw"_qs, u"-q"_qs, fichier});
  ASSERT_TRUE(zbar.waitForFinished(10'000));
  const QByteArray lu = zbar.readAllStandardOutput();
  EXPECT_EQ(QString::fromUtf8(lu).trimmed(), url) << lu.toHex().toStdString();
}

// The window opens as its layout asks, at the scale of the run (the
// program also runs at 150 %): the explanation whole at the window's
// width, every control inside the client area, the client height ending
// with the bottom band; also once the browser's failure is shown.
TEST(FicheLancementAuthNavigateur, OuverteALaTailleDeSonContenu) {
  const struct {
    const char* nom;
    QString explications;
    QString url;
    bool navigateur;
  } cas[] = {
      {"the e-mail settings' explanation", SExplicationsAuthOAuth.Charger(),
       u"https://passerelle.exemple/oauth?code=6f1c2a9e-47b0-4c1e-9a55-0d3e8f21b7aa"_qs, false},
      {"a long explanation, the browser failing", SExplicationsAuthOAuth.Charger().repeated(4), u"pas-une-adresse"_qs,
       true},
  };
  // The form that opens it, as the e-mail settings do.
  QWidget proprietaire;
  proprietaire.resize(800, 600);
  proprietaire.show();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Polled once an hour: the window is only looked at.
    TFicheLancementAuthNavigateur fiche(&proprietaire, u"CODE"_qs, c.url, nullptr, nullptr, u"/pull"_qs, true,
                                        QString(), {}, 3'600'000, nullptr, c.explications);
    fiche.show();
    if (c.navigateur) fiche.BoutonNavigateur()->click();
    QApplication::processEvents();
    EXPECT_EQ(fiche.LabelErreurNavigateur()->isVisible(), c.navigateur);
    for (const std::string& defaut : test::DefautsMiseEnPage(&fiche)) ADD_FAILURE() << defaut;
    for (QWidget* w : fiche.findChildren<QWidget*>())
      if (w->isVisible() && !w->isWindow())
        EXPECT_TRUE(fiche.rect().contains(QRect(w->mapTo(&fiche, QPoint()), w->size())))
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    const int bas = fiche.BoutonAnnuler()->mapTo(&fiche, QPoint(0, fiche.BoutonAnnuler()->height())).y();
    EXPECT_LE(fiche.height() - bas, fiche.layout()->contentsMargins().bottom() + 1) << fiche.height() << " / " << bas;
  }
}

}  // namespace
}  // namespace orvane
