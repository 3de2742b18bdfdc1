// The serialiser of a moment given in the local tick counter (signed 64-bit
// milliseconds since the machine started). A tick count means nothing on
// another machine, so the value travels converted: as the same moment in
// system milliseconds (since 1601-01-01 UTC), or as milliseconds from now,
// and the receiver converts it back onto its own tick counter, rounded to a
// precision when one is set.
//
//   IPtr<TSerialisateurParametreTickCountRel> s =
//       Creer<TSerialisateurParametreTickCountRel>(TypeGenreConversionTickCountRel::gctRelatifAMaintenant, 1000);
//   // a deadline CompteurCourant() + 5000 arrives as about 5000 ms in the receiver's future
#pragma once

#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "serialisation/typeinfo/infos_type.h"

#include <cstdint>

namespace orvane {

enum class TypeGenreConversionTickCountRel : uint8_t {
  gctTickCountAbsolu,     // travels as a system instant
  gctRelatifAMaintenant,  // travels as milliseconds from now
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeGenreConversionTickCountRel, "TypeGenreConversionTickCountRel", "gctTickCountAbsolu",
                       "gctRelatifAMaintenant")

namespace orvane {

// A raw 8-byte value (compatible with any Int64 parameter). Writing:
// absolute, value + system instant - tick counter; relative, value - tick
// counter; any other kind 0. Reading: absolute, read + tick counter - system
// instant; relative, read + tick counter; any other kind 0; then rounded to
// Precision when it is not 0. The in-out indication changes nothing. The
// arithmetic wraps on 64 bits: a peer's value never overflows into undefined
// behaviour.
class TSerialisateurParametreTickCountRel : public TSerialisateurParametreRaw {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreTickCountRel, TSerialisateurParametreRaw,
                         "TSERIALISATEURPARAMETRETICKCOUNTREL")
  explicit TSerialisateurParametreTickCountRel(bool liberationAuto = true);
  TSerialisateurParametreTickCountRel(TypeGenreConversionTickCountRel genre, int64_t precision);

  TypeGenreConversionTickCountRel Genre() const { return genre_; }
  // Milliseconds; 0 for none.
  int64_t Precision() const { return precision_; }

  // value + precision div 2, minus the remainder of that by precision (both
  // truncating towards zero); the value itself for precision 0.
  static int64_t Arrondir(int64_t valeur, int64_t precision);

  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;

  // The raw serialiser's fields, then Genre (the formatter's form of an
  // enumeration value) and Precision (Int64).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Then elements "Genre" and "Precision".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  TypeGenreConversionTickCountRel genre_ = TypeGenreConversionTickCountRel::gctTickCountAbsolu;
  int64_t precision_ = 0;
};

}  // namespace orvane
