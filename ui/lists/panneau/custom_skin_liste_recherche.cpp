// The list panel's smart search: a box laid over the top of the vertical
// bar whose edit offers the lines' own texts as completions and keeps shown
// only the matching lines and the groups that hold them.
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/panneau/skin_liste_prive.h"

#include "foundation/base/textes_ressources.h"
#include "tables/index_xi.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/choix/champ_recherche_intelligente.h"
#include "ui/lists/grille/ascenseurs_liste.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvane {

// Searches the list by hiding rows: a row that does not match gets a height of 0.
// PreparerRecherche saves the heights and the selection and fills the edit with the rows' texts,
// then each search reaches FiltrerLignes through OnSearchDone. Every filter starts from the saved
// heights, never from the previous filter. Those heights must therefore be put back before
// PreparerRecherche runs again, as RelancerRecherche does, or the hidden rows would be saved as
// such. FermerRecherche restores them and gives the focus back to the list.
OV_TEXTE_RESSOURCE(SRelancerRecherche, "Relancer la recherche");
OV_TEXTE_RESSOURCE(SRechercherLignesAffichees, "Rechercher dans les lignes affichées");

namespace {

// The search edit of a list; Escape also closes the panel's search.
class TListeSmartSearch final : public TOvSmartSearch {
 public:
  using TOvSmartSearch::TOvSmartSearch;
  std::function<void()> SurEchap;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override {
    // The edit handles the key first; only then may SurEchap hide the panel that holds it.
    TOvSmartSearch::keyPressEvent(evenement);
    if (evenement->key() == Qt::Key_Escape && SurEchap) SurEchap();
  }
};

}  // namespace

// isVisible is also false while a parent is hidden, so the methods that begin with this test then
// do nothing.
bool TOvCustomSkinListe::RechercheOuverte() const { return d->FPanneauRecherche && d->FPanneauRecherche->isVisible(); }

// Returns false and shows nothing when there is no text to search. The box is shown before
// PlacerRecherche, which ignores a hidden one, and takes the focus last.
bool TOvCustomSkinListe::OuvrirRecherche() {
  if (!PreparerRecherche()) return false;
  d->FPanneauRecherche->show();
  d->FPanneauRecherche->raise();
  d->FBoutonRelancerRecherche->setEnabled(false);
  PlacerRecherche();
  if (d->FAscenseurV) d->FAscenseurV->SuspendreBoutons();
  FListe->update();
  DonnerFocusSiPossible(d->FRecherche);
  return true;
}

