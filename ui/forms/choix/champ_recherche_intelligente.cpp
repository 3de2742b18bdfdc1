/*
 * Runs a text field with a pop-up list of search results. A text change queues a search; the
 * engine held by the pop-up answers with an action, and the pop-up fills, opens or hides its list
 * accordingly. Row selections are queued as well and come back to the field through ElementChange,
 * which repositions the pop-up or clears the choice. Keys, clicks and a lost focus close the list
 * through FermerListe, which hides it first and then validates the current row if asked. Field and
 * pop-up point at each other, so the field deletes the pop-up at the start of its own destruction.
 */
#include "ui/forms/choix/champ_recherche_intelligente.h"

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/forms/choix/surveillant_mode_annule.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// Each row carries the caller's object and the index of its result in the engine, so drawing and
// choosing need no lookup by text.
constexpr int kRoleObjet = Qt::UserRole;
constexpr int kRoleResultat = Qt::UserRole + 1;
// The background of the matched characters: RGB(173, 216, 230).
constexpr TColor kCouleurSurlignage = 0xE6D8AD;
constexpr int32_t kMargeTexte = 2;

}  // namespace

// Works on plain numbers only, without touching a widget. For a field at top 100 and 24 high, with
// 3 rows of 16, the window starts at 123 and is 3 * 16 + 2 = 50 high.
QRect PositionListe(const TParametresPositionListe& p) {
  int32_t haut = p.Champ.top() + p.Champ.height() - 1;
  // The 2 extra pixels are the one-pixel frame above and below the rows.
  int32_t hauteur = p.Lignes * p.HauteurLigne + 2;
  int32_t largeur = p.Champ.width();
  if (p.AutosizeListWidth) largeur = std::max(largeur, p.LargeurTexteMax + 2 * kMargeTexte);
  // PositionnerListe turns the scroll bar on under this same test; the two must agree, or the bar
  // would cover the row texts.
  if (p.Lignes > p.MaxResults) largeur += p.LargeurAscenseur;
  int32_t gauche = p.Champ.left() - 2;
  if (p.Previsualisation) {
    hauteur = std::max(p.HauteurPreview + 2, hauteur);
    // A preview on the left moves the window's left edge out by its width, so that the list itself
    // remains under the field.
    if (!p.PreviewADroite) gauche -= p.LargeurPreview + 1;
    largeur += p.LargeurPreview;
  }
  const int32_t dessous = p.Moniteur.top() + p.Moniteur.height() - haut;
  const int32_t dessus = p.Champ.top() - p.Moniteur.top();
  // Capped by the larger space, a height that exceeds the space below is sure to fit above. A
  // field at top 1040, 24 high, on a 1080-pixel monitor leaves 17 below: a 50-pixel list goes to
  // 1040 - 50 = 990.
  hauteur = std::min(hauteur, std::max(dessus, dessous));
  if (hauteur > dessous) haut = p.Champ.top() - hauteur;
  const int32_t droite = p.Moniteur.left() + p.Moniteur.width();
  if (gauche + largeur > droite) gauche = droite - largeur;
  // The left edge is corrected last and so wins when the window is wider than the monitor.
  gauche = std::max(gauche, p.Moniteur.left());
  return QRect(gauche, haut, largeur, hauteur);
}

// Draws the rows of the pop-up and gives them their height.
class TDelegueRechercheIntelligente : public QStyledItemDelegate {
 public:
  TDelegueRechercheIntelligente(TOvListBoxForm* forme, TOvSmartSearch* champ)
      : QStyledItemDelegate(forme), FForme(forme), FChamp(champ) {}

