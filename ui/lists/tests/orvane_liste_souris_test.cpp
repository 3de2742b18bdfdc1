// The grid's mouse as scenarios: where a press lands and in which state,
// against what the panel hears, what is selected, folded, edited, sorted or
// opened (a fake desktop opener writes what it was given), and the context
// menu.
#include "ui/lists/grille/orvane_liste.h"

#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/table_affichage_essai.h"
#include "ui/html/document_html.h"
#include "ui/drawing/bases/objet_glisser.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

using C = TListCoord;
using test::TTableAffichageEssai;

class TPanneauSourisEssai : public test::TPanneauListeEssai {
 public:
  bool LeverMouseDown = false;
  bool AutoriserLien = true;
  int32_t Tris = 0;
  bool PopupTraite = false;

  void BeforeMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) override {
    Appels.append(u"BeforeMouseDown"_qs);
  }
  void MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) override {
    Appels.append(u"MouseDown"_qs);
    // Thrown after the append, so the call is still recorded when the handler fails.
    if (LeverMouseDown) throw std::runtime_error("gestionnaire");
  }
  void MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) override { Appels.append(u"MouseUp"_qs); }
  bool HtmlBeforeBrowse(int32_t col, int32_t row, const QString& lien) override {
    Appels.append(u"HtmlBeforeBrowse %1,%2 %3"_qs.arg(col).arg(row).arg(lien));
    return AutoriserLien;
  }
  void HtmlNodeMouseUp(int32_t col, int32_t row, TAbstractInfoColonne*, const std::vector<const THtmlBlock*>&,
                       const std::vector<const THtmlInLine*>&) override {
    Appels.append(u"HtmlNodeMouseUp %1,%2"_qs.arg(col).arg(row));
  }
  int32_t NombreTris() override { return Tris; }
  void TriParTitre(const QString& nom) override { Appels.append(u"TriParTitre "_qs + nom); }
  // The button is recorded as its integer value, so a test compares against a plain number: a
  // click on bcPlus ends in " 0".
  bool BoutonCumulClick(Cardinal numero, TypeBoutonCumul bouton, const QRect&) override {
    Appels.append(u"BoutonCumulClick %1 %2"_qs.arg(numero).arg(int(bouton)));
    return true;
  }
  void MouseMove(Qt::KeyboardModifiers, const QPoint&) override { Appels.append(u"MouseMove"_qs); }
  void Click() override { Appels.append(u"Click"_qs); }
  void DblClick() override { Appels.append(u"DblClick"_qs); }
  void MouseEnter() override { Appels.append(u"MouseEnter"_qs); }
  void MouseLeave() override { Appels.append(u"MouseLeave"_qs); }
  bool RefuserDrag = false;
  QString TitreDrag;
  // The title goes back through the reference. An empty TitreDrag is a valid answer and means that
  // no drag starts.
  void DragTitle(const TListCoord& c, QString& titre) override {
    Appels.append(u"DragTitle %1,%2"_qs.arg(c.X).arg(c.Y));
    titre = TitreDrag;
  }
  // The default action is read here, while the grid is asking, because that is the value the drag
  // test checks. Returning false refuses the drag.
  bool DragCreate(const TListCoord& c, TDragControlOrvane* drag) override {
    Appels.append(u"DragCreate %1,%2 %3"_qs.arg(c.X).arg(c.Y).arg(int(drag->DefaultAction())));
    return !RefuserDrag;
  }
  void ContextPopup(const QPoint&, bool& traite) override {
    Appels.append(u"ContextPopup"_qs);
    traite = PopupTraite;
  }
};

// A column that describes the cells of some articles, and edits by a single click when asked.
class TColonneSouris : public TInfoColonne {
 public:
  std::map<int32_t, TypeInfosCell> Cellules;  // by row
  TypeActionEdition Action = aeDblClick;
  std::vector<C> Editions;
  std::function<void()> Pendant;

  // The grid asks by article number while the map is keyed by row, so each row is converted
  // through its line to an article at every call. An entry therefore belongs to a position on
  // screen, not to an article. False leaves the cell an ordinary one.
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    for (const auto& [row, cellule] : Cellules)
      if (Liste()->NumeroArticleDeLigne(Liste()->LigneDeRow(row)) == numero) {
        infos = cellule;
        return true;
      }
    return false;
  }
  TypeActionEdition GetActionEdition(Cardinal, int32_t) override { return Action; }
  // Editions is filled before Pendant runs, so a test can act in the middle of an edit, for
  // example by clicking again, and still find the edit that was open listed first. The edit then
  // ends with tvAucune as its key.
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& touche, bool&) override {
    Editions.push_back({col, row});
    if (Pendant) Pendant();
    touche = tvAucune;
  }
};

