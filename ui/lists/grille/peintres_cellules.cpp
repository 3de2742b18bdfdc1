// The cell painters (TPeintresCellules) of texts, input-field looks, check
// marks, pictures and titles. Each opens its paint tag, hands its text over
// while the grid captures and paints nothing then, and otherwise answers the
// rectangle its content takes.
#include "ui/lists/grille/orvane_liste_prive.h"

#include "application/skin/gestion_cache_images.h"
#include "foundation/text/normalisation.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/html/document_html.h"

#include <QFontMetrics>

#include <algorithm>

namespace orvane {

namespace {

// The light blue behind the searched words.
constexpr TColor kCouleurMotRecherche = 0xE6D8AD;

// A state outside the six listed gives nullptr, which NomImageCoche turns into a null QString;
// DessinerCoche then paints no picture. The strings are keys for ImageDuCache, so they have to
// stay as the cache knows them.
const char16_t* NomCoche(TypeCocheSelec coche, bool petit) {
  switch (coche) {
    case csCocheVerteAvecCadre: return petit ? u"CocheVerteAvecCadrePetit" : u"CocheVerteAvecCadre";
    case csCocheGriseAvecCadre: return petit ? u"CocheGriseAvecCadrePetit" : u"CocheGriseAvecCadre";
    case csCocheVideAvecCadre: return petit ? u"CocheVideAvecCadrePetit" : u"CocheVideAvecCadre";
    case csCocheVerteInactiveAvecCadre:
      return petit ? u"CocheCocheeInactiveAvecCadrePetit" : u"CocheCocheeInactiveAvecCadre";
    case csCocheGriseInactiveAvecCadre:
      return petit ? u"CocheCocheeGriseInactiveAvecCadrePetit" : u"CocheCocheeGriseInactiveAvecCadre";
    case csCocheVideInactiveAvecCadre: return petit ? u"CocheInactiveAvecCadrePetit" : u"cocheInactiveAvecCadre";
    default: return nullptr;
  }
}

// Works on a copy of the canvas font and sets it back, so family and size stay as they were while
// the four style flags are replaced by those of the cell.
void StylerPoliceCellule(TCanvas& canvas, TFontStyles style) {
  QFont police = canvas.Font();
  AppliquerStylesPolice(police, style);
  canvas.SetFont(police);
}

}  // namespace

TPeintresCellules::TPeintresCellules(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}

TPeintresCellules::~TPeintresCellules() = default;

TCanvas TPeintresCellules::CanvasDessin() { return FGrille.CanvasDessin(); }

int32_t TPeintresCellules::MargeCellule() const { return FGrille.MargeCellule(); }

QFont TPeintresCellules::PoliceCanvas() const { return FGrille.PoliceCanvas(); }

// Writes the four attributes whether their flag is set or not. A font left bold by an earlier cell
// therefore comes back to normal with a style of 0, and fsItalic alone gives an italic that is
// neither bold, underlined nor struck out.
void AppliquerStylesPolice(QFont& police, TFontStyles styles) {
  police.setBold((styles & fsBold) != 0);
  police.setItalic((styles & fsItalic) != 0);
  police.setUnderline((styles & fsUnderline) != 0);
  police.setStrikeOut((styles & fsStrikeOut) != 0);
}

QString NomImageCoche(TypeCocheSelec coche, bool petit) {
  const char16_t* nom = NomCoche(coche, petit);
  return nom ? QString::fromUtf16(nom) : QString();
}

// Takes clHighlight while the grid or its parent widget has the focus, and the middle colour of
// the neutral set otherwise. The result is also kept in FCouleurSelection, which
// CouleurFondCellule, CouleursTotal and DessinerChampSaisie read without computing it again: after
// a focus change, this has to run before they paint a selected cell.
TColor TPeintresCellules::CouleurSelectionListe() {
  const bool actif = FGrille.hasFocus() || (FGrille.parentWidget() && FGrille.parentWidget()->hasFocus());
  FCouleurSelection = actif ? clHighlight : JeuCouleursPredefini(u"NEUTRE"_qs).CouleurMoyen;
  return FCouleurSelection;
}

// Picks one of eight entries of CouleursEtats: 0 to 3 for a cell that cannot be edited, 4 to 7 for
// one that can. gdAlternate2 with gdNotEditable gives 1, gdFixed alone gives 2 + 4 = 6, and no
// flag at all gives 3 + 4 = 7. The alternate flags are tested before gdFixed and win over it;
// gdSelected wins over them all.
TColor TPeintresCellules::CouleurFondCellule(TListVelmoDrawState etat) const {
  if (etat & gdSelected) return FCouleurSelection;
  const int32_t nonEditable = (etat & gdNotEditable) ? 0 : 4;
  int32_t indice = 3;
  if (etat & gdAlternate1) {
    indice = 0;
  } else if (etat & gdAlternate2) {
    indice = 1;
  } else if (etat & gdFixed) {
    indice = 2;
  }
  return FGrille.CouleursEtats()[static_cast<size_t>(indice + nonEditable)];
}

// In the light theme a selected cell takes clHighlightText whatever colour was asked. In the dark
// theme black, clNone and clWindowText follow the theme, red, green and blue are swapped for
// variants that depend on the selection, and other colours pass unchanged, even in a selected
// cell.
TColor TPeintresCellules::CouleurTexteCellule(TListVelmoDrawState etat, TColor couleur) const {
  const bool selectionne = (etat & gdSelected) != 0;
  if (!EstModeSombre()) {
    if (selectionne) return clHighlightText;
    return couleur == clNone ? CouleurTexte(true) : couleur;
  }
  if (couleur == clBlack || couleur == clNone || couleur == clWindowText)
    return selectionne ? clHighlightText : CouleurTexte(true);
  if (couleur == clRed) return CouleurRouge(selectionne);
  if (couleur == clGreen) return CouleurVerte(selectionne);
  if (couleur == clBlue) return CouleurBleue(selectionne);
  return couleur;
}

// Height of one line in the grid's own font, measured on "0", so it depends neither on the text of
// a cell nor on its styles.
int32_t TOrvaneListe::HauteurTexte() const { return TailleTexte(PoliceCanvas(), u"0"_qs, Resolution()).height(); }

// Splits the search into words at the spaces, a quoted part staying whole: rue "des lilas" gives
// RUE and DES LILAS. The text goes through the same upper-casing and SupprimerAccents as the cell
// text in DessinerTexteCellule; both sides must keep the same treatment or the comparison there
// stops matching. A quote opens a phrase just at the start of a word: inside ab"c it is an
// ordinary character.
void TPeintresCellules::SetMotsRecherches(const QString& texte) {
  FMotsRecherches.clear();
  const QString t = SupprimerAccents(texte.toUpper());
  qsizetype i = 0;
  while (i < t.size()) {
    if (t.at(i) == u' ') {
      ++i;
    } else if (t.at(i) == u'"') {
      // With no closing quote, mid receives -1 and takes the rest of the text, and the loop ends.
      // An empty pair of quotes adds no word; it is stepped over.
      const qsizetype fin = t.indexOf(u'"', i + 1);
      const QString phrase = t.mid(i + 1, fin < 0 ? -1 : fin - i - 1);
      if (!phrase.isEmpty()) FMotsRecherches.append(phrase);
      i = fin < 0 ? t.size() : fin + 1;
    } else {
      qsizetype fin = t.indexOf(u' ', i);
      if (fin < 0) fin = t.size();
      FMotsRecherches.append(t.mid(i, fin - i));
      i = fin;
    }
  }
}

// Common end of the text painters: the caller has already filled the ground and set the font
// colour. The method applies the margins, measures how many lines fit, places the block
// vertically, then paints in one of three ways: through an HTML document for a wrapped text with
// searched words, character plates plus TextOut for a single line holding one, DessinerTexteXY for
// the rest. It answers the rectangle taken by the text.
QRect TPeintresCellules::DessinerTexteCellule(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                              int32_t marge, TAlignment alignement, TVerticalAlignment alignementV,
                                              TFontStyles style, uint8_t options) {
  // A text the cell cannot hold ends with an ellipsis, never cut at its
  // edge: the cell's hint shows it whole.
  options &= static_cast<uint8_t>(~odtSansEllipse);
  TCanvas canvas = FGrille.CanvasDessin();
  StylerPoliceCellule(canvas, style);
  // A text made of blanks paints nothing and answers a null QRect. The font style has already been
  // put on the canvas by then, so a caller finds it changed in this case too.
  if (TexteSansBlancs(texte).isEmpty()) return {};
  const int32_t h = canvas.TextHeight(u"0"_qs);
  const int32_t m = FGrille.MargeCellule() / 2;
  QRect r = rectangle;
  // The vertical margin is kept just where a full line still fits. With h = 16 and m = 2, a cell
  // of 20 pixels loses 2 at the top and bottom; one of 19 keeps its whole height and the text is
  // centred, whatever alignment was asked.
  if (rectangle.height() >= h + 2 * m) {
    r.adjust(0, m, 0, -m);
  } else {
    alignementV = kAlignementCentre;
  }
  // A left-aligned text takes the caller's margin on its left and half the cell margin on its
  // right. Other alignments take half a margin on each side, unless marge is -1, the value
  // DrawTitleExt passes to leave a centred title the full width.
  if (alignement == kAlignementGauche) {
    r.setLeft(r.left() + marge);
    r.setRight(r.right() - m);
  } else if (marge != -1) {
    r.adjust(m, 0, -m, 0);
  }
  // Wrapping needs room for two lines once the margins are removed: with h = 16, from 32 pixels
  // up.
  const bool multiLigne = r.height() >= 2 * h;
  int32_t th = h;
  if (multiLigne) {
    // Measures the text wrapped to the cell's width, which is raised to at least 1 so that a very
    // narrow cell still gives a usable rectangle.
    th = TailleTexteRect(&static_cast<const QFont&>(canvas.Font()), texte, QRect(0, 0, std::max(r.width(), 1), 1),
                         DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_NOPREFIX, FGrille.Resolution())
             .height();
    // A text taller than the cell is cut back to a whole number of lines, so no line shows by
    // half: 40 pixels with h = 16 give 40 - 8 = 32, two lines.
    if (th > r.height()) th = r.height() - r.height() % h;
  }
  int32_t haut = r.top();
  // QRect::bottom() is the last pixel inside, hence the + 1. For a 32-pixel block in a rectangle
  // of 40 starting at 0, bottom alignment gives 39 + 1 - 32 = 8 and centring gives 4. Moving the
  // top afterwards shortens the rectangle and leaves its bottom edge in place.
  if (alignementV == kAlignementBas) {
    haut = r.bottom() + 1 - th;
  } else if (alignementV == kAlignementCentre) {
    haut = (r.height() - th) / 2 + r.top();
  }
  r.setTop(haut);
  if (!multiLigne) options |= odtUneLigne;
  // The searched words are not marked while the canvas is replaced; the text then goes straight to
  // DessinerTexteXY with the options computed so far.
  const bool surligner = !FMotsRecherches.isEmpty() && !FAcces.CanvasRemplace();
  if (surligner && multiLigne) {
    // th equal to h means that the text needs one line although the cell could hold several. It is
    // then handled as a single line below, where the marking works character by character.
    if (th != h) {
      // A wrapped text: laid out as HTML, which marks the searched words on every line.
      const QString style = alignement == kAlignementDroite   ? u"text-align: right;"_qs
                            : alignement == kAlignementCentre ? u"text-align: center;"_qs
                                                              : QString();
      // The document is created by the first cell that needs it and kept for the next ones, its
      // HTML being replaced each time. The HTML has to be set before the document is prepared and
      // painted.
      if (!FHtmlDocMesure) FHtmlDocMesure = std::make_unique<THtmlDocument>();
      FHtmlDocMesure->SetHTMLString(u"<div style=\"%1\">%2</div>"_qs.arg(style, TexteVersHTML(texte)));
      PreparerDocumentCellule(*FHtmlDocMesure);
      FHtmlDocMesure->SetLineSpacing(lsMemo);
      return PeindreCelluleHTML(r, *FHtmlDocMesure, etat, nullptr, TModeCelluleHtml::Embarque, canvas.BrushStyle());
    }
    // Replaces the options rather than adding to them: the text is known to fit on one line, so it
    // needs no ellipsis, and odtUneLigne lets it into the marking branch that follows.
    options = odtUneLigne | odtSansEllipse;
  }
  if (surligner && (options & odtUneLigne)) {
    // Occurrences of the searched words, left to right, never overlapping.
    const QString cherche = SupprimerAccents(texte.toUpper());
    // One mark per character of texte, found by searching in the folded copy. Marks of different
    // words merge when they touch or overlap, and std::min stops a run at the end of texte should
    // the folded copy be longer.
    std::vector<bool> marques(static_cast<size_t>(texte.size()), false);
    bool trouve = false;
    for (const QString& mot : FMotsRecherches) {
      if (mot.isEmpty()) continue;
      qsizetype depuis = 0;
      while ((depuis = cherche.indexOf(mot, depuis)) >= 0) {
        for (qsizetype k = depuis; k < std::min(depuis + mot.size(), texte.size()); ++k)
          marques[static_cast<size_t>(k)] = true;
        trouve = true;
        // The search resumes after the whole word: in BANANA, ANA is found at 1, marks positions 1
        // to 3, and the next search starts at 4, where nothing more matches.
        depuis += mot.size();
      }
    }
    if (trouve) {
      // The start is computed from the full width of the text, so a text wider than the cell
      // begins left of it when centred or right-aligned: an 80-pixel text aligned on a right edge
      // at 60 starts at -20. The plates below are clipped for that reason.
      const int32_t largeurTexte = canvas.TextWidth(texte);
      int32_t x0 = r.left();
      if (alignement == kAlignementDroite) {
        x0 = r.right() + 1 - largeurTexte;
      } else if (alignement == kAlignementCentre) {
        x0 = (r.width() - largeurTexte) / 2 + r.left();
      }
      const TColor fond =
          canvas.BrushStyle() == bsClear ? CouleurFondCellule(etat) : CouleurRGB(canvas.BrushColor().rgb() & 0xFFFFFF);
      // The ground of the unmarked characters. It repeats the caller's brush, or comes from the
      // cell's state when the brush is clear and so has no colour to repeat.
      const QColor fondQt = canvas.BrushStyle() == bsClear ? CouleurQt(fond) : canvas.BrushColor();
      int32_t x = x0;
      const int32_t droite = r.right() + 1;
      // Paints a plate behind each character, marked or plain, moving x by that character's own
      // width. The text itself comes after the loop: written first, it would be covered by the
      // plates.
      for (qsizetype k = 0; k < texte.size(); ++k) {
        canvas.SetBrushColor(marques[static_cast<size_t>(k)] ? CouleurQt(kCouleurMotRecherche) : fondQt);
        const int32_t w = canvas.TextWidth(texte.mid(k, 1));
        // The character that reaches the right edge gets a plate cut there, and the loop ends.
        // With droite at 100, a character of 8 pixels at 95 is filled from 95 to 99.
        if (x + w >= droite) {
          canvas.FillRect(QRect(QPoint(x, r.top()), QPoint(droite - 1, r.top() + h - 1)));
          break;
        }
        // Left of the cell nothing is filled, and a character astride the edge is filled from the
        // edge on: with r.left() at 10, one of 9 pixels at 4 covers 10 to 12.
        if (x > r.left()) {
          canvas.FillRect(QRect(x, r.top(), w, h));
        } else if (x + w > r.left()) {
          canvas.FillRect(QRect(QPoint(r.left(), r.top()), QPoint(x + w - 1, r.top() + h - 1)));
        }
        x += w;
      }
      // The brush is cleared so that writing the text leaves the marks visible. The text is
      // written in one piece over the plates, then the ground colour is put back on the brush for
      // whatever is painted next.
      canvas.SetBrushStyle(bsClear);
      canvas.TextOut(x0, r.top(), texte);
      canvas.SetBrushColor(fondQt);
      // The width answered stops at the cell's right edge, even when the text runs past it.
      return {x0, r.top(), std::min(largeurTexte, droite - x0), h};
    }
  }
  return DessinerTexteXY(canvas, r.left(), r.top(), r.width(), r.bottom() + 1 - r.top(), texte, alignement, style,
                         options);
}

// Plain cell: a fixed one goes to DrawFixedCell, which takes neither the vertical alignment nor
// the margin given here. For the others the order is capture, ground, font colour, then text,
// since DessinerTexteCellule relies on the brush and font colour it finds.
QRect TPeintresCellules::DrawStdCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                     TAlignment alignement, TFontStyles style, TColor couleurTexte, TBrushStyle brosse,
                                     TVerticalAlignment alignementV, int32_t marge) {
  // The tag has to be a named object: it lives until the method returns, so the painters called
  // from here run inside it. An unnamed temporary would end on this very line.
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawStdCell"_qs);
  if (etat & gdFixed) return DrawFixedCell(rectangle, texte, etat, alignement, style, couleurTexte, brosse);
  // A margin of -1 asks for the grid's own cell margin; another value is taken as unscaled pixels
  // and brought to the list's scale. PeindreImageCellule passes 0 because its text zone already
  // leaves the margins out.
  const int32_t a = marge == -1 ? FGrille.MargeCellule() : FGrille.MettreAEchelleListe(marge);
  QRect rectTexte;
  // While the grid captures, the text is handed over and rectTexte is the whole answer. gdSelected
  // is removed from the state, so the ground colour handed over is that of the cell and not of the
  // selection.
  if (FGrille.CapturerTexteCellule(rectangle, rectTexte, a, texte, style, couleurTexte,
                                   CouleurFondCellule(etat & ~gdSelected)))
    return rectTexte;
  TCanvas canvas = FGrille.CanvasDessin();
  // A clear brush leaves the ground alone. Painters that fill the cell first and then write over
  // it, such as DrawPicCumul, depend on this.
  if (brosse == bsClear) {
    canvas.SetBrushStyle(bsClear);
  } else {
    canvas.SetBrushColor(CouleurQt(CouleurFondCellule(etat)));
    canvas.FillRect(rectangle);
  }
  canvas.SetFontColor(CouleurQt(CouleurTexteCellule(etat, couleurTexte)));
  return DessinerTexteCellule(rectangle, texte, etat, a, alignement, alignementV, style, odtSansEllipse);
}

