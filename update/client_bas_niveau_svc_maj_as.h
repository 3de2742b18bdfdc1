// The low-level update client of an administered server, as the server's
// update page uses it: the parameters, the connected flag and the best
// version are those the server's update-configuration service
// (IServiceASConfigMaj) gave at the last refresh; the changes and the
// update operations go to that service, so that the graphical prompts run
// in the console while the server's own client downloads and installs. The
// console is never stopped by them.
//
//   IPtr<TClientBasNiveauSvcMajAS> client(Creer<TClientBasNiveauSvcMajAS>(serveur));
//   serveur->AbonnerActualisation(client.get(), false);   // Actualiser at each refresh
//
// Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "contrats/interface_client_bas_niveau_svc_maj.h"
#include "contrats/service_as_config_maj_contrat.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class TGestionServeurAdministre;

class TClientBasNiveauSvcMajAS : public TObjetInterfacable, public IClientBasNiveauSvcMaj, public IActualisable {
 public:
  // Reads the server's state once; the server outlives the client.
  explicit TClientBasNiveauSvcMajAS(TGestionServeurAdministre* serveur);

  // Reads the parameters, the connected flag and the best version again.
  void Actualiser() override;

  // The server's identity.
  IPtr<IInformationApplication> GetInformationApplication() override;
  TypeParamClientSvcMaj GetParam() override { return FParam; }
  void SetParam(const TypeParamClientSvcMaj& param) override;
  bool EstPretAServir() override { return FConnecte; }
  bool EstModeMaj() override { return false; }
  TypeVersion GetMeilleureVersion() override { return FMeilleureVersion; }
  void SetMeilleureVersion(const TypeVersion& version) override;
  bool GetNotificationMajProgrammee() override { return false; }
  void SetNotificationMajProgrammee(bool) override {}
  bool EstArretePourMaj() override { return false; }
  TypeVersion ChercherDerniereVersionEx(bool forcerInterrogation) override;
  bool VersionDisponible(const TypeVersion& version) override;
  void TelechargerVersion(const TypeVersion& version) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& version) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const QString& cheminUnc) override;
  QString GetJournal(const QString& categories, int32_t indiceJournal) override;
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  QString LaVersionEstInstallee(const TypeVersion&) override { return QString(); }
  QString InstallerVersionMajeure(const TypeVersion&) override { return QString(); }
  bool ArretPossiblePourDemandeMaj(QString& raisonRefus) override;
  void Demarrer() override {}
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp, TypeVersion& version,
                     int32_t& nbSecondesAvantMaj, TypeNatureDelaiAvantMaj& natureDelai) override;
  void Abonner(IAbonneClientSvcMaj*) override {}
  void Desabonner(IAbonneClientSvcMaj*) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The server's service; raises while it is not connected.
  IPtr<IServiceASConfigMaj> Service() const;

  TGestionServeurAdministre* FServeur;
  TypeParamClientSvcMaj FParam;
  bool FConnecte = false;
  TypeVersion FMeilleureVersion;
};

}  // namespace orvane
