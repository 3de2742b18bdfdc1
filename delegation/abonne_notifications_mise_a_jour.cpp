/*
 * Links a metadata parameter set to its file manager. Subscribing creates the notification object
 * and then registers the copy; from then on the manager's notices reach the set through that
 * object, filtered by identifier, until it is detached. The other functions give the manager a new
 * address or tell the set whether its copy must be read again. The manager is optional in these
 * functions, so each one tests it before use.
 */
#include "delegation/abonne_notifications_mise_a_jour.h"

#include "foundation/base/format.h"

namespace orvane {

void TAbonneNotificationsMiseAJour::SurReponse(const TGUID& identifiant, bool aMettreAJour) {
  // The receiver is tested first because Detacher sets it to null. Its identifier is asked again
  // for each notice, so no copy of it is kept here.
  if (FReceveur && identifiant == FReceveur->IdentifiantFichierMetadata())
    FReceveur->SurReponseFichierMetadata(aMettreAJour);
}

void TAbonneNotificationsMiseAJour::SurErreur(const TGUID& identifiant, const QString& /*message*/) {
  if (FReceveur && identifiant == FReceveur->IdentifiantFichierMetadata()) FReceveur->SurErreurFichierMetadata();
}

bool TAbonneNotificationsMiseAJour::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotifMiseAJourFichier>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<TAbonneNotificationsMiseAJour> AbonnerCopieMetadata(IReceveurMiseAJourMetadata* receveur,
                                                         IGestionnaireMiseAjourFichiers* gestionnaire,
                                                         IFournisseurEmplacementMetadata* fournisseurEmplacement,
                                                         const TGUID& id, const QString& formatFichier) {
  IPtr<TAbonneNotificationsMiseAJour> abonne(Creer<TAbonneNotificationsMiseAJour>(receveur));
  // Subscribed before the copy is registered, so that a notice raised during the registration
  // already finds its subscriber.
  if (gestionnaire) gestionnaire->Abonner(abonne.get());
  EnregistrerFichierMetadata(gestionnaire, fournisseurEmplacement, id, formatFichier);
  return abonne;
}

void DesabonnerCopieMetadata(IGestionnaireMiseAjourFichiers* gestionnaire, TAbonneNotificationsMiseAJour* abonne) {
  if (!abonne) return;
  if (gestionnaire) gestionnaire->Desabonner(abonne);
  // Done even without a manager: whoever still holds a reference to the subscriber can no longer
  // reach the receiver through it.
  abonne->Detacher();
}

bool CopieMetadataARelire(IGestionnaireMiseAjourFichiers* gestionnaire, const TGUID& id, bool aMettreAJour,
                          QString& fichier) {
  // Must be computed before fichier is overwritten. With an empty fichier and aMettreAJour false
  // the result is true; on the next call, with a path now stored, the same false gives false.
  // Without a manager the path is emptied, so the following call counts as a first one again.
  const bool premiere = fichier.isEmpty();
  fichier = gestionnaire ? gestionnaire->GetCheminFichier(id) : QString();
  return premiere || aMettreAJour;
}

void EnregistrerFichierMetadata(IGestionnaireMiseAjourFichiers* gestionnaire,
                                IFournisseurEmplacementMetadata* fournisseurEmplacement, const TGUID& id,
                                const QString& formatFichier) {
  if (!fournisseurEmplacement) return;
  const QString emplacement = fournisseurEmplacement->GetEmplacement();
  if (!gestionnaire || id.IsNull()) return;
  gestionnaire->EnregistrerFichier(id, Format(formatFichier, {id.ToString()}), emplacement, QString(), QString(), false,
                                   true);
}

void ChangerAdresseMetadata(IGestionnaireMiseAjourFichiers* gestionnaire, const TGUID& id, const QString& url,
                            TypeStatutContactServeur& statut) {
  if (!gestionnaire) return;
  if (url.isEmpty()) {
    gestionnaire->AffecterAdresses(id, {});
    return;
  }
  // Set before the fetch is started, so that a status written by a notice during
  // MettreAJourFichier is not overwritten afterwards. The branch for an empty address leaves
  // statut as it was.
  statut = TypeStatutContactServeur::scs_EnCours;
  gestionnaire->AffecterAdresses(id, {url});
  gestionnaire->MettreAJourFichier(id);
}

QString RafraichirCopieMetadata(IGestionnaireMiseAjourFichiers* gestionnaire, const TGUID& id, const QString& url) {
  // Unlike ChangerAdresseMetadata, an empty address leaves the addresses already assigned
  // untouched.
  if (url.isEmpty() || !gestionnaire) return {};
  gestionnaire->AffecterAdresses(id, {url});
  gestionnaire->MettreAJourFichier(id);
  return gestionnaire->GetCheminFichier(id);
}

}  // namespace orvane
