// Translation of resource texts. Once applied at start-up, every load of a
// resource text asks the translation function of the moment for the text in
// the current language and falls back to the French text when it has none.
// Texts are loaded when they are used, so a language chosen later applies.
//
//   THooksTraduction::Appliquer();                       // at start-up
//   THooksTraduction::InstallerTraduction(&Dictionnaire);  // when a dictionary is loaded
#pragma once

#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

namespace orvane {

class THooksTraduction : public TClasseNonInstanciable {
 public:
  // The text of a resource in the current language, or a null QString when
  // there is no translation.
  using FonctionTraduction = QString (*)(const TexteRessource&);

  // Installs the resource-text hook. Idempotent; thread-safe.
  static void Appliquer();
  // Puts back the hook that was installed before the first Appliquer.
  static void Retirer();

  // Replaces the translation function (nullptr: none, French texts); returns
  // the previous one. Thread-safe; the function may be called from any thread.
  static FonctionTraduction InstallerTraduction(FonctionTraduction traduction);
};

}  // namespace orvane
