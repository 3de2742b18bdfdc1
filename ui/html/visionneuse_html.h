// The HTML viewer: a scrolling control that shows one THtmlDocument of the
// console's own engine, painted by its drawing zone (the viewport) at the
// scroll offset. It takes its parent's colour and loads nothing from
// outside: the one picture source it shows is the image cache's, named by
// an image element's "resourceid". It computes the size its document needs
// for a given width; once given a maximum size, it sizes itself to its
// laid-out document within that size at each load. It is skinnable
// (ISkinnable through its holder) and, with its debugging option on, draws
// the diagnostic outline.
//
//   TOvHTMLViewer viewer(parent);
//   viewer.SetMaxSize(parent->width(), 65535);
//   if (viewer.LoadHTMLString(html)) ...      // sized to the document
//   const QSizeF taille = viewer.TailleDocument(500);
//
// It scrolls its document (Home, End, arrows, pages and the wheel), selects
// the words laid out between the press and the pointer and copies them
// (Ctrl+A, Ctrl+C, the popup menu's "Copier la sélection"; lines joined by
// CR LF), zooms with Ctrl and the wheel (Ctrl+0: back to 1), hands a
// clicked link, unless OnBeforeBrowse cancels it, to OuvrirLien's safe
// form, presses buttons, ticks check boxes, switches and radio buttons (one
// per name) and edits text inputs, text areas and choice lists in place.
// With the library option debug, its popup menu offers the outlines, the
// source, its saving and the debuggers found in the registry.
//
//   viewer.OnCanCheck = [](TOvHTMLViewer&, THtmlInLine* saisie, bool& accepter, bool coche) { ... };
//   viewer.OnInlineChanged = [](TOvHTMLViewer&, THtmlInLine* saisie) { ... };
//
// Coordinates: the document is laid out in the zone's coordinates (the
// whole document, its top at 0); a point of the viewport is a zone point
// less the scroll position (PointZone). Main thread only.
#pragma once

#include "ui/drawing/skin/skinnable.h"
#include "ui/html/document_html.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPainter;
class QPlainTextEdit;
class QWidget;

namespace orvane {

class IHtmlTVDebugger;
class TOvDrawingZone;

// How an in-place editor starts: empty, all its text selected, or its
// caret after the text.
enum TypePrepareEdit { peEraseAll, peSelectAll, peSelectEnd };

// What the over-handler of a node asks the viewer to draw (a set).
using TypeNodeOverEffects = uint8_t;
inline constexpr TypeNodeOverEffects noeSelection = 1;      // framed in the selection colour
inline constexpr TypeNodeOverEffects noeSelectionSkin = 2;  // framed in the skin's dark shade
inline constexpr TypeNodeOverEffects noeCustom = 4;         // drawn by the handler itself
inline constexpr TypeNodeOverEffects noeEncadre = 8;        // the frame grown and filled

// A word as it was laid out, and its rectangle in the zone.
struct TRectTextInfo {
  QString FTxtInfo;
  QRect FTxtRect;
};

// The selected words, kept in reading order: by top, then by left.
class TListTxtInfo {
 public:
  // Adds the word unless one with the same rectangle is there.
  void Ajouter(const TRectTextInfo& mot);
  // Sorts by top, then by left.
  void Trier();
  void Vider() { FMots.clear(); }
  bool Vide() const { return FMots.empty(); }
  size_t Count() const { return FMots.size(); }
  const TRectTextInfo& operator[](size_t i) const { return FMots[i]; }
  const std::vector<TRectTextInfo>& Mots() const { return FMots; }
  // The same count and the same rectangles in the same order.
  bool MemesRectangles(const TListTxtInfo& autre) const;
  // The words in order, CR LF before a word whose positive top differs
  // from the previous word's.
  QString Texte() const;

