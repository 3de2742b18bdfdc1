/*
 * Drags rows between small windows with simulated mouse events and checks the feedback the drag
 * object composes: kind number, text, glyph, picture, cursor, title and target notices. The
 * fixture shows two lists and a plain widget side by side, and pressing on the first list starts
 * the drag. A move onto a list reaches its DragOver, which resets the decision, runs the handler
 * set by the test and recomposes the picture, so results can be read straight after the move.
 * Other tests build the drag object alone on a widget, with no drag under way.
 */
#include "ui/lists/elements/objet_glisser_lignes.h"

#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include "foundation/systeme/informations_systeme.h"
#include "foundation/text/texte_html.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// A list as the grid behaves towards the drag object: at each drag-over it
// resets the decision, lets its handler decide, answers the acceptance and
// composes the feedback; as a source it hands over a row drag object.
class TListeEssai : public QWidget, public ISourceGlisser, public ICibleGlisser {
 public:
  TListeEssai(const QString& nom, const QPoint& position) {
    setObjectName(nom);
    setGeometry(QRect(position, QSize(120, 90)));
  }
  std::unique_ptr<TDragControlObjectEx> DebuterGlisser() override {
    auto drag = std::make_unique<TDragControlOrvane>(this, ActionParDefaut);
    drag->Title = Titre;
    return drag;
  }
  void TerminerGlisser(TDragControlObjectEx*, QWidget*, const QPoint&) override {}
  void DragOver(TDragControlObjectEx* objet, const QPoint&, TDragState etat, bool& accepter) override {
    auto* drag = static_cast<TDragControlOrvane*>(objet);
    // Over its own origin the list starts from no action, elsewhere from the drag's default one.
    // With no Decider the origin therefore gives kind 0, while the other list, which has not
    // accepted, gives 3 for a plain move.
    drag->SetLookDragAction(drag->OnOrigin() ? dlaAucun : drag->DefaultAction());
    drag->OverlayRect = QRect();
    drag->OverlayLine = TDragControlOrvane::dlpNone;
    // Acceptance must be withdrawn before the Decider runs, otherwise a yes from an earlier move
    // would still hold for a handler that says nothing.
    drag->SetAcceptDrag(false);
    if (Decider) Decider(*drag);
    accepter = drag->AcceptDrag();
    drag->RecreateImgDrag(this, etat);
  }
  void DragDrop(TDragControlObjectEx*, const QPoint&) override {}

  TDragAction ActionParDefaut = dlaDeplacement;
  QString Titre = u"3 lignes"_qs;
  // Runs at each drag-over after the reset, so a handler has to set its acceptance and line again
  // on the next move. The title, width, hint and glyph are not part of that reset.
  std::function<void(TDragControlOrvane&)> Decider;
};

