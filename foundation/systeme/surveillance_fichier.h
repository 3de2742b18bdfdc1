// Watching one file for changes made by other processes (another instance
// rewriting the settings file, for instance), the subscriber being told on
// the main thread. A worker thread (TThreadNotificationsFichier) waits for
// the change notifications of the file's folder and compares the file's
// last-write time; the watcher (TSurveillantModificationFichier) is a
// main-loop service that, each time the loop runs it, hands a detected
// change or the thread's failure to the subscriber, and starts a new thread
// 60 s after a failure.
//
//   IPtr<IServiceOrvaneSurveillantModificationFichier> s =
//       Creer<TSurveillantModificationFichier>(fichier, abonne, plateforme::kNotificationDerniereEcriture);
//   TServicesApplication::Ajouter(s.get(), dsiIdle, psiIndifferent, true);
//   ...
//   s->Desabonner();
//
// The thread wakes the main loop (TThread::ReveillerFinThread) when it sees
// a change, so that the loop runs its services soon. Changes that land
// between two runs are reported once. The watcher and its subscriber
// belong to the main thread.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/source_compteur.h"
#include "foundation/systeme/thread_ov.h"
#include "platform/systeme/handle_systeme.h"

#include <QString>

#include <atomic>
#include <cstdint>

namespace orvane {

// The subscriber, called on the main thread.
class ITraitementSurModificationFichier : public virtual IInterface {
 public:
  OV_INTERFACE(ITraitementSurModificationFichier, IInterface, "{F9C0B44C-F326-4FCD-92A9-3C487FFD629D}")
  virtual void SurModification(const QString& nomFichier) = 0;
  // The exception that ended the watching thread, lent for the call.
  virtual void SurErreur(const QString& nomFichier, Exception* exception) = 0;
};

// The watching thread: created with no wake-up object and no initialisation
// event; started by its owner.
class TThreadNotificationsFichier : public TOvThread {
 public:
  // Raises the system-error exception naming "CreateEvent" when the end
  // event cannot be made.
  TThreadNotificationsFichier(const QString& nomFichier, uint32_t flagNotifications);
  ~TThreadNotificationsFichier() override;

  // Sets the end event and waits for the thread's end.
  void Arreter();

  // Set by the thread when the file changed; cleared by the watcher.
  bool FichierModifie() const { return FFichierModifie.load(std::memory_order_acquire); }
  void EffacerFichierModifie() { FFichierModifie.store(false, std::memory_order_release); }

 protected:
  // Waits for the end event or a notification of the folder; a change of the
  // file's last-write time sets FichierModifie and wakes the main thread.
  // Failures raise the system-error exception naming "FindFirstChangeNotification",
  // "FindNextChangeNotification" (the folder disappeared, among others) or
  // "WaitForMultipleObjects".
  void Execute() override;
  // A stop request ends the wait too.
  void TerminatedSet() override;

 private:
  const QString FNomFichier;
  plateforme::TypeHandleSysteme FEventFinThreadPrincipal;
  std::atomic<bool> FFichierModifie{false};
  // The last-write time seen last, as a file time (0 at creation).
  uint64_t FLastWriteTime = 0;
  const uint32_t FFlagNotifications;
};

class IServiceOrvaneSurveillantModificationFichier : public IServiceOrvane {
 public:
  OV_INTERFACE(IServiceOrvaneSurveillantModificationFichier, IServiceOrvane, "{FD275EEC-342D-4AD1-BDD2-385D62B09594}")
  // Drops the subscriber: nothing is reported any more.
  virtual void Desabonner() = 0;
};

class TSurveillantModificationFichier : public TServiceOrvaneNonReentrant,
                                        public IServiceOrvaneSurveillantModificationFichier {
 public:
  // The delay before a failed thread is replaced.
  static constexpr int64_t kDelaiRedemarrageMs = 60'000;

  // Starts watching at once. The tick source dates the restarts.
  TSurveillantModificationFichier(const QString& nomFichier, ITraitementSurModificationFichier* abonne,
                                  uint32_t flagNotifications, TSourceCompteur source = SourceCompteurSysteme());
  // Stops the thread when it still runs, then frees it.
  ~TSurveillantModificationFichier() override;

  // One run of the main loop; always answers that nothing more is to be done.
  bool Traiter() override;
  void Desabonner() override;

  bool GetActif() override { return TServiceOrvaneNonReentrant::GetActif(); }
  void SetActif(bool actif) override { TServiceOrvaneNonReentrant::SetActif(actif); }
  bool Entrer() override { return TServiceOrvaneNonReentrant::Entrer(); }
  void Sortir() override { TServiceOrvaneNonReentrant::Sortir(); }

  // The watching thread, nullptr between a failure and the restart.
  TThreadNotificationsFichier* Thread() const { return FThread; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void Demarrer();

  TThreadNotificationsFichier* FThread = nullptr;
  IPtr<ITraitementSurModificationFichier> FAbonne;
  const QString FNomFichier;
  TypeInstantCompteur FRedemarrage = 0;
  const uint32_t FFlagNotifications;
  TSourceCompteur FSource;
};

}  // namespace orvane
