/*
 * Checks the grid's state and arithmetic without showing it: rows and lines, sizes, columns and
 * their order, the table behind it, and the relays to its panel. Most relay tests follow one
 * pattern: they empty the panel's call log, act on the grid, then compare the whole log, so a
 * missing, repeated or misplaced notice fails like a wrong value. Three numberings run through the
 * column tests: a number fixed at creation and a rank in the user's order, both from 1, and the
 * grid's column index from 0. Pixel values follow from the default cell of 64 x 18 with a line of
 * 1, hence steps of 65 and 19.
 */
#include "ui/lists/grille/orvane_liste.h"

#include "tables/index_xi.h"

#include "ui/lists/tests/panneau_liste_essai.h"
#include "testing/table_affichage_essai.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::TPanneauListeEssai;
using test::TPersistanceColonnesEssai;
using test::TTableAffichageEssai;

TEST(OrvaneListe, ValeursDeConstruction) {
  TOrvaneListe liste;
  EXPECT_EQ(liste.ColCount(), 5);
  EXPECT_EQ(liste.RowCount(), 5);
  EXPECT_EQ(liste.FixedCols(), 1);
  EXPECT_EQ(liste.FixedRows(), 1);
  EXPECT_EQ(liste.DefaultColWidth(), 64);
  EXPECT_EQ(liste.DefaultRowHeight(), 18);
  EXPECT_EQ(liste.RatioPolice(), 1.0);
  EXPECT_EQ(liste.Options(), 4111);
  EXPECT_EQ(liste.VelmoOptions(), AvecMultiSelec);
  EXPECT_EQ(liste.DefaultMinColWidth(), 5);
  EXPECT_EQ(liste.ListLineWidth(), 1);
  // The first scrolling cell, just after the one fixed column and the one fixed row.
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(1, 1));
  EXPECT_EQ(liste.HintCursor(), 2);
  EXPECT_TRUE(liste.Editable());
  EXPECT_EQ(liste.focusPolicy(), Qt::StrongFocus);
  EXPECT_TRUE(liste.testAttribute(Qt::WA_OpaquePaintEvent));
  // The initial size counts the cells without the lines between them.
  EXPECT_EQ(liste.size(), QSize(5 * 64, 5 * 18));
  EXPECT_FALSE(liste.AvecTableLargeurs());
  EXPECT_FALSE(liste.AvecTableHauteurs());
  EXPECT_EQ(liste.Interfaceur(), nullptr);
  // The pair (-1, -1) means no cell, for the dragged cell as for the destination.
  EXPECT_EQ(liste.CelluleDrag(), TListCoord::Create(-1, -1));
  EXPECT_EQ(liste.DragDestination(), TListCoord::Create(-1, -1));
}

TEST(OrvaneListe, LignesEtRows) {
  TOrvaneListe liste;
  liste.SetFixedRows(2);
  EXPECT_EQ(liste.RowDeLigne(1), 2);
  EXPECT_EQ(liste.LigneDeRow(2), 1);
  EXPECT_EQ(liste.RowCreation(), -1);
  liste.SetVelmoOptions(AvecCreation);
  // The creation line is the last of the title rows, so row 1 when there are two; without the
  // option the answer is -1.
  EXPECT_EQ(liste.RowCreation(), 1);
  liste.SetNombreLignes(1'000'000);
  // The title rows add to the lines: 1,000,000 + 2.
  EXPECT_EQ(liste.RowCount(), 1'000'002);
  EXPECT_EQ(liste.NombreLignes(), 1'000'000);
}

TEST(OrvaneListe, UnMillionDeLignesSansTableNiBitmapAgrandi) {
  TOrvaneListe liste;
  liste.resize(400, 300);
  liste.SetNombreLignes(1'000'000);
  EXPECT_FALSE(liste.AvecTableHauteurs());
  // Positions leave out the lines between rows: each row counts 18 here, not 19.
  EXPECT_EQ(liste.PositionRow(1'000'000), int64_t{1'000'000} * 18);
  EXPECT_EQ(liste.RowAPosition(int64_t{18} * 500'000 + 3), 500'000);
  // The bitmap covers the window, never the grid's logical extent.
  EXPECT_EQ(liste.Bitmap().size(), QSize(400, 300) * liste.devicePixelRatio());
  liste.SetRowHeights(10, 0);
  liste.SetRowHeights(20, 40);
  EXPECT_TRUE(liste.AvecTableHauteurs());
  // Rows 0 to 20 come before row 21: nineteen of 18, row 10 at 0 and row 20 at 40, so 382.
  EXPECT_EQ(liste.PositionRow(21), 19 * 18 + 40);
  EXPECT_EQ(liste.RowAPosition(10 * 18), 11);  // row 10 is hidden
  // One title row and a million lines make 1,000,001 rows, so this index is the first one out of
  // range. Writing out of range throws; it does not enlarge the grid.
  EXPECT_THROW(liste.SetRowHeights(1'000'001, 5), EInvalidListOperation);
  EXPECT_THROW(liste.SetColWidths(5, 5), EInvalidListOperation);
  liste.SetColWidths(2, 1);
  // A width of 1 is raised to the minimum of 5; the neighbouring column keeps the default.
  EXPECT_EQ(liste.GetColWidths(2), 5);
  EXPECT_EQ(liste.GetColWidths(1), 64);
}

// Applies the same random changes to the tree and to a plain vector, then compares each answer of
// the tree with a running sum over the vector. The vector is the slow but obvious reference.
TEST(HauteursLignes, ArbreDePrefixesSelonUnParcoursComplet) {
  // A fixed seed makes the same heights at each run, so a failure can be reproduced.
  std::mt19937 alea(7);
  THauteursLignes h;
  h.Redimensionner(3000, 18);
  std::vector<int32_t> hauteurs(3000, 18);
  for (int32_t i = 0; i < 2000; ++i) {
    const auto row = static_cast<int32_t>(alea() % 3000);
    // At least one row in four is hidden, so that runs of zero heights occur, where prefix
    // searches are easiest to get wrong.
    const auto hauteur = static_cast<int32_t>(alea() % 4 == 0 ? 0 : alea() % 50);
    // The default height is passed with each call, and each call must use the same value for the
    // answers to agree.
    h.SetHauteur(row, hauteur, 18);
    hauteurs[static_cast<size_t>(row)] = hauteur;
  }
  // Shrinks, then grows again: rows 2500 to 2599 must come back with the default 18 and not with
  // the heights they had before.
  h.Redimensionner(2500, 18);
  hauteurs.resize(2500);
  h.Redimensionner(2600, 18);
  hauteurs.resize(2600, 18);
  int64_t position = 0;
  for (int32_t row = 0; row < 2600; ++row) {
    ASSERT_EQ(h.Position(row, 18), position) << row;
    // A hidden row has no pixel of its own; for the others both the first and the last pixel must
    // lead back to the row.
    if (hauteurs[static_cast<size_t>(row)] > 0) {
      ASSERT_EQ(h.LigneA(position, 18), row) << position;
      ASSERT_EQ(h.LigneA(position + hauteurs[static_cast<size_t>(row)] - 1, 18), row);
    }
    position += hauteurs[static_cast<size_t>(row)];
  }
  EXPECT_EQ(h.Total(18), position);
  // The position just past the end gives the row count, and a negative one gives -1, so callers
  // can tell the two sides apart.
  EXPECT_EQ(h.LigneA(position, 18), 2600);
  EXPECT_EQ(h.LigneA(-1, 18), -1);
  int32_t visibles = 0;
  int32_t precedente = -1;
  for (int32_t row = 0; row < 2600; ++row) {
    // Counts the shown rows strictly before this one, which is why the counter is raised only at
    // the end of the pass.
    ASSERT_EQ(h.NombreVisibles(row, 18), visibles) << row;
    // The nearest shown row strictly before this one, -1 while there is none.
    ASSERT_EQ(h.VisibleAvant(row, 18), precedente) << row;
    // The search starts at the row itself, so a shown row answers itself; 2600 means that no shown
    // row follows.
    int32_t suivante = row;
    while (suivante < 2600 && hauteurs[static_cast<size_t>(suivante)] == 0) ++suivante;
    ASSERT_EQ(h.VisibleDepuis(row, 18), suivante) << row;
    if (hauteurs[static_cast<size_t>(row)] > 0) {
      ++visibles;
      precedente = row;
    }
  }
  // With a line under every shown row, as the grid's hit test asks.
  for (const int32_t trait : {1, 3}) {
    int64_t haut = 0;
    for (int32_t row = 0; row < 2600; ++row) {
      // A hidden row takes no line either: its extent is 0, not the thickness of the line.
      const int32_t etendue = hauteurs[static_cast<size_t>(row)] > 0 ? hauteurs[static_cast<size_t>(row)] + trait : 0;
      if (etendue > 0) {
        ASSERT_EQ(h.LigneA(haut, 18, trait), row) << haut;
        // The pixels of the line belong to the row above it.
        ASSERT_EQ(h.LigneA(haut + etendue - 1, 18, trait), row) << haut;
      }
      haut += etendue;
    }
    EXPECT_EQ(h.LigneA(haut, 18, trait), 2600);
  }
  THauteursLignes defaut;
  defaut.Redimensionner(100, 18);
  // With no height ever set, row 42 covers 798 to 816 (42 x 19 to 42 x 19 + 18), so its last pixel
  // still gives 42.
  EXPECT_EQ(defaut.LigneA(19 * 42 + 18, 18, 1), 42);
  // 100 rows of 19 end at 1900, which is already past the last row and gives the count.
  EXPECT_EQ(defaut.LigneA(19 * 100, 18, 1), 100);
}

// Records the texts a capturing canvas receives.
class TCaptureEssai : public ICaptureCanvas {
 public:
  // Ignores the position and keeps the texts in the order they arrive.
  void TextOut(int32_t, int32_t, const QString& texte) override { Textes.append(texte); }
  QStringList Textes;
};

// CanvasDessin picks the capture canvas if one is set, otherwise the substitute, otherwise the
// grid's own bitmap. The test sets the first two, then removes them one by one.
TEST(OrvaneListe, CanvasDessinCaptureSubstitutPuisBitmap) {
  TOrvaneListe liste;
  liste.resize(200, 60);
  QImage substitut(200, 60, QImage::Format_ARGB32_Premultiplied);
  substitut.fill(Qt::white);
  {
    TCanvas canvasSubstitut(&substitut);
    liste.SetCanvasSubstitut(canvasSubstitut);
    // Shared ownership lets the test read the texts after the canvas has taken its own share.
    auto capture = std::make_shared<TCaptureEssai>();
    liste.SetCanvasCapture(TCanvas(std::shared_ptr<ICaptureCanvas>(capture)));
    // A capture canvas has no handle, which is how drawing code recognises that text is being
    // collected and not painted.
    EXPECT_FALSE(liste.CanvasDessin().HandleAllocated());
    liste.DessinerTitreTexte(QRect(0, 0, 200, 20), u"Titre long"_qs, u"Court"_qs);
    EXPECT_EQ(capture->Textes, QStringList{u"Titre long"_qs});
    liste.SetCanvasCapture(std::nullopt);
    EXPECT_EQ(&liste.CanvasDessin().Peintre(), &canvasSubstitut.Peintre());
    // Removed before canvasSubstitut goes out of scope, so the grid keeps no canvas on a finished
    // painter.
    liste.SetCanvasSubstitut(std::nullopt);
  }
  EXPECT_TRUE(liste.CanvasDessin().HandleAllocated());
  EXPECT_EQ(liste.CanvasDessin().Peintre().device(), &liste.Bitmap());
}

// Three columns of 80 and a table of ten articles that is created but not attached: a test that
// needs it calls SetInterfaceur itself, and others work without a table.
class ListeAvecTable : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* nom : {"Code", "Nom", "Valeur"}) {
      liste_.AjouterColonne(TInfoColonne::CreateNom(QString::fromLatin1(nom), 80, {}).release());
    }
    auto articles = test::ArticlesEssai(10);
    articles[2].Deployable = true;  // line 3: a group row that cannot be selected
    articles[4].Deployable = true;  // line 5: one that can
    articles[4].Deploye = true;
    table_ = TTableAffichageEssai::Creer(articles);
  }
  void TearDown() override {
    // The grid is still alive here and may still be attached; it lets go of a table that is
    // destroyed. The pointer is null when a test has freed the table itself.
    if (table_) table_->Free();
  }

  // Declared before the grid, which keeps its address, so the panel is destroyed after it.
  TPanneauListeEssai panneau_;
  TOrvaneListe liste_{nullptr, &panneau_};
  TTableAffichageEssai* table_ = nullptr;
};

