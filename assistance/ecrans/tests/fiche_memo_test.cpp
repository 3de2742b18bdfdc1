/*
 * Checks the memo dialog through SaisirMemo, the call that opens it, blocks and returns whether
 * the text was validated. The text goes in and comes back through one variable, so the tests
 * compare it before and after. Since the call blocks, a driver created beforehand acts on the open
 * dialog and must close it. What can be seen only while it is open, such as focus or enabled
 * controls, is copied to local variables and checked afterwards.
 */
#include "assistance/ecrans/fiche_memo.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/orthographe/memo_orthographe.h"

#include <QKeyEvent>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Uses EXPECT_NE because a fatal assertion cannot be used in a function that returns a value;
// callers therefore have to test for null.
TFicheMemo* Fiche(QDialog* d) {
  auto* fiche = dynamic_cast<TFicheMemo*>(d);
  EXPECT_NE(fiche, nullptr);
  return fiche;
}

// Validating returns the typed text; cancelling or closing leaves the text as it was.
TEST(FicheMemo, ValiderEtAnnuler) {
  const struct {
    const char* nom;
    bool entreeInsereRetour;
    std::function<void(TFicheMemo*)> action;
    bool attendu;
    QString texte;
  } cas[] = {
      {"valider", true,
       [](TFicheMemo* f) {
         f->MemoTexte->SetTexte(u"nouveau"_qs);
         f->BtnValider->click();
       },
       true, u"nouveau"_qs},
      {"annuler", true,
       [](TFicheMemo* f) {
         f->MemoTexte->SetTexte(u"nouveau"_qs);
         f->BtnAnnule->click();
       },
       false, u"ancien"_qs},
      {"fermer", true, [](TFicheMemo* f) { f->reject(); }, false, u"ancien"_qs},
      {"entrée valide", false,
       [](TFicheMemo* f) {
         // The key is typed after the existing text, giving "ancienx". Return then validates by
         // itself, since entreeInsereRetour is false, and no button is clicked.
         QTest::keyClick(f->MemoTexte, Qt::Key_X);
         QTest::keyClick(f->MemoTexte, Qt::Key_Return);
       },
       true, u"ancienx"_qs},
      {"maj entrée insère", false,
       [](TFicheMemo* f) {
         // With Shift, Return inserts a line break and leaves the dialog open, so the case still
         // needs "Valider" to end.
         QTest::keyClick(f->MemoTexte, Qt::Key_Return, Qt::ShiftModifier);
         QTest::keyClick(f->MemoTexte, Qt::Key_Y);
         f->BtnValider->click();
       },
       true, u"ancien\ny"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    QString texte = u"ancien"_qs;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      if (TFicheMemo* f = Fiche(d)) c.action(f);
    });
    EXPECT_EQ(SaisirMemo(u"Mémo"_qs, u"Titre"_qs, 0, 0, 0, texte, true, {}, c.entreeInsereRetour), c.attendu);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(texte, c.texte);
  }
}

// A text that may not change: memo and "Valider" disabled, focus on "Annuler";
// the indication and the line-break hint below.
TEST(FicheMemo, NonModifiableEtIndication) {
  // The hint is expected when Enter validates, as the user then needs another way to break a line;
  // the indication is the same in the last two rows to show that it does not decide this.
  const struct {
    bool modifiable;
    bool entreeInsereRetour;
    QString indication;
    bool indicationItalique;
    bool conseil;
  } cas[] = {
      {false, true, {}, false, false},
      {true, false, u"Précisez"_qs, true, true},
      {true, true, u"Précisez"_qs, true, false},
  };
  for (const auto& c : cas) {
    QString texte = u"fixe"_qs;
    QString titreFenetre, etiquette;
    // The flags start opposite to what the read-only row expects.
    bool memoActif = true, validerActif = true, focusAnnuler = false, titreVisible = false;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      TFicheMemo* f = Fiche(d);
      if (!f) return;
      titreFenetre = f->windowTitle();
      etiquette = f->LabelRetourALaLigne->text();
      memoActif = f->MemoTexte->isEnabled();
      validerActif = f->BtnValider->isEnabled();
      focusAnnuler = f->focusWidget() == f->BtnAnnule;
      titreVisible = f->LabelMemo->isVisible();
      f->BtnAnnule->click();
    });
    // False in all three rows, since the callback cancels even when the text may be changed.
    EXPECT_FALSE(
        SaisirMemo(u"Envoi"_qs, u"Titre"_qs, 10, 10, 0, texte, c.modifiable, c.indication, c.entreeInsereRetour));
    ASSERT_TRUE(pilote.Execute());
    EXPECT_EQ(texte, u"fixe"_qs);
    EXPECT_EQ(titreFenetre, u"Envoi"_qs);
    EXPECT_TRUE(titreVisible);
    EXPECT_EQ(memoActif, c.modifiable);
    EXPECT_EQ(validerActif, c.modifiable);
    // Where the text may be changed, the test makes no demand on the focus.
    if (!c.modifiable) {
      EXPECT_TRUE(focusAnnuler);
    }
    EXPECT_EQ(etiquette.contains(u"<i>Précisez</i>"_qs), c.indicationItalique) << etiquette.toStdString();
    EXPECT_EQ(etiquette.contains(u"Pour insérer un retour à la ligne taper Maj. + Entrée"_qs), c.conseil);
  }
}

}  // namespace
}  // namespace orvane
