/*
 * Tests a tab bar that shows the pages of a collection: creating and refreshing tabs, layout,
 * painting, clicks, selection by address and sub-page menus. A click passes through the bar's
 * permission, then the page's own, then the activation, and each stage writes into a journal that
 * the tests compare whole, so that order and absence count as much as presence. The hover tests
 * drive the menu timer by hand with a replaced clock and mouse; that timer is shared by the whole
 * program, so its hooks must be removed after each test. Painting is checked by rendering the bar
 * into an image and reading pixels.
 */
#include "ui/forms/menus/controle_collection_affichage.h"

#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/icone_affichage.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/forms/menus/menu_contextuel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>

#include <memory>

namespace orvane {
namespace {

// A tab that a click re-selects when it is current.
class TOngletReselectionnable : public TGraphicTab {
 public:
  using TGraphicTab::TGraphicTab;
  bool Reselectionnable() override { return true; }
};

// Pages A (sub-pages A1, A2), B, C, D on a bar; the bar's events and the
// pages' can-activate handlers write into a journal.
class BarreOnglets : public testing::Test {
 protected:
  // A real press and release of the left button, over the tab's text.
  void Cliquer(const QString& identifiant) {
    TGraphicTab* onglet = barre.OngletParIdentifiant(identifiant);
    // The point is worked out before either event is sent. A click can rebuild the tabs, so the
    // tab pointer is not used once the events are on their way.
    const QPointF point(onglet->Rectangle().left() + 3, onglet->Rectangle().center().y());
    QMouseEvent appui(QEvent::MouseButtonPress, point, barre.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent relache(QEvent::MouseButtonRelease, point, barre.mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&barre, &appui);
    QApplication::sendEvent(&barre, &relache);
  }
  BarreOnglets() {
    for (const QString& id : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}) {
      TObjetAffichage* o = CreerObjetAffichage<TObjetAffichage>(pages, id);
      o->SetLibelle(u"Page "_qs + id);
      // Writes "demande B v" when asked with verifier set, and "demande B" otherwise. The answer
      // is looked up in refus at the time of the call, so a test can change it after the pages
      // exist.
      o->OnDemandeChangement = [this](TObjetAffichage* x, bool verifier, bool& accepter) {
        journal.append(u"demande "_qs + x->Identifiant() + (verifier ? u" v"_qs : QString()));
        accepter = !refus.contains(x->Identifiant());
      };
    }
    // The sub-pages get no caption and no handler: the menu test relies on the first for its
    // replacement text, and on the second for a journal that holds the bar's own pages only.
    TCollectionAffichage* sous = pages.GetItemFromID(u"A"_qs)->CreerSousCollection();
    CreerObjetAffichage<TObjetAffichage>(*sous, u"A1"_qs);
    CreerObjetAffichage<TObjetAffichage>(*sous, u"A2"_qs);
    barre.resize(400, 30);
    // The bar's own permission, separate from that of the page: refusBarre refuses any page, refus
    // only those it names.
    barre.OnQueryPageActivate = [this](TOvControleCollectionAffichage*, TObjetAffichage* o, bool& activer) {
      journal.append(u"peut changer "_qs + o->Identifiant());
      activer = !refusBarre;
    };
    barre.OnPageActivate = [this](TOvControleCollectionAffichage*, TObjetAffichage* o) {
      journal.append(u"active "_qs + o->Identifiant());
    };
  }

  TObjetAffichage* Page(const QString& id) { return pages.GetItemFromID(id); }
  // Read from the tabs and not from the collection, so it tells what the bar displays and in which
  // order.
  QStringList Identifiants() const {
    QStringList ids;
    for (const TGraphicTab* o : barre.Onglets()) ids.append(o->ObjetAffichage()->Identifiant());
    return ids;
  }
  // An empty string stands for no current page.
  QString Courant() const {
    return pages.ObjetAffichageCourant() ? pages.ObjetAffichageCourant()->Identifiant() : QString();
  }

