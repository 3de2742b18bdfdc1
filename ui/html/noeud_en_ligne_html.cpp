/*
 * Holds what inline nodes carry, from text and links to form fields, pictures and glyphs, with
 * their sizes and borders. ApplyAttribute fills a node from the source, loading pictures at once,
 * and Image later picks the one to show. After that, setters such as SetValue and SetChecked
 * change an input and raise FContentModified when something really changed. The value shortened to
 * the maximum length is a cache, emptied wherever the value or that length is set.
 */
#include "ui/html/noeud_en_ligne_html.h"

#include "application/skin/gestion_cache_images.h"
#include "foundation/text/echappements.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/dessin.h"
#include "ui/html/lecture_css.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane {

namespace {

// The link blue (red 20, green 82, blue 210).
constexpr TColor kBleuLien = 0xD25214;
// The reader's allocation limit of a decoded picture, in megabytes.
constexpr int kLimiteAllocationImageMo = 64;

// Every inline descendant in document order, without recursion.
template <typename Visite>
void ParcourirDescendants(const THtmlContent& noeud, Visite visite) {
  // An explicit stack takes the place of recursion, so deep nesting does not use up the call
  // stack. Children are pushed last to first, which makes the first one come out next. The
  // starting node is not visited, while blocks are, so visitors that want inline nodes must test
  // for them.
  std::vector<const THtmlContent*> pile;
  for (auto it = noeud.ChildNodes().rbegin(); it != noeud.ChildNodes().rend(); ++it) pile.push_back(it->get());
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    visite(*n);
    for (auto it = n->ChildNodes().rbegin(); it != n->ChildNodes().rend(); ++it) pile.push_back(it->get());
  }
}

}  // namespace

// Decodes a picture embedded in the source as base64 text. An empty graphic is the answer to
// whatever is refused or unreadable on the way.
TGraphic ImageDeDonneesHtml(QStringView source) {
  // A first bound before the text is copied; the 1024 extra characters leave room for the prefix
  // and line breaks. The exact limit is checked further down, once these are out of the count.
  if (source.size() > kLongueurMaximaleDonneesImage + 1024) return {};
  QString texte = source.toString();
  // Line breaks must go before decoding, which stops at the first character foreign to base64.
  texte.remove(u'\r');
  texte.remove(u'\n');
  TypeImageHTML genre = tihPng;
  qsizetype debut = -1;
  for (size_t i = 0; i < kPrefixesDonneesImage.size(); ++i) {
    const QStringView prefixe(kPrefixesDonneesImage[i]);
    if (texte.startsWith(prefixe)) {
      // The position in the prefix table is the picture kind itself, so the table and
      // TypeImageHTML must keep the same order.
      genre = static_cast<TypeImageHTML>(i);
      debut = prefixe.size();
      break;
    }
  }
  if (debut < 0 || genre == tihWmf || genre == tihEmf) return {};
  if (texte.size() - debut > kLongueurMaximaleDonneesImage) return {};
  const QByteArray::FromBase64Result octets =
      QByteArray::fromBase64Encoding(texte.mid(debut).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!octets || octets.decoded.isEmpty()) return {};
  QBuffer tampon;
  tampon.setData(octets.decoded);
  if (!tampon.open(QIODevice::ReadOnly)) return {};
  QImageReader lecteur(&tampon);
  // In Qt this limit is a static setting, shared by the image readers of the process and not
  // private to this one.
  lecteur.setAllocationLimit(kLimiteAllocationImageMo);
  // The size comes from the picture's header, so an oversized one is refused before its pixels are
  // decoded. When the format gives no size, reading goes on under the allocation limit.
  const QSize taille = lecteur.size();
  if (taille.isValid() && (taille.width() > kCoteMaximalImage || taille.height() > kCoteMaximalImage)) return {};
  QImage image;
  if (!lecteur.read(&image) || image.width() <= 0 || image.height() <= 0) return {};
  return TGraphic(std::move(image));
}

THtmlInLine::THtmlInLine(TypeHtmlInLine type) : FInLineType(type) {}
THtmlInLine::~THtmlInLine() = default;

// The border is held to the line spacing, counted as at least 1 so that a spacing of zero does not
// remove it.
int32_t THtmlInLine::BorderWidth() const {
  const int32_t largeur = THtmlContent::BorderWidth();
  if (!FContexte) return largeur;
  return std::min(largeur, RealDPISize(std::max(1, FContexte->LineSpacingPx())));
}

