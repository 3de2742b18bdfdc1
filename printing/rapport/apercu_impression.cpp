/*
 * Computes the zoom and the rectangles of the print preview, then paints pages and thumbnails from
 * them. A caller converts the target's margins to screen pixels, derives a zoom from the box,
 * computes the geometry and creates a bitmap of the size it gives before drawing the page. Nothing
 * is kept between calls, so the geometry and the drawing must be given the same zoom. Page sizes
 * come in hundredths of a millimetre, while positions in the bitmap are screen pixels.
 */
#include "printing/rapport/apercu_impression.h"

#include "printing/cibles/cible_rapport_maileva.h"
#include "printing/courrier/affranchissement_maileva.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/dessin_imp.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvane::impression {

namespace {

// Clamps while the value is still 64 bits wide, so that a huge computed zoom is cut to the limits
// before it is narrowed.
TypeZoom Borner(int64_t zoom) { return static_cast<TypeZoom>(std::clamp<int64_t>(zoom, kZoomMin, kZoomMax)); }

// The fit's width and height in millimetres: the box less the margins on each side.
void ZoneUtile(const QSize& boite, const QSize& marges, const TConvertisseurUnitesImp& convertisseur, double& wmm,
               double& hmm) {
  // A box 800 pixels wide with margins of 20 leaves 759: both margins go, and one more pixel.
  wmm = convertisseur.PixelsEcranXEnMillimetres(boite.width() - 2 * marges.width() - 1);
  hmm = convertisseur.PixelsEcranYEnMillimetres(boite.height() - 2 * marges.height() - 1);
}

// The rectangle of Delphi bounds (right and bottom outside).
QRect Bornes(int32_t gauche, int32_t haut, int32_t droite, int32_t bas) {
  // The width is the plain difference: bounds 10 and 110 cover pixels 10 to 109. QRect::right()
  // would then give 109, which is why the code below adds x() and width() instead.
  return QRect(gauche, haut, droite - gauche, bas - haut);
}

}  // namespace

TypeZoom ZoomMoins(int32_t zoom) { return zoom < 40 ? kZoomMin : Borner(zoom - 20); }

// The clamp also brings back a zoom under the range: 210 gives 230, while -50 gives 20.
TypeZoom ZoomPlus(int32_t zoom) { return zoom > 220 ? kZoomMax : Borner(zoom + 20); }

TypeZoom CalculerZoomAjuste(const QSize& boite, const QSize& marges, const QSize& pageCentiemesMm,
                            const TConvertisseurUnitesImp& convertisseur) {
  // Both sides are divisors below, so an empty page has to leave here.
  if (pageCentiemesMm.width() <= 0 || pageCentiemesMm.height() <= 0) return 100;
  double wmm = 0;
  double hmm = 0;
  ZoneUtile(boite, marges, convertisseur, wmm, hmm);
  // Millimetres times 100 are in the page's unit, so r is 1 at full size. A page of 21000 by 29700
  // in a zone of 210 by 148.5 mm gives 1 across and 0.5 down; the smaller one wins and the zoom is
  // 50 less 1, so 49.
  const double r = std::min(hmm * 100 / pageCentiemesMm.height(), wmm * 100 / pageCentiemesMm.width());
  return Borner(std::llround(r * 100) - 1);
}

TypeZoom CalculerZoomLargeur(const QSize& boite, const QSize& marges, const QSize& pageCentiemesMm,
                             const TConvertisseurUnitesImp& convertisseur) {
  if (pageCentiemesMm.width() <= 0) return 100;
  double wmm = 0;
  double hmm = 0;
  ZoneUtile(boite, marges, convertisseur, wmm, hmm);
  // The height plays no part, so the page may run past the bottom of the box. A zone 105 mm wide
  // and a page of 21000 give 50, then 49.
  return Borner(std::llround(wmm * 100 / pageCentiemesMm.width() * 100) - 1);
}

QSize MargesEcranCible(TCibleRapport* cible, const TConvertisseurUnitesImp& convertisseur) {
  if (!cible) return {};
  const TMarges& marges = cible->Options().MargesNonImprimable();
  // Target margins are in the target's own pixels and must be converted before they can be added
  // to bitmap coordinates.
  return {convertisseur.PixelsEnPixelsEcranX(marges.ValeurEnPixels(0)),
          convertisseur.PixelsEnPixelsEcranY(marges.ValeurEnPixels(1))};
}

