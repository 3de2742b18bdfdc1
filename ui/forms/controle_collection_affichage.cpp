/*
 * Shows the visible objects of a collection as a bar of tabs and turns clicks, hover menus and
 * dotted addresses into page selections. The current page is held by the collection's objects, not
 * by the tabs, which read it when they paint. A click asks PeutChanger, selects the object, then
 * goes through ApresActivation, which repaints the tabs and raises OnPageActivate; a sub-page
 * chosen in a menu takes the same road through Actualiser. Arranger places everything and must run
 * after a change to tabs, side controls, label mode or size. Handlers may rebuild the tabs, so a
 * tab pointer is checked or looked up again after a selection.
 */
#include "ui/forms/controle_collection_affichage.h"

#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/forms/menu_contextuel.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace orvane {

namespace {

// The neutral greys of the plain tabs.
constexpr TColor kGrisFondOnglet = 0xDCDBD9;
constexpr TColor kGrisSeparateur = 0xC5C5C5;
constexpr TColor kGrisSurvolParametres = 0xEDEDED;

// Negative means the default delay; 0 is a real value and opens the menu without waiting. Shared
// by all the bars, like the closing time below.
int32_t GDelaiMenuSousPages = -1;
// When the last sub-page menu closed (ms since the epoch; 0: never).
qint64 GFermetureMenu = 0;

int32_t DelaiMenuSousPages() { return GDelaiMenuSousPages < 0 ? kDelaiMenuSousPages : GDelaiMenuSousPages; }

// The object and every owner above it are current at their level.
bool DansChaineCourante(const TObjetAffichage* objet) {
  // Climbs from the object to its topmost owner and stops at the first one that is not current; a
  // null object gives true.
  for (; objet; objet = objet->Proprietaire()) {
    if (!objet->EstCourant()) return false;
  }
  return true;
}

}  // namespace

void FixerDelaiMenuSousPages(int32_t delai) { GDelaiMenuSousPages = delai; }

TGraphicTab::TGraphicTab(TOvControleCollectionAffichage* controle, TObjetAffichage* objet)
    : QWidget(controle), FObjetAffichage(objet), FControle(controle), FMinuterieSurvol(new QTimer(this)) {
  FMinuterieSurvol->setSingleShot(true);
  QObject::connect(FMinuterieSurvol, &QTimer::timeout, this, [this] {
    // The press may have come after the timer was started, and a menu opening then would take the
    // click.
    if (FSurvol && !FEnfonce) OuvrirMenuSousPages();
  });
  // Qt no longer clears the background, so paintEvent has to fill the whole rectangle, as its
  // three backgrounds do.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip(objet->Hint());
  setEnabled(objet->Actif() && controle->Active());
  // Only the dimension across the bar is set here; Arranger gives the position and the length.
  if (controle->Orientation() == OGT_Horizontal) {
    resize(width(), controle->height());
  } else {
    resize(controle->width(), height());
  }
  QFont police(QString::fromUtf16(kPoliceOnglet));
  police.setPointSize(kTaillePoliceOnglet);
  setFont(police);
}

bool TGraphicTab::EstCourant() const { return FObjetAffichage->EstCourant(); }

void TGraphicTab::SetTexte(uint8_t modeLibelle, const QString& texte) {
  if (!texte.isEmpty()) {
    // A given text wins over both labels. Otherwise mode 1 takes the short label, and the full one
    // when the short label is empty.
    FTexte = texte;
  } else if (modeLibelle == 1 && !FObjetAffichage->LibelleCourt().isEmpty()) {
    FTexte = FObjetAffichage->LibelleCourt();
  } else {
    FTexte = FObjetAffichage->Libelle();
  }
}

QFont TGraphicTab::Police() const { return PoliceADPI(font(), CurrentPPI(this)); }

