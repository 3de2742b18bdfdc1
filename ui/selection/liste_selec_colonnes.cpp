// The selection list's columns, widths, sizes and coordinates.
#include "ui/selection/liste_selec.h"

#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/document_html.h"
#include "ui/lists/grille/colonnes_grille.h"
#include "ui/lists/grille/parties_grille.h"
#include "ui/lists/grille/peintres_cellules.h"
#include "ui/lists/grille/vue_grille.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

// The smallest positive single-precision value: any positive factor counts.
constexpr double kFacteurMin = 1.1754943508222875E-38;

}  // namespace

bool TListeSelec::BarreHorizontale() const {
  const TScrollStyle barres = FListe->ScrollBars();
  return barres == ssHorizontal || barres == ssBoth;
}

// The displayed columns less those in FColonnesMasquees, in display order, so callers can take
// front() and back() as the first and last column on screen. The result can be empty.
std::vector<int32_t> TListeSelec::ColonnesMontrees() const {
  std::vector<int32_t> montrees;
  for (const int32_t c : FColonnesAffichees)
    if (!FColonnesMasquees.Contains(c)) montrees.push_back(c);
  return montrees;
}

// Looks in FColonnesAffichees alone: a column that is also in FColonnesMasquees still counts as
// displayed here, while ColonnesMontrees leaves it out.
bool TListeSelec::EstColonneAffichee(int32_t colonne) const {
  return std::find(FColonnesAffichees.begin(), FColonnesAffichees.end(), colonne) != FColonnesAffichees.end();
}

// Scales the magnitude and keeps the sign, because a negative width marks a column that takes no
// share of the free space in RepartirLargeurs. If MettreAEchelle(40) gives 60, -40 becomes -60.
int32_t TListeSelec::LargeurAEchelle(int32_t largeur) {
  return largeur < 0 ? -MettreAEchelle(-largeur) : MettreAEchelle(largeur);
}

int32_t TListeSelec::HauteurLignesFixes() const {
  const TVueGrille grille = FListe->Vue();
  int32_t hauteur = 0;
  for (int32_t r = 0; r < grille.FixedRows(); ++r) hauteur += grille.GetRowHeights(r) + grille.ListLineWidth();
  return hauteur;
}

// Turns content columns into grid positions and groups neighbours into inclusive first-last pairs.
// Positions 4, 1, 2, 2 become 1, 2, 4 and then the runs (1, 2) and (4, 4). Columns that are hidden
// or not displayed are dropped, so the result can be empty.
std::vector<std::pair<int32_t, int32_t>> TListeSelec::RunsColonnes(const std::vector<int32_t>& colonnes) const {
  std::vector<int32_t> positions;
  for (const int32_t c : colonnes)
    if (const int32_t p = ColonneEnColonneListe(c); p >= 0 && !FColonnesMasquees.Contains(c)) positions.push_back(p);
  std::sort(positions.begin(), positions.end());
  // std::unique removes only neighbouring duplicates, hence the sort before it. A repeated
  // position would fail the + 1 test below and start a run of its own.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (const int32_t p : positions) {
    if (!runs.empty() && runs.back().second + 1 == p)
      runs.back().second = p;
    else
      runs.emplace_back(p, p);
  }
  return runs;
}

// The unscaled width, as DefinirColonnes or SetLargeurColonne stored it: positive for a column
// that shares the free space, negative or 0 for one that keeps its width. An unknown column gives
// 0.
int32_t TListeSelec::LargeurDeclaree(int32_t colonne) const {
  const auto i = FLargeursDeclarees.find(colonne);
  return i == FLargeursDeclarees.end() ? 0 : i->second;
}

int32_t TListeSelec::LargeurCourante(int32_t colonne) const {
  const auto i = FLargeursCourantes.find(colonne);
  return i == FLargeursCourantes.end() ? 0 : i->second;
}

QString TListeSelec::NomColonne(int32_t colonne) const {
  const auto i = FNomsColonnes.find(colonne);
  return i != FNomsColonnes.end() ? i->second : u"TListeSelec_"_qs + QString::number(colonne);
}

int32_t TListeSelec::NumeroColonneDeNom(const QString& nom) const {
  for (const int32_t c : FColonnes)
    if (NomColonne(c) == nom) return c;
  return -1;
}

