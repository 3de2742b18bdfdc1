/*
 * Paints icon-font characters or short plain texts, with an optional small overlay, itself a glyph
 * or a text, at the right edge of the main one. The drawing functions turn a TypeInfoChar's
 * colours and state into plain values through ResoudreSuperposition and hand them to
 * PeindreGlyphe. That draws a kept picture of the cell or calls PeindreGlypheDirect, which fits
 * and aligns the texts, then paints ground, main glyph, overlay ground and overlay in that order.
 * Fonts, fittings, disks and cells are kept per thread and dropped when GenerationPolices changes.
 */
#include "ui/drawing/info_char.h"

#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/ecriture_texte.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/police_icones.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

namespace orvane {

namespace {

// The table imposes no colour here: the caller's colour is used as given, and fcNone ends in the
// ordinary glyph colour.
constexpr TypeDescriptionSuperposition D(uint32_t glyphe, TypeFondSuperposition fond) {
  return {static_cast<TypeCodeChar>(glyphe), rcsDonnee, fcNone, fond};
}
// The table's colour replaces whatever the caller gives, except fcBaseColor, which
// ResoudreSuperposition handles before it reads the rule.
constexpr TypeDescriptionSuperposition T(uint32_t glyphe, TypeOrvaFontColor couleur, TypeFondSuperposition fond) {
  return {static_cast<TypeCodeChar>(glyphe), rcsToujours, couleur, fond};
}
// The table's colour is only a fallback, used when the caller gives fcNone.
constexpr TypeDescriptionSuperposition S(uint32_t glyphe, TypeOrvaFontColor couleur, TypeFondSuperposition fond) {
  return {static_cast<TypeCodeChar>(glyphe), rcsDonneeSinon, couleur, fond};
}

}  // namespace

// Indexed by the numeric value of the superposition, so the entries must stay in the order of that
// enumeration, and a new value needs its entry at the same place. Glyph 0 in the first entry means
// that no overlay character is drawn.
const std::array<TypeDescriptionSuperposition, kNombreSuperpositions> kSuperpositions = {{
    D(0, fspHalo),                                // fsNone
    T(C_icon_fermeture_widget, fcRed, fspHalo),   // fsCheckNone
    T(C_icon_ok, fcGrayed, fspHalo),              // fsCheckPartial
    T(C_icon_ok, fcGreen, fspHalo),               // fsCheckAll
    T(C_icon_remove, fcRed, fspDisque),           // fsDelete
    S(C_icon_lock, fcRed, fspDisque),             // fsLock
    D(C_icon_unlock, fspDisque),                  // fsUnlock
    D(C_icon_asterisk, fspDisque),                // fsAsterisk
    D(C_icon_question, fspRectangle),             // fsQuestion
    D(C_icon_exclamation, fspRectangle),          // fsExclamation
    D(C_icon_exclamation_sign, fspDisque),        // fsExclamationRond
    D(C_icon_info_widget, fspRectangle),          // fsInformation
    D(C_icon_arobase, fspDisque),                 // fsMail
    D(C_icon_piece_jointe, fspDisque),            // fsPJ
    D(C_icon_user, fspDisque),                    // fsIndividu
    D(C_icon_info_sondage_publier, fspDisque),    // fsNet
    D(C_icon_pastille_evaluation, fspDisque),     // fsPastille
    S(C_icon_ne_pas_deranger, fcRed, fspDisque),  // fsNePasDeranger
    D(C_icon_radio_off, fspDisque),               // fsCircle
    D(C_icon_plus, fspDisque),                    // fsAjouter
    D(C_icon_lien_entrepartie, fspDisque),        // fsLien
    D(C_icon_star, fspDisque),                    // fsEtoile
    D(C_icon_repeat, fspDisque),                  // fsRepeat
    D(C_icon_refresh, fspDisque),                 // fsRefresh
    D(C_icon_resize_vertical, fspDisque),         // fsResizeV
    D(C_icon_resize_horizontal, fspDisque),       // fsResizeH
    D(C_icon_arrow_left, fspDisque),              // fsArrowLeft
    D(C_icon_arrow_right, fspDisque),             // fsArrowRight
    D(C_icon_arrow_up, fspDisque),                // fsArrowUp
    D(C_icon_arrow_down, fspDisque),              // fsArrowDown
    D(C_icon_cle, fspDisque),                     // fsConfig
    T(C_icon_vs, fcRed, fspRectangle),            // fsVS
    D(C_icon_time, fspDisque),                    // fsHeure
    D(C_icon_cog, fspDisque),                     // fsParam
    D(C_icon_competence_absent, fspDisque),       // fsAbsent
    D(C_icon_entreprise, fspRectangle),           // fsEntreprise
    D(C_icon_reply, fspDisque),                   // fsReply
    D(C_icon_pencil, fspRectangle),               // fsEditer
    D(C_icon_search, fspDisque),                  // fsLoupe
    D(C_icon_eleve, fspDisque),                   // fsEleve
    D(C_icon_velmo_permanence, fspDisque),        // fsSablier
    D(C_icon_alternance, fspRectangle),           // fsAlternance
    D(C_icon_percent, fspDisque),                 // fsPourCent
    D(C_icon_list, fspRectangle),                 // fsListe
    D(C_icon_bell, fspDisque),                    // fsCloche
    D(C_icon_livret_competence, fspDisque),       // fsLaurier
    D(C_icon_medkit, fspRectangle),               // fsPremierSecours
    D(C_icon_sens_interdit, fspDisque),           // fsSensInterdit
    D(C_icon_fiche_t_vide, fspRectangle),         // fsFicheTVide
    D(C_icon_fiche_T, fspRectangle),              // fsFicheTPleine
    D(C_icon_bullhorn, fspDisque),                // fsMegaphone
    D(C_icon_ballon_foot, fspDisque),             // fsJeuExterieur
    D(C_icon_comment_vide, fspDisque),            // fsBulleVide
    D(C_icon_fleche_num_bas, fspDisque),          // fsDeploye
    D(C_icon_fleche_num_gauche, fspDisque),       // fsReploye
    D(C_icon_fiche_cours_partage, fspDisque),     // fsPartage
}};

TypeInfoChar TypeInfoChar::CreateBasic(TypeCodeChar code, TColor couleur, TypeOrvaFontState etat,
                                       TypeOrvaFontRatio ratio) {
  TypeInfoChar info;
  info.FCodeChar = code;
  info.FontColor = couleur;
  info.PictoState = etat;
  info.FRatio = ratio;
  return info;
}

// An empty string, or one holding just a null character, leaves FOrvaString empty, so CharsString
// falls back to the code, which is 0 here.
TypeInfoChar TypeInfoChar::CreateBaseString(const QString& caracteres, TColor couleur, TypeOrvaFontState etat) {
  TypeInfoChar info = CreateBasic(0, couleur, etat, rNormal);
  if (!caracteres.isEmpty() && caracteres != QString(QChar(u'\0'))) info.FOrvaString = caracteres;
  return info;
}

// The main colour is left at clNone, which makes DessinerInfoChar keep the canvas's font colour
// unless the state is disabled.
TypeInfoChar TypeInfoChar::CreateFull(TypeCodeChar code, TypeOrvaFontSuperposition superposition,
                                      int32_t placeVerticale, TypeOrvaFontColor couleurSuperposition,
                                      TypeOrvaFontState etat) {
  TypeInfoChar info = CreateBasic(code, clNone, etat, rNormal);
  info.FSuperposition = superposition;
  info.SuperposClr = couleurSuperposition;
  info.FSupVAlign = placeVerticale;
  return info;
}

// The superposition is fsNone, whose glyph is 0, so the text alone makes the overlay. Should
// FSuperposition be set later, the text still wins over the glyph when painted.
TypeInfoChar TypeInfoChar::CreateFullSupText(TypeCodeChar code, const QString& texteSuperposition,
                                             int32_t placeVerticale, TypeOrvaFontColor couleurSuperposition,
                                             TypeOrvaFontState etat) {
  TypeInfoChar info = CreateFull(code, fsNone, placeVerticale, couleurSuperposition, etat);
  info.FSuperpositionText = texteSuperposition;
  return info;
}

// A non-empty string takes precedence over the single character code.
QString TypeInfoChar::CharsString() const { return FOrvaString.isEmpty() ? QString(QChar(FCodeChar)) : FOrvaString; }

// Returns true only if something changed. As a colour, fcNone means "keep the present one": with
// fcRed stored, the same glyph and place with fcNone return false, while a new glyph with fcNone
// is stored and stays red.
bool TypeInfoChar::UpdateSuperposition(TypeOrvaFontSuperposition superposition, TypeOrvaFontColor couleur,
                                       int32_t placeVerticale) {
  if (superposition == FSuperposition && placeVerticale == FSupVAlign && (couleur == fcNone || couleur == SuperposClr))
    return false;
  FSuperposition = superposition;
  FSupVAlign = placeVerticale;
  if (couleur != fcNone) SuperposClr = couleur;
  return true;
}

// FRatio and BkgColor take no part: two values that differ only there compare equal.
bool operator==(const TypeInfoChar& a, const TypeInfoChar& b) {
  return a.FCodeChar == b.FCodeChar && a.FSuperposition == b.FSuperposition && a.FSupVAlign == b.FSupVAlign &&
         a.FSuperpositionText == b.FSuperpositionText && a.FOrvaString == b.FOrvaString && a.FontColor == b.FontColor &&
         a.SuperposClr == b.SuperposClr && a.PictoState == b.PictoState;
}

// Settles the overlay's glyph, colour and ground. For the colour, fcBaseColor comes first, then
// the table's rule, then the state, where disabled overrides any colour and pressed selects the
// pale variants. For example fsLock with fcNone becomes fcRed by its fallback rule and gives
// CouleurRouge(false), or CouleurRouge(true) when pressed; fsCheckAll stays green even when fcBlue
// is asked.
TypeSuperpositionResolue ResoudreSuperposition(TypeOrvaFontSuperposition superposition, TypeOrvaFontColor couleur,
                                               TypeOrvaFontState etat, const QColor& couleurPolice) {
  const TypeDescriptionSuperposition& d = kSuperpositions.at(superposition);
  TypeSuperpositionResolue r{d.Glyphe, QColor(), d.Fond};
  // The overlay follows the main glyph's colour. Returning here skips the table's rule, so even an
  // imposed colour gives way.
  if (couleur == fcBaseColor) {
    r.Couleur = etat == efsDisabled ? CouleurQt(CouleurGlyphe(false)) : couleurPolice;
    return r;
  }
  TypeOrvaFontColor c = couleur;
  if (d.Regle == rcsToujours || (d.Regle == rcsDonneeSinon && c == fcNone)) c = d.CouleurImposee;
  const bool pale = etat == efsDown;
  TColor valeur = clNone;
  // Tested before the switch, so a disabled red cross loses its red like everything else.
  if (etat == efsDisabled) {
    valeur = CouleurGlyphe(false);
  } else {
    switch (c) {
      case fcRed: valeur = CouleurRouge(pale); break;
      case fcGreen: valeur = CouleurVerte(pale); break;
      case fcBlue: valeur = CouleurBleue(pale); break;
      case fcOrange: valeur = CouleurOrange(pale); break;
      case fcGrayed: valeur = CouleurGrise(pale); break;
      // Reached by fcNone and by the colours without a case above; a pressed glyph then takes the
      // ground colour instead of the glyph colour.
      default: valeur = pale ? CouleurFond() : CouleurGlyphe(true); break;
    }
  }
  r.Couleur = CouleurQt(valeur);
  return r;
}

// Tells whether the overlay has a colour of its own, from the caller or from the table. Both table
// rules other than rcsDonnee give a colour when the caller gives none, so testing the rule is
// enough.
bool SuperpositionColoree(const TypeInfoChar& info) {
  return info.SuperposClr != fcNone || kSuperpositions.at(info.FSuperposition).Regle != rcsDonnee;
}

// Moves the edges of ZoneRect in place from the fitted Size, which must therefore be set first.
// QRect's bottom is inclusive, hence the 1 added or taken away.
void TypeDrawInfo::VAlign(int32_t alignement) {
  switch (alignement) {
    case kAlignementHaut: ZoneRect.setBottom(ZoneRect.top() + Size.height() - 1); break;
    case kAlignementBas: ZoneRect.setTop(ZoneRect.bottom() + 1 - Size.height()); break;
    default:
      // Only the top moves and the bottom stays: a fitted height of 10 in a box 20 high starting
      // at 0 gives top 5, bottom 19 and height 15. Code that needs the glyph's own height reads
      // Size. Halves round to the even number in the default rounding mode, so an offset of 2.5
      // becomes 2.
      ZoneRect.setTop(ZoneRect.top() + static_cast<int32_t>(std::nearbyint((ZoneRect.height() - Size.height()) / 2.0)));
      break;
  }
}

// With carre the width is at least the glyph's height, which gives an overlay room beside a narrow
// glyph. A glyph 6 wide and 16 high, with a font height of 16, takes 16 pixels instead of 6.
void TypeDrawInfo::HAlign(int32_t alignement, bool carre) {
  const int32_t c = carre ? std::max(std::min(FontHeight, Size.height()), Size.width()) : Size.width();
  switch (alignement) {
    case kAlignementGauche: ZoneRect.setWidth(c); break;
    case kAlignementDroite: ZoneRect.setLeft(ZoneRect.right() + 1 - c); break;
    default:
      // The move must come before the new width is set, since the offset is worked out from the
      // old width.
      ZoneRect.moveLeft(ZoneRect.left() + static_cast<int32_t>(std::nearbyint((ZoneRect.width() - c) / 2.0)));
      ZoneRect.setWidth(c);
      break;
  }
}

namespace {

// What tells one kept font from another. Hauteur is the height after its lower bound is applied,
// so heights of 0 and 1 share an entry.
struct TClePoliceElement {
  QString Nom;
  bool Gras;
  int32_t Hauteur;
  bool operator==(const TClePoliceElement&) const = default;
};
struct THachagePoliceElement {
  std::size_t operator()(const TClePoliceElement& cle) const noexcept {
    return qHashMulti(0, cle.Nom, cle.Gras, cle.Hauteur);
  }
};

// Gives the font of a fitted element, built on first use and then copied from the thread's stock,
// which is cheap because QFont shares its data. FontName, Gras and FontHeight must be set before
// the call.
QFont PoliceElement(const TypeDrawInfo& element) {
  // Kept: a font made anew looks its face up in the font database at each use.
  constexpr std::size_t kMaximum = 256;
  thread_local std::unordered_map<TClePoliceElement, QFont, THachagePoliceElement> polices;
  thread_local uint32_t generation = 0;
  // The whole stock goes at once, either because the fonts changed or because it holds 256
  // entries; no entry is dropped singly.
  if (const uint32_t courante = GenerationPolices(); generation != courante || polices.size() >= kMaximum) {
    polices.clear();
    generation = courante;
  }
  // QFont accepts only pixel sizes above zero, and a fitted height can be truncated to 0 in a tiny
  // box.
  TClePoliceElement cle{element.FontName, element.Gras, std::max(1, element.FontHeight)};
  if (const auto trouvee = polices.find(cle); trouvee != polices.end()) return trouvee->second;
  QFont police(element.FontName);
  police.setBold(element.Gras);
  police.setPixelSize(cle.Hauteur);
  // Without this Qt would fill in a character that the icon font lacks from some other face.
  if (element.FontName == QStringView(kFamillePoliceIcones)) police.setStyleStrategy(QFont::NoFontMerging);
  // The key is moved away only here, after its last reading for the pixel size.
  polices.emplace(std::move(cle), police);
  return police;
}

// Fits the element to its box by the canvas's own measuring: the icon font
// at the box's size, or a plain text in bold "Arial" scaled so that its ink
// fills the box.
void AjusterElement(TCanvas canvas, TypeDrawInfo& element, bool policeIcones) {
  // The box is read from ZoneRect, so this must run before VAlign and HAlign change that
  // rectangle.
  const QSize boite = element.ZoneRect.size();
  element.Size = boite;
  element.Origin = QPoint();
  element.FontHeight = boite.height();
  // The canvas is left with another font on return; PeindreGlypheDirect holds a font guard around
  // the measuring.
  canvas.SetFont(PoliceElement(element));
  canvas.AjusterPolice(element.Size, element.Texte);
  element.FontHeight = canvas.Font().pixelSize();
  if (policeIcones) {
    // For icons the fitted height itself becomes the font height, and Origin stays at zero because
    // no ink is measured.
    element.FontHeight = element.Size.height();
    return;
  }
  QSize encre;
  QPoint origine;
  if (MesurerContourTexte(canvas, element.Texte, encre, origine) && encre.height() > 0 && encre.width() > 0) {
    // Scales the ink to the box's height, and checks the width only when the ink is wider than
    // high. In a 16 by 16 box, ink 32 wide and 8 high gives 2 for the height and 0.5 for the
    // width, so d is 0.5: the size becomes 16 by 4 and a font height of 20 becomes 10. The casts
    // truncate, which keeps the result from growing past the scaled value.
    double d = static_cast<double>(boite.height()) / encre.height();
    if (encre.width() > encre.height()) d = std::min(d, static_cast<double>(boite.width()) / encre.width());
    element.Origin = QPoint(static_cast<int32_t>(origine.x() * d), static_cast<int32_t>(origine.y() * d));
    element.Size = QSize(static_cast<int32_t>(encre.width() * d), static_cast<int32_t>(encre.height() * d));
    element.FontHeight = static_cast<int32_t>(element.FontHeight * d);
  }
}

// What fitting gave for one text in one face and style at one box size.
struct TCleAjustement {
  QString Texte;
  // Stands for both the face and the weight, since MesurerElement derives FontName and Gras from
  // this flag alone.
  bool PoliceIcones = false;
  QSize Boite;
  bool operator==(const TCleAjustement&) const = default;
};
struct THachageAjustement {
  std::size_t operator()(const TCleAjustement& cle) const noexcept {
    return qHashMulti(0, cle.Texte, cle.PoliceIcones, cle.Boite.width(), cle.Boite.height());
  }
};
// Holds the results of AjusterElement. Any further field set there must be added here too, or a
// fitting found again would lack it.
struct TAjustement {
  QSize Size;
  QPoint Origin;
  int32_t FontHeight = 0;
};

// The fittings of this thread: a list paints the same glyphs in boxes of
// the same size at every paint, and fitting measures the font at several
// heights (and a plain text's ink once). Dropped when the fonts of the
// process change; bounded: emptied when full.
std::unordered_map<TCleAjustement, TAjustement, THachageAjustement>& AjustementsConnus() {
  // The limit is tested when the table is fetched, not when an entry is added, so a reference
  // obtained here keeps its entries until the next call on this thread.
  constexpr std::size_t kMaximum = 4096;
  thread_local std::unordered_map<TCleAjustement, TAjustement, THachageAjustement> ajustements;
  thread_local uint32_t generation = 0;
  const uint32_t courante = GenerationPolices();
  if (generation != courante || ajustements.size() >= kMaximum) {
    ajustements.clear();
    generation = courante;
  }
  return ajustements;
}

// AjusterElement, or what it gave for the same text, face and box; the
// characters are traced either way.
void MesurerElement(TCanvas canvas, TypeDrawInfo& element, bool policeIcones) {
  const QSize boite = element.ZoneRect.size();
  // Built once, as this runs for each glyph painted.
  static const QString kIcones = QString::fromUtf16(kFamillePoliceIcones);
  static const QString kArial = u"Arial"_qs;
  // Set before the lookup because they are not kept with the fitting, and PoliceElement needs them
  // later whether or not the fitting was known.
  element.FontName = policeIcones ? kIcones : kArial;
  element.Gras = !policeIcones;
  auto& ajustements = AjustementsConnus();
  const TCleAjustement cle{element.Texte, policeIcones, boite};
  if (const auto connu = ajustements.find(cle); connu != ajustements.end()) {
    element.Size = connu->second.Size;
    element.Origin = connu->second.Origin;
    element.FontHeight = connu->second.FontHeight;
  } else {
    AjusterElement(canvas, element, policeIcones);
    ajustements.emplace(cle, TAjustement{element.Size, element.Origin, element.FontHeight});
  }
  if (policeIcones)
    TDebuggerListeImage::TraceOrvaFontChar(element.Texte);
  else
    TDebuggerListeImage::TraceTexteBrut(element.Texte);
}

// The overlays' disks, kept per size and colour. Filling an opaque disk
// blends each pixel as colour x coverage + target x (1 - coverage), which
// is what drawing the same disk kept on a transparent picture gives, to the
// rounding, on a 32-bit raster picture (a window's too) reached by a whole
// pixel translation, without clip, opacity or other composition: there the
// kept picture is drawn; elsewhere the disk is filled. Dropped when the
// fonts of the process change, as the fittings are; bounded.
struct TCleDisque {
  // The position is left out: with whole pixel translations the same disk gives the same pixels
  // wherever it lands.
  QSize Taille;
  QRgb Couleur;
  bool operator==(const TCleDisque&) const = default;
};
struct THachageDisque {
  std::size_t operator()(const TCleDisque& cle) const noexcept {
    return qHashMulti(0, cle.Taille.width(), cle.Taille.height(), cle.Couleur);
  }
};

// Emptying happens on entry, as for the fittings, so an iterator taken after the call survives the
// insertion of one more disk.
std::unordered_map<TCleDisque, QImage, THachageDisque>& DisquesGardes() {
  constexpr std::size_t kMaximum = 256;
  thread_local std::unordered_map<TCleDisque, QImage, THachageDisque> disques;
  thread_local uint32_t generation = 0;
  const uint32_t courante = GenerationPolices();
  if (generation != courante || disques.size() >= kMaximum) {
    disques.clear();
    generation = courante;
  }
  return disques;
}

// A 32-bit raster picture (a window's too) reached by a whole pixel
// translation, composed over at full opacity.
bool CibleRasterTranslatee(QPainter& peintre) {
  // Another composition mode or a partial opacity would make a kept picture blend differently from
  // the direct drawing.
  if (peintre.compositionMode() != QPainter::CompositionMode_SourceOver || peintre.opacity() != 1.0) return false;
  const QTransform& t = peintre.deviceTransform();
  // QTransform numbers its types by growing complexity, so anything above TxTranslate scales,
  // rotates, shears or projects. An offset of 10 passes and one of 10.5 does not, because the
  // edges would need new anti-aliasing.
  if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy())) return false;
  QPaintEngine* moteur = peintre.paintEngine();
  if (moteur == nullptr || moteur->type() != QPaintEngine::Raster) return false;
  QPaintDevice* cible = moteur->paintDevice();
  // This test must come before the cast below, which is valid only for a device that is a QImage.
  if (cible == nullptr || cible->devType() != QInternal::Image) return false;
  const QImage::Format format = static_cast<QImage*>(cible)->format();
  // Format_ARGB32 is not accepted, so the pictures made by CreerBitmapInfoChar and
  // RendreInfoCharEnPNG are painted directly and never fill the stock of cells.
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// The disks ask for no clipping on top of the raster conditions; PeindreGlyphe asks for the raster
// conditions alone, as its cells go through a picture in both cases.
bool DisqueGardePossible(QPainter& peintre) { return !peintre.hasClipping() && CibleRasterTranslatee(peintre); }

// The anti-aliased disk of the canvas's brush colour (opaque) filling the
// rectangle.
void RemplirDisqueSuperposition(TCanvas canvas, const QRect& rectangle) {
  QPainter& peintre = canvas.Peintre();
  // An empty rectangle has no picture to keep, and a clear brush has no colour to fill with, so
  // both go to the ordinary filling.
  if (rectangle.isEmpty() || canvas.BrushStyle() == bsClear || !DisqueGardePossible(peintre)) {
    RemplirEllipseGDIPlus(canvas, rectangle, 0, kHachurePleine);
    return;
  }
  const QColor couleur = CouleurGDIPlus(canvas.BrushColor(), 0);
  auto& disques = DisquesGardes();
  const TCleDisque cle{rectangle.size(), couleur.rgba()};
  auto garde = disques.find(cle);
  if (garde == disques.end()) {
    QImage disque(rectangle.size(), QImage::Format_ARGB32_Premultiplied);
    disque.fill(Qt::transparent);
    {
      // The inner block ends the painter before the picture is moved into the table; a QImage must
      // not be moved while it is being painted on.
      QPainter p(&disque);
      p.setRenderHint(QPainter::Antialiasing, true);
      QPainterPath chemin;
      // The ellipse touches all four sides of the picture, which has exactly the rectangle's size,
      // so it can be drawn at the top left corner without an offset.
      chemin.addEllipse(QRectF(QRect(QPoint(), rectangle.size())));
      p.fillPath(chemin, QBrush(couleur));
    }
    garde = disques.emplace(cle, std::move(disque)).first;
  }
  peintre.drawImage(rectangle.topLeft(), garde->second);
}

// Works in two stages: all measuring and aligning first, then the painting, so that mesurer can
// stop in between with the same zone that a painting would return. The zone is that of the main
// text; the overlay and its ground do not enlarge it. An empty text or rectangle gives the
// rectangle back unchanged.
QRect PeindreGlypheDirect(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t horizontal,
                          int32_t vertical, TypeCodeChar caractereSuperposition, const QString& texteSuperposition,
                          const QColor& couleurSuperposition, TypeFondSuperposition fond, int32_t placeSuperposition,
                          TColor fondSuperposition, TColor fondTotal, bool mesurer) {
  if (texte.isEmpty() || rectangle.isEmpty()) return rectangle;
  const TGardePoliceCanvas gardePolice(canvas);
  const TGardeEtatCanvas gardeEtat(canvas);
  // Read before the brush is changed below: it is the overlay's ground when no ground colour is
  // given.
  const QColor brosseEntree = canvas.BrushColor();

  const bool avecTexteSup = !texteSuperposition.isEmpty();
  const bool avecSup = avecTexteSup || caractereSuperposition != 0;
  // One such character is enough to put the whole text in the icon font; other texts are written
  // in bold Arial.
  const bool policeIcones = ContientCaracterePrive(texte);
  TypeDrawInfo principal;
  principal.ZoneRect = rectangle;
  const QString affichables = policeIcones && PoliceIconesDisponible() ? CaracteresAffichables(texte) : texte;
  // Icon-font characters that the font lacks: only a glyph with a drawing of
  // its own shows, never a raw character or another face's.
  const bool secours = policeIcones && (!PoliceIconesDisponible() || affichables.isEmpty());
  // In the fallback case the displayable text may be empty, so the original one is measured to
  // give the drawing a size.
  principal.Texte = secours ? texte : affichables;
  MesurerElement(canvas, principal, policeIcones);
  principal.VAlign(vertical);
  principal.HAlign(horizontal, avecSup);

  TypeDrawInfo sup;
  if (avecSup) {
    // The overlay is fitted to half the width and half the height of the box: 32 by 20 gives 16 by
    // 10. A side of one pixel halves to 0 and nothing is measured.
    sup.ZoneRect = QRect(rectangle.topLeft(), QSize(rectangle.width() / 2, rectangle.height() / 2));
    sup.Texte = avecTexteSup ? texteSuperposition : QString(QChar(caractereSuperposition));
    if (!sup.ZoneRect.isEmpty()) MesurerElement(canvas, sup, !avecTexteSup);
    // Once fitted, the overlay is placed within the main glyph's zone rather than the half box, so
    // it clings to the glyph's right edge wherever the glyph was aligned.
    sup.ZoneRect = principal.ZoneRect;
    sup.HAlign(kAlignementDroite, false);
    sup.VAlign(placeSuperposition);
    // An overlay text takes a rectangular ground whatever ground was passed in.
    if (avecTexteSup) fond = fspRectangle;
  }
  if (mesurer) return principal.ZoneRect;

  // The ground covers the whole rectangle, not only the glyph's zone, and must be painted before
  // the glyph.
  if (fondTotal != clNone) {
    canvas.SetBrushColor(CouleurQt(fondTotal));
    canvas.SetBrushStyle(bsSolid);
    canvas.FillRect(rectangle);
  }
  canvas.SetBrushStyle(bsClear);
  // The glyphs are written in their fonts without setting them on the
  // painter: a font set there is made anew for the device at each glyph.
  if (secours) {
    // A text of several characters draws nothing here, but its overlay and returned zone follow as
    // usual.
    if (texte.size() == 1 && EstGlypheDessinable(texte.at(0).unicode()))
      DessinerGlypheDeSecours(canvas, principal.ZoneRect, texte.at(0).unicode(), canvas.FontColor());
  } else {
    // Origin is where the ink starts relative to the writing position, so taking it away puts the
    // ink itself at the corner of the zone.
    canvas.TextOut(principal.ZoneRect.left() - principal.Origin.x(), principal.ZoneRect.top() - principal.Origin.y(),
                   principal.Texte, PoliceElement(principal));
  }
  if (!avecSup || sup.Size.isEmpty()) return principal.ZoneRect;

  // The overlay's ground colour is the first one known: its own, then that of the whole rectangle,
  // then the brush the canvas came with.
  const QColor e = fondSuperposition != clNone ? CouleurQt(fondSuperposition)
                   : fondTotal != clNone       ? CouleurQt(fondTotal)
                                               : brosseEntree;
  canvas.SetBrushColor(e);
  canvas.SetBrushStyle(bsSolid);
  canvas.SetPenColor(e);
  canvas.SetPenStyle(psSolid);
  // The ground hides the part of the main glyph behind the overlay. It uses Size.height() because
  // ZoneRect may be taller after a centred VAlign, and is widened by one pixel on each side.
  if (fond == fspRectangle) {
    canvas.Rectangle(
        QRect(sup.ZoneRect.left(), sup.ZoneRect.top(), sup.ZoneRect.width(), sup.Size.height()).adjusted(-1, -1, 1, 1));
  } else if (fond == fspDisque) {
    // The disk goes past the overlay by a tenth on each side, truncated: a 12 by 12 overlay gets a
    // 14 by 14 disk, and one below 10 pixels gets no extra.
    const int32_t dx = static_cast<int32_t>(sup.Size.width() * 0.1);
    const int32_t dy = static_cast<int32_t>(sup.Size.height() * 0.1);
    RemplirDisqueSuperposition(canvas, QRect(sup.ZoneRect.topLeft(), sup.Size).adjusted(-dx, -dy, dx, dy));
  }
  canvas.SetBrushStyle(bsClear);
  // A capturing canvas records the main text only.
  if (!canvas.HandleAllocated()) return principal.ZoneRect;
  const QPoint coin = sup.ZoneRect.topLeft() - sup.Origin;
  const QFont policeSup = PoliceElement(sup);
  // With a halo no ground is filled: the ground colour is used for an outline that separates the
  // overlay from the glyph beneath.
  if (fond == fspHalo) {
    canvas.EcrireTexteAvecHalo(coin.x(), coin.y(), sup.Texte, couleurSuperposition,
                               CouleurQt(CouleurRGB(static_cast<uint32_t>(e.rgb() & 0xFFFFFF))), 1, &policeSup);
  } else {
    canvas.SetFontColor(couleurSuperposition);
    canvas.TextOut(coin.x(), coin.y(), sup.Texte, policeSup);
  }
  return principal.ZoneRect;
}

// Glyph cells, kept as pictures: the cell painted once on a transparent
// picture with a margin, then drawn from it. Drawn so only on a raster
// picture reached by a whole pixel translation (CibleRasterTranslatee):
// there the picture is the cell's drawing to the rounding, and a cell is
// always drawn through its picture, kept or not, so that both give the same
// pixels. Keyed by all that changes the drawing (the skin's colours come
// resolved); a cell whose ink reaches the margin's edge is drawn directly.
// Dropped when the fonts of the process change; bounded in count and bytes.
struct TCleCellule {
  // A new input that changes what PeindreGlypheDirect paints must be added here and passed on by
  // CelluleGardee, otherwise two different drawings would share one picture. Position is left out,
  // as cells are painted relative to their own corner.
  QString Texte;
  QString TexteSup;
  QSize Taille;
  int32_t Horizontal;
  int32_t Vertical;
  TypeCodeChar CaractereSup;
  QRgb CouleurSup;
  TypeFondSuperposition Fond;
  int32_t Place;
  TColor FondSup;
  TColor FondTotal;
  QRgb Encre;
  // Part of the key because the incoming brush colour serves as the overlay's ground when FondSup
  // and FondTotal are both clNone.
  QRgb Brosse;
  // The pen draws the outline of the overlay's rectangular ground, so its width changes the
  // pixels.
  int32_t LargeurCrayon;
  // The painter's render hints, as anti-aliasing and the like alter the edges.
  int32_t Indices;
  bool operator==(const TCleCellule&) const = default;
};
struct THachageCellule {
  std::size_t operator()(const TCleCellule& c) const noexcept {
    return qHashMulti(0, c.Texte, c.TexteSup, c.Taille.width(), c.Taille.height(), c.Horizontal, c.Vertical,
                      c.CaractereSup, c.CouleurSup, static_cast<int>(c.Fond), c.Place, c.FondSup, c.FondTotal, c.Encre,
                      c.Brosse, c.LargeurCrayon, c.Indices);
  }
};
// A null picture: the cell is drawn directly.
struct TCellule {
  QImage Image;
  // The zone PeindreGlypheDirect returned, relative to the cell's corner, so that it can be moved
  // to wherever the cell is drawn.
  QRect Zone;
};

struct TCellulesGardees {
  std::unordered_map<TCleCellule, TCellule, THachageCellule> Cellules;
  // The sum of the bytes of the pictures in Cellules, null ones adding nothing. The two must
  // change together, which is why emptying replaces the whole structure.
  std::size_t Octets = 0;
};

// Only a change of fonts empties the stock here. The limits are applied in CelluleGardee, where
// the size of the new picture is known.
TCellulesGardees& CellulesGardees() {
  thread_local TCellulesGardees gardees;
  thread_local uint32_t generation = 0;
  if (const uint32_t courante = GenerationPolices(); generation != courante) {
    gardees = {};
    generation = courante;
  }
  return gardees;
}

// Looks at the outermost rows and columns only. A visible pixel there means that the drawing may
// have been cut off by the picture's edge.
bool BordVide(const QImage& image) {
  const int32_t l = image.width();
  const int32_t h = image.height();
  const auto vide = [&](int32_t x, int32_t y) { return qAlpha(image.pixel(x, y)) == 0; };
  for (int32_t x = 0; x < l; ++x)
    if (!vide(x, 0) || !vide(x, h - 1)) return false;
  for (int32_t y = 0; y < h; ++y)
    if (!vide(0, y) || !vide(l - 1, y)) return false;
  return true;
}

// Gives the kept cell for the key, painting it first if it is new. Cells refused for their size or
// their ink are stored too, with a null picture, so that the attempt is not repeated at each
// paint. The reference holds only until the next call on this thread, which may empty the stock.
const TCellule& CelluleGardee(TCanvas canvas, const TCleCellule& cle) {
  constexpr std::size_t kMaximum = 1024;
  constexpr std::size_t kOctetsMaximum = std::size_t{8} << 20;
  auto& gardees = CellulesGardees();
  if (const auto trouvee = gardees.Cellules.find(cle); trouvee != gardees.Cellules.end()) return trouvee->second;
  const QSize taille = cle.Taille;
  // A quarter of the longer side, rounded up, and at least 2, to hold halos and ink that leaves
  // the box. A 20 by 16 cell gets 5 and so a picture of 30 by 26; a 4 by 4 cell would get 1 and
  // takes 2.
  const int32_t marge = std::max(2, (std::max(taille.width(), taille.height()) + 3) / 4);
  TCellule cellule;
  cellule.Image = QImage(taille.grownBy(QMargins(marge, marge, marge, marge)), QImage::Format_ARGB32_Premultiplied);
  const std::size_t octets = static_cast<std::size_t>(cellule.Image.sizeInBytes());
  // One picture may take at most a sixteenth of the 8 MiB, that is 524288 bytes. At four bytes a
  // pixel a square cell of 240 still fits, with 360 by 360 pixels and 518400 bytes, while one of
  // 241 does not.
  if (cellule.Image.isNull() || octets > kOctetsMaximum / 16) {
    cellule.Image = QImage();
  } else {
    // A new QImage has undefined contents, and BordVide relies on the untouched margin being
    // transparent.
    cellule.Image.fill(Qt::transparent);
    QPainter peintre(&cellule.Image);
    // The new canvas gets its hints, colours and pen width from the values recorded in the key, so
    // that the picture depends on nothing else.
    peintre.setRenderHints(canvas.Peintre().renderHints());
    TCanvas dessin(peintre);
    dessin.SetFontColor(QColor::fromRgba(cle.Encre));
    dessin.SetBrushColor(QColor::fromRgba(cle.Brosse));
    dessin.SetPenWidth(cle.LargeurCrayon);
    cellule.Zone = PeindreGlypheDirect(dessin, QRect(QPoint(marge, marge), taille), cle.Texte, cle.Horizontal,
                                       cle.Vertical, cle.CaractereSup, cle.TexteSup, QColor::fromRgba(cle.CouleurSup),
                                       cle.Fond, cle.Place, cle.FondSup, cle.FondTotal, false)
                       .translated(-marge, -marge);
    // The painting must be finished before the pixels are read and the picture is moved.
    peintre.end();
    if (!BordVide(cellule.Image)) cellule.Image = QImage();
  }
  // Checked before the insertion, so the new cell is always kept even when the rest is dropped to
  // make room for it.
  if (gardees.Cellules.size() >= kMaximum || gardees.Octets + octets > kOctetsMaximum) gardees = {};
  if (!cellule.Image.isNull()) gardees.Octets += octets;
  return gardees.Cellules.emplace(cle, std::move(cellule)).first->second;
}

}  // namespace

