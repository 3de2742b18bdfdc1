// The console's application object: the graphical application frame with
// the console's message service, skin manager, icon font and operations
// journal, and the editor of a server's dynamic options. Its windows are not available yet: once the start-up chain has
// run, Demarrer says so on the standard output and ends the loop.
//
//   TApplicationAdminServeur console(identite, {49300, 49400, 49500, 49600});
//   console.Execute();
//
// Main thread only.
#pragma once

#include "application/ecrans/application_commune_graphique.h"
#include "foundation/base/textes_ressources.h"

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SConsoleDemarree, "Console d'administration des serveurs de données : démarrée. "
                                     "Les fenêtres de la console ne sont pas encore disponibles.");

class TApplicationAdminServeur : public TApplicationCommuneGraphique {
 public:
  // The identity, no execution context, the registry in non-strict removal
  // order; the TCP ports that no remote server may be given.
  TApplicationAdminServeur(IInformationApplication* identite, std::vector<uint16_t> portsInterdits);

  const std::vector<uint16_t>& PortsInterdits() const { return FPortsInterdits; }

 protected:
  // After the graphical level: the dynamic options editor (the plain list
  // editor) under IEditeurOptionsDynamiques. Finaliser removes it first.
  void Initialiser() override;
  void Finaliser() override;
  void Demarrer() override;

  IPtr<IAttente> CreerAttente() override;
  bool ChargerPoliceIcones() override;
  IPtr<IGestionMessageSimple> CreerGestionMessageSimple() override;
  IPtr<IGestionSkin> CreerGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire) override;
  IPtr<IAdminJournalEvenement> CreerJournalOperations(IDossierSpecial* dossiers) override;

 private:
  std::vector<uint16_t> FPortsInterdits;
};

}  // namespace orvane
