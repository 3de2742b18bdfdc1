/*
 * Tests user sessions and what hangs off them: extensions, impersonation stack, fillers,
 * administration rights, API rights, client information and display labels. Most session tests
 * build their subject through one factory helper, which gives each session the same identifiers,
 * parameters and test identity, then drive it through its interface. Fillers act while the session
 * is created or later on TerminerRemplissage, and write to a journal the test reads back. Rights
 * are stored as session extensions, and the rights checks reach them through the current session.
 * Counters passed to the test identity show when a session lets go of what it owns.
 */
#include "sessions/session_utilisateur.h"

#include "application/demarrage/droit_ecriture_dossier.h"
#include "sessions/droits_administration.h"
#include "sessions/informations_session.h"
#include "sessions/session_courante.h"
#include "sessions/tests/sessions_essai.h"
#include "sessions/vocabulaire_sessions.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::sessions::TQuiEssai;
using test::sessions::TRemplisseurEssai;

const TypeParametresSession kParametres{3, TypeStatutConnexion::AutoriseConsult, 0, 12, 0};

// Each call builds an independent open session with session id Id(1), interlocutor Id(9) and user
// 12. Fillers run inside this call, so their flags must be set beforehand and an exception from
// one comes out of here. When given, liberations must outlive the session, since the identity
// writes to it on release.
IPtr<ISessionUtilisateur> Session(const std::vector<IPtr<IRemplisseurSessionUtilisateur>>& remplisseurs = {},
                                  int* liberations = nullptr) {
  return TSessionUtilisateur::Creer(GS_ClientExecutable, test::sessions::Id(1), {}, test::sessions::Id(9),
                                    Creer<TQuiEssai>(12u, liberations), kParametres, remplisseurs);
}

IPtr<IDroitAdministrationServeur> Droit(int32_t droits) {
  return IPtr<IDroitAdministrationServeur>(Creer<TDroitAdministrationServeur>(droits));
}

// One row per operation, so the same lambda can be run on an open session and then on a closed
// one.
struct OperationSession {
  const char* nom;
  bool verifie;  // raises "Session invalide" once the session is closed
  std::function<void(ISessionUtilisateur*)> appel;
};

TEST(SessionUtilisateur, UneSessionFermeeRefuseLesOperationsQuiVerifient) {
  const std::vector<OperationSession> operations = {
      {"GetGenre", true, [](ISessionUtilisateur* s) { s->GetGenre(); }},
      {"GetIdSession", true, [](ISessionUtilisateur* s) { s->GetIdSession(); }},
      {"GetIdInterlocuteur", true, [](ISessionUtilisateur* s) { s->GetIdInterlocuteur(); }},
      {"SetIdInterlocuteur", true, [](ISessionUtilisateur* s) { s->SetIdInterlocuteur(TGUID()); }},
      {"GetHeureCreation", true, [](ISessionUtilisateur* s) { s->GetHeureCreation(); }},
      {"AjouterExtensionPermanente", true,
       [](ISessionUtilisateur* s) { s->AjouterExtensionPermanente(IDroitAdministrationServeur::IID, Droit(1)); }},
      {"AjouterExtensionTemporaire", true,
       [](ISessionUtilisateur* s) { s->AjouterExtensionTemporaire(IDroitAdministrationServeur::IID, Droit(1)); }},
      {"SupprimerExtensionTemporaire", true,
       [](ISessionUtilisateur* s) { s->SupprimerExtensionTemporaire(IDroitAdministrationServeur::IID); }},
      {"GetExtensionsPermanentes", true, [](ISessionUtilisateur* s) { s->GetExtensionsPermanentes(); }},
      {"GetExtensionsTemporaires", true, [](ISessionUtilisateur* s) { s->GetExtensionsTemporaires(); }},
      {"GetParametres", true, [](ISessionUtilisateur* s) { s->GetParametres(); }},
      {"GetObjets", true, [](ISessionUtilisateur* s) { s->GetObjets(); }},
      {"ConnaitExtension", true, [](ISessionUtilisateur* s) { s->ConnaitExtension(IDroitsApi::IID); }},
      {"TryGetExtension", true,
       [](ISessionUtilisateur* s) {
         // The interface to look for is deduced from the type of this pointer. On a closed session
         // the lookup must raise rather than just report that nothing was found.
         IPtr<IDroitsApi> d;
         s->TryGetExtension(d);
       }},
      {"GetQui", false, [](ISessionUtilisateur* s) { EXPECT_EQ(s->GetQui()->GetIdentUtilisateur(), 12u); }},
      {"ViderCachesQui", false, [](ISessionUtilisateur* s) { s->ViderCachesQui(); }},
      {"ViderExtensionsTemporaires", false, [](ISessionUtilisateur* s) { s->ViderExtensionsTemporaires(); }},
      {"TerminerRemplissage", false, [](ISessionUtilisateur* s) { s->TerminerRemplissage(); }},
      {"Pile", false,
       [](ISessionUtilisateur* s) {
         s->EmpilerSession(s);
         EXPECT_EQ(s->GetNiveauImpersonnalisation(), 1);
         // Popping undoes the push, so the second run, after closure, again sees level 1 instead
         // of 2.
         EXPECT_EQ(s->DepilerSession().get(), s);
       }},
  };
  for (const OperationSession& op : operations) {
    SCOPED_TRACE(op.nom);
    // A fresh session per row is needed because Invalider closes it, and extensions added by one
    // row must not reach the next.
    const IPtr<ISessionUtilisateur> session = Session();
    EXPECT_NO_THROW(op.appel(session.get()));
    session->Invalider();
    if (op.verifie) {
      // The message is compared, not just the fact of a throw. This matters for
      // AjouterExtensionPermanente: its second run repeats a key already added, and "Session
      // invalide" must win over the duplicate key error.
      try {
        op.appel(session.get());
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Session invalide"_qs);
      }
    } else {
      EXPECT_NO_THROW(op.appel(session.get()));
    }
  }
}

