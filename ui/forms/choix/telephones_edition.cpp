/*
 * Keeps the phone values, the rows that show them and the size of the editor in step. Typed text
 * goes up: an edit's textChanged stores it in the row, and the row's callback writes it into
 * FTelephones, then tells the owner. Values set by code go down: a setter stores them and calls
 * Invalider, and a single queued MiseEnPage copies them into the rows, shows the chosen kinds and
 * resizes the editor. FEcriture keeps the downward path from being taken for typing.
 */
#include "ui/forms/choix/telephones_edition.h"

#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit_masque.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace orvane {

namespace {

// The order in which the rows are created and stacked. The values also index FTelephones and
// FLignes and shift the bits in ContientGenre, so they must stay within 0 to 3.
constexpr std::array<TypeGenreTelephone, 4> kGenres = {TGTFixe, TGTMobile, TGTBureau, TGTFax};

TOvEditMask* NouvelEdit(QWidget* parent, const QString& masque, int32_t margeGauche) {
  auto* edit = new TOvEditMask(parent);
  edit->SetEditMask(masque);
  SetAlign(edit, alLeft);
  SetMargins(edit, {margeGauche, 0, 0, 0});
  SetAlignWithMargins(edit, true);
  return edit;
}

}  // namespace

char16_t GlypheGenreTelephone(TypeGenreTelephone genre) {
  switch (genre) {
    case TGTFixe: return static_cast<char16_t>(C_icon_home);
    case TGTMobile: return static_cast<char16_t>(C_icon_mobile_phone);
    case TGTBureau: return static_cast<char16_t>(C_icon_briefcase);
    case TGTFax: return static_cast<char16_t>(C_icon_tel_fax);
  }
  // Reached only by a value outside the four kinds.
  return 0;
}

TPanelTelephoneEdition::TPanelTelephoneEdition(QWidget* parent, TypeGenreTelephone genre)
    : TOvCustomSkinPanel(parent), FGenre(genre), FDPI(CurrentPPI(this)) {
  QFont police = font();
  police.setBold(true);
  setFont(police);
  // The left margin, one field height plus 3, leaves the band where paintEvent draws the glyph.
  FEditIndicatif = NouvelEdit(this, QString::fromUtf16(kMasqueIndicatif), HauteurSaisieStandard() + 3);
  FEditNumero = NouvelEdit(this, MasqueSaisieNumeroTelephone(), 3);
  FCaseSMS = new TOvCheckBox(this);
  FCaseSMS->SetCaption(SCaseSMS.Charger());
  FCaseSMS->SetWordWrap(false);
  FCaseSMS->SetAutoSize(true);
  SetAlign(FCaseSMS, alLeft);
  SetMargins(FCaseSMS, {3, 0, 0, 0});
  SetAlignWithMargins(FCaseSMS, true);
  setTabOrder(FEditIndicatif, FEditNumero);
  setTabOrder(FEditNumero, FCaseSMS);
  connect(FEditNumero, &QLineEdit::textChanged, this, [this] { NumeroEdite(); });
  connect(FEditIndicatif, &QLineEdit::textChanged, this, [this] { IndicatifEdite(); });
  FCaseSMS->SurClic = [this] { CaseCliquee(); };
  // The window does not exist yet, so this sets the height alone; ApresCreateWnd calls it again
  // for the widths.
  AjusterTailles();
  MettreAJour();
}

void TPanelTelephoneEdition::SetGestionSMS(bool valeur) {
  FGestionSMS = valeur;
  MettreAJour();
}

void TPanelTelephoneEdition::SetAccepteSMS(bool valeur) {
  FAccepteSMS = valeur;
  MettreAJour();
}

