/*
 * Carries a failed command's title across the link beside its message, and declares the two
 * exception classes and the command interface to the meta-information.
 */
#include "pages/bases/exceptions_gestion_fichier_distance.h"

#include "serialisation/metadata/liste_meta_info.h"

namespace orvane {

void EExceptionGestionFichierADistance::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(FTitre);
}

void EExceptionGestionFichierADistance::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Mirrors the order of Serialiser, base part first; a change on one side alone would make FTitre
  // read other data.
  EExceptionSerialisable::Deserialiser(formateur, format);
  FTitre = formateur->LireChaine();
}

void DeclarerMetaInfosGestionFichierADistance() {
  EExceptionGestionFichierADistance::DeclarerMetaInfoClasse();
  EExceptionGFADDemandeEnregistrerSous::DeclarerMetaInfoClasse();
  const TInfosInterface* infos = InfosInterfaceDe<IFSFichierCommandes>();
  TSingletonMetaInfo::GetMetaInfo(infos->guid, QString::fromLatin1(infos->nom.data(), infos->nom.size()));
}

}  // namespace orvane
