#include "mail/ecrans/fiche_adresses_incorrectes.h"

#include "ui/lists/panneau/skin_liste.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int32_t kLargeurInitialeColonne = 200;
constexpr int32_t kLargeurMinFiche = 500;
constexpr int32_t kHauteurMinFiche = 350;

}  // namespace

TypeAdresseIncorrecte TInfoAffichageAdressesIncorrectes::GetArticle(int32_t ALigne) const {
  if (ALigne < 0 || ALigne >= NombreAdresses()) return {};
  return FAdresses[static_cast<size_t>(ALigne)];
}

TInfoColonneAdressesIncorrectes::TInfoColonneAdressesIncorrectes(const TInfoAffichageAdressesIncorrectes* AInfo,
                                                                 TypeColonneAdressesIncorrectes AColonne)
    : FInfo(AInfo), FColonne(AColonne) {}

TypeCelluleLigne TInfoColonneAdressesIncorrectes::CelluleLigne(int32_t ALigne) {
  TypeCelluleLigne cellule;
  if (ALigne < 0 || ALigne >= FInfo->NombreAdresses()) return cellule;
  const TypeAdresseIncorrecte adresse = FInfo->GetArticle(ALigne);
  cellule.Infos = TypeInfosCell::CreateStd(FColonne == TCAI_Adresse ? adresse.AdresseEMail : adresse.Message,
                                           kAlignementGauche, QString());
  return cellule;
}

TFicheAdressesIncorrectes::TFicheAdressesIncorrectes(QWidget* AOwner)
    : TOvSkinForm(AOwner, SCaptionAdressesIncorrectes.Charger(), 1) {
  setMinimumSize(kLargeurMinFiche, kHauteurMinFiche);
  auto* disposition = new QVBoxLayout(this);
  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"ListeAdressesIncorrectes"_qs);
  disposition->addWidget(FListe, 1);
}

void TFicheAdressesIncorrectes::ChargerAdressesIncorrectes(const QByteArray& AOctets) {
  FInfo.SetAdresses(orvane::ChargerAdressesIncorrectes(AOctets));
  if (!FColonnesCreees) {
    const auto colonne = [this](TypeColonneAdressesIncorrectes genre, const QString& nom, const QString& titre) {
      TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneAdressesIncorrectes>(
          FListe, nullptr, nom, titre, titre, kLargeurInitialeColonne, QString(), true, nullptr, &FInfo, genre);
    };
    colonne(TCAI_Adresse, u"Adresse"_qs, STitreColonneAdresseIncorrecte.Charger());
    colonne(TCAI_Message, u"Message"_qs, STitreColonneMessageAdresseIncorrecte.Charger());
    FListe->SetFixedCols(0);
    FColonnesCreees = true;
  }
  FListe->SetNombreLignesGrille(FInfo.NombreAdresses());
  FListe->Invalidate();
}

void TFicheAdressesIncorrectes::AjusterColonnes() {
  if (!FColonnesCreees) return;
  const int32_t disponible = FListe->Vue().Widget()->width();
  const int32_t adresse =
      std::clamp(disponible - FListe->GetLargeurColonneParNom(u"Message"_qs), kLargeurMinAdresse, kLargeurMaxAdresse);
  FListe->SetLargeurColonneParNom(u"Adresse"_qs, adresse);
  FListe->SetLargeurColonneParNom(u"Message"_qs, std::max(disponible - adresse, kLargeurMinMessage));
}

void TFicheAdressesIncorrectes::resizeEvent(QResizeEvent* evenement) {
  TOvSkinForm::resizeEvent(evenement);
  AjusterColonnes();
}

}  // namespace orvane
