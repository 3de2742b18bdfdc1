// The incremental search: the candidate chosen in sorted columns of every
// kind for typed texts, and the grid's side (typing, the delay, a
// descending sort, a column that cannot be searched, the panel's parser).
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/grille/recherche_liste.h"

#include "foundation/text/normalisation.h"
#include "foundation/values/date_time.h"
#include "testing/table_affichage_essai.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

using test::TPanneauListeEssai;
using TD = TypeInfosCell;

std::vector<TD> Nombres(std::initializer_list<double> valeurs) {
  std::vector<TD> c;
  for (const double v : valeurs) c.push_back(TD::CreateNombre(v, v == static_cast<int64_t>(v) ? 0 : 1));
  return c;
}

std::vector<TD> Textes(std::initializer_list<const char16_t*> textes) {
  std::vector<TD> c;
  for (const char16_t* t : textes) c.push_back(TD::CreateStd(QString::fromUtf16(t), kAlignementGauche, {}));
  return c;
}

std::vector<TD> Dates(std::initializer_list<std::array<int, 3>> dates) {
  std::vector<TD> c;
  for (const auto& d : dates) c.push_back(TD::CreateDate(EncodeDate(d[2], d[1], d[0]), dfAnnee4Digits));
  return c;
}

TEST(RechercheIncrementale, CandidatSelonLeGenreDeLaColonne) {
  const std::vector<TD> nombres = Nombres({10, 20, 30, 30.5});
  const std::vector<TD> textes = Textes({u"alpha", u"bravo", u"charlie", u"delta"});
  const std::vector<TD> accents = Textes({u"ecole", u"eleve", u"etude"});
  const std::vector<TD> dates = Dates({{1, 3, 2024}, {15, 3, 2024}, {2, 4, 2024}});
  const std::vector<TD> unites = {TD::CreateValTexte(3, u"%"_qs, u"3%"_qs, 0),
                                  TD::CreateValTexte(3, u"h"_qs, u"3h"_qs, 0),
                                  TD::CreateValTexte(5, u"%"_qs, u"5%"_qs, 0)};
  const std::vector<TD> decroissants = Textes({u"delta", u"charlie", u"bravo", u"alpha"});
  struct Cas {
    const char* nom;
    const std::vector<TD>* colonne;
    TD::TypeDrawCell dominant;
    bool inverse;
    QString saisie;
    int32_t ligne;  // 0-based in the column's order, -1 none
    TypeMethodeParseur methode;
  };
  const Cas cas[] = {
      {"nombre egal", &nombres, TD::dwNombre, false, u"20"_qs, 1, apValeur},
      {"nombre entre deux: le suivant", &nombres, TD::dwNombre, false, u"25"_qs, 2, apValeurPresque},
      {"nombre avant tous", &nombres, TD::dwNombre, false, u"5"_qs, 0, apValeurPresque},
      {"nombre au-dela de tous: le dernier plus petit", &nombres, TD::dwNombre, false, u"40"_qs, 3, apPire},
      {"debut de nombre: la seconde passe", &nombres, TD::dwNombre, false, u"3"_qs, 2, apStartsWith},
      {"decimal egal", &nombres, TD::dwNombre, false, u"30,5"_qs, 3, apValeur},
      {"texte: debut", &textes, TD::dwTexte, false, u"c"_qs, 2, apStartsWith},
      {"texte: premiere difference, la ligne d'avant", &textes, TD::dwTexte, false, u"bz"_qs, 1, apOrd},
      {"texte au-dela de tous", &textes, TD::dwTexte, false, u"zz"_qs, 3, apOrd},
      {"texte: majuscules", &textes, TD::dwTexte, false, u"BRA"_qs, 1, apStartsWith},
      {"texte: accents et casse", &accents, TD::dwTexte, false, u"\u00c9l\u00e8"_qs, 1, apStartsWith},
      {"texte: un chiffre dans des textes", &textes, TD::dwTexte, false, u"1"_qs, 0, apOrd},
      {"decroissant: la ligne du texte", &decroissants, TD::dwTexte, true, u"b"_qs, 2, apStartsWith},
      {"decroissant: entre deux", &decroissants, TD::dwTexte, true, u"cz"_qs, 1, apOrd},
      {"date entiere", &dates, TD::dwDate, false, u"02/04/2024"_qs, 2, apValeur},
      {"jour seul: le mois et l'annee de la premiere date", &dates, TD::dwDate, false, u"15"_qs, 1, apValeur},
      {"jour entre deux", &dates, TD::dwDate, false, u"16"_qs, 2, apValeurPresque},
      {"jour et mois", &dates, TD::dwDate, false, u"1/4"_qs, 2, apValeurPresque},
      {"annee sur deux chiffres", &dates, TD::dwDate, false, u"1/3/24"_qs, 0, apValeur},
      {"date invalide: avant toutes", &dates, TD::dwDate, false, u"31/2"_qs, 0, apValeurPresque},
      {"valeur sans unite", &unites, TD::dwValTexte, false, u"3"_qs, 0, apValeur},
      {"valeur et unite", &unites, TD::dwValTexte, false, u"3h"_qs, 1, apValeurTexte},
      {"valeur plus grande avec unite", &unites, TD::dwValTexte, false, u"4%"_qs, 2, apValeurTextePresque},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<TD> cellules = *c.colonne;
    const auto n = static_cast<int32_t>(cellules.size());
    TDateTime reference = 0;
    if (c.dominant == TD::dwDate) reference = cellules.front().FValue;
    TD saisie = InfosCellRecherche(c.saisie, c.dominant, reference);
    const TMatchParse m = ChercherCandidat(cellules, c.inverse, 0, n - 1, c.dominant, saisie, 100);
    const int32_t ligne = m.Index < 0 ? -1 : (c.inverse ? n - 1 - m.Index : m.Index);
    EXPECT_EQ(ligne, c.ligne);
    EXPECT_EQ(m.Methode, c.methode);
  }
  // A first difference farther than twice the row count is not taken.
  std::vector<TD> textes2 = textes;
  TD bz = InfosCellRecherche(u"bz"_qs, TD::dwTexte, 0);
  EXPECT_EQ(ChercherCandidat(textes2, false, 0, 3, TD::dwTexte, bz, 4).Index, -1);
}

