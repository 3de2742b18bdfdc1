// Stand-ins of the frame services that the start-up chain registers and
// whose full implementations are not in the tree yet: collation, the list
// of settings stores, the event-log journal, the data-folder service and the
// operations journal's identity. Each keeps the registered identity (the
// interface GUID) of its service and only what the chain itself needs; the
// full service replaces its stand-in in place here, and the chain's
// registration order does not change.
//
//   IPtr<IDossierSpecial> d = Creer<TDossierSpecialProvisoire>(identite);
//   DossierSocieteDonneesCommunes(d.get(), true);   // ".../Orvane/", created
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/journal_evenements.h"

#include <QString>

#include <memory>

namespace orvane {

// Collation of texts.
class IGestionIcu : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionIcu, IInterface, "{44B5EEF8-E09E-4EC9-BEFB-D4F22BDC7FA6}")
};

// The settings stores of the program, by data-folder level.
class IListePersistanceParametresApplicatif : public virtual IInterface {
 public:
  OV_INTERFACE(IListePersistanceParametresApplicatif, IInterface, "{B2EA519B-0992-4FCB-A983-1B7EDE147D27}")
};

// The program's entries in the system log.
class IJournalEvenements : public virtual IInterface {
 public:
  OV_INTERFACE(IJournalEvenements, IInterface, "{BE4C30A3-9420-45EA-9283-8518D5A630CE}")
};

// The operations journal of the administered servers; the console provides it.
class IAdminJournalEvenement : public virtual IInterface {
 public:
  OV_INTERFACE(IAdminJournalEvenement, IInterface, "{3C7B5E2A-81D4-4F96-A0E3-6B9D2F47C815}")
};

// Free themselves at their last release.
class TGestionIcuProvisoire : public TObjetInterfacable, public IGestionIcu {
 public:
  TGestionIcuProvisoire() : TObjetInterfacable(true) {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TListePersistanceParametresApplicatifProvisoire : public TObjetInterfacable,
                                                        public IListePersistanceParametresApplicatif {
 public:
  TListePersistanceParametresApplicatifProvisoire() : TObjetInterfacable(true) {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Owns the event-log writer of the program: its source is the program's
// name and the identity's version year.
class TJournalEvenementsProvisoire : public TObjetInterfacable, public IJournalEvenements {
 public:
  explicit TJournalEvenementsProvisoire(IInformationApplication* identite);
  TEventLogger& Journal() { return *FJournal; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::unique_ptr<TEventLogger> FJournal;
};

// The data folder of the identity: the machine data root, the maker's
// folder, the identity's name and its kind's folder.
class TDossierSpecialProvisoire : public TObjetInterfacable, public IDossierSpecial {
 public:
  explicit TDossierSpecialProvisoire(IInformationApplication* identite);
  QString GetDossierDonneesApplication() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IInformationApplication> FIdentite;
  QString FDossier;
};

// The maker's folder of the machine's common application data, with its
// trailing separator ("/var/lib/Orvane/"); with creer, created (the
// console's group, mode 0770) when missing.
QString DossierSocieteDonneesCommunes(IDossierSpecial* dossiers, bool creer);

}  // namespace orvane
