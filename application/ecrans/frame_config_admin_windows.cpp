/*
 * Builds three tabs of lists and commands over a TConfigAdminWindows, which holds the data and
 * carries out the work. User actions go down to FConfig with a row turned into an index, and its
 * update callback comes back to Redessiner, which rebuilds the lists from it. Rebuilding raises
 * the same signals as the user does, so FRemplissage marks the changes that handlers must ignore.
 * Work that would destroy a cell or a window still in use, and messages, are posted to the event
 * loop. AppliquerParametres must follow construction, as it decides which tabs are visible and
 * fills them.
 */
#include "application/ecrans/frame_config_admin_windows.h"

#include "application/ecrans/editeur_sddl.h"
#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/ecrans/dialogues_certificats.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// The starting width of the columns, and the lower limit when AjusterColonnes fits them to their
// contents.
constexpr int kLargeurColonne = 100;
// The name Windows gives to the Personal certificate store.
constexpr char16_t kMagasinPersonnelConfigAdmin[] = u"MY";

// A read-only cell.
QTableWidgetItem* Cellule(const QString& texte) {
  auto* item = new QTableWidgetItem(texte);
  // Leaving out ItemIsEditable makes the cell read-only; the tool tip set below shows the whole
  // text when the column cuts it.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setToolTip(texte);
  return item;
}

QTableWidget* Liste(const QStringList& titres, QWidget* parent) {
  auto* liste = new QTableWidget(0, static_cast<int>(titres.size()), parent);
  liste->setHorizontalHeaderLabels(titres);
  for (int i = 0; i < liste->columnCount(); ++i) liste->setColumnWidth(i, kLargeurColonne);
  liste->horizontalHeader()->setStretchLastSection(true);
  liste->verticalHeader()->hide();
  liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  // This stops the user's gestures from opening an editor, but not a call to editItem, which the
  // creation line of the reservations relies on.
  liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the next control instead of walking the cells.
  liste->setTabKeyNavigation(false);
  return liste;
}

// The columns but the last (which takes what is left) widened to their
// title and texts once the rows are in: never narrower than the default,
// nor wider than kLargeurColonneMax.
void AjusterColonnes(QTableWidget* liste) {
  constexpr int kLargeurColonneMax = 400;
  for (int i = 0; i + 1 < liste->columnCount(); ++i) {
    liste->resizeColumnToContents(i);
    liste->setColumnWidth(i, std::clamp(liste->columnWidth(i), kLargeurColonne, kLargeurColonneMax));
  }
}

// The rows of the list that are selected, in order.
std::vector<int> LignesSelectionnees(QTableWidget* liste) {
  std::vector<int> lignes;
  // The selection model does not promise the rows in ascending order, hence the sort that follows.
  for (const QModelIndex& i : liste->selectionModel()->selectedRows()) lignes.push_back(i.row());
  std::sort(lignes.begin(), lignes.end());
  return lignes;
}

}  // namespace

// Red is in the low byte: 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0, that is QColor(64,
// 128, 192).
QColor CouleurSysteme(int32_t couleur) { return QColor(couleur & 0xFF, (couleur >> 8) & 0xFF, (couleur >> 16) & 0xFF); }

