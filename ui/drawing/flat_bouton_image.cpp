#include "ui/drawing/flat_bouton_image.h"

#include "ui/drawing/info_debug.h"

#include "ui/drawing/alignement.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/ecrans.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/polices_skin.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>
#include <utility>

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

TOvFlatBoutonImage::TOvFlatBoutonImage(QWidget* parent)
    : QToolButton(parent), FMinuterie(CreerMinuterie(this)), FDPI(CurrentPPI(parent)) {
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  FPoliceLegende = police.Police;
  FMinuterie->SurExpiration = [this] { TicRepetition(); };
}

TOvFlatBoutonImage::~TOvFlatBoutonImage() {
  if (TSurActionCmd surDestruction = std::move(FOnDestroy)) surDestruction(this);
  FMinuterie->Arreter();
  FMinuterie->SurExpiration = nullptr;
}

int32_t TOvFlatBoutonImage::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IActionCmd::IID) {
    *objet = static_cast<IActionCmd*>(this);
  } else if (iid == IInterface::IID) {
    *objet = static_cast<IInterface*>(this);
  } else {
    *objet = nullptr;
    return E_NOINTERFACE;
  }
  _AddRef();
  return S_OK;
}

void TOvFlatBoutonImage::SetMinuterieRepetition(std::unique_ptr<IMinuterie> minuterie) {
  FMinuterie->Arreter();
  FMinuterie = std::move(minuterie);
  FMinuterie->SurExpiration = [this] { TicRepetition(); };
}

void TOvFlatBoutonImage::SetAutoRepeat(bool repete) {
  FAutoRepeat = repete;
  if (!repete) ArreterRepetition();
}

void TOvFlatBoutonImage::ArreterRepetition() {
  FMinuterie->Arreter();
  FRepetitions = 0;
}

bool TOvFlatBoutonImage::SourisDedans() const {
  QPoint position;
  return Ecrans().PositionSouris(position) && rect().contains(mapFromGlobal(position));
}

void TOvFlatBoutonImage::TicRepetition() {
  FMinuterie->Arreter();
  const bool tenu = (Ecrans().BoutonsSouris() & (Qt::LeftButton | Qt::RightButton)) != 0;
  if (tenu && SourisDedans()) {
    if (FRepetitions < kTicsAvantRepetition) {
      ++FRepetitions;
    } else {
      const QPointer<TOvFlatBoutonImage> garde(this);
      Click();
      if (!garde) return;
    }
    if (FAutoRepeat && isEnabled()) FMinuterie->Demarrer(kPeriodeRepetition);
    return;
  }
  if (!tenu) ChangerEtat(FPresse, false);
  ChangerEtat(FSurvole, SourisDedans());
}

void TOvFlatBoutonImage::SetOnClick(TSurActionCmd evenement) {
  if (FConnexionClic) disconnect(FConnexionClic);
  FConnexionClic = {};
  if (evenement)
    FConnexionClic = connect(this, &QAbstractButton::clicked, this, [this, evenement] { evenement(this); });
}

void TOvFlatBoutonImage::BeginHighlight() {
  FSurbrillance = true;
  MettreAJour();
  repaint();
}

void TOvFlatBoutonImage::EndHighlight() {
  FSurbrillance = false;
  MettreAJour();
  repaint();
}

void TOvFlatBoutonImage::LibererPlusTard() { deleteLater(); }

EnumFBITypeImage TOvFlatBoutonImage::EtatVisuel() const {
  if (!isEnabled()) return FBITI_Disabled;
  if (FPresse) return FBITI_Click;
  if (FSurvole) return FBas ? FBITI_DownMouseOn : FBITI_MouseOn;
  return FBas ? FBITI_Down : FBITI_Normal;
}

QString TOvFlatBoutonImage::HintEtat() const {
  if (FSurbrillance) return FHintPlateforme;
  if (FBas && !FHintEnfonce.isEmpty()) return FHintEnfonce;
  if (!FHintRelache.isEmpty()) return FHintRelache;
  return FHintPlateforme;
}

