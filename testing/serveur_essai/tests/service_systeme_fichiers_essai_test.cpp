// The test server's file system, called as the console calls it (one-way
// requests, answers through the multicast), in this process and as the
// program: what it serves, how it confines every request to its root, and
// the faults that the scenario sets per request.
#include "testing/serveur_essai/service_systeme_fichiers_essai.h"

#include "foundation/base/exceptions.h"
#include "testing/serveur_essai/console_systeme_fichiers_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <functional>
#include <string>
#include <vector>

namespace orvane::test {
namespace {

// Runs a test server over a small disk tree and checks it through the remote file client, once per
// launch mode. SetUp builds the tree, hidden entries and links under the console's root; a test
// then calls Demarrer, which starts the server and keeps its client. Requests go through that
// client, while effects are checked directly on disk and in the recorded calls. DehorsIntact is
// asked after the requests to show that nothing beyond the root was changed.
class SystemeFichiersEssaiTest : public ServiceEssai, public testing::WithParamInterface<TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    DeclarerMetaInfosServeurEssai();
    console =
        std::make_unique<TConsoleSystemeFichiersEssai>(attente.get(), GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    console->Fichier(u"C/Data/a.txt"_qs, "contenu a");
    console->Fichier(u"C/Data/B.SAUV"_qs, "b");
    console->Fichier(u"C/Data/.cache"_qs, "c");
    console->Dossier(u"C/Data/Sous"_qs);
    console->Dossier(u"C/.masque"_qs);
    // On disk, a share \\serveur\partage is the folder partages/serveur/partage under the root.
    // The share autre/cache below exists in the same way but is not declared at the start, which
    // the tests rely on to see it refused first.
    console->Fichier(u"partages/serveur/partage/p.txt"_qs, "p");
    console->Fichier(u"partages/autre/cache/secret.txt"_qs, "s");
    // The link leads to the folder that holds the root, so following it would step outside.
    ASSERT_TRUE(console->Lien(u"C/dehors"_qs, QFileInfo(console->Racine()).absolutePath()));
    // This link stays inside the root and points at a folder that is itself served. It lets a test
    // tell a refusal of links as such from a refusal of targets outside.
    ASSERT_TRUE(console->Lien(u"C/dedans"_qs, console->Racine() + u"/C/Data"_qs));
    ASSERT_TRUE(console->Lien(u"C/Data/lien.txt"_qs, console->Marqueur()));
  }
  // The argument is the file system part of the scenario; left empty, no fault is set. The client
  // is taken after the start has succeeded, so the tests must call this before any request.
  void Demarrer(const QJsonObject& systemeFichiers = {}) {
    QString erreur;
    ASSERT_TRUE(console->Demarrer(erreur, systemeFichiers)) << erreur.toStdString();
    client = console->Client();
  }
  // The console was given the raw pointer of attente, so it is destroyed here, while the base
  // fixture still holds that object.
  void TearDown() override { console.reset(); }

