/*
 * Relays update operations to the administered server's IServiceASConfigMaj, while the state
 * getters answer from a local copy of three values. Actualiser refills that copy in one call, and
 * the two setters write to the server and then to the copy. The other operations leave the copy as
 * it was, so it can lag behind the server until the next refresh.
 */
#include "update/client_bas_niveau_svc_maj_as.h"

#include "console/serveurs/gestion_serveur_administre.h"

namespace orvane {

TClientBasNiveauSvcMajAS::TClientBasNiveauSvcMajAS(TGestionServeurAdministre* serveur)
    : TObjetInterfacable(true), FServeur(serveur) {
  // Needs FServeur already set, and a connected server: if Service() raises here, the construction
  // fails.
  Actualiser();
}

bool TClientBasNiveauSvcMajAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IClientBasNiveauSvcMaj, IActualisable>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IServiceASConfigMaj> TClientBasNiveauSvcMajAS::Service() const {
  // Asked for again at each call and not kept in a field, so every operation dereferences
  // FServeur.
  return FServeur->GetService<IServiceASConfigMaj>();
}

// When Service() raises, the three fields keep their previous values, FConnecte included.
void TClientBasNiveauSvcMajAS::Actualiser() { Service()->GetInformations(FParam, FConnecte, FMeilleureVersion); }

IPtr<IInformationApplication> TClientBasNiveauSvcMajAS::GetInformationApplication() {
  return IPtr<IInformationApplication>(FServeur->InformationApplication());
}

void TClientBasNiveauSvcMajAS::SetParam(const TypeParamClientSvcMaj& param) {
  // The server goes first: if this raises, FParam still holds the old parameters.
  Service()->SetParam(param);
  FParam = param;
}

void TClientBasNiveauSvcMajAS::SetMeilleureVersion(const TypeVersion& version) {
  Service()->SetMeilleureVersion(version);
  FMeilleureVersion = version;
}

TypeVersion TClientBasNiveauSvcMajAS::ChercherDerniereVersionEx(bool forcerInterrogation) {
  // The version found goes only to the caller; GetMeilleureVersion keeps its old answer until a
  // refresh or SetMeilleureVersion.
  TypeVersion version;
  Service()->ChercherDerniereVersionEx(forcerInterrogation, version);
  return version;
}

bool TClientBasNiveauSvcMajAS::VersionDisponible(const TypeVersion& version) {
  return Service()->VersionDisponible(version);
}

void TClientBasNiveauSvcMajAS::TelechargerVersion(const TypeVersion& version) {
  Service()->TelechargerVersion(version);
}

int32_t TClientBasNiveauSvcMajAS::NombreAutresClientsDeMemeExecutable() {
  return Service()->NombreAutresClientsDeMemeExecutable();
}

void TClientBasNiveauSvcMajAS::InstallerVersion(const TypeVersion& version) { Service()->InstallerVersion(version); }

bool TClientBasNiveauSvcMajAS::ServiceTelechargementAccessible() {
  return Service()->ServiceTelechargementAccessible();
}

bool TClientBasNiveauSvcMajAS::DroitDEcrireDans(const QString& cheminUnc) {
  return Service()->DroitDEcrireDans(cheminUnc);
}

QString TClientBasNiveauSvcMajAS::GetJournal(const QString& categories, int32_t indiceJournal) {
  return Service()->GetJournal(categories, indiceJournal);
}

bool TClientBasNiveauSvcMajAS::ArretPossiblePourDemandeMaj(QString& raisonRefus) {
  return Service()->ArretPossiblePourDemandeMaj(raisonRefus);
}

// Does not touch FConnecte, so EstPretAServir can still return false after the wait, until
// Actualiser runs.
void TClientBasNiveauSvcMajAS::AttendreConnexionServiceMaj() { Service()->AttendreConnexionServiceMaj(); }

bool TClientBasNiveauSvcMajAS::MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp,
                                             TypeVersion& version, int32_t& nbSecondesAvantMaj,
                                             TypeNatureDelaiAvantMaj& natureDelai) {
  return Service()->MajProgrammee(produit, genreApp, version, nbSecondesAvantMaj, natureDelai);
}

}  // namespace orvane