void TOvFlatBoutonImage::SetGlyph(uint32_t code, const QColor& couleur) { SetGlyphs(code, couleur, code, couleur); }

void TOvFlatBoutonImage::SetGlyphs(uint32_t code, const QColor& couleur, uint32_t codeEnfonce,
                                   const QColor& couleurEnfonce) {
  FGlyph = code;
  FGlyphEnfonce = codeEnfonce;
  FInfo = FInfoEnfonce = TypeInfoChar::Empty();
  FCouleur = couleur;
  FCouleurEnfonce = couleurEnfonce;
  FTroisPoints = false;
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
  FGlyph = FGlyphEnfonce = 0;
  FInfo = FInfoEnfonce = TypeInfoChar::Empty();
  FTroisPoints = false;
  setText(QString());
  // The same name shows the picture already loaded again.
  if (nom != FNomRessource || FIconePng.isNull()) {
    FNomRessource = nom;
    setAccessibleName(nom);
    const TOvPngImage* cache = ImagePngDuCache(nom);
    const TOvPngImage image = cache ? *cache : ChargerPNGRessource(nom);
    FIconePng = QIcon(QPixmap::fromImage(image.Image()));
    // A picture scaled for the screen keeps its 96-DPI size on the button.
    FTailleIconePng = image.Image().deviceIndependentSize().toSize();
    ++FChargements;
  }
  setIcon(FIconePng);
  setIconSize(FTailleIconePng);
  AjusterTaille();
  update();
}

void TOvFlatBoutonImage::SetPngImage(const TOvPngImage* image) {
  FGlyph = FGlyphEnfonce = 0;
  FInfo = FInfoEnfonce = TypeInfoChar::Empty();
  FTroisPoints = false;
  setText(QString());
  FNomRessource.clear();
  FIconePng = image ? QIcon(QPixmap::fromImage(image->Image())) : QIcon();
  FTailleIconePng = image ? image->Image().deviceIndependentSize().toSize() : QSize();
  setIcon(FIconePng);
  if (image) setIconSize(FTailleIconePng);
  AjusterTaille();
  update();
}

void TOvFlatBoutonImage::SetThreeDots() {
  SetDrawButtonFace(true);
  FFaceStyle = fsRect;
  FGlyph = FGlyphEnfonce = 0;
  FInfo = FInfoEnfonce = TypeInfoChar::Empty();
  setText(QString());
  setIcon(QIcon());
  FTroisPoints = true;
  AjusterTaille();
  update();
}

void TOvFlatBoutonImage::SetDown(bool enfonce) {
  if (FGroupe != 0 && enfonce) {
    if (FBas) return;
    FBas = true;
    MettreAJour();
    EtatChange();
    NotifierGroupe();
  } else if (FBas) {
    FBas = false;
    MettreAJour();
    EtatChange();
  }
}

void TOvFlatBoutonImage::SetDownSansClic(bool enfonce) {
  ++FSansClic;
  SetDown(enfonce);
  --FSansClic;
}

void TOvFlatBoutonImage::SetAllowAllUp(bool permis) {
  if (FAllowAllUp == permis) return;
  FAllowAllUp = permis;
  NotifierGroupe();
}

void TOvFlatBoutonImage::NotifierGroupe() {
  if (FGroupe == 0 || parentWidget() == nullptr) return;
  for (QObject* objet : parentWidget()->children())
    if (auto* autre = dynamic_cast<TOvFlatBoutonImage*>(objet); autre && autre != this) autre->SurBoutonGroupe(this);
}

void TOvFlatBoutonImage::SurBoutonGroupe(TOvFlatBoutonImage* emetteur) {
  if (emetteur->FGroupe != FGroupe) return;
  if (emetteur->FBas && FBas) {
    FBas = false;
    MettreAJour();
    EtatChange();
  }
  FAllowAllUp = emetteur->FAllowAllUp;
}

void TOvFlatBoutonImage::RegleGroupe() {
  const bool bas = FGroupe == 0 ? false : !FBas || !FAllowAllUp;
  if (bas != FBas) {
    FBas = bas;
    EtatChange();
  }
  MettreAJour();
  NotifierGroupe();
}

