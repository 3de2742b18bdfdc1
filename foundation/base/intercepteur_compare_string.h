// The process-wide hook of locale-aware comparisons. The program's
// linguistic comparisons (comparaisons.h, the string comparer of lists and
// sets) ask the installed interceptor first and use their own collation
// only when none is installed. The collation manager of the application
// frame installs one that answers with ICU collators.
//
//   FixerIntercepteurCompareString(intercepteur);   // at start-up
//   int32_t r;
//   if (ComparaisonInterceptee(a, b, kNormIgnoreCase, r)) ...   // r: -1, 0, 1
//   FixerIntercepteurCompareString(nullptr);        // before it goes
//
// The interceptor is called from any thread and must keep no state per call.
// Whoever installs it keeps it alive until it is removed and no comparison
// of another thread can still be running (start-up and finalisation).
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QStringView>

#include <cstdint>

namespace orvane {

// Comparison flags: case ignored; accents (non-spacing marks) ignored.
inline constexpr uint32_t kNormIgnoreCase = 0x1;
inline constexpr uint32_t kNormIgnoreNonSpace = 0x2;
// Locale identifiers: the invariant locale, the user's default locale.
inline constexpr uint32_t kLocaleInvariant = 0x7F;
inline constexpr uint32_t kLocaleUtilisateur = 0x400;
// Results: first text lower, equal, greater; 0 is a failure.
inline constexpr int32_t kCstrInferieur = 1;
inline constexpr int32_t kCstrEgal = 2;
inline constexpr int32_t kCstrSuperieur = 3;

class IIntercepteurCompareString : public virtual IInterface {
 public:
  OV_INTERFACE(IIntercepteurCompareString, IInterface, "{236458AE-F0C9-41F0-B0FF-8ABF9ED6B0E2}")
  // By locale identifier. A negative length is a zero-terminated text.
  virtual int32_t CompareStringLcid(uint32_t lcid, uint32_t flags, const char16_t* texte1, int32_t longueur1,
                                    const char16_t* texte2, int32_t longueur2) = 0;
  // By locale name: empty is the invariant locale, null the user's.
  virtual int32_t CompareStringNom(const char16_t* locale, uint32_t flags, const char16_t* texte1, int32_t longueur1,
                                   const char16_t* texte2, int32_t longueur2) = 0;
};

// The installed interceptor, or nullptr. Thread-safe.
IIntercepteurCompareString* IntercepteurCompareString();
// Installs it (nullptr removes it); not counted.
void FixerIntercepteurCompareString(IIntercepteurCompareString* intercepteur);

// The interceptor's comparison in the user's locale: true and r (-1, 0, 1)
// when one is installed and answers; false otherwise.
bool ComparaisonInterceptee(QStringView a, QStringView b, uint32_t flags, int32_t& r);

}  // namespace orvane
