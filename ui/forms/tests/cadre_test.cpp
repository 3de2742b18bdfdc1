/*
 * Exercises the frame widgets TOvFrame and TOvSkinFrame with real Qt events: caption painting,
 * resize notices, scroll bars, building and teardown, and skin lookup. Two small subclasses make
 * hidden steps visible, one by counting paints and notices, the other by writing its callbacks to
 * a journal. Notices and repaints arrive through the event loop, so the tests pump events or wait
 * before reading a counter. The skin lookup test also puts an entry in a process-wide dictionary
 * and takes it out again.
 */
#include "ui/forms/fiches/cadre.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/evenements_essai.h"
#include "testing/processus_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::Attendre;
using test::AttendreQue;
using test::TraiterEvenements;

// Counts its paints and resizes itself while it is being built.
class TCadreCompteur : public TOvFrame {
 public:
  // The handler is installed before the two resizes, so a notice caused by building would be
  // counted rather than lost.
  explicit TCadreCompteur(QWidget* parent = nullptr) : TOvFrame(parent) {
    OnPostResize = [this](QObject* sender) {
      EXPECT_EQ(sender, this);
      ++Notices;
    };
    resize(120, 80);
    resize(130, 90);
  }
  int Notices = 0;
  int Peintures = 0;

 protected:
  // Counts before painting and then hands over to the base, which draws the caption and
  // background.
  void paintEvent(QPaintEvent* e) override {
    ++Peintures;
    TOvFrame::paintEvent(e);
  }
};

TEST(Cadre, ConstructionEtCaption) {
  TCadreCompteur cadre;
  EXPECT_EQ(cadre.Color(), CouleurFondPanneau());
  EXPECT_TRUE(cadre.autoFillBackground());
  EXPECT_EQ(cadre.palette().color(QPalette::Window), CouleurQt(CouleurFondPanneau()));
  EXPECT_EQ(cadre.ShowCaptionFormat(), pcfDefault);
  EXPECT_EQ(cadre.ShowCaptionHAlign(), kAlignementCentre);
  EXPECT_EQ(cadre.ShowCaptionVAlign(), kAlignementCentre);
  cadre.TerminerCreation();
  // grab() paints synchronously even though the frame is not shown, which lets the caption
  // rectangle be read straight after it.
  cadre.resize(200, 100);
  (void)cadre.grab();
  EXPECT_TRUE(cadre.RectangleCaption().isEmpty());
  cadre.SetShowCaptionHAlign(kAlignementGauche);
  cadre.SetShowCaption(u"Aucun serveur"_qs);
  (void)cadre.grab();
  const QRect r = cadre.RectangleCaption();
  EXPECT_FALSE(r.isEmpty());
  EXPECT_TRUE(cadre.rect().contains(r));
  // Ten pixels leave room for an inset while still telling left alignment from the centred default
  // in a frame 200 wide.
  EXPECT_LT(r.left(), 10);
  cadre.SetShowCaption(QString());
  (void)cadre.grab();
  EXPECT_TRUE(cadre.RectangleCaption().isEmpty());
  // Each writer repaints, even with the value it already has.
  cadre.show();
  // Drains the paints owed to show(), otherwise the first writer below could be credited with
  // them.
  TraiterEvenements();
  // Qt merges update requests and paints later from the event loop, so the counter is read after
  // pumping events and compared as "more than before", not as an exact count.
  const auto repeint = [&cadre](const auto& ecrire) {
    const int avant = cadre.Peintures;
    ecrire();
    TraiterEvenements();
    return cadre.Peintures > avant;
  };
  EXPECT_TRUE(repeint([&] { cadre.SetShowCaption(QString()); }));
  EXPECT_TRUE(repeint([&] { cadre.SetShowCaptionFormat(cadre.ShowCaptionFormat()); }));
  EXPECT_TRUE(repeint([&] { cadre.SetShowCaptionHAlign(cadre.ShowCaptionHAlign()); }));
  EXPECT_TRUE(repeint([&] { cadre.SetShowCaptionVAlign(cadre.ShowCaptionVAlign()); }));
}

