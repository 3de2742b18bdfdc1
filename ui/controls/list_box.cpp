/*
 * Builds, places and closes a drop-down list shown as a window of its own. DropDown fills the
 * list, measures the texts, asks GeometrieListeDeroulante for a place on the owner's screen, then
 * shows the window and takes the focus. The closing paths handled here meet in Hide, and a choice
 * goes through Accepter, which hides before it reports. The delegate paints from the list's state:
 * row height, hovered row and the canvas lent to a custom drawing handler. FBoundsRect is the
 * geometry that event restores, and FOuverture numbers the openings so that a delayed close cannot
 * hit a later one.
 */
#include "ui/controls/list_box.h"

#include "ui/controls/combo_box.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace orvane {

// The items of a drop-down list: OnDrawItem or the usual drawing, then the
// hover frames.
class TDelegueListeDeroulante : public QStyledItemDelegate {
 public:
  // The list is also the Qt parent, so the delegate is destroyed with it and FListe stays valid
  // for as long as Qt asks for drawing.
  explicit TDelegueListeDeroulante(TAutoCloseListBox* liste) : QStyledItemDelegate(liste), FListe(liste) {}

  // The height comes from the list, not from the style, so the rows have the height that
  // GeometrieListeDeroulante counted when it sized the window.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), FListe->FHauteurItem};
  }

  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (FListe->OnDrawItem) {
      TCanvas canvas(*peintre);
      canvas.SetFont(FListe->font());
      // The canvas lives on the stack of this call. Canvas() hands it to the handler while
      // FCanvasDessin is set, so the pointer must go back to null before paint returns.
      FListe->FCanvasDessin = &canvas;
      uint32_t etat = 0;
      if (option.state.testFlag(QStyle::State_Selected)) etat |= odSelected;
      if (option.state.testFlag(QStyle::State_HasFocus)) etat |= odFocus;
      FListe->OnDrawItem(index.row(), option.rect, etat);
      FListe->FCanvasDessin = nullptr;
    } else {
      QStyledItemDelegate::paint(peintre, option, index);
    }
    // Every shown item is framed in the input background; the hovered one
    // in the highlight colour.
    const bool survole = index.row() == FListe->FSurvole;
    peintre->save();
    peintre->setPen(CouleurQt(survole ? clHighlight : CouleurFondSaisie(false)));
    peintre->setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle each way: an item of
    // 100 by 20 would get a frame of 101 by 21, biting into the next row. Taking 1 off the right
    // and bottom keeps it inside.
    peintre->drawRect(option.rect.adjusted(0, 0, -1, -1));
    peintre->restore();
  }

 private:
  TAutoCloseListBox* FListe;
};

TOvListBox::TOvListBox(QWidget* parent) : QListWidget(parent) {
  AppliquerStyleStandard(this, kStyleElementsSaisie);
  TPolice police;
  AppliquerPoliceGras(&police, clWindowText);
  AppliquerPolice(this, police);
  // Starts from the widget's current palette and replaces only Base, so the other colours stay as
  // they are.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, CouleurQt(CouleurFondSaisie(false)));
  setPalette(palette);
}

bool DonnerFocus(TOvListBox* liste) { return DonnerFocusSiPossible(liste); }

// With a widest text of 120, a bar of 17 and a zero height of 16, 10 items in 8 rows give 120 + 17
// + 16 = 153; 8 items need no bar and give 136. An empty list gets 5 * 16 = 80.
int32_t LargeurListe(int32_t nombreItems, int32_t largeurMax, int32_t dropDownCount, int32_t largeurAscenseur,
                     int32_t hauteurZero) {
  if (nombreItems == 0) return 5 * hauteurZero;
  return largeurMax + (nombreItems > dropDownCount ? largeurAscenseur : 0) + hauteurZero;
}