TEST(RechercheIncrementale, SaisieNormaliseeEtBornee) {
  TD t = InfosCellRecherche(u"\u00c9T\u00c9 tr\u00e8s long pour la recherche"_qs, TD::dwTexte, 0);
  EXPECT_EQ(t.FDrawCell, TD::dwTexte);
  EXPECT_EQ(t.ToString(), u"ete tres long pour l"_qs);
  EXPECT_EQ(InfosCellRecherche(QString(), TD::dwTexte, 0).FDrawCell, TD::dwDefault);
  // A partial date without a reference takes today's month and year.
  const TD jour = InfosCellRecherche(u"1"_qs, TD::dwDate, 0);
  const QDate aujourdhui = QDate::currentDate();
  EXPECT_EQ(jour.FValue, EncodeDate(aujourdhui.year(), aujourdhui.month(), 1));
  // Nothing to find in an empty range or for an empty text.
  std::vector<TD> cellules = Textes({u"a"});
  TD vide;
  EXPECT_EQ(ChercherCandidat(cellules, false, 0, 0, TD::dwTexte, vide, 2).Index, -1);
  TD a = InfosCellRecherche(u"a"_qs, TD::dwTexte, 0);
  EXPECT_EQ(ChercherCandidat(cellules, false, 1, 0, TD::dwTexte, a, 2).Index, -1);
  EXPECT_EQ(ChercherCandidat({}, false, 0, 5, TD::dwTexte, a, 2).Index, -1);
}

// A panel with one sort criterion, on the column given, and a parser when asked.
class TPanneauTriEssai : public TPanneauListeEssai {
 public:
  int32_t NombreTris() override { return 1; }
  bool AvecParseur = false;
  int32_t LigneParseur = -1;
  QStringList Analyses;
  bool Parseur(const QString& texte, int32_t& ligne) override {
    if (!AvecParseur) return false;
    Analyses.append(texte);
    ligne = LigneParseur;
    return true;
  }
};

