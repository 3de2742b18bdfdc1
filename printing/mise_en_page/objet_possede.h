// An owned root object held by a smart pointer that frees it with Free, as
// interfaced objects created owned must be (a delete would bypass the check
// that no interface reference remains).
//
//   TObjetPossede<TSourceImprimable> source(Creer<TSourceEleve>(eleve));
#pragma once

#include "foundation/base/objet.h"

#include <memory>

namespace orvane::impression {

struct TLiberationObjet {
  void operator()(TObject* objet) const {
    if (objet) objet->Free();
  }
};

template <class T>
using TObjetPossede = std::unique_ptr<T, TLiberationObjet>;

}  // namespace orvane::impression
