/*
 * Rebuilds a context menu from a sorted list of definitions just before it is shown. TOvPopupMenu
 * calls OnInitBeforePopup, which TMenuContextuel points at its Preparer; that discards the former
 * items, then creates new actions that copy the source actions and pass clicks back to them. The
 * definitions last from one opening to the next, but the items and sub-menus do not, so no pointer
 * to them should be kept. A separate path writes a menu out as an HTML table.
 */
#include "ui/forms/menus/menu_contextuel.h"

#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/metriques_systeme.h"

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QMenuBar>
#include <QPainter>

#include <algorithm>

namespace orvane {

namespace {

// Reads the receivers of a signal, a protected member of every QObject.
class TSondeSignaux : public QObject {
 public:
  static int Recepteurs(const QObject* objet, const char* signal) {
    // Naming the member through the derived class satisfies the access check, while the pointer
    // keeps the type of a QObject member and so applies to an object of another class.
    constexpr auto recepteurs = &TSondeSignaux::receivers;
    return (objet->*recepteurs)(signal);
  }
};

// Appends one row per item to a single flat table, parent before children; only the left padding
// shows the depth, for example 40px at depth 2.
void LignesHTML(const QMenu* menu, int32_t profondeur, bool ancetreCache, QString& lignes) {
  const QList<QAction*> items = menu->actions();
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QAction* item = items[i];
    const QMenu* sousMenu = item->menu();
    const bool enfants = sousMenu && !sousMenu->actions().isEmpty();
    QString cellule = u"padding-left: %1px;"_qs.arg(20 * profondeur);
    // An item that does nothing and opens nothing is a title.
    if (!enfants && !AGestionnaireClicItem(item)) cellule += u" text-align: center; font-weight: bold;"_qs;
    // Passed down the recursion, so everything below a hidden item is red too, even if visible in
    // itself.
    const bool cache = ancetreCache || !item->isVisible();
    if (cache)
      cellule += u" color: red;"_qs;
    else if (!item->isEnabled())
      cellule += u" color: gray;"_qs;
    QString texte;
    if (item->isSeparator()) {
      texte = QString(17, u'-');
    } else {
      texte = item->text();
      // Drops the first shortcut mark and must precede the escaping, which adds ampersands of its
      // own.
      if (const qsizetype et = texte.indexOf(u'&'); et >= 0) texte.remove(et, 1);
      texte = EchapperHTML(texte);
    }
    // The string is shared by the whole recursion, so it is empty only for the very first row of
    // the table.
    if (lignes.isEmpty()) cellule += u" border-top: 1px;"_qs;
    const bool dernier = i == items.size() - 1;
    const QString bloc = u"border-color: gray; padding-left: 5px; padding-right: 5px;"_qs +
                         (dernier || enfants ? u" border-width: 0 1 1 1px;"_qs : u" border-width: 0 1 0 1px;"_qs);
    // The three texts are substituted in a single pass, so a "%1" inside an item's text stays as
    // it is.
    QString ligne = u"<td style=\"%1\"><div style=\"%2\">%3</div></td>"_qs.arg(cellule, bloc, texte);
    if (!item->shortcut().isEmpty())
      ligne += u"<td>%1</td>"_qs.arg(EchapperHTML(item->shortcut().toString(QKeySequence::NativeText)));
    lignes += u"<tr>"_qs + ligne + u"</tr>"_qs;
    if (enfants) LignesHTML(sousMenu, profondeur + 1, cache, lignes);
  }
}

// The menu that holds the item, if any.
QMenu* MenuDe(const QAction* item) {
  for (QObject* objet : item->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(objet)) return menu;
  return nullptr;
}

}  // namespace

bool AGestionnaireClicItem(const QAction* item) {
  if (!item) return false;
  // Each menu or menu bar that shows the item listens to its click too.
  int menus = 0;
  for (const QObject* objet : item->associatedObjects())
    if (qobject_cast<const QMenu*>(objet) || qobject_cast<const QMenuBar*>(objet)) ++menus;
  // An item in one menu has one receiver from that menu: 1 > 1 is false. With a handler connected
  // as well, 2 > 1 is true.
  return TSondeSignaux::Recepteurs(item, SIGNAL(triggered(bool))) > menus;
}

