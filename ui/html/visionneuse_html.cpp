#include "ui/html/visionneuse_html.h"

#include "application/skin/gestion_cache_images.h"
#include "foundation/text/texte_html.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/image_png.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// A width at which no line of a document wraps.
constexpr qreal kLargeurSansRetour = 1'000'000;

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

// The viewer's document: every resource it asks for goes to the viewer
// alone. QTextDocument's own fallback would read local files (and data
// addresses) named by style sheets, backgrounds or images.
class TDocumentViewer : public QTextDocument {
 public:
  explicit TDocumentViewer(TOvHTMLViewer* viewer) : QTextDocument(viewer), viewer_(viewer) {}

 protected:
  QVariant loadResource(int type, const QUrl& nom) override { return viewer_->loadResource(type, nom); }

 private:
  TOvHTMLViewer* viewer_;
};

}  // namespace

QString TOvHTMLViewer::PreparerImagesCache(const QString& html, bool avecCache) {
  static const QRegularExpression image(uR"(<img\b[^>]*>)"_qs, QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression ressource(uR"re(\bresourceid\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>/]+)))re"_qs,
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression source(uR"re(\bsrc\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'>/]+))re"_qs,
                                         QRegularExpression::CaseInsensitiveOption);
  return RemplacerCorrespondances(html, image, [&](const QRegularExpressionMatch& m) {
    QString element = m.captured();
    element.remove(source);
    const QRegularExpressionMatch r = ressource.match(element);
    if (!r.hasMatch()) return element;
    if (!avecCache) return u"X"_qs;
    QUrl url;
    url.setScheme(QString::fromUtf16(kSchemaCache));
    url.setPath(ValeurAttribut(r));
    element.replace(r.capturedStart(), r.capturedLength(),
                    u"src=\""_qs + url.toString(QUrl::FullyEncoded).toHtmlEscaped() + u'"');
    return element;
  });
}

TOvHTMLViewer::TOvHTMLViewer(QWidget* parent) : QTextBrowser(parent), TDelegationSkinnable(this) {
  setDocument(new TDocumentViewer(this));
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
  if (FEspacement == lsNormal) return;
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

void TOvHTMLViewer::SetMaxSize(int32_t largeur, int32_t hauteur) {
  FMaxSize = QSize(std::max(largeur, 0), std::max(hauteur, 0));
  FTailleAuDocument = true;
  AjusterTaille();
}

bool TOvHTMLViewer::LoadHTMLString(const QString& html) {
  SetTexteHTML(html);
  AjusterTaille();
  return !document()->isEmpty();
}

void TOvHTMLViewer::AjusterTaille() {
  if (!FTailleAuDocument) return;
  QTextDocument* doc = document();
  qreal largeur = FMaxSize.width();
  if (largeur <= 0) {
    // A copy laid out without wrapping: its widest line gives the width (the
    // view's own document follows the view's width).
    TDocumentViewer mesure(this);
    mesure.setDefaultFont(doc->defaultFont());
    mesure.setDocumentMargin(doc->documentMargin());
    QTextCursor(&mesure).insertFragment(QTextDocumentFragment(doc));
    mesure.setTextWidth(kLargeurSansRetour);
    largeur = std::ceil(mesure.idealWidth() + 2 * mesure.documentMargin());
  }
  const QSizeF taille = TailleDocument(largeur);
  int32_t hauteur = static_cast<int32_t>(std::ceil(taille.height()));
  if (FMaxSize.height() > 0) hauteur = std::min(hauteur, FMaxSize.height());
  FTailleAjustee = QSize(static_cast<int32_t>(std::ceil(largeur)), hauteur);
  resize(FTailleAjustee);
  updateGeometry();
}

void TOvHTMLViewer::SetContourDebug(int32_t options) {
  FContourDebug = options;
  viewport()->update();
}

void TOvHTMLViewer::paintEvent(QPaintEvent* evenement) {
  QTextBrowser::paintEvent(evenement);
  if (FContourDebug == 0) return;
  QPainter peintre(viewport());
  DessinerContourDebug(peintre, this, FContourDebug, 0, 0);
}

QSize TOvHTMLViewer::sizeHint() const { return FTailleAuDocument ? FTailleAjustee : QTextBrowser::sizeHint(); }

QVariant TOvHTMLViewer::loadResource(int type, const QUrl& nom) {
  if (type != QTextDocument::ImageResource || nom.scheme() != QStringView(kSchemaCache)) return QVariant();
  const IPtr<IGestionCacheImages> cache = CacheImages();
  const TGraphic* image = cache ? cache->Image(nom.path()) : nullptr;
  if (!image || image->Vide()) return QVariant();
  return image->Image();
}

}  // namespace orvane
