#include "mail/composition/convertisseur_email.h"

#include "foundation/base/format.h"

namespace orvane {

TConvertisseurEMail::TConvertisseurEMail(const TypeParametresSmtp& AParametres)
    : TObjetInterfacable(true), FParametres(AParametres) {}

TypeCourriersSmtp TConvertisseurEMail::Convertir(TListeCourriersHtml& ACourriers,
                                                 const TypeNomEtAdresseEMail& AExpediteurImpose, bool) {
  TypeInfoExpediteurSmtp compte = GetInfoExpediteur(FParametres);
  if (!AExpediteurImpose.Adresse.isEmpty()) {
    compte.AdresseReponse = compte.NomEtAdresse.Adresse;
    compte.NomEtAdresse.Adresse = AExpediteurImpose.Adresse;
    if (!AExpediteurImpose.Nom.isEmpty() && !compte.NomEtAdresse.Nom.isEmpty())
      compte.NomEtAdresse.Nom = Format(u"%0:s via %1:s", {compte.NomEtAdresse.Nom, AExpediteurImpose.Nom});
  }
  const QString date = TCourrierHtml::GetDateRfc822();
  TypeCourriersSmtp enveloppes;
  enveloppes.reserve(ACourriers.size());
  for (const std::unique_ptr<TCourrierHtml>& courrier : ACourriers) {
    courrier->Finaliser(date);
    enveloppes.push_back(CreerCourrierSmtp(
        courrier->GetIdentifiant(), compte.NomEtAdresse, courrier->GetDestinataires(), courrier->GetObjet(),
        courrier->GetAvecAttachement(), courrier->EntetesEtContenu(compte), QString()));
    courrier->Vider();
  }
  return enveloppes;
}

bool TConvertisseurEMail::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConvertisseurEMail>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IConvertisseurEMail> TInstanciateurConvertisseurStandard::Instancier(const TypeParametresSmtp& AParametres) {
  return IPtr<IConvertisseurEMail>(Creer<TConvertisseurEMail>(AParametres));
}

bool TInstanciateurConvertisseurStandard::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurConvertisseurEMail>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
