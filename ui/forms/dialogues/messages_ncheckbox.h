// The message boxes whose content is the message frame (TFrameNCheckBox):
// a general box, a confirmation and an information box that show a text as
// HTML with optional named check boxes, radio buttons or choice buttons and
// a bottom check box. The simple-message service makes them for every
// message without a content of its own; callers fill them through
// INCheckBoxable and read the states after the show.
//
//   TOvConfirmationNCheckBox boite(FicheParentePourDialogue(), BD(OvBYes) | BD(OvBNo));
//   boite.SetTitreMessage(u"Suppression"_qs);
//   boite.SetTexteMessage(u"Supprimer les trois cours ?"_qs);
//   boite.SetTexteCheckBoxBas(u"Ne plus poser la question"_qs);
//   boite.Afficher(true);
//   if (boite.ResultatModalBouton() == kResultatOui && boite.GetCheckBoxBasChecked()) ...
//
// Each box owns its frame. Main thread only.
#pragma once

#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/dialogues/boites_message.h"
#include "ui/forms/dialogues/cadre_ncheckbox.h"

#include <QString>

namespace orvane {

// A general box (its caption the title given) holding the frame.
class TOvSkinBoiteDeDialogueNCheckBox : public TAvecNCheckBox, public TOvBoiteDeDialogueGenerale {
 public:
  TOvSkinBoiteDeDialogueNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre);
  ~TOvSkinBoiteDeDialogueNCheckBox() override;

  // The kind's settings: none here. A class that overrides it runs it at
  // the end of its own constructor too (C++ reaches only this one here).
  virtual void InitialiserType() {}
};

// A confirmation box ("Confirmation - " and the application's title)
// holding the frame, with the buttons of the set.
class TOvConfirmationNCheckBox : public TAvecNCheckBox, public TOvConfirmation {
 public:
  TOvConfirmationNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons);
  ~TOvConfirmationNCheckBox() override;
};

// An information box ("Information - " and the application's title)
// holding the frame, with the buttons of the set and "&Fermer"; queued by
// default.
class TOvInformationNCheckBox : public TAvecNCheckBox, public TOvInformation {
 public:
  explicit TOvInformationNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons = 0);
  ~TOvInformationNCheckBox() override;
};

}  // namespace orvane
