// The spin edit: a numeric edit with two small buttons at its right, up
// and down, that step the value (with auto-repeat while held). The value
// properties are those of the inner edit; Escape, Enter and Tab typed in it
// reach ToucheValidation, which the calendar's spin edit overrides.
//
//   auto* spin = new TOvSpinEdit(page);
//   spin->SetMaxValue(10);
//   spin->OnUpButtonClick = [&](QObject*) { ... };   // only when the value moved
//
// Main thread only.
#pragma once

#include "ui/controls/edit_numerique.h"

#include <QWidget>

namespace orvane {

class TFlatHelper;
class TOvSpinEdit;

// The inner edit of a spin edit: hands the validation keys to it.
class TOvSpinNumericEdit : public TOvNumericEdit {
 public:
  using TOvNumericEdit::TOvNumericEdit;

 protected:
  void ToucheValidationRecue(int touche) override;
};

class TOvSpinEdit : public QWidget {
 public:
  using TKeyEvent = std::function<void(QObject* sender, int touche)>;

  explicit TOvSpinEdit(QWidget* parent = nullptr);

  TOvSpinNumericEdit* Edit() const { return FEdit; }
  TFlatHelper* BoutonHaut() const { return FHaut; }
  TFlatHelper* BoutonBas() const { return FBas; }

  double MinValue() const { return FEdit->MinValue(); }
  void SetMinValue(double valeur) { FEdit->SetMinValue(valeur); }
  double MaxValue() const { return FEdit->MaxValue(); }
  void SetMaxValue(double valeur) { FEdit->SetMaxValue(valeur); }
  double Value() const { return FEdit->GetValue(); }
  void SetValue(double valeur) { FEdit->SetValue(valeur); }
  TypeValueType ValueType() const { return FEdit->ValueType(); }
  void SetValueType(TypeValueType type) { FEdit->SetValueType(type); }
  TypePrecision Decimal() const { return FEdit->Decimal(); }
  void SetDecimal(TypePrecision decimal) { FEdit->SetDecimal(decimal); }
  double Increment() const { return FEdit->Increment; }
  void SetIncrement(double increment) { FEdit->Increment = increment; }
  int32_t MaxLength() const { return FEdit->MaxLength(); }
  void SetMaxLength(int32_t longueur) { FEdit->SetMaxLength(longueur); }
  bool ReadOnly() const { return FEdit->ReadOnly(); }
  void SetReadOnly(bool valeur) { FEdit->SetReadOnly(valeur); }

  // Called by the inner edit for Escape, Enter and Tab; nothing here.
  virtual void ToucheValidation(int touche);

  // Sender: the inner edit.
  TNotifyEvent OnChange;
  TNotifyEvent OnEditEnter;
  TNotifyEvent OnEditExit;
  TKeyEvent OnEditKeyDown;
  TKeyEvent OnEditKeyPress;
  TKeyEvent OnEditKeyUp;
  // Sender: the button clicked, or the spin edit when the keys stepped.
  TNotifyEvent OnUpButtonClick;
  TNotifyEvent OnDownButtonClick;

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Disposer();
  void Cliquer(bool haut);

  TOvSpinNumericEdit* FEdit;
  TFlatHelper* FHaut;
  TFlatHelper* FBas;
};

}  // namespace orvane