// FConfig is made in the initializer list because the functions that build the tabs already ask it
// for the administrator's rights, SNI support and the active IP versions.
TFrameConfigAdminWindows::TFrameConfigAdminWindows(bool administrateur, TConfigAdminWindows::TDonnerDroits donnerDroits,
                                                   TDictionnaireExtensions* dictionnaire, QWidget* parent)
    : QWidget(parent),
      FDictionnaire(dictionnaire),
      FConfig(std::make_unique<TConfigAdminWindows>(administrateur, std::move(donnerDroits), dictionnaire)) {
  auto* disposition = new QVBoxLayout(this);
  FOnglets = new QTabWidget(this);
  FOngletReservations = CreerOngletReservations();
  FOngletLiaisons = CreerOngletLiaisons();
  FOngletServices = CreerOngletServices();
  FOnglets->addTab(FOngletReservations, SOngletReservations.Charger());
  FOnglets->addTab(FOngletLiaisons, SOngletLiaisons.Charger());
  FOnglets->addTab(FOngletServices, SOngletServices.Charger());
  disposition->addWidget(FOnglets, 1);
  auto* bas = new QHBoxLayout();
  FBtnFermer = new QPushButton(SFermer.Charger(), this);
  bas->addStretch(1);
  bas->addWidget(FBtnFermer);
  disposition->addLayout(bas);
  // The close is queued so that the button's click handler has returned before the window, which
  // owns the button, starts closing. It then takes the same path as the title bar's close button,
  // with the frame's query.
  connect(FBtnFermer, &QPushButton::clicked, this,
          [this] { QMetaObject::invokeMethod(window(), &QWidget::close, Qt::QueuedConnection); });
  // Set only after the tabs exist, since Redessiner uses all three lists without testing their
  // pointers.
  FConfig->SurActualisation([this] { Redessiner(); });
}

// The callback captures this, so it is emptied before FConfig is destroyed; otherwise a late
// update could redraw a frame being taken down.
TFrameConfigAdminWindows::~TFrameConfigAdminWindows() { FConfig->SurActualisation({}); }

QWidget* TFrameConfigAdminWindows::CreerOngletReservations() {
  auto* onglet = new QWidget(this);
  auto* disposition = new QVBoxLayout(onglet);
  FExplicationReservations = new QLabel(onglet);
  FExplicationReservations->setWordWrap(true);
  disposition->addWidget(FExplicationReservations);
  FListeReservations = Liste({SColonnePrefixeUrl.Charger(), SColonneAutorisations.Charger()}, onglet);
  disposition->addWidget(FListeReservations, 1);
  const bool administrateur = FConfig->Administrateur();
  FDecalageReservations = administrateur ? 1 : 0;
  if (!administrateur) FListeReservations->setSelectionMode(QAbstractItemView::SingleSelection);

  connect(FListeReservations, &QTableWidget::itemSelectionChanged, this, [this] { ColorerReservations(); });
  connect(FListeReservations, &QTableWidget::cellDoubleClicked, this, [this](int ligne, int colonne) {
    if (!FConfig->Administrateur()) return;
    if (ligne == 0) {
      // The creation line becomes an input holding the proposed prefix.
      QTableWidgetItem* item = FListeReservations->item(0, 0);
      // Changing the text and flags raises itemChanged on exactly the cell the handler below
      // watches. Without the flag, the proposed prefix would be sent for reservation before the
      // user had typed anything.
      FRemplissage = true;
      item->setText(QString::fromUtf16(kPrefixePropose));
      item->setFlags(item->flags() | Qt::ItemIsEditable);
      FRemplissage = false;
      FListeReservations->editItem(item);
    } else if (colonne == 1) {
      EditerDroitsReservation(ligne);
    }
  });
  connect(FListeReservations, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Only a change made by the user in the first cell of the creation line counts as a prefix.
    // This test also drops the changes of background made by ColorerReservations, which touch
    // either other rows or a list without administrator's rights.
    if (FRemplissage || item->row() != 0 || item->column() != 0 || !FConfig->Administrateur()) return;
    const QString prefixe = item->text();
    // Posted because a reservation can rebuild the list and delete the very item whose change is
    // being signalled. The lambda keeps a copy of the text, not the item, for the same reason.
    QMetaObject::invokeMethod(
        this, [this, prefixe] { ReserverDepuisLigneCreation(prefixe); }, Qt::QueuedConnection);
  });
  // An input left without Enter gives the creation line back.
  connect(FListeReservations->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    // A delegate commits its text before it closes the editor, so a reservation posted by
    // itemChanged runs ahead of this redraw. Queuing also keeps the cell alive until the editor
    // has finished closing.
    QMetaObject::invokeMethod(
        this, [this] { RedessinerReservations(); }, Qt::QueuedConnection);
  });
  // WidgetShortcut limits Delete to the moments when the list itself has the focus, so the key
  // still erases characters in the input of the creation line.
  auto* suppression = new QShortcut(QKeySequence::Delete, FListeReservations, nullptr, nullptr, Qt::WidgetShortcut);
  connect(suppression, &QShortcut::activated, this, [this] {
    if (FConfig->Administrateur()) SupprimerLigneReservation(FListeReservations->currentRow());
  });
  return onglet;
}

