/*
 * Runs a modal dialog that walks a folder for files matching the extension box, lists the hits,
 * and opens or deletes the selected one. BtnRechercherClick locks the inputs and calls
 * LancerRecherche, which walks on the main thread and pumps events so that stopping, selecting and
 * closing still work meanwhile. While the walk runs, FParcours points to it; the other handlers
 * use that pointer to stop it or to see that it is running. A hit is stored in FTable and shown as
 * a list row carrying its record number: deletion reaches the record through that number, and
 * sorting refills the list from FTable.
 */
#include "pages/ecrans/fiche_recherche_fichiers.h"

#include "application/services/gui_choix_fichier.h"
#include "application/messages/message_simple.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "foundation/systeme/attente.h"
#include "pages/bases/suspension_controle_activite.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Widths before scaling; AjusterColonnes passes them through MettreAEchelle and shares what is
// left between the name and folder columns.
constexpr int32_t kLargeurColonneDate = 115;
constexpr int32_t kLargeurColonneTaille = 70;
// Item data role, on column 0, under which a row keeps its record number in FTable.
constexpr int kRoleNumero = Qt::UserRole;

// Gives null when the registry has no list of stores; the constructor hands that null on to the
// parameters object.
IPtr<IPersistanceParametresApplicatif> PersistanceApplication() {
  IPtr<IListePersistanceParametresApplicatif> liste;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(liste) || !liste) return nullptr;
  return liste->Get(NDS_Application);
}

// A folder as the history keeps it: without trailing separators.
QString DossierPropre(const QString& dossier) {
  // Trimming comes first, since cleanPath keeps spaces. For example " /data/x/../bases/ " becomes
  // "/data/bases", while the root "/" keeps its separator.
  const QString t = dossier.trimmed();
  return t.isEmpty() ? t : QDir::cleanPath(t);
}

}  // namespace

