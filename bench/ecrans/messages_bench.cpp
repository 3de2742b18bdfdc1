// An information message from AfficherInformation to its box painted
// offscreen and closed, beside QMessageBox::information painted and closed
// the same way (the anchor); then n information boxes queued and handled by
// one idle pass of the main loop, which must stay linear in n.
#include "application/messages/message_simple.h"
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "foundation/services_application/services_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/forms/dialogues/gestion_message_simple_skin.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

namespace orvane::bench {
namespace {

// The skinned message service registered for the benchmark's life, its
// boxes shown on the offscreen platform.
void EnregistrerService() {
  static const bool fait = [] {
    TGestionMessageSimpleSkin::AutoriserBoitesHorsEcran(true);
    const IPtr<IGestionMessageSimple> service = Creer<TGestionMessageSimpleSkin>(1);
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(service.get())));
    return true;
  }();
  (void)fait;
}

// Paints the modal dialog on screen, then closes it, at each turn of its loop.
class TFermeur {
 public:
  TFermeur() {
    minuterie_.setInterval(0);
    QObject::connect(&minuterie_, &QTimer::timeout, [] {
      auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialogue || !dialogue->isVisible()) return;
      benchmark::DoNotOptimize(dialogue->grab());
      dialogue->reject();
    });
    minuterie_.start();
  }

 private:
  QTimer minuterie_;
};

void AfficherInformationContreQMessageBox(benchmark::State& etat) {
  ApplicationGraphique();
  EnregistrerService();
  TFermeur fermeur;
  const QString texte = QStringLiteral("La base « Lycée Victor Hugo » a été mise en service.\r\nVersion 2026.1");
  MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(AfficherInformation(texte, QStringLiteral("Mise en service"))); },
      [&] { benchmark::DoNotOptimize(QMessageBox::information(nullptr, QStringLiteral("Mise en service"), texte)); });
}
BENCHMARK(AfficherInformationContreQMessageBox)->Unit(benchmark::kMillisecond);

void BoitesEnFileAuRepos(benchmark::State& etat) {
  ApplicationGraphique();
  EnregistrerService();
  TFermeur fermeur;
  const auto n = static_cast<int>(etat.range(0));
  for (auto _ : etat) {
    etat.PauseTiming();
    for (int i = 0; i < n; ++i)
      MessageSimple(true, QStringLiteral("Message %1").arg(i), QString(), tmsInformation, kBoutonMessageOk, nullptr,
                    false, false, kModaliteDifferee, 0);
    etat.ResumeTiming();
    TServicesApplication::Invoquer(dsiIdle);
    etat.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    etat.ResumeTiming();
  }
  etat.SetComplexityN(n);
}
BENCHMARK(BoitesEnFileAuRepos)->Arg(25)->Arg(50)->Arg(100)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
