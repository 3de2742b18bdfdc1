// The grid's hover feedback: the tint over the hovered row, column or cell,
// the hot line buttons, the Ctrl frame, the sort hints of the titles, the
// row marks of a cell selection and the edited cell's frame. All but the
// last two are overlays laid over the copy of the bitmap: the cells are not
// painted again.
#include "ui/lists/grille/orvane_liste_prive.h"

#include "application/parametres/options_orvane.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/lists/grille/curseur_tri.h"
#include "ui/lists/elements/fleche_tri.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace orvane {

namespace {

// Shared by the hover tints, the movable titles, the Ctrl frame's cell and the selection marks: a
// change here alters them all.
constexpr int32_t kAlphaSurvol = 30;

}  // namespace

// Both arguments are kept as references, so they must outlive this object.
TSurvolListe::TSurvolListe(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}

TSurvolListe::~TSurvolListe() = default;

// --- State

bool TOrvaneListe::ControleEnfant() const {
  // Hidden children and those that are windows of their own, such as dialogs, do not count.
  // GererSurvol gives up while this returns true.
  for (const QObject* objet : children()) {
    const auto* enfant = qobject_cast<const QWidget*>(objet);
    if (enfant && !enfant->isWindow() && enfant->isVisible()) return true;
  }
  return false;
}

void TOrvaneListe::RestaurerEcran() {
  FMarqueEcran = false;
  // Gathers the zones of the overlays so that only these are refreshed. A null zone stands for the
  // whole grid and turns the partial refresh into a full update().
  QRegion zone;
  bool tout = false;
  for (const Prive::TSurcoucheNommee& surcouche : d->FSurcouches) {
    if (surcouche.Zone.isNull())
      tout = true;
    else
      zone += surcouche.Zone;
  }
  // Emptied before the search frame is added again, otherwise that frame would go with the old
  // overlays.
  d->FSurcouches.clear();
  if (tout) {
    update();
  } else {
    for (const QRect& r : zone) MettreAJourSurcouche(r);
  }
  // The search frame outlives every restore. As its zone is null, the next restore with it in the
  // list refreshes the whole grid.
  if (!d->FRecherche.Saisie().isEmpty() && d->FRecherche.Colonne() >= 0)
    AjouterSurcouche(u"CadreRecherche"_qs, QRect(), [this](TCanvas canvas) { DessinerCadreRecherche(canvas); });
  const bool controleChaud = FDrawControlSurvol != nullptr;
  // Cleared before GererSurvol is called below: that method can come back here through
  // EffacerSurvol, and the null pointer then keeps the nested call from starting another round.
  FDrawControlSurvol = nullptr;
  // A gesture in progress, or the hand cursor when shown, keeps its own cursor.
  if (!d->FSouris.CurseurMainAffiche() && d->FSouris.EtatCurseur() == TypeEtatGrille::egNormal)
    setCursor(CurseurEcran(d->FNormalCursor));
  if (controleChaud && !d->FDessinEnCours && isVisible()) {
    const QPoint point = mapFromGlobal(QCursor::pos());
    if (rect().contains(point)) GererSurvol(Qt::NoModifier, Qt::NoButton, point.x(), point.y());
  }
}

// Forgets the hover state without removing the overlays; a caller that wants them gone must also
// call RestaurerEcran. The hot controls of the panel's zone keep their state.
void TSurvolListe::ReinitialiserSurvol() {
  FSurvol = 0;
  FRectSurvol = {};
  FCelluleSurvolee = {-1, -1};
  ArreterTimer(kTimerSortie);
  for (const std::unique_ptr<TDrawControl>& controle : FGrille.DrawControls())
    if (controle->Hot() && !EstZonePanneau(FGrille.ZoneDrawControl(controle.get())))
      controle->SetMouseOver(false, controle->CharSize());
}

void TSurvolListe::EffacerSurvol() {
  // The overlays are tested as well as the flags because a title that can only be moved is tinted
  // with FSurvol at 0. With neither, a mouse move costs no repaint.
  if (FSurvol == 0 && !FAcces.SurcouchesAffichees()) return;
  FSurvol = 0;
  FRectSurvol = {};
  FGrille.RestaurerEcran();
}

