/*
 * Composes the picture and picks the cursor that accompany dragged rows. GetDragCursor detects
 * that another control lies under the cursor, keeps or restores Title and DefaultWidth, forgets
 * the previous target's decision and calls RecreateImgDrag, which a target may also call itself.
 * There the action, the acceptance and the cursor's place become a kind number, which selects the
 * text and glyph, and both blocks are measured before the image is sized and painted. FTarget
 * links the two paths: each compares it with the new control before overwriting it.
 */
#include "ui/lists/elements/objet_glisser_lignes.h"

#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/html/document_html.h"

#include "foundation/systeme/informations_systeme.h"
#include "foundation/text/texte_html.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QPainter>

#include <algorithm>

namespace orvane {

namespace {

// The transparent colour of the feedback picture.
constexpr TColor kMagenta = 0xFF00FF;
constexpr TColor kArgent = 0xC0C0C0;
// The height an HTML block is laid out in (unbounded).
constexpr int32_t kHauteurLibre = 65535;

// Measuring and painting both take their font here, so that a block fits the frame computed for
// it. Qt rejects point sizes of 0 or less, hence the floor of 1.
QFont PoliceBloc(int32_t taille, bool gras) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(std::max(taille, 1));
  police.setBold(gras);
  return police;
}

}  // namespace

// A measured block: its text, whether it is HTML (and the width it is laid
// out at), its glyph, the text's size and the block's.
struct TDragControlOrvane::TypeBloc {
  QString Texte;
  bool Html = false;
  int32_t LargeurHtml = 0;
  bool Glyphe = false;
  QSize TailleTexte;
  QSize Taille;
};

// The control starts as FTarget, so the first move onto another control counts as leaving the
// origin. FDragAction remains dlaAucun until a target sets it or Reinitialiser applies the default
// action; until then the kind is 0 and no hint is derived.
TDragControlOrvane::TDragControlOrvane(QWidget* controle, TDragAction actionParDefaut)
    : TDragControlObjectEx(controle),
      FTarget(controle),
      FHtmlDoc(std::make_unique<THtmlDocument>()),
      FDefaultAction(actionParDefaut),
      FDicoExtensions(std::make_unique<TDictionnaireExtensions>()) {
  FDicoExtensions->Vider();
  ShowDragImage();
}

// Defined where both owned classes are complete types, which their unique_ptr members need for
// deletion.
TDragControlOrvane::~TDragControlOrvane() { FDicoExtensions->Vider(); }

// The null test keeps "over nothing" from counting as the origin if Control() is null as well.
bool TDragControlOrvane::OnOrigin() const { return DragTarget() != nullptr && DragTarget() == Control(); }

bool TDragControlOrvane::NoWhere() const { return DragTarget() == nullptr; }

bool TDragControlOrvane::SomeWhereElse() const { return !OnOrigin() && !NoWhere(); }

// FCustomImg stops RecreateImgDrag from replacing this glyph with the one of the kind. It lasts
// until Reinitialiser, hence at most until the next change of target seen by GetDragCursor.
void TDragControlOrvane::SetIcone(const TypeInfoChar& icone) {
  FIcone = icone;
  FCustomImg = true;
}

void TDragControlOrvane::Backup() {
  // FBkp is never cleared, so the values of the first departure serve for the whole drag and a
  // title set by a later target can't replace them.
  if (!FBkp) {
    FBkpTitle = Title;
    FBkpDefaultWidth = DefaultWidth;
    FBkp = true;
  }
  Reinitialiser();
}

void TDragControlOrvane::Restore() {
  // Without a backup, Title and DefaultWidth stay as they are, and just the target's decision is
  // dropped.
  if (FBkp) {
    Title = FBkpTitle;
    DefaultWidth = FBkpDefaultWidth;
  }
  Reinitialiser();
}

void TDragControlOrvane::Reinitialiser() {
  FDragAction = FDefaultAction;
  Hint.clear();
  FCustomImg = false;
  FAcceptDrag = false;
  FIcone = TypeInfoChar();
}

