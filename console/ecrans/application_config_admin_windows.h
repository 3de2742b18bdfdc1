// The system-configuration mode: the program started with
// CONFIG_ADMIN_WINDOWS and a parameter text (usually through the elevation
// program, by LancerConfigAdminWindowsEleve) reads and checks the text,
// journals the request with the user who asked for it, and opens its window
// (TFicheConfigAdminWindows), which carries out the work and shows its
// message; closing the window ends the mode. A window with no tab to show is
// never shown: its message is, and the mode ends.
//
//   TApplicationConfigAdminWindows mode(identite, TLigneDeCommande::ParamStr(2));
//   mode.Execute();
//
// Without a text the mode shows both tabs under the program's file name.
// Main thread only.
#pragma once

#include "application/application_orvane_vcl.h"
#include "application/config_systeme/config_admin_windows.h"
#include "application/ecrans/fiches_config_admin_windows.h"
#include "application/skin/gestion_skin.h"
#include "application/messages/message_simple.h"
#include "application/config_systeme/param_config_admin_windows.h"
#include "contrats/interface_client_svc_maj.h"
#include "foundation/base/textes_ressources.h"

#include <functional>
#include <memory>

namespace orvane {

OV_TEXTE_RESSOURCE(SConfigurationDemandee, "Configuration du système demandée par l'utilisateur %s");

// Makes the mode's update client, registered under IClientSvcMaj while the
// mode runs when its parameters ask for the update service's report.
using TypeCreationClientSvcMajConfig =
    std::function<IPtr<IClientSvcMaj>(IInformationApplication* identite, IAttente* attente)>;

class TApplicationConfigAdminWindows : public TApplicationOrvaneVcl {
 public:
  // The maker of the update client of every configuration mode (none: no client).
  static void SetCreationClientSvcMaj(TypeCreationClientSvcMajConfig creation);

  // The identity, no execution context, the registry in non-strict removal
  // order; the parameter text (may be empty).
  TApplicationConfigAdminWindows(IInformationApplication* identite, const QString& parametres,
                                 TDictionnaireExtensions* dictionnaire = nullptr);
  ~TApplicationConfigAdminWindows() override;

  const TypeParamConfigAdminWindows& Param() const { return FParam; }
  // The window while the mode runs.
  TFicheConfigAdminWindows* FicheConfig() const { return FFicheConfig.get(); }

 protected:
  // The parent's, then the skin manager, the message stack and the image
  // cache, then the parameters (a refused text ends the initialisation),
  // then the journal.
  void Initialiser() override;
  void Finaliser() override;
  // Creates the window and applies the parameters: shows it, or, with
  // nothing to show, lets its message be shown and ends the loop.
  void Demarrer() override;
  void Arreter() override;

  virtual bool EstAdministrateur();
  virtual TypeContraintesParamConfigAdminWindows Contraintes();
  virtual IPtr<IGestionMessageSimple> CreerGestionMessageSimple();
  // Writes one information entry in the system journal.
  virtual void Journaliser(const QString& titre, const QString& detail);
  // The grant used by the configuration; empty for the system's.
  virtual TConfigAdminWindows::TDonnerDroits DonnerDroits() { return {}; }

 private:
  void LireParametres();

  QString FParamStr;
  bool FClientSvcMaj = false;
  TypeParamConfigAdminWindows FParam;
  std::unique_ptr<TFicheConfigAdminWindows> FFicheConfig;
  IPtr<IGestionSkin> FGestionSkin;
};

}  // namespace orvane
