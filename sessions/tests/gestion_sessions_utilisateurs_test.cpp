/*
 * Checks the life of user sessions in their manager: creation, the current session, impersonation
 * sections, copies, closing and release. Most tests drive a manager from the fixture, whose
 * notifier has a subscriber writing to a journal; they compare the journal's text and the current
 * session after each operation, so the order of the notifications is part of what is checked. Two
 * tables cover the identities given at creation and sequences of operations. The last tests build
 * their own manager with test doubles for disconnections, caches and folders, to watch what it
 * does from its construction to its destruction.
 */
#include "sessions/gestion_sessions_utilisateurs.h"

#include "application/identite/information_application_programme.h"
#include "foundation/network/poste_reseau.h"
#include "foundation/systeme/trace_simple.h"
#include "sessions/droits_administration.h"
#include "sessions/informations_session.h"
#include "sessions/instanciateurs_admin_serveur.h"
#include "sessions/tests/sessions_essai.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace orvane {
namespace {

using test::sessions::Id;
using test::sessions::NomSession;
using test::sessions::TAbonneSessions;
using test::sessions::TInstanciateurEssai;
using test::sessions::TQuiEssai;
using test::sessions::TRemplisseurEssai;

// An empty result means that nothing was thrown, so the tables can write "" for a call that must
// succeed.
QString Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

class GestionSessionsTest : public ::testing::Test, protected test::sessions::ObjetsGestionSessions {
 protected:
  GestionSessionsTest() {
    // Subscribed before a manager exists, so no notification of the test can be missed.
    notifieur->GetInvocateur()->Abonner(static_cast<INotifSession*>(Creer<TAbonneSessions>(&journal)), false);
    gestion = NouvelleGestion();
  }

  // An executable-client session of that user, of peer Id(100).
  IPtr<ISessionUtilisateur> Client(uint32_t ident, bool rendreCourante, bool clientLocal = false,
                                   const QString& poste = u"poste"_qs) {
    // The session's token is derived from the user: user 1 has Id(1). The cast keeps 8 bits, so
    // users 1 and 257 would collide on one token; the tests use small numbers.
    return gestion->CreerSessionClientExecutable(POV_VELMO, GAI_Client, TypeVersion{2024, 1}, poste, false, TGUID(),
                                                 clientLocal, Id(static_cast<uint8_t>(ident)), Id(100), nullptr, 3,
                                                 TypeStatutConnexion::AutoriseModif, 0, ident, 0,
                                                 TypeModeDeLogin::ML_ModeAdministratif, rendreCourante);
  }
  // The argument is a mask of session kinds the instantiator accepts; 0x0F is enough for the kinds
  // created here. Without this call a creation is refused for want of an identity.
  void AvecInstanciateur(uint8_t genres) {
    gestion->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurEssai>(genres)).get());
  }
  // Reads the shared current-session object directly rather than through the manager; "-" stands
  // for no session.
  QString Courante() { return NomSession(courante->GetSessionCourante().get()); }
  // Reading empties the journal, so each check sees only what happened since the previous one.
  // Called with its result unused, it discards the notifications of a preparation.
  QString Journal() {
    const QString texte = journal.join(u", "_qs);
    journal.clear();
    return texte;
  }

  // Declared before gestion, hence destroyed after it: the subscriber writes through a pointer to
  // this list, which must still exist while the manager is being destroyed.
  QStringList journal;
  IPtr<TGestionSessionsUtilisateurs> gestion;
};

// Who each (kind, identity kind, user) gets from the console's four
// objects: an identity and its rights, or the creation error.
struct CasIdentite {
  const char* nom;
  TypeGenreSession genre;
  // Only kind 0 finds an identity here; the row with kind 1 is refused.
  uint8_t genreIdentite;
  uint32_t ident;
  // Read only when the creation succeeds, so the 0 in the refused rows has no meaning.
  int32_t droits;  // -1: no rights registered
  const char* erreur;
};

class IdentitesConsole : public GestionSessionsTest, public ::testing::WithParamInterface<CasIdentite> {};

