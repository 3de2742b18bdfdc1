// The skinned pop-up menu and the context-menu builder.
//
// TOvPopupMenu: an event before each display (the handler rebuilds the
// items) and one after it closed; Popup shows the menu at a point of the
// screen and returns once it closed. A menu shown by other means (a
// button's menu, popup()) gets the event before too.
//
//   TOvPopupMenu menu;
//   menu.OnInitBeforePopup = [](TOvPopupMenu* m) { m->clear(); m->addAction(...); };
//   menu.Popup(QCursor::pos());
//
// TMenuContextuel rebuilds its pop-up menu before each display: emptied,
// filled by its owner's events and from a sorted list of definitions, each
// copying an existing item (with its sub-items), with a separator between
// groups and optional drop-down groups.
//
//   TMenuContextuel constructeur(&menu);
//   constructeur.Definitions().AjouterItem(actionCopier, 1, 0);
//   constructeur.Definitions().AjouterGroupe(2, 0, u"Exporter"_qs)->ListeSousMenus()->AjouterItem(actionPdf, 0, 0);
//   menu.Popup(QCursor::pos());
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace orvane {

struct TypeInfoChar;

class TOvPopupMenu : public QMenu {
 public:
  explicit TOvPopupMenu(QWidget* parent = nullptr);

  // Before each display (the menu as sender), after each Popup.
  std::function<void(TOvPopupMenu*)> OnInitBeforePopup;
  std::function<void(TOvPopupMenu*)> OnPopupClosed;

  // The event before, the menu shown at that point of the screen until it
  // closes, then the event after, also when showing raised.
  void Popup(const QPoint& pointEcran);

  // A square of the menu's check-mark height holding the glyph on the
  // menu's colour, without transparency: an item's picture.
  static QPixmap CreerBitmapItem(const TypeInfoChar& glyphe);
  // The menu's items as an HTML table, depth first, for the diagnostic
  // views; an empty string for a menu without items.
  static QString MenuEnTableHTML(const QMenu* menu);

 protected:
  // Shows the menu and returns once it closed.
  virtual void Afficher(const QPoint& pointEcran);
  virtual void DoPopupClosed();

 private:
  bool FDansPopup = false;
};

// True when the item's click signal has a receiver.
bool AGestionnaireClicItem(const QAction* item);

class TListeMenuContextuelItem;

// One definition: an existing item to copy (none for a drop-down group),
// its group, rank, caption (empty: the copied item's), images (indexes in
// the list's images; -1: the copied item's own) and, for a drop-down
// group, the definitions of its items.
class TMenuContextuelItem {
 public:
  TMenuContextuelItem(QAction* item, uint32_t groupe, uint32_t rang, QString caption, int32_t imageInd,
                      int32_t imageEna);
  ~TMenuContextuelItem();

  QAction* MenuItem() const { return FMenuItem; }
  uint32_t Groupe() const { return FGroupe; }
  uint32_t Rang() const { return FRang; }
  int32_t ImageInd() const { return FImageInd; }
  int32_t ImageEna() const { return FImageEna; }
  // The definitions of a drop-down group (made on first demand).
  TListeMenuContextuelItem* ListeSousMenus();
  const TListeMenuContextuelItem* ListeSousMenus() const { return FListeSousMenusAssocies.get(); }
  void SetCaption(const QString& caption) { FCaption = caption; }
  // The caption shown: its own, else the copied item's.
  QString Caption() const;
  bool EstGroupe() const;
  // A drop-down group is visible and enabled; otherwise the copied item's state.
  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool actif);

 private:
  QPointer<QAction> FMenuItem;
  uint32_t FGroupe;
  QString FCaption;
  int32_t FImageInd;
  int32_t FImageEna;
  uint32_t FRang;
  std::unique_ptr<TListeMenuContextuelItem> FListeSousMenusAssocies;
};

// The definitions (owned) and the images their indexes refer to.
class TListeMenuContextuelItem {
 public:
  TListeMenuContextuelItem();
  ~TListeMenuContextuelItem();
  TListeMenuContextuelItem(const TListeMenuContextuelItem&) = delete;
  TListeMenuContextuelItem& operator=(const TListeMenuContextuelItem&) = delete;

  // A definition copying that item.
  TMenuContextuelItem* AjouterItem(QAction* item, uint32_t groupe, uint32_t rang, const QString& caption = {},
                                   int32_t imageInd = -1, int32_t imageEna = -1);
  // A drop-down group: fill its ListeSousMenus.
  TMenuContextuelItem* AjouterGroupe(uint32_t groupe, uint32_t rang, const QString& caption, int32_t imageInd = -1,
                                     int32_t imageEna = -1);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMenuContextuelItem* Items(int32_t index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  void Clear() { FItems.clear(); }
  // By group, rank, then caption without regard to case in the user's locale.
  void Trier();

  QList<QIcon> ImageList;

 private:
  std::vector<std::unique_ptr<TMenuContextuelItem>> FItems;
};

class TMenuContextuel : public TObjetInterfacable {
 public:
  // Prepares the menu (not owned) before each of its displays.
  explicit TMenuContextuel(TOvPopupMenu* menu);
  ~TMenuContextuel() override;

  TListeMenuContextuelItem& Definitions() { return *FListe; }
  TOvPopupMenu* Menu() const { return FMenu; }

  // After the menu was emptied and the definitions sorted (the builder as
  // sender), then once the menu is complete (the menu as sender).
  std::function<void(TMenuContextuel*)> OnAvantConstruction;
  std::function<void(TOvPopupMenu*)> OnApresConstruction;

  // Called with no argument before each preparation when set: what the
  // main window does before a context menu opens.
  static std::function<void()>& CrochetFichePrincipale();

  // The menu rebuilt as before a display.
  void Preparer();

  // Caption, click, visibility, enabling, picture and tag of the source
  // given to the target, then a copy of each sub-item.
  virtual void CopierItem(QAction* source, QAction* cible);
  // Visible, and every ancestor visible and enabled.
  virtual bool EstItemVisible(const QAction* item) const;
  // A new item owned by that object, else by the menu.
  virtual QAction* NouvelItem(QObject* proprietaire);

 private:
  QIcon Image(const TMenuContextuelItem& definition, bool actif) const;
  // The sub-menus of the items built, freed at the next preparation.
  QMenu* NouveauSousMenu();
  void LibererSousMenus();

  QPointer<TOvPopupMenu> FMenu;
  std::unique_ptr<TListeMenuContextuelItem> FListe;
  std::vector<QPointer<QMenu>> FSousMenus;
};

}  // namespace orvane