TEST_F(ListeAvecTable, AttacherDeuxFoisEnregistreLesGestionnairesUneFois) {
  liste_.SetInterfaceur(table_->Interfaceur());
  liste_.SetInterfaceur(table_->Interfaceur());
  EXPECT_EQ(liste_.Interfaceur(), table_->Interfaceur());
  // The sort captions are refreshed at each attachment, even to the same table.
  EXPECT_EQ(panneau_.Appels.count(u"RafraichirLibellesTri"_qs), 2);
  // Both sides are compared as IInterface*, because a class with several bases has a different
  // address for each of them.
  EXPECT_EQ(table_->Interfaceur()->GetDrawControlManager().get(),
            static_cast<IInterface*>(static_cast<IDrawControlManager*>(&liste_)));
  liste_.SetNombreLignes(table_->NombreLignes());
  EXPECT_EQ(liste_.NumeroArticleDeLigne(3), table_->LigneEnNumero(3));

  // A shown bar with no search text: a change of the table then closes it.
  panneau_.BarreRecherche = true;
  panneau_.Appels.clear();
  TLigneListeEssai a = table_->LireArticle(table_->LigneEnNumero(1));
  a.Nom = u"changé"_qs;
  table_->AjouterArticle(a);
  EXPECT_EQ(panneau_.Appels, QStringList{u"FermerRecherche"_qs});
  // With a text in the bar, a write to the table reactivates the search instead of closing the
  // bar.
  panneau_.Recherche = u"art"_qs;
  panneau_.Appels.clear();
  table_->EcrireArticle(table_->LigneEnNumero(1), a);
  EXPECT_EQ(panneau_.Appels, QStringList{u"ActiverRechercherEncore"_qs});

  liste_.SetInterfaceur(nullptr);
  EXPECT_EQ(liste_.Interfaceur(), nullptr);
  // Detaching must also remove the callbacks; left in place, the table's next change would call a
  // grid that no longer follows it.
  EXPECT_FALSE(table_->Interfaceur()->GetSurModification());
  EXPECT_FALSE(table_->Interfaceur()->GetSurDestruction());
}

// The sort index and the set of numbers as the grid reads them.
TEST_F(ListeAvecTable, IndexDeTriEtEnsembleDeNumeros) {
  liste_.SetInterfaceur(table_->Interfaceur());
  TIndexComparaison_* index = table_->Interfaceur()->GetIndexTri();
  EXPECT_EQ(liste_.NumeroArticleDeLigne(0), 0u);
  EXPECT_EQ(liste_.NumeroArticleDeLigne(11), 0u);
  for (int32_t ligne = 1; ligne <= 10; ++ligne) {
    const Cardinal numero = liste_.NumeroArticleDeLigne(ligne);
    EXPECT_EQ(table_->LireArticle(numero).Valeur, ligne);
    // The index and the grid must be inverse to each other: line to number here, number back to
    // position there.
    EXPECT_EQ(index->PositionDe(numero), ligne);
  }
  // An unknown number gives position 0, since real positions start at 1.
  EXPECT_EQ(index->PositionDe(999), 0);
  EXPECT_EQ(index->Nombre(), 10);
  // An article added is in the index at the next question.
  TLigneListeEssai a;
  // The rank places it after the ten existing articles, so position 11 is expected.
  a.Rang = 11;
  const Cardinal nouveau = table_->AjouterArticle(a);
  EXPECT_EQ(index->PositionDe(nouveau), 11);

  std::vector<Cardinal> beaucoup(5000);
  // 7919 and 4000 have no common factor, so the first 4000 values are 1 to 4000 in a scattered
  // order and the last 1000 are repeats.
  for (size_t i = 0; i < beaucoup.size(); ++i) beaucoup[i] = static_cast<Cardinal>((i * 7919) % 4000 + 1);
  TypeEnsemble<Cardinal>& selection = liste_.NumerosSelectionnes();
  selection.Assign(std::span<const Cardinal>(beaucoup));
  // The repeats are dropped and the values sorted: index 0 holds 1 and index 3999 holds 4000.
  EXPECT_EQ(selection.Count(), 4000);
  EXPECT_EQ(selection.GetValue(0), 1u);
  EXPECT_EQ(selection.GetValue(3999), 4000u);
  EXPECT_THROW(selection.GetValue(4000), ERangeError);
  // A copy must not follow later changes: removing 1 from the grid's set leaves it in the copy.
  const TypeEnsemble<Cardinal> copie = selection;
  selection.Remove(Cardinal{1});
  EXPECT_TRUE(copie != selection);
  EXPECT_TRUE(copie.Contains(1));
}

TEST_F(ListeAvecTable, TableDetruitePendantQuAttachee) {
  liste_.SetInterfaceur(table_->Interfaceur());
  // Holds its own reference, so that the interface can still be examined after the table is freed.
  const IPtr<IInterfaceurListe> interfaceur = table_->Interfaceur();
  table_->Free();
  // Tells TearDown that there is nothing left to free.
  table_ = nullptr;
  EXPECT_EQ(liste_.Interfaceur(), nullptr);
  EXPECT_FALSE(interfaceur->GetSurModification());
  EXPECT_FALSE(interfaceur->GetSurDestruction());
  // The columns belong to the grid, so they survive the table.
  EXPECT_EQ(liste_.NombreColonnes(), 3);
  EXPECT_EQ(liste_.NomsColonnesAffichees(), (QStringList{u"Code"_qs, u"Nom"_qs, u"Valeur"_qs}));
}

