#include "ui/forms/dialogues/messages_ncheckbox.h"

namespace orvane {

TOvSkinBoiteDeDialogueNCheckBox::TOvSkinBoiteDeDialogueNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons,
                                                                 const QString& titre)
    : TOvBoiteDeDialogueGenerale(proprietaire, boutons, titre, FrameNCheck()) {
  PossederContenu();
  LierNCheckBox(this);
  InitialiserType();
}

TOvSkinBoiteDeDialogueNCheckBox::~TOvSkinBoiteDeDialogueNCheckBox() { DelierNCheckBox(); }

TOvConfirmationNCheckBox::TOvConfirmationNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons)
    : TOvConfirmation(proprietaire, boutons, FrameNCheck()) {
  PossederContenu();
  LierNCheckBox(this);
}

TOvConfirmationNCheckBox::~TOvConfirmationNCheckBox() { DelierNCheckBox(); }

TOvInformationNCheckBox::TOvInformationNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons)
    : TOvInformation(proprietaire, FrameNCheck()) {
  PossederContenu();
  LierNCheckBox(this);
  if ((boutons & ~BD(OvBFermer)) != 0) SetBoutons(boutons | BD(OvBFermer));
}

TOvInformationNCheckBox::~TOvInformationNCheckBox() { DelierNCheckBox(); }

}  // namespace orvane
