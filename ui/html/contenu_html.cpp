/*
 * Implements the common base of HTML nodes, block and inline: ownership of children, CSS and
 * attribute values, style inheritance, sizes and border drawing. A node is made under an open
 * parent, linked to the document and given its tag's default style; attributes and CSS then
 * overwrite fields, and ResolveInheritedStyle fills those still unset from the ancestors. Size
 * methods read these fields afterwards and apply the document's zoom. Parents own their children
 * through unique_ptr, while parent, document and reference-height links are plain pointers. Many
 * methods also work without a document, with zoom and resolution then counting as 1.
 */
#include "ui/html/contenu_html.h"

#include "foundation/base/exceptions.h"
#include "foundation/text/echappements.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/css_html.h"
#include "ui/html/document_html.h"
#include "ui/html/lecture_css.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SAffecterDocumentImpossible, "Impossible d'affecter un document !");
OV_TEXTE_RESSOURCE(SAjoutNoeudInterdit, "Ajout noeud interdit !");

namespace {

// Drops the fraction toward zero and clamps first, since casting a double outside the int32 range
// is undefined: -1.7 gives -1 and 3e9 gives 2000000000.
int32_t Tronquer(double valeur) { return static_cast<int32_t>(std::clamp(std::trunc(valeur), -2.0e9, 2.0e9)); }

// The block test must come before the cast, because only a node that is not a block may be read as
// THtmlInLine. A null node gives false.
bool EstInLine(const THtmlContent* noeud, TypeHtmlsInLine types) {
  return noeud && !noeud->EstBloc() && types.Contains(static_cast<const THtmlInLine*>(noeud)->InLineType());
}

bool EstBlock(const THtmlContent* noeud, TypeHtmlBlock type) {
  return noeud && noeud->EstBloc() && static_cast<const THtmlBlock*>(noeud)->BlockType() == type;
}

// A 64-bit integer in decimal or after "$" in hexadecimal.
bool LireEntier64(const QString& texte, int64_t& valeur) {
  bool ok = false;
  // The hexadecimal form is read unsigned and then reinterpreted, so "$FFFFFFFFFFFFFFFF" gives -1.
  // On failure valeur keeps its previous content.
  const int64_t v = texte.startsWith(u'$') ? static_cast<int64_t>(texte.mid(1).toULongLong(&ok, 16))
                                           : texte.trimmed().toLongLong(&ok, 10);
  if (ok) valeur = v;
  return ok;
}

QString QuatreValeurs(const char16_t* nom, int32_t a, int32_t b, int32_t c, int32_t d) {
  return u"%1[%2,%3,%4,%5]"_qs.arg(QString::fromUtf16(nom)).arg(a).arg(b).arg(c).arg(d);
}

}  // namespace

// The children are owned by unique_ptr and cannot be shared, so a copy starts as an empty list.
TEnfantsHtml::TEnfantsHtml(const TEnfantsHtml&) : std::vector<std::unique_ptr<THtmlContent>>() {}

// Assignment copies nothing either: it frees the children held by the target, even when a list is
// assigned to itself.
TEnfantsHtml& TEnfantsHtml::operator=(const TEnfantsHtml&) {
  clear();
  return *this;
}

// Uses an explicit stack in place of nested destructors, so a very deep tree does not use up the
// call stack. The list must hold no null pointer, as each entry is dereferenced.
TEnfantsHtml::~TEnfantsHtml() {
  // Each node is freed once its own children were taken out of it.
  std::vector<std::unique_ptr<THtmlContent>> pile;
  pile.reserve(size());
  for (auto& enfant : *this) pile.push_back(std::move(enfant));
  clear();
  while (!pile.empty()) {
    std::unique_ptr<THtmlContent> noeud = std::move(pile.back());
    pile.pop_back();
    for (auto& enfant : noeud->FChildNodes) pile.push_back(std::move(enfant));
    // Moving the children out leaves null pointers behind. Without this clear, the node's own list
    // destructor would pick them up and dereference them.
    noeud->FChildNodes.clear();
  }
}

THtmlContent::THtmlContent() = default;
THtmlContent::~THtmlContent() = default;

bool THtmlContent::Contient(const QPoint& point) const {
  return std::any_of(Rects.begin(), Rects.end(), [&](const QRect& r) { return r.contains(point); });
}

// The widest of the four sides stands for the whole border: sides of 1, 4, 2 and 0 give 4 before
// zoom.
int32_t THtmlContent::BorderWidth() const {
  return RealSize(*std::max_element(FBorderPixels.begin(), FBorderPixels.end()));
}