bool TOvCustomSkinListe::PreparerRecherche() {
  // No rows at all, or none beyond the fixed ones.
  if (FListe->RowCount() == 0 || FListe->RowCount() == FListe->FixedRows()) return false;
  FListe->RetablirTaillePolice();
  // Groups are unfolded at opening only. Starting the search again keeps those the user has folded
  // since.
  if (FListe->Interfaceur() && !RechercheOuverte()) FListe->DeployerTout(true);
  const QStringList textes = FListe->TextesRecherche(this);
  if (textes.isEmpty()) return false;

  // The box and its controls are built once, as children of the panel, and reused at each opening.
  if (!d->FPanneauRecherche) {
    d->FPanneauRecherche = new TOvSkinPanel(this);
    d->FPanneauRecherche->SetColor(CouleurBordureSaisie());
    d->FPanneauRecherche->hide();
    d->FBoutonRelancerRecherche = new TOvFlatBoutonImage(d->FPanneauRecherche);
    d->FBoutonRelancerRecherche->SetGlyphs(static_cast<char16_t>(C_icon_refresh), CouleurVerte(false),
                                           static_cast<char16_t>(C_icon_refresh), CouleurVerte(false));
    d->FBoutonRelancerRecherche->SetHints(SRelancerRecherche.Charger(), SRelancerRecherche.Charger());
    QObject::connect(d->FBoutonRelancerRecherche, &QAbstractButton::clicked, this, [this] { RelancerRecherche(); });
    auto* champ = new TListeSmartSearch(d->FPanneauRecherche);
    d->FRecherche = champ;
    champ->SetAcceptDropDown(false);
    champ->setPlaceholderText(SRechercherLignesAffichees.Charger());
    champ->SetMinSearchLength(1);
    champ->SetAlwaysShowButton(true);
    champ->OnItemSelected = [this](QObject*) { AllerALigneRecherche(); };
    champ->OnButtonUp = [this](QObject*) { FermerRecherche(true); };
    champ->SurEchap = [this] { FermerRecherche(true); };
    champ->OnKillFocus = [this](QObject*) { QuitterChampRecherche(); };
  }

  QFont police = d->FRecherche->font();
  police.setPointSize(FListe->font().pointSize());
  d->FRecherche->setFont(police);
  const int32_t hauteurChamp = d->FRecherche->sizeHint().height();
  // Wide enough for the prompt, the frame on both sides and three times the edit's height. A
  // 200-pixel prompt, a 2-pixel frame and a height of 24 give 200 + 4 + 72 = 276, and the box is
  // 276 + 24 + 2 = 302 wide.
  const int32_t largeurChamp = QFontMetrics(FListe->font()).horizontalAdvance(SRechercherLignesAffichees.Charger()) +
                               2 * d->FRecherche->LargeurCadre() + 3 * hauteurChamp;
  d->FBoutonRelancerRecherche->resize(hauteurChamp, hauteurChamp);
  d->FRecherche->setGeometry(1, 1, largeurChamp, hauteurChamp);
  d->FPanneauRecherche->resize(largeurChamp + hauteurChamp + 2, hauteurChamp + 2);
  // As many results as rows, so that no matching row is left out and then hidden by the filter.
  d->FRecherche->SetMaxResults(FListe->RowCount());

  // The rows the export went through: those shown, in order.
  std::vector<int32_t> rows;
  rows.reserve(static_cast<size_t>(FListe->RowCount()));
  for (int32_t row = 0; row < FListe->RowCount(); ++row)
    if (FListe->GetRowHeights(row) > 0) rows.push_back(row);

  const int32_t fixes = FListe->FixedRows();
  const int32_t nombre = FListe->NombreLignes();
  std::vector<Cardinal> articles(static_cast<size_t>(nombre));
  // Heights are saved by article when every line has one, since an article keeps its number when
  // the lines change place. A single line without a number switches the whole list to row numbers.
  d->FHauteursParArticle = nombre > 0;
  for (int32_t ligne = 1; ligne <= nombre && d->FHauteursParArticle; ++ligne) {
    articles[static_cast<size_t>(ligne - 1)] = FListe->NumeroArticleDeLigne(ligne);
    d->FHauteursParArticle = articles[static_cast<size_t>(ligne - 1)] != 0;
  }
  d->FHauteursLignesRecherche.clear();
  d->FHauteursLignesRecherche.reserve(static_cast<size_t>(nombre));
  for (int32_t ligne = 1; ligne <= nombre; ++ligne) {
    // Saved in line order, which HauteursAvantRecherche relies on to find the rows again quickly.
    const int32_t row = FListe->RowDeLigne(ligne);
    const Cardinal numero =
        d->FHauteursParArticle ? articles[static_cast<size_t>(ligne - 1)] : static_cast<Cardinal>(row);
    d->FHauteursLignesRecherche.push_back({numero, FListe->GetRowHeights(row)});
  }

  d->FSelectionAvantRecherche.clear();
  for (int32_t n = 1; n <= FListe->NombreLignesSelectionnees(); ++n)
    d->FSelectionAvantRecherche.push_back(FListe->GetLigneSelectionnee(n));

  const int32_t rowCreation = FListe->RowCreation();
  if (rowCreation >= 0) {
    // The creation row is hidden during the search. Its height is kept apart, to be put back by
    // HauteursAvantRecherche.
    d->FHauteurLigneCreationAvantRecherche = FListe->GetRowHeights(rowCreation);
    FListe->SetRowHeights(rowCreation, 0);
  }

  // Detached while the edit is emptied and refilled, so that none of these steps filters the list.
  d->FRecherche->OnSearchDone = nullptr;
  d->FRecherche->DebutMiseAJour();
  d->FRecherche->Vider();
  d->FRecherche->SetTextSansRecherche({});
  // Texts and rows pair up by position, over the shorter of the two. With one title row and row 2
  // hidden, rows holds 0, 1, 3: text 0 is skipped as a fixed row, text 1 goes with row 1 and text
  // 2 with row 3.
  const qsizetype fin = std::min<qsizetype>(textes.size(), static_cast<qsizetype>(rows.size()));
  for (qsizetype i = 0; i < fin; ++i) {
    const int32_t row = rows[static_cast<size_t>(i)];
    if (row >= fixes) d->FRecherche->Ajouter(textes[i], QVariant(row));
  }
  d->FRecherche->FinMiseAJour();
  d->FRecherche->OnSearchDone = [this](QObject* sender, const QString& texte, const TSearchResults& resultats) {
    FiltrerLignes(sender, texte, resultats);
  };
  d->FBoutonRelancerRecherche->setEnabled(false);
  return true;
}