QWidget* TFrameConfigAdminWindows::CreerOngletLiaisons() {
  const bool administrateur = FConfig->Administrateur();
  auto* onglet = new QWidget(this);
  auto* disposition = new QVBoxLayout(onglet);
  auto* explication =
      new QLabel(SExplicationLiaisons.Charger() + u"\r\n"_qs + SAttentionAutresProgrammes.Charger(), onglet);
  explication->setWordWrap(true);
  disposition->addWidget(explication);

  auto* commandes = new QHBoxLayout();
  auto* import = new QGroupBox(SGroupeImportCertificats.Charger(), onglet);
  auto* dispositionImport = new QVBoxLayout(import);
  auto* explicationImport = new QLabel(SExplicationImportCertificats.Charger(), import);
  explicationImport->setWordWrap(true);
  FBtnImport = new QPushButton(SLancerAssistant.Charger(), import);
  FBtnImport->setEnabled(administrateur);
  dispositionImport->addWidget(explicationImport);
  dispositionImport->addWidget(FBtnImport);
  dispositionImport->addStretch(1);
  commandes->addWidget(import, 1);

  auto* creation = new QGroupBox(SGroupeCreationLiaisons.Charger(), onglet);
  auto* grille = new QGridLayout(creation);
  FPortTcp = new QSpinBox(creation);
  // The whole 16-bit range, 0 to 65535, is accepted here; no port is refused at this level.
  FPortTcp->setRange(0, 0xFFFF);
  FPortTcp->setValue(kPortLiaisonParDefaut);
  FPortTcp->setSingleStep(1);
  FPortTcp->setEnabled(administrateur);
  FCbHote = new QCheckBox(SLiaisonPourHote.Charger(), creation);
  FEdHote = new QLineEdit(creation);
  FCbIpV4 = new QCheckBox(SLiaisonDefautIpV4.Charger(), creation);
  FCbIpV6 = new QCheckBox(SLiaisonDefautIpV6.Charger(), creation);
  FBtnCreerLiaisons = new QPushButton(SCreerLesLiaisons.Charger(), creation);
  grille->addWidget(new QLabel(SPortTcpLibelle.Charger(), creation), 0, 0);
  grille->addWidget(FPortTcp, 0, 1);
  grille->addWidget(new QLabel(STypeLiaison.Charger(), creation), 1, 0);
  grille->addWidget(FCbHote, 1, 1);
  grille->addWidget(FEdHote, 1, 2);
  grille->addWidget(FCbIpV4, 2, 1, 1, 2);
  grille->addWidget(FCbIpV6, 3, 1, 1, 2);
  grille->addWidget(FBtnCreerLiaisons, 4, 2);
  commandes->addWidget(creation, 2);
  disposition->addLayout(commandes);

  // A binding by host name needs SNI, so its box and input stay disabled without that support,
  // even for an administrator.
  const bool sni = FConfig->SupporteSni() && administrateur;
  FCbHote->setEnabled(sni);
  FEdHote->setEnabled(sni);
  // Each default binding is proposed when its IP version is active. An inactive version leaves the
  // box both unchecked and disabled, so it cannot enter a request.
  FCbIpV4->setChecked(FConfig->IpV4Actif());
  FCbIpV4->setEnabled(FConfig->IpV4Actif() && administrateur);
  FCbIpV6->setChecked(FConfig->IpV6Actif());
  FCbIpV6->setEnabled(FConfig->IpV6Actif() && administrateur);
  FBtnCreerLiaisons->setEnabled(FConfig->CreationLiaisonsPossible());

  FListeLiaisons = Liste({SColonneHote.Charger(), SColonnePortTcp.Charger(), SColonneCertificat.Charger()}, onglet);
  disposition->addWidget(FListeLiaisons, 1);

  // The clicked signal comes from the user and not from setChecked, so code that checks a box must
  // call SurTypesLiaison itself, as AppliquerParametres does.
  for (QCheckBox* c : {FCbHote, FCbIpV4, FCbIpV6}) connect(c, &QCheckBox::clicked, this, [this] { SurTypesLiaison(); });
  connect(FBtnCreerLiaisons, &QPushButton::clicked, this, [this] { CreerLiaisons(); });
  connect(FBtnImport, &QPushButton::clicked, this, [this] { ImporterCertificats(); });
  connect(FListeLiaisons, &QTableWidget::cellDoubleClicked, this, [this](int ligne, int colonne) {
    // Only the certificate column opens something; a double click on the host or port does
    // nothing.
    if (colonne == 2) OuvrirCertificatLiaison(ligne);
  });
  auto* suppression = new QShortcut(QKeySequence::Delete, FListeLiaisons, nullptr, nullptr, Qt::WidgetShortcut);
  connect(suppression, &QShortcut::activated, this, [this] {
    if (FConfig->Administrateur()) SupprimerLigneLiaison(FListeLiaisons->currentRow());
  });
  return onglet;
}

