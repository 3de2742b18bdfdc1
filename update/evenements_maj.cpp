/*
 * Gives the journal events of the update service the French sentence that a reader sees, computed
 * from the event's fields at each call and never stored. Most methods pass one template and their
 * fields to Format, and events without variable parts load a fixed text. A few choose their
 * template from a status, a flag or the presence of an error, and some of these answer an empty
 * string for a status they don't know. Templates and argument lists are tied only by position, so
 * the two have to be changed together.
 */
#include "update/evenements_maj.h"

#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"

namespace orvane {

namespace {

// %1:s and %0:s name their argument by its index from zero, so the sentence can use them in
// another order than the call: here the product, argument 1, opens the sentence and the version,
// argument 0, comes later.
OV_TEXTE_RESSOURCE(SEvenementNouvelleVersion, "%1:s – La nouvelle version %0:s est disponible.");
OV_TEXTE_RESSOURCE(SEvenementServeurOccupe,
                   "%s : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire.");
OV_TEXTE_RESSOURCE(SEvenementFinInstallation, "%0:s – Mise à jour réussie dans : %1:s.");
OV_TEXTE_RESSOURCE(SEvenementStopNT, "Arrêt du service Windows : %s.");
OV_TEXTE_RESSOURCE(SEvenementRelanProc, "Relancement du processus %s.");
OV_TEXTE_RESSOURCE(SEvenementPathProcessus, "%s – Impossible de faire un open process.");
OV_TEXTE_RESSOURCE(SEvenementFichierNonSigne, "%s : Le fichier reçu n'est pas correctement signé.");
OV_TEXTE_RESSOURCE(
    SEvenementInstChang,
    "%s – Installation annulée : lors de la demande d'installation le produit n'était pas dans la version actuelle.");
OV_TEXTE_RESSOURCE(SEvenementKillProc, "%s – Arrêt du processus suite à un échec de fermeture.");
OV_TEXTE_RESSOURCE(SEvenementEchecKillProc, "%s – L'arrêt du processus a échoué : %d.");
OV_TEXTE_RESSOURCE(SEvenementDebutInst, "%s – Installation de la mise à jour dans : %s.");
OV_TEXTE_RESSOURCE(SEvenementArretApp, "%s – Demande d'arrêt de l'application.");
OV_TEXTE_RESSOURCE(SEvenementErrImp, "Erreur lors de l'installation : Erreur %d.");
OV_TEXTE_RESSOURCE(SEvenementErrPre, "Erreur du programme d'installation : %s.");
OV_TEXTE_RESSOURCE(SEvenementTimeOut, "L'installation a échoué : délai dépassé.");
OV_TEXTE_RESSOURCE(SEvenementEnreProd, "%s – Mise à jour automatique : premier référencement.");
OV_TEXTE_RESSOURCE(SEvenementErrConnex, "%s – Impossible de communiquer avec la mise à jour automatique.");
OV_TEXTE_RESSOURCE(SEvenementErrNamedPipeMess, "Erreur de communication : %s.");
OV_TEXTE_RESSOURCE(SEvenementErrNamedPipe, "%0:s - processus : %1:s.");
OV_TEXTE_RESSOURCE(SEvenementMeillVers, "%s – Vérification de la version disponible : version %s.");
OV_TEXTE_RESSOURCE(SEvenementTraceInfo, "Le produit %s a interrogé le serveur de téléchargement. La réponse est : %s.");
OV_TEXTE_RESSOURCE(SEvenementVersionExacte, "%s – La version %s a été trouvée.");
OV_TEXTE_RESSOURCE(SEvenementFinTele, "%s – Téléchargement de la mise à jour réussi.");
OV_TEXTE_RESSOURCE(SEvenementDebTel, "%0:s – Démarrage du téléchargement de la mise à jour (%1:s).");
OV_TEXTE_RESSOURCE(SEvenementClean, "Suppression de l'installation : %s.");
OV_TEXTE_RESSOURCE(SEvenementErrTele, "%s – Echec du téléchargement de la mise à jour : %s.");
OV_TEXTE_RESSOURCE(SEvenementPertInter, "Pas de connexion internet.");
OV_TEXTE_RESSOURCE(SEvenementErrHttp, "Erreur Téléchargement. Erreur http %s.");
OV_TEXTE_RESSOURCE(SEvenementErrConnecWinHttp, "Connexion internet impossible. Erreur http %d.");
// Unlike the previous template, which takes a numeric code, this one quotes an error message given
// as text.
OV_TEXTE_RESSOURCE(SEvenementErrConnecWinHttpV2, "Connexion internet impossible. Erreur http \"%s\"");
OV_TEXTE_RESSOURCE(SEvenementErrSoapServeur, "%s – Erreur SOAP : %s.");
OV_TEXTE_RESSOURCE(SEvenementInterOK, "Connexion internet établie.");
OV_TEXTE_RESSOURCE(SEvenementChangProx, "Modification des paramètres de proxy http.");
OV_TEXTE_RESSOURCE(SEvenementDemarrage, "Démarrage de Mise à jour automatique.");
OV_TEXTE_RESSOURCE(SEvenementEnreNouvInstProd, "%s – Mise à jour automatique : nouveau référencement.");
OV_TEXTE_RESSOURCE(SEvenementEnreMajProd, "%s – Mise à jour automatique : mise à jour du référencement.");
OV_TEXTE_RESSOURCE(SEvenementEffacTele, "Le fichier d'installation suivant a été supprimé : %s.");
OV_TEXTE_RESSOURCE(SEvenementFermeture, "Fermeture du service de mise à jour.");
OV_TEXTE_RESSOURCE(SEvenementDemInst, "%0:s – Demande d'installation via le produit %1:s.");
OV_TEXTE_RESSOURCE(SEvenementDemInstReEntrante,
                   "%0:s – Annulation demande d'installation via le produit %1:s (installation déjà en cours).");
OV_TEXTE_RESSOURCE(SEvenementDossierInaccessible,
                   "Le produit %0:s ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire "
                   "dans le dossier %1:s.");
OV_TEXTE_RESSOURCE(SEvenementRefusArret, "%s - Refus d'installation pour raisons produits : %s dans le chemin %s");
OV_TEXTE_RESSOURCE(SEvenementErreurTeleIna, "Erreur inattendue lors du téléchargement de %s. Message d'erreur : %s");
OV_TEXTE_RESSOURCE(SEvenementErrInstCreatProc, "Erreur lors de la création du processus de l'installation : %d.");
OV_TEXTE_RESSOURCE(SEvenementTypeMimeInvalid, "%s – Type MIME Invalide : %s  - Contenu de la réponse : %s");
OV_TEXTE_RESSOURCE(
    SEvenementPlaceDisponibleInsuffisante,
    "%s : Téléchargement annulé - La place disponible sur le lecteur %s est insuffisante (%d Mo restant)");
OV_TEXTE_RESSOURCE(SEvenementRangeAbsent, "Téléchargement par range impossible, le header Content-Range est absent");
// Three templates serve the restart of a Windows service: this one for a state, the next for a
// numeric reason, the third for a reason in words. TexteEvenement of TEvenementRelServNT chooses
// among them.
OV_TEXTE_RESSOURCE(SEvenementRelServNTEtat, "Relancement du service Windows %s : %s");
OV_TEXTE_RESSOURCE(SEvenementRelServNTRaison, "Relancement du service Windows %s impossible (raison %d)");
OV_TEXTE_RESSOURCE(SEvenementRelServNTEchec, "Echec du relancement du service Windows %s (%s)");
OV_TEXTE_RESSOURCE(SEvenementEchecServiceNT, "Echec de l'arrêt du service Windows %s : %s");
// This text and the two after it are not whole sentences: they are inserted as the last argument
// of the service templates above.
OV_TEXTE_RESSOURCE(SEvenementOperationReussie, "Opération effectuée avec succès");
OV_TEXTE_RESSOURCE(SEvenementRaisonInconnue, "raison inconnue");
OV_TEXTE_RESSOURCE(SEvenementOperationTarde, "L'opération tarde à être effectuée.");
OV_TEXTE_RESSOURCE(SEvenementDesactivationMaj, "%s – Désactivation de la mise à jour automatique.");
OV_TEXTE_RESSOURCE(SEvenementActivationMaj, "%s – Activation de la mise à jour automatique.");
// The hour is a plain number, but the minutes are a string, because they arrive already padded to
// two digits by DeuxChiffres.
OV_TEXTE_RESSOURCE(SEvenementActivationMajSilencieuse, "%s – Activation de la mise à jour silencieuse à %d:%s.");
OV_TEXTE_RESSOURCE(SEvenementLangueReussie, "Téléchargement réussi de %s vers %s");
OV_TEXTE_RESSOURCE(SEvenementLangueEchecCode, "Echec téléchargement de %s. Message d'erreur : %s (code %s)");
OV_TEXTE_RESSOURCE(SEvenementLangueEchec, "Echec téléchargement de %s. Message d'erreur : %s");
OV_TEXTE_RESSOURCE(SEvenementLangueErreur,
                   "Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : %s");
// The step number comes first in the sentence and in the arguments, followed by the installation
// program and the error.
OV_TEXTE_RESSOURCE(SEvenementCacheEchec, "Echec étape %0:d utilisation du cache téléchargement de %1:s (%2:s)");
OV_TEXTE_RESSOURCE(SEvenementCacheReussi, "Réussite utilisation du cache téléchargement de %0:s");
OV_TEXTE_RESSOURCE(SEvenementMajeureEchec, "Echec installation %0:s (%1:s)");
OV_TEXTE_RESSOURCE(SEvenementMajeureSucces, "Succès installation de %0:s (%1:s)");
OV_TEXTE_RESSOURCE(SEvenementMajeureDemande, "Demande d'installation de la nouvelle version majeure %0:s");

// The minutes of a time of day on two digits.
QString DeuxChiffres(uint32_t minutes) {
  // Pads only below ten: 5 gives "05" and 42 gives "42". The caller passes a remainder modulo 60,
  // which keeps the result at two digits.
  return minutes < 10 ? u"0"_qs + QString::number(minutes) : QString::number(minutes);
}

}  // namespace

// The version is argument 0 and the product argument 1, as the indexes of the template expect.
// With version 2.1 and product Orvane the text is "Orvane – La nouvelle version 2.1 est
// disponible."
QString TEvenementNouvelleVersion::TexteEvenement() { return Format(SEvenementNouvelleVersion, {FVersion, FProduit}); }

QString TEvenementServeurOccupe::TexteEvenement() { return Format(SEvenementServeurOccupe, {FProduit}); }

QString TEvenementFinInstallation::TexteEvenement() { return Format(SEvenementFinInstallation, {FProduit, FChemin}); }

QString TEvenementStopNT::TexteEvenement() { return Format(SEvenementStopNT, {FServNT}); }

QString TEvenementRelanProc::TexteEvenement() { return Format(SEvenementRelanProc, {FProcessus}); }

QString TEvenementPathProcessus::TexteEvenement() { return Format(SEvenementPathProcessus, {FProcessus}); }

QString TEvenementFichierNonSigne::TexteEvenement() { return Format(SEvenementFichierNonSigne, {FProduit}); }

QString TEvenementInstChang::TexteEvenement() { return Format(SEvenementInstChang, {FProduit}); }

QString TEvenementKillProc::TexteEvenement() { return Format(SEvenementKillProc, {FProcessus}); }

// The process name fills %s and its exit code %d; swapping them would put a string where the
// template wants a number.
QString TEvenementEchecKillProc::TexteEvenement() { return Format(SEvenementEchecKillProc, {FProcessus, FExitCode}); }

QString TEvenementDebutInst::TexteEvenement() {
  return Format(SEvenementDebutInst, {FProduitTelecharge, FCheminInstalle});
}

QString TEvenementArretApp::TexteEvenement() { return Format(SEvenementArretApp, {FNomApplication}); }

QString TEvenementErrImp::TexteEvenement() { return Format(SEvenementErrImp, {FErreurProc}); }

QString TEvenementErrPre::TexteEvenement() { return Format(SEvenementErrPre, {FStringErreur}); }

// A text with no placeholder is loaded as it is; the event has no field to show. The other bodies
// made of a single Charger call work the same way.
QString TEvenementTimeOut::TexteEvenement() { return SEvenementTimeOut.Charger(); }

QString TEvenementEnreProd::TexteEvenement() { return Format(SEvenementEnreProd, {FProduit}); }

QString TEvenementErrConnex::TexteEvenement() { return Format(SEvenementErrConnex, {FProduit}); }

QString TEvenementErrNamedPipeMess::TexteEvenement() { return Format(SEvenementErrNamedPipeMess, {FMessage}); }

QString TEvenementErrNamedPipe::TexteEvenement() { return Format(SEvenementErrNamedPipe, {FProduit, FProcessInfo}); }

QString TEvenementMeillVers::TexteEvenement() { return Format(SEvenementMeillVers, {FProduit, FVersion}); }

QString TEvenementTraceInfo::TexteEvenement() { return Format(SEvenementTraceInfo, {FVersion, FProduit}); }

QString TEvenementVersionExacte::TexteEvenement() { return Format(SEvenementVersionExacte, {FProduit, FVersion}); }

QString TEvenementFinTele::TexteEvenement() { return Format(SEvenementFinTele, {FProduit}); }

QString TEvenementDebTel::TexteEvenement() { return Format(SEvenementDebTel, {FProduit, FUrl}); }

QString TEvenementClean::TexteEvenement() { return Format(SEvenementClean, {FProduit}); }

QString TEvenementErrTele::TexteEvenement() { return Format(SEvenementErrTele, {FProduit, FMessage}); }

QString TEvenementPertInter::TexteEvenement() { return SEvenementPertInter.Charger(); }

QString TEvenementErrHttp::TexteEvenement() { return Format(SEvenementErrHttp, {FStatus}); }

// TSvcMajErreurConnecWinHttp also takes its text from here, so a change of wording alters the
// error shown to callers as well as the journal.
QString TEvenementErrConnecWinHttp::TexteEvenement() { return Format(SEvenementErrConnecWinHttp, {FCodeErreur}); }

QString TEvenementErrConnecWinHttpV2::TexteEvenement() {
  return Format(SEvenementErrConnecWinHttpV2, {FMessageErreurHttp});
}

QString TEvenementErrSoapServeur::TexteEvenement() { return Format(SEvenementErrSoapServeur, {FProduit, FMessage}); }

QString TEvenementInterOK::TexteEvenement() { return SEvenementInterOK.Charger(); }

QString TEvenementChangProx::TexteEvenement() { return SEvenementChangProx.Charger(); }

QString TEvenementDemarrage::TexteEvenement() { return SEvenementDemarrage.Charger(); }

QString TEvenementEnreNouvInstProd::TexteEvenement() { return Format(SEvenementEnreNouvInstProd, {FProduit}); }

QString TEvenementEnreMajProd::TexteEvenement() { return Format(SEvenementEnreMajProd, {FProduit}); }

QString TEvenementEffacTele::TexteEvenement() { return Format(SEvenementEffacTele, {FChemin}); }

QString TEvenementFermeture::TexteEvenement() { return SEvenementFermeture.Charger(); }

QString TEvenementDemInst::TexteEvenement() { return Format(SEvenementDemInst, {FProduit, FChemin}); }

QString TEvenementDemInstReEntrante::TexteEvenement() {
  return Format(SEvenementDemInstReEntrante, {FProduit, FChemin});
}

QString TEvenementDossierInaccessible::TexteEvenement() {
  return Format(SEvenementDossierInaccessible, {FProduit, FDossier});
}

// Three strings in a row, so a wrong order would go unnoticed by type: product, then the message,
// then the path in which it applies.
QString TEvenementRefusArret::TexteEvenement() { return Format(SEvenementRefusArret, {FProduit, FMessage, FChemin}); }

QString TEvenementErreurTeleIna::TexteEvenement() {
  return Format(SEvenementErreurTeleIna, {FCheminExe, FStringErreur});
}

QString TEvenementErrInstCreatProc::TexteEvenement() { return Format(SEvenementErrInstCreatProc, {FCardinalErreur}); }

QString TEvenementTypeMimeInvalid::TexteEvenement() {
  return Format(SEvenementTypeMimeInvalid, {FProduit, FTypeMime, FMessage});
}

QString TEvenementPlaceDisponibleInsuffisante::TexteEvenement() {
  // Product and drive are strings, the free space is the number placed before "Mo"; it is shown as
  // stored, with no conversion here.
  return Format(SEvenementPlaceDisponibleInsuffisante, {FProduit, FLecteur, FPlaceLibre});
}

QString TEvenementRangeAbsent::TexteEvenement() { return SEvenementRangeAbsent.Charger(); }

QString TEvenementRelServNT::TexteEvenement() {
  // The status decides which fields count: FRaisonArret matters only for SRSW_Echec and FMessage
  // only for SRSW_Exception. They are ignored under the other statuses, even when filled.
  switch (FStatut) {
    case SRSW_Succes: return Format(SEvenementRelServNTEtat, {FServNT, SEvenementOperationReussie.Charger()});
    case SRSW_Echec:
      // Zero means that no reason number is known. With service Spouleur, a reason of 5 gives
      // "Relancement du service Windows Spouleur impossible (raison 5)", while 0 gives "Echec du
      // relancement du service Windows Spouleur (raison inconnue)".
      if (FRaisonArret != 0) return Format(SEvenementRelServNTRaison, {FServNT, FRaisonArret});
      return Format(SEvenementRelServNTEchec, {FServNT, SEvenementRaisonInconnue.Charger()});
    case SRSW_Exception: return Format(SEvenementRelServNTEchec, {FServNT, FMessage});
    // A slow start is not a failure: it uses the same template as success, with the text saying
    // that the operation is taking long.
    case SRSW_DemarrageLongEnCours:
      return Format(SEvenementRelServNTEtat, {FServNT, SEvenementOperationTarde.Charger()});
  }
  // Reached when the status is none of the four values above, for instance one read from a journal
  // that uses a value unknown here. A new status needs its own case, or its event will have no
  // text.
  return QString();
}

QString TEvenementEchecServiceNT::TexteEvenement() {
  QString raison;
  // Only the reason differs between the statuses, so the switch picks it and the sentence is
  // formatted once at the end.
  switch (FStatut) {
    case SEASW_Echec: raison = SEvenementRaisonInconnue.Charger(); break;
    case SEASW_Exception: raison = FMessage; break;
    case SEASW_ArretLongEnCours: raison = SEvenementOperationTarde.Charger(); break;
    // Returns at once, so that an unknown status gives no text instead of a sentence with an empty
    // reason.
    default: return QString();
  }
  return Format(SEvenementEchecServiceNT, {FServNT, raison});
}

QString TEvenementChangOpt::TexteEvenement() {
  // The order of the tests matters: with FMajAuto false the event is a deactivation, whatever
  // FHeureFixe and FHoraire hold.
  if (!FMajAuto) return Format(SEvenementDesactivationMaj, {FProduit});
  // Without a fixed time the activation is announced with no hour, and FHoraire is not looked at.
  if (!FHeureFixe) return Format(SEvenementActivationMaj, {FProduit});
  // FHoraire counts minutes since midnight: 545 gives 545 / 60 = 9 and 545 % 60 = 5, shown as
  // "9:05". The hour is neither padded nor wrapped at 24, so the value has to stay below 1440 to
  // read as a time of day.
  return Format(SEvenementActivationMajSilencieuse, {FProduit, FHoraire / 60, DeuxChiffres(FHoraire % 60)});
}

QString TEvenementTelechargementLangue::TexteEvenement() {
  // The nature is a plain number: 0 for a successful download, 1 for a failed one, 2 for an
  // unexpected error that is tied to no address. Another value gives an empty text.
  switch (FNatureEvenement) {
    case 0: return Format(SEvenementLangueReussie, {FUrl, FFichier});
    case 1:
      // The HTTP code is optional. When it is filled, say with 404, the sentence ends with "(code
      // 404)"; when it is empty, the shorter template avoids showing empty brackets.
      if (!FCodeHttp.isEmpty()) return Format(SEvenementLangueEchecCode, {FUrl, FChaineErreur, FCodeHttp});
      return Format(SEvenementLangueEchec, {FUrl, FChaineErreur});
    case 2: return Format(SEvenementLangueErreur, {FChaineErreur});
    default: return QString();
  }
}

QString TEvenementUtilisationCacheTelechargement::TexteEvenement() {
  // There is no success flag: an empty FErreur means that the cache was used successfully. FEtape
  // tells at which step it failed, and is shown only in that case.
  if (!FErreur.isEmpty()) return Format(SEvenementCacheEchec, {FEtape, FExeInstallation, FErreur});
  return Format(SEvenementCacheReussi, {FExeInstallation});
}

QString TEvenementInstallationMajeure::TexteEvenement() {
  // One class covers the request, the success and the failure of a major installation, told apart
  // by the fields that are filled. The error is tested first, so an event with both an error and a
  // path reads as a failure.
  if (!FErreur.isEmpty()) return Format(SEvenementMajeureEchec, {FProduitMajeur, FErreur});
  // With no error, an installation path means that the installation has finished, and the path is
  // shown in brackets.
  if (!FCheminInstall.isEmpty()) return Format(SEvenementMajeureSucces, {FProduitMajeur, FCheminInstall});
  // Neither error nor path: the installation has only been requested, so the product is the one
  // thing to show.
  return Format(SEvenementMajeureDemande, {FProduitMajeur});
}

}  // namespace orvane