// The ground uses the state with gdNotEditable added, so an editable fixed cell has the same
// ground as one that is not: entry 2 of CouleursEtats instead of 6. What tells them apart is the
// input field painted at the end for the editable one.
QRect TPeintresCellules::DrawFixedCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                       TAlignment alignement, TFontStyles style, TColor couleurTexte,
                                       TBrushStyle brosse) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawFixedCell"_qs);
  const int32_t p = FGrille.MargeCellule();
  QRect rectTexte;
  if (FGrille.CapturerTexteCellule(rectangle, rectTexte, p, texte, style, couleurTexte,
                                   CouleurFondCellule((etat & ~gdSelected) | gdNotEditable)))
    return rectTexte;
  TCanvas canvas = FGrille.CanvasDessin();
  canvas.SetFontColor(CouleurQt(CouleurTexteCellule(etat, couleurTexte)));
  if (brosse == bsClear) {
    canvas.SetBrushStyle(bsClear);
  } else {
    canvas.SetBrushColor(CouleurQt(CouleurFondCellule(etat | gdNotEditable)));
    canvas.FillRect(rectangle);
  }
  // Reached with the ground already painted, or left alone for a clear brush. Just an editable
  // cell with a real brush goes on to DessinerChampSaisie, and the brush colour read there is the
  // ground set a few lines above, so that order has to be kept.
  if ((etat & gdNotEditable) || brosse == bsClear)
    return DessinerTexteCellule(rectangle, texte, etat, p, alignement, kAlignementHaut, style, odtSansEllipse);
  return DessinerChampSaisie(rectangle, texte, etat, CouleurRGB(canvas.BrushColor().rgb() & 0xFFFFFF), alignement,
                             couleurTexte, style);
}

