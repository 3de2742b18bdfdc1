/*
 * Builds a modal window whose controls each stand for one action taken from a provider. The form's
 * constructor does nearly all the work: it lays out the header, the three flow bands and the
 * footer, copies the provider's action arrays into members, adds a control for each action that is
 * not invisible, and only then measures the bands and fixes the window's size. The controls hold
 * raw pointers into those arrays, so a click goes straight from the control to Execute. The title
 * bar button and the installed opener both create the form on the stack, so each opening builds a
 * new window from the provider's current actions.
 */
#include "assistance/ecrans/fiche_assistance.h"

#include "application/skin/gestion_cache_images.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/forms/fiches/panneau_flux.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace orvane {

namespace {

// Sizes before scaling. The ones measured in pixels go through MettreAEchelle where they are used,
// except kMargeFooter and kMargesBouton, which are handed on as they stand.
constexpr int32_t kLargeurClient = 879;
constexpr int32_t kHauteurClient = 552;
constexpr int32_t kHauteurEntete = 66;
constexpr int32_t kHauteurBande = 144;
constexpr int32_t kLargeurTitreBande = 850;
constexpr int32_t kHauteurTitreBande = 26;
constexpr int32_t kHauteurFooter = 43;
constexpr int32_t kMargeFooter = 6;
constexpr int32_t kTailleBtnClose = 20;
constexpr TMarges kMargesBouton{8, 0, 8, 6};
// Upper limit on the questions looked at. The constructor takes the last ones of the array, not
// the first.
constexpr int32_t kDernieresQuestions = 5;
constexpr int32_t kColonnesQuestions = 5;
constexpr int32_t kColonnesServices = 3;
// The icon font's glyphs.
constexpr uint32_t kGlypheFermer = 0xE98A;
constexpr uint32_t kGlypheQuestions = 0xF06A;
constexpr uint32_t kGlypheReponses = 0xE979;
constexpr uint32_t kGlypheServices = 0xF2BD;
// The band titles' and the services' captions' colour (RGB 51 54 59).
const QColor kCouleurTitres(0x51, 0x54, 0x59);
// The skin's colours the window takes.
const QColor kCouleurBoutons(0xF7, 0xF7, 0xF7);
const QColor kCouleurPanneaux(0xEC, 0xEE, 0xF0);
const QColor kCouleurSeparateur(0xB4, 0xB9, 0xC0);

// Qt fills a child widget's background from its palette only when autoFillBackground is set, so
// changing the Window colour alone would show nothing on a plain QWidget.
void Colorer(QWidget* w, const QColor& couleur) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, couleur);
  w->setPalette(p);
}

// 0x00BBGGRR, or none.
QColor CouleurAction(uint32_t couleur) {
  // The "none" value is tested before the bytes are unpacked, or it would be read as a colour like
  // any other.
  if (couleur == kCouleurActionAucune) return kCouleurTitres;
  // Red is in the low byte: 0x000000FF gives (255, 0, 0), a pure red.
  return QColor(static_cast<int>(couleur & 0xFF), static_cast<int>((couleur >> 8) & 0xFF),
                static_cast<int>((couleur >> 16) & 0xFF));
}

// The reverse packing of CouleurAction, with red lowest: kCouleurTitres (0x51, 0x54, 0x59) becomes
// 0x595451. The alpha channel is dropped.
TColor EnTColor(const QColor& couleur) { return couleur.red() | (couleur.green() << 8) | (couleur.blue() << 16); }

// The colour wanted for a caption, or the titles' dark grey (black at
// worst) where it would not read on its background.
QColor Lisible(const QColor& voulue, const QColor& fond) {
  return CouleurQt(CouleurTexteLisible(EnTColor(voulue), EnTColor(fond), EnTColor(kCouleurTitres)));
}

// Gives null both for a null image and for a graphic of another class, so callers test the result
// and leave the control without a picture.
const TOvPngImage* Png(TGraphic* image) { return dynamic_cast<const TOvPngImage*>(image); }