// A pixel size wins over a percentage and is capped by the rectangle; a percentage is not capped,
// so 150 % of a width of 200 gives 300. With neither, the result is the rectangle's side if
// remplir is set and 0 otherwise.
QSize THtmlContent::GetSize(const TRect& rectangle, bool remplir) const {
  int32_t largeur = 0;
  if (FWidth != 0)
    largeur = std::min(RealSize(FWidth), rectangle.Width());
  else if (FWidthPerCent != 0)
    largeur = Tronquer(static_cast<double>(FWidthPerCent) * rectangle.Width() / 100);
  int32_t hauteur = 0;
  if (FHeight != 0)
    hauteur = std::min(RealSize(FHeight), rectangle.Height());
  else if (FRelativeHCHeight)
    hauteur = Tronquer(static_cast<double>(FHeightPerCent) * RealSize(FRelativeHCHeight->FHeight) / 100);
  else if (remplir)
    hauteur = rectangle.Height();
  if (largeur != 0)
    largeur = std::max(largeur, 0);
  else if (remplir)
    largeur = rectangle.Width();
  return QSize(largeur, hauteur);
}

// The line height comes from the nearest enclosing block, or the node itself if it is one. Pixels
// win over a percentage, and that over a factor. The percentage applies to the text height alone,
// the factor to text plus spacing: for 20 and 4, 150 % gives 30 and a factor of 1.5 gives 36.
int32_t THtmlContent::GetLineHeight(int32_t hauteurTexte, int32_t interligne) const {
  const THtmlContent* bloc = this;
  while (bloc && !bloc->EstBloc()) bloc = bloc->FParent;
  if (!bloc) return hauteurTexte + interligne;
  if (bloc->FLineHeight != 0) return RealSize(bloc->FLineHeight);
  if (bloc->FLineHPerCent != 0) return Tronquer(static_cast<double>(bloc->FLineHPerCent) * hauteurTexte / 100);
  if (bloc->FLineHFactor != 0) return Tronquer(bloc->FLineHFactor * (hauteurTexte + interligne));
  return hauteurTexte + interligne;
}

int32_t THtmlContent::GetPaddingLeft(int32_t reference) const {
  return SizeOrPerCent(FPaddingPixels[bLeft], FPaddingPerCent.Left, reference);
}

int32_t THtmlContent::GetPaddingRight(int32_t reference) const {
  return SizeOrPerCent(FPaddingPixels[bRight], FPaddingPerCent.Right, reference);
}

int32_t THtmlContent::GetPaddingTop() const { return FPaddingPixels[bTop]; }
int32_t THtmlContent::GetPaddingBottom() const { return FPaddingPixels[bBottom]; }

// Having no document is an error and throws, whereas a closed node only answers false, which
// AddInlineChild turns into its own exception. The requested type plays no part here.
bool THtmlContent::CanAddChild(TypeHtmlInLine) const {
  if (!FContexte) throw Exception(SAffecterDocumentImpossible);
  return FState == TypeBlockState::opened;
}

bool THtmlContent::HasBorder() const {
  return std::any_of(FBorderPixels.begin(), FBorderPixels.end(), [](int32_t l) { return l != 0; });
}

