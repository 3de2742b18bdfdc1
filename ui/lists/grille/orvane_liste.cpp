#include "ui/lists/grille/orvane_liste_prive.h"

#include "application/skin/gestion_cache_images.h"
#include "application/parametres/options_orvane.h"
#include "foundation/text/normalisation.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "tables/index_xi.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/html/document_html.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QWheelEvent>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace orvane {

namespace {

// Takes the panel's layout lock for a scope (nothing without a panel).
class TVerrouDisposition {
 public:
  explicit TVerrouDisposition(IRelaisPanneauListe* panneau) : FPanneau(panneau) {
    if (FPanneau) FPanneau->BloquerDisposition();
  }
  ~TVerrouDisposition() {
    if (FPanneau) FPanneau->DebloquerDisposition();
  }
  TVerrouDisposition(const TVerrouDisposition&) = delete;
  TVerrouDisposition& operator=(const TVerrouDisposition&) = delete;

 private:
  IRelaisPanneauListe* FPanneau;
};

// Sets a flag for a scope.
class TDrapeauPendant {
 public:
  explicit TDrapeauPendant(bool& drapeau) : FDrapeau(drapeau) { FDrapeau = true; }
  ~TDrapeauPendant() { FDrapeau = false; }
  TDrapeauPendant(const TDrapeauPendant&) = delete;
  TDrapeauPendant& operator=(const TDrapeauPendant&) = delete;

 private:
  bool& FDrapeau;
};

// The pixel height of "0" in the font at that resolution.
int32_t HauteurZero(const QFont& police, int32_t dpi) { return TailleTexte(police, u"0"_qs, dpi).height(); }

// The bitmap of the last grid destroyed: the next grid of that size takes
// it again instead of faulting the pages of a new one in. Main thread only.
QImage& BitmapRendu() {
  static QImage bitmap;
  return bitmap;
}

}  // namespace

TOrvaneListe::Prive::Prive(TOrvaneListe& grille, IRelaisPanneauListe* panneau)
    : FGrille(grille),
      FPanneau(panneau),
      FClavier(grille, grille),
      FSouris(grille, grille),
      FRecherche(grille, grille),
      FExport(grille, grille) {}

TOrvaneListe::Prive::~Prive() = default;

TOrvaneListe::TOrvaneListe(QWidget* parent, IRelaisPanneauListe* panneau)
    : QWidget(parent),
      TControlesDessinesGrille(*this, *this),
      TPeintresCellules(*this, *this),
      TSurvolListe(*this, *this),
      TColonnesGrille(*this),
      TEditionGrille(*this, *this),
      TPoliceGrille(*this, *this),
      TApparenceGrille(*this),
      TCaptureGrille(*this),
      TEspionPeintures(*this, *this),
      d(std::make_unique<Prive>(*this, panneau)) {
  // Every member frees itself: a step that raises leaves nothing behind.
  Construire();
}

void TOrvaneListe::Construire() {
  d->FHintCursor = 2;
  d->FNormalCursor = 0;
  // The tab stop and the double click of a custom control.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The split cursors follow the pointer over the borders.
  setMouseTracking(true);

  FCouleurFond = CouleurFondPanneau();
  FFixedColor = CouleurFondPanneau();
  FCouleurFondNonEditable = FCouleurFond;
  FCouleurLignes = CouleurTrait();
  FCouleurLignesFixes = CouleurTrait();
  {
    IPtr<IGestionSkin> skin;
    AppliquerJeuxCouleurs(TSingletonDictionnaireExtensions::TryGetExtension(skin) && skin
                              ? skin->GetJeuCouleursCourant()
                              : JeuCouleursPredefini(u"NEUTRE"_qs));
  }

  // Fonts: the list font, and its ratio to the default GUI font.
  TPolice parDefaut;
  AppliquerPoliceParDefaut(&parDefaut);
  const int32_t dpi = Resolution();
  const int32_t h0 = HauteurZero(parDefaut.Police, dpi);
  FDPIEchelle = dpi;
  d->FGeometrie.DefaultRowHeight = 18;
  TPolice liste;
  AppliquerPoliceListe(&liste);
  setFont(liste.Police);
  d->FRatioPolice = 1.0;
  if (IndiceTaillePoliceListe() != 0 && h0 > 0) d->FRatioPolice = double(HauteurZero(liste.Police, dpi)) / h0;
  if (d->FRatioPolice != 1.0) d->FGeometrie.DefaultRowHeight = static_cast<int32_t>(std::lround(18 * d->FRatioPolice));

  d->FGeometrie.ColCount = 5;
  d->FGeometrie.RowCount = 5;
  d->FGeometrie.FixedCols = 1;
  d->FGeometrie.FixedRows = 1;
  d->FGeometrie.ListLineWidth = 1;
  d->FVelmoOptions = AvecMultiSelec;
  d->FCelluleDrag = {-1, -1};
  d->FDragDestination = {-1, -1};
  d->FGeometrie.Options = kOptionsListeParDefaut;
  d->FDefaultMinColWidth = 5;
  d->FGeometrie.DefaultColWidth = 64;
  d->FEditable = true;
  d->FGeometrie.Hauteurs.Redimensionner(d->FGeometrie.RowCount, d->FGeometrie.DefaultRowHeight);

  resize(d->FGeometrie.ColCount * d->FGeometrie.DefaultColWidth,
         d->FGeometrie.RowCount * d->FGeometrie.DefaultRowHeight);
  d->FNumerosSelectionnes.Clear();
  d->FGeometrie.TopLeft = {d->FGeometrie.FixedCols, d->FGeometrie.FixedRows};
  d->AjusterBitmap();
}

TOrvaneListe::~TOrvaneListe() { Detruire(); }

void TOrvaneListe::Detruire() {
  d->FDestruction = true;
  if (d->FUtilitaireAffichageColonne) {
    d->SauverDansUtilitaire();
    d->FUtilitaireAffichageColonne->Liberer();
    d->FUtilitaireAffichageColonne = nullptr;
  }
  LibererInterfaceur();
  OublierDocumentsHtml();
  ViderDrawControls();
  FLinkerListBox.reset();
  SupprimerColonnes();
  d->FInstanciateurInfoColonne = nullptr;
  FCanvasCapture.reset();
  d->FCanvasSubstitut.reset();
  d->FCanvasBitmap.reset();
  if (!d->FBitmap.isNull()) BitmapRendu() = std::move(d->FBitmap);
}

// --- Grid model

namespace {
// The kinds of change the deferred-change bracket holds back.
enum TypeChangementDiffere : uint8_t { cdLargeurs = 1, cdHauteurs = 2, cdColonnes = 4 };
}  // namespace

void TOrvaneListe::SetColCount(int32_t nombre) {
  if (nombre == d->FGeometrie.ColCount) return;
  if (nombre == 0)
    d->FGeometrie.FixedCols = 0;
  else if (nombre < 0)
    nombre = 1;
  if (d->FGeometrie.FixedCols >= nombre) d->FGeometrie.FixedCols = std::max(nombre - 1, 0);
  d->FGeometrie.ColCount = nombre;
  if (!d->FGeometrie.Largeurs.empty()) AjusterDimensions(d->FGeometrie.Largeurs, nombre, d->FGeometrie.DefaultColWidth);
  d->FGeometrie.TopLeft.X = std::clamp(d->FGeometrie.TopLeft.X, d->FGeometrie.FixedCols,
                                       std::max(d->FGeometrie.ColCount - 1, d->FGeometrie.FixedCols));
  update();
}

void TOrvaneListe::SetRowCount(int32_t nombre) {
  nombre = std::max(nombre, 1);
  if (nombre == d->FGeometrie.RowCount) return;
  RowCountChanging();
  d->FGeometrie.RowCount = nombre;
  d->FGeometrie.FixedRows = std::min(d->FGeometrie.FixedRows, nombre);
  d->FGeometrie.Hauteurs.Redimensionner(nombre, d->FGeometrie.DefaultRowHeight);
  d->FGeometrie.TopLeft.Y = std::clamp(d->FGeometrie.TopLeft.Y, d->FGeometrie.FixedRows,
                                       std::max(d->FGeometrie.RowCount - 1, d->FGeometrie.FixedRows));
  RowCountChanged();
  update();
}

void TOrvaneListe::SetFixedCols(int32_t nombre) {
  // Kept below the count as SetColCount keeps it: every walk over the fixed
  // columns then stays inside the width table.
  nombre = std::clamp(nombre, 0, std::max(d->FGeometrie.ColCount - 1, 0));
  if (nombre == d->FGeometrie.FixedCols) return;
  d->FGeometrie.FixedCols = nombre;
  InitialiserTopLeft();
  update();
}

void TOrvaneListe::SetFixedRows(int32_t nombre) {
  nombre = std::clamp(nombre, 0, d->FGeometrie.RowCount);
  if (nombre == d->FGeometrie.FixedRows) return;
  d->FGeometrie.FixedRows = nombre;
  InitialiserTopLeft();
  update();
}

void TOrvaneListe::InitialiserTopLeft() {
  const TListCoord coin{d->FGeometrie.FixedCols, d->FGeometrie.FixedRows};
  if (d->FDestruction || d->FGeometrie.TopLeft == coin) return;
  d->FGeometrie.TopLeft = coin;
  MoveCurrent(coin.X, coin.Y, true);
  TopLeftChanged();
  update();
}

void TOrvaneListe::SetDefaultColWidth(int32_t largeur) {
  d->FGeometrie.Largeurs.clear();
  d->FGeometrie.DefaultColWidth = std::max(largeur, d->FDefaultMinColWidth);
  LargeursChangees();
}

void TOrvaneListe::SetDefaultRowHeight(int32_t hauteur) {
  d->FGeometrie.Hauteurs.Vider();
  d->FGeometrie.DefaultRowHeight = hauteur;
  HauteursChangees();
}

void TOrvaneListe::SetDefaultMinColWidth(int32_t largeur) {
  if (largeur == d->FDefaultMinColWidth) return;
  d->FGeometrie.DefaultColWidth = std::max(d->FGeometrie.DefaultColWidth, d->FDefaultMinColWidth);
  // Without a table every column has the default width: one is needed only below the minimum.
  if (d->FGeometrie.Largeurs.empty() && d->FGeometrie.DefaultColWidth < largeur)
    d->FGeometrie.Largeurs.assign(static_cast<size_t>(d->FGeometrie.ColCount), d->FGeometrie.DefaultColWidth);
  d->FDefaultMinColWidth = largeur;
  for (int32_t& l : d->FGeometrie.Largeurs) l = std::max(l, largeur);
  SynchroniserLargeursColonnes();
  update();
}

void TOrvaneListe::SetListLineWidth(int32_t largeur) {
  if (largeur == d->FGeometrie.ListLineWidth) return;
  d->FGeometrie.ListLineWidth = largeur;
  update();
}

void TOrvaneListe::SetOptions(TListOptions options) {
  if (options == d->FGeometrie.Options) return;
  // The selected cells come with the cell selection.
  if ((options & goCellSelect) && !(d->FGeometrie.Options & goCellSelect)) d->FNumerosSelectionnes.Clear();
  if (!(options & goCellSelect) && (d->FGeometrie.Options & goCellSelect)) d->FCellulesSelectionnees.clear();
  d->FGeometrie.Options = options;
  update();
}

void TOrvaneListe::SetVelmoOptions(TVelmoOptions options) {
  if (options == d->FVelmoOptions) return;
  if (options & SansSelection) options &= ~TVelmoOptions(AvecMultiSelec);
  if ((options & AvecCreation) && !(d->FVelmoOptions & AvecCreation) && d->FGeometrie.FixedRows == 0) SetFixedRows(1);
  d->FVelmoOptions = options;
}

void TOrvaneListe::DebuterChangementsDifferes() {
  if (d->FVerrouMiseAJour) return;
  d->FVerrouMiseAJour = true;
  d->FChangementsDifferes = 0;
}

void TOrvaneListe::TerminerChangementsDifferes() {
  const uint8_t changements = d->FVerrouMiseAJour ? d->FChangementsDifferes : 0;
  d->FChangementsDifferes = 0;
  if (!d->FVerrouMiseAJour) return;
  d->FVerrouMiseAJour = false;
  d->AppliquerOuDifferer(changements & (cdLargeurs | cdHauteurs));
  if (changements & cdColonnes) {
    ActualiserColonnes();
    InitialiserTopLeft();
  }
}

void TOrvaneListe::LargeursChangees() { d->AppliquerOuDifferer(cdLargeurs); }

void TOrvaneListe::HauteursChangees() { d->AppliquerOuDifferer(cdHauteurs); }

void TOrvaneListe::Prive::AppliquerOuDifferer(uint8_t changements) {
  if (FVerrouMiseAJour) {
    FChangementsDifferes |= changements;
    return;
  }
  if (changements & cdLargeurs) FGrille.SynchroniserLargeursColonnes();
  if (changements & cdHauteurs) FGrille.RowHeightsChanged();
  FGrille.update();
}

void TOrvaneListe::SynchroniserLargeursColonnes() {
  if (d->FVerrouMiseAJour) return;
  const int32_t n = std::min(d->FGeometrie.ColCount, FColonnesVisibles.Count());
  for (int32_t i = 0; i < n; ++i) {
    TAbstractInfoColonne* c = FColonnesVisibles[i];
    const int32_t largeur = GetColWidths(i);
    if (c->Largeur == largeur) continue;
    c->Largeur = largeur;
    if (d->FPanneau) d->FPanneau->TailleColonneChangee(c->Numero);
  }
  if (d->FPanneau) d->FPanneau->ColWidthsChanged();
}

void TOrvaneListe::SetTopLeft(const TListCoord& cellule) {
  if (cellule == d->FGeometrie.TopLeft) return;
  const TListCoord ancien = d->FGeometrie.TopLeft;
  PreTopLeftChanged(ancien, cellule);
  d->FGeometrie.TopLeft = cellule;
  TopLeftChanged();
  update();
}

int32_t TOrvaneListe::GetColWidths(int32_t col) const { return d->FGeometrie.LargeurColonne(col); }

void TOrvaneListe::SetColWidths(int32_t col, int32_t largeur) {
  if (col < 0 || col >= d->FGeometrie.ColCount) throw EInvalidListOperation(SIndiceGrilleHorsLimites);
  if (d->FGeometrie.Largeurs.empty())
    d->FGeometrie.Largeurs.assign(static_cast<size_t>(d->FGeometrie.ColCount), d->FGeometrie.DefaultColWidth);
  d->FGeometrie.Largeurs[static_cast<size_t>(col)] = std::max(largeur, d->FDefaultMinColWidth);
  LargeursChangees();
}