TEST(Cadre, UneNoticeApresUneSerieDeRetailles) {
  TCadreCompteur cadre;
  // The resizes of its building gave none.
  Attendre(20);
  EXPECT_EQ(cadre.Notices, 0);
  cadre.show();
  TraiterEvenements();
  EXPECT_EQ(cadre.Notices, 0);
  // Widths 200 to 207 all differ, so Qt delivers eight real resizes. They must merge into one
  // deferred notice, hence 0 right after the loop and 1 once the loop has run.
  for (int i = 0; i < 8; ++i) cadre.resize(200 + i, 100);
  EXPECT_EQ(cadre.Notices, 0);
  EXPECT_TRUE(AttendreQue([&] { return cadre.Notices == 1; }));
  // The extra wait would catch a second, late notice that the wait for exactly one cannot see.
  Attendre(20);
  EXPECT_EQ(cadre.Notices, 1);
  // Resized while hidden: the notice goes as soon as it shows, once.
  cadre.hide();
  cadre.resize(300, 120);
  cadre.show();
  // Read without pumping events: the notice owed from the hidden resize has to leave inside show()
  // itself.
  EXPECT_EQ(cadre.Notices, 2);
  Attendre(20);
  EXPECT_EQ(cadre.Notices, 2);
}

TEST(Cadre, BarresSelonLaPlage) {
  struct Cas {
    const char* nom;
    QSize contenu;
    bool horizontale;
    bool verticale;
  };
  // The frame is 200 by 100. Content of exactly that size needs no bar and one more pixel brings
  // one. With 201 by 100 the vertical bar stays hidden, although the horizontal bar takes some of
  // the height.
  const Cas cas[] = {
      {"plus petit", {150, 80}, false, false},
      {"juste la largeur", {200, 100}, false, false},
      {"un pixel de plus en largeur", {201, 100}, true, false},
      {"un pixel de plus en hauteur", {200, 101}, false, true},
  };
  for (const Cas& c : cas) {
    TOvFrame cadre;
    cadre.resize(200, 100);
    auto* contenu = new QWidget(&cadre);
    contenu->setGeometry(QRect(QPoint(0, 0), c.contenu));
    cadre.TerminerCreation();
    cadre.show();
    TraiterEvenements();
    EXPECT_EQ(cadre.BarreHorizontaleVisible(), c.horizontale) << c.nom;
    EXPECT_EQ(cadre.BarreVerticaleVisible(), c.verticale) << c.nom;
    // The range follows the content even when no bar is shown: 150 in the first case.
    EXPECT_EQ(cadre.RangeHorizontal(), c.contenu.width()) << c.nom;
  }
  // A set range ends AutoScroll; growing past it hides the bar.
  TOvFrame cadre;
  cadre.resize(200, 100);
  cadre.show();
  cadre.SetRangeHorizontal(300);
  EXPECT_FALSE(cadre.AutoScroll());
  EXPECT_TRUE(cadre.BarreHorizontaleVisible());
  cadre.resize(300, 100);
  EXPECT_FALSE(cadre.BarreHorizontaleVisible());
  // Scrolling moves the content.
  cadre.resize(200, 100);
  auto* enfant = new QWidget(&cadre);
  enfant->setGeometry(250, 0, 40, 20);
  // Scrolling by 60 moves the child from x = 250 to 190.
  cadre.BarreHorizontale()->setValue(60);
  EXPECT_EQ(enfant->x(), 190);
}