// largeurs and noms match colonnes by index and may be shorter. ordre holds indexes into colonnes,
// not column numbers; if it is empty, the order of colonnes is kept.
void TListeSelec::DefinirColonnes(const std::vector<int32_t>& colonnes, const std::vector<int32_t>& largeurs,
                                  const std::vector<int32_t>& ordre, const QStringList& noms) {
  // Saved first, while the names and columns of the old layout still exist: SauverColonnes finds
  // the grid's columns through NomColonne.
  if (FAffichageInitialise) SauverColonnes();
  FColonnes = colonnes;
  FColonnesAffichees.clear();
  if (ordre.empty()) {
    FColonnesAffichees = colonnes;
  } else {
    // With colonnes {5, 8, 9}, ordre {2, 0, 7} displays 9 and then 5; index 7 is out of range and
    // skipped. Column 8 stays defined but is not displayed.
    for (const int32_t i : ordre)
      if (i >= 0 && i < static_cast<int32_t>(colonnes.size())) FColonnesAffichees.push_back(colonnes[size_t(i)]);
  }
  FLargeursDeclarees.clear();
  FLargeursCourantes.clear();
  FNomsColonnes.clear();
  int32_t dernierePositive = -1;
  for (size_t i = 0; i < colonnes.size(); ++i) {
    const int32_t colonne = colonnes[i];
    int32_t w = i < largeurs.size() ? largeurs[i] : 1;
    // The minimum applies to the magnitude, so the sign keeps its meaning: with a minimum of 10,
    // -4 becomes -10. A width of 0 is left alone.
    if (w != 0 && std::abs(w) < FLargeurColonneMin) w = w < 0 ? -FLargeurColonneMin : FLargeurColonneMin;
    FLargeursDeclarees[colonne] = w;
    FLargeursCourantes[colonne] = LargeurAEchelle(w);
    if (static_cast<qsizetype>(i) < noms.size()) FNomsColonnes[colonne] = noms[qsizetype(i)];
    if (w > 0) dernierePositive = colonne;
  }
  // The last column with a positive width takes up what is lacking to the list's minimum width:
  // 300 wanted and 260 needed adds 40. Only the current width grows, not the declared one.
  if (dernierePositive >= 0) {
    const int32_t manque = minimumWidth() - LargeurNecessaire();
    if (manque > 0) FLargeursCourantes[dernierePositive] += manque;
  }
  // A sort column no longer shown gives way to the first defined one.
  if (!FColonnes.empty()) {
    if (FColonneTri1 >= 0 && !EstColonneAffichee(FColonneTri1)) FColonneTri1 = FColonnes.front();
    if (FColonneTri2 >= 0 && !EstColonneAffichee(FColonneTri2)) {
      FColonneTri2 = FColonnes.front();
      // The two criteria must name different columns: the second moves on to the next defined
      // column, or to -1 when there is no other.
      if (FColonneTri2 == FColonneTri1) FColonneTri2 = FColonnes.size() > 1 ? FColonnes[1] : -1;
    }
  }
  ReconstruireColonnes();
  // Once displayed, the list is sized before its saved layout is loaded, so the widths of that
  // layout are not overwritten by the distribution in AjusterTaille.
  if (FAffichageInitialise) {
    if (AOption(cSelecAvecCheck)) AjouterColonneCoche();
    AjusterTaille();
    ChargerColonnes();
    if (FColonneTri1 >= 0 && FContenu) FContenu->SurChangementColonnesTri(nullptr, FColonneTri1, FColonneTri2);
  } else {
    resize(LargeurNecessaire(), height());
  }
}

void TListeSelec::DefinirLignesTitre(const std::vector<double>& facteurs) {
  FHauteursLignesTitre = facteurs;
  AppliquerLignesFixes();
}

// The fixed rows are the title rows followed by the creation row, if there is one. With 2 titles,
// a creation row and 10 lines the grid needs 13 rows, 3 of them fixed.
void TListeSelec::AppliquerLignesFixes() {
  const int32_t titres = static_cast<int32_t>(FHauteursLignesTitre.size());
  const int32_t fixes = titres + (AOption(cSelecAvecLigneNouveau) ? 1 : 0);
  // The row count grows before the fixed rows are set, so that they fit in it; it is not reduced
  // here.
  if (FListe->RowCount() < fixes + FNbLignes) FListe->SetRowCount(fixes + FNbLignes);
  FListe->SetFixedRows(fixes);
  for (int32_t r = 0; r < titres; ++r) {
    const double f = FHauteursLignesTitre[static_cast<size_t>(r)];
    if (f >= kFacteurMin)
      FListe->SetRowHeights(r, static_cast<int32_t>(std::floor(FListe->DefaultRowHeight() * f + kFacteurMin)));
  }
}

