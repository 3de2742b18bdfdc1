/*
 * Turns typed characters into a move of the grid's selection to the best matching row, and paints
 * a frame and label showing the search. Saisir gathers the text, offers it to the panel's parser,
 * and otherwise narrows the rows to a group, types the text with InfosCellRecherche and scans the
 * sorted column. The scan keeps its candidates by method and picks one at the end. It relies on
 * ascending order to stop early, so a descending column is read backwards and its result converted
 * back. The text, range, column, state and best result stay in members that DessinerCadre reads
 * when painting.
 */
#include "ui/lists/grille/recherche_liste.h"

#include "application/parametres/options_orvane.h"
#include "foundation/text/normalisation.h"
#include "foundation/values/date_time.h"
#include "tables/index_xi.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/lists/grille/parcours_grille.h"

#include <QDate>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orvane {

namespace {

using TD = TypeInfosCell;

// Characters typed beyond this count stay in FSaisie and on the label but do not take part in the
// comparison.
constexpr qsizetype kLongueurRecherche = 20;

OV_TEXTE_RESSOURCE(SCodeExterneProduit, "Code externe produit");

QString NomMethodeParseur(TypeMethodeParseur methode) {
  switch (methode) {
    case apValeur: return u"apValeur"_qs;
    case apValeurPresque: return u"apValeurPresque"_qs;
    case apValeurTexte: return u"apValeurTexte"_qs;
    case apValeurTextePresque: return u"apValeurTextePresque"_qs;
    case apStartsWith: return u"apStartsWith"_qs;
    case apOrd: return u"apOrd"_qs;
    case apPire: break;
  }
  return u"apPire"_qs;
}

// Methods that found a neighbour rather than the typed text or value; DessinerCadre shows them in
// red instead of green.
bool MethodeApprochee(TypeMethodeParseur methode) {
  return methode == apValeurPresque || methode == apValeurTextePresque || methode == apOrd || methode == apPire;
}

// Kinds compared by FValue. Dates are left out because the scan compares them by whole days in a
// branch of its own.
bool EstValeur(TD::TypeDrawCell genre) {
  return genre == TD::dwNombre || genre == TD::dwTime || genre == TD::dwDuree || genre == TD::dwTotal ||
         genre == TD::dwValTexte;
}

// At most one candidate per method.
class TCandidats {
 public:
  bool Vide() const {
    return std::none_of(FCandidats.begin(), FCandidats.end(), [](const auto& c) { return c.has_value(); });
  }
  bool Existe(TypeMethodeParseur methode) const { return FCandidats[methode].has_value(); }
  // Exact matches and first-differing-character candidates both weigh 4; either one spares the
  // second pass of the scan.
  bool AvecPoids4() const {
    return std::any_of(FCandidats.begin(), FCandidats.end(),
                       [](const auto& c) { return c.has_value() && c->Ponderation >= 4; });
  }
  // Within a method the deeper common beginning wins, then the smaller distance; on a full tie the
  // newcomer wins unless the held one is Avant. Typing "mar", "lune" gives depth 1 and distance 1,
  // "mer" depth 2 and distance 4, so "mer" stays.
  void Proposer(TMatchParse candidat) {
    candidat.Distance = std::fabs(candidat.Distance);
    std::optional<TMatchParse>& place = FCandidats[candidat.Methode];
    if (!place || candidat.Profondeur > place->Profondeur ||
        (candidat.Profondeur == place->Profondeur &&
         (candidat.Distance < place->Distance || (candidat.Distance == place->Distance && !place->Avant))))
      place = candidat;
  }
  // The walk in method order: a smaller distance wins; then a deeper
  // common beginning; at equal distance two candidates after the text; at a
  // greater distance a heavier weight.
  TMatchParse Choisir(int32_t nombreLignes) const {
    TMatchParse meilleur;
    // Starts beyond the fallback's distance: with 10 rows the start is 20 and an apPire candidate
    // at 10 still gets in. Without candidates this default result comes back.
    meilleur.Distance = 2.0 * nombreLignes;
    for (const auto& c : FCandidats) {
      if (!c) continue;
      bool remplacer = false;
      if (c->Distance < meilleur.Distance)
        remplacer = true;
      else if (meilleur.Profondeur >= 1 && meilleur.Profondeur < c->Profondeur)
        remplacer = true;
      else if (c->Distance == meilleur.Distance)
        remplacer = !meilleur.Avant && !c->Avant;
      else
        remplacer = c->Ponderation > meilleur.Ponderation;
      if (remplacer) meilleur = *c;
    }
    return meilleur;
  }

