// How the selection list answers its grid and the user: clicks, double
// clicks, keys, the grid's requests, edits, creations, deletions, moves,
// drags, hints, the incremental search, sorting, grouping, columns moved
// and sized, scrolling and the lazy controls.
#include "application/parametres/options_orvane.h"
#include "foundation/text/comparaisons.h"
#include "foundation/text/texte_html.h"
#include "platform/systeme/horloge.h"
#include "ui/controls/combo_box.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/document_html.h"
#include "ui/lists/grille/colonnes_grille.h"
#include "ui/lists/grille/vue_grille.h"
#include "ui/selection/info_colonne_liste_selec.h"
#include "ui/selection/liste_selec.h"

#include <QApplication>
#include <QCursor>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace orvane {

namespace {

// The smallest int32_t, passed in place of a line number to SignalerModification after a deletion
// or a move, where the change is not tied to one line.
constexpr int32_t kLigneApresListe = static_cast<int32_t>(0x80000000u);
constexpr TypeToucheVirtuelle kToucheF2 = VK_F1 + 1;
// The scroll timer's intervals: after a scroll starts, after a top-left change.
constexpr int32_t kIntervalleDefilement = 500;
constexpr int32_t kIntervalleDefilementCoinChange = 50;
// The narrowest the last column becomes when the others take its width.
constexpr int32_t kLargeurMinDerniereColonne = 20;

bool Contient(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

Qt::KeyboardModifiers ModificateursDe(uint16_t shift) {
  Qt::KeyboardModifiers m;
  if (shift & ssShift) m |= Qt::ShiftModifier;
  if (shift & ssAlt) m |= Qt::AltModifier;
  if (shift & ssCtrl) m |= Qt::ControlModifier;
  return m;
}

// The requests posted to the list.
enum class TypeDemande : uint8_t { ControleParesseux, EtatDefilement, Edition };

// A request handled later, from the event loop, by TListeSelec::event. Controle is a QPointer
// because the control may be destroyed before the event is delivered; it then reads as null. For
// an edit, Valeur carries the column and Ligne the line.
class TEvenementDemande : public QEvent {
 public:
  static QEvent::Type Genre() {
    static const auto genre = static_cast<QEvent::Type>(QEvent::registerEventType());
    return genre;
  }
  TEvenementDemande(TypeDemande demande, TControleParesseuxBase* controle, intptr_t valeur, int32_t ligne)
      : QEvent(Genre()), Demande(demande), Controle(controle), Valeur(valeur), Ligne(ligne) {}
  TypeDemande Demande;
  QPointer<TControleParesseuxBase> Controle;
  intptr_t Valeur;
  int32_t Ligne;
};

}  // namespace

// --- Coordinates

int32_t TListeSelec::ColonneContenuDeGrille(int32_t col) const {
  // -1 stands for a position without a content column; callers take it for the checkbox column or
  // for a place outside the columns.
  const TInfoColonneListeSelec* c = ColonneAffichee(col);
  return c ? c->FColContenu : -1;
}

int32_t TListeSelec::ColonneContenuCourante() const {
  return FColonneCourante < 0 ? -1 : ColonneContenuDeGrille(FColonneCourante + (AOption(cSelecAvecCheck) ? 1 : 0));
}

TypeCoordListeSelec TListeSelec::CoordContenu(const TListCoord& cellule) const {
  const TVueGrille grille = FListe->Vue();
  if (cellule.X < 0 && cellule.Y < 0) return TypeCoordListeSelec::Create(0, grille.RowCount() - grille.FixedRows());
  return TypeCoordListeSelec::Create(ColonneContenuDeGrille(cellule.X), cellule.Y - grille.FixedRows());
}

// genre is 0 after a creation, 1 after an edit, 2 after a deletion and 3 after a move.
void TListeSelec::SignalerModification(int32_t genre, int32_t ligne) {
  if (FConteneur) FConteneur->SurListeModifiee(FInterface.get(), genre, ligne);
}

// The container gets true when an edit starts and false when it ends, so a function that signals
// the start has to signal the end on its error paths too.
void TListeSelec::SignalerEdition(bool enCours) {
  if (FConteneur) FConteneur->SurEditionEnCours(FInterface.get(), enCours);
}

// --- Mouse

void TListeSelec::ListeChoixMouseDown(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) {
  // eventFilter sets the flag before the grid handles the press. It is read and cleared in one go,
  // so that it cannot turn a later single press into a double one.
  const bool doubleClic = std::exchange(FAppuiDouble, false);
  if (!FContenu) return;
  const TVueGrille grille = FListe->Vue();
  const TListCoord cellule = grille.MouseCoord(x, y);
  if (cellule.X < 0 || cellule.Y < 0) return;
  const QPoint point(x, y);
  int32_t ligne = cellule.Y - grille.FixedRows();
  // Title rows are numbered up to -1, whether or not a creation row stands between them and the
  // lines: with one, line -2 is title -1 and the creation line -1 gives 0. A value of 0 therefore
  // means a line or the creation row.
  const TypeLigneTitre ligneTitre = ligne >= 0 ? 0 : (AOption(cSelecAvecLigneNouveau) ? ligne + 1 : ligne);
  const int32_t colonne = ColonneContenuDeGrille(cellule.X);
  if (bouton == Qt::RightButton && ProcClicDroit && ligneTitre == 0) {
    ProcClicDroit(this, ligne, colonne);
    return;
  }
  const bool avecShift = shift & ssShift;
  bool ancreJustePosee = false;
  // The anchor is the start of a later Shift range. A plain press sets it; a Shift press sets it
  // only when there is none yet, and ancreJustePosee then makes that press act as a plain one.
  if (!avecShift || (FLigneAncre < 0 && ligneTitre == 0)) {
    FLigneAncre = ligne;
    ancreJustePosee = avecShift;
  }
  if (ligneTitre < 0)
    FContenu->SurClicTitre(this, ligneTitre, colonne, point);
  else
    FContenu->SurClicCellule(this, ligne, colonne, ModificateursDe(shift), point);
  const bool avecCheck = AOption(cSelecAvecCheck);
  // With a coloured selection and no checkboxes, the grid's own selection does the work and
  // reaches the list through ListeChoixSurSelection. What follows the next test concerns
  // checkboxes.
  if (!AOption(cSelecSansColorierSelection) && !avecCheck) return;
  if (!avecCheck) {
    if (ligne >= 0) {
      bool accepte = true;
      FContenu->SurRequeteSelection(this, ligne, colonne, accepte);
    }
    return;
  }
  if (EstLigneCreation(ligne)) return;
  const int64_t maintenant = plateforme::CompteurMillisecondesOuZero();
  // Forgets the first click, so that a following double click cannot take it as its first half.
  const auto finClicCoche = [this] {
    FTempsDernierClicCoche = 0;
    FPremierClicSurChoixVide = false;
  };
  const bool demandeEdition =
      AOption(cSelecEditableDoubleClic) && colonne != -1 && Contient(FColonnesEditables, colonne);
  // The cell is scrolled into view before its rectangle is read. EditerCellule takes the line by
  // reference and may change it, hence the copy.
  const auto editerSousPoint = [&] {
    FListe->RendreVisible(cellule);
    int32_t l = ligne;
    EditerCellule(l, colonne, grille.CellRect(cellule.X, cellule.Y, false), true);
  };
  if (doubleClic && ligne >= 0) {
    if (!demandeEdition) {
      const int64_t ecart = maintenant - FTempsDernierClicCoche;
      if (FPremierClicSurChoixVide && FTempsDernierClicCoche != 0 && FCochesUtilisateur.Count() == 1 &&
          FDecochesUtilisateur.IsEmpty() && ecart <= QApplication::styleHints()->mouseDoubleClickInterval() &&
          EstValidable())
        Valider();
    } else {
      editerSousPoint();
    }
    return finClicCoche();
  }
  // On a group row, or when selection and checks are distinct, only a press in the checkbox
  // column, where colonne is -1, goes on to change checks.
  if (colonne != -1 && ligneTitre >= 0 && FContenu->EstUnCumul(this, ligne)) return finClicCoche();
  if (FSelectionDistincte && colonne != -1) return finClicCoche();
  // The creation row has already returned, so a title is at -2 or less here; the increment brings
  // it to the title numbering, where the row nearest the lines is -1.
  if (ligneTitre < 0 && AOption(cSelecAvecLigneNouveau)) ++ligne;
  if (avecShift) {
    if (ligneTitre < 0) return;
    if (!demandeEdition && FLigneAncre >= 0 && !ancreJustePosee) {
      FPremierClicSurChoixVide = false;
      TypeEtatCoche etat = GetEtatCoche(FLigneAncre);
      const bool avecAncre = etat == cEtatMixte || etat == cEtatPseudoMixte;
      std::vector<int32_t> bloc;
      for (int32_t l = std::min(FLigneAncre, ligne); l <= std::max(FLigneAncre, ligne); ++l)
        if (l != FLigneAncre || avecAncre) bloc.push_back(l);
      if (etat == cEtatMixte || etat == cEtatPseudoCoche || etat == cEtatPseudoMixte) etat = cEtatCoche;
      FContenu->AppliquerEtatCoche(this, etat, bloc);
      SignalerChangementCoches(true, true);
      FListe->Invalidate();
      return;
    }
  }
  // Kept to compare at the end: a refused line that the content itself turned from unchecked into
  // a pseudo state still has to go through AppliquerExclusivite.
  const TypeEtatCoche avant = GetEtatCoche(ligne);
  bool accepte = FContenu->EstSelectionnable(this, ligne, colonne);
  FContenu->SurRequeteSelection(this, ligne, colonne, accepte);
  if (accepte && ligne < 0 && colonne == -1) {
    // In the title of the checkbox column, the content works out from the general state which
    // lines are to be checked; choisies starts as the present choice and is applied only if
    // GetLignesACocher returns true.
    std::vector<int32_t> choisies = GetLignesCochees();
    if (!AOption(cSelecSansCocheGenerale) &&
        FContenu->GetLignesACocher(this, FContenu->GetEtatCocheGenerale(this), choisies)) {
      SetLignesCochees(choisies);
      SignalerChangementCoches(true, true);
    }
  } else if (accepte && ligne < 0) {
    FContenu->SurClicTitre(this, ligneTitre, colonne, point);
  } else if (accepte) {
    FTempsDernierClicCoche = maintenant;
    if (!demandeEdition) {
      // Computed before BasculerCoche, which changes the very state it tests.
      FPremierClicSurChoixVide = AucunChangementDeCoche() && !AOption(cSelecEditionPure);
      BasculerCoche(ligne, 0);
    } else if (Contient(FColonnesEditablesClic, colonne)) {
      editerSousPoint();
      FTempsDernierClicCoche = 0;
    }
    // Leaves without finClicCoche: the time and the flag must survive until the second press of a
    // double click.
    return;
  } else if (avant == cEtatDecoche) {
    const TypeEtatCoche etat = GetEtatCoche(ligne);
    if (etat == cEtatPseudoCoche || etat == cEtatPseudoMixte) AppliquerExclusivite(ligne);
  }
  finClicCoche();
}

void TListeSelec::ListeChoixDblClick() {
  // A time other than 0 means that the press handler or EditerCellule has just dealt with this
  // click, so the double click is used up here.
  if (FTempsDernierClicCoche != 0) {
    FTempsDernierClicCoche = 0;
    return;
  }
  if (!FContenu || AOption(cSelecAvecCheck)) return;
  const TVueGrille grille = FListe->Vue();
  // The grid's event has no position; eventFilter kept the point and the modifiers of the press.
  const TListCoord cellule = grille.MouseCoord(FPointDouble.x(), FPointDouble.y());
  const int32_t ligne = cellule.Y - grille.FixedRows();
  if (cellule.Y < 0 || ligne < 0) return;
  // Only a line that is part of the choice can validate, and not with Shift or Ctrl held. A column
  // edited by double click does not validate either.
  if (!FCochesUtilisateur.Contains(ligne) || FDecochesUtilisateur.Contains(ligne)) return;
  if (FModificateursDouble & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  const bool edition = AOption(cSelecEditableDoubleClic) && Contient(FColonnesEditables, ColonneContenuCourante());
  if (!edition && FValidationDoubleClic && EstValidable()) Valider();
}

void TListeSelec::ListeChoixMouseMove(uint16_t /*shift*/, int32_t x, int32_t y) {
  if (!FiltreSurvol) return;
  const TVueGrille grille = FListe->Vue();
  const TListCoord cellule = grille.MouseCoord(x, y);
  const int32_t ligne = cellule.Y - grille.FixedRows();
  const int32_t colonne = ColonneContenuDeGrille(cellule.X);
  const bool dehors = cellule.X < 0 || cellule.Y < 0 || colonne < 0 || ligne < 0;
  TCursor curseur = FListe->Cursor();
  FiltreSurvol(this, ligne, colonne, dehors, curseur);
  FListe->SetCursor(curseur);
}

void TListeSelec::ListeChoixMouseLeave() {
  if (FiltreQuitte) FiltreQuitte(this, this);
}

void TListeSelec::ListeChoixMouseUp(Qt::MouseButton, uint16_t, int32_t, int32_t) {}

// Notes what the grid's callbacks do not tell, then hands the event to the base class. Qt sends
// MouseButtonDblClick in place of the second press, so FAppuiDouble marks it for
// ListeChoixMouseDown. At the release, the sizing state is read before the grid leaves it, for
// ListeChoixLargeursChangees.
bool TListeSelec::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FListe->Vue().Widget()) {
    if (evenement->type() == QEvent::MouseButtonDblClick) {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      FAppuiDouble = true;
      FPointDouble = souris->position().toPoint();
      FModificateursDouble = souris->modifiers();
    } else if (evenement->type() == QEvent::MouseButtonPress) {
      FAppuiDouble = false;
      FDimensionnementRelache = false;
    } else if (evenement->type() == QEvent::MouseButtonRelease) {
      FDimensionnementRelache = FListe->Vue().EtatGrille() == TypeEtatGrille::egDimColonne;
    }
  }
  return TOvSkinFrame::eventFilter(objet, evenement);
}

