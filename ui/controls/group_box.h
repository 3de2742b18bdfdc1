// The framed groups of the forms. TOvGroupBox paints its own colour, then
// its frame and caption; it keeps 5 pixels of padding inside and hands its
// enabled state down to every control inside it (GestionActivation, then
// SurActivation once enabled). TOvCheckBoxGroupBox carries a check box as
// its title: the frame's caption is blank space under it; the check box
// does not enable or disable the children itself, forms do that in
// OnCBClick, usually through the group box's SetEnabled.
//
//   auto* proxy = new TOvCheckBoxGroupBox(page);
//   proxy->SetCaption(u"Utiliser un &proxy"_qs);
//   proxy->SetOnCBClick([proxy] { proxy->Adresse()->setEnabled(proxy->CBChecked()); });
//   proxy->SetCBCheckedSansClic(true);
//
// The group box is never Qt-checkable. Main thread only.
#pragma once

#include "ui/controls/case_a_cocher.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/aides_affichage.h"

#include <QGroupBox>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

namespace orvane {

class TOvCustomGroupBox : public QGroupBox, public IClientRectAtypique, public ITransmetteurActivable {
 public:
  explicit TOvCustomGroupBox(QWidget* parent = nullptr);

  virtual QString Caption() const { return title(); }
  // The caption; the aligned children follow the caption band.
  virtual void SetCaption(const QString& texte);
  // Sets the enabled state; with GestionActivation every control inside
  // takes it as well (a walk that stops at containers handing it down
  // themselves), and SurActivation runs once they are enabled.
  void SetEnabled(bool valeur) { setEnabled(valeur); }
  bool GestionActivation = true;

  // The area the children use: the whole box less the frame, the caption
  // band (one text line; none without a caption) and the padding.
  QRect RectangleClientUtile() const override;
  // The inner rectangle with its right edge moved by its left and its
  // bottom by its top (its top is the inset callers read).
  QRect RectangleInterieurDecale() const;
  // Sizes the box so that its inner area gets the height; nothing when the
  // box stretches to its parent's height (alLeft, alRight, alClient).
  void SetHauteurContenu(int32_t hauteur);
  // SetHauteurContenu with the height the visible children need.
  void AjusterHauteur();

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  TNotifyEvent GetSurActivationB() override { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivationB(const TNotifyEvent& evenement) override { FTransmetteur.SetSurActivationB(evenement); }
  // The descendants take the state (nested boxes hand it down themselves),
  // then SurActivation runs when enabled.
  void MAJActivationDesDescandants(bool activation) override;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  // The box's rectangle less the frame, the caption band and the padding.
  virtual QRect AdjustClientRect(QRect rectangle) const;

 private:
  // Hands the box's own enabled state down when it changed.
  void ActivationPropre();

  TOvTransmetteurActivation FTransmetteur;
  // The box's own enabled state (not its parent's) at the last change.
  bool FActif = true;
};

class TOvGroupBox : public TOvCustomGroupBox {
 public:
  explicit TOvGroupBox(QWidget* parent = nullptr) : TOvCustomGroupBox(parent) {}
};

class TOvCustomCheckBoxGroupBox : public TOvCustomGroupBox {
 public:
  explicit TOvCustomCheckBoxGroupBox(QWidget* parent = nullptr);

  // The title check box's caption; the frame's own caption becomes as many
  // spaces as the check box's width takes.
  QString Caption() const override;
  void SetCaption(const QString& texte) override;
  bool CBChecked() const { return FCheckBox->Checked(); }
  // Runs OnCBClick when the state changes.
  void SetCBChecked(bool valeur) { FCheckBox->SetChecked(valeur); }
  TCheckBoxState CBState() const { return FCheckBox->State(); }
  void SetCBState(TCheckBoxState etat) { FCheckBox->SetState(etat); }
  bool CBAllowGrayed() const { return FCheckBox->AllowGrayed(); }
  void SetCBAllowGrayed(bool valeur) { FCheckBox->SetAllowGrayed(valeur); }
  // The state without OnCBClick, then a repaint.
  void SetCBCheckedSansClic(bool valeur);
  int32_t Tag() const { return FTag; }
  // Given to the box and to its check box.
  void SetTag(int32_t valeur);
  TOvCheckBox* CheckBox() const { return FCheckBox; }
  // The check box's click.
  const std::function<void()>& OnCBClick() const { return FCheckBox->SurClic; }
  void SetOnCBClick(std::function<void()> clic) { FCheckBox->SurClic = std::move(clic); }

 private:
  TOvCheckBox* FCheckBox;
  int32_t FTag = 0;
};

class TOvCheckBoxGroupBox : public TOvCustomCheckBoxGroupBox {
 public:
  explicit TOvCheckBoxGroupBox(QWidget* parent = nullptr) : TOvCustomCheckBoxGroupBox(parent) {}
};

}  // namespace orvane
