/*
 * Draws a translucent window over a control to show its bounds, margins, children or the controls
 * of the same class. DrawControl does the work in order: it computes the area on screen, picks the
 * background colour, sizes the window and its image alike, then paints the image by one of two
 * routes, search or single control. paintEvent only copies that image, so a repaint never looks at
 * the control again. Screen coordinates are used to place the window, and the drawing routines
 * work from the image's own corner.
 */
#include "diagnostics/ecrans/cadre_controle.h"

#include "diagnostics/ecrans/etat_controles.h"
#include "foundation/base/format.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/forms/fiches/cadre.h"

#include <QAbstractScrollArea>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr int32_t kAlpha = 150;
const QColor kBleuClair(0xA6, 0xCA, 0xF0);
const QColor kOrangeFonce(0xFF, 0x8C, 0x00);
const QColor kVert(0x00, 0x80, 0x00);
const QColor kMarron(0x80, 0x00, 0x00);

QRect RectangleEcran(const QWidget* controle) { return QRect(controle->mapToGlobal(QPoint(0, 0)), controle->size()); }

// The frame of a colour: a solid line of it, then a dotted white one.
void Encadrer(QPainter& peintre, const QRect& rectangle, const QColor& couleur) {
  peintre.setBrush(Qt::NoBrush);
  peintre.setPen(QPen(couleur, 1, Qt::SolidLine));
  // A one-pixel pen draws on the right and bottom edges too, so the rectangle is shortened by one:
  // a 10 by 10 area is outlined on pixels 0 to 9 and stays inside its bounds.
  peintre.drawRect(rectangle.adjusted(0, 0, -1, -1));
  peintre.setPen(QPen(Qt::white, 1, Qt::DotLine));
  peintre.drawRect(rectangle.adjusted(0, 0, -1, -1));
}

// A text in white on maroon, its top-left corner at the point.
void EcrireSurMarron(QPainter& peintre, const QPoint& point, const QString& texte) {
  const QFontMetrics mesures(peintre.font());
  const QRect zone(point, QSize(mesures.horizontalAdvance(texte), mesures.height()));
  peintre.fillRect(zone, kMarron);
  peintre.setPen(Qt::white);
  peintre.drawText(zone, Qt::AlignLeft | Qt::AlignTop, texte);
}

}  // namespace

// Gives the control's place among its siblings in the focus chain, from 0, or -1 for a window or a
// control without parent.
int32_t OrdreTabulation(const QWidget* controle) {
  const QWidget* parent = controle->parentWidget();
  if (!parent || controle->isWindow()) return -1;
  int32_t ordre = 0;
  // The chain is a ring; the parent's own place closes it.
  for (QWidget* w = parent->nextInFocusChain(); w && w != parent; w = w->nextInFocusChain()) {
    // The chain also runs through grandchildren and other branches; they are passed over without
    // being counted. With A, a field inside A, then B, A gets 0 and B gets 1.
    if (w->parentWidget() != parent) continue;
    if (w == controle) return ordre;
    ++ordre;
  }
  return -1;
}

bool EstConteneurDefilant(const QWidget* controle) {
  return controle->isWindow() || qobject_cast<const QAbstractScrollArea*>(controle) ||
         dynamic_cast<const TOvCustomFrame*>(controle);
}

QString TWCtrlFrameRect::Libelle(TDrawingType type) {
  switch (type) {
    case dtControls: return SDrawingControls.Charger();
    case dtMargins: return SDrawingMargins.Charger();
    case dtControl: return SDrawingControl.Charger();
    case dtFindFormControls: return SDrawingFindFormControls.Charger();
    case dtFindTVControls: return SDrawingFindTVControls.Charger();
    case dtNone: return SDrawingNone.Charger();
  }
  // Reached only by a value outside the enumeration; with no default case, the compiler can point
  // out an enumerator left without a label.
  return QString();
}

// The window must never disturb what it covers: it takes neither mouse nor focus, and showing it
// does not activate it.
TWCtrlFrameRect::TWCtrlFrameRect()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setFocusPolicy(Qt::NoFocus);
  // 150 out of 255 is an opacity of about 0.59, applied to the whole window, so the image itself
  // can be filled with opaque colours.
  setWindowOpacity(kAlpha / 255.0);
  setEnabled(false);
}

