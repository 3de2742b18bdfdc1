#include "ui/controls/controles_skin.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// The item drawing of a TOvComboBox, handed to the form when it draws.
class TDelegueCombo : public QStyledItemDelegate {
 public:
  explicit TDelegueCombo(TOvComboBox* combo) : QStyledItemDelegate(combo), FCombo(combo) {}
  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FCombo->SurDessinerItem) {
      QStyledItemDelegate::paint(peintre, option, index);
      return;
    }
    FCombo->SurDessinerItem(peintre, option.rect, index.row(), option.state.testFlag(QStyle::State_Selected));
  }

 private:
  TOvComboBox* FCombo;
};

template <class Bouton>
void ChangerSansClic(Bouton* bouton, bool coche) {
  if (!bouton) return;
  std::function<void()> clic = std::exchange(bouton->SurClic, nullptr);
  bouton->setChecked(coche);
  bouton->SurClic = std::move(clic);
}

}  // namespace

TOvEdit::TOvEdit(QWidget* parent) : QLineEdit(parent) {}

int32_t TOvEdit::MaxLength() const { return maxLength() >= 32767 ? 0 : maxLength(); }

void TOvEdit::SetMaxLength(int32_t longueur) { setMaxLength(longueur > 0 ? longueur : 32767); }

TOvEditPassword::TOvEditPassword(QWidget* parent) : TOvEdit(parent) { setEchoMode(QLineEdit::Password); }

TOvLabel::TOvLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TOvLabel::SetCaption(const QString& texte) {
  setText(texte);
  if (FAutoSize) adjustSize();
  update();
}

void TOvLabel::SetHypertexte(bool valeur) {
  FHypertexte = valeur;
  QFont police = font();
  police.setUnderline(valeur);
  setFont(police);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, valeur ? p.color(QPalette::Link) : QPalette().color(QPalette::WindowText));
  setPalette(p);
  setCursor(valeur ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TOvLabel::SetAutoSize(bool valeur) {
  FAutoSize = valeur;
  if (valeur) adjustSize();
}

void TOvLabel::SetVertical(bool valeur) {
  FVertical = valeur;
  updateGeometry();
  if (FAutoSize) adjustSize();
  update();
}

QSize TOvLabel::sizeHint() const {
  const QSize taille = QLabel::sizeHint();
  return FVertical ? taille.transposed() : taille;
}

void TOvLabel::mouseReleaseEvent(QMouseEvent* evenement) {
  QLabel::mouseReleaseEvent(evenement);
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && SurClic) SurClic();
}

void TOvLabel::paintEvent(QPaintEvent* evenement) {
  if (!FVertical) {
    QLabel::paintEvent(evenement);
    return;
  }
  QPainter peintre(this);
  peintre.translate(0, height());
  peintre.rotate(-90);
  peintre.setPen(palette().color(QPalette::WindowText));
  peintre.drawText(QRect(0, 0, height(), width()), static_cast<int>(alignment()), text());
}

TOvButton::TOvButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (FModalResult == 0) return;
    if (auto* dialogue = qobject_cast<QDialog*>(window())) dialogue->done(FModalResult);
  });
}

void TOvButton::SetCancel(bool valeur) {
  FCancel = valeur;
  if (valeur) window()->installEventFilter(this);
  else window()->removeEventFilter(this);
}

bool TOvButton::eventFilter(QObject* objet, QEvent* evenement) {
  // Escape reaching the button's window (the focused control left it) clicks it.
  if (FCancel && objet == window() && evenement->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape && isEnabled() && isVisible()) {
    click();
    return true;
  }
  return QPushButton::eventFilter(objet, evenement);
}

TOvCheckBox::TOvCheckBox(QWidget* parent) : QCheckBox(parent) {
  connect(this, &QCheckBox::toggled, this, [this] {
    if (SurClic) SurClic();
  });
}

TOvRadioButton::TOvRadioButton(QWidget* parent) : QRadioButton(parent) {
  connect(this, &QRadioButton::toggled, this, [this] {
    if (SurClic) SurClic();
  });
}

TOvGroupBox::TOvGroupBox(QWidget* parent) : QGroupBox(parent) {}

TOvCheckBoxGroupBox::TOvCheckBoxGroupBox(QWidget* parent) : QGroupBox(parent) {
  setCheckable(true);
  connect(this, &QGroupBox::clicked, this, [this] {
    if (SurClicCheckBox) SurClicCheckBox();
  });
}

TOvTrackBar::TOvTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) { setTickPosition(QSlider::TicksBelow); }

TOvComboBox::TOvComboBox(QWidget* parent) : QComboBox(parent) { setItemDelegate(new TDelegueCombo(this)); }

void TOvComboBox::showPopup() {
  if (SurLargeurItem) {
    int32_t largeur = width();
    for (int32_t i = 0; i < count(); ++i) largeur = std::max(largeur, SurLargeurItem(i));
    view()->setMinimumWidth(largeur);
  }
  QComboBox::showPopup();
}

TOvListBox::TOvListBox(QWidget* parent) : QListWidget(parent) {}

TOvPanelEdit::TOvPanelEdit(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  setMinimumHeight(fontMetrics().height() + 8);
}

void TOvPanelEdit::SetText(const QString& texte) {
  FTexte = texte;
  update();
}

QRect TOvPanelEdit::RectangleTexte(int32_t /*genre*/) { return contentsRect().adjusted(1, 1, -1, -1); }

void TOvPanelEdit::paintEvent(QPaintEvent* evenement) {
  QFrame::paintEvent(evenement);
  QPainter peintre(this);
  peintre.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  const QRect zone = RectangleTexte(kGenreTexte).adjusted(3, 0, -3, 0);
  peintre.drawText(zone, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(FTexte, Qt::ElideRight, zone.width()));
}

void TOvPanelEdit::mouseReleaseEvent(QMouseEvent* evenement) {
  QFrame::mouseReleaseEvent(evenement);
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && SurClic) SurClic();
}

void TOvPanelEdit::keyPressEvent(QKeyEvent* evenement) {
  const int touche = evenement->key();
  if ((touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space) && SurClic) {
    SurClic();
    return;
  }
  QFrame::keyPressEvent(evenement);
}

TOvSpellRichEdit::TOvSpellRichEdit(QWidget* parent) : QPlainTextEdit(parent) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] { Tronquer(); });
}

void TOvSpellRichEdit::SetText(const QString& texte) { setPlainText(texte); }

void TOvSpellRichEdit::SetMaxLength(int32_t longueur) {
  FMaxLength = std::max(0, longueur);
  Tronquer();
}

void TOvSpellRichEdit::Tronquer() {
  if (FMaxLength <= 0) return;
  const QString texte = toPlainText();
  if (texte.size() <= FMaxLength) return;
  QTextCursor curseur = textCursor();
  const int position = std::min<int>(curseur.position(), FMaxLength);
  const QSignalBlocker bloque(this);
  setPlainText(texte.left(FMaxLength));
  curseur = textCursor();
  curseur.setPosition(position);
  setTextCursor(curseur);
}

void ChangerCocheSansClic(TOvCheckBox* caseACocher, bool coche) { ChangerSansClic(caseACocher, coche); }

void ChangerCocheSansClic(TOvRadioButton* bouton, bool coche) { ChangerSansClic(bouton, coche); }

}  // namespace orvane
