#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace orvane {
namespace {

OV_TEXTE_RESSOURCE(SEssaiMotif, "motif %d");

// Each builds and raises an exception by one of the constructors.
[[gnu::noinline]] void LeverTexte() { throw Exception(u"texte"_qs); }
[[gnu::noinline]] void LeverRessource() { throw Exception(SDoublonsNonAutorises); }
[[gnu::noinline]] void LeverMotif() { throw Exception(u"motif %d"_qs, {7}); }
[[gnu::noinline]] void LeverMotifRessource() { throw Exception(SEssaiMotif, {8}); }

uintptr_t Entier(const void* adresse) { return reinterpret_cast<uintptr_t>(adresse); }

// The recorded address lies in the function that raised, whatever the
// constructor, and copies keep it.
TEST(Exception, AdresseDuCodeQuiLaConstruit) {
  using Lever = void (*)();
  const struct {
    const char* nom;
    Lever lever;
  } cas[] = {
      {"texte", &LeverTexte},
      {"ressource", &LeverRessource},
      {"motif", &LeverMotif},
      {"motif en ressource", &LeverMotifRessource},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const uintptr_t debut = Entier(reinterpret_cast<const void*>(c.lever));
    try {
      c.lever();
      FAIL();
    } catch (const Exception& e) {
      EXPECT_GT(Entier(e.Adresse()), debut);
      EXPECT_LT(Entier(e.Adresse()), debut + 4096);
      try {
        e.Relever();
      } catch (const Exception& copie) {
        EXPECT_EQ(copie.Adresse(), e.Adresse());
      }
    }
  }
}

}  // namespace
}  // namespace orvane