QWidget* TFrameConfigAdminWindows::CreerOngletServices() {
  auto* onglet = new QWidget(this);
  auto* disposition = new QVBoxLayout(onglet);
  auto* haut = new QHBoxLayout();
  haut->addWidget(new QLabel(SListeServicesOrvane.Charger(), onglet), 1);
  auto* actualiser = new QPushButton(SActualiser.Charger(), onglet);
  actualiser->setToolTip(SActualiserListeServices.Charger());
  haut->addWidget(actualiser);
  disposition->addLayout(haut);

  FListeServices = Liste(
      {SColonneNomService.Charger(), SColonneVersion.Charger(), SColonneEtat.Charger(), SColonneDemarrage.Charger()},
      onglet);
  FListeServices->setSelectionMode(QAbstractItemView::ExtendedSelection);
  disposition->addWidget(FListeServices, 1);

  FGroupeService = new QGroupBox(u"  "_qs + SProprietesServiceSelectionne.Charger() + u"  "_qs, onglet);
  auto* grille = new QGridLayout(FGroupeService);
  FContenuDescription = new QLabel(FGroupeService);
  FContenuDescription->setWordWrap(true);
  FEditExecutable = new QLineEdit(FGroupeService);
  FEditExecutable->setReadOnly(true);
  FEditExecutable->setEnabled(false);
  grille->addWidget(new QLabel(SDescriptionLibelle.Charger(), FGroupeService), 0, 0, Qt::AlignTop);
  grille->addWidget(FContenuDescription, 0, 1);
  grille->addWidget(new QLabel(SExecutableLibelle.Charger(), FGroupeService), 1, 0);
  grille->addWidget(FEditExecutable, 1, 1);
  grille->setColumnStretch(1, 1);
  disposition->addWidget(FGroupeService);

  // The actions are created here but reach the list's context menu only in AppliquerParametres,
  // and only for an administrator.
  FActionLancer = new QAction(SLancerLeServiceInitial.Charger(), onglet);
  FActionArreter = new QAction(SArreterLeServiceInitial.Charger(), onglet);
  FActionSupprimer = new QAction(SSupprimerLeServiceInitial.Charger(), onglet);
  // The lambdas keep a reference into FConfig, which the constructor creates and nothing replaces
  // during the frame's life.
  TServicesConfigAdminWindows& services = FConfig->Services();
  connect(FActionLancer, &QAction::triggered, this, [&services] { services.LancerServices(); });
  connect(FActionArreter, &QAction::triggered, this, [&services] { services.ArreterServices(); });
  connect(FActionSupprimer, &QAction::triggered, this, [&services] { services.SupprimerServices(); });
  connect(actualiser, &QPushButton::clicked, this, [this] { Actualiser(); });
  connect(FListeServices, &QTableWidget::itemSelectionChanged, this, [this] {
    // A redraw starts by clearing the list's selection. Without this test, that would overwrite
    // the selection kept by the services object, which the redraw needs to restore afterwards.
    if (FRemplissage) return;
    std::vector<size_t> lignes;
    // This list has no creation line, so a row number is directly the index in Services().
    for (const int l : LignesSelectionnees(FListeServices)) lignes.push_back(static_cast<size_t>(l));
    FConfig->Services().DefinirSelection(std::move(lignes));
    SurSelectionServices();
  });
  return onglet;
}

