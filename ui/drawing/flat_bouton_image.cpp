/*
 * A flat tool button that paints itself as a picture, a glyph, bold text or three dots, with an
 * optional caption, and does its own click, repeat, group and hover handling. Input handlers set
 * the flags FPresse, FSurvole, FBas and FSurImage, and EtatVisuel folds the first three and the
 * enabled state into one visual state. Sizing and painting share RectImage, the margins and the
 * picture cache FImagesEtats, which has to be emptied whenever the full picture or its number of
 * states changes. Click handlers may delete the button, so code that goes on after Click holds a
 * QPointer.
 */
#include "ui/drawing/flat_bouton_image.h"

#include "ui/drawing/bases/info_debug.h"

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/utilitaires_couleur.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// The glyph's padding inside a drawn face, by size class (96-DPI pixels).
constexpr int32_t kRetraitGlyphe[] = {1, 3, 4, 5};
// The pen of a rounded face in its active states.
constexpr TColor kCrayonFaceActive = CouleurRGB(0x6B6E77);
// The fill behind a picture without face in the dark theme.
constexpr TColor kFondImageSombre = CouleurRGB(0xE2E2E2);

// Drops the alpha and turns an invalid colour into clNone, which CouleurGlyphe reads as "no colour
// of its own".
TColor CouleurDe(const QColor& couleur) { return couleur.isValid() ? CouleurRGB(couleur.rgb() & 0xFFFFFFu) : clNone; }

// Pressed, down or under the pointer.
bool EtatActif(EnumFBITypeImage etat) { return etat != FBITI_Normal && etat != FBITI_Disabled; }

}  // namespace

TOvFlatBoutonImage::TOvFlatBoutonImage(QWidget* parent)
    : QToolButton(parent), FMinuterie(CreerMinuterie(this)), FDPI(CurrentPPI(parent)) {
  setCursor(CurseurEcran(kCurseurClic));
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  FPoliceLegende = police.Police;
  resize(20, 20);
  // The callback captures this, so the destructor has to stop the timer and clear it, and a
  // replacement timer has to be bound again.
  FMinuterie->SurExpiration = [this] { TicRepetition(); };
}

TOvFlatBoutonImage::~TOvFlatBoutonImage() {
  // Moved into a local first, so the handler can replace or clear FOnDestroy while it runs. The
  // timer and the state pictures still exist at this point.
  if (TSurActionCmd surDestruction = std::move(FOnDestroy)) surDestruction(this);
  FMinuterie->Arreter();
  FMinuterie->SurExpiration = nullptr;
  LibererImagesEtats();
}

// Pointers returned earlier by ImageEtat die here; the next ImageEtat builds the picture it needs
// again.
void TOvFlatBoutonImage::LibererImagesEtats() {
  for (std::unique_ptr<TOvPngImage>& image : FImagesEtats) {
    try {
      image.reset();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a state picture that fails to free is forgotten
    }
  }
}

int32_t TOvFlatBoutonImage::QueryInterface(const TGUID& iid, void** objet) {
  // The cast to the interface asked for matters: the caller gets a void pointer, and the address
  // of a base subobject can differ from this.
  if (iid == IActionCmd::IID) {
    *objet = static_cast<IActionCmd*>(this);
  } else if (iid == IInterface::IID) {
    *objet = static_cast<IInterface*>(this);
  } else {
    *objet = nullptr;
    return E_NOINTERFACE;
  }
  // A successful query hands out a counted reference that the caller has to release; a refused one
  // gives null and counts nothing.
  _AddRef();
  return S_OK;
}

// The new timer must not be null, as it is bound at once. It is not started, so a repetition in
// progress ends with the old timer.
void TOvFlatBoutonImage::SetMinuterieRepetition(std::unique_ptr<IMinuterie> minuterie) {
  FMinuterie->Arreter();
  FMinuterie = std::move(minuterie);
  FMinuterie->SurExpiration = [this] { TicRepetition(); };
}

// Turning repetition on starts nothing by itself: the timer is started by the next left press.
void TOvFlatBoutonImage::SetAutoRepeat(bool repete) {
  FAutoRepeat = repete;
  if (!repete) ArreterRepetition();
}

void TOvFlatBoutonImage::ArreterRepetition() {
  FMinuterie->Arreter();
  // Without this reset the next repetition would skip its initial delay.
  FRepetitions = 0;
}

// Asks the screen instead of relying on the last mouse event; a position that cannot be read
// counts as outside.
bool TOvFlatBoutonImage::SourisDedans() const {
  QPoint position;
  return Ecrans().PositionSouris(position) && rect().contains(mapFromGlobal(position));
}

