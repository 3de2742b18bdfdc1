/*
 * Keeps the open sessions in a dictionary by identifier and decides which one is current. A
 * session is built by CreerSession, entered by EnregistrerSession and, on request, made current by
 * ChangerSessionCourante, the one place that sets the current session. Closing the current session
 * only records it in FFermetureEnAttente; the next change to another session completes the close.
 * Impersonation sections push the previous session onto the entered one and pop it on leaving.
 * Instantiators must be added before a session can be created, and the application session, stored
 * under the all-zero identifier, must exist before a section can enter it.
 */
#include "sessions/gestion_sessions_utilisateurs.h"

#include "foundation/base/format.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/network/poste_reseau.h"
#include "foundation/systeme/trace_simple.h"
#include "sessions/droits_administration.h"
#include "sessions/informations_session.h"
#include "sessions/qui.h"

#include <utility>

namespace orvane {

namespace {

constexpr char16_t kNomTrace[] = u"DebugSessions";
constexpr char16_t kCheminTrace[] = u"Journaux/SessionsUtilisateurs/Sessions.traces";
// The origin given to the application and programming-interface sessions; the client sessions
// receive theirs from the caller.
constexpr uint8_t kOrigineSessions = 3;

// The two genres that are created with an interlocutor's identifier, and so the ones that closing
// by interlocutor looks at.
bool EstClient(TypeGenreSession genre) { return genre == GS_ClientExecutable || genre == GS_ClientHttp; }

template <class I>
IPtr<I> InformationGestionSessionsUtilisateurs(ISessionUtilisateur* session) {
  return session->GetExtensionsPermanentes()->GetExtension<I>();
}

template <class I>
void AjouterInformation(ISessionUtilisateur* session, I* information) {
  session->AjouterExtensionPermanente(I::IID, IPtr<I>(information));
}

}  // namespace

// A short label for reason texts, used in place of the identifier itself. It is the first 8
// hexadecimal digits, 4 bytes, of a SHA-256, so the creation and closing reasons of one session
// carry the same label, but two sessions could in principle share one.
QString ReferenceSession(const TGUID& idSession) {
  return EmpreinteSha256EnHexa(EmpreinteSha256DeChaine(idSession.ToString())).left(8);
}

// Subscribers

void TAbonneEventImpactantSession::SurEvenementImpactantSessions(TypeEventImpactantSession evenement) {
  // Sessions may be created before the base is loaded; this event completes their filling. Other
  // events are ignored.
  if (evenement == TypeEventImpactantSession::EIS_ChargementBase) FGestion->TerminerRemplissageSessions();
}

void TAbonneEventImpactantSession::EntrerSectionImpersonnalisationEnTantQueApp(
    TypeContexteImpersonnalisation& contexte) {
  FGestion->EntrerSectionEnTantQueApp(contexte);
}

void TAbonneEventImpactantSession::EntrerSectionImpersonnalisationEnTantQueClientLocale(
    TypeContexteImpersonnalisation& contexte) {
  FGestion->EntrerSectionEnTantQueClientLocale(contexte);
}

void TAbonneEventImpactantSession::SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& contexte) {
  FGestion->SortirSection(contexte);
}

void TAbonneEventImpactantSession::BasculerSurLaSessionApplicative() { FGestion->BasculerSurLaSessionApplicative(); }

bool TAbonneEventImpactantSession::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotifImpactSessionsUtilisateur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TAbonneDeconnexions::SurSuppressionIdentifiantImageClient(const TGUID& idInterlocuteur,
                                                               IInterlocuteur* interlocuteur) {
  // The empty action list means that the sessions are closed with nothing run on them first, and
  // the returned identifiers are not needed.
  FGestion->FermerSessionsInterlocuteur(idInterlocuteur, interlocuteur, {});
}

void TAbonneDeconnexions::SurSuppressionIdentifiantImageServeur(const TGUID&) {
  FGestion->FermerSessionsImageServeur();
}

bool TAbonneDeconnexions::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAbonneDeconnexions>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Caches

