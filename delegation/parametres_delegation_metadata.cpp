/*
 * Keeps a parameter set tied to a metadata file that a file manager looks after. AbonnerMetadata
 * registers the set as a receiver under its identity, and the two Sur... callbacks then update the
 * contact status or start a new interpretation. The destructor withdraws the subscription, as the
 * receiver registered is this very object.
 */
#include "delegation/parametres_delegation_metadata.h"

#include <utility>

namespace orvane {

TParametresDelegationMetadata::TParametresDelegationMetadata(
    bool liberationAuto, TypeDelegationAuthentification protocole, const TGUID& idParametres, const QString& nom,
    const TGUID& idSourceIdentifiant, IAccesseurEspacesModesDeLogin* accesseur,
    IFournisseurEmplacementMetadata* fournisseurEmplacement, IGestionnaireMiseAjourFichiers* gestionnaireFichiers,
    IFournisseurAdressesService* fournisseurAdresses, QString formatFichier)
    : TParametresDelegationAuthentification(liberationAuto, protocole, accesseur),
      FGestionnaireFichiers(gestionnaireFichiers),
      FFournisseurEmplacement(fournisseurEmplacement),
      FFournisseurAdresses(fournisseurAdresses),
      FFormatFichier(std::move(formatFichier)) {
  // The identity has to be set here because the subscription, saving and address change below all
  // pass GetId() to find the file.
  TParametresDelegationAuthentification::Initialiser(idParametres, nom, idSourceIdentifiant);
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

void TParametresDelegationMetadata::ChangerAdresse(const QString& adresse) {
  ChangerAdresseMetadata(FGestionnaireFichiers.get(), GetId(), adresse, FStatutContactServeur);
}

void TParametresDelegationMetadata::SurReponseFichierMetadata(bool aMettreAJour) {
  if (CopieMetadataARelire(FGestionnaireFichiers.get(), GetId(), aMettreAJour, FFichierMetadata)) {
    InterpreterMetadata();
  } else {
    // Nothing needs rereading, so the status of the last interpretation is restored. After an
    // error set scs_Erreur, for example, such a reply brings back FStatutInterprete.
    FStatutContactServeur = FStatutInterprete;
  }
}

void TParametresDelegationMetadata::SurErreurFichierMetadata() {
  // Only the contact status changes; FStatutInterprete is left alone so that a later reply can
  // restore it.
  FStatutContactServeur = TypeStatutContactServeur::scs_Erreur;
}

}  // namespace orvane
