/*
 * Lays controls out in a grid whose columns and rows are fixed, automatic or a percentage of the
 * room left, and fits the grid to its content on request. AjouterControle records a cell for a
 * control; Disposer turns the two collections into sizes and positions, then places the controls,
 * and CellRect and the border painting read those stored results. A change notice from a
 * collection runs Disposer through OnChange. The Calculer functions work on plain values; the two
 * AjusterGridPanel functions measure the controls, call them, write cells back and resize the
 * panel before a last layout.
 */
#include "ui/forms/fiches/panneau_grille.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvane {

// The notice goes out with the new cell already stored, so the layout it triggers counts it. The
// returned reference lasts until the next Add, which may move the items; writing through it raises
// no notice.
TCellItem& TCellCollection::Add(TSizeStyle style, double valeur) {
  FItems.push_back({style, valeur, 0});
  if (FMisesAJour == 0 && OnChange) OnChange();
  return FItems.back();
}

// Update blocks nest: only the end that brings the count back to 0 raises the notice, whether or
// not a cell changed. A surplus call at 0 does nothing.
void TCellCollection::EndUpdate() {
  if (FMisesAJour > 0 && --FMisesAJour == 0 && OnChange) OnChange();
}

// Absolute and auto cells are served first, and the percent cells share what is left by weight, so
// their values need not total 100. When the first two kinds take more than the room, the rest is
// held at 0 and percent cells get 0.
std::vector<int32_t> CalculerTaillesCellules(const std::vector<TCellItem>& cellules, int32_t disponible,
                                             const std::vector<int32_t>& besoinsAuto) {
  std::vector<int32_t> tailles(cellules.size(), 0);
  int32_t reste = disponible;
  double totalPourcent = 0;
  size_t dernierPourcent = cellules.size();
  for (size_t i = 0; i < cellules.size(); ++i) {
    const TCellItem& c = cellules[i];
    if (c.SizeStyle == ssAbsolute) {
      tailles[i] = static_cast<int32_t>(std::lround(c.Value));
    } else if (c.SizeStyle == ssAuto) {
      tailles[i] = i < besoinsAuto.size() ? besoinsAuto[i] : 0;
    } else {
      totalPourcent += std::max(c.Value, 0.0);
      dernierPourcent = i;
      continue;
    }
    reste -= tailles[i];
  }
  reste = std::max(reste, 0);
  if (totalPourcent <= 0) return tailles;
  int32_t donne = 0;
  for (size_t i = 0; i < cellules.size(); ++i) {
    if (cellules[i].SizeStyle != ssPercent) continue;
    // Truncation would lose pixels, so the last percent cell takes the remainder: 100 pixels over
    // three equal cells give 33, 33 and 34.
    tailles[i] = i == dernierPourcent ? reste - donne
                                      : static_cast<int32_t>(reste * std::max(cellules[i].Value, 0.0) / totalPourcent);
    donne += tailles[i];
  }
  return tailles;
}

// Margins reduce the cell first, and a zone they use up counts as 0 wide or high. alTop and
// alBottom stretch the width only, alClient both; the other alignments, alLeft included, keep the
// control's own size, which may overflow the cell.
QRect PlacerDansCellule(const QRect& cellule, QSize taille, TAlign align, const TMarges& marges, bool avecMarges) {
  const TMarges m = avecMarges ? marges : TMarges{};
  const QRect zone = cellule.adjusted(m.Left, m.Top, -m.Right, -m.Bottom);
  const int32_t largeur = std::max(zone.width(), 0);
  const int32_t hauteur = std::max(zone.height(), 0);
  switch (align) {
    case alClient: return {zone.topLeft(), QSize(largeur, hauteur)};
    case alTop: return {zone.topLeft(), QSize(largeur, taille.height())};
    case alBottom:
      return {QPoint(zone.left(), zone.top() + hauteur - taille.height()), QSize(largeur, taille.height())};
    case alRight: return {QPoint(zone.left() + largeur - taille.width(), zone.top()), taille};
    default: return {zone.topLeft(), taille};
  }
}

