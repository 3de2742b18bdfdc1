// What the archive command of the banner needs without a window: the base
// extension and the annex kinds of each product, the archive name proposed
// for a base, and the place of the dialog that asks for the choice (its
// widget half installs itself there; tests put a script).
//
//   TypeChoixArchivage choix;
//   if (ChoisirArchivageBase(POV_VELMO, u"/b/Lycee.velmo"_qs, choix)) send(choix);
//
// Main thread only.
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"

#include <QString>

#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SFabriquerArchiveChiffreeOuCompressee, "Fabriquer une archive chiffrée ou compressée");
OV_TEXTE_RESSOURCE(SBaseAArchiver, "Base à archiver");
OV_TEXTE_RESSOURCE(SBaseActuelle, "Base actuelle");
OV_TEXTE_RESSOURCE(SUneAutreBase, "Une autre base");
OV_TEXTE_RESSOURCE(STypeDArchive, "Type d'archive");
OV_TEXTE_RESSOURCE(SArchiveChiffree, "chiffrée (.archs)");
OV_TEXTE_RESSOURCE(SArchiveCompressee, "compressée (.zip)");
OV_TEXTE_RESSOURCE(SArchiver, "Archiver");
OV_TEXTE_RESSOURCE(SAnnulerArchivage, "Annuler");
OV_TEXTE_RESSOURCE(SChoixBaseAArchiver, "Choix de la base à archiver");
OV_TEXTE_RESSOURCE(SFichiersArchivesSecurisees, "Fichiers archives sécurisées");
OV_TEXTE_RESSOURCE(SFichiersArchivesCompressees, "Fichiers archives");
OV_TEXTE_RESSOURCE(SSauvegarderArchiveSous, "Sauvegarder votre archive sous...");

// The options of the chooser of another base and of the archive's save dialog.
inline constexpr uint32_t kOptionsChoixBaseAArchiver = 0x32C;
inline constexpr uint32_t kOptionsSauvegardeArchive = 0x80006;

// The result of the dialog.
struct TypeChoixArchivage {
  QString BaseAArchiver;
  QString NomArchive;
  TypeFichiersAnnexesArchives FichiersAnnexes;
};

// ".velmo", ".brl" (also the primary edition), ".svk"; empty for others.
QString ExtensionBaseProduit(TypeProduitOrvane produit);
// The kinds offered as boxes in the save dialog.
TypeFichiersAnnexesArchives FichiersAnnexesOffertsArchive(TypeProduitOrvane produit);
// The kinds added to the checked ones once the archive is chosen.
TypeFichiersAnnexesArchives FichiersAnnexesAjoutesArchive(TypeProduitOrvane produit);
// The base's name with its extension replaced by "(ext)" and the archive
// extension (".archs" enciphered, else ".zip"); appended without extension.
QString NomArchivePropose(const QString& base, bool chiffree);
// The union of two sets of kinds.
TypeFichiersAnnexesArchives UnionFichiersAnnexes(TypeFichiersAnnexesArchives a, const TypeFichiersAnnexesArchives& b);

// Shows the dialog for the product and the current base (empty: none);
// true with the choice when validated. False without an installed dialog.
using TypeChoisirArchivageBase =
    std::function<bool(TypeProduitOrvane produit, const QString& baseActuelle, TypeChoixArchivage& choix)>;
bool ChoisirArchivageBase(TypeProduitOrvane produit, const QString& baseActuelle, TypeChoixArchivage& choix);
// Installs the dialog (empty: none).
void InstallerChoixArchivageBase(TypeChoisirArchivageBase choix);

}  // namespace orvane