void THtmlInLine::SetDrawFunc() {
  using P = TypeProcedureMiseEnPage;
  switch (FInLineType) {
    case hiText: FDrawFunc = P::LayoutText; break;
    case hiBr: FDrawFunc = P::LayoutBr; break;
    case hiHr: FDrawFunc = P::LayoutHr; break;
    case hiInput: FDrawFunc = P::LayoutInput; break;
    case hiSelect: FDrawFunc = P::LayoutSelect; break;
    case hiTextArea: FDrawFunc = P::LayoutTextArea; break;
    case hiImg: FDrawFunc = P::LayoutImage; break;
    case hiOrvaFont: FDrawFunc = P::LayoutGlyph; break;
    // Spans, links and the other kinds that just hold children share the container procedure.
    default: FDrawFunc = P::LayoutInlineContainer; break;
  }
}

// Only text areas are sized here, in units of the letter M, taken from the canvas or, without one,
// from the default font.
QSize THtmlInLine::GetSize(const TRect& rectangle, bool remplir) const {
  if (FInLineType != hiTextArea) return THtmlContent::GetSize(rectangle, remplir);
  QSize m;
  if (FContexte && FContexte->CanvasDessin())
    m = FContexte->CanvasDessin()->TailleM();
  else
    m = QFontMetrics(FContexte ? FContexte->DefaultFont() : QFont()).size(0, u"M"_qs);
  const QSize base = THtmlContent::GetSize(rectangle, false);
  int32_t largeur = FCols > 0 ? std::min(FCols * m.width(), rectangle.Width()) : base.width();
  // Two lines are added to the rows asked for: 3 rows of 16 pixels give 80. Without a rows
  // attribute the styled height serves, then 2 lines; the width likewise falls back to 25 letters.
  int32_t hauteur = FRows > 0 ? (FRows + 2) * m.height() : base.height();
  if (largeur == 0) largeur = 25 * m.width();
  if (hauteur == 0) hauteur = 2 * m.height();
  return QSize(largeur, hauteur);
}

// Unlike a block's, this rectangle starts at the pen in both directions and takes no account of
// margins or border.
TRect THtmlInLine::GetContentRect(const TRect& rectangle, const QPoint& position) {
  const QSize s = GetSize(rectangle, true);
  TRect r;
  r.Left = position.x() + GetPaddingLeft(s.width());
  r.Top = position.y() + GetPaddingTop();
  r.Right = r.Left + s.width() - GetPaddingRight(s.width());
  r.Bottom = r.Top + s.height() - GetPaddingBottom();
  return r;
}

// A text area keeps the plain height of its text, whatever line height is styled.
int32_t THtmlInLine::GetLineHeight(int32_t hauteurTexte, int32_t interligne) const {
  if (FInLineType == hiTextArea) return hauteurTexte;
  return THtmlContent::GetLineHeight(hauteurTexte, interligne);
}

bool THtmlInLine::CanAddChild(TypeHtmlInLine type) const {
  return THtmlContent::CanAddChild(type) && FInLineType != hiText && FInLineType != hiInput;
}

// These kinds are never framed through this path, even when a style gives them a border.
bool THtmlInLine::HasBorder() const {
  constexpr TypeHtmlsInLine kSansBordure{hiStrong, hiEm,    hiText,   hiB,      hiI,       hiBr,
                                         hiHr,     hiInput, hiSelect, hiOption, hiTextArea};
  return !kSansBordure.Contains(FInLineType) && THtmlContent::HasBorder();
}

bool THtmlInLine::FinishDraw(QPoint& plume, int32_t& maxX) {
  if (!HasBorder()) return false;
  if (FContexte && !FContexte->ModeMesure()) DrawBorders();
  // The pen moves in both walks, otherwise the painted line would be wider than the measured one.
  plume.rx() += 2;
  maxX = std::max(maxX, plume.x());
  return true;
}

