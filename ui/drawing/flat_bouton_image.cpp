#include "ui/drawing/flat_bouton_image.h"

#include "ui/drawing/info_debug.h"

#include "ui/drawing/alignement.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/polices_skin.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace orvane {

namespace {

// The glyph's padding inside a drawn face, by size class (96-DPI pixels).
constexpr int32_t kRetraitGlyphe[] = {1, 3, 4, 5};
// The glyph's font height over the button's height, by size class.
constexpr double kRatiosPolice[] = {0.8, 0.7, 0.65, 0.5};

// The colour moved towards white by that much on each component.
QColor Eclaircie(const QColor& couleur, int32_t pas) {
  return QColor(std::min(255, couleur.red() + pas), std::min(255, couleur.green() + pas),
                std::min(255, couleur.blue() + pas));
}

}  // namespace

TOvFlatBoutonImage::TOvFlatBoutonImage(QWidget* parent) : QToolButton(parent), FDPI(CurrentPPI(parent)) {
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  // The first repeated click about 450 ms after the press, then every 150 ms.
  setAutoRepeatDelay(450);
  setAutoRepeatInterval(150);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  FPoliceLegende = police.Police;
  connect(this, &QAbstractButton::clicked, this, [this] { FClic = true; });
}

void TOvFlatBoutonImage::SetGlyph(uint32_t code, const QColor& couleur) { SetGlyphs(code, couleur, code, couleur); }

void TOvFlatBoutonImage::SetGlyphs(uint32_t code, const QColor& couleur, uint32_t codeEnfonce,
                                   const QColor& couleurEnfonce) {
  FGlyph = code;
  FGlyphEnfonce = codeEnfonce;
  FInfo = FInfoEnfonce = TypeInfoChar::Empty();
  FCouleur = couleur;
  FCouleurEnfonce = couleurEnfonce;
  FNomRessource.clear();
  setIcon(QIcon());
  setFont(QFont(QString::fromUtf16(kFamillePoliceIcones)));
  MettreAJour();
  AjusterTaille();
}

void TOvFlatBoutonImage::SetInfoChars(const TypeInfoChar& normal, const TypeInfoChar& enfonce) {
  const auto couleur = [](TColor c) { return c == clNone ? QColor() : CouleurQt(c); };
  const TypeInfoChar& bas = enfonce.Initialized() ? enfonce : normal;
  SetGlyphs(normal.FCodeChar, couleur(normal.FontColor), bas.FCodeChar, couleur(bas.FontColor));
  FInfo = normal;
  FInfoEnfonce = bas;
  update();
}

const TypeInfoChar* TOvFlatBoutonImage::DescripteurSuperpose() const {
  if (Glyph() == 0) return nullptr;
  const TypeInfoChar& info = GetDown() ? FInfoEnfonce : FInfo;
  const bool superpose = info.FSuperposition != fsNone || !info.FSuperpositionText.isEmpty();
  return info.Initialized() && superpose ? &info : nullptr;
}

void TOvFlatBoutonImage::SetOrvaFontRatio(TypeOrvaFontRatio ratio) {
  FRatio = ratio;
  FRatioFixe = true;
  MettreAJour();
}

void TOvFlatBoutonImage::SetResourceName(const QString& nom) {
  FNomRessource = nom;
  FGlyph = FGlyphEnfonce = 0;
  FInfo = FInfoEnfonce = TypeInfoChar::Empty();
  setText(QString());
  setAccessibleName(nom);
  const TOvPngImage* cache = ImagePngDuCache(nom);
  const TOvPngImage image = cache ? *cache : ChargerPNGRessource(nom);
  setIcon(QIcon(QPixmap::fromImage(image.Image())));
  // A picture scaled for the screen keeps its 96-DPI size on the button.
  setIconSize(image.Image().deviceIndependentSize().toSize());
  AjusterTaille();
}

