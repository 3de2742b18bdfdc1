// The application's identity: its name, its version and the country it is
// distributed in, given by the application to the libraries beneath it
// through the interface registry. The country's two-letter code comes from one table
// for the whole program.
//
//   IPtr<IInformationApplication> info = ...;   // from the interface registry
//   QString code = CodePays(info->GetPays());    // "FR"
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/values/versions.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

// The countries the application is distributed in, in the order of the code table.
enum TypePays : uint8_t { paysFrance, paysItalie, paysBelgique, paysSuisse, paysPaysBas, paysAllemagne, paysRoyaumeUni,
                paysMaroc, paysCanada, paysEtatsUnis };

// The two-letter codes, indexed by the country.
inline constexpr std::array<const char*, 10> CodesPays = {"FR", "IT", "BE", "CH", "NL", "DE", "GB", "MA", "CA", "US"};

// The two-letter code of a country; empty for a value outside the table.
inline QString CodePays(TypePays pays) {
  const auto i = static_cast<size_t>(pays);
  return i < CodesPays.size() ? QString::fromLatin1(CodesPays[i]) : QString();
}

class IInformationApplication : public virtual IInterface {
 public:
  OV_INTERFACE(IInformationApplication, IInterface, "{51EEB347-2470-430D-BF7C-41A4898C8C8A}")
  // The application's name.
  virtual QString GetNomApplication() = 0;
  // The application's version.
  virtual TypeVersion GetVersion() = 0;
  // The country the application is distributed in.
  virtual TypePays GetPays() = 0;
};

}  // namespace orvane
