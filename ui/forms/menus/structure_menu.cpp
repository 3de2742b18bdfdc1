/*
 * Keeps a tree of named sectors and the elements placed in them, and brings real menus into line
 * with it. Sectors and elements are known by their index in vectors that only grow, while two
 * separate rank lists hold the display order. A rebuild goes through two steps: the ranked
 * elements become a tree of lines, then that tree is compared with the menu's current actions,
 * which are changed only where they differ. Sectors must be declared before elements are added, as
 * an unknown name is refused. Separator lines are then shown or hidden according to the actions
 * visible at that moment.
 */
#include "ui/forms/menus/structure_menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace orvane {

TStructureMenu::TStructureMenu() = default;
TStructureMenu::~TStructureMenu() = default;

namespace {

// Sector names compare without regard to case in the user's locale.
bool MemeNom(const QString& a, const QString& b) { return QString::localeAwareCompare(a.toLower(), b.toLower()) == 0; }

}  // namespace

int32_t TStructureMenu::Secteur(const QString& nom) const {
  for (size_t i = 0; i < FSecteurs.size(); ++i)
    if (MemeNom(FSecteurs[i].libelle, nom)) return static_cast<int32_t>(i);
  return -1;
}

// Climbs from parent to parent until s or the top (-1); a sector counts as being in itself.
bool TStructureMenu::EstDans(int32_t secteur, int32_t s) const {
  for (int32_t courant = secteur; courant >= 0; courant = FSecteurs[courant].pere)
    if (courant == s) return true;
  return false;
}

int32_t TStructureMenu::AjouterSecteur(const QString& nom, int32_t pere) {
  if (const int32_t existant = Secteur(nom); existant >= 0) {
    // A sector made at the top can still receive a parent; one already nested keeps its own. It
    // must not become its own parent, or EstDans would never end.
    if (FSecteurs[existant].pere < 0 && existant != pere) FSecteurs[existant].pere = pere;
    return existant;
  }
  const auto numero = static_cast<int32_t>(FSecteurs.size());
  // A named sector wants a separator line until SetSeparateur says otherwise.
  FSecteurs.push_back({nom, pere, !nom.isEmpty()});
  // Right after the parent and everything already nested in it.
  auto position = FRangSects.end();
  if (pere >= 0) {
    // With Menu 0, Haut 1 and Bas 2 ranked 0, 1, 2, a sector 3 added to Haut gives 0, 1, 3, 2.
    position = std::find(FRangSects.begin(), FRangSects.end(), pere) + 1;
    while (position != FRangSects.end() && EstDans(*position, pere)) ++position;
  }
  FRangSects.insert(position, numero);
  return numero;
}

void TStructureMenu::AjouterSecteurs(const QString& conteneur, const QStringList& secteurs) {
  int32_t pere = -1;
  // Names are unique, so trying the last sector first gives the same number as the search.
  if (!FSecteurs.empty() && MemeNom(FSecteurs.back().libelle, conteneur))
    pere = static_cast<int32_t>(FSecteurs.size()) - 1;
  else
    pere = Secteur(conteneur);
  if (pere < 0) pere = AjouterSecteur(conteneur, -1);
  for (const QString& s : secteurs) AjouterSecteur(s, pere);
}

int32_t TStructureMenu::AjouterActionMenu(const QString& conteneur, QAction* action, TypePositionDansSecteur position) {
  return AjouterElement(conteneur, {QString(), action, action, -1, position});
}

int32_t TStructureMenu::AjouterSousMenu(const QString& conteneur, const QString& libelle,
                                        TypePositionDansSecteur position) {
  // The menu itself is made by the first rebuild. The caption must not be empty, as that marks an
  // action.
  return AjouterElement(conteneur, {libelle, nullptr, nullptr, -1, position});
}

