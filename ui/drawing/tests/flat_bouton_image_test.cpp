/*
 * Drives a flat image button through synthetic Qt events and checks its group rules, auto-repeat,
 * tooltips, lifetime, sizes and painted pixels. Small helpers send mouse and enter events
 * synchronously, so a state can be read on the very next line without an event loop. Painting is
 * checked by grabbing the widget and comparing or counting pixels in logical coordinates. Fixtures
 * own a parent widget that owns the buttons, and count the clicks they signal. Resolution and
 * theme are set by scope guards, which have to be created before the sizes or colours that depend
 * on them are read.
 */
#include "ui/drawing/flat_bouton_image.h"

#include "testing/ecrans/minuterie_essai.h"
#include "testing/ecrans/theme_essai.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/utilitaires_couleur.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Sets a resolution for the test's span, and gives the screens theirs back.
struct TResolutionEssai {
  explicit TResolutionEssai(int32_t dpi) { FixerDPISurcharge(dpi); }
  ~TResolutionEssai() { FixerDPISurcharge(0); }
};

// Sends one left-button event straight to the control, in its own coordinates. It produces no
// Enter or Leave, so a test that needs the hovered state has to send those itself.
void Souris(QWidget* controle, QEvent::Type type, QPoint position) {
  // QMouseEvent takes the buttons still held after the event, so a release carries none, while a
  // press, a double click and a move carry the left one. A move sent through here therefore looks
  // like a drag.
  QMouseEvent evenement(type, QPointF(position), controle->mapToGlobal(QPointF(position)), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(controle, &evenement);
}

// A click is a press followed by a release at the same point inside the control. Both are
// delivered before the function returns, so click counters are up to date afterwards.
void Cliquer(QWidget* controle) {
  const QPoint centre = controle->rect().center();
  Souris(controle, QEvent::MouseButtonPress, centre);
  Souris(controle, QEvent::MouseButtonRelease, centre);
}

// The colour of a pixel of the button as painted, in 96-DPI pixels.
QRgb Pixel(QWidget* controle, QPoint point) {
  // On a high-density screen grab() returns more pixels than the widget's logical size, so the
  // image is scaled back before it is indexed. The mask drops the alpha byte, which lets the
  // result be compared with a plain 0xRRGGBB value.
  return controle->grab().toImage().scaled(controle->size()).pixelColor(point).rgb() & 0xFFFFFFu;
}

// The pixels of the zone of the painted control that pass the test.
int32_t Pixels(QWidget* controle, const QRect& zone, const std::function<bool(const QColor&)>& test) {
  // Grabbed once for the whole zone, not once per pixel, since a grab repaints the control.
  const QImage image = controle->grab().toImage().scaled(controle->size());
  int32_t n = 0;
  // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
  // inclusive comparisons: a zone of (10, 4, 20, 16) covers x 10 to 29 and y 4 to 19. The zone
  // must lie inside the control.
  for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
    for (int32_t x = zone.left(); x <= zone.right(); ++x)
      if (test(image.pixelColor(x, y))) ++n;
  return n;
}

// Three buttons of one parent, their clicks counted.
struct TTroisBoutons {
  // Owns the three buttons, which are deleted with it; the array below holds plain pointers.
  QWidget parent;
  TOvFlatBoutonImage* boutons[3];
  int32_t clics[3] = {0, 0, 0};
  // Puts the three buttons in the given group, where 0 means no group. The click handlers capture
  // this, so the fixture has to stay at one address while its buttons live.
  explicit TTroisBoutons(int32_t groupe) {
    for (int32_t i = 0; i < 3; ++i) {
      boutons[i] = new TOvFlatBoutonImage(&parent);
      boutons[i]->SetGlyph(C_icon_cog, QColor());
      boutons[i]->SetGroupIndex(groupe);
      QObject::connect(boutons[i], &QAbstractButton::clicked, [this, i] { ++clics[i]; });
    }
  }
  // X for a button down, - for one up.
  QString Bas() const {
    // One character per button in the order a, b, c, so "-X-" means that b alone is down.
    QString texte;
    for (const TOvFlatBoutonImage* b : boutons) texte += b->GetDown() ? u'X' : u'-';
    return texte;
  }
};

// Plays short scripts on a fresh trio of buttons and compares which ones end up down and how many
// clicks were signalled. The two results are separate: SetDown changes the state without a click,
// while an ungrouped button signals clicks without ever going down.
TEST(FlatBoutonImage, ReglesDeGroupe) {
  // Actions, two characters each: D (SetDown true), U (SetDown false), S
  // (SetDownSansClic true), C (a click of the mouse), K (QAbstractButton::click),
  // E (disabled), A (SetAllowAllUp true), then the button a, b or c.
  struct TCas {
    int32_t groupe;
    const char* actions;
    // Expected result of Bas() once the script has run.
    const char* bas;
    // Expected clicks summed over the three buttons, so a case does not tell which button
    // signalled them.
    int32_t clics;
  };
  // Take "Ab Cc Cc" in group 1: AllowAllUp is set on b, the first click puts c down and the second
  // lifts it, because the permission holds for the whole group. Both clicks are signalled, which
  // gives "---" and 2.
  const TCas cas[] = {
      {0, "Da", "---", 0},        // without group: never down
      {0, "Ca Ca", "---", 2},     //
      {0, "Ka", "---", 1},        //
      {1, "Da", "X--", 0},        // a grouped button goes down without a click
      {1, "Ca", "X--", 1},        //
      {1, "Ca Ca", "X--", 2},     // the down one stays down without AllowAllUp
      {1, "Aa Ca Ca", "---", 2},  // with it, it comes up
      {1, "Ca Cb", "-X-", 2},     // another one down brings the first up
      {1, "Da Db Dc", "--X", 0},  //
      {1, "Ka Kb", "-X-", 2},     //
      {1, "Da Ua", "---", 0},     // SetDown false always puts it up
      {1, "Sa", "X--", 0},        //
      {1, "Da Ea", "---", 0},     // disabled: no longer down
      {1, "Ab Cc Cc", "---", 2},  // the group shares AllowAllUp
      {1, "Aa Ea Cb", "-X-", 1},  // a disabled button is not clicked
  };
  for (const TCas& c : cas) {
    TTroisBoutons groupe(c.groupe);
    // The script is split at spaces. In "Cb", C picks the action and 'b' - 'a' = 1 picks the
    // second button. An unknown letter would match no case and be skipped silently, so a new
    // action needs its own case here.
    for (const QString& action : QString::fromLatin1(c.actions).split(u' ')) {
      TOvFlatBoutonImage* b = groupe.boutons[action[1].unicode() - u'a'];
      switch (action[0].unicode()) {
        case u'D': b->SetDown(true); break;
        case u'U': b->SetDown(false); break;
        case u'S': b->SetDownSansClic(true); break;
        case u'C': Cliquer(b); break;
        case u'K': b->click(); break;
        case u'E': b->setEnabled(false); break;
        case u'A': b->SetAllowAllUp(true); break;
      }
    }
    EXPECT_EQ(groupe.Bas(), QString::fromLatin1(c.bas)) << c.groupe << " " << c.actions;
    EXPECT_EQ(groupe.clics[0] + groupe.clics[1] + groupe.clics[2], c.clics) << c.groupe << " " << c.actions;
  }
}

// Checks which keys click the button, then walks one grouped button through its visual states. The
// states follow on from each other, so the order of the steps matters.
TEST(FlatBoutonImage, ClavierEtEtatsVisuels) {
  TTroisBoutons groupe(0);
  TOvFlatBoutonImage* b = groupe.boutons[0];
  // Four keys are pressed and released and three clicks are expected: A is the key that must not
  // click. Sending both halves shows that a key clicks once for the pair, whichever half triggers
  // it. The events go directly to the button, so it needs no focus.
  for (const int touche : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A}) {
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    QApplication::sendEvent(b, &appui);
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier);
    QApplication::sendEvent(b, &relache);
  }
  EXPECT_EQ(groupe.clics[0], 3) << "Entrée, Entrée du pavé et Espace, une fois chacune";

  // Without a group SetDown(true) has no effect, so the down states below could not be reached.
  b->SetGroupIndex(1);
  EXPECT_EQ(b->EtatVisuel(), FBITI_Normal);
  b->SetDown(true);
  EXPECT_EQ(b->EtatVisuel(), FBITI_Down);
  // Hovering is taken from the enter event. The three points are the local, window and global
  // positions.
  QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(b, &entree);
  EXPECT_EQ(b->EtatVisuel(), FBITI_DownMouseOn);
  // Pressed wins over down and hovered. The release then completes a click, but the button is
  // alone in its group without AllowAllUp, so it stays down and goes back to the down and hovered
  // state.
  Souris(b, QEvent::MouseButtonPress, QPoint(2, 2));
  EXPECT_EQ(b->EtatVisuel(), FBITI_Click);
  Souris(b, QEvent::MouseButtonRelease, QPoint(2, 2));
  EXPECT_EQ(b->EtatVisuel(), FBITI_DownMouseOn) << "relâché dessus: survolé de nouveau";
  // Disabled wins over hovered and also takes the button out of the down state, as the "Da Ea"
  // case of the group test shows.
  b->setEnabled(false);
  EXPECT_EQ(b->EtatVisuel(), FBITI_Disabled);
}

