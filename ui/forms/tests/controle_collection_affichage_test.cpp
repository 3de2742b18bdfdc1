#include "ui/forms/controle_collection_affichage.h"

#include "ui/drawing/couleurs_skin.h"
#include "ui/forms/menu_contextuel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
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
  BarreOnglets() {
    for (const QString& id : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}) {
      TObjetAffichage* o = CreerObjetAffichage<TObjetAffichage>(pages, id);
      o->SetLibelle(u"Page "_qs + id);
      o->OnDemandeChangement = [this](TObjetAffichage* x, bool verifier, bool& accepter) {
        journal.append(u"demande "_qs + x->Identifiant() + (verifier ? u" v"_qs : QString()));
        accepter = !refus.contains(x->Identifiant());
      };
    }
    TCollectionAffichage* sous = pages.GetItemFromID(u"A"_qs)->CreerSousCollection();
    CreerObjetAffichage<TObjetAffichage>(*sous, u"A1"_qs);
    CreerObjetAffichage<TObjetAffichage>(*sous, u"A2"_qs);
    barre.resize(400, 30);
    barre.OnQueryPageActivate = [this](TOvControleCollectionAffichage*, TObjetAffichage* o, bool& activer) {
      journal.append(u"peut changer "_qs + o->Identifiant());
      activer = !refusBarre;
    };
    barre.OnPageActivate = [this](TOvControleCollectionAffichage*, TObjetAffichage* o) {
      journal.append(u"active "_qs + o->Identifiant());
    };
  }

  TObjetAffichage* Page(const QString& id) { return pages.GetItemFromID(id); }
  QStringList Identifiants() const {
    QStringList ids;
    for (const TGraphicTab* o : barre.Onglets()) ids.append(o->ObjetAffichage()->Identifiant());
    return ids;
  }
  QString Courant() const {
    return pages.ObjetAffichageCourant() ? pages.ObjetAffichageCourant()->Identifiant() : QString();
  }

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
  const Cas cas[] = {
      {"no current: the last visible", true, nullptr, {u"D"_qs}, {u"A"_qs, u"B"_qs, u"C"_qs}, u"C"_qs,
       {u"active C"_qs}},
      {"a valid current stays", true, u"B", {}, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, u"B"_qs, {u"active B"_qs}},
      {"an invisible current is replaced", true, u"B", {u"B"_qs}, {u"A"_qs, u"C"_qs, u"D"_qs}, u"D"_qs,
       {u"active D"_qs}},
      {"a disabled bar chooses nothing", false, nullptr, {}, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}, QString(), {}},
  };
  for (const Cas& c : cas) {
    journal.clear();
    barre.SetCollection(nullptr);
    barre.setEnabled(c.active);
    for (const QString& id : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}) Page(id)->SetVisible(!c.masquees.contains(id));
    pages.SetObjetAffichageCourant(c.courant ? Page(QString::fromUtf16(c.courant)) : nullptr);
    barre.SetCollection(&pages);
    EXPECT_EQ(Identifiants(), c.onglets) << c.nom;
    EXPECT_EQ(Courant(), c.courantApres) << c.nom;
    EXPECT_EQ(journal, c.journal) << c.nom;
    for (const TGraphicTab* o : barre.Onglets()) EXPECT_EQ(o->isEnabled(), c.active) << c.nom;
  }
}

TEST_F(BarreOnglets, RefreshFollowsTheCollection) {
  barre.SetCollection(&pages);
  const TGraphicTab* ongletB = barre.OngletDeObjet(Page(u"B"_qs));
  Page(u"A"_qs)->SetVisible(false);
  Page(u"C"_qs)->SetActif(false);
  journal.clear();
  barre.Actualiser(false);
  EXPECT_EQ(Identifiants(), (QStringList{u"B"_qs, u"C"_qs, u"D"_qs}));
  EXPECT_EQ(barre.OngletDeObjet(Page(u"B"_qs)), ongletB);  // kept, not re-created
  EXPECT_FALSE(barre.OngletDeObjet(Page(u"C"_qs))->isEnabled());
  EXPECT_EQ(journal, QStringList{u"active D"_qs});
  Page(u"A"_qs)->SetVisible(true);
  barre.Actualiser(false);
  EXPECT_EQ(Identifiants(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}));
  // Tabs follow the collection's order, from the top.
  barre.SetOrientation(OGT_Vertical);
  int32_t haut = 0;
  for (const TGraphicTab* o : barre.Onglets()) {
    EXPECT_EQ(o->y(), haut);
    EXPECT_GE(o->height(), kTailleMinimaleOnglet);
    EXPECT_EQ(o->font().family(), u"DejaVu Sans"_qs);
    EXPECT_EQ(o->font().pointSize(), 10);
    haut += o->height();
  }
}