void TGraphicTab::DessinerTexte(QPainter& peintre) {
  peintre.setBrush(Qt::NoBrush);
  DessinerTexteCentreVerticalement(peintre, RectangleTexte(), FTexte, kAlignementCentre, kOptionTexteUneLigne);
}

// With false, Cliquer ignores a click on the tab that is already current.
bool TGraphicTab::Reselectionnable() { return false; }

void TGraphicTab::DessinerSeparateur(QPainter& peintre) {
  TCollectionAffichage* collection = FObjetAffichage->Collection();
  // No line before the first tab, for an object outside the collection (index -1), or while no
  // page is current.
  if (!collection || collection->IndexOf(FObjetAffichage) <= 0 || !collection->ObjetAffichageCourant()) return;
  // The tab just after the current one has no line either, since the coloured background already
  // marks that edge: with the current page at index 1, index 2 goes without.
  if (collection->IndexOf(collection->ObjetAffichageCourant()) + 1 == collection->IndexOf(FObjetAffichage)) return;
  peintre.setPen(CouleurQt(kGrisSeparateur));
  // Half the height, centred: a bar 30 high gives h = 15 and a line from y = 7 to 22.
  const int32_t h = height() / 2;
  peintre.drawLine(0, (height() - h) / 2, 0, (height() - h) / 2 + h);
}

void TGraphicTab::DessinerFondCourant(QPainter& peintre) {
  peintre.fillRect(rect(), CouleurQt(FObjetAffichage->CouleurOngletCourant()));
}

void TGraphicTab::DessinerFondSurvol(QPainter& peintre) {
  if (FControle->Look() == TOvControleCollectionAffichage::lookParam) {
    peintre.fillRect(rect(), CouleurQt(kGrisSurvolParametres));
    return;
  }
  // A work group brings its own colours; other objects take those of the bar.
  auto* groupe = dynamic_cast<TGroupeDeTravail*>(FObjetAffichage);
  const TJeuxCouleurs jeu = groupe ? groupe->GetJeuxCouleurs() : FControle->JeuCouleurs();
  peintre.fillRect(rect(), CouleurQt(jeu.CouleurMoyen));
}

void TGraphicTab::DessinerFond(QPainter& peintre) {
  peintre.fillRect(rect(), CouleurQt(kGrisFondOnglet));
  DessinerSeparateur(peintre);
}

void TGraphicTab::AppliquerPolice(QPainter& peintre) {
  QFont police = Police();
  police.setBold(false);
  QColor couleur = CouleurQt(CouleurTexte(true));
  // Disabled is tested before current, so a disabled tab is never drawn in bold white.
  if (!isEnabled()) {
    couleur = CouleurQt(CouleurTexte(false));
  } else if (EstCourant()) {
    police.setBold(true);
    couleur = Qt::white;
  }
  peintre.setFont(police);
  peintre.setPen(couleur);
}

QRect TGraphicTab::RectangleTexte() {
  const QSize texte = TailleTexte(font(), FTexte, CurrentPPI(this));
  // Six scaled pixels on each side, cut to the tab: at scale 1 a text of 40 gives 52, or 48 in a
  // tab only 48 wide.
  const int32_t largeur = std::min(texte.width() + 2 * MettreAEchelle(6), width());
  return QRect(0, (height() - texte.height()) / 2, largeur, texte.height());
}

int32_t TGraphicTab::LargeurNecessaire(uint8_t modeLibelle) {
  QString texte = FObjetAffichage->Libelle();
  if (modeLibelle == 1 && !FObjetAffichage->LibelleCourt().isEmpty()) texte = FObjetAffichage->LibelleCourt();
  QFont gras = font();
  // Measured in bold, the font of the current tab, so the width stays the same when the tab is
  // selected. It reads the object's labels and not FTexte, because Arranger compares both modes
  // before choosing one.
  gras.setBold(true);
  return std::max(TailleTexte(gras, texte, CurrentPPI(this)).width() + 2 * MettreAEchelle(6), kTailleMinimaleOnglet);
}

