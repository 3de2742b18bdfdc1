/*
 * Shows the visible objects of a collection as tabs, lets the user select one and opens a menu of
 * its sub-pages on hover or right click. Mouse events go from the bar to the tab under the cursor;
 * a click asks the bar's query handler, selects the object, then notifies through ApresActivation.
 * The collection holds which object is current, and tabs ask it each time. One timer shared by all
 * bars watches the hovered tab. Selection handlers may rebuild the tabs, so code that runs after
 * them must find its tab again.
 */
#include "ui/forms/menus/controle_collection_affichage.h"

#include "foundation/network/fabriqueur_adresse_collection.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/icone_affichage.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/forms/menus/menu_contextuel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace orvane {

namespace {

// The neutral greys of the plain tabs.
constexpr TColor kGrisFondOnglet = 0xDCDBD9;
constexpr TColor kGrisSeparateur = 0xC5C5C5;
constexpr TColor kGrisSurvolParametres = 0xEDEDED;

// The replacement clock, empty by default; a static inside a function is built at first use,
// whatever the order of initialisation.
std::function<int64_t()>& HorlogeOnglets() {
  static std::function<int64_t()> horloge;
  return horloge;
}

std::function<TEtatSouris()>& SourisOnglets() {
  static std::function<TEtatSouris()> souris;
  return souris;
}

int64_t Maintenant() {
  if (HorlogeOnglets()) return HorlogeOnglets()();
  // A steady clock is not moved by a change of the system time, so the delay since a menu closed
  // stays right.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TEtatSouris EtatSouris() {
  if (SourisOnglets()) return SourisOnglets()();
  TEtatSouris etat;
  etat.PositionEcran = QCursor::pos();
  // The widget actually under the cursor, which lets a menu or an extra control lying over the bar
  // hide the tabs from the tests below.
  etat.FenetreSousCurseur = QApplication::widgetAt(etat.PositionEcran);
  etat.ApplicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
  return etat;
}

// The menu open at present (any pop-up menu of the program), or null.
QMenu* MenuOuvert() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// The test is made on the top-level window, so a widget placed inside a menu counts as the menu;
// null counts as none.
bool EstMenu(const QWidget* fenetre) { return fenetre && qobject_cast<const QMenu*>(fenetre->window()); }

// The cursor lies on the tab's sensitive zone, over its bar.
bool CurseurSurOnglet(TGraphicTab* onglet, const TEtatSouris& souris) {
  TOvControleCollectionAffichage* barre = onglet->Controle();
  // Another widget over the bar at that point means the cursor is not on the tab, even when the
  // coordinates match.
  if (souris.FenetreSousCurseur != barre) return false;
  const QPoint local = barre->mapFromGlobal(souris.PositionEcran);
  return onglet->ZoneSensible().translated(onglet->Rectangle().topLeft()).contains(local);
}

// The picture of an object's menu entry; none when it has none.
QIcon ImageEntree(const TObjetAffichage* objet) {
  const TGraphic* image = objet->Bitmap();
  if (!image || image->Image().isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(image->Image()));
}

// Becomes null by itself when the application destroys the timer, which is its child.
QPointer<TUTabTimer>& MinuterieOnglets() {
  static QPointer<TUTabTimer> minuterie;
  return minuterie;
}

// The object and every owner above it are current at their level.
bool DansChaineCourante(const TObjetAffichage* objet) {
  // Climbs to the top; one level that is not current is enough to answer false. A null object
  // gives true.
  for (; objet; objet = objet->Proprietaire()) {
    if (!objet->EstCourant()) return false;
  }
  return true;
}

}  // namespace

// The hover timer.

