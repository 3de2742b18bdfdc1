// The page "Utilisateurs connectés" of a product-family server: the page
// frame (TFrameUtilisateursConnectesAS: the title "Liste des utilisateurs
// connectés" over the list of connected users, refreshed with the model's
// refresh service) and its factory (TInstanciateurUtilisateurConnectesAS,
// made with the server model and the application-icon provider).
//
//   InstallerEcransUtilisateursConnectes();   // before the console runs
//
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "pages/ecrans/frame_utilisateur_connecte.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/lists/elements/gestion_colonne_application.h"

class QWidget;

namespace orvane {

class TGestionServeurAdministre;
class TOvPanelTitre;

class TFrameUtilisateursConnectesAS : public TOvSkinFrame {
 public:
  TFrameUtilisateursConnectesAS(QWidget* proprietaire, TGestionServeurAdministre* modele,
                                IGestionColonneApplication* icones);
  // Unregisters the page from the refresh, then frees the list.
  ~TFrameUtilisateursConnectesAS() override;

  // Refreshes the list.
  void Actualiser();
  TOvPanelTitre* PanelTitreConnections() const { return FPanelTitre; }
  TFrameUtilisateurConnecte* ListeUtilisateurs() const { return FListe; }
  TGestionServeurAdministre* Modele() const { return FModele; }

 private:
  TGestionServeurAdministre* FModele;
  TOvPanelTitre* FPanelTitre;
  TFrameUtilisateurConnecte* FListe;
  IPtr<TObservateurActualisation> FObservateur;
};

class TInstanciateurUtilisateurConnectesAS : public TInstanciateurFrameAS {
 public:
  TInstanciateurUtilisateurConnectesAS(TGestionServeurAdministre* modele, IGestionColonneApplication* icones);

  // The page over the entity as a server model; another entity raises EInvalidCast.
  QWidget* CreerFrame(QWidget* proprietaire) override;

 private:
  IPtr<IGestionColonneApplication> FIcones;
};

// Fills the product-family model's place of the connected-users page: the
// factory with the family's application-icon provider.
void InstallerEcransUtilisateursConnectes();

}  // namespace orvane
