// The console's side of a login on the test server's service
// "authentification", for tests and benchmarks that talk to the service
// without the console's server model: the same computations
// (sessions/authentification_client.h), the secret set on the client's end
// of the channel, the same failures.
//
//   TLoginEssai l = LoguerEssai(*console.Service<IServiceASAuthentification>(), console.image.get(),
//                               u"admin"_qs, u"secret"_qs);   // raises as the console's login does
//   QByteArray entree = UtilisateurJsonEssai(u"admin"_qs, u"secret"_qs, 1);  // a scenario's user
//
// Main thread only.
#pragma once

#include "communication/interlocuteurs/interlocuteur.h"
#include "contrats/authentification_contrat.h"
#include "foundation/base/guid.h"
#include "foundation/crypto/chiffreur.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane::test {

struct TLoginEssai {
  TGUID jeton;
  uint32_t identifiant = 0;
  bool creationSuperAdministrateur = false;
};

// A login with credentials: raises the temporary refusal text when the
// server opens no login, ESAEchecAuthentification for a failed
// authentication or a refused login (with the server's reason), the
// server's own exception (ESANonAutorise), and SServeurNonAuthentique
// when its answer cannot be read.
TLoginEssai LoguerEssai(IServiceASAuthentification& service, IInterlocuteur* image, const QString& login,
                        const QString& motDePasse);

// A login without credentials under the silent login's key: false when the
// server asks for credentials; raises as LoguerEssai.
bool LoguerSilencieusementEssai(IServiceASAuthentification& service, IChiffreur& cle, IInterlocuteur* image,
                                bool casHeberge, TLoginEssai& resultat);

// A user of a scenario's "authentification" (a JSON object) whose password
// is motDePasse, with the salt given, and the further members (",\"refus\": ...").
QByteArray UtilisateurJsonEssai(const QString& login, const QString& motDePasse, uint32_t identifiant,
                                const QString& alea = u"sel"_qs, const QByteArray& autres = {});

}  // namespace orvane::test