// The result tells whether the property code is handled, not whether the value could be read: an
// unreadable value still returns true. An empty value returns true before the code is even looked
// at.
bool THtmlContent::ApplyCSSProperty(int32_t code, const QString& valeur) {
  if (valeur.isEmpty()) return true;
  const double ratio = RatioResolution();
  // Receives the percentages of properties for which the node keeps only pixels.
  TRect boiteIgnoree;
  switch (code) {
    case pcFontFamily: {
      // Only the first family is kept, without single quotes: "'Arial', sans-serif" gives Arial.
      QString famille = valeur;
      famille.remove(u'\'');
      FftName = famille.section(u',', 0, 0);
      return true;
    }
    case pcFontSize: {
      // Size and delta are taken from the ancestors before the value is read, so a value handled
      // as a keyword leaves the inherited size in place.
      ResolveInheritedStyle();
      FAttrDecoded = true;
      if (AppliquerMotCleTaillePolice(valeur, FDeltaFtSize)) return true;
      switch (UniteDeLongueur(valeur)) {
        case puPt:
          FftSize = LireEntierPositif(valeur);
          FFtUnit = puPt;
          break;
        case puPx:
          // Pixels are scaled by the resolution ratio and points are not: 16px at a ratio of 1.5
          // is stored as 24. Other units keep the size and only mark the unit as undefined.
          FftSize = Tronquer(LireEntierPositif(valeur) * ratio);
          FFtUnit = puPx;
          break;
        default: FFtUnit = puNotDefined;
      }
      return true;
    }
    case pcFontStyle:
      if (!ChercherMotCle(kMotsClesFontStyle, valeur, FFontStyle)) return true;
      if (FFontStyle == ftsItalic || FFontStyle == ftsOblique) FftStyles |= fsItalic;
      if (FFontStyle == ftsNormal || FFontStyle == ftsNone) FftStyles &= ~fsItalic;
      return true;
    case pcFontWeight: {
      if (ChercherMotCle(kMotsClesFontWeight, valeur, FFontWeight)) {
        if (FFontWeight == fwNormal || FFontWeight == fwLighter) FftStyles &= ~fsBold;
        if (FFontWeight == fwBold || FFontWeight == fwBolder) FftStyles |= fsBold;
        return true;
      }
      bool nombre = false;
      // Numeric weights have a single threshold: 400 is normal, 401 and above are bold. Text that
      // is neither keyword nor number changes nothing.
      const int32_t poids = valeur.toInt(&nombre);
      if (!nombre) return true;
      FFontWeight = poids > 400 ? fwBold : fwNormal;
      if (poids > 400)
        FftStyles |= fsBold;
      else
        FftStyles &= ~fsBold;
      return true;
    }
    case pcTextDecoration: {
      TypeTextDecoration decoration = tdInherit;
      if (!ChercherMotCle(kMotsClesTextDecoration, valeur, decoration)) return true;
      if (decoration == tdInherit) {
        // Replaces the earlier decorations, so that ResolveInheritedStyle then takes underline and
        // strike-out from the ancestors.
        FTextDeco = DrapeauDecoration(tdInherit);
        return true;
      }
      if (decoration == tdUnderline) FftStyles |= fsUnderline;
      if (decoration == tdLineThrough) FftStyles |= fsStrikeOut;
      if (decoration == tdNone) FftStyles &= ~(fsUnderline | fsStrikeOut);
      // Decorations add up, so underline followed by line-through keeps both; the inherit flag is
      // dropped, which stops the copy from the ancestors.
      FTextDeco =
          static_cast<TypeTextDecorations>((FTextDeco & ~DrapeauDecoration(tdInherit)) | DrapeauDecoration(decoration));
      return true;
    }
    case pcTextAlign: ChercherMotCle(kMotsClesTextAlign, valeur, FHAlign); return true;
    case pcVerticalAlign: ChercherMotCle(kMotsClesVerticalAlign, valeur, FVAlign); return true;
    case pcColor: LireCouleurCSS(valeur, FColors[fcsFont], FContexte ? FContexte->ColorFont : clNone); return true;
    case pcBackgroundColor: LireCouleurCSS(valeur, FColors[fcsBkg], clNone); return true;
    case pcWidth:
      LireLongueur(valeur, FWidth, FWidthPerCent, false, ratio);
      // Negative lengths become 0, the value GetSize reads as "not specified".
      FWidth = std::max(FWidth, 0);
      FWidthPerCent = std::max(FWidthPerCent, 0);
      return true;
    case pcHeight:
      LireLongueur(valeur, FHeight, FHeightPerCent, false, ratio);
      FHeight = std::max(FHeight, 0);
      FHeightPerCent = std::max(FHeightPerCent, 0);
      return true;
    case pcBorderWidth: LireBoite(valeur, FBorderPixels, boiteIgnoree, ratio); return true;
    case pcBorderStyle: {
      TPenStyle style = psSolid;
      // One style is applied to the four sides, and only if it could be read.
      if (LireStyleBordure(valeur, style)) FBorderStyles.fill(style);
      return true;
    }
    case pcBorderColor: LireCouleursBordure(valeur, FBorderColors, CouleurTrait()); return true;
    case pcBorderRadius: LireLongueur(valeur, FBorderRadius, FBorderRadius, true, ratio); return true;
    case pcOutlineWidth: LireBoite(valeur, FOutlinePixels, boiteIgnoree, ratio); return true;
    // The outline style is kept in the top slot alone, the one DrawBorders uses for the whole
    // outline.
    case pcOutlineStyle: LireStyleBordure(valeur, FOutlineStyles[bTop]); return true;
    case pcOutlineColor: LireCouleursBordure(valeur, FOutlineColors, CouleurTrait()); return true;
    case pcOutline: LireBordureComplete(valeur, FOutlinePixels, FOutlineStyles, FOutlineColors, ratio); return true;
    case pcMargin: LireBoite(valeur, FMarginPixels, FMarginPerCent, ratio); return true;
    case pcMarginLeft: LireLongueur(valeur, FMarginPixels[bLeft], FMarginPerCent.Left, true, ratio); return true;
    case pcMarginTop: LireLongueur(valeur, FMarginPixels[bTop], FMarginPerCent.Top, true, ratio); return true;
    case pcMarginRight: LireLongueur(valeur, FMarginPixels[bRight], FMarginPerCent.Right, true, ratio); return true;
    case pcMarginBottom: LireLongueur(valeur, FMarginPixels[bBottom], FMarginPerCent.Bottom, true, ratio); return true;
    case pcBorder: LireBordureComplete(valeur, FBorderPixels, FBorderStyles, FBorderColors, ratio); return true;
    case pcBorderLeft:
    case pcBorderTop:
    case pcBorderRight:
    case pcBorderBottom: {
      const TypeBorder cote = code == pcBorderLeft    ? bLeft
                              : code == pcBorderTop   ? bTop
                              : code == pcBorderRight ? bRight
                                                      : bBottom;
      LireBordure(valeur, FBorderPixels[cote], FBorderStyles[cote], FBorderColors[cote], ratio);
      return true;
    }
    case pcPadding: LireBoite(valeur, FPaddingPixels, FPaddingPerCent, ratio); return true;
    case pcPaddingLeft: LireLongueur(valeur, FPaddingPixels[bLeft], FPaddingPerCent.Left, true, ratio); return true;
    case pcPaddingTop: LireLongueur(valeur, FPaddingPixels[bTop], FPaddingPerCent.Top, true, ratio); return true;
    case pcPaddingRight: LireLongueur(valeur, FPaddingPixels[bRight], FPaddingPerCent.Right, true, ratio); return true;
    case pcPaddingBottom:
      LireLongueur(valeur, FPaddingPixels[bBottom], FPaddingPerCent.Bottom, true, ratio);
      return true;
    case pcTextShadow: {
      if (valeur.contains(u"none"_qs)) {
        // SetOff is an explicit refusal: unlike NotDefined, it keeps ResolveInheritedStyle from
        // copying an ancestor's shadow.
        FShadowText = TypeOnOffNot::SetOff;
        return true;
      }
      FShadowText = TypeOnOffNot::SetOn;
      // The parts are read by position: "2 3 red" gives width 2, height 3 and red. With two parts
      // the colour stays as it was.
      const QStringList parties = valeur.split(u' ');
      if (parties.size() > 0) FShadowSize.setWidth(LireEntier(parties[0], 0));
      if (parties.size() > 1) FShadowSize.setHeight(LireEntier(parties[1], 0));
      if (parties.size() > 2) LireCouleurCSS(parties[2].trimmed(), FShadowClr, clBlack);
      return true;
    }
    case pcOverflow: ChercherMotCle(kMotsClesOverflow, valeur, FOverflowAttribute); return true;
    case pcTextOverflow: ChercherMotCle(kMotsClesTextOverflow, valeur, FTxtOverflowAttribute); return true;
    case pcWhiteSpace: ChercherMotCle(kMotsClesWhiteSpace, valeur, FWhiteSpace); return true;
    default: return false;
  }
}

