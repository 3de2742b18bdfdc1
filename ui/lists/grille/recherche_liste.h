// TRechercheListe: the type-ahead search of a grid. The characters typed
// within the delay (the grid's timer 4) jump to the row whose cell of the
// sorted column matches them best, or to the line the panel's parser names;
// a frame over the searched rows shows the typed text. The matching itself
// (InfosCellRecherche, ChercherCandidat) needs no widget.
//
// Owned by its grid (TOrvaneListe), which relays CaractereSaisi and the
// search's queries to it. Main thread only.
#pragma once

#include "foundation/values/date_time.h"
#include "ui/drawing/canvas.h"
#include "ui/lists/elements/types_liste.h"

#include <QString>

#include <cstdint>
#include <span>

namespace orvane {

class IAccesGrille;
class TOrvaneListe;

// How the incremental search matched a row: an equal value, the nearest
// greater value, the same with a unit text, the cell text beginning with
// the typed one, the first differing character, or the fallback.
enum TypeMethodeParseur : uint8_t {
  apValeur,
  apValeurPresque,
  apValeurTexte,
  apValeurTextePresque,
  apStartsWith,
  apOrd,
  apPire
};

// One candidate of the incremental search: its weight, row, distance to the
// typed text, length of the common beginning, and whether the cell sorts
// before the typed text.
struct TMatchParse {
  TypeMethodeParseur Methode = apPire;
  uint8_t Ponderation = 0;
  int32_t Index = -1;
  double Distance = 0;
  int32_t Profondeur = 0;
  bool Avant = true;
  TypeInfosCell::TypeDrawCell TypeCell = TypeInfosCell::dwDefault;
};

// The typed text as the search compares it: lower-cased, without
// diacritics, cut to 20 characters, read as a cell description; in a date
// column a partial date takes its missing month and year from reference
// (today when 0) and is 0 when invalid.
TypeInfosCell InfosCellRecherche(const QString& saisie, TypeInfosCell::TypeDrawCell dominant, TDateTime reference);
// The best row of cellules (one description per data row, sorted
// ascending in scan order: reversed when inverse) between premiere and
// derniere (0-based, scan order) for the typed description, by the
// column's dominant kind; Index -1 when none. nombreLignes (the grid's row
// count) bounds the distances: a candidate must come nearer than twice it.
TMatchParse ChercherCandidat(std::span<TypeInfosCell> cellules, bool inverse, int32_t premiere, int32_t derniere,
                             TypeInfosCell::TypeDrawCell dominant, TypeInfosCell& saisie, int32_t nombreLignes);

class TRechercheListe {
 public:
  TRechercheListe(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}
  TRechercheListe(const TRechercheListe&) = delete;
  TRechercheListe& operator=(const TRechercheListe&) = delete;

  // A character typed (neither Ctrl nor Alt held): Enter forgets the text,
  // Backspace removes a character, Escape resets, a printable character is
  // added; the best row is selected, shown and clicked, and timer 4 armed
  // again for the text's delay.
  void Saisir(QChar caractere, Qt::KeyboardModifiers modificateurs);
  // Forgets the typed text and stops timer 4.
  void Reinitialiser();
  // The frame, arrows and label over the searched column, while a text is typed.
  void DessinerCadre(TCanvas canvas);

  // What was typed, how it was matched (0 none, 1 the sorted column, 2 the
  // panel's parser), the searched rows and the column, and the best candidate.
  const QString& Saisie() const { return FSaisie; }
  int32_t Etat() const { return FEtat; }
  int32_t PremiereLigne() const { return FPremiereLigne; }
  int32_t DerniereLigne() const { return FDerniereLigne; }
  int32_t Colonne() const { return FColonne; }
  const TMatchParse& MeilleurResultat() const { return FMeilleurResultat; }

 private:
  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
  QString FSaisie;
  int32_t FEtat = 0;
  int32_t FPremiereLigne = 0;
  int32_t FDerniereLigne = 0;
  int32_t FColonne = -1;
  TMatchParse FMeilleurResultat;
};

}  // namespace orvane