// Columns A..D of 64 (A fixed), a title row and ten articles: cell c at
// (65 c.X + 30, 19 c.Y + 9).
class SourisGrille : public ::testing::Test {
 protected:
  // The list only receives the address of panneau, which is declared before it. The interfaceur is
  // set after the columns are in place, then the number of lines.
  SourisGrille() : table(TTableAffichageEssai::Creer(test::ArticlesEssai(10))), liste(nullptr, &panneau) {
    for (const char* nom : {"A", "B", "C", "D"}) {
      auto colonne = std::make_unique<TColonneSouris>();
      colonne->CreateLargeur(QString::fromLatin1(nom), 64, QString());
      // A plain pointer is kept for the tests before release() gives the column away on the next
      // line; colonnes owns nothing.
      colonnes.push_back(colonne.get());
      liste.AjouterColonne(colonne.release());
    }
    liste.SetFixedCols(1);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(330, 240);
    liste.show();
    // Calls made while the grid was being set up and shown are dropped, so that a test starts from
    // an empty record.
    panneau.Appels.clear();
  }
  // The members are destroyed after this body, so the grid is still alive when the table is freed.
  // Detaching the interfaceur first keeps it from holding a pointer into a freed table.
  ~SourisGrille() override {
    liste.SetInterfaceur(nullptr);
    table->Free();
  }
  // Cell {2, 3} gives (160, 66). This holds while the columns keep their width of 64 and the grid
  // is not scrolled; a test that resizes or scrolls must use CellRect instead.
  static QPoint Point(const C& c) { return {65 * c.X + 30, 19 * c.Y + 9}; }
  // Press and release at the same point, with no move in between. A test that depends on hovering
  // must send the move itself.
  void Cliquer(QPoint p, Qt::KeyboardModifiers touches = {}, Qt::MouseButton bouton = Qt::LeftButton) {
    QTest::mousePress(&liste, bouton, touches, p);
    QTest::mouseRelease(&liste, bouton, touches, p);
  }
  // What the opener was given; empty when it did not run within the delay.
  QString Ouvert(int delaiMs = 10'000) {
    // The size is tested as well as the existence, since a file can exist before its text is
    // written. When nothing is expected, the whole delay is spent waiting, which is why those
    // tests pass 400 ms.
    test::AttendreQue([&] { return QFile::exists(sortie) && QFile(sortie).size() > 0; }, delaiMs);
    QFile f(sortie);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QString texte = QString::fromUtf8(f.readAll()).trimmed();
    f.close();
    // Removed once read, so the next call cannot take this result for its own.
    QFile::remove(sortie);
    return texte;
  }

  // The order of these members matters: sortie is built from racines, variable from sortie, and
  // liste from the address of panneau. Destruction runs the other way, so the grid goes before the
  // panel it points to.
  test::TRacinesTemporaires racines;
  QString sortie = racines.Racine() + u"/ouvert.txt"_qs;
  test::TOuvreurRemplace ouvreur{test::ProgrammeAuxiliaire()};
  test::TVariableEnvironnement variable{"OV_TEST_SORTIE", sortie.toUtf8()};
  TTableAffichageEssai* table;
  TPanneauSourisEssai panneau;
  TOrvaneListe liste;
  std::vector<TColonneSouris*> colonnes;
};