void TPanelTelephoneEdition::MettreAJour() {
  {
    // The former value is put back rather than false, so a nested call does not lift the guard of
    // the outer one.
    const bool avant = std::exchange(FEcriture, true);
    // While the user types, FNumero already equals the edit's text, so setText is skipped; writing
    // the text back would move the cursor.
    if (FEditNumero->Text() != FNumero) FEditNumero->setText(FNumero);
    if (FEditIndicatif->Text() != FIndicatif) FEditIndicatif->setText(FIndicatif);
    FEcriture = avant;
  }
  const bool visible = FGestionSMS && FGenre == TGTMobile;
  FCaseSMS->setVisible(visible);
  if (visible) {
    const bool actif = !FNumero.isEmpty();
    FCaseSMS->setEnabled(actif);
    // Without a number the box is unchecked but FAccepteSMS is kept, so the choice comes back as
    // soon as a digit is typed.
    ChangerCocheSansClic(FCaseSMS, actif && FAccepteSMS);
    FCaseSMS->SetAutoSize(true);
  } else {
    // Auto-sizing goes off before the width is forced to 0, and comes back on when the box shows
    // again.
    FCaseSMS->SetAutoSize(false);
    FCaseSMS->resize(0, FCaseSMS->height());
    ChangerCocheSansClic(FCaseSMS, false);
  }
}

void TPanelTelephoneEdition::AjusterTailles() {
  resize(width(), HauteurSaisieStandard());
  if (!FFenetreCree) return;
  const int32_t dpi = CurrentPPI(this);
  const QFontMetrics mesures(FEditIndicatif->font());
  FEditIndicatif->resize(mesures.horizontalAdvance(u"_____"_qs) + MettreAEchelleDPI(4, dpi), FEditIndicatif->height());
  // Room for six groups of two wide characters and a space, so 12 characters besides the spaces,
  // plus 4 scaled pixels.
  FEditNumero->resize(6 * QFontMetrics(FEditNumero->font()).horizontalAdvance(u"–– "_qs) + MettreAEchelleDPI(4, dpi),
                      FEditNumero->height());
  AlignerControles(this);
}

int32_t TPanelTelephoneEdition::LargeurContenu() const {
  // QRect::right() is the last pixel inside: an edit at x 40 and 100 wide gives 139, hence 140
  // with the 1 added.
  int32_t largeur = FEditNumero->geometry().right() + 1;
  // isVisibleTo ignores whether the row itself is on screen, so the width is right before the
  // editor shows.
  if (FCaseSMS->isVisibleTo(this)) largeur += FCaseSMS->width();
  return largeur;
}

void TPanelTelephoneEdition::NumeroEdite() {
  // Leaves when MettreAJour is writing the edit. Otherwise the text is stored first, then the SMS
  // box follows whether there is a number, and the event comes last, so its listener reads a row
  // already up to date.
  if (FEcriture) return;
  FNumero = FEditNumero->Text();
  MettreAJour();
  if (OnNumeroChange) OnNumeroChange(this);
}

void TPanelTelephoneEdition::IndicatifEdite() {
  if (FEcriture) return;
  FIndicatif = FEditIndicatif->Text();
  if (OnIndicatifChange) OnIndicatifChange(this);
}

void TPanelTelephoneEdition::CaseCliquee() {
  // The row's state follows the box on a click only; the unchecking done by MettreAJour for an
  // empty number never reaches this field.
  FAccepteSMS = FCaseSMS->Checked();
  if (OnSMSChange) OnSMSChange(this);
}

bool TPanelTelephoneEdition::event(QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, FDPI, ancien)) return TOvCustomSkinPanel::event(evenement);
  // The base class handles the new resolution first, so the widths are then measured with the
  // settings it leaves.
  const bool traite = TOvCustomSkinPanel::event(evenement);
  AjusterTailles();
  return traite;
}

void TPanelTelephoneEdition::paintEvent(QPaintEvent* evenement) {
  TOvCustomSkinPanel::paintEvent(evenement);
  QPainter peintre(this);
  TCanvas canvas(peintre);
  canvas.SetPenColor(CouleurQt(CouleurTexte(isEnabled())));
  // The band is read from the country code's margin, so the glyph stays centred in it if that
  // margin changes.
  const int32_t bande = Margins(FEditIndicatif).Left;
  const QRect rectangle = QRect(0, 0, bande, height()).translated(0, -MettreAEchelleDPI(2, CurrentPPI(this)));
  DessinerGlyphe(canvas, rectangle, QString(QChar(GlypheGenreTelephone(FGenre))), kAlignementCentre, kAlignementCentre);
}

