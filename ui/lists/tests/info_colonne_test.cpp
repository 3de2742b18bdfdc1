/*
 * Exercises TInfoColonne alone and inside a TOrvaneListe: titles, defaults, widths, lookup and the
 * layout of cumul rows. A column is first a set of plain settings; widths that depend on text wait
 * until a grid gives it a font and a resolution. AjouterColonne takes ownership, so tests pass a
 * released pointer and keep a raw one, while SetListe only binds. The grid then serves its columns
 * in creation, display and visible order, where a number names a column by its creation and an
 * index gives its position.
 */
#include "ui/lists/grille/info_colonne.h"

#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/grille/orvane_liste.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

TEST(InfoColonne, Titres) {
  struct Cas {
    QString court, titreLong, courtAttendu, longAttendu;
  };
  // An empty title takes the other one's text; with both empty, both stay empty.
  for (const Cas& c : std::vector<Cas>{{{}, u"Long"_qs, u"Long"_qs, u"Long"_qs},
                                       {u"C"_qs, {}, u"C"_qs, u"C"_qs},
                                       {u"C"_qs, u"Long"_qs, u"C"_qs, u"Long"_qs},
                                       {{}, {}, {}, {}}}) {
    TInfoColonne colonne;
    colonne.SetTitres(c.court, c.titreLong);
    EXPECT_EQ(colonne.TitreCourt, c.courtAttendu);
    EXPECT_EQ(colonne.TitreLong, c.longAttendu);
  }
}

TEST(InfoColonne, ConstructionEtDefauts) {
  TInfoColonne c;
  // Values other than the defaults, to show that CreateTitre resets them: 9 becomes 3 and 0
  // becomes the left and right borders.
  c.NombreMinChar = 9;
  c.Borders = 0;
  c.CreateTitre(u"Nom"_qs, {}, u"Le nom"_qs, 70, u"aide"_qs, true, nullptr);
  EXPECT_EQ(c.Nom, u"Nom"_qs);
  EXPECT_EQ(c.TitreCourt, u"Le nom"_qs);
  EXPECT_EQ(c.Largeur, 70);
  EXPECT_EQ(c.LargeurDefautDPI96(), 70);
  EXPECT_EQ(c.NombreMinChar, 3);
  EXPECT_EQ(c.NombreMaxChar, 100);
  EXPECT_EQ(c.Borders, cbLeft | cbRight);
  EXPECT_TRUE(c.Autorisee);
  EXPECT_TRUE(c.Editable());
  EXPECT_TRUE(c.ToujoursVisible);
  EXPECT_EQ(c.HintCelluleTitre(), u"aide"_qs);
  EXPECT_EQ(c.TitrePicTxtPosition(), ptpRightPicCenterTxt);
  EXPECT_EQ(c.GetActionEdition(1, 1), aeDblClick);
  TypeInfoCumul cumul;
  TypeInfosCell cellule;
  EXPECT_TRUE(c.CompleterInfosCumul(1, cumul, cellule));
  TListVelmoDrawState etat = 0;
  EXPECT_FALSE(c.GetInfosCell(1, etat, cellule));
  // Fixing the column clears both flags, which were true above.
  c.SetFixed(true);
  EXPECT_FALSE(c.ToujoursVisible);
  EXPECT_FALSE(c.Autorisee);
}

TEST(InfoColonne, LargeursSelonLaPoliceDeLaListe) {
  TOrvaneListe liste;
  const int32_t dpi = liste.Resolution();
  // Each side's margin is scaled before doubling, so rounding happens per side: 4 gives 8 in all
  // at 96 DPI.
  const int32_t marges = 2 * MettreAEchelleDPI(4, dpi);
  auto c = std::make_unique<TInfoColonne>();
  c->CreateNbChr(u"Code"_qs, u"Code"_qs, {}, {}, 4, false, nullptr);
  EXPECT_EQ(c->Largeur, 0);
  TInfoColonne* colonne = c.get();
  liste.AjouterColonne(c.release());
  EXPECT_EQ(colonne->Largeur, TailleTexte(liste.PoliceCanvas(), u"0000"_qs, dpi).width() + marges);

  // Without a count nothing but the count changes; a width read from settings stays.
  colonne->Largeur = 33;
  colonne->SetNombreDefaultChar(0);
  EXPECT_EQ(colonne->Largeur, 33);
  // From here a new count is stored but no longer recomputes the width.
  colonne->SetLargeurLuePersistance();
  colonne->SetNombreDefaultChar(5);
  EXPECT_EQ(colonne->Largeur, 33);
  EXPECT_EQ(colonne->NombreDefaultChar(), 5);

  auto echantillon = std::make_unique<TInfoColonne>();
  echantillon->CreateChaineLargeur(u"E"_qs, u"Titre"_qs, {}, u"Mercredi"_qs, {}, false, nullptr);
  echantillon->SetListe(&liste);
  QFont gras = liste.PoliceCanvas();
  gras.setBold(true);
  // The sample text is measured in bold, unlike the zeros above.
  EXPECT_EQ(echantillon->GetLargeurDefaultAuDPI(), TailleTexte(gras, u"Mercredi"_qs, dpi).width() + marges);
  // A type cell takes precedence over the sample text "Mercredi".
  echantillon->ChaineTypeCol = TypeInfosCell::CreateStd(u"123456"_qs, kAlignementGauche, {});
  int32_t largeur = 0;
  EXPECT_TRUE(echantillon->GetLargeurTypeCol(largeur));
  EXPECT_EQ(echantillon->GetLargeurDefaultAuDPI(), largeur + marges);
  auto fixe = TInfoColonne::CreateNom(u"F"_qs, 96, {});
  fixe->SetListe(&liste);
  // A fixed width is only scaled, with no margins added.
  EXPECT_EQ(fixe->GetLargeurDefaultAuDPI(), MettreAEchelleDPI(96, dpi));
}

