#include "ui/drawing/canvas.h"

#include "ui/drawing/dessin.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

constexpr uint32_t kEllipses = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

// The lines of a word-wrapped text at that width, as Qt breaks them.
QStringList LignesCoupees(const QFont& police, const QString& texte, int32_t largeur, bool tabulations) {
  QStringList lignes;
  for (const QString& paragraphe : texte.split(QLatin1Char('\n'))) {
    QTextLayout mise(paragraphe, police);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (!tabulations) option.setTabStopDistance(QFontMetricsF(police).horizontalAdvance(QLatin1Char(' ')));
    mise.setTextOption(option);
    mise.beginLayout();
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
      ligne.setLineWidth(std::max(largeur, 1));
      lignes.append(paragraphe.mid(ligne.textStart(), ligne.textLength()));
    }
    mise.endLayout();
    if (paragraphe.isEmpty()) lignes.append(QString());
  }
  return lignes;
}

// The line cut with an ellipsis to the width, unless its advance fits
// (Qt's own test uses the unrounded width and would cut a line that fits).
QString Ellipse(const QFontMetrics& mesure, const QString& ligne, int32_t largeur) {
  if (mesure.horizontalAdvance(ligne) <= largeur) return ligne;
  return mesure.elidedText(ligne, Qt::ElideRight, largeur);
}

}  // namespace

int32_t DrapeauxQt(uint32_t drapeaux) {
  int32_t qt = Qt::AlignLeft;
  if (drapeaux & DT_CENTER)
    qt = Qt::AlignHCenter;
  else if (drapeaux & DT_RIGHT)
    qt = Qt::AlignRight;
  if (drapeaux & DT_SINGLELINE) {
    qt |= Qt::TextSingleLine;
    if (drapeaux & DT_VCENTER)
      qt |= Qt::AlignVCenter;
    else if (drapeaux & DT_BOTTOM)
      qt |= Qt::AlignBottom;
    else
      qt |= Qt::AlignTop;
  } else {
    qt |= Qt::AlignTop;
  }
  if (drapeaux & DT_WORDBREAK) qt |= Qt::TextWordWrap;
  if (drapeaux & DT_EXPANDTABS) qt |= Qt::TextExpandTabs;
  if (drapeaux & DT_NOCLIP) qt |= Qt::TextDontClip;
  if ((drapeaux & DT_NOPREFIX) == 0) qt |= Qt::TextShowMnemonic;
  return qt;
}

QString TexteSelonDrapeaux(const QFont& police, const QString& texte, const QSize& place, uint32_t drapeaux) {
  if ((drapeaux & kEllipses) == 0 || texte.isEmpty()) return texte;
  const QFontMetrics mesure(police);
  const int32_t largeur = std::max(place.width(), 0);
  if (drapeaux & DT_SINGLELINE) {
    QString ligne = texte;
    ligne.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return Ellipse(mesure, ligne, largeur);
  }
  if ((drapeaux & DT_WORDBREAK) == 0) {
    QStringList lignes = texte.split(QLatin1Char('\n'));
    for (QString& ligne : lignes) ligne = Ellipse(mesure, ligne, largeur);
    return lignes.join(QLatin1Char('\n'));
  }
  // Word-wrapped: the lines that fit the height, the last one cut.
  const QStringList lignes = LignesCoupees(police, texte, largeur, (drapeaux & DT_EXPANDTABS) != 0);
  const int32_t visibles = std::max(1, place.height() / std::max(mesure.lineSpacing(), 1));
  if (lignes.size() <= visibles) {
    QStringList coupees = lignes;
    for (QString& ligne : coupees) ligne = Ellipse(mesure, ligne.trimmed(), largeur);
    return coupees.join(QLatin1Char('\n'));
  }
  QStringList gardees = lignes.mid(0, visibles);
  QString reste = lignes.mid(visibles - 1).join(QString()).simplified();
  // The text cut at the last line is cut to show that it goes on.
  gardees.last() = mesure.elidedText(reste + QChar(0x2026), Qt::ElideRight, largeur);
  if (!gardees.last().endsWith(QChar(0x2026)))
    gardees.last() = mesure.elidedText(reste, Qt::ElideRight, largeur - mesure.horizontalAdvance(QChar(0x2026))) +
                     QChar(0x2026);
  for (int32_t i = 0; i + 1 < gardees.size(); ++i) gardees[i] = gardees[i].trimmed();
  return gardees.join(QLatin1Char('\n'));
}

TCanvas::TCanvas(QPainter& peintre) : FPeintre(&peintre) {}

TCanvas::TCanvas(QPaintDevice* surface) : FPropre(std::make_shared<QPainter>(surface)), FPeintre(FPropre.get()) {}

QFont TCanvas::Font() const { return FPeintre->font(); }

void TCanvas::SetFont(const QFont& police) { FPeintre->setFont(police); }

QColor TCanvas::PenColor() const { return FPeintre->pen().color(); }

void TCanvas::SetPenColor(const QColor& couleur) {
  QPen crayon = FPeintre->pen();
  if (crayon.style() == Qt::NoPen) crayon.setStyle(Qt::SolidLine);
  crayon.setColor(couleur);
  FPeintre->setPen(crayon);
}

int32_t TCanvas::PenWidth() const { return std::max(1, FPeintre->pen().width()); }

void TCanvas::SetPenWidth(int32_t largeur) {
  QPen crayon = FPeintre->pen();
  crayon.setWidth(std::max(1, largeur));
  FPeintre->setPen(crayon);
}

