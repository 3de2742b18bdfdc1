// Between composing and sending: a batch of HTML mails turned into the SMTP
// envelopes of the SMTP client. The converter decides once the sender
// identity written in the mails, stamps every mail of the batch with the
// same date and writes each mail out as text; the sending-method manager
// gets converters from a factory (TInstanciateurConvertisseurStandard).
//
//   IPtr<IConvertisseurEMail> c = instanciateur->Instancier(parametres);
//   TypeCourriersSmtp enveloppes = c->Convertir(courriers, expediteurImpose, false);
//   // the mails are emptied: their text went into the envelopes
//
// Main thread, or the one thread that owns the mails.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/objet_interfacable.h"
#include "mail/composition/courrier_html.h"
#include "mail/composition/courrier_smtp.h"

#include <memory>
#include <vector>

namespace orvane {

// The composed mails of a batch, owned by the list.
using TListeCourriersHtml = std::vector<std::unique_ptr<TCourrierHtml>>;

class IConvertisseurEMail : public virtual IInterface {
 public:
  OV_INTERFACE(IConvertisseurEMail, IInterface, "{66B23102-31BF-47B3-9B2F-9743944DCC2B}")
  // One envelope per mail, in order. expediteurImpose: the sender that the
  // sending method imposes, empty when none; sansCopieExpediteur: the
  // sender wants no copy (not used by the standard converter). Each mail
  // is emptied of its MIME parts once its text is taken.
  virtual TypeCourriersSmtp Convertir(TListeCourriersHtml& courriers, const TypeNomEtAdresseEMail& expediteurImpose,
                                      bool sansCopieExpediteur) = 0;
};

class IInstanciateurConvertisseurEMail : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurConvertisseurEMail, IInterface, "{3C78306B-520B-4703-A6D7-EA2EC810B67A}")
  // A new converter for these parameters.
  virtual IPtr<IConvertisseurEMail> Instancier(const TypeParametresSmtp& parametres) = 0;
};

// The standard converter: the account in use writes the mails; an imposed
// sender takes the From address (the account's own address becoming the
// reply address) and, when both have names, "<account> via <imposed>".
class TConvertisseurEMail : public TObjetInterfacable, public IConvertisseurEMail {
 public:
  explicit TConvertisseurEMail(const TypeParametresSmtp& parametres);

  TypeCourriersSmtp Convertir(TListeCourriersHtml& courriers, const TypeNomEtAdresseEMail& expediteurImpose,
                              bool sansCopieExpediteur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeParametresSmtp FParametres;
};

// The factory of the standard converters of mails into SMTP envelopes.
class TInstanciateurConvertisseurStandard : public TObjetInterfacable, public IInstanciateurConvertisseurEMail {
 public:
  TInstanciateurConvertisseurStandard() : TObjetInterfacable(true) {}
  // A TConvertisseurEMail for the parameters.
  IPtr<IConvertisseurEMail> Instancier(const TypeParametresSmtp& parametres) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
