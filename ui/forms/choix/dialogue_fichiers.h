// The local file dialogs (TOvDialogueFichiers): a file to open, a file to
// save (with a group of check boxes, or in a folder prepared for it), a
// folder, over QFileDialog in its own, non-native form. The callers pass
// their options as the kOptionDialogue* bits (application/services/gui_choix_fichier.h)
// and the filter text of TypeDefinitionsFiltre::ConstruireChaineFiltre;
// ReglagesDialogueFichier is the one table that turns the bits into the
// dialog's settings, FiltresNomsDialogue the filter text into name filters,
// VerifierChoixDialogueFichier the checks of a chosen path, all without a
// window.
//
//   QString nom = u"/srv/sauv/base.sauv"_qs;
//   if (TOvDialogueFichiers::ChoisirFichier(nom, filtres.ConstruireChaineFiltre(), u"sauv"_qs,
//                                           u"/srv/sauv"_qs, titre, QString(), 0x30C, nullptr)) ...
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QCheckBox;
class QWidget;

namespace orvane {

OV_TEXTE_RESSOURCE(SFichierLocalInexistant, "Le fichier « %s » n'existe pas.");
OV_TEXTE_RESSOURCE(SDossierLocalInexistant, "Le dossier « %s » n'existe pas.");
OV_TEXTE_RESSOURCE(SFichiersDeType, "Fichiers");
OV_TEXTE_RESSOURCE(SEnregistrerLesFichiers, "Enregistrer les fichiers");
OV_TEXTE_RESSOURCE(SSous, "sous");

// What the option bits ask of a file dialog.
struct TypeReglagesDialogueFichier {
  QFileDialog::FileMode Mode = QFileDialog::AnyFile;
  QFileDialog::AcceptMode Acceptation = QFileDialog::AcceptOpen;
  // The chosen file's folder must exist.
  bool CheminDoitExister = false;
  // The chosen file must exist.
  bool FichierDoitExister = false;
  // Replacing an existing file is asked first (save mode).
  bool ConfirmerEcrasement = false;
  bool FichiersCaches = false;
  // Several files may be chosen (open mode; the first is answered).
  bool PlusieursFichiers = false;
  // Links are shown as they are, not followed.
  bool LiensNonSuivis = false;

  bool operator==(const TypeReglagesDialogueFichier&) const = default;
};

// The settings of the options for an open (sauvegarde false) or a save
// dialog. The bits of the read-only box, of the current folder, of no
// validation, of the creation question and of resizing ask nothing here
// (no read-only box, the current folder never changes, the dialogs are
// always resizable).
TypeReglagesDialogueFichier ReglagesDialogueFichier(uint32_t options, bool sauvegarde);

// The settings given to the dialog.
void AppliquerReglagesDialogueFichier(QFileDialog& dialogue, const TypeReglagesDialogueFichier& reglages);

// The name filters of a filter text ("label|masks|label|masks..."): each
// label without its own bracketed masks, followed by its masks separated by
// blanks in brackets ("Sauvegardes (*.sauv *.bak)").
QStringList FiltresNomsDialogue(const QString& chaineFiltre);

// The checks of a chosen local path: an error text, or empty when it may be taken.
QString VerifierChoixDialogueFichier(const QString& chemin, const TypeReglagesDialogueFichier& reglages);

// What EnregistrerLeFichierSous gives its save dialog for an extension
// ("pdf") and a mask (".pdf").
struct TypeParametresEnregistrerSous {
  uint32_t Options = 0;
  QString Filtre;
  QString Titre;
  bool operator==(const TypeParametresEnregistrerSous&) const = default;
};
TypeParametresEnregistrerSous ParametresEnregistrerLeFichierSous(bool confirmationEcrasement, const QString& extension,
                                                                 const QString& masque);

// The save dialog with a group of check boxes under its file view (the
// toolkit's own dialog, which can hold them): the boxes are added before it
// runs and their states read back after it, whatever the answer.
class TCheckBoxSaveDialog : public QFileDialog {
 public:
  TCheckBoxSaveDialog(QWidget* parent, const QString& titre);

  // The group's title; empty: the boxes stand without a frame.
  void SetTitreGroupe(const QString& titre) { FTitreGroupe = titre; }
  void AjouterCaseACocher(const QString& texte, bool coche);
  bool EstCochee(qsizetype position) const;
  qsizetype NombreCases() const { return static_cast<qsizetype>(FCases.size()); }

  int exec() override;

 private:
  struct TCaseACocher {
    QString Texte;
    bool Checked = false;
  };
  void ConstruireGroupe();

  std::vector<TCaseACocher> FCases;
  std::vector<QCheckBox*> FBoites;
  QString FTitreGroupe;
  bool FGroupeConstruit = false;
};

class TOvDialogueFichiers {
 public:
  // The file-open dialog, modal over proprietaire (FicheParentePourDialogue
  // when null). nom: in, the proposed path (its folder is the initial one;
  // dossierInitial when it has none); out, the chosen path. extensionDefaut
  // (its dot taken off) is given to a name typed without one. Empty title
  // and button caption keep the dialog's own.
  static bool ChoisirFichier(QString& nom, const QString& filtre, const QString& extensionDefaut,
                             const QString& dossierInitial, const QString& titre, const QString& libelleBouton,
                             uint32_t options, QWidget* proprietaire);
  // The file-save dialog with a group of check boxes under the given title
  // (no group when empty): one box per caption, checked as etats says; on
  // OK etats receives the boxes' states, on cancel it is left as it was.
  // Captions and states of different counts answer false, showing nothing.
  static bool ChoisirFichierPourSauvegardeAvecBoitesACocher(QString& nom, const QString& filtre,
                                                            const QString& extensionDefaut, const QString& titreGroupe,
                                                            const QStringList& libelles, std::vector<bool>& etats,
                                                            const QString& dossierInitial, const QString& titre,
                                                            uint32_t options, QWidget* proprietaire);
  // The file-save dialog, as ChoisirFichier.
  static bool ChoisirFichierPourSauvegarde(QString& nom, const QString& filtre, const QString& extensionDefaut,
                                           const QString& dossierInitial, const QString& titre,
                                           const QString& libelleBouton, uint32_t options, QWidget* proprietaire);
  // The folder dialog (existing folders only); repertoire: in, the initial
  // folder; out, the chosen one with a trailing "/". With
  // actualiserDossierCourant the chosen folder becomes the process's
  // current folder.
  static bool ChoisirRepertoire(QString& repertoire, const QString& titre, const QString& libelleBouton,
                                QWidget* proprietaire, bool actualiserDossierCourant);
  // The save dialog of a file to make (the PDF target): nomFichier becomes
  // a plain ASCII name; repertoire is created when missing (else the data
  // folder of the extension stands for it) and proposed. On OK repertoire
  // is the chosen file's folder (no trailing "/") and nomFichier its name
  // without extension; on cancel repertoire is empty. A folder created
  // here and not chosen is removed again. Any error answers false.
  static bool EnregistrerLeFichierSous(QString& repertoire, QString& nomFichier, bool confirmationEcrasement,
                                       const QString& extension, const QString& masque);
  // Deletes the file; false when it does not exist or cannot be deleted.
  static bool SupprimerFichierExistant(const QString& nomFichier);
  // The folder in the desktop's file manager.
  static void OuvertureExplorateur(const QString& repertoire);
};

}  // namespace orvane