void TWCtrlFrameRect::DrawControl(QWidget* controle, TDrawingType type) {
  // The control's area on screen, one pixel at least.
  QRect r = RectangleEcran(controle);
  // A control of zero width or height would otherwise give a null image, on which QPainter cannot
  // paint.
  r.setWidth(std::max(r.width(), 1));
  r.setHeight(std::max(r.height(), 1));
  QRect f = r;
  std::vector<QRect> trouves;
  const bool recherche = type == dtFindFormControls || type == dtFindTVControls;
  if (type == dtControls) {
    for (QObject* objet : controle->children()) {
      if (auto* enfant = qobject_cast<QWidget*>(objet); enfant && !enfant->isWindow()) {
        // A child's geometry is relative to the control, so it is moved to screen coordinates
        // first. A child that sticks out enlarges the overlay instead of being cut off.
        f = f.united(enfant->geometry().translated(r.topLeft()));
      }
    }
  } else if (type == dtMargins) {
    if (AlignWithMargins(controle) && controle->parentWidget()) {
      const TMarges m = Margins(controle);
      // Margins lie outside the control: one of 100 by 20 with margins of 3 all round gives an
      // overlay of 106 by 26.
      f.adjust(-m.Left, -m.Top, m.Right, m.Bottom);
    }
  } else if (recherche && !ChercherIdentiques(controle, type, f, trouves)) {
    return;
  }
  FCouleur = EstControleAffiche(controle) || recherche ? kBleuClair : kOrangeFonce;
  setGeometry(f);
  FBitmap = QImage(f.size(), QImage::Format_ARGB32_Premultiplied);
  FBitmap.fill(FCouleur);
  if (recherche) {
    DessinerRecherche(controle, std::move(trouves));
  } else {
    DessinerControle(controle, type, r, f);
  }
  update();
}

bool TWCtrlFrameRect::ChercherIdentiques(QWidget* controle, TDrawingType type, QRect& cadre,
                                         std::vector<QRect>& trouves) const {
  if (!FArbre) return false;
  Cardinal noeud = type == dtFindFormControls ? FArbre->NoeudDeControle(controle) : FArbre->PremierNoeud();
  if (noeud == 0) return false;
  QWidget* conteneur = nullptr;
  // Climbs from the starting node to the nearest scrolling container whose native window exists.
  // The loop stops with noeud still on that container, and the children examined below are taken
  // from it.
  for (; noeud != 0; noeud = FArbre->PereDe(noeud)) {
    QWidget* candidat = FArbre->ControleDe(noeud);
    if (candidat && EstConteneurDefilant(candidat) && candidat->testAttribute(Qt::WA_WState_Created)) {
      conteneur = candidat;
      break;
    }
  }
  if (!conteneur) return false;
  cadre = RectangleEcran(conteneur);
  const char* classe = controle->metaObject()->className();
  for (const Cardinal fils : FArbre->FilsDe(noeud)) {
    const QWidget* candidat = FArbre->ControleDe(fils);
    // Compares the exact class name, so an instance of a derived class is not counted.
    if (!candidat || qstrcmp(candidat->metaObject()->className(), classe) != 0) continue;
    const QRect zone = RectangleEcran(candidat);
    cadre = cadre.united(zone);
    trouves.push_back(zone.translated(-cadre.topLeft()));
  }
  return true;
}

void TWCtrlFrameRect::DessinerRecherche(const QWidget* controle, std::vector<QRect> trouves) {
  QPainter peintre(&FBitmap);
  const auto nombre = static_cast<int32_t>(trouves.size());
  // The count was taken just before: with nothing found, the whole image is framed while the label
  // still says 0.
  if (trouves.empty()) trouves.push_back(FBitmap.rect());
  peintre.setBrush(Qt::NoBrush);
  for (const QRect& zone : trouves) {
    peintre.setPen(Qt::black);
    peintre.drawRect(zone.adjusted(0, 0, -1, -1));
    peintre.setPen(Qt::white);
    // White one pixel inside the black line, so the frame shows on light and dark backgrounds
    // alike.
    peintre.drawRect(zone.adjusted(1, 1, -2, -2));
  }
  QFont police = peintre.font();
  police.setPointSize(10);
  peintre.setFont(police);
  EcrireSurMarron(peintre, QPoint(0, 0),
                  Format(SControlesTrouves, {nombre, QString::fromLatin1(controle->metaObject()->className())}));
}

