/*
 * Shows rejected recipient addresses and their error messages in a two-column list. Loading parses
 * the server's bytes into FInfo, creates the columns the first time, then gives the list its row
 * count; the column objects read their cells from FInfo through a pointer when the list asks for a
 * row. Each resize shares the list's width between the two columns.
 */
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

TypeAdresseIncorrecte TInfoAffichageAdressesIncorrectes::GetArticle(int32_t ligne) const {
  if (ligne < 0 || ligne >= NombreAdresses()) return {};
  return FAdresses[static_cast<size_t>(ligne)];
}

TInfoColonneAdressesIncorrectes::TInfoColonneAdressesIncorrectes(const TInfoAffichageAdressesIncorrectes* info,
                                                                 TypeColonneAdressesIncorrectes colonne)
    : FInfo(info), FColonne(colonne) {}

TypeCelluleLigne TInfoColonneAdressesIncorrectes::CelluleLigne(int32_t ligne) {
  TypeCelluleLigne cellule;
  // A row outside the data gives a default cell, so a list asking past the end does no harm.
  if (ligne < 0 || ligne >= FInfo->NombreAdresses()) return cellule;
  const TypeAdresseIncorrecte adresse = FInfo->GetArticle(ligne);
  cellule.Infos = TypeInfosCell::CreateStd(FColonne == TCAI_Adresse ? adresse.AdresseEMail : adresse.Message,
                                           kAlignementGauche, QString());
  return cellule;
}

TFicheAdressesIncorrectes::TFicheAdressesIncorrectes(QWidget* owner)
    : TOvSkinForm(owner, SCaptionAdressesIncorrectes.Charger(), 1) {
  setMinimumSize(kLargeurMinFiche, kHauteurMinFiche);
  auto* disposition = new QVBoxLayout(this);
  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"ListeAdressesIncorrectes"_qs);
  disposition->addWidget(FListe, 1);
}

void TFicheAdressesIncorrectes::ChargerAdressesIncorrectes(const QByteArray& octets) {
  // Parsed before anything else is touched, so an exception leaves the old rows in place. The
  // orvane:: prefix is needed because this method hides the free function of the same name.
  FInfo.SetAdresses(orvane::ChargerAdressesIncorrectes(octets));
  // Later loads reuse the columns: they point to FInfo, whose address stays the same while its
  // content is replaced.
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
  // A resize can come before the first load, when there are no columns to look up by name.
  if (!FColonnesCreees) return;
  const int32_t disponible = FListe->Vue().Widget()->width();
  // With 700 available and a message column of 200, the address gets 500 cut to 300, and the
  // message then takes 400.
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
