// The HTML viewer: a read-only text view that shows an HTML document set
// from a string, takes its parent's colour, and loads nothing from outside
// (no image, style sheet or link is fetched; links are not followed). The
// one picture it shows is that of the image cache named by the attribute
// "resourceid" of an image element; without a registered cache the element
// reads "X". It computes the size its document needs for a given width;
// once given a maximum size, it sizes itself to its laid-out document
// within that size at each load. It is skinnable (ISkinnable through its
// holder) and, with its debugging option on, draws the diagnostic outline.
//
//   TOvHTMLViewer viewer(parent);
//   viewer.SetTexteHTML(html);
//   const QSizeF taille = viewer.TailleDocument(500);
//   viewer.SetMaxSize(parent->width(), 65535);
//   if (viewer.LoadHTMLString(html)) ...      // sized to the document
//
// It scrolls its document (Home, End and arrows), selects and copies text
// (Ctrl+A, Ctrl+C, the popup menu's "Copier la sélection"; lines joined by
// CR LF), zooms with Ctrl and the wheel (Ctrl+0: back to 1) and hands a
// clicked link, unless OnBeforeBrowse cancels it, to OuvrirLien's safe
// form. With the library option debug, its popup menu offers the outlines,
// the source, its saving and the debuggers found in the registry.
//
//   viewer.OnBeforeBrowse = [](TOvHTMLViewer&, const QString& lien, bool& executer) { ... };
//   viewer.OnPostZoom = [](TOvHTMLViewer& v) { ... };
//
// Main thread only.
#pragma once

#include "ui/drawing/skin/skinnable.h"
#include "ui/html/document_html.h"

#include <QSize>
#include <QSizeF>
#include <QTextBrowser>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QPainter;

namespace orvane {

class IHtmlTVDebugger;

class TOvHTMLViewer : public QTextBrowser, public TDelegationSkinnable {
 public:
  using TNotification = std::function<void(TOvHTMLViewer& viewer)>;
  using TAvantNavigation = std::function<void(TOvHTMLViewer& viewer, const QString& lien, bool& executer)>;
  using TSurBulle = std::function<void(TOvHTMLViewer& viewer, QString& bulle)>;

  explicit TOvHTMLViewer(QWidget* parent = nullptr);
  ~TOvHTMLViewer() override;

  // A vertical scroll bar shows when the document is higher than the
  // viewer (true at creation).
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool valeur);
  // No scroll bar is ever reserved nor shown (false at creation).
  bool RemoveScroll() const { return FRemoveScroll; }
  void SetRemoveScroll(bool valeur);
  // No blank line around paragraphs (false at creation).
  bool CompactMode() const { return FCompactMode; }
  void SetCompactMode(bool valeur);
  // Links can be followed (true at creation).
  bool Editable() const { return FEditable; }
  void SetEditable(bool valeur) { FEditable = valeur; }
  // Text can be selected and copied (true at creation).
  bool SelectText() const { return FSelectText; }
  void SetSelectText(bool valeur);
  // The cursor over links (the pointing hand at creation).
  Qt::CursorShape CursorEdit() const { return FCursorEdit; }
  void SetCursorEdit(Qt::CursorShape curseur) { FCursorEdit = curseur; }
  // The document's own font sizes apply; false: every text in the
  // viewer's font size (true at creation).
  bool HTMLFontSize() const { return FHTMLFontSize; }
  void SetHTMLFontSize(bool valeur);

  // A link is about to be opened; executer false cancels it.
  TAvantNavigation OnBeforeBrowse;
  // The popup menu is about to be shown.
  TNotification OnBeforePopup;
  // A text was loaded.
  TNotification OnDocumentLoaded;
  // 500 ms after the last scroll.
  TNotification OnPostScroll;
  // 500 ms after the last zoom step, the document laid out again.
  TNotification OnPostZoom;
  // After each paint.
  TNotification OnAfterDraw;
  // The hint under the pointer: the title of the text there, which it may
  // change (empty: no hint).
  TSurBulle OnHint;

  // Lays the document out for the viewer's width and sizes the viewer
  // within its maximum size; mode 0 scrolls to the top, 1 to the end, any
  // other keeps the position.
  virtual void SizeToDocument(int32_t modeDefilement);
  // Adds a second text after the document; sized to it, at the end, 50 ms
  // later. False when the text is empty.
  bool AppendHTMLString(const QString& html);
  // Lays the source out again with the viewer's font and settings.
  void ReloadDocument();
  QString HTMLString() const { return FSource; }

