// The language dialog: a thin window over TChoixLangue. "&Valider" stays
// disabled while no line is selected; validating writes the choice for the
// next start and shows the message that says so.
//
//   TFicheChoixLangue fiche(DefinitionsLangues(), nomApplication, programme);
//   fiche.exec();
//
// Main thread only.
#pragma once

#include "application/langues/choix_langue.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace orvane {

class TFicheChoixLangue : public QDialog {
 public:
  TFicheChoixLangue(TypeDefinitionsLangues definitions, const QString& nomApplication, const QString& programme,
                    QWidget* parent = nullptr);

  QLabel* LabelExplication() const { return FLabelExplication; }
  QComboBox* CBLangues() const { return FCBLangues; }
  QPushButton* BtnValider() const { return FBtnValider; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }

 private:
  void Valider();

  TChoixLangue FChoix;
  QLabel* FLabelExplication;
  QComboBox* FCBLangues;
  QPushButton* FBtnValider;
  QPushButton* FBtnAnnuler;
};

// Shows the dialog modally for the running program; installed as the
// application's language dialog by InstallerFicheChoixLangue.
void AfficherFicheChoixLangue();
void InstallerFicheChoixLangue();

}  // namespace orvane