// The header: the title centred left of the provider's picture; a drag
// with the left button moves the window.
class TEnteteAssistance : public QWidget {
 public:
  // The painting is passed in as a function, which lets the form draw the header from its own
  // members while this class only supplies the widget and the dragging.
  TEnteteAssistance(QWidget* parent, std::function<void(QPainter&)> dessiner)
      : QWidget(parent), FDessiner(std::move(dessiner)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    FDessiner(peintre);
  }
  void mousePressEvent(QMouseEvent* evenement) override {
    // The form has no border and so no title bar to drag; the move is handed to the window system.
    // windowHandle() is null as long as the top-level window has no native window, hence the test.
    if (evenement->button() == Qt::LeftButton && window()->windowHandle()) window()->windowHandle()->startSystemMove();
  }

 private:
  std::function<void(QPainter&)> FDessiner;
};

}  // namespace

// The action is kept as a raw pointer and must outlive the button's last click. Null is accepted
// and gives a button that runs nothing.
TFlatBoutonAssistance::TFlatBoutonAssistance(QWidget* parent, TActionAssistance* action)
    : TOvFlatBoutonImage(parent), FActionAssistance(action) {}

// The base class handles the click first, then the action runs. Execute comes last, so nothing
// here touches the button after it.
void TFlatBoutonAssistance::Click() {
  TOvFlatBoutonImage::Click();
  if (FActionAssistance) FActionAssistance->Execute();
}

TLabelLienAssistance::TLabelLienAssistance(QWidget* parent, TActionAssistance* action)
    : TOvLabel(parent), FActionAssistance(action) {
  // The handler belongs to the label itself, so capturing this cannot outlast it. The enabled
  // state is tested here because AjouterFooter disables the link of an action that is visible but
  // disabled.
  SurClic = [this] {
    if (FActionAssistance && isEnabled()) FActionAssistance->Execute();
  };
}

