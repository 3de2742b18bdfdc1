/*
 * Tests the smart search field and the list that drops down under it. PositionListe is checked
 * alone, from a table of input and expected rectangles. The other tests share a fixture that types
 * into a real field in a shown window, lets the queued search run, then reads the rows, the
 * selected row and what the field's callbacks recorded. Because the search is posted, events have
 * to be processed between typing and checking. Row order depends on the typed text: row 0 is "Le
 * Mans" for "le mans" but "Mans le" for "mans".
 */
#include "ui/forms/choix/champ_recherche_intelligente.h"

#include "testing/ecrans/evenements_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/ecrans.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using test::TraiterEvenements;

TEST(SmartSearch, PositionDeLaListe) {
  // Only the inputs that vary are stored per case. The row height of 16, the MaxResults of 8 and
  // the scroll bar width of 17 are set in the loop below, and the expected sums depend on them.
  struct Cas {
    const char* nom;
    QRect champ;
    QRect moniteur;
    int32_t lignes, largeurTexte;
    bool autosize;
    int32_t previewLargeur, previewHauteur;
    bool preview, previewADroite;
    QRect attendu;
  };
  const QRect ecran(0, 0, 1920, 1080);
  // The first case gives the base sums: x = 300 - 2 = 298, y = 100 + 20 - 1 = 119, height = 3 rows
  // * 16 + 2 = 50. With autosizing, a longest text of 250 widens the list to 250 + 4 = 254. Ten
  // rows exceed MaxResults, so the scroll bar widens the list to 200 + 17 = 217, while the height
  // still counts ten rows: 10 * 16 + 2 = 162.
  const std::vector<Cas> cas = {
      {"sous le champ, a sa largeur",
       {300, 100, 200, 20},
       ecran,
       3,
       150,
       true,
       0,
       0,
       false,
       false,
       {298, 119, 200, 50}},
      {"elargie a la ligne la plus longue",
       {300, 100, 200, 20},
       ecran,
       3,
       250,
       true,
       0,
       0,
       false,
       false,
       {298, 119, 254, 50}},
      {"sans AutosizeListWidth", {300, 100, 200, 20}, ecran, 3, 250, false, 0, 0, false, false, {298, 119, 200, 50}},
      {"plus de lignes que MaxResults: l'ascenseur",
       {300, 100, 200, 20},
       ecran,
       10,
       150,
       true,
       0,
       0,
       false,
       false,
       {298, 119, 217, 162}},
      {"ne tient pas dessous: au-dessus du champ",
       {300, 1000, 200, 20},
       ecran,
       8,
       150,
       true,
       0,
       0,
       false,
       false,
       {298, 870, 200, 130}},
      {"limitee au plus grand espace",
       {300, 280, 200, 20},
       {0, 0, 1920, 600},
       8,
       150,
       true,
       0,
       0,
       false,
       false,
       {298, 299, 200, 130}},
      {"trop haute: l'espace du dessous",
       {300, 280, 200, 20},
       {0, 0, 1920, 600},
       40,
       150,
       true,
       0,
       0,
       false,
       false,
       {298, 299, 217, 301}},
      {"gardee dans le moniteur a droite",
       {1800, 100, 100, 20},
       ecran,
       3,
       300,
       true,
       0,
       0,
       false,
       false,
       {1616, 119, 304, 50}},
      {"previsualiseur a gauche",
       {300, 100, 200, 20},
       ecran,
       3,
       150,
       true,
       120,
       200,
       true,
       false,
       {177, 119, 320, 202}},
      {"previsualiseur a droite", {300, 100, 200, 20}, ecran, 3, 150, true, 120, 20, true, true, {298, 119, 320, 50}},
      {"second moniteur",
       {2200, 100, 200, 20},
       {1920, 0, 1280, 1024},
       3,
       150,
       true,
       0,
       0,
       false,
       false,
       {2198, 119, 200, 50}},
  };
  // The monitor's edges then correct the base sums. For the field at y = 1000, eight rows need 130
  // pixels and only 1080 - 1019 = 61 remain below, so the list goes above, at 1000 - 130 = 870.
  // Forty rows would need 642 and fit on neither side: the list takes the 600 - 299 = 301 pixels
  // below, which is more than the 280 above. Near the right edge, x is pulled back to 1920 - 304 =
  // 1616.
  for (const Cas& c : cas) {
    TParametresPositionListe p;
    p.Champ = c.champ;
    p.Moniteur = c.moniteur;
    p.Lignes = c.lignes;
    p.HauteurLigne = 16;
    p.LargeurTexteMax = c.largeurTexte;
    p.AutosizeListWidth = c.autosize;
    p.MaxResults = 8;
    p.LargeurAscenseur = 17;
    // A previewer 120 wide on the left moves x by 121, from 298 to 177, and widens the whole to
    // 200 + 120 = 320; on the right x stays at 298. The height follows the taller part: 200 + 2 =
    // 202 for the tall previewer, but the rows' 50 when the previewer needs only 20 + 2.
    p.Previsualisation = c.preview;
    p.LargeurPreview = c.previewLargeur;
    p.HauteurPreview = c.previewHauteur;
    p.PreviewADroite = c.previewADroite;
    EXPECT_EQ(PositionListe(p), c.attendu) << c.nom;
  }
}

