/*
 * Runs the life of a dialog form: registration, first placement, fitting to the screen, scrolling
 * of its contents, and closing on Escape. A show from the hidden state goes through setVisible,
 * which finishes creation, fits the form, records the wanted position, places it once, shows it
 * and fits it again. Fitting gathers the geometry and the bar states, lets CalculerAjustementEcran
 * decide, then applies the result; a bar's value moves the child widgets through DefilerContenu.
 * FDejaPlace separates the first placement from later shows, and the static registry and modal
 * stack let the free functions find the forms.
 */
#include "ui/forms/fiches/fiche.h"

#include "application/skin/couleur.h"
#include "application/messages/monsieur_fiche.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/style_standard.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace orvane {

// The number is obtained at run time, so it cannot clash with another registered event type.
// Static initializers of other source files must not rely on it, as their order is not fixed.
const QEvent::Type kEvenementAnnulationMode = static_cast<QEvent::Type>(QEvent::registerEventType());

namespace {

// Built on the first call, whatever the order of static initialization. An entry turns null once
// its form is destroyed, so readers test each one.
std::vector<QPointer<TOvCustomForm>>& Registre() {
  static std::vector<QPointer<TOvCustomForm>> fiches;
  return fiches;
}

// Plain pointers, innermost modal form last. exec pushes and removes; the destructor also removes,
// so that a form deleted inside its own loop leaves nothing dangling.
std::vector<TOvCustomForm*>& PileModale() {
  static std::vector<TOvCustomForm*> pile;
  return pile;
}

// Drops the null entries along with the given form. The comparison is needed in the destructor,
// where the QPointer still holds the form: QObject's own destructor clears it later.
void Retirer(TOvCustomForm* fiche) {
  auto& r = Registre();
  r.erase(std::remove_if(r.begin(), r.end(), [fiche](const QPointer<TOvCustomForm>& f) { return !f || f == fiche; }),
          r.end());
}

// The glyph of the help button in the icon font (61736).
constexpr uint32_t kGlypheAide = C_icon_question;

}  // namespace

// The popup is closed even when the form is null. Delivery is synchronous over a list of plain
// pointers taken beforehand, so a handler of this event must not delete widgets of the form.
void EnvoyerAnnulationMode(QWidget* fiche) {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (!fiche) return;
  QEvent evenement(kEvenementAnnulationMode);
  QApplication::sendEvent(fiche, &evenement);
  for (QWidget* w : fiche->findChildren<QWidget*>()) {
    if (w->isWindow()) continue;
    QEvent e(kEvenementAnnulationMode);
    QApplication::sendEvent(w, &e);
  }
}

// Returns a copy, so a caller may show or close forms while walking it. Hidden forms are included,
// and a form shown again from hidden has moved to the end.
std::vector<TOvCustomForm*> FichesToolkit() {
  std::vector<TOvCustomForm*> fiches;
  for (const QPointer<TOvCustomForm>& f : Registre())
    if (f) fiches.push_back(f.data());
  return fiches;
}

std::vector<TOvCustomForm*> PileFichesModales() { return PileModale(); }

// A toolkit form answers for itself, which also covers one whose exec has begun but which is not
// visible yet. Other widgets must be both visible and modal.
bool EstFicheModale(const QWidget* fiche) {
  if (!fiche) return false;
  if (const auto* f = dynamic_cast<const IIEForm*>(fiche)) return f->EstModale();
  return fiche->isVisible() && fiche->isModal();
}

