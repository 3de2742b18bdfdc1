// The base-file commands against the test server's "fichier_base" (in
// process and as the program), the choosers and the grid dialog scripted.
#include "pages/bases/gestion_fichier_base.h"

#include "application/services/gui_choix_fichier.h"
#include "application/boucle/modificateurs_clavier.h"
#include "application/parametres/options_orvane.h"
#include "application/services/services_diagnostics.h"
#include "pages/bases/choix_archivage_base.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/parametrage_grille_nouvelle_base.h"
#include "testing/application_essai.h"
#include "testing/choix_fichier_essai.h"
#include "testing/memoire_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/verrouillage_admin_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <optional>

namespace orvane {
namespace {

using test::TFabriqueChoixScripte;

// Stands in for the grid dialog that creating a base goes through. The defaults come first (10
// sequences a day, 2 places each), then the scripted edit changes only the sequences to 8, so the
// parameters leave the dialog as 8 and 2.
class TGrilleScriptee : public TObjetInterfacable, public IParametrageGrilleNouvelleBase {
 public:
  TGrilleScriptee() : TObjetInterfacable(true) {}
  void InitSelonPays(TypeParametresGrilleNouvelleBase& p, TypePaysDistribution, TypeProduitOrvane) override {
    p.SequencesParJour = 10;
    p.PlacesParSequence = 2;
  }
  bool EditerParametresGrille(TypeParametresGrilleNouvelleBase& p) override {
    p.SequencesParJour = 8;
    return Valider;
  }
  bool Valider = true;

 protected:
  // The scripted interface is tried first and the base class answers for the rest. Without the
  // first half, a query for the grid interface on this object would depend on the base class
  // alone.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IParametrageGrilleNouvelleBase>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The server's calls, without the refreshes' GetInfos, as "method" or
// "method:argument" for the arguments that tell the commands apart.
QStringList Resume(const std::vector<QJsonObject>& appels) {
  // The result keeps the order in which the calls are given, so a test that compares it with a
  // list also checks the order of the calls, for instance closing before loading.
  QStringList r;
  for (const QJsonObject& a : appels) {
    const QString m = a.value(u"methode"_qs).toString();
    // A refresh can add these calls around any command. Dropping them here lets the expected lists
    // hold only what the command itself sends.
    if (m == u"GetInfos"_qs) continue;
    QString ligne = m;
    // A loading has two names, the file read and the name to save it under, joined by '>'. The
    // sign is written even when the second name is empty: a forced conversion of Ancienne.velmo
    // gives "ChargerBase:C:\Bases\Ancienne.velmo> maj".
    if (m == u"ChargerBase"_qs) {
      ligne += u':' + a.value(u"fichier"_qs).toString() + u'>' + a.value(u"enregistrer_sous"_qs).toString() +
               (a.value(u"conversion_forcee"_qs).toBool() ? u" maj"_qs : QString());
    } else if (a.contains(u"fichier"_qs)) {
      // Methods recorded without a "fichier" member, such as FermerBase, stay as the bare method
      // name.
      ligne += u':' + a.value(u"fichier"_qs).toString();
    }
    // The mark depends on the presence of the member and not on its value, and it comes last,
    // after " maj" when both apply.
    if (a.contains(u"refus"_qs)) ligne += u" refus"_qs;
    r << ligne;
  }
  return r;
}

// Holds one server, the model connected to it and the scripted doubles for each test, run once per
// way of launching the server. A test calls Demarrer first, then scripts the answers, runs a
// command on "gestion" and compares the calls, the choosers' requests and the messages. Demarrer
// may be called several times in one test; the doubles and the file tree outlive each server.
class GestionFichierBase : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    // As the program entry does: the server's file exceptions come back with their class.
    DeclarerMetaInfosGestionFichierADistance();
    // A fatal failure in SetUp keeps googletest from running the test body, so no test works on a
    // tree that could not be created.
    ASSERT_TRUE(arbre.isValid());
    // The folder "C" of the tree plays the server's drive C:, so this file is the one the server
    // knows as C:\Bases\Lycee.velmo. Its bytes matter: the copy test compares them with what
    // reaches the local disk.
    Fichier(u"C/Bases/Lycee.velmo"_qs, "base du lycée");
    Fichier(u"C/Bases/Ancienne.velmo"_qs, "ancienne base");
    Fichier(u"C/Archives/X.sauv.zip"_qs, "archive");
    Fichier(u"C/Archives/S.sauvs"_qs, "sauvegarde chiffrée");
    Fichier(u"C/Archives/A.zip"_qs, "zip");
    // The doubles are registered under the interface's identifier, where the commands look them
    // up. The fixture keeps its own pointers to the same objects, so a test can still change the
    // answers after this registration.
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(choix.get()));
    TSingletonDictionnaireExtensions::AjouterExtensions({IParametrageGrilleNouvelleBase::IID},
                                                        IPtr<IParametrageGrilleNouvelleBase>(grille.get()));
  }
  // The model and its server go first, while the extensions they may use are still registered. The
  // rest undoes process-wide state: the modifier hook, in case a test stopped before clearing its
  // own, and the doubles, which would otherwise serve the next test. The lock is removed here for
  // every test although one test alone registers it.
  void TearDown() override {
    essai.reset();
    DefinirCrochetModificateursClavier({});
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IParametrageGrilleNouvelleBase::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IVerrouillageAdministrationAuthentification::IID);
  }
  // Creates the parent folders, then writes the whole content; an existing file of that name is
  // truncated. The assertion leaves only this function, so a caller goes on after a failed
  // opening, with the failure recorded.
  void Fichier(const QString& chemin, const QByteArray& octets) {
    const QString complet = arbre.filePath(chemin);
    QDir().mkpath(QFileInfo(complet).absolutePath());
    QFile f(complet);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  // The server loaded C:\Bases\Lycee.velmo; the members of "fichier_base" added.
  void Demarrer(const QJsonObject& fichierBase = {}) {
    // The pointer belongs to the model about to be destroyed. Cleared at once, it stays null if an
    // assertion below ends the start early, rather than pointing into a destroyed model.
    gestion = nullptr;
    QJsonObject f{{u"chargee"_qs, true},
                  {u"nom"_qs, u"C:\\Bases\\Lycee.velmo"_qs},
                  {u"version"_qs, u"2024.0.3.1"_qs},
                  {u"dernieres"_qs, QJsonArray{u"C:\\Bases\\Lycee.velmo"_qs, u"C:\\Bases\\Ancienne.velmo"_qs}}};
    // Inserting replaces a member of the same name, so a test can override a default as well as
    // add to it: passing "nom" changes the loaded base, passing "refus" adds refusals to the
    // defaults.
    for (auto it = fichierBase.begin(); it != fichierBase.end(); ++it) f.insert(it.key(), it.value());
    // The old server and model are destroyed before the new ones are built. The assignment alone
    // would build the second while the first still lives.
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    // This assertion returns from Demarrer only, not from the test. That is why the callers wrap
    // the call in ASSERT_NO_FATAL_FAILURE, which stops them before they use a null "gestion".
    ASSERT_TRUE(essai->DemarrerFichierBase(arbre.path(), f, erreur)) << erreur.toStdString();
    gestion = GestionASFichierBaseDe(essai->Modele());
    ASSERT_NE(gestion, nullptr);
    // Reads the server's state once, so that a command starts with the loaded base's name known;
    // the choosers' requests take their folder and proposed name from it.
    gestion->Actualiser();
  }
  // Asks the server for the calls of these methods only. A command that sends another method, such
  // as FabriquerArchiveBaseLocale, has to be checked by a test's own query, and a new command must
  // be added to this list to be seen in the tables.
  QStringList Appels() const {
    return Resume(
        essai->Appels({u"GetInfos"_qs, u"ChargerBase"_qs, u"FermerBase"_qs, u"EnregistrerBase"_qs,
                       u"EnregistrerBaseSous"_qs, u"CreerCopieDeLaBase"_qs, u"DechiffrerArchiveBase"_qs,
                       u"CreerBaseVide"_qs, u"DecompacterArchiveBase"_qs, u"SetMaxDernieresBasesOuvertesVisibles"_qs}));
  }

  QTemporaryDir arbre;
  // The answers are taken from the front of its queue, one per chooser opened, and each request is
  // noted as text. Both lists last from one Demarrer to the next, so the tests that start several
  // servers reset what they compare.
  IPtr<TFabriqueChoixScripte> choix = Creer<TFabriqueChoixScripte>();
  IPtr<TGrilleScriptee> grille = Creer<TGrilleScriptee>();
  std::unique_ptr<test::TModelePublicationEssai> essai;
  // Not owned: it is reached through the model held by "essai" and changes at each Demarrer. Code
  // that runs later must read this member again rather than keep a copy of the pointer.
  TGestionASFichierBase* gestion = nullptr;
};

