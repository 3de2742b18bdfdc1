// The data-folder service: where every file the program keeps lives
// (settings, journals, traces, lists of servers), computed from a root, a
// level of the maker's folder tree and options. Found through the interface
// registry by the libraries that write files there (the named traces write
// under its "Journaux" folder); the application frame provides the
// implementation (application/identite/dossiers_donnees.h).
//
//   dossiers->Dossier(kRacineDonneesCommunes, NDS_AppliVersionnee, kOptionCreerDossier | kOptionPaysDistribution,
//                     QString());   // ".../Orvane/VELMO/ADMINSERVEUR/VERSION 2024-0/FR/"
//   dossiers->DossierCourant();    // the application's data folder, computed once
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/service_contexte_execution.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The levels of the folder tree below the maker's folder.
enum TypeNiveauDossierSpecial : uint8_t {
  NDS_Societe = 0,
  NDS_Produit = 1,
  NDS_Application = 2,
  NDS_ApplicationCommun = 3,
  NDS_AppliVersionnee = 4,
};

// Roots: the machine's common application data, the user's documents, the
// temporary folder; any other value is the program's folder, without the
// maker's folder and the levels.
inline constexpr uint8_t kRacineDonneesCommunes = 0;
inline constexpr uint8_t kRacineDocuments = 1;
inline constexpr uint8_t kRacineTemporaire = 2;
inline constexpr uint8_t kRacineExecutable = 3;

// Options (a set in one byte).
inline constexpr uint8_t kOptionCreerDossier = 1;
inline constexpr uint8_t kOptionPaysDistribution = 2;

class IDossierSpecial : public virtual IInterface {
 public:
  OV_INTERFACE(IDossierSpecial, IInterface, "{97D44588-E77B-4674-AF7C-41BC63C241CF}")
  // DossierApplication with the identity's application-kind folder.
  virtual QString Dossier(uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options, const QString& fichier) = 0;
  // The folder of the root and level for the application folder name, then
  // the country (option 2), the file, the value of the switch "instance";
  // always with a trailing separator; created with its parents (option 1,
  // failures silent). An absolute file name replaces what precedes it.
  virtual QString DossierApplication(const QString& nomDossierApplication, uint8_t racine,
                                     TypeNiveauDossierSpecial niveau, uint8_t options, const QString& fichier) = 0;
  // The folder of a served instance: "Serveurs", "Plannings" or
  // "Installations" and its identifier under the version folder; the
  // version folder itself for GCE_VersionApplication.
  virtual QString DossierContexte(IContexteExecution* contexte) = 0;
  // The application's data folder: the one set, else computed once.
  virtual QString DossierCourant() = 0;
  // Keeps the folder as the current one and creates it; whether it exists afterwards.
  virtual bool SetDossierCourant(const QString& dossier) = 0;
};

}  // namespace orvane