// With duplicate names, the first in registry order wins, that is, the one created or shown
// longest ago.
TOvCustomForm* TrouverFicheParNom(const QString& nom) {
  for (TOvCustomForm* f : FichesToolkit())
    if (f->objectName().compare(nom, Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}

TOvCustomForm::TOvCustomForm(QWidget* proprietaire) : TOvCustomForm(proprietaire, SansSubstitution{}) {
  // The application as owner stands for "none": the main form then.
  QWidget* principale = FichePrincipale();
  QWidget* proprietaireFiche = proprietaire ? proprietaire->window() : principale;
  // Keeps a form that is itself the main form from becoming its own popup parent.
  if (proprietaireFiche != this) FPopupParent = proprietaireFiche;
}

TOvCustomForm::TOvCustomForm(QWidget* proprietaire, SansSubstitution) : QDialog(proprietaire) {
  Registre().emplace_back(this);
  // A resize restarts this timer, so a burst of resizes ends in a single post-resize notice.
  FMinuteriePostResize.setSingleShot(true);
  FMinuteriePostResize.setInterval(1);
  QObject::connect(&FMinuteriePostResize, &QTimer::timeout, this, [this] { ExecuterPostResize(); });
  InitialiserProprietes();
}

TOvCustomForm::~TOvCustomForm() {
  auto& pile = PileModale();
  pile.erase(std::remove(pile.begin(), pile.end(), this), pile.end());
  Retirer(this);
}

void TOvCustomForm::InitialiserProprietes() {
  AppliquerApparenceFiche(this);
  FPosition = poDesigned;
  FIdentifiantAide.clear();
  FSansBordure = false;
  // FSansBordure has to be false by now, because SetResizeable leaves the window flags alone for a
  // borderless form.
  SetResizeable(false);
  FPositionDemandee = false;
  FShowCaptionFormat = pcfDefault;
  FShowCaptionHAlign = 2;
  FShowCaptionVAlign = 2;
}

// Runs once, at the latest on the first show. The minimum size can only grow here: a larger one
// set earlier is kept.
void TOvCustomForm::TerminerCreation() {
  if (FCreationTerminee) return;
  FCreationTerminee = true;
  if (!EstIncorporee()) {
    const int32_t minimum = MettreAEchelleDPI(100, CurrentPPI(this));
    setMinimumSize(std::max(minimumWidth(), minimum), std::max(minimumHeight(), minimum));
  }
  // These resets come before the two hooks, so a position asked for by SurCreation or
  // ApresCreation survives, while a point given earlier is dropped.
  FDejaPlace = false;
  FPointDemande = QPoint();
  FDefilementStyle = false;
  if (SurCreation) SurCreation();
  ApresCreation();
}

void TOvCustomForm::AppliquerBordure() {
  if (!isWindow()) return;
  Qt::WindowFlags drapeaux =
      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (FSansBordure)
    drapeaux = Qt::Dialog | Qt::FramelessWindowHint;
  else if (FResizeable && FMaximiser)
    drapeaux |= Qt::WindowMaximizeButtonHint;
  else if (!FResizeable)
    drapeaux |= Qt::MSWindowsFixedSizeDialogHint;
  // Changing the flags hides the window, so identical flags are left alone to avoid a needless
  // hide and show.
  if (drapeaux == windowFlags()) return;
  const bool visible = isVisible();
  setWindowFlags(drapeaux);
  // Goes straight to QDialog: this class's own setVisible would treat it as a new show and run the
  // placement and the hooks again.
  if (visible) QDialog::setVisible(true);
}

// The value is stored even while the form has no border; SetSansBordure(false) passes it back here
// to restore the right frame.
void TOvCustomForm::SetResizeable(bool valeur) {
  FResizeable = valeur;
  setSizeGripEnabled(false);
  if (!FSansBordure) AppliquerBordure();
}

void TOvCustomForm::SetSansBordure(bool valeur) {
  FSansBordure = valeur;
  if (valeur)
    AppliquerBordure();
  else
    SetResizeable(FResizeable);
}

// The maximize button appears on a resizable form with a border; otherwise the wish is just
// remembered.
void TOvCustomForm::SetMaximiser(bool valeur) {
  FMaximiser = valeur;
  SetResizeable(FResizeable);
}

void TOvCustomForm::SetShowCaption(const QString& texte) {
  FShowCaption = texte;
  update();
}

void TOvCustomForm::SetShowCaptionFormat(TypePCaptionFormat format) {
  FShowCaptionFormat = format;
  update();
}

void TOvCustomForm::SetShowCaptionHAlign(int32_t alignement) {
  FShowCaptionHAlign = alignement;
  update();
}

void TOvCustomForm::SetShowCaptionVAlign(int32_t alignement) {
  FShowCaptionVAlign = alignement;
  update();
}

// Turns the window into a plain child at the container's origin. The window minimum is lifted so
// that the container can shrink it. Qt hides a widget when its parent changes, so the caller has
// to show it afterwards.
void TOvCustomForm::Incorporer(QWidget* parent) {
  if (!parent) return;
  if (isWindow()) {
    FPosition = poDesigned;
    setMinimumSize(0, 0);
  }
  const QSize taille = size();
  setParent(parent, Qt::Widget);
  setGeometry(0, 0, taille.width(), taille.height());
}

// Before the first placement the point is just recorded, for AjusterAEcran and PlacerALAffichage
// to use; afterwards the form moves at once.
void TOvCustomForm::PlacerSelonRectangle(const QPoint& point) {
  if (isMaximized()) return;
  FPointDemande = point;
  FPositionDemandee = true;
  if (FDejaPlace) PlacerAuPoint(point);
}

bool TOvCustomForm::PlacerAuPoint(const QPoint& point) {
  // isNull is true for (0, 0), so the origin counts as "no point" and the form stays where it is.
  if (point.isNull() || isMaximized()) return false;
  QWidget* reference = ParentPourDialogue() ? ParentPourDialogue() : FichePrincipale();
  const QRect zone = Ecrans().ZoneTravailDe(reference ? reference : this);
  setGeometry(QRect(PointDansZone(point, size(), zone), size()));
  return true;
}

// A null form means the main form when it is visible. Centring goes through PlacerSelonRectangle,
// so the result is also recorded as the requested point.
void TOvCustomForm::CentrerSur(QWidget* fiche) {
  if (EstIncorporee() || isMaximized()) return;
  if (!fiche) {
    QWidget* principale = FichePrincipale();
    if (principale && principale->isVisible()) fiche = principale;
  }
  if (fiche) {
    PlacerSelonRectangle(PointCentre(fiche->geometry(), size()));
    return;
  }
  // With nothing to centre on, the centre of this form's own work area is taken, then brought into
  // the work area of the dialog parent or main form, which may be on another screen.
  const QPoint centre = PointCentre(Ecrans().ZoneTravailDe(this), size());
  QWidget* reference = ParentPourDialogue() ? ParentPourDialogue() : FichePrincipale();
  setGeometry(QRect(PointDansZone(centre, size(), Ecrans().ZoneTravailDe(reference ? reference : this)), size()));
}

// The identifier is read at click time, so a later change applies to the same button. Call this
// once per button, as each call adds a connection. Without an identifier or a help service, the
// click goes to OnBoutonAideTitreClick.
void TOvCustomForm::SetAide(const QString& identifiant, TOvFlatBoutonImage* bouton) {
  FIdentifiantAide = identifiant;
  if (!bouton) return;
  bouton->SetAutoSize(true);
  bouton->SetGlyph(kGlypheAide, QColor());
  QObject::connect(bouton, &QAbstractButton::clicked, this, [this, bouton] {
    if (EstEnConception(this)) return;
    // Only a registered sheet opens: nothing is launched.
    IPtr<IMonsieurFiche> fiches;
    if (!FIdentifiantAide.isEmpty() && TryGetMonsieurFiche(fiches)) {
      fiches->AfficherAide(FIdentifiantAide);
      return;
    }
    if (OnBoutonAideTitreClick) OnBoutonAideTitreClick(bouton);
  });
}

void TOvCustomForm::DeplacerAvecSouris(Qt::MouseButton bouton) {
  if (bouton != Qt::LeftButton || EstIncorporee()) return;
  // An existing grab would keep the mouse events away from the move about to start.
  if (QWidget* saisie = QWidget::mouseGrabber()) saisie->releaseMouse();
  QWindow* fenetre = windowHandle();
  if (fenetre && fenetre->startSystemMove()) return;
  // The platform refuses: the form follows the pointer until the button is released.
  FDeplacementManuel = true;
  // The grip point inside the form stays constant. With the pointer at (500, 300) and the form at
  // (420, 280) the offset is (80, 20); a pointer at (510, 310) then puts the form at (430, 290).
  FDecalageDeplacement = QCursor::pos() - pos();
  grabMouse();
}

void TOvCustomForm::mouseMoveEvent(QMouseEvent* evenement) {
  if (FDeplacementManuel) {
    move(evenement->globalPosition().toPoint() - FDecalageDeplacement);
    return;
  }
  QDialog::mouseMoveEvent(evenement);
}

void TOvCustomForm::mouseReleaseEvent(QMouseEvent* evenement) {
  if (FDeplacementManuel) {
    FDeplacementManuel = false;
    releaseMouse();
    return;
  }
  QDialog::mouseReleaseEvent(evenement);
}

bool TOvCustomForm::ParentEstModale() const { return FParentPourDialogue && EstFicheModale(FParentPourDialogue); }

// exec puts the form on the stack before showing it, so the placement code in setVisible already
// sees it as modal while isVisible is still false.
bool TOvCustomForm::EstModale() const {
  const auto& pile = PileModale();
  if (std::find(pile.begin(), pile.end(), this) != pile.end()) return true;
  return isVisible() && isModal();
}

void TOvCustomForm::PeutAjuster(bool& peut) const {
  if (isMaximized()) peut = false;
}

// Removing the border style also sets the flag without which wheelEvent does not scroll the form.
void TOvCustomForm::PreparerDefilement() {
  const TStyleElements elements = StyleElements(this);
  if (!(elements & seBorder)) return;
  SetStyleElements(this, static_cast<TStyleElements>(elements & ~seBorder));
  FDefilementStyle = true;
}

void TOvCustomForm::ExecuterPostResize() {
  if (SurPostResize) SurPostResize();
}

bool TOvCustomForm::CloseQuery() {
  if (FFermetureSansQuestion) return true;
  return !SurCloseQuery || SurCloseQuery();
}

int TOvCustomForm::exec() {
  PileModale().push_back(this);
  // The form may be destroyed while its loop runs. The guard is then null and the stack must not
  // be touched through this; the destructor has already removed the entry.
  QPointer<TOvCustomForm> garde(this);
  const int resultat = QDialog::exec();
  auto& pile = PileModale();
  if (garde) pile.erase(std::remove(pile.begin(), pile.end(), this), pile.end());
  return resultat;
}

// Without a requested point, one cursor width to the right of the mouse is stored and the position
// mode is kept. With one, the mode becomes poDesigned. FPositionDemandee is left unset for the
// mouse point, so the placement choice can tell the two apart.
void TOvCustomForm::MemoriserPlacement() {
  if (FPointDemande.isNull()) {
    FPositionMemorisee = FPosition;
    QPoint souris;
    if (Ecrans().PositionSouris(souris))
      FPointDemande = souris + QPoint(MetriqueSysteme(SM_CXCURSOR, CurrentPPI(this)), 0);
  } else {
    FPositionMemorisee = poDesigned;
  }
  FParentPourDialogue = FicheParentePourDialogue(this);
}

void TOvCustomForm::PlacerALAffichage() {
  switch (ChoisirPlacementALAffichage(ParentPourDialogue() != nullptr, FPositionDemandee, ParentEstModale(),
                                      EstModale(), FPositionMemorisee)) {
    case tpaCentrerSurPrincipale: CentrerSur(nullptr); break;
    case tpaAuPointDemande: PlacerAuPoint(FPointDemande); break;
    case tpaCentrerSurParent: CentrerSur(ParentPourDialogue()); break;
    case tpaPlacementStandard: break;
  }
}

void TOvCustomForm::setVisible(bool visible) {
  // Hiding, or showing a form already visible, skips the preparation below.
  if (!visible || isVisible()) {
    QDialog::setVisible(visible);
    return;
  }
  TerminerCreation();
  // Moves the form to the end of the registry, which keeps FichesToolkit in show order.
  Retirer(this);
  Registre().emplace_back(this);
  // About to show.
  const QPoint avant = pos();
  ApresAffichage();
  const bool incorporee = EstIncorporee();
  if (!incorporee) {
    // If ApresAffichage moved the form on its first show, the new position counts as an explicit
    // request. A form moved from (0, 0) to (300, 200) is thus placed at (300, 200) instead of by
    // its position mode.
    if (!FDejaPlace && pos() != avant) PlacerSelonRectangle(pos());
    // Fits before recording: the fit may correct the requested point, and centring needs the final
    // size.
    AjusterAEcran();
    MemoriserPlacement();
  }
  // Permission to close without asking lasts for one showing; the next one asks again.
  FFermetureSansQuestion = false;
  if (!incorporee && !FDejaPlace) {
    // Must be set before the placement: CentrerSur relies on PlacerSelonRectangle, which moves the
    // form only once this flag is true.
    FDejaPlace = true;
    PlacerALAffichage();
  }
  QDialog::setVisible(true);
  // Queued so that it runs after the show, when the window's actual screen is known. Qt drops the
  // call if the form is destroyed first.
  if (!incorporee)
    QMetaObject::invokeMethod(
        this, [this] { BornerDansZoneCourante(); }, Qt::QueuedConnection);
  // Shown: a pending post-resize notice goes at once.
  if (FMinuteriePostResize.isActive()) {
    FMinuteriePostResize.stop();
    ExecuterPostResize();
  }
  // Fits again, as the show or the post-resize handler may have changed the size or the contents.
  AjusterAEcran();
}

void TOvCustomForm::BornerDansZoneCourante() {
  if (isMaximized() || EstIncorporee()) return;
  const QRect bornes = BornerDansZone(geometry(), Ecrans().ZoneTravailDe(this));
  if (bornes != geometry()) setGeometry(bornes);
}

// The popup parent takes precedence over the dialog parent, and the form's own screen comes last.
QRect TOvCustomForm::ZoneReference() const {
  if (QWidget* popup = PopupParent()) return Ecrans().ZoneTravailDe(popup);
  if (QWidget* parent = FicheParentePourDialogue(const_cast<TOvCustomForm*>(this)))
    return Ecrans().ZoneTravailDe(parent);
  return Ecrans().ZoneTravailDe(this);
}

// isVisibleTo counts a bar that will appear with the form, so the result also holds before the
// show. A 400 by 300 form with a 17 pixel vertical bar gives 383 by 300.
QSize TOvCustomForm::TailleClient() const {
  QSize client = size();
  if (FBarreV && FBarreV->isVisibleTo(this)) client.rwidth() -= FBarreV->width();
  if (FBarreH && FBarreH->isVisibleTo(this)) client.rheight() -= FBarreH->height();
  return client;
}

// isHidden reads the bar's own state; isVisible would be false for as long as the form itself is
// not shown.
TBarreDefilement TOvCustomForm::BarreHorizontale() const {
  if (!FBarreH) return {};
  return {!FBarreH->isHidden(), FPlageH, FBarreH->value()};
}

TBarreDefilement TOvCustomForm::BarreVerticale() const {
  if (!FBarreV) return {};
  return {!FBarreV->isHidden(), FPlageV, FBarreV->value()};
}

// Creates the bar on first need, hidden and owned by the form. The local is a reference to the
// member, so the assignment below fills FBarreH or FBarreV.
QScrollBar* TOvCustomForm::Barre(Qt::Orientation orientation) {
  QScrollBar*& barre = orientation == Qt::Horizontal ? FBarreH : FBarreV;
  if (barre) return barre;
  barre = new QScrollBar(orientation, this);
  barre->hide();
  // Points at the member, not at a copy, so a handler assigned after the bar was created is still
  // called.
  TEvenementDefilement* evenementDefilement =
      orientation == Qt::Horizontal ? &OnDefilementHorizontal : &OnDefilementVertical;
  // The handler sees the action first and may change the position.
  QObject::connect(barre, &QAbstractSlider::actionTriggered, this, [this, barre, evenementDefilement](int action) {
    if (!*evenementDefilement) return;
    // At this moment Qt has moved the slider position but not yet the value. Writing a changed
    // position back here therefore alters what valueChanged then reports to DefilerContenu.
    int32_t position = barre->sliderPosition();
    (*evenementDefilement)(this, action, position);
    barre->setSliderPosition(position);
  });
  QObject::connect(barre, &QAbstractSlider::valueChanged, this,
                   [this, orientation](int valeur) { DefilerContenu(orientation, valeur); });
  return barre;
}

void TOvCustomForm::RendreVisibleDansConteneur(QWidget* enfant) {
  if (!enfant || enfant == this || !isAncestorOf(enfant)) return;
  const QRect rect(enfant->mapTo(this, QPoint(0, 0)), enfant->size());
  const QSize client = TailleClient();
  // The distance to scroll along one axis: to the far edge, then back to
  // the near one when the child is larger than the client area.
  const auto decalage = [](int32_t debut, int32_t taille, int32_t visible) {
    // With 300 visible, a child at 250 of height 100 gives 50, just enough to show its end. One at
    // 50 of height 400 first gives 150, then 50, so that its start shows. One at -40 gives -40 and
    // scrolls back.
    int32_t d = 0;
    if (debut + taille > visible) d = debut + taille - visible;
    if (debut - d < 0) d = debut;
    return d;
  };
  if (FBarreV && !FBarreV->isHidden())
    FBarreV->setValue(FBarreV->value() + decalage(rect.top(), rect.height(), client.height()));
  if (FBarreH && !FBarreH->isHidden())
    FBarreH->setValue(FBarreH->value() + decalage(rect.left(), rect.width(), client.width()));
}

// FDefilement holds the offset already applied, so the children move by the difference: going from
// 30 to 50 shifts them up by 20. Only direct children are moved, since deeper ones follow their
// parents; the bars and child windows stay put.
void TOvCustomForm::DefilerContenu(Qt::Orientation orientation, int32_t valeur) {
  QPoint nouveau = FDefilement;
  (orientation == Qt::Horizontal ? nouveau.rx() : nouveau.ry()) = valeur;
  const QPoint delta = nouveau - FDefilement;
  FDefilement = nouveau;
  if (delta.isNull()) return;
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || w == FBarreH || w == FBarreV) continue;
    w->move(w->pos() - delta);
  }
}