TGeometrieApercu CalculerGeometrieApercu(const QSize& pageCentiemesMm, TypeZoom zoom, const QSize& marges,
                                         int32_t espace, const TConvertisseurUnitesImp& convertisseur) {
  // The divisor joins two scales: 100 from hundredths to millimetres and 100 for the percentage. A
  // width of 21000 at zoom 50 gives 105 mm.
  const int32_t w = convertisseur.MillimetresEnPixelsEcranX(pageCentiemesMm.width() / 10000.0 * zoom);
  const int32_t h = convertisseur.MillimetresEnPixelsEcranY(pageCentiemesMm.height() / 10000.0 * zoom);
  const int32_t mx = marges.width();
  const int32_t my = marges.height();
  TGeometrieApercu g;
  // With a spacing of 10, margins of 5 and a page 400 pixels wide, the page spans 15 to 415, the
  // paper 10 to 420, and the bitmap is 430 wide.
  g.Page = Bornes(espace + mx, espace + my, espace + w + mx, espace + h + my);
  g.Papier = g.Page.adjusted(-mx, -my, mx, my);
  g.Bitmap = QSize(g.Papier.x() + g.Papier.width() + espace, g.Papier.y() + g.Papier.height() + espace);
  return g;
}

bool CadreMailevaSurPage(TCibleRapport* cible, int32_t page, TPrinterOrientation orientation) {
  auto* maileva = dynamic_cast<TCibleRapportMailEva*>(cible);
  if (!maileva || !maileva->GetAvecMargesMaileva()) return false;
  for (const auto& document : maileva->Documents().Items()) {
    const TypeEnsemblePages& pages = document->Pages();
    if (pages.IsEmpty()) continue;
    if (pages.Page(0).FNumeroPage == page && orientation == poPortrait && !maileva->SansCadreMaileva &&
        !PliDepasseCinqFeuilles(pages.Count(), maileva->RectoVerso, false))
      return true;
    // Stops at the first document that ends after the page, which relies on documents being in
    // ascending page order. With index -1 as the last page and documents of pages 1 to 3 and 4 to
    // 5, page 2 stops in the first and page 4 matches the second.
    if (page < pages.Page(-1).FNumeroPage) return false;
  }
  return false;
}

void DessinerCadreMaileva(QPainter& peintre, TypeZoom zoom, const TConvertisseurUnitesImp& convertisseur) {
  const double z = zoom / 100.0;
  // Each edge is converted by itself and the sizes are taken as differences, so the frame and its
  // diagonals share the same corners.
  const int32_t gauche = convertisseur.MillimetresEnPixelsEcranX(105 * z);
  const int32_t haut = convertisseur.MillimetresEnPixelsEcranY(39 * z);
  const int32_t droite = convertisseur.MillimetresEnPixelsEcranX(209 * z);
  const int32_t bas = convertisseur.MillimetresEnPixelsEcranY(82 * z);
  const QColor gris(0xC0, 0xC0, 0xC0);
  peintre.save();
  peintre.setPen(QPen(gris, 1, Qt::DotLine));
  peintre.setBrush(Qt::NoBrush);
  // QPainter outlines a rectangle one pixel beyond its width and height, hence the -1.
  peintre.drawRect(gauche, haut, droite - gauche - 1, bas - haut - 1);
  peintre.drawLine(gauche, haut, droite, bas);
  peintre.drawLine(gauche, bas, droite, haut);
  // Insets of a tenth across and 35 percent down on each side: a window of 300 by 100 leaves an
  // inner box of 240 by 30.
  const int32_t dx = static_cast<int32_t>(0.1 * (droite - gauche));
  const int32_t dy = static_cast<int32_t>(0.35 * (bas - haut));
  const QRect interieur = Bornes(gauche + dx, haut + dy, droite - dx, bas - dy);
  peintre.setPen(QPen(gris, 1, Qt::SolidLine));
  // The white fill hides the crossing of the diagonals, so the text drawn next stays readable.
  peintre.setBrush(Qt::white);
  peintre.drawRect(interieur.adjusted(0, 0, -1, -1));
  TCanvas canvas(peintre);
  QFont police = peintre.font();
  police.setPointSize(10);
  canvas.SetFont(police);
  canvas.SetFontColor(gris);
  TDessinImp::EcrireTexteMultiligne(canvas, TDessinImp::ReduireRect(interieur, 0.875), SCadreEnveloppeMaileva.Charger(),
                                    kAlignementCentre, kAlignementCentre, 0, u" "_qs, u"."_qs, true);
  peintre.restore();
}

