/*
 * Paints a tree inside a grid: dotted connecting lines, unfold buttons, and the check box, images,
 * caption and count of each node line. TDessinArbre draws the lines and buttons over the rows at
 * paint stage 2, while TInfoColonneTreeList, the column it is attached to, draws the content of a
 * node line and the title path. Both read the nodes from the same table, which they reach by going
 * from a grid row to a line, then to an article number. Node content is laid out left to right,
 * with each part starting at the x the previous one returned.
 */
#include "ui/lists/panneau/info_colonne_arbre.h"

#include "foundation/base/format.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/html/document_html.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/treeview_liste.h"

#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <limits>
#include <set>

namespace orvane {

// The checked count comes first, then the number of boxes: 2 checked among 5 gives (2/5).
OV_TEXTE_RESSOURCE(SCompteCoches, "(%d/%d)");
OV_TEXTE_RESSOURCE(SCompteFils, "(%d)");

namespace {

// The boxes among the descendants of a node, and how many are checked.
void CompterCoches(const TTableAffTreeList& table, const TypeTreeNode& noeud, int32_t& cases, int32_t& cochees) {
  // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack. The counts
  // are added to the caller's values, which must therefore start at zero. The node's own box is
  // not counted.
  std::vector<Cardinal> aVoir(noeud.NumerosFils.begin(), noeud.NumerosFils.end());
  std::set<Cardinal> vus;
  TypeTreeNode fils;
  while (!aVoir.empty()) {
    const Cardinal n = aVoir.back();
    aVoir.pop_back();
    // A number already seen is dropped, so a loop or a child listed twice neither hangs the walk
    // nor counts twice.
    if (!vus.insert(n).second || !table.TryGetNoeud(n, fils)) continue;
    if (fils.CheckType != TypeNodeCheck::ncNone) {
      ++cases;
      if (fils.Checked) ++cochees;
    }
    aVoir.insert(aVoir.end(), fils.NumerosFils.begin(), fils.NumerosFils.end());
  }
}

}  // namespace

// --- TDessinArbre

TDessinArbre::TDessinArbre(TOrvaneListe* grille, TTableAffTreeList* table) : FGrille(grille), FTable(table) {
  // Default look of the child count. The colour clNone means none was chosen, and the painting
  // then takes the grey that suits the selection state.
  FInfosCompteFils = TypeInfosCell::CreateStd(SCompteFils.Charger(), kAlignementGauche, QString());
  FInfosCompteFils.FFontStyle = fsBold | fsItalic;
  FInfosCompteFils.FFontColor = clNone;
}

// Article number 0 stands for a row without a node. On false, numero has still been overwritten,
// so callers must not go on using its earlier value.
bool TDessinArbre::NoeudDeRow(int32_t row, Cardinal& numero, TypeTreeNode& noeud) const {
  numero = FGrille->NumeroArticleDeLigne(FGrille->LigneDeRow(row));
  return numero != 0 && FTable->TryGetNoeud(numero, noeud);
}

void TDessinArbre::DoPaint(int32_t etape, bool& /*dessinParDefaut*/) {
  if (etape == 2) DessinerConnecteurs(false);
}

void TDessinArbre::DessinerConnecteurs(bool parcoursComplet) {
  // Reset before the early returns, so a pass that draws nothing reports zero rows walked.
  FLignesParcourues = 0;
  TOrvaneListe& g = *FGrille;
  if (!ShowLines || FTable->NombreLignes() <= 0) return;
  TCanvas canvas = g.CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  TypeInfosDessinGrille infos;
  g.CalculerInfosDessin(infos);
  const int32_t fixes = g.FixedRows();
  const int32_t nombreRows = g.RowCount();
  const int32_t premier = std::max(g.TopRow(), fixes);
  if (premier >= nombreRows) return;
  const int32_t hautVisible = infos.LimiteFixeV;
  const int32_t basVisible = infos.HauteurClient;
  // Shifts grid positions so that the first data row shown starts just under the fixed rows. With
  // that row at 1000 and the fixed part 20 high, origine is 980, and a row at 1024 gets its top at
  // 44.
  const int64_t origine = g.PositionRow(premier) - hautVisible;
  const auto haut = [&](int32_t row) {
    // The clamp to 2^30 either way leaves room to add half a row height in 32 bits, however far
    // away the row is.
    return static_cast<int32_t>(std::clamp<int64_t>(g.PositionRow(row) - origine, -(1 << 30), 1 << 30));
  };
  const auto milieu = [&](int32_t row) { return haut(row) + g.GetRowHeights(row) / 2; };
  int32_t dernierVisible = premier;
  while (dernierVisible + 1 < nombreRows && haut(dernierVisible + 1) < basVisible) ++dernierVisible;

  const int32_t largeurBouton = g.TailleBoiteDeploiement(false);
  // The centre of the unfold button of each level, measured once per pass.
  std::vector<int32_t> xNiveaux;
  const auto xNiveau = [&](int32_t niveau) {
    const auto i = static_cast<size_t>(std::max(niveau, 0));
    while (xNiveaux.size() <= i) {
      const auto n = static_cast<int32_t>(xNiveaux.size());
      xNiveaux.push_back(g.IndentationCumul(TypeInfoCumul::CreateLevel(false, n, n + 1, dcLigneCustom), true) +
                         largeurBouton / 2);
    }
    return xNiveaux[i];
  };
  // Dots one pixel long every two pixels, kept inside the data rows.
  std::vector<QPoint> points;
  // Clips each dot to the data area, so a line that starts above it or ends below it cannot spill
  // over the fixed rows.
  const auto point = [&](int32_t x, int32_t y) {
    if (y >= hautVisible && y < basVisible) points.emplace_back(x, y);
  };
  // Draws the line of one level from row a to row b. After clamping, dernierVisible + 1 means the
  // line goes on below the visible rows: it then runs to the bottom edge, or to the middle of that
  // row when it is the last of the grid.
  const auto vertical = [&](int32_t niveau, int32_t a, int32_t b) {
    a = std::clamp(a, premier, dernierVisible + 1);
    b = std::clamp(b, premier, dernierVisible + 1);
    // At the very first data row nothing lies above, so the line starts at the middle of the row;
    // elsewhere it starts at the top to join what comes before.
    int32_t y0 = a == fixes ? milieu(a) : haut(a);
    const int32_t y1 = b <= dernierVisible || b == nombreRows - 1 ? milieu(b) : basVisible;
    // Dots stay on the same pixels from one row to the next.
    if (a > fixes && (y1 - y0) % 2 != 0) --y0;
    // The step of 2 starts from the adjusted y0: from 20 to 31 the gap is odd, so the dots fall on
    // 19, 21 and so on up to 29.
    const int32_t x = xNiveau(niveau);
    for (int32_t y = y0; y < std::min(y1, basVisible); y += 2) point(x, y);
  };
  const auto horizontal = [&](int32_t niveau, int32_t row) {
    if (row > dernierVisible) return;
    // Starts two pixels right of the vertical line, keeping the same rhythm: with x at 10 and a
    // button 9 wide, the dots are at 12, 14, 16 and 18.
    const int32_t x = xNiveau(niveau);
    for (int32_t xx = x + 2; xx < x + largeurBouton; xx += 2) point(xx, milieu(row));
  };
  const auto rowDernierFils = [&](Cardinal pere) {
    const int32_t ligne = FTable->NumeroEnLigne(FTable->DernierFils(pere));
    // A last child that has no line in the grid gives the last row, so the line is not cut short.
    return ligne > 0 ? g.RowDeLigne(ligne) : nombreRows - 1;
  };
  // Whether a shown row follows the parent's subtree (the full walk then
  // closes the level below the visible rows).
  const auto lignesApres = [&](Cardinal pere) {
    std::set<Cardinal> vus;
    // Climbs from the parent until an ancestor has a next sibling, whose row is the first one
    // after the subtree. Rows of height zero do not count as shown.
    for (Cardinal a = pere; a != 0 && vus.insert(a).second; a = FTable->NumeroPereNoeud(a)) {
      const Cardinal suivant = FTable->FrereSuivant(a);
      if (suivant == 0) continue;
      const int32_t ligne = FTable->NumeroEnLigne(suivant);
      if (ligne <= 0) return false;
      for (int32_t row = g.RowDeLigne(ligne); row < nombreRows; ++row)
        if (g.GetRowHeights(row) > 0) return true;
      return false;
    }
    return false;
  };

  // Stack of the levels whose vertical line is still open, deepest at the back. Level 1 is not
  // pushed; its line is drawn after the walk.
  std::vector<TLevelLine> ouverts;
  bool premierNoeud = true;
  bool apresVisibles = false;
  int32_t niveauPrecedent = 1;
  int32_t rowPrecedente = premier;
  Cardinal numero = 0;
  TypeTreeNode noeud;
  for (int32_t row = premier; row < nombreRows; ++row) {
    if (g.GetRowHeights(row) == 0) continue;
    // Below the visible rows one row more decides which levels close at
    // the last visible one; the rest is known from the tree.
    if (row > dernierVisible) {
      if (apresVisibles && !parcoursComplet) break;
      apresVisibles = true;
    }
    ++FLignesParcourues;
    if (!NoeudDeRow(row, numero, noeud)) continue;
    const int32_t niveau = noeud.Level;
    if (premierNoeud) {
      premierNoeud = false;
      // When the grid is scrolled, the levels above the first node were opened by rows out of
      // sight. For a first node at level 4, levels 2 and 3 are opened here, and level 4 is opened
      // below because niveauPrecedent starts at 1.
      for (int32_t l = 2; l < niveau; ++l) ouverts.push_back({fixes, l, 0});
      Cardinal ascendant = noeud.NumeroPere;
      // Goes from the deepest level up, so each step to the parent matches one level. Level 3
      // receives the grandparent of the level 4 node, which is the parent of the level 3 siblings.
      for (auto it = ouverts.rbegin(); it != ouverts.rend(); ++it) {
        ascendant = FTable->NumeroPereNoeud(ascendant);
        it->NumeroPere = ascendant;
      }
    }
    if (niveau < niveauPrecedent) {
      // Coming back to a shallower node closes the deeper levels at the last node row walked,
      // before this row is drawn.
      while (!ouverts.empty() && ouverts.back().Level > niveau) {
        vertical(ouverts.back().Level, ouverts.back().RowStart, rowPrecedente);
        ouverts.pop_back();
      }
    } else if (niveau > niveauPrecedent) {
      ouverts.push_back({row, niveau, noeud.NumeroPere});
    }
    horizontal(niveau, row);
    niveauPrecedent = niveau;
    rowPrecedente = row;
  }
  for (const TLevelLine& ouvert : ouverts) {
    // Levels still open after a short walk: when shown rows follow the parent's subtree the line
    // goes to the bottom, otherwise it ends at the parent's last child.
    const bool fermeApres = apresVisibles && !parcoursComplet && lignesApres(ouvert.NumeroPere);
    vertical(ouvert.Level, ouvert.RowStart, fermeApres ? dernierVisible + 1 : rowDernierFils(ouvert.NumeroPere));
  }
  // Line of the root nodes. If the last root has children, the line stops at that root's row,
  // since the rows of its subtree come after it.
  const Cardinal dernier = FTable->DernierFils(0);
  vertical(1, premier,
           dernier != 0 && FTable->NombreFils(dernier) > 0 ? rowDernierFils(0)
                                                           : std::min(dernierVisible + 1, nombreRows - 1));

  {
    // The dots are drawn in one call, without antialiasing so that they stay sharp single pixels.
    // The block restores the canvas state before the buttons are painted.
    const TGardeEtatCanvas garde(canvas);
    QPainter& peintre = canvas.Peintre();
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing, false);
    peintre.setPen(QPen(CouleurQt(clGray), 1));
    if (!points.empty()) peintre.drawPoints(points.data(), static_cast<int>(points.size()));
    peintre.restore();
  }
  // The unfold buttons over the lines.
  for (int32_t row = premier; row <= dernierVisible; ++row) {
    if (g.GetRowHeights(row) == 0 || !NoeudDeRow(row, numero, noeud)) continue;
    // HasChildren gives a button to a node whose list of children is still empty.
    if (noeud.NumerosFils.empty() && !noeud.HasChildren) continue;
    TypeInfoCumul cumul;
    if (!FTable->GetInfosCumul(numero, cumul)) continue;
    cumul.NumeroArticle = numero;
    cumul.OptionsCumul = LockButtons ? 0 : ocDeployable;
    // The selection holds line numbers, not article numbers, hence the conversion from the row.
    const bool selectionne = g.NumerosSelectionnes().Contains(static_cast<Cardinal>(g.LigneDeRow(row)));
    g.DessinerBoiteDeploiement(canvas, numero, g.CellRect(0, row, true), cumul, selectionne ? gdSelected : 0, false);
  }
}