TRechercheFichiers::TRechercheFichiers(QWidget* proprietaire) : TOvSkinForm(proprietaire, 1) {
  setWindowTitle(SRechercherUnFichier.Charger());
  SetResizeable(true);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);

  // The top: the boxes and the two buttons, then the status.
  auto* panelTop = new QWidget(this);
  auto* top = new QHBoxLayout(panelTop);
  top->setContentsMargins(MettreAEchelle(10), MettreAEchelle(10), 0, 0);
  FGBFichierExtension = new QGroupBox(panelTop);
  auto* grille = new QGridLayout(FGBFichierExtension);
  FLabelNom = new QLabel(FGBFichierExtension);
  FLabelDans = new QLabel(FGBFichierExtension);
  FComboRech = new QComboBox(FGBFichierExtension);
  FComboRech->setEditable(true);
  // Without a completer the typed text stays as typed; Qt's default one would complete it inline
  // from the entries.
  FComboRech->setCompleter(nullptr);
  FComboPath = new QComboBox(FGBFichierExtension);
  FComboPath->setEditable(true);
  FComboPath->setCompleter(nullptr);
  FBtnModifier = new TOvFlatBoutonImage(FGBFichierExtension);
  FBtnModifier->setText(u"..."_qs);
  grille->addWidget(FLabelNom, 0, 0);
  grille->addWidget(FComboRech, 0, 1, 1, 2);
  grille->addWidget(FLabelDans, 1, 0);
  grille->addWidget(FComboPath, 1, 1);
  grille->addWidget(FBtnModifier, 1, 2);
  grille->setColumnStretch(1, 1);
  top->addWidget(FGBFichierExtension, 1);
  auto* panel2 = new QWidget(panelTop);
  auto* boutonsRecherche = new QVBoxLayout(panel2);
  FBtnRechercher = new QPushButton(panel2);
  FBtnArreter = new QPushButton(panel2);
  boutonsRecherche->addWidget(FBtnRechercher);
  boutonsRecherche->addWidget(FBtnArreter);
  boutonsRecherche->addStretch(1);
  top->addWidget(panel2);
  disposition->addWidget(panelTop);

  auto* panel4 = new QWidget(this);
  auto* statut = new QHBoxLayout(panel4);
  statut->setContentsMargins(MettreAEchelle(10), MettreAEchelle(10), MettreAEchelle(12), MettreAEchelle(10));
  FLabelResultat = new QLabel(panel4);
  FPanelTrouve = new QLabel(panel4);
  FPanelTrouve->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statut->addWidget(FLabelResultat);
  statut->addWidget(FPanelTrouve, 1);
  disposition->addWidget(panel4);

  auto* panelMain = new QWidget(this);
  auto* principal = new QVBoxLayout(panelMain);
  principal->setContentsMargins(MettreAEchelle(10), MettreAEchelle(5), MettreAEchelle(10), MettreAEchelle(5));
  FListeRecherche = new QTreeWidget(panelMain);
  FListeRecherche->setRootIsDecorated(false);
  FListeRecherche->setUniformRowHeights(true);
  FListeRecherche->setSelectionBehavior(QAbstractItemView::SelectRows);
  FListeRecherche->setSelectionMode(QAbstractItemView::SingleSelection);
  FListeRecherche->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FListeRecherche->setColumnCount(4);
  FListeRecherche->setSortingEnabled(true);
  FListeRecherche->sortByColumn(0, Qt::AscendingOrder);
  // The filter sees the list's key presses before the list does, which is how the Delete key
  // reaches SupprimerFichierSelectionne.
  FListeRecherche->installEventFilter(this);
  principal->addWidget(FListeRecherche);
  disposition->addWidget(panelMain, 1);

  auto* panelBottom = new QWidget(this);
  auto* bas = new QHBoxLayout(panelBottom);
  bas->addStretch(1);
  FBtnOuvrirFichier = new QPushButton(panelBottom);
  FBtnOuvrirFichier->setEnabled(false);
  FBtnAnnuler = new QPushButton(panelBottom);
  bas->addWidget(FBtnOuvrirFichier);
  bas->addWidget(FBtnAnnuler);
  disposition->addWidget(panelBottom);

  FParametres = std::make_unique<TStockageParametresRechercherBases>(PersistanceApplication().get());
  // FAttente stays null when the registry has no wait; SetAttente can replace it before a search.
  TSingletonDictionnaireExtensions::TryGetExtension(FAttente);

  setWindowTitle(SRechercherUneBase.Charger());
  // The home folder enters the history before the combo is filled from it, and FRepertoireCourant
  // is then read from the entry the combo selected.
  FParametres->AjouterRepertoire(DossierPropre(QDir::homePath()), true);
  RemplirComboPath();
  FRepertoireCourant = FComboPath->currentText().trimmed();

  FGBFichierExtension->setTitle(u' ' + SGroupeRechercher.Charger() + u' ');
  FLabelNom->setText(SLabelNom.Charger());
  FLabelDans->setText(SLabelDans.Charger());
  FBtnRechercher->setText(SBtnRechercher.Charger());
  FBtnArreter->setText(SBtnArreter.Charger());
  FLabelResultat->setText(SLabelResultats.Charger());
  FBtnOuvrirFichier->setText(SBtnOuvrirFichierSelectionne.Charger());
  FBtnAnnuler->setText(SBtnAnnulerRecherche.Charger());
  FListeRecherche->setHeaderLabels({SColonneNomRecherche.Charger(), SColonneDossier.Charger(),
                                    SColonneTailleRecherche.Charger(), SColonneModifie.Charger()});
  FListeRecherche->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  FBtnArreter->setEnabled(false);

  QObject::connect(FBtnRechercher, &QPushButton::clicked, this, [this] { BtnRechercherClick(); });
  QObject::connect(FBtnArreter, &QPushButton::clicked, this, [this] { BtnArreterClick(); });
  QObject::connect(FBtnOuvrirFichier, &QPushButton::clicked, this, [this] { BtnOuvrirFichierClick(); });
  QObject::connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  QObject::connect(FBtnModifier, &QAbstractButton::clicked, this, [this] { BtnModifierClick(); });
  // The activated signal comes from a user's choice, not from setCurrentIndex, so ComboPathChange
  // can select an entry without calling itself again.
  QObject::connect(FComboPath, &QComboBox::activated, this, [this] { ComboPathChange(); });
  // Leaving the field or pressing Enter ends the edit even when nothing changed. Comparing cleaned
  // paths avoids handling the same folder again: "/data/" typed over "/data" does nothing.
  QObject::connect(FComboPath->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (DossierPropre(FComboPath->currentText()) != FRepertoireCourant) ComboPathChange();
  });
  QObject::connect(FComboPath, &QComboBox::currentTextChanged, this, [this] { MettreAJourBtnRechercher(); });
  QObject::connect(FComboRech, &QComboBox::currentTextChanged, this, [this] { ComboRechChange(); });
  QObject::connect(FListeRecherche, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChange(); });
  // A double click follows the button's state, so a row whose name does not match the extension
  // box cannot be opened this way either.
  QObject::connect(FListeRecherche, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (FBtnOuvrirFichier->isEnabled()) BtnOuvrirFichierClick();
  });
  QObject::connect(FListeRecherche->header(), &QHeaderView::sectionClicked, this,
                   [this](int colonne) { TrierSurColonne(colonne); });

  // The default size must be set first: InitialiserDimensions centres the form by its current size
  // when no remembered bounds apply. The flag is raised afterwards, so that resize events before
  // this point do not overwrite the remembered bounds.
  resize(MettreAEchelle(640), MettreAEchelle(460));
  InitialiserDimensions();
  FDimensionsPretes = true;
  MettreAJourBtnRechercher();
}

