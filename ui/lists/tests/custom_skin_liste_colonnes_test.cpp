/*
 * Tests the list panel TOvCustomSkinListe: sharing its width among columns, computing frame and
 * row totals, loading and saving the column layout through a store, and running the column
 * chooser. Most suites are tables: a case struct holds the inputs and the expected state, and the
 * test body builds a shown panel, feeds it the case and compares. Around the panel stand doubles:
 * TStoreLecture answers the layout reads, TFicheChoixEssai plays the chooser dialog and
 * TInstanciateurChoixEssai hands it out. The panel finds that creator through a global slot, so a
 * CreateurChoixPose must be alive while the chooser is opened. Several tests finish by checking
 * that DispositionBloquee is false, so no path may leave the layout locked.
 */
#include "ui/lists/panneau/skin_liste.h"

#include "foundation/base/objet_interfacable.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/elements/choix_colonne.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

// A size in widths of "0" of the grid's font plus pixels.
struct TTaille {
  int32_t Zeros = 0;
  int32_t Pixels = 0;
  // Gives pixels once the font is known: {15, 1} with a "0" 7 pixels wide is 106. Expected widths
  // thus stay exact whatever font the machine has.
  int32_t En(int32_t zero) const { return Zeros * zero + Pixels; }
};

// One sharing scenario. The vectors run in parallel, one entry per column, and the test indexes
// MinChar and MaxChar over the length of Naturelles, so they must be at least as long.
struct TCasEtalement {
  // Becomes part of the test's name, so it must be unique in its suite and hold only letters,
  // digits or underscores.
  const char* Nom;
  std::vector<int32_t> Naturelles;  // what OnCalcColWidth answers
  // In DeuxMinimums the two small columns would get 40 * 10 / 220, under 2 zeros; their minimum
  // raises both to 5 and the first column takes the 30 left.
  std::vector<int32_t> MinChar;     // 0: no minimum
  std::vector<int32_t> MaxChar;     // 0: no maximum
  // The odd pixel in {40, 1} tests rounding after a minimum: with 10 zeros fixed, two equal
  // columns share 30 zeros and 1 pixel, and the first gets 15 zeros plus that pixel.
  TTaille Disponible;               // the panel's width less the frame
  // In the cases here these add up to Disponible exactly, so no pixel is lost or overdrawn by
  // rounding.
  std::vector<TTaille> Attendues;
};

class EtalementColonnes : public testing::TestWithParam<TCasEtalement> {};

TEST_P(EtalementColonnes, LargeurDuPanneauRepartieSelonLesLargeursNaturelles) {
  const TCasEtalement& cas = GetParam();
  auto liste = std::make_unique<TOvCustomSkinListe>();
  liste->resize(600, 200);
  liste->show();
  TOrvaneListe& grille = *liste->Liste();
  // Takes away the general minimum, so that only the character limits of each column can hold its
  // width up.
  liste->SetDefaultMinColWidth(0);
  for (size_t i = 0; i < cas.Naturelles.size(); ++i) {
    auto colonne = TInfoColonne::CreateNom(QString(QChar(u'A' + static_cast<int>(i))), 60, {});
    colonne->NombreMinChar = cas.MinChar[i];
    // 100000 characters is far wider than the panel, so a 0 in the case works as no maximum.
    colonne->NombreMaxChar = cas.MaxChar[i] > 0 ? cas.MaxChar[i] : 100000;
    grille.AjouterColonne(colonne.release());
  }
  // With no fixed column, grid index 0 is the first column added; the handler and the width checks
  // below index the case vectors on that basis.
  grille.SetFixedCols(0);
  // Stops on a mismatch, because the handler would then index Naturelles out of range.
  ASSERT_EQ(liste->ColCount(), static_cast<int32_t>(cas.Naturelles.size()));
  // The width of "0": the least width of a column of one character.
  const int32_t zero = grille.BornerLargeurColonne(-1, 0) / 3;
  // A width of 0 would turn every size given in characters into 0 and empty the checks of meaning.
  ASSERT_GT(zero, 0);
  // Counts the handler's calls, to show further down whether a second adjustment asks again.
  int32_t appels = 0;
  liste->OnCalcColWidth = [&](QObject*, int32_t col, int32_t& largeur, bool& continuer) {
    ++appels;
    largeur = cas.Naturelles[static_cast<size_t>(col)];
    continuer = false;
  };
  // The frame is added back so that the columns have exactly Disponible to share. With a "0" of 7
  // pixels, {40, 1} leaves them 281.
  liste->resize(liste->LargeurCadre() + cas.Disponible.En(zero), 200);
  // Confirms that the panel took the new size and that the frame did not change with it; the
  // expected widths rest on both.
  ASSERT_EQ(liste->width() - liste->LargeurCadre(), cas.Disponible.En(zero));
  liste->AjusterLargeursColonnes();
  // The natural widths are kept as the handler gave them, before any scaling, minimum or maximum.
  EXPECT_EQ(liste->LargeursColonnesMin(), cas.Naturelles);
  for (size_t i = 0; i < cas.Attendues.size(); ++i)
    EXPECT_EQ(grille.GetColWidths(static_cast<int32_t>(i)), cas.Attendues[i].En(zero)) << "column " << i;
  EXPECT_FALSE(liste->DispositionBloquee());
  // The natural widths are kept until the row count changes.
  const int32_t apresPremier = appels;
  liste->AjusterLargeursColonnes();
  EXPECT_EQ(appels, apresPremier);
  liste->SetRowCount(liste->RowCount() + 1);
  EXPECT_TRUE(liste->LargeursColonnesMin().empty());
}

