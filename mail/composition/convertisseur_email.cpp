/*
 * Converts a batch of composed mails into SMTP envelopes. Convertir settles one sender and one
 * date for the whole batch, then finalises, writes out and empties the mails one after the other.
 */
#include "mail/composition/convertisseur_email.h"

#include "foundation/base/format.h"

namespace orvane {

TConvertisseurEMail::TConvertisseurEMail(const TypeParametresSmtp& parametres)
    : TObjetInterfacable(true), FParametres(parametres) {}

TypeCourriersSmtp TConvertisseurEMail::Convertir(TListeCourriersHtml& courriers,
                                                 const TypeNomEtAdresseEMail& expediteurImpose, bool) {
  TypeInfoExpediteurSmtp compte = GetInfoExpediteur(FParametres);
  if (!expediteurImpose.Adresse.isEmpty()) {
    // Must come before the next line, which overwrites the account's own address.
    compte.AdresseReponse = compte.NomEtAdresse.Adresse;
    compte.NomEtAdresse.Adresse = expediteurImpose.Adresse;
    // An account "Lycée" with an imposed "Service" gives "Lycée via Service". If either name is
    // empty, the account's name stays as it is, even when that means none.
    if (!expediteurImpose.Nom.isEmpty() && !compte.NomEtAdresse.Nom.isEmpty())
      compte.NomEtAdresse.Nom = Format(u"%0:s via %1:s", {compte.NomEtAdresse.Nom, expediteurImpose.Nom});
  }
  const QString date = TCourrierHtml::GetDateRfc822();
  TypeCourriersSmtp enveloppes;
  enveloppes.reserve(courriers.size());
  for (const std::unique_ptr<TCourrierHtml>& courrier : courriers) {
    courrier->Finaliser(date);
    enveloppes.push_back(CreerCourrierSmtp(
        courrier->GetIdentifiant(), compte.NomEtAdresse, courrier->GetDestinataires(), courrier->GetObjet(),
        courrier->GetAvecAttachement(), courrier->EntetesEtContenu(compte), QString()));
    // Only once the text is in its envelope; emptying inside the loop avoids holding the whole
    // batch in both forms.
    courrier->Vider();
  }
  return enveloppes;
}

bool TConvertisseurEMail::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConvertisseurEMail>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IConvertisseurEMail> TInstanciateurConvertisseurStandard::Instancier(const TypeParametresSmtp& parametres) {
  return IPtr<IConvertisseurEMail>(Creer<TConvertisseurEMail>(parametres));
}

bool TInstanciateurConvertisseurStandard::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurConvertisseurEMail>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
