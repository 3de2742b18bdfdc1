// The rules of the e-mail parameter records: completeness per
// authentication kind, tokens due at a fixed clock, comparisons with each
// field changed, independent copies, the stored text forms and the display
// form of a mail party.
#include "contrats/parametres_envoi_email.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Identifiers go through the login type, which compares without regard to case: the equality table
// below expects "VS" to equal "vs". An empty text counts as a missing identifier in the
// completeness tests.
TypeLoginChiffre Login(const QString& texte) { return TypeLoginChiffre::Create(texte); }
// Unlike a login, a secret keeps its case in comparisons: "MDP" and "mdp" are different passwords.
TypeMotDePasseChiffre Secret(const QString& texte) { return TypeMotDePasseChiffre::Create(texte); }

// A confirmed account that sends itself.
TypeInfoExpediteurSmtp CompteComplet() {
  // The default account sends through the server and is not confirmed, and it has no name, so the
  // fields below are what turns it into a complete one.
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  // This address is also the key of the account: AjouterInfoExpediteur and GetInfoExpediteur find
  // it by this exact text.
  info.NomEtAdresse = CreerNomEtAdresseEMail(u"Vie scolaire"_qs, u"vs@lycee.fr"_qs);
  info.EnvoyerSurLeServeur = false;
  info.Confirmes = true;
  return info;
}

// Complete OAuth settings of the code grant, with tokens.
TypeConfigOAuthSmtp OAuthComplet() {
  // The braces zero the plain fields, so Pkce starts false and the equality table can flip it to
  // true.
  TypeConfigOAuthSmtp o{};
  o.Scenario = TypeScenarioOAuth::soaCodeGrant;
  o.IdClient = Login(u"client"_qs);
  o.PointTermAutorisation = u"https://id.example/auth"_qs;
  o.PointTermJeton = u"https://id.example/token"_qs;
  o.PointTermPeripherique = u"https://id.example/device"_qs;
  o.Etendue = u"smtp"_qs;
  // With this flag set, the two tokens and their expiry take part in comparisons; without it their
  // values are ignored.
  o.AvecJetons = true;
  o.JetonAcces = Secret(u"acces"_qs);
  o.JetonActualisation = Secret(u"actualisation"_qs);
  // The clock test relies on this number: tokens are still good at 5000 and due at 5001.
  o.ExpirationJetonAcces = 5000;
  // SecretClient is the only enciphered field not set above. This call gives it an enciphered
  // empty text and keeps the values already set.
  InitialiserValeursChiffrees(o);
  return o;
}

// A confirmed configuration with a login and a password.
TypeConfigSmtp ConfigComplete() {
  // The port 587, the time-out 10000 and the password kind of authentication come from the
  // defaults; other tests count on them, such as the expected address "smtp.lycee.fr:587".
  TypeConfigSmtp c = ConfigSmtpParDefaut();
  c.NomServeur = u"smtp.lycee.fr"_qs;
  c.AvecAuthentification = true;
  c.Identifiant = Login(u"vs"_qs);
  c.MotDePasse = Secret(u"mdp"_qs);
  // The OAuth settings are filled although the password kind is in use, so a case can switch to
  // OAuth by changing GenreAuthentification alone.
  c.ConfigOAuth = OAuthComplet();
  c.Confirmes = true;
  return c;
}

// Pins the values a new record starts with. The flags are grouped by expected value, so a failure
// names the group and not the flag.
TEST(ParametresEnvoiEmail, Defauts) {
  const TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  EXPECT_TRUE(info.TousEnCopieCachee && info.EnvoyerSurLeServeur && info.UtiliserIdentiteConnecte);
  EXPECT_FALSE(info.ConserverUneCopie || info.EstPartage || info.Confirmes);
  EXPECT_TRUE(ComptesExpediteurParDefaut().EnvoyerSurLeServeur);
  const TypeConfigSmtp c = ConfigSmtpParDefaut();
  EXPECT_EQ(c.PortTcpServeur, 587);
  EXPECT_EQ(c.TimeOut, 10000);
  EXPECT_EQ(c.GenreAuthentification, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse);
  EXPECT_FALSE(c.AvecAuthentification || c.TLSImplicite || c.SansChiffrement || c.AccepterAnciennesVersionsTLS ||
               c.Confirmes);
  // Defaults are never ready to send: being unconfirmed is enough to make a configuration
  // incomplete.
  EXPECT_TRUE(ParametresIncomplets(c));
}

