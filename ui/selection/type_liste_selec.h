// What a selection list shares with the windows that embed it and with its
// contents: the list's interface (IListeSelec), the interface of the window
// that contains a list (IContainerListeSelec), the list's options, check
// states, edit and validation modes, kinds of cell display, cell
// coordinates and the buttons drawn in cells.
//
// Lines are content lines, from 0; title rows are negative (-1 next to the
// lines); column -1 is the line's check box.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/containers/ensemble.h"
#include "foundation/containers/liste.h"
#include "ui/drawing/info_char.h"
#include "ui/lists/elements/types_liste.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class TListeSelec;

// A cell in content coordinates.
struct TypeCoordListeSelec {
  // The content column; -1: the check-box column or none.
  int32_t Colonne = -1;
  int32_t Rang = -1;

  static TypeCoordListeSelec Create(int32_t colonne, int32_t rang) { return {colonne, rang}; }
  friend bool operator==(const TypeCoordListeSelec&, const TypeCoordListeSelec&) = default;
};

// A title row, from -1 (next to the lines) downwards.
using TypeLigneTitre = int32_t;

enum TypeEtatValidation : uint8_t { cValidationOk, cValidationAbort, cValidationDebut };
enum TypeModeEditionSelec : uint8_t { cEditSelecCellule, cEditSelecLigne, cEditSelecNouveau };

// How a cell is shown; the cumul kinds are group levels 1 to 9.
enum TypeAffichageCellule : uint8_t {
  caa_Standard,
  caa_Shade,
  caa_Total,
  caa_Deactivated,
  caa_Cumul1,
  caa_Cumul2,
  caa_Cumul3,
  caa_Cumul4,
  caa_Cumul5,
  caa_Cumul6,
  caa_Cumul7,
  caa_Cumul8,
  caa_Cumul9,
  caa_Couleur,
};

// A button drawn in a cell or a title cell: a five-state picture, an
// icon-font glyph or the three-dots button.
struct TypeBoutonCellule {
  // Given back to the click handler.
  QString Nom;
  // The five-state picture resource; empty for a glyph.
  QString Image5Etats;
  TypeCodeChar OrvaFont = 0;
  bool Btn3Pts = false;
  QString Hint;
  std::function<void()> OnClick;
  TPicTextPosition Pos = ptpLeftPicCenterTxt;
};

// The options of a list, one bit each (the ordinal is the bit number).
enum TypeOptionListeSelec : uint8_t {
  cSelecAvecMultiSelection = 0,
  cSelecAvecCheck = 1,
  cSelecAvecLigneNouveau = 2,
  cSelecCentrer = 3,
  cSelecSansSeparateurColonne = 4,
  cSelecSansParseur = 5,
  cSelecEditableDoubleClic = 6,
  cSelecEditableCrayon = 7,
  cSelecEditionPure = 8,
  cSelecSupprPoubelle = 9,
  cSelecSupprAvecInfoFantome = 10,
  cSelecSupprSansInfoFantome = 11,
  cSelecDropAvecInfoFantome = 12,
  cSelecSansColorierSelection = 13,
  cSelecSelectionCellule = 14,
  cSelecToujoursValidable = 15,
  cSelecSelectionVideNonValidable = 16,
  cSelecItererCreation = 17,
  cSansAjusterLargeurAuto = 18,
  cSelecLectureSeule = 19,
  cSelecSansScrollBars = 20,
  cSelecAvecBoutonsFleches = 21,
  cSelecSansBoutonRecherche = 22,
  cSelecAvecColonnesManuelles = 23,
  cSelecAdapterHauteurLignes = 24,
  cSelecSansCocheGenerale = 25,
  cSelecAvecDocumentHtml = 26,
  cSelecParseurSurColonneDeTri = 27,
};
using TypeOptionsListeSelec = uint32_t;
constexpr TypeOptionsListeSelec OptionSelec(TypeOptionListeSelec o) { return 1u << o; }

// Pseudo states show like their plain counterparts but are the content's:
// a click does not toggle them, an explicit uncheck is not recorded.
enum TypeEtatCoche : uint8_t { cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte };
using TypeEtatsCoche = uint8_t;
constexpr TypeEtatsCoche EtatCoche(TypeEtatCoche e) { return static_cast<TypeEtatsCoche>(1u << e); }
// The checked-like states.
inline constexpr TypeEtatsCoche kEtatsCocheCoches =
    EtatCoche(cEtatCoche) | EtatCoche(cEtatMixte) | EtatCoche(cEtatPseudoCoche) | EtatCoche(cEtatPseudoMixte);
constexpr bool EstCocheOuAssimile(TypeEtatCoche e) { return (kEtatsCocheCoches & EtatCoche(e)) != 0; }

// The list as its container and its content see it.
class IListeSelec : public virtual IInterface {
 public:
  OV_INTERFACE(IListeSelec, IInterface, "{B3956FC4-6E94-41CB-AEAC-12AEC2F420EA}")
  // The chosen lines.
  virtual std::vector<int32_t> GetLignesCochees() = 0;
  virtual void SetLignesCochees(const std::vector<int32_t>& lignes) = 0;
  // The lines acted on: the grid's own selection, or the chosen lines.
  virtual std::vector<int32_t> GetLignesSelectionnees() = 0;
  virtual bool AuMoinsUneLigneCochee() = 0;
  // The lines selectable in the current column.
  virtual std::vector<int32_t> GetLignesSelectionnables() = 0;
  virtual TypeEnsemble<int32_t> GetLignesCocheesParUtilisateur() = 0;
  virtual TypeEnsemble<int32_t> GetLignesDecocheesParUtilisateur() = 0;
  virtual TypeListe<TypeCoordListeSelec> GetCellulesSelectionnees() = 0;
  virtual void SelectionnerLignes(const std::vector<int32_t>& lignes) = 0;
  virtual bool EstValidable() = 0;
  virtual TListeSelec* GetListeSelec() = 0;
};

// What a list tells the window that contains it.
class IContainerListeSelec : public virtual IInterface {
 public:
  OV_INTERFACE(IContainerListeSelec, IInterface, "{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}")
  // The chosen or selected lines changed.
  virtual void SurSelectionModifiee(IListeSelec* liste) = 0;
  virtual void SurValidation(IListeSelec* liste, TypeEtatValidation etat) = 0;
  // Lines created (0, -1), modified (1, line), deleted (2, 0x80000000) or
  // moved (3, 0x80000000).
  virtual void SurListeModifiee(IListeSelec* liste, int32_t genre, int32_t ligne) = 0;
  // An edit, a creation or a move starts or ends.
  virtual void SurEditionEnCours(IListeSelec* liste, bool enCours) = 0;
  // The list needs this size.
  virtual void AdapterTaille(IListeSelec* liste, int32_t largeur, int32_t hauteur) = 0;
};

}  // namespace orvane
