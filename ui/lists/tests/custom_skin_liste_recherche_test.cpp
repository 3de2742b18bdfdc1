// The list panel's smart search over a grouped display table: filtering
// with the groups kept (a folded group opened first), clearing, the three
// ways of closing, creation refused while open; the panel's keyboard,
// parser, creation-end and multi-list relays; its fixed cells: sizes,
// painting aligned with the grid, hit tests, drawn controls, hints, double
// clicks and the change of resolution.
#include "ui/lists/panneau/skin_liste.h"

#include "testing/table_affichage_essai.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/forms/choix/champ_recherche_intelligente.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TTableCumulEssai;

// Paints "groupe N" on a group's row and "ligne N" on a member's.
class TColonneNoms : public TInfoColonne {
 public:
  // Must be set before the first painting, because DessinerCellule uses it without a check.
  TTableCumulEssai* Table = nullptr;
  // Goes from grid row to line, then to article number, and reads the article from the table. A
  // row with no readable article, such as the title, paints nothing.
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    TLigneCumulEssai a;
    if (!Table->TryLireArticle(Liste()->NumeroArticleDeLigne(Liste()->LigneDeRow(row)), a)) return;
    // The search finds lines by this text, so changing the wording changes the lines the tests
    // expect.
    const QString texte = (a.Deployable ? u"groupe "_qs : u"ligne "_qs) + a.Nom;
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, Liste()->MargeCellule(), texte, 0, clNone, clNone);
  }
};

// Three groups of four members: lines 1, 6 and 11 are the groups; the
// members of each are "ligne 1" to "ligne 4".
struct TPanneauGroupes {
  // Three groups plus three times four members make 15 lines when everything is unfolded.
  TTableCumulEssai* table = TTableCumulEssai::Creer({3, 4});
  // Declared before liste, whose initializer reads it: members are initialized in order of
  // declaration.
  std::unique_ptr<TOvCustomSkinListe> panneau = std::make_unique<TOvCustomSkinListe>();
  TOrvaneListe* liste = panneau->Liste();

  TPanneauGroupes() {
    // Lets a group's own line be selected, which the folding by keyboard relies on.
    table->GroupesSelectionnables = true;
    auto c = std::make_unique<TColonneNoms>();
    c->CreateLargeur(u"Nom"_qs, 150, {});
    c->Table = table;
    // The grid takes the released column; the fixture keeps no pointer to it.
    liste->AjouterColonne(c.release());
    liste->SetFixedCols(0);
    liste->SetInterfaceur(table->Interfaceur());
    // The count comes from the same table as the interface, so the grid and its source agree on
    // the lines.
    liste->SetNombreLignes(table->NombreLignes());
    panneau->resize(300, 400);
    panneau->show();
  }
  // The panel goes first because its grid still reads from the table.
  ~TPanneauGroupes() {
    panneau.reset();
    table->Free();
  }
  TPanneauGroupes(const TPanneauGroupes&) = delete;
  TPanneauGroupes& operator=(const TPanneauGroupes&) = delete;