// --- TInfoColonneTreeList

std::unique_ptr<TInfoColonneTreeList> TInfoColonneTreeList::CreateColTreeList(TDessinArbre* treeview) {
  // The treeview is dereferenced at once to find the grid, so it must not be null, and the column
  // goes on using it at each later call.
  auto colonne = std::make_unique<TInfoColonneTreeList>();
  colonne->CreateLargeur(u"0"_qs, 0, QString());
  colonne->FTreeview = treeview;
  colonne->SetListe(treeview->Grille());
  return colonne;
}

bool TInfoColonneTreeList::CompleterInfosCumul(Cardinal numero, TypeInfoCumul& infosCumul,
                                               TypeInfosCell& /*specialiserCell*/) {
  // Replaces whatever options the caller had set; the tests below then add to them. Without an
  // Arbre, each node counts as selectable.
  infosCumul.OptionsCumul = FTreeview->LockButtons ? 0 : ocDeployable;
  const TVelmoOptions options = FTreeview->Grille()->VelmoOptions();
  if (options & AvecDragDrop) infosCumul.OptionsCumul |= ocDraggable;
  if (options & AvecModification) infosCumul.OptionsCumul |= ocEditable;
  if (!FTreeview->Arbre || FTreeview->Arbre->NoeudSelectionnable(numero)) infosCumul.OptionsCumul |= ocSelectionnable;
  // The caption is painted (and captured) by this column.
  infosCumul.Texte.clear();
  return true;
}

