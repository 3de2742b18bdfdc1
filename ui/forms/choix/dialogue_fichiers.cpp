/*
 * Asks the user for a local file or folder through Qt's own dialog widget and hands the path back
 * in the caller's string. For files, the option bits first become a settings struct; the same
 * struct then configures the dialog and checks the chosen path, so both follow one set of rules. A
 * refused path shows a message and runs the same dialog object again, until a path passes or the
 * user cancels. The save variant with check boxes and the one that prepares a folder build on the
 * same steps.
 */
#include "ui/forms/choix/dialogue_fichiers.h"

#include "application/services/gui_choix_fichier.h"
#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/processus.h"
#include "foundation/text/normalisation.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>

#include <algorithm>
#include <initializer_list>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Takes off one leading dot, so ".pdf" and "pdf" both give "pdf", ".tar.gz" gives "tar.gz" and an
// empty text stays empty.
QString SansPoint(const QString& extension) { return extension.startsWith(u'.') ? extension.mid(1) : extension; }

OV_TEXTE_RESSOURCE(STypeDossier, "Dossier");
OV_TEXTE_RESSOURCE(STypeFichier, "Fichier");
OV_TEXTE_RESSOURCE(STypeFichierExtension, "Fichier %s");
OV_TEXTE_RESSOURCE(STypeLecteur, "Lecteur");
OV_TEXTE_RESSOURCE(STypeRaccourci, "Raccourci");

// The dialog's type column in French, whatever translations Qt finds. The
// dialog's model asks from its own thread: the texts are read beforehand, on
// the main thread, while no dialog shows.
class TFournisseurIconesDialogue : public QFileIconProvider {
 public:
  void ChargerTextes() {
    dossier_ = STypeDossier.Charger();
    fichier_ = STypeFichier.Charger();
    fichierExtension_ = STypeFichierExtension.Charger();
    lecteur_ = STypeLecteur.Charger();
    raccourci_ = STypeRaccourci.Charger();
  }

  QString type(const QFileInfo& info) const override {
    // The link test comes first because isDir follows links, and a link to a folder would
    // otherwise read as a folder. The root test precedes isDir because a root is a folder too.
    if (info.isSymLink()) return raccourci_;
    if (info.isRoot()) return lecteur_;
    if (info.isDir()) return dossier_;
    // suffix() is what follows the last dot: "base.tar.gz" shows "Fichier GZ", a name without a
    // dot just "Fichier".
    const QString extension = info.suffix();
    return extension.isEmpty() ? fichier_ : Format(fichierExtension_, {extension.toUpper()});
  }

 private:
  QString dossier_, fichier_, fichierExtension_, lecteur_, raccourci_;
};

// The folder where a dialog opens: the first of the candidates that is a
// folder of this machine, else the user's home (a server's path in another
// system's form, "C:\\Bases", is not one).
QString DossierOuverture(std::initializer_list<QString> candidats) {
  // The order of the candidates is their priority, and empty ones are passed over, so callers may
  // give a folder they could not work out as an empty text.
  for (const QString& d : candidats)
    if (!d.isEmpty() && QFileInfo(d).isDir()) return d;
  return QDir::homePath();
}

// The icon provider and the folder of every dialog of this file.
void PreparerDossier(QFileDialog& dialogue, const QString& dossier) {
  // The dialog does not take ownership of its icon provider, so the provider must outlive it; one
  // static instance serves every call.
  static TFournisseurIconesDialogue fournisseur;
  fournisseur.ChargerTextes();
  dialogue.setIconProvider(&fournisseur);
  dialogue.setDirectory(dossier);
}

