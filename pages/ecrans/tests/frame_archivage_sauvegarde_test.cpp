// The backup and archiving page of a product server logged in on the test
// server, in process and as the program: its texts and display over the
// server's values, an edit of each kind reaching the server, the page
// without a base and in support context, the groups' layout.
#include "pages/ecrans/frame_archivage_sauvegarde.h"

#include "application/services/gui_choix_fichier.h"
#include "pages/ecrans/tests/geometrie_essai.h"
#include "pages/bases/gestion_archivage_sauvegarde.h"
#include "pages/bases/gestion_fichier_base.h"
#include "testing/application_essai.h"
#include "testing/modele_publication_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/forms/fiches/panel_titre.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>
#include <QJsonArray>

#include <memory>

namespace orvane {
namespace {

// A folder chooser that answers one folder and notes "title|start".
class TChoixDossier : public TObjetInterfacable, public IGUIChoixRepertoire {
 public:
  // The list is borrowed: it belongs to the factory that creates the chooser, so the factory has
  // to outlive the choosers it hands out.
  explicit TChoixDossier(QStringList* requetes) : TObjetInterfacable(true), FRequetes(requetes) {}
  bool ChoisirRepertoire(QString& repertoire, bool, const QString& titre, const QString&) override {
    *FRequetes << titre + u'|' + repertoire;
    // The parameter brings the start folder in and takes the chosen folder out, so the request is
    // noted above before this line overwrites it.
    repertoire = u"D:\\Sauv"_qs;
    return true;
  }
  bool RepertoireAccessible(const QString&, bool) override { return true; }
  void OuvrirExplorateur(const QString&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGUIChoixRepertoire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FRequetes;
};

// The factory registered for the page. Local and remote folder requests both get a chooser writing
// to the same list, so the test reads one record whichever way the page browses; requests for a
// file chooser get null.
class TFabriqueDossier : public TObjetInterfacable, public IFabriqueGUIChoix {
 public:
  TFabriqueDossier() : TObjetInterfacable(true) {}
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(uint32_t) override { return nullptr; }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(uint32_t) override { return Creer<TChoixDossier>(&Requetes); }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance*,
                                                    IInvocateurMultiple*) override {
    return nullptr;
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance*,
                                                          IInvocateurMultiple*) override {
    return Creer<TChoixDossier>(&Requetes);
  }
  // Grows over the factory's life and is not cleared; the fixture creates a new factory for each
  // test, so a test starts with an empty list.
  QStringList Requetes;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueGUIChoix>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Runs each test once per launch kind. Ouvrir builds the server, the model and then the page; the
// tests drive the frame and read back with Envois what the server was sent.
class PageArchivageSauvegarde : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    // Registered before a page exists, so that the page can find it when it browses. The entry is
    // not tied to the fixture's life, which is why TearDown removes it.
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueGUIChoix::IID}, IPtr<IFabriqueGUIChoix>(choix.get()));
  }
  void TearDown() override {
    // The page works over the model held by essai, so it goes first; the other order would leave
    // it with a destroyed model.
    page.reset();
    essai.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGUIChoix::IID);
  }
  // The page over a server whose base is loaded (or not) and whose backup
  // service that member scripts; the product's options 25.
  void Ouvrir(const QJsonObject& archivage, bool chargee = true) {
    // Lets a test open a second page: the previous one and its server are dropped, in the same
    // order as in TearDown, before the new server starts.
    page.reset();
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    // A failed assertion leaves this helper, not the calling test, so callers wrap Ouvrir in
    // ASSERT_NO_FATAL_FAILURE to stop before they use the frame.
    ASSERT_TRUE(essai->DemarrerAvec({u"systeme_fichiers"_qs, u"fichier_base"_qs, u"archivage_sauvegarde"_qs},
                                    {{u"systeme_fichiers"_qs, QJsonObject{{u"racine"_qs, arbre.path()}}},
                                     {u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, chargee},
                                                                      {u"nom"_qs, u"C:\\Bases\\Lycee.velmo"_qs},
                                                                      {u"annexes_pertinentes"_qs, 17}}},
                                     {u"archivage_sauvegarde"_qs, archivage}},
                                    erreur))
        << erreur.toStdString();
    // The base's manager is refreshed before the frame is created, so the page starts from the
    // scripted state of the base.
    GestionASFichierBaseDe(essai->Modele())->Actualiser();
    // The product offers 25 (16 + 8 + 1) and the scripted base declares 17 (16 + 1); what they
    // share is 17, the value the display test expects from the model.
    const IPtr<IInstanciateurFrameAS> instanciateur(
        Creer<TInstanciateurFrameGestionArchivageEtSauvegarde>(essai->Modele(), FichiersAnnexesDepuisEntier(25)));
    // Created without a parent, so page is the sole owner; frame is the same object under its own
    // type and must not be used once page is reset.
    page.reset(instanciateur->CreerFrame(nullptr));
    frame = dynamic_cast<TFrameGestionArchivageSauvegardeAS*>(page.get());
    ASSERT_NE(frame, nullptr);
    page->show();
  }
  // The calls of the settings' changes, as "method field=value".
  QStringList Envois(const QString& champ) const {
    // One entry per call, in the order received, whichever field is asked for. An index therefore
    // names the same call across queries: entry 3 for photos and entry 3 for nombre come from one
    // call.
    QStringList r;
    for (const QJsonObject& a :
         essai->Appels({u"ModifierParametresArchivage"_qs, u"ModifierParametresSauvegarde"_qs, u"Initialiser"_qs})) {
      const QJsonValue v = a.value(u"parametres"_qs).toObject().value(champ);
      // A call without parameters gives its bare method name; one whose parameters lack the field
      // still keeps its place, as "method field=" with nothing after the sign.
      r << a.value(u"methode"_qs).toString() +
               (a.contains(u"parametres"_qs) ? u' ' + champ + u'=' + v.toVariant().toString() : QString());
    }
    return r;
  }

  // Root of the server's scripted file system. Declared first, so it is destroyed, and its folder
  // removed, after the members that use it.
  QTemporaryDir arbre;
  // Kept under its concrete type, beside the registered interface pointer, so that tests can read
  // Requetes.
  IPtr<TFabriqueDossier> choix = Creer<TFabriqueDossier>();
  std::unique_ptr<test::TModelePublicationEssai> essai;
  std::unique_ptr<QWidget> page;
  TFrameGestionArchivageSauvegardeAS* frame = nullptr;
};

