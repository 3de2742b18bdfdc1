// The structure spy's tree of a window of 5 000 widgets twelve levels deep
// (captions, markers, branch figures) against a QTreeWidget built the same
// way (the anchor): emptied, a first walk measuring each branch (descendants,
// level, deepest), a second one adding an item per widget captioned with its
// name, class and branch figures and coloured, inside one update bracket.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "diagnostics/ecrans/espion_structure.h"
#include "ui/lists/panneau/treeview_liste.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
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
  QTreeWidget arbre;
  arbre.resize(400, 600);
  arbre.show();
  struct TBranche {
    int32_t Descendants = 0;
    int32_t Niveau = 0;
    int32_t PlusProfond = 0;
  };
  QHash<const QWidget*, TBranche> branches;
  const std::function<TBranche(const QWidget*, int32_t)> mesurer = [&](const QWidget* w, int32_t niveau) {
    TBranche branche{0, niveau, niveau};
    for (const QObject* enfant : w->children()) {
      if (const auto* sous = qobject_cast<const QWidget*>(enfant)) {
        const TBranche b = mesurer(sous, niveau + 1);
        branche.Descendants += 1 + b.Descendants;
        branche.PlusProfond = std::max(branche.PlusProfond, b.PlusProfond);
      }
    }
    branches.insert(w, branche);
    return branche;
  };
  const std::function<void(const QWidget*, QTreeWidgetItem*)> ajouter = [&](const QWidget* w, QTreeWidgetItem* pere) {
    const TBranche& b = branches[w];
    QString caption = (w->objectName().isEmpty() ? u"(sans nom)"_qs : w->objectName()) + u": "_qs +
                      QString::fromLatin1(w->metaObject()->className());
    if (b.Descendants > 0) caption += u" [%1, %2, %3]"_qs.arg(b.Descendants).arg(b.Niveau).arg(b.PlusProfond);
    auto* element = pere ? new QTreeWidgetItem(pere, {caption}) : new QTreeWidgetItem(&arbre, {caption});
    if (!w->isVisible()) element->setForeground(0, Qt::red);
    for (const QObject* enfant : w->children())
      if (const auto* sous = qobject_cast<const QWidget*>(enfant)) ajouter(sous, element);
  };
  MesurerPaire(
      etat, [&] { fiche->RefreshTree(); },
      [&] {
        arbre.setUpdatesEnabled(false);
        arbre.clear();
        branches.clear();
        mesurer(&fenetre, 1);
        ajouter(&fenetre, nullptr);
        arbre.setUpdatesEnabled(true);
      });
  etat.counters["noeuds"] = fiche->TVControls()->NombreNoeuds();
}
BENCHMARK(ArbreDUneFenetre)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