bool TFrameConfigAdminWindows::AppliquerParametres(const TypeParamConfigAdminWindows& parametres, IAttente* attente,
                                                   TConfigAdminWindows::TCopierConfigHttp copierConfigHttp) {
  // This comes first because the tabs, the port, the host and the message read below are all
  // results of it.
  const bool visible = FConfig->AppliquerParametres(parametres, attente, std::move(copierConfigHttp));
  const bool http = FConfig->OngletsHttpAffiches();
  FOnglets->setTabVisible(FOnglets->indexOf(FOngletReservations), http);
  FOnglets->setTabVisible(FOnglets->indexOf(FOngletLiaisons), http);
  FOnglets->setTabVisible(FOnglets->indexOf(FOngletServices), FConfig->OngletServicesAffiche());
  if (FConfig->Administrateur() && FConfig->OngletServicesAffiche()) {
    auto* separateur = new QAction(FListeServices);
    separateur->setSeparator(true);
    FListeServices->addActions({separateur, FActionLancer, FActionArreter, FActionSupprimer});
    FListeServices->setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  FExplicationReservations->setText(FConfig->ExplicationReservations());
  FPortTcp->setValue(FConfig->PortTcp());
  if (FConfig->LiaisonParHote()) {
    FCbHote->setChecked(true);
    FEdHote->setText(FConfig->HoteLiaison());
  }
  // The boxes and the port were set by code, which raises no click, so the state of the host input
  // and of the create button is brought up to date by hand.
  SurTypesLiaison();
  Redessiner();
  MontrerOngletDemande();
  // A message left by FConfig is taken and handed back through DiffererMessage, because that call
  // also posts its display. It can thus appear even when the result is false and the caller shows
  // no window, provided the events are run.
  if (std::optional<TypeMessageDiffere> message = FConfig->PrendreMessageDiffere())
    DiffererMessage(message->Texte, message->Genre);
  return visible;
}

void TFrameConfigAdminWindows::Actualiser() {
  // This runs from Qt slots, and an exception must not cross Qt's event loop, so a failure is
  // shown to the user here. On success the redraw comes through the callback set in the
  // constructor.
  try {
    FConfig->Actualiser();
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), FConfig->Parametres().Titre, 0, FDictionnaire);
  }
}

void TFrameConfigAdminWindows::Redessiner() {
  RedessinerReservations();
  RedessinerLiaisons();
  RedessinerServices();
}