// Counts the calling thread's disks. The call goes through DisquesGardes, which may empty the
// stock first, so a full stock of 256 reads as 0.
int32_t DisquesSuperpositionGardes() { return static_cast<int32_t>(DisquesGardes().size()); }
// Counts the calling thread's cells, including those kept with a null picture.
int32_t CellulesGlyphesGardees() { return static_cast<int32_t>(CellulesGardees().Cellules.size()); }

QRect PeindreGlyphe(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t horizontal, int32_t vertical,
                    TypeCodeChar caractereSuperposition, const QString& texteSuperposition,
                    const QColor& couleurSuperposition, TypeFondSuperposition fond, int32_t placeSuperposition,
                    TColor fondSuperposition, TColor fondTotal, bool mesurer) {
  const auto directement = [&] {
    return PeindreGlypheDirect(canvas, rectangle, texte, horizontal, vertical, caractereSuperposition,
                               texteSuperposition, couleurSuperposition, fond, placeSuperposition, fondSuperposition,
                               fondTotal, mesurer);
  };
  // Measuring paints nothing, so it needs no picture. When tracing is active the drawing must go
  // through MesurerElement, which records the characters; a kept cell would skip that.
  // HandleAllocated is tested before the canvas's painter is asked for.
  if (mesurer || texte.isEmpty() || rectangle.isEmpty() || !canvas.HandleAllocated() ||
      TDebuggerListeImage::TraceActive() || !CibleRasterTranslatee(canvas.Peintre()))
    return directement();
  // The values follow the order of the fields of TCleCellule. Several neighbours share a type, so
  // a swap would still compile.
  const TCleCellule cle{texte,
                        texteSuperposition,
                        rectangle.size(),
                        horizontal,
                        vertical,
                        caractereSuperposition,
                        couleurSuperposition.rgba(),
                        fond,
                        placeSuperposition,
                        fondSuperposition,
                        fondTotal,
                        canvas.FontColor().rgba(),
                        canvas.BrushColor().rgba(),
                        canvas.PenWidth(),
                        static_cast<int32_t>(canvas.Peintre().renderHints())};
  const TCellule& cellule = CelluleGardee(canvas, cle);
  if (cellule.Image.isNull()) return directement();
  // Recovers the margin from the two widths instead of storing it: 30 less 20, halved, gives 5.
  const int32_t marge = (cellule.Image.width() - rectangle.width()) / 2;
  canvas.Peintre().drawImage(rectangle.topLeft() - QPoint(marge, marge), cellule.Image);
  return cellule.Zone.translated(rectangle.topLeft());
}