void TGraphicTab::Cliquer() {
  if (!isEnabled() || !FControle->isEnabled()) return;
  if (EstCourant() && !Reselectionnable()) return;
  // Permission is asked before anything changes, so a refusal leaves the current page as it was.
  if (!FControle->PeutChanger(this)) return;
  // The handlers may rebuild the bar's tabs, this one among them.
  QPointer<TGraphicTab> garde(this);
  // Copied to a local because this tab may no longer exist after the selection.
  TOvControleCollectionAffichage* controle = FControle;
  if (!SelectionnerObjetAffichage(FObjetAffichage, false, true)) return;
  if (garde) controle->ApresActivation(this, false);
}

TOvPopupMenu* TGraphicTab::CreerMenuSousPages() {
  TCollectionAffichage* sousPages = FObjetAffichage->SousCollection();
  // Null tells the caller that there is nothing to open, also when each sub-page is hidden.
  if (!sousPages || sousPages->NombreVisibles() == 0) return nullptr;
  auto* menu = new TOvPopupMenu(this);
  menu->setObjectName(FObjetAffichage->Identifiant());
  AjouterSousPages(menu, sousPages);
  return menu;
}

void TGraphicTab::AjouterSousPages(TOvPopupMenu* menu, TCollectionAffichage* sousPages) {
  for (int32_t i = 0; i < sousPages->Nombre(); ++i) {
    TObjetAffichage* objet = sousPages->GetItemFromIndex(i);
    if (!objet->Visible()) continue;
    const QString libelle =
        objet->Libelle().isEmpty() ? objet->Identifiant() + SOubliDescription.Charger() : objet->Libelle();
    // A page with visible sub-pages becomes a submenu and has no entry of its own to click; one
    // whose sub-pages are all hidden stays a plain entry.
    TCollectionAffichage* sous = objet->SousCollection();
    if (sous && sous->NombreVisibles() > 0) {
      auto* sousMenu = new TOvPopupMenu(menu);
      sousMenu->setTitle(libelle);
      sousMenu->setObjectName(objet->Identifiant());
      AjouterSousPages(sousMenu, sous);
      menu->addMenu(sousMenu);
    } else {
      QAction* action = menu->addAction(libelle);
      action->setEnabled(objet->Actif());
      // The entry keeps a bare pointer, so the object must outlive the menu. With the tab as
      // context, the connection ends when the tab is destroyed.
      QObject::connect(action, &QAction::triggered, this, [this, objet] { ChoisirSousPage(objet); });
    }
  }
}

void TGraphicTab::ChoisirSousPage(TObjetAffichage* objet) {
  // The question is put for the tab's object, not for the sub-page chosen.
  if (!FControle->PeutChanger(this)) return;
  QPointer<TGraphicTab> garde(this);
  TOvControleCollectionAffichage* controle = FControle;
  // The bar is the tab's parent, so a tab still alive means the bar is too. The tabs are kept, and
  // Actualiser raises OnPageActivate for the current one.
  if (SelectionnerObjetAffichage(objet, true, true) && garde) controle->Actualiser(true);
}

bool TGraphicTab::OuvrirMenuSousPages() {
  // A menu that still exists counts as open, so the timer and a right click do not stack two of
  // them.
  if (FMenu) return true;
  TOvPopupMenu* menu = CreerMenuSousPages();
  if (!menu) return false;
  FMenu = menu;
  QObject::connect(menu, &QMenu::aboutToHide, this, [this, menu] {
    // The timer is stopped so that it does not reopen the menu, and the closing time lets the next
    // tab open its own at once. Deletion is deferred because the menu is still sending this signal
    // and the chosen entry may not have triggered yet.
    FMinuterieSurvol->stop();
    GFermetureMenu = QDateTime::currentMSecsSinceEpoch();
    menu->deleteLater();
  });
  menu->Popup(mapToGlobal(rect().bottomLeft()));
  return true;
}

