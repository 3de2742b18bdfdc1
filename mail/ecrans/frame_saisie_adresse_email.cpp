/*
 * Shows a word-wrapped label over an edit and keeps the address nowhere but in that edit, so
 * GetAdresse returns whatever text it holds at that moment. The form that holds the frame may
 * preload an address, which is then painted red.
 */
#include "mail/ecrans/frame_saisie_adresse_email.h"

#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

// The text colour of an address to look at again: red (colour value 255).
constexpr TColor kCouleurAdresseASaisir = static_cast<TColor>(255);

}  // namespace

TFrameSaisieAdresseEMail::TFrameSaisieAdresseEMail(QWidget* owner) : TOvSkinFrame(owner) {
  FLibelle = new TOvLabel(this);
  FLibelle->setWordWrap(true);
  FLibelle->setText(SSaisirAdresseTest.Charger());
  FEdit = new TOvEdit(this);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(FLibelle);
  colonne->addWidget(FEdit);
  colonne->addStretch(1);
}

QString TFrameSaisieAdresseEMail::GetAdresse() const { return FEdit->text(); }

void TFrameSaisieAdresseEMail::SetAdresse(const QString& adresse) {
  if (adresse.isEmpty()) return;
  FEdit->setText(adresse);
  TPolice police;
  // Starting from the edit's own font leaves the colour as the intended difference.
  police.Police = FEdit->font();
  police.Couleur = kCouleurAdresseASaisir;
  AppliquerPolice(FEdit, police);
}

void TFrameSaisieAdresseEMail::showEvent(QShowEvent* evenement) {
  TOvSkinFrame::showEvent(evenement);
  // Runs at each showing, after the base class has handled the event.
  FEdit->setFocus();
}

}  // namespace orvane
