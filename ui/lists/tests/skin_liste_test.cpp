#include "ui/lists/skin_liste.h"

#include "ui/html/visionneuse_html.h"

#include <QToolButton>

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {
namespace {

class TColonneEssai : public TOvColonneTableau {
 public:
  TColonneEssai(TOvListeTableau* liste, const QString& nom, std::vector<TypeCelluleListe>* cellules,
                std::vector<int32_t>* editions)
      : TOvColonneTableau(liste, nom, nom + u" (titre)"_qs, 120), FCellules(cellules), FEditions(editions) {}
  TypeCelluleListe Cellule(int32_t ligne) override { return (*FCellules)[static_cast<size_t>(ligne)]; }
  void ActionEdition(int32_t ligne) override { FEditions->push_back(ligne); }

 private:
  std::vector<TypeCelluleListe>* FCellules;
  std::vector<int32_t>* FEditions;
};

TEST(SkinListe, CellulesTitresSelectionEtEdition) {
  std::vector<TypeCelluleListe> a = {{u"a0"_qs, 255, true, true}, {u"a1"_qs}};
  std::vector<TypeCelluleListe> b = {{}, {u"b1"_qs}};
  std::vector<int32_t> editions;
  TOvListeTableau liste;
  new TColonneEssai(&liste, u"A"_qs, &a, &editions);
  new TColonneEssai(&liste, u"B"_qs, &b, &editions);
  int selections = 0;
  liste.SurSelection = [&] { ++selections; };
  liste.SetNombreLignes(2);

  QAbstractItemModel* m = liste.model();
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"B (titre)"_qs);
  EXPECT_TRUE(m->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), u"a0"_qs);
  EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0)) << "0x00BBGGRR";
  EXPECT_TRUE(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().italic());
  EXPECT_EQ(liste.columnSpan(0, 0), 2);
  EXPECT_EQ(liste.columnSpan(1, 0), 1);
  EXPECT_EQ(liste.columnWidth(0), 120);

  EXPECT_EQ(liste.LigneSelectionnee(), -1);
  liste.SelectionnerLigne(1);
  EXPECT_EQ(liste.LigneSelectionnee(), 1);
  EXPECT_EQ(liste.NombreLignesSelectionnees(), 1);
  EXPECT_GT(selections, 0);
  liste.setCurrentIndex(m->index(1, 1));
  QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&liste, &entree);
  EXPECT_EQ(editions, std::vector<int32_t>{1});
  liste.SelectionnerLigne(-1);
  EXPECT_EQ(liste.LigneSelectionnee(), -1);
  liste.ActionEdition(5, 0);
  EXPECT_EQ(editions.size(), 1u) << "hors des lignes : rien";
}

// A column of fixed cells, pictures and hints per row.
class TColonneRiche : public TOvColonneTableau {
 public:
  TColonneRiche(TOvListeTableau* liste, const QString& nom, int32_t largeur)
      : TOvColonneTableau(liste, nom, nom, largeur) {}
  TypeCelluleListe Cellule(int32_t ligne) override { return cellules[static_cast<size_t>(ligne)]; }
  QIcon Image(int32_t ligne) override { return images.empty() ? QIcon() : images[static_cast<size_t>(ligne)]; }
  TypeHintCelluleListe Hint(int32_t ligne) override { return hints[static_cast<size_t>(ligne)]; }
  std::vector<TypeCelluleListe> cellules;
  std::vector<QIcon> images;
  std::vector<TypeHintCelluleListe> hints;
};

QIcon Carre(Qt::GlobalColor couleur) {
  QPixmap p(16, 16);
  p.fill(couleur);
  return QIcon(p);
}

