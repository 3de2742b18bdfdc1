// The tab bar (TOvControleCollectionAffichage): a panel that shows the
// display objects of one collection as a row or a column of tabs that the
// bar paints itself (TGraphicTab items, or those of the tab class that a
// subclass gives it: no widget per tab). A click on a tab asks the bar's
// can-change event, then selects the tab's object with the check flag
// (SelectionnerObjetAffichage) and, when that succeeds, runs the bar's
// after-activation operation, which fires its change event. Resting on a
// text tab drops the menu of its sub-pages.
//
//   auto* barre = new TOvControleCollectionAffichage(fenetre);
//   barre->SetOrientation(OGT_Vertical);
//   barre->OnPageActivate = [](TOvControleCollectionAffichage*, TObjetAffichage* page) { ... };
//   barre->SetCollection(entite->CollectionAffichage());
//
// The bar does not own the collection. Tabs never scroll: the bar switches
// to the short captions when the captions do not fit, then narrows the tabs
// other than the current one. Main thread only.
#pragma once

#include "application/skin/gestion_skin.h"
#include "application/skin/objet_affichage.h"
#include "foundation/base/textes_ressources.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/forms/menus/arrangement_onglets.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QTimer;

namespace orvane {

class TOvControleCollectionAffichage;
class TOvPopupMenu;

// The caption of a sub-page without caption, after its identifier.
OV_TEXTE_RESSOURCE(SOubliDescription, " Oubli de la description !");

// The size of every tab's font, in points (the face: kFamilleTahoma).
inline constexpr int32_t kTaillePoliceOnglet = 10;

// A tab of a bar: an item that the bar paints in its rectangle, bound to a
// display object, with its own enabled, hovered and pressed states. The bar
// owns it (a QObject child, so that handlers may watch it go). Painting goes
// through the virtual operations below, which a tab class overrides; they
// draw in the tab's own coordinates (0, 0 at its top-left corner).
class TGraphicTab : public QObject {
 public:
  // Enabled when its object is active and its bar enabled; text and hint
  // from the object; across the bar as high (or wide) as the bar.
  TGraphicTab(TOvControleCollectionAffichage* controle, TObjetAffichage* objet);
  ~TGraphicTab() override;

  TObjetAffichage* ObjetAffichage() const { return FObjetAffichage; }
  TOvControleCollectionAffichage* Controle() const { return FControle; }
  // The object is its collection's current one.
  bool EstCourant() const;
  // The mouse is over the tab.
  bool Survol() const { return FSurvol; }
  // The left button was pressed on the tab and is still down.
  bool Enfonce() const { return FEnfonce; }
  // Its own enabled state (its object active and its bar enabled), whatever
  // the state of the window around the bar.
  bool Active() const { return FActive; }
  void SetActive(bool active);
  // The object has no icon: the tab shows text.
  bool SansIcone() const { return FSansIcone; }
  const QString& Texte() const { return FTexte; }
  // The text shown: the given one, else the caption (mode 0) or the short
  // caption, the caption when it is empty (mode 1).
  void SetTexte(uint8_t modeLibelle, const QString& texte = QString());
  const QString& Hint() const { return FHint; }
  // Where the bar paints it, in the bar's coordinates.
  const QRect& Rectangle() const { return FRectangle; }
  void SetRectangle(const QRect& rectangle);
  int32_t Largeur() const { return FRectangle.width(); }
  int32_t Hauteur() const { return FRectangle.height(); }
  // The tab in its own coordinates.
  QRect Zone() const { return QRect(0, 0, FRectangle.width(), FRectangle.height()); }
  // Tahoma 10 points (the family a tab class may change).
  const QFont& font() const { return FPolice; }
  void setFont(const QFont& police) { FPolice = police; }
  // The tab's font at the bar's DPI.
  QFont Police() const;
  // The colour set while its sub-page menu is built (the object's CouleurOngletFond).
  TColor Couleur() const { return FCouleur; }
  // What reacts to the mouse, in the tab's coordinates: the current tab only
  // over its text part (0, 0, bold text width, height), another one whole.
  QRect ZoneSensible() const;
  // Asks the bar to repaint the tab.
  void update();

