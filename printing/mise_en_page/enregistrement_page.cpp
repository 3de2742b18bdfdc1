#include "printing/mise_en_page/enregistrement_page.h"

#include "ui/drawing/canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <cmath>
#include <utility>

namespace orvane::impression {

static_assert(kTypeMoteurEnregistrement == QPaintEngine::User + 1);

struct TEnregistrementPage::TRejeu {
  QPainter& Peintre;
  // The painter's transform when the replay began: the recorded transforms are relative to it.
  QTransform Base;
  // The vertical resolutions of the surface and of the painter's device.
  int ResolutionSource;
  int ResolutionCible;
  // The font last given to the painter for a text, among the commands'.
  const QFont* Police = nullptr;
};

namespace {

// The resolution of a QPicture, which the surface takes as its own.
int ResolutionImage(bool horizontale) {
  static const QPicture reference;
  return horizontale ? reference.logicalDpiX() : reference.logicalDpiY();
}

// A font sized in points is played at the pixel size it had on the surface.
QFont PoliceAuRejeu(const QFont& police, int source, int cible) {
  if (source == cible || cible <= 0 || police.pointSizeF() <= 0) return police;
  QFont rejouee(police);
  rejouee.setPointSizeF(police.pointSizeF() * source / cible);
  return rejouee;
}

}  // namespace

// Records the states and drawings a painter hands it, in the order and
// form a QPicture's engine records them; rectangles, lines and points reach
// it as paths and polygons, as they reach a QPicture.
class TEnregistrementPage::TMoteur : public QPaintEngine, public IMoteurEnregistrement {
 public:
  using TRejeu = TEnregistrementPage::TRejeu;

  explicit TMoteur(std::vector<TCommande>& commandes) : QPaintEngine(AllFeatures), FCommandes(commandes) {}

  bool begin(QPaintDevice*) override {
    // Drawn again, the surface starts anew, as a picture does.
    FCommandes.clear();
    return true;
  }
  bool end() override { return true; }
  Type type() const override { return static_cast<Type>(kTypeMoteurEnregistrement); }

  void updateState(const QPaintEngineState& etat) override {
    const DirtyFlags drapeaux = etat.state();
    if (drapeaux & DirtyPen) Ajouter([crayon = etat.pen()](TRejeu& r) { r.Peintre.setPen(crayon); });
    if (drapeaux & DirtyBrush) Ajouter([pinceau = etat.brush()](TRejeu& r) { r.Peintre.setBrush(pinceau); });
    if (drapeaux & DirtyBrushOrigin)
      Ajouter([origine = etat.brushOrigin()](TRejeu& r) { r.Peintre.setBrushOrigin(origine); });
    // The painter's font serves only the texts, which carry their own.
    if (drapeaux & DirtyBackground)
      Ajouter([couleur = etat.backgroundBrush().color(), mode = etat.backgroundMode()](TRejeu& r) {
        r.Peintre.setBackground(couleur);
        r.Peintre.setBackgroundMode(mode);
      });
    if (drapeaux & DirtyTransform)
      Ajouter([matrice = etat.transform()](TRejeu& r) { r.Peintre.setTransform(matrice * r.Base); });
    if (drapeaux & DirtyClipEnabled)
      Ajouter([actif = etat.isClipEnabled()](TRejeu& r) { r.Peintre.setClipping(actif); });
    if (drapeaux & DirtyClipRegion)
      Ajouter([region = etat.clipRegion(), operation = etat.clipOperation()](TRejeu& r) {
        r.Peintre.setClipRegion(region, operation);
      });
    if (drapeaux & DirtyClipPath)
      Ajouter([chemin = etat.clipPath(), operation = etat.clipOperation()](TRejeu& r) {
        r.Peintre.setClipPath(chemin, operation);
      });
    if (drapeaux & DirtyHints)
      Ajouter([indications = etat.renderHints()](TRejeu& r) {
        r.Peintre.setRenderHint(QPainter::Antialiasing, indications.testFlag(QPainter::Antialiasing));
        r.Peintre.setRenderHint(QPainter::SmoothPixmapTransform, indications.testFlag(QPainter::SmoothPixmapTransform));
      });
    if (drapeaux & DirtyCompositionMode)
      Ajouter([mode = etat.compositionMode()](TRejeu& r) { r.Peintre.setCompositionMode(mode); });
    if (drapeaux & DirtyOpacity) Ajouter([opacite = etat.opacity()](TRejeu& r) { r.Peintre.setOpacity(opacite); });
  }

  void drawEllipse(const QRectF& rectangle) override {
    Ajouter([rectangle](TRejeu& r) { r.Peintre.drawEllipse(rectangle); });
  }
  void drawPath(const QPainterPath& chemin) override {
    Ajouter([chemin](TRejeu& r) { r.Peintre.drawPath(chemin); });
  }
  void drawPolygon(const QPointF* points, int nombre, PolygonDrawMode mode) override {
    QPolygonF polygone(points, points + nombre);
    if (mode == PolylineMode) {
      Ajouter([polygone = std::move(polygone)](TRejeu& r) { r.Peintre.drawPolyline(polygone); });
      return;
    }
    const Qt::FillRule regle = mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill;
    Ajouter([polygone = std::move(polygone), regle](TRejeu& r) { r.Peintre.drawPolygon(polygone, regle); });
  }
  using QPaintEngine::drawEllipse;
  using QPaintEngine::drawPolygon;

