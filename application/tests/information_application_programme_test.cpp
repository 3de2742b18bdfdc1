/*
 * Checks the identity an application gives of itself: titles, version texts, years, country,
 * deployment environment, and the comparison and help address built from it. Most tests walk a
 * table of cases, build an identity through Identite or the common class, and compare its answers
 * with literal texts. The file test rewrites one temporary file for each row, and the environment
 * test writes to the registry and to the process environment, so there the order of the steps
 * matters. The other tests share no state.
 */
#include "application/identite/information_application_programme.h"

#include "foundation/values/ligne_de_commande.h"
#include "foundation/systeme/registre.h"
#include "testing/racines_temporaires_essai.h"
#include "platform/systeme/version_fichier.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace orvane {
namespace {

// The platform is fixed to win64, which is why the version texts below that ask for the platform
// end in "(64bit)".
IPtr<IInformationApplication> Identite(const QString& nom, TypeProduitOrvane produit, TypeGenreApplicationOrvane genre,
                                       const TypeVersion& version, TypePaysDistribution pays = FRANCE,
                                       TypeSourceEnvironnement source = SEN_Aucune) {
  return Creer<TInformationApplication>(nom, produit, genre, version, win64, pays, source);
}

TEST(TInformationApplication, TitresDesIdentites) {
  // Nom comes back as given, while the titles are built from the product and the genre: rows named
  // "x" still get the product's text in their titles.
  struct Cas {
    QString nom;
    TypeProduitOrvane produit;
    TypeGenreApplicationOrvane genre;
    TypeVersion version;
    QString texteProduit, titre, titreComplet, dossierGenre, libelleVersion;
  };
  // Only the first version number reaches the label, turned into a year where the product has one:
  // {22, 0} gives "2012" for POV_VELMO but "22" for POV_BRELCAM. An empty version leaves an empty
  // label and no trailing space in the complete title. With POV_NONASSIGNE the title keeps the
  // space after the genre, "Client ", and the complete title is empty.
  const std::vector<Cas> cas = {
      {u"VELMO"_qs,
       POV_VELMO,
       GAI_AdminServeurDonnees,
       {2024, 0, 3, 1},
       u"VELMO"_qs,
       u"Administration Serveur VELMO"_qs,
       u"VELMO 2024"_qs,
       u"ADMINSERVEUR"_qs,
       u"2024"_qs},
      {u"Outil"_qs, POV_OUTIL, GAI_Indefini, {1, 2}, u"Outil"_qs, u"Outil"_qs, u"Outil 1"_qs, QString(), u"1"_qs},
      {u"VELMO"_qs,
       POV_VELMO,
       GAI_Monoposte,
       {22, 0},
       u"VELMO"_qs,
       u"VELMO Monoposte"_qs,
       u"VELMO 2012"_qs,
       u"MONOPOSTE"_qs,
       u"2012"_qs},
      {u"BRELCAM"_qs,
       POV_BRELCAM,
       GAI_Client,
       {22, 0},
       u"BRELCAM"_qs,
       u"Client BRELCAM"_qs,
       u"BRELCAM 22"_qs,
       u"CLIENT"_qs,
       u"22"_qs},
      {u"BRLPRIM"_qs,
       POV_BRELCAMPRIM,
       GAI_ServeurHttp,
       {2023, 1},
       u"BRELCAM Primaire"_qs,
       u"BRELCAM Primaire.net"_qs,
       u"BRELCAM Primaire 2023"_qs,
       u"POINTNET"_qs,
       u"2023"_qs},
      {u"SORVIK"_qs,
       POV_SORVIK,
       GAI_ServeurDonnees,
       {5},
       u"SORVIK"_qs,
       u"Serveur SORVIK"_qs,
       u"SORVIK 2007"_qs,
       u"SERVEUR"_qs,
       u"2007"_qs},
      {u"VELMO"_qs, POV_VELMO, GAI_Relais, {}, u"VELMO"_qs, u"Relais VELMO"_qs, u"VELMO"_qs, u"RELAIS"_qs, QString()},
      {u"x"_qs,
       POV_VELMO,
       GAI_Controleur,
       {},
       u"VELMO"_qs,
       u"Contrôleur VELMO"_qs,
       u"VELMO"_qs,
       u"CONTROLEUR"_qs,
       QString()},
      {u"x"_qs,
       POV_VELMO,
       GAI_ServiceWeb,
       {},
       u"VELMO"_qs,
       u"Service web VELMO"_qs,
       u"VELMO"_qs,
       u"SERVICEWEB"_qs,
       QString()},
      {u"x"_qs,
       POV_VELMO,
       GAI_AdminRelais,
       {},
       u"VELMO"_qs,
       u"Administration Relais VELMO"_qs,
       u"VELMO"_qs,
       u"ADMINRELAIS"_qs,
       QString()},
      {u"x"_qs,
       POV_VELMO,
       GAI_AdminServeurHttp,
       {},
       u"VELMO"_qs,
       u"Administration VELMO.net"_qs,
       u"VELMO"_qs,
       u"ADMINSERVEURHTTP"_qs,
       QString()},
      {u"x"_qs,
       POV_VELMO,
       GAI_AdminControleur,
       {},
       u"VELMO"_qs,
       u"Administration Contrôleur VELMO"_qs,
       u"VELMO"_qs,
       u"ADMINCONTROLEUR"_qs,
       QString()},
      {u"x"_qs,
       POV_VELMO,
       GAI_AdminServiceWeb,
       {},
       u"VELMO"_qs,
       u"Administration Service web VELMO"_qs,
       u"VELMO"_qs,
       u"ADMINSERVICEWEB"_qs,
       QString()},
      {u"x"_qs,
       POV_TREMLINE,
       GAI_Dalvet,
       {},
       u"TREMLINE"_qs,
       u"Application TREMLINE"_qs,
       u"TREMLINE"_qs,
       u"DALVET"_qs,
       QString()},
      {u"x"_qs,
       POV_CONSOLEHEBSORVIK,
       GAI_Surveillant,
       {},
       u"CONSOLEHEBSVK"_qs,
       u"Surveillant CONSOLEHEBSVK"_qs,
       u"CONSOLEHEBSVK"_qs,
       u"SURVEILLANT"_qs,
       QString()},
      {u"x"_qs,
       POV_VELMO,
       GAI_AdminClientEchangeData,
       {},
       u"VELMO"_qs,
       u"Administration VELMO.data"_qs,
       u"VELMO"_qs,
       u"ADMINCLIENTECHANGEDATA"_qs,
       QString()},
      {u"x"_qs,
       POV_VELMO,
       GAI_ClientEchangeData,
       {},
       u"VELMO"_qs,
       u"VELMO.data"_qs,
       u"VELMO"_qs,
       u"CLIENTECHANGEDATA"_qs,
       QString()},
      {u"x"_qs, POV_NONASSIGNE, GAI_Client, {}, QString(), u"Client "_qs, QString(), u"CLIENT"_qs, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.titre.toStdString());
    // ITALIE differs from the helper's default country, so the check on Pays shows that the
    // argument is really carried through.
    IPtr<IInformationApplication> i = Identite(c.nom, c.produit, c.genre, c.version, ITALIE);
    EXPECT_EQ(i->Nom(), c.nom);
    EXPECT_EQ(i->Produit(), c.produit);
    EXPECT_EQ(i->Genre(), c.genre);
    EXPECT_EQ(i->Version(), c.version);
    EXPECT_EQ(i->Pays(), ITALIE);
    EXPECT_EQ(i->Plateforme(), win64);
    EXPECT_EQ(i->TexteProduit(), c.texteProduit);
    EXPECT_EQ(i->Titre(), c.titre);
    EXPECT_EQ(i->TitreComplet(), c.titreComplet);
    EXPECT_EQ(i->DossierGenre(), c.dossierGenre);
    EXPECT_EQ(i->LibelleVersion(), c.libelleVersion);
    EXPECT_FALSE(i->InstallationIncorrecte());
  }
}

TEST(TInformationApplication, TextesDeVersion) {
  // The console's identity.
  IPtr<IInformationApplication> console = Identite(u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees, {2024, 0, 3, 1});
  // nombre is not a plain maximum. For {2024, 0, 3, 1}, 2 gives all four numbers, 1 only the first
  // and 0 none; 3 pads {6, 2} to "6.2.0", yet 2 leaves {2024} as "2024".
  struct Cas {
    TypeVersion version;
    int32_t nombre;
    uint32_t options;
    TypeProduitOrvane produit;
    TypeGenreApplicationOrvane genre;
    QString attendu;
  };
  const TypeGenreApplicationOrvane admin = GAI_AdminServeurDonnees;
  // A dash precedes a small number that has no year for the product: 6 stays "- 6.2" for
  // POV_VELMO, but becomes "2004.2.1" from {6, 2, 1} for POV_BRELCAM. OTV_SansProduit drops the
  // product and keeps the space before the number. OTV_Titre takes the genre passed in the call,
  // not the console's own, hence "Client" in two rows.
  const std::vector<Cas> cas = {
      {{2024, 0, 3, 1}, 2, 0, POV_VELMO, admin, u"VELMO 2024.0.3.1"_qs},
      {{2024, 0, 3, 1}, 1, 0, POV_VELMO, admin, u"VELMO 2024"_qs},
      {{2024, 0, 3, 1}, 0, 0, POV_VELMO, admin, u"VELMO"_qs},
      {{2024}, 2, 0, POV_VELMO, admin, u"VELMO 2024"_qs},
      {{6, 2}, 2, 0, POV_VELMO, admin, u"VELMO - 6.2"_qs},
      {{6, 2}, 3, 0, POV_VELMO, admin, u"VELMO - 6.2.0"_qs},
      {{2024, 0, 3, 1}, 2, OTV_AvecPlateforme, POV_VELMO, admin, u"VELMO 2024.0.3.1 (64bit)"_qs},
      {{2024, 1}, 2, OTV_SansProduit, POV_VELMO, admin, u" 2024.1"_qs},
      {{2024, 1}, 0, OTV_SansProduit | OTV_AvecPlateforme, POV_VELMO, admin, u" (64bit)"_qs},
      {{2024, 1}, 2, OTV_Titre, POV_VELMO, admin, u"Administration Serveur VELMO 2024.1"_qs},
      {{2024, 1}, 2, OTV_Titre, POV_VELMO, GAI_Client, u"Client VELMO 2024.1"_qs},
      {{2024, 1}, 2, OTV_Titre, POV_BRELCAMPRIM, GAI_Client, u"Client BRELCAM Primaire 2024.1"_qs},
      {{6, 2, 1}, 3, 0, POV_BRELCAM, admin, u"BRELCAM 2004.2.1"_qs},
      {{25, 0}, 2, 0, POV_VELMO, admin, u"VELMO 2014.0"_qs},
      {{10, 1}, 2, 0, POV_SORVIK, admin, u"SORVIK 2012.1"_qs},
      // TREMLINE numbers told apart by their version, else taken as the identity's product.
      {{22, 0, 5}, 2, 0, POV_TREMLINE, admin, u"VELMO 2012.0.5"_qs},
      {{23, 0}, 2, 0, POV_TREMLINE, admin, u"BRELCAM 2012.0"_qs},
      {{21, 5}, 2, 0, POV_TREMLINE, admin, u"VELMO - 21.5"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.attendu.toStdString());
    EXPECT_EQ(console->TexteVersionProduit(c.version, c.nombre, c.options, c.produit, c.genre), c.attendu);
  }
  // The short forms fill in what the identity knows: TexteVersion uses its own version, product
  // and genre, and TexteVersionDe takes only the version from the caller.
  EXPECT_EQ(console->TexteVersion(2, OTV_AvecPlateforme), u"VELMO 2024.0.3.1 (64bit)"_qs);
  EXPECT_EQ(console->TexteVersionDe({6, 2}, 2, OTV_Titre), u"Administration Serveur VELMO - 6.2"_qs);
  // Another identity keeps TREMLINE for its other versions.
  IPtr<IInformationApplication> sorvik = Identite(u"SORVIK"_qs, POV_SORVIK, GAI_Client, {10});
  // The same {21, 5} gave "- 21.5" under the console, which took it as its own product, with no
  // year for 21. Here the product is kept, and its own year for 21 is 2011.
  EXPECT_EQ(sorvik->TexteVersionProduit({21, 5}, 2, 0, POV_TREMLINE, GAI_Client), u"TREMLINE 2011.5"_qs);
}

TEST(TInformationApplication, AnneesDesVersions) {
  struct Cas {
    TypeProduitOrvane produit;
    uint32_t numero;
    int32_t annee;
  };
  // The rows sit on the edges of the ranges that have a year; outside them the number comes back
  // unchanged. For POV_VELMO, 10 stays 10, 11 gives 2005, 16 gives 2010 and 17 stays 17. The
  // offset is not constant within a product either: 20 gives 2011 and 28 gives 2017.
  const std::vector<Cas> cas = {
      {POV_TREMLINE, 19, 19},   {POV_TREMLINE, 20, 2011}, {POV_TREMLINE, 21, 2011}, {POV_TREMLINE, 22, 2012},
      {POV_TREMLINE, 23, 2012}, {POV_TREMLINE, 24, 2013}, {POV_VELMO, 10, 10},      {POV_VELMO, 11, 2005},
      {POV_VELMO, 16, 2010},    {POV_VELMO, 17, 17},      {POV_VELMO, 20, 2011},    {POV_VELMO, 21, 21},
      {POV_VELMO, 22, 2012},    {POV_VELMO, 28, 2017},    {POV_VELMO, 29, 29},      {POV_BRELCAM, 0, 1998},
      {POV_BRELCAM, 12, 2010},  {POV_BRELCAM, 13, 13},    {POV_BRELCAM, 21, 2011},  {POV_BRELCAM, 22, 22},
      {POV_BRELCAM, 23, 2012},  {POV_BRELCAM, 24, 2013},  {POV_SORVIK, 3, 3},       {POV_SORVIK, 4, 2006},
      {POV_SORVIK, 15, 2017},   {POV_SORVIK, 24, 24},     {POV_OUTIL, 24, 24},      {POV_VELMO, 2024, 2024},
  };
  IPtr<IInformationApplication> i = Identite(u"VELMO"_qs, POV_VELMO, GAI_Client, {});
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.produit) << " " << c.numero);
    EXPECT_EQ(i->AnneeDecalee(c.produit, c.numero, 0), c.annee);
    // The shift is added after the conversion, and also to a number without a year: POV_VELMO 22
    // gives 2012 - 3 = 2009, and 17 gives 14.
    EXPECT_EQ(i->AnneeDecalee(c.produit, c.numero, -3), c.annee - 3);
  }
  // These forms take the product from the identity: 22 gives 2012 here, where the POV_BRELCAM row
  // keeps 22.
  EXPECT_EQ(i->AnneeVersion(22), 2012);
  EXPECT_EQ(i->TexteAnneeVersion(24), u"2013"_qs);
}

