/*
 * Fits text, frames and pictures into pixel rectangles on a canvas. Wrapped text follows one path:
 * EcrireTexteMultiligne gets its lines from DecomposerTexteAvecRetourChariot, which hands each
 * paragraph to DecomposerTexte, and passes each line to EcrireTexte, which cuts it through
 * CouperTexte, aligns it and draws it. The adjusting variants change the font height first and
 * then join that path at EcrireTexte. The canvas carries the shared state (font, brush style,
 * render hints): routines that borrow it put it back, but EcrireTextesDroiteEtGaucheAjustes leaves
 * its reduced font in place. Edges go through Droite, Bas and RectDe because QRect's own right()
 * and bottom() are inclusive.
 */
#include "ui/drawing/dessin_imp.h"

#include "ui/drawing/bases/convertisseur_unites_imp.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/largeurs_texte.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// In the default rounding mode an exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives
// 4.
int32_t Arrondi(double valeur) { return static_cast<int32_t>(std::nearbyint(valeur)); }

// The rectangle's right and bottom, exclusive.
int32_t Droite(const QRect& r) { return r.left() + r.width(); }
int32_t Bas(const QRect& r) { return r.top() + r.height(); }
QRect RectDe(int32_t gauche, int32_t haut, int32_t droite, int32_t bas) {
  return {QPoint(gauche, haut), QSize(droite - gauche, bas - haut)};
}

// A line without its end pixel, as a device context draws it.
void LigneSansFin(TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The sign of each move tells which way to step back one pixel: from (0, 0) to (10, 0) the line
  // stops at (9, 0). In a closed outline each corner is thus left to the side that starts there. A
  // line of no length draws nothing.
  const int32_t dx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
  const int32_t dy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  if (dx == 0 && dy == 0) return;
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2 - dx, y2 - dy);
}

// A piece of the text being wrapped, [Debut, Fin).
struct TPlage {
  qsizetype Debut = 0;
  qsizetype Fin = 0;
  bool Vide() const { return Fin <= Debut; }
};

// The piece without the characters up to the space at both ends.
TPlage Rogner(const QString& texte, TPlage plage) {
  while (plage.Debut < plage.Fin && texte[plage.Debut].unicode() <= u' ') ++plage.Debut;
  while (plage.Fin > plage.Debut && texte[plage.Fin - 1].unicode() <= u' ') --plage.Fin;
  // A blank piece comes back empty. Positions still count in the whole text, which DecomposerTexte
  // relies on to see whether two pieces follow each other.
  return plage;
}

// The last position of any of the separators in [debut, fin), -1 when none.
qsizetype DernierSeparateur(const QString& texte, qsizetype debut, qsizetype fin, const QString& separateurs) {
  for (qsizetype i = fin - 1; i >= debut; --i)
    if (separateurs.contains(texte[i])) return i;
  return -1;
}

// The cut point of a piece being wrapped: its last separator, or the one
// before when that is its last character.
qsizetype PointDeCoupe(const QString& texte, TPlage plage, const QString& separateurs) {
  // With space and hyphen as separators, "ab cd-" first finds the hyphen at 5, its last character,
  // and so cuts at the space at 2. "abcd-" has no earlier separator and gives -1, meaning a single
  // word.
  qsizetype coupe = DernierSeparateur(texte, plage.Debut, plage.Fin, separateurs);
  if (coupe == plage.Fin - 1 && plage.Fin - plage.Debut > 1)
    coupe = DernierSeparateur(texte, plage.Debut, coupe, separateurs);
  return coupe;
}

QString Extrait(const QString& texte, TPlage plage) { return texte.mid(plage.Debut, plage.Fin - plage.Debut); }

// Wrapping peels a piece too wide word by word from its end, setting each
// tail aside, until its head fits. The heads narrow as they shorten: the
// last one still too wide is found by halving over the heads, and the
// piece and the tails set aside (last first) become what that peeling
// would have left.
struct TEtapeCoupe {
  TPlage Tete;
  TPlage Queue;
};

