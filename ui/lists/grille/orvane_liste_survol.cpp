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

constexpr int32_t kAlphaSurvol = 30;

}  // namespace

// --- State

bool TOrvaneListe::ControleEnfant() const {
  for (const QObject* objet : children()) {
    const auto* enfant = qobject_cast<const QWidget*>(objet);
    if (enfant && !enfant->isWindow() && enfant->isVisible()) return true;
  }
  return false;
}

void TOrvaneListe::RestaurerEcran() {
  d->FMarqueEcran = false;
  QRegion zone;
  bool tout = false;
  for (const Prive::TSurcoucheNommee& surcouche : d->FSurcouches) {
    if (surcouche.Zone.isNull())
      tout = true;
    else
      zone += surcouche.Zone;
  }
  d->FSurcouches.clear();
  if (tout) {
    update();
  } else {
    for (const QRect& r : zone) MettreAJourSurcouche(r);
  }
  if (!d->FRecherche.Saisie().isEmpty() && d->FRecherche.Colonne() >= 0)
    AjouterSurcouche(u"CadreRecherche"_qs, QRect(), [this](TCanvas canvas) { DessinerCadreRecherche(canvas); });
  const bool controleChaud = d->FDrawControlSurvol != nullptr;
  d->FDrawControlSurvol = nullptr;
  if (!d->FSouris.CurseurMainAffiche() && d->FSouris.EtatCurseur() == TypeEtatGrille::egNormal)
    setCursor(CurseurEcran(d->FNormalCursor));
  if (controleChaud && !d->FDessinEnCours && isVisible()) {
    const QPoint point = mapFromGlobal(QCursor::pos());
    if (rect().contains(point)) GererSurvol(Qt::NoModifier, Qt::NoButton, point.x(), point.y());
  }
}

void TOrvaneListe::ReinitialiserSurvol() {
  d->FSurvol = 0;
  d->FRectSurvol = {};
  d->FCelluleSurvolee = {-1, -1};
  ArreterTimer(kTimerSortie);
  for (const std::unique_ptr<TDrawControl>& controle : d->FDrawControls)
    if (controle->Hot() && !EstZonePanneau(ZoneDrawControl(controle.get())))
      controle->SetMouseOver(false, controle->CharSize());
}

void TOrvaneListe::EffacerSurvol() {
  if (d->FSurvol == 0 && d->FSurcouches.empty()) return;
  d->FSurvol = 0;
  d->FRectSurvol = {};
  RestaurerEcran();
}

void TOrvaneListe::TeinterSurvol(const QRect& rectangle) {
  if (rectangle.isEmpty()) return;
  const TColor couleur = CouleurSelectionListe();
  AjouterSurcouche(u"Teinte"_qs, rectangle, [rectangle, couleur](TCanvas canvas) {
    canvas.RemplirRectAlpha(kAlphaSurvol, rectangle, clNone, couleur);
  });
}

void TOrvaneListe::SelectCustomRect(const TListCoord& cellule, QRect& rectangle) {
  if (d->FPanneau) d->FPanneau->SelectCustomRect(cellule, rectangle);
}

QRect TOrvaneListe::RectColonnesFixes(const QRect& rectangle, const TypeInfosDessinGrille& infos) const {
  int32_t droite = infos.LimiteFixeH;
  if (d->FGeometrie.FixedCols == 0) {
    const QRect premiere = CellRect(d->FGeometrie.TopLeft.X, d->FGeometrie.TopLeft.Y, true);
    droite = premiere.isNull() ? 0 : premiere.right() + 1;
  }
  return {0, rectangle.top(), droite, rectangle.height()};
}

// --- The mouse