  // Declared before barre, hence destroyed after it: the bar does not outlive the collection it
  // shows.
  TCollectionAffichage pages{nullptr};
  TOvControleCollectionAffichage barre;
  QStringList journal;
  QStringList refus;
  bool refusBarre = false;
};

TEST_F(BarreOnglets, ANewCollectionGetsOneTabPerVisiblePageAndACurrentOne) {
  struct Cas {
    const char* nom;
    bool active;
    const char16_t* courant;
    QStringList masquees;
    QStringList onglets;
    QString courantApres;
    QStringList journal;
  };
  // With D hidden and no current page, the last visible one is C. With B current but hidden, D
  // takes its place. A page the bar settles on by itself is reported with "active" alone; neither
  // the bar nor the page is asked. A disabled bar still creates its four tabs, but they are
  // inactive and no page is chosen.
  const Cas cas[] = {
      {"no current: the last visible",
       true,
       nullptr,
       {u"D"_qs},
       {u"A"_qs, u"B"_qs, u"C"_qs},
       u"C"_qs,
       {u"active C"_qs}},
      {"a valid current stays", true, u"B", {}, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, u"B"_qs, {u"active B"_qs}},
      {"an invisible current is replaced",
       true,
       u"B",
       {u"B"_qs},
       {u"A"_qs, u"C"_qs, u"D"_qs},
       u"D"_qs,
       {u"active D"_qs}},
      {"a disabled bar chooses nothing", false, nullptr, {}, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, QString(), {}},
  };
  for (const Cas& c : cas) {
    journal.clear();
    // The collection is detached first, so that the enabling, visibility and current page of the
    // case are set up without the bar following them. The journal then holds only what showing the
    // collection does.
    barre.SetCollection(nullptr);
    barre.setEnabled(c.active);
    for (const QString& id : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}) Page(id)->SetVisible(!c.masquees.contains(id));
    pages.SetObjetAffichageCourant(c.courant ? Page(QString::fromUtf16(c.courant)) : nullptr);
    barre.SetCollection(&pages);
    EXPECT_EQ(Identifiants(), c.onglets) << c.nom;
    EXPECT_EQ(Courant(), c.courantApres) << c.nom;
    EXPECT_EQ(journal, c.journal) << c.nom;
    for (const TGraphicTab* o : barre.Onglets()) EXPECT_EQ(o->Active(), c.active) << c.nom;
  }
}

TEST_F(BarreOnglets, RefreshFollowsTheCollection) {
  barre.SetCollection(&pages);
  // Kept to compare identities: a refresh has to reuse the tab of a page that stays, so that
  // pointers to it and its state survive.
  const TGraphicTab* ongletB = barre.OngletDeObjet(Page(u"B"_qs));
  Page(u"A"_qs)->SetVisible(false);
  Page(u"C"_qs)->SetActif(false);
  journal.clear();
  barre.Actualiser(false);
  EXPECT_EQ(Identifiants(), (QStringList{u"B"_qs, u"C"_qs, u"D"_qs}));
  EXPECT_EQ(barre.OngletDeObjet(Page(u"B"_qs)), ongletB);  // kept, not re-created
  EXPECT_FALSE(barre.OngletDeObjet(Page(u"C"_qs))->Active());
  // D became current when the collection was shown and is still valid, so the refresh reports it
  // once more, without asking permission.
  EXPECT_EQ(journal, QStringList{u"active D"_qs});
  Page(u"A"_qs)->SetVisible(true);
  barre.Actualiser(false);
  EXPECT_EQ(Identifiants(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}));
  // Tabs follow the collection's order, from the top.
  barre.SetOrientation(OGT_Vertical);
  // Running sum of the heights: each tab has to start exactly where the previous one ends, with
  // neither gap nor overlap.
  int32_t haut = 0;
  for (const TGraphicTab* o : barre.Onglets()) {
    EXPECT_EQ(o->Rectangle().y(), haut);
    EXPECT_GE(o->Hauteur(), kTailleMinimaleOnglet);
    EXPECT_EQ(o->font().family(), QString::fromUtf16(kFamilleTahoma));
    EXPECT_EQ(o->font().pointSize(), 10);
    haut += o->Hauteur();
  }
}

TEST_F(BarreOnglets, ADisabledBarDisablesItsTabsAndForgetsTheCurrentPage) {
  barre.SetCollection(&pages);
  ASSERT_EQ(Courant(), u"D"_qs);
  barre.setEnabled(false);
  // Disabling the bar itself clears the current page of the collection, not only the look of the
  // tabs.
  EXPECT_EQ(Courant(), QString());
  for (const TGraphicTab* o : barre.Onglets()) EXPECT_FALSE(o->Active());
  journal.clear();
  // Calls the tab directly, past the mouse events. This shows that an inactive tab ignores the
  // click itself, not merely that Qt keeps input from a disabled widget.
  barre.Onglets().front()->Cliquer();
  EXPECT_TRUE(journal.isEmpty());
  barre.setEnabled(true);
  for (const TGraphicTab* o : barre.Onglets()) EXPECT_TRUE(o->Active());
}

TEST_F(BarreOnglets, AWindowDisabledAroundTheBarKeepsItsPage) {
  QWidget fenetre;
  // The fixture's bar goes back to no parent before the window goes.
  barre.setParent(&fenetre);
  barre.SetCollection(&pages);
  EXPECT_EQ(Courant(), u"D"_qs);
  // Qt makes the bar report itself as disabled through its parent, though setEnabled is not called
  // on the bar. Only the latter drops the current page, so a window blocked for a while gets its
  // page back untouched.
  fenetre.setEnabled(false);
  EXPECT_EQ(Courant(), u"D"_qs);
  // The bar takes no input; its tabs keep their own state.
  EXPECT_FALSE(barre.isEnabled());
  EXPECT_TRUE(barre.Onglets().front()->Active());
  fenetre.setEnabled(true);
  EXPECT_EQ(Courant(), u"D"_qs);
  for (const TGraphicTab* o : barre.Onglets()) EXPECT_TRUE(o->Active());
  // A QWidget deletes its children, and barre is a member of the fixture, not a heap object. Left
  // under fenetre, it would be deleted when that local goes out of scope.
  barre.setParent(nullptr);
}