// Each case alters one aspect of a complete account, so an unexpected result points to a single
// rule.
TEST(ParametresEnvoiEmail, CompletudeDUnCompte) {
  struct Cas {
    const char* nom;
    std::function<void(TypeInfoExpediteurSmtp&)> changer;
    bool incomplet;
  };
  // The first case changes nothing and proves that the starting record is complete; without it,
  // the incomplete cases could pass for the wrong reason.
  const std::vector<Cas> cas = {
      {"complet", [](TypeInfoExpediteurSmtp&) {}, false},
      {"non confirme", [](TypeInfoExpediteurSmtp& i) { i.Confirmes = false; }, true},
      {"sans nom", [](TypeInfoExpediteurSmtp& i) { i.NomEtAdresse.Nom.clear(); }, true},
      {"sans adresse", [](TypeInfoExpediteurSmtp& i) { i.NomEtAdresse.Adresse.clear(); }, true},
      {"copie sans adresse", [](TypeInfoExpediteurSmtp& i) { i.ConserverUneCopie = true; }, true},
      {"copie avec adresse",
       [](TypeInfoExpediteurSmtp& i) {
         // Keeping a copy makes the copy address mandatory. The case before this one sets the flag
         // alone and is incomplete; with the address it is complete again.
         i.ConserverUneCopie = true;
         i.AdresseDesCopies = u"copies@lycee.fr"_qs;
       },
       false},
  };
  for (const Cas& c : cas) {
    // A fresh record for each case keeps one change from leaking into the next.
    TypeInfoExpediteurSmtp info = CompteComplet();
    c.changer(info);
    EXPECT_EQ(ParametresIncomplets(info), c.incomplet) << c.nom;
  }
}

// Follows one list of accounts through its life, so the steps depend on their order: the add, the
// lookup with a wrong case, then the replacement and the append.
TEST(ParametresEnvoiEmail, CompteUtiliseTrouveParSonAdresseExacte) {
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  AjouterInfoExpediteur(comptes, CompteComplet());
  // Adding an account also selects it: nothing else here sets CompteUtilise.
  EXPECT_EQ(comptes.CompteUtilise, u"vs@lycee.fr"_qs);
  EXPECT_FALSE(ParametresIncomplets(comptes));
  EXPECT_EQ(GetInfoExpediteur(comptes).NomEtAdresse.Nom, u"Vie scolaire"_qs);

  // Another case is another account: none is in use.
  comptes.CompteUtilise = u"VS@lycee.fr"_qs;
  EXPECT_TRUE(ParametresIncomplets(comptes));
  // When no account matches, the lookup does not fail. It gives a default account that carries the
  // address asked for, with an empty name.
  const TypeInfoExpediteurSmtp defaut = GetInfoExpediteur(comptes);
  EXPECT_TRUE(defaut.NomEtAdresse.Nom.isEmpty());
  EXPECT_EQ(defaut.NomEtAdresse.Adresse, u"VS@lycee.fr"_qs);
  EXPECT_TRUE(defaut.EnvoyerSurLeServeur);

  // The same address replaces its account; another is appended; each becomes the one in use.
  TypeInfoExpediteurSmtp renomme = CompteComplet();
  // Only the name differs from the stored account, so the address still matches and the entry is
  // replaced in place, at index 0.
  renomme.NomEtAdresse.Nom = u"Secrétariat"_qs;
  AjouterInfoExpediteur(comptes, renomme);
  TypeInfoExpediteurSmtp autre = CompteComplet();
  autre.NomEtAdresse.Adresse = u"cpe@lycee.fr"_qs;
  AjouterInfoExpediteur(comptes, autre);
  // Three adds leave two accounts, since the second add replaced the first. ASSERT stops here on a
  // wrong size, before the index below is used.
  ASSERT_EQ(comptes.InfoExpediteurs.size(), 2u);
  EXPECT_EQ(comptes.InfoExpediteurs[0].NomEtAdresse.Nom, u"Secrétariat"_qs);
  EXPECT_EQ(comptes.CompteUtilise, u"cpe@lycee.fr"_qs);
}