void TOrvaneListe::SetRowHeights(int32_t row, int32_t hauteur) {
  if (row < 0 || row >= d->FGeometrie.RowCount) throw EInvalidListOperation(SIndiceGrilleHorsLimites);
  d->FGeometrie.Hauteurs.SetHauteur(row, std::max(hauteur, 0), d->FGeometrie.DefaultRowHeight);
  HauteursChangees();
}

Cardinal TOrvaneListe::NumeroArticleDeLigne(int32_t ligne) const {
  if (!d->FInterfaceur || ligne < 1) return 0;
  TIndexComparaison_* index = d->FInterfaceur->GetIndexTri();
  if (Cardinal retenu = 0; d->FExport.ArticleRetenu(ligne, index, retenu)) return retenu;
  return index ? index->NumeroALaPosition(ligne) : 0;
}

// --- Columns

TColonnesGrille::TColonnesGrille(TOrvaneListe& grille) : FGrille(grille) {}

TColonnesGrille::~TColonnesGrille() = default;

int32_t TColonnesGrille::AjouterColonne(TAbstractInfoColonne* colonne) {
  if (!colonne) return FColonnesCreation.Count();
  FColonnesCreation.Add(colonne);
  colonne->Numero = FColonnesCreation.Count();
  colonne->SetListe(&FGrille);
  if (colonne->Largeur == 0 && !colonne->LargeurLuePersistance()) colonne->Largeur = colonne->GetLargeurDefaultAuDPI();
  FColonnesOrdonnees.Add(colonne);
  // A new column is shown whether Autorisee or not.
  FColonnesVisibles.Add(colonne);
  FOrdreColonnes.push_back(colonne->Numero);
  FGrille.ActualiserColonnes();
  return colonne->Numero;
}

void TOrvaneListe::SupprimerColonnes() {
  FColonnesVisibles.Clear();
  FColonnesOrdonnees.Clear();
  FColonnesCreation.Clear();
  FOrdreColonnes.clear();
  if (FNumerosParNom) FNumerosParNom->clear();
  d->FGeometrie.Largeurs.clear();
  d->FGeometrie.ColCount = 0;
  d->FGeometrie.FixedCols = 0;
  d->FGeometrie.TopLeft = {d->FGeometrie.FixedCols, d->FGeometrie.FixedRows};
}

TAbstractInfoColonne* TColonnesGrille::GetColonneAffichee(int32_t col) const {
  if (col < 0 || col >= FColonnesVisibles.Count()) return nullptr;
  return FColonnesVisibles[col];
}

TAbstractInfoColonne* TColonnesGrille::GetColonneOrdonnee(int32_t indice) const {
  if (indice < 0 || indice >= FColonnesOrdonnees.Count()) return nullptr;
  return FColonnesOrdonnees[indice];
}

int32_t TColonnesGrille::GetNumeroColonne(const QString& nom) const {
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNom(nom);
  return c ? c->Numero : -1;
}

int32_t TColonnesGrille::GetNumeroColonneAffichee(int32_t position) const {
  const TAbstractInfoColonne* c = GetColonneAfficheeParPosition(position);
  return c ? c->Numero : -1;
}

int32_t TColonnesGrille::GetNumeroColonneOrdonnee(int32_t rang) const {
  const TAbstractInfoColonne* c = GetColonneOrdonnee(rang - 1);
  return c ? c->Numero : -1;
}

QString TColonnesGrille::GetNomColonne(int32_t numero) const {
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  return c ? c->Nom : QString();
}

QString TColonnesGrille::GetNomColonneAffichee(int32_t position) const {
  const TAbstractInfoColonne* c = GetColonneAfficheeParPosition(position);
  return c ? c->Nom : QString();
}

int32_t TColonnesGrille::GetRangColonneParNumero(int32_t numero) const {
  const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNumero(numero);
  return c ? FColonnesOrdonnees.IndexOf(c) + 1 : -1;
}

int32_t TColonnesGrille::GetPositionAffichageColonne(int32_t numero) const {
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  return c ? FColonnesVisibles.IndexOf(c) + 1 : -1;
}

bool TColonnesGrille::ColonneAffichee(const QString& nom) const { return FColonnesVisibles.GetByNom(nom) != nullptr; }

bool TColonnesGrille::ColonneAfficheeParNumero(int32_t numero) const {
  return FColonnesVisibles.GetByNumero(numero) != nullptr;
}

QString TColonnesGrille::GetNomColonneSousX(int32_t x) const {
  const int32_t n = FColonnesVisibles.Count();
  if (x < 0 || n == 0) return {};
  int64_t somme = 0;
  for (int32_t i = 0; i < n; ++i) {
    somme += FGrille.GetColWidths(i) + FGrille.Geometrie().ListLineWidth;
    if (somme >= x) return FColonnesVisibles[i]->Nom;
  }
  return FColonnesVisibles[n - 1]->Nom;
}

int32_t TColonnesGrille::GetXColonne(const QString& nom) const {
  int32_t x = FGrille.Geometrie().ListLineWidth;
  for (int32_t i = 0; i < FColonnesVisibles.Count() && FColonnesVisibles[i]->Nom != nom; ++i)
    x += FGrille.GetColWidths(i) + FGrille.Geometrie().ListLineWidth;
  return x;
}

int32_t TColonnesGrille::GetLargeurColonne(int32_t numero) const {
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  return c ? c->Largeur : FGrille.GetColWidths(numero - 1);
}

void TColonnesGrille::SetLargeurColonne(int32_t numero, int32_t largeur) {
  TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  if (!c) return;
  c->Largeur = largeur;
  const int32_t col = FColonnesVisibles.IndexOf(c);
  if (col >= 0 && col < FGrille.Geometrie().ColCount) FGrille.SetColWidths(col, largeur);
}

int32_t TColonnesGrille::GetLargeurColonneParNom(const QString& nom) const {
  const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNom(nom);
  return c ? c->Largeur : FGrille.GetColWidths(0);
}

void TColonnesGrille::SetLargeurColonneParNom(const QString& nom, int32_t largeur) {
  if (const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNom(nom)) SetLargeurColonne(c->Numero, largeur);
}

void TColonnesGrille::SetColonneVisible(const QString& nom, bool visible) {
  if (const TAbstractInfoColonne* c = FColonnesCreation.GetByNom(nom)) SetColonneVisibleParNumero(c->Numero, visible);
}

void TColonnesGrille::SetColonneVisibleParNumero(int32_t numero, bool visible) {
  TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  if (!c || ColonneAfficheeParNumero(numero) == visible) return;
  if (visible) {
    if (!c->Autorisee) return;
    FColonnesVisibles.Add(c);
    ActualiserOrdreColonnesAffichees();
  } else {
    if (c->ToujoursVisible) return;
    FColonnesVisibles.Delete(FColonnesVisibles.IndexOf(c));
  }
  FGrille.ActualiserColonnes();
}

int32_t TColonnesGrille::GetRangColonne(const QString& nom) const {
  const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNom(nom);
  return c ? FColonnesOrdonnees.IndexOf(c) + 1 : -1;
}

void TColonnesGrille::SetRangColonne(int32_t numero, int32_t rang) {
  if (rang <= 0) return;
  const TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numero);
  if (!c) return;
  const int32_t de = FColonnesOrdonnees.IndexOf(c);
  const int32_t vers = std::min(rang - 1, FColonnesOrdonnees.Count() - 1);
  if (de < 0 || de == vers) return;
  FColonnesOrdonnees.Move(de, vers);
  ActualiserOrdreColonnesAffichees();
  FGrille.ActualiserColonnes();
}

void TColonnesGrille::DeplacerColonne(const QString& nom, int32_t rang) {
  const TAbstractInfoColonne* c = FColonnesOrdonnees.GetByNom(nom);
  if (c && c->Numero > 0) SetRangColonne(c->Numero, rang);
}

void TColonnesGrille::SetOrdreColonnes(std::span<const int32_t> numeros, std::span<const bool> visibles) {
  if (numeros.size() != visibles.size()) return;
  FColonnesOrdonnees.Clear();
  FColonnesVisibles.Clear();
  for (size_t i = 0; i < numeros.size(); ++i) {
    TAbstractInfoColonne* c = FColonnesCreation.GetByNumero(numeros[i]);
    if (!c) continue;
    FColonnesOrdonnees.Add(c);
    if (visibles[i]) FColonnesVisibles.Add(c);
  }
  FGrille.ActualiserColonnes();
}

void TColonnesGrille::SetOrdreSaisieCreation(int32_t numero, int32_t rang) {
  if (rang >= 1 && static_cast<size_t>(rang) <= FOrdreColonnes.size())
    FOrdreColonnes[static_cast<size_t>(rang - 1)] = numero;
}

void TColonnesGrille::ActualiserOrdreColonnesAffichees() {
  std::vector<TAbstractInfoColonne*> affichees;
  affichees.reserve(static_cast<size_t>(FColonnesVisibles.Count()));
  for (TAbstractInfoColonne* c : FColonnesOrdonnees.Items())
    if (FColonnesVisibles.IndexOf(c) >= 0 && c->Autorisee) affichees.push_back(c);
  FColonnesVisibles.Clear();
  for (TAbstractInfoColonne* c : affichees) FColonnesVisibles.Add(c);
}

void TOrvaneListe::ColonneDeplacee(int32_t depuis, int32_t vers) {
  const int32_t n = FColonnesVisibles.Count();
  if (depuis >= 0 && depuis < n && vers >= 0 && vers < n) {
    TAbstractInfoColonne* c = FColonnesVisibles[depuis];
    const int32_t rangCible = FColonnesOrdonnees.IndexOf(FColonnesVisibles[vers]);
    const int32_t rang = FColonnesOrdonnees.IndexOf(c);
    if (rang >= 0 && rangCible >= 0) {
      FColonnesVisibles.Move(depuis, vers);
      FColonnesOrdonnees.Move(rang, rangCible);
    }
  }
  update();
  if (d->FPanneau) d->FPanneau->ColumnMoved(depuis, vers);
}

QStringList TColonnesGrille::NomsColonnesAffichees() const {
  QStringList noms;
  for (const TAbstractInfoColonne* c : FColonnesVisibles.Items()) noms.append(c->Nom);
  return noms;
}

void TOrvaneListe::ActualiserColonnes() {
  InvaliderInfosCellules();
  const int32_t n = FColonnesVisibles.Count();
  d->FGeometrie.ColCount = n;
  d->FGeometrie.FixedCols = std::min(d->FGeometrie.FixedCols, n);
  d->FGeometrie.TopLeft.X = std::max(d->FGeometrie.TopLeft.X, d->FGeometrie.FixedCols);
  if (d->FVerrouMiseAJour) {
    d->FChangementsDifferes |= cdColonnes;
    return;
  }
  // No table while every column has the default width.
  const bool parDefaut =
      std::all_of(FColonnesVisibles.Items().begin(), FColonnesVisibles.Items().end(),
                  [this](const TAbstractInfoColonne* c) { return c->Largeur == d->FGeometrie.DefaultColWidth; });
  d->FGeometrie.Largeurs.clear();
  if (!parDefaut) {
    d->FGeometrie.Largeurs.assign(static_cast<size_t>(n), d->FGeometrie.DefaultColWidth);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t largeur = FColonnesVisibles[i]->Largeur;
      d->FGeometrie.Largeurs[static_cast<size_t>(i)] =
          largeur > 0 ? std::max(largeur, d->FDefaultMinColWidth) : d->FGeometrie.DefaultColWidth;
    }
  }
  // The panel hears of widths only when a column's differs from its grid width.
  for (int32_t i = 0; i < n; ++i) {
    if (FColonnesVisibles[i]->Largeur != GetColWidths(i)) {
      SynchroniserLargeursColonnes();
      break;
    }
  }
  update();
}

// --- Super-columns

void TColonnesGrille::SetSurColonne(const QString& nom, Cardinal numero, int32_t ligne) {
  if (!FNumerosParNom) FNumerosParNom = std::make_unique<QHash<QString, Cardinal>>();
  FNumerosParNom->insert(CleSurColonne(ligne, nom), numero);
  FGrille.ActualiserColonnes();
}

Cardinal TColonnesGrille::GetSurColonne(const QString& nom, int32_t ligne) const {
  return FNumerosParNom ? FNumerosParNom->value(CleSurColonne(ligne, nom), 0) : 0;
}

void TColonnesGrille::SetLibelleSurColonne(int32_t numero, const QString& libelle) {
  if (!FNomsParNumero) FNomsParNumero = std::make_unique<QHash<int32_t, QString>>();
  FNomsParNumero->insert(numero, libelle);
}

std::optional<QString> TColonnesGrille::LibelleSurColonne(int32_t numero) const {
  if (!FNomsParNumero) return std::nullopt;
  const auto it = FNomsParNumero->constFind(numero);
  if (it == FNomsParNumero->cend()) return std::nullopt;
  return *it;
}

Cardinal TColonnesGrille::CalculerRectSurColonne(const QString& nom, int32_t position, QRect& rectangle, int32_t ligne,
                                                 bool etirerToujours, bool visiblesSeulement) const {
  int32_t largeurFixes = 0;
  for (int32_t n = 1; n <= FGrille.Geometrie().FixedCols; ++n) largeurFixes += GetLargeurColonne(n);
  const int32_t trait = FGrille.Geometrie().ListLineWidth;
  if (!FNumerosParNom) return 0;
  const Cardinal numero = GetSurColonne(nom, ligne);
  const auto memeSurColonne = [&](int32_t p) {
    const TAbstractInfoColonne* c = GetColonneAfficheeParPosition(p);
    return c && GetSurColonne(GetNomColonne(c->Numero), ligne) == numero;
  };
  if (numero != 0) {
    int32_t dernier = 0;
    for (int32_t p = position - 1; p >= 1; --p) {
      dernier = GetNumeroColonneAffichee(p);
      if (!memeSurColonne(p)) break;
      rectangle.setLeft(rectangle.left() - (FGrille.GetColWidths(p - 1) + trait));
    }
    if (FGrille.Geometrie().FixedCols > 0 && dernier >= FGrille.Geometrie().FixedCols &&
        rectangle.left() < largeurFixes)
      rectangle.setLeft(FGrille.Geometrie().FixedCols * trait + largeurFixes);
    const int32_t derniere = visiblesSeulement ? NombreColonnesVisibles() : FGrille.Geometrie().ColCount;
    for (int32_t p = position + 1; p <= derniere && memeSurColonne(p); ++p)
      rectangle.setRight(rectangle.right() + FGrille.GetColWidths(p - 1) + trait);
    return numero;
  }
  const int32_t creation = (FGrille.VelmoOptions() & AvecCreation) ? 1 : 0;
  const int32_t derniereTitre = FGrille.Geometrie().FixedRows - 1 - creation;
  int32_t derniereUtilisee = -1;
  for (int32_t r = 0; r <= derniereTitre; ++r)
    if (GetSurColonne(nom, r) != 0) derniereUtilisee = r;
  if ((!etirerToujours && derniereUtilisee >= 0) || derniereUtilisee >= ligne) return 0;
  for (int32_t r = derniereUtilisee + 1; r < ligne; ++r)
    rectangle.setTop(rectangle.top() - (FGrille.GetRowHeights(r) + trait));
  // The rows covered below, by their own heights.
  for (int32_t r = ligne + 1; r <= derniereTitre; ++r)
    rectangle.setBottom(rectangle.bottom() + FGrille.GetRowHeights(r) + trait);
  return 0;
}

