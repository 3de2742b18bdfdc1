// The codes of the language the program is shown in. A language module
// translates these texts into the codes of its own language, so that their
// loaded values always name the current language.
//
//   const QString iso = CodeLangueCourante_RS_SP_CodeLangueIso639_1.Charger();  // "fr"
#pragma once

#include "foundation/base/textes_ressources.h"

namespace orvane {

// Windows locale identifier in decimal.
OV_TEXTE_RESSOURCE_UNITE(CodeLangueCourante, RS_SP_IdLangue, "1036");
// Two-letter ISO 639-1 code.
OV_TEXTE_RESSOURCE_UNITE(CodeLangueCourante, RS_SP_CodeLangueIso639_1, "fr");
// Three-letter ISO 639-2 code.
OV_TEXTE_RESSOURCE_UNITE(CodeLangueCourante, RS_SP_CodeLangueIso639_2, "fra");
// IETF language tag.
OV_TEXTE_RESSOURCE_UNITE(CodeLangueCourante, RS_SP_CodeLangueIetf, "fr-FR");

}  // namespace orvane