// Weights 100, 100 and 50 total 250. With 500 pixels each doubles. With 503 the shares 201.2,
// 201.2 and 100.6 are cut to 201, 201 and 100, and the pixel left goes to the first column: 202.
// With 40 zeros the third share would be 8; a minimum of 10 is fixed first and the others split
// 30. When the first column, due 16, is capped at 8, the 8 it gives up go to the second, 16 + 8 =
// 24, and the third keeps 8.
INSTANTIATE_TEST_SUITE_P(
    CustomSkinListe, EtalementColonnes,
    testing::Values(
        TCasEtalement{"Proportionnel", {100, 100, 50}, {0, 0, 0}, {0, 0, 0}, {0, 500}, {{0, 200}, {0, 200}, {0, 100}}},
        TCasEtalement{"ResteAuPremier", {100, 100, 50}, {0, 0, 0}, {0, 0, 0}, {0, 503}, {{0, 202}, {0, 201}, {0, 100}}},
        TCasEtalement{"MinimumFixeDAbord", {100, 100, 50}, {0, 0, 10}, {0, 0, 0}, {40, 0}, {{15, 0}, {15, 0}, {10, 0}}},
        TCasEtalement{"DeuxMinimums", {200, 10, 10}, {0, 5, 5}, {0, 0, 0}, {40, 0}, {{30, 0}, {5, 0}, {5, 0}}},
        TCasEtalement{
            "MaximumRendLeResteAuSuivant", {100, 100, 50}, {0, 0, 0}, {8, 0, 0}, {40, 0}, {{8, 0}, {24, 0}, {8, 0}}},
        TCasEtalement{"MinimumPuisResteAuxPremiers",
                      {100, 100, 50},
                      {0, 0, 10},
                      {0, 0, 0},
                      {40, 1},
                      {{15, 1}, {15, 0}, {10, 0}}}),
    [](const testing::TestParamInfo<TCasEtalement>& info) { return std::string(info.param.Nom); });

// When the handler answers 0 for each column there is no proportion to share by, so the adjustment
// must leave the current widths alone. The zeros are still kept as natural widths, which differs
// from the empty list of a panel that has not asked yet.
TEST(CustomSkinListe, AjusterSansLargeurNaturelleNeChangeRien) {
  auto liste = std::make_unique<TOvCustomSkinListe>();
  liste->resize(400, 200);
  liste->show();
  liste->SetColCount(3);
  liste->OnCalcColWidth = [](QObject*, int32_t, int32_t& largeur, bool& continuer) {
    largeur = 0;
    continuer = false;
  };
  const int32_t avant = liste->Liste()->GetColWidths(1);
  liste->AjusterLargeursColonnes();
  EXPECT_EQ(liste->Liste()->GetColWidths(1), avant);
  EXPECT_EQ(liste->LargeursColonnesMin(), (std::vector<int32_t>{0, 0, 0}));
}

// Checks sizes through relations between the panel's own answers rather than fixed totals, so the
// test holds for any font, row height or scroll bar thickness.
TEST(CustomSkinListe, CadreEtTotauxSuiventLesBarresEtLesTraits) {
  auto liste = std::make_unique<TOvCustomSkinListe>();
  liste->resize(400, 300);
  liste->show();
  liste->SetColCount(4);
  liste->SetListLineWidth(1);
  const int32_t cadre = liste->LargeurCadre();
  // The frame is 3 pixels, the vertical scroll bar and 1 more pixel. The total width below adds
  // the four equal columns to it.
  EXPECT_EQ(cadre, 3 + liste->LargeurAscenseurV() + 1);
  EXPECT_EQ(liste->LargeurTotaleColonnes(), cadre + 4 * liste->Liste()->GetColWidths(0));
  liste->SetOptions(static_cast<TListOptions>(liste->Options() | goHorzLine));
  const int32_t h = liste->Liste()->DefaultRowHeight();
  // A single row has no line between rows, so taking away its height and 1 pixel leaves the part
  // that does not depend on the row count. Both three-row checks reuse it.
  const int32_t barre = liste->HauteurPourLignes(1) - h - 1;
  // Three rows have two lines between them, one pixel each, hence the 2.
  EXPECT_EQ(liste->HauteurPourLignes(3), 2 + 3 * h + 1 + barre);
  // Both line flags are cleared; the 2 pixels must go and the rest of the height must stay the
  // same.
  liste->SetOptions(static_cast<TListOptions>(liste->Options() & ~(goHorzLine | goFixedHorzLine)));
  EXPECT_EQ(liste->HauteurPourLignes(3), 3 * h + 1 + barre);
  EXPECT_GE(liste->HauteurTotaleLignes(), liste->HauteurMinimale());
}

// A store that answers what the case holds for each column and records what it is asked.
struct TColonneStockee {
  // Drives ContientColonne alone. The other answers are given even when this is false, so a case
  // can offer a width for a column the store does not claim to know.
  bool Connue = true;
  // An empty optional means nothing is stored: the matching read returns false and leaves its
  // output parameters untouched.
  std::optional<int32_t> Largeur{};
  std::optional<bool> Autorisee{};
  std::optional<int32_t> Rang{};
  std::optional<bool> Visible{};
  std::optional<std::pair<int32_t, int8_t>> Tri{};  // rank and direction (0: no direction)
};

// Store double for the loading tests. Each read looks the column up in Colonnes, and only the
// reference width and the width reads are logged in Lectures.
class TStoreLecture : public test::TPersistanceColonnesEssai {
 public:
  std::map<QString, TColonneStockee> Colonnes;
  // The free value and the levels belong to the list as a whole, so they sit beside the columns
  // rather than in them.
  std::optional<int32_t> ValeurLibre;
  // The number of levels, then the current one.
  std::optional<std::pair<int32_t, int32_t>> Niveaux;
  bool ErreurSurTri = false;
  QStringList Lectures;

