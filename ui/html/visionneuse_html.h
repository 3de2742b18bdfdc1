// The HTML viewer: a read-only text view that shows an HTML document set
// from a string, takes its parent's colour, and loads nothing from outside
// (no image, style sheet or link is fetched; links are not followed). The
// one picture it shows is that of the image cache named by the attribute
// "resourceid" of an image element; without a registered cache the element
// reads "X". It computes the size its document needs for a given width.
//
//   TOvHTMLViewer viewer(parent);
//   viewer.SetTexteHTML(html);
//   const QSizeF taille = viewer.TailleDocument(500);
//
// Main thread only.
#pragma once

#include <QSizeF>
#include <QTextBrowser>

namespace orvane {

// The line spacing of the document.
enum TypeEspacementLignes { lsNormal, lsTiny };

class TOvHTMLViewer : public QTextBrowser {
 public:
  explicit TOvHTMLViewer(QWidget* parent = nullptr);

  void SetEspacementLignes(TypeEspacementLignes espacement);
  void SetTexteHTML(const QString& html);
  // The width and height the document takes laid out for that width.
  QSizeF TailleDocument(qreal largeur);
  // The cache's pictures named by PreparerImagesCache; every other
  // resource answers nothing.
  QVariant loadResource(int type, const QUrl& nom) override;

  // The document with each image element naming a cached picture
  // (resourceid) turned into one that this viewer loads from the cache, or
  // into "X" without a cache; other image sources are dropped.
  static QString PreparerImagesCache(const QString& html, bool avecCache);

 private:
  TypeEspacementLignes FEspacement = lsNormal;
};

}  // namespace orvane
