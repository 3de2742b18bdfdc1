#include "console/serveurs/creation_session_utilisateur.h"

#include "application/identite/document_information.h"
#include "application/identite/information_application_programme.h"
#include "application/skin/objet_affichage.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "contrats/authentification_contrat.h"
#include "foundation/systeme/attente_application.h"
#include "sessions/authentification_client.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/informations_session.h"
#include "sessions/donnees_annexes_session.h"
#include "sessions/instanciateurs_admin_serveur.h"
#include "sessions/qui.h"
#include "testing/application_essai.h"
#include "testing/condition_essai.h"
#include "testing/dialogues_authentification_essai.h"
#include "testing/modele_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/service_authentification_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace orvane {
namespace {

// The server's authentication services as the job and the logout use them:
// BaseUtilisateursPrete answers Etat or raises; the login's first step
// records its call and refuses, so that a re-login shows without going on.
class TAuthentificationEssai : public TObjetInterfacable,
                               public IServiceASAuthentification,
                               public IServiceASAuthentificationAsync {
 public:
  TAuthentificationEssai() : TObjetInterfacable(true) {}

  TypeOctetsAuthentification AuthentificationNecessaire(bool, TypeOctetsAuthentification&) override { return {}; }
  TypeOctetsAuthentification InitialiserLogin() override {
    Appels << u"InitialiserLogin"_qs;
    return {};
  }
  TypeReponseIdentificationUtilisateur IdentifierUtilisateur(TypeOctetsAuthentification&,
                                                             const TypeOctetsAuthentification&) override {
    throw Exception(u"inattendu"_qs);
  }
  TypeOctetsAuthentification AuthentifierUtilisateur(TypeOctetsAuthentification&,
                                                     const TypeOctetsAuthentification&) override {
    throw Exception(u"inattendu"_qs);
  }
  bool SeLoguer(const TypeOctetsAuthentification&, TGUID&, QString&) override { throw Exception(u"inattendu"_qs); }
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override {
    return TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
  }
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override {
    // The call is recorded before the raise, so a call that fails still leaves its trace in
    // Appels.
    Appels << u"BaseUtilisateursPrete"_qs;
    if (Leve) throw Exception(u"Délai d'attente dépassé"_qs);
    return Etat;
  }
  void SeDeloguer() override { Appels << u"SeDeloguer"_qs; }

  // Ready by default: a test that changes nothing gets the confirmation at the first turn.
  TypeEtatBaseUtilisateurPrete Etat = TypeEtatBaseUtilisateurPrete::EBUP_Prete;
  bool Leve = false;
  QStringList Appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // One object answers for both service interfaces, so calls made through either end up in the
    // same Appels list, in call order.
    return RepondreInterfaces<IServiceASAuthentification, IServiceASAuthentificationAsync>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A product model with the administrators' session instantiators and the
// session-creation object, as the product's model has them. With Services
// set, the server's services are looked up there (RechercheLeve: the
// look-up raises); otherwise on the connected interlocutor.
class TModeleSessionEssai : public test::TModeleProduitMinimalEssai {
 public:
  explicit TModeleSessionEssai(const TypeParametresSignale& p) : TModeleProduitMinimalEssai(p) {
    // Built in the body because it needs the session manager that the base class provides. The
    // pointer is raw: the model owns the object and frees it in BeforeDestruction.
    Creation = Creer<TGestionCreationSessionUtilisateur>(this, GestionSessions(), p.Traitements.get());
  }
  void EnregistrerInstanciateursSession() override {
    // Two pairs are registered, each an instantiator with its filler: one for the ordinary
    // administrator, one for the first connection. A user that neither instantiator accepts gets
    // no session, which the third row of the login test relies on. Each temporary IPtr keeps its
    // object alive for the duration of the call.
    FGestionSessions->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifAS>()).get());
    FGestionSessions->AjouterRemplisseur(
        IPtr<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifAS>()).get());
    FGestionSessions->AjouterInstanciateurQui(
        IPtr<IInstanciateurQui>(Creer<TInstanciateurQuiAdminServeurPremiereConnexion>()).get());
    FGestionSessions->AjouterRemplisseur(
        IPtr<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdminServeurPremiereConnexion>()).get());
  }
  IPtr<IParametresServicesNT> CreerParametresServiceWindows() override { return nullptr; }
  bool TryGetServiceDeGuid(const TGUID& guid, void** service) override {
    // Without Services the base class looks the service up; the test against the TCP server works
    // that way. With it, the order matters: the output is cleared first, then RechercheLeve
    // raises, then Absent answers false without asking Services, so a failed look-up leaves a null
    // pointer.
    if (!Services) return TModeleProduitMinimalEssai::TryGetServiceDeGuid(guid, service);
    *service = nullptr;
    if (RechercheLeve) throw Exception(u"Service non recensé"_qs);
    return !Absent && Services->QueryInterface(guid, service) == 0;
  }

  TGestionCreationSessionUtilisateur* Creation = nullptr;
  IPtr<TAuthentificationEssai> Services;
  bool Absent = false;
  bool RechercheLeve = false;

 protected:
  void BeforeDestruction() override {
    // Freed before the base class tears down, since the object was built on this model and its
    // session manager.
    FreeAndNil(Creation);
    TModeleProduitMinimalEssai::BeforeDestruction();
  }
};