// Walks from the parent up to the root and fills mainly the fields still at their unset value, so
// for those the nearest ancestor that defines one wins. The parent links must be in place before
// the call.
void THtmlContent::ResolveInheritedStyle() {
  FRelativeHCHeight = nullptr;
  FCumulDeltaFtSize = false;
  FPreStyle = false;
  for (const THtmlContent* a = FParent; a; a = a->FParent) {
    if (FftSize == 0 && a->FftSize > 0) {
      FftSize = a->FftSize;
      FFtUnit = a->FFtUnit;
    }
    if (FDeltaFtSize == 0) FDeltaFtSize = a->FDeltaFtSize;
    if (FFontWeight == fwInherit && (a->FftStyles & fsBold)) FftStyles |= fsBold;
    if (FFontStyle == ftsInherit && (a->FftStyles & fsItalic)) FftStyles |= fsItalic;
    // Unlike the fields filled once, these bits accumulate from each ancestor met, so underline
    // from one and strike-out from another both apply.
    if (FTextDeco & DrapeauDecoration(tdInherit)) FftStyles |= a->FftStyles & (fsUnderline | fsStrikeOut);
    if (FOlAttribute == TypeOlAttribute::Numeric) FOlAttribute = a->FOlAttribute;
    if (FftName.isEmpty()) FftName = a->FftName;
    if (FColors[fcsFont] == clNone && InheritsFontColor()) FColors[fcsFont] = a->FColors[fcsFont];
    if (FShadowText == TypeOnOffNot::NotDefined) {
      FShadowText = a->FShadowText;
      // Offset and colour are copied from the same ancestor as the state, so shadows of two
      // ancestors are never mixed.
      if (FShadowText == TypeOnOffNot::SetOn) {
        FShadowSize = a->FShadowSize;
        FShadowClr = a->FShadowClr;
      }
    }
    if (!FOverrideFtSize) FOverrideFtSize = a->FOverrideFtSize;
    if (FOverflowAttribute == oaInherit) FOverflowAttribute = a->FOverflowAttribute;
    if (FTxtOverflowAttribute == toaInherit) FTxtOverflowAttribute = a->FTxtOverflowAttribute;
    if (FWhiteSpace == whsInherit) FWhiteSpace = a->FWhiteSpace;
    // Each enclosing sub or sup lowers the size by a further step: text under two of them, with
    // deltas at 0, ends at -2.
    if (EstInLine(a, {hiSub, hiSup})) {
      --FDeltaFtSize;
      FCumulDeltaFtSize = true;
    }
    if (EstInLine(a, {hiPre})) FPreStyle = true;
    if (EstBlock(a, hbTh)) FftStyles |= fsBold;
    // The first ancestor with a fixed height becomes the reference. A table without one, met
    // earlier, cancels the percentage and ends the search.
    if (FHeightPerCent != 0 && !FRelativeHCHeight) {
      if (a->FHeight != 0)
        FRelativeHCHeight = a;
      else if (EstBlock(a, hbTable))
        FHeightPerCent = 0;
    }
  }
  // With no reference the percentage means nothing, and clearing it makes GetSize treat the height
  // as unspecified.
  if (!FRelativeHCHeight) FHeightPerCent = 0;
}