// A button that repeats, on a timer the test expires and screens whose
// pointer and buttons the test sets.
struct TRepetition {
  // Declared before the widgets, so these screens exist before the button is created and outlast
  // its destruction.
  TEcransFixes ecrans{{QRect(0, 0, 1920, 1080)}};
  QWidget parent;
  TOvFlatBoutonImage* bouton = new TOvFlatBoutonImage(&parent);
  // Ownership passes to the button in the constructor. This raw pointer is kept to fire and
  // inspect the timer, and may be used only while the button holds it.
  test::TMinuterieEssai* minuterie = new test::TMinuterieEssai;
  int32_t clics = 0;
  TRepetition() {
    parent.resize(100, 100);
    bouton->SetGlyph(C_icon_chevron_up, QColor());
    bouton->SetMinuterieRepetition(std::unique_ptr<IMinuterie>(minuterie));
    bouton->SetAutoRepeat(true);
    QObject::connect(bouton, &QAbstractButton::clicked, [this] { ++clics; });
    // Shown so that a later hide() is a real change from visible to hidden.
    parent.show();
  }
  QPoint Dedans() const { return bouton->rect().center(); }
  // A point 10 pixels beyond the right edge, in the button's coordinates, used for releases and
  // pointer moves outside.
  QPoint Dehors() const { return QPoint(bouton->width() + 10, 5); }
  // The left button held over the button.
  void Appuyer() {
    // The screens get the pointer and the held button before the event goes out. A tick of the
    // repetition looks at them, so the event alone would leave the two sources disagreeing.
    ecrans.SetPositionSouris(bouton->mapToGlobal(Dedans()));
    ecrans.SetBoutonsSouris(Qt::LeftButton);
    Souris(bouton, QEvent::MouseButtonPress, Dedans());
  }
  // Counterpart of Appuyer: the screens are updated first, then the release is sent. The position
  // decides whether the release falls on the button or outside it.
  void Relacher(QPoint position) {
    ecrans.SetPositionSouris(bouton->mapToGlobal(position));
    ecrans.SetBoutonsSouris(Qt::NoButton);
    Souris(bouton, QEvent::MouseButtonRelease, position);
  }
  // The clicks after each of n ticks of 150 ms.
  std::vector<int32_t> Tics(int32_t n) {
    // Holds the running total after each tick, not the clicks of that tick: {0, 0, 1, 2} means
    // that the third and fourth ticks clicked once each. The timer is fired by hand, so no real
    // time passes.
    std::vector<int32_t> resultat;
    for (int32_t i = 0; i < n; ++i) {
      minuterie->Expirer();
      resultat.push_back(clics);
    }
    return resultat;
  }
};

// A button held down repeats its click from the third tick on, and a release over it adds one
// more. The totals run through the whole test, so each expected number builds on the one before.
TEST(FlatBoutonImage, RepetitionTenueRelacheeDedans) {
  TRepetition r;
  r.Appuyer();
  EXPECT_TRUE(r.minuterie->Active());
  // With a period of 150 ms and two silent ticks, the first repeated click comes at 3 x 150 = 450
  // ms.
  EXPECT_EQ(r.minuterie->Delai, 150);
  // Held one second: clicks at 450, 600, 750 and 900 ms.
  EXPECT_EQ(r.Tics(6), (std::vector<int32_t>{0, 0, 1, 2, 3, 4}));
  EXPECT_TRUE(r.bouton->EtatBouton() & TOvFlatBoutonImage::kEtatPresse);
  // Four clicks came from the ticks and the release adds the fifth.
  r.Relacher(r.Dedans());
  EXPECT_EQ(r.clics, 5) << "le relâchement dessus clique une fois de plus";
  EXPECT_FALSE(r.minuterie->Active());
  // Firing the timer after the release adds nothing, so the total stays at 5.
  EXPECT_EQ(r.Tics(3), (std::vector<int32_t>{5, 5, 5}));

  // A new press counts its ticks again from zero.
  r.Appuyer();
  EXPECT_EQ(r.Tics(3), (std::vector<int32_t>{5, 5, 6}));
  r.Relacher(r.Dedans());
  // 5 before the press, one from its third tick and one from the release make 7.
  EXPECT_EQ(r.clics, 7);

  // Without AutoRepeat: no timer, one click on the release.
  r.bouton->SetAutoRepeat(false);
  r.Appuyer();
  EXPECT_FALSE(r.minuterie->Active());
  r.Relacher(r.Dedans());
  EXPECT_EQ(r.clics, 8);
}

