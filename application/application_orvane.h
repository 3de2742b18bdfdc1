// The application object: every mode of the program runs as one. The
// program entry creates it with the application's identity, calls Execute,
// which runs Initialiser, Executer and Finaliser, then destroys it. The
// object is built in levels (this base, the main-loop level, the common
// level, the graphical level); at each level Initialiser and Finaliser call
// the level below at a fixed point and register, or remove in the mirror
// order, the program-wide services of that level in the interface registry.
//
//   TApplicationCommuneOrvane application(identite, nullptr, false);
//   application.Execute();
//   return application.EchecSignale() ? 1 : 0;
//
// The base level registers at creation the identity, the execution context
// (only with an identity) and the folder overrides; Initialiser registers the
// data-folder service (only with an identity), collation, the event bus and
// the list of settings stores. Main thread only.
#pragma once

#include "application/identite/contexte_execution.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QString>

#include <vector>

namespace orvane {

// The name of the main thread.
inline constexpr char16_t kNomThreadPrincipal[] = u"Thread principal";

// A check run first when an application object initialises; it raises to
// stop start-up. A check installed later calls the one it replaces first.
using TypeVerificationInitialisation = void (*)();
// Installs the check (nullptr: none); returns the previous one. Thread-safe.
TypeVerificationInitialisation InstallerVerificationInitialisation(TypeVerificationInitialisation verification);

class TApplicationOrvane : public TObject {
 public:
  // The registry is the application-wide one, unless one is given (tests).
  TApplicationOrvane(IInformationApplication* identite, IContexteExecution* contexte, bool ordreStrictSuppressions,
                     TDictionnaireExtensions* dictionnaire = nullptr);
  // Removes the registrations made at creation, then finalises the early
  // phase of the finalisable singletons.
  ~TApplicationOrvane() override;

  // Initialiser, then Executer unless Initialiser failed, then Finaliser,
  // always. An exception of the system's family (Exception) goes to the
  // step's error hook; any other leaves Execute once Finaliser has run.
  void Execute();
  // True when Initialiser or Executer ended on an exception given to its
  // hook, or a level reported a failure it showed itself (SignalerEchec).
  bool EchecSignale() const { return FEchecSignale; }

  // The file name of the running program without folder and extension.
  const QString& Nom() const { return FNom; }

  void AjouterExtension(const TGUID& guid, const TReferenceInterface& extension);
  void AjouterExtensions(const std::vector<TGUID>& guids, const TReferenceInterface& extension);
  void SupprimerExtension(const TGUID& guid);
  TDictionnaireExtensions& Dictionnaire() { return *FDictionnaire; }

  // Raise "Extension non recensée %s" when nothing is registered.
  template <class I>
  IPtr<I> GetExtension() const {
    return FDictionnaire->GetExtension<I>();
  }
  template <class I>
  bool TryGetExtension(IPtr<I>& extension) const {
    return FDictionnaire->TryGetExtension<I>(extension);
  }
  IPtr<IInformationApplication> InformationApplication() const { return GetExtension<IInformationApplication>(); }
  IPtr<IDossierSpecial> DossierSpecial() const { return GetExtension<IDossierSpecial>(); }

  virtual void AfficherAide() {}
  virtual QString TitreAide() { return QString(); }

 protected:
  virtual void Initialiser();
  virtual void Executer() = 0;
  virtual void Finaliser();
  // The class name and the message of the exception that ended the step.
  virtual void ErreurInitialisation(const QString& classe, const QString& message) = 0;
  virtual void ErreurExecution(const QString& classe, const QString& message) = 0;
  virtual void ErreurFinalisation(const QString& classe, const QString& message) = 0;
  // Notes a failure that the level has shown itself.
  void SignalerEchec() { FEchecSignale = true; }

 private:
  void FinaliserEtSignaler();

  QString FNom;
  TDictionnaireExtensions* FDictionnaire;
  bool FEchecSignale = false;
};

}  // namespace orvane
