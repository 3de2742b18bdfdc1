// The width a combo box's list needs over 10 000 items beside a plain
// QFontMetrics loop over the same texts (the anchor: measuring is the whole
// job), and opening the drop-down list with 10 000 items beside filling a
// QListWidget directly (the anchor: the geometry and focus add little to
// filling the list).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QStringList>

#include <algorithm>

namespace orvane::bench {
namespace {

constexpr int kItems = 10'000;

QStringList Items() {
  QStringList items;
  items.reserve(kItems);
  for (int i = 0; i < kItems; ++i) items.append(QStringLiteral("Salle de classe numéro %1").arg(i));
  return items;
}

void LargeurNecessaireContreQFontMetrics(benchmark::State& etat) {
  ApplicationGraphique();
  TOvComboBox combo;
  combo.addItems(Items());
  const QStringList items = Items();
  MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(combo.LargeurNecessaire()); },
      [&] {
        const QFontMetrics mesure(PoliceADPI(combo.font(), CurrentPPI(&combo)));
        int largeur = 0;
        for (const QString& item : items) largeur = std::max(largeur, mesure.horizontalAdvance(item));
        benchmark::DoNotOptimize(largeur);
      });
}
BENCHMARK(LargeurNecessaireContreQFontMetrics);

void DropDownContreQListWidget(benchmark::State& etat) {
  ApplicationGraphique();
  QWidget proprietaire;
  proprietaire.setGeometry(100, 100, 400, 300);
  proprietaire.show();
  TAutoCloseListBoxAbstractLinker lien(&proprietaire);
  const QStringList items = Items();
  QListWidget liste;
  MesurerPaire(
      etat,
      [&] {
        lien.DropDown(QPoint(10, 10), items, 120, 18, 0);
        lien.Hide();
      },
      [&] {
        liste.clear();
        liste.addItems(items);
        liste.setCurrentRow(0);
      });
}
BENCHMARK(DropDownContreQListWidget);

}  // namespace
}  // namespace orvane::bench
