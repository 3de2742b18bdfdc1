#include "ui/forms/dialogues/messages_avec_delai.h"

#include "ui/forms/dialogues/boites_dialogue.h"

#include <QTimer>

namespace orvane {

TOvCustomDelai::TOvCustomDelai(TOvCustomBoiteDeDialogue* boite) : QObject(boite), FBoite(boite) {}

TOvCustomDelai::~TOvCustomDelai() { FBoite = nullptr; }

int32_t TOvCustomDelai::GetDelai() const { return FMinuterie ? FMinuterie->interval() : 0; }

void TOvCustomDelai::SetDelai(int32_t delai) {
  if (!FBoite) return;
  if (delai == 0) {
    delete FMinuterie;
    FMinuterie = nullptr;
    return;
  }
  if (!FMinuterie) {
    FMinuterie = new QTimer(this);
    connect(FMinuterie, &QTimer::timeout, this, [this] { FermerSurDelai(); });
  }
  FMinuterie->stop();
  FMinuterie->setInterval(delai);
  FMinuterie->start();
}

void TOvCustomDelai::FermerSurDelai() {
  if (!FBoite) return;
  // Only a box in its modal show is closed: one waiting in the pending
  // messages is closed by the next tick after it shows.
  if (FBoite->isVisible() && FBoite->testAttribute(Qt::WA_ShowModal)) FBoite->SetModalResult(kResultatOk);
}

TOvSkinBoiteDeDialogueNCheckBoxAvecDelai::TOvSkinBoiteDeDialogueNCheckBoxAvecDelai(QWidget* proprietaire,
                                                                                   TOvBDBoutons boutons,
                                                                                   const QString& titre)
    : TOvSkinBoiteDeDialogueNCheckBox(proprietaire, boutons, titre) {
  InitialiserType();
}

void TOvSkinBoiteDeDialogueNCheckBoxAvecDelai::InitialiserType() {
  TOvSkinBoiteDeDialogueNCheckBox::InitialiserType();
  CreerDelai(this);
}

TOvConfirmationNCheckBoxAvecDelai::TOvConfirmationNCheckBoxAvecDelai(QWidget* proprietaire, TOvBDBoutons boutons)
    : TOvConfirmationNCheckBox(proprietaire, boutons) {
  InitialiserType();
}

void TOvConfirmationNCheckBoxAvecDelai::InitialiserType() {
  TOvConfirmationNCheckBox::InitialiserType();
  CreerDelai(this);
}

TOvInformationNCheckBoxAvecDelai::TOvInformationNCheckBoxAvecDelai(QWidget* proprietaire, TOvBDBoutons boutons)
    : TOvInformationNCheckBox(proprietaire, boutons) {
  InitialiserType();
}

void TOvInformationNCheckBoxAvecDelai::InitialiserType() {
  TOvInformationNCheckBox::InitialiserType();
  CreerDelai(this);
}

}  // namespace orvane