QColor TCanvas::BrushColor() const { return FPeintre->brush().color(); }

void TCanvas::SetBrushColor(const QColor& couleur) {
  // A colour given makes the brush solid, as on a GDI canvas.
  FPeintre->setBrush(QBrush(couleur, Qt::SolidPattern));
}

TBrushStyle TCanvas::BrushStyle() const { return FPeintre->brush().style() == Qt::NoBrush ? bsClear : bsSolid; }

void TCanvas::SetBrushStyle(TBrushStyle style) {
  QBrush pinceau = FPeintre->brush();
  pinceau.setStyle(style == bsClear ? Qt::NoBrush : Qt::SolidPattern);
  FPeintre->setBrush(pinceau);
}

bool TCanvas::Antialiasing() const { return FPeintre->testRenderHint(QPainter::Antialiasing); }

void TCanvas::SetAntialiasing(bool lisse) {
  FPeintre->setRenderHint(QPainter::Antialiasing, lisse);
  FPeintre->setRenderHint(QPainter::SmoothPixmapTransform, lisse);
}

QSize TCanvas::TextExtent(const QString& texte) const {
  const QFontMetrics mesure(FPeintre->font());
  return QSize(mesure.horizontalAdvance(texte), mesure.height());
}

void TCanvas::TextOut(int32_t x, int32_t y, const QString& texte) {
  const QFontMetrics mesure(FPeintre->font());
  if (BrushStyle() == bsSolid)
    FPeintre->fillRect(QRect(QPoint(x, y), TextExtent(texte)), FPeintre->brush().color());
  FPeintre->drawText(QPoint(x, y + mesure.ascent()), texte);
}

int32_t TCanvas::DrawText(QRect& rectangle, const QString& texte, uint32_t drapeaux) {
  if (texte.isEmpty()) {
    if (drapeaux & DT_CALCRECT) rectangle.setSize(QSize(0, 0));
    return 0;
  }
  const QFont police = FPeintre->font();
  const int32_t qt = DrapeauxQt(drapeaux);
  if (drapeaux & DT_CALCRECT) {
    // Measuring takes every line: an ellipsis cuts lines to the width only.
    const QString affiche =
        TexteSelonDrapeaux(police, texte, QSize(rectangle.width(), std::numeric_limits<int32_t>::max()), drapeaux);
    const QFontMetrics mesure(police);
    // Measured from the rectangle's width, at least one line high.
    const QRect zone(rectangle.topLeft(), QSize(std::max(rectangle.width(), 1), std::max(rectangle.height(), 1)));
    QRect occupe = mesure.boundingRect(zone, qt & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter |
                                                     Qt::AlignBottom),
                                       affiche);
    if ((drapeaux & DT_WORDBREAK) == 0) {
      // Unwrapped lines measure whole, trailing blanks included.
      int32_t largeur = 0;
      for (const QString& ligne : affiche.split(QLatin1Char('\n')))
        largeur = std::max(largeur, mesure.horizontalAdvance(ligne));
      occupe.setWidth(largeur);
    }
    if (drapeaux & kEllipses) occupe.setWidth(std::min(occupe.width(), zone.width()));
    rectangle = QRect(rectangle.topLeft(), occupe.size());
    return occupe.height();
  }
  const QString affiche = TexteSelonDrapeaux(police, texte, rectangle.size(), drapeaux);
  QRect occupe;
  FPeintre->drawText(rectangle, qt, affiche, &occupe);
  return occupe.height();
}

void TCanvas::TextRect(const QRect& rectangle, const QString& texte, uint32_t drapeaux) {
  QRect r = rectangle;
  DrawText(r, texte, drapeaux & ~DT_CALCRECT);
}

void TCanvas::FillRect(const QRect& rectangle) {
  if (BrushStyle() == bsClear) return;
  FPeintre->fillRect(rectangle, FPeintre->brush());
}

void TCanvas::Rectangle(const QRect& rectangle) {
  // GDI's rectangle covers its right and bottom edge with the pen's inside.
  FPeintre->drawRect(rectangle.adjusted(0, 0, -1, -1));
}

void TCanvas::LineTo(int32_t x, int32_t y) {
  FPeintre->drawLine(FPosition, QPoint(x, y));
  FPosition = QPoint(x, y);
}

void TCanvas::Draw(int32_t x, int32_t y, const QImage& image) { FPeintre->drawImage(QPoint(x, y), image); }

void TCanvas::StretchDraw(const QRect& rectangle, const QImage& image) { FPeintre->drawImage(rectangle, image); }

void TCanvas::VoilerRect(const QRect& rectangle, int32_t choix) {
  if (choix != 0 && choix != 1) return;
  FPeintre->fillRect(rectangle, choix == 0 ? QColor(255, 0, 0, 80) : QColor(0, 255, 0, 80));
}

bool TCanvas::AjusterPolice(QSize& taille, const QString& texte) {
  QFont police = FPeintre->font();
  const auto largeurA = [&police, &texte](int32_t hauteur) {
    QFont essai = police;
    essai.setPixelSize(std::max(hauteur, 1));
    return QFontMetrics(essai).horizontalAdvance(texte);
  };
  const int32_t hauteur = HauteurGlyphesAjustee(std::max(taille.height(), 1), taille.width(), largeurA);
  police.setPixelSize(hauteur);
  FPeintre->setFont(police);
  const int32_t voulue = taille.width();
  taille = TextExtent(texte);
  return taille.width() <= voulue;
}

}  // namespace orvane
