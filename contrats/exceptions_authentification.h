// The two exceptions of the authentication service: the server raises them,
// the console receives them with their class (their meta-information is
// declared with the contract's, DeclarerMetaInfos of authentification.contrat).
#pragma once

#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/exceptions_serialisables.h"

#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecAuthentification, "Identifiant ou mot de passe incorrect");
OV_TEXTE_RESSOURCE(SNonAutorise, "Vos droits sont insuffisants.");

// A wrong login or password, or a login refused with its reason.
class ESAEchecAuthentification : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(ESAEchecAuthentification, EExceptionSerialisable, "ESAECHECAUTHENTIFICATION")
  // An empty message gives the default text.
  explicit ESAEchecAuthentification(const QString& message = QString())
      : EExceptionSerialisable(message.isEmpty() ? SEchecAuthentification.Charger() : message) {}
};

// The user's rights do not allow what was asked.
class ESANonAutorise : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(ESANonAutorise, EExceptionSerialisable, "ESANONAUTORISE")
  ESANonAutorise() : EExceptionSerialisable(SNonAutorise.Charger()) {}
};

}  // namespace orvane
