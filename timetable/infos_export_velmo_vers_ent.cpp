#include "timetable/infos_export_velmo_vers_ent.h"

#include "application/messages/message_simple.h"

namespace orvane {

namespace {

QString TitreExport(TypeExportGenre genre) {
  switch (genre) {
    case TypeExportGenre::Brelcam:
    case TypeExportGenre::BrelcamHeberge: return STitreTransfertVersBrelcam.Charger();
    case TypeExportGenre::Brelcam2012:
    case TypeExportGenre::Brelcam2012Heberge: return STitreExportAutresVersionsBrelcam.Charger();
    default: return STitreExportVersENT.Charger();
  }
}

}  // namespace

TInfosExportVelmoVersENTAS::TInfosExportVelmoVersENTAS(TGestionServeurAdministre* serveur, TypeExportGenre genre)
    : TObjetInterfacable(true), FServeur(serveur), FGenre(genre) {}

void TInfosExportVelmoVersENTAS::ConfigurationExport(TypeExportGenre genre) {
  AfficherInformation(SParametresExportIndisponibles.Charger(), TitreExport(genre));
}

void TExportAutomatiseAS::ConfigurerExport(TGestionServeurAdministre* serveur, TypeExportGenre genre) {
  const IPtr<TInfosExportVelmoVersENTAS> infos(Creer<TInfosExportVelmoVersENTAS>(serveur, genre));
  infos->ConfigurationExport(genre);
}

bool TExportAutomatiseAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExportAutomatiseAS>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