void TSurvolListe::TeinterSurvol(const QRect& rectangle) {
  // An empty rectangle is a normal input: the panel may have emptied it in SelectCustomRect, and
  // RectColonnesFixes can return one of zero width.
  if (rectangle.isEmpty()) return;
  const TColor couleur = FGrille.CouleurSelectionListe();
  // The colour and rectangle are captured by value since the function runs later, when the
  // overlays are drawn.
  FGrille.AjouterSurcouche(u"Teinte"_qs, rectangle, [rectangle, couleur](TCanvas canvas) {
    canvas.RemplirRectAlpha(kAlphaSurvol, rectangle, clNone, couleur);
  });
}

void TSurvolListe::SelectCustomRect(const TListCoord& cellule, QRect& rectangle) {
  if (FGrille.Panneau()) FGrille.Panneau()->SelectCustomRect(cellule, rectangle);
}

QRect TSurvolListe::RectColonnesFixes(const QRect& rectangle, const TypeInfosDessinGrille& infos) const {
  int32_t droite = infos.LimiteFixeH;
  // Without fixed columns, the first visible column plays their part. QRect::right() is inclusive:
  // a cell from 0 to 79 gives a band 80 wide. A null cell gives a width of 0.
  if (FGrille.Geometrie().FixedCols == 0) {
    const QRect premiere = FGrille.CellRect(FGrille.Geometrie().TopLeft.X, FGrille.Geometrie().TopLeft.Y, true);
    droite = premiere.isNull() ? 0 : premiere.right() + 1;
  }
  return {0, rectangle.top(), droite, rectangle.height()};
}

// --- The mouse

void TSurvolListe::GererSurvol(Qt::KeyboardModifiers touches, Qt::MouseButtons boutons, int32_t x, int32_t y) {
  if (FGrille.EditionEnCours() || FAcces.ControleEnfant()) return;
  const bool geste = FGrille.EtatGrille() != TypeEtatGrille::egNormal;
  // A held button removes the hover unless a gesture is running, whose overlays must stay on
  // screen.
  if (boutons != Qt::NoButton) {
    if (!geste) EffacerSurvol();
    return;
  }
  int32_t numero = 0;
  int32_t position = 0;
  // On a border that can be dragged, the hover gives way.
  if (!geste && FAcces.BordSousPoint(QPoint(x, y), numero, position) != TypeEtatGrille::egNormal) {
    EffacerSurvol();
    return;
  }
  TypeInfosDessinGrille infos;
  FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), true);
  const TListCoord cellule = FGrille.CelluleSousPoint(x, y, infos);
  const QRect rectangle = cellule.X >= 0 && cellule.Y >= 0 ? FGrille.CellRect(cellule.X, cellule.Y, true) : QRect();

  // A drawn control of the scrolling cells.
  if (TDrawControl* controle = FGrille.DrawControlSousPoint(x, y, BitZone(TypeZoneControle::Cellule), false)) {
    if (controle != FDrawControlSurvol) {
      EffacerSurvol();
      // Set only after EffacerSurvol, since RestaurerEcran resets this pointer to null.
      FDrawControlSurvol = controle;
      controle->SetMouseOver(true, controle->CharSize());
      DemarrerSurveillanceSortie();
      FAcces.MettreAJourSurcouche(controle->GetBoundsRect());
    }
    controle->MouseMove(x, y);
    FGrille.setCursor(CurseurEcran(controle->GetCursorAt(x, y)));
    return;
  }
  // The pointer has left the control: it is cooled and its bounds refreshed, then the search goes
  // on with the cell below.
  if (FDrawControlSurvol) {
    if (FDrawControlSurvol->Hot()) FDrawControlSurvol->SetMouseOver(false, FDrawControlSurvol->CharSize());
    FAcces.MettreAJourSurcouche(FDrawControlSurvol->GetBoundsRect());
    FDrawControlSurvol = nullptr;
  }
  if ((touches & Qt::AltModifier) && OptionsLibrairies().EspionStructureOrvane) return;
  // Tested before the comparison of cells: a button fills only part of its cell, so the pointer
  // can enter or leave it without changing cell.
  if (SurvolBoutonCumul(cellule, rectangle, x)) return;
  if (FSurvol & kSurvolBoutonCumul) {
    // Also forgets the hovered cell, so that the next move in the same cell is handled afresh and
    // can tint it again.
    ReinitialiserSurvol();
    FGrille.setCursor(CurseurEcran(FGrille.NormalCursor()));
    FGrille.RestaurerEcran();
    return;
  }
  if (cellule == FCelluleSurvolee) {
    // Only the drawn controls of the fixed cells follow the mouse.
    if (TDrawControl* fixe = FGrille.DrawControlSousPoint(x, y, BitZone(TypeZoneControle::CelluleFixe), false)) {
      fixe->MouseMove(x, y);
      FGrille.setCursor(CurseurEcran(fixe->GetCursorAt(x, y)));
    }
    return;
  }
  // Stored before the two branches because SurvolTitre may reset it to have the same title
  // examined again.
  FCelluleSurvolee = cellule;
  if (y < FGrille.BasTitres(infos)) {
    SurvolTitre(x, y, cellule, infos);
    return;
  }
  SurvolCellule(touches, x, y, cellule, rectangle, infos);
}

