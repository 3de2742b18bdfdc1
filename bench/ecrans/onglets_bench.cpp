// The tab bar's layout over 30 tabs through a burst of resizes (a window
// dragged wider and narrower, the short captions and the narrowing taking
// turns), and the refresh of a tree of 500 display objects whose handlers
// hide and show pages.
#include "application/skin/objet_affichage.h"
#include "ui/forms/menus/arrangement_onglets.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace orvane::bench {
namespace {

constexpr int32_t kOnglets = 30;

void ArrangerTrenteOnglets(benchmark::State& etat) {
  TEntreeArrangementOnglets entree;
  for (int32_t i = 0; i < kOnglets; ++i) {
    entree.Onglets.push_back({{90 + (i * 37) % 80, 45 + (i * 13) % 30}, i % 9 == 0, i == 17});
  }
  entree.AvecControlesAnnexes = true;
  entree.Annexes[0] = {true, true, QSize(24, 24)};
  entree.Annexes[4] = {true, true, QSize(60, 24)};
  for (auto _ : etat) {
    // One burst: 2 pixels a step from 300 to 4300 pixels wide and back.
    for (int32_t pas = 0; pas < 4000; pas += 2) {
      const int32_t largeur = 300 + (pas < 2000 ? 2 * pas : 2 * (4000 - pas));
      entree.Taille = QSize(largeur, 30);
      TArrangementOnglets arrangement = ArrangerOnglets(entree);
      benchmark::DoNotOptimize(arrangement);
    }
  }
  etat.SetItemsProcessed(etat.iterations() * 2000);
}
BENCHMARK(ArrangerTrenteOnglets)->Unit(benchmark::kMillisecond);

// Ten pages of ten sub-pages of four: 10 + 100 + 400 = 510 objects.
void UpdateArbre500(benchmark::State& etat) {
  TCollectionAffichage racine(nullptr);
  int32_t tour = 0;
  const auto handler = [&tour](TObject*, TObjetAffichage* o, TypeMiseAJourObjetAffichage& m) {
    m.Visible = (o->Identifiant().size() + tour) % 5 != 0;
  };
  for (int32_t i = 0; i < 10; ++i) {
    TObjetAffichage* page = CreerObjetAffichage<TObjetAffichage>(racine, QStringLiteral("P%1").arg(i));
    page->OnMiseAJour = handler;
    TCollectionAffichage* sous = page->CreerSousCollection();
    for (int32_t j = 0; j < 10; ++j) {
      TObjetAffichage* s = CreerObjetAffichage<TObjetAffichage>(*sous, QStringLiteral("P%1S%2").arg(i).arg(j));
      s->OnMiseAJour = handler;
      TCollectionAffichage* feuilles = s->CreerSousCollection();
      for (int32_t k = 0; k < 4; ++k) {
        CreerObjetAffichage<TObjetAffichage>(*feuilles, QStringLiteral("P%1S%2F%3").arg(i).arg(j).arg(k))->OnMiseAJour =
            handler;
      }
      feuilles->SetObjetAffichageCourant(feuilles->GetItemFromIndex(0));
    }
    sous->SetObjetAffichageCourant(sous->GetItemFromIndex(0));
  }
  racine.SetObjetAffichageCourant(racine.GetItemFromIndex(0));
  for (auto _ : etat) {
    ++tour;
    TypeChangementsUpdateCollectionAffichage changements = racine.Update(nullptr);
    benchmark::DoNotOptimize(changements);
  }
  etat.SetItemsProcessed(etat.iterations() * 510);
}
BENCHMARK(UpdateArbre500);

}  // namespace
}  // namespace orvane::bench
