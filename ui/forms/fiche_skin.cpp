#include "ui/forms/fiche_skin.h"

#include "application/monsieur_fiche.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/style_standard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace orvane {

IPtr<IGestionSkin> GestionSkinEnregistree() {
  IPtr<IGestionSkin> skin;
  TSingletonDictionnaireExtensions::TryGetExtension(skin);
  return skin;
}

TOvSkinForm::TOvSkinForm(QWidget* proprietaire, int32_t slotSkin)
    : QDialog(proprietaire), TDelegationSkinnable(this), FSlotSkin(slotSkin), FGestionSkin(GestionSkinEnregistree()) {
  AppliquerApparenceFiche(this);
  if (FGestionSkin) FGestionSkin->AppliquerSkin(this, slotSkin);
}

TOvSkinForm::~TOvSkinForm() { MarquerDestruction(); }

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
    : QFrame(proprietaire),
      TDelegationSkinnable(this),
      FGestionSkin(skin ? IPtr<IGestionSkin>(skin) : GestionSkinEnregistree()) {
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
  setAutoFillBackground(true);
}

TOvSkinPanel::~TOvSkinPanel() { MarquerDestruction(); }

bool TOvSkinPanel::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ParentChange) Skinnable().InitSiNecessaire();
  return QFrame::event(evenement);
}

TOvPanelTitre::TOvPanelTitre(QWidget* proprietaire)
    : TOvSkinPanel(proprietaire), FCaption(new QLabel(this)), FGauche(new QHBoxLayout), FBoutonAide(new TOvFlatBoutonImage(this)) {
  auto* ligne = new QHBoxLayout(this);
  ligne->setContentsMargins(5, 2, 5, 2);
  QFont gras = FCaption->font();
  gras.setBold(true);
  FCaption->setFont(gras);
  FCaption->setTextFormat(Qt::PlainText);
  ligne->addWidget(FCaption);
  FGauche->setContentsMargins(0, 0, 0, 0);
  ligne->addLayout(FGauche);
  ligne->addStretch(1);
  FBoutonAide->SetGlyph(C_icon_question, QColor());
  FBoutonAide->setToolTip(SHintBoutonAide.Charger());
  FBoutonAide->hide();
  ligne->addWidget(FBoutonAide);
  QObject::connect(FBoutonAide, &QToolButton::clicked, this, [this] {
    if (SurAideClick) {
      SurAideClick();
      return;
    }
    IPtr<IMonsieurFiche> fiches;
    if (!FIdentifiantAide.isEmpty() && TryGetMonsieurFiche(fiches))
      fiches->AfficherAide(FIdentifiantAide);
  });
}

void TOvPanelTitre::SetCaption(const QString& caption) { FCaption->setText(caption); }

QString TOvPanelTitre::Caption() const { return FCaption->text(); }

void TOvPanelTitre::SetBoutonAide(bool visible) { FBoutonAide->setVisible(visible); }

bool TOvPanelTitre::BoutonAide() const { return FBoutonAide->isVisibleTo(this); }

void TOvPanelTitre::AjouterControleGauche(QWidget* controle) {
  if (!controle) return;
  controle->setParent(this);
  FGauche->addWidget(controle);
  FControlesGauche.push_back(controle);
}

TOvPageControl::TOvPageControl(QWidget* proprietaire) : QTabWidget(proprietaire) {
  QObject::connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (SurChangement) SurChangement(index);
  });
}

}  // namespace orvane