// Each case hovers the point, clears the record, then clicks, and compares three things: the
// relays heard, the articles selected and the notices received by two drawn controls placed
// elsewhere.
TEST_F(SourisGrille, OuTombeLAppui) {
  struct Cas {
    const char* nom;
    bool barreRecherche;
    QString texteRecherche;
    bool leverMouseDown;
    C clic;
    QStringList appels;  // the mouse relays and the search bar, in order
    // Article numbers, not rows. In this fixture they coincide: a click on row 3 selects article
    // 3.
    std::vector<Cardinal> selection;
    Qt::MouseButton bouton;
    std::optional<QPoint> bord;  // pressed on this border instead, hovered first
    bool controlesAvertis;       // each drawn control told once of the press
  };
  const QStringList normal{u"BeforeMouseDown"_qs, u"MouseDown"_qs, u"MouseUp"_qs};
  const Cas cas[] = {
      {"une cellule: selectionnee", false, {}, false, {2, 3}, normal, {3}, Qt::LeftButton, {}, true},
      {"barre de recherche ouverte et vide: fermee seulement",
       true,
       {},
       false,
       {2, 3},
       {u"FermerRecherche"_qs, u"MouseUp"_qs},
       {},
       Qt::LeftButton,
       {},
       true},
      {"barre de recherche avec un texte: appui ordinaire",
       true,
       u"x"_qs,
       false,
       {2, 3},
       normal,
       {3},
       Qt::LeftButton,
       {},
       true},
      {"OnMouseDown leve: avale, l'appui va au bout", false, {}, true, {2, 4}, normal, {4}, Qt::LeftButton, {}, true},
      {"bouton droit: la ligne selectionnee", false, {}, false, {2, 5}, normal, {5}, Qt::RightButton, {}, true},
      {"sur le bord d'une colonne: dimensionnement, controles non avertis",
       false,
       {},
       false,
       {},
       normal,
       {},
       Qt::LeftButton,
       QPoint(129, 5),
       false},
  };
  // Needed for the border case. With a step of 65 pixels, column 1 covers x 65 to 129 and column 2
  // starts at 130, so the press at (129, 5) lands on the edge between them, in the title row.
  liste.SetOptions(liste.Options() | goColSizing);
  // Two drawn controls away from the presses, each counting what it is told.
  std::vector<int32_t> avertis(2, 0);
  TDrawControl* controles[] = {
      liste.CreerBoutonTroisPoints(u"b"_qs, {}, {}, TypeZoneControle::Cellule),
      liste.CreerCaseACocher(u"c"_qs, u"Oui"_qs, {}, {}, TypeZoneControle::Cellule),
  };
  for (size_t i = 0; i < 2; ++i) {
    // Column 3, rows 8 and 9, while the cell cases press column 2, rows 3 to 5.
    liste.PlacerDrawControl(controles[i], liste.CellRect(3, 8 + static_cast<int32_t>(i), true), kAlignementGauche,
                            false, kAlignementCentre);
    // The index is captured by value because the loop variable changes; the counters are captured
    // by reference because they are read and reset in each case.
    controles[i]->OnMouseDownElsewhere = [&avertis, i](TDrawControl*) { ++avertis[i]; };
  }
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Cases share one grid, so the selection left by the previous one has to go before the new one
    // is compared.
    liste.AnnulerSelection();
    panneau.BarreRecherche = c.barreRecherche;
    panneau.Recherche = c.texteRecherche;
    panneau.LeverMouseDown = c.leverMouseDown;
    // The border replaces the cell when there is one; the empty clic of that case is then ignored.
    const QPoint point = c.bord.value_or(Point(c.clic));
    QMouseEvent survol(QEvent::MouseMove, point, liste.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&liste, &survol);
    // Cleared after the hover, so that the relays it caused do not mix with those of the press.
    panneau.Appels.clear();
    avertis.assign(2, 0);
    Cliquer(point, {}, c.bouton);
    QStringList appels;
    // The filter keeps the mouse relays and the closing of the search bar; a plain Click is
    // dropped, as are the panel's other calls.
    for (const QString& a : panneau.Appels)
      if (a.contains(u"Mouse"_qs) || a == u"FermerRecherche"_qs) appels.append(a);
    EXPECT_EQ(appels, c.appels);
    EXPECT_EQ(liste.NumerosSelectionnes().Items(), c.selection);
    // Exact counts: a control told twice by one press fails just as one that was not told at all.
    EXPECT_EQ(avertis, std::vector<int32_t>(2, c.controlesAvertis ? 1 : 0));
  }
}

TEST_F(SourisGrille, UnAppuiSurUnControleDessineNeSelectionnePas) {
  int32_t clics = 0;
  TDrawControl* controles[] = {
      liste.CreerBoutonTroisPoints(
          u"b"_qs, {}, [&](TDrawControl*) { ++clics; }, TypeZoneControle::Cellule),
      liste.CreerCaseACocher(
          u"c"_qs, u"Oui"_qs, {}, [&](TDrawControl*) { ++clics; }, TypeZoneControle::Cellule),
  };
  int32_t row = 3;
  for (TDrawControl* controle : controles) {
    SCOPED_TRACE(row);
    liste.PlacerDrawControl(controle, liste.CellRect(2, row, true), kAlignementGauche, false, kAlignementCentre);
    // The point is read from the control after it is placed, since its bounds need not fill the
    // cell.
    const QPoint centre = controle->GetBoundsRect().center();
    liste.AnnulerSelection();
    panneau.Appels.clear();
    const int32_t avant = clics;
    // Each control told of the press, the one under it too, before it takes the press.
    QStringList ordre;
    // The callbacks are set again at each pass because they write to ordre, which is new each
    // time. Each one notes whether its control was already pressed.
    for (TDrawControl* autre : controles)
      autre->OnMouseDownElsewhere = [&ordre, autre](TDrawControl*) {
        ordre.append(u"ailleurs "_qs + autre->GetName() + (autre->Pressed() ? u" presse"_qs : QString()));
      };
    Cliquer(centre);
    // Both controls report, in the order they were created, and neither line ends in " presse":
    // the notice comes before the control under the mouse changes state.
    EXPECT_EQ(ordre, (QStringList{u"ailleurs b"_qs, u"ailleurs c"_qs}));
    EXPECT_EQ(clics, avant + 1);
    EXPECT_EQ(liste.NombreLignesSelectionnees(), 0);
    EXPECT_FALSE(panneau.Appels.contains(u"BeforeMouseDown"_qs));
    EXPECT_FALSE(panneau.Appels.contains(u"MouseDown"_qs));
    ++row;
  }
}

