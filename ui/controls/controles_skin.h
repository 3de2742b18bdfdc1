// The skinned controls of the dialogs and pages: thin Qt widgets under the
// console's names, with the properties that the forms set. Check boxes and
// radio buttons fire their click event whenever their state changes (also
// when code sets it); ChangerCocheSansClic sets a state without it. A panel
// edit shows a text and is clicked to edit it in place (the click handler
// runs the input over RectangleTexte).
//
//   auto* port = new TOvPanelEdit(page);
//   port->SurClic = [&] { SaisirPortTCP(...); };
//   ChangerCocheSansClic(caseACocher, true);   // SurClic stays silent
//
// Main thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QString>

#include <cstdint>
#include <functional>


namespace orvane {

// A control over which an in-place input is laid: where the input goes.
class IControleFacadeEdition {
 public:
  // Kinds of input asked for.
  static constexpr int32_t kGenreTexte = 0;
  static constexpr int32_t kGenreHeure = 2;
  virtual ~IControleFacadeEdition() = default;
  // The input's rectangle, in the control's own coordinates.
  virtual QRect RectangleTexte(int32_t genre) = 0;
};

class TOvEdit : public QLineEdit {
 public:
  explicit TOvEdit(QWidget* parent = nullptr);
  QString Text() const { return text(); }
  void SetText(const QString& texte) { setText(texte); }
  // 0: no limit.
  int32_t MaxLength() const;
  void SetMaxLength(int32_t longueur);
};

// The masked password edit.
class TOvEditPassword : public TOvEdit {
 public:
  explicit TOvEditPassword(QWidget* parent = nullptr);
};

class TOvLabel : public QLabel {
 public:
  explicit TOvLabel(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void SetCaption(const QString& texte);
  void SetWordWrap(bool valeur) { setWordWrap(valeur); }
  // Underlined in the link colour, with a pointing hand; SurClic runs on a
  // left click.
  void SetHypertexte(bool valeur);
  bool Hypertexte() const { return FHypertexte; }
  // Fits its size to its caption at each change.
  void SetAutoSize(bool valeur);
  bool AutoSize() const { return FAutoSize; }
  // The caption written bottom to top.
  void SetVertical(bool valeur);
  bool Vertical() const { return FVertical; }
  QSize sizeHint() const override;
  std::function<void()> SurClic;

 protected:
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  bool FHypertexte = false;
  bool FAutoSize = false;
  bool FVertical = false;
};

// A button with a modal result: clicked in a dialog, it ends the dialog
// with that result. The cancel role makes Escape click it (set it once the
// button is in its window).
class TOvButton : public QPushButton {
 public:
  explicit TOvButton(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void SetCaption(const QString& texte) { setText(texte); }
  void SetDefault(bool valeur) { setDefault(valeur); }
  void SetCancel(bool valeur);
  bool Cancel() const { return FCancel; }
  void SetModalResult(int32_t resultat) { FModalResult = resultat; }
  int32_t ModalResult() const { return FModalResult; }
  // Buttons of one group share their width in their form's layout.
  void SetGroupeAlignement(int32_t groupe) { FGroupeAlignement = groupe; }
  int32_t GroupeAlignement() const { return FGroupeAlignement; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  bool FCancel = false;
  int32_t FModalResult = 0;
  int32_t FGroupeAlignement = 0;
};

class TOvCheckBox : public QCheckBox {
 public:
  explicit TOvCheckBox(QWidget* parent = nullptr);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool valeur) { setChecked(valeur); }
  QString Caption() const { return text(); }
  void SetCaption(const QString& texte) { setText(texte); }
  // Runs at each change of state.
  std::function<void()> SurClic;
};

class TOvRadioButton : public QRadioButton {
 public:
  explicit TOvRadioButton(QWidget* parent = nullptr);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool valeur) { setChecked(valeur); }
  QString Caption() const { return text(); }
  void SetCaption(const QString& texte) { setText(texte); }
  // Runs at each change of state.
  std::function<void()> SurClic;
};

class TOvGroupBox : public QGroupBox {
 public:
  explicit TOvGroupBox(QWidget* parent = nullptr);
  QString Caption() const { return title(); }
  void SetCaption(const QString& texte) { setTitle(texte); }
};

// A group box with a check box in its title: its caption is the check
// box's; the contents follow the box's state.
class TOvCheckBoxGroupBox : public QGroupBox {
 public:
  explicit TOvCheckBoxGroupBox(QWidget* parent = nullptr);
  QString Caption() const { return title(); }
  void SetCaption(const QString& texte) { setTitle(texte); }
  bool CBChecked() const { return isChecked(); }
  void SetCBChecked(bool valeur) { setChecked(valeur); }
  // Runs when the user clicks the check box.
  std::function<void()> SurClicCheckBox;
};

class TOvTrackBar : public QSlider {
 public:
  explicit TOvTrackBar(QWidget* parent = nullptr);
  int32_t Position() const { return value(); }
  void SetPosition(int32_t position) { setValue(position); }
  void SetMin(int32_t minimum) { setMinimum(minimum); }
  void SetMax(int32_t maximum) { setMaximum(maximum); }
};

// A combo box whose items may be drawn by the form and whose drop-down
// list may ask for a width of its own.
class TOvComboBox : public QComboBox {
 public:
  explicit TOvComboBox(QWidget* parent = nullptr);
  // Draws an item; null: the usual drawing.
  std::function<void(QPainter* peintre, const QRect& rectangle, int32_t index, bool selectionne)> SurDessinerItem;
  // The width an item needs; null: the usual one. The list is as wide as
  // its widest item.
  std::function<int32_t(int32_t index)> SurLargeurItem;
  int32_t ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int32_t index) { setCurrentIndex(index); }
  void showPopup() override;
};

class TOvListBox : public QListWidget {
 public:
  explicit TOvListBox(QWidget* parent = nullptr);
  int32_t ItemIndex() const { return currentRow(); }
  void SetItemIndex(int32_t index) { setCurrentRow(index); }
};

// A panel that shows a text and is clicked to edit it in place.
class TOvPanelEdit : public QFrame, public IControleFacadeEdition {
 public:
  explicit TOvPanelEdit(QWidget* parent = nullptr);
  QString Text() const { return FTexte; }
  void SetText(const QString& texte);
  void SetHint(const QString& hint) { setToolTip(hint); }
  // The inner rectangle, whatever the kind.
  QRect RectangleTexte(int32_t genre) override;
  // Runs on a left click (and on Enter or Space while focused).
  std::function<void()> SurClic;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  QString FTexte;
};

// The memo of the dialogs: plain text up to its maximum length (0: none).
class TOvSpellRichEdit : public QPlainTextEdit {
 public:
  explicit TOvSpellRichEdit(QWidget* parent = nullptr);
  QString Text() const { return toPlainText(); }
  void SetText(const QString& texte);
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t longueur);

 private:
  void Tronquer();
  int32_t FMaxLength = 0;
};

// Sets the state of the check box or radio button with its click event
// silent meanwhile.
void ChangerCocheSansClic(TOvCheckBox* caseACocher, bool coche);
void ChangerCocheSansClic(TOvRadioButton* bouton, bool coche);

}  // namespace orvane