  // The height comes from the field's setting, not from the font or the style; PositionListe
  // multiplies the same value by the number of rows, so both must use HauteurLigne.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), FForme->HauteurLigne());
  }

  // Fills the background, lets OnDropDownDrawItem act, then draws the icon, the highlights and the
  // text unless the handler has cleared parDefaut. A handler can thus draw the whole row itself or
  // just supply an image or a glyph.
  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int32_t ligne = index.row();
    const bool selectionne = (option.state & QStyle::State_Selected) != 0;
    const QString texte = index.data(Qt::DisplayRole).toString();
    const QVariant objet = index.data(kRoleObjet);
    const QColor fond = CouleurQt(selectionne ? CouleurSelection() : CouleurFondContenu());
    const QColor encre = CouleurQt(selectionne ? CouleurTexteSelection() : CouleurTexte(true));
    peintre->save();
    peintre->fillRect(option.rect, fond);
    TCanvas canvas(*peintre);
    canvas.SetFont(option.font);
    std::optional<TGraphic> image;
    TypeInfoChar glyphe;
    bool parDefaut = true;
    if (FChamp->OnDropDownDrawItem)
      FChamp->OnDropDownDrawItem(FChamp, canvas, ligne, texte, objet, option.rect, selectionne, image, glyphe,
                                 parDefaut);
    if (parDefaut) {
      int32_t x = option.rect.left() + kMargeTexte;
      const int32_t h = option.rect.height();
      const QRect carre(x, option.rect.top(), h, h);
      // An image takes precedence over a glyph. Either one occupies a square as high as the row
      // and pushes the text to its right.
      if (image && !image->Vide()) {
        DessinerGraphicAjuste(canvas, carre, *image, kAlignementCentre, kAlignementCentre);
        x += h + kMargeTexte;
      } else if (glyphe.Initialized()) {
        canvas.SetPenColor(encre);
        DessinerInfoChar(canvas, carre, glyphe, kAlignementCentre);
        x += h + kMargeTexte;
      }
      const QFontMetrics mesures(option.font);
      const int32_t hauteurZero = mesures.boundingRect(u'0').height();
      const int32_t y = option.rect.top() + (h - hauteurZero) / 2;
      const QRect rectTexte(x, y, option.rect.right() - x, hauteurZero);
      // A selected row keeps its plain selection colours, without highlights.
      if (FChamp->HighLightWords() && !selectionne) {
        for (const TPlageSurlignee& plage : FForme->PlagesLigne(ligne)) {
          // The edges of a run are the widths of the text before it and up to its end: a run at 2
          // of length 3 extends from the width of 2 characters to the width of 5.
          const int32_t debut = mesures.horizontalAdvance(texte.left(plage.Debut));
          const int32_t fin = mesures.horizontalAdvance(texte.left(plage.Debut + plage.Longueur));
          peintre->fillRect(QRect(x + debut, option.rect.top(), fin - debut, h), CouleurQt(kCouleurSurlignage));
        }
      }
      // The text is drawn after the highlights, which would otherwise cover it.
      peintre->setPen(encre);
      peintre->drawText(rectTexte, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texte);
    }
    peintre->restore();
  }

 private:
  TOvListBoxForm* FForme;
  TOvSmartSearch* FChamp;
};

// The field is the parent and receives every closing request through FermerListe. The preview is
// aligned left and the list takes the remaining area.
TOvListBoxForm::TOvListBoxForm(TOvSmartSearch* champ) : TOvSkinPanel(champ), FChamp(champ) {
  // A tool-tip window: no window manager, nor the offscreen platform, activates it.
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  SetParentColor(false);
  SetColor(CouleurFondPanneau());
  TPolice legende;
  InitialiserPolice(&legende, fsBold | fsItalic, 8, clGrayText);
  AppliquerPolice(this, legende);

  FPreview = new TOvSkinPanel(this);
  FPreview->setObjectName(u"Preview"_qs);
  FPreview->hide();
  SetAlign(FPreview, alLeft);

  FListe = new TOvListBox(this);
  FListe->setObjectName(u"ListBox"_qs);
  FListe->setFocusPolicy(Qt::NoFocus);
  FListe->setSelectionMode(QAbstractItemView::SingleSelection);
  FListe->setFrameShape(QFrame::NoFrame);
  FListe->setUniformItemSizes(false);
  FListe->setItemDelegate(new TDelegueRechercheIntelligente(this, champ));
  TPolice gras;
  AppliquerPoliceGras(&gras, clWindowText);
  AppliquerPolice(FListe, gras);
  SetAlign(FListe, alClient);
  // Mouse events of an item view arrive at its viewport, so the filter has to be installed there
  // and not on the list.
  FListe->viewport()->installEventFilter(this);

  // Armed by OuvrirListe and disarmed by hideEvent, so it watches only while the pop-up is shown.
  FSurveillant = new TSurveillantModeAnnule(this, [this] { FChamp->FermerListe(false); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
    if (etat != Qt::ApplicationActive && isVisible()) FChamp->FermerListe(false);
  });
  // This signal covers the whole application; SuivreFocus sorts out the changes that matter.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nouveau) { SuivreFocus(nouveau); });
  hide();
}

