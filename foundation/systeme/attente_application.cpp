#include "foundation/systeme/attente_application.h"

#include "foundation/systeme/crochet_boucle_principale.h"
#include "foundation/systeme/thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace orvane {

OV_TEXTE_RESSOURCE(SAttenteHorsThreadPrincipal,
                   "Erreur interne : l'attente de l'application n'est possible que dans le thread principal.");

namespace {

std::atomic<bool> g_applicationTerminee{false};

}  // namespace

bool ApplicationTerminee() { return g_applicationTerminee.load(std::memory_order_acquire); }

void SignalerApplicationTerminee() {
  g_applicationTerminee.store(true, std::memory_order_release);
  TThread::ReveillerBouclePrincipale(nullptr);
}

void RearmerApplicationTerminee() { g_applicationTerminee.store(false, std::memory_order_release); }

TAttenteApplicationSansFenetre::TAttenteApplicationSansFenetre()
    : TObjetInterfacable(true), FTimer(std::make_unique<QTimer>()) {
  // The timer only makes the wait for events return. Parked, it stops at its
  // next timeout unless a wait has taken it back.
  FTimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] {
    if (FTimerGare) ArreterTimer();
  });
}

TAttenteApplicationSansFenetre::~TAttenteApplicationSansFenetre() = default;

bool TAttenteApplicationSansFenetre::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TAttenteApplicationSansFenetre::Reveiller(TThread* thread) { TThread::ReveillerBouclePrincipale(thread); }

void TAttenteApplicationSansFenetre::SignalerArretApplication() {
  FArretApplication.store(true, std::memory_order_release);
  TThread::ReveillerBouclePrincipale(nullptr);
}

int64_t TAttenteApplicationSansFenetre::IntervalleReveil() const {
  return FTimer->isActive() && !FTimerGare ? FTimer->interval() : 0;
}

void TAttenteApplicationSansFenetre::ArreterTimer() {
  FTimerGare = false;
  FTimer->stop();
}

void TAttenteApplicationSansFenetre::Attendre(IConditionFinDAttente* condition, int64_t intervalle) {
  if (!TThread::EstThreadPrincipal()) throw Exception(SAttenteHorsThreadPrincipal);
  // The idle pass goes on while the wait turns the loop; a pass before
  // blocking that did something asks the wait's test there.
  TCrochetBouclePrincipale niveau(
      nullptr, [this, condition] { return condition->EstAtteinte(ArretApplicationDemande(), false); });

  const int64_t precedent = IntervalleReveil();
  bool change = false;
  if (ArretApplicationDemande()) {
    ArreterTimer();
  } else if (intervalle > 0 && (precedent == 0 || intervalle < precedent)) {
    // A timer parked at the same interval goes on as it runs: the loop still
    // wakes at least that often, only its first wake may come sooner.
    const int periode = static_cast<int>(std::min<int64_t>(intervalle, INT_MAX));
    if (!FTimerGare || !FTimer->isActive() || FTimer->interval() != periode) FTimer->start(periode);
    FTimerGare = false;
    change = true;
  }

  ++FCompteurAttentesEnCours;
  struct Fin {
    TAttenteApplicationSansFenetre& attente;
    int64_t precedent;
    bool change;
    ~Fin() {
      --attente.FCompteurAttentesEnCours;
      if (attente.ArretApplicationDemande()) {
        attente.ArreterTimer();
      } else if (change) {
        if (precedent == 0) {
          // Parked rather than stopped: the next wait at that interval, the
          // next call to a server mostly, takes it back without arming it.
          attente.FTimerGare = true;
        } else {
          attente.FTimer->start(static_cast<int>(precedent));
        }
      }
    }
  } fin{*this, precedent, change};

  // The idle pass also runs before each wait for events: what woke the loop
  // is mostly for it (a worker's events), and a condition that it reaches
  // ends the wait without one more turn of the loop.
  while (!condition->EstAtteinte(ArretApplicationDemande(), false)) {
    TCrochetBouclePrincipale::PasseInactivite();
    if (condition->EstAtteinte(ArretApplicationDemande(), false)) break;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace orvane
