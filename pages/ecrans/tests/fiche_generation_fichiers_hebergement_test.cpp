// The hosting files command against the test server's "hebergement" (in
// process and as the program), offscreen: the folder chooser scripted, the
// dialog driven; the proposed folder, the existing files' question, the
// report and the folder handed to the desktop's opener.
#include "pages/ecrans/fiche_generation_fichiers_hebergement.h"

#include "application/services/gui_choix_fichier.h"
#include "application/parametres/options_orvane.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/gestion_fichier_base.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/processus_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/forms/choix/gui_choix_local.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <deque>
#include <optional>

namespace orvane {
namespace {

// A folder chooser whose answers are scripted (nullopt: cancelled); its
// requests and the folders it opens are noted; with an opener, the local
// chooser opens them for real.
class TChoixRepertoireScripte : public TObjetInterfacable, public IGUIChoixRepertoire {
 public:
  TChoixRepertoireScripte() : TObjetInterfacable(true) {}
  // Each request is noted before the answer is looked up, cancelled ones included, as
  // "title|button|proposed folder|existe or absent". The last part is tested on this machine's
  // disk at the time of the call, which shows whether the command had made the folder beforehand.
  bool ChoisirRepertoire(QString& repertoire, bool, const QString& titre, const QString& bouton) override {
    Requetes << titre + u'|' + bouton + u'|' + repertoire + u'|' +
                    (QFileInfo(repertoire).isDir() ? u"existe"_qs : u"absent"_qs);
    // An exhausted script counts as a cancelled choice; front() on an empty deque would be
    // undefined.
    if (Reponses.empty()) return false;
    const std::optional<QString> r = Reponses.front();
    Reponses.pop_front();
    if (!r) return false;
    repertoire = *r;
    return true;
  }
  bool RepertoireAccessible(const QString&, bool) override { return true; }
  // The path is noted even without a local chooser, so a test can check it while nothing really
  // opens.
  void OuvrirExplorateur(const QString& repertoire) override {
    Ouverts << repertoire;
    if (Local) Local->OuvrirExplorateur(repertoire);
  }

