// What the print preview computes and draws without a window: the zoom
// steps and fits, where the page and its paper go in the preview bitmap,
// the page drawn into that bitmap with the postal-mail envelope frame when
// it applies, and the page thumbnails. The preview form
// (ecrans/fiche_apercu_imp.h) calls these; tests and benchmarks drive them
// headless.
//
//   const TGeometrieApercu g = CalculerGeometrieApercu(page.TailleCentiemesMm(), 100, marges, 10, conv);
//   QImage bitmap(g.Bitmap, QImage::Format_RGB32);
//   DessinerPageApercu(bitmap, g, page, false, false, 100, conv);
//
// Main thread only.
#pragma once

#include "printing/cibles/cible_rapport.h"
#include "printing/mise_en_page/options_rapport.h"
#include "printing/mise_en_page/page_rapport.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>

class QPainter;

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SCadreEnveloppeMaileva, "CADRE ENVELOPPE RÉSERVÉ À MAILEVA\r\nAdresse, référence de suivi");

// The preview's grey around the paper.
inline const QColor kGrisApercu{0xD9, 0xDB, 0xDC};

// Zoom minus: 20 below 40, else 20 less.
TypeZoom ZoomMoins(int32_t zoom);
// Zoom plus: 240 above 220, else 20 more.
TypeZoom ZoomPlus(int32_t zoom);
// The whole page (ajusté) or its width (largeur) in a box of that size, the
// unprintable margins on each side: one percent below the exact fit,
// within 20 .. 240. A page without size gives 100.
TypeZoom CalculerZoomAjuste(const QSize& boite, const QSize& marges, const QSize& pageCentiemesMm,
                            const TConvertisseurUnitesImp& convertisseur);
TypeZoom CalculerZoomLargeur(const QSize& boite, const QSize& marges, const QSize& pageCentiemesMm,
                             const TConvertisseurUnitesImp& convertisseur);

// The target's unprintable margins (horizontal, vertical) in screen pixels.
QSize MargesEcranCible(TCibleRapport* cible, const TConvertisseurUnitesImp& convertisseur);

// Where a page goes in the preview bitmap: the page's rectangle (the
// margins and the spacing in from the corner), the paper around it (the
// margins on each side) and the bitmap (the spacing past the paper).
struct TGeometrieApercu {
  QRect Page;
  QRect Papier;
  QSize Bitmap;
};
TGeometrieApercu CalculerGeometrieApercu(const QSize& pageCentiemesMm, TypeZoom zoom, const QSize& marges,
                                         int32_t espace, const TConvertisseurUnitesImp& convertisseur);

// Whether the page is the first of a postal-mail letter that gets the
// envelope frame: the target in postal-mail margins mode, a portrait
// report, the frame not suppressed, a letter of at most five sheets.
bool CadreMailevaSurPage(TCibleRapport* cible, int32_t page, TPrinterOrientation orientation);
// The envelope window the postal-mail service reserves (105 to 209 mm
// across, 39 to 82 mm down, at the zoom), from the bitmap's corner.
void DessinerCadreMaileva(QPainter& peintre, TypeZoom zoom, const TConvertisseurUnitesImp& convertisseur);

// Draws the page into the bitmap of the geometry's size: the grey, the
// paper, the page's picture stretched into its rectangle, the envelope
// frame when asked, the debug outlines when asked.
void DessinerPageApercu(QImage& bitmap, const TGeometrieApercu& geometrie, const TPageRapport& page, bool debug,
                        bool cadreMaileva, TypeZoom zoom, const TConvertisseurUnitesImp& convertisseur);

// The thumbnail of a page in a cell of that size, below a text band of
// that height: the page's picture fitted and centred on the panel's
// colour, shrunk by the unprintable margins (printer pixels); where it
// went in the cell. A page without size gives a null image.
QImage DessinerMiniature(const TPageRapport& page, const QSize& celluleParam, int32_t hauteurTexte,
                         const QSize& margesImprimante, const QColor& fond, QRect& destinationParam);

}  // namespace orvane::impression
