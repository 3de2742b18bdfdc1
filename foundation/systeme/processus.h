// Starting other programs, documents and addresses, and waiting for a
// program to end. A program is started from an argument vector, never
// through a shell; a document, a folder or an address goes to the
// desktop's opener. A wait has a time limit after which the program is
// ended (its exit code is then 1460, the time-out code), and may go through
// an IAttente so that the application keeps serving its loop meanwhile.
//
//   uint32_t code = 0;
//   if (LancerProcessusEtAttendre(u"/usr/bin/outil"_qs, {u"-x"_qs}, QString(), u"open"_qs, true,
//                                 kAffichageNormal, true, nullptr, code, attente, 60'000)) ...
//   LancerProcessus(u"https://exemple.fr/"_qs, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
//
// An argument holding a double quote or a control character is refused (the
// launch fails as a start does). Called from the main thread.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/values/instants.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/handle_objet.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>

namespace orvane {

OV_TEXTE_RESSOURCE(SImpossibleLancer, "Impossible de lancer %0:s (%1:d - %2:s).");

// The exit code of a program ended by its time limit.
inline constexpr uint32_t kCodeSortieDelaiDepasse = 1460;

// How a started program's window is shown (the Windows show commands).
// Kept for callers; the desktop decides here.
using TypeAffichage = int32_t;
inline constexpr TypeAffichage kAffichageMasque = 0;
inline constexpr TypeAffichage kAffichageNormal = 1;
inline constexpr TypeAffichage kAffichageMontrer = 5;

// What a wait on a process came to.
struct TypeResultatAttenteFinProcessus {
  bool Atteinte = false;
  uint32_t ExitCode = 0;
  // The time limit ended the process.
  bool DelaiDepasse = false;
  // The application's stop ended the process.
  bool Interrompu = false;
};

class IConditionAttenteFinProcessus : public IConditionFinDAttente {
 public:
  OV_INTERFACE(IConditionAttenteFinProcessus, IConditionFinDAttente, "{5BEF00D0-41AC-4E47-9C53-956A4CA2C227}")
  virtual TypeResultatAttenteFinProcessus GetResultat() = 0;
};

// Reached when the process ends, or when its time limit passes (the process
// is then ended, exit code 1460), or when the application stops (the
// process is then ended). The process is reaped once reached.
class TConditionAttenteFinProcessus : public TObjetInterfacable, public IConditionAttenteFinProcessus {
 public:
  // Frees itself at its last release. delai: milliseconds; 0 or less, no limit.
  TConditionAttenteFinProcessus(IHandle* processus, int64_t delai);

  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;
  TypeResultatAttenteFinProcessus GetResultat() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IHandle> FProcessus;
  TypeInstantCompteur FEcheance = std::numeric_limits<TypeInstantCompteur>::max();
  bool FAtteinte = false;
  uint32_t FExitCode = 0;
  bool FDelaiDepasse = false;
  bool FInterrompu = false;
};

// Starts the file: a program (a path, or a name found in the PATH) runs in
// dossierParam (empty: the current folder) with parametres when
// avecParametres; a document, a folder or an address goes to the
// desktop's opener (the verb "explore" always does), without parameters.
// affichage and fenetreParent are kept for callers; the desktop decides.
// When handleProcessus is given and a program was started, it receives the
// process handle (a document's opener gives none). On failure, with
// leverException, raises Exception "Impossible de lancer %0:s (%1:d - %2:s)."
// (the file, or the opener when it is the opener that cannot be started;
// the error code, the system's text); without, returns false.
bool LancerProcessus(const QString& fichierParam, const QStringList& parametres, const QString& dossierParam,
                     const QString& verbe, bool avecParametres, TypeAffichage affichage, bool leverException,
                     QObject* fenetreParent = nullptr, IHandle* handleProcessus = nullptr);

// Starts as LancerProcessus does and waits for the program's end. With
// attente: its windows disabled meanwhile, the wait tests the process every
// 1000 ms; a stop of the application ends the process and raises the silent
// stop exception (ExceptionArretApplication). Without: a blocking wait.
// delai: milliseconds, 0 or less for no limit; a program still running
// then is ended and the answer is false with exitCode 1460. Otherwise true
// with the program's exit code. A document whose opener gives no process
// cannot be waited for: false at once.
bool LancerProcessusEtAttendre(const QString& fichier, const QStringList& parametres, const QString& dossier,
                               const QString& verbe, bool avecParametres, TypeAffichage affichage, bool leverException,
                               QObject* fenetreParent, uint32_t& exitCode, IAttente* attente, int64_t delai);

// Shows the path in the file manager: the folder that holds it, or the
// folder itself when the path ends with "/". Failures raise as
// LancerProcessus does.
void OuvrirDansExplorateur(const QString& chemin);

// Opens the file with the verb, without parameters; true when it started.
bool ExecuterShell(const QString& fichier, const QString& verbe);

}  // namespace orvane