  QStringList Requetes;
  QStringList Ouverts;
  std::deque<std::optional<QString>> Reponses;
  // Null unless a test sets it.
  IPtr<IGUIChoixRepertoire> Local;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGUIChoixRepertoire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Hands the same scripted chooser to local and remote requests, so a test prepares its answers in
// one place whichever server it starts. File choosers are not provided.
class TFabriqueChoixScripte : public TObjetInterfacable, public IFabriqueGUIChoix {
 public:
  explicit TFabriqueChoixScripte(IGUIChoixRepertoire* choix) : TObjetInterfacable(true), FChoix(choix) {}
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(uint32_t) override { return nullptr; }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(uint32_t) override { return FChoix; }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance*,
                                                    IInvocateurMultiple*) override {
    return nullptr;
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance*,
                                                          IInvocateurMultiple*) override {
    return FChoix;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueGUIChoix>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IGUIChoixRepertoire> FChoix;
};

// Each test calls Demarrer to start its server, puts the chooser's answers in choix, runs the
// command with Generer, then compares what the server received (Appels) with what the chooser was
// asked and told to open.
class FicheGenerationFichiersHebergement : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    DeclarerMetaInfosGestionFichierADistance();
    ASSERT_TRUE(arbre.isValid());
    // Two folders: Bases holds the local server's base, while C/Bases stands behind C:\Bases when
    // the server plays a remote machine.
    ASSERT_TRUE(QDir().mkpath(arbre.filePath(u"Bases"_qs)));
    ASSERT_TRUE(QDir().mkpath(arbre.filePath(u"C/Bases"_qs)));
    // The command finds its choosers through this process-wide dictionary, so TearDown has to take
    // the factory out again.
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(Creer<TFabriqueChoixScripte>(choix.get())));
    // The option is global to the process; it is saved here because some tests turn it on, and
    // TearDown puts it back.
    debug = OptionsTremline().debug;
  }
  void TearDown() override {
    essai.reset();
    OptionsTremline().debug = debug;
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
  }
  // A server of this machine whose base is <tree>/Bases/Lycee.velmo (or a
  // remote one whose base is C:\Bases\Lycee.velmo).
  void Demarrer(bool local = true) {
    // Without this, the assignment below would build the new server while the previous one still
    // exists.
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    essai->Local = local;
    const QString base = local ? Base() : u"C:\\Bases\\Lycee.velmo"_qs;
    QString erreur;
    // A failed ASSERT only leaves this function, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE. The counts 3, 5 and 2 given to "hebergement" come back in the
    // report as photos, attached documents and pupils' attached documents; the zeros give no line.
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"systeme_fichiers"_qs, u"fichier_base"_qs, u"hebergement"_qs},
        {{u"systeme_fichiers"_qs,
          QJsonObject{{u"racine"_qs, arbre.path()},
                      {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"Système"_qs}, {u"lettre"_qs, u"C"_qs}}}}}},
         {u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, true}, {u"nom"_qs, base}}},
         {u"hebergement"_qs, QJsonObject{{u"elements"_qs, QJsonArray{3, 0, 5, 0, 2}}}}},
        erreur))
        << erreur.toStdString();
    GestionASFichierBaseDe(essai->Modele())->Actualiser();
  }
  // The canonical path is used because paths are compared as text, and the temporary folder may be
  // reached through a symbolic link.
  QString Base() const { return QFileInfo(arbre.path()).canonicalFilePath() + u"/Bases/Lycee.velmo"_qs; }
  QString Propose() const { return QFileInfo(arbre.path()).canonicalFilePath() + u"/Bases/Hébergement de Lycee"_qs; }
  // Runs the banner's command, the dialog given that number and box.
  void Generer(const QString& numero, bool ouvrir = true) {
    // The pilot is set up first, as the command below returns only when its dialog has been
    // closed.
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* f = dynamic_cast<TFicheGenerationFichiersHebergement*>(d);
      // Inside the lambda, a failed ASSERT leaves the lambda only.
      ASSERT_NE(f, nullptr);
      // Copied now, since the dialog no longer exists when the test compares its title.
      titre = f->windowTitle();
      f->EditNumeroHebergement()->SetText(numero);
      f->CBOuvrirDossier()->SetChecked(ouvrir);
      f->BoutonValider()->click();
    });
    GenererFichiersHebergementServeur(essai->Modele());
    // Catches a command that ended without showing any dialog.
    EXPECT_TRUE(pilote.Execute());
  }
  // One line per request received: "folder|number|status", with "ecraser|" before the status when
  // overwriting was asked, and the refusal's text, if there is one, right after the status.
  QStringList Appels() const {
    QStringList r;
    for (const QJsonObject& a : essai->Appels({u"GenererFichiers"_qs}))
      r << a.value(u"dossier"_qs).toString() + u'|' + a.value(u"numero"_qs).toString() + u'|' +
               (a.value(u"ecraser"_qs).toBool() ? u"ecraser|"_qs : QString()) + a.value(u"statut"_qs).toString() +
               a.value(u"refus"_qs).toString();
    return r;
  }

  QTemporaryDir arbre;
  IPtr<TChoixRepertoireScripte> choix = Creer<TChoixRepertoireScripte>();
  std::unique_ptr<test::TModelePublicationEssai> essai;
  QString titre;
  bool debug = false;
};

