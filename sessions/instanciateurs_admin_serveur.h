// The identity instantiators and session fillers of server administrators,
// registered on a server's session manager in this order:
// TInstanciateurQuiAdministratifAS, TRemplisseurSessionAdministratifAS,
// TInstanciateurQuiAdminServeurPremiereConnexion,
// TRemplisseurSessionAdminServeurPremiereConnexion.
//
// They serve executable-client and HTTP-client sessions (kinds 1 and 2) of
// identity kind 0. The administrative pair serves every user identifier but
// the two reserved ones (identities of identifier 0 get no rights); the
// first-connection pair serves kIdentAdminPremiereConnexion alone; no one
// serves kIdentReserve, whose sessions are therefore refused.
//
//   gestion->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifAS>()).get());
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "sessions/session_utilisateur.h"

namespace orvane {

class TInstanciateurQuiAdministratifAS : public TObjetInterfacable, public IInstanciateurQui {
 public:
  TInstanciateurQuiAdministratifAS() : TObjetInterfacable(true) {}
  bool Accepte(TypeGenreSession genre, const TGUID& idSession, int64_t complement, uint8_t genreIdentite,
               uint32_t identUtilisateur) override;
  TQui* Instancier(TypeGenreSession genre, const TGUID& idSession, int64_t complement, uint8_t genreIdentite,
                   uint32_t identUtilisateur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TInstanciateurQuiAdminServeurPremiereConnexion : public TInstanciateurQuiAdministratifAS {
 public:
  bool Accepte(TypeGenreSession genre, const TGUID& idSession, int64_t complement, uint8_t genreIdentite,
               uint32_t identUtilisateur) override;
};

// Rights 15 for an administrator of an ordinary identifier.
class TRemplisseurSessionAdministratifAS : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
 public:
  TRemplisseurSessionAdministratifAS() : TObjetInterfacable(true) {}
  bool Concerne(ISessionUtilisateur* session) override;
  bool EstPret() override { return true; }
  void Remplir(ISessionUtilisateur* session) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Rights 24 for the server administrator of the first connection.
class TRemplisseurSessionAdminServeurPremiereConnexion : public TRemplisseurSessionAdministratifAS {
 public:
  bool Concerne(ISessionUtilisateur* session) override;
  void Remplir(ISessionUtilisateur* session) override;
};

}  // namespace orvane
