/*
 * Lets an owner wait on two handles at once, the worker's initialisation event and TThread's end
 * handle, so that a thread that ends early releases its owner instead of leaving it blocked.
 */
#include "foundation/systeme/thread_ov.h"

#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/attente_multiple.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SThreadSansInitialisation,
                   "Erreur interne : le thread de classe %s n'a pas d'événement de fin d'initialisation.");

TOvThread::TOvThread(IReveilThread* reveilThreadControle, bool avecInitialisation)
    : FReveilThreadControle(reveilThreadControle) {
  if (avecInitialisation) {
    FEvtFinInitialisation.Reinitialiser(plateforme::CreerEvenement(false));
    if (!FEvtFinInitialisation) {
      throw ExceptionDerniereErreurSysteme(SEchecCreationEvenement, u"CreateEvent");
    }
  }
}

TOvThread::~TOvThread() {
  try {
    // Done before the members go: until the thread has ended, it may still signal the event or
    // wake the control object.
    ArreterEtAttendre();
  } catch (...) {
    // A destructor does not raise; TThread's joins the thread in any case.
  }
}

void TOvThread::SignalerFinInitialisation() {
  if (FEvtFinInitialisation) plateforme::SignalerEvenement(FEvtFinInitialisation.Get());
}

void TOvThread::AttendreFinInitialisation() {
  if (!FEvtFinInitialisation) throw Exception(SThreadSansInitialisation, {ClassName()});
  // The positions in this array are the case numbers below.
  const int handles[] = {FEvtFinInitialisation.Get(), HandleFin()};
  switch (plateforme::AttendreUnParmi(handles, 2, plateforme::kDelaiInfini)) {
    case 0: return;
    // The second true makes an exception even when Execute ended normally, so Relever has one to
    // raise.
    case 1: GetExceptionNonGeree(true, true).Relever();
    default: throw ExceptionDerniereErreurSysteme(u"WaitForMultipleObjects");
  }
}

void TOvThread::ReveillerFinThread() {
  if (FReveilThreadControle) {
    FReveilThreadControle->Reveiller(this);
  } else {
    TThread::ReveillerFinThread();
  }
}

}  // namespace orvane
