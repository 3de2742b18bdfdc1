// An update-service client for tests: it keeps the best version and
// records, in order, the versions it is offered.
//
//   IPtr<test::TClientSvcMajEssai> maj = Creer<test::TClientSvcMajEssai>();
//   parametres.ClientSvcMaj = maj;
//   ... maj->Demandes ...              // "2024.1.4 facultative=0 automatique=1"
//
// Every other operation answers a neutral value. Main thread only.
#pragma once

#include "contrats/interface_client_svc_maj.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>
#include <QStringList>

namespace orvane::test {

// Stands in for the update client by keeping its state in public fields, which the code under test
// reaches through the interface and the test reads or presets directly. Parameters and best
// version come back exactly as last set, and an offered version is only written to the list of
// requests. No call changes another's result: offering a version leaves the best version as it
// was.
class TClientSvcMajEssai : public TObjetInterfacable, public IClientSvcMajSecondaire {
 public:
  TClientSvcMajEssai() : TObjetInterfacable(true) {}

  TDocumentDom JournalEvenements(const QStringList&, int32_t) override { return TDocumentDom(); }
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur&) override { return TDocumentDom(); }
  bool EstPretAServir() override { return false; }
  bool ServiceTelechargementAccessible() override { return false; }
  TypeParamClientSvcMaj GetParam() override { return Param; }
  void SetParam(const TypeParamClientSvcMaj& param) override { Param = param; }
  IPtr<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TypeVersion GetMeilleureVersion() override { return MeilleureVersion; }
  void SetMeilleureVersion(const TypeVersion& version) override { MeilleureVersion = version; }
  void Demarrer() override {}
  void AttendreConnexionServiceMaj() override {}
  bool VerifierMaj() override { return false; }
  // The output arguments are left untouched, so the caller must rely on the false result alone.
  bool MajProgrammee(TypeProduitOrvane&, TypeGenreApplicationOrvane&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  // Subscribers aren't kept, so none is ever notified and unsubscribing has nothing to undo.
  void Abonner(IAbonneClientSvcMaj*) override {}
  void Desabonner(IAbonneClientSvcMaj*) override {}
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }
  // The offer is recorded and then answered with false, whatever the flags. Repeated offers of one
  // version each add an entry, so a test can count them.
  bool ProposerVersion(const TypeVersion& version, bool facultative, bool automatique) override {
    // QString::number turns the Booleans into 0 or 1, the form that tests compare with.
    Demandes << version.EnChaine(u"."_qs) + u" facultative="_qs + QString::number(facultative) + u" automatique="_qs +
                    QString::number(automatique);
    return false;
  }
  bool InstallerVersionCompatible(const TypeVersion&) override { return false; }

  // Can be filled before the client is handed over, with the same effect as SetParam.
  TypeParamClientSvcMaj Param;
  TypeVersion MeilleureVersion;
  QStringList Demandes;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IClientSvcMajSecondaire>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