  // Selection: everything, the selected text (lines joined by CR LF),
  // nothing.
  void SelectAll();
  QString GetSelectedText() const;
  void ClearSelection();
  // Opens the source memo of the registry on the source; an applied text
  // is loaded.
  void ShowSource();

  // The zoom of the document (1 at creation) and the one a wheel step
  // gives from it (plus: away from the user); the same zoom when the step
  // leaves 0.25 to 8.
  double Zoom() const { return FZoom; }
  void SetZoom(double zoom);
  static double ZoomApresPas(double zoom, bool plus);
  // Whether the viewer is large enough to zoom (50 "0" wide, 10 high), or
  // the library option debug is on.
  bool ZoomPermis() const;
  // The text shown while zooming ("X 2", "X 0.50"); empty otherwise.
  QString IndicateurZoom() const { return FIndicateurZoom; }

  // The tree debugger of the registry, open on the parsed source (null
  // while closed); closing it unchecks "Voir debugger".
  IHtmlTVDebugger* Debogueur() const { return FDebogueur.get(); }
  void BasculerDebogueur(bool ouvrir);

  // The popup menu, built on first use and updated before showing.
  QMenu* MenuContextuel();
  void PreparerMenu();
  // Saves the source as UTF-8 into a new file of a unique name in the
  // temporary folder, "Html <application> - <date>" its stem; its path
  // (empty when it failed).
  QString SauverSource() const;

  void SetEspacementLignes(TypeEspacementLignes espacement);
  void SetTexteHTML(const QString& html);
  // The width and height the document takes laid out for that width.
  QSizeF TailleDocument(qreal largeur);
  // Bounds the size the viewer takes when it sizes itself to its document
  // (0: no bound), and sizes it now: the bounded width (the document's own
  // width without a bound) with the scroll bar's (none with RemoveScroll),
  // the document's height at the width less the bar, bounded.
  void SetMaxSize(int32_t largeur, int32_t hauteur);
  QSize MaxSize() const { return FMaxSize; }
  // Sets the document and reloads the viewer (sized to it once a maximum
  // size was given), scrolled to the top, then OnDocumentLoaded; true when
  // the document has content.
  bool LoadHTMLString(const QString& html);
  QSize sizeHint() const override;
  // The cache's pictures named by PreparerImagesCache; every other
  // resource answers nothing.
  QVariant loadResource(int type, const QUrl& nom) override;

  // The document with each image element naming a cached picture
  // (resourceid) turned into one that this viewer loads from the cache, or
  // into "X" without a cache; other image sources are dropped.
  static QString PreparerImagesCache(const QString& html, bool avecCache);

  // The diagnostic outline's options (kContourNomClasse...); 0: none.
  int32_t ContourDebug() const { return FContourDebug; }
  void SetContourDebug(int32_t options);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* evenement) override;
  bool viewportEvent(QEvent* evenement) override;

 private:
  // Sizes the viewer to its document within the maximum size.
  void AjusterTaille();
  void SuivreLien(const QUrl& lien);
  void AppliquerReglages();
  int32_t LargeurBarre() const;
  bool ItemCoche(int32_t item) const;
  void DessinerContours(QPainter& peintre, bool blocs, bool inlines) const;

  QString FSource;
  bool FAutoScroll = true;
  bool FRemoveScroll = false;
  bool FCompactMode = false;
  bool FEditable = true;
  bool FSelectText = true;
  bool FHTMLFontSize = true;
  Qt::CursorShape FCursorEdit = Qt::PointingHandCursor;
  double FZoom = 1;
  QString FIndicateurZoom;
  QTimer FTimerRetaille;
  QTimer FTimerZoom;
  QTimer FTimerAjout;
  QTimer FTimerDefilement;
  QMenu* FMenu = nullptr;
  QPoint FPointMenu;
  IPtr<IHtmlTVDebugger> FDebogueur;
  std::unique_ptr<THtmlDocument> FDocumentDebogueur;

  TypeEspacementLignes FEspacement = lsNormal;
  bool FTailleAuDocument = false;
  QSize FMaxSize;
  QSize FTailleAjustee;
  int32_t FContourDebug = 0;
};

}  // namespace orvane