int32_t TColonnesGrille::NombreColonnesVisibles() const {
  return FGrille.Geometrie().NombreColonnesVisibles(FGrille.width());
}

// --- Canvases and bitmap

TCanvas TOrvaneListe::CanvasDessin() {
  if (FCanvasCapture) return *FCanvasCapture;
  if (d->FCanvasSubstitut) return *d->FCanvasSubstitut;
  d->AjusterBitmap();
  if (!d->FCanvasBitmap) {
    d->FCanvasBitmap.emplace(&d->FBitmap);
    d->FCanvasBitmap->SetFont(PoliceCanvas());
  }
  return *d->FCanvasBitmap;
}

QFont TOrvaneListe::PoliceCanvas() const {
  QFont police = font();
  police.setBold(false);
  police.setItalic(false);
  police.setUnderline(false);
  police.setStrikeOut(false);
  return police;
}

int32_t TOrvaneListe::Resolution() const { return FResolutionCapture > 0 ? FResolutionCapture : CurrentPPI(this); }

int32_t TOrvaneListe::LargeurZero() const { return TailleTexte(PoliceCanvas(), u"0"_qs, Resolution()).width(); }

void TOrvaneListe::Prive::AjusterBitmap(int32_t largeur) {
  const qreal ratio = FGrille.devicePixelRatioF();
  const int32_t client = std::max(1, static_cast<int32_t>(std::ceil(FGrille.width() * ratio)));
  const int32_t voulue = std::max(client, static_cast<int32_t>(std::ceil(largeur * ratio)));
  const int32_t hauteur = std::max(1, static_cast<int32_t>(std::ceil(FGrille.height() * ratio)));
  if (FBitmap.height() == hauteur && FBitmap.devicePixelRatio() == ratio &&
      (largeur > 0 ? FBitmap.width() == voulue : FBitmap.width() >= client))
    return;
  const QSize taille(voulue, hauteur);
  // The bitmap's painter ends before its picture changes.
  FCanvasBitmap.reset();
  QImage& rendu = BitmapRendu();
  if (rendu.size() == taille && rendu.format() == QImage::Format_ARGB32_Premultiplied)
    FBitmap = std::exchange(rendu, QImage());
  else
    FBitmap = QImage(taille, QImage::Format_ARGB32_Premultiplied);
  FBitmap.setDevicePixelRatio(ratio);
  FBitmap.fill(CouleurQt(FGrille.FCouleurFond));
}

void TOrvaneListe::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  d->AjusterBitmap();
}

// --- Display table

void TOrvaneListe::SetInterfaceur(IInterfaceurListe* interfaceur) {
  // Held for the call: detaching below may drop the last other reference.
  const IPtr<IInterfaceurListe> garde(interfaceur);
  if (d->FInterfaceur) LibererInterfaceur();
  d->FInterfaceur = garde;
  if (!d->FInterfaceur) return;
  d->FInterfaceur->SetSurModification([this](std::span<const Cardinal> numeros, TypeGenreModificationXi genre) {
    d->SurModificationTable(numeros, genre);
  });
  d->FInterfaceur->SetSurDestruction([this](TCustomXi*) { d->SurLiberationTable(); });
  d->FInterfaceur->SetDrawControlManager(static_cast<IDrawControlManager*>(this));
  if (d->FPanneau) d->FPanneau->RafraichirLibellesTri();
}

void TOrvaneListe::LibererInterfaceur() {
  if (!d->FInterfaceur) return;
  d->FInterfaceur->SetDrawControlManager(nullptr);
  d->FInterfaceur->SetSurModification({});
  d->FInterfaceur->SetSurDestruction({});
  d->FInterfaceur = nullptr;
}

void TOrvaneListe::Prive::SurLiberationTable() {
  if (FUtilitaireAffichageColonne) SauverDansUtilitaire();
  FGrille.LibererInterfaceur();
}

void TOrvaneListe::Prive::SurModificationTable(std::span<const Cardinal>, TypeGenreModificationXi genre) {
  FGrille.InvaliderInfosCellules();
  if (!FPanneau || !FPanneau->BarreRechercheAffichee()) return;
  if (genre == gmxModification) {
    if (!FPanneau->TexteRecherche().isEmpty()) FPanneau->ActiverRechercherEncore();
  } else {
    FPanneau->FermerRecherche();
  }
}

// --- Relays

void TOrvaneListe::DropInfos(TDragControlOrvane* drag, TDropTargetInfo cible) {
  if (d->FPanneau) d->FPanneau->DropInfos(drag, cible, d->FCelluleDrag, d->FDragDestination);
}

bool TOrvaneListe::SelectCell(int32_t col, int32_t row) {
  return d->FPanneau ? d->FPanneau->SelectCell(col, row) : true;
}

void TOrvaneListe::TopLeftChanged() {
  if (d->FPanneau) d->FPanneau->TopLeftChanged();
}

void TOrvaneListe::RowCountChanging() {
  if (d->FPanneau) d->FPanneau->RowCountChanging();
}

void TOrvaneListe::RowCountChanged() {
  if (d->FPanneau) d->FPanneau->RowCountChanged();
}

void TOrvaneListe::PreTopLeftChanged(const TListCoord& ancien, const TListCoord& nouveau) {
  if (d->FPanneau) d->FPanneau->PreTopLeftChanged(ancien, nouveau);
}

bool TOrvaneListe::AvecEdition() { return (d->FVelmoOptions & (AvecCreation | AvecModification)) != 0; }

bool TOrvaneListe::Creation() { return d->FPanneau ? d->FPanneau->SurCreation() : false; }

void TOrvaneListe::Modification() {
  {
    const TDrapeauPendant notification(d->FNotificationEnCours);
    if (d->FPanneau) d->FPanneau->SurModification();
  }
  update();
}

void TOrvaneListe::Suppression() {
  {
    const TDrapeauPendant notification(d->FNotificationEnCours);
    if (d->FPanneau) d->FPanneau->SurSuppression();
  }
  update();
}

void TOrvaneListe::RowHeightsChanged() {
  if (d->FPanneau) d->FPanneau->RowHeightsChanged();
}

bool TOrvaneListe::RequeteCreation(const TListCoord& cellule) {
  if (!(d->FVelmoOptions & AvecCreation) || cellule.Y != d->FGeometrie.FixedRows - 1) return false;
  if (!d->FPanneau) return true;
  if (d->FPanneau->BarreRechercheAffichee()) return false;
  return d->FPanneau->SurRequeteCreation(cellule);
}

bool TOrvaneListe::RequeteModification(const TListCoord& cellule) {
  if (!(d->FVelmoOptions & AvecModification)) return false;
  return d->FPanneau ? d->FPanneau->SurRequeteModification(cellule) : true;
}

bool TOrvaneListe::RequeteSuppression(const TListCoord& cellule) {
  if (!(d->FVelmoOptions & AvecSuppression)) return false;
  if (cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount) return false;
  if (cellule.X < d->FGeometrie.FixedCols && !(d->FVelmoOptions & AvecSelectionFixedCol)) return false;
  return d->FPanneau ? d->FPanneau->SurRequeteSuppression(cellule) : true;
}

bool TOrvaneListe::RequeteDeplacement(const TListCoord& cellule) {
  if (!(d->FVelmoOptions & AvecDragDrop) || cellule.Y < d->FGeometrie.FixedRows || cellule.X < d->FGeometrie.FixedCols)
    return false;
  return d->FPanneau ? d->FPanneau->SurRequeteDeplacement(cellule) : true;
}

int32_t TOrvaneListe::Selectabilite(const TListCoord& cellule, bool testColonneFixe, std::optional<Cardinal> connu) {
  if (d->FVelmoOptions & SansSelection) return 0;
  if (cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount) return 0;
  if (GetRowHeights(cellule.Y) == 0) return 0;
  if (testColonneFixe && cellule.X < d->FGeometrie.FixedCols && !(d->FVelmoOptions & AvecSelectionFixedCol)) return 0;
  if (d->FInterfaceur) {
    const Cardinal numero = connu ? *connu : NumeroArticleDeLigne(LigneDeRow(cellule.Y));
    TypeInfoCumul infos;
    if (numero != 0 && d->FInterfaceur->GetInfosCumul(numero, infos))
      return (infos.OptionsCumul & ocSelectionnable) != 0 ? 1 : 0;
  }
  return -1;
}

bool TOrvaneListe::EstSelectionnable(const TListCoord& cellule, bool testColonneFixe) {
  return Selectabilite(cellule, testColonneFixe) != 0;
}

bool TOrvaneListe::RequeteSelection(const TListCoord& cellule, bool testColonneFixe, std::optional<Cardinal> numero) {
  const int32_t selectabilite = Selectabilite(cellule, testColonneFixe, numero);
  if (selectabilite >= 0) return selectabilite == 1;
  return d->FPanneau ? d->FPanneau->SurRequeteSelection(cellule) : true;
}

void TOrvaneListe::DragInfos(TDragControlOrvane* drag, TDragState etat) {
  if (d->FPanneau) d->FPanneau->DragInfos(drag, etat, d->FCelluleDrag, d->FDragDestination);
}

void TOrvaneListe::SupprimerSelection() {
  if (d->FNumerosSelectionnes.IsEmpty()) return;
  const TListCoord cellule{d->FGeometrie.FixedCols,
                           RowDeLigne(static_cast<int32_t>(d->FNumerosSelectionnes.GetValue(0)))};
  if (RequeteSuppression(cellule)) Suppression();
}

// --- Column layout

void TOrvaneListe::SauverColonnes(IPersistanceColonnes* persistance, int32_t drapeaux) {
  if (!persistance) return;
  persistance->DefinirLargeurReference(LargeurZero());
  const TypeSensTris sens = d->FInterfaceur ? d->FInterfaceur->GetSensTris() : TypeSensTris{1, 1};
  const auto& colonnes = FColonnesOrdonnees.Items();
  for (size_t p = 0; p < colonnes.size(); ++p) {
    TAbstractInfoColonne* c = colonnes[p];
    if ((drapeaux & dpcLargeurs) && (d->FGeometrie.Options & goColSizing))
      persistance->EcrireLargeur(c->Nom, c->Largeur, c->LargeurMM);
    if ((drapeaux & dpcRangs) && !d->FUtilitaireAffichageColonne)
      persistance->EcrireRang(c->Nom, static_cast<int32_t>(p) + 1);
    if (drapeaux & dpcVisibilite) persistance->EcrireVisibilite(c->Nom, ColonneAffichee(c->Nom));
    if (drapeaux & dpcAutorisee) persistance->EcrireAutorisee(c->Nom, c->Autorisee);
    if (drapeaux & dpcEditable) persistance->EcrireEditable(c->Nom, c->GetEditable());
    if (drapeaux & dpcTris) {
      const int32_t critere = d->FPanneau ? d->FPanneau->CritereTri(c->Nom) : -1;
      const bool trie = critere >= 1;
      const int8_t direction = (trie && critere <= 2 && sens[static_cast<size_t>(critere - 1)] == -1) ? -1 : 1;
      persistance->EcrireTri(c->Nom, trie, trie ? critere : -1, d->FInterfaceur != nullptr, direction);
    }
  }
  if (drapeaux & dpcValeurLibre) persistance->EcrireValeurLibre(d->FPanneau ? d->FPanneau->ValeurLibre() : 0);
  if (drapeaux & dpcNiveaux)
    persistance->EcrireNiveaux(d->FNombreNiveaux, d->FPanneau ? d->FPanneau->NiveauCourant() : 0);
}

void TOrvaneListe::Prive::SauverDansUtilitaire() {
  IPtr<IPersistanceColonnes> persistance;
  if (!FUtilitaireAffichageColonne->GetPersistance(persistance) || !persistance) return;
  QStringList noms;
  for (const TAbstractInfoColonne* c : FGrille.FColonnesOrdonnees.Items()) noms.append(c->Nom);
  QStringList nomsService;
  FUtilitaireAffichageColonne->GetNomsColonnes(nomsService);
  qsizetype curseur = -1;
  for (const QString& nom : nomsService) {
    const qsizetype i = noms.indexOf(nom);
    if (i < 0) {
      noms.insert(++curseur, nom);
    } else if (i > curseur) {
      curseur = i;
    }
  }
  for (qsizetype i = 0; i < noms.size(); ++i) persistance->EcrireRang(noms[i], static_cast<int32_t>(i) + 1);
  FGrille.SauverColonnes(persistance.get(),
                         dpcRangs | dpcLargeurs | dpcVisibilite | dpcTris | dpcValeurLibre | dpcNiveaux);
}

