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

TypeZoom Borner(int64_t AZoom) { return static_cast<TypeZoom>(std::clamp<int64_t>(AZoom, kZoomMin, kZoomMax)); }

// The fit's width and height in millimetres: the box less the margins on each side.
void ZoneUtile(const QSize& ABoite, const QSize& AMarges, const TConvertisseurUnitesImp& AConvertisseur, double& AWmm,
               double& AHmm) {
  AWmm = AConvertisseur.PixelsEcranXEnMillimetres(ABoite.width() - 2 * AMarges.width() - 1);
  AHmm = AConvertisseur.PixelsEcranYEnMillimetres(ABoite.height() - 2 * AMarges.height() - 1);
}

// The rectangle of Delphi bounds (right and bottom outside).
QRect Bornes(int32_t AGauche, int32_t AHaut, int32_t ADroite, int32_t ABas) {
  return QRect(AGauche, AHaut, ADroite - AGauche, ABas - AHaut);
}

}  // namespace

TypeZoom ZoomMoins(int32_t AZoom) { return AZoom < 40 ? kZoomMin : Borner(AZoom - 20); }

TypeZoom ZoomPlus(int32_t AZoom) { return AZoom > 220 ? kZoomMax : Borner(AZoom + 20); }

TypeZoom CalculerZoomAjuste(const QSize& ABoite, const QSize& AMarges, const QSize& APageCentiemesMm,
                            const TConvertisseurUnitesImp& AConvertisseur) {
  if (APageCentiemesMm.width() <= 0 || APageCentiemesMm.height() <= 0) return 100;
  double wmm = 0;
  double hmm = 0;
  ZoneUtile(ABoite, AMarges, AConvertisseur, wmm, hmm);
  const double r = std::min(hmm * 100 / APageCentiemesMm.height(), wmm * 100 / APageCentiemesMm.width());
  return Borner(std::llround(r * 100) - 1);
}

TypeZoom CalculerZoomLargeur(const QSize& ABoite, const QSize& AMarges, const QSize& APageCentiemesMm,
                             const TConvertisseurUnitesImp& AConvertisseur) {
  if (APageCentiemesMm.width() <= 0) return 100;
  double wmm = 0;
  double hmm = 0;
  ZoneUtile(ABoite, AMarges, AConvertisseur, wmm, hmm);
  return Borner(std::llround(wmm * 100 / APageCentiemesMm.width() * 100) - 1);
}

QSize MargesEcranCible(TCibleRapport* ACible, const TConvertisseurUnitesImp& AConvertisseur) {
  if (!ACible) return {};
  const TMarges& marges = ACible->Options().MargesNonImprimable();
  return {AConvertisseur.PixelsEnPixelsEcranX(marges.ValeurEnPixels(0)),
          AConvertisseur.PixelsEnPixelsEcranY(marges.ValeurEnPixels(1))};
}

TGeometrieApercu CalculerGeometrieApercu(const QSize& APageCentiemesMm, TypeZoom AZoom, const QSize& AMarges,
                                         int32_t AEspace, const TConvertisseurUnitesImp& AConvertisseur) {
  const int32_t w = AConvertisseur.MillimetresEnPixelsEcranX(APageCentiemesMm.width() / 10000.0 * AZoom);
  const int32_t h = AConvertisseur.MillimetresEnPixelsEcranY(APageCentiemesMm.height() / 10000.0 * AZoom);
  const int32_t mx = AMarges.width();
  const int32_t my = AMarges.height();
  TGeometrieApercu g;
  g.Page = Bornes(AEspace + mx, AEspace + my, AEspace + w + mx, AEspace + h + my);
  g.Papier = g.Page.adjusted(-mx, -my, mx, my);
  g.Bitmap = QSize(g.Papier.x() + g.Papier.width() + AEspace, g.Papier.y() + g.Papier.height() + AEspace);
  return g;
}

bool CadreMailevaSurPage(TCibleRapport* ACible, int32_t APage, TPrinterOrientation AOrientation) {
  auto* maileva = dynamic_cast<TCibleRapportMailEva*>(ACible);
  if (!maileva || !maileva->GetAvecMargesMaileva()) return false;
  for (const auto& document : maileva->Documents().Items()) {
    const TypeEnsemblePages& pages = document->Pages();
    if (pages.IsEmpty()) continue;
    if (pages.Page(0).FNumeroPage == APage && AOrientation == poPortrait && !maileva->SansCadreMaileva &&
        !PliDepasseCinqFeuilles(pages.Count(), maileva->RectoVerso, false))
      return true;
    if (APage < pages.Page(-1).FNumeroPage) return false;
  }
  return false;
}