// Leaves in the piece the last head that is still too wide, so the caller has to cut it once more
// to reach a head that fits. The predicate must go from false to true only once along the heads,
// or the halving finds the wrong one.
template <class Tient>
void SauterTetesTropLarges(const QString& texte, TPlage& plage, std::vector<TPlage>& enAttente,
                           std::vector<TEtapeCoupe>& etapes, const QString& separateurs, const Tient& tient) {
  // The caller keeps this vector from one round to the next, so the steps of the previous round
  // must go first.
  etapes.clear();
  TPlage courant = plage;
  for (;;) {
    const qsizetype coupe = PointDeCoupe(texte, courant, separateurs);
    if (coupe < 0) break;
    const TPlage queue = Rogner(texte, {coupe + 1, courant.Fin});
    const TPlage tete = Rogner(texte, {courant.Debut, coupe + 1});
    // An empty side means the cut brings no progress; stopping here leaves that piece to the
    // caller.
    if (queue.Vide() || tete.Vide()) break;
    courant = tete;
    etapes.push_back({tete, queue});
  }
  // The first head that fits; the heads before it are peeled.
  size_t bas = 0;
  size_t haut = etapes.size();
  // With heads 90, 70, 50 and 30 wide and a limit of 60, the halving tries 50 (fits), then 70 (too
  // wide), and ends with bas at 2: the tails of the first two steps are set aside and the piece
  // becomes the head of 70. With bas at 0 the piece stays as it was.
  while (bas < haut) {
    const size_t milieu = bas + (haut - bas) / 2;
    if (tient(etapes[milieu].Tete))
      haut = milieu;
    else
      bas = milieu + 1;
  }
  for (size_t i = 0; i < bas; ++i) enAttente.push_back(etapes[i].Queue);
  if (bas > 0) plage = etapes[bas - 1].Tete;
}

}  // namespace

QString RognerBlancs(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte[debut].unicode() <= u' ') ++debut;
  while (fin > debut && texte[fin - 1].unicode() <= u' ') --fin;
  // Text with nothing to trim is returned as it is, without building a new string.
  return debut == 0 && fin == texte.size() ? texte : texte.mid(debut, fin - debut);
}

int32_t HauteurPoliceCanvas(const TCanvas& canvas) {
  const QFont police = canvas.Font();
  // Qt gives -1 as the pixel size of a font set in points; that font is converted below, so 12
  // points make 16 pixels at 96 dots per inch and 100 at 600. A painter without a device counts as
  // 96.
  if (police.pixelSize() > 0) return police.pixelSize();
  const QPaintDevice* peripherique = canvas.Peintre().device();
  const int32_t resolution = peripherique ? peripherique->logicalDpiY() : 96;
  return std::max(1, Arrondi(police.pointSizeF() * resolution / 72));
}

void SetHauteurPoliceCanvas(TCanvas& canvas, int32_t hauteur) {
  QFont police = canvas.Font();
  // Qt refuses a pixel size of 0 or less and would keep the old one, hence the floor of 1.
  police.setPixelSize(std::max(1, hauteur));
  canvas.SetFont(police);
}

bool TDessinImp::AdapterResolutionFont(int32_t pixelsParPouce, TPolice& police) {
  if (police.PixelsPerInch == pixelsParPouce) return false;
  // A font already in pixels is first turned back into points at its own resolution: 16 pixels at
  // 96 are 12 points, which make 24 pixels at 144.
  const double points = police.Police.pointSizeF() > 0
                            ? police.Police.pointSizeF()
                            : static_cast<double>(police.Police.pixelSize()) * 72 / std::max(1, police.PixelsPerInch);
  // The old resolution is needed by the conversion above, so it is replaced only after the points
  // are known.
  police.PixelsPerInch = pixelsParPouce;
  police.Police.setPixelSize(std::max(1, Arrondi(points * pixelsParPouce / 72)));
  return true;
}