void TOvFlatBoutonImage::SetDown(bool enfonce) {
  if (isCheckable())
    setChecked(enfonce);
  else
    setDown(enfonce);
  if (enfonce) RelacherGroupe();
  MettreAJour();
  EtatChange();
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
  return propre.isValid() ? propre : CouleurQt(orvane::CouleurGlyphe(isEnabled()));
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
    QFont police = font();
    police.setPixelSize(std::max(3, static_cast<int>(height() * kRatiosPolice[FRatio])));
    setFont(police);
  }
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, CouleurGlyphe());
  setPalette(p);
  update();
}

void TOvFlatBoutonImage::ChangerEtat(bool& drapeau, bool valeur) {
  if (drapeau == valeur) return;
  drapeau = valeur;
  EtatChange();
  update();
}

void TOvFlatBoutonImage::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton && isEnabled()) ChangerEtat(FPresse, true);
  if (SurMouseDown) SurMouseDown(evenement->button());
  QToolButton::mousePressEvent(evenement);
}

void TOvFlatBoutonImage::mouseReleaseEvent(QMouseEvent* evenement) {
  FClic = false;
  QToolButton::mouseReleaseEvent(evenement);
  if (evenement->button() != Qt::LeftButton) return;
  ChangerEtat(FPresse, false);
  ChangerEtat(FSurvole, rect().contains(evenement->position().toPoint()));
  if (FClic && FSurImage && FOnImageClick) FOnImageClick();
}

void TOvFlatBoutonImage::mouseMoveEvent(QMouseEvent* evenement) {
  QToolButton::mouseMoveEvent(evenement);
  if (FOnImageClick) ChangerEtat(FSurImage, RectImage().contains(evenement->position().toPoint()));
}

void TOvFlatBoutonImage::mouseDoubleClickEvent(QMouseEvent* evenement) {
  QToolButton::mouseDoubleClickEvent(evenement);
  if (evenement->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

void TOvFlatBoutonImage::enterEvent(QEnterEvent* evenement) {
  QToolButton::enterEvent(evenement);
  ChangerEtat(FSurvole, true);
}

void TOvFlatBoutonImage::leaveEvent(QEvent* evenement) {
  QToolButton::leaveEvent(evenement);
  ChangerEtat(FSurImage, false);
  ChangerEtat(FSurvole, false);
}

void TOvFlatBoutonImage::changeEvent(QEvent* evenement) {
  QToolButton::changeEvent(evenement);
  if (evenement->type() != QEvent::EnabledChange) return;
  // The state set becomes enabled or disabled alone.
  FPresse = FSurvole = FSurImage = false;
  if (GetDown()) SetDown(false);
  MettreAJour();
  EtatChange();
}

void TOvFlatBoutonImage::showEvent(QShowEvent* evenement) {
  QToolButton::showEvent(evenement);
  AjusterTaille();
}

bool TOvFlatBoutonImage::event(QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, FDPI, ancien)) return QToolButton::event(evenement);
  const bool traite = QToolButton::event(evenement);
  ChangeScale(FDPI, ancien);
  return traite;
}

void TOvFlatBoutonImage::ChangeScale(int32_t m, int32_t d) {
  if (m != d) AjusterTaille();
}

uint8_t TOvFlatBoutonImage::EtatBouton() const {
  uint8_t etat = isEnabled() ? kEtatActif : kEtatInactif;
  if (FPresse) etat |= kEtatPresse;
  if (GetDown()) etat |= kEtatBas;
  if (FSurvole) etat |= kEtatSurvole;
  if (FSurImage) etat |= kEtatSurImage;
  return etat;
}

void TOvFlatBoutonImage::SetOnImageClick(std::function<void()> surClic) {
  FOnImageClick = std::move(surClic);
  if (FOnImageClick) setMouseTracking(true);
}

void TOvFlatBoutonImage::SetCaption(const QString& legende) {
  FCaption = legende;
  AjusterTaille();
  update();
}

bool TOvFlatBoutonImage::AvecLegende() const { return !FCaption.isEmpty() && FCaption != objectName(); }

