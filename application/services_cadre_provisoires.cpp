/*
 * Provides small service objects and the function that builds the company folder's path under the
 * machine's data folder. Each object answers queries for its own interface and passes the
 * remaining identifiers to TObjetInterfacable. The application's data folder extends the company
 * path with the parts given by the identity.
 */
#include "application/services_cadre_provisoires.h"

#include "platform/dossiers_xdg.h"

#include <QCoreApplication>

namespace orvane {

bool TGestionIcuProvisoire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionIcu>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TListePersistanceParametresApplicatifProvisoire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IListePersistanceParametresApplicatif>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// A null identity is accepted: the logger then receives an empty version text.
TJournalEvenementsProvisoire::TJournalEvenementsProvisoire(IInformationApplication* identite)
    : TObjetInterfacable(true),
      FJournal(std::make_unique<TEventLogger>(QCoreApplication::applicationFilePath(),
                                              identite ? identite->LibelleVersion() : QString())) {}

bool TJournalEvenementsProvisoire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IJournalEvenements>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TDossierSpecialProvisoire::TDossierSpecialProvisoire(IInformationApplication* identite)
    : TObjetInterfacable(true), FIdentite(identite) {}

bool TDossierSpecialProvisoire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDossierSpecial>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// An empty FDossier means "not built yet". The first call joins the company folder, the name and a
// non-empty DossierGenre, each ended by "/"; later calls return that text, so a change of identity
// afterwards has no effect. Nothing is created here, since creer is false.
QString TDossierSpecialProvisoire::GetDossierDonneesApplication() {
  if (FDossier.isEmpty()) {
    FDossier = DossierSocieteDonneesCommunes(this, false);
    if (FIdentite) {
      FDossier += FIdentite->Nom() + u'/';
      if (!FIdentite->DossierGenre().isEmpty()) FDossier += FIdentite->DossierGenre() + u'/';
    }
  }
  return FDossier;
}

QString DossierSocieteDonneesCommunes(IDossierSpecial* /*dossiers*/, bool creer) {
  const QString dossier = plateforme::DossierDonneesMachine() + u'/' + QString::fromUtf16(plateforme::kDossierFabricant);
  if (creer) plateforme::CreerDossierMachine(dossier, 0770);
  return dossier + u'/';
}

}  // namespace orvane