// Checks that the state shown by the manager is what the server reports at a refresh, including
// the limits of the recent-bases list and its bounds.
TEST_P(GestionFichierBase, EtatEtDernieresBasesLusAChaqueActualisation) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({{u"modifiee"_qs, true}, {u"max_visibles"_qs, 3}}));
  EXPECT_TRUE(gestion->BaseChargee());
  EXPECT_EQ(gestion->InfosBaseChargee().NomFichier, u"C:\\Bases\\Lycee.velmo"_qs);
  EXPECT_TRUE(gestion->InfosBaseChargee().SessionModifiee);
  EXPECT_EQ(gestion->InfosBaseChargee().Version.EnChaine(u"."_qs), u"2024.0.3.1"_qs);
  EXPECT_EQ(gestion->GetMaxBasesOuvertesMemorisees(), 10);
  EXPECT_EQ(gestion->GetMaxBasesOuvertesVisibles(), 3);
  ASSERT_EQ(gestion->GetNombreBasesOuvertes(), 2);
  // The index starts at 0, so 1 is the second entry of "dernieres" as Demarrer wrote it.
  EXPECT_EQ(gestion->GetBaseOuverte(1), u"C:\\Bases\\Ancienne.velmo"_qs);
  // With two entries, 2 is the first index past the end, 100 is far past it and -1 is before the
  // start. Each gives an empty name instead of an error, so a caller has to test the name and not
  // expect an exception.
  for (const int32_t i : {2, 100, -1}) EXPECT_EQ(gestion->GetBaseOuverte(i), QString()) << i;

  // The new limit goes to the server, and the refresh then reads it back. Finding 5 after
  // Actualiser shows that the server kept the value, since a purely local change would fall back
  // to the 3 given at the start.
  gestion->SetMaxBasesOuvertesVisibles(5);
  gestion->Actualiser();
  EXPECT_EQ(gestion->GetMaxBasesOuvertesVisibles(), 5);
  // Exactly one call is expected: neither the readings above nor the refreshes send anything
  // beyond the GetInfos that Resume leaves out.
  EXPECT_EQ(Appels(), QStringList{u"SetMaxDernieresBasesOuvertesVisibles"_qs});
  // The base-file manager tells the model that a base is loaded.
  auto* modele = dynamic_cast<TGestionServeurAdministreServeurTremline*>(essai->Modele());
  ASSERT_NE(modele, nullptr);
  EXPECT_EQ(modele->EtatBase(), ebsBaseChargee);
}

