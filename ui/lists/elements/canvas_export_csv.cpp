/*
 * Records what a cell would show instead of painting it, and builds delimited text from fields.
 * Drawing calls reach CapturerTexte, Draw or StretchDraw, which add to the shared text and
 * bounding rectangle according to the mode. Reinitialiser has to run between cells, otherwise the
 * next one adds to the previous content; it keeps the mode, the cell rectangle and the measuring
 * function.
 */
#include "ui/lists/elements/canvas_export_csv.h"

#include "foundation/text/texte_html.h"

#include <QPainter>
#include <QStringView>

#include <algorithm>

namespace orvane {

// Inner blanks stay, as does a non-breaking space (code 160). If all is blank, debut reaches fin
// and the result is empty.
QString TexteSansBlancs(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte.at(debut).unicode() <= 32) ++debut;
  while (fin > debut && texte.at(fin - 1).unicode() <= 32) --fin;
  return texte.mid(debut, fin - debut);
}

// The canvas refers to this capture without owning it.
TCanvasExportCSV::TCanvasExportCSV(const TCanvas& source, int32_t cellPadding, int32_t picPadding)
    : FFont(source.Font()),
      FCellPadding(cellPadding),
      FPicPadding(picPadding),
      FCanvas(std::shared_ptr<ICaptureCanvas>(std::shared_ptr<ICaptureCanvas>(), this)) {
  FCanvas.SetFont(FFont);
  // Read back from the canvas, so that it shares the canvas font's data and isCopyOf can succeed
  // in Reinitialiser.
  FFontVerifiee = FCanvas.Font();
}

// A 16-pixel-wide picture with a padding of 2 counts as 18 wide. A null image replaces the last
// picture but adds no rectangle.
void TCanvasExportCSV::Draw(int32_t x, int32_t y, const QImage& image) {
  FGraphic = image;
  if ((FModeExport == meCalcSize || FModeExport == meHint) && !image.isNull())
    AjouterRect(QRect(x, y, image.width() + FPicPadding, image.height()));
}

void TCanvasExportCSV::StretchDraw(const QRect& rectangle, const QImage& image) {
  FGraphic = image;
  if ((FModeExport == meCalcSize || FModeExport == meHint) && !image.isNull()) AjouterRect(rectangle);
}

QSize TCanvasExportCSV::TextExtent(const QString& texte) const {
  return FTextExtentProc ? FTextExtentProc(texte) : QSize(0, 0);
}

void TCanvasExportCSV::Reinitialiser() {
  FTextes.clear();
  if (!FGraphic.isNull()) FGraphic = QImage();
  FRect = QRect();
  const QFont& actuelle = FCanvas.Peintre().font();
  if (!actuelle.isCopyOf(FFontVerifiee)) {
    // Fonts can be equal without sharing data, so the full comparison avoids a needless SetFont.
    if (actuelle != FFont) FCanvas.SetFont(FFont);
    FFontVerifiee = FCanvas.Font();
  }
  FMinOffset = 0;
  FEncodeHtml = false;
}

void TCanvasExportCSV::AjouterRect(const QRect& rectangle) {
  if (FRect.isEmpty()) {
    FRect = rectangle;
    // The first rectangle replaces the 0 left by the reset, which would otherwise always win the
    // minimum for positive positions.
    FMinOffset = rectangle.left();
    return;
  }
  const int32_t ecart = TextExtent(QStringLiteral("0")).height();
  const QRect commun = rectangle.intersected(FRect);
  if (!commun.isEmpty()) {
    // Two texts at the same place, 30 and 20 wide, both 12 high, with a "0" 12 high, give a width
    // of 30 + 20 + 12 = 62 and a height of 12 + 12 - 12 = 12.
    FRect.setWidth(FRect.width() + rectangle.width() + ecart);
    FRect.setHeight(FRect.height() + rectangle.height() - commun.height());
  } else {
    const QRect reunion = FRect.united(rectangle);
    FRect.setSize(reunion.size());
  }
  // FRect keeps its left side even when a rectangle starts further left, so the smallest left is
  // tracked apart.
  FMinOffset = std::min(FMinOffset, rectangle.left());
}

QSize TCanvasExportCSV::CapturerTexte(int32_t x, int32_t y, const QString& texte) {
  QString t = TexteSansBlancs(texte);
  if (t.isEmpty()) return {0, 0};
  QSize etendue(0, 0);
  switch (FModeExport) {
    case meCSV:
    case meInfosCell: break;
    case meCalcSize:
    case meHint:
      if (FModeExport == meHint && FEncodeHtml) {
        // Once in HTML, texts are escaped but no longer measured, so they do not widen the
        // rectangle.
        t = TexteVersHTML(t);
      } else {
        etendue = TextExtent(t);
        if (etendue.width() > 0) AjouterRect(QRect(x, y, etendue.width(), etendue.height()));
      }
      // Size calculation stops here and never stores the text.
      if (FModeExport == meCalcSize) return etendue;
      break;
  }
  FTextes = FTextes.isEmpty() ? t : FTextes + QLatin1Char(' ') + t;
  return etendue;
}

void TCanvasExportCSV::AjouterHTML(const QString& html) {
  if (FModeExport != meHint) return;
  // Earlier texts are escaped before the fragment is added; the other way round, the fragment's
  // own tags would be escaped.
  PasserEnHTML();
  FTextes += QLatin1Char(' ') + html;
}

void TCanvasExportCSV::PasserEnHTML() {
  // Without this test a second call would escape the texts again.
  if (FEncodeHtml) return;
  FEncodeHtml = true;
  FTextes = TexteVersHTML(FTextes);
}

QString TCanvasExportCSV::GetTexteCapture() const {
  if (FModeExport == meHint && FEncodeHtml) return MarquerTexteHTML(FTextes, FRect.width());
  return FTextes;
}

void AjouterDelimite(QString& texte, const QStringList& champs, QChar delimiteur) {
  if (champs.size() == 1 && champs.front().isEmpty()) {
    texte += u"\"\"";
    return;
  }
  for (qsizetype i = 0; i < champs.size(); ++i) {
    if (i > 0) texte += delimiteur;
    const QString& champ = champs[i];
    // An empty field among several needs no quotes: a, empty and b with a semicolon give a;;b.
    const bool citer = std::any_of(champ.begin(), champ.end(),
                                   [delimiteur](QChar c) { return c.unicode() <= 32 || c == u'"' || c == delimiteur; });
    if (!citer) {
      texte += champ;
      continue;
    }
    texte += u'"';
    // The runs between double quotes as they are, each double quote doubled.
    QStringView reste(champ);
    // For a"b the loop adds a" and one more quote, then the rest b follows, giving "a""b" with the
    // outer quotes.
    for (qsizetype q = reste.indexOf(u'"'); q >= 0; q = reste.indexOf(u'"')) {
      texte += reste.first(q + 1);
      texte += u'"';
      reste = reste.sliced(q + 1);
    }
    texte += reste;
    texte += u'"';
  }
}

QString TexteDelimite(const QStringList& champs, QChar delimiteur) {
  // Counts one delimiter per field, then two quotes each. Doubled quotes may exceed this, and the
  // string then grows by itself.
  qsizetype taille = champs.size();
  for (const QString& champ : champs) taille += champ.size() + 2;
  QString texte;
  texte.reserve(taille);
  AjouterDelimite(texte, champs, delimiteur);
  return texte;
}

}  // namespace orvane
