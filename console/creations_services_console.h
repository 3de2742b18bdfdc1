// The makers of the console's services that live in folders above it (HTTP
// client, e-mail, update client, assistance, the remote file choosers). The program entry installs
// them before the console runs; the console calls each at its step and
// registers what it makes under the service's interface. A step whose maker
// is not installed makes and registers nothing.
//
//   TypeCreationsServicesConsole creations;
//   creations.SessionsClientsHttp = [](IInformationApplication* i, IDossierSpecial* d, bool interne) { ... };
//   InstallerCreationsServicesConsole(std::move(creations));
//
// Install from the main thread before the console runs.
#pragma once

#include "application/messages/assistance_a_propos.h"
#include "application/services/gui_choix_fichier.h"
#include "console/services/gestion_rapport_erreur.h"
#include "console/services/stockage_parametres_internet.h"
#include "contrats/interface_client_svc_maj.h"
#include "contrats/clients_http.h"
#include "foundation/base/interface.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class IAttente;
class IDossierSpecial;
class IInformationApplication;
class IListePersistanceParametresApplicatif;
class IPersistanceParametresApplicatif;

// A tool of the product, registered under its interface by the product
// console at its initialisation and removed when it stops.
struct TypeCreationOutilProduit {
  TGUID Interface;
  std::function<IPtr<IInterface>()> Creer;
};

struct TypeCreationsServicesConsole {
  // Installs the program-wide choice of the support-mail sending method.
  std::function<void(int32_t valeur)> StrategieEnvoiAssistance;
  // The pool of HTTP sessions of graphical programs.
  std::function<IPtr<ISessionsClientsHttp>(IInformationApplication* identite, IDossierSpecial* dossiers,
                                           bool posteInterne)>
      SessionsClientsHttp;
  // The e-mail settings store with its settings editor attached.
  std::function<IPtr<IStockageParametresInternet>(ISessionsClientsHttp* http, IInformationApplication* identite,
                                                  IAttente* attente, IDossierSpecial* dossiers,
                                                  IListePersistanceParametresApplicatif* persistances)>
      StockageParametresInternet;
  // The secondary update client over the low-level one (registered under
  // both IClientSvcMaj and IClientSvcMajSecondaire).
  std::function<IPtr<IClientSvcMajSecondaire>(IInformationApplication* identite, IAttente* attente,
                                              IPersistanceParametresApplicatif* parametresPartages,
                                              ISessionsClientsHttp* http)>
      ClientSvcMaj;
  std::function<IPtr<IGestionRapportErreur>()> GestionRapportErreur;
  // The maker's contact record and legal notices of the About box.
  std::function<IPtr<IAssistanceAPropos>()> AssistanceAPropos;
  // The support dialogue as the event-journal page starts it, registered
  // under ICourrierAssistanceUtile.
  std::function<IPtr<IInterface>()> CourrierAssistanceUtile;
  // The e-mail sending manager handed to the store while the console runs.
  std::function<IPtr<IGestionnaireMethodeEnvoiEMail>(IAttente* attente)> GestionnaireEnvoiEMail;
  // The remote file and folder choosers of a server: the remote half of
  // the chooser factory (IFabriqueGUIChoix) that the console registers.
  std::function<IPtr<IGUIChoixFichier>(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast)>
      ChoixFichierADistance;
  std::function<IPtr<IGUIChoixRepertoire>(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast)>
      ChoixRepertoireADistance;
  // The product's tools (the timetable's duration tool and grid settings), in order.
  std::vector<TypeCreationOutilProduit> OutilsProduit;
};

// Installs the makers; returns those installed before.
TypeCreationsServicesConsole InstallerCreationsServicesConsole(TypeCreationsServicesConsole creations);
const TypeCreationsServicesConsole& CreationsServicesConsole();

}  // namespace orvane
