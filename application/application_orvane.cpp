/*
 * Runs an application as one guarded sequence over a shared interface registry. The constructor
 * registers what Initialiser will look up, each level's Initialiser adds its services, and
 * Finaliser and the destructor take them out again in reverse. Execute turns exceptions of the
 * Exception family into calls to the step's hook and lets others through after finalisation. The
 * start-up check sits in a process-wide atomic slot, outside any application object.
 */
#include "application/application_orvane.h"

#include "application/identite/dossiers_donnees.h"
#include "application/evenements/gestion_globale_evenements.h"
#include "application/langues/gestion_icu.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/surcharges_repertoires.h"
#include "platform/systeme/nom_thread.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>

namespace orvane {

TApplicationOrvane::TApplicationOrvane(IInformationApplication* identite, IContexteExecution* contexte,
                                       bool ordreStrictSuppressions, TDictionnaireExtensions* dictionnaire) {
  DeterminerRestrictionsApiWindows();
  const QStringList arguments = QCoreApplication::arguments();
  // Only the last suffix goes: a program file named outil.v2.exe gives outil.v2. With no arguments
  // the name stays empty.
  if (!arguments.isEmpty()) FNom = QFileInfo(arguments.first()).completeBaseName();
  // ordreStrictSuppressions is handed only to the application-wide registry; with a given
  // dictionary it has no effect here.
  FDictionnaire = dictionnaire ? dictionnaire
                               : &TSingletonDictionnaireExtensions::GetDictionnaireExtensions(ordreStrictSuppressions);
  if (identite) {
    AjouterExtension(IInformationApplication::IID, identite);
    // A context stands only beside an identity.
    if (contexte) AjouterExtension(IContexteExecution::IID, contexte);
  }
  // Registered with or without an identity. Initialiser fetches it with GetExtension, which raises
  // when it is missing, so it has to be there before Execute.
  AjouterExtension(ISurchargeRepertoiresWindows::IID,
                   IPtr<ISurchargeRepertoiresWindows>(Creer<TSurchargeRepertoireWindows>()));
}

TApplicationOrvane::~TApplicationOrvane() {
  SupprimerExtension(ISurchargeRepertoiresWindows::IID);
  SupprimerExtension(IContexteExecution::IID);
  SupprimerExtension(IInformationApplication::IID);
  // Comes after the removals, so the registry has let go of these three services before the early
  // singletons are finalised.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

void TApplicationOrvane::AjouterExtension(const TGUID& guid, const TReferenceInterface& extension) {
  FDictionnaire->AjouterExtension(guid, extension);
}

void TApplicationOrvane::AjouterExtensions(const std::vector<TGUID>& guids, const TReferenceInterface& extension) {
  FDictionnaire->AjouterExtensions(guids, extension);
}

void TApplicationOrvane::SupprimerExtension(const TGUID& guid) { FDictionnaire->SupprimerExtension(guid); }

void TApplicationOrvane::Execute() {
  bool initialise = true;
  try {
    Initialiser();
  } catch (const Exception& e) {
    initialise = false;
    // Set before the hook is called, so the failure stays noted whatever the hook does.
    FEchecSignale = true;
    ErreurInitialisation(QString::fromLatin1(e.ClassName()), e.Message());
  } catch (...) {
    // Finalisation runs inside the handler, then the same exception goes on to the caller. An
    // exception outside the Exception family raised by Finaliser would leave from here in its
    // place.
    FinaliserEtSignaler();
    throw;
  }
  if (initialise) {
    try {
      Executer();
    } catch (const Exception& e) {
      FEchecSignale = true;
      ErreurExecution(QString::fromLatin1(e.ClassName()), e.Message());
    } catch (...) {
      FinaliserEtSignaler();
      throw;
    }
  }
  // Reached after success and after a failure given to a hook, so Finaliser must cope with an
  // Initialiser that stopped halfway.
  FinaliserEtSignaler();
}

void TApplicationOrvane::FinaliserEtSignaler() {
  try {
    Finaliser();
  } catch (const Exception& e) {
    // A failure here goes to its hook but does not set FEchecSignale: EchecSignale speaks only of
    // the steps before.
    ErreurFinalisation(QString::fromLatin1(e.ClassName()), e.Message());
  }
}

namespace {
std::atomic<TypeVerificationInitialisation> g_verificationInitialisation{nullptr};
}

TypeVerificationInitialisation InstallerVerificationInitialisation(TypeVerificationInitialisation verification) {
  // Swapping in one atomic step means that two threads installing at once each get a distinct
  // previous check, and neither is lost from the chain.
  return g_verificationInitialisation.exchange(verification);
}

void TApplicationOrvane::Initialiser() {
  // The pointer is read once into a local, so a change made by another thread between the test and
  // the call cannot turn it into a null call.
  if (const TypeVerificationInitialisation verification = g_verificationInitialisation.load()) verification();
  plateforme::NommerThreadCourant(QString::fromUtf16(kNomThreadPrincipal));
  IPtr<IInformationApplication> identite;
  if (TryGetExtension(identite)) {
    IPtr<IContexteExecution> contexte;
    // The result is ignored on purpose: the context is optional and stays null when none was
    // registered.
    TryGetExtension(contexte);
    const IPtr<ISurchargeRepertoiresWindows> surcharges = GetExtension<ISurchargeRepertoiresWindows>();
    IPtr<IDossierSpecial> dossiers;
    // A folder service already in the registry is kept, and no second one is created over it.
    if (!TryGetExtension(dossiers)) {
      AjouterExtension(IDossierSpecial::IID,
                       IPtr<IDossierSpecial>(Creer<TDossierSpecial>(identite.get(), contexte.get(), surcharges.get())));
    }
  }
  AjouterExtension(IGestionIcu::IID, IPtr<IGestionIcu>(Creer<TGestionIcu>()));
  AjouterExtension(IGestionGlobaleEvenements::IID, IPtr<IGestionGlobaleEvenements>(Creer<TGestionGlobaleEvenements>()));
  AjouterExtension(IListePersistanceParametresApplicatif::IID,
                   IPtr<IListePersistanceParametresApplicatif>(Creer<TListePersistanceParametresApplicatif>()));
}

void TApplicationOrvane::Finaliser() {
  SupprimerExtension(IListePersistanceParametresApplicatif::IID);
  // Absent when initialisation stopped before registering it.
  IPtr<IGestionGlobaleEvenements> evenements;
  // The closing notice goes out while the bus is still registered, so that code reacting to it can
  // still find the bus, collation and the folders in the registry.
  if (TryGetExtension(evenements)) NotifierFermetureApplication(evenements.get());
  SupprimerExtension(IGestionGlobaleEvenements::IID);
  SupprimerExtension(IGestionIcu::IID);
  SupprimerExtension(IDossierSpecial::IID);
}

}  // namespace orvane