TOvPopupMenu* TGraphicTab::MenuSousPages() const { return FMenu.data(); }

void TGraphicTab::contextMenuEvent(QContextMenuEvent* event) {
  if (OuvrirMenuSousPages()) event->accept();
}

void TGraphicTab::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  // Current comes before hover, which is why entering or leaving the current tab asks for no
  // repaint.
  if (EstCourant()) {
    DessinerFondCourant(peintre);
  } else if (FSurvol) {
    DessinerFondSurvol(peintre);
  } else {
    DessinerFond(peintre);
  }
  AppliquerPolice(peintre);
  DessinerTexte(peintre);
}

void TGraphicTab::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FEnfonce = true;
}

void TGraphicTab::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FEnfonce) return;
  // Cleared before Cliquer, whose handlers may destroy this tab. A release outside the tab cancels
  // the click.
  FEnfonce = false;
  if (rect().contains(event->position().toPoint())) Cliquer();
}

void TGraphicTab::enterEvent(QEnterEvent*) {
  if (!isEnabled() || !FControle->isEnabled()) return;
  FSurvol = true;
  if (FControle->OnPageEnter) FControle->OnPageEnter(FControle, FObjetAffichage);
  if (!EstCourant()) update();
  // Lets the menus follow the mouse from tab to tab: with a delay of 500 ms, a menu closed 200 ms
  // ago makes the next one open at once, while one closed 800 ms ago means the full wait.
  const bool recent = GFermetureMenu != 0 && QDateTime::currentMSecsSinceEpoch() - GFermetureMenu < DelaiMenuSousPages();
  FMinuterieSurvol->start(recent ? 0 : DelaiMenuSousPages());
}

void TGraphicTab::leaveEvent(QEvent*) {
  // Moving into the tab's own menu keeps it.
  if (FMenu && FMenu->isVisible()) return;
  FMinuterieSurvol->stop();
  // Entering a disabled tab does not set FSurvol, so OnPageLeave is not raised without an earlier
  // OnPageEnter.
  if (!FSurvol) return;
  FSurvol = false;
  if (FControle->OnPageLeave) FControle->OnPageLeave(FControle, FObjetAffichage);
  if (!EstCourant()) update();
}

TOvControleCollectionAffichage::TOvControleCollectionAffichage(QWidget* parent)
    : QWidget(parent),
      FFabriqueOnglet([](TOvControleCollectionAffichage* controle, TObjetAffichage* objet) {
        return new TGraphicTab(controle, objet);
      }),
      FJeuCouleurs(JeuCouleursPredefini(u"NEUTRE"_qs)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(width(), 30);
}

// The tabs are deleted while the bar is still whole; left to QWidget, they would go after the
// bar's own members, which they use through FControle.
TOvControleCollectionAffichage::~TOvControleCollectionAffichage() { SupprimerOnglets(); }

TGraphicTab* TOvControleCollectionAffichage::NouvelOnglet(TObjetAffichage* objet) {
  TGraphicTab* onglet = FFabriqueOnglet(this, objet);
  onglet->SetTexte(FModeLibelle);
  // A child created after its parent is shown stays hidden until asked to show.
  onglet->show();
  return onglet;
}

