/*
 * Docks child widgets to the sides of their container and repeats the layout when sizes, children
 * or visibility change. A widget's settings live in a TProprietesAlignement child object, made on
 * first need and found again through a dynamic property, which is also the event filter. Setters
 * and events both lead to AlignerControles: it takes a snapshot of the children, has TailleAjustee
 * and CalculerAlignement do the arithmetic without touching widgets, and applies the result
 * through PlacerEnfant. EnAlignement is set meanwhile, since placing children raises the very
 * events that start a layout.
 */
#include "ui/drawing/bases/alignement.h"

#include <QEvent>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace orvane {

namespace {

constexpr char kPropriete[] = "ov_alignement";
// The size a layout last gave a child, and the size it had before.
constexpr char kTailleDonnee[] = "ov_taille_donnee";
constexpr char kTailleExplicite[] = "ov_taille_explicite";

TMarges MargesEffectives(const TElementAlignement& e) { return e.AvecMarges ? e.Marges : TMarges{}; }

// A widget's alignment properties. The child object that carries them
// watches the widget (its size, its children coming and going, its parent)
// and, as a container, each of its widget children (their size,
// visibility and, for a container fitted to them, position). A widget's
// destructor emits its destroyed signal before its children go: from then
// on the widget is neither laid out as a container nor touched as a child.
class TProprietesAlignement : public QObject {
 public:
  explicit TProprietesAlignement(QWidget* controle) : QObject(controle), FControle(controle) {
    controle->setProperty(kPropriete, QVariant::fromValue<QObject*>(this));
    controle->installEventFilter(this);
    connect(controle, &QObject::destroyed, this, [this] { FEnDestruction = true; });
    // ChildAdded tells just of children to come, so those already there are hooked up here.
    for (QObject* enfant : controle->children())
      if (enfant->isWidgetType()) SurveillerEnfant(enfant);
  }

  TAlign Align = alNone;
  TMarges Margins = kMargesParDefaut;
  TMarges Padding;
  bool AvecMarges = false;
  bool AutoSize = false;
  bool EnAlignement = false;
  // When set, it replaces the built-in layout of AlignerControles entirely, padding and AutoSize
  // included.
  std::function<void(QWidget*)> Disposition;

