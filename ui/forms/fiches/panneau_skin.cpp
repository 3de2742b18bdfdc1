/*
 * Implements a skinned container widget that paints an optional caption, groups resize notices and
 * takes files dropped from outside. Qt's drag events are turned into calls to overridable DoFile
 * methods, whose defaults ask the handler if one is set; the answer and cursor go back to Qt as
 * acceptance and drop action. The drag methods share the veil rectangle with painting, so a change
 * of veil shows at the next paint. Skin data is initialised when a parent is known, or at the
 * latest on the first paint.
 */
#include "ui/forms/fiches/panneau_skin.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace orvane {

// Both arguments are tested bit by bit, so combinations add up: Shift with the left button gives 1
// | 8 = 9.
TShiftState ShiftStateDe(Qt::KeyboardModifiers touches, Qt::MouseButtons boutons) {
  TShiftState etat = 0;
  if (touches & Qt::ShiftModifier) etat |= ssShift;
  if (touches & Qt::AltModifier) etat |= ssAlt;
  if (touches & Qt::ControlModifier) etat |= ssCtrl;
  if (boutons & Qt::LeftButton) etat |= ssLeft;
  if (boutons & Qt::RightButton) etat |= ssRight;
  if (boutons & Qt::MiddleButton) etat |= ssMiddle;
  return etat;
}

// Inverse of CurseurDe for copy, link and move; other values fall back to copy in both directions.
Qt::DropAction ActionDepot(TDragCursor curseur) {
  switch (curseur) {
    case dcLink: return Qt::LinkAction;
    case dcMove: return Qt::MoveAction;
    default: return Qt::CopyAction;
  }
}

// Null data or data without URLs gives an empty list. Folders, remote URLs and paths that no
// longer exist are skipped; the order of the URLs is kept and duplicates are not removed.
QStringList FichiersExistantsDe(const QMimeData* donnees) {
  QStringList fichiers;
  if (!donnees || !donnees->hasUrls()) return fichiers;
  for (const QUrl& url : donnees->urls()) {
    if (!url.isLocalFile()) continue;
    const QString chemin = url.toLocalFile();
    if (QFileInfo(chemin).isFile()) fichiers.append(chemin);
  }
  return fichiers;
}

namespace {

TDragCursor CurseurDe(Qt::DropAction action) {
  switch (action) {
    case Qt::LinkAction: return dcLink;
    case Qt::MoveAction: return dcMove;
    default: return dcCopy;
  }
}

// Answers the drag with the decision and the chosen effect.
void Repondre(QDropEvent* evenement, bool accepte, TDragCursor curseur) {
  // The chosen action may differ from the proposed one, hence accept() below:
  // acceptProposedAction() would put the proposal back.
  evenement->setDropAction(ActionDepot(curseur));
  if (accepte)
    evenement->accept();
  else
    evenement->ignore();
}

}  // namespace

TOvCustomSkinPanel::TOvCustomSkinPanel(QWidget* proprietaire)
    : QFrame(proprietaire),
      TDelegationSkinnable(this),
      FTransmetteur(this),
      FColor(CouleurFondPanneau()),
      FAvisPostResize([this] { DoPostResize(); }) {
  // Bound before the InitSiNecessaire at the end. If the notice fires during construction, the
  // virtual call stops at this class and OnPostInitSkinData is still empty, so descendants cannot
  // count on hearing it then.
  Skinnable().OnInitialiseSkinData = [this](TOvSkinData*) { DoPostInitSkinData(this); };
  AppliquerStyleStandard(this, kStyleElementsAucun);
  AppliquerPoliceParDefaut(this);
  setFrameShape(QFrame::NoFrame);
  SetParentColor(true);
  // The font set above made the format pcfCustomized.
  FCaptionFormat = pcfDefault;
  // Given its parent at creation: the skin of its ancestors.
  if (parentWidget()) Skinnable().InitSiNecessaire();
}

