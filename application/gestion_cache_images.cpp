/*
 * Looks up the registered image cache anew at each call and forwards to it, so callers hold no
 * cache and still get an answer when there is none.
 */
#include "application/gestion_cache_images.h"

#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

namespace {

// A null dictionnaire means the program-wide one. Both callers test the result, which is null when
// the lookup fills in nothing.
IPtr<IGestionCacheImages> CacheEnregistre(TDictionnaireExtensions* dictionnaire) {
  TDictionnaireExtensions& d = dictionnaire ? *dictionnaire : TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  IPtr<IGestionCacheImages> cache;
  d.TryGetExtension(cache);
  return cache;
}

}  // namespace

TGraphic* ImageDuCache(const QString& nom, TDictionnaireExtensions* dictionnaire) {
  const IPtr<IGestionCacheImages> cache = CacheEnregistre(dictionnaire);
  return cache ? cache->Image(nom) : nullptr;
}

QString HTMLImageDuCache(const QString& nom, const QMargins& marges, const QString& titre, const QString& id,
                         TDictionnaireExtensions* dictionnaire) {
  const IPtr<IGestionCacheImages> cache = CacheEnregistre(dictionnaire);
  // Without a cache the result is the visible text X, not an empty string.
  return cache ? cache->HTMLImage(nom, marges, titre, id) : u"X"_qs;
}

}  // namespace orvane