void TOrvaneListe::AppliquerChoixColonnes(std::vector<std::pair<QString, bool>>& colonnes) {
  if (d->FGeometrie.FixedCols > 0) {
    auto affichees =
        static_cast<int32_t>(std::count_if(colonnes.begin(), colonnes.end(), [](const auto& c) { return c.second; }));
    for (auto& c : colonnes) {
      if (affichees >= d->FGeometrie.FixedCols) break;
      if (!c.second) {
        c.second = true;
        ++affichees;
      }
    }
  }
  bool change = false;
  {
    const TVerrouDisposition verrou(d->FPanneau);
    for (size_t p = 0; p < colonnes.size(); ++p) {
      const QString& nom = colonnes[p].first;
      const bool visible = colonnes[p].second;
      const auto rangVoulu = static_cast<int32_t>(p) + 1;
      if (!change && ColonneAffichee(nom) != visible) change = true;
      SetColonneVisible(nom, visible);
      const int32_t rang = GetRangColonne(nom);
      if (rang != -1) {
        if (rang != rangVoulu) {
          DeplacerColonne(nom, rangVoulu);
          if (d->FPanneau) d->FPanneau->ColumnMoved(rang - 1, rangVoulu - 1);
        }
        continue;
      }
      TAbstractInfoColonne* c = nullptr;
      if (d->FInstanciateurInfoColonne && d->FUtilitaireAffichageColonne)
        c = d->FInstanciateurInfoColonne->CreerInfoColonne(nom, d->FUtilitaireAffichageColonne.get(), this);
      if (!c) {
        qInfo().noquote() << u"Colonne « %1 » inconnue de la liste : laissée hors du choix"_qs.arg(nom);
        continue;
      }
      c->SetEditable(c->GetEditable() && d->FUtilitaireAffichageColonne->EstEditable(nom));
      c->LargeurMM = d->FUtilitaireAffichageColonne->LargeurMM(nom);
      if (c->Numero == 0) AjouterColonne(c);
      SetColonneVisibleParNumero(c->Numero, visible);
      DeplacerColonne(nom, rangVoulu);
    }
  }
  if (!change || !d->FInterfaceur) return;
  if (const TSurChangementColonnes surChangement = d->FInterfaceur->GetSurChangementColonnes())
    surChangement(NomsColonnesAffichees());
}

void TOrvaneListe::CalculerInfosDessin(TypeInfosDessinGrille& infos) {
  CalculerInfosDessinXY(infos, width(), height());
}

void TOrvaneListe::CalculerInfosDessinXY(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) {
  RemplirInfosDessin(infos, largeur, hauteur, true);
}

void TOrvaneListe::Prive::RemplirLimites(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) const {
  FGeometrie.RemplirLimites(infos, largeur, hauteur);
}

void TOrvaneListe::RemplirInfosDessin(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur,
                                      bool placerColonnes) const {
  if (!placerColonnes) {
    d->FGeometrie.RemplirInfosDessin(infos, largeur, hauteur);
    return;
  }
  d->FGeometrie.RemplirInfosDessin(infos, largeur, hauteur, [&](int32_t col, int32_t x) {
    if (TAbstractInfoColonne* c = GetColonneAffichee(col))
      c->SetDisplayRect(RectBornes(x, 0, static_cast<int64_t>(x) + GetColWidths(col), hauteur));
  });
}

TListCoord TOrvaneListe::CelluleSousPoint(int32_t x, int32_t y, const TypeInfosDessinGrille& infos) const {
  return d->FGeometrie.CelluleSousPoint(x, y, infos);
}

TListCoord TOrvaneListe::MouseCoord(int32_t x, int32_t y) const {
  TypeInfosDessinGrille infos;
  d->RemplirLimites(infos, width(), height());
  return CelluleSousPoint(x, y, infos);
}

QRect TOrvaneListe::BoxRect(int32_t gauche, int32_t haut, int32_t droite, int32_t bas, bool visibleSeulement) const {
  return d->FGeometrie.BoxRect(gauche, haut, droite, bas, visibleSeulement, width(), height());
}

QRect TOrvaneListe::CellRectEcran(int32_t col, int32_t row, bool visibleSeulement) const {
  const QRect rectangle = CellRect(col, row, visibleSeulement);
  return rectangle.isNull() ? rectangle : rectangle.translated(mapToGlobal(QPoint(0, 0)));
}

TListCoord TOrvaneListe::CalcMaxTopLeft(const TListCoord& cellule, const TypeInfosDessinGrille& infos) const {
  return d->FGeometrie.CalcMaxTopLeft(cellule, infos);
}

TListCoord TOrvaneListe::TaillePage(const TypeInfosDessinGrille& infos) const {
  return d->FGeometrie.TaillePage(infos);
}

void TOrvaneListe::BornerCoordonnee(TListCoord& cellule, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  TGeometrieListe::BornerCoordonnee(cellule, minX, minY, maxX, maxY);
}

void TOrvaneListe::RendreVisible(TListCoord cellule) {
  cellule.X = std::max(cellule.X, d->FGeometrie.FixedCols);
  cellule.Y = std::max(cellule.Y, d->FGeometrie.FixedRows);
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  const bool colonneEntiere = cellule.X >= d->FGeometrie.TopLeft.X && cellule.X <= infos.DerniereColonneEntiere;
  const bool ligneEntiere = cellule.Y >= d->FGeometrie.TopLeft.Y && cellule.Y <= infos.DerniereLigneEntiere;
  if (colonneEntiere && ligneEntiere) return;
  update();
  const TListCoord maximal = CalcMaxTopLeft(cellule, infos);
  TListCoord coin = d->FGeometrie.TopLeft;
  if (cellule.X < d->FGeometrie.TopLeft.X)
    coin.X = cellule.X;
  else if (cellule.X > infos.DerniereColonneEntiere)
    coin.X = maximal.X;
  if (cellule.Y < d->FGeometrie.TopLeft.Y)
    coin.Y = cellule.Y;
  else if (cellule.Y > infos.DerniereLigneEntiere)
    coin.Y = maximal.Y;
  MoveTopLeft(coin.X, coin.Y);
}

void TOrvaneListe::MoveCurrent(int32_t col, int32_t row, bool deplacerAncre) {
  if (col < 0 || row < 0 || col >= d->FGeometrie.ColCount || row >= d->FGeometrie.RowCount) return;
  if (!SelectCell(col, row)) return;
  d->FCurrent = {col, row};
  if (deplacerAncre || !(d->FGeometrie.Options & goRangeSelect)) {
    d->FAnchor = d->FCurrent;
    // Without cell selection a selection spans whole rows.
    if (!(d->FGeometrie.Options & goCellSelect)) d->FAnchor.X = d->FGeometrie.ColCount - 1;
  }
}

void TOrvaneListe::DeplacerCourantEtCliquer(int32_t col, int32_t row, bool deplacerAncre) {
  MoveCurrent(col, row, deplacerAncre);
  Click();
}

void TOrvaneListe::MoveTopLeft(int32_t gauche, int32_t haut) {
  const TListCoord ancien = d->FGeometrie.TopLeft;
  if (ancien == TListCoord{gauche, haut}) return;
  d->FGeometrie.TopLeft = {gauche, haut};
  PreTopLeftChanged(ancien, d->FGeometrie.TopLeft);
  update();
  TopLeftChanged();
}

TAbstractInfoColonne* TOrvaneListe::ColonneSousX(int32_t x) const {
  for (int32_t i = 0; i < FColonnesVisibles.Count(); ++i) {
    TAbstractInfoColonne* c = FColonnesVisibles[i];
    const QRect& r = c->DisplayRect();
    if (!r.isNull() && x >= r.left() && x <= r.right() + 1) return c;
  }
  return nullptr;
}

int32_t TOrvaneListe::LimiteDroiteVisible(const TypeInfosDessinGrille& infos) const {
  return d->FGeometrie.LimiteDroiteVisible(infos);
}

int32_t TOrvaneListe::BasTitres(const TypeInfosDessinGrille& infos) const {
  int32_t bas = infos.LimiteFixeV - infos.LargeurTraitV;
  if (RowCreation() >= 0) bas -= GetRowHeights(RowCreation()) + infos.LargeurTraitV;
  return bas;
}

void TOrvaneListe::EtatDimensionnement(int32_t x, int32_t y, TypeEtatGrille& etat, int32_t& numero, int32_t& position,
                                       int32_t& decalage, TypeInfosDessinGrille& infos) const {
  etat = TypeEtatGrille::egNormal;
  if (!(d->FGeometrie.Options & (goRowSizing | goColSizing))) return;
  infos.HauteurClient = height();
  infos.LargeurClient = width();
  const int32_t basTitres = BasTitres(infos) + infos.LargeurTraitV;
  if ((d->FGeometrie.Options & goColSizing) && x > 0 && x < infos.EtendueH && y < basTitres) {
    // A border at b (where its line starts) is grabbed from b - marge to b - marge + max(line, 10).
    const int32_t trait = infos.LargeurTraitH;
    const int32_t marge = trait <= 9 ? (10 - trait) / 2 : 0;
    const bool defilantes = x > infos.LimiteFixeH;
    int32_t debut = defilantes ? infos.LimiteFixeH : 0;
    const int32_t fin =
        defilantes ? d->FGeometrie.ColCount : std::min(d->FGeometrie.FixedCols, d->FGeometrie.TopLeft.X);
    for (int32_t col = defilantes ? d->FGeometrie.TopLeft.X : 0; col < fin && debut - marge <= x; ++col) {
      const int32_t bord = debut + GetColWidths(col);
      const bool coupee = bord + trait > infos.EtendueH;
      const bool saisi =
          coupee ? x >= infos.EtendueH - marge : x >= bord - marge && x <= bord - marge + std::max(trait, 10);
      if (saisi) {
        bool accepter = col >= d->FGeometrie.TopLeft.X;
        if (d->FPanneau) d->FPanneau->SurAutoriserChangerTailleColonne(col, accepter);
        if (accepter) {
          etat = TypeEtatGrille::egDimColonne;
          numero = col;
          position = coupee ? infos.LargeurClient : bord;
          decalage = position - x;
          return;
        }
        break;
      }
      if (coupee) break;
      debut = bord + trait;
    }
  }
  if ((d->FGeometrie.Options & goRowSizing) && y > infos.LimiteFixeV && x < infos.LimiteFixeH) {
    const int32_t trait = infos.LargeurTraitV;
    const int32_t zone = trait <= 6 ? 7 : trait;
    const int32_t marge = trait <= 6 ? (7 - trait) / 2 : 0;
    int64_t haut = infos.LimiteFixeV;
    for (int32_t row = d->FGeometrie.LigneAfficheeDepuis(d->FGeometrie.TopLeft.Y);
         row < d->FGeometrie.RowCount && haut <= infos.HauteurClient;
         row = d->FGeometrie.LigneAfficheeDepuis(row + 1)) {
      const int64_t bord = haut + GetRowHeights(row);
      if (y >= bord - marge && y < bord - marge + zone) {
        etat = TypeEtatGrille::egDimLigne;
        numero = row;
        position = static_cast<int32_t>(bord);
        decalage = position - y;
        return;
      }
      if (bord - marge > y) return;
      haut = bord + trait;
    }
  }
}

void TOrvaneListe::ChangeSize(int32_t nouvellesColonnes, int32_t nouvellesLignes, bool garderSelection) {
  if (d->FPanneau) {
    if (d->FInterfaceur)
      d->FPanneau->ActiverRechercherEncore();
    else
      d->FPanneau->FermerRecherche();
  }
  const int32_t anciennesColonnes = d->FGeometrie.ColCount;
  const int32_t anciennesLignes = d->FGeometrie.RowCount;
  try {
    SetColCount(nouvellesColonnes);
    SetRowCount(nouvellesLignes);
  } catch (...) {
    d->FGeometrie.ColCount = anciennesColonnes;
    d->FGeometrie.RowCount = anciennesLignes;
    d->FGeometrie.FixedCols = std::min(d->FGeometrie.FixedCols, std::max(d->FGeometrie.ColCount - 1, 0));
    d->FGeometrie.FixedRows = std::min(d->FGeometrie.FixedRows, d->FGeometrie.RowCount);
    if (!d->FGeometrie.Largeurs.empty())
      AjusterDimensions(d->FGeometrie.Largeurs, d->FGeometrie.ColCount, d->FGeometrie.DefaultColWidth);
    d->FGeometrie.Hauteurs.Redimensionner(d->FGeometrie.RowCount, d->FGeometrie.DefaultRowHeight);
    update();
    throw;
  }
  if (garderSelection) {
    const std::vector<Cardinal> numeros = GetArticlesSelectionnes();
    SetArticlesSelectionnes(numeros);
  }
  update();
}

void TOrvaneListe::ColonneVisibleApresChoix(const TListCoord& cellule) {
  if (cellule.X == d->FGeometrie.ColCount - 1 || !(d->FGeometrie.Options & goColSizing)) return;
  RendreVisible(cellule);
  update();
}

QRect TOrvaneListe::RectLibelleCreation(const TypeInfosDessinGrille& infos) const {
  const int32_t row = d->FGeometrie.FixedRows - 1;
  if (row < 0) return {};
  const int64_t haut = d->FGeometrie.HauteurLignes(0, row, infos);
  return RectBornes(LargeurColonneCoche(), haut, infos.LimiteGrilleH - 1, haut + GetRowHeights(row));
}

}  // namespace orvane