// The order matters: the bands and the footer must exist before actions are added to them, and the
// actions must be added before the bands are measured.
TFicheAssistance::TFicheAssistance(QWidget* owner, const TJeuxCouleurs& jeuxCouleurs,
                                   IFournisseurActionsAssistance* fournisseur)
    : TOvSkinForm(owner, 1), FJeuxCouleurs(jeuxCouleurs) {
  setObjectName(u"FicheAssistance"_qs);
  SetSansBordure(true);
  setMinimumSize(100, 100);
  // Kept for DessinerEntete, which copes with null: without a provider or a picture the header
  // shows its title alone.
  if (fournisseur) FImageEntete = ImageDuCache(fournisseur->NomImageEntete());
  const int32_t largeur = MettreAEchelle(kLargeurClient);
  Colorer(this, kCouleurPanneaux);

  auto* colonne = new QVBoxLayout(this);
  // One pixel stays free on each side for the frame that paintEvent draws; the children would
  // cover it otherwise.
  colonne->setContentsMargins(1, 1, 1, 1);
  colonne->setSpacing(0);
  FEntete = new TEnteteAssistance(this, [this](QPainter& p) { DessinerEntete(p); });
  FEntete->setObjectName(u"DZHeader"_qs);
  FEntete->setFixedHeight(MettreAEchelle(kHauteurEntete));
  Colorer(FEntete, kCouleurPanneaux);
  colonne->addWidget(FEntete);
  FFlowQuestions = CreerBande(u"Questions"_qs, kGlypheQuestions, STitreQuestionsAssistance.Charger(),
                              CouleurQt(FJeuxCouleurs.CouleurMoyen));
  FFlowReponses = CreerBande(u"Reponses"_qs, kGlypheReponses, STitreReponsesAssistance.Charger(), QColor(Qt::white));
  FFlowService = CreerBande(u"Service"_qs, kGlypheServices, STitreServicesAssistance.Charger(), kCouleurPanneaux);
  for (TOvFlowPanel* bande : {FFlowQuestions, FFlowReponses, FFlowService}) colonne->addWidget(bande);
  // Takes up spare height, which keeps the bands together at the top and the footer at the bottom.
  colonne->addStretch(1);
  FPanelFooter = new QWidget(this);
  FPanelFooter->setObjectName(u"PanelFooter"_qs);
  Colorer(FPanelFooter, CouleurQt(FJeuxCouleurs.CouleurSombre));
  auto* footer = new QHBoxLayout(FPanelFooter);
  footer->setContentsMargins(kMargeFooter, kMargeFooter, kMargeFooter, kMargeFooter);
  footer->setSpacing(MettreAEchelle(3));
  auto* logo = new QLabel(FPanelFooter);
  logo->setObjectName(u"ImgFooter"_qs);
  if (const TGraphic* image = ImageDuCache(u"AssistanceLogoOrvane"_qs)) {
    logo->setPixmap(QPixmap::fromImage(image->Image()));
    // The footer grows when the logo is taller than its usual height. At scale one a 50 pixel logo
    // gives max(43, 50 + 12) = 62. Without a logo no height is fixed and the layout decides.
    FPanelFooter->setFixedHeight(std::max(MettreAEchelle(kHauteurFooter), image->Hauteur() + 2 * kMargeFooter));
  }
  // The logo is item 0 of the footer and takes all the stretch, which pushes the action controls
  // to the right. AjouterFooter counts on this place when it starts looking at item 1.
  footer->addWidget(logo, 1, Qt::AlignLeft | Qt::AlignVCenter);
  colonne->addWidget(FPanelFooter);

  FBtnClose = new TOvFlatBoutonImage(this);
  FBtnClose->setObjectName(u"BtnClose"_qs);
  FBtnClose->SetGlyph(kGlypheFermer, Lisible(Qt::white, kCouleurPanneaux));
  FBtnClose->SetTabStop(false);
  FBtnClose->SetAutoSize(false);
  const int32_t tailleClose = MettreAEchelle(kTailleBtnClose);
  // The button is in no layout. It is placed by hand over the header, and it is created after the
  // header and the bands so that it lies above them. At scale one its left edge is 879 - 40 = 839,
  // leaving 20 pixels free on its right.
  FBtnClose->setGeometry(largeur - 2 * tailleClose, tailleClose, tailleClose, tailleClose);
  QObject::connect(FBtnClose, &QAbstractButton::clicked, this, [this] { close(); });

  const int32_t hauteurTitre = MettreAEchelle(kHauteurTitreBande);
  const int32_t hauteurBande = MettreAEchelle(kHauteurBande);
  if (fournisseur) {
    // The arrays must be stored in the members before any control is made, since the controls
    // point into them for as long as the window lives.
    FQuestions = fournisseur->Questions();
    FReponses = fournisseur->Reponses();
    FServices = fournisseur->Services();
    FFooter = fournisseur->ActionsFooter();
    // With eight questions the loop starts at 3 and covers 3 to 7; with four it starts at 0. The
    // comparison comes before the subtraction because size_t would wrap round on a shorter list.
    // Invisible questions count among the five.
    const size_t premiere = FQuestions.size() > kDernieresQuestions ? FQuestions.size() - kDernieresQuestions : 0;
    for (size_t i = premiere; i < FQuestions.size(); ++i) {
      TActionQuestion* q = FQuestions[i].get();
      if (q->Visibilite() != GVAA_Invisible)
        AjouterBouton(FFlowQuestions, q, kCouleurBoutons, Lisible(CouleurAction(q->CaptionClr()), kCouleurBoutons),
                      ftlBottom, kColonnesQuestions, hauteurBande - 2 * hauteurTitre, TOvFlatBoutonImage::fsRoundRect);
    }
    // The column count comes from the size of the whole array, invisible answers included, so
    // hiding one does not change the width of the others.
    const int32_t colonnes = ColonnesReponses(FReponses.size());
    for (const auto& r : FReponses) {
      if (r->Visibilite() != GVAA_Invisible)
        AjouterBouton(FFlowReponses, r.get(), CouleurQt(FJeuxCouleurs.CouleurMoyen),
                      Lisible(Qt::white, CouleurQt(FJeuxCouleurs.CouleurMoyen)), ftlBottom, colonnes,
                      hauteurBande - 2 * hauteurTitre, TOvFlatBoutonImage::fsRoundRect);
    }
    // Three text lines high, for captions that AjouterBouton limits to two lines. The font must
    // stay the one AjouterBouton sets, or the height no longer matches the text.
    const int32_t hauteurService = 3 * QFontMetrics(PoliceTahoma(10, true)).height();
    for (const auto& s : FServices) {
      if (s->Visibilite() != GVAA_Invisible)
        AjouterBouton(FFlowService, s.get(), kCouleurBoutons, kCouleurTitres, ftlRight, kColonnesServices,
                      hauteurService, TOvFlatBoutonImage::fsRounded);
    }
    for (const auto& f : FFooter) {
      if (f->Visibilite() != GVAA_Invisible) AjouterFooter(f.get());
    }
  }
  FFlowQuestions->setVisible(!FQuestions.empty());
  // Measuring comes after the last button is added, because AjusterBande reads the children's
  // final positions.
  for (TOvFlowPanel* bande : {FFlowQuestions, FFlowReponses, FFlowService}) AjusterBande(bande);
  setFixedWidth(largeur);
  adjustSize();
  setFixedHeight(std::max(sizeHint().height(), std::min(MettreAEchelle(kHauteurClient), sizeHint().height())));
}