// Each command with its scripted choices: the server's calls, the choosers'
// requests and the messages shown; the loaded base's name afterwards.
TEST_P(GestionFichierBase, TableDesCommandes) {
  // One row is one command from a fresh server. "reponses" feeds the choosers in order, an empty
  // optional standing for a cancelled choice; "reponsesMessages" feeds the message boxes; "maj"
  // holds the Shift key down. The three lists are then compared exactly, and "nomCharge" is empty
  // when no base must remain loaded.
  struct Cas {
    const char* nom;
    QJsonObject fichierBase;
    std::deque<std::optional<QString>> reponses;
    std::deque<int32_t> reponsesMessages;
    bool maj;
    std::function<void(TGestionASFichierBase*)> commande;
    QStringList appels;
    QStringList requetes;
    QStringList messages;
    QString nomCharge;
  };
  // A filter string is a run of label and pattern pairs separated by '|'. Since a request is
  // itself joined with '|', the expected text is a plain concatenation: kind, title, a number,
  // folder, extension, filters, proposed name.
  const QString filtresBases =
      u"Bases (*.velmo)|*.velmo|Bases (*.bak)|*.bak|Bases (*.sauv)|*.sauv|Bases (*.arch)|*.arch"_qs;
  // The base loaded by Demarrer. As the expected name after a command, it means that the command
  // left the loaded base alone.
  const QString lycee = u"C:\\Bases\\Lycee.velmo"_qs;
  const QString ancienne = u"C:\\Bases\\Ancienne.velmo"_qs;
  // The rows fix when the current base is given up. A cancelled choice or a declined network share
  // sends nothing, so Lycee.velmo stays; recovering an archive closes only after both names are
  // chosen. Once FermerBase is sent, a failed loading leaves no base and an empty name. A refusal
  // that asks for another name leads to a save chooser and a second ChargerBase carrying that
  // name, without a second close. A refusal without a title is shown under "Ouverture impossible",
  // one with a title under its own.
  const std::vector<Cas> table = {
      {"ouvrir avec Maj",
       {},
       {ancienne},
       {},
       true,
       [](auto* g) { g->OuvrirUneBase(); },
       {u"FermerBase"_qs, u"ChargerBase:"_qs + ancienne + u"> maj"_qs},
       {u"ouvrir||0|C:\\Bases\\|velmo|"_qs + filtresBases + u'|' + lycee},
       {},
       ancienne},
      {"ouvrir annulé",
       {},
       {std::nullopt},
       {},
       false,
       [](auto* g) { g->OuvrirUneBase(); },
       {},
       {u"ouvrir||0|C:\\Bases\\|velmo|"_qs + filtresBases + u'|' + lycee},
       {},
       lycee},
      {"ouvrir sur un partage refusé",
       {},
       {u"\\\\serveur\\partage\\B.velmo"_qs},
       {7},
       false,
       [](auto* g) { g->OuvrirUneBase(); },
       {},
       {u"ouvrir||0|C:\\Bases\\|velmo|"_qs + filtresBases + u'|' + lycee},
       {u"1||"_qs + SConfirmationFichierLecteurReseau.Charger()},
       lycee},
      {"ouvrir, le serveur demande un autre nom",
       {{u"refus"_qs, QJsonArray{QJsonObject{{u"methode"_qs, u"ChargerBase"_qs},
                                             {u"classe"_qs, u"EEXCEPTIONGFADDEMANDEENREGISTRERSOUS"_qs},
                                             {u"message"_qs, u"Lecture seule"_qs},
                                             {u"titre"_qs, u"Base en lecture seule"_qs}}}}},
       {ancienne, u"C:\\Bases\\Copie.velmo"_qs},
       {},
       false,
       [](auto* g) { g->OuvrirUneBase(); },
       {u"FermerBase"_qs, u"ChargerBase:"_qs + ancienne + u"> refus"_qs,
        u"ChargerBase:"_qs + ancienne + u">C:\\Bases\\Copie.velmo"_qs},
       {u"ouvrir||0|C:\\Bases\\|velmo|"_qs + filtresBases + u'|' + lycee,
        u"enregistrer|Base en lecture seule|0|C:\\Bases\\|.velmo|Bases (*.velmo)|*.velmo|"_qs + ancienne},
       {},
       u"C:\\Bases\\Copie.velmo"_qs},
      {"ouvrir, refus du serveur sans titre",
       {{u"refus"_qs, QJsonArray{QJsonObject{{u"methode"_qs, u"ChargerBase"_qs},
                                             {u"classe"_qs, u"EEXCEPTIONGESTIONFICHIERADISTANCE"_qs},
                                             {u"message"_qs, u"Base endommagée"_qs}}}}},
       {ancienne},
       {},
       false,
       [](auto* g) { g->OuvrirUneBase(); },
       {u"FermerBase"_qs, u"ChargerBase:"_qs + ancienne + u"> refus"_qs},
       {u"ouvrir||0|C:\\Bases\\|velmo|"_qs + filtresBases + u'|' + lycee},
       {u"0|Ouverture impossible|Base endommagée"_qs},
       QString()},
      {"ouvrir un fichier absent",
       {},
       {u"C:\\Bases\\Absente.velmo"_qs},
       {},
       false,
       [](auto* g) { g->OuvrirUneBase(); },
       {u"FermerBase"_qs, u"ChargerBase:C:\\Bases\\Absente.velmo>"_qs},
       {u"ouvrir||0|C:\\Bases\\|velmo|"_qs + filtresBases + u'|' + lycee},
       {u"0|Ouverture de la base|Le fichier « C:\\Bases\\Absente.velmo » est introuvable."_qs},
       QString()},
      {"enregistrer",
       {},
       {},
       {},
       false,
       [](auto* g) { g->EnregistrerLaBase(); },
       {u"EnregistrerBase"_qs},
       {},
       {},
       lycee},
      {"enregistrer sous",
       {},
       {u"C:\\Bases\\Nouvelle.velmo"_qs},
       {},
       false,
       [](auto* g) { g->EnregistrerLaBaseSous(); },
       {u"EnregistrerBaseSous:C:\\Bases\\Nouvelle.velmo"_qs},
       {u"enregistrer|Enregistrer sous|0||.velmo|Bases (*.velmo)|*.velmo|"_qs + lycee},
       {},
       u"C:\\Bases\\Nouvelle.velmo"_qs},
      {"enregistrer sous, refusé",
       {{u"refus"_qs, QJsonArray{QJsonObject{{u"methode"_qs, u"EnregistrerBaseSous"_qs},
                                             {u"classe"_qs, u"Exception"_qs},
                                             {u"message"_qs, u"Disque plein"_qs}}}}},
       {u"C:\\Bases\\Nouvelle.velmo"_qs},
       {},
       false,
       [](auto* g) { g->EnregistrerLaBaseSous(); },
       {u"EnregistrerBaseSous:C:\\Bases\\Nouvelle.velmo refus"_qs},
       {u"enregistrer|Enregistrer sous|0||.velmo|Bases (*.velmo)|*.velmo|"_qs + lycee},
       {u"0||Disque plein"_qs},
       lycee},
      {"fermer", {}, {}, {}, false, [](auto* g) { g->FermerLaBase(); }, {u"FermerBase"_qs}, {}, {}, QString()},
      {"créer une base",
       {},
       {u"C:\\Bases\\Vide.velmo"_qs},
       {},
       false,
       [](auto* g) { g->CreerUneBase(); },
       {u"FermerBase"_qs, u"CreerBaseVide:C:\\Bases\\Vide.velmo"_qs},
       {u"enregistrer|Créer une base|0|C:\\Bases\\|.velmo|Bases (*.velmo)|*.velmo|"_qs},
       {},
       u"C:\\Bases\\Vide.velmo"_qs},
      {"récupérer une archive compressée",
       {},
       {u"C:\\Archives\\X.sauv.zip"_qs, u"C:\\Archives\\X_Archive.velmo"_qs},
       {},
       false,
       [](auto* g) { g->RecupererBaseCompactee(QString()); },
       {u"FermerBase"_qs, u"DecompacterArchiveBase:C:\\Archives\\X_Archive.velmo"_qs,
        u"ChargerBase:C:\\Archives\\X_Archive.velmo>"_qs},
       {u"ouvrir|Choix d'une archive à récupérer|0||zip|Fichiers archives (*.zip)|*.zip|"_qs,
        u"enregistrer|Enregistrer sous|0|C:\\Archives\\|.velmo|Bases (*.velmo)|*.velmo|C:\\Archives\\X_Archive.velmo"_qs},
       {},
       u"C:\\Archives\\X_Archive.velmo"_qs},
      {"récupérer, nom refusé",
       {},
       {u"C:\\Archives\\X.sauv.zip"_qs, std::nullopt},
       {},
       false,
       [](auto* g) { g->RecupererBaseCompactee(QString()); },
       {},
       {u"ouvrir|Choix d'une archive à récupérer|0||zip|Fichiers archives (*.zip)|*.zip|"_qs,
        u"enregistrer|Enregistrer sous|0|C:\\Archives\\|.velmo|Bases (*.velmo)|*.velmo|C:\\Archives\\X_Archive.velmo"_qs},
       {},
       lycee},
      {"déchiffrer un fichier non chiffré",
       {},
       {u"C:\\Archives\\A.zip"_qs},
       {},
       false,
       [](auto* g) { g->DechiffrerSeulement(); },
       {},
       {u"ouvrir|Déchiffrer une sauvegarde ou une archive sécurisée|0||velmo|Tous les fichiers (*.sauvs;*.archs)|*.sauvs;*.archs|Sauvegardes (*.sauvs)|*.sauvs|Archives (*.archs)|*.archs|"_qs},
       {u"0||Ce fichier n'est pas une archive sécurisée"_qs},
       lycee},
      {"déchiffrer",
       {},
       {u"C:\\Archives\\S.sauvs"_qs, u"C:\\Archives\\S.zip"_qs},
       {},
       false,
       [](auto* g) { g->DechiffrerSeulement(); },
       {u"DechiffrerArchiveBase:C:\\Archives\\S.zip"_qs},
       {u"ouvrir|Déchiffrer une sauvegarde ou une archive sécurisée|0||velmo|Tous les fichiers (*.sauvs;*.archs)|*.sauvs;*.archs|Sauvegardes (*.sauvs)|*.sauvs|Archives (*.archs)|*.archs|"_qs,
        u"enregistrer|Enregistrer sous|0||.zip|Bases (*.zip)|*.zip|"_qs},
       {},
       lycee},
  };
  // A server per row is needed because the commands change its state: after "fermer" no base is
  // loaded, and a row that followed on the same server would start from there.
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    // Each case on a server of its own, the base C:\Bases\Lycee.velmo loaded.
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.fichierBase));
    // The chooser double is shared by all the rows and keeps its requests, so the previous row's
    // would be compared with this row's expectation.
    choix->Requetes.clear();
    choix->Reponses = c.reponses;
    // Collects the program's messages for as long as it lives. Built inside the loop, it starts
    // empty for each row.
    test::TMessagesProgramme messages;
    messages->Reponses = c.reponsesMessages;
    // The command sees this instead of the real keyboard, so a key held on the machine running the
    // tests cannot force a conversion. The value is copied into the lambda and does not depend on
    // the row.
    DefinirCrochetModificateursClavier([maj = c.maj] { return maj ? kModificateurMaj : 0u; });
    c.commande(gestion);
    // Cleared as soon as the command returns, so that the simulated key is seen by nothing else.
    DefinirCrochetModificateursClavier({});
    EXPECT_EQ(Appels(), c.appels);
    EXPECT_EQ(choix->Requetes, c.requetes);
    EXPECT_EQ(messages->Messages, c.messages);
    // An answer left over means that a chooser was not opened. For the recovery of an archive, a
    // command that stopped after the first chooser would leave the name of the new base here.
    EXPECT_TRUE(choix->Reponses.empty());
    EXPECT_EQ(gestion->InfosBaseChargee().NomFichier, c.nomCharge);
  }
}

