// The file system of the machine that hosts a data server, as the test
// server serves it (scenario "services": ["systeme_fichiers"] and its
// "systeme_fichiers" member, scenario_essai.h): disk "C:" is the sub-folder
// C of the scenario's root, share "\\serveur\partage" the sub-folder
// partages/serveur/partage, served only once declared. Each request is a
// one-way call; the answer goes back, to the calling console alone, as the
// notification of the same interface with the request's identifier.
//
// Confinement: a request path is read as Windows text and must start with
// a known disk or a declared share; a component that is empty, "." or "..",
// or holds "/", NUL or a character that a Windows name refuses is refused;
// each component is opened from its parent folder's descriptor without
// following links (platform/systeme/dossier_confine.h), so a link anywhere on the
// way is refused; a file is written as a new file in its folder, then
// renamed over the old one; contents above one message of the link are
// refused. A refused request answers SurException with a French text and
// touches nothing. Names beginning with "." are hidden.
//
// With the scenario's "fichier_appels", each request is one JSON line
// (method, identifier, paths; a file's size, never its bytes):
//
//   {"methode":"GetRepertoiresFilsAsync","identifiant":"{…}","chemin":"C:\\Data","caches":false}
//
// Faults per request name (answer late, twice, first with another
// identifier, or SurException with a text) come from the scenario.
// Main thread only.
#pragma once

#include "contrats/systeme_fichiers_distance_contrat.h"
#include "platform/systeme/dossier_confine.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/serveur_essai/services_essai.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace orvane::test {

// Where a request path leads: the names below the served root, or the
// French text of its refusal.
struct TCheminServiEssai {
  QStringList noms;
  QString refus;
  bool EstRefuse() const { return !refus.isEmpty(); }
};

class TServiceSystemeFichiersEssai : public TServiceAttacheServeurEssai, public IServiceNotifSystemeFichierADistance {
 public:
  // Raises when the scenario's root cannot be opened or a declared share's
  // folder is missing.
  TServiceSystemeFichiersEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  // The names below the root that the path leads to, or its refusal.
  TCheminServiEssai Resoudre(const QString& chemin) const;
  const QStringList& PartagesDeclares() const { return FPartages; }

  // Also publishes the server's notifications of the contract, which carry the answers.
  void Attacher(TServeurEssai* serveur) override;

  void GetInfosServeurAsync(const QString& cible, const TGUID& identifiantAppel) override;
  void GetPartageMemorisesAsync(const QString& cible, const TGUID& identifiantAppel) override;
  void EstUnCheminAccessibleAsync(const QString& cible, const TGUID& identifiantAppel, const QString& chemin,
                                  bool cheminEstUnFichier, bool verifierDroitEcrire) override;
  void TesterDroitEcritureFichierAsync(const QString& cible, const TGUID& identifiantAppel,
                                       const QString& cheminComplet) override;
  void GetRepertoiresFilsAsync(const QString& cible, const TGUID& identifiantAppel, const QString& repertoirePere,
                               bool fichiersCaches) override;
  void GetRepertoiresEtFichiersAsync(const QString& cible, const TGUID& identifiantAppel, const QString& repertoirePere,
                                     std::span<const QString> filtresParam, bool fichiersCaches) override;
  void CreerDossierAsync(const QString& cible, const TGUID& identifiantAppel, const QString& dossierPere,
                         const QString& nouveauRepertoire) override;
  void RenommerDossierAsync(const QString& cible, const TGUID& identifiantAppel, const QString& dossierPere,
                            const QString& ancienNom, const QString& nouveauNom) override;
  void DeclarerPartageAsync(const QString& cible, const TGUID& identifiantAppel, const QString& partageParam) override;
  void SupprimerDeclarationPartageAsync(const QString& cible, const TGUID& identifiantAppel,
                                        const QString& partage) override;
  void RecupererContenuFichierAsync(const QString& cible, const TGUID& identifiantAppel,
                                    const QString& chemin) override;
  void EnregistrerContenuFichierAsync(const QString& cible, const TGUID& identifiantAppel, const QString& chemin,
                                      const TBytes& contenu) override;

  // The answers are the server's to send, never received here.
  void SurReponseInfosServeurAsync(const TGUID&, const QString&, const QString&, const QString&,
                                   const TDisqueOuPartageDynArray&, const TDisqueOuPartageDynArray&) override {}
  void SurReponsePartageMemorisesAsync(const TGUID&, const TDisqueOuPartageDynArray&) override {}
  void SurReponseEstUnCheminAccessibleAsync(const TGUID&, bool) override {}
  void SurReponseTestDroitEcritureFichierAsync(const TGUID&, bool, const QString&) override {}
  void SurReponseRepertoiresFilsAsync(const TGUID&, std::span<const QString>) override {}
  void SurReponseRepertoiresEtFichiersAsync(const TGUID&, const TFichierOuRepertoireDynArray&) override {}
  void SurReponseCreerDossierAsync(const TGUID&) override {}
  void SurReponseRenommerDossierAsync(const TGUID&) override {}
  void SurReponseDeclarerPartageAsync(const TGUID&) override {}
  void SurReponseSupprimerDeclarationPartageAsync(const TGUID&) override {}
  void SurReponseRecupererContenuFichierAsync(const TGUID&, const TBytes&) override {}
  void SurReponseEnregistrerContenuFichierAsync(const TGUID&, bool) override {}
  void SurException(const TGUID&, const QString&) override {}

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  using TReponse = std::function<void(IServiceNotifSystemeFichierADistance* notification, const TGUID& id)>;

  // Notes the request, runs traiter (which raises Exception to refuse) and
  // sends its answer to the caller with the request's faults.
  void Servir(const QString& methode, const TGUID& id, QJsonObject appel, const std::function<TReponse()>& traiter);
  // The names of a path, raising its refusal.
  QStringList Noms(const QString& chemin) const;
  // The declared share of a UNC text ("\\serveur\partage", case ignored); -1 when none.
  qsizetype IndicePartage(const QString& partage) const;

  plateforme::TDossierConfine FArbre;
  IPtr<IProxyServiceInvocable> FNotifications;
  // The context of late answers: they go with the service.
  std::unique_ptr<QObject> FGarde = std::make_unique<QObject>();
  QString FMachine;
  std::vector<TDisqueScenarioEssai> FDisques;
  QStringList FPartages;
  std::vector<std::pair<QString, TDefautSystemeFichiersEssai>> FDefauts;
  TFichierAppelsEssai FAppels;
};

// The service published in the list; nullptr without one.
TServiceSystemeFichiersEssai* SystemeFichiersEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
