#include "assistance/rapport_erreur.h"

#include "foundation/base/exceptions.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace orvane {
namespace {

OV_DECLARER_EXCEPTION(EEssaiIgnoree, Exception);
OV_DECLARER_EXCEPTION(EEssaiDeriveeIgnoree, EEssaiIgnoree);
OV_DECLARER_EXCEPTION(EEssaiSimple, Exception);

// The simple-message list is searched first, descendants included.
TEST(RapportErreur, ClassementDesExceptions) {
  const std::vector<TClasseException> ignorees{ClasseException<EEssaiIgnoree>()};
  const std::vector<TClasseException> simples{ClasseException<EEssaiSimple>(), ClasseException<EEssaiDeriveeIgnoree>()};
  const EEssaiIgnoree ignoree(u"i"_qs);
  const EEssaiDeriveeIgnoree derivee(u"d"_qs);
  const EEssaiSimple simple(u"s"_qs);
  const EConvertError autre(u"a"_qs);
  const std::runtime_error standard("r");
  struct Cas {
    const std::exception* e;
    bool listesVides;
    TTraitementException attendu;
  };
  const Cas cas[] = {
      {&ignoree, false, TTraitementException::Ignoree},      {&derivee, false, TTraitementException::MessageSimple},
      {&simple, false, TTraitementException::MessageSimple}, {&autre, false, TTraitementException::Rapport},
      {&standard, false, TTraitementException::Rapport},     {&ignoree, true, TTraitementException::Rapport},
      {&simple, true, TTraitementException::Rapport},
  };
  for (const Cas& c : cas) {
    const std::vector<TClasseException> vide;
    EXPECT_EQ(ClasserException(*c.e, c.listesVides ? vide : ignorees, c.listesVides ? vide : simples), c.attendu)
        << c.e->what() << " " << c.listesVides;
  }
}

TEST(RapportErreur, SecretsMasques) {
  const struct {
    QString texte, attendu;
  } cas[] = {
      {u"échec de https://jean:s3cret@hote.local/chemin"_qs, u"échec de https://***@hote.local/chemin"_qs},
      {u"Authorization: Bearer abc.def\r\nHost: x"_qs, u"Authorization: ***\r\nHost: x"_qs},
      {u"cookie: SID=42; autre=1"_qs, u"cookie: ***"_qs},
      {u"Api-Key: 0123456789"_qs, u"Api-Key: ***"_qs},
      {u"login=jean&password=s3cret&x=1"_qs, u"login=jean&password=***&x=1"_qs},
      {u"MDP=s3cret fin"_qs, u"MDP=*** fin"_qs},
      {u"rien de secret: 12 fois"_qs, u"rien de secret: 12 fois"_qs},
      // OAuth parameters, in a query or a form.
      {u"GET /retour?code=abc123&state=xyz HTTP/1.1"_qs, u"GET /retour?code=***&state=*** HTTP/1.1"_qs},
      {u"grant_type=refresh_token&refresh_token=R1&client_secret=S2;"_qs,
       u"grant_type=refresh_token&refresh_token=***&client_secret=***;"_qs},
      {u"Access_Token=A.b-c fin"_qs, u"Access_Token=*** fin"_qs},
      {u"error_code=42&zipcode=69000&etat=1"_qs, u"error_code=42&zipcode=69000&etat=1"_qs},
      // A bearer token outside any header, and the word alone.
      {u"jeton : Bearer eyJhbGciOi.x_y-z== reçu"_qs, u"jeton : Bearer *** reçu"_qs},
      {u"\"token_type\":\"Bearer\""_qs, u"\"token_type\":\"Bearer\""_qs},
      // JSON token members, escaped quotes included.
      {uR"({"access_token": "A\"2", "token_type":"Bearer","refresh_token":"R2","expires_in":3600})"_qs,
       uR"({"access_token": "***", "token_type":"Bearer","refresh_token":"***","expires_in":3600})"_qs},
      {uR"({"client_secret":"s","code":"c","state":"e","id_token":"i"})"_qs,
       uR"({"client_secret":"***","code":"***","state":"***","id_token":"***"})"_qs},
      // SMTP authentication arguments; the next line is another's.
      {u">> AUTH PLAIN AGplYW4AczNjcmV0\r\n"_qs, u">> AUTH PLAIN ***\r\n"_qs},
      {u"auth login amVhbg=="_qs, u"auth login ***"_qs},
      {u"AUTH XOAUTH2 dXNlcj1q"_qs, u"AUTH XOAUTH2 ***"_qs},
      {u"AUTH LOGIN\r\n334 VXNlcm5hbWU6"_qs, u"AUTH LOGIN\r\n334 VXNlcm5hbWU6"_qs},
      // The other usual names, an encoded underscore; names that only start alike.
      {u"user=jean&pwd=a1&passwd=b2&secret=c3"_qs, u"user=jean&pwd=***&passwd=***&secret=***"_qs},
      {u"?token=T.1&apikey=K2 fin"_qs, u"?token=***&apikey=*** fin"_qs},
      {u"redirect?access%5Ftoken=A1&Refresh%5fToken=R2"_qs, u"redirect?access%5Ftoken=***&Refresh%5fToken=***"_qs},
      {uR"({"token":"t","secret":"s","pwd":"p"})"_qs, uR"({"token":"***","secret":"***","pwd":"***"})"_qs},
      {u"tokens_count=3&token_type=Bearer&secretaire=Anne&pwdx=1&apikeys=2"_qs,
       u"tokens_count=3&token_type=Bearer&secretaire=Anne&pwdx=1&apikeys=2"_qs},
      // The key's name with its underscore, plain, encoded and as a JSON member; longer names stay.
      {u"api_key=K1&Api%5FKey=K2 fin"_qs, u"api_key=***&Api%5FKey=*** fin"_qs},
      {uR"({"api_key":"k","api_keys":2})"_qs, uR"({"api_key":"***","api_keys":2})"_qs},
      {u"api_keys=2&api_key_id=3"_qs, u"api_keys=2&api_key_id=3"_qs},
      // A Basic credential outside a header (Base64 of "jean:s3cret"); the word before plain words.
      {u"envoyé : Basic amVhbjpzM2NyZXQ= refusé"_qs, u"envoyé : Basic *** refusé"_qs},
      {u"WWW-Authenticate: Basic realm=\"orvane\"; Basic authentication failed; basic test"_qs,
       u"WWW-Authenticate: Basic realm=\"orvane\"; Basic authentication failed; basic test"_qs},
      // A French label with its value; the words in a sentence.
      {u"Identifiant : jean\r\nMot de passe : s3 cr3t\r\nServeur : x"_qs,
       u"Identifiant : jean\r\nMot de passe : ***\r\nServeur : x"_qs},
      {u"mot de passe\u00a0: abc"_qs, u"mot de passe\u00a0: ***"_qs},
      {u"Mot de passe oublié ? Mot de passe incorrect. Mot de passe :\r\nsuite"_qs,
       u"Mot de passe oublié ? Mot de passe incorrect. Mot de passe :\r\nsuite"_qs},
      // Answers alone on the line after a 334 challenge, raw or traced; a reply after one stays.
      {u"AUTH LOGIN\r\n334 VXNlcm5hbWU6\r\namVhbg==\r\n334 UGFzc3dvcmQ6\r\nczNjcmV0\r\n235 2.7.0 OK"_qs,
       u"AUTH LOGIN\r\n334 VXNlcm5hbWU6\r\n***\r\n334 UGFzc3dvcmQ6\r\n***\r\n235 2.7.0 OK"_qs},
      {u"<< 334 UGFzc3dvcmQ6<cr><lf>\r\n>> czNjcmV0<cr><lf>\r\n"_qs,
       u"<< 334 UGFzc3dvcmQ6<cr><lf>\r\n>> ***<cr><lf>\r\n"_qs},
      {u"334 UGFzc3dvcmQ6\r\n535 5.7.8 Authentication failed\r\nx 334 y\r\nczNjcmV0"_qs,
       u"334 UGFzc3dvcmQ6\r\n535 5.7.8 Authentication failed\r\nx 334 y\r\nczNjcmV0"_qs},
      // Unpaired surrogates go as U+FFFD, a pair stays, and every rule still applies.
      {QChar(0xDC00) + u"\U0001F600?access_token=A1\r\nBearer B2\r\nAUTH PLAIN AGo=\r\nhttps://j:s@h/"_qs +
           QChar(0xD83D),
       u"\uFFFD\U0001F600?access_token=***\r\nBearer ***\r\nAUTH PLAIN ***\r\nhttps://***@h/\uFFFD"_qs},
  };
  for (const auto& c : cas) EXPECT_EQ(MasquerSecrets(c.texte), c.attendu) << c.texte.toStdString();
}

