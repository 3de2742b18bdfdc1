// The display table of the support's temporary accesses: one row per token
// (TypeTokenSAV), the rows deleted in the window hidden at once and kept
// marked supprime for the token manager, the order by the list's sort
// column in its direction (texts for the kind and the names, dates for the
// validity), and the counts of changed and deleted rows since the window
// opened.
//
//   auto* table = Creer<TTableAffTokenSAV>();
//   gestionnaire->RemplirTable(table);
//   table->Rafraichir();
//   table->SupprimerLignes({1});                 // the first line vanishes
//   gestionnaire->AppliquerModifications(table, table);
//   table->Free();
//
// Main thread only.
#pragma once

#include "assistance/token_sav_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "tables/table_affichage_liste.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SColonneTokenGenre, "Genre");
OV_TEXTE_RESSOURCE(SColonneTokenNom, "Nom");
OV_TEXTE_RESSOURCE(SColonneTokenPrenom, "Prénom");
OV_TEXTE_RESSOURCE(SColonneTokenValidite, "Validité");

// The list's columns, in their order.
enum class TypeColonneListeTokenSAV : uint8_t { colGenre, colNom, colPrenom, colValidite };
inline constexpr int32_t kNombreColonnesTokenSAV = 4;

// The column's name (its identifier) and its title.
QString NomColonneTokenSAV(TypeColonneListeTokenSAV colonne);
QString TitreColonneTokenSAV(TypeColonneListeTokenSAV colonne);
// The column of that name; false for any other text.
bool ColonneTokenSAVDeNom(const QString& nom, TypeColonneListeTokenSAV& colonne);

class TTableAffTokenSAV : public TXiTableAffListe<TypeTokenSAV> {
 public:
  TTableAffTokenSAV();

  // The sort column (colValidite at creation).
  TypeColonneListeTokenSAV ColonneTri() const { return FColonneTri; }
  void SetColonneTri(TypeColonneListeTokenSAV colonne) { FColonneTri = colonne; }
  // Visibility and order computed again.
  void Rafraichir();
  // Marks the tokens of those 1-based lines supprime and hides them at
  // once; lines out of range are ignored. Answers how many were deleted.
  int32_t SupprimerLignes(const std::vector<int32_t>& lignes);

  int32_t NbLignesModifiees() const { return FNbLignesModifiees; }
  int32_t NbLignesSupprimees() const { return FNbLignesSupprimees; }
  void RemettreCompteursAZero() {
    FNbLignesModifiees = 0;
    FNbLignesSupprimees = 0;
  }
  // Something changed since the counters were reset.
  bool AvecModifications() const { return FNbLignesModifiees + FNbLignesSupprimees > 0; }

  // The sort column's order times the list's direction of criterion 1.
  int32_t ComparerContenus(const TypeTokenSAV& a, const TypeTokenSAV& b) override;
  // A deleted token is not shown.
  bool CalculerVisibiliteContenu(Cardinal numero, const TypeTokenSAV& contenu) override;

 private:
  TypeColonneListeTokenSAV FColonneTri = TypeColonneListeTokenSAV::colValidite;
  int32_t FNbLignesModifiees = 0;
  int32_t FNbLignesSupprimees = 0;
};

}  // namespace orvane
