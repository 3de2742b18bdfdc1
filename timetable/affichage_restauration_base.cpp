/*
 * Describes, formats and sorts the rows of a list of bases to restore. Column codes index the
 * table of descriptions directly, and those from TCAC_NbMatieres on also index a table of member
 * pointers, so the enumeration and both tables must keep one order. AjouterLigne stores rows and
 * LigneALaPosition reads them back through the display order, whose comparer looks up FColsTri at
 * each comparison. SetColsTri therefore takes the rows out before it changes the columns, then
 * puts them back.
 */
#include "timetable/affichage_restauration_base.h"

#include "foundation/text/comparaisons.h"

#include <array>

namespace orvane {

namespace {

using TypeLigneRestauration = TypeAffichageRestaurationBase;

// Entries follow the column codes. One entry too many fails to compile, but one too few compiles
// and leaves an empty description at the end.
const std::array<TypeDescriptionColonneRestauration, kNombreColonnesAffichageRestaurationBase> kColonnes = {{
    {u"Type"_qs, 120, u"Type"_qs, u"Type (sauvegarde ou archivage)"_qs},
    {u"DateHeure"_qs, 110, u"Date"_qs, u"Date"_qs},
    {u"No"_qs, 30, u"No"_qs, u"Numéro d'ordre"_qs},
    {u"Nom fichier"_qs, 180, u"Fichier"_qs, u"Nom complet de la base"_qs},
    {u"Nom dossier"_qs, 140, u"Dossier"_qs, u"Nom du répertoire de la base"_qs},
    {u"Nom base"_qs, 140, u"Base"_qs, u"Nom de la base"_qs},
    {u"NbMatieres"_qs, 80, u"Matières"_qs, u"Nombre de Matières"_qs},
    {u"NbProfs"_qs, 80, u"Enseignants"_qs, u"Nombre d'Enseignants"_qs},
    {u"NbClasses"_qs, 80, u"Classes"_qs, u"Nombre de Classes"_qs},
    {u"NbParties"_qs, 80, u"Parties"_qs, u"Nombre de Parties"_qs},
    {u"NbGroupes"_qs, 100, u"Groupes"_qs, u"Nombre de Groupes"_qs},
    {u"NbSalles"_qs, 80, u"Salles"_qs, u"Nombre de Salles"_qs},
    {u"NbSites"_qs, 80, u"Sites"_qs, u"Nombre de Sites"_qs},
    {u"NbEleves"_qs, 80, u"Elèves"_qs, u"Nombre d'Elèves"_qs},
    {u"NbResponsables"_qs, 80, u"Responsables"_qs, u"Nombre de Responsables"_qs},
    {u"NbPersonnels"_qs, 80, u"Personnels"_qs, u"Nombre de Personnels"_qs},
    {u"NbCours"_qs, 80, u"Cours"_qs, u"Nombre de Cours"_qs},
    {u"NbConseils"_qs, 80, u"Conseils"_qs, u"Nombre de Conseils"_qs},
    {u"NbRencontres"_qs, 80, u"Rencontres"_qs, u"Nombre de Rencontres"_qs},
    {u"NbAbsences"_qs, 80, u"Absences"_qs, u"Nombre d'Absences"_qs},
    {u"NbMefs"_qs, 80, u"MEF"_qs, u"Nombre de MEF"_qs},
    {u"NbServPrev"_qs, 80, u"Serv.Prévis."_qs, u"Nombre de Services Prévisionnels"_qs},
    {u"NbDevoirs"_qs, 80, u"Devoirs"_qs, u"Nombre de Devoirs"_qs},
    {u"NbEvaluations"_qs, 80, u"Évaluations"_qs, u"Nombre d'Évaluations"_qs},
    {u"NbAbsencesEleves"_qs, 80, u"Abs.Elèves"_qs, u"Nombre d'Absences d'élèves"_qs},
    {u"NbAppreciations"_qs, 80, u"Appréciations"_qs, u"Nombre d'Appréciations"_qs},
    {u"NbNotes"_qs, 80, u"Notes"_qs, u"Nombre de Notes"_qs},
}};

// The count text of each count column, from TCAC_NbMatieres on.
constexpr QString TypeLigneRestauration::*kComptes[] = {
    &TypeLigneRestauration::StrNbMatieres,       &TypeLigneRestauration::StrNbProfs,
    &TypeLigneRestauration::StrNbClasses,        &TypeLigneRestauration::StrNbParties,
    &TypeLigneRestauration::StrNbGroupes,        &TypeLigneRestauration::StrNbSalles,
    &TypeLigneRestauration::StrNbSites,          &TypeLigneRestauration::StrNbEleves,
    &TypeLigneRestauration::StrNbResponsables,   &TypeLigneRestauration::StrNbPersonnels,
    &TypeLigneRestauration::StrNbCours,          &TypeLigneRestauration::StrNbConseils,
    &TypeLigneRestauration::StrNbRencontres,     &TypeLigneRestauration::StrNbAbsences,
    &TypeLigneRestauration::StrNbMefs,           &TypeLigneRestauration::StrNbServPrev,
    &TypeLigneRestauration::StrNbDevoirs,        &TypeLigneRestauration::StrNbEvaluations,
    &TypeLigneRestauration::StrNbAbsencesEleves, &TypeLigneRestauration::StrNbAppreciations,
    &TypeLigneRestauration::StrNbNotes,
};
// Stops the build when a count column is added on one side only. Two swapped entries pass
// unnoticed and would show one count under the other's title.
static_assert(std::size(kComptes) == kNombreColonnesAffichageRestaurationBase - TCAC_NbMatieres);

int32_t ComparerDates(TDateTime a, TDateTime b) {
  // The newest first.
  return a > b ? -1 : (a < b ? 1 : 0);
}

// Follows the numeric values of the enumeration, so moving an enumerator changes how rows are
// sorted.
int32_t ComparerGenres(TypeAffichageRestauration a, TypeAffichageRestauration b) {
  return static_cast<int32_t>(a) - static_cast<int32_t>(b);
}

}  // namespace

// The code is not checked, so it must be below kNombreColonnesAffichageRestaurationBase. The
// reference points into a constant table and may be kept.
const TypeDescriptionColonneRestauration& DescriptionColonneRestauration(TypeColonneAffichageRestaurationBase colonne) {
  return kColonnes[colonne];
}

// Holds only while the count columns come last in the enumeration: a column of another sort must
// be inserted before TCAC_NbMatieres.
bool EstColonneCompteRestauration(TypeColonneAffichageRestaurationBase colonne) { return colonne >= TCAC_NbMatieres; }

// Gives a pointer to member, to be applied to a row with .*, or null for a column that is not a
// count. TCAC_NbMatieres gives index 0, hence StrNbMatieres, and the next code gives StrNbProfs.
QString TypeAffichageRestaurationBase::*CompteColonneRestauration(TypeColonneAffichageRestaurationBase colonne) {
  return EstColonneCompteRestauration(colonne) ? kComptes[colonne - TCAC_NbMatieres] : nullptr;
}

QString TexteColonneRestauration(const TypeAffichageRestaurationBase& ligne,
                                 TypeColonneAffichageRestaurationBase colonne) {
  switch (colonne) {
    case TCAC_Type: return ligne.StrTypeRestauration;
    case TCAC_DateHeure: return ligne.StrDateHeure;
    case TCAC_NumeroOrdre: return QString::number(ligne.NumeroOrdre);
    case TCAC_NomFichierComplet: return ligne.StrNomFichierComplet;
    case TCAC_NomRepertoireSeul: return ligne.StrNomRepertoireSeul;
    case TCAC_NomFichierSeul: return ligne.StrNomFichierSeul;
    // Only count columns may arrive here, because the pointer is null for the others. A new column
    // placed before TCAC_NbMatieres needs its own case above.
    default: return ligne.*CompteColonneRestauration(colonne);
  }
}

int32_t ComparerLignesRestauration(const TypeAffichageRestaurationBase& a, const TypeAffichageRestaurationBase& b,
                                   const TAffichageRestaurationBaseDynArray& colonnes) {
  // The list shows the base in service in a fixed row: it stays first, even
  // below a file dated later (a backup without card keeps its file's date).
  const bool memoireA = a.TypeRestauration == TypeAffichageRestauration::Memoire;
  // Settles the matter only when exactly one of the two rows is the base in service; otherwise the
  // columns decide.
  if (memoireA != (b.TypeRestauration == TypeAffichageRestauration::Memoire)) return memoireA ? -1 : 1;
  if (colonnes.empty()) {
    const int32_t r = ComparerDates(a.DateHeure, b.DateHeure);
    return r != 0 ? r : ComparerGenres(a.TypeRestauration, b.TypeRestauration);
  }
  // The first column that tells the rows apart decides. With TCAC_Type then TCAC_DateHeure, two
  // rows of one kind dated the 3rd and the 5th give 0 on the kind, then the 5th goes first.
  for (const TypeColonneAffichageRestaurationBase colonne : colonnes) {
    int32_t r = 0;
    switch (colonne) {
      case TCAC_DateHeure: r = ComparerDates(a.DateHeure, b.DateHeure); break;
      case TCAC_Type: r = ComparerGenres(a.TypeRestauration, b.TypeRestauration); break;
      case TCAC_NumeroOrdre: r = a.NumeroOrdre < b.NumeroOrdre ? -1 : (a.NumeroOrdre > b.NumeroOrdre ? 1 : 0); break;
      case TCAC_NomFichierComplet: ComparerChainesSansCasse(a.StrNomFichierComplet, b.StrNomFichierComplet, r); break;
      case TCAC_NomFichierSeul: ComparerChainesSansCasse(a.StrNomFichierSeul, b.StrNomFichierSeul, r); break;
      // The folder and the counts do not sort: r stays 0 and the next column is tried.
      default: break;
    }
    if (r != 0) return r;
  }
  // Zero means equal on the columns asked for, not the same row.
  return 0;
}

// These starting columns sort just as an empty list does in ComparerLignesRestauration: newest
// first, then by kind.
TAffichageRestaurationBase::TAffichageRestaurationBase() : FColsTri{TCAC_DateHeure, TCAC_Type} {
  CreerOrdreAffichage();
  // A second order that ignores FColsTri. Within a kind, ordinary rows come before exceptional
  // ones, then the oldest first, the reverse of the display order: the 3rd precedes the 5th. The
  // full file name, compared with its case, separates what is left.
  FOrdreGenre = CreerOrdre(false, [](const TypeLigneRestauration& a, const TypeLigneRestauration& b, int32_t) {
    int32_t r = ComparerGenres(a.TypeRestauration, b.TypeRestauration);
    if (r == 0 && a.EstExceptionnel != b.EstExceptionnel) r = a.EstExceptionnel ? 1 : -1;
    if (r == 0 && a.DateHeure != b.DateHeure) r = a.DateHeure < b.DateHeure ? -1 : 1;
    if (r == 0) r = a.StrNomFichierComplet.compare(b.StrNomFichierComplet);
    return r;
  });
}

void TAffichageRestaurationBase::CreerOrdreAffichage() {
  // The comparer reads the columns of the moment; they change only while the
  // table is empty (SetColsTri), so the order never holds rows sorted otherwise.
  FOrdreAffichage = CreerOrdre(false, [this](const TypeLigneRestauration& a, const TypeLigneRestauration& b, int32_t) {
    return ComparerLignesRestauration(a, b, FColsTri);
  });
}

// Works on a copy, so the caller's row keeps its own FChampTri while the stored one gets its rank
// of arrival: with three rows present, the new one gets 4.
Cardinal TAffichageRestaurationBase::AjouterLigne(const TypeAffichageRestaurationBase& ligne) {
  TypeLigneRestauration l = ligne;
  l.FChampTri = NombreArticles() + 1;
  return AjouterArticle(l);
}

// Positions start at 1 and follow the display order, not the order of arrival. Outside the range,
// and so for any position in an empty table, the answer is false and ligne is left as it was.
bool TAffichageRestaurationBase::LigneALaPosition(int32_t position, TypeAffichageRestaurationBase& ligne) {
  if (position < 1 || position > NombreArticles()) return false;
  return FOrdreAffichage->LireArticle(position, ligne) != 0;
}

void TAffichageRestaurationBase::ViderLignes() { Vider(); }

void TAffichageRestaurationBase::SetColsTri(const TAffichageRestaurationBaseDynArray& colonnes) {
  std::vector<TypeLigneRestauration> lignes;
  lignes.reserve(static_cast<size_t>(NombreArticles()));
  for (auto c = GetEnumerator(); c.MoveNext();) lignes.push_back(c.Contenu());
  // The rows were copied out just before, as emptying the table would lose them. The columns may
  // change only after this call, or the order would hold rows sorted by the old ones.
  Vider();
  FColsTri = colonnes;
  // Goes through AjouterArticle rather than AjouterLigne, so that each row keeps the FChampTri it
  // got on arrival. The numbers returned are dropped, so a caller should not rely on row numbers
  // obtained before the change.
  for (const TypeLigneRestauration& l : lignes) AjouterArticle(l);
}

}  // namespace orvane