std::optional<QRect> RectBordure(const std::vector<int32_t>& positionsColonnes,
                                 const std::vector<int32_t>& taillesColonnes,
                                 const std::vector<int32_t>& positionsLignes, const std::vector<int32_t>& taillesLignes,
                                 const std::vector<TCellItem>& colonnes, const std::vector<TCellItem>& lignes,
                                 const TControlItem& item) {
  const auto col = static_cast<size_t>(item.Column);
  const auto lig = static_cast<size_t>(item.Row);
  if (item.Column < 0 || item.Row < 0 || col >= colonnes.size() || lig >= lignes.size()) return std::nullopt;
  // The stored Value decides, not the laid-out size, so a cell added as ssAuto with 0 gives no
  // outline.
  if (colonnes[col].Value == 0 || lignes[lig].Value == 0) return std::nullopt;
  int32_t gauche = positionsColonnes[col];
  int32_t haut = positionsLignes[lig];
  int32_t largeur = 0;
  for (size_t c = col; c < std::min(col + static_cast<size_t>(std::max(item.ColumnSpan, 1)), taillesColonnes.size());
       ++c)
    largeur += taillesColonnes[c];
  int32_t hauteur = 0;
  for (size_t l = lig; l < std::min(lig + static_cast<size_t>(std::max(item.RowSpan, 1)), taillesLignes.size()); ++l)
    hauteur += taillesLignes[l];
  const int32_t droite = gauche + largeur;
  const int32_t bas = haut + hauteur;
  // Neighbours share one line: with two columns of 50 from 0, the first outline covers x 0 to 49
  // and the second 49 to 99. A span of size 0 is not widened, so it stays empty and paintEvent
  // drops it.
  if (col > 0 && gauche < droite) --gauche;
  if (lig > 0 && haut < bas) --haut;
  return QRect(QPoint(gauche, haut), QPoint(droite - 1, bas - 1));
}

// Subtracts what the cells before the last one already give from the span's need, then lets the
// last cell grow to cover the rest. For a need of 100 over 30, 40 and 20, 70 then 30 remain, so
// the last goes from 20 to 30. No cell shrinks, and a span past the end stops at the last cell.
void TypeSpanAjust::AjusterSur(std::vector<TCellItem>& cellules) const {
  const int32_t fin = std::min(FFinSpan, static_cast<int32_t>(cellules.size()) - 1);
  if (FDebutSpan < 0 || fin < FDebutSpan) return;
  double besoin = FDimSpan;
  for (int32_t i = FDebutSpan; i < fin; ++i) {
    const double valeur = cellules[static_cast<size_t>(i)].Value;
    if (valeur >= besoin) return;
    besoin = std::round(besoin - valeur);
  }
  TCellItem& derniere = cellules[static_cast<size_t>(fin)];
  derniere.Value = std::max(derniere.Value, besoin);
}

void TypeSpanAjust::AjusterSur(TOvCustomGridPanel* grille, bool surColonnes) const {
  if (!grille) return;
  TCellCollection& collection = surColonnes ? grille->ColumnCollection() : grille->RowCollection();
  collection.BeginUpdate();
  AjusterSur(collection.Items());
  collection.EndUpdate();
}

