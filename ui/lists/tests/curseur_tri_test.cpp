// The sort criteria of a list panel, driven through a recording panel that
// owns a real grid: the search for an acceptable column, the sort menu, the
// title clicks, and a re-sort of a display table that keeps the selection
// and the custom line heights on their articles.
#include "ui/lists/grille/curseur_tri.h"

#include "testing/table_affichage_essai.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QAction>
#include <QImage>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TTableTriEssai;

// A panel that records what the criteria ask and tell, around a real grid
// of four columns A, B, C, D (creation numbers 1 to 4).
class TPanneauTriEssai : public test::TPanneauListeEssai, public TPanneauTri {
 public:
  TPanneauTriEssai() {
    Liste.resize(400, 200);
    for (const char16_t* nom : {u"A", u"B", u"C", u"D"})
      Liste.AjouterColonne(TInfoColonne::CreateNom(QString::fromUtf16(nom), 60, {}).release());
    Liste.SetFixedCols(0);
  }
  ~TPanneauTriEssai() override { Liste.LibererInterfaceur(); }

  QWidget Proprietaire;
  TOrvaneListe Liste{nullptr, this};
  QStringList Evenements;
  // Column names SurAutoriserTri refuses ("*": every one).
  QStringList Refuses;
  QSet<int32_t> FixesDroite;
  // The screen's re-sort on SurTrierColonnes.
  std::function<void()> Retrier;
  // The item the user picks when the sort menu opens (0: none).
  int32_t ChoixMenu = 0;

  TPanneauTri* PanneauTri() override { return this; }
  int32_t NombreTris() override { return TPanneauTri::NombreTris(); }
  int32_t CritereTri(const QString& nom) override { return TPanneauTri::CritereTri(nom); }
  TOrvaneListe* GrilleTri() override { return &Liste; }
  bool AutoriserTri(int32_t x, int32_t y, const QString& nom) override {
    Evenements.append(u"Autoriser %1 %2,%3"_qs.arg(nom).arg(x).arg(y));
    return !Refuses.contains(nom) && !Refuses.contains(u"*"_qs);
  }
  void TrierColonnes(TypeTrisChanges tris) override {
    Evenements.append(u"Trier %1"_qs.arg(tris));
    if (Retrier) Retrier();
  }
  bool EstColonneFixeDroite(int32_t numero) override { return FixesDroite.contains(numero); }
  void BloquerDispositionTri() override { Evenements.append(u"Bloquer"_qs); }
  void DebloquerDispositionTri() override { Evenements.append(u"Debloquer"_qs); }
  void AppliquerFiltreRecherche() override { Evenements.append(u"Filtre"_qs); }
  bool Recherche = false;
  bool RechercheOuverte() const override { return Recherche; }
  void MemoriserHauteurRecherche(int32_t ligne, int32_t hauteur) override {
    Evenements.append(u"Hauteur %1 %2"_qs.arg(ligne).arg(hauteur));
  }
  void RepeindreFixes() override {}
  void InvaliderPanneau() override {}
  QWidget* ProprietaireMenuTri() override { return &Proprietaire; }
  void AfficherMenuTri(const QPoint&) override {
    Evenements.append(u"Menu"_qs);
    if (ChoixMenu != 0) ClicMenuTri(ChoixMenu);
  }

  // "colonne sens" of each criterion, "-" when missing.
  QString Etat() {
    QStringList etats;
    for (int32_t rang = 1; rang <= 2; ++rang) {
      const TCurseurTri* c = CurseurTriExistant(rang);
      etats.append(c ? u"%1%2"_qs.arg(c->NumeroColonne()).arg(c->SensTri() < 0 ? u"-"_qs : u"+"_qs) : u"-"_qs);
    }
    return etats.join(u' ');
  }
  // Puts criterion rang on the column directly, as a loaded layout would.
  void Placer(int32_t rang, int32_t numero) {
    CurseurTri(rang)->SetNumeroColonne(numero);
    ASSERT_EQ(CurseurTri(rang)->NumeroColonne(), numero);
  }
};

struct TCasColonne {
  const char* Nom;
  int32_t Critere2;           // criterion 2's column
  int32_t Depart;             // criterion 1's column before
  QStringList Cachees;        // hidden columns
  QSet<int32_t> FixesDroite;  // fixed right columns
  QStringList Refuses;        // SurAutoriserTri refuses them
  int32_t Demande;
  int32_t Attendue;
  QStringList Evenements;
};