// Alignment, a picture centred both ways, a hidden column kept across a
// reload, the width of the shown columns, and the empty-area message.
TEST(SkinListe, AlignementImageColonneCacheeEtZoneVide) {
  TOvListeTableau liste;
  liste.resize(500, 200);
  auto* texte = new TColonneRiche(&liste, u"Texte"_qs, 100);
  auto* image = new TColonneRiche(&liste, u"Image"_qs, 60);
  auto* autre = new TColonneRiche(&liste, u"Autre"_qs, 80);
  texte->cellules = {{u"centre"_qs, -1, false, false, true}, {u"gauche"_qs}};
  image->cellules = {{}, {}};
  image->images = {Carre(Qt::red), QIcon()};
  autre->cellules = {{u"x"_qs}, {u"y"_qs}};
  liste.SetNombreLignes(2);
  liste.show();
  QAbstractItemModel* m = liste.model();
  EXPECT_EQ(m->data(m->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_EQ(m->data(m->index(1, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);

  const QImage rendu = liste.viewport()->grab().toImage();
  const QRect cellule = liste.visualRect(m->index(0, 1));
  EXPECT_EQ(rendu.pixelColor(cellule.center()), QColor(Qt::red));
  EXPECT_NE(rendu.pixelColor(cellule.left() + 2, cellule.center().y()), QColor(Qt::red)) << "centred, not at the left";

  const int32_t toutes = liste.LargeurColonnesVisibles();
  liste.SetColonneVisible(1, false);
  EXPECT_FALSE(liste.ColonneVisible(1));
  EXPECT_EQ(liste.LargeurColonnesVisibles(), toutes - 60);
  liste.SetNombreLignes(2);
  EXPECT_FALSE(liste.ColonneVisible(1)) << "kept across a reload";
  EXPECT_EQ(liste.columnWidth(0), 100);
  liste.SetColonneVisible(1, true);
  EXPECT_TRUE(liste.ColonneVisible(1));
  liste.SetColonneVisible(7, false);  // outside the columns: nothing

  liste.SetNombreLignes(0);
  liste.SetMessageZoneVide(u"Rien"_qs);
  EXPECT_EQ(liste.MessageZoneVide(), u"Rien"_qs);
  const QImage vide = liste.viewport()->grab().toImage();
  liste.SetMessageZoneVide(QString());
  EXPECT_NE(vide, liste.viewport()->grab().toImage()) << "the message is drawn";
}

// A plain hint shows when the text is cut or when always asked; an HTML hint
// opens a viewer of its width that loads nothing.
TEST(SkinListe, Hints) {
  TOvListeTableau liste;
  liste.resize(600, 200);
  auto* a = new TColonneRiche(&liste, u"A"_qs, 60);
  auto* b = new TColonneRiche(&liste, u"B"_qs, 300);
  a->cellules = {{u"court"_qs}, {u"un texte bien trop long pour la colonne"_qs}, {u"x"_qs}, {u"y"_qs}};
  a->hints = {{u"court"_qs}, {u"un texte bien trop long pour la colonne"_qs}, {u"toujours"_qs, 0, true}, {}};
  b->cellules = {{u"html"_qs}, {}, {}, {}};
  b->hints = {{u"<!DOCTYPE HTML><html><body><b>gras</b><img src=\"file:///etc/passwd\"></body></html>"_qs, 700, true},
              {}, {}, {}};
  liste.SetNombreLignes(4);
  // Narrowed again, as by the user: the long text is cut.
  liste.setColumnWidth(0, 60);
  liste.show();
  QAbstractItemModel* m = liste.model();
  const auto centre = [&](int l, int c) { return liste.visualRect(m->index(l, c)).center(); };

  struct Cas {
    const char* nom;
    int ligne;
    bool montre;
  };
  for (const Cas& c : {Cas{"pas coupé", 0, false}, Cas{"coupé", 1, true}, Cas{"toujours", 2, true}, Cas{"aucun", 3, false}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(liste.AfficherHint(centre(c.ligne, 0)), c.montre);
    EXPECT_FALSE(liste.FenetreHintHTML());
  }
  EXPECT_FALSE(liste.AfficherHint(QPoint(590, 190))) << "outside the rows";

  ASSERT_TRUE(liste.AfficherHint(centre(0, 1)));
  QWidget* fenetre = liste.FenetreHintHTML();
  ASSERT_TRUE(fenetre);
  auto* vue = fenetre->findChild<TOvHTMLViewer*>();
  ASSERT_TRUE(vue);
  EXPECT_EQ(vue->width(), 700);
  EXPECT_EQ(vue->toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed(), u"gras"_qs);
  // Another hint closes it; so does a reload.
  EXPECT_TRUE(liste.AfficherHint(centre(2, 0)));
  EXPECT_FALSE(liste.FenetreHintHTML());
  ASSERT_TRUE(liste.AfficherHint(centre(0, 1)));
  liste.SetNombreLignes(4);
  EXPECT_FALSE(liste.FenetreHintHTML());
}

// A hint window stays on the screen: moved left at the right edge, above
// the point at the bottom, never past the top-left corner.
TEST(SkinListe, HintSurLEcran) {
  const QRect ecran(0, 0, 1000, 800);
  struct Cas {
    const char* nom;
    QPoint souhaitee;
    QSize taille;
    QPoint attendue;
  };
  for (const Cas& c : std::vector<Cas>{
           {"au large", {100, 100}, {700, 200}, {100, 100}},
           {"bord droit", {600, 100}, {700, 200}, {300, 100}},
           {"bas", {100, 700}, {700, 200}, {100, 460}},
           {"coin", {900, 780}, {700, 200}, {300, 540}},
           {"plus grande que l'écran", {50, 50}, {1200, 900}, {0, 0}},
       }) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(PositionSurEcran(c.souhaitee, c.taille, ecran, 40), c.attendue);
  }
}

// Each time the rows are taken, the columns but the last are widened to
// their title and texts, never narrower than given nor wider than the cap;
// Tab leaves the list.
TEST(SkinListe, ColonnesAjusteesAuContenu) {
  TOvListeTableau liste;
  auto* date = new TColonneRiche(&liste, u"Date"_qs, 40);
  auto* categorie = new TColonneRiche(&liste, u"Catégorie longue"_qs, 30);
  auto* large = new TColonneRiche(&liste, u"Large"_qs, 200);
  auto* derniere = new TColonneRiche(&liste, u"Message"_qs, 50);
  date->cellules = {{u"11/12/2026 15:54:12"_qs}, {u"1"_qs}};
  categorie->cellules = {{u"c"_qs}, {QString(500, u'x')}};
  large->cellules = {{u"y"_qs}, {u"z"_qs}};
  derniere->cellules = {{QString(300, u'm')}, {}};
  liste.SetNombreLignes(2);
  const QFontMetrics mesure(liste.font());
  EXPECT_GT(liste.columnWidth(0), mesure.horizontalAdvance(u"11/12/2026 15:54:12"_qs));
  QFont gras = liste.font();
  gras.setBold(true);
  EXPECT_EQ(liste.columnWidth(1), TOvListeTableau::kLargeurAjusteeMax) << "plafonnée";
  EXPECT_EQ(liste.columnWidth(2), 200) << "jamais plus étroite que donnée";
  EXPECT_EQ(liste.LargeurColonnesVisibles() - liste.columnWidth(0) - liste.columnWidth(1) - 200,
            50 + 2 * liste.frameWidth() + liste.verticalScrollBar()->sizeHint().width())
      << "la dernière garde sa largeur";
  categorie->cellules = {{u"c"_qs}, {u"d"_qs}};
  liste.SetNombreLignes(2);
  EXPECT_GE(liste.columnWidth(1), QFontMetrics(gras).horizontalAdvance(u"Catégorie longue"_qs)) << "le titre";
  EXPECT_LT(liste.columnWidth(1), TOvListeTableau::kLargeurAjusteeMax);
  EXPECT_FALSE(liste.tabKeyNavigation());
}

// Three columns of five lines, "A" to "C".
class ListeEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char16_t* nom : {u"A", u"B", u"C"}) {
      cellules_.emplace_back();
      for (int l = 0; l < 5; ++l) cellules_.back().push_back({QString::fromUtf16(nom) + QString::number(l)});
    }
    for (size_t c = 0; c < cellules_.size(); ++c)
      new TColonneEssai(&liste_, QString(QChar(u'A' + static_cast<int>(c))), &cellules_[c], &editions_);
    liste_.SetNombreLignes(5);
  }
  void Touche(int touche) {
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    QCoreApplication::sendEvent(&liste_, &appui);
  }

  std::vector<std::vector<TypeCelluleListe>> cellules_;
  std::vector<int32_t> editions_;
  TOvListeTableau liste_;
};

TEST_F(ListeEssai, LigneDeCreation) {
  int creations = 0;
  bool enCours = false;
  liste_.SurCreation = [&](TOvListeTableau* l) {
    ++creations;
    enCours = l->CreationEnCours();
  };
  liste_.SetLibelleCreationLong(u"Nouveau serveur..."_qs);
  liste_.SetVelmoOptions(AvecCreation);
  QAbstractItemModel* m = liste_.model();
  EXPECT_EQ(liste_.RowCount(), 7);  // title, creation row, five lines
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), u"Nouveau serveur..."_qs);
  EXPECT_EQ(m->data(m->index(1, 0)).toString(), u"A0"_qs);
  EXPECT_EQ(liste_.columnSpan(0, 0), 3);
  // Enter on the creation row asks for a creation; on a line, its edit.
  liste_.setCurrentIndex(m->index(0, 0));
  Touche(Qt::Key_Return);
  EXPECT_EQ(creations, 1);
  EXPECT_TRUE(enCours);
  EXPECT_FALSE(liste_.CreationEnCours());
  liste_.setCurrentIndex(m->index(2, 1));
  Touche(Qt::Key_Return);
  EXPECT_EQ(editions_, std::vector<int32_t>{1});
  liste_.SelectionnerLigne(0);
  EXPECT_EQ(liste_.LigneSelectionnee(), 0);
  EXPECT_EQ(liste_.Row(), 2);
  // Without the option the creation row goes.
  liste_.SetVelmoOptions(0);
  EXPECT_EQ(liste_.RowCount(), 6);
  EXPECT_FALSE(liste_.DemarrerCreation());
}

