/*
 * Shows the pages of a report in a modal window, with a tool bar, thumbnails and a scrollable page
 * image, and launches the final output from it. Changes of page or zoom converge on AfficherPage,
 * which computes the geometry, draws the bitmap and brings the controls into line with FPage and
 * FZoom. SetRapport comes before Executer, which refuses to open without a report that has pages;
 * ApresAffichage then restores the placement and the zoom and shows page 1. FSynchronisation and
 * the setters without event keep these updates from displaying the page a second time.
 */
#include "printing/ecrans/fiche_apercu_imp.h"

#include "application/messages/message_simple.h"
#include "printing/mise_en_page/exceptions_impression.h"
#include "printing/ecrans/fiche_apercu_imp_configuration.h"
#include "ui/controls/boite_defilement.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit_numerique.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orvane::impression {

namespace {

// One check shared by all the windows, built on first use; the reference returned lets
// SetVerificationParamSMTP replace it. While it is empty, the mail goes out without a check.
std::function<bool()>& VerificationSMTP() {
  static std::function<bool()> verification;
  return verification;
}

// A flat icon button of the tool bar: its glyph in the default colour and its hint.
TOvFlatBoutonImage* BoutonIcone(QWidget* parent, const char16_t* nom, uint32_t glyphe, const QString& hint) {
  auto* bouton = new TOvFlatBoutonImage(parent);
  bouton->setObjectName(QString::fromUtf16(nom));
  bouton->SetGlyph(glyphe, QColor());
  bouton->SetHints(hint, hint);
  bouton->setToolTip(hint);
  return bouton;
}

}  // namespace

// The page bitmap inside the scroll box, sized to its picture; the mouse drags the page.
class TImageApercu : public QWidget {
 public:
  explicit TImageApercu(QWidget* parent) : QWidget(parent) {}

