// What the update settings page shows and sends, without its widgets: the
// status line of the link to the update service (sentence, colour, the
// link that starts a stopped service, the buttons' state), the automatic
// update options as the page shows them for given parameters and mode,
// the parameters read back from the controls, and the best-version line.
// The page's frame only copies these into its controls.
//
//   const TypeLigneEtatConfigMaj l = LigneEtatConfigMaj(eclmConnecteSansInternet, u"Console"_qs, false);
//   label->setText(l.Texte);   // "Console est connecté au service de mise à jour, mais ..."
//
// Stateless.
#pragma once

#include "contrats/interface_client_bas_niveau_svc_maj.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SServiceMajInaccessible, "%s ne parvient pas à accéder au service de mise à jour.");
OV_TEXTE_RESSOURCE(SServiceMajSansInternet,
                   "%s est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à internet.");
OV_TEXTE_RESSOURCE(SServiceMajConnecte, "%s est connecté au service de mise à jour.");
OV_TEXTE_RESSOURCE(SServiceMajArrete, "Le service de mise à jour est arrêté.");
OV_TEXTE_RESSOURCE(SDemarrerServiceMaj, "Démarrer le service de mise à jour");
OV_TEXTE_RESSOURCE(SMajChaqueDemarrage, "Mettre à jour à chaque démarrage de %s");
OV_TEXTE_RESSOURCE(SMajChaqueConnexion, "Mettre à jour à chaque connexion");
OV_TEXTE_RESSOURCE(SMiseAJourPlusRecente,
                   "Il existe une mise à jour plus récente : %s, nous vous recommandons de l'installer.");

// The colours of the status line (RGB in the system's BGR order).
inline constexpr uint32_t kCouleurEtatMajRouge = 255;
inline constexpr uint32_t kCouleurEtatMajOrange = 42495;
inline constexpr uint32_t kCouleurEtatMajVert = 32768;

// The link to the update service as the page finds it.
enum TypeEtatLienConfigMaj : uint8_t {
  eclmServiceArrete,         // the machine's service is known and stopped
  eclmNonPret,               // the client is not ready
  eclmConnecteSansInternet,  // ready, but the service cannot reach its server
  eclmConnecte,              // ready
};

struct TypeLigneEtatConfigMaj {
  QString Texte;  // empty: the line is hidden
  uint32_t Couleur = 0;
  bool LienDemarrer = false;  // the link that starts the service is shown
  bool BoutonsActifs = true;
};

// The line; the plain "connected" sentence is shown in expert mode only.
TypeLigneEtatConfigMaj LigneEtatConfigMaj(TypeEtatLienConfigMaj etat, const QString& nomApplication, bool modeExpert);

// The options' controls for the parameters.
struct TypeAffichageOptionsMaj {
  bool GroupeVisible = false;  // gbMajAutomatique (expert mode)
  bool PanneauHeureFixeVisible = false;
  bool DesQuePossibleVisible = false;
  bool DemarrageVisible = false;
  bool Automatique = false;  // the group's check box, cbMajHeureFixe and cbMajDesQuePossible
  bool RadioHeureFixe = false;
  bool RadioDesQuePossible = false;
  bool Demarrage = false;
  QString LibelleDemarrage;
  QString Heure;  // the fixed hour as a time of day
  bool HeureActive = false;
  bool RadiosActifs = false;
};

TypeAffichageOptionsMaj AffichageOptionsMaj(const TypeParamClientSvcMaj& param, bool modeExpert,
                                            const QString& nomApplication);

// The ticks of the controls, as the page reads them back.
struct TypeSaisieOptionsMaj {
  bool Groupe = false;
  bool RadioHeureFixe = false;
  bool HeureFixe = false;  // cbMajHeureFixe
  bool DesQuePossible = false;
  bool Demarrage = false;
};

// The parameters of the controls: heureFixe and derniereVersion are those
// of the parameters shown, heure the hour in minutes after midnight.
TypeParamClientSvcMaj ParametresSaisisMaj(const TypeSaisieOptionsMaj& saisie, bool modeExpert, bool heureFixe,
                                          bool derniereVersion, int32_t heure);

// The best-version line: empty unless the best version is newer than the
// running one, whose commercial name (four numbers, without the product) it names.
QString LigneMeilleureVersion(IInformationApplication* identite, const TypeVersion& meilleure);

}  // namespace orvane
