// The program serveur_essai: the test server on its own main loop. It
// prints its ready line once it listens, then serves until SIGINT or
// SIGTERM, until its standard input closes, or after ten minutes without
// traffic, and removes its socket. With --declarer its entry is in the
// machine's stored list of local servers from before the ready line until
// it stops, it announces its start on the consoles' announcement pipe
// (when none listens, it says so on its error output and goes on), and it
// reads the silent login's key from the machine's key file. Exit codes: 0 after a stop, 1 when it cannot listen (or
// declare itself), 2 on a bad argument. With --sonder it serves nothing: it
// probes the server given and exits 0 when the echo came back, 1 otherwise.
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/attente_application.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "sessions/authentification_client.h"
#include "testing/serveur_essai/declaration_serveur_essai.h"
#include "testing/serveur_essai/options_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace orvane::test {
namespace {

volatile std::sig_atomic_t gSignalArret = 0;

void SurSignal(int) { gSignalArret = 1; }

// True once the standard input has closed (what it brings is dropped).
bool EntreeFermee() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if (p.revents & POLLNVAL) return true;
  if (p.revents & POLLIN) {
    char tampon[4096];
    const ssize_t lus = ::read(STDIN_FILENO, tampon, sizeof tampon);
    return lus == 0;
  }
  return (p.revents & (POLLHUP | POLLERR)) != 0;
}

// The standard input is looked at when the loop says it has something (or
// closed), not on each turn of the loop.
class TConditionArret : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TConditionArret(const TServeurEssai& serveur)
      : TObjetInterfacable(true), FServeur(serveur), FEntreeFermee(EntreeFermee()) {
    if (FEntreeFermee) return;
    FVeilleEntree = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(FVeilleEntree.get(), &QSocketNotifier::activated, FVeilleEntree.get(), [this] {
      if (!EntreeFermee()) return;
      FEntreeFermee = true;
      FVeilleEntree->setEnabled(false);
    });
  }
  bool EstAtteinte(bool arretDemande, bool) override {
    return arretDemande || gSignalArret != 0 || FEntreeFermee || FServeur.EstInactif() || FServeur.ApplicationStoppee();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  const TServeurEssai& FServeur;
  bool FEntreeFermee;
  std::unique_ptr<QSocketNotifier> FVeilleEntree;
};

int Executer(const QStringList& arguments) {
  QTextStream erreurs(stderr);
  TOptionsServeurEssai options;
  QString erreur;
  if (!AnalyserArgumentsServeurEssai(arguments, options, erreur)) {
    erreurs << erreur << '\n' << UsageServeurEssai() << '\n';
    return 2;
  }
  options.journalEnMemoire = false;
  // Failed logins wait, unless the scenario says otherwise.
  auto& retardEchec = options.scenario.authentification.retardEchecMillisecondes;
  if (!retardEchec) retardEchec = kRetardEchecProgrammeEssai;
  if (!options.donneesMachine.isEmpty()) plateforme::FixerRacineDonneesMachine(options.donneesMachine);
  if (!options.executionMachine.isEmpty()) plateforme::FixerRacineExecutionMachine(options.executionMachine);
  DeclarerMetaInfosServeurEssai();
  if (!options.sonder.isEmpty()) {
    IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
    QString compteRendu;
    const bool reussi = SonderServeurEssai(options.sonder, attente.get(), compteRendu);
    std::fputs((compteRendu + u'\n').toLocal8Bit().constData(), reussi ? stdout : stderr);
    return reussi ? 0 : 1;
  }
  struct sigaction action {};
  action.sa_handler = SurSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  // A declared server listens on a pipe, its own when none is given.
  QString identifiant;
  if (options.declarer) {
    identifiant = IdentifiantDeclarationEssai(options.scenario.declaration);
    if (options.tube.isEmpty()) options.tube = NomTubeDeclarationEssai(identifiant);
    // As an installed server: the silent login under the machine's key,
    // none when it cannot be read (the reason never holds the key).
    QString raison;
    options.chiffreurLoginSilencieux = ChiffreurLoginSilencieux(&raison);
    if (!options.chiffreurLoginSilencieux) erreurs << u"Pas de login silencieux : "_qs << raison << '\n' << Qt::flush;
  }
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  TServeurEssai serveur(options, attente.get());
  serveur.CreerInterlocuteur();
  if (serveur.Demarrer(erreur) != 0) {
    erreurs << erreur << '\n';
    return 1;
  }
  if (options.declarer &&
      !DeclarerServeurEssai(DeclarationServeurEssai(options.scenario.declaration, identifiant, options.tube))) {
    erreurs << u"Impossible d'écrire la liste des serveurs « %1 »."_qs.arg(FichierListeServeursEssai()) << '\n';
    serveur.Arreter();
    return 1;
  }
  // As a data server: the consoles of the machine learn of it at once.
  if (options.declarer) {
    QString raison;
    if (!SignalerDemarrageServeurEssai(attente.get(), raison))
      erreurs << u"Pas de signalement : "_qs << raison << '\n' << Qt::flush;
  }
  std::fputs((serveur.LignePret() + u'\n').toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
  IPtr<IConditionFinDAttente> arret(Creer<TConditionArret>(serveur));
  attente->Attendre(arret.get(), 100);
  serveur.Arreter();
  if (options.declarer) RetirerServeurEssai(identifiant);
  return 0;
}

}  // namespace
}  // namespace orvane::test

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  try {
    return orvane::test::Executer(application.arguments().mid(1));
  } catch (const orvane::Exception& e) {
    QTextStream(stderr) << e.Message() << '\n';
    return 1;
  }
}
