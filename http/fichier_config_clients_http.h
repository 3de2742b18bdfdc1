// The file of the HTTP configuration that every program of the machine
// shares: "ConfigClientsHttp.xcfg" in the machine's common folder, a
// settings file (ROOT, VERSION, the inter-process lock, atomic saves) whose
// "Version1" element holds the record. It holds the proxies' passwords,
// scrambled, not enciphered: saved 0660 in the console's group, every
// member reads them, others never.
//
//   IPtr<IPersistanceParametresApplicatif> f = OuvrirFichierConfigClientsHttp(dossiers);
//   TypeConfigClientsHttp config;
//   ChargerConfigClientsHttp(f.get(), config);
//   ...
//   SauverConfigClientsHttp(f.get(), config);
#pragma once

#include "application/parametres/persistance_parametres_applicatif.h"
#include "http/config_clients_http.h"

namespace orvane {

class IDossierSpecial;

inline constexpr char16_t kNomFichierConfigClientsHttp[] = u"ConfigClientsHttp.xcfg";
// The root's "VERSION" of the file.
inline constexpr char16_t kVersionFichierConfigClientsHttp[] = u"1";

// The file of the common folder (created when missing), loaded.
IPtr<IPersistanceParametresApplicatif> OuvrirFichierConfigClientsHttp(IDossierSpecial* dossiers);
// The file at that path, loaded (tests, other roots, the watcher's thread).
IPtr<IPersistanceParametresApplicatif> OuvrirFichierConfigClientsHttp(const QString& chemin);
// The record as the file holds it (nothing read without the element).
void ChargerConfigClientsHttp(IPersistanceParametresApplicatif* fichier, TypeConfigClientsHttp& config);
// True when the file was written.
bool SauverConfigClientsHttp(IPersistanceParametresApplicatif* fichier, const TypeConfigClientsHttp& config);

}  // namespace orvane