void TOvCustomForm::AppliquerBarre(Qt::Orientation orientation, const TBarreDefilement& etat) {
  // A bar that does not exist yet is not created just to be hidden.
  if (!etat.Visible && !(orientation == Qt::Horizontal ? FBarreH : FBarreV)) return;
  QScrollBar* barre = Barre(orientation);
  (orientation == Qt::Horizontal ? FPlageH : FPlageV) = etat.Plage;
  barre->setVisible(etat.Visible);
  // The new range has to be in place before setValue, because a scroll bar clamps its value to its
  // current range.
  RafraichirBarres();
  barre->setValue(etat.Position);
  // Without a bar the user could not scroll back, so the contents return to the origin.
  if (!etat.Visible) DefilerContenu(orientation, 0);
}

void TOvCustomForm::RafraichirBarres() {
  const int32_t epaisseurH = MetriqueSysteme(SM_CYHSCROLL, CurrentPPI(this));
  const int32_t epaisseurV = MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(this));
  const bool avecV = FBarreV && !FBarreV->isHidden();
  const bool avecH = FBarreH && !FBarreH->isHidden();
  const QSize client = TailleClient();
  if (FBarreH) {
    FBarreH->setPageStep(std::max(1, client.width()));
    // The maximum is the part that does not fit: a range of 900 in a client width of 600 scrolls
    // from 0 to 300. It stops at 0 when everything fits.
    FBarreH->setRange(0, std::max(0, FPlageH - client.width()));
  }
  if (FBarreV) {
    FBarreV->setPageStep(std::max(1, client.height()));
    FBarreV->setRange(0, std::max(0, FPlageV - client.height()));
  }
  if (avecH) {
    // Each bar is shortened by the other's thickness when both show, so they do not overlap in the
    // corner. They are raised to stay above the scrolled children.
    FBarreH->setGeometry(0, height() - epaisseurH, width() - (avecV ? epaisseurV : 0), epaisseurH);
    FBarreH->raise();
  }
  if (avecV) {
    FBarreV->setGeometry(width() - epaisseurV, 0, epaisseurV, height() - (avecH ? epaisseurH : 0));
    FBarreV->raise();
  }
}

