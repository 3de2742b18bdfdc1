#include "timetable/ecrans/frames_a_propos_base_timetable.h"

#include "timetable/donnees_quantitatives_base.h"
#include "timetable/info_structure_grille.h"
#include "ui/controls/controles_skin.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

QTreeWidget* NouvelleListe(QWidget* parent, const QStringList& colonnes) {
  auto* liste = new QTreeWidget(parent);
  liste->setRootIsDecorated(false);
  liste->setHeaderLabels(colonnes);
  liste->setSelectionMode(QAbstractItemView::NoSelection);
  liste->header()->setStretchLastSection(true);
  return liste;
}

}  // namespace

TFrameKelInformationBase::TFrameKelInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion,
                                                   const QString& titre)
    : QWidget(parent) {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  FTitre = new TOvLabel(this);
  FTitre->SetCaption(titre);
  disposition->addWidget(FTitre);
  FListe = NouvelleListe(this, {SColonneDateOperation.Charger(), SColonneLibelleOperation.Charger(),
                                SColonneApplicationOperation.Charger()});
  disposition->addWidget(FListe, 1);
  for (int32_t i = 1; i <= gestion->GetNombreEvenements(); ++i) {
    QString libelle = gestion->EvenementLibelle(i);
    if (gestion->EvenementAutomatique(i)) libelle += u' ' + SOperationAutomatique.Charger();
    new QTreeWidgetItem(FListe, {gestion->EvenementDate(i), libelle, gestion->EvenementApplication(i)});
  }
}

TFrameInfoStructureGrille::TFrameInfoStructureGrille(QWidget* parent, IGestionAProposBaseTremline* gestion)
    : QWidget(parent) {
  auto* disposition = new QGridLayout(this);
  QFont gras = font();
  gras.setBold(true);
  int rang = 0;
  for (const TypeLigneStructureGrille& ligne : LignesInfoStructureGrille(gestion->GetInfoParametresGrille())) {
    auto* l = new TOvLabel(this);
    l->SetCaption(ligne.Libelle);
    TOvLabel* v = nullptr;
    if (ligne.Titre) {
      l->setFont(gras);
      disposition->addWidget(l, rang, 0, 1, 2);
    } else {
      v = new TOvLabel(this);
      v->SetCaption(ligne.Valeur);
      v->setFont(gras);
      disposition->addWidget(l, rang, 0);
      disposition->addWidget(v, rang, 1);
    }
    FLignes.emplace_back(l, v);
    ++rang;
  }
  disposition->setColumnStretch(1, 1);
  disposition->setRowStretch(rang, 1);
}

QStringList TFrameInfoStructureGrille::Lignes() const {
  QStringList lignes;
  for (const auto& [l, v] : FLignes) lignes << (v ? l->Caption() + u' ' + v->Caption() : l->Caption());
  return lignes;
}

TFrameDonneesQuantitatives::TFrameDonneesQuantitatives(QWidget* parent,
                                                       IFournisseurDonneesQuantitativesBaseKel* donnees,
                                                       IInformationApplication* /*application*/)
    : QWidget(parent) {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  FListe = NouvelleListe(this, {SColonneDonnee.Charger(), SColonneNombre.Charger()});
  disposition->addWidget(FListe);
  for (int32_t i = 0; i < kNombreDonneesQuantitativesBaseKel; ++i) {
    const auto genre = static_cast<TypeDonneeQuantitativeBaseKel>(i);
    new QTreeWidgetItem(FListe, {LibelleDonneeQuantitative(genre), QString::number(donnees->GetDonnee(genre))});
  }
}

QWidget* TFabriqueFramesAProposBase::CreerFrameInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion,
                                                               const QString& titre) {
  return new TFrameKelInformationBase(parent, gestion, titre);
}

QWidget* TFabriqueFramesAProposBase::CreerFrameInfoStructureGrille(QWidget* parent,
                                                                   IGestionAProposBaseTremline* gestion) {
  return new TFrameInfoStructureGrille(parent, gestion);
}

QWidget* TFabriqueFramesAProposBase::CreerFrameDonneesQuantitatives(QWidget* parent,
                                                                    IFournisseurDonneesQuantitativesBaseKel* donnees,
                                                                    IInformationApplication* application) {
  return new TFrameDonneesQuantitatives(parent, donnees, application);
}

bool TFabriqueFramesAProposBase::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFabriqueFramesAProposBase>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
