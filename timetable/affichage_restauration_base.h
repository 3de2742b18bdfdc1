// The rows of the restore listing and the article table that keeps them in
// the administrator's sort: one row per candidate (the base in service, a
// backup, an archive) with its file names, date, order number and the count
// texts of its identity card; the 27 columns the list can show, each with
// its internal name, width, title and hint.
//
//   TAffichageRestaurationBase* table = Creer<TAffichageRestaurationBase>();
//   table->AjouterLigne(ligne);                       // takes its place in the sort
//   table->SetColsTri({TCAC_NumeroOrdre});            // re-sorts
//   table->LigneALaPosition(1, ligne);                // first in the sort
//   table->Free();
//
// Not thread-safe: a table belongs to one thread.
#pragma once

#include "foundation/values/date_time.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/infos_type.h"
#include "tables/xi.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

// The kind of a row.
enum class TypeAffichageRestauration : uint8_t { Memoire, Archive, Sauvegarde, AutreBase, DerniereBase };

// One row of the listing.
struct TypeAffichageRestaurationBase {
  // The article table's rank of the row in the sort (the comparison does not read it).
  int32_t FChampTri = 0;
  TypeAffichageRestauration TypeRestauration = TypeAffichageRestauration::Memoire;
  // A backup or an archive made before a base was put into service.
  bool EstExceptionnel = false;
  // The file's date, replaced by the card's write date when that is not 0.
  TDateTime DateHeure = 0;
  // 1 for the base in service; i + 2 for the i-th file (from 0) the server found.
  uint32_t NumeroOrdre = 0;
  // The server's names, kept as its text.
  QString StrNomFichierComplet;
  // With its final separator.
  QString StrNomRepertoireSeul;
  QString StrNomFichierSeul;
  QString StrNomBaseOriginal;
  // The card's XML as received; empty without one.
  QString StrCarteIdentite;
  QString StrTypeRestauration;
  // DateHeure written "ddd dd/mm/yy hh:nn".
  QString StrDateHeure;
  // The card's count texts; "-" each without a card.
  QString StrNbMatieres;
  QString StrNbProfs;
  QString StrNbClasses;
  QString StrNbParties;
  QString StrNbGroupes;
  QString StrNbSalles;
  QString StrNbSites;
  QString StrNbEleves;
  QString StrNbResponsables;
  QString StrNbPersonnels;
  QString StrNbCours;
  QString StrNbConseils;
  QString StrNbRencontres;
  QString StrNbAbsences;
  QString StrNbMefs;
  QString StrNbServPrev;
  QString StrNbDevoirs;
  QString StrNbEvaluations;
  QString StrNbAbsencesEleves;
  QString StrNbAppreciations;
  QString StrNbNotes;
};

// The columns the list can show.
enum TypeColonneAffichageRestaurationBase : uint8_t {
  TCAC_Type,
  TCAC_DateHeure,
  TCAC_NumeroOrdre,
  TCAC_NomFichierComplet,
  TCAC_NomRepertoireSeul,
  TCAC_NomFichierSeul,
  TCAC_NbMatieres,
  TCAC_NbProfs,
  TCAC_NbClasses,
  TCAC_NbParties,
  TCAC_NbGroupes,
  TCAC_NbSalles,
  TCAC_NbSites,
  TCAC_NbEleves,
  TCAC_NbResponsables,
  TCAC_NbPersonnels,
  TCAC_NbCours,
  TCAC_NbConseils,
  TCAC_NbRencontres,
  TCAC_NbAbsences,
  TCAC_NbMefs,
  TCAC_NbServPrev,
  TCAC_NbDevoirs,
  TCAC_NbEvaluations,
  TCAC_NbAbsencesEleves,
  TCAC_NbAppreciations,
  TCAC_NbNotes,
};
inline constexpr int32_t kNombreColonnesAffichageRestaurationBase = TCAC_NbNotes + 1;

