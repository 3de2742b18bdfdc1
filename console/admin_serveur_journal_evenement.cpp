/*
 * Answers queries for IAdminJournalEvenement, passes the others to TObjetInterfacable, and holds a
 * reference to the folder service it is given.
 */
#include "console/admin_serveur_journal_evenement.h"

namespace orvane {

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(IDossierSpecial* dossiers)
    : TObjetInterfacable(true), FDossiers(dossiers) {}

bool TAdminServeurJournalEvenement::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAdminJournalEvenement>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
