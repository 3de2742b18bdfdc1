/*
 * Opens the settings file that holds the HTTP configuration and moves the record between its root
 * node and memory. The folder overload only builds the path and hands over to the path overload,
 * so both give the same kind of object; loading and saving then work on that object's root.
 */
#include "http/fichier_config_clients_http.h"

#include "foundation/services_application/service_dossiers.h"

namespace orvane {

IPtr<IPersistanceParametresApplicatif> OuvrirFichierConfigClientsHttp(const QString& chemin) {
  // The format version of the file, whatever the program: no look-up in the
  // registry, so that any thread may open it.
  auto* fichier =
      Creer<TPersistanceParametresApplicatif>(chemin, nullptr, QString::fromUtf16(kVersionFichierConfigClientsHttp));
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
  // Nothing is written without a root; a load in that state leaves the record unchanged.
  if (!racine) return false;
  config.EcrireXml(racine);
  return fichier->Sauver();
}

}  // namespace orvane