TOvListBoxForm::~TOvListBoxForm() = default;

// The previewer is held by a QPointer, which becomes null if the widget is destroyed elsewhere.
// Passing null turns the preview off but leaves the former widget in the panel.
void TOvListBoxForm::SetPrevisualiseur(QWidget* previsualiseur) {
  FPrevisualiseur = previsualiseur;
  if (previsualiseur) previsualiseur->setParent(FPreview);
}

// A null widget, meaning that nothing has the focus any more, matches none of the three and closes
// the list too.
void TOvListBoxForm::SuivreFocus(QWidget* nouveau) {
  if (!isVisible()) return;
  if (nouveau == this || nouveau == FChamp || nouveau == FListe) return;
  FChamp->FermerListe(false);
}

int32_t TOvListBoxForm::HauteurLigne() const { return MettreAEchelle(FChamp->DropDownItemHeight()); }

// Results and rows go together, since the rows hold indexes into the results.
void TOvListBoxForm::ViderResultats() {
  FMoteur.ViderResultats();
  FLignesEnAttente = false;
  FListe->clear();
}

std::vector<TPlageSurlignee> TOvListBoxForm::PlagesLigne(int32_t ligne) const {
  const QListWidgetItem* item = FListe->item(ligne);
  if (!item) return {};
  const qsizetype resultat = item->data(kRoleResultat).value<qsizetype>();
  // An index outside the results, such as -1, has no mask to use; the runs are then worked out
  // from the words of the searched text.
  if (resultat >= 0 && resultat < FMoteur.Resultats().size())
    return PlagesDuMasque(item->text(), FMoteur.Resultats()[resultat].FWordMask);
  return PlagesDesMots(item->text(), FMoteur.Texte());
}

// The engine decides what happens from the text and the field's limits; this method only carries
// out its answer.
void TOvListBoxForm::Rechercher(const QString& texte) {
  const TParametresRecherche parametres{FChamp->SearchDepth(), FChamp->MinSearchLength(), FChamp->MaxResults()};
  switch (FMoteur.Rechercher(texte, parametres)) {
    case irViderEtMasquer:
      // The queued -2 makes the field drop its chosen element and tell its handlers. It is sent
      // only if there were rows, shown or pending, so repeated empty searches stay silent. It runs
      // after the list has been cleared.
      if (FListe->count() > 0 || FLignesEnAttente) {
        SelectionnerLigne(-2);
        FListe->clear();
      }
      FLignesEnAttente = false;
      MasquerListe();
      return;
    case irMasquer: MasquerListe(); return;
    case irAfficherOuMasquer:
      if (!FChamp->AcceptDropDown()) {
        // Never shown: the rows are made only if the field may drop down again.
        FListe->clear();
        FLignesEnAttente = !FMoteur.Lignes().isEmpty();
        return;
      }
      // The rows must be in place first, because AfficherOuMasquer decides by their count.
      RemplirListe();
      AfficherOuMasquer();
      return;
  }
}

// Called before the Down key opens the list. A second call does nothing, as RemplirListe lowers
// the flag.
void TOvListBoxForm::RemplirSiEnAttente() {
  if (FLignesEnAttente) RemplirListe();
}

