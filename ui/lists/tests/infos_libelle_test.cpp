// The labels of the bar area: texts and colours from the grid's lines and
// selection.
#include "ui/lists/grille/infos_libelle.h"

#include "foundation/values/reglages_regionaux.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// Stands in for the panel and only records the calls, in order. It never writes the labels, so
// tests call TBarreEssai::Ecrire themselves.
class TPanneauLibellesEssai : public IPanneauLibelles {
 public:
  QStringList Appels;
  void DisposerBarreLibelles() override { Appels.append(u"DisposerBarre"_qs); }
  void MettreAJourVisibiliteBarreLibelles() override { Appels.append(u"VisibiliteBarre"_qs); }
  void MettreAJourLibelles() override { Appels.append(u"MettreAJourLibelles"_qs); }
};

// Member order matters: destruction runs backwards, so the two TInfosLibelle go before Barre,
// whose children are the labels they were given.
struct TBarreEssai {
  TPanneauLibellesEssai Panneau;
  QWidget Barre;
  // Barre deletes its child labels, so nothing else may.
  TOvLabel* LabelExtraction = new TOvLabel(&Barre);
  TOvLabel* LabelSelection = new TOvLabel(&Barre);
  TInfosLibelle Extraction;
  TInfosLibelle Selection;
  TOrvaneListe Liste;
  TBarreEssai() {
    Extraction.CreateLib(&Panneau, LabelExtraction);
    Selection.CreateLib(&Panneau, LabelSelection);
    Liste.resize(300, 200);
    Liste.SetColCount(4);
    Liste.SetFixedCols(0);
  }
  void Ecrire() { MettreAJourLibelles(Liste, Extraction, Selection, kParent); }
  // Three different bytes, so that a swap of red and blue would show.
  static constexpr TColor kParent = 0x123456;
};