void TOrvaneListe::GererSurvol(Qt::KeyboardModifiers touches, Qt::MouseButtons boutons, int32_t x, int32_t y) {
  if (d->FEditionEnCours || ControleEnfant()) return;
  const bool geste = d->FSouris.Etat() != TypeEtatGrille::egNormal;
  if (boutons != Qt::NoButton) {
    if (!geste) EffacerSurvol();
    return;
  }
  int32_t numero = 0;
  int32_t position = 0;
  if (!geste && BordSousPoint(QPoint(x, y), numero, position) != TypeEtatGrille::egNormal) {
    EffacerSurvol();
    return;
  }
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), true);
  const TListCoord cellule = CelluleSousPoint(x, y, infos);
  const QRect rectangle = cellule.X >= 0 && cellule.Y >= 0 ? CellRect(cellule.X, cellule.Y, true) : QRect();

  // A drawn control of the scrolling cells.
  if (TDrawControl* controle = DrawControlSousPoint(x, y, BitZone(TypeZoneControle::Cellule), false)) {
    if (controle != d->FDrawControlSurvol) {
      EffacerSurvol();
      d->FDrawControlSurvol = controle;
      controle->SetMouseOver(true, controle->CharSize());
      DemarrerSurveillanceSortie();
      MettreAJourSurcouche(controle->GetBoundsRect());
    }
    controle->MouseMove(x, y);
    setCursor(CurseurEcran(controle->GetCursorAt(x, y)));
    return;
  }
  if (d->FDrawControlSurvol) {
    if (d->FDrawControlSurvol->Hot()) d->FDrawControlSurvol->SetMouseOver(false, d->FDrawControlSurvol->CharSize());
    MettreAJourSurcouche(d->FDrawControlSurvol->GetBoundsRect());
    d->FDrawControlSurvol = nullptr;
  }
  if ((touches & Qt::AltModifier) && OptionsLibrairies().EspionStructureOrvane) return;
  if (SurvolBoutonCumul(cellule, rectangle, x)) return;
  if (d->FSurvol & kSurvolBoutonCumul) {
    ReinitialiserSurvol();
    setCursor(CurseurEcran(d->FNormalCursor));
    RestaurerEcran();
    return;
  }
  if (cellule == d->FCelluleSurvolee) {
    // Only the drawn controls of the fixed cells follow the mouse.
    if (TDrawControl* fixe = DrawControlSousPoint(x, y, BitZone(TypeZoneControle::CelluleFixe), false)) {
      fixe->MouseMove(x, y);
      setCursor(CurseurEcran(fixe->GetCursorAt(x, y)));
    }
    return;
  }
  d->FCelluleSurvolee = cellule;
  if (y < BasTitres(infos)) {
    SurvolTitre(x, y, cellule, infos);
    return;
  }
  SurvolCellule(touches, x, y, cellule, rectangle, infos);
}

bool TOrvaneListe::SurvolBoutonCumul(const TListCoord& cellule, const QRect& rectangle, int32_t x) {
  TypeInfoCumul cumul;
  if (rectangle.isNull() || !LigneCumulDe(cellule, cumul)) return false;
  TypeBoutonCumul genre = bcPlus;
  QRect bouton;
  bool boite = false;
  const bool colonneDuNiveau = cumul.CustomColIndex < 0 || cumul.CustomColIndex == cellule.X;
  if (cumul.EstDeployable() && colonneDuNiveau && EstDansBoiteDeploiement(cumul, x)) {
    const int32_t gauche = IndentationCumul(cumul, true);
    bouton = QRect(gauche, rectangle.top(), LargeurIndentationCumul(cumul) - gauche + 1, rectangle.height());
    boite = true;
  } else if (BoutonCumulSousX(cumul, x, genre) >= 0) {
    bouton = QRect(XBoutonCumul(cumul, genre), rectangle.top(), TailleBoutonCumul(), rectangle.height());
  } else {
    return false;
  }
  if (bouton != d->FRectSurvol) {
    RestaurerEcran();
    d->FRectSurvol = bouton;
    const QRect cellulePleine = rectangle;
    const Cardinal numero = cumul.NumeroArticle;
    AjouterSurcouche(u"BoutonCumul"_qs, bouton,
                     [this, bouton, cellulePleine, cumul, genre, boite, numero](TCanvas canvas) {
                       canvas.Peintre().setClipRect(bouton);
                       if (boite)
                         DessinerBoiteDeploiement(canvas, numero, cellulePleine, cumul, 0, true);
                       else
                         DessinerBoutonCumul(canvas, RectBoutonCellule(bouton, 2), cumul, 0, genre, true);
                     });
    d->FMarqueEcran = true;
    setCursor(CurseurEcran(kCurseurClic));
  }
  d->FSurvol |= kSurvolBoutonCumul;
  return true;
}

