/*
 * Hands out named pictures, each loaded at its first request and then owned by a map. The picture,
 * treatment and replacement-text maps are searched with the key that CleImage builds. A registered
 * treatment picks the resource to load, then works on the picture before it is stored. A separate
 * function supplies pictures where no cache is registered; it is installed at static
 * initialisation and again by the cache's constructor.
 */
#include "ui/drawing/cache_images.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/bases/info_debug.h"

#include <algorithm>

namespace orvane {

namespace {

// Without a registered cache: one red square per name, kept for the run.
TGraphic* CarreSansCache(const QString& nom) {
  static std::unordered_map<QString, std::unique_ptr<TOvPngImage>> carres;
  std::unique_ptr<TOvPngImage>& carre = carres[nom];
  if (!carre) {
    carre = std::make_unique<TOvPngImage>(ChargerPNGRessource(QString()));
    carre->SetNomRessource(nom);
  }
  return carre.get();
}

// The variable exists to run the call during static initialisation, so the fallback is set even if
// no cache is constructed.
const bool kImageSansCacheDefinie = [] {
  DefinirImageSansCache(&CarreSansCache);
  return true;
}();

}  // namespace

TGestionCacheImages::TGestionCacheImages() : TObjetInterfacable(true) { DefinirImageSansCache(&CarreSansCache); }

TGestionCacheImages::~TGestionCacheImages() = default;

bool TGestionCacheImages::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionCacheImages, IFournisseurTexteRemplacementImage>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

QString TGestionCacheImages::TexteRemplacementImage(const TGraphic* image) {
  // The picture is known by the cache's own object, whatever its name.
  const auto trouve = std::find_if(FImages.begin(), FImages.end(),
                                   [image](const auto& entree) { return image && entree.second.get() == image; });
  if (trouve == FImages.end()) return QString();
  const auto texte = FTextesRemplacement.find(trouve->first);
  return texte == FTextesRemplacement.end() ? QString() : texte->second;
}

void TGestionCacheImages::EnregistrerTexteRemplacement(const QString& texte, const QString& nomImage) {
  FTextesRemplacement[CleImage(nomImage)] = texte;
}

QString TGestionCacheImages::CleImage(const QString& nom) { return u"TOvPngImage-#"_qs + nom; }

TGraphic* TGestionCacheImages::Image(const QString& nom) {
  const QString cle = CleImage(nom);
  if (const auto trouve = FImages.find(cle); trouve != FImages.end()) {
    TDebuggerListeImage::TraceImgRessource(nom);
    return trouve->second.get();
  }
  std::unique_ptr<TOvPngImage> image;
  if (const auto t = FTraitements.find(cle); t != FTraitements.end()) {
    image = std::make_unique<TOvPngImage>(ChargerPNGRessource(t->second->NomRessource()));
    image->SetNomRessource(nom);
    t->second->ExecuterTraitement(image.get());
  } else {
    image = std::make_unique<TOvPngImage>(ChargerPNGRessource(nom));
  }
  // Taken before the move empties the pointer. The address stays valid when the map rehashes,
  // since only the owning pointer is in the map.
  TOvPngImage* resultat = image.get();
  FImages[cle] = std::move(image);
  return resultat;
}

QString TGestionCacheImages::HTMLImage(const QString& nom, const QMargins& marges, const QString& titre,
                                       const QString& id) {
  return ElementHTMLImage(nom, marges, titre, id);
}

void TGestionCacheImages::AjouterTraitement(const QString& cle, ITraitementImage* traitement) {
  // The key must already be in CleImage's form, since Image searches with that. The first
  // treatment for a key stays, and one added after the picture was loaded does not touch it.
  if (!traitement || FTraitements.count(cle) != 0) return;
  FTraitements.emplace(cle, IPtr<ITraitementImage>(traitement));
}

const TOvPngImage* ImagePngDuCache(const QString& nom) {
  IPtr<IGestionCacheImages> cache;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGetExtension(cache);
  // The cast is unchecked: it holds for TGestionCacheImages, which stores only TOvPngImage, and
  // another registered implementation must return the same type.
  return cache ? static_cast<const TOvPngImage*>(cache->Image(nom)) : nullptr;
}

}  // namespace orvane
