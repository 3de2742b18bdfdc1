// The image cache registered in the program's extensions while the object
// lives, for the tests of painters that read pictures by name.
#pragma once

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"

namespace orvane::test {

struct TCacheEnregistre {
  IPtr<IGestionCacheImages> Cache = Creer<TGestionCacheImages>();
  TCacheEnregistre() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, Cache);
  }
  ~TCacheEnregistre() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  TCacheEnregistre(const TCacheEnregistre&) = delete;
  TCacheEnregistre& operator=(const TCacheEnregistre&) = delete;
};

}  // namespace orvane::test
