// The structure of a menu that several components fill: named sectors,
// nested under one another, say where each action goes; the structure then
// builds or rebuilds the menu's items, with a separator line before each
// sector that asks for one. A rebuild keeps the items already built (the
// actions themselves, and the sub-menus it made) and makes, keeps or deletes
// the separators; superfluous lines are hidden each time the menu opens.
// Which lines a sector gives is plain logic (Lignes), tested without a menu.
//
//   TStructureMenu s;
//   s.AjouterSecteurs(u"Menu"_qs, {u"Haut"_qs, u"Bas"_qs});
//   s.AjouterActionMenu(u"Bas"_qs, action, aLaFin);
//   s.MettreAJourMenu(menu, u"Menu"_qs);
//
// Not thread-safe: the main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QAction;
class QMenu;

namespace orvane {

enum TypePositionDansSecteur : uint8_t { auDebut, aLaSuite, aLaFin };

class TStructureMenu {
 public:
  struct TypeSecteur {
    QString libelle;
    int32_t pere = -1;
    bool separat = false;
  };
  struct TypeElement {
    // The caption of a sub-menu element; empty for an action.
    QString libelle;
    // What stands in the menu once built: the action, or the item of the
    // sub-menu made for the element.
    QPointer<QAction> item;
    // The action (not owned).
    QPointer<QAction> action;
    int32_t secteur = -1;
    TypePositionDansSecteur position = aLaSuite;
  };
  // A line of a built menu: a separator, or the element of that number
  // (with the lines of its sub-menu).
  struct TypeLigne {
    bool separateur = false;
    int32_t element = -1;
    std::vector<TypeLigne> sousLignes;
    bool operator==(const TypeLigne&) const = default;
  };

  TStructureMenu();
  ~TStructureMenu();
  TStructureMenu(const TStructureMenu&) = delete;
  TStructureMenu& operator=(const TStructureMenu&) = delete;

  // Adds the named sectors, in order, inside the container (created at the
  // top when unknown); a sector already known is reused.
  void AjouterSecteurs(const QString& conteneur, const QStringList& secteurs);
  // Adds the action to the named sector; its number, or -1 when the sector is unknown.
  int32_t AjouterActionMenu(const QString& conteneur, QAction* action, TypePositionDansSecteur position = aLaSuite);
  // Adds a sub-menu with that caption to the named sector: the sector's
  // elements that follow it are built into it. Its number, or -1.
  int32_t AjouterSousMenu(const QString& conteneur, const QString& libelle,
                          TypePositionDansSecteur position = aLaSuite);
  // Whether a separator line goes before the sector's items.
  void SetSeparateur(const QString& secteur, bool avecSeparateur);
  // Removes the elements of the sector and of every sector nested in it,
  // taking their items out of the menus built (the sub-menus freed).
  void ViderContenu(const QString& conteneur);

  // The lines of the sector (everything when empty or unknown): its
  // elements in display order, a separator where a sector that wants one
  // starts, never two in a row nor one at either end.
  std::vector<TypeLigne> Lignes(const QString& secteur) const;
  // Rebuilds the menu's items from the sector (everything when empty or
  // unknown), keeping those already built.
  void MettreAJourMenu(QMenu* menu, const QString& secteur);

  const std::vector<TypeElement>& Elements() const { return FElements; }
  // The number of a sector; -1 when unknown (names compare without case).
  int32_t Secteur(const QString& nom) const;

 private:
  // True when the sector is s or nested in it.
  bool EstDans(int32_t secteur, int32_t s) const;
  int32_t AjouterSecteur(const QString& nom, int32_t pere);
  int32_t AjouterElement(const QString& conteneur, TypeElement element);
  std::vector<TypeLigne> LignesDe(const std::vector<int32_t>& elements, size_t& k, int32_t limite) const;
  void Reconcilier(QMenu* menu, const std::vector<TypeLigne>& lignes);
  void Retirer(QMenu* menu, QAction* item);

  std::vector<TypeElement> FElements;
  std::vector<TypeSecteur> FSecteurs;
  std::vector<int32_t> FRangSects;
  std::vector<int32_t> FRangElems;
  // The menus built, whose items ViderContenu takes out.
  std::vector<QPointer<QMenu>> FMenus;
};

// Made for each menu built (owned by it, the previous one replaced): each
// time the menu opens, after the owners' updates, hides the superfluous
// separator lines.
class TAction_RethinkLines : public QObject {
 public:
  explicit TAction_RethinkLines(QMenu* menu);
  void MettreAJour();

 private:
  QMenu* FMenu;
};

// Hides the separator lines of the menu that would show at either end or
// after another one, given the visible actions; shows the others.
void MasquerSeparateursSuperflus(QMenu* menu);

}  // namespace orvane