void TOvListBoxForm::RemplirListe() {
  FLignesEnAttente = false;
  // Painting is suspended so that the list is not redrawn for each row added.
  FListe->setUpdatesEnabled(false);
  FListe->clear();
  for (const TLigneRecherche& ligne : FMoteur.Lignes()) {
    auto* item = new QListWidgetItem(ligne.Texte);
    item->setData(kRoleObjet, ligne.Objet);
    item->setData(kRoleResultat, QVariant::fromValue(ligne.Resultat));
    // With the field's ShowHint, each row shows its text as hint.
    if (FChamp->ShowHint()) item->setToolTip(ligne.Texte);
    FListe->addItem(item);
  }
  FListe->setUpdatesEnabled(true);
}

// Queued, so the row is applied after the current event and after any opening or filling in
// progress. The pop-up is the context object: if it is destroyed first, the call is dropped.
void TOvListBoxForm::SelectionnerLigne(int32_t i) {
  QMetaObject::invokeMethod(
      this, [this, i] { RecevoirSelection(1, i); }, Qt::QueuedConnection);
}

void TOvListBoxForm::RecevoirSelection(int32_t wParam, int32_t i) {
  // Selecting the current row again is ignored, which absorbs mouse moves within one row and a -1
  // when nothing is selected. The value -2 always passes, since the field must be told even
  // without a current row.
  if (i == FListe->currentRow() && i != -2) return;
  FListe->setCurrentRow(i < 0 ? -1 : i);
  FChamp->ElementChange(wParam, i);
}

// Placed before it is shown, so that it does not appear at its former position. The row selected
// at first is the one equal to the field's text, ignoring case, or else row 0.
void TOvListBoxForm::OuvrirListe() {
  FPreview->hide();
  const bool suivi = FChamp->ShowHint() || FPrevisualiseur;
  FListe->setMouseTracking(suivi);
  FListe->viewport()->setMouseTracking(suivi);
  PositionnerListe();
  show();
  FSurveillant->Armer(true);
  // With AutoComplete no row is preselected: the typed text remains the value until the user moves
  // into the list.
  if (FChamp->AutoComplete()) {
    SelectionnerLigne(-1);
    return;
  }
  int32_t ligne = 0;
  for (int32_t i = 0; i < FListe->count(); ++i) {
    if (FListe->item(i)->text().compare(FChamp->text(), Qt::CaseInsensitive) == 0) {
      ligne = i;
      break;
    }
  }
  SelectionnerLigne(ligne);
}

// The current row is not changed at once, so ValiderChoix can still read it after the hiding. With
// AutoComplete the deselection is queued and reaches SelectionnerElement, which empties the chosen
// element.
void TOvListBoxForm::MasquerListe() {
  const bool visible = isVisible();
  hide();
  FPreview->hide();
  // A search run by code while the list is hidden leaves the focus where it is.
  if (visible) DonnerFocus(FChamp);
  if (FChamp->AutoComplete()) SelectionnerLigne(-1);
}

void TOvListBoxForm::AfficherOuMasquer() {
  if (!FChamp->AcceptDropDown()) return;
  if (FListe->count() == 0)
    MasquerListe();
  else
    OuvrirListe();
}

void TOvListBoxForm::ValiderChoix() {
  if (!FChamp->AutoComplete()) {
    FChamp->SelectionnerElement();
    return;
  }
  // With AutoComplete the typed text is kept and gains a space, "rue" becoming "rue ", ready for
  // the next word. setText signals a change, so a new search is queued.
  FListe->clear();
  if (!FChamp->text().isEmpty()) FChamp->setText(FChamp->text() + u' ');
  FChamp->setCursorPosition(static_cast<int>(FChamp->text().size()));
}

