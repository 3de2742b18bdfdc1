/*
 * Gives a class its short readable name, taken from its run-time type information; a null class
 * gives a null string.
 */
#include "foundation/base/objet.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace orvane {

TObject::~TObject() = default;

QString NomDeClasse(TClass classe) {
  if (!classe) return QString();
  int statut = 0;
  // The demangler allocates with malloc, hence free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> nom(abi::__cxa_demangle(classe->name(), nullptr, nullptr, &statut),
                                                  &std::free);
  QString complet = QString::fromLatin1(statut == 0 && nom ? nom.get() : classe->name());
  // Keep the last component of the qualified name, template arguments included.
  int profondeur = 0;
  // Only a "::" outside angle brackets moves the start: "orvane::A<orvane::B>" gives
  // "A<orvane::B>".
  qsizetype debut = 0;
  for (qsizetype i = 0; i < complet.size(); ++i) {
    const QChar c = complet.at(i);
    if (c == u'<')
      ++profondeur;
    else if (c == u'>')
      --profondeur;
    else if (profondeur == 0 && c == u':' && i + 1 < complet.size() && complet.at(i + 1) == u':')
      debut = i + 2;
  }
  return complet.mid(debut);
}

}  // namespace orvane
