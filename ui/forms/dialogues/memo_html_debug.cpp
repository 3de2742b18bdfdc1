#include "ui/forms/dialogues/memo_html_debug.h"

#include "foundation/base/textes_ressources.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

OV_TEXTE_RESSOURCE(STitreSourceHtml, "Source HTML");
OV_TEXTE_RESSOURCE(SBoutonOkSourceHtml, "OK");
OV_TEXTE_RESSOURCE(SBoutonAnnulerSourceHtml, "Annuler");

bool TOvHTMLMemoDebug::Editer(const QString& source, QRect& rectangle, const TValidation& validation) {
  QDialog fiche;
  fiche.setObjectName(u"FicheSourceHtml"_qs);
  fiche.setWindowTitle(STitreSourceHtml.Charger());
  auto* disposition = new QVBoxLayout(&fiche);
  auto* memo = new QPlainTextEdit(&fiche);
  memo->setObjectName(u"Memo"_qs);
  memo->setPlainText(source);
  disposition->addWidget(memo);
  auto* boutons = new QDialogButtonBox(&fiche);
  boutons->addButton(SBoutonOkSourceHtml.Charger(), QDialogButtonBox::AcceptRole)->setObjectName(u"BoutonOK"_qs);
  boutons->addButton(SBoutonAnnulerSourceHtml.Charger(), QDialogButtonBox::RejectRole)
      ->setObjectName(u"BoutonAnnuler"_qs);
  disposition->addWidget(boutons);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &fiche, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &fiche, &QDialog::reject);
  if (rectangle.isValid() && !rectangle.isEmpty()) {
    fiche.setGeometry(rectangle);
  } else {
    fiche.resize(600, 400);
  }
  const bool valide = fiche.exec() == QDialog::Accepted;
  rectangle = fiche.geometry();
  if (valide && validation) validation(memo->toPlainText());
  return valide;
}

}  // namespace orvane