void TInfoColonneTreeList::AppliquerProcedureEdition(int32_t /*col*/, int32_t row, TypeToucheDeValidation& toucheFinale,
                                                     bool& continuerEdition) {
  // The grid's own editing is stopped and the caption is edited through Arbre instead. With no
  // Arbre, tvAucune stays as the final key.
  continuerEdition = false;
  toucheFinale = tvAucune;
  if (FTreeview->Arbre) FTreeview->Arbre->EditerLibelleNoeud(row, toucheFinale);
}

// Draws the glyphs, then the icons, of one list of indices and returns the x where the next part
// starts. The same index is looked up in both FGlyphes and FIcones, so one found in both is drawn
// twice; an index out of range is skipped.
int32_t TInfoColonneTreeList::DessinerImages(const TypeListeIndicesImages& images, const QRect& ligne, int32_t x,
                                             TListVelmoDrawState etat, bool colonneCommune) {
  TOrvaneListe& g = *FTreeview->Grille();
  const int32_t demiMarge = g.MargeCellule() / 2;
  const int32_t cote = ligne.height() - 2;
  const auto nombre = [](const auto& liste) { return static_cast<int32_t>(liste.size()); };
  QRect carre(x, ligne.top() + 1, cote, cote);
  for (const int32_t i : images) {
    if (i < 0 || i >= nombre(FTreeview->FGlyphes)) continue;
    const QRect dessine = g.DrawOrvaFontType(carre, FTreeview->FGlyphes[static_cast<size_t>(i)], etat,
                                             kAlignementGauche, kAlignementCentre);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the margin.
    carre.moveLeft(dessine.right() + 1 + demiMarge);
  }
  int32_t fin = carre.left();
  if (!images.empty()) fin += demiMarge;
  // With a common column, icons start at a place computed from the table's largest number of left
  // images, so that captions line up between nodes. For a square of 18, a half margin of 2 and at
  // most 2 images, that is x + 2 * 20 + 2 = x + 42, even for a node with no image.
  x = colonneCommune ? x + FTreeview->Table()->NombreImagesGaucheMax() * (cote + demiMarge) + demiMarge : fin;
  for (const int32_t i : images) {
    if (i < 0 || i >= nombre(FTreeview->FIcones) || !FTreeview->FIcones[static_cast<size_t>(i)]) continue;
    const TRectsImageCellule dessine =
        g.DrawPicCell(QRect(x, ligne.top() + 1, cote, cote), FTreeview->FIcones[static_cast<size_t>(i)].get(), etat,
                      kAlignementGauche, kAlignementCentre, QString(), kAlignementGauche, 0, clNone, bsClear);
    x = dessine.Image.right() + 1 + demiMarge;
  }
  return x;
}