// The actions go with the arrays; the controls that point to them run
// nothing while they are destroyed.
TFicheAssistance::~TFicheAssistance() = default;

// Makes an empty band: the flow panel and, as its first child, a title panel holding a glyph and a
// label. The buttons are added later, and AjusterBande then replaces the provisional height given
// here.
TOvFlowPanel* TFicheAssistance::CreerBande(const QString& nom, uint32_t glypheParam, const QString& titreParam,
                                           const QColor& couleur) {
  auto* bande = new TOvFlowPanel(this);
  bande->setObjectName(u"Flow"_qs + nom);
  Colorer(bande, couleur);
  // Two pixels less than the window, for the one pixel margin on each side: 877 at scale one.
  const int32_t largeur = MettreAEchelle(kLargeurClient) - 2;
  bande->setFixedWidth(largeur);
  bande->resize(largeur, MettreAEchelle(kHauteurBande));
  const QFont police = PoliceTahoma(12, true);
  // The line's height, and as much again above and below as the caption's
  // glyphs pass its ascent or descent (accents over capitals), so that the
  // label, which centres the line, shows them whole.
  const QFontMetrics mesure(police);
  const QRect encre = mesure.boundingRect(titreParam);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1. With an ascent of 15, a
  // descent of 4 and ink starting at -18, the overflow is 3 and the label becomes 19 + 6 = 25
  // pixels high. The 0 in the list stops a small caption from shrinking the line.
  const int32_t debord = std::max({0, -encre.top() - mesure.ascent(), encre.bottom() + 1 - mesure.descent()});
  const int32_t hauteurLibelle = mesure.height() + 2 * debord;
  auto* titre = new QWidget(bande);
  titre->setObjectName(u"PanelTitre"_qs + nom);
  titre->setFixedSize(MettreAEchelle(kLargeurTitreBande), std::max(MettreAEchelle(kHauteurTitreBande), hauteurLibelle));
  SetAlignWithMargins(titre, true);
  auto* ligne = new QHBoxLayout(titre);
  ligne->setContentsMargins(0, 0, 0, 0);
  auto* glyphe = new TOvFlatBoutonImage(titre);
  glyphe->setObjectName(u"Img"_qs + nom);
  glyphe->SetGlyph(glypheParam, QColor());
  // A button used as a plain picture: no face, no tab stop, and disabled below so that it takes no
  // click.
  glyphe->SetDrawButtonFace(false);
  glyphe->SetTabStop(false);
  glyphe->SetAutoSize(false);
  glyphe->setFixedSize(MettreAEchelle(35), MettreAEchelle(20));
  glyphe->setEnabled(false);
  auto* libelle = new TOvLabel(titre);
  libelle->setObjectName(u"Lbl"_qs + nom);
  libelle->setFont(police);
  libelle->setMinimumHeight(hauteurLibelle);
  QPalette p = libelle->palette();
  p.setColor(QPalette::WindowText, Lisible(kCouleurTitres, couleur));
  libelle->setPalette(p);
  libelle->SetCaption(titreParam);
  ligne->addWidget(glyphe, 0, Qt::AlignVCenter);
  ligne->addWidget(libelle, 1, Qt::AlignVCenter);
  return bande;
}