// Each request is first judged by the grid on its options and on the cell, and reaches the panel
// only if the grid itself finds nothing against it. The cases check the answer and also whether
// the panel was asked.
TEST_F(ListeAvecTable, RelaisAvecPanneauSelonLesConditions) {
  liste_.SetInterfaceur(table_->Interfaceur());
  liste_.SetNombreLignes(10);
  struct Cas {
    const char* nom;
    TVelmoOptions options;
    std::function<bool(TOrvaneListe&)> requete;
    bool attendu;
    QString appel;  // what the panel heard, empty when not asked
  };
  const std::vector<Cas> cas = {
      {"CreationHorsOption",
       0,
       [](TOrvaneListe& l) {
         return l.RequeteCreation({1, 0});
       },
       false,
       {}},
      {"CreationLigneCreation", AvecCreation,
       [](TOrvaneListe& l) {
         // With a single title row the creation line is row 0.
         return l.RequeteCreation({1, 0});
       },
       true, u"SurRequeteCreation 1,0"_qs},
      {"CreationAutreLigne",
       AvecCreation,
       [](TOrvaneListe& l) {
         // The same option on an ordinary row: refused without asking.
         return l.RequeteCreation({1, 1});
       },
       false,
       {}},
      {"Modification", AvecModification,
       [](TOrvaneListe& l) {
         return l.RequeteModification({1, 2});
       },
       true, u"SurRequeteModification 1,2"_qs},
      {"ModificationHorsOption",
       0,
       [](TOrvaneListe& l) {
         return l.RequeteModification({1, 2});
       },
       false,
       {}},
      {"Suppression", AvecSuppression,
       [](TOrvaneListe& l) {
         return l.RequeteSuppression({1, 2});
       },
       true, u"SurRequeteSuppression 1,2"_qs},
      {"SuppressionColonneFixe",
       AvecSuppression,
       [](TOrvaneListe& l) {
         return l.RequeteSuppression({0, 2});
       },
       false,
       {}},
      {"SuppressionColonneFixeAutorisee", AvecSuppression | AvecSelectionFixedCol,
       [](TOrvaneListe& l) {
         // AvecSelectionFixedCol lifts the refusal of the fixed column seen in the case before.
         return l.RequeteSuppression({0, 2});
       },
       true, u"SurRequeteSuppression 0,2"_qs},
      {"SuppressionTitre",
       AvecSuppression,
       [](TOrvaneListe& l) {
         return l.RequeteSuppression({1, 0});
       },
       false,
       {}},
      {"Deplacement", AvecDragDrop,
       [](TOrvaneListe& l) {
         return l.RequeteDeplacement({1, 2});
       },
       true, u"SurRequeteDeplacement 1,2"_qs},
      {"DeplacementColonneFixe",
       AvecDragDrop,
       [](TOrvaneListe& l) {
         return l.RequeteDeplacement({0, 2});
       },
       false,
       {}},
      {"Selection", 0,
       [](TOrvaneListe& l) {
         // The second argument tells whether a fixed column is to be refused; with false the cell
         // (0, 2) further down passes.
         return l.RequeteSelection({1, 2}, true);
       },
       true, u"SurRequeteSelection 1,2"_qs},
      {"SelectionSansSelection",
       SansSelection,
       [](TOrvaneListe& l) {
         return l.RequeteSelection({1, 2}, true);
       },
       false,
       {}},
      {"SelectionColonneFixe",
       0,
       [](TOrvaneListe& l) {
         return l.RequeteSelection({0, 2}, true);
       },
       false,
       {}},
      {"SelectionColonneFixeNonTestee", 0,
       [](TOrvaneListe& l) {
         return l.RequeteSelection({0, 2}, false);
       },
       true, u"SurRequeteSelection 0,2"_qs},
      {"SelectionHorsLignes",
       0,
       [](TOrvaneListe& l) {
         // Ten lines occupy rows 1 to 10, so row 11 is the first one outside.
         return l.RequeteSelection({1, 11}, true);
       },
       false,
       {}},
      {"SelectionGroupeNonSelectionnable",
       0,
       [](TOrvaneListe& l) {
         return l.RequeteSelection({1, 3}, true);
       },
       false,
       {}},
      {"SelectionGroupeSelectionnable",
       0,
       [](TOrvaneListe& l) {
         // Accepted, yet the panel is not asked: for group rows the grid decides alone.
         return l.RequeteSelection({1, 5}, true);
       },
       true,
       {}},
      {"Selectionnable",
       0,
       [](TOrvaneListe& l) {
         // EstSelectionnable gives an answer without consulting the panel, unlike RequeteSelection
         // on the same cell.
         return l.EstSelectionnable({1, 2}, true);
       },
       true,
       {}},
      {"SelectCell", 0, [](TOrvaneListe& l) { return l.SelectCell(2, 3); }, true, u"SelectCell 2,3"_qs},
      {"Creation", 0, [](TOrvaneListe& l) { return l.Creation(); }, true, u"SurCreation"_qs},
  };
  for (const Cas& c : cas) {
    // Emptied before the options are set, so a notice sent by SetVelmoOptions would fail the case
    // as well.
    panneau_.Appels.clear();
    liste_.SetVelmoOptions(c.options);
    EXPECT_EQ(c.requete(liste_), c.attendu) << c.nom;
    EXPECT_EQ(panneau_.Appels, c.appel.isEmpty() ? QStringList() : QStringList{c.appel}) << c.nom;
  }
  // The panel's refusal is the answer; a shown search bar refuses creation unasked.
  panneau_.Reponses[u"SurRequeteModification"_qs] = false;
  // Both options are on, so the two refusals below can only come from the panel's answer and from
  // the search bar.
  liste_.SetVelmoOptions(AvecModification | AvecCreation);
  EXPECT_FALSE(liste_.RequeteModification({1, 2}));
  panneau_.BarreRecherche = true;
  panneau_.Appels.clear();
  EXPECT_FALSE(liste_.RequeteCreation({1, 0}));
  EXPECT_TRUE(panneau_.Appels.isEmpty());
  // A hidden row cannot be selected.
  liste_.SetRowHeights(4, 0);
  // Row 4 was accepted by its position; its height of 0 is what refuses it.
  EXPECT_FALSE(liste_.EstSelectionnable({1, 4}, true));
}

TEST_F(ListeAvecTable, NotificationsEtSuppressionDeLaSelection) {
  liste_.SetNombreLignes(10);
  liste_.SetVelmoOptions(AvecSuppression);
  panneau_.Appels.clear();
  liste_.SupprimerSelection();
  // With nothing selected the request stops before the panel is asked.
  EXPECT_TRUE(panneau_.Appels.isEmpty());
  liste_.NumerosSelectionnes().Assign({4, 2});
  liste_.SupprimerSelection();
  // Two articles are selected, but the panel gets one request and one deletion for the whole
  // selection.
  EXPECT_EQ(panneau_.Appels, (QStringList{u"SurRequeteSuppression 1,2"_qs, u"SurSuppression"_qs}));
  panneau_.Appels.clear();
  liste_.Modification();
  liste_.SetTopLeft({1, 4});
  liste_.SetRowCount(3);
  // The notices come in pairs around a change: the one before the scrolling also carries the old
  // and the new origin, and the row count is announced before and after.
  EXPECT_EQ(panneau_.Appels, (QStringList{u"SurModification"_qs, u"PreTopLeftChanged 1,1>1,4"_qs, u"TopLeftChanged"_qs,
                                          u"RowCountChanging"_qs, u"RowCountChanged"_qs}));
  // The mark set while a notice is running must be down again, or later notices could be taken for
  // nested ones.
  EXPECT_FALSE(liste_.NotificationEnCours());
}

// Without a panel the requests that pass the grid's own tests are granted, while Creation answers
// false because nobody is there to create anything.
TEST(OrvaneListe, RelaisSansPanneauDonnentLesReponsesParDefaut) {
  TOrvaneListe liste;
  liste.SetNombreLignes(10);
  liste.SetVelmoOptions(AvecCreation | AvecModification | AvecSuppression | AvecDragDrop);
  EXPECT_TRUE(liste.SelectCell(1, 1));
  EXPECT_FALSE(liste.Creation());
  EXPECT_TRUE(liste.RequeteCreation({1, 0}));
  // The grid's own rule still applies: row 3 is not the creation line.
  EXPECT_FALSE(liste.RequeteCreation({1, 3}));
  EXPECT_TRUE(liste.RequeteModification({1, 3}));
  EXPECT_TRUE(liste.RequeteSuppression({1, 3}));
  EXPECT_TRUE(liste.RequeteDeplacement({1, 3}));
  EXPECT_TRUE(liste.RequeteSelection({1, 3}, true));
  EXPECT_TRUE(liste.AvecEdition());
  // Notices go nowhere and change nothing.
  liste.NumerosSelectionnes().Assign({1});
  liste.SupprimerSelection();
  liste.Modification();
  liste.TopLeftChanged();
  liste.RowHeightsChanged();
  // Without a panel the null drag is never used.
  liste.DragInfos(nullptr, dsDragMove);
  liste.DropInfos(nullptr, dtiReceiveDrop);
  liste.SetTopLeft({1, 2});
  liste.SetRowHeights(2, 30);
  std::vector<std::pair<QString, bool>> choix = {{u"Inconnue"_qs, true}};
  liste.AppliquerChoixColonnes(choix);
  // A choice naming an unknown column does not create it.
  EXPECT_EQ(liste.NombreColonnes(), 0);
}