// The required fields depend on the authentication: none needs no identifier, the password kind
// needs identifier and password, and OAuth needs its own settings and tokens. Each case changes a
// complete configuration and also checks that Verifier agrees with ParametresIncomplets.
TEST(ParametresEnvoiEmail, CompletudeDesParametresSmtpSelonLAuthentification) {
  struct Cas {
    const char* nom;
    std::function<void(TypeConfigSmtp&)> changer;
    bool incomplet;
  };
  const std::vector<Cas> cas = {
      {"mot de passe", [](TypeConfigSmtp&) {}, false},
      {"non confirmee", [](TypeConfigSmtp& c) { c.Confirmes = false; }, true},
      {"sans serveur", [](TypeConfigSmtp& c) { c.NomServeur.clear(); }, true},
      {"port 0", [](TypeConfigSmtp& c) { c.PortTcpServeur = 0; }, true},
      {"sans identifiant", [](TypeConfigSmtp& c) { c.Identifiant = Login(QString()); }, true},
      {"sans mot de passe", [](TypeConfigSmtp& c) { c.MotDePasse = Secret(QString()); }, true},
      {"sans authentification ni identifiant",
       [](TypeConfigSmtp& c) {
         // Without authentication the identifier is not looked at, so an empty one is accepted;
         // the same empty identifier is refused two cases earlier.
         c.AvecAuthentification = false;
         c.Identifiant = Login(QString());
       },
       false},
      {"oauth", [](TypeConfigSmtp& c) { c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth; }, false},
      {"oauth sans mot de passe",
       [](TypeConfigSmtp& c) {
         // OAuth replaces the password: the empty one that made the password kind incomplete no
         // longer matters.
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.MotDePasse = Secret(QString());
       },
       false},
      {"oauth sans jetons",
       [](TypeConfigSmtp& c) {
         // A whole configuration requires tokens; the end of this test shows that the OAuth
         // settings can also be judged without them.
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.AvecJetons = false;
       },
       true},
      {"oauth sans etendue",
       [](TypeConfigSmtp& c) {
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.Etendue.clear();
       },
       true},
      {"oauth sans client",
       [](TypeConfigSmtp& c) {
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.IdClient = Login(QString());
       },
       true},
      {"code sans autorisation",
       [](TypeConfigSmtp& c) {
         // The code grant needs the authorisation endpoint. The device grant does not, as a later
         // case shows with the same field cleared.
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.PointTermAutorisation.clear();
       },
       true},
      {"peripherique sans point de terminaison",
       [](TypeConfigSmtp& c) {
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         // The device grant needs its device endpoint, which the code grant leaves unused.
         c.ConfigOAuth.Scenario = TypeScenarioOAuth::soaDeviceGrant;
         c.ConfigOAuth.PointTermPeripherique.clear();
       },
       true},
      {"peripherique sans autorisation",
       [](TypeConfigSmtp& c) {
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.Scenario = TypeScenarioOAuth::soaDeviceGrant;
         // The device endpoint is still set here, and it is enough for this scenario.
         c.ConfigOAuth.PointTermAutorisation.clear();
       },
       false},
      {"oauth sans secret",
       [](TypeConfigSmtp& c) {
         // The client secret is optional: an empty one leaves the settings complete.
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.SecretClient = Secret(QString());
       },
       false},
  };
  for (const Cas& c : cas) {
    TypeConfigSmtp config = ConfigComplete();
    c.changer(config);
    EXPECT_EQ(ParametresIncomplets(config), c.incomplet) << c.nom;
    // Verifier must throw exactly when the configuration is incomplete, so both outcomes are
    // checked for every case.
    if (c.incomplet) {
      // A try block instead of EXPECT_THROW, because the message is checked too. ADD_FAILURE is
      // reached only if Verifier returns normally.
      try {
        Verifier(config);
        ADD_FAILURE() << c.nom << ": no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Les paramètres d'envoi des e-mails sont incomplets."_qs) << c.nom;
      }
    } else {
      EXPECT_NO_THROW(Verifier(config)) << c.nom;
    }
  }

  // Tokens not required: the OAuth settings alone are complete without them.
  TypeConfigOAuthSmtp sansJetons = OAuthComplet();
  // The second argument says whether tokens are required: the same record is complete with false
  // and incomplete with true.
  sansJetons.AvecJetons = false;
  EXPECT_FALSE(ParametresIncomplets(sansJetons, false));
  EXPECT_TRUE(ParametresIncomplets(sansJetons, true));
}

