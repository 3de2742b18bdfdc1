// The sort criteria of a list panel: up to two criteria, each a column of
// the grid (by creation number) and a direction. TCurseurTri is one
// criterion; TPanneauTri is the panel's side of them, which the panel
// inherits: the criteria made on demand, the column whose title was
// clicked, the sort menu that lets the user choose which criterion a
// clicked column becomes, and AppliquerTri, which tells the data source the
// new directions, lets the screen re-sort (SurTrierColonnes) and brings the
// selection and the custom line heights back onto their articles. The list
// never sorts: the display table behind the grid does, in SurTrierColonnes.
//
//   class TPanneau : public QWidget, public TPanneauTri { ... the hooks ... };
//   panneau.SetNombreTris(1);
//   panneau.SetNomColonneTri(1, u"Nom"_qs);   // ascending on "Nom", or the nearest acceptable column
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/forms/menus/menu_contextuel.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QWidget;

namespace orvane {

class TOrvaneListe;
class TPanneauTri;

OV_TEXTE_RESSOURCE(STriCroissant, "Tri %d croissant");
OV_TEXTE_RESSOURCE(STriDecroissant, "Tri %d décroissant");
OV_TEXTE_RESSOURCE(STriRang, "Tri %d");

// The rank of a criterion (1 or 2), and a set of ranks.
using TypeTris = int32_t;
using TypeTrisChanges = uint8_t;
inline constexpr TypeTrisChanges TriChange(TypeTris rang) { return static_cast<TypeTrisChanges>(1u << (rang - 1)); }

// One sort criterion: its rank, its column (0 or less: none) and its
// direction (1 ascending, -1 descending). Made by its panel, which owns it.
class TCurseurTri {
 public:
  // Not dragged, ascending.
  TCurseurTri() = default;
  void Init(int32_t idxTri, TPanneauTri* liste) {
    FNumeroTri = idxTri;
    FOvSkinListe = liste;
  }

  int32_t NumeroTri() const { return FNumeroTri; }
  int32_t NumeroColonne() const { return FNumeroColonne; }
  // Nothing unless 1 <= valeur <= the grid's column count. An acceptable
  // column is taken as it is; else the nearest acceptable one at a lower
  // position of the grid's order of all columns, then at a higher one
  // (SurAutoriserTri consenting to each candidate); when none is found the
  // criterion stays where it was. A change applies the sort, ascending.
  void SetNumeroColonne(int32_t valeur);
  // The name of the criterion's column, empty when none.
  QString NomColonne() const;
  // SetNumeroColonne with the number of the column of that name, -1 when none.
  void SetNomColonne(const QString& nom);
  int32_t SensTri() const { return FSensTri; }
  bool InversionPopup() const { return FInversionPopup; }
  void SetInversionPopup(bool valeur) { FInversionPopup = valeur; }
  bool Dragging() const { return FDragging; }
  void SetDragging(bool valeur) { FDragging = valeur; }
  // Where the grid last painted the criterion's arrow and text.
  QRect ArrowRect() const { return FArrowRect; }
  QRect TextRect() const { return FTextRect; }
  void SetArrowRect(const QRect& rectangle) { FArrowRect = rectangle; }
  void SetTextRect(const QRect& rectangle) { FTextRect = rectangle; }

 private:
  friend class TPanneauTri;
  TPanneauTri* FOvSkinListe = nullptr;
  int32_t FNumeroTri = 0;
  int32_t FNumeroColonne = 0;
  bool FInversionPopup = false;
  bool FDragging = false;
  QRect FArrowRect;
  QRect FTextRect;
  int32_t FSensTri = 1;
};

// The panel's side of the sort criteria. The hooks at the end are the
// panel's own (its events, its layout lock, its smart search); a panel that
// inherits this class answers them.
class TPanneauTri {
 public:
  TPanneauTri();
  virtual ~TPanneauTri();
  TPanneauTri(const TPanneauTri&) = delete;
  TPanneauTri& operator=(const TPanneauTri&) = delete;

