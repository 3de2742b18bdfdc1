// An entry of the bar of administered servers (TEntiteAdministrable), the
// entry that stands for the list of remote servers
// (TEntiteAdministrableListeServeursADistance), and the two factories that a
// product gives the console: the maker of a local server's model and the
// maker of an entity's banner. These are the console's first, least forms:
// an entity knows its name and pictures; the factories make nothing yet.
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class IGestionTraitementDiffere;
class IListeServeursAdministresADistance;
class IVerrouillageAdministrationAuthentification;

// Makes the model of one local server.
class IInstanciateurGestionServeurAdministre : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurGestionServeurAdministre, IInterface, "{206EBD46-D785-4F59-B5B1-BCA2452F18EB}")
};

// Makes the banner of an entity.
class IInstanciateurFrameAdminServeur : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurFrameAdminServeur, IInterface, "{1B9F5E7F-DCD6-4EB0-B831-CA4DB276641A}")
};

class TEntiteAdministrable : public TObjetInterfacable {
 public:
  // The application's identity comes from the interface registry.
  explicit TEntiteAdministrable(const QString& nom);

  const QString& Nom() const { return FNom; }
  IInformationApplication* InformationApplication() const { return FIdentite.get(); }

 private:
  QString FNom;
  IPtr<IInformationApplication> FIdentite;
};

// The entity of the list of remote servers: the entry that adds a remote
// server and lists them.
class TEntiteAdministrableListeServeursADistance : public TEntiteAdministrable {
 public:
  TEntiteAdministrableListeServeursADistance(IVerrouillageAdministrationAuthentification* verrouillage,
                                             IGestionTraitementDiffere* traitements, const QString& nom,
                                             const QString& titrePage, const QString& imageAjout,
                                             const QString& imageServeur, IListeServeursAdministresADistance* liste,
                                             uint16_t portParDefaut, const QString& titreListe,
                                             const QString& libelleNouvelleLigne);
  ~TEntiteAdministrableListeServeursADistance() override;

  const QString& TitrePage() const { return FTitrePage; }
  const QString& ImageAjout() const { return FImageAjout; }
  const QString& ImageServeur() const { return FImageServeur; }
  uint16_t PortParDefaut() const { return FPortParDefaut; }
  const QString& TitreListe() const { return FTitreListe; }
  const QString& LibelleNouvelleLigne() const { return FLibelleNouvelleLigne; }
  IListeServeursAdministresADistance* Liste() const;
  IVerrouillageAdministrationAuthentification* Verrouillage() const;

 private:
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;
  IPtr<IGestionTraitementDiffere> FTraitements;
  IPtr<IListeServeursAdministresADistance> FListe;
  QString FTitrePage;
  QString FImageAjout;
  QString FImageServeur;
  uint16_t FPortParDefaut;
  QString FTitreListe;
  QString FLibelleNouvelleLigne;
};

// The banner factory of the remote list's entity; its banner hooks the
// about action to the Configuration menu's "A propos ..." item.
class TInstanciateurFrameBandeauListeServeursADistance : public TObjetInterfacable,
                                                         public IInstanciateurFrameAdminServeur {
 public:
  using TypeActionAPropos = std::function<void()>;
  TInstanciateurFrameBandeauListeServeursADistance(TypeActionAPropos aPropos, const QString& titre);

  const TypeActionAPropos& ActionAPropos() const { return FAPropos; }
  const QString& Titre() const { return FTitre; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeActionAPropos FAPropos;
  QString FTitre;
};

}  // namespace orvane