  bool EnDestruction() const { return FEnDestruction; }
  bool EnfantEnDestruction(const QObject* enfant) const { return FEnfantsEnDestruction.contains(enfant); }

  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Realigner() {
    if (!EnAlignement) AlignerControles(FControle);
  }
  void SurveillerEnfant(QObject* enfant) {
    enfant->installEventFilter(this);
    connect(enfant, &QObject::destroyed, this, [this](QObject* e) { FEnfantsEnDestruction.insert(e); });
  }
  // Undoes SurveillerEnfant for a child that is destroyed or moves to another parent. The address
  // must leave the set: a later widget may be created at the same one and would be kept out of the
  // layout.
  void OublierEnfant(QObject* enfant) {
    enfant->removeEventFilter(this);
    disconnect(enfant, &QObject::destroyed, this, nullptr);
    FEnfantsEnDestruction.remove(enfant);
  }
  QWidget* FControle;
  bool FEnDestruction = false;
  // The children whose destruction started, until they leave the control.
  QSet<const QObject*> FEnfantsEnDestruction;
};

TProprietesAlignement* Proprietes(const QWidget* controle) {
  // The dynamic names first: property() looks the name up among the
  // class's declared properties before, a walk of string comparisons.
  if (!controle || !controle->dynamicPropertyNames().contains(kPropriete)) return nullptr;
  // The constructor of TProprietesAlignement stores its own pointer under this name, which is why
  // the cast gets the right type back.
  return static_cast<TProprietesAlignement*>(controle->property(kPropriete).value<QObject*>());
}

TProprietesAlignement& ProprietesCreees(QWidget* controle) {
  TProprietesAlignement* p = Proprietes(controle);
  // The new object belongs to the control as its child and registers itself, so the next call
  // finds it.
  return p ? *p : *new TProprietesAlignement(controle);
}

QWidget* ParentAligne(QWidget* controle) { return controle->isWindow() ? nullptr : controle->parentWidget(); }

// Lays out the parent of a child whose placement changed.
void RealignerParent(QWidget* controle) {
  QWidget* parent = ParentAligne(controle);
  // Proprietes gives null for a null parent, so windows and orphans stop here; a parent busy with
  // its own layout is left to finish it.
  TProprietesAlignement* p = Proprietes(parent);
  if (p && !p->EnAlignement) AlignerControles(parent);
}

// Watches without consuming: each path returns false, so the event goes on to its target.
bool TProprietesAlignement::eventFilter(QObject* objet, QEvent* evenement) {
  if (FEnDestruction || EnfantEnDestruction(objet)) return false;
  if (objet == FControle) {
    switch (evenement->type()) {
      case QEvent::Resize: Realigner(); break;
      case QEvent::ChildAdded:
      case QEvent::ChildRemoved: {
        QObject* enfant = static_cast<QChildEvent*>(evenement)->child();
        // The child may still be under construction when added, or half destroyed when removed;
        // isWidgetType is a plain flag that can be read in both states.
        if (!enfant->isWidgetType()) break;
        if (evenement->type() == QEvent::ChildAdded)
          SurveillerEnfant(enfant);
        else
          OublierEnfant(enfant);
        Realigner();
        break;
      }
      case QEvent::ParentChange:
        if (QWidget* parent = ParentAligne(FControle)) {
          // The new parent may have had no aligned child so far. It needs the property object, and
          // with it the filter, to answer its own resizes from now on.
          ProprietesCreees(parent);
          RealignerParent(FControle);
        }
        break;
      default: break;
    }
    return false;
  }
  // A child of the container.
  if (!objet->isWidgetType() || static_cast<QWidget*>(objet)->parentWidget() != FControle) return false;
  switch (evenement->type()) {
    case QEvent::Resize:
    // These two follow the child's own visibility even while the container is not on screen, in
    // line with the isHidden test in AlignerControles.
    case QEvent::ShowToParent:
    case QEvent::HideToParent: Realigner(); break;
    case QEvent::Move:
      // Without AutoSize a move starts no layout, so a docked child moved by code stays there
      // until the next one.
      if (AutoSize) Realigner();
      break;
    default: break;
  }
  return false;
}

// The common path of the setters. Creating the parent's properties makes it watch this control.
// The control's own layout comes first because AutoSize may resize it, and the parent then places
// it at its new size.
void ChangerPropriete(QWidget* controle, const auto& changer) {
  if (!controle) return;
  changer(ProprietesCreees(controle));
  if (QWidget* parent = ParentAligne(controle)) ProprietesCreees(parent);
  AlignerControles(controle);
  RealignerParent(controle);
}

}  // namespace

// Cuts bands off the free area and returns one rectangle per element, in the same order; hidden
// elements and those not docked keep their Rect. In 200x100 without padding or margins, a top
// child 20 high gets (0, 0, 200x20), a left one 50 wide (0, 20, 50x80) and a client one (50, 20,
// 150x80).
std::vector<QRect> CalculerAlignement(QSize client, const TMarges& padding,
                                      const std::vector<TElementAlignement>& elements) {
  std::vector<QRect> rects;
  rects.reserve(elements.size());
  for (const TElementAlignement& e : elements) rects.push_back(e.Rect);
  // The free area, right and bottom exclusive.
  int32_t gauche = padding.Left;
  int32_t haut = padding.Top;
  int32_t droite = client.width() - padding.Right;
  int32_t bas = client.height() - padding.Bottom;
  // The order of the passes decides the corners: top and bottom bands take the full width and the
  // left and right ones fit between them, whatever the list's order. Within a pass, the earlier
  // element lies nearer the edge.
  for (const TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (size_t i = 0; i < elements.size(); ++i) {
      const TElementAlignement& e = elements[i];
      if (!e.Visible || e.Align != align) continue;
      const TMarges m = MargesEffectives(e);
      int32_t x = gauche + m.Left;
      int32_t y = haut + m.Top;
      int32_t l = e.Rect.width();
      int32_t h = e.Rect.height();
      switch (align) {
        case alTop:
          l = droite - gauche - m.Left - m.Right;
          haut += h + m.Top + m.Bottom;
          break;
        case alBottom:
          // The band is taken first and the element set inside it: from 100, a height of 20 and
          // margins of 3 move bas to 74 and put y at 77, leaving 3 below.
          bas -= h + m.Top + m.Bottom;
          y = bas + m.Top;
          l = droite - gauche - m.Left - m.Right;
          break;
        case alLeft:
          h = bas - haut - m.Top - m.Bottom;
          gauche += l + m.Left + m.Right;
          break;
        case alRight:
          droite -= l + m.Left + m.Right;
          x = droite + m.Left;
          h = bas - haut - m.Top - m.Bottom;
          break;
        // A client element does not reduce the free area, so several of them cover the same place.
        default:
          l = droite - gauche - m.Left - m.Right;
          h = bas - haut - m.Top - m.Bottom;
          break;
      }
      // Bands wider than the room turn lengths negative: 50 of left children in a width of 30
      // leave -20 for the client, held at 0 here.
      rects[i] = QRect(x, y, std::max(l, 0), std::max(h, 0));
    }
  }
  return rects;
}

