// Moving 10^4 elements from one list to the other and back: the transfer
// panel's "Tous >" then "< Aucun", each element asked to the owner, both
// lists repainted after each move; against moving the same rows between two
// QStandardItemModel shown in two QTableView (the anchor), each row asked to
// the same kind of handler, both views repainted after each move.
#include "bench/ecrans/application_graphique.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_transfert.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

namespace orvane::bench {
namespace {

// Window size for both sides of the comparison. The panel takes all of it, while the table side
// splits it between two views.
constexpr int32_t kLargeur = 600;
constexpr int32_t kHauteur = 400;

class TColonneBench : public TInfoColonne, public TObject {
 public:
  explicit TColonneBench(const QString& nom) { CreateLargeur(nom, 120, {}); }
};

// The panel side of the comparison. An iteration moves everything out and back, so the next one
// starts from a full origin list and does the same work again.
void TransfertPanneau(benchmark::State& etat) {
  ApplicationGraphique();
  const auto n = static_cast<int32_t>(etat.range(0));
  TOvSkinTransfert panneau;
  panneau.AjouterColonne(TypeListeSelection::Origine, new TColonneBench(u"Origine"_qs));
  panneau.AjouterColonne(TypeListeSelection::Destination, new TColonneBench(u"Destination"_qs));
  for (int32_t e = 1; e <= n; ++e) panneau.AjouterOrigine(static_cast<Cardinal>(e));
  int64_t demandes = 0;
  // Elements are numbered from 1, so the test on 0 accepts each of them and no move is refused.
  // The counter shows how often the owner was really asked.
  panneau.SurRequetePassage = [&](QObject*, Cardinal element, TypeRequete) {
    ++demandes;
    return element != 0;
  };
  // Sized and shown before the loop, since repaint() draws nothing on a hidden widget.
  panneau.resize(kLargeur, kHauteur);
  panneau.show();
  panneau.Actualiser();
  for (auto _ : etat) {
    panneau.ToutVersDest();
    // repaint() draws at once. update() would only queue a paint event, and no event loop runs
    // between the moves.
    panneau.ListeOrigine()->Liste()->repaint();
    panneau.ListeDestination()->Liste()->repaint();
    panneau.ToutVersOrig();
    panneau.ListeOrigine()->Liste()->repaint();
    panneau.ListeDestination()->Liste()->repaint();
  }
  // Compares the count alone, not the order. A lost element makes the run report an error instead
  // of a time.
  if (panneau.Origine().Count() != n) etat.SkipWithError("the elements did not come back");
  etat.counters["demandes"] = benchmark::Counter(static_cast<double>(demandes), benchmark::Counter::kAvgIterations);
}

// Moves every row of de to the end of vers, in order, each asked.
void DeplacerLignes(QStandardItemModel& de, QStandardItemModel& vers, const std::function<bool(int32_t)>& passe) {
  // Holds the rows between the two models. takeRow() gives up ownership of the items and
  // appendRow() hands it to the receiving model.
  std::vector<QList<QStandardItem*>> lignes;
  lignes.reserve(static_cast<size_t>(de.rowCount()));
  // Goes from the last row up, so taking one never shifts the index of a row still to visit. A
  // refused row stays where it is.
  for (int32_t ligne = de.rowCount() - 1; ligne >= 0; --ligne) {
    if (!passe(de.item(ligne)->data(Qt::UserRole).toInt())) continue;
    lignes.push_back(de.takeRow(ligne));
  }
  // The rows were collected last first, so they are appended in reverse: A, B, C is taken as C, B,
  // A and arrives as A, B, C.
  for (auto it = lignes.rbegin(); it != lignes.rend(); ++it) vers.appendRow(*it);
}

void TransfertTableView(benchmark::State& etat) {
  ApplicationGraphique();
  const auto n = static_cast<int32_t>(etat.range(0));
  QWidget fenetre;
  fenetre.resize(kLargeur, kHauteur);
  QStandardItemModel origine(0, 1);
  QStandardItemModel destination(0, 1);
  for (int32_t e = 1; e <= n; ++e) {
    auto* item = new QStandardItem(QString::number(e));
    item->setData(e, Qt::UserRole);
    origine.appendRow(item);
  }
  // Declared after the window and the models, so the views are destroyed first: they leave their
  // parent before it could delete them, and never outlive their model.
  QTableView vueOrigine(&fenetre);
  QTableView vueDestination(&fenetre);
  vueOrigine.setModel(&origine);
  vueDestination.setModel(&destination);
  // Each view is 600 / 2 - 40 = 260 pixels wide, with a gap of 80 between them.
  vueOrigine.setGeometry(0, 0, kLargeur / 2 - 40, kHauteur);
  vueDestination.setGeometry(kLargeur / 2 + 40, 0, kLargeur / 2 - 40, kHauteur);
  fenetre.show();
  int64_t demandes = 0;
  const std::function<bool(int32_t)> passe = [&](int32_t element) {
    ++demandes;
    return element != 0;
  };
  for (auto _ : etat) {
    DeplacerLignes(origine, destination, passe);
    // A table view draws its cells on its viewport, so that is the widget to repaint.
    vueOrigine.viewport()->repaint();
    vueDestination.viewport()->repaint();
    DeplacerLignes(destination, origine, passe);
    vueOrigine.viewport()->repaint();
    vueDestination.viewport()->repaint();
  }
  if (origine.rowCount() != n) etat.SkipWithError("the rows did not come back");
  // Averaged over the iterations: 10,000 rows asked once each way give 20,000, the figure to hold
  // against the panel's.
  etat.counters["demandes"] = benchmark::Counter(static_cast<double>(demandes), benchmark::Counter::kAvgIterations);
}

BENCHMARK(TransfertPanneau)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(TransfertTableView)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