TEST_F(ListeAvecTable, SauverColonnesSelonLesDrapeaux) {
  liste_.SetInterfaceur(table_->Interfaceur());
  table_->Interfaceur()->SetSensTris({1, -1});
  // Hidden on purpose: a hidden column must still be saved, with its rank and its state.
  liste_.SetColonneVisible(u"Nom"_qs, false);
  panneau_.Criteres[u"Valeur"_qs] = 2;
  liste_.SetNombreNiveaux(3);
  IPtr<TPersistanceColonnesEssai> store = Creer<TPersistanceColonnesEssai>();

  // Widths are requested but not written, because the user cannot change them without goColSizing;
  // the ranks are written for all three columns.
  liste_.SauverColonnes(store.get(), dpcLargeurs | dpcRangs);
  EXPECT_EQ(store->Ecritures,
            (QStringList{u"Reference ok"_qs, u"Rang Code 1"_qs, u"Rang Nom 2"_qs, u"Rang Valeur 3"_qs}));

  store->Ecritures.clear();
  liste_.SetOptions(liste_.Options() | goColSizing);
  // The values are written column by column, then the free value and the levels once at the end.
  // Valeur, criterion 2, is saved with -1, which matches the second direction given to
  // SetSensTris.
  liste_.SauverColonnes(store.get(), dpcLargeurs | dpcVisibilite | dpcTris | dpcValeurLibre | dpcNiveaux);
  EXPECT_EQ(store->Ecritures,
            (QStringList{u"Reference ok"_qs, u"Largeur Code 80 0"_qs, u"Visibilite Code true"_qs,
                         u"Tri Code false -1 true 1"_qs, u"Largeur Nom 80 0"_qs, u"Visibilite Nom false"_qs,
                         u"Tri Nom false -1 true 1"_qs, u"Largeur Valeur 80 0"_qs, u"Visibilite Valeur true"_qs,
                         u"Tri Valeur true 2 true -1"_qs, u"ValeurLibre 7"_qs, u"Niveaux 3 2"_qs}));
}

TEST_F(ListeAvecTable, AppliquerChoixColonnes) {
  liste_.SetInterfaceur(table_->Interfaceur());
  QStringList recus;
  int32_t appels = 0;
  // The table's listener keeps the last list and counts the calls, so a needless second notice
  // would show.
  table_->Interfaceur()->SetSurChangementColonnes([&](const QStringList& noms) {
    recus = noms;
    ++appels;
  });
  // Two fixed columns force at least two pairs of the choice to be shown.
  liste_.SetFixedCols(2);
  panneau_.Appels.clear();
  // Every pair hidden: the first two are shown again (FixedCols); Valeur moves first.
  std::vector<std::pair<QString, bool>> choix = {
      {u"Valeur"_qs, false}, {u"Inconnue"_qs, false}, {u"Code"_qs, false}, {u"Nom"_qs, false}};
  liste_.AppliquerChoixColonnes(choix);
  // The caller's list is corrected in place. The first two pairs are raised to true, the unknown
  // name included, although no column stands behind it.
  EXPECT_TRUE(choix[0].second);
  EXPECT_TRUE(choix[1].second);
  EXPECT_FALSE(choix[2].second);
  // Each move goes to the place of the name in the list, and the unknown name uses up place 1.
  // Valeur goes from 2 to 0, Code from 1 to 2, then Nom, now at 1, to 3, which ends last: Valeur,
  // Code, Nom. The moves are enclosed by the layout lock.
  EXPECT_EQ(panneau_.Appels, (QStringList{u"BloquerDisposition"_qs, u"ColumnMoved 2>0"_qs, u"ColumnMoved 1>2"_qs,
                                          u"ColumnMoved 1>3"_qs, u"DebloquerDisposition"_qs}));
  EXPECT_EQ(liste_.NomsColonnesAffichees(), QStringList{u"Valeur"_qs});
  EXPECT_EQ(liste_.GetRangColonne(u"Valeur"_qs), 1);
  EXPECT_EQ(liste_.GetRangColonne(u"Code"_qs), 2);
  // Of the two pairs shown only Valeur exists, so the grid has a single column.
  EXPECT_EQ(liste_.ColCount(), 1);
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(recus, QStringList{u"Valeur"_qs});

  // A choice that shows what is shown changes nothing: the table is not told.
  liste_.SetFixedCols(1);
  std::vector<std::pair<QString, bool>> memes = {{u"Valeur"_qs, true}, {u"Code"_qs, false}, {u"Nom"_qs, false}};
  liste_.AppliquerChoixColonnes(memes);
  EXPECT_EQ(appels, 1);
}

// A display service made for the test provides the column names and a store that records writes;
// destroying the grid must save the ranks there and then release the service.
TEST(OrvaneListe, DestructionSauveDansLeServiceDAffichage) {
  class TUtilitaireEssai : public TObjetInterfacable, public IUtilitaireAffichageColonneStr {
   public:
    TUtilitaireEssai() : TObjetInterfacable(true) {}
    IPtr<TPersistanceColonnesEssai> Store = Creer<TPersistanceColonnesEssai>();
    bool Libere = false;
    QString GetLibelleLong(const QString&) override { return {}; }
    QString GetLibelleCourt(const QString&) override { return {}; }
    const QImage* GetImage(const QString&) override { return nullptr; }
    int32_t GetLargeur(const QString&) override { return 0; }
    QString GetChaineLargeurInitiale(const QString&) override { return {}; }
    QString GetHint(const QString&) override { return {}; }
    bool GetToujoursVisible(const QString&) override { return false; }
    bool GetVisible(const QString&) override { return true; }
    bool EstEditable(const QString&) override { return true; }
    int32_t LargeurMM(const QString&) override { return 0; }
    // Hands the grid the store, and by returning true says that there is one to write to.
    bool GetPersistance(IPtr<IPersistanceColonnes>& p) override {
      p = Store.get();
      return true;
    }
    void GetNomsColonnes(QStringList& noms) override { noms = {u"X"_qs, u"B"_qs, u"Y"_qs, u"A"_qs, u"Z"_qs}; }
    void Liberer() override { Libere = true; }

   protected:
    // Tries the three display interfaces first and leaves other identifiers to the base class.
    bool GetInterface(const TGUID& iid, void** objet) override {
      return RepondreInterfaces<IUtilitaireAffichageColonneStr, IUtilitaireAffichageColonneBaseStr,
                                IUtilitaireAffichageColonneMinimal>(this, iid, objet) ||
             TObjetInterfacable::GetInterface(iid, objet);
    }
  };
  IPtr<TUtilitaireEssai> utilitaire = Creer<TUtilitaireEssai>();
  {
    TOrvaneListe liste;
    for (const char* nom : {"A", "B", "C"})
      liste.AjouterColonne(TInfoColonne::CreateNom(QString::fromLatin1(nom), 50, {}).release());
    // From here on the grid has somewhere to save; the end of this block destroys it and triggers
    // the writing.
    liste.SetUtilitaireAffichageColonne(utilitaire.get());
  }
  // The test's own reference keeps the service alive, so its state can be read after the grid has
  // gone.
  EXPECT_TRUE(utilitaire->Libere);
  // The grid's A B C merged with the service's X B Y A Z.
  const QStringList rangs = utilitaire->Store->Ecritures.filter(u"Rang "_qs);
  // The grid's order wins for the names both know: A comes before B although the service had B
  // first. X, Y and Z keep the service's order and C, unknown to it, goes last.
  EXPECT_EQ(rangs, (QStringList{u"Rang X 1"_qs, u"Rang A 2"_qs, u"Rang B 3"_qs, u"Rang Y 4"_qs, u"Rang Z 5"_qs,
                                u"Rang C 6"_qs}));
}