namespace orvane {

QRect TOrvaneListe::RectBoutonCellule(const QRect& cellule, int32_t genre) const {
  const int32_t marge = genre >= 1 && genre <= 3 ? MettreAEchelleDPI(genre + 1, Resolution()) : 1;
  const int32_t cote = d->FGeometrie.DefaultRowHeight - 2 * marge;
  return {cellule.left(), cellule.top() + marge, cote, cote};
}

// --- Sizing and moving by mouse

bool TOrvaneListe::AutoriserDeplacementColonne(int32_t col, int32_t destination) {
  bool accepter = (d->FGeometrie.Options & goColMoving) && (!d->FAvecColonneCoche || (col > 0 && destination > 0));
  if (accepter && d->FPanneau) d->FPanneau->SurAutoriserDeplacementColonne(col, destination, accepter);
  return accepter;
}

int32_t TOrvaneListe::CalculerLargeurOptimale(int32_t col, bool appliquer) {
  if (col < 0 || col >= d->FGeometrie.ColCount) return 0;
  int32_t largeur = 0;
  bool continuer = true;
  const int32_t limite = width();
  if (d->FPanneau) d->FPanneau->CalculerLargeurColonne(col, largeur, continuer);
  if (!continuer) return largeur;
  if (largeur == 0) {
    const TGardeExportCSV capture(*this, meCalcSize);
    TypeInfosDessinGrille infosDessin;
    CalculerInfosDessin(infosDessin);
    TParcoursLignes parcours(d->FPanneau);
    for (int32_t row = 0; row < d->FGeometrie.RowCount; ++row) {
      if (row >= d->FGeometrie.FixedRows) parcours.Ligne({col, row});
      const QRect rectangle = RectCelluleNonBornee(col, row);
      SetCelluleExport(rectangle);
      DrawCell(infosDessin, col, row, rectangle, 0);
      largeur = std::max(largeur, GetLargeurExport());
    }
    if (largeur > 0) largeur = BornerLargeurColonne(col, largeur + 2 * MargeCellule());
  }
  if (largeur <= 0) return largeur;
  if (!appliquer) return std::max(largeur, d->FGeometrie.DefaultRowHeight);
  largeur = std::clamp(largeur, d->FGeometrie.DefaultRowHeight,
                       std::max(d->FGeometrie.DefaultRowHeight, limite - d->FGeometrie.DefaultRowHeight));
  if (largeur == GetColWidths(col)) {
    update();
  } else if (TAbstractInfoColonne* c = GetColonneAffichee(col)) {
    SetLargeurColonne(c->Numero, largeur);
  } else {
    SetColWidths(col, largeur);
  }
  return largeur;
}

TypeEtatGrille TOrvaneListe::BordSousPoint(const QPoint& point, int32_t& numero, int32_t& position) const {
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  TypeEtatGrille etat = TypeEtatGrille::egNormal;
  int32_t decalage = 0;
  EtatDimensionnement(point.x(), point.y(), etat, numero, position, decalage, infos);
  return etat;
}

void TOrvaneListe::wheelEvent(QWheelEvent* evenement) {
  // The cells' drop-down list closes; the wheel does nothing else then.
  if (ListeDeroulanteOuverte()) {
    FLinkerListBox->Hide();
    evenement->ignore();
    return;
  }
  d->FCumulMolette += evenement->angleDelta().y();
  const int32_t crans = d->FCumulMolette / QWheelEvent::DefaultDeltasPerStep;
  d->FCumulMolette -= crans * QWheelEvent::DefaultDeltasPerStep;
  // Ctrl + wheel steps the font size, even while the vertical bar is disabled.
  if (evenement->modifiers() & Qt::ControlModifier) {
    evenement->accept();
    if (crans != 0) AppliquerTaillePolice(crans);
    return;
  }
  if (d->FPanneau && !d->FPanneau->BarreVerticaleActive()) {
    evenement->ignore();
    return;
  }
  evenement->accept();
  if (crans == 0) return;
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  const int32_t derniere = d->FGeometrie.Hauteurs.VisibleAvant(d->FGeometrie.RowCount, d->FGeometrie.DefaultRowHeight);
  const int32_t maximale = derniere >= d->FGeometrie.FixedRows
                               ? CalcMaxTopLeft({d->FGeometrie.TopLeft.X, derniere}, infos).Y
                               : d->FGeometrie.FixedRows;
  int32_t haut = d->FGeometrie.TopLeft.Y;
  for (int32_t i = 0; i < std::abs(crans); ++i) {
    if (crans < 0) {
      if (haut >= maximale) break;
      haut = std::min(d->FGeometrie.LigneAfficheeDepuis(haut + 1), maximale);
    } else {
      if (haut <= d->FGeometrie.FixedRows) break;
      haut =
          std::max(d->FGeometrie.Hauteurs.VisibleAvant(haut, d->FGeometrie.DefaultRowHeight), d->FGeometrie.FixedRows);
    }
  }
  MoveTopLeft(d->FGeometrie.TopLeft.X, haut);
}

}  // namespace orvane

namespace orvane {

// --- Selection

namespace {

// An operation over at least this share of the sort index's lines reads the
// index in one walk instead of one descent of its tree per line.
constexpr int64_t kDiviseurLectureEnBloc = 8;

bool LectureEnBloc(TIndexComparaison_* index, size_t nombre) {
  return index && static_cast<int64_t>(nombre) * kDiviseurLectureEnBloc >= index->Nombre();
}

// The sort index read in one walk: the number at each position and, up to
// a bound, the position of each number. Read again at the next query when
// the index changed meanwhile (a panel asked during the operation may change
// the table), so that every answer is the index's own at that moment.
class TLectureIndexEnBloc {
 public:
  // numeroMax: the largest number whose position may be asked (0: none).
  explicit TLectureIndexEnBloc(TIndexComparaison_* index, Cardinal numeroMax = 0)
      : FIndex(index), FNumeroMax(numeroMax) {}

  // TIndexComparaison_::NumeroALaPosition.
  Cardinal NumeroALaPosition(int32_t position) {
    Relire();
    return position >= 1 && static_cast<size_t>(position) <= FNumeros.size()
               ? FNumeros[static_cast<size_t>(position - 1)]
               : 0;
  }
  // TIndexComparaison_::PositionDe, for numbers up to numeroMax.
  int32_t PositionDe(Cardinal numero) {
    Relire();
    return numero <= FNumeroMax ? FPositions[numero] : 0;
  }
  // The numbers by position (from 0), as read now: for a run of queries
  // that no other code interrupts.
  const std::vector<Cardinal>& Numeros() {
    Relire();
    return FNumeros;
  }
  // The numbers by position, taken away: the reading ends.
  std::vector<Cardinal> PrendreNumeros() {
    Relire();
    FLu = false;
    return std::move(FNumeros);
  }

 private:
  void Relire() {
    if (FLu && FIndex->NombreEnAttente() == 0 && FIndex->Liste().Version() == FVersion) return;
    FNumeros = FIndex->Numeros();  // places the pending articles first
    FVersion = FIndex->Liste().Version();
    FLu = true;
    if (FNumeroMax == 0) return;
    FPositions.assign(static_cast<size_t>(FNumeroMax) + 1, 0);
    for (size_t p = 0; p < FNumeros.size(); ++p)
      if (FNumeros[p] <= FNumeroMax) FPositions[FNumeros[p]] = static_cast<int32_t>(p + 1);
  }

  TIndexComparaison_* FIndex;
  Cardinal FNumeroMax;
  bool FLu = false;
  int32_t FVersion = 0;
  std::vector<Cardinal> FNumeros;
  std::vector<int32_t> FPositions;
};

// Whether the values ascend strictly (every one compared: no early exit).
bool StrictementCroissants(const std::vector<Cardinal>& valeurs) {
  bool croissants = true;
  for (size_t i = 1; i < valeurs.size(); ++i) croissants &= valeurs[i - 1] < valeurs[i];
  return croissants;
}

// Sorts the numbers and drops repeated ones: by marking them when they are
// not much larger than their count (article numbers of a table), else by
// comparison.
void TrierSansDoublons(std::vector<Cardinal>& numeros) {
  if (StrictementCroissants(numeros)) return;
  const Cardinal maximum = *std::max_element(numeros.begin(), numeros.end());
  if (maximum > static_cast<Cardinal>(4 * (static_cast<int64_t>(numeros.size()) + 1024))) {
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    return;
  }
  std::vector<bool> presents(static_cast<size_t>(maximum) + 1, false);
  for (const Cardinal numero : numeros) presents[numero] = true;
  numeros.clear();
  for (Cardinal numero = 0; numero <= maximum; ++numero)
    if (presents[numero]) numeros.push_back(numero);
}

using TPlageLignes = TypeEnsemble<Cardinal>::TPlage;

// Lines met in ascending order gathered into runs.
void AjouterLignes(std::vector<TPlageLignes>& plages, Cardinal premiere, Cardinal derniere) {
  if (!plages.empty() && plages.back().Fin + 1 == premiere)
    plages.back().Fin = derniere;
  else
    plages.push_back({premiere, derniere});
}

// The runs of the lines marked in a bitmap (bit l % 64 of word l / 64 for line l).
std::vector<TPlageLignes> PlagesDesMarques(const std::vector<uint64_t>& marques) {
  std::vector<TPlageLignes> plages;
  for (size_t w = 0; w < marques.size(); ++w) {
    uint64_t m = marques[w];
    const auto base = static_cast<Cardinal>(w * 64);
    while (m != 0) {
      const int debut = std::countr_zero(m);
      const int longueur = std::countr_one(m >> debut);
      AjouterLignes(plages, base + static_cast<Cardinal>(debut), base + static_cast<Cardinal>(debut + longueur - 1));
      if (debut + longueur >= 64) break;
      m &= ~((uint64_t{1} << (debut + longueur)) - 1);
    }
  }
  return plages;
}

// The end of the stretch of consecutive values that starts at i (each one
// more than the one before), eight at a time while the values stay within
// 1..borne, then one at a time.
template <class T>
size_t FinDeSuite(std::span<const T> valeurs, size_t i, int64_t borne) {
  size_t j = i;
  while (j + 8 < valeurs.size() && valeurs[j] >= 1 && static_cast<int64_t>(valeurs[j]) + 8 <= borne) {
    const T base = valeurs[j];
    bool suite = true;
    for (T k = 1; k <= 8; ++k) suite &= valeurs[j + k] == static_cast<T>(base + k);
    if (!suite) break;
    j += 8;
  }
  while (j + 1 < valeurs.size() && static_cast<int64_t>(valeurs[j]) + 1 == static_cast<int64_t>(valeurs[j + 1])) ++j;
  return j;
}

// Bits a..b of the bitmap set (bit v % 64 of word v / 64 for v).
void MarquerPlage(std::vector<uint64_t>& marques, Cardinal a, Cardinal b) {
  const size_t premier = a / 64;
  const size_t dernier = b / 64;
  const uint64_t debut = ~uint64_t{0} << (a % 64);
  const uint64_t fin = ~uint64_t{0} >> (63 - b % 64);
  if (premier == dernier) {
    marques[premier] |= debut & fin;
    return;
  }
  marques[premier] |= debut;
  std::fill(marques.begin() + static_cast<std::ptrdiff_t>(premier) + 1,
            marques.begin() + static_cast<std::ptrdiff_t>(dernier), ~uint64_t{0});
  marques[dernier] |= fin;
}

// Lines in any order, repeated or not, as runs.
std::vector<TPlageLignes> PlagesDesLignes(std::vector<Cardinal> lignes) {
  if (std::adjacent_find(lignes.begin(), lignes.end(), std::greater_equal<>()) != lignes.end()) {
    std::sort(lignes.begin(), lignes.end());
    lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  }
  std::vector<TPlageLignes> plages;
  for (const Cardinal ligne : lignes) AjouterLignes(plages, ligne, ligne);
  return plages;
}

}  // namespace

bool TOrvaneListe::EstCelluleDonnees(const TListCoord& cellule) const {
  return cellule.Y >= d->FGeometrie.FixedRows && cellule.Y < d->FGeometrie.RowCount && cellule.X >= 0 &&
         cellule.X < d->FGeometrie.ColCount &&
         (cellule.X >= d->FGeometrie.FixedCols || (d->FVelmoOptions & AvecSelectionFixedCol));
}

int32_t TOrvaneListe::GetLigneSelectionnee(int32_t n) const {
  if (n <= 0 || n > d->FNumerosSelectionnes.Count()) return 0;
  return static_cast<int32_t>(d->FNumerosSelectionnes.GetValue(n - 1));
}

bool TOrvaneListe::EstLigneSelectionnee(int32_t ligne) const {
  return ligne > 0 && !d->FNumerosSelectionnes.IsEmpty() &&
         d->FNumerosSelectionnes.Contains(static_cast<Cardinal>(ligne));
}

bool TOrvaneListe::SelectionnerLigne(int32_t ligne) {
  const int32_t row = RowDeLigne(ligne);
  if (ligne <= 0 || !RequeteSelection({0, row}, false)) return false;
  const bool ajoutee = d->FNumerosSelectionnes.Add(static_cast<Cardinal>(ligne));
  MoveCurrent(d->FCurrent.X, row, false);
  return ajoutee;
}

void TOrvaneListe::AnnulerSelection() {
  SetSelection({});
  MoveCurrent(d->FCurrent.X, d->FGeometrie.FixedRows - 1, false);
}

void TOrvaneListe::SetLignesSelectionnees(std::span<const int32_t> lignes) {
  // One bulk assignment: the same set as one SelectionnerLigne per line.
  int32_t derniere = 0;
  TRequetesSelection requetes(*this, 0, false);
  if (requetes.ToutesAcceptees()) {
    // Every data line is taken: stretches of consecutive lines go in as
    // runs, clipped to the data lines; lines out of order are sorted.
    const int32_t nombre = requetes.NombreLignes();
    std::vector<TPlageLignes> plages;
    bool croissantes = true;
    for (size_t i = 0; i < lignes.size();) {
      const size_t j = FinDeSuite(lignes, i, nombre);
      const int32_t debut = std::max(lignes[i], 1);
      const int32_t fin = std::min(lignes[j], nombre);
      i = j + 1;
      if (debut > fin) continue;
      derniere = fin;
      if (!plages.empty() && static_cast<Cardinal>(debut) <= plages.back().Fin) croissantes = false;
      if (croissantes) AjouterLignes(plages, static_cast<Cardinal>(debut), static_cast<Cardinal>(fin));
    }
    if (!croissantes) {
      std::vector<Cardinal> gardees;
      for (const int32_t ligne : lignes)
        if (ligne > 0 && ligne <= nombre) gardees.push_back(static_cast<Cardinal>(ligne));
      plages = PlagesDesLignes(std::move(gardees));
    }
    d->FNumerosSelectionnes.AssignRuns(std::move(plages));
  } else {
    std::vector<Cardinal> gardees;
    gardees.reserve(lignes.size());
    TIndexComparaison_* index = d->FInterfaceur ? d->FInterfaceur->GetIndexTri() : nullptr;
    std::optional<TLectureIndexEnBloc> bloc;
    if (LectureEnBloc(index, lignes.size())) bloc.emplace(index);
    for (const int32_t ligne : lignes) {
      if (ligne <= 0) continue;
      std::optional<Cardinal> numero;
      if (bloc) numero = bloc->NumeroALaPosition(ligne);
      if (!requetes.Accepte(ligne, numero)) continue;
      gardees.push_back(static_cast<Cardinal>(ligne));
      derniere = ligne;
    }
    d->FNumerosSelectionnes.AssignRuns(PlagesDesLignes(std::move(gardees)));
  }
  if (derniere > 0) MoveCurrent(d->FCurrent.X, RowDeLigne(derniere), false);
  update();
}

void TOrvaneListe::AfficherSelection() {
  if (d->FNumerosSelectionnes.IsEmpty()) return;
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, width(), height(), false);
  // The first selected line at or after the top one.
  int32_t position = 0;
  d->FNumerosSelectionnes.FindPos(static_cast<Cardinal>(std::max(LigneDeRow(d->FGeometrie.TopLeft.Y), 1)), position);
  if (position < d->FNumerosSelectionnes.Count() &&
      RowDeLigne(static_cast<int32_t>(d->FNumerosSelectionnes.GetValue(position))) <= infos.DerniereLigneEntiere)
    return;
  RendreVisible({d->FGeometrie.TopLeft.X, RowDeLigne(static_cast<int32_t>(d->FNumerosSelectionnes.GetValue(0)))});
}

