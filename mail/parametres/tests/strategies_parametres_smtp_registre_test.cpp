/*
 * Checks the two strategies that keep the SMTP settings and the sender accounts in the user's
 * registry hive. A test either writes through a strategy or lays raw values with Poser, then reads
 * through a new strategy or looks at the raw values with Lire. The table of cases covers what
 * happens when the application's own key is missing, partial or unusable: the readers turn to what
 * other mail programs left, and at last to defaults. Accounts and settings are looked up
 * separately, so they may come from different sources.
 */
#include "mail/parametres/strategies_parametres_smtp_registre.h"

#include "foundation/crypto/brouillage.h"
#include "foundation/values/instants.h"
#include "platform/dossiers/registre_sqlite.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace orvane {
namespace {

using plateforme::kRegBinary;
using plateforme::kRegDword;
using plateforme::kRegSz;

// One raw value to lay in the user's hive, with its data already in the bytes that the registry
// stores. An empty nom asks for the key alone.
struct Valeur {
  QString cle;
  QString nom;
  uint32_t type;
  QByteArray donnees;
};

// The size counts UTF-16 units, hence two bytes each, and a two-byte terminator follows. On a
// little-endian machine "s" becomes 73 00 00 00.
QByteArray Sz(const QString& t) {
  QByteArray b(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
  b.append(2, '\0');
  return b;
}
// Little-endian whatever the machine: 25 becomes 19 00 00 00.
QByteArray Dw(uint32_t v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

// Creates the keys as needed and writes the values in the order given. It returns void because the
// ASSERT macros need that, and a failure in them leaves this function, not the test that called
// it.
void Poser(const std::vector<Valeur>& valeurs) {
  for (const Valeur& v : valeurs) {
    plateforme::TypeCleRegistrePossedee cle;
    ASSERT_TRUE(plateforme::CreerCleRegistre(plateforme::TypeRuche::Utilisateur, v.cle, cle.Recevoir()));
    if (!v.nom.isEmpty()) {
      ASSERT_TRUE(plateforme::EcrireValeurRegistre(cle.Get(), v.nom, v.type, v.donnees));
    }
  }
}

// The value's type and data; type 0 when it is missing.
std::pair<uint32_t, QByteArray> Lire(const QString& nom) {
  plateforme::TypeCleRegistrePossedee cle;
  uint32_t type = 0;
  QByteArray donnees;
  // A missing key and a missing value give the same answer, so a test for absence need not know
  // whether the key was ever made.
  if (!plateforme::OuvrirCleRegistre(plateforme::TypeRuche::Utilisateur, QString::fromUtf16(kCleParametresSmtp),
                                     cle.Recevoir()) ||
      !plateforme::LireValeurRegistre(cle.Get(), nom, type, donnees, 1 << 20))
    return {0, {}};
  return {type, donnees};
}

// Taken from the constant that the strategies' header gives, so the values laid by the tests and
// those read by Lire share one key.
const QString kOrvane = QString::fromUtf16(kCleParametresSmtp);
const QString kGestionnaire = u"Software\\Microsoft\\Internet Account Manager"_qs;
const QString kProfils = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles"_qs;

// A new strategy on each call, so a value read back has come from the hive and not from the object
// that wrote it. The same goes for the accounts below.
IPtr<IStrategieConfigSmtp> StrategieConfig() {
  return IPtr<IStrategieConfigSmtp>(Creer<TStrategieConfigSmtpRegistre>());
}
IPtr<IStrategieComptesExpediteur> StrategieComptes() {
  return IPtr<IStrategieComptesExpediteur>(Creer<TStrategieComptesExpediteurRegistre>());
}

class StrategiesSmtpRegistre : public testing::Test {
 protected:
  TypeComptesExpediteur LireComptes() { return StrategieComptes()->Lire(); }
  TypeConfigSmtp LireConfig() { return StrategieConfig()->Lire(); }

  // The fixture is rebuilt for each test, and these roots with it. Without that, values laid by
  // one case would be found by the next, and the cases that expect defaults would fail.
  test::TRacinesTemporaires racines_;
};

// Both records written and read back; tokens removed by a write without
// them; implicit TLS never beside no encryption; the store stays the
// user's alone.
TEST_F(StrategiesSmtpRegistre, AllerRetourEtJetonsSupprimes) {
  TypeConfigSmtp config = test::ConfigSmtpOAuthComplete();
  // The complete settings ask for implicit TLS, which contradicts this flag. The write settles it
  // in favour of no encryption, so TLSImplicite is read back false.
  config.SansChiffrement = true;
  StrategieConfig()->Ecrire(config);

  const TypeInfoExpediteurSmtp info = test::CompteExpediteurComplet();
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  AjouterInfoExpediteur(comptes, info);
  StrategieComptes()->Ecrire(comptes);

  TypeConfigSmtp relue = LireConfig();
  EXPECT_TRUE(relue.Confirmes);
  EXPECT_FALSE(relue.TLSImplicite);
  // The two fields expected to differ, this one and the expiry, are checked and then set to the
  // original values, so that Equals can compare the rest exactly.
  relue.TLSImplicite = true;
  EXPECT_NEAR(static_cast<double>(relue.ConfigOAuth.ExpirationJetonAcces),
              static_cast<double>(config.ConfigOAuth.ExpirationJetonAcces), 5.0);
  relue.ConfigOAuth.ExpirationJetonAcces = config.ConfigOAuth.ExpirationJetonAcces;
  EXPECT_TRUE(Equals(relue, config));
  EXPECT_EQ(Lire(u"ExpirationJetonAcces"_qs).first, kRegSz);
  // The bytes in the hive are the enciphered value itself, with nothing added around it.
  EXPECT_EQ(Lire(u"MotDePasseChiffre"_qs), std::make_pair(kRegBinary, config.MotDePasse.FValeurChiffree));

  const TypeComptesExpediteur relus = LireComptes();
  ASSERT_EQ(relus.InfoExpediteurs.size(), 1u);
  EXPECT_EQ(relus.CompteUtilise, u"vs@lycee.fr"_qs);
  EXPECT_TRUE(relus.InfoExpediteurs[0].Confirmes);
  EXPECT_EQ(relus.InfoExpediteurs[0].AdresseDesCopies, u"copies@lycee.fr"_qs);
  EXPECT_TRUE(relus.InfoExpediteurs[0].ConserverUneCopie);
  EXPECT_FALSE(relus.InfoExpediteurs[0].UtiliserIdentiteConnecte);

  // The tokens of the first write are still in the key at this point. The second write has to
  // delete the three values, since merely skipping them would leave old tokens to be read again.
  config.ConfigOAuth.AvecJetons = false;
  StrategieConfig()->Ecrire(config);
  for (const QString& nom : {u"ExpirationJetonAcces"_qs, u"JetonAcces"_qs, u"JetonActualisation"_qs})
    EXPECT_EQ(Lire(nom).first, 0u) << nom.toStdString();
  EXPECT_FALSE(LireConfig().ConfigOAuth.AvecJetons);

  struct stat etat {};
  ASSERT_EQ(stat(QFile::encodeName(plateforme::FichierRuche(plateforme::TypeRuche::Utilisateur)).constData(), &etat),
            0);
  // The mask keeps the permission bits alone: 0600 is reading and writing for the owner, and
  // nothing for the group or others.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
}

// The legacy identifier and password: imported unconfirmed, then written
// enciphered beside the legacy values, which stay as they were.
TEST_F(StrategiesSmtpRegistre, ValeursAnciennesImporteesPuisChiffrees) {
  const QByteArray graine("\x11\x22\x33\x44", 4);
  const QString clair = u"ancien mdp"_qs;
  QByteArray unites(reinterpret_cast<const char*>(clair.utf16()), clair.size() * 2);
  // Source and destination are the same buffer, so the password is enciphered in place. The seed
  // goes in front of it because the reader needs it to decipher: 4 bytes of seed and 10 characters
  // of 2 bytes make 24 bytes stored.
  AppliquerFlux(unites.constData(), unites.data(), unites.size(), graine.constData(), 4);
  const QByteArray ancien = graine + unites;
  Poser({{kOrvane, u"NomServeur"_qs, kRegSz, Sz(u"s"_qs)},
         {kOrvane, u"PortIpServeur"_qs, kRegDword, Dw(25)},
         {kOrvane, u"AvecAuthentification"_qs, kRegDword, Dw(1)},
         {kOrvane, u"Identifiant"_qs, kRegSz, Sz(u"Dupont"_qs)},
         {kOrvane, u"MotDePasseCrypte"_qs, kRegBinary, ancien}});
  const TypeConfigSmtp config = LireConfig();
  // The port and the authentication are present and valid, yet the settings are not confirmed,
  // because the identifier and password come from the legacy values.
  EXPECT_FALSE(config.Confirmes);
  EXPECT_EQ(config.Identifiant.EnClair(), u"Dupont"_qs);
  EXPECT_EQ(config.Identifiant.FModeComparaison, TCompareOptions());
  EXPECT_EQ(config.MotDePasse.EnClair(), clair);

  StrategieConfig()->Ecrire(config);
  EXPECT_EQ(Lire(u"Identifiant"_qs), std::make_pair(kRegSz, Sz(u"Dupont"_qs)));
  EXPECT_EQ(Lire(u"MotDePasseCrypte"_qs), std::make_pair(kRegBinary, ancien));
  EXPECT_EQ(Lire(u"IdentifiantChiffre"_qs).first, kRegBinary);
  const TypeConfigSmtp relue = LireConfig();
  // The legacy values are still in the key but the settings now count as confirmed, so the
  // enciphered values must be taken ahead of them.
  EXPECT_TRUE(relue.Confirmes);
  EXPECT_EQ(relue.MotDePasse.EnClair(), clair);
  EXPECT_EQ(relue.Identifiant.EnClair(), u"Dupont"_qs);
}

// Stores as the console or other mail programs leave them, and what is
// read from them.
struct CasMagasin {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* nom;
  std::vector<Valeur> valeurs;
  std::function<void(const TypeComptesExpediteur&, const TypeConfigSmtp&)> verifier;
};

// The default account's value names the subkey that holds the account. Both user names are present
// on purpose: with 3 in "SMTP Use Sicily" the SMTP one must be chosen, and a wrong choice would
// show as "pop". Objects at this level are initialised in the order of their definition, so
// kGestionnaire has to stay above.
const std::vector<Valeur> kGestionnaireSicily3 = {
    {kGestionnaire, u"Default Mail Account"_qs, kRegSz, Sz(u"00000002"_qs)},
    {kGestionnaire + u"\\Accounts\\00000002"_qs, u"SMTP Display Name"_qs, kRegSz, Sz(u"Gest"_qs)},
    {kGestionnaire + u"\\Accounts\\00000002"_qs, u"SMTP Email Address"_qs, kRegSz, Sz(u"g@x.fr"_qs)},
    {kGestionnaire + u"\\Accounts\\00000002"_qs, u"SMTP Server"_qs, kRegSz, Sz(u"smtp.gest"_qs)},
    {kGestionnaire + u"\\Accounts\\00000002"_qs, u"SMTP Port"_qs, kRegDword, Dw(2525)},
    {kGestionnaire + u"\\Accounts\\00000002"_qs, u"SMTP Use Sicily"_qs, kRegDword, Dw(3)},
    {kGestionnaire + u"\\Accounts\\00000002"_qs, u"POP3 User Name"_qs, kRegSz, Sz(u"pop"_qs)},
    {kGestionnaire + u"\\Accounts\\00000002"_qs, u"SMTP User Name"_qs, kRegSz, Sz(u"smtp"_qs)}};

// The first list is taken by value, so appending to it never changes the shared one passed in.
std::vector<Valeur> Plus(std::vector<Valeur> a, const std::vector<Valeur>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What holds for settings not confirmed in the application's own key: neither half is confirmed
// and no password is given. It reads the first account without a check, so the list must not be
// empty.
void Importee(const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
  EXPECT_FALSE(a.InfoExpediteurs[0].Confirmes);
  EXPECT_FALSE(c.Confirmes);
  EXPECT_TRUE(c.MotDePasse.EnClair().isEmpty());
}

class StrategiesSmtpRegistreMagasins : public StrategiesSmtpRegistre, public testing::WithParamInterface<CasMagasin> {};

TEST_P(StrategiesSmtpRegistreMagasins, Lecture) {
  // The values must be in the hive before the strategies read, and each case starts from an empty
  // one.
  Poser(GetParam().valeurs);
  GetParam().verifier(LireComptes(), LireConfig());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, StrategiesSmtpRegistreMagasins,
    testing::Values(
        CasMagasin{"Rien",
                   {},
                   [](const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
                     // Even with nothing stored one account is returned, which lets callers take
                     // the first without testing the size.
                     ASSERT_EQ(a.InfoExpediteurs.size(), 1u);
                     EXPECT_TRUE(a.InfoExpediteurs[0].TousEnCopieCachee);
                     EXPECT_EQ(c.PortTcpServeur, 587);
                     EXPECT_EQ(c.TimeOut, 10000);
                     // An absent password is the enciphered form of an empty text, not a lack of
                     // bytes: EnClair gives nothing, but the enciphered value is there.
                     EXPECT_FALSE(c.MotDePasse.FValeurChiffree.isEmpty());
                     Importee(a, c);
                   }},
        // No port: the sender comes from the key, the settings from the next source.
        CasMagasin{"SansPortSourceSuivante",
                   Plus({{kOrvane, u"NomExpediteur"_qs, kRegSz, Sz(u"Propre"_qs)},
                         {kOrvane, u"AdresseExpediteur"_qs, kRegSz, Sz(u"p@x.fr"_qs)},
                         {kOrvane, u"AvecAuthentification"_qs, kRegDword, Dw(0)}},
                        kGestionnaireSicily3),
                   [](const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
                     EXPECT_EQ(a.CompteUtilise, u"p@x.fr"_qs);
                     // The sender is confirmed, as it was found in the application's own key,
                     // while the settings below are not, as they come from the account manager.
                     // One half falling back does not drag the other along.
                     EXPECT_TRUE(a.InfoExpediteurs[0].Confirmes);
                     EXPECT_EQ(c.NomServeur, u"smtp.gest"_qs);
                     EXPECT_EQ(c.PortTcpServeur, 2525);
                     // The application's key says 0 for authentication. Reading true here shows
                     // that the key was passed over as a whole for want of a port, and not mixed
                     // with the next source.
                     EXPECT_TRUE(c.AvecAuthentification);
                     EXPECT_EQ(c.Identifiant.EnClair(), u"smtp"_qs);
                     EXPECT_FALSE(c.Confirmes);
                   }},
        CasMagasin{"PortMalType",
                   {{kOrvane, u"PortIpServeur"_qs, kRegSz, Sz(u"25"_qs)},
                    {kOrvane, u"AvecAuthentification"_qs, kRegDword, Dw(0)}},
                   [](const TypeComptesExpediteur&, const TypeConfigSmtp& c) {
                     // The port is there as the text "25" but a number is required, so it counts
                     // as missing. No other source exists in this case and the default 587 is
                     // read.
                     EXPECT_EQ(c.PortTcpServeur, 587);
                     EXPECT_FALSE(c.Confirmes);
                   }},
        CasMagasin{
            "GenreInconnu",
            {{kOrvane, u"PortIpServeur"_qs, kRegDword, Dw(25)},
             {kOrvane, u"AvecAuthentification"_qs, kRegDword, Dw(1)},
             {kOrvane, u"IdentifiantChiffre"_qs, kRegBinary, TypeLoginChiffre::Create(u"x"_qs).FValeurChiffree},
             {kOrvane, u"MotDePasseChiffre"_qs, kRegBinary, TypeMotDePasseChiffre::Create(u"y"_qs).FValeurChiffree},
             {kOrvane, u"GenreAuthentification"_qs, kRegSz, Sz(u"Kerberos"_qs)},
             {kOrvane, u"TimeOut"_qs, kRegDword, Dw(0xFFFFFFFF)}},
            [](const TypeComptesExpediteur&, const TypeConfigSmtp& c) {
              EXPECT_EQ(c.PortTcpServeur, 25);
              // An unknown kind falls back to identifier and password and leaves the other values
              // usable, as the port and password show. The settings are just not confirmed.
              EXPECT_EQ(c.GenreAuthentification, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse);
              EXPECT_EQ(c.MotDePasse.EnClair(), u"y"_qs);
              // The 32 bits of 0xFFFFFFFF are taken as a signed number, which gives -1.
              EXPECT_EQ(c.TimeOut, -1);
              EXPECT_FALSE(c.Confirmes);
            }},
        // A bad expiry makes the key unusable; the manager's account follows.
        CasMagasin{"ExpirationHorsForme",
                   Plus({{kOrvane, u"PortIpServeur"_qs, kRegDword, Dw(25)},
                         {kOrvane, u"AvecAuthentification"_qs, kRegDword, Dw(1)},
                         {kOrvane, u"GenreAuthentification"_qs, kRegSz, Sz(u"OAuth"_qs)},
                         {kOrvane, u"IdClient"_qs, kRegBinary, QByteArray("abc")},
                         {kOrvane, u"SecretClient"_qs, kRegBinary, QByteArray("abc")},
                         {kOrvane, u"Pkce"_qs, kRegDword, Dw(1)},
                         {kOrvane, u"ExpirationJetonAcces"_qs, kRegSz, Sz(u"demain"_qs)},
                         {kOrvane, u"JetonAcces"_qs, kRegBinary, QByteArray("abc")},
                         {kOrvane, u"JetonActualisation"_qs, kRegBinary, QByteArray("abc")}},
                        kGestionnaireSicily3),
                   [](const TypeComptesExpediteur&, const TypeConfigSmtp& c) {
                     // The application's key holds no server name, so this one can only come from
                     // the manager's account. AvecJetons being false shows that no token from the
                     // failed reading was carried over.
                     EXPECT_EQ(c.NomServeur, u"smtp.gest"_qs);
                     EXPECT_FALSE(c.ConfigOAuth.AvecJetons);
                   }},
        CasMagasin{"GestionnaireSicily2",
                   {{kGestionnaire, u"Default Mail Account"_qs, kRegSz, Sz(u"c"_qs)},
                    {kGestionnaire + u"\\Accounts\\c"_qs, u"SMTP Server"_qs, kRegSz, Sz(u"g"_qs)},
                    {kGestionnaire + u"\\Accounts\\c"_qs, u"SMTP Use Sicily"_qs, kRegDword, Dw(2)},
                    {kGestionnaire + u"\\Accounts\\c"_qs, u"POP3 User Name"_qs, kRegSz, Sz(u"pop"_qs)}},
                   [](const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
                     Importee(a, c);
                     // This account gives no port, so the default stands in for it.
                     EXPECT_EQ(c.PortTcpServeur, 587);
                     EXPECT_TRUE(c.AvecAuthentification);
                     // With 2 in "SMTP Use Sicily" the POP3 name is used, where 3 takes the SMTP
                     // one.
                     EXPECT_EQ(c.Identifiant.EnClair(), u"pop"_qs);
                   }},
        // A text stored as REG_SZ in a profile is not taken: its subkeys are searched.
        CasMagasin{"ProfilsEnProfondeur",
                   {{kProfils, u"SMTP Server"_qs, kRegSz, Sz(u"ignore"_qs)},
                    {kProfils + u"\\Outlook\\a"_qs, u"Display Name"_qs, kRegBinary, Sz(u"Profil"_qs)},
                    {kProfils + u"\\Outlook\\a"_qs, u"Email"_qs, kRegBinary, Sz(u"pr@x.fr"_qs)},
                    {kProfils + u"\\Outlook\\b"_qs, u"SMTP Server"_qs, kRegBinary, Sz(u"smtp.profil"_qs)},
                    {kProfils + u"\\Outlook\\b"_qs, u"SMTP Use Auth"_qs, kRegDword, Dw(1)},
                    {kProfils + u"\\Outlook\\b"_qs, u"SMTP Auth Method"_qs, kRegDword, Dw(1)},
                    {kProfils + u"\\Outlook\\b"_qs, u"SMTP User"_qs, kRegBinary, Sz(u"util"_qs)},
                    {kProfils + u"\\Outlook\\b"_qs, u"POP3 User"_qs, kRegBinary, Sz(u"pop"_qs)}},
                   [](const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
                     Importee(a, c);
                     // The sender is found in subkey a and the server in subkey b: each strategy
                     // goes down the tree for its own values, so the two need not lie together.
                     EXPECT_EQ(a.InfoExpediteurs[0].NomEtAdresse.Nom, u"Profil"_qs);
                     EXPECT_EQ(a.CompteUtilise, u"pr@x.fr"_qs);
                     EXPECT_EQ(c.NomServeur, u"smtp.profil"_qs);
                     EXPECT_TRUE(c.AvecAuthentification);
                     // Authentication method 1 takes the SMTP user although a POP3 user stands
                     // beside it.
                     EXPECT_EQ(c.Identifiant.EnClair(), u"util"_qs);
                   }}),
    [](const testing::TestParamInfo<CasMagasin>& info) { return info.param.nom; });

// The mail store's account file, found from its root with the
// environment's variables: hexadecimal numbers, the reply address.
TEST_F(StrategiesSmtpRegistre, FichierDeCompteDeMessagerie) {
  const QString racine = racines_.SousDossier(u"magasin"_qs);
  // Opening a file for writing does not create its folder, so the folder must exist first.
  ASSERT_TRUE(QDir().mkpath(racine + u"/Local Folders"_qs));
  QFile f(racine + u"/Local Folders/{A1}.oeaccount"_qs);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "<?xml version=\"1.0\"?><MessageAccount><SMTP_Display_Name>Mag</SMTP_Display_Name>"
      "<SMTP_Email_Address>m@x.fr</SMTP_Email_Address><SMTP_Reply_To_Email_Address>rep@x.fr"
      "</SMTP_Reply_To_Email_Address><SMTP_Server>smtp.mag</SMTP_Server><SMTP_Port>24b</SMTP_Port>"
      "<SMTP_Use_Sicily>00000003</SMTP_Use_Sicily><SMTP_User_Name>mu</SMTP_User_Name></MessageAccount>");
  // Closing flushes the buffer. Without it the strategies could read an empty or partial file.
  f.close();
  // The hive holds the variable's name between percent signs, not the path, so it must be set
  // while the strategies read. It is removed right after both readings, before the checks, so that
  // later tests in this process do not inherit it.
  setenv("OV_ESSAI_MAGASIN", QFile::encodeName(racine).constData(), 1);
  Poser({{u"Software\\Microsoft\\Windows Mail"_qs, u"Store Root"_qs, kRegSz, Sz(u"%OV_ESSAI_MAGASIN%"_qs)}});
  const TypeComptesExpediteur a = LireComptes();
  const TypeConfigSmtp c = LireConfig();
  unsetenv("OV_ESSAI_MAGASIN");
  Importee(a, c);
  EXPECT_EQ(a.CompteUtilise, u"m@x.fr"_qs);
  EXPECT_EQ(a.InfoExpediteurs[0].AdresseReponse, u"rep@x.fr"_qs);
  EXPECT_EQ(c.NomServeur, u"smtp.mag"_qs);
  // The port is written as 24b in hexadecimal: 2 * 256 + 4 * 16 + 11 = 587.
  EXPECT_EQ(c.PortTcpServeur, 587);
  // The sicily number is also hexadecimal text, and 00000003 gives the same choice as 3 in the
  // registry: authentication with the SMTP user name.
  EXPECT_TRUE(c.AvecAuthentification);
  EXPECT_EQ(c.Identifiant.EnClair(), u"mu"_qs);
}

}  // namespace
}  // namespace orvane
