/*
 * Carries a tick count between machines by turning it into a value that does not depend on the
 * sender's counter, and back. Ecrire removes the local counter and Lire adds the receiver's, both
 * choosing the formula from genre_. That kind and the precision travel with the description, so
 * the two ends apply matching conversions. Rounding happens on the receiving side alone.
 */
#include "serialisation/services_invocables/serialisateur_tick_count.h"

#include "foundation/values/instants.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/formatters/valeurs_typees.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/services_invocables/trame_appel.h"

namespace orvane {

namespace {

// Two's-complement sums: what a peer sends may lie anywhere in 64 bits.
int64_t Plus(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t Moins(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

}  // namespace

TSerialisateurParametreTickCountRel::TSerialisateurParametreTickCountRel(bool liberationAuto)
    : TSerialisateurParametreRaw(liberationAuto) {}

// The size is fixed at 8 because Ecrire and Lire access the container as an int64_t.
TSerialisateurParametreTickCountRel::TSerialisateurParametreTickCountRel(TypeGenreConversionTickCountRel genre,
                                                                         int64_t precision)
    : TSerialisateurParametreRaw(8, -1), genre_(genre), precision_(precision) {}

// For values of zero or more and a positive even precision this rounds to the nearest multiple,
// halves upwards: with 1000, 5400 becomes 5900 less 900, so 5000, and 5500 becomes 6000.
int64_t TSerialisateurParametreTickCountRel::Arrondir(int64_t valeur, int64_t precision) {
  if (precision == 0) return valeur;
  const int64_t v = Plus(valeur, precision / 2);
  // The remainder by -1 is 0; computing it would overflow for the lowest value.
  const int64_t reste = precision == -1 ? 0 : v % precision;
  return Moins(v, reste);
}

void TSerialisateurParametreTickCountRel::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                                 TypeClasseFormatSerialisation /*format*/, bool /*enPlace*/) {
  const auto valeur = LireValeurTrame<int64_t>(conteneur->AdresseValeur());
  int64_t ecrit = 0;
  switch (genre_) {
    case TypeGenreConversionTickCountRel::gctTickCountAbsolu:
      // Example: value 25000, counter 20000 and system instant 900000 give 905000; the relative
      // kind would send 5000.
      ecrit = Moins(Plus(valeur, InstantSystemeCourant()), CompteurCourant());
      break;
    case TypeGenreConversionTickCountRel::gctRelatifAMaintenant: ecrit = Moins(valeur, CompteurCourant()); break;
  }
  formateur->EcrireInt64(ecrit);
}

void TSerialisateurParametreTickCountRel::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                               TypeClasseFormatSerialisation /*format*/, bool /*enPlace*/) {
  const int64_t lu = formateur->LireInt64();
  int64_t valeur = 0;
  switch (genre_) {
    case TypeGenreConversionTickCountRel::gctTickCountAbsolu:
      // A receiver whose counter is 70000 at system instant 900000 turns 905000 into 75000. The
      // result is only as good as the agreement between the two system clocks.
      valeur = Moins(Plus(lu, CompteurCourant()), InstantSystemeCourant());
      break;
    // Independent of the system clocks, but the time spent in transit pushes the moment later by
    // as much.
    case TypeGenreConversionTickCountRel::gctRelatifAMaintenant: valeur = Plus(lu, CompteurCourant()); break;
  }
  // Rounded after the conversion, so the multiples are those of the receiver's own counter.
  EcrireValeurTrame(conteneur->AdresseValeur(), Arrondir(valeur, precision_));
}

void TSerialisateurParametreTickCountRel::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::Serialiser(formateur, format);
  EcrireTypee(formateur->GetMethodesParametrees(), genre_);
  formateur->EcrireInt64(precision_);
}

void TSerialisateurParametreTickCountRel::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Comes first because it restores the size that the next test checks.
  TSerialisateurParametreRaw::Deserialiser(formateur, format);
  // The value is read and written as 8 bytes: another size would overrun its container.
  if (TailleUtile() != 8) throw EReadError(SFluxErreurLecture);
  // Same order as in Serialiser: the kind, then the precision.
  LireTypee(formateur->GetMethodesParametrees(), genre_);
  precision_ = formateur->LireInt64();
}

void TSerialisateurParametreTickCountRel::SerialiserPourTrace(IFormatter* formateur,
                                                              TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::SerialiserPourTrace(formateur, format);
  formateur->OuvrirElementEcriture(QStringLiteral("Genre"));
  EcrireTypee(formateur->GetMethodesParametrees(), genre_);
  formateur->FermerElementEcriture();
  formateur->OuvrirElementEcriture(QStringLiteral("Precision"));
  formateur->EcrireInt64(precision_);
  formateur->FermerElementEcriture();
}

}  // namespace orvane
