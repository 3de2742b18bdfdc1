// The provider of the application column of the lists of connections: the
// name of the small picture of the client application (product and kind:
// client, relay, web server) that a connection came from. The product
// family's server model creates one and hands it to the page of connected
// users, which draws the picture through the image cache.
//
//   IPtr<IGestionColonneApplication> g = Creer<TGestionColonneApplicationKEL>();
//   g->Initialiser();
//   QString image = g->NomImageApplication(POV_VELMO, GAI_Client);   // "IconeClientVelmo"
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"

#include <QString>

#include <vector>

namespace orvane {

class IGestionColonneApplication : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionColonneApplication, IInterface, "{379A01A4-502E-47CA-BDA0-F32388B87FEC}")
  // Sets the table of pictures (any previous content replaced).
  virtual void Initialiser() = 0;
  // The picture of the first row of that product and kind; empty when none.
  virtual QString NomImageApplication(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre) = 0;
  // Whether the list shows the application column.
  virtual bool AvecColonneApplication() = 0;
};

// The product family's provider: seven (product, kind) pairs. Frees itself
// at its last release.
class TGestionColonneApplicationKEL : public TObjetInterfacable, public IGestionColonneApplication {
 public:
  struct TypeImagesApplications {
    TypeProduitOrvane Produit;
    TypeGenreApplicationOrvane Genre;
    QString Image;
  };

  TGestionColonneApplicationKEL() : TObjetInterfacable(true) {}
  void Initialiser() override;
  QString NomImageApplication(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre) override;
  bool AvecColonneApplication() override { return true; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::vector<TypeImagesApplications> FImages;
};

}  // namespace orvane
