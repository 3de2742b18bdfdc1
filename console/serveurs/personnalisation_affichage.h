// What a product gives the console it runs in: the pictures, texts and
// colours of the display (TypePersonnalisationAffichage), the factories of
// its local server models and banners with the most local servers it allows
// (TypePersonnalisationInstanciationServeursAdministres), and, in
// remote-list mode, the entity that stands for the list of remote servers
// with its banner factory (TypePersonnalisationInstanciateurServeurs).
//
//   TypePersonnalisationAffichage affichage;
//   affichage.Init();                       // cleared, the two deletion questions set
//   affichage.NomImageProduit = u"IconeLogoVelmo"_qs;
//
// Plain records; main thread only, like the console object that fills them.
#pragma once

#include "application/skin/gestion_skin.h"
#include "application/config_systeme/param_config_admin_windows.h"
#include "console/serveurs/entite_administrable.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SConfirmationSuppressionServeurSansService, "Confirmez-vous la suppression de ce serveur ?");
OV_TEXTE_RESSOURCE(SConfirmationSuppressionServeurAvecService,
                   "Confirmez-vous la suppression de ce serveur ainsi que le service système associé ?");

struct TypePersonnalisationAffichage {
  // Shown at the bottom of the navigation bar (a PNG picture).
  QString NomImageProduit;
  // Shown while the active entity is locked (a JPEG picture), stretched or not.
  QString NomImageVerrouillage;
  // Given to the banners for the header of the support form.
  QString LogoEnteteFicheAssistance;
  bool StrechImageVerrouillage = false;
  // The start button over the lock picture and the sheet it opens.
  QString NomImageBoutonDemarrer;
  QString IdentifiantMFicheDemarrer;
  TJeuxCouleurs JeuxCouleursAffichage;
  // The background of the server area.
  TColor CouleurFond = 0;
  QString TitreMenuAjoutServeur;
  QString MessageConfirmationAjoutServeur;
  // The removal questions of a local server without and with a system service.
  QString MessageConfirmationSuppressionServeurSansSWin;
  QString MessageConfirmationSuppressionServeurAvecSWin;
  // Extra tabs of the system-settings window.
  TypeAffichagesConfigAdminWindows OptionsAdminConfigSuppl = 0;
  // The main window's minimum and initial size; 0 keeps the window's own.
  int32_t MinHeight = 0;
  int32_t MinWidth = 0;
  // Hides the editing of a server's name and description.
  bool OcculterModificationLibelles = false;

  // Clears every field, then sets the two removal questions.
  void Init();
};

struct TypePersonnalisationInstanciationServeursAdministres {
  // Makes the model of one local server.
  IPtr<IInstanciateurGestionServeurAdministre> Instanciateur;
  // Makes the banner of a local server (IInstanciateurFrameAdminServeur of the screens).
  IPtr<IInterface> InstanciateurFrameBandeau;
  int32_t NombreMaximumServeurs = 0;
};

struct TypePersonnalisationInstanciateurServeurs {
  // The entity of the list of remote servers, or none.
  IPtr<TEntiteAdministrable> EntiteInstanciateurServeurs;
  // Its banner factory (IInstanciateurFrameAdminServeur of the screens).
  IPtr<IInterface> InstanciateurFrameBandeau;
};

}  // namespace orvane