// Gives a cell the look of an input field: couleurFond shows as a band above and below, and the
// field lies between them. A selected cell has no bands and is filled whole with
// FCouleurSelection, which is read as it stands.
QRect TPeintresCellules::DessinerChampSaisie(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                             TColor couleurFond, TAlignment alignement, TColor couleurTexte,
                                             TFontStyles style) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DessinerChampSaisie"_qs);
  const int32_t p = FGrille.MargeCellule();
  QRect rectTexte;
  if (FGrille.CapturerTexteCellule(rectangle, rectTexte, p, texte, style, couleurTexte, couleurFond)) return rectTexte;
  TCanvas canvas = FGrille.CanvasDessin();
  if (etat & gdSelected) {
    canvas.SetBrushColor(CouleurQt(FCouleurSelection));
    canvas.FillRect(rectangle);
  } else {
    // The field colour fills the whole cell first and the bands are laid over it, each as tall as
    // the cell margin. For a cell at 100, 24 pixels tall, with a margin of 4, they cover 100 to
    // 103 and 120 to 123.
    canvas.SetBrushColor(CouleurQt(CouleurFondSaisie(false)));
    canvas.FillRect(rectangle);
    canvas.SetBrushColor(CouleurQt(couleurFond));
    canvas.FillRect(QRect(rectangle.left(), rectangle.top(), rectangle.width(), p));
    canvas.FillRect(QRect(rectangle.left(), rectangle.bottom() + 1 - p, rectangle.width(), p));
  }
  // An empty text answers a zero-width rectangle with the cell's height, so that the caller gets a
  // position and a height and not a null rectangle.
  if (texte.isEmpty()) return {rectangle.left(), rectangle.top(), 0, rectangle.height()};
  canvas.SetFontColor(CouleurQt(CouleurTexteCellule(etat, couleurTexte)));
  canvas.SetBrushStyle(bsClear);
  return DessinerTexteCellule(rectangle, texte, etat, p, alignement, kAlignementHaut, style, odtSansEllipse);
}

// Fills the ground and nothing else. The brush style found on entry is put back, so a caller
// working with a clear brush keeps it; the brush colour, however, stays that of the cell. With no
// handle to paint on, the method does nothing.
void TPeintresCellules::FillStdCell(const QRect& rectangle, TListVelmoDrawState etat) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"FillStdCell"_qs);
  if (FGrille.CanvasSansHandle()) return;
  TCanvas canvas = FGrille.CanvasDessin();
  const TBrushStyle style = canvas.BrushStyle();
  canvas.SetBrushColor(CouleurQt(CouleurFondCellule(etat)));
  canvas.FillRect(rectangle);
  canvas.SetBrushStyle(style);
}

// Ground and font colour come from the shade pair and not from etat, so a selected cell keeps the
// same ground. Both are put on the canvas before the capture test, and therefore stay there even
// when the text is merely captured.
QRect TPeintresCellules::DrawShadeCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                       TAlignment alignement, TFontStyles style, int32_t marge) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawShadeCell"_qs);
  const int32_t a = marge == -1 ? FGrille.MargeCellule() : FGrille.MettreAEchelleListe(marge);
  TCanvas canvas = FGrille.CanvasDessin();
  canvas.SetBrushColor(CouleurQt(CouleurFondOmbre()));
  canvas.SetFontColor(CouleurQt(CouleurTexteOmbre()));
  QRect rectTexte;
  if (FGrille.CapturerTexteCellule(rectangle, rectTexte, a, texte, style, CouleurTexteOmbre(), CouleurFondOmbre()))
    return rectTexte;
  canvas.FillRect(rectangle);
  return DessinerTexteCellule(rectangle, texte, etat, a, alignement, kAlignementHaut, style, odtSansEllipse);
}

QRect TPeintresCellules::DrawDeactivatedCell(const QRect& rectangle) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawDeactivatedCell"_qs);
  if (FGrille.CanvasSansHandle()) return {rectangle.left(), rectangle.top(), 0, rectangle.height()};
  TCanvas canvas = FGrille.CanvasDessin();
  const TGardeEtatCanvas garde(canvas);
  canvas.SetBrushColor(CouleurQt(CouleurFondDesactive()));
  canvas.FillRect(rectangle);
  // The dash is centred for both parities. A cell of 20 pixels from 0 gives x = 10 and fin = 14,
  // hence 8 pixels from 6 to 13; one of 21 gives fin = 15, hence 9 pixels from 6 to 14. Either way
  // 6 pixels stay free on each side.
  const int32_t x = rectangle.left() + rectangle.width() / 2;
  const int32_t y = rectangle.top() + rectangle.height() / 2;
  const int32_t fin = (rectangle.width() % 2) != 0 ? x + 5 : x + 4;
  canvas.SetPenColor(CouleurQt(CouleurTrait()));
  canvas.SetPenStyle(psSolid);
  canvas.SetPenWidth(1);
  // Up to fin, not included.
  canvas.MoveTo(x - 4, y);
  canvas.LineTo(fin - 1, y);
  return {x - 4, y, fin - (x - 4), 1};
}

// Shrinks a picture that is too large, keeping its proportions, and never enlarges a small one. A
// 40 by 20 picture in a zone of 20 by 20 becomes 20 by 10, placed 5 pixels down. The place is
// answered even when there is no canvas to paint on, which lets a caller measure with it.
QRect TPeintresCellules::DessinerImageCellule(const QRect& zone, const QImage& image) {
  if (image.isNull() || zone.isEmpty()) return {zone.left(), zone.top(), 0, zone.height()};
  QSize taille = image.size();
  if (taille.height() > zone.height() || taille.width() > zone.width())
    taille = taille.scaled(zone.size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
  const QRect place(zone.left() + (zone.width() - taille.width()) / 2,
                    zone.top() + (zone.height() - taille.height()) / 2, taille.width(), taille.height());
  // The export canvas comes first when there is one, so the picture goes to it and not to the
  // screen. StretchDraw is kept for the shrunk picture; at its own size it is copied as it is.
  if (FGrille.CanvasExportCSV()) {
    if (taille == image.size()) {
      FGrille.CanvasExportCSV()->Draw(place.left(), place.top(), image);
    } else {
      FGrille.CanvasExportCSV()->StretchDraw(place, image);
    }
  } else if (!FGrille.CanvasSansHandle()) {
    TCanvas canvas = FGrille.CanvasDessin();
    if (taille == image.size()) {
      canvas.Draw(place.left(), place.top(), image);
    } else {
      canvas.StretchDraw(place, image);
    }
  }
  return place;
}

// Shared by the cell and title check marks. The mark is centred in an area of DefaultRowHeight
// from the top of the cell, so in a taller row it stays level with the first line. Without a name
// or a cached picture that area is the answer; otherwise it is the place of the picture.
QRect TPeintresCellules::DessinerCoche(const QRect& rectangle, TypeCocheSelec coche, bool petit) {
  // In a grid with a check column, a cell that starts within the width of column 0 has its ground
  // repainted with the list colour before the mark. Elsewhere the ground is left to the caller.
  if (FGrille.AvecColonneCoche() && FGrille.Geometrie().ColCount > 0 && rectangle.left() < FGrille.GetColWidths(0) &&
      !FGrille.CanvasSansHandle()) {
    TCanvas canvas = FGrille.CanvasDessin();
    canvas.SetBrushColor(CouleurQt(FGrille.CouleurFond()));
    canvas.FillRect(rectangle);
  }
  const QRect resultat(rectangle.left(), rectangle.top(), rectangle.width(), FGrille.Geometrie().DefaultRowHeight);
  const QString nom = NomImageCoche(coche, petit);
  if (nom.isEmpty()) return resultat;
  const TGraphic* image = ImageDuCache(nom);
  if (!image) return resultat;
  return DessinerImageCellule(resultat, image->Image());
}

QRect TPeintresCellules::DrawStdCoche(const QRect& rectangle, TypeCocheSelec coche, bool petit) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawStdCoche"_qs);
  return DessinerCoche(rectangle, coche, petit);
}