class ObjetGlisserLignes : public ::testing::Test {
 protected:
  void SetUp() override {
    origine = std::make_unique<TListeEssai>(u"origine"_qs, QPoint(20, 20));
    autre = std::make_unique<TListeEssai>(u"autre"_qs, QPoint(200, 20));
    corbeille = std::make_unique<QWidget>();
    corbeille->setGeometry(QRect(QPoint(380, 20), QSize(80, 80)));
    // The windows have to be on screen before a drag can find what lies under the pointer. A
    // failed ASSERT here leaves SetUp and the test body is skipped.
    for (QWidget* w : {static_cast<QWidget*>(origine.get()), static_cast<QWidget*>(autre.get()), corbeille.get()}) {
      w->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
  }
  void TearDown() override {
    // Cancelled first, while the windows the drag may point to still exist; the fixture's members
    // are destroyed after this method.
    AnnulerGlisser();
    QTest::mouseRelease(corbeille.get(), Qt::LeftButton, {}, QPoint(5, 5));
    RestrictionsApiWindows().SansSupportDragImageList = false;
  }
  // Presses on the origin, then starts a drag at that same point in screen coordinates. Returns
  // null when the drag does not start, so callers assert on it. The cast holds because the
  // origin's DebuterGlisser makes a TDragControlOrvane.
  TDragControlOrvane* Commencer() {
    QTest::mousePress(origine.get(), Qt::LeftButton, {}, QPoint(10, 10));
    if (!CommencerGlisser(origine.get(), origine->mapToGlobal(QPoint(10, 10)))) return nullptr;
    return static_cast<TDragControlOrvane*>(GlisserEnCours());
  }
  // The pressed mouse to a point given in the origin's coordinates.
  void Aller(const QPoint& point) { QTest::mouseMove(origine.get(), point); }
  // These points are relative to the origin, whose window is placed at (20, 20). So {200, 30} is
  // (220, 50) on screen, inside the other list, {380, 30} is (400, 50), inside the bin, and {-500,
  // -400} is (-480, -380), off the three windows.
  static QPoint SurOrigine() { return {30, 30}; }
  static QPoint SurAutre() { return {200, 30}; }
  static QPoint SurCorbeille() { return {380, 30}; }
  static QPoint NullePart() { return {-500, -400}; }

  std::unique_ptr<TListeEssai> origine;
  std::unique_ptr<TListeEssai> autre;
  std::unique_ptr<QWidget> corbeille;
};

TEST_F(ObjetGlisserLignes, CreationEtDestruction) {
  QWidget controle;
  TDragControlOrvane drag(&controle, dlaExtraire);
  EXPECT_EQ(drag.Control(), &controle);
  EXPECT_EQ(drag.Target(), &controle);
  EXPECT_EQ(drag.DefaultAction(), dlaExtraire);
  EXPECT_EQ(drag.LookDragAction(), dlaAucun);
  EXPECT_FALSE(drag.AcceptDrag());
  EXPECT_EQ(drag.DefaultWidth, 240);
  EXPECT_TRUE(drag.DragImageShown());
  EXPECT_EQ(drag.Icone().FCodeChar, 0);
  EXPECT_TRUE(drag.DicoExtensions().EstVide());
  // Before any step the cursor is over nothing.
  EXPECT_TRUE(drag.NoWhere());
  EXPECT_FALSE(drag.OnOrigin());
  EXPECT_FALSE(drag.SomeWhereElse());
}

// Action x acceptance x place -> kind, as the drag finds the place.
TEST_F(ObjetGlisserLignes, GenreDuRetourSelonActionAcceptationEtPlace) {
  struct Cas {
    TDragAction action;
    // refused, accepted, for the origin, another control and nothing
    std::array<std::pair<int32_t, int32_t>, 3> genres;
  };
  // Apart from dlaAucun and dlaSuppression, the refused kind is the accepted one plus 1: a move is
  // 2 when accepted and 3 when refused. Only dlaChangerPosition tells the origin (6, 7) from
  // another control (4, 5), and only dlaSuppression keeps its kind, 1, over nothing.
  const std::vector<Cas> table = {
      {dlaSuppression, {{{1, 1}, {1, 1}, {1, 1}}}},  {dlaChangerPosition, {{{7, 6}, {5, 4}, {0, 0}}}},
      {dlaDeplacement, {{{3, 2}, {3, 2}, {0, 0}}}},  {dlaInsererDedans, {{{9, 8}, {9, 8}, {0, 0}}}},
      {dlaExtraire, {{{11, 10}, {11, 10}, {0, 0}}}}, {dlaAucun, {{{0, 0}, {0, 0}, {0, 0}}}},
  };
  TDragControlOrvane* drag = Commencer();
  ASSERT_NE(drag, nullptr);
  // The order must match the columns of genres, since p indexes both. The bin stands for another
  // control: it has no DragOver that could touch the decision.
  const std::array<QPoint, 3> places = {SurOrigine(), SurCorbeille(), NullePart()};
  for (size_t p = 0; p < places.size(); ++p) {
    Aller(places[p]);
    EXPECT_EQ(drag->OnOrigin(), p == 0);
    EXPECT_EQ(drag->SomeWhereElse(), p == 1);
    EXPECT_EQ(drag->NoWhere(), p == 2);
    for (const Cas& c : table) {
      // Set after the move, because arriving on the origin runs its DragOver, which resets both
      // action and acceptance.
      drag->SetLookDragAction(c.action);
      drag->SetAcceptDrag(false);
      EXPECT_EQ(drag->CalculerRetour(), c.genres[p].first) << int(c.action) << " place " << p;
      drag->SetAcceptDrag(true);
      EXPECT_EQ(drag->CalculerRetour(), c.genres[p].second) << int(c.action) << " place " << p << " accepted";
    }
  }
}

TEST_F(ObjetGlisserLignes, TexteEtGlypheDeChaqueGenre) {
  struct Cas {
    int32_t genre;
    TDragControlOrvane::TDropLinePosition ligne;
    const char16_t* texte;
    uint32_t code;
    TColor couleur;
  };
  const TColor rouge = CouleurRouge(false);
  // Kind 6 is the one tried with several lines: the line changes its text but not its glyph, and
  // dlpInside leaves the text empty. Kind 9 is the one refusal with a text and no glyph.
  const std::vector<Cas> table = {
      {0, TDragControlOrvane::dlpNone, u"", 0, clNone},
      {1, TDragControlOrvane::dlpNone, u"Supprimer la sélection", C_icon_remove, rouge},
      {2, TDragControlOrvane::dlpNone, u"Déplacement", C_icon_exchange, clNone},
      {3, TDragControlOrvane::dlpNone, u"Ce déplacement ne peut pas être effectué", C_icon_sens_interdit, rouge},
      {4, TDragControlOrvane::dlpNone, u"Insérer au rang", C_icon_fleche_droite, clNone},
      {5, TDragControlOrvane::dlpNone, u"L'insertion à ce rang n'est pas possible", C_icon_sens_interdit, rouge},
      {6, TDragControlOrvane::dlpNone, u"Changer de rang", C_icon_random, clNone},
      {6, TDragControlOrvane::dlpBottom, u"Déplacer en-dessous", C_icon_random, clNone},
      {6, TDragControlOrvane::dlpTop, u"Déplacer au-dessus", C_icon_random, clNone},
      {6, TDragControlOrvane::dlpInside, u"", C_icon_random, clNone},
      {7, TDragControlOrvane::dlpNone, u"Ce rang est réservé", C_icon_sens_interdit, rouge},
      {8, TDragControlOrvane::dlpNone, u"Déposer dedans", C_icon_signin, CouleurVerte(false)},
      {9, TDragControlOrvane::dlpNone, u"Impossible d'ajouter ici", 0, clNone},
      {10, TDragControlOrvane::dlpNone, u"Retirer", C_icon_signout, CouleurOrange(false)},
      {11, TDragControlOrvane::dlpNone, u"Impossible de retirer", C_icon_sens_interdit, rouge},
  };
  QWidget controle;
  TDragControlOrvane drag(&controle, dlaDeplacement);
  for (const Cas& c : table) {
    drag.OverlayLine = c.ligne;
    EXPECT_EQ(drag.TexteRetour(c.genre), QString::fromUtf16(c.texte)) << c.genre;
    const TypeInfoChar icone = TDragControlOrvane::IconeRetour(c.genre);
    EXPECT_EQ(icone.FCodeChar, c.code) << c.genre;
    EXPECT_EQ(icone.FontColor, c.code != 0 ? c.couleur : clNone) << c.genre;
  }
}

// Over the other list, which refuses a drop inside: the text without glyph;
// a hint it forces replaces the action's text until HintParDefaut; a glyph
// it chooses is kept.
TEST_F(ObjetGlisserLignes, IndiceDeLaCibleEtGlyphe) {
  std::function<void(TDragControlOrvane&)> decision = [](TDragControlOrvane& d) {
    d.SetLookDragAction(dlaInsererDedans);
  };
  // Refers to the local variable, so assigning a new lambda to decision changes what the list
  // decides from the next move on.
  autre->Decider = [&](TDragControlOrvane& d) { decision(d); };
  TDragControlOrvane* drag = Commencer();
  ASSERT_NE(drag, nullptr);
  Aller(SurAutre());
  EXPECT_EQ(drag->CalculerRetour(), 9);
  EXPECT_EQ(drag->TexteIndice(), u"Impossible d'ajouter ici"_qs);
  EXPECT_EQ(drag->Icone().FCodeChar, 0);

  decision = [](TDragControlOrvane& d) {
    d.SetLookDragAction(dlaInsererDedans);
    d.SetAcceptDrag(true);
    d.Hint = u"Dans le groupe 2"_qs;
  };
  Aller(SurAutre() + QPoint(5, 5));
  EXPECT_EQ(drag->TexteIndice(), u"Dans le groupe 2"_qs);
  EXPECT_EQ(drag->Icone().FCodeChar, C_icon_signin);
  drag->HintParDefaut();
  // Recomposed by hand instead of by a move: a move would run the handler, which sets Hint again.
  drag->RecreateImgDrag(autre.get(), dsDragMove);
  EXPECT_EQ(drag->TexteIndice(), u"Déposer dedans"_qs);

  decision = [](TDragControlOrvane& d) {
    d.SetLookDragAction(dlaDeplacement);
    d.SetAcceptDrag(true);
    d.SetIcone(TypeInfoChar::CreateBasic(C_icon_plus, clBlue, efsNormal, rNormal));
  };
  Aller(SurAutre() + QPoint(10, 10));
  // The accepted move, kind 2, supplies the text, but its usual C_icon_exchange does not replace
  // the glyph the handler chose.
  EXPECT_EQ(drag->TexteIndice(), u"Déplacement"_qs);
  EXPECT_EQ(drag->Icone().FCodeChar, C_icon_plus);
  // Ended while decision still exists; TearDown's own cancel comes after this local is gone, and
  // the list's handler still refers to it.
  AnnulerGlisser();
}

TEST_F(ObjetGlisserLignes, SansTitrePasDeRetourCompose) {
  origine->Titre.clear();
  TDragControlOrvane* drag = Commencer();
  ASSERT_NE(drag, nullptr);
  Aller(SurAutre());
  Aller(SurCorbeille());
  EXPECT_TRUE(drag->ImageRetour().isNull());
  EXPECT_TRUE(drag->DragImage().isNull());
  EXPECT_EQ(drag->FenetreRetour(), nullptr);
}

// Out of the origin onto the other list (which changes the title and the
// width), onto the bin, and back: the title and width given at the start.
TEST_F(ObjetGlisserLignes, RetourSurLOrigineRendLeTitre) {
  autre->Decider = [](TDragControlOrvane& d) {
    d.Title = u"Autre chose"_qs;
    d.DefaultWidth = 100;
  };
  struct Cas {
    const char* nom;
    std::vector<QPoint> chemin;
  };
  for (const Cas& c : std::vector<Cas>{{"autre liste", {SurAutre(), SurOrigine()}},
                                       {"autre liste puis corbeille", {SurAutre(), SurCorbeille(), SurOrigine()}},
                                       {"corbeille puis autre liste", {SurCorbeille(), SurAutre(), SurOrigine()}}}) {
    TDragControlOrvane* drag = Commencer();
    ASSERT_NE(drag, nullptr) << c.nom;
    Aller(SurOrigine() + QPoint(3, 3));
    for (size_t i = 0; i + 1 < c.chemin.size(); ++i) {
      Aller(c.chemin[i]);
      if (c.chemin[i] == SurAutre()) {
        EXPECT_EQ(drag->Title, u"Autre chose"_qs) << c.nom;
      }
    }
    Aller(c.chemin.back());
    EXPECT_EQ(drag->Title, u"3 lignes"_qs) << c.nom;
    EXPECT_EQ(drag->DefaultWidth, 240) << c.nom;
    AnnulerGlisser();
  }
}

TEST_F(ObjetGlisserLignes, ChangementDeCibleAnnonce) {
  std::vector<QObject*> cibles;
  TDragControlOrvane* drag = Commencer();
  ASSERT_NE(drag, nullptr);
  drag->OnNotifyTargetChange = [&](QObject* cible) { cibles.push_back(cible); };
  Aller(SurCorbeille());
  Aller(SurCorbeille() + QPoint(4, 4));
  Aller(NullePart());
  // Three moves give two notices: the second stays on the bin and announces nothing, and leaving
  // for empty space is announced as nullptr.
  EXPECT_EQ(cibles, (std::vector<QObject*>{corbeille.get(), nullptr}));
  // The lambda refers to the local vector, which is gone when TearDown cancels the drag; a notice
  // at that moment would write to a destroyed object.
  drag->OnNotifyTargetChange = nullptr;
}

// The picture: the framed title over the framed hint, magenta around.
TEST_F(ObjetGlisserLignes, ImageComposee) {
  origine->Decider = [](TDragControlOrvane& d) {
    d.SetLookDragAction(dlaChangerPosition);
    d.SetAcceptDrag(true);
    d.OverlayLine = TDragControlOrvane::dlpTop;
  };
  TDragControlOrvane* drag = Commencer();
  ASSERT_NE(drag, nullptr);
  Aller(SurOrigine());
  EXPECT_EQ(drag->TexteIndice(), u"Déplacer au-dessus"_qs);
  const QImage image = drag->ImageRetour();
  ASSERT_FALSE(image.isNull());
  // The hint frame begins at c, half the cursor's width, so the pixel checks below follow the
  // system's cursor size.
  const int32_t c = MetriqueSysteme(SM_CXCURSOR) / 2;
  const int32_t m = MettreAEchelle(5);
  EXPECT_EQ(drag->PointChaud(), QPoint(-m, -m));
  // The title frame: silver at its top-left corner, white inside.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
  // Left of the hint frame, below the title: transparent.
  EXPECT_EQ(image.pixelColor(0, image.height() - 1), QColor(255, 0, 255));
  // The hint frame's left edge, grey, at x = c.
  EXPECT_EQ(image.pixelColor(c, image.height() - 2), QColor(0x80, 0x80, 0x80));
  // The hint's glyph and text are painted inside its frame.
  int32_t encre = 0;
  for (int y = std::max(0, image.height() - 16); y < image.height() - 2; ++y)
    for (int x = c + 2; x < image.width() - 2; ++x) {
      const QColor p = image.pixelColor(x, y);
      // Counts what is neither background nor frame. Smoothed text gives many shades, so a loose
      // minimum is used instead of exact colours.
      if (p != QColor(Qt::white) && p != QColor(255, 0, 255) && p != QColor(0x80, 0x80, 0x80)) ++encre;
    }
  EXPECT_GT(encre, 20);
  // The feedback window shows that picture beside the cursor.
  ASSERT_NE(drag->FenetreRetour(), nullptr);
  EXPECT_EQ(drag->FenetreRetour()->size(), image.size());
}

// An HTML title is laid out within the width in its brackets, else the
// scaled default width.
TEST_F(ObjetGlisserLignes, TitreHTML) {
  const QString texte =
      u"<b>Lignes</b> choisies pour le déplacement vers le groupe des serveurs de la salle des professeurs, "
      u"avec leurs bases, leurs utilisateurs connectés et les sauvegardes de la semaine passée"_qs;
  const int32_t c = MetriqueSysteme(SM_CXCURSOR) / 2;
  const int32_t m = MettreAEchelle(5);
  struct Cas {
    QString titre;
    int32_t largeurMax;
  };
  std::vector<int32_t> hauteurs;
  for (const Cas& cas : std::vector<Cas>{{MarquerTexteHTML(texte, 100), 100},
                                         {MarquerTexteHTML(texte, 180), 180},
                                         {QString::fromUtf16(kMarqueurTexteHTML) + texte, MettreAEchelle(240)}}) {
    QWidget controle;
    // dlaAucun gives kind 0, which has no text, so the picture holds the title alone and its
    // height depends on the wrapping.
    TDragControlOrvane drag(&controle, dlaAucun);
    drag.Title = cas.titre;
    drag.RecreateImgDrag(&controle, dsDragMove);
    const QImage& image = drag.ImageRetour();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(drag.TexteIndice().isEmpty());
    EXPECT_LE(image.width(), c + cas.largeurMax + 2 * m) << cas.largeurMax;
    // Lines break between words and may stop short of the limit, hence a range: for 100 the
    // picture is between c + 50 + 2m and c + 100 + 2m wide.
    EXPECT_GT(image.width(), c + cas.largeurMax / 2 + 2 * m) << cas.largeurMax;
    hauteurs.push_back(image.height());
  }
  // Same text, so a narrower limit needs more lines: 100 is taller than 180, which is taller than
  // the scaled 240.
  EXPECT_GT(hauteurs[0], hauteurs[1]);
  EXPECT_GT(hauteurs[1], hauteurs[2]);
}

TEST_F(ObjetGlisserLignes, CurseursSansImagesDeGlisser) {
  const std::vector<std::pair<int32_t, int32_t>> table = {{0, crDrag}, {1, 42}, {2, 40}, {3, 38}, {4, 39},  {5, 38},
                                                          {6, 41},     {7, 38}, {8, 31}, {9, 38}, {10, 42}, {11, 38}};
  for (const auto& [genre, curseur] : table) EXPECT_EQ(TDragControlOrvane::CurseurRetour(genre), curseur) << genre;

  TDragControlOrvane* drag = Commencer();
  ASSERT_NE(drag, nullptr);
  // A real target is needed: over nothing, a move would be kind 0 and the last check would not get
  // 40.
  Aller(SurCorbeille());
  EXPECT_EQ(drag->GetDragCursor(false, 0, 0), crDefault);
  RestrictionsApiWindows().SansSupportDragImageList = true;
  drag->SetLookDragAction(dlaSuppression);
  EXPECT_EQ(drag->GetDragCursor(false, 0, 0), 42);
  drag->SetLookDragAction(dlaDeplacement);
  drag->SetAcceptDrag(true);
  EXPECT_EQ(drag->GetDragCursor(true, 0, 0), 40);
}

}  // namespace
}  // namespace orvane
