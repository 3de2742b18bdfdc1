/*
 * Runs Qt file dialogs to open a file, save one or pick a folder. Each chooser builds a dialog on
 * the stack, fills a settings record from the option bits, configures the dialog with it, then
 * hands both to Executer, which loops until the user cancels or a path passes the checks. The same
 * record drives the dialog's setup and the test of its result, so the two stay in step. The
 * caller's path and check box states are written only after a path is accepted.
 */
#include "ui/forms/dialogue_fichiers.h"

#include "application/gui_choix_fichier.h"
#include "application/message_simple.h"
#include "foundation/base/format.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Removes one leading dot at most: ".sauv" and "sauv" both give "sauv", and an empty text stays
// empty.
QString SansPoint(const QString& extension) { return extension.startsWith(u'.') ? extension.mid(1) : extension; }

// The dialog set up for the path, the filters and the options.
void Preparer(QFileDialog& dialogue, const QString& nom, const QString& filtre, const QString& extensionDefaut,
              const QString& dossierInitial, const QString& libelleBouton,
              const TypeReglagesDialogueFichier& reglages) {
  AppliquerReglagesDialogueFichier(dialogue, reglages);
  const QStringList filtres = FiltresNomsDialogue(filtre);
  if (!filtres.isEmpty()) dialogue.setNameFilters(filtres);
  dialogue.setDefaultSuffix(SansPoint(extensionDefaut));
  const QFileInfo info(nom);
  // An explicit initial folder wins. Otherwise the proposed path gives its own folder, but only
  // when it contains a slash: for a bare "base.sauv", absolutePath() would answer the process's
  // current directory.
  const QString dossier =
      !dossierInitial.isEmpty() ? dossierInitial : (nom.contains(u'/') ? info.absolutePath() : QString());
  if (!dossier.isEmpty()) dialogue.setDirectory(dossier);
  // A path ending in a slash has an empty file name, so it sets the folder without preselecting
  // anything.
  if (!info.fileName().isEmpty()) dialogue.selectFile(info.fileName());
  if (!libelleBouton.isEmpty()) dialogue.setLabelText(QFileDialog::Accept, libelleBouton);
}

// Runs the dialog until the user cancels or chooses a path that the checks
// take (each refusal shown, the dialog shown again).
bool Executer(QFileDialog& dialogue, const TypeReglagesDialogueFichier& reglages, const QString& extensionDefaut,
              QString& nom) {
  const QString extension = SansPoint(extensionDefaut);
  for (;;) {
    if (dialogue.exec() != QDialog::Accepted) return false;
    // value(0) gives an empty string for an empty list, which then counts as a cancel.
    QString choisi = dialogue.selectedFiles().value(0);
    if (choisi.isEmpty()) return false;
    // With extension "sauv", "base" and "base." both become "base.sauv", since the trailing dot is
    // dropped first; "base.v2" already has a suffix and is kept.
    if (!extension.isEmpty() && QFileInfo(choisi).suffix().isEmpty()) {
      if (choisi.endsWith(u'.')) choisi.chop(1);
      choisi += u'.' + extension;
    }
    // Checked after the extension is added, so the path tested is exactly the one returned.
    const QString erreur = VerifierChoixDialogueFichier(choisi, reglages);
    if (erreur.isEmpty()) {
      nom = choisi;
      return true;
    }
    AfficherInformation(erreur, dialogue.windowTitle());
  }
}

QWidget* Proprietaire(QWidget* proprietaire) { return proprietaire ? proprietaire : FicheParentePourDialogue(); }

}  // namespace

TypeReglagesDialogueFichier ReglagesDialogueFichier(uint32_t options, bool sauvegarde) {
  TypeReglagesDialogueFichier r;
  // Set first because the mode and the folder check below both read it.
  r.FichierDoitExister = (options & kOptionDialogueFichierDoitExister) != 0;
  r.Mode = r.FichierDoitExister ? QFileDialog::ExistingFile : QFileDialog::AnyFile;
  r.Acceptation = sauvegarde ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen;
  // An existing file lies in an existing folder.
  r.CheminDoitExister = r.FichierDoitExister || (options & kOptionDialogueCheminDoitExister) != 0;
  // The overwrite bit has no effect on an open dialog.
  r.ConfirmerEcrasement = sauvegarde && (options & kOptionDialogueConfirmerEcrasement) != 0;
  r.FichiersCaches = (options & kOptionDialogueFichiersCaches) != 0;
  return r;
}

void AppliquerReglagesDialogueFichier(QFileDialog& dialogue, const TypeReglagesDialogueFichier& reglages) {
  dialogue.setFileMode(reglages.Mode);
  dialogue.setAcceptMode(reglages.Acceptation);
  // Qt's option is the negative one, hence the inversion.
  dialogue.setOption(QFileDialog::DontConfirmOverwrite, !reglages.ConfirmerEcrasement);
  // Changes the Hidden bit alone and keeps the dialog's other filter flags.
  dialogue.setFilter(reglages.FichiersCaches ? dialogue.filter() | QDir::Hidden : dialogue.filter() & ~QDir::Hidden);
}

