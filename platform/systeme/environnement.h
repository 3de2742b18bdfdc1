// The process's environment variables as texts, and the expansion of
// "%NAME%" references in a text, for paths written with such references.
//
// Thread-safe as long as nobody changes the environment meanwhile.
#pragma once

#include <QString>

namespace orvane::plateforme {

// True and the value when the variable is set (names are case-sensitive).
bool LireVariableEnvironnement(const QString& nom, QString& valeur);

// Replaces every %NAME% of the text by the value of that variable; a name
// that is not set, an empty name ("%%") and a lone "%" stay as they are.
QString DevelopperVariablesEnvironnement(const QString& texte);

}  // namespace orvane::plateforme
