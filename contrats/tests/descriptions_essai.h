// The fixture of the tests that build service descriptions from contracts:
// the meta-information that descriptions and formatters need, and the
// finalisation of what they registered.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <gtest/gtest.h>

namespace orvane::test {

class DescriptionsEssai : public testing::Test {
 protected:
  void SetUp() override {
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosSerialisateursParametres();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

}  // namespace orvane::test
