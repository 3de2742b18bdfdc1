/*
 * Edits a list of access rights in a table, where FDroits holds the data and the widgets only
 * mirror it. A tick in a box goes straight to FDroits; adding or removing an account changes
 * FDroits first, then Remplir rebuilds the rows. Row i is always entry i, and the columns follow
 * the order of the offered rights. Editer wraps the whole exchange and hands the text back.
 */
#include "application/ecrans/editeur_sddl.h"

#include "foundation/base/format.h"
#include "platform/systeme/descripteur_securite.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace orvane {

namespace {

// The accounts proposed for a new entry: the SDDL aliases of the groups
// that the system maps to Linux rights.
constexpr const char16_t* kComptesProposes[] = {u"BU", u"AU", u"WD", u"BA", u"SY"};

}  // namespace

// The order counts: it gives the order of the columns, and the first right, listening, is the one
// that Ajouter grants to a new account.
std::vector<TypeDroitEditableSddl> DroitsReservationUrl() {
  return {{plateforme::kDroitGenericExecute, SDroitEcouter.Charger()},
          {plateforme::kDroitGenericWrite, SDroitDeleguer.Charger()}};
}

TEditeurSddl::TEditeurSddl(QWidget* proprietaire, const QString& objet, const QString& sddl,
                           std::vector<TypeDroitEditableSddl> droits)
    : QDialog(proprietaire), FDroits(std::move(droits)) {
  setWindowTitle(Format(SDroitsSur, {objet}));
  // Read before any widget is made, because the result decides whether the notice appears and
  // which controls are enabled.
  FLisible = FDroits.Lire(sddl);
  auto* disposition = new QVBoxLayout(this);
  if (!FLisible) disposition->addWidget(new QLabel(SDroitsIlisibles.Charger(), this));

  const auto& offerts = FDroits.Offerts();
  // Two fixed columns come before the rights: with the two URL rights, the table has four, namely
  // account, deny, listen and delegate.
  FListe = new QTableWidget(0, static_cast<int>(offerts.size()) + 2, this);
  QStringList titres{SCompteDroits.Charger(), SRefuserDroits.Charger()};
  for (const TypeDroitEditableSddl& d : offerts) titres.append(d.Nom);
  FListe->setHorizontalHeaderLabels(titres);
  FListe->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  FListe->verticalHeader()->hide();
  FListe->setSelectionBehavior(QAbstractItemView::SelectRows);
  FListe->setSelectionMode(QAbstractItemView::SingleSelection);
  FListe->setEnabled(FLisible);
  disposition->addWidget(FListe);

  auto* ajout = new QHBoxLayout();
  FCompte = new QComboBox(this);
  FCompte->setEditable(true);
  for (const char16_t* compte : kComptesProposes) FCompte->addItem(QString::fromUtf16(compte));
  FAjouter = new QPushButton(SAjouterCompte.Charger(), this);
  FSupprimer = new QPushButton(SSupprimerCompte.Charger(), this);
  ajout->addWidget(FCompte, 1);
  ajout->addWidget(FAjouter);
  ajout->addWidget(FSupprimer);
  disposition->addLayout(ajout);
  FCompte->setEnabled(FLisible);
  FAjouter->setEnabled(FLisible);
  FSupprimer->setEnabled(FLisible);

  FBoutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FBoutons->button(QDialogButtonBox::Ok)->setEnabled(FLisible);
  disposition->addWidget(FBoutons);

  connect(FBoutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FBoutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FAjouter, &QPushButton::clicked, this, [this] { Ajouter(); });
  connect(FSupprimer, &QPushButton::clicked, this, [this] {
    const int ligne = FListe->currentRow();
    // currentRow() is -1 when no row is current, which must not be turned into an index.
    if (ligne < 0) return;
    FDroits.SupprimerEntree(static_cast<size_t>(ligne));
    Remplir();
  });
  // Qt emits this signal for changes made by code as well as by the user, so FRemplissage keeps
  // Remplir from writing its own values back into FDroits. Column 0 holds the account and has no
  // box. From column 2 on, the right's index is the column less 2: column 3 is right 1.
  connect(FListe, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (FRemplissage || item->column() == 0) return;
    const auto entree = static_cast<size_t>(item->row());
    const bool coche = item->checkState() == Qt::Checked;
    if (item->column() == 1)
      FDroits.DefinirRefus(entree, coche);
    else
      FDroits.Accorder(entree, static_cast<size_t>(item->column() - 2), coche);
  });
  Remplir();
  resize(480, 320);
}

// Rebuilds every row from FDroits, which is simpler than patching the table after a removal has
// shifted the later entries. The table owns the items given to setItem and deletes those they
// replace.
void TEditeurSddl::Remplir() {
  FRemplissage = true;
  const auto& entrees = FDroits.Entrees();
  FListe->setRowCount(static_cast<int>(entrees.size()));
  const auto case_ = [](bool coche) {
    auto* item = new QTableWidgetItem();
    // Without ItemIsEditable, the cell can be ticked but no text can be typed into it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    return item;
  };
  for (size_t i = 0; i < entrees.size(); ++i) {
    const int ligne = static_cast<int>(i);
    auto* compte = new QTableWidgetItem(entrees[i].NomCompte);
    compte->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The cell shows the account's readable name; the tooltip gives the identifier kept in the
    // entry.
    compte->setToolTip(entrees[i].Compte);
    FListe->setItem(ligne, 0, compte);
    FListe->setItem(ligne, 1, case_(entrees[i].Refus));
    for (size_t d = 0; d < FDroits.Offerts().size(); ++d)
      FListe->setItem(ligne, static_cast<int>(d) + 2, case_(FDroits.Accorde(i, d)));
  }
  FRemplissage = false;
}

// Takes the typed or chosen account, without surrounding spaces. A refused account leaves the list
// as it was; an accepted one is taken to be the last entry, which is why both the grant and the
// final selection aim at the end.
void TEditeurSddl::Ajouter() {
  const QString compte = FCompte->currentText().trimmed();
  if (!FDroits.AjouterCompte(compte)) {
    QMessageBox::information(this, windowTitle(), Format(SCompteInconnu, {compte}));
    return;
  }
  // A new account gets the first right offered, so that its entry counts.
  FDroits.Accorder(FDroits.Entrees().size() - 1, 0, true);
  Remplir();
  FListe->selectRow(FListe->rowCount() - 1);
}

bool TEditeurSddl::Editer(QWidget* proprietaire, const QString& objet, QString& sddl,
                          std::vector<TypeDroitEditableSddl> droits) {
  TEditeurSddl dialogue(proprietaire, objet, sddl, std::move(droits));
  // The caller's text is replaced only after a confirmation, and never when it could not be read;
  // otherwise it keeps its value.
  if (dialogue.exec() != QDialog::Accepted || !dialogue.FLisible) return false;
  sddl = dialogue.Sddl();
  return true;
}

}  // namespace orvane
