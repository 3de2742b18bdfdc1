// The program's entry: the application's identity, the mode chosen by the
// first argument, its application object run and destroyed. The exit code
// is 0 after a run without error, 1 when a step failed (its message shown);
// the closing of sibling instances gives its own codes. Without a display it runs on
// Qt's offscreen platform, and a mode whose window needs an answer says
// that no display is available and ends with 1.
#include "application/identite/affichage.h"
#include "application/dictionnaire_traductions.h"
#include "application/ecrans/application_qt.h"
#include "application/ecrans/application_import_certificat.h"
#include "application/ecrans/fiches_config_admin_windows.h"
#include "application/identite/information_application_programme.h"
#include "application/config_systeme/lancement_config_admin_windows.h"
#include "application/parametres/options_orvane.h"
#include "application/langues/traductions_qt.h"
#include "assistance/ecrans/assistance_a_propos_ecrans.h"
#include "assistance/gestion_rapport_erreur_app_graphique.h"
#include "console/distance/applications_ponctuelles.h"
#include "console/ecrans/application_admin_serveur_velmo.h"
#include "communication/interlocuteurs/gestionnaire_interlocuteurs.h"
#include "console/creations_services_console.h"
#include "console/ecrans/application_config_admin_windows.h"
#include "delegation/ecrans/page_delegation_authentification.h"
#include "diagnostics/ecrans/installation_diagnostics.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/hooks_traduction.h"
#include "foundation/values/ligne_de_commande.h"
#include "http/copie_config_proxy_systeme.h"
#include "http/ecrans/sessions_clients_http_app_graphique.h"
#include "mail/ecrans/fiche_gestion_profils_messagerie.h"
#include "mail/ecrans/frame_configuration_envoi_email_serveur.h"
#include "mail/ecrans/fiche_parametres_internet.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "pages/ecrans/gui_choix_a_distance.h"
#include "pages/ecrans/installation_pages.h"
#include "printing/imprimantes/imprimantes_qt.h"
#include "programme/choix_mode.h"
#include "programme/meta_infos_programme.h"
#include "timetable/ecrans/fiche_configuration_grille_horaire.h"
#include "ui/controls/gestion_saisies.h"
#include "update/application_admin_serveur_pour_maj.h"
#include "update/client_svc_maj_graphique.h"
#include "update/ecrans/dialogue_proxy_svc_maj.h"
#include "update/ecrans/frame_config_maj_as.h"

#include <QApplication>

#include <cstdio>
#include <utility>

namespace orvane {
// The catalogue of the program's texts, written at build time.
const char* CatalogueTextesProgramme();
}  // namespace orvane

namespace {

// The TCP ports that no remote server may be given.
const std::vector<uint16_t> kPortsInterdits = {49300, 49400, 49500, 49600};

constexpr int kCodeEchec = 1;

}  // namespace