// Adds one action button to a band. The width is shared out from the band's current contents
// width, so CreerBande must have fixed that width before.
TFlatBoutonAssistance* TFicheAssistance::AjouterBouton(TOvFlowPanel* bande, TActionAssistance* action,
                                                       const QColor& couleur, const QColor& couleurPolice,
                                                       TypeFlatTextLayout disposition, int32_t colonnes,
                                                       int32_t hauteur, TOvFlatBoutonImage::TypeFaceStyle face) {
  auto* bouton = new TFlatBoutonAssistance(bande, action);
  SetAlignWithMargins(bouton, true);
  SetMargins(bouton, kMargesBouton);
  if (const TOvPngImage* image = Png(action->ImgAssistance())) bouton->SetPngImage(image);
  bouton->SetAutoSize(false);
  bouton->SetCaptionLayout(disposition);
  bouton->SetCaptionLineCount(2);
  bouton->SetCaption(action->Caption());
  bouton->SetTabStop(false);
  bouton->SetFaceStyle(face);
  Colorer(bouton, couleur);
  bouton->SetFaceColor(EnTColor(couleur));
  QFont police = PoliceTahoma(10, true);
  bouton->SetPoliceLegende(police);
  QPalette p = bouton->palette();
  p.setColor(QPalette::ButtonText, couleurPolice);
  p.setColor(QPalette::WindowText, couleurPolice);
  bouton->setPalette(p);
  // A negative column count gives a square button; zero must not be passed, as it would divide by
  // zero. For a contents width of 877, five columns and side margins adding up to 16, the width is
  // (877 - 1 - 80) / 5 = 159. Rounding down keeps a full row within the band, so the last button
  // does not wrap.
  const int32_t largeur =
      colonnes < 0
          ? hauteur
          : (bande->contentsRect().width() - 1 - colonnes * (kMargesBouton.Left + kMargesBouton.Right)) / colonnes;
  bouton->setFixedSize(largeur, hauteur);
  return bouton;
}

// Adds a footer control, a flat button or a link depending on the action. The cast relies on the
// constructor having given the panel a QHBoxLayout.
void TFicheAssistance::AjouterFooter(TActionFooter* action) {
  auto* footer = static_cast<QHBoxLayout*>(FPanelFooter->layout());
  QWidget* controle = nullptr;
  if (action->CtrlFooter() == TActionFooter::cfFlat) {
    auto* bouton = new TFlatBoutonAssistance(FPanelFooter, action);
    if (const TOvPngImage* image = Png(action->ImgAssistance())) bouton->SetPngImage(image);
    bouton->SetHints(action->Caption(), QString());
    bouton->SetDrawButtonFace(false);
    bouton->SetTabStop(false);
    controle = bouton;
    // Flat buttons come before the labels.
    int32_t position = 1;
    // Stops at the first item that is not a flat button. With the logo, one button and one link in
    // place, it stops at 2, and the new button goes between the old button and the link.
    while (position < footer->count() && dynamic_cast<TFlatBoutonAssistance*>(footer->itemAt(position)->widget()))
      ++position;
    footer->insertWidget(position, bouton, 0, Qt::AlignVCenter);
  } else {
    auto* lien = new TLabelLienAssistance(FPanelFooter, action);
    lien->SetHypertexte(true);
    QFont police = PoliceTahoma(9);
    lien->setFont(police);
    lien->SetCouleurPolice(EnTColor(Lisible(Qt::white, CouleurQt(FJeuxCouleurs.CouleurSombre))));
    lien->SetCaption(action->Caption());
    controle = lien;
    footer->addWidget(lien, 0, Qt::AlignVCenter);
  }
  // Only the visible but disabled state greys the control; the constructor has already left out
  // the invisible actions.
  controle->setEnabled(action->Visibilite() != GVAA_VisibleDisabled);
}