bool THtmlInLine::GetBorderRects(std::vector<TRect>& rectangles) const {
  rectangles.clear();
  // Gathers the descendants' rectangles into one frame per line. Those sharing the top of the last
  // frame extend it: 0 to 30 followed by 30 to 50 become 0 to 50, and a link running over two
  // lines gets two frames. Line breaks are left out, as they have nothing to surround.
  ParcourirDescendants(*this, [&](const THtmlContent& n) {
    if (!n.EstBloc() && static_cast<const THtmlInLine&>(n).InLineType() == hiBr) return;
    for (const QRect& q : n.Rects) {
      const TRect r = TRect::DepuisQRect(q);
      if (r.IsEmpty()) continue;
      if (!rectangles.empty() && rectangles.back().Top == r.Top) {
        rectangles.back().Right = std::max(rectangles.back().Right, r.Right);
        rectangles.back().Bottom = std::max(rectangles.back().Bottom, r.Bottom);
      } else {
        rectangles.push_back(r);
      }
    }
  });
  // A node whose descendants gave nothing, such as a picture, falls back on its own rectangles,
  // then on the explicit border rectangle.
  if (rectangles.empty())
    for (const QRect& q : Rects) rectangles.push_back(TRect::DepuisQRect(q));
  if (rectangles.empty() && FDrawBorderRect.Height() > 0) rectangles.push_back(FDrawBorderRect);
  const int32_t reference = FBckUpDrawingRect.Width();
  // Frames grow outwards by the padding and this margin, which is 1 for a border of 1 and 2 for a
  // border of 3.
  const int32_t marge = BorderWidth() / 2 + 1;
  for (TRect& r : rectangles) {
    r.Left -= GetPaddingLeft(reference) + marge;
    r.Right += GetPaddingRight(reference) + marge;
    r.Top -= GetPaddingTop() + marge;
    r.Bottom += GetPaddingBottom() + marge;
  }
  return !rectangles.empty();
}

void THtmlInLine::ResolveInheritedStyle() {
  THtmlContent::ResolveInheritedStyle();
  // A node without a background takes that of the nearest inline ancestor that has one, stopping
  // at the first block. A glyph climbs through blocks as well, because GetInfoChar passes its
  // background on for drawing.
  for (const THtmlContent* a = FParent; a && FColors[fcsBkg] == clNone; a = a->FParent) {
    if (a->EstBloc() && FInLineType != hiOrvaFont) break;
    FColors[fcsBkg] = a->FColors[fcsBkg];
  }
}

bool THtmlInLine::InheritsFontColor() const { return FInLineType != hiInput && FInLineType != hiTextArea; }

// The base class handles the attribute first. The value is the stretch of the context's source
// between the two positions, and is empty without a context.
void THtmlInLine::ApplyAttribute(const QString& nomPropriete, int32_t code, qsizetype debut, qsizetype fin) {
  THtmlContent::ApplyAttribute(nomPropriete, code, debut, fin);
  const QString valeur = FContexte ? TexteEntre(FContexte->TexteSource(), debut, fin) : QString();
  constexpr TypeHtmlsInLine kAvecStyle{hiSpan, hiA, hiHr, hiInput, hiSelect, hiTextArea, hiPre, hiImg, hiOrvaFont};
  switch (code) {
    case ahStyle:
      if (kAvecStyle.Contains(FInLineType))
        if (const int32_t propriete = CodeProprieteCSS(nomPropriete); propriete >= 0)
          ApplyCSSProperty(propriete, valeur.toLower());
      break;
    case ahHref:
      if (FInLineType != hiA) break;
      URL = DesechapperXml(valeur, false);
      if (!URL.isEmpty()) AppliquerStyleLien();
      break;
    case ahClass:
      if (FInLineType != hiA) break;
      // The style is applied again here because it depends on both class and href, which can come
      // in either order.
      FUrlType = valeur == u"over" ? utRollOver : utDefault;
      AppliquerStyleLien();
      break;
    case ahType:
      if (FInLineType != hiInput) break;
      // A recognised type aligns the field to the right, unless an alignment was already given.
      if (ChercherMotCle(kMotsClesInput, valeur.toLower(), FInputAttribute) && FHAlign == haInherit) FHAlign = haRight;
      break;
    case ahValue:
      FValue = valeur;
      FMaxLValue.clear();
      break;
    // The presence of the attribute is enough; its value is not looked at, here and for the three
    // flags below.
    case ahChecked: FChecked = true; break;
    case ahDisabled: FDisabled = true; break;
    case ahDown: FDown = true; break;
    case ahReadOnly: FReadOnly = true; break;
    case ahName: FName = valeur; break;
    case ahRows: FRows = LireEntierPositif(valeur); break;
    case ahCols: FCols = LireEntierPositif(valeur); break;
    case ahMaxLength:
      FMaxLength = LireEntierPositif(valeur);
      FMaxLValue.clear();
      break;
    case ahSize: FInputSize = LireEntierPositif(valeur); break;
    case ahSrc:
      if (FInLineType == hiImg) LireImageSource(valeur);
      break;
    case ahResourceId: LireImageRessource(valeur); break;
    case ahOrvaCode:
      // A single UTF-16 unit is kept, and further characters are ignored.
      if (!valeur.isEmpty()) FOrvaCode = valeur.front().unicode();
      break;
    case ahOrvaSup: SuperpositionDeNom(valeur, FOrvaSuperPos); break;
    case ahOrvaSupTxt: FOrvaStateText = valeur; break;
    case ahOrvaSupClr: CouleurSuperpositionDeNom(valeur, FOrvaSupClr); break;
    default: break;
  }
}