// Works on copies of the cells, so the grid is untouched until the caller writes the result back.
// A control is looked up at its start cell, and the first one found there counts for that cell.
// One-cell controls set sizes directly, while spans are kept aside until those sizes are known.
TAjustementGrille CalculerAjustementGrille(std::vector<TCellItem> colonnes, std::vector<TCellItem> lignes,
                                           const std::vector<TMesureControle>& controles, bool remplitLargeur) {
  const auto nbColonnes = static_cast<int32_t>(colonnes.size());
  const auto nbLignes = static_cast<int32_t>(lignes.size());
  std::vector<int32_t> tailleColonne(colonnes.size(), 0);
  std::vector<int32_t> tailleLigne(lignes.size(), 0);
  std::vector<TypeSpanAjust> spansLignes;
  std::vector<TypeSpanAjust> spansColonnes;
  for (int32_t i = 0; i < nbColonnes; ++i) {
    for (int32_t j = 0; j < nbLignes; ++j) {
      const auto item = std::find_if(controles.begin(), controles.end(),
                                     [i, j](const TMesureControle& c) { return c.Column == i && c.Row == j; });
      if (item == controles.end()) continue;
      const TMarges m = item->AvecMarges ? item->Marges : TMarges{};
      const int32_t h = item->Taille.height() + m.Top + m.Bottom;
      if (item->RowSpan < 2)
        tailleLigne[static_cast<size_t>(j)] = std::max(tailleLigne[static_cast<size_t>(j)], h);
      else
        spansLignes.push_back(TypeSpanAjust::Create(j, j + item->RowSpan - 1, h));
      // When the grid's width is imposed, the last column absorbs the slack: it keeps its style
      // and value, and neither its controls nor the spans reaching it size the columns. Their
      // heights have already been counted above.
      if (remplitLargeur && i == nbColonnes - 1) continue;
      const int32_t w = item->Taille.width() + m.Left + m.Right;
      if (item->ColumnSpan < 2)
        tailleColonne[static_cast<size_t>(i)] = std::max(tailleColonne[static_cast<size_t>(i)], w);
      else if (!(remplitLargeur && i + item->ColumnSpan - 1 >= nbColonnes - 1))
        spansColonnes.push_back(TypeSpanAjust::Create(i, i + item->ColumnSpan - 1, w));
    }
  }
  TAjustementGrille r;
  int32_t totalLignes = 0;
  for (size_t j = 0; j < lignes.size(); ++j) {
    lignes[j].SizeStyle = ssAbsolute;
    lignes[j].Value = tailleLigne[j];
    totalLignes += tailleLigne[j];
  }
  // Must follow the loop above: AjusterSur compares with Value, which holds a pixel size only once
  // the rows have been made absolute.
  for (const TypeSpanAjust& s : spansLignes) s.AjusterSur(lignes);
  int32_t totalColonnes = 0;
  for (size_t i = 0; i < colonnes.size(); ++i) {
    if (remplitLargeur && i + 1 == colonnes.size()) continue;
    colonnes[i].SizeStyle = ssAbsolute;
    colonnes[i].Value = tailleColonne[i];
    totalColonnes += tailleColonne[i];
  }
  for (const TypeSpanAjust& s : spansColonnes) s.AjusterSur(colonnes);
  r.Colonnes = std::move(colonnes);
  r.Lignes = std::move(lignes);
  r.ClientHeight = totalLignes;
  if (!remplitLargeur) r.ClientWidth = totalColonnes;
  return r;
}

// Treats the controls as one line, whatever their Row: all rows get the height of the tallest
// control, margins counted. Marges follows the order of controles, so that the caller can match
// them by index.
TAjustementEnLigne CalculerGrilleEnLigne(const std::vector<TMesureControle>& controles, int32_t nombreLignes,
                                         int32_t nombreColonnes) {
  TAjustementEnLigne r;
  int32_t plusHaut = 0;
  for (const TMesureControle& c : controles) plusHaut = std::max(plusHaut, c.Taille.height());
  int32_t hauteurLigne = plusHaut;
  for (const TMesureControle& c : controles)
    hauteurLigne = std::max(hauteurLigne, c.Taille.height() + c.Marges.Top + c.Marges.Bottom);
  r.ClientHeight = hauteurLigne * nombreLignes;
  for (const TMesureControle& c : controles) {
    TMarges m = c.AvecMarges ? c.Marges : TMarges{};
    // Centres a shorter control by adding half the difference to its top margin: against 30, a
    // control 21 high gets lround(4.5) = 5 more.
    if (c.Taille.height() < plusHaut) m.Top += static_cast<int32_t>(std::lround((plusHaut - c.Taille.height()) / 2.0));
    r.Marges.push_back(m);
  }
  r.Largeurs.resize(static_cast<size_t>(std::max(nombreColonnes, 0)));
  for (int32_t col = 0; col < nombreColonnes; ++col) {
    int32_t w = 0;
    for (size_t k = 0; k < controles.size(); ++k) {
      const TMesureControle& c = controles[k];
      if (c.Column != col || c.ColumnSpan > 1) continue;
      w = std::max(w, c.Taille.width() + r.Marges[k].Left + r.Marges[k].Right);
    }
    // Otherwise the entry stays unset, and the caller leaves that column as it is.
    if (w > 0) r.Largeurs[static_cast<size_t>(col)] = w;
  }
  return r;
}

