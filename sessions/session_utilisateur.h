// A user session: what the console knows about one logged-in user on one
// administered server. Its kind and identifier, the connection it belongs
// to, when it was made, who the user is (its TQui), the five values it was
// created with, and two registries of extensions (permanent and temporary)
// where other components keep per-session objects under interface GUIDs:
// its rights (droits_administration.h) and the information of its kind
// (informations_session.h). It also carries the stack of the impersonation
// sections entered into it (gestion_sessions_utilisateurs.h).
//
//   IPtr<ISessionUtilisateur> s = TSessionUtilisateur::Creer(GS_ClientExecutable, id, {}, idInterlocuteur,
//                                                            qui, parametres, remplisseurs);
//   IPtr<IDroitAdministrationServeur> droit;
//   s->TryGetExtension(droit);   // temporary extensions first, then permanent ones
//
// Only the session manager creates and closes sessions. A closed session is
// invalid: every operation marked "checks" then raises "Session invalide".
// The identity instantiators and session fillers that build and fill a new
// session are declared here too. Main thread only.
#pragma once

#include "contrats/sessions_contrat.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/values/date_time.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/typeinfo/infos_interface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

class TQui;

OV_TEXTE_RESSOURCE(SSessionInvalide, "Session invalide");
OV_TEXTE_RESSOURCE(SPasPretEncore, "Pas prêt encore ?");

// The kind of a session; a set of kinds is a byte with bit n for kind n.
enum TypeGenreSession : uint8_t {
  GS_Applicative = 0,
  GS_ClientExecutable = 1,
  GS_ClientHttp = 2,
  GS_Api = 3,
};
inline constexpr uint8_t BitGenreSession(TypeGenreSession genre) { return static_cast<uint8_t>(1u << genre); }

// The five values a session is created with.
struct TypeParametresSession {
  uint8_t Origine = 0;  // 3 in every session the program makes; copied, never tested
  TypeStatutConnexion Statut = TypeStatutConnexion::AutoriseModif;
  uint8_t GenreIdentite = 0;  // the kind of identity asked of the instantiators
  uint32_t IdentUtilisateur = 0;
  uint8_t Categorie = 0;  // HTTP-client sessions are listed only when it is 4
  friend bool operator==(const TypeParametresSession&, const TypeParametresSession&) = default;
};

class ISessionUtilisateur : public virtual IInterface {
 public:
  OV_INTERFACE(ISessionUtilisateur, IInterface, "{435EF63C-5607-4459-8E52-2FA0C25F6C91}")
  // The identity's ViderCaches.
  virtual void ViderCachesQui() = 0;
  // Marks the session closed.
  virtual void Invalider() = 0;
  // Runs the fillers that were not ready at creation, in order. Raises "Pas
  // prêt encore ?" when one still is not; the pending list is emptied only
  // when every one has run, so a failure leaves it as it was.
  virtual void TerminerRemplissage() = 0;
  virtual TypeGenreSession GetGenre() = 0;               // checks
  virtual TGUID GetIdSession() = 0;                      // checks
  virtual TGUID GetIdInterlocuteur() = 0;                // checks
  virtual void SetIdInterlocuteur(const TGUID& id) = 0;  // checks
  virtual TDateTime GetHeureCreation() = 0;              // checks
  // The identity, owned by the session.
  virtual TQui* GetQui() = 0;
  // Adding under a GUID already held raises EListError "Doublons non autorisés".
  virtual void AjouterExtensionPermanente(const TGUID& guid, const TReferenceInterface& extension) = 0;  // checks
  virtual void AjouterExtensionTemporaire(const TGUID& guid, const TReferenceInterface& extension) = 0;  // checks
  virtual void SupprimerExtensionTemporaire(const TGUID& guid) = 0;                                      // checks
  virtual TDictionnaireExtensions* GetExtensionsPermanentes() = 0;                                       // checks
  virtual TDictionnaireExtensions* GetExtensionsTemporaires() = 0;                                       // checks
  virtual void ViderExtensionsTemporaires() = 0;
  virtual TypeParametresSession GetParametres() = 0;      // checks
  virtual std::vector<IPtr<IInterface>> GetObjets() = 0;  // checks
  // The impersonation stack: the last session pushed, removed (nil when empty).
  virtual IPtr<ISessionUtilisateur> DepilerSession() = 0;
  virtual void EmpilerSession(ISessionUtilisateur* session) = 0;
  virtual int32_t GetNiveauImpersonnalisation() = 0;
  // Whether the temporary or the permanent extensions know the GUID.
  virtual bool ConnaitExtension(const TGUID& guid) = 0;  // checks
  // The extension of that GUID, counted for the caller, looked up in the
  // temporary extensions, then in the permanent ones.
  virtual bool TryGetExtension(const TGUID& guid, void** extension) = 0;  // checks

  template <class I>
  bool TryGetExtension(IPtr<I>& extension) {
    void* p = nullptr;
    const bool trouve = TryGetExtension(I::IID, &p);
    extension = IPtr<I>::Attacher(static_cast<I*>(p));
    return trouve;
  }
};

