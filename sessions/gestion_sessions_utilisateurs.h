// The session manager of one administered server. It keeps the sessions known
// on that server's connection by identifier, creates them (an identity from
// the first identity instantiator that accepts, the registered fillers
// applied, the information of their kind added), registers and closes them,
// and keeps track of the current session, the one on whose behalf work is
// done now. Impersonation sections run a piece of work under the
// application session or the local client session and give the former
// current session back when they end.
//
//   IPtr<IGestionSessionsUtilisateurs> g(Creer<TGestionSessionsUtilisateurs>(
//       identite, courante, notifChangement, notifImpact, {}, nullptr, nullptr));
//   g->AjouterInstanciateurQui(instanciateur);
//   g->CreerSessionClientExecutable(..., jeton, ..., /*rendreCourante*/ true);
//   g->FermerSessionCourante();   // back to the application session, or none
//
// Closing the current session only marks it pending: it is closed (and
// announced) at the next change of current session. A console session's
// identifier is its login token, so texts name a session by a short hash of
// its identifier (ReferenceSession), never by the identifier itself.
// Main thread only; nothing here takes a lock.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/containers/ensemble.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"
#include "sessions/decomptes_sessions.h"
#include "sessions/notifieurs_session.h"
#include "sessions/session_courante.h"
#include "sessions/session_utilisateur.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace orvane {

class TTraceSimple;

OV_TEXTE_RESSOURCE(SSessionApplicativeUsurpee, "Erreur interne ! Session applicative usurpée ?");
OV_TEXTE_RESSOURCE(SSessionUtilisateurInvalide, "Erreur. Session utilisateur invalide");
OV_TEXTE_RESSOURCE(SSessionApplicativeInvalide, "Erreur. Session applicative invalide");
OV_TEXTE_RESSOURCE(SAucunQuiTrouve, "Aucun Qui trouvé pour cette session !");
OV_TEXTE_RESSOURCE(SRaisonCreationSession, "pour TGestionSessionsUtilisateurs (suite à une création de la session %s)");
OV_TEXTE_RESSOURCE(SRaisonFermetureSession, "pour TGestionSessionsUtilisateurs suite à la fermeture de la session %s");
OV_TEXTE_RESSOURCE(SRaisonPartageJeton, "pour TGestionSessionsUtilisateurs (suite au partage du jeton %s)");

// The workstation name shown for this computer.
inline constexpr char16_t kNomPosteLocal[] = u"localhost";

// Which session is current, to be restored later.
struct TypeEtatSessionCourante {
  TGUID IdSession;
  int32_t NiveauImpersonnalisation = -1;
  friend bool operator==(const TypeEtatSessionCourante&, const TypeEtatSessionCourante&) = default;
};

// A short, stable reference to a session for texts: the first 8 hexadecimal
// digits of the SHA-256 digest of its identifier's text.
QString ReferenceSession(const TGUID& idSession);

class IGestionCachesSessionsUtilisateurs : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionCachesSessionsUtilisateurs, IInterface, "{A4C0A22E-08DB-41C1-8B75-6CDE9170C5A6}")
  // Every registered session empties the caches of its identity.
  virtual void ViderCachesSessions() = 0;
};

// A subscriber of a manager's caches: told the cache manager (nil when it
// goes) and whether it is active.
class IAbonneGestionCachesSessions : public virtual IInterface {
 public:
  OV_INTERFACE(IAbonneGestionCachesSessions, IInterface, "{BFE4CEA3-B599-4142-B8A9-41E76CB24CC2}")
  virtual void SetGestionCaches(IGestionCachesSessionsUtilisateurs* gestion) = 0;
  virtual void SetActif(bool actif) = 0;
};

// Keeps the images of connected peers while references to them exist. The
// manager records a reference when a session of a peer is made or its token
// shared, releases one when such a session closes, and subscribes to the
// removal of images (IAbonneDeconnexions).
class IGestionDeconnexions : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionDeconnexions, IInterface, "{8F10641A-F5DF-46BA-BAC2-35453C1256CB}")
  virtual void AjouterReferenceInterlocuteur(const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur,
                                             const QString& raison) = 0;
  // idPropre: the interlocutor's own identifier.
  virtual void LibererReferenceInterlocuteur(const TGUID& idInterlocuteur, const TGUID& idPropre,
                                             const QString& raison) = 0;
  // The multicast of IAbonneDeconnexions subscribers.
  virtual IPtr<IInvocateurMultiple> GetInvocateurAbonnes() = 0;
};

