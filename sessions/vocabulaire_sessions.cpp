/*
 * Maps a login mode or a connection status to its caption with a switch that loads the matching
 * resource text.
 */
#include "sessions/vocabulaire_sessions.h"

namespace orvane {

QString LibelleModeDeLogin(TypeModeDeLogin mode) {
  switch (mode) {
    case TypeModeDeLogin::ML_ModeAdministratif: return SModeAdministratif.Charger();
    case TypeModeDeLogin::ML_ModeEnseignant: return SModeEnseignant.Charger();
    case TypeModeDeLogin::ML_VieScolaire: return SModeVieScolaire.Charger();
  }
  // Reached when no case matched, since the switch has no default.
  return SModeDeLoginInconnu.Charger();
}

QString LibelleStatutConnexion(TypeStatutConnexion statut) {
  switch (statut) {
    // Full and restricted modification share one caption.
    case TypeStatutConnexion::AutoriseModif:
    case TypeStatutConnexion::AutoriseModifRestreinte: return SConnecteEnModification.Charger();
    case TypeStatutConnexion::AutoriseConsult: return SConnecteEnConsultation.Charger();
    default: return SConnexionEnCours.Charger();
  }
}

}  // namespace orvane
