/*
 * Answers interface queries for the rights objects and tests one administration right of the
 * current session: the session comes from the accessor, the rights object from that session's
 * extensions, and the Exiger form turns a refusal into an exception.
 */
#include "sessions/droits_administration.h"

#include "application/demarrage/droit_ecriture_dossier.h"

namespace orvane {

bool TDroitAdministrationServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDroitAdministrationServeur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TDroitsApi::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDroitsApi>(this, iid, objet) || TDroit::GetInterface(iid, objet);
}

IPtr<IDroitsApi> CreerDroitsApi(const TypeEnsemble<QString>& droits) {
  return IPtr<IDroitsApi>(Creer<TDroitsApi>(droits));
}

bool PossedeDroitAdministrationServeur(IAccesseurLectureSessionCourante* accesseur,
                                       TypeDroitAdministrationServeur droit) {
  const IPtr<ISessionUtilisateur> session = accesseur ? accesseur->GetSessionCourante() : nullptr;
  IPtr<IDroitAdministrationServeur> droits;
  if (!session || !session->TryGetExtension(droits)) return false;
  // With a rights value of 24, bits 3 and 4, DAS_ArretServeur reaches PossedeDroit4 and is granted
  // while DAS_Droit3 is refused; a value outside the five cases ends in false.
  switch (droit) {
    case DAS_Droit1: return droits->PossedeDroit1();
    case DAS_Droit2: return droits->PossedeDroit2();
    case DAS_Droit3: return droits->PossedeDroit3();
    case DAS_ArretServeur: return droits->PossedeDroit4();
    case DAS_Droit5: return droits->PossedeDroit5();
  }
  return false;
}

void ExigerDroitAdministrationServeur(IAccesseurLectureSessionCourante* accesseur,
                                      TypeDroitAdministrationServeur droit) {
  if (!PossedeDroitAdministrationServeur(accesseur, droit)) throw Exception(SDroitsInsuffisants);
}

}  // namespace orvane
