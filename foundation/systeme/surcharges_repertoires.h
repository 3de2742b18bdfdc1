// Folder overrides: where an administrator has moved the machine-wide
// folders. The application object registers a list of overrides at
// start-up (ISurchargeRepertoiresWindows); the data-folder service stores
// them under the maker's machine key of the registry stand-in and reads
// them back; the program's internal folder lies under the common
// application-data folder (the machine data root, /var/lib unless moved).
//
//   registry key (machine) "SOFTWARE\Orvane\SurchargeRepertoiresWindows":
//     <folder of the program file>  application data for the programs of that folder
//     "CSIDL_COMMON_APPDATA"         application data for every program
//     "CSIDL_MYDOCUMENTS"            documents
//
//   DossierInterneApplication(u"Admin"_qs);   // "/var/lib/Orvane/_Interne/Applications/Admin/"
//
// The list belongs to the main thread.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace orvane {

// The key of the overrides and its two shared values.
inline constexpr char16_t kCleSurchargesRepertoires[] = u"SOFTWARE\\Orvane\\SurchargeRepertoiresWindows";
inline constexpr char16_t kValeurDonneesCommunes[] = u"CSIDL_COMMON_APPDATA";
inline constexpr char16_t kValeurDocuments[] = u"CSIDL_MYDOCUMENTS";

// A value of the registry that cannot be written.
OV_DECLARER_EXCEPTION(ERegistryException, Exception);
OV_TEXTE_RESSOURCE(SEchecEcritureRegistre, "Impossible d'écrire la valeur '%s' dans le registre");
OV_TEXTE_RESSOURCE(SElementIntrouvableSurcharge, "Elément introuvable");

class ISurchargeRepertoiresWindows : public virtual IInterface {
 public:
  OV_INTERFACE(ISurchargeRepertoiresWindows, IInterface, "{FF8041E9-5993-4B71-9F0B-0012AAB871B3}")
  // False, and the first value kept, when the key is already present.
  virtual bool AjouterSurcharge(const QString& cle, const QString& valeur) = 0;
  // The keys, in the order they were added.
  virtual QStringList GetCles() = 0;
  // The key's value; raises EListError "Elément introuvable" for an absent key.
  virtual QString GetValeur(const QString& cle) = 0;
};

// The list over a dictionary (keys compared with regard to case).
class TSurchargeRepertoireWindows : public TObjetInterfacable, public ISurchargeRepertoiresWindows {
 public:
  explicit TSurchargeRepertoireWindows(bool libererAuDernierRelachement = true);

  bool AjouterSurcharge(const QString& cle, const QString& valeur) override;
  QStringList GetCles() override { return FCles; }
  QString GetValeur(const QString& cle) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QStringList FCles;
  QHash<QString, QString> FValeurs;
};

// The application-data override and the documents override, read-only from
// the registry: the value named after the program's folder (full path, no
// trailing separator; this code's module folder by default), else
// "CSIDL_COMMON_APPDATA" when it is empty; then "CSIDL_MYDOCUMENTS". A
// failure (no key, no right, a value that is not text) leaves the remaining
// results empty and raises nothing.
void LireSurchargesRepertoires(QString& donneesApplication, QString& documents);
void LireSurchargesRepertoires(QString& donneesApplication, QString& documents, const QString& dossierProgramme);
// Writes every override of the list as a text value of the key, created
// when missing. When the key cannot be opened (no administrator right),
// nothing is written and nothing is reported; a value that cannot be
// written raises ERegistryException.
void EnregistrerSurchargesRepertoires(ISurchargeRepertoiresWindows* surcharges);
// The program's internal folder, with its trailing separator: <base>/Orvane/
// _Interne/Applications/<key>, base being the application-data override or
// the machine data root, key the program name (or this code's module path)
// without extension, separators turned into "#" and colons removed
// ("C:\Apps\Console\bin\Admin.exe" gives "C#Apps#Console#bin#Admin").
QString DossierInterneApplication(const QString& nomProgramme);

}  // namespace orvane