 private:
  std::vector<TRectTextInfo> FMots;
};

class TOvHTMLViewer : public QAbstractScrollArea, public TDelegationSkinnable {
 public:
  using TNotification = std::function<void(TOvHTMLViewer& viewer)>;
  using TEvenementInline = std::function<void(TOvHTMLViewer& viewer, THtmlInLine* saisie)>;
  using TPeutCocher = std::function<void(TOvHTMLViewer& viewer, THtmlInLine* saisie, bool& accepter, bool coche)>;
  using TPeutEditer =
      std::function<void(TOvHTMLViewer& viewer, THtmlInLine* saisie, bool& accepter, const QString& texte)>;
  using TPreparerEdition = std::function<void(TOvHTMLViewer& viewer, THtmlInLine* saisie, const QString& texte,
                                              TypePrepareEdit& preparation)>;
  using TAvantNavigation = std::function<void(TOvHTMLViewer& viewer, const THtmlContent* lien, bool& executer)>;
  using TTestPosition =
      std::function<void(TOvHTMLViewer& viewer, Qt::KeyboardModifiers touches,
                         const std::vector<const THtmlBlock*>& blocs, const std::vector<const THtmlInLine*>& inlines)>;
  using TSurvolNoeud =
      std::function<void(TOvHTMLViewer& viewer, Qt::KeyboardModifiers touches, const QString& procedure,
                         const THtmlContent* noeud, TypeNodeOverEffects& effet)>;
  using TSourisNoeud = std::function<void(TOvHTMLViewer& viewer, Qt::KeyboardModifiers touches,
                                          const QString& procedure, const THtmlContent* noeud)>;
  using TCurseurNoeud = std::function<Qt::CursorShape(TOvHTMLViewer& viewer, Qt::CursorShape propose,
                                                      const std::vector<const THtmlBlock*>& blocs,
                                                      const std::vector<const THtmlInLine*>& inlines)>;
  using TSurBulle =
      std::function<void(TOvHTMLViewer& viewer, const std::vector<const THtmlContent*>& noeuds, QString& bulle)>;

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
  // Inputs react to clicks and can be edited (true at creation); setting
  // it ends an edit in progress. Links are followed either way.
  bool Editable() const { return FEditable; }
  void SetEditable(bool valeur);
  // Text can be selected and copied (true at creation).
  bool SelectText() const { return FSelectText; }
  void SetSelectText(bool valeur);
  // The cursor over links and editable inputs (the pointing hand at creation).
  Qt::CursorShape CursorEdit() const { return FCursorEdit; }
  void SetCursorEdit(Qt::CursorShape curseur) { FCursorEdit = curseur; }
  // The document's own font sizes apply; false: every text in the
  // viewer's font size (true at creation).
  bool HTMLFontSize() const { return FHTMLFontSize; }
  void SetHTMLFontSize(bool valeur);

  // A submit, button or flat input was clicked.
  TEvenementInline OnButtonClick;
  // A check box, radio button or switch is about to take the state coche;
  // accepter false leaves it.
  TPeutCocher OnCanCheck;
  // An edited text differs from the node's and is about to be stored.
  TPeutEditer OnCanEdit;
  // An in-place editor is about to be shown with that text.
  TPreparerEdition OnPrepareEdit;
  // A node's value or state was changed by the user.
  TEvenementInline OnInlineChanged;
  // A link is about to be opened (the enclosing link node); executer false
  // cancels it.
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
  // The blocks and inlines under the pointer at a click, a move, a press,
  // a release.
  TTestPosition OnHitTestClick;
  TTestPosition OnHitTestMove;
  TTestPosition OnHitTestMouseDown;
  TTestPosition OnHitTestMouseUp;
  // The pointer entered a node with an onmouseover attribute (its text is
  // the procedure); the effect asked for is drawn.
  TSurvolNoeud NodeOnMouseOver;
  // The pointer left a node with onmouseout; a node with onclick was clicked.
  TSourisNoeud NodeOnMouseOut;
  TSourisNoeud NodeOnMouseClick;
  // Chooses the cursor over the pointer's nodes.
  TCurseurNoeud NodeOnCustomCursor;
  // The nodes under the hint point (last first) and the hint proposed (the
  // first title found), which it may change (empty: no hint).
  TSurBulle OnHint;
  // The zone's mouse events: a press, a release, a move, and a click (a
  // release near the press).
  using TSouris = std::function<void(TOvHTMLViewer& viewer, QMouseEvent* evenement)>;
  TSouris OnMouseDown;
  TSouris OnMouseUp;
  TSouris OnMouseMove;
  TSouris OnClick;
  // Handed to the document at each load.
  std::function<void(const QString& classe, THtmlContent* noeud)> OnDecodeClass;

