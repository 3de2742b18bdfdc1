/*
 * Builds the window that shows an HTML source in a memo and wires its two buttons. The text goes
 * in at construction and is reformatted whenever the program shows the window; from then on the
 * memo's document is the working copy that both buttons read. One button passes its text to the
 * apply procedure, the other overwrites it with a C++ string expression. Neither button closes the
 * window.
 */
#include "diagnostics/ecrans/fiche_source_html.h"

#include "diagnostics/ecrans/memo_source_html.h"
#include "diagnostics/ecrans/texte_source_html.h"
#include "foundation/base/textes_ressources.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QTextBlock>
#include <QVBoxLayout>

#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SBoutonAppliquerSource, "Apply");
OV_TEXTE_RESSOURCE(SBoutonSourceEnChaineCpp, "En chaîne C++");

namespace {

constexpr int32_t kLargeurClient = 608;
constexpr int32_t kHauteurClient = 402;
constexpr int32_t kHauteurBouton = 22;

}  // namespace

TShowSourceForm::TShowSourceForm(const QString& texte, TApplyProc appliquer)
    : TOvSkinForm(nullptr, 1), FAppliquer(std::move(appliquer)) {
  setObjectName(u"ShowSourceForm"_qs);
  setSizeGripEnabled(true);
  resize(MettreAEchelle(kLargeurClient), MettreAEchelle(kHauteurClient));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  FMemo = new TOvHTMLMemoDebug(this);
  FMemo->setObjectName(u"Memo"_qs);
  FMemo->setPlainText(texte);
  disposition->addWidget(FMemo, 1);
  FBtnToCodeString = new TOvButton(this);
  FBtnToCodeString->setObjectName(u"BtnToCodeString"_qs);
  FBtnToCodeString->SetCaption(SBoutonSourceEnChaineCpp.Charger());
  FBtnApply = new TOvButton(this);
  FBtnApply->setObjectName(u"BtnApply"_qs);
  FBtnApply->SetCaption(SBoutonAppliquerSource.Charger());
  for (TOvButton* bouton : {FBtnToCodeString, FBtnApply}) {
    bouton->setFixedHeight(MettreAEchelle(kHauteurBouton));
    // Enter belongs to the memo.
    bouton->setAutoDefault(false);
    disposition->addWidget(bouton);
  }
  QObject::connect(FBtnApply, &QPushButton::clicked, this, [this] {
    if (FAppliquer) FAppliquer(FMemo->toPlainText());
  });
  QObject::connect(FBtnToCodeString, &QPushButton::clicked, this, [this] { ConvertirEnChaine(); });
}

TShowSourceForm::~TShowSourceForm() = default;

void TShowSourceForm::showEvent(QShowEvent* evenement) {
  // A spontaneous show comes from the window system, as when a minimised window is restored;
  // reformatting then would rework text the user may be editing.
  if (!evenement->spontaneous()) FMemo->Reformat(true);
  TOvSkinForm::showEvent(evenement);
}

void TShowSourceForm::keyPressEvent(QKeyEvent* evenement) {
  TOvSkinForm::keyPressEvent(evenement);
  if (evenement->key() == Qt::Key_Escape) SetModalResult(kResultatAnnuler);
}

void TShowSourceForm::ConvertirEnChaine() {
  QStringList lignes;
  // One entry per block of the document, so a line that is only wrapped on screen stays whole.
  for (QTextBlock bloc = FMemo->document()->begin(); bloc.isValid(); bloc = bloc.next()) lignes.append(bloc.text());
  // The lines are gathered first because setPlainText drops the blocks just walked. From here on
  // "Apply" sends the expression, no longer the HTML.
  FMemo->setPlainText(EnExpressionChaineCpp(lignes));
}

}  // namespace orvane