 private:
  // Indexed by the method's value, so apPire has to remain the highest one.
  std::array<std::optional<TMatchParse>, apPire + 1> FCandidats;
};

TMatchParse Candidat(TypeMethodeParseur methode, uint8_t poids, int32_t index, double distance, int32_t profondeur,
                     bool avant, TD::TypeDrawCell genre) {
  TMatchParse m;
  m.Methode = methode;
  m.Ponderation = poids;
  m.Index = index;
  m.Distance = distance;
  m.Profondeur = profondeur;
  m.Avant = avant;
  m.TypeCell = genre;
  return m;
}

// The text rules: the cell text beginning with the typed one (true), else
// the first differing character as an apOrd candidate.
bool ComparerTexte(const QString& cellule, const QString& saisie, int32_t index, TD::TypeDrawCell genre,
                   TCandidats& candidats, TypeMethodeParseur methodeDebut) {
  if (cellule.startsWith(saisie)) {
    candidats.Proposer(Candidat(methodeDebut, 4, index, 0, static_cast<int32_t>(saisie.size()), false, genre));
    return true;
  }
  // A cell that is just the beginning of the typed text, "mar" for "mars", has no differing
  // character within the shared length and leaves no candidate.
  const qsizetype n = std::min(cellule.size(), saisie.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (cellule[i] == saisie[i]) continue;
    const int32_t tape = saisie[i].unicode();
    const int32_t lu = cellule[i].unicode();
    // The distance is the gap between character codes, its sign removed by Proposer; Avant is true
    // when the typed character sorts before the cell's. For "mar" against "mer" the gap is -4, the
    // depth 2 and Avant true.
    candidats.Proposer(Candidat(apOrd, 4, index, tape - lu, static_cast<int32_t>(i + 1), tape < lu, genre));
    break;
  }
  return false;
}

}  // namespace

// In a date column, digits and separators are read as a possibly partial date completed from the
// reference; anything else, such as a month name, is typed as ordinary text.
TypeInfosCell InfosCellRecherche(const QString& saisie, TypeInfosCell::TypeDrawCell dominant, TDateTime reference) {
  const QString texte = SupprimerAccents(saisie.toLower()).left(kLongueurRecherche);
  if (dominant == TD::dwDate && !texte.isEmpty() && texte.front().isDigit()) {
    const TFormatSettings reglages = ReglagesRegionauxCourants();
    const QChar separateur = reglages.DateSeparator.isEmpty() ? QChar(u'/') : reglages.DateSeparator.front();
    const bool partielle =
        std::all_of(texte.begin(), texte.end(), [&](QChar c) { return (c >= u'0' && c <= u'9') || c == separateur; });
    if (partielle) {
      uint16_t annee = 0;
      uint16_t mois = 0;
      uint16_t jour = 0;
      TDateTime date = 0;
      if (DecoderDateSaisie(texte, annee, mois, jour)) {
        // Without a usable reference, today supplies the missing month and year.
        if (reference <= 0) {
          const QDate aujourdhui = QDate::currentDate();
          reference = EncodeDate(aujourdhui.year(), aujourdhui.month(), aujourdhui.day());
        }
        const ChampsDateTime champs = DecodeDateTime(reference);
        // With a reference in March 2024, a decoded day 7 alone becomes 7 March 2024, and a
        // decoded year 19 becomes 2000 + 19 = 2019.
        int an = annee != 0 ? annee : static_cast<int>(champs.annee);
        // A year of two digits stays in the reference's century.
        if (annee != 0 && annee < 100) an = static_cast<int>(champs.annee / 100 * 100) + annee;
        const int m = mois != 0 ? mois : champs.mois;
        // An impossible date such as 31 February stays 0, still a date description, so the scan
        // treats it as earlier than any positive date.
        if (!TryEncodeDate(an, m, jour, date)) date = 0;
      }
      return TypeInfosCell::CreateDate(date, dfAnnee4Digits);
    }
  }
  return InfosCellDepuisTexte(texte);
}

