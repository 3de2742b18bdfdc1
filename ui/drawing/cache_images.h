// The image cache of the graphical application (IGestionCacheImages): each
// named picture is loaded once (ChargerPNGRessource: a missing one is the
// red square) and the same object is handed to every caller until the cache
// goes; a text may stand for a picture (IFournisseurTexteRemplacementImage).
// Keys are the picture class's name, "-#" and the name, case-sensitive.
//
//   TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID,
//       IPtr<IGestionCacheImages>(Creer<TGestionCacheImages>()));
//
// Main thread only.
#pragma once

#include "application/skin/gestion_cache_images.h"
#include "foundation/base/objet_interfacable.h"
#include "ui/drawing/image_png.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace orvane {

class TGestionCacheImages : public TObjetInterfacable,
                            public IGestionCacheImages,
                            public IFournisseurTexteRemplacementImage {
 public:
  // Frees itself, and its pictures, at its last release.
  TGestionCacheImages();
  ~TGestionCacheImages() override;

  TGraphic* Image(const QString& nom) override;
  QString HTMLImage(const QString& nom, const QMargins& marges, const QString& titre, const QString& id) override;
  void AjouterTraitement(const QString& cle, ITraitementImage* traitement) override;
  QString CleImage(const QString& nom) override;
  void Purger() override {}
  QString TexteRemplacementImage(const TGraphic* image) override;
  void EnregistrerTexteRemplacement(const QString& texte, const QString& nomImage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::unordered_map<QString, std::unique_ptr<TOvPngImage>> FImages;
  std::map<QString, IPtr<ITraitementImage>> FTraitements;
  std::unordered_map<QString, QString> FTextesRemplacement;
};

// The cached picture of that name as the drawing toolkit's picture; null
// without a registered cache, for the callers that then load it themselves.
const TOvPngImage* ImagePngDuCache(const QString& nom);

}  // namespace orvane