  int32_t NombreTris() const { return FNombreTris; }
  // Clamped to 0..2; a new count is stored, criteria 1..N made when
  // missing (a criterion beyond N is kept), the fixed cells repainted and
  // the panel invalidated; the sort menu is rebuilt in every case.
  void SetNombreTris(int32_t nombre);
  // The criterion of rank 1 or 2, made when still missing; nil for another rank.
  TCurseurTri* CurseurTri(int32_t rang);
  // The criterion when it exists, else nil.
  TCurseurTri* CurseurTriExistant(int32_t rang) const;
  // The name of the criterion's column; empty for another rank or a missing criterion.
  QString GetNomColonneTri(int32_t rang) const;
  // Ranks 1 and 2 only: the criterion made when needed, then its NomColonne.
  void SetNomColonneTri(int32_t rang, const QString& nom);
  // The rank (1 or 2) of the criterion on the column of that name among
  // the NombreTris used, -1 when none.
  int32_t CritereTri(const QString& nomColonne) const;
  // The criterion on the column, in that direction: the data source told,
  // SurTrierColonnes fired, then the selection and the custom line heights
  // (those that differ from the default, hidden lines included) brought
  // back onto their articles, or the smart-search filter applied again
  // when the lines are not the same number as before.
  void AppliquerTri(TCurseurTri& curseur, int32_t colonne, int32_t sens);
  // Each used criterion asks again for its own column (after a column was hidden).
  void RevaliderTris();
  // Whether the column is acceptable for the criterion: not the other
  // criterion's (with two criteria), and a fixed right column or a shown one.
  bool EstColonneAcceptable(const TCurseurTri& curseur, int32_t numero);

  // Both criteria freed (NombreTris unchanged).
  void LibererCriteres();
  // The direction of an existing criterion, nothing sorted again.
  void DefinirSensCritere(int32_t rang, int32_t sens);

  // The title whose click opened the sort menu (creation number).
  int32_t ColonneTriCliquee() const { return FColonneTriCliquee; }
  void SetColonneTriCliquee(int32_t numero) { FColonneTriCliquee = numero; }
  // The sort menu, made by ConstruireMenuTri when NombreTris > 1: with a
  // data source "Tri 1 croissant", "Tri 1 décroissant", then the same for
  // 2; without one "Tri 1" and "Tri 2". Each item's tag (its data) is its
  // criterion's rank, negated for descending.
  void ConstruireMenuTri();
  TOvPopupMenu* MenuTri() const { return FMenuTri; }
  // The menu's choice of the item with that tag for the clicked column.
  void ClicMenuTri(int32_t tag);
  // Shows the sort menu at that point of the screen (until it closes).
  virtual void AfficherMenuTri(const QPoint& pointEcran);

  // --- What the panel answers.
  // The grid whose columns the criteria are.
  virtual TOrvaneListe* GrilleTri() = 0;
  // SurAutoriserTri (accepter preset true): false when a handler refuses.
  virtual bool AutoriserTri(int32_t x, int32_t y, const QString& nomColonne) = 0;
  // SurTrierColonnes when assigned.
  virtual void TrierColonnes(TypeTrisChanges tris) = 0;
  // Whether the column is one of the panel's fixed right columns.
  virtual bool EstColonneFixeDroite(int32_t /*numero*/) { return false; }
  // The panel's layout lock.
  virtual void BloquerDispositionTri() = 0;
  virtual void DebloquerDispositionTri() = 0;
  // The smart search: its filter applied again; whether it is open; the
  // height it keeps for a line it may hide, brought up to date.
  virtual void AppliquerFiltreRecherche() {}
  virtual bool RechercheOuverte() const { return false; }
  virtual void MemoriserHauteurRecherche(int32_t /*ligne*/, int32_t /*hauteur*/) {}
  // The fixed cells are to be painted again; the panel is invalidated.
  virtual void RepeindreFixes() = 0;
  virtual void InvaliderPanneau() = 0;
  // The widget that owns the sort menu.
  virtual QWidget* ProprietaireMenuTri() = 0;

 private:
  int32_t FNombreTris = 0;
  std::array<std::unique_ptr<TCurseurTri>, 2> FCurseursTri;
  int32_t FColonneTriCliquee = 0;
  QPointer<TOvPopupMenu> FMenuTri;
};

}  // namespace orvane