TEST(CurseurTri, SetNumeroColonneCherchePuisAppliqueLaColonneAcceptable) {
  const std::vector<TCasColonne> cas = {
      {"acceptable telle quelle", 2, 1, {}, {}, {}, 3, 3, {u"Trier 1"_qs, u"Filtre"_qs}},
      {"la colonne de l'autre critere: plus bas",
       3,
       1,
       {},
       {},
       {},
       3,
       2,
       {u"Autoriser B 0,0"_qs, u"Trier 1"_qs, u"Filtre"_qs}},
      {"l'autre critere en tete: plus haut",
       1,
       4,
       {},
       {},
       {},
       1,
       2,
       {u"Autoriser B 0,0"_qs, u"Trier 1"_qs, u"Filtre"_qs}},
      {"cachee: la plus proche montree plus bas",
       4,
       2,
       {u"C"_qs, u"B"_qs},
       {},
       {},
       3,
       1,
       {u"Autoriser A 0,0"_qs, u"Trier 1"_qs, u"Filtre"_qs}},
      {"cachee mais fixe a droite", 4, 1, {u"C"_qs}, {3}, {}, 3, 3, {u"Trier 1"_qs, u"Filtre"_qs}},
      {"un refus fait passer au suivant",
       3,
       4,
       {},
       {},
       {u"B"_qs},
       3,
       1,
       {u"Autoriser B 0,0"_qs, u"Autoriser A 0,0"_qs, u"Trier 1"_qs, u"Filtre"_qs}},
      {"aucune acceptable: le critere reste",
       3,
       1,
       {},
       {},
       {u"*"_qs},
       3,
       1,
       {u"Autoriser B 0,0"_qs, u"Autoriser A 0,0"_qs, u"Autoriser D 0,0"_qs}},
      {"au-dela du nombre de colonnes", 2, 1, {}, {}, {}, 5, 1, {}},
      {"zero", 2, 1, {}, {}, {}, 0, 1, {}},
      {"negatif", 2, 1, {}, {}, {}, -1, 1, {}},
      {"la meme colonne: rien", 2, 3, {}, {}, {}, 3, 3, {}},
  };
  // Without a data source the smart search filters again after each sort.
  for (const TCasColonne& c : cas) {
    SCOPED_TRACE(c.Nom);
    TPanneauTriEssai p;
    p.SetNombreTris(2);
    p.Placer(2, c.Critere2);
    p.Placer(1, c.Depart);
    for (const QString& nom : c.Cachees) p.Liste.SetColonneVisible(nom, false);
    p.FixesDroite = c.FixesDroite;
    p.Refuses = c.Refuses;
    p.Evenements.clear();
    p.CurseurTri(1)->SetNumeroColonne(c.Demande);
    EXPECT_EQ(p.CurseurTri(1)->NumeroColonne(), c.Attendue);
    EXPECT_EQ(p.CurseurTri(2)->NumeroColonne(), c.Critere2);
    EXPECT_EQ(p.Evenements.join(u" | "_qs).toStdString(), c.Evenements.join(u" | "_qs).toStdString());
  }
}

TEST(CurseurTri, NomsEtRangsHorsLimites) {
  TPanneauTriEssai p;
  EXPECT_EQ(p.GetNomColonneTri(1), QString());  // not made yet
  EXPECT_EQ(p.CurseurTriExistant(1), nullptr);
  p.SetNomColonneTri(1, u"C"_qs);
  EXPECT_EQ(p.GetNomColonneTri(1), u"C"_qs);
  // No criterion used: the column is stored, nothing is told.
  EXPECT_FALSE(p.Evenements.contains(u"Trier 1"_qs));
  p.SetNomColonneTri(3, u"A"_qs);
  p.SetNomColonneTri(0, u"A"_qs);
  EXPECT_EQ(p.GetNomColonneTri(3), QString());
  EXPECT_EQ(p.CurseurTri(3), nullptr);
  // An unknown name changes nothing.
  p.SetNomColonneTri(1, u"Z"_qs);
  EXPECT_EQ(p.GetNomColonneTri(1), u"C"_qs);
  EXPECT_EQ(p.CritereTri(u"C"_qs), -1);  // NombreTris 0
  p.SetNombreTris(1);
  EXPECT_EQ(p.CritereTri(u"C"_qs), 1);
  p.SetNombreTris(7);
  EXPECT_EQ(p.NombreTris(), 2);
  p.SetNombreTris(-3);
  EXPECT_EQ(p.NombreTris(), 0);
}