TEST(OrvaneListeEtendues, LargeursSelonLeMinimumEtLaLargeurParDefaut) {
  TOrvaneListe liste;
  liste.SetDefaultMinColWidth(16);
  // No table: every index, even beyond the count, answers the default.
  EXPECT_FALSE(liste.AvecTableLargeurs());
  EXPECT_EQ(liste.GetColWidths(9), 64);
  liste.SetColWidths(1, 2);
  // The asked width of 2 is below the minimum and is stored as 16.
  EXPECT_EQ(liste.GetColWidths(1), 16);
  // Reading outside the five columns gives the default on both sides and does not throw, unlike
  // writing.
  EXPECT_EQ(liste.GetColWidths(5), 64);
  EXPECT_EQ(liste.GetColWidths(-1), 64);
  // Raising the minimum raises every narrower column, the last included.
  liste.SetColWidths(4, 20);
  liste.SetColWidths(2, 40);
  // Columns 1 and 4, at 16 and 20, rise to 30; column 2 at 40 is already wide enough.
  liste.SetDefaultMinColWidth(30);
  EXPECT_EQ(liste.GetColWidths(1), 30);
  EXPECT_EQ(liste.GetColWidths(2), 40);
  EXPECT_EQ(liste.GetColWidths(4), 30);
  EXPECT_EQ(liste.GetColWidths(0), 64);
  // A default below the minimum stores the minimum and drops the table.
  liste.SetDefaultColWidth(10);
  EXPECT_EQ(liste.DefaultColWidth(), 30);
  EXPECT_FALSE(liste.AvecTableLargeurs());
  // The 40 set by hand is lost with the table: a new default applies to each column.
  EXPECT_EQ(liste.GetColWidths(2), 30);
  // Raising the minimum above the default makes the table at the minimum.
  liste.SetDefaultMinColWidth(50);
  EXPECT_TRUE(liste.AvecTableLargeurs());
  EXPECT_EQ(liste.GetColWidths(3), 50);
}

// Each action runs on a new grid of 5 x 5 with one fixed column and one fixed row, so the expected
// numbers are changes from that start.
TEST(OrvaneListeEtendues, ComptesEtPartiesFixes) {
  struct Cas {
    const char* nom;
    // A plain function pointer suffices, since the lambdas capture nothing.
    void (*action)(TOrvaneListe&);
    int32_t colCount, rowCount, fixedCols, fixedRows;
  };
  const Cas cas[] = {
      {"row count below FixedRows", [](TOrvaneListe& l) { l.SetRowCount(1); }, 5, 1, 1, 1},
      {"row count 0 becomes 1", [](TOrvaneListe& l) { l.SetRowCount(0); }, 5, 1, 1, 1},
      {"column count 0", [](TOrvaneListe& l) { l.SetColCount(0); }, 0, 5, 0, 1},
      {"negative column count", [](TOrvaneListe& l) { l.SetColCount(-3); }, 1, 5, 0, 1},
      {"column count at FixedCols",
       [](TOrvaneListe& l) {
         l.SetFixedCols(3);
         // A column count equal to the fixed columns leaves none to scroll, so the fixed part
         // drops to 2. Rows are treated differently: a request for 10 fixed rows is cut to 5, the
         // full row count.
         l.SetColCount(3);
       },
       3, 5, 2, 1},
      {"FixedCols beyond the count", [](TOrvaneListe& l) { l.SetFixedCols(10); }, 5, 5, 4, 1},
      {"FixedRows beyond the count", [](TOrvaneListe& l) { l.SetFixedRows(10); }, 5, 5, 1, 5},
      {"negative fixed parts",
       [](TOrvaneListe& l) {
         // Negative fixed counts become 0.
         l.SetFixedCols(-2);
         l.SetFixedRows(-1);
       },
       5, 5, 0, 0},
      {"FixedCols without columns",
       [](TOrvaneListe& l) {
         l.SetColCount(0);
         // Without columns the fixed part stays 0, whatever is asked.
         l.SetFixedCols(2);
       },
       0, 5, 0, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TOrvaneListe liste;
    c.action(liste);
    EXPECT_EQ(liste.ColCount(), c.colCount);
    EXPECT_EQ(liste.RowCount(), c.rowCount);
    EXPECT_EQ(liste.FixedCols(), c.fixedCols);
    EXPECT_EQ(liste.FixedRows(), c.fixedRows);
    EXPECT_GE(liste.NombreLignes(), 0);
    // The scrolling origin never lies in the fixed part.
    EXPECT_GE(liste.TopLeft().X, liste.FixedCols());
    EXPECT_GE(liste.TopLeft().Y, liste.FixedRows());
  }
}

// A change of the fixed part invalidates the scroll position: the grid goes back to its first
// scrolling cell, makes it current and informs the panel.
TEST(OrvaneListeEtendues, FixesChangesRevenantEnHautAGauche) {
  TPanneauListeEssai panneau;
  TOrvaneListe liste(nullptr, &panneau);
  liste.SetNombreLignes(100);
  // Scrolled away in both directions, so that the return to the start is visible.
  liste.SetTopLeft({3, 40});
  panneau.Appels.clear();
  liste.SetFixedRows(1);  // unchanged: nothing
  EXPECT_TRUE(panneau.Appels.isEmpty());
  liste.SetFixedRows(2);
  // The first scrolling cell becomes current too, with its anchor.
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(1, 2));
  EXPECT_EQ(liste.Current(), TListCoord::Create(1, 2));
  // Without goCellSelect the selection covers the row, so the anchor is in the last column, 4.
  EXPECT_EQ(liste.Anchor(), TListCoord::Create(4, 2));
  // The panel is asked about the new current cell before it hears of the scrolling.
  EXPECT_EQ(panneau.Appels, (QStringList{u"SelectCell 1,2"_qs, u"TopLeftChanged"_qs}));
}

TEST(OrvaneListeEtendues, OptionsEtOptionsVelmo) {
  TOrvaneListe liste;
  // Removes the title row, to see the creation option bring one back.
  liste.SetFixedRows(0);
  liste.SetVelmoOptions(AvecMultiSelec | SansSelection | AvecCreation);
  // SansSelection excludes AvecMultiSelec: asked together, the multiple selection is dropped.
  EXPECT_EQ(liste.VelmoOptions(), SansSelection | AvecCreation);
  // The creation line needs a title row, so the count is raised from 0 to 1.
  EXPECT_EQ(liste.FixedRows(), 1);
  liste.NumerosSelectionnes().Add(Cardinal{3});
  liste.SetOptions(liste.Options() | goCellSelect);
  // Changing goCellSelect changes what a selection means, so the chosen numbers are dropped.
  EXPECT_TRUE(liste.NumerosSelectionnes().IsEmpty());
  liste.SetListLineWidth(2);
  EXPECT_EQ(liste.ListLineWidth(), 2);
}

// Between opening and closing, sizes are only noted; closing applies the last value of each column
// and sends one general notice for the widths and one for the heights.
TEST_F(ListeAvecTable, ChangementsDifferesAppliquesUneFoisALaFermeture) {
  panneau_.Appels.clear();
  // Closing a bracket that is not open only clears the marks.
  liste_.TerminerChangementsDifferes();
  EXPECT_TRUE(panneau_.Appels.isEmpty());

  liste_.DebuterChangementsDifferes();
  // Opened twice but closed once below: the openings are not counted, and a single closing applies
  // everything.
  liste_.DebuterChangementsDifferes();
  liste_.SetColWidths(0, 100);
  liste_.SetColWidths(2, 3);
  // Column 0 for the second time: only 120 must survive, with a single notice for the column.
  liste_.SetColWidths(0, 120);
  liste_.SetRowHeights(2, 30);
  liste_.SetRowHeights(3, 0);
  EXPECT_TRUE(panneau_.Appels.isEmpty());
  // The column object keeps its old width until the closing.
  EXPECT_EQ(liste_.GetColonneAffichee(0)->Largeur, 80);
  liste_.TerminerChangementsDifferes();
  // These notices give the column's number, which starts at 1: indexes 0 and 2 are reported as 1
  // and 3.
  EXPECT_EQ(panneau_.Appels, (QStringList{u"TailleColonneChangee 1"_qs, u"TailleColonneChangee 3"_qs,
                                          u"ColWidthsChanged"_qs, u"RowHeightsChanged"_qs}));
  EXPECT_EQ(liste_.GetColonneAffichee(0)->Largeur, 120);
  // The minimum applies to deferred widths as well: 3 becomes 5.
  EXPECT_EQ(liste_.GetColonneAffichee(2)->Largeur, 5);
  EXPECT_FALSE(liste_.ChangementsDifferes());

  // Out of the bracket each change is applied at once.
  panneau_.Appels.clear();
  liste_.SetColWidths(1, 90);
  EXPECT_EQ(panneau_.Appels, (QStringList{u"TailleColonneChangee 2"_qs, u"ColWidthsChanged"_qs}));
  EXPECT_EQ(liste_.GetColonneAffichee(1)->Largeur, 90);
}

TEST_F(ListeAvecTable, ColonnesDiffereesReconstruitesALaFermeture) {
  liste_.DebuterChangementsDifferes();
  liste_.SetColonneVisible(u"Nom"_qs, false);
  liste_.TerminerChangementsDifferes();
  EXPECT_EQ(liste_.NomsColonnesAffichees(), (QStringList{u"Code"_qs, u"Valeur"_qs}));
  EXPECT_EQ(liste_.ColCount(), 2);
  // Index 1 now belongs to Valeur, and its width has followed it.
  EXPECT_EQ(liste_.GetColWidths(1), 80);
}

