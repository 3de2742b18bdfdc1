// The pieces of the OAuth2 grants: request bodies and the authorisation
// address, PKCE, the gateway's control value, and the reading of the
// device authorisation, token and gateway replies.
#include "mail/autorisation/autorisation_oauth2.h"

#include "foundation/network/requete_http.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/systeme/traces.h"
#include "testing/pool_http_essai.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// A full set of parameters from which the tests take a copy and change only what their case needs.
// Several values hold characters that form encoding must rewrite: the space in the client
// identifier and the scope, the "&" in the secret, the "@" and "é" in the hint. A value put in raw
// would therefore break an expected text.
TypeParametresOAuth2 Parametres() {
  TypeParametresOAuth2 p;
  p.UrlPasserelle = u"https://passerelle.exemple/oauth"_qs;
  p.PointTermAutorisation = u"https://login.exemple/authorize"_qs;
  p.PointTermPeripherique = u"https://login.exemple/devicecode"_qs;
  p.PointTermJeton = u"https://login.exemple/token"_qs;
  p.IdClient = TypeLoginChiffre::Create(u"client 1"_qs);
  p.SecretClient = TypeMotDePasseChiffre::Create(u"s&cret"_qs);
  p.Etendue = u"smtp offline_access"_qs;
  p.LoginHint = u"vs@lycée.fr"_qs;
  p.AvecPkce = true;
  return p;
}

// RFC 7636 appendix B: the verifier and its challenge.
TEST(AutorisationOAuth2, DefiPkceEtBase64Url) {
  // With S256 the challenge is the SHA-256 of the verifier's ASCII text, written in unpadded
  // base64url. The 32 bytes of the digest give the 43 characters expected here.
  EXPECT_EQ(DefiPkce(u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_qs),
            u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_qs);
  // The bytes fb ff split into the six-bit values 62, 63 and 60. Plain base64 would write "+/8=";
  // the URL alphabet puts "-" and "_" for the first two and the padding is dropped.
  EXPECT_EQ(Base64Url(QByteArray::fromHex("fbff")), u"-_8"_qs);
  const QString etat = ValeurAleatoire(10);
  const QString verificateur = ValeurAleatoire(32);
  // The argument counts random bytes, not characters: 10 bytes are 80 bits, so 14 characters of
  // six bits, and 32 bytes are 256 bits, so 43 characters. RFC 7636 accepts no verifier shorter
  // than 43.
  EXPECT_EQ(etat.size(), 14);
  EXPECT_EQ(verificateur.size(), 43);
  EXPECT_NE(verificateur, ValeurAleatoire(32));
  EXPECT_TRUE(QRegularExpression(u"^[A-Za-z0-9_-]+$"_qs).match(verificateur).hasMatch());
  // Six equal letters make the change at each position visible: they move forward by 1, 2, 3, 4, 0
  // and 1.
  EXPECT_EQ(SelPasserelle(u"aaaaaa"_qs), u"bcdeab"_qs);
}