// The text in UTF-16 little-endian.
QByteArray Utf16Petit(const QString& texte) {
  QByteArray octets;
  for (const QChar c : texte) {
    // The low byte goes first whatever the byte order of the machine: U+FEFF becomes FF FE, the
    // mark expected at the head of such a file. A character outside the basic plane comes as two
    // QChar and so as four bytes.
    octets.append(static_cast<char>(c.unicode() & 0xFF));
    octets.append(static_cast<char>(c.unicode() >> 8));
  }
  return octets;
}

TEST(TInformationApplicationCommuneOrvane, FichierDeDistribution) {
  QTemporaryDir dossier;
  // pays counts only when lu is true; in the refused rows its value is a filler that is not
  // compared.
  struct Cas {
    const char* nom;
    QByteArray contenu;
    bool lu;
    TypePaysDistribution pays;
  };
  // Blanks, line ends and control characters are accepted around the single entry but not inside
  // it: a space before the equals sign refuses the file, and so does a second entry, even a valid
  // one.
  const std::vector<Cas> cas = {
      {"minuscules et fin de ligne", "paysdistribution=italie\n", true, ITALIE},
      {"blancs et contrôles autour", " \t\r\nPAYSDISTRIBUTION=USA\x01 \r\n", true, USA},
      {"marque UTF-8", "\xEF\xBB\xBFPAYSDISTRIBUTION=BELGIQUE", true, BELGIQUE},
      {"marque UTF-16", Utf16Petit(u"\uFEFFPAYSDISTRIBUTION=MAROC"_qs), true, MAROC},
      {"deux lignes", "PAYSDISTRIBUTION=FRANCE\r\nPAYSDISTRIBUTION=ITALIE\r\n", false, FRANCE},
      {"pays hors liste", "PAYSDISTRIBUTION=ESPAGNE", false, FRANCE},
      {"blanc avant le signe égal", "PAYSDISTRIBUTION =SUISSE", false, FRANCE},
      {"vide", "", false, FRANCE},
      // The long s upper-cases to S: only ASCII letters are upper-cased.
      {"lettre hors ASCII", "paysdi\xC5\xBFtribution=france", false, FRANCE},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString fichier = dossier.path() + u"/AdminServeur.distrib"_qs;
    QFile f(fichier);
    // Each row reuses the same file name, so Truncate is needed: a shorter content would otherwise
    // keep the tail of the previous row.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.contenu);
    // QFile buffers its writes; closing puts the bytes on the disk before LirePaysDistribution
    // opens the file by name.
    f.close();
    // CANADA is not expected by any row, so a successful read that forgot to set the country would
    // show.
    TypePaysDistribution pays = CANADA;
    EXPECT_EQ(TInformationApplicationCommuneOrvane::LirePaysDistribution(fichier, pays), c.lu);
    if (c.lu) {
      EXPECT_EQ(pays, c.pays);
    }
  }
  TypePaysDistribution pays = CANADA;
  EXPECT_FALSE(TInformationApplicationCommuneOrvane::LirePaysDistribution(dossier.path() + u"/absent"_qs, pays));
  // A file that cannot be opened leaves the caller's country as it was, so a default set
  // beforehand survives the failure.
  EXPECT_EQ(pays, CANADA);
}

