// The timetable product's server model (TGestionServeurAdministreServeurVelmo):
// what the product gives the family's model, namely its delegation
// providers, its delegation page, its two page options, its option wrapper
// and the parameters of its server's system service.
//
//   IPtr<IParametresServicesNT> p = CreerParametresServiceVelmo(identite, guid, programme);
//   p->GetIdentifiant();   // "ServeurVelmo<v1><v2>Service<CRC of the GUID>"
//
// The delegation providers come from the delegation folder, which fills
// their places (InstallerCreationFournisseurDelegation) before the console
// runs. Main thread only.
#pragma once

#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_systeme/parametres_service.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SServiceServeurVelmo, "Service du Serveur Velmo");
OV_TEXTE_RESSOURCE(SExplicationPageDelegation,
                   "Cochez les délégations à activer afin de définir la délégation de chaque mode de connexion.");
OV_TEXTE_RESSOURCE(SGenreDelegationInconnu, "Genre de délégation inconnu : %d");
OV_TEXTE_RESSOURCE(SServeurSansGUID,
                   "Ce serveur n'est pas identifié par un GUID : son service système ne peut pas être nommé.");

// The stems of the names of the product's system services.
inline constexpr char16_t kRacineIdentifiantServiceVelmo[] = u"ServeurVelmo";
inline constexpr char16_t kRacineTitreServiceVelmo[] = u"Velmo Serveur";

// The delegation protocols that the product offers.
enum TypeGenreDelegation : uint8_t {
  gdCas = 1,
  gdWsFederation = 2,
  gdSaml2 = 4,
};

class TGestionServeurAdministreServeurVelmo;

// The maker of a protocol's delegation provider, given the model.
using TCreationFournisseurDelegation = std::function<IPtr<IInterface>(TGestionServeurAdministreServeurVelmo*)>;
// Installs the maker of a protocol (gdCas, gdWsFederation or gdSaml2; an
// empty one empties the place) and returns the previous one; another
// protocol raises EArgumentException (SGenreDelegationInconnu).
TCreationFournisseurDelegation InstallerCreationFournisseurDelegation(uint8_t genre,
                                                                      TCreationFournisseurDelegation creation);

// The suffix of the system service's title: the CRC (old variant) of the
// server's GUID in upper-case hexadecimal, bracketed, after the instance
// text when there is one.
QString SuffixeServiceVelmo(uint32_t crc, const QString& instance = QString());
// The parameters of the system service of the server of that GUID: its
// name and title come from the product stems, the product version and the
// CRC of the GUID, its arguments carry the GUID. A text that is not a GUID
// in braces raises EArgumentException (SServeurSansGUID).
IPtr<IParametresServicesNT> CreerParametresServiceVelmo(IInformationApplication* identite, const QString& guid,
                                                        const QString& executable, const QString& instance = QString());

class TGestionServeurAdministreServeurVelmo : public TGestionServeurAdministreServeurTremline {
 public:
  using TGestionServeurAdministreServeurTremline::TGestionServeurAdministreServeurTremline;

  // From the place of gdCas, gdWsFederation or gdSaml2; none for another value.
  IPtr<IInterface> FournisseurDelegation(uint8_t genre) override;
  int32_t OptionsPageSauvegarde() override { return kOptionsPageSauvegardeVelmo; }
  int32_t OptionsPageSecurite() override { return kOptionsPageSecuriteVelmo; }
  // The family's wrappers, then the product's.
  TypeWrappersOptionsDynamiques OptionsDynamiquesServeur() override;
  // Over the model and its pages' services, for the administrative and the
  // teacher login modes, with the page's explanation.
  IPtr<IInstanciateurFrameAS> InstanciateurPageDelegation() override;
  // A new TFournisseurInfosFichierServeurVelmo.
  IPtr<IFournisseurInfosFichier> FournisseurInfosFichier() override {
    return IPtr<IFournisseurInfosFichier>(Creer<TFournisseurInfosFichierServeurVelmo>());
  }
  // From the expected identity, the execution context's GUID and the
  // server's program; raises SServeurSansGUID without a context named by a GUID.
  IPtr<IParametresServicesNT> CreerParametresServiceWindows() override;
};

}  // namespace orvane