int32_t TStructureMenu::AjouterElement(const QString& conteneur, TypeElement element) {
  const int32_t secteur = Secteur(conteneur);
  if (secteur < 0) return -1;
  const TypePositionDansSecteur position = element.position;
  auto rang = [this](int32_t s) { return std::find(FRangSects.begin(), FRangSects.end(), s) - FRangSects.begin(); };
  size_t i = FRangElems.size();
  // Back over the elements of the sectors that come after this one.
  while (i > 0) {
    const int32_t s = FElements[FRangElems[i - 1]].secteur;
    // Elements of nested sectors stop the search too: an element added to the parent lands after
    // them.
    if (rang(s) <= rang(secteur) || EstDans(s, secteur)) break;
    --i;
  }
  // Then over this sector's own elements that must stay after the new one.
  while (i > 0) {
    const TypeElement& e = FElements[FRangElems[i - 1]];
    if (e.secteur != secteur) break;
    // With A (aLaSuite) and Z (aLaFin) present, B as aLaSuite gives A B Z, then C as auDebut gives
    // C A B Z. Of two added as auDebut, the later comes first.
    if (!(position == auDebut || (position == aLaSuite && e.position == aLaFin))) break;
    --i;
  }
  const auto numero = static_cast<int32_t>(FElements.size());
  FRangElems.insert(FRangElems.begin() + static_cast<std::ptrdiff_t>(i), numero);
  element.secteur = secteur;
  FElements.push_back(std::move(element));
  return numero;
}

void TStructureMenu::SetSeparateur(const QString& secteur, bool avecSeparateur) {
  if (const int32_t s = Secteur(secteur); s >= 0) FSecteurs[s].separat = avecSeparateur;
}

void TStructureMenu::ViderContenu(const QString& conteneur) {
  const int32_t s = Secteur(conteneur);
  if (s < 0) return;
  std::vector<int32_t> gardes;
  for (const int32_t e : FRangElems) {
    TypeElement& element = FElements[e];
    if (!EstDans(element.secteur, s)) {
      gardes.push_back(e);
      continue;
    }
    // Null when never built, or when freeing an outer sub-menu has just freed this one, its child.
    if (!element.item) continue;
    if (element.libelle.isEmpty()) {
      // The action is not ours: out of the menus built.
      for (const QPointer<QMenu>& menu : FMenus)
        if (menu) menu->removeAction(element.item);
    } else {
      // Deleting the sub-menu also deletes its item, which leaves the menu that showed it.
      delete element.item->menu();
    }
    element.item = nullptr;
  }
  // The elements stay in FElements, without a rank, so the numbers already given out remain valid.
  FRangElems = std::move(gardes);
}

// The position k is shared by all levels of the recursion: what a sub-menu consumes is not seen
// again by the level above. A limit of -1 takes everything.
std::vector<TStructureMenu::TypeLigne> TStructureMenu::LignesDe(const std::vector<int32_t>& elements, size_t& k,
                                                                int32_t limite) const {
  std::vector<TypeLigne> lignes;
  int32_t courant = -1;
  while (k < elements.size()) {
    const int32_t e = elements[k];
    const int32_t s = FElements[e].secteur;
    if (limite >= 0 && !EstDans(s, limite)) break;
    // Coming back from a nested sector to the one around it starts no group, so no separator line.
    if (s != courant && !(courant >= 0 && EstDans(courant, s))) {
      // A new group: its separator line when its sector wants one.
      if (FSecteurs[s].separat && !lignes.empty() && !lignes.back().separateur) lignes.push_back({true, -1, {}});
      courant = s;
    }
    // Moved on before the recursion, or the sub-menu would find itself among its own lines.
    ++k;
    TypeLigne ligne{false, e, {}};
    // A sub-menu takes the rest of its sector.
    if (!FElements[e].libelle.isEmpty()) ligne.sousLignes = LignesDe(elements, k, s);
    lignes.push_back(std::move(ligne));
  }
  return lignes;
}

std::vector<TStructureMenu::TypeLigne> TStructureMenu::Lignes(const QString& secteur) const {
  const int32_t haut = Secteur(secteur);
  std::vector<int32_t> elements;
  for (const int32_t e : FRangElems)
    if (haut < 0 || EstDans(FElements[e].secteur, haut)) elements.push_back(e);
  size_t k = 0;
  return LignesDe(elements, k, -1);
}