void TOvFlatBoutonImage::SetCaptionLayout(TypeFlatTextLayout disposition) {
  FCaptionLayout = disposition;
  update();
}

void TOvFlatBoutonImage::SetCaptionLineCount(int32_t lignes) {
  FCaptionLineCount = lignes;
  update();
}

void TOvFlatBoutonImage::SetFaceStyle(TypeFaceStyle style) {
  FFaceStyle = style;
  update();
}

void TOvFlatBoutonImage::SetFaceColor(TColor couleur) {
  FFaceColor = couleur;
  update();
}

void TOvFlatBoutonImage::SetPoliceLegende(const QFont& police) {
  FPoliceLegende = police;
  AjusterTaille();
  update();
}

void TOvFlatBoutonImage::SetAutoSize(bool automatique) {
  FAutoSize = automatique;
  if (automatique) AjusterTaille();
  updateGeometry();
}

bool TOvFlatBoutonImage::TailleAutomatique() const {
  return FAutoSize &&
         (!AvecLegende() || (FCaptionLineCount == 1 && (FCaptionLayout == ftlRight || FCaptionLayout == ftlLeft)));
}

bool TOvFlatBoutonImage::ContenuImage() const { return FGlyph == 0 && FGlyphEnfonce == 0 && !icon().isNull(); }

int32_t TOvFlatBoutonImage::MargeImage() const {
  if (ContenuImage() || (AvecLegende() && FCaptionLayout == ftlBottom)) return MettreAEchelleDPI(3, CurrentPPI(this));
  if (AvecLegende()) return static_cast<int32_t>(std::min(width(), height()) * 0.1);
  return 1;
}

QPair<int32_t, int32_t> TOvFlatBoutonImage::MargesLaterales(int32_t marge) const {
  QPair<int32_t, int32_t> marges(marge, marge);
  if (FFaceStyle != fsRounded) return marges;
  const int32_t quart = height() / 4;
  if (FCaptionLayout != ftlLeft) marges.first = quart;
  if (FCaptionLayout != ftlRight) marges.second = quart;
  return marges;
}

QSize TOvFlatBoutonImage::TailleAjustee() const {
  const bool image = ContenuImage();
  const int32_t vingt = MettreAEchelleDPI(20, CurrentPPI(this));
  QSize taille = image ? iconSize() : QSize(vingt, vingt);
  if (!AvecLegende()) {
    if (DrawButtonFace()) taille.setWidth(taille.height());
    return taille;
  }
  const int32_t marge = MargeImage();
  const auto [gauche, droite] = MargesLaterales(image ? marge : static_cast<int32_t>(taille.height() * 0.1));
  const QFontMetrics mesure(FPoliceLegende);
  const QSize texte(mesure.horizontalAdvance(FCaption), mesure.height());
  taille.setWidth(gauche + taille.width() + marge + texte.width() + droite);
  if (image) taille.setHeight(std::max(texte.height(), taille.height()) + 2 * marge);
  return taille;
}

void TOvFlatBoutonImage::AjusterTaille() {
  if (!TailleAutomatique()) return;
  updateGeometry();
  const bool visible = parentWidget() ? isVisibleTo(parentWidget()) : isVisible();
  if (!visible) return;
  const TAlign align = Align(this);
  if (align == alClient) return;
  const QSize taille = TailleAjustee();
  if (align == alTop || align == alBottom) {
    if (height() != taille.height()) resize(width(), taille.height());
  } else if (align == alLeft || align == alRight) {
    if (width() != taille.width()) resize(taille.width(), height());
  } else if (size() != taille) {
    resize(taille);
  }
}

QSize TOvFlatBoutonImage::sizeHint() const { return TailleAutomatique() ? TailleAjustee() : QToolButton::sizeHint(); }

QRect TOvFlatBoutonImage::RectFace() const {
  const bool carre = !ContenuImage() && TailleAutomatique() && DrawButtonFace() && !AvecLegende() && width() != height();
  if (!carre) return rect();
  const int32_t cote = std::min(width(), height());
  return QRect(0, 0, cote, cote);
}