// One record goes through three states: no account, the server sending, then the account sending
// itself. Only the last one makes the SMTP settings count.
TEST(ParametresEnvoiEmail, EnvoiParLeServeur) {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  // No account in use: incomplete whoever sends.
  EXPECT_TRUE(ParametresIncomplets(p));
  // The account's own EnvoyerSurLeServeur is false, yet the server still sends: the flag of the
  // account list decides, and its default is true.
  AjouterInfoExpediteur(p.ComptesExpediteur, CompteComplet());
  // The server sends: no SMTP settings needed, no token ever due.
  p.ConfigSmtp.AvecAuthentification = true;
  // OAuth is chosen while the server sends so that the token check below has something to ignore;
  // the rest of the SMTP settings stay at their unconfirmed defaults.
  p.ConfigSmtp.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  EXPECT_FALSE(ParametresIncomplets(p));
  EXPECT_NO_THROW(Verifier(p));
  // The same clock value is used again after the switch, so the change from false to true comes
  // from who sends and not from the time.
  EXPECT_FALSE(JetonsOAuthAMettreAJour(p, 1'000'000));
  // From here the SMTP settings are needed. They were never confirmed, so the record becomes
  // incomplete and Verifier throws.
  p.ComptesExpediteur.EnvoyerSurLeServeur = false;
  EXPECT_TRUE(ParametresIncomplets(p));
  EXPECT_THROW(Verifier(p), Exception);
  EXPECT_TRUE(JetonsOAuthAMettreAJour(p, 1'000'000));
  EXPECT_EQ(GetInfoExpediteur(p).NomEtAdresse.Adresse, u"vs@lycee.fr"_qs);
}

// The current time is passed as an argument, which keeps the result independent of the machine's
// clock.
TEST(ParametresEnvoiEmail, JetonsAMettreAJourAUneHorlogeFixe) {
  struct Cas {
    const char* nom;
    bool avecAuthentification;
    TypeGenreAuthentificationSmtp genre;
    int64_t maintenant;
    bool attendu;
  };
  // The comparison is strict against the expiry of 5000 set in OAuthComplet: 5001 is due, 5000 is
  // not. The last two cases use an expired time and still expect false, because tokens matter only
  // with authentication on and the OAuth kind.
  const Cas cas[] = {
      {"expire", true, TypeGenreAuthentificationSmtp::gasOAuth, 5001, true},
      {"a l'instant de l'expiration", true, TypeGenreAuthentificationSmtp::gasOAuth, 5000, false},
      {"valide", true, TypeGenreAuthentificationSmtp::gasOAuth, 10, false},
      {"mot de passe", true, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, 5001, false},
      {"sans authentification", false, TypeGenreAuthentificationSmtp::gasOAuth, 5001, false},
  };
  for (const Cas& c : cas) {
    TypeConfigSmtp config = ConfigComplete();
    // Both fields come from the case, replacing what ConfigComplete chose; the tokens and their
    // expiry stay the same throughout.
    config.AvecAuthentification = c.avecAuthentification;
    config.GenreAuthentification = c.genre;
    EXPECT_EQ(JetonsOAuthAMettreAJour(config, c.maintenant), c.attendu) << c.nom;
  }
}

