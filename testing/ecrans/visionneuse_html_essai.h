// Driving the HTML viewer in screen tests: mouse clicks and drags on its
// viewport, and the click on a link of its document, as the user makes
// them. Header only: the test program links the viewer's library.
//
//   test::CliquerVisionneuse(viewer, point);              // a click
//   test::CliquerVisionneuse(viewer, point, {120, 20});   // a drag
//   ASSERT_TRUE(test::CliquerLien(viewer, u"ConfHtml"_qs));
#pragma once

#include "ui/html/visionneuse_html.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QString>

namespace orvane::test {

// Presses the left button at a viewport point and releases it that far
// away (moved there with the button held first).
inline void CliquerVisionneuse(TOvHTMLViewer& v, const QPoint& point, const QPoint& deplacement = QPoint(),
                               Qt::KeyboardModifiers touches = Qt::NoModifier) {
  QWidget* vue = v.viewport();
  QMouseEvent appui(QEvent::MouseButtonPress, point, vue->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, touches);
  QCoreApplication::sendEvent(vue, &appui);
  const QPoint fin = point + deplacement;
  if (!deplacement.isNull()) {
    QMouseEvent glisse(QEvent::MouseMove, fin, vue->mapToGlobal(fin), Qt::NoButton, Qt::LeftButton, touches);
    QCoreApplication::sendEvent(vue, &glisse);
  }
  QMouseEvent relache(QEvent::MouseButtonRelease, fin, vue->mapToGlobal(fin), Qt::LeftButton, Qt::NoButton, touches);
  QCoreApplication::sendEvent(vue, &relache);
}

// The first node of the document that passes the test (null when none).
template <typename Test>
const THtmlContent* NoeudVisionneuse(const TOvHTMLViewer& v, Test test) {
  for (const THtmlContent* n : v.Document()->FlatChildNodes())
    if (test(n)) return n;
  return nullptr;
}

// The centre of a node's first laid-out rectangle in the viewport.
inline QPoint CentreNoeud(const TOvHTMLViewer& v, const THtmlContent* noeud) {
  return v.RectVue(noeud->Rects.empty() ? noeud->ZoneRect() : noeud->Rects.front()).center();
}

// Clicks the first text of the link to that address; false when the
// document has none laid out.
inline bool CliquerLien(TOvHTMLViewer& v, const QString& url) {
  const THtmlContent* texte = NoeudVisionneuse(v, [&url](const THtmlContent* n) {
    return THtmlDocument::TestInLineType(n, {hiText}) && n->URL == url && !n->Rects.empty();
  });
  if (!texte) return false;
  CliquerVisionneuse(v, CentreNoeud(v, texte));
  return true;
}

}  // namespace orvane::test
