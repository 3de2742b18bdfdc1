// TSourisListe: the mouse of a grid. A press, a move and a release are
// examined in a fixed order: drawn controls, the search bar, sizing and
// moving a row or column by its border or fixed cell, the check column,
// grouped lines (fold box and buttons), editing, selection, line drags,
// links, title clicks. The cursor follows the border or link under the
// pointer. Nothing a handler raises crosses the event: it is reported once
// the event is over (SousGardeSouris).
//
// Owned by its grid (TOrvaneListe), which hands it its mouse events; the
// press point and the gesture's state are the grid's (EtatGrille and its
// neighbours). Main thread only.
#pragma once

#include "ui/lists/grille/orvane_liste.h"

#include <QMouseEvent>
#include <QPoint>

#include <cstdint>
#include <exception>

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
  explicit TSourisListe(TOrvaneListe& grille) : FGrille(grille) {}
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
};

}  // namespace orvane