void TOvControleCollectionAffichage::SetCollection(TCollectionAffichage* collection) {
  FCollection = collection;
  // The old tabs point to objects of the former collection, so they go before anything else; a
  // null collection leaves the bar empty.
  SupprimerOnglets();
  if (!collection) return;
  // A disabled bar has no current page.
  if (!Active()) collection->SetObjetAffichageCourant(nullptr);
  TObjetAffichage* courant = collection->ObjetAffichageCourant();
  // A page must be chosen when the bar is active and its current object is missing, hidden or
  // disabled.
  const bool choisir = Active() && (!courant || !(courant->Visible() && courant->Actif()));
  TGraphicTab* ongletCourant = nullptr;
  // Walking backwards makes FOnglets empty only at the last visible object, so that one is chosen:
  // with A and B visible and C hidden, B becomes current. Inserting at the front still leaves the
  // tabs in collection order.
  for (int32_t i = collection->Nombre() - 1; i >= 0; --i) {
    TObjetAffichage* objet = collection->GetItemFromIndex(i);
    if (!objet || !objet->Visible()) continue;
    if (choisir && FOnglets.empty()) collection->SetObjetAffichageCourant(objet);
    TGraphicTab* onglet = NouvelOnglet(objet);
    FOnglets.insert(FOnglets.begin(), onglet);
    if (!ongletCourant && objet->EstCourant()) ongletCourant = onglet;
  }
  Arranger();
  // Reported after the layout, so a handler of OnPageActivate finds the tabs in place.
  if (ongletCourant && Active()) ApresActivation(ongletCourant, true);
}

void TOvControleCollectionAffichage::SupprimerOnglets() {
  // The list is emptied before the deletions, so code that runs during them does not meet a
  // deleted tab. The clear is needed because a moved-from vector has no guaranteed content.
  std::vector<TGraphicTab*> onglets = std::move(FOnglets);
  FOnglets.clear();
  for (TGraphicTab* onglet : onglets) delete onglet;
}

void TOvControleCollectionAffichage::Arranger() {
  // Works in three steps: gather the sizes and states, let ArrangerOnglets compute, then apply the
  // result. The tabs are read and written by index, so their order must not change in between.
  TEntreeArrangementOnglets entree;
  entree.Orientation = FOrientation;
  entree.Alignement = FAlignment;
  entree.Taille = size();
  entree.Marge = FMarge;
  entree.Ecart = MettreAEchelleDPI(1, CurrentPPI(this));
  entree.AvecControlesAnnexes = FAvecControlesAnnexes;
  entree.Active = Active();
  entree.Onglets.reserve(FOnglets.size());
  for (TGraphicTab* onglet : FOnglets) {
    entree.Onglets.push_back({{onglet->LargeurNecessaire(0), onglet->LargeurNecessaire(1)}, false, onglet->EstCourant()});
  }
  for (size_t s = 0; s < FControlesAnnexes.size(); ++s) {
    if (QWidget* c = FControlesAnnexes[s]) entree.Annexes[s] = {true, !c->isHidden(), c->size()};
  }
  const TArrangementOnglets a = ArrangerOnglets(entree);
  // Compared before FModeLibelle is overwritten; the notification waits until the tabs have their
  // new labels and places.
  const bool modeChange = a.ModeLibelle != FModeLibelle;
  FModeLibelle = a.ModeLibelle;
  FLargeurControlesAnnexes = a.LargeurControlesAnnexes;
  FLargeurOnglets = a.LargeurOnglets;
  for (size_t i = 0; i < FOnglets.size(); ++i) {
    FOnglets[i]->SetTexte(FModeLibelle);
    FOnglets[i]->setGeometry(a.Onglets[i]);
    FOnglets[i]->update();
  }
  for (size_t s = 0; s < FControlesAnnexes.size(); ++s) {
    QWidget* c = FControlesAnnexes[s];
    if (!c) continue;
    c->setVisible(a.AnnexesVisibles[s]);
    if (a.AnnexesVisibles[s] && !a.Annexes[s].isEmpty()) c->setGeometry(a.Annexes[s]);
  }
  if (modeChange) ApresChangementModeLibelle();
}

bool TOvControleCollectionAffichage::PeutChanger(TGraphicTab* onglet) {
  // Without a handler the change is allowed. With one it is refused unless the handler sets the
  // flag to true, as it starts at false.
  if (!OnQueryPageActivate) return true;
  bool activer = false;
  OnQueryPageActivate(this, onglet->ObjetAffichage(), activer);
  return activer;
}