  // The pointer leads into Colonnes and holds until that entry is removed; a name the case does
  // not list gives null.
  const TColonneStockee* Trouver(const QString& nom) const {
    const auto it = Colonnes.find(nom);
    return it == Colonnes.end() ? nullptr : &it->second;
  }
  // Logs another word for a width of 0 or less, so one check on the first entry proves both that
  // the reference came first and that it was positive.
  void DefinirLargeurReference(int32_t largeurZero) override {
    Lectures.append(largeurZero > 0 ? u"Reference"_qs : u"Reference nulle"_qs);
  }
  bool ContientColonne(const QString& nom) override { return Trouver(nom) && Trouver(nom)->Connue; }
  // The read is logged before the lookup, so it shows even for a column with no stored width. The
  // loading test relies on this to prove that widths were not asked for.
  bool LireLargeur(const QString& nom, int32_t& largeur, int32_t& mm) override {
    Lectures.append(u"Largeur "_qs + nom);
    const auto* c = Trouver(nom);
    if (!c || !c->Largeur) return false;
    largeur = *c->Largeur;
    mm = 10;
    return true;
  }
  bool LireAutorisee(const QString& nom, bool& valeur) override {
    const auto* c = Trouver(nom);
    if (!c || !c->Autorisee) return false;
    valeur = *c->Autorisee;
    return true;
  }
  bool LireRang(const QString& nom, int32_t& rang) override {
    const auto* c = Trouver(nom);
    if (!c || !c->Rang) return false;
    rang = *c->Rang;
    return true;
  }
  bool LireVisibilite(const QString& nom, bool& valeur) override {
    const auto* c = Trouver(nom);
    if (!c || !c->Visible) return false;
    valeur = *c->Visible;
    return true;
  }
  // The throw comes before the lookup, so it happens on the first sort read whatever the column. A
  // direction of 0 is reported as avecSens false, with sens left as the caller set it.
  bool LireTri(const QString& nom, int32_t& rang, bool& avecSens, int8_t& sens) override {
    if (ErreurSurTri) throw std::runtime_error("store");
    const auto* c = Trouver(nom);
    if (!c || !c->Tri) return false;
    rang = c->Tri->first;
    avecSens = c->Tri->second != 0;
    if (avecSens) sens = c->Tri->second;
    return true;
  }
  bool LireValeurLibre(int32_t& valeur) override {
    if (!ValeurLibre) return false;
    valeur = *ValeurLibre;
    return true;
  }
  bool LireNiveaux(int32_t& nombre, int32_t& courant) override {
    if (!Niveaux) return false;
    nombre = Niveaux->first;
    courant = Niveaux->second;
    return true;
  }
};

// A shown panel of four columns A, B, C, D of width 60, with 3 grouping levels.
std::unique_ptr<TOvCustomSkinListe> PanneauQuatreColonnes(bool colSizing) {
  auto liste = std::make_unique<TOvCustomSkinListe>();
  liste->resize(500, 200);
  liste->show();
  // Columns are numbered from 1 in this order, so A is number 1 and D number 4 in the calls that
  // take a column number.
  for (const char16_t* nom : {u"A", u"B", u"C", u"D"})
    liste->Liste()->AjouterColonne(TInfoColonne::CreateNom(QString::fromUtf16(nom), 60, {}).release());
  liste->Liste()->SetFixedCols(0);
  // The option is only added here, never removed, so passing false relies on the panel starting
  // without goColSizing.
  if (colSizing) liste->SetOptions(static_cast<TListOptions>(liste->Options() | goColSizing));
  liste->SetNombreNiveaux(3);
  return liste;
}

// Marks a column expected at the grid's default width, which is known only at run time; no real
// width is negative, so it cannot clash with one.
constexpr int32_t kDefaut = -1;

// One loading scenario: the flags and the store's content go in, and the fields from Connue down
// describe the state expected afterwards.
struct TCasChargement {
  const char* Nom;
  bool ColSizing;
  int32_t Drapeaux;
  std::map<QString, TColonneStockee> Colonnes;
  std::optional<int32_t> ValeurLibre;
  std::optional<std::pair<int32_t, int32_t>> Niveaux;
  // Expected result of ChargerColonnes; false in the case where the store knows none of the four
  // columns.
  bool Connue;
  QStringList Affichees;
  // A stored width of -40 must not reach the grid as it is: the column ends at the default width.
  std::vector<int32_t> Largeurs;  // A, B, C, D; kDefaut: the grid's default width
  // Counts the sorts accepted from the store, not the distinct ranks. A and C both at rank 1 give
  // 2, while a rank of 7 among four columns is dropped and leaves 1.
  int32_t NombreTris;
  // When two columns claim one rank, the last read wins: C- takes rank 1 from A. A rank that no
  // column claims shows the column of the same number, ascending: B+ at rank 2 in that case, and
  // A+ at rank 1 when only B at rank 2 is accepted.
  QStringList CriteresTri;
  int32_t ValeurLibreApres;
  // The panel starts with 3. A store that knows a column but holds no levels brings this to 0, a
  // stored 4 is taken, and 42 is refused and leaves 3.
  int32_t NombreNiveauxApres;
};

class ChargementColonnes : public testing::TestWithParam<TCasChargement> {};