TEST_F(ListeEssai, NiveauxDeTriParNomDeColonne) {
  std::vector<uint8_t> changes;
  liste_.SurTrierColonnes = [&](uint8_t c) { changes.push_back(c); };
  liste_.SetNombreTris(5);
  EXPECT_EQ(liste_.NombreTris(), 2);
  liste_.SetNomColonneTri(1, u"B"_qs);
  liste_.SetNomColonneTri(2, u"C"_qs);
  EXPECT_EQ(liste_.GetNomColonneTri(1), u"B"_qs);
  EXPECT_EQ(liste_.GetNomColonneTri(2), u"C"_qs);
  EXPECT_EQ(liste_.GetNomColonneTri(3), QString());
  // Level 1 on the column of level 2: the nearest other one, lower first.
  liste_.SetNomColonneTri(1, u"C"_qs);
  EXPECT_EQ(liste_.GetNomColonneTri(1), u"B"_qs);
  liste_.SetColonneVisible(0, false);
  liste_.SetNomColonneTri(2, u"A"_qs);  // hidden: the next shown one not held by level 1
  EXPECT_EQ(liste_.GetNomColonneTri(2), u"C"_qs);
  liste_.SetSensTri(2, -1);
  EXPECT_EQ(liste_.SensTri(2), -1);
  EXPECT_EQ(changes, (std::vector<uint8_t>{1, 2, 2}));
  liste_.SetNomColonneTri(1, u"inconnue"_qs);
  EXPECT_EQ(liste_.GetNomColonneTri(1), u"B"_qs);
}

