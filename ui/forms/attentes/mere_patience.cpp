/*
 * Shows a please-wait box during a long task on the main thread and lets that task poll for an
 * interruption. The setters and Avancer change FValeur and its bounds, then MettreAJourBarre
 * carries them to the bar; some paths also run pending events, which is how a press on the button
 * gets to set FInterrompu. Disposer turns FOptions into visible parts and ends in Empiler, which
 * measures and stacks them. Afficher opens the sequence and Masquer ends it, because the show and
 * hide events block the other windows and give them back.
 */
#include "ui/forms/attentes/mere_patience.h"

#include "ui/controls/controles_skin.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/gauge_infinie.h"
#include "ui/drawing/image_png.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>

#include <algorithm>
#include <cstdint>

namespace orvane {

namespace {

// At this width the texts get 456 - 2 * 12 - 80 - 4 = 348 pixels. The height is exactly the
// picture and its padding: 80 + 2 * 12 = 104.
constexpr int32_t kLargeurClient = 456;
constexpr int32_t kHauteurClient = 104;
constexpr int32_t kPadding = 12;
constexpr int32_t kCoteImage = 80;
constexpr int32_t kMargeGauchePanel = 4;
constexpr int32_t kHauteurBarre = 20;
constexpr int32_t kHauteurBouton = 22;
constexpr int32_t kDepassementAbsorbe = 2;
constexpr int32_t kMargeBouton = 100;
// The bar's colour ($33FF33) and the gauge's (red), as BGR values.
constexpr TColor kCouleurBarre = 0x33FF33;
constexpr TColor kCouleurJauge = clRed;
// The frame: entry 7 of the neutral greys.
constexpr TColor kCouleurCadre = CouleursNeutres[7];

void AlignerEnHaut(QWidget* controle, const TMarges& marges) {
  SetAlign(controle, alTop);
  SetMargins(controle, marges);
  SetAlignWithMargins(controle, true);
}

}  // namespace

TOvMerePatience::TOvMerePatience(QWidget* proprietaire, IDesactivateurFenetres* desactivateur,
                                 IFabriqueMerePatience* fabrique, const TGUID& identifiant, const QString& caption,
                                 TOvPatienceOptions options)
    : TOvSkinForm(proprietaire, 1),
      FDesactivateur(desactivateur),
      FFabrique(fabrique),
      FIdentifiant(identifiant),
      FCaption(caption.isEmpty() ? STraitementEnCours.Charger() : caption),
      FOptions(options) {
  // A supplied disabler is taken as already blocking, so the flag stays false and the first show
  // does not call Desactiver again.
  if (!FDesactivateur) {
    FDesactivateur = NouveauDesactivateurFenetres();
    FDesactiverALAffichage = true;
  }
  setModal(false);
  SetSansBordure(true);
  SetPosition(poMainFormCenter);
  setWindowTitle(FCaption);
  setMinimumSize(100, 100);
  resize(kLargeurClient, kHauteurClient);
  SetPadding(this, {kPadding, kPadding, kPadding, kPadding});

  FImage = new QLabel(this);
  FImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FImage->setPixmap(
      QPixmap::fromImage(ChargerPNGRessource(u"LogoOrvaneFairePatienter"_qs)
                             .Image()
                             .scaled(kCoteImage, kCoteImage, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  FImage->resize(kCoteImage, kCoteImage);
  SetAlign(FImage, alLeft);

  FPanelCtrls = new TOvSkinPanel(this);
  SetAlign(FPanelCtrls, alClient);
  SetMargins(FPanelCtrls, {kMargeGauchePanel, 0, 0, 0});
  SetAlignWithMargins(FPanelCtrls, true);

  // In stacking order: the alignment model places top-aligned controls in
  // creation order, hidden ones taking no room.
  FLabelTitre = new TOvLabel(FPanelCtrls);
  FLabelTitre->SetWordWrap(true);
  QFont police = FLabelTitre->font();
  police.setPointSize(9);
  FLabelTitre->setFont(police);
  FLabelTitre->SetCaption(FCaption);
  AlignerEnHaut(FLabelTitre, {0, 0, 0, 6});

  FLabelTexteSecondaire = new TOvLabel(FPanelCtrls);
  FLabelTexteSecondaire->SetWordWrap(true);
  AlignerEnHaut(FLabelTexteSecondaire, {});

  FProgressBar = new TOvProgressBar(FPanelCtrls);
  FProgressBar->resize(FProgressBar->width(), kHauteurBarre);
  FProgressBar->setMinimumHeight(kHauteurBarre);
  FProgressBar->setMaximumHeight(kHauteurBarre);
  QPalette palette = FProgressBar->palette();
  palette.setColor(QPalette::Highlight, CouleurQt(kCouleurBarre));
  FProgressBar->setPalette(palette);
  FProgressBar->setRange(FValeurMin, FValeurMax);
  FProgressBar->setValue(FValeur);
  AlignerEnHaut(FProgressBar, {});

  FJaugeInfinie = new TOvGaugeInfinie(FPanelCtrls);
  FJaugeInfinie->resize(FJaugeInfinie->width(), kHauteurBarre);
  // Disposer starts and stops the animation from OvPOInfinie, so the gauge must not start by
  // itself while hidden.
  FJaugeInfinie->SetStartAuto(false);
  FJaugeInfinie->SetCouleurFond(clWhite);
  FJaugeInfinie->SetNbImage(3);
  FJaugeInfinie->SetCouleurTransparente(clFuchsia);
  FJaugeInfinie->SetChangeCouleurPicture(true);
  FJaugeInfinie->SetCouleur(kCouleurJauge);
  AlignerEnHaut(FJaugeInfinie, {});

  FLabelPatientez = new TOvLabel(FPanelCtrls);
  FLabelPatientez->SetWordWrap(true);
  FLabelPatientez->SetCaption(SVeuillezPatienter.Charger());
  AlignerEnHaut(FLabelPatientez, {0, 6, 0, 0});

  FBoutonInterrompre = new TOvButton(FPanelCtrls);
  FBoutonInterrompre->SetCaption(SBoutonInterrompre.Charger());
  FBoutonInterrompre->resize(85, kHauteurBouton);
  SetAlign(FBoutonInterrompre, alBottom);
  // In a panel 348 pixels wide, these side margins leave 348 - 2 * 100 = 148 pixels for the
  // button.
  SetMargins(FBoutonInterrompre, {kMargeBouton, 0, kMargeBouton, 0});
  SetAlignWithMargins(FBoutonInterrompre, true);
  // The press only raises a flag: nothing is cancelled here, and the task stops when it reads the
  // flag through Interruption.
  connect(FBoutonInterrompre, &QPushButton::clicked, this, [this] { FInterrompu = true; });

  // Comes last because Disposer uses the panel, labels, bars and button without testing them for
  // null.
  Disposer();
}

TOvMerePatience::~TOvMerePatience() {
  MarquerDestruction();
  // The gauge first, its animation with it.
  delete FJaugeInfinie;
  // Disposer tests this pointer, so a call arriving during the rest of the destruction returns at
  // once.
  FJaugeInfinie = nullptr;
  // Pops the wait cursor that SetOccupe(true) pushed; left on Qt's stack, it would outlive the
  // form.
  if (FOccupe) QApplication::restoreOverrideCursor();
  if (FFabrique) FFabrique->OublierIdentifiant(FIdentifiant);
  FFabrique = nullptr;
  // The disabler released gives back what it still holds.
  FDesactivateur = nullptr;
}

// The cast matters: with several bases, the IProgressable part may lie at another address than the
// form. No reference is counted, as _AddRef and _Release only return -1, so the pointer is valid
// only while the form lives.
int32_t TOvMerePatience::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IProgressable::IID) {
    *objet = static_cast<IProgressable*>(this);
    return S_OK;
  }
  return TOvSkinForm::QueryInterface(iid, objet);
}

// With a maximum of 100 and a value of 30, OvPOAfficherRestant gives 70. Under OvPODecroissant the
// value already counts down, so it is shown unchanged.
int32_t TOvMerePatience::PositionBarre(TOvPatienceOptions options, int32_t valeurMax, int32_t valeur) {
  if (options.testFlag(OvPOAfficherRestant) && !options.testFlag(OvPODecroissant)) return valeurMax - valeur;
  return valeur;
}

// Before the panel has a width, the same figure is worked out from the form's own width.
int32_t TOvMerePatience::LargeurTextes() const {
  if (FPanelCtrls->width() > 0) return FPanelCtrls->width();
  return width() - 2 * kPadding - kCoteImage - kMargeGauchePanel;
}

int32_t TOvMerePatience::HauteurTexte(QLabel* label) const {
  const int32_t hauteur = label->heightForWidth(std::max(1, LargeurTextes()));
  return hauteur > 0 ? hauteur : label->sizeHint().height();
}

void TOvMerePatience::Disposer() {
  // Visibility is set before the stacking because Empiler leaves hidden parts out of its sum.
  if (!FJaugeInfinie) return;
  // 1 and 2: the gauge or the bar.
  const bool infinie = FOptions.testFlag(OvPOInfinie);
  FJaugeInfinie->setVisible(infinie);
  if (infinie) {
    FJaugeInfinie->Demarrer();
  } else {
    FJaugeInfinie->Arreter();
  }
  FProgressBar->setVisible(!infinie);
  // 3: the second line and the Interrupt button.
  FLabelTexteSecondaire->setVisible(FOptions.testFlag(OvPOInfoSecondaire));
  FBoutonInterrompre->setVisible(FOptions.testFlag(OvPOAvecInterruption));
  // 4: the bar's caption and percentage.
  if (!FOptions.testFlag(OvPOChiffreProgression)) FProgressBar->SetText(QString());
  FProgressBar->SetShowPerCent(FOptions.testFlag(OvPOPourcentageProgression));
  // 5: the stacking.
  Empiler();
}

void TOvMerePatience::Empiler() {
  // Gives the panel its width first, since the label heights below depend on it.
  AlignerControles(this);
  for (TOvLabel* label : {FLabelTitre, FLabelTexteSecondaire, FLabelPatientez}) {
    // Word wrap off and on: the height is measured anew.
    label->SetWordWrap(false);
    label->SetWordWrap(true);
    label->resize(LargeurTextes(), HauteurTexte(label));
  }
  int32_t besoin = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{FLabelTitre, FLabelTexteSecondaire, FProgressBar, FJaugeInfinie,
                                                    FLabelPatientez}) {
    // isHidden tells whether the part itself was hidden, so the sum is also right while the form
    // is not yet shown; isVisible would then be false for every part.
    if (w->isHidden()) continue;
    const TMarges m = Margins(w);
    besoin += w->height() + m.Top + m.Bottom;
  }
  if (!FBoutonInterrompre->isHidden()) besoin += kHauteurBouton;
  // Content of 82 gives 82 + 24 = 106, 2 over a height of 104, and the box stays; content of 90
  // gives 114 and the box grows to it. This method never shrinks the box.
  besoin = std::max(besoin, kCoteImage) + 2 * kPadding;
  // The drawn size holds the title, the bar, "Veuillez patienter." and the
  // button; measured with this system's faces the stack may pass it by a
  // pixel or two, which the button's bottom band absorbs. A further line
  // (the second line, a wrapped title) grows the box.
  if (besoin - height() > kDepassementAbsorbe) resize(width(), besoin);
  AlignerControles(FPanelCtrls);
}

void TOvMerePatience::paintEvent(QPaintEvent* evenement) {
  TOvSkinForm::paintEvent(evenement);
  QPainter peintre(this);
  peintre.setPen(CouleurQt(kCouleurCadre));
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
  // without the -1 they would fall outside the form.
  peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TOvMerePatience::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton) {
    DeplacerAvecSouris(Qt::LeftButton);
    return;
  }
  TOvSkinForm::mousePressEvent(evenement);
}

