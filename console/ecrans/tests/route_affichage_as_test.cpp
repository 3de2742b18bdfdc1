/*
 * Checks how a route shows an administered entity's pages in a window area, with a scripted
 * entity, scripted page factories and a minimal host. Showing an entity or clicking a tab only
 * queues the display; the frame or caption appears once the host's Tourner runs the main-loop
 * jobs, which wait while the host says it is busy. A click first passes through the entity's
 * login, and a refusal leaves the page as it was. The route, the tab bar and the page area share
 * the host, so the tests set state on the entity or host, run the queue, then look at the area.
 */
#include "console/ecrans/route_affichage_as.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "console/ecrans/controle_collection_affichage_as.h"
#include "foundation/base/exceptions.h"
#include "ui/html/visionneuse_html.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace orvane {
namespace {

// Builds frames of 900 x 700 named "FrameEssai", or raises; calls the
// entity's hook while it builds.
class TInstanciateurEssai : public TInstanciateurFrameAS {
 public:
  TInstanciateurEssai(TEntiteAdministrable* entite, int* creations, bool lever,
                      const std::function<void()>* pendantCreation)
      : TInstanciateurFrameAS(entite), FCreations(creations), FLever(lever), FPendantCreation(pendantCreation) {}
  QWidget* CreerFrame(QWidget* proprietaire) override {
    // The hook is reached through a pointer and read at each call, so a test can set it after the
    // pages are created. It runs before the possible exception, and the counter moves after it, so
    // FCreations counts only frames really built.
    if (*FPendantCreation) (*FPendantCreation)();
    if (FLever) throw Exception(u"Frame impossible"_qs);
    ++*FCreations;
    auto* frame = new QWidget(proprietaire);
    // A name to lose: the first test expects the shown frame to have an empty one.
    frame->setObjectName(u"FrameEssai"_qs);
    frame->resize(900, 700);
    return frame;
  }

 private:
  int* FCreations;
  bool FLever;
  const std::function<void()>* FPendantCreation;
};

// Pages UN and DEUX (frames), TROIS (no factory), QUATRE (a factory that
// raises); UN is selected at declaration, without login. The login answer
// is scripted.
class TEntiteEssai : public TEntiteAdministrable {
 public:
  // The factories keep pointers to this entity's counter and hook, so they must not be called once
  // the entity is gone.
  TEntiteEssai() : TEntiteAdministrable(nullptr, nullptr, QString(), QString()) {}

  TCollectionAffichage* CreerCollectionAffichage() override {
    auto* pages = new TCollectionAffichage(nullptr);
    for (const QString& id : {u"UN"_qs, u"DEUX"_qs, u"TROIS"_qs, u"QUATRE"_qs}) {
      TOngletAS* p = CreerObjetAffichage<TOngletAS>(*pages, id, this);
      // The caption is the identifier in lower case, so an area showing "trois" displays the
      // caption and not the identifier.
      p->SetLibelle(id.toLower());
      if (id != u"TROIS"_qs)
        p->SetInstanciateur(Creer<TInstanciateurEssai>(this, &FCreations, id == u"QUATRE"_qs, &FPendantCreation));
    }
    SelectionnerObjetAffichage(pages->GetItemFromIndex(0), false, false);
    return pages;
  }
  void Verrouiller(bool verrouille) override { FVerrouille = verrouille; }
  uint8_t GenreEntite() override { return geaServeurLocal; }
  bool EstDisponible() override { return FDisponible; }
  QString TexteInaccessible() override { return u"Le serveur est inaccessible."_qs; }
  // Each demand is counted, even a refused one. The answer is the state of the lock, so an entity
  // already unlocked says yes although FLoginAccepte is false.
  bool Deverrouiller() override {
    ++FDemandesLogin;
    if (FLoginAccepte) FVerrouille = false;
    return !FVerrouille;
  }

  // The static cast holds because the collection is filled with TOngletAS objects only.
  TOngletAS* Page(const QString& id) const { return static_cast<TOngletAS*>(CollectionAffichage()->GetItemFromID(id)); }
  // Empty when no page is current, which is what an unavailable entity must come to.
  QString Courante() const {
    TObjetAffichage* o = CollectionAffichage()->ObjetAffichageCourant();
    return o ? o->Identifiant() : QString();
  }

