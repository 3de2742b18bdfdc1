/*
 * Supplies the orders of the workstation table as comparison functions that the constructor hands
 * to its indexes. Three of them compare a key of their own, then pass the outcome to shared
 * helpers that break ties by address and machine identifier; the order by address goes straight to
 * those two keys. The depth limits how many keys count, so one function serves full ordering and
 * partial searches.
 */
#include "sessions/xi_ip_poste_connecte.h"

#include "foundation/text/comparaisons.h"

namespace orvane {

namespace {

// The keys after an index's own: the address, then the identifier when asked.
int32_t ComparerSuite(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b, bool identifiant) {
  int resultat = 0;
  if (TypeAdresseIP::ComparaisonAdresseIP(a.IP, b.IP, resultat) || !identifiant) return resultat;
  int32_t r = 0;
  ComparerChainesSansCasse(a.IdentifiantMachine, b.IdentifiantMachine, r);
  return r;
}

// An index's own first key compared (r, and whether it differs), then the
// address and the identifier unless the depth stops at the first key or the
// first two.
int32_t ApresPremiereCle(bool differents, int32_t r, const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b,
                         int32_t niveau) {
  // With equal first keys, depth 2 passes false and stops after the address, while depth 3 or 0
  // passes true and goes on to the identifier.
  return differents || niveau == 1 ? r : ComparerSuite(a, b, niveau != 2);
}

}  // namespace

// The other three orders end with the keys of the unique index, so two articles it keeps apart
// never tie in them at full depth.
TXiIPPosteConnecte::TXiIPPosteConnecte()
    : FParAdresse(CreerOrdre(true, &ComparerParAdresse)),
      FParHeure(CreerOrdre(false, &ComparerParHeure)),
      FParEtat(CreerOrdre(false, &ComparerParEtat)),
      FParSuspensions(CreerOrdre(false, &ComparerParSuspensions)) {}

TIndexComparaison<TypeIPPosteConnecte>* TXiIPPosteConnecte::ComparaisonSelonTri(int32_t genreTri) const {
  switch (genreTri) {
    case tpcHeure: return FParHeure;
    case tpcAdresse: return FParAdresse;
    case tpcEtat: return FParEtat;
    case tpcSuspensions: return FParSuspensions;
    default: return nullptr;
  }
}

int32_t TXiIPPosteConnecte::ComparerParAdresse(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b,
                                               int32_t niveau) {
  // The address is itself the first key here, so depth 2 already takes in the identifier, which
  // the other orders leave out at that depth.
  return ComparerSuite(a, b, niveau != 1);
}

int32_t TXiIPPosteConnecte::ComparerParHeure(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b,
                                             int32_t niveau) {
  int32_t r = 0;
  const bool differents = ComparerEntiers64(a.TickcountDernierEvenement, b.TickcountDernierEvenement, r);
  return ApresPremiereCle(differents, r, a, b, niveau);
}

int32_t TXiIPPosteConnecte::ComparerParEtat(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b,
                                            int32_t niveau) {
  int32_t r = 0;
  const bool differents = ComparerBooleens(a.EnBlackListe, b.EnBlackListe, r);
  return ApresPremiereCle(differents, r, a, b, niveau);
}

int32_t TXiIPPosteConnecte::ComparerParSuspensions(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b,
                                                   int32_t niveau) {
  int32_t r = 0;
  const bool differents = ComparerCardinaux(a.NombreSuspension, b.NombreSuspension, r);
  return ApresPremiereCle(differents, r, a, b, niveau);
}

}  // namespace orvane
