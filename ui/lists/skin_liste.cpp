#include "ui/lists/skin_liste.h"

#include "tables/index_xi.h"
#include "ui/html/visionneuse_html.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace orvane {

// Reads the list's private state directly and keeps no copy, so a change of lines or columns must
// be followed by Recharger, or the view goes on with the old row and column counts.
class TOvListeTableau::TModele : public QAbstractTableModel {
 public:
  explicit TModele(TOvListeTableau* liste) : QAbstractTableModel(liste), FListe(liste) {}

  int rowCount(const QModelIndex& parent) const override {
    // Zero under a valid parent tells Qt that the rows have no children, as a flat table must.
    return parent.isValid() ? 0 : FListe->DecalageCreation() + FListe->FNombreLignes;
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FListe->NombreColonnes(); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // A negative line is the creation row. It has to be sorted out before Cumul and Cellule, which
    // expect a real line.
    const int32_t ligne = FListe->LigneDeRangee(index.row());
    if (ligne < 0) return DonneeCreation(index.column(), role);
    TypeInfoCumul cumul;
    // A group heading gives its text in column 0 only, since AppliquerFusions stretches that cell
    // over the whole row; other roles stay empty, and the bold look comes from DessinerCumul.
    if (FListe->Cumul(ligne, cumul)) return role == Qt::DisplayRole && index.column() == 0 ? cumul.Texte : QVariant();
    const TypeCelluleListe c = FListe->Colonne(index.column())->Cellule(ligne);
    switch (role) {
      case Qt::DisplayRole:
        return c.Texte;
      case Qt::ForegroundRole:
        if (c.Couleur < 0) return {};
        // Red sits in the low byte and blue in the third: 0xFF8000 gives red 0, green 128, blue
        // 255. A negative colour leaves the view's own text colour in place.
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

  // The creation row: its long caption, in italic, over the first column.
  QVariant DonneeCreation(int colonne, int role) const {
    if (colonne != 0) return {};
    if (role == Qt::DisplayRole) return FListe->FLibelleCreationLong;
    if (role == Qt::FontRole) {
      QFont police = FListe->font();
      police.setItalic(true);
      return police;
    }
    return {};
  }

  // A hint from OnHintTitre comes before the column's own, which serves as fallback when the
  // handler is unset or returns nothing. LargeurContenu measures titles in bold to match the font
  // given here.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section >= FListe->NombreColonnes()) return {};
    if (role == Qt::DisplayRole) {
      auto* page = dynamic_cast<TOvColonneTableauPage*>(FListe->Colonne(section));
      return page ? page->DessinerCelluleTitre() : FListe->Colonne(section)->Titre();
    }
    if (role == Qt::ToolTipRole && FListe->FShowHintTitre) {
      const QString hint = FListe->OnHintTitre ? FListe->OnHintTitre(section) : QString();
      return hint.isEmpty() ? FListe->Colonne(section)->TitreHint() : hint;
    }
    if (role == Qt::FontRole) {
      QFont police = FListe->font();
      police.setBold(true);
      return police;
    }
    return {};
  }

  // An empty reset is enough because the model holds no data: the view rereads everything. It also
  // drops the selection and the current cell without emitting selectionChanged, so callers must
  // restore or announce them.
  void Recharger() {
    beginResetModel();
    endResetModel();
  }

 private:
  TOvListeTableau* FListe;
};

// Draws the picture of a cell that has one, centred both ways, over the
// cell's background; other cells as usual.
class TOvListeTableau::TDelegue : public QStyledItemDelegate {
 public:
  explicit TDelegue(TOvListeTableau* liste) : QStyledItemDelegate(liste), FListe(liste) {}

  // Tries the painters from the most specific to the most general: creation row, group heading,
  // the column's own Dessiner, the picture, then Qt's default. Each one that draws ends the call,
  // so nothing is painted twice.
  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int32_t ligne = FListe->LigneDeRangee(index.row());
    const uint8_t etat = option.state.testFlag(QStyle::State_Selected) ? ecSurbrillance : 0;
    TOvColonneTableau* colonne = FListe->Colonne(index.column());
    if (ligne < 0) {
      auto* page = dynamic_cast<TOvColonneTableauPage*>(colonne);
      if (!page || !page->DessinerCelluleCreation(peintre, option.rect)) QStyledItemDelegate::paint(peintre, option, index);
      return;
    }
    TypeInfoCumul cumul;
    if (FListe->Cumul(ligne, cumul)) {
      colonne->DessinerCumul(peintre, option.rect, cumul, etat);
      return;
    }
    if (colonne->Dessiner(peintre, option.rect, ligne, etat)) return;
    const QIcon image = colonne->Image(ligne);
    if (image.isNull()) {
      QStyledItemDelegate::paint(peintre, option, index);
      return;
    }
    // The style draws this copy with text and icon removed, which leaves only the background and
    // the selection colour. The picture then goes on top, centred, where the style would have put
    // it beside the text.
    QStyleOptionViewItem fond = option;
    initStyleOption(&fond, index);
    fond.text.clear();
    fond.icon = QIcon();
    fond.features &= ~QStyleOptionViewItem::HasDecoration;
    const QStyle* style = option.widget ? option.widget->style() : FListe->style();
    style->drawControl(QStyle::CE_ItemViewItem, &fond, peintre, option.widget);
    // An invalid icon size means none was set on the list, so the style's small icon size is
    // taken.
    const int taille = FListe->iconSize().isValid() ? FListe->iconSize().height()
                                                    : style->pixelMetric(QStyle::PM_SmallIconSize, &option, option.widget);
    // The side never exceeds the cell: with an icon size of 32 in a cell 100 wide and 18 high, the
    // picture is drawn 18 by 18.
    const int cote = std::min({option.rect.width(), option.rect.height(), taille});
    const QRect cible(option.rect.center() - QPoint(cote / 2, cote / 2), QSize(cote, cote));
    image.paint(peintre, cible, Qt::AlignCenter,
                option.state.testFlag(QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal);
  }