void TDessinImp::EncadrerRect(TCanvas canvas, const QRect& rectangle, TypeTraitsCellule traits) {
  const int32_t g = rectangle.left();
  const int32_t h = rectangle.top();
  const int32_t d = Droite(rectangle);
  const int32_t b = Bas(rectangle);
  // The frame flag stands for all four sides, whatever other flags are set.
  const bool cadre = traits.Contient(impTraitCadre);
  if (cadre || traits.Contient(impTraitHaut)) LigneSansFin(canvas, g, h, d, h);
  if (cadre || traits.Contient(impTraitDroite)) LigneSansFin(canvas, d, h, d, b);
  if (cadre || traits.Contient(impTraitBas)) LigneSansFin(canvas, d, b, g, b);
  if (cadre || traits.Contient(impTraitGauche)) LigneSansFin(canvas, g, b, g, h);
}

void TDessinImp::TracerTrait(TCanvas canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

std::unique_ptr<TPolice> TDessinImp::CreerPoliceInclinee(const TPolice& modele, int32_t angle) {
  auto police = std::make_unique<TPolice>();
  QFont& f = police->Police;
  f.setFamilies(modele.Police.families().isEmpty() ? QStringList{modele.Police.family()} : modele.Police.families());
  // A QFont holds either a pixel size or a point size, the other reading as -1, so only the one in
  // use is copied.
  if (modele.Police.pixelSize() > 0)
    f.setPixelSize(modele.Police.pixelSize());
  else
    f.setPointSizeF(modele.Police.pointSizeF());
  // Only two weights come out: a semi-bold model becomes bold and a light one normal.
  f.setWeight(modele.Police.bold() ? QFont::Bold : QFont::Normal);
  f.setItalic(modele.Police.italic());
  f.setUnderline(modele.Police.underline());
  f.setStrikeOut(modele.Police.strikeOut());
  f.setFixedPitch(modele.Police.fixedPitch());
  police->Couleur = modele.Couleur;
  police->Charset = modele.Charset;
  police->PixelsPerInch = modele.PixelsPerInch;
  // The angle is only recorded beside the font; the QFont itself stays upright.
  police->Orientation = angle;
  return police;
}

QString TDessinImp::CouperTexte(TCanvas canvas, int32_t largeur, const QString& texte, const QString& marque) {
  // Measured as the canvas measures, without filling its cache with the trials.
  TLargeursTexte largeurs(canvas.Peintre().font(), texte);
  if (largeurs.Tient(0, texte.size(), largeur)) return texte;
  // The beginnings followed by the mark widen with their length: the
  // longest one that fits is searched by halving.
  largeurs.FixerSuite(marque);
  // tient is the longest beginning known to fit with the mark, depasse the shortest taken as too
  // long. For 10 characters of which 6 fit, the trials are 5, 7, 6 and the loop ends on 6 and 7.
  // Length 0 is never measured, so the mark alone is returned even when it is wider than the
  // width.
  qsizetype tient = 0;
  qsizetype depasse = texte.size();
  while (depasse - tient > 1) {
    const qsizetype milieu = tient + (depasse - tient) / 2;
    if (largeurs.TientAvecSuite(milieu, largeur))
      tient = milieu;
    else
      depasse = milieu;
  }
  return texte.left(tient) + marque;
}

void TDessinImp::EcrireTexte(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t horizontal,
                             int32_t vertical, bool couper, const QString& marque, int32_t orientation) {
  const QString ecrit = couper ? CouperTexte(canvas, rectangle.width(), texte, marque) : texte;
  // Alignment uses the extent of the text after cutting, since that is what gets drawn.
  const QSize etendue = canvas.TextExtent(ecrit);
  const int32_t g = rectangle.left();
  const int32_t h = rectangle.top();
  const int32_t d = Droite(rectangle);
  const int32_t b = Bas(rectangle);
  int32_t x = g;
  int32_t y = h;
  // Between 0 and 100, a text 40 wide centred vertically starts at 70 and rises to 30. Angles
  // other than 900 are placed by the extent of the unturned text.
  if (orientation == 900) {
    // Turned upwards: the text rises from its origin over its width.
    if (vertical == kAlignementCentre) y = (h + b + etendue.width()) / 2;
    if (horizontal == kAlignementCentre) y = (h + b + etendue.height()) / 2;
  } else {
    // Nothing is clamped: text larger than the rectangle overflows on both sides when centred, and
    // past the top or left edge when aligned to the bottom or right.
    if (vertical == kAlignementBas)
      y = b - etendue.height();
    else if (vertical == kAlignementCentre)
      y = (h + b - etendue.height()) / 2;
    if (horizontal == kAlignementDroite)
      x = d - etendue.width();
    else if (horizontal == kAlignementCentre)
      x = (g + d - etendue.width()) / 2;
  }
  const TBrushStyle pinceau = canvas.BrushStyle();
  canvas.SetBrushStyle(bsClear);
  if (orientation == 0) {
    canvas.TextOut(x, y, ecrit);
  } else {
    QPainter& peintre = canvas.Peintre();
    peintre.save();
    peintre.translate(x, y);
    // Qt turns clockwise for positive degrees, while the orientation counts tenths of a degree the
    // other way: 900 becomes -90, which is upwards.
    peintre.rotate(-orientation / 10.0);
    canvas.TextOut(0, 0, ecrit);
    peintre.restore();
  }
  canvas.SetBrushStyle(pinceau);
}

int32_t TDessinImp::CalculerTaillePolice(TCanvas canvas, const QRect& rectangle, const QString& texte) {
  // Past this test the rectangle's width is positive, so a text wider than it also has a width
  // that can be divided by below.
  if (rectangle.width() <= 0 || rectangle.height() <= 0) return 0;
  const TGardePoliceCanvas garde(canvas);
  int32_t hauteur = HauteurPoliceCanvas(canvas);
  if (hauteur > rectangle.height()) {
    hauteur = rectangle.height();
    SetHauteurPoliceCanvas(canvas, hauteur);
  }
  const int32_t largeur = canvas.TextWidth(texte);
  if (largeur <= rectangle.width()) return hauteur;
  // The product is made in 64 bits so that large device sizes do not overflow. A font of 20 whose
  // text is 300 wide in a rectangle of 200 gives 13. Glyph widths do not shrink exactly in
  // proportion, hence the second measure, which may bring it to 12.
  hauteur = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(hauteur) * rectangle.width() / largeur));
  SetHauteurPoliceCanvas(canvas, hauteur);
  if (canvas.TextWidth(texte) > rectangle.width()) return std::max(1, hauteur - 1);
  return hauteur;
}

