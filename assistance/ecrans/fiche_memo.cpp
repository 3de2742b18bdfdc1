/*
 * Asks for a multi-line text in a modal dialog and gives it back only on validation. SaisirMemo
 * configures the window before running it, showEvent then settles the focus and the title's
 * visibility from that configuration, and eventFilter decides whether Enter validates or reaches
 * the editor.
 */
#include "assistance/ecrans/fiche_memo.h"

#include "ui/controls/controles_skin.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/orthographe/memo_orthographe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextCursor>
#include <QVBoxLayout>

namespace orvane {

TFicheMemo::TFicheMemo(QWidget* proprietaire)
    : TOvSkinForm(proprietaire),
      LabelMemo(new TOvLabel(this)),
      MemoTexte(new TOvSpellRichEdit(this)),
      LabelRetourALaLigne(new TOvLabel(this)),
      BtnAnnule(new TOvButton(this)),
      BtnValider(new TOvButton(this)) {
  setWindowTitle(SCaptionMemo.Charger());
  setMinimumSize(100, 100);
  LabelMemo->setObjectName(u"LabelMemo"_qs);
  MemoTexte->setObjectName(u"MemoTexte"_qs);
  MemoTexte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoTexte->setMinimumHeight(60);
  // The filter lets the window see key presses before the editor turns Enter into a line break.
  MemoTexte->installEventFilter(this);
  LabelRetourALaLigne->setObjectName(u"LabelRetourALaLigne"_qs);
  LabelRetourALaLigne->setTextFormat(Qt::RichText);
  // The hint takes the width of the window on a row of its own, wrapped.
  LabelRetourALaLigne->setWordWrap(true);
  BtnAnnule->setObjectName(u"BtnAnnule"_qs);
  BtnAnnule->setText(SBoutonAnnulerMemo.Charger());
  BtnValider->setObjectName(u"BtnValider"_qs);
  BtnValider->setText(SBoutonValiderMemo.Charger());
  connect(BtnAnnule, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(BtnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });

  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(BtnAnnule);
  boutons->addWidget(BtnValider);
  auto* colonne = new QVBoxLayout(this);
  // Never smaller than its content, its hint included.
  colonne->setSizeConstraint(QLayout::SetMinimumSize);
  colonne->addWidget(LabelMemo);
  colonne->addWidget(MemoTexte, 1);
  colonne->addWidget(LabelRetourALaLigne);
  colonne->addLayout(boutons);
}

void TFicheMemo::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  // Relies on the title having been set before the window is shown; an empty one leaves no blank
  // row.
  LabelMemo->setVisible(!LabelMemo->text().isEmpty());
  MemoTexte->moveCursor(QTextCursor::End);
  // A disabled widget cannot take the keyboard focus, so a read-only memo starts on the cancel
  // button.
  if (MemoTexte->isEnabled())
    MemoTexte->setFocus();
  else
    BtnAnnule->setFocus();
}

bool TFicheMemo::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == MemoTexte && evenement->type() == QEvent::KeyPress) {
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
    // Both the main and the keypad Enter validate. With Shift held, or with EntreeInsereRetour
    // set, the event goes on to the editor.
    if (entree && !(touche->modifiers() & Qt::ShiftModifier) && !EntreeInsereRetour) {
      // Clicking a disabled button does nothing in Qt, so Enter cannot validate a read-only memo,
      // yet the key is still consumed.
      BtnValider->click();
      return true;
    }
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

bool SaisirMemo(const QString& caption, const QString& titre, int32_t left, int32_t top, int32_t longueurMax,
                QString& texte, bool modifiable, const QString& indication, bool entreeInsereRetour) {
  TFicheMemo fiche(FichePrincipale());
  // A position of 0, 0 means none was given, so the exact top-left corner cannot be requested.
  if (left != 0 || top != 0) fiche.move(left, top);
  fiche.MemoTexte->setEnabled(modifiable);
  fiche.BtnValider->setEnabled(modifiable);
  fiche.setWindowTitle(caption);
  fiche.LabelMemo->setText(titre);
  fiche.MemoTexte->SetMaxLength(longueurMax);
  fiche.MemoTexte->SetTexte(texte);
  fiche.EntreeInsereRetour = entreeInsereRetour;
  QStringList lignes;
  // The label shows rich text, so the caller's words are escaped; otherwise a less-than sign in
  // them could be read as the start of a tag.
  if (!indication.isEmpty()) lignes << u"<i>"_qs + indication.toHtmlEscaped() + u"</i>"_qs;
  // The Shift + Enter hint appears only when plain Enter validates. With no indication and
  // entreeInsereRetour true, lignes stays empty and the label is hidden.
  if (!entreeInsereRetour) lignes << SRetourALaLigneMemo.Charger().toHtmlEscaped();
  fiche.LabelRetourALaLigne->setText(lignes.join(u"<br>"_qs));
  fiche.LabelRetourALaLigne->setVisible(!lignes.isEmpty());
  if (fiche.ExecuterModal() != kResultatOk) return false;
  texte = fiche.MemoTexte->Text();
  return true;
}

}  // namespace orvane
