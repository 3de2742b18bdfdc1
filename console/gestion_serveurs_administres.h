// The set of administered servers: in local mode the servers of this
// machine, in single-remote mode the one server of the command line, in
// remote-list mode the entity of the list of remote servers. The console
// makes it when it initialises, loads the servers when it starts
// (Initialiser) and empties it when it stops (Vider). This first form holds
// no server: it keeps what it was made with and the entity it was given.
//
//   IPtr<IGestionServeursAdministres> gestion = Creer<TGestionServeursAdministres>(parametres);
//   gestion->Initialiser(entiteListe);   // at start
//   gestion->Vider();                    // at stop
//
// Main thread only.
#pragma once

#include "console/entite_administrable.h"
#include "console/infos_administration_a_distance.h"
#include "foundation/base/objet_interfacable.h"
#include "platform/dom_xml.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IAttente;
class IDossierSpecial;
class IGestionTraitementDiffere;
class IListeServeursAdministresADistance;

class IGestionServeursAdministres : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionServeursAdministres, IInterface, "{1E412EBD-736D-4C8E-AC91-E9BFB625DFD4}")
  // Loads the servers of the mode; the entity of the remote list, or none.
  virtual void Initialiser(TEntiteAdministrable* entiteListe) = 0;
  // Frees the entity of the remote list and every server.
  virtual void Vider() = 0;
  virtual QString TitreMenuAjoutServeur() = 0;
  // The entity given to Initialiser, or none.
  virtual IPtr<TEntiteAdministrable> EntiteListeServeursADistance() = 0;
};

// What the set is made with.
struct TypeParametresGestionServeursAdministres {
  IPtr<IInstanciateurGestionServeurAdministre> Instanciateur;
  // The base name of the local announcement pipes (empty: none).
  QString NomBaseTubesAnnonce;
  int32_t NombreMaximumServeurs = 0;
  QString TitreMenuAjoutServeur;
  QString MessageConfirmationAjoutServeur;
  QString MessageConfirmationSuppressionServeurSansSWin;
  QString MessageConfirmationSuppressionServeurAvecSWin;
  TypeInfosAdministrationADistance InfosADistance;
  IPtr<IListeServeursAdministresADistance> Liste;
  IPtr<IGestionTraitementDiffere> Traitements;
  IPtr<IInformationApplication> Identite;
  IPtr<IAttente> Attente;
  IPtr<IDossierSpecial> Dossiers;
  // The document that identifies the console to its peers.
  TDocumentDom DocumentInformation;

  TypeParametresGestionServeursAdministres();
  ~TypeParametresGestionServeursAdministres();
  TypeParametresGestionServeursAdministres(const TypeParametresGestionServeursAdministres&);
  TypeParametresGestionServeursAdministres& operator=(const TypeParametresGestionServeursAdministres&);
};

class TGestionServeursAdministres : public TObjetInterfacable, public IGestionServeursAdministres {
 public:
  explicit TGestionServeursAdministres(const TypeParametresGestionServeursAdministres& parametres);
  ~TGestionServeursAdministres() override;

  void Initialiser(TEntiteAdministrable* entiteListe) override { FEntiteListe = entiteListe; }
  void Vider() override { FEntiteListe = nullptr; }
  QString TitreMenuAjoutServeur() override { return FParametres.TitreMenuAjoutServeur; }
  IPtr<TEntiteAdministrable> EntiteListeServeursADistance() override { return FEntiteListe; }

  const TypeParametresGestionServeursAdministres& Parametres() const { return FParametres; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeParametresGestionServeursAdministres FParametres;
  IPtr<TEntiteAdministrable> FEntiteListe;
};

}  // namespace orvane
