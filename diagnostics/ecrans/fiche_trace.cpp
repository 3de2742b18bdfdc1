#include "diagnostics/ecrans/fiche_trace.h"

#include "ui/drawing/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// Design sizes (at 96 dpi).
constexpr int32_t kBordure = 10;
constexpr int32_t kHauteurEntete = 41;
constexpr int32_t kHauteurTexte = 300;
constexpr int32_t kHauteurBoutons = 45;
constexpr int32_t kHauteurReste = 51;
constexpr int32_t kLargeurTexte = 590;
constexpr int32_t kTailleMinimale = 100;

}  // namespace

TFicheTrace::TFicheTrace(QWidget* proprietaire, const QString& titre, const QString& entete)
    : TOvSkinForm(proprietaire, titre, 1) {
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setMinimumSize(MettreAEchelle(kTailleMinimale), MettreAEchelle(kTailleMinimale));
  SetPosition(poMainFormCenter);
  auto* disposition = new QVBoxLayout(this);
  const int32_t bordure = MettreAEchelle(kBordure);
  disposition->setContentsMargins(bordure, bordure, bordure, bordure);
  FEntete = new QLabel(entete, this);
  FEntete->setFixedHeight(MettreAEchelle(kHauteurEntete));
  disposition->addWidget(FEntete);
  FMemo = new QPlainTextEdit(this);
  FMemo->setReadOnly(true);
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  disposition->addWidget(FMemo, 1);
  auto* boutons = new QHBoxLayout();
  boutons->addStretch(1);
  FBtnFermer = new QPushButton(SBoutonFermerTrace.Charger(), this);
  FBtnFermer->setDefault(true);
  QObject::connect(FBtnFermer, &QPushButton::clicked, this, [this] { close(); });
  boutons->addWidget(FBtnFermer);
  disposition->addLayout(boutons);
}

void TFicheTrace::AjouterTexte(const QString& texte) { FMemo->setPlainText(FMemo->toPlainText() + texte); }

QString TFicheTrace::Entete() const { return FEntete->text(); }

QString TFicheTrace::Texte() const { return FMemo->toPlainText(); }

void TFicheTrace::showEvent(QShowEvent* evenement) {
  // The text's room, the button's row and the rest; wide enough for the header.
  int32_t hauteur = kHauteurReste;
  if (FMemo->isVisibleTo(this)) hauteur += kHauteurTexte;
  if (FBtnFermer->isEnabled()) hauteur += kHauteurBoutons;
  const int32_t largeurEntete = QFontMetrics(FEntete->font()).horizontalAdvance(FEntete->text());
  const int32_t largeur = std::max(MettreAEchelle(FMemo->isVisibleTo(this) ? kLargeurTexte : 250),
                                   2 * MettreAEchelle(kBordure) + largeurEntete + MettreAEchelle(10));
  resize(largeur, MettreAEchelle(hauteur));
  TOvSkinForm::showEvent(evenement);
}

void TAfficheurTraceFicheTrace::AfficherTrace(const QString& entete, const QString& texte, const QString& /*precedent*/,
                                              uint8_t mode) {
  if (mode == kModeTraceNonModale) {
    // Freed when it closes.
    auto* fiche = new TFicheTrace(FicheParentePourDialogue(), FTitre, entete);
    fiche->setAttribute(Qt::WA_DeleteOnClose, true);
    fiche->AjouterTexte(texte + u"\r\n"_qs);
    fiche->show();
    return;
  }
  TFicheTrace fiche(FicheParentePourDialogue(), FTitre, entete);
  fiche.AjouterTexte(texte + u"\r\n"_qs);
  fiche.ExecuterModal();
}

}  // namespace orvane