void THtmlInLine::AppliquerStyleLien() {
  if (FUrlType == utRollOver)
    FftStyles &= ~fsUnderline;
  else
    FftStyles |= fsUnderline;
  FColors[fcsFont] = kBleuLien;
  // An address within the page, starting with #, takes the disabled text colour in place of the
  // blue just set.
  if (URL.startsWith(u'#')) FColors[fcsFont] = FContexte ? FContexte->CouleurTexteDesactive() : clGrayText;
}

void THtmlInLine::LireImageSource(const QString& valeur) {
  FWicImg = ImageDeDonneesHtml(valeur);
  FBmp = TGraphic();
}

void THtmlInLine::LireImageRessource(const QString& nom) {
  FResourceId = nom;
  // Tries the image cache, then a JPEG resource, then a bitmap. FPng merely points at what the
  // cache returned, whereas FJpg and FBmp are held by the node. An empty cached picture counts as
  // none, so the search goes on.
  FPng = ImageDuCache(nom);
  if (FPng && FPng->Vide()) FPng = nullptr;
  if (!FPng && RessourceImageExiste(nom)) {
    FJpg = ChargerJPEGRessource(nom);
    if (FJpg.Vide()) FBmp = ChargerBitmapRessource(nom);
  }
  // For printing, the cached picture is turned into a bitmap of the node's own, with transparency
  // rendered over the background colour. FPng is then cleared, since Image would otherwise prefer
  // it to that bitmap.
  if (FPng && FContexte && FContexte->PrintMode) {
    if (const auto* png = dynamic_cast<const TOvPngImage*>(FPng))
      FBmp = TGraphic(png->InitTransparentBitmap(CouleurQt(FContexte->ColorBack)));
    else
      FBmp = *FPng;
    FPng = nullptr;
  }
}

// The order is the priority: embedded data, cached picture, JPEG, bitmap. Null means there is
// nothing to draw.
const TGraphic* THtmlInLine::Image() const {
  for (const TGraphic* image : {&FWicImg, FPng, &FJpg, &FBmp})
    if (image && !image->Vide()) return image;
  return nullptr;
}

// An empty FMaxLValue means not yet computed. With a maximum length of 4, "abcdef" is answered as
// "abcd" while FValue keeps the whole text.
QString THtmlInLine::Value() const {
  if (FMaxLength <= 0) return FValue;
  if (FMaxLValue.isEmpty() && !FValue.isEmpty()) FMaxLValue = FValue.left(FMaxLength);
  return FMaxLValue;
}

// Ignored on kinds other than input. Setting the value already held does not mark the content as
// modified; the setters below follow the same rule.
void THtmlInLine::SetValue(const QString& valeur) {
  if (FInLineType != hiInput || valeur == FValue) return;
  FValue = valeur;
  FMaxLValue.clear();
  FContentModified = true;
}

void THtmlInLine::SetChecked(bool coche) {
  if (FInLineType != hiInput || coche == FChecked) return;
  FChecked = coche;
  FContentModified = true;
}

void THtmlInLine::SetDown(bool enfonce) {
  if (FInLineType != hiInput || enfonce == FDown) return;
  FDown = enfonce;
  FContentModified = true;
}

void THtmlInLine::SetDisabled(bool desactive) {
  if (FInLineType != hiInput || desactive == FDisabled) return;
  FDisabled = desactive;
  FContentModified = true;
}

// A context that is switched off disables its fields without altering their own flags, which count
// again once it is switched back on.
bool THtmlInLine::GetDisabled() const { return FDisabled || (FContexte && !FContexte->VCLEnabled); }

QString THtmlInLine::GetClearText() const {
  switch (FInLineType) {
    case hiText:
    case hiSelect:
    case hiOption: return FClearText;
    case hiSpan:
    case hiTextArea: {
      QString texte = FInLineType == hiTextArea ? FClearText : QString();
      ParcourirDescendants(*this, [&](const THtmlContent& n) {
        if (!n.EstBloc()) texte += static_cast<const THtmlInLine&>(n).FClearText;
      });
      // Inside a text area a line break is a lone carriage return, because SetClearText strips
      // line feeds; the pair is restored on the way out.
      if (FInLineType == hiTextArea) texte.replace(u"\r"_qs, u"\r\n"_qs);
      return texte;
    }
    default: return QString();
  }
}

