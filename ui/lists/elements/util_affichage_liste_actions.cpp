/*
 * Fills a menu from a list of actions, making sub-menus from the slash-separated category each
 * action carries. A build first merges the list's pictures into a property of the target menu,
 * then handles the actions in order: picture, update routine, sub-menu lookup, insertion.
 * Sub-menus made on the way start hidden and wait on a stack, which updates them once the actions
 * are in place. Successive builds on a menu that still has items share its picture list, so
 * picture indexes are translated through a per-build map.
 */
#include "ui/lists/elements/util_affichage_liste_actions.h"

#include <QIcon>
#include <QMenu>
#include <QVariant>

#include <utility>

namespace orvane {

namespace {

bool AListeImages(const QMenu* menu) { return menu->property(kProprieteListeImagesMenu).isValid(); }

void FixerListeImages(QMenu* menu, const QList<QIcon>& images) {
  menu->setProperty(kProprieteListeImagesMenu, QVariant::fromValue(images));
}

// Puts the action at position indice of the menu, or at its end.
void Placer(QMenu* menu, QAction* action, int32_t indice) {
  const QList<QAction*> items = menu->actions();
  if (indice >= 0 && indice < items.size())
    menu->insertAction(items.at(indice), action);
  else
    menu->addAction(action);
}

// The picture of the menu's list at that index; none when out of the list.
QIcon ImageListe(const QMenu* menu, int32_t indice) {
  const QList<QIcon> images = TUtilAffichageListeActions::ListeImages(menu);
  return indice >= 0 && indice < images.size() ? images.at(indice) : QIcon();
}

// Updates the sub-menus made by one construction, the deepest first, so
// that empty ones hide themselves, also when the construction fails.
class TMiseAJourSousMenus {
 public:
  // Parents are pushed before their children, so taking from the back settles a child's visibility
  // before its parent reads it.
  ~TMiseAJourSousMenus() {
    while (!Pile.empty()) {
      if (THackedAction* a = Pile.back()) a->MettreAJour();
      Pile.pop_back();
    }
  }
  std::vector<THackedAction*> Pile;
};

}  // namespace

// ---- THackedAction

THackedAction::THackedAction(const QString& titre, QObject* parent, TMiseAJourAction mettreAJour)
    : QAction(titre, parent), FMettreAJour(std::move(mettreAJour)) {}

// Sub-menus must be attached through here: the update reads FMenu, which a direct call to setMenu
// would leave unset.
void THackedAction::SetMenu(QMenu* menu) {
  FMenu = menu;
  setMenu(menu);
}

bool THackedAction::MettreAJourVisibilite() {
  if (!FMenu) return false;
  bool visible = false;
  // Each item is updated before its visibility is read, since the update may change it. Nested
  // sub-menus recurse with their own routine and are not passed to this one; a sub-menu holding
  // only separators and hidden items ends up hidden.
  for (QAction* item : FMenu->actions()) {
    if (auto* sousMenu = dynamic_cast<THackedAction*>(item))
      sousMenu->MettreAJour();
    else if (FMettreAJour && !item->isSeparator())
      FMettreAJour(item);
    if (item->isVisible() && !item->isSeparator()) visible = true;
  }
  if (isVisible() != visible) setVisible(visible);
  return visible;
}

// ---- TUtilAffichageListeActions

int32_t TUtilAffichageListeActions::ConstruireMenu(const TListeActions& liste, QMenu* menuPere, bool avecSeparateur) {
  if (!menuPere || liste.Actions.empty()) return 0;
  // Index of the last item, -1 for an empty menu; it moves forward as entries are added and tells
  // the helpers where the end is.
  int32_t indice = static_cast<int32_t>(menuPere->actions().size()) - 1;
  int32_t resultat = 0;
  TCorrespondances correspondances;
  // An invalid QVariant removes the property, so an emptied menu that is filled again does not
  // pile up the pictures of its earlier content.
  if (menuPere->actions().isEmpty()) menuPere->setProperty(kProprieteListeImagesMenu, QVariant());
  FusionnerListeImages(liste.Images, menuPere, &correspondances);
  if (avecSeparateur && AjouterSeparateur(menuPere, indice)) {
    ++indice;
    ++resultat;
  }
  TMiseAJourSousMenus sousMenus;
  QMenu* precedent = nullptr;
  for (QAction* action : liste.Actions) {
    if (!action) continue;
    const QVariant indiceImage = action->property(kProprieteIndiceImageAction);
    // An icon the action already has wins over its picture index.
    if (indiceImage.isValid() && action->icon().isNull()) {
      const QIcon image = ImageListe(menuPere, IndiceImageFusionne(indiceImage.toInt(), &correspondances));
      if (!image.isNull()) action->setIcon(image);
    }
    // Runs before the category is read, so the routine may still change it. Actions placed in a
    // sub-menu made here are updated again when the stack unwinds, so the routine must bear
    // repeated calls.
    if (liste.MettreAJour) liste.MettreAJour(action);
    QMenu* cible = TrouverOuCreerSousMenu(liste, action->property(kProprieteCategorieAction).toString(), menuPere,
                                          indice, &sousMenus.Pile, &correspondances);
    // Consecutive actions landing in the same sub-menu count once: three in a row under "R/Export"
    // add 1.
    if (cible != precedent && cible != menuPere) {
      ++indice;
      ++resultat;
    }
    precedent = cible;
    cible->addAction(action);
    if (cible == menuPere) {
      ++indice;
      ++resultat;
    }
  }
  return resultat;
}

void TUtilAffichageListeActions::AjouterListeImage(const QList<QIcon>& images, QMenu* menuPere) {
  if (images.isEmpty() || !menuPere || AListeImages(menuPere)) return;
  FixerListeImages(menuPere, images);
}

bool TUtilAffichageListeActions::AjouterSeparateur(QMenu* menuPere, int32_t indice) {
  const QList<QAction*> items = menuPere->actions();
  // With 3 items and indice 2 the separator goes to the end, after item 2; with indice 1 it goes
  // before item 1 and item 0 is the neighbour checked.
  const bool enFin = items.size() == indice + 1;
  const int32_t precedent = enFin ? indice : indice - 1;
  if (precedent < 0 || precedent >= items.size() || items.at(precedent)->isSeparator()) return false;
  auto* separateur = new QAction(menuPere);
  separateur->setSeparator(true);
  Placer(menuPere, separateur, enFin ? -1 : indice);
  return true;
}

bool TUtilAffichageListeActions::DecouperCategorie(const QString& categorie, QString& racine,
                                                   std::vector<TypeInfoCategorie>& categories) {
  racine.clear();
  categories.clear();
  const qsizetype barre = categorie.indexOf(u'/');
  if (barre < 0) return false;
  racine = categorie.left(barre);
  // "Racine/Export<4>/Fichiers" gives racine "Racine" and the levels Export with picture 4 and
  // Fichiers with -1. The copy of each level is cut in place, so the title is taken after the
  // extraction.
  for (QString niveau : categorie.mid(barre + 1).split(u'/')) {
    TypeInfoCategorie info;
    info.FIndiceImage = ExtraireIndiceImage(niveau);
    info.FTitre = niveau;
    categories.push_back(info);
  }
  return true;
}

int32_t TUtilAffichageListeActions::ExtraireIndiceImage(QString& texte) {
  const qsizetype chevron = texte.indexOf(u'<');
  if (chevron < 0) return -1;
  QString suite = texte.mid(chevron + 1);
  texte = texte.left(chevron);
  if (suite.isEmpty()) return -1;
  // Drops the last character, whichever it is: "Export<4>" leaves "4", while "Export<>" leaves
  // nothing and gives -1. The text stays cut at the bracket even then.
  suite.chop(1);
  bool ok = false;
  const int32_t indice = suite.toInt(&ok);
  return ok ? indice : -1;
}

QMenu* TUtilAffichageListeActions::TrouverOuCreerSousMenu(const TListeActions& liste, const QString& categorie,
                                                          QMenu* menuPere, int32_t indice,
                                                          std::vector<THackedAction*>* pile,
                                                          const TCorrespondances* correspondances) {
  QMenu* r = menuPere;
  QString racine;
  std::vector<TypeInfoCategorie> niveaux;
  if (!DecouperCategorie(categorie, racine, niveaux)) return r;
  for (const TypeInfoCategorie& niveau : niveaux) {
    QMenu* sousMenu = nullptr;
    for (QAction* item : r->actions()) {
      // Titles are compared without their picture index, so "Export<4>" and "Export" share one
      // sub-menu, whose picture comes from the path that created it.
      if (item->menu() && item->text() == niveau.FTitre) {
        sousMenu = item->menu();
        break;
      }
    }
    if (!sousMenu) {
      sousMenu = new QMenu(niveau.FTitre, r);
      auto* action = new THackedAction(niveau.FTitre, r, liste.MettreAJour);
      // The picture comes from menuPere, not r, because the merged list is stored on the top menu
      // only.
      action->setIcon(ImageListe(menuPere, IndiceImageFusionne(niveau.FIndiceImage, correspondances)));
      action->SetMenu(sousMenu);
      // Still empty, the sub-menu hides itself here; a caller passing no pile must update it after
      // filling it.
      action->MettreAJourVisibilite();
      const auto nombre = static_cast<int32_t>(r->actions().size());
      Placer(r, action, nombre == indice + 1 || nombre < indice ? -1 : indice);
      if (pile) pile->push_back(action);
    }
    // From the second level on, new sub-menus go at the end of their parent.
    indice = static_cast<int32_t>(sousMenu->actions().size());
    r = sousMenu;
  }
  return r;
}

void TUtilAffichageListeActions::FusionnerListeImages(const QList<QIcon>& images, QMenu* menuPere,
                                                      TCorrespondances* correspondances) {
  if (images.isEmpty()) return;
  if (!AListeImages(menuPere)) {
    FixerListeImages(menuPere, images);
    return;
  }
  // Without a map the new indexes could not be reported, so nothing is appended.
  if (!correspondances) return;
  QList<QIcon> liste = ListeImages(menuPere);
  for (qsizetype k = 0; k < images.size(); ++k) {
    liste.append(images.at(k));
    // With 3 pictures already in the menu, the list's 0 and 1 become 3 and 4.
    correspondances->insert(static_cast<int32_t>(k), static_cast<int32_t>(liste.size() - 1));
  }
  FixerListeImages(menuPere, liste);
}

int32_t TUtilAffichageListeActions::IndiceImageFusionne(int32_t indice, const TCorrespondances* correspondances) {
  // An empty map means the list's pictures became the menu's own, so indexes already match.
  if (indice == -1 || !correspondances || correspondances->isEmpty()) return indice;
  return correspondances->value(indice, indice);
}

QList<QIcon> TUtilAffichageListeActions::ListeImages(const QMenu* menu) {
  return menu->property(kProprieteListeImagesMenu).value<QList<QIcon>>();
}

}  // namespace orvane
