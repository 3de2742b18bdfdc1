// The list panel's column layout (skin_liste.h): its frame and total
// sizes, the columns' natural widths and the spreading of the panel's width,
// the saved layouts and the customisation through the column chooser.
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/panneau/skin_liste_prive.h"

#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/elements/choix_colonne.h"
#include "ui/lists/elements/descriptif_colonne.h"
#include "ui/lists/elements/persistance_colonnes.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <limits>
#include <numeric>
#include <optional>

namespace orvane {

namespace {

// Works out the list's outer sizes from its columns, rows, lines and scroll bars, shares the
// panel's width among the columns, and loads or edits their layout. CalculerLargeursMin fills
// FLargeursColonnesMin, which AjusterLargeursColonnes then uses as weights. ChargerColonnes first
// reads the whole store into TColonneLue records and only then changes the list, with the layout
// blocked. PersonnaliserColonnes describes the columns to a modal chooser and applies its answer
// once it is validated.
int32_t LargeurTraitVertical(const TOrvaneListe& grille) {
  return (grille.Options() & (goFixedVertLine | goVertLine)) ? grille.ListLineWidth() : 0;
}

// One line width serves fixed and ordinary rows, so either option is enough to count it.
int32_t LargeurTraitHorizontal(const TOrvaneListe& grille) {
  return (grille.Options() & (goFixedHorzLine | goHorzLine)) ? grille.ListLineWidth() : 0;
}

// Trunc(poids × largeur / total) without overflow.
int32_t Part(int32_t poids, int32_t largeur, int64_t total) {
  // The product is taken in 64 bits: a weight of 100 000 by a width of 30 000 makes 3 000 000 000,
  // past the int32_t limit. The division drops the fraction, 200 × 550 / 300 giving 366, so shares
  // can add up to less than the width. The total must not be zero.
  return static_cast<int32_t>(static_cast<int64_t>(poids) * largeur / total);
}

}  // namespace

// Everything in the width that is not a column: one line between neighbouring columns, then the
// vertical bar and one pixel, or two pixels without a bar. Five columns with 1-pixel lines and a
// 17-pixel bar give 4 + 18 = 22, and 4 + 2 = 6 when the bar is hidden.
int32_t TOvCustomSkinListe::LargeurCadre() const {
  const int32_t traits = std::max(FListe->ColCount() - 1, 0) * LargeurTraitVertical(*FListe);
  return traits + (AscenseurVVisible() ? d->FLargeurAscenseurV + 1 : 2);
}

// Adds the frame, the columns fixed on the right and the grid's own columns at their present
// widths.
int32_t TOvCustomSkinListe::LargeurTotaleColonnes() const {
  int32_t total = LargeurCadre() + LargeurColonnesFixesDroite();
  for (int32_t col = 0; col < FListe->ColCount(); ++col) total += FListe->GetColWidths(col);
  return total;
}

// Height the scroll bars need, or the rows' own height when that is larger but the rows alone fit
// under the minimum. A 17-pixel vertical bar with 60 pixels of buttons and a 17-pixel horizontal
// bar need 2 × 17 + 60 + 17 = 111.
int32_t TOvCustomSkinListe::HauteurMinimale() const {
  const bool barreH = AscenseurHVisible();
  const int32_t minimum = (AscenseurVVisible() ? 2 * LargeurScrollBarV() + HauteurBoutonsAscenseurV() : 0) +
                          (barreH ? d->FHauteurAscenseurH : 0);
  int32_t somme =
      std::max(FListe->RowCount() - 1, 0) * LargeurTraitHorizontal(*FListe) + (barreH ? d->FHauteurAscenseurH + 1 : 2);
  for (int32_t row = 0; row < FListe->RowCount(); ++row) {
    somme += std::max(FListe->GetRowHeights(row), 0);
    // Stops at the first row that passes the minimum, so a long list is not walked to its end.
    if (somme > minimum) return minimum;
  }
  return std::max(somme + HauteurLignesFixesBas(), minimum);
}

// Height that shows every row without scrolling, never under HauteurMinimale. Three 20-pixel rows
// with 1-pixel lines and no horizontal bar make 2 + 2 + 60 = 64, before the rows fixed at the
// bottom. A negative row height counts as 0.
int32_t TOvCustomSkinListe::HauteurTotaleLignes() const {
  int32_t somme = std::max(FListe->RowCount() - 1, 0) * LargeurTraitHorizontal(*FListe) +
                  (AscenseurHVisible() ? d->FHauteurAscenseurH + 1 : 2);
  for (int32_t row = 0; row < FListe->RowCount(); ++row) somme += std::max(FListe->GetRowHeights(row), 0);
  return std::max(somme + HauteurLignesFixesBas(), HauteurMinimale());
}

// Height for a number of rows at the default height, whatever the list holds. Ten rows of 20 with
// 1-pixel lines give 9 + 200 + 1 + 1 = 211, or 227 with a 17-pixel horizontal bar.
int32_t TOvCustomSkinListe::HauteurPourLignes(int32_t nombre) const {
  return (nombre - 1) * LargeurTraitHorizontal(*FListe) + nombre * FListe->DefaultRowHeight() + 1 +
         (AscenseurHVisible() ? d->FHauteurAscenseurH : 1);
}

// Measures each column's best width into FLargeursColonnesMin and returns the least width for the
// whole list. That is the larger of the columns with their frame and the room the horizontal bar
// needs beside the vertical one.
int32_t TOvCustomSkinListe::CalculerLargeursMin() {
  const int32_t nombre = std::max(FListe->ColCount(), 0);
  d->FLargeursColonnesMin.assign(static_cast<size_t>(nombre), 0);
  for (int32_t col = 0; col < nombre; ++col)
    d->FLargeursColonnesMin[static_cast<size_t>(col)] = FListe->CalculerLargeurOptimale(col, false);
  const int32_t somme = std::accumulate(d->FLargeursColonnesMin.begin(), d->FLargeursColonnesMin.end(), 0);
  // The thumb of a horizontal scroll bar is as wide as a vertical bar.
  const int32_t pouce = MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(this));
  const int32_t gaucheBarre = d->FAscenseurH ? d->FAscenseurH->ScrollBar()->x() : 0;
  return std::max(LargeurCadre() + somme, 2 * pouce + gaucheBarre + d->FLargeurAscenseurV);
}

