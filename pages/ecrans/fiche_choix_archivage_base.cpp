/*
 * Asks which base file to archive and in which form, then leaves the base, the archive name and
 * the annex kinds in FResultat. The radios and the text of the other base feed
 * MettreAJourBtnArchiver, which decides whether the archive button can be clicked. The click runs
 * the save dialog, and only its acceptance fills the result and closes the form. Both file dialogs
 * go through std::function members set in the constructor, so a caller can replace them before the
 * form runs.
 */
#include "pages/ecrans/fiche_choix_archivage_base.h"

#include "application/services/definitions_filtre.h"
#include "application/messages/message_simple.h"
#include "pages/ecrans/frame_archivage_sauvegarde.h"
#include "ui/forms/choix/dialogue_fichiers.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A filter string for one kind of file. The open dialog gets it with the product's base extension,
// the save dialog with .archs or .zip.
QString Filtre(const QString& titre, const QString& extension) {
  return TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(titre, extension)}, false)
      .ConstruireChaineFiltre();
}

// False for an empty name, a folder or a path that does not exist, so typing a folder leaves the
// archive button disabled.
bool EstFichier(const QString& nom) { return !nom.isEmpty() && QFileInfo(nom).isFile(); }

}  // namespace

TChoixArchivageBase::TChoixArchivageBase(TypeProduitOrvane produit, const QString& baseActuelle, QWidget* proprietaire)
    : TOvSkinForm(proprietaire, 1), FProduit(produit), FBaseActuelle(baseActuelle) {
  setWindowTitle(SFabriquerArchiveChiffreeOuCompressee.Charger());
  auto* disposition = new QVBoxLayout(this);

  FGroupBoxChoixDeLaBase = new QGroupBox(u' ' + SBaseAArchiver.Charger() + u' ', this);
  auto* base = new QVBoxLayout(FGroupBoxChoixDeLaBase);
  FRadioBaseActuelle = new QRadioButton(SBaseActuelle.Charger(), FGroupBoxChoixDeLaBase);
  FEditBaseActuelle = new QLineEdit(FGroupBoxChoixDeLaBase);
  FEditBaseActuelle->setReadOnly(true);
  FRadioAutreBase = new QRadioButton(SUneAutreBase.Charger(), FGroupBoxChoixDeLaBase);
  // Only the edit and its button go into this inner panel. The two radios stay direct children of
  // the group box, because Qt makes radio buttons exclusive among those that share a parent.
  auto* panelAutre = new QWidget(FGroupBoxChoixDeLaBase);
  auto* autre = new QHBoxLayout(panelAutre);
  autre->setContentsMargins(0, 0, 0, 0);
  FEditAutreBase = new QLineEdit(panelAutre);
  FBtnChoixAutreBase = new QPushButton(u"..."_qs, panelAutre);
  QFont gras = FBtnChoixAutreBase->font();
  gras.setBold(true);
  FBtnChoixAutreBase->setFont(gras);
  autre->addWidget(FEditAutreBase, 1);
  autre->addWidget(FBtnChoixAutreBase);
  for (QWidget* w : {static_cast<QWidget*>(FRadioBaseActuelle), static_cast<QWidget*>(FEditBaseActuelle),
                     static_cast<QWidget*>(FRadioAutreBase), panelAutre})
    base->addWidget(w);
  disposition->addWidget(FGroupBoxChoixDeLaBase);

  // A second group box gives these radios their own exclusive group, so choosing the type leaves
  // the choice of the base alone.
  FGroupBoxChoixType = new QGroupBox(u' ' + STypeDArchive.Charger() + u' ', this);
  auto* type = new QVBoxLayout(FGroupBoxChoixType);
  FRadioChiffree = new QRadioButton(SArchiveChiffree.Charger(), FGroupBoxChoixType);
  FRadioCompressee = new QRadioButton(SArchiveCompressee.Charger(), FGroupBoxChoixType);
  FRadioCompressee->setChecked(true);
  type->addWidget(FRadioChiffree);
  type->addWidget(FRadioCompressee);
  disposition->addWidget(FGroupBoxChoixType);

  auto* boutons = new QHBoxLayout();
  boutons->addStretch(1);
  FBtnArchiver = new QPushButton(SArchiver.Charger(), this);
  FBtnAnnuler = new QPushButton(SAnnulerArchivage.Charger(), this);
  boutons->addWidget(FBtnArchiver);
  boutons->addWidget(FBtnAnnuler);
  disposition->addLayout(boutons);

  ChoisirFichierBase = [this](QString& nom, const QString& filtre, const QString& extension, const QString& dossier) {
    return TOvDialogueFichiers::ChoisirFichier(nom, filtre, extension, dossier, SChoixBaseAArchiver.Charger(),
                                               QString(), kOptionsChoixBaseAArchiver, this);
  };
  ChoisirFichierArchive = [this](QString& nom, const TypeFichiersAnnexesArchives& offerts,
                                 TypeFichiersAnnexesArchives& choisis, const QString& filtre,
                                 const QString& extension) {
    return TUtilitaireParametresSauvegardeEcran::ChoisirFichierArchiveAvecOptions(
        nom, offerts, choisis, filtre, extension, QString(), SSauvegarderArchiveSous.Charger(),
        kOptionsSauvegardeArchive, this);
  };

  // QRadioButton emits clicked for a user's click but not for setChecked. Activer and
  // BtnChoixAutreBaseClick can thus check a radio without setting off these handlers, and call
  // MettreAJourBtnArchiver themselves.
  QObject::connect(FRadioBaseActuelle, &QRadioButton::clicked, this, [this] { RadioBaseActuelleClick(); });
  QObject::connect(FRadioAutreBase, &QRadioButton::clicked, this, [this] { RadioAutreBaseClick(); });
  QObject::connect(FEditAutreBase, &QLineEdit::textChanged, this, [this] { MettreAJourBtnArchiver(); });
  QObject::connect(FBtnChoixAutreBase, &QPushButton::clicked, this, [this] { BtnChoixAutreBaseClick(); });
  QObject::connect(FBtnArchiver, &QPushButton::clicked, this, [this] { BtnArchiverClick(); });
  QObject::connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  Activer();
}