// Apart from deletion (1) and no feedback (0), kinds go in pairs, the odd one for a refusal and
// the even one below it for acceptance. The place is read from DragTarget(), not from the sender
// given to RecreateImgDrag. An accepted dlaChangerPosition gives 6 over the origin and 4 over
// another control; an accepted dlaExtraire gives 10 over either.
int32_t TDragControlOrvane::CalculerRetour() const {
  // Tested before the place, so deletion shows its feedback even over no control and whatever the
  // acceptance.
  if (FDragAction == dlaSuppression) return 1;
  int32_t base = 0;
  if (SomeWhereElse())
    base = 5;
  else if (OnOrigin())
    base = 7;
  else
    return 0;
  switch (FDragAction) {
    case dlaDeplacement: base = 3; break;
    case dlaInsererDedans: base = 9; break;
    case dlaExtraire: base = 11; break;
    case dlaAucun: return 0;
    // dlaChangerPosition keeps the base chosen by place, 5 or 7.
    default: break;
  }
  return FAcceptDrag ? base - 1 : base;
}

QString TDragControlOrvane::TexteRetour(int32_t retour) const {
  switch (retour) {
    case 1: return SGlisserSupprimerSelection.Charger();
    case 2: return SGlisserDeplacement.Charger();
    case 3: return SGlisserDeplacementImpossible.Charger();
    case 4: return SGlisserInsererAuRang.Charger();
    case 5: return SGlisserInsertionImpossible.Charger();
    case 6:
      switch (OverlayLine) {
        case dlpNone: return SGlisserChangerDeRang.Charger();
        case dlpBottom: return SGlisserDeplacerEnDessous.Charger();
        case dlpTop: return SGlisserDeplacerAuDessus.Charger();
        case dlpInside: return QString();
      }
      return QString();
    case 7: return SGlisserRangReserve.Charger();
    case 8: return SGlisserDeposerDedans.Charger();
    case 9: return SGlisserAjoutImpossible.Charger();
    case 10: return SGlisserRetirer.Charger();
    case 11: return SGlisserRetraitImpossible.Charger();
    default: return QString();
  }
}

TypeInfoChar TDragControlOrvane::IconeRetour(int32_t retour) {
  const auto glyphe = [](uint32_t code, TColor couleur) {
    return TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(code), couleur, efsNormal, rNormal);
  };
  switch (retour) {
    case 1: return glyphe(C_icon_remove, CouleurRouge(false));
    case 2: return glyphe(C_icon_exchange, clNone);
    case 3:
    case 5:
    case 7:
    case 11: return glyphe(C_icon_sens_interdit, CouleurRouge(false));
    case 4: return glyphe(C_icon_fleche_droite, clNone);
    case 6: return glyphe(C_icon_random, clNone);
    case 8: return glyphe(C_icon_signin, CouleurVerte(false));
    case 10: return glyphe(C_icon_signout, CouleurOrange(false));
    default: return TypeInfoChar();
  }
}

int32_t TDragControlOrvane::CurseurRetour(int32_t retour) {
  switch (retour) {
    case 0: return crDrag;
    case 1:
    case 10: return 42;
    case 2: return 40;
    case 4: return 39;
    case 6: return 41;
    case 8: return 31;
    // Within 0 to 11, what remains is the refusals: 3, 5, 7, 9 and 11.
    default: return 38;
  }
}

TDragControlOrvane::TypeBloc TDragControlOrvane::MesurerBloc(const QString& texte, bool glyphe, bool gras,
                                                             int32_t largeur, int32_t marge) {
  TypeBloc bloc;
  bloc.Glyphe = glyphe;
  bloc.Html = EstTexteHTML(texte);
  // Nothing is drawn on this single pixel; it only gives the canvas a device to measure fonts on.
  QImage surface(1, 1, QImage::Format_RGB32);
  QPainter peintre(&surface);
  TCanvas canvas(peintre);
  canvas.SetFont(PoliceBloc(FontSize, gras));
  if (bloc.Html) {
    bloc.Texte = ExtraireTexteHTML(texte, bloc.LargeurHtml, largeur);
    FHtmlDoc->SetHTMLString(bloc.Texte);
    FHtmlDoc->SetDocMargin(0);
    FHtmlDoc->SetDefaultFont(PoliceBloc(FontSize, gras));
    FHtmlDoc->SetLineSpacing(lsTiny);
    bloc.TailleTexte = FHtmlDoc->Mesurer(QRect(0, 0, std::max(bloc.LargeurHtml, 1), kHauteurLibre), {}).size();
  } else {
    bloc.Texte = texte;
    bloc.TailleTexte = CalculerRectTexte(canvas, 0, 0, largeur, texte, kAlignementGauche,
                                         static_cast<TFontStyles>(gras ? fsBold : 0), 0)
                           .size();
  }
  // Margins surround the text, and a glyph adds a square as high as "0" plus one margin as gap.
  // With a margin of 5, a text of 100 by 14 and a "0" 14 high, the block is 24 high and 100 + 10 +
  // 14 + 5 = 129 wide.
  bloc.Taille = bloc.TailleTexte + QSize(2 * marge, 2 * marge);
  if (glyphe) bloc.Taille.rwidth() += canvas.TextHeight(QStringLiteral("0")) + marge;
  return bloc;
}