  // The text typed and its queued search run.
  void Saisir(const QString& texte) {
    panneau->ChampRecherche()->setText(texte);
    // Several passes, so that work queued during one pass can run in the next.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // The filter hides a line by giving it a height of 0 and does not remove it, so NombreLignes
  // stays the same and the heights tell what is shown.
  std::vector<int32_t> LignesAffichees() const {
    std::vector<int32_t> lignes;
    for (int32_t ligne = 1; ligne <= liste->NombreLignes(); ++ligne)
      if (liste->GetRowHeights(liste->RowDeLigne(ligne)) > 0) lignes.push_back(ligne);
    return lignes;
  }
};

TEST(RechercheSkinListe, SansLigneDeContenuNeSOuvrePas) {
  TOvCustomSkinListe panneau;
  panneau.Liste()->AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
  panneau.Liste()->SetNombreLignes(0);
  EXPECT_FALSE(panneau.OuvrirRecherche());
  EXPECT_FALSE(panneau.RechercheOuverte());
  EXPECT_EQ(panneau.PanneauRecherche(), nullptr) << "the box is built only when there is something to search";
}

TEST(RechercheSkinListe, FiltreGardeLesGroupesEtRendLesHauteurs) {
  TPanneauGroupes p;
  p.liste->SetRowHeights(p.liste->RowDeLigne(3), 40);
  // The second group folded: its members leave the list until the search opens.
  p.liste->MoveCurrent(0, p.liste->RowDeLigne(6), true);
  p.liste->SelectionnerLigneSeule({0, p.liste->RowDeLigne(6)});
  QTest::keyClick(p.liste, Qt::Key_Left);
  // Folding the second group takes its four members away: 15 - 4 = 11.
  ASSERT_EQ(p.liste->NombreLignes(), 11);

  ASSERT_TRUE(p.panneau->OuvrirRecherche());
  EXPECT_TRUE(p.panneau->RechercheOuverte());
  EXPECT_EQ(p.liste->NombreLignes(), 15) << "every group unfolded";
  // One saved height per line, taken after the unfolding, ready to be given back.
  EXPECT_EQ(p.panneau->HauteursLignesRecherche().size(), 15u);
  // With no text there is nothing to run again.
  EXPECT_FALSE(p.panneau->BoutonRelancerRecherche()->isEnabled());
  EXPECT_EQ(p.panneau->PanneauRecherche()->geometry().top(), 0);
  // QRect::right() is the last pixel inside, hence width() - 1.
  EXPECT_LE(p.panneau->PanneauRecherche()->geometry().right(), p.panneau->width() - 1);

  p.Saisir(u"4"_qs);
  EXPECT_EQ(p.LignesAffichees(), (std::vector<int32_t>{1, 5, 6, 10, 11, 15}))
      << "the matches and their groups, the folded group's member included";
  EXPECT_EQ(p.liste->NombreLignesSelectionnees(), 0) << "the filter empties the selection";

  p.Saisir(u"ligne 1"_qs);
  EXPECT_EQ(p.LignesAffichees(), (std::vector<int32_t>{1, 2, 6, 7, 11, 12}));

  p.Saisir(QString());
  EXPECT_EQ(p.LignesAffichees().size(), 15u) << "a cleared text shows every line again";
  EXPECT_EQ(p.liste->GetRowHeights(p.liste->RowDeLigne(3)), 40) << "with its own height";
  EXPECT_EQ(p.liste->GetRowHeights(p.liste->RowDeLigne(4)), p.liste->DefaultRowHeight());

  // Searching again is offered once there is a text and the list changed.
  p.Saisir(u"3"_qs);
  p.panneau->ActiverRelancerRecherche();
  EXPECT_TRUE(p.panneau->BoutonRelancerRecherche()->isEnabled());
  p.panneau->RelancerRecherche();
  // Running again queues the search just as typing does, so the events must be processed before
  // the lines are read.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(p.panneau->ChampRecherche()->text(), u"3"_qs);
  EXPECT_EQ(p.LignesAffichees(), (std::vector<int32_t>{1, 4, 6, 9, 11, 14})) << "the same filter, run again";
  EXPECT_FALSE(p.panneau->BoutonRelancerRecherche()->isEnabled());
}

// Each way of closing must give back the line heights and, when nothing is selected at that
// moment, the selection from before the opening. Escape is tried twice, from the search box and
// from the grid.
TEST(RechercheSkinListe, SeFermeDeTroisFaconsEnRendantLaSelection) {
  enum Facon { Echap, Bouton, SortieChampVide, EchapGrille };
  for (const Facon facon : {Echap, Bouton, SortieChampVide, EchapGrille}) {
    SCOPED_TRACE(static_cast<int>(facon));
    // A fresh panel for each way, so that one closing cannot influence the next.
    TPanneauGroupes p;
    p.liste->SetRowHeights(p.liste->RowDeLigne(2), 30);
    p.liste->SelectionnerLigneSeule({0, p.liste->RowDeLigne(3)});
    ASSERT_TRUE(p.panneau->OuvrirRecherche());
    TOvSmartSearch* champ = p.panneau->ChampRecherche();
    // Leaving the box closes the search when its text is empty, so that case types nothing and
    // keeps all 15 lines; the others show three matches and three groups.
    if (facon != SortieChampVide) p.Saisir(u"4"_qs);
    EXPECT_EQ(p.LignesAffichees().size(), facon == SortieChampVide ? 15u : 6u);
    switch (facon) {
      case Echap: QTest::keyClick(champ, Qt::Key_Escape); break;
      case Bouton: champ->OnButtonUp(champ); break;
      case SortieChampVide:
        p.panneau->activateWindow();
        // Qt gives the keyboard focus to widgets of the active window, so the focus changes below
        // mean something once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.panneau.get()));
        p.liste->setFocus();
        // The handler is called directly; what decides is where the focus is at that moment.
        champ->OnKillFocus(champ);
        EXPECT_TRUE(p.panneau->RechercheOuverte()) << "not while the grid has the focus";
        // Now the focus is neither in the box nor in the grid, and the same call closes the
        // search.
        p.panneau->setFocus();
        champ->OnKillFocus(champ);
        break;
      case EchapGrille: QTest::keyClick(p.liste, Qt::Key_Escape); break;
    }
    EXPECT_FALSE(p.panneau->RechercheOuverte());
    EXPECT_EQ(p.LignesAffichees().size(), 15u);
    EXPECT_EQ(p.liste->GetRowHeights(p.liste->RowDeLigne(2)), 30);
    ASSERT_EQ(p.liste->NombreLignesSelectionnees(), 1);
    // Selected lines are counted from 1 here, and the value is the line number.
    EXPECT_EQ(p.liste->GetLigneSelectionnee(1), 3) << "the former selection, nothing being selected";
  }
}

// Complements the case of the empty box: with a text in it, losing the focus to the panel leaves
// the search open.
TEST(RechercheSkinListe, UnTexteNonVideNeFermePasEnQuittantLeChamp) {
  TPanneauGroupes p;
  ASSERT_TRUE(p.panneau->OuvrirRecherche());
  p.Saisir(u"ligne"_qs);
  p.panneau->setFocus();
  p.panneau->ChampRecherche()->OnKillFocus(p.panneau->ChampRecherche());
  EXPECT_TRUE(p.panneau->RechercheOuverte());
  // A selection made while searching is kept on closing.
  p.liste->SelectionnerLigneSeule({0, p.liste->RowDeLigne(4)});
  p.panneau->FermerRecherche(true);
  // Something is selected at closing, so that selection stays and no earlier one replaces it.
  ASSERT_EQ(p.liste->NombreLignesSelectionnees(), 1);
  EXPECT_EQ(p.liste->GetLigneSelectionnee(1), 4);
}

// A column describing each article's cell by its number.
class TColonneNumeros : public TInfoColonne {
 public:
  // Gives the cell's text without any drawing; returning true says that infos has been filled.
  // This is what lets the search read the cells without painting them.
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    infos = TypeInfosCell::CreateStd(u"article %1"_qs.arg(numero), kAlignementGauche, {});
    return true;
  }
};

