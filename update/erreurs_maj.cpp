/*
 * Computes the French text of the update service's errors from their fields at the time of the
 * call. Most fill a template through Format, the signature error loads a fixed text, and the
 * WinHttp connection error borrows the wording of the matching journal event.
 */
#include "update/erreurs_maj.h"

#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"
#include "update/evenements_maj.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SErreurMajVersionInexistante, "La version %s n'est pas disponible.");
OV_TEXTE_RESSOURCE(SErreurMajInstallation,
                   "Au moins un processus en exécution empêche le lancement de l'installation. %s");
OV_TEXTE_RESSOURCE(SErreurMajVersionEnCours, "La version %s est déjà en cours de téléchargement.");
OV_TEXTE_RESSOURCE(SErreurMajTypeMimeNonValide, "Le Type Mime n'est pas valide : %s");
OV_TEXTE_RESSOURCE(SErreurMajFichierNonSigne, "Le fichier reçu n'est pas correctement signé. Code Erreur : %s");
OV_TEXTE_RESSOURCE(SErreurMajPlaceDisqueInsuffisante,
                   "Le téléchargement a été annulé. La place disponible sur le lecteur %s est insuffisante (%d Mo "
                   "restants).");
OV_TEXTE_RESSOURCE(SErreurMajSignature,
                   "Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables qu'il "
                   "télécharge sur ce poste. Veuillez effectuer les mises à jour Windows.");

}  // namespace

QString TSvcMajErreurVersionInexistante::GetTexte() { return Format(SErreurMajVersionInexistante, {FVersion}); }

QString TSvcMajErreurConnecWinHttp::GetTexte() {
  // A temporary event is built from the error code just to ask for its text, so the error and the
  // journal entry read the same: code 12029 gives "Connexion internet impossible. Erreur http
  // 12029." in both. The event is released on return.
  const IPtr<IEvenementJournal> evenement = Creer<TEvenementErrConnecWinHttp>(FCodeErreur);
  return evenement->TexteEvenement();
}

QString TSvcMajErreurInstallation::GetTexte() { return Format(SErreurMajInstallation, {FDetail}); }

QString TSvcMajErreurVersionEnCours::GetTexte() { return Format(SErreurMajVersionEnCours, {FVersion}); }

QString TSvcMajErreurTypeMimeNonValide::GetTexte() { return Format(SErreurMajTypeMimeNonValide, {FTypeMime}); }

QString TSvcMajErreurFichierNonSigne::GetTexte() { return Format(SErreurMajFichierNonSigne, {FCodeErreur}); }

QString TSvcMajErreurPlaceDisqueInsuffisante::GetTexte() {
  // The order follows the template: the drive fills %s, the remaining megabytes fill %d.
  return Format(SErreurMajPlaceDisqueInsuffisante, {FLecteur, FMegaOctetsRestants});
}

// No placeholder to fill, so the text is loaded directly without Format.
QString TSvcMajErreurSignature::GetTexte() { return SErreurMajSignature.Charger(); }

}  // namespace orvane