TOvTelephonesEdit::TOvTelephonesEdit(QWidget* parent) : TOvCustomSkinPanel(parent), FDPI(CurrentPPI(this)) {
  FTitre = new TOvLabel(this);
  FTitre->SetCaption(STitreTelephones.Charger());
  FTitre->SetAutoSize(true);
  SetAlign(FTitre, alTop);
  for (TypeGenreTelephone genre : kGenres) {
    auto* ligne = new TPanelTelephoneEdition(this, genre);
    ligne->SetNumero(FTelephones[genre].GetNumero());
    ligne->SetIndicatif(FTelephones[genre].GetIndicatif());
    // Writes FTelephones directly instead of going through DefinirNumero: the row already shows
    // the text, so no new layout is asked for.
    ligne->OnNumeroChange = [this](TPanelTelephoneEdition* l) {
      FTelephones[l->Genre()].SetNumero(l->Numero());
      if (NumeroDuGenreChanged) NumeroDuGenreChanged(l->Genre(), l->Numero());
    };
    ligne->OnIndicatifChange = [this](TPanelTelephoneEdition* l) {
      FTelephones[l->Genre()].SetIndicatif(l->Indicatif());
      if (IndicatifDuGenreChanged) IndicatifDuGenreChanged(l->Genre(), l->Indicatif());
    };
    ligne->SetGestionSMS(genre == TGTMobile && FGestionSMS);
    if (genre == TGTMobile) {
      ligne->SetAccepteSMS(FAccepteSMS);
      ligne->OnSMSChange = [this](TPanelTelephoneEdition* l) {
        FAccepteSMS = l->AccepteSMS();
        if (AccepteSMSChanged) AccepteSMSChanged(FAccepteSMS);
      };
    }
    SetAlign(ligne, alTop);
    SetMargins(ligne, {0, 0, 0, 1});
    SetAlignWithMargins(ligne, true);
    FLignes[genre] = ligne;
  }
  // The title back on top of the rows.
  FTitre->lower();
  Invalider();
}

void TOvTelephonesEdit::SetGenreTelephones(TypeGenresTelephones genres) {
  if (genres == FGenreTelephones) return;
  FGenreTelephones = genres;
  Invalider();
}

void TOvTelephonesEdit::SetGestionSMS(bool valeur) {
  if (valeur == FGestionSMS) return;
  FGestionSMS = valeur;
  Invalider();
}

void TOvTelephonesEdit::SetAccepteSMS(bool valeur) {
  if (valeur == FAccepteSMS) return;
  FAccepteSMS = valeur;
  Invalider();
}

bool TOvTelephonesEdit::SetNumero(TypeGenreTelephone genre, const QString& valeur) {
  // The value is set on a copy, so the comparison is between stored forms: with 0612345678 stored,
  // the text 06 12 34 56 78 counts as no change.
  TypeTelephone nouveau = FTelephones[genre];
  nouveau.SetNumero(valeur);
  if (nouveau.GetNumero() == FTelephones[genre].GetNumero()) return false;
  FTelephones[genre] = nouveau;
  return true;
}

bool TOvTelephonesEdit::SetIndicatif(TypeGenreTelephone genre, const QString& valeur) {
  TypeTelephone nouveau = FTelephones[genre];
  nouveau.SetIndicatif(valeur);
  if (nouveau.GetIndicatif() == FTelephones[genre].GetIndicatif()) return false;
  FTelephones[genre] = nouveau;
  return true;
}

bool TOvTelephonesEdit::DefinirNumero(TypeGenreTelephone genre, const QString& valeur) {
  if (!SetNumero(genre, valeur)) return false;
  Invalider();
  return true;
}

