#include "ui/lists/grille/souris_liste.h"

#include "application/ecrans/application_qt.h"
#include "application/parametres/options_orvane.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/bases/objet_glisser.h"
#include "ui/html/document_html.h"
#include "ui/html/ouvrir_lien.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/grille/orvane_liste_prive.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcSourisListe, "orvane.ui.listes")

}  // namespace

void SignalerErreurSouris(QObject* contexte, const std::exception_ptr& erreur) {
  QTimer::singleShot(0, contexte,
                     [erreur] { DelivrerSousGarde([erreur]() -> bool { std::rethrow_exception(erreur); }); });
}

bool TSourisListe::PreparerClic(const QPoint& point) {
  const auto& d = FGrille.d;
  d->FDimensionnementCommence = false;
  d->FDeplacementCommence = false;
  if (d->FEditionEnCours) {
    FGrille.setFocus(Qt::MouseFocusReason);
    return false;
  }
  FGrille.ReinitialiserRecherche();
  d->FPointEnfonce = point;
  FGrille.setFocus(Qt::MouseFocusReason);
  if (FGrille.isEnabled() && FGrille.focusPolicy() != Qt::NoFocus) return true;
  FGrille.releaseMouse();
  return false;
}

bool TSourisListe::ActionEditionCorrespond(const TListCoord& cellule, Qt::MouseButton bouton, bool doubleClic) const {
  const auto& d = FGrille.d;
  TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(cellule.X);
  if (!colonne) return doubleClic;
  const Cardinal numero =
      cellule.Y >= d->FGeometrie.FixedRows ? FGrille.NumeroArticleDeLigne(FGrille.LigneDeRow(cellule.Y)) : 0;
  switch (colonne->GetActionEdition(numero, FGrille.LigneDeRow(cellule.Y))) {
    case aeDblClick: return doubleClic;
    case aeClick: return !doubleClic && bouton == Qt::LeftButton;
    case aeAucune: break;
  }
  return false;
}

void TSourisListe::AppuiSouris(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point,
                               bool doubleClic) {
  const auto& d = FGrille.d;
  // Drawn controls: all told of the press unless the cursor shows a sizing or a move.
  if (d->FEtatCurseur == egNormal) FGrille.SignalerAppuiAuxDrawControls();
  if (bouton == Qt::LeftButton && FGrille.PresserDrawControl(point)) {
    d->FPointEnfonce = point;
    return;
  }
  // An open, empty search bar only closes.
  if (d->FPanneau && d->FPanneau->BarreRechercheAffichee() && d->FPanneau->TexteRecherche().isEmpty()) {
    d->FPanneau->FermerRecherche();
    return;
  }
  if (d->FPanneau) d->FPanneau->BeforeMouseDown(bouton, touches, point);
  if (!PreparerClic(point)) return;
  d->FDragArme = 0;
  if (bouton == Qt::LeftButton)
    AppuiGauche(touches, point, doubleClic);
  else if (bouton == Qt::RightButton && d->FSelectionClicDroit)
    SelectionnerClicDroit(FGrille.MouseCoord(point.x(), point.y()));
  FinAppui(bouton, touches, point);
}

void TSourisListe::FinAppui(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) {
  const auto& d = FGrille.d;
  FGrille.setFocus(Qt::MouseFocusReason);
  if (!d->FPanneau) return;
  try {
    d->FPanneau->MouseDown(bouton, touches, point);
  } catch (const std::exception& erreur) {
    // The panel's handler does not stop the press.
    qCWarning(lcSourisListe).noquote() << "OnMouseDown :" << QString::fromUtf8(erreur.what());
  }
}