std::vector<Cardinal> TOrvaneListe::GetArticlesSelectionnes() const {
  std::vector<Cardinal> numeros;
  TIndexComparaison_* index = d->FInterfaceur ? d->FInterfaceur->GetIndexTri() : nullptr;
  if (d->FNumerosSelectionnes.IsEmpty() || !index) return numeros;
  const std::vector<TPlageLignes> plages = d->FNumerosSelectionnes.Plages();
  if (LectureEnBloc(index, static_cast<size_t>(d->FNumerosSelectionnes.Count()))) {
    // The numbers of each run of lines copied from the index read once
    // (all of them taken as they are for a run over every line).
    TLectureIndexEnBloc bloc(index);
    const std::vector<Cardinal>& tous = bloc.Numeros();
    if (plages.size() == 1 && plages.front().Debut == 1 && plages.front().Fin >= tous.size()) {
      numeros = bloc.PrendreNumeros();
    } else {
      numeros.reserve(static_cast<size_t>(d->FNumerosSelectionnes.Count()));
      for (const TPlageLignes& p : plages) {
        const size_t debut = std::min<size_t>(p.Debut - 1, tous.size());
        const size_t fin = std::min<size_t>(p.Fin, tous.size());
        if (debut < fin)
          numeros.insert(numeros.end(), tous.begin() + static_cast<std::ptrdiff_t>(debut),
                         tous.begin() + static_cast<std::ptrdiff_t>(fin));
      }
    }
    if (std::find(numeros.begin(), numeros.end(), Cardinal{0}) != numeros.end()) std::erase(numeros, Cardinal{0});
  } else {
    numeros.reserve(static_cast<size_t>(d->FNumerosSelectionnes.Count()));
    for (const TPlageLignes& p : plages)
      for (Cardinal ligne = p.Debut;; ++ligne) {
        if (const Cardinal numero = NumeroArticleDeLigne(static_cast<int32_t>(ligne)); numero != 0)
          numeros.push_back(numero);
        if (ligne == p.Fin) break;
      }
  }
  TrierSansDoublons(numeros);
  return numeros;
}

void TOrvaneListe::SetArticlesSelectionnes(std::span<const Cardinal> numeros) {
  if (numeros.empty() || !d->FInterfaceur) return;
  TIndexComparaison_* index = d->FInterfaceur->GetIndexTri();
  if (!index) return;
  // Many articles: their positions read in one walk of the index when their
  // numbers are not much larger than its count (a table numbers its
  // articles from 1, reusing free numbers); the lines taken as runs. The
  // panel is asked in the order of the articles given.
  // The numbers as runs of consecutive ones, and the largest.
  std::vector<TPlageLignes> suites;
  Cardinal numeroMax = 0;
  for (size_t i = 0; i < numeros.size();) {
    const size_t j = FinDeSuite(numeros, i, std::numeric_limits<int32_t>::max());
    suites.push_back({numeros[i], numeros[j]});
    numeroMax = std::max(numeroMax, numeros[j]);
    i = j + 1;
  }
  if (LectureEnBloc(index, numeros.size()) &&
      numeroMax <= static_cast<Cardinal>(4 * (static_cast<int64_t>(index->Nombre()) + 1024))) {
    TRequetesSelection requetes(*this, 0, false);
    if (requetes.ToutesAcceptees()) {
      // The numbers marked, then the index walked in line order: the lines
      // of marked numbers go into runs as they come.
      std::vector<uint64_t> marques(static_cast<size_t>(numeroMax) / 64 + 1, 0);
      for (const TPlageLignes& suite : suites) MarquerPlage(marques, suite.Debut, suite.Fin);
      TLectureIndexEnBloc bloc(index);
      const std::vector<Cardinal>& tous = bloc.Numeros();
      const size_t nombre = std::min(tous.size(), static_cast<size_t>(std::max(requetes.NombreLignes(), 0)));
      std::vector<TPlageLignes> plages;
      // One stretch of numbers holding every number of the lines: all the lines.
      if (suites.size() == 1 && nombre > 0) {
        const Cardinal a = suites.front().Debut;
        const Cardinal etendue = suites.front().Fin - a;
        bool toutes = true;
        for (size_t q = 0; q < nombre; ++q) toutes &= tous[q] - a <= etendue;
        if (toutes) {
          plages.push_back({1, static_cast<Cardinal>(nombre)});
          d->FNumerosSelectionnes.AssignRuns(std::move(plages));
          return;
        }
      }
      for (size_t p = 0; p < nombre;) {
        const auto marque = [&](size_t q) {
          return tous[q] <= numeroMax && (marques[tous[q] / 64] >> (tous[q] % 64)) & 1;
        };
        if (!marque(p)) {
          ++p;
          continue;
        }
        size_t q = p;
        while (q + 1 < nombre && marque(q + 1)) ++q;
        plages.push_back({static_cast<Cardinal>(p + 1), static_cast<Cardinal>(q + 1)});
        p = q + 1;
      }
      d->FNumerosSelectionnes.AssignRuns(std::move(plages));
      return;
    }
    TLectureIndexEnBloc bloc(index, numeroMax);
    std::vector<uint64_t> marques;
    for (const Cardinal numero : numeros)
      if (const int32_t ligne = bloc.PositionDe(numero); ligne > 0 && requetes.Accepte(ligne, numero)) {
        const auto mot = static_cast<size_t>(ligne) / 64;
        if (mot >= marques.size()) marques.resize(mot + 1, 0);
        marques[mot] |= uint64_t{1} << (ligne % 64);
      }
    d->FNumerosSelectionnes.AssignRuns(PlagesDesMarques(marques));
    return;
  }
  std::vector<Cardinal> lignes;
  lignes.reserve(numeros.size());
  TRequetesSelection requetes(*this, 0, false);
  for (const Cardinal numero : numeros) {
    const int32_t ligne = index->PositionDe(numero);
    if (ligne > 0 && requetes.Accepte(ligne, numero)) lignes.push_back(static_cast<Cardinal>(ligne));
  }
  d->FNumerosSelectionnes.AssignRuns(PlagesDesLignes(std::move(lignes)));
}

void TOrvaneListe::SauverSelection(std::vector<Cardinal>& numeros, bool& garderLignes,
                                   std::vector<Cardinal>& lignes) const {
  numeros = GetArticlesSelectionnes();
  garderLignes = false;
  lignes = d->FNumerosSelectionnes.Items();
}

void TOrvaneListe::SetSelection(const TypeEnsemble<Cardinal>& lignes) {
  // A copy shares the storage: no line copied.
  d->FNumerosSelectionnes = lignes;
  SelectionAffectee();
}

void TOrvaneListe::SelectionAffectee() {
  if (d->FGeometrie.Hauteurs.Existe() && !LignesToutesMontrees()) {
    // Runs whose rows are all shown kept whole, the others line by line.
    std::vector<TPlageLignes> montrees;
    bool retiree = false;
    for (const TPlageLignes& p : d->FNumerosSelectionnes.Plages()) {
      const int64_t premier = static_cast<int64_t>(p.Debut) + d->FGeometrie.FixedRows - 1;
      const int64_t dernier = static_cast<int64_t>(p.Fin) + d->FGeometrie.FixedRows - 1;
      if (premier >= 0 && dernier < d->FGeometrie.Hauteurs.Nombre() &&
          d->FGeometrie.Hauteurs.NombreVisibles(static_cast<int32_t>(dernier) + 1, d->FGeometrie.DefaultRowHeight) -
                  d->FGeometrie.Hauteurs.NombreVisibles(static_cast<int32_t>(premier),
                                                        d->FGeometrie.DefaultRowHeight) ==
              dernier - premier + 1) {
        AjouterLignes(montrees, p.Debut, p.Fin);
        continue;
      }
      for (Cardinal ligne = p.Debut;; ++ligne) {
        if (GetRowHeights(RowDeLigne(static_cast<int32_t>(ligne))) > 0)
          AjouterLignes(montrees, ligne, ligne);
        else
          retiree = true;
        if (ligne == p.Fin) break;
      }
    }
    if (retiree) d->FNumerosSelectionnes.AssignRuns(std::move(montrees));
  }
  update();
  if (d->FPanneau) d->FPanneau->SelectionChangee();
}

bool TOrvaneListe::LignesToutesMontrees() const {
  if (!d->FGeometrie.Hauteurs.Existe()) return d->FGeometrie.DefaultRowHeight > 0;
  const int32_t fin = std::min(d->FGeometrie.RowCount, d->FGeometrie.Hauteurs.Nombre());
  const int32_t debut = std::min(d->FGeometrie.FixedRows, fin);
  return d->FGeometrie.Hauteurs.NombreVisibles(fin, d->FGeometrie.DefaultRowHeight) -
                 d->FGeometrie.Hauteurs.NombreVisibles(debut, d->FGeometrie.DefaultRowHeight) ==
             fin - debut &&
         (fin == d->FGeometrie.RowCount || d->FGeometrie.DefaultRowHeight > 0);
}

std::vector<Cardinal> TOrvaneListe::LignesSelectionnables(int32_t premiere, int32_t derniere, int32_t col) {
  TypeEnsemble<Cardinal> lignes;
  lignes.AssignRuns(PlagesSelectionnables(premiere, derniere, col));
  return lignes.Items();
}

std::vector<TPlageLignes> TOrvaneListe::PlagesSelectionnables(int32_t premiere, int32_t derniere, int32_t col) {
  std::vector<TPlageLignes> plages;
  if (derniere < premiere) return plages;
  TRequetesSelection requetes(*this, col, true);
  if (requetes.ToutesAcceptees()) {
    // The data lines of the range, at once.
    premiere = std::max(premiere, 1);
    derniere = std::min(derniere, requetes.NombreLignes());
    if (premiere <= derniere) plages.push_back({static_cast<Cardinal>(premiere), static_cast<Cardinal>(derniere)});
    return plages;
  }
  const auto nombre = static_cast<size_t>(derniere - premiere) + 1;
  TIndexComparaison_* index = d->FInterfaceur ? d->FInterfaceur->GetIndexTri() : nullptr;
  std::optional<TLectureIndexEnBloc> bloc;
  if (LectureEnBloc(index, nombre)) bloc.emplace(index);
  for (int32_t ligne = premiere; ligne <= derniere; ++ligne) {
    std::optional<Cardinal> numero;
    if (bloc) numero = bloc->NumeroALaPosition(ligne);
    if (requetes.Accepte(ligne, numero))
      AjouterLignes(plages, static_cast<Cardinal>(ligne), static_cast<Cardinal>(ligne));
  }
  return plages;
}

TOrvaneListe::TRequetesSelection::TRequetesSelection(TOrvaneListe& grille, int32_t col, bool testColonneFixe)
    : FGrille(grille),
      FCol(col),
      FTestColonneFixe(testColonneFixe),
      FDirectes(!grille.d->FPanneau || !grille.d->FPanneau->SelectionDemandeeParCellule()),
      FAucune((grille.d->FVelmoOptions & SansSelection) ||
              (testColonneFixe && col < grille.d->FGeometrie.FixedCols &&
               !(grille.d->FVelmoOptions & AvecSelectionFixedCol)) ||
              (!grille.d->FGeometrie.Hauteurs.Existe() && grille.d->FGeometrie.DefaultRowHeight == 0)),
      FHauteurs(grille.d->FGeometrie.Hauteurs.Existe()),
      FToutes(FDirectes && !FAucune && (!FHauteurs || grille.LignesToutesMontrees()) &&
              (!grille.d->FInterfaceur || grille.d->FInterfaceur->SansLignesCumul())) {}

bool TOrvaneListe::TRequetesSelection::Accepte(int32_t ligne, std::optional<Cardinal> numero) {
  TOrvaneListe& g = FGrille;
  const int32_t row = g.RowDeLigne(ligne);
  // A panel that may refuse is asked per cell, in the order of the lines.
  if (!FDirectes) return g.RequeteSelection({FCol, row}, FTestColonneFixe, numero);
  // No code of the panel runs meanwhile: what does not depend on the line stays as checked.
  if (FAucune || row < g.d->FGeometrie.FixedRows || row >= g.d->FGeometrie.RowCount) return false;
  if (FHauteurs && g.GetRowHeights(row) == 0) return false;
  if (!g.d->FInterfaceur) return true;
  const Cardinal n = numero ? *numero : g.NumeroArticleDeLigne(ligne);
  if (n != 0 && g.d->FInterfaceur->GetInfosCumul(n, FCumul)) return (FCumul.OptionsCumul & ocSelectionnable) != 0;
  return true;
}

void TOrvaneListe::SelectionnerLigneSeule(const TListCoord& cellule) {
  if (cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount || !RequeteSelection(cellule, true))
    return;
  SetSelection({static_cast<Cardinal>(LigneDeRow(cellule.Y))});
  MoveCurrent(cellule.X, cellule.Y, false);
}

void TOrvaneListe::SelectionnerCellule(const TListCoord& cellule) {
  const int32_t premiere = (d->FVelmoOptions & AvecSelectionFixedCol) ? 0 : d->FGeometrie.FixedCols;
  if (cellule.X < premiere || cellule.Y < d->FGeometrie.FixedRows || cellule.Y >= d->FGeometrie.RowCount ||
      !RequeteSelection(cellule, true))
    return;
  if (d->FCellulesSelectionnees.size() != 1 || d->FCellulesSelectionnees.front() != cellule)
    d->FCellulesSelectionnees = {cellule};
  MoveCurrent(cellule.X, cellule.Y, false);
  update();
  if (d->FPanneau) d->FPanneau->SelectionChangee();
}

