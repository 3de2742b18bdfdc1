/*
 * Turns each user gesture into a call on FModele, then rebuilds the widgets from the model's new
 * state. Afficher recreates the tree, the list, the filters and the file name; AfficherListe alone
 * serves a click on a column header. FNoeuds links the tree items to the model's nodes and holds
 * only for the items of the latest rebuild. Filling widgets emits the same signals as the user
 * does, so FAffichage is raised meanwhile and the handlers that could loop test it first.
 */
#include "pages/ecrans/frame_explorateur_a_distance.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The name is a bare Latin-1 resource name: "ExplorateurDossier" gives
// ":/images/ExplorateurDossier.svg".
QIcon Image(const char* nom) { return QIcon(u":/images/"_qs + QString::fromLatin1(nom) + u".svg"_qs); }

// The tree's rows, 1.2 times their default height (truncated).
class TDelegueLignesArbre : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize taille = QStyledItemDelegate::sizeHint(option, index);
    // Multiplied before dividing, as 12 / 10 alone is 1 in integers: a height of 17 gives 204 / 10
    // = 20.
    return {taille.width(), taille.height() * 12 / 10};
  }
};

}  // namespace

// The signals are connected last, once the widgets exist and the model has its dialogs, so
// building the frame triggers no model call through them.
TFrameExplorateurADistance::TFrameExplorateurADistance(QWidget* parent) : QWidget(parent) {
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);

  FSplitter = new QSplitter(Qt::Horizontal, this);
  FSplitter->setHandleWidth(2);
  FTVExplorateur = new QTreeWidget(FSplitter);
  FTVExplorateur->setHeaderHidden(true);
  FTVExplorateur->setContextMenuPolicy(Qt::CustomContextMenu);
  FTVExplorateur->setMinimumWidth(280);
  // setItemDelegate takes no ownership; the tree as parent frees the delegate.
  FTVExplorateur->setItemDelegate(new TDelegueLignesArbre(FTVExplorateur));
  FPanelVueFichiers = new QWidget(FSplitter);
  auto* vue = new QVBoxLayout(FPanelVueFichiers);
  vue->setContentsMargins(0, 0, 0, 0);
  FListView = new QTreeWidget(FPanelVueFichiers);
  FListView->setRootIsDecorated(false);
  FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without clickable sections the header never emits sectionClicked, and the column clicks
  // handled below would be lost.
  FListView->header()->setSectionsClickable(true);
  vue->addWidget(FListView);
  principal->addWidget(FSplitter, 1);

  FPanelBas = new QWidget(this);
  FPanelBas->setFixedHeight(32);
  auto* bas = new QHBoxLayout(FPanelBas);
  bas->setContentsMargins(4, 2, 4, 2);
  FLabelNomFichier = new QLabel(SNomDuFichier.Charger(), FPanelBas);
  FEditNomFichier = new QLineEdit(FPanelBas);
  FEditNomFichier->setReadOnly(true);
  // Enter and the loss of focus are caught in eventFilter.
  FEditNomFichier->installEventFilter(this);
  FPanelBasDroit = new QWidget(FPanelBas);
  FPanelBasDroit->setFixedWidth(204);
  auto* droit = new QHBoxLayout(FPanelBasDroit);
  droit->setContentsMargins(0, 0, 0, 0);
  FCBFiltres = new QComboBox(FPanelBasDroit);
  droit->addWidget(FCBFiltres);
  bas->addWidget(FLabelNomFichier);
  bas->addWidget(FEditNomFichier, 1);
  bas->addSpacing(20);
  bas->addWidget(FPanelBasDroit);
  principal->addWidget(FPanelBas);

  TDialoguesExplorateur dialogues;
  dialogues.Saisir = [this](const QString& titre, const QString& invite, QString& valeur,
                            const std::function<QString(const QString&)>& verifier) {
    QString texte = valeur;
    // Asks until the text is accepted or the user cancels. A refused text is offered again for
    // correction, and valeur changes only on success: after a cancel the caller still has its
    // first value.
    for (;;) {
      bool ok = false;
      texte = QInputDialog::getText(this, titre, invite, QLineEdit::Normal, texte, &ok);
      if (!ok) return false;
      const QString erreur = verifier(texte);
      if (erreur.isEmpty()) {
        valeur = texte;
        return true;
      }
      QMessageBox::warning(this, QString(), erreur);
    }
  };
  dialogues.Avertir = [this](const QString& message) {
    QMessageBox::warning(this, QString(), message);
    FTVExplorateur->setFocus();
  };
  FModele.DefinirDialogues(std::move(dialogues));
  FModele.DefinirNomPoste(QSysInfo::machineHostName());
  // A parent given to the constructor is set while only the QWidget part exists, when event() of
  // this class cannot see it; hence this direct call.
  PartagerLargeur();

  connect(FTVExplorateur, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    // Afficher expands items too, which emits this signal; without the test the rebuild would
    // start itself again.
    if (FAffichage) return;
    FModele.Deployer(NoeudDe(item));
    Afficher();
  });
  connect(FTVExplorateur, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The item is null when the tree loses its current item, which is no choice by the user.
    if (FAffichage || !item) return;
    FModele.SelectionnerNoeud(NoeudDe(item));
    Afficher();
  });
  connect(FTVExplorateur, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { MenuArbre(p); });
  connect(FListView->header(), &QHeaderView::sectionClicked, this, [this](int colonne) {
    FModele.CliquerColonne(colonne);
    AfficherListe();
  });
  connect(FListView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (FAffichage) return;
    // No current row is passed on as -1. Only the name box is refreshed: a full rebuild would
    // delete the row between the two clicks of a double click.
    FModele.SelectionnerLigne(item ? FListView->indexOfTopLevelItem(item) : -1);
    FEditNomFichier->setText(FModele.NomFichier());
  });
  connect(FListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // The model acts on its selected row, so a double click counts only on the list's current one.
    if (item != FListView->currentItem()) return;
    FModele.DoubleCliquerLigne(FListView->indexOfTopLevelItem(item));
    Afficher();
  });
  connect(FCBFiltres, &QComboBox::currentIndexChanged, this, [this](int indice) {
    if (FAffichage) return;
    FModele.ChangerFiltre(indice);
    Afficher();
  });
}

