// The duration tool of the timetable as the list control sees it: it turns
// a duration (days, as TypeDuree) into the text a cell shows, in its default
// form or in one of the named forms. The timetable folder implements it and
// hands it to the cells that show durations; a cell without one falls back
// on the list's own hours-and-minutes text (TypeInfosCell::ToString).
//
//   IPtr<IOutilDureeCP> outil = ...;                  // may be nil
//   TypeInfosCell c = TypeInfosCell::CreateDuree(95.0 / 1440, outil);
//   c.ToString();                                     // the tool's text, else "01h35"
#pragma once

#include "foundation/base/interface.h"
#include "foundation/values/durees.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The forms of a duration text.
enum TypeFormatDureeEnChaine : uint8_t { fdcHeuresMinutes, fdcHeuresCentiemes, fdcSequences, fdcPersonnalise };

class IOutilDureeCP : public virtual IInterface {
 public:
  OV_INTERFACE(IOutilDureeCP, IInterface, "{3B0E8C55-7A61-4E0F-9C2D-5F4A1B6E8D27}")
  // The duration in the tool's default form.
  virtual QString DureeEnChaine(TypeDuree duree) = 0;
  // The duration in the given form.
  virtual QString DureeEnChaineFormat(TypeDuree duree, TypeFormatDureeEnChaine format) = 0;
};

}  // namespace orvane