  // Lays the document out for the viewer's width and sizes the viewer
  // within its maximum size; mode 0 scrolls to the top, 1 to the end, any
  // other keeps the position.
  virtual void SizeToDocument(int32_t modeDefilement);
  // The canvas the document is painted on: the drawing zone's (null
  // outside a paint of a zone without buffer).
  virtual TCanvas* DrawingCanvas();
  // Sets the document and loads it (the debugger closed, scrolled to the
  // top, laid out, sized to it once a maximum size was given), then
  // OnDocumentLoaded; true when the text built nodes.
  bool LoadHTMLString(const QString& html);
  // Adds a second text after the document; sized to it, at the end, 50 ms
  // later. False when it builds nothing.
  bool AppendHTMLString(const QString& html);
  // Lays the document out again with the viewer's font, colours and
  // settings, scrolled to the top.
  void ReloadDocument();
  QString HTMLString() const { return FSource; }
  // The occupied rectangle of the document measured for that width less
  // the scroll bar's; procedure, when given, is called with the document.
  QRect CalcContentRect(QRect& rectangle, int32_t largeur,
                        const std::function<void(THtmlDocument* document)>& procedure = nullptr);

  // Selection: everything, the selected text (lines joined by CR LF),
  // nothing.
  void SelectAll();
  QString GetSelectedText() const;
  void ClearSelection();
  const TListTxtInfo& Selection() const { return FSelection; }
  // Ends an edit in progress: the editor's text stored in its node unless
  // OnCanEdit refuses it, the editor hidden.
  void CommitEdit();
  // The editor shown (null when none) and the node it edits.
  QWidget* EditeurAffiche() const;
  THtmlInLine* NoeudEdite() const { return FNoeudEdite; }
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

  // The tree debugger of the registry, open on the document (null while
  // closed); closing it unchecks "Voir debugger".
  IHtmlTVDebugger* Debogueur() const { return FDebogueur.get(); }
  void BasculerDebogueur(bool ouvrir);
  // Outlines that node of the document while the debugger is open (null:
  // none), as the debugger's selection asks.
  void EncadrerContenu(const THtmlContent* noeud);

  // The popup menu, built on first use and updated before showing.
  QMenu* MenuContextuel();
  void PreparerMenu();
  // Saves the source as UTF-8 into a new file of a unique name in the
  // temporary folder, "Html <application> - <date>" its stem; its path
  // (empty when it failed).
  QString SauverSource() const;

  void SetEspacementLignes(TypeEspacementLignes espacement);
  // Sets the document without any other step of a load.
  void SetTexteHTML(const QString& html);
  // The width and height the document takes laid out for that width.
  QSizeF TailleDocument(qreal largeur);
  // Bounds the size the viewer takes when it sizes itself to its document
  // (0: no bound), and sizes it now: the bounded width (the document's own
  // width without a bound) with the scroll bar's (none with RemoveScroll),
  // the document's height at the width less the bar, bounded.
  void SetMaxSize(int32_t largeur, int32_t hauteur);
  QSize MaxSize() const { return FMaxSize; }
  QSize sizeHint() const override;
  // The height the document needs at that width of the viewer (the
  // scroll bar's width kept aside, as it is laid out), its frame included;
  // -1 before a document is ready. Layouts do not ask it (no height for
  // width in the size policy).
  int heightForWidth(int largeur) const override;

  // The document shown (owned), and its text: the texts of its text nodes,
  // a line break for each br and between blocks.
  THtmlDocument* Document() const { return FDocument.get(); }
  QString Texte() const;
  // A viewport point in the zone, and a zone rectangle in the viewport.
  QPoint PointZone(const QPoint& pointVue) const;
  QRect RectVue(const QRect& rectZone) const;
  // The hint proposed at a viewport point: the title of the last node
  // there that has one.
  QString TitreEn(const QPoint& pointVue) const;
  // The drawing zone (the viewport).
  TOvDrawingZone* Zone() const { return FZone; }

  // The document with each image element naming a cached picture
  // (resourceid) turned into one that loads from the cache, or into "X"
  // without a cache; other image sources are dropped.
  static QString PreparerImagesCache(const QString& html, bool avecCache);

