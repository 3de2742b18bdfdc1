/*
 * Merges contributed menus into a menu bar, keeps their captions and visibility up to date, takes
 * them out again, and makes the banner of the remote server list. Menu records go through
 * Fusionner, which finds or creates each parent by caption, places items by the order InsererAvant
 * defines and notes them under a level; Retirer undoes a level from those notes. Group indexes are
 * stored as properties on the actions, so later insertions can compare against items already
 * placed. The maker of the update action is held in one shared slot that CreerFrameBandeau reads
 * when called, so it has to be installed before the banner is made.
 */
#include "console/ecrans/utilitaires_affichage_admin_serveur.h"

#include "application/boucle/action.h"
#include "console/ecrans/bandeau_liste_serveurs_a_distance.h"
#include "console/ecrans/gestion_menu_configuration_admin_serveur.h"
#include "console/serveurs/entite_administrable.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/informations_systeme.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "ui/drawing/image_png.h"
#include "ui/forms/menus/structure_menu.h"

#include <QCollator>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

constexpr char kProprieteGroupe[] = "groupeMenu";
// Marks a menu already connected to its refresh, so that merging several times into one bar does
// not add a connection each time.
constexpr char kProprieteMiseAJour[] = "miseAJourMenuBranchee";

// Each item of the menu updated, then its redundant separators hidden.
void MettreAJourMenu(QMenu* menu) {
  if (!menu) return;
  // Items come first, as an update can hide some of them and so decide which separators are
  // redundant.
  for (QAction* action : menu->actions()) MettreAJourActionMenu(action);
  MasquerSeparateursSuperflus(menu);
}

QAction* NouveauSeparateur(QWidget* pere) {
  auto* separateur = new QAction(pere);
  separateur->setSeparator(true);
  return separateur;
}

}  // namespace

TypeInfosMenus ConstruireInfosMenus(const std::vector<QString>& captions, const std::vector<bool>& breaks,
                                    const std::vector<int32_t>& groupes, const std::vector<QAction*>& actions,
                                    const std::vector<TypeOptionsFabricationMenus>& options) {
  TypeInfosMenus infos;
  // The captions set the number of parents. With two captions, breaks {true} and groupes {5}, the
  // first parent gets true and 5, the second false and 0; surplus entries are ignored.
  for (size_t i = 0; i < captions.size(); ++i)
    infos.MenusPeres.push_back({captions[i], i < breaks.size() && breaks[i], i < groupes.size() ? groupes[i] : 0});
  for (size_t i = 0; i < actions.size(); ++i)
    infos.Actions.push_back({actions[i], i < options.size() ? options[i] : TypeOptionsFabricationMenus(0)});
  return infos;
}

int32_t GroupeMenu(const QAction* action) {
  const QVariant groupe = action ? action->property(kProprieteGroupe) : QVariant();
  return groupe.isValid() ? groupe.toInt() : 0;
}

void SetGroupeMenu(QAction* action, int32_t groupe) {
  if (action) action->setProperty(kProprieteGroupe, groupe);
}

// The TAction is captured as a plain pointer by both the update handler and the trigger, so it
// must outlive the returned action. Its group is copied here once; the updates refresh the caption
// and the states, not the group.
TActionMiseAJour* CreerActionLiee(TAction* action, QObject* proprietaire) {
  auto* liee = new TActionMiseAJour(action->Caption(), proprietaire);
  SetGroupeMenu(liee, action->IndexGroupe());
  liee->SurMiseAJour = [action](TActionMiseAJour* a) {
    action->MettreAJour();
    a->setText(action->Caption());
    a->setEnabled(action->Active());
    a->setVisible(action->Visible());
  };
  QObject::connect(liee, &QAction::triggered, liee, [action] { action->Executer(); });
  return liee;
}

void MettreAJourActionMenu(QAction* action) {
  if (auto* miseAJour = dynamic_cast<TActionMiseAJour*>(action)) miseAJour->MettreAJour();
}

// QAction::setMenu does not take ownership, and the QMenu is created without a parent, so the
// destructor has to delete it. The menu is the context of its own connection, which therefore ends
// with it.
TActionVerifierFilsVisible::TActionVerifierFilsVisible(const QString& caption, QObject* proprietaire)
    : TActionMiseAJour(caption, proprietaire), FMenu(new QMenu(caption)) {
  setMenu(FMenu);
  QObject::connect(FMenu, &QMenu::aboutToShow, FMenu, [menu = FMenu] { MettreAJourMenu(menu); });
}

TActionVerifierFilsVisible::~TActionVerifierFilsVisible() { delete FMenu; }

