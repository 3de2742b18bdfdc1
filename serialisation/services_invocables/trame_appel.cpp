/*
 * Reads, assigns and frees the strings and interfaces that call frames hold as bare pointers, and
 * builds the zeroed frame itself. The zero fill matters: the assignment helpers read the old
 * pointer first, and nil tells them that there is nothing to reuse or release.
 */
#include "serialisation/services_invocables/trame_appel.h"

#include "foundation/base/reserve_blocs.h"

#include <algorithm>

namespace orvane {

QString LireChaineTrame(const void* adresse) {
  const auto* chaine = LireValeurTrame<const QString*>(adresse);
  return chaine ? *chaine : QString();
}

namespace {
// A call makes and frees a few string boxes at each end.
using TReserveBoites = TReserveBlocs<sizeof(QString)>;

QString* PrendreBoite(const QString& valeur) { return new (TReserveBoites::Prendre()) QString(valeur); }

void RendreBoite(QString* boite) noexcept {
  boite->~QString();
  TReserveBoites::Rendre(boite);
}
}  // namespace

void AffecterChaineTrame(void* adresse, const QString& valeur) {
  if (auto* chaine = LireValeurTrame<QString*>(adresse))
    *chaine = valeur;
  else if (!valeur.isEmpty())
    EcrireValeurTrame(adresse, PrendreBoite(valeur));
}

void LibererChaineTrame(void* adresse) {
  auto* chaine = LireValeurTrame<QString*>(adresse);
  if (!chaine) return;
  // The handle is cleared before the box is returned, so it never points to a freed string.
  EcrireValeurTrame<QString*>(adresse, nullptr);
  RendreBoite(chaine);
}

void AffecterInterfaceTrame(void* adresse, IInterface* valeur) {
  IInterface* ancienne = LireInterfaceTrame(adresse);
  if (ancienne == valeur) return;
  // Referencing the new object first keeps it alive if the old one held its last reference.
  if (valeur) valeur->_AddRef();
  EcrireValeurTrame(adresse, valeur);
  if (ancienne) ancienne->_Release();
}

TTrameAppel::TTrameAppel(int32_t taillePile) : taille_(int64_t{std::max(taillePile, 0)} + OffsetInterfaceTrame) {
  // Rounds up to whole 16-byte units, counted in 8-byte words: a taillePile of 40 gives 64 bytes,
  // or 8 words. Up to 232 fits in the object's 32 words.
  const auto mots = static_cast<size_t>((taille_ + 15) / 16 * 2);
  if (mots <= kMotsEnPlace) {
    std::fill_n(enPlace_, mots, uint64_t{0});
    octets_ = enPlace_;
  } else {
    tas_.reset(new uint64_t[mots]());
    octets_ = tas_.get();
  }
}

}  // namespace orvane