TGeometrieListeDeroulante GeometrieListeDeroulante(const QPoint& origine, int32_t largeur, int32_t refHeight,
                                                   int32_t nombreItems, int32_t dropDownCount, int32_t marge,
                                                   int32_t hauteurZero, const QRect& zoneTravail) {
  TGeometrieListeDeroulante geometrie;
  const int32_t lignes = std::min(nombreItems, dropDownCount);
  // One margin, then a margin and a text height per row: margin 4, text 16 and 8 rows give 4 + 20
  // * 8 = 164. The max keeps a negative row count from shrinking the height below the margin.
  int32_t hauteur = marge + (marge + hauteurZero) * std::max(0, lignes);
  int32_t haut = origine.y() + refHeight + 1;
  // Computed as y plus height because QRect::bottom() is one pixel less.
  const int32_t basZone = zoneTravail.y() + zoneTravail.height();
  if (haut + hauteur > basZone) {
    const int32_t dessous = basZone - haut;
    const int32_t dessus = haut - zoneTravail.top();
    // The list never gets taller than the larger side; rows that no longer fit are reached by
    // scrolling.
    hauteur = std::min(hauteur, std::max(dessus, dessous));
    if (dessous < dessus) {
      // The bottom edge then meets the top of the reference. For a height of 164, a reference at y
      // 700 and 20 high, and a work area from 0 to 800, opening below would end at 885; only 79
      // pixels are left there, so the list starts at 700 - 164 = 536.
      haut = origine.y() - hauteur;
      geometrie.VersLeHaut = true;
    }
  }
  geometrie.Bounds = QRect(origine.x(), haut, largeur, hauteur);
  geometrie.HauteurItem = marge + hauteurZero;
  return geometrie;
}

TAutoCloseListBox::TAutoCloseListBox(QWidget* proprietaire) : TOvListBox(proprietaire), FProprietaire(proprietaire) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Lets Qt measure a single item for all, which holds because the delegate gives each row the
  // same height.
  setUniformItemSizes(true);
  // Without tracking, Qt sends mouse moves only while a button is down, and the hover frame would
  // not follow the pointer.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setItemDelegate(new TDelegueListeDeroulante(this));
  // Presses on the scroll bars go to the bars, not to mousePressEvent, so the filter is how the
  // list learns of them.
  verticalScrollBar()->installEventFilter(this);
  horizontalScrollBar()->installEventFilter(this);
  QWidget::hide();
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
    if (etat != Qt::ApplicationActive && isVisible()) Hide();
  });
}

TAutoCloseListBox::~TAutoCloseListBox() = default;

TCanvas* TAutoCloseListBox::Canvas() {
  if (FCanvasDessin) return FCanvasDessin;
  if (!FCanvasMesure) {
    // Measuring needs a surface but no pixels, so one pixel is enough. The image is declared
    // before the canvas in the class, so the canvas that uses it is destroyed first.
    FSurfaceMesure = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied);
    FCanvasMesure = std::make_unique<TCanvas>(FSurfaceMesure.get());
  }
  // Set at each call, since the list's font may have changed since the canvas was made.
  FCanvasMesure->SetFont(font());
  return FCanvasMesure.get();
}

int32_t TAutoCloseListBox::LargeurListe() {
  QStringList textes;
  textes.reserve(count());
  for (int32_t i = 0; i < count(); ++i) textes.append(item(i)->text());
  return LargeurPour(textes);
}

int32_t TAutoCloseListBox::LargeurPour(const QStringList& textes) const {
  const int32_t dpi = CurrentPPI(this);
  const QFontMetrics mesure(PoliceADPI(font(), dpi));
  int32_t largeurMax = 0;
  for (const QString& texte : textes) largeurMax = std::max(largeurMax, mesure.horizontalAdvance(texte));
  // The qualified name is required: inside the class, the member LargeurListe hides the free
  // function.
  return orvane::LargeurListe(static_cast<int32_t>(textes.size()), largeurMax, FDropDownCount,
                              MetriqueSysteme(SM_CXVSCROLL, dpi), mesure.height());
}

int32_t TAutoCloseListBox::TopIndex() const {
  const QModelIndex premier = indexAt(QPoint(0, 0));
  // An empty list also gives 0, so the result does not prove that an item exists.
  return premier.isValid() ? premier.row() : 0;
}