TEST(SessionUtilisateur, ValeursDeCreationEtIdentiteLibereeAvecLaSession) {
  int liberations = 0;
  IPtr<ISessionUtilisateur> session = Session({}, &liberations);
  EXPECT_EQ(session->GetGenre(), GS_ClientExecutable);
  EXPECT_EQ(session->GetIdSession(), test::sessions::Id(1));
  EXPECT_EQ(session->GetIdInterlocuteur(), test::sessions::Id(9));
  EXPECT_EQ(session->GetParametres(), kParametres);
  // The creation time comes from the clock, so only a lower bound can be checked.
  EXPECT_GT(session->GetHeureCreation(), 40000.0);
  session->ViderCachesQui();
  // The downcast is valid because Session() always supplies a TQuiEssai. The count of 1 shows that
  // the session forwards the cache clearing to its identity exactly once.
  EXPECT_EQ(static_cast<TQuiEssai*>(session->GetQui())->vidages, 1);
  // This drops the last reference to the session, which must in turn release the identity; the
  // counter goes from 0 to 1.
  session = nullptr;
  EXPECT_EQ(liberations, 1);
}

// Both lists may hold the same interface at once. Lookup then returns the temporary entry, which
// hides the permanent one without replacing it.
TEST(SessionUtilisateur, ExtensionsTemporairesAvantLesPermanentes) {
  const IPtr<ISessionUtilisateur> session = Session();
  const auto permanent = Droit(kDroitsSuperAdministrateur);
  const auto temporaire = Droit(kDroitsAdminPremiereConnexion);
  session->AjouterExtensionPermanente(IDroitAdministrationServeur::IID, permanent);
  session->AjouterExtensionTemporaire(IDroitAdministrationServeur::IID, temporaire);
  IPtr<IDroitAdministrationServeur> trouve;
  ASSERT_TRUE(session->TryGetExtension(trouve));
  EXPECT_EQ(trouve, temporaire);
  // The permanent list refuses a second entry for the same interface, and the refused add leaves
  // the first in place, as the lookup after the temporary list is emptied confirms.
  EXPECT_THROW(session->AjouterExtensionPermanente(IDroitAdministrationServeur::IID, temporaire), EListError);

  session->ViderExtensionsTemporaires();
  // trouve still holds the temporary right here, so the next comparison also proves that a
  // successful lookup overwrites its output.
  ASSERT_TRUE(session->TryGetExtension(trouve));
  EXPECT_EQ(trouve, permanent);
  EXPECT_TRUE(session->ConnaitExtension(IDroitAdministrationServeur::IID));
  EXPECT_FALSE(session->ConnaitExtension(IDroitsApi::IID));
  IPtr<IDroitsApi> absent;
  EXPECT_FALSE(session->TryGetExtension(absent));
}

// Sessions come back last in, first out: after pushing a then b the level is 2, and pops give b,
// a, then null. Popping an empty stack is allowed and leaves the level at 0 rather than taking it
// below.
TEST(SessionUtilisateur, PileDImpersonnalisation) {
  const IPtr<ISessionUtilisateur> session = Session();
  const IPtr<ISessionUtilisateur> a = Session();
  const IPtr<ISessionUtilisateur> b = Session();
  EXPECT_EQ(session->DepilerSession(), nullptr);
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 0);
  session->EmpilerSession(a.get());
  session->EmpilerSession(b.get());
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 2);
  EXPECT_EQ(session->DepilerSession(), b);
  EXPECT_EQ(session->DepilerSession(), a);
  EXPECT_EQ(session->DepilerSession(), nullptr);
  EXPECT_EQ(session->GetNiveauImpersonnalisation(), 0);
}