void TSourisListe::AppuiGauche(Qt::KeyboardModifiers touches, const QPoint& point, bool doubleClic) {
  const auto& d = FGrille.d;
  // Sizing or moving by a border.
  if (DebuterDimensionnement(point)) return;
  TypeInfosDessinGrille infos;
  FGrille.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  const TListCoord cellule = FGrille.CelluleSousPoint(point.x(), point.y(), infos);
  if (cellule.X < 0 || cellule.Y < 0) return;
  // The check column.
  if (d->FAvecColonneCoche && cellule.X == 0 && cellule.Y >= d->FGeometrie.FixedRows && FGrille.EditerCellule(cellule))
    return;
  // Grouped lines.
  TypeInfoCumul cumul;
  if (FGrille.LigneCumulDe(cellule, cumul)) {
    TypeBoutonCumul genre = bcPlus;
    const bool dansBoite = FGrille.EstDansBoiteDeploiement(cumul, point.x());
    if (FGrille.BoutonCumulSousX(cumul, point.x(), genre) >= 0) return;
    const bool editable = (cumul.OptionsCumul & ocEditable) != 0;
    if (doubleClic && cumul.EstDeployable() && !dansBoite && !editable) {
      FGrille.BasculerDeploiement(cumul, !cumul.EstDeploye);
      return;
    }
    if (editable && !dansBoite && ActionEditionCorrespond(cellule, Qt::LeftButton, doubleClic)) {
      FGrille.EditerCellule(cellule);
      return;
    }
    if (!(cumul.OptionsCumul & ocSelectionnable) || dansBoite) return;
  }
  // Editing.
  const bool modificateurs = touches & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if ((d->FVelmoOptions & AvecModification) && d->FEditable && !modificateurs && cellule.Y >= d->FGeometrie.FixedRows &&
      ActionEditionCorrespond(cellule, Qt::LeftButton, doubleClic)) {
    SelectionnerAuClic(cellule, touches);
    FGrille.EditerCellule(cellule);
    return;
  }
  // Fixed cells: the creation line's entry from a column open to it, else a row or
  // column move; data cells: the selection, and the drag armed.
  if (cellule.Y < d->FGeometrie.FixedRows || cellule.X < d->FGeometrie.FixedCols) {
    if (cellule.Y == FGrille.RowCreation() && d->FEditable && cellule.X >= d->FGeometrie.FixedCols) {
      FGrille.SaisirLigneCreation(cellule.X);
      return;
    }
    DebuterDeplacement(cellule, infos);
    return;
  }
  SelectionnerAuClic(cellule, touches);
  d->FDragArme = (d->FVelmoOptions & AvecDragDrop) ? TOrvaneListe::kArmeDragDrop : TOrvaneListe::kArmeSuppression;
}

void TSourisListe::DeplacementSouris(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, const QPoint& point) {
  const auto& d = FGrille.d;
  if (GlisserEnCours()) return;
  if (d->FGridState != egNormal) {
    SuivreGeste(point);
  } else if ((boutons & Qt::LeftButton) && d->FPointEnfonce.x() >= 0 && HorsRectangleDoubleClic(point, true, true)) {
    EtendreAuGlissement(FGrille.MouseCoord(point.x(), point.y()));
    if (!(d->FGeometrie.Options & goRangeSelect) && DebuterGlisserLignes()) return;
  }
  const TListCoord cellule = FGrille.MouseCoord(point.x(), point.y());
  TypeInfosCell infos;
  bool main = FGrille.InfosCelluleDonnees(cellule, infos) &&
              (infos.FDrawCell == TypeInfosCell::dwMail || infos.FDrawCell == TypeInfosCell::dwLink);
  // The HTML documents of the last paint: a link shows the hand and ends the move.
  for (THtmlDocument* document : d->FHtmlDocs) {
    const THtmlContent* noeud = nullptr;
    const THtmlInLine* lien = document->HitTest(point, noeud) ? THtmlDocument::GetAHrefParent(noeud) : nullptr;
    if (lien && !lien->URL.isEmpty()) {
      d->FHrefSurvol = lien->URL;
      d->FCurseurMain = true;
      MettreAJourCurseur();
      return;
    }
    if (DetecterHtmlSousPoint(*document, point, false)) break;
  }
  if (d->FHrefSurvol) d->FHrefSurvol.reset();
  d->FCurseurMain = main;
  MettreAJourCurseur();
  if (d->FPanneau) d->FPanneau->MouseMove(touches, point);
}