// Covers the ways a repetition ends other than by a release over the button. Each block builds its
// own fixture, so totals start from zero and no pressed state is carried over.
TEST(FlatBoutonImage, RepetitionRelacheeDehorsOuInterrompue) {
  {
    TRepetition r;
    r.Appuyer();
    EXPECT_EQ(r.Tics(3), (std::vector<int32_t>{0, 0, 1}));
    r.Relacher(r.Dehors());
    EXPECT_EQ(r.clics, 1) << "relâché dehors: pas de clic";
    EXPECT_FALSE(r.minuterie->Active());
    // No Leave event was sent: the release outside is what ends the hovered state.
    EXPECT_FALSE(r.bouton->EtatBouton() & TOvFlatBoutonImage::kEtatSurvole);
  }
  {
    // The pointer leaves while held: the repetition stops, the button stays
    // pressed until released, and a release outside does not click.
    TRepetition r;
    r.Appuyer();
    // Two ticks stop just short of the first click, so the next one would click if the pointer
    // were still over the button.
    r.Tics(2);
    // The pointer moves in the screens alone and no event reaches the button. The next tick has to
    // notice it.
    r.ecrans.SetPositionSouris(r.bouton->mapToGlobal(r.Dehors()));
    EXPECT_EQ(r.Tics(1), std::vector<int32_t>{0});
    EXPECT_FALSE(r.minuterie->Active());
    EXPECT_TRUE(r.bouton->EtatBouton() & TOvFlatBoutonImage::kEtatPresse);
    r.Relacher(r.Dehors());
    EXPECT_EQ(r.clics, 0);
  }
  {
    // The button released out of sight of the button's events (another
    // window took the release): the next tick clears the pressed state.
    TRepetition r;
    r.Appuyer();
    // The pointer stays where it was, which is why the button ends up hovered, not pressed, after
    // the tick.
    r.ecrans.SetBoutonsSouris(Qt::NoButton);
    r.Tics(1);
    EXPECT_FALSE(r.bouton->EtatBouton() & TOvFlatBoutonImage::kEtatPresse);
    EXPECT_TRUE(r.bouton->EtatBouton() & TOvFlatBoutonImage::kEtatSurvole);
    EXPECT_FALSE(r.minuterie->Active());
  }
  {
    // Disabled or hidden while repeating: the timer stops.
    TRepetition r;
    r.Appuyer();
    r.bouton->setEnabled(false);
    EXPECT_FALSE(r.minuterie->Active());
    // Enabling again does not resume the repetition by itself; a second press starts the timer so
    // that hide() has something to stop.
    r.bouton->setEnabled(true);
    r.Appuyer();
    r.bouton->hide();
    EXPECT_FALSE(r.minuterie->Active());
  }
  {
    // A click that disables the button ends the repetition.
    TRepetition r;
    // Connected after the fixture's counter, and Qt calls slots in connection order, so the click
    // is counted before the button is disabled. The disabling happens inside the tick that
    // clicked: the third tick gives 1 and the fourth leaves it at 1.
    QObject::connect(r.bouton, &QAbstractButton::clicked, [&r] { r.bouton->setEnabled(false); });
    r.Appuyer();
    EXPECT_EQ(r.Tics(4), (std::vector<int32_t>{0, 0, 1, 1}));
    EXPECT_FALSE(r.minuterie->Active());
  }
}

