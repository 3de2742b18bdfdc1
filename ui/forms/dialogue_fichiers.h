// The local file dialogs (TOvDialogueFichiers): a file to open, and a file
// to save with a group of check boxes, over QFileDialog. The callers pass
// their options as the kOptionDialogue* bits (application/gui_choix_fichier.h)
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

class QWidget;

namespace orvane {

OV_TEXTE_RESSOURCE(SFichierLocalInexistant, "Le fichier « %s » n'existe pas.");
OV_TEXTE_RESSOURCE(SDossierLocalInexistant, "Le dossier « %s » n'existe pas.");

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

class TOvDialogueFichiers {
 public:
  // The file-open dialog. nom: in, the proposed path (its folder is the
  // initial one when none is given); out, the chosen path. extensionDefaut
  // (without its dot) is given to a name typed without one.
  static bool ChoisirFichier(QString& nom, const QString& filtre, const QString& extensionDefaut,
                             const QString& dossierInitial, const QString& titre, const QString& libelleBouton,
                             uint32_t options, QWidget* proprietaire);
  // The file-save dialog with a group of check boxes under the given
  // title: their captions, and their states in and out (kept as they were
  // when the user cancels). Always the dialog of the toolkit, not the
  // desktop's, so that the boxes can be added.
  static bool ChoisirFichierPourSauvegardeAvecBoitesACocher(QString& nom, const QString& filtre,
                                                            const QString& extensionDefaut,
                                                            const QString& titreGroupe, const QStringList& libelles,
                                                            std::vector<bool>& etats, const QString& dossierInitial,
                                                            const QString& titre, uint32_t options,
                                                            QWidget* proprietaire);
  // The file-save dialog.
  static bool ChoisirFichierPourSauvegarde(QString& nom, const QString& filtre, const QString& extensionDefaut,
                                           const QString& dossierInitial, const QString& titre,
                                           const QString& libelleBouton, uint32_t options, QWidget* proprietaire);
  // The folder dialog; repertoire: in, the initial folder; out, the chosen one.
  static bool ChoisirRepertoire(QString& repertoire, const QString& titre, const QString& libelleBouton,
                                uint32_t options, QWidget* proprietaire);
};

}  // namespace orvane
