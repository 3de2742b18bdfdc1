// Whether this machine is one of the maker's internal workstations, as the
// HTTP clients want to know: the user's personal certificate store ("MY")
// holds the maker's certificate of the asked entry (a certificate one of
// whose subject's values is "Orvane Poste Interne " and the entry's number),
// and the user has set no derogation (the value "Derogation" of the user's
// registry key "Software\Orvane\PosteInterne" absent, empty or "0").
//
//   const bool interne = EstPosteInterne(kEntreePosteInterneConsole);
//
// Never raises: a store or a registry that cannot be read answers false.
// One thread at a time.
#pragma once

#include <cstdint>

namespace orvane {

// The entry of the console's certificate.
inline constexpr int32_t kEntreePosteInterneConsole = 2023;
inline constexpr char16_t kSujetCertificatPosteInterne[] = u"Orvane Poste Interne ";
inline constexpr char16_t kClePosteInterne[] = u"Software\\Orvane\\PosteInterne";
inline constexpr char16_t kValeurDerogationPosteInterne[] = u"Derogation";

bool EstPosteInterne(int32_t entree);

}  // namespace orvane
