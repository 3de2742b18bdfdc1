// Importing the certificates of a file into a certificate store: what the
// import dialog does once the administrator has chosen the file, kept apart
// from the dialog so that it runs (and is tested) without a window. A file
// is a PFX (PKCS #12, with its password), PEM text holding one or more
// certificates, or a DER certificate.
//
//   ImporterFichierCertificats(u"/tmp/serveur.pfx"_qs, motDePasse, magasin, true);   // 2: the certificates added
//
// The password is used for the import only: never kept, traced or shown.
// One thread at a time, like the store.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/magasin_certificats.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SLectureFichierCertificatsImpossible, "Impossible de lire le fichier %s.");
OV_TEXTE_RESSOURCE(SFichierSansCertificat, "Le fichier %s ne contient aucun certificat.");
OV_TEXTE_RESSOURCE(SFichierCertificatsNonIndique, "Aucun fichier de certificats n'est indiqué.");

// The largest file an import reads (a PFX or PEM text holding a chain).
inline constexpr uint64_t kTailleMaxFichierImportCertificats = uint64_t{16} << 20;

// Adds every certificate of the file to the store and answers how many.
// The file must be a regular file of at most
// kTailleMaxFichierImportCertificats bytes (a FIFO, a device or a larger
// file cannot be read).
// The private key of a PFX goes with its certificate, kept for the machine
// (ordinateurLocal) or for the current user. Raises "Aucun fichier de
// certificats n'est indiqué." (an empty name), "Impossible de lire le
// fichier %s." or "Le fichier %s ne contient aucun certificat."; what the
// PFX reading and the store raise comes out as it is.
int32_t ImporterFichierCertificats(const QString& fichier, const QString& motDePasse, IMagasinCertificats* magasin,
                                   bool ordinateurLocal);

}  // namespace orvane
