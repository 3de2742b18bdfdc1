// The type descriptions that the delegation management service carries:
// the CAS settings (param_auth_cas.h) in the record's field order, and the
// array of delegation objects that a server sends, each travelling as the
// serialisable object it is (delegation_authentification_as.h).
#pragma once

#include "delegation/delegation_authentification_as.h"
#include "delegation/descriptions_param_auth_ws_fed.h"
#include "delegation/param_auth_cas.h"
#include "serialisation/typeinfo/infos_interface.h"
#include "serialisation/typeinfo/infos_type.h"
#include "serialisation/typeinfo/tableaux_statiques.h"

#include <QList>

namespace orvane {

// The delegation objects of a server, one per protocol it handles.
using TDelegationAuthentificationASDynArray = QList<IPtr<IDelegationAuthentificationAS>>;

}  // namespace orvane

OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IDelegationAuthentificationAS, "IDelegationAuthentificationAS",
                                   "DelegationAuthentificationAS")
OV_DECRIRE_TABLEAU_DYNAMIQUE("TDelegationAuthentificationASDynArray", orvane::TDelegationAuthentificationASDynArray)
OV_DECRIRE_TABLEAU_STATIQUE(orvane::TypeNomsAttributsCas, "TypeNomsAttributsCas", QString,
                            orvane::InfosTypeDe<orvane::TypeAttributUtilisateurCas>(), 1)
OV_DECRIRE_ENREGISTREMENT(orvane::TypeFiltreValeursAttributCas, "TypeFiltreValeursAttributCas",
                          OV_CHAMP(orvane::TypeFiltreValeursAttributCas, Valeurs))
OV_DECRIRE_TABLEAU_STATIQUE(orvane::TypeFiltresCategoriesCas, "TypeFiltresCategoriesCas",
                            orvane::TypeFiltreValeursAttributCas,
                            orvane::InfosTypeDe<orvane::TypeProfilUtilisateurCas>(), 1)
OV_DECRIRE_ENREGISTREMENT(
    orvane::TypeParamAuthCas, "TypeParamAuthCas", OV_CHAMP(orvane::TypeParamAuthCas, IDModeleConfig),
    OV_CHAMP(orvane::TypeParamAuthCas, ModelePersonnalisee), OV_CHAMP(orvane::TypeParamAuthCas, LoginDirect),
    OV_CHAMP(orvane::TypeParamAuthCas, AccesInviteSansCAS), OV_CHAMP(orvane::TypeParamAuthCas, DirectToutLeTemps),
    OV_CHAMP(orvane::TypeParamAuthCas, DirectPasDeReponse), OV_CHAMP(orvane::TypeParamAuthCas, ConfigStandard),
    OV_CHAMP(orvane::TypeParamAuthCas, UrlServeurCas), OV_CHAMP(orvane::TypeParamAuthCas, UrlLoginCas),
    OV_CHAMP(orvane::TypeParamAuthCas, UrlValidationCas), OV_CHAMP(orvane::TypeParamAuthCas, ModePremiereConnexion),
    OV_CHAMP(orvane::TypeParamAuthCas, UtiliserAttributLogin), OV_CHAMP(orvane::TypeParamAuthCas, NomsAttributs),
    OV_CHAMP(orvane::TypeParamAuthCas, IdentifiantIntegrateur), OV_CHAMP(orvane::TypeParamAuthCas, FiltresCategories),
    OV_CHAMP(orvane::TypeParamAuthCas, ActiverEMail), OV_CHAMP(orvane::TypeParamAuthCas, AdresseEMail),
    OV_CHAMP(orvane::TypeParamAuthCas, ErreursAEnvoyer))
