// The HTML viewer: a read-only text view that shows an HTML document set
// from a string, takes its parent's colour, and loads nothing from outside
// (no image, style sheet or link is fetched; links are not followed). The
// one picture it shows is that of the image cache named by the attribute
// "resourceid" of an image element; without a registered cache the element
// reads "X". It computes the size its document needs for a given width;
// once given a maximum size, it sizes itself to its laid-out document
// within that size at each load. It is skinnable (ISkinnable through its
// holder) and, with its debugging option on, draws the diagnostic outline.
//
//   TOvHTMLViewer viewer(parent);
//   viewer.SetTexteHTML(html);
//   const QSizeF taille = viewer.TailleDocument(500);
//   viewer.SetMaxSize(parent->width(), 65535);
//   if (viewer.LoadHTMLString(html)) ...      // sized to the document
//
// Main thread only.
#pragma once

#include "ui/drawing/skinnable.h"
#include "ui/html/document_html.h"

#include <QSize>
#include <QSizeF>
#include <QTextBrowser>

#include <cstdint>

namespace orvane {

class TOvHTMLViewer : public QTextBrowser, public TDelegationSkinnable {
 public:
  explicit TOvHTMLViewer(QWidget* parent = nullptr);

  void SetEspacementLignes(TypeEspacementLignes espacement);
  void SetTexteHTML(const QString& html);
  // The width and height the document takes laid out for that width.
  QSizeF TailleDocument(qreal largeur);
  // Bounds the size the viewer takes when it sizes itself to its document
  // (0: no bound), and sizes it now: the bounded width (the document's own
  // width without a bound), the document's height at that width, bounded.
  void SetMaxSize(int32_t largeur, int32_t hauteur);
  QSize MaxSize() const { return FMaxSize; }
  // Sets the document and reloads the viewer (sized to it once a maximum
  // size was given); true when the document has content.
  bool LoadHTMLString(const QString& html);
  QSize sizeHint() const override;
  // The cache's pictures named by PreparerImagesCache; every other
  // resource answers nothing.
  QVariant loadResource(int type, const QUrl& nom) override;

  // The document with each image element naming a cached picture
  // (resourceid) turned into one that this viewer loads from the cache, or
  // into "X" without a cache; other image sources are dropped.
  static QString PreparerImagesCache(const QString& html, bool avecCache);

  // The diagnostic outline's options (kContourNomClasse...); 0: none.
  int32_t ContourDebug() const { return FContourDebug; }
  void SetContourDebug(int32_t options);

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  // Sizes the viewer to its document within the maximum size.
  void AjusterTaille();

  TypeEspacementLignes FEspacement = lsNormal;
  bool FTailleAuDocument = false;
  QSize FMaxSize;
  QSize FTailleAjustee;
  int32_t FContourDebug = 0;
};

}  // namespace orvane