// Checks which tooltip shows in each state, and what a highlight changes. The control's own
// tooltip is set first; the up and down hints replace it, and it comes back while the button is
// highlighted.
TEST(FlatBoutonImage, SurbrillanceEtBulles) {
  TTroisBoutons groupe(1);
  TOvFlatBoutonImage* b = groupe.boutons[0];
  b->setToolTip(u"Commande"_qs);
  b->SetHints(u"Relâché"_qs, u"Enfoncé"_qs);
  EXPECT_EQ(b->toolTip(), u"Relâché"_qs);
  b->SetDown(true);
  EXPECT_EQ(b->toolTip(), u"Enfoncé"_qs);
  b->SetDown(false);
  // An empty down hint falls back on the up hint instead of leaving the button without a tooltip.
  b->SetHints(u"Relâché"_qs, QString());
  b->SetDown(true);
  EXPECT_EQ(b->toolTip(), u"Relâché"_qs) << "sans bulle enfoncée: celle relâchée";
  b->SetDown(false);
  b->SetHints(u"Relâché"_qs, u"Enfoncé"_qs);

  // A highlight changes the painted state and not the logical one: the button paints as down while
  // GetDown() stays false.
  b->BeginHighlight();
  EXPECT_EQ(b->EtatPeint(), FBITI_Down);
  EXPECT_FALSE(b->GetDown());
  EXPECT_EQ(b->toolTip(), u"Commande"_qs) << "en surbrillance: la bulle du contrôle";
  Cliquer(b);
  EXPECT_EQ(groupe.clics[0], 0) << "le clic suivant ne signale rien";
  EXPECT_TRUE(b->GetDown()) << "mais la règle du groupe s'applique";
  // The highlighted click put the button down without signalling it, so the down hint shows once
  // the highlight ends.
  b->EndHighlight();
  EXPECT_EQ(b->toolTip(), u"Enfoncé"_qs);
  // The click is signalled again. The button was already down and AllowAllUp is off, so it also
  // stays down.
  Cliquer(b);
  EXPECT_EQ(groupe.clics[0], 1);

  // OnHint adjusts the text shown.
  QString vu;
  // The hook receives the text by reference just before it is shown. vu keeps the text as it
  // arrived, before the suffix is added.
  b->OnHint = [&vu](TOvFlatBoutonImage*, QString& texte) {
    vu = texte;
    texte += u" !"_qs;
  };
  QHelpEvent aide(QEvent::ToolTip, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(b, &aide);
  EXPECT_EQ(vu, u"Enfoncé"_qs);
}

// Compares whole grabs: a highlighted button must look exactly like a down one. The third button,
// left alone, must differ, which shows that the down state is visible at all.
TEST(FlatBoutonImage, SurbrillancePeinteCommeEnfonce) {
  TTroisBoutons groupe(1);
  for (TOvFlatBoutonImage* b : groupe.boutons) {
    // The grabs are compared as whole images, so the three buttons need the same fixed size.
    b->SetAutoSize(false);
    b->resize(24, 24);
  }
  const auto image = [](TOvFlatBoutonImage* b) { return b->grab().toImage(); };
  groupe.boutons[0]->SetDown(true);
  groupe.boutons[1]->BeginHighlight();
  EXPECT_EQ(image(groupe.boutons[1]), image(groupe.boutons[0]));
  EXPECT_NE(image(groupe.boutons[2]), image(groupe.boutons[0]));
}

// Uses the button through its IActionCmd interface: geometry, click handler, enabling, hint, and
// the order of events at its destruction.
TEST(FlatBoutonImage, CommandeEtDestruction) {
  QWidget parent;
  // Moved away from the origin, and the button inside it too, so that local and screen coordinates
  // are not the same numbers.
  parent.move(30, 40);
  QPointer<TOvFlatBoutonImage> bouton = new TOvFlatBoutonImage(&parent);
  bouton->SetGlyph(C_icon_cog, QColor());
  bouton->move(5, 6);
  IPtr<IActionCmd> commande = Interroger<IActionCmd>(static_cast<IActionCmd*>(bouton.data()));
  ASSERT_TRUE(commande);
  EXPECT_EQ(commande->GetScreenRect(), QRect(bouton->mapToGlobal(QPoint(0, 0)), bouton->size()));
  // The drop-down point is the button's lower left corner in screen coordinates, just under its
  // last row.
  EXPECT_EQ(commande->GetDropDownPoint(), bouton->mapToGlobal(QPoint(0, bouton->height())));
  // Kept as a plain address so that the callbacks' argument can still be compared after the
  // reference is released. It is compared, not dereferenced.
  IActionCmd* const identite = commande.get();
  IActionCmd* emetteur = nullptr;
  int32_t clics = 0;
  commande->SetOnClick([&](IActionCmd* e) { emetteur = e, ++clics; });
  // Adds 10 where the first handler adds 1, so one click tells the outcomes apart: 10 if the
  // handler was replaced, 11 if both ran, 1 if the second was ignored.
  commande->SetOnClick([&](IActionCmd* e) { emetteur = e, clics += 10; });
  Cliquer(bouton);
  EXPECT_EQ(clics, 10) << "le second remplace le premier";
  EXPECT_EQ(emetteur, identite);
  commande->SetEnabled(false);
  EXPECT_FALSE(bouton->isEnabled());
  commande->SetHint(u"Aide"_qs);
  EXPECT_EQ(bouton->toolTip(), u"Aide"_qs);
  QStringList ordre;
  // The QPointer is read inside the callback. It becomes null once the widget's destruction
  // reaches Qt's own part, so finding it still set shows that the notification comes before that.
  commande->SetOnDestroy([&](IActionCmd* e) {
    ordre << (e == identite ? u"détruit"_qs : u"?"_qs);
    ordre << (bouton ? u"encore là"_qs : u"parti"_qs);
  });
  // The test drops its own reference before asking for the destruction, so what follows does not
  // depend on it.
  commande = nullptr;
  bouton->LibererPlusTard();
  EXPECT_TRUE(ordre.isEmpty()) << "plus tard";
  // No event loop runs here, so the pending deletion has to be delivered by hand. Before this line
  // the button is alive and the list is empty.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ordre, (QStringList{u"détruit"_qs, u"encore là"_qs}));
  EXPECT_TRUE(bouton.isNull());
}

// Three dots and a given picture are two contents that replace each other. Each takes over
// settings left by the previous one.
TEST(FlatBoutonImage, TroisPointsEtImageDonnee) {
  TResolutionEssai resolution(96);
  TOvFlatBoutonImage bouton;
  // The face style, the missing face and the glyph are all set to what three dots must override,
  // so each expectation below shows a change.
  bouton.SetFaceStyle(TOvFlatBoutonImage::fsRounded);
  bouton.SetDrawButtonFace(false);
  bouton.SetGlyph(C_icon_cog, QColor());
  bouton.SetAutoSize(false);
  bouton.resize(24, 24);
  bouton.SetThreeDots();
  EXPECT_TRUE(bouton.DrawButtonFace());
  EXPECT_EQ(bouton.FaceStyle(), TOvFlatBoutonImage::fsRect);
  EXPECT_EQ(bouton.Glyph(), 0u);
  // The dots on the middle row, nothing dark above them.
  const QImage image = bouton.grab().toImage().scaled(bouton.size());
  // Samples two rows of the 24 pixel high button between x 2 and 21, which leaves out the side
  // borders. Row 12 must hold at least 6 dark pixels and row 5 none.
  int32_t milieu = 0;
  int32_t haut = 0;
  for (int32_t x = 2; x < 22; ++x) {
    if (image.pixelColor(x, 12).lightness() < 120) ++milieu;
    if (image.pixelColor(x, 5).lightness() < 120) ++haut;
  }
  EXPECT_GE(milieu, 6);
  EXPECT_EQ(haut, 0);

  const TOvPngImage coche = ChargerPNGRessource(u"CocheVerte"_qs);
  bouton.SetPngImage(&coche);
  EXPECT_FALSE(bouton.ThreeDots());
  EXPECT_TRUE(bouton.ResourceName().isEmpty());
  ASSERT_NE(bouton.ImageComplete(), nullptr);
  EXPECT_EQ(bouton.ImageComplete()->Image().size(), QSize(16, 16));
  // A new button expects a strip of six states, so giving it a single picture has to change this
  // to one state, or the picture would be cut up.
  EXPECT_EQ(bouton.ButtonStates(), bs1Etat) << "une image seule";
  bouton.SetPngImage(nullptr);
  EXPECT_EQ(bouton.ImageComplete(), nullptr);
  // Paints with neither picture nor glyph. There is nothing to compare: the step is that painting
  // goes through with empty content.
  bouton.grab();
}

// With inverted colours the glyph is white at rest and takes the face colour when hovered, down or
// highlighted. Each state is left before the next is entered, so each result comes from one cause.
TEST(FlatBoutonImage, CouleursInversees) {
  TTroisBoutons groupe(1);
  TOvFlatBoutonImage* b = groupe.boutons[0];
  b->SetInvertedColors(true);
  b->SetFaceColor(CouleurRGB(0x3273B5));
  const QColor face = CouleurQt(CouleurRGB(0x3273B5));
  EXPECT_EQ(b->CouleurGlyphe(), QColor(Qt::white));
  QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(b, &entree);
  EXPECT_EQ(b->CouleurGlyphe(), face) << "survolé";
  {
    // Hovered, the glyph is painted in the face colour.
    ASSERT_TRUE(ChargerPoliceOrvaFont());
    // The icon font has to be loaded first for the glyph to leave pixels to count. Only exact
    // matches with the face colour count, and smoothed edges do not match, hence the low
    // threshold.
    b->SetAutoSize(false);
    b->resize(24, 24);
    EXPECT_GT(Pixels(b, b->rect(), [&face](const QColor& p) { return p == face; }), 5) << "repeint dans cette couleur";
  }
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(b, &sortie);
  EXPECT_EQ(b->CouleurGlyphe(), QColor(Qt::white));
  b->SetDown(true);
  EXPECT_EQ(b->CouleurGlyphe(), face) << "enfoncé";
  b->SetDown(false);
  b->BeginHighlight();
  EXPECT_EQ(b->CouleurGlyphe(), face) << "en surbrillance";
  b->EndHighlight();
  b->setEnabled(false);
  EXPECT_EQ(b->CouleurGlyphe(), QColor(Qt::white));
}

// Chargements() counts real loads. Showing a glyph hides the picture but keeps it, so giving the
// same name again brings it back without a second load, while another name costs one.
TEST(FlatBoutonImage, MemeRessourceSansRechargement) {
  TOvFlatBoutonImage bouton;
  bouton.SetResourceName(u"CocheVerte"_qs);
  EXPECT_EQ(bouton.Chargements(), 1);
  bouton.SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(bouton.Glyph(), C_icon_cog);
  bouton.SetResourceName(u"CocheVerte"_qs);
  EXPECT_EQ(bouton.Chargements(), 1) << "même nom: pas rechargée";
  EXPECT_EQ(bouton.Glyph(), 0u) << "mais l'image de nouveau, sans glyphe";
  EXPECT_EQ(bouton.Contenu(), TOvFlatBoutonImage::ctPng);
  ASSERT_NE(bouton.ImageComplete(), nullptr);
  EXPECT_EQ(bouton.ImageComplete()->NomRessource(), u"CocheVerte"_qs);
  bouton.SetResourceName(u"SystemeRechercher"_qs);
  EXPECT_EQ(bouton.Chargements(), 2);
}

// Each case starts from a button of 50 by 30, a size that no automatic result here equals, so an
// untouched button is easy to tell from a resized one. Lengths are at 96 DPI until the last step.
TEST(FlatBoutonImage, TailleAutomatique) {
  TResolutionEssai resolution(96);
  QWidget parent;
  const auto bouton = [&parent] {
    auto* b = new TOvFlatBoutonImage(&parent);
    b->resize(50, 30);
    return b;
  };
  auto* glyphe = bouton();
  glyphe->SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(glyphe->size(), QSize(20, 20)) << "un carré de 20";

  auto* image = bouton();
  image->SetResourceName(u"CocheVerte"_qs);
  EXPECT_EQ(image->size(), QSize(16, 16)) << "la taille de l'image, sans face";

  auto* legende = bouton();
  legende->SetGlyph(C_icon_cog, QColor());
  legende->SetCaption(u"Aide"_qs);
  // The 20 by 20 comes from SetGlyph. Adding a caption in the default layout does not change it.
  EXPECT_EQ(legende->size(), QSize(20, 20)) << "deux lignes de légende: pas de taille automatique";
  // A caption beside the glyph on a single line is what makes the width follow the text. Layout
  // and line count are therefore set before the new caption.
  legende->SetCaptionLayout(ftlRight);
  legende->SetCaptionLineCount(1);
  legende->SetCaption(u"Aide en ligne"_qs);
  const int32_t largeur = QFontMetrics(legende->PoliceLegende()).horizontalAdvance(u"Aide en ligne"_qs);
  EXPECT_EQ(legende->height(), 20);
  // 20 for the glyph, its margins and the caption.
  EXPECT_GT(legende->width(), 20 + largeur);
  // The width is bounded, not fixed, because text width depends on the font: the margins may take
  // from 1 to 11 pixels on top of 20 and the caption.
  EXPECT_LT(legende->width(), 20 + largeur + 12);
  EXPECT_EQ(legende->sizeHint(), legende->size());

  auto* fixe = bouton();
  // Has to come before SetGlyph, which would otherwise resize the button to 20 by 20.
  fixe->SetAutoSize(false);
  fixe->SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(fixe->size(), QSize(50, 30));

  auto* enHaut = bouton();
  SetAlign(enHaut, alTop);
  // Read after aligning, since that may itself change the width. What is tested is that the glyph
  // then changes the height and not the width.
  const int32_t largeurAlignee = enHaut->width();
  enHaut->SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(enHaut->size(), QSize(largeurAlignee, 20)) << "aligné en haut: la hauteur seule";

  auto* cache = bouton();
  // The parent is never shown, so none of these buttons is visible on screen. What stops the
  // resizing is the explicit hide() on the button itself.
  cache->hide();
  cache->SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(cache->size(), QSize(50, 30)) << "caché: rien";

  // The override is followed by the event that makes the button measure itself again: 20 x 144 /
  // 96 = 30. The guard at the top of the test also undoes this second value.
  FixerDPISurcharge(144);
  QEvent changement(QEvent::ScreenChangeInternal);
  QApplication::sendEvent(glyphe, &changement);
  EXPECT_EQ(glyphe->size(), QSize(30, 30)) << "une autre résolution: 20 mis à l'échelle";
}

// Checks where the face and the picture lie for a given size, with each case on a new button.
TEST(FlatBoutonImage, RectanglesDeFaceEtDImage) {
  TResolutionEssai resolution(96);
  struct TCas {
    const char* nom;
    bool glyphe;
    const char* legende;
    TypeFlatTextLayout disposition;
    bool autoSize;
    bool face;
    TOvFlatBoutonImage::TypeFaceStyle style;
    QSize taille;
    // Expected rectangles as x, y, width, height in the button's own coordinates.
    QRect rectFace;
    QRect rectImage;
  };
  using B = TOvFlatBoutonImage;
  // The insets explain the numbers: 3 pixels on each side with a face turns 30 by 20 into 24 by
  // 14, and 1 pixel without a face gives 28 by 18. Beside a caption the margin is 20 / 10 = 2, so
  // the height is 20 - 2 x 2 = 16. For a caption on the left the picture starts at 100 - 2 - 18 =
  // 80. The rounded face moves it 3 pixels further in, from 2 to 5.
  const TCas cas[] = {
      // A glyph button not square: its face is the square at the left, the
      // glyph 3 pixels inside it.
      {"glyphe auto", true, "", ftlBottom, true, true, B::fsRect, {30, 20}, {0, 0, 20, 20}, {3, 3, 14, 14}},
      {"glyphe fixe", true, "", ftlBottom, false, true, B::fsRect, {30, 20}, {0, 0, 30, 20}, {3, 3, 24, 14}},
      {"glyphe sans face", true, "", ftlBottom, false, false, B::fsRect, {30, 20}, {0, 0, 30, 20}, {1, 1, 28, 18}},
      {"image", false, "", ftlBottom, true, true, B::fsRect, {30, 20}, {0, 0, 30, 20}, {0, 0, 30, 20}},
      // A caption at a side: a margin of a tenth of the small side.
      {"à droite", true, "Texte", ftlRight, false, true, B::fsRect, {100, 20}, {0, 0, 100, 20}, {2, 2, 18, 16}},
      {"à gauche", true, "Texte", ftlLeft, false, true, B::fsRect, {100, 20}, {0, 0, 100, 20}, {80, 2, 18, 16}},
      {"pilule", true, "Texte", ftlRight, false, true, B::fsRounded, {100, 20}, {0, 0, 100, 20}, {5, 2, 18, 16}},
      // A caption equal to the name counts as none.
      {"nom", true, "nom", ftlRight, false, true, B::fsRect, {30, 20}, {0, 0, 30, 20}, {3, 3, 24, 14}},
  };
  for (const TCas& c : cas) {
    QWidget parent;
    auto* b = new TOvFlatBoutonImage(&parent);
    // Matches the caption of the last case, which must then give the same rectangles as "glyphe
    // fixe", a button without a caption.
    b->setObjectName(u"nom"_qs);
    // A hidden button is not resized automatically, so the cases with AutoSize keep the size given
    // to them and test the rectangles alone.
    b->hide();
    b->SetAutoSize(c.autoSize);
    b->SetDrawButtonFace(c.face);
    b->SetFaceStyle(c.style);
    b->SetCaptionLayout(c.disposition);
    b->SetCaption(QString::fromUtf8(c.legende));
    if (c.glyphe)
      b->SetGlyph(C_icon_cog, QColor());
    else
      b->SetResourceName(u"CocheVerte"_qs);
    b->resize(c.taille);
    EXPECT_EQ(b->RectFace(), c.rectFace) << c.nom;
    EXPECT_EQ(b->RectImage(), c.rectImage) << c.nom;
  }
}

// Follows the state bits of one button through hover, press, double click, group and disabling,
// and tells clicks on the picture from clicks on the caption.
TEST(FlatBoutonImage, EtatsEnSurbrillance) {
  QWidget parent;
  parent.resize(100, 40);
  auto* bouton = new TOvFlatBoutonImage(&parent);
  bouton->SetGlyph(C_icon_cog, QColor());
  bouton->SetCaptionLayout(ftlRight);
  bouton->SetCaptionLineCount(1);
  bouton->SetCaption(u"Réglages"_qs);
  int32_t clics = 0;
  int32_t clicsImage = 0;
  QObject::connect(bouton, &QAbstractButton::clicked, [&] { ++clics; });
  // Runs after the clicked signal, so at this point clics is already one ahead. The check holds
  // only while both counters were equal before the click.
  bouton->SetOnImageClick([&] {
    EXPECT_EQ(clics, clicsImage + 1) << "après OnClick";
    ++clicsImage;
  });
  EXPECT_EQ(bouton->EtatBouton(), TOvFlatBoutonImage::kEtatActif);

  QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(bouton, &entree);
  EXPECT_EQ(bouton->EtatBouton(), TOvFlatBoutonImage::kEtatActif | TOvFlatBoutonImage::kEtatSurvole);
  // One point on the picture and one near the right edge on the caption. Both are read after the
  // caption has set the final size.
  const QPoint surImage = bouton->RectImage().center();
  const QPoint surLegende(bouton->width() - 3, bouton->height() / 2);
  Souris(bouton, QEvent::MouseMove, surImage);
  EXPECT_TRUE(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatSurImage);
  Souris(bouton, QEvent::MouseButtonPress, surImage);
  // The mask keeps just the highlight bits, and the exact comparison shows that the hovered bit is
  // gone while the button is pressed.
  EXPECT_EQ(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatsEnSurbrillance,
            TOvFlatBoutonImage::kEtatPresse | TOvFlatBoutonImage::kEtatSurImage)
      << "pressé: plus survolé";
  EXPECT_EQ(bouton->EtatVisuel(), FBITI_Click);
  Souris(bouton, QEvent::MouseButtonRelease, surImage);
  EXPECT_FALSE(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatPresse);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(clicsImage, 1);

  int32_t doubles = 0;
  bouton->OnDblClick = [&] { ++doubles; };
  Souris(bouton, QEvent::MouseButtonDblClick, surImage);
  // The release ends the pressed state that the double click began.
  Souris(bouton, QEvent::MouseButtonRelease, surImage);
  EXPECT_EQ(doubles, 1);
  // Both counters are cleared together, whatever the double click added, which keeps them equal
  // for the check in the image handler.
  clics = clicsImage = 0;

  Souris(bouton, QEvent::MouseMove, surLegende);
  EXPECT_FALSE(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatSurImage);
  Souris(bouton, QEvent::MouseButtonPress, surLegende);
  Souris(bouton, QEvent::MouseButtonRelease, surLegende);
  EXPECT_EQ(clics, 1);
  // From here clics is one ahead of clicsImage, so a further click on the picture would fail the
  // check in the image handler unless both are reset.
  EXPECT_EQ(clicsImage, 0) << "la légende: OnClick seul";

  // Needed before SetDown, which has no effect on an ungrouped button.
  bouton->SetGroupIndex(2);
  bouton->SetDown(true);
  EXPECT_TRUE(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatBas);
  bouton->setEnabled(false);
  EXPECT_EQ(bouton->EtatBouton(), TOvFlatBoutonImage::kEtatInactif) << "inactif seul: plus enfoncé ni survolé";
  EXPECT_FALSE(bouton->GetDown());
}

// Paints a rounded face with a caption at its right and samples the corner, the face and the text.
TEST(FlatBoutonImage, FaceArrondieEtLegendeADroite) {
  QWidget parent;
  QPalette p = parent.palette();
  // The corner outside the rounded face shows the parent's background, so that is given a known
  // colour.
  p.setColor(QPalette::Window, Qt::white);
  parent.setPalette(p);
  parent.resize(200, 40);
  auto* bouton = new TOvFlatBoutonImage(&parent);
  bouton->SetDrawButtonFace(true);
  bouton->SetFaceStyle(TOvFlatBoutonImage::fsRounded);
  bouton->SetFaceColor(CouleurRGB(0x3273B5));
  bouton->SetGlyph(C_icon_cog, QColor(Qt::white));
  bouton->SetCaptionLayout(ftlRight);
  bouton->SetCaptionLineCount(1);
  bouton->SetCaption(u"Paramètres du serveur"_qs);
  bouton->SetAutoSize(false);
  bouton->setGeometry(0, 0, 160, 24);
  const QImage image = bouton->grab().toImage().scaled(bouton->size());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << "le coin: le fond du parent";
  EXPECT_EQ(image.pixelColor(80, 1), CouleurQt(CouleurRGB(0x3273B5))) << "la face";
  // The caption, in the glyph's colour, right of the picture.
  const QRect image0 = bouton->RectImage();
  // Counts light pixels from 2 pixels right of the picture up to x 149. The face #3273B5 has a
  // lightness of (181 + 50) / 2 = 115, far under 200, so it is the white text that counts.
  int32_t blancs = 0;
  for (int32_t x = image0.right() + 2; x < 150; ++x)
    for (int32_t y = 4; y < 20; ++y)
      if (image.pixelColor(x, y).lightness() > 200) ++blancs;
  EXPECT_GT(blancs, 20);
  EXPECT_EQ(bouton->MargeImage(), 2) << "un dixième du petit côté";
}

// A descriptor can carry a small mark over its glyph. The test follows that mark through the up,
// down and disabled states and then through a plain glyph.
TEST(FlatBoutonImage, MarqueSuperposeeDuDescripteur) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TOvFlatBoutonImage bouton;
  bouton.SetAutoSize(false);
  bouton.resize(48, 48);
  // The red pixels of the lower right quarter, where a bottom overlay goes.
  const auto rouges = [&bouton] {
    // Grabbed anew on each call, so the count reflects the state the button has at that moment.
    const QImage image = bouton.grab().toImage().scaled(bouton.size());
    int32_t n = 0;
    for (int32_t y = 24; y < 48; ++y)
      for (int32_t x = 24; x < 48; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++n;
      }
    return n;
  };
  const TypeInfoChar avecMarque = TypeInfoChar::CreateFull(C_icon_user, fsDelete, kAlignementBas, fcNone, efsNormal);
  const TypeInfoChar sansMarque = TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal);
  // The down descriptor can only show if the button can go down, which takes a group.
  bouton.SetGroupIndex(1);

  // The first descriptor is for the button up, the second for the button down.
  bouton.SetInfoChars(avecMarque, sansMarque);
  EXPECT_GT(rouges(), 5) << "the delete mark in red over the glyph";
  bouton.SetDown(true);
  EXPECT_EQ(rouges(), 0) << "the down descriptor has no mark";
  bouton.SetDown(false);
  bouton.setEnabled(false);
  EXPECT_EQ(rouges(), 0) << "disabled: the mark in the disabled glyph colour";
  bouton.setEnabled(true);
  bouton.SetGlyph(C_icon_user, QColor());
  EXPECT_EQ(rouges(), 0) << "a bare glyph forgets the descriptor's mark";
}