void TListeSelec::SetLargeurColonne(int32_t colonne, int32_t largeur) {
  if (!FAffichageInitialise) return;
  FLargeursDeclarees[colonne] = largeur;
  FLargeursCourantes[colonne] = LargeurAEchelle(largeur);
  FListe->SetLargeurColonneParNom(NomColonne(colonne), std::abs(FLargeursCourantes[colonne]));
}

void TListeSelec::SetLibelleRegroupement(const QString& caption) {
  FLabelPar->setText(caption);
  // The label is resized before its geometry is read. QRect::right() is left + width - 1, hence
  // the + 1 in the box's position.
  FLabelPar->adjustSize();
  // The box 3 pixels right of its label.
  FComboBoxTri->move(FLabelPar->geometry().right() + 1 + MettreAEchelle(3), 0);
}

QSize TListeSelec::MesurerTexte(const QString& texte) const { return FListe->CanvasListe().TextExtent(texte); }

int32_t TListeSelec::LargeurTitreColonne(int32_t colonne) const {
  const QString titre = FContenu ? FContenu->GetTitre(const_cast<TListeSelec*>(this), colonne, -1) : QString();
  return MesurerTexte(titre).width() + 2 * PeintresDe(*FListe->Liste()).MargeCellule();
}

// The width that is not column content: one line per shown column, the vertical bar or a small
// constant, and the checkbox column. Four columns with lines of 1 and neither bar nor options give
// 4 + 2 = 6. LargeurNecessaire adds this value and RepartirLargeurs takes it off.
int32_t TListeSelec::LargeurHorsColonnes() const {
  const int32_t trait = FListe->ListLineWidth();
  int32_t l = static_cast<int32_t>(ColonnesMontrees().size()) * trait;
  l += FListe->AscenseurVVisible() ? MetriqueSysteme(SM_CXVSCROLL) + 3 : 2;
  if (AOption(cSelecSansSeparateurColonne)) l -= 1;
  if (AOption(cSelecAvecCheck))
    if (const TAbstractInfoColonne* coche = FListe->Vue().GetColonneParNom(u"Check"_qs)) l += coche->Largeur + trait;
  return l;
}

int32_t TListeSelec::LargeurNecessaire() {
  int32_t l = LargeurHorsColonnes();
  for (const int32_t c : ColonnesMontrees()) l += std::abs(LargeurCourante(c));
  // isHidden() reflects the explicit state, so the panel counts even while the list itself is not
  // on screen yet. The wider of columns and panel decides: 240 against 280 gives 280.
  if (!FPanelTri->isHidden()) {
    FLargeurRegroupement = FComboBoxTri->x() + FComboBoxTri->width();
    l = std::max(l, FLargeurRegroupement);
  } else {
    FLargeurRegroupement = 0;
  }
  return l;
}

int32_t TListeSelec::HauteurNecessaire() {
  const TVueGrille grille = FListe->Vue();
  const int32_t barre = FPanelTri->isHidden() ? 0 : FPanelTri->height();
  int32_t h = FListe->HauteurTotaleLignes() + barre;
  const int32_t fixes = grille.FixedRows();
  // INT32_MAX means no limit, and testing it first keeps the addition of the fixed rows from
  // overflowing. With 52 rows, 2 of them fixed, and a limit of 20, rows 51 down to 22 are taken
  // off.
  if (FNombreLignesMaxHauteur != INT32_MAX)
    for (int32_t row = grille.RowCount() - 1; row >= FNombreLignesMaxHauteur + fixes; --row)
      h -= grille.GetRowHeights(row) + grille.ListLineWidth();
  // Computed once, while it is 0: a later change of FNombreLignesMin has no effect on it until
  // FHauteurMin is 0 again.
  if (FHauteurMin == 0) {
    FHauteurMin = barre + (BarreHorizontale() ? FListe->HauteurAscenseurH() : 0) + HauteurLignesFixes() +
                  FNombreLignesMin * (grille.DefaultRowHeight() + grille.ListLineWidth());
  }
  return std::max(h, FHauteurMin);
}

