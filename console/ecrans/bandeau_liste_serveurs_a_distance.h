// The banner of the remote servers list's entity: one line saying what the
// entry manages, no menu of its own. Its factory
// (TInstanciateurFrameBandeauListeServeursADistance) makes it for the main
// window and adds the update entry to the Configuration menu.
//
// Main thread only.
#pragma once

#include "console/ecrans/utilitaires_affichage_admin_serveur.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/cadre.h"

#include <QPointer>
#include <QString>

#include <vector>

class QLabel;
class QMenuBar;

namespace orvane {

class TEntiteAdministrableListeServeursADistance;

OV_TEXTE_RESSOURCE(SGestionServeursAdministresADistance, "Gestion des serveurs administrés à distance");
OV_TEXTE_RESSOURCE(SActionMiseAJourConfiguration, "Mise à jour ...");

// The banner's height and its bounds (96-DPI pixels).
inline constexpr int32_t kHauteurBandeauListe = 95;
inline constexpr int32_t kHauteurMinBandeauListe = 80;
inline constexpr int32_t kHauteurMaxBandeauListe = 240;

class TFrameBandeauListeServeursADistance : public TOvSkinFrame {
 public:
  // The caption; empty: "Gestion des serveurs administrés à distance".
  TFrameBandeauListeServeursADistance(QWidget* proprietaire, const QString& titre);

  // None: the entry contributes no menu.
  virtual std::vector<TypeInfosMenus> ConstruireMenus();
  QSize sizeHint() const override;

  QLabel* LabelGestionDesPlannings() const { return FLabel; }
  TEntiteAdministrableListeServeursADistance* Entite = nullptr;
  QPointer<QMenuBar> MenuPrincipal;

 private:
  QWidget* FPanelEtat;
  QLabel* FLabel;
};

}  // namespace orvane