// The rest of the division goes to the files, so both parts add up to the full width: 1000 gives
// 333 and 667. Without a parent the sizes stay as they are.
void TFrameExplorateurADistance::PartagerLargeur() {
  const QWidget* fiche = parentWidget();
  if (!fiche) return;
  // The splitter keeps the proportion when the frame takes its own width.
  const int largeur = fiche->contentsRect().width();
  FSplitter->setSizes({largeur / 3, largeur - largeur / 3});
}

bool TFrameExplorateurADistance::event(QEvent* evenement) {
  // Covers a frame created alone and placed on a form later.
  if (evenement->type() == QEvent::ParentChange) PartagerLargeur();
  return QWidget::event(evenement);
}

void TFrameExplorateurADistance::DefinirService(IServiceNotifSystemeFichierADistance* proxy,
                                                IInvocateurMultiple* multicast, const QString& cible) {
  FModele.DefinirService(proxy, multicast, cible);
}

void TFrameExplorateurADistance::Initialiser(const QString& cheminInitial, uint8_t options,
                                             const TypeDefinitionsFiltre& filtres,
                                             TExplorateurADistance::TRappel rappel) {
  // The model is set up first, since the mode, the columns and their widths are all read from it
  // below.
  FModele.Initialiser(cheminInitial, options, filtres, std::move(rappel));
  const bool avant = std::exchange(FAffichage, true);
  const bool fichiers = FModele.ModeFichier();
  FPanelVueFichiers->setVisible(fichiers);
  FPanelBas->setVisible(fichiers);
  FEditNomFichier->setReadOnly(!FModele.NomFichierModifiable());
  FListView->setColumnCount(static_cast<int>(FModele.Colonnes().size()));
  FListView->setHeaderLabels(FModele.Colonnes());
  const std::vector<int> largeurs = FModele.LargeursColonnes();
  // Widths come after the column count, as they apply to existing columns only.
  for (size_t i = 0; i < largeurs.size(); ++i) FListView->setColumnWidth(static_cast<int>(i), largeurs[i]);
  FAffichage = avant;
  Afficher();
}

QIcon TFrameExplorateurADistance::IconeNoeud(TypeNoeudExplorateur genre) const {
  switch (genre) {
    case tneDisqueLocal: return Image("ExplorateurDisqueFixe");
    case tneLecteurReseau:
    case tnePartage: return Image("ExplorateurLecteurReseau");
    case tneDossier: return Image("ExplorateurDossier");
    case tneRacinePoste: return Image("ExplorateurServeur");
    case tneAutresPartages: return Image("ExplorateurReseau");
  }
  // A kind outside the cases above gets an empty icon.
  return QIcon();
}

QIcon TFrameExplorateurADistance::IconeLigne(const TLigneExplorateur& ligne) const {
  // A folder keeps the folder icon whatever its Icone says. For a file, an empty name means no
  // icon, and a name the theme lacks falls back to the generic file icon.
  if (ligne.Donnees.FEstRepertoire) return Image("ExplorateurDossier");
  if (ligne.Icone.isEmpty()) return QIcon();
  return QIcon::fromTheme(ligne.Icone, Image("ExplorateurFichier"));
}

