#include "ui/forms/a_propos.h"

#include "foundation/services_application/information_application.h"
#include "ui/drawing/image_png.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

TFicheAProposDe::TFicheAProposDe()
    : TOvSkinForm(nullptr, 1), FBanniere(new QLabel(this)), FIcone(new QLabel(this)), FNom(new QLabel(this)) {
  setWindowTitle(SCaptionAPropos.Charger());
  setMinimumSize(100, 100);
  auto* colonne = new QVBoxLayout(this);
  FBanniere->setAlignment(Qt::AlignCenter);
  colonne->addWidget(FBanniere);
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(FIcone);
  FNom->setTextFormat(Qt::PlainText);
  QFont gras = FNom->font();
  gras.setBold(true);
  FNom->setFont(gras);
  ligne->addWidget(FNom, 1);
  colonne->addLayout(ligne);
  auto* bas = new QHBoxLayout;
  bas->addStretch(1);
  auto* fermer = new QPushButton(SBoutonFermerAPropos.Charger(), this);
  connect(fermer, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  bas->addWidget(fermer);
  colonne->addLayout(bas);
}

void TFicheAProposDe::Preparer(IInformationApplication* identite, int32_t /*valeur1*/, int32_t /*valeur2*/,
                               int32_t /*valeur3*/) {
  if (!identite) return;
  FNomBanniere = NomRessourceBanniere(identite);
  FNomIcone = NomRessourceIcone(identite);
  FBanniere->setPixmap(QPixmap::fromImage(ChargerJPEGRessource(FNomBanniere).Image()));
  FIcone->setPixmap(QPixmap::fromImage(ChargerPNGRessource(FNomIcone).Image()));
  FNom->setText(identite->TitreComplet() + u' ' + identite->LibelleVersion());
}

QString TFicheAProposDe::NomApplication() const { return FNom->text(); }

QString TFicheAProposDeTremline::NomRessourceBanniere(IInformationApplication* /*identite*/) {
  return u"AProposBaseVelmo"_qs;
}

QString TFicheAProposDeTremline::NomRessourceIcone(IInformationApplication* /*identite*/) {
  return u"IconeLogoVelmo"_qs;
}

}  // namespace orvane