// The authorisation address and the gateway's /init body: the query
// separator, empty parameters left out, PKCE only when asked, never the
// client secret; the control binds the address and the state.
TEST(AutorisationOAuth2, AdresseDAutorisation) {
  struct Cas {
    const char* nom;
    // Applied to a fresh copy of the parameters, so that no case inherits the changes of the one
    // before.
    std::function<void(TypeParametresOAuth2&)> modifier;
    QString url;
  };
  // The expected challenge is computed with DefiPkce itself, which the test above ties to the
  // RFC's own pair; here only its place in the address is at stake.
  const QString pkce = u"&code_challenge_method=S256&code_challenge="_qs + DefiPkce(u"V"_qs);
  // The redirection is the gateway's address followed by "/callback", encoded whole: its colon and
  // slashes become %3A and %2F.
  const QString redirection = u"&redirect_uri=https%3A%2F%2Fpasserelle.exemple%2Foauth%2Fcallback"_qs;
  const std::vector<Cas> cas = {
      {"complète", [](TypeParametresOAuth2&) {},
       u"https://login.exemple/authorize?response_type=code&client_id=client+1"_qs + redirection +
           u"&scope=smtp+offline_access&state=E"_qs + pkce + u"&login_hint=vs%40lyc%C3%A9e.fr"_qs},
      {"requête déjà là, sans PKCE ni indice",
       [](TypeParametresOAuth2& p) {
         // The endpoint already has a query, so the first added parameter must follow with "&"; a
         // second "?" would become part of the tenant's value.
         p.PointTermAutorisation += u"?tenant=x"_qs;
         p.AvecPkce = false;
         p.LoginHint.clear();
       },
       u"https://login.exemple/authorize?tenant=x&response_type=code&client_id=client+1"_qs + redirection +
           u"&scope=smtp+offline_access&state=E"_qs},
      {"sans étendue", [](TypeParametresOAuth2& p) { p.Etendue.clear(); },
       u"https://login.exemple/authorize?response_type=code&client_id=client+1"_qs + redirection + u"&state=E"_qs +
           pkce + u"&login_hint=vs%40lyc%C3%A9e.fr"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeParametresOAuth2 p = Parametres();
    c.modifier(p);
    // State, verifier and salt are passed in rather than drawn, which makes the address and the
    // control the same at each run.
    const TypeDemandeCodeGrant d = PreparerCodeGrant(p, u"E"_qs, u"V"_qs, u"sel"_qs);
    EXPECT_EQ(d.UrlAutorisation, c.url);
    // This looks for the parameter name, as in "client_secret". The value "s&cret" would show up
    // encoded as "s%26cret", and the comparison of the whole address above rules that out too.
    EXPECT_FALSE(d.UrlAutorisation.contains(u"secret"_qs));
    EXPECT_EQ(d.ParamCallback, u"state=E"_qs);
    // Without PKCE the verifier comes back empty although "V" was passed. CorpsJetonCodeGrant then
    // leaves out code_verifier, in step with an address that announced no challenge.
    EXPECT_EQ(d.Verificateur, p.AvecPkce ? u"V"_qs : QString());
    // The control covers the address exactly as it was built, so any change to the order or the
    // encoding of the parameters changes the control as well.
    EXPECT_EQ(d.Controle, EmpreinteControlePasserelle(c.url, u"state=E"_qs, u"sel"_qs));
    EXPECT_EQ(d.Controle.size(), 64);
    // The body is compared as text, which fixes the order of its three keys. The address goes in
    // unchanged because it holds no character that JSON has to escape; its slashes stay bare.
    EXPECT_EQ(d.CorpsInit, R"({"urlredirect":")" + c.url.toUtf8() + R"(","paramcallback":"state=E","control":")" +
                               d.Controle.toUtf8() + "\"}");
  }
  // Only the state differs between the two calls, so a control made for one request does not fit
  // another with the same address and salt.
  EXPECT_NE(EmpreinteControlePasserelle(u"u"_qs, u"state=E"_qs, u"sel"_qs),
            EmpreinteControlePasserelle(u"u"_qs, u"state=F"_qs, u"sel"_qs));
}