TOvCustomGridPanel::TOvCustomGridPanel(QWidget* proprietaire, int32_t colonnes, int32_t lignes)
    : QFrame(proprietaire), TDelegationSkinnable(this), FColor(CouleurFondPanneau()) {
  Skinnable().OnInitialiseSkinData = [this](TOvSkinData*) { DoPostInitSkinData(this); };
  SetColor(CouleurFondPanneau());
  AppliquerStyleStandard(this, kStyleElementsAucun);
  AppliquerPoliceParDefaut(this);
  setFrameShape(QFrame::NoFrame);
  // ParentColor: the parent paints the background.
  setAutoFillBackground(false);
  // The cells are added before OnChange is bound, so they trigger no layout here. Shares are
  // equal: 4 columns get 25 each.
  for (int32_t i = 0; i < colonnes; ++i) FColonnes.Add(ssPercent, 100.0 / std::max(colonnes, 1));
  for (int32_t j = 0; j < lignes; ++j) FLignes.Add(ssPercent, 100.0 / std::max(lignes, 1));
  FColonnes.OnChange = [this] { Disposer(); };
  FLignes.OnChange = [this] { Disposer(); };
  SetDispositionPropre(this, [this](QWidget*) { Disposer(); });
  if (parentWidget()) Skinnable().InitSiNecessaire();
}

// The members go before the QWidget base deletes the children, so a destroyed signal still
// connected would run Oublier on a vector that no longer exists.
TOvCustomGridPanel::~TOvCustomGridPanel() {
  MarquerDestruction();
  SetDispositionPropre(this, nullptr);
  // The children go with the base class: no more notices from them.
  for (const TControlItem& item : FControles)
    if (item.Control) QObject::disconnect(item.Control, nullptr, this, nullptr);
  FControles.clear();
}

void TOvCustomGridPanel::SetColor(TColor couleur) {
  FColor = couleur;
  AppliquerCouleurFond(this, couleur);
  update();
}

void TOvCustomGridPanel::SetDrawBorders(bool dessiner) {
  FDrawBorders = dessiner;
  update();
}

void TOvCustomGridPanel::DoPostInitSkinData(QObject*) {}

// A control answers for every cell of its span, and the first match in order of insertion wins.
// The pointer leads into FControles and is good only until that vector changes.
const TControlItem* TOvCustomGridPanel::ControlAt(int32_t colonne, int32_t ligne) const {
  for (const TControlItem& item : FControles)
    if (colonne >= item.Column && colonne < item.Column + std::max(item.ColumnSpan, 1) && ligne >= item.Row &&
        ligne < item.Row + std::max(item.RowSpan, 1))
      return &item;
  return nullptr;
}