void TDessinImp::EcrireTexteAjuste(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t hauteurMin,
                                   int32_t horizontal, int32_t vertical, bool couper, const QString& marque) {
  if (hauteurMin <= 0) {
    EcrireTexte(canvas, rectangle, texte, horizontal, vertical, couper, marque);
    return;
  }
  const QFont police = canvas.Font();
  // An empty rectangle gives 0, so the minimum applies. The minimum also wins over a smaller
  // canvas font, in which case the text is written larger than that font would make it.
  SetHauteurPoliceCanvas(canvas, std::max(hauteurMin, CalculerTaillePolice(canvas, rectangle, texte)));
  EcrireTexte(canvas, rectangle, texte, horizontal, vertical, couper, marque);
  canvas.SetFont(police);
}

void TDessinImp::EcrireTextesDroiteEtGaucheAjustes(TCanvas canvas, const QRect& rectangle, const QString& droite,
                                                   const QString& gauche, int32_t hauteurMin, int32_t vertical) {
  const QString espace = u" "_qs;
  const double largeurs = canvas.TextWidth(gauche) + canvas.TextWidth(droite) + canvas.TextWidth(espace);
  // A rectangle without width gives an infinite ratio, so the reduced height below is 0 and the
  // minimum decides.
  const double ratio = rectangle.width() > 0 ? largeurs / rectangle.width() : HUGE_VAL;
  if (ratio > 0.999) {
    // Texts 250 wide together in a width of 200 give a ratio of 1.25, so a font of 20 comes down
    // to 16.
    const auto reduite = static_cast<int32_t>(std::floor(HauteurPoliceCanvas(canvas) / ratio));
    SetHauteurPoliceCanvas(canvas, std::max(std::abs(hauteurMin), reduite));
  }
  const QString point = u"."_qs;
  if (!gauche.isEmpty()) {
    // Measured again in the font possibly just reduced: the left text gets only what the right
    // text and one space leave, and is not written when nothing is left.
    const int32_t droiteGauche = Droite(rectangle) - canvas.TextWidth(droite) - canvas.TextWidth(espace);
    if (droiteGauche > rectangle.left())
      EcrireTexte(canvas, RectDe(rectangle.left(), rectangle.top(), droiteGauche, Bas(rectangle)), gauche,
                  kAlignementGauche, vertical, true, point);
  }
  if (!droite.isEmpty()) EcrireTexte(canvas, rectangle, droite, kAlignementDroite, vertical, true, point);
}