QSize TailleAjustee(const TMarges& padding, const std::vector<TElementAlignement>& elements) {
  // What the alignment stretches does not count: the widths of the left and
  // right children, the heights of the top and bottom ones, and the extents
  // of the children without alignment.
  int32_t largeur = padding.Left + padding.Right;
  int32_t hauteur = padding.Top + padding.Bottom;
  for (const TElementAlignement& e : elements) {
    if (!e.Visible) continue;
    const TMarges m = MargesEffectives(e);
    if (e.Align == alLeft || e.Align == alRight) largeur += e.Rect.width() + m.Left + m.Right;
    if (e.Align == alTop || e.Align == alBottom) hauteur += e.Rect.height() + m.Top + m.Bottom;
  }
  for (const TElementAlignement& e : elements) {
    if (!e.Visible || (e.Align != alNone && e.Align != alCustom)) continue;
    // QRect::right() is inclusive, hence the + 1. The child's position already counts from the
    // container's edge, so just the far padding is added: x 10 and width 50 give 59 + 1, plus the
    // padding.
    largeur = std::max(largeur, e.Rect.right() + 1 + padding.Right);
    hauteur = std::max(hauteur, e.Rect.bottom() + 1 + padding.Bottom);
  }
  return {largeur, hauteur};
}

// Like the other getters, this creates no property object: a control without one answers with the
// default.
TAlign Align(const QWidget* controle) {
  const TProprietesAlignement* p = Proprietes(controle);
  return p ? p->Align : alNone;
}

void SetAlign(QWidget* controle, TAlign align) {
  ChangerPropriete(controle, [align](TProprietesAlignement& p) { p.Align = align; });
}

TMarges Margins(const QWidget* controle) {
  const TProprietesAlignement* p = Proprietes(controle);
  return p ? p->Margins : kMargesParDefaut;
}

void SetMargins(QWidget* controle, const TMarges& marges) {
  ChangerPropriete(controle, [&marges](TProprietesAlignement& p) { p.Margins = marges; });
}

TMarges Padding(const QWidget* controle) {
  const TProprietesAlignement* p = Proprietes(controle);
  return p ? p->Padding : TMarges{};
}

void SetPadding(QWidget* controle, const TMarges& padding) {
  ChangerPropriete(controle, [&padding](TProprietesAlignement& p) { p.Padding = padding; });
}

bool AlignWithMargins(const QWidget* controle) {
  const TProprietesAlignement* p = Proprietes(controle);
  return p && p->AvecMarges;
}

void SetAlignWithMargins(QWidget* controle, bool avecMarges) {
  ChangerPropriete(controle, [avecMarges](TProprietesAlignement& p) { p.AvecMarges = avecMarges; });
}

bool AutoSize(const QWidget* controle) {
  const TProprietesAlignement* p = Proprietes(controle);
  return p && p->AutoSize;
}