TOvPopupMenu::TOvPopupMenu(QWidget* parent) : QMenu(parent) {
  // Collapsing hides leading, trailing and doubled separators, so Preparer can put one between
  // groups even when the items around it are hidden.
  setSeparatorsCollapsible(true);
  // A menu shown by other means (a button's menu) is prepared too.
  connect(this, &QMenu::aboutToShow, this, [this] {
    // Popup has already run the preparation when FDansPopup is set; without this test the items
    // would be built twice.
    if (!FDansPopup && OnInitBeforePopup) OnInitBeforePopup(this);
  });
}

// Prepares, shows, then reports the closing, also when showing throws. If the preparation itself
// throws, the flag has not been set and OnPopupClosed is not called.
void TOvPopupMenu::Popup(const QPoint& pointEcran) {
  if (OnInitBeforePopup) OnInitBeforePopup(this);
  FDansPopup = true;
  try {
    Afficher(pointEcran);
  } catch (...) {
    FDansPopup = false;
    DoPopupClosed();
    throw;
  }
  FDansPopup = false;
  DoPopupClosed();
}

// exec returns once the menu is closed, which is what lets Popup report the closing right after
// it.
void TOvPopupMenu::Afficher(const QPoint& pointEcran) { exec(pointEcran); }

void TOvPopupMenu::DoPopupClosed() {
  if (OnPopupClosed) OnPopupClosed(this);
}

QPixmap TOvPopupMenu::CreerBitmapItem(const TypeInfoChar& glyphe) {
  const int32_t cote = HauteurCocheMenu();
  QImage image(cote, cote, QImage::Format_RGB32);
  image.fill(CouleurQt(CouleurFondMenu()));
  {
    // The inner block ends the painter before the image is converted.
    QPainter peintre(&image);
    peintre.setPen(CouleurQt(CouleurTexte(true)));
    peintre.setBrush(CouleurQt(CouleurFondMenu()));
    DessinerInfoChar(peintre, image.rect(), glyphe, kAlignementCentre, kAlignementCentre, CouleurFondMenu());
  }
  return QPixmap::fromImage(image);
}

QString TOvPopupMenu::MenuEnTableHTML(const QMenu* menu) {
  QString lignes;
  if (menu) LignesHTML(menu, 0, false, lignes);
  if (lignes.isEmpty()) return QString();
  return u"<table cellpadding=\"0\">"_qs + lignes + u"</table>"_qs;
}

// The definitions.

TMenuContextuelItem::TMenuContextuelItem(QAction* item, uint32_t groupe, uint32_t rang, QString caption,
                                         int32_t imageInd, int32_t imageEna)
    : FMenuItem(item),
      FGroupe(groupe),
      FCaption(std::move(caption)),
      FImageInd(imageInd),
      FImageEna(imageEna),
      FRang(rang) {}

TMenuContextuelItem::~TMenuContextuelItem() = default;

// Creating the list has an effect: a definition without a menu item becomes a group from the first
// call on.
TListeMenuContextuelItem* TMenuContextuelItem::ListeSousMenus() {
  if (!FListeSousMenusAssocies) FListeSousMenusAssocies = std::make_unique<TListeMenuContextuelItem>();
  return FListeSousMenusAssocies.get();
}

QString TMenuContextuelItem::Caption() const {
  if (!FCaption.isEmpty()) return FCaption;
  return FMenuItem ? FMenuItem->text() : QString();
}

// A definition that has a menu item is not a group, even with a list; Preparer then copies the
// item and ignores the list.
bool TMenuContextuelItem::EstGroupe() const { return !FMenuItem && FListeSousMenusAssocies; }

// A group always answers true here; what the user sees is worked out in Preparer from its
// sub-items.
bool TMenuContextuelItem::Visible() const { return EstGroupe() || (FMenuItem && FMenuItem->isVisible()); }

// Acts on the source action itself, hence wherever that action is shown; does nothing for a group.
void TMenuContextuelItem::SetVisible(bool visible) {
  if (FMenuItem) FMenuItem->setVisible(visible);
}

bool TMenuContextuelItem::Enabled() const { return EstGroupe() || (FMenuItem && FMenuItem->isEnabled()); }

void TMenuContextuelItem::SetEnabled(bool actif) {
  if (FMenuItem) FMenuItem->setEnabled(actif);
}