TEST_P(ChargementColonnes, DispositionLueSelonLesDrapeaux) {
  const TCasChargement& cas = GetParam();
  auto liste = PanneauQuatreColonnes(cas.ColSizing);
  IPtr<TStoreLecture> store = Creer<TStoreLecture>();
  store->Colonnes = cas.Colonnes;
  store->ValeurLibre = cas.ValeurLibre;
  store->Niveaux = cas.Niveaux;
  EXPECT_EQ(liste->ChargerColonnes(store.get(), cas.Drapeaux), cas.Connue);
  ASSERT_FALSE(store->Lectures.isEmpty());
  // The store must be given the reference width before it is asked for anything that this log
  // records.
  EXPECT_EQ(store->Lectures.first(), u"Reference"_qs);
  // Widths may be read only when the flags ask for them and columns can be sized; otherwise the
  // word must be absent from the whole log. "Reference" does not contain it, so the search cannot
  // mislead.
  if (!((cas.Drapeaux & dpcLargeurs) && cas.ColSizing)) {
    EXPECT_FALSE(store->Lectures.join(u" "_qs).contains(u"Largeur"_qs));
  }
  EXPECT_EQ(liste->Liste()->NomsColonnesAffichees(), cas.Affichees);
  // Widths are looked up by column number, from 1, so the expected list stays in A to D order even
  // when ranks change the display.
  for (size_t i = 0; i < cas.Largeurs.size(); ++i)
    EXPECT_EQ(liste->Liste()->GetLargeurColonne(static_cast<int32_t>(i) + 1),
              cas.Largeurs[i] == kDefaut ? liste->DefaultColWidth() : cas.Largeurs[i])
        << "column " << i;
  EXPECT_EQ(liste->NombreTris(), cas.NombreTris);
  QStringList criteres;
  // Sort criteria count from 1. A direction that is not negative is written as +.
  for (int32_t j = 1; j <= liste->NombreTris(); ++j)
    criteres.append(liste->GetNomColonneTri(j) + (liste->CurseurTri(j)->SensTri() < 0 ? u"-"_qs : u"+"_qs));
  EXPECT_EQ(criteres, cas.CriteresTri);
  EXPECT_EQ(liste->ValeurLibre(), cas.ValeurLibreApres);
  EXPECT_EQ(liste->NombreNiveaux(), cas.NombreNiveauxApres);
  EXPECT_FALSE(liste->DispositionBloquee());
}

constexpr int32_t kTout =
    dpcRangs | dpcLargeurs | dpcVisibilite | dpcAutorisee | dpcEditable | dpcTris | dpcValeurLibre | dpcNiveaux;
// The order of creation, which is also the display order as long as no rank moves a column.
const QStringList kABCD{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};

// In RangsEgauxDepartagesParNumero A and B have no stored rank and keep 1 and 2, so A, C and D tie
// at 1 and go by column number, with B last. In StoreSansColonneGardeOrdreEtNiveaux no column is
// known: the rank, the free value 5 and the single level are ignored, yet A still gets its width
// of 90 and B is still hidden. An entry with empty braces stores nothing but makes its column
// known, so the load returns true.
INSTANTIATE_TEST_SUITE_P(
    CustomSkinListe, ChargementColonnes,
    testing::Values(
        TCasChargement{"OrdreEtVisibilite",
                       true,
                       dpcRangs | dpcVisibilite,
                       {{u"A"_qs, {.Rang = 4}},
                        {u"B"_qs, {.Rang = 3, .Visible = false}},
                        {u"C"_qs, {.Rang = 2}},
                        {u"D"_qs, {.Rang = 1}}},
                       {},
                       {},
                       true,
                       {u"D"_qs, u"C"_qs, u"A"_qs},
                       {60, 60, 60, 60},
                       0,
                       {},
                       0,
                       3},
        TCasChargement{"RangsEgauxDepartagesParNumero",
                       true,
                       dpcRangs,
                       {{u"D"_qs, {.Rang = 1}}, {u"C"_qs, {.Rang = 1}}},
                       {},
                       {},
                       true,
                       {u"A"_qs, u"C"_qs, u"D"_qs, u"B"_qs},
                       {60, 60, 60, 60},
                       0,
                       {},
                       0,
                       3},
        TCasChargement{
            "StoreSansColonneGardeOrdreEtNiveaux",
            true,
            kTout,
            {{u"A"_qs, {.Connue = false, .Largeur = 90, .Rang = 4}}, {u"B"_qs, {.Connue = false, .Visible = false}}},
            5,
            std::pair{1, 1},
            false,
            {u"A"_qs, u"C"_qs, u"D"_qs},
            {90, 60, 60, 60},
            0,
            {},
            0,
            3},
        TCasChargement{"LargeursIgnoreesSansColSizing",
                       false,
                       dpcLargeurs | dpcRangs,
                       {{u"A"_qs, {.Largeur = 90}}},
                       {},
                       {},
                       true,
                       kABCD,
                       {60, 60, 60, 60},
                       0,
                       {},
                       0,
                       3},
        TCasChargement{"LargeurNegativeRameneeAZero",
                       true,
                       dpcLargeurs,
                       {{u"A"_qs, {.Largeur = -40}}},
                       {},
                       {},
                       true,
                       kABCD,
                       {kDefaut, 60, 60, 60},
                       0,
                       {},
                       0,
                       3},
        TCasChargement{"RangDeTriRepeteGardeLeDernier",
                       true,
                       dpcTris,
                       {{u"A"_qs, {.Tri = std::pair{1, int8_t{0}}}}, {u"C"_qs, {.Tri = std::pair{1, int8_t{-1}}}}},
                       {},
                       {},
                       true,
                       kABCD,
                       {60, 60, 60, 60},
                       2,
                       {u"C-"_qs, u"B+"_qs},
                       0,
                       3},
        TCasChargement{"RangDeTriHorsBornesIgnore",
                       true,
                       dpcTris,
                       {{u"A"_qs, {.Tri = std::pair{7, int8_t{0}}}}, {u"B"_qs, {.Tri = std::pair{2, int8_t{1}}}}},
                       {},
                       {},
                       true,
                       kABCD,
                       {60, 60, 60, 60},
                       1,
                       {u"A+"_qs},
                       0,
                       3},
        TCasChargement{"DeuxCriteresLus",
                       true,
                       dpcTris,
                       {{u"D"_qs, {.Tri = std::pair{1, int8_t{-1}}}}, {u"B"_qs, {.Tri = std::pair{2, int8_t{1}}}}},
                       {},
                       {},
                       true,
                       kABCD,
                       {60, 60, 60, 60},
                       2,
                       {u"D-"_qs, u"B+"_qs},
                       0,
                       3},
        TCasChargement{"NiveauxAbsentsMettentZero",
                       true,
                       dpcNiveaux,
                       {{u"A"_qs, {}}},
                       {},
                       {},
                       true,
                       kABCD,
                       {60, 60, 60, 60},
                       0,
                       {},
                       0,
                       0},
        TCasChargement{"NiveauxEtValeurLibreLus",
                       true,
                       dpcNiveaux | dpcValeurLibre,
                       {{u"A"_qs, {}}},
                       5,
                       std::pair{4, 2},
                       true,
                       kABCD,
                       {60, 60, 60, 60},
                       0,
                       {},
                       5,
                       4},
        TCasChargement{"NiveauxHorsBornesIgnores",
                       true,
                       dpcNiveaux,
                       {{u"A"_qs, {}}},
                       {},
                       std::pair{42, 2},
                       true,
                       kABCD,
                       {60, 60, 60, 60},
                       0,
                       {},
                       0,
                       3}),
    [](const testing::TestParamInfo<TCasChargement>& info) { return std::string(info.param.Nom); });

