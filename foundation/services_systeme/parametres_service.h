// The description of the service to create for one of the maker's servers:
// its name, title, description, program file, arguments, dependencies and
// account. The Windows-configuration mode reads it to create the service
// (TServiceControlManager::InstallerServiceNT) and refuses an empty program
// file before any creation. The multi-server parameters derive the name and
// title from the product version and the server's key, so that two servers
// of one version get two services and a new version gets new ones:
//
//   IPtr<IParametresServicesNT> p = Creer<TParametresServicesNTMultiServeurInfosXFCG>(
//       identite, cle, u"OvSrv"_qs, u"Orvane Serveur"_qs, description, programme, QStringList{},
//       TypeLoginChiffre(), TypeMotDePasseChiffre(), u"Infos"_qs);
//   p->GetIdentifiant();   // "OvSrv12Service1C57DB13"
//
// The server's key travels in the service's arguments between double
// quotes: a key holding a double quote or a control character is refused.
// The objects are immutable once built; one thread at a time, like every
// interfaced object.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "foundation/services_application/information_application.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SCleServeurInterdite,
                   "La clé du serveur contient un caractère interdit (guillemet ou caractère de contrôle).");

// Why a server stops, with the service-specific exit code that its stopped
// status reports.
enum TypeRaisonArretServiceNT : uint32_t {
  RA_NonSpecifiee = 0,
  RA_MiseAJour = 1000,
  RA_TropInstancesLancees = 1001,
  RA_ServeurMemeContexteExecution = 1002,
};

class IParametresServicesNT : public virtual IInterface {
 public:
  OV_INTERFACE(IParametresServicesNT, IInterface, "{EEF86A50-6129-4117-A006-BE19E2768419}")
  // The service's name.
  virtual QString GetIdentifiant() = 0;
  // The display title.
  virtual QString GetTitre() = 0;
  virtual QString GetDescription() = 0;
  // The full path of the program file.
  virtual QString GetExecutable() = 0;
  // The arguments after the program file.
  virtual QString GetParametresLigneDeCommande() = 0;
  // The services this one depends on.
  virtual QStringList GetDependances() = 0;
  virtual TypeLoginChiffre GetCompte() = 0;
  virtual TypeMotDePasseChiffre GetMotDePasse() = 0;
  // Passes the call on to a companion; the parameter objects of this system
  // have none, so it does nothing.
  virtual void Relayer() = 0;
};

// The base: everything given but the title, which each subclass gives.
class TParametresServiceNT : public TObjetInterfacable, public IParametresServicesNT {
 public:
  // Frees itself at its last release.
  TParametresServiceNT(const QString& identifiant, const QString& description, const QString& executable,
                       const QString& parametresLigneDeCommande, const QStringList& dependances,
                       const TypeLoginChiffre& compte, const TypeMotDePasseChiffre& motDePasse);

  QString GetIdentifiant() override { return FIdentifiant; }
  QString GetDescription() override { return FDescription; }
  QString GetExecutable() override { return FExecutable; }
  QString GetParametresLigneDeCommande() override { return FParametresLigneDeCommande; }
  QStringList GetDependances() override { return FDependances; }
  TypeLoginChiffre GetCompte() override { return FCompte; }
  TypeMotDePasseChiffre GetMotDePasse() override { return FMotDePasse; }
  void Relayer() override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QString FIdentifiant;
  QString FDescription;
  QString FExecutable;
  QString FParametresLigneDeCommande;
  QStringList FDependances;
  TypeLoginChiffre FCompte;
  TypeMotDePasseChiffre FMotDePasse;
};

// Name and title given.
class TParametresServiceNTStd : public TParametresServiceNT {
 public:
  TParametresServiceNTStd(const QString& identifiant, const QString& titre, const QString& description,
                          const QString& executable, const QString& parametresLigneDeCommande,
                          const QStringList& dependances, const TypeLoginChiffre& compte,
                          const TypeMotDePasseChiffre& motDePasse);

  QString GetTitre() override { return FTitre; }

 private:
  QString FTitre;
};

// One of several servers of a product: the name "%s%d%dService%x" (the
// name prefix, the first two numbers of the product version, the old
// CRC-32 of the key in upper-case hexadecimal), the arguments " -Serveur "
// and the key between double quotes, the title "%s %d%d %s (%x)" (the title
// prefix, the two numbers, the title suffix, the CRC).
class TParametresServicesNTMultiServeur : public TParametresServiceNT {
 public:
  // The identity gives the product version. Raises EArgumentException
  // (SCleServeurInterdite) for a key holding a double quote or a control character.
  TParametresServicesNTMultiServeur(IInformationApplication* identite, const QString& cleServeur,
                                    const QString& prefixeIdentifiant, const QString& prefixeTitre,
                                    const QString& description, const QString& executable,
                                    const QStringList& dependances, const TypeLoginChiffre& compte,
                                    const TypeMotDePasseChiffre& motDePasse);

  QString GetTitre() override;
  // The words that tell the server apart in the title.
  virtual QString GetSuffixeTitre() = 0;

 protected:
  QString PrefixeTitre() const { return FPrefixeTitre; }
  uint32_t NumeroVersion1() const { return FVersion1; }
  uint32_t NumeroVersion2() const { return FVersion2; }
  uint32_t CrcCle() const { return FCrcCle; }

 private:
  QString FPrefixeTitre;
  uint32_t FVersion1;
  uint32_t FVersion2;
  uint32_t FCrcCle;
};

// The multi-server parameters with a given title suffix and the title
// "%s %d%d %s", without the CRC.
class TParametresServicesNTMultiServeurInfosXFCG : public TParametresServicesNTMultiServeur {
 public:
  TParametresServicesNTMultiServeurInfosXFCG(IInformationApplication* identite, const QString& cleServeur,
                                             const QString& prefixeIdentifiant, const QString& prefixeTitre,
                                             const QString& description, const QString& executable,
                                             const QStringList& dependances, const TypeLoginChiffre& compte,
                                             const TypeMotDePasseChiffre& motDePasse, const QString& suffixeTitre);

  QString GetTitre() override;
  QString GetSuffixeTitre() override { return FSuffixeTitre; }

 private:
  QString FSuffixeTitre;
};

}  // namespace orvane
