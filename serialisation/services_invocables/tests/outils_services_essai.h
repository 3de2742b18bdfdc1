// The fixture of the service-description tests, which declares the
// meta-information the descriptions need; with it come the binary
// formatter's test helpers and the error expectations.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

namespace orvane::test {

// Declares the formats and the parameter serialisers; the catalogue is
// rebuilt for each test.
class EssaiServices : public testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosSerialisateursParametres();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

}  // namespace orvane::test
