// Per-type information caches: one dictionary per kind of information (a
// comparer, a serialiser, a string form...), from the type information of a
// type to the information built for it on first demand. Each concrete cache
// names itself and its builder:
//
//   class TInfosGlobalesComparateurs
//       : public TSingletonInfosGlobales<TInfosGlobalesComparateurs, IPtr<IComparateurNonType>> {
//    public:
//     static IPtr<IComparateurNonType> CreerInfo(const TInfosType* infos, int32_t taille);
//   };
//   auto c = TInfosGlobalesComparateurs::GetInfo(infos, taille);
//
// Not locked: the caches are filled from one thread at a time.
#pragma once

#include "foundation/base/objet.h"

#include <cstdint>
#include <unordered_map>

namespace orvane {

// The type information of a type, given by the type-description facility.
struct TInfosType;

template <class Cache, class T, class Infos = const TInfosType*>
class TSingletonInfosGlobales : public TClasseNonInstanciable {
 public:
  // The information cached for the type, built by Cache::CreerInfo on a miss.
  static T GetInfo(Infos infos, int32_t taille) {
    auto& dictionnaire = Dictionnaire();
    if (const auto it = dictionnaire.find(infos); it != dictionnaire.end()) return it->second;
    T info = Cache::CreerInfo(infos, taille);
    dictionnaire.emplace(infos, info);
    return info;
  }

 private:
  // Lives as long as the process.
  static std::unordered_map<Infos, T>& Dictionnaire() {
    static std::unordered_map<Infos, T> dictionnaire;
    return dictionnaire;
  }
};

}  // namespace orvane