void DessinerCadreMaileva(QPainter& APeintre, TypeZoom AZoom, const TConvertisseurUnitesImp& AConvertisseur) {
  const double z = AZoom / 100.0;
  const int32_t gauche = AConvertisseur.MillimetresEnPixelsEcranX(105 * z);
  const int32_t haut = AConvertisseur.MillimetresEnPixelsEcranY(39 * z);
  const int32_t droite = AConvertisseur.MillimetresEnPixelsEcranX(209 * z);
  const int32_t bas = AConvertisseur.MillimetresEnPixelsEcranY(82 * z);
  const QColor gris(0xC0, 0xC0, 0xC0);
  APeintre.save();
  APeintre.setPen(QPen(gris, 1, Qt::DotLine));
  APeintre.setBrush(Qt::NoBrush);
  APeintre.drawRect(gauche, haut, droite - gauche - 1, bas - haut - 1);
  APeintre.drawLine(gauche, haut, droite, bas);
  APeintre.drawLine(gauche, bas, droite, haut);
  const int32_t dx = static_cast<int32_t>(0.1 * (droite - gauche));
  const int32_t dy = static_cast<int32_t>(0.35 * (bas - haut));
  const QRect interieur = Bornes(gauche + dx, haut + dy, droite - dx, bas - dy);
  APeintre.setPen(QPen(gris, 1, Qt::SolidLine));
  APeintre.setBrush(Qt::white);
  APeintre.drawRect(interieur.adjusted(0, 0, -1, -1));
  TCanvas canvas(APeintre);
  QFont police = APeintre.font();
  police.setPointSize(10);
  canvas.SetFont(police);
  canvas.SetFontColor(gris);
  TDessinImp::EcrireTexteMultiligne(canvas, TDessinImp::ReduireRect(interieur, 0.875), SCadreEnveloppeMaileva.Charger(),
                                    kAlignementCentre, kAlignementCentre, 0, u" "_qs, u"."_qs, true);
  APeintre.restore();
}

void DessinerPageApercu(QImage& ABitmap, const TGeometrieApercu& AGeometrie, const TPageRapport& APage, bool ADebug,
                        bool ACadreMaileva, TypeZoom AZoom, const TConvertisseurUnitesImp& AConvertisseur) {
  QPainter peintre(&ABitmap);
  const int32_t w = ABitmap.width();
  const int32_t h = ABitmap.height();
  const QColor gris(0xC0, 0xC0, 0xC0);
  peintre.fillRect(QRect(0, 0, w, h), kGrisApercu);
  if (ADebug) {
    peintre.setPen(gris);
    peintre.drawRect(0, 0, w - 1, h - 1);
  }
  peintre.fillRect(AGeometrie.Papier, Qt::white);
  const QSize source = APage.TaillePixels();
  if (source.width() > 0 && source.height() > 0) {
    peintre.save();
    peintre.setClipRect(AGeometrie.Page);
    peintre.translate(AGeometrie.Page.topLeft());
    peintre.scale(static_cast<double>(AGeometrie.Page.width()) / source.width(),
                  static_cast<double>(AGeometrie.Page.height()) / source.height());
    RejouerPage(peintre, APage.Image(), QPoint(0, 0));
    peintre.restore();
  }
  if (ACadreMaileva) DessinerCadreMaileva(peintre, AZoom, AConvertisseur);
  if (ADebug) {
    peintre.setBrush(Qt::NoBrush);
    peintre.setPen(Qt::black);
    peintre.drawRect(AGeometrie.Page.adjusted(0, 0, -1, -1));
    peintre.setPen(Qt::red);
    peintre.drawRect(AGeometrie.Papier.adjusted(0, 0, -1, -1));
  }
  const int32_t droitePapier = AGeometrie.Papier.x() + AGeometrie.Papier.width();
  const int32_t basPapier = AGeometrie.Papier.y() + AGeometrie.Papier.height();
  peintre.fillRect(Bornes(0, 0, AGeometrie.Page.x() + AGeometrie.Page.width(), 10), kGrisApercu);
  peintre.fillRect(Bornes(droitePapier + 1, 0, droitePapier + 10, h - 1), kGrisApercu);
  peintre.fillRect(Bornes(0, basPapier + 1, w - 1, basPapier + 10), kGrisApercu);
  if (ADebug) {
    peintre.setBrush(Qt::NoBrush);
    peintre.setPen(gris);
    peintre.drawRect(0, 0, w - 1, h - 1);
  }
}

QImage DessinerMiniature(const TPageRapport& APage, const QSize& ACellule, int32_t AHauteurTexte,
                         const QSize& AMargesImprimante, const QColor& AFond, QRect& ADestination) {
  const QSize source = APage.TaillePixels();
  if (source.width() <= 0 || source.height() <= 0) return {};
  const QRect interieur = Bornes(5, AHauteurTexte, ACellule.width() - 5, ACellule.height() - 5);
  const int32_t aw = interieur.width();
  const int32_t ah = interieur.height();
  const double echelle = std::min(static_cast<double>(ah) / source.height(), static_cast<double>(aw) / source.width());
  const auto tw = static_cast<int32_t>(source.width() * echelle);
  const auto th = static_cast<int32_t>(source.height() * echelle);
  QRect destination = Bornes(interieur.left() + aw / 2 - tw / 2, interieur.top() + ah / 2 - th / 2,
                             interieur.left() + aw + tw / 2 - aw / 2, interieur.top() + ah + th / 2 - ah / 2);
  const auto mx =
      static_cast<int32_t>(static_cast<int64_t>(AMargesImprimante.width()) * destination.width() / source.width());
  const auto my =
      static_cast<int32_t>(static_cast<int64_t>(AMargesImprimante.height()) * destination.height() / source.height());
  destination.adjust(mx, my, -mx, -my);
  ADestination = destination;
  QImage cellule(ACellule, QImage::Format_RGB32);
  cellule.fill(AFond);
  if (destination.width() <= 0 || destination.height() <= 0) return cellule;
  QPainter peintre(&cellule);
  peintre.fillRect(destination, Qt::white);
  peintre.setClipRect(destination);
  peintre.translate(destination.topLeft());
  peintre.scale(static_cast<double>(destination.width()) / source.width(),
                static_cast<double>(destination.height()) / source.height());
  peintre.setRenderHint(QPainter::SmoothPixmapTransform);
  RejouerPage(peintre, APage.Image(), QPoint(0, 0));
  return cellule;
}

}  // namespace orvane::impression