// The dialog set up for the path, the filters and the options.
void Preparer(QFileDialog& dialogue, const QString& nom, const QString& filtre, const QString& extensionDefaut,
              const QString& dossierInitial, const QString& libelleBouton,
              const TypeReglagesDialogueFichier& reglages) {
  // Set before the other properties, because they must act on Qt's own widgets and not on a
  // platform dialog.
  dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
  AppliquerReglagesDialogueFichier(dialogue, reglages);
  // An empty filter text gives no name filters, and the dialog then keeps its default one.
  const QStringList filtres = FiltresNomsDialogue(filtre);
  if (!filtres.isEmpty()) dialogue.setNameFilters(filtres);
  dialogue.setDefaultSuffix(SansPoint(extensionDefaut));
  // The name's own folder first, else the initial one; the name alone,
  // whichever separator it was given with.
  const QString dossierNom = nom.contains(u'/') ? QFileInfo(nom).absolutePath() : QString();
  // The folder must be set before selectFile, which looks for a bare name in the dialog's current
  // folder.
  PreparerDossier(dialogue, DossierOuverture({dossierNom, dossierInitial}));
  // lastIndexOf answers -1 when the separator is missing, so "base.sauv" is taken from position 0,
  // whole. "C:\Bases\x.sauv" gives "x.sauv", while its folder, having no "/", is left out above. A
  // path ending in a separator gives an empty name and selects nothing.
  const QString fichier = nom.mid(std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\')) + 1);
  if (!fichier.isEmpty()) dialogue.selectFile(fichier);
  if (!libelleBouton.isEmpty()) dialogue.setLabelText(QFileDialog::Accept, libelleBouton);
}

// Runs the dialog until the user cancels or chooses a path that the checks
// take (each refusal shown, the dialog shown again).
bool Executer(QFileDialog& dialogue, const TypeReglagesDialogueFichier& reglages, const QString& extensionDefaut,
              QString& nom) {
  // nom is written only once a path has passed the checks, so a cancelled dialog leaves the
  // caller's value as it was.
  const QString extension = SansPoint(extensionDefaut);
  for (;;) {
    if (dialogue.exec() != QDialog::Accepted) return false;
    // value(0) gives an empty text for an empty list instead of failing; of several chosen files
    // only the first is kept.
    QString choisi = dialogue.selectedFiles().value(0);
    if (choisi.isEmpty()) return false;
    // The extension is completed before the checks, so that they look at the final path. With
    // "pdf", both "rapport" and "rapport." become "rapport.pdf", while "rapport.txt" keeps its
    // own.
    if (!extension.isEmpty() && QFileInfo(choisi).suffix().isEmpty()) {
      if (choisi.endsWith(u'.')) choisi.chop(1);
      choisi += u'.' + extension;
    }
    const QString erreur = VerifierChoixDialogueFichier(choisi, reglages);
    if (erreur.isEmpty()) {
      nom = choisi;
      return true;
    }
    // The loop reuses the same dialog object, so the user goes on from the folder where the
    // refused choice was made.
    AfficherInformation(erreur, dialogue.windowTitle());
  }
}

QWidget* Proprietaire(QWidget* proprietaire) { return proprietaire ? proprietaire : FicheParentePourDialogue(); }

}  // namespace

// Depends on its arguments alone and touches no dialog, so the meaning of the bits can be checked
// without a window.
TypeReglagesDialogueFichier ReglagesDialogueFichier(uint32_t options, bool sauvegarde) {
  TypeReglagesDialogueFichier r;
  r.FichierDoitExister = (options & kOptionDialogueFichierDoitExister) != 0;
  // Several files make sense only when opening; in a save dialog the bit is dropped.
  r.PlusieursFichiers = !sauvegarde && (options & kOptionDialoguePlusieursFichiers) != 0;
  // The choice of several files wins over the single existing file. In a save dialog
  // PlusieursFichiers is already false, so only the last two modes can come out.
  r.Mode = r.PlusieursFichiers    ? QFileDialog::ExistingFiles
           : r.FichierDoitExister ? QFileDialog::ExistingFile
                                  : QFileDialog::AnyFile;
  r.Acceptation = sauvegarde ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen;
  // An existing file lies in an existing folder.
  r.CheminDoitExister = r.FichierDoitExister || (options & kOptionDialogueCheminDoitExister) != 0;
  r.ConfirmerEcrasement = sauvegarde && (options & kOptionDialogueConfirmerEcrasement) != 0;
  r.FichiersCaches = (options & kOptionDialogueFichiersCaches) != 0;
  r.LiensNonSuivis = (options & kOptionDialogueLiensNonSuivis) != 0;
  return r;
}