// The copy travels to the console and is written on this machine by its
// own save chooser; a base above the server's limit is refused with its
// message and the local file stays whole.
TEST_P(GestionFichierBase, CopieDeLaBaseEcriteSurLePosteEtRefusIntact) {
  // A folder outside the server's tree, playing the console's own disk. Finding the file there
  // shows that the bytes crossed from one side to the other.
  QTemporaryDir local;
  ASSERT_TRUE(local.isValid());
  const QString cible = local.filePath(u"copie.velmo"_qs);
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  choix->Reponses = {cible};
  {
    // The braces end this collector before the second one of the test is created, so the messages
    // of the two attempts stay apart.
    test::TMessagesProgramme messages;
    gestion->CreerUneCopieDeLaBase();
    EXPECT_TRUE(messages->Messages.isEmpty());
  }
  // The kind is "enregistrer local" where the other commands give "enregistrer": the copy goes
  // through the chooser of this machine, not the one that browses the server.
  EXPECT_EQ(choix->Requetes,
            QStringList{u"enregistrer local|Enregistrer sous|50e||.velmo|Bases (*.velmo)|*.velmo|"_qs});
  QFile f(cible);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("base du lycée"));
  // The same QFile is opened again at the end of the test, and QFile refuses to open while it is
  // already open.
  f.close();

  // The base holds "base du lycée", 14 bytes in UTF-8, so a limit of 4 refuses it. The local file
  // from the first half stays in place, which gives the last comparison something to protect.
  ASSERT_NO_FATAL_FAILURE(Demarrer({{u"taille_max_copie"_qs, 4}}));
  choix->Requetes.clear();
  // The answer is available on purpose: if the command did ask, it would get the path of the
  // existing copy and could overwrite it, and the checks below would show it.
  choix->Reponses = {cible};
  test::TMessagesProgramme messages;
  gestion->CreerUneCopieDeLaBase();
  // Refused before the chooser: nothing asked, nothing written.
  EXPECT_TRUE(choix->Requetes.isEmpty());
  EXPECT_EQ(messages->Messages,
            QStringList{u"0||La base « C:\\Bases\\Lycee.velmo » est trop volumineuse pour être copiée."_qs});
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("base du lycée"));
}

