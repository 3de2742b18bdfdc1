#include "ui/html/visionneuse_html.h"

#include "application/gestion_cache_images.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/image_png.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace orvane {

namespace {

// The scheme of the cache's pictures in a prepared document.
constexpr char16_t kSchemaCache[] = u"resourceid";

IPtr<IGestionCacheImages> CacheImages() {
  IPtr<IGestionCacheImages> cache;
  TSingletonDictionnaireExtensions::TryGetExtension(cache);
  return cache;
}

// The value of a quoted or bare attribute, from its match.
QString ValeurAttribut(const QRegularExpressionMatch& m) {
  for (int i = 1; i <= 3; ++i)
    if (m.capturedStart(i) >= 0) return m.captured(i);
  return QString();
}

}  // namespace

QString TOvHTMLViewer::PreparerImagesCache(const QString& html, bool avecCache) {
  static const QRegularExpression image(uR"(<img\b[^>]*>)"_qs, QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression ressource(uR"re(\bresourceid\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>/]+)))re"_qs,
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression source(uR"re(\bsrc\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'>/]+))re"_qs,
                                         QRegularExpression::CaseInsensitiveOption);
  QString resultat;
  qsizetype fin = 0;
  QRegularExpressionMatchIterator it = image.globalMatch(html);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    resultat += QStringView(html).mid(fin, m.capturedStart() - fin);
    fin = m.capturedEnd();
    QString element = m.captured();
    element.remove(source);
    const QRegularExpressionMatch r = ressource.match(element);
    if (!r.hasMatch()) {
      resultat += element;
      continue;
    }
    if (!avecCache) {
      resultat += u'X';
      continue;
    }
    QUrl url;
    url.setScheme(QString::fromUtf16(kSchemaCache));
    url.setPath(ValeurAttribut(r));
    element.replace(r.capturedStart(), r.capturedLength(),
                    u"src=\""_qs + url.toString(QUrl::FullyEncoded).toHtmlEscaped() + u'"');
    resultat += element;
  }
  resultat += QStringView(html).mid(fin);
  return resultat;
}

TOvHTMLViewer::TOvHTMLViewer(QWidget* parent) : QTextBrowser(parent) {
  setReadOnly(true);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::NoFrame);
  // The parent's colour shows through.
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
}

void TOvHTMLViewer::SetEspacementLignes(TypeEspacementLignes espacement) { FEspacement = espacement; }

void TOvHTMLViewer::SetTexteHTML(const QString& html) {
  setHtml(PreparerImagesCache(html, CacheImages() != nullptr));
  if (FEspacement != lsTiny) return;
  QTextCursor curseur(document());
  curseur.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setTopMargin(0);
  format.setBottomMargin(0);
  format.setLineHeight(100, QTextBlockFormat::SingleHeight);
  curseur.mergeBlockFormat(format);
}

QSizeF TOvHTMLViewer::TailleDocument(qreal largeur) {
  document()->setTextWidth(largeur);
  return QSizeF(largeur, document()->size().height());
}

QVariant TOvHTMLViewer::loadResource(int type, const QUrl& nom) {
  if (type != QTextDocument::ImageResource || nom.scheme() != QStringView(kSchemaCache)) return QVariant();
  const IPtr<IGestionCacheImages> cache = CacheImages();
  const TGraphic* image = cache ? cache->Image(nom.path()) : nullptr;
  if (!image || image->Vide()) return QVariant();
  return image->Image();
}

}  // namespace orvane