// Counts the lines that fit in the grid's present height and makes that count both minimum and
// maximum for HauteurNecessaire. With a height of 230, fixed rows of 21, no horizontal bar and
// rows of 20 + 1, 209 / 21 gives 9. The result is at least 2.
int32_t TListeSelec::CalculerLignesVisibles() {
  const TVueGrille grille = FListe->Vue();
  const int32_t barreH = BarreHorizontale() ? FListe->HauteurAscenseurH() - 1 : 0;
  const int32_t n = std::max(2, (FListe->height() - HauteurLignesFixes() - barreH) /
                                    std::max(1, grille.DefaultRowHeight() + grille.ListLineWidth()));
  FNombreLignesMaxHauteur = n;
  FNombreLignesMin = n;
  return n;
}

void TListeSelec::SetHauteurMin(int32_t hauteur) {
  FHauteurMin = hauteur;
  if (height() < hauteur) resize(width(), hauteur);
}

void TListeSelec::SetHauteurMax(int32_t hauteur) { FHauteurMax = std::max(0, hauteur); }

void TListeSelec::SetLargeurMax(int32_t largeur) { FLargeurMax = std::max(0, largeur); }

// Prepares the grid's rows, options and selection, then measures, sizes the list and last
// distributes the columns. A positive hauteur replaces the computed height but stays within the
// limits.
void TListeSelec::AjusterTaille(int32_t hauteur) {
  FPanelTri->setVisible(FComboBoxTri->count() > 0);
  FMiseEnPageEnCours = true;
  // The destructor clears the flag on whichever way the function is left, an exception included.
  struct TFin {
    TListeSelec* l;
    ~TFin() {
      l->FMiseEnPageEnCours = false;
      if (!l->AOption(cSelecSansColorierSelection)) l->FListe->AfficherSelection();
    }
  } fin{this};
  if (AOption(cSelecAvecLigneNouveau)) {
    FListe->SetLibelleCreationCourt(FListe->LibelleCreationCourt());
    FListe->SetLibelleCreationLong(FListe->LibelleCreationLong());
  }
  IInterfaceurListe* interfaceur = FContenu ? FContenu->GetInterfaceur() : nullptr;
  if (FListe->GetInterfaceur() != interfaceur) FListe->SetInterfaceur(interfaceur);
  FListe->SetNombreLignes(FNbLignes);
  if (FNbLignes > 0) AdapterHauteursLignes();
  AppliquerLignesFixes();
  if (AOption(cSelecSansSeparateurColonne))
    FListe->SetOptions(FListe->Options() & ~(goFixedVertLine | goVertLine));
  else
    FListe->SetOptions(FListe->Options() | goFixedVertLine | goVertLine);
  if (!AOption(cSelecAvecCheck)) {
    // The chosen lines are the grid's selection.
    std::vector<int32_t> lignes;
    for (const int32_t l : FCochesUtilisateur) lignes.push_back(l + 1);
    // Under this flag ListeChoixSurSelection returns at once; otherwise it would take the grid's
    // notification for a choice of the user and rebuild FCochesUtilisateur.
    FSelectionParProgramme = true;
    FListe->SetLignesSelectionnees(lignes);
    FSelectionParProgramme = false;
  }
  int32_t w = LargeurNecessaire();
  int32_t h = hauteur > 0 ? hauteur : HauteurNecessaire();
  // The maximum is applied last and wins: a minimum of 200 with a maximum of 150 gives 150.
  h = std::min(FHauteurMax, std::max(FHauteurMin, h));
  w = std::min(FLargeurMax, w);
  if (FConteneur)
    FConteneur->AdapterTaille(FInterface.get(), w, h);
  else
    resize(w, h);
  if (!AOption(cSansAjusterLargeurAuto)) RepartirLargeurs(width(), false, 0);
  FListe->Invalidate();
}