// A negative column or row asks for a free cell. Otherwise the position is taken as given, even
// past the last cell, where Disposer leaves the control unplaced until the cell exists. On false,
// the control has been neither recorded nor reparented.
bool TOvCustomGridPanel::AjouterControle(QWidget* controle, int32_t colonne, int32_t ligne, int32_t columnSpan,
                                         int32_t rowSpan) {
  if (!controle) return false;
  if (colonne < 0 || ligne < 0) {
    // The next free cell, row by row.
    bool trouve = false;
    for (int32_t j = 0; j < FLignes.Count() && !trouve; ++j)
      for (int32_t i = 0; i < FColonnes.Count() && !trouve; ++i)
        if (!ControlAt(i, j)) {
          colonne = i;
          ligne = j;
          trouve = true;
        }
    if (!trouve) {
      // A full grid refuses the control or grows by one auto cell. Add may run a layout at once,
      // before the control is recorded; the Disposer call at the end is the one that places it.
      if (FExpandStyle == emFixedSize) return false;
      if (FExpandStyle == emAddRows || FColonnes.Count() == 0) {
        FLignes.Add(ssAuto, 0);
        colonne = 0;
        ligne = FLignes.Count() - 1;
      } else {
        FColonnes.Add(ssAuto, 0);
        colonne = FColonnes.Count() - 1;
        ligne = 0;
      }
    }
  }
  FControles.push_back({controle, colonne, ligne, std::max(columnSpan, 1), std::max(rowSpan, 1)});
  QObject::connect(controle, &QObject::destroyed, this, [this](QObject* o) { Oublier(o); });
  // Qt hides a widget whose parent changes, hence the show(). A control already created in the
  // grid keeps its visibility.
  if (controle->parentWidget() != this) {
    controle->setParent(this);
    controle->show();
  }
  Disposer();
  return true;
}

// Reached from both the destroyed signal and ChildRemoved; when the item is already gone, nothing
// is erased. It runs no layout, so auto cells keep their size until the next one.
void TOvCustomGridPanel::Oublier(QObject* controle) {
  std::erase_if(FControles, [controle](const TControlItem& item) { return item.Control == controle; });
}

// Empty until a layout has covered that cell: the positions date from the last Disposer, while the
// collections may have grown since. Spans are not considered.
QRect TOvCustomGridPanel::CellRect(int32_t colonne, int32_t ligne) const {
  if (colonne < 0 || ligne < 0 || colonne >= FColonnes.Count() || ligne >= FLignes.Count() ||
      static_cast<size_t>(colonne) >= FPositionsColonnes.size() ||
      static_cast<size_t>(ligne) >= FPositionsLignes.size())
    return {};
  return {FPositionsColonnes[static_cast<size_t>(colonne)], FPositionsLignes[static_cast<size_t>(ligne)],
          FColonnes[colonne].Size, FLignes[ligne].Size};
}

