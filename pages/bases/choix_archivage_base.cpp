/*
 * Holds the per-product rules of archiving a base and the slot through which the dialog is
 * reached. The rules are plain functions of the product or the name; the slot is the one shared
 * state, filled by InstallerChoixArchivageBase and read by ChoisirArchivageBase. A product without
 * a case gets an empty extension and no offered kinds.
 */
#include "pages/bases/choix_archivage_base.h"

#include <algorithm>

namespace orvane {

namespace {

using enum TypeFichierAnnexeArchive;

// A local static is built at first use, so an installer that runs during static initialisation
// still finds it constructed.
TypeChoisirArchivageBase& Choix() {
  static TypeChoisirArchivageBase choix;
  return choix;
}

}  // namespace

QString ExtensionBaseProduit(TypeProduitOrvane produit) {
  switch (produit) {
    case POV_VELMO: return u".velmo"_qs;
    case POV_BRELCAM:
    case POV_BRELCAMPRIM: return u".brl"_qs;
    case POV_SORVIK: return u".svk"_qs;
    default: return QString();
  }
}

TypeFichiersAnnexesArchives FichiersAnnexesOffertsArchive(TypeProduitOrvane produit) {
  switch (produit) {
    case POV_VELMO:
      return {FAA_Photos,     FAA_EnvoiDocumentArchive, FAA_DocumentsJoints,
              FAA_JournalEvt, FAA_ImageFondEcran,       FAA_ModelesDocuments};
    case POV_BRELCAM:
    case POV_BRELCAMPRIM:
      return {FAA_Photos,     FAA_EnvoiDocumentArchive, FAA_DocumentsJoints,
              FAA_JournalEvt, FAA_ImageFondEcran,       FAA_ModelesDocuments,
              FAA_QCM};
    case POV_SORVIK:
      return {FAA_Photos, FAA_EnvoiDocumentArchive, FAA_DocumentsJoints,
              FAA_QCM,    FAA_ImageFondEcran,       FAA_ModelesDocuments};
    default: return {};
  }
}

TypeFichiersAnnexesArchives FichiersAnnexesAjoutesArchive(TypeProduitOrvane produit) {
  // These two kinds are added for any product; the switch completes them with kinds that the
  // product's offered list lacks, such as FAA_QCM for POV_VELMO.
  TypeFichiersAnnexesArchives ajoutes{FAA_SignatureEmail, FAA_FormatImpExp};
  switch (produit) {
    case POV_VELMO: ajoutes.Inclure(FAA_QCM); break;
    case POV_BRELCAM:
    case POV_BRELCAMPRIM: ajoutes.Inclure(FAA_ImagePageEtablissement); break;
    case POV_SORVIK:
      ajoutes.Inclure(FAA_JournalEvt);
      ajoutes.Inclure(FAA_FormatImp);
      break;
    default: break;
  }
  return ajoutes;
}

QString NomArchivePropose(const QString& base, bool chiffree) {
  const QString extensionArchive = chiffree ? u".archs"_qs : u".zip"_qs;
  const qsizetype separateur = std::max(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
  const qsizetype point = base.lastIndexOf(u'.');
  // A dot inside a folder name is no extension: "/b.old/Lycee" has its dot at 2 and its separator
  // at 6, which gives "/b.old/Lycee.zip". With neither, both are -1 and the extension is appended
  // too.
  if (point <= separateur) return base + extensionArchive;
  // "/b/Lycee.velmo" enciphered gives "/b/Lycee(velmo).archs". The two-argument arg fills both
  // places at once, so a "%2" in the name is not replaced in turn.
  return base.left(point) + u"(%1)%2"_qs.arg(base.mid(point + 1), extensionArchive);
}

TypeFichiersAnnexesArchives UnionFichiersAnnexes(TypeFichiersAnnexesArchives a, const TypeFichiersAnnexesArchives& b) {
  // The loop takes FAA_ImagePageEtablissement as the last kind; one numbered after it would be
  // left out of the union.
  for (int32_t g = 0; g <= static_cast<int32_t>(FAA_ImagePageEtablissement); ++g) {
    const auto genre = static_cast<TypeFichierAnnexeArchive>(g);
    if (b.Contient(genre)) a.Inclure(genre);
  }
  return a;
}

bool ChoisirArchivageBase(TypeProduitOrvane produit, const QString& baseActuelle, TypeChoixArchivage& choix) {
  // The copy keeps the function alive for the whole call, even if another dialog is installed
  // meanwhile.
  const TypeChoisirArchivageBase dialogue = Choix();
  return dialogue && dialogue(produit, baseActuelle, choix);
}

void InstallerChoixArchivageBase(TypeChoisirArchivageBase choix) { Choix() = std::move(choix); }

}  // namespace orvane
