#include "ui/forms/boites_dialogue.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

struct DescriptionBouton {
  TypeBoutonDialogue bouton;
  const TexteRessource* texte;
};

// The order in which the buttons of a set are laid out.
constexpr DescriptionBouton kOrdreBoutons[] = {
    {kBoutonOui, &SBoutonOui},         {kBoutonOuiPourTous, &SBoutonOuiPourTous},
    {kBoutonNon, &SBoutonNon},         {kBoutonNonPourTous, &SBoutonNonPourTous},
    {kBoutonAnnuler, &SBoutonAnnuler}, {kBoutonOk, &SBoutonOk},
    {kBoutonReessayer, &SBoutonReessayer}, {kBoutonFermer, &SBoutonFermer},
};

}  // namespace

int32_t ResultatBoutonDialogue(TypeBoutonDialogue bouton) {
  switch (bouton) {
    case kBoutonOui:
      return kResultatOui;
    case kBoutonNon:
      return kResultatNon;
    case kBoutonOk:
    case kBoutonFermer:
      return kResultatOk;
    case kBoutonAnnuler:
      return kResultatAnnuler;
    case kBoutonReessayer:
      return 4;
    case kBoutonNonPourTous:
      return 13;
    case kBoutonOuiPourTous:
      return 14;
    case kBoutonAucun:
      break;
  }
  return 0;
}

TOvBoiteDeDialogueGenerale::TOvBoiteDeDialogueGenerale(QWidget* proprietaire, TypeBoutonsDialogue boutons,
                                                       const QString& titre, QWidget* contenu)
    : TOvSkinForm(proprietaire, 1), FContenu(contenu) {
  auto* disposition = new QVBoxLayout(this);
  if (!titre.isEmpty()) {
    FTitre = new QLabel(titre, this);
    QFont police = FTitre->font();
    police.setBold(true);
    FTitre->setFont(police);
    disposition->addWidget(FTitre);
    setWindowTitle(titre);
  }
  if (FContenu) {
    FContenu->setParent(this);
    disposition->addWidget(FContenu, 1);
  }
  auto* ligne = new QHBoxLayout;
  ligne->addStretch(1);
  bool defaut = true;
  for (const DescriptionBouton& d : kOrdreBoutons) {
    if ((boutons & d.bouton) == 0) continue;
    auto* bouton = new QPushButton(d.texte->Charger(), this);
    bouton->setDefault(defaut);
    defaut = false;
    const int32_t resultat = ResultatBoutonDialogue(d.bouton);
    const TypeBoutonDialogue genre = d.bouton;
    connect(bouton, &QPushButton::clicked, this, [this, genre, resultat] {
      FBoutonClique = genre;
      SetModalResult(resultat);
    });
    ligne->addWidget(bouton);
    FBoutons.emplace_back(d.bouton, bouton);
  }
  disposition->addLayout(ligne);
}

void TOvBoiteDeDialogueGenerale::DimensionnerContenu(const QSize& taille) {
  if (!FContenu) return;
  FContenu->setMinimumSize(taille);
  adjustSize();
}

QPushButton* TOvBoiteDeDialogueGenerale::Bouton(TypeBoutonDialogue bouton) const {
  for (const auto& [genre, b] : FBoutons)
    if (genre == bouton) return b;
  return nullptr;
}

TOvInformation::TOvInformation(QWidget* proprietaire, QWidget* contenu)
    : TOvBoiteDeDialogueGenerale(proprietaire, kBoutonOk, QString(), contenu) {}

TOvConfirmation::TOvConfirmation(QWidget* proprietaire, TypeBoutonsDialogue boutons, QWidget* contenu)
    : TOvBoiteDeDialogueGenerale(proprietaire, boutons == 0 ? (kBoutonOui | kBoutonNon) : boutons, QString(),
                                 contenu) {}

TOvMrFiche::TOvMrFiche(QWidget* proprietaire, const QString& titre, QWidget* contenu)
    : TOvBoiteDeDialogueGenerale(proprietaire, kBoutonOk, titre, contenu) {}

void AlignerGroupeBoutons(std::initializer_list<QAbstractButton*> boutons) {
  int largeur = 0;
  for (QAbstractButton* b : boutons)
    if (b) largeur = std::max(largeur, b->sizeHint().width());
  for (QAbstractButton* b : boutons)
    if (b) b->setMinimumWidth(largeur);
}

}  // namespace orvane
