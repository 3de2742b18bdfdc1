/*
 * Checks the list panel through its grid: drawing, copying, selection, hints, column widths,
 * sorting, the creation line and in-place input. Cells come from vectors owned by the tests, which
 * test columns read when the grid asks for them. The usual order is to build a shown panel, add
 * its columns, set the number of lines, then act on the grid with mouse or key events and read the
 * result back from the panel or from a rendered image. Lines are counted from 1 on the panel's
 * side, while the vectors and the grid's columns count from 0.
 */
#include "ui/lists/panneau/skin_liste.h"

#include "foundation/text/texte_html.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// A column of plain rows whose cells a vector holds (row 0 first).
class TColonneEssai : public TOvInfoColonneLigne {
 public:
  // The vector is borrowed, not copied, and must outlive the list. Tests therefore declare their
  // vectors before the list, which makes them the last to be destroyed.
  explicit TColonneEssai(std::vector<TypeCelluleLigne>* cellules) : FCellules(cellules) {}
  // ligne counts from 0 here; outside the vector an empty cell is returned, so the grid may ask
  // for more lines than there are.
  TypeCelluleLigne CelluleLigne(int32_t ligne) override {
    return ligne >= 0 && ligne < static_cast<int32_t>(FCellules->size()) ? (*FCellules)[static_cast<size_t>(ligne)]
                                                                         : TypeCelluleLigne{};
  }

 private:
  std::vector<TypeCelluleLigne>* FCellules;
};

// By default a left-aligned text without a colour of its own. etendue makes the cell cover the
// column to its right, as the copy test shows with "a0".
TypeCelluleLigne Cellule(const QString& texte, TColor couleur = clNone, bool italique = false, bool etendue = false) {
  TypeCelluleLigne c;
  c.Infos = TypeInfosCell::CreateStd(texte, kAlignementGauche, QString());
  c.Infos.FFontColor = couleur;
  if (italique) c.Infos.SetFontStyle(fsItalic);
  c.Etendue = etendue;
  return c;
}

// Derives the texts from the name: "B" gets the title "B-titre", short and long, and the hint
// title "B-indice". Tests drop the returned pointer and free nothing.
TColonneEssai* Colonne(TOvSkinListe& liste, const QString& nom, std::vector<TypeCelluleLigne>* cellules,
                       int32_t largeur = 120) {
  return TOvInfoColonneClientGraphique::CreateTitre<TColonneEssai>(&liste, nullptr, nom, nom + u"-titre"_qs,
                                                                   nom + u"-titre"_qs, largeur, nom + u"-indice"_qs,
                                                                   false, nullptr, cellules);
}

// The lines as the list's copy captures them (title row first), fields joined by ";".
QStringList Lignes(TOvSkinListe& liste) {
  // Filled in by the export and not used here; only the text lines matter to the tests.
  int32_t colonnes = 0;
  return liste.Liste()->ExporterLignesCSV(u';', &liste, liste.SurAccederHint, colonnes);
}

// A left click on the cell of grid column col and line (1 first).
void Cliquer(TOvSkinListe& liste, int32_t col, int32_t ligne) {
  TOrvaneListe* grille = liste.Liste();
  // RowDeLigne turns the line into a grid row, past the fixed ones, so the same line number works
  // with one or two title rows.
  const QPoint point = grille->CellRect(col, grille->RowDeLigne(ligne), false).center();
  // A release is sent with no button held, since Qt's button state leaves out the one just
  // released. Only the press carries the left button in both arguments.
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent clic(type, point, grille->mapToGlobal(point), Qt::LeftButton,
                     type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // Delivered at once and not queued, so callers can check the result on their next line.
    QCoreApplication::sendEvent(grille, &clic);
  }
}

// Sends the press only, straight to the grid, so it does not depend on which window has the focus.
void Touche(TOvSkinListe& liste, int touche) {
  QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
  QCoreApplication::sendEvent(liste.Liste(), &appui);
}

// A shown panel of plain rows without fixed column.
std::unique_ptr<TOvSkinListe> Panneau(int32_t largeur = 500, int32_t hauteur = 200) {
  auto liste = std::make_unique<TOvSkinListe>();
  // Without a fixed column, grid column 0 is the first column a test adds.
  liste->SetFixedCols(0);
  liste->resize(largeur, hauteur);
  liste->show();
  return liste;
}

