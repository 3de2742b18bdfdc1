// The remote servers page offscreen over a real remote list and its
// settings file: its texts and columns, the button and the pop-up by
// selection, the new row typed in place (refused when a required cell is
// empty or the port forbidden), the removal after its question, and the
// rows rebuilt once an address edit gave the entry its new identifier.
#include "console/ecrans/frame_as_liste_serveurs_a_distance.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/messages/message_simple.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/entite_administrable.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/ecrans/saisies_en_place_essai.h"
#include "testing/gestion_serveurs_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/grille/info_colonne.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <deque>
#include <memory>

namespace orvane {
namespace {

using test::SaisiesEnPlace;

// Each test gets its own settings file, remote list, entity and recording subscriber; the page
// itself exists only after Ouvrir. The list starts with Sud then nord, both on port 8191, while
// the page shows nord on row 0 and Sud on row 1, so tests must not mix list order with row order.
class PageListeServeursADistance : public testing::Test {
 protected:
  PageListeServeursADistance() {
    // Registered before the list and the entity exist, so that refusals and questions end up in
    // messages_, where the tests read them. The dictionary is a singleton, hence the matching
    // removal in the destructor.
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
    persistance_ =
        Creer<TPersistanceParametresApplicatif>(racines_.Racine() + u"/AdminServeur.xcfg"_qs, nullptr, u"1.0"_qs);
    // The last argument holds the forbidden ports; NouvelleLigneSaisieEnPlace types 49400 to be
    // refused.
    liste_ = Creer<TListeServeursAdministresADistance>(persistance_.get(), traitements_.get(),
                                                       std::vector<uint16_t>{49300, 49400, 49500, 49600});
    // Sud's first identifier is kept because one test expects the switch to use it and another
    // expects it to have been replaced.
    idSud_ = Ajouter(u"Sud"_qs, u"sud"_qs);
    Ajouter(u"nord"_qs, u"nord"_qs);
    InstallerPageListeServeursADistance();
    entite_ = Creer<TEntiteAdministrableListeServeursADistance>(
        nullptr, traitements_.get(), u"Gestion des serveurs distants"_qs, QString(), u"IconeAjouterServeur"_qs,
        u"IconeServeur64"_qs, liste_.get(), 8191, QString(), QString());
    // The cast picks the interface to subscribe; the switches asked of the entity are then read in
    // Bascules.
    entite_->AbonnesDemandeAction()->Abonner(static_cast<IAbonneDemandeActionSurEntiteAdministrable*>(abonne_.get()),
                                             false);
  }
  // The widgets go first, while the entity and list they show still exist, then the pending jobs,
  // then the entity. The page factory and the message extension are shared by the process and must
  // be taken back here, or the next test would inherit them.
  ~PageListeServeursADistance() override {
    page_.reset();
    traitements_->Vider();
    entite_->Liberer();
    InstallerCreationInstanciateurPageListeServeursADistance({});
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // Returns the identifier that the list writes into id. The description is left unset, which is
  // why the expected rows end with an empty cell, as in "nord|nord|8191|".
  QString Ajouter(const QString& nom, const QString& domaine) {
    TypeServeurAdministreADistance s;
    s.Nom = nom;
    s.AdresseServeur = domaine;
    s.PortServeur = 8191;
    QString id;
    liste_->AjouterServeurADistance(id, s);
    return id;
  }
  // The page through the entity's own page and its factory.
  void Ouvrir() {
    auto* onglet =
        dynamic_cast<TOngletAS*>(entite_->CollectionAffichage()->GetItemFromID(u"LISTESERVEURSADISTANCE"_qs));
    ASSERT_NE(onglet, nullptr);
    ASSERT_NE(onglet->Instanciateur(), nullptr);
    // page_ owns the widget and frame_ is only a typed view of it, so frame_ is valid no longer
    // than page_. A failed ASSERT leaves this helper alone, hence the ASSERT_NO_FATAL_FAILURE
    // around its callers.
    page_.reset(onglet->Instanciateur()->CreerFrame(nullptr));
    frame_ = dynamic_cast<TFrameASListeServeursADistance*>(page_.get());
    ASSERT_NE(frame_, nullptr);
    page_->resize(800, 400);
    page_->show();
  }
  TListeSelec* Liste() const { return frame_->Liste(); }
  // Reads the cells as the page gives them, columns 1 to 4 in row order; column 0 is left out.
  QStringList Lignes() const {
    QStringList lignes;
    for (int32_t l = 0; l < Liste()->NombreLignes(); ++l) {
      QStringList cellules;
      for (int32_t c = 1; c <= 4; ++c) cellules << frame_->Contenu()->GetTexte(Liste(), c, l);
      lignes << cellules.join(u'|');
    }
    return lignes;
  }
  // Reads the model behind the page, in list order, so that a test can tell a stale row from a
  // wrong entry.
  QStringList Entrees() const {
    QStringList entrees;
    for (const TypeServeurAdministreADistance& s : liste_->ServeursADistance())
      entrees << s.Nom + u'@' + s.AdresseServeur + u':' + QString::number(s.PortServeur);
    return entrees;
  }
  QStringList Menu() {
    QMenu menu;
    // This leftover item must be gone afterwards: with no selection the test expects an empty
    // menu, which holds only if the pop-up code clears what it receives.
    menu.addAction(u"reste"_qs);
    frame_->InitialiserPopupMenuListeServeurs(&menu, Liste(), Liste()->GetLignesSelectionnees());
    QStringList textes;
    for (QAction* a : menu.actions()) textes << a->text();
    return textes;
  }
  void TournerBouclePrincipale() {
    // Jobs can queue further jobs, so the queue is served again until it is empty; ten rounds at
    // most keep a job that stays queued from hanging the test.
    for (int i = 0; i < 10 && traitements_->Nombre(true) > 0; ++i) traitements_->Service(true)->Traiter();
  }

  test::TRacinesTemporaires racines_;
  IPtr<test::TMessagesEnregistres> messages_ = Creer<test::TMessagesEnregistres>();
  IPtr<TGestionTraitementDiffere> traitements_ = Creer<TGestionTraitementDiffere>();
  IPtr<TPersistanceParametresApplicatif> persistance_;
  IPtr<TListeServeursAdministresADistance> liste_;
  IPtr<TEntiteAdministrableListeServeursADistance> entite_;
  IPtr<test::TAbonneDemandeActionEssai> abonne_ = Creer<test::TAbonneDemandeActionEssai>();
  QString idSud_;
  std::unique_ptr<QWidget> page_;
  TFrameASListeServeursADistance* frame_ = nullptr;
};

// Texts, columns and rows; "Administrer" and the pop-up need exactly one
// row, and switch to its server.
TEST_F(PageListeServeursADistance, TextesEtAdministrationDUneLigne) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  EXPECT_EQ(frame_->PanelTitreListe()->Caption(), u"Liste des serveurs administrés à distance"_qs);
  EXPECT_EQ(frame_->BtnAdministrer()->Caption(), u"Administrer"_qs);
  TOvSkinListe* grille = Liste()->ListeChoix();
  QStringList titres;
  for (int c = 0; c < 4; ++c) titres << grille->Vue().GetColonneAffichee(c)->TitreCourt;
  EXPECT_EQ(titres, (QStringList{u"Nom"_qs, u"Nom domaine"_qs, u"Port"_qs, u"Description"_qs}));
  // The creation line under the title.
  EXPECT_EQ(grille->Vue().RowCreation(), 1);
  EXPECT_EQ(grille->LibelleCreationLong(), u"Administrer un nouveau serveur"_qs);
  EXPECT_EQ(Liste()->Options(), 1092u);
  // The order ignores case: by character code "S" (0x53) would come before "n" (0x6E) and Sud
  // would be first.
  EXPECT_EQ(Lignes(), (QStringList{u"nord|nord|8191|"_qs, u"Sud|sud|8191|"_qs}));

