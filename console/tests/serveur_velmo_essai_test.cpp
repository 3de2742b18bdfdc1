// The console's core against the test server run as a program with the
// shipped scenario of the identification dialog: the product's factory
// makes the model of the server that the manager finds declared in the
// test's machine data root (over its pipe), then of the same server reached
// over TCP. Each is connected, stopped and locked; it has the product's
// pages; a login answered through the scripted dialog creates the session
// of the scenario's user with his rights; the lock logs him out on the
// server.
#include "application/identite/document_information.h"
#include "application/identite/dossiers_donnees.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "application/skin/objet_affichage.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "console/serveurs/instanciateurs_serveur_velmo.h"
#include "foundation/systeme/attente_application.h"
#include "sessions/donnees_annexes_session.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "testing/application_essai.h"
#include "testing/condition_essai.h"
#include "testing/dialogues_authentification_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace orvane {
namespace {

// The pages of a product server, in their order; the last for a local server only.
const QStringList kLibellesPages = {
    u"Utilisateurs connectés"_qs,      u"Sauvegardes et archives"_qs, u"Paramètres de publication"_qs,
    u"Déléguer l'authentification"_qs, u"Paramètres de sécurité"_qs,  u"Paramètres d'envoi des e-mails"_qs,
    u"Mise à jour automatique"_qs,     u"Journal des opérations"_qs,  u"Administration à distance"_qs,
};

// An entity without a page collection gives an empty list, so a comparison with the expected
// labels fails plainly instead of crashing.
QStringList Libelles(TEntiteAdministrable* entite) {
  QStringList libelles;
  if (TCollectionAffichage* pages = entite->CollectionAffichage())
    for (int32_t i = 0; i < pages->Nombre(); ++i) libelles << pages->GetItemFromIndex(i)->Libelle();
  return libelles;
}

// Holds what both ways of reaching the server share: the console identity, the folders, the queue
// of deferred jobs and the factory. The server itself belongs to the test, because its process
// must span both passes.
class ServeurVelmoContreServeurEssai : public testing::Test {
 protected:
  ServeurVelmoContreServeurEssai() {
    test::DeclarerMetaInfosServeurEssai();
    identite_ = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                               InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
    dossiers_ = Creer<TDossierSpecial>(identite_.get(), nullptr, nullptr);
    traitements_ = Creer<TGestionTraitementDiffere>();
    fabrique_ = Creer<TInstanciateurGestionServeurAdministreServeurVelmo>(
        nullptr, attente_.get(), ConstruireDocumentInformation(identite_.get()), nullptr, nullptr, traitements_.get(),
        identite_.get(), nullptr);
  }
  // The destructor body runs before the members are destroyed, so pending jobs are dropped while
  // the objects of the fixture still exist.
  ~ServeurVelmoContreServeurEssai() override { traitements_->Vider(); }

