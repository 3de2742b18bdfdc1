#include "ui/html/visionneuse_html.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace orvane {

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
  setHtml(html);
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

QVariant TOvHTMLViewer::loadResource(int, const QUrl&) { return QVariant(); }

}  // namespace orvane