QRect TPeintresCellules::DrawStdCocheTitle(const QRect& rectangle, TypeCocheSelec coche) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawStdCocheTitle"_qs);
  return DessinerCoche(rectangle, coche, false);
}

// Height a cell needs for its text wrapped to largeur less both margins, in the canvas's current
// font, so the cell's font has to be set before the call.
int32_t TPeintresCellules::HauteurTexteCellule(int32_t largeur, const QString& texte) {
  const int32_t p = FGrille.MargeCellule();
  const QFont police = FGrille.CanvasDessin().Font();
  int32_t h = TailleTexteRect(&police, texte, QRect(0, 0, std::max(largeur - 2 * p, 1), 1), DT_WORDBREAK | DT_NOPREFIX,
                              FGrille.Resolution())
                  .height();
  // One line adds a single margin, more lines add two. With a margin of 4 and lines of 16, one
  // line gives 20 and two give 32 + 8 = 40. The result is never below DefaultRowHeight.
  h += h < 2 * FGrille.HauteurTexte() ? p : 2 * p;
  return std::max(h, FGrille.Geometrie().DefaultRowHeight);
}

// Computes where an editor goes in a cell: the cell's rectangle, moved right for a group row's
// indentation, then reduced to one line of text when a margin is given. A margin of 0 or less
// leaves the full height and width.
QRect TOrvaneListe::RectangleEditeur(int32_t col, int32_t row, int32_t marge) {
  QRect r = CellRect(col, row, true);
  TypeInfoCumul cumul;
  // Fixed rows have no article, and the 0 given to them here skips the group-row test. That test
  // also leaves out the check column and rows whose level has reached LevelMax.
  const Cardinal numero = row >= d->FGeometrie.FixedRows ? NumeroArticleDeLigne(LigneDeRow(row)) : 0;
  if (numero != 0 && d->FInterfaceur && d->FInterfaceur->GetInfosCumul(numero, cumul) && cumul.Level < cumul.LevelMax &&
      !(col == 0 && d->FAvecColonneCoche)) {
    const int32_t indentation = IndentationCumul(cumul, true);
    // These two kinds of group row are edited across the grid, from the indentation to its right
    // edge, whatever column was asked.
    if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcTitre) {
      r.setLeft(indentation);
      r.setRight(width() - 1);
    } else {
      // In the other kinds the indentation concerns the column that carries the level: the custom
      // one, or, when that index is negative, the one matching the level. With one fixed column,
      // level 2 gives column 1 + 2 - 1 = 2. For dcLigneCustom each column qualifies, but the left
      // edge moves just where the indentation falls inside the cell.
      const bool colonneDuNiveau = cumul.DessinCumul == dcLigneCustom || cumul.CustomColIndex == col ||
                                   (cumul.CustomColIndex < 0 && col == d->FGeometrie.FixedCols + cumul.Level - 1);
      if (colonneDuNiveau && indentation > r.left() && indentation <= r.right()) r.setLeft(indentation);
    }
  }
  // While AjusterRectSurCellule is at work the cell is whitened first. This uses the full
  // rectangle, so it has to come before the margin cuts it down to one line.
  if (d->FAjustementSurCellule && !CanvasSansHandle()) {
    TCanvas canvas = CanvasDessin();
    canvas.SetBrushColor(Qt::white);
    canvas.FillRect(r);
  }
  if (marge > 0) {
    const int32_t h = HauteurTexte();
    // The line sits at the margin if there is room for one below it too, and is centred otherwise.
    // With h = 16 and a margin of 3, a cell of 24 puts it 3 pixels down; a cell of 20 puts it (20
    // - 16) / 2 = 2 down.
    if (r.height() >= h + 2 * marge) {
      r.setTop(r.top() + marge);
    } else {
      r.setTop(r.top() + (r.height() - h) / 2);
    }
    r.adjust(marge, 0, -marge, 0);
    r.setHeight(h);
  }
  return r;
}

// Replaces a rectangle by the editor place of the cell under its centre. A centre outside the
// cells answers false and leaves the rectangle untouched. FAjustementSurCellule is raised just
// around the call, because RectangleEditeur whitens the cell when it sees the flag.
bool TOrvaneListe::AjusterRectSurCellule(QRect& rectangle, int32_t marge) {
  const TListCoord cellule = MouseCoord(rectangle.center().x(), rectangle.center().y());
  if (cellule.X < 0 || cellule.Y < 0) return false;
  d->FAjustementSurCellule = true;
  rectangle = RectangleEditeur(cellule.X, cellule.Y, marge);
  d->FAjustementSurCellule = false;
  return true;
}

TColor TPeintresCellules::CouleurFondOmbre() const { return FGrille.Couleur(27); }
TColor TPeintresCellules::CouleurTexteOmbre() const { return FGrille.Couleur(12); }
TColor TPeintresCellules::CouleurFondDesactive() const { return FGrille.Couleur(4); }

// --- Group-row levels, totals and alternate rows

TColor TPeintresCellules::CouleurCumul(TListVelmoDrawState etat, int32_t niveau, int32_t niveauMax) {
  if (etat & gdSelected) return CouleurSelectionListe();
  // A niveauMax of -1 stands for the grid's own number of levels. From the last level on, a row is
  // coloured as an ordinary cell that cannot be edited, not as a group.
  if (niveauMax == -1) niveauMax = FGrille.NombreNiveaux();
  if (niveauMax > 0 && niveau >= niveauMax) return CouleurFondCellule(etat | gdNotEditable);
  const auto& gris = NuancesDeGris();
  // The fewer the levels, the lighter the first one: level 1 of 2 is light, level 1 of 4 is medium
  // and level 1 of 7 is dark. Deeper levels then go down to the greys, gris[1] first and gris[2]
  // for the rest.
  if (niveauMax <= 2) return FGrille.JeuCouleurs().CouleurClaire;
  if (niveauMax <= 5) {
    switch (niveau) {
      case 1: return FGrille.JeuCouleurs().CouleurMoyen;
      case 2: return FGrille.JeuCouleurs().CouleurClaire;
      case 3: return gris[1];
      default: return gris[2];
    }
  }
  switch (niveau) {
    case 1: return FGrille.JeuCouleurs().CouleurFoncee;
    case 2: return FGrille.JeuCouleurs().CouleurMoyen;
    case 3: return FGrille.JeuCouleurs().CouleurClaire;
    case 4: return gris[1];
    default: return gris[2];
  }
}

// The text colour is derived from the ground that CouleurCumul gives for the same arguments, so a
// change to the level colours carries the text along with it.
TColor TPeintresCellules::CouleurTexteCumul(TListVelmoDrawState etat, int32_t niveau, int32_t niveauMax) {
  if (etat & gdSelected) return clHighlightText;
  return CouleurTexteContrastee(CouleurCumul(etat, niveau, niveauMax));
}

// Answers the ground first and the text colour second. It is const and so cannot refresh the
// selection colour: a selected total takes FCouleurSelection as last computed.
std::pair<TColor, TColor> TPeintresCellules::CouleursTotal(TListVelmoDrawState etat, TypeTotalStyle style) const {
  if (etat & gdSelected) return {FCouleurSelection, clHighlightText};
  const auto& gris = NuancesDeGris();
  // The alternate states pick one of three greys: dark ones for a dark total.
  const size_t rang = (etat & gdAlternate1) ? 0 : (etat & gdAlternate2) ? 1 : 2;
  // Dark and light totals read the greys from opposite ends. For gdAlternate2, rang is 1: the dark
  // total takes gris[7] with white text, the light one gris[3] with black. Indices 2 to 4 and 6 to
  // 8 are used in all, so the palette needs at least nine greys.
  if (style == tsDarkTotal) return {gris[8 - rang], clWhite};
  return {gris[2 + rang], clBlack};
}

// Adds the alternate flag and keeps the other flags of the state. Counting starts after the fixed
// rows: with two of them, row 2 gets gdAlternate1, row 3 gdAlternate2 and row 4 gdAlternate1
// again.
TListVelmoDrawState TOrvaneListe::EtatAlterne(int32_t row, TListVelmoDrawState etat) const {
  return static_cast<TListVelmoDrawState>(etat |
                                          (((row - d->FGeometrie.FixedRows) % 2) == 0 ? gdAlternate1 : gdAlternate2));
}