TEST_F(ListeEssai, MultiSelectionEtSuppression) {
  liste_.SelectionnerLignes({0, 3, 2});
  EXPECT_EQ(liste_.NombreLignesSelectionnees(), 1) << "single selection keeps the first";
  liste_.SetVelmoOptions(AvecMultiSelec | AvecSuppression);
  liste_.SelectionnerLignes({3, 0, 2});
  EXPECT_EQ(liste_.NombreLignesSelectionnees(), 3);
  EXPECT_EQ(liste_.LignesSelectionnees(), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(liste_.LigneSelectionneeN(1), 2);
  EXPECT_EQ(liste_.LigneSelectionneeN(3), -1);
  int suppressions = 0;
  liste_.SurSuppression = [&](TOvListeTableau*) { ++suppressions; };
  Touche(Qt::Key_Delete);
  EXPECT_EQ(suppressions, 1);
  // Not editable: an in-place input refuses at once.
  liste_.SetEditable(false);
  QString texte = u"x"_qs;
  TypeToucheDeValidation touche = tvRetour;
  EXPECT_FALSE(SaisirTexteDansListe(&liste_, 0, 0, 10, false, false, nullptr, touche, texte));
  EXPECT_EQ(touche, tvAucune);
}

TEST_F(ListeEssai, BoutonsIndexGenreEtIndicesDeTitres) {
  liste_.SetIndexGenre(7);
  EXPECT_EQ(liste_.IndexGenre(), 7);
  liste_.SetAvecBoutonFamilles(true);
  liste_.SetHintBoutonFamilles(u"Grouper par famille"_qs);
  liste_.SetBoutonFamillesEnfonce(true);
  EXPECT_TRUE(liste_.AvecBoutonFamilles());
  EXPECT_TRUE(liste_.BoutonFamillesEnfonce());
  EXPECT_EQ(liste_.HintBoutonFamilles(), u"Grouper par famille"_qs);
  int recherches = 0;
  liste_.SetAvecBoutonRecherche(true);
  liste_.OnBoutonRechercheClick = [&] { ++recherches; };
  liste_.BoutonRecherche()->click();
  EXPECT_EQ(recherches, 1);
  liste_.SetAvecBoutonRecherche(false);
  EXPECT_FALSE(liste_.AvecBoutonRecherche());

  QAbstractItemModel* m = liste_.model();
  EXPECT_FALSE(m->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
  liste_.SetShowHintTitre(true);
  liste_.OnHintTitre = [](int32_t c) { return c == 1 ? u"Colonne B"_qs : QString(); };
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), u"Colonne B"_qs);
  liste_.OnDragTitle = [](int32_t, QString& t) { t += u" glissé"_qs; };
  EXPECT_EQ(liste_.TexteDragTitre(0), u"A (titre) glissé"_qs);
  EXPECT_EQ(liste_.ColCount(), 3);
  EXPECT_EQ(liste_.FixedRows(), 1);
  EXPECT_GT(liste_.LargeurCadre(), 0);
}

