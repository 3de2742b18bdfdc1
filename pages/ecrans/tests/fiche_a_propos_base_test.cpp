// The about-the-base dialog against the test server's "fichier_base" (in
// process and as the program), offscreen: what it shows, and which ways of
// closing it send the comment.
#include "pages/ecrans/fiche_a_propos_base.h"

#include "pages/ecrans/frames_a_propos_base.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/gestion_fichier_base.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/modele_publication_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <functional>

namespace orvane {
namespace {

// Frames that only tell what they were made over.
class TFabriqueFramesNotees : public TObjetInterfacable, public IFabriqueFramesAProposBase {
 public:
  TFabriqueFramesNotees() : TObjetInterfacable(true) {}
  QWidget* CreerFrameInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion,
                                     const QString& titre) override {
    // The text joins the title received and the label of event 1, for example
    // "historique|Dernières opérations réalisées|Sauvegarde". Events are numbered from 1, since
    // the sample holds a single one.
    return Frame(parent, u"historique|"_qs + titre + u'|' + gestion->EvenementLibelle(1));
  }
  QWidget* CreerFrameInfoStructureGrille(QWidget* parent, IGestionAProposBaseTremline* gestion) override {
    // The number of sequences per day proves that the grid's parameters went through: "grille|10"
    // for the sample.
    return Frame(parent, u"grille|"_qs + QString::number(gestion->GetInfoParametresGrille().SequencesParJour));
  }
  QWidget* CreerFrameDonneesQuantitatives(QWidget* parent, IFournisseurDonneesQuantitativesBaseKel* donnees,
                                          IInformationApplication*) override {
    // DQ_Eleves reads the last of the six counts that Demarrer gives the server, hence
    // "donnees|640".
    return Frame(parent, u"donnees|"_qs + QString::number(donnees->GetDonnee(DQ_Eleves)));
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueFramesAProposBase>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // The object name is the key by which TexteFrame finds the label again; the panel given as
  // parent owns it.
  static QWidget* Frame(QWidget* parent, const QString& texte) {
    auto* frame = new QLabel(texte, parent);
    frame->setObjectName(u"frame"_qs);
    return frame;
  }
};

// Searches the panel's descendants, so the frame may sit inside a layout or another widget. An
// empty string means that no frame was made there.
QString TexteFrame(QWidget* panneau) {
  auto* frame = panneau->findChild<QLabel*>(u"frame"_qs);
  return frame ? frame->text() : QString();
}

// The parameter is the way the test server is launched, so each test runs once per way. The
// fixture puts its own frame factory in the registry, which lets a test read as plain text what
// the dialog handed to its frames.
class FicheAProposBase : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    DeclarerMetaInfosGestionFichierADistance();
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueFramesAProposBase::IID},
                                                        IPtr<IFabriqueFramesAProposBase>(frames.get()));
  }
  // The model and its server go first, while the factory is still registered; the registry entry
  // is removed afterwards so that other tests do not find it.
  void TearDown() override {
    essai.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueFramesAProposBase::IID);
  }
  // Starts a server with one loaded base and has the manager read it. Its ASSERT leaves this
  // function alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well. A test
  // may call it several times.
  void Demarrer(const QString& nomBase, const QJsonObject& aPropos) {
    // The old server is destroyed before the new one is made; the assignment alone would build the
    // second while the first still ran.
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"fichier_base"_qs},
        {{u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, true},
                                          {u"nom"_qs, nomBase},
                                          {u"a_propos"_qs, aPropos},
                                          {u"donnees_quantitatives"_qs, QJsonArray{1, 2, 3, 4, 5, 640}}}}},
        erreur))
        << erreur.toStdString();
    GestionASFichierBaseDe(essai->Modele())->Actualiser();
  }
  // The comments the server received, in order. An empty list means that closing the dialog sent
  // nothing.
  QStringList Commentaires() const {
    QStringList r;
    for (const QJsonObject& a : essai->Appels({u"ModifierCommentaireBase"_qs}))
      r << a.value(u"commentaire"_qs).toString();
    return r;
  }

  IPtr<TFabriqueFramesNotees> frames = Creer<TFabriqueFramesNotees>();
  std::unique_ptr<test::TModelePublicationEssai> essai;
};