 private:
  TOvListeTableau* FListe;
};

// Keeps a window on the screen by sliding it left if it is too wide and flipping it above the
// wished point if it is too tall. On a 1024 by 768 screen at the origin, a 200 by 100 window
// wished at (1000, 700) with ecartDessus 40 lands at (824, 560).
QPoint PositionSurEcran(const QPoint& souhaitee, const QSize& taille, const QRect& ecran, int ecartDessus) {
  QPoint p = souhaitee;
  // QRect::right() is the last pixel inside, hence the + 1 to get the true edge; bottom() works
  // the same way.
  if (p.x() + taille.width() > ecran.right() + 1) p.setX(ecran.right() + 1 - taille.width());
  if (p.y() + taille.height() > ecran.bottom() + 1) p.setY(souhaitee.y() - ecartDessus - taille.height());
  // Done last so that a window larger than the screen keeps its top left corner visible and
  // overflows on the other side.
  p.setX(std::max(p.x(), ecran.left()));
  p.setY(std::max(p.y(), ecran.top()));
  return p;
}

TOvColonneTableau::TOvColonneTableau(TOvListeTableau* liste, const QString& nom,
                                                             const QString& titre, int32_t largeur)
    : FListe(liste), FNom(nom), FTitre(titre), FLargeur(largeur) {
  // The column registers itself while still under construction, so virtual calls made from here
  // stop at this class. The texts of a derived column therefore count in the width only from the
  // next AppliquerColonnes, for instance through SetNombreLignes.
  liste->AjouterColonne(this);
}

TOvColonneTableau::TOvColonneTableau(TOvListeTableau* liste, const QString& nom,
                                                             const QString& titre, const QString& titreHint,
                                                             int32_t largeur)
    : FListe(liste), FNom(nom), FTitre(titre), FTitreHint(titreHint), FLargeur(largeur) {
  liste->AjouterColonne(this);
}

TypeCelluleListe TOvColonneTableau::Cellule(int32_t /*ligne*/) { return {}; }

// Fills the background, then lays out indent, picture and text from left to right. At x = 0 with
// an indent of 16 and a 16 pixel picture, the picture starts at 18 and the text at 37.
void TOvColonneTableau::DessinerCellule(QPainter* peintre, const QRect& rectangle, const QString& texte,
                                                    const QIcon& image, int32_t indent, uint8_t etat) const {
  const QPalette& palette = FListe->palette();
  const bool surbrillance = etat & ecSurbrillance;
  peintre->fillRect(rectangle, palette.color(surbrillance ? QPalette::Highlight : QPalette::Base));
  QRect zone = rectangle.adjusted(2 + std::max(0, indent), 0, -2, 0);
  if (!image.isNull()) {
    const int cote = std::min(zone.height(), 16);
    image.paint(peintre, QRect(zone.left(), zone.top() + (zone.height() - cote) / 2, cote, cote));
    zone.setLeft(zone.left() + cote + 3);
  }
  // Clip and pen are confined between save and restore, so a long text cannot run into the next
  // cell and the painter goes back to the caller unchanged.
  peintre->save();
  peintre->setClipRect(rectangle);
  peintre->setPen(palette.color(surbrillance ? QPalette::HighlightedText : QPalette::Text));
  peintre->drawText(zone, Qt::AlignVCenter | Qt::AlignLeft, texte);
  peintre->restore();
}

// Levels 0 and 1 both start at the left edge and each further level adds 16 pixels, so level 3 is
// indented by 32. The sign shows the present state, minus when open and plus when closed, and is
// left out if the group cannot be opened.
void TOvColonneTableau::DessinerCumul(QPainter* peintre, const QRect& rectangle,
                                                  const TypeInfoCumul& infos, uint8_t etat) {
  const int32_t pas = 16;
  const int32_t indent = std::max(0, infos.Level - 1) * pas;
  const QString signe = (infos.OptionsCumul & ocDeployable) ? (infos.EstDeploye ? u"\u2212 "_qs : u"+ "_qs) : QString();
  QFont gras = FListe->font();
  gras.setBold(true);
  peintre->save();
  // Set before DessinerCellule, which does not choose a font and so draws with the one it finds on
  // the painter.
  peintre->setFont(gras);
  DessinerCellule(peintre, rectangle, signe + infos.Texte, QIcon(), indent, etat);
  peintre->restore();
}

TOvColonneTableauPage::TOvColonneTableauPage(
    TOvListeTableau* liste, const QString& nom, int32_t largeur, const QString& titreHint)
    : TOvColonneTableau(liste, nom, nom, titreHint, largeur) {}

bool TOvColonneTableauPage::DessinerCellule(QPainter* /*peintre*/,
                                                                        const QRect& /*rectangle*/,
                                                                        int32_t /*ligne*/, uint8_t /*etat*/) {
  return false;
}

// The column does not know its own position and looks itself up by pointer, so the procedure
// receives -1 if the list does not hold it. Only if the procedure sets continuer does the list
// move on to another cell, as though Return had been pressed.
void TOvColonneTableauPage::ActionEdition(int32_t ligne) {
  int32_t colonne = -1;
  for (int32_t c = 0; c < Liste()->NombreColonnes(); ++c)
    if (Liste()->Colonne(c) == this) colonne = c;
  bool continuer = false;
  AppliquerProcedureEdition(colonne, ligne, tvAucune, continuer);
  if (continuer) Liste()->ContinuerEdition(colonne, ligne, tvRetour);
}

TOvListeTableau::TOvListeTableau(QWidget* parent) : QTableView(parent), FModele(new TModele(this)) {
  // Must come before the connection to selectionModel() below, because setModel is what creates
  // the selection model for this model.
  setModel(FModele);
  setItemDelegate(new TDelegue(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  // Tab goes on to the dialog's buttons instead of walking the cells.
  setTabKeyNavigation(false);
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    const int32_t ligne = LigneDeRangee(index.row());
    if (ligne < 0) DemarrerCreation();
    else if (!BasculerCumul(ligne, std::nullopt)) ActionEdition(ligne, index.column());
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (SurSelection) SurSelection();
  });
}

// The callbacks given to the attached table capture this list, so they have to be withdrawn before
// it goes.
TOvListeTableau::~TOvListeTableau() { Detacher(); }

// FColonnes and FColonnesCachees are parallel and must grow together. The reset comes first, since
// the header accepts a width only for a section it already knows.
void TOvListeTableau::AjouterColonne(TOvColonneTableau* colonne) {
  FColonnes.emplace_back(colonne);
  FColonnesCachees.push_back(false);
  FModele->Recharger();
  AppliquerColonnes();
}

void TOvListeTableau::SupprimerColonnes() {
  FermerHintHTML();
  FColonnes.clear();
  FColonnesCachees.clear();
  // The sort columns are positions, meaningless once the columns are gone; -1 stands for none. The
  // sort directions are kept.
  FColonnesTri = {-1, -1};
  FModele->Recharger();
  clearSpans();
}

// The common path for any change of content. The order counts: the model is reset with the new
// count before widths and spans are applied to its rows. A negative count is taken as 0, and the
// selection is lost, so callers that want it back note it beforehand.
void TOvListeTableau::SetNombreLignes(int32_t nombre) {
  FermerHintHTML();
  FNombreLignes = std::max(0, nombre);
  FModele->Recharger();
  AppliquerColonnes();
  AppliquerFusions();
  // Called by hand, because a model reset empties the selection without a signal.
  if (SurSelection) SurSelection();
}

// The last visible column gets its declared width, as the header stretches it anyway. The others
// never go below their declared width but widen to fit their content.
void TOvListeTableau::AppliquerColonnes() {
  for (int32_t i = 0; i < NombreColonnes(); ++i) setColumnHidden(i, FColonnesCachees[static_cast<size_t>(i)]);
  const int32_t derniere = DerniereColonneVisible();
  for (int32_t i = 0; i < NombreColonnes(); ++i)
    setColumnWidth(i, i == derniere ? Colonne(i)->Largeur() : std::max(Colonne(i)->Largeur(), LargeurContenu(i)));
}

int32_t TOvListeTableau::DerniereColonneVisible() const {
  for (int32_t i = NombreColonnes() - 1; i >= 0; --i)
    if (!FColonnesCachees[static_cast<size_t>(i)]) return i;
  return -1;
}

// Width needed by the title and by the first kLignesMesurees lines at most, which bounds the cost
// on long lists. Measuring stops as soon as kLargeurAjusteeMax is reached; a larger declared width
// still wins in AppliquerColonnes.
int32_t TOvListeTableau::LargeurContenu(int32_t colonne) const {
  TOvColonneTableau* c = Colonne(colonne);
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
    // Italic text has its own metrics, as data() gives such cells an italic font.
    const QFontMetrics& mesure = cellule.Italique ? penchee : normale;
    largeur = std::max(largeur, mesure.horizontalAdvance(cellule.Texte) + marge);
    if (largeur >= kLargeurAjusteeMax) return kLargeurAjusteeMax;
  }
  return largeur;
}