// The font colour is set before the overlay is resolved, since fcBaseColor takes the canvas's font
// colour at that moment. The disabled state wins over the colour of the info itself; an info
// without one keeps the canvas's. Nothing is drawn for an info that is not initialized, and the
// rectangle comes back as given.
QRect DessinerInfoChar(TCanvas canvas, const QRect& rectangle, const TypeInfoChar& info, int32_t horizontal,
                       int32_t vertical, TColor fondSuperposition) {
  if (!info.Initialized()) return rectangle;
  const TGardePoliceCanvas garde(canvas);
  if (info.PictoState == efsDisabled)
    canvas.SetFontColor(CouleurQt(CouleurGlyphe(false)));
  else if (info.FontColor != clNone)
    canvas.SetFontColor(CouleurQt(info.FontColor));
  const TypeSuperpositionResolue sup =
      ResoudreSuperposition(info.FSuperposition, info.SuperposClr, info.PictoState, canvas.FontColor());
  return PeindreGlyphe(canvas, rectangle, info.CharsString(), horizontal, vertical, sup.Caractere,
                       info.FSuperpositionText, sup.Couleur, sup.Fond, info.FSupVAlign, fondSuperposition,
                       info.BkgColor, false);
}

// Takes the same route as the drawing but stops before painting, with the glyph at the top left.
// The colours passed along have no effect on the zone.
QRect MesurerInfoChar(TCanvas canvas, const QRect& rectangle, const TypeInfoChar& info) {
  if (!info.Initialized()) return rectangle;
  const TypeSuperpositionResolue sup =
      ResoudreSuperposition(info.FSuperposition, info.SuperposClr, info.PictoState, canvas.FontColor());
  return PeindreGlyphe(canvas, rectangle, info.CharsString(), kAlignementGauche, kAlignementHaut, sup.Caractere,
                       info.FSuperpositionText, sup.Couleur, sup.Fond, info.FSupVAlign, clNone, info.BkgColor, true);
}