bool TSourisListe::DebuterGlisserLignes() {
  const auto& d = FGrille.d;
  const TListCoord cellule = FGrille.MouseCoord(d->FPointEnfonce.x(), d->FPointEnfonce.y());
  if (cellule.X < 0 || cellule.Y < 0) return false;
  TypeInfoCumul cumul;
  const bool groupe = FGrille.LigneCumulDe(cellule, cumul);
  const bool suppression = !groupe && FGrille.RequeteSuppression(cellule);
  if (!suppression && !(d->FDragArme == TOrvaneListe::kArmeDragDrop && FGrille.RequeteDeplacement(cellule)))
    return false;
  d->FDragEnAttente = true;
  d->FCelluleDrag = cellule;
  d->FDragControl = std::make_unique<TDragControlOrvane>(&FGrille, suppression ? dlaSuppression : dlaAucun);
  QString titre;
  if (d->FPanneau) d->FPanneau->DragTitle(cellule, titre);
  if (titre.isEmpty() && groupe && (cumul.OptionsCumul & ocDraggable)) {
    titre = cumul.Texte;
  } else if (titre.isEmpty()) {
    TypeInfosCell infos;
    if (FGrille.InfosCelluleDonnees(cellule, infos)) titre = infos.FTexte;
  }
  if ((!d->FPanneau || d->FPanneau->DragCreate(cellule, d->FDragControl.get())) && !titre.isEmpty()) {
    d->FDragControl->Title = titre;
    if (CommencerGlisser(&FGrille)) return true;
  }
  // Refused: the press goes on as a move.
  d->FDragControl.reset();
  d->FDragEnAttente = false;
  d->FCelluleDrag = {-1, -1};
  return false;
}

bool TSourisListe::DetecterHtmlSousPoint(const THtmlDocument& document, const QPoint& point, bool relachement) {
  const auto& d = FGrille.d;
  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  document.GetContentsAt(point, blocs, inlines);
  if (blocs.empty() && inlines.empty()) return false;
  if (!d->FPanneau) return true;
  const TListCoord cellule = FGrille.MouseCoord(point.x(), point.y());
  TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(cellule.X);
  if (relachement)
    d->FPanneau->HtmlNodeMouseUp(cellule.X, cellule.Y, colonne, blocs, inlines);
  else
    d->FPanneau->HtmlNodeMouseMove(cellule.X, cellule.Y, colonne, blocs, inlines);
  return true;
}

void TSourisListe::RelachementSouris(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) {
  const auto& d = FGrille.d;
  const bool clicTitrePossible =
      !(d->FGridState == egDimLigne || d->FGridState == egDimColonne ||
        ((d->FGridState == egDeplLigne || d->FGridState == egDeplColonne) && d->FDeplacementCommence));
  const bool bouge = d->FPointEnfonce.x() < 0 || HorsRectangleDoubleClic(point, true, true);
  if (d->FGridState != egNormal) {
    if (bouton == Qt::LeftButton) TerminerGeste();
  } else {
    const TListCoord cellule = FGrille.MouseCoord(point.x(), point.y());
    // A line drag made but not started ends here.
    const bool dragEnAttente = std::exchange(d->FDragEnAttente, false);
    d->FDragControl.reset();
    if (!dragEnAttente && !bouge && bouton == Qt::LeftButton) SelectionnerAuRelachement(cellule, touches);
    if (!dragEnAttente && !(bouton == Qt::LeftButton && RelachementCumul(cellule, point))) {
      if (bouton != Qt::LeftButton) {
        for (THtmlDocument* document : d->FHtmlDocs)
          if (DetecterHtmlSousPoint(*document, point, true)) break;
      } else if (d->FHrefSurvol) {
        const QString lien = *d->FHrefSurvol;
        if (!d->FPanneau || d->FPanneau->HtmlBeforeBrowse(cellule.X, cellule.Y, lien)) OuvrirLien(lien);
      } else {
        bool html = false;
        for (THtmlDocument* document : d->FHtmlDocs)
          if ((html = DetecterHtmlSousPoint(*document, point, true))) break;
        TypeInfosCell infos;
        if (!html && FGrille.InfosCelluleDonnees(cellule, infos)) {
          if (infos.FDrawCell == TypeInfosCell::dwMail)
            OuvrirLien(u"mailto:"_qs + infos.FTexte);
          else if (infos.FDrawCell == TypeInfosCell::dwLink)
            OuvrirLien(infos.FTexte);
        }
      }
    }
  }
  if (!d->FSupprimerMouseUp && d->FPanneau) d->FPanneau->MouseUp(bouton, touches, point);
  d->FSupprimerMouseUp = false;
  d->FGridState = egNormal;
  d->FPointEnfonce = {-1, -1};
  if (bouton != Qt::LeftButton) return;
  const bool clicControle = !bouge && FGrille.CliquerDrawControl(point);
  FGrille.RelacherDrawControls();
  if (clicControle || !clicTitrePossible || bouge || !d->FPanneau || d->FPanneau->NombreTris() <= 0) return;
  TypeInfosDessinGrille infos;
  FGrille.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  if (point.y() >= FGrille.BasTitres(infos)) return;
  const TListCoord cellule = FGrille.CelluleSousPoint(point.x(), point.y(), infos);
  if (TAbstractInfoColonne* colonne = FGrille.GetColonneAffichee(cellule.X))
    FGrille.TrierSurClicTitre(colonne->Nom, point.x(), point.y());
}