QRect TOvFlatBoutonImage::RectImage() const {
  const QRect face = RectFace();
  const int32_t dpi = CurrentPPI(this);
  const bool image = ContenuImage();
  if (!AvecLegende()) {
    if (image) return face;
    int32_t retrait = MargeImage();
    if (DrawButtonFace()) retrait = MettreAEchelleDPI(FGlyph != 0 ? kRetraitGlyphe[FRatio] : 2, dpi);
    return face.adjusted(retrait, retrait, -retrait, -retrait);
  }
  const int32_t ligne = QFontMetrics(FPoliceLegende).height();
  const int32_t texte = ligne * FCaptionLineCount;
  const int32_t marge = MargeImage();
  const QSize icone = iconSize();
  QRect resultat;
  if (FCaptionLayout == ftlBottom) {
    if (image) {
      const int32_t haut = (height() - (icone.height() + texte + marge)) / 2;
      return QRect((width() - icone.width()) / 2, haut, icone.width(), icone.height());
    }
    const int32_t libre = height() - 3 * marge;
    int32_t glyphe = texte;
    int32_t haut = marge;
    if (libre / 2 < texte) {
      glyphe = libre - texte;
    } else {
      if (libre - texte < static_cast<int32_t>(texte * 1.2)) glyphe = static_cast<int32_t>(texte * 1.2);
      haut = std::max(marge, (height() - glyphe - texte - 3 * marge) / 2);
    }
    return QRect(marge, haut, width() - 2 * marge, glyphe);
  }
  const auto [gauche, droite] = MargesLaterales(marge);
  if (image) {
    const int32_t haut = (height() - icone.height()) / 2;
    resultat = QRect(gauche, haut, icone.width() + droite, icone.height());
  } else {
    const int32_t cote = std::min(height(), width());
    const int32_t glyphe = cote - 2 * marge;
    const int32_t haut = (cote - glyphe) / 2;
    resultat = QRect(gauche, haut, glyphe + droite, height() - 2 * haut);
  }
  if (FCaptionLayout == ftlLeft) resultat.moveLeft(width() - (resultat.left() + resultat.width()));
  return resultat;
}

bool TOvFlatBoutonImage::PeintureComplete() const {
  return AvecLegende() || FFaceStyle != fsRect || DescripteurSuperpose() != nullptr;
}

void TOvFlatBoutonImage::Peindre(QPainter& peintre) {
  const uint8_t etat = EtatBouton();
  const bool marque = (etat & (kEtatPresse | kEtatBas | kEtatSurvole)) != 0;
  const QRect face = RectFace();
  if (DrawButtonFace() && FFaceStyle == fsRect) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.rect = face;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &peintre, this);
  } else if (DrawButtonFace()) {
    const QWidget* parent = parentWidget();
    peintre.fillRect(face, (parent ? parent : this)->palette().color(QPalette::Window));
    QColor couleur = FFaceColor == 0 ? palette().color(QPalette::Button) : CouleurQt(FFaceColor);
    if (!isEnabled()) couleur = Eclaircie(couleur, 80);
    peintre.setBrush(couleur);
    peintre.setPen(marque ? QPen(CouleurQt(CouleursNeutres[7]), 2) : QPen(Qt::NoPen));
    // The pill's corners span the face's height (a size at 96 DPI, scaled again).
    const int32_t pilule = std::min(face.width(), face.height()) * 96 / std::max(1, MettreAEchelle(96));
    DessinerRectArrondi(peintre, face, 0, FFaceStyle == fsRoundRect ? 20 : pilule);
  } else if (marque) {
    peintre.fillRect(face, palette().color(QPalette::Midlight));
  }
  const QRect image = RectImage();
  if (ContenuImage()) {
    const int32_t cote = !AvecLegende() || FCaptionLayout == ftlBottom ? kAlignementCentre
                         : FCaptionLayout == ftlRight                  ? kAlignementGauche
                                                                       : kAlignementDroite;
    const QRect cible = RectangleImageDansRectangle(iconSize(), image, cote, kAlignementCentre);
    peintre.drawPixmap(cible, icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled));
  } else if (const uint32_t code = Glyph(); code != 0) {
    const char32_t caractere = code;
    peintre.setPen(CouleurGlyphe());
    if (const TypeInfoChar* superpose = DescripteurSuperpose()) {
      // The glyph in the button's colour, its overlay coloured by the state,
      // over a backdrop in the face colour.
      TypeInfoChar info = *superpose;
      info.FontColor = clNone;
      info.BkgColor = clNone;
      info.PictoState = !isEnabled() ? efsDisabled : FPresse ? efsDown : efsNormal;
      TCanvas canvas(peintre);
      canvas.SetBrushColor(marque && !DrawButtonFace() ? palette().color(QPalette::Midlight)
                                                        : palette().color(QPalette::Button));
      DessinerInfoChar(canvas, image, info, kAlignementCentre, kAlignementCentre);
    } else {
      DessinerGlyphe(peintre, image, QString::fromUcs4(&caractere, 1), kAlignementCentre, kAlignementCentre);
    }
  }
  if (AvecLegende()) PeindreLegende(peintre, image);
  const bool cadreFocus = !FPresse && FFaceStyle == fsRect && focusPolicy() != Qt::NoFocus;
  if (cadreFocus && hasFocus()) {
    peintre.setPen(palette().color(QPalette::Highlight));
    peintre.setBrush(Qt::NoBrush);
    peintre.drawRect(face.adjusted(0, 0, -1, -1));
  }
}

