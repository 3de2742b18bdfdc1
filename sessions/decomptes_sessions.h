// The records of the lists and counts of sessions that a session manager
// answers (IGestionSessionsUtilisateurs, operations ExisteSession to
// GetDecompteSurveillanceSessions): the display rows of client sessions, the
// counts of client sessions by kind of client application and the counts
// grouped by product and space (TypeDecompteSessions lives in contrats/).
#pragma once

#include "contrats/decompte_sessions.h"
#include "contrats/sessions_contrat.h"
#include "foundation/base/guid.h"
#include "foundation/services_application/information_application.h"
#include "foundation/values/date_time.h"

#include <QString>

#include <cstdint>

namespace orvane {

// One row of a list of sessions; the fields of the other kind of client are empty or zero.
struct TypeAffichageSession {
  TGUID IdSession;
  TGUID IdInterlocuteur;
  uint32_t IdentUtilisateur = 0;
  bool ConnexionDirecte = false;  // executable clients
  TGUID IdentifiantPasserelle;    // executable clients
  TDateTime HeureCreation = 0;
  QString NomPoste;                                             // executable clients
  QString NomEspace;                                            // HTTP clients
  TypeProduitOrvane GenreProduit = POV_NONASSIGNE;              // executable clients
  TypeGenreApplicationOrvane GenreApplication = GAI_Monoposte;  // executable clients
  QString StrVersion;                                           // executable clients
  TypeStatutConnexion Statut = TypeStatutConnexion::AutoriseModif;
  uint8_t GetGenreIndividuGUC = 0;
  QString StrIdentite;  // the identity's text for presentation code 3
};

// The sessions of one product and one space (or login mode).
struct TypeDecompteSurveillanceSessions {
  QString Produit;
  QString Espace;
  bool ClientLourd = false;
  int32_t Nombre = 0;
  friend bool operator==(const TypeDecompteSurveillanceSessions&, const TypeDecompteSurveillanceSessions&) = default;
};

}  // namespace orvane
