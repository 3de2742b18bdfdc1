/*
 * Builds the plain data holders behind the console's server bar: an entity with its name and the
 * application's identity, the entity of the remote list with its services and captions, and the
 * banner factory. They store what they are given and hand it back through accessors; the identity
 * alone is looked up, in the extension registry.
 */
#include "console/entite_administrable.h"

#include "application/gestion_traitement_differe.h"
#include "console/liste_serveurs_administres_a_distance.h"
#include "console/verrouillage_administration_authentification.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <utility>

namespace orvane {

TEntiteAdministrable::TEntiteAdministrable(const QString& nom) : TObjetInterfacable(true), FNom(nom) {
  // The answer is not tested: the entity is built even when no identity is registered, so callers
  // must expect a null InformationApplication().
  TSingletonDictionnaireExtensions::TryGetExtension(FIdentite);
}

TEntiteAdministrableListeServeursADistance::TEntiteAdministrableListeServeursADistance(
    IVerrouillageAdministrationAuthentification* verrouillage, IGestionTraitementDiffere* traitements,
    const QString& nom, const QString& titrePage, const QString& imageAjout, const QString& imageServeur,
    IListeServeursAdministresADistance* liste, uint16_t portParDefaut, const QString& titreListe,
    const QString& libelleNouvelleLigne)
    : TEntiteAdministrable(nom),
      FVerrouillage(verrouillage),
      FTraitements(traitements),
      FListe(liste),
      FTitrePage(titrePage),
      FImageAjout(imageAjout),
      FImageServeur(imageServeur),
      FPortParDefaut(portParDefaut),
      FTitreListe(titreListe),
      FLibelleNouvelleLigne(libelleNouvelleLigne) {}

// Defined here because the header only declares the three interfaces, and releasing the IPtr
// members needs their full types.
TEntiteAdministrableListeServeursADistance::~TEntiteAdministrableListeServeursADistance() = default;

IListeServeursAdministresADistance* TEntiteAdministrableListeServeursADistance::Liste() const { return FListe.get(); }

IVerrouillageAdministrationAuthentification* TEntiteAdministrableListeServeursADistance::Verrouillage() const {
  return FVerrouillage.get();
}

TInstanciateurFrameBandeauListeServeursADistance::TInstanciateurFrameBandeauListeServeursADistance(
    TypeActionAPropos aPropos, const QString& titre)
    : TObjetInterfacable(true), FAPropos(std::move(aPropos)), FTitre(titre) {}

bool TInstanciateurFrameBandeauListeServeursADistance::GetInterface(const TGUID& iid, void** objet) {
  // The factory's own interface is tried first, then those of the base class.
  return RepondreInterfaces<IInstanciateurFrameAdminServeur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