// A field added to the configuration needs a case here, or a comparison that forgets it would go
// unnoticed.
TEST(ParametresEnvoiEmail, EgaliteChampParChamp) {
  struct Cas {
    const char* nom;
    std::function<void(TypeConfigSmtp&)> changer;
    bool egal;
  };
  // The first two cases are the only ones that stay equal: confirmation is not part of the value,
  // and identifiers ignore case. The OAuth cases keep the password kind, which shows that those
  // settings are compared even when they are not in use.
  const std::vector<Cas> cas = {
      {"Confirmes", [](TypeConfigSmtp& c) { c.Confirmes = !c.Confirmes; }, true},
      {"identifiant en majuscules", [](TypeConfigSmtp& c) { c.Identifiant = Login(u"VS"_qs); }, true},
      {"NomServeur (casse)", [](TypeConfigSmtp& c) { c.NomServeur = u"SMTP.lycee.fr"_qs; }, false},
      {"PortTcpServeur", [](TypeConfigSmtp& c) { c.PortTcpServeur = 465; }, false},
      {"AvecAuthentification", [](TypeConfigSmtp& c) { c.AvecAuthentification = false; }, false},
      {"Identifiant", [](TypeConfigSmtp& c) { c.Identifiant = Login(u"autre"_qs); }, false},
      {"GenreAuthentification",
       [](TypeConfigSmtp& c) { c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth; }, false},
      {"MotDePasse (casse)", [](TypeConfigSmtp& c) { c.MotDePasse = Secret(u"MDP"_qs); }, false},
      {"TLSImplicite", [](TypeConfigSmtp& c) { c.TLSImplicite = true; }, false},
      {"SansChiffrement", [](TypeConfigSmtp& c) { c.SansChiffrement = true; }, false},
      {"AccepterAnciennesVersionsTLS", [](TypeConfigSmtp& c) { c.AccepterAnciennesVersionsTLS = true; }, false},
      {"TimeOut", [](TypeConfigSmtp& c) { c.TimeOut = 20000; }, false},
      {"Scenario", [](TypeConfigSmtp& c) { c.ConfigOAuth.Scenario = TypeScenarioOAuth::soaDeviceGrant; }, false},
      {"IdClient", [](TypeConfigSmtp& c) { c.ConfigOAuth.IdClient = Login(u"x"_qs); }, false},
      {"SecretClient", [](TypeConfigSmtp& c) { c.ConfigOAuth.SecretClient = Secret(u"x"_qs); }, false},
      {"PointTermAutorisation", [](TypeConfigSmtp& c) { c.ConfigOAuth.PointTermAutorisation += u'/'; }, false},
      {"PointTermJeton", [](TypeConfigSmtp& c) { c.ConfigOAuth.PointTermJeton += u'/'; }, false},
      {"PointTermPeripherique", [](TypeConfigSmtp& c) { c.ConfigOAuth.PointTermPeripherique += u'/'; }, false},
      {"Etendue", [](TypeConfigSmtp& c) { c.ConfigOAuth.Etendue = u"SMTP"_qs; }, false},
      {"Pkce", [](TypeConfigSmtp& c) { c.ConfigOAuth.Pkce = true; }, false},
      {"AvecJetons", [](TypeConfigSmtp& c) { c.ConfigOAuth.AvecJetons = false; }, false},
      {"JetonAcces", [](TypeConfigSmtp& c) { c.ConfigOAuth.JetonAcces = Secret(u"x"_qs); }, false},
      {"JetonActualisation", [](TypeConfigSmtp& c) { c.ConfigOAuth.JetonActualisation = Secret(u"x"_qs); }, false},
      {"ExpirationJetonAcces", [](TypeConfigSmtp& c) { c.ConfigOAuth.ExpirationJetonAcces = 1; }, false},
  };
  for (const Cas& c : cas) {
    TypeConfigSmtp autre = ConfigComplete();
    c.changer(autre);
    // Both orders are tried, since a comparison that read a field from one side only could pass in
    // one direction.
    EXPECT_EQ(Equals(ConfigComplete(), autre), c.egal) << c.nom;
    EXPECT_EQ(Equals(autre, ConfigComplete()), c.egal) << c.nom;
  }

  // Without tokens, their values take no part.
  TypeConfigOAuthSmtp a = OAuthComplet();
  // The flag is cleared before the copy, so both records have it off and differ only by the access
  // token changed below.
  a.AvecJetons = false;
  TypeConfigOAuthSmtp b = a;
  b.JetonAcces = Secret(u"autre"_qs);
  EXPECT_TRUE(MemeValeurQue(a, b));

  // The fields are filled by position, so reordering the members of the record would change what
  // these values mean.
  TypeInfosEnvoiMailServeur i1{true,       false,      u"Lycée"_qs, u"api@l.fr"_qs, u"smtp@l.fr"_qs,
                               u"l.fr"_qs, u"l.fr"_qs, false};
  TypeInfosEnvoiMailServeur i2 = i1;
  EXPECT_TRUE(Equals(i1, i2));
  // The list of domains is compared as exact text here, although EstDansDomainesAutorises ignores
  // case when it searches the list.
  i2.ListeDomainesAutorises = u"L.fr"_qs;
  EXPECT_FALSE(Equals(i1, i2));
}