QRect TPeintresCellules::DrawStdCumul(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                      int32_t niveau, int32_t niveauMax, TAlignment alignement, TFontStyles style,
                                      TColor couleurTexte) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawStdCumul"_qs);
  // The captured colours are those of the level, worked out without the selection, so what is
  // handed over does not depend on the row being selected.
  const TListVelmoDrawState sansSelection = etat & ~gdSelected;
  QRect rectTexte;
  if (FGrille.CapturerTexteCellule(rectangle, rectTexte, 0, texte, style,
                                   CouleurTexteCumul(sansSelection, niveau, niveauMax),
                                   CouleurCumul(sansSelection, niveau, niveauMax)))
    return rectTexte;
  TCanvas canvas = FGrille.CanvasDessin();
  const QColor fond = CouleurQt(CouleurCumul(etat, niveau, niveauMax));
  canvas.SetBrushColor(fond);
  canvas.FillRect(rectangle);
  // In this painter 0, and not clNone, means that no text colour was asked; the contrasted colour
  // of the level is used then.
  canvas.SetFontColor(CouleurQt(couleurTexte != 0 ? couleurTexte : CouleurTexteCumul(etat, niveau, niveauMax)));
  if (texte.isEmpty()) return {rectangle.left(), rectangle.top(), 0, rectangle.height()};
  // The text goes over the fill with a clear brush, and the ground colour is put back on the brush
  // afterwards, so the caller does not inherit the clear brush from this painter.
  canvas.SetBrushStyle(bsClear);
  const QRect r = DessinerTexteCellule(rectangle, texte, 0, FGrille.MargeCellule(), alignement, kAlignementHaut, style,
                                       odtUneLigne | odtSansEllipse);
  canvas.SetBrushColor(fond);
  return r;
}

// An input field whose bands show the colour of the group level. gdSelected is removed when that
// colour is asked, as CouleurCumul would answer the selection colour instead; the selection itself
// is left to DessinerChampSaisie.
QRect TPeintresCellules::DrawEditableCumul(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                           TAlignment alignement, int32_t niveau, int32_t niveauMax,
                                           TFontStyles style) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawEditableCumul"_qs);
  return DessinerChampSaisie(rectangle, texte, etat, CouleurCumul(etat & ~gdSelected, niveau, niveauMax), alignement,
                             CouleurTexteCellule(etat, clBlack), style);
}

QRect TPeintresCellules::DrawTotalCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                       TAlignment alignement, TypeTotalStyle styleTotal, TFontStyles style,
                                       TColor couleurTexte) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawTotalCell"_qs);
  auto [fond, couleur] = CouleursTotal(etat, styleTotal);
  // A colour given by the caller replaces that of the total's style, in a selected cell as well.
  // It is settled before the capture, so the captured text has it too.
  if (couleurTexte != clNone) couleur = couleurTexte;
  const int32_t p = FGrille.MargeCellule();
  QRect rectTexte;
  if (FGrille.CapturerTexteCellule(rectangle, rectTexte, p, texte, style, couleur, fond)) return rectTexte;
  TCanvas canvas = FGrille.CanvasDessin();
  canvas.SetBrushColor(CouleurQt(fond));
  canvas.FillRect(rectangle);
  canvas.SetFontColor(CouleurQt(couleur));
  return DessinerTexteCellule(rectangle, texte, etat, p, alignement, kAlignementHaut, style, odtSansEllipse);
}

QRect TPeintresCellules::DrawEditableTotalCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                                               TAlignment alignement, TypeTotalStyle styleTotal, TFontStyles style,
                                               TColor couleurTexte) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawEditableTotalCell"_qs);
  const TColor fond = CouleursTotal(etat, styleTotal).first;
  // The text lies on the field and not on the grey of the total, so its default is the ordinary
  // cell text colour; CouleursTotal serves here for the bands alone.
  const TColor couleur = couleurTexte != clNone ? couleurTexte : CouleurTexteCellule(etat, clNone);
  return DessinerChampSaisie(rectangle, texte, etat, fond, alignement, couleur, style);
}

// --- Pictures, glyphs and titles

void TPeintresCellules::AjouterHintDessin(const QRect& rectangle, const QString& texte, bool picto) {
  // Appends without looking for an earlier entry: painting the same glyph twice adds its hint
  // twice.
  FDrawHints.push_back({picto, texte, rectangle});
}

// The normal side is the text height plus two picture margins, limited to the cell's height. With
// 16 and a margin of 2 it is 20; rMoyen then gives 15 and rPetit 10. In a cell 18 high they become
// 18, 13 and 9. rGrand ignores the text and takes the smaller side of the cell.
int32_t TPeintresCellules::CoteGlyphe(const QRect& rectangle, TypeOrvaFontRatio ratio) const {
  const int32_t normal = std::min(2 * FGrille.MargeImage() + FGrille.HauteurTexte(), rectangle.height());
  switch (ratio) {
    case rGrand: return std::min(rectangle.height(), rectangle.width());
    case rMoyen: return normal * 3 / 4;
    case rPetit: return normal / 2;
    default: return normal;
  }
}

QRect TPeintresCellules::DrawOrvaFontType(const QRect& rectangle, const TypeInfoChar& glyphe, TListVelmoDrawState etat,
                                          TAlignment alignementH, TVerticalAlignment alignementV, TColor couleurFond) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawOrvaFontType"_qs);
  if (FGrille.CanvasSansHandle()) return {rectangle.left(), rectangle.top(), 0, rectangle.height()};
  // The colours are settled on a copy, so the caller's glyph can be used again for a cell in
  // another state.
  TypeInfoChar g = glyphe;
  // A glyph with no ground of its own lies on the cell, and takes the selection's text colour with
  // it. One that has its own ground keeps its unselected colour, since the selection colour does
  // not show behind it; the outline below marks it as selected instead.
  if (g.BkgColor == clNone) {
    g.FontColor = CouleurTexteCellule(etat, g.FontColor);
    if (etat & gdSelected) g.UpdateSuperposition(g.FSuperposition, fcBaseColor, g.FSupVAlign);
  } else {
    g.FontColor = CouleurTexteCellule(etat & ~gdSelected, g.FontColor);
  }
  if (couleurFond == clNone) couleurFond = CouleurFondCellule(etat);
  const int32_t cote = CoteGlyphe(rectangle, g.FRatio);
  const QRect place = RectAligne(cote, cote, rectangle, alignementH, alignementV);
  TCanvas canvas = FGrille.CanvasDessin();
  DessinerInfoChar(canvas, place, g, kAlignementCentre, kAlignementCentre, couleurFond);
  // The outline runs one pixel outside the glyph's square, with a clear brush so that the glyph
  // just painted is not filled over.
  if (g.BkgColor != clNone && (etat & gdSelected)) {
    const TGardeEtatCanvas garde(canvas);
    canvas.SetBrushStyle(bsClear);
    canvas.SetPenStyle(psSolid);
    canvas.SetPenColor(CouleurQt(clHighlightText));
    canvas.Rectangle(place.adjusted(-1, -1, 1, 1));
  }
  if (g.Initialized() && !g.HintCommentaire.isEmpty()) AjouterHintDessin(place, g.HintCommentaire, true);
  return place;
}

// Stands in for PeindreImageCellule when there is no handle to paint on: picture and text are
// placed one after the other from the left, x being the next free position. No width is checked
// and nothing is shrunk. The order is that of the painted cell: text first for a picture on the
// right, or a centred one unless its text is right-aligned.
TRectsImageCellule TPeintresCellules::CapturerImageCellule(const QRect& rectangle, const TGraphic* image,
                                                           const TypeInfoChar* glyphe, TAlignment alignementImage,
                                                           const QString& texte, TAlignment alignementTexte,
                                                           TFontStyles style, TColor couleurTexte) {
  TRectsImageCellule resultat;
  const int32_t q = FGrille.MargeImage();
  const bool texteAvant = alignementImage == kAlignementDroite ||
                          (alignementImage == kAlignementCentre && alignementTexte != kAlignementDroite);
  int32_t x = rectangle.left();
  // A leading text starts at the cell's edge with the cell margin; one that follows the picture
  // starts one picture margin after x. A blank text leaves x where it was, so a picture after it
  // goes to the left edge.
  const auto capturerTexte = [&](bool premier) {
    QRect r = rectangle;
    if (!premier) r.setLeft(x + q);
    FGrille.CapturerTexteCellule(r, resultat.Texte, premier ? FGrille.MargeCellule() : 0, texte, style, couleurTexte,
                                 clNone);
    if (TexteSansBlancs(texte).isEmpty()) return;
    x = resultat.Texte.right() + 1;
  };
  // Moves x past the picture and one margin; the text adds another. A 16-pixel picture at 0 with a
  // margin of 2 therefore puts the text zone at 20. An empty picture with no glyph leaves x alone.
  const auto capturerImage = [&] {
    if (image && !image->Vide()) {
      if (FGrille.CanvasExportCSV()) FGrille.CanvasExportCSV()->Draw(x, rectangle.top(), image->Image());
      resultat.Image = QRect(x, rectangle.top(), image->Largeur(), image->Hauteur());
      x += image->Largeur() + q;
    } else if (glyphe && glyphe->Initialized()) {
      const int32_t cote = rectangle.height() + q;
      resultat.Image = QRect(x, rectangle.top(), cote, cote);
      // What a glyph hands over depends on the export: for hints its rectangle, for a size
      // calculation nothing beyond the room it takes, and in the other modes its hint comment,
      // given as text in place of the drawing.
      if (FGrille.CanvasExportCSV() && FGrille.CanvasExportCSV()->ModeExport() == meHint) {
        FGrille.CanvasExportCSV()->AjouterRect(resultat.Image);
      } else if (FGrille.CanvasExportCSV() && FGrille.CanvasExportCSV()->ModeExport() != meCalcSize) {
        FGrille.CanvasExportCSV()->CapturerTexte(x, rectangle.top(), glyphe->HintCommentaire);
      }
      x += cote;
    }
  };
  if (texteAvant) {
    capturerTexte(true);
    capturerImage();
  } else {
    capturerImage();
    capturerTexte(false);
  }
  return resultat;
}

