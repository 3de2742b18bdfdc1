// The clients of the local update service in the graphical programs: the
// low-level client, which talks to the service, and the secondary client
// over it, which the console registers under IClientSvcMaj and
// IClientSvcMajSecondaire when it administers remote servers. Their first
// forms keep what they are made with; the secondary client keeps the
// targeted version and records the update requests (the exchanges with the
// service come with the update client).
//
//   InstallerCreationClientSvcMaj(creations);   // the program entry, before the console runs
//
// Main thread only.
#pragma once

#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/creations_services_console.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/values/versions.h"

#include <vector>

namespace orvane {

class TClientBasNiveauSvcMajGraphique : public TObjetInterfacable {
 public:
  // Over the shared settings file and the HTTP pool.
  TClientBasNiveauSvcMajGraphique(IInformationApplication* identite, IAttente* attente,
                                  IPersistanceParametresApplicatif* parametresPartages, ISessionsClientsHttp* http);
  ~TClientBasNiveauSvcMajGraphique() override;

  IPersistanceParametresApplicatif* ParametresPartages() const { return FParametresPartages.get(); }

 private:
  IPtr<IInformationApplication> FIdentite;
  IPtr<IAttente> FAttente;
  IPtr<IPersistanceParametresApplicatif> FParametresPartages;
  IPtr<ISessionsClientsHttp> FHttp;
};

class TClientSvcMajGraphiqueSecondaire : public TObjetInterfacable, public IClientSvcMajSecondaire {
 public:
  explicit TClientSvcMajGraphiqueSecondaire(TClientBasNiveauSvcMajGraphique* basNiveau);
  ~TClientSvcMajGraphiqueSecondaire() override;

  TClientBasNiveauSvcMajGraphique* BasNiveau() const { return FBasNiveau.get(); }

  TypeVersion GetVersionCiblee() override { return FVersionCiblee; }
  void SetVersionCiblee(const TypeVersion& version) override { FVersionCiblee = version; }
  // Recorded and traced; the service is not reached yet.
  void DemanderMiseAJour(const TypeVersion& version, bool memesVersions, bool interactive) override;

  // An update request, as it was asked.
  struct TypeDemandeMiseAJour {
    TypeVersion Version;
    bool MemesVersions = false;
    bool Interactive = false;
  };
  const std::vector<TypeDemandeMiseAJour>& Demandes() const { return FDemandes; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TClientBasNiveauSvcMajGraphique> FBasNiveau;
  TypeVersion FVersionCiblee;
  std::vector<TypeDemandeMiseAJour> FDemandes;
};

// Sets the console's maker of the secondary client over a new low-level one.
void InstallerCreationClientSvcMaj(TypeCreationsServicesConsole& creations);

}  // namespace orvane