// One tick of the repetition. The timer is stopped first and restarted only while a mouse button
// is held over the button, so a slow click handler cannot pile up ticks.
void TOvFlatBoutonImage::TicRepetition() {
  FMinuterie->Arreter();
  const bool tenu = (Ecrans().BoutonsSouris() & (Qt::LeftButton | Qt::RightButton)) != 0;
  if (tenu && SourisDedans()) {
    // The first kTicsAvantRepetition ticks only count. If it were 3, ticks 1 to 3 would pass
    // silently and tick 4 would give the first repeated click.
    if (FRepetitions < kTicsAvantRepetition) {
      ++FRepetitions;
    } else {
      // The click handler may delete the button, and the members must not be touched after that.
      const QPointer<TOvFlatBoutonImage> garde(this);
      Click();
      if (!garde) return;
    }
    // Tested again after the click, because the handler may have disabled the button or turned the
    // repetition off.
    if (FAutoRepeat && isEnabled()) FMinuterie->Demarrer(kPeriodeRepetition);
    return;
  }
  // Reached when the mouse button is up or the pointer has left. Held outside, the button stays
  // pressed and loses only its hover state, and the timer is not restarted.
  if (!tenu) ChangerEtat(FPresse, false);
  ChangerEtat(FSurvole, SourisDedans());
}

// Keeps one handler at most: the former connection is cut first, and an empty handler leaves none.
// The handler is reached through the clicked signal that Click emits.
void TOvFlatBoutonImage::SetOnClick(TSurActionCmd evenement) {
  if (FConnexionClic) disconnect(FConnexionClic);
  FConnexionClic = {};
  if (evenement)
    FConnexionClic = connect(this, &QAbstractButton::clicked, this, [this, evenement] { evenement(this); });
}

void TOvFlatBoutonImage::BeginHighlight() {
  FSurbrillance = true;
  MettreAJour();
  // repaint draws before returning, whereas the update in MettreAJour waits for the event loop.
  repaint();
}

void TOvFlatBoutonImage::EndHighlight() {
  FSurbrillance = false;
  MettreAJour();
  repaint();
}

void TOvFlatBoutonImage::LibererPlusTard() { deleteLater(); }

// The order of the tests is the priority: disabled, pressed, hovered, then down. A button both
// down and pressed gives FBITI_Click; down and hovered gives FBITI_DownMouseOn.
EnumFBITypeImage TOvFlatBoutonImage::EtatVisuel() const {
  if (!isEnabled()) return FBITI_Disabled;
  if (FPresse) return FBITI_Click;
  if (FSurvole) return FBas ? FBITI_DownMouseOn : FBITI_MouseOn;
  return FBas ? FBITI_Down : FBITI_Normal;
}

// A highlight shows the tooltip set from outside. Otherwise a down button without a hint of its
// own falls back to the released hint, then to the outside tooltip.
QString TOvFlatBoutonImage::HintEtat() const {
  if (FSurbrillance) return FHintPlateforme;
  if (FBas && !FHintEnfonce.isEmpty()) return FHintEnfonce;
  if (!FHintRelache.isEmpty()) return FHintRelache;
  return FHintPlateforme;
}

void TOvFlatBoutonImage::SetGlyph(uint32_t code, const QColor& couleur) { SetGlyphs(code, couleur, 0, QColor()); }

// Both character infos are cleared so that a pressed glyph from the former content cannot show up
// in the new one.
void TOvFlatBoutonImage::ChangerContenu(TypeContenu contenu) {
  FInfo = FInfoEnfonce = TypeInfoChar::Empty();
  FContenu = contenu;
}

void TOvFlatBoutonImage::SetGlyphs(uint32_t code, const QColor& couleur, uint32_t codeEnfonce,
                                   const QColor& couleurEnfonce) {
  ChangerContenu(ctGlyphe);
  FInfo = TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(code), CouleurDe(couleur), efsNormal, rNormal);
  FInfoEnfonce =
      TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(codeEnfonce), CouleurDe(couleurEnfonce), efsNormal, rNormal);
  AjusterTaille();
  MettreAJour();
}

void TOvFlatBoutonImage::SetInfoChars(const TypeInfoChar& normal, const TypeInfoChar& enfonce) {
  // This has to be a copy: InfoChar returns a reference to one of the two fields overwritten
  // below.
  const TypeInfoChar avant = InfoChar();
  FContenu = ctGlyphe;
  FInfo = normal;
  FInfoEnfonce = enfonce;
  if (!(InfoChar() == avant)) update();
  AjusterTaille();
  MettreAJour();
}

void TOvFlatBoutonImage::SetTexteGras(const TypeInfoChar& texte) {
  ChangerContenu(ctTexteGras);
  FInfo = texte;
  AjusterTaille();
  update();
}

// The pressed info serves only while the button is down and that info is initialized; otherwise
// the normal one stands in.
const TypeInfoChar& TOvFlatBoutonImage::InfoChar() const {
  return FBas && FInfoEnfonce.Initialized() ? FInfoEnfonce : FInfo;
}

void TOvFlatBoutonImage::SetOrvaFontRatio(TypeOrvaFontRatio ratio) {
  FRatio = ratio;
  update();
}

void TOvFlatBoutonImage::SetButtonStates(TypeButtonStates etats) {
  if (etats == FButtonStates) return;
  FButtonStates = etats;
  // The cached pictures were cut for the former number of states.
  LibererImagesEtats();
  update();
}

