/*
 * Fills in the product's share of the console: the display record, the factory of server models,
 * the remote list's entity and the extra tools kept in the registry. Initialiser and Arreter
 * mirror each other around the base class, so tools are added once the console's services exist
 * and removed before the base starts its own stop. Both Personnaliser methods pass registry
 * services on to the objects they create, so those services must be registered first. The banner
 * maker lives in one static shared by the process; PersonnaliserAffichage reads it once, so a
 * maker installed afterwards does not change a record already filled.
 */
#include "console/ecrans/application_admin_serveur_velmo.h"

#include "application/skin/gestion_cache_images.h"
#include "application/skin/gestion_skin.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/messages/monsieur_fiche.h"
#include "console/creations_services_console.h"
#include "console/ecrans/frame_as_liste_serveurs_a_distance.h"
#include "console/serveurs/instanciateurs_serveur_velmo.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "contrats/interface_client_svc_maj.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"

#include <utility>

namespace orvane {

namespace {

// Built on first use, so a static initialiser in another file can install a maker whatever the
// order in which files are initialised.
TCreationInstanciateurFrameBandeau& CreationBandeau() {
  static TCreationInstanciateurFrameBandeau creation;
  return creation;
}

}  // namespace

TCreationInstanciateurFrameBandeau TApplicationAdminServeurVelmo::InstallerCreationInstanciateurFrameBandeau(
    TCreationInstanciateurFrameBandeau creation) {
  // The previous maker is moved out to the caller, who can pass it back later to restore it.
  return std::exchange(CreationBandeau(), std::move(creation));
}

IPtr<IGestionCacheImages> TApplicationAdminServeurVelmo::GestionCacheImages() const {
  return GetExtension<IGestionCacheImages>();
}

bool TApplicationAdminServeurVelmo::TryClientSvcMajSecondaire(IPtr<IClientSvcMajSecondaire>& client) const {
  return TryGetExtension(client);
}

void TApplicationAdminServeurVelmo::Initialiser() {
  TApplicationAdminServeur::Initialiser();
  for (const TypeCreationOutilProduit& outil : CreationsServicesConsole().OutilsProduit)
    if (outil.Creer) AjouterExtension(outil.Interface, outil.Creer());
  // Must follow the base call, which registers the skin manager; GestionSkin raises when there is
  // none.
  GestionSkin()->SetJeuCouleursCourant(JeuCouleursPredefini(QString::fromUtf16(kJeuCouleursVelmo)));
}

void TApplicationAdminServeurVelmo::Arreter() {
  const std::vector<TypeCreationOutilProduit>& outils = CreationsServicesConsole().OutilsProduit;
  // Walks the same list backwards with the same test on Creer, so it must not change between start
  // and stop. With tools A, B, C and no maker for B, Initialiser adds A then C, and this loop
  // removes C then A.
  for (auto outil = outils.rbegin(); outil != outils.rend(); ++outil)
    if (outil->Creer) SupprimerExtension(outil->Interface);
  TApplicationAdminServeur::Arreter();
}

void TApplicationAdminServeurVelmo::PersonnaliserAffichage(
    ISessionsClientsHttp* http, IAttente* attente, bool /*modeDistant*/, const TDocumentDom& documentInformation,
    TypePersonnalisationAffichage& affichage, TypePersonnalisationInstanciationServeursAdministres& instanciation) {
  affichage.NomImageProduit = QString::fromUtf16(kImageProduitVelmo);
  affichage.NomImageVerrouillage = QString::fromUtf16(kImageVerrouillageVelmo);
  affichage.LogoEnteteFicheAssistance = QString::fromUtf16(kLogoAssistanceVelmo);
  affichage.StrechImageVerrouillage = false;
  affichage.NomImageBoutonDemarrer.clear();
  affichage.IdentifiantMFicheDemarrer.clear();
  affichage.JeuxCouleursAffichage = JeuCouleursPredefini(QString::fromUtf16(kJeuCouleursVelmo));
  affichage.CouleurFond = CouleurFondPanneau();
  affichage.TitreMenuAjoutServeur = STitreMenuAjoutServeurVelmo.Charger();
  affichage.MessageConfirmationAjoutServeur = SConfirmationAjoutServeurVelmo.Charger();
  affichage.MessageConfirmationSuppressionServeurSansSWin = SConfirmationSuppressionServeurSansService.Charger();
  affichage.MessageConfirmationSuppressionServeurAvecSWin = SConfirmationSuppressionServeurAvecService.Charger();
  affichage.OptionsAdminConfigSuppl = 0;
  affichage.MinHeight = MettreAEchelle(kHauteurMinimaleVelmo);
  affichage.MinWidth = 0;
  affichage.OcculterModificationLibelles = false;

  IPtr<IClientSvcMajSecondaire> clientMaj;
  // The result is ignored on purpose: without a registered client the pointer stays null, and the
  // factory below is given null.
  TryClientSvcMajSecondaire(clientMaj);
  // The pointers returned by the look-ups live until the end of this statement, which keeps the
  // raw pointers valid during the construction.
  instanciation.Instanciateur = Creer<TInstanciateurGestionServeurAdministreServeurVelmo>(
      http, attente, documentInformation, MonsieurFiche().get(), GestionCacheImages().get(),
      GetExtension<IGestionTraitementDiffere>().get(), InformationApplication().get(), clientMaj.get(),
      &Dictionnaire());
  // With no maker installed, the field keeps the value it had on entry.
  if (const TCreationInstanciateurFrameBandeau& bandeau = CreationBandeau())
    instanciation.InstanciateurFrameBandeau = bandeau(http, attente);
  instanciation.NombreMaximumServeurs = kNombreMaximumServeursVelmo;
}

TypePersonnalisationInstanciateurServeurs TApplicationAdminServeurVelmo::PersonnaliserInstanciateursServeurs(
    ISessionsClientsHttp* http, IAttente* attente, bool modeDistant) {
  TypePersonnalisationInstanciateurServeurs personnalisation =
      TApplicationAdminServeur::PersonnaliserInstanciateursServeurs(http, attente, modeDistant);
  // Outside remote-list mode the base class's record goes back unchanged and no page is installed.
  if (!modeDistant) return personnalisation;
  InstallerPageListeServeursADistance();
  personnalisation.EntiteInstanciateurServeurs = Creer<TEntiteAdministrableListeServeursADistance>(
      VerrouillageAdministration().get(), GetExtension<IGestionTraitementDiffere>().get(),
      SEntiteListeServeursDistants.Charger(), QString(), QString::fromUtf16(kImageAjouterServeur),
      QString::fromUtf16(kImageServeur64), GetExtension<IListeServeursAdministresADistance>().get(),
      kPortParDefautServeurVelmo, QString(), QString());
  // The lambda keeps a bare pointer to this application, which must therefore outlive any use of
  // the about action.
  personnalisation.InstanciateurFrameBandeau =
      Creer<TInstanciateurFrameBandeauListeServeursADistance>([this] { AfficherAPropos(); }, QString());
  return personnalisation;
}

}  // namespace orvane