// A column painting the text of its row, or describing every cell as a picture.
class TColonneNoms : public TInfoColonne {
 public:
  std::vector<QString> Noms;  // by line
  bool Images = false;
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    const int32_t ligne = Liste()->LigneDeRow(row);
    if (ligne < 1 || ligne > static_cast<int32_t>(Noms.size())) return;
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, Liste()->MargeCellule(), Noms[static_cast<size_t>(ligne - 1)],
                                  0, clNone, clNone);
  }
  bool GetInfosCell(Cardinal, TListVelmoDrawState&, TypeInfosCell& infos) override {
    if (!Images) return false;
    infos =
        TypeInfosCell::CreateImage(u"CocheVerte"_qs, kAlignementGauche, {}, kAlignementCentre, {}, kAlignementGauche);
    return true;
  }
};

struct TGrilleRecherche {
  TPanneauTriEssai panneau;
  test::TTableAffichageEssai* table;
  TOrvaneListe liste{nullptr, &panneau};
  TColonneNoms* colonne = nullptr;

  explicit TGrilleRecherche(const std::vector<QString>& noms)
      : table(test::TTableAffichageEssai::Creer(test::ArticlesEssai(static_cast<int32_t>(noms.size())))) {
    liste.AjouterColonne(TInfoColonne::CreateNom(u"Rang"_qs, 40, {}).release());
    auto c = std::make_unique<TColonneNoms>();
    c->CreateLargeur(u"Nom"_qs, 120, {});
    c->Noms = noms;
    colonne = c.get();
    liste.AjouterColonne(c.release());
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(300, 400);
    panneau.Criteres[u"Nom"_qs] = 1;
  }
  ~TGrilleRecherche() {
    liste.SetInterfaceur(nullptr);
    table->Free();
  }
  TGrilleRecherche(const TGrilleRecherche&) = delete;
  TGrilleRecherche& operator=(const TGrilleRecherche&) = delete;
  int32_t LigneCourante() const { return liste.LigneDeRow(liste.Current().Y); }
};

