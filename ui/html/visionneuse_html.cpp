#include "ui/html/visionneuse_html.h"

#include "application/parametres/options_orvane.h"
#include "application/skin/gestion_cache_images.h"
#include "foundation/systeme/processus.h"
#include "foundation/text/texte_html.h"
#include "platform/dossiers_xdg.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/alignement.h"
#include "ui/drawing/image_png.h"
#include "ui/html/debogueurs_html.h"
#include "ui/html/ouvrir_lien.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QHelpEvent>
#include <QTextLayout>
#include <QToolTip>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryFile>
#include <QWheelEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvane {

namespace {

// A width at which no line of a document wraps.
constexpr qreal kLargeurSansRetour = 1'000'000;

// The scheme of the cache's pictures in a prepared document.
constexpr char16_t kSchemaCache[] = u"resourceid";

IPtr<IGestionCacheImages> CacheImages() {
  IPtr<IGestionCacheImages> cache;
  TSingletonDictionnaireExtensions::TryGetExtension(cache);
  return cache;
}

// The delays of the viewer's timers.
constexpr int kDelaiRetaille = 50;
constexpr int kDelaiAjout = 50;
constexpr int kDelaiZoom = 500;
constexpr int kDelaiDefilement = 500;
// The vertical step of the arrow keys.
constexpr int kPasFleche = 10;

// The popup menu's items, in order; the first nine show only with the
// library option debug.
enum TItemMenu {
  imContoursBlocs,
  imContoursInlines,
  imParents,
  imDebogueur,
  imSource,
  imSauver,
  imExtraire,
  imNavigation,
  imRecharger,
  imSeparateur,
  imCopier,
  kNombreItemsMenu
};
constexpr const char16_t* kLibellesMenu[kNombreItemsMenu] = {u"Afficher les contours des blocs",
                                                             u"Afficher les contours des inlines",
                                                             u"Afficher les parents",
                                                             u"Voir debugger",
                                                             u"Voir le source",
                                                             u"SaveToFile",
                                                             u"Extraire le texte",
                                                             u"Navigation automatique",
                                                             u"Recharger",
                                                             u"",
                                                             u"Copier la sélection"};

// The zoom kept by the document: none outside 0.25 to 8, a whole number
// for one within 0.1 of it.
std::optional<double> ZoomBorne(double zoom) {
  if (zoom < 0.25 || zoom > 8) return std::nullopt;
  return std::abs(zoom - std::round(zoom)) < 0.1 ? std::round(zoom) : zoom;
}

// The value of a quoted or bare attribute, from its match.
QString ValeurAttribut(const QRegularExpressionMatch& m) {
  for (int i = 1; i <= 3; ++i)
    if (m.capturedStart(i) >= 0) return m.captured(i);
  return QString();
}

// The viewer's document: every resource it asks for goes to the viewer
// alone. QTextDocument's own fallback would read local files (and data
// addresses) named by style sheets, backgrounds or images.
class TDocumentViewer : public QTextDocument {
 public:
  explicit TDocumentViewer(TOvHTMLViewer* viewer) : QTextDocument(viewer), viewer_(viewer) {}

 protected:
  QVariant loadResource(int type, const QUrl& nom) override { return viewer_->loadResource(type, nom); }

 private:
  TOvHTMLViewer* viewer_;
};

}  // namespace