  const QImage& Image() const { return FImage; }
  // The widget takes the picture's size, from which the scroll box derives its ranges. update() is
  // still needed for a new picture of the same size, as setFixedSize then changes nothing.
  void SetImage(QImage image) {
    FImage = std::move(image);
    setFixedSize(FImage.size());
    update();
  }
  std::function<void(QPoint)> SurAppui;
  std::function<void(QPoint)> SurDeplacement;
  std::function<void()> SurRelache;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.drawImage(0, 0, FImage);
  }
  void mousePressEvent(QMouseEvent* evenement) override {
    // Screen coordinates, because scrolling moves this widget under the mouse and local positions
    // would shift during the drag.
    if (SurAppui) SurAppui(evenement->globalPosition().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* evenement) override {
    if (SurDeplacement) SurDeplacement(evenement->globalPosition().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (SurRelache) SurRelache();
  }

 private:
  QImage FImage;
};

TFicheApercuImp::TFicheApercuImp(QWidget* proprietaire) : TOvSkinForm(proprietaire) {
  setObjectName(u"FicheApercuImp"_qs);
  SetResizeable(true);
  SetMaximiser(true);
  setMinimumSize(100, 100);
  resize(1090, 712);
  setWindowTitle(SApercuAvantImpression.Charger());

  FPaletteOutil = new TOvPanelTitre(this);
  FPaletteOutil->setObjectName(u"PaletteOutil"_qs);
  FPaletteOutil->setFixedHeight(26);
  FBoutonPremierePage =
      BoutonIcone(FPaletteOutil, u"BoutonPremierePage", C_icon_arrow_left, SHintPremierePage.Charger());
  FBoutonPagePrec =
      BoutonIcone(FPaletteOutil, u"BoutonPagePrec", C_icon_fleche_precedent, SHintPagePrecedente.Charger());
  FLblPage = new TOvLabel(FPaletteOutil);
  FLblPage->setObjectName(u"LblPage"_qs);
  FLblPage->SetCaption(SApercuPage.Charger());
  FEditPage = new TOvNumericEdit(FPaletteOutil);
  FEditPage->setObjectName(u"EditPage"_qs);
  FEditPage->Increment = 1;
  FEditPage->LargeIncrement = 10;
  // A single page until SetRapport gives the real range.
  FEditPage->SetMinValue(1);
  FEditPage->SetMaxValue(1);
  FBoutonPageSuiv = BoutonIcone(FPaletteOutil, u"BoutonPageSuiv", C_icon_fleche_suivant, SHintPageSuivante.Charger());
  FBoutonDernierePage =
      BoutonIcone(FPaletteOutil, u"BoutonDernierePage", C_icon_arrow_right, SHintDernierePage.Charger());
  FBoutonZoomAjuste = BoutonIcone(FPaletteOutil, u"BoutonZoomAjuste", C_icon_fullscreen, SHintZoomAjuste.Charger());
  FBoutonZoom100 = BoutonIcone(FPaletteOutil, u"BoutonZoom100", C_icon_cent_pourcent, SHintZoom100.Charger());
  FBoutonZoomLargeur =
      BoutonIcone(FPaletteOutil, u"BoutonZoomLargeur", C_icon_resize_horizontal, SHintZoomLargeur.Charger());
  // The three zoom modes share one group; their pressed state is also set by code, in
  // EnfoncerBoutonsZoom.
  for (TOvFlatBoutonImage* mode : {FBoutonZoomAjuste, FBoutonZoom100, FBoutonZoomLargeur}) mode->SetGroupIndex(1);
  FBoutonZoomMoins = BoutonIcone(FPaletteOutil, u"BoutonZoomMoins", C_icon_zoom_out, SHintZoomMoins.Charger());
  FEditZoom = new TOvNumericEdit(FPaletteOutil);
  FEditZoom->setObjectName(u"EditZoom"_qs);
  FEditZoom->SetMinValue(kZoomMin);
  FEditZoom->SetMaxValue(kZoomMax);
  FEditZoom->Increment = 5;
  FEditZoom->LargeIncrement = 10;
  FEditZoom->SetUnitText(u"%"_qs);
  FBoutonZoomPlus = BoutonIcone(FPaletteOutil, u"BoutonZoomPlus", C_icon_zoom_in, SHintZoomPlus.Charger());
  FPaletteOutil->AjouterControle(FBoutonPremierePage, 0, 0);
  FPaletteOutil->AjouterControle(FBoutonPagePrec, 0, 0);
  FPaletteOutil->AjouterControle(FLblPage, 0, 5);
  FPaletteOutil->AjouterControle(FEditPage, 0, 5);
  FPaletteOutil->AjouterControle(FBoutonPageSuiv, 0, 0);
  FPaletteOutil->AjouterControle(FBoutonDernierePage, 0, 0);
  FPaletteOutil->AjouterSeparateur(0);
  FPaletteOutil->AjouterControle(FBoutonZoomAjuste, 0, 0);
  FPaletteOutil->AjouterControle(FBoutonZoom100, 0, 0);
  FPaletteOutil->AjouterControle(FBoutonZoomLargeur, 0, 0);
  FPaletteOutil->AjouterControle(FBoutonZoomMoins, 0, 10);
  FPaletteOutil->AjouterControle(FEditZoom, 0, 5);
  FPaletteOutil->AjouterControle(FBoutonZoomPlus, 0, 0);

  FListeMiniatures = new TOvSkinListe(this);
  FListeMiniatures->setObjectName(u"ListeMiniatures"_qs);
  FListeMiniatures->setFixedWidth(185);
  FListeMiniatures->SetColCount(1);
  FListeMiniatures->SetFixedRows(0);
  FListeMiniatures->SetFixedCols(0);
  FListeMiniatures->SetColWidths(0, 167);
  FListeMiniatures->SetScrollBars(ssVertical);
  FListeMiniatures->SetAvecBoutonExportCSV(false);
  // AfficherPage writes these two captions, the zoom and the page number, so their automatic text
  // is turned off.
  for (TInfosLibelle* libelle : {&FListeMiniatures->LibelleExtraction(), &FListeMiniatures->LibelleSelection()}) {
    libelle->SetAutomatique(false);
    libelle->SetAlignment(kAlignementCentre);
  }
  // The filter takes the wheel over the thumbnails, to turn pages or to zoom (see eventFilter).
  FListeMiniatures->Vue().Widget()->installEventFilter(this);

  FSBApercu = new TOvScrollBox(this);
  FSBApercu->setObjectName(u"SBApercu"_qs);
  FSBApercu->SetDefilementMolette(false);
  FSBApercu->setAlignment(Qt::AlignCenter);
  FImage1 = new TImageApercu(FSBApercu);
  FImage1->setObjectName(u"Image1"_qs);
  FSBApercu->setWidget(FImage1);

  FPaletteBouton = new TOvSkinPanel(this);
  FPaletteBouton->setObjectName(u"PaletteBouton"_qs);
  FPaletteBouton->setFixedHeight(30);
  FBoutonOutilImpression =
      BoutonIcone(FPaletteBouton, u"BoutonOutilImpression", C_icon_wrench, SHintConfigurer.Charger());
  FBoutonImprimer = new TOvButton(FPaletteBouton);
  FBoutonImprimer->setObjectName(u"BoutonImprimer"_qs);
  FBoutonImprimer->SetCaption(SApercuImprimer.Charger());
  FBoutonFermer = new TOvButton(FPaletteBouton);
  FBoutonFermer->setObjectName(u"BoutonFermer"_qs);
  FBoutonFermer->SetCaption(SApercuFermer.Charger());
  FBoutonFermer->SetCancel(true);
  FBoutonFermer->SetModalResult(kResultatAnnuler);
  auto* boutons = new QHBoxLayout(FPaletteBouton);
  boutons->setContentsMargins(3, 2, 3, 2);
  boutons->addStretch(1);
  boutons->addWidget(FBoutonOutilImpression);
  boutons->addWidget(FBoutonImprimer);
  boutons->addWidget(FBoutonFermer);

  auto* centre = new QHBoxLayout;
  centre->setContentsMargins(0, 0, 0, 0);
  centre->setSpacing(0);
  centre->addWidget(FListeMiniatures);
  centre->addWidget(FSBApercu, 1);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  disposition->addWidget(FPaletteOutil);
  disposition->addLayout(centre, 1);
  disposition->addWidget(FPaletteBouton);

  // The page buttons and the page box share this lambda, which resynchronises the thumbnails. The
  // callbacks hold a copy of it, since the local one ends with the constructor.
  const auto page = [this](int32_t page) {
    if (FRapport) AfficherPage(page, true);
  };
  connect(FBoutonPremierePage, &QAbstractButton::clicked, this, [page] { page(1); });
  connect(FBoutonPagePrec, &QAbstractButton::clicked, this, [this, page] {
    if (FPage > 1) page(FPage - 1);
  });
  connect(FBoutonPageSuiv, &QAbstractButton::clicked, this, [this, page] {
    if (FRapport && FPage < FRapport->NumeroDernierePage()) page(FPage + 1);
  });
  connect(FBoutonDernierePage, &QAbstractButton::clicked, this, [this, page] {
    if (FRapport) page(FRapport->NumeroDernierePage());
  });
  // A fraction is cut, so 3.9 shows page 3; a number outside the report is dropped by
  // AfficherPage.
  FEditPage->OnChange = [this, page](QObject*) { page(static_cast<int32_t>(std::trunc(FEditPage->GetValue()))); };
  connect(FBoutonZoomMoins, &QAbstractButton::clicked, this, [this] {
    // A zoom step belongs to none of the three modes, so their buttons are released first.
    EnfoncerBoutonsZoom(false, false, false);
    ChangerZoom(ZoomMoins(FZoom));
  });
  connect(FBoutonZoomPlus, &QAbstractButton::clicked, this, [this] {
    EnfoncerBoutonsZoom(false, false, false);
    ChangerZoom(ZoomPlus(FZoom));
  });
  connect(FBoutonZoom100, &QAbstractButton::clicked, this, [this] {
    EnfoncerBoutonsZoom(true, false, false);
    ChangerZoom(100);
  });
  connect(FBoutonZoomAjuste, &QAbstractButton::clicked, this, [this] {
    EnfoncerBoutonsZoom(false, true, false);
    // The fit is computed at the click only: a later resize redraws the page at the same FZoom.
    ChangerZoom(CalculerZoomAjuste());
  });
  connect(FBoutonZoomLargeur, &QAbstractButton::clicked, this, [this] {
    EnfoncerBoutonsZoom(false, false, true);
    ChangerZoom(CalculerZoomLargeur());
  });
  FEditZoom->OnChange = [this](QObject*) {
    EnfoncerBoutonsZoom(false, false, false);
    // The value is cut and held within the limits before the cast, since ChangerZoom tests nothing
    // itself.
    ChangerZoom(static_cast<TypeZoom>(std::clamp<double>(std::trunc(FEditZoom->GetValue()), kZoomMin, kZoomMax)));
  };
  FSBApercu->OnMouseWheel = [this](QObject*, Qt::KeyboardModifiers touches, int32_t delta, QPoint) {
    // Only the wheel with Ctrl held zooms; a plain turn returns false with nothing done here.
    if (!(touches & Qt::ControlModifier)) return false;
    ZoomerParMolette(delta);
    return true;
  };
  FImage1->SurAppui = [this](QPoint point) {
    FPointGlisser = point;
    FGlisser = true;
  };
  FImage1->SurDeplacement = [this](QPoint point) {
    ActualiserCurseur();
    if (!FGlisser) return;
    for (auto [barre, delta] : {std::pair{FSBApercu->horizontalScrollBar(), point.x() - FPointGlisser.x()},
                                std::pair{FSBApercu->verticalScrollBar(), point.y() - FPointGlisser.y()}})
      barre->setValue(std::clamp(barre->value() + delta, 0, barre->maximum()));
    // The reference point follows the mouse, so that the next move counts only its own distance.
    FPointGlisser = point;
  };
  FImage1->SurRelache = [this] { FGlisser = false; };
  FListeMiniatures->OnDrawCell = [this](QObject*, int32_t, int32_t row, QRect& rect, TListVelmoDrawState) {
    ListeMiniaturesDrawCell(row, rect);
  };
  FListeMiniatures->SurSelection = [this](QObject*) { ListeMiniaturesSurSelection(); };
  connect(FBoutonImprimer, &QPushButton::clicked, this, [this] { BoutonApercuOuImprimerClick(); });
  connect(FBoutonOutilImpression, &QAbstractButton::clicked, this, [this] { BoutonOutilImpressionClick(); });
  TerminerCreation();
}

// The list is a child widget, destroyed by the base class after this body. Its two callbacks
// capture this, so they are cleared first: neither can then run on a form already partly
// destroyed.
TFicheApercuImp::~TFicheApercuImp() {
  FListeMiniatures->OnDrawCell = nullptr;
  FListeMiniatures->SurSelection = nullptr;
}

// An empty function removes the check.
void TFicheApercuImp::SetVerificationParamSMTP(std::function<bool()> verification) {
  VerificationSMTP() = std::move(verification);
}

const QImage& TFicheApercuImp::Bitmap() const { return FImage1->Image(); }

// A report without pages counts as none, and Executer then shows a message instead of the window.
// The pointer is kept without ownership, so the report must outlive its use here. The range to
// print ends at the last page until the settings dialogue changes it.
void TFicheApercuImp::SetRapport(TRapport* rapport) {
  FEditPage->SetMinValue(1);
  FRapport = rapport && rapport->NumeroDernierePage() > 0 ? rapport : nullptr;
  if (FRapport) FDernierePageAImprimer = FRapport->NumeroDernierePage();
  FEditPage->SetMaxValue(FRapport ? FRapport->NumeroDernierePage() : 1);
}

// Adapts the title and the button's caption to the target; a kind outside the cases keeps the
// texts already there. Set it before the window is shown, since ApresAffichage reads FTypeCible to
// decide whether the settings button is visible.
void TFicheApercuImp::SetTypeCible(TypeCibleRapport type) {
  FTypeCible = type;
  switch (type) {
    case impCibleImprimante:
      setWindowTitle(SApercuAvantImpression.Charger());
      FBoutonImprimer->SetCaption(SApercuImprimer.Charger());
      FBoutonImprimer->setToolTip(SApercuImprimer.Charger());
      break;
    case impCibleMail:
      setWindowTitle(SApercuAvantImpression.Charger());
      FBoutonImprimer->SetCaption(SApercuImprimerMailer.Charger());
      break;
    case impCiblePDF:
    case impCiblePublication:
      setWindowTitle(SApercuAvantGeneration.Charger());
      FBoutonImprimer->SetCaption(SApercuGenerer.Charger());
      break;
    case impCibleMaileva:
      setWindowTitle(SApercuAvantGeneration.Charger());
      FBoutonImprimer->SetCaption(SApercuEnvoyer.Charger());
      break;
    default: break;
  }
}

// True needs kResultatOk, which BoutonApercuOuImprimerClick sets when the launch returns true; the
// close button gives kResultatAnnuler, hence false.
bool TFicheApercuImp::Executer() {
  if (!FRapport) {
    AfficherInformation(SApercuImpossible.Charger(), SApercuImpossibleTitre.Charger());
    return false;
  }
  return ExecuterModal() == kResultatOk;
}

// The current converter wins. Without one, a screen converter is made on first use and kept as
// long as the form; the const_cast is there because this const method fills that cache.
const TConvertisseurUnitesImp& TFicheApercuImp::Convertisseur() const {
  if (const TConvertisseurUnitesImp* courant = ConvertisseurCourant()) return *courant;
  if (!FConvertisseurEcran)
    const_cast<TFicheApercuImp*>(this)->FConvertisseurEcran = std::make_unique<TConvertisseurUnitesImp>(ghcEcran);
  return *FConvertisseurEcran;
}

// Without a report the size is a default one, and so it is for the Maileva target unless toujours
// is true. The zoom computations pass true and count the margins for that target too, while
// AfficherPage passes false and draws it without them.
QSize TFicheApercuImp::Marges(bool toujours) const {
  if (!FRapport || (!toujours && FRapport->GetTypeCibleRapport() == impCibleMaileva)) return {};
  return MargesEcranCible(FRapport->CibleRapport(), Convertisseur());
}

QSize TFicheApercuImp::TailleBoite() const { return FSBApercu->size(); }

TypeZoom TFicheApercuImp::CalculerZoomAjuste() const {
  // The page is at least 1, so that a call made before any display measures the first page. When
  // no page can be had, the present zoom is returned and stays in force.
  const TPageRapport* page = FRapport ? FRapport->GetPageApercu(std::max(FPage, 1)) : nullptr;
  if (!page) return FZoom;
  // The namespace is needed: inside the class, the bare name finds the member without parameters,
  // which hides the free function.
  return impression::CalculerZoomAjuste(TailleBoite(), Marges(true), page->TailleCentiemesMm(), Convertisseur());
}

TypeZoom TFicheApercuImp::CalculerZoomLargeur() const {
  const TPageRapport* page = FRapport ? FRapport->GetPageApercu(std::max(FPage, 1)) : nullptr;
  if (!page) return FZoom;
  return impression::CalculerZoomLargeur(TailleBoite(), Marges(true), page->TailleCentiemesMm(), Convertisseur());
}

// QImage gives a null image when the size is invalid or the memory cannot be had, which
// AfficherPage tests. The pixels start undefined, so the drawing has to cover the whole surface.
QImage TFicheApercuImp::CreerBitmap(const QSize& taille) { return QImage(taille, QImage::Format_RGB32); }

// With a page outside the report only FZoom changes, since AfficherPage returns at its first test.
void TFicheApercuImp::ChangerZoom(TypeZoom zoom) {
  FZoom = zoom;
  AfficherPage(FPage, false);
}

// Draws a page at FZoom, then updates the boxes, buttons and captions. A number outside the
// report, or a page it cannot give, changes nothing. resynchroniser also sets the thumbnails' rows
// and selection; a call coming from the list, a zoom or a resize passes false, as the selection is
// then already right.
void TFicheApercuImp::AfficherPage(int32_t pageParam, bool resynchroniser) {
  if (!FRapport || pageParam < 1 || pageParam > FRapport->NumeroDernierePage()) return;
  const TPageRapport* page = FRapport->GetPageApercu(pageParam);
  if (!page) return;
  const TConvertisseurUnitesImp& convertisseur = Convertisseur();
  const TGeometrieApercu geometrie =
      CalculerGeometrieApercu(page->TailleCentiemesMm(), FZoom, Marges(false), MettreAEchelle(10), convertisseur);
  // Stored before the bitmap is made, so that the retry below, which reads FPage, draws the page
  // asked for and not the former one.
  FPage = pageParam;
  FGeometrie = geometrie;
  QImage bitmap = CreerBitmap(geometrie.Bitmap);
  if (bitmap.isNull()) {
    // A null bitmap is taken as too large: the zoom drops by 20 and the page is tried again, from
    // 200 to 180, then 160. At kZoomMin the message ends the recursion.
    if (FZoom > kZoomMin) {
      FZoom = static_cast<TypeZoom>(std::max<int32_t>(FZoom - 20, kZoomMin));
      AfficherPage(FPage, false);
    } else {
      AfficherInformation(SApercuMemoireInsuffisante.Charger(), SApercuImpossibleTitre.Charger());
    }
    return;
  }
  const TOptionsRapport& options = FRapport->Options();
  DessinerPageApercu(bitmap, geometrie, *page, options.DebugTrace(),
                     CadreMailevaSurPage(FRapport->CibleRapport(), pageParam, options.Orientation()), FZoom,
                     convertisseur);
  FImage1->SetImage(std::move(bitmap));

  if (resynchroniser) {
    // Changing the selection can call SurSelection; the flag makes ListeMiniaturesSurSelection
    // return at once, instead of displaying a page in the middle of this update.
    FSynchronisation = true;
    FListeMiniatures->ViderSelection();
    FListeMiniatures->SetRowCount(FRapport->NumeroDernierePage());
    // Rows as high as the column is wide give square cells, which suit both orientations.
    FListeMiniatures->SetDefaultRowHeight(FListeMiniatures->Vue().GetColWidths(0));
    // The selection counts rows from 1, like the pages, whereas the drawing callback counts them
    // from 0.
    FListeMiniatures->SelectionnerLigne(pageParam);
    FListeMiniatures->AfficherSelection();
    FSynchronisation = false;
  }
  ActualiserCurseur();
  const int32_t nombre = FRapport->NumeroDernierePage();
  FBoutonPageSuiv->setEnabled(pageParam < nombre);
  FBoutonDernierePage->setEnabled(pageParam < nombre);
  FBoutonPagePrec->setEnabled(pageParam >= 2);
  FBoutonPremierePage->setEnabled(pageParam >= 2);
  // Through OnChange, this value would display the page again and release the zoom mode just
  // chosen.
  FEditZoom->SetValueSansEvenement(FZoom);
  FEditPage->SetValueSansEvenement(pageParam);
  FListeMiniatures->LibelleExtraction().SetCaption(QString::number(FZoom) + u'%');
  FListeMiniatures->LibelleSelection().SetCaption(SApercuPage.Charger() + u' ' + QString::number(pageParam) + u' ' +
                                                  SApercuSur.Charger() + u' ' + QString::number(nombre));
  FBoutonZoomPlus->SetDownSansClic(false);
  FBoutonZoomMoins->SetDownSansClic(false);
  // The limits apply to the zoom before the step: enlarging is still possible at 220 but not at
  // 221, reducing at 40 but not at 39.
  FBoutonZoomPlus->setEnabled(FZoom <= 220);
  FBoutonZoomMoins->setEnabled(FZoom >= 40);
  // The frame of the current page follows FPage, so the thumbnails are repainted even when their
  // selection was not touched.
  FListeMiniatures->Vue().Widget()->update();
}

// The moving cursor shows only while a scroll bar is visible, that is, when the page can be
// dragged.
void TFicheApercuImp::ActualiserCurseur() {
  const bool barres = FSBApercu->horizontalScrollBar()->isVisible() || FSBApercu->verticalScrollBar()->isVisible();
  FImage1->setCursor(barres ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

// The order is 100 %, fit, width, not that of the tool bar. The state is set without a click,
// because a click would run the handler, which calls this method again.
void TFicheApercuImp::EnfoncerBoutonsZoom(bool a100, bool ajuste, bool largeur) {
  FBoutonZoom100->SetDownSansClic(a100);
  FBoutonZoomAjuste->SetDownSansClic(ajuste);
  FBoutonZoomLargeur->SetDownSansClic(largeur);
}

// Going through the buttons keeps their limits: click() does nothing on a disabled one. A delta of
// 0 counts as a step down.
void TFicheApercuImp::ZoomerParMolette(int32_t delta) { (delta <= 0 ? FBoutonZoomMoins : FBoutonZoomPlus)->click(); }

void TFicheApercuImp::ListeMiniaturesDrawCell(int32_t row, const QRect& rect) {
  if (!FRapport || row < 0) return;
  const int32_t numero = row + 1;
  TCanvas canvas = FListeMiniatures->CanvasListe();
  QPainter& peintre = canvas.Peintre();
  // The whole cell stands in for the page when the report cannot give it, so that the frame below
  // still has a rectangle.
  QRect destination = rect;
  if (const TPageRapport* page = FRapport->GetPageApercu(numero)) {
    if (page->TaillePixels().width() <= 0 || page->TaillePixels().height() <= 0) return;
    // The thumbnails kept fit one cell size; another size empties the cache and each is drawn
    // again when next shown.
    if (FTailleMiniatures != rect.size()) {
      FMiniatures.clear();
      FTailleMiniatures = rect.size();
    }
    // A page is drawn once, then reused at each repaint. Destination, filled by DessinerMiniature,
    // is relative to the cell, hence its translation to the cell's corner below.
    auto it = FMiniatures.find(numero);
    if (it == FMiniatures.end()) {
      TMiniature miniature;
      const TMarges& marges = FRapport->CibleRapport()->Options().MargesNonImprimable();
      miniature.Image = DessinerMiniature(*page, rect.size(), peintre.fontMetrics().height(),
                                          QSize(marges.ValeurEnPixels(0), marges.ValeurEnPixels(1)),
                                          CouleurQt(CouleurFondPanneau()), miniature.Destination);
      it = FMiniatures.emplace(numero, std::move(miniature)).first;
    }
    peintre.drawImage(rect.topLeft(), it->second.Image);
    destination = it->second.Destination.translated(rect.topLeft());
  }
  QColor texte = CouleurQt(CouleurTexte(true));
  if (numero == FPage) {
    // The pen is centred on its line, so the rectangle grows by half the thickness: 4 pixels thick
    // and 2 outwards, the frame starts at the page's edge and leaves the thumbnail uncovered.
    // Without NoBrush, a brush could fill it.
    const int32_t epaisseur = MettreAEchelle(4);
    peintre.save();
    peintre.setPen(QPen(CouleurQt(CouleurSelection()), epaisseur));
    peintre.setBrush(Qt::NoBrush);
    peintre.drawRect(destination.adjusted(-epaisseur / 2, -epaisseur / 2, epaisseur / 2, epaisseur / 2));
    peintre.restore();
    texte = CouleurQt(CouleurTexteSelection());
  }
  peintre.save();
  peintre.setPen(texte);
  // drawText expects the baseline, so the ascent is added to bring the number just under the top
  // of the cell.
  peintre.drawText(rect.left() + 2, rect.top() + peintre.fontMetrics().ascent(), QString::number(numero));
  peintre.restore();
}

// Skipped during AfficherPage's own update and when nothing is selected. The row, counted from 1,
// is the page number.
void TFicheApercuImp::ListeMiniaturesSurSelection() {
  if (FSynchronisation || FListeMiniatures->NombreLignesSelectionnees() < 1) return;
  AfficherPage(FListeMiniatures->GetLigneSelectionnee(1), false);
}

// Portrait and landscape keep separate placements; without a report, the portrait one is named.
QString TFicheApercuImp::SuffixePlacement() const {
  return FRapport && FRapport->Options().Orientation() == poLandscape ? u"poLandscape"_qs : u"poPortrait"_qs;
}

void TFicheApercuImp::ApresAffichage() {
  if (FRapport) {
    const bool paysage = FRapport->Options().Orientation() == poLandscape;
    const QWidget* principale = FichePrincipale();
    // The default size is a share of the main window, or of this form when there is none, with a
    // ceiling: in portrait, 1000 by 800 gives 839 (950 capped) by 760. It is set before
    // RestaurerPlacementFiche, so that a restored placement can replace it.
    const QSize reference = principale ? principale->size() : size();
    const double facteur = paysage ? 0.85 : 0.95;
    resize(std::min<int32_t>(static_cast<int32_t>(std::lround(reference.width() * facteur)), paysage ? 1098 : 839),
           std::min<int32_t>(static_cast<int32_t>(std::lround(reference.height() * facteur)), paysage ? 739 : 889));
    RestaurerPlacementFiche(this, {u"Print"_qs}, SuffixePlacement(), 0);
  }
  // A report that forbids output can still be looked through: only the print and settings buttons
  // are turned off.
  const bool sortie = !FRapport || !FRapport->Options().InterdireSortie();
  FBoutonImprimer->setEnabled(sortie);
  FBoutonOutilImpression->setEnabled(sortie);
  TCibleRapport* cible = FRapport ? FRapport->CibleRapport() : nullptr;
  FBoutonOutilImpression->setVisible(FTypeCible == impCibleImprimante && cible &&
                                     !cible->Options().UnDocumentParRessource());
  // The zoom is read before the click, which displays page 1 with it and fills the thumbnail list.
  if (FRapport) FZoom = FRapport->Options().GetZoomApercu(FRapport->Options().Orientation());
  FBoutonPremierePage->click();
}

void TFicheApercuImp::resizeEvent(QResizeEvent* evenement) {
  TOvSkinForm::resizeEvent(evenement);
  // Before the first display there is no page to draw. Afterwards the redraw also updates the
  // cursor, as the scroll bars may have appeared or gone.
  if (FPage > 0) AfficherPage(FPage, false);
}

void TFicheApercuImp::keyPressEvent(QKeyEvent* evenement) {
  // Only the keypad's plus and minus zoom with Ctrl; the same signs on the main keys lack
  // KeypadModifier and go to the base class.
  if ((evenement->modifiers() & Qt::ControlModifier) && (evenement->modifiers() & Qt::KeypadModifier)) {
    if (evenement->key() == Qt::Key_Plus) {
      FBoutonZoomPlus->click();
      return;
    }
    if (evenement->key() == Qt::Key_Minus) {
      FBoutonZoomMoins->click();
      return;
    }
  }
  TOvSkinForm::keyPressEvent(evenement);
}

bool TFicheApercuImp::eventFilter(QObject* objet, QEvent* evenement) {
  // Each wheel event turns one page, whatever its delta, and the disabled buttons stop it at both
  // ends; with Ctrl it zooms. Returning true keeps the event from the list, which would otherwise
  // handle it too.
  if (evenement->type() == QEvent::Wheel && objet == FListeMiniatures->Vue().Widget()) {
    const auto* molette = static_cast<QWheelEvent*>(evenement);
    const int32_t delta = molette->angleDelta().y();
    if (molette->modifiers() & Qt::ControlModifier)
      ZoomerParMolette(delta);
    else
      (delta <= 0 ? FBoutonPageSuiv : FBoutonPagePrec)->click();
    return true;
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

void TFicheApercuImp::FormClose() {
  if (!FRapport) return;
  // Kept by orientation, as ApresAffichage reads it back.
  FRapport->Options().SetZoomApercu(FRapport->Options().Orientation(), FZoom);
  SauverPlacementFiche(this, {u"Print"_qs}, SuffixePlacement());
}

void TFicheApercuImp::done(int resultat) {
  // The zoom and the placement are saved while the window is still visible, before the base class
  // closes it; a call on a hidden window saves nothing.
  if (isVisible()) FormClose();
  TOvSkinForm::done(resultat);
}

// Sends the previewed report to its target. A refused mail check returns before anything is
// changed and leaves the window open; once the launch is tried, success, failure and exception
// each set a modal result.
void TFicheApercuImp::BoutonApercuOuImprimerClick() {
  if (!FRapport) return;
  if (FTypeCible == impCibleMail && VerificationSMTP() && !VerificationSMTP()()) return;
  if (TCibleRapport* cible = FRapport->CibleRapport()) cible->AppliquerParametres();
  FRapport->AfficherProgression();
  bool resultat = false;
  try {
    // For mail and publication the preview's pages are released and the chosen range is not passed
    // on; the other targets receive the range.
    if (FTypeCible == impCibleMail || FTypeCible == impCiblePublication)
      FRapport->LibererApercu();
    else
      FRapport->SetRangePage(FPremierePageAImprimer, FDernierePageAImprimer);
    // Must precede Lancer, which would otherwise find the report still marked as a preview.
    FRapport->SetEstApercu(false);
    resultat = FRapport->Lancer();
  } catch (const Exception& e) {
    // The progress display is removed here too, since the line after the block is not reached. The
    // result is set before the test, so it also holds when Traiter does not take the exception and
    // it is thrown on unchanged.
    FRapport->MasquerProgression();
    SetModalResult(kResultatAnnuler);
    if (!TExceptionImpression::Traiter(e)) throw;
    return;
  }
  FRapport->MasquerProgression();
  SetModalResult(resultat ? kResultatOk : kResultatAnnuler);
}

void TFicheApercuImp::BoutonOutilImpressionClick() {
  if (!FRapport || !FRapport->CibleRapport()) return;
  TCibleRapport* cible = FRapport->CibleRapport();
  // Null when the options are not a printer's: the dialogue then starts from one copy and the
  // number is not written back.
  auto* imprimante = dynamic_cast<TOptionsCibleImprimante*>(&cible->Options());
  TFicheApercuImpConfiguration dialogue(this);
  // A reference into the dialogue: filled before it opens, read once it closes, so the dialogue
  // must live until the end of this method.
  TDocumentImprime& document = dialogue.DocumentImprime();
  document.FNombrePage = FRapport->NumeroDernierePage();
  document.FPageCourante = FPage;
  document.FNombreCopie = imprimante ? imprimante->NbCopies() : 1;
  dialogue.ExecuterModal();
  FPremierePageAImprimer = document.FPremierePage;
  FDernierePageAImprimer = document.FDernierePage;
  // The settings are applied again only when the number of copies has really changed.
  if (imprimante && document.FNombreCopie != imprimante->NbCopies()) {
    imprimante->SetNbCopies(document.FNombreCopie);
    cible->AppliquerParametres();
  }
  if (document.FImprimerDepuisConfig) {
    BoutonApercuOuImprimerClick();
    SetModalResult(kResultatAnnuler);
  }
}

}  // namespace orvane::impression