TEST(RechercheGrille, FrappeDansLaColonneTriee) {
  TGrilleRecherche g(
      {u"Alain"_qs, u"B\u00e9atrice"_qs, u"Bernard"_qs, u"Claire"_qs, u"\u00c9milie"_qs, u"Fran\u00e7ois"_qs});
  TOrvaneListe& liste = g.liste;
  QTest::keyClicks(&liste, u"be"_qs);
  EXPECT_EQ(g.LigneCourante(), 2);  // "béatrice": diacritics and case ignored
  EXPECT_EQ(liste.RechercheSaisie(), u"be"_qs);
  EXPECT_EQ(liste.EtatRecherche(), 1);
  EXPECT_EQ(liste.ColonneRecherche(), 1);
  EXPECT_EQ(liste.NumerosSelectionnes().Items(), std::vector<Cardinal>{2});
  QTest::keyClicks(&liste, u"r"_qs);
  EXPECT_EQ(g.LigneCourante(), 3);
  EXPECT_TRUE(liste.TimerArme(TOrvaneListe::kTimerRecherche));
  // Backspace takes the last character back; on an empty text it only restarts the timer.
  QTest::keyClick(&liste, Qt::Key_Backspace);
  EXPECT_EQ(liste.RechercheSaisie(), u"be"_qs);
  QTest::keyClick(&liste, Qt::Key_Backspace);
  QTest::keyClick(&liste, Qt::Key_Backspace);
  QTest::keyClick(&liste, Qt::Key_Backspace);
  EXPECT_TRUE(liste.RechercheSaisie().isEmpty());
  EXPECT_TRUE(liste.TimerArme(TOrvaneListe::kTimerRecherche));
  // Escape forgets what was typed.
  QTest::keyClicks(&liste, u"em"_qs);
  EXPECT_EQ(g.LigneCourante(), 5);
  QTest::keyClick(&liste, Qt::Key_Escape);
  EXPECT_TRUE(liste.RechercheSaisie().isEmpty());
  EXPECT_FALSE(liste.TimerArme(TOrvaneListe::kTimerRecherche));
  // A move from the keyboard starts a new search.
  QTest::keyClicks(&liste, u"c"_qs);
  EXPECT_EQ(g.LigneCourante(), 4);
  QTest::keyClick(&liste, Qt::Key_Up);
  EXPECT_TRUE(liste.RechercheSaisie().isEmpty());
  // Keys with Ctrl type nothing.
  QTest::keyClick(&liste, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(liste.RechercheSaisie().isEmpty());
}

TEST(RechercheGrille, LeDelaiOublieLaSaisie) {
  EXPECT_EQ(TOrvaneListe::DelaiRecherche(1), 1300);
  EXPECT_EQ(TOrvaneListe::DelaiRecherche(2), 1600);
  EXPECT_EQ(TOrvaneListe::DelaiRecherche(9), 2500);
  TGrilleRecherche g({u"un"_qs, u"deux"_qs});
  QTest::keyClicks(&g.liste, u"d"_qs);
  EXPECT_EQ(g.liste.RechercheSaisie(), u"d"_qs);
  QTest::qWait(1450);
  EXPECT_TRUE(g.liste.RechercheSaisie().isEmpty());
  EXPECT_FALSE(g.liste.TimerArme(TOrvaneListe::kTimerRecherche));
}

TEST(RechercheGrille, TriDecroissantImagesEtParseur) {
  {
    // Shown descending: the row found is mirrored from the ascending position.
    TGrilleRecherche g({u"delta"_qs, u"charlie"_qs, u"bravo"_qs, u"alpha"_qs});
    g.table->Interfaceur()->SetSensTris({-1, 1});
    QTest::keyClicks(&g.liste, u"ch"_qs);
    EXPECT_EQ(g.LigneCourante(), 2);
    g.liste.ReinitialiserRecherche();
    QTest::keyClicks(&g.liste, u"b"_qs);
    EXPECT_EQ(g.LigneCourante(), 3);
  }
  {
    // A column of pictures is not searched: nothing moves.
    TGrilleRecherche g({u"a"_qs, u"b"_qs, u"c"_qs});
    g.colonne->Images = true;
    g.liste.MoveCurrent(1, 1, true);
    QTest::keyClicks(&g.liste, u"c"_qs);
    EXPECT_EQ(g.LigneCourante(), 1);
    EXPECT_TRUE(g.liste.NumerosSelectionnes().IsEmpty());
    EXPECT_EQ(g.liste.EtatRecherche(), 0);
  }
  {
    // The panel's parser answers first, with a line.
    TGrilleRecherche g({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs});
    g.panneau.AvecParseur = true;
    g.panneau.LigneParseur = 3;
    QTest::keyClicks(&g.liste, u"xy"_qs);
    EXPECT_EQ(g.panneau.Analyses, (QStringList{u"x"_qs, u"xy"_qs}));
    EXPECT_EQ(g.LigneCourante(), 3);
    EXPECT_EQ(g.liste.EtatRecherche(), 2);
    EXPECT_EQ(g.liste.MeilleurResultat().Methode, apValeur);
    // A parser without an answer moves nothing.
    g.panneau.LigneParseur = -1;
    QTest::keyClicks(&g.liste, u"z"_qs);
    EXPECT_EQ(g.LigneCourante(), 3);
  }
}

TEST(RechercheGrille, LimiteeAuxEnfantsDuGroupe) {
  // Two groups of three ("1", "2", "3" in each); from a group row the
  // search stays among its children, from a member among its siblings.
  TPanneauTriEssai panneau;
  panneau.Criteres[u"Nom"_qs] = 1;
  auto* table = test::TTableCumulEssai::Creer({2, 3});
  table->GroupesSelectionnables = true;
  {
    TOrvaneListe liste(nullptr, &panneau);
    auto c = std::make_unique<TColonneNoms>();
    c->CreateLargeur(u"Nom"_qs, 120, {});
    c->Noms = {u"1"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"2"_qs, u"1"_qs, u"2"_qs, u"3"_qs};
    liste.AjouterColonne(c.release());
    liste.SetFixedCols(0);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(300, 400);
    liste.SelectionnerLigneSeule({0, 5});  // the second group
    QTest::keyClicks(&liste, u"2"_qs);
    EXPECT_EQ(liste.LigneDeRow(liste.Current().Y), 7);
    EXPECT_EQ(liste.PremiereLigneRecherche(), 6);
    EXPECT_EQ(liste.DerniereLigneRecherche(), 8);
    liste.ReinitialiserRecherche();
    liste.SelectionnerLigneSeule({0, 4});  // a member of the first group
    QTest::keyClicks(&liste, u"1"_qs);
    EXPECT_EQ(liste.LigneDeRow(liste.Current().Y), 2);
    EXPECT_EQ(liste.PremiereLigneRecherche(), 2);
    EXPECT_EQ(liste.DerniereLigneRecherche(), 4);
    liste.SetInterfaceur(nullptr);
  }
  table->Free();
}

// A column painting the name of its row's article of a grouped table.
class TColonneNomsArticles : public TInfoColonne {
 public:
  test::TTableCumulEssai* Table = nullptr;
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    TLigneCumulEssai a;
    if (!Table->TryLireArticle(Liste()->NumeroArticleDeLigne(Liste()->LigneDeRow(row)), a)) return;
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, Liste()->MargeCellule(), a.Nom, 0, clNone, clNone);
  }
};

