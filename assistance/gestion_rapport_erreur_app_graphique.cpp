#include "assistance/gestion_rapport_erreur_app_graphique.h"

#include "assistance/infos_orvane.h"

#include <utility>

namespace orvane {

namespace {

IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA>& Strategie() {
  static IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA> strategie;
  return strategie;
}

}  // namespace

bool TGestionRapportErreurAppGraphique::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionRapportErreur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA> StrategieApplicativeMethodeEnvoiCA() { return Strategie(); }

IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA> InstallerStrategieApplicativeMethodeEnvoiCA(
    TCalculateurStrategieApplicativeMethodeEnvoiCA* strategie) {
  return std::exchange(Strategie(), IPtr<TCalculateurStrategieApplicativeMethodeEnvoiCA>(strategie));
}

void InstallerCreationsAssistance(TypeCreationsServicesConsole& creations) {
  creations.StrategieEnvoiAssistance = [](int32_t valeur) {
    InstallerStrategieApplicativeMethodeEnvoiCA(Creer<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(valeur));
  };
  creations.GestionRapportErreur = []() -> IPtr<IGestionRapportErreur> {
    return Creer<TGestionRapportErreurAppGraphique>();
  };
  creations.AssistanceAPropos = []() -> IPtr<IAssistanceAPropos> { return Creer<TAssistanceAPropos>(); };
}

}  // namespace orvane