TEST(TInformationApplicationCommuneOrvane, IdentiteDeLaConsole) {
  // No distribution file beside the test program: the default country, and
  // the installation marked incorrect.
  IPtr<IInformationApplication> lue =
      Creer<TInformationApplicationCommuneOrvane>(POV_VELMO, GAI_AdminServeurDonnees, true, SUISSE, SEN_Aucune);
  EXPECT_EQ(lue->Pays(), SUISSE);
  EXPECT_TRUE(lue->InstallationIncorrecte());
  // The file is named after the running program, extension included: section with -1 keeps what
  // follows the last slash of its path, then ".distrib" is added.
  EXPECT_TRUE(TInformationApplicationCommuneOrvane::FichierDistribution().endsWith(
      TLigneDeCommande::ParamStr(0).section(u'/', -1) + u".distrib"_qs));

  IPtr<IInformationApplication> console =
      Creer<TInformationApplicationCommuneOrvane>(POV_VELMO, GAI_AdminServeurDonnees, false, FRANCE, SEN_Aucune);
  // With false as the third argument, the same missing file does not mark the installation as
  // incorrect, and the rest of the identity can be checked alone.
  EXPECT_FALSE(console->InstallationIncorrecte());
  EXPECT_EQ(console->Nom(), u"VELMO"_qs);
  EXPECT_EQ(console->Titre(), u"Administration Serveur VELMO"_qs);
  EXPECT_EQ(console->DossierGenre(), u"ADMINSERVEUR"_qs);
  EXPECT_EQ(console->Plateforme(), win64);
  uint32_t numeros[4] = {};
  plateforme::VersionIntegree(numeros);
  // The expected version is read from the running program instead of being written here, so a
  // change of version number does not break the test.
  EXPECT_EQ(console->Version(), (TypeVersion{numeros[0], numeros[1], numeros[2], numeros[3]}));
  EXPECT_EQ(console->Version(), InfosVersionExecutable());

  IPtr<IInformationApplication> primaire =
      Creer<TInformationApplicationCommuneOrvane>(POV_BRELCAMPRIM, GAI_Client, false, FRANCE, SEN_Aucune);
  // The short name and the displayed text of a product may differ, and here both come from the
  // product alone, since no name is passed.
  EXPECT_EQ(primaire->Nom(), u"BRLPRIM"_qs);
  EXPECT_EQ(primaire->TexteProduit(), u"BRELCAM Primaire"_qs);
}