// Called on a session just before the manager closes it because its
// interlocutor went away.
class IActionSurSession : public virtual IInterface {
 public:
  OV_INTERFACE(IActionSurSession, IInterface, "{8ECE32AF-22B1-4A69-B3C9-4687745C6645}")
  virtual void AgirSurSession(ISessionUtilisateur* session) = 0;
};

// Decides which identity represents the user of a new session. Both
// operations take the session's kind, its identifier, a complement (the
// manager passes 0) and the GenreIdentite and IdentUtilisateur of its
// parameters; Instancier is called only after Accepte answered true, and its
// identity belongs to the session made with it.
class IInstanciateurQui : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurQui, IInterface, "{0727C338-B8C5-47A7-9479-DD38626040C3}")
  virtual bool Accepte(TypeGenreSession genre, const TGUID& idSession, int64_t complement, uint8_t genreIdentite,
                       uint32_t identUtilisateur) = 0;
  virtual TQui* Instancier(TypeGenreSession genre, const TGUID& idSession, int64_t complement, uint8_t genreIdentite,
                           uint32_t identUtilisateur) = 0;
};

// Puts per-session objects into a new session. A filler that concerns the
// session but is not ready yet is kept by the session and run later
// (ISessionUtilisateur::TerminerRemplissage).
class IRemplisseurSessionUtilisateur : public virtual IInterface {
 public:
  OV_INTERFACE(IRemplisseurSessionUtilisateur, IInterface, "{FB978C08-984B-40D0-9800-9D06A2F2F4EE}")
  virtual bool Concerne(ISessionUtilisateur* session) = 0;
  virtual bool EstPret() = 0;
  virtual void Remplir(ISessionUtilisateur* session) = 0;
};

class TSessionUtilisateur : public TObjetInterfacable, public ISessionUtilisateur {
 public:
  // The session, its fillers applied: each filler that concerns it fills it
  // now when ready, or is kept for later. The session owns the identity from
  // the call on, even when a filler raises (the session is then freed with
  // it and the exception goes on).
  static IPtr<ISessionUtilisateur> Creer(TypeGenreSession genre, const TGUID& idSession,
                                         std::vector<IPtr<IInterface>> objets, const TGUID& idInterlocuteur, TQui* qui,
                                         const TypeParametresSession& parametres,
                                         const std::vector<IPtr<IRemplisseurSessionUtilisateur>>& remplisseurs);

  TSessionUtilisateur(TypeGenreSession genre, const TGUID& idSession, std::vector<IPtr<IInterface>> objets,
                      const TGUID& idInterlocuteur, TQui* qui, const TypeParametresSession& parametres);
  ~TSessionUtilisateur() override;

  void ViderCachesQui() override;
  void Invalider() override { FInvalide = true; }
  void TerminerRemplissage() override;
  TypeGenreSession GetGenre() override;
  TGUID GetIdSession() override;
  TGUID GetIdInterlocuteur() override;
  void SetIdInterlocuteur(const TGUID& id) override;
  TDateTime GetHeureCreation() override;
  TQui* GetQui() override { return FQui; }
  void AjouterExtensionPermanente(const TGUID& guid, const TReferenceInterface& extension) override;
  void AjouterExtensionTemporaire(const TGUID& guid, const TReferenceInterface& extension) override;
  void SupprimerExtensionTemporaire(const TGUID& guid) override;
  TDictionnaireExtensions* GetExtensionsPermanentes() override;
  TDictionnaireExtensions* GetExtensionsTemporaires() override;
  void ViderExtensionsTemporaires() override;
  TypeParametresSession GetParametres() override;
  std::vector<IPtr<IInterface>> GetObjets() override;
  IPtr<ISessionUtilisateur> DepilerSession() override;
  void EmpilerSession(ISessionUtilisateur* session) override;
  int32_t GetNiveauImpersonnalisation() override { return static_cast<int32_t>(FPileImpersonnalisation.size()); }
  bool ConnaitExtension(const TGUID& guid) override;
  bool TryGetExtension(const TGUID& guid, void** extension) override;
  using ISessionUtilisateur::TryGetExtension;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Raises "Session invalide" once the session is closed.
  void Verifier() const;
  void Remplir(const std::vector<IPtr<IRemplisseurSessionUtilisateur>>& remplisseurs);

  TypeGenreSession FGenre;
  TGUID FIdSession;
  std::vector<IPtr<IInterface>> FObjets;
  TGUID FIdInterlocuteur;
  TDateTime FHeureCreation = 0;
  bool FInvalide = false;
  std::unique_ptr<TDictionnaireExtensions> FExtensionsPermanentes;
  std::unique_ptr<TDictionnaireExtensions> FExtensionsTemporaires;
  TQui* FQui;
  TypeParametresSession FParametres;
  std::vector<IPtr<IRemplisseurSessionUtilisateur>> FRemplisseursEnAttente;
  std::vector<IPtr<ISessionUtilisateur>> FPileImpersonnalisation;
};

}  // namespace orvane

OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::ISessionUtilisateur, "ISessionUtilisateur", "SessionUtilisateur")