// debut and fin are positions in the document's source text, so without a document the value is
// empty.
void THtmlContent::ApplyAttribute(const QString&, int32_t code, qsizetype debut, qsizetype fin) {
  const QString valeur = FContexte ? TexteEntre(FContexte->TexteSource(), debut, fin) : QString();
  switch (code) {
    case ahId: Id = valeur; break;
    case ahTObject: FNodeData = FContexte ? FContexte->ObjetInscrit(valeur) : nullptr; break;
    case ahBorder: {
      const int32_t n = LireEntierPositif(valeur);
      // Zero or an unreadable number leaves borders already set, for instance by CSS, untouched.
      if (n <= 0) break;
      FBorderPixels.fill(Tronquer(n * RatioResolution()));
      FBorderStyles.fill(psSolid);
      FBorderColors.fill(CouleurTrait());
      break;
    }
    case ahTitle: FTitle = valeur; break;
    case ahClass:
      FClass = valeur;
      // The class is stored before the callback runs, so the handler can already read it on the
      // node it receives.
      if (FContexte && FContexte->OnDecodeClass) FContexte->OnDecodeClass(valeur, this);
      break;
    case ahOnClick: FOnClick = valeur; break;
    case ahOnMouseOver: FOnMouseOver = valeur; break;
    case ahOnMouseOut: FOnMouseOut = valeur; break;
    // The presence of the attribute is enough; its value is not looked at.
    case ahHidden: FHidden = true; break;
    case ahOverrideFtSize: FOverrideFtSize = true; break;
    case ahTag: LireEntier64(valeur, FNodeTag); break;
    default: break;
  }
}

// Builds a one-line summary for inspection, leaving out unset values and colours equal to the
// document's own. Sizes appear as stored, before zoom.
QString THtmlContent::InfosToString() const {
  QStringList parties;
  if (!FftName.isEmpty() || FftSize != 0) parties << u"[%1 %2]"_qs.arg(FftName).arg(FftSize);
  if (FftStyles != 0) parties << StylePoliceVersCSS(FftStyles);
  const struct {
    const char16_t* nom;
    TColor couleur;
    TColor duDocument;
  } couleurs[] = {
      {u"Bkg", FColors[fcsBkg], FContexte ? FContexte->ColorBack : clNone},
      {u"Bordr", FColors[fcsFrame], clNone},
      {u"FtClr", FColors[fcsFont], FContexte ? FContexte->ColorFont : clNone},
  };
  for (const auto& c : couleurs)
    if (c.couleur != clNone && c.couleur != c.duDocument)
      parties << QString::fromUtf16(c.nom) + u' ' + CouleurVersCSS(c.couleur);
  if (FWidth > 0) parties << u"width:%1"_qs.arg(FWidth);
  if (FWidthPerCent > 0) parties << u"width:%1%"_qs.arg(FWidthPerCent);
  const auto pixels = [&](const char16_t* nom, const TBorderPixels& p) {
    if (p != TBorderPixels{0, 0, 0, 0}) parties << QuatreValeurs(nom, p[bLeft], p[bTop], p[bRight], p[bBottom]);
  };
  const auto pourCent = [&](const char16_t* nom, const TRect& r) {
    if (!r.IsZero()) parties << QuatreValeurs(nom, r.Left, r.Top, r.Right, r.Bottom);
  };
  pixels(u"BordPx", FBorderPixels);
  pixels(u"MargPx", FMarginPixels);
  pixels(u"PaddPx", FPaddingPixels);
  pourCent(u"Marg%", FMarginPerCent);
  pourCent(u"Padd%", FPaddingPerCent);
  if (!Rects.empty()) pourCent(u"DrawRect", TRect::DepuisQRect(Rects.front()));
  if (IsAligned()) parties << u"align: "_qs + QString::fromUtf16(kMotsClesTextAlign[FHAlign]);
  return parties.join(u", "_qs);
}

