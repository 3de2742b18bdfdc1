// Resource texts whose C++ name differs from their name in the key: for a
// text that another header of the program also names. Every text of a
// header is one inline variable of the whole program, so two headers
// declaring the same name would share one of the two texts.
//
//   OV_TEXTE_RESSOURCE_NOMME(SColonneNomRecherche, SColonneNom, "Nom :");
//   ...SColonneNomRecherche.Charger()   // key "<unit of the file>_SColonneNom"
//
// Constant texts: any thread.
#pragma once

#include "foundation/base/textes_ressources.h"

// The text variable, keyed by the file's unit, an underscore and nom.
#define OV_TEXTE_RESSOURCE_NOMME(variable, nom, texte)                                                            \
  inline constexpr auto variable##_Cle_ =                                                                         \
      ::orvane::detail_textes::ConstruireCle<::orvane::detail_textes::TailleCle(__FILE__, #nom)>(__FILE__, #nom); \
  inline constexpr ::orvane::TexteRessource variable { #nom, texte, variable##_Cle_.caracteres }