TEST(RapportErreur, CommentaireNettoyeEtRepetitions) {
  const QDateTime premiere(QDate(2024, 3, 5), QTime(8, 5, 9));
  const struct {
    QString commentaire;
    int32_t nombre;
    QString attendu;
  } cas[] = {
      {u"<b>l'écran</b>"_qs, 1, u" b l écran /b "_qs},
      {u"texte"_qs, 0, u"texte"_qs},
      {u"texte"_qs, 3, u"texte (Cette erreur est apparue 3 fois depuis le 05/03/2024 à 08:05:09)"_qs},
      {QString(), 2, u"Cette erreur est apparue 2 fois depuis le 05/03/2024 à 08:05:09"_qs},
  };
  for (const auto& c : cas)
    EXPECT_EQ(NettoyerCommentaire(CommentaireAvecRepetitions(c.commentaire, c.nombre, premiere)), c.attendu);
}

TEST(RapportErreur, DateMachineSelonLeFuseau) {
  const char* ancien = std::getenv("TZ");
  const QByteArray sauve = ancien ? QByteArray(ancien) : QByteArray();
  const QDateTime instant = QDateTime(QDate(2024, 1, 15), QTime(12, 30, 0, 7), Qt::UTC);
  const struct {
    const char* tz;
    QString attendu;
  } cas[] = {
      {"UTC", u"2024-01-15T12:30:00.007Z"_qs},
      {"America/New_York", u"2024-01-15T07:30:00.007-05:00"_qs},
      {"Asia/Kolkata", u"2024-01-15T18:00:00.007+05:30"_qs},
  };
  for (const auto& c : cas) {
    qputenv("TZ", c.tz);
    tzset();
    EXPECT_EQ(DateMachine(instant), c.attendu) << c.tz;
  }
  if (ancien)
    qputenv("TZ", sauve);
  else
    qunsetenv("TZ");
  tzset();
}

