/*
 * Shows the language choice and passes the user's actions to FChoix, which holds the texts, the
 * lines and the selection. The combo box reports each change to FChoix, which in turn says whether
 * the confirm button may be pressed. AfficherFicheChoixLangue builds the dialog for the running
 * program, and InstallerFicheChoixLangue registers that function for later calls.
 */
#include "application/ecrans/fiche_choix_langue.h"

#include "application/messages/message_simple.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

TFicheChoixLangue::TFicheChoixLangue(TypeDefinitionsLangues definitions, const QString& nomApplication,
                                     const QString& programme, QWidget* parent)
    : QDialog(parent), FChoix(std::move(definitions), nomApplication, programme) {
  setWindowTitle(FChoix.Titre());
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  setMinimumSize(100, 97);
  FLabelExplication = new QLabel(FChoix.Explication(), this);
  FLabelExplication->setObjectName(u"LabelExplication"_qs);
  FLabelExplication->setWordWrap(true);
  auto* panelBas = new QWidget(this);
  panelBas->setObjectName(u"PanelBas"_qs);
  FCBLangues = new QComboBox(panelBas);
  FCBLangues->setObjectName(u"CBLangues"_qs);
  FCBLangues->addItems(FChoix.Lignes());
  FCBLangues->setCurrentIndex(FChoix.Selection());
  (new QVBoxLayout(panelBas))->addWidget(FCBLangues);
  auto* panelFermer = new QWidget(this);
  panelFermer->setObjectName(u"PanelFermer"_qs);
  FBtnValider = new QPushButton(FChoix.LibelleValider(), panelFermer);
  FBtnValider->setObjectName(u"BtnValider"_qs);
  FBtnAnnuler = new QPushButton(FChoix.LibelleAnnuler(), panelFermer);
  FBtnAnnuler->setObjectName(u"BtnAnnuler"_qs);
  auto* boutons = new QHBoxLayout(panelFermer);
  boutons->addStretch();
  boutons->addWidget(FBtnValider);
  boutons->addWidget(FBtnAnnuler);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(FLabelExplication);
  colonne->addWidget(panelBas);
  colonne->addWidget(panelFermer);
  // Set by hand once, because the signal is connected only below and so missed the initial
  // selection.
  FBtnValider->setEnabled(FChoix.ValiderActif());
  connect(FCBLangues, &QComboBox::currentIndexChanged, this, [this](int ligne) {
    FChoix.Selectionner(ligne);
    FBtnValider->setEnabled(FChoix.ValiderActif());
  });
  connect(FBtnValider, &QPushButton::clicked, this, [this] { Valider(); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
  // The height comes from the layouts' size hint, so this must follow their construction.
  resize(253, sizeHint().height());
}

// Checks the button's condition again before writing anything. The dialog is closed before the
// message is shown, and an empty message shows nothing.
void TFicheChoixLangue::Valider() {
  if (!FChoix.ValiderActif()) return;
  const QString message = FChoix.Valider();
  accept();
  if (!message.isEmpty()) AfficherInformation(message, QString());
}

void AfficherFicheChoixLangue() {
  // completeBaseName() drops the folder and the last suffix only: "/opt/demo.v2.bin" gives
  // "demo.v2". With no active window the parent is null and the dialog stands alone.
  TFicheChoixLangue fiche(DefinitionsLangues(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                          QCoreApplication::applicationFilePath(), QApplication::activeWindow());
  fiche.exec();
}

void InstallerFicheChoixLangue() { InstallerAfficherChoixLangue(&AfficherFicheChoixLangue); }

}  // namespace orvane
