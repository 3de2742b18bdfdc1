/*
 * Checks the folder paths that TDossierSpecial builds from an application identity, the program's
 * parameters, registry overrides and an execution context. A path starts at a numbered root and
 * gains the company, product, kind and version folders down to the requested level, then the
 * country, a file name and an instance name. The fixture places the roots in a temporary tree, so
 * expected paths are written relative to it. The program's parameters are process-wide state,
 * which a scoped object replaces before the folders are asked for.
 */
#include "application/identite/contexte_execution.h"
#include "application/identite/dossiers_donnees.h"

#include "foundation/systeme/dossier_bin.h"
#include "foundation/systeme/surcharges_repertoires.h"
#include "foundation/values/ligne_de_commande.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {
namespace {

// The last part of this path, console, is also the name of the per-program override value in
// SurchargesDuRegistre, so the two must change together.
constexpr char16_t kProgramme[] = u"/opt/orvane/bin/console";

// The console's identity: name, kind folder, version label, product.
class TIdentiteConsole : public test::TInformationApplicationTemoin {
 public:
  // The country is fixed to FRANCE, which is where the FR folder in the expected paths comes from.
  TIdentiteConsole(TypeVersion version, QString libelle, TypeProduitOrvane produit = POV_VELMO)
      : TInformationApplicationTemoin(u"VELMO"_qs, std::move(version), FRANCE),
        libelle_(std::move(libelle)),
        produit_(produit) {}
  QString DossierGenre() override { return u"ADMINSERVEUR"_qs; }
  QString LibelleVersion() override { return libelle_; }
  TypeProduitOrvane Produit() override { return produit_; }

 private:
  QString libelle_;
  TypeProduitOrvane produit_;
};

// The program's parameters (program path first) for the life of the object.
class TParametres {
 public:
  explicit TParametres(QStringList parametres) {
    parametres.prepend(QString::fromUtf16(kProgramme));
    TLigneDeCommande::RemplacerParametres(parametres);
  }
  // Passes nullopt, not the list that was in force before, so two of these objects must not
  // overlap.
  ~TParametres() { TLigneDeCommande::RemplacerParametres(std::nullopt); }
};

// Gives each test its own temporary roots and a quick way to make the folder service under test.
class DossierSpecial : public ::testing::Test {
 protected:
  // The local reference to the identity ends on return, so the service must hold its own for later
  // calls. The defaults give the folder VERSION 2024-0.
  IPtr<IDossierSpecial> Service(TypeVersion version = {2024, 0, 5, 3}, const QString& libelle = u"2024"_qs,
                                TypeProduitOrvane produit = POV_VELMO) {
    IPtr<IInformationApplication> identite = Creer<TIdentiteConsole>(std::move(version), libelle, produit);
    return IPtr<IDossierSpecial>(Creer<TDossierSpecial>(identite.get(), nullptr, nullptr));
  }
  QString Machine() const { return racines_.Racine() + u"/machine/Orvane/"_qs; }