class CreationSessionUtilisateur : public testing::Test {
 protected:
  CreationSessionUtilisateur() {
    FTraitements = Creer<TGestionTraitementDiffere>();
    FConsole = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                              InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
  }
  ~CreationSessionUtilisateur() override {
    // The interlocutors are marked disconnected first, then the jobs still queued are dropped
    // while the other members of the fixture exist; the members themselves are destroyed only
    // after this body.
    for (const IPtr<IInterlocuteur>& i : FInterlocuteurs) i->SetConnecte(false);
    FTraitements->Vider();
  }

  // Without a factory the model has no way to connect by itself and the test hands it an
  // interlocutor. Every model built here shares the fixture's job list, console identity and wait
  // object.
  IPtr<TModeleSessionEssai> Modele(IInstanciateurPointDAttache* fabrique = nullptr) {
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.Traitements = FTraitements;
    p.InformationApplicationConsole = FConsole;
    p.Attente = FAttente;
    p.Local = true;
    p.FabriquePointDAttache = fabrique;
    p.DocumentInformation = ConstruireDocumentInformation(FConsole.get());
    return Creer<TModeleSessionEssai>(p);
  }
  // A model connected to a local stand-in of the server, unlocked, its
  // services those of the stand-in; the main-loop list emptied.
  IPtr<TModeleSessionEssai> ModeleConnecte() {
    IPtr<TModeleSessionEssai> modele = Modele();
    modele->Services = Creer<TAuthentificationEssai>();
    // Kept in the fixture so that a test can disconnect the model and later give it back the same
    // interlocutor through back(). A loop over cases adds one per case, and back() is then the one
    // of the current case.
    FInterlocuteurs.emplace_back(Creer<TInterlocuteur>(0x100, nullptr, TDocumentDom(), false));
    modele->SetInterlocuteurConnecte(FInterlocuteurs.back().get());
    modele->Verrouiller(false);
    // Runs whatever connecting and unlocking may have queued, so that the tests can expect exactly
    // 0 or 1 job after their own signal.
    Tourner();
    return modele;
  }
  // Runs the main-loop list until it is empty or holds only waiting jobs.
  void Tourner() {
    // A turn that leaves the count unchanged ends the loop. A job that completes takes it from 1
    // to 0 and the condition stops; a job that waits leaves it at 1 and the break stops after one
    // turn, so the job is asked once per call. A turn that removes one job and adds another also
    // counts as unchanged. The limit of 100 turns bounds the rest.
    for (int i = 0; i < 100 && FTraitements->Nombre(true) > 0; ++i) {
      const int32_t avant = FTraitements->Nombre(true);
      FTraitements->Service(true)->Traiter();
      if (FTraitements->Nombre(true) == avant) break;
    }
  }
  void Signaler(TGestionServeurAdministre* modele) {
    InvocateurDe<IAbonneEvenementLoginServeurAdministre>(modele->AbonnesLogin())->SurServeurBaseUtilisateursPret();
  }