void TStructureMenu::Retirer(QMenu* menu, QAction* item) {
  menu->removeAction(item);
  // Separator lines and sub-menus made here and no longer used are freed;
  // other items are only taken out.
  if (item->isSeparator() && item->parent() == menu) {
    delete item;
    return;
  }
  QMenu* sousMenu = item->menu();
  if (!sousMenu || sousMenu->parent() != menu) return;
  // A sub-menu whose element is still ranked is kept: a later line, or a rebuild from another
  // sector, may put it back.
  for (const int32_t e : FRangElems)
    if (FElements[e].item == item) return;
  delete sousMenu;
}

// The menu matches the lines up to position i, which moves forward with each line placed. From A,
// separator, B to A, C, separator, B, only C is inserted; the rest stays.
void TStructureMenu::Reconcilier(QMenu* menu, const std::vector<TypeLigne>& lignes) {
  menu->setSeparatorsCollapsible(true);
  // Sub-menus get here through the recursion, so ViderContenu reaches their actions as well.
  if (std::find(FMenus.begin(), FMenus.end(), menu) == FMenus.end()) FMenus.emplace_back(menu);
  qsizetype i = 0;
  for (const TypeLigne& ligne : lignes) {
    // Read again for each line, since the previous one may have inserted or removed items.
    const QList<QAction*> actuels = menu->actions();
    QAction* avant = i < actuels.size() ? actuels[i] : nullptr;
    if (ligne.separateur) {
      if (!avant || !avant->isSeparator()) {
        auto* separateur = new QAction(menu);
        separateur->setSeparator(true);
        menu->insertAction(avant, separateur);
      }
      ++i;
      continue;
    }
    TypeElement& element = FElements[ligne.element];
    if (element.libelle.isEmpty()) {
      element.item = element.action;
    } else if (!element.item) {
      element.item = (new QMenu(element.libelle, menu))->menuAction();
    }
    QAction* item = element.item;
    // The action was destroyed by its owner: the line is skipped and the position stays.
    if (!item) continue;
    const qsizetype trouve = actuels.indexOf(item, i);
    if (trouve >= 0) {
      // What stands before the item found is taken out: from A, B, C to A, C, B goes.
      for (qsizetype j = i; j < trouve; ++j) Retirer(menu, actuels[j]);
    } else {
      menu->insertAction(avant, item);
    }
    ++i;
    if (QMenu* sousMenu = element.libelle.isEmpty() ? nullptr : item->menu()) {
      sousMenu->setTitle(element.libelle);
      Reconcilier(sousMenu, ligne.sousLignes);
    }
  }
  const QList<QAction*> actuels = menu->actions();
  // Whatever follows the last line goes, including items that others added to the menu.
  for (qsizetype j = i; j < actuels.size(); ++j) Retirer(menu, actuels[j]);
  const QObjectList enfants = menu->children();
  for (QObject* enfant : enfants) delete dynamic_cast<TAction_RethinkLines*>(enfant);
  // Made anew so that its connection comes after those the owners made before this rebuild: Qt
  // calls slots in connection order.
  new TAction_RethinkLines(menu);
  MasquerSeparateursSuperflus(menu);
}

void TStructureMenu::MettreAJourMenu(QMenu* menu, const QString& secteur) {
  if (menu) Reconcilier(menu, Lignes(secteur));
}

// Being a child of the menu, it cannot outlive the plain pointer it keeps.
TAction_RethinkLines::TAction_RethinkLines(QMenu* menu) : QObject(menu), FMenu(menu) {
  connect(menu, &QMenu::aboutToShow, this, &TAction_RethinkLines::MettreAJour);
}

void TAction_RethinkLines::MettreAJour() { MasquerSeparateursSuperflus(FMenu); }

// Each separator is hidden first, and the last one waiting is shown once a visible action follows.
// In separator 1, A, separator 2, hidden B, separator 3, C, separator 4, only separator 3 shows.
void MasquerSeparateursSuperflus(QMenu* menu) {
  if (!menu) return;
  QAction* enAttente = nullptr;
  bool avant = false;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      a->setVisible(false);
      if (avant) enAttente = a;
      continue;
    }
    if (!a->isVisible()) continue;
    // A visible action after a separator that follows another one: that line shows.
    if (enAttente) enAttente->setVisible(true);
    enAttente = nullptr;
    avant = true;
  }
}

}  // namespace orvane
