// An end-point factory that makes no end point and tells the link it stands
// for: a local socket, or TCP at the address text given ("[::1]:8191"),
// so that a model without connection of its own takes its server for one
// of that kind.
//
//   IPtr<test::TInstanciateurAdresseEssai> f = Creer<test::TInstanciateurAdresseEssai>(u"198.51.100.7:8191"_qs);
//   GenreLiaisonServeur(f.get(), {});   // TypeLiaisonServeur::TcpDistante
//
// Main thread only.
#pragma once

#include "console/distance/instanciateur_point_dattache.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/network/adresses_winsock.h"

#include <QString>

namespace orvane::test {

class TInstanciateurAdresseEssai : public TObjetInterfacable, public IInstanciateurPointDAttache {
 public:
  // An empty text: a local socket; otherwise an IPv6 text when it starts
  // with "[", else an IPv4 one.
  explicit TInstanciateurAdresseEssai(const QString& adresse) : TObjetInterfacable(true), FTcp(!adresse.isEmpty()) {
    if (FTcp) ChaineEnAdresseWinsock(FAdresse, adresse.startsWith(u'[') ? kFamilleIPv6 : kFamilleIPv4, adresse);
  }
  IPtr<IPointDAttacheCanauxCommunication> CreerPointDAttache() override { return nullptr; }
  bool EstLocal() override { return !FTcp; }
  bool AdresseTcp(TypeAdresseWinsock& adresse) override {
    adresse = FAdresse;
    return FTcp;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurPointDAttache>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool FTcp;
  TypeAdresseWinsock FAdresse;
};

}  // namespace orvane::test