TEST(ParametresEnvoiEmail, CopiesIndependantesEtValeursChiffreesInitialisees) {
  // Const matters for the pointer checks below: they must read the buffers without causing a
  // detach.
  const TypeConfigSmtp original = ConfigComplete();
  const TypeConfigSmtp copie = Dupliquer(original);
  EXPECT_TRUE(Equals(original, copie));
  // Each enciphered value has its own bytes.
  EXPECT_NE(copie.MotDePasse.FValeurChiffree.constData(), original.MotDePasse.FValeurChiffree.constData());
  EXPECT_NE(copie.ConfigOAuth.JetonAcces.FValeurChiffree.constData(),
            original.ConfigOAuth.JetonAcces.FValeurChiffree.constData());
  EXPECT_NE(copie.ConfigOAuth.IdClient.FValeurChiffree.constData(),
            original.ConfigOAuth.IdClient.FValeurChiffree.constData());

  // Starts from a record where no enciphered field has been created, to check that the call
  // reaches the nested configuration and its OAuth settings.
  TypeParametresSmtp p{};
  InitialiserValeursChiffrees(p);
  // Even an empty text must have enciphered bytes after initialisation, so every field is expected
  // to be non-empty. Pointers avoid copying the arrays.
  for (const QByteArray* octets :
       {&p.ConfigSmtp.Identifiant.FValeurChiffree, &p.ConfigSmtp.MotDePasse.FValeurChiffree,
        &p.ConfigSmtp.ConfigOAuth.IdClient.FValeurChiffree, &p.ConfigSmtp.ConfigOAuth.SecretClient.FValeurChiffree,
        &p.ConfigSmtp.ConfigOAuth.JetonAcces.FValeurChiffree,
        &p.ConfigSmtp.ConfigOAuth.JetonActualisation.FValeurChiffree})
    EXPECT_FALSE(octets->isEmpty());
  EXPECT_EQ(p.ConfigSmtp.ConfigOAuth.IdClient.FModeComparaison, TCompareOptions());
  EXPECT_TRUE(p.ConfigSmtp.MotDePasse.EnClair().isEmpty());
  // Emptiness is judged on the content: the enciphered bytes are present by now, yet the OAuth
  // settings still count as empty.
  EXPECT_TRUE(EstVide(p.ConfigSmtp.ConfigOAuth));
  EXPECT_FALSE(EstVide(OAuthComplet()));
  // A value already set is kept.
  TypeConfigSmtp c = ConfigComplete();
  InitialiserValeursChiffrees(c);
  EXPECT_EQ(c.MotDePasse.EnClair(), u"mdp"_qs);
  // The form is server, colon, port; 587 comes from the defaults.
  EXPECT_EQ(Adresse(c), u"smtp.lycee.fr:587"_qs);
}

