// How much a timetable base holds, as the about-base dialog shows it: the
// kinds of data in three groups ("Ressources", "Données Velmo", "Données
// Brelcam"), their labels, and the display table of one group, one row per
// kind shown with its count, in the kinds' order. The counts come from the
// administered server or from a base's identity card, which counts fewer
// kinds and one count for both kinds of absence.
//
//   TTableAffKelDonneesQuantitatives table(RDQ_Ressources, carte, identite, true);
//   table.NombreLignes();                        // 8
//   table.GetTexteChampStd(numero, ligne, 1);    // "-1" for the rooms of a card
//
// Main thread only.
#pragma once

#include "contrats/grille_base.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "pages/bases/gestion_a_propos_base.h"
#include "tables/table_affichage.h"
#include "timetable/donnees_quantitatives_base_contrat.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

enum TypeRegroupementDonneesQuantitativesKel : uint8_t { RDQ_Ressources, RDQ_DonneesVelmo, RDQ_DonneesBrelcam };
inline constexpr int32_t kNombreRegroupementsDonneesQuantitativesKel = RDQ_DonneesBrelcam + 1;

// The list's columns.
inline constexpr int32_t kColonneNomDonneeQuantitative = 0;
inline constexpr int32_t kColonneDonneeQuantitative = 1;

QString LibelleDonneeQuantitative(TypeDonneeQuantitativeBaseKel genre);
QString LibelleRegroupement(TypeRegroupementDonneesQuantitativesKel regroupement);
// The kinds the group shows, in their order: its members, less those an
// identity card does not count when depuisCarteIdentite.
std::vector<TypeDonneeQuantitativeBaseKel> DonneesDuRegroupement(TypeRegroupementDonneesQuantitativesKel regroupement,
                                                                 bool depuisCarteIdentite);

class TTableAffKelDonneesQuantitatives : public TTableAff<TypeAffDonneeQuantitativeBase> {
 public:
  // The rows of the group, each count asked of the provider. The
  // application's identity is kept for the kinds it offers (every member
  // of the group here).
  TTableAffKelDonneesQuantitatives(TypeRegroupementDonneesQuantitativesKel regroupement,
                                   IFournisseurDonneesQuantitativesBaseKel* fournisseur,
                                   IInformationApplication* identite, bool depuisCarteIdentite);

  TypeRegroupementDonneesQuantitativesKel Regroupement() const { return FRegroupement; }
  // The list's title.
  QString Libelle() const { return LibelleRegroupement(FRegroupement); }

  // By kind of data.
  int32_t ComparerArticles(const TypeAffDonneeQuantitativeBase& a, const TypeAffDonneeQuantitativeBase& b,
                           int32_t colonne) override;
  // The label, then the count in decimal.
  QString GetTexteChampStd(Cardinal numero, const TypeAffDonneeQuantitativeBase& ligne, int32_t colonne) override;

 private:
  TypeRegroupementDonneesQuantitativesKel FRegroupement;
};

}  // namespace orvane
