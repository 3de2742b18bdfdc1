// The application-wide image cache: it loads each named picture once, keeps
// it for the program's lifetime and hands the same picture to every caller;
// it also writes the HTML element by which HTML texts of the console name a
// cached picture (attribute "resourceid"). The graphical levels register it;
// folders without widgets hold its pictures as opaque TGraphic pointers and
// give them to the screens that draw them.
//
//   const TGraphic* coche = ImageDuCache(u"CocheVerte"_qs);
//   html += HTMLImageDuCache(u"CocheVerte"_qs, QMargins(), QString(), QString());
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QMargins>
#include <QString>

namespace orvane {

// A picture of the drawing toolkit (ui/drawing), opaque here.
class TGraphic;
class TDictionnaireExtensions;

// A treatment applied to a picture after it is loaded.
class ITraitementImage : public virtual IInterface {
 public:
  OV_INTERFACE(ITraitementImage, IInterface, "{D8B23A23-56D5-46DF-A053-7ECECAF129D9}")
  // Applies the treatment to the whole picture.
  virtual void ExecuterTraitement(TGraphic* image) = 0;
  // The name of the picture to load instead of the one asked for.
  virtual QString NomRessource() = 0;
};

class IGestionCacheImages : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionCacheImages, IInterface, "{61D38BE1-8361-4210-A72C-F5B20F6DD396}")
  // The cached picture of that name, loaded at the first request (the red
  // square of a missing picture is cached too). It belongs to the cache.
  virtual TGraphic* Image(const QString& nom) = 0;
  // ElementHTMLImage of the name.
  virtual QString HTMLImage(const QString& nom, const QMargins& marges, const QString& titre, const QString& id) = 0;
  // Registers a treatment under a cache key (the first registration wins).
  virtual void AjouterTraitement(const QString& cle, ITraitementImage* traitement) = 0;
  // The cache key of a name.
  virtual QString CleImage(const QString& nom) = 0;
  // Releases the pictures marked for reloading (none is).
  virtual void Purger() = 0;
};

// The texts that stand for cached pictures where a picture cannot show
// (a drawn check mark written as text). The image cache serves it.
class IFournisseurTexteRemplacementImage : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurTexteRemplacementImage, IInterface, "{B268A32E-2232-4E78-A41A-84C91F311B9D}")
  // The text registered for the cached picture's name; empty when the
  // picture is not the cache's or has no text.
  virtual QString TexteRemplacementImage(const TGraphic* image) = 0;
  // Registers the text for the name's cache key, replacing an earlier one.
  virtual void EnregistrerTexteRemplacement(const QString& texte, const QString& nomImage) = 0;
};

// The registered cache's picture. Without a registered cache: the stand-in
// that the drawing toolkit gives (its red square), never null once the
// toolkit is linked; the missing cache is traced once.
TGraphic* ImageDuCache(const QString& nom, TDictionnaireExtensions* dictionnaire = nullptr);
// The registered cache's HTML element; without a registered cache the same
// element for the name (traced once).
QString HTMLImageDuCache(const QString& nom, const QMargins& marges, const QString& titre, const QString& id,
                         TDictionnaireExtensions* dictionnaire = nullptr);
// <img [id="id" ][title="title" ][style="margin: T R B L;" ] resourceid="name"/>:
// two blanks before resourceid without id, title and margins; id, title and
// name escaped (EchapperHTML).
QString ElementHTMLImage(const QString& nom, const QMargins& marges, const QString& titre, const QString& id);
// The picture that ImageDuCache answers without a registered cache.
using TImageSansCache = TGraphic* (*)(const QString& nom);
void DefinirImageSansCache(TImageSansCache remplacement);

}  // namespace orvane