// A page column: its title and cells drawn by the page; its edit asks to
// go on to the next cell.
class TColonnePage : public TOvColonneTableauPage {
 public:
  TColonnePage(TOvListeTableau* liste, const QString& nom, std::vector<std::string>* journal)
      : TOvColonneTableauPage(liste, nom, 80, nom + u" (indice)"_qs), FJournal(journal) {}
  QString DessinerCelluleTitre() override { return Nom().toUpper(); }
  bool DessinerCellule(QPainter*, const QRect&, int32_t ligne, uint8_t etat) override {
    FJournal->push_back("dessin " + Nom().toStdString() + std::to_string(ligne) + (etat & ecSurbrillance ? "*" : ""));
    return true;
  }
  void AppliquerProcedureEdition(int32_t colonne, int32_t ligne, TypeToucheDeValidation, bool& continuer) override {
    FJournal->push_back("edition " + std::to_string(colonne) + " " + std::to_string(ligne));
    continuer = colonne == 0;
  }

 private:
  std::vector<std::string>* FJournal;
};

TEST(SkinListe, ColonnesDePageEtEditionContinuee) {
  std::vector<std::string> journal;
  TOvListeTableau liste;
  auto* a = new TColonnePage(&liste, u"a"_qs, &journal);
  new TColonnePage(&liste, u"b"_qs, &journal);
  liste.SetNombreLignes(2);
  EXPECT_EQ(liste.model()->headerData(0, Qt::Horizontal).toString(), u"A"_qs);
  EXPECT_EQ(a->TitreHint(), u"a (indice)"_qs);
  int32_t decalages = 0;
  liste.SurContinuerEdition = [&](TOvListeTableau*, int32_t colonne, int32_t, TypeToucheDeValidation touche,
                                  int32_t& decalage) {
    ++decalages;
    EXPECT_EQ(touche, tvRetour);
    decalage = colonne == 0 ? 1 : 0;
  };
  liste.ActionEdition(1, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"edition 0 1", "edition 1 1"}));
  EXPECT_EQ(decalages, 1);
  journal.clear();
  liste.SelectionnerLigne(1);
  liste.resize(300, 200);
  liste.show();
  liste.grab();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "dessin b1*"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "dessin a0"), journal.end());
}