void TOvListeTableau::SetColonneVisible(int32_t colonne, bool visible) {
  if (colonne < 0 || colonne >= NombreColonnes()) return;
  FColonnesCachees[static_cast<size_t>(colonne)] = !visible;
  AppliquerColonnes();
}

// Width the widget needs to show its columns without scrolling sideways, with room for the frame
// and a vertical scroll bar. The last visible column counts for its declared width, because its
// real one includes the stretch and would make the result depend on the present size.
int32_t TOvListeTableau::LargeurColonnesVisibles() const {
  int32_t largeur = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  const int32_t derniere = DerniereColonneVisible();
  for (int32_t i = 0; i < NombreColonnes(); ++i)
    if (ColonneVisible(i)) largeur += i == derniere ? Colonne(i)->Largeur() : columnWidth(i);
  return largeur;
}

void TOvListeTableau::SetMessageZoneVide(const QString& message) {
  if (message == FMessageZoneVide) return;
  FMessageZoneVide = message;
  viewport()->update();
}

void TOvListeTableau::FermerHintHTML() {
  if (FHintHTML) FHintHTML->close();
  FHintHTML = nullptr;
}

// Takes the hint from the column, then from SurAccederHint if that text is empty. It is shown only
// if it is forced or the cell's text is cut off; with margins of 8, a 100 pixel cell counts as cut
// from 93 pixels of text. Returns whether something was shown.
bool TOvListeTableau::AfficherHint(const QPoint& position) {
  FermerHintHTML();
  const QModelIndex index = indexAt(position);
  const int32_t ligne = index.isValid() ? LigneDeRangee(index.row()) : -1;
  TypeHintCelluleListe hint = ligne >= 0 ? Colonne(index.column())->Hint(ligne) : TypeHintCelluleListe();
  if (ligne >= 0 && hint.Texte.isEmpty() && SurAccederHint) SurAccederHint(index.column(), ligne, hint.Texte);
  if (ligne >= 0 && SurForcerHint && SurForcerHint(index.column(), ligne)) hint.Toujours = true;
  // The same horizontal margin as the style leaves around an item's text, so that the test matches
  // what is really visible.
  const int marges = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  const bool coupe = index.isValid() &&
                     fontMetrics().horizontalAdvance(index.data().toString()) > visualRect(index).width() - marges;
  if (hint.Texte.isEmpty() || (!hint.Toujours && !coupe)) {
    QToolTip::hideText();
    return false;
  }
  // The pointer's position, lowered by 20 pixels so that the hint does not sit under it.
  const QPoint global = viewport()->mapToGlobal(position) + QPoint(0, 20);
  if (hint.LargeurHTML <= 0) {
    // Escaped: a plain hint is never taken as rich text.
    QToolTip::showText(global, Qt::convertFromPlainText(hint.Texte, Qt::WhiteSpaceNormal), viewport());
    return true;
  }
  QToolTip::hideText();
  // The ToolTip flag makes this a separate window although the list is its parent; closing it in
  // FermerHintHTML also deletes it.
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
  // A long document is limited to half the screen height, leaving room to place it above or below
  // the pointer.
  const int hauteurMax = zone.height() / 2;
  vue->setFixedSize(std::min(hint.LargeurHTML, zone.width() - 2),
                    std::min(hauteurMax, static_cast<int>(taille.height()) + 2));
  disposition->addWidget(vue);
  fenetre->adjustSize();
  // The point is already 20 pixels below the pointer, so a gap of 40 puts the bottom of a flipped
  // window 20 pixels above it.
  fenetre->move(PositionSurEcran(global, fenetre->size(), zone, 40));
  fenetre->show();
  FHintHTML = fenetre;
  return true;
}

