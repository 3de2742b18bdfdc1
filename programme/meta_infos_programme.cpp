#include "programme/meta_infos_programme.h"

#include "tables/exceptions_net.h"
#include "tables/rapport_verification.h"
#include "tables/resultats_base.h"

namespace orvane {

void DeclarerMetaInfosProgramme() {
  DeclarerMetaInfosResultatsBase();
  DeclarerMetaInfosExceptionsNet();
  DeclarerMetaInfosRapportsVerification();
}

}  // namespace orvane
