#include "delegation/delegations_authentification.h"

#include "application/messages/monsieur_fiche.h"
#include "console/gestion_serveur_administre_velmo.h"

namespace orvane {

namespace {

IPtr<IInstanciateurFournisseurInformationDelegation> FournisseurDe(TGestionServeurAdministreServeurTremline* modele,
                                                                   uint8_t genre) {
  return Interroger<IInstanciateurFournisseurInformationDelegation>(modele->FournisseurDelegation(genre));
}

template <class TFrame, class TInformations>
TCreationFournisseurDelegation CreationFournisseur() {
  return [](TGestionServeurAdministreServeurVelmo* modele) {
    return IPtr<IInterface>(static_cast<IInstanciateurFournisseurInformationDelegation*>(
        Creer<TFrame>(modele, modele->MonsieurFiche(), ClasseDe<TInformations>())));
  };
}

}  // namespace

TFournisseurFrameParametresDelegation::TFournisseurFrameParametresDelegation(uint8_t genre,
                                                                             TGestionServeurAdministre* modele,
                                                                             IMonsieurFiche* fiches,
                                                                             TClass classeInformations)
    : TObjetInterfacable(true),
      FGenre(genre),
      FModele(modele),
      FMonsieurFiche(fiches),
      FClasseInformations(classeInformations) {}

TFournisseurFrameParametresDelegation::~TFournisseurFrameParametresDelegation() = default;

QString TFournisseurFrameParametresDelegation::ProduitConsole() {
  return FModele ? FModele->ProduitConsole() : QString();
}

IMonsieurFiche* TFournisseurFrameParametresDelegation::MonsieurFiche() const { return FMonsieurFiche.get(); }

bool TFournisseurFrameParametresDelegation::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurFournisseurInformationDelegation>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TGestionASDelegationsAuthentification::TGestionASDelegationsAuthentification(
    TGestionServeurAdministre* modele, IInstanciateurFournisseurInformationDelegation* cas,
    IInstanciateurFournisseurInformationDelegation* wsFederation, IInstanciateurFournisseurInformationDelegation* aucun,
    IInstanciateurFournisseurInformationDelegation* saml2)
    : TObjetInterfacable(false), FModele(modele), FFournisseurs{cas, wsFederation, aucun, saml2} {
  modele->EnregistrerObjet(this, false, false, true);
}

TGestionASDelegationsAuthentification::~TGestionASDelegationsAuthentification() = default;

IInstanciateurFournisseurInformationDelegation* TGestionASDelegationsAuthentification::Fournisseur(
    uint8_t genre) const {
  if (genre < 1 || genre > FFournisseurs.size()) return nullptr;
  return FFournisseurs[genre - 1].get();
}

void InstallerDelegationAuthentification() {
  InstallerCreationFournisseurDelegation(gdCas,
                                         CreationFournisseur<TFournisseurFrameParametresDelegationCasKel,
                                                             TInstanciateurFournisseurInformationsCasKelSimple>());
  InstallerCreationFournisseurDelegation(
      gdWsFederation,
      CreationFournisseur<TFournisseurFrameParametresDelegationWsFedKel, TInstanciateurFournisseurInformationsWsFed>());
  InstallerCreationFournisseurDelegation(
      gdSaml2,
      CreationFournisseur<TFournisseurFrameParametresDelegationSamlKel, TInstanciateurFournisseurInformationsSaml>());
  InstallerCreationGestionnaire(gstDelegationsAuthentification, [](TGestionServeurAdministreServeurTremline* modele) {
    Creer<TGestionASDelegationsAuthentification>(modele, FournisseurDe(modele, 1).get(), FournisseurDe(modele, 2).get(),
                                                 nullptr, FournisseurDe(modele, 4).get());
  });
}

}  // namespace orvane
