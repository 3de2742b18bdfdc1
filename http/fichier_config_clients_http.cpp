#include "http/fichier_config_clients_http.h"

#include "foundation/services_application/service_dossiers.h"

namespace orvane {

IPtr<IPersistanceParametresApplicatif> OuvrirFichierConfigClientsHttp(const QString& chemin) {
  auto* fichier = Creer<TPersistanceParametresApplicatif>(chemin, nullptr);
  fichier->SetFichierPartage(true);
  return IPtr<IPersistanceParametresApplicatif>(fichier);
}

IPtr<IPersistanceParametresApplicatif> OuvrirFichierConfigClientsHttp(IDossierSpecial* dossiers) {
  return OuvrirFichierConfigClientsHttp(
      dossiers->Dossier(kRacineDonneesCommunes, NDS_Societe, kOptionCreerDossier, {}) +
      QString::fromUtf16(kNomFichierConfigClientsHttp));
}

void ChargerConfigClientsHttp(IPersistanceParametresApplicatif* fichier, TypeConfigClientsHttp& config) {
  if (const TNoeudDom racine = fichier->Racine()) config.LireXml(racine);
}

bool SauverConfigClientsHttp(IPersistanceParametresApplicatif* fichier, const TypeConfigClientsHttp& config) {
  const TNoeudDom racine = fichier->Racine();
  if (!racine) return false;
  config.EcrireXml(racine);
  return fichier->Sauver();
}

}  // namespace orvane