void TOrvaneListe::EtendreSelectionLignes(const TListCoord& cellule) {
  if (d->FNumerosSelectionnes.IsEmpty()) return;
  if (!EstLigneSelectionnee(d->FAncreSelection))
    d->FAncreSelection = static_cast<int32_t>(d->FNumerosSelectionnes.GetValue(0));
  const int32_t ligne = LigneDeRow(cellule.Y);
  TypeEnsemble<Cardinal> lignes;
  lignes.AssignRuns(
      PlagesSelectionnables(std::min(d->FAncreSelection, ligne), std::max(d->FAncreSelection, ligne), cellule.X));
  // Both as runs: compared run by run.
  if (d->FNumerosSelectionnes == lignes) return;
  d->FNumerosSelectionnes = std::move(lignes);
  SelectionAffectee();
  if (d->FPanneau) d->FPanneau->RequeteSelectionBloc();
}

void TOrvaneListe::SelectionnerBlocCellules(const TListCoord& ancre, const TListCoord& cible) {
  if (ancre.X < 0 || ancre.Y < 0 || cible.X < 0 || cible.Y < 0) return;
  const int32_t pasX = cible.X >= ancre.X ? 1 : -1;
  const int32_t pasY = cible.Y >= ancre.Y ? 1 : -1;
  TGridCellsSelection cellules;
  for (int32_t col = ancre.X;; col += pasX) {
    for (int32_t row = ancre.Y;; row += pasY) {
      if (RequeteSelection({col, row}, true)) cellules.push_back({col, row});
      if (row == cible.Y) break;
    }
    if (col == cible.X) break;
  }
  if (cellules == d->FCellulesSelectionnees) return;
  d->FCellulesSelectionnees = std::move(cellules);
  update();
  if (d->FPanneau) {
    d->FPanneau->SelectionChangee();
    d->FPanneau->RequeteSelectionBloc();
  }
}

}  // namespace orvane