// Fills the cache on demand, even though it is const. Without a full picture it uses the error
// picture, loaded once at size 20. The result belongs to the cache and is null when the state's
// picture is empty.
const TOvPngImage* TOvFlatBoutonImage::ImageEtat(EnumFBITypeImage etat) const {
  const TOvPngImage* complete = FImageComplete.get();
  if (complete == nullptr) {
    if (!FImageSecours) {
      FImageSecours = std::make_unique<TOvPngImage>();
      TGestionPngImage::GenericPngLoadFromRessError(FImageSecours.get(), 20);
    }
    complete = FImageSecours.get();
  }
  TGestionPngImage::AddOrUpdateState(FImagesEtats, complete, etat, FButtonStates == bs6Etats ? 6 : 1);
  const TOvPngImage* image = FImagesEtats[etat].get();
  return image && !image->Vide() ? image : nullptr;
}

QSize TOvFlatBoutonImage::TailleImage() const {
  const TOvPngImage* image = ImageEtat(EtatVisuel());
  // A picture scaled for the screen keeps its 96-DPI size on the button.
  return image ? image->Image().deviceIndependentSize().toSize() : QSize();
}

void TOvFlatBoutonImage::SetResourceName(const QString& nom) {
  ChangerContenu(ctPng);
  // The same name with a picture present is not loaded again; the content type was already
  // switched back above, so a repaint is enough.
  if (nom == FNomRessource && FImageComplete) {
    update();
    return;
  }
  FNomRessource = nom;
  if (!AvecLegende()) setAccessibleName(nom);
  FImageComplete = std::make_unique<TOvPngImage>();
  if (!FImageComplete->LoadFromResourceNameNoDPI(nom)) {
    TGestionPngImage::GenericPngLoadFromRessError(FImageComplete.get(), 20);
    // The error picture carries the name that was asked for, which Peindre then traces.
    FImageComplete->SetNomRessource(nom);
  }
  ++FChargements;
  LibererImagesEtats();
  AjusterTaille();
  ImageEtat(FBITI_Normal);
  MettreAJour();
}

// The button keeps its own copy of the picture and the caller keeps the original. With null no
// picture is left, and ImageEtat falls back to the error picture.
void TOvFlatBoutonImage::SetPngImage(const TOvPngImage* image) {
  ChangerContenu(ctPng);
  // Forgetting the name makes a later SetResourceName with that same name load it afresh.
  FNomRessource.clear();
  LibererImagesEtats();
  FImageComplete.reset();
  if (image) {
    // A picture handed over directly is taken whole, not as a strip of six states.
    FButtonStates = bs1Etat;
    if (!image->NomRessource().isEmpty()) {
      FImageComplete = image->CloneNoDPI();
    } else {
      FImageComplete = std::make_unique<TOvPngImage>();
      FImageComplete->Assign(*image);
    }
    ImageEtat(FBITI_Normal);
    AjusterTaille();
  }
  update();
}

// Forces a drawn rectangular face, replacing a face style set before.
void TOvFlatBoutonImage::SetThreeDots() {
  SetDrawButtonFace(true);
  FFaceStyle = fsRect;
  ChangerContenu(ctTroisPoints);
  AjusterTaille();
  update();
}

// Only a button with a group number can go down this way; outside a group, SetDown(true) on a
// raised button does nothing. Going down notifies the siblings, going up does not.
void TOvFlatBoutonImage::SetDown(bool enfonce) {
  if (FGroupe != 0 && enfonce) {
    if (FBas) return;
    FBas = true;
    MettreAJour();
    EtatChange();
    // Comes after FBas is set, because the siblings read it from the sender to decide whether to
    // rise.
    NotifierGroupe();
  } else if (FBas) {
    FBas = false;
    MettreAJour();
    EtatChange();
  }
}

void TOvFlatBoutonImage::SetDownSansClic(bool enfonce) {
  // A counter rather than a flag, so that nested calls keep Click silent until the outermost one
  // ends.
  ++FSansClic;
  SetDown(enfonce);
  --FSansClic;
}

void TOvFlatBoutonImage::SetAllowAllUp(bool permis) {
  if (FAllowAllUp == permis) return;
  FAllowAllUp = permis;
  NotifierGroupe();
}

// The group is made of the direct children of one parent; the same number under another parent is
// another group.
void TOvFlatBoutonImage::NotifierGroupe() {
  if (FGroupe == 0 || parentWidget() == nullptr) return;
  for (QObject* objet : parentWidget()->children())
    if (auto* autre = dynamic_cast<TOvFlatBoutonImage*>(objet); autre && autre != this) autre->SurBoutonGroupe(this);
}

// Raises this button when the sender is down, and takes over its FAllowAllUp so that the group
// shares one value. It notifies nobody in turn, which ends the exchange.
void TOvFlatBoutonImage::SurBoutonGroupe(TOvFlatBoutonImage* emetteur) {
  if (emetteur->FGroupe != FGroupe) return;
  if (emetteur->FBas && FBas) {
    FBas = false;
    MettreAJour();
    EtatChange();
  }
  FAllowAllUp = emetteur->FAllowAllUp;
}

void TOvFlatBoutonImage::RegleGroupe() {
  // A click lowers a raised button of a group. A down one rises only if FAllowAllUp permits it,
  // and without a group the result is up.
  const bool bas = FGroupe == 0 ? false : !FBas || !FAllowAllUp;
  if (bas != FBas) {
    FBas = bas;
    EtatChange();
  }
  MettreAJour();
  NotifierGroupe();
}