void DessinerPageApercu(QImage& bitmap, const TGeometrieApercu& geometrie, const TPageRapport& page, bool debug,
                        bool cadreMaileva, TypeZoom zoom, const TConvertisseurUnitesImp& convertisseur) {
  QPainter peintre(&bitmap);
  const int32_t w = bitmap.width();
  const int32_t h = bitmap.height();
  const QColor gris(0xC0, 0xC0, 0xC0);
  peintre.fillRect(QRect(0, 0, w, h), kGrisApercu);
  if (debug) {
    peintre.setPen(gris);
    peintre.drawRect(0, 0, w - 1, h - 1);
  }
  peintre.fillRect(geometrie.Papier, Qt::white);
  const QSize source = page.TaillePixels();
  if (source.width() > 0 && source.height() > 0) {
    peintre.save();
    // The clip is set before the translation and the scale because the rectangle is in bitmap
    // coordinates; afterwards it would be moved and shrunk with the picture.
    peintre.setClipRect(geometrie.Page);
    peintre.translate(geometrie.Page.topLeft());
    peintre.scale(static_cast<double>(geometrie.Page.width()) / source.width(),
                  static_cast<double>(geometrie.Page.height()) / source.height());
    RejouerPage(peintre, page.Image(), QPoint(0, 0));
    peintre.restore();
  }
  // Drawn over the page picture and after the restore, since the frame is measured from the
  // bitmap's corner and not from the page's.
  if (cadreMaileva) DessinerCadreMaileva(peintre, zoom, convertisseur);
  if (debug) {
    peintre.setBrush(Qt::NoBrush);
    peintre.setPen(Qt::black);
    peintre.drawRect(geometrie.Page.adjusted(0, 0, -1, -1));
    peintre.setPen(Qt::red);
    peintre.drawRect(geometrie.Papier.adjusted(0, 0, -1, -1));
  }
  const int32_t droitePapier = geometrie.Papier.x() + geometrie.Papier.width();
  const int32_t basPapier = geometrie.Papier.y() + geometrie.Papier.height();
  // These strips repaint the surround over what was drawn before. They are ten pixels thick
  // whatever the geometry, so a spacing under ten would let the top one cover the paper.
  peintre.fillRect(Bornes(0, 0, geometrie.Page.x() + geometrie.Page.width(), 10), kGrisApercu);
  peintre.fillRect(Bornes(droitePapier + 1, 0, droitePapier + 10, h - 1), kGrisApercu);
  peintre.fillRect(Bornes(0, basPapier + 1, w - 1, basPapier + 10), kGrisApercu);
  // The strips have just covered parts of the first outline, so it is drawn again.
  if (debug) {
    peintre.setBrush(Qt::NoBrush);
    peintre.setPen(gris);
    peintre.drawRect(0, 0, w - 1, h - 1);
  }
}

QImage DessinerMiniature(const TPageRapport& page, const QSize& celluleParam, int32_t hauteurTexte,
                         const QSize& margesImprimante, const QColor& fond, QRect& destinationParam) {
  const QSize source = page.TaillePixels();
  if (source.width() <= 0 || source.height() <= 0) return {};
  const QRect interieur = Bornes(5, hauteurTexte, celluleParam.width() - 5, celluleParam.height() - 5);
  const int32_t aw = interieur.width();
  const int32_t ah = interieur.height();
  // The smaller ratio keeps the proportions. A cell of 110 by 230 with a band of 25 leaves 100 by
  // 200; a page of 2000 by 3000 then scales by 0.05 to 100 by 150, centred from (5, 50).
  const double echelle = std::min(static_cast<double>(ah) / source.height(), static_cast<double>(aw) / source.width());
  const auto tw = static_cast<int32_t>(source.width() * echelle);
  const auto th = static_cast<int32_t>(source.height() * echelle);
  QRect destination = Bornes(interieur.left() + aw / 2 - tw / 2, interieur.top() + ah / 2 - th / 2,
                             interieur.left() + aw + tw / 2 - aw / 2, interieur.top() + ah + th / 2 - ah / 2);
  // Brings the printer margin to the thumbnail's scale: 100 pixels of a page 2000 wide become 5 in
  // a thumbnail 100 wide. The product is 64 bits wide so that it cannot overflow.
  const auto mx =
      static_cast<int32_t>(static_cast<int64_t>(margesImprimante.width()) * destination.width() / source.width());
  const auto my =
      static_cast<int32_t>(static_cast<int64_t>(margesImprimante.height()) * destination.height() / source.height());
  destination.adjust(mx, my, -mx, -my);
  // Set before the emptiness test below, so the caller gets the rectangle even when the margins
  // leave nothing to draw; a page without size leaves its variable untouched.
  destinationParam = destination;
  QImage cellule(celluleParam, QImage::Format_RGB32);
  cellule.fill(fond);
  if (destination.width() <= 0 || destination.height() <= 0) return cellule;
  QPainter peintre(&cellule);
  peintre.fillRect(destination, Qt::white);
  peintre.setClipRect(destination);
  peintre.translate(destination.topLeft());
  peintre.scale(static_cast<double>(destination.width()) / source.width(),
                static_cast<double>(destination.height()) / source.height());
  peintre.setRenderHint(QPainter::SmoothPixmapTransform);
  RejouerPage(peintre, page.Image(), QPoint(0, 0));
  return cellule;
}

}  // namespace orvane::impression