bool TOvListeTableau::viewportEvent(QEvent* evenement) {
  if (evenement->type() == QEvent::ToolTip) {
    AfficherHint(static_cast<QHelpEvent*>(evenement)->pos());
    // Reported as handled even when no hint was shown, so that the view does not go on to its own
    // tooltip handling.
    return true;
  }
  if (evenement->type() == QEvent::Leave) FermerHintHTML();
  return QTableView::viewportEvent(evenement);
}

void TOvListeTableau::paintEvent(QPaintEvent* evenement) {
  QTableView::paintEvent(evenement);
  if (FMessageZoneVide.isEmpty()) return;
  // Opened after the base class has finished painting, so the message lies over the grid. It is
  // drawn as long as the text is set, whatever the number of lines.
  QPainter peintre(viewport());
  peintre.setPen(palette().color(QPalette::PlaceholderText));
  peintre.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, FMessageZoneVide);
}

// Rebuilds the spans from nothing, because they belong to row positions and would otherwise stay
// on the wrong lines. It asks every ordinary line for its cells, so its cost grows with lines
// times columns.
void TOvListeTableau::AppliquerFusions() {
  clearSpans();
  const int32_t decalage = DecalageCreation();
  if (decalage > 0 && NombreColonnes() > 1) setSpan(0, 0, 1, NombreColonnes());
  TypeInfoCumul cumul;
  for (int32_t l = 0; l < FNombreLignes; ++l) {
    if (Cumul(l, cumul)) {
      if (NombreColonnes() > 1) setSpan(l + decalage, 0, 1, NombreColonnes());
      continue;
    }
    // The last column is left out, as it has no neighbour on its right to merge with.
    for (int32_t c = 0; c + 1 < NombreColonnes(); ++c)
      if (Colonne(c)->Cellule(l).Fusionnee) setSpan(l + decalage, c, 1, 2);
  }
}

