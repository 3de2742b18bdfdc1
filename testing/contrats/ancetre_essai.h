// The object that the fixture contract's services take and give back as an
// IEssaiAncetre: interfaces travel as serialisable objects, and this one
// carries its version. Freed on its last release, also when read.
#pragma once

#include "serialisation/metadata/formateur.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "testing/contrats/essai_services_contrat.h"

#include <cstdint>

namespace orvane::test {

class TAncetre : public TObjetSerialisable, public IEssaiAncetre {
  OV_CLASSE_SERIALISABLE(TAncetre, TObjetSerialisable, "TANCETREESSAI")
  explicit TAncetre(bool /*liberationAuto*/ = true) : TObjetSerialisable(true) {}
  static TAncetre* De(int32_t version) {
    auto* a = Creer<TAncetre>();
    a->version_ = version;
    return a;
  }
  int32_t Version() override { return version_; }
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireInteger(version_);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    version_ = f->LireInteger();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiAncetre>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
  }

 private:
  int32_t version_ = 0;
};

}  // namespace orvane::test
