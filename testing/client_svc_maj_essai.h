// An update-service client for tests: it keeps the targeted version and
// records, in order, the update requests it is asked.
//
//   IPtr<test::TClientSvcMajEssai> maj = Creer<test::TClientSvcMajEssai>();
//   parametres.ClientSvcMaj = maj;
//   ... maj->Demandes ...              // "2024.1.4 memes=0 interactive=1"
//
// Main thread only.
#pragma once

#include "contrats/client_svc_maj.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>
#include <QStringList>

namespace orvane::test {

class TClientSvcMajEssai : public TObjetInterfacable, public IClientSvcMajSecondaire {
 public:
  TClientSvcMajEssai() : TObjetInterfacable(true) {}

  TypeVersion GetVersionCiblee() override { return VersionCiblee; }
  void SetVersionCiblee(const TypeVersion& version) override { VersionCiblee = version; }
  void DemanderMiseAJour(const TypeVersion& version, bool memesVersions, bool interactive) override {
    Demandes << version.EnChaine(u"."_qs) + u" memes="_qs + QString::number(memesVersions) + u" interactive="_qs +
                    QString::number(interactive);
  }

  TypeVersion VersionCiblee;
  QStringList Demandes;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IClientSvcMajSecondaire>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
