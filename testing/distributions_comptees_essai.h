// The registry's entry of a generated interface replaced, for a scope, by
// one that counts the calls it distributes and hands each to the entry it
// replaced: a test sees whether a caller takes the registry's entry as it
// stands at each call. One at a time.
//
//   test::TDistributionsComptees comptees(IEssaiService::IID);
//   s->Version();
//   EXPECT_EQ(comptees.Nombre(), 1);
//   comptees.Retablir();   // the original entry again (also at the end of the scope)
#pragma once

#include "foundation/base/guid.h"
#include "serialisation/services_invocables/interface_generee.h"

namespace orvane::test {

class TDistributionsComptees {
 public:
  explicit TDistributionsComptees(const TGUID& guid) {
    Original() = *InterfaceGenereeDe(guid);
    Compte() = 0;
    TInterfaceGeneree comptee = Original();
    comptee.distribuer = [](IInfoServiceInvocable* d, IInterface* c, int32_t n, uint8_t* t) {
      ++Compte();
      Original().distribuer(d, c, n, t);
    };
    EnregistrerInterfaceGeneree(comptee);
  }
  ~TDistributionsComptees() { Retablir(); }
  TDistributionsComptees(const TDistributionsComptees&) = delete;
  TDistributionsComptees& operator=(const TDistributionsComptees&) = delete;

  // Enters the original entry again; the count stays.
  void Retablir() { EnregistrerInterfaceGeneree(Original()); }
  // The calls distributed through the counting entry.
  int Nombre() const { return Compte(); }

 private:
  static TInterfaceGeneree& Original() {
    static TInterfaceGeneree original;
    return original;
  }
  static int& Compte() {
    static int compte = 0;
    return compte;
  }
};

}  // namespace orvane::test
