#include "mail/envoi/gestionnaire_methode_envoi_email.h"

#include "foundation/base/exceptions.h"

namespace orvane {

bool TypeParametresEmail::ParametresIncomplets() const {
  return !MethodeEnvoiEMail || !MethodeEnvoiEMail->EstOperationnelle();
}

void TypeParametresEmail::Verifier() const {
  if (ParametresIncomplets()) throw Exception(SParametresEnvoiEmailsIncomplets.Charger());
}

TypeParametresEmail ParametresEmail(IGestionnaireMethodeEnvoiEMail* AGestionnaire,
                                    const TypeParametresSmtp& AParametres) {
  return {AGestionnaire->GetMethodeEnvoi(AParametres), AGestionnaire->GetConvertisseur(AParametres),
          AGestionnaire->GetProtectionEnvoi(AParametres)};
}

bool TConstructeurMethodeEnvoiEMail::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConstructeurMethodeEnvoiEMail>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IMethodeEnvoiEMail> TConstructeurMethodeSmtpAsync::Construire(const TypeParametresSmtp& AParametres) {
  return IPtr<IMethodeEnvoiEMail>(Creer<TMethodeSmtpAsync>(AParametres, FAttente.get()));
}

TGestionnaireMethodeEnvoiEMail::TGestionnaireMethodeEnvoiEMail(IInstanciateurConvertisseurEMail* AConvertisseurs,
                                                               IInstanciateurProtectionEnvoi* AProtection)
    : TObjetInterfacable(true), FConvertisseurs(AConvertisseurs), FProtection(AProtection) {}

TGestionnaireMethodeEnvoiEMail::~TGestionnaireMethodeEnvoiEMail() = default;

IPtr<IMethodeEnvoiEMail> TGestionnaireMethodeEnvoiEMail::GetMethodeEnvoi(const TypeParametresSmtp& AParametres) {
  for (const IPtr<IConstructeurMethodeEnvoiEMail>& c : FConstructeurs)
    if (c->Accepte(AParametres)) return c->Construire(AParametres);
  return nullptr;
}

IPtr<IConvertisseurEMail> TGestionnaireMethodeEnvoiEMail::GetConvertisseur(const TypeParametresSmtp& AParametres) {
  return FConvertisseurs->Instancier(AParametres);
}

IPtr<IProtectionEnvoi> TGestionnaireMethodeEnvoiEMail::GetProtectionEnvoi(const TypeParametresSmtp& AParametres) {
  if (!FProtection) return nullptr;
  return FProtection->InstancierProtection(AParametres);
}

void TGestionnaireMethodeEnvoiEMail::AjouterConstructeur(IConstructeurMethodeEnvoiEMail* AConstructeur) {
  FConstructeurs.emplace_back(AConstructeur);
}

bool TGestionnaireMethodeEnvoiEMail::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionnaireMethodeEnvoiEMail>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IGestionnaireMethodeEnvoiEMail> CreerGestionnaireMethodeEnvoiEMail(IAttente* AAttente) {
  const IPtr<TGestionnaireMethodeEnvoiEMail> gestionnaire = Creer<TGestionnaireMethodeEnvoiEMail>(
      Creer<TInstanciateurConvertisseurStandard>(),
      Creer<TInstanciateurProtectionEnvoiCasParCas>(DomainesProtectionEnvoiProduit()));
  gestionnaire->AjouterConstructeur(Creer<TConstructeurMethodeSmtpAsync>(AAttente));
  return gestionnaire;
}

}  // namespace orvane