// Cells, titles, width, the selection a click makes and the edit key the
// panel hands on with it.
TEST(SkinListe, CellulesTitresSelectionEtEdition) {
  std::vector<TypeCelluleLigne> a = {Cellule(u"a0"_qs, 255, true, true), Cellule(u"a1"_qs)};
  std::vector<TypeCelluleLigne> b = {Cellule(QString()), Cellule(u"b1"_qs)};
  auto liste = Panneau();
  Colonne(*liste, u"A"_qs, &a);
  Colonne(*liste, u"B"_qs, &b);
  int selections = 0;
  liste->SurSelection = [&](QObject*) { ++selections; };
  std::vector<int32_t> editions;
  // Notes the selected line at the moment the key arrives, which shows that the selection made by
  // the click is already in place.
  liste->OnKeyDown = [&](QObject*, uint16_t& touche, Qt::KeyboardModifiers) {
    if (touche == VK_RETURN) editions.push_back(liste->GetLigneSelectionnee(1));
  };
  liste->SetNombreLignes(2);

  TOrvaneListe* grille = liste->Liste();
  EXPECT_EQ(grille->NombreLignes(), 2);
  EXPECT_EQ(grille->GetColonneAffichee(1)->TitreCourt, u"B-titre"_qs);
  EXPECT_EQ(Lignes(*liste), (QStringList{u"A-titre;B-titre"_qs, u"a0;"_qs, u"a1;b1"_qs}))
      << "a0 covers B: copied as A's";
  EXPECT_EQ(grille->GetColWidths(0), 120);
  // 0x00BBGGRR: red text in the cell.
  const QImage rendu = grille->grab().toImage();
  const QRect a0 = grille->CellRect(0, grille->RowDeLigne(1), false);
  // Looks for a single clearly red pixel. The thresholds are loose because the edges of drawn text
  // blend with the background.
  bool rouge = false;
  for (int x = a0.left(); x <= a0.right() && !rouge; ++x)
    for (int y = a0.top(); y <= a0.bottom() && !rouge; ++y) {
      const QColor c = rendu.pixelColor(x, y);
      rouge = c.red() > 150 && c.green() < 100 && c.blue() < 100;
    }
  EXPECT_TRUE(rouge);

  EXPECT_EQ(liste->NombreLignesSelectionnees(), 0);
  Cliquer(*liste, 1, 2);
  EXPECT_EQ(liste->GetLigneSelectionnee(1), 2);
  EXPECT_EQ(liste->NombreLignesSelectionnees(), 1);
  // More than zero is enough: the test does not fix how many events one click raises.
  EXPECT_GT(selections, 0);
  Touche(*liste, Qt::Key_Return);
  EXPECT_EQ(editions, std::vector<int32_t>{2});
  liste->ViderSelection();
  EXPECT_EQ(liste->NombreLignesSelectionnees(), 0);
  EXPECT_FALSE(liste->SelectionnerLigne(5)) << "hors des lignes : rien";
  EXPECT_EQ(liste->NombreLignesSelectionnees(), 0);
}

