// The components of a sending and where they come from. A batch needs a
// sending method, a converter of its mails into SMTP envelopes and, for
// some senders, a send guard (TypeParametresEmail). The sending-method
// manager builds the three for a set of SMTP parameters: the method from
// the first registered builder that accepts them, the converter and the
// guard from the factories it was created with. The console makes one
// manager at start-up (CreerGestionnaireMethodeEnvoiEMail: the SMTP
// builder on the application's wait) and hands it to the mail settings store.
//
//   IPtr<TGestionnaireMethodeEnvoiEMail> g = Creer<TGestionnaireMethodeEnvoiEMail>(convertisseurs, gardes);
//   g->AjouterConstructeur(Creer<TConstructeurMethodeSmtpAsync>(attente));
//   TypeParametresEmail composants = ParametresEmail(g.get(), parametres);
//   composants.Verifier();   // raises when no method is operational
//
// Main thread only.
#pragma once

#include "console/services/stockage_parametres_internet.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"
#include "mail/composition/convertisseur_email.h"
#include "mail/envoi/methode_smtp.h"
#include "mail/envoi/protection_envoi.h"

#include <vector>

namespace orvane {

// The three components that the manager gives for the parameters.
TypeParametresEmail ParametresEmail(IGestionnaireMethodeEnvoiEMail* gestionnaire, const TypeParametresSmtp& parametres);

class IConstructeurMethodeEnvoiEMail : public virtual IInterface {
 public:
  OV_INTERFACE(IConstructeurMethodeEnvoiEMail, IInterface, "{C8E97CDF-CCF2-4367-9028-43B11ECFF2F9}")
  // Whether this builder serves these parameters.
  virtual bool Accepte(const TypeParametresSmtp& parametres) = 0;
  virtual IPtr<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& parametres) = 0;
};

class TConstructeurMethodeEnvoiEMail : public TObjetInterfacable, public IConstructeurMethodeEnvoiEMail {
 public:
  TConstructeurMethodeEnvoiEMail() : TObjetInterfacable(true) {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Builds the asynchronous SMTP method for any parameters, complete or not
// (completeness is the store's and the client's concern).
class TConstructeurMethodeSmtpAsync : public TConstructeurMethodeEnvoiEMail {
 public:
  explicit TConstructeurMethodeSmtpAsync(IAttente* attente) : FAttente(attente) {}

  bool Accepte(const TypeParametresSmtp&) override { return true; }
  IPtr<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& parametres) override;

 private:
  IPtr<IAttente> FAttente;
};

class TGestionnaireMethodeEnvoiEMail : public TObjetInterfacable, public IGestionnaireMethodeEnvoiEMail {
 public:
  // protection may be empty: no guard for any batch.
  TGestionnaireMethodeEnvoiEMail(IInstanciateurConvertisseurEMail* convertisseurs,
                                 IInstanciateurProtectionEnvoi* protection);
  ~TGestionnaireMethodeEnvoiEMail() override;

  // The first builder, in the order of addition, that accepts builds it.
  IPtr<IMethodeEnvoiEMail> GetMethodeEnvoi(const TypeParametresSmtp& parametres) override;
  IPtr<IConvertisseurEMail> GetConvertisseur(const TypeParametresSmtp& parametres) override;
  IPtr<IProtectionEnvoi> GetProtectionEnvoi(const TypeParametresSmtp& parametres) override;
  void AjouterConstructeur(IConstructeurMethodeEnvoiEMail* constructeur) override;

  size_t NombreConstructeurs() const { return FConstructeurs.size(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::vector<IPtr<IConstructeurMethodeEnvoiEMail>> FConstructeurs;
  IPtr<IInstanciateurConvertisseurEMail> FConvertisseurs;
  IPtr<IInstanciateurProtectionEnvoi> FProtection;
};

// The sending manager of the console and of the settings forms: the
// standard converter, the case-by-case send guard over the product's
// domains and the asynchronous SMTP builder on the wait.
IPtr<IGestionnaireMethodeEnvoiEMail> CreerGestionnaireMethodeEnvoiEMail(IAttente* attente);

}  // namespace orvane