bool TSourisListe::RelachementCumul(const TListCoord& cellule, const QPoint& point) {
  const auto& d = FGrille.d;
  TypeInfoCumul cumul;
  if (!FGrille.LigneCumulDe(cellule, cumul)) return false;
  if (cumul.EstDeployable() && FGrille.EstDansBoiteDeploiement(cumul, point.x())) {
    FGrille.BasculerDeploiement(cumul, !cumul.EstDeploye);
    return true;
  }
  TypeBoutonCumul genre = bcPlus;
  if (FGrille.BoutonCumulSousX(cumul, point.x(), genre) < 0 || !d->FPanneau) return false;
  const QRect rectangle = FGrille.CellRect(cellule.X, cellule.Y, true);
  const int32_t x = FGrille.XBoutonCumul(cumul, genre);
  return d->FPanneau->BoutonCumulClick(cumul.NumeroArticle, genre,
                                       QRect(x, rectangle.top(), FGrille.TailleBoutonCumul(), rectangle.height()));
}

void TSourisListe::Presser(QMouseEvent* evenement) {
  const auto& d = FGrille.d;
  d->FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris(&FGrille, [&] { AppuiSouris(evenement->button(), evenement->modifiers(), d->FPointSouris, false); });
  MettreAJourCurseur();
}

void TSourisListe::Deplacer(QMouseEvent* evenement) {
  const auto& d = FGrille.d;
  d->FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris(&FGrille, [&] {
    if (OptionsLibrairies().EspionStructureOrvane && (evenement->modifiers() & Qt::AltModifier) &&
        evenement->buttons() == Qt::NoButton)
      FGrille.AfficherInfosCellule(d->FPointSouris);
    DeplacementSouris(evenement->buttons(), evenement->modifiers(), d->FPointSouris);
    if (!GlisserEnCours())
      FGrille.GererSurvol(evenement->modifiers(), evenement->buttons(), d->FPointSouris.x(), d->FPointSouris.y());
  });
}

void TSourisListe::Relacher(QMouseEvent* evenement) {
  const auto& d = FGrille.d;
  d->FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris(&FGrille, [&] {
    const bool gauche = evenement->button() == Qt::LeftButton;
    RelachementSouris(evenement->button(), evenement->modifiers(), d->FPointSouris);
    if (gauche && FGrille.rect().contains(d->FPointSouris) && d->FPanneau) d->FPanneau->Click();
  });
  MettreAJourCurseur();
}

void TSourisListe::DoubleCliquer(QMouseEvent* evenement) {
  const auto& d = FGrille.d;
  d->FPointSouris = evenement->position().toPoint();
  evenement->accept();
  SousGardeSouris(&FGrille, [&] {
    AppuiSouris(evenement->button(), evenement->modifiers(), d->FPointSouris, true);
    if (evenement->button() == Qt::LeftButton && d->FGridState == egDimColonne) {
      d->FSupprimerMouseUp = true;
      const int32_t col = d->FSizingIndex;
      // Once the press is over: the column's width to its content.
      QMetaObject::invokeMethod(
          &FGrille, [grille = &FGrille, col] { grille->CalculerLargeurOptimale(col, true); }, Qt::QueuedConnection);
    }
    if (d->FPanneau) d->FPanneau->DblClick();
  });
  MettreAJourCurseur();
}

bool TSourisListe::HorsRectangleDoubleClic(const QPoint& point, bool axeX, bool axeY) const {
  const auto& d = FGrille.d;
  if (d->FPointEnfonce.x() < 0) return true;
  const int32_t dpi = FGrille.Resolution();
  return (axeX && std::abs(point.x() - d->FPointEnfonce.x()) > MetriqueSysteme(SM_CXDOUBLECLK, dpi)) ||
         (axeY && std::abs(point.y() - d->FPointEnfonce.y()) > MetriqueSysteme(SM_CYDOUBLECLK, dpi));
}

