#include "ui/drawing/cache_images.h"

namespace orvane {

TGestionCacheImages::TGestionCacheImages() : TObjetInterfacable(true) {}

TGestionCacheImages::~TGestionCacheImages() = default;

bool TGestionCacheImages::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionCacheImages>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

QString TGestionCacheImages::CleImage(const QString& nom) { return u"TOvPngImage-#"_qs + nom; }

TGraphic* TGestionCacheImages::Image(const QString& nom) {
  const QString cle = CleImage(nom);
  if (const auto trouve = FImages.find(cle); trouve != FImages.end()) return trouve->second.get();
  std::unique_ptr<TOvPngImage> image;
  if (const auto t = FTraitements.find(cle); t != FTraitements.end()) {
    image = std::make_unique<TOvPngImage>(ChargerPNGRessource(t->second->NomRessource()));
    image->SetNomRessource(nom);
    t->second->ExecuterTraitement(image.get());
  } else {
    image = std::make_unique<TOvPngImage>(ChargerPNGRessource(nom));
  }
  TOvPngImage* resultat = image.get();
  FImages[cle] = std::move(image);
  return resultat;
}

QString TGestionCacheImages::HTMLImage(const QString& nom, const QMargins& marges, const QString& titre,
                                       const QString& id) {
  const QString partieId = id.isEmpty() ? QString() : u"id=\""_qs + id + u"\" "_qs;
  const QString partieTitre = titre.isEmpty() ? QString() : u"title=\""_qs + titre.toHtmlEscaped() + u"\" "_qs;
  const QString partieMarges =
      marges.isNull() ? QString()
                      : u"style=\"margin: %1px %2px %3px %4px;\" "_qs.arg(marges.top())
                            .arg(marges.right())
                            .arg(marges.bottom())
                            .arg(marges.left());
  return u"<img "_qs + partieId + partieTitre + partieMarges + u" resourceid=\""_qs + nom + u"\"/>"_qs;
}

void TGestionCacheImages::AjouterTraitement(const QString& cle, ITraitementImage* traitement) {
  if (!traitement || FTraitements.count(cle) != 0) return;
  FTraitements.emplace(cle, IPtr<ITraitementImage>(traitement));
}

const TOvPngImage* ImagePngDuCache(const QString& nom) {
  return static_cast<const TOvPngImage*>(ImageDuCache(nom));
}

}  // namespace orvane