// The bounds are stored before the save, otherwise the last position would miss it. FTable is a
// raw pointer owned by the form, released here and at the start of a new search.
TRechercheFichiers::~TRechercheFichiers() {
  if (FParcours) FParcours->Arreter();
  FParametres->MemoriserDimensions(geometry());
  FParametres->SauverSiNecessaire();
  if (FTable) FTable->Free();
}

void TRechercheFichiers::SetAttente(IAttente* attente) { FAttente = attente; }

// Can run in the middle of a walk, because the walk pumps events. LancerRecherche is then still on
// the call stack and has to finish before the form may be destroyed.
void TRechercheFichiers::done(int resultat) {
  if (FParcours) FParcours->Arreter();
  TOvSkinForm::done(resultat);
}

// Works on the main form's screen, or the primary one if there is none. Remembered bounds are used
// when BornesDialogueMemorisees accepts them for that desktop; otherwise the form is centred. On a
// 1920 x 1040 desktop at the origin, a 640 x 460 form lands at (640, 290).
void TRechercheFichiers::InitialiserDimensions() {
  const QScreen* ecran = nullptr;
  if (QWidget* principale = FichePrincipale()) ecran = principale->screen();
  if (!ecran) ecran = QGuiApplication::primaryScreen();
  const QRect bureau = ecran ? ecran->availableGeometry() : QRect();
  QRect bornes;
  if (BornesDialogueMemorisees(FParametres->Dimensions(), bureau, bornes)) {
    setGeometry(bornes);
  } else if (bureau.isValid()) {
    QRect centree(QPoint(), size());
    centree.moveCenter(bureau.center());
    move(centree.topLeft());
  }
}

void TRechercheFichiers::SetExtensions(const QStringList& extensions) {
  const TypeEntreesExtensions entrees = ConstruireEntreesExtensions(extensions, FParametres->Extensions());
  // Clearing the combo would otherwise fire ComboRechChange with an empty text and overwrite the
  // remembered extensions. As the signals are blocked, the search button has to be updated by hand
  // below.
  const QSignalBlocker blocage(FComboRech);
  FComboRech->clear();
  FComboRech->addItems(entrees.Entrees);
  FComboRech->setCurrentIndex(entrees.Selection);
  MettreAJourBtnRechercher();
}