void TChoixArchivageBase::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  // Activer may have hidden the current-base widgets, so the size is fitted to what remains.
  adjustSize();
}

void TChoixArchivageBase::Activer() {
  // Without a current base the other radio is checked although hidden, because the later methods
  // read the radios' state and not their visibility.
  const bool avecBase = !FBaseActuelle.isEmpty();
  FRadioBaseActuelle->setVisible(avecBase);
  FRadioAutreBase->setVisible(avecBase);
  FEditBaseActuelle->setVisible(avecBase);
  FEditBaseActuelle->setText(FBaseActuelle);
  (avecBase ? FRadioBaseActuelle : FRadioAutreBase)->setChecked(true);
  MettreAJourBtnArchiver();
}

QString TChoixArchivageBase::TexteAutreBase() const {
  QString texte = FEditAutreBase->text();
  // A text made only of blanks gives an empty string, which EstFichier refuses.
  qsizetype debut = 0;
  while (debut < texte.size() && texte.at(debut).isSpace()) ++debut;
  return texte.mid(debut);
}

void TChoixArchivageBase::MettreAJourBtnArchiver() {
  // The file tested is the one of the checked radio: a valid path in the other field does not
  // enable the button while the current base is selected.
  FBtnArchiver->setEnabled((FRadioBaseActuelle->isChecked() && EstFichier(FBaseActuelle)) ||
                           (FRadioAutreBase->isChecked() && EstFichier(TexteAutreBase())));
}

void TChoixArchivageBase::RadioBaseActuelleClick() { MettreAJourBtnArchiver(); }

void TChoixArchivageBase::RadioAutreBaseClick() {
  // Choosing the other base without a usable file opens the chooser at once. If it is cancelled
  // the radio stays checked, and the update below leaves the button disabled.
  if (FRadioAutreBase->isChecked() && !EstFichier(TexteAutreBase())) BtnChoixAutreBaseClick();
  MettreAJourBtnArchiver();
}

void TChoixArchivageBase::BtnChoixAutreBaseClick() {
  const QString extension = ExtensionBaseProduit(FProduit);
  const QString texte = TexteAutreBase();
  // The chooser starts beside the file already typed, else beside the current base. A text that
  // names no file is not passed on as the initial name.
  const QString dossier = QFileInfo(EstFichier(texte) ? texte : FBaseActuelle).absolutePath();
  QString nom = EstFichier(texte) ? texte : QString();
  if (!ChoisirFichierBase ||
      !ChoisirFichierBase(nom, Filtre(SChoixBaseAArchiver.Charger(), extension), extension, dossier) || nom.isEmpty())
    return;
  // A changed text already runs the update through textChanged, but perhaps before the radio is
  // checked, hence the explicit call at the end.
  FEditAutreBase->setText(nom);
  FRadioAutreBase->setChecked(true);
  MettreAJourBtnArchiver();
}

void TChoixArchivageBase::BtnArchiverClick() {
  const bool chiffree = FRadioChiffree->isChecked();
  // The type radios have no handler of their own: their state is read here, and sets the
  // extension, the filter and the proposed name together.
  const QString extension = chiffree ? u".archs"_qs : u".zip"_qs;
  const QString base = FRadioAutreBase->isChecked() ? FEditAutreBase->text().trimmed() : FBaseActuelle;
  QString archive = NomArchivePropose(base, chiffree);
  TypeFichiersAnnexesArchives choisis;
  const QString filtre =
      Filtre(chiffree ? SFichiersArchivesSecurisees.Charger() : SFichiersArchivesCompressees.Charger(), extension);
  if (!ChoisirFichierArchive ||
      !ChoisirFichierArchive(archive, FichiersAnnexesOffertsArchive(FProduit), choisis, filtre, extension))
    return;
  // Written only after the save dialog accepts. The kinds from FichiersAnnexesAjoutesArchive join
  // the ticked ones whatever the user chose.
  FResultat.BaseAArchiver = base;
  FResultat.NomArchive = archive;
  FResultat.FichiersAnnexes = UnionFichiersAnnexes(choisis, FichiersAnnexesAjoutesArchive(FProduit));
  SetModalResult(kResultatOk);
}

bool ChoisirArchivageBaseEcran(TypeProduitOrvane produit, const QString& baseActuelle, TypeChoixArchivage& choix) {
  TChoixArchivageBase fiche(produit, baseActuelle, FichePrincipale());
  if (fiche.ExecuterModal() != kResultatOk) return false;
  choix = fiche.Resultat();
  return true;
}

}  // namespace orvane
