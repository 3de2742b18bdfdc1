// The scenarios shipped for trying the console against the test server
// (testing/serveur_essai/scenarios/, named by its README): each reads
// strictly, lets in the account its README names with its README's
// password, and the server's ready line names that account and the file of
// its calls.
#include "sessions/authentification_client.h"
#include "foundation/systeme/attente_application.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane::test {
namespace {

const QString kDossierScenarios = QString::fromUtf8(OV_SCENARIOS_CONSOLE);
// The account and password of the test server's README.
constexpr char16_t kCompte[] = u"admin";
constexpr char16_t kMotDePasse[] = u"Velmo-essai";

struct Cas {
  const char16_t* fichier;
  bool silencieux;
  // The lists' services, each with lines, beside the login's.
  bool listes;
};
constexpr Cas kCas[] = {{u"console_login_silencieux.json", true, false},
                        {u"console_identification.json", false, false},
                        {u"console_listes.json", false, true}};

TEST(ScenariosConsole, EachShippedScenarioLetsTheReadmesAccountIn) {
  EXPECT_EQ(QDir(kDossierScenarios).entryList({u"*.json"_qs}, QDir::Files).size(), std::size(kCas));
  for (const Cas& c : kCas) {
    const QString chemin = QDir(kDossierScenarios).filePath(QString::fromUtf16(c.fichier));
    SCOPED_TRACE(chemin.toStdString());
    TScenarioEssai scenario;
    QString erreur;
    ASSERT_TRUE(LireFichierScenarioEssai(chemin, scenario, erreur)) << erreur.toStdString();
    if (c.listes) {
      EXPECT_EQ(scenario.services, (QStringList{u"authentification"_qs, u"journal_evenements"_qs, u"infos_serveur"_qs,
                                                u"securite"_qs, u"administration"_qs, u"administration_distance"_qs,
                                                u"publication"_qs, u"fichier_base"_qs, u"archivage_sauvegarde"_qs}));
      // Users connected: a base is loaded and in service (the banner's
      // "Serveur en service"), and every user works in that base.
      EXPECT_TRUE(scenario.publication.actif);
      const QString base = NomBaseServieScenarioEssai(scenario);
      EXPECT_EQ(base, u"Lycée Jean Moulin 2026"_qs);
      for (const TUtilisateurConnecteScenarioEssai& l : scenario.utilisateursConnectes)
        EXPECT_EQ(l.ligne.StrBase, base) << l.ligne.Poste.toStdString();
      for (const TypeAffUtilisateurConnecte& l : UtilisateursConnectesGeneresEssai(3, 0, base))
        EXPECT_EQ(l.StrBase, base);
      ASSERT_FALSE(scenario.journaux.empty());
      EXPECT_GT(scenario.journaux.front().evenements, 0);
      EXPECT_FALSE(scenario.utilisateursConnectes.empty());
      EXPECT_FALSE(scenario.securite.postes.empty());
      EXPECT_FALSE(scenario.securite.entrees.empty());
      EXPECT_FALSE(scenario.administrationDistance.parametres.blocs.empty());
    } else {
      EXPECT_EQ(scenario.services, QStringList{u"authentification"_qs});
    }
    // The console's own application and version.
    EXPECT_EQ(scenario.identite.version, 0);
    EXPECT_TRUE(scenario.identite.pays.isEmpty());
    EXPECT_TRUE(scenario.declaration.version.isEmpty());
    EXPECT_FALSE(TGUID::FromString(scenario.declaration.identifiant).IsNull());
    EXPECT_EQ(QFileInfo(scenario.fichierAppels).dir(), QDir(kDossierScenarios));
    // Named from anywhere, the scenario gives its calls file as a full path (the ready line's).
    TScenarioEssai relatif;
    ASSERT_TRUE(LireFichierScenarioEssai(QDir::current().relativeFilePath(chemin), relatif, erreur));
    EXPECT_EQ(relatif.fichierAppels, scenario.fichierAppels);
    const TAuthentificationScenarioEssai& a = scenario.authentification;
    ASSERT_EQ(a.utilisateurs.size(), 1u);
    EXPECT_EQ(CompteScenarioEssai(scenario), QString::fromUtf16(kCompte));
    const TUtilisateurScenarioEssai& u = a.utilisateurs.front();
    EXPECT_EQ(u.empreinte, EmpreinteMotDePasse(u.alea, QString::fromUtf16(kMotDePasse),
                                               OptionsComparaison(a.comparaisonMotDePasse)));
    EXPECT_FALSE(u.nonAutorise);
    EXPECT_TRUE(u.refus.isEmpty());
    EXPECT_EQ(a.silencieux.has_value(), c.silencieux);
    // After a silent login the console asks for the first
    // super-administrator: the server has one to create, so that the
    // account typed unlocks the console.
    EXPECT_EQ(a.superAdministrateurACreer, c.silencieux);
    if (a.silencieux) {
      EXPECT_EQ(a.silencieux->identifiant, u.identifiant);
    }
  }
}

// The ready line ends with the account and the calls file.
TEST(ScenariosConsole, TheServedBasesNameIsItsFileNameWithoutFolderNorExtension) {
  struct Ligne {
    const char* scenario;
    const char16_t* base;
  };
  const Ligne lignes[] = {
      {R"({"services": ["fichier_base"], "fichier_base": {"chargee": true, "nom": "C:\\Bases\\Lycée.velmo"}})",
       u"Lycée"},
      {R"({"services": ["fichier_base"], "fichier_base": {"chargee": true, "nom": "/srv/bases/Collège.2026.velmo"}})",
       u"Collège.2026"},
      {R"({"services": ["fichier_base"], "fichier_base": {"chargee": true, "nom": "Base"}})", u"Base"},
      {R"({"services": ["fichier_base"], "fichier_base": {"chargee": false, "nom": "C:\\Bases\\Lycée.velmo"}})", u""},
      {R"({"fichier_base": {"chargee": true, "nom": "C:\\Bases\\Lycée.velmo"}})", u""},
  };
  for (const Ligne& l : lignes) {
    SCOPED_TRACE(l.scenario);
    TScenarioEssai scenario;
    QString erreur;
    ASSERT_TRUE(LireScenarioEssai(QByteArray(l.scenario), scenario, erreur)) << erreur.toStdString();
    EXPECT_EQ(NomBaseServieScenarioEssai(scenario), QString::fromUtf16(l.base));
  }
}

TEST(ScenariosConsole, TheReadyLineNamesTheAccountAndTheCallsFile) {
  DeclarerMetaInfosServeurEssai();
  IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  for (const TypeLancementServeurEssai lancement : kLancementsServeurEssai) {
    SCOPED_TRACE(NomLancementServeurEssai(lancement));
    QFile fichier(QDir(kDossierScenarios).filePath(u"console_identification.json"_qs));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    TServeurEssaiPourTest serveur(lancement, attente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(serveur.Demarrer(fichier.readAll(), erreur, {u"--port"_qs, u"0"_qs})) << erreur.toStdString();
    EXPECT_NE(serveur.Port(), 0);
    EXPECT_EQ(serveur.LignePret().section(u' ', 3),
              u"compte=admin appels="_qs + serveur.Chemin(u"appels_identification.jsonl"_qs));
  }
}

}  // namespace
}  // namespace orvane::test