TEST(RechercheGrille, ApresUnRepliLesCellulesSontRelues) {
  TPanneauTriEssai panneau;
  panneau.Criteres[u"Nom"_qs] = 1;
  auto* table = test::TTableCumulEssai::Creer({2, 3});  // "1" (1, 2, 3), "2" (1, 2, 3)
  table->GroupesSelectionnables = true;
  {
    TOrvaneListe liste(nullptr, &panneau);
    auto c = std::make_unique<TColonneNomsArticles>();
    c->CreateLargeur(u"Nom"_qs, 120, {});
    c->Table = table;
    liste.AjouterColonne(c.release());
    liste.SetFixedCols(0);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(300, 400);
    QTest::keyClicks(&liste, u"3"_qs);
    EXPECT_EQ(liste.LigneDeRow(liste.Current().Y), 4);
    // The first group folded from the keyboard: its members leave the list.
    liste.ReinitialiserRecherche();
    liste.MoveCurrent(0, 1, true);
    liste.SelectionnerLigneSeule({0, 1});
    QTest::keyClick(&liste, Qt::Key_Left);
    ASSERT_EQ(liste.NombreLignes(), 5);
    liste.AnnulerSelection();
    QTest::keyClicks(&liste, u"3"_qs);
    EXPECT_EQ(liste.LigneDeRow(liste.Current().Y), 5);
    liste.SetInterfaceur(nullptr);
  }
  table->Free();
}

TEST(RechercheGrille, DescriptionDUneCellule) {
  TGrilleRecherche g({u"a"_qs, u"b"_qs});
  TypeInfosCell infos;
  EXPECT_FALSE(g.liste.InfosCellColonne(1, 1, {0, 0, 10, 10}, infos));  // the column describes nothing
  g.colonne->Images = true;
  ASSERT_TRUE(g.liste.InfosCellColonne(1, 2, {0, 0, 10, 10}, infos));
  EXPECT_EQ(infos.FDrawCell, TypeInfosCell::dwImage);
  EXPECT_FALSE(g.liste.InfosCellColonne(1, 0, {0, 0, 10, 10}, infos));  // a title row
  EXPECT_FALSE(g.liste.InfosCellColonne(7, 1, {0, 0, 10, 10}, infos));  // no column there
  EXPECT_FALSE(g.liste.DemandeInfosCell());
}

