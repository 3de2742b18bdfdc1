// The clients of the local update service in the graphical programs: the
// low-level client, which talks to the service and asks the user before the
// service stops the program, the client that asks before downloading and
// installing, and its secondary form, which the console registers under
// IClientSvcMaj and IClientSvcMajSecondaire when it administers remote
// servers and which also starts a compatible version.
//
//   InstallerCreationClientSvcMaj(creations, &TSingletonGestionSaisies::EstEnSaisie, &AfficherDialogueProxySvcMaj);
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
#include "update/client_svc_maj.h"
#include "update/lancement_version_compatible.h"

#include <functional>
#include <exception>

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

// Shows the proxy dialog of a download answered by a proxy's page: the
// exception's message and the page received.
using TypeDialogueProxySvcMaj = std::function<void(const QString& message, const QString& contenuReponse)>;

OV_TEXTE_RESSOURCE(SQuestionVersionTelechargee, "Une version plus récente est disponible. Voulez-vous l'installer ?");
OV_TEXTE_RESSOURCE(SQuestionTelechargerVersion, "Voulez-vous télécharger et installer une version plus récente ?");
OV_TEXTE_RESSOURCE(SQuestionArretAutresProcessus,
                   "%s est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à jour ?");
OV_TEXTE_RESSOURCE(SDejaDerniereVersion, "Vous disposez déjà de la dernière version.");
OV_TEXTE_RESSOURCE(SVersionNePermetPasConnexion, "Cette version ne vous permet pas de vous connecter.");
OV_TEXTE_RESSOURCE(SVersionCompatibleDejaInstallee, "La version compatible étant déjà installée, elle va être lancée.");
OV_TEXTE_RESSOURCE(SQuestionInstallerVersionCompatible, "Voulez-vous installer la version compatible %s ?");

// Asks the administrator before downloading and installing, and shows the
// failures: EAbort ends silently, a download answered by a proxy's page
// shows the proxy dialog, any other failure its message. Once the service
// has stopped the program, every question is answered no and nothing is shown.
class TClientSvcMajGraphique : public TClientSvcMaj {
 public:
  using TClientSvcMaj::TClientSvcMaj;
  bool RechercherDerniereVersion(bool automatique) override;
  bool ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) override;

  // The proxy dialog of every graphical client (none: the message alone is shown).
  static void SetDialogueProxy(TypeDialogueProxySvcMaj dialogue);

 protected:
  // Yes to a yes/no question; no without asking once stopped for the update.
  bool Demander(const QString& question);
  // Nothing once stopped for the update.
  void Montrer(const QString& message);
  // Shows a failure as the procedures do (nothing for EAbort, nor when silencieux).
  void MontrerEchec(std::exception_ptr echec, bool silencieux);

 private:
  // Downloads when needed, then installs, asking first whether the other
  // copies of the program may be stopped.
  void TelechargerEtInstaller(const TypeVersion& version, bool disponible);
};

// The graphical console's client: it also switches to a compatible version.
class TClientSvcMajGraphiqueSecondaire : public TClientSvcMajGraphique, public IClientSvcMajSecondaire {
 public:
  explicit TClientSvcMajGraphiqueSecondaire(IClientBasNiveauSvcMaj* basNiveau,
                                            TLancementVersionCompatible lancement = {},
                                            std::function<void()> terminer = {});

  bool ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) override {
    return TClientSvcMajGraphique::ProposerVersion(version, facultative, automatique);
  }
  // Starts the compatible version already installed (after saying so), or
  // the one installed on the administrator's yes, and asks the program to
  // end. A path that fails its checks is not started: the refusal is shown
  // and the program goes on.
  bool InstallerVersionCompatible(const TypeVersion& version) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // False, the refusal shown, when the path fails its checks.
  bool Lancer(const QString& chemin);

  TLancementVersionCompatible FLancement;
  // Asks the program to end (a queued quit of the application by default).
  std::function<void()> FTerminer;
};

// The configuration mode's client: a graphical client over a graphical
// low-level one with empty parameters.
IPtr<IClientSvcMaj> CreerClientSvcMajConfiguration(IInformationApplication* identite, IAttente* attente);

// Sets the console's maker of the secondary client over a new low-level
// one, the input test and the proxy dialog of the graphical clients.
void InstallerCreationClientSvcMaj(TypeCreationsServicesConsole& creations, TypeTestEnSaisieSvcMaj testEnSaisie = {},
                                   TypeDialogueProxySvcMaj dialogueProxy = {});

}  // namespace orvane