TOvCustomSkinPanel::~TOvCustomSkinPanel() { MarquerDestruction(); }

// Each interface is a separate base subobject with its own address, so the cast must come before
// the pointer is stored as void*. No reference is added, as the parent owns the panel.
int32_t TOvCustomSkinPanel::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == ITransmetteurActivable::IID) {
    *objet = static_cast<ITransmetteurActivable*>(this);
    return S_OK;
  }
  if (iid == IInfoDebug::IID) {
    *objet = static_cast<IInfoDebug*>(this);
    return S_OK;
  }
  if (iid == ICommandesDebug::IID) {
    *objet = static_cast<ICommandesDebug*>(this);
    return S_OK;
  }
  return TDelegationSkinnable::QueryInterface(iid, objet);
}

void TOvCustomSkinPanel::SetCaption(const QString& caption) {
  if (!objectName().isEmpty() && caption == objectName()) return;
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

void TOvCustomSkinPanel::SetCaptionFormat(TypePCaptionFormat format) {
  FCaptionFormat = format;
  update();
}

void TOvCustomSkinPanel::SetShowCaption(bool afficher) {
  if (afficher == FShowCaption) return;
  FShowCaption = afficher;
  update();
}

void TOvCustomSkinPanel::SetAlignment(int32_t alignement) {
  FAlignment = alignement;
  update();
}

void TOvCustomSkinPanel::SetVerticalAlignment(int32_t alignement) {
  FVerticalAlignment = alignement;
  update();
}

// With ParentColor the value is read from the parent's palette at each call, the mask dropping the
// alpha byte; FColor is kept but not consulted.
TColor TOvCustomSkinPanel::Color() const {
  if (FParentColor && parentWidget())
    return CouleurRGB(parentWidget()->palette().color(QPalette::Window).rgb() & 0xFFFFFFu);
  return FColor;
}

void TOvCustomSkinPanel::SetColor(TColor couleur) {
  FColor = couleur;
  FParentColor = false;
  AppliquerCouleurFond(this, couleur);
  update();
}

void TOvCustomSkinPanel::SetParentColor(bool parentColor) {
  FParentColor = parentColor;
  setAutoFillBackground(!parentColor);
  update();
}

void TOvCustomSkinPanel::DoPostInitSkinData(QObject* sender) {
  if (OnPostInitSkinData) OnPostInitSkinData(sender);
}

void TOvCustomSkinPanel::DoPreResize() {
  if (OnPreResize) OnPreResize(this);
}

void TOvCustomSkinPanel::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
}

std::unique_ptr<TypeDicoDebug> TOvCustomSkinPanel::GetInfosDebug() {
  auto dico = std::make_unique<TypeDicoDebug>();
  if (TOvSkinData* skinData = GetOvSkinData())
    dico->AppendOrSetValueDbg(dgInfos, u"<div>JeuCouleur: %1</div>"_qs.arg(skinData->JeuCouleurs.Nom));
  else
    dico->AppendOrSetValueDbg(dgErreur, TexteErreurDbg(u"OvSkinInformations.OvSkinData NIL"_qs));
  if (FShowCaption) dico->AppendOrSetValueDbg(dgInfos, u"LabelRect: "_qs + RectToStringDbg(FRectangleCaption));
  return dico;
}

std::unique_ptr<TDbgCommandList> TOvCustomSkinPanel::GetCommandesDebug() {
  auto commandes = std::make_unique<TDbgCommandList>();
  // One lambda serves both commands, the tag deciding: 1 shows the caption, 0 hides it. It
  // captures the panel, so the commands must not run after the panel is gone.
  const auto basculer = [this](const TDbgCommand& commande) { SetShowCaption(commande.Tag > 0); };
  commandes->AddCommand(u"ShowCaption := True"_qs, basculer, 1, this);
  commandes->AddCommand(u"ShowCaption := False"_qs, basculer, 0, this);
  return commandes;
}