// The second click is sent from inside AppliquerProcedureEdition, so it reaches the grid while the
// first click's edit is still running.
TEST_F(SourisGrille, UnAppuiPendantUneEditionNeFaitQuePrendreLeFocus) {
  liste.SetVelmoOptions(AvecMultiSelec | AvecModification);
  colonnes[2]->Action = aeClick;
  colonnes[2]->Pendant = [this] {
    // Drops what the outer click recorded so far, so that the list compared below holds the inner
    // click alone.
    panneau.Appels.clear();
    Cliquer(Point({3, 6}));
    // MouseDown is absent from the list: the inner press stops after BeforeMouseDown, while its
    // release is relayed as usual.
    EXPECT_EQ(panneau.Appels, (QStringList{u"BeforeMouseDown"_qs, u"MouseUp"_qs, u"Click"_qs}));
  };
  Cliquer(Point({2, 2}));
  EXPECT_EQ(colonnes[2]->Editions, (std::vector<C>{{2, 2}}));
  // The click that started the edit selected its line; the one during the edit nothing.
  EXPECT_EQ(liste.NumerosSelectionnes().Items(), (std::vector<Cardinal>{2}));
  EXPECT_EQ(liste.Current(), (C{2, 2}));

  // A double-click column starts on a double click only; without AvecModification never.
  colonnes[2]->Pendant = {};
  // Emptied so that the edit of {2, 2} is not counted with those of the double-click column.
  colonnes[2]->Editions.clear();
  colonnes[2]->Action = aeDblClick;
  Cliquer(Point({2, 4}));
  EXPECT_TRUE(colonnes[2]->Editions.empty());
  QTest::mouseDClick(&liste, Qt::LeftButton, {}, Point({2, 4}));
  EXPECT_EQ(colonnes[2]->Editions, (std::vector<C>{{2, 4}}));
  liste.SetVelmoOptions(AvecMultiSelec);
  QTest::mouseDClick(&liste, Qt::LeftButton, {}, Point({2, 5}));
  // Editions was not cleared, so a size still at 1 means that the last double click added nothing
  // to {2, 4}.
  EXPECT_EQ(colonnes[2]->Editions.size(), 1u);
}

