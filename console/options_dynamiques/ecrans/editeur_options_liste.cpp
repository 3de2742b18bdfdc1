#include "console/options_dynamiques/ecrans/editeur_options_liste.h"

#include "application/choix_langue.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kRoleWrapper = Qt::UserRole;
constexpr int kRoleNumero = Qt::UserRole + 1;

}  // namespace

TDialogueOptionsListe::TDialogueOptionsListe(const QString& ATitre, const TypeListeWrappers& AWrappers,
                                             ICommandesFichiersOptions* ACommandes, QWidget* parent)
    : QDialog(parent), FWrappers(AWrappers) {
  setWindowTitle(ATitre);
  setSizeGripEnabled(true);
  FListe = new QTreeWidget(this);
  FListe->setHeaderLabels({SColonneOption.Charger(), SColonneValeur.Charger(), SColonneDescription.Charger()});
  for (size_t w = 0; w < FWrappers.size(); ++w) {
    TOptionsWrapper* wrapper = FWrappers[w];
    auto* ensemble = new QTreeWidgetItem(FListe, {wrapper->NomOptions()});
    for (int32_t n = 0; n < wrapper->GetNbOptions(); ++n) {
      auto* option = new QTreeWidgetItem(
          ensemble, {wrapper->GetStrIdentifiant(n), wrapper->GetStrValeur(n), wrapper->GetStrDescription(n)});
      option->setData(0, kRoleWrapper, static_cast<qulonglong>(w));
      option->setData(0, kRoleNumero, n);
    }
  }
  FListe->expandAll();
  FListe->header()->resizeSections(QHeaderView::ResizeToContents);
  connect(FListe, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* ligne) { EditerOption(ligne); });

  FBtnSauvegarder = new QPushButton(SBoutonSauvegarderOptions.Charger(), this);
  FBtnSupprimer = new QPushButton(SBoutonSupprimerOptions.Charger(), this);
  FBtnValider = new QPushButton(ChainesStd_RS_Valider.Charger(), this);
  FBtnAnnuler = new QPushButton(ChainesStd_RS_Annuler.Charger(), this);
  FBtnValider->setDefault(true);
  connect(FBtnSauvegarder, &QPushButton::clicked, this, [ACommandes] { ACommandes->SauvegarderFichiers(); });
  connect(FBtnSupprimer, &QPushButton::clicked, this, [ACommandes] { ACommandes->SupprimerFichiers(); });
  connect(FBtnValider, &QPushButton::clicked, this, &QDialog::accept);
  connect(FBtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

  auto* boutons = new QHBoxLayout;
  boutons->addWidget(FBtnSauvegarder);
  boutons->addWidget(FBtnSupprimer);
  boutons->addStretch();
  boutons->addWidget(FBtnValider);
  boutons->addWidget(FBtnAnnuler);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FListe);
  disposition->addLayout(boutons);
  resize(800, 500);
}

void TDialogueOptionsListe::EditerOption(QTreeWidgetItem* ALigne) {
  if (!ALigne || !ALigne->data(0, kRoleNumero).isValid()) return;
  TOptionsWrapper* wrapper = FWrappers[ALigne->data(0, kRoleWrapper).toULongLong()];
  const int32_t numero = ALigne->data(0, kRoleNumero).toInt();
  if (wrapper->EditerOptionNumero(numero, this)) ALigne->setText(1, wrapper->GetStrValeur(numero));
}

TEditeurOptionsListe::TEditeurOptionsListe() : TObjetInterfacable(true) {}

bool TEditeurOptionsListe::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEditeurOptionsDynamiques>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TEditeurOptionsListe::Editer(const QString& ATitre, const TypeListeWrappers& AWrappers,
                                  ICommandesFichiersOptions* ACommandes) {
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TDialogueOptionsListe dialogue(ATitre, AWrappers, ACommandes, parent);
  return dialogue.exec() == QDialog::Accepted;
}

}  // namespace orvane
