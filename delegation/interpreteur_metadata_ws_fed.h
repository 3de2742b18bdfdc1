// The reader of an identity provider's WS-Federation metadata: from the
// local copy of the metadata, the passive requestor address of the security
// token service's role descriptor, its signing certificates and the claims
// it offers (sorted by description).
//
//   TInterpreteurMetadataWsFed::TResultatInterpretation r =
//       TInterpreteurMetadataWsFed::Interpreter(fichier, url);
//   r.ParamAuthWsFed.UrlLogin, r.ParamAuthWsFed.Claims, r.CertificatsSignature
//
// The file is outside input: read within kTailleMaxFichierMetadata, never
// through a link, through the platform DOM; certificates are decoded by
// OpenSSL. Every failure is a status: nothing raises out of Interpreter.
// Stateless.
#pragma once

#include "delegation/param_auth_ws_fed.h"
#include "foundation/base/objet.h"
#include "foundation/crypto/certificat.h"

#include <QList>
#include <QString>

namespace orvane {

class TInterpreteurMetadataWsFed : public TClasseNonInstanciable {
 public:
  struct TResultatInterpretation {
    // Only UrlLogin and Claims are filled.
    TypeParamAuthWsFed ParamAuthWsFed;
    TypeStatutContactServeur ServeurWsFedContacte = TypeStatutContactServeur::scs_Inconnu;
    QList<IPtr<ICertificat>> CertificatsSignature;
  };

  // As the SAML 2 reader: both texts empty give scs_Inconnu; a file missing,
  // too large or not XML gives scs_Erreur; a certificate or claim that cannot
  // be read gives scs_Erreur with what was read before it; no security token
  // service descriptor, scs_Contacte and nothing; no ClaimTypesOffered, no claims.
  static TResultatInterpretation Interpreter(const QString& nomFichier, const QString& urlMetadata);
};

}  // namespace orvane