// Runs at each opening and each selected row, because the previewer may ask for another height for
// every row.
void TOvListBoxForm::PositionnerListe() {
  TParametresPositionListe p;
  p.Champ = QRect(FChamp->mapToGlobal(QPoint(0, 0)), FChamp->size());
  const IFournisseurEcrans& ecrans = Ecrans();
  const int indice = ecrans.IndiceMoniteurLePlusProche(p.Champ.center());
  const std::vector<QRect> moniteurs = ecrans.Moniteurs();
  // A negative index, when no monitor is found, falls back to the first one.
  p.Moniteur = moniteurs.at(static_cast<size_t>(std::max(indice, 0)));
  p.Lignes = FListe->count();
  p.HauteurLigne = HauteurLigne();
  const QFontMetrics mesures(FListe->font());
  for (int32_t i = 0; i < FListe->count(); ++i)
    p.LargeurTexteMax = std::max(p.LargeurTexteMax, mesures.horizontalAdvance(FListe->item(i)->text()));
  p.AutosizeListWidth = FChamp->AutosizeListWidth();
  p.MaxResults = FChamp->MaxResults();
  p.LargeurAscenseur = MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(FChamp));
  if (FPrevisualiseur) {
    FPreview->show();
    // The handler receives the panel's present height and may change it; without a handler or a
    // current row that height is used.
    int32_t hauteurPreview = FPreview->height();
    if (QListWidgetItem* item = FListe->currentItem(); item && FChamp->OnDropDownChange)
      FChamp->OnDropDownChange(FChamp, item->text(), item->data(kRoleObjet), FPrevisualiseur, hauteurPreview);
    const TMarges marges = Margins(FPreview);
    if (AlignWithMargins(FPreview)) hauteurPreview += marges.Top + marges.Bottom;
    p.Previsualisation = true;
    p.LargeurPreview = FPreview->width();
    p.HauteurPreview = hauteurPreview;
    p.PreviewADroite = Align(FPreview) == alRight;
  }
  FListe->setVerticalScrollBarPolicy(p.Lignes > p.MaxResults ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const QRect rectangle = PositionListe(p);
  if (geometry() != rectangle) setGeometry(rectangle);
  // Laid out again once the window has its final size, even if the rectangle is unchanged, as the
  // preview may have just been shown.
  AlignerControles(this);
}

// Observes the list's mouse events and always hands them on, so the list's own selection goes on
// working.
bool TOvListBoxForm::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != FListe->viewport()) return TOvSkinPanel::eventFilter(objet, evenement);
  switch (evenement->type()) {
    case QEvent::MouseButtonPress:
    // Keeps PerteFocusDifferee from closing the list in the middle of a click; FermerListe lowers
    // the flag.
    case QEvent::MouseButtonDblClick: FSourisEnfoncee = true; break;
    case QEvent::MouseButtonRelease: {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      if (souris->button() != Qt::LeftButton) break;
      // The press has selected the row; the choice is made once it is let go.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (FChamp->AutoComplete()) FChamp->ElementChange(1, FListe->currentRow());
            FChamp->FermerListe(true);
          },
          Qt::QueuedConnection);
      break;
    }
    case QEvent::MouseMove: {
      if (!FListe->hasMouseTracking()) break;
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      const QModelIndex index = FListe->indexAt(souris->position().toPoint());
      // Moves inside the same row are discarded later by RecevoirSelection.
      if (index.isValid()) SelectionnerLigne(index.row());
      break;
    }
    default: break;
  }
  return TOvSkinPanel::eventFilter(objet, evenement);
}

// Disarming here covers every way of hiding the pop-up, not just MasquerListe.
void TOvListBoxForm::hideEvent(QHideEvent* evenement) {
  TOvSkinPanel::hideEvent(evenement);
  FSurveillant->Armer(false);
}

TOvSmartSearch::TOvSmartSearch(QWidget* parent) : TOvEdit(parent) {
  FListe = new TOvListBoxForm(this);
  connect(this, &QLineEdit::textChanged, this, [this] { TexteChange(); });
  DefinirBouton(QString(QChar(kGlypheReset)), clNone);
}