// A descriptor holding several characters must be painted in full: an arrow in the left half and a
// digit in the right half of a 40 pixel wide button.
TEST(FlatBoutonImage, DescripteurDeCaracteresPeintEntier) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TOvFlatBoutonImage bouton;
  bouton.SetAutoSize(false);
  // Without this the face itself would count as ink.
  bouton.SetDrawButtonFace(false);
  bouton.resize(40, 20);
  // The columns of the left and of the right half that hold ink.
  const auto encre = [&bouton](int32_t debut, int32_t fin) {
    const QImage image = bouton.grab().toImage().scaled(bouton.size());
    // The corner pixel stands for the background, so no character may reach it.
    const QColor fond = image.pixelColor(0, 0);
    int32_t n = 0;
    for (int32_t x = debut; x < fin; ++x)
      for (int32_t y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) != fond) {
          // A column counts once, at its first inked pixel, hence the break.
          ++n;
          break;
        }
    return n;
  };
  // Built from a char32_t because a code point beyond 16 bits needs two QChar units, which
  // fromUcs4 produces.
  const char32_t fleche = C_icon_fleche_num;
  bouton.SetInfoChar(TypeInfoChar::CreateBaseString(QString::fromUcs4(&fleche, 1) + u"7"_qs, clNone, efsNormal));
  EXPECT_EQ(bouton.Glyph(), 0u);
  EXPECT_EQ(bouton.InfoChar().FOrvaString, QString::fromUcs4(&fleche, 1) + u"7"_qs);
  EXPECT_GT(encre(0, 20), 0) << "the glyph";
  EXPECT_GT(encre(20, 40), 0) << "then its number";
  bouton.SetInfoChar(TypeInfoChar::Empty());
  EXPECT_EQ(encre(0, 40), 0) << "an empty descriptor paints nothing";
}