bool TOvCustomSkinPanel::DoFileDragEnter(TShiftState etat, QPoint point, TDragCursor& curseur) {
  // The cursor restarts at copy whatever the source proposed: a proposed move arrives as dcMove,
  // becomes dcCopy here and stays so unless the handler changes it. Without a handler the drag is
  // accepted.
  curseur = dcCopy;
  return !FOnFileDragEnter || FOnFileDragEnter(this, etat, point, curseur);
}

bool TOvCustomSkinPanel::DoFileDrop(TShiftState etat, QPoint point, TDragCursor& curseur) {
  curseur = dcCopy;
  return !FOnFileDrop || FOnFileDrop(this, etat, point, curseur);
}

bool TOvCustomSkinPanel::DoFileDragOver(TShiftState etat, QPoint point, TDragCursor& curseur, bool&) {
  curseur = dcCopy;
  return !FOnFileDragOver || FOnFileDragOver(this, etat, point, curseur);
}

bool TOvCustomSkinPanel::DoFileDragLeave() { return !FOnFileDragLeave || FOnFileDragLeave(this); }

void TOvCustomSkinPanel::SetOnFileDragEnter(TFileDragAction handler) {
  FOnFileDragEnter = std::move(handler);
  MettreAJourDepot();
}

void TOvCustomSkinPanel::SetOnFileDrop(TFileDragAction handler) {
  FOnFileDrop = std::move(handler);
  MettreAJourDepot();
}

void TOvCustomSkinPanel::SetOnFileDragOver(TFileDragOver handler) {
  FOnFileDragOver = std::move(handler);
  MettreAJourDepot();
}

void TOvCustomSkinPanel::SetOnFileDragLeave(TFileDragLeave handler) {
  FOnFileDragLeave = std::move(handler);
  MettreAJourDepot();
}

void TOvCustomSkinPanel::SetOnFileCustomDrag(TFileCustomDrag handler) {
  FOnFileCustomDrag = std::move(handler);
  MettreAJourDepot();
}

void TOvCustomSkinPanel::MettreAJourDepot() {
  // Recomputed from all five handlers, so clearing the last one stops drops. A descendant that
  // overrides the DoFile methods without setting a handler must enable drops itself, and a later
  // handler change recomputes that.
  setAcceptDrops(FOnFileDragEnter || FOnFileDrop || FOnFileDragOver || FOnFileDragLeave || FOnFileCustomDrag);
}

void TOvCustomSkinPanel::RetirerVoile() {
  if (FRectVoile.isEmpty()) return;
  FRectVoile = QRect();
  update();
}

void TOvCustomSkinPanel::dragEnterEvent(QDragEnterEvent* evenement) {
  FFichiers = FichiersExistantsDe(evenement->mimeData());
  // Without an existing local file the enter is ignored, and Qt then sends this panel no moves for
  // the drag.
  if (FFichiers.isEmpty()) {
    FAcceptation = false;
    evenement->ignore();
    return;
  }
  TDragCursor curseur = CurseurDe(evenement->proposedAction());
  FAcceptation = DoFileDragEnter(ShiftStateDe(evenement->modifiers(), evenement->buttons()),
                                 evenement->position().toPoint(), curseur);
  // The enter is taken even when refused, so that the moves that follow
  // show the refusal.
  evenement->setDropAction(ActionDepot(curseur));
  evenement->accept();
}

