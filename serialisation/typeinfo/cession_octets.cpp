#include "serialisation/typeinfo/cession_octets.h"

#include <QArrayData>

#include <new>

namespace orvane {

static_assert(sizeof(QArrayData) == 16 && alignof(QArrayData) <= 16);

void* CederOctets(QByteArray& octets, int64_t& longueur) {
  QByteArray::DataPointer& d = octets.data_ptr();
  QArrayData* entete = d.d_ptr();
  if (!entete || d.isShared() || d.size == 0 || d.data() != reinterpret_cast<char*>(entete) + sizeof(QArrayData))
    return nullptr;
  longueur = d.size;
  // The array lets its storage go without freeing it.
  entete->ref();
  octets = QByteArray();
  return entete;
}

void AdopterOctets(QByteArray& octets, void* bloc, int64_t longueur) {
  auto* entete = static_cast<QTypedArrayData<char>*>(::new (bloc) QArrayData);
  entete->ref_.storeRelaxed(1);
  entete->flags = {};
  entete->alloc = static_cast<qsizetype>(longueur);
  char* donnees = static_cast<char*>(bloc) + sizeof(QArrayData);
  donnees[longueur] = '\0';
  octets = QByteArray(QByteArray::DataPointer(entete, donnees, static_cast<qsizetype>(longueur)));
}

}  // namespace orvane