class IGestionSessionsUtilisateurs : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionSessionsUtilisateurs, IInterface, "{59D87A08-083F-4770-AC2B-2CB3ED9982C1}")
  virtual IPtr<IAccesseurLectureEcritureSessionCourante> GetAccesseurSessionCourante() = 0;
  // The registered session, or nil; the all-zero GUID raises SSessionApplicativeUsurpee.
  virtual IPtr<ISessionUtilisateur> GetSession(const TGUID& idSession) = 0;
  virtual void AjouterInstanciateurQui(IInstanciateurQui* instanciateur) = 0;
  virtual void AjouterRemplisseur(IRemplisseurSessionUtilisateur* remplisseur) = 0;
  // Forgets the sessions, instantiators and fillers; notifies and closes nothing.
  virtual void Vider() = 0;
  virtual IPtr<ISessionUtilisateur> CreerSessionApplicative() = 0;
  virtual IPtr<ISessionUtilisateur> CreerSessionClientExecutable(
      TypeProduitOrvane produit, TypeGenreApplicationOrvane genreApplication, const TypeVersion& version,
      const QString& nomPoste, bool connexionDirecte, const TGUID& idPasserelle, bool clientLocal,
      const TGUID& idSession, const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur, uint8_t origine,
      TypeStatutConnexion statut, uint8_t genreIdentite, uint32_t identUtilisateur, uint8_t categorie,
      TypeModeDeLogin modeDeLogin, bool rendreCourante) = 0;
  virtual IPtr<ISessionUtilisateur> CreerSessionClientHttp(const TGUID& idSession, const TGUID& idInterlocuteur,
                                                           IInterlocuteur* interlocuteur, uint8_t origine,
                                                           TypeStatutConnexion statut, uint8_t genreIdentite,
                                                           uint32_t identUtilisateur, uint8_t categorie,
                                                           bool rendreCourante, const QString& nomEspace) = 0;
  virtual IPtr<ISessionUtilisateur> CreerSessionApi(const TGUID& idSession, uint8_t genreIdentite,
                                                    uint32_t identUtilisateur, const TypeEnsemble<QString>& droits) = 0;
  // An announced, unregistered copy with the all-zero identifier; nil for nil.
  virtual IPtr<ISessionUtilisateur> CopierSession(ISessionUtilisateur* session) = 0;
  virtual IPtr<ISessionUtilisateur> CopierSessionCourante() = 0;
  virtual void FermerSessionCourante() = 0;
  virtual std::vector<TGUID> FermerSessionsInterlocuteur(const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur,
                                                         const std::vector<IPtr<IActionSurSession>>& actions) = 0;
  // The second argument is not used.
  virtual void FermerSessionClient(const TGUID& idSession, const TGUID& idInterlocuteur,
                                   IInterlocuteur* interlocuteur) = 0;
  virtual void FermerSessionApi(const TGUID& idSession) = 0;
  virtual IPtr<ISessionUtilisateur> BasculerSurSession(const TGUID& idSession, bool leverSiAbsente) = 0;
  virtual void ChangerSessionCourante(ISessionUtilisateur* session, int32_t niveauImpersonnalisation) = 0;
  virtual void PartagerJeton(const TGUID& idInterlocuteurCourant, const TGUID& idNouvelInterlocuteur,
                             IInterlocuteur* nouvelInterlocuteur, const TGUID& idSession) = 0;
  virtual TypeEtatSessionCourante GetEtatSessionCourante() = 0;
  virtual void RestaurerEtatSessionCourante(const TypeEtatSessionCourante& etat) = 0;
  virtual void TerminerRemplissageSessions() = 0;
  virtual void FermerSessionApplicative() = 0;
  virtual bool ExisteSession(TypeGenreSession genre, TypeProduitOrvane produit,
                             TypeGenreApplicationOrvane genreApplication, uint8_t genreIndividu,
                             uint32_t identUtilisateur) = 0;
  virtual TypeDecompteSessions GetDecompteSessions() = 0;
  // genres: bit n for TypeGenreSession n.
  virtual std::vector<IPtr<ISessionUtilisateur>> GetSessions(uint8_t genres) = 0;
  virtual std::vector<TypeAffichageSession> GetAffichageSessions(TypeFiltresAffSession filtres) = 0;
  virtual std::vector<TypeDecompteSurveillanceSessions> GetDecompteSurveillanceSessions() = 0;
};

class TGestionSessionsUtilisateurs;

// Forwards the impacting events of a notifier to its manager.
class TAbonneEventImpactantSession : public TObjetInterfacable, public INotifImpactSessionsUtilisateur {
 public:
  explicit TAbonneEventImpactantSession(TGestionSessionsUtilisateurs* gestion)
      : TObjetInterfacable(true), FGestion(gestion) {}
  void SurEvenementImpactantSessions(TypeEventImpactantSession evenement) override;
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation& contexte) override;
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation& contexte) override;
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& contexte) override;
  void BasculerSurLaSessionApplicative() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionSessionsUtilisateurs* FGestion;  // outlives the subscriber
};

