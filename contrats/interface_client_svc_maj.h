// The client of the local update service that the rest of the program uses,
// found in the interface registry under IClientSvcMaj: it sits on the
// low-level client (interface_client_bas_niveau_svc_maj.h), looks for the latest
// version or offers a given one, asks before downloading and installing
// when it is graphical, and gives the service's journal to the
// event-journal view.
//
//   IPtr<IClientSvcMaj> maj;
//   if (TryGetExtension(maj) && !maj->VerifierMaj()) ...   // nothing installed
//
// The secondary client (IClientSvcMajSecondaire) is the console's: a remote
// server's model offers it the server's version from a deferred job, and
// switches to an installed compatible version. Main thread only.
#pragma once

#include "contrats/interface_client_bas_niveau_svc_maj.h"
#include "contrats/source_journal_evenements.h"
#include "foundation/base/interface.h"
#include "foundation/services_application/information_application.h"
#include "foundation/values/versions.h"

#include <cstdint>

namespace orvane {

class IClientSvcMaj : public ISourceJournalEvenements {
 public:
  OV_INTERFACE(IClientSvcMaj, ISourceJournalEvenements, "{58DA1C67-183D-4814-A268-A8C518F3A919}")
  virtual bool EstPretAServir() = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual TypeParamClientSvcMaj GetParam() = 0;
  virtual void SetParam(const TypeParamClientSvcMaj& param) = 0;
  virtual IPtr<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeVersion GetMeilleureVersion() = 0;
  virtual void SetMeilleureVersion(const TypeVersion& version) = 0;
  virtual void Demarrer() = 0;
  virtual void AttendreConnexionServiceMaj() = 0;
  // Looks for the latest version when the parameters follow it, else offers
  // the best version known; true when the program is stopped to install.
  virtual bool VerifierMaj() = 0;
  virtual bool MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp, TypeVersion& version,
                             int32_t& nbSecondesAvantMaj, TypeNatureDelaiAvantMaj& natureDelai) = 0;
  virtual void Abonner(IAbonneClientSvcMaj* abonne) = 0;
  virtual void Desabonner(IAbonneClientSvcMaj* abonne) = 0;
  virtual IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() = 0;
};

class IClientSvcMajSecondaire : public virtual IClientSvcMaj {
 public:
  OV_INTERFACE(IClientSvcMajSecondaire, IClientSvcMaj, "{C082FC95-59FE-437C-8CD9-1DE78707117F}")
  // Offers that version. facultative: the running version can still connect
  // (to the server that runs it); automatique: nobody asked. True when the
  // program is stopped to install it.
  virtual bool ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) = 0;
  // True when the program is about to end because a compatible version
  // already installed, or just installed, is being started.
  virtual bool InstallerVersionCompatible(const TypeVersion& version) = 0;
};

}  // namespace orvane
