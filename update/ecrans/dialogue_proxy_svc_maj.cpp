/*
 * Builds and shows the box that explains why a proxy's page came back instead of the download. The
 * creating function stacks the explanation, the error line and the received page in one widget and
 * places it in a resizable box; the showing function runs that box modally and then destroys it.
 */
#include "update/ecrans/dialogue_proxy_svc_maj.h"

#include "ui/controls/controles_skin.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/html/visionneuse_html.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace orvane {

namespace {
constexpr int32_t kLargeurPage = 640;
constexpr int32_t kHauteurPage = 360;
}  // namespace

TOvBoiteDeDialogueGenerale* CreerDialogueProxySvcMaj(QWidget* proprietaire, const QString& message,
                                                     const QString& contenuReponse) {
  auto* cadre = new QWidget;
  auto* disposition = new QVBoxLayout(cadre);
  auto* explication = new TOvLabel(cadre);
  explication->setObjectName(u"LabelExplication"_qs);
  explication->SetWordWrap(true);
  explication->SetCaption(SExplicationProxyMaj.Charger());
  auto* erreur = new TOvLabel(cadre);
  erreur->setObjectName(u"LabelErreur"_qs);
  erreur->SetWordWrap(true);
  // The message is joined in as received; plain text shows whatever looks like a tag as typed.
  erreur->setTextFormat(Qt::PlainText);
  erreur->SetCaption(SPrefixeErreurProxyMaj.Charger() + u' ' + message);
  auto* page = new TOvHTMLViewer(cadre);
  page->setObjectName(u"VisionneusePage"_qs);
  page->SetTexteHTML(contenuReponse);
  page->setMinimumSize(kLargeurPage, kHauteurPage);
  disposition->addWidget(explication);
  disposition->addWidget(erreur);
  // The only stretch: enlarging the box gives the extra height to the page.
  disposition->addWidget(page, 1);

  auto* boite = new TOvBoiteDeDialogueGenerale(proprietaire, BD(OvBFermer), STitreMajImpossible.Charger(), cadre);
  boite->PossederContenu();
  boite->SetResizeable(true);
  return boite;
}

void AfficherDialogueProxySvcMaj(const QString& message, const QString& contenuReponse) {
  // Deletes the box when the modal run ends, without waiting for its owner.
  const std::unique_ptr<TOvBoiteDeDialogueGenerale> boite(
      CreerDialogueProxySvcMaj(FicheParentePourDialogue(), message, contenuReponse));
  boite->ShowModal();
}

}  // namespace orvane