  EXPECT_FALSE(frame_->BtnAdministrer()->isEnabled());
  EXPECT_TRUE(Menu().isEmpty());
  // Called directly, past the disabled button, to check that the handler itself asks for nothing
  // without a selection.
  frame_->BtnAdministrerClick();
  EXPECT_TRUE(abonne_->Bascules.isEmpty());

  Liste()->SelectionnerLignes({1});
  EXPECT_TRUE(frame_->BtnAdministrer()->isEnabled());
  EXPECT_EQ(Menu(), (QStringList{u"Administrer"_qs, u"Supprimer l'administration à distance"_qs}));
  frame_->BtnAdministrer()->click();
  EXPECT_EQ(abonne_->Bascules, QStringList{idSud_});
}

// The new row: the name, the domain name and the port typed in turn; an
// empty required cell, port 0 or a forbidden port adds nothing.
TEST_F(PageListeServeursADistance, NouvelleLigneSaisieEnPlace) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  struct Cas {
    const char* nom;
    // One text per cell expected to be asked. A blank name ends the creation at the first cell, so
    // that case holds a single text, while the port cases need three.
    std::deque<QString> saisies;
    bool ajoute;
  };
  const std::vector<Cas> cas{
      {"nom vide", {u"   "_qs}, false},
      {"domaine vide", {u"Est"_qs, u""_qs}, false},
      {"port nul", {u"Est"_qs, u"est"_qs, u"0"_qs}, false},
      {"port interdit", {u"Est"_qs, u"est"_qs, u"49400"_qs}, false},
      {"ajoute", {u"  Est "_qs, u"est.lycee.fr"_qs, u" 82 00"_qs}, true},
  };
  for (const Cas& c : cas) {
    const QStringList avant = Entrees();
    bool cree = false;
    {
      // The scripted texts are in force only within this block, around the creation that consumes
      // them.
      SaisiesEnPlace saisies(c.saisies);
      cree = Liste()->CreerLigne();
    }
    EXPECT_EQ(cree, c.ajoute) << c.nom;
    if (!c.ajoute) {
      EXPECT_EQ(Entrees(), avant) << c.nom;
    }
  }
  EXPECT_TRUE(messages_->Messages.join(u'\n').contains(u"49400"_qs)) << messages_->Messages.join(u'\n').toStdString();
  // Spaces are dropped around the name and also inside the port: "  Est " gives "Est" and " 82 00"
  // gives 8200. The new entry goes last in the list but first among the sorted rows.
  EXPECT_EQ(Entrees(), (QStringList{u"Sud@sud:8191"_qs, u"nord@nord:8191"_qs, u"Est@est.lycee.fr:8200"_qs}));
  EXPECT_EQ(Lignes(), (QStringList{u"Est|est.lycee.fr|8200|"_qs, u"nord|nord|8191|"_qs, u"Sud|sud|8191|"_qs}));
}

// The removal (key or pop-up) asks first: no keeps the entry, yes removes
// it and the rows follow.
TEST_F(PageListeServeursADistance, SuppressionApresConfirmation) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  Liste()->SelectionnerLignes({0});
  messages_->Reponses = {kResultatNon};
  // The key goes to the grid's own widget, so the first removal runs through the keyboard path;
  // the second one calls the frame's method.
  QKeyEvent suppr(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(Liste()->ListeChoix()->Vue().Widget(), &suppr);
  EXPECT_EQ(messages_->Messages,
            QStringList{u"1||Confirmez-vous la suppression de l'administration à distance de ce serveur ?"_qs});
  EXPECT_EQ(Entrees().size(), 2);

  messages_->Reponses = {kResultatOui};
  // Nothing is selected again here: the refusal must have left row 0, nord, selected.
  frame_->SupprimerSelection();
  EXPECT_EQ(Entrees(), QStringList{u"Sud@sud:8191"_qs});
  EXPECT_EQ(Lignes(), QStringList{u"Sud|sud|8191|"_qs});
}

// An address edited in place: once the list's jobs gave the entry its new
// identifier, the row names it and "Administrer" switches to it.
TEST_F(PageListeServeursADistance, LignesReconstruitesApresUneAdresse) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
  {
    SaisiesEnPlace saisies({u"sud.lycee.fr"_qs});
    ASSERT_TRUE(Liste()->EditerCellule(1, kColonneNomDomaineServeurADistance));
  }
  // The edit alone is not enough: the new identifier comes from queued jobs, which must run before
  // the entries and rows are compared.
  TournerBouclePrincipale();
  // Sud has moved behind nord in the list, which is why back() finds it below.
  EXPECT_EQ(Entrees(), (QStringList{u"nord@nord:8191"_qs, u"Sud@sud.lycee.fr:8191"_qs}));
  EXPECT_EQ(Lignes(), (QStringList{u"nord|nord|8191|"_qs, u"Sud|sud.lycee.fr|8191|"_qs}));
  Liste()->SelectionnerLignes({1});
  frame_->BtnAdministrerClick();
  ASSERT_EQ(abonne_->Bascules.size(), 1);
  EXPECT_NE(abonne_->Bascules.front(), idSud_);
  EXPECT_EQ(abonne_->Bascules.front(), liste_->ServeursADistance().back().Identifiant);
}

}  // namespace
}  // namespace orvane
