/*
 * Adds to the HTTP session pool the parts that need a window: the login request for a proxy and
 * the configuration dialog. ConfigurerClientsHttp runs the dialog on this very pool, with an idle
 * service beside it that calls VerifierChangementConfig until the dialog closes. The installer
 * stores a function that makes this class but returns it as ISessionsClientsHttp, so the console
 * needs no knowledge of the graphical type.
 */
#include "http/ecrans/sessions_clients_http_app_graphique.h"

#include "console/services/dialogues_authentification.h"
#include "foundation/base/format.h"
#include "http/ecrans/fiche_config_clients_http.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QWidget>

namespace orvane {

TSessionsClientsHttpAppGraphique::TSessionsClientsHttpAppGraphique(IInformationApplication* identite,
                                                                   IDossierSpecial* dossiers, bool posteInterne)
    : TSessionsClientsHttp(identite, dossiers, false),
      FIdentite(identite),
      FDossiers(dossiers),
      FPosteInterne(posteInterne) {}

TSessionsClientsHttpAppGraphique::~TSessionsClientsHttpAppGraphique() = default;

bool TSessionsClientsHttpAppGraphique::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISessionsClientsHttpAppGraphique>(this, iid, objet) ||
         TSessionsClientsHttp::GetInterface(iid, objet);
}

// infoAuth is written only after the user confirms; both false answers leave it as the caller gave
// it.
bool TSessionsClientsHttpAppGraphique::DemanderInfoAuthProxy(const QString& proxy, TypeInfoAuthHttp& infoAuth) {
  IPtr<IDialoguesAuthentification> dialogues;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(dialogues)) return false;
  QString login;
  QString motDePasse;
  if (!dialogues->SaisirLoginEtMotDePasse(STitreDemandeAuthentificationProxy.Charger(),
                                          Format(SDemandeAuthentificationProxy.Charger(), {proxy}), QString(), login,
                                          motDePasse))
    return false;
  infoAuth.Identifiant = TypeLoginChiffre::Create(login);
  infoAuth.MotDePasse = TypeMotDePasseChiffre::Create(motDePasse);
  motDePasse.fill(QChar(u'\0'));
  return true;
}

void TSessionsClientsHttpAppGraphique::ConfigurerClientsHttp(QObject* proprietaire, IAttente* attente,
                                                             bool rechercher) {
  // Started before the dialog is built, since ExecuterModal returns only once it is closed.
  LancerRecherchesNavigateursEtWpad();
  const IPtr<IServiceOrvane> service(Creer<TServiceVerificationChangementConfig>(this));
  TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, true);
  try {
    auto* owner = qobject_cast<QWidget*>(proprietaire);
    TFicheConfigClientsHttp fiche(owner ? owner : FichePrincipale(), this, attente, rechercher);
    fiche.ExecuterModal();
  } catch (...) {
    // The service must be removed on both ways out. Left registered, it would go on checking at
    // idle time and keep its reference to the pool.
    TServicesApplication::Enlever(service.get());
    throw;
  }
  TServicesApplication::Enlever(service.get());
}

bool TServiceVerificationChangementConfig::Traiter() {
  FSessions->VerifierChangementConfig(false);
  return true;
}

void InstallerCreationSessionsClientsHttp(TypeCreationsServicesConsole& creations) {
  creations.SessionsClientsHttp = [](IInformationApplication* identite, IDossierSpecial* dossiers,
                                     bool posteInterne) -> IPtr<ISessionsClientsHttp> {
    return IPtr<ISessionsClientsHttp>(Creer<TSessionsClientsHttpAppGraphique>(identite, dossiers, posteInterne));
  };
}

}  // namespace orvane