void TDragControlOrvane::PeindreBloc(QPainter& peintre, const TypeBloc& bloc, const QRect& cadre, bool gras,
                                     int32_t marge) {
  TCanvas canvas(peintre);
  canvas.SetFont(PoliceBloc(FontSize, gras));
  canvas.SetFontColor(CouleurQt(clBlack));
  canvas.SetBrushStyle(bsClear);
  // Undoes the sums of MesurerBloc: the 129-wide block leaves 119 inside its margins, and 100 for
  // the text once the glyph and its gap are taken off.
  const QRect contenu = cadre.adjusted(marge, marge, -marge, -marge);
  const int32_t hauteurZero = canvas.TextHeight(QStringLiteral("0"));
  int32_t gauche = contenu.left();
  if (bloc.Glyphe) {
    // Beside more than two lines' worth of content the glyph stays at the top; otherwise it is
    // centred vertically.
    const int32_t haut =
        contenu.height() > 2 * hauteurZero ? contenu.top() : contenu.top() + (contenu.height() - hauteurZero) / 2;
    DessinerInfoChar(canvas, QRect(contenu.left(), haut, hauteurZero, hauteurZero), FIcone, kAlignementCentre,
                     kAlignementCentre);
    gauche += hauteurZero + marge;
  }
  // QRect's right() is the last column inside, so 1 is added to get a width.
  QRect zone(gauche, contenu.top(), std::max(contenu.right() + 1 - gauche, 0), contenu.height());
  if (cadre.height() < 2 * (bloc.TailleTexte.height() + marge))
    zone = QRect(zone.left(), contenu.top() + (contenu.height() - bloc.TailleTexte.height()) / 2, zone.width(),
                 bloc.TailleTexte.height());
  if (bloc.Html) {
    // Title and hint share FHtmlDoc, and measuring the hint may have replaced the title's content,
    // so the text is loaded again. The margin and line spacing are those left by MesurerBloc.
    FHtmlDoc->SetHTMLString(bloc.Texte);
    FHtmlDoc->SetDefaultFont(PoliceBloc(FontSize, gras));
    FHtmlDoc->Draw(canvas, QRect(zone.topLeft(), QSize(std::max(bloc.LargeurHtml, 1), zone.height())), doDoNotEraseBkg);
  } else {
    DessinerTexteRect(canvas, zone, bloc.Texte, kAlignementGauche, static_cast<TFontStyles>(gras ? fsBold : 0), 0);
  }
}

// Relies on FTarget still being the previous control, so it must run before RecreateImgDrag stores
// the new one. When GetDragCursor has already updated FTarget, the two crossing branches don't
// apply and its own Backup or Restore has done that work.
void TDragControlOrvane::SuivreOrigine(QWidget* sender) {
  const bool surOrigine = sender != nullptr && sender == Control();
  const bool ciblePrecedenteOrigine = FTarget != nullptr && FTarget == Control();
  // Refreshed at each pass over the origin until a backup exists. By the time another control
  // calls, Title may already hold that target's text, so the backup is taken from this copy.
  if (surOrigine && !FBkp) {
    FTitreOrigine = Title;
    FLargeurOrigine = DefaultWidth;
    FOrigineConnue = true;
  } else if (!surOrigine && ciblePrecedenteOrigine && !FBkp && FOrigineConnue) {
    FBkpTitle = FTitreOrigine;
    FBkpDefaultWidth = FLargeurOrigine;
    FBkp = true;
  } else if (surOrigine && !ciblePrecedenteOrigine && FBkp) {
    Title = FBkpTitle;
    DefaultWidth = FBkpDefaultWidth;
  }
}