// Common body of the cells with a picture or a glyph. It goes one of four ways: capture when there
// is no handle, DrawStdCell when there is neither picture nor glyph, picture and text side by
// side, or the picture alone when the text is blank. image is tried first, and glyphe serves when
// it is null or empty.
TRectsImageCellule TPeintresCellules::PeindreImageCellule(const QRect& rectangle, const TGraphic* image,
                                                          const TypeInfoChar* glyphe, TListVelmoDrawState etat,
                                                          TAlignment alignementImage, TVerticalAlignment alignementV,
                                                          const QString& texte, TAlignment alignementTexte,
                                                          TFontStyles style, TColor couleurTexte, TBrushStyle brosse) {
  if (FGrille.CanvasSansHandle())
    return CapturerImageCellule(rectangle, image, glyphe, alignementImage, texte, alignementTexte, style, couleurTexte);
  TRectsImageCellule resultat;
  const bool avecImage = image && !image->Vide();
  if (!avecImage && !(glyphe && glyphe->Initialized())) {
    resultat.Texte = DrawStdCell(rectangle, texte, etat, alignementTexte, style, couleurTexte, brosse);
    return resultat;
  }
  if (brosse != bsClear) FillStdCell(rectangle, etat);
  const int32_t p = FGrille.MargeCellule();
  const int32_t q = FGrille.MargeImage();
  QRect place = rectangle.adjusted(0, 1, 0, -1);
  int32_t pw = 0;
  if (avecImage) {
    pw = image->Largeur();
    // A picture taller than the cell will be shrunk, so the width reserved for it shrinks in
    // proportion: 64 by 48 in a cell 24 high needs 32. The product is made in 64 bits to stay
    // clear of an overflow.
    if (image->Hauteur() > rectangle.height() && !rectangle.isEmpty())
      pw = static_cast<int32_t>(static_cast<int64_t>(pw) * rectangle.height() / image->Hauteur());
  } else {
    pw = std::min(2 * q + FGrille.HauteurTexte(), place.height());
  }
  // glyphe can be dereferenced here without a test: the method has already returned if there was
  // neither a picture nor an initialized glyph.
  const auto peindreImage = [&](const QRect& zone, TAlignment alignement) {
    if (avecImage) return DessinerGraphicAjuste(FGrille.CanvasDessin(), zone, *image, alignement, alignementV);
    return DrawOrvaFontType(zone, *glyphe, etat, alignement, alignementV, clNone);
  };
  if (!TexteSansBlancs(texte).isEmpty()) {
    TCanvas canvas = FGrille.CanvasDessin();
    QFont police = canvas.Font();
    AppliquerStylesPolice(police, style);
    const QSize te = TailleTexte(police, texte, FGrille.Resolution());
    // The two outer margins plus the gap between picture and text. With margins of 4 and 2 that is
    // 10, so a 16-pixel picture and a 50-pixel text need 76. In a cell of 70 NonContenu is set and
    // the picture is limited to 70 * 2 / 3 = 46, which leaves the text a share.
    const int32_t gp = 2 * p + q;
    resultat.NonContenu = rectangle.width() < pw + te.width() + gp;
    if (resultat.NonContenu) pw = std::min(pw, rectangle.width() * 2 / 3);
    QRect zoneImage = place;
    QRect zoneTexte = rectangle;
    TAlignment alignement = alignementTexte;
    const int32_t droite = rectangle.right() + 1;
    if (alignementImage == kAlignementGauche) {
      zoneImage.setLeft(rectangle.left() + p);
      zoneImage.setWidth(pw);
      zoneTexte.setLeft(zoneImage.right() + 1 + q);
      zoneTexte.setRight(droite - p - 1);
    } else if (alignementImage == kAlignementDroite) {
      zoneImage.setLeft(droite - p - pw);
      zoneImage.setWidth(pw);
      zoneTexte.setLeft(rectangle.left() + p);
      zoneTexte.setRight(zoneImage.left() - q - 1);
    } else {
      // Centres picture and text as one group. In a cell of 100 from 0, a text of 40, a picture of
      // 16 and a gap of 2 give x = 21. With a right-aligned text the picture is at 21 and the text
      // starts at 39; otherwise the text ends at 60 and the picture starts at 63. The alignment is
      // changed so that the text rests against the picture.
      const int32_t tw = std::min(te.width(), rectangle.width() - pw - gp);
      const int32_t x = (rectangle.width() - tw - pw - q) / 2 + rectangle.left();
      if (alignementTexte == kAlignementDroite) {
        zoneImage.setLeft(x);
        zoneImage.setWidth(pw);
        zoneTexte.setLeft(zoneImage.right() + 1 + q);
        zoneTexte.setRight(droite - p - 1);
        alignement = kAlignementGauche;
      } else {
        zoneTexte.setLeft(rectangle.left() + p);
        zoneTexte.setRight(x + tw - 1);
        zoneImage.setLeft(x + tw + q);
        zoneImage.setWidth(pw);
        alignement = kAlignementDroite;
      }
    }
    // An editable fixed cell first gets its whole ground with an empty text. The text is then
    // painted without gdFixed, as DrawStdCell would otherwise send it to DrawFixedCell and lose
    // the vertical alignment and the zero margin.
    if ((etat & gdFixed) && !(etat & gdNotEditable))
      DrawFixedCell(rectangle, QString(), etat, alignementTexte, style, couleurTexte, brosse);
    resultat.Texte =
        DrawStdCell(zoneTexte, texte, etat & ~gdFixed, alignement, style, couleurTexte, brosse, alignementV, 0);
    resultat.Image = peindreImage(zoneImage, kAlignementGauche);
    return resultat;
  }
  // Without text the picture keeps the cell margin if it can, or half of the free width if that is
  // smaller: a 16-pixel picture in a cell of 20 with a margin of 4 is set in by 2. The outer max
  // keeps the inset from going negative.
  pw = std::min(pw, place.width());
  const int32_t retrait = std::max(std::min(p, (rectangle.width() - pw) / 2), 0);
  resultat.Image = peindreImage(rectangle.adjusted(retrait, 1, -retrait, -1), alignementImage);
  return resultat;
}

TRectsImageCellule TPeintresCellules::DrawPicCell(const QRect& rectangle, const TGraphic* image,
                                                  TListVelmoDrawState etat, TAlignment alignementImage,
                                                  TVerticalAlignment alignementV, const QString& texte,
                                                  TAlignment alignementTexte, TFontStyles style, TColor couleurTexte,
                                                  TBrushStyle brosse) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawPicCell"_qs);
  return PeindreImageCellule(rectangle, image, nullptr, etat, alignementImage, alignementV, texte, alignementTexte,
                             style, couleurTexte, brosse);
}

TRectsImageCellule TPeintresCellules::DrawOrvaFontCell(const QRect& rectangle, const TypeInfoChar& glyphe,
                                                       TListVelmoDrawState etat, TAlignment alignementImage,
                                                       TVerticalAlignment alignementV, const QString& texte,
                                                       TAlignment alignementTexte, TFontStyles style,
                                                       TColor couleurTexte, TBrushStyle brosse) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawOrvaFontCell"_qs);
  return PeindreImageCellule(rectangle, nullptr, &glyphe, etat, alignementImage, alignementV, texte, alignementTexte,
                             style, couleurTexte, brosse);
}

TRectsImageCellule TPeintresCellules::DrawPicShadeCell(const QRect& rectangle, const TGraphic* image,
                                                       TAlignment alignementImage, TVerticalAlignment alignementV,
                                                       TListVelmoDrawState etat, const QString& texte,
                                                       TAlignment alignementTexte, TFontStyles style, int32_t marge) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawPicShadeCell"_qs);
  // Without a picture this is an ordinary shade cell, and Image is an empty rectangle at the
  // cell's corner.
  if (!image || image->Vide()) {
    TRectsImageCellule resultat;
    resultat.Texte = DrawShadeCell(rectangle, texte, etat, alignementTexte, style, marge);
    resultat.Image = QRect(rectangle.left(), rectangle.top(), 0, 0);
    return resultat;
  }
  // Two passes: the shade ground with an empty text, then picture and text with bsClear so that
  // the ground is not filled again. The second pass gets a state of 0, which keeps the selection
  // and fixed-cell colours out of it.
  DrawShadeCell(rectangle, QString(), etat, alignementTexte, style, marge);
  return PeindreImageCellule(rectangle, image, nullptr, 0, alignementImage, alignementV, texte, alignementTexte, style,
                             CouleurTexteOmbre(), bsClear);
}