  IPtr<TGestionTraitementDiffere> FTraitements;
  IPtr<IInformationApplication> FConsole;
  IPtr<IAttente> FAttente = Creer<TAttenteApplicationSansFenetre>();
  std::vector<IPtr<IInterlocuteur>> FInterlocuteurs;
};

// A login creates the console's session under the token, made current: an
// ordinary administrator gets rights 15, the server administrator of the
// first connection 24 (operations 4 and 5 only). A login that no
// instantiator accepts creates nothing.
TEST_F(CreationSessionUtilisateur, ALoginCreatesTheCurrentSessionUnderItsToken) {
  struct Cas {
    const char* nom;
    uint32_t utilisateur;
    std::optional<std::vector<bool>> droits;
  };
  // Element 0 stands for operation 1, element 4 for operation 5. Rights 15 = 1+2+4+8 give the
  // first four operations; 24 = 8+16 give the fourth and fifth. No vector means that the login
  // must create no session.
  const std::vector<Cas> cas = {
      {"administrateur", 7, std::vector<bool>{true, true, true, true, false}},
      {"première connexion", kIdentAdminPremiereConnexion, std::vector<bool>{false, false, false, true, true}},
      {"identifiant réservé", kIdentReserve, std::nullopt},
  };
  const TGUID jeton = TGUID::FromString(u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_qs);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new model for each case: the token is the same throughout, so a session left by an earlier
    // case would otherwise be found again.
    IPtr<TModeleSessionEssai> modele = ModeleConnecte();
    // The success is announced directly, with an empty encrypted login: only the reaction to the
    // event is under test, not the authentication.
    InvocateurDe<IAbonneEvenementLoginServeurAdministre>(modele->AbonnesLogin())
        ->SurReussiteLogin(TypeLoginChiffre(), jeton, c.utilisateur);
    IPtr<IDroitAdministrationServeur> droits;
    if (!c.droits) {
      EXPECT_FALSE(modele->TryGetDroits(droits));
      EXPECT_EQ(modele->GestionSessions()->GetSession(jeton), nullptr);
      // The checks below need a session, so a refused login ends its case here.
      continue;
    }
    const IPtr<ISessionUtilisateur> session = modele->GestionSessions()->GetSession(jeton);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetGenre(), GS_ClientExecutable);
    // Of the five parameters only the user's identifier changes from case to case. The parentheses
    // around the braced value keep its commas from being taken as separators of macro arguments.
    EXPECT_EQ(session->GetParametres(),
              (TypeParametresSession{3, TypeStatutConnexion::AutoriseModif, 0, c.utilisateur, 0}));
    IPtr<IInformationsSessionClientExecutable> informations;
    ASSERT_TRUE(session->TryGetExtension(informations));
    EXPECT_EQ(informations->GetModeDeLogin(), TypeModeDeLogin::ML_ModeAdministratif);
    // Product, kind of application and version must be those of FConsole, the identity given to
    // the model when it was built.
    EXPECT_EQ(informations->GetProduit(), POV_VELMO);
    EXPECT_EQ(informations->GetGenreApplication(), GAI_AdminServeurDonnees);
    EXPECT_EQ(informations->GetVersion(), FConsole->Version());
    EXPECT_TRUE(informations->GetNomPoste().isEmpty());
    EXPECT_FALSE(informations->GetConnexionDirecte());
    ASSERT_TRUE(modele->TryGetDroits(droits));
    EXPECT_EQ((std::vector<bool>{droits->PossedeDroit1(), droits->PossedeDroit2(), droits->PossedeDroit3(),
                                 droits->PossedeDroit4(), droits->PossedeDroit5()}),
              *c.droits);
    // The lock drops the sessions.
    modele->Verrouiller(true);
    EXPECT_EQ(modele->GestionSessions()->GetSession(jeton), nullptr);
  }
}