void TAutoCloseListBox::SetBoundsRect(const QRect& rectangle) {
  // Stored before the window moves, because event() puts the window back to FBoundsRect on each
  // move. While hidden, the rectangle is only remembered, and the next DropDown replaces it.
  FBoundsRect = rectangle;
  if (isVisible() && geometry() != rectangle) setGeometry(rectangle);
}

void TAutoCloseListBox::DropDown(const QPoint& pos, const QStringList& items, int32_t refWidth, int32_t refHeight,
                                 int32_t itemIndex) {
  const int32_t dpi = CurrentPPI(this);
  const int32_t marge = MettreAEchelleDPI(4, dpi);
  const int32_t hauteurZero = QFontMetrics(PoliceADPI(font(), dpi)).height();
  clear();
  addItems(items);
  // The list is a top-level window, so the owner's coordinates are turned into screen ones;
  // without an owner, pos is taken as a screen position.
  const QPoint origine = pos + (FProprietaire ? FProprietaire->mapToGlobal(QPoint(0, 0)) : QPoint());
  const int32_t largeur = std::max(LargeurPour(items), refWidth);
  const QRect zone = FProprietaire ? Ecrans().ZoneTravailDe(FProprietaire) : Ecrans().ZoneTravailPrincipale();
  const TGeometrieListeDeroulante geometrie = GeometrieListeDeroulante(
      origine, largeur, refHeight, static_cast<int32_t>(items.size()), FDropDownCount, marge, hauteurZero, zone);
  FHauteurItem = geometrie.HauteurItem;
  // Must be set before setGeometry and show, whose move and resize events are checked against it.
  FBoundsRect = geometrie.Bounds;
  FSurvole = -1;
  FPressionNonClient = false;
  // Makes any close still queued by focusOutEvent for the previous opening void.
  ++FOuverture;
  setGeometry(FBoundsRect);
  show();
  raise();
  setCurrentRow(itemIndex);
  activateWindow();
  DonnerFocusSiPossible(this);
}

void TAutoCloseListBox::Hide() {
  // Emptied before the focus moves, so the focus loss caused below is not taken for a click in the
  // reference cell. DropDown does not set it again: the caller gives it before each opening.
  FComboRect = QRect();
  if (isVisible() && FProprietaire) {
    FProprietaire->activateWindow();
    DonnerFocusSiPossible(FProprietaire);
  }
  QWidget::hide();
  // Runs at each call, even when the list was already hidden, so the handler must bear being
  // called again.
  if (OnHide) OnHide();
}

void TAutoCloseListBox::Accepter() {
  // Hiding keeps the items and the current row, so OnCloseAccept can still read the choice, with
  // OnHide already run.
  Hide();
  if (OnCloseAccept) OnCloseAccept();
}

void TAutoCloseListBox::DeplacerSelection(bool bas) { setCurrentRow(currentRow() + (bas ? 1 : -1)); }

bool TAutoCloseListBox::event(QEvent* evenement) {
  // The base class handles the event first. The correction below raises a new move or resize,
  // which finds the geometry equal and stops there.
  const bool traite = TOvListBox::event(evenement);
  // Every move or resize goes back to the bounds.
  if ((evenement->type() == QEvent::Move || evenement->type() == QEvent::Resize) && isVisible() &&
      !FBoundsRect.isNull() && geometry() != FBoundsRect)
    setGeometry(FBoundsRect);
  return traite;
}

bool TAutoCloseListBox::eventFilter(QObject* objet, QEvent* evenement) {
  // A press on a scroll bar is outside the items: the release never chooses.
  if (evenement->type() == QEvent::MouseButtonPress || evenement->type() == QEvent::MouseButtonDblClick)
    FPressionNonClient = true;
  return TOvListBox::eventFilter(objet, evenement);
}