TRectsImageCellule TPeintresCellules::DrawPicCumul(const QRect& rectangle, const TGraphic* image,
                                                   TAlignment alignementImage, TVerticalAlignment alignementV,
                                                   TListVelmoDrawState etat, const QString& texte, int32_t niveau,
                                                   int32_t niveauMax, TAlignment alignementTexte) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawPicCumul"_qs);
  // The ground of the group level is painted first with no text. bsClear in the second pass keeps
  // it from being replaced by the ground of an ordinary cell.
  DrawStdCumul(rectangle, QString(), etat, niveau, niveauMax, alignementTexte, 0);
  return PeindreImageCellule(rectangle, image, nullptr, etat, alignementImage, alignementV, texte, alignementTexte,
                             fsBold, CouleurTexteCellule(etat, clBlack), bsClear);
}

TRectsImageCellule TPeintresCellules::DrawPicEditableCumul(const QRect& rectangle, const TGraphic* image,
                                                           TAlignment alignementImage, TVerticalAlignment alignementV,
                                                           TListVelmoDrawState etat, const QString& texte,
                                                           int32_t niveau, int32_t niveauMax,
                                                           TAlignment alignementTexte, TFontStyles style) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawPicEditableCumul"_qs);
  // Same two passes as DrawPicCumul, with the input field and its level-coloured bands as the
  // ground.
  DrawEditableCumul(rectangle, QString(), etat, alignementTexte, niveau, niveauMax, style);
  return PeindreImageCellule(rectangle, image, nullptr, etat, alignementImage, alignementV, texte, alignementTexte,
                             fsBold, CouleurTexteCellule(etat, clBlack), bsClear);
}

// Comes to entry 2 of CouleursEtats, the ground DrawFixedCell gives to a fixed cell without
// alternate flags, so titles and fixed cells change together.
TColor TPeintresCellules::CouleurFondTitre() const { return CouleurFondCellule(gdFixed | gdNotEditable); }
TColor TPeintresCellules::CouleurTexteTitre() const { return CouleurTexte(true); }

QRect TPeintresCellules::DrawTitleExt(const QRect& rectangle, const QString& texte, TColor couleurCadre,
                                      TAlignment alignement, TVerticalAlignment alignementV) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawTitleExt"_qs);
  QRect rectTexte;
  if (FGrille.CapturerTexteCellule(rectangle, rectTexte, FGrille.MargeCellule(), texte, fsBold, CouleurTexteTitre(),
                                   CouleurFondTitre()))
    return rectTexte;
  TCanvas canvas = FGrille.CanvasDessin();
  QRect r = rectangle;
  // The frame is made of nested fills: the whole rectangle in the frame colour, a smaller one in
  // the line colour, then the ground. Each leaves one pixel of the previous one visible, and the
  // text is laid out in what remains, two pixels in on each side.
  if (couleurCadre != clNone) {
    canvas.SetBrushColor(CouleurQt(couleurCadre));
    canvas.FillRect(r);
    r.adjust(1, 1, -1, -1);
    canvas.SetBrushColor(CouleurQt(CouleurTrait()));
    canvas.FillRect(r);
    r.adjust(1, 1, -1, -1);
  }
  canvas.SetBrushColor(CouleurQt(CouleurFondTitre()));
  canvas.FillRect(r);
  if (texte.isEmpty()) return {rectangle.left(), rectangle.top(), 0, rectangle.height()};
  canvas.SetFontColor(CouleurQt(CouleurTexteTitre()));
  return DessinerTexteCellule(r, texte, gdFixed, -1, alignement, alignementV, fsBold, 0);
}

// Chooses between the long and the short title, then paints it centred. With no short title the
// long one is used, whether it fits or not.
QRect TPeintresCellules::DrawTitle(const QRect& rectangle, const QString& titre, const QString& titreCourt) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawTitle"_qs);
  QString choisi = titre;
  if (!titreCourt.isEmpty()) {
    const QSize etendue = TailleTexte(FGrille.PoliceCanvas(), titre, FGrille.Resolution());
    const bool mesure = FGrille.EstModeCalcSize();
    // When painting, the short title is taken as soon as the long one overflows in width or
    // height. When sizes are being calculated the overflow does not matter: the short one is taken
    // if the columns can be resized or the long one is empty, and the long one is measured
    // otherwise.
    if ((!mesure || (FGrille.Geometrie().Options & goColSizing) || titre.isEmpty()) &&
        (etendue.height() > rectangle.height() || etendue.width() > rectangle.width() || mesure))
      choisi = titreCourt;
  }
  return DrawTitleExt(rectangle, choisi, clNone, kAlignementCentre, kAlignementCentre);
}

// --- Shapes and titles with a picture

QRect TPeintresCellules::PlacerForme(const QRect& rectangle, int32_t largeur, int32_t hauteur, TAlignment alignementH,
                                     TVerticalAlignment alignementV) const {
  // A shape aligned left or right is moved inwards by the cell margin less one scaled pixel, so 3
  // for a margin of 4 at scale 1. A shape wider than the cell is then brought back to its left
  // edge, so that the excess lies on the right.
  const int32_t f = FGrille.MettreAEchelleListe(1);
  QRect place = RectAligne(largeur, hauteur, rectangle, alignementH, alignementV);
  const int32_t decalage = FGrille.MargeCellule() - f;
  if (alignementH == kAlignementGauche) place.translate(decalage, 0);
  if (alignementH == kAlignementDroite) place.translate(-decalage, 0);
  if (place.left() < rectangle.left()) place.moveLeft(rectangle.left());
  return place;
}

// Derived from the default row height and not from the cell, so shapes keep one size in rows of
// different heights. A default of 20 with a factor of 1.25 gives 25, less one scaled pixel above
// and below.
int32_t TPeintresCellules::HauteurForme() const {
  return static_cast<int32_t>(std::lround(FGrille.Geometrie().DefaultRowHeight * FGrille.FacteurTaille())) -
         2 * FGrille.MettreAEchelleListe(1);
}

QRect TPeintresCellules::DrawShapeOrvaFont(const QRect& rectangle, const TypeInfoChar& glyphe, TypeCharShape forme,
                                           const TCtrlColors& couleurs, TypeSurface surface, TypePerimetre perimetre,
                                           TAlignment alignementH, TVerticalAlignment alignementV) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawShapeOrvaFont"_qs);
  if (FGrille.CanvasSansHandle()) return {rectangle.left(), rectangle.top(), 0, rectangle.height()};
  const int32_t cote = HauteurForme();
  const QRect place = PlacerForme(rectangle, cote, cote, alignementH, alignementV);
  DessinerInfoCharDansForme(FGrille.CanvasDessin(), place, glyphe, forme, couleurs, surface, perimetre, false, true);
  if (glyphe.Initialized() && !glyphe.HintCommentaire.isEmpty()) AjouterHintDessin(place, glyphe.HintCommentaire, true);
  return place;
}

QRect TPeintresCellules::DrawShapeText(const QRect& rectangle, const QString& texte, TypeCharShape forme,
                                       const TCtrlColors& couleurs, TypeSurface surface, TypePerimetre perimetre,
                                       TAlignment alignementH, TVerticalAlignment alignementV) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawShapeText"_qs);
  if (FGrille.CanvasSansHandle()) return {rectangle.left(), rectangle.top(), 0, rectangle.height()};
  const int32_t hauteur = HauteurForme();
  int32_t largeur = hauteur;
  TCanvas canvas = FGrille.CanvasDessin();
  // Shapes start as a square. A rectangle or rounded rectangle holding more than one character
  // takes the width its text asks for: this first call, on a trial rectangle at 0, 0, serves for
  // the width of RectForme, and the later one paints at the final place.
  if ((forme == csRect || forme == csRoundRect) && texte.size() > 1)
    largeur = DessinerFormeAvecTexte(canvas, forme, QRect(0, 0, std::max(rectangle.width(), hauteur), hauteur),
                                     couleurs, texte, surface, perimetre, true, true)
                  .RectForme.width();
  const QRect place = PlacerForme(rectangle, largeur, hauteur, alignementH, alignementV);
  DessinerFormeAvecTexte(canvas, forme, place, couleurs, texte, surface, perimetre, false, true);
  return place;
}