void TRechercheFichiers::RemplirComboPath() {
  // Keeps the refill from running the text-changed handler at every step; callers update the
  // search button themselves once the combo is settled.
  const QSignalBlocker blocage(FComboPath);
  FComboPath->clear();
  FComboPath->addItems(FParametres->HistoRepertoires());
  FComboPath->setCurrentIndex(FComboPath->count() > 0 ? 0 : -1);
}

// The button needs four things: no walk running, a non-blank pattern, a non-blank folder, and a
// folder that exists on disk. It runs at each change of either text, so the button follows the
// typing.
void TRechercheFichiers::MettreAJourBtnRechercher() {
  const QString dossier = FComboPath->currentText().trimmed();
  FBtnRechercher->setEnabled(!FParcours && !FComboRech->currentText().trimmed().isEmpty() && !dossier.isEmpty() &&
                             QFileInfo(dossier).isDir());
}

void TRechercheFichiers::ComboPathChange() {
  FRepertoireCourant = DossierPropre(FComboPath->currentText());
  // The combo is rebuilt only when AjouterRepertoire returns true; in both cases its first entry
  // is then selected, or none if it is empty.
  if (FParametres->AjouterRepertoire(FRepertoireCourant, false)) RemplirComboPath();
  FComboPath->setCurrentIndex(FComboPath->count() > 0 ? 0 : -1);
  MettreAJourBtnRechercher();
}

void TRechercheFichiers::BtnModifierClick() {
  if (!FChoixRepertoire) return;
  // Passed by reference: it gives the chooser its starting folder and receives the choice. On a
  // cancel the current folder and the history stay as they were.
  QString dossier = FRepertoireCourant;
  if (!FChoixRepertoire->ChoisirRepertoire(dossier, false, SRechercherDans.Charger(), SValiderRepertoire.Charger()))
    return;
  FRepertoireCourant = DossierPropre(dossier);
  if (FParametres->AjouterRepertoire(FRepertoireCourant, false)) RemplirComboPath();
  FComboPath->setCurrentIndex(FComboPath->count() > 0 ? 0 : -1);
  MettreAJourBtnRechercher();
}

void TRechercheFichiers::ComboRechChange() {
  FParametres->SetExtensions(FComboRech->currentText());
  // The selected row may no longer match the new text. Opening stays off until a selection change
  // checks the row again.
  FBtnOuvrirFichier->setEnabled(false);
  MettreAJourBtnRechercher();
}

void TRechercheFichiers::BtnRechercherClick() {
  FPanelTrouve->clear();
  // These widgets would otherwise react during the walk, since it pumps events. The list stays
  // active on purpose of SelectionChange, which stops the walk when a row is picked.
  for (QWidget* w :
       {static_cast<QWidget*>(FComboRech), static_cast<QWidget*>(FComboPath), static_cast<QWidget*>(FBtnModifier),
        static_cast<QWidget*>(FBtnAnnuler), static_cast<QWidget*>(FBtnOuvrirFichier)})
    w->setEnabled(false);
  FBtnArreter->setEnabled(true);
  // Returns once the walk has finished or been stopped, so the lines below restore the widgets in
  // both cases. The folder is the committed one, not the combo's raw text.
  LancerRecherche(FRepertoireCourant);
  // The open button is left out: SelectionChange decides its state, and may have enabled it during
  // the walk.
  for (QWidget* w : {static_cast<QWidget*>(FBtnAnnuler), static_cast<QWidget*>(FComboRech),
                     static_cast<QWidget*>(FComboPath), static_cast<QWidget*>(FBtnModifier)})
    w->setEnabled(true);
  FBtnArreter->setEnabled(false);
  MettreAJourBtnRechercher();
}

