/*
 * Builds a menu from named sectors, nested in one another, and the actions placed in them. Sectors
 * and elements are known by their index in FSecteurs and FElements, which only grow, while
 * FRangSects and FRangElems hold the display order. A sector must exist before an action is added
 * to it. Lignes turns the order into action and separator lines, and MettreAJourMenu puts them in
 * a QMenu.
 */
#include "ui/forms/structure_menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace orvane {

int32_t TStructureMenu::Secteur(const QString& nom) const {
  for (size_t i = 0; i < FSecteurs.size(); ++i)
    if (QString::localeAwareCompare(FSecteurs[i].libelle.toLower(), nom.toLower()) == 0)
      return static_cast<int32_t>(i);
  return -1;
}

// Climbs from parent to parent until -1, so a sector counts as being in itself.
bool TStructureMenu::EstDans(int32_t secteur, int32_t s) const {
  for (int32_t courant = secteur; courant >= 0; courant = FSecteurs[courant].pere)
    if (courant == s) return true;
  return false;
}

int32_t TStructureMenu::AjouterSecteur(const QString& nom, int32_t pere) {
  if (const int32_t existant = Secteur(nom); existant >= 0) {
    // A known name makes no second sector; it only takes the parent given when it had none, and
    // never itself.
    if (FSecteurs[existant].pere < 0 && existant != pere) FSecteurs[existant].pere = pere;
    return existant;
  }
  const auto numero = static_cast<int32_t>(FSecteurs.size());
  FSecteurs.push_back({nom, pere, !nom.isEmpty()});
  // Right after the parent and everything already nested in it.
  auto position = FRangSects.end();
  if (pere >= 0) {
    // With the order 0, 1, 2 and sector 1 nested in 0, a new sector 3 in 0 gives 0, 1, 3, 2.
    position = std::find(FRangSects.begin(), FRangSects.end(), pere) + 1;
    while (position != FRangSects.end() && EstDans(*position, pere)) ++position;
  }
  FRangSects.insert(position, numero);
  return numero;
}

void TStructureMenu::AjouterSecteurs(const QString& conteneur, const QStringList& secteurs) {
  int32_t pere = -1;
  if (!FSecteurs.empty() && FSecteurs.back().libelle.compare(conteneur, Qt::CaseInsensitive) == 0)
    pere = static_cast<int32_t>(FSecteurs.size()) - 1;
  else
    pere = Secteur(conteneur);
  if (pere < 0) pere = AjouterSecteur(conteneur, -1);
  for (const QString& s : secteurs) AjouterSecteur(s, pere);
}

int32_t TStructureMenu::AjouterActionMenu(const QString& conteneur, QAction* action,
                                          TypePositionDansSecteur position) {
  const int32_t secteur = Secteur(conteneur);
  if (secteur < 0) return -1;
  auto rang = [this](int32_t s) { return std::find(FRangSects.begin(), FRangSects.end(), s) - FRangSects.begin(); };
  size_t i = FRangElems.size();
  // Back over the elements of the sectors that come after this one.
  while (i > 0) {
    const int32_t s = FElements[FRangElems[i - 1]].secteur;
    // Elements of nested sectors stop the walk too, so the new element lands after those already
    // there.
    if (rang(s) <= rang(secteur) || EstDans(s, secteur)) break;
    --i;
  }
  // Then over this sector's own elements that must stay after the new one.
  while (i > 0) {
    // After A (aLaSuite) and B (aLaFin), a new C placed aLaSuite passes B and stops at A: A, C, B.
    // With auDebut it passes both.
    const TypeElement& e = FElements[FRangElems[i - 1]];
    if (e.secteur != secteur) break;
    if (!(position == auDebut || (position == aLaSuite && e.position == aLaFin))) break;
    --i;
  }
  const auto numero = static_cast<int32_t>(FElements.size());
  FRangElems.insert(FRangElems.begin() + static_cast<std::ptrdiff_t>(i), numero);
  FElements.push_back({action, secteur, position});
  return numero;
}

void TStructureMenu::SetSeparateur(const QString& secteur, bool avecSeparateur) {
  if (const int32_t s = Secteur(secteur); s >= 0) FSecteurs[s].separat = avecSeparateur;
}

void TStructureMenu::ViderContenu(const QString& conteneur) {
  const int32_t s = Secteur(conteneur);
  if (s < 0) return;
  // Only the order loses the elements; FElements keeps them, so the numbers already handed out
  // stay valid.
  FRangElems.erase(std::remove_if(FRangElems.begin(), FRangElems.end(),
                                  [&](int32_t e) { return EstDans(FElements[e].secteur, s); }),
                   FRangElems.end());
}

std::vector<TStructureMenu::TypeLigne> TStructureMenu::Lignes(const QString& secteur) const {
  const int32_t haut = Secteur(secteur);
  std::vector<TypeLigne> lignes;
  int32_t courant = -1;
  for (const int32_t e : FRangElems) {
    const int32_t s = FElements[e].secteur;
    // An unknown sector name gives -1 and filters nothing: the lines of the whole structure come
    // out.
    if (haut >= 0 && !EstDans(s, haut)) continue;
    // Coming back from a nested sector to one that contains it opens no new group, hence no line
    // between them.
    if (s != courant && !(courant >= 0 && EstDans(courant, s))) {
      // A new group: its separator line when its sector wants one.
      if (FSecteurs[s].separat && !lignes.empty() && !lignes.back().separateur) lignes.push_back({true, -1});
      courant = s;
    }
    lignes.push_back({false, e});
  }
  if (!lignes.empty() && lignes.back().separateur) lignes.pop_back();
  return lignes;
}

void TStructureMenu::MettreAJourMenu(QMenu* menu, const QString& secteur) const {
  if (!menu) return;
  // QMenu::clear deletes the actions the menu itself owns, such as its earlier separators; those
  // owned elsewhere are only taken off.
  menu->clear();
  for (const TypeLigne& l : Lignes(secteur)) {
    if (l.separateur) {
      menu->addSeparator();
      continue;
    }
    if (QAction* action = FElements[l.element].action) menu->addAction(action);
  }
  MasquerSeparateursSuperflus(menu);
}

void MasquerSeparateursSuperflus(QMenu* menu) {
  if (!menu) return;
  QAction* enAttente = nullptr;
  bool avant = false;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      // Each line starts hidden and shows only between two visible actions. For line, A, line,
      // line, B, line, only the one just before B shows.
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