// Common body of the titles with a picture or a glyph. The title ground is painted over the whole
// cell first, then the text is chosen and measured in bold, the style titles are painted in, and
// last the position decides how picture and text share the width.
TRectsImageCellule TPeintresCellules::PeindreTitreImage(const QRect& rectangle, const TGraphic* image,
                                                        const TypeInfoChar* glyphe, TPicTextPosition position,
                                                        const QString& titre, const QString& titreCourt) {
  TRectsImageCellule resultat;
  DrawTitleExt(rectangle, QString(), clNone, kAlignementCentre, kAlignementCentre);
  const int32_t g = FGrille.MettreAEchelleListe(3);
  QString t = titre.isEmpty() ? titreCourt : titre;
  QFont gras = FGrille.PoliceCanvas();
  gras.setBold(true);
  QSize te = TailleTexte(gras, t, FGrille.Resolution());
  QSize tailleImage;
  // A picture counts with its own size, each side limited to the cell. A glyph counts as a square
  // as tall as the text, or as tall as the cell when there is no title to go with it.
  if (image && !image->Vide()) {
    tailleImage = image->Image().size().boundedTo(rectangle.size());
  } else {
    tailleImage = QSize(te.height(), te.height());
    if (t.isEmpty()) tailleImage = QSize(rectangle.height(), rectangle.height()).boundedTo(rectangle.size());
  }
  const bool capture = FGrille.CanvasSansHandle();
  if (!t.isEmpty() && !capture) {
    // The long title gives way to the short one when it does not fit beside the picture;
    // NonContenu records that, and CourtNonContenu tells whether the text kept is still too wide.
    // In 100 pixels with a gap of 3 and a picture of 16, a title of 90 needs 109 and is replaced;
    // a short one of 40 needs 59 and fits.
    if (te.width() + g + tailleImage.width() > rectangle.width() && !titreCourt.isEmpty() && t != titreCourt) {
      t = titreCourt;
      te = TailleTexte(gras, t, FGrille.Resolution());
      resultat.NonContenu = true;
    }
    resultat.CourtNonContenu = te.width() + g + tailleImage.width() > rectangle.width();
    const int32_t largeurLibre = rectangle.width() - tailleImage.width() - g;
    if (resultat.CourtNonContenu && rectangle.height() > 2 * te.height() && te.height() < largeurLibre) {
      // Wrapped in the width left beside the picture, no taller than the cell.
      const QSize enveloppe = TailleTexteRect(&gras, t, QRect(0, 0, largeurLibre, rectangle.height()),
                                              DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_NOPREFIX, FGrille.Resolution());
      te = QSize(std::min(enveloppe.width(), largeurLibre), std::min(enveloppe.height(), rectangle.height()));
    }
    // With less than two text heights of width left, the title is dropped. The position is changed
    // as well, so that the branch for an empty text centres the picture instead of keeping it at
    // one side.
    if (largeurLibre < 2 * FGrille.HauteurTexte()) {
      t.clear();
      position = ptpCenterPicLeftTxt;
    }
  }
  // Paints the picture, or else the glyph, in the zone given and answers its place. On an export
  // canvas the picture goes to the zone's corner and the answer has the limited size computed
  // above. The glyph is copied because its missing colours are filled in with those of a title.
  const auto peindre = [&](const QRect& zone, TAlignment alignement) {
    if (image && !image->Vide()) {
      if (FGrille.CanvasExportCSV()) {
        FGrille.CanvasExportCSV()->Draw(zone.left(), zone.top(), image->Image());
        return QRect(zone.topLeft(), tailleImage);
      }
      return DessinerGraphicAjuste(FGrille.CanvasDessin(), zone, *image, alignement, kAlignementCentre);
    }
    if (!glyphe) return QRect();
    TypeInfoChar copie = *glyphe;
    if (copie.SuperposClr == fcNone) copie.UpdateSuperposition(copie.FSuperposition, fcBaseColor, copie.FSupVAlign);
    if (copie.FontColor == clNone) copie.FontColor = CouleurTexteTitre();
    return DrawOrvaFontType(zone, copie, gdFixed | gdNotEditable, alignement, kAlignementCentre, CouleurFondTitre());
  };
  const int32_t droite = rectangle.right() + 1;
  // Picture alone: the left and right positions still hold it against their side, and other
  // positions centre it. The gap g is kept free on both sides.
  if (t.isEmpty()) {
    const QRect zone = rectangle.adjusted(g, 0, -g, 0);
    const TAlignment alignement = position == ptpLeftPicCenterTxt    ? kAlignementGauche
                                  : position == ptpRightPicCenterTxt ? kAlignementDroite
                                                                     : kAlignementCentre;
    resultat.Image = peindre(zone, alignement);
    return resultat;
  }
  const int32_t groupe = te.width() + g + tailleImage.width();
  // Picture against the left edge, the title centred in the rest. DrawTitle receives the short
  // title too, because the room left may call for it even when the earlier test did not; aDroite
  // mirrors this on the right.
  const auto aGauche = [&] {
    resultat.Image = peindre(QRect(rectangle.left() + g, rectangle.top(), tailleImage.width(), rectangle.height()),
                             kAlignementGauche);
    const int32_t x = rectangle.left() + g + tailleImage.width();
    resultat.Texte = DrawTitle(QRect(x, rectangle.top(), droite - x, rectangle.height()), t, titreCourt);
  };
  const auto aDroite = [&] {
    const int32_t x = droite - g - tailleImage.width();
    resultat.Image = peindre(QRect(x, rectangle.top(), tailleImage.width(), rectangle.height()), kAlignementGauche);
    resultat.Texte =
        DrawTitle(QRect(rectangle.left(), rectangle.top(), x - rectangle.left(), rectangle.height()), t, titreCourt);
  };
  switch (position) {
    case ptpLeftPicCenterTxt: aGauche(); break;
    case ptpRightPicCenterTxt: aDroite(); break;
    case ptpCenterPicLeftTxt: {
      const int32_t debut = rectangle.left() + (rectangle.width() - groupe) / 2;
      // Centres the group with the text first. In 100 pixels from 0, a text of 40, a gap of 3 and
      // a picture of 16 make 59: debut is 20, the picture goes to 63 and the text is right-aligned
      // in the 60 pixels before the gap. The min keeps the picture inside the right edge when the
      // group is too wide.
      const int32_t xImage = std::min(debut + te.width() + g, droite - g - tailleImage.width());
      const int32_t largeurTexte = xImage - g - rectangle.left();
      // No width is left for the text beside the picture, so the layout with the picture on the
      // right takes over.
      if (largeurTexte < 0) {
        aDroite();
        break;
      }
      resultat.Image =
          peindre(QRect(xImage, rectangle.top(), tailleImage.width(), rectangle.height()), kAlignementGauche);
      resultat.Texte = DrawTitleExt(QRect(rectangle.left(), rectangle.top(), largeurTexte, rectangle.height()), t,
                                    clNone, kAlignementDroite, kAlignementCentre);
      break;
    }
    default: {
      // The mirror case, picture first: with the same numbers the picture is at 20 and the text
      // starts at 20 + 16 + 3 = 39, left-aligned so that it stays next to the picture. A group too
      // wide to be centred would start before the cell, and goes to aGauche instead.
      const int32_t debut = rectangle.left() + (rectangle.width() - groupe) / 2;
      if (debut < rectangle.left()) {
        aGauche();
        break;
      }
      resultat.Image =
          peindre(QRect(debut, rectangle.top(), tailleImage.width(), rectangle.height()), kAlignementGauche);
      const int32_t x = debut + tailleImage.width() + g;
      resultat.Texte = DrawTitleExt(QRect(x, rectangle.top(), droite - x, rectangle.height()), t, clNone,
                                    kAlignementGauche, kAlignementCentre);
      break;
    }
  }
  return resultat;
}

TRectsImageCellule TPeintresCellules::DrawPicTitle(const QRect& rectangle, const TGraphic* image,
                                                   TPicTextPosition position, const QString& titre,
                                                   const QString& titreCourt) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawPicTitle"_qs);
  return PeindreTitreImage(rectangle, image, nullptr, position, titre, titreCourt);
}

TRectsImageCellule TPeintresCellules::DrawOrvaFontTitle(const QRect& rectangle, const TypeInfoChar& glyphe,
                                                        TPicTextPosition position, const QString& titre,
                                                        const QString& titreCourt) {
  const TOrvaneListe::TBaliseDessin balise(FGrille, u"DrawOrvaFontTitle"_qs);
  return PeindreTitreImage(rectangle, nullptr, &glyphe, position, titre, titreCourt);
}

// --- Title painters

void TPeintresCellules::DessinerTitreTexte(const QRect& rectangle, const QString& titreLong,
                                           const QString& titreCourt) {
  DrawTitle(rectangle, titreLong, titreCourt);
}

void TPeintresCellules::DessinerTitreImage(const QRect& rectangle, const QImage& image, TPicTextPosition position,
                                           const QString& titreLong, const QString& titreCourt) {
  // The wrapper lives until this method returns, which is long enough for the pointer given to
  // DrawPicTitle. The rectangles that call answers are not passed on.
  const TGraphic graphique(image);
  DrawPicTitle(rectangle, &graphique, position, titreLong, titreCourt);
}

void TPeintresCellules::DessinerTitreGlyphe(const QRect& rectangle, const TypeInfoChar& glyphe,
                                            TPicTextPosition position, const QString& titreLong,
                                            const QString& titreCourt) {
  DrawOrvaFontTitle(rectangle, glyphe, position, titreLong, titreCourt);
}

}  // namespace orvane
