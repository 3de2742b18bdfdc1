#include "ui/lists/skin_liste.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace orvane {

class TOvSkinListe::TModele : public QAbstractTableModel {
 public:
  explicit TModele(TOvSkinListe* liste) : QAbstractTableModel(liste), FListe(liste) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FListe->FNombreLignes; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FListe->NombreColonnes(); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const TypeCelluleListe c = FListe->Colonne(index.column())->Cellule(index.row());
    switch (role) {
      case Qt::DisplayRole:
        return c.Texte;
      case Qt::ForegroundRole:
        if (c.Couleur < 0) return {};
        return QColor(c.Couleur & 0xFF, (c.Couleur >> 8) & 0xFF, (c.Couleur >> 16) & 0xFF);
      case Qt::FontRole: {
        if (!c.Italique) return {};
        QFont police = FListe->font();
        police.setItalic(true);
        return police;
      }
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section >= FListe->NombreColonnes()) return {};
    if (role == Qt::DisplayRole) return FListe->Colonne(section)->Titre();
    if (role == Qt::FontRole) {
      QFont police = FListe->font();
      police.setBold(true);
      return police;
    }
    return {};
  }

  void Recharger() {
    beginResetModel();
    endResetModel();
  }

 private:
  TOvSkinListe* FListe;
};

TOvInfoColonneClientGraphique::TOvInfoColonneClientGraphique(TOvSkinListe* liste, const QString& nom,
                                                             const QString& titre, int32_t largeur)
    : FListe(liste), FNom(nom), FTitre(titre), FLargeur(largeur) {
  liste->AjouterColonne(this);
}

TypeCelluleListe TOvInfoColonneClientGraphique::Cellule(int32_t /*ligne*/) { return {}; }

TOvSkinListe::TOvSkinListe(QWidget* parent) : QTableView(parent), FModele(new TModele(this)) {
  setModel(FModele);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  connect(this, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { ActionEdition(index.row(), index.column()); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (SurSelection) SurSelection();
  });
}

TOvSkinListe::~TOvSkinListe() = default;

void TOvSkinListe::AjouterColonne(TOvInfoColonneClientGraphique* colonne) {
  FColonnes.emplace_back(colonne);
  FModele->Recharger();
  setColumnWidth(NombreColonnes() - 1, colonne->Largeur());
}

void TOvSkinListe::SetNombreLignes(int32_t nombre) {
  FNombreLignes = std::max(0, nombre);
  FModele->Recharger();
  for (int32_t i = 0; i < NombreColonnes(); ++i) setColumnWidth(i, Colonne(i)->Largeur());
  AppliquerFusions();
  if (SurSelection) SurSelection();
}

void TOvSkinListe::AppliquerFusions() {
  clearSpans();
  for (int32_t l = 0; l < FNombreLignes; ++l)
    for (int32_t c = 0; c + 1 < NombreColonnes(); ++c)
      if (Colonne(c)->Cellule(l).Fusionnee) setSpan(l, c, 1, 2);
}

int32_t TOvSkinListe::LigneSelectionnee() const {
  const QModelIndexList lignes = selectionModel()->selectedRows();
  return lignes.isEmpty() ? -1 : lignes.front().row();
}

void TOvSkinListe::SelectionnerLigne(int32_t ligne) {
  if (ligne < 0 || ligne >= FNombreLignes) {
    clearSelection();
    return;
  }
  selectRow(ligne);
}

void TOvSkinListe::ActionEdition(int32_t ligne, int32_t colonne) {
  if (ligne < 0 || ligne >= FNombreLignes || colonne < 0 || colonne >= NombreColonnes()) return;
  Colonne(colonne)->ActionEdition(ligne);
}

void TOvSkinListe::keyPressEvent(QKeyEvent* evenement) {
  if ((evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) && currentIndex().isValid()) {
    ActionEdition(currentIndex().row(), currentIndex().column());
    return;
  }
  QTableView::keyPressEvent(evenement);
}

}  // namespace orvane