// The group rule runs first, so handlers see the new FBas. A click swallowed because of a
// highlight, or silenced by FSansClic, still applies that rule.
void TOvFlatBoutonImage::Click() {
  RegleGroupe();
  if (FSupprimerClic) {
    FSupprimerClic = false;
    return;
  }
  if (FSansClic > 0) return;
  const QPointer<TOvFlatBoutonImage> garde(this);
  Q_EMIT clicked(false);
  if (garde && FOnImageClick && FSurImage) FOnImageClick();
}

// QAbstractButton calls this for clicks it makes itself, as from click(), so they follow the same
// group rule.
void TOvFlatBoutonImage::nextCheckState() { RegleGroupe(); }

void TOvFlatBoutonImage::resizeEvent(QResizeEvent* evenement) {
  QToolButton::resizeEvent(evenement);
  MettreAJour();
}

void TOvFlatBoutonImage::SetDrawButtonFace(bool dessiner) {
  FDessinerFace = dessiner;
  update();
}

void TOvFlatBoutonImage::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus); }

void TOvFlatBoutonImage::SetHints(const QString& hintRelache, const QString& hintEnfonce) {
  FHintRelache = hintRelache;
  FHintEnfonce = hintEnfonce;
  MettreAJour();
}

void TOvFlatBoutonImage::SetInvertedColors(bool inversees) {
  FInvertedColors = inversees;
  update();
}

uint32_t TOvFlatBoutonImage::Glyph() const { return FContenu == ctGlyphe ? InfoChar().FCodeChar : 0u; }

// Inverted colours give white at rest or disabled, and the face colour when active, where a face
// colour of 0 means the palette's button colour. Otherwise the glyph's own colour wins over the
// default for the enabled state.
QColor TOvFlatBoutonImage::CouleurGlyphe() const {
  if (FInvertedColors) {
    if (!EtatActif(EtatPeint())) return QColor(Qt::white);
    return FFaceColor == 0 ? palette().color(QPalette::Button) : CouleurQt(FFaceColor);
  }
  const TColor propre = InfoChar().FontColor;
  return propre != clNone ? CouleurQt(propre) : CouleurQt(orvane::CouleurGlyphe(isEnabled()));
}

void TOvFlatBoutonImage::MettreAJour() {
  if (!FHintRelache.isEmpty() || !FHintEnfonce.isEmpty()) {
    // setToolTip sends ToolTipChange to event() before it returns; without this flag the state's
    // hint would be stored there as the outside tooltip.
    FMajHint = true;
    setToolTip(HintEtat());
    FMajHint = false;
  }
  update();
}

// The comparison keeps repeated mouse moves from notifying and repainting when nothing changed.
void TOvFlatBoutonImage::ChangerEtat(bool& drapeau, bool valeur) {
  if (drapeau == valeur) return;
  drapeau = valeur;
  EtatChange();
  MettreAJour();
}

void TOvFlatBoutonImage::Appuyer() {
  // A press during a highlight marks the click to come as swallowed; Click clears the mark.
  if (FSurbrillance) FSupprimerClic = true;
  // A picture button already down keeps its down picture instead of showing the pressed one.
  if (!(FBas && ContenuImage())) {
    FPresse = true;
    FSurvole = false;
  }
  EtatChange();
  MettreAJour();
}

void TOvFlatBoutonImage::mousePressEvent(QMouseEvent* evenement) {
  evenement->accept();
  if (evenement->button() == Qt::LeftButton && isEnabled()) {
    Appuyer();
    FClicEnCours = true;
    FRepetitions = 0;
    // An active timer is left alone, so a new press does not push back a tick already due.
    if (FAutoRepeat && !FMinuterie->Active()) FMinuterie->Demarrer(kPeriodeRepetition);
  }
  if (SurMouseDown) SurMouseDown(evenement->button());
}

void TOvFlatBoutonImage::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  const bool gauche = evenement->button() == Qt::LeftButton;
  const bool dedans = rect().contains(evenement->position().toPoint());
  const QPointer<TOvFlatBoutonImage> garde(this);
  // A release over the button after a press on it is a click.
  if (gauche && std::exchange(FClicEnCours, false) && dedans && isEnabled()) Click();
  if (!garde) return;
  // Cleared after Click, so click handlers still see the button as pressed.
  ChangerEtat(FPresse, false);
  if (OnMouseUp) OnMouseUp(evenement);
  // The release of another mouse button leaves the hover state and the repetition as they are.
  if (!garde || !gauche) return;
  ChangerEtat(FSurvole, dedans);
  ArreterRepetition();
}

void TOvFlatBoutonImage::mouseMoveEvent(QMouseEvent* evenement) {
  evenement->accept();
  // Tracked only when a picture click handler exists; SetOnImageClick turns on mouse tracking so
  // that moves arrive without a button held.
  if (FOnImageClick) ChangerEtat(FSurImage, RectImage().contains(evenement->position().toPoint()));
  if (OnMouseMove) OnMouseMove(evenement);
}