  // Paints the tab: the background by state, the font, then the icon in a
  // centred square or the text.
  virtual void Paint(QPainter& peintre);
  // Draws the text.
  virtual void DessinerTexte(QPainter& peintre);
  // The menu of the visible sub-pages, named after the object's
  // identifier: an entry per sub-page (its caption, else its identifier
  // and SOubliDescription), a sub-menu for one with visible sub-pages of
  // its own; choosing one selects it with its owners. Null when there is
  // no visible sub-page. The caller frees it.
  virtual TOvPopupMenu* CreerMenuSousPages();
  // Whether a click on the tab of the current object selects it again: false.
  virtual bool Reselectionnable();
  // A point of the bar (its coordinates) where an open sub-page menu stays
  // open besides the tab's own sensitive zone: none here.
  virtual bool PointDansZoneMenu(const QPoint& point);
  // A short vertical line at the left edge of a tab that does not follow the current one.
  virtual void DessinerSeparateur(QPainter& peintre);
  // The current tab's background: the object's CouleurOngletCourant.
  virtual void DessinerFondCourant(QPainter& peintre);
  // The background under the mouse: the middle shade of the object's colour
  // set (a TGroupeDeTravail; the bar's otherwise) on the main-screen look,
  // a light neutral grey on the settings look.
  virtual void DessinerFondSurvol(QPainter& peintre);
  // Any other tab: the neutral grey, then the separator.
  virtual void DessinerFond(QPainter& peintre);
  // Sets the painter's font and pen: regular; bold white for the current
  // tab; the disabled text colour for a disabled one.
  virtual void AppliquerPolice(QPainter& peintre);
  // Where the text goes.
  virtual QRect RectangleTexte();
  // The tab's extent along the bar for that caption mode: the bold text
  // and its margins, at least 40; an icon tab's extent across the bar.
  virtual int32_t LargeurNecessaire(uint8_t modeLibelle);

  // Drops the sub-page menu at the tab's bottom-left corner; it is freed
  // once closed. False when there is none.
  bool OuvrirMenuSousPages();
  // The menu open at present, or null.
  TOvPopupMenu* MenuSousPages() const;

  // The click of a user: nothing when the tab or its bar is disabled, or
  // when the tab is current and not re-selectable; else the bar's
  // can-change event, the selection with the check flag and, when it
  // succeeds, the bar's after-activation.
  void Cliquer();
  // The mouse enters the tab (on an enabled tab of an enabled bar: hovered,
  // OnPageEnter, the hover timer watches it) or leaves it (ignored while a
  // menu is open; else the timer forgets it, OnPageLeave).
  void EntreeSouris();
  void SortieSouris();
  // The left button pressed on the tab, then released (on the tab or not).
  void AppuiGauche();
  void RelacheGauche(bool surOnglet);

 private:
  friend class TOvControleCollectionAffichage;
  // After construction, when the virtual operations answer for the tab's class.
  void Initialiser();
  void AjouterSousPages(TOvPopupMenu* menu, TCollectionAffichage* sousPages);
  void ChoisirSousPage(TObjetAffichage* objet);
  void ApresFermetureMenu();

  TObjetAffichage* FObjetAffichage;
  TOvControleCollectionAffichage* FControle;
  bool FSansIcone;
  QString FTexte;
  bool FEnfonce = false;
  bool FSurvol = false;
  bool FReselectionnable;
  bool FActive;
  QString FHint;
  QRect FRectangle;
  QFont FPolice;
  TColor FCouleur = clBtnFace;
  QPointer<TOvPopupMenu> FMenu;
};

// Where the mouse is, as the hover timer sees it.
struct TEtatSouris {
  QPoint PositionEcran;
  // The window under the cursor (a bar, a menu, another window), or null.
  QWidget* FenetreSousCurseur = nullptr;
  // The application has the focus.
  bool ApplicationActive = true;
};

// The hover timer shared by every bar (one for the program, a child of the
// application, made at the first hover): every 100 ms it looks at the
// watched tab and drops its sub-page menu after the mouse rested 1500 ms on
// it, at once when a menu closed less than 1500 ms before; while a menu is
// open it keeps it as long as the cursor stays on the tab or in its menu
// zone, and closes it when the cursor goes to another window. Tests replace
// its clock and its view of the mouse, and call Tick themselves.
class TUTabTimer : public QObject {
 public:
  static constexpr int32_t kIntervalle = 100;
  static constexpr int32_t kDelai = 1500;

