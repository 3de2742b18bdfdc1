// Base files, backups, archives and hosting files told apart by their name
// endings: plain, compressed or enciphered (GenreFichierBase), whether an
// extension is enciphered or compressed-or-hosting, and the caption of the
// menu entry that recovers an enciphered base.
//
//   GenreFichierBase(u"Base.arch.zip"_qs);        // gfbCompresse
//   EstExtensionChiffree(u".SAUVS"_qs);           // true
//
// Endings and extensions are compared without regard to case.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SLibelleMenuArchiveChiffree, "chiffrée (%s) ...");

// The kind of a base file.
enum TypeGenreFichierBase : uint8_t {
  gfbNormal = 0,
  gfbCompresse = 1,
  gfbChiffre = 2,
};

// The extensions of archives and backups, plain, compressed and enciphered.
enum TypeLigneExtensionArchive : uint8_t { leaArchives, leaSauvegardes };
const char16_t* ExtensionArchive(TypeLigneExtensionArchive ligne, TypeGenreFichierBase genre);

// How a support request carries a base.
enum TypeOptionBaseJointe : uint8_t {
  objSansBaseJointe,
  objBaseJointeAChoisir,
  objBaseJointeEnMemoire,
};

TypeGenreFichierBase GenreFichierBase(const QString& nomFichier);
// The extension (with its dot) is one of the enciphered backups, archives
// or hosting files.
bool EstExtensionChiffree(const QString& extension);
// The extension (with its dot) is ".zip" or one of the hosting files'.
bool EstExtensionCompresseeOuHebergement(const QString& extension);
// "chiffrée (*.archs) ..." for archives only, else with both masks.
QString LibelleMenuArchiveChiffree(bool archivesSeulement);

}  // namespace orvane
