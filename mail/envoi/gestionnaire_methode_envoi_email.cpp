/*
 * Assembles what a sending needs from one set of SMTP parameters. The manager asks its builders in
 * turn for a method and its two factories for the converter and the guard, and ParametresEmail
 * gathers the three answers. A missing method is passed on as null and is only noticed when the
 * result is checked for completeness.
 */
#include "mail/envoi/gestionnaire_methode_envoi_email.h"

#include "foundation/base/exceptions.h"

namespace orvane {

// The null test comes first because GetMethodeEnvoi answers null when no builder accepts;
// EstOperationnelle is then not called.
bool TypeParametresEmail::ParametresIncomplets() const {
  return !MethodeEnvoiEMail || !MethodeEnvoiEMail->EstOperationnelle();
}

void TypeParametresEmail::Verifier() const {
  if (ParametresIncomplets()) throw Exception(SParametresEnvoiEmailsIncomplets.Charger());
}

// The braces evaluate from left to right: method, converter, guard. Nothing is checked here, so
// callers use ParametresIncomplets or Verifier before sending.
TypeParametresEmail ParametresEmail(IGestionnaireMethodeEnvoiEMail* gestionnaire,
                                    const TypeParametresSmtp& parametres) {
  return {gestionnaire->GetMethodeEnvoi(parametres), gestionnaire->GetConvertisseur(parametres),
          gestionnaire->GetProtectionEnvoi(parametres)};
}

// Tries this class's own interface first and asks the base class only when that fails;
// GetInterface of the manager follows the same pattern.
bool TConstructeurMethodeEnvoiEMail::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConstructeurMethodeEnvoiEMail>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Each call makes a new method, while the wait held by the builder is shared by all of them.
IPtr<IMethodeEnvoiEMail> TConstructeurMethodeSmtpAsync::Construire(const TypeParametresSmtp& parametres) {
  return IPtr<IMethodeEnvoiEMail>(Creer<TMethodeSmtpAsync>(parametres, FAttente.get()));
}

TGestionnaireMethodeEnvoiEMail::TGestionnaireMethodeEnvoiEMail(IInstanciateurConvertisseurEMail* convertisseurs,
                                                               IInstanciateurProtectionEnvoi* protection)
    : TObjetInterfacable(true), FConvertisseurs(convertisseurs), FProtection(protection) {}

TGestionnaireMethodeEnvoiEMail::~TGestionnaireMethodeEnvoiEMail() = default;

IPtr<IMethodeEnvoiEMail> TGestionnaireMethodeEnvoiEMail::GetMethodeEnvoi(const TypeParametresSmtp& parametres) {
  // Order is priority: a builder that accepts everything, as TConstructeurMethodeSmtpAsync does,
  // hides those added after it.
  for (const IPtr<IConstructeurMethodeEnvoiEMail>& c : FConstructeurs)
    if (c->Accepte(parametres)) return c->Construire(parametres);
  return nullptr;
}

IPtr<IConvertisseurEMail> TGestionnaireMethodeEnvoiEMail::GetConvertisseur(const TypeParametresSmtp& parametres) {
  // Unlike the guard factory, this one is used without a null test, so the manager must be created
  // with a converter factory.
  return FConvertisseurs->Instancier(parametres);
}

IPtr<IProtectionEnvoi> TGestionnaireMethodeEnvoiEMail::GetProtectionEnvoi(const TypeParametresSmtp& parametres) {
  if (!FProtection) return nullptr;
  return FProtection->InstancierProtection(parametres);
}

void TGestionnaireMethodeEnvoiEMail::AjouterConstructeur(IConstructeurMethodeEnvoiEMail* constructeur) {
  FConstructeurs.emplace_back(constructeur);
}

bool TGestionnaireMethodeEnvoiEMail::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionnaireMethodeEnvoiEMail>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// The SMTP builder registered here accepts all parameters, so a builder added later to this
// manager would never be reached.
IPtr<IGestionnaireMethodeEnvoiEMail> CreerGestionnaireMethodeEnvoiEMail(IAttente* attente) {
  const IPtr<TGestionnaireMethodeEnvoiEMail> gestionnaire = Creer<TGestionnaireMethodeEnvoiEMail>(
      Creer<TInstanciateurConvertisseurStandard>(),
      Creer<TInstanciateurProtectionEnvoiCasParCas>(DomainesProtectionEnvoiProduit()));
  gestionnaire->AjouterConstructeur(Creer<TConstructeurMethodeSmtpAsync>(attente));
  return gestionnaire;
}

}  // namespace orvane