void AppliquerReglagesDialogueFichier(QFileDialog& dialogue, const TypeReglagesDialogueFichier& reglages) {
  dialogue.setFileMode(reglages.Mode);
  dialogue.setAcceptMode(reglages.Acceptation);
  // Qt's option is the negative one, hence the inversion: no question asked means
  // DontConfirmOverwrite is on.
  dialogue.setOption(QFileDialog::DontConfirmOverwrite, !reglages.ConfirmerEcrasement);
  dialogue.setOption(QFileDialog::DontResolveSymlinks, reglages.LiensNonSuivis);
  // Only the Hidden bit is added or removed; the rest of the dialog's filter stays as it is.
  dialogue.setFilter(reglages.FichiersCaches ? dialogue.filter() | QDir::Hidden : dialogue.filter() & ~QDir::Hidden);
}

QStringList FiltresNomsDialogue(const QString& chaineFiltre) {
  const QStringList parties = chaineFiltre.split(u'|');
  QStringList filtres;
  for (qsizetype i = 0; i + 1 < parties.size(); i += 2) {
    QString libelle = parties[i].trimmed();
    // The last bracket is looked for, so "Bases (anciennes) (*.db)" loses only its masks and
    // becomes "Bases (anciennes)".
    const qsizetype parenthese = libelle.lastIndexOf(u" ("_qs);
    if (libelle.endsWith(u')') && parenthese > 0) libelle.truncate(parenthese);
    // The two-argument arg replaces both places in one pass, so a "%1" or "%2" inside a label is
    // not taken for a place to fill. Empty masks, as from a trailing ";", are skipped.
    filtres << u"%1 (%2)"_qs.arg(libelle, parties[i + 1].split(u';', Qt::SkipEmptyParts).join(u' '));
  }
  return filtres;
}

// The folder is checked first, so that a path in a missing folder is refused with the folder's
// name rather than the file's. isFile refuses a folder but follows a link to a file.
QString VerifierChoixDialogueFichier(const QString& chemin, const TypeReglagesDialogueFichier& reglages) {
  const QFileInfo info(chemin);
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
  // The save flag is what separates this from ChoisirFichier: it sets the accept mode, lets the
  // overwrite question through and rules out several files.
  const TypeReglagesDialogueFichier reglages = ReglagesDialogueFichier(options, true);
  Preparer(dialogue, nom, filtre, extensionDefaut, dossierInitial, libelleBouton, reglages);
  return Executer(dialogue, reglages, extensionDefaut, nom);
}

// --- TCheckBoxSaveDialog

TCheckBoxSaveDialog::TCheckBoxSaveDialog(QWidget* parent, const QString& titre) : QFileDialog(parent, titre) {
  // The check boxes are placed in the dialog's own layout, which a platform dialog would not show.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptSave);
}

// Boxes must be added before the first exec, which builds the widgets once. A later one would get
// no widget and keep the state given here.
void TCheckBoxSaveDialog::AjouterCaseACocher(const QString& texte, bool coche) { FCases.push_back({texte, coche}); }

// Before exec returns, this answers the state given when the box was added; a position out of
// range answers false.
bool TCheckBoxSaveDialog::EstCochee(qsizetype position) const {
  return position >= 0 && position < NombreCases() && FCases[static_cast<size_t>(position)].Checked;
}

// The flag is raised before the test for an empty list, so that the work is done at most once,
// boxes or not.
void TCheckBoxSaveDialog::ConstruireGroupe() {
  FGroupeConstruit = true;
  if (FCases.empty()) return;
  QWidget* groupe = FTitreGroupe.isEmpty() ? new QWidget(this) : new QGroupBox(FTitreGroupe, this);
  groupe->setObjectName(u"GroupeBoitesACocher"_qs);
  auto* disposition = new QVBoxLayout(groupe);
  // FBoites is filled in the order of FCases, and exec relies on equal indexes to read the states
  // back.
  for (const TCaseACocher& c : FCases) {
    auto* boite = new QCheckBox(c.Texte, groupe);
    boite->setChecked(c.Checked);
    disposition->addWidget(boite);
    FBoites.push_back(boite);
  }
  // rowCount is the first free row, so the group goes under everything else and spans all columns:
  // in a grid of 4 rows and 3 columns it takes row 4 and 3 columns.
  if (auto* grille = qobject_cast<QGridLayout*>(layout()))
    grille->addWidget(groupe, grille->rowCount(), 0, 1, grille->columnCount());
  else if (layout())
    layout()->addWidget(groupe);
}

