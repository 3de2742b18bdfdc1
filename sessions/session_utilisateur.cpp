/*
 * Builds a session, fills it, then guards access to it until it is destroyed. Creer constructs the
 * object and offers it to the fillers, which add their extensions to the two registries; those not
 * ready wait until TerminerRemplissage. Once Invalider has been called, the accessors that go
 * through Verifier raise, while cleanup, the impersonation stack and GetQui still work. Lookups
 * consult the temporary registry before the permanent one.
 */
#include "sessions/session_utilisateur.h"

#include "foundation/values/instants.h"
#include "sessions/qui.h"

#include <utility>

namespace orvane {

IPtr<ISessionUtilisateur> TSessionUtilisateur::Creer(
    TypeGenreSession genre, const TGUID& idSession, std::vector<IPtr<IInterface>> objets, const TGUID& idInterlocuteur,
    TQui* qui, const TypeParametresSession& parametres,
    const std::vector<IPtr<IRemplisseurSessionUtilisateur>>& remplisseurs) {
  // The namespace is needed: inside the class, plain Creer would name this static method.
  auto* objet =
      orvane::Creer<TSessionUtilisateur>(genre, idSession, std::move(objets), idInterlocuteur, qui, parametres);
  // From here the reference owns the session: a filler's exception frees it.
  IPtr<ISessionUtilisateur> session(objet);
  objet->Remplir(remplisseurs);
  // Set only after the fillers have run, so a filler that reads the creation time during Creer
  // gets 0.
  objet->FHeureCreation = InstantSystemeEnDateTime(InstantSystemeCourant(), false);
  return session;
}

TSessionUtilisateur::TSessionUtilisateur(TypeGenreSession genre, const TGUID& idSession,
                                         std::vector<IPtr<IInterface>> objets, const TGUID& idInterlocuteur, TQui* qui,
                                         const TypeParametresSession& parametres)
    : TObjetInterfacable(true),
      FGenre(genre),
      FIdSession(idSession),
      FObjets(std::move(objets)),
      FIdInterlocuteur(idInterlocuteur),
      FExtensionsPermanentes(std::make_unique<TDictionnaireExtensions>()),
      FExtensionsTemporaires(std::make_unique<TDictionnaireExtensions>()),
      FQui(qui),
      FParametres(parametres) {}

TSessionUtilisateur::~TSessionUtilisateur() {
  // Extensions are released before the identity, so one that uses the identity while being freed
  // still finds it.
  FExtensionsTemporaires->Vider();
  FExtensionsTemporaires.reset();
  FExtensionsPermanentes->Vider();
  FExtensionsPermanentes.reset();
  // The identity does not free itself on its last release, so the session must do it.
  if (FQui) FQui->Liberer();
}

void TSessionUtilisateur::Remplir(const std::vector<IPtr<IRemplisseurSessionUtilisateur>>& remplisseurs) {
  for (const IPtr<IRemplisseurSessionUtilisateur>& remplisseur : remplisseurs) {
    // A filler that is not concerned is dropped for good; Concerne is not asked again later.
    if (!remplisseur->Concerne(this)) continue;
    // With A and C ready and B not, A and C run now and B runs after them, in TerminerRemplissage.
    if (remplisseur->EstPret())
      remplisseur->Remplir(this);
    else
      FRemplisseursEnAttente.push_back(remplisseur);
  }
}

void TSessionUtilisateur::Verifier() const {
  if (FInvalide) throw Exception(SSessionInvalide);
}

void TSessionUtilisateur::ViderCachesQui() {
  if (FQui) FQui->ViderCaches();
}

void TSessionUtilisateur::TerminerRemplissage() {
  // A copy: a filler may complete the session again while it runs.
  const std::vector<IPtr<IRemplisseurSessionUtilisateur>> enAttente = FRemplisseursEnAttente;
  for (const IPtr<IRemplisseurSessionUtilisateur>& remplisseur : enAttente) {
    // Readiness is tested at each filler's turn: with three pending and the second not ready, the
    // first has already run and the third has not.
    if (!remplisseur->EstPret()) throw Exception(SPasPretEncore);
    remplisseur->Remplir(this);
  }
  FRemplisseursEnAttente.clear();
}

TypeGenreSession TSessionUtilisateur::GetGenre() {
  Verifier();
  return FGenre;
}

TGUID TSessionUtilisateur::GetIdSession() {
  Verifier();
  return FIdSession;
}

TGUID TSessionUtilisateur::GetIdInterlocuteur() {
  Verifier();
  return FIdInterlocuteur;
}

void TSessionUtilisateur::SetIdInterlocuteur(const TGUID& id) {
  Verifier();
  FIdInterlocuteur = id;
}

TDateTime TSessionUtilisateur::GetHeureCreation() {
  Verifier();
  return FHeureCreation;
}

void TSessionUtilisateur::AjouterExtensionPermanente(const TGUID& guid, const TReferenceInterface& extension) {
  Verifier();
  FExtensionsPermanentes->AjouterExtension(guid, extension);
}

void TSessionUtilisateur::AjouterExtensionTemporaire(const TGUID& guid, const TReferenceInterface& extension) {
  Verifier();
  FExtensionsTemporaires->AjouterExtension(guid, extension);
}

void TSessionUtilisateur::SupprimerExtensionTemporaire(const TGUID& guid) {
  Verifier();
  FExtensionsTemporaires->SupprimerExtension(guid);
}

TDictionnaireExtensions* TSessionUtilisateur::GetExtensionsPermanentes() {
  Verifier();
  // The registry stays owned by the session; changes made through this pointer bypass Verifier.
  return FExtensionsPermanentes.get();
}

TDictionnaireExtensions* TSessionUtilisateur::GetExtensionsTemporaires() {
  Verifier();
  return FExtensionsTemporaires.get();
}

void TSessionUtilisateur::ViderExtensionsTemporaires() {
  // No validity check, so a closed session can still be emptied.
  if (!FExtensionsTemporaires->EstVide()) FExtensionsTemporaires->Vider();
}

TypeParametresSession TSessionUtilisateur::GetParametres() {
  Verifier();
  return FParametres;
}

std::vector<IPtr<IInterface>> TSessionUtilisateur::GetObjets() {
  Verifier();
  return FObjets;
}

IPtr<ISessionUtilisateur> TSessionUtilisateur::DepilerSession() {
  // Last in, first out: after pushing A then B, this returns B, then A, then nil.
  if (FPileImpersonnalisation.empty()) return nullptr;
  IPtr<ISessionUtilisateur> session = std::move(FPileImpersonnalisation.back());
  FPileImpersonnalisation.pop_back();
  return session;
}

void TSessionUtilisateur::EmpilerSession(ISessionUtilisateur* session) {
  FPileImpersonnalisation.emplace_back(session);
}

bool TSessionUtilisateur::ConnaitExtension(const TGUID& guid) {
  Verifier();
  return FExtensionsTemporaires->Connait(guid) || FExtensionsPermanentes->Connait(guid);
}

bool TSessionUtilisateur::TryGetExtension(const TGUID& guid, void** extension) {
  Verifier();
  // A temporary extension hides a permanent one under the same GUID; removing it makes the
  // permanent one visible again.
  return FExtensionsTemporaires->TryGetNonType(guid, extension) ||
         FExtensionsPermanentes->TryGetNonType(guid, extension);
}

bool TSessionUtilisateur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISessionUtilisateur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