TUTabTimer::TUTabTimer(QObject* parent) : QObject(parent), FTimer(new QTimer(this)) {
  FTimer->setInterval(kIntervalle);
  QObject::connect(FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

// Created at the first hover. Code that merely stops the timer goes through Existant, so that it
// does not create one, least of all while the program closes.
TUTabTimer& TUTabTimer::Instance() {
  QPointer<TUTabTimer>& minuterie = MinuterieOnglets();
  if (!minuterie) minuterie = new TUTabTimer(QCoreApplication::instance());
  return *minuterie;
}

TUTabTimer* TUTabTimer::Existant() { return MinuterieOnglets().data(); }

void TUTabTimer::FixerHorloge(std::function<int64_t()> horloge) { HorlogeOnglets() = std::move(horloge); }

void TUTabTimer::FixerSouris(std::function<TEtatSouris()> souris) { SourisOnglets() = std::move(souris); }

// One tab is watched at a time: a new one takes the place of the former and the count starts
// again.
void TUTabTimer::Surveiller(TGraphicTab* onglet) {
  FEcoule = 0;
  FOnglet = onglet;
  FTimer->start();
}

// The time of the last menu closing is kept, since Tick needs it for the next tab.
void TUTabTimer::Arreter() {
  FTimer->stop();
  FOnglet = nullptr;
  FEcoule = 0;
}

bool TUTabTimer::EnMarche() const { return FTimer->isActive(); }

void TUTabTimer::NoterFermetureMenu() { FFermetureMenu = Maintenant(); }

// Decides at each interval whether to open, keep or close the sub-page menu. The mouse is polled
// because an open pop-up menu takes the mouse events that the bar would otherwise receive.
void TUTabTimer::Tick() {
  const TEtatSouris souris = EtatSouris();
  // With the application in the background the timer stops; the next entry of the mouse into a tab
  // starts it again.
  if (!FOnglet || !souris.ApplicationActive) {
    FTimer->stop();
    return;
  }
  TGraphicTab* onglet = FOnglet;
  // Icon tabs open no menu on hover, and a pressed tab waits for its release; the timer keeps
  // running meanwhile.
  if (!onglet->SansIcone() || onglet->Enfonce()) return;
  const bool surOnglet = CurseurSurOnglet(onglet, souris);
  // An open menu stays while the cursor is over its tab, over the tab's menu zone or over any
  // menu; elsewhere it is closed.
  if (QMenu* menu = MenuOuvert()) {
    TOvControleCollectionAffichage* barre = onglet->Controle();
    if (souris.FenetreSousCurseur == barre &&
        (surOnglet || onglet->PointDansZoneMenu(barre->mapFromGlobal(souris.PositionEcran)))) {
      return;
    }
    // Closed as such: no key is made up for it.
    if (!EstMenu(souris.FenetreSousCurseur)) menu->close();
    return;
  }
  // Catches a cursor that left the tab without the bar being told, as when it passed over another
  // window.
  if (!surOnglet) {
    onglet->SortieSouris();
    return;
  }
  // Shortly after a menu closed, the next tab opens its own without the wait, so that the user can
  // run along the bar. Zero means that no closing has been noted.
  if (FFermetureMenu != 0 && Maintenant() - FFermetureMenu < kDelai) {
    onglet->OuvrirMenuSousPages();
  } else if (FEcoule == kDelai) {
    onglet->OuvrirMenuSousPages();
  } else {
    // The count must land exactly on kDelai, which therefore has to be a whole multiple of
    // kIntervalle. With an interval of 100 and a delay of 300, say, three ticks count and the
    // fourth opens. The count then stays there.
    FEcoule += kIntervalle;
  }
}

// The tabs.

TGraphicTab::TGraphicTab(TOvControleCollectionAffichage* controle, TObjetAffichage* objet)
    : QObject(controle),
      FObjetAffichage(objet),
      FControle(controle),
      FSansIcone(objet->Icone() == nullptr),
      FReselectionnable(false),
      FActive(objet->Actif() && controle->Active()),
      FHint(objet->Hint()),
      FPolice(PoliceTahoma(kTaillePoliceOnglet)) {
  // The length along the bar is 0 until Arranger sets it; an empty rectangle is neither painted
  // nor refreshed.
  if (controle->Orientation() == OGT_Horizontal) {
    FRectangle = QRect(0, 0, 0, controle->height());
  } else {
    FRectangle = QRect(0, 0, controle->width(), 0);
  }
}

TGraphicTab::~TGraphicTab() {
  // The timer must not keep pointing at a tab that is going away.
  if (TUTabTimer* minuterie = TUTabTimer::Existant(); minuterie && minuterie->Onglet() == this) minuterie->Arreter();
  if (FMenu) {
    // Disconnected before hiding, or the hiding would call ApresFermetureMenu on a tab half
    // destroyed.
    QObject::disconnect(FMenu, nullptr, this, nullptr);
    FMenu->hide();
    // Deferred, since the tab may be destroyed from within one of the menu's own signals.
    FMenu->deleteLater();
  }
}

bool TGraphicTab::EstCourant() const { return FObjetAffichage->EstCourant(); }

void TGraphicTab::SetActive(bool active) {
  if (active == FActive) return;
  FActive = active;
  update();
}

// A text given by the caller wins; otherwise the short caption is used in mode 1 if there is one,
// and the full caption in the other cases.
void TGraphicTab::SetTexte(uint8_t modeLibelle, const QString& texte) {
  if (!texte.isEmpty()) {
    FTexte = texte;
  } else if (modeLibelle == 1 && !FObjetAffichage->LibelleCourt().isEmpty()) {
    FTexte = FObjetAffichage->LibelleCourt();
  } else {
    FTexte = FObjetAffichage->Libelle();
  }
}

void TGraphicTab::SetRectangle(const QRect& rectangle) {
  if (rectangle == FRectangle) return;
  // Refreshed before and after the move, so that both the place left and the place taken are
  // repainted.
  update();
  FRectangle = rectangle;
  update();
}

// FPolice keeps its unscaled size; scaling at each call follows a bar moved to a screen of another
// DPI.
QFont TGraphicTab::Police() const { return PoliceADPI(FPolice, CurrentPPI(FControle)); }

// In the tab's own coordinates. The whole tab reacts, except for the current one, where the zone
// is as wide as the bold caption, measured from the left edge.
QRect TGraphicTab::ZoneSensible() const {
  if (!EstCourant()) return Zone();
  QFont gras = FPolice;
  gras.setBold(true);
  return QRect(0, 0, TailleTexte(gras, FTexte, CurrentPPI(FControle)).width(), Hauteur());
}

void TGraphicTab::update() {
  if (!FRectangle.isEmpty()) FControle->update(FRectangle);
}

// The painter arrives with its origin at the tab's corner and clipped to it. The current state
// wins over hover, so a current tab looks the same under the mouse.
void TGraphicTab::Paint(QPainter& peintre) {
  if (EstCourant()) {
    DessinerFondCourant(peintre);
  } else if (FSurvol) {
    DessinerFondSurvol(peintre);
  } else {
    DessinerFond(peintre);
  }
  AppliquerPolice(peintre);
  if (FSansIcone) {
    DessinerTexte(peintre);
    return;
  }
  // The icon takes three fifths of the width: in a tab of 30 by 30 it is 18 wide, 6 from each
  // edge.
  const int32_t cote = Largeur() * 3 / 5;
  const QRect carre((Largeur() - cote) / 2, (Hauteur() - cote) / 2, cote, cote);
  DessinerInfoChar(peintre, carre, GlypheAffichage(FObjetAffichage), kAlignementCentre, kAlignementCentre);
}

void TGraphicTab::DessinerTexte(QPainter& peintre) {
  peintre.setBrush(Qt::NoBrush);
  DessinerTexteCentreVerticalement(peintre, RectangleTexte(), FTexte, kAlignementCentre, kOptionTexteUneLigne);
}

bool TGraphicTab::Reselectionnable() { return false; }

bool TGraphicTab::PointDansZoneMenu(const QPoint&) { return false; }

void TGraphicTab::DessinerSeparateur(QPainter& peintre) {
  TCollectionAffichage* collection = FObjetAffichage->Collection();
  // No line before the first object, nor when nothing is current.
  if (!collection || collection->IndexOf(FObjetAffichage) <= 0 || !collection->ObjetAffichageCourant()) return;
  // The tab just after the current one needs no line: the change of background already parts them.
  if (collection->IndexOf(collection->ObjetAffichageCourant()) + 1 == collection->IndexOf(FObjetAffichage)) return;
  peintre.setPen(CouleurQt(kGrisSeparateur));
  // Half the height, centred: in a tab 30 high the line is 15 long and runs from 7 to 21.
  const int32_t h = Hauteur() / 2;
  peintre.drawLine(0, (Hauteur() - h) / 2, 0, (Hauteur() - h) / 2 + h - 1);
}

void TGraphicTab::DessinerFondCourant(QPainter& peintre) {
  peintre.fillRect(Zone(), CouleurQt(FObjetAffichage->CouleurOngletCourant()));
}

void TGraphicTab::DessinerFondSurvol(QPainter& peintre) {
  if (FControle->Look() == TOvControleCollectionAffichage::lookParam) {
    peintre.fillRect(Zone(), CouleurQt(kGrisSurvolParametres));
    return;
  }
  // A work group is shown in its own colours, any other object in those of the bar.
  auto* groupe = dynamic_cast<TGroupeDeTravail*>(FObjetAffichage);
  const TJeuxCouleurs jeu = groupe ? groupe->GetJeuxCouleurs() : FControle->JeuCouleurs();
  peintre.fillRect(Zone(), CouleurQt(jeu.CouleurMoyen));
}

void TGraphicTab::DessinerFond(QPainter& peintre) {
  peintre.fillRect(Zone(), CouleurQt(kGrisFondOnglet));
  DessinerSeparateur(peintre);
}

void TGraphicTab::AppliquerPolice(QPainter& peintre) {
  QFont police = Police();
  police.setBold(false);
  QColor couleur = CouleurQt(CouleurTexte(true));
  // Inactive is tested first, so an inactive tab is neither bold nor white even if its object is
  // current.
  if (!FActive) {
    couleur = CouleurQt(CouleurTexte(false));
  } else if (EstCourant()) {
    police.setBold(true);
    couleur = Qt::white;
  }
  peintre.setFont(police);
  peintre.setPen(couleur);
}

QRect TGraphicTab::RectangleTexte() {
  const QSize texte = TailleTexte(FPolice, FTexte, CurrentPPI(FControle));
  // The caption's width with a scaled 6 on each side, cut to the tab's width so that the text is
  // centred within what is visible.
  const int32_t largeur = std::min(texte.width() + 2 * MettreAEchelle(6), Largeur());
  return QRect(0, (Hauteur() - texte.height()) / 2, largeur, texte.height());
}

int32_t TGraphicTab::LargeurNecessaire(uint8_t modeLibelle) {
  // An icon tab is square, so it needs the bar's cross size in both modes.
  if (!FSansIcone) return FControle->Orientation() == OGT_Horizontal ? FControle->height() : FControle->width();
  QString texte = FObjetAffichage->Libelle();
  if (modeLibelle == 1 && !FObjetAffichage->LibelleCourt().isEmpty()) texte = FObjetAffichage->LibelleCourt();
  QFont gras = FPolice;
  // Measured in bold, the widest state, so that a tab does not need more room when it becomes
  // current. With an unscaled padding, a caption 20 wide needs 32, raised to the minimum of 40.
  gras.setBold(true);
  return std::max(TailleTexte(gras, texte, CurrentPPI(FControle)).width() + 2 * MettreAEchelle(6),
                  kTailleMinimaleOnglet);
}

// Checks that the tab may react, asks the bar, selects the object, then notifies. A click on the
// current tab does nothing unless the tab is reselectable.
void TGraphicTab::Cliquer() {
  if (!FActive || !FControle->isEnabled()) return;
  if (EstCourant() && !FReselectionnable) return;
  if (!FControle->PeutChanger(this)) return;
  // Stopped before the selection, so that no hover menu opens while the page is being changed.
  if (TUTabTimer* minuterie = TUTabTimer::Existant()) minuterie->Arreter();
  // The handlers may rebuild the bar's tabs, this one among them (a login
  // asked by the page shows its entity again): the object's new tab then
  // stands for it.
  QPointer<TGraphicTab> garde(this);
  // Copied out of the tab, because neither member can be read if the selection destroys it.
  TOvControleCollectionAffichage* controle = FControle;
  TObjetAffichage* objet = FObjetAffichage;
  if (!SelectionnerObjetAffichage(objet, false, true)) return;
  if (TGraphicTab* onglet = garde ? this : controle->OngletDeObjet(objet)) controle->ApresActivation(onglet, false);
}

void TGraphicTab::EntreeSouris() {
  if (!FActive || !FControle->isEnabled()) return;
  FSurvol = true;
  if (FControle->OnPageEnter) FControle->OnPageEnter(FControle, FObjetAffichage);
  // The current tab is painted alike with or without hover, so it needs no refresh.
  if (!EstCourant()) update();
  TUTabTimer::Instance().Surveiller(this);
}

void TGraphicTab::SortieSouris() {
  // While a menu is open the tab stays hovered; ApresFermetureMenu does the leaving once the menu
  // has closed.
  if (MenuOuvert()) return;
  if (TUTabTimer* minuterie = TUTabTimer::Existant()) minuterie->Arreter();
  // Leaving is announced after an entry alone, which keeps OnPageEnter and OnPageLeave paired.
  if (!FSurvol) return;
  FSurvol = false;
  if (FControle->OnPageLeave) FControle->OnPageLeave(FControle, FObjetAffichage);
  if (!EstCourant()) update();
}

void TGraphicTab::AppuiGauche() { FEnfonce = true; }

// A click counts when press and release fall on the same tab; released elsewhere, the press is
// simply forgotten.
void TGraphicTab::RelacheGauche(bool surOnglet) {
  if (!FEnfonce) return;
  FEnfonce = false;
  if (surOnglet) Cliquer();
}

// Returns null when there is no visible sub-page, so that no empty menu is shown.
TOvPopupMenu* TGraphicTab::CreerMenuSousPages() {
  TCollectionAffichage* sousPages = FObjetAffichage->SousCollection();
  if (!sousPages || sousPages->NombreVisibles() == 0) return nullptr;
  auto* menu = new TOvPopupMenu(FControle);
  menu->setObjectName(FObjetAffichage->Identifiant());
  FCouleur = FObjetAffichage->CouleurOngletFond();
  AjouterSousPages(menu, sousPages);
  return menu;
}

// Calls itself for each level. An object with visible sub-pages becomes a submenu and cannot be
// chosen itself; the others become actions.
void TGraphicTab::AjouterSousPages(TOvPopupMenu* menu, TCollectionAffichage* sousPages) {
  for (int32_t i = 0; i < sousPages->Nombre(); ++i) {
    TObjetAffichage* objet = sousPages->GetItemFromIndex(i);
    if (!objet->Visible()) continue;
    // An object without a caption shows its identifier followed by a notice, rather than a blank
    // line.
    const QString libelle =
        objet->Libelle().isEmpty() ? objet->Identifiant() + SOubliDescription.Charger() : objet->Libelle();
    TCollectionAffichage* sous = objet->SousCollection();
    if (sous && sous->NombreVisibles() > 0) {
      auto* sousMenu = new TOvPopupMenu(menu);
      sousMenu->setTitle(libelle);
      sousMenu->setObjectName(objet->Identifiant());
      sousMenu->setIcon(ImageEntree(objet));
      AjouterSousPages(sousMenu, sous);
      menu->addMenu(sousMenu);
    } else {
      QAction* action = menu->addAction(ImageEntree(objet), libelle);
      action->setEnabled(objet->Actif());
      // The tab is the context, so the connection ends with it. The object is captured by bare
      // pointer and must live as long as the menu can be used.
      QObject::connect(action, &QAction::triggered, this, [this, objet] { ChoisirSousPage(objet); });
    }
  }
}

void TGraphicTab::ChoisirSousPage(TObjetAffichage* objet) {
  // The question is asked for the tab at the top, not for the sub-page chosen.
  if (!FControle->PeutChanger(this)) return;
  QPointer<TGraphicTab> garde(this);
  TOvControleCollectionAffichage* controle = FControle;
  // If the tab is gone, the handlers have already rebuilt the bar and there is nothing to refresh.
  if (SelectionnerObjetAffichage(objet, true, true) && garde) controle->Actualiser(true);
}

// Returns true when a menu is open at the end of the call, including one that was open already.
bool TGraphicTab::OuvrirMenuSousPages() {
  if (FMenu) return true;
  TOvPopupMenu* menu = CreerMenuSousPages();
  if (!menu) return false;
  FMenu = menu;
  QObject::connect(menu, &QMenu::aboutToHide, this, [this] { ApresFermetureMenu(); });
  // Not modal: the hover timer closes it.
  menu->popup(FControle->mapToGlobal(FRectangle.bottomLeft() + QPoint(0, 1)));
  return true;
}

// Runs as the menu hides: delivers the leaving that SortieSouris held back, then notes the time so
// that a neighbouring tab can open at once.
void TGraphicTab::ApresFermetureMenu() {
  TOvPopupMenu* menu = FMenu;
  // Cleared first, so that the tab may build a new menu from here on.
  FMenu = nullptr;
  if (!CurseurSurOnglet(this, EtatSouris()) && FSurvol) {
    FSurvol = false;
    if (FControle->OnPageLeave) FControle->OnPageLeave(FControle, FObjetAffichage);
    if (!EstCourant()) update();
  }
  TUTabTimer& minuterie = TUTabTimer::Instance();
  // With the timer stopped, the menu does not come back over the same tab until the mouse enters
  // it again.
  minuterie.Arreter();
  minuterie.NoterFermetureMenu();
  if (menu) {
    QObject::disconnect(menu, nullptr, this, nullptr);
    // Deferred because this runs inside the menu's own signal, and the action chosen is triggered
    // only after the menu hides. Its connection to ChoisirSousPage is not cut by the line above.
    menu->deleteLater();
  }
}

TOvPopupMenu* TGraphicTab::MenuSousPages() const { return FMenu.data(); }

// Called by NouvelOnglet once the tab is built: within the constructor, an override in a derived
// class would not be reached.
void TGraphicTab::Initialiser() { FReselectionnable = Reselectionnable(); }

// The bar.

TOvControleCollectionAffichage::TOvControleCollectionAffichage(QWidget* parent)
    : QWidget(parent),
      FFabriqueOnglet([](TOvControleCollectionAffichage* controle, TObjetAffichage* objet) {
        return new TGraphicTab(controle, objet);
      }),
      FJeuCouleurs(JeuCouleursPredefini(u"NEUTRE"_qs)) {
  // Qt then erases nothing beforehand, which obliges paintEvent to fill the whole bar.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves arrive only while a button is held and hover would not work.
  setMouseTracking(true);
  resize(width(), 30);
}

// Done while the bar is still whole, rather than left to the deletion of children by the base
// class.
TOvControleCollectionAffichage::~TOvControleCollectionAffichage() { SupprimerOnglets(); }

TGraphicTab* TOvControleCollectionAffichage::NouvelOnglet(TObjetAffichage* objet) {
  TGraphicTab* onglet = FFabriqueOnglet(this, objet);
  onglet->Initialiser();
  onglet->SetTexte(FModeLibelle);
  return onglet;
}

// Rebuilds the bar for a collection it does not own; null leaves it empty. An enabled bar whose
// collection has no usable current object is given one.
void TOvControleCollectionAffichage::SetCollection(TCollectionAffichage* collection) {
  FCollection = collection;
  if (TUTabTimer* minuterie = TUTabTimer::Existant()) minuterie->Arreter();
  SupprimerOnglets();
  if (!collection) return;
  // A disabled bar has no current page, as after the enabled-state change.
  if (!Active()) collection->SetObjetAffichageCourant(nullptr);
  TObjetAffichage* courant = collection->ObjetAffichageCourant();
  const bool choisir = Active() && (!courant || !(courant->Visible() && courant->Actif()));
  TGraphicTab* ongletCourant = nullptr;
  // Walked backwards with insertion at the front, which keeps the order. When one must be chosen,
  // the first visible object met becomes current: with three visible objects, the third.
  for (int32_t i = collection->Nombre() - 1; i >= 0; --i) {
    TObjetAffichage* objet = collection->GetItemFromIndex(i);
    if (!objet || !objet->Visible()) continue;
    if (choisir && FOnglets.empty()) collection->SetObjetAffichageCourant(objet);
    TGraphicTab* onglet = NouvelOnglet(objet);
    FOnglets.insert(FOnglets.begin(), onglet);
    if (!ongletCourant && objet->EstCourant()) ongletCourant = onglet;
  }
  Arranger();
  // Notified after the layout, so that the handler finds the tabs in place.
  if (ongletCourant && Active()) ApresActivation(ongletCourant, true);
}

void TOvControleCollectionAffichage::SupprimerOnglets() {
  // The list and both mouse pointers are emptied before the tabs are deleted, so that an event
  // raised meanwhile finds no dead tab.
  std::vector<TGraphicTab*> onglets = std::move(FOnglets);
  FOnglets.clear();
  FOngletSouris = nullptr;
  FOngletAppui = nullptr;
  for (TGraphicTab* onglet : onglets) delete onglet;
  update();
}
// Gathers the needs of the tabs and extra controls, has ArrangerOnglets compute the layout, then
// applies it. Anything that changes sizes, captions or slots must end here.
void TOvControleCollectionAffichage::Arranger() {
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
    entree.Onglets.push_back(
        {{onglet->LargeurNecessaire(0), onglet->LargeurNecessaire(1)}, !onglet->SansIcone(), onglet->EstCourant()});
  }
  for (size_t s = 0; s < FControlesAnnexes.size(); ++s) {
    // isHidden tells whether the control itself was hidden; isVisible would also be false while
    // the bar is not yet on screen.
    if (QWidget* c = FControlesAnnexes[s]) entree.Annexes[s] = {true, !c->isHidden(), c->size()};
  }
  const TArrangementOnglets a = ArrangerOnglets(entree);
  const bool modeChange = a.ModeLibelle != FModeLibelle;
  FModeLibelle = a.ModeLibelle;
  FLargeurControlesAnnexes = a.LargeurControlesAnnexes;
  FLargeurOnglets = a.LargeurOnglets;
  for (size_t i = 0; i < FOnglets.size(); ++i) {
    FOnglets[i]->SetTexte(FModeLibelle);
    FOnglets[i]->SetRectangle(a.Onglets[i]);
  }
  for (size_t s = 0; s < FControlesAnnexes.size(); ++s) {
    QWidget* c = FControlesAnnexes[s];
    if (!c) continue;
    c->setVisible(a.AnnexesVisibles[s]);
    // An empty rectangle, as in a vertical bar, leaves the control where it is.
    if (a.AnnexesVisibles[s] && !a.Annexes[s].isEmpty()) c->setGeometry(a.Annexes[s]);
  }
  update();
  // Called last, once texts and rectangles match the new mode.
  if (modeChange) ApresChangementModeLibelle();
}

bool TOvControleCollectionAffichage::PeutChanger(TGraphicTab* onglet) {
  if (!OnQueryPageActivate) return true;
  // Starts at false: once a handler is set, it must allow the change explicitly.
  bool activer = false;
  OnQueryPageActivate(this, onglet->ObjetAffichage(), activer);
  return activer;
}

void TOvControleCollectionAffichage::ApresActivation(TGraphicTab* onglet, bool) {
  // Painted at once rather than queued, so that the new current tab shows before a handler that
  // may take long.
  repaint();
  if (OnPageActivate) OnPageActivate(this, onglet->ObjetAffichage());
}

void TOvControleCollectionAffichage::ApresChangementModeLibelle() {}

// Null when the object has no tab, as for one that was not visible when the tabs were built.
TGraphicTab* TOvControleCollectionAffichage::OngletDeObjet(const TObjetAffichage* objet) const {
  const auto it = std::find_if(FOnglets.begin(), FOnglets.end(),
                               [objet](const TGraphicTab* o) { return o->ObjetAffichage() == objet; });
  return it == FOnglets.end() ? nullptr : *it;
}

TGraphicTab* TOvControleCollectionAffichage::OngletParIdentifiant(const QString& identifiant) const {
  // Both sides are normalised, so that the comparison does not depend on how the identifier was
  // written.
  const QString cle = IdentifiantAffichageNormalise(identifiant);
  const auto it = std::find_if(FOnglets.begin(), FOnglets.end(), [&cle](const TGraphicTab* o) {
    return IdentifiantAffichageNormalise(o->ObjetAffichage()->Identifiant()) == cle;
  });
  return it == FOnglets.end() ? nullptr : *it;
}

TGraphicTab* TOvControleCollectionAffichage::SelectionnerParAdresse(const QString& adresse, bool forcer) {
  return SelectionnerAdresse(adresse, forcer).first;
}

// The first part of the address picks the tab, the others go down its sub-pages. The flag tells
// whether a selection was made; the tab can be given with false when the selection fails.
std::pair<TGraphicTab*, bool> TOvControleCollectionAffichage::SelectionnerAdresse(const QString& adresse, bool forcer) {
  const std::optional<QStringList> parties = TFabriqueurAdresseCollection::SplitAdresse(adresse);
  if (!parties || parties->isEmpty() || !FCollection) return {nullptr, false};
  TGraphicTab* onglet = OngletParIdentifiant(parties->first());
  if (!onglet) return {nullptr, false};
  TObjetAffichage* objetOnglet = onglet->ObjetAffichage();
  // Already on that tab: nothing is done unless forced, even if the address names another
  // sub-page.
  if (FCollection->ObjetAffichageCourant() && objetOnglet->EstCourant() && !forcer) return {nullptr, false};
  // Down the address, a missing part giving way to its level's current object.
  TObjetAffichage* objet = objetOnglet;
  TObjetAffichage* profond = nullptr;
  for (qsizetype i = 1; i < parties->size(); ++i) {
    TCollectionAffichage* sous = objet->SousCollection();
    if (!sous) break;
    TObjetAffichage* suivant = sous->GetItemFromID(parties->at(i));
    // For a three-part address whose last part is unknown, the current object of the second
    // level's sub-pages is taken. With none, the descent ends at the object reached.
    if (!suivant) suivant = sous->ObjetAffichageCourant();
    if (!suivant) break;
    objet = profond = suivant;
  }
  const bool selectionne = profond ? SelectionnerObjetAffichage(profond, !DansChaineCourante(profond), true)
                                   : SelectionnerObjetAffichage(objetOnglet, true, true);
  // The handlers may have rebuilt the tabs.
  onglet = OngletDeObjet(objetOnglet);
  if (!selectionne || !onglet) return {onglet, false};
  Arranger();
  ApresActivation(onglet, true);
  return {onglet, true};
}

bool TOvControleCollectionAffichage::SelectionnerObjetParAdresse(const QString& adresse, bool forcer) {
  return SelectionnerAdresse(adresse, forcer).second;
}

// With garderOnglets the tabs stay and the current page is notified again; without it they are
// first matched to the visible objects.
void TOvControleCollectionAffichage::Actualiser(bool garderOnglets) {
  if (!FCollection) return;
  if (!garderOnglets) {
    std::vector<TGraphicTab*> anciens = std::move(FOnglets);
    FOnglets.clear();
    for (int32_t i = 0; i < FCollection->Nombre(); ++i) {
      TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
      if (!objet->Visible()) continue;
      // A tab whose object is still shown is reused, with its hover state and open menu; those
      // left in anciens are deleted below.
      auto it = std::find_if(anciens.begin(), anciens.end(),
                             [objet](const TGraphicTab* o) { return o->ObjetAffichage() == objet; });
      TGraphicTab* onglet = nullptr;
      if (it != anciens.end()) {
        onglet = *it;
        anciens.erase(it);
        onglet->SetActive(objet->Actif() && Active());
      } else {
        onglet = NouvelOnglet(objet);
      }
      FOnglets.push_back(onglet);
    }
    for (TGraphicTab* onglet : anciens) {
      // The bar's mouse pointers must not outlive the tab.
      if (onglet == FOngletSouris) FOngletSouris = nullptr;
      if (onglet == FOngletAppui) FOngletAppui = nullptr;
      delete onglet;
    }
  }
  if (TGraphicTab* courant = OngletDeObjet(FCollection->ObjetAffichageCourant())) {
    Arranger();
    ApresActivation(courant, false);
  }
  // Laid out again, because the handler called just above may have changed tabs or current object.
  Arranger();
}

void TOvControleCollectionAffichage::OublierCollection(TCollectionAffichage* collection) {
  // For a collection about to go away; a bar showing another one is left alone.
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
  // Slots count from 1 to 5 and are stored from 0 to 4; any other number is ignored.
  if (slot < 1 || slot > kNombreControlesAnnexes) return;
  if (controle && controle->parentWidget() != this) {
    controle->setParent(this);
    // Qt hides a widget when its parent changes, and Arranger counts the room of controls that are
    // not hidden.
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
  update();
}

void TOvControleCollectionAffichage::ActiverOnglets() {
  // A tab is active when both the bar and its object are; disabling either is enough.
  for (TGraphicTab* onglet : FOnglets) onglet->SetActive(Active() && onglet->ObjetAffichage()->Actif());
}

int32_t TOvControleCollectionAffichage::QueryInterface(const TGUID& iid, void** objet) {
  // Two identifiers are answered, with no reference counted on the bar; any other gives null and
  // E_NOINTERFACE.
  if (iid == IInfoDebug::IID || iid == IInterface::IID) {
    *objet = static_cast<IInfoDebug*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

std::unique_ptr<TypeDicoDebug> TOvControleCollectionAffichage::GetInfosDebug() {
  return FInfoDebug ? FInfoDebug->GetInfosDebug() : nullptr;
}

TGraphicTab* TOvControleCollectionAffichage::OngletEn(const QPoint& point) const {
  for (TGraphicTab* onglet : FOnglets) {
    // Uses the sensitive zone, so a point in the current tab beyond its caption finds no tab.
    if (onglet->ZoneSensible().translated(onglet->Rectangle().topLeft()).contains(point)) return onglet;
  }
  return nullptr;
}

void TOvControleCollectionAffichage::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  // Fills the whole bar, since Qt was told that this painting is opaque.
  peintre.fillRect(rect(), CouleurQt(CouleurFondPanneau()));
  for (TGraphicTab* onglet : FOnglets) {
    if (onglet->Rectangle().isEmpty()) continue;
    peintre.save();
    // Gives each tab its own origin; the clip keeps a long caption from running into its
    // neighbour.
    peintre.translate(onglet->Rectangle().topLeft());
    peintre.setClipRect(onglet->Zone());
    onglet->Paint(peintre);
    peintre.restore();
  }
}

void TOvControleCollectionAffichage::mouseMoveEvent(QMouseEvent* event) {
  TGraphicTab* onglet = OngletEn(event->position().toPoint());
  // Moves within the same tab are dropped, so entry and leaving fire once per crossing.
  if (onglet == FOngletSouris) return;
  TGraphicTab* ancien = FOngletSouris;
  FOngletSouris = onglet;
  if (ancien) ancien->SortieSouris();
  // Checked again because the leaving handler may have rebuilt the tabs, which clears
  // FOngletSouris; the tab found earlier would then be gone.
  if (onglet && FOngletSouris == onglet) onglet->EntreeSouris();
}

void TOvControleCollectionAffichage::leaveEvent(QEvent*) {
  TGraphicTab* ancien = FOngletSouris;
  FOngletSouris = nullptr;
  if (ancien) ancien->SortieSouris();
}

void TOvControleCollectionAffichage::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  FOngletAppui = OngletEn(event->position().toPoint());
  if (FOngletAppui) FOngletAppui->AppuiGauche();
}

void TOvControleCollectionAffichage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FOngletAppui) return;
  TGraphicTab* onglet = FOngletAppui;
  // Cleared before the click is passed on, since the click may delete the tabs.
  FOngletAppui = nullptr;
  onglet->RelacheGauche(OngletEn(event->position().toPoint()) == onglet);
}

void TOvControleCollectionAffichage::contextMenuEvent(QContextMenuEvent* event) {
  TGraphicTab* onglet = OngletEn(event->pos());
  // Unlike hover, a right click opens the menu at once, for icon tabs too.
  if (onglet && onglet->OuvrirMenuSousPages()) event->accept();
}

void TOvControleCollectionAffichage::resizeEvent(QResizeEvent*) { Arranger(); }

// Reacts to the bar being enabled or disabled. Disabling it leaves the collection with no current
// object; enabling it again selects none here.
void TOvControleCollectionAffichage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  ActiverOnglets();
  if (!Active()) {
    if (FCollection) FCollection->SetObjetAffichageCourant(nullptr);
    if (TUTabTimer* minuterie = TUTabTimer::Existant()) minuterie->Arreter();
  }
  Arranger();
}

}  // namespace orvane