  int FCreations = 0;
  std::function<void()> FPendantCreation;
  int FDemandesLogin = 0;
  bool FDisponible = true;
  bool FLoginAccepte = false;
};

// The main window's part: a window, its page area and its job queue.
class THoteEssai : public IHoteAffichageAS {
 public:
  THoteEssai() : FZone(new TZonePageAS(&FFenetre)) {
    FTraitements = Creer<TGestionTraitementDiffere>();
    FFenetre.resize(800, 600);
    // Smaller than the 900 x 700 frames, so that the panel has to outgrow the visible area.
    FZone->resize(500, 400);
  }
  // Pending jobs are dropped while the window and its area still exist.
  ~THoteEssai() override { FTraitements->Vider(); }

  QWidget* FenetreAffichage() override { return &FFenetre; }
  TZonePageAS* ZonePage() override { return FZone; }
  IGestionTraitementDiffere* GestionTraitementDiffere() override { return FTraitements.get(); }
  bool ChangementAffichageEnCours() override { return FOccupe; }
  void SetChangementAffichageEnCours(bool enCours) override { FOccupe = enCours; }

  // Runs the main-loop list until only waiting jobs are left.
  void Tourner() {
    for (int i = 0; i < 20 && FTraitements->Nombre(true) > 0; ++i) {
      // A round that leaves the count unchanged means that the remaining jobs are waiting, so the
      // loop stops; twenty rounds bound jobs that keep queuing others.
      const int32_t avant = FTraitements->Nombre(true);
      FTraitements->Service(true)->Traiter();
      if (FTraitements->Nombre(true) == avant) break;
    }
  }

  // Declared before FZone, whose constructor takes this window as parent. The window then deletes
  // the area, so FZone is a plain pointer.
  QWidget FFenetre;
  TZonePageAS* FZone;
  IPtr<TGestionTraitementDiffere> FTraitements;
  bool FOccupe = false;
};

class RouteAffichage : public testing::Test {
 protected:
  RouteAffichage() : barre(new TOvControleCollectionAffichageAS(&hote.FFenetre)), route(&hote, barre) {
    barre->resize(200, 400);
  }

  void Cliquer(TEntiteEssai* e, const QString& id) {
    TGraphicTab* onglet = barre->OngletDeObjet(e->Page(id));
    ASSERT_NE(onglet, nullptr);
    onglet->Cliquer();
  }
  QWidget* Frame() const { return hote.FZone->Frame(); }