QRect DessinerGlyphe(TCanvas canvas, const QRect& rectangle, const QString& caracteres, int32_t horizontal,
                     int32_t vertical, TypeOrvaFontSuperposition superposition, TypeOrvaFontColor couleurSuperposition,
                     int32_t placeSuperposition, TypeOrvaFontState etat, TColor fondSuperposition, TColor fond) {
  // The clNone colour leaves the canvas's font colour in force, unless etat is disabled.
  TypeInfoChar info = TypeInfoChar::CreateBaseString(caracteres, clNone, etat);
  info.FSuperposition = superposition;
  info.SuperposClr = couleurSuperposition;
  info.FSupVAlign = placeSuperposition;
  info.BkgColor = fond;
  return DessinerInfoChar(canvas, rectangle, info, horizontal, vertical, fondSuperposition);
}

// Without an overlay the shape writes the character itself. With one, the shape is first measured
// with its text to learn where the glyph belongs, then painted empty, and the glyph is drawn over
// it with its overlay by DessinerInfoChar.
TypeResultatForme DessinerInfoCharDansForme(TCanvas canvas, const QRect& rectangle, const TypeInfoChar& info,
                                            TypeCharShape forme, const TCtrlColors& couleurs, TypeSurface surface,
                                            TypePerimetre perimetre, bool mesureSeule, bool lisse) {
  const TGardePoliceCanvas garde(canvas);
  QFont police = canvas.Font();
  police.setFamily(QString::fromUtf16(kFamillePoliceIcones));
  canvas.SetFont(police);
  const QString caracteres = info.CharsString();
  if (info.FSuperposition == fsNone)
    return DessinerFormeAvecTexte(canvas, forme, rectangle, couleurs, caracteres, surface, perimetre, mesureSeule,
                                  lisse);
  const TypeResultatForme mesure =
      DessinerFormeAvecTexte(canvas, forme, rectangle, couleurs, caracteres, surface, perimetre, true, lisse);
  if (mesureSeule) return mesure;
  TypeResultatForme resultat =
      DessinerFormeAvecTexte(canvas, forme, rectangle, couleurs, QString(), surface, perimetre, false, lisse);
  const QRect texte = mesure.RectTexte;
  const int32_t cote = std::max(texte.width(), texte.height());
  // A square on the longer side, centred on the text's rectangle: a text 10 by 14 gives 14 by 14,
  // which leaves the overlay room at the side.
  const QRect carre(texte.center().x() - cote / 2, texte.center().y() - cote / 2, cote, cote);
  const QColor f = resultat.CouleurFond;
  // The colour the shape was really filled with becomes the overlay's ground, so the cut around
  // the overlay matches the shape. The mask drops the alpha byte; an invalid colour leaves the
  // choice to PeindreGlypheDirect.
  const TColor fondSuperposition =
      f.isValid() ? CouleurRGB(static_cast<uint32_t>(f.rgb() & 0xFFFFFF)) : static_cast<TColor>(clNone);
  DessinerInfoChar(canvas, carre, info, kAlignementCentre, kAlignementCentre, fondSuperposition);
  resultat.RectTexte = carre;
  return resultat;
}