void TActionVerifierFilsVisible::MettreAJour() {
  const QList<QAction*> enfants = FMenu->actions();
  // With no children yet, the item keeps its present visibility.
  if (enfants.isEmpty()) return;
  bool visible = false;
  // The loop does not stop at the first visible child, since each one needs its update. A child
  // that is itself a parent goes through this same method, so the deepest menus settle first.
  for (QAction* enfant : enfants) {
    MettreAJourActionMenu(enfant);
    if (!enfant->isSeparator() && enfant->isVisible()) visible = true;
  }
  MasquerSeparateursSuperflus(FMenu);
  if (visible == isVisible()) return;
  setVisible(visible);
  // Showing or hiding this item can change which separators are redundant in the menus that hold
  // it, so these are done again.
  for (QObject* objet : associatedObjects())
    if (auto* pere = qobject_cast<QMenu*>(objet)) MasquerSeparateursSuperflus(pere);
}

bool InsererAvant(const QAction* nouveau, int32_t groupeNouveau, const QAction* enfant) {
  // Groups are compared on their low eight bits: 256 ranks as 0, and -1 ranks as 255, after the
  // others.
  const auto groupe = static_cast<uint8_t>(groupeNouveau);
  const auto groupeEnfant = static_cast<uint8_t>(GroupeMenu(enfant));
  if (groupe != groupeEnfant) return groupe < groupeEnfant;
  // A separator goes to the head of its group, and the items inserted after it pass behind it.
  // With B and D in one group, a separator and then C give: separator, B, C, D.
  if (nouveau->isSeparator()) return true;
  if (enfant->isSeparator()) return false;
  // An item with a menu is a parent; one without carries its click.
  const auto aDesEnfants = [](const QAction* a) { return a->menu() && !a->menu()->actions().isEmpty(); };
  // Fusionner places a parent while its menu is still empty, so it goes before the first item of
  // its group that is not a separator. Of two parents created in one group, the later one thus
  // comes first; different group indexes are what fix an order.
  if (nouveau->menu() && !aDesEnfants(nouveau)) return true;
  // Captions are compared, ignoring case, against plain items and filled parents; a parent with an
  // empty menu is passed over. Equal captions give false, so the newcomer goes after.
  if (!enfant->menu() || aDesEnfants(enfant)) {
    QCollator collation;
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    return collation.compare(nouveau->text(), enfant->text()) < 0;
  }
  return false;
}

TFusionMenus::~TFusionMenus() {
  // The levels are copied first because Retirer erases from FNiveaux, which would invalidate an
  // iterator running over it.
  std::vector<int32_t> niveaux;
  for (const auto& [niveau, elements] : FNiveaux) niveaux.push_back(niveau);
  for (const int32_t niveau : niveaux) Retirer(niveau);
}

void TFusionMenus::Inserer(QWidget* pere, QAction* action, int32_t groupe) {
  // The group is written on the action before the search, so that later insertions can read it
  // from there.
  SetGroupeMenu(action, groupe);
  for (QAction* enfant : pere->actions()) {
    if (enfant == action || !InsererAvant(action, groupe, enfant)) continue;
    pere->insertAction(enfant, action);
    return;
  }
  // No child comes after the new item, or there are no children: it goes last.
  pere->addAction(action);
}

void TFusionMenus::Fusionner(QMenuBar* racine, int32_t niveau, const std::vector<TypeInfosMenus>& menus) {
  if (!racine) return;
  // Merging again at a level already in use adds to its list, and one Retirer then takes out both
  // merges.
  std::vector<Element>& elements = FNiveaux[niveau];
  const bool administrateur = EstAdministrateur ? EstAdministrateur() : EstMembreAdministrateurs();
  QPixmap bouclier;
  // The shield is loaded only for a non-administrator; if loading fails, the items are merged
  // without an icon.
  const bool avecBouclier = !administrateur && ChargerIconeBouclier(bouclier);
  for (const TypeInfosMenus& infos : menus) {
    if (infos.MenusPeres.empty() && infos.Actions.empty()) continue;
    QWidget* pere = racine;
    for (const TypeInfosMenuPere& parent : infos.MenusPeres) {
      QAction* trouve = nullptr;
      for (QAction* enfant : pere->actions()) {
        // Only an item with a menu can match, so a plain action with the same caption is not taken
        // for a parent. When a parent is found, whichever level created it, the Break and group of
        // the record are not used.
        if (enfant->menu() && enfant->text() == parent.Caption) {
          trouve = enfant;
          break;
        }
      }
      if (!trouve) {
        if (parent.Break) {
          QAction* separateur = NouveauSeparateur(pere);
          Inserer(pere, separateur, parent.GroupIndex);
          elements.push_back({separateur, pere, true});
        }
        trouve = new TActionVerifierFilsVisible(parent.Caption, pere);
        Inserer(pere, trouve, parent.GroupIndex);
        elements.push_back({trouve, pere, true});
      }
      // Goes one menu deeper; the next caption is searched among its items. Without any parent in
      // the record, the actions go straight onto the bar.
      pere = trouve->menu();
    }
    for (const TypeAction& action : infos.Actions) {
      if (!action.Action) continue;
      // The group is read from the action itself, so it must have been set before the merge, by
      // SetGroupeMenu or CreerActionLiee.
      const int32_t groupe = GroupeMenu(action.Action);
      if (action.Options & OFM_Break) {
        QAction* separateur = NouveauSeparateur(pere);
        Inserer(pere, separateur, groupe);
        elements.push_back({separateur, pere, true});
      }
      if ((action.Options & OFM_Elevation) && avecBouclier) action.Action->setIcon(QIcon(bouclier));
      Inserer(pere, action.Action, groupe);
      // The false leaves the action to its contributor: Retirer takes it out of the menu without
      // deleting it, unlike the separators and parents noted with true.
      elements.push_back({action.Action, pere, false});
    }
  }
  for (QAction* haut : racine->actions()) {
    QMenu* menu = haut->menu();
    if (!menu) continue;
    if (!menu->property(kProprieteMiseAJour).toBool()) {
      menu->setProperty(kProprieteMiseAJour, true);
      QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { MettreAJourMenu(menu); });
    }
    MettreAJourMenu(menu);
  }
}