struct CasRemplisseur {
  const char* nom;
  bool concerne;
  bool pret;
  const char* aLaCreation;    // journal after creation
  const char* aLaCompletion;  // journal after TerminerRemplissage
};

TEST(SessionUtilisateur, RemplisseursALaCreationEtALaCompletion) {
  const CasRemplisseur cas[] = {
      {"pret", true, true, "rempli 12", "rempli 12"},
      {"pas pret: garde", true, false, "", "rempli 12"},
      {"non concerne: ni lance ni garde", false, false, "", ""},
  };
  for (const CasRemplisseur& c : cas) {
    SCOPED_TRACE(c.nom);
    QStringList journal;
    const IPtr<TRemplisseurEssai> remplisseur(Creer<TRemplisseurEssai>(&journal));
    remplisseur->concerne = c.concerne;
    remplisseur->pret = c.pret;
    // The filler is shared: the test keeps its own reference so it can change the flags after the
    // session has taken the list.
    const IPtr<ISessionUtilisateur> session = Session({IPtr<IRemplisseurSessionUtilisateur>(remplisseur.get())});
    EXPECT_EQ(journal.join(u','), QString::fromUtf8(c.aLaCreation));
    // Completion raises if a kept filler is still not ready, so readiness is granted first.
    // Clearing the journal then separates what completion writes from what creation wrote.
    remplisseur->pret = true;
    journal.clear();
    session->TerminerRemplissage();
    session->TerminerRemplissage();  // the pending list is empty once run
    // Only a filler that was concerned but not ready is kept for completion. One already run at
    // creation must not run twice, so its expected journal is empty here.
    const QString attendu = c.concerne && !c.pret ? QString::fromUtf8(c.aLaCompletion) : QString();
    EXPECT_EQ(journal.join(u','), attendu);
  }
}

// A failed completion is not partly recorded: fillers that succeeded before the failure run again
// on the next attempt. A filler must therefore tolerate being run more than once.
TEST(SessionUtilisateur, CompletionQuiEchoueGardeLaListe) {
  QStringList journal;
  const IPtr<TRemplisseurEssai> premier(Creer<TRemplisseurEssai>(&journal, u"premier"_qs));
  const IPtr<TRemplisseurEssai> second(Creer<TRemplisseurEssai>(&journal, u"second"_qs));
  premier->pret = false;
  second->pret = false;
  const IPtr<ISessionUtilisateur> session = Session(
      {IPtr<IRemplisseurSessionUtilisateur>(premier.get()), IPtr<IRemplisseurSessionUtilisateur>(second.get())});
  // Only the first becomes ready, so the failure occurs after it has already written "premier 12"
  // and before the second writes anything.
  premier->pret = true;
  try {
    session->TerminerRemplissage();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Pas prêt encore ?"_qs);
  }
  second->pret = true;
  session->TerminerRemplissage();
  // The first ran again: the list was kept whole.
  EXPECT_EQ(journal.join(u','), u"premier 12,premier 12,second 12"_qs);
}

TEST(SessionUtilisateur, RemplisseurQuiEchoueALaCreationLibereLaSession) {
  QStringList journal;
  const IPtr<TRemplisseurEssai> remplisseur(Creer<TRemplisseurEssai>(&journal));
  remplisseur->echec = true;
  int liberations = 0;
  // No session is returned to the caller, yet the identity is released once, so a failed creation
  // leaks nothing.
  EXPECT_THROW(Session({IPtr<IRemplisseurSessionUtilisateur>(remplisseur.get())}, &liberations), Exception);
  EXPECT_EQ(liberations, 1);
}

TEST(DroitsAdministration, BitsDesDroits) {
  struct Cas {
    int32_t droits;
    // Indexed from 0 for rights numbered from 1: attendus[3] is the answer expected from
    // PossedeDroit4.
    bool attendus[5];
  };
  const Cas cas[] = {
      {kDroitsSuperAdministrateur, {true, true, true, true, false}},
      {kDroitsAdminPremiereConnexion, {false, false, false, true, true}},
      {0, {false, false, false, false, false}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.droits);
    const auto d = Droit(c.droits);
    const bool lus[5] = {d->PossedeDroit1(), d->PossedeDroit2(), d->PossedeDroit3(), d->PossedeDroit4(),
                         d->PossedeDroit5()};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lus[i], c.attendus[i]) << "droit " << i + 1;
  }
  const IPtr<TDroitAdministrationServeurSuperAdministrateur> super(
      Creer<TDroitAdministrationServeurSuperAdministrateur>());
  // 15 is 1 + 2 + 4 + 8, four bits set, obtained without passing a mask to the constructor.
  EXPECT_EQ(super->Droits(), 15);
}

