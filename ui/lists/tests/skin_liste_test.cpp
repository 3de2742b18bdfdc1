#include "ui/lists/skin_liste.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

class TColonneEssai : public TOvInfoColonneClientGraphique {
 public:
  TColonneEssai(TOvSkinListe* liste, const QString& nom, std::vector<TypeCelluleListe>* cellules,
                std::vector<int32_t>* editions)
      : TOvInfoColonneClientGraphique(liste, nom, nom + u" (titre)"_qs, 120), FCellules(cellules), FEditions(editions) {}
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
  TOvSkinListe liste;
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

}  // namespace
}  // namespace orvane
