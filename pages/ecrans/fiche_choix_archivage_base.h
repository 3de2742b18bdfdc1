// The archive dialog of the banner's "Fabriquer une archive" command
// (TChoixArchivageBase): the base to archive (the current one, or another
// file of this machine), enciphered or compressed, then the archive's name
// and its annex kinds in the save dialog. ChoisirArchivageBaseEcran shows
// it over the main form; InstallerPages installs it for the base-file
// manager (pages/bases/choix_archivage_base.h).
//
//   TypeChoixArchivage choix;
//   if (ChoisirArchivageBaseEcran(POV_VELMO, baseChargee, choix)) ...
//
// Main thread only.
#pragma once

#include "pages/bases/choix_archivage_base.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvane {

class TChoixArchivageBase : public TOvSkinForm {
 public:
  // baseActuelle: the loaded base's full name (empty: none).
  TChoixArchivageBase(TypeProduitOrvane produit, const QString& baseActuelle, QWidget* proprietaire = nullptr);

  // The open dialog of another base: name in and out; the local dialog by default.
  std::function<bool(QString& nom, const QString& filtre, const QString& extension, const QString& dossier)>
      ChoisirFichierBase;
  // The save dialog of the archive with its boxes; the local dialog by default.
  std::function<bool(QString& nom, const TypeFichiersAnnexesArchives& offerts, TypeFichiersAnnexesArchives& choisis,
                     const QString& filtre, const QString& extension)>
      ChoisirFichierArchive;

  // What the form does at its activation: the current-base choices shown
  // only with a current base, which is then checked, else the other.
  void Activer();
  // "Archiver" enabled for an existing file of this machine.
  void MettreAJourBtnArchiver();
  void RadioBaseActuelleClick();
  void RadioAutreBaseClick();
  void BtnChoixAutreBaseClick();
  // The save dialog; cancelled: the form stays open.
  void BtnArchiverClick();

  const TypeChoixArchivage& Resultat() const { return FResultat; }
  QRadioButton* RadioBaseActuelle() const { return FRadioBaseActuelle; }
  QRadioButton* RadioAutreBase() const { return FRadioAutreBase; }
  QRadioButton* RadioChiffree() const { return FRadioChiffree; }
  QRadioButton* RadioCompressee() const { return FRadioCompressee; }
  QLineEdit* EditBaseActuelle() const { return FEditBaseActuelle; }
  QLineEdit* EditAutreBase() const { return FEditAutreBase; }
  QPushButton* BtnArchiver() const { return FBtnArchiver; }
  QPushButton* BtnChoixAutreBase() const { return FBtnChoixAutreBase; }
  QGroupBox* GroupBoxChoixDeLaBase() const { return FGroupBoxChoixDeLaBase; }
  QGroupBox* GroupBoxChoixType() const { return FGroupBoxChoixType; }

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  // The other base's text, leading blanks removed.
  QString TexteAutreBase() const;

  TypeProduitOrvane FProduit;
  QString FBaseActuelle;
  TypeChoixArchivage FResultat;

  QGroupBox* FGroupBoxChoixDeLaBase;
  QRadioButton* FRadioBaseActuelle;
  QLineEdit* FEditBaseActuelle;
  QRadioButton* FRadioAutreBase;
  QLineEdit* FEditAutreBase;
  QPushButton* FBtnChoixAutreBase;
  QGroupBox* FGroupBoxChoixType;
  QRadioButton* FRadioChiffree;
  QRadioButton* FRadioCompressee;
  QPushButton* FBtnArchiver;
  QPushButton* FBtnAnnuler;
};

// ChoisirArchivageBase's dialog: modal over the main form; true with the choice when validated.
bool ChoisirArchivageBaseEcran(TypeProduitOrvane produit, const QString& baseActuelle, TypeChoixArchivage& choix);

}  // namespace orvane
