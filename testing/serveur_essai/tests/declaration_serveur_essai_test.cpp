// The test server declared in the machine's stored list of local servers:
// the console's manager finds it there and reaches it over its pipe; the
// entry goes when the server stops.
#include "testing/serveur_essai/declaration_serveur_essai.h"

#include "application/identite/dossiers_donnees.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "console/distance/persistance_infos_serveurs_administres.h"
#include "platform/dossiers/tubes_nommes.h"
#include "testing/modele_serveur_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace orvane::test {
namespace {

// Checks both ends of the local server list: what a declaration writes and what a console manager
// then finds. The fixture holds the identity, folders and instantiator such a manager needs, over
// temporary roots shared by both tests. One test runs the real server program as a child process,
// waits for its ready line, searches the list, connects to the pipe, then stops the child and
// searches again. The other starts no process: it calls the declaring and removing functions
// directly and reads the stored entries back.
class ServeurEssaiDeclare : public testing::Test {
 protected:
  // The identity comes first because the folders and the instantiator are built from its raw
  // pointer.
  ServeurEssaiDeclare() {
    identite_ = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                               InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
    dossiers_ = Creer<TDossierSpecial>(identite_.get(), nullptr, nullptr);
    traitements_ = Creer<TGestionTraitementDiffere>();
    instanciateur_ = Creer<TInstanciateurModeleEssai>(traitements_.get(), identite_.get(), &journal_);
  }
  ~ServeurEssaiDeclare() override {
    // A failed ASSERT leaves the test body early with the child still running. Killing it and
    // waiting here ends it before the members, the temporary roots last of all, are destroyed.
    if (programme_.state() != QProcess::NotRunning) {
      programme_.kill();
      programme_.waitForFinished(5000);
    }
    traitements_->Vider();
  }

  // The local servers a new manager of the console finds.
  std::vector<IPtr<TGestionServeurAdministreSignale>> ServeursTrouves() {
    // Each call builds a new manager, so a second search cannot answer from what the first one
    // loaded. The servers are taken before Vider and stay alive through the returned pointers.
    TypeParametresGestionServeursAdministres p;
    p.Instanciateur = instanciateur_;
    p.Traitements = traitements_;
    p.Identite = identite_;
    p.Dossiers = dossiers_;
    IPtr<TGestionServeursAdministres> gestion = Creer<TGestionServeursAdministres>(p);
    gestion->Initialiser(nullptr);
    std::vector<IPtr<TGestionServeurAdministreSignale>> serveurs = gestion->ServeursAdministres();
    gestion->Vider();
    return serveurs;
  }
  QString LirePret() {
    QByteArray ligne;
    // At most 100 waits of 100 ms, so about ten seconds. The line is read before the state is
    // checked, so one written just before the child exits is still returned. Standard error is
    // appended to explain a failed start.
    for (int i = 0; i < 100 && !ligne.endsWith('\n'); ++i) {
      if (!programme_.canReadLine()) programme_.waitForReadyRead(100);
      if (programme_.canReadLine()) ligne = programme_.readLine();
      if (programme_.state() == QProcess::NotRunning) break;
    }
    return QString::fromUtf8(ligne) + QString::fromUtf8(programme_.readAllStandardError());
  }

