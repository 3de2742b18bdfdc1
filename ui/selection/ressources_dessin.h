// The inventory of what a window draws, for the structure spy: the window
// and its child widgets are repainted at once while the drawing trace
// (TDebuggerListeImage) records the icon-font strings, picture names and
// raw texts drawn, and the record becomes one HTML table grouped by kind,
// each glyph and picture with its preview.
//
//   TDebuggerListeImage::SetTraceActive(true);          // the caller's choice
//   const QString table = ListerRessourcesDessin(fiche, true);
//   if (!table.isEmpty()) visionneuse->SetHTMLString(table);
//
// The trace is emptied first, so that the table holds what this repaint
// drew. Main thread only.
#pragma once

#include <QString>

class QWidget;

namespace orvane {

// <table border="1"> with, for each kind recorded (icon-font strings,
// pictures, raw texts, in that order), a heading row and one row per
// distinct string in ascending order; empty when nothing was recorded.
// Glyph rows give each character's code and glyph name and the first
// character's preview; picture rows the name, the preview and the size.
// With imagesIntegrees the previews are embedded pictures (data: sources),
// else references to the icon font and the image cache. Texts are escaped.
QString ListerRessourcesDessin(QWidget* controle, bool imagesIntegrees);

}  // namespace orvane