// The order matters: needs of the auto cells, sizes, positions, then controls, as CellRect reads
// the sizes and positions stored here. Size is written straight into the items and raises no
// OnChange, so the layout does not call itself again.
void TOvCustomGridPanel::Disposer() {
  // Auto cells take the largest need of the controls of one cell in them.
  std::vector<int32_t> besoinsColonnes(static_cast<size_t>(FColonnes.Count()), 0);
  std::vector<int32_t> besoinsLignes(static_cast<size_t>(FLignes.Count()), 0);
  for (const TControlItem& item : FControles) {
    if (!item.Control || item.Control->isHidden()) continue;
    const QSize t = TailleExplicite(item.Control);
    const TMarges m = AlignWithMargins(item.Control) ? Margins(item.Control) : TMarges{};
    if (item.ColumnSpan == 1 && item.Column >= 0 && item.Column < FColonnes.Count())
      besoinsColonnes[static_cast<size_t>(item.Column)] =
          std::max(besoinsColonnes[static_cast<size_t>(item.Column)], t.width() + m.Left + m.Right);
    if (item.RowSpan == 1 && item.Row >= 0 && item.Row < FLignes.Count())
      besoinsLignes[static_cast<size_t>(item.Row)] =
          std::max(besoinsLignes[static_cast<size_t>(item.Row)], t.height() + m.Top + m.Bottom);
  }
  const TMarges padding = Padding(this);
  const std::vector<int32_t> largeurs =
      CalculerTaillesCellules(FColonnes.Items(), width() - padding.Left - padding.Right, besoinsColonnes);
  const std::vector<int32_t> hauteurs =
      CalculerTaillesCellules(FLignes.Items(), height() - padding.Top - padding.Bottom, besoinsLignes);
  FPositionsColonnes.assign(largeurs.size(), 0);
  FPositionsLignes.assign(hauteurs.size(), 0);
  int32_t x = padding.Left;
  for (size_t i = 0; i < largeurs.size(); ++i) {
    FColonnes[static_cast<int32_t>(i)].Size = largeurs[i];
    FPositionsColonnes[i] = x;
    x += largeurs[i];
  }
  int32_t y = padding.Top;
  for (size_t j = 0; j < hauteurs.size(); ++j) {
    FLignes[static_cast<int32_t>(j)].Size = hauteurs[j];
    FPositionsLignes[j] = y;
    y += hauteurs[j];
  }
  for (const TControlItem& item : FControles) {
    if (!item.Control || item.Column >= FColonnes.Count() || item.Row >= FLignes.Count()) continue;
    QRect cellule = CellRect(item.Column, item.Row);
    // The union of the first and last cells covers the span, cut at the grid's edge: from column 1
    // with a span of 3 in 3 columns, min(4, 3) - 1 = 2.
    const int32_t derniereColonne = std::min(item.Column + item.ColumnSpan, FColonnes.Count()) - 1;
    const int32_t derniereLigne = std::min(item.Row + item.RowSpan, FLignes.Count()) - 1;
    cellule = cellule.united(CellRect(derniereColonne, derniereLigne));
    const QRect r = PlacerDansCellule(cellule, TailleExplicite(item.Control), Align(item.Control),
                                      Margins(item.Control), AlignWithMargins(item.Control));
    if (r != item.Control->geometry()) PlacerEnfant(item.Control, r);
  }
  update();
}

bool TOvCustomGridPanel::event(QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::ParentChange:
      if (!Skinnable().EnDestruction) Skinnable().InitSiNecessaire();
      break;
    case QEvent::ChildRemoved: Oublier(static_cast<QChildEvent*>(evenement)->child()); break;
    default: break;
  }
  return QFrame::event(evenement);
}

void TOvCustomGridPanel::paintEvent(QPaintEvent* evenement) {
  if (!Skinnable().IsInitialized()) Skinnable().Init();
  QFrame::paintEvent(evenement);
  if (!FDrawBorders) return;
  std::vector<int32_t> largeurs;
  std::vector<int32_t> hauteurs;
  for (const TCellItem& c : FColonnes.Items()) largeurs.push_back(c.Size);
  for (const TCellItem& c : FLignes.Items()) hauteurs.push_back(c.Size);
  // Inside an update block a cell may have been added that no layout has seen yet; the positions
  // would then be too short to index.
  if (FPositionsColonnes.size() != largeurs.size() || FPositionsLignes.size() != hauteurs.size()) return;
  QPainter peintre(this);
  peintre.setPen(CouleurQt(CouleurTrait()));
  peintre.setBrush(Qt::NoBrush);
  for (const TControlItem& item : FControles) {
    const std::optional<QRect> r =
        RectBordure(FPositionsColonnes, largeurs, FPositionsLignes, hauteurs, FColonnes.Items(), FLignes.Items(), item);
    // With a one pixel pen, drawRect covers one pixel more than the given width and height, hence
    // the -1.
    if (r && r->width() > 0 && r->height() > 0) peintre.drawRect(r->adjusted(0, 0, -1, -1));
  }
}

namespace {

// With these alignments the width comes from the parent, so fitting to the content leaves it
// alone.
bool RemplitSaLargeur(const QWidget* controle) {
  const TAlign a = Align(controle);
  return a == alTop || a == alBottom || a == alClient;
}

// Resizes the client area (no border: the size itself).
void FixerClient(QWidget* controle, std::optional<int32_t> largeur, int32_t hauteur) {
  // Disposer takes the padding off the panel's size, so it is added back here to leave the cells
  // the requested room. Without largeur, the current width stays.
  const TMarges padding = Padding(controle);
  const QSize taille(largeur ? *largeur + padding.Left + padding.Right : controle->width(),
                     hauteur + padding.Top + padding.Bottom);
  if (taille != controle->size()) controle->resize(taille);
}

}  // namespace