TEST(ParametresEnvoiEmail, FormesTextesStockees) {
  for (const TypeScenarioOAuth s : {TypeScenarioOAuth::soaCodeGrant, TypeScenarioOAuth::soaDeviceGrant}) {
    // The variable starts at the other value, so a conversion that returned true without writing
    // its result would be caught.
    TypeScenarioOAuth relu =
        s == TypeScenarioOAuth::soaCodeGrant ? TypeScenarioOAuth::soaDeviceGrant : TypeScenarioOAuth::soaCodeGrant;
    EXPECT_TRUE(TexteVersScenarioOAuth(EnTexte(s), relu));
    EXPECT_EQ(relu, s);
  }
  for (const TypeGenreAuthentificationSmtp g :
       {TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, TypeGenreAuthentificationSmtp::gasOAuth}) {
    // Same precaution as for the scenarios: start from the opposite value.
    TypeGenreAuthentificationSmtp relu = g == TypeGenreAuthentificationSmtp::gasOAuth
                                             ? TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse
                                             : TypeGenreAuthentificationSmtp::gasOAuth;
    EXPECT_TRUE(TexteVersGenreAuthentificationSmtp(EnTexte(g), relu));
    EXPECT_EQ(relu, g);
  }
  // The round trips above would still pass if a text were renamed on both sides. These literals
  // pin the stored forms, which must stay readable.
  EXPECT_EQ(EnTexte(TypeScenarioOAuth::soaCodeGrant), u"CodeGrant"_qs);
  EXPECT_EQ(EnTexte(TypeScenarioOAuth::soaDeviceGrant), u"DeviceGrant"_qs);
  EXPECT_EQ(EnTexte(TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse), u"IdentifiantMotDePasse"_qs);
  EXPECT_EQ(EnTexte(TypeGenreAuthentificationSmtp::gasOAuth), u"OAuth"_qs);
  // Exact texts only; the value is left as it was.
  TypeScenarioOAuth scenario = TypeScenarioOAuth::soaDeviceGrant;
  // Wrong case, a leading blank and an empty text are each refused: nothing is trimmed or folded.
  for (const QString& faux : {u"codegrant"_qs, u" CodeGrant"_qs, QString()})
    EXPECT_FALSE(TexteVersScenarioOAuth(faux, scenario)) << faux.toStdString();
  // The variable held the device grant before the three failures, so any write on failure towards
  // the code grant would show here.
  EXPECT_EQ(scenario, TypeScenarioOAuth::soaDeviceGrant);
  TypeGenreAuthentificationSmtp genre = TypeGenreAuthentificationSmtp::gasOAuth;
  EXPECT_FALSE(TexteVersGenreAuthentificationSmtp(u"oauth"_qs, genre));
  EXPECT_EQ(genre, TypeGenreAuthentificationSmtp::gasOAuth);
}

