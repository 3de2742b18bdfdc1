// The clients of the local update service in the graphical programs: the
// low-level client, which talks to the service and asks the user before the
// service stops the program, and the secondary client over it, which the
// console registers under IClientSvcMaj and IClientSvcMajSecondaire when it
// administers remote servers. The secondary client keeps the targeted
// version and records the update requests.
//
//   InstallerCreationClientSvcMaj(creations, &TSingletonGestionSaisies::EstEnSaisie);   // the program entry
//
// Main thread only.
#pragma once

#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/creations_services_console.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/values/versions.h"
#include "update/client_bas_niveau_svc_maj.h"

#include <functional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SSaisieEnCoursSvcMaj, "Une saisie est en cours.");
OV_TEXTE_RESSOURCE(SInstallationAnnuleeSvcMaj, "L'installation a été annulée par l'utilisateur.");
OV_TEXTE_RESSOURCE(SDemandeArretSvcMaj,
                   "Le service de mise à jour demande l'arrêt de l'application pour installer une version plus "
                   "récente. Cliquez sur \"Annuler\" si vous souhaitez annuler cette installation.");

// The stop prompt closes by itself after this delay (milliseconds), which accepts the stop.
inline constexpr int32_t kDelaiDemandeArretSvcMaj = 20000;

// Answers whether an input is in progress.
using TypeTestEnSaisieSvcMaj = std::function<bool()>;

class TClientBasNiveauSvcMajGraphique : public TClientBasNiveauSvcMaj {
 public:
  // Waits for remote calls with the waiting dialog; connects at once and
  // waits for the service (about 3 s at most). A missing wait service
  // gives the application's wait without window.
  TClientBasNiveauSvcMajGraphique(IInformationApplication* identite, IAttente* attente,
                                  IPersistanceParametresApplicatif* parametresPartages, ISessionsClientsHttp* http,
                                  const TypeParamClientSvcMaj& paramDefaut = ParamClientSvcMajConsole(),
                                  TypeEnvironnementClientSvcMaj environnement = {});

  IPersistanceParametresApplicatif* ParametresPartages() const { return FParametresPartages.get(); }
  // The input test of every graphical client (none: no input is ever in progress).
  static void SetTestEnSaisie(TypeTestEnSaisieSvcMaj test);

 protected:
  // Refused while an input is in progress; asked to the user with a box
  // that closes by itself after 20 s when the service asks.
  bool ArretPossible(bool demandeDuService, QString& raisonRefus) override;

 private:
  IPtr<IPersistanceParametresApplicatif> FParametresPartages;
};

class TClientSvcMajGraphiqueSecondaire : public TObjetInterfacable, public IClientSvcMajSecondaire {
 public:
  explicit TClientSvcMajGraphiqueSecondaire(TClientBasNiveauSvcMajGraphique* basNiveau);
  ~TClientSvcMajGraphiqueSecondaire() override;

  TClientBasNiveauSvcMajGraphique* BasNiveau() const { return FBasNiveau.get(); }

  TypeVersion GetVersionCiblee() override { return FVersionCiblee; }
  void SetVersionCiblee(const TypeVersion& version) override { FVersionCiblee = version; }
  // Recorded and traced.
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

// Sets the console's maker of the secondary client over a new low-level
// one, and the input test of the graphical clients.
void InstallerCreationClientSvcMaj(TypeCreationsServicesConsole& creations, TypeTestEnSaisieSvcMaj testEnSaisie = {});

}  // namespace orvane