// Null for an item not in the map, including the null item that itemAt returns for a click on
// empty space.
TNoeudExplorateur* TFrameExplorateurADistance::NoeudDe(QTreeWidgetItem* item) const {
  const auto it = FNoeuds.find(item);
  return it == FNoeuds.end() ? nullptr : it->second;
}

// Adds the nodes depth first, each item before its children; a null parent makes top-level items.
// Call it with FAffichage set, because expanding and selecting emit signals.
void TFrameExplorateurADistance::AfficherNoeuds(QTreeWidgetItem* parent,
                                                const std::vector<std::unique_ptr<TNoeudExplorateur>>& noeuds) {
  for (const auto& n : noeuds) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTVExplorateur);
    item->setText(0, n->Libelle);
    item->setIcon(0, IconeNoeud(n->Genre));
    // Every node shows its expand button until it is known to have no child.
    item->setChildIndicatorPolicy(n->Marque && n->Enfants.empty() ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                                                  : QTreeWidgetItem::ShowIndicator);
    FNoeuds[item] = n.get();
    AfficherNoeuds(item, n->Enfants);
    item->setExpanded(n->Deploye);
    // The tree was emptied before, so the selection is found again by comparing node addresses
    // with the model's.
    if (n.get() == FModele.NoeudSelectionne()) FTVExplorateur->setCurrentItem(item);
  }
}

void TFrameExplorateurADistance::AfficherListe() {
  // The former value is put back at the end, not false: when Afficher calls this method, the guard
  // must stay up for the filters filled afterwards.
  const bool avant = std::exchange(FAffichage, true);
  FListView->clear();
  const std::vector<TLigneExplorateur>& lignes = FModele.Lignes();
  for (size_t i = 0; i < lignes.size(); ++i) {
    const TLigneExplorateur& l = lignes[i];
    auto* item = new QTreeWidgetItem(FListView, QStringList{l.Libelle, l.Date, l.Type, l.Taille});
    item->setIcon(0, IconeLigne(l));
    // Rows are added in the model's order, so a row's index is also its line in the model. A focus
    // of -1 matches no row and leaves none current.
    if (static_cast<int>(i) == FModele.LigneFocus()) FListView->setCurrentItem(item);
  }
  FAffichage = avant;
}

void TFrameExplorateurADistance::Afficher() {
  const bool avant = std::exchange(FAffichage, true);
  FTVExplorateur->clear();
  // clear() has deleted the items that are this map's keys. Keeping them could match a new item at
  // a reused address with an old node.
  FNoeuds.clear();
  AfficherNoeuds(nullptr, FModele.Racines());
  AfficherListe();
  FCBFiltres->clear();
  FCBFiltres->addItems(FModele.EntreesFiltres());
  // Set after the entries, since an index is valid only once its entry exists.
  FCBFiltres->setCurrentIndex(FModele.IndiceFiltre());
  FEditNomFichier->setText(FModele.NomFichier());
  FAffichage = avant;
}

void TFrameExplorateurADistance::MenuArbre(const QPoint& position) {
  // The position is in viewport coordinates, as itemAt expects, and is therefore mapped to the
  // screen through the viewport below.
  TNoeudExplorateur* noeud = NoeudDe(FTVExplorateur->itemAt(position));
  const QStringList items = FModele.Menu(noeud);
  if (items.isEmpty()) return;
  QMenu menu(this);
  for (const QString& item : items) menu.addAction(item);
  if (const QAction* choisi = menu.exec(FTVExplorateur->viewport()->mapToGlobal(position))) {
    // The chosen label itself is the command, so it must reach the model exactly as Menu returned
    // it. Closing the menu without a choice gives null and changes nothing.
    FModele.ExecuterMenu(choisi->text());
    Afficher();
  }
}

bool TFrameExplorateurADistance::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FEditNomFichier) {
    // Leaving the box hands over its text only when it can be edited; the event then continues, so
    // the box still handles its loss of focus.
    if (evenement->type() == QEvent::FocusOut && !FEditNomFichier->isReadOnly()) {
      FModele.QuitterNomFichier(FEditNomFichier->text());
      Afficher();
    } else if (evenement->type() == QEvent::KeyPress) {
      const auto* touche = static_cast<QKeyEvent*>(evenement);
      // Key_Return is the main key, Key_Enter the keypad's. Returning true consumes the key, so it
      // cannot also press a default button of the form.
      if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
        FModele.ValiderNomFichier(FEditNomFichier->text());
        return true;
      }
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

}  // namespace orvane
