/*
 * Gives each extraction failure its user text, loaded from the text resources when GetTexte is
 * called. The version failure keeps the two versions given to its constructor and formats them at
 * that moment.
 */
#include "pages/bases/erreurs_extracteur_archive.h"

#include "foundation/base/format.h"

namespace orvane {

TErreurExtracteurVersionNonSupportee::TErreurExtracteurVersionNonSupportee(const TypeVersion& versionFichier,
                                                                           const TypeVersion& versionHebergee)
    : TResultat(true), FVersionFichier(versionFichier), FVersionHebergee(versionHebergee) {}

QString TErreurExtracteurArchiveInconnu::GetTexte() { return SErreurExtracteurArchiveInconnu.Charger(); }

QString TErreurExtracteurArchiveIdent::GetTexte() { return SErreurExtracteurArchiveIdent.Charger(); }

QString TErreurExtracteurArchiveNumeroHebergement::GetTexte() {
  return SErreurExtracteurArchiveNumeroHebergement.Charger();
}

QString TErreurExtracteurVersionNonSupportee::GetTexte() {
  // The arguments follow the order of the text's two "%s": the file's version, then the hosted
  // one.
  return Format(SErreurExtracteurVersionNonSupportee,
                {FVersionFichier.EnChaine(u"."_qs, 0), FVersionHebergee.EnChaine(u"."_qs, 0)});
}

}  // namespace orvane
