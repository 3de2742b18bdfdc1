#include "ui/html/visionneuse_html.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/image_png.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <cmath>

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

  // Drawn: the viewer's pixels hold the picture's own opaque colour, which
  // the viewer without cache never shows.
  const QImage cachee = cache->Image(u"CocheVerte"_qs)->Image().convertToFormat(QImage::Format_ARGB32);
  QRgb couleur = 0;
  for (int y = 0; y < cachee.height() && !couleur; ++y)
    for (int x = 0; x < cachee.width() && !couleur; ++x)
      if (qAlpha(cachee.pixel(x, y)) == 255) couleur = cachee.pixel(x, y);
  ASSERT_NE(couleur, 0u);
  const auto pixelsDeCouleur = [couleur](TOvHTMLViewer& viewer) {
    viewer.resize(120, 80);
    const QImage rendu = viewer.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < rendu.height(); ++y)
      for (int x = 0; x < rendu.width(); ++x) n += rendu.pixel(x, y) == couleur;
    return n;
  };
  EXPECT_GT(pixelsDeCouleur(v), 0);
  EXPECT_EQ(pixelsDeCouleur(sansCache), 0);
}

TEST(VisionneuseHtml, RienNEstChargeDuDehors) {
  // A real picture and style sheet on disk: a viewer that followed outside
  // addresses would lay them out.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QImage rouge(16, 16, QImage::Format_RGB32);
  rouge.fill(Qt::red);
  const QString image = dossier.filePath(u"x.png"_qs);
  ASSERT_TRUE(rouge.save(image));
  const QUrl url = QUrl::fromLocalFile(image);
  const QString feuille = dossier.filePath(u"style.css"_qs);
  {
    QFile f(feuille);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("p { color: #ff0000; }");
  }
  TOvHTMLViewer v;
  v.resize(300, 200);
  EXPECT_TRUE(
      v.LoadHTMLString(u"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%3\"/></head>"
                       "<body background=\"%1\"><p>texte</p><img src=\"%1\"/><img src=\"%2\"/><a href=\"%1\">lien</a>"
                       "<table background=\"%1\"><tr><td>x</td></tr></table></body></html>"_qs.arg(
                           url.toString(), u"http://127.0.0.1:9/x.png"_qs, QUrl::fromLocalFile(feuille).toString())));
  v.show();
  QCoreApplication::processEvents();
  for (const QString& nom : ImagesDuDocument(v.document()))
    EXPECT_FALSE(nom.contains(u"x.png"_qs)) << nom.toStdString();
  EXPECT_FALSE(v.loadResource(QTextDocument::ImageResource, url).isValid());
  EXPECT_FALSE(v.document()->resource(QTextDocument::ImageResource, url).isValid());
  EXPECT_FALSE(v.document()->resource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(feuille)).isValid());
  EXPECT_FALSE(v.document()->resource(QTextDocument::ImageResource, QUrl(u"data:image/png;base64,AAAA"_qs)).isValid());
  // The style sheet was not applied.
  EXPECT_NE(v.document()->begin().charFormat().foreground().color(), QColor(Qt::red));
  EXPECT_FALSE(v.LoadHTMLString(QString()));
}

TEST(VisionneuseHtml, SetMaxSizeBorneLaTaille) {
  const QString court = u"<p>Court</p>"_qs;
  const QString long_ = u"<p>"_qs + QString(u"mot "_qs).repeated(200) + u"</p>"_qs;
  TOvHTMLViewer v;
  // Without a maximum size, a load leaves the size alone.
  v.resize(123, 45);
  v.LoadHTMLString(long_);
  EXPECT_EQ(v.size(), QSize(123, 45));
  // Width bounded, height unbounded: the whole document at that width.
  v.SetMaxSize(200, 65535);
  v.LoadHTMLString(long_);
  EXPECT_EQ(v.width(), 200);
  EXPECT_EQ(v.height(), static_cast<int>(std::ceil(v.TailleDocument(200).height())));
  EXPECT_GT(v.height(), 100);
  EXPECT_EQ(v.sizeHint(), v.size());
  // Height bounded.
  v.SetMaxSize(200, 30);
  EXPECT_EQ(v.size(), QSize(200, 30));
  // No bound at all: the document's own width.
  v.SetMaxSize(0, 0);
  v.LoadHTMLString(court);
  EXPECT_LT(v.width(), 200);
  EXPECT_GT(v.width(), 0);
  v.LoadHTMLString(long_);
  EXPECT_GT(v.width(), 200);
}

TEST(VisionneuseHtml, HabillableEtContourDeDiagnostic) {
  TOvHTMLViewer v;
  IPtr<ISkinnable> habillable;
  EXPECT_TRUE(Supports(static_cast<ISkinnable*>(&v), habillable));
  v.resize(160, 60);
  v.setStyleSheet(u"background: white;"_qs);
  v.LoadHTMLString(QString());
  const auto gris = [](const QImage& image) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, 0).red() < 200) ++n;
    return n;
  };
  const int sans = gris(v.viewport()->grab().toImage());
  v.SetContourDebug(kContourLimites);
  const int avec = gris(v.viewport()->grab().toImage());
  EXPECT_GT(avec, sans + 20) << "the dotted frame along the top";
}

}  // namespace
}  // namespace orvane