int32_t TSourisListe::IndiceApresDeplacement(int32_t indice, int32_t depuis, int32_t vers) {
  if (indice == depuis) return vers;
  if (depuis < vers && indice > depuis && indice <= vers) return indice - 1;
  if (depuis > vers && indice >= vers && indice < depuis) return indice + 1;
  return indice;
}

void TSourisListe::PlacerIndicateur(const TypeInfosDessinGrille& infos) {
  const auto& d = FGrille.d;
  if (d->FGridState == egDeplLigne) {
    const QRect ligne = FGrille.CellRect(0, d->FMovePos, false);
    d->FRectIndicateur = ligne.isNull() ? QRect() : QRect(0, ligne.top(), infos.LimiteGrilleH, ligne.height());
  } else {
    const QRect colonne = FGrille.CellRect(d->FMovePos, 0, false);
    d->FRectIndicateur = colonne.isNull() ? QRect() : QRect(colonne.left(), 0, colonne.width(), infos.LimiteFixeV);
  }
}

bool TSourisListe::DebuterDimensionnement(const QPoint& point) {
  const auto& d = FGrille.d;
  int32_t numero = 0;
  int32_t position = 0;
  const TypeEtatGrille etat = FGrille.BordSousPoint(point, numero, position);
  if (etat == egNormal) return false;
  d->FGridState = etat;
  d->FSizingIndex = numero;
  d->FSizingPos = position;
  return true;
}

void TSourisListe::DebuterDeplacement(const TListCoord& cellule, const TypeInfosDessinGrille& infos) {
  const auto& d = FGrille.d;
  if (cellule.X < 0) return;
  if (cellule.Y >= d->FGeometrie.FixedRows && cellule.X < d->FGeometrie.FixedCols &&
      (d->FGeometrie.Options & goRowMoving) && !(d->FVelmoOptions & AvecSelectionFixedCol)) {
    d->FGridState = egDeplLigne;
    d->FMoveIndex = d->FMovePos = cellule.Y;
  } else if (cellule.Y < d->FGeometrie.FixedRows && cellule.Y != FGrille.RowCreation() &&
             cellule.X >= d->FGeometrie.FixedCols && (d->FGeometrie.Options & goColMoving) &&
             FGrille.AutoriserDeplacementColonne(cellule.X, cellule.X)) {
    d->FGridState = egDeplColonne;
    d->FMoveIndex = d->FMovePos = cellule.X;
  } else {
    return;
  }
  PlacerIndicateur(infos);
}

void TSourisListe::SuivreGeste(QPoint point) {
  const auto& d = FGrille.d;
  if (d->FGridState == egDimLigne || d->FGridState == egDimColonne) {
    const bool colonne = d->FGridState == egDimColonne;
    if (!d->FDimensionnementCommence && !HorsRectangleDoubleClic(point, colonne, !colonne)) return;
    d->FDimensionnementCommence = true;
    d->FSizingPos = colonne ? point.x() : point.y();
    FGrille.DessinerMarqueDimensionnement();
    return;
  }
  point = {std::clamp(point.x(), 0, std::max(FGrille.width() - 1, 0)),
           std::clamp(point.y(), 0, std::max(FGrille.height() - 1, 0))};
  TypeInfosDessinGrille infos;
  FGrille.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  const TListCoord cellule = FGrille.CelluleSousPoint(point.x(), point.y(), infos);
  const bool ligne = d->FGridState == egDeplLigne;
  const int32_t cible = ligne ? cellule.Y : cellule.X;
  if (cible < 0 || !FGrille.AutoriserDeplacementColonne(d->FMoveIndex, cible)) return;
  if (cible < (ligne ? d->FGeometrie.FixedRows : d->FGeometrie.FixedCols)) return;
  if (cible == d->FMovePos && (d->FDeplacementCommence || !HorsRectangleDoubleClic(point, true, true))) return;
  // A move drops the selected cells.
  if (!d->FCellulesSelectionnees.empty()) {
    d->FCellulesSelectionnees.clear();
    if (d->FPanneau) d->FPanneau->SelectionChangee();
  }
  if (!d->FDeplacementCommence) {
    // The moved row or column's picture, as the bitmap shows it now.
    PlacerIndicateur(infos);
    const qreal ratio = d->FBitmap.devicePixelRatio();
    const QRect source = d->FRectIndicateur;
    d->FImageDeplacement = d->FBitmap.copy(QRect(source.topLeft() * ratio, (QSizeF(source.size()) * ratio).toSize()));
    d->FImageDeplacement.setDevicePixelRatio(ratio);
  }
  d->FDeplacementCommence = true;
  d->FMovePos = cible;
  PlacerIndicateur(infos);
  FGrille.DessinerMarqueDeplacement();
}

