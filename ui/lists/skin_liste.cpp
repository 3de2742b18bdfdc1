#include "ui/lists/skin_liste.h"

#include "ui/html/visionneuse_html.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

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
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (c.Centree ? Qt::AlignHCenter : Qt::AlignLeft));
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

// Draws the picture of a cell that has one, centred both ways, over the
// cell's background; other cells as usual.
class TOvSkinListe::TDelegue : public QStyledItemDelegate {
 public:
  explicit TDelegue(TOvSkinListe* liste) : QStyledItemDelegate(liste), FListe(liste) {}

  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QIcon image = FListe->Colonne(index.column())->Image(index.row());
    if (image.isNull()) {
      QStyledItemDelegate::paint(peintre, option, index);
      return;
    }
    QStyleOptionViewItem fond = option;
    initStyleOption(&fond, index);
    fond.text.clear();
    fond.icon = QIcon();
    fond.features &= ~QStyleOptionViewItem::HasDecoration;
    const QStyle* style = option.widget ? option.widget->style() : FListe->style();
    style->drawControl(QStyle::CE_ItemViewItem, &fond, peintre, option.widget);
    const int taille = FListe->iconSize().isValid() ? FListe->iconSize().height()
                                                    : style->pixelMetric(QStyle::PM_SmallIconSize, &option, option.widget);
    const int cote = std::min({option.rect.width(), option.rect.height(), taille});
    const QRect cible(option.rect.center() - QPoint(cote / 2, cote / 2), QSize(cote, cote));
    image.paint(peintre, cible, Qt::AlignCenter,
                option.state.testFlag(QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal);
  }

 private:
  TOvSkinListe* FListe;
};

QPoint PositionSurEcran(const QPoint& souhaitee, const QSize& taille, const QRect& ecran, int ecartDessus) {
  QPoint p = souhaitee;
  if (p.x() + taille.width() > ecran.right() + 1) p.setX(ecran.right() + 1 - taille.width());
  if (p.y() + taille.height() > ecran.bottom() + 1) p.setY(souhaitee.y() - ecartDessus - taille.height());
  p.setX(std::max(p.x(), ecran.left()));
  p.setY(std::max(p.y(), ecran.top()));
  return p;
}

TOvInfoColonneClientGraphique::TOvInfoColonneClientGraphique(TOvSkinListe* liste, const QString& nom,
                                                             const QString& titre, int32_t largeur)
    : FListe(liste), FNom(nom), FTitre(titre), FLargeur(largeur) {
  liste->AjouterColonne(this);
}

TypeCelluleListe TOvInfoColonneClientGraphique::Cellule(int32_t /*ligne*/) { return {}; }

