#include "foundation/network/url_decomposee.h"

#include "foundation/network/exception_winhttp.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct CasUrl {
  const char* nom;
  QString url;
  bool https;
  QString protocole;
  QString serveur;
  uint16_t port;
  QString identifiant;
  QString motDePasse;
  QString chemin;
  QString extra;
};

TEST(UrlDecomposee, UrlsDecomposees) {
  const CasUrl cas[] = {
      {"https en capitales",
       u"HTTPS://Serveur.Exemple:8443/p?q=1"_qs,
       true,
       u"https"_qs,
       u"Serveur.Exemple"_qs,
       8443,
       {},
       {},
       u"/p"_qs,
       u"?q=1"_qs},
      {"http, port par défaut", u"http://serveur/"_qs, false, u"http"_qs, u"serveur"_qs, 80, {}, {}, u"/"_qs, {}},
      {"https, port par défaut, sans chemin",
       u"https://serveur"_qs,
       true,
       u"https"_qs,
       u"serveur"_qs,
       443,
       {},
       {},
       {},
       {}},
      {"schéma à soi", u"xyz://hote/chemin/page"_qs, false, u"xyz"_qs, u"hote"_qs, 80, {}, {}, u"/chemin/page"_qs, {}},
      {"schéma à soi avec chiffres", u"Orvane2://hote:81"_qs, false, u"Orvane2"_qs, u"hote"_qs, 81, {}, {}, {}, {}},
      {"réservation +", u"http://+:80/Orvane/"_qs, false, u"http"_qs, u"+"_qs, 80, {}, {}, u"/Orvane/"_qs, {}},
      {"réservation *", u"https://*:8443/"_qs, true, u"https"_qs, u"*"_qs, 8443, {}, {}, u"/"_qs, {}},
      {"identifiants", u"http://jean:s%40cret:x@hote:8080/a#b"_qs, false, u"http"_qs, u"hote"_qs, 8080, u"jean"_qs,
       u"s%40cret:x"_qs, u"/a"_qs, u"#b"_qs},
      {"identifiant seul", u"http://jean@hote"_qs, false, u"http"_qs, u"hote"_qs, 80, u"jean"_qs, {}, {}, {}},
      {"IPv6", u"https://[::1]:4443/x?y#z"_qs, true, u"https"_qs, u"[::1]"_qs, 4443, {}, {}, u"/x"_qs, u"?y#z"_qs},
      {"requête sans chemin", u"http://hote?a=1/b"_qs, false, u"http"_qs, u"hote"_qs, 80, {}, {}, {}, u"?a=1/b"_qs},
      {"port vide", u"http://hote:/"_qs, false, u"http"_qs, u"hote"_qs, 80, {}, {}, u"/"_qs, {}},
      {"hôte accentué", u"http://café.exemple/"_qs, false, u"http"_qs, u"café.exemple"_qs, 80, {}, {}, u"/"_qs, {}},
  };
  for (const CasUrl& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeUrlDecomposee u;
    ASSERT_TRUE(u.TrySetUrlComplete(c.url));
    EXPECT_EQ(u.Https, c.https);
    EXPECT_EQ(u.Protocole, c.protocole);
    EXPECT_EQ(u.NomServeur, c.serveur);
    EXPECT_EQ(u.PortTcp, c.port);
    EXPECT_EQ(u.Identifiant, c.identifiant);
    EXPECT_EQ(u.MotDePasse, c.motDePasse);
    EXPECT_EQ(u.ParamUrl, c.chemin);
    EXPECT_EQ(u.ExtraInfo, c.extra);
    EXPECT_EQ(TypeUrlDecomposee::Create(c.url).NomServeur, c.serveur);
  }
}