// Forwards the removal of peers' images to its manager.
class TAbonneDeconnexions : public TObjetInterfacable, public IAbonneDeconnexions {
 public:
  explicit TAbonneDeconnexions(TGestionSessionsUtilisateurs* gestion) : TObjetInterfacable(true), FGestion(gestion) {}
  void SurSuppressionIdentifiantImageClient(const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur) override;
  void SurSuppressionIdentifiantImageServeur(const TGUID& idInterlocuteur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionSessionsUtilisateurs* FGestion;  // outlives the subscriber
};

// The caches of a manager's sessions, and the subscribers told of it. Owned
// by the manager.
class TGestionCachesSessionsUtilisateurs : public TObjetInterfacable, public IGestionCachesSessionsUtilisateurs {
 public:
  TGestionCachesSessionsUtilisateurs(TGestionSessionsUtilisateurs* gestion,
                                     std::vector<IPtr<IAbonneGestionCachesSessions>> abonnes)
      : TObjetInterfacable(false), FGestion(gestion), FAbonnes(std::move(abonnes)) {}
  void ViderCachesSessions() override;
  // Each subscriber in order: SetActif(true), then SetGestionCaches(this).
  void Activer();
  // Each subscriber in order: SetActif(false), then SetGestionCaches(nil).
  void Desactiver();

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionSessionsUtilisateurs* FGestion;
  std::vector<IPtr<IAbonneGestionCachesSessions>> FAbonnes;
};

class TGestionSessionsUtilisateurs : public TObjetInterfacable, public IGestionSessionsUtilisateurs {
 public:
  // The notifier of impacting events, the cache subscribers, the
  // disconnection manager and the folder provider may be nil or empty. With
  // a folder provider the trace "DebugSessions" is made in its data folder's
  // Journaux/SessionsUtilisateurs/Sessions.traces.
  TGestionSessionsUtilisateurs(IInformationApplication* information, IAccesseurLectureEcritureSessionCourante* courante,
                               INotifieurChangementSession* notifieurChangement,
                               INotifieurEventImpactantSession* notifieurImpact,
                               std::vector<IPtr<IAbonneGestionCachesSessions>> abonnesCaches,
                               IGestionDeconnexions* gestionDeconnexions, IDossierSpecial* fournisseurDossier);
  ~TGestionSessionsUtilisateurs() override;

  IPtr<IAccesseurLectureEcritureSessionCourante> GetAccesseurSessionCourante() override { return FCourante; }
  IPtr<ISessionUtilisateur> GetSession(const TGUID& idSession) override;
  void AjouterInstanciateurQui(IInstanciateurQui* instanciateur) override;
  void AjouterRemplisseur(IRemplisseurSessionUtilisateur* remplisseur) override;
  void Vider() override;
  IPtr<ISessionUtilisateur> CreerSessionApplicative() override;
  IPtr<ISessionUtilisateur> CreerSessionClientExecutable(
      TypeProduitOrvane produit, TypeGenreApplicationOrvane genreApplication, const TypeVersion& version,
      const QString& nomPoste, bool connexionDirecte, const TGUID& idPasserelle, bool clientLocal,
      const TGUID& idSession, const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur, uint8_t origine,
      TypeStatutConnexion statut, uint8_t genreIdentite, uint32_t identUtilisateur, uint8_t categorie,
      TypeModeDeLogin modeDeLogin, bool rendreCourante) override;
  IPtr<ISessionUtilisateur> CreerSessionClientHttp(const TGUID& idSession, const TGUID& idInterlocuteur,
                                                   IInterlocuteur* interlocuteur, uint8_t origine,
                                                   TypeStatutConnexion statut, uint8_t genreIdentite,
                                                   uint32_t identUtilisateur, uint8_t categorie, bool rendreCourante,
                                                   const QString& nomEspace) override;
  IPtr<ISessionUtilisateur> CreerSessionApi(const TGUID& idSession, uint8_t genreIdentite, uint32_t identUtilisateur,
                                            const TypeEnsemble<QString>& droits) override;
  IPtr<ISessionUtilisateur> CopierSession(ISessionUtilisateur* session) override;
  IPtr<ISessionUtilisateur> CopierSessionCourante() override;
  void FermerSessionCourante() override;
  std::vector<TGUID> FermerSessionsInterlocuteur(const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur,
                                                 const std::vector<IPtr<IActionSurSession>>& actions) override;
  void FermerSessionClient(const TGUID& idSession, const TGUID& idInterlocuteur,
                           IInterlocuteur* interlocuteur) override;
  void FermerSessionApi(const TGUID& idSession) override;
  IPtr<ISessionUtilisateur> BasculerSurSession(const TGUID& idSession, bool leverSiAbsente) override;
  void ChangerSessionCourante(ISessionUtilisateur* session, int32_t niveauImpersonnalisation) override;
  void PartagerJeton(const TGUID& idInterlocuteurCourant, const TGUID& idNouvelInterlocuteur,
                     IInterlocuteur* nouvelInterlocuteur, const TGUID& idSession) override;
  TypeEtatSessionCourante GetEtatSessionCourante() override;
  void RestaurerEtatSessionCourante(const TypeEtatSessionCourante& etat) override;
  void TerminerRemplissageSessions() override;
  void FermerSessionApplicative() override;
  bool ExisteSession(TypeGenreSession genre, TypeProduitOrvane produit, TypeGenreApplicationOrvane genreApplication,
                     uint8_t genreIndividu, uint32_t identUtilisateur) override;
  TypeDecompteSessions GetDecompteSessions() override;
  std::vector<IPtr<ISessionUtilisateur>> GetSessions(uint8_t genres) override;
  std::vector<TypeAffichageSession> GetAffichageSessions(TypeFiltresAffSession filtres) override;
  std::vector<TypeDecompteSurveillanceSessions> GetDecompteSurveillanceSessions() override;