TListeMenuContextuelItem::TListeMenuContextuelItem() = default;
TListeMenuContextuelItem::~TListeMenuContextuelItem() = default;

// Each definition has its own allocation, so the pointer returned stays valid when the list grows
// or is sorted.
TMenuContextuelItem* TListeMenuContextuelItem::AjouterItem(QAction* item, uint32_t groupe, uint32_t rang,
                                                           const QString& caption, int32_t imageInd, int32_t imageEna) {
  return FItems.emplace_back(std::make_unique<TMenuContextuelItem>(item, groupe, rang, caption, imageInd, imageEna))
      .get();
}

TMenuContextuelItem* TListeMenuContextuelItem::AjouterGroupe(uint32_t groupe, uint32_t rang, const QString& caption,
                                                             int32_t imageInd, int32_t imageEna) {
  TMenuContextuelItem* groupeItem = AjouterItem(nullptr, groupe, rang, caption, imageInd, imageEna);
  // Called for its effect: the empty list is what marks the definition as a group.
  groupeItem->ListeSousMenus();
  return groupeItem;
}

// Orders by group, then rank, then caption without regard to case: group 1 rank 5 comes before
// group 2 rank 0. Full ties keep the order in which they were added.
void TListeMenuContextuelItem::Trier() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    if (a->Groupe() != b->Groupe()) return a->Groupe() < b->Groupe();
    if (a->Rang() != b->Rang()) return a->Rang() < b->Rang();
    return QString::localeAwareCompare(a->Caption().toLower(), b->Caption().toLower()) < 0;
  });
}

// The builder.

TMenuContextuel::TMenuContextuel(TOvPopupMenu* menu)
    : TObjetInterfacable(false), FMenu(menu), FListe(std::make_unique<TListeMenuContextuelItem>()) {
  // The menu has a single hook, so a second builder on the same menu replaces this one.
  if (menu) menu->OnInitBeforePopup = [this](TOvPopupMenu*) { Preparer(); };
}

TMenuContextuel::~TMenuContextuel() {
  // The hook captures this object; left in place, the next opening would call a destroyed builder.
  if (FMenu) FMenu->OnInitBeforePopup = nullptr;
  LibererSousMenus();
}

// One hook shared by all builders, returned by reference so that it can be set. Preparer runs it
// first, even if its menu is gone.
std::function<void()>& TMenuContextuel::CrochetFichePrincipale() {
  static std::function<void()> crochet;
  return crochet;
}

// Index -1 means no picture of its own, so the source action's icon is used. Sub-menu definitions
// also index the ImageList of the main list FListe, not that of their own list.
QIcon TMenuContextuel::Image(const TMenuContextuelItem& definition, bool actif) const {
  QIcon image;
  if (definition.ImageInd() != -1)
    image = FListe->ImageList.value(definition.ImageInd());
  else if (definition.MenuItem())
    image = definition.MenuItem()->icon();
  // A disabled item shows its own picture when it has one.
  if (!image.isNull() && !actif && definition.ImageEna() >= 0 && definition.ImageEna() < FListe->ImageList.size())
    image = FListe->ImageList.value(definition.ImageEna());
  return image;
}