// The sort columns, most significant first.
using TAffichageRestaurationBaseDynArray = std::vector<TypeColonneAffichageRestaurationBase>;

// What a column is: its internal name, width in pixels, header title and hint.
struct TypeDescriptionColonneRestauration {
  QString Nom;
  int32_t Largeur = 0;
  QString Titre;
  QString Hint;
};
const TypeDescriptionColonneRestauration& DescriptionColonneRestauration(TypeColonneAffichageRestaurationBase colonne);
// True for the count columns (right-aligned).
bool EstColonneCompteRestauration(TypeColonneAffichageRestaurationBase colonne);
// The text a row shows in the column.
QString TexteColonneRestauration(const TypeAffichageRestaurationBase& ligne,
                                 TypeColonneAffichageRestaurationBase colonne);
// The count text of a count column; nullptr for another column.
QString TypeAffichageRestaurationBase::*CompteColonneRestauration(TypeColonneAffichageRestaurationBase colonne);

// Below 0 when a comes first: the base in service before every file; then
// the first sort column that tells the rows apart decides (the date newest
// first, the kind, the order number, the names ignoring case in the user's
// locale; other columns are passed over); without columns, the date newest
// first, then the kind.
int32_t ComparerLignesRestauration(const TypeAffichageRestaurationBase& a, const TypeAffichageRestaurationBase& b,
                                   const TAffichageRestaurationBaseDynArray& colonnes);

// The rows in the sort of its columns (at first the date, then the kind),
// and an order on kind, exceptional flag, date and full name.
class TAffichageRestaurationBase : public TXi<TypeAffichageRestaurationBase> {
 public:
  TAffichageRestaurationBase();

  // Adds the row at its place in the sort; its article number.
  Cardinal AjouterLigne(const TypeAffichageRestaurationBase& ligne);
  // The row at a position of the sort (1 first); false outside 1 .. NombreArticles().
  bool LigneALaPosition(int32_t position, TypeAffichageRestaurationBase& ligne);
  // Empties the table; the sort columns stay.
  void ViderLignes();

  const TAffichageRestaurationBaseDynArray& ColsTri() const { return FColsTri; }
  // Copies the columns and re-sorts the rows (taken out and in again).
  void SetColsTri(const TAffichageRestaurationBaseDynArray& colonnes);

  TIndexComparaison<TypeAffichageRestaurationBase>* OrdreAffichage() const { return FOrdreAffichage; }
  TIndexComparaison<TypeAffichageRestaurationBase>* OrdreGenre() const { return FOrdreGenre; }

 private:
  void CreerOrdreAffichage();

  TAffichageRestaurationBaseDynArray FColsTri;
  TIndexComparaison<TypeAffichageRestaurationBase>* FOrdreAffichage = nullptr;
  TIndexComparaison<TypeAffichageRestaurationBase>* FOrdreGenre = nullptr;
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeAffichageRestauration, "TypeAffichageRestauration", "Memoire", "Archive",
                       "Sauvegarde", "AutreBase", "DerniereBase")
OV_DECRIRE_ENREGISTREMENT(orvane::TypeAffichageRestaurationBase, "TypeAffichageRestaurationBase",
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, FChampTri),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, TypeRestauration),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, EstExceptionnel),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, DateHeure),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, NumeroOrdre),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNomFichierComplet),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNomRepertoireSeul),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNomFichierSeul),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNomBaseOriginal),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrCarteIdentite),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrTypeRestauration),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrDateHeure),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbMatieres),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbProfs),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbClasses),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbParties),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbGroupes),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbSalles),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbSites),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbEleves),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbResponsables),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbPersonnels),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbCours),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbConseils),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbRencontres),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbAbsences),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbMefs),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbServPrev),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbDevoirs),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbEvaluations),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbAbsencesEleves),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbAppreciations),
                          OV_CHAMP(orvane::TypeAffichageRestaurationBase, StrNbNotes))
