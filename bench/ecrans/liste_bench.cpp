// The list grid over a display table of 10^5 and 10^6 lines: attaching the
// table, setting the line count and reading the article and the cell
// description of every row of one screen, beside a QTableView over a
// QAbstractTableModel of the same lines reset and laid out, then the same
// screen read through the model (the anchor: the platform's own virtual
// list). The grid's counters show that it keeps nothing per row: no height
// table, a bitmap of the window only.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "testing/table_affichage_essai.h"
#include "ui/lists/info_colonne.h"
#include "ui/lists/orvane_liste.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

#include <map>
#include <memory>

namespace orvane::bench {
namespace {

constexpr int32_t kLignesEcran = 40;
constexpr int32_t kColonnes = 3;

// One display table per size, made once (its making is not measured).
test::TTableAffichageEssai* Table(int32_t lignes) {
  static std::map<int32_t, test::TTableAffichageEssai*> tables;
  auto& table = tables[lignes];
  if (!table) table = test::TTableAffichageEssai::Creer(test::ArticlesEssai(lignes));
  return table;
}

// A column that describes its cell from the article's record.
class TColonneArticle : public TAbstractInfoColonne {
 public:
  TColonneArticle(test::TTableAffichageEssai* table, int32_t champ) : FTable(table), FChamp(champ) {}
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override {
    TLigneListeEssai a;
    if (!FTable->TryLireArticle(numero, a)) return false;
    infos = FChamp == 0 ? TypeInfosCell::CreateStd(a.Nom, kAlignementGauche, {}) : TypeInfosCell::CreateNombre(a.Valeur, 0);
    return true;
  }

 private:
  test::TTableAffichageEssai* FTable;
  int32_t FChamp;
};

// The same lines as a table model: the article at each line of the display table.
class TModeleArticles : public QAbstractTableModel {
 public:
  explicit TModeleArticles(test::TTableAffichageEssai* table) : FTable(table) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FTable->NombreLignes(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColonnes; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    TLigneListeEssai a;
    if (!FTable->TryLireArticle(FTable->LigneEnNumero(index.row() + 1), a)) return {};
    return index.column() == 0 ? QVariant(a.Nom) : QVariant(a.Valeur);
  }
  void Reinitialiser() {
    beginResetModel();
    endResetModel();
  }

 private:
  test::TTableAffichageEssai* FTable;
};

void GrilleContreQTableView(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  test::TTableAffichageEssai* table = Table(lignes);

  TOrvaneListe liste;
  liste.resize(600, kLignesEcran * 18);
  for (int32_t c = 0; c < kColonnes; ++c) {
    auto* colonne = new TColonneArticle(table, c == 0 ? 0 : 1);
    colonne->CreateLargeur(u"C%1"_qs.arg(c), 120, {});
    liste.AjouterColonne(colonne);
  }
  TModeleArticles modele(table);
  QTableView vue;
  vue.resize(600, kLignesEcran * 18);
  vue.verticalHeader()->setDefaultSectionSize(18);
  vue.setModel(&modele);

  int64_t lus = 0;
  MesurerPaire(
      etat,
      [&] {
        liste.SetInterfaceur(table->Interfaceur());
        liste.SetNombreLignes(table->NombreLignes());
        const int32_t premiere = liste.LigneDeRow(liste.TopLeft().Y);
        for (int32_t l = premiere; l < premiere + kLignesEcran; ++l) {
          const Cardinal numero = liste.NumeroArticleDeLigne(l);
          for (int32_t c = 0; c < liste.ColCount(); ++c) {
            TListVelmoDrawState etatCellule = 0;
            TypeInfosCell infos;
            if (liste.GetColonneAffichee(c)->GetInfosCell(numero, etatCellule, infos)) lus += infos.ToString().size();
          }
        }
        liste.SetInterfaceur(nullptr);
        liste.SetNombreLignes(0);
      },
      [&] {
        modele.Reinitialiser();
        vue.doItemsLayout();
        const int premiere = std::max(vue.rowAt(0), 0);
        for (int r = premiere; r < premiere + kLignesEcran; ++r)
          for (int c = 0; c < kColonnes; ++c) lus += modele.data(modele.index(r, c), Qt::DisplayRole).toString().size();
      });
  benchmark::DoNotOptimize(lus);
  etat.counters["table_hauteurs"] = liste.AvecTableHauteurs() ? 1 : 0;
  etat.counters["octets_bitmap"] = static_cast<double>(liste.Bitmap().sizeInBytes());
}
BENCHMARK(GrilleContreQTableView)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane::bench
