// The delegation's places and screens installed for a test's life, emptied
// afterwards, so that no maker of a test outlives it.
//
//   test::TEcransDelegationInstalles ecrans;   // a fixture's member, before the server's model
#pragma once

#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "console/serveurs/gestion_serveur_administre_velmo.h"
#include "delegation/delegation_authentification_as.h"
#include "delegation/ecrans/page_delegation_authentification.h"

namespace orvane::test {

class TEcransDelegationInstalles {
 public:
  TEcransDelegationInstalles() {
    DeclarerClassesDelegationAS();
    InstallerEcransDelegationAuthentification();
  }
  ~TEcransDelegationInstalles() {
    InstallerLanceurImportCertificatEleve({});
    InstallerCreationFicheConfigurationCas({});
    InstallerCreationFrameCasKelSimple({});
    for (const auto protocole : {TypeDelegationAuthentification::daCAS, TypeDelegationAuthentification::daSAML,
                                 TypeDelegationAuthentification::daWsFed})
      InstallerCreationFournisseurFrameParametres(protocole, {});
    for (uint8_t genre : {gdCas, gdWsFederation, gdSaml2}) InstallerCreationFournisseurDelegation(genre, {});
    InstallerCreationGestionnaire(gstDelegationsAuthentification, {});
    InstallerCreationInstanciateurPageDelegation({});
  }
  TEcransDelegationInstalles(const TEcransDelegationInstalles&) = delete;
  TEcransDelegationInstalles& operator=(const TEcransDelegationInstalles&) = delete;
};

}  // namespace orvane::test