bool TSurvolListe::SurvolBoutonCumul(const TListCoord& cellule, const QRect& rectangle, int32_t x) {
  TypeInfoCumul cumul;
  if (rectangle.isNull() || !FAcces.LigneCumulDe(cellule, cumul)) return false;
  TypeBoutonCumul genre = bcPlus;
  QRect bouton;
  bool boite = false;
  // A negative CustomColIndex accepts the box in any column; otherwise only the named column shows
  // it.
  const bool colonneDuNiveau = cumul.CustomColIndex < 0 || cumul.CustomColIndex == cellule.X;
  if (cumul.EstDeployable() && colonneDuNiveau && FGrille.EstDansBoiteDeploiement(cumul, x)) {
    const int32_t gauche = FGrille.IndentationCumul(cumul, true);
    // The +1 includes the right edge: from 12 to an indentation of 30, the width is 19 and the
    // last pixel is at 30.
    bouton = QRect(gauche, rectangle.top(), FGrille.LargeurIndentationCumul(cumul) - gauche + 1, rectangle.height());
    boite = true;
  } else if (FGrille.BoutonCumulSousX(cumul, x, genre) >= 0) {
    bouton =
        QRect(FGrille.XBoutonCumul(cumul, genre), rectangle.top(), FGrille.TailleBoutonCumul(), rectangle.height());
  } else {
    return false;
  }
  // While the pointer stays on the same button, its overlay is kept and nothing is repainted.
  if (bouton != FRectSurvol) {
    FGrille.RestaurerEcran();
    FRectSurvol = bouton;
    const QRect cellulePleine = rectangle;
    const Cardinal numero = cumul.NumeroArticle;
    FGrille.AjouterSurcouche(
        u"BoutonCumul"_qs, bouton, [this, bouton, cellulePleine, cumul, genre, boite, numero](TCanvas canvas) {
          // The drawing is given the whole cell for its layout, and the clip keeps it from
          // touching anything but the button.
          canvas.Peintre().setClipRect(bouton);
          if (boite)
            FGrille.DessinerBoiteDeploiement(canvas, numero, cellulePleine, cumul, 0, true);
          else
            FGrille.DessinerBoutonCumul(canvas, FGrille.RectBoutonCellule(bouton, 2), cumul, 0, genre, true);
        });
    FMarqueEcran = true;
    FGrille.setCursor(CurseurEcran(kCurseurClic));
  }
  // Set on each pass, even without a redraw; GererSurvol reads this flag to notice that the
  // pointer has left the button.
  FSurvol |= kSurvolBoutonCumul;
  return true;
}