// heure is a fraction of a day: 0.75 x 24 = 18, shown as 18h00. frequence counts backups per day,
// so 24 means one an hour. The archive folder is marked unreachable to bring up its warning.
const QJsonObject kArchivage{
    {u"archivage"_qs, QJsonObject{{u"heure"_qs, 0.75},
                                  {u"nombre"_qs, 5},
                                  {u"repertoire"_qs, u"C:\\Archives"_qs},
                                  {u"photos"_qs, true},
                                  {u"lettres"_qs, false},
                                  {u"documents_joints"_qs, true}}},
    {u"sauvegarde"_qs, QJsonObject{{u"frequence"_qs, 24}, {u"repertoire"_qs, u"C:\\Sauvegardes"_qs}}},
    {u"repertoire_archivage_ok"_qs, false}};

TEST_P(PageArchivageSauvegarde, TextesEtAffichageDesValeursDuServeur) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir(kArchivage));
  EXPECT_EQ(frame->PanelTitre()->Caption(), u"Paramètres de sauvegarde et d'archivage"_qs);
  EXPECT_EQ(frame->PanelSauvegarde()->Caption(), u"Sauvegarde automatique"_qs);
  EXPECT_EQ(frame->PanelArchivage()->Caption(), u"Archivage de la base"_qs);
  EXPECT_EQ(frame->BtnRestaurerBase()->text(), u"Voir les sauvegardes et archives"_qs);
  EXPECT_EQ(frame->BtnDefaut()->text(), u"Réinitialiser les paramètres"_qs);
  EXPECT_EQ(frame->CBLettreEnvoyee()->Caption(), u"Courriers envoyés"_qs);
  EXPECT_EQ(frame->ComboBoxFrequenceSauvegardes()->count(), 6);
  EXPECT_EQ(frame->ComboBoxFrequenceSauvegardes()->currentText(), u"Toutes les heures"_qs);
  EXPECT_EQ(frame->LabelFreq()->text(), u"(soit 24 sauvegardes)"_qs);
  EXPECT_EQ(frame->PanelHoraireArchivage()->Text(), u"18h00"_qs);
  EXPECT_EQ(frame->PanelNbArchivesConservees()->Text(), u"5"_qs);
  EXPECT_EQ(frame->CheminRepertoireSauv()->Text(), u"C:\\Sauvegardes"_qs);
  EXPECT_TRUE(frame->CBPhotos()->Checked());
  EXPECT_TRUE(frame->CBDocumentsJoints()->Checked());
  // The options narrowed by the server (17: photos and attached documents).
  EXPECT_TRUE(frame->CBDocumentsJoints()->isVisibleTo(frame));
  EXPECT_EQ(frame->Modele().OptionsArchive(), FichiersAnnexesDepuisEntier(17));
  // The unreachable archive folder: red, bold, its reset shown.
  EXPECT_EQ(frame->LabelRepertoireDestinationArch()->text(), u"Répertoire de destination non accessible"_qs);
  EXPECT_TRUE(frame->LabelRepertoireDestinationArch()->font().bold());
  EXPECT_TRUE(frame->BoutonReinitaliserArchive()->isVisibleTo(frame));
  // The script flags the archive folder alone, so the backup folder keeps its plain caption and
  // its reset button stays hidden.
  EXPECT_EQ(frame->LabelRepertoireDestinationSauv()->text(), u"Répertoire de destination :"_qs);
  EXPECT_FALSE(frame->BoutonReinitSauvegarde()->isVisibleTo(frame));
  EXPECT_FALSE(frame->LabelPasDeBase()->isVisibleTo(frame));
  EXPECT_TRUE(frame->PanelPrincipal()->isEnabled());
}

