// The capabilities read from an EHLO reply, the mechanism chosen, what a
// probe learns, and the commands of each exchange with what traces show.
#include "mail/smtp/authentification_smtp.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace orvane {
namespace {

using M = TypeMethodeAuthSmtp;

// Sets the bit whose index is the enumerator's value. Order and repeats in the list change
// nothing, and an empty list gives a set for which none() holds.
TypeMethodesAuthSmtp Methodes(std::initializer_list<M> methodes) {
  TypeMethodesAuthSmtp m;
  for (const M x : methodes) m.set(static_cast<size_t>(x));
  return m;
}

// Fills the password and the access token whatever the kind, so that one configuration can yield
// the commands of all four mechanisms. The port stays the default one, which the OAUTHBEARER row
// further down expects as port=587.
TypeConfigSmtp Config(bool avecAuthentification, TypeGenreAuthentificationSmtp genre) {
  TypeConfigSmtp c = ConfigSmtpParDefaut();
  c.NomServeur = u"smtp.lycee.fr"_qs;
  c.AvecAuthentification = avecAuthentification;
  c.GenreAuthentification = genre;
  c.Identifiant = TypeLoginChiffre::Create(u"élève@lycee.fr"_qs);
  c.MotDePasse = TypeMotDePasseChiffre::Create(u"mdp"_qs);
  c.ConfigOAuth.JetonAcces = TypeMotDePasseChiffre::Create(u"jeton"_qs);
  return c;
}

constexpr auto kMotDePasse = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
constexpr auto kOAuth = TypeGenreAuthentificationSmtp::gasOAuth;

TEST(AuthentificationSmtp, CapacitesEtChoixDuMecanisme) {
  // choisie counts only when echec is false; the rows that must raise carry masPlain there as a
  // filler.
  struct Cas {
    const char* nom;
    QStringList lignes;
    TypeGenreAuthentificationSmtp genre;
    TypeMethodesAuthSmtp supportees;
    bool echec;
    M choisie;
  };
  // The password server asked for OAuth shows where the filtering takes place: reading keeps PLAIN
  // and LOGIN although the settings accept neither, and the choice then raises. PLAINX must not
  // set PLAIN's bit; the choice is PLAIN all the same, as with no AUTH line, so supportees alone
  // tells a partial match apart.
  const Cas cas[] = {
      {"PLAIN prefere a LOGIN",
       {u"AUTH LOGIN PLAIN\r\n"_qs},
       kMotDePasse,
       Methodes({M::masPlain, M::masLogin}),
       false,
       M::masPlain},
      {"forme ancienne", {u"AUTH=LOGIN\r\n"_qs}, kMotDePasse, Methodes({M::masLogin}), false, M::masLogin},
      {"lignes qui s'ajoutent",
       {u"AUTH XOAUTH2\r\n"_qs, u"AUTH OAUTHBEARER\r\n"_qs},
       kOAuth,
       Methodes({M::masOauthBearer, M::masXOAuth2}),
       false,
       M::masOauthBearer},
      // Keywords compare without regard to case.
      {"minuscules", {u"auth plain\r\n"_qs}, kMotDePasse, Methodes({M::masPlain}), false, M::masPlain},
      {"aucun AUTH, mot de passe", {u"SIZE 1000\r\n"_qs}, kMotDePasse, {}, false, M::masPlain},
      {"aucun AUTH, OAuth", {}, kOAuth, {}, true, M::masPlain},
      {"OAuth sur un serveur a mots de passe",
       {u"AUTH PLAIN LOGIN\r\n"_qs},
       kOAuth,
       Methodes({M::masPlain, M::masLogin}),
       true,
       M::masPlain},
      {"nom partiel", {u"AUTH PLAINX\r\n"_qs}, kMotDePasse, {}, false, M::masPlain},
  };
  for (const Cas& c : cas) {
    const TypeMethodesAuthSmtp acceptees = MethodesAuthAcceptees(Config(true, c.genre), false);
    TCapacitesSmtp capacites;
    // Lines add to the same capacites: AUTH XOAUTH2 then AUTH OAUTHBEARER must leave both bits
    // set, where overwriting would keep the last one.
    for (const QString& ligne : c.lignes) LireCapacite(ligne, acceptees, capacites);
    EXPECT_EQ(capacites.methodesAuth, c.supportees) << c.nom;
    if (c.echec) {
      try {
        ChoisirMethodeAuth(acceptees, capacites.methodesAuth);
        ADD_FAILURE() << c.nom << ": no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Le serveur SMTP ne supporte pas la méthode d'authentification choisie."_qs);
      }
    } else {
      EXPECT_EQ(ChoisirMethodeAuth(acceptees, capacites.methodesAuth), c.choisie) << c.nom;
    }
  }

