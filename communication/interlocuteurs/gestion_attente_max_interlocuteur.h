// The watcher of the exchanges that wait for an answer: the service invoker
// tells it when each exchange begins and ends. While at least one exchange is
// in progress, a main-loop service asks it on every idle pass whether to
// interrupt; an interruption sends an interruption answer to every exchange
// in progress, which fails each waiting call with EInterruptionAttenteReponse.
// TTimeoutInterlocuteur interrupts after a maximum duration; the patience
// dialog (patience_interlocuteur.h) at the user's request.
//
//   IPtr<IGestionAttenteMaxInterlocuteur> limite(Creer<TTimeoutInterlocuteur>(5000));
//   auto fabrique = Creer<TFabriqueInvocateursInterlocuteurs>(32, attente, limite.get());
//
// Main thread only: the service runs from the main loop's idle pass, which
// the waiting calls keep running.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/reserve_blocs.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/source_compteur.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class IInterlocuteur;

OV_TEXTE_RESSOURCE(SInterruptionEnCours, "Interruption en cours.");
OV_TEXTE_RESSOURCE(SDureeExecutionMaximaleDepassee, "La durée d'exécution maximale est dépassée.");

class IGestionAttenteMaxInterlocuteur : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionAttenteMaxInterlocuteur, IInterface, "{60D12B3A-2F24-4351-99B0-8F4A5354A189}")
  // An exchange (the call numero from source to cible) starts waiting.
  virtual void DebutEchange(IInterlocuteur* interlocuteur, const TGUID& source, const TGUID& cible, int32_t numero,
                            int32_t autorisations) = 0;
  // It no longer waits; an exchange not in progress changes nothing.
  virtual void FinEchange(IInterlocuteur* interlocuteur, int32_t numero) = 0;
};

// One exchange in progress.
class IInfoEchangeInterlocuteur : public virtual IInterface {
 public:
  OV_INTERFACE(IInfoEchangeInterlocuteur, IInterface, "{B587C50D-9D46-4CF5-85AA-19390BD7B5AA}")
  virtual IPtr<IInterlocuteur> GetInterlocuteur() = 0;
  virtual int32_t GetNumero() = 0;
  // Fails the waiting call with the message (InterrompreAttente).
  virtual void Interrompre(const QString& message) = 0;
};

// Frees itself at its last release.
class TInfoEchangeInterlocuteur : public TObjetInterfacable,
                                  public IInfoEchangeInterlocuteur,
                                  public TAllocationRecyclee<TInfoEchangeInterlocuteur> {
 public:
  TInfoEchangeInterlocuteur(IInterlocuteur* interlocuteur, const TGUID& source, const TGUID& cible, int32_t numero,
                            int32_t autorisations);

  IPtr<IInterlocuteur> GetInterlocuteur() override;
  int32_t GetNumero() override { return FNumero; }
  void Interrompre(const QString& message) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IInterface> FInterlocuteur;
  TGUID FSource;
  TGUID FCible;
  int32_t FNumero;
  int32_t FAutorisations;
};

class TServiceAttenteMaxInterlocuteur;

// The base of the watchers: the exchanges in progress in the order they
// began, the idle service (registered for the watcher's whole life, active
// while exchanges are in progress) and the interruption flag. Descendants
// decide in Verifier. Frees itself at its last release.
class TGestionAttenteMaxInterlocuteur : public TObjetInterfacable, public IGestionAttenteMaxInterlocuteur {
 public:
  TGestionAttenteMaxInterlocuteur();
  ~TGestionAttenteMaxInterlocuteur() override;

  // Refused with "Interruption en cours." while an interruption runs; the
  // first exchange of a busy period calls Demarrer.
  void DebutEchange(IInterlocuteur* interlocuteur, const TGUID& source, const TGUID& cible, int32_t numero,
                    int32_t autorisations) override;
  // Removes the first exchange of that interlocutor and number; the last one
  // gone calls Arreter.
  void FinEchange(IInterlocuteur* interlocuteur, int32_t numero) override;

  // Interrupts every exchange in progress, in order, once: until the last
  // one ends, a second interruption does nothing and new exchanges are
  // refused. Each exchange is interrupted even when another's interruption
  // fails; the first failure is raised afterwards.
  void Interrompre(const QString& message);

  size_t NombreEchanges() const { return FEchanges.size(); }
  bool InterruptionEnCours() const { return FInterruption; }
  IServiceOrvane* Service() const;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  // The first exchange begins: the service becomes active.
  virtual void Demarrer();
  // The last exchange ends: the interruption is over, the service inactive.
  virtual void Arreter();
  // Every idle pass while exchanges are in progress.
  virtual void Verifier() = 0;

 private:
  friend class TServiceAttenteMaxInterlocuteur;

  std::vector<IPtr<IInfoEchangeInterlocuteur>> FEchanges;
  IPtr<TServiceAttenteMaxInterlocuteur> FService;
  bool FInterruption = false;
};

// Interrupts the exchanges of a busy period with "La durée d'exécution
// maximale est dépassée." once its deadline has passed. The deadline is set
// when the first of a series of overlapping exchanges begins: exchanges
// begun before the series ends do not move it.
class TTimeoutInterlocuteur : public TGestionAttenteMaxInterlocuteur {
 public:
  // duree in milliseconds; 0 never interrupts.
  explicit TTimeoutInterlocuteur(int32_t duree, TSourceCompteur source = SourceCompteurSysteme());
  // The duration of the option Interlocuteur.DelaiAttenteMax.
  explicit TTimeoutInterlocuteur(TSourceCompteur source = SourceCompteurSysteme());

  int32_t Duree() const { return FDuree; }
  // The largest 64-bit value when there is none.
  int64_t Echeance() const { return FEcheance; }

 protected:
  void Demarrer() override;
  void Verifier() override;

 private:
  int32_t FDuree;
  int64_t FEcheance;
  TSourceCompteur FSource;
};

}  // namespace orvane