namespace {

// Every pixel of exactly that opaque colour made transparent.
void RendreCouleurTransparente(QImage& image, const QColor& couleur) {
  // The comparison and the cast need 32-bit pixels that are not premultiplied, as in the
  // Format_ARGB32 of both callers. Edge pixels blended with the colour differ from it and stay
  // opaque.
  const QRgb cible = couleur.rgba();
  for (int32_t y = 0; y < image.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < image.width(); ++x)
      if (ligne[x] == cible) ligne[x] = 0;
  }
}

}  // namespace

// Without a ground colour the glyph is painted on a transparent picture. With one it is painted on
// that colour, which also serves the overlay, and the colour is then removed.
QImage CreerBitmapInfoChar(const TypeInfoChar& info, const QSize& taille, TColor fond) {
  QImage image(taille, QImage::Format_ARGB32);
  const QColor couleurFond = fond == clNone ? QColor(Qt::transparent) : CouleurQt(fond);
  image.fill(couleurFond);
  {
    QPainter peintre(&image);
    peintre.setPen(CouleurQt(CouleurTexte(true)));
    DessinerInfoChar(peintre, image.rect(), info, kAlignementCentre, kAlignementCentre, fond);
  }
  // Runs after the block has ended the painter. Glyph pixels of exactly the ground colour are
  // cleared as well, so fond should be a colour the glyph does not use.
  if (fond != clNone) RendreCouleurTransparente(image, couleurFond);
  return image;
}