void TRechercheFichiers::LancerRecherche(const QString& dossier) {
  // The old records go together with the old rows, because record numbers have a meaning only
  // within their own table.
  if (FTable) FTable->Free();
  FTable = Creer<TXiLigne>();
  FListeRecherche->clear();
  FBtnRechercher->setEnabled(false);
  FListeRecherche->setSortingEnabled(true);
  FParametres->SauverSiNecessaire();
  TParcoursFichiers parcours;
  // Copied into the filter, so the whole walk uses one pattern.
  const QString texte = FComboRech->currentText();
  parcours.Correspond = [texte](const QString& nom) { return NomCorrespondAuxExtensions(nom, texte); };
  parcours.SurFichier = [this](const TypeLigne& ligne) {
    // The table's number for the record travels with the row, so that the row can be deleted from
    // the table later.
    const Cardinal numero = FTable->AjouterArticle(ligne);
    AjouterLigne(ligne, numero);
    EcrireStatut();
  };
  // Stop clicks, row selections and closing are handled inside this call, and they reach the walk
  // through FParcours.
  parcours.Pomper = [this] { TraiterUnTourDEvenements(FAttente.get()); };
  // Points to a local object, so it must be null again before this method returns;
  // MettreAJourBtnRechercher also reads it as "a walk is running".
  FParcours = &parcours;
  // Adds the separator only when absent: "/data" becomes "/data/", while the root "/" does not
  // become "//".
  parcours.Parcourir(dossier.endsWith(u'/') ? dossier : dossier + u'/');
  EcrireStatut();
  FParcours = nullptr;
  // Unlike EcrireStatut, which passes false, the final text takes into account whether the walk
  // was stopped.
  FPanelTrouve->setText(TexteStatutRecherche(parcours.NombreFichiers(), parcours.NombreDossiers(), parcours.Arrete()));
}

void TRechercheFichiers::EcrireStatut() {
  if (FParcours)
    FPanelTrouve->setText(TexteStatutRecherche(FParcours->NombreFichiers(), FParcours->NombreDossiers(), false));
}

void TRechercheFichiers::AjouterLigne(const TypeLigne& ligne, Cardinal numero) {
  // The cells are filled before the item joins the list, so the list receives one complete row
  // instead of a change per cell. After addTopLevelItem the list owns the item.
  auto* item = new QTreeWidgetItem();
  item->setText(0, ligne.Nom);
  item->setText(1, ligne.Dossier);
  item->setText(2, TexteTailleLigne(ligne));
  item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  item->setText(3, TexteDateLigne(ligne));
  item->setIcon(0, FIcones.icon(QFileInfo(ligne.Chemin())));
  item->setData(0, kRoleNumero, static_cast<qulonglong>(numero));
  FListeRecherche->addTopLevelItem(item);
}

void TRechercheFichiers::BtnArreterClick() {
  FBtnOuvrirFichier->setEnabled(false);
  // The click arrives while LancerRecherche is pumping events. The other buttons come back when
  // that method returns, not here.
  if (FParcours) FParcours->Arreter();
}

QString TRechercheFichiers::CheminSelectionne() const {
  const QList<QTreeWidgetItem*> selection = FListeRecherche->selectedItems();
  if (selection.isEmpty()) return QString();
  // Joined without a separator, so the folder column must end with one: "/data/" and "a.bak" give
  // "/data/a.bak".
  return selection.front()->text(1) + selection.front()->text(0);
}

void TRechercheFichiers::SelectionChange() {
  // Picking a row ends the walk, so the list stops growing under the user's selection.
  if (FParcours) FParcours->Arreter();
  const QList<QTreeWidgetItem*> selection = FListeRecherche->selectedItems();
  // Checked against the box's present text, which may have changed since the search that listed
  // this row.
  FBtnOuvrirFichier->setEnabled(!selection.isEmpty() &&
                                NomCorrespondAuxExtensions(selection.front()->text(0), FComboRech->currentText()));
}

void TRechercheFichiers::BtnOuvrirFichierClick() {
  const QString chemin = CheminSelectionne();
  if (chemin.isEmpty()) return;
  // Without an action, or when the action returns false, the message is shown and the dialog stays
  // open for another choice.
  if (FAction && FAction->OuvrirFichierTrouve(chemin)) {
    SetModalResult(kResultatOk);
    return;
  }
  AfficherInformation(SOuvertureImpossibleArchive.Charger(), QString());
}