void TSourisListe::TerminerGeste() {
  const auto& d = FGrille.d;
  // The grid is back to normal whatever the change raises.
  const TypeEtatGrille etat = std::exchange(d->FGridState, egNormal);
  d->FRectIndicateur = {};
  d->FImageDeplacement = {};
  FGrille.EffacerMarques();
  TypeInfosDessinGrille infos;
  FGrille.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  switch (etat) {
    case egDimColonne: {
      if (!d->FDimensionnementCommence) break;
      const bool defilante = d->FSizingIndex >= d->FGeometrie.TopLeft.X;
      int64_t gauche = defilante ? infos.LimiteFixeH : 0;
      for (int32_t col = defilante ? d->FGeometrie.TopLeft.X : 0; col < d->FSizingIndex; ++col)
        gauche += d->FGeometrie.PasColonne(col, infos);
      const int64_t largeur = d->FSizingPos - gauche;
      if (largeur > 1) FGrille.SetColWidths(d->FSizingIndex, static_cast<int32_t>(largeur));
      break;
    }
    case egDimLigne: {
      if (!d->FDimensionnementCommence) break;
      const int64_t haut =
          infos.LimiteFixeV + d->FGeometrie.HauteurLignes(d->FGeometrie.TopLeft.Y, d->FSizingIndex, infos);
      const int64_t hauteur = d->FSizingPos - haut;
      if (hauteur > 1) FGrille.SetRowHeights(d->FSizingIndex, static_cast<int32_t>(hauteur));
      break;
    }
    case egDeplColonne:
      if (d->FMoveIndex == d->FMovePos) break;
      DeplacerDimension(d->FGeometrie.Largeurs, d->FMoveIndex, d->FMovePos);
      FGrille.MoveCurrent(IndiceApresDeplacement(d->FCurrent.X, d->FMoveIndex, d->FMovePos), d->FCurrent.Y, true);
      FGrille.ColonneDeplacee(d->FMoveIndex, d->FMovePos);
      break;
    case egDeplLigne:
      if (d->FMoveIndex == d->FMovePos) break;
      d->FGeometrie.Hauteurs.Deplacer(d->FMoveIndex, d->FMovePos);
      FGrille.HauteursChangees();
      FGrille.MoveCurrent(d->FCurrent.X, IndiceApresDeplacement(d->FCurrent.Y, d->FMoveIndex, d->FMovePos), true);
      if (d->FPanneau) d->FPanneau->RowMoved(d->FMoveIndex, d->FMovePos);
      break;
    case egNormal: break;
  }
  FGrille.update();
}

void TSourisListe::MettreAJourCurseur() {
  const auto& d = FGrille.d;
  TypeEtatGrille etat = d->FGridState;
  if (etat == egNormal && FGrille.rect().contains(d->FPointSouris)) {
    int32_t numero = 0;
    int32_t position = 0;
    etat = FGrille.BordSousPoint(d->FPointSouris, numero, position);
  }
  const bool main = etat == egNormal && d->FCurseurMain;
  if (etat == d->FEtatCurseur && main == d->FCurseurMainAffiche) return;
  d->FEtatCurseur = etat;
  d->FCurseurMainAffiche = main;
  if (etat == egDimLigne)
    FGrille.setCursor(Qt::SplitVCursor);
  else if (etat == egDimColonne)
    FGrille.setCursor(Qt::SplitHCursor);
  else if (main)
    FGrille.setCursor(Qt::PointingHandCursor);
  else
    FGrille.unsetCursor();
}

