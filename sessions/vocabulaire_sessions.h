// The captions of the session vocabularies declared in the contract
// contrats/sessions.contrat: how a user logged in and the state of a
// session's connection, as lists of sessions show them.
//
//   LibelleModeDeLogin(TypeModeDeLogin::ML_VieScolaire);        // "Vie Scolaire"
//   LibelleStatutConnexion(TypeStatutConnexion::DemandeAdmin);  // "Connexion en cours"
#pragma once

#include "contrats/sessions_contrat.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SModeAdministratif, "Administratif");
OV_TEXTE_RESSOURCE(SModeEnseignant, "Enseignant");
OV_TEXTE_RESSOURCE(SModeVieScolaire, "Vie Scolaire");
OV_TEXTE_RESSOURCE(SModeDeLoginInconnu, "???");
OV_TEXTE_RESSOURCE(SConnecteEnModification, "Connecté en modification");
OV_TEXTE_RESSOURCE(SConnecteEnConsultation, "Connecté en consultation");
OV_TEXTE_RESSOURCE(SConnexionEnCours, "Connexion en cours");

// The ordinal of a TypeGenreEspace value where spaces travel as numbers.
using TypeOrdinalEspace = uint8_t;

// The caption of a login mode; "???" for a value outside the enumeration
// (a peer's byte is not checked before it is shown).
QString LibelleModeDeLogin(TypeModeDeLogin mode);
// The caption of a connection status; "Connexion en cours" for every value
// without a caption of its own.
QString LibelleStatutConnexion(TypeStatutConnexion statut);

}  // namespace orvane