namespace orvane {

// --- Grouped (cumul) lines

int32_t TOrvaneListe::MettreAEchelleListe(int32_t pixels) const {
  return static_cast<int32_t>(std::lround(MettreAEchelleDPI(pixels, Resolution()) * FFacteurTaille));
}

int32_t TOrvaneListe::MargeCellule() const { return MettreAEchelleListe(4); }

int32_t TOrvaneListe::MargeImage() const { return MettreAEchelleListe(2); }

int32_t TOrvaneListe::EcartBoutons() const { return MettreAEchelleListe(3); }

int32_t TOrvaneListe::TailleBoiteDeploiement(bool moinsUn) const {
  return HauteurZero(PoliceCanvas(), Resolution()) * 2 / 3 - (moinsUn ? 1 : 0);
}

int32_t TOrvaneListe::IndentationCumul(const TypeInfoCumul& cumul, bool avecMarge) const {
  int32_t indentation = avecMarge ? MargeCellule() : 0;
  // A column counts while it is on screen: fixed, or from LeftCol on.
  const auto pasSiAffichee = [this](int32_t col) {
    return col < d->FGeometrie.FixedCols || col >= d->FGeometrie.TopLeft.X
               ? GetColWidths(col) + d->FGeometrie.ListLineWidth
               : 0;
  };
  if (cumul.CustomColIndex < 0) {
    switch (cumul.DessinCumul) {
      case dcLigne:
      case dcLigneCustom:
      case dcTitre: return avecMarge ? indentation + 2 * LargeurZero() * std::max(cumul.Level - 1, 0) : 0;
      case dcCellule:
      case dcCustom:
        for (int32_t col = 0; col + 1 < cumul.Level && col < d->FGeometrie.ColCount; ++col)
          indentation += pasSiAffichee(col);
        return indentation;
    }
    return indentation;
  }
  if (avecMarge) indentation += 2 * LargeurZero() * std::max(cumul.Level - cumul.CustomIndentNegatif - 1, 0);
  for (int32_t col = 0; col < cumul.CustomColIndex && col < d->FGeometrie.ColCount; ++col)
    indentation += pasSiAffichee(col);
  return indentation;
}

int32_t TOrvaneListe::LargeurIndentationCumul(const TypeInfoCumul& cumul) const {
  const int32_t indentation = IndentationCumul(cumul, true);
  return cumul.DessinCumul == dcTitre ? indentation : indentation + TailleBoiteDeploiement(false) + MargeCellule();
}

bool TOrvaneListe::EstDansBoiteDeploiement(const TypeInfoCumul& cumul, int32_t x) const {
  return IndentationCumul(cumul, true) <= x && x <= LargeurIndentationCumul(cumul);
}

int32_t TOrvaneListe::XBoutonCumul(const TypeInfoCumul& cumul, TypeBoutonCumul bouton) const {
  int32_t x = LargeurIndentationCumul(cumul);
  for (const TypeBoutonCumul b : cumul.BoutonsCumul) {
    if (b == bouton) break;
    x += TailleBoutonCumul() + EcartBoutons();
  }
  return x;
}

int32_t TOrvaneListe::XFinBoutonsCumul(const TypeInfoCumul& cumul) const {
  if (cumul.BoutonsCumul.empty()) return LargeurIndentationCumul(cumul);
  return XFinBoutonCumul(cumul, cumul.BoutonsCumul.back());
}

int32_t TOrvaneListe::BoutonCumulSousX(const TypeInfoCumul& cumul, int32_t x, TypeBoutonCumul& bouton) const {
  for (size_t i = 0; i < cumul.BoutonsCumul.size(); ++i) {
    const int32_t debut = XBoutonCumul(cumul, cumul.BoutonsCumul[i]);
    if (debut <= x && x <= debut + TailleBoutonCumul()) {
      bouton = cumul.BoutonsCumul[i];
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

namespace {
// The icon-font glyph of each line button kind.
QString GlypheBoutonCumul(TypeBoutonCumul bouton) {
  switch (bouton) {
    case bcPlus: return QString(QChar(static_cast<char16_t>(C_icon_plus)));
  }
  return {};
}
}  // namespace

void TPeintresCellules::DessinerBoutonCumul(TCanvas canvas, const QRect& rectangle, const TypeInfoCumul& /*cumul*/,
                                            TListVelmoDrawState etat, TypeBoutonCumul bouton, bool survol) {
  if (!canvas.HandleAllocated()) return;
  const QString glyphe = GlypheBoutonCumul(bouton);
  TDebuggerListeImage::TraceOrvaFontChar(glyphe);
  const QColor couleur = canvas.FontColor();
  QFont police = canvas.Font();
  canvas.SetFontColor(CouleurQt(FGrille.Couleur(survol ? 17 : 13)));
  canvas.SetFont(PoliceOrvaFont(rectangle.width()));
  const bool halo = survol || (etat & gdSelected) != 0;
  DessinerTexteCentreVerticalement(canvas, rectangle, glyphe, kAlignementCentre, halo ? odtHalo : 0, clNone);
  police.setFamily(u"Arial"_qs);
  canvas.SetFont(police);
  canvas.SetFontColor(couleur);
}

QRect TPeintresCellules::DessinerBoutonsCumul(const QRect& rectangleCellule, const TypeInfoCumul& cumul,
                                              TListVelmoDrawState etat) {
  QRect resultat = rectangleCellule;
  resultat.setRight(rectangleCellule.left() - 1);
  if (cumul.BoutonsCumul.empty()) return resultat;
  const TypeBoutonCumul premier = cumul.BoutonsCumul.front();
  QRect bouton(QPoint(FGrille.XBoutonCumul(cumul, premier), rectangleCellule.top()),
               QPoint(FGrille.XFinBoutonCumul(cumul, premier) - 1, rectangleCellule.bottom()));
  const TCanvas canvas = FGrille.CanvasDessin();
  for (const TypeBoutonCumul b : cumul.BoutonsCumul) {
    DessinerBoutonCumul(canvas, bouton, cumul, etat, b, false);
    bouton.translate(bouton.width() + FGrille.EcartBoutons(), 0);
  }
  resultat.setRight(bouton.left() - 1);
  return resultat;
}

QRect TPeintresCellules::DessinerBoiteDeploiement(TCanvas canvas, Cardinal numero, const QRect& rectangleCellule,
                                                  const TypeInfoCumul& cumul, TListVelmoDrawState etat, bool survol) {
  QRect resultat = rectangleCellule;
  if (cumul.DessinCumul == dcTitre) {
    const int32_t x = FGrille.IndentationCumul(cumul, true);
    resultat.setLeft(x);
    resultat.setRight(x - 1);
    return resultat;
  }
  // A table that folds draws the box only on a line with children.
  const bool avecFils = !FGrille.Interfaceur() || !FGrille.Interfaceur()->GetEstArbre() ||
                        !FGrille.Interfaceur()->GetListeFils(numero, true, false).empty();
  if (avecFils) {
    const bool deploye = cumul.EstDeploye;
    const bool selectionne = (etat & gdSelected) != 0;
    int32_t crayon = 12;
    int32_t pinceau = 11;
    if (survol) {
      crayon = 18;
      pinceau = 17;
    } else if (deploye) {
      crayon = selectionne ? 16 : 14;
      pinceau = 13;
    } else if (!cumul.EstDeployable()) {
      crayon = 20;
      pinceau = 19;
    } else if (selectionne) {
      crayon = 16;
      pinceau = 15;
    }
    const int32_t cote = FGrille.TailleBoiteDeploiement(deploye);
    const int32_t marge = FGrille.MargeCellule();
    const int32_t hauteur = rectangleCellule.height();
    const int32_t haut = hauteur < HauteurZero(FGrille.PoliceCanvas(), FGrille.Resolution()) + 2 * marge
                             ? rectangleCellule.top() + (hauteur - cote) / 2
                             : rectangleCellule.top() + marge;
    canvas.SetPenWidth(1);
    DrawArrow(canvas, FGrille.IndentationCumul(cumul, true), haut, cote, deploye ? kFlecheCoin : kFlecheDroite,
              FGrille.Couleur(crayon), FGrille.Couleur(pinceau));
  }
  resultat.setRight(FGrille.LargeurIndentationCumul(cumul) - 1);
  return resultat;
}

bool TOrvaneListe::BasculerDeploiement(const TypeInfoCumul& cumul, bool deployer) {
  if (deployer == cumul.EstDeploye || !cumul.EstDeployable()) return false;
  if (!d->FInterfaceur || (d->FPanneau && d->FPanneau->BarreRechercheAffichee())) return false;
  std::vector<Cardinal> numeros;
  bool garderLignes = false;
  std::vector<Cardinal> lignes;
  SauverSelection(numeros, garderLignes, lignes);
  if (!d->FInterfaceur->Deployer(cumul.NumeroArticle, deployer, garderLignes, lignes)) return false;
  AppliquerDeploiement(deployer, cumul.NumeroArticle, numeros, garderLignes, lignes);
  return true;
}

void TOrvaneListe::DeployerTout(bool deployer) {
  if (!d->FInterfaceur || (d->FPanneau && d->FPanneau->BarreRechercheAffichee())) return;
  std::vector<Cardinal> numeros;
  bool garderLignes = false;
  std::vector<Cardinal> lignes;
  SauverSelection(numeros, garderLignes, lignes);
  if (d->FInterfaceur->ToutDeployer(deployer, garderLignes, lignes))
    AppliquerDeploiement(deployer, 0, numeros, garderLignes, lignes);
}

void TOrvaneListe::AppliquerDeploiement(bool deployer, Cardinal numero, std::span<const Cardinal> numeros,
                                        bool garderLignes, std::span<const Cardinal> lignes) {
  TIndexComparaison_* index = d->FInterfaceur ? d->FInterfaceur->GetIndexTri() : nullptr;
  ChangeSize(d->FGeometrie.ColCount, (index ? index->Nombre() : 0) + d->FGeometrie.FixedRows, false);
  if (garderLignes) {
    d->FNumerosSelectionnes.Assign(lignes);
  } else {
    // Nothing selected stays nothing: the lines of folded articles drop out.
    if (numeros.empty()) d->FNumerosSelectionnes.Clear();
    SetArticlesSelectionnes(numeros);
  }
  if (d->FPanneau) d->FPanneau->Deploiement(deployer, numero);
}

}  // namespace orvane

namespace orvane {

// --- Colours

TApparenceGrille::TApparenceGrille(TOrvaneListe& grille) : FGrille(grille) {}

TApparenceGrille::~TApparenceGrille() = default;

void TApparenceGrille::AppliquerJeuxCouleurs(const TJeuxCouleurs& jeu) {
  FJeuCouleurs = jeu;
  const bool sombre = EstModeSombre();
  const auto& g = NuancesDeGris();
  const auto C = static_cast<TColor>(jeu.CouleurClaire);
  const auto M = static_cast<TColor>(jeu.CouleurMoyen);
  const auto F = static_cast<TColor>(jeu.CouleurFoncee);
  const auto S = static_cast<TColor>(jeu.CouleurSombre);
  FCouleurs = {
      C,
      M,
      C,
      g[4],
      g[3],
      F,
      M,
      C,
      g[4],
      g[3],                  // 0-9
      sombre ? g[1] : g[7],  // 10
      clWhite,
      g[7],
      g[8],
      g[7],
      g[7],
      clWhite,
      F,
      clWhite,
      g[4],
      g[5],  // 11-20
      g[7],
      g[8],
      g[7],
      clWhite,
      g[3],
      g[3],
      g[2],
      clBlack,
      g[3],
      g[3],  // 21-30
      g[2],
      clBlack,  // 31-32
      sombre ? g[5] : g[2],
      sombre ? g[2] : g[5],
      g[4],  // 33-35
      sombre ? S : FCouleurFond,
      sombre ? clWhite : F,
      sombre ? C : F,  // 36-38
  };
  FCouleursEtats = sombre ? CouleursCellulesSombres : CouleursCellulesClaires;
  FGrille.update();
}

// --- Capture

TCaptureGrille::TCaptureGrille(TOrvaneListe& grille) : FGrille(grille) {}

TCaptureGrille::~TCaptureGrille() = default;

void TCaptureGrille::BeginExportCSV(TModeExport mode) {
  EndExportCSV();
  // The window does not change screen while the cells are captured.
  FResolutionCapture = CurrentPPI(&FGrille);
  TCanvas source = FGrille.CanvasDessin();
  source.SetFont(FGrille.PoliceCanvas());
  auto capture = std::make_unique<TCanvasExportCSV>(source, FGrille.MargeCellule(), FGrille.MargeImage());
  capture->SetModeExport(mode);
  TCanvasExportCSV* const brut = capture.get();
  // Measured as the grid's window canvas would, in the capture's font.
  capture->SetTextExtentProc([brut, dpi = FGrille.Resolution()](const QString& texte) {
    return TailleTexte(brut->Canvas().Font(), texte, dpi);
  });
  capture->Reinitialiser();
  FCanvasExportCSV = std::move(capture);
  FCanvasCapture = FCanvasExportCSV->Canvas();
}

void TCaptureGrille::EndExportCSV() {
  FResolutionCapture = 0;
  if (!FCanvasExportCSV) return;
  FCanvasCapture.reset();
  FCanvasExportCSV.reset();
}

void TCaptureGrille::SetCelluleExport(const QRect& rectangle) {
  if (!FCanvasExportCSV) return;
  FCanvasExportCSV->Reinitialiser();
  FCanvasExportCSV->SetCellRect(rectangle);
}

void TCaptureGrille::AjouterRectExport(const QRect& rectangle) {
  if (FCanvasExportCSV) FCanvasExportCSV->AjouterRect(rectangle);
}

int32_t TCaptureGrille::GetLargeurExport() const {
  return FCanvasExportCSV ? FCanvasExportCSV->GetLargeurCapturee() : 0;
}

QString TCaptureGrille::GetTexteExport() const {
  return FCanvasExportCSV ? FCanvasExportCSV->GetTexteCapture() : QString();
}

bool TCaptureGrille::CanvasSansHandle() { return !FGrille.CanvasDessin().HandleAllocated(); }

bool TCaptureGrille::CapturerTexteCellule(const QRect& rectangle, QRect& rectangleTexte, int32_t decalage,
                                          const QString& texte, TFontStyles style, TColor couleurTexte,
                                          TColor couleurFond) {
  rectangleTexte = rectangle;
  TCanvas canvas = FGrille.CanvasDessin();
  if (canvas.HandleAllocated()) return false;
  // A capture that only collects texts (the copy, the cell descriptions) needs no style nor colour.
  const bool collecte =
      FCanvasExportCSV && (FCanvasExportCSV->ModeExport() == meCSV || FCanvasExportCSV->ModeExport() == meInfosCell);
  if (!collecte) {
    const QFont& actuelle = canvas.Peintre().font();
    const bool memeStyle = actuelle.weight() == ((style & fsBold) ? QFont::Bold : QFont::Normal) &&
                           actuelle.italic() == ((style & fsItalic) != 0) &&
                           actuelle.underline() == ((style & fsUnderline) != 0) &&
                           actuelle.strikeOut() == ((style & fsStrikeOut) != 0);
    if (!memeStyle) {
      QFont police = actuelle;
      AppliquerStylesPolice(police, style);
      canvas.SetFont(police);
    }
    if (couleurTexte != clNone) canvas.SetFontColor(CouleurQt(couleurTexte));
    if (couleurFond != clNone) {
      // The same solid brush is not set again: cells in a row mostly share it.
      const QColor fond = CouleurQt(couleurFond);
      const QBrush& actuel = canvas.Peintre().brush();
      if (actuel.style() != Qt::SolidPattern || actuel != QBrush(fond, Qt::SolidPattern)) canvas.SetBrushColor(fond);
    }
  }
  const int32_t x = rectangle.left() + decalage;
  QSize etendue(0, 0);
  if (FCanvasExportCSV) {
    etendue = FCanvasExportCSV->CapturerTexte(x, rectangle.top(), texte);
  } else {
    canvas.TextOut(x, rectangle.top(), texte);
  }
  if (etendue.width() > 0) rectangleTexte = QRect(x, rectangle.top(), etendue.width(), etendue.height());
  return true;
}

bool TCaptureGrille::CapturerTexteEn(int32_t x, int32_t y, const QString& texte, TFontStyles style, TColor couleurTexte,
                                     TColor couleurFond) {
  QRect rectangleTexte;
  return CapturerTexteCellule(QRect(x, y, 0, 0), rectangleTexte, 0, texte, style, couleurTexte, couleurFond);
}

int32_t TOrvaneListe::BornerLargeurColonne(int32_t col, int32_t largeur) const {
  const int32_t c = LargeurZero();
  int32_t minimum = 3 * c;
  int32_t maximum = 100 * c;
  if (const TAbstractInfoColonne* colonne = GetColonneAffichee(col)) {
    minimum = colonne->NombreMinChar * c;
    maximum = colonne->NombreMaxChar * c;
  }
  return std::clamp(largeur, minimum, std::max(minimum, maximum));
}

QRect TOrvaneListe::RectCelluleNonBornee(int32_t col, int32_t row) const {
  return d->FGeometrie.RectCelluleNonBornee(col, row);
}

void TOrvaneListe::InvaliderInfosCellules() {
  d->FColonneInfosCellules = -1;
  // A reader open keeps them in place; the last one drops them.
  if (d->FLecteursInfosCellules > 0) return;
  d->FInfosCellules.clear();
  d->FRangsInfosCellules.clear();
}

void TOrvaneListe::CollecterInfosColonne(int32_t col) {
  // Not while descriptions are being read from the ones in place.
  if (col < 0 || col >= d->FGeometrie.ColCount || d->FLecteursInfosCellules > 0) return;
  d->FColonneInfosCellules = -1;
  // Filled aside (keeping the storage): a change of the data meanwhile drops nothing being written.
  std::vector<TypeInfosCell> cellules = std::move(d->FInfosCellules);
  std::vector<int32_t> rangs = std::move(d->FRangsInfosCellules);
  d->FInfosCellules.clear();
  d->FRangsInfosCellules.clear();
  cellules.clear();
  cellules.reserve(static_cast<size_t>(std::max(d->FGeometrie.RowCount, 0)));
  rangs.assign(static_cast<size_t>(std::max(d->FGeometrie.RowCount, 0)), -1);
  std::array<int64_t, TypeInfosCell::dwLink + 1> compteurs{};
  bool lues = false;
  {
    // The storage given back; what a raising column left half read is dropped.
    const auto rendre = qScopeGuard([&] {
      if (!lues) {
        cellules.clear();
        rangs.clear();
      }
      d->FInfosCellules = std::move(cellules);
      d->FRangsInfosCellules = std::move(rangs);
    });
    const TGardeExportCSV capture(*this, meInfosCell);
    TypeInfosDessinGrille infosDessin;
    CalculerInfosDessin(infosDessin);
    TParcoursLignes parcours(d->FPanneau);
    TAbstractInfoColonne* colonne = GetColonneAffichee(col);
    // Asked once: a table without group lines spares the question per row.
    const bool sansCumul = d->FInterfaceur && d->FInterfaceur->SansLignesCumul();
    TIndexComparaison_* index = d->FInterfaceur ? d->FInterfaceur->GetIndexTri() : nullptr;
    std::optional<TLectureIndexEnBloc> bloc;
    if (d->FGeometrie.RowCount > d->FGeometrie.FixedRows &&
        LectureEnBloc(index, static_cast<size_t>(d->FGeometrie.RowCount - d->FGeometrie.FixedRows)))
      bloc.emplace(index);
    for (int32_t row = d->FGeometrie.FixedRows; row < d->FGeometrie.RowCount; ++row) {
      parcours.Ligne({0, row});
      std::optional<Cardinal> numero;
      if (bloc) numero = bloc->NumeroALaPosition(LigneDeRow(row));
      const Cardinal article = ArticleSansPeinture(row, numero, sansCumul);
      TypeInfosCell::TypeDrawCell genre = TypeInfosCell::dwDefault;
      bool vide = false;
      // The kind alone when the column tells it, else the description.
      if (article == 0 || !colonne || !d->GenreCelluleArticle(colonne, article, genre, vide)) {
        rangs[static_cast<size_t>(row)] = static_cast<int32_t>(cellules.size());
        TypeInfosCell& infos = cellules.emplace_back();
        d->DecrireCelluleCapturee(infosDessin, col, row, article, infos);
        genre = infos.FDrawCell;
        vide = infos.FTexte.isEmpty();
      }
      if (genre != TypeInfosCell::dwDefault && (genre != TypeInfosCell::dwTexte || !vide)) ++compteurs[genre];
    }
    lues = true;
  }
  d->FTypeDessinDominant = TypeInfosCell::dwDefault;
  int64_t plus = 0;
  for (size_t k = 0; k < compteurs.size(); ++k) {
    if (compteurs[k] > plus) {
      plus = compteurs[k];
      d->FTypeDessinDominant = static_cast<TypeInfosCell::TypeDrawCell>(k);
    }
  }
  d->FColonneInfosCellules = col;
}

void TOrvaneListe::Prive::DecrireCelluleCapturee(const TypeInfosDessinGrille& infosDessin, int32_t col, int32_t row,
                                                 Cardinal article, TypeInfosCell& infos) {
  const QRect rectangle = FGrille.RectCelluleNonBornee(col, row);
  if (article != 0 && FGrille.InfosCelluleArticle(col, article, rectangle, infos)) return;
  infos = TypeInfosCell();
  FGrille.SetCelluleExport(rectangle);
  FGrille.DrawCell(infosDessin, col, row, rectangle, 0, &infos);
  if (infos.FDrawCell == TypeInfosCell::dwDefault)
    infos = InfosCellDepuisTexte(SupprimerAccents(FGrille.GetTexteExport().toLower()));
}

const std::vector<TypeInfosCell>& TOrvaneListe::InfosCellules() {
  const auto nombre = static_cast<int32_t>(d->FRangsInfosCellules.size());
  bool dansLOrdre = static_cast<int32_t>(d->FInfosCellules.size()) == nombre;
  for (int32_t row = 0; row < nombre && dansLOrdre; ++row)
    dansLOrdre = d->FRangsInfosCellules[static_cast<size_t>(row)] == row;
  if (dansLOrdre) return d->FInfosCellules;
  {
    TLecteurInfosCellules lecteur(*this);
    for (int32_t row = 0; row < nombre; ++row) lecteur.Ligne(row);
  }
  // Put back in the order of the rows.
  std::vector<TypeInfosCell> lignes;
  lignes.reserve(d->FInfosCellules.capacity());
  for (int32_t row = 0; row < nombre; ++row) {
    int32_t& rang = d->FRangsInfosCellules[static_cast<size_t>(row)];
    lignes.push_back(std::move(d->FInfosCellules[static_cast<size_t>(rang)]));
    rang = row;
  }
  d->FInfosCellules = std::move(lignes);
  return d->FInfosCellules;
}

TOrvaneListe::TLecteurInfosCellules::TLecteurInfosCellules(TOrvaneListe& grille)
    : FGrille(grille),
      FInfos(grille.d->FInfosCellules),
      FRangs(grille.d->FRangsInfosCellules),
      FCol(grille.d->FColonneInfosCellules),
      FParcours(grille.d->FPanneau) {
  ++grille.d->FLecteursInfosCellules;
  grille.d->FInfosCellules.reserve(grille.d->FRangsInfosCellules.size());
}

TOrvaneListe::TLecteurInfosCellules::~TLecteurInfosCellules() {
  if (--FGrille.d->FLecteursInfosCellules == 0 && FGrille.d->FColonneInfosCellules < 0)
    FGrille.InvaliderInfosCellules();
}

TypeInfosCell& TOrvaneListe::TLecteurInfosCellules::Lire(int32_t row) {
  TOrvaneListe& g = FGrille;
  const auto place = static_cast<size_t>(row);
  // Described in place (the room is kept), taken back when a painter raises.
  const auto rang = static_cast<int32_t>(g.d->FInfosCellules.size());
  TypeInfosCell& infos = g.d->FInfosCellules.emplace_back();
  auto retirer = qScopeGuard([&g] { g.d->FInfosCellules.pop_back(); });
  if (row >= g.d->FGeometrie.FixedRows && row < g.d->FGeometrie.RowCount && FCol >= 0) {
    if (!FCapture) {
      FCapture.emplace(g, meInfosCell);
      g.CalculerInfosDessin(FInfosDessin);
      FSansCumul = g.d->FInterfaceur && g.d->FInterfaceur->SansLignesCumul();
    }
    FParcours.Ligne({0, row});
    g.d->DecrireCelluleCapturee(FInfosDessin, FCol, row, g.ArticleSansPeinture(row, std::nullopt, FSansCumul), infos);
  }
  retirer.dismiss();
  g.d->FRangsInfosCellules[place] = rang;
  return infos;
}

Cardinal TOrvaneListe::ArticleSansPeinture(int32_t row, std::optional<Cardinal> numero, bool sansCumul) {
  if (AvecOnDrawCell() || EspionStructurePeintures() || !d->FInterfaceur || row < d->FGeometrie.FixedRows ||
      row >= d->FGeometrie.RowCount)
    return 0;
  const int32_t ligne = LigneDeRow(row);
  const Cardinal article = numero ? *numero : NumeroArticleDeLigne(ligne);
  if (article == 0 || sansCumul) return article;
  // A group row is painted by its level.
  TypeInfoCumul cumul;
  return d->FExport.InfosCumulArticle(ligne, article, cumul) ? 0 : article;
}

bool TOrvaneListe::InfosCelluleDirecte(int32_t col, int32_t row, const QRect& rectangle, TypeInfosCell& infos) {
  const Cardinal article = ArticleSansPeinture(row, std::nullopt, false);
  return article != 0 && InfosCelluleArticle(col, article, rectangle, infos);
}

bool TOrvaneListe::InfosCelluleArticle(int32_t col, Cardinal numero, const QRect& rectangle, TypeInfosCell& infos) {
  TAbstractInfoColonne* colonne = GetColonneAffichee(col);
  if (!colonne) return false;
  infos.FCellRect = rectangle;
  try {
    if (!d->DemanderInfosCell(colonne, numero, infos)) return false;
  } catch (const Exception&) {
    // Painting draws the error cell.
    return false;
  }
  if (infos.FDrawCell == TypeInfosCell::dwDefault) return false;
  infos.FCellRect = rectangle;
  return true;
}

TypeInfosCell::TypeDrawCell TOrvaneListe::TypeDessinDominantColonne(int32_t col) {
  if (col != d->FColonneInfosCellules) CollecterInfosColonne(col);
  return d->FColonneInfosCellules == col ? d->FTypeDessinDominant : TypeInfosCell::dwDefault;
}

TOrvaneListe::TBaliseDessin::TBaliseDessin(TOrvaneListe& liste, const QString& nom) : FListe(liste) {
  liste.FBalisesDessin.append(nom);
  liste.OuvrirBaliseDessin(nom);
  if (liste.FEspionDessin) liste.FEspionDessin(nom);
}

TOrvaneListe::TBaliseDessin::~TBaliseDessin() {
  FListe.FermerBaliseDessin();
  FListe.FBalisesDessin.removeLast();
}

}  // namespace orvane
