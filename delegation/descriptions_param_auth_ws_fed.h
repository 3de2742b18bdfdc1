// The type descriptions of the WS-Federation settings (param_auth_ws_fed.h),
// so that the integration contracts carry them: the claim URI per piece of
// identity, the claims offered, the group filters per kind of user, in the
// record's field order.
#pragma once

#include "delegation/param_auth_ws_fed.h"
#include "serialisation/typeinfo/infos_type.h"
#include "serialisation/typeinfo/tableaux_statiques.h"

#include <QList>
#include <QString>

OV_DECRIRE_TABLEAU_DYNAMIQUE("TStringDynArray", QList<QString>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TClaimDynArray", QList<orvane::TypeClaim>)
OV_DECRIRE_TABLEAU_STATIQUE(orvane::TypeNamespacesAttributs, "TypeNamespacesAttributs", QString,
                            orvane::InfosTypeDe<orvane::TypeAttributUtilisateurWsFed>(), 1)
OV_DECRIRE_ENREGISTREMENT(orvane::TypeFiltreValeursAttributWsFed, "TypeFiltreValeursAttributWsFed",
                          OV_CHAMP(orvane::TypeFiltreValeursAttributWsFed, Valeurs))
OV_DECRIRE_TABLEAU_STATIQUE(orvane::TypeFiltresGroupes, "TypeFiltresGroupes", orvane::TypeFiltreValeursAttributWsFed,
                            orvane::InfosTypeDe<orvane::TypeProfilUtilisateurCas>(), 1)
OV_DECRIRE_ENREGISTREMENT(
    orvane::TypeParamAuthWsFed, "TypeParamAuthWsFed", OV_CHAMP(orvane::TypeParamAuthWsFed, FEmpreinteSHA1Chiffrement),
    OV_CHAMP(orvane::TypeParamAuthWsFed, FEntityId), OV_CHAMP(orvane::TypeParamAuthWsFed, RechercheParIdentite),
    OV_CHAMP(orvane::TypeParamAuthWsFed, LoginDirect), OV_CHAMP(orvane::TypeParamAuthWsFed, DirectToutLeTemps),
    OV_CHAMP(orvane::TypeParamAuthWsFed, DirectPasDeReponse),
    OV_CHAMP(orvane::TypeParamAuthWsFed, AccesInviteSansWsFed),
    OV_CHAMP(orvane::TypeParamAuthWsFed, NamespacesAttributs), OV_CHAMP(orvane::TypeParamAuthWsFed, Claims),
    OV_CHAMP(orvane::TypeParamAuthWsFed, FiltresGroupes), OV_CHAMP(orvane::TypeParamAuthWsFed, URLMetadataServeur),
    OV_CHAMP(orvane::TypeParamAuthWsFed, UrlLogin))