// --- Keys

void TListeSelec::ListeChoixKeyDown(uint16_t& touche, Qt::KeyboardModifiers shift) {
  if (touche == VK_DELETE && AOption(cSelecSupprSansInfoFantome) && !AOption(cSelecLectureSeule))
    SupprimerSelection();
  else if (touche == kToucheF2 && AOption(cSelecEditableCrayon))
    EditerLignesChoisies();
  if (FContenu) FContenu->SurToucheEnfoncee(this, touche, shift);
}

// --- The grid's requests and its selection

bool TListeSelec::ListeChoixSurRequeteSelection(const TListCoord& cellule) {
  if (AOption(cSelecSansColorierSelection)) return true;
  const bool avecCheck = AOption(cSelecAvecCheck);
  FLigneCourante = cellule.Y - FListe->FixedRows();
  FColonneCourante = cellule.X - (avecCheck ? 1 : 0);
  if (!FContenu) return true;
  const int32_t montrees = FListe->ColCount() - (avecCheck ? 1 : 0);
  if (FColonneCourante >= montrees) return false;
  const int32_t colonne = FColonneCourante < 0 ? -1 : ColonneContenuDeGrille(cellule.X);
  bool accepte = FContenu->EstSelectionnable(this, FLigneCourante, colonne);
  const bool extension =
      (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && AOption(cSelecAvecMultiSelection) && !avecCheck;
  if (!extension) FContenu->SurRequeteSelection(this, FLigneCourante, colonne, accepte);
  return accepte;
}

// Makes the grid's selection the list's choice: FCochesUtilisateur is rebuilt from it, and lines
// incompatible with the current one are left out and deselected. When selection and choice are
// distinct, the checks are not touched.
void TListeSelec::ListeChoixSurSelection() {
  if (FSelectionParProgramme) return;
  if (FContenu) FContenu->SurSelection(this);
  if (AOption(cSelecSansColorierSelection)) {
    // Clearing the grid's selection may call this method again; the flag makes that call return at
    // once.
    FSelectionParProgramme = true;
    FListe->ViderSelectionGrille();
    FSelectionParProgramme = false;
    return;
  }
  if (FSelectionDistincte) {
    MettreAJourEtatBoutons();
    if (FConteneur && FContenu && !AOption(cSelecEditionPure)) FConteneur->SurSelectionModifiee(FInterface.get());
    return;
  }
  if (FListe->Options() & goCellSelect) {
    FCellulesSelectionnees.Clear();
    for (const TListCoord& c : FListe->Vue().CellulesSelectionnees()) FCellulesSelectionnees.Append(CoordContenu(c));
  }
  const TypeEnsemble<int32_t> precedentes = FCochesUtilisateur;
  FCochesUtilisateur.Clear();
  FDecochesUtilisateur.Clear();
  // Gathered first and deselected after the loop, so the grid's selection does not change while it
  // is read. They are kept as the grid's numbers, which start at 1.
  std::vector<int32_t> refusees;
  for (const int32_t l : SelectionGrille()) {
    if (l < 0 || l >= FNbLignes) continue;
    if (l != FLigneCourante && FContenu && !FContenu->SontCompatibles(this, FLigneCourante, l))
      refusees.push_back(l + 1);
    else
      FCochesUtilisateur.Add(l);
  }
  if (!refusees.empty()) {
    FSelectionParProgramme = true;
    for (const int32_t a : refusees) FListe->DeselectionnerLigne(a);
    FListe->Vue().Widget()->update();
    FSelectionParProgramme = false;
  }
  const int32_t nombre = FCochesUtilisateur.Count();
  // One line counts as a change if it was not chosen before, several if they are at least as many
  // as before. From {2}, choosing {5} is a change; from {2, 5}, going to {2, 5, 7} is one, while
  // dropping to {5} is not.
  const bool change = (nombre == 1 && !precedentes.Contains(FCochesUtilisateur.Items().front())) ||
                      (nombre > 1 && nombre >= precedentes.Count());
  if (SignalerChangementCoches(change, false)) FMinuterieActualisation->start();
}

bool TListeSelec::ListeChoixSurRequeteSelectionBloc() { return true; }

void TListeSelec::ListeChoixSelectKind(int32_t col, int32_t row, TypeCellSelectKind& genre) {
  const int32_t colonne = ColonneContenuDeGrille(col);
  const int32_t ligne = row - FListe->FixedRows();
  if (!FContenu || colonne < 0 || ligne < 0) return;
  uint8_t g = genre;
  FContenu->GetGenreSelection(this, colonne, ligne, g);
  genre = static_cast<TypeCellSelectKind>(g);
}

bool TListeSelec::ListeChoixSurRequeteModification(const TListCoord& cellule) {
  const int32_t colonne = ColonneContenuDeGrille(cellule.X);
  return colonne < 0 || CelluleEditable(colonne, cellule.Y - FListe->FixedRows());
}

bool TListeSelec::ListeChoixSurRequeteCreation() {
  return FContenu && !AOption(cSelecLectureSeule) && FContenu->PeutCreer(this);
}

bool TListeSelec::ListeChoixSurRequeteSuppression() {
  if (!FContenu || AOption(cSelecLectureSeule)) return false;
  // Emptied first because ListeChoixDragTitle shows whatever text remains here.
  FMessageSuppression.clear();
  return FContenu->PeutSupprimer(this, GetLignesSelectionnees(), FMessageSuppression);
}

void TListeSelec::ListeChoixSurTerminerEdition() {
  SignalerEdition(false);
  FListe->AfficherSelection();
}

// --- Editing

bool TListeSelec::CelluleEditable(int32_t colonne, int32_t ligne) {
  // Stricter than CelluleModifiable: the list must also be enabled, and cSelecEditableDoubleClic
  // or cSelecEditableCrayon must be set.
  if (!isEnabled() || !FContenu || AOption(cSelecLectureSeule)) return false;
  return !FContenu->EstLectureSeule(this, colonne, ligne) &&
         (AOption(cSelecEditableDoubleClic) || AOption(cSelecEditableCrayon)) && Contient(FColonnesEditables, colonne);
}

// Takes the line first, while CelluleEditable takes the column first. Both are int32_t, so swapped
// arguments would compile.
bool TListeSelec::CelluleModifiable(int32_t ligne, int32_t colonne) const {
  if (!FContenu || AOption(cSelecLectureSeule) || !Contient(FColonnesEditables, colonne)) return false;
  return !FContenu->EstLectureSeule(const_cast<TListeSelec*>(this), colonne, ligne);
}

// Lets the content edit one cell. ligne may come back as another line, and terminer tells whether
// this function or its caller signals the end of the edit. A refused cell returns false before
// anything has been signalled.
bool TListeSelec::EditerCellule(int32_t& ligne, int32_t colonne, const QRect& /*rectangle*/, bool terminer) {
  if (!FContenu || EstLigneCreation(ligne) || ligne < 0 || AOption(cSelecLectureSeule) ||
      !Contient(FColonnesEditables, colonne))
    return false;
  SignalerEdition(true);
  // Makes ListeChoixDblClick ignore the double click that may follow the press which started the
  // edit.
  FTempsDernierClicCoche = plateforme::CompteurMillisecondesOuZero();
  const int32_t editee = ligne;
  bool edite = false;
  try {
    edite = FContenu->Editer(this, cEditSelecCellule, colonne, ligne);
    if (edite) {
      SignalerModification(1, editee);
      if (ligne > editee + 1) {
        FCochesUtilisateur.Clear();
        FCochesUtilisateur.Add(ligne);
        FDecochesUtilisateur.Clear();
      }
      if (isVisible()) Actualiser(true);
    }
  } catch (const std::exception& e) {
    edite = false;
    // The edit ends in every case; the content may swallow its exception.
    if (!FContenu->GererException(false, e)) {
      if (terminer) SignalerEdition(false);
      AfficherException(e);
      return false;
    }
  }
  if (terminer) SignalerEdition(false);
  return edite;
}

// Returns cValidationOk if at least one column was edited, and cValidationAbort if none could be
// or if the content gave one up, even after earlier columns were edited and signalled. Columns
// closed to editing are skipped, not treated as a failure. On the creation line these checks do
// not apply.
TypeEtatValidation TListeSelec::EditerColonnesLigne(const std::vector<int32_t>& colonnes, TypeModeEditionSelec mode,
                                                    int32_t& ligne) {
  TypeEtatValidation issue = cValidationAbort;
  const bool creation = EstLigneCreation(ligne);
  for (const int32_t colonne : colonnes) {
    if (!EstColonneAffichee(colonne)) continue;
    if (!creation) {
      if (AOption(cSelecLectureSeule) || FContenu->EstLectureSeule(this, -1, ligne)) continue;
      TypeOptionsAffichageCellule options =
          TypeOptionsAffichageCellule::Create(FListe->Liste(), LigneEnLigneListe(ligne), false);
      FContenu->GetOptionsAffichageCellule(this, colonne, ligne, options);
      if (!CelluleEditable(colonne, ligne)) continue;
    }
    if (!FContenu->Editer(this, mode, colonne, ligne)) return cValidationAbort;
    issue = cValidationOk;
    SignalerModification(1, ligne);
    FListe->Invalidate();
  }
  return issue;
}

// Wraps the column edits between two calls of EditerPlusieurs: the first, with cValidationDebut,
// may refuse; the second receives the outcome and decides the result. The line is noted before the
// edits, since they may change it.
bool TListeSelec::EditerLigne(int32_t& ligne) {
  if (!FContenu || !FContenu->EditerPlusieurs(this, cValidationDebut, ligne)) return false;
  SignalerEdition(true);
  bool resultat = false;
  try {
    const int32_t editee = ligne;
    const TypeEtatValidation issue = EditerColonnesLigne(FColonnesEditables, cEditSelecLigne, ligne);
    resultat = FContenu->EditerPlusieurs(this, issue, ligne);
    if (resultat && issue == cValidationOk) SignalerModification(1, editee);
  } catch (const std::exception& e) {
    resultat = false;
    if (!FContenu->GererException(true, e)) {
      SignalerEdition(false);
      AfficherException(e);
      return false;
    }
  }
  SignalerEdition(false);
  return resultat;
}

void TListeSelec::EditerLignesChoisies() {
  if (FListe->Vue().EtatGrille() != TypeEtatGrille::egNormal) return;
  const std::vector<int32_t> lignes = GetLignesSelectionnees();
  if (lignes.empty()) return;
  // With one line, or with checkboxes, the loop follows the content: it goes on with the line the
  // edit moved to and stops when the line stays the same. With several lines it walks through the
  // selection taken at the start, whatever the content does to ligne.
  const bool uneSeule = lignes.size() == 1 || AOption(cSelecAvecCheck);
  size_t rang = 0;
  int32_t ligne = lignes.front();
  // Bounded: a content that keeps moving the line stops after every line.
  for (int32_t tour = 0; tour <= FNbLignes; ++tour) {
    const int32_t editee = ligne;
    if (!EditerLigne(ligne) || !isVisible()) return;
    Actualiser(true);
    if (uneSeule) {
      if (ligne == editee) return;
    } else {
      if (++rang >= lignes.size()) return;
      ligne = lignes[rang];
    }
  }
}

// Creer opens the creation with cValidationDebut and closes it with the outcome, an aborted one
// included. The list is refreshed in both cases, but SignalerModification announces a new line
// only when the outcome is cValidationOk.
bool TListeSelec::CreerLigne() {
  if (!FContenu || AOption(cSelecLectureSeule) || FListe->Vue().EtatGrille() != TypeEtatGrille::egNormal) return false;
  // Asked again here: the posted edit request and the content's own callers bypass the grid's request.
  if (!FContenu->PeutCreer(this)) return false;
  SignalerEdition(true);
  TypeEtatValidation issue = cValidationAbort;
  try {
    FContenu->Creer(this, cValidationDebut);
    // With a creation row, -1 makes EstLigneCreation true, and EditerColonnesLigne passes over the
    // read-only tests made for existing lines.
    int32_t ligne = -1;
    issue = EditerColonnesLigne(FColonnesCreation, cEditSelecNouveau, ligne);
    FContenu->Creer(this, issue);
    Actualiser(true);
    if (issue == cValidationOk) SignalerModification(0, -1);
  } catch (const std::exception& e) {
    issue = cValidationAbort;
    if (!FContenu->GererException(true, e)) {
      SignalerEdition(false);
      AfficherException(e);
      return false;
    }
  }
  SignalerEdition(false);
  return issue == cValidationOk;
}

// Scrolls down until the cell is whole and above the widget's lower edge, then gives its rectangle
// in the list's coordinates. The rectangle is read again after the scrolling, as each step moves
// the cell.
QRect TListeSelec::RectangleEdition(int32_t colonneListe, int32_t row) {
  const TVueGrille grille = FListe->Vue();
  // One top row at a time, bounded by the rows.
  for (int32_t tour = 0; tour < grille.RowCount(); ++tour) {
    const QRect r = grille.CellRect(colonneListe, row, true);
    const QRect entiere = grille.CellRect(colonneListe, row, false);
    if (!r.isEmpty() && r.height() == entiere.height() && r.bottom() < grille.Widget()->height()) break;
    const int32_t haut = grille.TopRow();
    FListe->SetTopRow(haut + 1);
    if (grille.TopRow() == haut) break;
  }
  const QRect r = grille.CellRect(colonneListe, row, false);
  return QRect(grille.Widget()->mapTo(this, r.topLeft()), r.size());
}

// --- Deletion

void TListeSelec::SupprimerSelection() {
  if (!FContenu || AOption(cSelecLectureSeule)) return;
  const std::vector<int32_t> lignes = GetLignesSelectionnees();
  QString message;
  SignalerEdition(true);
  try {
    // The content is asked here too, since ListeChoixKeyDown calls this method without the grid's
    // request, and a refusal must lead to SignalerSuppressionImpossible. An empty selection is
    // also put to it, but nothing is deleted.
    if (!FContenu->PeutSupprimer(this, lignes, message)) {
      FContenu->SignalerSuppressionImpossible(this, lignes);
    } else if (!lignes.empty() && FContenu->Supprimer(this, lignes)) {
      FContenu->ApresSuppression(this, lignes);
      SignalerModification(2, kLigneApresListe);
      const std::vector<int32_t> selection = SelectionGrille();
      if (AOption(cSelecAvecCheck) && FSelectionDistincte && !selection.empty()) {
        FListe->ViderSelection();
        SelectionnerLignes(selection);
      }
      Actualiser(true);
    }
  } catch (const std::exception& e) {
    if (!FContenu->GererException(false, e)) {
      SignalerEdition(false);
      AfficherException(e);
      return;
    }
  }
  SignalerEdition(false);
}

// --- Moves and drags

void TListeSelec::EchangerLignesDeplacees(int32_t origine, int32_t destination) {
  // Exchanges the marks of the two line numbers and leaves those in between alone. With 2 checked
  // and 5 not, a move from 2 to 5 leaves 5 checked and 2 not; equal marks need no change.
  for (TypeEnsemble<int32_t>* ensemble : {&FCochesUtilisateur, &FDecochesUtilisateur}) {
    const bool a = ensemble->Contains(origine);
    const bool b = ensemble->Contains(destination);
    if (a == b) continue;
    ensemble->Remove(a ? origine : destination);
    ensemble->Add(a ? destination : origine);
  }
  SelectionnerLignes({destination});
  // Without checkboxes or a distinct selection, the grid's selection is the choice and must follow
  // the moved line, with numbers starting at 1 and under the flag that silences
  // ListeChoixSurSelection.
  if (FSelectionDistincte || AOption(cSelecAvecCheck)) return;
  FSelectionParProgramme = true;
  const int32_t grille = destination + 1;
  FListe->SetLignesSelectionnees(std::span<const int32_t>(&grille, 1));
  FSelectionParProgramme = false;
}

void TListeSelec::BoutonFlecheClick(intptr_t tag) {
  const std::vector<int32_t> montrees = ColonnesMontrees();
  const std::vector<int32_t> selection = SelectionGrille();
  if (!FContenu || montrees.empty() || selection.empty()) return;
  const int32_t c0 = montrees.front();
  const int32_t ligne = selection.front();
  int32_t precedente = -1;
  int32_t suivante = -1;
  // The neighbours come from the content, not from ligne - 1 and ligne + 1, so it can pass over
  // lines. A tag of 0 or less goes to the previous one, a positive tag to the next.
  FContenu->GetLignesVoisines(this, ligne, precedente, suivante);
  const int32_t cible = tag <= 0 ? precedente : suivante;
  const int32_t d =
      FContenu->Deplacer(this, TypeCoordListeSelec::Create(c0, ligne), TypeCoordListeSelec::Create(c0, cible));
  if (d >= 0) EchangerLignesDeplacees(ligne, d);
  Actualiser(true);
  SignalerModification(3, kLigneApresListe);
}

// Both stay off unless exactly one line is selected, and while the search is open. The bounds and
// the -1 test come before autorise, so the content is not asked about a neighbour that does not
// exist.
void TListeSelec::EtatBoutonsFleches(bool& basActif, bool& hautActif) {
  basActif = false;
  hautActif = false;
  const std::vector<int32_t> montrees = ColonnesMontrees();
  const std::vector<int32_t> selection = SelectionGrille();
  if (montrees.empty() || !FContenu || !AOption(cSelecAvecBoutonsFleches) || selection.size() != 1) return;
  const int32_t c0 = montrees.front();
  const int32_t ligne = selection.front();
  int32_t precedente = -1;
  int32_t suivante = -1;
  FContenu->GetLignesVoisines(this, ligne, precedente, suivante);
  const auto autorise = [&](int32_t cible) {
    return FContenu->AutoriserDeplacement(this, TypeCoordListeSelec::Create(c0, ligne),
                                          TypeCoordListeSelec::Create(c0, cible), false);
  };
  basActif = !FListe->RechercheOuverte() && ligne < FNbLignes - 1 && suivante != -1 && autorise(suivante);
  hautActif = !FListe->RechercheOuverte() && ligne > 0 && precedente != -1 && autorise(precedente);
}

bool TListeSelec::ListeChoixDragCreate(const TListCoord& origine, TDragControlOrvane* drag) {
  if (!FContenu) return false;
  if (AOption(cSelecDropAvecInfoFantome) && AOption(cSelecAvecBoutonsFleches)) {
    SignalerEdition(true);
    return true;
  }
  TypeCoordListeSelec coord = CoordContenu(origine);
  return FContenu->PeutCommencerGlisser(this, drag, coord);
}

void TListeSelec::ListeChoixDragInfos(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                                      const TListCoord& destination) {
  if (!FContenu || !drag) return;
  const TypeCoordListeSelec o = CoordContenu(origine);
  const TypeCoordListeSelec d = CoordContenu(destination);
  drag->SetAcceptDrag(FContenu->AutoriserDeplacement(this, o, d, true));
  if (AOption(cSelecDropAvecInfoFantome) && AOption(cSelecAvecBoutonsFleches)) {
    drag->SetLookDragAction(dlaChangerPosition);
    drag->OverlayLine = o.Rang < d.Rang ? TDragControlOrvane::dlpTop : TDragControlOrvane::dlpBottom;
  }
  FContenu->CompleterInfosGlisser(this, drag, etat, o, d);
}

void TListeSelec::ListeChoixOnDropInfos(TDragControlOrvane* drag, TDropTargetInfo cible, const TListCoord& origine,
                                        const TListCoord& destination) {
  if (!FContenu) return;
  const TypeCoordListeSelec o = CoordContenu(origine);
  const TypeCoordListeSelec d = CoordContenu(destination);
  if (cible == dtiExchangePos && FContenu->AutoriserDeplacement(this, o, d, true)) {
    const int32_t nouvelle = FContenu->Deplacer(this, o, d);
    if (nouvelle >= 0) EchangerLignesDeplacees(o.Rang, nouvelle);
    SignalerEdition(false);
    Actualiser(true);
    SignalerModification(3, kLigneApresListe);
  }
  FContenu->CompleterInfosDepot(this, drag, cible, o, d);
}

QString TListeSelec::ListeChoixDragTitle(int32_t col, int32_t row) {
  // The first text that is not empty wins: the content's title, the message of the last deletion
  // request, the default.
  QString titre = FContenu ? FContenu->GetTitreGlisser(this, CoordContenu(TListCoord::Create(col, row))) : QString();
  if (titre.isEmpty()) titre = FMessageSuppression;
  if (titre.isEmpty()) titre = SSelectionGlisser.Charger();
  return titre;
}

// --- Hints

QString TListeSelec::ListeChoixSurAccederHint(int32_t colonne, int32_t ligne) {
  if (!FContenu) return {};
  // The grid counts hint cells from 1, the list from 0. The checkbox column goes on with contenu
  // at -1, while another position without a column ends here.
  const int32_t col = colonne - 1;
  const int32_t l = ligne - 1;
  int32_t contenu = -1;
  if (!(AOption(cSelecAvecCheck) && col == 0)) {
    if (!ColonneAffichee(col)) return {};
    contenu = ColonneContenuDeGrille(col);
  }
  bool forcer = false;
  QString hint = FContenu->GetHint(this, contenu, l, forcer);
  TypeOptionsAffichageCellule options =
      TypeOptionsAffichageCellule::Create(FListe->Liste(), LigneEnLigneListe(l), false);
  FContenu->GetOptionsAffichageCellule(this, contenu, l, options);
  if (options.FAfficherEnHtml && !hint.isEmpty()) hint = MarquerTexteHTML(hint, 0);
  return hint;
}

bool TListeSelec::ListeChoixSurForcerHint(int32_t ligne, const QString& nomColonne) {
  if (!FContenu) return false;
  const TColonnesGrille& colonnes = FListe->Colonnes();
  // The 1-based place among the shown columns; 0: hidden, -1: unknown.
  const int32_t position = colonnes.GetPositionAffichageColonne(colonnes.GetNumeroColonne(nomColonne));
  if (position <= 0) return false;
  int32_t colonne = -1;
  // Behind a checkbox column, position 1 is that column and keeps -1, while position 3 is grid
  // column 2. Only forcer is of interest; the text is fetched by ListeChoixSurAccederHint.
  if (position - (AOption(cSelecAvecCheck) ? 1 : 0) > 0) {
    colonne = ColonneContenuDeGrille(position - 1);
    if (colonne < 0) return false;
  }
  bool forcer = false;
  FContenu->GetHint(this, colonne, ligne - 1, forcer);
  return forcer;
}

QString TListeSelec::ListeChoixHintTitre(int32_t col, int32_t row) {
  const int32_t colonne = ColonneContenuDeGrille(col);
  if (!FContenu || colonne < 0) return {};
  return FContenu->GetHintTitre(this, colonne, row - FListe->FixedRows());
}

QString TListeSelec::ListeChoixBoutonCumulHint(Cardinal numero, TypeBoutonCumul bouton) {
  int32_t ligne = 0;
  if (!FContenu || !FContenu->GetLigneDeNumero(numero, ligne)) return {};
  return FContenu->GetHintBoutonCumul(this, ligne, static_cast<uint8_t>(bouton));
}

// --- Search

int32_t TListeSelec::RechercherLigne(const QString& texte, bool ordonnee, int32_t debut, int32_t colonne,
                                     const std::function<bool(int32_t ligne)>& filtre) {
  // Returns a line counted from 0, or -1. In an ordered search the answer is the first kept line
  // not before the text, or else the last one the filter keeps; in an unordered one it is the
  // first kept line that begins with the text.
  if (!FContenu) return -1;
  debut = std::max(0, debut);
  const auto garde = [&](int32_t l) { return !filtre || filtre(l); };
  if (ordonnee && ClesTriFiables()) {
    // The lines follow the column's order: a binary search over the texts' sort keys.
    if (FColonneClesRecherche != colonne || FClesRecherche.size() != static_cast<size_t>(FNbLignes)) {
      // Building the keys takes one call of the content per line, so they are kept for the next
      // search. Only another column or another number of lines is noticed here; code that changes
      // the texts otherwise must empty FClesRecherche.
      FClesRecherche.clear();
      FClesRecherche.reserve(static_cast<size_t>(FNbLignes));
      for (int32_t l = 0; l < FNbLignes; ++l)
        FClesRecherche.push_back(CleTriSansCasse(FContenu->GetTexteRecherche(this, colonne, l)));
      FColonneClesRecherche = colonne;
    }
    const TCleTri cle = CleTriSansCasse(texte);
    // std::min keeps the start within the keys. Among Alpha, Bravo and Delta, C lands on Delta; Z
    // lands past the end, and the loop that runs backwards then gives Delta as well.
    const auto premier = std::lower_bound(FClesRecherche.begin() + std::min(debut, FNbLignes), FClesRecherche.end(),
                                          cle, [](const TCleTri& a, const TCleTri& b) { return a.Comparer(b) < 0; });
    for (auto l = static_cast<int32_t>(premier - FClesRecherche.begin()); l < FNbLignes; ++l)
      if (garde(l)) return l;
    for (int32_t l = FNbLignes - 1; l >= debut; --l)
      if (garde(l)) return l;
    return -1;
  }
  int32_t derniere = -1;
  int32_t r = 0;
  for (int32_t l = debut; l < FNbLignes; ++l) {
    if (!garde(l)) continue;
    derniere = l;
    const QString t = FContenu->GetTexteRecherche(this, colonne, l);
    if (ordonnee) {
      ComparerChainesSansCasse(t, texte, r);
      if (r >= 0) return l;
    } else {
      // Only the start of the line's text is compared: br finds Bravo.
      ComparerChainesSansCasse(QStringView(t).left(texte.size()), texte, r);
      if (r == 0) return l;
    }
  }
  return ordonnee ? derniere : -1;
}

int32_t TListeSelec::ListeChoixSurParseur(const QString& texte) {
  if (!FContenu || AOption(cSelecSansParseur) || FNbLignes <= 0 || texte.isEmpty()) return -1;
  int32_t r = FContenu->ChercherLigne(this, texte);
  // -2 from the content leaves the search to the list, in FColonneRecherche, or the first sort
  // column, or the first shown one. Other negative answers are returned as they are.
  if (r == -2) {
    int32_t colonne = FColonneRecherche;
    if (colonne == -1) {
      const std::vector<int32_t> montrees = ColonnesMontrees();
      colonne = FColonneTri1 >= 0 ? FColonneTri1 : (montrees.empty() ? 0 : montrees.front());
    }
    r = RechercherLigne(texte, FRechercheOrdonnee, FLigneDebutRecherche, colonne,
                        [this](int32_t l) { return FContenu->EstActif(this, l); });
  }
  if (r < 0) return r;
  if (AOption(cSelecAvecCheck)) FContenu->SurParseur(this, r);
  return r + 1;
}

// --- Sorting, grouping, group rows

void TListeSelec::ListeChoixSurTrierColonnes(TypeTrisChanges tris) {
  const int32_t decalage = AOption(cSelecAvecCheck) ? 2 : 1;
  const auto relire = [&](TypeTris rang, int32_t& colonneTri) {
    const QString nom = FListe->GetNomColonneTri(rang);
    int32_t colonne = NumeroColonneDeNom(nom);
    const std::vector<int32_t> montrees = ColonnesMontrees();
    // A column that may not be sorted is replaced by the first shown one, in the grid as well as
    // in the list.
    if (colonne >= 0 && FColonnesNonTriables.Contains(colonne) && !montrees.empty()) {
      colonne = montrees.front();
      FListe->SetNomColonneTri(rang, NomColonne(colonne));
      colonneTri = colonne;
      return;
    }
    const TColonnesGrille& colonnes = FListe->Colonnes();
    const int32_t position = colonnes.GetPositionAffichageColonne(colonnes.GetNumeroColonne(nom)) - decalage;
    // A column without a place on screen cannot carry the sort: the criterion the list had before
    // is put back in the grid.
    if (position < 0 || position >= static_cast<int32_t>(FColonnes.size())) {
      if (colonneTri >= 0) FListe->SetNomColonneTri(rang, NomColonne(colonneTri));
      return;
    }
    colonneTri = colonne;
  };
  if (tris & TriChange(1)) relire(1, FColonneTri1);
  if (tris & TriChange(2)) relire(2, FColonneTri2);
  if (!FContenu) return;
  FContenu->SurChangementColonnesTri(this, FColonneTri1, FColonneTri2);
  SauverColonnes();
  Actualiser(true);
}

bool TListeSelec::ListeChoixSurAutoriserTri(const QPoint& point, const QString& nomColonne) {
  if (AOption(cSelecAvecCheck) && nomColonne == u"Check"_qs) return false;
  const int32_t colonne = NumeroColonneDeNom(nomColonne);
  if (FColonnesNonTriables.Contains(colonne)) return false;
  return !FContenu || FContenu->AutoriserTri(this, colonne, point);
}

void TListeSelec::ComboBoxTriChange() {
  if (FContenu) FContenu->SurChangementTri(this);
  if (FProcRegroupement && FComboBoxTri->currentIndex() >= 0) FProcRegroupement(this, FComboBoxTri->currentIndex());
  AjusterTaille();
}

void TListeSelec::ListeChoixSurDeploiement(bool deploye) {
  if (!FContenu) return;
  // Noted before the content changes its lines and put back after the refresh, so the view does
  // not jump.
  const int32_t haut = FListe->GetTopRow();
  FContenu->SurDeploiement(this, deploye);
  AdapterHauteursLignes();
  Actualiser(true);
  FListe->SetTopRow(haut);
}

void TListeSelec::ListeChoixBoutonCumulClick(Cardinal numero, TypeBoutonCumul bouton, const QRect& rectangle) {
  int32_t ligne = 0;
  if (!FContenu || !FContenu->GetLigneDeNumero(numero, ligne)) return;
  FContenu->SurClicBoutonCumul(this, ligne, static_cast<int32_t>(bouton), rectangle);
  SauverColonnes();
}

void TListeSelec::ListeChoixBoutonDeploiementClick() {
  if (!FContenu) return;
  const TOvFlatBoutonImage* bouton = FListe->GetBouton(bDeploiement);
  FContenu->SurBoutonDeploiement(this, bouton && bouton->isChecked() ? 1 : 0);
}

// --- Columns moved and sized

bool TListeSelec::ListeChoixSurAutoriserDeplacementColonne(int32_t depuis, int32_t vers) {
  // The checkbox column at position 0 neither moves nor lets another take its place.
  const bool permis = !AOption(cSelecAvecCheck) || (depuis > 0 && vers > 0);
  if (FColonnesNiveaux.empty()) return permis;
  const int32_t n = FListe->FixedCols();
  const bool niveau = Contient(FColonnesNiveaux, ColonneContenuDeGrille(depuis));
  // Level columns keep to the grid's fixed part, so other columns must land at n or beyond. If a
  // level column leaves that part, the column at n slides in and must be a level column too: with
  // n = 2, moving 0 to 3 brings column 2 to position 1.
  if (!niveau) return vers >= n && permis;
  if (depuis < n && vers >= n) return Contient(FColonnesNiveaux, ColonneContenuDeGrille(n));
  return permis;
}

void TListeSelec::ListeChoixColonneDeplacee(int32_t depuis, int32_t vers) {
  if (depuis == vers) return;
  RelireColonnesDeLaGrille(false);
  if (ProcOrdreColonnes) {
    const std::vector<int32_t> montrees = ColonnesMontrees();
    const auto n = static_cast<size_t>(std::max(0, FListe->FixedCols()));
    ProcOrdreColonnes(this, std::vector<int32_t>(montrees.begin(), montrees.begin() + std::min(n, montrees.size())));
  }
  // Moved columns have new neighbours, so merged cells may have another width and their lines
  // another height.
  AdapterHauteursLignes();
  AfficherColonnesTri();
  if (ProcColonnesModifiees) ProcColonnesModifiees(this);
  SauverColonnes();
}

// A negative declared width marks a column whose width the user may not change.
bool TListeSelec::ListeChoixAutoriserTailleColonne(int32_t col) {
  const int32_t colonne = ColonneContenuDeGrille(col);
  return colonne >= 0 && LargeurDeclaree(colonne) >= 0;
}

void TListeSelec::ListeChoixLargeursChangees() {
  // The grid sets the width as the sizing press is released.
  if (FListe->Vue().EtatGrille() != TypeEtatGrille::egDimColonne && !std::exchange(FDimensionnementRelache, false))
    return;
  // Removed while the widths are set below, which could otherwise call this method again; it is
  // put back at the end.
  TNotifyEvent gestionnaire = std::exchange(FListe->OnColWidthsChanged, nullptr);
  const std::vector<int32_t> montrees = ColonnesMontrees();
  if (!montrees.empty()) {
    // The total is taken before the new widths are read, as the sum to be kept. With three columns
    // of 100, widening the first to 150 leaves 300 - 250 = 50 for the last. At 190 only 10 would
    // be left, so the last gets 20 and AjusterTaille sizes the list again.
    int32_t total = 0;
    for (const int32_t c : montrees) total += std::abs(LargeurCourante(c));
    const auto largeurGrille = [&](int32_t c) { return FListe->GetLargeurColonneParNom(NomColonne(c)); };
    for (const int32_t c : montrees)
      if (LargeurCourante(c) >= 0) FLargeursCourantes[c] = largeurGrille(c);
    int32_t autres = 0;
    for (size_t i = 0; i + 1 < montrees.size(); ++i) autres += largeurGrille(montrees[i]);
    const int32_t derniere = montrees.back();
    if (AOption(cSansAjusterLargeurAuto)) {
      FLargeursCourantes[derniere] = largeurGrille(derniere);
      AjusterTaille();
    } else if (total - autres < std::min(kLargeurMinDerniereColonne, largeurGrille(derniere))) {
      FLargeursCourantes[derniere] = kLargeurMinDerniereColonne;
      FListe->SetLargeurColonneParNom(NomColonne(derniere), kLargeurMinDerniereColonne);
      AjusterTaille();
    } else {
      FLargeursCourantes[derniere] = total - autres;
      FListe->SetLargeurColonneParNom(NomColonne(derniere), total - autres);
    }
  }
  if (ProcColonnesModifiees) ProcColonnesModifiees(this);
  FListe->OnColWidthsChanged = std::move(gestionnaire);
  SauverColonnes();
}

bool TListeSelec::ListeChoixActionPersoColonne(bool restaurer) {
  if (!AOption(cSelecAvecColonnesManuelles) || restaurer) return true;
  for (const int32_t c : FColonnes) FLargeursCourantes[c] = LargeurAEchelle(LargeurDeclaree(c));
  for (const int32_t c : ColonnesMontrees())
    FListe->SetLargeurColonneParNom(NomColonne(c), std::abs(FLargeursCourantes[c]));
  return false;
}

void TListeSelec::ListeChoixCalcColWidth(int32_t col, bool& accepter) {
  const int32_t colonne = ColonneContenuDeGrille(col);
  if (FContenu && colonne >= 0) accepter = FContenu->AutoriserCalculLargeur(colonne);
}

// --- HTML cells

void TListeSelec::ListeChoixHtmlBeforeBrowse(int32_t col, int32_t row, const QString& lien, bool& executer) {
  const int32_t colonne = ColonneContenuDeGrille(col);
  if (!FContenu || colonne < 0) return;
  bool traite = false;
  FContenu->AvantNavigationHtml(this, colonne, row - FListe->FixedRows(), lien, traite);
  // The grid opens the link through OuvrirLien's safe form unless the content followed it.
  executer = executer && !traite;
}

void TListeSelec::ListeChoixHtmlNodeMouseUp(int32_t col, int32_t row, THtmlContent* noeud) {
  const int32_t colonne = ColonneContenuDeGrille(col);
  if (!FContenu || colonne < 0) return;
  // The grid's event brings neither button nor modifiers nor position: the left button is assumed,
  // and the rest is read from the present state of keyboard and mouse.
  FContenu->SurClicNoeudHtml(this, colonne, row - FListe->FixedRows(), noeud, Qt::LeftButton,
                             QGuiApplication::keyboardModifiers(),
                             FListe->Vue().Widget()->mapFromGlobal(QCursor::pos()));
}

// --- Scrolling and lazy controls

void TListeSelec::DebuterDefilement(int32_t intervalle) {
  // Only the first call of a scroll tells the controls. Each call restarts the timer, so
  // FinDefilement comes when no call has been made for the whole interval, or earlier when the
  // scroll bar is released.
  if (!FDefilementEnCours) {
    TraiterControlesParesseux();
    FDefilementEnCours = true;
    for (const QPointer<TControleParesseuxBase>& c : FControlesParesseux)
      if (c) c->SetDefilementEnCours(true);
  }
  FMinuterieDefilement->start(intervalle);
}

void TListeSelec::FinDefilement() {
  FListe->Vue().Widget()->update();
  FMinuterieDefilement->stop();
  FDefilementEnCours = false;
  for (const QPointer<TControleParesseuxBase>& c : FControlesParesseux)
    if (c) c->SetDefilementEnCours(false);
  TraiterControlesParesseux();
}

void TListeSelec::ListeChoixOnBeforeScroll() { DebuterDefilement(kIntervalleDefilement); }
void TListeSelec::ListeChoixPreTopLeftChanged() { DebuterDefilement(kIntervalleDefilementCoinChange); }
void TListeSelec::ListeChoixScrollBarMouseUp() { FinDefilement(); }
void TListeSelec::OnTimeoutScroll() { FinDefilement(); }
void TListeSelec::ListeChoixRowHeightsChanged() { TraiterControlesParesseux(); }

void TListeSelec::ListeChoixResize() {
  if (!FControlesParesseux.empty()) {
    FListe->Vue().Widget()->update();
    TraiterControlesParesseux();
  }
  MettreAJourEtatBoutons();
}

void TListeSelec::CMShowingChanged() {
  if (isVisible()) TraiterControlesParesseux();
}

// Completes the controls that are ready and drops those already destroyed; the others wait for the
// next call. Nothing happens while the list is hidden, and CMShowingChanged calls it again on
// showing.
void TListeSelec::TraiterControlesParesseux() {
  if (!isVisible()) return;
  std::vector<QPointer<TControleParesseuxBase>> prets;
  for (auto i = FControlesParesseux.size(); i-- > 0;) {
    const QPointer<TControleParesseuxBase> c = FControlesParesseux[i];
    if (c && !c->EstPret()) continue;
    FControlesParesseux.erase(FControlesParesseux.begin() + static_cast<std::ptrdiff_t>(i));
    if (c) prets.push_back(c);
  }
  // Completed only after the loop over the queue, which a completion might change. The pointers
  // are tested again, since one completion may destroy another control.
  for (const QPointer<TControleParesseuxBase>& c : prets)
    if (c) c->Completer();
  if (FContenu) FContenu->ApresCreationControles(this);
}

// Posted, so the work is done once control is back in the event loop. postEvent takes ownership of
// the event, which must therefore come from new.
void TListeSelec::PosterControleParesseux(TListeSelec* liste, TControleParesseuxBase* controle, intptr_t valeur) {
  QCoreApplication::postEvent(liste, new TEvenementDemande(TypeDemande::ControleParesseux, controle, valeur, 0));
}

void TListeSelec::PosterEtatDefilement(TListeSelec* liste, TControleParesseuxBase* controle) {
  QCoreApplication::postEvent(liste, new TEvenementDemande(TypeDemande::EtatDefilement, controle, 0, 0));
}

void TListeSelec::PosterEdition(TListeSelec* liste, int32_t ligne, int32_t colonne) {
  QCoreApplication::postEvent(liste, new TEvenementDemande(TypeDemande::Edition, nullptr, colonne, ligne));
}

bool TListeSelec::event(QEvent* evenement) {
  if (evenement->type() != TEvenementDemande::Genre()) return TOvSkinFrame::event(evenement);
  const auto* demande = static_cast<TEvenementDemande*>(evenement);
  switch (demande->Demande) {
    case TypeDemande::ControleParesseux:
      if (demande->Controle) {
        // The control learns at once whether a scroll is under way, then waits in the queue for
        // TraiterControlesParesseux.
        demande->Controle->Initialiser(FListe->Liste(), demande->Valeur, FDefilementEnCours);
        FControlesParesseux.push_back(demande->Controle);
      }
      break;
    case TypeDemande::EtatDefilement:
      if (demande->Controle) demande->Controle->SetDefilementEnCours(FDefilementEnCours);
      break;
    case TypeDemande::Edition: {
      int32_t ligne = demande->Ligne;
      const auto colonne = static_cast<int32_t>(demande->Valeur);
      if (EstLigneCreation(ligne)) {
        CreerLigne();
      } else if (EstColonneAffichee(colonne)) {
        // Needed although EditerCellule does not read the rectangle: RectangleEdition scrolls the
        // cell into view.
        const QRect r = RectangleEdition(ColonneEnColonneListe(colonne), LigneEnLigneListe(ligne));
        EditerCellule(ligne, colonne, r, true);
      }
      break;
    }
  }
  return true;
}

void TListeSelec::resizeEvent(QResizeEvent* evenement) {
  TOvSkinFrame::resizeEvent(evenement);
  ListeChoixResize();
}

void TListeSelec::showEvent(QShowEvent* evenement) {
  TOvSkinFrame::showEvent(evenement);
  CMShowingChanged();
}

// --- Wiring

void TListeSelec::ConnecterEvenements() {
  // Must run once: a second call would add another timer and more connections.
  // FMinuterieDefilement has to exist beforehand. The lambdas capture this, so the grid must not
  // call them after the list is gone.
  TOvSkinListe* l = FListe;
  l->Vue().Widget()->installEventFilter(this);
  l->OnMouseDown = [this](QObject*, Qt::MouseButton b, uint16_t s, int32_t x, int32_t y) {
    ListeChoixMouseDown(b, s, x, y);
  };
  l->OnMouseMove = [this](QObject*, uint16_t s, int32_t x, int32_t y) { ListeChoixMouseMove(s, x, y); };
  l->OnMouseUp = [this](QObject*, Qt::MouseButton b, uint16_t s, int32_t x, int32_t y) {
    ListeChoixMouseUp(b, s, x, y);
  };
  l->OnMouseLeave = [this](QObject*) { ListeChoixMouseLeave(); };
  l->OnDblClick = [this](QObject*) { ListeChoixDblClick(); };
  l->OnKeyDown = [this](QObject*, uint16_t& t, Qt::KeyboardModifiers s) { ListeChoixKeyDown(t, s); };
  l->SurRequeteSelection = [this](QObject*, const TListCoord& c) { return ListeChoixSurRequeteSelection(c); };
  l->SurSelection = [this](QObject*) { ListeChoixSurSelection(); };
  l->SurRequeteSelectionBloc = [this](QObject*) { ListeChoixSurRequeteSelectionBloc(); };
  l->OnSelectKind = [this](TOvCustomSkinListe*, int32_t c, int32_t r, TypeCellSelectKind& g) {
    ListeChoixSelectKind(c, r, g);
  };
  l->SurRequeteModification = [this](QObject*, const TListCoord& c) { return ListeChoixSurRequeteModification(c); };
  l->SurRequeteCreation = [this](QObject*, const TListCoord&) { return ListeChoixSurRequeteCreation(); };
  // A deletion the content refuses still reaches SupprimerSelection, which gives the content's message.
  l->SurRequeteSuppression = [this](QObject*, const TListCoord&) {
    // Called for its effect on FMessageSuppression; its answer is not used.
    ListeChoixSurRequeteSuppression();
    return FContenu && !AOption(cSelecLectureSeule);
  };
  l->SurSuppression = [this](QObject*) { SupprimerSelection(); };
  l->SurTerminerEdition = [this](TOrvaneListe*) { ListeChoixSurTerminerEdition(); };
  l->SurAccederHint = [this](QObject*, int32_t c, int32_t r, const QString&, int32_t&) {
    return ListeChoixSurAccederHint(c, r);
  };
  l->SurForcerHint = [this](QObject*, int32_t r, const QString& nom) { return ListeChoixSurForcerHint(r, nom); };
  l->OnHintTitre = [this](QObject*, int32_t c, int32_t r) { return ListeChoixHintTitre(c, r); };
  l->SurParseur = [this](QObject*, const QString& t) { return ListeChoixSurParseur(t); };
  l->SurTrierColonnes = [this](QObject*, TypeTrisChanges t) { ListeChoixSurTrierColonnes(t); };
  l->SurAutoriserTri = [this](QObject*, int32_t x, int32_t y, const QString& nom, bool& accepter) {
    accepter = accepter && ListeChoixSurAutoriserTri(QPoint(x, y), nom);
  };
  l->SurDeploiement = [this](QObject*, bool d) { ListeChoixSurDeploiement(d); };
  l->OnBoutonCumulClick = [this](QObject*, Cardinal n, TypeBoutonCumul b, const QRect& r) {
    ListeChoixBoutonCumulClick(n, b, r);
  };
  l->OnBoutonCumulHint = [this](Cardinal n, TypeBoutonCumul b) { return ListeChoixBoutonCumulHint(n, b); };
  l->OnBoutonDeploiementClick = [this](QObject*) { ListeChoixBoutonDeploiementClick(); };
  l->OnDragCreate = [this](QObject*, const TListCoord& o, TDragControlOrvane* d) { return ListeChoixDragCreate(o, d); };
  l->OnDragInfos = [this](QObject*, TDragControlOrvane* d, TDragState e, const TListCoord& o, const TListCoord& c) {
    ListeChoixDragInfos(d, e, o, c);
  };
  l->OnDropInfos = [this](QObject*, TDragControlOrvane* d, TDropTargetInfo t, const TListCoord& o,
                          const TListCoord& c) { ListeChoixOnDropInfos(d, t, o, c); };
  l->OnDragTitle = [this](QObject*, int32_t c, int32_t r) { return ListeChoixDragTitle(c, r); };
  l->OnHtmlBeforeBrowse = [this](QObject*, int32_t c, int32_t r, const QString& lien, bool& executer) {
    ListeChoixHtmlBeforeBrowse(c, r, lien, executer);
  };
  l->OnHtmlNodeMouseUp = [this](QObject*, int32_t c, int32_t r, TAbstractInfoColonne*,
                                const std::vector<const THtmlBlock*>& blocs,
                                const std::vector<const THtmlInLine*>& inlines) {
    const THtmlContent* noeud = !inlines.empty() ? static_cast<const THtmlContent*>(inlines.back())
                                : !blocs.empty() ? static_cast<const THtmlContent*>(blocs.back())
                                                 : nullptr;
    // The content may follow the node's link: it gets the node it was drawn from.
    ListeChoixHtmlNodeMouseUp(c, r, const_cast<THtmlContent*>(noeud));
  };
  l->OnCalcColWidth = [this](QObject*, int32_t c, int32_t&, bool& accepter) { ListeChoixCalcColWidth(c, accepter); };
  l->OnBeginScroll = [this](QObject*) { ListeChoixOnBeforeScroll(); };
  l->OnEndScroll = [this](QObject*) { ListeChoixScrollBarMouseUp(); };
  l->OnPreTopLeftChanged = [this](QObject*, const TListCoord&, const TListCoord&) { ListeChoixPreTopLeftChanged(); };
  l->OnRowHeightsChanged = [this](QObject*) { ListeChoixRowHeightsChanged(); };
  l->SurAutoriserChangerTailleColonne = [this](QObject*, int32_t c, bool& accepter) {
    accepter = accepter && ListeChoixAutoriserTailleColonne(c);
  };
  connect(FMinuterieDefilement, &QTimer::timeout, this, [this] { OnTimeoutScroll(); });
  // Each start from ListeChoixSurSelection begins the delay anew, so a quick series of selections
  // leads to a single Actualiser once it settles.
  FMinuterieActualisation = new QTimer(this);
  FMinuterieActualisation->setSingleShot(true);
  FMinuterieActualisation->setInterval(
      static_cast<int>(OptionsLibrairies().GuiOrvane.DelaiEditabiliteDoubleClicMultilignes));
  connect(FMinuterieActualisation, &QTimer::timeout, this, [this] { Actualiser(true); });
}

}  // namespace orvane