void TOvMerePatience::closeEvent(QCloseEvent* evenement) {
  // Escape or the window's close box interrupt where the box offers it; it stays shown.
  if (isVisible()) {
    reject();
    evenement->ignore();
    return;
  }
  TOvSkinForm::closeEvent(evenement);
}

void TOvMerePatience::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  // Spontaneous events come from the window system, such as a restore after minimising; they must
  // neither recentre the box nor block the windows again.
  if (evenement->spontaneous()) return;
  CentrerSurParentPopup();
  if (FDesactiverALAffichage && FDesactivateur) {
    FDesactiverALAffichage = false;
    FDesactivateur->Desactiver();
  }
}

void TOvMerePatience::hideEvent(QHideEvent* evenement) {
  // Gives the windows back and arms the flag, so that the next show blocks them again.
  if (!evenement->spontaneous()) {
    if (FDesactivateur) FDesactivateur->Reactiver();
    FDesactiverALAffichage = true;
  }
  TOvSkinForm::hideEvent(evenement);
}

// Slots and event handlers run before this returns, so callers must expect FInterrompu and other
// state to have changed.
void TOvMerePatience::TraiterMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TOvMerePatience::MettreAJourBarre() {
  // A maximum below the minimum is raised to it, giving an empty range instead of an inverted one.
  if (FProgressBar->minimum() != FValeurMin || FProgressBar->maximum() != FValeurMax)
    FProgressBar->setRange(FValeurMin, std::max(FValeurMin, FValeurMax));
  const int32_t position = PositionBarre(FOptions, FValeurMax, FValeur);
  // The figure is rewritten only when the position moves. repaint draws at once, where update
  // would wait for an event loop the task may not return to.
  if (FProgressBar->value() != position) {
    FProgressBar->setValue(position);
    if (FOptions.testFlag(OvPOChiffreProgression)) FProgressBar->SetText(QString::number(position));
    if (FProgressBar->isVisible()) FProgressBar->repaint();
  }
}

