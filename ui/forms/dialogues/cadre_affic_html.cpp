/*
 * Builds a frame that stacks an explanation, an error line and an HTML viewer, and can run it in a
 * modal dialog. Afficher creates the frame with no parent, hands it to a dialog box, fills its
 * three parts, then blocks until the box closes. Each filling method touches a different child, so
 * they can be called in any order.
 */
#include "ui/forms/dialogues/cadre_affic_html.h"

#include "ui/controls/controles_skin.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/html/visionneuse_html.h"

#include <QVBoxLayout>

#include <memory>

namespace orvane {

namespace {

// The frame's size.
constexpr int kLargeurCadre = 520;
constexpr int kHauteurCadre = 274;

}  // namespace

TFrameAfficHtml::TFrameAfficHtml(QWidget* proprietaire) : TOvSkinFrame(proprietaire) {
  setObjectName(u"FrameAfficHtml"_qs);
  resize(kLargeurCadre, kHauteurCadre);
  auto* disposition = new QVBoxLayout(this);
  FExplication = new TOvLabel(this);
  FExplication->setObjectName(u"ExplicationErreurComp"_qs);
  FExplication->SetWordWrap(true);
  FMessage = new TOvLabel(this);
  FMessage->setObjectName(u"MessageErreurComp"_qs);
  FMessage->SetWordWrap(true);
  FViewer = new TOvHTMLViewer(this);
  FViewer->setObjectName(u"HTMLViewer"_qs);
  FViewer->SetEditable(false);
  FViewer->SetCompactMode(false);
  FViewer->SetHTMLFontSize(true);
  FViewer->SetCursorEdit(Qt::PointingHandCursor);
  FViewer->setFocusPolicy(Qt::StrongFocus);
  SetAlign(FExplication, alTop);
  SetAlign(FMessage, alTop);
  disposition->addWidget(FExplication);
  disposition->addWidget(FMessage);
  // Only the viewer has a stretch factor, so the height gained when the dialog is enlarged goes to
  // it and not to the labels.
  disposition->addWidget(FViewer, 1);
}

void TFrameAfficHtml::AfficherHtml(const QString& html) {
  SetAlign(FViewer, Align(this));
  FViewer->LoadHTMLString(html);
}

void TFrameAfficHtml::AfficherExplication(const QString& texte) { FExplication->SetCaption(texte); }

void TFrameAfficHtml::AfficherMessageErreur(const QString& texte) {
  // The prefix goes in even when the text is empty, which then leaves "Erreur : " on show.
  FMessage->SetCaption(SErreurAfficHtml.Charger() + u' ' + texte);
}

void TFrameAfficHtml::Afficher(const QString& titre, const QString& explication, const QString& message,
                               const QString& html) {
  auto* cadre = TOvSkinFrame::Construire<TFrameAfficHtml>(nullptr);
  // The box owns the frame from here on, and frees both however it ends.
  std::unique_ptr<TOvBoiteDeDialogueGenerale> boite(
      new TOvBoiteDeDialogueGenerale(FicheParentePourDialogue(), BD(OvBFermer), titre, cadre));
  boite->PossederContenu();
  // The parts are filled before ShowModal, which returns only once the box is closed.
  cadre->AfficherExplication(explication);
  cadre->AfficherMessageErreur(message);
  cadre->AfficherHtml(html);
  boite->setSizeGripEnabled(true);
  // The result is dropped because the single button leaves no choice to report.
  boite->ShowModal();
}

}  // namespace orvane