TEST(CurseurTri, RevaliderTrisQuitteUneColonneCachee) {
  TPanneauTriEssai p;
  p.SetNombreTris(2);
  p.Placer(1, 3);
  p.Placer(2, 1);
  p.Liste.SetColonneVisible(u"C"_qs, false);
  p.RevaliderTris();
  EXPECT_EQ(p.Etat(), u"2+ 1+"_qs);
}

QStringList Libelles(const QMenu* menu) {
  QStringList libelles;
  for (const QAction* a : menu->actions()) libelles.append(u"%1 [%2]"_qs.arg(a->text()).arg(a->data().toInt()));
  return libelles;
}

TEST(CurseurTri, MenuDeTriSelonLaSource) {
  TPanneauTriEssai p;
  p.SetNombreTris(1);
  EXPECT_EQ(p.MenuTri(), nullptr);  // one criterion: no menu
  p.SetNombreTris(2);
  ASSERT_NE(p.MenuTri(), nullptr);
  EXPECT_EQ(Libelles(p.MenuTri()), (QStringList{u"Tri 1 [1]"_qs, u"Tri 2 [2]"_qs}));
  for (const QAction* a : p.MenuTri()->actions()) EXPECT_FALSE(a->icon().isNull());

  TTableTriEssai* table = TTableTriEssai::Creer(test::ArticlesEssai(3));
  p.Liste.SetInterfaceur(table->Interfaceur());
  p.ConstruireMenuTri();
  EXPECT_EQ(Libelles(p.MenuTri()), (QStringList{u"Tri 1 croissant [1]"_qs, u"Tri 1 décroissant [-1]"_qs,
                                                u"Tri 2 croissant [2]"_qs, u"Tri 2 décroissant [-2]"_qs}));
  // Back to one criterion: criterion 2 is kept, the menu no longer rebuilt.
  p.SetNombreTris(1);
  EXPECT_NE(p.CurseurTriExistant(2), nullptr);
  p.Liste.LibererInterfaceur();
  table->Free();
}

// A panel over a sorting display table of n articles, Valeur 1..n, whose
// SurTrierColonnes sorts on criterion 1's column in its direction.
struct TListeTriee {
  TPanneauTriEssai Panneau;
  TTableTriEssai* Table;
  explicit TListeTriee(int32_t n) : Table(TTableTriEssai::Creer(test::ArticlesEssai(n))) {
    Panneau.Liste.SetInterfaceur(Table->Interfaceur());
    Panneau.Liste.SetNombreLignes(Table->NombreLignes());
    Panneau.Retrier = [this] {
      const TCurseurTri* c = Panneau.CurseurTriExistant(1);
      Table->Trier(c->NumeroColonne() == 2 ? u"Valeur"_qs : u"Rang"_qs, c->SensTri());
    };
  }
  ~TListeTriee() {
    Panneau.Liste.LibererInterfaceur();
    Table->Free();
  }
  // The Valeur shown on each line.
  std::vector<int32_t> Valeurs() {
    std::vector<int32_t> v;
    for (int32_t l = 1; l <= Panneau.Liste.NombreLignes(); ++l)
      v.push_back(Table->LireArticle(Panneau.Liste.NumeroArticleDeLigne(l)).Valeur);
    return v;
  }
  void Cliquer(const QString& nom) { Panneau.Liste.TrierSurClicTitre(nom, 5, 6); }
};