// The document's elements in order, empty values as empty elements; an
// unpaired surrogate goes as U+FFFD, the text after it kept.
TEST(RapportErreur, DocumentXml) {
  TypeValeursRapportErreur v;
  v.NomProduit = u"Console"_qs;
  v.PaysDistrib = u"FR"_qs;
  v.Version = {7, 0, 12};
  v.Plateforme = u"64bit"_qs;
  v.AdresseErreur = u"console+1A2F"_qs;
  v.IdMachine = u"poste.ecole.local"_qs;
  v.ClassName = u"EConvertError"_qs;
  v.CauseTechnique = u"échec https://a:b@h/ <x>"_qs;
  v.Commentaire = u"<a>"_qs + QChar(0xD800) + u"suite"_qs;
  v.FormatDecimal = u","_qs;
  v.DateErreur = QDateTime(QDate(2024, 1, 15), QTime(12, 30), Qt::UTC);
  v.Admin = true;
  const QByteArray xml = GenererXml(v);
  EXPECT_TRUE(xml.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << xml.toStdString();

  // Elements as "<nom attributs>", texts as themselves, ends as "/".
  QXmlStreamReader lecteur(xml);
  QString parcours;
  while (!lecteur.atEnd()) {
    lecteur.readNext();
    if (lecteur.isStartElement()) {
      parcours += u'<' + lecteur.name().toString();
      for (const QXmlStreamAttribute& a : lecteur.attributes())
        parcours += u' ' + a.name().toString() + u'=' + a.value().toString();
      parcours += u'>';
    } else if (lecteur.isCharacters()) {
      parcours += lecteur.text().toString();
    } else if (lecteur.isEndElement()) {
      parcours += u'/';
    }
  }
  ASSERT_FALSE(lecteur.hasError()) << lecteur.errorString().toStdString();
  EXPECT_EQ(parcours,
            u"<RapportErreur version=1.0><IdentificationErreur>"
            "<Produit NomProduit=Console PaysDistrib=FR Plateforme=64bit>"
            "<TypeVersion><Numero>7/<Numero>0/<Numero>12//<AdresseErreur>console+1A2F///"
            "<IdentificationClient><IdClient>/<IdMachine>poste.ecole.local/<Os>//"
            "<ClassName>EConvertError/<CauseTechnique>échec https://***@h/ <x>/<Commentaire> a \uFFFDsuite/"
            "<FormatDecimal>,/<DateMachine>"_qs +
                DateMachine(v.DateErreur) + u"/<AffichageCourant>/<Debug>False/<DisqueDistant>False/<Admin>True//"_qs);
}

}  // namespace
}  // namespace orvane
