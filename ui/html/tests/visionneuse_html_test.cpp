#include "ui/html/visionneuse_html.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/image_png.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(VisionneuseHtml, ImagesDuCacheParResourceid) {
  struct Cas {
    const char* nom;
    QString html;
    bool avecCache;
    QString attendu;
  };
  const Cas cas[] = {
      {"guillemets doubles", u"a <img  resourceid=\"CocheVerte\"/> b"_qs, true,
       u"a <img  src=\"resourceid:CocheVerte\"/> b"_qs},
      {"guillemets simples, casse", u"<IMG title=\"t\" ResourceId='Logo'>"_qs, true,
       u"<IMG title=\"t\" src=\"resourceid:Logo\">"_qs},
      {"valeur nue, source écartée", u"<img src=\"file:///etc/x.png\" resourceid=Logo>"_qs, true,
       u"<img  src=\"resourceid:Logo\">"_qs},
      {"sans cache", u"a <img resourceid=\"CocheVerte\"/> b <img resourceid=\"Logo\">"_qs, false, u"a X b X"_qs},
      {"image sans resourceid", u"<img src=\"http://exemple/x.png\" alt=\"y\">"_qs, true, u"<img  alt=\"y\">"_qs},
      {"texte sans image", u"<p>resourceid=\"x\"</p>"_qs, false, u"<p>resourceid=\"x\"</p>"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(TOvHTMLViewer::PreparerImagesCache(c.html, c.avecCache), c.attendu) << c.nom;
}

// The names of the pictures laid out in the viewer's document.
QStringList ImagesDuDocument(QTextDocument* document) {
  QStringList noms;
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) noms.append(it.fragment().charFormat().toImageFormat().name());
  return noms;
}

TEST(VisionneuseHtml, LeCacheEnregistreDonneLImage) {
  TOvHTMLViewer sansCache;
  sansCache.SetTexteHTML(u"a <img resourceid=\"CocheVerte\"/> b"_qs);
  EXPECT_EQ(sansCache.toPlainText(), u"a X b"_qs);

  const IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, cache);
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  } retrait;
  TOvHTMLViewer v;
  v.SetTexteHTML(cache->HTMLImage(u"CocheVerte"_qs, QMargins(), QString(), QString()));
  ASSERT_EQ(ImagesDuDocument(v.document()), QStringList{u"resourceid:CocheVerte"_qs});
  // The picture laid out is the cached one.
  const QVariant image = v.loadResource(QTextDocument::ImageResource, QUrl(u"resourceid:CocheVerte"_qs));
  ASSERT_TRUE(image.canConvert<QImage>());
  EXPECT_EQ(image.value<QImage>(), cache->Image(u"CocheVerte"_qs)->Image());
}

}  // namespace
}  // namespace orvane