bool TDessinImp::DecomposerTexte(TCanvas canvas, const QString& texte, int32_t largeurMax, const QString& separateurs,
                                 QStringList* liste, bool couperMots) {
  if (!liste) return false;
  // The pieces are ranges of the text being wrapped; the tails set aside
  // (last first) are joined by a space into the next text to wrap.
  TLargeursTexte largeurs(canvas.Peintre().font(), RognerBlancs(texte));
  // A blank paragraph still adds one empty line, which keeps the gap between paragraphs.
  if (largeurs.Texte().isEmpty()) {
    liste->append(QString());
    return true;
  }
  const auto tient = [&](TPlage p) { return largeurs.Tient(p.Debut, p.Fin, largeurMax); };
  bool resultat = true;
  TPlage reste{0, largeurs.Texte().size()};
  std::vector<TPlage> enAttente;
  std::vector<TEtapeCoupe> etapes;
  // Each round either takes one line off the front of the text and rejoins the tails into the new
  // remainder, or shortens the remainder and tries again. The tails are set aside from the end of
  // the text towards its start, so the last one added is the earliest.
  while (!reste.Vide()) {
    const QString& t = largeurs.Texte();
    if (tient(reste)) {
      liste->append(Extrait(t, reste));
      break;
    }
    SauterTetesTropLarges(t, reste, enAttente, etapes, separateurs, tient);
    // The remainder is still too wide here. Without a cut point it is a single word: the whole of
    // it becomes the tail and the head is empty.
    const qsizetype coupe = PointDeCoupe(t, reste, separateurs);
    TPlage queue = coupe < 0 ? reste : Rogner(t, {coupe + 1, reste.Fin});
    if (queue.Vide()) {
      resultat = false;
      break;
    }
    TPlage tete = coupe < 0 ? TPlage{reste.Debut, reste.Debut} : Rogner(t, {reste.Debut, coupe + 1});
    bool coupeCaracteres = false;
    if (!tient(queue) && tient(tete)) {
      // The word is cut: what does not fit goes to the tail, by words then by characters.
      qsizetype fin = reste.Fin;
      // A coarse halving comes first, so that a very long word is not shortened one character at a
      // time from its full length. The factor of 4 is applied in 64 bits to avoid overflow.
      while (fin - reste.Debut > 1 && !largeurs.Tient(reste.Debut, fin, 4 * static_cast<int64_t>(largeurMax)))
        fin = reste.Debut + (fin - reste.Debut) / 2;
      // With room for 8 equal letters, "ab incomprehensible" first goes back to the space and
      // gives the line "ab". In the next round the word has no space and loses letters until
      // "incompre" is left, with "hensible" as the tail.
      while (fin > reste.Debut && !largeurs.Tient(reste.Debut, fin, largeurMax)) {
        qsizetype espace = fin - 1;
        while (espace >= reste.Debut && t[espace] != u' ') --espace;
        if (espace >= reste.Debut) {
          fin = espace;
        } else {
          --fin;
          coupeCaracteres = true;
        }
      }
      tete = {reste.Debut, fin};
      queue = Rogner(t, {fin, reste.Fin});
      resultat = false;
    }
    // In that example, without couperMots the head and tail are put back together as the line
    // "incomprehensible", and the tail must not be set aside or it would be written twice.
    const bool motEntier = coupeCaracteres && !couperMots;
    if (!motEntier && !queue.Vide()) enAttente.push_back(queue);
    reste = tete;
    // A head still too wide goes round again. An empty one, when not even one character fits, ends
    // the loop with the false set by the cut.
    if (reste.Vide() || !tient(reste)) continue;
    liste->append(motEntier ? Extrait(t, reste) + Extrait(t, queue) : Extrait(t, reste));
    // A line was produced, so the false set by an earlier cut no longer counts.
    resultat = true;
    if (enAttente.empty()) break;
    // The tails follow each other in the text: when one space parts each
    // from the next, their join is a piece of the same text.
    bool contigues = true;
    // In "aa bb cc dd" with "dd" at 9 and "cc" at 6 to 8 set aside, 8 is a space and 9 follows it,
    // so the remainder is simply the range from 6 to 11.
    for (size_t i = enAttente.size() - 1; i > 0 && contigues; --i)
      contigues = enAttente[i - 1].Debut == enAttente[i].Fin + 1 && t[enAttente[i].Fin] == u' ';
    if (contigues) {
      reste = {enAttente.back().Debut, enAttente.front().Fin};
    } else {
      // Here the pieces did not stand one space apart, for instance after a break at a hyphen, so
      // a new text is built from the earliest tail to the latest.
      QString suite;
      for (auto i = enAttente.rbegin(); i != enAttente.rend(); ++i) {
        if (!suite.isEmpty()) suite += u' ';
        suite += Extrait(t, *i);
      }
      // Positions now count in the new text. The tails must have been copied out before this, and
      // their old ranges are dropped below.
      largeurs.Referencer(suite);
      reste = {0, suite.size()};
    }
    enAttente.clear();
  }
  return resultat;
}

