// A timer that tests expire by hand: it records its starts and fires only
// when Expirer is called while it runs.
#pragma once

#include "ui/drawing/bases/minuterie.h"

#include <cstdint>

namespace orvane::test {

class TMinuterieEssai : public IMinuterie {
 public:
  void Demarrer(int32_t ms) override {
    FActive = true;
    Delai = ms;
    ++Demarrages;
  }
  void Arreter() override { FActive = false; }
  bool Active() const override { return FActive; }
  void Expirer() {
    if (!FActive) return;
    FActive = false;
    if (SurExpiration) SurExpiration();
  }
  bool FActive = false;
  int32_t Delai = 0;
  int32_t Demarrages = 0;
};

}  // namespace orvane::test
