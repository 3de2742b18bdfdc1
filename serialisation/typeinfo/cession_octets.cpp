#include "serialisation/typeinfo/cession_octets.h"

#include <QArrayData>

#include <cstring>
#include <new>

namespace orvane {

static_assert(sizeof(QArrayData) == 16 && alignof(QArrayData) <= 16);

void* CederOctets(QByteArray& octets, int64_t& longueur) {
  QByteArray::DataPointer& d = octets.data_ptr();
  QArrayData* entete = d.d_ptr();
  if (!entete || d.isShared() || d.size == 0) return nullptr;
  char* debut = reinterpret_cast<char*>(entete) + sizeof(QArrayData);
  if (d.data() != debut) {
    // Past a front removal the bytes slide back to the start of their own
    // block: one move where they lie, no allocation.
    std::memmove(debut, d.data(), static_cast<size_t>(d.size));
    d.ptr = debut;
  }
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