uint8_t TOvCustomForm::AjusterAEcran() {
  if (EstIncorporee()) return 0;
  bool peut = true;
  PeutAjuster(peut);
  TEntreeAjustement entree;
  entree.Bornes = geometry();
  // Before the first placement the fit is computed at the requested point, not where the window
  // happens to be.
  if (!FDejaPlace && FPositionDemandee) entree.Bornes.moveTopLeft(FPointDemande);
  entree.Zone = ZoneReference();
  entree.Client = TailleClient();
  entree.PeutAjuster = peut;
  entree.Centree = EstPositionCentree(FPosition);
  entree.Horizontale = BarreHorizontale();
  entree.Verticale = BarreVerticale();
  entree.HauteurBarreH = MetriqueSysteme(SM_CYHSCROLL, CurrentPPI(this));
  entree.LargeurBarreV = MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(this));
  const TResultatAjustement r = CalculerAjustementEcran(entree);
  if (r.DefilementPrepare) PreparerDefilement();
  // Unchanged bar states are not reapplied, which would reset their ranges and positions for
  // nothing.
  if (!(r.Horizontale == entree.Horizontale)) AppliquerBarre(Qt::Horizontal, r.Horizontale);
  if (!(r.Verticale == entree.Verticale)) AppliquerBarre(Qt::Vertical, r.Verticale);
  if (r.Bornes == geometry() || isMaximized()) return r.Drapeaux;
  // Records the corrected corner so that PlacerALAffichage does not undo it. The two centred modes
  // are left out, because a recorded point would replace their centring.
  if (r.Bornes.topLeft() != geometry().topLeft() && FPosition != poScreenCenter && FPosition != poMainFormCenter)
    PlacerSelonRectangle(r.Bornes.topLeft());
  setGeometry(r.Bornes);
  // The children are realigned to the new size before the bars are set along the new edges.
  AlignerControles(this);
  RafraichirBarres();
  return r.Drapeaux;
}