void TOvControleCollectionAffichage::ApresActivation(TGraphicTab* onglet, bool) {
  update();
  // More than two tabs can change, since the separators also depend on which tab is current.
  for (TGraphicTab* o : FOnglets) o->update();
  // Last, because the handler may delete or rebuild the tabs, the one passed here included.
  if (OnPageActivate) OnPageActivate(this, onglet->ObjetAffichage());
}

void TOvControleCollectionAffichage::ApresChangementModeLibelle() {}

TGraphicTab* TOvControleCollectionAffichage::OngletDeObjet(const TObjetAffichage* objet) const {
  const auto it = std::find_if(FOnglets.begin(), FOnglets.end(),
                               [objet](const TGraphicTab* o) { return o->ObjetAffichage() == objet; });
  return it == FOnglets.end() ? nullptr : *it;
}

TGraphicTab* TOvControleCollectionAffichage::OngletParIdentifiant(const QString& identifiant) const {
  // Both sides are normalised, so spellings that reduce to the same key find the same tab.
  const QString cle = IdentifiantAffichageNormalise(identifiant);
  const auto it = std::find_if(FOnglets.begin(), FOnglets.end(), [&cle](const TGraphicTab* o) {
    return IdentifiantAffichageNormalise(o->ObjetAffichage()->Identifiant()) == cle;
  });
  return it == FOnglets.end() ? nullptr : *it;
}

TGraphicTab* TOvControleCollectionAffichage::SelectionnerParAdresse(const QString& adresse, bool forcer) {
  // The first part names the tab and the others go down through the sub-pages; empty parts are
  // dropped, so a..b reads as a.b.
  const QStringList parties = adresse.split(u'.', Qt::SkipEmptyParts);
  if (parties.isEmpty() || !FCollection) return nullptr;
  TGraphicTab* onglet = OngletParIdentifiant(parties.first());
  if (!onglet) return nullptr;
  TObjetAffichage* objetOnglet = onglet->ObjetAffichage();
  // Null here means that the tab is already current and forcer is false; the rest of the address
  // is then not followed.
  if (FCollection->ObjetAffichageCourant() && objetOnglet->EstCourant() && !forcer) return nullptr;
  TObjetAffichage* objet = objetOnglet;
  TObjetAffichage* profond = nullptr;
  for (qsizetype i = 1; i < parties.size(); ++i) {
    TCollectionAffichage* sous = objet->SousCollection();
    if (!sous) break;
    TObjetAffichage* suivant = sous->GetItemFromID(parties[i]);
    // An unknown part falls back to the current page of that level, and the descent stops where
    // there is none. In clients.x, with no x but fiche current under clients, fiche is selected.
    if (!suivant) suivant = sous->ObjetAffichageCourant();
    if (!suivant) break;
    objet = profond = suivant;
  }
  // The second argument is false only when the page and its owners up to the top are already
  // current.
  const bool selectionne = profond ? SelectionnerObjetAffichage(profond, !DansChaineCourante(profond), true)
                                   : SelectionnerObjetAffichage(objetOnglet, true, true);
  if (!selectionne) return nullptr;
  Arranger();
  // The handlers may have rebuilt the tabs.
  onglet = OngletDeObjet(objetOnglet);
  if (onglet) ApresActivation(onglet, true);
  return onglet;
}

bool TOvControleCollectionAffichage::SelectionnerObjetParAdresse(const QString& adresse, bool forcer) {
  return SelectionnerParAdresse(adresse, forcer) != nullptr;
}