// A shown panel over n articles "article N", described by TColonneNumeros.
struct TPanneauNumeros {
  // Filled by the constructor's initializer list; released by hand in the destructor, after the
  // panel.
  test::TTableAffichageEssai* table;
  std::unique_ptr<TOvCustomSkinListe> panneau = std::make_unique<TOvCustomSkinListe>();
  TOrvaneListe* liste = panneau->Liste();

  explicit TPanneauNumeros(int32_t n) : table(test::TTableAffichageEssai::Creer(test::ArticlesEssai(n))) {
    auto colonne = std::make_unique<TColonneNumeros>();
    colonne->CreateLargeur(u"Numero"_qs, 150, {});
    liste->AjouterColonne(colonne.release());
    // With no fixed column, the single column has index 0 and belongs to the scrolling part.
    liste->SetFixedCols(0);
    liste->SetInterfaceur(table->Interfaceur());
    liste->SetNombreLignes(table->NombreLignes());
    panneau->resize(300, 400);
    panneau->show();
  }
  ~TPanneauNumeros() {
    // The grid first lets go of the table's interface, then the panel is destroyed, then the
    // table, so that none of them outlives what it uses.
    liste->LibererInterfaceur();
    panneau.reset();
    table->Free();
  }
  TPanneauNumeros(const TPanneauNumeros&) = delete;
  TPanneauNumeros& operator=(const TPanneauNumeros&) = delete;
};

// The search texts read the cells' descriptions without painting them while
// the panel has no cell handler; with one, every cell is painted for it.
// The texts are the same.
TEST(RechercheSkinListe, TextesLusSansPeindreSaufAvecGestionnaireDeCellule) {
  TPanneauNumeros p(12);
  // The counter is a running total that already includes earlier painting, so the test works with
  // differences.
  int64_t avant = p.liste->NombreDrawCell();
  const QStringList textes = p.liste->TextesRecherche(p.panneau.get());
  const int64_t sansGestionnaire = p.liste->NombreDrawCell() - avant;
  int32_t appels = 0;
  // Its mere presence makes the search paint the cells, since a handler could draw something the
  // description does not say.
  p.panneau->OnDrawCell = [&appels](QObject*, int32_t, int32_t, QRect&, TListVelmoDrawState) { ++appels; };
  avant = p.liste->NombreDrawCell();
  EXPECT_EQ(p.liste->TextesRecherche(p.panneau.get()), textes);
  // Twelve articles and the title row.
  EXPECT_EQ(p.liste->NombreDrawCell() - avant, 13);
  EXPECT_EQ(appels, 13);
  EXPECT_EQ(sansGestionnaire, 1);  // the title row
  ASSERT_EQ(textes.size(), 13);
  // Index 0 is the title row, so index 12 is the twelfth article. The cell's text comes between
  // quotation marks.
  EXPECT_EQ(textes[12], u"\"article 12\""_qs);
}

// Articles moved while the search is open get their own heights back at
// their new lines; those left in place at theirs.
TEST(RechercheSkinListe, HauteursRenduesAuxArticlesDeplaces) {
  TPanneauNumeros p(8);
  TOrvaneListe* liste = p.liste;
  // Gives each article a different height, from 23 for article 1 to 44 for article 8, so that a
  // mix-up shows.
  const auto hauteurDe = [](Cardinal numero) { return 20 + 3 * static_cast<int32_t>(numero); };
  for (int32_t ligne = 1; ligne <= 8; ++ligne)
    liste->SetRowHeights(liste->RowDeLigne(ligne), hauteurDe(liste->NumeroArticleDeLigne(ligne)));
  ASSERT_TRUE(p.panneau->OuvrirRecherche());
  p.panneau->ChampRecherche()->setText(u"article 1"_qs);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(liste->GetRowHeights(liste->RowDeLigne(2)), 0);
  // Articles 2 and 3 go to the end, in reverse.
  for (const auto& [numero, rang] : {std::pair<Cardinal, int32_t>{2, 100}, {3, 90}}) {
    TLigneListeEssai a;
    // Reads the whole article, changes its rank and writes it back, leaving the other fields as
    // they were.
    ASSERT_TRUE(p.table->TryLireArticle(numero, a));
    a.Rang = rang;
    ASSERT_TRUE(p.table->EcrireArticle(numero, a));
  }
  ASSERT_EQ(liste->NumeroArticleDeLigne(8), 2u);
  p.panneau->FermerRecherche(false);
  for (int32_t ligne = 1; ligne <= 8; ++ligne) {
    const Cardinal numero = liste->NumeroArticleDeLigne(ligne);
    EXPECT_EQ(liste->GetRowHeights(liste->RowDeLigne(ligne)), hauteurDe(numero)) << "ligne " << ligne;
  }
}

// Speaks to the panel through the interface the grid uses, so it checks what the grid would be
// told.
TEST(RechercheSkinListe, CreationRefuseePendantLaRecherche) {
  TPanneauGroupes p;
  int demandes = 0;
  // Accepts each request, so a refusal can come from the panel alone.
  p.panneau->SurRequeteCreation = [&](QObject*, const TListCoord&) {
    ++demandes;
    return true;
  };
  IRelaisPanneauListe* relais = p.liste->Panneau();
  // The one request that reaches the handler; the next must be stopped by the open search before
  // it.
  EXPECT_TRUE(relais->SurRequeteCreation({0, 0}));
  ASSERT_TRUE(p.panneau->OuvrirRecherche());
  EXPECT_TRUE(relais->BarreRechercheAffichee());
  EXPECT_FALSE(relais->SurRequeteCreation({0, 0}));
  EXPECT_EQ(demandes, 1) << "the handler is not asked while searching";
  p.Saisir(u"ligne 2"_qs);
  EXPECT_EQ(relais->TexteRecherche(), u"ligne 2"_qs);
  // A change of the lines without a display table closes the search.
  relais->FermerRecherche();
  EXPECT_FALSE(p.panneau->RechercheOuverte());
  // Closing empties the text as well, so the grid no longer sees a filter in force.
  EXPECT_TRUE(relais->TexteRecherche().isEmpty());
}

