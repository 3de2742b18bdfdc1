/*
 * Adds owner drawing, a default text and a self-sizing list to QComboBox. TDelegueCombo paints the
 * items of the open list and paintEvent the closed box, and both hand a prepared canvas to the
 * caller's drawing events when these are set. Changes in the item model raise FLargeurARecalculer,
 * which the next showPopup turns into the list's minimum width before opening it. An event filter
 * on the list's window passes on the clicks that reach it once it is closed. A change of
 * resolution comes in through event, which sets the fixed height again.
 */
#include "ui/controls/combo_box.h"

#include "ui/controls/edit.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QWindow>

#include <algorithm>

namespace orvane {

namespace {

// Qt flags enabled items while the owner-draw set flags disabled ones, hence the inverted test. A
// selected, disabled item without focus gives 0x0001 | 0x0004 = 0x0005.
uint32_t EtatDessin(const QStyle::State& etat) {
  uint32_t resultat = 0;
  if (etat.testFlag(QStyle::State_Selected)) resultat |= odSelected;
  if (!etat.testFlag(QStyle::State_Enabled)) resultat |= odDisabled;
  if (etat.testFlag(QStyle::State_HasFocus)) resultat |= odFocus;
  return resultat;
}

// The items of the open list: drawn by OnComboBoxDrawItem when set.
class TDelegueCombo : public QStyledItemDelegate {
 public:
  // The combo is also the QObject parent, so it owns the delegate and FCombo stays valid as long
  // as the delegate is in use.
  explicit TDelegueCombo(TOvCustomComboBox* combo) : QStyledItemDelegate(combo), FCombo(combo) {}
  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FCombo->OnComboBoxDrawItem) {
      QStyledItemDelegate::paint(peintre, option, index);
      return;
    }
    TCanvas canvas(*peintre);
    canvas.SetFont(FCombo->font());
    const bool selectionne = option.state.testFlag(QStyle::State_Selected);
    // The background is filled and the font colour chosen before the event runs, so a handler has
    // just its content to draw and matches the selection colours without testing the state.
    peintre->fillRect(option.rect, FCombo->palette().color(selectionne ? QPalette::Highlight : QPalette::Base));
    canvas.SetFontColor(FCombo->palette().color(selectionne ? QPalette::HighlightedText : QPalette::Text));
    FCombo->OnComboBoxDrawItem(FCombo, canvas, index.row(), option.rect.width(), option.rect.height(), option.rect,
                               EtatDessin(option.state));
  }

 private:
  TOvCustomComboBox* FCombo;
};

// The list's window keeps the pointer until the window system has seen it
// close: a click made meanwhile (just after Escape) reaches the closed list.
// It goes to the window under the pointer, as if the list had not been there.
class TRelaisClicsListeFermee : public QObject {
 public:
  TRelaisClicsListeFermee(QWidget* liste, QObject* parent) : QObject(parent), FListe(liste) {
    // A filter sees the events before the list's window does, which is what lets a click be
    // withdrawn from it.
    liste->installEventFilter(this);
  }
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    const QEvent::Type type = evenement->type();
    // While the list is visible its clicks pass untouched; after that just press, release and
    // double-click are taken over.
    if (objet != FListe || FListe->isVisible() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
      return false;
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    QWidget* cible = QApplication::widgetAt(souris->globalPosition().toPoint());
    QWindow* fenetre = cible ? cible->window()->windowHandle() : nullptr;
    // With no window under the pointer, or the list itself still found there, the event keeps its
    // normal course.
    if (!fenetre || cible->window() == FListe) return false;
    // Built when it is sent: an event of the pointer made earlier would see
    // its positions changed by those built in between.
    QMetaObject::invokeMethod(
        fenetre,
        [fenetre, type, local = fenetre->mapFromGlobal(souris->globalPosition()), global = souris->globalPosition(),
         bouton = souris->button(), boutons = souris->buttons(), modificateurs = souris->modifiers(),
         peripherique = souris->pointingDevice(), instant = souris->timestamp()] {
          QMouseEvent relais(type, local, local, global, bouton, boutons, modificateurs, peripherique);
          relais.setTimestamp(instant);
          QCoreApplication::sendEvent(fenetre, &relais);
        },
        Qt::QueuedConnection);
    return true;
  }

 private:
  QWidget* FListe;
};

}  // namespace

// Items of 40, 75 and 60 with a scroll bar of 17 give 75 + 17 + 10 = 102. With no items and a text
// of 50 the result is 50 + 17 + 10 = 77; the text's width has no effect once there is an item.
int32_t LargeurNecessaireListe(int32_t nombreItems, const std::function<int32_t(int32_t)>& largeurItem,
                               int32_t largeurTexte, int32_t largeurAscenseur) {
  int32_t largeur = nombreItems > 0 ? 0 : largeurTexte;
  for (int32_t i = 0; i < nombreItems; ++i) largeur = std::max(largeur, largeurItem(i));
  return largeur + largeurAscenseur + 10;
}