bool TDessinImp::DecomposerTexteAvecRetourChariot(TCanvas canvas, const QString& texte, int32_t largeurMax,
                                                  const QString& separateurs, QStringList* liste, bool couperMots) {
  bool resultat = true;
  // Only the CR LF pair separates paragraphs; a lone line feed stays inside its paragraph.
  const QStringList paragraphes = RognerBlancs(texte).split(u"\r\n"_qs);
  // The call stands before the && so that the paragraphs after a failed one are still wrapped into
  // the list.
  for (const QString& paragraphe : paragraphes)
    resultat = DecomposerTexte(canvas, paragraphe, largeurMax, separateurs, liste, couperMots) && resultat;
  return resultat;
}

bool TDessinImp::EcrireTexteMultiligne(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t horizontal,
                                       int32_t vertical, int32_t margeVerticale, const QString& separateurs,
                                       const QString& marque, bool couperMots) {
  const int32_t hauteurLigne = HauteurPoliceCanvas(canvas) + margeVerticale;
  const int32_t lignesPossibles = hauteurLigne > 0 ? rectangle.height() / hauteurLigne : 0;
  if (lignesPossibles <= 0 || RognerBlancs(texte).isEmpty()) return false;
  QStringList lignes;
  const int32_t g = rectangle.left();
  const int32_t d = Droite(rectangle);
  int32_t haut = rectangle.top();
  int32_t bas = Bas(rectangle);
  // On failure the lines already collected are ignored. The text goes in a band one line high at
  // the top or bottom, or is centred over the whole rectangle.
  if (!DecomposerTexteAvecRetourChariot(canvas, texte, rectangle.width(), separateurs, &lignes, couperMots)) {
    if (vertical == kAlignementHaut)
      bas = std::min(bas, haut + hauteurLigne);
    else if (vertical == kAlignementBas)
      haut = std::max(haut, bas - hauteurLigne);
    EcrireTexte(canvas, RectDe(g, haut, d, bas), texte, horizontal, kAlignementCentre, true, marque);
    return false;
  }
  if (lignes.size() > lignesPossibles) {
    // With room for 3 lines out of 5, the third takes the first separator and the fourth, and the
    // fifth is dropped. If the joined line is too wide, EcrireTexte cuts it with the mark.
    lignes[lignesPossibles - 1] += separateurs.left(1) + lignes[lignesPossibles];
    lignes.erase(lignes.begin() + lignesPossibles, lignes.end());
  }
  const auto nombre = static_cast<int32_t>(lignes.size());
  if (vertical == kAlignementCentre) {
    // Three lines of 20 in a height of 100 take 60, so they run from 20 to 80.
    const int32_t total = nombre * hauteurLigne;
    haut = (haut + bas - total) / 2;
    bas = haut + total;
  }
  for (int32_t i = 0; i < nombre; ++i) {
    int32_t y1 = 0;
    int32_t y2 = 0;
    // Bottom-aligned lines are counted up from the lower edge, so the last one ends exactly on it:
    // three lines of 20 ending at 100 start at 40, 60 and 80.
    if (vertical == kAlignementBas) {
      y1 = std::max(haut, bas - (nombre - i) * hauteurLigne);
      y2 = bas - (nombre - i - 1) * hauteurLigne;
    } else {
      y1 = haut + i * hauteurLigne;
      y2 = std::min(haut + (i + 1) * hauteurLigne, bas);
    }
    EcrireTexte(canvas, RectDe(g, y1, d, y2), lignes[i], horizontal, kAlignementCentre, true, marque);
  }
  return true;
}