TEST_P(IdentitesConsole, IdentiteEtDroits) {
  const CasIdentite& cas = GetParam();
  // Two pairs are registered side by side, each an instantiator that supplies the identity and a
  // filler that adds the rights. The rows show which pair, if any, answers for a user.
  gestion->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifAS>()).get());
  gestion->AjouterRemplisseur(IPtr<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifAS>()).get());
  gestion->AjouterInstanciateurQui(
      IPtr<IInstanciateurQui>(Creer<TInstanciateurQuiAdminServeurPremiereConnexion>()).get());
  gestion->AjouterRemplisseur(
      IPtr<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdminServeurPremiereConnexion>()).get());
  IPtr<ISessionUtilisateur> session;
  // The creation runs inside Message so that accepted and refused rows follow the same path;
  // session stays null when it throws.
  const QString erreur = Message([&] {
    switch (cas.genre) {
      case GS_Applicative: session = gestion->CreerSessionApplicative(); break;
      case GS_ClientExecutable:
        // The token is Id(1) for each kind that takes one, which lets the final check find the
        // session again by it.
        session = gestion->CreerSessionClientExecutable(POV_VELMO, GAI_Client, TypeVersion{1}, u"p"_qs, false, TGUID(),
                                                        false, Id(1), Id(100), nullptr, 3,
                                                        TypeStatutConnexion::AutoriseModif, cas.genreIdentite,
                                                        cas.ident, 0, TypeModeDeLogin::ML_ModeAdministratif, false);
        break;
      case GS_ClientHttp:
        session = gestion->CreerSessionClientHttp(Id(1), Id(100), nullptr, 3, TypeStatutConnexion::AutoriseModif,
                                                  cas.genreIdentite, cas.ident, 4, false, u"Espace"_qs);
        break;
      case GS_Api: session = gestion->CreerSessionApi(Id(1), cas.genreIdentite, cas.ident, {}); break;
    }
  });
  EXPECT_EQ(erreur, QString::fromUtf8(cas.erreur));
  if (!erreur.isEmpty()) {
    // Nothing was created, announced or registered.
    EXPECT_EQ(journal, QStringList());
    // 0xFF asks for sessions of any kind. A refusal must leave no trace, neither a registered
    // session nor a notification.
    EXPECT_TRUE(gestion->GetSessions(0xFF).empty());
    return;
  }
  // Proves that the identity comes from the administration instantiators; the ASSERT protects the
  // uses of the pointer below.
  auto* qui = dynamic_cast<TQuiAdminServeur*>(session->GetQui());
  ASSERT_NE(qui, nullptr);
  EXPECT_EQ(qui->GetIdentUtilisateur(), cas.ident);
  EXPECT_EQ(qui->GetLibelle(3), u"Admin"_qs);
  EXPECT_EQ(qui->GetGenreIndividuGUC(), 255);
  IPtr<IDroitAdministrationServeur> droits;
  // Having an identity does not imply having rights: user 0 is accepted but no rights extension is
  // registered for it, so asking for one must fail.
  if (cas.droits < 0) {
    EXPECT_FALSE(session->TryGetExtension(droits));
  } else {
    ASSERT_TRUE(session->TryGetExtension(droits));
    EXPECT_EQ(dynamic_cast<TDroitAdministrationServeur*>(droits.get())->Droits(), cas.droits);
  }
  EXPECT_EQ(gestion->GetSession(Id(1)), session);
}

