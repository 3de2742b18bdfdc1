// The tab bar (TOvControleCollectionAffichage): a panel that shows the
// display objects of one collection as a row or a column of drawn tabs
// (TGraphicTab, or the tab class that a subclass gives it). A click on a tab
// asks the bar's can-change event, then selects the tab's object with the
// check flag (SelectionnerObjetAffichage) and, when that succeeds, runs the
// bar's after-activation operation, which fires its change event.
//
//   auto* barre = new TOvControleCollectionAffichage(fenetre);
//   barre->SetOrientation(OGT_Vertical);
//   barre->OnPageActivate = [](TOvControleCollectionAffichage*, TObjetAffichage* page) { ... };
//   barre->SetCollection(entite->CollectionAffichage());
//
// The bar does not own the collection. Tabs never scroll; a horizontal bar
// switches to the short captions when the captions do not fit. Main thread only.
#pragma once

#include "application/gestion_skin.h"
#include "application/objet_affichage.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/arrangement_onglets.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QTimer;

namespace orvane {

class TOvControleCollectionAffichage;
class TOvPopupMenu;

// The caption of a sub-page without caption, after its identifier.
OV_TEXTE_RESSOURCE(SOubliDescription, " Oubli de la description !");

// The font of every tab (installed with the program: tests measure its
// text, never a fixed width).
inline constexpr char16_t kPoliceOnglet[] = u"DejaVu Sans";
inline constexpr int32_t kTaillePoliceOnglet = 10;

// A drawn tab bound to a display object. Painting goes through the virtual
// operations below, which a tab class overrides.
class TGraphicTab : public QWidget {
 public:
  TGraphicTab(TOvControleCollectionAffichage* controle, TObjetAffichage* objet);

  TObjetAffichage* ObjetAffichage() const { return FObjetAffichage; }
  TOvControleCollectionAffichage* Controle() const { return FControle; }
  // The object is its collection's current one.
  bool EstCourant() const;
  // The mouse is over the tab.
  bool Survol() const { return FSurvol; }
  // Enabled by itself (its object active and its bar enabled), whatever the
  // state of the window around it.
  bool Active() const { return !testAttribute(Qt::WA_ForceDisabled); }
  const QString& Texte() const { return FTexte; }
  // The text shown: the given one, else the caption (mode 0) or the short
  // caption, the caption when it is empty (mode 1).
  void SetTexte(uint8_t modeLibelle, const QString& texte = QString());
  // The tab's font at the tab's DPI.
  QFont Police() const;

  // Draws the text.
  virtual void DessinerTexte(QPainter& peintre);
  // Whether a click on the tab of the current object selects it again: false.
  virtual bool Reselectionnable();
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
  // The tab's extent along the bar for that caption mode (before the bar's minimum).
  virtual int32_t LargeurNecessaire(uint8_t modeLibelle);

  // The menu of the visible sub-pages, named after the object's
  // identifier: an entry per sub-page (its caption, else its identifier
  // and SOubliDescription), a sub-menu for one with visible sub-pages of
  // its own; choosing one selects it with its owners. Null when there is
  // no visible sub-page. The caller frees it.
  virtual TOvPopupMenu* CreerMenuSousPages();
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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // Resting on an enabled tab opens its sub-page menu after the hover
  // delay, at once when the last menu closed within that delay.
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void AjouterSousPages(TOvPopupMenu* menu, TCollectionAffichage* sousPages);
  void ChoisirSousPage(TObjetAffichage* objet);

  TObjetAffichage* FObjetAffichage;
  TOvControleCollectionAffichage* FControle;
  QString FTexte;
  bool FEnfonce = false;
  bool FSurvol = false;
  QTimer* FMinuterieSurvol;
  QPointer<TOvPopupMenu> FMenu;
};

// How long the mouse rests on a tab before its sub-page menu opens (ms).
inline constexpr int32_t kDelaiMenuSousPages = 1500;
// Replaces that delay (tests); a negative value restores it.
void FixerDelaiMenuSousPages(int32_t delai);

// The tab bar. It implements IMoteurAffichage for the objects that it shows.
class TOvControleCollectionAffichage : public QWidget, public IMoteurAffichage {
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
  // already current is taken only when forced; the deeper parts choose
  // sub-pages, a missing one giving way to its level's current object (the
  // deepest is selected with its owners unless it lies on the current
  // chain already);
  // null, nothing changed, when the selection is refused.
  TGraphicTab* SelectionnerParAdresse(const QString& adresse, bool forcer);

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
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Enabled state: each tab enabled when the bar is and its object active;
  // a bar disabled by itself clears its collection's current object.
  void changeEvent(QEvent* event) override;

 private:
  TGraphicTab* NouvelOnglet(TObjetAffichage* objet);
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
};

}  // namespace orvane