// Only a logout caused by the lock tells the server, when it offers the
// one-way logout.
TEST_F(CreationSessionUtilisateur, OnlyTheLockLogsTheUserOut) {
  IPtr<TModeleSessionEssai> modele = ModeleConnecte();
  // Held separately so that the recorded calls can be read without going through the model.
  IPtr<TAuthentificationEssai> services = modele->Services;
  // The argument false marks a logout that the lock did not cause, so no call may reach the
  // server.
  InvocateurDe<IAbonneEvenementLoginServeurAdministre>(modele->AbonnesLogin())->SurDeLogin(false);
  EXPECT_TRUE(services->Appels.isEmpty());
  modele->Verrouiller(true);
  EXPECT_EQ(services->Appels, QStringList{u"SeDeloguer"_qs});
  // Unlocked so that it can be locked a second time, now with a look-up that finds no service.
  // Appels is not cleared: the single entry expected below is the one from the first lock.
  modele->Verrouiller(false);
  modele->Absent = true;
  modele->Verrouiller(true);
  EXPECT_EQ(services->Appels, QStringList{u"SeDeloguer"_qs});
}

// The user base reported ready queues the completion on the main-loop list,
// unless the server is unreachable or the model locked; the job's fate at
// the next turn, and for one that waited, at the turn after the server
// answers EBUP_Prete.
TEST_F(CreationSessionUtilisateur, TheCompletionJobsFate) {
  enum Sort { Attend, Abandonne, Execute };
  struct Cas {
    const char* nom;
    // Applied after the job is queued and before the list turns, so it changes what the job finds
    // when it runs, not whether it is queued.
    std::function<void(TModeleSessionEssai&)> preparer;
    Sort sort;
  };
  const std::vector<Cas> cas = {
      {"prête", [](TModeleSessionEssai&) {}, Execute},
      {"en attente", [](TModeleSessionEssai& m) { m.Services->Etat = TypeEtatBaseUtilisateurPrete::EBUP_EnAttente; },
       Attend},
      {"non connectée",
       [](TModeleSessionEssai& m) { m.Services->Etat = TypeEtatBaseUtilisateurPrete::EBUP_NonConnecte; }, Abandonne},
      {"réponse inconnue",
       [](TModeleSessionEssai& m) { m.Services->Etat = static_cast<TypeEtatBaseUtilisateurPrete>(7); }, Abandonne},
      {"service absent", [](TModeleSessionEssai& m) { m.Absent = true; }, Attend},
      {"recherche qui lève", [](TModeleSessionEssai& m) { m.RechercheLeve = true; }, Attend},
      {"appel qui lève", [](TModeleSessionEssai& m) { m.Services->Leve = true; }, Attend},
      {"application terminée", [](TModeleSessionEssai&) { SignalerApplicationTerminee(); }, Abandonne},
      // Dropped once its model lost its connection, even when it is back.
      {"modèle déconnecté puis reconnecté",
       [this](TModeleSessionEssai& m) {
         m.SetInterlocuteurConnecte(nullptr);
         m.SetInterlocuteurConnecte(FInterlocuteurs.back().get());
         // The model ends connected and unlocked, just as before the signal, so only the break in
         // its connection can explain that the job is dropped.
         m.Verrouiller(false);
       },
       Abandonne},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<TModeleSessionEssai> modele = ModeleConnecte();
    modele->MemoriserIdentifiants(u"Dupont"_qs, u"juste"_qs);
    Signaler(modele.get());
    ASSERT_EQ(FTraitements->Nombre(true), 1);
    EXPECT_TRUE(FTraitements->EstEnAttente(QString()));
    c.preparer(*modele);
    Tourner();
    // The end-of-application signal takes no model and would outlast its case, so it is reset
    // after every turn, before the second turn of a waiting job and before the next case.
    RearmerApplicationTerminee();
    // InitialiserLogin is the first call of a login, so its presence in Appels is the sign that
    // the job went as far as logging in again.
    const bool reLogin = modele->Services->Appels.contains(u"InitialiserLogin"_qs);
    switch (c.sort) {
      case Execute:
        EXPECT_EQ(FTraitements->Nombre(true), 0);
        EXPECT_TRUE(reLogin);
        EXPECT_FALSE(modele->IdentifiantsMemorises());
        break;
      case Abandonne:
        EXPECT_EQ(FTraitements->Nombre(true), 0);
        EXPECT_FALSE(reLogin);
        EXPECT_TRUE(modele->IdentifiantsMemorises());
        break;
      case Attend:
        // The job is still queued and Tourner stopped because the count did not move. Every cause
        // of waiting is then lifted at once, whichever the case had set, and the second Tourner
        // must finish the same job without a new signal.
        EXPECT_EQ(FTraitements->Nombre(true), 1);
        EXPECT_FALSE(reLogin);
        // Asked again at the next turn: the server now confirms.
        modele->Absent = modele->RechercheLeve = modele->Services->Leve = false;
        modele->Services->Etat = TypeEtatBaseUtilisateurPrete::EBUP_Prete;
        Tourner();
        EXPECT_EQ(FTraitements->Nombre(true), 0);
        EXPECT_TRUE(modele->Services->Appels.contains(u"InitialiserLogin"_qs));
        break;
    }
  }
}