bool TOvTelephonesEdit::DefinirIndicatif(TypeGenreTelephone genre, const QString& valeur) {
  if (!SetIndicatif(genre, valeur)) return false;
  Invalider();
  return true;
}

void TOvTelephonesEdit::Invalider() {
  FMiseEnPageNecessaire = true;
  if (isVisible()) update();
  // One queued call serves several changes: SetGestionSMS, DefinirNumero and DefinirIndicatif in a
  // row give one MiseEnPage. With the editor as its context, the call is dropped if the editor is
  // destroyed first.
  if (std::exchange(FMiseEnPageDemandee, true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FMiseEnPageDemandee = false;
        // showEvent may have done the layout in the meantime.
        if (FMiseEnPageNecessaire) MiseEnPage();
      },
      Qt::QueuedConnection);
}

void TOvTelephonesEdit::MiseEnPage() {
  // Blocks re-entry, since moving and showing the rows can send events back to the editor.
  if (std::exchange(FEnMiseEnPage, true)) return;
  // Cleared before the work, so a change made during the layout marks it as needed again.
  FMiseEnPageNecessaire = false;
  for (TypeGenreTelephone genre : kGenres) {
    TPanelTelephoneEdition* ligne = FLignes[genre];
    // The two texts only go into the row's fields here; SetGestionSMS below calls MettreAJour,
    // which puts them in the edits.
    ligne->SetNumero(FTelephones[genre].GetNumero());
    ligne->SetIndicatif(FTelephones[genre].GetIndicatif());
    ligne->SetGestionSMS(FGestionSMS);
    ligne->SetAccepteSMS(FAccepteSMS);
    ligne->setVisible(ContientGenre(FGenreTelephones, genre));
  }
  AlignerControles(this);
  Redimensionner();
  FEnMiseEnPage = false;
}

void TOvTelephonesEdit::Redimensionner() {
  // The title plus each visible row with its vertical margins: a title of 20 and two rows of 24
  // with a bottom margin of 1 give 20 + 25 + 25 = 70. The width is that of the widest row, or the
  // title's when no row shows.
  int32_t hauteur = FTitre->height();
  int32_t largeur = 0;
  bool aucune = true;
  for (TPanelTelephoneEdition* ligne : FLignes) {
    if (!ligne->isVisibleTo(this)) continue;
    const TMarges marges = Margins(ligne);
    hauteur += ligne->height() + marges.Top + marges.Bottom;
    largeur = std::max(largeur, ligne->LargeurContenu());
    aucune = false;
  }
  if (aucune) largeur = FTitre->width();
  // Stored before updateGeometry, because the layout then reads it through sizeHint.
  FTailleContenu = QSize(largeur, hauteur);
  updateGeometry();
  switch (Align(this)) {
    case alNone: resize(largeur, hauteur); break;
    case alTop:
    case alBottom: resize(width(), hauteur); break;
    case alLeft:
    case alRight: resize(largeur, height()); break;
    default: break;
  }
}

void TOvTelephonesEdit::ChangeScale(int32_t m, int32_t d) {
  if (m == d) return;
  // The rows get their new sizes at once; the queued layout then stacks them and measures the
  // editor.
  for (TPanelTelephoneEdition* ligne : FLignes) ligne->AjusterTailles();
  Invalider();
}

bool TOvTelephonesEdit::event(QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, FDPI, ancien)) return TOvCustomSkinPanel::event(evenement);
  const bool traite = TOvCustomSkinPanel::event(evenement);
  ChangeScale(FDPI, ancien);
  return traite;
}

void TOvTelephonesEdit::showEvent(QShowEvent* evenement) {
  TOvCustomSkinPanel::showEvent(evenement);
  // Lays out at once, so the editor does not first appear with old rows; the queued call then
  // finds nothing to do.
  if (FMiseEnPageNecessaire) MiseEnPage();
}

}  // namespace orvane