// A frame that records its life cycle.
class TCadreJournal : public TOvSkinFrame {
 public:
  // The callbacks are set during construction, so those fired later in the building sequence are
  // recorded. The journal is borrowed and must outlive the frame, since OnDestroy still writes to
  // it.
  TCadreJournal(QWidget* parent, QStringList* journal) : TOvSkinFrame(parent), Journal(journal) {
    setObjectName(u"Interne"_qs);
    Etiquette = new QLabel(this);
    OnLoaded = [this] { Journal->append(u"chargé"_qs); };
    OnPostInitSkinData = [this](QObject* sender) {
      EXPECT_EQ(sender, this);
      Journal->append(u"skin"_qs);
    };
    OnCreate = [this] { Journal->append(u"création"_qs); };
    OnDestroy = [this] {
      // Nothing is torn down yet.
      Journal->append(Etiquette && Etiquette->parent() == this ? u"destruction entière"_qs
                                                               : u"destruction partielle"_qs);
    };
  }
  QStringList* Journal;
  // A QPointer turns null when the label is deleted, so OnDestroy can test it without touching
  // freed memory.
  QPointer<QLabel> Etiquette;

 protected:
  void Initialiser() override { Journal->append(u"initialiser"_qs); }
};

TEST(Cadre, CycleDeVieDuCadreSkinne) {
  const IPtr<IGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  QStringList journal;
  auto* cadre = TOvSkinFrame::CreateAvecSkinData<TCadreJournal>(nullptr, skin->GetSkinData(0), &journal);
  // The order is the contract: the skin is already in place when Initialiser runs, and OnCreate
  // comes last.
  EXPECT_EQ(journal, (QStringList{u"chargé"_qs, u"skin"_qs, u"initialiser"_qs, u"création"_qs}));
  EXPECT_EQ(cadre->GetOvSkinData(), skin->GetSkinData(0));
  EXPECT_FALSE(cadre->EnConstruction());
  // ISkinnable without reference counting.
  ISkinnable* skinnable = nullptr;
  ASSERT_EQ(cadre->QueryInterface(ISkinnable::IID, reinterpret_cast<void**>(&skinnable)), S_OK);
  // The -1 shows that interface references do not govern the frame's life; it is ended explicitly
  // with Liberer().
  EXPECT_EQ(skinnable->_AddRef(), -1);
  EXPECT_EQ(skinnable->GetOvSkinData(), skin->GetSkinData(0));
  journal.clear();
  cadre->Liberer();
  EXPECT_EQ(journal, QStringList{u"destruction entière"_qs});
  // Frames of one class under one owner: no name of their own.
  QWidget proprietaire;
  auto* a = TOvSkinFrame::Construire<TOvSkinFrame>(&proprietaire);
  auto* b = TOvSkinFrame::Construire<TOvSkinFrame>(&proprietaire);
  EXPECT_TRUE(a->objectName().isEmpty());
  EXPECT_EQ(a->objectName(), b->objectName());
}

TEST(Cadre, LeCadrePlaceDansUneFichePrendSonJeu) {
  const IPtr<IGestionSkin> skin = Creer<TGestionSkin>(nullptr);
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionSkin::IID, skin);
  {
    // The inner block destroys the form and its frames before the skin manager leaves the
    // dictionary.
    TOvSkinForm fiche(nullptr, 1);
    auto* plat = new QWidget(&fiche);
    // Built with its parent: the skin comes at the end of building.
    auto* dedans = TOvSkinFrame::Construire<TOvSkinFrame>(plat);
    // The direct parent is a plain widget, so the skin set has to be found further up, at the form
    // built with set 1.
    EXPECT_EQ(dedans->GetOvSkinData(), skin->GetSkinData(1));
    // Built apart, then placed.
    auto* apart = TOvSkinFrame::Construire<TOvSkinFrame>(nullptr);
    EXPECT_EQ(apart->GetOvSkinData(), nullptr);
    apart->setParent(plat);
    apart->show();
    EXPECT_EQ(apart->GetOvSkinData(), skin->GetSkinData(1));
    EXPECT_EQ(apart->GetOvSkinData()->JeuCouleurs.Nom, u"NEUTRE"_qs);
    // Shown and hidden.
    int changements = 0;
    // Attached after the frame's own show(), which could not make it visible under a hidden form.
    // The two changes are therefore the form appearing and disappearing.
    apart->OnShowingChanged = [&changements] { ++changements; };
    fiche.show();
    TraiterEvenements();
    fiche.hide();
    EXPECT_EQ(changements, 2);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
}

}  // namespace
}  // namespace orvane
