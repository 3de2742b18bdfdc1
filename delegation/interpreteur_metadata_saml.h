// The reader of an identity provider's SAML 2 metadata: from the local copy
// of the metadata, the login address (HTTP-Redirect binding) of the first
// identity-provider descriptor that supports SAML 2.0, its signing
// certificates and the attributes it offers (claims, sorted by description).
//
//   TInterpreteurMetadataSaml::TResultatInterpretation r =
//       TInterpreteurMetadataSaml::Interpreter(fichier, url);
//   if (r.ServeurWsFedContacte == TypeStatutContactServeur::scs_Contacte) ... r.UrlLogin
//
// The file is outside input: read within kTailleMaxFichierMetadata, never
// through a link, through the platform DOM; certificates are decoded by
// OpenSSL. Every failure is a status: nothing raises out of Interpreter.
// Stateless.
#pragma once

#include "delegation/delegation_authentification_contrat.h"
#include "foundation/base/objet.h"
#include "foundation/crypto/certificat.h"

#include <QList>
#include <QString>

namespace orvane {

class TInterpreteurMetadataSaml : public TClasseNonInstanciable {
 public:
  struct TResultatInterpretation {
    QString UrlLogin;
    QList<TypeClaim> Claims;
    // The contact status (the field bears this name in both readers).
    TypeStatutContactServeur ServeurWsFedContacte = TypeStatutContactServeur::scs_Inconnu;
    QList<IPtr<ICertificat>> CertificatsSignature;
  };

  // urlMetadata only tells, with nomFichier, whether there is anything to
  // read: both empty give scs_Inconnu; it is never fetched. A file missing,
  // too large or not XML gives scs_Erreur and nothing; a descriptor whose
  // certificate or attribute cannot be read gives scs_Erreur with what was
  // read before it; no SAML 2.0 descriptor gives scs_Contacte and nothing.
  static TResultatInterpretation Interpreter(const QString& nomFichier, const QString& urlMetadata);
};

}  // namespace orvane