// Alignment, a hidden column kept across a reload, the width of the shown
// columns, and the empty-area message.
TEST(SkinListe, AlignementImageColonneCacheeEtZoneVide) {
  std::vector<TypeCelluleLigne> texte = {Cellule(u"centre"_qs), Cellule(u"gauche"_qs)};
  // Only the first line is centred; "centre" and "gauche" have the same number of letters, so the
  // gap measured below comes from the alignment.
  texte[0].Infos.SetTxtHAlign(kAlignementCentre);
  std::vector<TypeCelluleLigne> image = {Cellule(QString()), Cellule(QString())};
  std::vector<TypeCelluleLigne> autre = {Cellule(u"x"_qs), Cellule(u"y"_qs)};
  auto liste = Panneau();
  Colonne(*liste, u"Texte"_qs, &texte, 100);
  Colonne(*liste, u"Image"_qs, &image, 60);
  Colonne(*liste, u"Autre"_qs, &autre, 80);
  liste->SetNombreLignes(2);
  TOrvaneListe* grille = liste->Liste();

  // The centred text starts further right than the left-aligned one.
  const QImage rendu = grille->grab().toImage();
  // Gives the x of the first pixel column that differs from the background, reading down each
  // column from the left. The background is sampled near the cell's top right corner, away from
  // the text, and the cell's outer pixels are skipped. A blank cell gives -1.
  const auto premierePlume = [&](int32_t ligne) {
    const QRect r = grille->CellRect(0, grille->RowDeLigne(ligne), false);
    const QColor fond = rendu.pixelColor(r.right() - 1, r.top() + 1);
    for (int x = r.left() + 1; x < r.right(); ++x)
      for (int y = r.top() + 1; y < r.bottom(); ++y)
        if (rendu.pixelColor(x, y) != fond) return x;
    return -1;
  };
  // The margin of 10 pixels keeps small differences between the first letters from passing for
  // centring.
  EXPECT_GT(premierePlume(1), premierePlume(2) + 10);

  const int32_t toutes = liste->LargeurTotaleColonnes();
  grille->SetColonneVisible(u"Image"_qs, false);
  EXPECT_FALSE(grille->ColonneAffichee(u"Image"_qs));
  // Hiding a column takes away its 60 pixels and also the line that went with it.
  EXPECT_EQ(liste->LargeurTotaleColonnes(), toutes - 60 - grille->ListLineWidth());
  // Same number of lines again, only to make the list reload.
  liste->SetNombreLignes(2);
  EXPECT_FALSE(grille->ColonneAffichee(u"Image"_qs)) << "kept across a reload";
  EXPECT_EQ(grille->GetColWidths(0), 100);
  grille->SetColonneVisible(u"Image"_qs, true);
  EXPECT_TRUE(grille->ColonneAffichee(u"Image"_qs));
  grille->SetColonneVisible(u"Inconnue"_qs, false);  // no such column: nothing
  // The unknown name has neither raised an error nor added a column.
  EXPECT_EQ(grille->ColCount(), 3);

  // The message belongs to the empty area, so the lines must go before it can be drawn.
  liste->SetNombreLignes(0);
  liste->SetMessageZoneVide(u"Rien"_qs);
  EXPECT_EQ(liste->MessageZoneVide(), u"Rien"_qs);
  const QImage vide = grille->grab().toImage();
  liste->SetMessageZoneVide(QString());
  // Compares a rendering with the message to one without it; nothing else changes between the two.
  EXPECT_NE(vide, grille->grab().toImage()) << "the message is drawn";
}