void TOvFlatBoutonImage::mouseDoubleClickEvent(QMouseEvent* evenement) {
  evenement->accept();
  // A double click presses the button but its release is no click.
  if (evenement->button() != Qt::LeftButton || !isEnabled()) return;
  // FClicEnCours stays false here, and that is what keeps the release from clicking.
  Appuyer();
  if (OnDblClick) OnDblClick();
}

void TOvFlatBoutonImage::keyPressEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  if (touche != Qt::Key_Return && touche != Qt::Key_Enter && touche != Qt::Key_Space) {
    QToolButton::keyPressEvent(evenement);
    return;
  }
  evenement->accept();
  if (isEnabled()) Click();
}

// The press of Space has already clicked; passing its release to the base class could click a
// second time.
void TOvFlatBoutonImage::keyReleaseEvent(QKeyEvent* evenement) {
  if (evenement->key() == Qt::Key_Space)
    evenement->accept();
  else
    QToolButton::keyReleaseEvent(evenement);
}

void TOvFlatBoutonImage::hideEvent(QHideEvent* evenement) {
  QToolButton::hideEvent(evenement);
  // A hidden button must not go on clicking from its timer.
  ArreterRepetition();
}

void TOvFlatBoutonImage::enterEvent(QEnterEvent* evenement) {
  QToolButton::enterEvent(evenement);
  ChangerEtat(FSurvole, true);
}

void TOvFlatBoutonImage::leaveEvent(QEvent* evenement) {
  QToolButton::leaveEvent(evenement);
  ChangerEtat(FSurImage, false);
  ChangerEtat(FSurvole, false);
}

void TOvFlatBoutonImage::changeEvent(QEvent* evenement) {
  QToolButton::changeEvent(evenement);
  if (evenement->type() != QEvent::EnabledChange) return;
  // The state set becomes enabled or disabled alone.
  FPresse = FSurvole = FSurImage = FBas = FClicEnCours = false;
  // FBas was cleared too, so a button that was down comes back raised when enabled again.
  ArreterRepetition();
  MettreAJour();
  EtatChange();
}

void TOvFlatBoutonImage::showEvent(QShowEvent* evenement) {
  QToolButton::showEvent(evenement);
  // AjusterTaille skips hidden buttons, so a size change due since then is made here.
  AjusterTaille();
}

bool TOvFlatBoutonImage::event(QEvent* evenement) {
  // Only a tooltip set from outside is remembered; those set by MettreAJour come with FMajHint
  // raised.
  if (evenement->type() == QEvent::ToolTipChange && !FMajHint) FHintPlateforme = toolTip();
  if (evenement->type() == QEvent::ToolTip && (OnHint || !FShowHint)) {
    QString texte = toolTip();
    if (FShowHint && OnHint) OnHint(this, texte);
    if (!FShowHint || texte.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(static_cast<QHelpEvent*>(evenement)->globalPos(), texte, this);
    return true;
  }
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, FDPI, ancien)) return QToolButton::event(evenement);
  // The base class handles the change of resolution before the button takes its new size.
  const bool traite = QToolButton::event(evenement);
  ChangeScale(FDPI, ancien);
  return traite;
}

void TOvFlatBoutonImage::ChangeScale(int32_t m, int32_t d) {
  if (m != d) AjusterTaille();
}

// Unlike EtatVisuel, which picks a single state, this combines bits: a hovered button that is down
// carries both.
uint8_t TOvFlatBoutonImage::EtatBouton() const {
  uint8_t etat = isEnabled() ? kEtatActif : kEtatInactif;
  if (FPresse) etat |= kEtatPresse;
  if (FBas) etat |= kEtatBas;
  if (FSurvole) etat |= kEtatSurvole;
  if (FSurImage) etat |= kEtatSurImage;
  return etat;
}

void TOvFlatBoutonImage::SetOnImageClick(std::function<void()> surClic) {
  FOnImageClick = std::move(surClic);
  if (FOnImageClick) setMouseTracking(true);
}

void TOvFlatBoutonImage::SetCaption(const QString& legende) {
  FCaption = legende;
  // The caption drawn names the button, as a push button's text does.
  setAccessibleName(AvecLegende() ? legende : FNomRessource);
  AjusterTaille();
  update();
}

// A caption equal to the object name counts as none, so renaming the object can make the caption
// appear or vanish.
bool TOvFlatBoutonImage::AvecLegende() const { return !FCaption.isEmpty() && FCaption != objectName(); }

void TOvFlatBoutonImage::SetCaptionLayout(TypeFlatTextLayout disposition) {
  FCaptionLayout = disposition;
  update();
}

void TOvFlatBoutonImage::SetCaptionLineCount(int32_t lignes) {
  FCaptionLineCount = lignes;
  update();
}

void TOvFlatBoutonImage::SetFaceStyle(TypeFaceStyle style) {
  FFaceStyle = style;
  update();
}

void TOvFlatBoutonImage::SetFaceColor(TColor couleur) {
  FFaceColor = couleur;
  update();
}

void TOvFlatBoutonImage::SetPoliceLegende(const QFont& police) {
  FPoliceLegende = police;
  AjusterTaille();
  update();
}

void TOvFlatBoutonImage::SetAutoSize(bool automatique) {
  FAutoSize = automatique;
  if (automatique) AjusterTaille();
  updateGeometry();
}