// The bodies of the token requests: empty secret and hint left out.
TEST(AutorisationOAuth2, CorpsDesRequetes) {
  TypeParametresOAuth2 p = Parametres();
  // The "+" must leave as %2B: in a form body a bare "+" is read back as a space and the token
  // would no longer be the same.
  const TypeMotDePasseChiffre jeton = TypeMotDePasseChiffre::Create(u"R+1"_qs);
  // "code=abc" is a ready-made item and is joined as it stands, while the other values are encoded
  // here. The redirect_uri repeats the one of the authorisation address, since OAuth2 requires the
  // two to be identical.
  EXPECT_EQ(CorpsJetonCodeGrant(p, u"code=abc"_qs, u"V"_qs),
            "grant_type=authorization_code&client_id=client+1&client_secret=s%26cret"
            "&redirect_uri=https%3A%2F%2Fpasserelle.exemple%2Foauth%2Fcallback&code=abc&code_verifier=V");
  // The device request carries no client secret, although the parameters hold one.
  EXPECT_EQ(CorpsDemandePeripherique(p), "client_id=client+1&scope=smtp+offline_access&login_hint=vs%40lyc%C3%A9e.fr");
  // The device code is encoded like any other value, "D/1" becoming "D%2F1", and so are the colons
  // of the grant type's URN.
  EXPECT_EQ(CorpsInterrogationPeripherique(p, u"D/1"_qs),
            "client_id=client+1&client_secret=s%26cret&device_code=D%2F1"
            "&grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code");
  EXPECT_EQ(CorpsActualisation(p, jeton),
            "grant_type=refresh_token&client_id=client+1&client_secret=s%26cret&refresh_token=R%2B1");
  p.SecretClient = TypeMotDePasseChiffre::Create(QString());
  p.LoginHint.clear();
  // AvecPkce is still true in these parameters: the empty verifier alone makes code_verifier
  // disappear. An empty value removes its whole parameter, rather than leaving a bare
  // "client_secret=" in the body.
  EXPECT_EQ(CorpsJetonCodeGrant(p, u"code=abc"_qs, QString()),
            "grant_type=authorization_code&client_id=client+1"
            "&redirect_uri=https%3A%2F%2Fpasserelle.exemple%2Foauth%2Fcallback&code=abc");
  EXPECT_EQ(CorpsDemandePeripherique(p), "client_id=client+1&scope=smtp+offline_access");
  EXPECT_EQ(CorpsActualisation(p, jeton), "grant_type=refresh_token&client_id=client+1&refresh_token=R%2B1");
}

// The code item the gateway gives back, taken as received once its state
// is the one sent.
TEST(AutorisationOAuth2, ItemCodeDeLaPasserelle) {
  const QString absent = u"Réponse incorrecte du serveur, le code d'autorisation n'est pas spécifié."_qs;
  const QString autreEtat =
      u"Réponse incorrecte du serveur, elle ne répond pas à la demande d'autorisation envoyée."_qs;
  // A missing state is treated like a different one, and parameter names are compared with their
  // case, so "CODE" does not count as the code. The item keeps both its "code=" and its encoding:
  // CorpsJetonCodeGrant joins it unchanged, and encoding "%2F" again would give "%252F".
  const struct {
    QByteArray corps;
    QString item;  // empty: the error
    QString erreur;
  } cas[] = {
      {"state=E&code=0.A%2Fb&session_state=z", u"code=0.A%2Fb"_qs, {}},
      {"code=x&state=E", u"code=x"_qs, {}},
      {"state=E&CODE=x", {}, absent},
      {"state=E", {}, absent},
      {"state=F&code=x", {}, autreEtat},
      {"code=x", {}, autreEtat},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.corps.toStdString());
    try {
      EXPECT_EQ(ItemCodeAutorisation(c.corps, u"state=E"_qs), c.item);
      // Reached only when the call returned. A case that expects an error fails here if nothing
      // was raised, and one that expects an item fails in the handler, where its expected message
      // is empty.
      EXPECT_TRUE(c.erreur.isEmpty());
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.erreur);
    }
  }
}