void TOvMerePatience::MettreAJourEtTraiter() {
  MettreAJourBarre();
  if (FOptions.testFlag(OvPOAvecInterruption) || FOptions.testFlag(OvPOForcerProcessMessage)) TraiterMessages();
}

// Reaching either bound only refreshes the bar; intermediate values may also run pending events,
// depending on the options.
void TOvMerePatience::SetValeur(int32_t valeur) {
  if (valeur == FValeur) return;
  FValeur = valeur;
  if (valeur == FValeurMin || valeur == FValeurMax) {
    MettreAJourBarre();
  } else {
    MettreAJourEtTraiter();
  }
}

// Counting up restarts from the new minimum, even when the minimum is unchanged.
void TOvMerePatience::SetValeurMin(int32_t valeur) {
  FValeurMin = valeur;
  if (!FOptions.testFlag(OvPODecroissant)) FValeur = valeur;
  MettreAJourBarre();
}

// Counting down restarts from the new maximum, but an unchanged maximum returns first and keeps
// the current value.
void TOvMerePatience::SetValeurMax(int32_t valeur) {
  if (valeur == FValeurMax) return;
  FValeurMax = valeur;
  if (FOptions.testFlag(OvPODecroissant)) FValeur = valeur;
  MettreAJourBarre();
}

