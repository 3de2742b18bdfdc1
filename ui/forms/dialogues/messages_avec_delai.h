// Self-closing message boxes: the ordinary boxes with check boxes, closed by
// a timer once their delay is over when nobody answered (a success notice
// left ten seconds, say). The box shows no countdown. A delay counts from
// the call that sets it, not from the show; a new delay restarts the wait;
// 0 takes the timer away. A box closed by its delay answers the result of
// the button clicked before, normally none: 0.
//
//   TOvInformationNCheckBoxAvecDelai boite(FicheParentePourDialogue(), 0);
//   boite.SetTexteMessage(u"Sauvegarde terminée."_qs);
//   dynamic_cast<IDelai*>(&boite)->SetDelai(10'000);
//   boite.Afficher(true);
//
// Main thread only: the timer fires on the main loop, the box's own modal
// loop included.
#pragma once

#include "foundation/base/guid.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

class QTimer;

namespace orvane {

class TOvCustomBoiteDeDialogue;

// The delay of a self-closing box. Counts no reference on the box.
class IDelai {
 public:
  static constexpr TGUID IID = TGUID::Parse("{DB79A92D-6C78-4E8C-AA51-07D518D650BC}");

  // The timer's interval in milliseconds; 0 without a timer.
  virtual int32_t GetDelai() const = 0;
  // Starts (again) the wait of that many milliseconds from now; 0 takes the
  // timer away.
  virtual void SetDelai(int32_t delai) = 0;
  // What the timer runs when the delay is over; may be called directly.
  virtual void FermerSurDelai() = 0;

 protected:
  ~IDelai() = default;
};

// The delay of one box, owned by it. The timer is not stopped when it
// fires: it fires again after each further interval while the box lives,
// closing the box each time it is being shown modally.
class TOvCustomDelai : public QObject, public IDelai {
 public:
  // The box is the owner (it may be null: the component does nothing).
  explicit TOvCustomDelai(TOvCustomBoiteDeDialogue* boite);
  ~TOvCustomDelai() override;

  int32_t GetDelai() const override;
  // Nothing without a box.
  void SetDelai(int32_t delai) override;
  // Closes the box with the modal result 1 when it is being shown modally
  // (a queued box not shown yet stays as it is); the closing button is
  // left as it was.
  void FermerSurDelai() override;

  TOvCustomBoiteDeDialogue* Boite() const { return FBoite; }
  QTimer* Minuterie() const { return FMinuterie; }

 private:
  QPointer<TOvCustomBoiteDeDialogue> FBoite;
  QTimer* FMinuterie = nullptr;
};

// What the self-closing boxes share: IDelai handed to their delay
// component, made when the box takes its kind's settings.
class TAvecDelai : public IDelai {
 public:
  int32_t GetDelai() const override { return FDelai ? FDelai->GetDelai() : 0; }
  void SetDelai(int32_t delai) override {
    if (FDelai) FDelai->SetDelai(delai);
  }
  void FermerSurDelai() override {
    if (FDelai) FDelai->FermerSurDelai();
  }
  TOvCustomDelai* Delai() const { return FDelai; }

 protected:
  ~TAvecDelai() = default;
  // Once per box (InitialiserType may run again).
  void CreerDelai(TOvCustomBoiteDeDialogue* boite) {
    if (!FDelai) FDelai = new TOvCustomDelai(boite);
  }

 private:
  QPointer<TOvCustomDelai> FDelai;  // owned by the box
};

class TOvSkinBoiteDeDialogueNCheckBoxAvecDelai : public TOvSkinBoiteDeDialogueNCheckBox, public TAvecDelai {
 public:
  TOvSkinBoiteDeDialogueNCheckBoxAvecDelai(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre);
  void InitialiserType() override;
};

class TOvConfirmationNCheckBoxAvecDelai : public TOvConfirmationNCheckBox, public TAvecDelai {
 public:
  TOvConfirmationNCheckBoxAvecDelai(QWidget* proprietaire, TOvBDBoutons boutons);
  void InitialiserType() override;
};

class TOvInformationNCheckBoxAvecDelai : public TOvInformationNCheckBox, public TAvecDelai {
 public:
  explicit TOvInformationNCheckBoxAvecDelai(QWidget* proprietaire, TOvBDBoutons boutons = 0);
  void InitialiserType() override;
};

}  // namespace orvane