// The sample description of a base, which tests copy and alter by one key. Its values are those
// expected on screen, such as the version "2024.0.3.1", which must come back as {2024, 0, 3, 1}.
const QJsonObject kAPropos{{u"commentaire"_qs, u"Base de l'année"_qs},
                           {u"version"_qs, u"2024.0.3.1"_qs},
                           {u"produit"_qs, u"POV_VELMO"_qs},
                           {u"taille"_qs, u"12 Mo"_qs},
                           {u"date"_qs, u"02/09/2024 10:00"_qs},
                           {u"droit_commentaire"_qs, true},
                           {u"evenements"_qs, QJsonArray{QJsonObject{{u"libelle"_qs, u"Sauvegarde"_qs}}}},
                           {u"grille"_qs, QJsonObject{{u"sequences_par_jour"_qs, 10}}}};

// Checks the dialog field by field. The full name "C:\Bases\Lycee.velmo" must be split: the file
// name goes into the title and the base's line, "C:\Bases\" into the location.
TEST_P(FicheAProposBase, CeQueLaFicheMontre) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(u"C:\\Bases\\Lycee.velmo"_qs, kAPropos));
  IInformationApplication* identite = essai->Modele()->InformationApplication();
  ASSERT_NE(identite, nullptr);
  TFicheAProposBase fiche;
  const IPtr<IGestionAProposBaseTremline> g(Creer<TGestionAProposBaseAS>(essai->Modele()));
  const IPtr<IFournisseurDonneesQuantitativesBaseKel> d(
      Creer<TFournisseurDonneesQuantitativesBaseKelAS>(essai->Modele()));
  fiche.Initialiser(identite, g.get(), d.get());
  fiche.show();
  EXPECT_EQ(fiche.windowTitle(), u"A Propos de la base Lycee.velmo"_qs);
  EXPECT_EQ(fiche.BtnFermer()->Caption(), u"Fermer"_qs);
  EXPECT_EQ(fiche.BtnConsulterJournal()->Caption(), u"Consulter le journal des opérations"_qs);
  EXPECT_FALSE(fiche.BtnConsulterJournal()->isVisible());
  EXPECT_TRUE(fiche.Img1()->isVisible());
  EXPECT_EQ(fiche.ProduitMontre(), POV_VELMO);
  // Compared with the text the identity itself makes of the version, not with a literal, so the
  // check holds whatever that format is.
  EXPECT_EQ(fiche.LabelValeurVersion()->Caption(), identite->TexteVersionDe(TypeVersion{{2024, 0, 3, 1}}, 0, 0));
  EXPECT_EQ(fiche.LabelValeurBase()->Caption(), u"Lycee.velmo"_qs);
  EXPECT_EQ(fiche.LabelValeurDate()->Caption(), u"02/09/2024 10:00"_qs);
  EXPECT_EQ(fiche.LabelValeurEmplacement()->Caption(), u"C:\\Bases\\"_qs);
  EXPECT_EQ(fiche.LabelValeurTaille()->Caption(), u"12 Mo"_qs);
  EXPECT_EQ(fiche.PageControlBase()->currentWidget(), fiche.TabDernieresOperations());
  const QStringList onglets{fiche.PageControlBase()->tabText(0), fiche.PageControlBase()->tabText(1),
                            fiche.PageControlBase()->tabText(2)};
  EXPECT_EQ(onglets,
            (QStringList{u"Dernières opérations"_qs, u"Données principales"_qs, u"Structure de la grille"_qs}));
  EXPECT_TRUE(fiche.PageControlBase()->isTabVisible(1));
  EXPECT_EQ(TexteFrame(fiche.PanelHistorique()), u"historique|Dernières opérations réalisées|Sauvegarde"_qs);
  EXPECT_EQ(TexteFrame(fiche.PanelStructureBase()), u"grille|10"_qs);
  EXPECT_EQ(TexteFrame(fiche.PanelRecapitulatif()), u"donnees|640"_qs);
  EXPECT_EQ(fiche.LabelTitreCommentaire()->Caption(), u"Commentaire sur la base"_qs);
  EXPECT_TRUE(fiche.LabelTitreCommentaire()->font().bold());
  EXPECT_EQ(fiche.MemoCommentaire()->toPlainText(), u"Base de l'année"_qs);
  EXPECT_TRUE(fiche.MemoCommentaire()->isEnabled());
  // At most 255 characters.
  fiche.MemoCommentaire()->setPlainText(QString(300, u'x'));
  // Of the 300 characters set, 255 remain: the limit also applies to text set by code, not just to
  // typing.
  EXPECT_EQ(fiche.MemoCommentaire()->toPlainText().size(), kLongueurMaxCommentaireBase);
  EXPECT_GE(fiche.width(), MettreAEchelle(400));
  EXPECT_GE(fiche.height(), MettreAEchelle(450));
}

