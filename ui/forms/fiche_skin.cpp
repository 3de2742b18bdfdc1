/*
 * Ties Qt dialogs, frames and panels to the skin holder they inherit from TDelegationSkinnable. A
 * form has the registered manager apply one slot; frames and panels call InitSiNecessaire when
 * built and again whenever their parent changes. A form's modal result is settled in done, which
 * both SetModalResult and Qt's own reject go through.
 */
#include "ui/forms/fiche_skin.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/style_standard.h"

#include <QEvent>

namespace orvane {

IPtr<IGestionSkin> GestionSkinEnregistree() {
  IPtr<IGestionSkin> skin;
  TSingletonDictionnaireExtensions::TryGetExtension(skin);
  return skin;
}

TOvSkinForm::TOvSkinForm(QWidget* proprietaire, int32_t slotSkin)
    : TOvCustomForm(proprietaire), TDelegationSkinnable(this), FSlotSkin(slotSkin), FGestionSkin(GestionSkinEnregistree()) {
  InitialiserSkin();
}

TOvSkinForm::TOvSkinForm(QWidget* proprietaire, const QString& caption, int32_t slotSkin)
    : TOvCustomForm(proprietaire, SansSubstitution{}),
      TDelegationSkinnable(this),
      FSlotSkin(slotSkin),
      FGestionSkin(GestionSkinEnregistree()) {
  setWindowTitle(caption);
  InitialiserSkin();
}

void TOvSkinForm::InitialiserSkin() {
  // Wired before AppliquerSkin, so data delivered by that call already passes here.
  // OnPostInitSkinData is read at firing time: a handler assigned after construction hears only
  // later deliveries.
  Skinnable().OnInitialiseSkinData = [this](TOvSkinData* skinData) {
    if (OnPostInitSkinData) OnPostInitSkinData(skinData);
  };
  if (FGestionSkin) FGestionSkin->AppliquerSkin(this, FSlotSkin);
}

TOvSkinForm::~TOvSkinForm() { MarquerDestruction(); }

int32_t TOvSkinForm::ExecuterModal() {
  FModalResult = 0;
  exec();
  // Still 0 when the loop ended without done, for instance because the form was hidden.
  if (FModalResult == 0) FModalResult = kResultatAnnuler;
  return FModalResult;
}

void TOvSkinForm::SetModalResult(int32_t resultat) {
  // 0 has to stop here: done would read it as a rejection and close the form with
  // kResultatAnnuler.
  if (resultat != 0) done(resultat);
}

void TOvSkinForm::done(int resultat) {
  // QDialog's reject (Escape, the window closed) gives 0: cancel.
  FModalResult = resultat == QDialog::Rejected ? kResultatAnnuler : resultat;
  // Runs after the result is stored, so whatever the closing triggers, such as the finished
  // signal, already reads it.
  TOvCustomForm::done(resultat);
}

TOvSkinFrame::TOvSkinFrame(QWidget* proprietaire, IGestionSkin* skin)
    : QFrame(proprietaire),
      TDelegationSkinnable(this),
      FGestionSkin(skin ? IPtr<IGestionSkin>(skin) : GestionSkinEnregistree()) {
  // A parent passed to the constructor never reaches the event override below, as virtual calls
  // stay in the base while it is being built; hence this call.
  Skinnable().InitSiNecessaire();
}

TOvSkinFrame::~TOvSkinFrame() { MarquerDestruction(); }

bool TOvSkinFrame::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ParentChange) Skinnable().InitSiNecessaire();
  return QFrame::event(evenement);
}

void TOvSkinFrame::TerminerCreation() {
  ApresCreation();
  if (SurCreation) SurCreation();
  ApresSkin();
  if (SurApresSkin) SurApresSkin();
}

TOvSkinPanel::TOvSkinPanel(QWidget* proprietaire) : QFrame(proprietaire), TDelegationSkinnable(this) {
  Skinnable().InitSiNecessaire();
  QPalette p = palette();
  p.setColor(QPalette::Window, CouleurQt(CouleurFondPanneau()));
  setPalette(p);
  // Without this a child widget does not fill its background, and the palette colour would not
  // show.
  setAutoFillBackground(true);
}

TOvSkinPanel::~TOvSkinPanel() { MarquerDestruction(); }

bool TOvSkinPanel::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ParentChange) Skinnable().InitSiNecessaire();
  return QFrame::event(evenement);
}

TOvPageControl::TOvPageControl(QWidget* proprietaire) : QTabWidget(proprietaire) {
  QObject::connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    // The index is -1 once the last tab has been removed.
    if (SurChangement) SurChangement(index);
  });
}

}  // namespace orvane
