// One multicast call through an interface invoker against a loop over a
// vector of std::function, with 1, 10 and 100 subscribers. The invoker
// replays a call frame through the generated dispatcher and reuses its queued
// invocations: past the first call it allocates nothing per subscriber.
#include "application/evenements/invocateur_multiple.h"
#include "contrats/evenements_application_contrat.h"
#include "foundation/base/objet_interfacable.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

class TAbonneCompteur : public TObjetInterfacable, public TNotifFermetureApplication {
 public:
  explicit TAbonneCompteur(int64_t* compteur) : TObjetInterfacable(true), compteur_(compteur) {}
  void SurFermetureApplication() override { ++*compteur_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<TNotifFermetureApplication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  int64_t* compteur_;
};

void InvocateurInterface(benchmark::State& etat) {
  int64_t compteur = 0;
  IPtr<IInvocateurMultiple> invocateur = TInvocateurMultiple::Creer<TNotifFermetureApplication>(geiAbandonner);
  for (int64_t i = 0; i < etat.range(0); ++i)
    invocateur->Abonner(static_cast<TNotifFermetureApplication*>(Creer<TAbonneCompteur>(&compteur)), false);
  const IPtr<TNotifFermetureApplication> appel = InvocateurDe<TNotifFermetureApplication>(invocateur);
  for (auto _ : etat) appel->SurFermetureApplication();
  benchmark::DoNotOptimize(compteur);
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK(InvocateurInterface)->Arg(1)->Arg(10)->Arg(100);

void VecteurDeFonctions(benchmark::State& etat) {
  int64_t compteur = 0;
  std::vector<std::function<void()>> abonnes(static_cast<size_t>(etat.range(0)), [&compteur] { ++compteur; });
  for (auto _ : etat)
    for (const auto& abonne : abonnes) abonne();
  benchmark::DoNotOptimize(compteur);
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK(VecteurDeFonctions)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
}  // namespace orvane