// With the caption below, or on several lines, the button keeps the size its owner gave it.
bool TOvFlatBoutonImage::TailleAutomatique() const {
  return FAutoSize &&
         (!AvecLegende() || (FCaptionLineCount == 1 && (FCaptionLayout == ftlRight || FCaptionLayout == ftlLeft)));
}

int32_t TOvFlatBoutonImage::MargeImage() const {
  if (ContenuImage() || (AvecLegende() && FCaptionLayout == ftlBottom)) return MettreAEchelleDPI(3, CurrentPPI(this));
  // A tenth of the smaller side, cut to a whole number: 100 by 24 gives 2.
  if (AvecLegende()) return static_cast<int32_t>(std::min(width(), height()) * 0.1);
  return 1;
}

// A rounded face needs room for its curved ends: a quarter of the height, 6 for 24, on each side
// except the one where the caption stands.
QPair<int32_t, int32_t> TOvFlatBoutonImage::MargesLaterales(int32_t marge) const {
  QPair<int32_t, int32_t> marges(marge, marge);
  if (FFaceStyle != fsRounded) return marges;
  const int32_t quart = height() / 4;
  if (FCaptionLayout != ftlLeft) marges.first = quart;
  if (FCaptionLayout != ftlRight) marges.second = quart;
  return marges;
}

QSize TOvFlatBoutonImage::TailleAjustee() const {
  const bool image = ContenuImage();
  const int32_t vingt = MettreAEchelleDPI(20, CurrentPPI(this));
  QSize taille = image ? TailleImage() : QSize(vingt, vingt);
  if (!AvecLegende()) {
    if (DrawButtonFace()) taille.setWidth(taille.height());
    return taille;
  }
  const int32_t marge = MargeImage();
  const auto [gauche, droite] = MargesLaterales(image ? marge : static_cast<int32_t>(taille.height() * 0.1));
  const QFontMetrics mesure(FPoliceLegende);
  const QSize texte(mesure.horizontalAdvance(FCaption), mesure.height());
  // For a glyph at 96 DPI on a rectangular button 24 high, a caption of 50 to the right gives 2 +
  // 20 + 2 + 50 + 2 = 76.
  taille.setWidth(gauche + taille.width() + marge + texte.width() + droite);
  // A picture of 24 beside a text of 15 with margin 3 gives 30. A glyph keeps its 20 whatever the
  // text.
  if (image) taille.setHeight(std::max(texte.height(), taille.height()) + 2 * marge);
  return taille;
}

void TOvFlatBoutonImage::AjusterTaille() {
  if (!TailleAutomatique()) return;
  // Done even for a hidden button, so that layouts ask for the new sizeHint.
  updateGeometry();
  const bool visible = parentWidget() ? isVisibleTo(parentWidget()) : isVisible();
  if (!visible) return;
  const TAlign align = Align(this);
  if (align == alClient) return;
  const QSize taille = TailleAjustee();
  // An aligned button changes only the dimension its alignment leaves free: the height at top or
  // bottom, the width at left or right.
  if (align == alTop || align == alBottom) {
    if (height() != taille.height()) resize(width(), taille.height());
  } else if (align == alLeft || align == alRight) {
    if (width() != taille.width()) resize(taille.width(), height());
  } else if (size() != taille) {
    resize(taille);
  }
}

QSize TOvFlatBoutonImage::sizeHint() const { return TailleAutomatique() ? TailleAjustee() : QToolButton::sizeHint(); }

// When alignment has stretched an automatic glyph button, the face stays square at the top left:
// 40 by 20 gives 20 by 20.
QRect TOvFlatBoutonImage::RectFace() const {
  const bool carre =
      !ContenuImage() && TailleAutomatique() && DrawButtonFace() && !AvecLegende() && width() != height();
  if (!carre) return rect();
  const int32_t cote = std::min(width(), height());
  return QRect(0, 0, cote, cote);
}