// Calls each relay first without handlers and then with them. The first round fixes the defaults:
// key untouched, no line parsed, end of creation allowed, no export of several lists.
TEST(RelaisSkinListe, ClavierParseurFinDeCreationEtExportMultiListes) {
  TOvCustomSkinListe panneau;
  IRelaisPanneauListe* relais = panneau.Liste()->Panneau();

  // Without handlers, the grid's defaults.
  uint16_t touche = VK_DOWN;
  relais->KeyDown(touche, {});
  EXPECT_EQ(touche, VK_DOWN);
  // An arbitrary value, to show that a parser that gives no answer leaves the output alone.
  int32_t ligne = 7;
  EXPECT_FALSE(relais->Parseur(u"abc"_qs, ligne));
  EXPECT_EQ(ligne, 7);
  EXPECT_TRUE(relais->SurTerminerCreation());
  EXPECT_FALSE(relais->ExportMultiListes());

  QObject* emetteur = nullptr;
  panneau.OnKeyDown = [&](QObject* sender, uint16_t& t, Qt::KeyboardModifiers) {
    emetteur = sender;
    // Zeroing the key tells the grid not to handle it.
    t = 0;
  };
  panneau.SurParseur = [](QObject*, const QString& texte) { return static_cast<int32_t>(texte.size()); };
  TOrvaneListe* grille = nullptr;
  // Unlike OnKeyDown, whose sender is the panel, this handler receives the grid.
  panneau.SurTerminerCreation = [&](TOrvaneListe* sender) {
    grille = sender;
    return false;
  };
  relais->KeyDown(touche, Qt::ShiftModifier);
  EXPECT_EQ(emetteur, &panneau);
  EXPECT_EQ(touche, 0) << "the handler may swallow the key";
  EXPECT_TRUE(relais->Parseur(u"abc"_qs, ligne));
  EXPECT_EQ(ligne, 3);
  EXPECT_FALSE(relais->SurTerminerCreation());
  EXPECT_EQ(grille, panneau.Liste());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Restores the resolution override on leaving.
struct TResolution {
  // The initializer reads the former value before the body replaces it; the other way round, the
  // former value would be lost.
  explicit TResolution(int32_t dpi) : ancienne(DPISurcharge()) { FixerDPISurcharge(dpi); }
  ~TResolution() { FixerDPISurcharge(ancienne); }
  // Not copyable: a copy would put the former resolution back a second time, at the wrong moment.
  TResolution(const TResolution&) = delete;
  TResolution& operator=(const TResolution&) = delete;
  int32_t ancienne;
};

// A written height is given for 96 dpi and scaled, while a height never written follows the grid's
// default as it stands. At 144 dpi, 30 becomes 30 * 144 / 96 = 45, but a default of 25 stays 25;
// at 120 dpi, 20 becomes 25.
TEST(CellulesFixesSkinListe, TaillesParDefautOuEcritesADeuxResolutions) {
  struct Cas {
    int32_t dpi;
    int32_t hauteurEcrite;  // 0: never written
    int32_t defaut;         // the grid's default row height set afterwards
    int32_t attendue;
  };
  const Cas cas[] = {
      {96, 0, 18, 18}, {96, 0, 25, 25}, {96, 30, 25, 30}, {144, 0, 25, 25}, {144, 30, 25, 45}, {120, 20, 18, 25},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, written " << c.hauteurEcrite << ", default " << c.defaut);
    // Set before the panel is built and restored after it is destroyed, so the panel knows one
    // resolution throughout.
    TResolution resolution(c.dpi);
    TOvCustomSkinListe panneau;
    panneau.Liste()->AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
    panneau.SetNombreLignesFixesBas(2);
    ASSERT_EQ(panneau.NombreLignesFixesBas(), 2);
    TypeFixedBottomRow* ligne = panneau.LigneFixeBas(1);
    if (c.hauteurEcrite > 0) ligne->SetRowHeight(c.hauteurEcrite);
    // Changed after the height was written, to show that a written height no longer depends on it.
    panneau.Liste()->SetDefaultRowHeight(c.defaut);
    // Makes the fixed rows take up the grid's new default height.
    panneau.ReinitialiserLignesFixes();
    EXPECT_EQ(ligne->RowHeight(), c.attendue);
    EXPECT_EQ(ligne->DefaultRowHeight(), c.hauteurEcrite == 0);
    // Row 0 was never written, so it has the default. With 30 written at 144 dpi and a default of
    // 25, the total is 45 + 25 = 70.
    EXPECT_EQ(panneau.HauteurLignesFixesBas(), c.attendue + panneau.LigneFixeBas(0)->RowHeight());
    EXPECT_EQ(ligne->Cells.size(), static_cast<size_t>(panneau.Liste()->ColCount())) << "one cell per grid column";
  }
}

// Follows the number of bottom rows and the total width of the right columns as they are added or
// resized.
TEST(CellulesFixesSkinListe, ColonnesFixesDroiteEtLignesRetirees) {
  TOvCustomSkinListe panneau;
  panneau.Liste()->AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
  panneau.Liste()->SetNombreLignes(4);
  panneau.SetNombreLignesFixesBas(3);
  panneau.SetNombreLignesFixesBas(1);
  EXPECT_EQ(panneau.NombreLignesFixesBas(), 1) << "rows removed from the end";

  // The test keeps the ownership; both right columns below share this one description.
  std::unique_ptr<TAbstractInfoColonne> total = TInfoColonne::CreateNom(u"Total"_qs, 60, {});
  // EstColonneFixeDroite looks for this number among the right columns' descriptions.
  total->Numero = 7;
  EXPECT_EQ(panneau.LargeurColonnesFixesDroite(), 0);
  // A width of 0 means the grid's default width and leaves the column marked as default.
  TypeFixedRightCol* parDefaut = panneau.AjouterColonneFixeDroite(total.get(), 0);
  TypeFixedRightCol* ecrite = panneau.AjouterColonneFixeDroite(total.get(), 40);
  // Its width of 90 must not enter the total checked below.
  panneau.AjouterColonneFixeDroite(nullptr, 90);  // without a description: not counted
  EXPECT_TRUE(parDefaut->DefaultColWidth());
  EXPECT_EQ(parDefaut->ColWidth(), panneau.Liste()->DefaultColWidth());
  EXPECT_EQ(ecrite->ColWidth(), 40);
  EXPECT_EQ(panneau.LargeurColonnesFixesDroite(), panneau.Liste()->DefaultColWidth() + 40);
  EXPECT_EQ(parDefaut->Cells.size(), static_cast<size_t>(panneau.Liste()->RowCount() + 1))
      << "one cell per row and one beside the bottom row";
  EXPECT_TRUE(panneau.EstColonneFixeDroite(7));
  EXPECT_FALSE(panneau.EstColonneFixeDroite(8));
  // Writing a width ends the default state. The total becomes 55 + 40 = 95.
  parDefaut->SetColWidth(55);
  EXPECT_FALSE(parDefaut->DefaultColWidth());
  EXPECT_EQ(panneau.LargeurColonnesFixesDroite(), 95);
}

// Fills its fixed cells in its own colour, records what it was asked, and
// may place a drawn button in its first bottom cell or its first right cell.
class TColonneFixes : public TInfoColonne {
 public:
  // Read back from the painted pixels to tell which description drew a cell.
  QColor Couleur{10, 200, 30};
  // Stays null until a test gives a button; the painting then places it.
  TDrawControl* BoutonBas = nullptr;
  TDrawControl* BoutonDroite = nullptr;
  QStringList Appels;

  // Places the button at each painting, since the panel expects a drawn control to be put back by
  // its cell.
  void DessinerFixedBottomRow(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    Remplir(rectangle);
    if (BoutonBas && col == 0 && row == 0) Placer(BoutonBas, rectangle);
  }
  void DessinerFixedBottomRowTitre(int32_t, int32_t, const QRect& rectangle, TListVelmoDrawState) override {
    Remplir(rectangle);
  }
  // The button goes beside the first row below the titles. Without the test on the row it would be
  // moved from cell to cell and end in the last one painted.
  void DessinerFixedRightCol(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    Remplir(rectangle);
    if (BoutonDroite && row == Liste()->FixedRows()) Placer(BoutonDroite, rectangle);
  }
  void DessinerFixedRightColTitre(int32_t, int32_t, const QRect& rectangle, TListVelmoDrawState) override {
    Remplir(rectangle);
  }
  void DoubleClickFixedBottomRow(int32_t col, int32_t row) override {
    Appels.append(u"bas %1,%2"_qs.arg(col).arg(row));
  }
  void DoubleClickFixedRightCol(int32_t col, int32_t row) override {
    Appels.append(u"droite %1,%2"_qs.arg(col).arg(row));
  }
  // 0 asks for no special cursor, which leaves the panel's normal one.
  TCursor GetFixedBottomCursor(int32_t, int32_t, int32_t col, int32_t) override { return col == 1 ? kCurseurClic : 0; }
  QString HintFixedBottomRow(int32_t row) override { return u"Total %1"_qs.arg(row); }
  QString HintFixedRightCol(int32_t row) override { return u"Cumul %1"_qs.arg(row); }

 private:
  // Draws through the grid's current canvas even though the cell belongs to the panel; the result
  // lands in the panel's own bitmap.
  void Remplir(const QRect& rectangle) {
    TCanvas canvas = Liste()->CanvasDessin();
    canvas.SetBrushColor(Couleur);
    canvas.FillRect(rectangle);
  }
  // The size is set before the placing, which aligns the control inside the rectangle. The click
  // tests count on 20 by 12 pixels.
  void Placer(TDrawControl* controle, const QRect& rectangle) {
    controle->SetWidth(20);
    controle->SetHeight(12);
    Liste()->PlacerDrawControl(controle, rectangle, kAlignementGauche, false, kAlignementCentre);
  }
};

// The click cursor known for the time of a case (the arrow otherwise).
struct TCurseurClic {
  TCurseurClic() { DefinirCurseurEcran(kCurseurClic, QCursor(Qt::PointingHandCursor)); }
  ~TCurseurClic() { OublierCurseursEcran(); }
  TCurseurClic(const TCurseurClic&) = delete;
  TCurseurClic& operator=(const TCurseurClic&) = delete;
};

// Five grid columns of 80 pixels (the first fixed), twenty lines, two
// bottom rows and, on demand, a right column with one title row.
struct TPanneauFixes {
  std::unique_ptr<TOvCustomSkinListe> panneau = std::make_unique<TOvCustomSkinListe>();
  TOrvaneListe* liste = panneau->Liste();
  // Plain pointers to columns the grid has taken, kept so that tests can read their colours and
  // calls.
  std::vector<TColonneFixes*> colonnes;
  // Stays owned here: the panel receives a plain pointer to it.
  std::unique_ptr<TColonneFixes> droite = std::make_unique<TColonneFixes>();

  explicit TPanneauFixes(bool avecDroite = false) {
    for (int32_t c = 0; c < 5; ++c) {
      auto colonne = std::make_unique<TColonneFixes>();
      colonne->CreateLargeur(u"C%1"_qs.arg(c), 80, {});
      // The pointer is noted before release() empties the unique_ptr.
      colonnes.push_back(colonne.get());
      liste->AjouterColonne(colonne.release());
    }
    liste->SetFixedCols(1);
    liste->SetFixedRows(1);
    liste->SetNombreLignes(20);
    panneau->SetNombreLignesFixesBas(2);
    if (avecDroite) {
      droite->CreateLargeur(u"Droite"_qs, 60, {});
      // This column is not among the grid's, so it must be given its list by hand; its painting
      // and its button placing both call Liste().
      droite->SetListe(liste);
      droite->Couleur = QColor(200, 20, 20);
      panneau->AjouterColonneFixeDroite(droite.get(), 60);
    }
    // Narrower than the 5 * 80 = 400 pixels of the columns, so that some are cut or out of view.
    panneau->resize(330, 260);
    panneau->show();
    // Computes the cells' rectangles and paints the bitmaps at once, without waiting for a paint
    // event.
    panneau->PeindreCellulesFixes();
  }
  // Members are destroyed in reverse order, which would free droite before the panel that refers
  // to it; resetting the panel first prevents that.
  ~TPanneauFixes() { panneau.reset(); }
  TPanneauFixes(const TPanneauFixes&) = delete;
  TPanneauFixes& operator=(const TPanneauFixes&) = delete;

  // The grid column's content in panel coordinates.
  QRect CelluleGrille(int32_t col, int32_t row) const {
    return liste->CellRect(col, row, false).translated(liste->geometry().topLeft());
  }
  QColor PixelBas(const QPoint& point) const {
    // The bitmap begins at the origin of the bottom zone, so the point is made relative to it.
    return panneau->BitmapLignesFixesBas().pixelColor(point - panneau->OrigineZoneFixe(TypeZoneControle::PiedPanneau));
  }
};

// Compares each bottom cell with the grid column above it, for the unscrolled grid and for one
// scrolled to column 3, where columns 1 and 2 are hidden while the fixed column 0 remains.
TEST(CellulesFixesSkinListe, LignesBasAligneesSurLesColonnesDeLaGrilleApresDefilement) {
  for (const int32_t gauche : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "left column " << gauche);
    TPanneauFixes p;
    p.liste->MoveTopLeft(gauche, p.liste->TopRow());
    // The cells keep the rectangles of the last painting, so they must be painted again after the
    // scroll.
    p.panneau->PeindreCellulesFixes();
    const int32_t trait = p.liste->ListLineWidth();
    for (int32_t ligne = 0; ligne < 2; ++ligne) {
      const TypeFixedBottomRow& rangee = *p.panneau->LigneFixeBas(ligne);
      for (int32_t col = 0; col < 5; ++col) {
        const QRect cellule = rangee.Cells[static_cast<size_t>(col)].Rect;
        const QRect grille = p.CelluleGrille(col, 1);
        // Shown means fixed or not scrolled away, and beginning before the grid's right edge.
        const bool montree = (col == 0 || col >= gauche) && grille.left() <= p.liste->geometry().right();
        EXPECT_EQ(cellule.isEmpty(), !montree) << "column " << col;
        if (!montree) continue;
        // A bottom cell includes the separating line on both sides. With a line of 1 pixel, a grid
        // content from 10 to 88 gives a cell from 9 to 89: one pixel earlier and two wider.
        EXPECT_EQ(cellule.left() + trait, grille.left()) << "column " << col;
        if (grille.right() < p.liste->geometry().right())
          EXPECT_EQ(cellule.width() - 2 * trait, grille.width()) << "column " << col;
        else
          EXPECT_EQ(cellule.right(), p.liste->geometry().right()) << "cut with the grid";
        // bottom() is the last row of pixels inside the grid, so + 1 is the first below it; the
        // second fixed row begins one row height lower.
        EXPECT_EQ(cellule.top(), p.liste->geometry().bottom() + 1 + ligne * rangee.RowHeight());
        EXPECT_EQ(p.PixelBas(cellule.center()), p.colonnes[static_cast<size_t>(col)]->Couleur)
            << "painted by its column description";
      }
    }
  }
}