  // The order counts: the bar is a child of the host's window and the route uses both. Destruction
  // runs backwards, so the route goes while they still exist.
  THoteEssai hote;
  TOvControleCollectionAffichageAS* barre;
  TRouteAffichageAS route;
};

TEST_F(RouteAffichage, TheFirstPageShowsWithoutLoginAndAClickOnItBuildsItAgain) {
  IPtr<TEntiteEssai> e(Creer<TEntiteEssai>());
  e->Verrouiller(false);
  // The window's page change is in progress while the frame is built, and only then.
  std::vector<bool> occupations;
  e->FPendantCreation = [&] { occupations.push_back(hote.FOccupe); };
  route.AfficherEntite(e.get());
  EXPECT_EQ(e->MoteurAffichage(), barre);
  EXPECT_EQ(Frame(), nullptr);  // later, through the job
  hote.Tourner();
  EXPECT_EQ(occupations, std::vector<bool>{true});
  EXPECT_FALSE(hote.FOccupe);
  // A QPointer turns null when its widget is deleted, which lets the test tell a destroyed frame
  // from one merely taken out of the area.
  QPointer<QWidget> premiere = Frame();
  ASSERT_NE(premiere, nullptr);
  EXPECT_EQ(e->FDemandesLogin, 0);
  EXPECT_EQ(premiere->objectName(), QString());
  EXPECT_EQ(premiere->parentWidget(), hote.FZone->Panneau());
  // The larger of the frame's size and the visible area, filled by the frame.
  const QSize visible = hote.FZone->viewport()->size();
  // expandedTo takes the larger value in each dimension: with an area of 500 x 400 the panel is
  // 900 x 700.
  EXPECT_EQ(hote.FZone->Panneau()->size(), QSize(900, 700).expandedTo(visible));
  EXPECT_EQ(premiere->geometry(), hote.FZone->Panneau()->rect());

  // UN is already the current page; clicking it must still build a second frame and delete the
  // first.
  Cliquer(e.get(), u"UN"_qs);
  hote.Tourner();
  EXPECT_EQ(e->FCreations, 2);
  EXPECT_TRUE(premiere.isNull());
  EXPECT_NE(Frame(), nullptr);
  route.AfficherEntite(nullptr);
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_FALSE(e->EstAffiche());
}

TEST_F(RouteAffichage, ClicksOnTheTabsOfAnEntity) {
  IPtr<TEntiteEssai> e(Creer<TEntiteEssai>());
  e->Verrouiller(true);
  route.AfficherEntite(e.get());
  // The steps run in order on one entity, so the lock, the current page and the login count carry
  // over. The count is cumulative and grows by one per click, even when the entity is already
  // unlocked: QUATRE brings it from 4 to 5. Only the step marked memeFrame keeps the previous
  // widget.
  struct Pas {
    const char* nom;
    bool verrouiller;
    const char16_t* onglet;
    bool loginAccepte;
    QString courante;
    int demandesLogin;
    bool frame;
    bool memeFrame;
    QString texte;
  };
  const Pas pas[] = {
      {"locked: the first page shows its caption", false, nullptr, false, u"UN"_qs, 0, false, false, u"un"_qs},
      {"login refused: nothing changes", false, u"DEUX", false, u"UN"_qs, 1, false, false, u"un"_qs},
      {"login given: the page's frame", false, u"DEUX", true, u"DEUX"_qs, 2, true, false, QString()},
      {"locked again, login refused: the frame stays", true, u"TROIS", false, u"DEUX"_qs, 3, true, true, QString()},
      {"a page without factory: its caption", false, u"TROIS", true, u"TROIS"_qs, 4, false, false, u"trois"_qs},
      {"a factory that raises: nothing", false, u"QUATRE", true, u"QUATRE"_qs, 5, false, false, QString()},
      {"a frame again", false, u"DEUX", true, u"DEUX"_qs, 6, true, false, QString()},
  };
  for (const Pas& p : pas) {
    if (p.verrouiller) e->Verrouiller(true);
    e->FLoginAccepte = p.loginAccepte;
    QPointer<QWidget> avant = Frame();
    if (p.onglet) Cliquer(e.get(), QString::fromUtf16(p.onglet));
    hote.Tourner();
    EXPECT_EQ(e->Courante(), p.courante) << p.nom;
    EXPECT_EQ(e->FDemandesLogin, p.demandesLogin) << p.nom;
    EXPECT_EQ(Frame() != nullptr, p.frame) << p.nom;
    EXPECT_EQ(hote.FZone->TexteAffiche(), p.texte) << p.nom;
    if (p.memeFrame) {
      EXPECT_EQ(Frame(), avant.data()) << p.nom;
    } else {
      // Null either because no frame was there before the step or because the old one was deleted.
      EXPECT_TRUE(avant.isNull()) << p.nom;
    }
  }
}

TEST_F(RouteAffichage, AnUnavailableEntityShowsItsTextAndForgetsItsPage) {
  IPtr<TEntiteEssai> e(Creer<TEntiteEssai>());
  e->Verrouiller(false);
  route.AfficherEntite(e.get());
  hote.Tourner();
  ASSERT_NE(Frame(), nullptr);

  e->FDisponible = false;
  // The same entity is shown again so that its availability is looked at anew.
  route.AfficherEntite(e.get());
  hote.Tourner();
  EXPECT_FALSE(barre->isEnabled());
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_EQ(hote.FZone->TexteAffiche(), u"Le serveur est inaccessible."_qs);
  EXPECT_EQ(hote.FZone->Texte()->alignment(), Qt::AlignCenter);
  EXPECT_EQ(e->Courante(), QString());
  for (const TGraphicTab* o : barre->Onglets()) EXPECT_FALSE(o->Active());

  // Available again: a page is chosen anew, the last one.
  e->FDisponible = true;
  route.AfficherEntite(e.get());
  hote.Tourner();
  EXPECT_TRUE(barre->isEnabled());
  EXPECT_EQ(e->Courante(), u"QUATRE"_qs);
  // QUATRE's factory raises, so no frame comes, and the blank text shows that the unavailability
  // message has also been cleared.
  EXPECT_EQ(hote.FZone->TexteAffiche(), QString());
}

TEST(ZonePageAS, AnHtmlUnavailabilityTextGoesToTheViewerCentred) {
  TZonePageAS zone;
  zone.resize(600, 400);
  zone.AfficherTexteInaccessible(u"<div><p>Le serveur est inaccessible.</p><img src=\"/etc/passwd\"/></div>"_qs);
  EXPECT_TRUE(zone.Texte()->isHidden());
  EXPECT_FALSE(zone.Visionneuse()->isHidden());
  // Only the beginning is compared, because the image follows the text.
  EXPECT_TRUE(zone.TexteAffiche().startsWith(u"Le serveur est inaccessible."_qs));
  const QRect panneau = zone.Panneau()->rect();
  // One pixel is allowed because QRect::center works in whole pixels, so sizes of different parity
  // cannot share an exact centre.
  EXPECT_LE(std::abs(zone.Visionneuse()->geometry().center().x() - panneau.center().x()), 1);
  EXPECT_LE(std::abs(zone.Visionneuse()->geometry().center().y() - panneau.center().y()), 1);
  zone.AfficherLibelle(u"Page"_qs);
  EXPECT_TRUE(zone.Visionneuse()->isHidden());
  EXPECT_EQ(zone.TexteAffiche(), u"Page"_qs);
}

TEST_F(RouteAffichage, EachEntityKeepsItsPageAndJobsWaitForTheWindow) {
  IPtr<TEntiteEssai> e1(Creer<TEntiteEssai>());
  IPtr<TEntiteEssai> e2(Creer<TEntiteEssai>());
  e1->Verrouiller(false);
  e2->Verrouiller(false);
  route.AfficherEntite(e1.get());
  hote.Tourner();
  Cliquer(e1.get(), u"TROIS"_qs);
  hote.Tourner();
  route.AfficherEntite(e2.get());
  EXPECT_EQ(e1->MoteurAffichage(), nullptr);
  hote.FOccupe = true;
  // The job stays queued while the host is busy, and Tourner leaves after the first round that
  // makes no progress.
  hote.Tourner();
  EXPECT_EQ(Frame(), nullptr);  // the window is busy: the job waits
  hote.FOccupe = false;
  hote.Tourner();
  EXPECT_NE(Frame(), nullptr);
  route.AfficherEntite(e1.get());
  hote.Tourner();
  EXPECT_EQ(e1->Courante(), u"TROIS"_qs);
  EXPECT_EQ(hote.FZone->TexteAffiche(), u"trois"_qs);

  // A job of an entity no longer shown, or gone, does nothing.
  const int creations1 = e1->FCreations;
  const int creations2 = e2->FCreations;
  // The click queues a job for e1, but e2 is shown before the queue runs. Only e2's page may then
  // be built, hence one more creation for e2 and none for e1.
  Cliquer(e1.get(), u"UN"_qs);
  route.AfficherEntite(e2.get());
  hote.Tourner();
  EXPECT_EQ(e1->FCreations, creations1);
  EXPECT_EQ(e2->FCreations, creations2 + 1);
  Cliquer(e2.get(), u"UN"_qs);
  route.AfficherEntite(nullptr);
  // The test's reference is dropped while the click's job is still queued, so the job has to cope
  // with an entity that is gone.
  e2 = nullptr;
  hote.Tourner();
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_EQ(hote.FZone->TexteAffiche(), QString());
}

TEST_F(RouteAffichage, ATabWithVisibleSubPagesShowsItsCurrentSubPage) {
  IPtr<TEntiteEssai> e(Creer<TEntiteEssai>());
  TOngletAS* deux = e->Page(u"DEUX"_qs);
  TAffichageAS* detail = CreerObjetAffichage<TAffichageAS>(*deux->SousCollection(), u"DETAIL"_qs, e.get());
  // Having a current sub-page is what makes the tab stand for DETAIL; TROIS has none and is
  // reported itself.
  deux->SousCollection()->SetObjetAffichageCourant(detail);
  TAffichageAS* recu = nullptr;
  route.AfficherEntite(e.get());
  barre->OnChangementAffichageAS = [&recu](TOvControleCollectionAffichageAS*, TAffichageAS* page) { recu = page; };
  e->Verrouiller(false);
  // The queue is not run here: the bar reports the page during the click.
  Cliquer(e.get(), u"DEUX"_qs);
  EXPECT_EQ(recu, detail);
  Cliquer(e.get(), u"TROIS"_qs);
  EXPECT_EQ(recu, e->Page(u"TROIS"_qs));
}

}  // namespace
}  // namespace orvane
