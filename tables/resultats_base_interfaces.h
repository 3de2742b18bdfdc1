// What the results of resultats_base.contrat need declared before them: the
// interface that marks the results reporting an absent article, and the
// table class that a result about one table points to.
#pragma once

#include "foundation/base/interface.h"

namespace orvane {

class TNetXi;

// Marks the results that report an absent article; no operations.
class IBaseArticleInexistant : public virtual IInterface {
 public:
  OV_INTERFACE(IBaseArticleInexistant, IInterface, "{6C1F4B52-0E9A-4D37-A5C8-3B7E21D4F690}")
};

}  // namespace orvane