void THtmlInLine::SetClearText(const QString& texte) {
  switch (FInLineType) {
    case hiSpan:
      // Only the first direct text child is replaced; the others stay, and a span without one is
      // left as it was.
      for (const auto& enfant : FChildNodes)
        if (!enfant->EstBloc() && static_cast<THtmlInLine&>(*enfant).FInLineType == hiText) {
          static_cast<THtmlInLine&>(*enfant).FClearText = texte;
          break;
        }
      break;
    case hiText:
    case hiSelect: FClearText = BlancsReduits(texte); break;
    case hiInput:
      // Going through SetValue drops the shortened value and records the change.
      if (FInputAttribute == iaText) SetValue(SansCaracteres(texte, u"\t\n\r"));
      break;
    case hiTextArea: {
      if (!FContexte) break;
      // The context must forget the descendants before they are destroyed, or it would keep
      // pointers to freed nodes.
      FContexte->OublierDescendants(*this);
      FChildNodes.clear();
      const QString propre = SansCaracteres(texte, u"\t\n");
      // An empty text leaves the area without children and its state untouched.
      if (propre.isEmpty()) break;
      FState = TypeBlockState::opened;
      if (THtmlInLine* enfant = AddInlineChild(hiText)) enfant->FClearText = propre;
      FState = TypeBlockState::closed;
      break;
    }
    default: break;
  }
}

// A named superposition wins over a superposed text. With the base colours, the superposition
// colour is replaced by fcBaseColor and no background is passed, but the font colour is still the
// node's.
TypeInfoChar THtmlInLine::GetInfoChar(bool couleursDeBase) const {
  const int32_t place = FVAlign == vaAlignCenter   ? kAlignementCentre
                        : FVAlign == vaAlignBottom ? kAlignementBas
                                                   : kAlignementHaut;
  const TypeOrvaFontColor couleur = couleursDeBase ? fcBaseColor : FOrvaSupClr;
  TypeInfoChar info = FOrvaSuperPos != fsNone
                          ? TypeInfoChar::CreateFull(FOrvaCode, FOrvaSuperPos, place, couleur, efsNormal)
                          : TypeInfoChar::CreateFullSupText(FOrvaCode, FOrvaStateText, place, couleur, efsNormal);
  info.FontColor = FColors[fcsFont];
  if (!couleursDeBase) info.BkgColor = FColors[fcsBkg];
  return info;
}

QSize THtmlInLine::MesurerGlyphe(const TypeInfoChar& glyphe, const QSize& taille) const {
  const QString caracteres = glyphe.CharsString();
  // A code above E000, where Unicode's private use area begins, is measured in a box twice as wide
  // as high: 32 by 16 for a height of 16, against 16 by 16 otherwise. The width asked for plays no
  // part.
  const bool prive = std::any_of(caracteres.begin(), caracteres.end(), [](QChar c) { return c.unicode() > 0xE000; });
  const QRect boite(0, 0, prive ? 2 * taille.height() : taille.height(), taille.height());
  if (FContexte && FContexte->CanvasDessin()) return MesurerInfoChar(*FContexte->CanvasDessin(), boite, glyphe).size();
  // Without a canvas to draw on, a one-pixel image serves as the surface for measuring.
  QImage surface(1, 1, QImage::Format_ARGB32);
  TCanvas canvas(&surface);
  return MesurerInfoChar(canvas, boite, glyphe).size();
}

QString THtmlInLine::InfosToString() const {
  QString infos = THtmlContent::InfosToString();
  if (!FName.isEmpty()) infos += u", name="_qs + FName;
  if (!FValue.isEmpty()) infos += u", value="_qs + FValue;
  if (FInLineType == hiInput &&
      (FInputAttribute == iaCheckbox || FInputAttribute == iaRadio || FInputAttribute == iaToggleSwitch))
    infos += u", checked=%1, disabled=%2"_qs.arg(FChecked ? 1 : 0).arg(FDisabled ? 1 : 0);
  return infos;
}

THtmlInLine* THtmlInLine::AddInlineChild(TypeHtmlInLine type) {
  // A text area answers null for children other than text, so callers must test the result.
  if (FInLineType == hiTextArea && type != hiText) return nullptr;
  return THtmlContent::AddInlineChild(type);
}

QString THtmlInLine::DebugLine(bool parentTree) const {
  QString ligne = THtmlContent::DebugLine(parentTree);
  if (!URL.isEmpty()) ligne += u" => @"_qs + URL;
  if (!FClearText.isEmpty()) ligne += u' ' + FClearText;
  return ligne;
}

}  // namespace orvane