// Holds a window with the search field and a plain second field, which is there to take the focus
// away. Both are children of fenetre_, which deletes them. The callbacks feed counters and a list
// of searches, so a test can also prove that something did not happen.
class ChampRecherche : public ::testing::Test {
 protected:
  void SetUp() override {
    fenetre_.resize(600, 400);
    champ_ = new TOvSmartSearch(&fenetre_);
    champ_->setGeometry(20, 20, 200, 20);
    autre_ = new TOvEdit(&fenetre_);
    autre_->setGeometry(20, 100, 200, 20);
    // The five entries are added within one update block. The object attached to each is the
    // length of its text, which lets a test check that the object came along with the chosen text:
    // 7 for "Le Mans".
    champ_->DebutMiseAJour();
    for (const QString& e : {u"Le Mans"_qs, u"Stade Le Mans"_qs, u"Le Grand Mans"_qs, u"Mans le"_qs, u"Paris"_qs})
      champ_->Ajouter(e, e.size());
    champ_->FinMiseAJour();
    // Each finished search is recorded as text and number of results, for instance "le mans:4" or,
    // for an emptied field, ":0".
    champ_->OnSearchDone = [this](QObject*, const QString& texte, const TSearchResults& r) {
      recherches_.append(texte + u':' + QString::number(r.size()));
    };
    champ_->OnItemSelected = [this](QObject*) { ++choix_; };
    champ_->OnButtonDown = [this](QObject*) { ++boutonBas_; };
    fenetre_.show();
    fenetre_.activateWindow();
    // Several tests check that the field keeps the focus while the list is open, so the window is
    // activated and the field focused first; the events are then processed for this to take
    // effect.
    champ_->setFocus();
    TraiterEvenements();
  }

  // Replaces the whole text in one change instead of typing key by key, then processes the events
  // so that the queued search has run on return.
  void Taper(const QString& texte) {
    champ_->setText(texte);
    TraiterEvenements();
  }
  // Sends the press straight to the field, whichever widget has the focus. No release follows.
  void Touche(int touche) {
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    QApplication::sendEvent(champ_, &appui);
    TraiterEvenements();
  }
  TOvListBoxForm* Liste() const { return champ_->ListBoxForm(); }
  // Reads the rows whether the list is visible or not, because a hidden list can still hold the
  // rows of the last search.
  QStringList Lignes() const {
    QStringList lignes;
    for (int i = 0; i < Liste()->ListBox()->count(); ++i) lignes.append(Liste()->ListBox()->item(i)->text());
    return lignes;
  }
  int Ligne() const { return Liste()->ListBox()->currentRow(); }

  // Declared before fenetre_, so the fixed 1920 by 1080 screen exists before the window is built
  // and is destroyed after it.
  TEcransFixes ecrans_{{QRect(0, 0, 1920, 1080)}};
  QWidget fenetre_;
  TOvSmartSearch* champ_ = nullptr;
  TOvEdit* autre_ = nullptr;
  QStringList recherches_;
  int choix_ = 0;
  int boutonBas_ = 0;
};