int main(int argc, char** argv) {
  using namespace orvane;
  DefinirAffichageAbsent(ChoisirPlateformeGraphique());
  // What a handler lets escape is shown, never carried through Qt's event loop.
  TApplicationQt application(argc, argv);
  // Qt's standard buttons and dialogs speak French in every mode.
  ChargerTraductionsQt();
  // Every text goes through the dictionary, which reads the language module
  // named by the ".lng" file beside the program and the catalogue of texts.
  TSingletonDictionnaireTraductions::SetCatalogueACharger(QString::fromLatin1(CatalogueTextesProgramme()));
  THooksTraduction::Appliquer();
  THooksTraduction::InstallerTraduction(&TraduireTexteRessource);
  InstallerVerificationDictionnaire();
  // Option files override the compiled defaults before anything else runs.
  ChargerOptionsOrvane();
  // Every mode that talks to a server needs the classes it may send back.
  DeclarerMetaInfosProgramme();
  // The common level of every application registers the interlocutor manager.
  InstallerGestionnaireInterlocuteurs();
  const IPtr<IInformationApplication> identite =
      Creer<TInformationApplicationCommuneOrvane>(POV_VELMO, GAI_AdminServeurDonnees, true, FRANCE, SEN_Aucune);
  // Windows without a title of their own carry the application's. Not as the
  // display name, which the desktop appends to every other window's title.
  QApplication::setApplicationName(identite->Titre());
  const TModeProgramme mode = ChoisirModeProgramme(TLigneDeCommande::ParamStr(1));
  bool echec = false;
  // The configuration mode, in process or elevated, copies the checked own proxies to the machine's defaults.
  InstallerCopieConfigProxySysteme();
  if (mode == TModeProgramme::ConfigAdminWindows) {
    TApplicationConfigAdminWindows::SetCreationClientSvcMaj(&CreerClientSvcMajConfiguration);
    TApplicationConfigAdminWindows configuration(identite.get(), TLigneDeCommande::ParamStr(2));
    configuration.Execute();
    return configuration.EchecSignale() ? kCodeEchec : 0;
  }
  if (mode == TModeProgramme::ImportCertificat) {
    TApplicationImportCertificat import(identite.get());
    import.Execute();
    return import.EchecSignale() ? kCodeEchec : 0;
  }
  if (mode == TModeProgramme::FermetureApplicationsSoeurs) {
    TApplicationFermetureApplicationSoeurs fermeture;
    fermeture.Execute();
    return fermeture.CodeSortie();
  }
  if (mode == TModeProgramme::InstallationAdminADistance) {
    TApplicationInstallationAdminADistance installation(identite.get());
    installation.Execute();
    return installation.EchecSignale() ? kCodeEchec : 0;
  }
  if (mode == TModeProgramme::MiseAJour) {
    TApplicationAdminServeurPourMaJ miseAJour(identite.get(), GAI_ServeurDonnees);
    miseAJour.Execute();
    return miseAJour.EchecSignale() ? kCodeEchec : 0;
  }
  // The start-up chain's rights question runs the configuration mode elevated.
  InstallerLanceurConfigAdminWindows(LancerConfigAdminWindowsEleve);
  // Run here (as root, or when the elevation is refused), the configuration opens in a dialog of the console.
  InstallerOuvertureLocaleConfigAdminWindows(TFicheConfigAdminWindowsSkinnee::Ouvrir);
  // The console's services that live above it: HTTP pool, e-mail, update client, assistance (with its windows),
  // the remote file choosers, the timetable's tools.
  TypeCreationsServicesConsole creations;
  InstallerCreationSessionsClientsHttp(creations);
  InstallerCreationsEMail(creations);
  InstallerEcransEMail();
  InstallerFicheGestionProfilsMessagerie();
  InstallerCreationClientSvcMaj(creations, &TSingletonGestionSaisies::EstEnSaisie, &AfficherDialogueProxySvcMaj);
  InstallerCreationsAssistance(creations);
  InstallerCreationsAssistanceEcrans(creations);
  InstallerCreationsChoixADistance(creations);
  InstallerCreationsTimetable(creations);
  InstallerCreationsServicesConsole(std::move(creations));
  // The diagnostics services: the developer menu and the trace viewers.
  InstallerDiagnostics();
  // The server models' places of the delegation of authentication.
  InstallerEcransDelegationAuthentification();
  // The administration pages' managers and page factories.
  InstallerPages();
  // The update settings: the Configuration menu's dialog and the servers' update page.
  InstallerEcransConfigMaj();
  // The server mail sending page of the product family's servers.
  InstallerEcranConfigurationEnvoiEmailServeur();
  // The system's printers, which printer-kind unit converters measure.
  const impression::TImprimantesQt imprimantes;
  {
    TApplicationAdminServeurVelmo console(identite.get(), kPortsInterdits);
    console.Execute();
    echec = console.EchecSignale();
  }
  return echec ? kCodeEchec : 0;
}