// A column describing its cells by article from a table of descriptions;
// some articles paint their text instead, some describe a default cell.
// With GenresDits it tells the kind of the cells it describes.
class TColonneTiree : public TInfoColonne {
 public:
  std::vector<TD> Cellules;      // by article, from 1
  std::vector<uint8_t> Peintes;  // 1: painted text, 2: a description left default
  bool GenresDits = false;
  int32_t Descriptions = 0;  // GetInfosCell asked
  std::function<void(Cardinal)> Lecture;
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    ++Descriptions;
    if (Lecture) Lecture(numero);
    if (numero == 0 || numero > Cellules.size() || Peintes[numero - 1] == 1) return false;
    if (Peintes[numero - 1] == 2) {
      infos.FTexte = Cellules[numero - 1].ToString();
      return true;
    }
    infos = Cellules[numero - 1];
    return true;
  }
  bool GetGenreCell(Cardinal numero, TD::TypeDrawCell& genre, bool& vide) override {
    if (!GenresDits || numero == 0 || numero > Cellules.size() || Peintes[numero - 1] != 0) return false;
    genre = Cellules[numero - 1].FDrawCell;
    vide = Cellules[numero - 1].FTexte.isEmpty();
    return true;
  }
  // Group rows show their own text.
  bool CompleterInfosCumul(Cardinal numero, TypeInfoCumul&, TypeInfosCell& specialisee) override {
    specialisee = TD::CreateStd(u"Groupe %1"_qs.arg(numero), kAlignementGauche, {});
    return true;
  }
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    const Cardinal numero = Liste()->NumeroArticleDeLigne(Liste()->LigneDeRow(row));
    if (numero == 0 || numero > Cellules.size()) return;
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, Liste()->MargeCellule(), Cellules[numero - 1].ToString(), 0,
                                  clNone, clNone);
  }
};

// Random sorted cells of one kind: 0 texts (accents, case), 1 numbers, 2 dates, 3 values with units.
std::vector<TD> CellulesTirees(std::mt19937& alea, int32_t genre, int32_t nombre) {
  static const QString lettres = u"aAbBeE\u00e9\u00c9\u00e8cz 1"_qs;
  std::vector<TD> c;
  std::vector<double> valeurs;
  for (int32_t i = 0; i < nombre; ++i) valeurs.push_back(static_cast<double>(alea() % 400) / (genre == 1 ? 4.0 : 1.0));
  std::sort(valeurs.begin(), valeurs.end());
  std::vector<QString> textes;
  for (int32_t i = 0; i < nombre; ++i) {
    QString t;
    for (uint32_t k = 1 + alea() % 4; k > 0; --k) t.append(lettres[static_cast<qsizetype>(alea() % lettres.size())]);
    textes.push_back(t);
  }
  std::sort(textes.begin(), textes.end(), [](const QString& a, const QString& b) {
    return SupprimerAccents(a.toLower()) < SupprimerAccents(b.toLower());
  });
  static const QString unites[] = {u"%"_qs, u"h"_qs, u"km"_qs};
  for (int32_t i = 0; i < nombre; ++i) {
    const double v = valeurs[static_cast<size_t>(i)];
    switch (genre) {
      case 0: c.push_back(TD::CreateStd(textes[static_cast<size_t>(i)], kAlignementGauche, {})); break;
      case 1: c.push_back(TD::CreateNombre(v, v == std::floor(v) ? 0 : 2)); break;
      case 2: c.push_back(TD::CreateDate(EncodeDate(2024, 1, 1) + v, dfAnnee4Digits)); break;
      default: {
        const QString& u = unites[alea() % 3];
        c.push_back(TD::CreateValTexte(v, u, QString::number(v) + u, 0));
        break;
      }
    }
  }
  return c;
}