TEST(OrvaneListeEtendues, PasDeTableDeLargeursQuandToutEstParDefaut) {
  TOrvaneListe liste;
  liste.AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 64, {}).release());
  liste.AjouterColonne(TInfoColonne::CreateNom(u"B"_qs, 64, {}).release());
  // Widths equal to the default need no table; the column of 70 is the first to require one.
  EXPECT_FALSE(liste.AvecTableLargeurs());
  liste.AjouterColonne(TInfoColonne::CreateNom(u"C"_qs, 70, {}).release());
  EXPECT_TRUE(liste.AvecTableLargeurs());
  EXPECT_EQ(liste.GetColWidths(2), 70);
}

// Columns A(1) B(2) A(3) C(4), widths 50, 60, 70, 80.
class ListeColonnesNommees : public ::testing::Test {
 protected:
  // Two columns share the name A, so a search by name must choose one, and the tests show which.
  void SetUp() override {
    const std::pair<const char*, int32_t> colonnes[] = {{"A", 50}, {"B", 60}, {"A", 70}, {"C", 80}};
    for (const auto& [nom, largeur] : colonnes)
      liste_.AjouterColonne(TInfoColonne::CreateNom(QString::fromLatin1(nom), largeur, {}).release());
  }
  TPanneauListeEssai panneau_;
  TOrvaneListe liste_{nullptr, &panneau_};
};

// Follows the same columns through each way of finding them. Ranks and displayed places start at
// 1, and unknown names or numbers answer -1, an empty name or a default width instead of failing.
TEST_F(ListeColonnesNommees, RecherchesParNomNumeroRangEtPosition) {
  EXPECT_EQ(liste_.OrdreColonnes(), (std::vector<int32_t>{1, 2, 3, 4}));
  // The second A goes first in the user's order; the first A stays first in creation order.
  liste_.SetRangColonne(3, 1);
  EXPECT_EQ(liste_.NomsColonnesAffichees(), (QStringList{u"A"_qs, u"A"_qs, u"B"_qs, u"C"_qs}));
  // This search goes by creation order and finds column 1, while the next one goes by the user's
  // order and finds column 3, for the same name.
  EXPECT_EQ(liste_.GetNumeroColonne(u"A"_qs), 1);
  EXPECT_EQ(liste_.GetColonneParNom(u"A"_qs)->Numero, 3);
  EXPECT_EQ(liste_.GetRangColonne(u"A"_qs), 1);
  // Column 1 was pushed to rank 2 when column 3 took rank 1.
  EXPECT_EQ(liste_.GetRangColonneParNumero(1), 2);
  EXPECT_EQ(liste_.GetNumeroColonneOrdonnee(3), 2);
  EXPECT_EQ(liste_.GetNumeroColonneAffichee(4), 4);
  EXPECT_EQ(liste_.GetNomColonneAffichee(3), u"B"_qs);
  EXPECT_EQ(liste_.GetNomColonne(4), u"C"_qs);
  EXPECT_EQ(liste_.GetNumeroColonne(u"Z"_qs), -1);
  EXPECT_EQ(liste_.GetNumeroColonneAffichee(5), -1);
  EXPECT_TRUE(liste_.GetNomColonne(0).isEmpty());

  liste_.SetColonneVisible(u"B"_qs, false);
  // Hidden columns answer 0 and unknown ones -1; C, now third among those shown, answers 3.
  EXPECT_EQ(liste_.GetPositionAffichageColonne(2), 0);
  EXPECT_EQ(liste_.GetPositionAffichageColonne(4), 3);
  EXPECT_EQ(liste_.GetPositionAffichageColonne(9), -1);
  EXPECT_FALSE(liste_.ColonneAfficheeParNumero(2));
  EXPECT_EQ(liste_.ColCount(), 3);

  // Widths: a known number answers the column's, an unknown one a grid width.
  EXPECT_EQ(liste_.GetLargeurColonne(4), 80);
  liste_.SetColWidths(0, 33);
  // An unknown number is used as a grid column, one lower because indexes start at 0: 9 reads
  // index 8.
  EXPECT_EQ(liste_.GetLargeurColonne(9), liste_.GetColWidths(8));
  EXPECT_EQ(liste_.GetLargeurColonne(0), liste_.GetColWidths(-1));
  // An unknown name gives the width of grid column 0, set to 33 just above.
  EXPECT_EQ(liste_.GetLargeurColonneParNom(u"Z"_qs), 33);
  liste_.SetLargeurColonneParNom(u"C"_qs, 2);  // shown: the grid applies the minimum
  EXPECT_EQ(liste_.GetColWidths(2), 5);
  liste_.SetLargeurColonne(2, 90);  // hidden: only the column
  // A hidden column has no width in the grid, so the value goes to the column itself.
  EXPECT_EQ(liste_.GetLargeurColonne(2), 90);
}

TEST_F(ListeColonnesNommees, RangsVisibiliteEtOrdre) {
  struct Cas {
    int32_t numero, rang;
    QStringList attendu;
  };
  const Cas cas[] = {
      {1, 99, {u"B"_qs, u"A"_qs, u"C"_qs, u"A"_qs}},  // beyond the count: last
      {4, 0, {u"B"_qs, u"A"_qs, u"C"_qs, u"A"_qs}},   // 0: nothing
      {4, -2, {u"B"_qs, u"A"_qs, u"C"_qs, u"A"_qs}},  // negative: nothing
      {4, 2, {u"B"_qs, u"C"_qs, u"A"_qs, u"A"_qs}},
  };
  // The cases build on each other: each starts from the order the previous one left, so they
  // cannot be reordered.
  for (const Cas& c : cas) {
    liste_.SetRangColonne(c.numero, c.rang);
    // From B A C A, moving column 4 to rank 2 gives B C A A; the others only shift.
    EXPECT_EQ(liste_.NomsColonnesAffichees(), c.attendu) << c.numero << ' ' << c.rang;
  }

  TAbstractInfoColonne* b = liste_.GetColonneParNumero(2);
  b->ToujoursVisible = true;
  liste_.SetColonneVisibleParNumero(2, false);
  // ToujoursVisible wins over the request to hide.
  EXPECT_TRUE(liste_.ColonneAfficheeParNumero(2));
  TAbstractInfoColonne* c = liste_.GetColonneParNumero(4);
  liste_.SetColonneVisibleParNumero(4, false);
  c->Autorisee = false;
  liste_.SetColonneVisibleParNumero(4, true);
  // Hiding is allowed at any time, but a column that is not Autorisee cannot be shown again this
  // way.
  EXPECT_FALSE(liste_.ColonneAfficheeParNumero(4));

  // SetOrdreColonnes shows a column not Autorisee until the next re-sort.
  const int32_t numeros[] = {4, 3, 2, 1, 7};
  const bool visibles[] = {true, false, true, true, true};
  liste_.SetOrdreColonnes(std::span(numeros).first(4), visibles);  // lengths differ: nothing
  // The list of four numbers against five flags is ignored as a whole, so the three columns shown
  // remain.
  EXPECT_EQ(liste_.ColCount(), 3);
  liste_.SetOrdreColonnes(numeros, visibles);
  // Columns 4, 2 and 1 are shown in that order, 3 is hidden, and the unknown number 7 is skipped.
  EXPECT_EQ(liste_.NomsColonnesAffichees(), (QStringList{u"C"_qs, u"B"_qs, u"A"_qs}));
  // A hidden column keeps its rank in the user's order.
  EXPECT_EQ(liste_.GetRangColonneParNumero(3), 2);
  EXPECT_EQ(liste_.ColCount(), 3);
  liste_.ActualiserOrdreColonnesAffichees();
  // The new sort applies the permission again, and C disappears.
  EXPECT_EQ(liste_.NomsColonnesAffichees(), (QStringList{u"B"_qs, u"A"_qs}));

  liste_.SetOrdreSaisieCreation(3, 1);
  liste_.SetOrdreSaisieCreation(3, 5);  // beyond the order: nothing
  // The call overwrites place 1 and does not shift the rest, so 3 appears twice and 1 is gone.
  EXPECT_EQ(liste_.OrdreColonnes(), (std::vector<int32_t>{3, 2, 3, 4}));
}

// Each line lies at the sum of the widths so far plus one for each column: 50 + 1 = 51, then 51 +
// 61 = 112, and so on.
TEST_F(ListeColonnesNommees, ColonneSousXEtDeplaceeParLUtilisateur) {
  // Right lines at 51, 112, 183, 264.
  const std::pair<int32_t, const char*> cas[] = {{-1, ""},   {0, "A"},   {51, "A"},  {52, "B"},
                                                 {183, "A"}, {184, "C"}, {5000, "C"}};
  // The line still belongs to the column on its left: 51 gives A and 52 gives B. A negative x
  // gives no name, and an x past the end gives the last column.
  for (const auto& [x, nom] : cas) EXPECT_EQ(liste_.GetNomColonneSousX(x), QString::fromLatin1(nom)) << x;
  EXPECT_EQ(liste_.GetXColonne(u"B"_qs), 52);
  // An unknown name gives the place just after the last line, 264 + 1.
  EXPECT_EQ(liste_.GetXColonne(u"Z"_qs), 265);

  panneau_.Appels.clear();
  liste_.ColonneDeplacee(0, 2);  // A(1) moves after the second A
  EXPECT_EQ(liste_.NomsColonnesAffichees(), (QStringList{u"B"_qs, u"A"_qs, u"A"_qs, u"C"_qs}));
  // Moving the column also moves its rank: index 2 is rank 3.
  EXPECT_EQ(liste_.GetRangColonneParNumero(1), 3);
  liste_.ColonneDeplacee(3, 0);
  EXPECT_EQ(liste_.GetNumeroColonneOrdonnee(1), 4);
  // No column moves, yet the panel is still told.
  liste_.ColonneDeplacee(7, 0);  // outside: only the notice
  EXPECT_EQ(panneau_.Appels, (QStringList{u"ColumnMoved 0>2"_qs, u"ColumnMoved 3>0"_qs, u"ColumnMoved 7>0"_qs}));

  liste_.SupprimerColonnes();
  EXPECT_EQ(liste_.ColCount(), 0);
  EXPECT_TRUE(liste_.OrdreColonnes().empty());
  EXPECT_TRUE(liste_.GetNomColonneSousX(10).isEmpty());
}