int TCheckBoxSaveDialog::exec() {
  // Executer calls exec again after each refusal; without this test every round would add another
  // group of boxes.
  if (!FGroupeConstruit) ConstruireGroupe();
  const int resultat = QFileDialog::exec();
  for (size_t i = 0; i < FBoites.size(); ++i) FCases[i].Checked = FBoites[i]->isChecked();
  return resultat;
}

// --- TOvDialogueFichiers

bool TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
    QString& nom, const QString& filtre, const QString& extensionDefaut, const QString& titreGroupe,
    const QStringList& libelles, std::vector<bool>& etats, const QString& dossierInitial, const QString& titre,
    uint32_t options, QWidget* proprietaire) {
  // Checked before any window is made, since the loops below use one index for both lists.
  if (static_cast<size_t>(libelles.size()) != etats.size()) return false;
  TCheckBoxSaveDialog dialogue(Proprietaire(proprietaire), titre);
  const TypeReglagesDialogueFichier reglages = ReglagesDialogueFichier(options, true);
  // The suffix and the button caption are left empty here: the suffix is set just after, and the
  // button keeps its own text.
  Preparer(dialogue, nom, filtre, QString(), dossierInitial, QString(), reglages);
  // The extension as given: the dialog takes a leading dot off itself.
  dialogue.setDefaultSuffix(extensionDefaut);
  dialogue.SetTitreGroupe(titreGroupe);
  for (qsizetype i = 0; i < libelles.size(); ++i)
    dialogue.AjouterCaseACocher(libelles[i], etats[static_cast<size_t>(i)]);
  // Executer calls exec through a QFileDialog reference; as exec is virtual, the version that
  // builds and reads the boxes is the one that runs.
  if (!Executer(dialogue, reglages, extensionDefaut, nom)) return false;
  for (size_t i = 0; i < etats.size(); ++i) etats[i] = dialogue.EstCochee(static_cast<qsizetype>(i));
  return true;
}

bool TOvDialogueFichiers::ChoisirRepertoire(QString& repertoire, const QString& titre, const QString& libelleBouton,
                                            QWidget* proprietaire, bool actualiserDossierCourant) {
  QFileDialog dialogue(Proprietaire(proprietaire), titre);
  dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
  TypeReglagesDialogueFichier reglages;
  reglages.Mode = QFileDialog::Directory;
  reglages.CheminDoitExister = true;
  AppliquerReglagesDialogueFichier(dialogue, reglages);
  // Qt honours this option only in Directory mode, which the settings applied above have put in
  // place.
  dialogue.setOption(QFileDialog::ShowDirsOnly, true);
  // If "/srv/sauv" no longer exists, the dialog opens in "/srv" when that does, and in the user's
  // home otherwise.
  const QString parent = repertoire.contains(u'/') ? QFileInfo(repertoire).absolutePath() : QString();
  PreparerDossier(dialogue, DossierOuverture({repertoire, parent}));
  if (!libelleBouton.isEmpty()) dialogue.setLabelText(QFileDialog::Accept, libelleBouton);
  QString choisi;
  // A loop of its own, because Executer would add extensions and apply checks meant for files.
  for (;;) {
    if (dialogue.exec() != QDialog::Accepted) return false;
    choisi = dialogue.selectedFiles().value(0);
    if (choisi.isEmpty()) return false;
    if (QFileInfo(choisi).isDir()) break;
    AfficherInformation(Format(SDossierLocalInexistant, {choisi}), dialogue.windowTitle());
  }
  if (!choisi.endsWith(u'/')) choisi += u'/';
  repertoire = choisi;
  // This changes the folder against which the whole process resolves relative paths, hence the
  // caller's explicit choice.
  if (actualiserDossierCourant) QDir::setCurrent(repertoire);
  return true;
}