TEST(TriSurClicTitre, UnCritereCroissantPuisDecroissant) {
  TListeTriee l(4);
  l.Panneau.SetNombreTris(1);
  l.Panneau.Evenements.clear();
  l.Cliquer(u"B"_qs);
  EXPECT_EQ(l.Panneau.Etat(), u"2+ -"_qs);
  EXPECT_EQ(l.Panneau.ColonneTriCliquee(), 2);
  EXPECT_EQ(l.Valeurs(), (std::vector<int32_t>{1, 2, 3, 4}));
  l.Cliquer(u"B"_qs);
  EXPECT_EQ(l.Panneau.Etat(), u"2- -"_qs);
  EXPECT_EQ(l.Table->Interfaceur()->GetSensTris()[0], -1);
  EXPECT_EQ(l.Valeurs(), (std::vector<int32_t>{4, 3, 2, 1}));
  l.Cliquer(u"B"_qs);
  EXPECT_EQ(l.Valeurs(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(l.Panneau.Evenements.filter(u"Autoriser"_qs), QStringList(3, u"Autoriser B 5,6"_qs));

  // A refusal leaves the criterion and the clicked column as they were.
  l.Panneau.Refuses = {u"C"_qs};
  l.Cliquer(u"C"_qs);
  EXPECT_EQ(l.Panneau.Etat(), u"2+ -"_qs);
  EXPECT_EQ(l.Panneau.ColonneTriCliquee(), 2);
  // Another column: ascending on it.
  l.Cliquer(u"D"_qs);
  EXPECT_EQ(l.Panneau.Etat(), u"4+ -"_qs);
}

TEST(TriSurClicTitre, SansSourceLeTitreTrieNeChangePlus) {
  TPanneauTriEssai p;
  p.SetNombreTris(1);
  p.Liste.TrierSurClicTitre(u"A"_qs, 0, 0);
  EXPECT_EQ(p.Etat(), u"1+ -"_qs);
  p.Evenements.clear();
  p.Liste.TrierSurClicTitre(u"A"_qs, 0, 0);
  EXPECT_EQ(p.Etat(), u"1+ -"_qs);
  EXPECT_EQ(p.Evenements, QStringList{u"Autoriser A 0,0"_qs});
}

TEST(TriSurClicTitre, DeuxCriteresParLeMenu) {
  TListeTriee l(3);
  TPanneauTriEssai& p = l.Panneau;
  p.SetNombreTris(2);
  p.Placer(1, 1);
  p.Placer(2, 2);
  // "Tri 1 décroissant" on criterion 2's column: the columns swap, both ranks are told.
  p.ChoixMenu = -1;
  p.Evenements.clear();
  l.Cliquer(u"B"_qs);
  EXPECT_EQ(p.Etat(), u"2- 1+"_qs);
  EXPECT_TRUE(p.CurseurTri(2)->InversionPopup());
  EXPECT_EQ(p.Evenements,
            (QStringList{u"Autoriser B 5,6"_qs, u"Menu"_qs, u"Trier 3"_qs, u"Bloquer"_qs, u"Debloquer"_qs}));
  EXPECT_EQ(l.Valeurs(), (std::vector<int32_t>{3, 2, 1}));
  // The next click clears the swap marks; the same choice again changes nothing.
  p.Evenements.clear();
  l.Cliquer(u"B"_qs);
  EXPECT_FALSE(p.CurseurTri(2)->InversionPopup());
  EXPECT_EQ(p.Evenements, (QStringList{u"Autoriser B 5,6"_qs, u"Menu"_qs}));
  // "Tri 2 croissant" on column C: criterion 2 alone.
  p.ChoixMenu = 2;
  p.Evenements.clear();
  l.Cliquer(u"C"_qs);
  EXPECT_EQ(p.Etat(), u"2- 3+"_qs);
  EXPECT_TRUE(p.Evenements.contains(u"Trier 2"_qs));
}

TEST(TriSurClicTitre, LaSelectionEtLesHauteursSuiventLeursArticles) {
  TListeTriee l(10);
  TOrvaneListe& g = l.Panneau.Liste;
  l.Panneau.SetNombreTris(1);
  l.Panneau.Placer(1, 1);
  // Lines 1 and 3 selected; line 2 taller, line 5 hidden.
  const std::vector<int32_t> selection{1, 3};
  g.SetLignesSelectionnees(selection);
  g.SetRowHeights(g.RowDeLigne(2), 40);
  g.SetRowHeights(g.RowDeLigne(5), 0);
  l.Cliquer(u"B"_qs);
  // While the smart search is open, the heights it keeps follow too.
  l.Panneau.Recherche = true;
  l.Panneau.Evenements.clear();
  l.Cliquer(u"B"_qs);  // descending: article k on line 11 - k
  EXPECT_EQ(l.Panneau.Evenements.filter(u"Hauteur"_qs), (QStringList{u"Hauteur 6 0"_qs, u"Hauteur 9 40"_qs}));
  EXPECT_EQ(l.Valeurs().front(), 10);
  EXPECT_EQ(g.NombreLignesSelectionnees(), 2);
  EXPECT_TRUE(g.EstLigneSelectionnee(10));
  EXPECT_TRUE(g.EstLigneSelectionnee(8));
  const int32_t defaut = g.DefaultRowHeight();
  for (int32_t ligne = 1; ligne <= 10; ++ligne) {
    SCOPED_TRACE(ligne);
    const int32_t attendue = ligne == 9 ? 40 : ligne == 6 ? 0 : defaut;
    EXPECT_EQ(g.GetRowHeights(g.RowDeLigne(ligne)), attendue);
  }
  EXPECT_EQ(g.GetRowHeights(0), defaut);
}

TEST(TriSurClicTitre, SansSourceOuLignesChangeesLeFiltreEstReapplique) {
  TListeTriee l(5);
  l.Panneau.SetNombreTris(1);
  // The screen's sort drops a line meanwhile: the smart search filters again.
  l.Panneau.Retrier = [&] { l.Table->SupprimerArticles(std::array{l.Table->LigneEnNumero(1)}); };
  l.Panneau.Evenements.clear();
  l.Cliquer(u"B"_qs);
  EXPECT_TRUE(l.Panneau.Evenements.contains(u"Filtre"_qs));
  EXPECT_FALSE(l.Panneau.Evenements.contains(u"Bloquer"_qs));
}

TEST(TriSurClicTitre, LePanneauTrieParSesEvenements) {
  TOvCustomSkinListe panneau;
  panneau.resize(400, 300);
  TOrvaneListe& g = *panneau.Liste();
  for (const char16_t* nom : {u"A", u"B", u"C"})
    g.AjouterColonne(TInfoColonne::CreateNom(QString::fromUtf16(nom), 60, {}).release());
  TTableTriEssai* table = TTableTriEssai::Creer(test::ArticlesEssai(3));
  g.SetInterfaceur(table->Interfaceur());
  g.SetNombreLignes(table->NombreLignes());
  QStringList journal;
  panneau.SurAutoriserTri = [&](QObject*, int32_t, int32_t, const QString& nom, bool& accepter) {
    accepter = nom != u"C"_qs;
  };
  panneau.SurTrierColonnes = [&](QObject* emetteur, TypeTrisChanges tris) {
    EXPECT_EQ(emetteur, &panneau);
    journal.append(u"Trier %1 %2"_qs.arg(tris).arg(panneau.CurseurTri(1)->SensTri()));
    table->Trier(u"Valeur"_qs, panneau.CurseurTri(1)->SensTri());
  };
  panneau.SetNombreTris(1);
  g.TrierSurClicTitre(u"B"_qs, 0, 0);
  g.TrierSurClicTitre(u"B"_qs, 0, 0);
  g.TrierSurClicTitre(u"C"_qs, 0, 0);  // refused
  EXPECT_EQ(journal, (QStringList{u"Trier 1 1"_qs, u"Trier 1 -1"_qs}));
  EXPECT_EQ(panneau.GetNomColonneTri(1), u"B"_qs);
  EXPECT_EQ(g.Panneau()->CritereTri(u"B"_qs), 1);  // the arrow in its title
  EXPECT_EQ(table->LireArticle(g.NumeroArticleDeLigne(1)).Valeur, 3);
  g.LibererInterfaceur();
  table->Free();
}

// --- Small queries of the grid

TEST(RequetesGrille, AjusterTopLeftRevientAuxPremieresLignes) {
  TOrvaneListe g;
  g.resize(200, 100);
  g.SetColCount(3);
  g.SetFixedCols(0);
  g.SetRowCount(51);
  g.SetTopLeft({0, 40});
  ASSERT_EQ(g.TopRow(), 40);
  g.resize(200, 5000);  // every row fits
  g.AjusterTopLeft();
  EXPECT_EQ(g.TopRow(), g.FixedRows());
  // Columns scrolled out come back when everything fits.
  g.resize(100, 5000);
  g.SetColWidths(0, 90);
  g.SetColWidths(1, 90);
  g.SetTopLeft({2, 1});
  ASSERT_EQ(g.LeftCol(), 2);
  g.resize(400, 5000);
  g.AjusterTopLeft();
  EXPECT_EQ(g.LeftCol(), 0);
  // Nothing to bring back: the position stays.
  g.resize(100, 100);
  g.SetTopLeft({1, 20});
  g.AjusterTopLeft();
  EXPECT_EQ(g.TopLeft(), (TListCoord{1, 20}));
}

TEST(RequetesGrille, ColonnesVisiblesEtCellulesFixes) {
  test::TPanneauListeEssai panneau;
  TOrvaneListe g(nullptr, &panneau);
  g.resize(150, 100);
  g.SetColCount(6);
  g.SetFixedCols(1);
  g.SetTopLeft({3, 1});
  TypeInfosDessinGrille infos;
  g.CalculerInfosDessin(infos);
  EXPECT_TRUE(g.EstColonneVisible(infos, 0));   // fixed
  EXPECT_FALSE(g.EstColonneVisible(infos, 1));  // scrolled out
  EXPECT_FALSE(g.EstColonneVisible(infos, 2));
  EXPECT_TRUE(g.EstColonneVisible(infos, 3));
  EXPECT_FALSE(g.EstColonneVisible(infos, infos.DerniereColonneVisible + 1));
  EXPECT_FALSE(g.EstCelluleEditee(3, 1));
  EXPECT_FALSE(g.EstCelluleEditeeAjustee(3, 1));
  g.AjusterCellulesFixes();  // the recording panel keeps the defaults
  EXPECT_THROW(g.SetHauteursLignes({1, 2}), EInvalidListOperation);
}

// The sort arrow of a title one line high stands beside the title's text,
// never on it, for each criterion and for a title that nearly fills its
// cell.
TEST(CurseurTri, LaFlecheDUnTitreSurUneLigneNeCouvrePasLeTitre) {
  for (const QString& titre : {u"Poste"_qs, u"Utilisate"_qs}) {
    for (const int32_t rang : {1, 2}) {
      SCOPED_TRACE(titre.toStdString() + " " + std::to_string(rang));
      TPanneauTriEssai p;
      p.SetNombreTris(2);
      TAbstractInfoColonne* b = p.Liste.GetColonneAffichee(1);
      ASSERT_NE(b, nullptr);
      // The lists' title row: one line of text and its margins.
      p.Liste.SetRowHeights(p.Liste.FixedRows() - 1, p.Liste.HauteurTexte() + 2 * p.Liste.MargeCellule());
      const auto rendu = [&](const QString& texte, int32_t colonneTriee) {
        b->SetTitres(texte, texte);
        p.Placer(rang, colonneTriee);
        p.Placer(3 - rang, 4);
        return p.Liste.grab().toImage();
      };
      const QImage avecTitre = rendu(titre, 2);
      const QImage sansTitre = rendu(QString(), 2);
      const QImage sansFleche = rendu(QString(), 1);
      const QRect cellule = p.Liste.CellRect(1, p.Liste.FixedRows() - 1, true);
      ASSERT_FALSE(cellule.isEmpty());
      // The boxes of the pixels that the title's text and the arrow change.
      QRect texte;
      QRect fleche;
      for (int32_t y = cellule.top(); y <= cellule.bottom(); ++y) {
        for (int32_t x = cellule.left(); x <= cellule.right(); ++x) {
          if (avecTitre.pixel(x, y) != sansTitre.pixel(x, y)) texte |= QRect(x, y, 1, 1);
          if (sansTitre.pixel(x, y) != sansFleche.pixel(x, y)) fleche |= QRect(x, y, 1, 1);
        }
      }
      ASSERT_FALSE(texte.isEmpty());
      ASSERT_FALSE(fleche.isEmpty());
      EXPECT_FALSE(texte.intersects(fleche))
          << texte.x() << "," << texte.y() << " " << texte.width() << "x" << texte.height() << " / " << fleche.x()
          << "," << fleche.y() << " " << fleche.width() << "x" << fleche.height();
    }
  }
}

}  // namespace
}  // namespace orvane