void TInfoColonneTreeList::DessinerCumulPersonnalise(Cardinal numero, const QRect& /*rectCellule*/,
                                                     const QRect& rectLigne, TListVelmoDrawState etat,
                                                     const TypeInfoCumul& infosCumul) {
  TOrvaneListe& g = *FTreeview->Grille();
  const TTableAffTreeList& table = *FTreeview->Table();
  TypeTreeNode noeud;
  if (!table.TryGetNoeud(numero, noeud)) return;
  const int32_t p = g.MargeCellule();
  const int32_t r = g.DefaultRowHeight();
  // The line's own content starts after its unfold button.
  QRect ligne = rectLigne;
  ligne.setLeft(std::max(ligne.left(), g.LargeurIndentationCumul(infosCumul)));
  int32_t x = ligne.left();
  const bool actif = noeud.Enabled && !noeud.LockEnableCheck;

  // AlignAsCheckType reserves the width of a box without drawing one, which keeps the caption
  // level with siblings that have one.
  const TypeNodeCheck genreCase = noeud.CheckType != TypeNodeCheck::ncNone ? noeud.CheckType : noeud.AlignAsCheckType;
  if (genreCase != TypeNodeCheck::ncNone) {
    // With rows of 20 and a margin of 4, the square shrinks to 16, and a toggle is doubled to 32.
    // The next part then starts one margin after the box.
    QRect boite = RectAligne(r, r, QRect(x, ligne.top(), r, ligne.height()), kAlignementGauche, kAlignementCentre)
                      .adjusted(p / 2, p / 2, -(p / 2), -(p / 2));
    if (genreCase == TypeNodeCheck::ncToggle) boite.setWidth(boite.width() * 2);
    TCanvas canvas = g.CanvasDessin();
    if (noeud.CheckType != TypeNodeCheck::ncNone && canvas.HandleAllocated()) {
      TypeEtatDessinCase etatCase;
      etatCase.Coche = noeud.Checked;
      etatCase.Actif = actif;
      const TGardeEtatCanvas garde(canvas);
      switch (noeud.CheckType) {
        case TypeNodeCheck::ncRadio:
          etatCase.Radio = true;
          DessinerBoutonRadio(canvas, boite, etatCase);
          break;
        case TypeNodeCheck::ncCheck: DessinerCaseACocher(canvas, boite, etatCase); break;
        case TypeNodeCheck::ncToggle: DessinerInterrupteur(canvas, boite, etatCase, 1); break;
        case TypeNodeCheck::ncNone: break;
      }
    }
    x = boite.left() + boite.width() + p;
  }

  // The expanded images apply to an unfolded node that has some; otherwise the ordinary left
  // images are used.
  const TypeListeIndicesImages& gauche =
      !noeud.LeftImageIndexExpanded.empty() && noeud.EstDeploye ? noeud.LeftImageIndexExpanded : noeud.LeftImageIndex;
  x = DessinerImages(gauche, ligne, x, etat, !FTreeview->VariableIconSpacing);

  QRect zone = ligne;
  zone.setLeft(x);
  if (THtmlDocument* document = noeud.HtmlDocument.get()) {
    // Colour and enabled state are set on the document at each painting, so a change in the node
    // shows at the next one.
    document->ColorFont = static_cast<TColor>(noeud.FontColor);
    document->VCLEnabled = actif;
    if (noeud.NombreLignes > 1) zone.setTop(zone.top() - p);
    zone.setLeft(zone.left() - p);
    x = g.DrawStdHTMLCache(zone, document, etat, nullptr, bsClear).right() + 1 + p;
  } else {
    // A FontColor of 0 means no colour was chosen, and the text colour then follows the enabled
    // state. A chosen colour is kept even for a disabled node.
    const TColor couleur = noeud.FontColor != 0 ? static_cast<TColor>(noeud.FontColor) : CouleurTexte(actif);
    x = g.DrawStdCell(zone, noeud.Caption, etat, kAlignementGauche, noeud.FontStyles, couleur).right() + 1 + p;
  }

  x = DessinerImages(noeud.RightImageIndex, ligne, x, etat, false);

  // The counts need children present in the table: HasChildren alone shows none.
  if (noeud.NumerosFils.empty()) return;
  zone = ligne;
  zone.setLeft(x);
  const TColor gris = CouleurGrise((etat & gdSelected) != 0);
  // The check count wins when both counts are asked for. It covers the whole subtree and is
  // recomputed at each painting, while the child count takes direct children only.
  if (FTreeview->ShowCheckCount) {
    int32_t cases = 0;
    int32_t cochees = 0;
    CompterCoches(table, noeud, cases, cochees);
    g.DrawStdCell(zone, Format(SCompteCoches.Charger(), {cochees, cases}), etat, kAlignementGauche, fsBold | fsItalic,
                  gris, bsClear);
  } else if (FTreeview->ShowChildCount) {
    const TypeInfosCell& compte = FTreeview->FInfosCompteFils;
    g.DrawStdCell(zone, Format(compte.FTexte, {static_cast<int32_t>(noeud.NumerosFils.size())}), etat,
                  compte.FTxtHAlign, compte.FFontStyle, compte.FFontColor == clNone ? gris : compte.FFontColor,
                  bsClear);
  }
}