// With several lines selected this is the topmost, since LignesSelectionnees is sorted; -1 if
// there is none.
int32_t TOvListeTableau::LigneSelectionnee() const {
  const std::vector<int32_t> lignes = LignesSelectionnees();
  return lignes.empty() ? -1 : lignes.front();
}

// A line out of range clears the selection, so -1 can be passed to deselect.
void TOvListeTableau::SelectionnerLigne(int32_t ligne) {
  if (ligne < 0 || ligne >= FNombreLignes) {
    clearSelection();
    return;
  }
  selectRow(ligne + DecalageCreation());
}

void TOvListeTableau::ActionEdition(int32_t ligne, int32_t colonne) {
  if (ligne < 0 || ligne >= FNombreLignes || colonne < 0 || colonne >= NombreColonnes()) return;
  // The row-input state holds for this edit and those it goes on to.
  const bool saisieLigne = FSaisieLigne;
  // An edit can lead to another through ContinuerEdition, which calls back here. Each level
  // restores what it found: the inner one puts back true, and only the outermost returns the state
  // to its first value.
  FSaisieLigne = true;
  const auto retablir = qScopeGuard([this, saisieLigne] { FSaisieLigne = saisieLigne; });
  Colonne(colonne)->ActionEdition(ligne);
}

void TOvListeTableau::keyPressEvent(QKeyEvent* evenement) {
  if ((evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) && currentIndex().isValid()) {
    const int32_t ligne = LigneDeRangee(currentIndex().row());
    if (ligne < 0) DemarrerCreation();
    else ActionEdition(ligne, currentIndex().column());
    return;
  }
  // Right opens a group and Left closes it. If the line is no group, or is already in that state,
  // BasculerCumul returns false and the key moves the current cell as usual.
  if ((evenement->key() == Qt::Key_Left || evenement->key() == Qt::Key_Right) && currentIndex().isValid() &&
      BasculerCumul(LigneDeRangee(currentIndex().row()), evenement->key() == Qt::Key_Right))
    return;
  if (evenement->key() == Qt::Key_Delete && (FOptions & AvecSuppression) && SurSuppression &&
      !LignesSelectionnees().empty()) {
    SurSuppression(this);
    return;
  }
  QTableView::keyPressEvent(evenement);
}

// Without a value the state is inverted. True means the request applied to this line, even if
// Deployer then reported no success; false leaves the caller free to treat the event otherwise.
bool TOvListeTableau::BasculerCumul(int32_t ligne, std::optional<bool> deployer) {
  TypeInfoCumul infos;
  if (!Cumul(ligne, infos) || !(infos.OptionsCumul & ocDeployable)) return false;
  const bool voulu = deployer.value_or(!infos.EstDeploye);
  if (voulu == infos.EstDeploye) return false;
  // Lines shift when a group opens or closes, so the heading is remembered by its number and
  // looked up again after the reload.
  const Cardinal numero = LigneEnNumero(ligne);
  bool changer = false;
  std::vector<Cardinal> selection;
  if (FInterfaceur->Deployer(numero, voulu, changer, selection)) {
    ActualiserDepuisTable();
    if (const int32_t l = NumeroEnLigne(numero); l >= 0) {
      SelectionnerLigne(l);
      // The reload lost the current cell; without this the next arrow key would not start from the
      // heading.
      setCurrentIndex(FModele->index(l + DecalageCreation(), 0));
    }
  }
  return true;
}

// The contents of infos may be used only when this returns true. The creation row and lines out of
// range give number 0 and so never count as groups, nor does any line without an attached table.
bool TOvListeTableau::Cumul(int32_t ligne, TypeInfoCumul& infos) const {
  if (!FInterfaceur) return false;
  const Cardinal numero = LigneEnNumero(ligne);
  return numero != 0 && FInterfaceur->GetInfosCumul(numero, infos);
}

