#include "timetable/ecrans/outil_duree.h"

namespace orvane {

TOutilDuree::TOutilDuree()
    : TObjetInterfacable(true),
      FHeuresMinutes(std::make_unique<TFormateurDureeEnHeuresEtMinutes>(u"h"_qs, QString(), u" "_qs)),
      FHeuresCentiemes(std::make_unique<TFormateurDureeEnHeuresEtCentiemes>(u" "_qs)) {}

TOutilDuree::~TOutilDuree() = default;

QString TOutilDuree::DureeEnChaine(TypeDuree duree) { return FHeuresMinutes->DureeEnChaine(duree); }

QString TOutilDuree::DureeEnChaineFormat(TypeDuree duree, TypeFormatDureeEnChaine format) {
  return format == fdcHeuresCentiemes ? FHeuresCentiemes->DureeEnChaine(duree) : FHeuresMinutes->DureeEnChaine(duree);
}

bool TOutilDuree::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IOutilDuree, IOutilDureeCP>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