// Columns with a width of 0 or less keep it; the others share the rest in proportion to their
// widths. With 300 available, a kept width of 60 and weights of 100 and 200, 240 is split into 80
// and 160. cadreInclus means that largeur is already free of lines, bar and checkbox column.
void TListeSelec::RepartirLargeurs(int32_t largeur, bool cadreInclus, int32_t largeurMin) {
  if (!FOptionsDefinies) return;
  const std::vector<int32_t> montrees = ColonnesMontrees();
  int64_t fixe = 0;
  int64_t poids = 0;
  for (const int32_t c : montrees) {
    // In manual mode the weights are the current widths, already in scaled pixels; otherwise the
    // declared widths serve, and the kept ones among them still have to be scaled.
    const int32_t source = AOption(cSelecAvecColonnesManuelles) ? LargeurCourante(c) : LargeurDeclaree(c);
    if (source <= 0)
      fixe += AOption(cSelecAvecColonnesManuelles) ? std::abs(source) : MettreAEchelle(std::abs(source));
    else
      poids += source;
  }
  int64_t disponible = largeur - (cadreInclus ? 0 : LargeurHorsColonnes());
  disponible = std::max<int64_t>(disponible, std::max(largeurMin, minimumWidth()) - LargeurHorsColonnes());
  disponible = std::max(disponible, fixe) - fixe;
  if (poids <= 0) return;
  int64_t somme = 0;
  int32_t derniere = -1;
  // The rounding mode belongs to the thread and is put back after the loop, so the loop must be
  // left with break, not return. Under FE_TONEAREST, nearbyint turns 2.5 into 2 and 3.5 into 4.
  const int arrondi = std::fegetround();
  std::fesetround(FE_TONEAREST);
  for (const int32_t c : montrees) {
    const int32_t declaree = LargeurDeclaree(c);
    if (declaree <= 0) continue;
    const int32_t source = AOption(cSelecAvecColonnesManuelles) ? LargeurCourante(c) : declaree;
    // Halves to even.
    int64_t w = static_cast<int64_t>(std::nearbyint(double(disponible) * double(source) / double(poids)));
    if (w < FLargeurColonneMin) break;
    // Rounding up can overshoot: three equal weights over 101 ask for 34 each, and the last is cut
    // to 33.
    if (somme + w > disponible) w = disponible - somme;
    FListe->SetLargeurColonneParNom(NomColonne(c), static_cast<int32_t>(w));
    FLargeursCourantes[c] = static_cast<int32_t>(w);
    somme += w;
    derniere = c;
  }
  std::fesetround(arrondi);
  // Rounding down leaves a remainder, which goes to the recorded width of the last column set:
  // three equal weights over 100 give 33 each, and the last is recorded as 34.
  if (derniere >= 0 && somme != disponible) FLargeursCourantes[derniere] += static_cast<int32_t>(disponible - somme);
}

// The row becomes as high as its highest cell, starting from the height the content asks for.
// Cells are measured at their merged width, so the column widths must be settled first.
void TListeSelec::AdapterHauteurLigne(int32_t ligne) {
  if (!AOption(cSelecAdapterHauteurLignes) || !FContenu) return;
  TOrvaneListe* grille = FListe->Liste();
  TPeintresCellules& peintres = PeintresDe(*grille);
  int32_t h = FContenu->GetHauteurLigne(this, ligne);
  // A group row drawn as a line spans the whole line.
  bool ligneDeCumul = false;
  Cardinal numero = 0;
  if (IInterfaceurListe* interfaceur = FContenu->GetInterfaceur();
      interfaceur && FContenu->GetNumeroDeLigne(ligne, numero)) {
    TypeInfoCumul cumul;
    ligneDeCumul = interfaceur->GetInfosCumul(numero, cumul) &&
                   (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcLigneCustom);
  }
  for (const int32_t c : ColonnesMontrees()) {
    TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, LigneEnLigneListe(ligne), false);
    options.FusionLigneEntiere = ligneDeCumul;
    FContenu->GetOptionsAffichageCellule(this, c, ligne, options);
    if (options.AppliquerHauteurLigneDefaut) continue;
    const int32_t largeur = std::max(1, LargeurCelluleFusionnee(c, options) - options.MargeGauche);
    const QString texte = FContenu->GetTexte(this, c, ligne);
    if (options.FAfficherEnHtml) {
      // An HTML cell is measured by its document at the cell's width.
      if (!FDocumentMesure) FDocumentMesure = std::make_unique<THtmlDocument>();
      FDocumentMesure->SetDefaultFont(peintres.CanvasDessin().Font());
      int32_t largeurMarquee = 0;
      FDocumentMesure->SetHTMLString(ExtraireTexteHTML(texte, largeurMarquee, largeur));
      h = std::max(h, FDocumentMesure->Mesurer(QRect(0, 0, largeur, 1), {}).height() + 2 * peintres.MargeCellule());
    } else {
      h = std::max(h, peintres.HauteurTexteCellule(largeur, texte));
    }
  }
  const int32_t row = LigneEnLigneListe(ligne);
  if (FListe->Vue().GetRowHeights(row) != h) FListe->SetRowHeights(row, h);
}