  // The timer, made when needed.
  static TUTabTimer& Instance();
  // The timer when it was made, else null.
  static TUTabTimer* Existant();
  // A steady clock in milliseconds; null restores the real one.
  static void FixerHorloge(std::function<int64_t()> horloge);
  // The mouse's state; null restores the real one.
  static void FixerSouris(std::function<TEtatSouris()> souris);

  // Watches that tab from now (0 ms elapsed), the timer running.
  void Surveiller(TGraphicTab* onglet);
  // Stops and forgets the watched tab.
  void Arreter();
  // One look at the watched tab (the timer's tick).
  void Tick();
  // A sub-page menu closed now.
  void NoterFermetureMenu();

  TGraphicTab* Onglet() const { return FOnglet; }
  int32_t Ecoule() const { return FEcoule; }
  bool EnMarche() const;

 private:
  explicit TUTabTimer(QObject* parent);

  QTimer* FTimer;
  QPointer<TGraphicTab> FOnglet;
  // When the last sub-page menu closed (the clock's ms); 0: never.
  int64_t FFermetureMenu = 0;
  int32_t FEcoule = 0;
};

// The tab bar. It implements IMoteurAffichage for the objects that it
// shows, and answers the control-tree spy (IInfoDebug) through an optional
// object that it is given (not counted: the bar lives as a widget).
class TOvControleCollectionAffichage : public QWidget, public IMoteurAffichage, public IInfoDebug {
 public:
  // Makes a tab of the bar's class for an object.
  using TypeFabriqueOnglet = std::function<TGraphicTab*(TOvControleCollectionAffichage*, TObjetAffichage*)>;
  // Can-change event: the tab's object, the answer (false on entry).
  using TypeSurDemandeActivation = std::function<void(TOvControleCollectionAffichage*, TObjetAffichage*, bool&)>;
  using TypeSurActivation = std::function<void(TOvControleCollectionAffichage*, TObjetAffichage*)>;

  explicit TOvControleCollectionAffichage(QWidget* parent = nullptr);
  ~TOvControleCollectionAffichage() override;

  // Shows the collection (null: none) in place of the previous one: a
  // disabled bar clears its current object; when the bar is enabled and the
  // collection has no current object that is visible and active, its last
  // visible object becomes current; one tab
  // per visible object, in collection order; when the bar is enabled and a
  // current object exists, ApresActivation for its tab.
  void SetCollection(TCollectionAffichage* collection);
  TCollectionAffichage* Collection() const { return FCollection; }

  // Frees every tab.
  virtual void SupprimerOnglets();
  // Sizes and places the tabs and the extra controls (ArrangerOnglets):
  // in collection order from the aligned side or the top; the short
  // captions when the captions do not fit, then the tabs other than the
  // current one narrowed in proportion.
  virtual void Arranger();
  // The can-change event's answer; true when none is set.
  virtual bool PeutChanger(TGraphicTab* onglet);
  // After a tab became current: repaints, then fires OnPageActivate.
  // initiale: after a new collection or a selection by address.
  virtual void ApresActivation(TGraphicTab* onglet, bool initiale);
  // After the caption mode changed: nothing here.
  virtual void ApresChangementModeLibelle();

  // The tab of that object, or of the object of that identifier; null when none.
  TGraphicTab* OngletDeObjet(const TObjetAffichage* objet) const;
  TGraphicTab* OngletParIdentifiant(const QString& identifiant) const;
  // The tabs in collection order.
  const std::vector<TGraphicTab*>& Onglets() const { return FOnglets; }
  // Selects the page of that address (identifiers of each level joined by
  // "."): the first part names a tab (none: null, nothing changes); a tab
  // already current is taken only when forced (else null, nothing
  // changes); the deeper parts choose sub-pages, a missing one giving way
  // to its level's current object; the deepest is selected with its owners
  // unless it lies on the current chain already (by the user). Answers the
  // tab, even when a handler refused the selection.
  TGraphicTab* SelectionnerParAdresse(const QString& adresse, bool forcer);
  // The tab whose sensitive zone holds that point of the bar, or null.
  TGraphicTab* OngletEn(const QPoint& point) const;