TOvSkinListe::TOvSkinListe(QWidget* parent) : QTableView(parent), FModele(new TModele(this)) {
  setModel(FModele);
  setItemDelegate(new TDelegue(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  // Tab goes on to the dialog's buttons instead of walking the cells.
  setTabKeyNavigation(false);
  connect(this, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { ActionEdition(index.row(), index.column()); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (SurSelection) SurSelection();
  });
}

TOvSkinListe::~TOvSkinListe() = default;

void TOvSkinListe::AjouterColonne(TOvInfoColonneClientGraphique* colonne) {
  FColonnes.emplace_back(colonne);
  FColonnesCachees.push_back(false);
  FModele->Recharger();
  AppliquerColonnes();
}

void TOvSkinListe::SetNombreLignes(int32_t nombre) {
  FermerHintHTML();
  FNombreLignes = std::max(0, nombre);
  FModele->Recharger();
  AppliquerColonnes();
  AppliquerFusions();
  if (SurSelection) SurSelection();
}

void TOvSkinListe::AppliquerColonnes() {
  for (int32_t i = 0; i < NombreColonnes(); ++i) setColumnHidden(i, FColonnesCachees[static_cast<size_t>(i)]);
  const int32_t derniere = DerniereColonneVisible();
  for (int32_t i = 0; i < NombreColonnes(); ++i)
    setColumnWidth(i, i == derniere ? Colonne(i)->Largeur() : std::max(Colonne(i)->Largeur(), LargeurContenu(i)));
}

int32_t TOvSkinListe::DerniereColonneVisible() const {
  for (int32_t i = NombreColonnes() - 1; i >= 0; --i)
    if (!FColonnesCachees[static_cast<size_t>(i)]) return i;
  return -1;
}

int32_t TOvSkinListe::LargeurContenu(int32_t colonne) const {
  TOvInfoColonneClientGraphique* c = Colonne(colonne);
  QFont gras = font();
  gras.setBold(true);
  const int margeTitre = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
  int largeur = QFontMetrics(gras).horizontalAdvance(c->Titre()) + margeTitre;
  const int marge = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
  QFont italique = font();
  italique.setItalic(true);
  const QFontMetrics normale(font());
  const QFontMetrics penchee(italique);
  const int32_t lignes = std::min(FNombreLignes, kLignesMesurees);
  for (int32_t l = 0; l < lignes; ++l) {
    const TypeCelluleListe cellule = c->Cellule(l);
    // A text spread over two columns does not size the first.
    if (cellule.Fusionnee || cellule.Texte.isEmpty()) continue;
    const QFontMetrics& mesure = cellule.Italique ? penchee : normale;
    largeur = std::max(largeur, mesure.horizontalAdvance(cellule.Texte) + marge);
    if (largeur >= kLargeurAjusteeMax) return kLargeurAjusteeMax;
  }
  return largeur;
}

void TOvSkinListe::SetColonneVisible(int32_t colonne, bool visible) {
  if (colonne < 0 || colonne >= NombreColonnes()) return;
  FColonnesCachees[static_cast<size_t>(colonne)] = !visible;
  AppliquerColonnes();
}

int32_t TOvSkinListe::LargeurColonnesVisibles() const {
  int32_t largeur = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  const int32_t derniere = DerniereColonneVisible();
  for (int32_t i = 0; i < NombreColonnes(); ++i)
    if (ColonneVisible(i)) largeur += i == derniere ? Colonne(i)->Largeur() : columnWidth(i);
  return largeur;
}

void TOvSkinListe::SetMessageZoneVide(const QString& message) {
  if (message == FMessageZoneVide) return;
  FMessageZoneVide = message;
  viewport()->update();
}

void TOvSkinListe::FermerHintHTML() {
  if (FHintHTML) FHintHTML->close();
  FHintHTML = nullptr;
}

bool TOvSkinListe::AfficherHint(const QPoint& position) {
  FermerHintHTML();
  const QModelIndex index = indexAt(position);
  const TypeHintCelluleListe hint =
      index.isValid() ? Colonne(index.column())->Hint(index.row()) : TypeHintCelluleListe();
  const int marges = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  const bool coupe = index.isValid() &&
                     fontMetrics().horizontalAdvance(index.data().toString()) > visualRect(index).width() - marges;
  if (hint.Texte.isEmpty() || (!hint.Toujours && !coupe)) {
    QToolTip::hideText();
    return false;
  }
  const QPoint global = viewport()->mapToGlobal(position) + QPoint(0, 20);
  if (hint.LargeurHTML <= 0) {
    // Escaped: a plain hint is never taken as rich text.
    QToolTip::showText(global, Qt::convertFromPlainText(hint.Texte, Qt::WhiteSpaceNormal), viewport());
    return true;
  }
  QToolTip::hideText();
  auto* fenetre = new QFrame(this, Qt::ToolTip);
  fenetre->setAttribute(Qt::WA_DeleteOnClose);
  fenetre->setFrameShape(QFrame::Box);
  auto* disposition = new QVBoxLayout(fenetre);
  disposition->setContentsMargins(1, 1, 1, 1);
  auto* vue = new TOvHTMLViewer(fenetre);
  vue->SetEspacementLignes(lsTiny);
  vue->SetTexteHTML(hint.Texte);
  const QSizeF taille = vue->TailleDocument(hint.LargeurHTML);
  const QScreen* ecran = screen();
  const QRect zone = ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
  const int hauteurMax = zone.height() / 2;
  vue->setFixedSize(std::min(hint.LargeurHTML, zone.width() - 2),
                    std::min(hauteurMax, static_cast<int>(taille.height()) + 2));
  disposition->addWidget(vue);
  fenetre->adjustSize();
  fenetre->move(PositionSurEcran(global, fenetre->size(), zone, 40));
  fenetre->show();
  FHintHTML = fenetre;
  return true;
}

bool TOvSkinListe::viewportEvent(QEvent* evenement) {
  if (evenement->type() == QEvent::ToolTip) {
    AfficherHint(static_cast<QHelpEvent*>(evenement)->pos());
    return true;
  }
  if (evenement->type() == QEvent::Leave) FermerHintHTML();
  return QTableView::viewportEvent(evenement);
}

void TOvSkinListe::paintEvent(QPaintEvent* evenement) {
  QTableView::paintEvent(evenement);
  if (FMessageZoneVide.isEmpty()) return;
  QPainter peintre(viewport());
  peintre.setPen(palette().color(QPalette::PlaceholderText));
  peintre.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, FMessageZoneVide);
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
