// The debug overview: the grid's sort, hints and typed search reach the
// table by column name, and the window opens at its list's size, capped.
#include "ui/selection/apercu_xi.h"

#include "testing/application_essai.h"
#include "ui/lists/panneau/skin_liste.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

// Rows (name, code, town); the names out of order and in mixed case.
TXiTableAffDebug* TableVilles() {
  // Code holds each row's rank by name (Alpha 1 to delta 4), so reading that column from top to
  // bottom spells out the current order of the lines. The third row stops before its town and the
  // fourth has one value too many.
  auto* table = Creer<TXiTableAffDebug>();
  table->DefinirColonnes({u"Nom"_qs, u"Code"_qs, u"Ville"_qs});
  table->AjouterLigne({u"delta"_qs, u"4"_qs, u"Lyon"_qs});
  table->AjouterLigne({u"Alpha"_qs, u"1"_qs, u"Paris"_qs});
  table->AjouterLigne({u"charlie"_qs, u"3"_qs});
  table->AjouterLigne({u"Bravo"_qs, u"2"_qs, u"Nice"_qs, u"en trop"_qs});
  return table;
}

// Reads through the hint handler, whose lines count from 1, so the texts come in the order the
// window currently gives them.
QStringList Colonne(const TXiOverview& apercu, const QString& nom) {
  QStringList textes;
  for (int32_t l = 1; l <= apercu.Table()->NombreLignes(); ++l) textes << apercu.ListeValeursSurAccederHint(l, nom);
  return textes;
}

TEST(ApercuXi, TriIndicesEtRecherche) {
  TXiOverview apercu(nullptr, TableVilles());
  EXPECT_EQ(apercu.windowTitle(), u"Contenu de la table xi"_qs);
  // No sort has been asked for yet: the rows went in as delta, Alpha, charlie, Bravo and already
  // come out by name.
  EXPECT_EQ(Colonne(apercu, u"Nom"_qs), (QStringList{u"Alpha"_qs, u"Bravo"_qs, u"charlie"_qs, u"delta"_qs}));
  // A missing value is empty, an extra one dropped.
  EXPECT_EQ(Colonne(apercu, u"Ville"_qs), (QStringList{u"Paris"_qs, u"Nice"_qs, QString(), u"Lyon"_qs}));

  struct TypeCas {
    const char* nom;
    QString colonneTri;
    QString texte;
    // The line the typed text must lead to, counted from 1 in the order just sorted.
    int32_t ligne;
    QStringList codes;
  };
  // The cases share one window and must keep their order. The search gives the first line not
  // below the text: by town the lines are empty, Lyon, Nice, Paris, so "M" gives 3. The unknown
  // column then expects the same 3, because the town order stays in force; by name "M" would fall
  // past delta and give 4.
  const TypeCas cas[] = {
      {"égal, sans casse", u"Nom"_qs, u"CHARLIE"_qs, 3, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}},
      {"entre deux", u"Nom"_qs, u"b"_qs, 2, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}},
      {"avant tous", u"Nom"_qs, QString(), 1, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}},
      {"après tous: la dernière ligne", u"Nom"_qs, u"zulu"_qs, 4, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}},
      {"sur une autre colonne", u"Ville"_qs, u"M"_qs, 3, {u"3"_qs, u"4"_qs, u"2"_qs, u"1"_qs}},
      {"colonne inconnue: rien ne change", u"Pays"_qs, u"M"_qs, 3, {u"3"_qs, u"4"_qs, u"2"_qs, u"1"_qs}},
      {"retour au nom", u"Nom"_qs, u"delta"_qs, 4, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}},
  };
  for (const TypeCas& c : cas) {
    SCOPED_TRACE(c.nom);
    apercu.ListeValeurs()->SetNomColonneTri(1, c.colonneTri);
    // The handler takes no argument, so the column name has to be set before it runs.
    apercu.ListeValeursSurTrierColonnes();
    EXPECT_EQ(Colonne(apercu, u"Code"_qs), c.codes);
    EXPECT_EQ(apercu.ListeValeursSurParseur(c.texte), c.ligne);
  }

  // An unknown column on a valid line, then the lines just outside 1 to 4 on a known column.
  for (const auto& [ligne, colonne] : {std::pair{1, u"Pays"_qs}, {0, u"Nom"_qs}, {5, u"Nom"_qs}}) {
    SCOPED_TRACE(ligne);
    EXPECT_TRUE(apercu.ListeValeursSurAccederHint(ligne, colonne).isEmpty());
  }
}

// The window takes its list's size, within 900 by 700 pixels.
TEST(ApercuXi, TailleALAffichage) {
  struct TypeCas {
    int32_t lignes;
    int32_t colonnes;
    bool hauteurBornee;
    bool largeurBornee;
  };
  for (const TypeCas& c : {TypeCas{5, 2, false, false}, TypeCas{2000, 12, true, true}}) {
    SCOPED_TRACE(c.lignes);
    auto* table = Creer<TXiTableAffDebug>();
    QStringList noms;
    for (int32_t i = 0; i < c.colonnes; ++i) noms << u"Champ"_qs + QString::number(i);
    table->DefinirColonnes(noms);
    // Only the first column gets a value; the others stay empty.
    for (int32_t l = 0; l < c.lignes; ++l) table->AjouterLigne({QString::number(l)});
    TXiOverview apercu(nullptr, table);
    const TOvSkinListe* liste = apercu.ListeValeurs();
    const QSize voulue = apercu.TailleClientVoulue();
    EXPECT_EQ(voulue.height(), c.hauteurBornee ? TXiOverview::kHauteurMax : liste->HauteurTotaleLignes());
    EXPECT_EQ(voulue.width(), c.largeurBornee ? TXiOverview::kLargeurMax : liste->LargeurTotaleColonnes());
    // The oversized table is checked on its wanted size alone and is never shown.
    if (c.hauteurBornee) continue;
    EXPECT_LT(voulue.height(), 200);
    apercu.show();
    // Once shown, the list fills exactly the wanted client size.
    EXPECT_EQ(liste->size(), voulue);
  }
}

}  // namespace
}  // namespace orvane