void TOvCustomForm::DemanderAjustement() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        // A vertical bar whose range differs from the client height is removed first, so the fit
        // starts from unscrolled contents and decides afresh whether a bar is needed.
        const TBarreDefilement v = BarreVerticale();
        if (v.Visible && v.Plage != TailleClient().height()) AppliquerBarre(Qt::Vertical, {});
        AjusterAEcran();
      },
      Qt::QueuedConnection);
}

void TOvCustomForm::resizeEvent(QResizeEvent* evenement) {
  QDialog::resizeEvent(evenement);
  if (FBarreH || FBarreV) {
    // A bar shows exactly when the client is smaller than its range.
    const QSize client = size();
    // The test uses the full size, not TailleClient, so a bar's own thickness cannot make it
    // flicker on and off. The comparison is strict: a range of 600 shows the bar at a width of 599
    // and hides it at 600. A zero range leaves the bar as it is.
    if (FBarreH && FPlageH > 0) FBarreH->setVisible(client.width() < FPlageH);
    if (FBarreV && FPlageV > 0) FBarreV->setVisible(client.height() < FPlageV);
    RafraichirBarres();
  }
  if (FCreationTerminee) FMinuteriePostResize.start();
}

// The width is raised to the layout's minimum first, because the height of wrapping contents
// depends on the width finally used. Without a layout nothing changes.
void TOvCustomForm::AjusterHauteurADisposition(int largeur) {
  QLayout* disposition = layout();
  if (!disposition) return;
  disposition->activate();
  largeur = std::max(largeur, disposition->minimumSize().width());
  const int hauteur =
      disposition->hasHeightForWidth() ? disposition->totalHeightForWidth(largeur) : disposition->sizeHint().height();
  resize(largeur, std::max(hauteur, disposition->minimumSize().height()));
}