// Returns null for an info that is not initialized or an empty size. Otherwise the picture may
// differ in size from the one asked, as it takes the size fitted to the characters.
std::unique_ptr<TOvPngImage> RendreInfoCharEnPNG(const QSize& taille, const TypeInfoChar& info, bool transparent,
                                                 TColor couleur) {
  if (!info.Initialized() || taille.isEmpty()) return nullptr;
  QSize ajustee = taille;
  {
    // This one-pixel picture is never shown: it only gives the fitting a painter to measure with,
    // before the real size is known.
    QImage brouillon(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter peintre(&brouillon);
    if (!AjusterPoliceOrvaFont(peintre, ajustee, info.CharsString())) ajustee.setWidth(taille.width());
  }
  // Fitting may leave a side at 0, and a QImage of that size would be null.
  ajustee = ajustee.expandedTo(QSize(1, 1));
  QImage image(ajustee, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter peintre(&image);
    TCanvas canvas(peintre);
    // Only a default: a FontColor in the info, or its disabled state, replaces it in
    // DessinerInfoChar.
    canvas.SetFontColor(CouleurQt(couleur == clNone ? CouleurTexte(true) : couleur));
    DessinerInfoChar(canvas, image.rect(), info, kAlignementCentre, kAlignementCentre, clNone);
  }
  // Only pure white goes; the pale edges of the glyph stay, already blended with white.
  if (transparent) RendreCouleurTransparente(image, Qt::white);
  return std::make_unique<TOvPngImage>(std::move(image));
}

// Makes a square transparent picture of the glyph and turns it into an HTML image. The string is
// empty when no picture could be made, for instance with a taille of 0.
QString HTMLInfoChar(int32_t taille, const TypeInfoChar& info, TColor couleur) {
  const std::unique_ptr<TOvPngImage> image = RendreInfoCharEnPNG(QSize(taille, taille), info, true, couleur);
  return image ? GraphicVersHTMLImg(image.get()) : QString();
}

}  // namespace orvane