void TOvFlatBoutonImage::PeindreLegende(QPainter& peintre, const QRect& image) {
  peintre.setFont(FPoliceLegende);
  const QColor texte = FGlyph != 0 ? CouleurGlyphe() : palette().color(QPalette::WindowText);
  peintre.setPen(isEnabled() ? texte : CouleurQt(CouleurTexte(false)));
  const int32_t marge = MargeImage();
  const auto [gauche, droite] = MargesLaterales(marge);
  if (FCaptionLayout == ftlBottom) {
    const int32_t haut = image.top() + image.height() + marge;
    DessinerTexteRect(peintre, QRect(gauche, haut, width() - droite - 2 * gauche, height() - marge - haut), FCaption,
                      kAlignementCentre);
    return;
  }
  const bool aDroite = FCaptionLayout == ftlRight;
  const QRect zone = aDroite ? QRect(image.left() + image.width(), 0, width() - droite - (image.left() + image.width()), height())
                             : QRect(gauche, 0, image.left() - gauche, height());
  const int32_t alignement = aDroite ? kAlignementGauche : kAlignementDroite;
  const int32_t lignes = QFontMetrics(FPoliceLegende).height() * std::max(FCaptionLineCount, 1);
  const int32_t hauteur = std::min(CalculerRectTexte(peintre, zone, FCaption, alignement).height(), lignes);
  const QRect cible(zone.left(), (height() - hauteur) / 2, zone.width(), hauteur);
  peintre.save();
  peintre.setClipRect(cible);
  DessinerTexteRect(peintre, cible, FCaption, alignement);
  peintre.restore();
}

void TOvFlatBoutonImage::paintEvent(QPaintEvent* evenement) {
  if (!FNomRessource.isEmpty()) TDebuggerListeImage::TraceImgRessource(FNomRessource);
  if (PeintureComplete()) {
    QPainter peintre(this);
    Peindre(peintre);
    return;
  }
  const uint32_t code = Glyph();
  if (code == 0 || code < 0xE000 || GlypheDansPoliceIcones(code)) {
    QToolButton::paintEvent(evenement);
    return;
  }
  // A glyph the font does not draw: the face, then the glyph by its own
  // painter when it has one, never a character of another font.
  QStylePainter peintre(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.text.clear();
  peintre.drawComplexControl(QStyle::CC_ToolButton, option);
  DessinerGlypheDeSecours(peintre, rect(), code, CouleurGlyphe());
}

}  // namespace orvane
