// The frame in which the administrator types the address that a test mail
// goes to: a word-wrapped label over an edit, the edit focused when shown.
// The dialog that holds it carries the title; the frame paints no caption of
// its own over its controls.
//
//   auto* frame = new TFrameSaisieAdresseEMail(parent);
//   frame->SetAdresse(adresseRefusee);   // shown in red
//   const QString adresse = frame->GetAdresse();
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "mail/envoi/test_parametres_smtp.h"
#include "ui/forms/fiches/cadre.h"

#include <QString>

namespace orvane {

class TOvEdit;
class TOvLabel;

class TFrameSaisieAdresseEMail : public TOvSkinFrame {
 public:
  explicit TFrameSaisieAdresseEMail(QWidget* owner = nullptr);

  QString GetAdresse() const;
  // A non-empty text is shown in the edit in red; an empty one changes nothing.
  void SetAdresse(const QString& adresse);

  TOvEdit* Edit() const { return FEdit; }
  TOvLabel* Libelle() const { return FLibelle; }

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  TOvLabel* FLibelle;
  TOvEdit* FEdit;
};

}  // namespace orvane