// The pop-up goes first: its handlers call the field.
TOvSmartSearch::~TOvSmartSearch() { delete std::exchange(FListe, nullptr); }

void TOvSmartSearch::SetDropDownItemHeight(int32_t hauteur) {
  FDropDownItemHeight = std::max(hauteur, kDropDownItemHeightMin);
}

void TOvSmartSearch::SetShowResetButton(bool valeur) {
  FShowResetButton = valeur;
  MettreAJourBoutonReset();
}

void TOvSmartSearch::SetAlwaysShowButton(bool valeur) {
  FAlwaysShowButton = valeur;
  MettreAJourBoutonReset();
}

void TOvSmartSearch::MettreAJourBoutonReset() {
  if (FShowResetButton || FAlwaysShowButton)
    DefinirBouton(QString(QChar(kGlypheReset)), clNone);
  else
    SupprimerBouton();
  update();
}

QList<TElementRecherche>& TOvSmartSearch::Elements() { return FListe->Moteur().Elements(); }

void TOvSmartSearch::Vider() { FListe->Moteur().Vider(); }

void TOvSmartSearch::FinMiseAJour() { FMiseAJour = std::max(FMiseAJour - 1, 0); }

void TOvSmartSearch::Ajouter(const QString& text, const QVariant& object) { FListe->Moteur().Ajouter(text, object); }