// A page column that notes the row-input state its edit sees, and may fail.
class TColonneSequence : public TOvColonneTableauPage {
 public:
  TColonneSequence(TOvListeTableau* liste, const QString& nom, std::vector<bool>* etats)
      : TOvColonneTableauPage(liste, nom, 80, {}), FEtats(etats) {}
  void AppliquerProcedureEdition(int32_t colonne, int32_t, TypeToucheDeValidation, bool& continuer) override {
    FEtats->push_back(Liste()->EnSaisieLigne());
    if (Echouer) throw std::runtime_error("refus");
    continuer = colonne == 0;
  }
  bool Echouer = false;

 private:
  std::vector<bool>* FEtats;
};

TEST(SkinListe, EtatDeSaisieDeLigneLeTempsDeLaSequence) {
  std::vector<bool> etats;
  TOvListeTableau liste;
  new TColonneSequence(&liste, u"a"_qs, &etats);
  auto* b = new TColonneSequence(&liste, u"b"_qs, &etats);
  liste.SetNombreLignes(1);
  liste.SurContinuerEdition = [](TOvListeTableau*, int32_t, int32_t, TypeToucheDeValidation, int32_t& decalage) {
    decalage = 1;
  };
  EXPECT_FALSE(liste.EnSaisieLigne());
  liste.ActionEdition(0, 0);
  EXPECT_EQ(etats, (std::vector<bool>{true, true})) << "set for the first cell and the ones it goes on to";
  EXPECT_FALSE(liste.EnSaisieLigne());

  etats.clear();
  b->Echouer = true;
  EXPECT_THROW(liste.ActionEdition(0, 0), std::runtime_error);
  EXPECT_EQ(etats, (std::vector<bool>{true, true}));
  EXPECT_FALSE(liste.EnSaisieLigne()) << "cleared when an edit fails";
}

TEST(SkinListe, RectangleAjusteSurLaCelluleDeSonCentreEtTaillePolice) {
  std::vector<TypeCelluleListe> a = {{u"a0"_qs}, {u"a1"_qs}};
  std::vector<TypeCelluleListe> b = {{u"b0"_qs}, {u"b1"_qs}};
  std::vector<int32_t> editions;
  TOvListeTableau liste;
  new TColonneEssai(&liste, u"A"_qs, &a, &editions);
  new TColonneEssai(&liste, u"B"_qs, &b, &editions);
  liste.SetNombreLignes(2);
  liste.resize(400, 300);
  liste.show();
  const QRect b1 = liste.RectangleCellule(1, 1);
  const QRect a0 = liste.RectangleCellule(0, 0);
  ASSERT_FALSE(b1.isEmpty());
  const QRect petit(b1.center() - QPoint(3, 2), QSize(7, 5));
  const QRect debordant(a0.right() - 4, a0.top() + 2, 16, a0.height());
  const QRect sousLesLignes(b1.left(), b1.bottom() + 40, 30, 10);
  const QRect hors(-50, -50, 20, 20);
  struct Cas {
    const char* nom;
    QRect rectangle;
    QRect attendu;
  };
  for (const Cas& c : {Cas{"inside a cell", petit, b1},
                       Cas{"across two cells: the centre's", debordant, liste.RectangleCellule(1, 0)},
                       Cas{"below the rows", sousLesLignes, sousLesLignes},
                       Cas{"outside the view", hors, hors}})
    EXPECT_EQ(liste.AjusterRectSurCellule(c.rectangle), c.attendu) << c.nom;

  QFont police = liste.font();
  police.setPointSize(11);
  liste.setFont(police);
  EXPECT_EQ(liste.TaillePoliceGrille(), 11);
}

}  // namespace
}  // namespace orvane