// Merges the first two bottom cells into a title, then checks the rectangles, the hit tests at
// chosen points, the hints and the double clicks, which must agree on the same coordinates.
TEST(CellulesFixesSkinListe, CellulesTitreBasEtTestsDePosition) {
  TPanneauFixes p(true);
  p.panneau->SetNombreCellulesTitreBas(2);
  p.panneau->PeindreCellulesFixes();
  const TypeFixedBottomRow& rangee = *p.panneau->LigneFixeBas(1);
  // The title's rectangle is stored in the first cell after it, here cell 2, while cells 0 and 1
  // are left empty.
  ASSERT_FALSE(rangee.Cells[2].TitleRect.isEmpty()) << "the title sits before the first shown cell";
  EXPECT_EQ(rangee.Cells[2].TitleRect.left(), 0);
  // The title runs over the separating line that opens cell 2: with a line of 1 pixel, both share
  // that pixel column.
  EXPECT_EQ(rangee.Cells[2].TitleRect.right(), rangee.Cells[2].Rect.left() + p.liste->ListLineWidth() - 1);
  EXPECT_TRUE(rangee.Cells[0].Rect.isEmpty() && rangee.Cells[1].Rect.isEmpty());

  const TypeFixedRightCol& droite = *p.panneau->ColonneFixeDroite(0);
  const QRect titreDroite = droite.Cells[0].TitleRect;
  const QRect contenuDroite = droite.Cells[3].Rect;
  // The right column has its title at index 0, then one cell per grid row, then one beside each
  // bottom row: RowCount() + 1 is the one beside the second.
  const QRect piedDroite = droite.Cells[static_cast<size_t>(p.liste->RowCount()) + 1].Rect;
  ASSERT_FALSE(titreDroite.isEmpty() || contenuDroite.isEmpty() || piedDroite.isEmpty());
  EXPECT_EQ(contenuDroite.left(), p.liste->geometry().right() + 1);
  EXPECT_EQ(contenuDroite.top() + p.liste->ListLineWidth(), p.CelluleGrille(0, 3).top())
      << "the right cells follow the grid's rows";

  struct Cas {
    const char* nom;
    QPoint point;
    const TAbstractInfoColonne* bas;
    const TAbstractInfoColonne* droite;
    TListCoord coordonnees;
  };
  const QPoint centreBas = rangee.Cells[3].Rect.center();
  // After a title, X counts from the first cell that follows it: cell 3 with two title cells gives
  // 1, cell 2 gives 0. Y is the bottom row for the bottom zone and the index of the cell for the
  // right column. A point in the grid belongs to neither and gives {-1, -1}.
  const Cas cas[] = {
      {"title cell", rangee.Cells[2].TitleRect.center(), p.colonnes[2], nullptr, {1, 1}},
      {"bottom cell", centreBas, p.colonnes[3], nullptr, {1, 1}},
      {"first shown bottom cell", rangee.Cells[2].Rect.center(), p.colonnes[2], nullptr, {0, 1}},
      {"right title", titreDroite.center(), nullptr, p.droite.get(), {0, 0}},
      {"right content", contenuDroite.center(), nullptr, p.droite.get(), {0, 3}},
      {"right footer", piedDroite.center(), nullptr, p.droite.get(), {0, p.liste->RowCount() + 1}},
      {"in the grid", p.CelluleGrille(2, 2).center(), nullptr, nullptr, {-1, -1}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TListCoord bas;
    TListCoord aDroite;
    EXPECT_EQ(p.panneau->LigneFixeBasEn(c.point, bas), c.bas);
    EXPECT_EQ(p.panneau->ColonneFixeDroiteEn(c.point, aDroite), c.droite);
    // Each search fills its own coordinates; those of the zone that should answer are compared.
    const TListCoord trouve = c.bas ? bas : aDroite;
    EXPECT_EQ(trouve.X, c.coordonnees.X);
    EXPECT_EQ(trouve.Y, c.coordonnees.Y);
  }

  // Hints and double clicks by the description under the point.
  EXPECT_TRUE(p.panneau->HintCelluleFixe(centreBas).contains(u"Total 1"_qs));
  EXPECT_TRUE(p.panneau->HintCelluleFixe(contenuDroite.center()).contains(u"Cumul 3"_qs));
  EXPECT_TRUE(p.panneau->HintCelluleFixe(p.CelluleGrille(2, 2).center()).isEmpty());
  QTest::mouseDClick(p.panneau.get(), Qt::LeftButton, {}, centreBas);
  QTest::mouseDClick(p.panneau.get(), Qt::LeftButton, {}, contenuDroite.center());
  // Same coordinates as the hit test: the click on cell 3 is reported as column 1, not 3.
  EXPECT_EQ(p.colonnes[3]->Appels, QStringList{u"bas 1,1"_qs});
  EXPECT_EQ(p.droite->Appels, QStringList{u"droite 0,3"_qs});
}

// Runs the same story in the bottom and in the right zone: the button is placed by its cell, found
// under the point, gives its hint and cursor, and is clicked.
TEST(CellulesFixesSkinListe, ControleDessineDesZonesDeuxEtTroisCliqueEtSonHint) {
  for (const TypeZoneControle zone : {TypeZoneControle::PiedPanneau, TypeZoneControle::DroitePanneau}) {
    SCOPED_TRACE(testing::Message() << "zone " << static_cast<int32_t>(zone));
    // Created before the panel, so the click cursor is known as long as the panel lives.
    const TCurseurClic curseur;
    TPanneauFixes p(true);
    int32_t clics = 0;
    TCellButton* bouton = p.panneau->GestionControlesDessines().CreerBouton(
        u"b"_qs, u"Absente"_qs, u"Bouton de la zone"_qs, [&clics](TDrawControl*) { ++clics; }, zone);
    ASSERT_NE(bouton, nullptr);
    (zone == TypeZoneControle::PiedPanneau ? p.colonnes[0]->BoutonBas : p.droite->BoutonDroite) = bouton;
    // The button was made after the first painting; this one places it.
    p.panneau->PeindreCellulesFixes();
    ASSERT_TRUE(bouton->GetVisible()) << "placed again by its cell";
    // The button's bounds are relative to its zone, whereas the mouse works in panel coordinates.
    const QPoint centre = p.panneau->OrigineZoneFixe(zone) + bouton->GetBoundsRect().center();
    EXPECT_EQ(p.panneau->DrawControlFixeEn(centre.x(), centre.y(), false), bouton);
    // The button is 12 pixels high, so 40 below its centre is well outside.
    EXPECT_EQ(p.panneau->DrawControlFixeEn(centre.x(), centre.y() + 40, false), nullptr);
    EXPECT_TRUE(p.panneau->HintCelluleFixe(centre).contains(u"Bouton de la zone"_qs));
    // Over the control its cursor; back to the normal one once it is left.
    QTest::mouseMove(p.panneau.get(), centre);
    EXPECT_EQ(p.panneau->cursor().shape(), Qt::PointingHandCursor);
    const QPoint vide(p.panneau->width() - 3, p.panneau->height() - 3);
    // A child under that point would receive the move in the panel's place, and the cursor would
    // not be updated.
    ASSERT_EQ(p.panneau->childAt(vide), nullptr) << "a point of the panel itself";
    QTest::mouseMove(p.panneau.get(), vide);
    EXPECT_EQ(p.panneau->cursor().shape(), CurseurEcran(p.panneau->NormalCursor()).shape());
    QTest::mouseClick(p.panneau.get(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(clics, 1);
    EXPECT_FALSE(bouton->Pressed()) << "released";
    // A click beside it does not reach it.
    QTest::mouseClick(p.panneau.get(), Qt::LeftButton, {}, centre + QPoint(30, 0));
    EXPECT_EQ(clics, 1);
  }
}

// Covers written and default sizes in their four combinations, going from 96 to 144 dpi while the
// panel is alive. Written sizes grow by 1.5; default ones follow the grid.
TEST(CellulesFixesSkinListe, ChangementDeResolutionDesTaillesEcritesOuNon) {
  struct Cas {
    int32_t largeurEcrite;  // 0: the default
    int32_t hauteurEcrite;  // 0: the default
  };
  for (const Cas& c : {Cas{0, 0}, Cas{40, 30}, Cas{0, 30}, Cas{40, 0}}) {
    SCOPED_TRACE(testing::Message() << "width " << c.largeurEcrite << ", height " << c.hauteurEcrite);
    TResolution resolution(96);
    TOvCustomSkinListe panneau;
    TOrvaneListe* liste = panneau.Liste();
    liste->AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
    std::unique_ptr<TAbstractInfoColonne> total = TInfoColonne::CreateNom(u"Total"_qs, 60, {});
    TypeFixedRightCol* droite = panneau.AjouterColonneFixeDroite(total.get(), c.largeurEcrite);
    panneau.SetNombreLignesFixesBas(1);
    if (c.hauteurEcrite > 0) panneau.LigneFixeBas(0)->SetRowHeight(c.hauteurEcrite);

    FixerDPISurcharge(144);
    QEvent changement(QEvent::ScreenChangeInternal);
    // The grid is told first, since the default sizes expected of the panel are read from it.
    QApplication::sendEvent(liste, &changement);
    QApplication::sendEvent(&panneau, &changement);

    // 40 * 144 / 96 = 60.
    EXPECT_EQ(droite->ColWidth(), c.largeurEcrite > 0 ? 60 : liste->DefaultColWidth());
    // A written 30 becomes 45; a default height is the grid's default times its size factor,
    // rounded to the nearest pixel.
    EXPECT_EQ(panneau.LigneFixeBas(0)->RowHeight(),
              c.hauteurEcrite > 0
                  ? 45
                  : static_cast<int32_t>(std::lround(liste->DefaultRowHeight() * liste->FacteurTaille())));
    EXPECT_EQ(droite->DefaultColWidth(), c.largeurEcrite == 0) << "a default size stays default";
  }
}

// Moves and clicks over the bottom row, checking which cursor appears and that the panel's own
// mouse handlers receive the events.
TEST(CellulesFixesSkinListe, SourisSurLesLignesBasCurseurEtEvenements) {
  const TCurseurClic curseur;
  TPanneauFixes p;
  QStringList evenements;
  p.panneau->OnMouseDown = [&](QObject* sender, Qt::MouseButton, uint16_t, int32_t x, int32_t y) {
    EXPECT_EQ(sender, p.panneau.get());
    evenements.append(u"down %1,%2"_qs.arg(x).arg(y));
  };
  p.panneau->OnMouseUp = [&](QObject*, Qt::MouseButton, uint16_t, int32_t x, int32_t y) {
    evenements.append(u"up %1,%2"_qs.arg(x).arg(y));
  };
  const TypeFixedBottomRow& rangee = *p.panneau->LigneFixeBas(0);
  // Without title cells the index is also the column given to GetFixedBottomCursor: 1 asks for the
  // click cursor, 0 does not.
  const QPoint avecCurseur = rangee.Cells[1].Rect.center();
  const QPoint sansCurseur = rangee.Cells[0].Rect.center();
  QTest::mouseMove(p.panneau.get(), avecCurseur);
  EXPECT_EQ(p.panneau->cursor().shape(), Qt::PointingHandCursor) << "the description's cursor";
  QTest::mouseMove(p.panneau.get(), sansCurseur);
  EXPECT_EQ(p.panneau->cursor().shape(), CurseurEcran(p.panneau->NormalCursor()).shape());
  QTest::mouseClick(p.panneau.get(), Qt::LeftButton, {}, sansCurseur);
  // Built from the point that was clicked, so any shift to zone or grid coordinates would show in
  // the comparison.
  const QString point = u"%1,%2"_qs.arg(sansCurseur.x()).arg(sansCurseur.y());
  EXPECT_EQ(evenements, (QStringList{u"down "_qs + point, u"up "_qs + point})) << "in panel coordinates";
}

}  // namespace
}  // namespace orvane