void TFrameConfigAdminWindows::RedessinerReservations() {
  // Filling the cells raises itemChanged; without the flag, the label of the creation line would
  // itself be taken for a prefix to reserve.
  FRemplissage = true;
  const std::vector<TypeReservationUrl>& reservations = FConfig->Reservations();
  const QStringList& droits = FConfig->DroitsReservations();
  FListeReservations->clearContents();
  // Three reservations take four lines for an administrator and three otherwise.
  FListeReservations->setRowCount(static_cast<int>(reservations.size()) + FDecalageReservations);
  if (FDecalageReservations != 0) {
    FListeReservations->setItem(0, 0, Cellule(SReserverNouveauPrefixe.Charger()));
    FListeReservations->setItem(0, 1, Cellule(QString()));
  }
  const int hauteur = FListeReservations->verticalHeader()->defaultSectionSize();
  for (size_t i = 0; i < reservations.size(); ++i) {
    const int ligne = static_cast<int>(i) + FDecalageReservations;
    // The texts of the rights are matched to the reservations by index; a reservation beyond the
    // end of that list gets an empty cell.
    const QString texteDroits = i < static_cast<size_t>(droits.size()) ? droits[static_cast<qsizetype>(i)] : QString();
    FListeReservations->setItem(ligne, 0, Cellule(reservations[i].PrefixeUrl));
    FListeReservations->setItem(ligne, 1, Cellule(texteDroits));
    // The rights take one line of text each: a text with two line breaks makes the row three
    // default heights tall, and an empty one keeps a single height.
    FListeReservations->setRowHeight(ligne, hauteur * std::max<int>(1, static_cast<int>(texteDroits.count(u'\n')) + 1));
  }
  if (const std::optional<size_t> choisie = FConfig->ReservationSelectionnee())
    FListeReservations->selectRow(static_cast<int>(*choisie) + FDecalageReservations);
  AjusterColonnes(FListeReservations);
  FRemplissage = false;
  // Colouring comes last because it needs both the cells and the restored selection.
  ColorerReservations();
}

void TFrameConfigAdminWindows::ColorerReservations() {
  const std::vector<int> choisies = LignesSelectionnees(FListeReservations);
  // The loop starts after the creation line, which is never coloured and has no index to give to
  // FConfig.
  for (int ligne = FDecalageReservations; ligne < FListeReservations->rowCount(); ++ligne) {
    const bool selectionnee = std::find(choisies.begin(), choisies.end(), ligne) != choisies.end();
    const bool vert = FConfig->ReservationSurFondVert(static_cast<size_t>(ReservationDeLigne(ligne)), selectionnee);
    for (int colonne = 0; colonne < FListeReservations->columnCount(); ++colonne)
      if (QTableWidgetItem* item = FListeReservations->item(ligne, colonne))
        item->setBackground(vert ? QBrush(CouleurSysteme(kCouleurReservationFiltree)) : QBrush());
  }
}

void TFrameConfigAdminWindows::RedessinerLiaisons() {
  // The list is filled in the order of Liaisons(), and the delete and certificate commands use the
  // line as index into it, so sorting the widget alone would make them act on the wrong binding.
  // No flag is needed, as no handler listens to this list's changes or selection.
  const std::vector<TypeLiaisonCertificat>& liaisons = FConfig->Liaisons();
  FListeLiaisons->clearContents();
  FListeLiaisons->setRowCount(static_cast<int>(liaisons.size()));
  for (size_t i = 0; i < liaisons.size(); ++i) {
    const int ligne = static_cast<int>(i);
    FListeLiaisons->setItem(ligne, 0, Cellule(liaisons[i].StrHote));
    FListeLiaisons->setItem(ligne, 1, Cellule(liaisons[i].StrPortTcp));
    FListeLiaisons->setItem(ligne, 2, Cellule(liaisons[i].ObjetCertificat));
  }
  AjusterColonnes(FListeLiaisons);
}