void Entrer(QWidget* controle) {
  QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(controle, &entree);
}

// A strip of 192 by 32 holds six states of 192 / 6 = 32 pixels each. The test checks each part by
// its colour, then what the button paints, then a single-state picture and a missing one.
TEST(FlatBoutonImage, ImagesDEtatsDecoupeesDeLaBande) {
  TResolutionEssai resolution(96);
  QWidget parent;
  parent.resize(100, 100);
  auto* b = new TOvFlatBoutonImage(&parent);
  b->SetDrawButtonFace(false);
  EXPECT_EQ(b->ButtonStates(), bs6Etats);
  b->SetResourceName(u"ConsoleFlecheHautPlanning"_qs);
  ASSERT_NE(b->ImageComplete(), nullptr);
  EXPECT_EQ(b->ImageComplete()->Image().size(), QSize(192, 32));
  EXPECT_EQ(b->size(), QSize(32, 32)) << "la taille d'un état";
  // Each state shows its own part of the strip (the arrow's colour).
  struct TCas {
    EnumFBITypeImage etat;
    QRgb couleur;
  };
  // Two pairs share a colour: pressed with down, and hovered with down and hovered. The test
  // therefore cannot tell the members of a pair apart.
  const TCas cas[] = {{FBITI_Normal, 0x3A6EA5}, {FBITI_Disabled, 0xA0A0A0}, {FBITI_Click, 0x2A5080},
                      {FBITI_Down, 0x2A5080},   {FBITI_MouseOn, 0xE07B00},  {FBITI_DownMouseOn, 0xE07B00}};
  for (const TCas& c : cas) {
    const TOvPngImage* image = b->ImageEtat(c.etat);
    ASSERT_NE(image, nullptr) << c.etat;
    EXPECT_EQ(image->Image().deviceIndependentSize().toSize(), QSize(32, 32)) << c.etat;
    const QImage& pixels = image->Image();
    // The centre is taken in the image's own pixels, not logical ones, so it stays in the middle
    // whatever the pixel ratio.
    EXPECT_EQ(pixels.pixelColor(pixels.width() / 2, pixels.height() / 2).rgb() & 0xFFFFFFu, c.couleur) << c.etat;
  }
  EXPECT_EQ(Pixel(b, {16, 16}), 0x3A6EA5u);
  Entrer(b);
  EXPECT_EQ(Pixel(b, {16, 16}), 0xE07B00u) << "survolé";
  b->setEnabled(false);
  EXPECT_EQ(Pixel(b, {16, 16}), 0xA0A0A0u) << "inactif";
  b->setEnabled(true);

  b->SetButtonStates(bs1Etat);
  EXPECT_EQ(b->ImageEtat(FBITI_MouseOn)->Image().deviceIndependentSize().toSize(), QSize(192, 32))
      << "une seule image: la bande entière";
  // A picture that cannot be loaded: the placeholder strip, never a failure.
  b->SetButtonStates(bs6Etats);
  b->SetResourceName(u"Absente"_qs);
  ASSERT_NE(b->ImageComplete(), nullptr);
  // The placeholder is cut the same way: 120 / 6 = 20 pixels for each state.
  EXPECT_EQ(b->ImageComplete()->Image().size(), QSize(120, 20));
  EXPECT_EQ(b->ImageEtat(FBITI_Down)->Image().pixelColor(2, 10).rgb() & 0xFFFFFFu, 0x8B0000u);
  // The normal colour is expected although the button was hovered earlier: disabling ended that,
  // and no new enter event followed.
  EXPECT_EQ(Pixel(b, {2, 10}), 0xC0DCC0u) << "l'état normal du substitut";
}