void TOvMerePatience::Avancer(int32_t pas) {
  // Computed wide: the value never wraps around.
  int64_t valeur = FValeur;
  if (FOptions.testFlag(OvPODecroissant)) {
    // Takes off no more than the value itself: from 3, a step of 5 subtracts 3 and gives 0, which
    // the clamp then raises to the minimum if that is higher.
    valeur -= std::min(FValeur, pas);
  } else {
    valeur += pas;
  }
  FValeur = static_cast<int32_t>(std::clamp<int64_t>(valeur, FValeurMin, std::max(FValeurMin, FValeurMax)));
  // Counting up from 95 by 10 is clamped to 100 and, at that maximum, only the bar is refreshed.
  // With OvPOInfinie the maximum is no end, so events may still be handled there.
  if (FOptions.testFlag(OvPOInfinie) || FValeur != FValeurMax) {
    MettreAJourEtTraiter();
  } else {
    MettreAJourBarre();
  }
}

void TOvMerePatience::SetOptions(TOvPatienceOptions options) {
  FOptions = options;
  Disposer();
  if (isVisible()) repaint();
}

// FCaption and the window title keep the text given at construction; only the label changes.
void TOvMerePatience::SetChangeTitre(const QString& texte) {
  const int32_t avant = FLabelTitre->height();
  FLabelTitre->SetWordWrap(false);
  FLabelTitre->SetCaption(texte);
  FLabelTitre->SetWordWrap(true);
  FLabelTitre->resize(LargeurTextes(), HauteurTexte(FLabelTitre));
  if (!isVisible()) return;
  // Follows the title both ways: a label going from 16 to 32 pixels adds 16 to the box, and the
  // reverse removes them. A hidden form skips this, and Afficher stacks it later.
  resize(width(), height() + FLabelTitre->height() - avant);
  AlignerControles(FPanelCtrls);
  repaint();
}