// Fits the cells to the controls, then the panel to the cells. Each EndUpdate may lay out while
// the panel still has its old size, so the last Disposer is the one that works with the final
// size. A hidden grid is left as it is.
void AjusterGridPanelAuContenu(TOvCustomGridPanel* grille) {
  if (!grille || grille->isHidden()) return;
  std::vector<TMesureControle> mesures;
  for (const TControlItem& item : grille->ControlCollection()) {
    if (!item.Control) continue;
    // Measured at its explicit size, whatever its alignment.
    mesures.push_back({item.Column, item.Row, item.ColumnSpan, item.RowSpan, TailleExplicite(item.Control),
                       Margins(item.Control), AlignWithMargins(item.Control)});
  }
  const bool remplit = RemplitSaLargeur(grille);
  const TAjustementGrille r =
      CalculerAjustementGrille(grille->ColumnCollection().Items(), grille->RowCollection().Items(), mesures, remplit);
  grille->RowCollection().BeginUpdate();
  grille->RowCollection().Items() = r.Lignes;
  grille->RowCollection().EndUpdate();
  grille->ColumnCollection().BeginUpdate();
  grille->ColumnCollection().Items() = r.Colonnes;
  grille->ColumnCollection().EndUpdate();
  FixerClient(grille, r.ClientWidth, r.ClientHeight);
  grille->Disposer();
}

// Walks the children rather than the control collection, so a widget that was never given a cell
// is measured too, as a single cell in column 0.
void AjusterGridPanelEnLigne(TOvCustomGridPanel* grille) {
  if (!grille || grille->isHidden()) return;
  std::vector<TMesureControle> mesures;
  std::vector<QWidget*> controles;
  for (QObject* objet : grille->children()) {
    auto* controle = qobject_cast<QWidget*>(objet);
    if (!controle || controle->isWindow()) continue;
    SetAlign(controle, alNone);
    const TControlItem* item = nullptr;
    for (const TControlItem& i : grille->ControlCollection())
      if (i.Control == controle) item = &i;
    mesures.push_back({item ? item->Column : 0, 0, item ? item->ColumnSpan : 1, 1, TailleExplicite(controle),
                       Margins(controle), AlignWithMargins(controle)});
    controles.push_back(controle);
  }
  const TAjustementEnLigne r =
      CalculerGrilleEnLigne(mesures, grille->RowCollection().Count(), grille->ColumnCollection().Count());
  // The block stays open over the resize, the margins and the widths, so that the column changes
  // raise a single notice.
  grille->ColumnCollection().BeginUpdate();
  FixerClient(grille, std::nullopt, r.ClientHeight);
  for (size_t k = 0; k < controles.size(); ++k) {
    // The centring lives in the top margin, so margins must count, and alLeft makes
    // PlacerDansCellule keep the control's own size at the top left of the zone they leave.
    SetMargins(controles[k], r.Marges[k]);
    SetAlignWithMargins(controles[k], true);
    SetAlign(controles[k], alLeft);
  }
  for (size_t c = 0; c < r.Largeurs.size(); ++c) {
    if (!r.Largeurs[c]) continue;
    TCellItem& colonne = grille->ColumnCollection()[static_cast<int32_t>(c)];
    colonne.SizeStyle = ssAbsolute;
    colonne.Value = *r.Largeurs[c];
  }
  grille->ColumnCollection().EndUpdate();
  grille->Disposer();
}

// x() and y() are relative to the parent, so both widgets must share the same one. The button is
// placed once: call again after the control moves or changes width.
void PlacerBoutonADroite(QWidget* controle, TOvFlatBoutonImage* bouton) {
  if (!controle || !bouton) return;
  bouton->move(controle->x() + controle->width(), controle->y());
}

}  // namespace orvane