// Creates a child, gives it the default look of its tag and returns a pointer that stays owned by
// this node's child list. Throws if the node does not accept children.
THtmlInLine* THtmlContent::AddInlineChild(TypeHtmlInLine type) {
  if (!CanAddChild(type)) RefuserEnfant();
  auto enfant = std::make_unique<THtmlInLine>(type);
  THtmlInLine* noeud = enfant.get();
  // SetParent copies the parent's alignment and URL, so it must come before the switch, where sub
  // and sup replace the vertical alignment.
  noeud->SetParent(this);
  noeud->FContexte = FContexte;
  // These kinds take no content, so they are born closed and CanAddChild refuses children under
  // them.
  if (TypeHtmlsInLine{hiText, hiBr, hiHr, hiInput, hiImg, hiOrvaFont}.Contains(type))
    noeud->FState = TypeBlockState::closed;
  switch (type) {
    case hiA:
      if (FContexte) noeud->FUrlType = FContexte->UrlType;
      break;
    case hiSub: noeud->FVAlign = vaAlignBottom; break;
    case hiSup: noeud->FVAlign = vaAlignTop; break;
    case hiStrong:
    case hiB:
      // Weight and bold bit are set together, as ApplyCSSProperty does, so a later font-weight:
      // normal can undo both.
      noeud->FFontWeight = fwBold;
      noeud->FftStyles |= fsBold;
      break;
    case hiEm:
    case hiI:
    case hiDfn:
    case hiCite:
    case hiVar:
    case hiAddress:
      noeud->FFontStyle = ftsItalic;
      noeud->FftStyles |= fsItalic;
      break;
    case hiHr: noeud->FColors[fcsFrame] = cl3DDkShadow; break;
    case hiDel:
      noeud->FTextDeco = DrapeauDecoration(tdLineThrough);
      noeud->FftStyles |= fsStrikeOut;
      break;
    case hiIns:
      noeud->FTextDeco = DrapeauDecoration(tdUnderline);
      noeud->FftStyles |= fsUnderline;
      break;
    case hiMark: noeud->FColors[fcsBkg] = clYellow; break;
    case hiCode:
    case hiKbd:
    case hiSamp:
    case hiPre: noeud->FftName = u"Courier New"_qs; break;
    case hiInput:
      noeud->FBorderPixels.fill(1);
      noeud->FBorderStyles.fill(psSolid);
      noeud->FBorderColors.fill(CouleurTrait());
      break;
    default: break;
  }
  noeud->SetDrawFunc();
  // The document receives the raw pointer before the list takes ownership; moving the unique_ptr
  // does not move the node, so the address stays valid.
  if (FContexte) FContexte->InscrireNoeud(noeud);
  AjouterEnfant(std::move(enfant));
  return noeud;
}

QString THtmlContent::DebugLine(bool parentTree) const {
  QString ligne = parentTree ? GetDepth() + u' ' : QString();
  if (!Id.isEmpty()) ligne += u" ID: "_qs + Id + u' ';
  if (!FFullyVisible) ligne += u" OVERFLW!"_qs;
  if (FOverflowAttribute == oaHidden) ligne += u" Overflow: hidden"_qs;
  return ligne;
}

// Draws the border and then the outline around each rectangle from GetBorderRects. The clear brush
// keeps the rectangles from covering what is already painted inside.
void THtmlContent::DrawBorders() {
  TCanvas* canvas = FContexte ? FContexte->CanvasDessin() : nullptr;
  if (!canvas) return;
  std::vector<TRect> rectangles;
  if (!GetBorderRects(rectangles) || rectangles.empty()) return;
  canvas->SetBrushStyle(bsClear);
  // Only a border with the same width, colour and style on its four sides can be drawn as one
  // rectangle, possibly rounded. Otherwise the sides are separate lines and the radius is not
  // used.
  const bool uniforme =
      std::all_of(FBorderPixels.begin(), FBorderPixels.end(), [&](int32_t l) { return l == FBorderPixels[bTop]; }) &&
      std::all_of(FBorderColors.begin(), FBorderColors.end(), [&](TColor c) { return c == FBorderColors[bTop]; }) &&
      std::all_of(FBorderStyles.begin(), FBorderStyles.end(), [&](TPenStyle s) { return s == FBorderStyles[bTop]; });
  const auto plume = [&](TypeBorder cote) {
    canvas->SetPenColor(CouleurQt(FBorderColors[cote]));
    canvas->SetPenStyle(FBorderStyles[cote]);
    canvas->SetPenWidth(RealSize(FBorderPixels[cote]));
  };
  for (const TRect& r : rectangles) {
    // Skips only the border: the outline below is still drawn for a node without one.
    if (!HasBorder()) continue;
    if (uniforme) {
      plume(bTop);
      if (FBorderRadius != 0)
        FContexte->RoundRectangle(r.VersQRect(), RealSize(FBorderRadius));
      else
        canvas->Rectangle(r.VersQRect());
      continue;
    }
    // Right and Bottom lie just outside the rectangle, so a Right of 100 puts the line at x = 99.
    const int32_t droite = r.Right - 1;
    const int32_t bas = r.Bottom - 1;
    const struct {
      TypeBorder cote;
      QPoint de, a;
    } traits[] = {
        {bLeft, {r.Left, r.Top}, {r.Left, bas}},
        {bTop, {r.Left, r.Top}, {droite, r.Top}},
        {bRight, {droite, bas}, {droite, r.Top}},
        {bBottom, {droite, bas}, {r.Left, bas}},
    };
    for (const auto& t : traits) {
      if (FBorderPixels[t.cote] == 0) continue;
      plume(t.cote);
      canvas->MoveTo(t.de.x(), t.de.y());
      canvas->LineTo(t.a.x(), t.a.y());
    }
  }
  if (FOutlineStyles[bTop] == psClear || FOutlinePixels[bTop] == 0 || FOutlineColors[bTop] == clNone) return;
  canvas->SetPenColor(CouleurQt(FOutlineColors[bTop]));
  canvas->SetPenStyle(FOutlineStyles[bTop]);
  canvas->SetPenWidth(RealSize(FOutlinePixels[bTop]));
  for (TRect r : rectangles) {
    // r is a copy, so the list is unchanged. Growing by half the outline width, 4 giving 2, moves
    // the stroke outward from the border.
    r.Inflate(FOutlinePixels[bTop] / 2, FOutlinePixels[bTop] / 2);
    canvas->Rectangle(r.VersQRect());
  }
}

