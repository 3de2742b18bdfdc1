#include "update/erreurs_maj.h"

#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/formateur.h"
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

void TSvcMajErreurVersionInexistante::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Serialiser(formateur, format);
  formateur->EcrireChaine(FVersion);
}

void TSvcMajErreurVersionInexistante::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Deserialiser(formateur, format);
  FVersion = formateur->LireChaine();
}

QString TSvcMajErreurConnecWinHttp::GetTexte() {
  const IPtr<IEvenementJournal> evenement = Creer<TEvenementErrConnecWinHttp>(FCodeErreur);
  return evenement->TexteEvenement();
}

void TSvcMajErreurConnecWinHttp::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Serialiser(formateur, format);
  formateur->EcrireInteger(FCodeErreur);
}

void TSvcMajErreurConnecWinHttp::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Deserialiser(formateur, format);
  FCodeErreur = formateur->LireInteger();
}

QString TSvcMajErreurInstallation::GetTexte() { return Format(SErreurMajInstallation, {FDetail}); }

void TSvcMajErreurInstallation::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Serialiser(formateur, format);
  formateur->EcrireChaine(FDetail);
}

void TSvcMajErreurInstallation::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Deserialiser(formateur, format);
  FDetail = formateur->LireChaine();
}

QString TSvcMajErreurVersionEnCours::GetTexte() { return Format(SErreurMajVersionEnCours, {FVersion}); }

void TSvcMajErreurVersionEnCours::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Serialiser(formateur, format);
  formateur->EcrireChaine(FVersion);
}

void TSvcMajErreurVersionEnCours::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Deserialiser(formateur, format);
  FVersion = formateur->LireChaine();
}

QString TSvcMajErreurTypeMimeNonValide::GetTexte() { return Format(SErreurMajTypeMimeNonValide, {FTypeMime}); }

void TSvcMajErreurTypeMimeNonValide::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Serialiser(formateur, format);
  formateur->EcrireChaine(FTypeMime);
  formateur->EcrireChaine(FContenuReponse);
}

void TSvcMajErreurTypeMimeNonValide::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Deserialiser(formateur, format);
  FTypeMime = formateur->LireChaine();
  FContenuReponse = formateur->LireChaine();
}

bool TSvcMajErreurTypeMimeNonValide::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IErreurTypeMimeNonValide>(this, iid, objet) || TErreur::GetInterface(iid, objet);
}

QString TSvcMajErreurFichierNonSigne::GetTexte() { return Format(SErreurMajFichierNonSigne, {FCodeErreur}); }

void TSvcMajErreurFichierNonSigne::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Serialiser(formateur, format);
  formateur->EcrireChaine(FCodeErreur);
}

void TSvcMajErreurFichierNonSigne::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Deserialiser(formateur, format);
  FCodeErreur = formateur->LireChaine();
}

QString TSvcMajErreurPlaceDisqueInsuffisante::GetTexte() {
  return Format(SErreurMajPlaceDisqueInsuffisante, {FLecteur, FMegaOctetsRestants});
}

void TSvcMajErreurPlaceDisqueInsuffisante::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Serialiser(formateur, format);
  formateur->EcrireInteger(FMegaOctetsRestants);
  formateur->EcrireChaine(FLecteur);
}

void TSvcMajErreurPlaceDisqueInsuffisante::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur::Deserialiser(formateur, format);
  FMegaOctetsRestants = formateur->LireInteger();
  FLecteur = formateur->LireChaine();
}

QString TSvcMajErreurSignature::GetTexte() { return SErreurMajSignature.Charger(); }

void DeclarerErreursSvcMaj() {
  TSvcMajErreurVersionInexistante::DeclarerMetaInfoClasse();
  TSvcMajErreurConnecWinHttp::DeclarerMetaInfoClasse();
  TSvcMajErreurInstallation::DeclarerMetaInfoClasse();
  TSvcMajErreurVersionEnCours::DeclarerMetaInfoClasse();
  TSvcMajErreurTypeMimeNonValide::DeclarerMetaInfoClasse();
  TSvcMajErreurFichierNonSigne::DeclarerMetaInfoClasse();
  TSvcMajErreurPlaceDisqueInsuffisante::DeclarerMetaInfoClasse();
  TSvcMajErreurSignature::DeclarerMetaInfoClasse();
}

}  // namespace orvane