// One grid reads the descriptions its column gives; another, with a cell
// handler, collects them by painting every cell; a third counts the kinds
// its column tells and reads only the descriptions the search compares
// (after a data change as well): all find the same rows.
TEST(RechercheGrille, DescriptionsLuesCommeCapturees) {
  const QString saisies[] = {u"a"_qs,    u"ab"_qs, u"\u00c9b"_qs, u"z"_qs,    u"1"_qs,      u"12"_qs,
                             u"3,5"_qs,  u"-2"_qs, u"15/"_qs,     u"1/3"_qs,  u"9/2/24"_qs, u"5h"_qs,
                             u"40 %"_qs, u" "_qs,  u"0"_qs,       u"99999"_qs};
  for (uint32_t graine = 1; graine <= 6; ++graine) {
    for (int32_t genre = 0; genre < 4; ++genre) {
      for (const bool groupes : {false, true}) {
        SCOPED_TRACE(testing::Message() << "graine " << graine << " genre " << genre << " groupes " << groupes);
        std::mt19937 alea(graine * 7 + static_cast<uint32_t>(genre));
        TPanneauTriEssai panneau;
        panneau.Criteres[u"Tiree"_qs] = 1;
        test::TTableAffichageEssai* table = nullptr;
        test::TTableCumulEssai* cumuls = nullptr;
        IInterfaceurListe* interfaceur = nullptr;
        int32_t articles = 0;
        if (groupes) {
          cumuls = test::TTableCumulEssai::Creer({3, 1 + static_cast<int32_t>(alea() % 6)});
          cumuls->GroupesSelectionnables = true;
          interfaceur = cumuls->Interfaceur();
          articles = cumuls->NombreLignes();
        } else {
          articles = 20 + static_cast<int32_t>(alea() % 60);
          table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(articles));
          interfaceur = table->Interfaceur();
        }
        const std::vector<TD> cellules = CellulesTirees(alea, genre, articles);
        std::vector<uint8_t> peintes(cellules.size());
        for (uint8_t& p : peintes) p = alea() % 5 == 0 ? static_cast<uint8_t>(1 + alea() % 2) : 0;
        const bool decroissant = alea() % 2 == 0;
        interfaceur->SetSensTris({static_cast<int8_t>(decroissant ? -1 : 1), 1});
        std::array<std::unique_ptr<TOrvaneListe>, 3> listes;
        std::array<TColonneTiree*, 3> colonnes{};
        for (size_t l = 0; l < listes.size(); ++l) {
          auto& liste = listes[l];
          liste = std::make_unique<TOrvaneListe>(nullptr, &panneau);
          auto c = std::make_unique<TColonneTiree>();
          c->CreateLargeur(u"Tiree"_qs, 120, {});
          c->Cellules = cellules;
          c->Peintes = peintes;
          c->GenresDits = l == 2;
          colonnes[l] = c.get();
          liste->AjouterColonne(c.release());
          liste->SetFixedCols(0);
          liste->SetInterfaceur(interfaceur);
          liste->SetNombreLignes(articles);
          liste->resize(300, 400);
        }
        listes[1]->SetOnDrawCell([](QObject*, int32_t, int32_t, QRect&, TListVelmoDrawState) {});
        for (auto& liste : listes) liste->CollecterInfosColonne(0);
        // Only the cells left to painting are painted by the first and the third grid.
        const int64_t peintesAttendues =
            std::count_if(peintes.begin(), peintes.end(), [](uint8_t p) { return p != 0; });
        if (!groupes) {
          EXPECT_EQ(listes[0]->NombreDrawCell(), peintesAttendues);
          EXPECT_EQ(listes[2]->NombreDrawCell(), peintesAttendues);
          // The third asks only those cells, once to read them, once to paint them.
          EXPECT_EQ(colonnes[2]->Descriptions, 2 * peintesAttendues);
        }
        EXPECT_EQ(listes[1]->NombreDrawCell(), articles);
        EXPECT_EQ(listes[0]->TypeDessinDominant(), listes[1]->TypeDessinDominant());
        EXPECT_EQ(listes[2]->TypeDessinDominant(), listes[1]->TypeDessinDominant());
        // The same rows in every grid, the third's read as they are compared.
        const auto memesDescriptions = [&] {
          for (size_t l : {size_t{0}, size_t{2}}) {
            ASSERT_EQ(listes[l]->InfosCellules().size(), listes[1]->InfosCellules().size());
            for (size_t r = 0; r < listes[1]->InfosCellules().size(); ++r) {
              TD a = listes[l]->InfosCellules()[r];
              TD b = listes[1]->InfosCellules()[r];
              EXPECT_EQ(a.FDrawCell, b.FDrawCell) << "grid " << l << " row " << r;
              EXPECT_EQ(a.FValue, b.FValue) << "grid " << l << " row " << r;
              EXPECT_EQ(a.FSuffix, b.FSuffix) << "grid " << l << " row " << r;
              EXPECT_EQ(a.ToString(), b.ToString()) << "grid " << l << " row " << r;
            }
          }
        };
        memesDescriptions();
        for (size_t s = 0; s < std::size(saisies); ++s) {
          const QString& saisie = saisies[s];
          // In a grouped list the search starts from a group row or a member.
          const int32_t depart = 1 + static_cast<int32_t>(alea() % 3);
          for (auto& liste : listes) {
            // Every other text after a data change: its first key collects again.
            if (s % 2 == 0) liste->ActualiserColonnes();
            liste->ReinitialiserRecherche();
            if (groupes) liste->SelectionnerLigneSeule({0, depart});
          }
          for (const QChar caractere : saisie) {
            for (auto& liste : listes) liste->CaractereSaisi(caractere, {});
            SCOPED_TRACE(saisie.toStdString());
            for (size_t l : {size_t{0}, size_t{2}}) {
              EXPECT_EQ(listes[l]->TypeDessinDominant(), listes[1]->TypeDessinDominant()) << "grid " << l;
              EXPECT_EQ(listes[l]->Current(), listes[1]->Current()) << "grid " << l;
              EXPECT_EQ(listes[l]->MeilleurResultat().Methode, listes[1]->MeilleurResultat().Methode) << "grid " << l;
              EXPECT_EQ(listes[l]->MeilleurResultat().Index, listes[1]->MeilleurResultat().Index) << "grid " << l;
              EXPECT_EQ(listes[l]->PremiereLigneRecherche(), listes[1]->PremiereLigneRecherche()) << "grid " << l;
              EXPECT_EQ(listes[l]->DerniereLigneRecherche(), listes[1]->DerniereLigneRecherche()) << "grid " << l;
            }
          }
        }
        memesDescriptions();
        for (auto& liste : listes) liste->SetInterfaceur(nullptr);
        if (table) table->Free();
        if (cumuls) cumuls->Free();
      }
    }
  }
}