// Applies the zoom and truncates: 3 at a zoom of 1.5 gives 4. Without a document the size is
// returned as is.
int32_t THtmlContent::RealSize(int32_t taille) const {
  return FContexte ? Tronquer(FContexte->ZoomFactor() * taille) : taille;
}

int32_t THtmlContent::RealDPISize(int32_t taille) const {
  const double ratio = RatioResolution();
  // A missing document also gives a ratio of 1.0, so this return is what allows FContexte to be
  // dereferenced below.
  if (ratio == 1.0) return RealSize(taille);
  return Tronquer(taille * FContexte->ZoomFactor() * ratio);
}

// Pixels win and follow the zoom; a percentage follows only the reference, so 10 with a reference
// of 200 gives 20. A pixel value of 0 counts as unset.
int32_t THtmlContent::SizeOrPerCent(int32_t pixels, int32_t pourCent, int32_t reference) const {
  if (pixels != 0) return RealSize(pixels);
  if (pourCent != 0) return Tronquer(static_cast<double>(pourCent) * reference / 100);
  return 0;
}

int32_t THtmlContent::MarginLeft(int32_t reference) const {
  return SizeOrPerCent(FMarginPixels[bLeft], FMarginPerCent.Left, reference);
}

int32_t THtmlContent::MarginRight(int32_t reference) const {
  return SizeOrPerCent(FMarginPixels[bRight], FMarginPerCent.Right, reference);
}

int32_t THtmlContent::MarginTop() const { return RealSize(FMarginPixels[bTop]); }
int32_t THtmlContent::MarginBottom() const { return RealSize(FMarginPixels[bBottom]); }
int32_t THtmlContent::LostBottom() const { return GetPaddingBottom() + BorderWidth() + MarginBottom(); }

bool THtmlContent::IsAligned() const { return FHAlign == haRight || FHAlign == haCenter || FHAlign == haJustify; }

// Hidden overflow clips only if there is a height to clip to, fixed or as a percentage whose
// reference was found. In print mode nothing is clipped.
bool THtmlContent::ClipsContent() const {
  return FOverflowAttribute == oaHidden && (FHeight != 0 || (FHeightPerCent != 0 && FRelativeHCHeight)) &&
         !(FContexte && FContexte->PrintMode);
}

// Sets the link and copies the parent's current values, but does not add the node to the parent's
// list; AjouterEnfant or InsererEnfant does that. The cached block is dropped because it belonged
// to the former parent.
void THtmlContent::SetParent(THtmlContent* parent) {
  FParent = parent;
  FParentBlock = nullptr;
  if (!parent) return;
  FVAlign = parent->FVAlign;
  FHAlign = parent->FHAlign;
  FTextAngle = parent->FTextAngle;
  URL = parent->URL;
}

// The search result is cached in FParentBlock, so code that changes FParent must reset it, as
// SetParent and Detacher do. A failed search is not remembered and runs again.
THtmlBlock* THtmlContent::GetParentBlock() const {
  if (FParentBlock) return FParentBlock;
  for (THtmlContent* a = FParent; a; a = a->FParent)
    if (a->EstBloc()) return FParentBlock = static_cast<THtmlBlock*>(a);
  return nullptr;
}

// The title is held in escaped form, as it stands in the source, which is why SetTitle escapes and
// this method reverses it.
QString THtmlContent::Title() const { return DesechapperXml(FTitle, true); }
void THtmlContent::SetTitle(const QString& titre) { FTitle = EchapperHTML(titre); }

