// TSourisListe: the mouse of a grid. A press, a move and a release are
// examined in a fixed order: drawn controls, the search bar, sizing and
// moving a row or column by its border or fixed cell, the check column,
// grouped lines (fold box and buttons), editing, selection, line drags,
// links, title clicks. The cursor follows the border or link under the
// pointer. Nothing a handler raises crosses the event: it is reported once
// the event is over (SousGardeSouris).
//
// Owned by its grid (TOrvaneListe), which hands it its mouse events and
// answers the gesture's state (EtatGrille and its neighbours) from it; it
// reaches the grid through its public operations and IAccesGrille. Main
// thread only.
#pragma once

#include "ui/lists/grille/acces_grille.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QMouseEvent>
#include <QPoint>

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace orvane {

class THtmlDocument;

// What a mouse handler lets escape is reported once the event is over.
void SignalerErreurSouris(QObject* contexte, const std::exception_ptr& erreur);
template <class F>
void SousGardeSouris(QObject* contexte, F&& traitement) {
  try {
    traitement();
  } catch (const std::exception&) {
    SignalerErreurSouris(contexte, std::current_exception());
  }
}

class TSourisListe {
 public:
  TSourisListe(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}
  TSourisListe(const TSourisListe&) = delete;
  TSourisListe& operator=(const TSourisListe&) = delete;

  // The grid's mouse events. A double click is a press, then, on a column
  // border, the column's width to its content once the press is over.
  void Presser(QMouseEvent* evenement);
  void Deplacer(QMouseEvent* evenement);
  void Relacher(QMouseEvent* evenement);
  void DoubleCliquer(QMouseEvent* evenement);
  // The cursor of the border, link or gesture under the last pointer position.
  void MettreAJourCurseur();

  // The gesture: sizing (the row or column and the pointer's position on
  // its axis) or moving (the row or column and its target), whether it
  // started, and the band the moving mark covers with its picture.
  TypeEtatGrille Etat() const { return FEtat; }
  int32_t IndiceDimensionnement() const { return FIndiceDimensionnement; }
  int32_t PositionDimensionnement() const { return FPositionDimensionnement; }
  int32_t IndiceDeplacement() const { return FIndiceDeplacement; }
  int32_t PositionDeplacement() const { return FPositionDeplacement; }
  bool DimensionnementCommence() const { return FDimensionnementCommence; }
  bool DeplacementCommence() const { return FDeplacementCommence; }
  QRect RectIndicateur() const { return FRectIndicateur; }
  const QImage& ImageDeplacement() const { return FImageDeplacement; }
  // The cursor state shown, and whether it is the hand.
  TypeEtatGrille EtatCurseur() const { return FEtatCurseur; }
  bool CurseurMainAffiche() const { return FCurseurMainAffiche; }
  // The link under the pointer in an HTML cell.
  const std::optional<QString>& HrefSurvol() const { return FHrefSurvol; }
  // The press point, (-1, -1) when none.
  QPoint PointEnfonce() const { return FPointEnfonce; }
  void OublierPointEnfonce() { FPointEnfonce = {-1, -1}; }
  // The press is over without a release (a menu opened): no gesture, no press point.
  void AbandonnerGeste();
  // The line drag made by the last move, handed over to start (none when
  // the move made none); nothing is pending afterwards.
  std::unique_ptr<TDragControlOrvane> RemettreDrag();
  // The line drag made and not started is dropped.
  void AbandonnerDrag();

 private:
  // The press's preparation: only the focus while a cell is edited (false);
  // else the press point kept; false when the grid cannot take the focus.
  bool PreparerClic(const QPoint& point);
  bool ActionEditionCorrespond(const TListCoord& cellule, Qt::MouseButton bouton, bool doubleClic) const;
  void AppuiSouris(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point, bool doubleClic);
  void AppuiGauche(Qt::KeyboardModifiers touches, const QPoint& point, bool doubleClic);
  void FinAppui(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point);
  void DeplacementSouris(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, const QPoint& point);
  void RelachementSouris(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point);
  // A release on a grouped line's fold box or button; false when neither applied.
  bool RelachementCumul(const TListCoord& cellule, const QPoint& point);
  // The panel hears the nodes of the document under the point (on a
  // release or a move); whether the document has content there.
  bool DetecterHtmlSousPoint(const THtmlDocument& document, const QPoint& point, bool relachement);
  // The line drag's start from the press point; true when it started.
  bool DebuterGlisserLignes();
  // Whether the point lies outside the double-click rectangle around the press, on x, on y.
  bool HorsRectangleDoubleClic(const QPoint& point, bool axeX, bool axeY) const;
  // A press on a border starts sizing it (true); a press on a fixed cell may start a move.
  bool DebuterDimensionnement(const QPoint& point);
  void DebuterDeplacement(const TListCoord& cellule, const TypeInfosDessinGrille& infos);
  void SuivreGeste(QPoint point);
  void TerminerGeste();
  void PlacerIndicateur(const TypeInfosDessinGrille& infos);
  // A moved column or row's current index: it follows itself, those between shift toward depuis.
  static int32_t IndiceApresDeplacement(int32_t indice, int32_t depuis, int32_t vers);
  // The selection rules of a left press, of a release that did not move, of
  // a drag over the rows, of a right press, at a cell.
  void SelectionnerAuClic(const TListCoord& cellule, Qt::KeyboardModifiers touches);
  void SelectionnerAuRelachement(const TListCoord& cellule, Qt::KeyboardModifiers touches);
  void EtendreAuGlissement(const TListCoord& cellule);
  void SelectionnerClicDroit(const TListCoord& cellule);

  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
  TypeEtatGrille FEtat = TypeEtatGrille::egNormal;
  TypeEtatGrille FEtatCurseur = TypeEtatGrille::egNormal;
  int32_t FIndiceDimensionnement = 0;
  int32_t FPositionDimensionnement = 0;
  int32_t FIndiceDeplacement = 0;
  int32_t FPositionDeplacement = 0;
  bool FDimensionnementCommence = false;
  bool FDeplacementCommence = false;
  // A double click on a column border: the panel does not hear the release.
  bool FSupprimerMouseUp = false;
  QPoint FPointEnfonce{-1, -1};
  QPoint FPointSouris{-1, -1};
  QRect FRectIndicateur;
  QImage FImageDeplacement;
  std::optional<QString> FHrefSurvol;
  // The line drag made and about to start (handed over by RemettreDrag).
  bool FDragEnAttente = false;
  std::unique_ptr<TDragControlOrvane> FDragControl;
  bool FCurseurMain = false;
  bool FCurseurMainAffiche = false;
};

}  // namespace orvane