void TOvMerePatience::SetTexteInfo(const QString& texte) {
  FLabelTexteSecondaire->SetCaption(texte);
  FLabelTexteSecondaire->resize(LargeurTextes(), HauteurTexte(FLabelTexteSecondaire));
  AlignerControles(FPanelCtrls);
  if (isVisible()) repaint();
}

// The base method is not called, so the dialog stays open.
void TOvMerePatience::reject() {
  if (FOptions.testFlag(OvPOAvecInterruption)) FInterrompu = true;
}

// Once raised, the flag stays up until NettoyerInterruption or Afficher clears it.
bool TOvMerePatience::Interruption() {
  if (!FInterrompu) TraiterMessages();
  return FInterrompu;
}

// The flag is cleared before the show so that a press from an earlier run is not reported to the
// new one.
void TOvMerePatience::Afficher() {
  FInterrompu = false;
  show();
  Disposer();
  MettreAJourBarre();
  repaint();
}

void TOvMerePatience::Masquer() { hide(); }

// Setting the minimum before the value makes 0 a bound, so SetValeur runs no events before the box
// is shown. The earlier options are dropped.
void TOvMerePatience::Initialiser(int32_t maximum) {
  SetValeurMax(maximum);
  SetValeurMin(0);
  SetValeur(0);
  SetOptions({});
  Afficher();
}

void TOvMerePatience::Avancer(int32_t pas, int32_t ajoutMax) {
  // The bar is disabled while SetOccupe(true) holds, and steps are then ignored.
  if (!FProgressBar->isEnabled()) return;
  if (ajoutMax != 0) {
    // The maximum moves first so that the step is clamped to the new one: at 100 of 100, adding 20
    // and stepping 5 gives 105 of 120.
    SetValeurMax(static_cast<int32_t>(std::clamp<int64_t>(int64_t{FValeurMax} + ajoutMax, INT32_MIN, INT32_MAX)));
  }
  Avancer(pas);
  TraiterMessages();
}

void TOvMerePatience::SetOccupe(bool occupe) {
  FProgressBar->setEnabled(!occupe);
  // Override cursors form a stack, so repeated calls with the same state must not push or pop
  // twice.
  if (occupe == FOccupe) return;
  FOccupe = occupe;
  if (occupe) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace orvane