TEST(TInformationApplication, EnvironnementDeDeploiement) {
  // Declared first and so destroyed last, after the identities and registry objects that the test
  // creates.
  test::TRacinesTemporaires racines;
  const QString cle = QString::fromUtf16(kCleEnvironnementDeploiement);
  const QString programme = TLigneDeCommande::ParamStr(0);
  // Each call builds a new identity, so a value kept by an earlier object cannot pass for one that
  // was read again.
  const auto environnement = [](TypeSourceEnvironnement source) {
    return Identite(u"VELMO"_qs, POV_VELMO, GAI_Client, {}, FRANCE, source);
  };
  // Nothing anywhere: production.
  for (TypeSourceEnvironnement source : {SEN_Aucune, SEN_Registre, SEN_VariableEnvironnement}) {
    IPtr<IInformationApplication> i = environnement(source);
    EXPECT_EQ(i->GetEnvironnement(), EDP_Production);
    // EnvironnementDefini follows the chosen source, not what is found there: it is already true
    // for the registry and the variable while nothing has been written.
    EXPECT_EQ(i->EnvironnementDefini(), source != SEN_Aucune);
  }
  struct Cas {
    const char* valeur;
    TypeEnvironnementDeploiement attendu;
  };
  // Case does not matter, and a word outside the three known ones, such as "recette", falls back
  // to production without an error.
  const std::vector<Cas> cas = {
      {"staging", EDP_Staging},       {"DEVELOPMENT", EDP_Development},
      {"Production", EDP_Production}, {"recette", EDP_Production},
      {"", EDP_Production},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.valeur);
    TRegistre registre;
    registre.EcrireUserClef(cle, programme, QString::fromUtf8(c.valeur));
    // Stops the test on a failed write, since the rows that expect production would pass even with
    // nothing written.
    ASSERT_FALSE(registre.WasError());
    EXPECT_EQ(environnement(SEN_Registre)->GetEnvironnement(), c.attendu);
    setenv("OV_ENVIRONNEMENT", c.valeur, 1);
    EXPECT_EQ(environnement(SEN_VariableEnvironnement)->GetEnvironnement(), c.attendu);
    // Removed at once, as the process environment outlives this test and would reach the tests
    // that follow.
    unsetenv("OV_ENVIRONNEMENT");
    // Each source reads its own.
    EXPECT_EQ(environnement(SEN_Aucune)->GetEnvironnement(), EDP_Production);
  }
  // Set through the registry source: written for the next run.
  environnement(SEN_Registre)->SetEnvironnement(EDP_Development);
  // The identity that set the value is already destroyed, so the text can only come from the
  // registry; it is stored in lower case.
  EXPECT_EQ(TRegistre().LireUserClef(cle, programme), u"development"_qs);
  EXPECT_EQ(environnement(SEN_Registre)->GetEnvironnement(), EDP_Development);
  // Through another source: kept, not written.
  IPtr<IInformationApplication> i = environnement(SEN_VariableEnvironnement);
  i->SetEnvironnement(EDP_Staging);
  EXPECT_EQ(i->GetEnvironnement(), EDP_Staging);
  // Still "development" although this identity now answers EDP_Staging, which shows that the
  // registry was left alone.
  EXPECT_EQ(TRegistre().LireUserClef(cle, programme), u"development"_qs);
}