void TAutoCloseListBox::focusOutEvent(QFocusEvent* evenement) {
  TOvListBox::focusOutEvent(evenement);
  if (!isVisible() || hasFocus()) return;
  QPoint souris;
  // The reference cell is in the owner's coordinates, so the pointer is mapped back to them before
  // the test.
  if (FProprietaire && !FComboRect.isEmpty() && Ecrans().PositionSouris(souris) &&
      FComboRect.contains(FProprietaire->mapFromGlobal(souris))) {
    // A click in the reference cell keeps the list open.
    DonnerFocusSiPossible(FProprietaire);
    return;
  }
  // Queued, and dropped when the list was opened again meanwhile.
  QMetaObject::invokeMethod(
      this,
      [this, ouverture = FOuverture] {
        // Closes only if this is still the same opening, the list is shown and the focus has not
        // come back. For example, a close queued during opening 3 does nothing once opening 4 has
        // begun.
        if (ouverture == FOuverture && isVisible() && !hasFocus()) Hide();
      },
      Qt::QueuedConnection);
}

void TAutoCloseListBox::keyPressEvent(QKeyEvent* evenement) {
  // Closing on the press would give the focus to the owner, and the release of the same key would
  // then arrive there.
  switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Acted on when released.
      evenement->accept();
      return;
    default: TOvListBox::keyPressEvent(evenement);
  }
}

void TAutoCloseListBox::keyReleaseEvent(QKeyEvent* evenement) {
  if (!isVisible()) {
    TOvListBox::keyReleaseEvent(evenement);
    return;
  }
  switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      evenement->accept();
      Accepter();
      return;
    case Qt::Key_Escape:
      evenement->accept();
      Hide();
      return;
    default: TOvListBox::keyReleaseEvent(evenement);
  }
}

void TAutoCloseListBox::mousePressEvent(QMouseEvent* evenement) {
  // A press on the items makes the coming release count again after an earlier press on a scroll
  // bar.
  FPressionNonClient = false;
  TOvListBox::mousePressEvent(evenement);
}

void TAutoCloseListBox::mouseMoveEvent(QMouseEvent* evenement) {
  TOvListBox::mouseMoveEvent(evenement);
  const QModelIndex index = indexAt(evenement->position().toPoint());
  const int32_t survole = index.isValid() ? index.row() : -1;
  // Repaints only when the hovered row changes; the whole viewport is redrawn since both the old
  // and the new frame change.
  if (survole == FSurvole) return;
  FSurvole = survole;
  viewport()->update();
}

void TAutoCloseListBox::leaveEvent(QEvent* evenement) {
  TOvListBox::leaveEvent(evenement);
  FSurvole = -1;
  viewport()->update();
}

void TAutoCloseListBox::mouseReleaseEvent(QMouseEvent* evenement) {
  TOvListBox::mouseReleaseEvent(evenement);
  // The base class has already handled the release, and a slot it ran may have hidden the list.
  if (!isVisible() || FPressionNonClient || evenement->button() != Qt::LeftButton) return;
  Accepter();
  Hide();
}

TAutoCloseListBoxAbstractLinker::TAutoCloseListBoxAbstractLinker(QWidget* proprietaire)
    : FListe(new TAutoCloseListBox(proprietaire)) {}

// The list is a child of the owner, which may have deleted it already; the QPointer is then null
// and the delete does nothing.
TAutoCloseListBoxAbstractLinker::~TAutoCloseListBoxAbstractLinker() { delete FListe.data(); }

void TAutoCloseListBoxAbstractLinker::SetOnDrawItem(TDrawItemEvent evenement) {
  FOnDrawItem = std::move(evenement);
  if (!FOnDrawItem) {
    // Cleared rather than wrapped, so the delegate goes back to the usual drawing; the wrapper
    // below would call an empty std::function, which throws.
    FListe->OnDrawItem = nullptr;
    return;
  }
  // The wrapper adds the linker as first argument and captures this, so the linker must stay at
  // the same address while the list uses it.
  FListe->OnDrawItem = [this](int32_t index, const QRect& rectangle, uint32_t etat) {
    FOnDrawItem(this, index, rectangle, etat);
  };
}

}  // namespace orvane
