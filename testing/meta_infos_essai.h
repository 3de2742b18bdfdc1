// Whether the serialisation catalogue can rebuild a class: a reader finds it
// by its wire name, can make an object of it, and finds the same entry
// through the class itself (two entries under one name would fail this).
//
//   EXPECT_TRUE(test::ClasseConstructible(TChiffreurAESSerialisable::DescripteurClasse()));
#pragma once

#include "serialisation/metadata/instanciateur.h"
#include "serialisation/metadata/liste_meta_info.h"

#include <QString>

namespace orvane::test {

inline bool ClasseConstructible(const TDescripteurClasse& classe) {
  const IPtr<IMetaInfo> meta = TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(classe.nom));
  return meta && Interroger<IInstanciateur>(meta) &&
         meta.get() == static_cast<IMetaInfo*>(TSingletonMetaInfo::GetMetaInfoClasse(&classe).get());
}

}  // namespace orvane::test
