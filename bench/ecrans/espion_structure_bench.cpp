// The structure spy's tree of a window of 5 000 widgets twelve levels deep
// (captions, markers, branch figures) against a bare walk of
// QObject::children reading each widget's class and geometry (the anchor).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "diagnostics/ecrans/espion_structure.h"
#include "ui/lists/panneau/treeview_liste.h"

#include <benchmark/benchmark.h>

#include <QWidget>

#include <functional>

namespace orvane::bench {
namespace {

constexpr int32_t kWidgets = 5000;
constexpr int32_t kProfondeur = 12;

// Chains of kProfondeur widgets under the window, until kWidgets are made.
void Remplir(QWidget& fenetre) {
  int32_t faits = 0;
  while (faits < kWidgets) {
    QWidget* parent = &fenetre;
    for (int32_t niveau = 0; niveau < kProfondeur && faits < kWidgets; ++niveau, ++faits) {
      auto* w = new QWidget(parent);
      w->setObjectName(u"W%1"_qs.arg(faits));
      w->setGeometry(niveau, niveau, 400 - niveau, 300 - niveau);
      parent = w;
    }
  }
}

void ArbreDUneFenetre(benchmark::State& etat) {
  ApplicationGraphique();
  QWidget fenetre;
  fenetre.resize(800, 600);
  Remplir(fenetre);
  fenetre.show();
  QCoreApplication::processEvents();
  TypeParametresF11 parametres;
  parametres.Reset();
  TInstanciateurF11 espion(parametres, fenetre.mapToGlobal(QPoint(1, 1)));
  TFicheEspionStructureF11* fiche = espion.Preparer();
  MesurerPaire(
      etat, [&] { fiche->RefreshTree(); },
      [&] {
        int64_t somme = 0;
        const std::function<void(const QObject*)> parcourir = [&](const QObject* objet) {
          for (const QObject* enfant : objet->children()) {
            if (const auto* w = qobject_cast<const QWidget*>(enfant)) {
              somme += qstrlen(w->metaObject()->className()) + w->geometry().width();
              parcourir(w);
            }
          }
        };
        parcourir(&fenetre);
        benchmark::DoNotOptimize(somme);
      });
  etat.counters["noeuds"] = fiche->TVControls()->NombreNoeuds();
}
BENCHMARK(ArbreDUneFenetre)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