void TFrameConfigAdminWindows::RedessinerServices() {
  FRemplissage = true;
  TServicesConfigAdminWindows& services = FConfig->Services();
  const std::vector<TypeInfosServiceNT>& liste = services.Services();
  FListeServices->clearSelection();
  FListeServices->clearContents();
  FListeServices->setRowCount(static_cast<int>(liste.size()));
  for (size_t i = 0; i < liste.size(); ++i) {
    const int ligne = static_cast<int>(i);
    const TypeInfosServiceNT& s = liste[i];
    FListeServices->setItem(ligne, 0, Cellule(s.Titre));
    FListeServices->setItem(ligne, 1, Cellule(s.Version.EnChaine(u"."_qs, 0)));
    QTableWidgetItem* etat = Cellule(s.EtatEnChaine());
    // The -1 passed in stands for no colour: when it comes back, the text keeps the list's own
    // colour.
    const int32_t couleur = TServicesConfigAdminWindows::CouleurEtat(s.Etat, -1);
    if (couleur != -1) etat->setForeground(CouleurSysteme(couleur));
    FListeServices->setItem(ligne, 2, etat);
    FListeServices->setItem(ligne, 3, Cellule(s.DemarrageEnChaine()));
  }
  AjusterColonnes(FListeServices);
  // Select adds each row to those already selected, so a selection of several services is restored
  // whole instead of ending with the last one.
  for (const size_t ligne : services.Selection())
    FListeServices->selectionModel()->select(FListeServices->model()->index(static_cast<int>(ligne), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
  FRemplissage = false;
  // The selection handler was muted during the filling, so the panel and the actions are refreshed
  // here.
  SurSelectionServices();
}

void TFrameConfigAdminWindows::SurSelectionServices() {
  const TServicesConfigAdminWindows& services = FConfig->Services();
  const TServicesConfigAdminWindows::TypePanneauSelection panneau = services.PanneauSelection();
  FEditExecutable->setText(panneau.Executable);
  FEditExecutable->setEnabled(panneau.ExecutableActif);
  FContenuDescription->setText(panneau.Description);
  const std::pair<QAction*, TServicesConfigAdminWindows::TypeEtatAction> etats[] = {
      {FActionLancer, services.EtatLancer()},
      {FActionArreter, services.EtatArreter()},
      {FActionSupprimer, services.EtatSupprimer()}};
  for (const auto& [action, etat] : etats) {
    // The state computed from the selection is not enough: without administrator's rights the
    // action stays disabled whatever the services allow.
    action->setEnabled(etat.Actif && FConfig->Administrateur());
    action->setText(etat.Libelle);
  }
}

void TFrameConfigAdminWindows::SurTypesLiaison() {
  // The host can be typed only if its box is checked and usable, so missing SNI support keeps the
  // input closed even when the parameters checked the box.
  FEdHote->setEnabled(FCbHote->isChecked() && FCbHote->isEnabled());
  // One checked box gives the singular label; host and IP v4 together count 2 and give the plural.
  // With none checked the label is plural and the button disabled.
  const int cochees = int(FCbHote->isChecked()) + int(FCbIpV4->isChecked()) + int(FCbIpV6->isChecked());
  FBtnCreerLiaisons->setText(cochees == 1 ? SCreerLaLiaison.Charger() : SCreerLesLiaisons.Charger());
  FBtnCreerLiaisons->setEnabled(cochees > 0 && FConfig->CreationLiaisonsPossible());
}

void TFrameConfigAdminWindows::MontrerOngletDemande() {
  const std::optional<TypeOngletConfigAdminWindows> onglet = FConfig->OngletDemande();
  // The request is forgotten once copied, so that a later call does not move the user back to a
  // tab already shown.
  FConfig->OublierOngletDemande();
  if (!onglet) return;
  switch (*onglet) {
    case TypeOngletConfigAdminWindows::Reservations: FOnglets->setCurrentWidget(FOngletReservations); break;
    case TypeOngletConfigAdminWindows::Liaisons: FOnglets->setCurrentWidget(FOngletLiaisons); break;
    case TypeOngletConfigAdminWindows::Services: FOnglets->setCurrentWidget(FOngletServices); break;
  }
}

bool TFrameConfigAdminWindows::SurDemandeFermeture() {
  if (FConfig->SurDemandeFermeture()) return true;
  // A refusal puts the port held by FConfig back into the input and brings forward the tab it asks
  // for, if there is one.
  FPortTcp->setValue(FConfig->PortTcp());
  MontrerOngletDemande();
  return false;
}

void TFrameConfigAdminWindows::DiffererMessage(const QString& texte, int32_t genre) {
  FConfig->DiffererMessage(texte, genre);
  // One posted call is enough: it takes whatever message FConfig holds when it runs, so a second
  // one would find nothing to show.
  if (FMessageEnAttente) return;
  FMessageEnAttente = true;
  QMetaObject::invokeMethod(
      this, [this] { MontrerMessageDiffere(); }, Qt::QueuedConnection);
}

void TFrameConfigAdminWindows::MontrerMessageDiffere() {
  // Lowered before the message is displayed, so that a message deferred while it is on screen can
  // post its own display.
  FMessageEnAttente = false;
  const std::optional<TypeMessageDiffere> message = FConfig->PrendreMessageDiffere();
  if (!message) return;
  if (message->Genre == kMessageInformation)
    AfficherInformation(message->Texte, FConfig->Parametres().Titre, 0, FDictionnaire);
  else
    AfficherMessage(message->Texte, 0, FDictionnaire);
}

void TFrameConfigAdminWindows::ReserverDepuisLigneCreation(const QString& prefixe) {
  FConfig->ReserverPrefixe(prefixe.trimmed());
}

void TFrameConfigAdminWindows::EditerDroitsReservation(int ligne) {
  // The creation line gives -1 and is left alone. The lambda lends FConfig the SDDL editor, with
  // this frame as parent, and the text travels by reference.
  const int index = ReservationDeLigne(ligne);
  if (index < 0) return;
  FConfig->ModifierDroitsReservation(static_cast<size_t>(index), [this](const QString& objet, QString& sddl) {
    return TEditeurSddl::Editer(this, objet, sddl, DroitsReservationUrl());
  });
}

void TFrameConfigAdminWindows::SupprimerLigneReservation(int ligne) {
  const int index = ReservationDeLigne(ligne);
  if (index >= 0) FConfig->SupprimerReservation(static_cast<size_t>(index));
}

void TFrameConfigAdminWindows::OuvrirCertificatLiaison(int ligne) {
  if (ligne < 0) return;
  // A binding without a certificate to show opens nothing. The IPtr lives until the end of the if,
  // which keeps the certificate alive while it is displayed.
  if (const IPtr<ICertificat> certificat = FConfig->CertificatLiaison(static_cast<size_t>(ligne)))
    AfficherCertificat(certificat.get(), this);
}

void TFrameConfigAdminWindows::SupprimerLigneLiaison(int ligne) {
  // currentRow is -1 when the list has no current line, and must not be converted to size_t, where
  // it would become a huge index.
  if (ligne >= 0) FConfig->SupprimerLiaison(static_cast<size_t>(ligne));
}

void TFrameConfigAdminWindows::CreerLiaisons() {
  // The form is passed on as it stands, including a host typed while its box is unchecked; ParHote
  // tells whether it counts. FConfig receives the certificate dialog as a callback and opens it
  // with a store of its choosing.
  TypeDemandeLiaisons demande;
  demande.Port = FPortTcp->value();
  demande.ParHote = FCbHote->isChecked();
  demande.Hote = FEdHote->text();
  demande.IpV4 = FCbIpV4->isChecked();
  demande.IpV6 = FCbIpV6->isChecked();
  FConfig->CreerLiaisons(demande,
                         [this](IMagasinCertificats* magasin) { return DialogueChoixCertificat(magasin, this); });
}

void TFrameConfigAdminWindows::ImporterCertificats() {
  try {
    const IPtr<IMagasinCertificats> magasin =
        OuvrirMagasinCertificats(QString::fromUtf16(kMagasinPersonnelConfigAdmin), true);
    AssistantImportCertificat(this, SImportDeCertificats.Charger(), magasin.get(), true);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), FConfig->Parametres().Titre, 0, FDictionnaire);
  }
  // Outside the try, so the lists are reloaded after a failed import too. The store, local to the
  // try block, has been released by then.
  Actualiser();
}

}  // namespace orvane
