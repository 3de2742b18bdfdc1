// The update client's main-loop work while nothing is due: each idle pass
// asks its reconnection service (next attempt not reached) and its
// scheduled-update notifier (an update far away) once. The anchor does the
// same checks written by hand: two idle handlers held as std::function, as
// an idle loop of the standard library's types would hold them, each
// reading the same injected clock through a std::function and comparing it
// with its deadlines (the next attempt; the update's instant against the
// late limit and the two notice delays, then the cancelled flag). No
// library has an idle loop to call: Qt's (a zero-interval QTimer) costs an
// event dispatch per pass, a hundred times these checks. The ratio is what
// the services' interfaces and the notifier's state cost over the bare
// checks, without allocating.
#include "bench/paire.h"
#include "update/client_bas_niveau_svc_maj.h"
#include "update/notificateur_maj_programmee.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <functional>

namespace orvane {
namespace {

constexpr int kPasses = 1'000'000;

void BM_PassesInactivesRienDAttendu(benchmark::State& etat) {
  TypeInstantCompteur maintenant = 1'000'000;
  int connexions = 0;
  const IPtr<TServiceReconnexionServeurSvcMaj> reconnexion(
      Creer<TServiceReconnexionServeurSvcMaj>([&] { ++connexions; }, [&] { return maintenant; }));
  TNotificateurMajProgrammee notificateur(nullptr, {[&] { return maintenant; }, &InstantSystemeCourant});
  // At the next local midnight: nothing due but in the two hours before it (one notice then).
  notificateur.SetProchaineMaj(POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{2024, 5}, 0);
  IServiceOrvane* service = notificateur.Service();
  // The same deadlines, kept by hand.
  const std::function<TypeInstantCompteur()> horloge = [&] { return maintenant; };
  const std::function<void()> connecter = [&] { ++connexions; };
  TypeInstantCompteur prochaineTentative = horloge() + kDelaiReconnexionServiceMaj;
  const TypeInstantCompteur echeanceMaj =
      maintenant + QDateTime::currentDateTime().msecsTo(QDate::currentDate().addDays(1).startOfDay());
  bool notifie[2] = {false, false};
  bool annulee = false;
  const std::function<bool()> reconnecter = [&] {
    const TypeInstantCompteur t = horloge();
    if (t < prochaineTentative) return true;
    prochaineTentative = t + kDelaiReconnexionServiceMaj;
    if (connecter) connecter();
    return true;
  };
  const std::function<bool()> verifierMaj = [&] {
    const int64_t restant = echeanceMaj - horloge();
    if (restant <= -kRetardMaxMajProgrammee) {
      annulee = true;
    } else if (restant <= kDelaiLongAvantMaj) {
      bool& n = notifie[restant <= kDelaiCourtAvantMaj ? 0 : 1];
      if (!n) n = true;
    }
    if (annulee) annulee = false;
    return true;
  };
  bench::MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kPasses; ++i) {
          benchmark::DoNotOptimize(reconnexion->Traiter());
          benchmark::DoNotOptimize(service->Traiter());
        }
      },
      [&] {
        for (int i = 0; i < kPasses; ++i) {
          benchmark::DoNotOptimize(reconnecter());
          benchmark::DoNotOptimize(verifierMaj());
        }
      });
  if (connexions != 0) etat.SkipWithError("une reconnexion a eu lieu");
}
BENCHMARK(BM_PassesInactivesRienDAttendu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
