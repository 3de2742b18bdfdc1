#include "delegation/parametres_delegation_metadata.h"

#include <utility>

namespace orvane {

TParametresDelegationMetadata::TParametresDelegationMetadata(
    bool liberationAuto, TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, const QString& ANom,
    const TGUID& AIdSourceIdentifiant, IAccesseurEspacesModesDeLogin* AAccesseur,
    IFournisseurEmplacementMetadata* AFournisseurEmplacement, IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
    IFournisseurAdressesService* AFournisseurAdresses, QString AFormatFichier)
    : TParametresDelegationAuthentification(liberationAuto, AProtocole, AAccesseur),
      FGestionnaireFichiers(AGestionnaireFichiers),
      FFournisseurEmplacement(AFournisseurEmplacement),
      FFournisseurAdresses(AFournisseurAdresses),
      FFormatFichier(std::move(AFormatFichier)) {
  TParametresDelegationAuthentification::Initialiser(AIdParametres, ANom, AIdSourceIdentifiant);
}

TParametresDelegationMetadata::~TParametresDelegationMetadata() {
  DesabonnerCopieMetadata(FGestionnaireFichiers.get(), FAbonne.get());
}

void TParametresDelegationMetadata::AbonnerMetadata() {
  FAbonne = AbonnerCopieMetadata(static_cast<IReceveurMiseAJourMetadata*>(this), FGestionnaireFichiers.get(),
                                 FFournisseurEmplacement.get(), GetId(), FFormatFichier);
}

void TParametresDelegationMetadata::EnregistrerMetadata() {
  EnregistrerFichierMetadata(FGestionnaireFichiers.get(), FFournisseurEmplacement.get(), GetId(), FFormatFichier);
}

void TParametresDelegationMetadata::ChangerAdresse(const QString& AAdresse) {
  ChangerAdresseMetadata(FGestionnaireFichiers.get(), GetId(), AAdresse, FStatutContactServeur);
}

void TParametresDelegationMetadata::SurReponseFichierMetadata(bool AAMettreAJour) {
  if (CopieMetadataARelire(FGestionnaireFichiers.get(), GetId(), AAMettreAJour, FFichierMetadata)) {
    InterpreterMetadata();
  } else {
    FStatutContactServeur = FStatutInterprete;
  }
}

void TParametresDelegationMetadata::SurErreurFichierMetadata() {
  FStatutContactServeur = TypeStatutContactServeur::scs_Erreur;
}

}  // namespace orvane