void TFusionMenus::Retirer(int32_t niveau) {
  const auto it = FNiveaux.find(niveau);
  if (it == FNiveaux.end()) return;
  // The list leaves the map before anything is deleted, so the level is already free while its
  // items go.
  std::vector<Element> elements = std::move(it->second);
  FNiveaux.erase(it);
  // Going backwards takes items out before the parent created for them. The QPointers cover what
  // has gone meanwhile: a destroyed action is skipped, and an action whose menu was deleted with
  // another level needs no removal.
  for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
    if (!e->Action) continue;
    if (e->Pere) e->Pere->removeAction(e->Action);
    if (e->Possede) delete e->Action.data();
  }
}

namespace {
TCreationActionMiseAJour& CreationActionMiseAJour() {
  // A function-local static, built on first use and shared by all the factories.
  static TCreationActionMiseAJour creation;
  return creation;
}
}  // namespace

TCreationActionMiseAJour InstallerCreationActionMiseAJour(TCreationActionMiseAJour creation) {
  // The previous maker is handed back so that a caller can put it back later.
  return std::exchange(CreationActionMiseAJour(), std::move(creation));
}

TInstanciateurFrameBandeauListeServeursADistance::TInstanciateurFrameBandeauListeServeursADistance(
    TypeActionAPropos aPropos, const QString& titre)
    : TObjetInterfacable(true), FAPropos(std::move(aPropos)), FTitre(titre) {}

TOvSkinFrame* TInstanciateurFrameBandeauListeServeursADistance::CreerFrameBandeau(
    QWidget* proprietaire, QMenuBar* menuPrincipal, TEntiteAdministrable* entite, TOvSkinData* skinData,
    const QColor& couleurFond, const QString& logoAssistance,
    TGestionMenuConfigurationAdminServeur* gestionMenuConfiguration, std::vector<TypeInfosMenus>& menus,
    IPtr<IFournisseurActionsAssistance>& fournisseurAssistance) {
  auto* liste = dynamic_cast<TEntiteAdministrableListeServeursADistance*>(entite);
  // Checked before anything is created, so a wrong or null entity leaves no banner behind.
  if (!liste) throw EInvalidCast(STranstypageIncorrect.Charger());
  auto* bandeau = TOvSkinFrame::CreateAvecSkinData<TFrameBandeauListeServeursADistance>(proprietaire, skinData, FTitre);
  // Qt fills a child widget with its Window colour only when this is on; without it the palette
  // set below could stay unseen.
  bandeau->setAutoFillBackground(true);
  QPalette palette = bandeau->palette();
  palette.setColor(QPalette::Window, couleurFond);
  bandeau->setPalette(palette);
  bandeau->Entite = liste;
  bandeau->MenuPrincipal = menuPrincipal;
  menus = bandeau->ConstruireMenus();
  if (gestionMenuConfiguration) {
    const TCreationActionMiseAJour& creation = CreationActionMiseAJour();
    // The banner is passed as owner. The caption is set after the call, so it replaces one the
    // maker may have given.
    QAction* miseAJour = creation ? creation(bandeau) : new QAction(bandeau);
    miseAJour->setText(SActionMiseAJourConfiguration.Charger());
    gestionMenuConfiguration->AjouterAction(QString::fromUtf16(kSecteurAPropos), miseAJour);
    if (FAPropos)
      QObject::connect(gestionMenuConfiguration->Action_APropos, &QAction::triggered, bandeau,
                       [apropos = FAPropos] { apropos(); });
  }
  fournisseurAssistance = CreerFournisseurAssistance(entite, logoAssistance, true);
  return bandeau;
}

bool TInstanciateurFrameBandeauListeServeursADistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurFrameAdminServeur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
