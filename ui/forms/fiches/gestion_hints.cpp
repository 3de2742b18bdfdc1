/*
 * Shows hints in one reusable window instead of Qt's tool tips. An event filter on the application
 * catches a widget's tool-tip request, has the window measure the text and paint it into an image,
 * places it inside the work area and starts a timer that hides it; leaving the widget, a click, a
 * key, the wheel or deactivation hides it sooner. The static functions reach the current manager
 * through a file-level pointer, and AfficherHint falls back on QToolTip without one. CalcHintRect
 * has to run before ActivateHintData, because painting only copies the image it prepared.
 */
#include "ui/forms/fiches/gestion_hints.h"

#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QThread>
#include <QToolTip>

#include <algorithm>

namespace orvane {

namespace {

THintManager* g_manager = nullptr;

// How long a hint left alone stays (Qt's tool tips: 10 s).
constexpr int kDureeHint = 10000;

QString SansImages(const QString& html) {
  // The word boundary spares longer tag names that merely begin with img; only the tag is removed,
  // not the text around it.
  static const QRegularExpression image(u"<\\s*img\\b[^>]*>"_qs, QRegularExpression::CaseInsensitiveOption);
  QString sans = html;
  sans.remove(image);
  return sans;
}

}  // namespace

int32_t LargeurMiseEnPageHint(const QString& hint, int32_t largeurMaximale, int32_t dpi) {
  if (EstTexteHTML(hint)) {
    int32_t largeur = 0;
    ExtraireTexteHTML(hint, largeur, kLargeurHintParDefaut);
    // A width of 0 (or less) lays out nothing: the default then.
    return MettreAEchelleDPI(largeur > 0 ? largeur : kLargeurHintParDefaut, dpi);
  }
  // The default is scaled but the maximum is compared as given, so it must already be in scaled
  // pixels. Zero or less means no limit.
  const int32_t defaut = MettreAEchelleDPI(kLargeurHintParDefaut, dpi);
  return largeurMaximale > 0 ? std::min(largeurMaximale, defaut) : defaut;
}

// Tries the hint at the point and flips it by its full height or width when it passes the bottom
// or right edge: in a zone of 1000 by 800 at 0, 0, a hint of 200 by 50 at 900, 780 moves to 700,
// 730. When nothing had to be corrected, the given rectangle is returned with its own position,
// not the one tried.
QRect AjusterRectangleHint(const QRect& rectangle, const QPoint& point, const QRect& zone) {
  QRect r(point, rectangle.size());
  bool corrige = false;
  if (r.bottom() > zone.bottom()) r.translate(0, -r.height()), corrige = true;
  if (r.right() > zone.right()) r.translate(-r.width(), 0), corrige = true;
  // These follow the flips, which can push the hint past the left or top edge. The size is cut
  // last, so an oversized hint starts at the zone's edge and fills it.
  if (r.left() < zone.left()) r.moveLeft(zone.left()), corrige = true;
  if (r.top() < zone.top()) r.moveTop(zone.top()), corrige = true;
  if (r.width() > zone.width()) r.setWidth(zone.width()), corrige = true;
  if (r.height() > zone.height()) r.setHeight(zone.height()), corrige = true;
  return corrige ? r : rectangle;
}

TOvHintCommun::TOvHintCommun(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  // Kept out of activation, focus and mouse input, so that the window's appearance does not cause
  // the very events on which the manager hides it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  FDocument.SetDocMargin(0);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

QRect TOvHintCommun::CalcHintRect(int32_t largeurMaximale, const QString& hint) {
  QWidget* active = QApplication::activeWindow();
  // The active window supplies the scale; without one, the empty rectangle makes Montrer hide any
  // hint.
  if (!active) return QRect();
  const int32_t dpi = CurrentPPI(active);
  FMargeHorizontale = MettreAEchelleDPI(3, dpi);
  FMargeVerticale = MettreAEchelleDPI(1, dpi);
  QFont police = QToolTip::font();
  police.setPointSize(8);
  police.setBold(false);
  police.setItalic(false);
  police.setUnderline(false);
  police.setStrikeOut(false);
  const QColor couleurTexte = CouleurQt(CouleurTexte(true));
  const int32_t largeur = LargeurMiseEnPageHint(hint, largeurMaximale, dpi);
  if (EstTexteHTML(hint)) {
    int32_t ignoree = 0;
    const QString source = SansImages(ExtraireTexteHTML(hint, ignoree, kLargeurHintParDefaut));
    // The source acts as a cache key: the same HTML is not measured again, and its image is reused
    // while its size still matches.
    if (source != FDocument.HTMLString()) {
      FDocument.SetHTMLString(source);
      FDocument.ColorBack = CouleurFond();
      FDocument.ColorFont = CouleurTexte(true);
      FDocument.SetDefaultFont(police);
      FDocument.SetDocMargin(FMargeHorizontale);
      const QRect zone = Ecrans().ZoneTravailDe(active);
      FRectangleHint = FDocument.Mesurer(QRect(0, 0, largeur, zone.height()), FOptionsDessin | doCalcSize);
      FRectangleHint.moveTopLeft(QPoint(0, 0));
    } else if (FTampon.size() == FRectangleHint.size()) {
      return FRectangleHint;
    }
    // At least one pixel each way, since a painter cannot open on a null image.
    FTampon = QImage(FRectangleHint.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    FTampon.fill(CouleurQt(CouleurFond()));
    {
      QPainter peintre(&FTampon);
      FDocument.Draw(peintre, FRectangleHint, FOptionsDessin);
    }
    return FRectangleHint;
  }
  // The plain text replaces the stored rectangle and image, so the cache key goes too; otherwise
  // the earlier HTML hint, shown again, would take this text's size.
  FDocument.SetHTMLString(QString());
  const QFontMetrics mesure(police);
  const QRect texte = mesure.boundingRect(QRect(0, 0, largeur, 0), Qt::TextWordWrap | Qt::AlignLeft, hint);
  // Margins are added outside the wrapped text: 120 by 30 with margins of 3 and 1 gives 126 by 32.
  FRectangleHint = QRect(0, 0, texte.width() + 2 * FMargeHorizontale, texte.height() + 2 * FMargeVerticale);
  FTampon = QImage(FRectangleHint.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  FTampon.fill(Qt::white);
  {
    QPainter peintre(&FTampon);
    peintre.setFont(police);
    peintre.setPen(couleurTexte);
    peintre.drawText(FRectangleHint.adjusted(FMargeHorizontale, FMargeVerticale, -FMargeHorizontale, -FMargeVerticale),
                     Qt::TextWordWrap | Qt::AlignLeft, hint);
  }
  return FRectangleHint;
}

void TOvHintCommun::ActivateHintData(const QRect& rectangle, const QString& hint, const QPoint* point) {
  FTexte = hint;
  QPoint souris;
  if (!point && !Ecrans().PositionSouris(souris)) souris = rectangle.topLeft();
  const QPoint centre = point ? *point : souris;
  const QRect zone = Ecrans().ZoneTravailEn(rectangle.topLeft());
  setGeometry(AjusterRectangleHint(rectangle, centre, zone));
  show();
  update();
}

// Widgets may only be touched on the application's thread; when this is false, Masquer leaves the
// window showing.
bool TOvHintCommun::ShouldHideHint() const { return QThread::currentThread() == qApp->thread(); }

void TOvHintCommun::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  const QRect client = rect();
  peintre.fillRect(client, palette().color(QPalette::Window));
  // A larger window centres the image; a smaller one, cut to the work area, shows it from its
  // top-left corner.
  QPoint origine(0, 0);
  if (FTampon.width() < client.width()) origine.setX((client.width() - FTampon.width()) / 2);
  if (FTampon.height() < client.height()) origine.setY((client.height() - FTampon.height()) / 2);
  peintre.drawImage(origine, FTampon);
  peintre.setPen(CouleurQt(CouleurTrait()));
  // The outline is drawn one pixel beyond the rectangle's size, hence the reduction that keeps its
  // right and bottom sides visible.
  peintre.drawRect(client.adjusted(0, 0, -1, -1));
}

THintManager::THintManager() {
  g_manager = this;
  FMinuterie.setSingleShot(true);
  QObject::connect(&FMinuterie, &QTimer::timeout, this, [this] { Masquer(); });
  if (!qApp) return;
  QPalette p = QToolTip::palette();
  p.setColor(QPalette::ToolTipBase, Qt::white);
  QToolTip::setPalette(p);
  QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
  qApp->installEventFilter(this);
}

THintManager::~THintManager() {
  if (qApp) qApp->removeEventFilter(this);
  // Destroying an older manager must not unregister a newer one.
  if (g_manager == this) g_manager = nullptr;
}

THintManager* THintManager::Instance() { return g_manager; }

TOvHintCommun* THintManager::FenetreHint() {
  // Made at the first hint and then kept, as CalcHintRect reuses the previous document and image.
  if (!FFenetre) FFenetre = std::make_unique<TOvHintCommun>();
  return FFenetre.get();
}

QString THintManager::TexteHint(const QString& hint) {
  if (!Qt::mightBeRichText(hint)) return hint;
  return SansImages(hint);
}

bool THintManager::FAnnule = false;
QPoint THintManager::FPositionAnnulation;

void THintManager::AfficherHint(QWidget* widget, const QPoint& position, const QString& hint) {
  if (g_manager) {
    g_manager->Montrer(widget, position, hint);
    return;
  }
  int32_t largeur = 0;
  QToolTip::showText(position, TexteHint(ExtraireTexteHTML(hint, largeur, kLargeurHintParDefaut)), widget);
}

void THintManager::CacherHint() {
  QToolTip::hideText();
  if (g_manager) g_manager->Masquer();
  FAnnule = true;
  FPositionAnnulation = QCursor::pos();
}

// The cancellation is lifted only when asked about: set at 100, 100, it holds while the pointer is
// found there and ends once a call finds it at 101, 100. Coming back later does not restore it.
bool THintManager::HintAnnule() {
  if (FAnnule && QCursor::pos() != FPositionAnnulation) FAnnule = false;
  return FAnnule;
}

void THintManager::Montrer(QWidget* widget, const QPoint& position, const QString& hint) {
  TOvHintCommun* fenetre = FenetreHint();
  const QRect zone = Ecrans().ZoneTravailEn(position);
  const QRect taille = fenetre->CalcHintRect(zone.width(), hint);
  if (taille.isEmpty()) {
    Masquer();
    return;
  }
  FWidget = widget;
  // Below the pointer, as tool tips come.
  const QRect rectangle(position + QPoint(0, MettreAEchelle(20)), taille.size());
  fenetre->ActivateHintData(rectangle, hint, &position);
  // Starting a running timer restarts it, so a new hint gets its full time.
  FMinuterie.start(kDureeHint);
}

void THintManager::Masquer() {
  FMinuterie.stop();
  FWidget = nullptr;
  if (FFenetre && FFenetre->isVisible() && FFenetre->ShouldHideHint()) FFenetre->hide();
}

// Returning true consumes the request, so Qt shows no tool tip of its own; the events that hide a
// hint still go on to their targets.
bool THintManager::eventFilter(QObject* objet, QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::ToolTip: {
      // An application filter also sees objects that are not widgets, and the cast below relies on
      // this test.
      if (!objet->isWidgetType()) return false;
      // A cancelled hint stays away while the mouse rests where it was.
      if (HintAnnule()) return true;
      auto* widget = static_cast<QWidget*>(objet);
      const QString hint = widget->toolTip();
      // An empty hint: the widget answers the request itself, or none shows.
      if (hint.isEmpty()) return false;
      Montrer(widget, static_cast<QHelpEvent*>(evenement)->globalPos(), hint);
      return true;
    }
    case QEvent::Leave:
      // Only the widget whose hint is showing counts; leaving another one changes nothing.
      if (objet == FWidget) Masquer();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ApplicationDeactivate:
      if (FWidget) Masquer();
      break;
    default: break;
  }
  return false;
}

}  // namespace orvane