void TFicheAssistance::AjusterBande(TOvFlowPanel* bande) {
  // The children must be laid out first, since the heights below are read from their geometry.
  bande->Disposer();
  int32_t bas = 0;
  int32_t hauteurTitre = 0;
  for (QWidget* enfant : bande->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The lowest edge wins, with the bottom margin added only for children that are laid out with
    // margins. A lowest edge of 130 and a title hint of 20 give a band of 140.
    bas = std::max(bas, enfant->geometry().bottom() + 1 + (AlignWithMargins(enfant) ? Margins(enfant).Bottom : 0));
    if (auto* libelle = enfant->findChild<TOvLabel*>()) hauteurTitre = libelle->sizeHint().height();
  }
  bande->setFixedHeight(bas + hauteurTitre / 2);
}

// Qt returns the children in the order they were added. The title's glyph is left out, as it is
// neither of this class nor a direct child.
QList<TFlatBoutonAssistance*> TFicheAssistance::Boutons(QWidget* bande) {
  return bande->findChildren<TFlatBoutonAssistance*>(QString(), Qt::FindDirectChildrenOnly);
}

void TFicheAssistance::DessinerEntete(QPainter& peintre) {
  peintre.setFont(PoliceTahoma(16, true));
  peintre.setPen(Lisible(Qt::white, kCouleurPanneaux));
  const QFontMetrics mesure(peintre.font());
  const int32_t w = mesure.horizontalAdvance(u'0');
  QRect zone = FEntete->rect();
  const int32_t largeurImage = FImageEntete ? FImageEntete->Largeur() : 0;
  // The title is centred in what the picture leaves, less two digit widths. In a header 877 wide
  // with a 200 pixel picture and a digit of 12, it is centred in 653 pixels.
  zone.setRight(zone.right() - largeurImage - 2 * w);
  const QString titre = STitreFicheAssistance.Charger();
  peintre.drawText(zone, Qt::AlignCenter, titre);
  if (!FImageEntete || FImageEntete->Vide()) return;
  // The picture is centred between the end of the title and the right edge. Continuing the
  // example, a title 400 wide centred at 326 ends at 526, so the picture's area starts at 538.
  const int32_t droiteTexte = zone.center().x() + mesure.horizontalAdvance(titre) / 2;
  const QRect reste(QPoint(droiteTexte + w, 0), FEntete->rect().bottomRight());
  DessinerImageDansRectangle(TCanvas(peintre), *FImageEntete, reste, kAlignementCentre, kAlignementCentre);
}

void TFicheAssistance::paintEvent(QPaintEvent* evenement) {
  TOvSkinForm::paintEvent(evenement);
  QPainter peintre(this);
  peintre.setPen(kCouleurSeparateur);
  // Drawn after the base class so that the frame stays on top. A one pixel pen draws the right and
  // bottom lines on the rectangle's width and height, which would fall outside the widget without
  // the - 1.
  peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

TBoutonAssistance::TBoutonAssistance(QWidget* parent, const TJeuxCouleurs& jeuxCouleurs,
                                     IFournisseurActionsAssistance* fournisseur)
    : TBoutonSansImageEcranPrincipaux(parent, SBoutonAssistanceTitre.Charger(), jeuxCouleurs.CouleurSombre,
                                      jeuxCouleurs.CouleurMoyen, jeuxCouleurs.CouleurSombre),
      FJeuxCouleurs(jeuxCouleurs),
      FFournisseur(fournisseur) {
  setObjectName(u"BtnAssistanceAdminConnexionSrvEcranPri"_qs);
}

void TBoutonAssistance::Click() {
  TBoutonSansImageEcranPrincipaux::Click();
  if (!FFournisseur) return;
  // The owner is the active window, or none when the application has none. The form and its
  // actions go when the modal loop returns.
  TFicheAssistance fiche(QApplication::activeWindow(), FJeuxCouleurs, FFournisseur.get());
  fiche.ExecuterModal();
}

void InstallerFicheAssistance() {
  InstallerOuvertureFicheAssistance([](IFournisseurActionsAssistance* fournisseur) {
    // This way of opening has no button to take colours from, so it uses a predefined set, while
    // TBoutonAssistance passes on its own.
    TFicheAssistance fiche(QApplication::activeWindow(), JeuCouleursPredefini(u"NEUTRE"_qs), fournisseur);
    fiche.ExecuterModal();
  });
}

}  // namespace orvane
