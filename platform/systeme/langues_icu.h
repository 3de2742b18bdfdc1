// Language identifiers (16-bit Windows language identifiers, kept as the
// language modules and settings write them) and their names, through ICU:
// the locale name of an identifier, the identifier of a locale name, the
// native names shown to the user, and the user's default language read from
// LC_ALL, LC_MESSAGES, then LANG.
//
//   plateforme::NomNatifLangue(0x0409, false);   // "English"
//   plateforme::IdentifiantLangue("fr_FR.UTF-8");  // 0x040C
//
// Pure functions over ICU's data; thread-safe.
#pragma once

#include <QString>

#include <cstdint>

namespace orvane::plateforme {

// The neutral form of an identifier: its primary-language bits.
constexpr uint16_t LangueNeutre(uint16_t idLangue) { return idLangue & 0x3FF; }

// The locale name of an identifier ("fr_FR"); empty when ICU knows none.
QString NomLocaleLangue(uint16_t idLangue);
// The identifier of a locale name ("fr_FR", "fr-FR", "fr_FR.UTF-8@euro");
// 0 when ICU knows none.
uint16_t IdentifiantLangue(const QString& nomLocale);
// The language's own name for itself, with its country when avecPays
// ("français (France)"); empty when ICU knows none.
QString NomNatifLangue(uint16_t idLangue, bool avecPays);
// The user's default language from the environment; 0 when none is set or
// the setting is "C" or "POSIX".
uint16_t LangueUtilisateurParDefaut();
// The setting it is read from: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty; "" when none is.
const char* VariableLangueUtilisateur();

}  // namespace orvane::plateforme
