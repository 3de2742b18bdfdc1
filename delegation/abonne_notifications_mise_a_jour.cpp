#include "delegation/abonne_notifications_mise_a_jour.h"

#include "foundation/base/format.h"

namespace orvane {

void TAbonneNotificationsMiseAJour::SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) {
  if (FReceveur && AIdentifiant == FReceveur->IdentifiantFichierMetadata())
    FReceveur->SurReponseFichierMetadata(AAMettreAJour);
}

void TAbonneNotificationsMiseAJour::SurErreur(const TGUID& AIdentifiant, const QString& /*AMessage*/) {
  if (FReceveur && AIdentifiant == FReceveur->IdentifiantFichierMetadata()) FReceveur->SurErreurFichierMetadata();
}

bool TAbonneNotificationsMiseAJour::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotifMiseAJourFichier>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<TAbonneNotificationsMiseAJour> AbonnerCopieMetadata(IReceveurMiseAJourMetadata* AReceveur,
                                                         IGestionnaireMiseAjourFichiers* AGestionnaire,
                                                         IFournisseurEmplacementMetadata* AFournisseurEmplacement,
                                                         const TGUID& AId, const QString& AFormatFichier) {
  IPtr<TAbonneNotificationsMiseAJour> abonne(Creer<TAbonneNotificationsMiseAJour>(AReceveur));
  if (AGestionnaire) AGestionnaire->Abonner(abonne.get());
  EnregistrerFichierMetadata(AGestionnaire, AFournisseurEmplacement, AId, AFormatFichier);
  return abonne;
}

void DesabonnerCopieMetadata(IGestionnaireMiseAjourFichiers* AGestionnaire, TAbonneNotificationsMiseAJour* AAbonne) {
  if (!AAbonne) return;
  if (AGestionnaire) AGestionnaire->Desabonner(AAbonne);
  AAbonne->Detacher();
}

bool CopieMetadataARelire(IGestionnaireMiseAjourFichiers* AGestionnaire, const TGUID& AId, bool AAMettreAJour,
                          QString& AFichier) {
  const bool premiere = AFichier.isEmpty();
  AFichier = AGestionnaire ? AGestionnaire->GetCheminFichier(AId) : QString();
  return premiere || AAMettreAJour;
}

void EnregistrerFichierMetadata(IGestionnaireMiseAjourFichiers* AGestionnaire,
                                IFournisseurEmplacementMetadata* AFournisseurEmplacement, const TGUID& AId,
                                const QString& AFormatFichier) {
  if (!AFournisseurEmplacement) return;
  const QString emplacement = AFournisseurEmplacement->GetEmplacement();
  if (!AGestionnaire || AId.IsNull()) return;
  AGestionnaire->EnregistrerFichier(AId, Format(AFormatFichier, {AId.ToString()}), emplacement, QString(), QString(),
                                    false, true);
}

void ChangerAdresseMetadata(IGestionnaireMiseAjourFichiers* AGestionnaire, const TGUID& AId, const QString& AUrl,
                            TypeStatutContactServeur& AStatut) {
  if (!AGestionnaire) return;
  if (AUrl.isEmpty()) {
    AGestionnaire->AffecterAdresses(AId, {});
    return;
  }
  AStatut = TypeStatutContactServeur::scs_EnCours;
  AGestionnaire->AffecterAdresses(AId, {AUrl});
  AGestionnaire->MettreAJourFichier(AId);
}

QString RafraichirCopieMetadata(IGestionnaireMiseAjourFichiers* AGestionnaire, const TGUID& AId, const QString& AUrl) {
  if (AUrl.isEmpty() || !AGestionnaire) return {};
  AGestionnaire->AffecterAdresses(AId, {AUrl});
  AGestionnaire->MettreAJourFichier(AId);
  return AGestionnaire->GetCheminFichier(AId);
}

}  // namespace orvane