  // The lines of the server's calls file.
  QStringList Appels(const test::TServeurEssaiPourTest& serveur) {
    // The file is written by another process, so it is read again in full at each call. Until it
    // exists the result is an empty list, which lets a wait start before the server has logged
    // anything.
    QFile f(serveur.Chemin(u"appels_identification.jsonl"_qs));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  test::TRacinesTemporaires racines_;
  // Initialised here and not in the constructor body, because the body already passes it to the
  // factory.
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
  IPtr<IInformationApplication> identite_;
  IPtr<IDossierSpecial> dossiers_;
  IPtr<TGestionTraitementDiffere> traitements_;
  IPtr<IInstanciateurGestionServeurAdministre> fabrique_;
};

TEST_F(ServeurVelmoContreServeurEssai, DeclaredThenOverTcpConnectedLockedPagedAndLoggedIn) {
  QFile scenario(QString::fromUtf8(OV_SCENARIOS_CONSOLE) + u"/console_identification.json"_qs);
  ASSERT_TRUE(scenario.open(QIODevice::ReadOnly));
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::Programme, attente_.get(),
                                      QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  // Port 0 lets the system choose a free port, read later with Port(). The machine data folder
  // given to the server is the one in the temporary root, where the manager looks for declared
  // servers; with another folder the local pass would find none.
  ASSERT_TRUE(serveur.Demarrer(
      scenario.readAll(), erreur,
      {u"--declarer"_qs, u"--port"_qs, u"0"_qs, u"--donnees-machine"_qs, racines_.SousDossier(u"machine"_qs),
       u"--execution-machine"_qs, racines_.SousDossier(u"execution-machine"_qs)}))
      << erreur.toStdString();

  // One server process serves both passes and its calls file keeps growing, so the order matters:
  // the counts expected below are 1 after the local pass and 2 after the TCP pass.
  for (const bool local : {true, false}) {
    SCOPED_TRACE(local ? "déclaré" : "TCP");
    IPtr<TGestionServeursAdministres> gestion;
    IPtr<TGestionServeurAdministreSignale> modele;
    if (local) {
      TypeParametresGestionServeursAdministres p;
      p.Instanciateur = fabrique_;
      p.Traitements = traitements_;
      p.Identite = identite_;
      p.Dossiers = dossiers_;
      gestion = Creer<TGestionServeursAdministres>(p);
      gestion->Initialiser(nullptr);
      // Exactly one server is expected, the one just started, because the temporary root holds no
      // other declaration.
      ASSERT_EQ(gestion->ServeursAdministres().size(), 1u);
      modele = gestion->ServeursAdministres().front();
    } else {
      // This pass does without the manager: the factory builds the model straight from an
      // attachment point made of a host and a port, and gestion stays null.
      const IPtr<IInstanciateurPointDAttache> tcp(Creer<TInstanciateurPointDAttacheSocket>(
          TypeAdresseWinsock{}, u"127.0.0.1"_qs, QString::number(serveur.Port())));
      modele = fabrique_->Instancier(tcp.get(), QString());
    }
    // The connection is made while the wait runs, so the state is polled up to a limit. The
    // model's last error is printed if the limit is reached.
    ASSERT_TRUE(test::AttendreCondition(
        attente_.get(), [&] { return modele->EstConnecte(); }, 10000))
        << modele->DerniereErreur().toStdString();
    EXPECT_EQ(modele->Local(), local);
    EXPECT_EQ(modele->GetEtat(), esaArrete);
    EXPECT_TRUE(modele->Verrouille());
    // mid(0, 8) keeps the first eight labels and drops the ninth, "Administration à distance", for
    // the server reached over TCP.
    EXPECT_EQ(Libelles(modele.get()), local ? kLibellesPages : kLibellesPages.mid(0, 8));
    ASSERT_NE(modele->CollectionAffichage()->ObjetAffichageCourant(), nullptr);
    EXPECT_EQ(modele->CollectionAffichage()->ObjetAffichageCourant()->Libelle(), kLibellesPages.first());

    // The test server manual's account, answered through the identification dialog.
    test::TMessagesProgramme messages;
    // The scripted dialog must be in place before Deverrouiller, which asks for the login during
    // the call.
    test::TDialoguesAuthentificationEssai dialogues;
    dialogues->Identifications = {{u"admin"_qs, u"Velmo-essai"_qs}};
    ASSERT_TRUE(modele->Deverrouiller()) << messages->Messages.join(u" / "_qs).toStdString();
    // One dialog for one prepared answer: the login was accepted at the first attempt and not
    // asked again.
    EXPECT_EQ(dialogues->Journal.size(), 1);
    // The token remembered by the model is the key to the session: a null token would mean that no
    // login was retained, and the session manager must know the one given.
    const TGUID jeton = modele->MemorisationJetonLogin()->GetJeton();
    ASSERT_FALSE(jeton.IsNull());
    const IPtr<ISessionUtilisateur> session = modele->GestionSessions()->GetSession(jeton);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetParametres().IdentUtilisateur, 1u);
    IPtr<IDroitAdministrationServeur> droits;
    // The rights come from the model and not from the session found above. The scenario's user
    // holds rights 1 to 4 but not the fifth, so a model that granted everything would fail here.
    ASSERT_TRUE(modele->TryGetDroits(droits));
    EXPECT_TRUE(droits->PossedeDroit1() && droits->PossedeDroit2() && droits->PossedeDroit3() &&
                droits->PossedeDroit4());
    EXPECT_FALSE(droits->PossedeDroit5());

    // Locking logs the user out on the server, in another process, so the effect is awaited in the
    // calls file instead of being checked at once.
    modele->Verrouiller(true);
    const int deconnexions = local ? 1 : 2;
    EXPECT_TRUE(test::AttendreCondition(
        attente_.get(),
        [&] {
          // The filter is a plain text search, so the order of the JSON fields and the absence of
          // blanks between them must match what the server writes.
          return Appels(serveur).filter(u"\"methode\":\"SeDeloguer\",\"resultat\":\"deconnecte\""_qs).size() ==
                 deconnexions;
        },
        10000))
        << Appels(serveur).join(u'\n').toStdString();
    // As many logins as logouts: each pass opened one session, for user 1, and closed it.
    EXPECT_EQ(Appels(serveur).filter(u"\"methode\":\"SeLoguer\",\"resultat\":\"connecte\",\"utilisateur\":1"_qs).size(),
              deconnexions);
    // The manager exists in the local pass only. It is emptied before the test gives up its own
    // reference to the model.
    if (gestion) gestion->Vider();
    // Releases this reference while the message recorder and the scripted dialog are still in
    // place; both were declared later and would otherwise be destroyed before it.
    modele = nullptr;
  }
  EXPECT_TRUE(serveur.Arreter());
}

}  // namespace
}  // namespace orvane
