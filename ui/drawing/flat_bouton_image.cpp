#include "ui/drawing/flat_bouton_image.h"

#include "ui/drawing/cache_images.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/police_icones.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace orvane {

TOvFlatBoutonImage::TOvFlatBoutonImage(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
}

void TOvFlatBoutonImage::SetGlyph(uint32_t code, const QColor& couleur) { SetGlyphs(code, couleur, code, couleur); }

void TOvFlatBoutonImage::SetGlyphs(uint32_t code, const QColor& couleur, uint32_t codeEnfonce,
                                   const QColor& couleurEnfonce) {
  FGlyph = code;
  FGlyphEnfonce = codeEnfonce;
  FCouleur = couleur;
  FCouleurEnfonce = couleurEnfonce;
  FNomRessource.clear();
  setIcon(QIcon());
  setFont(QFont(QString::fromUtf16(kFamillePoliceIcones)));
  MettreAJour();
}

void TOvFlatBoutonImage::SetInfoChars(const TypeInfoChar& normal, const TypeInfoChar& enfonce) {
  const auto couleur = [](TColor c) { return c == clNone ? QColor() : CouleurQt(c); };
  SetGlyphs(normal.Code, couleur(normal.Couleur), enfonce.Initialized() ? enfonce.Code : normal.Code,
            couleur(enfonce.Initialized() ? enfonce.Couleur : normal.Couleur));
}

void TOvFlatBoutonImage::SetOrvaFontRatio(TypeOrvaFontRatio ratio) {
  FRatio = ratio;
  FRatioFixe = true;
  MettreAJour();
}

void TOvFlatBoutonImage::SetResourceName(const QString& nom) {
  FNomRessource = nom;
  FGlyph = FGlyphEnfonce = 0;
  setText(QString());
  setAccessibleName(nom);
  const TOvPngImage* cache = ImagePngDuCache(nom);
  const TOvPngImage image = cache ? *cache : ChargerPNGRessource(nom);
  setIcon(QIcon(QPixmap::fromImage(image.Image())));
  setIconSize(image.Image().size());
}

void TOvFlatBoutonImage::SetDown(bool enfonce) {
  if (isCheckable())
    setChecked(enfonce);
  else
    setDown(enfonce);
  if (enfonce) RelacherGroupe();
  MettreAJour();
}

void TOvFlatBoutonImage::RelacherGroupe() {
  if (FGroupe == 0 || parentWidget() == nullptr) return;
  for (QObject* objet : parentWidget()->children())
    if (auto* autre = dynamic_cast<TOvFlatBoutonImage*>(objet); autre && autre != this && autre->FGroupe == FGroupe)
      if (autre->GetDown()) autre->SetDown(false);
}

void TOvFlatBoutonImage::nextCheckState() {
  if (FGroupe == 0) {
    QToolButton::nextCheckState();
    return;
  }
  if (isChecked() && !FAllowAllUp) return;
  SetDown(!isChecked());
}

void TOvFlatBoutonImage::resizeEvent(QResizeEvent* evenement) {
  QToolButton::resizeEvent(evenement);
  MettreAJour();
}

bool TOvFlatBoutonImage::GetDown() const { return isCheckable() ? isChecked() : isDown(); }

void TOvFlatBoutonImage::SetGroupIndex(int32_t groupe) {
  FGroupe = groupe;
  setCheckable(groupe != 0);
  if (!FSuitBascule) connect(this, &QToolButton::toggled, this, [this] { MettreAJour(); });
  FSuitBascule = true;
}

void TOvFlatBoutonImage::SetDrawButtonFace(bool dessiner) { setAutoRaise(!dessiner); }

void TOvFlatBoutonImage::SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus); }

void TOvFlatBoutonImage::SetHints(const QString& hintRelache, const QString& hintEnfonce) {
  FHintRelache = hintRelache;
  FHintEnfonce = hintEnfonce;
  MettreAJour();
}

void TOvFlatBoutonImage::SetGlypheCouleurFace(bool couleurFace) {
  FCouleurFace = couleurFace;
  update();
}

uint32_t TOvFlatBoutonImage::Glyph() const { return GetDown() ? FGlyphEnfonce : FGlyph; }

QColor TOvFlatBoutonImage::CouleurGlyphe() const {
  if (FCouleurFace) return FSurvole ? QColor(Qt::white) : palette().color(QPalette::Button);
  const QColor propre = GetDown() ? FCouleurEnfonce : FCouleur;
  return propre.isValid() ? propre : palette().color(QPalette::ButtonText);
}

void TOvFlatBoutonImage::MettreAJour() {
  if (!FHintRelache.isEmpty() || !FHintEnfonce.isEmpty()) setToolTip(GetDown() ? FHintEnfonce : FHintRelache);
  const uint32_t code = Glyph();
  if (code == 0) {
    update();
    return;
  }
  const char32_t caractere = code;
  setText(QString::fromUcs4(&caractere, 1));
  if (FRatioFixe) {
    static constexpr double kRatios[] = {0.5, 0.65, 0.8};
    QFont police = font();
    police.setPixelSize(std::max(3, static_cast<int>(height() * kRatios[FRatio])));
    setFont(police);
  }
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, CouleurGlyphe());
  setPalette(p);
  update();
}

void TOvFlatBoutonImage::mousePressEvent(QMouseEvent* evenement) {
  if (SurMouseDown) SurMouseDown(evenement->button());
  QToolButton::mousePressEvent(evenement);
}

void TOvFlatBoutonImage::enterEvent(QEnterEvent* evenement) {
  FSurvole = true;
  QToolButton::enterEvent(evenement);
  update();
}

void TOvFlatBoutonImage::leaveEvent(QEvent* evenement) {
  FSurvole = false;
  QToolButton::leaveEvent(evenement);
  update();
}

void TOvFlatBoutonImage::paintEvent(QPaintEvent* evenement) {
  const uint32_t code = Glyph();
  if (code == 0 || PoliceIconesDisponible() || !EstGlypheDessinable(code)) {
    QToolButton::paintEvent(evenement);
    return;
  }
  // Without the font: the face, then the glyph drawn by its own painter.
  QStylePainter peintre(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.text.clear();
  peintre.drawComplexControl(QStyle::CC_ToolButton, option);
  DessinerGlypheDeSecours(peintre, rect(), code, CouleurGlyphe());
}

}  // namespace orvane