TEST(InformationApplication, MemeApplicationEtVersion) {
  IPtr<IInformationApplication> a = Identite(u"VELMO"_qs, POV_VELMO, GAI_Client, {2024, 0, 1});
  struct Cas {
    // The table owns each identity through its IPtr, which keeps alive the raw pointers handed to
    // the comparison.
    IPtr<IInformationApplication> b;
    int32_t nombre;
    bool meme;
  };
  // nombre is how many leading version numbers must agree: {2024, 0, 1} and {2024, 0, 7} match on
  // 2 and differ on 3. A missing number counts as 0, so {2024} matches on 2. In the last four rows
  // a single field differs each time, country, genre, product or name, and that is enough to
  // refuse.
  const std::vector<Cas> cas = {
      {Identite(u"VELMO"_qs, POV_VELMO, GAI_Client, {2024, 0, 7}), 2, true},
      {Identite(u"VELMO"_qs, POV_VELMO, GAI_Client, {2024, 0, 7}), 3, false},
      {Identite(u"VELMO"_qs, POV_VELMO, GAI_Client, {2024}), 2, true},
      {Identite(u"VELMO"_qs, POV_VELMO, GAI_Client, {2024, 0, 1}, ITALIE), 2, false},
      {Identite(u"VELMO"_qs, POV_VELMO, GAI_ServeurDonnees, {2024, 0, 1}), 2, false},
      {Identite(u"VELMO"_qs, POV_BRELCAM, GAI_Client, {2024, 0, 1}), 2, false},
      {Identite(u"Autre"_qs, POV_VELMO, GAI_Client, {2024, 0, 1}), 2, false},
  };
  for (size_t n = 0; n < cas.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(MemeApplicationEtVersion(a.get(), cas[n].b.get(), cas[n].nombre), cas[n].meme);
  }
}