  // Impersonation sections. Entering writes into the context the depth of
  // the entered session's stack, makes that session current (level -1) and
  // pushes the former current session onto its stack; a missing session to
  // enter raises. Leaving pops the current session's stack and makes the
  // popped session current with the context's depth as level.
  void EntrerSectionEnTantQueApp(TypeContexteImpersonnalisation& contexte);
  void EntrerSectionEnTantQueClientLocale(TypeContexteImpersonnalisation& contexte);
  void SortirSection(const TypeContexteImpersonnalisation& contexte);
  // Makes the application session current (level -1); raises SSessionApplicativeInvalide when there is none.
  void BasculerSurLaSessionApplicative();
  // Closes every session of a peer whose server image went away.
  void FermerSessionsImageServeur();

  // The identifier of the local client session (all zero when none).
  TGUID IdSessionClientLocale() const { return FIdSessionClientLocale; }
  // The named trace, or nil without a folder provider.
  TTraceSimple* Trace() const { return FTrace.get(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  friend class TGestionCachesSessionsUtilisateurs;

  IPtr<ISessionUtilisateur> CreerSession(TypeGenreSession genre, const TGUID& idSession,
                                         std::vector<IPtr<IInterface>> objets, const TGUID& idInterlocuteur,
                                         const TypeParametresSession& parametres);
  void EnregistrerSession(ISessionUtilisateur* session);
  void FermerSession(ISessionUtilisateur* session);
  void FermerSessionAvecLiberation(ISessionUtilisateur* session, const TGUID& idInterlocuteur,
                                   IInterlocuteur* interlocuteur);
  void EntrerSection(ISessionUtilisateur* session, TypeContexteImpersonnalisation& contexte);
  IPtr<ISessionUtilisateur> SessionEnregistree(const TGUID& idSession) const;
  std::vector<IPtr<ISessionUtilisateur>> SessionsEnregistrees() const;
  IPtr<INotifSession> Notifications() const;
  // A kind-1 session that the counts take: a peer's, not the local client's.
  bool ClientExecutableCompte(ISessionUtilisateur* session);
  // A kind-2 session that the lists take: category 4, not the local client's.
  bool ClientHttpListe(ISessionUtilisateur* session);

  IPtr<IInformationApplication> FInformation;
  IPtr<INotifieurChangementSession> FNotifieurChangement;
  IPtr<INotifieurEventImpactantSession> FNotifieurImpact;
  std::vector<IPtr<IInstanciateurQui>> FInstanciateurs;
  std::vector<IPtr<IRemplisseurSessionUtilisateur>> FRemplisseurs;
  std::map<TGUID, IPtr<ISessionUtilisateur>> FSessions;
  IPtr<TAbonneEventImpactantSession> FAbonneImpact;
  IPtr<TAbonneDeconnexions> FAbonneDeconnexions;
  IPtr<IGestionDeconnexions> FGestionDeconnexions;
  IPtr<IAccesseurLectureEcritureSessionCourante> FCourante;
  TGUID FIdSessionClientLocale;
  TGestionCachesSessionsUtilisateurs* FCaches = nullptr;  // owned
  IPtr<ISessionUtilisateur> FFermetureEnAttente;
  QString FNomPoste;
  std::unique_ptr<TTraceSimple> FTrace;
};

}  // namespace orvane