void TListeSelec::AdapterHauteursLignes() {
  if (!AOption(cSelecAdapterHauteurLignes)) return;
  for (int32_t l = 0; l < FNbLignes; ++l) AdapterHauteurLigne(l);
}

int32_t TListeSelec::LigneEnLigneListe(int32_t ligne) const { return ligne + FListe->FixedRows(); }

// Position of a column in the grid, or -1. Of the displayed columns 4, 7 and 9, column 7 is at 1,
// or at 2 behind a checkbox column.
int32_t TListeSelec::ColonneEnColonneListe(int32_t colonne) const {
  const auto i = std::find(FColonnesAffichees.begin(), FColonnesAffichees.end(), colonne);
  if (i == FColonnesAffichees.end()) return -1;
  return static_cast<int32_t>(i - FColonnesAffichees.begin()) + (AOption(cSelecAvecCheck) ? 1 : 0);
}

// The inverse of ColonneEnColonneListe; the checkbox column and positions past the end give -1.
int32_t TListeSelec::ColonneDeColonneListe(int32_t colonneListe) const {
  const int32_t i = colonneListe - (AOption(cSelecAvecCheck) ? 1 : 0);
  return i >= 0 && i < static_cast<int32_t>(FColonnesAffichees.size()) ? FColonnesAffichees[size_t(i)] : -1;
}

bool TListeSelec::EstLigneCreation(int32_t ligne) const { return AOption(cSelecAvecLigneNouveau) && ligne == -1; }

bool TListeSelec::EstLigneTitre(int32_t ligne) const {
  return ligne < -1 || (ligne == -1 && !AOption(cSelecAvecLigneNouveau));
}

// Grid position of the first displayed column found in FColonnesLignesBas: the third one gives 2,
// or 3 with a checkbox column. Without a match it is the first column after the checkboxes.
int32_t TListeSelec::DecalageLignesBas() const {
  if (FNombreLignesBas <= 0) return 0;
  for (size_t i = 0; i < FColonnesAffichees.size(); ++i)
    if (FColonnesLignesBas.Contains(FColonnesAffichees[i]))
      return static_cast<int32_t>(i) + 1 - (AOption(cSelecAvecCheck) ? 0 : 1);
  return AOption(cSelecAvecCheck) ? 1 : 0;
}

void TListeSelec::DessinerCoche(const QRect& rectangle, TypeEtatCoche etat, bool inactive) {
  TypeCocheSelec coche = csPasDeCoche;
  switch (etat) {
    case cEtatDecoche: coche = inactive ? csCocheVideInactiveAvecCadre : csCocheVideAvecCadre; break;
    case cEtatCoche:
    case cEtatPseudoCoche: coche = inactive ? csCocheVerteInactiveAvecCadre : csCocheVerteAvecCadre; break;
    case cEtatMixte:
    case cEtatPseudoMixte: coche = inactive ? csCocheGriseInactiveAvecCadre : csCocheGriseAvecCadre; break;
  }
  PeintresDe(*FListe->Liste()).DrawStdCoche(rectangle, coche, false);
}

void TListeSelec::SurDessinCelluleTitre(TypeLigneTitre ligne, int32_t colonne, TCanvas& canvas,
                                        const QRect& rectangle) {
  if (FContenu) FContenu->DessinerTitre(this, ligne, colonne, canvas, rectangle);
}

// Loading and saving both take their parts from here when they get negative flags, so that they
// treat the same parts.
int32_t TListeSelec::PartiesPersistance() const {
  int32_t parties = 0;
  // The key button's chooser keeps the leading columns with the order.
  if (FListe->AvecBoutonCle())
    parties |= dpcRangs | dpcVisibilite | dpcValeurLibre;
  else if (FListe->Options() & goColMoving)
    parties |= dpcRangs;
  if (FListe->Options() & goColSizing) parties |= dpcLargeurs;
  if (FColonneTri1 >= 0) parties |= dpcTris;
  if (!FColonnesNiveaux.empty()) parties |= dpcNiveaux;
  // The leading columns, kept with the layout.
  if (!FColonnesNiveaux.empty() || NombreColonnesEnTete() > 0) parties |= dpcValeurLibre;
  return parties;
}

