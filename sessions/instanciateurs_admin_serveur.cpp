/*
 * Gives administrators' sessions their identity and then their rights. An instantiator's Accepte
 * tests the kinds and the identifier, and Instancier builds a TQuiAdminServeur; a filler's
 * Concerne later reads the identifier back from that identity, and Remplir attaches the matching
 * rights. The identity must therefore be in place before the fillers are asked. The two pairs test
 * disjoint identifiers, so no session gets both sets of rights.
 */
#include "sessions/instanciateurs_admin_serveur.h"

#include "sessions/droits_administration.h"
#include "sessions/qui.h"

namespace orvane {

namespace {

bool GenreAdministre(TypeGenreSession genre, uint8_t genreIdentite) {
  return (genre == GS_ClientExecutable || genre == GS_ClientHttp) && genreIdentite == 0;
}

// The user identifier of an administrator's identity; false for another identity.
bool IdentAdministrateur(ISessionUtilisateur* session, uint32_t& ident) {
  // The cast yields null for a missing identity as well as for one of another class; ident is then
  // left untouched.
  auto* qui = dynamic_cast<TQuiAdminServeur*>(session->GetQui());
  if (!qui) return false;
  ident = qui->GetIdentUtilisateur();
  return true;
}

void AjouterDroits(ISessionUtilisateur* session, TDroitAdministrationServeur* droits) {
  // Both fillers store under the interface's GUID, so readers find the rights without knowing the
  // concrete class.
  session->AjouterExtensionPermanente(IDroitAdministrationServeur::IID, IPtr<IDroitAdministrationServeur>(droits));
}

}  // namespace

bool TInstanciateurQuiAdministratifAS::Accepte(TypeGenreSession genre, const TGUID&, int64_t, uint8_t genreIdentite,
                                               uint32_t identUtilisateur) {
  return GenreAdministre(genre, genreIdentite) && identUtilisateur != kIdentAdminPremiereConnexion &&
         identUtilisateur != kIdentReserve;
}

TQui* TInstanciateurQuiAdministratifAS::Instancier(TypeGenreSession, const TGUID&, int64_t, uint8_t,
                                                   uint32_t identUtilisateur) {
  // The first-connection instantiator inherits this method, so the identifier alone tells the two
  // identities apart afterwards.
  return Creer<TQuiAdminServeur>(identUtilisateur);
}

bool TInstanciateurQuiAdministratifAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurQui>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TInstanciateurQuiAdminServeurPremiereConnexion::Accepte(TypeGenreSession genre, const TGUID&, int64_t,
                                                             uint8_t genreIdentite, uint32_t identUtilisateur) {
  return GenreAdministre(genre, genreIdentite) && identUtilisateur == kIdentAdminPremiereConnexion;
}

bool TRemplisseurSessionAdministratifAS::Concerne(ISessionUtilisateur* session) {
  uint32_t ident = 0;
  // Identifier 0 passes Accepte but stops here, leaving an identity without rights.
  return IdentAdministrateur(session, ident) && ident != 0 && ident != kIdentReserve &&
         ident != kIdentAdminPremiereConnexion;
}

void TRemplisseurSessionAdministratifAS::Remplir(ISessionUtilisateur* session) {
  AjouterDroits(session, Creer<TDroitAdministrationServeurSuperAdministrateur>());
}

bool TRemplisseurSessionAdministratifAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IRemplisseurSessionUtilisateur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TRemplisseurSessionAdminServeurPremiereConnexion::Concerne(ISessionUtilisateur* session) {
  uint32_t ident = 0;
  return IdentAdministrateur(session, ident) && ident == kIdentAdminPremiereConnexion;
}

void TRemplisseurSessionAdminServeurPremiereConnexion::Remplir(ISessionUtilisateur* session) {
  // Does not call the inherited Remplir, which would attach the super administrator's rights.
  AjouterDroits(session, Creer<TDroitAdministrationServeur>(kDroitsAdminPremiereConnexion));
}

}  // namespace orvane