TEST(InformationApplication, UrlRedirectionPage) {
  IPtr<IInformationApplication> console =
      Identite(u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees, {2024, 0, 3}, BELGIQUE);
  // The version always shows four numbers here: {2024, 0, 3} is padded to 2024.0.3.0. The flag
  // parameter is left out when its text is a null QString and comes last otherwise.
  EXPECT_EQ(UrlRedirectionPage(console.get(), u"aide"_qs, u"fr"_qs, QString()),
            u"https://www.orvane.fr/redirect.php?produit=velmo&page=aide&version=2024.0.3.0&distrib=BE&lg=fr"_qs);
  EXPECT_EQ(UrlRedirectionPage(console.get(), u"aide"_qs, u"fr"_qs, u"1"_qs),
            u"https://www.orvane.fr/redirect.php?produit=velmo&page=aide&version=2024.0.3.0&distrib=BE&lg=fr"
            u"&flag=1"_qs);
  struct Cas {
    TypeProduitOrvane produit;
    const char* code;
  };
  const std::vector<Cas> codes = {
      {POV_BRELCAM, "brl"},
      {POV_SORVIK, "svk"},
      {POV_CONSOLEHEBSORVIK, "consolesvk"},
      {POV_CONSOLEHEBBRELCAM, "consolebrl"},
      {POV_BRELCAMPRIM, "brlprim"},
      {POV_CONSOLEHEBVELMO, "consolevelmo"},
      {POV_TREMLINE, "inconnu"},
      {POV_OUTIL, "inconnu"},
  };
  for (const Cas& c : codes) {
    // The name "x" shows that the code comes from the product, with "inconnu" for one that has
    // none. The fifth version number is cut, leaving 1.2.3.4.
    IPtr<IInformationApplication> i = Identite(u"x"_qs, c.produit, GAI_Client, {1, 2, 3, 4, 5});
    EXPECT_EQ(UrlRedirectionPage(i.get(), u"p"_qs, u"en"_qs, QString()),
              u"https://www.orvane.fr/redirect.php?produit="_qs + QString::fromLatin1(c.code) +
                  u"&page=p&version=1.2.3.4&distrib=FR&lg=en"_qs);
  }
}

}  // namespace
}  // namespace orvane