void TOvControleCollectionAffichage::Actualiser(bool garderOnglets) {
  if (!FCollection) return;
  if (!garderOnglets) {
    // Tabs whose object is still visible are moved back into the new list in collection order,
    // keeping their hover and menu state. What remains in the old list has lost its object or its
    // visibility and is deleted.
    std::vector<TGraphicTab*> anciens = std::move(FOnglets);
    FOnglets.clear();
    for (int32_t i = 0; i < FCollection->Nombre(); ++i) {
      TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
      if (!objet->Visible()) continue;
      auto it = std::find_if(anciens.begin(), anciens.end(),
                             [objet](const TGraphicTab* o) { return o->ObjetAffichage() == objet; });
      TGraphicTab* onglet = nullptr;
      if (it != anciens.end()) {
        onglet = *it;
        anciens.erase(it);
        // A reused tab keeps what its constructor read, so the enabled state and the hint are
        // taken again from the object.
        onglet->setEnabled(objet->Actif() && Active());
        onglet->setToolTip(objet->Hint());
      } else {
        onglet = NouvelOnglet(objet);
      }
      FOnglets.push_back(onglet);
    }
    for (TGraphicTab* onglet : anciens) delete onglet;
  }
  if (TGraphicTab* courant = OngletDeObjet(FCollection->ObjetAffichageCourant())) {
    Arranger();
    ApresActivation(courant, false);
  }
  // Runs even after the call above: the OnPageActivate handler may have changed labels or tabs,
  // and without a current tab this is the only layout.
  Arranger();
}

void TOvControleCollectionAffichage::OublierCollection(TCollectionAffichage* collection) {
  // Dropping the collection also deletes the tabs, which hold bare pointers to its objects; a
  // collection that is not the one shown is ignored.
  if (collection && collection == FCollection) SetCollection(nullptr);
}

void TOvControleCollectionAffichage::SetOrientation(TOrientationGraphicTab orientation) {
  FOrientation = orientation;
  Arranger();
}

void TOvControleCollectionAffichage::SetAlignment(TLeftRight alignement) {
  FAlignment = alignement;
  Arranger();
}

void TOvControleCollectionAffichage::SetMarge(int32_t marge) {
  FMarge = marge;
  Arranger();
}

void TOvControleCollectionAffichage::SetControleAnnexe(int32_t slot, QWidget* controle) {
  // Slots count from 1, so slot 1 is index 0; a number out of range is ignored and a null control
  // empties the slot.
  if (slot < 1 || slot > kNombreControlesAnnexes) return;
  if (controle && controle->parentWidget() != this) {
    // setParent hides a widget, hence the show that follows.
    controle->setParent(this);
    controle->show();
  }
  FControlesAnnexes[static_cast<size_t>(slot - 1)] = controle;
  Arranger();
}

QWidget* TOvControleCollectionAffichage::ControleAnnexe(int32_t slot) const {
  if (slot < 1 || slot > kNombreControlesAnnexes) return nullptr;
  return FControlesAnnexes[static_cast<size_t>(slot - 1)];
}

void TOvControleCollectionAffichage::SetAvecControlesAnnexes(bool avec) {
  FAvecControlesAnnexes = avec;
  Arranger();
}

void TOvControleCollectionAffichage::SetLook(TypeLook look) {
  FLook = look;
  Arranger();
  update();
}

void TOvControleCollectionAffichage::SetJeuCouleurs(const TJeuxCouleurs& jeu) {
  FJeuCouleurs = jeu;
  // Colours do not change any size, so repainting is enough.
  for (TGraphicTab* onglet : FOnglets) onglet->update();
}

void TOvControleCollectionAffichage::ActiverOnglets() {
  // A tab disabled explicitly stays so when its parent is enabled again, so the state is set anew
  // in both directions.
  for (TGraphicTab* onglet : FOnglets) onglet->setEnabled(Active() && onglet->ObjetAffichage()->Actif());
}

void TOvControleCollectionAffichage::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), CouleurQt(CouleurFondPanneau()));
}

void TOvControleCollectionAffichage::resizeEvent(QResizeEvent*) { Arranger(); }

void TOvControleCollectionAffichage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  ActiverOnglets();
  // Disabling drops the current page. Enabling again does not choose one; that takes a selection
  // or SetCollection.
  if (!Active() && FCollection) FCollection->SetObjetAffichageCourant(nullptr);
  // Whether the bar is active is one of the inputs of the layout.
  Arranger();
}

}  // namespace orvane
