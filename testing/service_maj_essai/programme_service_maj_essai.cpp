// The program service_maj_essai: the update service's stand-in on its own
// main loop, on the machine's update-service pipe, to try the console by
// hand. It prints its ready line once it listens, then each call it
// receives, and serves until SIGINT or SIGTERM or for ten minutes.
// Switches: --sans-majeure (no major updates), --version N.N... (the
// newest version it answers), --pas-pret (never says it is ready).
// Exit codes: 0 after a stop, 1 when it cannot listen, 2 on a bad argument.
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente_application.h"
#include "testing/service_maj_essai/service_maj_essai.h"
#include "update/erreurs_maj.h"

#include <QCoreApplication>
#include <QTextStream>

#include <signal.h>

#include <chrono>
#include <csignal>

namespace orvane::test {
namespace {

volatile std::sig_atomic_t gSignalArret = 0;

void SurSignal(int) { gSignalArret = 1; }

// Ends on a signal or after ten minutes; prints the calls as they come.
class TConditionArretServiceMaj : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TConditionArretServiceMaj(TServiceMajEssai& service)
      : TObjetInterfacable(true),
        FService(service),
        FFin(std::chrono::steady_clock::now() + std::chrono::minutes(10)) {}
  bool EstAtteinte(bool arretDemande, bool) override {
    QTextStream sortie(stdout);
    for (const QString& appel : FService.Appels()) sortie << appel << Qt::endl;
    FService.Appels().clear();
    return arretDemande || gSignalArret != 0 || std::chrono::steady_clock::now() >= FFin;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TServiceMajEssai& FService;
  std::chrono::steady_clock::time_point FFin;
};

int Executer(const QStringList& arguments) {
  TScenarioServiceMajEssai scenario;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == u"--sans-majeure"_qs) {
      scenario.Majeur = false;
    } else if (arguments[i] == u"--pas-pret"_qs) {
      scenario.PretAServirALaConnexion = false;
    } else if (arguments[i] == u"--version"_qs && i + 1 < arguments.size()) {
      TypeVersion v;
      for (const QString& n : arguments[++i].split(u'.')) v.Numeros.push_back(n.toUInt());
      scenario.DerniereVersion = v;
    } else {
      QTextStream(stderr) << "usage : service_maj_essai [--sans-majeure] [--pas-pret] [--version N.N...]" << Qt::endl;
      return 2;
    }
  }
  DeclarerErreursSvcMaj();
  struct sigaction action {};
  action.sa_handler = SurSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  TServiceMajEssai service(scenario, attente.get());
  try {
    service.Demarrer();
  } catch (const std::exception& e) {
    QTextStream(stderr) << MessageException(e) << Qt::endl;
    return 1;
  }
  QTextStream(stdout) << "service_maj_essai prêt" << Qt::endl;
  IPtr<TConditionArretServiceMaj> condition(Creer<TConditionArretServiceMaj>(service));
  attente->Attendre(condition.get(), 200);
  return 0;
}

}  // namespace
}  // namespace orvane::test

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  return orvane::test::Executer(application.arguments().mid(1));
}