// A data change reported while the search reads its rows: the key ends on
// what was read, the next one collects again; a column raising there
// leaves the rows read before it.
TEST(RechercheGrille, DonneesChangeesPendantLaLecture) {
  TPanneauTriEssai panneau;
  panneau.Criteres[u"Tiree"_qs] = 1;
  test::TTableAffichageEssai* table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(6));
  {
    TOrvaneListe liste(nullptr, &panneau);
    auto c = std::make_unique<TColonneTiree>();
    c->CreateLargeur(u"Tiree"_qs, 120, {});
    c->Cellules = Textes({u"alpha", u"bravo", u"charlie", u"delta", u"echo", u"fox"});
    c->Peintes.assign(6, 0);
    c->GenresDits = true;
    TColonneTiree* colonne = c.get();
    liste.AjouterColonne(c.release());
    liste.SetFixedCols(0);
    liste.SetInterfaceur(table->Interfaceur());
    liste.SetNombreLignes(table->NombreLignes());
    liste.resize(300, 400);
    colonne->Lecture = [&liste](Cardinal numero) {
      if (numero == 2) liste.ActualiserColonnes();
    };
    // Rows 1 to 4 read, the change reported at the second.
    liste.CaractereSaisi(u'd', {});
    EXPECT_EQ(liste.LigneDeRow(liste.Current().Y), 4);
    EXPECT_EQ(colonne->Descriptions, 4);
    colonne->Lecture = nullptr;
    liste.CaractereSaisi(u'e', {});
    EXPECT_EQ(liste.LigneDeRow(liste.Current().Y), 4);
    EXPECT_EQ(colonne->Descriptions, 8);
    // A column raising while its row is read: the capture is removed, the
    // rows read stay, that row is read again at the next key.
    liste.ReinitialiserRecherche();
    liste.ActualiserColonnes();
    colonne->Lecture = [](Cardinal numero) {
      if (numero == 5) throw std::runtime_error("lecture");
    };
    EXPECT_THROW(liste.CaractereSaisi(u'f', {}), std::runtime_error);
    EXPECT_FALSE(liste.CanvasExportCSV());
    EXPECT_EQ(colonne->Descriptions, 13);
    colonne->Lecture = nullptr;
    liste.ReinitialiserRecherche();
    liste.CaractereSaisi(u'f', {});
    EXPECT_EQ(liste.LigneDeRow(liste.Current().Y), 6);
    EXPECT_EQ(colonne->Descriptions, 15);
    EXPECT_EQ(liste.InfosCellules().size(), 7u);
    EXPECT_EQ(liste.InfosCellules()[6].FTexte, u"fox"_qs);
    liste.SetInterfaceur(nullptr);
  }
  table->Free();
}

}  // namespace
}  // namespace orvane