void TDessinImp::FixerPolice(QFont& police, const QString& nom, double hauteurPoints) {
  police.setFamily(nom);
  const TConvertisseurUnitesImp* convertisseur = ConvertisseurCourant();
  // Without a current converter the default resolution is used. The sign of the result is dropped,
  // since a pixel size has to be positive.
  const int32_t pixels = convertisseur ? convertisseur->PicasEnPixelsY(hauteurPoints)
                                       : Arrondi(hauteurPoints * kResolutionParDefautImp.height() / 72);
  police.setPixelSize(std::max(1, std::abs(pixels)));
}

QRect TDessinImp::ReduireRect(const QRect& rectangle, double taux) {
  // Each side moves in by half of what is removed: a width of 100 at a rate of 0.8 loses 10 on
  // each side. A rate above 1 makes the rectangle grow.
  const int32_t dx = Arrondi(rectangle.width() * (1 - taux) / 2);
  const int32_t dy = Arrondi(rectangle.height() * (1 - taux) / 2);
  int32_t g = rectangle.left() + dx;
  int32_t h = rectangle.top() + dy;
  int32_t d = Droite(rectangle) - dx;
  int32_t b = Bas(rectangle) - dy;
  // Rounding can make the sides cross: a width of 3 from 0 at a rate of 0 moves each side by 2,
  // giving 2 and 1, and both are then set to 1.
  if (g > d) g = d = (g + d) / 2;
  if (h > b) h = b = (h + b) / 2;
  return RectDe(g, h, d, b);
}

void TDessinImp::DessinerImageSurCanvas(TCanvas canvas, const QRect& rectangle, const TGraphic* image, bool gris,
                                        TColor fond) {
  if (!image || image->Vide()) return;
  const QColor couleurFond = fond == clNone ? canvas.BrushColor() : CouleurQt(fond);
  // This format has no transparency, so the picture's transparent parts take the background colour
  // filled in first.
  QImage bitmap(image->Image().size(), QImage::Format_RGB32);
  bitmap.fill(couleurFond);
  {
    // The block ends this painter before the pixels are changed directly and the bitmap is drawn.
    QPainter aplat(&bitmap);
    aplat.drawImage(QPoint(0, 0), image->Image());
  }
  if (gris) {
    for (int y = 0; y < bitmap.height(); ++y) {
      // In Format_RGB32 each pixel is one 32-bit QRgb, which is what makes this cast valid.
      auto* ligne = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
      for (int x = 0; x < bitmap.width(); ++x) {
        // The weights add up to 1, so white stays 255; pure green gives 150. The background has
        // already been blended in and turns grey as well.
        const int v = Arrondi(0.3 * qRed(ligne[x]) + 0.59 * qGreen(ligne[x]) + 0.11 * qBlue(ligne[x]));
        ligne[x] = qRgb(v, v, v);
      }
    }
  }
  QPainter& peintre = canvas.Peintre();
  // The hint belongs to the caller's painter, so its earlier value is put back after the drawing.
  const bool lisse = peintre.testRenderHint(QPainter::SmoothPixmapTransform);
  peintre.setRenderHint(QPainter::SmoothPixmapTransform, true);
  peintre.drawImage(rectangle, bitmap);
  peintre.setRenderHint(QPainter::SmoothPixmapTransform, lisse);
}

}  // namespace orvane