TEST(TablesInfoColonne, ParNomEtParNumero) {
  TOrvaneListe liste;
  for (const char* nom : {"A", "B", "C"})
    liste.AjouterColonne(TInfoColonne::CreateNom(QString::fromLatin1(nom), 40, {}).release());
  const TTableInfoColonneOrdreCreation& creation = liste.ColonnesCreation();
  // Numbers run from 1 to 3; just outside that range the table returns null.
  EXPECT_EQ(creation.GetByNumero(0), nullptr);
  EXPECT_EQ(creation.GetByNumero(4), nullptr);
  EXPECT_EQ(creation.GetByNumero(2)->Nom, u"B"_qs);
  EXPECT_EQ(creation.GetByNom(u"b"_qs), nullptr);
  // The order becomes C, A, B, then C, B among the visible ones. C keeps number 3 at index 0, and
  // number 1 finds nothing among the visible columns because A is hidden.
  liste.DeplacerColonne(u"C"_qs, 1);
  liste.SetColonneVisible(u"A"_qs, false);
  EXPECT_EQ(liste.ColonnesOrdonnees().GetByNumero(3)->Nom, u"C"_qs);
  EXPECT_EQ(liste.ColonnesOrdonnees()[0]->Nom, u"C"_qs);
  // Shown column i is grid column i.
  EXPECT_EQ(liste.ColCount(), 2);
  EXPECT_EQ(liste.GetColonneAffichee(0)->Nom, u"C"_qs);
  EXPECT_EQ(liste.GetColonneAffichee(1)->Nom, u"B"_qs);
  EXPECT_EQ(liste.ColonnesVisibles().GetByNumero(1), nullptr);
}

TEST(InfoColonne, DispositionDesLignesDeCumul) {
  TOrvaneListe liste;
  auto c = TInfoColonne::CreateNom(u"A"_qs, 40, {});
  TInfoColonne* colonne = c.get();
  liste.AjouterColonne(c.release());
  struct Cas {
    const char* nom;
    TypeDessinCumul dessin;
    int32_t level, levelMax, customCol;
    bool coche;
    std::vector<bool> premieres, repetitions;  // columns 0 .. 3
  };
  // For a cell drawing, the first cell is column level - 1 and the columns before it repeat: level
  // 2 gives first 1, repeated 0. At the last level no cell is first, yet level 3 still repeats 0
  // and 1. A custom column of 3 repeats 0 to 2, and a line drawing has neither.
  const std::vector<Cas> cas = {
      {"Ligne", dcLigne, 2, 3, -1, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"CelluleNiveau2", dcCellule, 2, 3, -1, false, {0, 1, 0, 0}, {1, 0, 0, 0}},
      {"CelluleNiveau1", dcCellule, 1, 3, -1, false, {1, 0, 0, 0}, {0, 0, 0, 0}},
      {"DernierNiveau", dcCellule, 3, 3, -1, false, {0, 0, 0, 0}, {1, 1, 0, 0}},
      {"AvecCoche", dcCustom, 2, 3, -1, true, {0, 1, 1, 0}, {0, 1, 0, 0}},
      {"ColonnePersonnalisee", dcCustom, 2, 4, 3, false, {0, 0, 0, 0}, {1, 1, 1, 0}},
  };
  for (const Cas& k : cas) {
    // Set on every pass, so that the check column of one case does not carry over to the next.
    liste.SetAvecColonneCoche(k.coche);
    TypeInfoCumul infos = TypeInfoCumul::CreateLevel(true, k.level, k.levelMax, k.dessin);
    infos.CustomColIndex = k.customCol;
    for (int32_t col = 0; col < 4; ++col) {
      EXPECT_EQ(colonne->EstPremiereCelluleDeNiveau(1, col, infos), k.premieres[static_cast<size_t>(col)])
          << k.nom << " " << col;
      EXPECT_EQ(colonne->EstRepetitionCumul(1, col, infos), k.repetitions[static_cast<size_t>(col)])
          << k.nom << " " << col;
    }
  }
}

}  // namespace
}  // namespace orvane
