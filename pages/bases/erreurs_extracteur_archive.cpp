#include "pages/bases/erreurs_extracteur_archive.h"

#include "foundation/base/format.h"
#include "serialisation/typeinfo/declarations_valeurs.h"

namespace orvane {

TErreurExtracteurVersionNonSupportee::TErreurExtracteurVersionNonSupportee(const TypeVersion& versionFichier,
                                                                           const TypeVersion& versionHebergee)
    : TResultat(true), FVersionFichier(versionFichier), FVersionHebergee(versionHebergee) {}

QString TErreurExtracteurVersionNonSupportee::GetTexte() {
  return Format(SErreurExtracteurVersionNonSupportee,
                {FVersionFichier.EnChaine(u"."_qs, 0), FVersionHebergee.EnChaine(u"."_qs, 0)});
}

void TErreurExtracteurVersionNonSupportee::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Serialiser(formateur, format);
  SerialiserVersion(FVersionFichier, formateur);
  SerialiserVersion(FVersionHebergee, formateur);
}

void TErreurExtracteurVersionNonSupportee::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  FVersionFichier = DeserialiserVersion(formateur);
  FVersionHebergee = DeserialiserVersion(formateur);
}

void DeclarerMetaInfosErreursExtracteurArchive() {
  TErreurExtracteurArchiveInconnu::DeclarerMetaInfoClasse();
  TErreurExtracteurArchiveIdent::DeclarerMetaInfoClasse();
  TErreurExtracteurArchiveNumeroHebergement::DeclarerMetaInfoClasse();
  TErreurExtracteurVersionNonSupportee::DeclarerMetaInfoClasse();
}

}  // namespace orvane