TEST_F(BarreOnglets, Clicks) {
  struct Cas {
    const char* nom;
    const char16_t* onglet;
    bool reselectionnable;
    bool refusBarre;
    QStringList refus;
    QStringList journal;
    QString courantApres;
  };
  // An accepted click leaves three entries: the bar is asked, the page is asked with verification,
  // the page is activated. A refusal ends the chain where it happens, so when the bar refuses, the
  // page is not even asked. Clicking the current tab leaves no entry unless its class allows
  // selecting it again.
  const Cas cas[] = {
      {"another tab", u"B", false, false, {}, {u"peut changer B"_qs, u"demande B v"_qs, u"active B"_qs}, u"B"_qs},
      {"the current tab", u"D", false, false, {}, {}, u"D"_qs},
      {"the current tab of a re-selecting class",
       u"D",
       true,
       false,
       {},
       {u"peut changer D"_qs, u"demande D v"_qs, u"active D"_qs},
       u"D"_qs},
      {"the bar refuses", u"B", false, true, {}, {u"peut changer B"_qs}, u"D"_qs},
      {"the page refuses", u"B", false, false, {u"B"_qs}, {u"peut changer B"_qs, u"demande B v"_qs}, u"D"_qs},
  };
  for (const Cas& c : cas) {
    // The factory is chosen before the collection is shown, so that the tabs clicked in this case
    // are of the wanted class.
    if (c.reselectionnable) {
      barre.SetFabriqueOnglet([](TOvControleCollectionAffichage* b, TObjetAffichage* o) -> TGraphicTab* {
        return new TOngletReselectionnable(b, o);
      });
    } else {
      barre.SetFabriqueOnglet(
          [](TOvControleCollectionAffichage* b, TObjetAffichage* o) { return new TGraphicTab(b, o); });
    }
    // The cases share one bar, and the first one leaves B current, so D is restored each time. The
    // journal is cleared last, just before the click, to drop the entry made by showing the
    // collection.
    pages.SetObjetAffichageCourant(Page(u"D"_qs));
    barre.SetCollection(&pages);
    refusBarre = c.refusBarre;
    refus = c.refus;
    journal.clear();
    Cliquer(QString::fromUtf16(c.onglet));
    EXPECT_EQ(journal, c.journal) << c.nom << ": " << journal.join(u", "_qs).toStdString();
    EXPECT_EQ(Courant(), c.courantApres) << c.nom;
  }
}

// A page whose can-activate handler shows the collection again (a login
// asked by the first click rebuilds every tab, the clicked one among
// them): the click still ends on the page, its new tab activated.
TEST_F(BarreOnglets, AClickWhoseHandlerRebuildsTheTabsActivatesThePage) {
  pages.SetObjetAffichageCourant(Page(u"D"_qs));
  barre.SetCollection(&pages);
  // Replaces the fixture's handler for B only. It runs in the middle of the click and rebuilds the
  // bar, so after it the click has to find the tab of B again instead of going on with the one it
  // started from.
  Page(u"B"_qs)->OnDemandeChangement = [this](TObjetAffichage* x, bool, bool& accepter) {
    journal.append(u"login "_qs + x->Identifiant());
    barre.SetCollection(nullptr);
    barre.SetCollection(&pages);
    accepter = true;
  };
  journal.clear();
  Cliquer(u"B"_qs);
  // "active D" comes from showing the collection again inside the handler, while D is still
  // current; "active B" is the interrupted click reaching its end.
  EXPECT_EQ(journal, (QStringList{u"peut changer B"_qs, u"login B"_qs, u"active D"_qs, u"active B"_qs}))
      << journal.join(u", "_qs).toStdString();
  EXPECT_EQ(Courant(), u"B"_qs);
  EXPECT_NE(barre.OngletParIdentifiant(u"B"_qs), nullptr);
}

TEST_F(BarreOnglets, CaptionsThatDoNotFitGetShorterThenNarrower) {
  for (const QString& id : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}) {
    Page(id)->SetLibelle(u"Une page au titre vraiment très long "_qs + id);
    Page(id)->SetLibelleCourt(u"Page "_qs + id);
  }
  barre.resize(4000, 30);
  // At 4000 pixels the four long captions fit, which is mode 0. Mode 1 uses the short captions.
  barre.SetCollection(&pages);
  EXPECT_EQ(barre.ModeLibelle(), 0);
  int32_t longs = 0;
  int32_t courts = 0;
  for (TGraphicTab* o : barre.Onglets()) {
    longs += o->LargeurNecessaire(0);
    courts += o->LargeurNecessaire(1);
  }
  // The next width lies halfway between the two sums, which only makes sense if the short captions
  // take less room. With sums of 1000 and 400, for instance, 700 would hold the short captions but
  // not the long ones.
  ASSERT_LT(courts, longs);

  // A hidden bar gets its resize event when shown: it is laid out by hand.
  barre.resize((longs + courts) / 2, 30);
  barre.Arranger();
  EXPECT_EQ(barre.ModeLibelle(), 1);
  // The short captions fit with room to spare: each tab takes just the width it needs, and the
  // tabs follow one another from the left edge without sharing out the rest.
  int32_t gauche = 0;
  for (TGraphicTab* o : barre.Onglets()) {
    EXPECT_EQ(o->Texte(), u"Page "_qs + o->ObjetAffichage()->Identifiant());
    EXPECT_EQ(o->Rectangle().x(), gauche);
    EXPECT_EQ(o->Largeur(), o->LargeurNecessaire(1));
    gauche += o->Largeur();
  }

  // Half of what even the short captions need. The current tab keeps its full width and the others
  // give up theirs, so that the total still fits in the bar.
  barre.resize(courts / 2, 30);
  barre.Arranger();
  int32_t total = 0;
  for (TGraphicTab* o : barre.Onglets()) {
    if (o->EstCourant()) {
      EXPECT_EQ(o->Largeur(), o->LargeurNecessaire(1));
    } else {
      EXPECT_LT(o->Largeur(), o->LargeurNecessaire(1));
    }
    total += o->Largeur();
  }
  EXPECT_LE(total, barre.width());
}

