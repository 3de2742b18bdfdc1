// The product level of the console: the product's pictures, texts and
// colours, its factory of server models and the place of its local
// servers' banner factory (two local servers at most), and in remote-list mode the entity of the list of
// remote servers with its banner factory, whose about action shows the
// product family's About box. After the console's initialisation it makes
// the product's colour set the skin manager's default.
//
//   TApplicationAdminServeurVelmo console(identite, {49300, 49400, 49500, 49600});
//   console.Execute();
//
// Main thread only.
#pragma once

#include "console/ecrans/application_admin_serveur.h"
#include "console/ecrans/utilitaires_affichage_admin_serveur.h"
#include "foundation/base/textes_ressources.h"

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(STitreMenuAjoutServeurVelmo, "Ajouter un serveur ...");
OV_TEXTE_RESSOURCE(SConfirmationAjoutServeurVelmo,
                   "L'ajout d'un serveur permet de gérer une autre base de façon complètement indépendante (pour "
                   "préparer la base de l'année prochaine tout en laissant les utilisateurs travailler sur la base "
                   "en cours).\r\nLes différents paramètres : de connexion, de sauvegarde ... ainsi que les "
                   "utilisateurs,  ne seront pas les mêmes que ceux de l'autre serveur Velmo.\r\nConfirmez-vous "
                   "l'ajout de ce nouveau serveur ?");
OV_TEXTE_RESSOURCE(SEntiteListeServeursDistants, "Gestion des serveurs distants");

// The product's constants.
inline constexpr char16_t kImageProduitVelmo[] = u"IconeLogoVelmo";
inline constexpr char16_t kImageVerrouillageVelmo[] = u"AccueilReseau";
inline constexpr char16_t kLogoAssistanceVelmo[] = u"AssistanceLogoVelmo";
inline constexpr char16_t kImageAjouterServeur[] = u"IconeAjouterServeur";
inline constexpr char16_t kImageServeur64[] = u"IconeServeur64";
inline constexpr char16_t kJeuCouleursVelmo[] = u"Velmo";
inline constexpr uint16_t kPortParDefautServeurVelmo = 8191;
inline constexpr int32_t kHauteurMinimaleVelmo = 720;
inline constexpr int32_t kNombreMaximumServeursVelmo = 2;

class IClientSvcMajSecondaire;

// The maker of the local servers' banner factory, installed by the folder
// of the banners before the console runs; empty: no banner.
using TCreationInstanciateurFrameBandeau =
    std::function<IPtr<IInstanciateurFrameAdminServeur>(ISessionsClientsHttp* http, IAttente* attente)>;

class TApplicationAdminServeurVelmo : public TApplicationAdminServeur {
 public:
  using TApplicationAdminServeur::TApplicationAdminServeur;

  // Raises "Extension non recensée %s" when no image cache is registered.
  IPtr<IGestionCacheImages> GestionCacheImages() const;
  // False and none outside remote mode.
  bool TryClientSvcMajSecondaire(IPtr<IClientSvcMajSecondaire>& client) const;
  // Installs the maker (an empty one empties the place); returns the previous one.
  static TCreationInstanciateurFrameBandeau InstallerCreationInstanciateurFrameBandeau(
      TCreationInstanciateurFrameBandeau creation);

 protected:
  // The console's, then the product's tools (CreationsServicesConsole's
  // OutilsProduit) registered, then the product's colour set as the default.
  void Initialiser() override;
  // The product's tools removed, then the console's.
  void Arreter() override;
  void PersonnaliserAffichage(ISessionsClientsHttp* http, IAttente* attente, bool modeDistant,
                              const TDocumentDom& documentInformation, TypePersonnalisationAffichage& affichage,
                              TypePersonnalisationInstanciationServeursAdministres& instanciation) override;
  // In remote-list mode the list's entity and its banner factory.
  TypePersonnalisationInstanciateurServeurs PersonnaliserInstanciateursServeurs(ISessionsClientsHttp* http,
                                                                                IAttente* attente,
                                                                                bool modeDistant) override;
};

}  // namespace orvane