// Nothing is queued for a locked or unreachable model; a job whose model
// went does nothing.
TEST_F(CreationSessionUtilisateur, NoJobForALockedOrUnreachableModelNorOnceItWent) {
  IPtr<TModeleSessionEssai> modele = ModeleConnecte();
  modele->Verrouiller(true);
  Signaler(modele.get());
  EXPECT_EQ(FTraitements->Nombre(true), 0);
  // Unlocked before the disconnection, so that this half tests the lost connection. Tourner then
  // empties the list, and the count after the signal concerns that signal alone.
  modele->Verrouiller(false);
  modele->SetInterlocuteurConnecte(nullptr);
  Tourner();
  Signaler(modele.get());
  EXPECT_EQ(FTraitements->Nombre(true), 0);

  modele->SetInterlocuteurConnecte(FInterlocuteurs.back().get());
  modele->Verrouiller(false);
  Tourner();
  Signaler(modele.get());
  ASSERT_EQ(FTraitements->Nombre(true), 1);
  IPtr<TAuthentificationEssai> services = modele->Services;
  // Cleared so that a call found at the end can only come from the disconnection, the release of
  // the model or the job's turn.
  services->Appels.clear();
  modele->SetInterlocuteurConnecte(nullptr);
  // The test gives up its reference while the job is still queued. The turn below must remove the
  // job without calling the services, which the separate reference keeps readable.
  modele = nullptr;
  FTraitements->Service(true)->Traiter();
  EXPECT_EQ(FTraitements->Nombre(true), 0);
  EXPECT_TRUE(services->Appels.isEmpty());
}

