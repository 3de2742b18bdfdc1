// The pool of HTTP sessions of the graphical programs: the pool of
// sessions_clients_http.h that can ask the user. It asks for a proxy's
// credentials in the login dialog when a proxy asks for them and none are
// stored, and it opens the HTTP configuration dialog with the background
// searches that feed it. The program entry installs its maker:
//
//   InstallerCreationSessionsClientsHttp(creations);   // before the console runs
//   Interroger<ISessionsClientsHttpAppGraphique>(pool)->ConfigurerClientsHttp(fiche, attente, false);
//
// Main thread only.
#pragma once

#include "console/creations_services_console.h"
#include "contrats/clients_http.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/services_application.h"
#include "http/sessions_clients_http.h"

namespace orvane {

OV_TEXTE_RESSOURCE(STitreDemandeAuthentificationProxy, "Demande d'authentification");
OV_TEXTE_RESSOURCE(SDemandeAuthentificationProxy, "Veuillez vous authentifier auprès du serveur proxy %s");

class TSessionsClientsHttpAppGraphique : public TSessionsClientsHttp, public ISessionsClientsHttpAppGraphique {
 public:
  // The main pool of that application; posteInterne: one of the maker's
  // internal workstations.
  TSessionsClientsHttpAppGraphique(IInformationApplication* identite, IDossierSpecial* dossiers, bool posteInterne);
  ~TSessionsClientsHttpAppGraphique() override;

  IInformationApplication* Identite() const { return FIdentite.get(); }
  IDossierSpecial* Dossiers() const { return FDossiers.get(); }
  bool PosteInterne() const { return FPosteInterne; }

  // Starts the searches of the browsers' settings and of WPAD, then shows
  // the HTTP configuration dialog modally on the owner (a widget, else
  // the main form); while it is open, each idle moment picks up a change
  // made by another program. rechercher: the search for a better
  // configuration starts once the dialog shows.
  void ConfigurerClientsHttp(QObject* proprietaire, IAttente* attente, bool rechercher) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // The registered login dialog (IDialoguesAuthentification), titled
  // "Demande d'authentification" and naming the proxy, its fields empty;
  // false when the user cancels or no dialog is registered.
  bool DemanderInfoAuthProxy(const QString& proxy, TypeInfoAuthHttp& infoAuth) override;

 private:
  IPtr<IInformationApplication> FIdentite;
  IPtr<IDossierSpecial> FDossiers;
  bool FPosteInterne;
};

// The idle-time service that, while the configuration dialog is open, asks
// the pool to take up a configuration changed elsewhere (without reading
// the system's settings again).
class TServiceVerificationChangementConfig : public TServiceOrvaneNonReentrant {
 public:
  explicit TServiceVerificationChangementConfig(IConfigClientsHttp* sessions) : FSessions(sessions) {}
  bool Traiter() override;

 private:
  IPtr<IConfigClientsHttp> FSessions;
};

// Sets the console's maker of the pool: a graphical one.
void InstallerCreationSessionsClientsHttp(TypeCreationsServicesConsole& creations);

}  // namespace orvane