// A base of another product of the family, then one without known
// extension of an application of another product.
TEST_P(FicheAProposBase, ImageEtVersionDuProduitMontre) {
  // A copy, since kAPropos is shared by all the tests.
  QJsonObject brelcam = kAPropos;
  brelcam[u"produit"_qs] = u"POV_BRELCAM"_qs;
  ASSERT_NO_FATAL_FAILURE(Demarrer(u"C:\\Bases\\Lycee.velmo"_qs, brelcam));
  IInformationApplication* identite = essai->Modele()->InformationApplication();
  const IPtr<IGestionAProposBaseTremline> g(Creer<TGestionAProposBaseAS>(essai->Modele()));
  const IPtr<IFournisseurDonneesQuantitativesBaseKel> d(
      Creer<TFournisseurDonneesQuantitativesBaseKelAS>(essai->Modele()));
  {
    // The inner block destroys this first dialog before Demarrer replaces the server and model it
    // was shown over.
    TFicheAProposBase fiche;
    fiche.Initialiser(identite, g.get(), d.get());
    fiche.show();
    EXPECT_EQ(fiche.ProduitMontre(), POV_BRELCAM);
    EXPECT_TRUE(fiche.Img1()->isVisible());
    // The base's product differs from the application's, so the version is expected in the wording
    // for POV_BRELCAM, not in that of the identity's own product.
    EXPECT_EQ(fiche.LabelValeurVersion()->Caption(),
              identite->TexteVersionProduit(TypeVersion{{2024, 0, 3, 1}}, 0, 0, POV_BRELCAM, identite->Genre()));
  }
  // An identity of another product, given to the dialog in place of the model's own.
  const IPtr<IInformationApplication> prim =
      Creer<TInformationApplication>(TexteProduitOrvane(POV_BRELCAMPRIM), POV_BRELCAMPRIM, GAI_AdminServeurDonnees,
                                     TypeVersion{{2024, 0, 3, 1}}, win64, FRANCE, SEN_Aucune);
  QJsonObject primaire = kAPropos;
  primaire[u"produit"_qs] = u"POV_BRELCAMPRIM"_qs;
  ASSERT_NO_FATAL_FAILURE(Demarrer(u"C:\\Bases\\Lycee.dat"_qs, primaire));
  const IPtr<IGestionAProposBaseTremline> g2(Creer<TGestionAProposBaseAS>(essai->Modele()));
  TFicheAProposBase fiche;
  fiche.Initialiser(prim.get(), g2.get(), d.get());
  fiche.show();
  EXPECT_FALSE(fiche.Img1()->isVisible());
  EXPECT_EQ(fiche.ProduitMontre(), POV_BRELCAMPRIM);
  // The counts' tab is hidden for that product.
  EXPECT_FALSE(fiche.PageControlBase()->isTabVisible(1));
}