void TMenuContextuel::Preparer() {
  if (const std::function<void()>& crochet = CrochetFichePrincipale()) crochet();
  if (!FMenu) return;
  // The items made by a previous preparation belong to the menu.
  const QList<QAction*> anciens = FMenu->actions();
  for (QAction* a : anciens) {
    FMenu->removeAction(a);
    // Only actions owned by the menu are deleted, separators included; one that belongs to another
    // object is just taken out.
    if (a->parent() == FMenu) delete a;
  }
  LibererSousMenus();
  FListe->Trier();
  // Runs after the sort, so a definition added here stays last for this opening.
  if (OnAvantConstruction) OnAvantConstruction(this);
  for (int32_t d = 0; d < FListe->Count(); ++d) {
    TMenuContextuelItem& definition = *FListe->Items(d);
    // Compares neighbours only, which relies on the sort: groups 1, 1, 2 give one separator,
    // before the third item.
    if (d > 0 && definition.Groupe() != FListe->Items(d - 1)->Groupe()) FMenu->addSeparator();
    QAction* item = NouvelItem(nullptr);
    FMenu->addAction(item);
    if (definition.EstGroupe()) {
      TListeMenuContextuelItem& sousListe = *definition.ListeSousMenus();
      sousListe.Trier();
      QMenu* sousMenu = NouveauSousMenu();
      item->setMenu(sousMenu);
      // Starting from false, a group shows if at least one sub-item does and is enabled if at
      // least one is; an empty group is hidden.
      bool visible = false;
      bool actif = false;
      for (int32_t s = 0; s < sousListe.Count(); ++s) {
        const TMenuContextuelItem& sousDefinition = *sousListe.Items(s);
        if (s > 0 && sousDefinition.Groupe() != sousListe.Items(s - 1)->Groupe()) sousMenu->addSeparator();
        QAction* sousItem = NouvelItem(sousMenu);
        sousMenu->addAction(sousItem);
        if (sousDefinition.MenuItem()) CopierItem(sousDefinition.MenuItem(), sousItem);
        if (!sousDefinition.Caption().isEmpty()) sousItem->setText(sousDefinition.Caption());
        sousItem->setIcon(Image(sousDefinition, sousItem->isEnabled()));
        visible = visible || sousItem->isVisible();
        actif = actif || sousItem->isEnabled();
      }
      item->setVisible(visible);
      item->setEnabled(actif);
    } else if (definition.MenuItem()) {
      CopierItem(definition.MenuItem(), item);
    }
    // Set after CopierItem, so that the definition's caption and picture win over those copied
    // from the source.
    item->setText(definition.Caption());
    item->setIcon(Image(definition, item->isEnabled()));
  }
  if (OnApresConstruction) OnApresConstruction(FMenu);
}

void TMenuContextuel::CopierItem(QAction* source, QAction* cible) {
  if (!source || !cible) return;
  cible->setText(source->text());
  // The source is the context of the connection: if it is destroyed, a click on the copy does
  // nothing.
  QObject::connect(cible, &QAction::triggered, source, [source] { source->trigger(); });
  cible->setVisible(EstItemVisible(source));
  cible->setEnabled(source->isEnabled());
  cible->setIcon(source->icon());
  cible->setData(source->data());
  const QMenu* sousMenu = source->menu();
  if (!sousMenu) return;
  QMenu* cibleMenu = NouveauSousMenu();
  cible->setMenu(cibleMenu);
  for (QAction* enfant : sousMenu->actions()) {
    // Made anew, because CopierItem does not carry over the separator property.
    if (enfant->isSeparator()) {
      cibleMenu->addSeparator();
      continue;
    }
    QAction* copie = NouvelItem(cibleMenu);
    cibleMenu->addAction(copie);
    CopierItem(enfant, copie);
  }
}

// An action does not own the menu it opens, so each sub-menu is recorded here for LibererSousMenus
// to delete.
QMenu* TMenuContextuel::NouveauSousMenu() {
  auto* menu = new QMenu(FMenu.data());
  FSousMenus.emplace_back(menu);
  return menu;
}

void TMenuContextuel::LibererSousMenus() {
  // A sub-menu already destroyed with FMenu reads as null, and deleting null does nothing.
  for (const QPointer<QMenu>& menu : FSousMenus) delete menu.data();
  FSousMenus.clear();
}

// A visible item still counts as hidden when a menu above it is opened by a hidden or disabled
// action, since the user could not reach it there. The limit of 64 levels ends the climb if menus
// contain each other.
bool TMenuContextuel::EstItemVisible(const QAction* item) const {
  if (!item || !item->isVisible()) return false;
  // Up the menus that hold the item, through the items that open them.
  const QAction* courant = item;
  for (int32_t profondeur = 0; profondeur < 64; ++profondeur) {
    const QMenu* menu = MenuDe(courant);
    if (!menu) break;
    const QAction* pere = menu->menuAction();
    if (!pere || pere == courant) break;
    if (!pere->isVisible() || !pere->isEnabled()) return false;
    courant = pere;
  }
  return true;
}

// Owned by FMenu by default, which is how Preparer recognises the items to delete; sub-items
// belong to their sub-menu and go with it.
QAction* TMenuContextuel::NouvelItem(QObject* proprietaire) {
  return new QAction(proprietaire ? proprietaire : static_cast<QObject*>(FMenu.data()));
}

}  // namespace orvane