// Without the service, the refresh clears the base's state; the commands
// that need it raise before anything is asked.
TEST_P(GestionFichierBase, SansLeServiceEtatEffaceEtCommandesEnErreur) {
  // A normal start first, so that there is a loaded base to clear and a list of recent bases to
  // keep.
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  ASSERT_TRUE(gestion->BaseChargee());
  // Cuts the model from the server without destroying either; "gestion" stays valid, and the next
  // refresh finds no service.
  essai->Modele()->SetInterlocuteurConnecte(nullptr);
  gestion->Actualiser();
  EXPECT_FALSE(gestion->BaseChargee());
  EXPECT_EQ(gestion->InfosBaseChargee().NomFichier, QString());
  // Only the state of the loaded base is cleared. The recent bases read before the cut are kept,
  // both entries of them.
  EXPECT_EQ(gestion->GetNombreBasesOuvertes(), 2);
  // Each lambda reads "gestion" when it runs. The three commands that would open a chooser to
  // save, create or decrypt must raise before doing so, which the empty request list below
  // confirms.
  for (const auto& commande : std::vector<std::function<void()>>{
           [this] { gestion->EnregistrerLaBase(); }, [this] { gestion->EnregistrerLaBaseSous(); },
           [this] { gestion->CreerUneBase(); }, [this] { gestion->CreerUneCopieDeLaBase(); },
           [this] { gestion->DechiffrerSeulement(); }})
    EXPECT_THROW(commande(), Exception);
  EXPECT_TRUE(choix->Requetes.isEmpty());
  // Closing is the exception to the rule above: with no service it does nothing visible and raises
  // nothing, so it can be called during a shutdown or after a lost connection.
  EXPECT_NO_THROW(gestion->FermerLaBase());
}

// One copy of a 32 MB base, from the server's program, holds at most four
// times its size in the console at its peak.
TEST_P(GestionFichierBase, CopieDUneGrosseBaseEnMemoireBornee) {
  // With the server in the same process, its own buffers would count in the measured peak, so the
  // limit has a meaning for the console only when the server is a separate program.
  if (GetParam() != test::TypeLancementServeurEssai::Programme) return;
  // 32 shifted left by 20 bits is 33,554,432 bytes. The operand is already a qsizetype, so the
  // shift is done in that type.
  constexpr qsizetype kTaille = qsizetype{32} << 20;
  Fichier(u"C/Bases/Grosse.velmo"_qs, QByteArray(kTaille, 'g'));
  QTemporaryDir local;
  ASSERT_TRUE(local.isValid());
  // "nom" replaces the default base, so the copy concerns the large file written just above.
  ASSERT_NO_FATAL_FAILURE(Demarrer({{u"nom"_qs, u"C:\\Bases\\Grosse.velmo"_qs}}));
  choix->Reponses = {local.filePath(u"copie.velmo"_qs)};
  test::TMessagesProgramme messages;
  const int64_t pic = test::PicMemoire([&] { gestion->CreerUneCopieDeLaBase(); });
  // The messages are added to the failure text, since a refusal by the server would otherwise
  // appear only as a missing or short file.
  EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u" / "_qs).toStdString();
  // Proves that the whole base was copied. A copy given up early would use little memory and pass
  // the limit below for the wrong reason.
  EXPECT_EQ(QFileInfo(local.filePath(u"copie.velmo"_qs)).size(), kTaille);
  if (test::MesureMemoireDisponible()) {
    // Four times the size plus 1 MiB of margin: 134,217,728 + 1,048,576 = 135,266,304 bytes. The
    // factor is widened to 64 bits before the product. Where memory cannot be measured, this check
    // alone is skipped and the copy is still verified.
    EXPECT_LE(pic, 4 * int64_t{kTaille} + (1 << 20));
  }
}

// Records what a trace viewer is asked to show.
class TAfficheurTraceEssai : public TObjetInterfacable, public IAfficheurTrace {
 public:
  explicit TAfficheurTraceEssai(QStringList* affichages) : TObjetInterfacable(true), FAffichages(affichages) {}
  // The five arguments become one line joined by '|'. An empty key and no comparison leave two
  // empty fields in a row, as in "ERREURS LECTURE BASE|Table 12 relue|||2", where the last field
  // is the mode.
  void Afficher(const QString& entete, const QString& texte, const QString& cle, bool comparer, uint8_t mode) override {
    *FAffichages << QStringList{entete, texte, cle, comparer ? u"comparer"_qs : QString(), QString::number(mode)}.join(
        u'|');
  }
  void Oublier(const QString&) override {}
  void Suspendre() override {}
  void Reprendre() override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAfficheurTrace>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Borrowed from the test, which must keep the list alive as long as a viewer can still be shown.
  QStringList* FAffichages;
};

// Traces of the server's reading make the opening false; they are shown,
// modally, only with the library option on.
TEST_P(GestionFichierBase, TracesDeLectureMontreesSelonLOption) {
  // Declared before the factory that captures it by reference, and read after the last opening.
  QStringList affichages;
  TypeCreationsDiagnostics diagnostics;
  diagnostics.AfficheurTrace = [&affichages](const QString&) {
    return IPtr<IAfficheurTrace>(Creer<TAfficheurTraceEssai>(&affichages));
  };
  // The factories are global to the process. The previous ones are kept here, as is the option on
  // the next line, and both are put back at the end so that later tests do not show traces in this
  // list.
  const TypeCreationsDiagnostics avant = InstallerCreationsDiagnostics(diagnostics);
  const bool optionAvant = OptionsLibrairies().netbase.affichageTrace;
  ASSERT_NO_FATAL_FAILURE(Demarrer({{u"traces"_qs, u"Table 12 relue"_qs}}));
  // Both passes run on the same server, the option off and then on. The order does not matter to
  // the final check, which counts what the two openings showed together.
  for (const bool option : {false, true}) {
    OptionsLibrairies().netbase.affichageTrace = option;
    // False does not mean that no base was opened: the next line finds Ancienne.velmo loaded. A
    // caller that treats false as a failed loading would be wrong when the server has only
    // reported traces.
    EXPECT_FALSE(gestion->OuvrirFichierBase(u"C:\\Bases\\Ancienne.velmo"_qs, false));
    EXPECT_EQ(gestion->InfosBaseChargee().NomFichier, u"C:\\Bases\\Ancienne.velmo"_qs);
  }
  // Two openings but a single line: the pass with the option off showed nothing.
  EXPECT_EQ(affichages, QStringList{u"ERREURS LECTURE BASE|Table 12 relue|||2"_qs});
  OptionsLibrairies().netbase.affichageTrace = optionAvant;
  InstallerCreationsDiagnostics(avant);
}