bool TOvCustomForm::KeyPreview() const {
  const QVariant valeur = property(kProprieteKeyPreview);
  // A property that was not set counts as true.
  return !valeur.isValid() || valeur.toBool();
}

void TOvCustomForm::keyPressEvent(QKeyEvent* evenement) {
  // Escape closes on its release, below; the dialog's own Escape does not act.
  if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
    // With KeyPreview off, Escape is still accepted here, so neither this form nor QDialog closes
    // on it.
    FEchapEnfonce = KeyPreview();
    // The release goes to the focused control, which may keep it.
    if (FEchapEnfonce && !EstIncorporee()) qApp->installEventFilter(this);
    evenement->accept();
    return;
  }
  QDialog::keyPressEvent(evenement);
}

bool TOvCustomForm::eventFilter(QObject* cible, QEvent* evenement) {
  if (evenement->type() != QEvent::KeyRelease) return QDialog::eventFilter(cible, evenement);
  auto* touche = static_cast<QKeyEvent*>(evenement);
  if (touche->key() != Qt::Key_Escape || touche->isAutoRepeat()) return QDialog::eventFilter(cible, evenement);
  // The window's own copy of the event comes before the widget's.
  auto* widget = qobject_cast<QWidget*>(cible);
  if (!widget) return QDialog::eventFilter(cible, evenement);
  // The filter serves a single Escape release: it is removed as soon as one reaches a widget, even
  // one outside this form.
  qApp->removeEventFilter(this);
  const bool ici = widget == this || isAncestorOf(widget);
  // The exchange comes last, so the flag is consumed only when the other tests allow the close.
  // Consuming it keeps keyReleaseEvent from closing a second time for the same key press.
  if (!ici || touche->modifiers() != Qt::NoModifier || EstIncorporee() || !std::exchange(FEchapEnfonce, false))
    return QDialog::eventFilter(cible, evenement);
  touche->accept();
  close();
  return true;
}