// A cell of a title row can grow in two ways: sideways over neighbours with the same super-column
// number on that row, or over title rows where its column has none.
TEST_F(ListeColonnesNommees, SurColonnesEtRectanglesFusionnes) {
  // Shown: A(1) 50, B(2) 60, A(3) 70, C(4) 80; one fixed column; three title rows.
  liste_.SetNombreLignes(10);
  liste_.SetFixedRows(3);
  // Number 0 means that the column has no super-column on that row.
  EXPECT_EQ(liste_.GetSurColonne(u"B"_qs, 0), 0u);
  QRect r(0, 0, 10, 10);
  EXPECT_EQ(liste_.CalculerRectSurColonne(u"B"_qs, 2, r, 0, true, false), 0u);
  EXPECT_EQ(r, QRect(0, 0, 10, 10));  // no dictionary: untouched

  liste_.SetSurColonne(u"B"_qs, 7, 0);
  liste_.SetSurColonne(u"C"_qs, 7, 0);
  // Set by name, so both columns called A carry 8 on row 0 and stand as borders around the group
  // 7.
  liste_.SetSurColonne(u"A"_qs, 8, 0);
  liste_.SetLibelleSurColonne(7, u"Groupe"_qs);
  liste_.SetRangColonne(3, 4);  // order A(1) B C A(3)
  ASSERT_EQ(liste_.NomsColonnesAffichees(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"A"_qs}));
  // B's title cell on row 0 widens over C (80 + a line); the A on either side differs.
  r = QRect(52, 0, 60, 18);
  EXPECT_EQ(liste_.CalculerRectSurColonne(u"B"_qs, 2, r, 0, true, false), 7u);
  // C adds its 80 and one line, so 141 in all.
  EXPECT_EQ(r, QRect(52, 0, 60 + 81, 18));
  r = QRect(113, 0, 80, 18);
  EXPECT_EQ(liste_.CalculerRectSurColonne(u"C"_qs, 3, r, 0, true, false), 7u);
  // Starting from C the cell grows to the left by B's 60 and a line: 113 - 61 = 52. Both cells of
  // the group thus give the same rectangle, 52 to 192.
  EXPECT_EQ(r.left(), 52);  // stops at A, a fixed column of another number
  EXPECT_EQ(r.right(), 113 + 79);
  EXPECT_EQ(liste_.LibelleSurColonne(7), u"Groupe"_qs);
  EXPECT_FALSE(liste_.LibelleSurColonne(8).has_value());

  // B has a super-column on row 0 only: on row 1 it covers rows 1 and 2.
  r = QRect(52, 19, 60, 18);
  EXPECT_EQ(liste_.CalculerRectSurColonne(u"B"_qs, 2, r, 1, true, false), 0u);
  // It grows down by row 2, 18 plus a line, but not up, because row 0 holds the group.
  EXPECT_EQ(r, QRect(52, 19, 60, 18 + 19));
  // Without stretching always, a column with a super-column elsewhere keeps its cell.
  r = QRect(52, 19, 60, 18);
  // The fifth argument is now false, and B's number on row 0 is enough to keep this cell at its
  // own height.
  liste_.CalculerRectSurColonne(u"B"_qs, 2, r, 1, false, false);
  EXPECT_EQ(r, QRect(52, 19, 60, 18));

  // After SupprimerColonnes the numbers are gone, the captions kept.
  liste_.SupprimerColonnes();
  EXPECT_EQ(liste_.GetSurColonne(u"B"_qs, 0), 0u);
  // Captions are stored by super-column number and not by column, so they outlive the columns.
  EXPECT_EQ(liste_.LibelleSurColonne(7), u"Groupe"_qs);
}

TEST(OrvaneListeSurColonnes, SansSurColonneCouvreLesLignesDeTitre) {
  TOrvaneListe liste;
  liste.AjouterColonne(TInfoColonne::CreateNom(u"X"_qs, 50, {}).release());
  liste.AjouterColonne(TInfoColonne::CreateNom(u"Y"_qs, 50, {}).release());
  liste.SetFixedRows(2);
  // Y gets a number so that the merging code runs at all; X stays without one on both rows.
  liste.SetSurColonne(u"Y"_qs, 1, 1);  // makes the dictionary
  QRect r(0, 0, 50, 18);
  EXPECT_EQ(liste.CalculerRectSurColonne(u"X"_qs, 1, r, 0, false, false), 0u);
  // X has no number on either row, so it covers both even without forced stretching: 18 + 19 = 37.
  EXPECT_EQ(r, QRect(0, 0, 50, 18 + 19));
  // On the second row a cell with nothing above is pulled up over the first.
  r = QRect(0, 19, 50, 18);
  liste.CalculerRectSurColonne(u"X"_qs, 1, r, 1, false, false);
  // The same rectangle as from the first row, so either cell describes the whole merged title.
  EXPECT_EQ(r, QRect(0, 0, 50, 37));
}

// 5 columns of 64 and 10 rows of 18 with lines of 1: one fixed column and
// row, so the scrolling part starts at (65, 19) and each cell takes 65 x 19.
class GeometrieGrille : public ::testing::Test {
 protected:
  GeometrieGrille() {
    liste.SetColCount(5);
    liste.SetRowCount(10);
    liste.resize(200, 100);
  }
  // Computes the layout for a given size without resizing the grid. At 200 x 100, columns 0 to 2
  // and rows 0 to 4 are whole; column 3 and row 5 are cut.
  TypeInfosDessinGrille Infos(int32_t largeur = 200, int32_t hauteur = 100) {
    TypeInfosDessinGrille infos;
    liste.CalculerInfosDessinXY(infos, largeur, hauteur);
    return infos;
  }
  TOrvaneListe liste;
};

// The grid answers through its geometry at its client size (the cases in
// geometrie_liste_test.cpp); the screen rectangle follows the window.
TEST_F(GeometrieGrille, PointsEtRectanglesSelonLaTailleDuClient) {
  liste.SetRowHeights(2, 0);
  liste.SetRowHeights(3, 40);
  // Row 2 is hidden and takes no line, so row 3 starts at 38, directly after row 1.
  EXPECT_EQ(liste.MouseCoord(130, 38), TListCoord::Create(2, 3));
  // Row 3 takes 41 pixels from 38 and row 4 takes 19 from 79, so y = 99 falls in row 5, which
  // starts at 98.
  EXPECT_EQ(liste.CelluleSousPoint(199, 99, Infos()), TListCoord::Create(3, 5));
  // With true as last argument the cell is cut at the client edge: from 195 only 5 of its 64
  // pixels remain.
  EXPECT_EQ(liste.CellRect(3, 1, true), QRect(195, 19, 5, 18));
  EXPECT_EQ(liste.CellRect(1, 3, false), QRect(65, 38, 64, 40));
  EXPECT_EQ(liste.CellRectEcran(1, 3, false), QRect(liste.mapToGlobal(QPoint(65, 38)), QSize(64, 40)));
  EXPECT_EQ(liste.CalcMaxTopLeft({4, 9}, Infos()), liste.Geometrie().CalcMaxTopLeft({4, 9}, Infos()));
  EXPECT_EQ(liste.TaillePage(Infos(400)), TListCoord::Create(3, 4));
  liste.resize(150, 100);
  // At a width of 150 column 3 is out of view, and the answer is an empty rectangle.
  EXPECT_EQ(liste.CellRect(3, 1, true), QRect());
  // Only column 1 is whole, from 65 to 129; column 2 begins at 130 and is cut at 150.
  EXPECT_EQ(liste.NombreColonnesVisibles(), 1);
}