QRect TOvFlatBoutonImage::RectImage() const {
  const QRect face = RectFace();
  const int32_t dpi = CurrentPPI(this);
  const bool image = ContenuImage();
  if (!AvecLegende()) {
    if (image) return face;
    int32_t retrait = MargeImage();
    // FRatio indexes kRetraitGlyphe directly, so every ratio needs an entry there.
    if (DrawButtonFace()) retrait = MettreAEchelleDPI(FContenu == ctGlyphe ? kRetraitGlyphe[FRatio] : 2, dpi);
    return face.adjusted(retrait, retrait, -retrait, -retrait);
  }
  const int32_t ligne = QFontMetrics(FPoliceLegende).height();
  const int32_t texte = ligne * FCaptionLineCount;
  const int32_t marge = MargeImage();
  const QSize icone = image ? TailleImage() : QSize();
  QRect resultat;
  if (FCaptionLayout == ftlBottom) {
    if (image) {
      const int32_t hauteurComplete =
          FImageComplete ? FImageComplete->Image().deviceIndependentSize().toSize().height() : icone.height();
      // Picture and caption are centred as one block: height 60, picture 32, text 15 and margin 3
      // leave 10, so the top is 5.
      const int32_t haut = (height() - (hauteurComplete + texte + marge)) / 2;
      return QRect((width() - icone.width()) / 2, haut, icone.width(), hauteurComplete);
    }
    const int32_t libre = height() - 3 * marge;
    int32_t glyphe = texte;
    int32_t haut = marge;
    // With text 15 and margin 3, a height of 36 leaves 27: half is less than the text, so the
    // glyph gets the remaining 12. A height of 60 leaves 51, and the glyph gets 15 from top 10.
    if (libre / 2 < texte) {
      glyphe = libre - texte;
    } else {
      if (libre - texte < static_cast<int32_t>(texte * 1.2)) glyphe = static_cast<int32_t>(texte * 1.2);
      haut = std::max(marge, (height() - glyphe - texte - 3 * marge) / 2);
    }
    return QRect(marge, haut, width() - 2 * marge, glyphe);
  }
  const auto [gauche, droite] = MargesLaterales(marge);
  if (image) {
    const int32_t haut = (height() - icone.height()) / 2;
    // The right margin is added to the width because the caption starts where this rectangle ends;
    // it serves as the gap between them.
    resultat = QRect(gauche, haut, icone.width() + droite, icone.height());
  } else {
    const int32_t cote = std::min(height(), width());
    const int32_t glyphe = cote - 2 * marge;
    const int32_t haut = (cote - glyphe) / 2;
    resultat = QRect(gauche, haut, glyphe + droite, height() - 2 * haut);
  }
  // Mirrors the rectangle for a caption on the left: in a width of 100, left 2 and width 22 become
  // left 78 - 2 = 76, which keeps the gap of 2 at the right edge.
  if (FCaptionLayout == ftlLeft) resultat.moveLeft(width() - (resultat.left() + resultat.width()));
  return resultat;
}

bool TOvFlatBoutonImage::PeindreFondPerso(QPainter& peintre, EnumFBITypeImage etat) {
  if (!OnCustomBkg) return false;
  OnCustomBkg(this, peintre, etat);
  return true;
}

bool TOvFlatBoutonImage::AfficherCadreFocus() const {
  return !FPresse && !(DrawButtonFace() && FFaceStyle != fsRect) && focusPolicy() != Qt::NoFocus;
}

// Returns whether Peindre may still paint the state's fill over the face; false means that only
// its colours are to be taken.
bool TOvFlatBoutonImage::PeindreFace(TCanvas canvas, EnumFBITypeImage etat, const QRect& face) {
  const bool perso = PeindreFondPerso(canvas.Peintre(), etat);
  if (!perso && FDessinerFace) {
    if (FFaceStyle == fsRect) {
      canvas.DessinerCadre6Etats(face, etat, true, clNone);
      return true;
    }
    const QWidget* parent = parentWidget();
    if (parent == nullptr) return false;
    canvas.SetBrushStyle(bsSolid);
    // The corners outside the rounded shape show the parent's window colour.
    canvas.SetBrushColor(parent->palette().color(QPalette::Window));
    canvas.FillRect(face);
    const TColor couleur = FFaceColor == 0 ? CouleurDe(palette().color(QPalette::Button)) : FFaceColor;
    canvas.SetBrushColor(CouleurQt(isEnabled() ? couleur : EclaircirCouleur(couleur, 80)));
    if (EtatActif(etat)) {
      canvas.SetPenStyle(psSolid);
      canvas.SetPenColor(CouleurQt(kCrayonFaceActive));
      canvas.SetPenWidth(2);
    } else {
      canvas.SetPenStyle(psClear);
    }
    if (FFaceStyle == fsRoundRect)
      DessinerRectArrondi(canvas, face, 0, 20);
    else
      canvas.DessinerPilule(face, 0);
    // The pen goes back to solid and 1 wide for the drawing that follows.
    canvas.SetPenStyle(psSolid);
    canvas.SetPenWidth(1);
    return false;
  }
  if (ContenuImage()) {
    if (EstModeSombre()) {
      canvas.SetBrushColor(CouleurQt(kFondImageSombre));
      canvas.FillRect(face);
    }
  } else {
    canvas.DessinerCadre6Etats(face, etat, false, clNone);
  }
  return !perso;
}

void TOvFlatBoutonImage::PeindreGlyphe(TCanvas canvas, EnumFBITypeImage etat, const QRect& image) {
  const bool enfonce = FBas && FInfoEnfonce.Initialized();
  // A copy, because the state and colours set below hold for this painting only.
  TypeInfoChar info = enfonce ? FInfoEnfonce : FInfo;
  if (!info.Initialized()) return;
  info.PictoState = !isEnabled()                                                             ? efsDisabled
                    : etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_DownMouseOn ? efsDown
                                                                                             : efsNormal;
  if (!enfonce) {
    // The raised glyph takes the colour Peindre left on the canvas; a pressed info keeps its own
    // font colour.
    info.FontColor = CouleurDe(canvas.FontColor());
  } else if (info.SuperposClr == fcNone) {
    info.SuperposClr = fcBaseColor;
  }
  info.BkgColor = clNone;
  const TGardePoliceCanvas garde(canvas);
  if (FContenu == ctTexteGras) {
    QFont police = canvas.Font();
    police.setBold(true);
    canvas.SetFont(police);
  }
  DessinerInfoChar(canvas, image, info, kAlignementCentre, kAlignementCentre);
}