void TOvCustomSkinListe::PlacerRecherche() {
  if (!RechercheOuverte()) return;
  // QRect::right() is the last pixel inside the rectangle, hence the 1 added to get the edge.
  const int32_t droite = d->FRectAscenseurV.isEmpty() ? width() : d->FRectAscenseurV.right() + 1;
  const int32_t largeurMax = d->FRecherche->width() + d->FBoutonRelancerRecherche->width() + 2;
  const int32_t hauteur = d->FRecherche->height() + 2;
  // Aligned on the right edge: 500 less a box of 302 starts it at 198. In a panel 200 wide it
  // starts at 0, and the edit is cut to 200 - 24 - 2 = 174.
  const int32_t gauche = std::max(0, droite - largeurMax);
  d->FPanneauRecherche->setGeometry(gauche, 0, droite - gauche, hauteur);
  const int32_t largeurBouton = d->FBoutonRelancerRecherche->width();
  d->FBoutonRelancerRecherche->move(d->FPanneauRecherche->width() - 1 - largeurBouton, 1);
  d->FRecherche->setGeometry(1, 1, std::max(0, d->FPanneauRecherche->width() - largeurBouton - 2), hauteur - 2);
}

void TOvCustomSkinListe::RemettreHauteursRecherche(bool creation) {
  FListe->SetHauteursLignes(HauteursAvantRecherche(creation));
}

// Builds the heights of all rows as they were before the search, without applying them. Fixed rows
// keep their present height, and a row with no saved entry gets the default one.
std::vector<int32_t> TOvCustomSkinListe::HauteursAvantRecherche(bool creation) {
  std::vector<int32_t> hauteurs(static_cast<size_t>(FListe->RowCount()), FListe->DefaultRowHeight());
  for (int32_t row = 0; row < FListe->FixedRows() && row < FListe->RowCount(); ++row)
    hauteurs[static_cast<size_t>(row)] = FListe->GetRowHeights(row);
  // Saved in line order: the order read once, and only an article no longer
  // at its line looked up.
  std::vector<Cardinal> ordre;
  if (d->FHauteursParArticle && FListe->Interfaceur())
    if (TIndexComparaison_* index = FListe->Interfaceur()->GetIndexTri()) ordre = index->Numeros();
  for (size_t i = 0; i < d->FHauteursLignesRecherche.size(); ++i) {
    const TypeRowHeight& entree = d->FHauteursLignesRecherche[i];
    int32_t row = static_cast<int32_t>(entree.Numero);
    if (d->FHauteursParArticle) {
      row = i < ordre.size() && ordre[i] == entree.Numero ? FListe->RowDeLigne(static_cast<int32_t>(i) + 1)
                                                          : FListe->RowDeNumero(entree.Numero);
    }
    // An entry whose row is now out of range, or among the fixed rows, is passed over.
    if (row >= FListe->FixedRows() && row < FListe->RowCount()) hauteurs[static_cast<size_t>(row)] = entree.Height;
  }
  const int32_t rowCreation = FListe->RowCreation();
  if (creation && rowCreation >= 0 && rowCreation < FListe->RowCount() && d->FHauteurLigneCreationAvantRecherche >= 0) {
    hauteurs[static_cast<size_t>(rowCreation)] = d->FHauteurLigneCreationAvantRecherche;
    // Used once: -1 keeps a later call from applying an old height.
    d->FHauteurLigneCreationAvantRecherche = -1;
  }
  return hauteurs;
}

// Receives the results of each search and hides every row that is neither a match nor a group
// above one. An empty text hides nothing and brings the saved heights back.
void TOvCustomSkinListe::FiltrerLignes(QObject*, const QString& texte, const TSearchResults& resultats) {
  const bool bloque = BloquerDisposition();
  // The selection is dropped so that it cannot hold rows the filter hides.
  if (FListe->NombreLignesSelectionnees() > 0) FListe->SetLignesSelectionnees({});
  // Starting from the saved heights lets rows come back when the text is shortened. The creation
  // row's height stays in reserve until the search closes.
  std::vector<int32_t> hauteurs = HauteursAvantRecherche(false);
  if (!texte.isEmpty()) {
    const int32_t rows = FListe->RowCount();
    const int32_t fixes = FListe->FixedRows();
    // Per row: 1 a match, 2 a group holding one, 0 hidden.
    std::vector<uint8_t> gardees(static_cast<size_t>(rows), 0);
    for (const TResultInfo& resultat : resultats) {
      const int32_t row = resultat.FObject.toInt();
      if (row >= 0 && row < rows) gardees[static_cast<size_t>(row)] = 1;
    }
    // The matches' groups, row after row: their articles read in one walk of the order.
    if (IInterfaceurListe* interfaceur = FListe->Interfaceur()) {
      for (int32_t row = fixes; row < rows; ++row) {
        if (gardees[static_cast<size_t>(row)] != 1) continue;
        Cardinal numero = FListe->NumeroArticleDeLigne(FListe->LigneDeRow(row));
        // Climbs from a match to its parents. A match on row 9 under a group on row 7, itself
        // under row 4, marks 7 and 4 with 2; a match on row 10 in the same group stops at 7.
        while (numero != 0 && (numero = interfaceur->GetNumeroPere(numero)) != 0) {
          const int32_t rowPere = FListe->RowDeNumero(numero);
          // A parent without a row is skipped, but the climb goes on from it to its own parent.
          if (rowPere < 0 || rowPere >= rows) continue;
          // A row already marked needs no further climb: a group had its parents marked when it
          // was reached, and a match climbs on its own turn.
          if (gardees[static_cast<size_t>(rowPere)] != 0) break;
          gardees[static_cast<size_t>(rowPere)] = 2;
        }
      }
    }
    for (int32_t row = fixes; row < rows; ++row)
      if (gardees[static_cast<size_t>(row)] == 0) hauteurs[static_cast<size_t>(row)] = 0;
  }
  FListe->SetHauteursLignes(std::move(hauteurs));
  if (bloque) DebloquerDisposition();
}