TOvCustomComboBox::TOvCustomComboBox(QWidget* parent) : QComboBox(parent), FDPI(CurrentPPI(parent)) {
  AppliquerStyleStandardEtTaille(this, kStyleElementsComplet);
  setEditable(false);
  setMaxVisibleItems(kDropDownCount);
  setItemDelegate(new TDelegueCombo(this));
  // view() makes Qt create the list's container, so its window exists here and can be filtered
  // before the first opening.
  new TRelaisClicsListeFermee(view()->window(), this);
  TPolice police;
  AppliquerPoliceGras(&police, clWindowText);
  AppliquerPolice(this, police);
  AppliquerHauteur();
  // Any change of the items marks the list's width to be recomputed.
  const auto marquer = [this] { FLargeurARecalculer = true; };
  connect(model(), &QAbstractItemModel::rowsInserted, this, marquer);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, marquer);
  connect(model(), &QAbstractItemModel::modelReset, this, marquer);
  connect(model(), &QAbstractItemModel::dataChanged, this, marquer);
  // The default text shows or goes with the selection.
  connect(this, &QComboBox::currentIndexChanged, this, [this] { update(); });
}

void TOvCustomComboBox::AppliquerHauteur() { setFixedHeight(MettreAEchelleDPI(kHauteurConception, CurrentPPI(this))); }

void TOvCustomComboBox::ChangeScale(int32_t, int32_t) { AppliquerHauteur(); }

bool TOvCustomComboBox::event(QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, FDPI, ancien)) return QComboBox::event(evenement);
  // The base class handles the event first, then the height is set again for the new resolution;
  // FDPI is passed as the new value and ancien as the old one.
  const bool traite = QComboBox::event(evenement);
  ChangeScale(FDPI, ancien);
  return traite;
}

void TOvCustomComboBox::SetDefaultText(const QString& texte) {
  FDefaultText = texte;
  update();
}

// An index below 0 means that nothing is selected. paintEvent relies on this test to choose
// between its own drawing and Qt's.
bool TOvCustomComboBox::DefaultTextAffiche() const {
  return currentIndex() < 0 && !isEditable() && !FDefaultText.isEmpty();
}

int32_t TOvCustomComboBox::SelectionnerTexte(const QString& texte) {
  for (int32_t i = 0; i < count(); ++i) {
    if (itemText(i).compare(texte, Qt::CaseInsensitive) != 0) continue;
    setCurrentIndex(i);
    return i;
  }
  return -1;
}

int32_t TOvCustomComboBox::LargeurNecessaire() {
  const int32_t dpi = CurrentPPI(this);
  const QFont police = PoliceADPI(font(), dpi);
  const QFontMetrics mesure(police);
  // A one-pixel image gives OnCalcItemWidth a canvas to measure on, in the box's font, without
  // painting on any widget.
  QImage surface(1, 1, QImage::Format_ARGB32_Premultiplied);
  TCanvas canvas(&surface);
  canvas.SetFont(police);
  const auto largeurItem = [&](int32_t i) {
    // The event, when set, replaces the text measurement for each item, so it must return the full
    // width of what the drawing event paints.
    return OnCalcItemWidth ? OnCalcItemWidth(this, canvas, i) : mesure.horizontalAdvance(itemText(i));
  };
  return LargeurNecessaireListe(count(), largeurItem, mesure.horizontalAdvance(currentText()),
                                MetriqueSysteme(SM_CXVSCROLL, dpi));
}

void TOvCustomComboBox::showPopup() {
  if (FLargeurARecalculer) {
    FLargeurARecalculer = false;
    // The box's own width is the floor: a box of 120 whose items need 102 gets a list of 120. The
    // minimum must be set before the base class opens and places the list.
    FLargeurListe = std::max(width(), LargeurNecessaire());
    view()->setMinimumWidth(FLargeurListe);
  }
  QComboBox::showPopup();
}

void TOvCustomComboBox::paintEvent(QPaintEvent* evenement) {
  const int32_t index = currentIndex();
  // The closed-box event takes precedence and the list's event stands in for it. Such a shared
  // handler can tell the two places apart by odComboBoxEdit, which is set for the closed box and
  // not by the delegate.
  const TOvDrawItem& dessin = OnClosedBoxDrawItem ? OnClosedBoxDrawItem : OnComboBoxDrawItem;
  const bool parLaFiche = index >= 0 && dessin;
  if (!parLaFiche && !DefaultTextAffiche()) {
    QComboBox::paintEvent(evenement);
    return;
  }
  // The frame and arrow by the style, the item's place by its drawing.
  QStylePainter peintre(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The text and icon are emptied so that the style cannot draw the item's content beneath the
  // drawing that follows.
  option.currentText.clear();
  option.currentIcon = QIcon();
  peintre.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect rectangle = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  TCanvas canvas(peintre);
  if (parLaFiche) {
    canvas.SetFont(font());
    canvas.SetFontColor(palette().color(QPalette::Text));
    uint32_t etat = odComboBoxEdit;
    // The closed box has no highlighted row, so keyboard focus stands for selection: focused and
    // enabled gives 0x1000 | 0x0001 | 0x0010 = 0x1011.
    if (hasFocus()) etat |= odSelected | odFocus;
    if (!isEnabled()) etat |= odDisabled;
    dessin(this, canvas, index, rectangle.width(), rectangle.height(), rectangle, etat);
    return;
  }
  TPolice police;
  InitialiserPolice(&police, fsItalic, 8, CouleurTexte(false));
  peintre.setFont(police.Police);
  peintre.setPen(CouleurQt(police.Couleur));
  peintre.drawText(rectangle, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FDefaultText);
}

}  // namespace orvane