// The edits go out as six calls, and the checks at the end rely on their positions: 0 frequency, 1
// time, 2 number of archives, 3 photos, 4 backup folder, 5 reset. Adding or moving an edit shifts
// these indexes.
TEST_P(PageArchivageSauvegarde, ChaqueSaisieAtteintLeServeur) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir(kArchivage));
  test::TMessagesProgramme messages;
  // Index 5 is the last of the six entries: one backup every 24 hours, so 24 / 24 = 1 is shown and
  // sent as frequence=1.
  frame->ComboBoxFrequenceChange(5);
  EXPECT_EQ(frame->LabelFreq()->text(), u"(soit 1 sauvegarde)"_qs);
  EXPECT_EQ(frame->ComboBoxFrequenceSauvegardes()->currentText(), u"Toutes les 24 heures"_qs);
  // Takes the place of the interactive entry: the hook fills the time, its text and the closing
  // key, and returns true for a validated entry. 6.5 / 24 is 06h30 as a fraction of a day.
  frame->SaisieHeure = [](TDateTime& heure, QString& texte, TypeToucheDeValidation& touche) {
    heure = 6.5 / 24;
    texte = u"06h30"_qs;
    touche = tvRetour;
    return true;
  };
  frame->SaisirHeure();
  EXPECT_EQ(frame->PanelHoraireArchivage()->Text(), u"06h30"_qs);
  QString nombre = u"0"_qs;
  // The hook captures nombre by reference, so changing the variable is enough to type another
  // number at the next call.
  frame->SaisieNombre = [&nombre](QString& texte, TypeToucheDeValidation&) {
    texte = nombre;
    return true;
  };
  // 0 is below the accepted range of 1 to 100: the message appears and nothing is sent, so this
  // entry takes no index among the calls.
  frame->SaisirNombreArchives();
  EXPECT_EQ(messages->Messages,
            QStringList{u"0||Valeur invalide : vous devez saisir une valeur comprise entre 1 et 100."_qs});
  nombre = u"30"_qs;
  frame->SaisirNombreArchives();
  EXPECT_EQ(frame->PanelNbArchivesConservees()->Text(), u"30"_qs);
  frame->CBPhotos()->SetChecked(false);
  // The tag picks the backup folder. The chooser starts from the folder the server gave, and its
  // answer is both displayed and sent.
  frame->BtnParcourirClick(kTagRepertoireSauvegarde);
  EXPECT_EQ(choix->Requetes, QStringList{u"Rechercher un dossier|C:\\Sauvegardes"_qs});
  EXPECT_EQ(frame->CheminRepertoireSauv()->Text(), u"D:\\Sauv"_qs);
  frame->BtnDefautClick();
  EXPECT_EQ(Envois(u"frequence"_qs).value(0), u"ModifierParametresSauvegarde frequence=1"_qs);
  // The time edit sends the number of archives along with the time, so entry 1 still carries the
  // old 5 and entry 2 carries 30. A call made for the refused 0 would show up between them.
  const QStringList archivage = Envois(u"nombre"_qs);
  EXPECT_EQ(archivage.mid(1, 2),
            (QStringList{u"ModifierParametresArchivage nombre=5"_qs, u"ModifierParametresArchivage nombre=30"_qs}));
  EXPECT_EQ(Envois(u"photos"_qs).value(3), u"ModifierParametresArchivage photos=false"_qs);
  EXPECT_EQ(Envois(u"repertoire"_qs).value(4), u"ModifierParametresSauvegarde repertoire=D:\\Sauv"_qs);
  EXPECT_EQ(Envois(u"repertoire"_qs).value(5), u"Initialiser"_qs);
  // 6.5 / 24 = 0.270833... has no finite decimal form, so the first digits are compared and the
  // rest is left open.
  EXPECT_TRUE(Envois(u"heure"_qs).value(1).startsWith(u"ModifierParametresArchivage heure=0.27083"_qs))
      << Envois(u"heure"_qs).value(1).toStdString();
  // The refused 0 accounts for the single message: the accepted edits and the reset raised none.
  EXPECT_EQ(messages->Messages.size(), 1);
}