void TOvFlatBoutonImage::Click() {
  RegleGroupe();
  if (FSupprimerClic) {
    FSupprimerClic = false;
    return;
  }
  if (FSansClic > 0) return;
  const QPointer<TOvFlatBoutonImage> garde(this);
  Q_EMIT clicked(false);
  if (garde && FOnImageClick && FSurImage) FOnImageClick();
}

void TOvFlatBoutonImage::nextCheckState() { RegleGroupe(); }

void TOvFlatBoutonImage::resizeEvent(QResizeEvent* evenement) {
  QToolButton::resizeEvent(evenement);
  MettreAJour();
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
  if (FCouleurFace) {
    const EnumFBITypeImage etat = EtatPeint();
    if (etat == FBITI_Normal || etat == FBITI_Disabled) return QColor(Qt::white);
    return FFaceColor == 0 ? palette().color(QPalette::Button) : CouleurQt(FFaceColor);
  }
  const QColor propre = GetDown() ? FCouleurEnfonce : FCouleur;
  return propre.isValid() ? propre : CouleurQt(orvane::CouleurGlyphe(isEnabled()));
}

void TOvFlatBoutonImage::MettreAJour() {
  if (!FHintRelache.isEmpty() || !FHintEnfonce.isEmpty()) {
    FMajHint = true;
    setToolTip(HintEtat());
    FMajHint = false;
  }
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
  MettreAJour();
}

void TOvFlatBoutonImage::Appuyer() {
  if (FSurbrillance) FSupprimerClic = true;
  if (!(FBas && ContenuImage())) {
    FPresse = true;
    FSurvole = false;
  }
  EtatChange();
  MettreAJour();
}

void TOvFlatBoutonImage::mousePressEvent(QMouseEvent* evenement) {
  evenement->accept();
  if (evenement->button() == Qt::LeftButton && isEnabled()) {
    Appuyer();
    FClicEnCours = true;
    FRepetitions = 0;
    if (FAutoRepeat && !FMinuterie->Active()) FMinuterie->Demarrer(kPeriodeRepetition);
  }
  if (SurMouseDown) SurMouseDown(evenement->button());
}

void TOvFlatBoutonImage::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  const bool gauche = evenement->button() == Qt::LeftButton;
  const bool dedans = rect().contains(evenement->position().toPoint());
  const QPointer<TOvFlatBoutonImage> garde(this);
  // A release over the button after a press on it is a click.
  if (gauche && std::exchange(FClicEnCours, false) && dedans && isEnabled()) Click();
  if (!garde) return;
  ChangerEtat(FPresse, false);
  if (OnMouseUp) OnMouseUp(evenement);
  if (!garde || !gauche) return;
  ChangerEtat(FSurvole, dedans);
  ArreterRepetition();
}

void TOvFlatBoutonImage::mouseMoveEvent(QMouseEvent* evenement) {
  evenement->accept();
  if (FOnImageClick) ChangerEtat(FSurImage, RectImage().contains(evenement->position().toPoint()));
  if (OnMouseMove) OnMouseMove(evenement);
}

void TOvFlatBoutonImage::mouseDoubleClickEvent(QMouseEvent* evenement) {
  evenement->accept();
  // A double click presses the button but its release is no click.
  if (evenement->button() != Qt::LeftButton || !isEnabled()) return;
  Appuyer();
  if (OnDblClick) OnDblClick();
}

void TOvFlatBoutonImage::keyPressEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  if (touche != Qt::Key_Return && touche != Qt::Key_Enter && touche != Qt::Key_Space) {
    QToolButton::keyPressEvent(evenement);
    return;
  }
  evenement->accept();
  if (isEnabled()) Click();
}

void TOvFlatBoutonImage::keyReleaseEvent(QKeyEvent* evenement) {
  if (evenement->key() == Qt::Key_Space)
    evenement->accept();
  else
    QToolButton::keyReleaseEvent(evenement);
}