  TRacinesTemporaires racines_;
  IPtr<IInformationApplication> identite_;
  IPtr<IDossierSpecial> dossiers_;
  IPtr<TGestionTraitementDiffere> traitements_;
  IPtr<TInstanciateurModeleEssai> instanciateur_;
  QStringList journal_;
  QProcess programme_;
};

TEST_F(ServeurEssaiDeclare, LaConsoleTrouveLeServeurTantQuIlTourne) {
  const QString scenario = racines_.Racine() + u"/scenario.json"_qs;
  {
    // The inner block destroys the file object, which flushes and closes it before the child reads
    // the scenario.
    QFile f(scenario);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"declaration": {"identifiant": "{6B1D1F2A-0C47-4E55-9A55-3D2A2C1E0001}", "nom": "Essai déclaré",
               "descriptif": "Un serveur d'essai"}})");
  }
  // The machine roots of the fixture, which a program running as root takes
  // from its command line only.
  programme_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  programme_.start(
      QString::fromUtf8(OV_SERVEUR_ESSAI),
      {u"--declarer"_qs, u"--scenario"_qs, scenario, u"--donnees-machine"_qs, racines_.SousDossier(u"machine"_qs),
       u"--execution-machine"_qs, racines_.SousDossier(u"execution-machine"_qs)});
  ASSERT_TRUE(programme_.waitForStarted(10000));
  // The search must wait for this line, or it could run before the child has declared itself.
  const QString pret = LirePret();
  ASSERT_TRUE(pret.startsWith(u"PRET socket="_qs)) << qPrintable(pret);

  // Must stay equal to the identifier written in the scenario above.
  const QString identifiant = u"{6B1D1F2A-0C47-4E55-9A55-3D2A2C1E0001}"_qs;
  const std::vector<IPtr<TGestionServeurAdministreSignale>> serveurs = ServeursTrouves();
  ASSERT_EQ(serveurs.size(), 1u);
  const IPtr<TGestionServeurAdministreSignale>& s = serveurs[0];
  EXPECT_EQ(s->IdentifiantUnique(), identifiant);
  EXPECT_EQ(s->GUID(), identifiant);
  EXPECT_EQ(s->Nom(), u"Essai déclaré"_qs);
  EXPECT_EQ(s->Descriptif(), u"Un serveur d'essai"_qs);
  EXPECT_EQ(s->CheminCompletExe(), QString::fromUtf8(OV_SERVEUR_ESSAI));
  // The cast gives null for any other kind of attachment point, hence the ASSERT before its use.
  const auto* tube = dynamic_cast<TInstanciateurPointDAttacheTubeNomme*>(s->FabriquePointDAttache());
  ASSERT_NE(tube, nullptr);
  EXPECT_EQ(tube->NomTube(), NomTubeDeclarationEssai(identifiant));
  // It listens where the pipe name leads.
  QByteArray chemin;
  ASSERT_TRUE(plateforme::CheminTube(tube->NomTube(), chemin));
  EXPECT_TRUE(pret.contains(QFile::decodeName(chemin))) << qPrintable(pret);
  const int socket = plateforme::ConnecterTube(chemin, false);
  EXPECT_GE(socket, 0);
  if (socket >= 0) plateforme::FermerSocketTube(socket);

  // Its standard input closed, it stops and its entry goes.
  programme_.closeWriteChannel();
  ASSERT_TRUE(programme_.waitForFinished(10000));
  EXPECT_EQ(programme_.exitCode(), 0) << programme_.readAllStandardError().toStdString();
  EXPECT_TRUE(ServeursTrouves().empty());
}

// A second declaration of one identifier replaces the first; others stay.
TEST_F(ServeurEssaiDeclare, UneEntreeParIdentifiant) {
  TDeclarationScenarioEssai scenario;
  scenario.version = u"7.1"_qs;
  scenario.pays = u"ITALIE"_qs;
  ASSERT_TRUE(DeclarerServeurEssai(DeclarationServeurEssai(scenario, u"A"_qs, u"\\\\.\\pipe\\a1"_qs)));
  ASSERT_TRUE(DeclarerServeurEssai(DeclarationServeurEssai(scenario, u"B"_qs, u"\\\\.\\pipe\\b"_qs)));
  // A is declared again after B, so the list goes from A(a1), B to B, A(a2): the replacement moves
  // to the end, which the indexes below rely on.
  ASSERT_TRUE(DeclarerServeurEssai(DeclarationServeurEssai(scenario, u"A"_qs, u"\\\\.\\pipe\\a2"_qs)));
  TPersistanceInfosServeursAdministres liste(identite_.get(), dossiers_.get(), identite_->DossierGenre());
  EXPECT_EQ(liste.NomFichier(), FichierListeServeursEssai());
  const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosServeursSignales.size(), 2u);
  EXPECT_EQ(infos.InfosServeursSignales[0].IdentifiantServiceWindows, u"B"_qs);
  const TypeInfosServeurAdministre& a = infos.InfosServeursSignales[1];
  EXPECT_EQ(a.NomTubeNomme, u"\\\\.\\pipe\\a2"_qs);
  // The scenario sets only version and country, so this name and the platform are defaults.
  EXPECT_EQ(a.Nom, u"Serveur d'essai"_qs);
  EXPECT_EQ(a.Version, (TypeVersion{7, 1}));
  EXPECT_EQ(a.Plateforme, win64);
  EXPECT_EQ(a.PaysDistribution, ITALIE);
  // Of another version: the console ignores them.
  EXPECT_TRUE(ServeursTrouves().empty());
  EXPECT_TRUE(RetirerServeurEssai(u"A"_qs));
  // The second removal finds no A left and returns false; B alone remains, so the count falls from
  // 2 to 1.
  EXPECT_FALSE(RetirerServeurEssai(u"A"_qs));
  EXPECT_EQ(liste.GetInfosServeursAdministres().InfosServeursSignales.size(), 1u);
}

}  // namespace
}  // namespace orvane::test