// Spreads the panel's width in proportion to the natural widths, within each column's bounds.
// Columns whose bound exceeds their share are settled first, the others divide what is left, and
// the remainder goes to the first columns able to take it. With weights 100, 200, 100, 800 pixels
// available and a lower bound of 250 on the first, the shares 200, 400, 200 become 250, 366, 183,
// then 251, 366, 183.
void TOvCustomSkinListe::AjusterLargeursColonnes() {
  const int32_t nombre = FListe->ColCount();
  if (nombre <= 0) return;
  // The measured widths are reused while the number of columns stays the same. A change of content
  // alone does not renew them; that takes a call to CalculerLargeursMin.
  if (d->FLargeursColonnesMin.size() != static_cast<size_t>(nombre)) CalculerLargeursMin();
  std::vector<int32_t> poids = d->FLargeursColonnesMin;
  int64_t total = 0;
  for (const int32_t p : poids) total += std::max(p, 0);
  // Also keeps Part from dividing by zero.
  if (total == 0) return;
  const int32_t disponible = width() - LargeurCadre();
  std::vector<int32_t> largeurs(static_cast<size_t>(nombre), 0);
  BloquerDisposition();
  int64_t utilise = 0;
  bool releve = false;
  for (size_t i = 0; i < poids.size(); ++i) {
    const int32_t part = Part(std::max(poids[i], 0), disponible, total);
    const int32_t borne = FListe->BornerLargeurColonne(static_cast<int32_t>(i), part);
    // A column capped below its share is not settled here: it goes through the next pass with the
    // others.
    if (borne <= part) continue;
    largeurs[i] = borne;
    // The negative weight takes the column out of the second sharing, both from its total and from
    // its loop.
    poids[i] = -1;
    utilise += borne;
    releve = true;
  }
  if (!releve) {
    for (size_t i = 0; i < poids.size(); ++i) {
      largeurs[i] = FListe->BornerLargeurColonne(static_cast<int32_t>(i), Part(poids[i], disponible, total));
      utilise += largeurs[i];
    }
  } else {
    // The settled columns may already exceed the width, which makes the rest negative. The shares
    // are then negative too and BornerLargeurColonne decides the final widths.
    const auto reste = static_cast<int32_t>(std::clamp<int64_t>(
        disponible - utilise, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    int64_t totalReste = 0;
    for (const int32_t p : poids) totalReste += std::max(p, 0);
    for (size_t i = 0; totalReste > 0 && i < poids.size(); ++i) {
      if (poids[i] <= 0) continue;
      largeurs[i] = FListe->BornerLargeurColonne(static_cast<int32_t>(i), Part(poids[i], reste, totalReste));
      utilise += largeurs[i];
    }
  }
  // Pixels lost by truncation or refused by an upper bound. The first column takes all it can and
  // passes on only what its bound refuses. When the columns already exceed the width, the surplus
  // is negative and nothing is taken back.
  int64_t surplus = disponible - utilise;
  for (size_t i = 0; surplus > 0 && i < largeurs.size(); ++i) {
    const int64_t voulue = largeurs[i] + surplus;
    const int32_t borne = FListe->BornerLargeurColonne(
        static_cast<int32_t>(i), static_cast<int32_t>(std::min<int64_t>(voulue, std::numeric_limits<int32_t>::max())));
    surplus = voulue - borne;
    largeurs[i] = borne;
  }
  for (size_t i = 0; i < largeurs.size(); ++i) {
    const auto col = static_cast<int32_t>(i);
    // A position with a column description is set through the column's number; any other, through
    // its grid position.
    if (TAbstractInfoColonne* c = FListe->GetColonneAffichee(col)) {
      FListe->SetLargeurColonne(c->Numero, largeurs[i]);
    } else {
      FListe->SetColWidths(col, largeurs[i]);
    }
  }
  DebloquerDisposition();
}

// --- Saved layouts

void TOvCustomSkinListe::SauverColonnes(IPersistanceColonnes* persistance, int32_t drapeaux) {
  FListe->SauverColonnes(persistance, drapeaux);
}

namespace {

// Widths read back are another component's data: kept within what a grid takes.
constexpr int32_t kLargeurLueMax = 100'000;

// What the store answered for one column, read before anything changes.
struct TColonneLue {
  // Points at the list's own column and does not own it.
  TAbstractInfoColonne* Colonne = nullptr;
  // Width, then width in millimetres. Like the other optional fields it stays empty when the store
  // has no answer, and the column then keeps its value.
  std::optional<std::pair<int32_t, int32_t>> Largeur;
  std::optional<bool> Autorisee;
  std::optional<bool> Editable;
  TypeRangVisibilite RangVisibilite;
  bool Tri = false;
  // Criterion number, counted from 1.
  int32_t RangTri = 0;
  bool AvecSens = false;
  int8_t Sens = 1;
};

}  // namespace

// Applies the parts of a saved layout chosen by the flags. Returns whether the store knows at
// least one of the list's columns; a null store changes nothing and gives false.
bool TOvCustomSkinListe::ChargerColonnes(IPersistanceColonnes* persistance, int32_t drapeaux) {
  if (!persistance) return false;
  persistance->DefinirLargeurReference(FListe->LargeurReferenceColonnes());
  // Saved widths are left out when the grid does not let its columns be resized, even if the flags
  // ask for them.
  const bool largeurs = (drapeaux & dpcLargeurs) && (FListe->Options() & goColSizing);
  std::vector<TColonneLue> lues;
  bool connue = false;
  for (int32_t i = 0; i < FListe->ColonnesOrdonnees().Count(); ++i) {
    TAbstractInfoColonne* c = FListe->GetColonneOrdonnee(i);
    if (!c) break;
    TColonneLue lue;
    lue.Colonne = c;
    if (largeurs) {
      // The present widths go in, so a value the store leaves untouched keeps its current setting.
      int32_t largeur = c->Largeur;
      int32_t largeurMM = c->LargeurMM;
      if (persistance->LireLargeur(c->Nom, largeur, largeurMM))
        lue.Largeur = {std::clamp(largeur, 0, kLargeurLueMax), std::clamp(largeurMM, 0, kLargeurLueMax)};
    }
    bool valeur = false;
    if ((drapeaux & dpcAutorisee) && persistance->LireAutorisee(c->Nom, valeur)) lue.Autorisee = valeur;
    if ((drapeaux & dpcEditable) && persistance->LireEditable(c->Nom, valeur)) lue.Editable = valeur;
    int32_t rang = i + 1;
    // Set again after a failed read, which may have altered the variable. The column then keeps
    // its present place, counted from 1.
    if (!((drapeaux & dpcRangs) && persistance->LireRang(c->Nom, rang))) rang = i + 1;
    // Without an answer from the store the column stays shown or hidden as it is now.
    bool visible = FListe->ColonneAfficheeParNumero(c->Numero);
    if ((drapeaux & dpcVisibilite) && persistance->LireVisibilite(c->Nom, valeur)) visible = valeur;
    lue.RangVisibilite = {c->Numero, rang, visible};
    if (persistance->ContientColonne(c->Nom)) connue = true;
    lues.push_back(lue);
  }
  if (drapeaux & dpcTris) {
    for (TColonneLue& lue : lues) {
      int32_t rangTri = 0;
      bool avecSens = false;
      int8_t sens = 1;
      if (!persistance->LireTri(lue.Colonne->Nom, rangTri, avecSens, sens)) continue;
      lue.Tri = true;
      lue.RangTri = rangTri;
      lue.AvecSens = avecSens;
      lue.Sens = sens < 0 ? -1 : 1;
    }
  }
  std::optional<int32_t> valeurLibre;
  std::optional<std::pair<int32_t, int32_t>> niveaux;
  // The free value and the levels belong to the whole list, so they are taken only from a store
  // that knows it.
  if (connue && (drapeaux & dpcValeurLibre)) {
    int32_t valeur = d->FValeurLibre;
    if (persistance->LireValeurLibre(valeur)) valeurLibre = valeur;
  }
  if (connue && (drapeaux & dpcNiveaux)) {
    int32_t nombre = 0;
    int32_t courant = 0;
    // A known store without levels resets them to 0 and 0, unlike the free value, which is then
    // left alone.
    niveaux = persistance->LireNiveaux(nombre, courant) ? std::pair{nombre, courant} : std::pair{0, 0};
  }

  BloquerDisposition();
  for (const TColonneLue& lue : lues) {
    TAbstractInfoColonne* c = lue.Colonne;
    if (lue.Largeur) {
      c->Largeur = lue.Largeur->first;
      c->LargeurMM = lue.Largeur->second;
      c->SetLargeurLuePersistance();
    }
    if (lue.Autorisee) c->Autorisee = *lue.Autorisee;
    if (lue.Editable) c->SetEditable(*lue.Editable);
  }
  if (drapeaux & dpcTris) {
    std::array<QString, 2> noms;
    std::array<int32_t, 2> sens{1, 1};
    // The present criteria are noted before they are released, to serve where the store names none
    // for that rank.
    for (int32_t j = 1; j <= 2; ++j) {
      const TCurseurTri* curseur = CurseurTriExistant(j);
      if (curseur && curseur->NumeroColonne() > 0) {
        noms[static_cast<size_t>(j - 1)] = curseur->NomColonne();
        sens[static_cast<size_t>(j - 1)] = curseur->SensTri();
      }
    }
    LibererCriteres();
    const int32_t avant = NombreTris();
    SetNombreTris(0);
    int32_t lus = 0;
    bool sensLu = false;
    for (TColonneLue& lue : lues) {
      // A rank other than 1 or 2 is not a criterion of this list.
      if (!lue.Tri || lue.Colonne->Nom.isEmpty() || lue.RangTri < 1 || lue.RangTri > 2) continue;
      // A sorted column has to be shown. Its state is read back into the record, or the
      // visibilities applied further down would hide it again.
      FListe->SetColonneVisible(lue.Colonne->Nom, true);
      lue.RangVisibilite.Visible = FListe->ColonneAfficheeParNumero(lue.Colonne->Numero);
      const auto j = static_cast<size_t>(lue.RangTri - 1);
      noms[j] = lue.Colonne->Nom;
      ++lus;
      if (lue.AvecSens) {
        sens[j] = lue.Sens;
        sensLu = true;
      }
    }
    // Never fewer criteria than before the load, so reading one where there were two keeps the
    // second.
    SetNombreTris(std::max(lus, avant));
    if (NombreTris() > 0) {
      // Both handlers are taken out while the criteria are set, so these steps can neither trigger
      // the caller's sort nor be refused by it. They are put back just after.
      TTrisChangesEvent trier = std::exchange(SurTrierColonnes, nullptr);
      TTriAutoriseEvent autoriser = std::exchange(SurAutoriserTri, nullptr);
      const QStringList affichees = FListe->NomsColonnesAffichees();
      for (int32_t j = 1; j <= NombreTris(); ++j) {
        const auto k = static_cast<size_t>(j - 1);
        // The name read or kept comes first; failing that, the displayed column at the same
        // position, so criterion 2 falls back on the second one.
        const QString nom = !noms[k].isEmpty() ? noms[k] : (affichees.size() >= j ? affichees[j - 1] : QString());
        if (!nom.isEmpty()) SetNomColonneTri(j, nom);
        DefinirSensCritere(j, sens[k]);
      }
      SurTrierColonnes = std::move(trier);
      SurAutoriserTri = std::move(autoriser);
      if (sensLu && FListe->Interfaceur())
        FListe->Interfaceur()->SetSensTris({static_cast<int8_t>(sens[0]), static_cast<int8_t>(sens[1])});
    }
  }
  // The order only from a store that knows the list; the visibilities it
  // answers in any case.
  const bool ordonner = (drapeaux & dpcRangs) && connue;
  if (ordonner || (drapeaux & dpcVisibilite)) {
    std::vector<TypeRangVisibilite> ordre;
    ordre.reserve(lues.size());
    for (const TColonneLue& lue : lues) ordre.push_back(lue.RangVisibilite);
    if (ordonner)
      std::stable_sort(ordre.begin(), ordre.end(), [](const TypeRangVisibilite& a, const TypeRangVisibilite& b) {
        // Columns sharing a rank are ordered by number: ranks 2, 1, 2 for columns 1, 2, 3 give the
        // order 2, 1, 3.
        return a.Rang != b.Rang ? a.Rang < b.Rang : a.Numero < b.Numero;
      });
    std::vector<int32_t> numeros;
    // std::vector<bool> packs its values into bits and cannot be viewed as a span of bool, hence a
    // plain array.
    const auto visibles = std::make_unique<bool[]>(ordre.size());
    for (size_t i = 0; i < ordre.size(); ++i) {
      numeros.push_back(ordre[i].Numero);
      visibles[i] = ordre[i].Visible;
    }
    FListe->SetOrdreColonnes(numeros, std::span<const bool>(visibles.get(), ordre.size()));
  }
  FListe->ActualiserColonnes();
  try {
    FListe->MoveTopLeft(FListe->FixedCols(), FListe->FixedRows());
  } catch (...) {
    // The layout is released before the exception goes on, or the list would stay blocked.
    DebloquerDisposition();
    throw;
  }
  DebloquerDisposition();
  // Applied only once the layout is released and the columns are in place.
  if (valeurLibre) d->FValeurLibre = *valeurLibre;
  if (niveaux) {
    SetNombreNiveaux(niveaux->first);
    SetNiveauCourant(niveaux->second);
  }
  return connue;
}

// --- Customisation through the column chooser

namespace {

// The chooser's decorator is taken out however the dialog ends.
class TRetraitDecorateur {
 public:
  explicit TRetraitDecorateur(IFicheCPChoixColonne& fiche) : FFiche(fiche) {}
  TRetraitDecorateur(const TRetraitDecorateur&) = delete;
  TRetraitDecorateur& operator=(const TRetraitDecorateur&) = delete;
  ~TRetraitDecorateur() { FFiche.RetirerDecorateur(); }

 private:
  IFicheCPChoixColonne& FFiche;
};

}  // namespace

// Gives each displayed column its default width at the current DPI. Positions without a column
// description are skipped.
void TOvCustomSkinListe::LargeursParDefautColonnes() {
  const bool bloque = BloquerDisposition();
  for (int32_t col = 0; col < FListe->ColCount(); ++col) {
    if (TAbstractInfoColonne* c = FListe->GetColonneAffichee(col))
      FListe->SetLargeurColonne(c->Numero, c->LargeurDefaultAuDPI());
  }
  if (bloque) DebloquerDisposition();
}

// Returns true only when the user validates the dialog. On every other way out nombreNiveaux and
// the columns are left as they were, and pcApresModale is not sent although pcAvantModale was.
bool TOvCustomSkinListe::PersonnaliserColonnes(const QStringList& fixes, const QStringList& cachees,
                                               const QStringList& avecImgPalette, const QStringList& cumulables,
                                               int32_t& nombreNiveaux, int32_t nombreNiveauxMax,
                                               IDecorateurChoixColonne* decorateur, bool avecLargeursParDefaut) {
  if (!InstanciateurFicheChoixColonne) {
    qInfo().noquote() << u"Personnalisation des colonnes impossible : aucun sélecteur de colonnes"_qs;
    return false;
  }
  if (OnActionPersoColonne) OnActionPersoColonne(this, pcAvantModale);
  const IPtr<IFicheCPChoixColonne> fiche = InstanciateurFicheChoixColonne->Creer(window());
  if (!fiche) {
    qInfo().noquote() << u"Personnalisation des colonnes impossible : le sélecteur n'a pas été créé"_qs;
    return false;
  }
  std::vector<TypeDescriptifColonne> descriptifs;
  bool avecTitreCourt = false;
  for (int32_t numero = 1; numero <= FListe->NombreColonnes(); ++numero) {
    TAbstractInfoColonne* c = FListe->GetColonneParNumero(numero);
    if (!c) continue;
    TypeDescriptifColonne d;
    d.Nom = c->Nom;
    d.LibelleCourt = c->TitreCourt;
    QString libelleLong;
    // Climbs the headings above the column until none is left, so "Ventes" then "2023" above
    // "Montant" give "Ventes > 2023 > Montant".
    for (int32_t ligne = 0;; ++ligne) {
      const Cardinal surcolonne = FListe->GetSurColonne(c->Nom, ligne);
      if (surcolonne == 0) break;
      libelleLong += FListe->LibelleSurColonne(static_cast<int32_t>(surcolonne)).value_or(QString()) + u" > "_qs;
    }
    d.LibelleLong = (libelleLong + c->TitreLong).trimmed();
    d.Hint = c->HintCelluleTitre();
    d.Visible = FListe->ColonneAfficheeParNumero(numero);
    // Numbers start at 1 and FixedCols is a count, so with one fixed column only number 1 passes
    // the first test.
    d.Fixe = numero - 1 < FListe->FixedCols() || fixes.contains(c->Nom);
    d.ToujoursVisible = d.Fixe || c->ToujoursVisible;
    d.Rang = FListe->GetRangColonneParNumero(numero) - 1;
    // The local descriptor d hides the panel's private data, which therefore needs this->.
    d.FixedRight = std::any_of(this->d->FColonnesFixesDroite.begin(), this->d->FColonnesFixesDroite.end(),
                               [c](const auto& droite) { return droite->InfoColonne() == c; });
    d.Cachee = cachees.contains(c->Nom);
    d.Cumulable = cumulables.contains(c->Nom);
    d.AvecImgPaletteCouleur = avecImgPalette.contains(c->Nom);
    d.Image = c->Image();
    d.InfoOrvaFont = c->OrvaFont();
    avecTitreCourt = avecTitreCourt || !d.LibelleCourt.isEmpty();
    descriptifs.push_back(std::move(d));
  }
  TUtilitaireDescriptifColonne::Trier(descriptifs);
  // Declared after the form, so it is destroyed first and still finds the form when it removes the
  // decorator.
  const TRetraitDecorateur retrait(*fiche);
  fiche->ConstruireAffichage(descriptifs, static_cast<int32_t>(cumulables.size()), u"Personnalisation de la liste"_qs,
                             false, nombreNiveaux, nombreNiveauxMax, avecTitreCourt);
  if (avecLargeursParDefaut) {
    fiche->SetSurLargeursParDefaut([this](QObject*) {
      // A handler that answers true has dealt with the default widths itself; otherwise the list
      // applies its own.
      if (!(OnActionPersoColonne && OnActionPersoColonne(this, pcParDefaut))) LargeursParDefautColonnes();
    });
  }
  fiche->SetDecorateur(decorateur);
  if (fiche->ShowModal() != kResultatChoixValide) return false;
  std::vector<std::pair<QString, bool>> colonnes;
  fiche->GetColonnesAffichees(colonnes);
  FListe->AppliquerChoixColonnes(colonnes);
  nombreNiveaux = fiche->GetNombreCumuls();
  if (OnActionPersoColonne) OnActionPersoColonne(this, pcApresModale);
  return true;
}

}  // namespace orvane