// A console lock that notes when its activity watch is turned off and on,
// with the number of base loadings the server had received by then.
class TVerrouillageNotant : public test::TVerrouillageAdminEssai {
 public:
  // The count is taken at the moment of the switch, which places it among the server's calls.
  // "suspendu 0" is a suspension before any loading was received, "actif 1" a resumption after
  // one. Without a counter installed the number is -1.
  void ActiverControleActivite(bool actif) override {
    Notes << (actif ? u"actif "_qs : u"suspendu "_qs) + QString::number(Chargements ? Chargements() : -1);
  }
  // Called at each switch, so it gives the current count and not the one at installation.
  std::function<size_t()> Chargements;
  QStringList Notes;
};

// The lock's activity watch is off during an opening, from before the first
// loading the server receives to after the last (a second name asked
// included), and back on afterwards, also when the server refuses; a
// cancelled choice leaves it alone.
TEST_P(GestionFichierBase, VeilleDuVerrouSuspendueAutourDUneOuverture) {
  // One lock serves all the rows; it is registered before the first server starts and removed by
  // TearDown.
  const IPtr<TVerrouillageNotant> verrou = Creer<TVerrouillageNotant>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IVerrouillageAdministrationAuthentification::IID},
                                                      IPtr<IVerrouillageAdministrationAuthentification>(verrou.get()));
  // Captures the fixture and not the server, because Demarrer replaces "essai" for each row; the
  // lambda then counts the loadings of the server in place.
  verrou->Chargements = [this] { return essai->Appels({u"ChargerBase"_qs}).size(); };
  // Refuses the loading outright, in contrast to the next object, whose exception class makes the
  // command ask for another name and load again.
  const QJsonObject refus{{u"refus"_qs, QJsonArray{QJsonObject{{u"methode"_qs, u"ChargerBase"_qs},
                                                               {u"classe"_qs, u"EEXCEPTIONGESTIONFICHIERADISTANCE"_qs},
                                                               {u"message"_qs, u"Base endommagée"_qs}}}}};
  const QJsonObject autreNom{
      {u"refus"_qs, QJsonArray{QJsonObject{{u"methode"_qs, u"ChargerBase"_qs},
                                           {u"classe"_qs, u"EEXCEPTIONGFADDEMANDEENREGISTRERSOUS"_qs},
                                           {u"message"_qs, u"Lecture seule"_qs}}}}};
  const QString ancienne = u"C:\\Bases\\Ancienne.velmo"_qs;
  // The expected notes come in pairs or not at all. Opening under another name gives "suspendu 0"
  // then "actif 2": the watch is not resumed between the refused loading and the second, or the
  // list would have four notes. The last two rows call the opening by name, without a chooser, and
  // must behave the same.
  const struct {
    const char* nom;
    QJsonObject fichierBase;
    std::deque<std::optional<QString>> reponses;
    std::function<void(TGestionASFichierBase*)> commande;
    QStringList notes;
  } table[] = {
      {"ouvrir", {}, {ancienne}, [](auto* g) { g->OuvrirUneBase(); }, {u"suspendu 0"_qs, u"actif 1"_qs}},
      {"ouvrir annulé", {}, {std::nullopt}, [](auto* g) { g->OuvrirUneBase(); }, {}},
      {"ouvrir refusé", refus, {ancienne}, [](auto* g) { g->OuvrirUneBase(); }, {u"suspendu 0"_qs, u"actif 1"_qs}},
      {"ouvrir sous un autre nom",
       autreNom,
       {ancienne, u"C:\\Bases\\Copie.velmo"_qs},
       [](auto* g) { g->OuvrirUneBase(); },
       {u"suspendu 0"_qs, u"actif 2"_qs}},
      {"ouvrir le fichier",
       {},
       {},
       [&](auto* g) { g->OuvrirFichierBase(ancienne, false); },
       {u"suspendu 0"_qs, u"actif 1"_qs}},
      {"ouvrir le fichier refusé",
       refus,
       {},
       [&](auto* g) { g->OuvrirFichierBase(ancienne, false); },
       {u"suspendu 0"_qs, u"actif 1"_qs}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.nom);
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.fichierBase));
    choix->Reponses = c.reponses;
    // Cleared after the start, so that only the switches made by the command itself are compared.
    verrou->Notes.clear();
    test::TMessagesProgramme messages;
    c.commande(gestion);
    EXPECT_EQ(verrou->Notes, c.notes);
    // Confirms that the second name was really asked in the row that gives two answers.
    EXPECT_TRUE(choix->Reponses.empty());
  }
}

