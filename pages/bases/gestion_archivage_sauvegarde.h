// The backup and archiving manager of a server (TGestionASArchivageEtSauvegarde):
// the archiving and backup settings of the loaded base and the support
// context flag, as last read from the server's IServiceASArchivageEtSauvegarde,
// re-read at each refresh while a base is loaded and after each change. The
// backup and archiving page edits them one field at a time through
// IAdminGestionArchivageSauvegarde.
//
//   Creer<TGestionASArchivageEtSauvegarde>(modele);   // registers itself on the model
//   IAdminGestionArchivageSauvegarde* g = modele->GetObjet<TGestionASArchivageEtSauvegarde>();
//   TypeParametresArchivage a = g->GetParametresArchivage();
//   a.NombreArchivesMax = 12;
//   g->ModifierParametresArchivage(a);   // sent, then read again
//
// The proxy is taken at each operation with GetService: a server without
// the service raises its unregistered-service exception to the caller. The
// errors of the remote calls are shown with AfficherInformation. Lives with
// its model, which owns it. Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "contrats/archivage_sauvegarde_contrat.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>

namespace orvane {

class TGestionServeurAdministre;

class IAdminGestionArchivageSauvegarde : public virtual IInterface {
 public:
  OV_INTERFACE(IAdminGestionArchivageSauvegarde, IInterface, "{A6AEA797-4214-417F-A50D-B2C0BAB91448}")
  // The copies held.
  virtual TypeParametresArchivage GetParametresArchivage() = 0;
  virtual TypeParametresSauvegarde GetParametresSauvegarde() = 0;
  // 24 when the frequency is 0 or less, else 24 divided by it.
  virtual int32_t GetNbHeuresEntreSauvegardes() = 0;
  // The server's folders checked; empty after an error.
  virtual QString VerifierRepertoireArchivage() = 0;
  virtual QString VerifierRepertoireSauvegarde() = 0;
  // Whether the folders are reachable; false after an error.
  virtual bool RepertoireArchivageOK() = 0;
  virtual bool RepertoireSauvegardeOK() = 0;
  // Whether the server has a base loaded (its base-file manager).
  virtual bool BaseChargee() = 0;
  // A customer's base opened by the support team: read-only settings.
  virtual bool ContexteSAVBaseClient() = 0;
  // The defaults put back, then the settings read again.
  virtual void Initialiser(bool rajDateArchivage) = 0;
  virtual void InitialiserArchivage(bool rajDateArchivage) = 0;
  virtual void InitialiserSauvegarde() = 0;
  // Sent, then the settings read again.
  virtual void ModifierParametresArchivage(const TypeParametresArchivage& parametres) = 0;
  virtual void ModifierParametresSauvegarde(const TypeParametresSauvegarde& parametres) = 0;
  // A backup now; nothing read again.
  virtual void SauvegarderManuellement() = 0;
  // Does nothing.
  virtual void Reserve16() = 0;
  // The special archive, then the settings read again.
  virtual void LancerArchivageSpecial() = 0;
};

class TGestionASArchivageEtSauvegarde : public TObjetInterfacable,
                                        public IAdminGestionArchivageSauvegarde,
                                        public IActualisable {
 public:
  // Registers itself on the model under its class: owned by the model, not
  // refreshed by it (the page's binding subscribes it).
  explicit TGestionASArchivageEtSauvegarde(TGestionServeurAdministre* entite);

  // While a base is loaded, GetInfos into the values held; otherwise they
  // stay as they are. Catches nothing.
  void Actualiser() override;

  TypeParametresArchivage GetParametresArchivage() override { return FParametresArchivage; }
  TypeParametresSauvegarde GetParametresSauvegarde() override { return FParametresSauvegarde; }
  int32_t GetNbHeuresEntreSauvegardes() override;
  QString VerifierRepertoireArchivage() override;
  QString VerifierRepertoireSauvegarde() override;
  bool RepertoireArchivageOK() override;
  bool RepertoireSauvegardeOK() override;
  bool BaseChargee() override;
  bool ContexteSAVBaseClient() override { return FContexteSAVBaseClient; }
  void Initialiser(bool rajDateArchivage) override;
  void InitialiserArchivage(bool rajDateArchivage) override;
  void InitialiserSauvegarde() override;
  void ModifierParametresArchivage(const TypeParametresArchivage& parametres) override;
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& parametres) override;
  void SauvegarderManuellement() override;
  void Reserve16() override {}
  void LancerArchivageSpecial() override;

  TGestionServeurAdministre* Entite() const { return FEntite; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IServiceASArchivageEtSauvegarde> Service();

  TGestionServeurAdministre* FEntite;
  TypeParametresArchivage FParametresArchivage{};
  TypeParametresSauvegarde FParametresSauvegarde{};
  bool FContexteSAVBaseClient = false;
};

// Fills the product-family models' place of the manager.
void InstallerGestionArchivageEtSauvegarde();

}  // namespace orvane
