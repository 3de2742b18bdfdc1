// The low-level client of the local update service as its users see it:
// the update client, the settings pages and the update mode reach the
// service through it alone. It identifies the program on the service's
// pipe, keeps the link alive, forwards the update requests and relays the
// service's notices to the program-wide subscribers of IAbonneClientSvcMaj.
//
//   if (client->EstPretAServir()) version = client->ChercherDerniereVersionEx(false);
//
// Every forwarded request (ChercherDerniereVersionEx to InstallerVersionMajeure)
// raises EAbort while the service has not said it is ready. Main thread only.
#pragma once

#include "contrats/abonne_client_svc_maj_contrat.h"
#include "contrats/service_svc_maj_contrat.h"
#include "foundation/base/interface.h"
#include "foundation/services_application/information_application.h"
#include "foundation/values/versions.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The parameters that the administrator sets.
struct TypeParamClientSvcMaj {
  TypeOptionsSvcMaj OptionsMaj;
  // The fixed hour of the silent update, in minutes after local midnight.
  int32_t HeureMaj = 0;
  // Update at each start-up of the program.
  bool MajDemarrage = false;
  friend bool operator==(const TypeParamClientSvcMaj&, const TypeParamClientSvcMaj&) = default;
};

class IClientBasNiveauSvcMaj : public virtual IInterface {
 public:
  OV_INTERFACE(IClientBasNiveauSvcMaj, IInterface, "{04ACE108-3DF2-4D02-9BFC-D3BAC006B3F0}")
  virtual IPtr<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeParamClientSvcMaj GetParam() = 0;
  // Stores and saves them; tells the service when what it sees changes.
  virtual void SetParam(const TypeParamClientSvcMaj& param) = 0;
  virtual bool EstPretAServir() = 0;
  // The switch maj is on the command line.
  virtual bool EstModeMaj() = 0;
  virtual TypeVersion GetMeilleureVersion() = 0;
  // A different version forgets that the service confirmed the previous one.
  virtual void SetMeilleureVersion(const TypeVersion& version) = 0;
  virtual bool GetNotificationMajProgrammee() = 0;
  virtual void SetNotificationMajProgrammee(bool valeur) = 0;
  virtual bool EstArretePourMaj() = 0;
  virtual TypeVersion ChercherDerniereVersionEx(bool forcerInterrogation) = 0;
  virtual bool VersionDisponible(const TypeVersion& version) = 0;
  virtual void TelechargerVersion(const TypeVersion& version) = 0;
  virtual int32_t NombreAutresClientsDeMemeExecutable() = 0;
  // Refused when the service cannot write into the program's folder.
  virtual void InstallerVersion(const TypeVersion& version) = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual bool DroitDEcrireDans(const QString& cheminUnc) = 0;
  // The service's journal as XML text.
  virtual QString GetJournal(const QString& categories, int32_t indiceJournal) = 0;
  virtual bool InstallerVersionAEchoue(const TypeVersion& version, int32_t intervalle) = 0;
  // The path of an installed compatible executable, empty when none.
  virtual QString LaVersionEstInstallee(const TypeVersion& version) = 0;
  // The path of the installed executable, empty when none.
  virtual QString InstallerVersionMajeure(const TypeVersion& version) = 0;
  virtual bool ArretPossiblePourDemandeMaj(QString& raisonRefus) = 0;
  virtual void Demarrer() = 0;
  // Returns once the service is ready, or after about 3 s without it.
  virtual void AttendreConnexionServiceMaj() = 0;
  virtual bool MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp, TypeVersion& version,
                             int32_t& nbSecondesAvantMaj, TypeNatureDelaiAvantMaj& natureDelai) = 0;
  virtual void Abonner(IAbonneClientSvcMaj* abonne) = 0;
  virtual void Desabonner(IAbonneClientSvcMaj* abonne) = 0;
};

}  // namespace orvane

// The parameters travel to an administered server's update-configuration
// service (contrats/service_as_config_maj.contrat) in their field order.
OV_DECRIRE_ENREGISTREMENT(orvane::TypeParamClientSvcMaj, "TypeParamClientSvcMaj",
                          OV_CHAMP(orvane::TypeParamClientSvcMaj, OptionsMaj),
                          OV_CHAMP(orvane::TypeParamClientSvcMaj, HeureMaj),
                          OV_CHAMP(orvane::TypeParamClientSvcMaj, MajDemarrage))