  // The look of the tabs: the main screen's or the settings screens'.
  enum TypeLook : uint8_t { lookMainForm, lookParam };
  TypeLook Look() const { return FLook; }
  void SetLook(TypeLook look);
  TOrientationGraphicTab Orientation() const { return FOrientation; }
  void SetOrientation(TOrientationGraphicTab orientation);
  // The side the tabs start from (left by default): store, then Arranger.
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight alignement);
  // The room kept free by the tabs (0 at creation).
  int32_t Marge() const { return FMarge; }
  void SetMarge(int32_t marge);
  // Extra controls beside the tabs (slots 1 to 5, each may be null; the bar
  // shows them only while it is enabled), used while AvecControlesAnnexes is on.
  void SetControleAnnexe(int32_t slot, QWidget* controle);
  QWidget* ControleAnnexe(int32_t slot) const;
  bool AvecControlesAnnexes() const { return FAvecControlesAnnexes; }
  void SetAvecControlesAnnexes(bool avec);
  // After the last layout: the tabs' total width (with the extra controls
  // and the margin) and the width the visible extra controls take.
  int32_t LargeurOnglets() const { return FLargeurOnglets; }
  int32_t LargeurControlesAnnexes() const { return FLargeurControlesAnnexes; }
  void SetFabriqueOnglet(TypeFabriqueOnglet fabrique) { FFabriqueOnglet = std::move(fabrique); }
  // The colour set whose shades the tabs use.
  const TJeuxCouleurs& JeuCouleurs() const { return FJeuCouleurs; }
  void SetJeuCouleurs(const TJeuxCouleurs& jeu);
  // 0 captions, 1 short captions.
  uint8_t ModeLibelle() const { return FModeLibelle; }
  // Enabled by itself: a window disabled around it (a wait, a modal
  // dialog) neither disables its tabs nor clears its current object.
  bool Active() const { return !testAttribute(Qt::WA_ForceDisabled); }

  // IInfoDebug: the given object's answer; none without one.
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  std::unique_ptr<TypeDicoDebug> GetInfosDebug() override;
  void SetInfoDebug(IInfoDebug* infoDebug) { FInfoDebug = infoDebug; }

  // IMoteurAffichage.
  TCollectionAffichage* CollectionAffichee() const override { return FCollection; }
  bool SelectionnerObjetParAdresse(const QString& adresse, bool forcer) override;
  // Without garderOnglets: tabs re-created, re-ordered or freed to match the
  // collection's visible objects; then ApresActivation for the current one.
  void Actualiser(bool garderOnglets) override;
  void OublierCollection(TCollectionAffichage* collection) override;

  TypeSurDemandeActivation OnQueryPageActivate;
  TypeSurActivation OnPageActivate;
  // The mouse enters or leaves an enabled tab.
  TypeSurActivation OnPageEnter;
  TypeSurActivation OnPageLeave;

 protected:
  // The panel colour, then each tab in its rectangle.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The mouse, routed to the tab under it.
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Enabled state: each tab enabled when the bar is and its object active;
  // a bar disabled by itself clears its collection's current object.
  void changeEvent(QEvent* event) override;

 private:
  TGraphicTab* NouvelOnglet(TObjetAffichage* objet);
  // The tab, and whether a selection took place.
  std::pair<TGraphicTab*, bool> SelectionnerAdresse(const QString& adresse, bool forcer);
  void ActiverOnglets();

  TCollectionAffichage* FCollection = nullptr;
  TypeFabriqueOnglet FFabriqueOnglet;
  bool FAvecControlesAnnexes = false;
  uint8_t FModeLibelle = 0;
  TLeftRight FAlignment = taLeftJustify;
  TOrientationGraphicTab FOrientation = OGT_Horizontal;
  int32_t FLargeurControlesAnnexes = 0;
  std::array<QPointer<QWidget>, kNombreControlesAnnexes> FControlesAnnexes;
  int32_t FMarge = 0;
  int32_t FLargeurOnglets = 0;
  TypeLook FLook = lookMainForm;
  TJeuxCouleurs FJeuCouleurs;
  std::vector<TGraphicTab*> FOnglets;
  IPtr<IInfoDebug> FInfoDebug;
  // The tab under the mouse, and the one the left button went down on.
  TGraphicTab* FOngletSouris = nullptr;
  TGraphicTab* FOngletAppui = nullptr;
};

}  // namespace orvane