TEST_F(BarreOnglets, SubPageMenus) {
  TObjetAffichage* a2 = Page(u"A"_qs)->SousCollection()->GetItemFromID(u"A2"_qs);
  // Gives A2 a page of its own, which makes a third level and so a menu inside the menu.
  CreerObjetAffichage<TObjetAffichage>(*a2->CreerSousCollection(), u"A21"_qs)->SetLibelle(u"a21"_qs);
  barre.SetCollection(&pages);
  TGraphicTab* a = barre.OngletParIdentifiant(u"A"_qs);
  // A page without sub-pages gets no menu at all, not an empty one.
  EXPECT_EQ(barre.OngletParIdentifiant(u"B"_qs)->CreerMenuSousPages(), nullptr);

  // The caller owns the menu made here, hence the unique_ptr.
  std::unique_ptr<TOvPopupMenu> menu(a->CreerMenuSousPages());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), u"A"_qs);
  const QList<QAction*> entrees = menu->actions();
  ASSERT_EQ(entrees.size(), 2);
  // A page without a caption shows its identifier followed by a reminder that the description is
  // missing; A21 was given a caption and shows that alone.
  EXPECT_EQ(entrees[0]->text(), u"A1 Oubli de la description !"_qs);
  ASSERT_NE(entrees[1]->menu(), nullptr);
  EXPECT_EQ(entrees[1]->text(), u"A2 Oubli de la description !"_qs);
  EXPECT_EQ(entrees[1]->menu()->actions().front()->text(), u"a21"_qs);

  // Choosing a sub-page selects it with its owners.
  journal.clear();
  // D is current, so choosing A1 first brings A forward by the usual way, with both permissions.
  // A1 then becomes current in the collection of A, and adds nothing to the journal because it has
  // no handler.
  entrees[0]->trigger();
  EXPECT_EQ(journal, (QStringList{u"peut changer A"_qs, u"demande A v"_qs, u"active A"_qs}));
  EXPECT_EQ(Courant(), u"A"_qs);
  EXPECT_EQ(Page(u"A"_qs)->SousCollection()->ObjetAffichageCourant()->Identifiant(), u"A1"_qs);
  // A sub-sub-page: every level above becomes current.
  entrees[1]->menu()->actions().front()->trigger();
  EXPECT_EQ(Page(u"A"_qs)->SousCollection()->ObjetAffichageCourant()->Identifiant(), u"A2"_qs);
  EXPECT_EQ(a2->SousCollection()->ObjetAffichageCourant()->Identifiant(), u"A21"_qs);
}