TEST_F(ChampRecherche, ProprietesEtInterface) {
  EXPECT_EQ(champ_->MaxResults(), 8);
  EXPECT_EQ(champ_->DropDownItemHeight(), 16);
  // A height of 10 leaves the 16 in place, whereas 24 is accepted as given.
  champ_->SetDropDownItemHeight(10);
  EXPECT_EQ(champ_->DropDownItemHeight(), 16);
  champ_->SetDropDownItemHeight(24);
  EXPECT_EQ(champ_->DropDownItemHeight(), 24);
  EXPECT_EQ(champ_->SearchDepth(), sdPosIndependant);
  EXPECT_EQ(champ_->MinSearchLength(), 2);
  EXPECT_TRUE(champ_->AcceptDropDown());
  EXPECT_FALSE(champ_->AutoComplete());
  void* acces = nullptr;
  ASSERT_EQ(champ_->QueryInterface(IAccesSmartSearch::IID, &acces), S_OK);
  // The entry added through the interface joins the fixture's five, hence the six elements
  // expected next.
  static_cast<IAccesSmartSearch*>(acces)->Ajouter(u"Le Mans Nord"_qs, {});
  EXPECT_EQ(champ_->Elements().size(), 6);
  EXPECT_EQ(Liste()->ListBox()->objectName(), u"ListBox"_qs);
  EXPECT_EQ(Liste()->Preview()->objectName(), u"Preview"_qs);
  EXPECT_FALSE(Liste()->Preview()->isVisible());
}

