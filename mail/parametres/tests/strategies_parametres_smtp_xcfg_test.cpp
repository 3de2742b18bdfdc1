/*
 * Checks the strategies that keep the sender account and the SMTP settings as XML in the common
 * settings file, or in an application's own file when the scope asks for it. Tests write through
 * one strategy and read through another, or lay a file by hand and look at what is made of it.
 * Both strategies share one file, so a write by one must keep the other's element. The cases
 * separate three outcomes: an absent element gives defaults, absent or odd simple children give
 * empty values, and an unreadable secret, client or expiry clears the credentials.
 */
#include "mail/parametres/strategies_parametres_smtp_xcfg.h"

#include "application/identite/dossiers_donnees.h"
#include "foundation/values/instants.h"
#include "platform/systeme/utilisateur.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <functional>

namespace orvane {
namespace {

// Gives each test its own common folder, helpers to lay or fetch the raw file, and makers for the
// two strategies.
class StrategiesSmtpXcfg : public testing::Test {
 protected:
  StrategiesSmtpXcfg() : dossiers_(Creer<TDossierSpecial>(nullptr, nullptr, nullptr)) {}

  // Asking for the folder also creates it, so the path can be opened for writing at once. The file
  // name is added without a separator, which relies on the folder's path ending with one.
  QString Chemin() {
    return dossiers_->Dossier(kRacineDonneesCommunes, NDS_Societe, kOptionCreerDossier, u"Commun"_qs) +
           u"Config.xcfg"_qs;
  }
  // Replaces the whole file with the given content wrapped in the root element. The content goes
  // in as it stands, so the caller must escape characters special to XML. The file is flushed and
  // closed when f goes out of scope.
  void EcrireFichier(const QString& racine) {
    QFile f(Chemin());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1\">"_qs.toUtf8() + racine.toUtf8() +
            QByteArray("</ROOT>"));
  }
  // A file that is missing or cannot be opened gives empty bytes, not a failure, so a test that
  // looks for the absence of a text should also read the settings back.
  QByteArray LireFichier() {
    QFile f(Chemin());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A new strategy on each call, so what is read back comes from the file. Without a scope and a
  // list, it works on the common file that Chemin names.
  IPtr<IStrategieComptesExpediteur> Comptes(IInfosPorteeStockageParametresMessagerie* portee = nullptr,
                                            IListePersistanceParametresApplicatif* liste = nullptr) {
    return IPtr<IStrategieComptesExpediteur>(Creer<TStrategieComptesExpediteurXCFG>(portee, dossiers_.get(), liste));
  }
  IPtr<IStrategieConfigSmtp> Config(IInfosPorteeStockageParametresMessagerie* portee = nullptr,
                                    IListePersistanceParametresApplicatif* liste = nullptr) {
    return IPtr<IStrategieConfigSmtp>(Creer<TStrategieConfigSMTPXCFG>(portee, dossiers_.get(), liste));
  }

  // Declared before dossiers_, so the temporary roots are set up before the folder service is made
  // and removed after it is gone.
  test::TRacinesTemporaires racines_;
  IPtr<IDossierSpecial> dossiers_;
};

// Both records written and read back whole: the children in their order,
// the secrets only enciphered, the expiry as UTC text, the file shared with
// the console's group and closed to others.
TEST_F(StrategiesSmtpXcfg, AllerRetourSansSecretEnClairNiLecteurEtranger) {
  const TypeConfigSmtp config = test::ConfigSmtpOAuthComplete();
  // The settings are written first and the accounts after, into the same file. Reading the
  // settings back later therefore also proves that the second write kept the first one's element.
  Config()->Ecrire(config);
  const TypeInfoExpediteurSmtp info = test::CompteExpediteurComplet();
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  AjouterInfoExpediteur(comptes, info);
  TypeInfoExpediteurSmtp second = info;
  second.NomEtAdresse.Adresse = u"autre@lycee.fr"_qs;
  // Added straight to the list, behind the account in use, to see that the write drops it.
  comptes.InfoExpediteurs.push_back(second);
  Comptes()->Ecrire(comptes);

  // The expiry goes through the system clock and back, each way reading
  // both clocks: it returns within a few milliseconds, not exactly.
  TypeConfigSmtp relue = Config()->Lire();
  EXPECT_NEAR(static_cast<double>(relue.ConfigOAuth.ExpirationJetonAcces),
              static_cast<double>(config.ConfigOAuth.ExpirationJetonAcces), 5.0);
  // Within its tolerance the expiry is accepted, then set equal so that Equals can compare the
  // other fields exactly.
  relue.ConfigOAuth.ExpirationJetonAcces = config.ConfigOAuth.ExpirationJetonAcces;
  EXPECT_TRUE(Equals(relue, config));
  EXPECT_TRUE(relue.Confirmes);
  EXPECT_TRUE(relue.ConfigOAuth.AvecJetons);
  EXPECT_EQ(relue.ConfigOAuth.JetonActualisation.EnClair(), u"JetonActualisationClair"_qs);

  // A single account is kept, the first, and it is the one in use.
  const TypeComptesExpediteur relus = Comptes()->Lire();
  ASSERT_EQ(relus.InfoExpediteurs.size(), 1u);
  const TypeInfoExpediteurSmtp& r = relus.InfoExpediteurs[0];
  EXPECT_EQ(relus.CompteUtilise, u"vs@lycee.fr"_qs);
  EXPECT_TRUE(relus.EnvoyerSurLeServeur);
  EXPECT_TRUE(r.Confirmes);
  EXPECT_EQ(r.NomEtAdresse.Nom, u"Vie scolaire"_qs);
  EXPECT_EQ(r.AdresseReponse, u"reponse@lycee.fr"_qs);
  EXPECT_TRUE(r.ConserverUneCopie);
  EXPECT_EQ(r.AdresseDesCopies, u"copies@lycee.fr"_qs);
  EXPECT_FALSE(r.TousEnCopieCachee);
  EXPECT_FALSE(r.UtiliserIdentiteConnecte);

  const QByteArray texte = LireFichier();
  // The search runs over the raw bytes of the file, so a clear value would be found in an element,
  // an attribute or a comment alike.
  for (const char* clair : {"MotDePasseClair", "SecretClientClair", "JetonAccesClair", "client-42", "secretariat"})
    EXPECT_FALSE(texte.contains(clair)) << clair;
  const TDocumentDom document = TXMLUtils::DocumentDepuisOctets(texte);
  const TNoeudDom noeud = SelectionnerNoeud(document.documentElement(), u"ConfigSMTP"_qs);
  QStringList enfants;
  // Walks the child nodes of any sort, so a stray text node between the elements would show up in
  // the list and fail the comparison, as would a change of order. The expiry is not in the list
  // because it is an attribute of JetonAcces.
  for (TNoeudDom n = noeud.firstChild(); n; n = n.nextSibling()) enfants.append(n.nodeName());
  EXPECT_EQ(enfants, (QStringList{u"NomServeur"_qs,
                                  u"PortIpServeur"_qs,
                                  u"AvecAuthentification"_qs,
                                  u"IdentifiantChiffre"_qs,
                                  u"GenreAuthentification"_qs,
                                  u"MotDePasseChiffre"_qs,
                                  u"Scenario"_qs,
                                  u"IdClient"_qs,
                                  u"SecretClient"_qs,
                                  u"PointTermAutorisation"_qs,
                                  u"PointTermJeton"_qs,
                                  u"PointTermPeripherique"_qs,
                                  u"Etendue"_qs,
                                  u"Pkce"_qs,
                                  u"JetonAcces"_qs,
                                  u"JetonActualisation"_qs,
                                  u"TLSImplicite"_qs,
                                  u"IgnorerStartTls"_qs,
                                  u"AccepterAnciennesVersionsTLS"_qs,
                                  u"TimeOut"_qs}));
  // The expiry in the UTC form "yyyy-mm-ddThh:nn:ss.zzzZ".
  const QString expiration = TXMLUtils::ValeurTexte(noeud, u"JetonAcces/@Expiration"_qs, {});
  // The date takes 10 characters, the T one, the time with milliseconds 12 and the Z one: 24.
  EXPECT_EQ(expiration.size(), 24);
  EXPECT_TRUE(expiration.endsWith(u'Z'));
  // The expiry is held as a tick counter but written as a date, so both sides are turned into
  // system time before they are compared.
  EXPECT_NEAR(static_cast<double>(ChaineIso8601EnInstantSysteme(expiration)),
              static_cast<double>(CompteurEnInstantSysteme(config.ConfigOAuth.ExpirationJetonAcces)), 5.0);

  struct stat etat {};
  ASSERT_EQ(stat(QFile::encodeName(Chemin()).constData(), &etat), 0);
  // The last three bits are the rights of others, and none may be set, whatever the group turns
  // out to be.
  EXPECT_EQ(etat.st_mode & 0007, 0u);
  uint32_t groupe = 0;
  // The exact mode is checked only where the console's group exists and owns the file. On a
  // machine without that group the check above is the one that counts.
  if (plateforme::GroupeConsole(groupe) && etat.st_gid == groupe) {
    EXPECT_EQ(etat.st_mode & 0777, 0660u);
  }
}

// What a write leaves out or bends: tokens only with AvecJetons, implicit
// TLS never beside no encryption.
TEST_F(StrategiesSmtpXcfg, JetonsEtTlsSelonLesReglages) {
  TypeConfigSmtp config = test::ConfigSmtpOAuthComplete();
  config.ConfigOAuth.AvecJetons = false;
  config.SansChiffrement = true;
  Config()->Ecrire(config);
  // The raw text is searched because reading back would not tell an element that is absent from
  // one that is present but ignored.
  const QByteArray texte = LireFichier();
  EXPECT_FALSE(texte.contains("JetonAcces"));
  EXPECT_FALSE(texte.contains("JetonActualisation"));
  const TypeConfigSmtp relue = Config()->Lire();
  EXPECT_TRUE(relue.Confirmes);
  EXPECT_FALSE(relue.ConfigOAuth.AvecJetons);
  EXPECT_TRUE(relue.ConfigOAuth.JetonAcces.EnClair().isEmpty());
  // A token that was not written is read as the enciphered form of an empty text, so its bytes are
  // present although EnClair gives nothing.
  EXPECT_FALSE(relue.ConfigOAuth.JetonAcces.FValeurChiffree.isEmpty());
  EXPECT_FALSE(relue.TLSImplicite);
  EXPECT_TRUE(relue.SansChiffrement);
}

// Files as other programs or versions leave them.
struct CasFichier {
  // Used as the end of the test's name, so it must be unique in the table and hold no spaces or
  // punctuation.
  const char* nom;
  // What goes inside the root element. EcrireFichier adds the XML declaration and the root around
  // it.
  QString contenu;
  std::function<void(const TypeComptesExpediteur&, const TypeConfigSmtp&)> verifier;
};

// Enciphered when the program starts, by the types that decipher them on reading, so the cases
// need no fixed enciphered text. They must stay above the table, which uses them while it is being
// initialised.
const QString kIdentifiant = TypeLoginChiffre::Create(u"compte"_qs).EnChaine();
const QString kMotDePasse = TypeMotDePasseChiffre::Create(u"mdp"_qs).EnChaine();
const QString kClient = TypeLoginChiffre::Create(u"client"_qs).EnChaine();

// A complete OAuth block in which the expiry alone varies. The client secret and both tokens share
// one enciphered text, so a token read correctly gives "mdp".
QString Oauth(const QString& expiration) {
  return u"<GenreAuthentification>OAuth</GenreAuthentification><IdClient>"_qs + kClient +
         u"</IdClient><SecretClient>"_qs + kMotDePasse +
         u"</SecretClient><PointTermJeton>https://t</PointTermJeton>"_qs + u"<JetonAcces Expiration=\""_qs +
         expiration + u"\">"_qs + kMotDePasse + u"</JetonAcces><JetonActualisation>"_qs + kMotDePasse +
         u"</JetonActualisation>"_qs;
}

// The state after a failed reading, or when no settings are found: unconfirmed, with the
// identifier and password empty. The comparison mode is checked too, so the identifier must be
// reset as a whole and not just emptied.
void Efface(const TypeConfigSmtp& c) {
  EXPECT_FALSE(c.Confirmes);
  EXPECT_TRUE(c.Identifiant.EnClair().isEmpty());
  EXPECT_EQ(c.Identifiant.FModeComparaison, TCompareOptions());
  EXPECT_TRUE(c.MotDePasse.EnClair().isEmpty());
}

class StrategiesSmtpXcfgFichiers : public StrategiesSmtpXcfg, public testing::WithParamInterface<CasFichier> {};

TEST_P(StrategiesSmtpXcfgFichiers, Lecture) {
  // The file must be in place before the strategies read. Both then read the same content, so each
  // case can check how one half behaves when the other is broken or absent.
  EcrireFichier(GetParam().contenu);
  GetParam().verifier(Comptes()->Lire(), Config()->Lire());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, StrategiesSmtpXcfgFichiers,
    testing::Values(
        CasFichier{"AncienneFormeSeule",
                   u"<ParametresSMTP><NomExpediteur>A &lt;B&gt;</NomExpediteur><AdresseExpediteur>a@b.fr"
                   "</AdresseExpediteur><NomServeur>ancien</NomServeur><PortIpServeur>25</PortIpServeur>"
                   "<AvecAuthentification>1</AvecAuthentification><IdentifiantChiffre>"_qs +
                       kIdentifiant + u"</IdentifiantChiffre><TimeOut>30000</TimeOut></ParametresSMTP>"_qs,
                   [](const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
                     // The XML entities first decode to "A <B>", then each angle bracket, which
                     // would delimit an address, is replaced by an underscore.
                     EXPECT_EQ(a.InfoExpediteurs[0].NomEtAdresse.Nom, u"A _B_"_qs);
                     EXPECT_EQ(a.CompteUtilise, u"a@b.fr"_qs);
                     EXPECT_TRUE(a.InfoExpediteurs[0].Confirmes);
                     EXPECT_EQ(c.NomServeur, u"ancien"_qs);
                     EXPECT_EQ(c.PortTcpServeur, 25);
                     EXPECT_TRUE(c.AvecAuthentification);
                     EXPECT_EQ(c.Identifiant.EnClair(), u"compte"_qs);
                     EXPECT_TRUE(c.MotDePasse.EnClair().isEmpty());
                     EXPECT_EQ(c.TimeOut, 30000);
                     // The legacy element counts as confirmed settings even though it holds no
                     // password. A missing password is not a reading error.
                     EXPECT_TRUE(c.Confirmes);
                   }},
        CasFichier{"NouvelleFormePreferee",
                   u"<ParametresSMTP><AdresseExpediteur>ancien@b.fr</AdresseExpediteur><NomServeur>ancien"
                   "</NomServeur></ParametresSMTP><InfoExpediteur><AdresseExpediteur>neuf@b.fr</AdresseExpediteur>"
                   "</InfoExpediteur><ConfigSMTP><NomServeur>neuf</NomServeur></ConfigSMTP>"_qs,
                   [](const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
                     // When both forms are present the new one wins for the account and for the
                     // server, and nothing is filled in from the legacy element.
                     EXPECT_EQ(a.CompteUtilise, u"neuf@b.fr"_qs);
                     EXPECT_EQ(c.NomServeur, u"neuf"_qs);
                     // Absent children read as empty, false and 0, not as the defaults.
                     EXPECT_EQ(c.TimeOut, 0);
                     EXPECT_EQ(c.PortTcpServeur, 0);
                     EXPECT_FALSE(a.InfoExpediteurs[0].TousEnCopieCachee);
                     EXPECT_TRUE(c.Confirmes);
                   }},
        CasFichier{"ValeursMalFormees",
                   u"<ConfigSMTP><PortIpServeur>70000</PortIpServeur><AvecAuthentification>TRUE"
                   "</AvecAuthentification><TLSImplicite>oui</TLSImplicite><TimeOut>dix</TimeOut></ConfigSMTP>"_qs,
                   [](const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
                     // The file has no account element, so the account is the unconfirmed default,
                     // while the settings beside it are confirmed: the two halves are judged
                     // separately.
                     EXPECT_FALSE(a.InfoExpediteurs[0].Confirmes);
                     EXPECT_TRUE(a.CompteUtilise.isEmpty());
                     // The port keeps its low 16 bits: 70000 - 65536 = 4464. The value is not
                     // refused and the default is not used.
                     EXPECT_EQ(c.PortTcpServeur, 70000 & 0xFFFF);
                     // "TRUE" in capitals counts as true, as "1" does in the first case, while
                     // "oui" below counts as false.
                     EXPECT_TRUE(c.AvecAuthentification);
                     EXPECT_FALSE(c.TLSImplicite);
                     EXPECT_EQ(c.TimeOut, 0);
                     // Odd numbers and booleans are bent to some value without being errors, so
                     // the settings stay confirmed. Contrast this with the cases below where a
                     // secret or an expiry cannot be read.
                     EXPECT_TRUE(c.Confirmes);
                   }},
        CasFichier{"GenreInconnuIgnoreOAuth",
                   u"<ConfigSMTP><GenreAuthentification>oauth</GenreAuthentification><IdClient>zz</IdClient>"
                   "<PointTermJeton>https://t</PointTermJeton></ConfigSMTP>"_qs,
                   [](const TypeComptesExpediteur&, const TypeConfigSmtp& c) {
                     // The kind is matched with its case, so "oauth" is unknown and becomes
                     // identifier and password. The OAuth children are then not read at all, which
                     // is why the odd IdClient does not spoil the reading.
                     EXPECT_EQ(c.GenreAuthentification, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse);
                     EXPECT_TRUE(c.ConfigOAuth.PointTermJeton.isEmpty());
                     EXPECT_TRUE(c.Confirmes);
                   }},
        CasFichier{"JetonsValides",
                   u"<ConfigSMTP><IdentifiantChiffre>"_qs + kIdentifiant + u"</IdentifiantChiffre>"_qs +
                       Oauth(u"2031-01-02T03:04:05.006Z"_qs) + u"</ConfigSMTP>"_qs,
                   [](const TypeComptesExpediteur&, const TypeConfigSmtp& c) {
                     EXPECT_TRUE(c.Confirmes);
                     EXPECT_TRUE(c.ConfigOAuth.AvecJetons);
                     EXPECT_EQ(c.ConfigOAuth.JetonAcces.EnClair(), u"mdp"_qs);
                     // The first 16 characters stop at the minute. The clock conversion may shift
                     // the instant by a few milliseconds, and 5.006 seconds into the minute such a
                     // shift cannot change them.
                     EXPECT_EQ(CompteurEnChaineIso8601(c.ConfigOAuth.ExpirationJetonAcces).left(16),
                               u"2031-01-02T03:04"_qs);
                   }},
        CasFichier{"ExpirationHorsForme",
                   u"<ConfigSMTP><IdentifiantChiffre>"_qs + kIdentifiant + u"</IdentifiantChiffre>"_qs +
                       Oauth(u"2031-01-02 03:04:05"_qs) + u"<MotDePasseChiffre>"_qs + kMotDePasse +
                       u"</MotDePasseChiffre></ConfigSMTP>"_qs,
                   [](const TypeComptesExpediteur&, const TypeConfigSmtp& c) { Efface(c); }},
        CasFichier{"GenreConnuSansClient",
                   u"<ConfigSMTP><NomServeur>s</NomServeur><IdentifiantChiffre>"_qs + kIdentifiant +
                       u"</IdentifiantChiffre><GenreAuthentification>OAuth</GenreAuthentification>"
                       "<MotDePasseChiffre>"_qs +
                       kMotDePasse + u"</MotDePasseChiffre></ConfigSMTP>"_qs,
                   [](const TypeComptesExpediteur&, const TypeConfigSmtp& c) {
                     // With a known OAuth kind the missing client is an error, unlike a missing
                     // simple child. The identifier, valid and placed ahead of the error, is
                     // cleared as well, and so is the password that the file holds.
                     Efface(c);
                     // What came before the error stays.
                     EXPECT_EQ(c.NomServeur, u"s"_qs);
                   }},
        CasFichier{"IdentifiantIllisible", u"<ConfigSMTP><IdentifiantChiffre>12G4</IdentifiantChiffre></ConfigSMTP>"_qs,
                   [](const TypeComptesExpediteur&, const TypeConfigSmtp& c) { Efface(c); }},
        CasFichier{"AucunNoeud", u""_qs,
                   [](const TypeComptesExpediteur& a, const TypeConfigSmtp& c) {
                     ASSERT_EQ(a.InfoExpediteurs.size(), 1u);
                     EXPECT_FALSE(a.InfoExpediteurs[0].Confirmes);
                     EXPECT_TRUE(a.InfoExpediteurs[0].TousEnCopieCachee);
                     // The defaults come back here, 587 and 10000, where an element that is
                     // present but lacks these children gives 0 for both.
                     EXPECT_EQ(c.PortTcpServeur, 587);
                     EXPECT_EQ(c.TimeOut, 10000);
                     Efface(c);
                   }}),
    [](const testing::TestParamInfo<CasFichier>& info) { return info.param.nom; });

// Held outside the test because Qt takes a plain function as its handler, and such a function
// cannot capture a local list.
QStringList g_messages;
void Capturer(QtMsgType, const QMessageLogContext&, const QString& message) { g_messages.append(message); }

// A reading error is traced with its reason, never with a value read.
TEST_F(StrategiesSmtpXcfg, ErreurDeLectureTracee) {
  EcrireFichier(u"<ConfigSMTP><IdentifiantChiffre>"_qs + kIdentifiant + u"</IdentifiantChiffre>"_qs +
                Oauth(u"demain"_qs) + u"</ConfigSMTP>"_qs);
  // The list lives as long as the program, so messages from an earlier use have to go before
  // counting.
  g_messages.clear();
  // The handler is in place for the one reading and the former one is restored before the first
  // check, so a failure cannot leave Qt's messages diverted.
  const QtMessageHandler ancien = qInstallMessageHandler(Capturer);
  const TypeConfigSmtp config = Config()->Lire();
  qInstallMessageHandler(ancien);
  Efface(config);
  // One reading gives one message. This stops the test when the list is empty, since the lines
  // below take its first entry.
  ASSERT_EQ(g_messages.size(), 1);
  EXPECT_TRUE(g_messages[0].contains(u"lecture incomplète des paramètres SMTP"_qs)) << g_messages[0].toStdString();
  // The malformed expiry is quoted as the reason. The enciphered text and the identifier in clear,
  // both read from the same element, must not appear.
  EXPECT_TRUE(g_messages[0].contains(u"demain"_qs));
  EXPECT_FALSE(g_messages[0].contains(kMotDePasse));
  EXPECT_FALSE(g_messages[0].contains(u"compte"_qs));
}

// The legacy element is read until the new ones are written, and stays.
TEST_F(StrategiesSmtpXcfg, AncienneFormeConserveeApresEcriture) {
  EcrireFichier(
      u"<ParametresSMTP><AdresseExpediteur>ancien@b.fr</AdresseExpediteur><NomServeur>ancien</NomServeur>"
      "</ParametresSMTP>"_qs);
  TypeComptesExpediteur comptes = Comptes()->Lire();
  comptes.InfoExpediteurs[0].NomEtAdresse.Adresse = u"neuf@b.fr"_qs;
  // Writes the account alone. The settings have no new element yet, so the next line still finds
  // the legacy server: each half leaves the legacy form when it is itself written.
  Comptes()->Ecrire(comptes);
  EXPECT_EQ(Config()->Lire().NomServeur, u"ancien"_qs);
  TypeConfigSmtp config = Config()->Lire();
  config.NomServeur = u"neuf"_qs;
  Config()->Ecrire(config);

  EXPECT_EQ(Comptes()->Lire().CompteUtilise, u"neuf@b.fr"_qs);
  EXPECT_EQ(Config()->Lire().NomServeur, u"neuf"_qs);
  const TDocumentDom document = TXMLUtils::DocumentDepuisOctets(LireFichier());
  // The legacy element keeps its old server after both writes, so a program that knows only that
  // form still finds its values.
  EXPECT_EQ(TXMLUtils::ValeurTexte(document.documentElement(), u"ParametresSMTP/NomServeur"_qs, {}), u"ancien"_qs);
}

// A file that cannot be written raises the message naming the maker's
// common folder; the settings of an application's own scope go to its file.
TEST_F(StrategiesSmtpXcfg, EcritureImpossibleEtPorteeApplication) {
  // A folder is put where the file should be, which makes writing fail even for a user whom
  // permissions would not stop.
  ASSERT_TRUE(QDir().mkpath(Chemin()));
  try {
    Config()->Ecrire(ConfigSmtpParDefaut());
    FAIL() << "aucune exception";
  } catch (const Exception& e) {
    // Asked for without the creating option and without the subfolder, so this is the parent of
    // the folder that holds the file, the one the message must name.
    const QString dossier = dossiers_->Dossier(kRacineDonneesCommunes, NDS_Societe, 0, QString());
    EXPECT_EQ(e.Message(),
              u"Erreur lors de l'écriture du fichier stockant les paramètres SMTP.\r\n\r\n"
              "Veuillez vérifier que vous avez les droits nécessaires sur le répertoire :\r\n"_qs +
                  dossier);
  }
  // Removes the obstacle so that the later check for the common file means something. rmdir
  // succeeds only on an empty folder, so it also shows that the failed write left nothing inside.
  ASSERT_TRUE(QDir().rmdir(Chemin()));

  // A scope that answers yes to being the application's own, which sends the strategies to the
  // file found in the list and away from the common one.
  struct TPortee : TObjetInterfacable, IInfosPorteeStockageParametresMessagerie {
    TPortee() : TObjetInterfacable(true) {}
    bool EstParApplication() override { return true; }
    bool GetInterface(const TGUID& iid, void** objet) override {
      // The scope's interface is answered here and other identifiers are left to the base class.
      return RepondreInterfaces<IInfosPorteeStockageParametresMessagerie>(this, iid, objet) ||
             TObjetInterfacable::GetInterface(iid, objet);
    }
  };
  const IPtr<IInfosPorteeStockageParametresMessagerie> portee(Creer<TPortee>());
  const IPtr<IListePersistanceParametresApplicatif> liste(Creer<TListePersistanceParametresApplicatif>());
  const QString cheminApplication = racines_.SousDossier(u"appli"_qs) + u"/appli.xcfg"_qs;
  // The list is what links the application's scope to a path. It is given to the strategies
  // together with the scope, both when writing and when reading.
  liste->Ajouter(Creer<TPersistanceParametresApplicatif>(cheminApplication, nullptr));
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  config.NomServeur = u"propre"_qs;
  Config(portee.get(), liste.get())->Ecrire(config);
  // The common file was never created in this test, so its presence would mean that the write had
  // ignored the scope.
  EXPECT_FALSE(QFile::exists(Chemin()));
  EXPECT_TRUE(QFile::exists(cheminApplication));
  EXPECT_EQ(Config(portee.get(), liste.get())->Lire().NomServeur, u"propre"_qs);
  // Without the scope the reading goes back to the common file and must not see the application's
  // server.
  EXPECT_NE(Config()->Lire().NomServeur, u"propre"_qs);
}

}  // namespace
}  // namespace orvane
