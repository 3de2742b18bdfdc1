#include "ui/selection/selection.h"

#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

TOvSelec::TOvSelec(const QString& titre, QWidget* controle) : TOvSkinForm(FicheParentePourDialogue(), 1) {
  if (controle) FRectangleProtege = QRect(controle->mapToGlobal(QPoint(0, 0)), controle->size());
  Construire(titre);
}

TOvSelec::TOvSelec(const QString& titre, const QRect& rectangleProtege)
    : TOvSkinForm(FicheParentePourDialogue(), 1), FRectangleProtege(rectangleProtege) {
  Construire(titre);
}

void TOvSelec::Construire(const QString& titre) {
  setWindowTitle(titre.isEmpty() ? SCaptionSelec.Charger() : titre);
  setMinimumSize(165, 50);
  resize(233, 226);
  auto* colonne = new QVBoxLayout(this);
  FListe = new QListWidget(this);
  colonne->addWidget(FListe, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  FAnnuler = new QPushButton(SBoutonAnnulerSelec.Charger(), this);
  FValider = new QPushButton(SBoutonValiderSelec.Charger(), this);
  FValider->setEnabled(false);
  FValider->setDefault(true);
  boutons->addWidget(FAnnuler);
  boutons->addWidget(FValider);
  colonne->addLayout(boutons);
  connect(FAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(FValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(FListe, &QListWidget::currentRowChanged, this, [this](int ligne) { FValider->setEnabled(ligne >= 0); });
  connect(FListe, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(kResultatOk); });
}

QPoint TOvSelec::PositionPres(const QRect& protege, const QSize& taille, const QRect& ecran) {
  int x = protege.left();
  int y = protege.bottom() + 1;
  if (y + taille.height() > ecran.bottom() + 1) y = protege.top() - taille.height();
  x = std::clamp(x, ecran.left(), std::max(ecran.left(), ecran.right() + 1 - taille.width()));
  y = std::clamp(y, ecran.top(), std::max(ecran.top(), ecran.bottom() + 1 - taille.height()));
  return {x, y};
}

int32_t TOvSelec::ExecuterSimple(const TContenuSelecStrings& contenu, int32_t ligneInitiale, TypeOptionsSelec options) {
  FListe->clear();
  for (int32_t i = 0; i < contenu.NombreLignes(); ++i) FListe->addItem(contenu.Texte(i));
  if (ligneInitiale >= 0 && ligneInitiale < contenu.NombreLignes()) FListe->setCurrentRow(ligneInitiale);
  if (!(options & cSelecResizeable)) setFixedSize(size());
  if (!FRectangleProtege.isEmpty()) {
    const QScreen* ecran = QGuiApplication::screenAt(FRectangleProtege.center());
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    if (ecran) move(PositionPres(FRectangleProtege, size(), ecran->availableGeometry()));
  }
  if (ExecuterModal() != kResultatOk) return -1;
  return FListe->currentRow();
}

}  // namespace orvane