void TGestionCachesSessionsUtilisateurs::ViderCachesSessions() {
  // The loop runs over a copy of the list, so each session stays alive during its call and a
  // change to the dictionary does not disturb the iteration.
  for (const IPtr<ISessionUtilisateur>& session : FGestion->SessionsEnregistrees()) session->ViderCachesQui();
}

void TGestionCachesSessionsUtilisateurs::Activer() {
  for (const IPtr<IAbonneGestionCachesSessions>& abonne : FAbonnes) {
    abonne->SetActif(true);
    abonne->SetGestionCaches(this);
  }
}

// Undoes Activer for the same subscribers, replacing the pointer to this object with null. It must
// run before the object is released.
void TGestionCachesSessionsUtilisateurs::Desactiver() {
  for (const IPtr<IAbonneGestionCachesSessions>& abonne : FAbonnes) {
    abonne->SetActif(false);
    abonne->SetGestionCaches(nullptr);
  }
}

bool TGestionCachesSessionsUtilisateurs::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionCachesSessionsUtilisateurs>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// The manager

TGestionSessionsUtilisateurs::TGestionSessionsUtilisateurs(
    IInformationApplication* information, IAccesseurLectureEcritureSessionCourante* courante,
    INotifieurChangementSession* notifieurChangement, INotifieurEventImpactantSession* notifieurImpact,
    std::vector<IPtr<IAbonneGestionCachesSessions>> abonnesCaches, IGestionDeconnexions* gestionDeconnexions,
    IDossierSpecial* fournisseurDossier)
    : TObjetInterfacable(true),
      FInformation(information),
      FNotifieurChangement(notifieurChangement),
      FNotifieurImpact(notifieurImpact),
      FGestionDeconnexions(gestionDeconnexions),
      FCourante(courante) {
  // Without a known name no workstation is taken for this computer.
  try {
    FNomPoste = NomDnsCompletPoste();
  } catch (const Exception&) {
    FNomPoste.clear();
  }
  // Tracing exists only when a folder provider is given. The folder text and the relative path are
  // joined with no separator added, so the folder text has to end with one.
  if (fournisseurDossier) {
    const QString fichier = fournisseurDossier->DossierCourant() + QString::fromUtf16(kCheminTrace);
    FTrace = std::make_unique<TTraceSimple>(QString::fromUtf16(kNomTrace), fichier, true, 1, true);
  }
  // Without a disconnection manager, no interlocutor reference is added or released and no
  // disconnection closes sessions.
  if (FGestionDeconnexions) {
    FAbonneDeconnexions = Creer<TAbonneDeconnexions>(this);
    // The cast selects the interface pointer that is subscribed; the destructor makes the same
    // cast so that it withdraws the same pointer.
    FGestionDeconnexions->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneDeconnexions*>(FAbonneDeconnexions.get()),
                                                          false);
  }
  if (FNotifieurImpact) {
    FAbonneImpact = Creer<TAbonneEventImpactantSession>(this);
    FNotifieurImpact->GetInvocateur()->Abonner(static_cast<INotifImpactSessionsUtilisateur*>(FAbonneImpact.get()),
                                               false);
  }
  FCaches = Creer<TGestionCachesSessionsUtilisateurs>(this, std::move(abonnesCaches));
  FCaches->Activer();
}

// The subscribers and the cache object refer back to this manager, so they are detached before it
// disappears. Sessions are simply dropped here: this path does not go through FermerSession, hence
// sends no closing notification and does not call Invalider.
TGestionSessionsUtilisateurs::~TGestionSessionsUtilisateurs() {
  if (FAbonneImpact) {
    FNotifieurImpact->GetInvocateur()->Desabonner(static_cast<INotifImpactSessionsUtilisateur*>(FAbonneImpact.get()));
    FAbonneImpact = nullptr;
  }
  FRemplisseurs.clear();
  FInstanciateurs.clear();
  FFermetureEnAttente = nullptr;
  FSessions.clear();
  if (FAbonneDeconnexions) {
    FGestionDeconnexions->GetInvocateurAbonnes()->Desabonner(
        static_cast<IAbonneDeconnexions*>(FAbonneDeconnexions.get()));
    FAbonneDeconnexions = nullptr;
  }
  // Deactivation comes before Liberer because it still walks the cache object's own subscriber
  // list.
  FCaches->Desactiver();
  FCaches->Liberer();
}

