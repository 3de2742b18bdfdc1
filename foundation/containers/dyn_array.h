// TDynArray: small operations on the system's dynamic arrays (arrays of
// Cardinal as std::vector, arrays of strings as QStringList, arrays of bytes
// as QByteArray).
//
//   QStringList copie = TDynArray::CopieProfonde(reglages);  // for another thread
//   QByteArray petitBoutiste = TDynArray::Inverser(numeroDeSerie);
#pragma once

#include "foundation/base/objet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace orvane {

class TDynArray : public TClasseNonInstanciable {
 public:
  // A new array holding the values in order.
  static std::vector<uint32_t> Creer(std::initializer_list<uint32_t> valeurs);
  static QStringList Creer(std::initializer_list<QString> valeurs);

  // A copy whose strings share no storage with the source, nor with one
  // another: each is made unique (null strings stay null). Used before
  // handing strings to another thread.
  static QStringList CopieProfonde(const QStringList& source);

  // The length of any dynamic array, 0 when empty.
  template <class Tableau>
  static int32_t Longueur(const Tableau& tableau) {
    return static_cast<int32_t>(tableau.size());
  }

  // A new array with the bytes in reverse order (between the big- and
  // little-endian forms of serial numbers and signatures).
  static QByteArray Inverser(const QByteArray& octets);
};

}  // namespace orvane