// The order of the tests is the priority: disabled, selected, document override, the node's own
// colour, then the document default. An override of 0 means there is none.
TColor THtmlContent::GetColorFont() const {
  if (!FContexte) return FColors[fcsFont];
  if (!FContexte->VCLEnabled) return FContexte->CouleurAffichee(FContexte->CouleurTexteDesactive());
  if (FSelected) return FContexte->CouleurAffichee(CouleurTexteSelection());
  if (FContexte->ColorFontOverride != 0) return FContexte->CouleurAffichee(FContexte->ColorFontOverride);
  return FContexte->CouleurAffichee(FColors[fcsFont] != clNone ? FColors[fcsFont] : FContexte->ColorFont);
}

TColor THtmlContent::GetColorFrame() const {
  if (FContexte && !FContexte->VCLEnabled) return FContexte->CouleurCadre();
  if (FSelected) return FContexte ? FContexte->CouleurAffichee(CouleurTexteSelection()) : CouleurTexteSelection();
  // No frame stays none.
  if (!FContexte || FColors[fcsFrame] == clNone) return FColors[fcsFrame];
  return FContexte->CouleurAffichee(FColors[fcsFrame]);
}

// A node with rectangles of its own answers with their union and ignores its children; one without
// them is measured recursively through its children.
QRect THtmlContent::GetZoneRect() const {
  QRect zone;
  for (const QRect& r : Rects) zone = zone.united(r);
  if (!Rects.empty()) return zone;
  for (const auto& enfant : FChildNodes) zone = zone.united(enfant->GetZoneRect());
  return zone;
}

QString THtmlContent::GetDepth() const {
  std::vector<const THtmlContent*> chaine;
  for (const THtmlContent* n = this; n; n = n->FParent) chaine.push_back(n);
  QString resultat;
  QString retrait;
  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    resultat += retrait + u'<' + (*it)->TypeToString() + u">\r\n"_qs;
    // The indent does not grow after the last node, so the trailing indent returned lines up with
    // this node and DebugLine can continue from there.
    if (std::next(it) != chaine.rend()) retrait += u"   "_qs;
  }
  return resultat + retrait;
}

// Hands each attribute found between the two source positions to ApplyAttribute, which reads the
// value from the same source text.
void THtmlContent::ReadAttributes(qsizetype debut, qsizetype fin) {
  if (!FContexte) return;
  LireAttributsBalise(
      FContexte->TexteSource(), debut, fin,
      [this](const QString& nom, int32_t code, qsizetype d, qsizetype f) { ApplyAttribute(nom, code, d, f); });
}

// Changes this node alone; children already attached keep their own document pointer.
void THtmlContent::SetDocument(THtmlDocument* document) { FContexte = document; }

void THtmlContent::RefuserEnfant() { throw Exception(SAjoutNoeudInterdit); }

void THtmlContent::AjouterEnfant(std::unique_ptr<THtmlContent> enfant) { FChildNodes.push_back(std::move(enfant)); }

void THtmlContent::Fermer(THtmlContent& noeud) { noeud.FState = TypeBlockState::closed; }

void THtmlContent::MarquerInterne(THtmlContent& noeud) { noeud.FInternalUse = true; }

// Takes the node out of its parent's list and hands its ownership to the caller, so ignoring the
// result destroys the node. A node without a parent, or not in its list, gives null.
std::unique_ptr<THtmlContent> THtmlContent::Detacher(THtmlContent& noeud) {
  std::unique_ptr<THtmlContent> possede;
  if (noeud.FParent) {
    auto& freres = noeud.FParent->FChildNodes;
    const auto it = std::find_if(freres.begin(), freres.end(), [&](const auto& e) { return e.get() == &noeud; });
    if (it != freres.end()) {
      possede = std::move(*it);
      freres.erase(it);
    }
  }
  // The node is still alive here because possede holds it, even though its entry was erased.
  noeud.FParent = nullptr;
  noeud.FParentBlock = nullptr;
  return possede;
}

// rang may go from 0 to the number of children, the latter appending. The child's parent link is
// not set here.
void THtmlContent::InsererEnfant(THtmlContent& parent, size_t rang, std::unique_ptr<THtmlContent> enfant) {
  parent.FChildNodes.insert(parent.FChildNodes.begin() + static_cast<std::ptrdiff_t>(rang), std::move(enfant));
}

// The removed nodes are destroyed at once, with their subtrees, so no pointer to them may be used
// afterwards.
void THtmlContent::RetirerEnfants(THtmlContent& parent, const std::function<bool(const THtmlContent*)>& retire) {
  std::erase_if(parent.FChildNodes, [&](const auto& e) { return retire(e.get()); });
}

// Installs the new list and returns the old one with its nodes. The caller must move its list in,
// since copying a TEnfantsHtml gives an empty one. Parent links are left as they are on both
// sides.
TEnfantsHtml THtmlContent::EchangerEnfants(THtmlContent& parent, TEnfantsHtml enfants) {
  std::swap(parent.FChildNodes, enfants);
  return enfants;
}

double THtmlContent::RatioResolution() const { return FContexte ? FContexte->CnvsFontRatio() : 1.0; }

}  // namespace orvane
