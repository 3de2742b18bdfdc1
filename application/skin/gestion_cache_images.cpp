/*
 * Gives pictures, and the HTML elements that name them, through the image cache registered in an
 * extension dictionary. When none is registered, a warning is written once and the answer comes
 * from a replaceable function for pictures, or from the local HTML writer for elements.
 */
#include "application/skin/gestion_cache_images.h"

#include "foundation/text/texte_html.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QDebug>

namespace orvane {

namespace {

// A null dictionary means the application-wide one. The result is empty when no cache is found,
// which callers must test.
IPtr<IGestionCacheImages> CacheEnregistre(TDictionnaireExtensions* dictionnaire) {
  TDictionnaireExtensions& d =
      dictionnaire ? *dictionnaire : TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  IPtr<IGestionCacheImages> cache;
  d.TryGetExtension(cache);
  return cache;
}

// A local static is initialised at first use, so the function can be set even during the start-up
// of other units.
TImageSansCache& ImageSansCache() {
  static TImageSansCache remplacement = nullptr;
  return remplacement;
}

void TracerSansCache() {
  static bool trace = false;
  if (trace) return;
  trace = true;
  qWarning().noquote() << "images : aucun cache d'images enregistré";
}

}  // namespace

void DefinirImageSansCache(TImageSansCache remplacement) { ImageSansCache() = remplacement; }

QString ElementHTMLImage(const QString& nom, const QMargins& marges, const QString& titre, const QString& id) {
  QString element = u"<img "_qs;
  if (!id.isEmpty()) element += u"id=\""_qs + EchapperHTML(id) + u"\" "_qs;
  if (!titre.isEmpty()) element += u"title=\""_qs + EchapperHTML(titre) + u"\" "_qs;
  // Margins follow the CSS order, not that of QMargins: QMargins(4, 1, 2, 3) gives "margin: 1px
  // 2px 3px 4px;".
  if (!marges.isNull())
    element += u"style=\"%1: %2px %3px %4px %5px;\" "_qs.arg(u"margin"_qs)
                   .arg(marges.top())
                   .arg(marges.right())
                   .arg(marges.bottom())
                   .arg(marges.left());
  return element + u" resourceid=\""_qs + EchapperHTML(nom) + u"\"/>"_qs;
}

TGraphic* ImageDuCache(const QString& nom, TDictionnaireExtensions* dictionnaire) {
  const IPtr<IGestionCacheImages> cache = CacheEnregistre(dictionnaire);
  if (cache) return cache->Image(nom);
  TracerSansCache();
  return ImageSansCache() ? ImageSansCache()(nom) : nullptr;
}

QString HTMLImageDuCache(const QString& nom, const QMargins& marges, const QString& titre, const QString& id,
                         TDictionnaireExtensions* dictionnaire) {
  const IPtr<IGestionCacheImages> cache = CacheEnregistre(dictionnaire);
  if (cache) return cache->HTMLImage(nom, marges, titre, id);
  TracerSansCache();
  return ElementHTMLImage(nom, marges, titre, id);
}

}  // namespace orvane