TEST_F(BarreOnglets, ADisabledBarDisablesItsTabsAndForgetsTheCurrentPage) {
  barre.SetCollection(&pages);
  ASSERT_EQ(Courant(), u"D"_qs);
  barre.setEnabled(false);
  EXPECT_EQ(Courant(), QString());
  for (const TGraphicTab* o : barre.Onglets()) EXPECT_FALSE(o->isEnabled());
  journal.clear();
  barre.Onglets().front()->Cliquer();
  EXPECT_TRUE(journal.isEmpty());
  barre.setEnabled(true);
  for (const TGraphicTab* o : barre.Onglets()) EXPECT_TRUE(o->isEnabled());
}

TEST_F(BarreOnglets, AWindowDisabledAroundTheBarKeepsItsPage) {
  QWidget fenetre;
  // The fixture's bar goes back to no parent before the window goes.
  barre.setParent(&fenetre);
  barre.SetCollection(&pages);
  EXPECT_EQ(Courant(), u"D"_qs);
  fenetre.setEnabled(false);
  EXPECT_EQ(Courant(), u"D"_qs);
  EXPECT_FALSE(barre.Onglets().front()->isEnabled());
  fenetre.setEnabled(true);
  EXPECT_EQ(Courant(), u"D"_qs);
  for (const TGraphicTab* o : barre.Onglets()) EXPECT_TRUE(o->isEnabled());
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
  const Cas cas[] = {
      {"another tab", u"B", false, false, {}, {u"peut changer B"_qs, u"demande B v"_qs, u"active B"_qs}, u"B"_qs},
      {"the current tab", u"D", false, false, {}, {}, u"D"_qs},
      {"the current tab of a re-selecting class", u"D", true, false, {},
       {u"peut changer D"_qs, u"demande D v"_qs, u"active D"_qs}, u"D"_qs},
      {"the bar refuses", u"B", false, true, {}, {u"peut changer B"_qs}, u"D"_qs},
      {"the page refuses", u"B", false, false, {u"B"_qs}, {u"peut changer B"_qs, u"demande B v"_qs}, u"D"_qs},
  };
  for (const Cas& c : cas) {
    if (c.reselectionnable) {
      barre.SetFabriqueOnglet([](TOvControleCollectionAffichage* b, TObjetAffichage* o) -> TGraphicTab* {
        return new TOngletReselectionnable(b, o);
      });
    } else {
      barre.SetFabriqueOnglet([](TOvControleCollectionAffichage* b, TObjetAffichage* o) {
        return new TGraphicTab(b, o);
      });
    }
    pages.SetObjetAffichageCourant(Page(u"D"_qs));
    barre.SetCollection(&pages);
    refusBarre = c.refusBarre;
    refus = c.refus;
    journal.clear();
    TGraphicTab* onglet = barre.OngletParIdentifiant(QString::fromUtf16(c.onglet));
    // A real press and release of the left button.
    const QPointF centre = QRectF(onglet->rect()).center();
    QMouseEvent appui(QEvent::MouseButtonPress, centre, onglet->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent relache(QEvent::MouseButtonRelease, centre, onglet->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(onglet, &appui);
    QApplication::sendEvent(onglet, &relache);
    EXPECT_EQ(journal, c.journal) << c.nom << ": " << journal.join(u", "_qs).toStdString();
    EXPECT_EQ(Courant(), c.courantApres) << c.nom;
  }
}

TEST_F(BarreOnglets, CaptionsThatDoNotFitGetShorterThenNarrower) {
  for (const QString& id : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}) {
    Page(id)->SetLibelle(u"Une page au titre vraiment très long "_qs + id);
    Page(id)->SetLibelleCourt(u"Page "_qs + id);
  }
  barre.resize(4000, 30);
  barre.SetCollection(&pages);
  EXPECT_EQ(barre.ModeLibelle(), 0);
  int32_t longs = 0;
  int32_t courts = 0;
  for (TGraphicTab* o : barre.Onglets()) {
    longs += o->LargeurNecessaire(0);
    courts += o->LargeurNecessaire(1);
  }
  ASSERT_LT(courts, longs);

  // A hidden bar gets its resize event when shown: it is laid out by hand.
  barre.resize((longs + courts) / 2, 30);
  barre.Arranger();
  EXPECT_EQ(barre.ModeLibelle(), 1);
  int32_t gauche = 0;
  for (TGraphicTab* o : barre.Onglets()) {
    EXPECT_EQ(o->Texte(), u"Page "_qs + o->ObjetAffichage()->Identifiant());
    EXPECT_EQ(o->x(), gauche);
    EXPECT_EQ(o->width(), o->LargeurNecessaire(1));
    gauche += o->width();
  }

  barre.resize(courts / 2, 30);
  barre.Arranger();
  int32_t total = 0;
  for (TGraphicTab* o : barre.Onglets()) {
    if (o->EstCourant()) {
      EXPECT_EQ(o->width(), o->LargeurNecessaire(1));
    } else {
      EXPECT_LT(o->width(), o->LargeurNecessaire(1));
    }
    total += o->width();
  }
  EXPECT_LE(total, barre.width());
}

TEST_F(BarreOnglets, SubPageMenus) {
  TObjetAffichage* a2 = Page(u"A"_qs)->SousCollection()->GetItemFromID(u"A2"_qs);
  CreerObjetAffichage<TObjetAffichage>(*a2->CreerSousCollection(), u"A21"_qs)->SetLibelle(u"a21"_qs);
  barre.SetCollection(&pages);
  TGraphicTab* a = barre.OngletParIdentifiant(u"A"_qs);
  EXPECT_EQ(barre.OngletParIdentifiant(u"B"_qs)->CreerMenuSousPages(), nullptr);

  std::unique_ptr<TOvPopupMenu> menu(a->CreerMenuSousPages());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), u"A"_qs);
  const QList<QAction*> entrees = menu->actions();
  ASSERT_EQ(entrees.size(), 2);
  EXPECT_EQ(entrees[0]->text(), u"A1 Oubli de la description !"_qs);
  ASSERT_NE(entrees[1]->menu(), nullptr);
  EXPECT_EQ(entrees[1]->text(), u"A2 Oubli de la description !"_qs);
  EXPECT_EQ(entrees[1]->menu()->actions().front()->text(), u"a21"_qs);

  // Choosing a sub-page selects it with its owners.
  journal.clear();
  entrees[0]->trigger();
  EXPECT_EQ(journal, (QStringList{u"peut changer A"_qs, u"demande A v"_qs, u"active A"_qs}));
  EXPECT_EQ(Courant(), u"A"_qs);
  EXPECT_EQ(Page(u"A"_qs)->SousCollection()->ObjetAffichageCourant()->Identifiant(), u"A1"_qs);
  menu.reset();

  // Resting on a tab opens its menu after the delay; within the delay after
  // a menu closed, another one opens at once.
  FixerDelaiMenuSousPages(60000);
  barre.OnPageEnter = [this](TOvControleCollectionAffichage*, TObjetAffichage* o) {
    journal.append(u"entree "_qs + o->Identifiant());
  };
  barre.OnPageLeave = [this](TOvControleCollectionAffichage*, TObjetAffichage* o) {
    journal.append(u"sortie "_qs + o->Identifiant());
  };
  journal.clear();
  QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(a, &entree);
  QApplication::processEvents();
  EXPECT_EQ(a->MenuSousPages(), nullptr);
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(a, &sortie);
  EXPECT_EQ(journal, (QStringList{u"entree A"_qs, u"sortie A"_qs}));
  ASSERT_TRUE(a->OuvrirMenuSousPages());
  ASSERT_NE(a->MenuSousPages(), nullptr);
  a->MenuSousPages()->close();
  QApplication::sendEvent(a, &sortie);
  QApplication::sendEvent(a, &entree);
  for (int i = 0; i < 10 && !a->MenuSousPages(); ++i) QApplication::processEvents();
  EXPECT_NE(a->MenuSousPages(), nullptr);
  if (a->MenuSousPages()) a->MenuSousPages()->close();
  FixerDelaiMenuSousPages(-1);
}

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
    QEvent sortie(QEvent::Leave);
    QApplication::sendEvent(onglet, &sortie);
    if (c.survol) {
      QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
      QApplication::sendEvent(onglet, &entree);
    }
    QImage image(onglet->size(), QImage::Format_RGB32);
    onglet->render(&image);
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
    if (onglet) EXPECT_EQ(journal.last(), u"active "_qs + onglet->ObjetAffichage()->Identifiant()) << c.nom;
    EXPECT_EQ(Courant(), c.courant) << c.nom;
    EXPECT_EQ(sous->ObjetAffichageCourant() ? sous->ObjetAffichageCourant()->Identifiant() : QString(), c.sousCourant)
        << c.nom;
  }
  // A refusal: nothing changes.
  refus = {u"B"_qs};
  EXPECT_EQ(barre.SelectionnerParAdresse(u"B"_qs, false), nullptr);
  EXPECT_EQ(Courant(), u"A"_qs);
  // The bar forgets a collection that goes.
  barre.OublierCollection(&pages);
  EXPECT_EQ(barre.Collection(), nullptr);
  EXPECT_TRUE(barre.Onglets().empty());
}

}  // namespace
}  // namespace orvane