void SetAutoSize(QWidget* controle, bool autoSize) {
  ChangerPropriete(controle, [autoSize](TProprietesAlignement& p) { p.AutoSize = autoSize; });
}

void AlignerControles(QWidget* conteneur) {
  TProprietesAlignement* p = Proprietes(conteneur);
  // A call made during a running layout is dropped, not queued.
  if (!p || p->EnAlignement || p->EnDestruction()) return;
  if (p->Disposition) {
    p->EnAlignement = true;
    p->Disposition(conteneur);
    p->EnAlignement = false;
    return;
  }
  std::vector<QWidget*> enfants;
  std::vector<TElementAlignement> elements;
  for (QObject* objet : conteneur->children()) {
    // While a container deletes its children, the places of those gone are null.
    if (!objet || !objet->isWidgetType() || p->EnfantEnDestruction(objet)) continue;
    auto* enfant = static_cast<QWidget*>(objet);
    if (enfant->isWindow()) continue;
    const TProprietesAlignement* pe = Proprietes(enfant);
    enfants.push_back(enfant);
    elements.push_back({pe ? pe->Align : alNone, enfant->geometry(), pe ? pe->Margins : kMargesParDefaut,
                        pe && pe->AvecMarges, !enfant->isHidden()});
  }
  // Set before the resize below, whose event comes back through eventFilter just as those of
  // PlacerEnfant do.
  p->EnAlignement = true;
  TMarges interieur = p->Padding;
  if (const auto* atypique = dynamic_cast<const IClientRectAtypique*>(conteneur)) {
    // The usable area as insets from the container's edges.
    const QRect utile = atypique->RectangleClientUtile();
    // This takes the place of Padding and does not add to it. With a width of 200, a usable area
    // at left 10 and 180 wide leaves a right inset of 10.
    interieur = {utile.left(), utile.top(), conteneur->width() - utile.left() - utile.width(),
                 conteneur->height() - utile.top() - utile.height()};
  }
  // The fit comes before the docking, which then starts from the size the container really took:
  // its minimum or maximum size may have bounded the resize.
  if (p->AutoSize) {
    const QSize taille = TailleAjustee(interieur, elements);
    if (taille != conteneur->size()) conteneur->resize(taille);
  }
  const std::vector<QRect> rects = CalculerAlignement(conteneur->size(), interieur, elements);
  for (size_t i = 0; i < enfants.size(); ++i)
    if (rects[i] != elements[i].Rect) PlacerEnfant(enfants[i], rects[i]);
  p->EnAlignement = false;
}

void SetDispositionPropre(QWidget* conteneur, std::function<void(QWidget*)> disposer) {
  if (!conteneur) return;
  // Tested before the move, after which disposer can no longer be relied on.
  const bool avecDisposition = static_cast<bool>(disposer);
  ProprietesCreees(conteneur).Disposition = std::move(disposer);
  // Removing the function brings the built-in layout back, but it first runs at the next event or
  // setter that asks for one.
  if (avecDisposition) AlignerControles(conteneur);
}

void PlacerEnfant(QWidget* enfant, const QRect& rectangle) {
  if (rectangle.size() != enfant->size()) {
    // Asked before the properties change, so that repeated layouts keep the size set by code. A
    // child of 80x20 stretched to 200x20 and then 300x20 still has 80x20 as its explicit size; if
    // code then makes it 120x20, that becomes the one kept at the next stretch.
    const QSize explicite = TailleExplicite(enfant);
    enfant->setProperty(kTailleExplicite, explicite);
    // Stored before setGeometry, so that a resize handler calling TailleExplicite already finds
    // the matching pair.
    enfant->setProperty(kTailleDonnee, rectangle.size());
  }
  enfant->setGeometry(rectangle);
}

QSize TailleExplicite(const QWidget* controle) {
  if (!controle) return {};
  // Resized by code since a layout last placed it: that size.
  const QVariant donnee = controle->property(kTailleDonnee);
  if (!donnee.isValid() || donnee.toSize() != controle->size()) return controle->size();
  return controle->property(kTailleExplicite).toSize();
}

}  // namespace orvane