// Ordinary users get rights 15 and user 0xFFFFFFFF gets 24, two values with no bit in common, by
// executable or HTTP client alike. Its neighbour 0xFFFFFFFE is refused, so the limit is exact. The
// application and API rows fail because neither instantiator answers for these kinds; for an API
// session that holds even with an ordinary user such as 12.
INSTANTIATE_TEST_SUITE_P(
    Table, IdentitesConsole,
    ::testing::Values(CasIdentite{"client_ordinaire", GS_ClientExecutable, 0, 12, 15, ""},
                      CasIdentite{"http_ordinaire", GS_ClientHttp, 0, 7, 15, ""},
                      CasIdentite{"identifiant_zero_sans_droits", GS_ClientExecutable, 0, 0, -1, ""},
                      CasIdentite{"premiere_connexion", GS_ClientExecutable, 0, 0xFFFFFFFFu, 24, ""},
                      CasIdentite{"premiere_connexion_http", GS_ClientHttp, 0, 0xFFFFFFFFu, 24, ""},
                      CasIdentite{"identifiant_reserve", GS_ClientExecutable, 0, 0xFFFFFFFEu, 0,
                                  "Aucun Qui trouvé pour cette session !"},
                      CasIdentite{"genre_identite_1", GS_ClientExecutable, 1, 12, 0,
                                  "Aucun Qui trouvé pour cette session !"},
                      CasIdentite{"applicative", GS_Applicative, 0, 0, 0, "Aucun Qui trouvé pour cette session !"},
                      CasIdentite{"api", GS_Api, 0, 12, 0, "Aucun Qui trouvé pour cette session !"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A sequence of operations, each followed by the notifications it sends and
// the current session after it.
struct Etape {
  // Takes the manager as an argument because the table is built before the fixture that owns it
  // exists.
  std::function<void(TGestionSessionsUtilisateurs&)> operation;
  // Joined by ", " in the order sent; empty when the operation must stay silent.
  const char* notifications;
  const char* courante;
};
struct Sequence {
  const char* nom;
  bool avecApplication;  // an application session first (made current)
  // Steps run on one manager and each depends on the state left by those before it.
  std::vector<Etape> etapes;
};

class SequencesSessions : public GestionSessionsTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(SequencesSessions, NotificationsEtSessionCourante) {
  const Sequence& seq = GetParam();
  AvecInstanciateur(0x0F);
  // The application session becomes current on creation, so it has to come first: the next line
  // then makes session 1 current. Each sequence therefore starts on 1, with 2 as the local client.
  if (seq.avecApplication) gestion->CreerSessionApplicative();
  Client(1, true);
  Client(2, false, true);
  Journal();
  // Raised before it is traced, so steps are numbered from 1 in a failure message.
  int i = 0;
  for (const Etape& e : seq.etapes) {
    SCOPED_TRACE(++i);
    e.operation(*gestion);
    EXPECT_EQ(Journal(), QString::fromUtf8(e.notifications));
    EXPECT_EQ(Courante(), QString::fromUtf8(e.courante));
  }
}

using G = TGestionSessionsUtilisateurs;
// The steps are separate functions, so what one saves for a later one has to live outside them.
// These are shared by the whole table; each sequence fills them before reading them. The optional
// lets a step start from a fresh context with emplace.
std::optional<TypeContexteImpersonnalisation> contexteA, contexteB;
TypeEtatSessionCourante etatSauve;

// In "courante 1/0" the session comes before the slash and the level after it. Closing the current
// session is silent and only marks it: the closure is sent when another session takes its place,
// as in "fermeture 1, courante 2/-1". Setting the same session again does not trigger it.
// FermerSessionCourante instead changes first, to the application session or to none, then closes;
// called again when there is nothing more to leave, it does nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SequencesSessions,
    ::testing::Values(Sequence{"fermer_la_courante_attend_le_changement",
                               false,
                               {{[](G& g) { g.FermerSessionClient(Id(1), TGUID(), nullptr); }, "", "1"},
                                {[](G& g) { g.ChangerSessionCourante(nullptr, 0); }, "fermeture 1, courante -/0", "-"},
                                {[](G& g) { EXPECT_EQ(g.GetSession(Id(1)), nullptr); }, "", "-"}}},
                      Sequence{
                          "fermer_la_courante_en_attente_restee_courante",
                          false,
                          {{[](G& g) { g.FermerSessionClient(Id(1), TGUID(), nullptr); }, "", "1"},
                           {[](G& g) { g.ChangerSessionCourante(g.GetSession(Id(1)).get(), 0); }, "courante 1/0", "1"},
                           {[](G& g) { g.BasculerSurSession(Id(2), true); }, "fermeture 1, courante 2/-1", "2"}}},
                      Sequence{"fermer_session_courante_sans_application",
                               false,
                               {{[](G& g) { g.FermerSessionCourante(); }, "courante -/0, fermeture 1", "-"},
                                {[](G& g) { g.FermerSessionCourante(); }, "", "-"}}},
                      Sequence{"fermer_session_courante_vers_application",
                               true,
                               {{[](G& g) { g.FermerSessionCourante(); }, "courante app/0, fermeture 1", "app"},
                                {[](G& g) { g.FermerSessionCourante(); }, "", "app"}}},
                      Sequence{"fermer_session_courante_deja_en_attente",
                               false,
                               {{[](G& g) { g.FermerSessionClient(Id(1), TGUID(), nullptr); }, "", "1"},
                                {[](G& g) { g.FermerSessionCourante(); }, "fermeture 1, courante -/0", "-"}}},
                      Sequence{"instantane_et_restauration",
                               false,
                               {{[](G& g) { etatSauve = g.GetEtatSessionCourante(); }, "", "1"},
                                {[](G& g) { g.BasculerSurSession(Id(2), true); }, "courante 2/-1", "2"},
                                {[](G& g) { g.RestaurerEtatSessionCourante(etatSauve); }, "courante 1/0", "1"},
                                {[](G& g) { g.ChangerSessionCourante(nullptr, 5); }, "courante -/5", "-"},
                                {[](G& g) {
                                   // The level 5 just set does not appear in the snapshot: with no
                                   // current session the state is an empty identifier and -1. The
                                   // snapshot saved earlier can still be restored afterwards.
                                   EXPECT_EQ(g.GetEtatSessionCourante(), (TypeEtatSessionCourante{TGUID(), -1}));
                                 },
                                 "", "-"},
                                {[](G& g) { g.RestaurerEtatSessionCourante(etatSauve); }, "courante 1/0", "1"}}},
                      Sequence{"sections_imbriquees",
                               true,
                               {{[](G& g) {
                                   // Entering makes the application session current at level -1
                                   // and records in the context what is needed to return. The
                                   // context must be kept until the matching SortirSection.
                                   contexteA.emplace();
                                   g.EntrerSectionEnTantQueApp(*contexteA);
                                   EXPECT_EQ(contexteA->NiveauImpersonnalisation, 0);
                                 },
                                 "courante app/-1", "app"},
                                {[](G& g) {
                                   // A second section entered from within the first. It has its
                                   // own context, since leaving it must lead back to the
                                   // application session and not to session 1.
                                   contexteB.emplace();
                                   g.EntrerSectionEnTantQueClientLocale(*contexteB);
                                   EXPECT_EQ(contexteB->NiveauImpersonnalisation, 0);
                                 },
                                 "courante 2/-1", "2"},
                                {[](G& g) {
                                   // Third level of nesting, entered and left within one step. Its
                                   // context holds 1, so leaving gives "courante 2/1", whereas the
                                   // two outer contexts hold 0 and give "app/0" and "1/0".
                                   // Sections are left in the reverse order of entry, and leaving
                                   // the same one twice has no effect the second time.
                                   TypeContexteImpersonnalisation imbrique;
                                   g.EntrerSectionEnTantQueApp(imbrique);
                                   EXPECT_EQ(imbrique.NiveauImpersonnalisation, 1);
                                   g.SortirSection(imbrique);
                                 },
                                 "courante app/-1, courante 2/1", "2"},
                                {[](G& g) { g.SortirSection(*contexteB); }, "courante app/0", "app"},
                                {[](G& g) { g.SortirSection(*contexteA); }, "courante 1/0", "1"},
                                {[](G& g) { g.SortirSection(*contexteA); }, "", "1"}}},
                      Sequence{"enregistrer_sur_un_identifiant_ferme_l_ancienne",
                               false,
                               {{[](G& g) {
                                   // Id(2) is already held by the local client and is not current.
                                   // The new session is announced first, then the old one is
                                   // closed, and the token leads to the new one.
                                   g.CreerSessionClientHttp(Id(2), Id(100), nullptr, 3,
                                                            TypeStatutConnexion::AutoriseModif, 0, 22, 4, false,
                                                            u"E"_qs);
                                 },
                                 "nouvelle 22, fermeture 2", "1"},
                                {[](G& g) { EXPECT_EQ(g.GetSession(Id(2))->GetGenre(), GS_ClientHttp); }, "", "1"}}}),
    [](const auto& info) { return std::string(info.param.nom); });

// The counterpart of the last sequence: here the token belongs to the current session, whose
// closure can only be marked and not carried out. It still occupies the token, so the registration
// of the second session fails.
TEST_F(GestionSessionsTest, EnregistrerSurLIdentifiantDeLaCouranteEchoue) {
  AvecInstanciateur(0x0F);
  Client(1, true);
  Journal();
  EXPECT_EQ(Message([&] { Client(1, false); }), u"Doublons non autorisés"_qs);
  // The new session was announced; the current one stays registered and pending.
  EXPECT_EQ(Journal(), u"nouvelle 1"_qs);
  // The token still leads to the old session, which is also still the current one.
  EXPECT_EQ(gestion->GetSession(Id(1)), courante->GetSessionCourante());
}

// The manager has neither an application session nor a local client, so the calls that need one
// must fail. An empty identifier is refused whatever the second argument of BasculerSurSession;
// for an unknown one, that argument chooses between an exception (true) and a null result (false).
TEST_F(GestionSessionsTest, ErreursDeLaSessionCourante) {
  AvecInstanciateur(0x0F);
  Client(1, true);
  TypeContexteImpersonnalisation contexte;
  const std::pair<std::function<void()>, const char*> cas[] = {
      {[&] { gestion->GetSession(TGUID()); }, "Erreur interne ! Session applicative usurpée ?"},
      {[&] { gestion->BasculerSurSession(TGUID(), false); }, "Erreur interne ! Session applicative usurpée ?"},
      {[&] { gestion->BasculerSurSession(Id(7), true); }, "Erreur. Session utilisateur invalide"},
      {[&] { EXPECT_EQ(gestion->BasculerSurSession(Id(7), false), nullptr); }, ""},
      {[&] { gestion->BasculerSurLaSessionApplicative(); }, "Erreur. Session applicative invalide"},
      {[&] { gestion->EntrerSectionEnTantQueApp(contexte); }, "Erreur. Session applicative invalide"},
      {[&] { gestion->EntrerSectionEnTantQueClientLocale(contexte); },
       "Erreur interne ! Session applicative usurpée ?"},
  };
  // The calls run on the same manager, one after another, so a failure that altered the current
  // session would show in the check after the loop.
  for (const auto& [appel, attendu] : cas) EXPECT_EQ(Message(appel), QString::fromUtf8(attendu)) << attendu;
  EXPECT_EQ(Courante(), u"1"_qs);
}

TEST_F(GestionSessionsTest, FermerLaSessionLocaleOublieSonIdentifiant) {
  AvecInstanciateur(0x0F);
  Client(1, true);
  Client(2, false, true);
  // The manager remembers the local client by its identifier, set when the session was created
  // with that flag.
  EXPECT_EQ(gestion->IdSessionClientLocale(), Id(2));
  // Session 2 is not the current one, so it is closed at once and not left pending.
  gestion->FermerSessionClient(Id(2), TGUID(), nullptr);
  EXPECT_EQ(gestion->IdSessionClientLocale(), TGUID());
  TypeContexteImpersonnalisation contexte;
  // The same error as when no local client was ever created: an empty identifier is what the
  // section then tries to switch to.
  EXPECT_EQ(Message([&] { gestion->EntrerSectionEnTantQueClientLocale(contexte); }),
            u"Erreur interne ! Session applicative usurpée ?"_qs);
}

// A session left for another at level 0 loses its temporary extensions; one left at level -1 keeps
// them, since that level is used for passing switches such as sections, after which the session is
// taken up again.
TEST_F(GestionSessionsTest, ChangerDeCouranteVideLesExtensionsTemporairesSaufAuNiveauMoinsUn) {
  AvecInstanciateur(0x0F);
  const auto un = Client(1, true);
  const auto deux = Client(2, false);
  const auto temporaire = [](const IPtr<ISessionUtilisateur>& s) {
    // The API rights serve as a sample extension here; their empty content plays no part.
    s->AjouterExtensionTemporaire(IDroitsApi::IID, CreerDroitsApi({}));
  };
  temporaire(un);
  // Session 1 is left at level -1 and must still know its extension. Session 2 then receives one
  // and is left at level 0, which removes it.
  gestion->ChangerSessionCourante(deux.get(), -1);
  EXPECT_TRUE(un->ConnaitExtension(IDroitsApi::IID));
  temporaire(deux);
  gestion->ChangerSessionCourante(un.get(), 0);
  EXPECT_FALSE(deux->ConnaitExtension(IDroitsApi::IID));
}

TEST_F(GestionSessionsTest, PosteDeCetOrdinateurMontreLocalhost) {
  AvecInstanciateur(0x0F);
  // Asked of the system at run time, because the expected result depends on the machine that runs
  // the test.
  const QString nomDns = NomDnsCompletPoste();
  // Given this machine's own full DNS name, the session shows "localhost"; another name is kept as
  // it was given.
  const auto local = Client(1, false, false, nomDns);
  const auto autre = Client(2, false, false, u"autre.exemple"_qs);
  const auto nomPoste = [](const IPtr<ISessionUtilisateur>& s) {
    // Reads the name kept in the session's permanent extensions and not the argument passed to the
    // creation.
    return s->GetExtensionsPermanentes()->GetExtension<IInformationsSessionClientExecutable>()->GetNomPoste();
  };
  EXPECT_EQ(nomPoste(local), u"localhost"_qs);
  EXPECT_EQ(nomPoste(autre), u"autre.exemple"_qs);
}

TEST_F(GestionSessionsTest, CopieAnnonceeNonEnregistree) {
  AvecInstanciateur(0x0F);
  const auto source = Client(1, true);
  Journal();
  // The copy is announced under the name of its source, because both have user 1, but it gets no
  // identifier and no peer.
  const IPtr<ISessionUtilisateur> copie = gestion->CopierSessionCourante();
  EXPECT_EQ(Journal(), u"nouvelle 1"_qs);
  EXPECT_EQ(copie->GetIdSession(), TGUID());
  EXPECT_EQ(copie->GetIdInterlocuteur(), TGUID());
  EXPECT_EQ(copie->GetParametres(), source->GetParametres());
  // The information about the executable is carried over too, here checked by the version that
  // Client gives.
  const auto info = copie->GetExtensionsPermanentes()->GetExtension<IInformationsSessionClientExecutable>();
  EXPECT_EQ(info->GetVersion(), (TypeVersion{2024, 1}));
  // Only the source is registered: the copy exists through the pointer that the caller holds.
  EXPECT_EQ(gestion->GetSessions(0xFF).size(), 1u);
  // A copy closed never takes a registered session with it.
  gestion->CreerSessionApplicative();
  // Leaves the application session, which became current on its creation, so that the journal then
  // starts from no current session.
  gestion->ChangerSessionCourante(nullptr, 0);
  Journal();
  // An unregistered session can still be made current. Closing it then goes through the usual
  // fallback to the application session, and the journal shows "fermeture 1" for the copy.
  gestion->ChangerSessionCourante(copie.get(), 0);
  gestion->FermerSessionCourante();
  EXPECT_EQ(Journal(), u"courante 1/0, courante app/0, fermeture 1"_qs);
  // The copy has an empty identifier, so its closure must not be taken for that of the application
  // session, which has to remain registered.
  EXPECT_EQ(gestion->GetSessions(BitGenreSession(GS_Applicative)).size(), 1u);
  EXPECT_EQ(gestion->CopierSession(nullptr), nullptr);
}

TEST_F(GestionSessionsTest, ApplicationEtApi) {
  AvecInstanciateur(0x0F);
  // Unlike the creations of clients, this one takes no argument to choose whether the session
  // becomes current: it does so at level 0.
  const auto application = gestion->CreerSessionApplicative();
  EXPECT_EQ(Journal(), u"nouvelle app, courante app/0"_qs);
  const auto infoApp = application->GetExtensionsPermanentes()->GetExtension<IInformationsSessionApplicative>();
  // The call gave neither product nor kind of application; the manager supplies both.
  EXPECT_EQ(infoApp->GetProduit(), POV_VELMO);
  EXPECT_EQ(infoApp->GetGenreApplication(), GAI_AdminServeurDonnees);
  // The list becomes one object attached to the session, holding one right here.
  const auto api = gestion->CreerSessionApi(Id(5), 2, 50, {u"lire"_qs});
  EXPECT_EQ(Journal(), u"nouvelle 50"_qs);  // not made current
  EXPECT_EQ(Courante(), u"app"_qs);
  ASSERT_EQ(api->GetObjets().size(), 1u);
  EXPECT_EQ(Interroger<IDroitsApi>(api->GetObjets()[0])->GetDroits().Count(), 1);
  // The call supplies only the identity kind 2 and user 50; the manager fills in the rest, among
  // which AutoriseModif.
  EXPECT_EQ(api->GetParametres(), (TypeParametresSession{3, TypeStatutConnexion::AutoriseModif, 2, 50, 0}));
  gestion->FermerSessionApi(Id(5));
  EXPECT_EQ(Journal(), u"fermeture 50"_qs);
  // The closure is sent before the change of current session, the reverse of what
  // FermerSessionCourante does, and no other session takes its place.
  gestion->FermerSessionApplicative();
  EXPECT_EQ(Journal(), u"fermeture app, courante -/0"_qs);
  // The instantiators went with it.
  EXPECT_EQ(Message([&] { Client(1, false); }), u"Aucun Qui trouvé pour cette session !"_qs);
}

TEST_F(GestionSessionsTest, ViderNeNotifieEtNeFermeRien) {
  AvecInstanciateur(0x0F);
  const auto un = Client(1, true);
  Journal();
  // Empties the manager without a notification, even though session 1 is current, and removes the
  // instantiators as well, which the refused creation at the end shows.
  gestion->Vider();
  EXPECT_EQ(Journal(), QString());
  EXPECT_EQ(gestion->GetSession(Id(1)), nullptr);
  // The session object outlives its registration through the pointer held by the test.
  EXPECT_NO_THROW(un->GetIdSession());
  EXPECT_EQ(Message([&] { Client(2, false); }), u"Aucun Qui trouvé pour cette session !"_qs);
}

TEST_F(GestionSessionsTest, ChargementDeBaseTermineLesRemplissages) {
  AvecInstanciateur(0x0F);
  const IPtr<TRemplisseurEssai> remplisseur(Creer<TRemplisseurEssai>(&journal));
  // Sessions can be created while a filler is not ready; their filling is then left to be
  // completed later.
  remplisseur->pret = false;
  gestion->AjouterRemplisseur(remplisseur.get());
  Client(1, false);
  Client(2, false);
  Journal();
  // The event is sent through the notifier the manager listens to, so the subscription is tested
  // along with the reaction.
  const auto evenements = InvocateurDe<INotifImpactSessionsUtilisateur>(impact->GetInvocateur());
  // If a filler is still not ready when the base is loaded, the event reports it by an exception.
  // The sessions stay to be filled, as the second attempt proves.
  EXPECT_EQ(Message([&] { evenements->SurEvenementImpactantSessions(TypeEventImpactantSession::EIS_ChargementBase); }),
            u"Pas prêt encore ?"_qs);
  remplisseur->pret = true;
  // The same event, sent again once the filler is ready, fills the two waiting sessions in the
  // order of their creation.
  evenements->SurEvenementImpactantSessions(TypeEventImpactantSession::EIS_ChargementBase);
  EXPECT_EQ(Journal(), u"rempli 1, rempli 2"_qs);
  // Sections and switches also come through the notifier.
  gestion->CreerSessionApplicative();
  // Sets a known starting point, session 1 at level 0, which leaving the section must bring back.
  gestion->ChangerSessionCourante(gestion->GetSession(Id(1)).get(), 0);
  Journal();
  TypeContexteImpersonnalisation contexte;
  evenements->EntrerSectionImpersonnalisationEnTantQueApp(contexte);
  evenements->SortirSectionImpersonnalisation(contexte);
  evenements->BasculerSurLaSessionApplicative();
  EXPECT_EQ(Journal(), u"courante app/-1, courante 1/0, courante app/-1"_qs);
}

TEST_F(GestionSessionsTest, ActionsPuisFermetureDesSessionsDUnInterlocuteur) {
  AvecInstanciateur(0x0F);
  Client(1, false);
  Client(2, false);
  // Has another peer, so it must remain after the sessions of Id(100) are closed.
  gestion->CreerSessionClientHttp(Id(3), Id(101), nullptr, 3, TypeStatutConnexion::AutoriseModif, 0, 3, 4, false,
                                  u"E"_qs);
  Journal();
  // Writes to the same journal as the notifications, which makes the order between an action and
  // the closure visible.
  struct TAction : TObjetInterfacable, IActionSurSession {
    explicit TAction(QStringList* j) : TObjetInterfacable(true), journal(j) {}
    void AgirSurSession(ISessionUtilisateur* s) override { journal->append(u"action "_qs + NomSession(s)); }
    bool GetInterface(const TGUID& iid, void** objet) override {
      return RepondreInterfaces<IActionSurSession>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
    }
    QStringList* journal;
  };
  // The action runs on each session just before its closure, one session after the other, and not
  // as a pass of actions followed by a pass of closures. The result lists the tokens closed.
  const std::vector<TGUID> fermees =
      gestion->FermerSessionsInterlocuteur(Id(100), nullptr, {IPtr<IActionSurSession>(Creer<TAction>(&journal))});
  EXPECT_EQ(fermees, (std::vector<TGUID>{Id(1), Id(2)}));
  EXPECT_EQ(Journal(), u"action 1, fermeture 1, action 2, fermeture 2"_qs);
  EXPECT_EQ(gestion->GetSessions(0xFF).size(), 1u);
}

// A disconnection manager that writes what it is asked.
class TGestionDeconnexionsEssai : public TObjetInterfacable, public IGestionDeconnexions {
 public:
  TGestionDeconnexionsEssai() : TObjetInterfacable(true) {}
  // Keeps the reason as received, since the test checks its wording and that the token does not
  // appear in it.
  void AjouterReferenceInterlocuteur(const TGUID& id, IInterlocuteur*, const QString& raison) override {
    appels.append(u"ajout "_qs + id.ToString() + u' ' + raison);
  }
  void LibererReferenceInterlocuteur(const TGUID& id, const TGUID&, const QString& raison) override {
    appels.append(u"libération "_qs + id.ToString() + u' ' + raison);
  }
  // Returns the same object on each call, so the test can count the manager's subscriptions and
  // send it events.
  IPtr<IInvocateurMultiple> GetInvocateurAbonnes() override { return invocateur; }
  QStringList appels;
  IPtr<IInvocateurMultiple> invocateur = TInvocateurMultiple::Creer<IAbonneDeconnexions>(geiAbandonner);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionDeconnexions>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(GestionSessionsTest, DeconnexionsEtRaisonsSansLeJeton) {
  const IPtr<TGestionDeconnexionsEssai> deconnexions(Creer<TGestionDeconnexionsEssai>());
  {
    // The inner block limits the manager's life, so that the end of its subscription can be
    // checked after it.
    const IPtr<TGestionSessionsUtilisateurs> g(Creer<TGestionSessionsUtilisateurs>(
        identite.get(), CreerGestionSessionCourante().get(), notifieur.get(), nullptr,
        std::vector<IPtr<IAbonneGestionCachesSessions>>{}, deconnexions.get(), nullptr));
    EXPECT_EQ(deconnexions->invocateur->NombreAbonnes(), 1);
    g->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurEssai>(0x0F)).get());
    // A real peer is passed here, where most tests pass null: taking and releasing a reference to
    // it is what this test follows.
    const IPtr<IInterlocuteur> pair(Creer<TInterlocuteur>(0, nullptr, TDocumentDom(), false));
    constexpr TGUID jeton = TGUID::Parse("{C0FFEE00-1234-4ABC-8DEF-0123456789AB}");
    g->CreerSessionClientExecutable(POV_VELMO, GAI_Client, TypeVersion{1}, u"p"_qs, false, TGUID(), false, jeton,
                                    Id(100), pair.get(), 3, TypeStatutConnexion::AutoriseModif, 0, 1, 0,
                                    TypeModeDeLogin::ML_ModeAdministratif, false);
    // Moves the session from peer 100 to peer 101 and takes a reference on the new one. The repeat
    // from 100 to 102 finds no session on 100 any more and must add nothing to the list.
    g->PartagerJeton(Id(100), Id(101), pair.get(), jeton);
    g->PartagerJeton(Id(100), Id(102), pair.get(), jeton);  // no longer on Id(100): nothing
    // Removing the image of peer 101 closes the session it now holds, which gives the last entry,
    // a release for 101.
    InvocateurDe<IAbonneDeconnexions>(deconnexions->invocateur)
        ->SurSuppressionIdentifiantImageClient(Id(101), pair.get());
    // The reasons name the session by this reference of eight characters.
    const QString reference = ReferenceSession(jeton);
    EXPECT_EQ(reference.size(), 8);
    EXPECT_EQ(deconnexions->appels,
              (QStringList{
                  u"ajout "_qs + Id(100).ToString() +
                      u" pour TGestionSessionsUtilisateurs (suite à une création de la session "_qs + reference + u')',
                  u"ajout "_qs + Id(101).ToString() +
                      u" pour TGestionSessionsUtilisateurs (suite au partage du jeton "_qs + reference + u')',
                  u"libération "_qs + Id(101).ToString() +
                      u" pour TGestionSessionsUtilisateurs suite à la fermeture de la session "_qs + reference}));
    // Searches for the first group of the token in either case, as the expected texts alone would
    // not notice a reference that happened to repeat it.
    for (const QString& appel : deconnexions->appels) EXPECT_FALSE(appel.contains(u"C0FFEE00"_qs, Qt::CaseInsensitive));
    EXPECT_EQ(g->GetSession(jeton), nullptr);
    pair->SetConnecte(false);
  }
  // The manager subscribed in its constructor and has to withdraw on destruction, or the invoker
  // would keep calling an object that is gone.
  EXPECT_EQ(deconnexions->invocateur->NombreAbonnes(), 0);
}

// Losing the image of a server closes the sessions of that peer and also the API session, which
// was created with no peer. The application session stays. Clients go first: session 3 is closed
// before 5, although 5 was created earlier.
TEST_F(GestionSessionsTest, ImageServeurSupprimeeFermeLesSessionsClientsEtApi) {
  const IPtr<TGestionDeconnexionsEssai> deconnexions(Creer<TGestionDeconnexionsEssai>());
  // Shares the fixture's notifier, so its closures reach the same journal.
  const IPtr<TGestionSessionsUtilisateurs> g(Creer<TGestionSessionsUtilisateurs>(
      identite.get(), courante.get(), notifieur.get(), nullptr, std::vector<IPtr<IAbonneGestionCachesSessions>>{},
      deconnexions.get(), nullptr));
  g->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurEssai>(0x0F)).get());
  g->CreerSessionApplicative();
  g->CreerSessionApi(Id(5), 0, 5, {});
  g->CreerSessionClientHttp(Id(3), Id(101), nullptr, 3, TypeStatutConnexion::AutoriseModif, 0, 3, 4, false, u"E"_qs);
  Journal();
  InvocateurDe<IAbonneDeconnexions>(deconnexions->invocateur)->SurSuppressionIdentifiantImageServeur(Id(101));
  EXPECT_EQ(Journal(), u"fermeture 3, fermeture 5"_qs);
  EXPECT_EQ(g->GetSessions(0xFF).size(), 1u);
}

