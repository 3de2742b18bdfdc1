/*
 * Detects rewrites of a file with a worker that blocks on its end event and on the notifications
 * of the file's folder, while a main-loop pass reports to the subscriber. The two sides meet in an
 * atomic flag for a change and in the exception a finished thread keeps for a failure. When no
 * thread is left, the pass also dates the restart, then performs it.
 */
#include "foundation/systeme/surveillance_fichier.h"

#include "foundation/systeme/chemins.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/systeme/fichiers.h"
#include "platform/systeme/attente_multiple.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/inotify_dossier.h"

#include <cerrno>

namespace orvane {

TThreadNotificationsFichier::TThreadNotificationsFichier(const QString& nomFichier, uint32_t flagNotifications)
    : TOvThread(nullptr, false),
      FNomFichier(nomFichier),
      FEventFinThreadPrincipal(plateforme::CreerEvenement(false)),
      FFlagNotifications(flagNotifications) {
  if (!FEventFinThreadPrincipal) throw ExceptionDerniereErreurSysteme(u"CreateEvent");
}

// The wait belongs in this destructor: Execute uses the event and the TerminatedSet override, and
// both are gone once the base destructor runs.
TThreadNotificationsFichier::~TThreadNotificationsFichier() { ArreterEtAttendre(); }

// The signal has to precede WaitFor, since Execute waits without a time limit.
void TThreadNotificationsFichier::Arreter() {
  plateforme::SignalerEvenement(FEventFinThreadPrincipal.Get());
  WaitFor();
}

void TThreadNotificationsFichier::TerminatedSet() { plateforme::SignalerEvenement(FEventFinThreadPrincipal.Get()); }

void TThreadNotificationsFichier::Execute() {
  const plateforme::TypeHandleSysteme possede(
      plateforme::OuvrirNotificationsDossier(TPath::Dossier(FNomFichier), FFlagNotifications));
  if (!possede) throw ExceptionDerniereErreurSysteme(u"FindFirstChangeNotification");
  const int notification = possede.Get();
  // The order fixes the results tested below: 0 is the end event, 1 the folder.
  const int handles[] = {FEventFinThreadPrincipal.Get(), notification};
  for (;;) {
    const int resultat = plateforme::AttendreUnParmi(handles, 2, plateforme::kDelaiInfini);
    if (resultat == 0) return;
    if (resultat != 1) throw ExceptionDerniereErreurSysteme(u"WaitForMultipleObjects");
    // The pending events are taken before the time is read: a change that
    // comes afterwards signals the handle again.
    bool dossierDisparu = false;
    if (!plateforme::ReprendreNotificationsDossier(notification, dossierDisparu))
      throw ExceptionDerniereErreurSysteme(u"FindNextChangeNotification");
    const uint64_t ecriture = TFile::LastWriteFileTime(FNomFichier);
    // A notification concerns the folder, so only a new time counts. From the initial 0, a first
    // reading of T is reported; a later notification that reads T again stays silent.
    if (ecriture != FLastWriteTime) {
      FLastWriteTime = ecriture;
      // Set before the wake-up, otherwise the loop could run its pass and find nothing to report.
      FFichierModifie.store(true, std::memory_order_release);
      ReveillerFinThread();
    }
    if (dossierDisparu) {
      errno = ENOENT;
      throw ExceptionDerniereErreurSysteme(u"FindNextChangeNotification");
    }
  }
}

TSurveillantModificationFichier::TSurveillantModificationFichier(const QString& nomFichier,
                                                                 ITraitementSurModificationFichier* abonne,
                                                                 uint32_t flagNotifications, TSourceCompteur source)
    : TServiceOrvaneNonReentrant(true),
      FAbonne(abonne),
      FNomFichier(nomFichier),
      FFlagNotifications(flagNotifications),
      FSource(std::move(source)) {
  Demarrer();
}

TSurveillantModificationFichier::~TSurveillantModificationFichier() {
  if (FThread && !FThread->Finished()) FThread->Arreter();
  if (FThread) FThread->Free();
}

// Overwrites FThread without freeing it, so it may be called only while FThread is null.
void TSurveillantModificationFichier::Demarrer() {
  FThread = new TThreadNotificationsFichier(FNomFichier, FFlagNotifications);
  FThread->Start();
}

bool TSurveillantModificationFichier::Traiter() {
  if (!FAbonne) return true;
  // The subscriber may let go of the watcher while it is called.
  const IPtr<ITraitementSurModificationFichier> abonne = FAbonne;
  if (FThread && FThread->Finished()) {
    if (const TExceptionNonGeree exception = FThread->GetExceptionNonGeree(false, false)) {
      abonne->SurErreur(FNomFichier, exception.get());
      FThread->Free();
      FThread = nullptr;
    }
  } else if (FThread && FThread->FichierModifie()) {
    // Cleared before the call: a change seen during SurModification raises the flag again for the
    // next pass, where clearing afterwards would lose it.
    FThread->EffacerFichierModifie();
    abonne->SurModification(FNomFichier);
  }
  // FAbonne is tested again because Desabonner may have been called during SurErreur.
  if (!FThread && FAbonne) {
    const TypeInstantCompteur maintenant = FSource();
    // 0 means that no restart is dated yet. A failure handled at tick 5000 gives 65000: a pass at
    // 64999 does nothing, one at 65000 resets the field and starts a thread.
    if (FRedemarrage == 0) {
      FRedemarrage = maintenant + kDelaiRedemarrageMs;
    } else if (maintenant >= FRedemarrage) {
      FRedemarrage = 0;
      Demarrer();
    }
  }
  return true;
}

// A running thread is left alone until the destructor; Traiter merely returns early.
void TSurveillantModificationFichier::Desabonner() { FAbonne = nullptr; }

bool TSurveillantModificationFichier::GetInterface(const TGUID& iid, void** objet) {
  // Through the interface itself: the object holds two IServiceOrvane bases.
  auto* service = static_cast<IServiceOrvaneSurveillantModificationFichier*>(this);
  return RepondreInterfaces<IServiceOrvaneSurveillantModificationFichier>(service, iid, objet) ||
         TServiceOrvaneNonReentrant::GetInterface(iid, objet);
}

}  // namespace orvane
