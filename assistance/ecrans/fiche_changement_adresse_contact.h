// The dialog that changes the support address of a support request (the
// support form's hidden gesture): one field for the address, "Valider" and
// "Annuler". "Valider" closes only on a well-formed address, painted red
// while it is not; "Annuler" always closes and keeps the address given.
//
//   TFicheChangementAdresseContact fiche(nullptr);
//   fiche.SetAdresse(courrier.EmailContact());
//   if (fiche.ExecuterModal() == kResultatOk) courrier.SetEmailContact(fiche.Adresse());
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

namespace orvane {

class TOvButton;
class TOvEdit;

OV_TEXTE_RESSOURCE(SCaptionChangementAdresseContact, "E-mail du destinataire :");
OV_TEXTE_RESSOURCE(SBoutonValiderAdresseContact, "Valider");
OV_TEXTE_RESSOURCE(SBoutonAnnulerAdresseContact, "Annuler");

class TFicheChangementAdresseContact : public TOvSkinForm {
 public:
  explicit TFicheChangementAdresseContact(QWidget* proprietaire);

  // The address to edit; after OK the new one.
  const QString& Adresse() const { return FAdresse; }
  void SetAdresse(const QString& adresse);

  TOvEdit* EditAdresse;
  QWidget* pnlBoutons;
  TOvButton* btnOk;
  TOvButton* btnCancel;

 protected:
  void showEvent(QShowEvent* evenement) override;
  // OK closes only on a well-formed address; any other result closes and
  // gives back the address as it was given.
  void done(int resultat) override;

 private:
  QString FAdresse;
  QString FAdresseInitiale;
};

}  // namespace orvane