// The store offers A a new width, rank and visibility, then throws on a sort read. None of these
// may have been applied by then, so ChargerColonnes has to hold back what it reads until the reads
// are over. The exception reaches the caller, and the layout lock must be released on the way out.
TEST(CustomSkinListe, StoreQuiLeveLaisseLaDispositionIntacte) {
  auto liste = PanneauQuatreColonnes(true);
  IPtr<TStoreLecture> store = Creer<TStoreLecture>();
  store->Colonnes = {{u"A"_qs, {.Largeur = 90, .Rang = 4, .Visible = false}}};
  store->ErreurSurTri = true;
  EXPECT_THROW(liste->ChargerColonnes(store.get(), kTout), std::runtime_error);
  EXPECT_EQ(liste->Liste()->NomsColonnesAffichees(), kABCD);
  EXPECT_EQ(liste->Liste()->GetLargeurColonne(1), 60);
  EXPECT_EQ(liste->NombreNiveaux(), 3);
  EXPECT_FALSE(liste->DispositionBloquee());
}

// Compares the whole log of writes, so order counts as much as content. Without goColSizing the
// widths are left out although dpcLargeurs is passed, which matches the loading side.
TEST(CustomSkinListe, SauverColonnesEcritLaReferenceDAbordEtLesLargeursAvecColSizing) {
  for (const bool colSizing : {false, true}) {
    auto liste = PanneauQuatreColonnes(colSizing);
    liste->SetValeurLibre(9);
    IPtr<test::TPersistanceColonnesEssai> store = Creer<test::TPersistanceColonnesEssai>();
    liste->SauverColonnes(store.get(), dpcLargeurs | dpcValeurLibre | dpcNiveaux);
    QStringList attendu{u"Reference ok"_qs};
    if (colSizing)
      for (const QString& nom : kABCD) attendu.append(u"Largeur %1 60 0"_qs.arg(nom));
    // The 3 is the level count set by PanneauQuatreColonnes and the 1 is the current level.
    attendu += QStringList{u"ValeurLibre 9"_qs, u"Niveaux 3 1"_qs};
    EXPECT_EQ(store->Ecritures, attendu) << colSizing;
  }
}

