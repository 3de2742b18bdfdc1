// The grid on which one page is repeated several times on a sheet for
// cutting: a number of repetitions gives columns and rows, chosen for a
// portrait sheet and swapped for a landscape one.
//
//   const QSize grille = TRepartiteurBloc().RepartirBlocs(6, poPortrait);   // 2 columns, 3 rows
//
// A plain object, no state.
#pragma once

#include "printing/mise_en_page/documents.h"

#include <QSize>

#include <bitset>
#include <cstdint>

namespace orvane::impression {

class TRepartiteurBloc {
 public:
  // A set of byte values.
  using TypeBytes = std::bitset<256>;

  virtual ~TRepartiteurBloc() = default;

  // Columns (width) and rows (height) for that many repetitions; 1 x 1 for
  // fewer than 2 or more than 64.
  virtual QSize RepartirBlocs(int32_t nbBlocTotal, TPrinterOrientation orientation) const;
  // The counts whose grid is filled exactly.
  static TypeBytes NbExactsPourRepartirBlocs();
};

}  // namespace orvane::impression