// Packs the background with red in the low byte: red 0x56, green 0x34 and blue 0x12 give 0x123456.
TColor Fond(const TOvLabel* label) {
  const QColor c = label->palette().color(QPalette::Window);
  return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

struct TCasLibelles {
  const char* Nom;
  int32_t Lignes;
  // Null when the case selects nothing; calling an empty std::function would throw.
  std::function<void(TOrvaneListe&)> Selectionner;
  QString Extraction;
  QString Selection;
  bool Selectionne;
};

TEST(InfosLibelle, TextesEtCouleursSelonLaGrille) {
  // Taken from the settings so that the expected text holds under any regional format.
  const QString sep = ReglagesRegionauxCourants().ThousandSeparator;
  const std::vector<TCasLibelles> cas = {
      {"aucune ligne", 0, nullptr, u"0"_qs, u"0"_qs, false},
      {"milliers", 1234, nullptr, u"1"_qs + sep + u"234"_qs, u"0"_qs, false},
      {"lignes selectionnees", 10,
       [](TOrvaneListe& g) {
         const std::vector<int32_t> lignes{2, 4, 5};
         g.SetLignesSelectionnees(lignes);
       },
       u"10"_qs, u"3"_qs, true},
      {"cellules d'une rangee", 10,
       [](TOrvaneListe& g) {
         g.SetOptions(g.Options() | goCellSelect | goRangeSelect);
         // Three cells on one row are shown as a plain count; the block below, two by two, is
         // shown as "2x2".
         g.SelectionnerBlocCellules({0, 2}, {2, 2});
       },
       u"10"_qs, u"3"_qs, true},
      {"cellules en carre", 10,
       [](TOrvaneListe& g) {
         g.SetOptions(g.Options() | goCellSelect | goRangeSelect);
         g.SelectionnerBlocCellules({1, 2}, {2, 3});
       },
       u"10"_qs, u"2x2"_qs, true},
  };
  for (const TCasLibelles& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new bar for each case, so no selection, option or colour carries over.
    TBarreEssai b;
    // Rows come before the selection, which names rows by number.
    b.Liste.SetNombreLignes(c.Lignes);
    if (c.Selectionner) c.Selectionner(b.Liste);
    b.Ecrire();
    EXPECT_EQ(b.Extraction.Caption(), c.Extraction);
    EXPECT_EQ(b.Selection.Caption(), c.Selection);
    EXPECT_EQ(Fond(b.LabelExtraction), TBarreEssai::kParent);
    EXPECT_EQ(b.LabelExtraction->CouleurPolice(), CouleurTexteContrastee(TBarreEssai::kParent));
    if (c.Selectionne) {
      EXPECT_EQ(Fond(b.LabelSelection), b.Liste.CouleurSelectionListe());
      EXPECT_EQ(b.LabelSelection->CouleurPolice(), CouleurTexteSelection());
    } else {
      EXPECT_EQ(Fond(b.LabelSelection), clGray);
      EXPECT_EQ(b.LabelSelection->CouleurPolice(), clBlack);
    }
  }
}

TEST(InfosLibelle, CouleursPersonnaliseesEtLibellesManuels) {
  TBarreEssai b;
  b.Liste.SetNombreLignes(3);
  EXPECT_TRUE(b.Extraction.Automatique());
  EXPECT_TRUE(b.Extraction.Autosize());
  EXPECT_EQ(b.Extraction.CustomColor(), clNone);
  b.Extraction.SetCustomColor(clWhite);
  b.Extraction.SetFontColor(0x0000FF);
  b.Selection.SetCustomColor(clBlack);
  // Each change writes the labels again; the same value does not.
  b.Selection.SetCustomColor(clBlack);
  // Two calls from Extraction and one from Selection; the second clBlack adds none.
  EXPECT_EQ(b.Panneau.Appels, QStringList(3, u"MettreAJourLibelles"_qs));
  b.Ecrire();
  EXPECT_EQ(Fond(b.LabelExtraction), clWhite);
  // Extraction has its own font colour, which wins; Selection has only a custom background, so its
  // text colour is derived by contrast.
  EXPECT_EQ(b.LabelExtraction->CouleurPolice(), 0x0000FFu);
  EXPECT_EQ(Fond(b.LabelSelection), clBlack);
  EXPECT_EQ(b.LabelSelection->CouleurPolice(), CouleurTexteContrastee(clBlack));
  // clNone again: the parent's colour comes back.
  b.Extraction.SetCustomColor(clNone);
  b.Ecrire();
  EXPECT_EQ(Fond(b.LabelExtraction), TBarreEssai::kParent);
  // A label the screen writes itself keeps its caption.
  b.Extraction.SetAutomatique(false);
  b.Extraction.SetCaption(u"Extraction"_qs);
  b.Ecrire();
  EXPECT_EQ(b.Extraction.Caption(), u"Extraction"_qs);
  // A hidden label is left as it is.
  b.Selection.SetVisible(false);
  b.Selection.SetCaption(u"gardé"_qs);
  b.Ecrire();
  EXPECT_EQ(b.Selection.Caption(), u"gardé"_qs);
  // Drops the earlier calls so that the list below holds only what follows.
  b.Panneau.Appels.clear();
  b.Extraction.SetAutosize(false);
  b.Extraction.SetHint(u"Lignes extraites"_qs);
  EXPECT_EQ(b.Extraction.Hint(), u"Lignes extraites"_qs);
  b.Extraction.SetVisible(true);
  // Autosize, hint and visibility do not ask for the captions to be written again; the three
  // setters make two calls in all.
  EXPECT_EQ(b.Panneau.Appels, (QStringList{u"DisposerBarre"_qs, u"VisibiliteBarre"_qs}));
}

TEST(InfosLibelle, LePanneauEcritSesLibellesAChaqueChangement) {
  TOvCustomSkinListe panneau;
  panneau.resize(400, 300);
  int32_t infos = 0;
  panneau.SurAfficherInfos = [&](QObject* emetteur) {
    EXPECT_EQ(emetteur, &panneau);
    ++infos;
  };
  TOrvaneListe& grille = *panneau.Liste();
  grille.SetColCount(3);
  grille.SetFixedCols(0);
  grille.SetNombreLignes(1234);
  EXPECT_EQ(panneau.LibelleExtraction().Caption(), u"1"_qs + ReglagesRegionauxCourants().ThousandSeparator + u"234"_qs);
  // The three grid setters above raise the event once in all, and the panel wrote the caption
  // without an explicit call.
  EXPECT_EQ(infos, 1);
  const std::vector<int32_t> lignes{3, 4};
  grille.SetLignesSelectionnees(lignes);
  // Hands the grid its own selected rows again; together with the call above, that makes one
  // event, not two.
  grille.SetSelection(grille.NumerosSelectionnes());
  EXPECT_EQ(panneau.LibelleSelection().Caption(), u"2"_qs);
  EXPECT_EQ(infos, 2);
  // A custom colour writes the labels again.
  panneau.LibelleSelection().SetCustomColor(clWhite);
  // Unlike the recorder above, the real panel writes its labels as soon as one of them reports a
  // change.
  EXPECT_EQ(Fond(panneau.LibelleSelection().Label()), clWhite);
  EXPECT_EQ(infos, 3);
}

}  // namespace
}  // namespace orvane