// A chooser that records its calls and answers what the case says.
class TFicheChoixEssai : public TObjetInterfacable, public IFicheCPChoixColonne {
 public:
  TFicheChoixEssai() : TObjetInterfacable(true) {}
  // Keeps the descriptors and flattens the other arguments into one string, in parameter order. A
  // result ending in 0|3|5|0 reads as avecZeroCumul false, 3 levels, at most 5, and deuxColonnes
  // false.
  void ConstruireAffichage(const std::vector<TypeDescriptifColonne>& descriptifs, int32_t nombreChoix,
                           const QString& titre, bool avecZeroCumul, int32_t nombreCumuls, int32_t nombreCumulsMax,
                           bool deuxColonnes) override {
    Appels.append(u"ConstruireAffichage"_qs);
    Descriptifs = descriptifs;
    Construction = u"%1|%2|%3|%4|%5|%6"_qs.arg(nombreChoix)
                       .arg(titre)
                       .arg(avecZeroCumul)
                       .arg(nombreCumuls)
                       .arg(nombreCumulsMax)
                       .arg(deuxColonnes);
  }
  // The handler is kept so that a test can fire it itself, in place of a press on the button.
  void SetSurLargeursParDefaut(const TNotifyEvent& evenement) override {
    Appels.append(u"SetSurLargeursParDefaut"_qs);
    SurLargeursParDefaut = evenement;
  }
  // The decorator is ignored; what the tests check is its place in the order of calls.
  void SetDecorateur(IDecorateurChoixColonne*) override { Appels.append(u"SetDecorateur"_qs); }
  void RetirerDecorateur() override { Appels.append(u"RetirerDecorateur"_qs); }
  // The methods with an empty body or a constant answer are not logged, so a call to one of them
  // does not show in Appels.
  void Reinitialiser() override {}
  void SetModeCumulee(bool) override {}
  void Liberer() override {}
  void SetAvecSurcolonnes(bool) override {}
  void SetSurcolonnes(const TTableSurcolonnes&, bool) override {}
  // Hands over the scripted pairs of name and shown flag. The result counts the shown ones, not
  // the pairs: kChoixDACB has four pairs and gives 3.
  int32_t GetColonnesAffichees(std::vector<std::pair<QString, bool>>& colonnes) override {
    Appels.append(u"GetColonnesAffichees"_qs);
    colonnes = Choix;
    return static_cast<int32_t>(std::count_if(Choix.begin(), Choix.end(), [](const auto& c) { return c.second; }));
  }
  TypeListe<QString> GetNomsColonnesAffichees() override { return {}; }
  THashSet<TypeDescriptifColonne> GetDescriptifs() override { return {}; }
  int32_t GetNombreCumuls() override {
    Appels.append(u"GetNombreCumuls"_qs);
    return Cumuls;
  }
  int32_t GetNombreCumulsMax() override { return 0; }
  bool GetOrdreFixe() override { return false; }
  QString GetNomColonne(TypeListeSelection, int32_t) override { return {}; }
  const QStringList& GetColonnesCumulees() override { return FCumulees; }
  const QHash<QString, TypeDescriptifColonne>& GetDescriptifsParNom() override { return FParNom; }
  // Answers at once without opening a window, so the whole exchange with the panel is over when
  // the panel's call returns.
  int32_t ShowModal() override {
    Appels.append(u"ShowModal"_qs);
    return Resultat;
  }
  bool GetModeCumulee() override { return false; }

  // Cancelling is the default, so a test that scripts nothing follows the cancelled path.
  int32_t Resultat = kResultatChoixAnnule;
  std::vector<std::pair<QString, bool>> Choix;
  int32_t Cumuls = 0;
  QStringList Appels;
  std::vector<TypeDescriptifColonne> Descriptifs;
  QString Construction;
  TNotifyEvent SurLargeursParDefaut;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFicheCPChoixColonne>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // These two exist because their getters return references, which need an object that outlives
  // the call.
  QStringList FCumulees;
  QHash<QString, TypeDescriptifColonne> FParNom;
};

