// A customisation of the calendars for the tests: it marks one date with
// the default style, answers the width factor and the frame flag it is
// given, and, once it is handed the calendar's rules, runs what the test
// set (bounds, month mode).
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "ui/forms/choix/calendrier_mois.h"

#include <functional>

namespace orvane::test {

class TPersonnalisationEssai : public TObjetInterfacable, public IPersonnalisationCalendrier {
 public:
  TPersonnalisationEssai() : TObjetInterfacable(true) {}
  void SetGestionCalendrier(IGestionCalendrier* gestion) override {
    Gestion = gestion;
    if (AuBranchement) AuBranchement(gestion);
  }
  void RemplirDatesMarquees(TDateTime premiere, TDateTime derniere, TDatesMarquees& dates,
                            const TypeStyleDateMarquees& style) override {
    Premiere = premiere;
    Derniere = derniere;
    Style = style;
    if (Marquee != 0) dates[NumeroJour(Marquee)] = style;
  }
  void GetParametres(double& facteur, bool& encadrer, bool& griser) override {
    facteur = Facteur;
    encadrer = true;
    griser = false;
  }
  IGestionCalendrier* Gestion = nullptr;
  std::function<void(IGestionCalendrier*)> AuBranchement;
  double Facteur = 2;
  TDateTime Premiere = 0;
  TDateTime Derniere = 0;
  TDateTime Marquee = 0;
  TypeStyleDateMarquees Style;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IPersonnalisationCalendrier>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
