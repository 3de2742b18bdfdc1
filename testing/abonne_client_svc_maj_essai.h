// A subscriber of the update client's notices for tests: it writes each
// notice it hears as one line, in order.
//
//   IPtr<test::TAbonneClientSvcMajEssai> a = Creer<test::TAbonneClientSvcMajEssai>();
//   ... a->Lignes ...        // "programmee 7200 long", "annulee", "arret"
//
// Main thread only.
#pragma once

#include "contrats/abonne_client_svc_maj_contrat.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>
#include <QStringList>

namespace orvane::test {

class TAbonneClientSvcMajEssai : public TObjetInterfacable, public IAbonneClientSvcMaj {
 public:
  TAbonneClientSvcMajEssai() : TObjetInterfacable(true) {}

  void SurArretPourMaj() override { Lignes << u"arret"_qs; }
  void SurMajProgrammee(TypeProduitOrvane, TypeGenreApplicationOrvane, const TypeVersion& version, int32_t secondes,
                        TypeNatureDelaiAvantMaj nature) override {
    Lignes << u"programmee "_qs + QString::number(secondes) +
                  (nature == TypeNatureDelaiAvantMaj::ndmDelaiCourt ? u" court"_qs : u" long"_qs);
    DerniereVersion = version;
  }
  void SurMajAnnulee() override { Lignes << u"annulee"_qs; }

  QStringList Lignes;
  TypeVersion DerniereVersion;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneClientSvcMaj>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