QStringList FiltresNomsDialogue(const QString& chaineFiltre) {
  const QStringList parties = chaineFiltre.split(u'|');
  QStringList filtres;
  // Walks label and mask pairs, so a last label without masks is dropped and an empty text gives
  // an empty list. "Sauvegardes (*.sauv)|*.sauv;*.bak" gives "Sauvegardes (*.sauv *.bak)".
  for (qsizetype i = 0; i + 1 < parties.size(); i += 2) {
    QString libelle = parties[i].trimmed();
    const qsizetype parenthese = libelle.lastIndexOf(u" ("_qs);
    if (libelle.endsWith(u')') && parenthese > 0) libelle.truncate(parenthese);
    // Both values go in with a single arg call, so a "%2" inside a label is not taken for a
    // placeholder.
    filtres << u"%1 (%2)"_qs.arg(libelle, parties[i + 1].split(u';', Qt::SkipEmptyParts).join(u' '));
  }
  return filtres;
}

QString VerifierChoixDialogueFichier(const QString& chemin, const TypeReglagesDialogueFichier& reglages) {
  const QFileInfo info(chemin);
  // The folder is tested before the file, so that a missing folder is reported as such and not as
  // a missing file.
  if (reglages.CheminDoitExister && !QFileInfo(info.absolutePath()).isDir())
    return Format(SDossierLocalInexistant, {info.absolutePath()});
  if (reglages.FichierDoitExister && !info.isFile()) return Format(SFichierLocalInexistant, {chemin});
  return QString();
}

bool TOvDialogueFichiers::ChoisirFichier(QString& nom, const QString& filtre, const QString& extensionDefaut,
                                         const QString& dossierInitial, const QString& titre,
                                         const QString& libelleBouton, uint32_t options, QWidget* proprietaire) {
  QFileDialog dialogue(Proprietaire(proprietaire), titre);
  const TypeReglagesDialogueFichier reglages = ReglagesDialogueFichier(options, false);
  Preparer(dialogue, nom, filtre, extensionDefaut, dossierInitial, libelleBouton, reglages);
  return Executer(dialogue, reglages, extensionDefaut, nom);
}

bool TOvDialogueFichiers::ChoisirFichierPourSauvegarde(QString& nom, const QString& filtre,
                                                       const QString& extensionDefaut, const QString& dossierInitial,
                                                       const QString& titre, const QString& libelleBouton,
                                                       uint32_t options, QWidget* proprietaire) {
  QFileDialog dialogue(Proprietaire(proprietaire), titre);
  const TypeReglagesDialogueFichier reglages = ReglagesDialogueFichier(options, true);
  Preparer(dialogue, nom, filtre, extensionDefaut, dossierInitial, libelleBouton, reglages);
  return Executer(dialogue, reglages, extensionDefaut, nom);
}

bool TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
    QString& nom, const QString& filtre, const QString& extensionDefaut, const QString& titreGroupe,
    const QStringList& libelles, std::vector<bool>& etats, const QString& dossierInitial, const QString& titre,
    uint32_t options, QWidget* proprietaire) {
  QFileDialog dialogue(Proprietaire(proprietaire), titre);
  // Must precede the use of layout() below: Qt's own widgets and their layout exist only for a
  // non-native dialog.
  dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
  const TypeReglagesDialogueFichier reglages = ReglagesDialogueFichier(options, true);
  Preparer(dialogue, nom, filtre, extensionDefaut, dossierInitial, QString(), reglages);
  // The dialog owns the group and its boxes, so the pointers in boites stay valid until this
  // function returns.
  auto* groupe = new QGroupBox(titreGroupe, &dialogue);
  groupe->setObjectName(u"GroupeBoitesACocher"_qs);
  auto* disposition = new QVBoxLayout(groupe);
  std::vector<QCheckBox*> boites;
  for (qsizetype i = 0; i < libelles.size(); ++i) {
    auto* boite = new QCheckBox(libelles[i], groupe);
    // Boxes beyond the end of etats start unchecked: three captions with one state leave the last
    // two off.
    boite->setChecked(static_cast<size_t>(i) < etats.size() && etats[static_cast<size_t>(i)]);
    disposition->addWidget(boite);
    boites.push_back(boite);
  }
  // rowCount() is the index just past the last row, so the group gets a new row across the full
  // width.
  if (auto* grille = qobject_cast<QGridLayout*>(dialogue.layout()))
    grille->addWidget(groupe, grille->rowCount(), 0, 1, grille->columnCount());
  else if (dialogue.layout())
    dialogue.layout()->addWidget(groupe);
  if (!Executer(dialogue, reglages, extensionDefaut, nom)) return false;
  // Leaves one state per caption, whatever size the caller passed.
  etats.resize(boites.size());
  for (size_t i = 0; i < boites.size(); ++i) etats[i] = boites[i]->isChecked();
  return true;
}

bool TOvDialogueFichiers::ChoisirRepertoire(QString& repertoire, const QString& titre, const QString& libelleBouton,
                                            uint32_t options, QWidget* proprietaire) {
  QFileDialog dialogue(Proprietaire(proprietaire), titre);
  // The existence flags keep their false defaults, so VerifierChoixDialogueFichier refuses nothing
  // here; only the hidden-files bit is read from the options.
  TypeReglagesDialogueFichier reglages;
  reglages.Mode = QFileDialog::Directory;
  reglages.FichiersCaches = (options & kOptionDialogueFichiersCaches) != 0;
  AppliquerReglagesDialogueFichier(dialogue, reglages);
  dialogue.setOption(QFileDialog::ShowDirsOnly, true);
  if (!repertoire.isEmpty()) dialogue.setDirectory(repertoire);
  if (!libelleBouton.isEmpty()) dialogue.setLabelText(QFileDialog::Accept, libelleBouton);
  // The empty extension keeps Executer from adding a suffix to a folder name.
  return Executer(dialogue, reglages, QString(), repertoire);
}

}  // namespace orvane