bool TListeSelec::ChargerColonnes(int32_t drapeaux) {
  if (!FPersistance) return false;
  if (drapeaux < 0) drapeaux = PartiesPersistance();
  // Noted before loading: if the layout brings another number of criteria, this number is put back
  // and the list's own criteria are shown in the grid instead.
  const int32_t nombreTris = FListe->NombreTris();
  const bool connue = FListe->ChargerColonnes(FPersistance.get(), drapeaux);
  FListe->SetValeurLibre(std::clamp(FListe->ValeurLibre(), 0, FListe->Vue().NombreColonnes()));
  if (!FColonnesNiveaux.empty() && FListe->NombreNiveaux() != FNombreNiveaux) {
    FListe->SetNombreNiveaux(FNombreNiveaux);
    FListe->SetNiveauCourant(std::min(FListe->NiveauCourant(), FNombreNiveaux));
  }
  if (connue) RelireColonnesDeLaGrille(AOption(cSelecAvecColonnesManuelles));
  if (FColonneTri1 >= 0) {
    if (FListe->NombreTris() == nombreTris) {
      // The criteria by the place of their column in the grid's list.
      if (const int32_t c = NumeroColonneDeNom(FListe->GetNomColonneTri(1)); c >= 0) FColonneTri1 = c;
      FColonneTri2 = NumeroColonneDeNom(FListe->GetNomColonneTri(2));
    } else {
      FListe->SetNombreTris(nombreTris);
    }
    // nullptr here, where ListeChoixSurTrierColonnes passes the list, lets the content tell a
    // loaded sort from one made by the user.
    if (FContenu) FContenu->SurChangementColonnesTri(nullptr, FColonneTri1, FColonneTri2);
    AfficherColonnesTri();
  }
  return connue;
}

void TListeSelec::SauverColonnes(int32_t drapeaux) {
  if (!FPersistance) return;
  if (drapeaux < 0) drapeaux = PartiesPersistance();
  // The columns hidden only for now are saved as shown.
  for (const int32_t c : FColonnesMasqueesPersistance) FListe->SetColonneVisible(NomColonne(c), true);
  FListe->SauverColonnes(FPersistance.get(), drapeaux);
  // Undoes the loop before the save; both must cover the same columns, or the grid would be left
  // showing others than before.
  for (const int32_t c : FColonnesMasqueesPersistance) FListe->SetColonneVisible(NomColonne(c), false);
}

void TListeSelec::RelireColonnesDeLaGrille(bool avecLargeurs) {
  const TColonnesGrille& grille = FListe->Colonnes();
  const QStringList montrees = grille.NomsColonnesAffichees();
  FColonnes.clear();
  FColonnesAffichees.clear();
  FColonnesMasqueesPersistance = FColonnesMasquees;
  for (int32_t i = 0; i < grille.NombreColonnes(); ++i) {
    const TAbstractInfoColonne* info = grille.GetColonneOrdonnee(i);
    if (!info || info->Nom == u"Check"_qs) continue;
    const int32_t c = NumeroColonneDeNom(info->Nom);
    if (c < 0) continue;
    FColonnes.push_back(c);
    if (!montrees.contains(info->Nom)) {
      FColonnesMasqueesPersistance.Remove(c);
    } else if (FColonnesMasquees.Contains(c)) {
      FListe->SetColonneVisible(info->Nom, false);
    } else {
      FColonnesAffichees.push_back(c);
      if (avecLargeurs) FLargeursCourantes[c] = info->Largeur;
    }
  }
  if (FNombreColonnesFixes > 0)
    FListe->SetFixedCols(std::min(FNombreColonnesFixes, static_cast<int32_t>(FColonnesAffichees.size()) - 1));
}

void TListeSelec::AfficherColonnesTri() {
  // Without the sort handler: the criteria are only shown.
  auto gestionnaire = std::move(FListe->SurTrierColonnes);
  FListe->SurTrierColonnes = nullptr;
  // Puts the handler back on leaving, even through an exception.
  struct TRetour {
    TOvSkinListe* l;
    TTrisChangesEvent& g;
    ~TRetour() { l->SurTrierColonnes = std::move(g); }
  } retour{FListe, gestionnaire};
  if (FColonneTri1 >= 0 && EstColonneAffichee(FColonneTri1)) FListe->SetNomColonneTri(1, NomColonne(FColonneTri1));
  if (FColonneTri2 >= 0 && EstColonneAffichee(FColonneTri2)) FListe->SetNomColonneTri(2, NomColonne(FColonneTri2));
}

