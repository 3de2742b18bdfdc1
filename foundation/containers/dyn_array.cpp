/*
 * Builds new arrays from listed values, from strings or from reversed bytes, leaving the source
 * untouched.
 */
#include "foundation/containers/dyn_array.h"

#include <algorithm>

namespace orvane {

std::vector<uint32_t> TDynArray::Creer(std::initializer_list<uint32_t> valeurs) {
  return std::vector<uint32_t>(valeurs);
}

QStringList TDynArray::Creer(std::initializer_list<QString> valeurs) { return QStringList(valeurs); }

QStringList TDynArray::CopieProfonde(const QStringList& source) {
  QStringList copie;
  copie.reserve(source.size());
  // Building from pointer and length copies the characters, whereas appending s would share its
  // buffer; a null string needs its own case, or it would become merely empty.
  for (const QString& s : source) copie.append(s.isNull() ? QString() : QString(s.constData(), s.size()));
  return copie;
}

QByteArray TDynArray::Inverser(const QByteArray& octets) {
  QByteArray inverse(octets.size(), Qt::Uninitialized);
  std::reverse_copy(octets.cbegin(), octets.cend(), inverse.begin());
  return inverse;
}

}  // namespace orvane