QString TOvHTMLViewer::PreparerImagesCache(const QString& html, bool avecCache) {
  static const QRegularExpression image(uR"(<img\b[^>]*>)"_qs, QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression ressource(uR"re(\bresourceid\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>/]+)))re"_qs,
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression source(uR"re(\bsrc\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'>/]+))re"_qs,
                                         QRegularExpression::CaseInsensitiveOption);
  return RemplacerCorrespondances(html, image, [&](const QRegularExpressionMatch& m) {
    QString element = m.captured();
    element.remove(source);
    const QRegularExpressionMatch r = ressource.match(element);
    if (!r.hasMatch()) return element;
    if (!avecCache) return u"X"_qs;
    QUrl url;
    url.setScheme(QString::fromUtf16(kSchemaCache));
    url.setPath(ValeurAttribut(r));
    element.replace(r.capturedStart(), r.capturedLength(),
                    u"src=\""_qs + url.toString(QUrl::FullyEncoded).toHtmlEscaped() + u'"');
    return element;
  });
}

TOvHTMLViewer::TOvHTMLViewer(QWidget* parent) : QTextBrowser(parent), TDelegationSkinnable(this) {
  setDocument(new TDocumentViewer(this));
  setReadOnly(true);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  // The parent's colour shows through.
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  for (QTimer* t : {&FTimerRetaille, &FTimerZoom, &FTimerAjout, &FTimerDefilement}) t->setSingleShot(true);
  FTimerRetaille.setInterval(kDelaiRetaille);
  FTimerAjout.setInterval(kDelaiAjout);
  FTimerZoom.setInterval(kDelaiZoom);
  FTimerDefilement.setInterval(kDelaiDefilement);
  QObject::connect(&FTimerRetaille, &QTimer::timeout, this, [this] { SizeToDocument(0); });
  QObject::connect(&FTimerAjout, &QTimer::timeout, this, [this] { SizeToDocument(1); });
  QObject::connect(&FTimerZoom, &QTimer::timeout, this, [this] {
    FIndicateurZoom.clear();
    ReloadDocument();
    if (OnPostZoom) OnPostZoom(*this);
    viewport()->update();
  });
  QObject::connect(&FTimerDefilement, &QTimer::timeout, this, [this] {
    if (OnPostScroll) OnPostScroll(*this);
  });
  QObject::connect(this, &QTextBrowser::anchorClicked, this, &TOvHTMLViewer::SuivreLien);
}

TOvHTMLViewer::~TOvHTMLViewer() { BasculerDebogueur(false); }

void TOvHTMLViewer::SetAutoScroll(bool valeur) {
  FAutoScroll = valeur;
  AppliquerReglages();
}

void TOvHTMLViewer::SetRemoveScroll(bool valeur) {
  FRemoveScroll = valeur;
  AppliquerReglages();
}

void TOvHTMLViewer::SetCompactMode(bool valeur) {
  if (FCompactMode == valeur) return;
  FCompactMode = valeur;
  ReloadDocument();
}

void TOvHTMLViewer::SetHTMLFontSize(bool valeur) {
  if (FHTMLFontSize == valeur) return;
  FHTMLFontSize = valeur;
  ReloadDocument();
}

void TOvHTMLViewer::SetSelectText(bool valeur) {
  FSelectText = valeur;
  setTextInteractionFlags(valeur ? Qt::TextBrowserInteraction : Qt::LinksAccessibleByMouse);
  if (!valeur) ClearSelection();
}

void TOvHTMLViewer::AppliquerReglages() {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(FRemoveScroll || !FAutoScroll ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

int32_t TOvHTMLViewer::LargeurBarre() const {
  return FRemoveScroll ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TOvHTMLViewer::SizeToDocument(int32_t modeDefilement) {
  FTimerRetaille.stop();
  const int32_t position = verticalScrollBar()->value();
  AjusterTaille();
  QScrollBar* barre = verticalScrollBar();
  if (modeDefilement == 0)
    barre->setValue(0);
  else if (modeDefilement == 1)
    barre->setValue(barre->maximum());
  else
    barre->setValue(position);
}

bool TOvHTMLViewer::AppendHTMLString(const QString& html) {
  if (html.trimmed().isEmpty()) return false;
  FSource += html;
  SetTexteHTML(FSource);
  FTimerAjout.start();
  return true;
}

void TOvHTMLViewer::ReloadDocument() {
  const int32_t position = verticalScrollBar()->value();
  SetTexteHTML(FSource);
  SizeToDocument(-1);
  verticalScrollBar()->setValue(position);
}

void TOvHTMLViewer::SelectAll() {
  if (!FSelectText) return;
  selectAll();
}

QString TOvHTMLViewer::GetSelectedText() const {
  QString texte = textCursor().selection().toPlainText();
  texte.replace(u"\r\n"_qs, u"\n"_qs);
  texte.replace(QChar::ParagraphSeparator, u'\n');
  texte.replace(QChar::LineSeparator, u'\n');
  texte.replace(u'\n', u"\r\n"_qs);
  return texte;
}

void TOvHTMLViewer::ClearSelection() {
  QTextCursor curseur = textCursor();
  curseur.clearSelection();
  setTextCursor(curseur);
}

void TOvHTMLViewer::SuivreLien(const QUrl& lien) {
  if (!FEditable) return;
  const QString texte = lien.toString();
  bool executer = true;
  if (OnBeforeBrowse) OnBeforeBrowse(*this, texte, executer);
  if (executer) OuvrirLien(texte);
}

void TOvHTMLViewer::SetZoom(double zoom) { FZoom = ZoomBorne(zoom).value_or(FZoom); }

double TOvHTMLViewer::ZoomApresPas(double zoom, bool plus) {
  return ZoomBorne(zoom <= 1 ? (plus ? zoom * 2 : zoom / 2) : (plus ? zoom + 1 : zoom - 1)).value_or(zoom);
}

bool TOvHTMLViewer::ZoomPermis() const {
  if (OptionsLibrairies().debug) return true;
  const QFontMetrics m(font());
  return width() >= 50 * m.horizontalAdvance(u'0') && height() >= 10 * m.height();
}

QString TOvHTMLViewer::SauverSource() const {
  const QString stem =
      u"Html %1 - %2"_qs.arg(QCoreApplication::applicationName(),
                             QLocale::c().toString(QDateTime::currentDateTime(), u"dddd d MMMM hh'h'mm ss"_qs));
  QTemporaryFile fichier(plateforme::DossierTemporaire() + u'/' + stem + u" XXXXXX.html"_qs);
  fichier.setAutoRemove(false);
  if (!fichier.open()) return QString();
  QString texte = FSource;
  texte.replace(u"\r\n"_qs, u"\n"_qs);
  texte.replace(u'\n', u"\r\n"_qs);
  if (!texte.isEmpty() && !texte.endsWith(u"\r\n"_qs)) texte += u"\r\n"_qs;
  const QByteArray octets = texte.toUtf8();
  if (fichier.write(octets) != octets.size()) {
    fichier.remove();
    return QString();
  }
  return fichier.fileName();
}

void TOvHTMLViewer::ShowSource() {
  IPtr<IInstanciateurMemoDebugger> fabrique;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique) || !fabrique) return;
  const IPtr<IHTMLMemoDebug> memo = fabrique->Creer(this);
  if (!memo) return;
  QPointer<TOvHTMLViewer> moi(this);
  QRect zone(mapToGlobal(QPoint(0, 0)), size());
  memo->ShowSource(FSource, zone, [moi](const QString& texte) {
    if (moi) moi->LoadHTMLString(texte);
  });
}

void TOvHTMLViewer::BasculerDebogueur(bool ouvrir) {
  if (!ouvrir) {
    // The debugger's window is a component: freed here, not by its count.
    if (IHtmlTVDebugger* debogueur = FDebogueur.Detacher()) delete debogueur->GetForm();
    FDocumentDebogueur.reset();
    return;
  }
  if (FDebogueur) return;
  IPtr<IInstanciateurTVDebugger> fabrique;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique) || !fabrique) return;
  FDebogueur = fabrique->Creer(this);
  if (!FDebogueur) return;
  QWidget* fiche = FDebogueur->GetForm();
  // Closed, its window is gone: forgotten without a release.
  QObject::connect(fiche, &QObject::destroyed, this, [this] { FDebogueur.Detacher(); });
  FDebogueur->LoadTree();
  fiche->show();
}

bool TOvHTMLViewer::ItemCoche(int32_t item) const { return FMenu && FMenu->actions().value(item)->isChecked(); }

void TOvHTMLViewer::DessinerContours(QPainter& peintre, bool blocs, bool inlines) const {
  const QPointF decalage(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  QAbstractTextDocumentLayout* mise = document()->documentLayout();
  for (QTextBlock bloc = document()->begin(); bloc.isValid(); bloc = bloc.next()) {
    const QRectF rect = mise->blockBoundingRect(bloc).translated(decalage);
    if (blocs) {
      peintre.setPen(QPen(Qt::red, 1));
      peintre.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    const QTextLayout* lignes = bloc.layout();
    if (!inlines || !lignes) continue;
    peintre.setPen(QPen(QColor(Qt::green), 1));
    // Each run of one format, cut by the lines it spans.
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const int debut = it.fragment().position() - bloc.position();
      const int fin = debut + it.fragment().length();
      for (int i = 0; i < lignes->lineCount(); ++i) {
        const QTextLine ligne = lignes->lineAt(i);
        const int a = std::max(debut, ligne.textStart());
        const int b = std::min(fin, ligne.textStart() + ligne.textLength());
        if (a >= b) continue;
        const qreal x1 = ligne.cursorToX(a);
        const qreal x2 = ligne.cursorToX(b);
        peintre.drawRect(
            QRectF(rect.left() + std::min(x1, x2), rect.top() + ligne.y(), std::abs(x2 - x1), ligne.height())
                .adjusted(0, 0, -1, -1));
      }
    }
  }
}

bool TOvHTMLViewer::viewportEvent(QEvent* evenement) {
  if (evenement->type() != QEvent::ToolTip) return QTextBrowser::viewportEvent(evenement);
  const auto* aide = static_cast<QHelpEvent*>(evenement);
  // The title of the text right under the point, none beside the text.
  QString bulle;
  const QPointF point = aide->pos() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const int position = document()->documentLayout()->hitTest(point, Qt::ExactHit);
  const QTextBlock bloc = document()->findBlock(std::max(position, 0));
  for (auto it = bloc.begin(); position >= 0 && !it.atEnd(); ++it)
    if (it.fragment().contains(position)) bulle = it.fragment().charFormat().toolTip();
  if (OnHint) OnHint(*this, bulle);
  if (bulle.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(aide->globalPos(), bulle, viewport());
  return true;
}

QMenu* TOvHTMLViewer::MenuContextuel() {
  if (FMenu) return FMenu;
  FMenu = new QMenu(this);
  for (int i = 0; i < kNombreItemsMenu; ++i) {
    if (i == imSeparateur) {
      FMenu->addSeparator();
      continue;
    }
    QAction* action = FMenu->addAction(QString::fromUtf16(kLibellesMenu[i]));
    action->setCheckable(i == imContoursBlocs || i == imContoursInlines || i == imDebogueur || i == imNavigation);
    QObject::connect(action, &QAction::triggered, this, [this, i](bool coche) {
      switch (i) {
        case imContoursBlocs:
        case imContoursInlines:
        case imParents: viewport()->update(); break;
        case imDebogueur: BasculerDebogueur(coche); break;
        case imSource: ShowSource(); break;
        case imSauver: {
          const QString chemin = SauverSource();
          if (!chemin.isEmpty()) ExecuterShell(chemin, u"open"_qs);
          break;
        }
        case imExtraire: {
          IPtr<IInstanciateurMemoDebugger> fabrique;
          if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique) || !fabrique) break;
          if (const IPtr<IHTMLMemoDebug> memo = fabrique->Creer(this)) {
            QRect zone(mapToGlobal(QPoint(0, 0)), size());
            memo->ShowSource(cursorForPosition(FPointMenu).block().text(), zone, nullptr);
          }
          break;
        }
        case imRecharger: ReloadDocument(); break;
        case imCopier: TOvClipboard::SetAsText(GetSelectedText()); break;
        default: break;
      }
    });
  }
  return FMenu;
}

void TOvHTMLViewer::PreparerMenu() {
  const QList<QAction*> actions = MenuContextuel()->actions();
  const bool debug = OptionsLibrairies().debug;
  for (int i = 0; i < imSeparateur; ++i) actions[i]->setVisible(debug);
  actions[imDebogueur]->setChecked(FDebogueur != nullptr);
  actions[imNavigation]->setEnabled(FDebogueur != nullptr);
  actions[imSeparateur]->setVisible(debug && FSelectText);
  actions[imCopier]->setVisible(FSelectText);
  actions[imCopier]->setEnabled(textCursor().hasSelection());
  if (OnBeforePopup) OnBeforePopup(*this);
}

void TOvHTMLViewer::contextMenuEvent(QContextMenuEvent* evenement) {
  FPointMenu = evenement->pos();
  PreparerMenu();
  FMenu->popup(evenement->globalPos());
  evenement->accept();
}

void TOvHTMLViewer::keyPressEvent(QKeyEvent* evenement) {
  const bool ctrl = (evenement->modifiers() & Qt::ControlModifier) != 0;
  QScrollBar* barre = verticalScrollBar();
  switch (evenement->key()) {
    case Qt::Key_0:
      if (ctrl) {
        SetZoom(1);
        ReloadDocument();
      }
      break;
    case Qt::Key_A:
      if (ctrl) SelectAll();
      break;
    case Qt::Key_C:
      if (ctrl && FSelectText && textCursor().hasSelection()) TOvClipboard::SetAsText(GetSelectedText());
      break;
    case Qt::Key_Home: barre->setValue(0); break;
    case Qt::Key_End: barre->setValue(barre->maximum()); break;
    case Qt::Key_Up: barre->setValue(barre->value() - kPasFleche); break;
    case Qt::Key_Down: barre->setValue(barre->value() + kPasFleche); break;
    case Qt::Key_PageUp: barre->setValue(barre->value() - viewport()->height()); break;
    case Qt::Key_PageDown: barre->setValue(barre->value() + viewport()->height()); break;
    default: break;
  }
  evenement->accept();
}

void TOvHTMLViewer::wheelEvent(QWheelEvent* evenement) {
  if ((evenement->modifiers() & Qt::ControlModifier) == 0) {
    QTextBrowser::wheelEvent(evenement);
    return;
  }
  if (!ZoomPermis() || evenement->angleDelta().y() == 0) {
    evenement->ignore();
    return;
  }
  SetZoom(ZoomApresPas(FZoom, evenement->angleDelta().y() > 0));
  FIndicateurZoom =
      FZoom == std::round(FZoom) ? u"X %1"_qs.arg(static_cast<int>(FZoom)) : u"X %1"_qs.arg(FZoom, 0, 'f', 2);
  FTimerZoom.start();
  viewport()->update();
  evenement->accept();
}

void TOvHTMLViewer::mouseMoveEvent(QMouseEvent* evenement) {
  QTextBrowser::mouseMoveEvent(evenement);
  if (!anchorAt(evenement->position().toPoint()).isEmpty()) viewport()->setCursor(FCursorEdit);
}

void TOvHTMLViewer::scrollContentsBy(int dx, int dy) {
  QTextBrowser::scrollContentsBy(dx, dy);
  if (OnPostScroll) FTimerDefilement.start();
}

void TOvHTMLViewer::resizeEvent(QResizeEvent* evenement) {
  QTextBrowser::resizeEvent(evenement);
  if (FTailleAuDocument && size() != FTailleAjustee) FTimerRetaille.start();
}

void TOvHTMLViewer::SetEspacementLignes(TypeEspacementLignes espacement) { FEspacement = espacement; }

void TOvHTMLViewer::SetTexteHTML(const QString& html) {
  FSource = html;
  QFont police = font();
  if (police.pointSizeF() > 0) police.setPointSizeF(police.pointSizeF() * FZoom);
  document()->setDefaultFont(police);
  setHtml(PreparerImagesCache(html, CacheImages() != nullptr));
  if (!FHTMLFontSize || FZoom != 1) {
    // Explicit sizes follow the zoom, or give way to the viewer's size.
    for (QTextBlock bloc = document()->begin(); bloc.isValid(); bloc = bloc.next())
      for (auto it = bloc.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        QTextCharFormat format = fragment.charFormat();
        if (!FHTMLFontSize)
          format.setFontPointSize(police.pointSizeF());
        else if (format.hasProperty(QTextFormat::FontPointSize))
          format.setFontPointSize(format.fontPointSize() * FZoom);
        else
          continue;
        QTextCursor c(document());
        c.setPosition(fragment.position());
        c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        c.setCharFormat(format);
      }
  }
  if (FEspacement == lsNormal && !FCompactMode) return;
  QTextCursor curseur(document());
  curseur.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setTopMargin(0);
  format.setBottomMargin(0);
  format.setLineHeight(100, QTextBlockFormat::SingleHeight);
  curseur.mergeBlockFormat(format);
}

QSizeF TOvHTMLViewer::TailleDocument(qreal largeur) {
  document()->setTextWidth(largeur);
  return QSizeF(largeur, document()->size().height());
}

void TOvHTMLViewer::SetMaxSize(int32_t largeur, int32_t hauteur) {
  FMaxSize = QSize(std::max(largeur, 0), std::max(hauteur, 0));
  FTailleAuDocument = true;
  AjusterTaille();
}

bool TOvHTMLViewer::LoadHTMLString(const QString& html) {
  BasculerDebogueur(false);
  SetTexteHTML(html);
  AjusterTaille();
  verticalScrollBar()->setValue(0);
  if (OnDocumentLoaded) OnDocumentLoaded(*this);
  return !document()->isEmpty();
}

void TOvHTMLViewer::AjusterTaille() {
  if (!FTailleAuDocument) return;
  QTextDocument* doc = document();
  const int32_t barre = LargeurBarre();
  qreal largeur = FMaxSize.width() > 0 ? std::max(FMaxSize.width() - barre, 0) : 0;
  if (largeur <= 0) {
    // A copy laid out without wrapping: its widest line gives the width (the
    // view's own document follows the view's width).
    TDocumentViewer mesure(this);
    mesure.setDefaultFont(doc->defaultFont());
    mesure.setDocumentMargin(doc->documentMargin());
    QTextCursor(&mesure).insertFragment(QTextDocumentFragment(doc));
    mesure.setTextWidth(kLargeurSansRetour);
    largeur = std::ceil(mesure.idealWidth() + 2 * mesure.documentMargin());
  } else {
    // The width the document really takes at that width, lines wrapped.
    TailleDocument(largeur);
    largeur = std::min(largeur, std::ceil(doc->idealWidth() + 2 * doc->documentMargin()));
  }
  const QSizeF taille = TailleDocument(largeur);
  const int32_t hauteurDocument = std::min(static_cast<int32_t>(std::ceil(taille.height())), kHauteurMesureMaximale);
  int32_t hauteur = hauteurDocument;
  if (FMaxSize.height() > 0) hauteur = std::min(hauteur, FMaxSize.height());
  const bool avecBarre = FAutoScroll && !FRemoveScroll && hauteur < hauteurDocument;
  setVerticalScrollBarPolicy(avecBarre ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // A bounded width keeps the bar's room, shown or not.
  const int32_t ajout = FMaxSize.width() > 0 || avecBarre ? barre : 0;
  FTailleAjustee = QSize(static_cast<int32_t>(std::ceil(largeur)) + ajout, hauteur);
  // An aligned viewer takes only the side its alignment leaves free.
  switch (Align(this)) {
    case alNone: resize(FTailleAjustee); break;
    case alTop:
    case alBottom: resize(width(), FTailleAjustee.height()); break;
    case alLeft:
    case alRight: resize(FTailleAjustee.width(), height()); break;
    default: break;
  }
  updateGeometry();
}

void TOvHTMLViewer::SetContourDebug(int32_t options) {
  FContourDebug = options;
  viewport()->update();
}

void TOvHTMLViewer::paintEvent(QPaintEvent* evenement) {
  QTextBrowser::paintEvent(evenement);
  QPainter peintre(viewport());
  if (FContourDebug != 0) DessinerContourDebug(peintre, this, FContourDebug, 0, 0);
  if (ItemCoche(imContoursBlocs) || ItemCoche(imContoursInlines))
    DessinerContours(peintre, ItemCoche(imContoursBlocs), ItemCoche(imContoursInlines));
  if (!FIndicateurZoom.isEmpty()) {
    // White with a dark grey outline, in the middle of the visible area.
    QFont police = font();
    police.setPointSize(48);
    if (QFontMetrics(police).horizontalAdvance(FIndicateurZoom) > viewport()->width()) police.setPointSize(12);
    const QFontMetrics m(police);
    const QRect zone = viewport()->rect();
    QPainterPath chemin;
    chemin.addText(zone.center().x() - m.horizontalAdvance(FIndicateurZoom) / 2,
                   zone.center().y() + (m.ascent() - m.descent()) / 2, police, FIndicateurZoom);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.strokePath(chemin, QPen(QColor(0x44, 0x44, 0x44), 3));
    peintre.fillPath(chemin, Qt::white);
  }
  if (OnAfterDraw) OnAfterDraw(*this);
}

QSize TOvHTMLViewer::sizeHint() const { return FTailleAuDocument ? FTailleAjustee : QTextBrowser::sizeHint(); }

QVariant TOvHTMLViewer::loadResource(int type, const QUrl& nom) {
  if (type != QTextDocument::ImageResource || nom.scheme() != QStringView(kSchemaCache)) return QVariant();
  const IPtr<IGestionCacheImages> cache = CacheImages();
  const TGraphic* image = cache ? cache->Image(nom.path()) : nullptr;
  if (!image || image->Vide()) return QVariant();
  return image->Image();
}

}  // namespace orvane