// Two openings in one test: first a server with no base loaded, then one in support context, where
// the main panel is disabled and a read-only notice is shown.
TEST_P(PageArchivageSauvegarde, SansBaseEtContexteSAV) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir(kArchivage, false));
  EXPECT_TRUE(frame->LabelPasDeBase()->isVisibleTo(frame));
  EXPECT_EQ(frame->LabelPasDeBase()->text(),
            u"L'accès aux paramètres de sauvegarde et d'archivage n'est possible que si une base est chargée.\r\n"
            "En effet, ces paramètres sont enregistrés avec ceux de la base."_qs);
  EXPECT_FALSE(frame->PanelSauvegarde()->isVisibleTo(frame));
  EXPECT_FALSE(frame->PanelArchivage()->isVisibleTo(frame));
  EXPECT_FALSE(frame->BtnRestaurerBase()->isVisibleTo(frame));

  QJsonObject sav = kArchivage;
  sav.insert(u"contexte_sav"_qs, true);
  ASSERT_NO_FATAL_FAILURE(Ouvrir(sav));
  EXPECT_FALSE(frame->PanelPrincipal()->isEnabled());
  EXPECT_TRUE(frame->LabelParametresLectureSeule()->isVisibleTo(frame));
  EXPECT_TRUE(frame->LabelParametresLectureSeule()->text().startsWith(u"Les paramètres de sauvegarde"_qs));
}

// At each size, the labels of both groups in one column, the fields at one
// x, the browse buttons small and against their field, the groups under
// the title and the buttons under the groups, nothing beyond the page.
TEST_P(PageArchivageSauvegarde, DispositionDesGroupes) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir(kArchivage));
  // Two sizes, because positions that agree at one width may drift apart when the layout
  // stretches.
  for (const QSize taille : {QSize(640, 480), QSize(1000, 700)}) {
    SCOPED_TRACE(taille.width());
    page->resize(taille);
    const std::vector<QWidget*> libelles{frame->LabelRepertoireDestinationSauv(),
                                         frame->LabelRepertoireDestinationArch()};
    const std::vector<QWidget*> champs{frame->ComboBoxFrequenceSauvegardes(),
                                       frame->CheminRepertoireSauv(),
                                       frame->PanelHoraireArchivage(),
                                       frame->PanelNbArchivesConservees(),
                                       frame->CBPhotos(),
                                       frame->CheminRepertoireArch()};
    for (QWidget* l : libelles) EXPECT_EQ(test::XDans(l, frame), test::XDans(libelles[0], frame));
    for (QWidget* c : champs)
      EXPECT_EQ(test::XDans(c, frame), test::XDans(champs[0], frame)) << c->metaObject()->className();
    // The bold caption of the unreachable folder fits in the column.
    EXPECT_GE(frame->LabelRepertoireDestinationArch()->width(),
              frame->LabelRepertoireDestinationArch()->sizeHint().width());
    for (const auto& [bouton, champ] : {std::pair{frame->BtnParcourir(), frame->CheminRepertoireSauv()},
                                        std::pair{frame->BtnParcourirBis(), frame->CheminRepertoireArch()}}) {
      EXPECT_LE(bouton->width(), 40);
      // x() is relative to the parent, so this comparison needs the button and its field to share
      // one. With the next check, the gap has to be 0 to 10 pixels.
      EXPECT_LE(bouton->x() - (champ->x() + champ->width()), 10);
      EXPECT_GE(bouton->x(), champ->x() + champ->width());
    }
    const int32_t marge = 2 * 8;
    const QWidget* titre = frame->PanelTitre();
    // Each of these three checks limits the gap under the block above to 16 pixels: a title at y 0
    // and 40 high lets the group start at 56 at the latest.
    EXPECT_LE(test::YDans(frame->PanelSauvegarde(), frame), test::YDans(titre, frame) + titre->height() + marge);
    EXPECT_LE(test::YDans(frame->PanelArchivage(), frame),
              test::YDans(frame->PanelSauvegarde(), frame) + frame->PanelSauvegarde()->height() + marge);
    EXPECT_LE(test::YDans(frame->BtnRestaurerBase(), frame),
              test::YDans(frame->PanelArchivage(), frame) + frame->PanelArchivage()->height() + marge);
    EXPECT_EQ(test::ControlesHorsDuParent(frame), QStringList());
    EXPECT_EQ(test::LibellesCoupes(frame), QStringList());
  }
}

// The generator names each instance after its launch kind; googletest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lancements, PageArchivageSauvegarde, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