// Tells what the cache manager says to it.
class TAbonneCachesEssai : public TObjetInterfacable, public IAbonneGestionCachesSessions {
 public:
  explicit TAbonneCachesEssai(QStringList* journal) : TObjetInterfacable(true), FJournal(journal) {}
  // Holds a counted reference to the cache manager until it is told null; the destruction test
  // checks that this happens.
  void SetGestionCaches(IGestionCachesSessionsUtilisateurs* g) override {
    gestion = g;
    FJournal->append(g ? u"gestion"_qs : u"gestion nil"_qs);
  }
  void SetActif(bool actif) override { FJournal->append(actif ? u"actif"_qs : u"inactif"_qs); }
  IPtr<IGestionCachesSessionsUtilisateurs> gestion;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneGestionCachesSessions>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* FJournal;
};

// A folder provider whose data folder is a temporary folder.
class TDossiersEssai : public TObjetInterfacable, public IDossierSpecial {
 public:
  explicit TDossiersEssai(QString dossier) : TObjetInterfacable(true), FDossier(std::move(dossier)) {}
  // The arguments are ignored: whatever folder is asked for, the answer is the one given at
  // construction.
  QString Dossier(uint8_t, TypeNiveauDossierSpecial, uint8_t, const QString&) override { return FDossier; }
  QString DossierApplication(const QString&, uint8_t, TypeNiveauDossierSpecial, uint8_t, const QString&) override {
    return FDossier;
  }
  QString DossierContexte(IContexteExecution*) override { return FDossier; }
  QString DossierCourant() override { return FDossier; }
  bool SetDossierCourant(const QString&) override { return true; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IDossierSpecial>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString FDossier;
};

TEST_F(GestionSessionsTest, CachesEtTraceDeLaCreationALaDestruction) {
  // Declared before the manager's block, so the folder is removed only after the manager and its
  // trace file are gone.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QStringList appels;
  const IPtr<TAbonneCachesEssai> abonne(Creer<TAbonneCachesEssai>(&appels));
  int liberations = 0;
  {
    // The manager gets one cache subscriber and a folder provider, the two dependencies whose
    // whole life this test follows.
    const IPtr<TGestionSessionsUtilisateurs> g(Creer<TGestionSessionsUtilisateurs>(
        identite.get(), CreerGestionSessionCourante().get(), notifieur.get(), nullptr,
        std::vector<IPtr<IAbonneGestionCachesSessions>>{IPtr<IAbonneGestionCachesSessions>(abonne.get())}, nullptr,
        IPtr<IDossierSpecial>(Creer<TDossiersEssai>(dossier.path() + u'/')).get()));
    // Both calls come from the constructor, in this order: the subscriber is made active before it
    // is given the cache manager.
    EXPECT_EQ(appels, (QStringList{u"actif"_qs, u"gestion"_qs}));
    // A trace exists here; the fixture's manager, checked at the end, has none.
    ASSERT_NE(g->Trace(), nullptr);
    EXPECT_EQ(g->Trace()->NomTrace(), u"DebugSessions"_qs);
    // The slash added to the temporary path ends the folder's name, to which the manager appends
    // its own subfolders and file.
    EXPECT_EQ(g->Trace()->NomFichier(), dossier.path() + u"/Journaux/SessionsUtilisateurs/Sessions.traces"_qs);
    // The counter is passed down so that the release of the identity can be seen once the block
    // has ended.
    g->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurEssai>(0x0F, &liberations)).get());
    const auto un = g->CreerSessionClientExecutable(
        POV_VELMO, GAI_Client, TypeVersion{1}, u"p"_qs, false, TGUID(), false, Id(1), Id(100), nullptr, 3,
        TypeStatutConnexion::AutoriseModif, 0, 1, 0, TypeModeDeLogin::ML_ModeAdministratif, false);
    // Clearing the caches through the subscriber's reference reaches the identity of the
    // registered session, once.
    abonne->gestion->ViderCachesSessions();
    EXPECT_EQ(static_cast<TQuiEssai*>(un->GetQui())->vidages, 1);
    // Drops the two construction calls, so that what follows belongs to the destruction alone.
    appels.clear();
  }
  // The sessions were released, not closed.
  EXPECT_EQ(appels, (QStringList{u"inactif"_qs, u"gestion nil"_qs}));
  // The local pointer and the manager both end with the block; a count of one shows that no other
  // reference kept the identity alive and that it was freed once.
  EXPECT_EQ(liberations, 1);
  EXPECT_EQ(abonne->gestion, nullptr);
  EXPECT_EQ(gestion->Trace(), nullptr);
}

}  // namespace
}  // namespace orvane