namespace {

// ChercherCandidat over n descriptions read by index (0-based, ascending
// order) through lecture, asked only for the rows compared.
template <class Lecture>
TMatchParse ChercherCandidatLu(int32_t n, Lecture&& lecture, bool inverse, int32_t premiere, int32_t derniere,
                               TypeInfosCell::TypeDrawCell dominant, TypeInfosCell& saisie, int32_t nombreLignes) {
  // Bounds are in scan order and may exceed the rows. An empty range, or a typed description
  // without a kind, gives the default result.
  premiere = std::max(premiere, 0);
  derniere = std::min(derniere, n - 1);
  if (premiere > derniere || saisie.FDrawCell == TD::dwDefault) return {};
  // Scan position k always runs in ascending order: with 10 rows and inverse set, k = 0 reads
  // description 9. Candidates keep k as their Index, so the caller has to convert it back.
  const auto cellule = [&](int32_t k) -> TypeInfosCell& { return lecture(inverse ? n - 1 - k : k); };
  const TD::TypeDrawCell genreSaisie = saisie.FDrawCell;
  // Read once: every cell's text takes them.
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  const QString texteSaisi = saisie.ToString(reglages);
  const bool saisieValeur = EstValeur(genreSaisie);
  const bool colonneValeur = dominant == TD::dwNombre || dominant == TD::dwTime || dominant == TD::dwDuree ||
                             dominant == TD::dwTotal || dominant == TD::dwValTexte;
  const double valeur = saisie.FValue;
  TCandidats candidats;
  int32_t dernierPlusPetit = -1;

  // First pass: the order lets it stop at the first match or at the first larger value.
  for (int32_t k = premiere; k <= derniere; ++k) {
    TypeInfosCell& c = cellule(k);
    const TD::TypeDrawCell genre = c.FDrawCell;
    bool fin = false;
    if (colonneValeur && saisieValeur && EstValeur(genre)) {
      const bool unite = genre == TD::dwValTexte;
      if (c.FValue == valeur) {
        // When either side has no unit the number alone decides. When both have one, the units are
        // compared too, and a mismatch lets the scan go on to further rows with the same number.
        if (!unite || genreSaisie != TD::dwValTexte) {
          candidats.Proposer(Candidat(apValeur, 4, k, 0, 0, false, genre));
          fin = true;
        } else {
          fin = ComparerTexte(c.FSuffix.toLower(), saisie.FSuffix.toLower(), k, genre, candidats, apValeurTexte);
        }
      } else if (c.FValue > valeur) {
        // Typing 12 over 10 then 15 proposes 15 at distance 3. A candidate already left by a
        // differing unit on an equal number is kept instead.
        if (candidats.Vide())
          candidats.Proposer(
              Candidat(unite ? apValeurTextePresque : apValeurPresque, 3, k, c.FValue - valeur, 0, true, genre));
        fin = true;
      } else {
        // Remembered for the fallback if the scan reaches the end without a candidate.
        dernierPlusPetit = k;
      }
    } else if (dominant == TD::dwDate && genreSaisie == TD::dwDate && genre == TD::dwDate) {
      // The time of day is dropped on both sides, so any hour of the typed day matches.
      const double jour = std::floor(c.FValue);
      const double tape = std::floor(valeur);
      if (jour == tape) {
        candidats.Proposer(Candidat(apValeur, 4, k, 0, 0, false, genre));
        fin = true;
      } else if (jour > tape) {
        candidats.Proposer(Candidat(apValeurPresque, 3, k, jour - tape, 0, true, genre));
        fin = true;
      }
    } else if (!colonneValeur || !saisieValeur) {
      // In a date column searched by date, cells of another kind are passed over; likewise, a
      // value search in a value column reaches no branch for cells without a value.
      if (dominant != TD::dwDate || genreSaisie != TD::dwDate)
        fin = ComparerTexte(c.ToString(reglages), texteSaisi, k, genre, candidats, apStartsWith);
    }
    if (fin) break;
    if (genre == genreSaisie) dernierPlusPetit = k;
  }

  // Second pass, by text: typing 12 over 3, 15 and 120, the first pass stops at 15. If the texts
  // read "12" and "120", this finds 120 at distance 0, which beats 15 at distance 3.
  if (!candidats.AvecPoids4()) {
    for (int32_t k = premiere; k <= derniere; ++k) {
      TypeInfosCell& c = cellule(k);
      if (c.ToString(reglages).startsWith(texteSaisi)) {
        candidats.Proposer(
            Candidat(apStartsWith, 4, k, 0, static_cast<int32_t>(texteSaisi.size()), false, c.FDrawCell));
        break;
      }
    }
  }
  // Last resort, when the typed text lies past the rows: the last smaller one, at a distance of
  // the whole row count.
  if (candidats.Vide() && dernierPlusPetit >= 0)
    candidats.Proposer(
        Candidat(apPire, 1, dernierPlusPetit, nombreLignes, 0, true, cellule(dernierPlusPetit).FDrawCell));
  return candidats.Choisir(nombreLignes);
}

}  // namespace