QString TInfoColonneTreeList::CheminNoeud(Cardinal numero, bool courte) const {
  const TTableAffTreeList& table = *FTreeview->Table();
  QStringList parties;
  std::set<Cardinal> vus;
  TypeTreeNode noeud;
  // Climbs from the node to its root, each part going in front so the path reads from the root
  // down. The set of numbers seen stops a loop of parents, and an unknown number gives an empty
  // path.
  for (Cardinal n = numero; n != 0 && vus.insert(n).second && table.TryGetNoeud(n, noeud); n = noeud.NumeroPere) {
    QString texte = noeud.Caption;
    if (noeud.HtmlDocument) {
      int32_t largeur = 0;
      texte = HTMLVersTexte(ExtraireTexteHTML(noeud.HtmlDocument->HTMLString(), largeur, 0));
    }
    // Only the first line of a caption goes into the path, which is drawn on a single line.
    const qsizetype fin = texte.indexOf(u"\r\n"_qs);
    if (fin >= 0) texte.truncate(fin);
    texte = texte.trimmed();
    // In the short form, ancestors of more than 12 characters are cut to 9 plus three dots, so
    // "Configuration" becomes "Configura...". The node's own caption stays whole.
    if (courte && n != numero && texte.size() > 12) texte = texte.left(9) + u"..."_qs;
    parties.prepend(texte);
  }
  return parties.join(u'\\');
}

void TInfoColonneTreeList::DessinerCelluleTitre(int32_t /*col*/, int32_t /*row*/, const QRect& rectangle,
                                                TListVelmoDrawState /*etat*/) {
  TOrvaneListe& g = *FTreeview->Grille();
  const TypeEnsemble<Cardinal>& selection = g.NumerosSelectionnes();
  if (selection.IsEmpty()) return;
  // With several lines selected, the title shows the path of the first in the selection.
  const Cardinal numero = g.NumeroArticleDeLigne(static_cast<int32_t>(selection[0]));
  QString chemin = CheminNoeud(numero, false);
  if (chemin.isEmpty()) return;
  // The short path is built when the full one is wider than the title. Without a canvas to measure
  // with, the full path is kept.
  if (const std::optional<TCanvas> canvas = GetCanvas(); canvas && canvas->TextWidth(chemin) > rectangle.width())
    chemin = CheminNoeud(numero, true);
  g.DrawTitleExt(rectangle, u" \\"_qs + chemin, clNone, kAlignementGauche, kAlignementCentre);
}

}  // namespace orvane