// Checks that the list opens only once events are processed, and that typing can go on while it is
// open. The range {6, 7} expected at the end is a start and a length: in "Stade Le Mans" the match
// starts at character 6, counted from 0, and runs for 7.
TEST_F(ChampRecherche, ListePosteeSansPrendreLeFocus) {
  champ_->setText(u"le mans"_qs);
  // The search is queued: nothing yet.
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_TRUE(recherches_.isEmpty());
  TraiterEvenements();
  EXPECT_TRUE(Liste()->isVisible());
  // The four entries holding both words are found in whatever order the words stand; "Paris" is
  // left out. The entry that equals the text comes first.
  EXPECT_EQ(Lignes(), (QStringList{u"Le Mans"_qs, u"Stade Le Mans"_qs, u"Le Grand Mans"_qs, u"Mans le"_qs}));
  EXPECT_EQ(recherches_, QStringList{u"le mans:4"_qs});
  EXPECT_EQ(Ligne(), 0);
  // The list is a window of its own, so several settings together keep the keyboard in the field:
  // it is shown without activation, refuses the focus, and its list box has no focus policy.
  // Losing one of them could send the next key to the list.
  EXPECT_TRUE(champ_->hasFocus());
  EXPECT_EQ(QApplication::focusWidget(), champ_);
  EXPECT_TRUE(Liste()->isWindow());
  EXPECT_TRUE(Liste()->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(Liste()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(Liste()->ListBox()->focusPolicy(), Qt::NoFocus);
  // Under the field, one pixel over its lower edge.
  const QPoint coin = champ_->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(Liste()->geometry().topLeft(), QPoint(coin.x() - 2, coin.y() + champ_->height() - 1));
  // Highlighting of the selected row is off; another row shows its mask.
  EXPECT_EQ(Liste()->PlagesLigne(1), (std::vector<TPlageSurlignee>{{6, 7}}));
}

// Separates two outcomes that both hide the list: a text under the MinSearchLength of 2 leaves the
// four old rows in place, while an empty text removes them too.
TEST_F(ChampRecherche, TexteCourtPuisEfface) {
  Taper(u"le mans"_qs);
  ASSERT_TRUE(Liste()->isVisible());
  Taper(u"l"_qs);
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_EQ(Lignes().size(), 4);
  Taper(QString());
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_TRUE(Lignes().isEmpty());
  EXPECT_TRUE(champ_->hasFocus());
}

TEST_F(ChampRecherche, Touches) {
  Taper(u"mans"_qs);
  ASSERT_EQ(Lignes().size(), 4);
  ASSERT_EQ(Ligne(), 0);
  struct Etape {
    const char* nom;
    int touche;
    bool visible;
    int ligne;
  };
  // Set after the search has run: the four rows stay, and the page keys now move by 2.
  champ_->SetMaxResults(2);
  // The steps share one list, each starting from the row the previous one left. From 0 the row
  // goes to 1, then 1 + 2 = 3, stays on 3 as the last row, returns to 1, and 1 - 2 stops at 0. Up
  // on row 0 closes the list; the next Down only reopens it and does not move the row. Inserting
  // or reordering steps changes every row expected after them.
  const std::vector<Etape> etapes = {
      {"bas: une ligne", Qt::Key_Down, true, 1},
      {"page bas: MaxResults lignes", Qt::Key_PageDown, true, 3},
      {"page bas: pas sous la derniere", Qt::Key_PageDown, true, 3},
      {"page haut", Qt::Key_PageUp, true, 1},
      {"page haut: pas au-dessus de la premiere", Qt::Key_PageUp, true, 0},
      {"haut sur la premiere: fermee sans choix", Qt::Key_Up, false, 0},
      {"bas: rouverte", Qt::Key_Down, true, 0},
      {"echap: fermee", Qt::Key_Escape, false, 0},
  };
  for (const Etape& e : etapes) {
    Touche(e.touche);
    EXPECT_EQ(Liste()->isVisible(), e.visible) << e.nom;
    EXPECT_EQ(Ligne(), e.ligne) << e.nom;
    EXPECT_TRUE(champ_->hasFocus()) << e.nom;
  }
  // Moving through the rows and closing the list chooses nothing, and leaves both the text and the
  // cursor at its end alone.
  EXPECT_EQ(choix_, 0);
  EXPECT_EQ(champ_->text(), u"mans"_qs);
  EXPECT_EQ(champ_->cursorPosition(), 4);

  // Return chooses the selected row, without a new search.
  Touche(Qt::Key_Down);
  // The first Down reopened the list on row 0; this one moves to row 1.
  Touche(Qt::Key_Down);
  ASSERT_EQ(Ligne(), 1);
  // Choosing writes "Le Mans" into the field. The count taken here shows that this write does not
  // start a search, as typed text would.
  const qsizetype recherches = recherches_.size();
  Touche(Qt::Key_Return);
  EXPECT_FALSE(Liste()->isVisible());
  // "Mans le" 49, "Le Mans" 46, then "Le Grand Mans" and "Stade Le Mans" 40.
  EXPECT_EQ(champ_->text(), u"Le Mans"_qs);
  EXPECT_EQ(champ_->ElementSelectionne(), u"Le Mans"_qs);
  EXPECT_EQ(champ_->ObjetSelectionne().toInt(), 7);
  EXPECT_EQ(champ_->cursorPosition(), 7);
  EXPECT_EQ(choix_, 1);
  EXPECT_EQ(recherches_.size(), recherches);

  // Down without AcceptDropDown goes to the field.
  champ_->SetAcceptDropDown(false);
  Touche(Qt::Key_Down);
  EXPECT_FALSE(Liste()->isVisible());
}

// A field that never drops down reports the same results with an empty
// list; its rows come back once it may drop down, and emptying the text
// still reports the choice of none.
TEST_F(ChampRecherche, SansListeDeroulanteMemesResultats) {
  struct Saisie {
    QString texte;
    QStringList lignes;  // with the list
  };
  const std::vector<Saisie> saisies = {
      {u"mans"_qs, {u"Mans le"_qs, u"Le Mans"_qs, u"Le Grand Mans"_qs, u"Stade Le Mans"_qs}},
      {u"le mans"_qs, {u"Le Mans"_qs, u"Stade Le Mans"_qs, u"Le Grand Mans"_qs, u"Mans le"_qs}},
      {u"paris"_qs, {u"Paris"_qs}},
      {u"lyon"_qs, {}},
  };
  // What the first pass reported for each text, kept as the reference for the second pass, in
  // which the list may not drop down.
  std::vector<QStringList> avecListe;
  for (const Saisie& s : saisies) {
    Taper(s.texte);
    EXPECT_EQ(Lignes(), s.lignes) << s.texte.toStdString();
    avecListe.push_back(recherches_);
    recherches_.clear();
  }
  // The second pass starts from an empty field, like the first one, and recherches_ is cleared
  // afterwards so that nothing recorded while emptying it is compared.
  Taper(QString());
  champ_->SetAcceptDropDown(false);
  recherches_.clear();
  for (size_t i = 0; i < saisies.size(); ++i) {
    Taper(saisies[i].texte);
    EXPECT_EQ(recherches_, avecListe[i]) << saisies[i].texte.toStdString();
    EXPECT_TRUE(Lignes().isEmpty());
    EXPECT_FALSE(Liste()->isVisible());
    recherches_.clear();
  }
  // The search has run although no row was filled in. Once dropping down is allowed again, Down
  // alone brings up the four rows, with no new typing.
  Taper(u"mans"_qs);
  Touche(Qt::Key_Down);
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_TRUE(Lignes().isEmpty());
  champ_->SetAcceptDropDown(true);
  Touche(Qt::Key_Down);
  EXPECT_TRUE(Liste()->isVisible());
  EXPECT_EQ(Lignes(), saisies[0].lignes);
  Touche(Qt::Key_Escape);

  champ_->SetAcceptDropDown(false);
  Taper(u"le mans"_qs);
  // Compared as a difference, since the steps above may already have counted choices.
  const int choix = choix_;
  Taper(QString());
  EXPECT_EQ(choix_, choix + 1);
  EXPECT_FALSE(champ_->ObjetSelectionne().isValid());
}

TEST_F(ChampRecherche, ClicSurUneLigne) {
  Taper(u"mans"_qs);
  ASSERT_TRUE(Liste()->isVisible());
  QWidget* vue = Liste()->ListBox()->viewport();
  // visualRect answers in viewport coordinates, so the mouse events go to the viewport and not to
  // the list box. Row 2 for "mans" is "Le Grand Mans".
  const QPoint point = Liste()->ListBox()->visualRect(Liste()->ListBox()->model()->index(2, 0)).center();
  QMouseEvent appui(QEvent::MouseButtonPress, point, vue->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(vue, &appui);
  EXPECT_TRUE(Liste()->SourisEnfoncee());
  // The button that caused the event is the left one, but none is held any more, hence NoButton as
  // the state. The choice is read after this release, not after the press.
  QMouseEvent relache(QEvent::MouseButtonRelease, point, vue->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(vue, &relache);
  TraiterEvenements();
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_EQ(champ_->text(), u"Le Grand Mans"_qs);
  EXPECT_EQ(choix_, 1);
  EXPECT_TRUE(champ_->hasFocus());
}

TEST_F(ChampRecherche, BoutonDeRemiseAZero) {
  EXPECT_TRUE(champ_->AvecBouton());
  EXPECT_FALSE(champ_->BoutonActif());
  Taper(u"mans"_qs);
  EXPECT_TRUE(champ_->BoutonActif());
  ASSERT_TRUE(Liste()->isVisible());
  // The reset empties the text and the last searched text together, and is reported as an empty
  // search. OnButtonDown is not called for it, so boutonBas_ stays at 0.
  champ_->BoutonEnfonce();
  TraiterEvenements();
  EXPECT_TRUE(champ_->text().isEmpty());
  EXPECT_TRUE(champ_->DernierTexteRecherche().isEmpty());
  EXPECT_FALSE(Liste()->isVisible());
  EXPECT_EQ(recherches_.last(), u":0"_qs);
  EXPECT_EQ(boutonBas_, 0);

  // The text is empty from here on. AlwaysShowButton alone gives the field a button that is not
  // active; together with ShowResetButton the button is active even with nothing to erase, unlike
  // at the start of the test.
  champ_->SetShowResetButton(false);
  EXPECT_FALSE(champ_->AvecBouton());
  champ_->SetAlwaysShowButton(true);
  EXPECT_TRUE(champ_->AvecBouton());
  // Shown only with ShowResetButton.
  EXPECT_FALSE(champ_->BoutonActif());
  champ_->SetShowResetButton(true);
  EXPECT_TRUE(champ_->BoutonActif());
}

TEST_F(ChampRecherche, TexteEcritSansRecherche) {
  int changements = 0;
  champ_->OnChange = [&](QObject*) { ++changements; };
  // Neither OnChange nor a search follows this call, yet the text counts as the current one:
  // typing "le mans" next is no change, and "le man" is the first.
  champ_->SetTextSansRecherche(u"le mans"_qs);
  TraiterEvenements();
  EXPECT_EQ(changements, 0);
  EXPECT_TRUE(recherches_.isEmpty());
  EXPECT_FALSE(Liste()->isVisible());
  Taper(u"le mans"_qs);
  EXPECT_EQ(changements, 0);  // the same text: no change
  Taper(u"le man"_qs);
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(recherches_.size(), 1);
}

TEST_F(ChampRecherche, FermeeParLaDesactivationUnMenuEtLaPerteDuFocus) {
  Taper(u"mans"_qs);
  ASSERT_TRUE(Liste()->isVisible());
  // Emitted by hand to stand for the program losing activation. The list has to close within the
  // signal itself, as no events are processed before the check.
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(Liste()->isVisible());

  Touche(Qt::Key_Down);
  ASSERT_TRUE(Liste()->isVisible());
  QMenu menu;
  menu.addAction(u"Copier"_qs);
  menu.popup(QPoint(500, 500));
  TraiterEvenements();
  EXPECT_FALSE(Liste()->isVisible());
  menu.close();
  // The focus goes back to the field so that the last part, which moves it to autre_, starts from
  // a field that really has it.
  champ_->setFocus();
  TraiterEvenements();

  Touche(Qt::Key_Down);
  ASSERT_TRUE(Liste()->isVisible());
  autre_->setFocus();
  TraiterEvenements();
  EXPECT_FALSE(Liste()->isVisible());
  // None of the three ways of closing the list counts as a choice.
  EXPECT_EQ(choix_, 0);
}

TEST_F(ChampRecherche, ProfondeurPersonnaliseeEtMiseAJourDesValeurs) {
  champ_->SetSearchDepth(sdCustom);
  // With sdCustom the owner supplies the entries for the typed text. Vider has to come first, or
  // the fixture's five entries would stay among the new ones. The list opens although "x" has one
  // character, under the default MinSearchLength of 2.
  champ_->OnUpdateValueNeeded = [this](QObject*, const QString& texte) {
    champ_->Vider();
    champ_->Ajouter(texte + u" 1"_qs);
    champ_->Ajouter(texte + u" 2"_qs);
  };
  Taper(u"x"_qs);
  EXPECT_TRUE(Liste()->isVisible());
  EXPECT_EQ(Lignes(), (QStringList{u"x 1"_qs, u"x 2"_qs}));
  // Without a result, the words of the text are highlighted.
  EXPECT_EQ(Liste()->PlagesLigne(1), (std::vector<TPlageSurlignee>{{0, 1}}));
}

TEST_F(ChampRecherche, DessinDesLignes) {
  Taper(u"mans"_qs);
  ASSERT_EQ(Lignes().at(1), u"Le Mans"_qs);
  TOvListBox* liste = Liste()->ListBox();
  EXPECT_EQ(liste->visualRect(liste->model()->index(1, 0)).height(), Liste()->HauteurLigne());
  // Grabs the viewport again at each call, so it sees the effect of the last setter. The position
  // is computed in logical pixels and scaled, because the grabbed image is in device pixels.
  // Reading one pixel below the row's top stays clear of the letters.
  const auto pixel = [liste](int ligne, int x) {
    const QImage image = liste->viewport()->grab().toImage();
    const QRect r = liste->visualRect(liste->model()->index(ligne, 0));
    const qreal echelle = image.devicePixelRatio();
    return image.pixelColor(QPoint(int((r.left() + x) * echelle), int((r.top() + 1) * echelle)));
  };
  // "Le Mans": "MANS" matched from its fourth character.
  const int32_t debut = 2 + QFontMetrics(liste->font()).horizontalAdvance(u"Le "_qs);
  // The light blue of highlighted words. It is looked for 2 pixels inside the matched word, while
  // x = 1 lies left of the text, where the plain background has to show.
  const QColor surligne(173, 216, 230);
  EXPECT_EQ(pixel(1, debut + 2), surligne);
  EXPECT_EQ(pixel(1, 1), CouleurQt(CouleurFondContenu()));
  // The selected row: its own colours, no highlighting.
  ASSERT_EQ(Ligne(), 0);
  EXPECT_EQ(pixel(0, 3), CouleurQt(CouleurSelection()));
  // Without HighLightWords, or when the owner draws the row, nothing is highlighted.
  champ_->SetHighLightWords(false);
  EXPECT_EQ(pixel(1, debut + 2), CouleurQt(CouleurFondContenu()));
  champ_->SetHighLightWords(true);
  int appels = 0;
  // parDefaut is passed by reference: setting it to false says that the handler drew the row
  // itself. This one paints nothing, so the plain background is what remains.
  champ_->OnDropDownDrawItem = [&](QObject*, TCanvas&, int32_t, const QString&, const QVariant& objet, const QRect&,
                                   bool, std::optional<TGraphic>&, TypeInfoChar&, bool& parDefaut) {
    ++appels;
    EXPECT_TRUE(objet.isValid());
    parDefaut = false;
  };
  EXPECT_EQ(pixel(1, debut + 2), CouleurQt(CouleurFondContenu()));
  EXPECT_GT(appels, 0);
}

TEST_F(ChampRecherche, ChangementDElementEtSuiviDeLaSouris) {
  QStringList changements;
  // With no previewer set, moving to a row by hovering does not reach this callback: the only text
  // recorded at the end is the empty one sent when the field is erased.
  champ_->OnDropDownChange = [&](QObject*, const QString& texte, const QVariant&, QWidget*, int32_t&) {
    changements.append(texte);
  };
  champ_->SetShowHint(true);
  Taper(u"mans"_qs);
  ASSERT_TRUE(Liste()->isVisible());
  // Hot tracking: the row under the pointer gets selected, nothing chosen.
  QWidget* vue = Liste()->ListBox()->viewport();
  const QPoint point = Liste()->ListBox()->visualRect(Liste()->ListBox()->model()->index(2, 0)).center();
  QMouseEvent mouvement(QEvent::MouseMove, point, vue->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(vue, &mouvement);
  TraiterEvenements();
  EXPECT_EQ(Ligne(), 2);
  EXPECT_TRUE(Liste()->isVisible());
  EXPECT_EQ(choix_, 0);
  EXPECT_EQ(Liste()->ListBox()->item(2)->toolTip(), Lignes().at(2));
  // Erasing the text: the rows go, the field is told that nothing is selected.
  Taper(QString());
  EXPECT_TRUE(Lignes().isEmpty());
  EXPECT_EQ(changements, QStringList{QString()});
  EXPECT_EQ(choix_, 1);
  EXPECT_TRUE(champ_->ElementSelectionne().isEmpty());
  EXPECT_FALSE(champ_->ObjetSelectionne().isValid());
}

TEST_F(ChampRecherche, CompletionAutomatique) {
  champ_->SetAutoComplete(true);
  Taper(u"mans"_qs);
  ASSERT_TRUE(Liste()->isVisible());
  // No row is selected in advance here, unlike the row 0 of the other tests, so Return has no
  // entry to choose and works on the typed text.
  EXPECT_EQ(Ligne(), -1);
  Touche(Qt::Key_Return);
  // A blank added for the next word, which searches again.
  EXPECT_EQ(champ_->text(), u"mans "_qs);
  EXPECT_EQ(champ_->cursorPosition(), 5);
  EXPECT_EQ(recherches_.last(), u"mans :4"_qs);
}

TEST_F(ChampRecherche, PasDeMenuContextuel) {
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), champ_->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(champ_, &menu);
  TraiterEvenements();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ChampRecherche, Previsualiseur) {
  QStringList montres;
  // hauteur goes both ways: the 200 written here replaces the height of 50 given to the preview
  // below, and leads to the list height of 200 + 2 = 202.
  champ_->OnDropDownChange = [&](QObject*, const QString& texte, const QVariant&, QWidget* previsualiseur,
                                 int32_t& hauteur) {
    EXPECT_NE(previsualiseur, nullptr);
    montres.append(texte);
    hauteur = 200;
  };
  // Created without a parent; SetPrevisualiseur places it under Preview(), which then deletes it
  // along with its other children.
  auto* apercu = new QWidget;
  Liste()->SetPrevisualiseur(apercu);
  Liste()->Preview()->resize(120, 50);
  // Leaves room on the left for the preview; closer to the screen's edge the list could be pushed
  // back and the expected x would differ.
  champ_->move(300, 20);
  Taper(u"mans"_qs);
  ASSERT_TRUE(Liste()->isVisible());
  EXPECT_TRUE(Liste()->Preview()->isVisible());
  EXPECT_EQ(apercu->parentWidget(), Liste()->Preview());
  // Hot tracking without ShowHint, the preview told of the selected row.
  EXPECT_TRUE(Liste()->ListBox()->hasMouseTracking());
  EXPECT_EQ(montres.last(), Lignes().at(0));
  const QPoint coin = champ_->mapToGlobal(QPoint(0, 0));
  // The same sums as in the PositionListe table: 2 pixels left of the field plus 121 for the
  // preview, and the field's 200 plus 120 as the width.
  EXPECT_EQ(Liste()->geometry(), QRect(coin.x() - 2 - 121, coin.y() + champ_->height() - 1, 200 + 120, 202));
}

}  // namespace
}  // namespace orvane