  // The diagnostic outline's options (kContourNomClasse...); 0: none.
  int32_t ContourDebug() const { return FContourDebug; }
  void SetContourDebug(int32_t options);

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  bool viewportEvent(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  TypeDrawOptions OptionsDessin() const;
  // Gives the document the viewer's font, colours, zoom and spacing.
  void AppliquerReglages();
  // Sets the source and parses it, every node pointer forgotten.
  bool Charger(const QString& html);
  void OublierNoeuds();
  // The document measured at that width in zone coordinates.
  QRect Mesurer(int32_t largeur);
  // The nodes placed again for the zone's width (after a measure at another).
  void Replacer();
  void AjusterTaille(int32_t modeDefilement);
  void PeindreDocument(TCanvas canvas);
  // Paints the band of the document around the visible part.
  void PeindreBande(int32_t haut, int32_t hauteurVue, int32_t largeur);
  void PeindreSurcouches(TCanvas canvas);
  void Repeindre();
  void RepeindreSurcouches();
  int32_t LargeurBarre() const;
  int32_t LargeurZone() const;
  bool ItemCoche(int32_t item) const;
  void DessinerParents(QPainter& peintre) const;
  // The selection between two zone points into the list.
  void CalculerSelection(const QPoint& a, const QPoint& b, TListTxtInfo& liste) const;
  void SurvolerSansBouton(const QPoint& point, Qt::KeyboardModifiers touches);
  void Desurvoler();
  void OublierSurvol(Qt::KeyboardModifiers touches);
  void Cliquer(const QPoint& point, Qt::KeyboardModifiers touches);
  void ActiverSaisie(THtmlInLine* saisie);
  void EditerTexte(THtmlInLine* saisie, bool multiligne);
  void ChoisirDansListe(THtmlInLine* liste);
  void PlacerEditeur();
  void DessinerEffet(QPainter& peintre) const;
  void EnvoyerPositions(const TTestPosition& evenement, const QPoint& point, Qt::KeyboardModifiers touches) const;
  void Sonder();

  std::unique_ptr<THtmlDocument> FDocument;
  QString FSource;
  TOvDrawingZone* FZone = nullptr;
  bool FAutoScroll = true;
  bool FRemoveScroll = false;
  bool FCompactMode = false;
  bool FEditable = true;
  bool FSelectText = true;
  bool FHTMLFontSize = true;
  Qt::CursorShape FCursorEdit = Qt::PointingHandCursor;
  double FZoom = 1;
  QString FIndicateurZoom;
  // Timers: resize, editor focus, zoom, append, hover, scroll.
  QTimer FTimerRetaille;
  QTimer FTimerEdition;
  QTimer FTimerZoom;
  QTimer FTimerAjout;
  QTimer FTimerSurvol;
  QTimer FTimerDefilement;
  QMenu* FMenu = nullptr;
  QPoint FPointMenu;
  IPtr<IHtmlTVDebugger> FDebogueur;

  TypeEspacementLignes FEspacement = lsNormal;
  bool FTailleAuDocument = false;
  bool FMisEnPage = false;
  // The viewer sizes itself to its document (its zone is painted after).
  bool FAjustement = false;
  // The width the nodes were last placed at (-1: to place again).
  int32_t FLargeurPlacee = -1;
  int32_t FHauteurDocument = 0;
  QSize FMaxSize;
  QSize FTailleAjustee;
  int32_t FContourDebug = 0;
  // The document painted from FHautBande down, a few views high: scrolling
  // inside it paints no walk again. Invalid after any change of a node,
  // the layout or the look.
  QImage FBande;
  int32_t FHautBande = 0;
  bool FBandeValide = false;

  // Selection: its start and the press point (zone; none without a
  // selection), the words, the word under the pointer.
  std::optional<QPoint> FDebutSelection;
  std::optional<QPoint> FPointAppui;
  TListTxtInfo FSelection;
  QRect FMotCourant;
  // "Afficher les parents": the zone point whose node and ancestors are
  // outlined until the next repaint.
  std::optional<QPoint> FPointParents;

  // In-place editors, made on first use.
  QLineEdit* FEdit = nullptr;
  QListWidget* FListe = nullptr;
  QPlainTextEdit* FMemo = nullptr;
  QWidget* FEditeur = nullptr;
  THtmlInLine* FNoeudEdite = nullptr;
  QRect FZoneEditee;
  THtmlInLine* FSaisieEnfoncee = nullptr;
  const THtmlInLine* FLienSurvole = nullptr;
  THtmlInLine* FSaisieSurvolee = nullptr;
  const THtmlContent* FDernierNoeud = nullptr;
  // The node under the pointer, outlined while the tree debugger is open.
  const THtmlContent* FNoeudDebogue = nullptr;
  const THtmlContent* FNoeudOver = nullptr;
  const THtmlContent* FNoeudOut = nullptr;
  TypeNodeOverEffects FEffet = 0;
};

}  // namespace orvane