void TOvCustomForm::hideEvent(QHideEvent* evenement) {
  // The form may be hidden between the press and the release; the application-wide filter and the
  // armed flag must not outlive that showing.
  qApp->removeEventFilter(this);
  FEchapEnfonce = false;
  QDialog::hideEvent(evenement);
}

void TOvCustomForm::keyReleaseEvent(QKeyEvent* evenement) {
  QDialog::keyReleaseEvent(evenement);
  if (evenement->key() != Qt::Key_Escape || evenement->modifiers() != Qt::NoModifier || EstIncorporee()) return;
  if (evenement->isAutoRepeat()) return;
  // Comes after the base call, which ignores the event and would otherwise let it travel on to the
  // parent.
  evenement->accept();
  // The release of an Escape that a control used (an in-place input ending)
  // does not close the form.
  if (!std::exchange(FEchapEnfonce, false)) return;
  close();
}

void TOvCustomForm::closeEvent(QCloseEvent* evenement) {
  // Ignoring the event is what keeps the window open when the question is answered with no.
  if (!CloseQuery()) {
    evenement->ignore();
    return;
  }
  QDialog::closeEvent(evenement);
}

void TOvCustomForm::paintEvent(QPaintEvent* evenement) {
  QDialog::paintEvent(evenement);
  if (FShowCaption.isEmpty()) {
    // Clears the rectangle left from an earlier caption.
    FRectangleCaption = QRect();
    return;
  }
  QPainter peintre(this);
  const QColor fond = palette().color(backgroundRole());
  // The mask drops the alpha byte of Qt's colour value.
  DessinerShowCaption(peintre, CouleurRGB(fond.rgb() & 0xFFFFFFu), rect(), FShowCaption, FShowCaptionHAlign,
                      FShowCaptionVAlign, FShowCaptionFormat, FRectangleCaption);
}

void TOvCustomForm::wheelEvent(QWheelEvent* evenement) {
  QDialog::wheelEvent(evenement);
  if (!FDefilementStyle || !FBarreV || FBarreV->isHidden()) return;
  // Qt reports 120 per wheel notch, and each notch scrolls 120 pixels: a delta of -240 gives -2
  // notches and raises the value by 240. A delta under one full notch gives 0 and is left to the
  // base handling.
  const int32_t crans = evenement->angleDelta().y() / 120;
  if (crans == 0) return;
  FBarreV->setValue(FBarreV->value() - crans * 120);
  evenement->accept();
}

}  // namespace orvane