// The opener writes its argument to a file that Ouvert() reads back, so each check compares
// exactly what was handed over, or finds nothing after the delay.
TEST_F(SourisGrille, CellulesCourrielEtLien) {
  colonnes[1]->Cellules[2] = TypeInfosCell::CreateMail(u"support@exemple.fr"_qs);
  colonnes[1]->Cellules[3] = TypeInfosCell::CreateLink(u"https://exemple.fr/aide"_qs);
  colonnes[1]->Cellules[4] = TypeInfosCell::CreateLink(u"file:///etc/passwd"_qs);
  colonnes[1]->Cellules[5] = TypeInfosCell::CreateLink(u"/bin/sh"_qs);
  colonnes[1]->Cellules[6] = TypeInfosCell::CreateMail(u"a@b.fr?body=x /etc"_qs);

  Cliquer(Point({1, 2}));
  // The cell holds a bare address; the mailto: prefix is added by the grid on opening.
  EXPECT_EQ(Ouvert(), u"mailto:support@exemple.fr"_qs);
  Cliquer(Point({1, 3}));
  EXPECT_EQ(Ouvert(), u"https://exemple.fr/aide"_qs);
  // The hand cursor over them.
  QTest::mouseMove(&liste, Point({1, 3}));
  EXPECT_EQ(liste.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(&liste, Point({2, 3}));
  EXPECT_NE(liste.cursor().shape(), Qt::PointingHandCursor);
  // A local file, a program or an address with extra text is never handed over.
  for (const int32_t row : {4, 5, 6}) {
    Cliquer(Point({1, row}));
    EXPECT_EQ(Ouvert(400), QString()) << row;
  }
  // The right button opens nothing.
  Cliquer(Point({1, 2}), {}, Qt::RightButton);
  EXPECT_EQ(Ouvert(400), QString());
}

TEST_F(SourisGrille, LienDUneCelluleHtml) {
  THtmlDocument document;
  document.SetHTMLString(u"<a href=\"https://exemple.fr/page\">lien</a> et du texte"_qs);
  colonnes[2]->Cellules[3] = TypeInfosCell::CreateHtmlCache(&document);
  colonnes[2]->SetFixed(false);
  // The node rectangles used below are positions on the grid, so the cell has to be painted before
  // they are read.
  liste.PeindreGrille();
  ASSERT_FALSE(liste.HtmlDocs().empty());
  QPoint surLien;
  QPoint surTexte;
  for (const THtmlContent* noeud : document.FlatChildNodes()) {
    // The first node with a URL is kept. A null point means "not found yet", so the target must
    // not lie at (0, 0).
    if (!noeud->URL.isEmpty() && surLien.isNull()) surLien = noeud->ZoneRect().center();
    // On a word of the text (a wrapped text's zone has gaps between its lines).
    if (noeud->URL.isEmpty() && !noeud->EstBloc() && surTexte.isNull() && !noeud->Rects.empty())
      surTexte = noeud->Rects.front().center();
  }
  ASSERT_FALSE(surLien.isNull());

  QTest::mouseMove(&liste, surLien);
  EXPECT_EQ(liste.HrefSurvol(), u"https://exemple.fr/page"_qs);
  EXPECT_EQ(liste.cursor().shape(), Qt::PointingHandCursor);
  // Asked first; refused: nothing opened.
  panneau.AutoriserLien = false;
  panneau.Appels.clear();
  Cliquer(surLien);
  EXPECT_TRUE(panneau.Appels.contains(u"HtmlBeforeBrowse 2,3 https://exemple.fr/page"_qs));
  EXPECT_EQ(Ouvert(400), QString());
  panneau.AutoriserLien = true;
  // Cliquer sends no move, so the pointer is put back on the link before the second try.
  QTest::mouseMove(&liste, surLien);
  Cliquer(surLien);
  EXPECT_EQ(Ouvert(), u"https://exemple.fr/page"_qs);

  // Off the link: the panel hears the nodes under the release.
  QTest::mouseMove(&liste, surTexte);
  EXPECT_EQ(liste.HrefSurvol(), QString());
  panneau.Appels.clear();
  Cliquer(surTexte);
  // Only the cell is recorded; the nodes passed along are not checked.
  EXPECT_TRUE(panneau.Appels.contains(u"HtmlNodeMouseUp 2,3"_qs));
}

TEST_F(SourisGrille, ClicSurUnTitre) {
  // Column moving is enabled for the last part, where the same press on a title becomes a drag.
  liste.SetOptions(liste.Options() | goColMoving);
  const QPoint titre = Point({2, 0});
  // No sort criteria: no sort.
  Cliquer(titre);
  // The calls are joined because an entry ends with the column name, as in "TriParTitre C", and
  // contains() on the list would match whole entries only.
  EXPECT_FALSE(panneau.Appels.join(u' ').contains(u"TriParTitre"_qs));
  panneau.Tris = 1;
  Cliquer(titre);
  EXPECT_TRUE(panneau.Appels.contains(u"TriParTitre C"_qs));
  // After a column was dragged: none.
  panneau.Appels.clear();
  // From title C at (160, 9) to title D at (225, 9), released there.
  QTest::mousePress(&liste, Qt::LeftButton, {}, titre);
  QTest::mouseMove(&liste, Point({3, 0}));
  QTest::mouseRelease(&liste, Qt::LeftButton, {}, Point({3, 0}));
  // Either sign of the move is enough: the relay to the panel, or C now standing at index 3.
  EXPECT_TRUE(panneau.Appels.contains(u"ColumnMoved 2>3"_qs) || liste.NomsColonnesAffichees().indexOf(u"C"_qs) == 3);
  EXPECT_FALSE(panneau.Appels.join(u' ').contains(u"TriParTitre"_qs));
  // A click on a data cell never sorts.
  Cliquer(Point({2, 4}));
  // The record has not been cleared since before the drag, so this covers the drag and the data
  // cell together.
  EXPECT_FALSE(panneau.Appels.join(u' ').contains(u"TriParTitre"_qs));
}

// The position {-1, -1} stands for a request from the keyboard, which has no mouse point and
// relies on the selected line.
TEST_F(SourisGrille, MenuContextuel) {
  QMenu menu;
  menu.addAction(u"Action"_qs);
  liste.SetMenuContextuel(&menu);
  // From the keyboard with nothing selected: no menu, the panel not asked.
  EXPECT_FALSE(liste.AfficherMenuContextuel({-1, -1}, &menu));
  EXPECT_FALSE(panneau.Appels.contains(u"ContextPopup"_qs));
  // On an unselected line: none either.
  liste.SetLignesSelectionnees(std::vector<int32_t>{3});
  EXPECT_FALSE(liste.AfficherMenuContextuel(liste.mapToGlobal(Point({2, 5})), &menu));
  // On the selected line, and from the keyboard under it.
  EXPECT_TRUE(liste.AfficherMenuContextuel(liste.mapToGlobal(Point({2, 3})), &menu));
  // Hidden between the calls so that a menu left open does not carry over into the next one.
  menu.hide();
  EXPECT_TRUE(liste.AfficherMenuContextuel({-1, -1}, &menu));
  // From the keyboard the menu opens at the bottom right corner of the selected line's first cell,
  // in screen coordinates.
  EXPECT_EQ(menu.pos(), liste.mapToGlobal(liste.CellRect(0, 3, false).bottomRight()));
  menu.hide();
  // The panel's OnContextPopup handles it: no menu.
  panneau.PopupTraite = true;
  EXPECT_FALSE(liste.AfficherMenuContextuel({-1, -1}, &menu));
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(SourisGrille, HintsEnTroisEtapes) {
  THtmlDocument document;
  document.SetHTMLString(u"<table><tr><td title=\"Titre du noeud\">avec</td><td>sans</td></tr></table>"_qs);
  colonnes[2]->Cellules[3] = TypeInfosCell::CreateHtmlCache(&document);
  liste.PeindreGrille();
  // A text whose cell has a title (found through its parents), and one without.
  QPoint avecTitre;
  QPoint sansTitre;
  for (const THtmlContent* noeud : document.FlatChildNodes()) {
    if (noeud->EstBloc()) continue;
    bool titre = false;
    // Goes up from the text to the root, because the title is set on the table cell and not on the
    // text inside it.
    for (const THtmlContent* n = noeud; n; n = n->Parent()) titre = titre || !n->Title().isEmpty();
    (titre ? avecTitre : sansTitre) = noeud->ZoneRect().center();
  }
  ASSERT_FALSE(avecTitre.isNull());
  ASSERT_FALSE(sansTitre.isNull());
  EXPECT_EQ(liste.TexteHint(avecTitre), u"Titre du noeud"_qs);

  // The zones registered by the painters, the last first, a picture's before a text's.
  liste.ViderDrawHints();
  // Four overlapping zones. At (20, 115) both texts and the old picture match, since that picture
  // covers x 10 to 29 and y 100 to 119; the recent one stops at y 109. The old picture wins
  // although a text was added after it.
  liste.AjouterHintDessin(QRect(0, 100, 200, 40), u"texte large"_qs, false);
  liste.AjouterHintDessin(QRect(10, 100, 20, 20), u"image ancienne"_qs, true);
  liste.AjouterHintDessin(QRect(0, 100, 100, 40), u"texte recent"_qs, false);
  liste.AjouterHintDessin(QRect(5, 100, 10, 10), u"image recente"_qs, true);
  struct Cas {
    QPoint point;
    QString hint;
  };
  const Cas cas[] = {
      {{12, 105}, u"image recente"_qs},   // two pictures: the last added
      {{20, 115}, u"image ancienne"_qs},  // a picture before a text added later
      {{50, 130}, u"texte recent"_qs},    // texts only: the last added
      {{150, 130}, u"texte large"_qs},   {{250, 130}, QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(liste.TexteHint(c.point), c.hint) << c.point.x() << "," << c.point.y();
  // The HTML title comes first; a node without one falls through to the zones.
  liste.AjouterHintDessin(QRect(avecTitre, QSize(2, 2)), u"zone"_qs, true);
  // Registered as a picture and last, so it is the first zone found at that point; its top left
  // corner is the point itself.
  liste.AjouterHintDessin(QRect(sansTitre, QSize(2, 2)), u"zone sans titre"_qs, true);
  EXPECT_EQ(liste.TexteHint(avecTitre), u"Titre du noeud"_qs);
  EXPECT_EQ(liste.TexteHint(sansTitre), u"zone sans titre"_qs);
}

// Line 2 shows a grouped line with a button; its options vary.
TEST_F(SourisGrille, LigneGroupeeEtColonneCoche) {
  const Cardinal numero = liste.NumeroArticleDeLigne(2);
  TypeInfoCumul cumul = TypeInfoCumul::CreateLigneSeule(true, dcLigne);
  cumul.NumeroArticle = numero;
  cumul.BoutonsCumul = {bcPlus};
  auto* interfaceur = dynamic_cast<TInterfaceurListe*>(table->Interfaceur());
  ASSERT_NE(interfaceur, nullptr);
  // cumul is captured by reference, so changing its options later in the test changes what the
  // grid is told without installing the function again. False for the other articles leaves them
  // ordinary lines.
  interfaceur->FGetInfosCumul = [&](Cardinal n, TypeInfoCumul& infos) {
    if (n != numero) return false;
    infos = cumul;
    return true;
  };
  liste.SetVelmoOptions(AvecMultiSelec | AvecModification);
  colonnes[2]->Action = aeClick;
  const int32_t y = Point({2, 2}).y();
  // Two pixels to the right of the button's left edge as the grid computes it, at the height of
  // row 2.
  const QPoint bouton(liste.XBoutonCumul(cumul, bcPlus) + 2, y);
  const QPoint ligne(Point({2, 2}).x() + 20, y);

  // The button: the press fires OnMouseDown only, the release the button.
  panneau.Appels.clear();
  QTest::mousePress(&liste, Qt::LeftButton, {}, bouton);
  EXPECT_EQ(liste.NombreLignesSelectionnees(), 0);
  EXPECT_TRUE(panneau.Appels.contains(u"MouseDown"_qs));
  QTest::mouseRelease(&liste, Qt::LeftButton, {}, bouton);
  // The trailing 0 is bcPlus as an integer.
  EXPECT_TRUE(panneau.Appels.contains(u"BoutonCumulClick %1 0"_qs.arg(numero)));

  struct Cas {
    const char* nom;
    uint8_t options;
    size_t editions;
    int32_t selectionnees;
  };
  // Being selectable brings editing with it, whereas ocEditable alone edits and leaves the
  // selection empty. Column 2 edits on a single click here, so one click is enough to tell the
  // cases apart.
  const Cas cas[] = {
      {"ni editable ni selectionnable: rien", ocDeployable, 0, 0},
      {"selectionnable: selectionnee et editee comme une autre", ocDeployable | ocSelectionnable, 1, 1},
      {"editable: editee", ocDeployable | ocEditable, 1, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    cumul.OptionsCumul = c.options;
    colonnes[2]->Editions.clear();
    liste.AnnulerSelection();
    Cliquer(ligne);
    EXPECT_EQ(colonnes[2]->Editions.size(), c.editions);
    EXPECT_EQ(liste.NombreLignesSelectionnees(), c.selectionnees);
  }

  // The check column edits its cell at the press, the line not selected.
  liste.SetAvecColonneCoche(true);
  liste.AnnulerSelection();
  Cliquer(Point({0, 5}));
  // Column 0 still has its default action, aeDblClick, yet one click edits it: the check column
  // does not wait for the action that an ordinary cell would need.
  EXPECT_EQ(colonnes[0]->Editions, (std::vector<C>{{0, 5}}));
  EXPECT_EQ(liste.NombreLignesSelectionnees(), 0);
}

// Two lines are selected and the click lands on one of them, which is where the two buttons
// differ.
TEST_F(SourisGrille, UnClicDroitGardeLaSelectionMultiple) {
  liste.SetVelmoOptions(AvecMultiSelec | AvecDragMulti);
  liste.SetLignesSelectionnees(std::vector<int32_t>{2, 3});
  Cliquer(Point({2, 3}), {}, Qt::RightButton);
  EXPECT_EQ(liste.NumerosSelectionnes().Items(), (std::vector<Cardinal>{2, 3}));
  // The left button's release rule reduces it to the line clicked.
  Cliquer(Point({2, 3}));
  EXPECT_EQ(liste.NumerosSelectionnes().Items(), (std::vector<Cardinal>{3}));
}

TEST_F(SourisGrille, DebutDuGlissementDeLignes) {
  struct Cas {
    const char* nom;
    TVelmoOptions options;
    QString titre;
    bool refuse;
    bool commence;
    // -1 means that DragCreate must not be called at all; other values are compared with the
    // action recorded by the panel.
    int32_t action;  // the drag's default action when asked
  };
  // In the case without a title DragCreate is still expected, with dlaAucun, although no drag
  // follows: an empty title does not prevent the question.
  const Cas cas[] = {
      {"glisser-deposer", AvecMultiSelec | AvecDragDrop, u"3 lignes"_qs, false, true, dlaAucun},
      {"suppression", AvecMultiSelec | AvecSuppression, u"3 lignes"_qs, false, true, dlaSuppression},
      {"refuse par OnDragCreate: un deplacement ordinaire", AvecMultiSelec | AvecDragDrop, u"x"_qs, true, false,
       dlaAucun},
      {"sans titre: pas de glissement", AvecMultiSelec | AvecDragDrop, QString(), false, false, dlaAucun},
      {"ni l'un ni l'autre: rien demande", AvecMultiSelec, u"x"_qs, false, false, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    liste.SetVelmoOptions(c.options);
    panneau.TitreDrag = c.titre;
    panneau.RefuserDrag = c.refuse;
    panneau.Appels.clear();
    // Pressed on row 3 and moved to row 6, 57 pixels lower. The cell reported by CelluleDrag() and
    // DragCreate is the one pressed, not the one reached.
    QTest::mousePress(&liste, Qt::LeftButton, {}, Point({2, 3}));
    QTest::mouseMove(&liste, Point({2, 6}));
    TDragControlObjectEx* drag = GlisserEnCours();
    EXPECT_EQ(drag != nullptr, c.commence);
    if (c.action >= 0)
      EXPECT_TRUE(panneau.Appels.contains(u"DragCreate 2,3 %1"_qs.arg(c.action)));
    else
      EXPECT_FALSE(panneau.Appels.join(u' ').contains(u"DragCreate"_qs));
    if (drag) {
      EXPECT_EQ(static_cast<TDragControlOrvane*>(drag)->Title, c.titre);
      EXPECT_EQ(liste.CelluleDrag(), (C{2, 3}));
      // Cancelled before the release, so that nothing is dropped and the next case starts with no
      // drag under way.
      AnnulerGlisser();
      EXPECT_EQ(GlisserEnCours(), nullptr);
      EXPECT_EQ(liste.CelluleDrag(), (C{-1, -1}));
    }
    // Sent whether or not a drag began, since the button is still down from the grid's point of
    // view.
    QTest::mouseRelease(&liste, Qt::LeftButton, {}, Point({2, 6}));
  }
}

TEST_F(SourisGrille, RelaisDesEvenements) {
  const QPoint p = Point({2, 3});
  panneau.Appels.clear();
  QTest::mouseMove(&liste, p);
  Cliquer(p);
  QTest::mouseDClick(&liste, Qt::LeftButton, {}, p);
  // Enter and leave are sent directly to the widget, so the test does not depend on where the real
  // pointer is. The local sortie below hides the fixture's path of the same name.
  QEvent entree(QEvent::Enter);
  QCoreApplication::sendEvent(&liste, &entree);
  QEvent sortie(QEvent::Leave);
  QCoreApplication::sendEvent(&liste, &sortie);
  for (const char* relais : {"MouseMove", "Click", "DblClick", "MouseEnter", "MouseLeave"})
    EXPECT_TRUE(panneau.Appels.contains(QString::fromLatin1(relais))) << relais;
}

// Groups at lines 1 and 4, two members each, every group unfolded.
TEST(SourisCumul, BoiteDeDeploiement) {
  // Grouped lines need another table, so this test does without the fixture. The grid lives in an
  // inner block and is destroyed before the table is freed.
  auto* table = test::TTableCumulEssai::Creer({2, 2});
  test::TPanneauListeEssai panneau;
  {
    TOrvaneListe liste(nullptr, &panneau);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(330, 240);
    liste.show();
    // Two group lines plus two members each: 2 + 4 = 6.
    ASSERT_EQ(liste.NombreLignes(), 6);
    TypeInfoCumul cumul;
    ASSERT_TRUE(table->Interfaceur()->GetInfosCumul(liste.NumeroArticleDeLigne(1), cumul));
    // The box's place is not assumed: x advances until the grid itself says the pixel is inside,
    // and reaching 330, the grid's width, means that it was not found.
    int32_t x = 0;
    while (x < 330 && !liste.EstDansBoiteDeploiement(cumul, x)) ++x;
    ASSERT_LT(x, 330);
    const QPoint boite(x + 1, liste.CellRect(1, liste.RowDeLigne(1), false).center().y());

    // The press changes neither the selection nor the line; the release folds it.
    QTest::mousePress(&liste, Qt::LeftButton, {}, boite);
    EXPECT_EQ(liste.NombreLignes(), 6);
    EXPECT_EQ(liste.NombreLignesSelectionnees(), 0);
    QTest::mouseRelease(&liste, Qt::LeftButton, {}, boite);
    // Folding the first group hides its two members: 6 - 2 = 4.
    EXPECT_EQ(liste.NombreLignes(), 4);
    EXPECT_EQ(liste.NombreLignesSelectionnees(), 0);
    // A double click toggles twice: back to folded.
    QTest::mouseDClick(&liste, Qt::LeftButton, {}, boite);
    EXPECT_EQ(liste.NombreLignes(), 4);
    QTest::mouseClick(&liste, Qt::LeftButton, {}, boite);
    EXPECT_EQ(liste.NombreLignes(), 6);
    // A press on the line outside the box: not selectable, nothing selected.
    QTest::mouseClick(&liste, Qt::LeftButton, {}, QPoint(200, boite.y()));
    EXPECT_EQ(liste.NombreLignesSelectionnees(), 0);
    EXPECT_EQ(liste.NombreLignes(), 6);
    // Detached while the table still exists, as it is freed just after this block.
    liste.SetInterfaceur(nullptr);
  }
  table->Free();
}

}  // namespace
}  // namespace orvane