void TOrvaneListe::SurvolCellule(Qt::KeyboardModifiers touches, int32_t x, int32_t y, const TListCoord& cellule,
                                 const QRect& rectangle, const TypeInfosDessinGrille& infos) {
  const bool geste = d->FSouris.Etat() != TypeEtatGrille::egNormal;
  const bool donnees = EstCelluleDonnees(cellule) && !rectangle.isNull();
  const int32_t traitH = infos.LargeurTraitH;
  const int32_t traitV = infos.LargeurTraitV;
  const QRect cadreCellule = rectangle.adjusted(0, 0, traitH, traitV);
  // The Ctrl frame: the row up to the cell and the column down to it.
  if ((touches & Qt::ControlModifier) && !geste && donnees) {
    EffacerSurvol();
    const QRect bandeLigne(0, cadreCellule.top(), cadreCellule.right() + 1, cadreCellule.height());
    const QRect bandeColonne(cadreCellule.left(), 0, cadreCellule.width(), cadreCellule.bottom() + 1);
    const TColor cadre = d->FJeuCouleurs.CouleurFoncee;
    AjouterSurcouche(u"CadreCtrl"_qs, bandeLigne.united(bandeColonne).adjusted(-1, -1, 1, 1),
                     [bandeLigne, bandeColonne, cadreCellule, cadre](TCanvas canvas) {
                       QPainter& p = canvas.Peintre();
                       p.setBrush(Qt::NoBrush);
                       for (const QRect& r : {bandeLigne, bandeColonne}) {
                         p.setPen(CouleurQt(cadre));
                         p.drawRect(r.adjusted(0, 0, -1, -1));
                         p.setPen(Qt::white);
                         p.drawRect(r.adjusted(-1, -1, 0, 0));
                       }
                       canvas.RemplirRectAlpha(kAlphaSurvol, cadreCellule, cadre, cadre);
                     });
    d->FSurvol = kSurvolCadreCtrl;
    return;
  }
  if (geste && (d->FSouris.Etat() == TypeEtatGrille::egDimLigne || d->FSouris.Etat() == TypeEtatGrille::egDimColonne ||
                d->FSouris.DeplacementCommence())) {
    ReinitialiserSurvol();
    return;
  }
  uint8_t drapeaux = 0;
  TypeCellSelectKind genre = ctkNoSelection;
  if (!(d->FVelmoOptions & SansSelection)) genre = (d->FGeometrie.Options & goCellSelect) ? ctkCell : ctkRow;
  if (d->FPanneau) d->FPanneau->SelectKind(genre);
  if (cellule.X >= 0 && cellule.Y >= 0 && (genre != ctkNoSelection || (donnees && RequeteSelection(cellule, true))))
    drapeaux |= kSurvolTeinte;
  TAbstractInfoColonne* colonne = GetColonneAffichee(cellule.X);
  const bool creation = cellule.Y >= 0 && cellule.Y == RowCreation();
  if (colonne && !rectangle.isNull() && (donnees || creation)) {
    bool rafraichir = true;
    QImage essai(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter peintreEssai(&essai);
    colonne->DessinerCelluleOverlay(cellule.X, cellule.Y, rectangle, TCanvas(peintreEssai), creation, rafraichir);
    if (rafraichir) drapeaux |= kSurvolColonne;
  }
  if (d->FDrawControlSurvol && d->FDrawControlSurvol->ContainsPoint(QPoint(x, y))) drapeaux |= kSurvolControle;
  if (drapeaux == 0) {
    if (d->FSurvol) EffacerSurvol();
    return;
  }
  EffacerSurvol();
  if (drapeaux & kSurvolColonne) {
    const int32_t col = cellule.X;
    const int32_t row = cellule.Y;
    AjouterSurcouche(u"Colonne"_qs, rectangle, [colonne, col, row, rectangle, creation](TCanvas canvas) {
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
    if (!teinte.isEmpty() && InfosCumulCellule(cellule.X, cellule.Y, cumul, infosCellule)) {
      if (!(cumul.OptionsCumul & 1)) {
        teinte = {};
      } else if (cumul.DessinCumul == dcCellule || cumul.DessinCumul == dcCustom) {
        const int32_t gauche = IndentationCumulSansMarge(cumul);
        if (gauche > teinte.left()) teinte.setLeft(gauche);
        indentee = true;
      }
    }
    if (!teinte.isEmpty()) {
      TeinterSurvol(teinte);
      if (teinte.left() > 0 && genre != ctkCol && !indentee) {
        QRect fixe = RectColonnesFixes(teinte, infos);
        SelectCustomRect(cellule, fixe);
        TeinterSurvol(fixe);
      }
    }
  }
  d->FSurvol = drapeaux;
}

void TOrvaneListe::SurvolTitre(int32_t x, int32_t y, const TListCoord& cellule, const TypeInfosDessinGrille& infos) {
  TAbstractInfoColonne* colonne = GetColonneAffichee(cellule.X);
  const bool colonneCoche = d->FAvecColonneCoche && cellule.X == 0;
  const bool triable = colonne && d->FPanneau && d->FPanneau->NombreTris() > 0 && !colonneCoche;
  const bool deplacable = colonne && (d->FGeometrie.Options & goColMoving) && !colonneCoche &&
                          cellule.X >= d->FGeometrie.FixedCols && AutoriserDeplacementColonne(cellule.X, cellule.X);
  if (!triable && !deplacable) {
    EffacerSurvol();
    return;
  }
  EffacerSurvol();
  d->FSurvol = triable ? kSurvolTitre : 0;
  bool offert = triable;
  int32_t critere = -1;
  if (offert) {
    if (TPanneauTri* tris = d->FPanneau->PanneauTri()) offert = tris->AutoriserTri(x, y, colonne->Nom);
    critere = d->FPanneau->CritereTri(colonne->Nom);
    if (!d->FInterfaceur && d->FPanneau->NombreTris() == 1 && critere == 1) offert = false;
  }
  const QRect cellulePleine = CellRect(cellule.X, cellule.Y, true);
  if (cellulePleine.isNull()) return;
  const QRect titre(cellulePleine.left(), 0, cellulePleine.width() + infos.LargeurTraitH, BasTitres(infos));
  const TColor couleur = CouleurSelectionListe();
  if (deplacable) {
    AjouterSurcouche(u"TitreDeplacable"_qs, titre, [titre, couleur](TCanvas canvas) {
      canvas.RemplirRectAlpha(kAlphaSurvol, titre, couleur, couleur);
    });
  } else if (offert) {
    TeinterSurvol(titre);
  } else {
    d->FCelluleSurvolee = {-1, -1};
    return;
  }
  if (offert) {
    TypeSensTris sens{1, 1};
    if (d->FInterfaceur) sens = d->FInterfaceur->GetSensTris();
    const bool descendant = critere >= 1 && critere <= 2 && sens[static_cast<size_t>(critere - 1)] != 1;
    // In the title row's cell, where the arrow of a sorted column stands.
    const int32_t rowTitre = d->FGeometrie.FixedRows - 1 - (RowCreation() >= 0 ? 1 : 0);
    QRect zoneTitre = titre;
    if (rowTitre >= 0) zoneTitre.setTop(CellRect(cellule.X, rowTitre, true).top());
    int32_t yFleche = 0;
    const int32_t taille = TailleFlecheTri(zoneTitre, yFleche);
    const QPoint place = PlacementFlecheTri(zoneTitre, HauteurTexte(), taille, taille, yFleche, MargeCellule());
    const int32_t xFleche = place.x();
    const int32_t haut = place.y();
    const QRect zone(xFleche - 2, haut - 2, taille + 4, HauteurFlecheTri(taille) + 4);
    AjouterSurcouche(
        descendant ? u"FlecheTriBas"_qs : u"FlecheTriHaut"_qs, zone,
        [xFleche, haut, taille, descendant, couleur](TCanvas canvas) {
          DrawArrow(canvas, xFleche - 1, haut - 1, taille + 2, descendant ? kFlecheBas : kFlecheHaut, clWhite, clWhite);
          DrawArrow(canvas, xFleche, haut, taille, descendant ? kFlecheBas : kFlecheHaut, couleur, couleur);
        });
  }
}

void TOrvaneListe::keyReleaseEvent(QKeyEvent* evenement) {
  QWidget::keyReleaseEvent(evenement);
  if (evenement->key() == Qt::Key_Control && (d->FSurvol & kSurvolCadreCtrl)) {
    d->FSurvol &= static_cast<uint8_t>(~kSurvolCadreCtrl);
    d->FCelluleSurvolee = {-1, -1};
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
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  const TColor couleur = d->FCouleurSelection;
  for (const int32_t row : rows) {
    const QRect ligne = CellRect(d->FGeometrie.FixedCols > 0 ? 0 : d->FGeometrie.TopLeft.X, row, true);
    if (ligne.isNull()) continue;
    QRect marque = RectColonnesFixes(ligne, infos);
    SelectCustomRect({0, row}, marque);
    if (marque.isEmpty()) return;
    canvas.RemplirRectAlpha(kAlphaSurvol, marque, clNone, couleur);
    canvas.SetBrushColor(CouleurQt(couleur));
    canvas.FillRect(QRect(marque.right() - 1, marque.top(), 2, marque.height()));
  }
}

void TOrvaneListe::DessinerCadreEdition() {
  if (!d->FEditionEnCours || d->FCelluleEdition.X < 0 || d->FCelluleEdition.Y < 0) return;
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  const QRect cellule = CellRect(d->FCelluleEdition.X, d->FCelluleEdition.Y, true);
  if (cellule.isNull()) return;
  const int32_t n = MettreAEchelleListe(2);
  QRect cadre = cellule.adjusted(-n, -n, n, n);
  if (d->FSaisieCreationEnCours || d->FCelluleEdition.Y <= d->FGeometrie.FixedRows) cadre.setTop(cellule.top());
  cadre.setLeft(std::max(cadre.left(), 0));
  cadre.setRight(std::min(cadre.right(), width() - 1));
  QPainter& p = canvas.Peintre();
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(CouleurQt(d->FJeuCouleurs.CouleurFoncee));
  for (int32_t i = 0; i < n; ++i) p.drawRect(cadre.adjusted(i, i, -i - 1, -i - 1));
  p.restore();
}

}  // namespace orvane