void TOvFlatBoutonImage::hideEvent(QHideEvent* evenement) {
  QToolButton::hideEvent(evenement);
  ArreterRepetition();
}

void TOvFlatBoutonImage::initStyleOption(QStyleOptionToolButton* option) const {
  QToolButton::initStyleOption(option);
  const EnumFBITypeImage etat = EtatPeint();
  option->state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver);
  if (etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_DownMouseOn) option->state |= QStyle::State_Sunken;
  if (FBas || FSurbrillance) option->state |= QStyle::State_On;
  if (FSurvole && isEnabled()) option->state |= QStyle::State_MouseOver;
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
  FPresse = FSurvole = FSurImage = FBas = FClicEnCours = false;
  ArreterRepetition();
  MettreAJour();
  EtatChange();
}

void TOvFlatBoutonImage::showEvent(QShowEvent* evenement) {
  QToolButton::showEvent(evenement);
  AjusterTaille();
}

bool TOvFlatBoutonImage::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ToolTipChange && !FMajHint) FHintPlateforme = toolTip();
  if (evenement->type() == QEvent::ToolTip && (OnHint || !FShowHint)) {
    QString texte = toolTip();
    if (FShowHint && OnHint) OnHint(this, texte);
    if (!FShowHint || texte.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(static_cast<QHelpEvent*>(evenement)->globalPos(), texte, this);
    return true;
  }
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
  if (FBas) etat |= kEtatBas;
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

bool TOvFlatBoutonImage::ContenuImage() const {
  return FGlyph == 0 && FGlyphEnfonce == 0 && !FTroisPoints && !icon().isNull();
}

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
  return AvecLegende() || FFaceStyle != fsRect || DescripteurSuperpose() != nullptr || OnCustomBkg || FTroisPoints ||
         (Glyph() == 0 && !InfoChar().FOrvaString.isEmpty());
}

bool TOvFlatBoutonImage::PeindreFondPerso(QPainter& peintre, EnumFBITypeImage etat) {
  if (!OnCustomBkg) return false;
  OnCustomBkg(this, peintre, etat);
  return true;
}

bool TOvFlatBoutonImage::AfficherCadreFocus() const {
  return !FPresse && !(DrawButtonFace() && FFaceStyle != fsRect) && focusPolicy() != Qt::NoFocus;
}

void TOvFlatBoutonImage::Peindre(QPainter& peintre) {
  const EnumFBITypeImage etat = EtatPeint();
  const bool marque = etat != FBITI_Normal && etat != FBITI_Disabled;
  const QRect face = RectFace();
  if (PeindreFondPerso(peintre, etat)) {
  } else if (DrawButtonFace() && FFaceStyle == fsRect) {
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
  } else if (FTroisPoints) {
    TCanvas canvas(peintre);
    canvas.DessinerTroisPoints(image, MettreAEchelleDPI(4, CurrentPPI(this)), isEnabled() ? clNone : CouleurTexte(false));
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
  } else if (const TypeInfoChar& info = GetDown() ? FInfoEnfonce : FInfo; !info.FOrvaString.isEmpty()) {
    // A descriptor of characters (a glyph followed by a number, a text).
    TypeInfoChar caracteres = info;
    caracteres.BkgColor = clNone;
    caracteres.PictoState = !isEnabled() ? efsDisabled : FPresse ? efsDown : efsNormal;
    TCanvas canvas(peintre);
    canvas.SetFontColor(palette().color(QPalette::WindowText));
    DessinerInfoChar(canvas, image, caracteres, kAlignementCentre, kAlignementCentre);
  }
  if (AvecLegende()) PeindreLegende(peintre, image);
  if (AfficherCadreFocus() && hasFocus()) {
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
  PeindreContenu(evenement);
  if (OnPaint) OnPaint(this);
}

void TOvFlatBoutonImage::PeindreContenu(QPaintEvent* evenement) {
  if (ContenuImage() && !FNomRessource.isEmpty()) TDebuggerListeImage::TraceImgRessource(FNomRessource);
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