// Names and addresses are treated differently: a name is cleaned up to fit the display form, while
// an address with a line break is refused.
TEST(ParametresEnvoiEmail, FormeAfficheeDesParties) {
  struct Cas {
    QString nom, adresse, texte;
  };
  // A name is put in quotes before the address in angle brackets; without a name the address
  // stands bare. Quotes and angle brackets inside a name become underscores, so they cannot end
  // the quoted part early. In the last case the line break comes first, which leaves an empty name
  // and thus the bare address.
  const Cas cas[] = {
      {u"Dupont"_qs, u"a@b.fr"_qs, u"\"Dupont\" <a@b.fr>"_qs},
      {QString(), u"a@b.fr"_qs, u"a@b.fr"_qs},
      {u"Le \"chef\" <x>"_qs, u"a@b.fr"_qs, u"\"Le _chef_ _x_\" <a@b.fr>"_qs},
      // A line break would start a header of its own: the name stops before it.
      {u"Dupont\r\nBcc: x@y.fr"_qs, u"a@b.fr"_qs, u"\"Dupont\" <a@b.fr>"_qs},
      {u"\nBcc: x@y.fr"_qs, u"a@b.fr"_qs, u"a@b.fr"_qs},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(EnTexte(CreerNomEtAdresseEMail(c.nom, c.adresse)), c.texte) << c.texte.toStdString();
  // Even a single trailing line feed makes the address invalid; it is not trimmed away.
  for (const QString& adresse : {u"a@b.fr\r\nBcc: x@y.fr"_qs, u"a@b.fr\n"_qs})
    EXPECT_THROW(CreerNomEtAdresseEMail(u"Dupont"_qs, adresse), Exception);

  TypeDestinatairesEMail destinataires;
  // The groups are filled out of order on purpose of the check below: the output must follow
  // direct, copy, blind copy, and keep the order within a group.
  destinataires[static_cast<int>(TypeGenreDestinataireEMail::gdeEnCopieCachee)] = {
      CreerNomEtAdresseEMail(QString(), u"c@b.fr"_qs)};
  destinataires[static_cast<int>(TypeGenreDestinataireEMail::gdeDirect)] = {
      CreerNomEtAdresseEMail(u"A"_qs, u"a@b.fr"_qs), CreerNomEtAdresseEMail(QString(), u"a2@b.fr"_qs)};
  destinataires[static_cast<int>(TypeGenreDestinataireEMail::gdeEnCopie)] = {
      CreerNomEtAdresseEMail(QString(), u"b@b.fr"_qs)};
  // The extra parentheses keep the commas of the braced list from being read as separate macro
  // arguments.
  EXPECT_EQ(EnTexte(destinataires), (QStringList{u"\"A\" <a@b.fr>"_qs, u"a2@b.fr"_qs, u"b@b.fr"_qs, u"c@b.fr"_qs}));
}

// An address passes if its domain matches the end of the host name or an item of the list
// separated by semicolons.
TEST(ParametresEnvoiEmail, DomainesAutorises) {
  struct Cas {
    QString adresse, hote, domaines;
    bool attendu;
  };
  // In the fourth case the second item is " lycee.fr" with its blank, so it does not match. In the
  // sixth, "sous.lycee.fr" is neither the host's domain nor in the list: allowing a parent domain
  // does not allow its subdomains.
  const Cas cas[] = {
      {u"a@lycee.fr"_qs, u"smtp.lycee.fr"_qs, QString(), true},
      // Domains compare without regard to case.
      {u"a@Lycee.FR"_qs, u"smtp.lycee.fr"_qs, QString(), true},
      {u"a@lycee.fr"_qs, u"smtp.autre.fr"_qs, u"autre.fr;LYCEE.fr"_qs, true},
      // Items are not trimmed: a blank belongs to the next item.
      {u"a@lycee.fr"_qs, u"smtp.autre.fr"_qs, u"autre.fr; lycee.fr"_qs, false},
      // The host's domain must be a whole label.
      {u"a@lycee.fr"_qs, u"smtpxlycee.fr"_qs, QString(), false},
      {u"a@sous.lycee.fr"_qs, u"smtp.lycee.fr"_qs, u"lycee.fr"_qs, false},
      // Without "@" the whole address is the domain.
      {u"lycee.fr"_qs, u"smtp.lycee.fr"_qs, QString(), true},
  };
  // The three inputs are printed on failure because these cases have no name.
  for (const Cas& c : cas)
    EXPECT_EQ(EstDansDomainesAutorises(c.adresse, c.hote, c.domaines), c.attendu)
        << c.adresse.toStdString() << " " << c.hote.toStdString() << " " << c.domaines.toStdString();
}

}  // namespace
}  // namespace orvane
