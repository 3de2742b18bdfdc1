/*
 * Draws the marks under guards: a routine that changes the pen, brush or font first takes a guard
 * on the canvas, which restores them on leaving.
 */
#include "ui/drawing/trace_debug.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/dessin_imp.h"

namespace orvane {

namespace {

constexpr int32_t kTaillePointsEtiquette = 60;
constexpr int32_t kHauteurMinEtiquette = 5;

// The dash-dot outline; pen and brush come back even when drawing fails.
void Encadrer(TCanvas& canvas, const QRect& rectangle, TColor couleur) {
  // Must come before the first Set call, since the state at this point is the one that comes back.
  const TGardeEtatCanvas garde(canvas);
  canvas.SetPenStyle(psDashDot);
  canvas.SetPenColor(CouleurQt(couleur));
  canvas.SetBrushStyle(bsClear);
  canvas.Rectangle(rectangle);
}

}  // namespace

void TTraceDebug::TraceZone(TCanvas canvas, const QRect& rectangle, TColor couleur, const QString& texte) {
  Encadrer(canvas, rectangle, couleur);
  if (!texte.isEmpty()) TraceTexte(canvas, rectangle, couleur, texte);
}

void TTraceDebug::TraceTexte(TCanvas canvas, const QRect& rectangle, TColor couleur, const QString& texte) {
  const TGardePoliceCanvas garde(canvas);
  canvas.SetFontColor(CouleurQt(couleur));
  QFont police = canvas.Font();
  // Only a starting size: EcrireTexteAjuste reduces it until the text fits, down to
  // kHauteurMinEtiquette.
  police.setPointSize(kTaillePointsEtiquette);
  canvas.SetFont(police);
  if (!texte.isEmpty())
    TDessinImp::EcrireTexteAjuste(canvas, rectangle, texte, kHauteurMinEtiquette, kAlignementCentre, kAlignementCentre,
                                  true, u"."_qs);
}

void TracerCadreDebug(TCanvas canvas, int32_t gauche, int32_t haut, int32_t droite, int32_t bas, TColor couleur) {
  // Built from a size because a QRect made of two corners includes the right and bottom ones: 10
  // to 110 gives a width of 100.
  Encadrer(canvas, QRect(QPoint(gauche, haut), QSize(droite - gauche, bas - haut)), couleur);
}

}  // namespace orvane
