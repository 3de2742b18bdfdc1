// The duration tool of the timetable as the list control sees it: it turns
// a duration (days, as TypeDuree) into the text a cell shows, in its current
// form or in one of the named forms, and reads such a text back. The timetable folder implements it and
// hands it to the cells that show durations; a cell without one falls back
// on the list's own hours-and-minutes text (TypeInfosCell::ToString).
//
//   IPtr<IOutilDureeCP> outil = ...;                  // may be nil
//   TypeInfosCell c = TypeInfosCell::CreateDuree(95.0 / 1440, outil);
//   c.ToString();                                     // the tool's text, else "01h35"
#pragma once

#include "foundation/base/interface.h"
#include "foundation/values/durees.h"
#include "serialisation/metadata/resultat.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The forms of a duration text: hours and minutes, hours and hundredths, a
// number of sequences, a number of grid places.
enum TypeFormatDureeEnChaine : uint8_t { fdcHeuresMinutes, fdcHeuresCentiemes, fdcSequences, fdcPersonnalise };

class IOutilDureeCP : public virtual IInterface {
 public:
  OV_INTERFACE(IOutilDureeCP, IInterface, "{3B0E8C55-7A61-4E0F-9C2D-5F4A1B6E8D27}")
  // The duration in the tool's current form.
  virtual QString DureeEnChaine(TypeDuree duree) = 0;
  // Reads a text of the current form: nil and the duration, or the reading's
  // error (TErreurChaineEnDuree). Never raises.
  virtual IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) = 0;
  // The duration in the given form; empty for a value outside the four forms.
  virtual QString DureeEnChaineSelonFormat(TypeDuree duree, TypeFormatDureeEnChaine format) = 0;
};

}  // namespace orvane