// For descriptions already in memory. The Index answered is a scan position, counted from the end
// when inverse is set.
TMatchParse ChercherCandidat(std::span<TypeInfosCell> cellules, bool inverse, int32_t premiere, int32_t derniere,
                             TypeInfosCell::TypeDrawCell dominant, TypeInfosCell& saisie, int32_t nombreLignes) {
  return ChercherCandidatLu(
      static_cast<int32_t>(cellules.size()),
      [cellules](int32_t k) -> TypeInfosCell& { return cellules[static_cast<size_t>(k)]; }, inverse, premiere, derniere,
      dominant, saisie, nombreLignes);
}

// --- The search of the grid

void TRechercheListe::Saisir(QChar caractere, Qt::KeyboardModifiers modificateurs) {
  const TGeometrieListe& g = FGrille.Geometrie();
  if (modificateurs & (Qt::ControlModifier | Qt::AltModifier)) return;
  // Handled before the row-count test, so Enter ends the search even in a grid without data rows.
  if (caractere == u'\r') {
    Reinitialiser();
    return;
  }
  if (g.RowCount <= g.FixedRows) return;
  if (caractere == u'\b') {
    if (!FSaisie.isEmpty()) FSaisie.chop(1);
  } else if (caractere.unicode() == 0x1B) {
    // Escape without a running search is left alone; otherwise the screen is restored, because
    // Reinitialiser repaints nothing itself.
    if (FSaisie.isEmpty()) return;
    Reinitialiser();
    FGrille.RestaurerEcran();
    return;
  } else if (caractere.isPrint()) {
    FSaisie.append(caractere);
  } else {
    return;
  }
  // Stopped so that the text cannot expire during the search; each way out below goes through
  // relancer, which arms it again.
  FGrille.ArreterTimer(TOrvaneListe::kTimerRecherche);
  // Timer 4 forgets the text; restoring the screen shows the search's frame.
  const auto relancer = [this] {
    FGrille.ArmerTimer(TOrvaneListe::kTimerRecherche, TOrvaneListe::DelaiRecherche(FSaisie.size()));
    FGrille.RestaurerEcran();
  };
  // Backspace removed the last character: the frame disappears with the repaint, and the selection
  // stays where it was.
  if (FSaisie.isEmpty()) {
    relancer();
    return;
  }

  // Starts from all data rows; the group rules below may narrow the range.
  FPremiereLigne = g.FixedRows;
  FDerniereLigne = g.RowCount - 1;
  const bool celluleSeule = g.Options & goCellSelect;
  TListCoord candidat = FGrille.Current();
  int32_t rowDebut = -1;
  if (celluleSeule && !FGrille.CellulesSelectionnees().empty())
    rowDebut = FGrille.CellulesSelectionnees().front().Y;
  else if (!celluleSeule && !FGrille.NumerosSelectionnes().IsEmpty())
    rowDebut = FGrille.RowDeLigne(static_cast<int32_t>(FGrille.NumerosSelectionnes().GetValue(0)));

  int32_t row = -1;
  bool miroir = false;
  int32_t ligne = 0;
  // The panel's parser comes first. When it accepts the text, the column is not searched, even if
  // it answers a negative line, in which case the selection does not move.
  if (FGrille.Panneau() && FGrille.Panneau()->Parseur(FSaisie, ligne)) {
    FEtat = 2;
    if (ligne >= 0) {
      row = FGrille.RowDeLigne(ligne);
      FMeilleurResultat = {};
      FMeilleurResultat.Methode = apValeur;
      FMeilleurResultat.Ponderation = 4;
      FMeilleurResultat.Index = row;
    }
  } else if (TAbstractInfoColonne* colonne = (!FGrille.Panneau() || FGrille.Panneau()->RechercheColonneAutorisee())
                                                 ? FGrille.ColonneTri1()
                                                 : nullptr) {
    // The search keeps to the children of a group row, or to the siblings of a row with a parent.
    Cardinal numero = 0;
    if (rowDebut >= g.FixedRows && FGrille.LigneArticle(rowDebut, numero, true)) {
      TypeInfoCumul cumul;
      Cardinal groupe = 0;
      int32_t rowGroupe = -1;
      // On an expandable group row the search covers its descendants; without a selectable row
      // after it there is nothing to search.
      if (FAcces.LigneCumulDe({0, rowDebut}, cumul) && cumul.EstDeployable()) {
        TListCoord suivante{candidat.X, rowDebut};
        if (!FGrille.LigneSuivanteSelectionnable(suivante)) {
          relancer();
          return;
        }
        groupe = numero;
        rowGroupe = rowDebut;
      } else if (const Cardinal pere = FGrille.Interfaceur()->GetNumeroPere(numero); pere != 0) {
        groupe = pere;
        // A parent that is absent from the sort index leaves rowGroupe at -1, and the range is
        // then not narrowed.
        if (TIndexComparaison_* index = FGrille.Interfaceur()->GetIndexTri(); index && index->PositionDe(pere) > 0)
          rowGroupe = FGrille.RowDeLigne(index->PositionDe(pere));
      }
      if (groupe != 0 && rowGroupe >= g.FixedRows) {
        const auto descend = [interfaceur = FGrille.Interfaceur(), groupe](Cardinal n) {
          // Climbs parent by parent; the cap of 1000 levels ends the walk even if the parent links
          // form a loop.
          for (int32_t profondeur = 0; n != 0 && profondeur < 1000; ++profondeur) {
            n = interfaceur->GetNumeroPere(n);
            if (n == groupe) return true;
          }
          return false;
        };
        int32_t fin = rowGroupe;
        while (fin + 1 < g.RowCount && descend(FGrille.NumeroArticleDeLigne(FGrille.LigneDeRow(fin + 1)))) ++fin;
        // Descendants are the unbroken run of rows below the group, at any depth: a group on row 4
        // with descendants to row 9 gives 5 to 9. With none displayed the range is empty and the
        // column is not searched.
        FPremiereLigne = rowGroupe + 1;
        FDerniereLigne = fin;
      }
    }
    const int32_t col = FGrille.GetPositionAffichageColonne(colonne->Numero) - 1;
    // Stored even when negative, which is how DessinerCadre knows there is no column to frame.
    FColonne = col;
    if (col >= 0 && FPremiereLigne <= FDerniereLigne) {
      // Collected again when the column, the data or the row count changed.
      if (FAcces.ColonneInfosCellules() != col || !FAcces.InfosCellulesCompletes()) FGrille.CollecterInfosColonne(col);
      // Read after the collection, which can change it. Pictures, glyphs and check marks offer
      // nothing to compare with typed text.
      const TD::TypeDrawCell dominant = FGrille.TypeDessinDominant();
      if (dominant != TD::dwDefault && dominant != TD::dwImage && dominant != TD::dwOrvaFont &&
          dominant != TD::dwCoche && FAcces.InfosCellulesCompletes()) {
        candidat.X = col;
        FDerniereLigne = std::min(FDerniereLigne, g.RowCount - 1);
        FEtat = 1;
        miroir = FGrille.TriDecroissant();
        const int32_t nombre = g.RowCount - g.FixedRows;
        // Only the rows compared are read.
        TOrvaneListe::TLecteurInfosCellules lecteur(FGrille);
        const auto donnee = [&](int32_t k) -> TypeInfosCell& { return lecteur.Ligne(g.FixedRows + k); };
        // Rows into the scan order (reversed for a descending sort).
        const auto versBalayage = [&](int32_t r) { return miroir ? nombre - 1 - (r - g.FixedRows) : r - g.FixedRows; };
        // With 2 fixed rows and 10 data rows in descending order, row 2 becomes position 9 and row
        // 11 position 0, so the bounds have to be swapped.
        int32_t debut = versBalayage(FPremiereLigne);
        int32_t finBalayage = versBalayage(FDerniereLigne);
        if (debut > finBalayage) std::swap(debut, finBalayage);
        TDateTime reference = 0;
        if (dominant == TD::dwDate) {
          // The first positive date in scan order supplies the month and year that a partial date
          // lacks.
          for (int32_t k = debut; k <= finBalayage && reference == 0; ++k) {
            const TypeInfosCell& c = donnee(miroir ? nombre - 1 - k : k);
            if (c.FDrawCell == TD::dwDate && c.FValue > 0) reference = c.FValue;
          }
        }
        TypeInfosCell saisie = InfosCellRecherche(FSaisie, dominant, reference);
        const TMatchParse meilleur =
            ChercherCandidatLu(nombre, donnee, miroir, debut, finBalayage, dominant, saisie, g.RowCount);
        // Without a candidate the selection and the previous best result are left as they are.
        if (meilleur.Index >= 0) {
          FMeilleurResultat = meilleur;
          // Reverses the conversion: in that same descending list, position 7 is row 2 + (10 - 1 -
          // 7) = 4.
          row = g.FixedRows + (miroir ? nombre - 1 - meilleur.Index : meilleur.Index);
          FMeilleurResultat.Index = row;
        }
      }
    }
  }

  if (row >= 0) {
    row = std::clamp(row, g.FixedRows, g.RowCount - 1);
    const bool aucune =
        celluleSeule ? FGrille.CellulesSelectionnees().empty() : FGrille.NumerosSelectionnes().IsEmpty();
    // A row that is already selected is not selected again, so typing further letters of the same
    // word does not repeat the move.
    if (row != rowDebut || aucune) {
      const TListCoord cellule{std::clamp(candidat.X, 0, std::max(g.ColCount - 1, 0)), row};
      if (celluleSeule)
        FGrille.SelectionnerCellule(cellule);
      else
        FGrille.SelectionnerLigneSeule(cellule);
      FGrille.RendreVisible(cellule);
      FGrille.DeplacerCourantEtCliquer(cellule.X, cellule.Y, false);
      FGrille.setFocus(Qt::OtherFocusReason);
    }
  }
  relancer();
}

