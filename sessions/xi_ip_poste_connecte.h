// The table of the workstations that connected lately to a data server
// (TXiIPPosteConnecte): one article per address and machine identifier as
// the server sends them, with four sorted views that the security control
// panel shows: by time of the last event, by address, by suspension state
// and by number of suspensions.
//
//   auto* table = Creer<TXiIPPosteConnecte>();
//   table->AjouterArticle(poste);                          // 0 for a second article of one address and machine
//   auto* parAdresse = table->ComparaisonSelonTri(tpcAdresse);
//   parAdresse->NombreCorrespondances(poste, 1);           // the workstations of that address
//   table->Free();                                         // with its four indexes
//
// Not thread-safe: a table belongs to one thread.
#pragma once

#include "contrats/securite_serveur_tcp_contrat.h"
#include "tables/xi.h"

#include <cstdint>

namespace orvane {

// The sort kinds of the table, each with its index.
enum TypeGenreTriPosteConnecte : uint8_t {
  tpcHeure = 1,
  tpcAdresse = 2,
  tpcEtat = 3,
  tpcSuspensions = 4,
};

// Every index orders by its own first key, then by address (families never
// equal), then by machine identifier without regard to case; a search at
// depth 1 compares the first key alone, at depth 2 the first two, at any
// other depth all three. All ascending. The index by address is unique: the
// table holds one article per address and machine identifier.
class TXiIPPosteConnecte : public TXi<TypeIPPosteConnecte> {
 public:
  // Creates the four indexes, owned by the table: by address (unique), by
  // time, by state, by suspensions.
  TXiIPPosteConnecte();

  // The index of a sort kind (1 to 4); none for any other value.
  TIndexComparaison<TypeIPPosteConnecte>* ComparaisonSelonTri(int32_t genreTri) const;

  TIndexComparaison<TypeIPPosteConnecte>* ParHeure() const { return FParHeure; }
  TIndexComparaison<TypeIPPosteConnecte>* ParAdresse() const { return FParAdresse; }
  TIndexComparaison<TypeIPPosteConnecte>* ParEtat() const { return FParEtat; }
  TIndexComparaison<TypeIPPosteConnecte>* ParSuspensions() const { return FParSuspensions; }

  // The orders themselves (below 0 when a sorts first).
  // TickcountDernierEvenement (signed), IP, IdentifiantMachine.
  static int32_t ComparerParHeure(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b, int32_t niveau);
  // IP, IdentifiantMachine.
  static int32_t ComparerParAdresse(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b, int32_t niveau);
  // EnBlackListe (False first), IP, IdentifiantMachine.
  static int32_t ComparerParEtat(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b, int32_t niveau);
  // NombreSuspension (unsigned), IP, IdentifiantMachine.
  static int32_t ComparerParSuspensions(const TypeIPPosteConnecte& a, const TypeIPPosteConnecte& b, int32_t niveau);

 private:
  TIndexComparaison<TypeIPPosteConnecte>* FParAdresse;
  TIndexComparaison<TypeIPPosteConnecte>* FParHeure;
  TIndexComparaison<TypeIPPosteConnecte>* FParEtat;
  TIndexComparaison<TypeIPPosteConnecte>* FParSuspensions;
};

}  // namespace orvane