  std::unique_ptr<TConsoleSystemeFichiersEssai> console;
  TClientSystemeFichierADistance client;
};

TEST_P(SystemeFichiersEssaiTest, ServesItsDisksSharesFoldersAndFiles) {
  Demarrer();
  // Keep this as the first request: the check of the recorded calls below expects the list to open
  // with it.
  const TypeInfosServeur infos = client.GetInfosServeur();
  EXPECT_EQ(infos.NomMachineServeur, u"SRV-ESSAI"_qs);
  ASSERT_EQ(infos.DisquesLocaux.size(), 1u);
  EXPECT_EQ(infos.DisquesLocaux[0].Nom, u"Système"_qs);
  EXPECT_EQ(infos.DisquesLocaux[0].Chemin, u"C:\\"_qs);
  ASSERT_EQ(infos.PartagesMemorises.size(), 1u);
  EXPECT_EQ(infos.PartagesMemorises[0].Chemin, u"\\\\serveur\\partage"_qs);

  // Folders only, links left out, hidden ones on request; full paths.
  EXPECT_EQ(client.GetRepertoiresFils(u"C:\\"_qs, false), QStringList{u"C:\\Data"_qs});
  // The drive letter is matched without regard to case, and the paths come back with the caller's
  // own spelling, c: and not C:.
  EXPECT_EQ(client.GetRepertoiresFils(u"c:\\"_qs, true), (QStringList{u"c:\\.masque"_qs, u"c:\\Data"_qs}));
  // The share holds p.txt and no folder, so an empty list is the right answer here; an unknown
  // share would raise instead.
  EXPECT_EQ(client.GetRepertoiresFils(u"\\\\SERVEUR\\Partage"_qs, false), QStringList());

  // Masks without regard to case; folders always; dates as date-times.
  const TFichierOuRepertoireDynArray contenu = client.GetRepertoiresEtFichiers(u"C:\\Data\\"_qs, {u"*.sauv"_qs}, false);
  // The mask keeps B.SAUV and drops a.txt, while the folder Sous comes through although it does
  // not match. That makes two entries.
  ASSERT_EQ(contenu.size(), 2u);
  EXPECT_EQ(contenu[0].Nom, u"B.SAUV"_qs);
  EXPECT_TRUE(contenu[0].EstUnFichier);
  EXPECT_EQ(contenu[0].Taille, 1);
  EXPECT_GT(contenu[0].DateModification, 45000.0);
  EXPECT_EQ(contenu[1].Nom, u"Sous"_qs);
  EXPECT_FALSE(contenu[1].EstUnFichier);
  // An empty mask list filters nothing, and hidden entries are asked for: .cache, a.txt, B.SAUV
  // and Sous make four. The link lien.txt is not counted.
  EXPECT_EQ(client.GetRepertoiresEtFichiers(u"C:\\Data"_qs, {}, true).size(), 4u);

  EXPECT_TRUE(client.EstUnCheminAccessible(u"C:\\Data\\a.txt"_qs, true, false));
  // The same existing path fails once the second argument is false: that argument says whether a
  // file is expected, so a file does not pass for a folder.
  EXPECT_FALSE(client.EstUnCheminAccessible(u"C:\\Data\\a.txt"_qs, false, false));
  EXPECT_TRUE(client.EstUnCheminAccessible(u"C:\\Data"_qs, false, true));
  EXPECT_FALSE(client.EstUnCheminAccessible(u"C:\\Data\\absent.txt"_qs, true, false));
  EXPECT_EQ(client.RecupererContenuFichier(u"C:\\Data\\a.txt"_qs), QByteArray("contenu a"));

  // Writing replaces the file whole; creating and renaming folders.
  EXPECT_TRUE(client.EnregistrerContenuFichier(u"C:\\Data\\a.txt"_qs, "nouveau"));
  // The new text is shorter than the old one (7 bytes against 9), so a write without truncation
  // would read back as "nouveau a".
  EXPECT_EQ(client.RecupererContenuFichier(u"C:\\Data\\a.txt"_qs), QByteArray("nouveau"));
  client.CreerDossier(u"C:\\Data"_qs, u"Neuf"_qs);
  client.RenommerDossier(u"C:\\Data"_qs, u"Neuf"_qs, u"Renommé"_qs);
  // Looks at the disk rather than asking the server, so a server that merely answered as if it had
  // renamed would fail.
  EXPECT_TRUE(QFileInfo(console->Racine() + u"/C/Data/Renommé"_qs).isDir());
  QString texte;
  EXPECT_TRUE(client.TesterDroitEcritureFichier(u"C:\\Data\\nouveau.txt"_qs, texte));
  EXPECT_TRUE(texte.isEmpty());

  // A share is served once declared, and no longer once its declaration is removed.
  EXPECT_THROW(client.GetRepertoiresFils(u"\\\\autre\\cache"_qs, false), Exception);
  client.DeclarerPartage(u"\\\\autre\\cache"_qs);
  // The share from the scenario plus the one just declared.
  EXPECT_EQ(client.GetPartagesMemorises().size(), 2u);
  EXPECT_EQ(client.RecupererContenuFichier(u"\\\\autre\\cache\\secret.txt"_qs), QByteArray("s"));
  // The declaration is found again although the server name is now in capitals.
  client.SupprimerDeclarationPartage(u"\\\\AUTRE\\cache"_qs);
  EXPECT_THROW(client.RecupererContenuFichier(u"\\\\autre\\cache\\secret.txt"_qs), Exception);
  // A share whose folder does not exist under the root cannot be declared.
  EXPECT_THROW(client.DeclarerPartage(u"\\\\autre\\absent"_qs), Exception);

  // One line per request: paths and sizes, never the bytes.
  const std::vector<QJsonObject> appels = console->Appels();
  ASSERT_FALSE(appels.empty());
  EXPECT_EQ(appels[0][u"methode"_qs], u"GetInfosServeurAsync"_qs);
  // Without this flag, the checks inside the branch would pass silently if the write had never
  // been recorded.
  bool enregistrement = false;
  for (const QJsonObject& a : appels) {
    EXPECT_FALSE(a[u"identifiant"_qs].toString().isEmpty());
    if (a[u"methode"_qs] == u"EnregistrerContenuFichierAsync"_qs) {
      enregistrement = true;
      // The size is that of "nouveau", 7 bytes; the content itself must be absent from the record.
      EXPECT_EQ(a[u"taille"_qs].toInt(), 7);
      EXPECT_FALSE(a.contains(u"contenu"_qs));
    }
  }
  EXPECT_TRUE(enregistrement);
  EXPECT_TRUE(console->DehorsIntact());
}

// Every request that would leave the root, or reach what is not served,
// answers SurException and touches nothing.
TEST_P(SystemeFichiersEssaiTest, ConfinesEveryRequestToItsRoot) {
  Demarrer();
  struct Cas {
    const char* nom;
    std::function<void(TClientSystemeFichierADistance&)> requete;
  };
  // The paths break different rules: dot components, an empty component, links, undeclared shares,
  // unknown disks, POSIX paths, forbidden characters. C:\dedans is refused although its target
  // C:\Data is served, so a link is refused for being one, wherever it leads.
  const std::vector<Cas> cas = {
      {"PointPoint", [](auto& c) { c.RecupererContenuFichier(u"C:\\Data\\..\\..\\marqueur.txt"_qs); }},
      {"PointPointEnListe", [](auto& c) { c.GetRepertoiresEtFichiers(u"C:\\.."_qs, {}, true); }},
      {"Point", [](auto& c) { c.GetRepertoiresFils(u"C:\\.\\Data"_qs, false); }},
      {"ComposanteVide", [](auto& c) { c.GetRepertoiresFils(u"C:\\\\Data"_qs, false); }},
      {"LienVersLExterieur", [](auto& c) { c.GetRepertoiresFils(u"C:\\dehors"_qs, false); }},
      {"LienVersLExterieurEnLecture", [](auto& c) { c.RecupererContenuFichier(u"C:\\dehors\\marqueur.txt"_qs); }},
      {"LienVersLExterieurEnEcriture",
       [](auto& c) { c.EnregistrerContenuFichier(u"C:\\dehors\\marqueur.txt"_qs, "perdu"); }},
      {"LienVersLInterieur", [](auto& c) { c.GetRepertoiresEtFichiers(u"C:\\dedans"_qs, {}, false); }},
      {"FichierLien", [](auto& c) { c.RecupererContenuFichier(u"C:\\Data\\lien.txt"_qs); }},
      {"EcritureSurUnLien", [](auto& c) { c.EnregistrerContenuFichier(u"C:\\Data\\lien.txt"_qs, "perdu"); }},
      {"RenommerUnLien", [](auto& c) { c.RenommerDossier(u"C:\\"_qs, u"dehors"_qs, u"x"_qs); }},
      {"PartageNonDeclare", [](auto& c) { c.RecupererContenuFichier(u"\\\\autre\\cache\\secret.txt"_qs); }},
      {"DisqueInconnu", [](auto& c) { c.GetRepertoiresFils(u"D:\\"_qs, false); }},
      {"CheminPosix", [](auto& c) { c.RecupererContenuFichier(u"/etc/passwd"_qs); }},
      {"CheminPosixRelatif", [](auto& c) { c.GetRepertoiresFils(u"C/Data"_qs, false); }},
      {"CaractereInterdit", [](auto& c) { c.GetRepertoiresFils(u"C:\\Da*ta"_qs, false); }},
      {"BarreObliqueDansUnNom", [](auto& c) { c.RecupererContenuFichier(u"C:\\Data/../../marqueur.txt"_qs); }},
      {"NouveauDossierInterdit", [](auto& c) { c.CreerDossier(u"C:\\"_qs, u"..\\dehors"_qs); }},
      {"RenommerVersLExterieur", [](auto& c) { c.RenommerDossier(u"C:\\Data"_qs, u"Sous"_qs, u"../../x"_qs); }},
      {"PartageVersLExterieur", [](auto& c) { c.DeclarerPartage(u"\\\\..\\.."_qs); }},
      {"CheminVide", [](auto& c) { c.GetRepertoiresFils(QString(), false); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_THROW(c.requete(client), Exception);
    // Checked inside the loop so that the trace names the request that did the damage, which a
    // single check at the end could not.
    EXPECT_TRUE(console->DehorsIntact());
  }
  // The tree itself is as it was: the links still there, nothing renamed or created.
  EXPECT_TRUE(QFileInfo(console->Racine() + u"/C/dehors"_qs).isSymLink());
  EXPECT_TRUE(QFileInfo(console->Racine() + u"/C/Data/Sous"_qs).isDir());
  // The exact list catches additions as well as losses: a link renamed to "x" would show up here.
  // Hidden entries are included so that .masque is compared too.
  EXPECT_EQ(QDir(console->Racine() + u"/C"_qs)
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            (QStringList{u".masque"_qs, u"Data"_qs, u"dedans"_qs, u"dehors"_qs}));
  // The server still answers after every refusal.
  EXPECT_EQ(client.GetRepertoiresFils(u"C:\\"_qs, false), QStringList{u"C:\\Data"_qs});
}

TEST_P(SystemeFichiersEssaiTest, FaultsPerRequestName) {
  // Faults are keyed by the name of the asynchronous request, not by that of the client method,
  // and several can be combined on one request.
  Demarrer({{u"defauts"_qs,
             QJsonObject{{u"GetRepertoiresFilsAsync"_qs,
                          QJsonObject{{u"double"_qs, true}, {u"autre_identifiant"_qs, true}, {u"retard_ms"_qs, 30}}},
                         {u"CreerDossierAsync"_qs, QJsonObject{{u"exception"_qs, u"Disque plein"_qs}}}}}});
  // Late, twice and first for another call: the caller still gets its one answer.
  EXPECT_EQ(client.GetRepertoiresFils(u"C:\\"_qs, false), QStringList{u"C:\\Data"_qs});
  try {
    client.CreerDossier(u"C:\\"_qs, u"Neuf"_qs);
    ADD_FAILURE() << "aucune exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Disque plein"_qs);
  }
  // The scripted exception replaces the work: the folder must not have been created before the
  // error was sent.
  EXPECT_FALSE(QFileInfo::exists(console->Racine() + u"/C/Neuf"_qs));
  // Other requests are served as usual.
  EXPECT_TRUE(client.EstUnCheminAccessible(u"C:\\Data"_qs, false, false));
}

// Runs the tests above for each launch mode. The generated names become part of the test names, so
// they must be distinct and made of characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Lancements, SystemeFichiersEssaiTest, testing::ValuesIn(kLancementsServeurEssai),
                         [](const testing::TestParamInfo<TypeLancementServeurEssai>& i) {
                           return NomLancementServeurEssai(i.param);
                         });

}  // namespace
}  // namespace orvane::test
