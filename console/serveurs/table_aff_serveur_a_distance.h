// The rows of the page of remote servers (TTableAffServeurADistance): one
// row per entry of the remote list, ordered by name without regard to case,
// and the page's work on the list without a widget: the rules of a typed
// cell, the storing of an edited cell, the addition of the new row and the
// removal of a server. The page's content (console/ecrans) types the cells
// and hands the results here.
//
//   TTableAffServeurADistance table(entite);
//   table.Configurer();                          // the rows, from the list
//   QString nom = u"  Lycée  "_qs;
//   if (AccepterTexteServeurADistance(kColonneNomServeurADistance, nom)) ...   // "Lycée"
//   Cardinal numero = table.AjouterNouveauServeur(ligne);   // in the list, then in the table
//
// Main thread only.
#pragma once

#include "console/serveurs/table_aff_serveur_a_distance_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "tables/table_affichage.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IListeServeursAdministresADistance;
class TEntiteAdministrableListeServeursADistance;

OV_TEXTE_RESSOURCE(SColonneNomServeurADistance, "Nom");
OV_TEXTE_RESSOURCE(SColonneNomDomaineServeurADistance, "Nom domaine");
OV_TEXTE_RESSOURCE(SColonnePortServeurADistance, "Port");
OV_TEXTE_RESSOURCE(SColonneDescriptionServeurADistance, "Description");
OV_TEXTE_RESSOURCE(SNomServeurADistanceDejaUtilise, "Ce nom est déjà utilisé dans la liste !");
OV_TEXTE_RESSOURCE(STitreCreationServeurADistanceImpossible, "Création impossible !");

// The page's columns.
inline constexpr int32_t kColonneNomServeurADistance = 1;
inline constexpr int32_t kColonneNomDomaineServeurADistance = 2;
inline constexpr int32_t kColonnePortServeurADistance = 3;
inline constexpr int32_t kColonneDescriptionServeurADistance = 4;

// How a cell of an editable column is typed.
struct TypeRegleSaisieServeurADistance {
  // In UTF-16 units; the port's counts the typed text.
  int32_t LongueurMax = 0;
  bool Obligatoire = false;
};

// The rule of the column; false for a column that is not editable.
bool RegleSaisieServeurADistance(int32_t colonne, TypeRegleSaisieServeurADistance& regle);
// The caption of the column's title; empty for another column.
QString TitreColonneServeurADistance(int32_t colonne);
// A typed text of a text column, trimmed of its leading and trailing blanks
// and control characters; false when the column is not a text column or the
// kept text is empty where one is required.
bool AccepterTexteServeurADistance(int32_t colonne, QString& texte);
class TTableAffServeurADistance : public TTableAff<TypeAffServeurADistance> {
 public:
  // The entity is not owned; its list is held.
  explicit TTableAffServeurADistance(TEntiteAdministrableListeServeursADistance* entite);
  ~TTableAffServeurADistance() override;

  // Empties the table, then one row per entry of the list, in list order.
  void Configurer();
  // A number other than 0 replaces that article; 0 inserts the row and
  // gives back its new number.
  void AjouterOuModifierServeurADistance(const TypeAffServeurADistance& ligne, Cardinal& numero);

  // The edited cell of an existing row into the list's entry (the entry of
  // the row's identifier, whose one field of the column changes), then into
  // the table. An entry no longer in the list raises
  // "Serveur administre à distance introuvable".
  void StockerCelluleServeurADistance(Cardinal numero, const TypeAffServeurADistance& ligne, int32_t colonne);
  // The new row into the list (a new entry, no retained address), then a
  // copy with the list's identifier into the table; its number.
  Cardinal AjouterNouveauServeurADistance(const TypeAffServeurADistance& ligne);
  // After the question "Confirmez-vous ..." answered yes: the article's
  // entry removed from the list and the rows rebuilt. False when the table
  // holds no such article or the answer is no.
  bool SupprimerServeurADistance(Cardinal numero);
  // Tells the entity's subscribers to show the article's server; false when
  // the table holds no such article.
  bool AdministrerServeurADistance(Cardinal numero);

  TEntiteAdministrableListeServeursADistance* EntiteListeServeurs() const { return FEntiteListeServeurs; }
  IListeServeursAdministresADistance* ListeServeurs() const { return FListeServeurs.get(); }

  Cardinal GetNumeroArticleRef(const TypeAffServeurADistance& ligne) override;
  bool CalculerVisibiliteArticle(const TypeAffServeurADistance& ligne) override;
  bool Completer(TypeAffServeurADistance& ligne, int32_t colonne) override;
  // Names without regard to case, in the user's locale.
  int32_t ComparerPourTri(const TypeAffServeurADistance& ligne1, const TypeAffServeurADistance& ligne2) override;
  QString GetTexteChampStd(Cardinal numero, const TypeAffServeurADistance& ligne, int32_t colonne) override;

 private:
  TEntiteAdministrableListeServeursADistance* FEntiteListeServeurs;
  IPtr<IListeServeursAdministresADistance> FListeServeurs;
};

}  // namespace orvane