void TRechercheFichiers::SupprimerFichierSelectionne() {
  const QList<QTreeWidgetItem*> selection = FListeRecherche->selectedItems();
  if (selection.isEmpty()) return;
  QTreeWidgetItem* item = selection.front();
  const QString chemin = item->text(1) + item->text(0);
  if (DemanderConfirmation(SConfirmerSuppressionFichier.Charger() + u"\r\n"_qs + chemin, QString()) != kResultatOui)
    return;
  // The file goes first, then the record, then the row, so a failed removal leaves the table and
  // the list unchanged. QFile::remove deletes for good, without a recycle bin.
  QFile fichier(chemin);
  if (!fichier.remove()) {
    // The row stays: the file is still there.
    AfficherInformation(fichier.errorString(), QString());
    return;
  }
  // If the record stayed, the next sort would list the deleted file again. The number must be read
  // before the item is deleted; the item's destructor then takes the row out of the list.
  if (FTable) FTable->SupprimerArticle(static_cast<Cardinal>(item->data(0, kRoleNumero).toULongLong()));
  delete item;
}

void TRechercheFichiers::TrierSurColonne(int32_t colonne) {
  // Before the first search there is no table, hence nothing to reorder.
  if (!FTable) return;
  FBtnOuvrirFichier->setEnabled(false);
  // With sorting on, Qt would rearrange the added rows by their cell text, where "9" comes after
  // "10", instead of keeping the order given by FTable. LancerRecherche turns it on again.
  FListeRecherche->setSortingEnabled(false);
  FListeRecherche->clear();
  for (const Cardinal numero : FTable->Numeros(colonne)) {
    TypeLigne ligne;
    FTable->LireArticle(numero, ligne);
    AjouterLigne(ligne, numero);
  }
}

bool TRechercheFichiers::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FListeRecherche && evenement->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Delete) {
    SupprimerFichierSelectionne();
    // The key is consumed even when no row is selected or the user declines the deletion.
    return true;
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

void TRechercheFichiers::AjusterColonnes() {
  const int32_t date = MettreAEchelle(kLargeurColonneDate);
  const int32_t taille = MettreAEchelle(kLargeurColonneTaille);
  FListeRecherche->setColumnWidth(3, date);
  FListeRecherche->setColumnWidth(2, taille);
  // What remains after the date and size columns keeps the present ratio of name to folder.
  // Unscaled, a 600-pixel viewport leaves 415; with widths of 100 and 300 the share is 250
  // thousandths, giving 103 and 312. The folder column takes the rounding remainder, so the sum
  // stays 415. Two zero widths give an even split.
  const int32_t reste = std::max(0, FListeRecherche->viewport()->width() - date - taille);
  const int32_t l0 = FListeRecherche->columnWidth(0);
  const int32_t l1 = FListeRecherche->columnWidth(1);
  const int32_t milliemes = l0 + l1 > 0 ? l0 * 1000 / (l0 + l1) : 500;
  FListeRecherche->setColumnWidth(0, reste * milliemes / 1000);
  FListeRecherche->setColumnWidth(1, reste - reste * milliemes / 1000);
}

void TRechercheFichiers::resizeEvent(QResizeEvent* evenement) {
  TOvSkinForm::resizeEvent(evenement);
  AjusterColonnes();
  if (FDimensionsPretes) FParametres->MemoriserDimensions(geometry());
}

int32_t OuvrirRechercheFichiers(const QStringList& extensions, IActionFichierTrouve* action,
                                IVerrouillageAdministrationAuthentification* verrouillage,
                                IGUIChoixRepertoire* choixRepertoire, const QString& caption) {
  TRechercheFichiers fiche(FichePrincipale());
  // Declared after the form, so it is destroyed first: the watch resumes before the form's
  // destructor saves the settings, and also when an exception leaves this function.
  const TSuspensionControleActivite suspension(verrouillage);
  fiche.SetExtensions(extensions);
  fiche.SetAction(action);
  fiche.SetChoixRepertoire(choixRepertoire);
  // Replaces the title set by the constructor; an empty caption keeps that one.
  if (!caption.isEmpty()) fiche.setWindowTitle(caption);
  return fiche.ExecuterModal();
}

}  // namespace orvane