// Paints a glyph button in each of its six visual states under the light theme and checks frame,
// fill and glyph against fixed colours.
TEST(FlatBoutonImage, SixEtatsPeintsParLeBouton) {
  TResolutionEssai resolution(96);
  const TThemeEssai theme(false);
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  // An unusual colour given to the palette's Button role, so that finding it in the fill shows
  // that it came from the palette.
  const QColor couleurBouton(0xFA, 0xFA, 0xF0);
  struct TCas {
    const char* nom;
    // Puts a fresh button into the state of the case.
    std::function<void(TOvFlatBoutonImage*)> mettre;
    EnumFBITypeImage etat;
    // Colour expected at the left edge, x 0.
    QRgb cadre;
    // Colour expected at x 4, inside the frame and left of the glyph.
    QRgb fond;
  };
  // Read after the theme guard, since the line colour depends on the theme in force.
  const QRgb trait = CouleurQt(CouleurTrait()).rgb() & 0xFFFFFFu;
  const TCas cas[] = {
      {"normal", [](TOvFlatBoutonImage*) {}, FBITI_Normal, trait, couleurBouton.rgb() & 0xFFFFFFu},
      {"inactif", [](TOvFlatBoutonImage* b) { b->setEnabled(false); }, FBITI_Disabled, 0xD9DBDC,
       couleurBouton.rgb() & 0xFFFFFFu},
      {"pressé", [](TOvFlatBoutonImage* b) { Souris(b, QEvent::MouseButtonPress, b->rect().center()); }, FBITI_Click,
       0x6B6E77, 0x6B6E77},
      {"enfoncé", [](TOvFlatBoutonImage* b) { b->SetDown(true); }, FBITI_Down, 0x6B6E77, 0x6B6E77},
      {"survolé", [](TOvFlatBoutonImage* b) { Entrer(b); }, FBITI_MouseOn, 0x6B6E77, 0xE2E2E2},
      {"enfoncé survolé",
       [](TOvFlatBoutonImage* b) {
         b->SetDown(true);
         Entrer(b);
       },
       FBITI_DownMouseOn, 0x6B6E77, 0x4B4B4B},
  };
  for (const TCas& c : cas) {
    // A new parent and button for each case, so no hover, press or down state leaks into the next
    // one.
    QWidget parent;
    auto* b = new TOvFlatBoutonImage(&parent);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, couleurBouton);
    b->setPalette(p);
    b->SetGroupIndex(1);
    b->SetAutoSize(false);
    b->resize(40, 24);
    b->SetGlyph(C_icon_cog, QColor());
    c.mettre(b);
    EXPECT_EQ(b->EtatVisuel(), c.etat) << c.nom;
    // The frame, the face's fill left of the glyph, and the glyph itself.
    EXPECT_EQ(Pixel(b, {0, 12}), c.cadre) << c.nom;
    EXPECT_EQ(Pixel(b, {4, 12}), c.fond) << c.nom;
    const QRgb fond = c.fond;
    // The glyph is detected as pixels that differ from the fill, whatever its own colour is in
    // that state.
    EXPECT_GT(Pixels(b, QRect(10, 4, 20, 16), [fond](const QColor& p) { return (p.rgb() & 0xFFFFFFu) != fond; }), 10)
        << c.nom << ": le glyphe";
  }
}

