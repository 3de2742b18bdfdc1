/*
 * Edits word lists in memory and saves them when the user confirms. The constructor builds the
 * controls, loads the dictionaries and fills the combo, whose items carry an index into
 * FDictionnaires; choosing an item sets FCourant and copies its FileLines into the list box.
 * Ajouter, Modifier and Supprimer change FileLines and the list box together, so that row n of the
 * box stays line n of the dictionary, and they set Modified. Valider saves the dictionaries marked
 * that way, and cancelling closes without saving. The word prompt goes through the replaceable
 * SaisirValeur callback.
 */
#include "ui/forms/orthographe/fiche_dictionnaires_personnalises.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QFileInfo>
#include <QKeyEvent>

#include <algorithm>

namespace orvane {

namespace {

const QString kTitreAjout = u"Ajouter un mot dans le dictionnaire personnalisé"_qs;
const QString kTitreModification = u"Modifier le mot du dictionnaire personnalisé"_qs;
const QString kInviteMot = u"Mot"_qs;

QWidget* PanneauFicheDictionnairesPersonnalises(QWidget* parent, TAlign align, int32_t largeur, int32_t hauteur) {
  auto* panneau = new QWidget(parent);
  panneau->resize(largeur, hauteur);
  SetAlign(panneau, align);
  return panneau;
}

TOvButton* Bouton(QWidget* parent, const QString& legende, TAlign align, int32_t largeur, int32_t hauteur) {
  auto* bouton = new TOvButton(parent);
  bouton->resize(largeur, hauteur);
  bouton->SetCaption(legende);
  SetAlign(bouton, align);
  return bouton;
}

}  // namespace

// valeur is both the initial text and the result. It is written after OK alone, so a cancelled or
// closed dialog leaves the caller's string as it was. The text comes back untrimmed; Ajouter and
// Modifier trim it themselves.
bool SaisirValeurDialogue(const QString& titre, const QString& invite, QString& valeur) {
  TOvSkinForm fiche(FicheParentePourDialogue(), 1);
  fiche.setWindowTitle(titre);
  fiche.resize(320, 92);
  SetPadding(&fiche, {8, 8, 8, 8});
  auto* libelle = new TOvLabel(&fiche);
  libelle->SetCaption(invite);
  libelle->resize(300, 18);
  SetAlign(libelle, alTop);
  auto* saisie = new TOvEdit(&fiche);
  saisie->setText(valeur);
  saisie->resize(300, 22);
  SetAlign(saisie, alTop);
  QWidget* boutons = PanneauFicheDictionnairesPersonnalises(&fiche, alBottom, 300, 24);
  TOvButton* ok = Bouton(boutons, u"OK"_qs, alRight, 75, 24);
  ok->SetDefault(true);
  TOvButton* annuler = Bouton(boutons, u"Annuler"_qs, alRight, 75, 24);
  SetMargins(annuler, {0, 0, 6, 0});
  SetAlignWithMargins(annuler, true);
  // Capturing the local form by reference holds because the form is also the connection's context
  // object: the connection ends when the form is destroyed.
  QObject::connect(ok, &QPushButton::clicked, &fiche, [&fiche] { fiche.SetModalResult(kResultatOk); });
  QObject::connect(annuler, &QPushButton::clicked, &fiche, [&fiche] { fiche.SetModalResult(kResultatAnnuler); });
  AlignerControles(&fiche);
  saisie->setFocus();
  if (fiche.ExecuterModal() != kResultatOk) return false;
  valeur = saisie->text();
  return true;
}

// Construire must come first, since the steps after it use the combo, the list box and the
// buttons. The missing-directory case leaves FCourant null and the combo empty, and
// MettreAJourBoutons then disables the three commands.
TFormEditCustomDicts::TFormEditCustomDicts(QWidget* proprietaire) : TOvSkinForm(proprietaire, 1) {
  SaisirValeur = SaisirValeurDialogue;
  Construire();
  TerminerCreation();
  FDictionnaires = ListerDictionnairesPersonnalises(kDictionnaireDefautEnTete | kDictionnaireLireFichiers);
  if (!QFileInfo(RepertoireDictionnairesSysteme()).isDir()) {
    AfficherMessage(u"Le répertoire contenant les dictionnaires du système n'a pas été trouvé"_qs);
    MettreAJourBoutons();
    return;
  }
  for (size_t i = 0; i < FDictionnaires.size(); ++i) {
    const TFileDicObj& d = *FDictionnaires[i];
    // The item's data keeps the index into FDictionnaires, because the label may carry a suffix
    // and can't serve to find the dictionary again.
    FCombo->addItem(d.Default ? d.UIName + u" "_qs + u"(par défaut)"_qs : d.UIName, static_cast<qulonglong>(i));
  }
  if (FCombo->count() > 0) FCombo->setCurrentIndex(0);
  // Called outright because setCurrentIndex emits no signal when the index is already 0, and is
  // skipped for an empty combo. A repeated call just fills the same list again.
  ChangerDictionnaire();
}

TFormEditCustomDicts::~TFormEditCustomDicts() = default;

void TFormEditCustomDicts::Construire() {
  setWindowTitle(u"Edition des dictionnaires personnalisés du système"_qs);
  SetResizeable(true);
  SetMaximiser(false);
  resize(484, 221);
  setMinimumSize(500, 260);
  SetPadding(this, {5, 5, 5, 5});
  SetPosition(poOwnerFormCenter);

  QWidget* objet = PanneauFicheDictionnairesPersonnalises(this, alTop, 474, 22);
  FLblDictNames = new TOvLabel(objet);
  FLblDictNames->SetCaption(u"Liste des dictionnaires installés"_qs);
  FLblDictNames->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FLblDictNames->setMinimumWidth(100);
  // The label is as wide as its text plus 6, with a floor of 100: a hint of 80 gives 100, a hint
  // of 180 gives 186.
  FLblDictNames->resize(std::max(100, FLblDictNames->sizeHint().width() + 6), 22);
  SetAlign(FLblDictNames, alLeft);
  FCombo = new TOvComboBox(objet);
  SetAlign(FCombo, alClient);

  QWidget* boutons = PanneauFicheDictionnairesPersonnalises(this, alBottom, 474, 24);
  SetMargins(boutons, {0, 3, 0, 0});
  SetAlignWithMargins(boutons, true);
  FBtnOK = Bouton(boutons, u"&Valider"_qs, alRight, 69, 24);
  FBtnOK->SetDefault(true);
  FBtnCancel = Bouton(boutons, u"&Annuler"_qs, alRight, 69, 24);
  FBtnCancel->SetCancel(true);
  FBtnCancel->SetModalResult(kResultatAnnuler);

  QWidget* commandes = PanneauFicheDictionnairesPersonnalises(this, alRight, 138, 150);
  const auto commande = [commandes](const QString& legende) {
    TOvButton* b = Bouton(commandes, legende, alTop, 138, 22);
    SetMargins(b, {3, 3, 3, 0});
    SetAlignWithMargins(b, true);
    return b;
  };
  FBtnAdd = commande(u"Ajouter..."_qs);
  FBtnMod = commande(u"Modifier"_qs);
  FBtnDel = commande(u"Supprimer"_qs);

  FMots = new TOvListBox(this);
  FMots->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Lets Qt measure one row and reuse its size, which keeps long word lists quick; rows must
  // therefore stay of equal height.
  FMots->setUniformItemSizes(true);
  SetAlign(FMots, alClient);

  connect(FCombo, &QComboBox::currentIndexChanged, this, [this] { ChangerDictionnaire(); });
  connect(FMots, &QListWidget::itemSelectionChanged, this, [this] { MettreAJourBoutons(); });
  connect(FBtnAdd, &QPushButton::clicked, this, [this] { Ajouter(); });
  connect(FBtnMod, &QPushButton::clicked, this, [this] { Modifier(); });
  connect(FBtnDel, &QPushButton::clicked, this, [this] { Supprimer(); });
  connect(FBtnOK, &QPushButton::clicked, this, [this] { Valider(); });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  AlignerControles(this);
}

// FCourant and the list are emptied before the lookup, so an empty combo shows no words instead of
// those of the previous dictionary. FCourant points at an object owned by FDictionnaires and holds
// as long as that list keeps it.
void TFormEditCustomDicts::ChangerDictionnaire() {
  FCourant = nullptr;
  FMots->clear();
  const QVariant indice = FCombo->currentData();
  // The validity test matters: an invalid QVariant converts to 0, which would pick the first
  // dictionary.
  if (FCombo->currentIndex() >= 0 && indice.isValid() && indice.toULongLong() < FDictionnaires.size())
    FCourant = FDictionnaires[indice.toULongLong()].get();
  if (FCourant) FMots->addItems(FCourant->FileLines);
  MettreAJourBoutons();
}

// Derives the state of the controls from FCourant and the selection: Modifier needs exactly one
// chosen word, Supprimer at least one. An empty list box is disabled and takes the matching
// background, so this must run after a change in the number of rows too, not just after a change
// of selection.
void TFormEditCustomDicts::MettreAJourBoutons() {
  const qsizetype choisis = FMots->selectedItems().size();
  FBtnAdd->setEnabled(FCourant != nullptr);
  FBtnMod->setEnabled(choisis == 1);
  FBtnDel->setEnabled(choisis > 0);
  FMots->setEnabled(FMots->count() > 0);
  QPalette palette = FMots->palette();
  palette.setColor(QPalette::Base, CouleurQt(CouleurFondSaisie(!FMots->isEnabled())));
  FMots->setPalette(palette);
}

void TFormEditCustomDicts::Ajouter() {
  // Without a dictionary (the shortcut too) nothing happens.
  if (!FCourant || !SaisirValeur) return;
  QString mot;
  if (!SaisirValeur(kTitreAjout, kInviteMot, mot)) return;
  mot = mot.trimmed();
  // Duplicates are refused without a message and without regard to case: with "Paris" listed, "
  // paris " is trimmed and then dropped.
  if (mot.isEmpty() || FCourant->FileLines.contains(mot, Qt::CaseInsensitive)) return;
  FCourant->FileLines.append(mot);
  FMots->addItem(mot);
  FCourant->Modified = true;
  FMots->clearSelection();
  // Enables the list box again when the first word has just been added; a disabled widget could
  // not take the focus below.
  MettreAJourBoutons();
  FMots->setCurrentRow(FMots->count() - 1, QItemSelectionModel::ClearAndSelect);
  FMots->setFocus();
  MettreAJourBoutons();
}

void TFormEditCustomDicts::Modifier() {
  if (!FCourant || !SaisirValeur) return;
  const QModelIndexList choisis = FMots->selectionModel()->selectedRows();
  if (choisis.isEmpty()) return;
  // selectedRows gives no promised order, so the topmost row is searched for: with rows 7, 3 and 5
  // selected, row 3 is edited.
  const int ligne = std::min_element(choisis.begin(), choisis.end(), [](const QModelIndex& a, const QModelIndex& b) {
                      return a.row() < b.row();
                    })->row();
  const QString ancien = FMots->item(ligne)->text();
  QString mot = ancien;
  if (!SaisirValeur(kTitreModification, kInviteMot, mot)) return;
  mot = mot.trimmed();
  // A change of letter case alone is refused too.
  if (mot.isEmpty() || mot == ancien || FCourant->FileLines.contains(mot, Qt::CaseInsensitive)) return;
  FMots->clearSelection();
  if (ligne < FCourant->FileLines.size()) FCourant->FileLines[ligne] = mot;
  FMots->item(ligne)->setText(mot);
  FMots->item(ligne)->setSelected(true);
  FCourant->Modified = true;
  MettreAJourBoutons();
}

void TFormEditCustomDicts::Supprimer() {
  if (!FCourant) return;
  // Goes from the bottom up so that a removal doesn't shift the rows still to visit: with 2 and 4
  // selected, 4 goes first and 2 keeps its number.
  for (int ligne = FMots->count() - 1; ligne >= 0; --ligne) {
    if (!FMots->item(ligne)->isSelected()) continue;
    if (ligne < FCourant->FileLines.size()) FCourant->FileLines.removeAt(ligne);
    // takeItem hands the item over to the caller, hence the delete.
    delete FMots->takeItem(ligne);
    FCourant->Modified = true;
  }
  MettreAJourBoutons();
}

void TFormEditCustomDicts::Valider() {
  try {
    for (const auto& d : FDictionnaires)
      if (d->Modified) {
        // The mark is cleared once the save has returned. If the second of three saves throws, the
        // first is not written again on the next try, and the second and third are still marked.
        d->SaveDic();
        d->Modified = false;
      }
  } catch (const Exception& e) {
    // The words stay in the editor: the user may try again or cancel.
    AfficherMessage(e.Message());
    return;
  }
  SetModalResult(kResultatOk);
}

// The keypad modifier is masked so that Insert and Delete on the numeric keypad count as plain
// keys. The shortcuts call click(), which does nothing on a disabled button, so they obey the same
// conditions as the mouse.
void TFormEditCustomDicts::keyReleaseEvent(QKeyEvent* evenement) {
  const Qt::KeyboardModifiers modificateurs = evenement->modifiers() & ~Qt::KeypadModifier;
  if (evenement->key() == Qt::Key_A && modificateurs == Qt::ControlModifier) {
    FMots->selectAll();
    MettreAJourBoutons();
    return;
  }
  if (modificateurs == Qt::NoModifier) {
    switch (evenement->key()) {
      case Qt::Key_Insert: FBtnAdd->click(); return;
      case Qt::Key_Delete: FBtnDel->click(); return;
      case Qt::Key_F2: FBtnMod->click(); return;
      default: break;
    }
  }
  TOvSkinForm::keyReleaseEvent(evenement);
}

}  // namespace orvane