TypeParametresEnregistrerSous ParametresEnregistrerLeFichierSous(bool confirmationEcrasement, const QString& extension,
                                                                 const QString& masque) {
  TypeParametresEnregistrerSous p;
  p.Options = kOptionDialogueMasquerLectureSeule | kOptionDialogueRedimensionnable |
              (confirmationEcrasement ? kOptionDialogueConfirmerEcrasement : 0);
  // For "PDF" and ".pdf" the filter is "Fichiers PDF|*.pdf", in the label and masks form that
  // FiltresNomsDialogue splits, and the title "Enregistrer les fichiers *.pdf sous :".
  p.Filtre = SFichiersDeType.Charger() + u' ' + extension.toUpper() + u"|*"_qs + masque;
  p.Titre = SEnregistrerLesFichiers.Charger() + u" *"_qs + masque + u' ' + SSous.Charger() + u" :"_qs;
  return p;
}

namespace {

// The replacement of a folder that cannot be made: the data folder of the extension.
QString DossierDeRemplacement(const QString& extension) {
  IPtr<IDossierSpecial> dossiers;
  // Without the folder service the answer is empty, which the caller takes as no folder to
  // propose.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(dossiers) || !dossiers) return QString();
  constexpr uint8_t kOptions = kOptionCreerDossier | kOptionPaysDistribution;
  return dossiers->Dossier(kRacineDonneesCommunes, NDS_AppliVersionnee, kOptions, extension);
}

}  // namespace

bool TOvDialogueFichiers::EnregistrerLeFichierSous(QString& repertoire, QString& nomFichier,
                                                   bool confirmationEcrasement, const QString& extension,
                                                   const QString& masque) {
  // An exception from any step ends as false. nomFichier may then already hold its ASCII form,
  // while repertoire is assigned only at the end.
  try {
    nomFichier = NomFichierAscii(nomFichier);
    QString dossier = repertoire;
    while (dossier.size() > 1 && dossier.endsWith(u'/')) dossier.chop(1);
    // Remembers whether this call made the folder, since only such a folder may be removed
    // afterwards. A folder that was already there, replacement included, leaves it false.
    bool cree = false;
    if (!QFileInfo(dossier).isDir()) {
      cree = !dossier.isEmpty() && QDir().mkpath(dossier);
      if (!cree) {
        dossier = DossierDeRemplacement(extension);
        while (dossier.size() > 1 && dossier.endsWith(u'/')) dossier.chop(1);
        if (!dossier.isEmpty() && !QFileInfo(dossier).isDir()) {
          cree = QDir().mkpath(dossier);
          // With neither folder available, the empty text lets the dialog open in the user's home.
          if (!cree) dossier.clear();
        }
      }
    }
    const TypeParametresEnregistrerSous p =
        ParametresEnregistrerLeFichierSous(confirmationEcrasement, extension, masque);
    // A copy, because the dialog answers with a full path while nomFichier must end up as a bare
    // name.
    QString choisi = nomFichier;
    const bool ok =
        ChoisirFichierPourSauvegarde(choisi, p.Filtre, extension, dossier.isEmpty() ? QString() : dossier + u'/',
                                     p.Titre, QString(), p.Options, nullptr);
    // Stays empty on cancel, which is how repertoire comes back empty.
    QString nouveau;
    if (ok) {
      const QFileInfo info(choisi);
      nouveau = info.absolutePath();
      // completeBaseName cuts only the last extension: "rapport.2024.pdf" gives "rapport.2024".
      nomFichier = info.completeBaseName();
    }
    // A folder made for the dialog and not chosen does not stay behind.
    if (cree && QFileInfo(dossier).isDir() && QDir(nouveau) != QDir(dossier)) QDir().rmdir(dossier);
    repertoire = nouveau;
    return ok;
  } catch (...) {
    return false;
  }
}

bool TOvDialogueFichiers::SupprimerFichierExistant(const QString& nomFichier) {
  const QFileInfo info(nomFichier);
  // isFile follows links and is false for one whose target is gone; the isSymLink test lets such a
  // link be deleted too. Plain folders are refused.
  if (nomFichier.isEmpty() || !(info.isFile() || info.isSymLink())) return false;
  return QFile::remove(nomFichier);
}

void TOvDialogueFichiers::OuvertureExplorateur(const QString& repertoire) {
  OuvrirDansExplorateur(repertoire.endsWith(u'/') ? repertoire : repertoire + u'/');
}

}  // namespace orvane