// A rounded face shows the hovered state by its outline and the disabled state by a lighter face
// colour.
TEST(FlatBoutonImage, FaceArrondieDansSesEtats) {
  TResolutionEssai resolution(96);
  const TThemeEssai theme(false);
  QWidget parent;
  QPalette p = parent.palette();
  p.setColor(QPalette::Window, Qt::white);
  parent.setPalette(p);
  auto* b = new TOvFlatBoutonImage(&parent);
  b->SetFaceStyle(TOvFlatBoutonImage::fsRoundRect);
  b->SetFaceColor(CouleurRGB(0x3273B5));
  b->SetThreeDots();
  EXPECT_EQ(b->FaceStyle(), TOvFlatBoutonImage::fsRect) << "trois points: une face rectangulaire";
  // Has to follow SetThreeDots, which has just forced a rectangular face.
  b->SetFaceStyle(TOvFlatBoutonImage::fsRounded);
  b->SetGlyph(C_icon_cog, QColor(Qt::white));
  b->SetAutoSize(false);
  b->resize(60, 24);
  EXPECT_EQ(Pixel(b, {0, 0}), 0xFFFFFFu) << "le coin: le fond du parent";
  // Halfway down the 24 pixel height the rounded end does not cut this point off, so x 8 is on the
  // face and left of the glyph.
  EXPECT_EQ(Pixel(b, {8, 12}), 0x3273B5u) << "la face";
  // Hot: a dark outline, the face itself not covered by the state's fill.
  Entrer(b);
  EXPECT_EQ(Pixel(b, {8, 12}), 0x3273B5u);
  EXPECT_GT(Pixels(b, b->rect(), [](const QColor& p) { return (p.rgb() & 0xFFFFFFu) == 0x6B6E77u; }), 20);
  b->setEnabled(false);
  EXPECT_EQ(Pixel(b, {8, 12}), CouleurQt(EclaircirCouleur(CouleurRGB(0x3273B5), 80)).rgb() & 0xFFFFFFu)
      << "inactif: éclaircie";
}

// The focus frame is shown when the button is a tab stop, is not pressed and does not paint a
// rounded face. The rules are checked first without real focus, the painting afterwards.
TEST(FlatBoutonImage, CadreDeFocus) {
  QWidget parent;
  parent.resize(100, 60);
  auto* b = new TOvFlatBoutonImage(&parent);
  b->SetAutoSize(false);
  b->resize(40, 24);
  b->SetGlyph(C_icon_cog, QColor());
  EXPECT_TRUE(b->AfficherCadreFocus());
  b->SetFaceStyle(TOvFlatBoutonImage::fsRounded);
  EXPECT_FALSE(b->AfficherCadreFocus()) << "face arrondie";
  b->SetDrawButtonFace(false);
  EXPECT_TRUE(b->AfficherCadreFocus()) << "arrondie mais sans face";
  b->SetTabStop(false);
  EXPECT_FALSE(b->AfficherCadreFocus()) << "sans TabStop";
  b->SetTabStop(true);
  Souris(b, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_FALSE(b->AfficherCadreFocus()) << "pressé";
  Souris(b, QEvent::MouseButtonRelease, QPoint(5, 5));

  parent.show();
  // The result of the wait is dropped because the focus test below decides. Where the platform
  // gives no focus the painted frame cannot be checked, so the test is skipped at that point.
  parent.activateWindow();
  (void)QTest::qWaitForWindowActive(&parent);
  b->setFocus();
  if (!b->hasFocus()) GTEST_SKIP() << "pas de focus sur cette plateforme";
  // One point on the left edge and one on the top edge, both halfway along.
  EXPECT_EQ(Pixel(b, {0, 12}), b->palette().color(QPalette::Highlight).rgb() & 0xFFFFFFu);
  EXPECT_EQ(Pixel(b, {20, 0}), b->palette().color(QPalette::Highlight).rgb() & 0xFFFFFFu);
}

// Replaces bold text by a picture on the same button, then changes the theme under it to see the
// background follow.
TEST(FlatBoutonImage, TexteGrasEtFondSombreDUneImage) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TResolutionEssai resolution(96);
  QWidget parent;
  QPalette p = parent.palette();
  p.setColor(QPalette::Window, Qt::white);
  parent.setPalette(p);
  auto* b = new TOvFlatBoutonImage(&parent);
  b->SetAutoSize(false);
  b->SetDrawButtonFace(false);
  b->resize(40, 24);
  b->SetTexteGras(TypeInfoChar::CreateBaseString(u"12"_qs, clNone, efsNormal));
  EXPECT_EQ(b->Contenu(), TOvFlatBoutonImage::ctTexteGras);
  EXPECT_EQ(b->Glyph(), 0u);
  EXPECT_EQ(b->InfoChar().FOrvaString, u"12"_qs);
  // Dark pixels on a white parent with no face painted can only come from the text.
  EXPECT_GT(Pixels(b, b->rect(), [](const QColor& p) { return p.lightness() < 128; }), 10) << "le texte";

  // A picture without face: filled #E2E2E2 behind it in the dark theme only.
  const TOvPngImage coche = ChargerPNGRessource(u"CocheVerte"_qs);
  b->SetPngImage(&coche);
  EXPECT_EQ(b->Contenu(), TOvFlatBoutonImage::ctPng);
  EXPECT_EQ(Pixel(b, {1, 1}), 0xFFFFFFu) << "thème clair: le fond du parent";
  // The theme changes while the button exists. Pixel grabs the control again, so the next line
  // sees it painted under the new theme.
  const TThemeEssai sombre(true);
  EXPECT_EQ(Pixel(b, {1, 1}), 0xE2E2E2u) << "thème sombre";
}

}  // namespace
}  // namespace orvane
