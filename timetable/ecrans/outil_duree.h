// The timetable's duration tool (TOutilDuree): durations as text in the
// forms of a timetable, hours and minutes by default. One instance per
// program, registered by the console under IOutilDuree; the list control's
// cells reach it through IOutilDureeCP.
//
//   IPtr<IOutilDuree> outil = Creer<TOutilDuree>();
//   outil->DureeEnChaine(95.0 / 1440);   // "1h35"
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/values/durees.h"
#include "ui/lists/outil_duree_cp.h"

#include <memory>

namespace orvane {

class IOutilDuree : public IOutilDureeCP {
 public:
  OV_INTERFACE(IOutilDuree, IOutilDureeCP, "{6D7E6506-4A2E-4FBD-B45D-52C1B85E3A90}")
};

class TOutilDuree : public TObjetInterfacable, public IOutilDuree {
 public:
  TOutilDuree();
  ~TOutilDuree() override;

  QString DureeEnChaine(TypeDuree duree) override;
  // Sequences and the custom form have no settings yet: hours and minutes.
  QString DureeEnChaineFormat(TypeDuree duree, TypeFormatDureeEnChaine format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::unique_ptr<TFormateurDureeEnHeuresEtMinutes> FHeuresMinutes;
  std::unique_ptr<TFormateurDureeEnHeuresEtCentiemes> FHeuresCentiemes;
};

}  // namespace orvane