// Forgets the text and result but not the column or range; the empty text is enough to stop
// DessinerCadre. Callers repaint if they need to.
void TRechercheListe::Reinitialiser() {
  FGrille.ArreterTimer(TOrvaneListe::kTimerRecherche);
  FSaisie.clear();
  FEtat = 0;
  FMeilleurResultat = {};
}

void TRechercheListe::DessinerCadre(TCanvas canvas) {
  const TGeometrieListe& g = FGrille.Geometrie();
  if (FSaisie.isEmpty() || FColonne < 0 || FColonne >= g.ColCount) return;
  TypeInfosDessinGrille infos;
  FAcces.RemplirInfosDessin(infos, FGrille.width(), FGrille.height(), false);
  // Taken on the top visible row, to get the column's horizontal extent; a null rectangle means
  // there is nothing to frame.
  const QRect colonne = FGrille.CellRect(FColonne, g.TopLeft.Y, true);
  if (colonne.isNull()) return;
  QFont police = FGrille.PoliceCanvas();
  // Qt answers a negative point size for a font set in pixels, which is then enlarged by its pixel
  // size.
  if (police.pointSizeF() > 0)
    police.setPointSizeF(police.pointSizeF() + 2);
  else
    police.setPixelSize(police.pixelSize() + 3);
  police.setBold(true);
  canvas.SetFont(police);
  const TColor selection = FGrille.CouleurSelectionListe();
  const TColor contraste = CouleurTexteContrastee(selection);
  const int32_t premiere = std::max(FPremiereLigne, g.FixedRows);
  const int32_t derniere = std::min(FDerniereLigne, g.RowCount - 1);
  const bool toutLaListe = premiere <= g.FixedRows && derniere >= g.RowCount - 1;
  int32_t haut = 0;
  // A range starting at the first data row is framed from the top of the grid, titles included.
  // Otherwise the frame starts at its first row, or just under the fixed rows when that row has no
  // rectangle.
  if (!(toutLaListe || premiere <= g.FixedRows)) {
    const QRect r = FGrille.CellRect(FColonne, premiere, true);
    haut = r.isNull() ? infos.LimiteFixeV : r.top();
  }
  int32_t bas = infos.LimiteGrilleV;
  const QRect rDerniere = FGrille.CellRect(FColonne, derniere, true);
  // QRect::bottom() is the last row of pixels inside the rectangle, hence the 1 added to get the
  // excluded edge.
  if (!rDerniere.isNull() && rDerniere.bottom() < infos.LimiteGrilleV) bas = rDerniere.bottom() + 1;
  const QRect cadre(colonne.left(), haut, colonne.width(), std::max(bas - haut, 1));
  QPainter& p = canvas.Peintre();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(CouleurQt(selection), 2));
  // The pen is 2 wide and centred on the line, so moving in by 1 keeps the stroke within the
  // frame.
  p.drawRect(cadre.adjusted(1, 1, -1, -1));
  p.setPen(QPen(CouleurQt(contraste), 1));
  p.drawRect(cadre.adjusted(-2, -2, 0, 0));
  const int32_t h = QFontMetrics(police).height();
  const int32_t milieu = cadre.left() + (cadre.width() - h) / 2;
  if (premiere < g.TopLeft.Y || premiere <= g.FixedRows)
    DrawArrow(canvas, milieu, std::max(0, cadre.top() - h / 2), h, kFlecheHaut, selection, selection);
  // Shown when the range reaches or passes the last fully visible row, except when it covers the
  // whole list.
  if (derniere >= infos.DerniereLigneEntiere && !toutLaListe)
    DrawArrow(canvas, milieu, cadre.bottom() - h / 2, h, kFlecheBas, selection, selection);
  // The current row: the first selected one, else the middle of the page.
  int32_t row = -1;
  if (g.Options & goCellSelect) {
    if (!FGrille.CellulesSelectionnees().empty()) row = FGrille.CellulesSelectionnees().front().Y;
  } else if (FGrille.NombreLignesSelectionnees() > 0) {
    row = FGrille.RowDeLigne(FGrille.GetLigneSelectionnee(1));
  }
  QRect rangee = row >= 0 ? FGrille.CellRect(FColonne, row, true) : QRect();
  // A selected row scrolled out of view cannot carry the label. With top row 10 and last full row
  // 20, row 15 takes it.
  if (rangee.isNull()) {
    const int32_t milieuPage = g.TopLeft.Y + std::max(infos.DerniereLigneEntiere - g.TopLeft.Y, 0) / 2;
    rangee = FGrille.CellRect(FColonne, milieuPage, true);
  }
  if (rangee.isNull()) return;
  // Only a column search can be approximate; a row found by the panel's parser keeps the green
  // label.
  const bool approchee = FEtat == 1 && MethodeApprochee(FMeilleurResultat.Methode);
  int32_t yEtiquette = rangee.center().y();
  if (approchee) {
    TypeSensTris sens{1, 1};
    if (FGrille.Interfaceur()) sens = FGrille.Interfaceur()->GetSensTris();
    const bool dessous = (sens[0] == 1) == FMeilleurResultat.Avant;
    yEtiquette = dessous ? rangee.bottom() + 1 : rangee.top() - 1;
    canvas.SetBrushColor(Qt::red);
    canvas.FillRect(QRect(cadre.left(), yEtiquette - 1, cadre.width(), 3));
  }
  QString espion;
  // The method's name, or the fixed caption for a panel search, appears only with this option on;
  // otherwise trimming removes the leftover space.
  if (OptionsLibrairies().EspionStructureOrvane)
    espion = FEtat == 1 ? NomMethodeParseur(FMeilleurResultat.Methode) : SCodeExterneProduit.Charger();
  QString texte = FSaisie + u' ' + espion;
  const TColor fond = approchee ? TColor(clRed) : TColor(clGreen);
  const int32_t largeurTexte = QFontMetrics(police).horizontalAdvance(texte) + 2 * h;
  int32_t cote = 0;
  QRect ancre(cadre.right() + 1, yEtiquette - h, 1, 1);
  // The label goes left only if it overflows on the right and fits on the left: in a grid 800
  // wide, a 150-wide label at 701 would end at 851. The parts swap so the typed text stays next to
  // the column.
  if (ancre.left() + largeurTexte > FGrille.width() && cadre.left() - largeurTexte >= 0) {
    cote = 1;
    ancre.moveLeft(cadre.left() - 1);
    texte = espion + u' ' + FSaisie;
  }
  canvas.SetFontColor(CouleurQt(CouleurTexteContrastee(fond)));
  DessinerEtiquetteFleche(canvas, ancre, 0, texte.trimmed(), cote, fond, fond);
}

}  // namespace orvane