TEST(DroitsAdministration, DroitDeLaSessionCourante) {
  const auto courante = CreerGestionSessionCourante();
  // A read view of the same object: sessions set through courante are seen through lecture.
  const auto lecture = Interroger<IAccesseurLectureSessionCourante>(courante);
  // Turns the outcome into text: an empty string when the right is granted, otherwise the message
  // of the exception.
  const auto exiger = [&] {
    try {
      ExigerDroitAdministrationServeur(lecture.get(), DAS_ArretServeur);
      return QString();
    } catch (const Exception& e) {
      return e.Message();
    }
  };
  // No current session, then a session without rights, count as not granted.
  EXPECT_FALSE(PossedeDroitAdministrationServeur(lecture.get(), DAS_ArretServeur));
  EXPECT_EQ(exiger(), SDroitsInsuffisants.Charger());
  const IPtr<ISessionUtilisateur> session = Session();
  courante->SetSessionCourante(session.get());
  EXPECT_EQ(exiger(), SDroitsInsuffisants.Charger());
  // The right is added after the session became current and takes effect at once, so rights are
  // looked up on each check rather than captured by SetSessionCourante.
  session->AjouterExtensionPermanente(IDroitAdministrationServeur::IID, Droit(kDroitsSuperAdministrateur));
  EXPECT_EQ(exiger(), QString());
  EXPECT_FALSE(PossedeDroitAdministrationServeur(lecture.get(), DAS_Droit5));
}

// The set is copied both ways: clearing the source after creation, or clearing a set that was
// returned, leaves the two stored rights intact.
TEST(DroitsAdministration, DroitsApiCopies) {
  TypeEnsemble<QString> droits{u"lire"_qs, u"ecrire"_qs};
  const IPtr<IDroitsApi> api = CreerDroitsApi(droits);
  droits.Clear();
  TypeEnsemble<QString> lus = api->GetDroits();
  EXPECT_EQ(lus.Count(), 2);
  lus.Clear();
  EXPECT_EQ(api->GetDroits().Count(), 2);
}

// Setting the gateway identifier is the only change between the two reads, and it alone turns the
// direct connection flag from false to true.
TEST(InformationsSession, LaPasserelleRendLaConnexionDirecte) {
  const IPtr<IInformationsSessionClientExecutable> info(Creer<TInformationsSessionClientExecutable>(
      POV_VELMO, GAI_Client, TypeVersion{2024, 1}, TypeModeDeLogin::ML_ModeEnseignant, u"poste"_qs, false, TGUID()));
  EXPECT_FALSE(info->GetConnexionDirecte());
  info->SetIdentifiantPasserelle(test::sessions::Id(4));
  EXPECT_TRUE(info->GetConnexionDirecte());
  EXPECT_EQ(info->GetIdentifiantPasserelle(), test::sessions::Id(4));
}

TEST(VocabulaireSessions, Libelles) {
  const std::pair<uint8_t, const char*> modes[] = {
      {0, "Administratif"}, {1, "Enseignant"}, {2, "Vie Scolaire"}, {3, "???"}, {255, "???"}};
  for (const auto& [valeur, libelle] : modes)
    EXPECT_EQ(LibelleModeDeLogin(static_cast<TypeModeDeLogin>(valeur)), QString::fromUtf8(libelle)) << int(valeur);
  const std::pair<uint8_t, const char*> statuts[] = {{0, "Connecté en modification"}, {1, "Connecté en modification"},
                                                     {2, "Connecté en consultation"}, {3, "Connexion en cours"},
                                                     {6, "Connexion en cours"},       {8, "Connexion en cours"},
                                                     {200, "Connexion en cours"}};
  // Unlike modes, an unknown status such as 200 has no marker of its own and falls back to
  // "Connexion en cours".
  for (const auto& [valeur, libelle] : statuts)
    EXPECT_EQ(LibelleStatutConnexion(static_cast<TypeStatutConnexion>(valeur)), QString::fromUtf8(libelle))
        << int(valeur);
  // Pins the numeric values, so inserting or reordering enumerators ahead of these fails here.
  EXPECT_EQ(static_cast<int>(TypeStatutConnexion::DemandeAdmin), 8);
  EXPECT_EQ(static_cast<int>(TypeGenreEspace::Mobile_PrimDirection), 38);
}

}  // namespace
}  // namespace orvane