void TDragControlOrvane::RecreateImgDrag(QWidget* sender, TDragState /*etat*/) {
  SuivreOrigine(sender);
  // Recorded even when the empty title stops the rebuild, so that later crossings are still
  // detected.
  FTarget = sender;
  if (Title.isEmpty()) return;
  const int32_t retour = CalculerRetour();
  const QString texte = Hint.isEmpty() ? TexteRetour(retour) : Hint;
  const int32_t largeur = MettreAEchelle(DefaultWidth);
  const int32_t marge = MettreAEchelle(5);
  // Half a cursor's width is left blank at the left of the title frame, and the hint frame starts
  // after it.
  const int32_t curseur = MetriqueSysteme(SM_CXCURSOR) / 2;
  int32_t ecart = 0;
  if (!texte.isEmpty()) {
    // A negative gap: the hint frame is raised by one margin and overlaps the bottom of the title
    // frame.
    ecart = -marge;
    // Must precede the measuring of the hint, whose width depends on whether FIcone holds a glyph.
    if (!FCustomImg) FIcone = IconeRetour(retour);
  }
  const TypeBloc titre = MesurerBloc(Title, false, true, largeur, marge);
  TypeBloc indice;
  if (!texte.isEmpty())
    indice = MesurerBloc(texte, FIcone.FCodeChar != 0 || !FIcone.FOrvaString.isEmpty(), false, largeur, marge);

  const int32_t largeurImage = std::max(curseur + titre.Taille.width(), curseur + indice.Taille.width());
  const int32_t hauteurImage = titre.Taille.height() + ecart + indice.Taille.height();
  QImage image(std::max(largeurImage, 1), std::max(hauteurImage, 1), QImage::Format_RGB32);
  // RGB32 has no alpha channel, so what the frames leave uncovered is marked by this colour.
  image.fill(CouleurQt(kMagenta));
  {
    QPainter peintre(&image);
    // The title frame, its content from x = curseur.
    const QRect cadreTitre(0, 0, curseur + titre.Taille.width(), titre.Taille.height());
    peintre.fillRect(cadreTitre, CouleurQt(clWhite));
    peintre.setPen(CouleurQt(kArgent));
    // Qt's outline extends one pixel beyond the rectangle's size. Taking off 2 leaves the last row
    // and column free for the darker shadow lines drawn next; the hint frame has no shadow and
    // takes off 1.
    peintre.drawRect(cadreTitre.adjusted(0, 0, -2, -2));
    peintre.setPen(CouleurQt(AssombrirCouleur(kArgent, 50)));
    peintre.drawLine(cadreTitre.left() + 1, cadreTitre.bottom(), cadreTitre.right(), cadreTitre.bottom());
    peintre.drawLine(cadreTitre.right(), cadreTitre.top() + 1, cadreTitre.right(), cadreTitre.bottom());
    PeindreBloc(peintre, titre, QRect(curseur, 0, titre.Taille.width(), titre.Taille.height()), true, marge);
    if (!texte.isEmpty()) {
      const QRect cadreIndice(curseur, titre.Taille.height() + ecart, indice.Taille.width(), indice.Taille.height());
      peintre.fillRect(cadreIndice, CouleurQt(clWhite));
      peintre.setPen(CouleurQt(clGray));
      peintre.setBrush(Qt::NoBrush);
      peintre.drawRect(cadreIndice.adjusted(0, 0, -1, -1));
      PeindreBloc(peintre, indice, cadreIndice, false, marge);
    }
  }
  FImageRetour = image;
  FTexteIndice = texte;
  SetDragImage(image, QPoint(-marge, -marge));
}

int32_t TDragControlOrvane::GetDragCursor(bool /*accepte*/, int32_t /*x*/, int32_t /*y*/) {
  QWidget* sous = DragTarget();
  if (sous != FTarget) {
    // The control being left decides: leaving the origin keeps the title, leaving anything else
    // gives it back, even on the way to a third control. Both reset the decision, so the new
    // target starts from the default action.
    if (FTarget != nullptr && FTarget == Control())
      Backup();
    else
      Restore();
    // Stored before the rebuild, so that SuivreOrigine doesn't treat this same crossing a second
    // time.
    FTarget = sous;
    RecreateImgDrag(sous, dsDragLeave);
    if (OnNotifyTargetChange) OnNotifyTargetChange(sous);
  }
  // Without drag images the cursor alone has to convey the feedback; otherwise the picture does.
  if (RestrictionsApiWindows().SansSupportDragImageList) return CurseurRetour(CalculerRetour());
  return crDefault;
}

}  // namespace orvane
