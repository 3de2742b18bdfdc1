// A cache of security parameters over an interlocutor the test gives (the
// test server's own, in process), or over none, for the tests of the
// security page and of its control panel:
//
//   test::TCacheParametresSecuriteEssai* cache = Creer<test::TCacheParametresSecuriteEssai>();
//   cache->Interlocuteur = serveur->EnProcessus()->Interlocuteur();
//   cache->Actualiser();
//   cache->Free();
//
// Main thread only.
#pragma once

#include "pages/publication/gestion_cache_parametres_securite.h"

namespace orvane::test {

class TCacheParametresSecuriteEssai : public TGestionCacheParametresSecurite {
 public:
  bool GetInterlocuteur(IPtr<IInterlocuteur>& interlocuteur) override {
    interlocuteur = Interlocuteur;
    return interlocuteur != nullptr;
  }
  IPtr<IInterlocuteur> Interlocuteur;
};

}  // namespace orvane::test