TEST_P(FicheGenerationFichiersHebergement, LeDialogueEtSesTextes) {
  // Built directly, without model or server, as only the texts and the initial state are examined.
  TFicheGenerationFichiersHebergement fiche(nullptr, nullptr, false, false);
  EXPECT_EQ(fiche.LabelNumeroHebergement()->Caption(), u"Veuillez spécifier votre n° d'hébergement :"_qs);
  EXPECT_EQ(fiche.LabelExplications()->Caption(),
            u"Ce dernier vous a été communiqué par fax ou par e-mail, il est aussi accessible dans la rubrique "
            u"\"Mon compte\" de la console de supervision de l'hébergement."_qs);
  EXPECT_EQ(fiche.CBOuvrirDossier()->Caption(), u"Ouvrir le dossier à l'issue de la génération"_qs);
  EXPECT_TRUE(fiche.CBOuvrirDossier()->Checked());
  EXPECT_EQ(fiche.BoutonValider()->Caption(), u"Valider"_qs);
  EXPECT_EQ(fiche.BoutonAnnuler()->Caption(), u"Annuler"_qs);
  EXPECT_FALSE(fiche.Succes());
  EXPECT_TRUE(fiche.DossierChoisi().isEmpty());
  // The separator follows the base's path, a backslash here and a slash below, so a Windows
  // server's path is handled on another system too. Only the last extension goes: x.y.velmo gives
  // x.y.
  EXPECT_EQ(TFicheGenerationFichiersHebergement::DossierPropose(u"C:\\Bases\\Lycee.velmo"_qs),
            u"C:\\Bases\\Hébergement de Lycee"_qs);
  EXPECT_EQ(TFicheGenerationFichiersHebergement::DossierPropose(u"/srv/b/x.y.velmo"_qs),
            u"/srv/b/Hébergement de x.y"_qs);
}

// The proposed folder is made on this machine and kept when chosen; the
// number goes trimmed; the generated file's folder opens, no report.
TEST_P(FicheGenerationFichiersHebergement, DossierProposeChoisiPuisOuvert) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // The debug option is on so that the absence of a report at the end means something: here the
  // opened folder takes its place.
  OptionsTremline().debug = true;
  choix->Reponses = {Propose()};
  test::TMessagesProgramme messages;
  ASSERT_NO_FATAL_FAILURE(Generer(u"  H123 "_qs));
  EXPECT_EQ(titre, u"Générer le fichier Lycee.hvelmo pour l'hébergement"_qs);
  // "existe" was determined inside the chooser's call, so the folder had been made before the
  // question was asked.
  EXPECT_EQ(choix->Requetes,
            QStringList{u"Choisir l'emplacement du répertoire de destination|Valider|"_qs + Propose() + u"|existe"_qs});
  EXPECT_EQ(Appels(), QStringList{Propose() + u"|H123|SRG_OK"_qs});
  EXPECT_TRUE(QFile::exists(Propose() + u"/H123.HPhotos"_qs));
  // The chooser is given the path of the generated file, not just its folder.
  EXPECT_EQ(choix->Ouverts, QStringList{Propose() + u"/Lycee.hvelmo"_qs});
  EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u" / "_qs).toStdString();
}

// Another folder chosen: the proposed one, made by this command, is removed.
TEST_P(FicheGenerationFichiersHebergement, AutreDossierRetireLeDossierPropose) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const QString autre = QFileInfo(arbre.path()).canonicalFilePath() + u"/Autre"_qs;
  ASSERT_TRUE(QDir().mkpath(autre));
  // The trailing slash is deliberate: the server must receive the folder without it.
  choix->Reponses = {autre + u'/'};
  test::TMessagesProgramme messages;
  ASSERT_NO_FATAL_FAILURE(Generer(u"H9"_qs));
  EXPECT_FALSE(QFileInfo::exists(Propose()));
  EXPECT_EQ(Appels(), QStringList{autre + u"|H9|SRG_OK"_qs});
  EXPECT_EQ(choix->Ouverts, QStringList{autre + u"/Lycee.hvelmo"_qs});
}