  TCapacitesSmtp capacites;
  // The accepted set is empty here, which stops the reading of AUTH lines but not of these three
  // keywords.
  for (const QString& ligne : {u"PIPELINING\r\n"_qs, u"starttls\r\n"_qs, u"SMTPUTF8\r\n"_qs})
    LireCapacite(ligne, {}, capacites);
  EXPECT_TRUE(capacites.pipelining && capacites.startTls && capacites.smtpUtf8);
  // Without accepted methods the AUTH lines are not read.
  LireCapacite(u"AUTH PLAIN\r\n"_qs, {}, capacites);
  EXPECT_TRUE(capacites.methodesAuth.none());
  // The second argument wins over the settings: with authentication off, false gives no method and
  // true gives them all.
  EXPECT_TRUE(MethodesAuthAcceptees(Config(false, kMotDePasse), false).none());
  EXPECT_TRUE(MethodesAuthAcceptees(Config(false, kMotDePasse), true).all());
}

TEST(AuthentificationSmtp, CeQueLaDecouverteApprend) {
  struct Cas {
    const char* nom;
    TypeGenreAuthentificationSmtp genre;
    TypeMethodesAuthSmtp supportees;
    bool avecAuthentification;
    TypeGenreAuthentificationSmtp genreAppris;
  };
  // The kind moves only when the server offers nothing of the current one: with OAuth set, PLAIN
  // and OAUTHBEARER together keep OAuth, while LOGIN alone moves to the password. With no method
  // at all the authentication goes off and the kind stays.
  const Cas cas[] = {
      {"XOAUTH2 seul", kMotDePasse, Methodes({M::masXOAuth2}), true, kOAuth},
      {"sans AUTH", kOAuth, {}, false, kOAuth},
      {"genre deja offert", kOAuth, Methodes({M::masPlain, M::masOauthBearer}), true, kOAuth},
      {"mots de passe", kOAuth, Methodes({M::masLogin}), true, kMotDePasse},
  };
  for (const Cas& c : cas) {
    // Starts from the opposite of the expected flag, so a row passes only if AppliquerDecouverte
    // writes it.
    TypeConfigSmtp config = Config(!c.avecAuthentification, c.genre);
    AppliquerDecouverte(config, c.supportees);
    EXPECT_EQ(config.AvecAuthentification, c.avecAuthentification) << c.nom;
    EXPECT_EQ(config.GenreAuthentification, c.genreAppris) << c.nom;
  }
}

TEST(AuthentificationSmtp, CommandesDesEchangesSansSecretDansLesTraces) {
  const TypeConfigSmtp config = Config(true, kOAuth);
  const auto base64 = [](const QByteArray& octets) { return QString::fromLatin1(octets.toBase64()); };
  struct Cas {
    M methode;
    QStringList commandes;
    QStringList codes;
    QStringList traces;
  };
  // PLAIN's clear form holds NUL bytes, so its length is given: 1 + 16 + 1 + 3 = 21, each accented
  // letter taking two bytes in UTF-8. Without the length the array would end before its first
  // byte.
  const Cas cas[] = {
      {M::masPlain,
       {u"AUTH PLAIN "_qs + base64(QByteArray("\0élève@lycee.fr\0mdp", 21)) + u"\r\n"_qs},
       {u"235 "_qs},
       {u"AUTH PLAIN ****\r\n"_qs}},
      {M::masLogin,
       {u"AUTH LOGIN\r\n"_qs, base64("élève@lycee.fr") + u"\r\n"_qs, base64("mdp") + u"\r\n"_qs},
       {u"334 "_qs, u"334 "_qs, u"235 "_qs},
       {u"AUTH LOGIN\r\n"_qs, u"****\r\n"_qs, u"****\r\n"_qs}},
      {M::masOauthBearer,
       {u"AUTH OAUTHBEARER "_qs +
        base64("n,a=élève@lycee.fr,\001host=smtp.lycee.fr\001port=587\001auth=Bearer jeton\001\001") + u"\r\n"_qs},
       {u"235 "_qs},
       {u"AUTH OAUTHBEARER ****\r\n"_qs}},
      {M::masXOAuth2,
       {u"AUTH XOAUTH2 "_qs + base64("user=élève@lycee.fr\001auth=Bearer jeton\001\001") + u"\r\n"_qs},
       {u"235 "_qs},
       {u"AUTH XOAUTH2 ****\r\n"_qs}},
  };
  for (const Cas& c : cas) {
    QStringList commandes, codes, traces;
    for (const TCommandeAuthSmtp& commande : CommandesAuth(c.methode, config)) {
      commandes << commande.commande;
      codes << commande.codeAttendu;
      traces << commande.trace;
      EXPECT_FALSE(commande.trace.contains(u"bXRw"_qs) || commande.trace.contains(u"jeton"_qs));
    }
    EXPECT_EQ(commandes, c.commandes) << static_cast<int>(c.methode);
    // LOGIN needs a reply between its lines: 334 after the command, 334 after the name, 235 after
    // the password.
    EXPECT_EQ(codes, c.codes) << static_cast<int>(c.methode);
    EXPECT_EQ(traces, c.traces) << static_cast<int>(c.methode);
  }
}

}  // namespace
}  // namespace orvane
