/*
 * Exercises the dialog that edits a server's name and description, first built directly, then
 * opened through ISaisieLibellesServeur. SaisirLibelles returns only once the dialog is closed, so
 * the modal tests set up a TPiloteDialogue beforehand, whose lambda fills in the fields and closes
 * the dialog from inside that call. The two strings go in by reference as starting texts and come
 * back as the result, which is checked afterwards.
 */
#include "console/ecrans/fiche_saisie_libelles_serveur.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/placement_fiche.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// The dialog's texts, and "&Valider" following the name: empty disables
// it, a single blank enables it again.
TEST(FicheSaisieLibellesServeur, CaptionsAndValidateFollowingTheName) {
  TFicheSaisieLibellesServeurAdministre fiche(nullptr);
  fiche.InitialiserLibelles(u"Serveur"_qs, u"Salle 2"_qs);
  EXPECT_EQ(fiche.windowTitle(), u"Saisie des libellés du serveur"_qs);
  EXPECT_EQ(fiche.LabelNom()->Caption(), u"Nom"_qs);
  EXPECT_EQ(fiche.LabelDescription()->Caption(), u"Description"_qs);
  EXPECT_EQ(fiche.BtnValider()->Caption(), u"&Valider"_qs);
  EXPECT_EQ(fiche.BtnAnnuler()->Caption(), u"&Annuler"_qs);
  EXPECT_EQ(fiche.EditDescription()->Text(), u"Salle 2"_qs);
  struct Cas {
    const char16_t* nom;
    bool valider;
  };
  // The cases share one dialog, so their order counts: the blank sits between two empty names, and
  // a button that stayed disabled after the first empty name would fail on the third case.
  for (const Cas c : {Cas{u"Serveur", true}, Cas{u"", false}, Cas{u" ", true}, Cas{u"", false}}) {
    fiche.EditNom()->SetText(QString::fromUtf16(c.nom));
    EXPECT_EQ(fiche.BtnValider()->isEnabled(), c.valider) << '"' << QString::fromUtf16(c.nom).toStdString() << '"';
  }
}

// Through the interface the model reaches: OK gives the texts as typed,
// blanks kept; "&Annuler" answers false and leaves the texts as they were.
TEST(FicheSaisieLibellesServeur, TheRegisteredInputGivesTheTypedTextsOrNothing) {
  const IPtr<ISaisieLibellesServeur> saisie(Creer<TSaisieLibellesServeur>());
  struct Cas {
    bool valider;
    const char16_t* nom;
    const char16_t* descriptif;
  };
  // Both passes type the same texts; the cancelled one expects the starting values back, so any
  // write made before validation would show.
  for (const Cas c : {Cas{true, u"  Nouveau nom ", u" B "}, Cas{false, u"Serveur", u"Salle 2"}}) {
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* fiche = dynamic_cast<TFicheSaisieLibellesServeurAdministre*>(d);
      // A failed ASSERT here leaves only the lambda, not the test.
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->EditNom()->Text(), u"Serveur"_qs);
      fiche->EditNom()->SetText(u"  Nouveau nom "_qs);
      fiche->EditDescription()->SetText(u" B "_qs);
      (c.valider ? fiche->BtnValider() : fiche->BtnAnnuler())->click();
    });
    // Declared afresh on each pass, because the lambda expects the name field to open on
    // "Serveur", not on the previous pass's result.
    QString nom = u"Serveur"_qs;
    QString descriptif = u"Salle 2"_qs;
    EXPECT_EQ(saisie->SaisirLibelles(nom, descriptif), c.valider);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(nom, QString::fromUtf16(c.nom));
    EXPECT_EQ(descriptif, QString::fromUtf16(c.descriptif));
  }
}

// Shown over the main window, centred on it even with the pointer far
// away; Escape typed in the name closes it as "&Annuler" would.
TEST(FicheSaisieLibellesServeur, CentredOnTheMainWindowAndEscapeCancels) {
  TEcransFixes ecrans({QRect(0, 0, 1600, 900)});
  // Outside the main window, whose x runs from 100 to 899 and y from 100 to 699.
  ecrans.SetPositionSouris({1500, 800});
  QWidget principale;
  principale.setGeometry(100, 100, 800, 600);
  principale.show();
  DefinirFichePrincipale(&principale);
  const IPtr<ISaisieLibellesServeur> saisie(Creer<TSaisieLibellesServeur>());
  QRect place;
  QSize taille;
  bool apercu = false;
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheSaisieLibellesServeurAdministre*>(d);
    ASSERT_NE(fiche, nullptr);
    // Position and size are read while the dialog is open, then compared after the call returns.
    place = fiche->geometry();
    taille = fiche->size();
    apercu = fiche->KeyPreview();
    // Differs from the starting name, so an Escape that validated would return "Autre".
    fiche->EditNom()->SetText(u"Autre"_qs);
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(fiche->EditNom(), &appui);
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(fiche->EditNom(), &relache);
  });
  QString nom = u"Serveur"_qs;
  QString descriptif = u"Salle 2"_qs;
  EXPECT_FALSE(saisie->SaisirLibelles(nom, descriptif));
  EXPECT_TRUE(pilote.Execute());
  // Cleared before principale, a local widget, is destroyed.
  DefinirFichePrincipale(nullptr);
  EXPECT_TRUE(apercu);
  EXPECT_EQ(place.topLeft(), PointCentre(principale.geometry(), taille));
  EXPECT_EQ(nom, u"Serveur"_qs);
  EXPECT_EQ(descriptif, u"Salle 2"_qs);
}

}  // namespace
}  // namespace orvane