// The previous table is released before the new one is attached, so only one table calls back at a
// time. The pointer is not owned: nothing here deletes it.
void TOvListeTableau::SetInterfaceur(IInterfaceurListe* interfaceur) {
  Detacher();
  FInterfaceur = interfaceur;
  if (FInterfaceur) {
    // Told from inside the table's change, while its orders may still be
    // moving: the lines are taken again once the change is over.
    FInterfaceur->SetSurModification([this](std::span<const Cardinal>, TypeGenreModificationXi) {
      // Several changes before the event loop runs again lead to a single reload. Ten
      // modifications in a row queue one call.
      if (FRechargementEnAttente) return;
      FRechargementEnAttente = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            // A direct ActualiserDepuisTable in the meantime clears the flag, and the queued call
            // then has nothing left to do.
            if (FRechargementEnAttente) ActualiserDepuisTable();
          },
          Qt::QueuedConnection);
    });
    FInterfaceur->SetSurDestruction([this](TCustomXi*) {
      // Cleared before SetNombreLignes, whose refresh could otherwise question the table being
      // destroyed.
      FInterfaceur = nullptr;
      SetNombreLignes(0);
    });
    FInterfaceur->SetSensTris({FSensTris[0], FSensTris[1]});
  }
  ActualiserDepuisTable();
}

// Leaves the count of lines as it is; callers decide what to show next.
void TOvListeTableau::Detacher() {
  if (!FInterfaceur) return;
  FInterfaceur->SetDrawControlManager(nullptr);
  FInterfaceur->SetSurModification(nullptr);
  FInterfaceur->SetSurDestruction(nullptr);
  FInterfaceur = nullptr;
}

void TOvListeTableau::ActualiserDepuisTable() {
  FRechargementEnAttente = false;
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr;
  // The selected articles are selected again at their new lines.
  std::vector<Cardinal> selection;
  // Read before SetNombreLignes, which empties the selection. Numbers are kept rather than lines,
  // since a line may hold another article after a sort.
  if (index)
    for (const int32_t l : LignesSelectionnees())
      if (const Cardinal n = LigneEnNumero(l)) selection.push_back(n);
  // Without a table, the count set by the caller stands; with a table that has no sort index, the
  // list is empty.
  SetNombreLignes(index ? index->Nombre() : (FInterfaceur ? 0 : FNombreLignes));
  if (selection.empty()) return;
  std::vector<int32_t> lignes;
  for (const Cardinal n : selection)
    if (const int32_t l = NumeroEnLigne(n); l >= 0) lignes.push_back(l);
  SelectionnerLignes(lignes);
}

Cardinal TOvListeTableau::LigneEnNumero(int32_t ligne) const {
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr;
  if (!index || ligne < 0 || ligne >= FNombreLignes) return 0;
  return index->NumeroALaPosition(ligne + 1);
}

int32_t TOvListeTableau::NumeroEnLigne(Cardinal numero) const {
  TIndexComparaison_* index = FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr;
  if (!index || numero == 0) return -1;
  const int32_t position = index->PositionDe(numero);
  return position > 0 && position <= FNombreLignes ? position - 1 : -1;
}

// The visible header counts as one row in the numbering used by Row and SetRow, so with a header
// the first view row is 1. isHidden is used because isVisible would be false while the list itself
// is not shown.
int32_t TOvListeTableau::FixedRows() const { return horizontalHeader()->isHidden() ? 0 : 1; }

void TOvListeTableau::SetFixedRows(int32_t nombre) { horizontalHeader()->setVisible(nombre > 0); }

int32_t TOvListeTableau::Row() const {
  return currentIndex().isValid() ? currentIndex().row() + FixedRows() : -1;
}

void TOvListeTableau::SetRow(int32_t ligneGrille) {
  const int32_t rangee = ligneGrille - FixedRows();
  if (rangee < 0 || rangee >= DecalageCreation() + FNombreLignes) return;
  // Keeps the current column; without a current cell, column() is -1 and column 0 is taken.
  setCurrentIndex(FModele->index(rangee, std::max(0, currentIndex().column())));
}

int32_t TOvListeTableau::LargeurCadre() const {
  return 2 * frameWidth() + 1 + verticalScrollBar()->sizeHint().width();
}

