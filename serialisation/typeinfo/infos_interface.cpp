/*
 * Joins an interface's unit and name with a dot, or gives the bare name without unit.
 */
#include "serialisation/typeinfo/infos_interface.h"

namespace orvane {

QString TInfosInterface::NomQualifie() const {
  const auto texte = [](std::string_view v) { return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())); };
  return unite.empty() ? texte(nom) : texte(unite) + u'.' + texte(nom);
}

}  // namespace orvane