QRect TListeSelec::RectangleLigne(int32_t ligne) const {
  const int32_t row = LigneEnLigneListe(ligne);
  const int32_t premiere = AOption(cSelecAvecCheck) ? 1 : 0;
  const QRect debut = FListe->RectangleCellule(premiere, row, false);
  const QRect fin = FListe->RectangleCellule(FListe->ColCount() - 1, row, false);
  QRect r(debut.topLeft(), QPoint(fin.right(), debut.bottom()));
  return r.intersected(FListe->Vue().Widget()->rect());
}

// One rectangle per run of adjacent columns, each with the content number of the run's first
// column. What is scrolled off above is not counted: for rows 3 to 6 with row 5 on top, the height
// is that of rows 5 and 6.
std::vector<std::pair<QRect, int32_t>> TListeSelec::RectangleFusion(const std::vector<int32_t>& colonnes,
                                                                    std::pair<int32_t, int32_t> rows) const {
  std::vector<std::pair<QRect, int32_t>> runs;
  const TVueGrille grille = FListe->Vue();
  const int32_t premiereRow = std::max(rows.first, grille.TopRow());
  int32_t hauteur = 0;
  for (int32_t row = premiereRow; row <= rows.second; ++row)
    hauteur += grille.GetRowHeights(row) + grille.ListLineWidth();
  for (const auto& [premiere, derniere] : RunsColonnes(colonnes)) {
    const int32_t debut = std::max(premiere, FListe->GetLeftCol());
    if (debut > derniere) continue;
    const QRect r0 = FListe->RectangleCellule(debut, premiereRow, false);
    int32_t largeur = 0;
    for (int32_t p = debut; p <= derniere; ++p) largeur += grille.GetColWidths(p) + grille.ListLineWidth();
    runs.emplace_back(QRect(r0.left(), r0.top(), largeur - grille.ListLineWidth(), hauteur - grille.ListLineWidth()),
                      ColonneDeColonneListe(premiere));
  }
  return runs;
}

// Covers the whole line, or the run of columns that holds the cell's left edge. If no run fits,
// the cell's own rectangle is returned.
QRect TListeSelec::RectangleCelluleFusionnee(int32_t colonne, int32_t ligne,
                                             const TypeOptionsAffichageCellule& options) const {
  const int32_t row = LigneEnLigneListe(ligne);
  if (options.FusionLigneEntiere) {
    QRect r = RectangleLigne(ligne);
    const TVueGrille grille = FListe->Vue();
    int32_t bas = r.top();
    for (int32_t rw = row; rw <= std::max(row, options.RowsViewAFusionner.second); ++rw)
      bas += grille.GetRowHeights(rw) + grille.ListLineWidth();
    // QRect's bottom is inclusive, hence the - 1. From a top of 40, two rows of 20 with lines of 1
    // reach 82, so the bottom is 80 and the height 41.
    r.setBottom(bas - grille.ListLineWidth() - 1);
    return r;
  }
  std::vector<int32_t> colonnes = options.ColsContenuAFusionner;
  colonnes.push_back(colonne);
  const QRect propre = FListe->RectangleCellule(ColonneEnColonneListe(colonne), row, false);
  for (const auto& [rectangle, premiere] :
       RectangleFusion(colonnes, {row, std::max(row, options.RowsViewAFusionner.second)}))
    if (rectangle.left() <= propre.left() && rectangle.right() >= propre.left()) return rectangle;
  return propre;
}

// Works from the recorded widths alone, without scroll position, unlike RectangleFusion, so
// AdapterHauteurLigne can use it for lines out of view.
int32_t TListeSelec::LargeurCelluleFusionnee(int32_t colonne, const TypeOptionsAffichageCellule& options) const {
  int32_t largeur = 0;
  if (options.FusionLigneEntiere) {
    for (const int32_t c : ColonnesMontrees()) largeur += std::abs(LargeurCourante(c));
    return largeur;
  }
  // The run of adjacent shown columns that holds the cell.
  std::vector<int32_t> colonnes = options.ColsContenuAFusionner;
  colonnes.push_back(colonne);
  const int32_t propre = ColonneEnColonneListe(colonne);
  for (const auto& [premiere, derniere] : RunsColonnes(colonnes)) {
    if (propre < premiere || propre > derniere) continue;
    for (int32_t p = premiere; p <= derniere; ++p) largeur += std::abs(LargeurCourante(ColonneDeColonneListe(p)));
    return largeur;
  }
  // Reached when the column is hidden or not displayed, since RunsColonnes then leaves it out.
  return std::abs(LargeurCourante(colonne));
}

}  // namespace orvane