void TSourisListe::SelectionnerAuClic(const TListCoord& cellule, Qt::KeyboardModifiers touches) {
  const auto& d = FGrille.d;
  FGrille.MoveCurrent(cellule.X, cellule.Y, false);
  const bool shift = touches & Qt::ShiftModifier;
  const bool ctrl = touches & Qt::ControlModifier;
  const bool multi = d->FVelmoOptions & AvecMultiSelec;
  const bool dragMulti = d->FVelmoOptions & AvecDragMulti;
  if (!(d->FGeometrie.Options & goCellSelect)) {
    const int32_t ligne = FGrille.LigneDeRow(cellule.Y);
    if (shift && multi) {
      FGrille.EtendreSelectionLignes(cellule);
    } else if (ctrl && (multi || FGrille.EstLigneSelectionnee(ligne))) {
      // Toggled in place: the other lines are neither copied nor compared.
      if (!d->FNumerosSelectionnes.Remove(static_cast<Cardinal>(ligne)) && FGrille.RequeteSelection(cellule, true)) {
        d->FNumerosSelectionnes.Add(static_cast<Cardinal>(ligne));
        d->FAncreSelection = ligne;
      }
      FGrille.SelectionAffectee();
    } else if (!dragMulti || !FGrille.EstLigneSelectionnee(ligne)) {
      FGrille.SelectionnerLigneSeule(cellule);
    }
    return;
  }
  const auto listee = [&] {
    return std::find(d->FCellulesSelectionnees.begin(), d->FCellulesSelectionnees.end(), cellule) !=
           d->FCellulesSelectionnees.end();
  };
  if (!multi) {
    if (!ctrl) {
      FGrille.SelectionnerCellule(cellule);
      return;
    }
    d->FCellulesSelectionnees.clear();
    FGrille.update();
    if (d->FPanneau) d->FPanneau->SelectionChangee();
  } else if (shift) {
    if (d->FCellulesSelectionnees.empty())
      FGrille.SelectionnerCellule(cellule);
    else
      FGrille.SelectionnerBlocCellules(d->FCellulesSelectionnees.front(), cellule);
  } else if (ctrl) {
    if (const auto it = std::find(d->FCellulesSelectionnees.begin(), d->FCellulesSelectionnees.end(), cellule);
        it != d->FCellulesSelectionnees.end())
      d->FCellulesSelectionnees.erase(it);
    else if (FGrille.RequeteSelection(cellule, true))
      d->FCellulesSelectionnees.push_back(cellule);
    FGrille.update();
    if (d->FPanneau) d->FPanneau->SelectionChangee();
  } else if (!dragMulti || !listee()) {
    FGrille.SelectionnerCellule(cellule);
  }
}

void TSourisListe::SelectionnerAuRelachement(const TListCoord& cellule, Qt::KeyboardModifiers touches) {
  const auto& d = FGrille.d;
  if (touches & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  if (!(d->FVelmoOptions & AvecMultiSelec) || !(d->FVelmoOptions & AvecDragMulti) ||
      (d->FGeometrie.Options & goRangeSelect))
    return;
  if (cellule.X < 0 || cellule.Y < 0) return;
  if (d->FGeometrie.Options & goCellSelect) {
    if (d->FCellulesSelectionnees.size() != 1 || d->FCellulesSelectionnees.front() != cellule)
      FGrille.SelectionnerCellule(cellule);
  } else if (d->FNumerosSelectionnes.Count() != 1 || !FGrille.EstLigneSelectionnee(FGrille.LigneDeRow(cellule.Y))) {
    FGrille.SelectionnerLigneSeule(cellule);
  }
}

void TSourisListe::EtendreAuGlissement(const TListCoord& cellule) {
  const auto& d = FGrille.d;
  if (!(d->FGeometrie.Options & goRangeSelect) || !(d->FVelmoOptions & AvecMultiSelec)) return;
  if (cellule.X < 0 || cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount) return;
  if (d->FGeometrie.Options & goCellSelect) {
    if (!d->FCellulesSelectionnees.empty())
      FGrille.SelectionnerBlocCellules(d->FCellulesSelectionnees.front(), cellule);
  } else if (!(d->FVelmoOptions & (AvecSuppression | AvecDragDrop))) {
    FGrille.EtendreSelectionLignes(cellule);
  }
}

void TSourisListe::SelectionnerClicDroit(const TListCoord& cellule) {
  const auto& d = FGrille.d;
  if (cellule.X < 0 || cellule.Y < 0) return;
  if (d->FGeometrie.Options & goCellSelect) {
    if (std::find(d->FCellulesSelectionnees.begin(), d->FCellulesSelectionnees.end(), cellule) ==
        d->FCellulesSelectionnees.end())
      FGrille.SelectionnerCellule(cellule);
  } else if (cellule.Y >= d->FGeometrie.FixedRows && cellule.Y < d->FGeometrie.RowCount &&
             !FGrille.EstLigneSelectionnee(FGrille.LigneDeRow(cellule.Y))) {
    FGrille.SelectionnerLigneSeule(cellule);
  }
}

}  // namespace orvane
