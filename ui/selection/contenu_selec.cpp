/*
 * Prepares how the cells of a selection list are drawn and gives the default answers to the list's
 * questions. A cell starts from Create, may be turned into a total, a subtotal or HTML, and
 * GetState finally sums it up as drawing flags. TContenuSelec decides which lines may be checked,
 * deleted or dragged and which hint is shown, largely from the list's options, and keeps no state
 * of its own here.
 */
#include "ui/selection/contenu_selec.h"

#include "application/messages/message_simple.h"
#include "ui/lists/grille/vue_grille.h"
#include "ui/selection/liste_selec.h"

namespace orvane {

TypeOptionsAffichageCellule TypeOptionsAffichageCellule::Create(TOrvaneListe* liste, int32_t rang, bool fixedCell) {
  TypeOptionsAffichageCellule o;
  o.FListe = liste;
  o.FRang = rang;
  o.InitStandard();
  o.RowsViewAFusionner = {rang, rang};
  // This comes after InitStandard, which would otherwise put the font colour back to 0.
  if (fixedCell) {
    o.FFixedCell = true;
    o.FontColor = kCouleurSelonSkin;
  }
  return o;
}

// The list, rank, editable and fixed flags, merging and total style are not reset, so a reused
// cell keeps them.
void TypeOptionsAffichageCellule::InitStandard() {
  FTypeCellule = caa_Standard;
  FAfficherEnHtml = false;
  FConserverFondCelluleHtml = true;
  HAlign = kAlignementGauche;
  VAlign = kAlignementHaut;
  FontStyles = 0;
  FontColor = 0;
  FontColorMemeSurSelection = false;
  BrushStyle = bsSolid;
  Indentation = 0;
  MargeGauche = 0;
  DecalageDroiteTexte = -1;
}

void TypeOptionsAffichageCellule::InitTotal(TypeTotalStyle style) {
  FTypeCellule = caa_Total;
  HAlign = kAlignementDroite;
  FTotalStyle = style;
  FontStyles = fsBold;
  FontColor = kCouleurSelonSkin;
}

void TypeOptionsAffichageCellule::InitCumul(int32_t niveau, bool editable) {
  // Relies on the nine subtotal values following one another: level 3 gives caa_Cumul1 + 2. Any
  // other level keeps the cell's type but still gets the rest of the style.
  if (niveau >= 1 && niveau <= 9) FTypeCellule = static_cast<TypeAffichageCellule>(caa_Cumul1 + niveau - 1);
  // Editing can only be taken away here, never granted to a cell that lacked it.
  EstEditable = EstEditable && editable;
  HAlign = kAlignementGauche;
  FTotalStyle = tsDarkTotal;
  FontStyles = fsBold;
  FontColor = 0;
  FusionLigneEntiere = true;
  FFixedCell = false;
}

void TypeOptionsAffichageCellule::AfficherHtml(bool conserverFondCellule) {
  FAfficherEnHtml = true;
  FConserverFondCelluleHtml = conserverFondCellule;
  // Passing false later does not bring the solid brush back.
  if (conserverFondCellule) BrushStyle = bsClear;
}

TListVelmoDrawState TypeOptionsAffichageCellule::GetState() const {
  TListVelmoDrawState etat = 0;
  if (FEstSelectionne) etat |= gdSelected;
  if (!EstEditable) etat |= gdNotEditable;
  if (AlternerCouleurs && FListe) etat = TVueGrille(*FListe).EtatAlterne(FRang + 1, etat);
  if (FFixedCell) etat |= gdFixed;
  return etat;
}

void TypeOptionsAffichageTitre::FusionnerCellules(const std::vector<int32_t>& colonnes, TypeLigneTitre topRow,
                                                  TypeLigneTitre bottomRow) {
  FCelluleFusionnee = true;
  FColsContenuFusion.clear();
  for (const int32_t c : colonnes) FColsContenuFusion.push_back(c);
  FTopRowFusion = topRow;
  FBottomRowFusion = bottomRow;
}

TContenuSelec::TContenuSelec() : TObjetInterfacable(true) {
  ProcLibelleSelection = nullptr;
  ProcLibelleExtraction = nullptr;
}

TContenuSelec::~TContenuSelec() = default;

void TContenuSelec::AppliquerEtatCoche(TListeSelec* liste, TypeEtatCoche etat, const std::vector<int32_t>& lignes) {
  for (const int32_t l : lignes) {
    // Each line is judged on its own: the first answer goes through SurRequeteSelection before it
    // is tested, and a refused line does not stop the others.
    bool ok = EstSelectionnable(liste, l, -1);
    SurRequeteSelection(liste, l, -1, ok);
    if (ok) liste->SetEtatCoche(l, etat, 0, true);
  }
}

uint8_t TContenuSelec::GetEtatCocheGenerale(TListeSelec* liste) { return liste->EtatCocheGeneral(); }

bool TContenuSelec::GetLignesACocher(TListeSelec* liste, uint8_t etatGeneral, std::vector<int32_t>& lignes) {
  if (liste->AOption(cSelecSansCocheGenerale)) return false;
  const int32_t nombre = liste->NombreLignes();
  std::vector<int32_t> modifiables;
  std::vector<int32_t> figeesCochees;
  std::vector<int32_t> initialesCochees;
  for (int32_t l = 0; l < nombre; ++l) {
    if (!AvecCoche(l)) continue;
    if (EstCocheModifiable(l))
      modifiables.push_back(l);
    else if (EstCocheOuAssimile(liste->GetEtatCoche(l)))
      figeesCochees.push_back(l);
    // Tested apart from the lists above, so a line can be in two of them.
    if (liste->EtatCocheInitial(l) == cEtatCoche) initialesCochees.push_back(l);
  }
  const auto modifiablesPuisFigees = [&] {
    std::vector<int32_t> r = modifiables;
    r.insert(r.end(), figeesCochees.begin(), figeesCochees.end());
    return r;
  };
  if (etatGeneral == 0)
    lignes = initialesCochees.empty() ? modifiablesPuisFigees() : initialesCochees;
  else if (etatGeneral == 1)
    lignes = figeesCochees;
  else
    lignes = modifiablesPuisFigees();
  // The filter runs after the choice, so initially checked lines that it removes do not bring back
  // the fallback of state 0.
  lignes = liste->FiltrerLignesVisibles(lignes);
  return true;
}

void TContenuSelec::SurDeploiement(TListeSelec* liste, bool deploye) {
  // Only folding clears the selected cells, and only when cells can be selected; unfolding keeps
  // them.
  if (liste->AOption(cSelecSelectionCellule) && !deploye) liste->ViderCellulesSelectionnees();
}

void TContenuSelec::SignalerSuppressionImpossible(TListeSelec* /*liste*/, const std::vector<int32_t>& /*lignes*/) {
  AfficherInformation(SSelectionNonSupprimable.Charger(), STitreSuppressionImpossible.Charger());
}

bool TContenuSelec::PeutSupprimer(TListeSelec* liste, const std::vector<int32_t>& /*lignes*/, QString& message) {
  // A refusal carries no text by default. Any one of the three deletion options is enough to allow
  // it.
  message.clear();
  return liste->AOption(cSelecSupprPoubelle) || liste->AOption(cSelecSupprAvecInfoFantome) ||
         liste->AOption(cSelecSupprSansInfoFantome);
}

bool TContenuSelec::PeutCommencerGlisser(TListeSelec* liste, TDragControlOrvane* /*dragPersonnalise*/,
                                         TypeCoordListeSelec& /*coord*/) {
  return liste->AOption(cSelecSupprAvecInfoFantome);
}

QString TContenuSelec::GetHint(TListeSelec* liste, int32_t colonne, int32_t ligne, bool& forcer) {
  forcer = false;
  if (colonne == -1) return {};
  // Negative lines are title lines, so their hint is the title rather than a cell's text.
  return ligne < 0 ? GetTitre(liste, colonne, ligne) : GetTexte(liste, colonne, ligne);
}

int32_t TContenuSelec::GetHauteurLigne(TListeSelec* liste, int32_t /*ligne*/) {
  return liste->ListeChoix()->Vue().DefaultRowHeight();
}

}  // namespace orvane