TEST_F(GeometrieGrille, RendreVisibleCourantEtLimites) {
  liste.RendreVisible({4, 9});
  // Scrolling goes just as far as needed: 135 pixels hold columns 3 and 4, and 81 pixels hold rows
  // 6 to 9.
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(3, 6));
  liste.RendreVisible({4, 8});  // already whole
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(3, 6));
  liste.RendreVisible({2, 2});
  // A cell above and left of the view becomes the new origin itself.
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(2, 2));
  liste.RendreVisible({0, 0});  // raised to the first scrolling cell
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(1, 1));
  liste.MoveTopLeft(2, 3);
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(2, 3));
  liste.MoveTopLeft(1, 1);

  // Without goCellSelect the anchor spans to the last column; goRangeSelect keeps it on request.
  liste.MoveCurrent(2, 3, false);
  EXPECT_EQ(liste.Current(), TListCoord::Create(2, 3));
  EXPECT_EQ(liste.Anchor(), TListCoord::Create(4, 3));
  liste.SetOptions(kOptionsListeParDefaut | goRangeSelect | goCellSelect);
  liste.MoveCurrent(3, 4, false);
  EXPECT_EQ(liste.Current(), TListCoord::Create(3, 4));
  // With range selection and false the anchor stays where it was while the current cell moves, so
  // the two now span a range.
  EXPECT_EQ(liste.Anchor(), TListCoord::Create(4, 3));
  liste.DeplacerCourantEtCliquer(3, 5, true);
  // With true the anchor joins the current cell and the range collapses.
  EXPECT_EQ(liste.Anchor(), TListCoord::Create(3, 5));
  liste.MoveCurrent(5, 1, true);  // outside the grid
  // Column 5 does not exist, so the move is ignored; it is not brought back to the last column.
  EXPECT_EQ(liste.Current(), TListCoord::Create(3, 5));

  EXPECT_EQ(liste.LimiteDroiteVisible(Infos()), 260);  // up to the cut column
  // At 400 all five columns fit, and the limit is their full extent, 5 x 65.
  EXPECT_EQ(liste.LimiteDroiteVisible(Infos(400)), 325);
  EXPECT_EQ(liste.BasTitres(Infos()), 18);
  liste.SetFixedRows(2);
  liste.SetVelmoOptions(AvecCreation);
  EXPECT_EQ(liste.BasTitres(Infos()), 18);  // the creation line left out
  EXPECT_EQ(liste.RectLibelleCreation(Infos()), QRect(0, 19, 199, 18));
  liste.SetAvecColonneCoche(true);
  // The label starts after the first column, 65 further right, and loses the same width: 199 - 65
  // = 134.
  EXPECT_EQ(liste.RectLibelleCreation(Infos()), QRect(65, 19, 134, 18));
  liste.SetTopRow(4);
  // Only the row changes; the first scrolling column stays 1.
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(1, 4));
}

// Asks for the sizing state at points around the borders. Column borders answer in the title row,
// row borders in the fixed column, and the third number is the border minus the mouse position, so
// a drag can keep the distance at which it was grabbed.
TEST(GeometrieGrilleBords, BordsSaisisSelonLaLigneEtLePanneau) {
  TPanneauListeEssai panneau;
  TOrvaneListe liste(nullptr, &panneau);
  liste.SetColCount(5);
  liste.SetRowCount(10);
  liste.SetOptions(kOptionsListeParDefaut | goColSizing | goRowSizing);
  // At 230 column 3, which would end at 259, is cut; its border is then taken at the edge, 230.
  liste.resize(230, 100);
  // Hidden, so that below row 1 the next border is that of row 3: 38 + 18 = 56.
  liste.SetRowHeights(2, 0);
  using enum TypeEtatGrille;
  struct Cas {
    int32_t x, y;
    TypeEtatGrille etat;
    std::array<int32_t, 3> attendu;  // numero, position, decalage
  };
  // Line of 1: a column border at b is grabbed from b - 4 to b + 6, a row border 3 above to 3 below.
  const Cas cas[] = {
      {125, 5, egDimColonne, {1, 129, 4}},
      {135, 5, egDimColonne, {1, 129, -6}},
      {124, 5, egNormal, {}},
      {136, 5, egNormal, {}},
      {198, 5, egDimColonne, {2, 194, -4}},
      {227, 5, egDimColonne, {3, 230, 3}},
      {226, 5, egNormal, {}},
      {129, 30, egNormal, {}},
      {10, 36, egDimLigne, {1, 37, 1}},
      {10, 40, egDimLigne, {1, 37, -3}},
      {10, 41, egNormal, {}},
      {10, 54, egDimLigne, {3, 56, 2}},
      {62, 5, egNormal, {}},  // a fixed column: refused unless the panel accepts
  };
  for (const Cas& c : cas) {
    TypeInfosDessinGrille infos;
    liste.CalculerInfosDessin(infos);
    // Starts with a state that none of the cases expects, so a normal result shows that the method
    // wrote it.
    TypeEtatGrille etat = egDeplLigne;
    std::array<int32_t, 3> r{};
    liste.EtatDimensionnement(c.x, c.y, etat, r[0], r[1], r[2], infos);
    // The three numbers mean nothing when no border was found, so they are cleared before the
    // comparison.
    if (etat == egNormal) r = {};
    EXPECT_EQ(etat, c.etat) << c.x << "," << c.y;
    EXPECT_EQ(r, c.attendu) << c.x << "," << c.y;
  }
  EXPECT_TRUE(panneau.Appels.contains(u"SurAutoriserChangerTailleColonne 0 0"_qs));
  // The panel can freeze a column: the border at 129, found above, is now refused.
  panneau.ColonnesFigees = {1};
  TypeInfosDessinGrille infos;
  liste.CalculerInfosDessin(infos);
  TypeEtatGrille etat = egDeplLigne;
  int32_t numero = 0, position = 0, decalage = 0;
  liste.EtatDimensionnement(129, 5, etat, numero, position, decalage, infos);
  EXPECT_EQ(etat, egNormal);
  etat = egDeplLigne;
  // Without the sizing options the row border at y = 36, accepted before, is no longer offered.
  liste.SetOptions(kOptionsListeParDefaut);
  liste.EtatDimensionnement(10, 36, etat, numero, position, decalage, infos);
  EXPECT_EQ(etat, egNormal);
}

TEST(GeometrieGrilleBords, ChangeSizeEtColonneVisibleApresChoix) {
  TPanneauListeEssai panneau;
  TOrvaneListe liste(nullptr, &panneau);
  liste.resize(200, 100);
  liste.SetColCount(5);
  // A height of its own, to see that it survives the change of size.
  liste.SetRowHeights(3, 30);
  panneau.Appels.clear();
  liste.ChangeSize(8, 40, false);
  EXPECT_EQ(liste.ColCount(), 8);
  EXPECT_EQ(liste.RowCount(), 40);
  EXPECT_EQ(liste.GetRowHeights(3), 30);
  // Added rows take the default height.
  EXPECT_EQ(liste.GetRowHeights(39), 18);
  // The search is closed before the row count changes, and the count is announced before and
  // after.
  EXPECT_EQ(panneau.Appels, (QStringList{u"FermerRecherche"_qs, u"RowCountChanging"_qs, u"RowCountChanged"_qs}));
  liste.ColonneVisibleApresChoix({6, 30});  // no goColSizing: nothing
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(1, 1));
  liste.SetOptions(kOptionsListeParDefaut | goColSizing);
  liste.ColonneVisibleApresChoix({7, 30});  // the last column: nothing
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(1, 1));
  liste.ColonneVisibleApresChoix({6, 30});
  // Columns 5 and 6 and rows 27 to 30 fit whole, so the chosen cell is at the lower right of the
  // view.
  EXPECT_EQ(liste.TopLeft(), TListCoord::Create(5, 27));
}

// Computing the layout also places each displayed column; finding the column under an x then reads
// those rectangles, so it depends on a layout having been computed first.
TEST(GeometrieGrilleColonnes, RectanglesDesColonnesAfficheesPlacesAuPassage) {
  TOrvaneListe liste;
  for (const char* nom : {"A", "B", "C"})
    liste.AjouterColonne(TInfoColonne::CreateNom(QString::fromLatin1(nom), 50, {}).release());
  // An ASSERT, because the lines below use the columns 0 to 2 without checking them.
  ASSERT_EQ(liste.ColCount(), 3);
  liste.SetFixedCols(1);
  liste.SetTopLeft({1, 1});
  TypeInfosDessinGrille infos;
  liste.CalculerInfosDessinXY(infos, 120, 80);
  // The last column is cut at 120 but placed where it starts.
  EXPECT_EQ(liste.GetColonneAffichee(0)->DisplayRect(), QRect(0, 0, 50, 80));
  EXPECT_EQ(liste.GetColonneAffichee(1)->DisplayRect(), QRect(51, 0, 50, 80));
  // Starts at 2 x 51 and keeps its 50 pixels, although only 18 of them are inside the width of
  // 120.
  EXPECT_EQ(liste.GetColonneAffichee(2)->DisplayRect(), QRect(102, 0, 50, 80));
  EXPECT_EQ(infos.DerniereColonneVisible, 2);
  EXPECT_EQ(liste.ColonneSousX(101), liste.GetColonneAffichee(1));  // ends included
  EXPECT_EQ(liste.ColonneSousX(102), liste.GetColonneAffichee(2));
  // Past the last column there is no answer, unlike GetNomColonneSousX, which gives the last name.
  EXPECT_EQ(liste.ColonneSousX(300), nullptr);
}

}  // namespace
}  // namespace orvane