// Reference counts are not kept: _AddRef and _Release return -1, and the field lives as long as
// its widget. An unknown identifier gives a null pointer.
int32_t TOvSmartSearch::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IAccesSmartSearch::IID || iid == IInterface::IID) {
    *objet = static_cast<IAccesSmartSearch*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

void TOvSmartSearch::LancerRecherche() {
  if (EstEnConception(this)) return;
  QMetaObject::invokeMethod(
      this, [this] { RechercheDifferee(); }, Qt::QueuedConnection);
  update();
}

// The text is read when the queued call runs, so changes made before then are searched in their
// latest state.
void TOvSmartSearch::RechercheDifferee() {
  // Going from "pont" to an empty field still searches, which clears the list; a blank text after
  // a blank one has nothing to clear.
  if (RognerRecherche(FDernierTexte).isEmpty() && RognerRecherche(text()).isEmpty() && !FAutoComplete) return;
  // The cursor is saved because an OnUpdateValueNeeded handler may rewrite the field.
  const int curseur = cursorPosition();
  FDernierTexte = text();
  if (OnUpdateValueNeeded) OnUpdateValueNeeded(this, FDernierTexte);
  FListe->Rechercher(FDernierTexte);
  setCursorPosition(curseur);
  if (OnSearchDone) OnSearchDone(this, FDernierTexte, FListe->Resultats());
}

bool TOvSmartSearch::BoutonActif() const { return FShowResetButton && (FAlwaysShowButton || !text().isEmpty()); }

void TOvSmartSearch::BoutonEnfonce() {
  // The reset: no OnButtonDown. The list goes with the text it showed.
  FermerListe(false);
  clear();
  // clear() has queued a search. With the last text blank as well, that search returns early
  // unless AutoComplete is on, so the results are emptied and reported here.
  FDernierTexte.clear();
  if (!OnSearchDone) return;
  FListe->ViderResultats();
  OnSearchDone(this, QString(), FListe->Resultats());
}

void TOvSmartSearch::TexteChange() {
  if (FSansRecherche) return;
  LancerRecherche();
  if (OnChange) OnChange(this);
}

void TOvSmartSearch::SetTextSansRecherche(const QString& texte) {
  // The former value is restored rather than false, so that a nested call does not reactivate
  // searches too soon.
  const bool avant = std::exchange(FSansRecherche, true);
  setText(texte);
  FSansRecherche = avant;
  update();
}

// Without a current row the choice is emptied, yet OnItemSelected still fires. With AutoComplete
// the element is the typed text, paired with the row's object.
void TOvSmartSearch::SelectionnerElement() {
  const QListWidgetItem* item = FListe->ListBox()->currentItem();
  if (!item) {
    FElementSelectionne.clear();
    FObjetSelectionne = QVariant();
  } else {
    if (!FAutoComplete) SetTextSansRecherche(item->text());
    FElementSelectionne = text();
    FObjetSelectionne = item->data(kRoleObjet);
  }
  deselect();
  setCursorPosition(static_cast<int>(text().size()));
  if (OnItemSelected) OnItemSelected(this);
}

void TOvSmartSearch::ElementChange(int32_t wParam, int32_t i) {
  if (i >= 0) {
    FListe->PositionnerListe();
  } else if (i == -1) {
    if (FAutoComplete && wParam == 1) SelectionnerElement();
  } else if (i == -2) {
    if (OnDropDownChange) {
      int32_t hauteur = 0;
      OnDropDownChange(this, QString(), QVariant(), nullptr, hauteur);
    }
    SelectionnerElement();
  }
}

void TOvSmartSearch::FermerListe(bool valider) {
  // A hidden list has nothing to close. This also stops the focus change made by MasquerListe from
  // coming back here.
  if (!FListe->isVisible()) return;
  FListe->MasquerListe();
  FListe->SetSourisEnfoncee(false);
  if (valider) FListe->ValiderChoix();
}

void TOvSmartSearch::DeplacerSelection(int32_t decalage) {
  TOvListBox* liste = FListe->ListBox();
  if (liste->count() == 0) return;
  // With 10 rows, Page Down from row 7 aims at 15 and stops at 9; Down with no current row (-1)
  // gives row 0.
  const int32_t ligne = std::clamp(liste->currentRow() + decalage, 0, static_cast<int32_t>(liste->count()) - 1);
  FListe->SelectionnerLigne(ligne);
}

void TOvSmartSearch::keyPressEvent(QKeyEvent* evenement) {
  const bool visible = FListe->isVisible();
  TOvListBox* liste = FListe->ListBox();
  switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      evenement->accept();
      // Return is accepted even when the list is hidden, so it does not go on to the form's
      // default button.
      if (visible) FermerListe(true);
      return;
    case Qt::Key_Escape:
      if (!visible) break;
      evenement->accept();
      setCursorPosition(static_cast<int>(text().size()));
      FermerListe(false);
      return;
    case Qt::Key_PageUp:
      evenement->accept();
      if (visible) DeplacerSelection(-FMaxResults);
      return;
    case Qt::Key_PageDown:
      evenement->accept();
      if (visible) DeplacerSelection(FMaxResults);
      return;
    case Qt::Key_Up:
      evenement->accept();
      if (!visible) return;
      if (liste->currentRow() <= 0)
        FermerListe(false);
      else
        DeplacerSelection(-1);
      return;
    case Qt::Key_Down:
      if (!FAcceptDropDown) break;
      evenement->accept();
      if (visible) {
        DeplacerSelection(1);
        return;
      }
      FListe->RemplirSiEnAttente();
      if (liste->count() > 0) FListe->OuvrirListe();
      return;
    default: break;
  }
  TOvEdit::keyPressEvent(evenement);
}

void TOvSmartSearch::contextMenuEvent(QContextMenuEvent* evenement) { evenement->accept(); }

void TOvSmartSearch::focusOutEvent(QFocusEvent* evenement) {
  TOvEdit::focusOutEvent(evenement);
  // Deferred until the focus has settled, since its new holder is not yet certain during this
  // event.
  QMetaObject::invokeMethod(
      this, [this] { PerteFocusDifferee(); }, Qt::QueuedConnection);
}

void TOvSmartSearch::PerteFocusDifferee() {
  // Back in the field meanwhile, or busy in the list: the list stays.
  if (hasFocus() || FListe->hasFocus() || FListe->isAncestorOf(QApplication::focusWidget()) || FListe->SourisEnfoncee())
    return;
  FermerListe(false);
}

}  // namespace orvane