TEST(UrlDecomposee, UrlsRefusees) {
  struct Cas {
    const char* nom;
    QString url;
    QString protocole;  // what is left in Protocole
    uint32_t code;
  };
  const Cas cas[] = {
      {"sans schéma", u"serveur/chemin"_qs, {}, ERROR_WINHTTP_INVALID_URL},
      {"sans //", u"http:serveur"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"schéma à soi sans //", u"localhost:8080/x"_qs, u"localhost"_qs, ERROR_WINHTTP_INVALID_URL},
      {"hôte vide", u"http:///chemin"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"port trop grand", u"http://hote:65536/"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"port nul", u"http://hote:0/"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"port non numérique", u"http://hote:8o/"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"blanc dans l'hôte", u"http://ho te/"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"crochet non fermé", u"http://[::1/"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"après le crochet", u"http://[::1]x/"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"saut de ligne", u"http://hote/a\nb"_qs, u"http"_qs, ERROR_WINHTTP_INVALID_URL},
      {"vide", QString(), {}, ERROR_WINHTTP_INVALID_URL},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeUrlDecomposee u;
    u.Protocole = u"avant"_qs;
    EXPECT_FALSE(u.TrySetUrlComplete(c.url));
    EXPECT_EQ(u.Protocole, c.protocole);
    TypeComposantsUrl composants;
    uint32_t code = 0;
    if (!c.protocole.isEmpty()) {
      EXPECT_FALSE(DecouperUrlHttp(u"http"_qs + c.url.mid(c.protocole.size()), composants, code));
      EXPECT_EQ(code, c.code);
    }
  }
  TypeComposantsUrl composants;
  uint32_t code = 0;
  EXPECT_FALSE(DecouperUrlHttp(u"ftp://hote/"_qs, composants, code));
  EXPECT_EQ(code, ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
}

TEST(UrlDecomposee, Composition) {
  struct Cas {
    const char* nom;
    QString url;
    QString composee;
  };
  const Cas cas[] = {
      {"schéma à soi rendu", u"xyz://hote/chemin/page"_qs, u"xyz://hote/chemin/page"_qs},
      {"port par défaut omis", u"HTTPS://Hote:443/p?q=1#f"_qs, u"https://Hote/p?q=1#f"_qs},
      {"port explicite gardé", u"http://hote:8080"_qs, u"http://hote:8080"_qs},
      {"identifiants", u"http://jean:mot@hote/a"_qs, u"http://jean:mot@hote/a"_qs},
      {"identifiant seul", u"https://jean@[::1]:4443/"_qs, u"https://jean@[::1]:4443/"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeUrlDecomposee u = TypeUrlDecomposee::Create(c.url);
    QString url;
    ASSERT_TRUE(u.TryGetUrlComplete(url));
    EXPECT_EQ(url, c.composee);
    EXPECT_EQ(u.Composer(), c.composee);
    EXPECT_EQ(TypeUrlDecomposee::Create(url).NomServeur, u.NomServeur);
  }
  TypeUrlDecomposee sansHote;
  QString url = u"avant"_qs;
  EXPECT_FALSE(sansHote.TryGetUrlComplete(url));
  EXPECT_EQ(url, QString());
  TypeUrlDecomposee controle = TypeUrlDecomposee::Create(u"http://hote/a"_qs);
  controle.ParamUrl = u"/a\r\nX: 1"_qs;
  EXPECT_FALSE(controle.TryGetUrlComplete(url));
  EXPECT_THROW(controle.Composer(), EExceptionWinhttp);
}

TEST(UrlDecomposee, AuthentificationBasique) {
  const std::pair<QString, QString> cas[] = {
      {u"http://hote/"_qs, QString()},
      {u"http://Aladdin:open%20sesame@hote/"_qs, u"Authorization: Basic QWxhZGRpbjpvcGVuJTIwc2VzYW1l"_qs},
      {u"http://jean@hote/"_qs, u"Authorization: Basic amVhbjo="_qs},
      // RFC 7617: the UTF-8 bytes.
      {u"http://hélène:été@hote/"_qs, u"Authorization: Basic aMOpbMOobmU6w6l0w6k="_qs},
  };
  for (const auto& [url, attendu] : cas)
    EXPECT_EQ(TypeUrlDecomposee::Create(url).AuthentificationBasique(), attendu) << url.toStdString();
}

TEST(UrlDecomposee, CreateLeveLExceptionDuClientHttp) {
  try {
    TypeUrlDecomposee::Create(u"pas une url"_qs);
    FAIL();
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), ERROR_WINHTTP_INVALID_URL);
    EXPECT_EQ(e.Message(), u"Échec de la requête http (WinHttpCrackUrl - 0x00002EE5)\r\nL'URL n'est pas valide"_qs);
    EXPECT_STREQ(e.ClassName(), "EExceptionWinhttp");
  }
  EXPECT_EQ(TexteErreurWinhttp(0), u"Échec de la requête http"_qs);
  EXPECT_EQ(TexteErreurWinhttp(0, u"Api"_qs), u"Échec de la requête http (Api)"_qs);
  EXPECT_EQ(TexteErreurWinhttp(12153), u"Échec de la requête http (0x00002F79)\r\nEntête HTTP invalide."_qs);
  EXPECT_EQ(TexteErreurWinhttp(12999, u"X"_qs),
            u"Échec de la requête http (X - 0x000032C7)\r\nErreur non précisée."_qs);
  EXPECT_EQ(TexteErreurWinhttp(2, u"X"_qs),
            u"Échec de la requête http (X - 0x00000002)\r\nAucun fichier ou dossier de ce nom"_qs);
}

}  // namespace
}  // namespace orvane
