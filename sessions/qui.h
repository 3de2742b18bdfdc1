// Who the user of a session is: TQui, the identity that an identity
// instantiator builds for a new session (session_utilisateur.h), and its
// one descendant, TQuiAdminServeur, the identity of a server administrator.
//
//   TQui* qui = Creer<TQuiAdminServeur>(12u);   // owned by the session that gets it
//   qui->GetLibelle(3);                          // "Admin"
//
// A TQui is created not freeing itself on its last release: the session that
// holds it frees it. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SLibelleAdmin, "Admin");

// The two reserved user identifiers: the server administrator of the first
// connection, and an identifier that no identity instantiator accepts.
inline constexpr uint32_t kIdentAdminPremiereConnexion = 0xFFFFFFFFu;
inline constexpr uint32_t kIdentReserve = 0xFFFFFFFEu;

class TQui : public TObjetInterfacable {
 public:
  TQui() : TObjetInterfacable(false) {}

  virtual uint32_t GetIdentUtilisateur() = 0;
  virtual int64_t GetValeurSecondaire() = 0;
  virtual uint8_t GetGenreIndividuGUC() = 0;
  // Empties what the identity caches; nothing by default.
  virtual void ViderCaches() {}
  // The identity's text for a presentation code.
  virtual QString GetLibelle(uint8_t codePresentation) = 0;
  virtual TypeLoginChiffre GetLogin() = 0;
  virtual TypeMotDePasseChiffre GetMotDePasse() = 0;
  virtual QString GetTexteComplementaire() { return QString(); }
  virtual TObject* GetObjetComplementaire() { return nullptr; }
};

// A server administrator: the user identifier, "Admin" whatever the code,
// individual kind 255, no login and no password.
class TQuiAdminServeur : public TQui {
 public:
  explicit TQuiAdminServeur(uint32_t identUtilisateur) : FIdentUtilisateur(identUtilisateur) {}

  uint32_t GetIdentUtilisateur() override { return FIdentUtilisateur; }
  int64_t GetValeurSecondaire() override { return 0; }
  uint8_t GetGenreIndividuGUC() override { return 255; }
  QString GetLibelle(uint8_t) override { return SLibelleAdmin.Charger(); }
  TypeLoginChiffre GetLogin() override { return TypeLoginChiffre::Create(QString()); }
  TypeMotDePasseChiffre GetMotDePasse() override { return TypeMotDePasseChiffre::Create(QString()); }

 private:
  uint32_t FIdentUtilisateur;
};

}  // namespace orvane
