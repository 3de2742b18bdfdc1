// The hosting files of an administered server as the test server publishes
// them (scenario "services": ["hebergement"], scripted by the scenario's
// "hebergement": scenario_essai.h). GenererFichiers writes the five hosting
// files of the number into the asked folder of the tree of
// "systeme_fichiers" (created when missing), each holding its count, and
// answers their names and the scenario's counts; when one of them is
// already there and overwriting was not asked it writes nothing and answers
// SRG_FichiersExistants. Paths are confined as "fichier_base" confines them
// (service_fichier_base_essai.h). With "fichier_appels" each call is one
// JSON line:
//
//   {"methode":"GenererFichiers","dossier":"C:\\Heb","numero":"H123","ecraser":false,
//    "statut":"SRG_FichiersExistants"}
//
// Frees itself with its proxy. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "contrats/gestion_hebergement_contrat.h"
#include "platform/systeme/dossier_confine.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"

#include <functional>
#include <memory>

namespace orvane::test {

// The extensions of the five files, in TypeGenreFichierHebergement's order.
inline constexpr const char16_t* kExtensionsHebergementEssai[] = {u".HPhotos", u".HCourriers", u".HDocJoints",
                                                                  u".HDocJointEtablissement", u".HDocJointEleve"};

class TServiceHebergementServeurEssai : public TServiceInvocable, public IServiceASGestionHebergement {
 public:
  // Raises when the scenario's root is given and cannot be opened.
  TServiceHebergementServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  TypeStatutRetourGeneration GenererFichiers(const QString& chemin, const QString& numeroHebergement,
                                             bool ecraseFichiersExistants,
                                             TArrayDetailFichierGenereH& arrayDetailFichierGeneresH) override;

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::shared_ptr<const plateforme::TDossierConfine> FArbre;
  std::function<QStringList(const QString&)> FResoudre;
  THebergementScenarioEssai FScenario;
  std::shared_ptr<TFichierAppelsEssai> FAppels;
};

}  // namespace orvane::test