// A plain hint shows when the text is cut or when always asked; an HTML
// hint is laid out at its width.
TEST(SkinListe, Hints) {
  std::vector<TypeCelluleLigne> a = {Cellule(u"court"_qs), Cellule(u"un texte bien trop long pour la colonne"_qs),
                                     Cellule(u"x"_qs), Cellule(u"y"_qs)};
  std::vector<TypeCelluleLigne> b = {Cellule(u"html"_qs), Cellule(QString()), Cellule(QString()), Cellule(QString())};
  auto liste = Panneau(600, 200);
  Colonne(*liste, u"A"_qs, &a, 60);
  Colonne(*liste, u"B"_qs, &b, 300);
  // Columns and lines both count from 1 here, so column 1 is A, although the grid calls it column
  // 0.
  liste->SurAccederHint = [](QObject*, int32_t colonne, int32_t ligne, const QString&, int32_t&) {
    if (colonne == 1 && ligne == 3) return u"toujours"_qs;
    if (colonne == 2 && ligne == 1)
      return MarquerTexteHTML(u"<!DOCTYPE HTML><html><body><b>gras</b></body></html>"_qs, 700);
    return QString();
  };
  // Asks for the hint even where the text fits; here the column is known by its name and not by
  // its number.
  liste->SurForcerHint = [](QObject*, int32_t ligne, const QString& nom) {
    return (nom == u"A"_qs && ligne == 3) || (nom == u"B"_qs && ligne == 1);
  };
  liste->SetNombreLignes(4);
  TOrvaneListe* grille = liste->Liste();
  // Goes through the point at the cell's centre, as the mouse would, with col counted from 0.
  const auto hint = [&](int32_t ligne, int32_t col) {
    return grille->HintCellule(grille->CellRect(col, grille->RowDeLigne(ligne), false).center());
  };

  struct Cas {
    const char* nom;
    int32_t ligne;
    bool montre;
  };
  for (const Cas& c :
       {Cas{"pas coupé", 1, false}, Cas{"coupé", 2, true}, Cas{"toujours", 3, true}, Cas{"aucun", 4, false}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(!hint(c.ligne, 0).isEmpty(), c.montre);
  }
  EXPECT_TRUE(grille->HintCellule(QPoint(590, 190)).isEmpty()) << "outside the rows";

  const QString html = hint(1, 1);
  ASSERT_TRUE(EstTexteHTML(html));
  int32_t largeur = 0;
  // Returns the markup and writes into largeur the 700 that MarquerTexteHTML attached to it.
  EXPECT_TRUE(ExtraireTexteHTML(html, largeur, 0).contains(u"<b>gras</b>"_qs));
  EXPECT_EQ(largeur, 700);
}

// The grid lays its columns out by their declared widths, whatever their
// texts; their natural widths (title and texts) are measured on demand.
TEST(SkinListe, ColonnesAjusteesAuContenu) {
  std::vector<TypeCelluleLigne> date = {Cellule(u"11/12/2026 15:54:12"_qs), Cellule(u"1"_qs)};
  std::vector<TypeCelluleLigne> large = {Cellule(u"y"_qs), Cellule(u"z"_qs)};
  auto liste = Panneau();
  Colonne(*liste, u"Date"_qs, &date, 40);
  Colonne(*liste, u"Large"_qs, &large, 200);
  liste->SetNombreLignes(2);
  TOrvaneListe* grille = liste->Liste();
  EXPECT_EQ(grille->GetColWidths(0), 40);
  EXPECT_EQ(grille->GetColWidths(1), 200) << "jamais plus étroite que donnée";
  // With false the width is only measured and returned; the same call with true, further down,
  // applies it to the column.
  EXPECT_GT(grille->CalculerLargeurOptimale(0, false), 40) << "the date's text measured";
  EXPECT_EQ(grille->GetColWidths(0), 40) << "measured, not applied";
  grille->CalculerLargeurOptimale(0, true);
  EXPECT_GT(grille->GetColWidths(0), 40);
}

// Three columns of five lines, "A" to "C".
class ListeEssai : public ::testing::Test {
 protected:
  // Cells are named by column and line from 0, so "B3" is the fourth line of the second column.
  void SetUp() override {
    for (const char16_t* nom : {u"A", u"B", u"C"}) {
      cellules_.emplace_back();
      for (int l = 0; l < 5; ++l) cellules_.back().push_back(Cellule(QString::fromUtf16(nom) + QString::number(l)));
    }
    liste_ = Panneau();
    // A separate loop, run once the outer vector has its final size: columns keep pointers to its
    // elements, and growing it afterwards would move them and leave those pointers dangling.
    for (size_t c = 0; c < cellules_.size(); ++c)
      Colonne(*liste_, QString(QChar(u'A' + static_cast<int>(c))), &cellules_[c]);
    liste_->SetNombreLignes(5);
  }

  // Declared before the list so that it is destroyed after it, as the columns read from it.
  std::vector<std::vector<TypeCelluleLigne>> cellules_;
  std::unique_ptr<TOvSkinListe> liste_;
};

TEST_F(ListeEssai, LigneDeCreation) {
  int creations = 0;
  // The handler's return value is what Creation() hands back further down.
  liste_->SurCreation = [&](QObject*) {
    ++creations;
    return true;
  };
  liste_->SetLibelleCreationLong(u"Nouveau serveur..."_qs);
  liste_->SetVelmoOptions(AvecCreation);
  // The title row, then the creation line.
  liste_->SetFixedRows(2);
  // The creation line does not count among the lines: five asked for, five reported.
  liste_->SetNombreLignes(5);
  TOrvaneListe* grille = liste_->Liste();
  EXPECT_EQ(liste_->LibelleCreationLong(), u"Nouveau serveur..."_qs);
  EXPECT_EQ(grille->RowCreation(), 1) << "the creation line is the last fixed row";
  EXPECT_EQ(grille->NombreLignes(), 5);
  EXPECT_EQ(Lignes(*liste_).value(1), u"A0;B0;C0"_qs) << "the creation line is not copied";
  // Calls the handler through the grid, once.
  EXPECT_TRUE(grille->Creation());
  EXPECT_EQ(creations, 1);
  // Without the option the creation line goes.
  liste_->SetVelmoOptions(0);
  // -1 means there is no creation line.
  EXPECT_EQ(grille->RowCreation(), -1);
  liste_->SurCreation = nullptr;
  EXPECT_FALSE(grille->Creation()) << "nothing is created without a handler";
}

TEST_F(ListeEssai, NiveauxDeTriParNomDeColonne) {
  std::vector<TypeTrisChanges> changes;
  liste_->SurTrierColonnes = [&](QObject*, TypeTrisChanges c) { changes.push_back(c); };
  // With three columns, a request for five levels ends up as two.
  liste_->SetNombreTris(5);
  EXPECT_EQ(liste_->NombreTris(), 2);
  liste_->SetNomColonneTri(1, u"B"_qs);
  liste_->SetNomColonneTri(2, u"C"_qs);
  EXPECT_EQ(liste_->GetNomColonneTri(1), u"B"_qs);
  EXPECT_EQ(liste_->GetNomColonneTri(2), u"C"_qs);
  // Levels count from 1; one past the last gives an empty name.
  EXPECT_EQ(liste_->GetNomColonneTri(3), QString());
  // Level 1 on the column of level 2: the nearest other one, lower first.
  liste_->SetNomColonneTri(1, u"C"_qs);
  EXPECT_EQ(liste_->GetNomColonneTri(1), u"B"_qs);
  // With A hidden and B held by level 1, C is the one column left for level 2.
  liste_->Liste()->SetColonneVisible(u"A"_qs, false);
  liste_->SetNomColonneTri(2, u"A"_qs);  // hidden: the next shown one not held by level 1
  EXPECT_EQ(liste_->GetNomColonneTri(2), u"C"_qs);
  // Sets the column and the sense of level 2 together, through its cursor.
  liste_->AppliquerTri(*liste_->CurseurTri(2), liste_->Liste()->GetNumeroColonne(u"C"_qs), -1);
  EXPECT_EQ(liste_->CurseurTri(2)->SensTri(), -1);
  // Level 1 appears once only: the request that fell back on B, where it already was, raised no
  // event.
  EXPECT_EQ(changes, (std::vector<TypeTrisChanges>{1, 2, 2}));
  // A name that matches no column leaves the level as it was.
  liste_->SetNomColonneTri(1, u"inconnue"_qs);
  EXPECT_EQ(liste_->GetNomColonneTri(1), u"B"_qs);
}

TEST_F(ListeEssai, MultiSelectionEtSuppression) {
  TOrvaneListe* grille = liste_->Liste();
  liste_->SetVelmoOptions(AvecMultiSelec | AvecSuppression);
  grille->SetLignesSelectionnees(std::vector<int32_t>{4, 1, 3});
  EXPECT_EQ(liste_->NombreLignesSelectionnees(), 3);
  EXPECT_EQ(liste_->GetLigneSelectionnee(1), 1);
  EXPECT_EQ(liste_->GetLigneSelectionnee(2), 3);
  // Only three lines are selected, so rank 4 gives 0, which is not a line number.
  EXPECT_EQ(liste_->GetLigneSelectionnee(4), 0);
  int suppressions = 0;
  liste_->SurSuppression = [&](QObject*) { ++suppressions; };
  Touche(*liste_, Qt::Key_Delete);
  EXPECT_EQ(suppressions, 1);
  // Not editable: an in-place input refuses at once.
  liste_->SetEditable(false);
  QString texte = u"x"_qs;
  // Starts from a value other than tvAucune, so the last check proves that the refusal wrote to
  // it.
  TypeToucheDeValidation touche = tvRetour;
  EXPECT_FALSE(SaisirTexteDansListe(grille, 0, 0, 10, false, false, nullptr, touche, texte));
  EXPECT_EQ(touche, tvAucune);
}

TEST_F(ListeEssai, BoutonsIndexGenreEtIndicesDeTitres) {
  liste_->SetValeurLibre(7);
  EXPECT_EQ(liste_->ValeurLibre(), 7);
  liste_->SetAvecBoutonFamilles(true);
  EXPECT_TRUE(liste_->AvecBoutonFamilles());
  int recherches = 0;
  liste_->SetAvecBoutonRecherche(true);
  liste_->OnBoutonFamillesClick = [&](QObject*) { ++recherches; };
  // The click on this button reaches OnBoutonFamillesClick; the counter, in spite of its name,
  // counts those calls.
  liste_->GetBouton(bCumulEnListe)->click();
  EXPECT_EQ(recherches, 1);
  liste_->SetAvecBoutonRecherche(false);
  EXPECT_FALSE(liste_->AvecBoutonRecherche());

  TOrvaneListe* grille = liste_->Liste();
  // Row 0 holds the titles and column 1 is B.
  const QPoint titre = grille->CellRect(1, 0, false).center();
  EXPECT_TRUE(grille->HintCellule(titre).isEmpty()) << "no title hint unless asked";
  liste_->SetShowHintTitre(true);
  EXPECT_TRUE(grille->HintCellule(titre).contains(u"B-indice"_qs)) << "the column's hint title";
  // col counts from 0 here, so 1 is B, unlike SurAccederHint where 1 is the first column.
  liste_->OnHintTitre = [](QObject*, int32_t col, int32_t) { return col == 1 ? u"Colonne B"_qs : QString(); };
  EXPECT_TRUE(grille->HintCellule(titre).contains(u"Colonne B"_qs));
  EXPECT_EQ(liste_->ColCount(), 3);
  EXPECT_EQ(liste_->FixedRows(), 1);
  EXPECT_GT(liste_->LargeurCadre(), 0);
}

// The grid is the in-place inputs' list: a rectangle goes onto the
// editor's rectangle of the cell under its centre; outside the cells it
// stays as it was.
// In a layout the panel takes the height its neighbour leaves: the label
// below keeps its own.
TEST(SkinListe, PrendLaPlaceLibreDUneDisposition) {
  QWidget fenetre;
  auto* disposition = new QVBoxLayout(&fenetre);
  auto* panneau = new TOvSkinListe(&fenetre);
  auto* libelle = new QLabel(u"Rafraîchir"_qs, &fenetre);
  disposition->addWidget(panneau);
  disposition->addWidget(libelle);
  fenetre.resize(400, 600);
  fenetre.show();
  // Forces the layout to be computed now instead of waiting for the event loop.
  disposition->activate();
  EXPECT_EQ(libelle->height(), libelle->sizeHint().height());
  // Of the 600 pixels only the label's own height and the margins are lost; a panel that kept a
  // fixed height would stay below this.
  EXPECT_GT(panneau->height(), 500);
}

TEST(SkinListe, RectangleAjusteSurLaCelluleDeSonCentreEtTaillePolice) {
  std::vector<TypeCelluleLigne> a = {Cellule(u"a0"_qs), Cellule(u"a1"_qs)};
  std::vector<TypeCelluleLigne> b = {Cellule(u"b0"_qs), Cellule(u"b1"_qs)};
  auto liste = Panneau(400, 300);
  Colonne(*liste, u"A"_qs, &a);
  Colonne(*liste, u"B"_qs, &b);
  liste->SetNombreLignes(2);
  // The same grid object, seen through the interface the in-place inputs use.
  ISaisieDansListe* saisie = liste->Liste();
  TOrvaneListe* grille = liste->Liste();
  const QRect b1 = grille->CellRect(1, grille->RowDeLigne(2), false);
  const QRect a1 = grille->CellRect(0, grille->RowDeLigne(2), false);
  // The rectangles below are built from this cell's centre, which would mean nothing if it were
  // not visible.
  ASSERT_FALSE(b1.isEmpty());
  // One pixel at the centre of b1 gives the reference result for the cases that follow.
  const QRect surB1 = saisie->AjusterRectSurCellule(QRect(b1.center(), QSize(1, 1)));
  const QRect petit(b1.center() - QPoint(3, 2), QSize(7, 5));
  // Starts 4 pixels before the right end of a1 and is 16 wide, so its centre falls about 3 pixels
  // past that end, inside b1. The cell holding the left edge must not win.
  const QRect debordant(a1.right() - 4, a1.top() + 2, 16, a1.height() - 4);
  const QRect hors(-50, -50, 20, 20);
  EXPECT_TRUE(surB1.intersects(b1));
  EXPECT_EQ(saisie->AjusterRectSurCellule(petit), surB1) << "inside a cell";
  EXPECT_EQ(saisie->AjusterRectSurCellule(debordant), surB1) << "across two cells: the centre's";
  EXPECT_EQ(saisie->AjusterRectSurCellule(hors), hors) << "outside the view";
  // The true here selects the other form of cell rectangle, whereas the test's own rectangles
  // above use false.
  EXPECT_EQ(saisie->RectangleCellule(1, grille->RowDeLigne(2)), grille->CellRect(1, grille->RowDeLigne(2), true));
  EXPECT_GT(saisie->TaillePoliceGrille(), 0);
}

}  // namespace
}  // namespace orvane