void TSurvolListe::SurvolCellule(Qt::KeyboardModifiers touches, int32_t x, int32_t y, const TListCoord& cellule,
                                 const QRect& rectangle, const TypeInfosDessinGrille& infos) {
  const bool geste = FGrille.EtatGrille() != TypeEtatGrille::egNormal;
  const bool donnees = FAcces.EstCelluleDonnees(cellule) && !rectangle.isNull();
  const int32_t traitH = infos.LargeurTraitH;
  const int32_t traitV = infos.LargeurTraitV;
  // Takes in the grid lines to the right and below: a cell 100 wide with a line of 1 gives 101.
  const QRect cadreCellule = rectangle.adjusted(0, 0, traitH, traitV);
  // The Ctrl frame: the row up to the cell and the column down to it.
  if ((touches & Qt::ControlModifier) && !geste && donnees) {
    EffacerSurvol();
    const QRect bandeLigne(0, cadreCellule.top(), cadreCellule.right() + 1, cadreCellule.height());
    const QRect bandeColonne(cadreCellule.left(), 0, cadreCellule.width(), cadreCellule.bottom() + 1);
    const TColor cadre = FGrille.JeuCouleurs().CouleurFoncee;
    // The zone is one pixel larger on each side than the two bands because the white outline is
    // drawn just outside them.
    FGrille.AjouterSurcouche(u"CadreCtrl"_qs, bandeLigne.united(bandeColonne).adjusted(-1, -1, 1, 1),
                             [bandeLigne, bandeColonne, cadreCellule, cadre](TCanvas canvas) {
                               QPainter& p = canvas.Peintre();
                               p.setBrush(Qt::NoBrush);
                               for (const QRect& r : {bandeLigne, bandeColonne}) {
                                 p.setPen(CouleurQt(cadre));
                                 // With a one-pixel pen, drawRect reaches one pixel past the size
                                 // given. For a band from 0 to 99, the dark outline runs from 0 to
                                 // 99 and the white one from -1 to 100.
                                 p.drawRect(r.adjusted(0, 0, -1, -1));
                                 p.setPen(Qt::white);
                                 p.drawRect(r.adjusted(-1, -1, 0, 0));
                               }
                               canvas.RemplirRectAlpha(kAlphaSurvol, cadreCellule, cadre, cadre);
                             });
    FSurvol = kSurvolCadreCtrl;
    return;
  }
  if (geste && (FGrille.EtatGrille() == TypeEtatGrille::egDimLigne ||
                FGrille.EtatGrille() == TypeEtatGrille::egDimColonne || FGrille.DeplacementCommence())) {
    // Only the state is forgotten; the overlays on screen during the gesture are left alone.
    ReinitialiserSurvol();
    return;
  }
  uint8_t drapeaux = 0;
  TypeCellSelectKind genre = ctkNoSelection;
  if (!(FGrille.VelmoOptions() & SansSelection))
    genre = (FGrille.Geometrie().Options & goCellSelect) ? ctkCell : ctkRow;
  // The panel has the last word on the kind. Column selection can come only from here, as the
  // lines above choose between none, cell and row.
  if (FGrille.Panneau()) FGrille.Panneau()->SelectKind(genre);
  if (cellule.X >= 0 && cellule.Y >= 0 &&
      (genre != ctkNoSelection || (donnees && FGrille.RequeteSelection(cellule, true))))
    drapeaux |= kSurvolTeinte;
  TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(cellule.X);
  const bool creation = cellule.Y >= 0 && cellule.Y == FGrille.RowCreation();
  if (colonne && !rectangle.isNull() && (donnees || creation)) {
    bool rafraichir = true;
    // A trial run on a one-pixel image, whose drawing is thrown away: only the answer in
    // rafraichir matters. It starts at true, so a column that leaves it alone gets an overlay. The
    // column must accept being called again for the real drawing.
    QImage essai(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter peintreEssai(&essai);
    colonne->DessinerCelluleOverlay(cellule.X, cellule.Y, rectangle, TCanvas(peintreEssai), creation, rafraichir);
    if (rafraichir) drapeaux |= kSurvolColonne;
  }
  if (FDrawControlSurvol && FDrawControlSurvol->ContainsPoint(QPoint(x, y))) drapeaux |= kSurvolControle;
  if (drapeaux == 0) {
    if (FSurvol) EffacerSurvol();
    return;
  }
  EffacerSurvol();
  if (drapeaux & kSurvolColonne) {
    const int32_t col = cellule.X;
    const int32_t row = cellule.Y;
    // The column is held by a bare pointer and must live as long as this overlay stays in the
    // list.
    FGrille.AjouterSurcouche(u"Colonne"_qs, rectangle, [colonne, col, row, rectangle, creation](TCanvas canvas) {
      bool rafraichir = true;
      colonne->DessinerCelluleOverlay(col, row, rectangle, canvas, creation, rafraichir);
    });
  }
  if ((drapeaux & kSurvolTeinte) && !geste && donnees) {
    QRect teinte;
    switch (genre) {
      case ctkRow: teinte = QRect(0, cadreCellule.top(), infos.LimiteGrilleH, cadreCellule.height()); break;
      case ctkCol: teinte = QRect(cadreCellule.left(), 0, cadreCellule.width(), infos.LimiteGrilleV); break;
      default: teinte = cadreCellule; break;
    }
    SelectCustomRect(cellule, teinte);
    bool indentee = false;
    TypeInfoCumul cumul;
    TypeInfosCell infosCellule;
    if (!teinte.isEmpty() && FGrille.InfosCumulCellule(cellule.X, cellule.Y, cumul, infosCellule)) {
      // Without this bit, a cumul row gets no tint at all, on its fixed columns either.
      if (!(cumul.OptionsCumul & 1)) {
        teinte = {};
      } else if (cumul.DessinCumul == dcCellule || cumul.DessinCumul == dcCustom) {
        const int32_t gauche = FGrille.IndentationCumulSansMarge(cumul);
        // setLeft keeps the right edge: a tint from 0 to 299 with an indentation of 40 becomes 40
        // to 299.
        if (gauche > teinte.left()) teinte.setLeft(gauche);
        indentee = true;
      }
    }
    if (!teinte.isEmpty()) {
      TeinterSurvol(teinte);
      // A tint that starts further right is completed by a second one over the fixed columns, to
      // mark the row there too. An indented row is left out, as the band could cover the
      // indentation just spared.
      if (teinte.left() > 0 && genre != ctkCol && !indentee) {
        QRect fixe = RectColonnesFixes(teinte, infos);
        SelectCustomRect(cellule, fixe);
        TeinterSurvol(fixe);
      }
    }
  }
  // Written last, because EffacerSurvol above sets it back to 0.
  FSurvol = drapeaux;
}

void TSurvolListe::SurvolTitre(int32_t x, int32_t y, const TListCoord& cellule, const TypeInfosDessinGrille& infos) {
  TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(cellule.X);
  // The check column, always at index 0 when present, can be neither sorted nor moved.
  const bool colonneCoche = FGrille.AvecColonneCoche() && cellule.X == 0;
  const bool triable = colonne && FGrille.Panneau() && FGrille.Panneau()->NombreTris() > 0 && !colonneCoche;
  const bool deplacable = colonne && (FGrille.Geometrie().Options & goColMoving) && !colonneCoche &&
                          cellule.X >= FGrille.Geometrie().FixedCols &&
                          FGrille.AutoriserDeplacementColonne(cellule.X, cellule.X);
  if (!triable && !deplacable) {
    EffacerSurvol();
    return;
  }
  EffacerSurvol();
  FSurvol = triable ? kSurvolTitre : 0;
  bool offert = triable;
  int32_t critere = -1;
  if (offert) {
    if (TPanneauTri* tris = FGrille.Panneau()->PanneauTri()) offert = tris->AutoriserTri(x, y, colonne->Nom);
    critere = FGrille.Panneau()->CritereTri(colonne->Nom);
    // Without an interface, a single sort already on this column leaves nothing to offer.
    if (!FGrille.Interfaceur() && FGrille.Panneau()->NombreTris() == 1 && critere == 1) offert = false;
  }
  const QRect cellulePleine = FGrille.CellRect(cellule.X, cellule.Y, true);
  if (cellulePleine.isNull()) return;
  const QRect titre(cellulePleine.left(), 0, cellulePleine.width() + infos.LargeurTraitH, FGrille.BasTitres(infos));
  const TColor couleur = FGrille.CouleurSelectionListe();
  if (deplacable) {
    FGrille.AjouterSurcouche(u"TitreDeplacable"_qs, titre, [titre, couleur](TCanvas canvas) {
      canvas.RemplirRectAlpha(kAlphaSurvol, titre, couleur, couleur);
    });
  } else if (offert) {
    TeinterSurvol(titre);
  } else {
    // Nothing was shown. The cell is forgotten so that the next move asks again, AutoriserTri
    // being given the exact point.
    FCelluleSurvolee = {-1, -1};
    return;
  }
  if (offert) {
    TypeSensTris sens{1, 1};
    if (FGrille.Interfaceur()) sens = FGrille.Interfaceur()->GetSensTris();
    // Only the first two criteria have a direction here. With criterion 2, sens[1] is read, and
    // any value but 1 gives the down arrow; an unsorted column gets the up arrow.
    const bool descendant = critere >= 1 && critere <= 2 && sens[static_cast<size_t>(critere - 1)] != 1;
    // In the title row's cell, where the arrow of a sorted column stands.
    const int32_t rowTitre = FGrille.Geometrie().FixedRows - 1 - (FGrille.RowCreation() >= 0 ? 1 : 0);
    QRect zoneTitre = titre;
    if (rowTitre >= 0) zoneTitre.setTop(FGrille.CellRect(cellule.X, rowTitre, true).top());
    int32_t yFleche = 0;
    const int32_t taille = FGrille.TailleFlecheTri(zoneTitre, yFleche);
    const QPoint place =
        PlacementFlecheTri(zoneTitre, FGrille.HauteurTexte(), taille, taille, yFleche, FGrille.MargeCellule());
    const int32_t xFleche = place.x();
    const int32_t haut = place.y();
    // Leaves room for the white arrow, which is larger than the coloured one and starts one pixel
    // before it.
    const QRect zone(xFleche - 2, haut - 2, taille + 4, HauteurFlecheTri(taille) + 4);
    FGrille.AjouterSurcouche(
        descendant ? u"FlecheTriBas"_qs : u"FlecheTriHaut"_qs, zone,
        [xFleche, haut, taille, descendant, couleur](TCanvas canvas) {
          // The white arrow goes first; the coloured one covers its middle and leaves a light edge
          // that stands out on the tint.
          DrawArrow(canvas, xFleche - 1, haut - 1, taille + 2, descendant ? kFlecheBas : kFlecheHaut, clWhite, clWhite);
          DrawArrow(canvas, xFleche, haut, taille, descendant ? kFlecheBas : kFlecheHaut, couleur, couleur);
        });
  }
}

void TOrvaneListe::keyReleaseEvent(QKeyEvent* evenement) {
  QWidget::keyReleaseEvent(evenement);
  // Removes the frame as soon as Ctrl is released, without waiting for a move. Forgetting the cell
  // lets the next move put the normal tint back.
  if (evenement->key() == Qt::Key_Control && (FSurvol & kSurvolCadreCtrl)) {
    FSurvol &= static_cast<uint8_t>(~kSurvolCadreCtrl);
    FCelluleSurvolee = {-1, -1};
    RestaurerEcran();
  }
}

// --- Marks painted with the cells

void TOrvaneListe::DessinerMarquesSelectionCellules() {
  if ((d->FVelmoOptions & SansSelection) || d->FCellulesSelectionnees.empty()) return;
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  std::vector<int32_t> rows;
  for (const TListCoord& cellule : d->FCellulesSelectionnees) rows.push_back(cellule.Y);
  std::sort(rows.begin(), rows.end());
  // One mark per row: cells in rows 5, 3 and 5 give 3 and 5. Painted twice, the translucent mark
  // would come out darker.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  const TColor couleur = FCouleurSelection;
  for (const int32_t row : rows) {
    // Without fixed columns, the first visible column is used, since column 0 may be scrolled out
    // of view.
    const QRect ligne = CellRect(d->FGeometrie.FixedCols > 0 ? 0 : d->FGeometrie.TopLeft.X, row, true);
    if (ligne.isNull()) continue;
    QRect marque = RectColonnesFixes(ligne, infos);
    SelectCustomRect({0, row}, marque);
    if (marque.isEmpty()) return;
    canvas.RemplirRectAlpha(kAlphaSurvol, marque, clNone, couleur);
    canvas.SetBrushColor(CouleurQt(couleur));
    // A solid bar over the last two pixels of the mark: at 48 and 49 when it ends at 49.
    canvas.FillRect(QRect(marque.right() - 1, marque.top(), 2, marque.height()));
  }
}

void TOrvaneListe::DessinerCadreEdition() {
  if (!FEditionEnCours || FCelluleEdition.X < 0 || FCelluleEdition.Y < 0) return;
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  const QRect cellule = CellRect(FCelluleEdition.X, FCelluleEdition.Y, true);
  if (cellule.isNull()) return;
  const int32_t n = MettreAEchelleListe(2);
  QRect cadre = cellule.adjusted(-n, -n, n, n);
  // Up to the first row under the titles, and while a creation is being entered, the frame does
  // not rise above the cell, where it would cover the row over it.
  if (FSaisieCreationEnCours || FCelluleEdition.Y <= d->FGeometrie.FixedRows) cadre.setTop(cellule.top());
  // Kept within the widget so that the side strokes stay visible on a cell touching an edge.
  cadre.setLeft(std::max(cadre.left(), 0));
  cadre.setRight(std::min(cadre.right(), width() - 1));
  QPainter& p = canvas.Peintre();
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(CouleurQt(FJeuCouleurs.CouleurFoncee));
  // Draws n nested outlines outside the cell. For a cell from 100 to 199 and n = 2, the left
  // strokes fall at 98 and 99, the right ones at 201 and 200.
  for (int32_t i = 0; i < n; ++i) p.drawRect(cadre.adjusted(i, i, -i - 1, -i - 1));
  p.restore();
}

}  // namespace orvane
