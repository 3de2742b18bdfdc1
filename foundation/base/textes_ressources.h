// Resource texts: every user-visible text of the system (error messages,
// captions) is declared once as a resource text with its French default and
// loaded at the moment it is used, so that the current language applies.
// The translation layer installs a hook that answers the translated text;
// without it, or when it has no translation, the French text is used.
//
//   OV_TEXTE_RESSOURCE(SClasseNonRecensee, "Classe non recensée %s");
//   throw Exception(SClasseNonRecensee, {nom});
#pragma once

#include <QString>

namespace orvane {

// A translatable text: a stable identifier (the key of translation
// dictionaries) and the French default, in UTF-8.
struct TexteRessource {
  const char* identifiant;
  const char* francais;

  // The text in the current language, looked up through the installed hook.
  QString Charger() const;
  // The French default, whatever the hook says.
  QString Francais() const { return QString::fromUtf8(francais); }
};

// Answers the text of a resource in the current language, or a null QString
// when it has none (the French default is then used).
using CrochetTextesRessources = QString (*)(const TexteRessource&);

// Installs the hook for every later load (nullptr removes it); returns the
// previous hook. Thread-safe; loads already made are not revisited.
CrochetTextesRessources InstallerCrochetTextesRessources(CrochetTextesRessources crochet);

}  // namespace orvane

#define OV_TEXTE_RESSOURCE(nom, texte) \
  inline constexpr ::orvane::TexteRessource nom { #nom, texte }