// Each way of closing the dialog, through the banner's command: the
// comments the server received.
TEST_P(FicheAProposBase, FermetureEtCommentaireEnvoye) {
  // The key goes to the comment's editor, where the user would be typing, and not to the dialog:
  // Escape must close it from there too. Press and release are both sent, as a real keyboard would
  // do.
  const auto echap = [](TFicheAProposBase* f) {
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f->MemoCommentaire(), &appui);
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f->MemoCommentaire(), &relache);
  };
  // One row for each way of closing. envoyes stays empty when the text is unchanged, when the
  // window is closed directly, and when the right is missing. A single trailing space counts as a
  // change, so the comparison must not trim the text.
  const struct Cas {
    const char* nom;
    bool droit;
    QString texte;
    std::function<void(TFicheAProposBase*)> fermer;
    QStringList envoyes;
  } table[] = {
      {"Fermer, changé", true, u"Nouveau"_qs, [](TFicheAProposBase* f) { f->BtnFermer()->click(); }, {u"Nouveau"_qs}},
      {"Fermer, inchangé", true, u"Base de l'année"_qs, [](TFicheAProposBase* f) { f->BtnFermer()->click(); }, {}},
      {"Fermer, un blanc de plus",
       true,
       u"Base de l'année "_qs,
       [](TFicheAProposBase* f) { f->BtnFermer()->click(); },
       {u"Base de l'année "_qs}},
      {"Échap, changé", true, u"Par Échap"_qs, echap, {u"Par Échap"_qs}},
      {"fenêtre fermée, changé", true, u"Perdu"_qs, [](TFicheAProposBase* f) { f->close(); }, {}},
      {"sans le droit", false, u"Interdit"_qs, [](TFicheAProposBase* f) { f->BtnFermer()->click(); }, {}},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    QJsonObject aPropos = kAPropos;
    aPropos[u"droit_commentaire"_qs] = c.droit;
    ASSERT_NO_FATAL_FAILURE(Demarrer(u"C:\\Bases\\Lycee.velmo"_qs, aPropos));
    bool active = true;
    // Installed before the dialog is shown, because AfficherAProposBase does not return until the
    // dialog closes. The function given here works inside that wait: it enters the text, then
    // closes the dialog, without which the test would hang.
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* f = dynamic_cast<TFicheAProposBase*>(d);
      ASSERT_NE(f, nullptr);
      // Read while the dialog is alive; it no longer exists when the expectations run.
      active = f->MemoCommentaire()->isEnabled();
      // setPlainText works on a disabled editor too, so in the row without the right the text
      // really differs and it is the missing right that stops the sending.
      f->MemoCommentaire()->setPlainText(c.texte);
      c.fermer(f);
    });
    AfficherAProposBase(essai->Modele(), essai->Modele()->InformationApplication());
    // Confirms that the pilot met a dialog; otherwise an empty list of comments would prove
    // nothing.
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(active, c.droit);
    EXPECT_EQ(Commentaires(), c.envoyes);
  }
}

// A server without the service: nothing is shown, nothing is raised.
TEST_P(FicheAProposBase, SansLeServiceRienNeSAffiche) {
  // Demarrer is not used because it declares "fichier_base", the very service that must be absent.
  essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  ASSERT_TRUE(essai->DemarrerAvec({}, {}, erreur)) << erreur.toStdString();
  // In place before the command runs, so that a message shown to the user would be recorded and
  // fail the last check.
  test::TMessagesProgramme messages;
  EXPECT_NO_THROW(AfficherAProposBase(essai->Modele(), essai->Modele()->InformationApplication()));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(messages->Messages.isEmpty());
}

// Runs the whole suite for each launch mode and puts the mode's name in the test's name, so a
// failure tells which one it concerns.
INSTANTIATE_TEST_SUITE_P(Lancements, FicheAProposBase, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