// Hands out the one chooser given at construction on each call to Creer, so the test holds the
// same instance as the panel and can read its log afterwards.
class TInstanciateurChoixEssai : public TObjetInterfacable, public IInstanciateurFicheChoixColonne {
 public:
  explicit TInstanciateurChoixEssai(IPtr<TFicheChoixEssai> fiche) : TObjetInterfacable(true), Fiche(std::move(fiche)) {}
  IPtr<IFicheCPChoixColonne> Creer(QWidget* proprietaire) override {
    // Noted only to be compared with the panel's window; this class does not own it.
    Proprietaire = proprietaire;
    return IPtr<IFicheCPChoixColonne>(Fiche.get());
  }
  IPtr<IFicheCPChoixColonne> CreerDynamique(QWidget*,
                                            const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>&) override {
    return nullptr;
  }
  IPtr<TFicheChoixEssai> Fiche;
  QWidget* Proprietaire = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurFicheChoixColonne>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The creator slot filled for one test and emptied after it.
class CreateurChoixPose {
 public:
  // Fills a global, so two instances alive at once would overwrite each other. A null createur
  // leaves the slot empty, as the SansCreateur case needs.
  explicit CreateurChoixPose(IPtr<IInstanciateurFicheChoixColonne> createur) {
    InstanciateurFicheChoixColonne = std::move(createur);
  }
  // A copy would empty the slot on its own destruction while the first object was still counting
  // on it.
  CreateurChoixPose(const CreateurChoixPose&) = delete;
  CreateurChoixPose& operator=(const CreateurChoixPose&) = delete;
  // Sets null rather than the former value. As a destructor it also runs when a failed ASSERT
  // leaves the test early, so the next test starts without a creator.
  ~CreateurChoixPose() { InstanciateurFicheChoixColonne = nullptr; }
};

// Appel calls PersonnaliserColonnes with explicit column sets; BoutonCle clicks the key button,
// where the panel supplies the arguments itself.
enum class TOuverture { Appel, BoutonCle };

struct TCasPersonnalisation {
  const char* Nom;
  TOuverture Ouverture;
  bool AvecCreateur;
  int32_t Resultat;
  std::vector<std::pair<QString, bool>> Choix;
  // With a valid answer, 2 gives two levels and 0 gives none; a cancelled dialog ignores this and
  // leaves the 3.
  int32_t Cumuls;
  // Expected return value, compared only for Appel, since a click returns nothing.
  bool Valide;
  QStringList Appels;
  QString Construction;
  QStringList Affichees;
  int32_t NiveauxApres;
  // pcAvantModale is expected whenever the chooser opens, pcApresModale only after a valid answer,
  // and neither when there is no creator.
  std::vector<TActionPersoColonne> Actions;
};

class PersonnalisationColonnes : public testing::TestWithParam<TCasPersonnalisation> {};

// A, B, C, D with C hidden, 3 levels; the call marks B fixed, D kept out of
// the choice and C cumulable, with at most 5 levels.
TEST_P(PersonnalisationColonnes, ChoixValideAppliqueALaListe) {
  const TCasPersonnalisation& cas = GetParam();
  auto liste = PanneauQuatreColonnes(true);
  liste->Liste()->SetColonneVisible(u"C"_qs, false);
  IPtr<TFicheChoixEssai> fiche = Creer<TFicheChoixEssai>();
  fiche->Resultat = cas.Resultat;
  fiche->Choix = cas.Choix;
  fiche->Cumuls = cas.Cumuls;
  IPtr<TInstanciateurChoixEssai> createur = Creer<TInstanciateurChoixEssai>(fiche);
  // The object needs a name: an unnamed one would empty the slot at the end of this very
  // statement.
  const CreateurChoixPose pose(cas.AvecCreateur ? IPtr<IInstanciateurFicheChoixColonne>(createur.get()) : nullptr);
  std::vector<TActionPersoColonne> actions;
  liste->OnActionPersoColonne = [&](QObject* sender, TActionPersoColonne action) {
    EXPECT_EQ(sender, liste.get());
    actions.push_back(action);
    return false;
  };

  if (cas.Ouverture == TOuverture::Appel) {
    // Passed by reference: the current count goes in and the chosen one comes out after a valid
    // answer. On cancel it stays 3, so the SetNombreNiveaux below changes nothing.
    int32_t niveaux = liste->NombreNiveaux();
    EXPECT_EQ(liste->PersonnaliserColonnes({u"B"_qs}, {u"D"_qs}, {}, {u"C"_qs}, niveaux, 5, nullptr, false),
              cas.Valide);
    liste->SetNombreNiveaux(niveaux);
  } else {
    // The button sits on the vertical scroll bar, so it is reached through the widget tree. On
    // this path the panel must apply the new level count itself, as the test does not.
    liste->SetAvecBoutonCle(true);
    auto* barre = liste->findChild<TOvAscenseurVListe*>();
    ASSERT_NE(barre, nullptr);
    barre->GetBouton(bCle)->click();
  }

  EXPECT_EQ(fiche->Appels, cas.Appels);
  EXPECT_EQ(fiche->Construction, cas.Construction);
  if (cas.AvecCreateur) {
    // The chooser must be created for the top-level window; this panel has no parent, so that is
    // the panel itself.
    EXPECT_EQ(createur->Proprietaire, liste->window());
  }
  EXPECT_EQ(liste->Liste()->NomsColonnesAffichees(), cas.Affichees);
  EXPECT_EQ(liste->NombreNiveaux(), cas.NiveauxApres);
  EXPECT_EQ(actions, cas.Actions);
  EXPECT_FALSE(liste->DispositionBloquee());
}

// The choice and the level count are read before the decorator is removed, which comes last.
const QStringList kAppelsValide{u"ConstruireAffichage"_qs,  u"SetDecorateur"_qs,   u"ShowModal"_qs,
                                u"GetColonnesAffichees"_qs, u"GetNombreCumuls"_qs, u"RetirerDecorateur"_qs};
// After a cancel the choice is not read, but the decorator is still removed.
const QStringList kAppelsAnnule{u"ConstruireAffichage"_qs, u"SetDecorateur"_qs, u"ShowModal"_qs,
                                u"RetirerDecorateur"_qs};
// The button also installs the default-widths handler, between building the display and setting
// the decorator. The direct call passes false as its last argument and skips that step.
const QStringList kAppelsBouton{u"ConstruireAffichage"_qs, u"SetSurLargeursParDefaut"_qs, u"SetDecorateur"_qs,
                                u"ShowModal"_qs,           u"GetColonnesAffichees"_qs,    u"GetNombreCumuls"_qs,
                                u"RetirerDecorateur"_qs};
// 3 is the panel's level count and 5 the maximum passed in the call; from the button the maximum
// is 3 instead.
const QString kConstruction = u"1|Personnalisation de la liste|0|3|5|0"_qs;
// The order of the pairs becomes the display order. C, hidden at the start, appears, and B is
// hidden by its false flag, giving D, A, C.
const std::vector<std::pair<QString, bool>> kChoixDACB{
    {u"D"_qs, true}, {u"A"_qs, true}, {u"C"_qs, true}, {u"B"_qs, false}};

// SansCreateur scripts a valid answer too, so only the empty slot can explain that nothing is
// called or changed. ValideSansCumul turns A and C off and leaves B and D in the order listed.
INSTANTIATE_TEST_SUITE_P(
    CustomSkinListe, PersonnalisationColonnes,
    testing::Values(TCasPersonnalisation{"Valide",
                                         TOuverture::Appel,
                                         true,
                                         kResultatChoixValide,
                                         kChoixDACB,
                                         2,
                                         true,
                                         kAppelsValide,
                                         kConstruction,
                                         {u"D"_qs, u"A"_qs, u"C"_qs},
                                         2,
                                         {pcAvantModale, pcApresModale}},
                    TCasPersonnalisation{"ValideSansCumul",
                                         TOuverture::Appel,
                                         true,
                                         kResultatChoixValide,
                                         {{u"B"_qs, true}, {u"A"_qs, false}, {u"C"_qs, false}, {u"D"_qs, true}},
                                         0,
                                         true,
                                         kAppelsValide,
                                         kConstruction,
                                         {u"B"_qs, u"D"_qs},
                                         0,
                                         {pcAvantModale, pcApresModale}},
                    TCasPersonnalisation{"Annule",
                                         TOuverture::Appel,
                                         true,
                                         kResultatChoixAnnule,
                                         kChoixDACB,
                                         2,
                                         false,
                                         kAppelsAnnule,
                                         kConstruction,
                                         {u"A"_qs, u"B"_qs, u"D"_qs},
                                         3,
                                         {pcAvantModale}},
                    TCasPersonnalisation{"SansCreateur",
                                         TOuverture::Appel,
                                         false,
                                         kResultatChoixValide,
                                         kChoixDACB,
                                         2,
                                         false,
                                         {},
                                         {},
                                         {u"A"_qs, u"B"_qs, u"D"_qs},
                                         3,
                                         {}},
                    TCasPersonnalisation{"BoutonCleValide",
                                         TOuverture::BoutonCle,
                                         true,
                                         kResultatChoixValide,
                                         kChoixDACB,
                                         2,
                                         true,
                                         kAppelsBouton,
                                         u"0|Personnalisation de la liste|0|3|3|0"_qs,
                                         {u"D"_qs, u"A"_qs, u"C"_qs},
                                         2,
                                         {pcAvantModale, pcApresModale}},
                    TCasPersonnalisation{"BoutonCleAnnule",
                                         TOuverture::BoutonCle,
                                         true,
                                         kResultatChoixAnnule,
                                         kChoixDACB,
                                         2,
                                         false,
                                         {u"ConstruireAffichage"_qs, u"SetSurLargeursParDefaut"_qs, u"SetDecorateur"_qs,
                                          u"ShowModal"_qs, u"RetirerDecorateur"_qs},
                                         u"0|Personnalisation de la liste|0|3|3|0"_qs,
                                         {u"A"_qs, u"B"_qs, u"D"_qs},
                                         3,
                                         {pcAvantModale}}),
    [](const testing::TestParamInfo<TCasPersonnalisation>& info) { return std::string(info.param.Nom); });

// The descriptors handed to the chooser, sorted for display (by rank here).
TEST(CustomSkinListe, PersonnaliserColonnesDecritChaqueColonne) {
  auto liste = PanneauQuatreColonnes(true);
  liste->Liste()->SetColonneVisible(u"C"_qs, false);
  auto* colonneA = static_cast<TInfoColonne*>(liste->Liste()->GetColonneParNumero(1));
  colonneA->TitreCourt = u"a"_qs;
  colonneA->TitreLong = u"Colonne A"_qs;
  // Group 1 gets its label and A joins it on the next line; the long label of A is then expected
  // with the group in front, "Groupe > Colonne A".
  liste->Liste()->SetLibelleSurColonne(1, u"Groupe"_qs);
  liste->Liste()->SetSurColonne(u"A"_qs, 1, 0);
  IPtr<TFicheChoixEssai> fiche = Creer<TFicheChoixEssai>();
  const CreateurChoixPose pose(Creer<TInstanciateurChoixEssai>(fiche));
  int32_t niveaux = 3;
  // The chooser cancels by default, but it has recorded the descriptors by then, since
  // ConstruireAffichage comes before ShowModal.
  EXPECT_FALSE(liste->PersonnaliserColonnes({u"B"_qs}, {u"D"_qs}, {u"A"_qs}, {u"C"_qs}, niveaux, 5, nullptr, false));
  QStringList decrits;
  // The three texts are filled in a single pass, then each later arg takes the lowest marker left.
  // B, C and D have empty labels, hence the three spaces after their names.
  for (const TypeDescriptifColonne& d : fiche->Descriptifs)
    decrits.append(u"%1 %2 %3 v%4 t%5 f%6 r%7 c%8 k%9"_qs.arg(d.Nom, d.LibelleCourt, d.LibelleLong)
                       .arg(d.Visible)
                       .arg(d.ToujoursVisible)
                       .arg(d.Fixe)
                       .arg(d.Rang)
                       .arg(d.Cachee)
                       .arg(d.Cumulable) +
                   (d.AvecImgPaletteCouleur ? u" palette"_qs : QString()));
  // Being in the first set gives B both t1 and f1. Ranks count from 0 and include the hidden C, at
  // 2.
  EXPECT_EQ(decrits, (QStringList{u"A a Groupe > Colonne A v1 t0 f0 r0 c0 k0 palette"_qs, u"B   v1 t1 f1 r1 c0 k0"_qs,
                                  u"C   v0 t0 f0 r2 c0 k1"_qs, u"D   v1 t0 f0 r3 c1 k0"_qs}));
  EXPECT_EQ(niveaux, 3) << "levels kept when cancelled";
}

// The default-widths button resets the shown columns unless the handler takes it.
TEST(CustomSkinListe, PersonnaliserColonnesLargeursParDefaut) {
  for (const bool gere : {false, true}) {
    auto liste = PanneauQuatreColonnes(true);
    // Moves B away from its default width, so that a reset can be seen.
    liste->Liste()->SetLargeurColonne(2, 90);
    IPtr<TFicheChoixEssai> fiche = Creer<TFicheChoixEssai>();
    const CreateurChoixPose pose(Creer<TInstanciateurChoixEssai>(fiche));
    liste->OnActionPersoColonne = [gere](QObject*, TActionPersoColonne action) {
      return gere && action == pcParDefaut;
    };
    int32_t niveaux = 3;
    // The last argument, true, makes the panel give the chooser its default-widths handler. The
    // dialog is cancelled, so a change of width can come only from that handler.
    liste->PersonnaliserColonnes({}, {}, {}, {}, niveaux, 3, nullptr, true);
    ASSERT_TRUE(fiche->SurLargeursParDefaut);
    fiche->SurLargeursParDefaut(nullptr);
    // When the handler returns true for pcParDefaut the panel leaves the width at 90. Otherwise
    // the default is read from the column rather than written as 60, since it depends on the DPI.
    const int32_t attendue = gere ? 90 : liste->Liste()->GetColonneParNumero(2)->LargeurDefaultAuDPI();
    EXPECT_EQ(liste->Liste()->GetLargeurColonne(2), attendue) << gere;
  }
}

}  // namespace
}  // namespace orvane
