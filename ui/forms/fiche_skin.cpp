#include "ui/forms/fiche_skin.h"

#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

IPtr<IGestionSkin> GestionSkinEnregistree() {
  IPtr<IGestionSkin> skin;
  TSingletonDictionnaireExtensions::TryGetExtension(skin);
  return skin;
}

TOvSkinForm::TOvSkinForm(QWidget* proprietaire, int32_t slotSkin)
    : QDialog(proprietaire), FSlotSkin(slotSkin), FGestionSkin(GestionSkinEnregistree()) {}

int32_t TOvSkinForm::ExecuterModal() {
  FModalResult = 0;
  exec();
  if (FModalResult == 0) FModalResult = kResultatAnnuler;
  return FModalResult;
}

void TOvSkinForm::SetModalResult(int32_t resultat) {
  if (resultat != 0) done(resultat);
}

void TOvSkinForm::done(int resultat) {
  // QDialog's reject (Escape, the window closed) gives 0: cancel.
  FModalResult = resultat == QDialog::Rejected ? kResultatAnnuler : resultat;
  QDialog::done(resultat);
}

TOvSkinFrame::TOvSkinFrame(QWidget* proprietaire, IGestionSkin* skin)
    : QFrame(proprietaire), FGestionSkin(skin ? IPtr<IGestionSkin>(skin) : GestionSkinEnregistree()) {}

TOvSkinPanel::TOvSkinPanel(QWidget* proprietaire) : QFrame(proprietaire) {}

}  // namespace orvane