bool TGestionSessionsUtilisateurs::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionSessionsUtilisateurs>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Null when no change notifier was given, so each caller tests the result before notifying.
IPtr<INotifSession> TGestionSessionsUtilisateurs::Notifications() const {
  if (!FNotifieurChangement) return nullptr;
  return InvocateurDe<INotifSession>(FNotifieurChangement->GetInvocateur());
}

// Null for an unknown identifier. Unlike GetSession it accepts the all-zero identifier, which
// finds the application session; internal code relies on that.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::SessionEnregistree(const TGUID& idSession) const {
  const auto it = FSessions.find(idSession);
  return it == FSessions.end() ? nullptr : it->second;
}

// Returns counted references in a separate vector, so callers can go through the sessions while
// the dictionary changes.
std::vector<IPtr<ISessionUtilisateur>> TGestionSessionsUtilisateurs::SessionsEnregistrees() const {
  std::vector<IPtr<ISessionUtilisateur>> sessions;
  sessions.reserve(FSessions.size());
  for (const auto& [id, session] : FSessions) sessions.push_back(session);
  return sessions;
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSession(const TGUID& idSession) {
  // The all-zero identifier is the application session's key. Refusing it keeps a caller who
  // passes an empty identifier from obtaining that session; an unknown identifier gives null
  // instead.
  if (idSession.IsNull()) throw Exception(SSessionApplicativeUsurpee);
  return SessionEnregistree(idSession);
}

void TGestionSessionsUtilisateurs::AjouterInstanciateurQui(IInstanciateurQui* instanciateur) {
  FInstanciateurs.emplace_back(instanciateur);
}

void TGestionSessionsUtilisateurs::AjouterRemplisseur(IRemplisseurSessionUtilisateur* remplisseur) {
  FRemplisseurs.emplace_back(remplisseur);
}

// Drops sessions without closing them or notifying. Afterwards CreerSession raises SAucunQuiTrouve
// until an instantiator is added again.
void TGestionSessionsUtilisateurs::Vider() {
  FSessions.clear();
  FInstanciateurs.clear();
  FRemplisseurs.clear();
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSession(TypeGenreSession genre, const TGUID& idSession,
                                                                     std::vector<IPtr<IInterface>> objets,
                                                                     const TGUID& idInterlocuteur,
                                                                     const TypeParametresSession& parametres) {
  TQui* qui = nullptr;
  // Works on a copy so that an instantiator which alters the registered list during the calls does
  // not invalidate the loop.
  const std::vector<IPtr<IInstanciateurQui>> instanciateurs = FInstanciateurs;
  for (const IPtr<IInstanciateurQui>& instanciateur : instanciateurs) {
    // The first instantiator that accepts wins, so the order of registration decides. Acceptance
    // ends the search even if Instancier then gives null, in which case the exception below is
    // raised.
    if (instanciateur->Accepte(genre, idSession, 0, parametres.GenreIdentite, parametres.IdentUtilisateur)) {
      qui = instanciateur->Instancier(genre, idSession, 0, parametres.GenreIdentite, parametres.IdentUtilisateur);
      break;
    }
  }
  if (!qui) throw Exception(SAucunQuiTrouve);
  IPtr<ISessionUtilisateur> session =
      TSessionUtilisateur::Creer(genre, idSession, std::move(objets), idInterlocuteur, qui, parametres, FRemplisseurs);
  // Listeners receive the session before it is registered, before it can be current and before the
  // creating method has added its information extension.
  if (const IPtr<INotifSession> notifications = Notifications()) notifications->NouvelleSession(session.get());
  return session;
}

void TGestionSessionsUtilisateurs::EnregistrerSession(ISessionUtilisateur* session) {
  const TGUID id = session->GetIdSession();
  // A session already held under this identifier is closed to make room. If it is the current one,
  // the close is only deferred, its entry remains and the test below raises: the new session is
  // then not registered, while the old one stays marked for closing.
  if (const IPtr<ISessionUtilisateur> presente = SessionEnregistree(id)) FermerSession(presente.get());
  // The current session only became the pending close: its entry stays.
  if (FSessions.count(id) != 0) throw EListError(SDoublonsNonAutorises);
  FSessions.emplace(id, session);
}

// Closes at once, or defers when the session is current. A null session is accepted and ignored.
void TGestionSessionsUtilisateurs::FermerSession(ISessionUtilisateur* session) {
  if (!session) return;
  // The dictionary may hold the last reference; without this one the erase below could destroy the
  // session before Invalider is called on it.
  const IPtr<ISessionUtilisateur> garde(session);
  // Code that is running under the current session keeps a valid one until the next change, where
  // ChangerSessionCourante calls this method again and the close goes through.
  if (FCourante->GetSessionCourante().get() == session) {
    FFermetureEnAttente = session;
    return;
  }
  // Listeners are told first, before the session leaves the dictionary and is invalidated.
  if (const IPtr<INotifSession> notifications = Notifications()) notifications->FermetureSession(session);
  const TGUID id = session->GetIdSession();
  // Forgetting the identifier makes a later entry as the local client fail in GetSession instead
  // of looking for a closed session.
  if (session->GetGenre() == GS_ClientExecutable && id == FIdSessionClientLocale) FIdSessionClientLocale = TGUID();
  // Only this very session leaves the dictionary: a copy shares the all-zero
  // identifier with the application session.
  const auto it = FSessions.find(id);
  if (it != FSessions.end() && it->second.get() == session) FSessions.erase(it);
  session->Invalider();
  if (FFermetureEnAttente.get() == session) FFermetureEnAttente = nullptr;
}

void TGestionSessionsUtilisateurs::FermerSessionAvecLiberation(ISessionUtilisateur* session,
                                                               const TGUID& idInterlocuteur,
                                                               IInterlocuteur* interlocuteur) {
  // The identifier is read before the close because the reason text below needs it and the close
  // invalidates the session.
  const TGUID id = session->GetIdSession();
  FermerSession(session);
  // Balances the reference added when a client session was created. The release happens even when
  // the close itself was deferred; a null interlocutor means there is nothing to release.
  if (FGestionDeconnexions && interlocuteur)
    FGestionDeconnexions->LibererReferenceInterlocuteur(idInterlocuteur, interlocuteur->GetIdentifiant(),
                                                        Format(SRaisonFermetureSession, {ReferenceSession(id)}));
}

// A negative level marks a switch after which the session being left keeps its temporary
// extensions; zero or more empties them. Entering a section passes -1, and leaving it passes the
// level saved on entry.
void TGestionSessionsUtilisateurs::ChangerSessionCourante(ISessionUtilisateur* session,
                                                          int32_t niveauImpersonnalisation) {
  const IPtr<ISessionUtilisateur> precedente = FCourante->GetSessionCourante();
  // Completing the pending close may drop references, so the incoming session is held until the
  // notification has been sent.
  const IPtr<ISessionUtilisateur> garde(session);
  FCourante->SetSessionCourante(session);
  // This must follow SetSessionCourante: only then does FermerSession no longer see the pending
  // session as current. If the same session was set again, it is found current and stays pending.
  // The local copy is needed because FermerSession resets the field.
  if (const IPtr<ISessionUtilisateur> enAttente = FFermetureEnAttente) FermerSession(enAttente.get());
  if (const IPtr<INotifSession> notifications = Notifications())
    notifications->ChangementSessionCourante(session, niveauImpersonnalisation);
  // For example, leaving a section with saved level 0 empties the temporary extensions of the
  // impersonated session, not those of the session returned to.
  if (niveauImpersonnalisation >= 0 && precedente) precedente->ViderExtensionsTemporaires();
}

// Registers under the all-zero identifier, which is how SessionEnregistree(TGUID()) finds this
// session elsewhere. Calling it again while the application session is current ends in the
// EListError of EnregistrerSession.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionApplicative() {
  const TypeParametresSession parametres{kOrigineSessions, TypeStatutConnexion::AutoriseModif, 0, 0, 0};
  IPtr<ISessionUtilisateur> session = CreerSession(GS_Applicative, TGUID(), {}, TGUID(), parametres);
  AjouterInformation<IInformationsSessionApplicative>(
      session.get(),
      Creer<TInformationsSessionApplicative>(FInformation->Produit(), FInformation->Genre(), FInformation->Version()));
  EnregistrerSession(session.get());
  ChangerSessionCourante(session.get(), 0);
  return session;
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionClientExecutable(
    TypeProduitOrvane produit, TypeGenreApplicationOrvane genreApplication, const TypeVersion& version,
    const QString& nomPoste, bool connexionDirecte, const TGUID& idPasserelle, bool clientLocal, const TGUID& idSession,
    const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur, uint8_t origine, TypeStatutConnexion statut,
    uint8_t genreIdentite, uint32_t identUtilisateur, uint8_t categorie, TypeModeDeLogin modeDeLogin,
    bool rendreCourante) {
  const TypeParametresSession parametres{origine, statut, genreIdentite, identUtilisateur, categorie};
  IPtr<ISessionUtilisateur> session = CreerSession(GS_ClientExecutable, idSession, {}, idInterlocuteur, parametres);
  if (clientLocal) FIdSessionClientLocale = idSession;
  EnregistrerSession(session.get());
  // One reference per session, with the session's label in the reason; FermerSessionAvecLiberation
  // gives it back. It is added only once registration has succeeded, so a refused session leaves
  // no reference behind.
  if (FGestionDeconnexions && interlocuteur)
    FGestionDeconnexions->AjouterReferenceInterlocuteur(idInterlocuteur, interlocuteur,
                                                        Format(SRaisonCreationSession, {ReferenceSession(idSession)}));
  if (rendreCourante) ChangerSessionCourante(session.get(), 0);
  // The comparison is exact, including case. When the given name equals FNomPoste, kNomPosteLocal
  // is stored in its place; an empty FNomPoste matches nothing, so the given name is kept even if
  // it is empty too.
  const bool posteLocal = !FNomPoste.isEmpty() && nomPoste == FNomPoste;
  AjouterInformation<IInformationsSessionClientExecutable>(
      session.get(), Creer<TInformationsSessionClientExecutable>(
                         produit, genreApplication, version, modeDeLogin,
                         posteLocal ? QString::fromUtf16(kNomPosteLocal) : nomPoste, connexionDirecte, idPasserelle));
  return session;
}

// Follows the same order as the executable client: create, register, take the interlocutor
// reference, then switch if asked. The space name is the only information specific to this genre.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionClientHttp(
    const TGUID& idSession, const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur, uint8_t origine,
    TypeStatutConnexion statut, uint8_t genreIdentite, uint32_t identUtilisateur, uint8_t categorie,
    bool rendreCourante, const QString& nomEspace) {
  const TypeParametresSession parametres{origine, statut, genreIdentite, identUtilisateur, categorie};
  IPtr<ISessionUtilisateur> session = CreerSession(GS_ClientHttp, idSession, {}, idInterlocuteur, parametres);
  EnregistrerSession(session.get());
  if (FGestionDeconnexions && interlocuteur)
    FGestionDeconnexions->AjouterReferenceInterlocuteur(idInterlocuteur, interlocuteur,
                                                        Format(SRaisonCreationSession, {ReferenceSession(idSession)}));
  if (rendreCourante) ChangerSessionCourante(session.get(), 0);
  // Added after the optional switch, so a listener to ChangementSessionCourante cannot yet read
  // the space name.
  AjouterInformation<IInformationsSessionClientHttp>(session.get(), Creer<TInformationsSessionClientHttp>(nomEspace));
  return session;
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionApi(const TGUID& idSession, uint8_t genreIdentite,
                                                                        uint32_t identUtilisateur,
                                                                        const TypeEnsemble<QString>& droits) {
  const TypeParametresSession parametres{kOrigineSessions, TypeStatutConnexion::AutoriseModif, genreIdentite,
                                         identUtilisateur, 0};
  // The rights travel among the session's objects, so they are present from construction on and
  // CopierSession passes them on through GetObjets.
  std::vector<IPtr<IInterface>> objets{IPtr<IInterface>(CreerDroitsApi(droits))};
  IPtr<ISessionUtilisateur> session = CreerSession(GS_Api, idSession, std::move(objets), TGUID(), parametres);
  AjouterInformation<IInformationsSessionApi>(session.get(), Creer<TInformationsSessionApi>(FInformation->Produit()));
  // The session is registered but not made current, and it has no interlocutor; a caller switches
  // to it by identifier, for instance with BasculerSurSession.
  EnregistrerSession(session.get());
  return session;
}

// The copy takes the source's genre, objects and parameters, but gets the all-zero identifier and
// no interlocutor. It is not registered, so lookups, closing by interlocutor and
// TerminerRemplissageSessions do not reach it; whoever asked for it must keep it and close it.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CopierSession(ISessionUtilisateur* source) {
  if (!source) return nullptr;
  const TypeGenreSession genre = source->GetGenre();
  IPtr<ISessionUtilisateur> copie = CreerSession(genre, TGUID(), source->GetObjets(), TGUID(), source->GetParametres());
  // Each genre has its own information interface, rebuilt here as a new object with the same
  // values. The source must already carry the one for its genre, since the result of the lookup is
  // used without a test.
  switch (genre) {
    case GS_Applicative: {
      const auto info = InformationGestionSessionsUtilisateurs<IInformationsSessionApplicative>(source);
      AjouterInformation<IInformationsSessionApplicative>(
          copie.get(),
          Creer<TInformationsSessionApplicative>(info->GetProduit(), info->GetGenreApplication(), info->GetVersion()));
      break;
    }
    case GS_ClientExecutable: {
      const auto info = InformationGestionSessionsUtilisateurs<IInformationsSessionClientExecutable>(source);
      // The workstation name is taken as stored: if creation replaced it with kNomPosteLocal, the
      // copy has that text as well.
      AjouterInformation<IInformationsSessionClientExecutable>(
          copie.get(), Creer<TInformationsSessionClientExecutable>(
                           info->GetProduit(), info->GetGenreApplication(), info->GetVersion(), info->GetModeDeLogin(),
                           info->GetNomPoste(), info->GetConnexionDirecte(), info->GetIdentifiantPasserelle()));
      break;
    }
    case GS_ClientHttp: {
      const auto info = InformationGestionSessionsUtilisateurs<IInformationsSessionClientHttp>(source);
      AjouterInformation<IInformationsSessionClientHttp>(copie.get(),
                                                         Creer<TInformationsSessionClientHttp>(info->GetNomEspace()));
      break;
    }
    case GS_Api: {
      const auto info = InformationGestionSessionsUtilisateurs<IInformationsSessionApi>(source);
      AjouterInformation<IInformationsSessionApi>(copie.get(), Creer<TInformationsSessionApi>(info->GetProduit()));
      break;
    }
  }
  return copie;
}

IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::CopierSessionCourante() {
  return CopierSession(FCourante->GetSessionCourante().get());
}

void TGestionSessionsUtilisateurs::FermerSessionCourante() {
  const IPtr<ISessionUtilisateur> courante = FCourante->GetSessionCourante();
  // The application session is the one fallen back on, so it is not closed here;
  // FermerSessionApplicative does that.
  if (!courante || courante->GetGenre() == GS_Applicative) return;
  // A current session already closed while current is closed for good by the change.
  const bool dejaEnAttente = FFermetureEnAttente == courante;
  // If no application session is registered, the lookup gives null and no session remains current.
  ChangerSessionCourante(SessionEnregistree(TGUID()).get(), 0);
  // When the close was already pending, the change above has completed it; calling FermerSession
  // again would notify the listeners a second time.
  if (!dejaEnAttente) FermerSession(courante.get());
}

// Returns the identifiers of the client sessions found, including one whose close is deferred
// because it is current.
std::vector<TGUID> TGestionSessionsUtilisateurs::FermerSessionsInterlocuteur(
    const TGUID& idInterlocuteur, IInterlocuteur* interlocuteur, const std::vector<IPtr<IActionSurSession>>& actions) {
  std::vector<IPtr<ISessionUtilisateur>> sessions;
  std::vector<TGUID> ids;
  // Matches are collected first because FermerSession erases from FSessions, which would
  // invalidate the iterator of this loop.
  for (const auto& [id, session] : FSessions) {
    if (EstClient(session->GetGenre()) && session->GetIdInterlocuteur() == idInterlocuteur) {
      sessions.push_back(session);
      ids.push_back(id);
    }
  }
  for (const IPtr<ISessionUtilisateur>& session : sessions) {
    // The actions run before the close, while the session is still registered and valid.
    for (const IPtr<IActionSurSession>& action : actions) action->AgirSurSession(session.get());
    FermerSessionAvecLiberation(session.get(), idInterlocuteur, interlocuteur);
  }
  return ids;
}

// The interlocutor identifier passed in is ignored: the one held by the session is used, which
// stays right after PartagerJeton has moved the session. An unknown identifier or a session of
// another genre is ignored without error.
void TGestionSessionsUtilisateurs::FermerSessionClient(const TGUID& idSession, const TGUID&,
                                                       IInterlocuteur* interlocuteur) {
  const IPtr<ISessionUtilisateur> session = SessionEnregistree(idSession);
  if (session && EstClient(session->GetGenre()))
    FermerSessionAvecLiberation(session.get(), session->GetIdInterlocuteur(), interlocuteur);
}

// Only a programming-interface session is closed this way; the identifier of another genre has no
// effect.
void TGestionSessionsUtilisateurs::FermerSessionApi(const TGUID& idSession) {
  const IPtr<ISessionUtilisateur> session = SessionEnregistree(idSession);
  if (session && session->GetGenre() == GS_Api) FermerSessionAvecLiberation(session.get(), TGUID(), nullptr);
}

// Closes client and programming-interface sessions alike and spares only the application genre.
// The null interlocutor means that no reference is released.
void TGestionSessionsUtilisateurs::FermerSessionsImageServeur() {
  std::vector<IPtr<ISessionUtilisateur>> sessions;
  for (const auto& [id, session] : FSessions)
    if (session->GetGenre() != GS_Applicative) sessions.push_back(session);
  for (const IPtr<ISessionUtilisateur>& session : sessions)
    FermerSessionAvecLiberation(session.get(), TGUID(), nullptr);
}

// Switches without opening a section: nothing is pushed, and level -1 leaves the previous session
// its temporary extensions. leverSiAbsente governs unknown identifiers only; the all-zero one
// raises in GetSession either way.
IPtr<ISessionUtilisateur> TGestionSessionsUtilisateurs::BasculerSurSession(const TGUID& idSession,
                                                                           bool leverSiAbsente) {
  IPtr<ISessionUtilisateur> session = GetSession(idSession);
  if (session) {
    ChangerSessionCourante(session.get(), -1);
    return session;
  }
  if (leverSiAbsente) throw Exception(SSessionUtilisateurInvalide);
  return nullptr;
}

void TGestionSessionsUtilisateurs::PartagerJeton(const TGUID& idInterlocuteurCourant,
                                                 const TGUID& idNouvelInterlocuteur,
                                                 IInterlocuteur* nouvelInterlocuteur, const TGUID& idSession) {
  const IPtr<ISessionUtilisateur> session = GetSession(idSession);
  // The session moves only if the caller names the interlocutor that holds it now; a mismatch is
  // ignored silently.
  if (!session || session->GetIdInterlocuteur() != idInterlocuteurCourant) return;
  // From here on, closing the new interlocutor's sessions includes this one, and closing the
  // former one's does not.
  session->SetIdInterlocuteur(idNouvelInterlocuteur);
  if (FGestionDeconnexions && nouvelInterlocuteur)
    FGestionDeconnexions->AjouterReferenceInterlocuteur(idNouvelInterlocuteur, nouvelInterlocuteur,
                                                        Format(SRaisonPartageJeton, {ReferenceSession(idSession)}));
}

TypeEtatSessionCourante TGestionSessionsUtilisateurs::GetEtatSessionCourante() {
  const IPtr<ISessionUtilisateur> courante = FCourante->GetSessionCourante();
  if (!courante) return TypeEtatSessionCourante{TGUID(), -1};
  return TypeEtatSessionCourante{courante->GetIdSession(), courante->GetNiveauImpersonnalisation()};
}

void TGestionSessionsUtilisateurs::RestaurerEtatSessionCourante(const TypeEtatSessionCourante& etat) {
  // SessionEnregistree is used because the saved identifier may be the application session's
  // all-zero one, which GetSession refuses. If the saved session has been closed meanwhile, the
  // lookup gives null and no session is current.
  ChangerSessionCourante(SessionEnregistree(etat.IdSession).get(), etat.NiveauImpersonnalisation);
}

void TGestionSessionsUtilisateurs::EntrerSection(ISessionUtilisateur* session,
                                                 TypeContexteImpersonnalisation& contexte) {
  const IPtr<ISessionUtilisateur> precedente = FCourante->GetSessionCourante();
  // The depth is read before the push below, so the context holds the value from before this
  // entry. With client C current and the application session at depth 0, the context gets 0 and C
  // is pushed; leaving pops C and makes it current with level 0.
  contexte.NiveauImpersonnalisation = session->GetNiveauImpersonnalisation();
  ChangerSessionCourante(session, -1);
  // The previous session may be null; it is pushed all the same so that each entry has its
  // matching pop.
  session->EmpilerSession(precedente.get());
}

void TGestionSessionsUtilisateurs::EntrerSectionEnTantQueApp(TypeContexteImpersonnalisation& contexte) {
  const IPtr<ISessionUtilisateur> application = SessionEnregistree(TGUID());
  if (!application) throw Exception(SSessionApplicativeInvalide);
  EntrerSection(application.get(), contexte);
}

void TGestionSessionsUtilisateurs::EntrerSectionEnTantQueClientLocale(TypeContexteImpersonnalisation& contexte) {
  // With no local client known, the stored identifier is all-zero and GetSession raises, so the
  // section cannot enter the application session by mistake.
  const IPtr<ISessionUtilisateur> locale = GetSession(FIdSessionClientLocale);
  if (!locale) throw Exception(SSessionUtilisateurInvalide);
  EntrerSection(locale.get(), contexte);
}

// Sections must be left in reverse order of entry, with the entered session current again, because
// the pop is made on whichever session is current. With no section open the call does nothing.
void TGestionSessionsUtilisateurs::SortirSection(const TypeContexteImpersonnalisation& contexte) {
  const IPtr<ISessionUtilisateur> courante = FCourante->GetSessionCourante();
  // The depth tells an entry made without current session (nil pushed) from no entry.
  if (!courante || courante->GetNiveauImpersonnalisation() == 0) return;
  const IPtr<ISessionUtilisateur> precedente = courante->DepilerSession();
  ChangerSessionCourante(precedente.get(), contexte.NiveauImpersonnalisation);
}

// Nothing is pushed here, so this is no section and SortirSection does not undo it.
void TGestionSessionsUtilisateurs::BasculerSurLaSessionApplicative() {
  const IPtr<ISessionUtilisateur> application = SessionEnregistree(TGUID());
  if (!application) throw Exception(SSessionApplicativeInvalide);
  ChangerSessionCourante(application.get(), -1);
}

void TGestionSessionsUtilisateurs::TerminerRemplissageSessions() {
  for (const IPtr<ISessionUtilisateur>& session : SessionsEnregistrees()) session->TerminerRemplissage();
}

// The order works in both cases: if the application session is current, the first call only marks
// it and the change to null completes the close; otherwise it closes at once, and the change still
// leaves no session current.
void TGestionSessionsUtilisateurs::FermerSessionApplicative() {
  if (const IPtr<ISessionUtilisateur> application = SessionEnregistree(TGUID())) {
    FermerSession(application.get());
    ChangerSessionCourante(nullptr, 0);
  }
  // Cleared even when there was no application session. From then on CreerSession raises for lack
  // of an instantiator, while other registered sessions stay in the dictionary.
  FRemplisseurs.clear();
  FInstanciateurs.clear();
}

}  // namespace orvane