void TOvCustomSkinPanel::dragMoveEvent(QDragMoveEvent* evenement) {
  TDragCursor curseur = CurseurDe(evenement->proposedAction());
  bool retourDefaut = true;
  const QPoint point = evenement->position().toPoint();
  const bool accepte =
      DoFileDragOver(ShiftStateDe(evenement->modifiers(), evenement->buttons()), point, curseur, retourDefaut);
  // An override of DoFileDragOver can clear the flag to show its own feedback; the veil is then
  // removed.
  if (retourDefaut) {
    QRect zone(0, 0, width(), height());
    if (FOnFileCustomDrag) FOnFileCustomDrag(this, point, zone);
    // Moves arrive continuously, so a repaint is asked for just when the veil changes. On a 200 x
    // 100 panel the zone starts as (0, 0, 200, 100); while the custom handler narrows it to the
    // same rectangle and the answer stays the same, nothing is redrawn.
    if (zone != FRectVoile || accepte != FVoileAccepte) {
      FRectVoile = zone;
      FVoileAccepte = accepte;
      update();
    }
  } else {
    RetirerVoile();
  }
  Repondre(evenement, accepte, curseur);
}

void TOvCustomSkinPanel::dragLeaveEvent(QDragLeaveEvent* evenement) {
  if (DoFileDragLeave())
    evenement->accept();
  else
    evenement->ignore();
  RetirerVoile();
}

void TOvCustomSkinPanel::dropEvent(QDropEvent* evenement) {
  // Qt sends no leave event after a drop, so the veil has to be cleared here too.
  RetirerVoile();
  // Read again before DoFileDrop, so that the handler finds the dropped files in FichiersDeposes.
  // With an empty list the handler is not called and the drop is refused.
  FFichiers = FichiersExistantsDe(evenement->mimeData());
  TDragCursor curseur = CurseurDe(evenement->proposedAction());
  const bool accepte = !FFichiers.isEmpty() && DoFileDrop(ShiftStateDe(evenement->modifiers(), evenement->buttons()),
                                                          evenement->position().toPoint(), curseur);
  Repondre(evenement, accepte, curseur);
}

bool TOvCustomSkinPanel::event(QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::Polish:
      // Polish can come more than once; the flag keeps the font capture and ApresCreateWnd to the
      // first time.
      if (!FFenetreCreee) {
        FFenetreCreee = true;
        FPoliceCanvas = font();
        ApresCreateWnd();
      }
      break;
    case QEvent::ParentChange:
      if (!Skinnable().EnDestruction) Skinnable().InitSiNecessaire();
      break;
    default: break;
  }
  return QFrame::event(evenement);
}

void TOvCustomSkinPanel::changeEvent(QEvent* evenement) {
  // Qt also sends FontChange when a font is inherited from the parent. To keep another format,
  // call SetCaptionFormat after the font change.
  if (evenement->type() == QEvent::FontChange) FCaptionFormat = pcfCustomized;
  QFrame::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange && FGestionActivation)
    FTransmetteur.MAJActivationDesDescandants(isEnabled());
}

void TOvCustomSkinPanel::paintEvent(QPaintEvent* evenement) {
  if (!Skinnable().IsInitialized()) Skinnable().Init();
  QFrame::paintEvent(evenement);
  {
    // The inner block ends this painter before OnPaint, since Qt allows one active painter per
    // widget and the handler may open its own. The veil is drawn after the caption and so lies
    // over it.
    QPainter peintre(this);
    peintre.setFont(FFenetreCreee ? FPoliceCanvas : font());
    if (FShowCaption)
      DessinerShowCaption(peintre, Color(), rect(), FCaption, FAlignment, FVerticalAlignment, FCaptionFormat,
                          FRectangleCaption);
    else
      FRectangleCaption = QRect();
    if (!FRectVoile.isEmpty()) VoilerRect(peintre, FRectVoile, FVoileAccepte ? 1 : 0);
  }
  if (OnPaint) OnPaint(this);
}

void TOvCustomSkinPanel::resizeEvent(QResizeEvent* evenement) {
  DoPreResize();
  QFrame::resizeEvent(evenement);
  // Restarted at each resize, so a run of them ends in a single DoPostResize.
  FAvisPostResize.Redemarrer();
}

void TOvCustomSkinPanel::showEvent(QShowEvent* evenement) {
  QFrame::showEvent(evenement);
  FAvisPostResize.ExecuterSiEnAttente();
}

}  // namespace orvane
