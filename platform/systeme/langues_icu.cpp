/*
 * Maps between 16-bit language identifiers and locale names through ICU, and finds the user's own
 * language from the environment. Native names go through the locale name first, so an identifier
 * without a locale has no native name either. The default language takes the environment's text
 * and hands it to the same conversion that any locale name gets.
 */
#include "platform/systeme/langues_icu.h"

#include <unicode/uloc.h>

#include <cstdlib>
#include <string>

namespace orvane::plateforme {

QString NomLocaleLangue(uint16_t idLangue) {
  char nom[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode erreur = U_ZERO_ERROR;
  const int32_t taille = uloc_getLocaleForLCID(idLangue, nom, sizeof nom - 1, &erreur);
  if (U_FAILURE(erreur) || taille <= 0) return QString();
  return QString::fromLatin1(nom, taille);
}

uint16_t IdentifiantLangue(const QString& nomLocale) {
  std::string nom = nomLocale.toStdString();
  // Encoding and modifier are not part of the language.
  nom = nom.substr(0, nom.find_first_of(".@"));
  // "C.UTF-8" has been cut to "C" by now, so it gives 0 like plain "C".
  if (nom.empty() || nom == "C" || nom == "POSIX") return 0;
  char canonique[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode erreur = U_ZERO_ERROR;
  uloc_canonicalize(nom.c_str(), canonique, sizeof canonique - 1, &erreur);
  if (U_FAILURE(erreur)) return 0;
  return static_cast<uint16_t>(uloc_getLCID(canonique) & 0xFFFF);
}

QString NomNatifLangue(uint16_t idLangue, bool avecPays) {
  const std::string locale = NomLocaleLangue(idLangue).toStdString();
  if (locale.empty()) return QString();
  UChar nom[256] = {};
  UErrorCode erreur = U_ZERO_ERROR;
  // The locale is passed twice: as the language to name and as the language to name it in. A name
  // too long for the buffer is an ICU error and gives an empty string.
  const int32_t taille = avecPays ? uloc_getDisplayName(locale.c_str(), locale.c_str(), nom, 255, &erreur)
                                  : uloc_getDisplayLanguage(locale.c_str(), locale.c_str(), nom, 255, &erreur);
  if (U_FAILURE(erreur) || taille <= 0) return QString();
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(nom), taille);
}

const char* VariableLangueUtilisateur() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* valeur = std::getenv(variable);
    if (valeur && *valeur) return valeur;
  }
  return "";
}

uint16_t LangueUtilisateurParDefaut() {
  const char* valeur = VariableLangueUtilisateur();
  return *valeur ? IdentifiantLangue(QString::fromLocal8Bit(valeur)) : 0;
}

}  // namespace orvane::plateforme
