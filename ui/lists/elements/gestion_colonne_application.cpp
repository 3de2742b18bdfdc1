/*
 * Maps a product and an application kind to an image name through a table that Initialiser fills
 * and NomImageApplication scans, so Initialiser has to run before the lookups. Interface queries
 * are tried here first, then passed to the base class.
 */
#include "ui/lists/elements/gestion_colonne_application.h"

namespace orvane {

void TGestionColonneApplicationKEL::Initialiser() {
  // The assignment replaces the whole table, so a repeated call adds no duplicates.
  FImages = {
      {POV_VELMO, GAI_Client, u"IconeClientVelmo"_qs},         {POV_BRELCAM, GAI_Client, u"IconeClientBRL"_qs},
      {POV_VELMO, GAI_Relais, u"IconeRelaisVelmo"_qs},         {POV_BRELCAM, GAI_Relais, u"IconeRelaisBRL"_qs},
      {POV_VELMO, GAI_ServeurHttp, u"IconeBRLNet"_qs},         {POV_BRELCAM, GAI_ServeurHttp, u"IconeBRLNet"_qs},
      {POV_BRELCAMPRIM, GAI_Client, u"IconeClientBRLPrim"_qs},
  };
}

QString TGestionColonneApplicationKEL::NomImageApplication(TypeProduitOrvane produit,
                                                           TypeGenreApplicationOrvane genre) {
  for (const TypeImagesApplications& i : FImages)
    if (i.Produit == produit && i.Genre == genre) return i.Image;
  // A pair without an entry, such as POV_BRELCAMPRIM with GAI_Relais, gives a null string.
  return {};
}

bool TGestionColonneApplicationKEL::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionColonneApplication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