void TWCtrlFrameRect::DessinerControle(const QWidget* controle, TDrawingType type, const QRect& r, const QRect& f) {
  QPainter peintre(&FBitmap);
  // The control's corner inside the image. It is (0, 0) unless the overlay was enlarged: left and
  // top margins of 3 give (3, 3).
  const QPoint d = r.topLeft() - f.topLeft();
  const QRect c = QRect(QPoint(0, 0), controle->size()).translated(d);
  peintre.setBrush(Qt::NoBrush);
  peintre.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  peintre.drawRect(c.adjusted(0, 0, -1, -1));
  QFont police = peintre.font();
  police.setPointSize(8);
  police.setBold(true);
  peintre.setFont(police);
  const int32_t w0 = QFontMetrics(police).horizontalAdvance(u"0"_qs);
  const QColor rouge = CouleurQt(CouleurRouge(false));

  if (type == dtMargins) {
    // Equal sizes mean that the margins added nothing, and no red frame is drawn.
    if (AlignWithMargins(controle) && controle->parentWidget() && f.size() != r.size()) {
      Encadrer(peintre, FBitmap.rect(), rouge);
    }
    if (const TMarges p = Padding(controle); p != TMarges{}) {
      Encadrer(peintre, c.adjusted(p.Left, p.Top, -p.Right, -p.Bottom), kVert);
    }
  } else if (type == dtControl) {
    Encadrer(peintre, controle->contentsRect().translated(d), kVert);
  } else if (type == dtControls) {
    for (QObject* objet : controle->children()) {
      auto* enfant = qobject_cast<QWidget*>(objet);
      if (!enfant || enfant->isWindow()) continue;
      const QRect zone = enfant->geometry().translated(d);
      Encadrer(peintre, zone, EstControleAffiche(enfant) ? kVert : rouge);
      if (const int32_t ordre = OrdreTabulation(enfant); ordre >= 0) {
        const QString texte = QString::number(ordre);
        // Right-aligned, one digit's width short of the child's edge. With the edge at 99, a digit
        // of 6 and a text of 12, it starts at 100 - 6 - 12 = 82.
        EcrireSurMarron(
            peintre, QPoint(zone.right() + 1 - w0 - QFontMetrics(police).horizontalAdvance(texte), zone.top()), texte);
      }
    }
  }

  // Overflow of the parent: arrows on the sides it passes, then its frame.
  if (const QWidget* parent = controle->parentWidget(); parent && !controle->isWindow()) {
    // The parent's area from the overlay's own origin.
    const QRect p(QPoint(0, 0), parent->size());
    const QRect b = controle->geometry();
    if (!p.contains(b)) {
      // The arrow's side is one and a half digits, cut to whole pixels: a digit of 7 gives 10.
      const auto s = static_cast<int32_t>(std::trunc(w0 * 1.5));
      const int32_t x = (std::min(p.width(), FBitmap.width()) - s) / 2;
      const int32_t y = (std::min(p.height(), FBitmap.height()) - s) / 2;
      TCanvas canvas(peintre);
      const TColor couleur = CouleurRouge(false);
      if (b.left() < 0) DrawArrow(canvas, p.left(), y, s, kFlecheGauche, couleur, couleur);
      if (b.right() > p.right()) DrawArrow(canvas, p.right() + 1 - s, y, s, kFlecheDroite, couleur, couleur);
      if (b.bottom() > p.bottom()) DrawArrow(canvas, x, p.bottom() + 1 - s, s, kFlecheBas, couleur, couleur);
      if (b.top() < 0) DrawArrow(canvas, x, p.top(), s, kFlecheHaut, couleur, couleur);
      Encadrer(peintre, p, rouge);
    }
  }
}

void TWCtrlFrameRect::paintEvent(QPaintEvent* /*evenement*/) {
  QPainter peintre(this);
  peintre.drawImage(0, 0, FBitmap);
}

}  // namespace orvane