  void drawPixmap(const QRectF& rectangle, const QPixmap& pixmap, const QRectF& source) override {
    Ajouter([rectangle, pixmap, source](TRejeu& r) { r.Peintre.drawPixmap(rectangle, pixmap, source); });
  }
  void drawTiledPixmap(const QRectF& rectangle, const QPixmap& pixmap, const QPointF& decalage) override {
    Ajouter([rectangle, pixmap, decalage](TRejeu& r) { r.Peintre.drawTiledPixmap(rectangle, pixmap, decalage); });
  }
  void drawImage(const QRectF& rectangle, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags drapeaux) override {
    Ajouter(
        [rectangle, image, source, drapeaux](TRejeu& r) { r.Peintre.drawImage(rectangle, image, source, drapeaux); });
  }

  // Glyphs without characters (a glyph run) are kept as outlines, as a
  // QPicture keeps them.
  void drawTextItem(const QPointF& point, const QTextItem& element) override {
    QString texte = element.text();
    if (texte.isEmpty()) {
      QPaintEngine::drawTextItem(point, element);
      return;
    }
    Texte(point, std::move(texte), element.font());
  }

  // The painter's pending state first, as a drawing would hand it.
  void EnregistrerTexte(const QPointF& base, const QString& texte) override {
    if (!state) return;
    syncState();
    if (texte.isEmpty() || state->pen().style() == Qt::NoPen) return;
    Texte(base, texte, state->font());
  }

 private:
  // A text as its characters in its font, its decorations left to the
  // painter that drew them apart. Its baseline is where a QPicture puts a
  // text of the font's own face: laid out from the top, at the face's
  // rounded ascent above the point (a QPicture puts a run of another face
  // lower by the difference of the faces' ascents).
  void Texte(const QPointF& point, QString texte, const QFont& source) {
    if (!source.isCopyOf(FPoliceSource)) {
      FPoliceSource = source;
      FAscent = QFontMetricsF(source).ascent();
      // Every attribute its own: the painter that plays it takes none of its device's font.
      FPoliceTexte = source;
      FPoliceTexte.setUnderline(false);
      FPoliceTexte.setStrikeOut(false);
      FPoliceTexte.setOverline(false);
      FPoliceTexte.setResolveMask(QFont::AllPropertiesResolved);
    }
    const QPointF base(point.x(), point.y() - std::round(FAscent) + FAscent);
    Ajouter([base, texte = std::move(texte), police = FPoliceTexte](TRejeu& r) {
      if (!r.Police || !police.isCopyOf(*r.Police)) {
        r.Peintre.setFont(PoliceAuRejeu(police, r.ResolutionSource, r.ResolutionCible));
        r.Police = &police;
      }
      r.Peintre.drawText(base, texte);
    });
  }

  template <class F>
  void Ajouter(F&& commande) {
    FCommandes.emplace_back(std::forward<F>(commande));
  }

  std::vector<TCommande>& FCommandes;
  // The font of the last text, its face's ascent and the font it is played in
  // (shared by the texts of one font, which the replay then sets once).
  QFont FPoliceSource;
  qreal FAscent = 0;
  QFont FPoliceTexte;
};

TEnregistrementPage::TEnregistrementPage(const QSize& taille)
    : FTaille(taille), FMoteur(std::make_unique<TMoteur>(FCommandes)) {}

TEnregistrementPage::~TEnregistrementPage() = default;

QPaintEngine* TEnregistrementPage::paintEngine() const { return FMoteur.get(); }

void TEnregistrementPage::Vider() {
  FCommandes.clear();
  FCommandes.shrink_to_fit();
}

void TEnregistrementPage::Jouer(QPainter& peintre) const {
  if (FCommandes.empty()) return;
  const QPaintDevice* cible = peintre.device();
  peintre.save();
  // The texts are written left to right, their runs in their own direction.
  peintre.setLayoutDirection(Qt::LeftToRight);
  TRejeu rejeu{peintre, peintre.transform(), logicalDpiY(), cible ? cible->logicalDpiY() : logicalDpiY()};
  for (const TCommande& commande : FCommandes) commande(rejeu);
  peintre.restore();
}

int TEnregistrementPage::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth: return FTaille.width();
    case PdmHeight: return FTaille.height();
    case PdmWidthMM: return static_cast<int>(25.4 / ResolutionImage(true) * FTaille.width());
    case PdmHeightMM: return static_cast<int>(25.4 / ResolutionImage(false) * FTaille.height());
    case PdmDpiX:
    case PdmPhysicalDpiX: return ResolutionImage(true);
    case PdmDpiY:
    case PdmPhysicalDpiY: return ResolutionImage(false);
    case PdmNumColors: return 16777216;
    case PdmDepth: return 24;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(m);
  }
}

}  // namespace orvane::impression