// A proposed folder that was there before stays; a cancelled choice keeps
// the folder this command made and generates nothing.
TEST_P(FicheGenerationFichiersHebergement, DossierExistantGardeEtChoixAnnule) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // Made by the test, so the command finds it already there and must not remove it when another
  // folder is chosen.
  ASSERT_TRUE(QDir().mkpath(Propose()));
  const QString autre = QFileInfo(arbre.path()).canonicalFilePath() + u"/Autre"_qs;
  ASSERT_TRUE(QDir().mkpath(autre));
  choix->Reponses = {autre};
  test::TMessagesProgramme messages;
  ASSERT_NO_FATAL_FAILURE(Generer(u"H9"_qs));
  EXPECT_TRUE(QFileInfo::exists(Propose()));
  // rmdir succeeds only on an empty folder, so this also shows that nothing was written into the
  // proposed one.
  ASSERT_TRUE(QDir().rmdir(Propose()));
  choix->Reponses = {std::nullopt};
  // The opened folders are cleared for the second run, but the server's calls are not: the single
  // call counted below is the first run's.
  choix->Ouverts.clear();
  ASSERT_NO_FATAL_FAILURE(Generer(u"H9"_qs));
  EXPECT_TRUE(QFileInfo::exists(Propose()));
  EXPECT_EQ(Appels().size(), 1);
  EXPECT_TRUE(choix->Ouverts.isEmpty());
}

// Existing files: the question, then overwriting (yes) or nothing (no);
// with the box unchecked and the debug option, the report.
TEST_P(FicheGenerationFichiersHebergement, FichiersExistantsOuiEtNon) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  OptionsTremline().debug = true;
  ASSERT_TRUE(QDir().mkpath(Propose()));
  // An empty file is enough: its name begins with the number H1 given below, and its mere presence
  // triggers the question.
  QFile existant(Propose() + u"/H1.HCourriers"_qs);
  ASSERT_TRUE(existant.open(QIODevice::WriteOnly));
  existant.close();
  {
    choix->Reponses = {Propose()};
    test::TMessagesProgramme messages;
    // The scripted answer to the question; with "no", no report follows, so one message is
    // expected in all.
    messages->Reponses = {kResultatNon};
    ASSERT_NO_FATAL_FAILURE(Generer(u"H1"_qs, false));
    ASSERT_FALSE(messages->Messages.isEmpty());
    EXPECT_EQ(messages->Messages.size(), 1);
    EXPECT_TRUE(messages->Messages[0].endsWith(
        u"Des fichiers générés pour la base existent déjà. Voulez-vous les remplacer ?"_qs))
        << messages->Messages[0].toStdString();
    // The refusal must leave the folder without new files.
    EXPECT_FALSE(QFile::exists(Propose() + u"/H1.HPhotos"_qs));
  }
  {
    choix->Reponses = {Propose()};
    test::TMessagesProgramme messages;
    messages->Reponses = {kResultatOui};
    ASSERT_NO_FATAL_FAILURE(Generer(u"H1"_qs, false));
    // The question first, then the report.
    ASSERT_EQ(messages->Messages.size(), 2);
    EXPECT_TRUE(
        messages->Messages[1].endsWith(u"|La génération est terminée|"
                                       u"- 5 documents joints générés (fichier H1.HDocJoints)\r\n"
                                       u"- 2 documents joints élève générés (fichier H1.HDocJointEleve)\r\n"
                                       u"- 3 photos générées (fichier H1.HPhotos)"_qs))
        << messages->Messages[1].toStdString();
    EXPECT_TRUE(QFile::exists(Propose() + u"/H1.HPhotos"_qs));
  }
  // Overwriting takes two requests. The "no" run sends one, answered SRG_FichiersExistants; the
  // "yes" run sends the same one, gets the same status, then repeats it with "ecraser". That makes
  // three.
  EXPECT_EQ(Appels(), (QStringList{Propose() + u"|H1|SRG_FichiersExistants"_qs,
                                   Propose() + u"|H1|SRG_FichiersExistants"_qs, Propose() + u"|H1|ecraser|SRG_OK"_qs}));
  EXPECT_TRUE(choix->Ouverts.isEmpty());
}