// The device authorisation reply: both spellings of the address, the
// interval, the refusals.
TEST(AutorisationOAuth2, ReponsePeripherique) {
  const QString json = u"application/json"_qs;
  struct Cas {
    const char* nom;
    QString statut, type;
    QByteArray corps;
    QString url, urlComplete;
    // In milliseconds, whereas the replies count in seconds: an interval of 8 is read as 8000.
    int64_t intervalle;
    QString erreur;  // the start of the message; empty: read
  };
  // The second case gathers the tolerances: the address under "verification_url", the lifetime as
  // the string "900", a charset after the media type, and no interval, for which the 5 seconds of
  // RFC 8628 apply. In the third, a reply with status 200 is still refused because neither
  // spelling of the address is there.
  const std::vector<Cas> cas = {
      {"uri, intervalle 8",
       u"200"_qs,
       json,
       R"({"device_code":"D","user_code":"U","verification_uri":"https://v/","verification_uri_complete":"https://v/?c=U","expires_in":900,"interval":8})",
       u"https://v/"_qs,
       u"https://v/?c=U"_qs,
       8000,
       {}},
      {"url, sans intervalle",
       u"200"_qs,
       u"application/json; charset=utf-8"_qs,
       R"({"device_code":"D","user_code":"U","verification_url":"https://v/","expires_in":"900"})",
       u"https://v/"_qs,
       {},
       5000,
       {}},
      {"sans adresse",
       u"200"_qs,
       json,
       R"({"device_code":"D","user_code":"U","expires_in":900})",
       {},
       {},
       0,
       u"La réponse du serveur ne contient pas le paramètre \"verification_uri\" :\r\n"_qs},
      {"refus",
       u"400"_qs,
       json,
       R"({"error":"invalid_client"})",
       {},
       {},
       0,
       u"Rejet de la demande de jeton (code 400, Bad Request). Message du serveur :\r\n{\"error\":\"invalid_client\"}"_qs},
      {"type média",
       u"200"_qs,
       u"text/html"_qs,
       "<html/>",
       {},
       {},
       0,
       u"Le serveur a répondu avec le type média text/html et non application/json."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    try {
      // The same reason phrase is given to each case; it shows only in the message of the one with
      // status 400.
      const TypeReponsePeripherique r = LireReponsePeripherique(c.statut, u"Bad Request"_qs, c.type, c.corps);
      EXPECT_TRUE(c.erreur.isEmpty());
      EXPECT_EQ(r.CodePeripherique, u"D"_qs);
      EXPECT_EQ(r.CodeUtilisateur, u"U"_qs);
      EXPECT_EQ(r.UrlVerification, c.url);
      EXPECT_EQ(r.UrlVerificationComplete, c.urlComplete);
      EXPECT_EQ(r.DureeVieMs, 900'000);
      EXPECT_EQ(r.IntervalleMs, c.intervalle);
    } catch (const Exception& e) {
      // Needed before the next check: each string starts with the empty string, so an unexpected
      // exception would pass unnoticed in a case that should be read.
      ASSERT_FALSE(c.erreur.isEmpty()) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().startsWith(c.erreur)) << e.Message().toStdString();
    }
  }
}

// A token reply: read whole or not at all; a refresh keeps the refresh
// token that it does not replace; the trace hides every token.
TEST(AutorisationOAuth2, InterpreterReponseJetons) {
  const QString json = u"application/json; charset=utf-8"_qs;
  struct Cas {
    const char* nom;
    QString statut, type;
    QByteArray corps;
    // True for a first request, whose reply must bring a refresh token; false for a refresh, where
    // a missing or empty one leaves "R1" in place.
    bool obligatoire;
    const char* acces;  // null: refused, nothing changed
    const char* actualisation;
    QString erreur;
  };
  const std::vector<Cas> cas = {
      {"complète",
       u"200"_qs,
       json,
       R"({"access_token":"A2","expires_in":3600,"refresh_token":"R2"})",
       true,
       "A2",
       "R2",
       {}},
      {"actualisation sans nouveau jeton",
       u"200"_qs,
       json,
       R"({"access_token":"A2","expires_in":60})",
       false,
       "A2",
       "R1",
       {}},
      {"actualisation, jeton vide",
       u"200"_qs,
       json,
       R"({"access_token":"A2","expires_in":60,"refresh_token":""})",
       false,
       "A2",
       "R1",
       {}},
      {"demande sans jeton d'actualisation", u"200"_qs, json, R"({"access_token":"A2","expires_in":60})", true, nullptr,
       nullptr, u"La réponse du serveur ne contient pas le paramètre \"refresh_token\" :"_qs},
      {"sans durée", u"200"_qs, json, R"({"access_token":"A2","refresh_token":"R2"})", true, nullptr, nullptr,
       u"La réponse du serveur ne contient pas le paramètre \"expires_in\" :"_qs},
      {"refus", u"400"_qs, json, R"({"error":"invalid_grant"})", true, nullptr, nullptr,
       u"Rejet de la demande de jeton (code 400, Bad Request). Message du serveur :\r\n"_qs},
      {"type média", u"200"_qs, u"text/json"_qs, R"({"access_token":"A2","expires_in":60})", false, nullptr, nullptr,
       u"Le serveur a répondu avec le type média text/json et non application/json."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Recognisable starting values, so that the checks below can tell a kept field from a replaced
    // one.
    TypeJetonsOAuth jetons{false, TypeMotDePasseChiffre::Create(u"A1"_qs), TypeMotDePasseChiffre::Create(u"R1"_qs),
                           1000};
    TCustomTraceur traceur{QString()};
    try {
      // The last argument is the present instant, from which the expiry is counted.
      InterpreterReponseJetons(c.statut, u"Bad Request"_qs, c.type, c.corps, c.obligatoire, jetons, &traceur, 5000);
      EXPECT_TRUE(c.erreur.isEmpty());
    } catch (const Exception& e) {
      // An unexpected exception in a case with no expected message gets through this check, but
      // the tokens would then still be the old ones and the comparison with "A2" below fails.
      EXPECT_TRUE(e.Message().startsWith(c.erreur)) << e.Message().toStdString();
    }
    // Checked after success and failure alike: a null expectation stands for the starting value,
    // which shows that a refused reply left no field half updated.
    EXPECT_EQ(jetons.JetonAcces.EnClair(), QString::fromUtf8(c.acces ? c.acces : "A1"));
    EXPECT_EQ(jetons.JetonActualisation.EnClair(), QString::fromUtf8(c.actualisation ? c.actualisation : "R1"));
    // Only a first request that succeeds sets the flag. The refresh cases start with it false and
    // leave it so.
    EXPECT_EQ(jetons.AvecJetons, c.acces && c.obligatoire);
    // The lifetime is turned from seconds into milliseconds and added to the instant: 5000 +
    // 3,600,000 for the first request, 5000 + 60,000 for a refresh. A refused reply keeps the
    // expiry at 1000.
    EXPECT_EQ(jetons.ExpirationJetonAcces, c.acces ? 5000 + (c.obligatoire ? 3'600'000 : 60'000) : 1000);
  }
  // The first token holds an escaped quote: a mask that stopped there would leave the end of the
  // token in the trace. The spacing and the token type stay readable.
  EXPECT_EQ(CorpsMasque(R"({"access_token": "A\"2","token_type":"Bearer","refresh_token":"R2"})"),
            uR"({"access_token": "****","token_type":"Bearer","refresh_token":"****"})"_qs);
}

// How one polling reply is classed. Status 428 means waiting even with an empty body; with 400 the
// error code decides and must match whole, so "authorization_pending_x" does not count as pending.
// Terminee says only that polling is over: it covers a refusal as well as the 200 that brings the
// code.
TEST(AutorisationOAuth2, JugerInterrogation) {
  const struct {
    const char* statut;
    QByteArray corps;
    TypeIssueInterrogation issue;
  } cas[] = {
      {"428", "", TypeIssueInterrogation::EnAttente},
      {"400", R"({"error":"authorization_pending"})", TypeIssueInterrogation::EnAttente},
      {"400", R"({"error":"slow_down"})", TypeIssueInterrogation::Ralentir},
      {"400", R"({"error":"expired_token"})", TypeIssueInterrogation::Terminee},
      {"400", R"({"error":"authorization_pending_x"})", TypeIssueInterrogation::Terminee},
      {"200", "state=E&code=x", TypeIssueInterrogation::Terminee},
  };
  for (const auto& c : cas)
    EXPECT_EQ(JugerInterrogation(QString::fromLatin1(c.statut), c.corps), c.issue) << c.corps.toStdString();
}

// Secrets go to https addresses only, or in clear to the loopback.
TEST(AutorisationOAuth2, AdressesAcceptees) {
  const struct {
    const char* url;
    bool accepte;
  } cas[] = {
      {"https://login.exemple/oauth2/token", true},
      {"http://login.exemple/oauth2/token", false},
      {"http://127.0.0.1:8080/token", true},
      {"http://localhost/token", true},
      {"http://[::1]:99/token", true},
      {"http://127.0.0.2/token", false},
      {"ftp://login.exemple/token", false},
      {"", false},
  };
  for (const auto& c : cas) EXPECT_EQ(AdresseOAuthAcceptee(QString::fromUtf8(c.url)), c.accepte) << c.url;
  // The same rule in the form that raises instead of returning false.
  EXPECT_THROW(VerifierAdresseOAuth(u"http://login.exemple/token"_qs), Exception);
}

// The polling while the user signs in: "slow_down" lengthens the interval
// by five seconds and polling goes on; the deadline ends it without a
// request; failures in a row end it after three, each kept as the error;
// any other answer ends it with that answer kept.
using InterrogationAutorisation = test::TPoolHttpEssai;
// TEST_F takes its fixture's name as the suite name, hence the alias; pool_ and origine_ come from
// that fixture.
TEST_F(InterrogationAutorisation, FinsDeLInterrogation) {
  using Etat = TInterrogationAutorisation::TypeEtat;
  const IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  const QString entetes = QString::fromUtf16(kEnteteFormulaireOAuth);
  TClientHttp client(pool_->GetSession(), u"127.0.0.1"_qs, origine_.Port());
  // The polling reads this variable as its clock, by reference: time moves only when the test
  // assigns it, and the variable must outlive the object.
  TypeInstantCompteur maintenant = 1000;
  // The first interval is 1000 ms and the deadline is the instant 5000 on the test's clock.
  TInterrogationAutorisation interrogation(&client, attente.get(), u"/t"_qs, false, entetes, "corps", 1000, nullptr,
                                           5000, [&maintenant] { return maintenant; });
  // Each call replaces the reply served at /t, always with status 400, so only the error code in
  // the body changes the outcome.
  const auto repondre = [this](const QByteArray& erreur) {
    origine_.Route("/t", {400, "Bad Request", {"Content-Type: application/json"}, R"({"error":")" + erreur + "\"}"});
  };
  repondre("slow_down");
  EXPECT_EQ(interrogation.Interroger(), Etat::EnCours);
  EXPECT_EQ(interrogation.IntervalleMs(), 6000);
  repondre("authorization_pending");
  EXPECT_EQ(interrogation.Interroger(), Etat::EnCours);
  // A pending answer keeps the lengthened interval, 1000 + 5000, and does not go back to the first
  // one.
  EXPECT_EQ(interrogation.IntervalleMs(), 6000);
  // Exactly the deadline, which already counts as expired.
  maintenant = 5000;
  EXPECT_EQ(interrogation.Interroger(), Etat::Expiree);
  EXPECT_EQ(interrogation.Interroger(), Etat::Expiree);
  // Two requests for four calls: the two made after the deadline sent nothing. The check is an
  // ASSERT because the next lines index into the list.
  ASSERT_EQ(origine_.Requetes().size(), 2);
  EXPECT_EQ(origine_.Requetes()[0].corps, "corps");
  EXPECT_EQ(origine_.Requetes()[0].Entete("Content-Type"), "application/x-www-form-urlencoded");

  // A listener is opened only to obtain a port number, then closed, so that connections to that
  // port are refused.
  uint16_t portFerme = 0;
  ::close(test::EcouterBoucleLocaleEssai(portFerme));
  TClientHttp absent(pool_->GetSession(), u"127.0.0.1"_qs, portFerme);
  TInterrogationAutorisation echecs(&absent, attente.get(), u"/t"_qs, false, entetes, "corps", 1000, nullptr);
  // Runs up to one call short of the limit: with a limit of three, two failures leave the polling
  // going and the call after the loop is the third.
  for (int i = 1; i < TInterrogationAutorisation::kErreursSuccessivesMax; ++i) {
    EXPECT_EQ(echecs.Interroger(), Etat::EnCours);
    EXPECT_FALSE(echecs.Erreur().isEmpty());
  }
  EXPECT_EQ(echecs.Interroger(), Etat::EnEchec);

  repondre("expired_token");
  TInterrogationAutorisation finie(&client, attente.get(), u"/t"_qs, false, entetes, "corps", 1000, nullptr);
  // Repondu does not mean that access was granted: this reply is a refusal. The status, media type
  // and body are kept so that the caller can interpret them.
  EXPECT_EQ(finie.Interroger(), Etat::Repondu);
  EXPECT_EQ(finie.Statut(), u"400"_qs);
  EXPECT_EQ(finie.TypeMedia(), u"application/json"_qs);
  EXPECT_EQ(finie.Corps(), R"({"error":"expired_token"})");
}

}  // namespace
}  // namespace orvane