  // Built before the test body and destroyed after it, so the temporary roots are in place for
  // every service a test makes.
  test::TRacinesTemporaires racines_;
};

TEST_F(DossierSpecial, RacinesNiveauxOptionsEtInstance) {
  const QString m = Machine();
  const QString v = m + u"VELMO/ADMINSERVEUR/VERSION 2024-0/"_qs;
  const QString exe = DossierExecutable(true);
  struct Cas {
    const char* nom;
    QStringList parametres;
    // In the table 0 is the machine data root, 1 the documents, 2 the temporary folder and 3 the
    // executable's folder.
    uint8_t racine;
    TypeNiveauDossierSpecial niveau;
    // The value 2 adds the country folder. No row sets 1, the creation option, which the existence
    // check below relies on.
    uint8_t options;
    QString fichier;
    QString attendu;
  };
  // Every result ends in a slash, even after a file name. With instance B, root 0 and option 2,
  // the path grows as VELMO, ADMINSERVEUR, VERSION 2024-0, FR, config.xcfg, then B. Root 3 takes
  // no level folders, and an absolute file name replaces the whole path. An instance name that is
  // missing, contains a separator, two dots in a row or a control character is dropped, and the
  // path is the one without an instance.
  const std::vector<Cas> cas = {
      {"societe", {}, 0, NDS_Societe, 0, {}, m},
      {"produit", {}, 0, NDS_Produit, 0, {}, m + u"VELMO/"_qs},
      {"application", {}, 0, NDS_Application, 0, {}, m + u"VELMO/ADMINSERVEUR/"_qs},
      {"commun", {}, 0, NDS_ApplicationCommun, 0, {}, m + u"VELMO/ADMINSERVEUR/TOUTES VERSIONS/"_qs},
      {"versionnee", {}, 0, NDS_AppliVersionnee, 0, {}, v},
      {"pays et fichier", {}, 0, NDS_AppliVersionnee, 2, u"config.xcfg"_qs, v + u"FR/config.xcfg/"_qs},
      {"documents", {}, 1, NDS_Produit, 0, {}, racines_.Racine() + u"/documents/Orvane/VELMO/"_qs},
      {"temporaire", {}, 2, NDS_Societe, 0, {}, racines_.Racine() + u"/tmp/Orvane/"_qs},
      {"executable sans niveaux", {}, 3, NDS_AppliVersionnee, 2, u"f"_qs, exe + u"FR/f/"_qs},
      {"fichier absolu", {}, 0, NDS_Produit, 0, u"/srv/x"_qs, u"/srv/x/"_qs},
      {"instance",
       {u"-instance"_qs, u"B"_qs},
       0,
       NDS_AppliVersionnee,
       2,
       u"config.xcfg"_qs,
       v + u"FR/config.xcfg/B/"_qs},
      {"instance racine 3", {u"-instance"_qs, u"B"_qs}, 3, NDS_Societe, 0, {}, exe + u"B/"_qs},
      {"instance remontante", {u"-instance"_qs, u".."_qs}, 0, NDS_Produit, 0, {}, m + u"VELMO/"_qs},
      {"instance avec separateur", {u"-instance"_qs, u"a/b"_qs}, 0, NDS_Produit, 0, {}, m + u"VELMO/"_qs},
      {"instance avec ..", {u"-instance"_qs, u"x..y"_qs}, 0, NDS_Produit, 0, {}, m + u"VELMO/"_qs},
      {"instance controle", {u"-instance"_qs, u"a\nb"_qs}, 0, NDS_Produit, 0, {}, m + u"VELMO/"_qs},
      {"instance vide", {u"-instance"_qs}, 0, NDS_Produit, 0, {}, m + u"VELMO/"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Set before the service is made and kept until after the call, so the result does not depend
    // on when the service reads the instance.
    TParametres parametres(c.parametres);
    IPtr<IDossierSpecial> d = Service();
    EXPECT_EQ(d->Dossier(c.racine, c.niveau, c.options, c.fichier), c.attendu);
    EXPECT_FALSE(QFileInfo::exists(c.attendu)) << "created without option 1";
  }
}

TEST_F(DossierSpecial, DossierDeVersion) {
  struct Cas {
    TypeVersion version;
    const char16_t* libelle;
    const char16_t* attendu;
  };
  // Only the first two numbers count, and a missing second one is written 0: {7} gives VERSION
  // 7-0. The label is added in brackets when it says something else than the first number, as 2012
  // does for 22; 2024 for version 2024 and an empty label add nothing.
  const std::vector<Cas> cas = {
      {{2024, 0, 5, 3}, u"2024", u"VERSION 2024-0"},
      {{2024, 0, 5, 3}, u"", u"VERSION 2024-0"},
      {{22, 0}, u"2012", u"VERSION 22-0 (2012)"},
      {{7}, u"", u"VERSION 7-0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.attendu).toStdString());
    EXPECT_EQ(TDossierSpecial::NomDossierVersion(c.version, QString::fromUtf16(c.libelle)),
              QString::fromUtf16(c.attendu));
  }
  // The same rule seen through a full path: the third number of 22.0.1 leaves no trace.
  IPtr<IDossierSpecial> d = Service({22, 0, 1}, u"2012"_qs);
  EXPECT_EQ(d->Dossier(0, NDS_AppliVersionnee, 0, QString()),
            Machine() + u"VELMO/ADMINSERVEUR/VERSION 22-0 (2012)/"_qs);
}

TEST_F(DossierSpecial, OptionUnCreeLeDossier) {
  IPtr<IDossierSpecial> d = Service();
  // The file argument ends up as a directory too: Journaux is created below the country folder,
  // along with its missing parents.
  const QString dossier =
      d->Dossier(0, NDS_AppliVersionnee, kOptionCreerDossier | kOptionPaysDistribution, u"Journaux"_qs);
  EXPECT_TRUE(QFileInfo(dossier).isDir()) << dossier.toStdString();
  // The documents root is no machine folder: created all the same.
  EXPECT_TRUE(QFileInfo(d->Dossier(1, NDS_Produit, kOptionCreerDossier, QString())).isDir());
}

TEST_F(DossierSpecial, SurchargesDuRegistre) {
  const QString parProgramme = racines_.SousDossier(u"par-programme"_qs);
  const QString commun = racines_.SousDossier(u"commun"_qs);
  const QString documents = racines_.SousDossier(u"mes-documents"_qs);
  struct Cas {
    const char* nom;
    std::vector<std::pair<QString, QString>> valeurs;
    QString donnees;
    QString docs;
  };
  // The value named after the program wins over CSIDL_COMMON_APPDATA, and an empty one falls
  // through to it. It bears on the machine data root alone: in the third case the documents root
  // still follows CSIDL_MYDOCUMENTS.
  const std::vector<Cas> cas = {
      {"aucune", {}, racines_.Racine() + u"/machine"_qs, racines_.Racine() + u"/documents"_qs},
      {"commune", {{u"CSIDL_COMMON_APPDATA"_qs, commun}}, commun, racines_.Racine() + u"/documents"_qs},
      {"par programme d'abord",
       {{u"console"_qs, parProgramme}, {u"CSIDL_COMMON_APPDATA"_qs, commun}, {u"CSIDL_MYDOCUMENTS"_qs, documents}},
       parProgramme,
       documents},
      {"par programme vide",
       {{u"console"_qs, QString()}, {u"CSIDL_COMMON_APPDATA"_qs, commun}},
       commun,
       racines_.Racine() + u"/documents"_qs},
  };
  TParametres parametres({});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<ISurchargeRepertoiresWindows> s = Creer<TSurchargeRepertoireWindows>();
    // Every value of the key, empty when the case has none.
    for (const QString& nom : {u"console"_qs, u"CSIDL_COMMON_APPDATA"_qs, u"CSIDL_MYDOCUMENTS"_qs}) {
      // Stays empty for a name the case does not list, so the first case also shows that empty
      // overrides leave both default roots in place.
      QString valeur;
      for (const auto& [n, v] : c.valeurs)
        if (n == nom) valeur = v;
      s->AjouterSurcharge(nom, valeur);
    }
    IPtr<IInformationApplication> identite = Creer<TIdentiteConsole>(TypeVersion{2024}, QString());
    IPtr<IDossierSpecial> d = Creer<TDossierSpecial>(identite.get(), nullptr, s.get());
    // An override replaces the root and nothing below it, so the Orvane folder is still added.
    // This level stops before the version folder, which makes the empty label harmless.
    EXPECT_EQ(d->Dossier(0, NDS_Societe, 0, QString()), c.donnees + u"/Orvane/"_qs);
    EXPECT_EQ(d->Dossier(1, NDS_Societe, 0, QString()), c.docs + u"/Orvane/"_qs);
  }
}

TEST_F(DossierSpecial, DossierDUnContexteEtDossierCourant) {
  const QString v = Machine() + u"VELMO/ADMINSERVEUR/VERSION 2024-0/"_qs;
  struct Cas {
    TypeGenreContexteExecution genre;
    const char16_t* identifiant;
    QString attendu;
  };
  // A context adds a folder for its kind and one for its identifier below the country folder.
  // GCE_VersionApplication uses neither the identifier nor the country. In the last row each dot
  // becomes %2E and each slash %2F, so the identifier cannot climb out of Serveurs.
  const std::vector<Cas> cas = {
      {GCE_Serveur, u"S1", v + u"FR/Serveurs/S1/"_qs},
      {GCE_Planning, u"P", v + u"FR/Plannings/P/"_qs},
      {GCE_Installation, u"I", v + u"FR/Installations/I/"_qs},
      {GCE_VersionApplication, u"ignoré", v},
      // An identifier that would leave its folder stays one folder name.
      {GCE_Serveur, u"../../x", v + u"FR/Serveurs/%2E%2E%2F%2E%2E%2Fx/"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.identifiant).toStdString());
    IPtr<IContexteExecution> contexte = Creer<TContexteExecution>(c.genre, QString::fromUtf16(c.identifiant));
    IPtr<IDossierSpecial> d = Service();
    EXPECT_EQ(d->DossierContexte(contexte.get()), c.attendu);
    // Existence is required for GCE_VersionApplication only; for the other kinds the second
    // operand is already true.
    EXPECT_TRUE(QFileInfo(c.attendu).isDir() || c.genre != GCE_VersionApplication);
    // A context given at creation is the current folder.
    IPtr<IInformationApplication> identite = Creer<TIdentiteConsole>(TypeVersion{2024, 0}, u"2024"_qs);
    IPtr<IDossierSpecial> avecContexte = Creer<TDossierSpecial>(identite.get(), contexte.get(), nullptr);
    EXPECT_EQ(avecContexte->DossierCourant(), c.attendu);
  }
}

TEST_F(DossierSpecial, DossierCourantParProduit) {
  EXPECT_EQ(Service()->DossierCourant(), Machine() + u"VELMO/ADMINSERVEUR/VERSION 2024-0/FR/"_qs);
  // The product decides the depth: POV_OUTIL stops at the kind folder, without version or country.
  // The VELMO folder stays, since it follows the identity's name and not its product.
  EXPECT_EQ(Service({2024}, QString(), POV_OUTIL)->DossierCourant(), Machine() + u"VELMO/ADMINSERVEUR/"_qs);
  // Without an identity the exact folder is left open, but it must lie below the machine root and
  // exist once asked for.
  IPtr<IDossierSpecial> sansIdentite = Creer<TDossierSpecial>(nullptr, nullptr, nullptr);
  const QString dossier = sansIdentite->DossierCourant();
  EXPECT_TRUE(dossier.startsWith(Machine())) << dossier.toStdString();
  EXPECT_TRUE(QFileInfo(dossier).isDir());

  IPtr<IDossierSpecial> d = Service();
  const QString choisi = racines_.Racine() + u"/ailleurs/a/b"_qs;
  // Creates the missing levels a and b, and the path is then given back as it was set, with no
  // slash added.
  EXPECT_TRUE(d->SetDossierCourant(choisi));
  EXPECT_EQ(d->DossierCourant(), choisi);
  EXPECT_TRUE(QFileInfo(choisi).isDir());
  // A folder that cannot be made below a file.
  QFile fichier(racines_.Racine() + u"/fichier"_qs);
  // Opening for writing creates the file, so the path below it has a parent that is not a
  // directory. The failure is reported as false, not as an exception.
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  EXPECT_FALSE(d->SetDossierCourant(fichier.fileName() + u"/sous"_qs));
}

}  // namespace
}  // namespace orvane