// A server error is shown; no report, nothing opened.
TEST_P(FicheGenerationFichiersHebergement, ErreurDuServeurAffichee) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  OptionsTremline().debug = true;
  choix->Reponses = {Propose()};
  test::TMessagesProgramme messages;
  // Blanks alone are trimmed to an empty number. The dialog still sends it, and the refusal comes
  // from the server, hence nothing between the quotation marks.
  ASSERT_NO_FATAL_FAILURE(Generer(u"   "_qs));
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_TRUE(messages->Messages[0].contains(u"Le n° d'hébergement «  » est incorrect."_qs))
      << messages->Messages[0].toStdString();
  EXPECT_TRUE(choix->Ouverts.isEmpty());
}

// A remote server: the proposed folder is the server's path and nothing is
// made on this machine.
TEST_P(FicheGenerationFichiersHebergement, ServeurDistantRienDeCreeIci) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(false));
  choix->Reponses = {u"C:\\Bases\\Hébergement de Lycee"_qs};
  test::TMessagesProgramme messages;
  ASSERT_NO_FATAL_FAILURE(Generer(u"H5"_qs));
  // "absent" is the opposite of the local case: the path belongs to the server, so no folder is
  // made here before the question.
  EXPECT_EQ(choix->Requetes, QStringList{u"Choisir l'emplacement du répertoire de destination|Valider|"
                                         u"C:\\Bases\\Hébergement de Lycee|absent"_qs});
  EXPECT_FALSE(QFileInfo::exists(u"C:\\Bases\\Hébergement de Lycee"_qs));
  EXPECT_EQ(Appels(), QStringList{u"C:\\Bases\\Hébergement de Lycee|H5|SRG_OK"_qs});
  // The server's drive C is the folder C of the test tree, so the file written under C:\Bases is
  // found there.
  EXPECT_TRUE(QFile::exists(arbre.filePath(u"C/Bases/Hébergement de Lycee/H5.HPhotos"_qs)));
  // The file name is joined with a backslash, following the server's path and not this machine's.
  EXPECT_EQ(choix->Ouverts, QStringList{u"C:\\Bases\\Hébergement de Lycee\\Lycee.hvelmo"_qs});
}

// The local chooser hands the generated file's folder to the desktop's opener.
TEST_P(FicheGenerationFichiersHebergement, DossierDonneALOuvreur) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  test::TRacinesTemporaires racines;
  const QString sortie = racines.Racine() + u"/ouvert.txt"_qs;
  // The desktop's opener is replaced by a helper program, which writes the argument it receives
  // into the file named by OV_TEST_SORTIE.
  test::TOuvreurRemplace ouvreur(test::ProgrammeAuxiliaire());
  test::TVariableEnvironnement variable("OV_TEST_SORTIE", sortie.toUtf8());
  // With a real local chooser set, the scripted one passes the opening on instead of only noting
  // it.
  choix->Local = Creer<TGUIChoixRepertoireLocal>(false);
  choix->Reponses = {Propose()};
  test::TMessagesProgramme messages;
  ASSERT_NO_FATAL_FAILURE(Generer(u"H7"_qs));
  // The opener runs as a separate process, so its output is awaited; the size is tested too,
  // because the file can exist before its content is written.
  ASSERT_TRUE(test::AttendreQue([&] { return QFile::exists(sortie) && QFile(sortie).size() > 0; }));
  QFile f(sortie);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file's path given to the chooser has become its folder, with a trailing slash. trimmed()
  // drops a line end the helper may add.
  EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), Propose() + u'/');
}

// Runs each test once per way of launching the server, with the launch's name in the test's name
// so that a failure tells which one it was.
INSTANTIATE_TEST_SUITE_P(Lancements, FicheGenerationFichiersHebergement,
                         testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