// An example is opened as a copy whose name the server's chooser asks:
// a base loaded under that name, an archive decompressed into it then
// loaded, both in the example context; a cancelled name sends nothing.
TEST_P(GestionFichierBase, BaseExempleOuverteCommeUneCopie) {
  // "copie" is the single answer given to the chooser, empty for a cancelled one. The expected
  // calls have their own form here, with the example mark and the archive's path.
  struct Cas {
    const char* nom;
    TypeBaseExemple exemple;
    std::optional<QString> copie;
    QStringList appels;
    QString nomCharge;
  };
  const QString copie = u"C:\\Bases\\MonLycee.velmo"_qs;
  // The two kinds differ in who closes the current base. A plain example is loaded under the
  // copy's name in one call with no FermerBase; an archive needs a file first, so the base is
  // closed, the archive is unpacked into the copy and the copy is loaded with no second name.
  // Cancelling leaves Lycee.velmo loaded.
  const std::vector<Cas> table = {
      {"base",
       {u"/opt/orvane/Exemples/Lycee.velmo"_qs, {}, false},
       copie,
       {u"ChargerBase:/opt/orvane/Exemples/Lycee.velmo>"_qs + copie + u" exemple"_qs},
       copie},
      {"archive",
       {u"/opt/orvane/Exemples/College.zip"_qs, {}, true},
       copie,
       {u"FermerBase"_qs, u"DecompacterArchiveBase:/opt/orvane/Exemples/College.zip>"_qs + copie,
        u"ChargerBase:"_qs + copie + u"> exemple"_qs},
       copie},
      {"nom annulé",
       {u"/opt/orvane/Exemples/Lycee.velmo"_qs, {}, false},
       std::nullopt,
       {},
       u"C:\\Bases\\Lycee.velmo"_qs},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    ASSERT_NO_FATAL_FAILURE(Demarrer({{u"exemples_du_poste"_qs, true}}));
    choix->Requetes.clear();
    choix->Reponses = {c.copie};
    test::TMessagesProgramme messages;
    // The interface is obtained by a query, the way a caller that holds only another interface of
    // the manager would get it. The assertion below stops the test if the manager does not answer
    // for it.
    const IPtr<IGestionOuvertureFichierBaseExemple> ouverture =
        Interroger<IGestionOuvertureFichierBaseExemple>(static_cast<IASUtilFichier*>(gestion));
    ASSERT_TRUE(ouverture);
    ouverture->OuvrirBaseExemple(c.exemple);
    QStringList appels;
    // Resume is not used because it shows neither the example context nor the source archive,
    // which are what this test is about.
    for (const QJsonObject& a : essai->Appels({u"ChargerBase"_qs, u"FermerBase"_qs, u"DecompacterArchiveBase"_qs})) {
      const QString m = a.value(u"methode"_qs).toString();
      if (m == u"ChargerBase"_qs) {
        appels << m + u':' + a.value(u"fichier"_qs).toString() + u'>' + a.value(u"enregistrer_sous"_qs).toString() +
                      (a.value(u"exemple"_qs).toBool() ? u" exemple"_qs : QString());
      } else if (m == u"DecompacterArchiveBase"_qs) {
        appels << m + u':' + a.value(u"archive"_qs).toString() + u'>' + a.value(u"fichier"_qs).toString();
      } else {
        appels << m;
      }
    }
    EXPECT_EQ(appels, c.appels);
    // The request is the same in the three rows: the name is asked before anything is sent,
    // whatever the example, and no name is proposed.
    EXPECT_EQ(choix->Requetes,
              QStringList{u"enregistrer|Personnalisez la base exemple en travaillant sur une copie|0||.velmo|"
                          u"Bases (*.velmo)|*.velmo|"_qs});
    EXPECT_TRUE(messages->Messages.isEmpty());
    EXPECT_EQ(gestion->InfosBaseChargee().NomFichier, c.nomCharge);
  }
}

// The archive reaches the server with the chosen kinds, those the product
// adds and those always archived; a cancelled dialog sends nothing; a
// refusal is shown under its title, and a server without the product
// family's service is shown too; no refresh follows.
TEST_P(GestionFichierBase, FabriquerUneArchiveAvecLesGenresDuProduit) {
  // "valider" is what the scripted dialog returns, and "appels" is written in the test's own form,
  // with the archive's path and its kinds in brackets.
  struct Cas {
    const char* nom;
    QJsonObject fichierBase;
    bool valider;
    QStringList appels;
    QStringList messages;
  };
  // The dialog below gives FAA_Photos and the three kinds that Velmo adds: FAA_QCM,
  // FAA_SignatureEmail and FAA_FormatImpExp. FAA_JournalEvt and FAA_FichierProfils are not in its
  // answer, so the command itself must add them before sending.
  const QString attendu =
      u"FabriquerArchiveBaseLocale:C:\\Bases\\Lycee.velmo>C:\\Bases\\Lycee(velmo).zip "
      u"[FAA_Photos,FAA_JournalEvt,FAA_FichierProfils,FAA_QCM,FAA_SignatureEmail,FAA_FormatImpExp]"_qs;
  const std::vector<Cas> table = {
      {"validé", {}, true, {attendu}, {}},
      {"annulé", {}, false, {}, {}},
      {"refusé",
       {{u"refus"_qs, QJsonArray{QJsonObject{{u"methode"_qs, u"FabriquerArchiveBaseLocale"_qs},
                                             {u"classe"_qs, u"EEXCEPTIONGESTIONFICHIERADISTANCE"_qs},
                                             {u"message"_qs, u"Disque plein"_qs},
                                             {u"titre"_qs, u"Archive"_qs}}}}},
       true,
       {attendu + u" refus"_qs},
       {u"0|Archive|Disque plein"_qs}},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.fichierBase));
    QStringList dialogues;
    // Replaces the dialog by a function that fills the choices as a user would and returns whether
    // they are confirmed. It fills them even for the cancelled row, so that the absence of a call
    // there comes from the returned false and not from empty choices.
    InstallerChoixArchivageBase([&](TypeProduitOrvane produit, const QString& base, TypeChoixArchivage& r) {
      dialogues << InfosTypeDe<TypeProduitOrvane>()->NomValeur(produit) + u'|' + base;
      r.BaseAArchiver = base;
      r.NomArchive = NomArchivePropose(base, false);
      r.FichiersAnnexes =
          UnionFichiersAnnexes({TypeFichierAnnexeArchive::FAA_Photos}, FichiersAnnexesAjoutesArchive(produit));
      return c.valider;
    });
    test::TMessagesProgramme messages;
    // Counted after the start, whose own refresh already sent such a call; the comparison at the
    // end of the row then concerns the command alone.
    const size_t avant = essai->Appels({u"GetInfos"_qs}).size();
    gestion->FabriquerUneArchive();
    // The installed function refers to local variables of this row, so it must be removed before
    // they go out of scope.
    InstallerChoixArchivageBase({});
    // The dialog opens once in each row, with the product and the name of the loaded base, even
    // when the archive is then cancelled or refused.
    EXPECT_EQ(dialogues, QStringList{u"POV_VELMO|C:\\Bases\\Lycee.velmo"_qs});
    QStringList appels;
    for (const QJsonObject& a : essai->Appels({u"FabriquerArchiveBaseLocale"_qs})) {
      QStringList genres;
      for (const QJsonValue& g : a.value(u"annexes"_qs).toArray()) genres << g.toString();
      appels << u"FabriquerArchiveBaseLocale:"_qs + a.value(u"fichier"_qs).toString() + u'>' +
                    a.value(u"archive"_qs).toString() + u" ["_qs + genres.join(u',') + u']' +
                    (a.contains(u"refus"_qs) ? u" refus"_qs : QString());
    }
    EXPECT_EQ(appels, c.appels);
    EXPECT_EQ(messages->Messages, c.messages);
    EXPECT_EQ(essai->Appels({u"GetInfos"_qs}).size(), avant);
  }
  // Second part: the dialog confirms, but the service is gone. Unlike the commands that raise in
  // this situation, this one must report the failure in a message. Only the number of messages is
  // checked, not the text.
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  essai->Modele()->SetInterlocuteurConnecte(nullptr);
  InstallerChoixArchivageBase([](TypeProduitOrvane, const QString&, TypeChoixArchivage& r) {
    r.BaseAArchiver = u"/b/L.velmo"_qs;
    return true;
  });
  test::TMessagesProgramme messages;
  EXPECT_NO_THROW(gestion->FabriquerUneArchive());
  InstallerChoixArchivageBase({});
  EXPECT_EQ(messages->Messages.size(), 1);
}