// Runs the search again on the present text; the rows are then filtered through OnSearchDone.
void TOvCustomSkinListe::AppliquerFiltreRecherche() {
  if (!RechercheOuverte()) return;
  d->FRecherche->LancerRecherche();
}

// Changes a line's saved height, so that the new one survives the next filter and the closing. The
// key must be chosen as in PreparerRecherche; a line without an entry is ignored.
void TOvCustomSkinListe::MemoriserHauteurRecherche(int32_t ligne, int32_t hauteur) {
  const Cardinal numero =
      d->FHauteursParArticle ? FListe->NumeroArticleDeLigne(ligne) : static_cast<Cardinal>(FListe->RowDeLigne(ligne));
  for (TypeRowHeight& entree : d->FHauteursLignesRecherche)
    if (entree.Numero == numero) {
      entree.Height = hauteur;
      return;
    }
}

void TOvCustomSkinListe::FermerRecherche(bool restaurer) {
  if (!RechercheOuverte()) return;
  // Hidden first: giving the focus to the list can bring QuitterChampRecherche back here, and the
  // test above then stops it.
  d->FPanneauRecherche->hide();
  d->FRecherche->OnSearchDone = nullptr;
  const bool bloque = BloquerDisposition();
  RemettreHauteursRecherche(true);
  if (bloque) DebloquerDisposition();
  if (restaurer) {
    // The earlier selection returns only if the user has made none since; otherwise theirs is kept
    // and brought into view.
    if (FListe->NombreLignesSelectionnees() == 0)
      FListe->SetLignesSelectionnees(d->FSelectionAvantRecherche);
    else
      FListe->AfficherSelection();
  }
  if (d->FAscenseurV) d->FAscenseurV->RestaurerBoutons();
  DonnerFocusSiPossible(FListe);
  MettreAJourBoutons();
}

// Takes the list's texts again and repeats the same search, for rows that have changed since. The
// text and cursor are noted first, because PreparerRecherche empties the edit.
void TOvCustomSkinListe::RelancerRecherche() {
  if (!RechercheOuverte()) return;
  const QString texte = d->FRecherche->text();
  const int32_t curseur = d->FRecherche->cursorPosition();
  const bool bloque = BloquerDisposition();
  // Must come before PreparerRecherche, which saves the heights it finds and lists only the rows
  // with a height.
  RemettreHauteursRecherche(true);
  const bool prete = PreparerRecherche();
  if (bloque) DebloquerDisposition();
  if (!prete) {
    FermerRecherche(false);
    return;
  }
  // Put back without searching, so that the list is filtered once, by the explicit call below.
  d->FRecherche->SetTextSansRecherche(texte);
  d->FRecherche->setCursorPosition(curseur);
  if (!texte.isEmpty()) d->FRecherche->LancerRecherche();
}

void TOvCustomSkinListe::ActiverRelancerRecherche() {
  // With no text there is no filter to renew, so the button stays as it is.
  if (RechercheOuverte() && !d->FRecherche->text().isEmpty()) d->FBoutonRelancerRecherche->setEnabled(true);
}

void TOvCustomSkinListe::AllerALigneRecherche() {
  const QVariant& objet = d->FRecherche->ObjetSelectionne();
  if (!objet.isValid()) return;
  const int32_t row = objet.toInt();
  // The row number dates from the last preparation, so it is checked against the present rows.
  if (row < FListe->FixedRows() || row >= FListe->RowCount()) return;
  FListe->SetTopRow(row);
  // Goes to the second column, or to the first when the list has only one: min(1, 0) is 0.
  FListe->MoveCurrent(std::min(1, FListe->ColCount() - 1), row, true);
}

// Closes a search left empty. One that holds text stays open, so the user can work in the filtered
// list, and so does an empty one when the focus has gone to the grid itself.
void TOvCustomSkinListe::QuitterChampRecherche() {
  if (FEnDestruction || !d->FRecherche->text().isEmpty()) return;
  if (QApplication::focusWidget() == FListe) return;
  FermerRecherche(true);
}

}  // namespace orvane