// Against the test data server in process over TCP: the user logs in
// through the dialog and gets a session with his rights; the lock logs him
// out on the server.
TEST_F(CreationSessionUtilisateur, AgainstTheTestServer) {
  test::DeclarerMetaInfosServeurEssai();
  // The fingerprint is computed with the same salt, "sel", that the scenario declares, so the
  // password "juste" typed in the dialog matches the one the server knows.
  const QString empreinte = EmpreinteMotDePasse(u"sel"_qs, u"juste"_qs, OptionsComparaison(0));
  const QByteArray scenario =
      (u"{\"services\": [\"authentification\"], \"fichier_appels\": \"appels.jsonl\", "
       u"\"authentification\": {\"utilisateurs\": [{\"login\": \"dupont\", \"alea\": \"sel\", \"empreinte\": \""_qs +
       empreinte + u"\", \"identifiant\": 7}]}}"_qs)
          .toUtf8();
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::EnProcessus, FAttente.get());
  QString erreur;
  // Port 0 lets the system pick a free port, and the real number is read from serveur.Port()
  // afterwards, so the server must be started before the factory is built.
  ASSERT_TRUE(serveur.Demarrer(scenario, erreur, {u"--port"_qs, u"0"_qs})) << erreur.toStdString();
  IPtr<IInstanciateurPointDAttache> fabrique(
      Creer<TInstanciateurPointDAttacheSocket>(TypeAdresseWinsock{}, u"127.0.0.1"_qs, QString::number(serveur.Port())));
  // Services stays null on this model, so its look-ups go through the connection to the server.
  IPtr<TModeleSessionEssai> modele = Modele(fabrique.get());
  ASSERT_TRUE(test::AttendreCondition(
      FAttente.get(), [&] { return modele->EstConnecte(); }, 10000))
      << modele->DerniereErreur().toStdString();

  test::TMessagesProgramme messages;
  test::TDialoguesAuthentificationEssai dialogues;
  // The single answer given to the login dialog; Deverrouiller below runs the whole exchange with
  // it.
  dialogues->Identifications = {{u"dupont"_qs, u"juste"_qs}};
  ASSERT_TRUE(modele->Deverrouiller());
  const TGUID jeton = modele->MemorisationJetonLogin()->GetJeton();
  ASSERT_FALSE(jeton.IsNull());
  const IPtr<ISessionUtilisateur> session = modele->GestionSessions()->GetSession(jeton);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->GetParametres().IdentUtilisateur, 7u);
  IPtr<IDroitAdministrationServeur> droits;
  ASSERT_TRUE(modele->TryGetDroits(droits));
  EXPECT_TRUE(droits->PossedeDroit1());
  EXPECT_FALSE(droits->PossedeDroit5());
  // Running in process lets the test reach the server's own service object and count its sessions
  // from the other side.
  test::TServiceAuthentificationEssai* service =
      test::AuthentificationEssai(*serveur.EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->NombreSessions(), 1u);

  modele->Verrouiller(true);
  // The logout is one-way: the lock does not wait for an answer, so the session count has to be
  // awaited rather than read at once.
  EXPECT_TRUE(test::AttendreCondition(
      FAttente.get(), [&] { return service->NombreSessions() == 0; }, 10000));
  QFile fichier(serveur.Chemin(u"appels.jsonl"_qs));
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  QStringList methodes;
  // The log holds one JSON object per line, and the split after the last line break yields an
  // empty piece, which is skipped. Each entry becomes "method result", for example "SeLoguer
  // connecte".
  for (const QByteArray& ligne : fichier.readAll().split('\n'))
    if (!ligne.isEmpty()) {
      const QJsonObject appel = QJsonDocument::fromJson(ligne).object();
      methodes << appel.value(u"methode"_qs).toString() + u" "_qs + appel.value(u"resultat"_qs).toString();
    }
  EXPECT_EQ(methodes.last(), u"SeDeloguer deconnecte"_qs) << methodes.join(u" / "_qs).toStdString();
  EXPECT_TRUE(methodes.contains(u"SeLoguer connecte"_qs)) << methodes.join(u" / "_qs).toStdString();
  // Released here because the dialogs and message collector were declared after the model and
  // would otherwise be destroyed before it.
  modele = nullptr;
}

}  // namespace
}  // namespace orvane