// Each test of the fixture runs once per kind of launch, in process and as the program, and must
// give the same results in both.
INSTANTIATE_TEST_SUITE_P(Lancements, GestionFichierBase, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           // This becomes the suffix of the test's name; googletest requires it to
                           // be unique and made of letters, digits and underscores.
                           return test::NomLancementServeurEssai(info.param);
                         });

// The last extension goes, and an inner ".arch" or ".sauv" before it too, whatever the case:
// X.SAUV.ZIP gives X, then X_Archive.velmo. The dot of the folder "v1.2" is not taken for an
// extension, a name without one is only completed, and both kinds of path separator are accepted.
TEST(NomBaseProposePourArchive, SansLeSuffixeDeLArchive) {
  const struct {
    const char16_t* archive;
    const char16_t* propose;
  } cas[] = {
      {u"C:\\Archives\\Base.arch.zip", u"C:\\Archives\\Base_Archive.velmo"},
      {u"C:\\Archives\\X.SAUV.ZIP", u"C:\\Archives\\X_Archive.velmo"},
      {u"C:\\Archives\\X.zip", u"C:\\Archives\\X_Archive.velmo"},
      {u"C:\\Archives\\v1.2\\S.sauvs", u"C:\\Archives\\v1.2\\S_Archive.velmo"},
      {u"\\\\serveur\\partage\\Sans", u"\\\\serveur\\partage\\Sans_Archive.velmo"},
      {u"/srv/bases/L.arch.zip", u"/srv/bases/L_Archive.velmo"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(NomBaseProposePourArchive(QString::fromUtf16(c.archive), u".velmo"_qs), QString::fromUtf16(c.propose))
        << QString::fromUtf16(c.archive).toStdString();
}

// The proposed archive name, the base extension and the kinds by product.
TEST(ChoixArchivageBase, NomsEtGenresParProduit) {
  // The base's extension moves into parentheses so that the archive still tells its product:
  // Lycee.velmo gives Lycee(velmo).zip, or .archs when encrypted. A name without an extension gets
  // no parentheses, and the dot in "v1.2" is again left to the folder.
  const struct {
    const char16_t* base;
    bool chiffree;
    const char16_t* archive;
  } noms[] = {
      {u"D:\\Bases\\Lycee.velmo", false, u"D:\\Bases\\Lycee(velmo).zip"},
      {u"D:\\Bases\\Lycee.velmo", true, u"D:\\Bases\\Lycee(velmo).archs"},
      {u"/srv/v1.2/Sans", false, u"/srv/v1.2/Sans.zip"},
      {u"/srv/b/C.brl", true, u"/srv/b/C(brl).archs"},
  };
  for (const auto& n : noms)
    EXPECT_EQ(NomArchivePropose(QString::fromUtf16(n.base), n.chiffree), QString::fromUtf16(n.archive));
  using enum TypeFichierAnnexeArchive;
  // Turns a set of kinds into one text, so that a difference shows by name in a failure.
  const auto noms_ = [](const TypeFichiersAnnexesArchives& g) {
    QStringList r;
    // Walks the values from 0 to the bound, so the names come out in the order of the enumeration,
    // and the expected texts must follow it. A kind declared after the bound would not be listed,
    // and the bound would have to move with it.
    for (int32_t i = 0; i <= static_cast<int32_t>(FAA_ImagePageEtablissement); ++i)
      if (g.Contient(static_cast<TypeFichierAnnexeArchive>(i)))
        r << InfosTypeDe<TypeFichierAnnexeArchive>()->NomValeur(i);
    return r.join(u',');
  };
  // In each row the offered kinds and the added ones do not overlap: a kind is either left to the
  // user or put in by the product. FAA_JournalEvt, for example, is offered for Velmo and Brelcam
  // but added for Sorvik. Tremline has no base extension and offers nothing, yet still adds the
  // two kinds common to all four rows.
  const struct {
    TypeProduitOrvane produit;
    const char16_t* extension;
    const char16_t* offerts;
    const char16_t* ajoutes;
  } produits[] = {
      {POV_VELMO, u".velmo",
       u"FAA_Photos,FAA_EnvoiDocumentArchive,FAA_DocumentsJoints,FAA_JournalEvt,FAA_ImageFondEcran,FAA_"
       u"ModelesDocuments",
       u"FAA_QCM,FAA_SignatureEmail,FAA_FormatImpExp"},
      {POV_BRELCAM, u".brl",
       u"FAA_Photos,FAA_EnvoiDocumentArchive,FAA_DocumentsJoints,FAA_JournalEvt,FAA_QCM,FAA_ImageFondEcran,"
       u"FAA_ModelesDocuments",
       u"FAA_SignatureEmail,FAA_FormatImpExp,FAA_ImagePageEtablissement"},
      {POV_SORVIK, u".svk",
       u"FAA_Photos,FAA_EnvoiDocumentArchive,FAA_DocumentsJoints,FAA_QCM,FAA_ImageFondEcran,FAA_ModelesDocuments",
       u"FAA_JournalEvt,FAA_FormatImp,FAA_SignatureEmail,FAA_FormatImpExp"},
      {POV_TREMLINE, u"", u"", u"FAA_SignatureEmail,FAA_FormatImpExp"},
  };
  for (const auto& p : produits) {
    SCOPED_TRACE(static_cast<int>(p.produit));
    EXPECT_EQ(ExtensionBaseProduit(p.produit), QString::fromUtf16(p.extension));
    EXPECT_EQ(noms_(FichiersAnnexesOffertsArchive(p.produit)), QString::fromUtf16(p.offerts));
    EXPECT_EQ(noms_(FichiersAnnexesAjoutesArchive(p.produit)), QString::fromUtf16(p.ajoutes));
  }
}

}  // namespace
}  // namespace orvane
