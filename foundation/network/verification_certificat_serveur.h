// The checks that a certificate can really secure a server before the
// console binds it to an administered server's HTTPS server or chooses it
// for the delegation of authentication: the server-authentication role, a
// private key, a current validity, the chain of issuers on the machine, and
// a TLS exchange with it that succeeds. Each check raises at the first
// failure with a message meant for the administrator.
//
//   VerifierCertificatServeurTLS(certificat);                            // first
//   TesterCertificatUrlHttps(u"https://serveur.exemple/"_qs, certificat);  // then
//
// The functions run on the calling thread; both TLS contexts of an exchange
// live and die inside one call. Nothing changes on the machine except the
// issuers that a run with the administrator's rights adds to the machine's
// "CA" store (each addition written to the system log).
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/certificat.h"
#include "foundation/crypto/contexte_securite_tls.h"

#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SCertificatIntrouvable, "Le certificat est introuvable.");
OV_TEXTE_RESSOURCE(SCertificatSansRoleServeur,
                   "Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur "
                   "distant.");
OV_TEXTE_RESSOURCE(SCertificatSansClePrivee, "Le certificat ne convient pas car il n'y a pas de clé privée associée.");
OV_TEXTE_RESSOURCE(SCertificatHorsValidite, "Le certificat n'est valide que du %0:s au %1:s.");
OV_TEXTE_RESSOURCE(SCertificatChaineImpossible, "Le certificat ne convient pas (%2:s, 0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SCertificatEmetteurManquant,
                   "Le certificat ne convient pas car le certificat racine ou un certificat intermédiaire est "
                   "manquant. Veuillez retenter l'opération en exécutant l'application en tant qu'administrateur "
                   "Windows.");
OV_TEXTE_RESSOURCE(SEchangesNonSecurisables,
                   "Les échanges de données ne peuvent pas être sécurisés avec ce certificat");
OV_TEXTE_RESSOURCE(SUrlNonHttps, "L'URL doit commencer par https://");
OV_TEXTE_RESSOURCE(SCoucouServeur, "Coucou serveur !");
OV_TEXTE_RESSOURCE(SCoucouClient, "Coucou client !");

// Checks, in this order: a certificate, the server-authentication role, a
// private key, the current instant within the validity, then every issuer
// of its chain (built by the machine's engine) in the machine's "ROOT" or
// "CA" store or among the system's anchors. A missing issuer raises the
// message asking for the administrator, or, with the administrator's
// rights (administrateur), is added to the machine's "CA" store.
void VerifierCertificatServeurTLS(ICertificat* certificat);
void VerifierCertificatServeurTLS(ICertificat* certificat, bool administrateur);

// Runs a TLS server with the certificate and a client for the host name
// against each other in memory, and exchanges "Coucou serveur !" and
// "Coucou client !". A failed handshake raises from the contexts (a
// certificate for another host included); a greeting that does not arrive
// raises "Les échanges de données ne peuvent pas être sécurisés avec ce
// certificat".
void TesterEchangeTLSLocal(const QString& nomHote, ICertificat* certificat);

// Raises "L'URL doit commencer par https://" for a URL that is not https
// (the HTTP client's exception for one that cannot be split), else
// TesterEchangeTLSLocal with the URL's host.
void TesterCertificatUrlHttps(const QString& url, ICertificat* certificat);

}  // namespace orvane