// The hover timer on a clock and a mouse of the test's; each tick is 100 ms.
class MenuSurvol : public BarreOnglets {
 protected:
  // Gives C a sub-page, so that two tabs, A and C, can open a menu and one menu can follow the
  // other. The journal is cleared once the collection is shown, leaving only the hover events to
  // each test.
  MenuSurvol() {
    CreerObjetAffichage<TObjetAffichage>(*Page(u"C"_qs)->CreerSousCollection(), u"C1"_qs);
    // The timer reads the time and the mouse through these functions. They capture the fixture, so
    // the destructor has to take them away before the fixture is gone.
    TUTabTimer::FixerHorloge([this] { return maintenant; });
    TUTabTimer::FixerSouris([this] { return souris; });
    barre.OnPageEnter = [this](TOvControleCollectionAffichage*, TObjetAffichage* o) {
      journal.append(u"entree "_qs + o->Identifiant());
    };
    barre.OnPageLeave = [this](TOvControleCollectionAffichage*, TObjetAffichage* o) {
      journal.append(u"sortie "_qs + o->Identifiant());
    };
    barre.SetCollection(&pages);
    journal.clear();
  }
  // Leaves the shared timer and the application as the next test expects them: no open popup, no
  // function pointing into this object, and no deletion still waiting. The menu is closed first,
  // while the clock and the mouse can still be asked.
  ~MenuSurvol() override {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    TUTabTimer::FixerHorloge(nullptr);
    TUTabTimer::FixerSouris(nullptr);
    // Carries out the deletions that were put off, without running the other kinds of posted
    // events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TGraphicTab* Onglet(const QString& id) { return barre.OngletParIdentifiant(id); }
  // The cursor over the tab's text, without the bar hearing of it (as
  // while a menu holds the mouse).
  QPointF Pointer(const QString& id) {
    // Only the state answered to the timer changes; no event is sent, so the bar learns of the
    // move at a tick at the earliest.
    const QRect r = Onglet(id)->Rectangle();
    const QPointF point(r.left() + 3, r.center().y());
    souris = {barre.mapToGlobal(point.toPoint()), &barre, true};
    return point;
  }
  // The mouse moves over the tab's text.
  void Survoler(const QString& id) {
    const QPointF point = Pointer(id);
    QMouseEvent mouvement(QEvent::MouseMove, point, barre.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&barre, &mouvement);
  }
  // Advances the clock by one interval before each tick, so no real time passes: 16 ticks stand
  // for 1600 ms.
  void Attendre(int32_t tops) {
    for (int32_t i = 0; i < tops; ++i) {
      maintenant += TUTabTimer::kIntervalle;
      TUTabTimer::Instance().Tick();
    }
  }

  // The timer is the program's: each test starts long after the menus of the last one.
  static inline int64_t debut = 0;
  // Each fixture starts 100000000 ms after the previous one, so a menu closed in an earlier test
  // cannot count as recent. As a member initialiser it is set before the constructor hands the
  // clock to the timer.
  int64_t maintenant = debut += 100000000;
  TEtatSouris souris;
  // A widget that is neither the bar nor a menu; it stands for the cursor being elsewhere.
  QWidget autreFenetre;
};

TEST_F(MenuSurvol, OpensAfterRestingStaysWithTheCursorAndClosesWhenItLeaves) {
  TGraphicTab* a = Onglet(u"A"_qs);
  Survoler(u"A"_qs);
  EXPECT_TRUE(a->Survol());
  EXPECT_EQ(journal, QStringList{u"entree A"_qs});
  // Fifteen ticks, 1500 ms of rest, are not enough; the sixteenth, at 1600 ms, opens the menu.
  Attendre(15);
  EXPECT_EQ(a->MenuSousPages(), nullptr);
  Attendre(1);
  ASSERT_NE(a->MenuSousPages(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), a->MenuSousPages());

  // In the menu, then back on the tab: the menu stays.
  TOvPopupMenu* menu = a->MenuSousPages();
  // The widget under the cursor is now the menu and no longer the bar. The timer has to accept
  // both, or the menu would close as soon as the user reached for it.
  souris = {menu->geometry().center(), menu, true};
  Attendre(3);
  EXPECT_EQ(a->MenuSousPages(), menu);
  Pointer(u"A"_qs);
  Attendre(3);
  EXPECT_EQ(a->MenuSousPages(), menu);
  // On another tab of the bar, outside any menu zone: closed.
  Pointer(u"B"_qs);
  Attendre(1);
  EXPECT_EQ(a->MenuSousPages(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(a->Survol());
  // A is left, but B is not entered: the bar received no mouse move over B, and the timer does not
  // make up for it.
  EXPECT_EQ(journal, (QStringList{u"entree A"_qs, u"sortie A"_qs}));
  EXPECT_EQ(TUTabTimer::Instance().Onglet(), nullptr);
}

TEST_F(MenuSurvol, AMenuClosedRecentlyLetsTheNextOneOpenAtOnce) {
  Survoler(u"A"_qs);
  Attendre(16);
  ASSERT_NE(Onglet(u"A"_qs)->MenuSousPages(), nullptr);
  // The cursor goes to another window: the menu closes, the tab is left.
  souris.FenetreSousCurseur = &autreFenetre;
  Attendre(1);
  EXPECT_EQ(Onglet(u"A"_qs)->MenuSousPages(), nullptr);
  EXPECT_FALSE(Onglet(u"A"_qs)->Survol());

  // The menu of A closed a moment ago: 1000 ms and one tick later, 1100 ms in all, the menu of C
  // opens on its first tick instead of the sixteenth.
  maintenant += 1000;
  Survoler(u"C"_qs);
  Attendre(1);
  ASSERT_NE(Onglet(u"C"_qs)->MenuSousPages(), nullptr);
  Onglet(u"C"_qs)->MenuSousPages()->close();
  EXPECT_TRUE(Onglet(u"C"_qs)->Survol());  // the cursor stayed on the tab

  // Long after the last menu: the full rest again.
  maintenant += 2000;
  // This time 2000 ms and one tick have passed since the menu of C closed, 2100 ms in all, and the
  // shortcut no longer applies. That first tick counts towards the rest, so 15 more make up the
  // usual 16.
  Survoler(u"A"_qs);
  Attendre(1);
  EXPECT_EQ(Onglet(u"A"_qs)->MenuSousPages(), nullptr);
  Attendre(15);
  EXPECT_NE(Onglet(u"A"_qs)->MenuSousPages(), nullptr);
}

TEST_F(MenuSurvol, NothingOpensWithoutSubPagesOrWhenTheCursorLeavesTheBar) {
  Survoler(u"B"_qs);
  // Nearly twice the time that opens a menu on A. The tab stays hovered all along, because the
  // cursor has not left it.
  Attendre(30);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(Onglet(u"B"_qs)->Survol());
  // The cursor left the bar without the bar hearing of it: the next tick leaves the tab.
  souris.FenetreSousCurseur = &autreFenetre;
  Attendre(1);
  EXPECT_FALSE(Onglet(u"B"_qs)->Survol());
  EXPECT_FALSE(TUTabTimer::Instance().EnMarche());
  // A click stops the watch too.
  Survoler(u"A"_qs);
  Attendre(5);
  // Clicked after 5 ticks, well before the menu is due. Without stopping the timer, the menu could
  // still open over a page that was just chosen.
  Onglet(u"A"_qs)->Cliquer();
  EXPECT_EQ(Courant(), u"A"_qs);
  EXPECT_FALSE(TUTabTimer::Instance().EnMarche());
  EXPECT_EQ(Onglet(u"A"_qs)->MenuSousPages(), nullptr);
}

// The bar of pages A to D, D current, rendered, read at a few pixels.
TEST_F(BarreOnglets, PaintedTabs) {
  barre.SetCollection(&pages);
  TJeuxCouleurs jeu = barre.JeuCouleurs();
  // Only the middle shade is replaced, with a value the other cases do not use, so that a hovered
  // tab cannot be taken for a plain one.
  jeu.CouleurMoyen = CouleurRGB(0x8080C0);
  barre.SetJeuCouleurs(jeu);
  enum Lieu { Fond, Separateur };
  struct Cas {
    const char* nom;
    const char16_t* courant;
    const char16_t* survol;
    TOvControleCollectionAffichage::TypeLook look;
    const char16_t* onglet;
    Lieu lieu;
    TColor couleur;
  };
  const Cas cas[] = {
      {"current: the object's colour", u"D", nullptr, TOvControleCollectionAffichage::lookMainForm, u"D", Fond, 255},
      {"hovered, main screen: the middle shade", u"D", u"B", TOvControleCollectionAffichage::lookMainForm, u"B", Fond,
       CouleurRGB(0x8080C0)},
      {"hovered, settings: light grey", u"D", u"B", TOvControleCollectionAffichage::lookParam, u"B", Fond, 0xEDEDED},
      {"plain: neutral grey", u"D", nullptr, TOvControleCollectionAffichage::lookMainForm, u"B", Fond, 0xDCDBD9},
      {"a rule left of a tab not after the current one", u"D", nullptr, TOvControleCollectionAffichage::lookMainForm,
       u"B", Separateur, 0xC5C5C5},
      {"no rule right after the current tab", u"A", nullptr, TOvControleCollectionAffichage::lookMainForm, u"B",
       Separateur, 0xDCDBD9},
      {"no rule left of the first tab", u"D", nullptr, TOvControleCollectionAffichage::lookMainForm, u"A", Separateur,
       0xDCDBD9},
  };
  for (const Cas& c : cas) {
    pages.SetObjetAffichageCourant(Page(QString::fromUtf16(c.courant)));
    barre.SetLook(c.look);
    // The bar is reused from case to case, so the hover left by the previous one is removed from
    // every tab before the wanted one is set.
    for (TGraphicTab* o : barre.Onglets()) o->SortieSouris();
    if (c.survol) barre.OngletParIdentifiant(QString::fromUtf16(c.survol))->EntreeSouris();
    QImage image(barre.size(), QImage::Format_RGB32);
    barre.render(&image);
    const QRect r = barre.OngletParIdentifiant(QString::fromUtf16(c.onglet))->Rectangle();
    // The background is read in the bottom right corner, away from the text and from the rule,
    // which is drawn on the left edge and read at mid-height.
    const QPoint point = c.lieu == Fond ? r.bottomRight() : QPoint(r.left(), r.center().y());
    EXPECT_EQ(QColor(image.pixel(point)), CouleurQt(c.couleur)) << c.nom;
    // Where a rule is expected, its length is checked too. In a tab 30 pixels high, the pixel 2
    // below the top is still background, while the one at 30 / 4 + 1 = 8 already belongs to the
    // rule.
    if (c.lieu == Separateur && c.couleur == 0xC5C5C5) {
      // Half the tab's height, centred.
      EXPECT_EQ(QColor(image.pixel(r.left(), r.top() + 2)), CouleurQt(0xDCDBD9)) << c.nom;
      EXPECT_EQ(QColor(image.pixel(r.left(), r.top() + r.height() / 4 + 1)), CouleurQt(0xC5C5C5)) << c.nom;
    }
  }
  // The current tab's text is bold white on its colour.
  pages.SetObjetAffichageCourant(Page(u"D"_qs));
  barre.update();
  QImage image(barre.size(), QImage::Format_RGB32);
  barre.render(&image);
  // RectangleTexte is relative to its tab, so it is moved by the tab's corner to get positions in
  // the image of the bar.
  const QRect texte = barre.OngletParIdentifiant(u"D"_qs)->RectangleTexte().translated(
      barre.OngletParIdentifiant(u"D"_qs)->Rectangle().topLeft());
  // One pure white pixel is enough, because smoothed letter edges blend with the background. The
  // search stops at the first one found.
  bool blanc = false;
  for (int x = texte.left(); x <= texte.right() && !blanc; ++x) {
    for (int y = texte.top(); y <= texte.bottom() && !blanc; ++y)
      blanc = QColor(image.pixel(x, y)) == QColor(Qt::white);
  }
  EXPECT_TRUE(blanc);
}

// Group tabs take their shades from the colours of their own group: the dark one when current, the
// middle one when hovered on the main screen. In the settings look the hover is light grey
// whatever the group's colours.
TEST(OngletsGroupes, BackgroundsByStateAndLook) {
  TJeuxCouleurs jeu;
  jeu.CouleurClaire = CouleurRGB(0xE0E0F0);
  jeu.CouleurMoyen = CouleurRGB(0x8080C0);
  jeu.CouleurFoncee = CouleurRGB(0x202060);
  TCollectionAffichage pages(nullptr);
  CreerObjetAffichage<TGroupeDeTravail>(pages, u"G"_qs, jeu);
  CreerObjetAffichage<TGroupeDeTravail>(pages, u"H"_qs, jeu)->SetLibelle(u"Groupe H"_qs);
  TOvControleCollectionAffichage barre;
  barre.resize(300, 30);
  // No page was current, so the bar takes the last visible one. G is therefore free to be shown
  // plain or hovered.
  barre.SetCollection(&pages);  // H current
  struct Cas {
    const char* nom;
    const char16_t* onglet;
    bool survol;
    TOvControleCollectionAffichage::TypeLook look;
    TColor fond;
  };
  const Cas cas[] = {
      {"current", u"H", false, TOvControleCollectionAffichage::lookMainForm, jeu.CouleurFoncee},
      {"hovered, main screen", u"G", true, TOvControleCollectionAffichage::lookMainForm, jeu.CouleurMoyen},
      {"hovered, settings", u"G", true, TOvControleCollectionAffichage::lookParam, CouleurRGB(0xEDEDED)},
      {"plain", u"G", false, TOvControleCollectionAffichage::lookMainForm, CouleurRGB(0xD9DBDC)},
  };
  for (const Cas& c : cas) {
    barre.SetLook(c.look);
    TGraphicTab* onglet = barre.OngletParIdentifiant(QString::fromUtf16(c.onglet));
    onglet->SortieSouris();
    if (c.survol) onglet->EntreeSouris();
    QImage image(barre.size(), QImage::Format_RGB32);
    barre.render(&image);
    // Cropped to the tab, so that the last pixel is the tab's bottom right corner, clear of text
    // and rule.
    image = image.copy(onglet->Rectangle());
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), CouleurQt(c.fond).rgb()) << c.nom;
  }
}

TEST_F(BarreOnglets, SelectionByAddress) {
  barre.SetCollection(&pages);
  TCollectionAffichage* sous = Page(u"A"_qs)->SousCollection();
  struct Cas {
    const char* nom;
    QString adresse;
    bool forcer;
    bool resultat;
    QString courant;
    QString sousCourant;
  };
  // The cases run in order and build on each other. "A.A2" leaves A2 current inside A, and this
  // lasts while B is shown; that is why "A.Z", whose sub-page does not exist, comes back to A with
  // A2 and not to an empty page. The current tab is answered only when forced, and a null answer
  // goes with an unchanged current page.
  const Cas cas[] = {
      {"no such tab", u"X.A1"_qs, false, false, u"D"_qs, QString()},
      {"the current tab, not forced", u"d"_qs, false, false, u"D"_qs, QString()},
      {"the current tab, forced", u"D"_qs, true, true, u"D"_qs, QString()},
      {"a sub-page", u"A.A2"_qs, false, true, u"A"_qs, u"A2"_qs},
      {"an unknown sub-page: the current one", u"B"_qs, false, true, u"B"_qs, u"A2"_qs},
      {"back to A: its current sub-page", u"A.Z"_qs, false, true, u"A"_qs, u"A2"_qs},
  };
  for (const Cas& c : cas) {
    journal.clear();
    TGraphicTab* onglet = barre.SelectionnerParAdresse(c.adresse, c.forcer);
    EXPECT_EQ(onglet != nullptr, c.resultat) << c.nom;
    if (onglet) {
      // Only the last entry is compared: whatever was asked on the way, the selection has to end
      // by activating the page of the tab returned.
      EXPECT_EQ(journal.last(), u"active "_qs + onglet->ObjetAffichage()->Identifiant()) << c.nom;
    }
    EXPECT_EQ(Courant(), c.courant) << c.nom;
    EXPECT_EQ(sous->ObjetAffichageCourant() ? sous->ObjetAffichageCourant()->Identifiant() : QString(), c.sousCourant)
        << c.nom;
  }
  // A refusal: nothing changes.
  // A refusal: nothing changes; the tab is answered all the same, the
  // display engine's form says that no page was selected.
  refus = {u"B"_qs};
  journal.clear();
  // The two calls differ on a refusal: the first still returns the tab it found, the second is
  // false because the page was not selected. A caller that needs to know whether the page changed
  // cannot rely on the first.
  EXPECT_EQ(barre.SelectionnerParAdresse(u"B"_qs, false), barre.OngletParIdentifiant(u"B"_qs));
  EXPECT_FALSE(barre.SelectionnerObjetParAdresse(u"B"_qs, false));
  EXPECT_EQ(Courant(), u"A"_qs);
  EXPECT_FALSE(journal.contains(u"active B"_qs));
  // The bar forgets a collection that goes.
  barre.OublierCollection(&pages);
  // Forgetting the collection also removes the tabs, which point to its pages.
  EXPECT_EQ(barre.Collection(), nullptr);
  EXPECT_TRUE(barre.Onglets().empty());
}

// An icon tab: square, its glyph painted inside the centred square and
// nothing outside it.
TEST_F(BarreOnglets, AnIconTabIsASquare) {
  // The glyph comes from this font, so without it the pixels read below would mean nothing; the
  // test stops here if it does not load.
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  Page(u"B"_qs)->SetIcone(CreerIconeAffichage(TypeInfoChar::CreateBasic(C_icon_cog, clNone, efsNormal, rNormal)).get());
  barre.SetCollection(&pages);
  const TGraphicTab* b = barre.OngletParIdentifiant(u"B"_qs);
  EXPECT_FALSE(b->SansIcone());
  EXPECT_TRUE(barre.OngletParIdentifiant(u"A"_qs)->SansIcone());
  // The side is the height of the bar, here 30, whatever the page's caption.
  EXPECT_EQ(b->Rectangle().size(), QSize(barre.height(), barre.height()));
  QImage image(barre.size(), QImage::Format_RGB32);
  barre.render(&image);
  // The glyph's square takes three fifths of the tab: 30 * 3 / 5 = 18, with a margin of (30 - 18)
  // / 2 = 6 on each side.
  const int32_t cote = b->Largeur() * 3 / 5;
  const QRect carre =
      QRect((b->Largeur() - cote) / 2, (b->Hauteur() - cote) / 2, cote, cote).translated(b->Rectangle().topLeft());
  int32_t encre = 0;
  // Goes through every pixel of the tab, margins included, so a glyph that is too large or off
  // centre fails at the exact position printed.
  for (int x = b->Rectangle().left(); x <= b->Rectangle().right(); ++x) {
    for (int y = b->Rectangle().top(); y <= b->Rectangle().bottom(); ++y) {
      const QColor c(image.pixel(x, y));
      if (c == CouleurQt(0xDCDBD9) || c == CouleurQt(0xC5C5C5)) continue;  // background and separator
      EXPECT_TRUE(carre.contains(x, y)) << x << "," << y;
      ++encre;
    }
  }
  // Guards against a pass on an empty drawing: if no glyph were painted, the loop above would find
  // nothing wrong. More than 18 inked pixels are wanted for a side of 18.
  EXPECT_GT(encre, cote);
}

// Debug information answered by an object of the test's.
class TInfoDebugEssai : public IInfoDebug {
 public:
  int32_t QueryInterface(const TGUID&, void** objet) override {
    *objet = nullptr;
    return E_NOINTERFACE;
  }
  // No references are counted: the object is a local of the test, which alone decides how long it
  // lives.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  // Builds a new dictionary at each call, and the caller owns it.
  std::unique_ptr<TypeDicoDebug> GetInfosDebug() override {
    auto dico = std::make_unique<TypeDicoDebug>();
    dico->AppendOrSetValueDbg(dgInfos, u"<div>barre</div>"_qs);
    return dico;
  }
};

TEST(BarreInfoDebug, ForwardedToTheGivenObject) {
  // Declared before the bar, hence destroyed after it, so the object given to the bar outlives it.
  TInfoDebugEssai essai;
  TOvControleCollectionAffichage barre;
  void* interface = nullptr;
  ASSERT_EQ(barre.QueryInterface(IInfoDebug::IID, &interface), S_OK);
  auto* info = static_cast<IInfoDebug*>(interface);
  // Before an object is given, the bar answers null rather than an empty dictionary, so callers
  // have to check the result.
  EXPECT_EQ(info->GetInfosDebug(), nullptr);
  barre.SetInfoDebug(&essai);
  // The same interface pointer is used before and after SetInfoDebug: the bar looks up the given
  // object at each call, and the caller does not have to ask for the interface again.
  const std::unique_ptr<TypeDicoDebug> dico = info->GetInfosDebug();
  ASSERT_NE(dico, nullptr);
  EXPECT_EQ(dico->Valeur(dgInfos), u"<div>barre</div>"_qs);
}

}  // namespace
}  // namespace orvane