void TOvFlatBoutonImage::Peindre(QPainter& peintre) {
  TCanvas canvas(peintre);
  const EnumFBITypeImage etat = EtatPeint();
  const QRect face = RectFace();
  // A rounded or custom background is not covered by the state's fill.
  const bool remplir = PeindreFace(canvas, etat, face);
  const QRect image = RectImage();
  QColor texte = palette().color(QPalette::WindowText);
  if (ContenuImage()) {
    // With a picture click handler on a drawn face, the picture reacts only while the pointer is
    // over it, not over the rest of the button.
    const EnumFBITypeImage etatImage = FOnImageClick && FDessinerFace && !FSurImage ? FBITI_Normal : etat;
    if (const TOvPngImage* picture = ImageEtat(etatImage)) {
      const int32_t cote = !AvecLegende() || FCaptionLayout == ftlBottom ? kAlignementCentre
                           : FCaptionLayout == ftlRight                  ? kAlignementGauche
                                                                         : kAlignementDroite;
      canvas.SetBrushStyle(bsSolid);
      DessinerGraphicAjuste(canvas, image, *picture, cote, kAlignementCentre);
    }
    if (FImageComplete && !FImageComplete->NomRessource().isEmpty())
      TDebuggerListeImage::TraceImgRessource(FImageComplete->NomRessource());
  } else {
    const QColor avant = FInvertedColors || FContenu == ctGlyphe ? CouleurGlyphe() : texte;
    // Without fill only the state's colours are taken.
    peintre.save();
    // The empty clip lets DessinerFond6Etats run for its colours without painting over the face.
    if (!remplir) peintre.setClipRect(QRect(0, 0, 0, 0));
    DessinerFond6Etats(canvas, face, etat, FDessinerFace, CouleurDe(palette().color(QPalette::Button)),
                       CouleurDe(avant), FInfoEnfonce.FontColor);
    peintre.restore();
    if (FDessinerFace && AvecLegende() && isEnabled() && FSurImage)
      canvas.SetFontColor(FInfoEnfonce.FontColor != clNone ? CouleurQt(FInfoEnfonce.FontColor) : QColor(Qt::white));
    // Read only now, after the background has chosen the font colour, so the dots and the caption
    // use it too.
    texte = canvas.FontColor();
    if (FContenu == ctTroisPoints)
      canvas.DessinerTroisPoints(image, MettreAEchelleDPI(4, CurrentPPI(this)), CouleurDe(texte));
    else
      PeindreGlyphe(canvas, etat, image);
  }
  if (AvecLegende()) PeindreLegende(peintre, image, texte);
  if (AfficherCadreFocus() && hasFocus()) {
    peintre.setPen(palette().color(QPalette::Highlight));
    peintre.setBrush(Qt::NoBrush);
    // drawRect with a thin pen reaches one pixel past the width and height, hence the -1.
    peintre.drawRect(face.adjusted(0, 0, -1, -1));
  }
}

void TOvFlatBoutonImage::PeindreLegende(QPainter& peintre, const QRect& image, const QColor& texte) {
  peintre.setFont(FPoliceLegende);
  peintre.setPen(isEnabled() ? texte : CouleurQt(CouleurTexte(false)));
  peintre.setBrush(Qt::NoBrush);
  const int32_t marge = MargeImage();
  const auto [gauche, droite] = MargesLaterales(marge);
  if (FCaptionLayout == ftlBottom) {
    const int32_t haut = image.top() + image.height() + marge;
    DessinerTexteRect(peintre, QRect(gauche, haut, width() - droite - 2 * gauche, height() - marge - haut), FCaption,
                      kAlignementCentre);
    return;
  }
  const bool aDroite = FCaptionLayout == ftlRight;
  const QRect zone =
      aDroite ? QRect(image.left() + image.width(), 0, width() - droite - (image.left() + image.width()), height())
              : QRect(gauche, 0, image.left() - gauche, height());
  const int32_t alignement = aDroite ? kAlignementGauche : kAlignementDroite;
  // A line count of 0 still leaves room for one line.
  const int32_t lignes = QFontMetrics(FPoliceLegende).height() * std::max(FCaptionLineCount, 1);
  // A caption measured at 45 with two lines of 15 allowed gets 30, and the clip below cuts off the
  // rest.
  const int32_t hauteur = std::min(CalculerRectTexte(peintre, zone, FCaption, alignement).height(), lignes);
  const QRect cible(zone.left(), (height() - hauteur) / 2, zone.width(), hauteur);
  peintre.save();
  peintre.setClipRect(cible);
  DessinerTexteRect(peintre, cible, FCaption, alignement);
  peintre.restore();
}

void TOvFlatBoutonImage::paintEvent(QPaintEvent* /*evenement*/) {
  {
    // The painter's scope ends before OnPaint, so the handler can open its own painter on the
    // button.
    QPainter peintre(this);
    Peindre(peintre);
  }
  if (OnPaint) OnPaint(this);
}

}  // namespace orvane
