// TDossierSpecial: the data-folder service of the application frame. Every
// folder is a root (the machine's common application data, the user's
// documents, the temporary folder, or the program's folder), then the
// maker's folder "Orvane" and the levels of the identity: its name, the
// application-kind folder, "TOUTES VERSIONS" or the version folder, then
// the country, a file and the program instance.
//
//   IPtr<IDossierSpecial> d = Creer<TDossierSpecial>(identite, nullptr, nullptr);
//   d->DossierCourant();   // "/var/lib/Orvane/VELMO/ADMINSERVEUR/VERSION 2024-0/FR/"
//
// The roots are read once, at creation: the overrides of the registry key
// "SOFTWARE\Orvane\SurchargeRepertoiresWindows" (the value named after the
// program's file name, else "CSIDL_COMMON_APPDATA"; "CSIDL_MYDOCUMENTS"),
// else the machine-wide data root and the user's documents of dossiers_xdg.h.
// The value of the switch "instance" is read at each call; a value that is
// empty or could leave its folder (a separator, "..", a control character)
// is ignored. Used on the main thread.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/surcharges_repertoires.h"

#include <QString>

namespace orvane {

// The command-line switch whose value adds a last folder to every folder.
inline constexpr char16_t kCommutateurInstance[] = u"instance";

// Whether a text may stand as one folder name: not empty, no separator of
// either form, not "." nor "..", no control character.
bool NomDossierSur(const QString& nom);

// Frees itself at its last release.
class TDossierSpecial : public TObjetInterfacable, public IDossierSpecial {
 public:
  // The identity may be none; the context, when given, sets the current
  // folder; the overrides, when given, are stored in the registry first.
  TDossierSpecial(IInformationApplication* identite, IContexteExecution* contexte,
                  ISurchargeRepertoiresWindows* surcharges);

  QString Dossier(uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options, const QString& fichier) override;
  QString DossierApplication(const QString& nomDossierApplication, uint8_t racine, TypeNiveauDossierSpecial niveau,
                             uint8_t options, const QString& fichier) override;
  QString DossierContexte(IContexteExecution* contexte) override;
  QString DossierCourant() override;
  bool SetDossierCourant(const QString& dossier) override;

  // The version folder of a version and its label: "VERSION 2024-0", or
  // "VERSION 22-0 (2012)" when the label differs from the first number.
  static QString NomDossierVersion(const TypeVersion& version, const QString& libelle);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IInformationApplication> FIdentite;
  QString FDossierCourant;
  QString FDossierDonneesCommunes;
  QString FDossierDocuments;
};

}  // namespace orvane
