// The theme a test paints in: sets the dark flag of the library options
// for the test's scope and puts the previous one back.
#pragma once

#include "application/parametres/options_orvane.h"

namespace orvane {

class TThemeEssai {
 public:
  explicit TThemeEssai(bool sombre) : FAncien(OptionsLibrairies().GestionThemesVCL.ModeSombre) {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = sombre;
  }
  ~TThemeEssai() { OptionsLibrairies().GestionThemesVCL.ModeSombre = FAncien; }
  TThemeEssai(const TThemeEssai&) = delete;
  TThemeEssai& operator=(const TThemeEssai&) = delete;

 private:
  bool FAncien;
};

}  // namespace orvane
