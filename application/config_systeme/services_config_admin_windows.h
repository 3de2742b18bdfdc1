// The services tab of the configuration window, without widgets: the list of
// the maker's services with their state and start mode, the selection that
// the window hands over, what the start, stop and delete commands offer for
// that selection, and the commands themselves, which ask first, act only on
// the services in the right state and stop at the first failure. It also
// runs the service action that the configuration's parameters ask for.
//
//   TServicesConfigAdminWindows services(true, nullptr, [&] { config.Actualiser(); });
//   services.ActualiserServices();
//   services.DefinirSelection({0, 2});
//   if (services.EtatArreter().Actif) services.ArreterServices();
//
// Messages and questions go through the simple-message service of the
// registry given (the application's when none). Main thread only.
#pragma once

#include "application/config_systeme/param_config_admin_windows.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/systeme/attente.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class TDictionnaireExtensions;

OV_TEXTE_RESSOURCE(SServicesSelectionnes, "%d services sélectionnés");
OV_TEXTE_RESSOURCE(SLancerLeService, "Lancer le service");
OV_TEXTE_RESSOURCE(SLancerLesServices, "Lancer les services");
OV_TEXTE_RESSOURCE(SArreterLeService, "Arrêter le service");
OV_TEXTE_RESSOURCE(SArreterLesServices, "Arrêter les services");
OV_TEXTE_RESSOURCE(SSupprimerLeService, "Supprimer le service");
OV_TEXTE_RESSOURCE(SSupprimerLesServices, "Supprimer les services");
OV_TEXTE_RESSOURCE(SDemarrerServiceQuestion, "Voulez-vous vraiment démarrer le service %s ?");
OV_TEXTE_RESSOURCE(SDemarrerServicesQuestion, "Voulez-vous vraiment démarrer les services ?");
OV_TEXTE_RESSOURCE(SArreterServiceQuestion, "Voulez-vous vraiment arrêter le service %s ?");
OV_TEXTE_RESSOURCE(SArreterServicesQuestion, "Voulez-vous vraiment arrêter les services ?");
OV_TEXTE_RESSOURCE(SSupprimerServiceQuestion, "Voulez-vous vraiment supprimer le service %s ?");
OV_TEXTE_RESSOURCE(SSupprimerServicesQuestion, "Voulez-vous vraiment supprimer les services ?");
OV_TEXTE_RESSOURCE(SOperationServiceTarde,
                   "L'opération sur le service %s tarde à être effectuée.\r\nPeut-être s'agit-il d'un message "
                   "bloquant sur le service dans l'attente d'une réponse ?");
OV_TEXTE_RESSOURCE(SServiceEnMiseAJour,
                   "L'application associée au service %s est en cours de mise à jour.\r\n\r\nVeuillez patienter");
OV_TEXTE_RESSOURCE(SNombreMaxInstancesAtteint,
                   "Le nombre maximum d'instances de cette application est atteint sur ce poste");
OV_TEXTE_RESSOURCE(SDeuxServeursMemeLigne, "Impossible de lancer 2 serveurs avec la même ligne de commande.");
OV_TEXTE_RESSOURCE(SOperationServiceImpossible, "L'opération sur le service %s n'a pas pu être effectuée !");
OV_TEXTE_RESSOURCE(SServiceInstalle, "Le service Windows %s a bien été installé. Vous pouvez le démarrer.");
OV_TEXTE_RESSOURCE(SServiceDesinstalle, "Le service Windows %s a bien été désinstallé.");
OV_TEXTE_RESSOURCE(SRenouvelerOperation, "Veuillez renouveler l'opération plus tard.");

// The requested states of ChangerEtatService.
inline constexpr uint32_t kEtatServiceSupprime = 0;
inline constexpr uint32_t kEtatServiceArrete = 1;
inline constexpr uint32_t kEtatServiceDemarre = 4;

// Colours of the state text (blue, green, red bytes).
inline constexpr int32_t kCouleurEtatArrete = 255;
inline constexpr int32_t kCouleurEtatDemarre = 0x8000;
inline constexpr int32_t kCouleurEtatEnAttente = 33023;

class TServicesConfigAdminWindows {
 public:
  // The panel under the list for the selection.
  struct TypePanneauSelection {
    QString Executable;
    bool ExecutableActif = false;
    QString Description;
    bool operator==(const TypePanneauSelection&) const = default;
  };
  // Whether a command is offered, and its caption.
  struct TypeEtatAction {
    bool Actif = false;
    QString Libelle;
    bool operator==(const TypeEtatAction&) const = default;
  };

  // actualiser reloads the whole window after a change of state (the
  // services' own reload when none).
  TServicesConfigAdminWindows(bool administrateur, TDictionnaireExtensions* dictionnaire,
                              std::function<void()> actualiser = {});

  // The wait through which state changes pause (a blocking one when none).
  void DefinirAttente(IAttente* attente) { FAttente = attente; }

  // Reloads the maker's services and selects again those still there.
  void ActualiserServices();
  const std::vector<TypeInfosServiceNT>& Services() const { return FServices; }

  // The selected rows, in any order (kept sorted; rows outside are dropped).
  void DefinirSelection(std::vector<size_t> lignes);
  const std::vector<size_t>& Selection() const { return FSelection; }

  TypePanneauSelection PanneauSelection() const;
  TypeEtatAction EtatLancer() const;
  TypeEtatAction EtatArreter() const;
  TypeEtatAction EtatSupprimer() const;

  // The colour of a state's text; the list's font colour for another state.
  static int32_t CouleurEtat(uint32_t etat, int32_t couleurPolice);

  // Ask, then act on each selected service in the right state, in the order
  // of the list, stopping at the first failure.
  void LancerServices();
  void ArreterServices();
  void SupprimerServices();

  // Brings the service to the state (0 delete, 1 stop, 4 start), reloads,
  // and tells the user why when it failed.
  bool ChangerEtatService(const TypeInfosServiceNT& service, uint32_t etat);
  // The same for a service read by its name; false when it cannot be read.
  bool ChangerEtatServiceParIdentifiant(const QString& identifiant, uint32_t etat);
  // Carries out a service action of the configuration's parameters; unless
  // silent, tells a failure and (unless sansMessageReussite) a success.
  bool ExecuterActionService(const TypeParamGestionServiceWindows& action, bool silencieux, bool sansMessageReussite);

 private:
  // The selected services in one of the states, copied, in list order.
  std::vector<TypeInfosServiceNT> Selectionnes(bool (*etatVoulu)(uint32_t)) const;
  void Agir(bool (*etatVoulu)(uint32_t), uint32_t etat, const TexteRessource& question1,
            const TexteRessource& questionN);
  int32_t Message(const QString& texte);

  bool FAdministrateur;
  TDictionnaireExtensions* FDictionnaire;
  std::function<void()> FActualiser;
  IAttente* FAttente = nullptr;
  // While a silent service action runs: no message at all.
  bool FSilencieux = false;
  std::vector<TypeInfosServiceNT> FServices;
  std::vector<size_t> FSelection;
};

}  // namespace orvane
