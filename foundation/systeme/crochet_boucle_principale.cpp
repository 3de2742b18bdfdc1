#include "foundation/systeme/crochet_boucle_principale.h"

#include "foundation/services_application/services_application.h"
#include "foundation/systeme/thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <utility>
#include <vector>

namespace orvane {

namespace {

// A level hung: its condition and the depth of event loops (exec) in force
// when it was hung; the condition belongs to the loop one deeper.
struct TNiveau {
  IPtr<IConditionFinDAttente> condition;
  int profondeur;
  // A wait's level: its end test, asked at its own depth.
  std::function<bool()> finAttente;
};

// The levels hung, innermost last. Main thread only.
std::vector<TNiveau> g_niveaux;
// The dispatcher connected to and the connection: made by the first level
// and kept when the last one goes (it does nothing then), so that
// consecutive outermost waits do not connect and disconnect each time. The
// connection ends with its dispatcher.
QAbstractEventDispatcher* g_dispatcher = nullptr;
QMetaObject::Connection g_connexion;
// True while the ending threads' wake-up is the one installed here.
bool g_reveilInstalle = false;

// True while the idle pass runs just before the dispatcher blocks.
bool g_blocageImminent = false;

void AvantBlocage(QAbstractEventDispatcher* dispatcher) {
  if (g_niveaux.empty()) return;
  bool fini = TCrochetBouclePrincipale::PasseInactivite(true);
  // What the pass did may have left more due at once (an answer from this
  // process): one more pass here spares the loop a wake-up and a turn.
  const bool fait = !fini;
  if (fait) fini = TCrochetBouclePrincipale::PasseInactivite(true);
  if (fini && !g_niveaux.empty()) {
    const int profondeur = QThread::currentThread()->loopLevel();
    const TNiveau& niveau = g_niveaux.back();
    if (niveau.profondeur + 1 == profondeur && niveau.condition) {
      // Held for the call: nested levels may come and go meanwhile.
      const IPtr<IConditionFinDAttente> condition = niveau.condition;
      if (condition->EstAtteinte(false, true)) fini = false;
    } else if (fait && niveau.profondeur == profondeur && niveau.finAttente) {
      // The wait asks its test once the loop returns: woken only when it holds.
      const std::function<bool()> finAttente = niveau.finAttente;
      if (finAttente()) fini = false;
    }
  }
  if (!fini) dispatcher->wakeUp();
}

}  // namespace

TCrochetBouclePrincipale::TCrochetBouclePrincipale(IConditionFinDAttente* conditionAvantBlocage,
                                                   std::function<bool()> finAttente) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!TThread::EstThreadPrincipal() || !application || application->thread() != QThread::currentThread()) {
    throw Exception(SCrochetHorsThreadPrincipal);
  }
  if (g_niveaux.empty()) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) throw Exception(SCrochetHorsThreadPrincipal);
    if (dispatcher != g_dispatcher || !g_connexion) {
      QObject::disconnect(g_connexion);
      g_connexion = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                     [dispatcher] { AvantBlocage(dispatcher); });
      g_dispatcher = dispatcher;
    }
    // A thread that ends wakes the loop, so that its end is seen at once;
    // a wake-up installed by someone else stays.
    const TReveilThreadPrincipal precedent = TThread::DefinirReveilThreadPrincipal(&TThread::ReveillerBouclePrincipale);
    if (precedent) {
      TThread::DefinirReveilThreadPrincipal(precedent);
    } else {
      g_reveilInstalle = true;
    }
  }
  g_niveaux.push_back(TNiveau{IPtr<IConditionFinDAttente>(conditionAvantBlocage), QThread::currentThread()->loopLevel(),
                              std::move(finAttente)});
}

TCrochetBouclePrincipale::~TCrochetBouclePrincipale() {
  IPtr<IConditionFinDAttente> condition = std::move(g_niveaux.back().condition);
  g_niveaux.pop_back();
  if (!g_niveaux.empty()) return;
  if (std::exchange(g_reveilInstalle, false)) TThread::DefinirReveilThreadPrincipal(nullptr);
}

bool TCrochetBouclePrincipale::BlocageImminent() { return g_blocageImminent; }

bool TCrochetBouclePrincipale::PasseInactivite(bool avantBlocage) {
  struct Marque {
    bool precedent;
    ~Marque() { g_blocageImminent = precedent; }
  } marque{std::exchange(g_blocageImminent, avantBlocage)};
  bool fini = TServicesApplication::Invoquer(dsiIdle);
  if (TThread::CheckSynchronize(0)) fini = false;
  return fini;
}

}  // namespace orvane