void TOvListeTableau::SetVelmoOptions(TVelmoOptions options) {
  const bool creation = (options & AvecCreation) != (FOptions & AvecCreation);
  FOptions = options;
  setSelectionMode((options & AvecMultiSelec) ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
  // The creation row shifts all the others, so its coming or going needs the full refresh, spans
  // included, even with an unchanged count.
  if (creation) SetNombreLignes(FNombreLignes);
}

void TOvListeTableau::SetLibelleCreationLong(const QString& libelle) {
  FLibelleCreationLong = libelle;
  viewport()->update();
}

// Returns true only if SurCreation was called. The flag refuses a second start while the handler
// runs, for example from a dialog with its own event loop, and Fin's destructor clears it even if
// the handler throws.
bool TOvListeTableau::DemarrerCreation() {
  if (!(FOptions & AvecCreation) || FCreationEnCours || !SurCreation) return false;
  FCreationEnCours = true;
  struct Fin {
    bool& enCours;
    ~Fin() { enCours = false; }
  } fin{FCreationEnCours};
  SurCreation(this);
  return true;
}

int32_t TOvListeTableau::ColonneParNom(const QString& nom) const {
  for (int32_t i = 0; i < NombreColonnes(); ++i)
    if (Colonne(i)->Nom() == nom) return i;
  return -1;
}

void TOvListeTableau::SetNombreTris(int32_t nombre) { FNombreTris = std::clamp(nombre, 0, 2); }

QString TOvListeTableau::GetNomColonneTri(int32_t rang) const {
  if (rang < 1 || rang > 2) return {};
  const int32_t colonne = FColonnesTri[static_cast<size_t>(rang - 1)];
  return colonne >= 0 && colonne < NombreColonnes() ? Colonne(colonne)->Nom() : QString();
}

// If the wanted column is hidden or already used by the other sort, the nearest acceptable one to
// the left is taken, then to the right. With 2 wanted but hidden and 1 used by the other sort, the
// result is 0, or 3 if 0 is hidden too.
void TOvListeTableau::SetNomColonneTri(int32_t rang, const QString& nom) {
  if (rang < 1 || rang > 2) return;
  const int32_t voulue = ColonneParNom(nom);
  if (voulue < 0) return;
  // The other rank counts only when two sorts are active; 2 - rang gives its index, 1 for rank 1
  // and 0 for rank 2.
  const int32_t autre = FNombreTris == 2 ? FColonnesTri[static_cast<size_t>(2 - rang)] : -1;
  const auto acceptable = [&](int32_t c) { return c != autre && ColonneVisible(c); };
  int32_t cible = voulue;
  if (!acceptable(cible)) {
    cible = -1;
    for (int32_t c = voulue - 1; c >= 0 && cible < 0; --c)
      if (acceptable(c)) cible = c;
    for (int32_t c = voulue + 1; c < NombreColonnes() && cible < 0; ++c)
      if (acceptable(c)) cible = c;
    if (cible < 0) return;
  }
  const size_t i = static_cast<size_t>(rang - 1);
  if (FColonnesTri[i] == cible && FSensTris[i] == 1) return;
  FColonnesTri[i] = cible;
  // A newly chosen column starts ascending, and this call also announces the sort. The test above
  // avoids sorting again when nothing changes.
  SetSensTri(rang, 1);
}

int8_t TOvListeTableau::SensTri(int32_t rang) const {
  return rang >= 1 && rang <= 2 ? FSensTris[static_cast<size_t>(rang - 1)] : int8_t{1};
}

// Any negative value becomes -1 and the rest 1. The direction is stored even with no active sort,
// but announced only with one. The table gets it before SurTrierColonnes runs, whose mask has bit
// 0 for rank 1 and bit 1 for rank 2.
void TOvListeTableau::SetSensTri(int32_t rang, int8_t sens) {
  if (rang < 1 || rang > 2) return;
  FSensTris[static_cast<size_t>(rang - 1)] = sens < 0 ? -1 : 1;
  if (FNombreTris <= 0) return;
  if (FInterfaceur) FInterfaceur->SetSensTris({FSensTris[0], FSensTris[1]});
  if (SurTrierColonnes) SurTrierColonnes(static_cast<uint8_t>(1u << (rang - 1)));
  viewport()->update();
}

QToolButton* TOvListeTableau::CreerBouton(const QString& texte, const QString& hint) {
  auto* bouton = new QToolButton(this);
  bouton->setText(texte);
  bouton->setToolTip(hint);
  bouton->setAutoRaise(true);
  // Clicking the button leaves the keyboard focus in the list.
  bouton->setFocusPolicy(Qt::NoFocus);
  addScrollBarWidget(bouton, Qt::AlignTop);
  // Widgets added beside a scroll bar disappear with it, so it has to stay even when all lines
  // fit.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return bouton;
}

// The button is created on first use and afterwards only shown or hidden. Its hint and pressed
// state can be set only once it exists; earlier calls to their setters have no effect.
void TOvListeTableau::SetAvecBoutonFamilles(bool avec) {
  if (avec && !FBoutonFamilles) {
    FBoutonFamilles = CreerBouton(u"\u2261"_qs, QString());
    FBoutonFamilles->setCheckable(true);
    connect(FBoutonFamilles, &QToolButton::clicked, this, [this] {
      if (OnBoutonFamillesClick) OnBoutonFamillesClick();
    });
  }
  if (FBoutonFamilles) FBoutonFamilles->setVisible(avec);
}

bool TOvListeTableau::AvecBoutonFamilles() const { return FBoutonFamilles && !FBoutonFamilles->isHidden(); }

// setChecked does not emit clicked, so setting the state from code does not call
// OnBoutonFamillesClick.
void TOvListeTableau::SetBoutonFamillesEnfonce(bool enfonce) {
  if (FBoutonFamilles) FBoutonFamilles->setChecked(enfonce);
}

bool TOvListeTableau::BoutonFamillesEnfonce() const { return FBoutonFamilles && FBoutonFamilles->isChecked(); }

void TOvListeTableau::SetHintBoutonFamilles(const QString& hint) {
  if (FBoutonFamilles) FBoutonFamilles->setToolTip(hint);
}

QString TOvListeTableau::HintBoutonFamilles() const { return FBoutonFamilles ? FBoutonFamilles->toolTip() : QString(); }

void TOvListeTableau::SetAvecBoutonRecherche(bool avec) {
  if (avec && !FBoutonRecherche) {
    FBoutonRecherche = CreerBouton(u"\u2315"_qs, QString());
    connect(FBoutonRecherche, &QToolButton::clicked, this, [this] {
      if (OnBoutonRechercheClick) OnBoutonRechercheClick();
    });
  }
  if (FBoutonRecherche) FBoutonRecherche->setVisible(avec);
}

void TOvListeTableau::SetAvecBoutonExportCSV(bool avec) {
  if (avec && !FBoutonExportCSV) {
    FBoutonExportCSV = CreerBouton(u"CSV"_qs, QString());
    connect(FBoutonExportCSV, &QToolButton::clicked, this, [this] {
      if (OnBoutonCSVClick) OnBoutonCSVClick();
    });
  }
  if (FBoutonExportCSV) FBoutonExportCSV->setVisible(avec);
}

bool TOvListeTableau::AvecBoutonExportCSV() const { return FBoutonExportCSV && !FBoutonExportCSV->isHidden(); }

bool TOvListeTableau::AvecBoutonRecherche() const { return FBoutonRecherche && !FBoutonRecherche->isHidden(); }

// The creation row is left out even if selected. Sorting gives lines from top to bottom, an order
// selectedRows does not promise.
std::vector<int32_t> TOvListeTableau::LignesSelectionnees() const {
  std::vector<int32_t> lignes;
  for (const QModelIndex& i : selectionModel()->selectedRows())
    if (const int32_t l = LigneDeRangee(i.row()); l >= 0) lignes.push_back(l);
  std::sort(lignes.begin(), lignes.end());
  return lignes;
}

int32_t TOvListeTableau::LigneSelectionneeN(int32_t n) const {
  const std::vector<int32_t> lignes = LignesSelectionnees();
  return n >= 0 && n < static_cast<int32_t>(lignes.size()) ? lignes[static_cast<size_t>(n)] : -1;
}

// All rows go into one selection applied in a single step, so SurSelection is not called for each
// line. Lines out of range are skipped, and without AvecMultiSelec only the first valid one is
// kept; an empty list clears the selection.
void TOvListeTableau::SelectionnerLignes(const std::vector<int32_t>& lignes) {
  QItemSelection selection;
  for (const int32_t l : lignes) {
    if (l < 0 || l >= FNombreLignes) continue;
    const int32_t rangee = l + DecalageCreation();
    selection.select(FModele->index(rangee, 0), FModele->index(rangee, std::max(0, NombreColonnes() - 1)));
    if (!(FOptions & AvecMultiSelec)) break;
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QString TOvListeTableau::TexteDragTitre(int32_t colonne) {
  QString texte = colonne >= 0 && colonne < NombreColonnes() ? Colonne(colonne)->Titre() : QString();
  if (OnDragTitle) OnDragTitle(colonne, texte);
  return texte;
}

// The handler says how many columns to move within the same line; 0, or a target outside the
// columns, ends the chain. From column 2, an offset of -1 edits column 1.
void TOvListeTableau::ContinuerEdition(int32_t colonne, int32_t ligne, TypeToucheDeValidation touche) {
  int32_t decalage = 0;
  if (SurContinuerEdition) SurContinuerEdition(this, colonne, ligne, touche, decalage);
  const int32_t suivante = colonne + decalage;
  if (decalage == 0 || suivante < 0 || suivante >= NombreColonnes()) return;
  setCurrentIndex(FModele->index(ligne + DecalageCreation(), suivante));
  ActionEdition(ligne, suivante);
}

QRect TOvListeTableau::RectangleCellule(int32_t colonne, int32_t ligne) {
  return visualRect(FModele->index(ligne + DecalageCreation(), colonne));
}

// Snaps a rectangle in viewport coordinates to the cell under its centre, or returns it unchanged
// if no cell is there.
QRect TOvListeTableau::AjusterRectSurCellule(const QRect& rectangle) {
  const QModelIndex index = indexAt(rectangle.center());
  return index.isValid() ? visualRect(index) : rectangle;
}

// QFontInfo describes the font really used, so the size is valid even for a font set in pixels,
// where QFont::pointSize() returns -1.
int32_t TOvListeTableau::TaillePoliceGrille() { return QFontInfo(font()).pointSize(); }

void TOvListeTableau::contextMenuEvent(QContextMenuEvent* evenement) {
  if (!FPopupMenu) {
    QTableView::contextMenuEvent(evenement);
    return;
  }
  FPopupMenu->popup(evenement->globalPos());
}

}  // namespace orvane
