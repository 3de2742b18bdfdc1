// The administered server's options, journal, administration, information
// and update-configuration services of the test server, called as the console calls
// them: what they answer comes from the scenario, what they receive is kept
// in their doubles and in the file of calls.
#include "testing/serveur_essai/services_administres_essai.h"

#include "testing/serveur_essai/service_config_maj_essai.h"
#include "testing/serveur_essai/service_infos_serveur_essai.h"

#include "testing/contrats/objets_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace orvane::test {
namespace {

// Starts an in-process test server from a JSON scenario and calls its administered services
// through a connected client. A call is checked from up to three sides: the answer the client
// receives, the state kept by the double inside the server, and the line written to appels.jsonl.
// Demarrer must come first in a fixture test, since it creates both the server and the client. The
// last test needs no server and checks the scenario reader alone.
class ServicesAdministresEssaiTest : public ServiceEssai {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }

  // A server with that scenario and a client connected to it under the connection secret.
  void Demarrer(const QByteArray& scenario) {
    // In-process launch is required: the tests reach the doubles through EnProcessus(), reading
    // their state and, for some, changing it between two calls.
    serveur = std::make_unique<TServeurEssaiPourTest>(TypeLancementServeurEssai::EnProcessus, attente.get());
    QString erreur;
    ASSERT_TRUE(serveur->Demarrer(scenario, erreur)) << erreur.toStdString();
    // The order matters from here on: the client connects to the socket of the started server,
    // then fetches the proxies, and the secret is armed on that connected client.
    client = std::make_unique<TClientServeurEssai>(attente.get());
    ASSERT_TRUE(client->Connecter(serveur->Socket(), kProtocoleFluxEssai, erreur)) << erreur.toStdString();
    client->RecupererProxies();
    ASSERT_TRUE(serveur->ArmerSecret(*client));
  }
  void TearDown() override {
    // The client goes first, while the server it is connected to still exists.
    client.reset();
    serveur.reset();
  }

  std::unique_ptr<TServeurEssaiPourTest> serveur;
  std::unique_ptr<TClientServeurEssai> client;
};

TEST_F(ServicesAdministresEssaiTest, PublishedOnlyWhenTheScenarioNamesThem) {
  // An empty scenario is valid and starts a server, but it names no service, so none of these may
  // be found.
  Demarrer("{}");
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceASOptionsDynamiquesServeur::IID));
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceFournisseurJournalEvenements::IID));
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceAdministrationApplicatifServeur::IID));
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceInfosServeur::IID));
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceSecuriteServeurTCP::IID));
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceASAdministrationDistance::IID));
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceASConfigMaj::IID));
  // The same absence is checked on the server's own list, where the lookup functions answer null
  // for a double that was not published. The other tests assert that pointer before using it.
  const TListeProxiesServicesInvocables& publies = *serveur->EnProcessus()->Interlocuteur()->GetListeProxies();
  EXPECT_EQ(EtatOptionsDynamiquesEssai(publies), nullptr);
  EXPECT_EQ(EtatJournalEvenementsEssai(publies), nullptr);
  EXPECT_EQ(AdministrationEssai(publies), nullptr);
  EXPECT_EQ(InfosServeurEssai(publies), nullptr);
  EXPECT_EQ(EtatSecuriteEssai(publies), nullptr);
  EXPECT_EQ(EtatAdministrationDistanceEssai(publies), nullptr);
}

TEST_F(ServicesAdministresEssaiTest, TheOptionsServiceAnswersTheScenarioAndRecordsWhatItIsSent) {
  Demarrer(R"({"services": ["options_dynamiques"], "options_dynamiques": "<root><optionsdyn nom=\"é\"/></root>",
               "fichier_appels": "appels.jsonl"})");
  const IPtr<IServiceASOptionsDynamiquesServeur> options =
      client->Proxies().GetService<IServiceASOptionsDynamiquesServeur>();
  EXPECT_EQ(options->GetFluxXML(), u"<root><optionsdyn nom=\"é\"/></root>"_qs);
  // The text is 70,013 characters long, more than a 16-bit length can hold. It is compared in full
  // in the recorded call below, so a cut on the way would show.
  const QString envoye = u"<root>"_qs + QString(70000, u'x') + u"</root>"_qs;
  const std::vector<QString> aSauvegarder = {u"Options Librairies"_qs};
  options->SetFluxXML(envoye, aSauvegarder, {});
  // The two lists trade places compared with the previous call, so a mix-up between what to save
  // and what to delete would be seen.
  options->SetFluxXML(u"<root/>"_qs, {}, aSauvegarder);

  const TServiceOptionsDynamiquesEssai* etat =
      EtatOptionsDynamiquesEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);
  EXPECT_EQ(etat->lectures, 1);
  EXPECT_EQ(etat->envois, 2);
  // The double keeps the last flux it was sent; the long one from the first call can now be found
  // just in the file of calls.
  EXPECT_EQ(etat->recu, u"<root/>"_qs);
  EXPECT_TRUE(etat->aSauvegarder.isEmpty());
  EXPECT_EQ(etat->aSupprimer, QStringList{u"Options Librairies"_qs});

  // The scenario gives a relative name, and Chemin turns it into the path where the server wrote
  // the file.
  const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
  ASSERT_EQ(appels.size(), 3u);
  // Whole objects are compared, so an unexpected extra member in the line fails the test as much
  // as a missing one.
  EXPECT_EQ(appels[0], (QJsonObject{{u"methode"_qs, u"GetFluxXML"_qs}}));
  EXPECT_EQ(appels[1], (QJsonObject{{u"methode"_qs, u"SetFluxXML"_qs},
                                    {u"flux"_qs, envoye},
                                    {u"a_sauvegarder"_qs, QJsonArray{u"Options Librairies"_qs}},
                                    {u"a_supprimer"_qs, QJsonArray()}}));
  EXPECT_EQ(appels[2][u"a_supprimer"_qs], QJsonArray{u"Options Librairies"_qs});
  // Nobody else reads it.
  EXPECT_EQ(QFile::permissions(serveur->Chemin(u"appels.jsonl"_qs)) &
                (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}

TEST_F(ServicesAdministresEssaiTest, TheJournalServiceServesTheScenarioJournals) {
  Demarrer(R"({"services": ["journal_evenements"], "fichier_appels": "appels.jsonl",
               "journaux": [{"evenements": 3, "suivant": true}, {"evenements": 0, "suivant": false}]})");
  const IPtr<IServiceFournisseurJournalEvenements> journal =
      client->Proxies().GetService<IServiceFournisseurJournalEvenements>();
  const std::vector<QString> categories = {u"SECURITE"_qs, u"HIST"_qs};
  // The second argument is the position in the scenario's "journaux": 0 is the journal with three
  // events and a following one, 1 is the empty last one.
  EXPECT_EQ(journal->GetJournal(categories, 0), TexteJournal(0, 3, true));
  EXPECT_EQ(journal->GetJournal({}, 1), TexteJournal(1, 0, false));
  // An index past the last journal answers an empty string and raises nothing, and the call is
  // still recorded.
  EXPECT_EQ(journal->GetJournal({}, 2), QString());
  EXPECT_EQ(journal->GetExtractionJournal(std::vector<TypeChampDescripteur>{{4, u"id"_qs, u"val"_qs, 2.5}}), QString());

  const TServiceJournalEvenementsEssai* etat =
      EtatJournalEvenementsEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);
  // The double joins the categories with commas, so an empty list leaves nothing before the comma
  // of the index. The fourth field of the descriptor, 2.5, appears neither here nor in the file.
  EXPECT_EQ(etat->appels, (QStringList{u"GetJournal(SECURITE,HIST, 0)"_qs, u"GetJournal(, 1)"_qs, u"GetJournal(, 2)"_qs,
                                       u"GetExtractionJournal(4:id:val)"_qs}));
  const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
  ASSERT_EQ(appels.size(), 4u);
  // Unlike the text kept by the double, the file holds the categories as an array, which keeps
  // their limits clear.
  EXPECT_EQ(appels[0], (QJsonObject{{u"methode"_qs, u"GetJournal"_qs},
                                    {u"categories"_qs, QJsonArray{u"SECURITE"_qs, u"HIST"_qs}},
                                    {u"indice"_qs, 0}}));
  EXPECT_EQ(appels[3],
            (QJsonObject{
                {u"methode"_qs, u"GetExtractionJournal"_qs},
                {u"descripteur"_qs,
                 QJsonArray{QJsonObject{{u"tag"_qs, 4}, {u"identifiant"_qs, u"id"_qs}, {u"valeur"_qs, u"val"_qs}}}}}));
}

// The administration service: its calls recorded in order and in the file
// of calls; GenererException comes back as the serialisable test exception.
TEST_F(ServicesAdministresEssaiTest, TheAdministrationServiceRecordsItsCallsAndRaisesOnRequest) {
  Demarrer(R"({"services": ["administration"], "fichier_appels": "appels.jsonl"})");
  const IPtr<IServiceAdministrationApplicatifServeur> administration =
      client->Proxies().GetService<IServiceAdministrationApplicatifServeur>();
  // The scenario says nothing about this setting, so it starts false; the next test covers the
  // opposite start.
  EXPECT_FALSE(administration->GetConfigRapportErreur());
  administration->SetConfigRapportErreur(true);
  EXPECT_TRUE(administration->GetConfigRapportErreur());
  administration->AffecterLibelles(u"Serveur é"_qs, u"Salle 2"_qs);
  try {
    // The exception must arrive with its own type and code. An exception of another type would not
    // be caught below and would fail the test.
    administration->GenererException();
    ADD_FAILURE() << "no exception";
  } catch (const EErreurEssai& e) {
    EXPECT_EQ(e.Code, kCodeExceptionAdministrationEssai);
  }
  // Calling again after the exception shows that the connection still works and that the setting
  // made earlier was not lost.
  EXPECT_EQ(administration->GetConfigRapportErreur(), true);

  const TServiceAdministrationApplicatifEssai* etat =
      AdministrationEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);
  // GenererException is in the list although it raised, so the double notes a call before failing
  // it.
  EXPECT_EQ(etat->Appels,
            (QStringList{u"GetConfigRapportErreur"_qs, u"SetConfigRapportErreur"_qs, u"GetConfigRapportErreur"_qs,
                         u"AffecterLibelles"_qs, u"GenererException"_qs, u"GetConfigRapportErreur"_qs}));
  const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
  ASSERT_EQ(appels.size(), 6u);
  EXPECT_EQ(appels[1], (QJsonObject{{u"methode"_qs, u"SetConfigRapportErreur"_qs}, {u"active_auto"_qs, true}}));
  EXPECT_EQ(appels[3], (QJsonObject{{u"methode"_qs, u"AffecterLibelles"_qs},
                                    {u"nom"_qs, u"Serveur é"_qs},
                                    {u"descriptif"_qs, u"Salle 2"_qs}}));
  EXPECT_EQ(appels[4], (QJsonObject{{u"methode"_qs, u"GenererException"_qs}}));
}

// The error-report setting starts from the scenario's member.
TEST_F(ServicesAdministresEssaiTest, TheErrorReportSettingStartsFromTheScenario) {
  Demarrer(R"({"services": ["administration"], "rapport_erreur_auto": true})");
  EXPECT_TRUE(client->Proxies().GetService<IServiceAdministrationApplicatifServeur>()->GetConfigRapportErreur());
}

// The information service: the rows cross the link whole; a disconnection
// removes exactly the rows of its session; the questions carry their
// sessions and workstations.
TEST_F(ServicesAdministresEssaiTest, TheInformationServiceAnswersTheRowsRemovesADisconnectedSessionAndRecordsTheCalls) {
  Demarrer(R"({"services": ["infos_serveur"], "fichier_appels": "appels.jsonl", "serveur_mode_exclusif": true,
               "utilisateurs_connectes": [
                 {"poste": "PC-1 : 10.0.0.1", "utilisateur": "Dupont é", "statut": "AutoriseModif",
                  "genre_client": "GAI_Client", "produit": "POV_VELMO", "mode": 1, "connecte_depuis_s": 86400,
                  "version": "VELMO 2024 - 2024.0.3.1", "mode_exclusif": true},
                 {"poste": "RELAIS", "genre_client": "GAI_Relais",
                  "passerelle": "{11111111-2222-4333-8444-555555555555}"},
                 {"poste": "PC-3", "directe": false, "passerelle": "{11111111-2222-4333-8444-555555555555}"}]})");
  const IPtr<IServiceInfosServeur> infos = client->Proxies().GetService<IServiceInfosServeur>();
  // Taken before the request, as a local date counted in days, to be compared with the connection
  // time that the server works out from "connecte_depuis_s".
  const double avant = UTCEnLocal(DateTime1970 + QDateTime::currentMSecsSinceEpoch() / double(MSecsPerDay));
  bool exclusif = false;
  TAffUtilisateurConnecteDynArray lignes;
  // The three rows come back under this filter, the relay included: the double notes the filter in
  // the file and does not apply it to the rows.
  infos->GetInfosClientsConnectes(TypeFiltresAffSession{TypeFiltreAffSession::FAS_ClientExecutable}, exclusif, lignes);
  EXPECT_TRUE(exclusif);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0].Poste, u"PC-1 : 10.0.0.1"_qs);
  EXPECT_EQ(lignes[0].StrIdentite, u"Dupont é"_qs);
  EXPECT_EQ(lignes[0].GenreUtilisateur, 1);
  EXPECT_EQ(lignes[0].StrVersion, u"VELMO 2024 - 2024.0.3.1"_qs);
  EXPECT_TRUE(lignes[0].ModeExclusif);
  // 86,400 seconds make one day, hence avant - 1.0. The tolerance is one minute expressed in days,
  // to absorb the time that passes between the two readings of the clock.
  EXPECT_NEAR(lignes[0].HeureConnexion, avant - 1.0, 60.0 / 86400);
  // A row without "connecte_depuis_s" has a connection time of 0, not the current time.
  EXPECT_EQ(lignes[1].HeureConnexion, 0.0);
  EXPECT_EQ(lignes[1].GenreClient, GAI_Relais);
  EXPECT_FALSE(lignes[2].ConnexionDirecte);
  // The scenario gives the relay and PC-3 the same gateway identifier, and this is what ties a
  // client to its relay.
  EXPECT_EQ(lignes[2].IdentifiantPasserelle, lignes[1].IdentifiantPasserelle);
  // Session identifiers are derived from the position of the row, counted from 1, so the third row
  // has the session of number 3.
  EXPECT_EQ(lignes[2].IdSession, SessionUtilisateurConnecteEssai(3));

  // The relay is the row removed. PC-3 names the same gateway, yet it must stay: a disconnection
  // does not cascade to the clients of a relay.
  infos->DeconnecterClientConnecte(lignes[1].IdSession, MDA_DeconnexionParAdministrateur);
  infos->DemanderInfosClients(
      TypeSessionsClients{{lignes[0].IdSession, u"PC-1"_qs}, {lignes[2].IdSession, u"PC-3"_qs}});
  TAffUtilisateurConnecteDynArray restantes;
  infos->GetInfosClientsConnectes({}, exclusif, restantes);
  ASSERT_EQ(restantes.size(), 2u);
  // The remaining rows keep their order and their sessions; the sessions are not renumbered after
  // the removal.
  EXPECT_EQ(restantes[0].IdSession, lignes[0].IdSession);
  EXPECT_EQ(restantes[1].IdSession, lignes[2].IdSession);

  const TServiceInfosServeurEssai* etat =
      InfosServeurEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);
  EXPECT_EQ(etat->lectures, 2);
  ASSERT_EQ(etat->deconnexions.size(), 1u);
  EXPECT_EQ(etat->deconnexions[0].session, lignes[1].IdSession);
  EXPECT_EQ(etat->deconnexions[0].mode, MDA_DeconnexionParAdministrateur);
  ASSERT_EQ(etat->demandesInfos.size(), 1u);
  // One request carrying two clients counts as one entry of two elements, not as two entries.
  EXPECT_EQ(etat->demandesInfos[0].size(), 2u);

  const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
  ASSERT_EQ(appels.size(), 4u);
  EXPECT_EQ(appels[0], (QJsonObject{{u"methode"_qs, u"GetInfosClientsConnectes"_qs},
                                    {u"filtres"_qs, QJsonArray{u"FAS_ClientExecutable"_qs}},
                                    {u"lignes"_qs, 3}}));
  // The mode is written by its name and the session as text, so the line can be read without the
  // enumeration's values.
  EXPECT_EQ(appels[1], (QJsonObject{{u"methode"_qs, u"DeconnecterClientConnecte"_qs},
                                    {u"session"_qs, lignes[1].IdSession.ToString()},
                                    {u"mode"_qs, u"MDA_DeconnexionParAdministrateur"_qs}}));
  EXPECT_EQ(
      appels[2],
      (QJsonObject{
          {u"methode"_qs, u"DemanderInfosClients"_qs},
          {u"clients"_qs,
           QJsonArray{QJsonObject{{u"session"_qs, lignes[0].IdSession.ToString()}, {u"poste"_qs, u"PC-1"_qs}},
                      QJsonObject{{u"session"_qs, lignes[2].IdSession.ToString()}, {u"poste"_qs, u"PC-3"_qs}}}}}));
  EXPECT_EQ(appels[3][u"filtres"_qs], QJsonArray());
  // The file notes the number of rows answered, which is 2 now that the relay has gone, against 3
  // in the first line.
  EXPECT_EQ(appels[3][u"lignes"_qs], 2);
}

// The information service: generated rows come first, then the scenario's;
// a relay leads its clients.
TEST_F(ServicesAdministresEssaiTest, TheInformationServiceGeneratesRows) {
  Demarrer(R"({"services": ["infos_serveur"], "utilisateurs_connectes_generes": 120,
               "utilisateurs_connectes": [{"poste": "DERNIER"}]})");
  // Set to true beforehand, so that the false expected below can come only from the answer.
  bool exclusif = true;
  TAffUtilisateurConnecteDynArray lignes;
  client->Proxies().GetService<IServiceInfosServeur>()->GetInfosClientsConnectes({}, exclusif, lignes);
  EXPECT_FALSE(exclusif);
  // 120 generated rows and the one from the scenario, which therefore sits at index 120.
  ASSERT_EQ(lignes.size(), 121u);
  EXPECT_EQ(lignes[120].Poste, u"DERNIER"_qs);
  // In this stretch, row 50 is a relay with a direct connection, rows 51 to 59 pass through it and
  // carry its gateway identifier, and row 60 is direct again.
  EXPECT_EQ(lignes[50].GenreClient, GAI_Relais);
  EXPECT_TRUE(lignes[50].ConnexionDirecte);
  for (size_t i = 51; i < 60; ++i) {
    EXPECT_FALSE(lignes[i].ConnexionDirecte) << i;
    EXPECT_EQ(lignes[i].IdentifiantPasserelle, lignes[50].IdentifiantPasserelle) << i;
  }
  EXPECT_TRUE(lignes[60].ConnexionDirecte);
}

// The security service keeps what it is sent, answers the scenario's
// workstations and dates, refuses the entries with the scenario's text and
// lifts the suspensions; each call is one line of the file, in order.
TEST_F(ServicesAdministresEssaiTest, TheSecurityServiceKeepsTheSettingsAndRecordsItsCalls) {
  Demarrer(R"({"services": ["securite"], "fichier_appels": "appels.jsonl", "securite": {
                 "postes": [{"ip": "192.168.1.20", "machine": "SALLE-B", "suspendu": true, "suspensions": 2,
                             "points": 40, "tick": 123456}],
                 "dates_saturation": [46000.5]}})");
  const IPtr<IServiceSecuriteServeurTCP> securite = client->Proxies().GetService<IServiceSecuriteServeurTCP>();
  // Not const, unlike in the tests above: the refusal text is set on the double further down.
  TServiceSecuriteServeurTCPEssai* etat =
      EtatSecuriteEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);

  // The variables start with values other than the expected ones (-1, true, 7, one entry), so a
  // call that left them untouched would fail the checks.
  int32_t niveau = -1;
  bool filtrage = true;
  bool parInterdiction = true;
  TypeParametreInterdictionApplication interdiction{7};
  TypeTableauIPBlackListage entrees{{TypeIPBlackListage{}}};
  securite->GetParametres(niveau, filtrage, parInterdiction, interdiction, entrees);
  EXPECT_EQ(niveau, 0);
  EXPECT_FALSE(filtrage);
  EXPECT_FALSE(parInterdiction);
  EXPECT_EQ(interdiction.FValeur, 0u);
  EXPECT_TRUE(entrees.empty());

  // Two forms of entry: a block written with its prefix and no end address, and a range given by
  // its first and last addresses.
  const TypeTableauIPBlackListage envoyees{
      {ParametreSecurite_AdressePrivilegiee, TypeAdresseIP::FromString(u"10.0.0.0/8"), {}},
      {ParametreSecurite_AdresseControlee, TypeAdresseIP::FromString(u"192.168.1.1"),
       TypeAdresseIP::FromString(u"192.168.1.6")}};
  securite->SetListeIPBlackListage(envoyees);
  securite->SetNiveauSecurite(3);
  securite->SetOptionsSecurite(true, false);
  securite->SetInterdictionApplication({0x20});
  securite->GetParametres(niveau, filtrage, parInterdiction, interdiction, entrees);
  EXPECT_EQ(niveau, 3);
  EXPECT_TRUE(filtrage);
  EXPECT_FALSE(parInterdiction);
  EXPECT_EQ(interdiction.FValeur, 0x20u);
  // Replacing the list leaves exactly the two entries sent, and the end address of the range
  // survives the round trip.
  ASSERT_EQ(entrees.size(), 2u);
  EXPECT_EQ(entrees[1].IPFin.EnChaine(), u"192.168.1.6"_qs);

  // The workstation comes from the scenario's "postes"; the settings sent just before have no
  // effect on it.
  const TypeTableauIPPosteConnecte postes = securite->GetListePostesConnectes();
  ASSERT_EQ(postes.size(), 1u);
  EXPECT_EQ(postes[0].IP.EnChaine(), u"192.168.1.20"_qs);
  EXPECT_EQ(postes[0].IdentifiantMachine, u"SALLE-B"_qs);
  EXPECT_TRUE(postes[0].EnBlackListe);
  EXPECT_EQ(postes[0].NombreSuspension, 2u);
  EXPECT_EQ(postes[0].PointBlackList, 40u);
  EXPECT_EQ(postes[0].TickcountDernierEvenement, 123456);
  EXPECT_EQ(securite->GetDatesSaturation(), TypeTableauDatesSaturation{46000.5});
  securite->EffacerBlackList();
  // The list is asked for again because the suspension is lifted on the server; the copy received
  // earlier still says that the workstation is suspended.
  EXPECT_FALSE(securite->GetListePostesConnectes()[0].EnBlackListe);

  // Changes the running double directly. From here on, sending a list raises this text.
  etat->refusListe = u"Liste refusée"_qs;
  try {
    securite->SetListeIPBlackListage({});
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Liste refusée"_qs);
  }
  // The refused list was empty. The two earlier entries are still there, so a refusal leaves the
  // kept settings as they were.
  EXPECT_EQ(etat->entrees.size(), 2u);

  const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
  QStringList methodes;
  for (const QJsonObject& a : appels) methodes << a[u"methode"_qs].toString();
  // The refused call is the last name in the list: it is recorded even though it changed nothing.
  EXPECT_EQ(methodes, (QStringList{u"GetParametres"_qs, u"SetListeIPBlackListage"_qs, u"SetNiveauSecurite"_qs,
                                   u"SetOptionsSecurite"_qs, u"SetInterdictionApplication"_qs, u"GetParametres"_qs,
                                   u"GetListePostesConnectes"_qs, u"GetDatesSaturation"_qs, u"EffacerBlackList"_qs,
                                   u"GetListePostesConnectes"_qs, u"SetListeIPBlackListage"_qs}));
  // The kind is written as its number here, 3 then 2, whereas the scenario gives it by name. A
  // missing end address becomes an empty string, and the member stays present.
  EXPECT_EQ(
      appels[1][u"entrees"_qs],
      (QJsonArray{QJsonObject{{u"genre"_qs, 3}, {u"debut"_qs, u"10.0.0.0/8"_qs}, {u"fin"_qs, QString()}},
                  QJsonObject{{u"genre"_qs, 2}, {u"debut"_qs, u"192.168.1.1"_qs}, {u"fin"_qs, u"192.168.1.6"_qs}}}));
  EXPECT_EQ(appels[2][u"niveau"_qs], 3);
  EXPECT_EQ(appels[3],
            (QJsonObject{
                {u"methode"_qs, u"SetOptionsSecurite"_qs}, {u"filtrage"_qs, true}, {u"par_interdiction"_qs, false}}));
  EXPECT_EQ(appels[4][u"interdiction"_qs], 0x20);
}

// The security service starts from the scenario's filtering entries.
TEST_F(ServicesAdministresEssaiTest, TheSecurityServiceStartsFromTheScenarioEntries) {
  Demarrer(R"({"services": ["securite"], "securite": {"entrees": [
                 {"genre": "ParametreSecurite_AdresseInterdite", "debut": "10.1.0.0/16"},
                 {"genre": "ParametreSecurite_AdressePrivilegiee", "debut": "192.168.1.1", "fin": "192.168.1.6"}]}})");
  const IPtr<IServiceSecuriteServeurTCP> securite = client->Proxies().GetService<IServiceSecuriteServeurTCP>();
  // Again, the starting values differ from a plain default, so that the answer has to overwrite
  // them.
  int32_t niveau = -1;
  bool filtrage = true;
  bool parInterdiction = true;
  TypeParametreInterdictionApplication interdiction{7};
  TypeTableauIPBlackListage entrees;
  securite->GetParametres(niveau, filtrage, parInterdiction, interdiction, entrees);
  ASSERT_EQ(entrees.size(), 2u);
  EXPECT_EQ(entrees[0].Genre, ParametreSecurite_AdresseInterdite);
  EXPECT_EQ(entrees[0].IPDebut.EnChaine(), u"10.1.0.0/16"_qs);
  // The first entry has no "fin" in the scenario and is read with an empty end address; its extent
  // comes from the /16 prefix.
  EXPECT_TRUE(entrees[0].IPFin.EstVide());
  EXPECT_EQ(entrees[1].Genre, ParametreSecurite_AdressePrivilegiee);
  EXPECT_EQ(entrees[1].IPDebut.EnChaine(), u"192.168.1.1"_qs);
  EXPECT_EQ(entrees[1].IPFin.EnChaine(), u"192.168.1.6"_qs);
}

// The remote administration service answers the scenario's settings,
// blocks and message, keeps what it is sent (every list whole, in order),
// refuses its settings with the scripted text and restores the defaults;
// each call is one line of the file, blocks as their address texts.
TEST_F(ServicesAdministresEssaiTest, TheRemoteAdministrationServiceKeepsItsSettingsAndRecordsEachList) {
  Demarrer(R"({"services": ["administration_distance"], "fichier_appels": "appels.jsonl",
               "administration_distance": {"activer": true, "adresse_ecoute": "0.0.0.0", "port": 49300,
                 "blocs": ["10.0.0.0/8", "fe80::1"], "message": "Port occupé",
                 "defauts": {"port": 49301, "blocs": ["192.168.1.0/24"]}}})");
  const IPtr<IServiceASAdministrationDistance> distance =
      client->Proxies().GetService<IServiceASAdministrationDistance>();
  // Not const, because the test sets a refusal text on it between two calls.
  TServiceAdministrationDistanceEssai* etat =
      EtatAdministrationDistanceEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);

  TypeParametresAdministrationDistance parametres;
  TypeListeIPAutorisees blocs;
  QString message;
  // One call returns the settings, the authorised blocks and the message together, all three taken
  // from the scenario.
  distance->GetParametresAdministration(parametres, blocs, message);
  EXPECT_TRUE(parametres.Activer);
  EXPECT_EQ(parametres.AdresseEcoute, u"0.0.0.0"_qs);
  EXPECT_EQ(parametres.PortTCP, 49300);
  ASSERT_EQ(blocs.size(), 2u);
  EXPECT_EQ(blocs[0].EnChaine(), u"10.0.0.0/8"_qs);
  EXPECT_EQ(blocs[1].EnChaine(), u"fe80::1"_qs);
  EXPECT_EQ(message, u"Port occupé"_qs);

  const TypeListeIPAutorisees envoyes{TypeAdresseIP::FromString(u"10.0.0.5"),
                                      TypeAdresseIP::FromString(u"10.0.0.6/31")};
  distance->SetListeMasquesIpAutorisees(envoyes);
  // An empty list is a real request: it must be kept as a second, empty element and not be
  // skipped.
  distance->SetListeMasquesIpAutorisees({});
  distance->SetParametresAdministration(false, u"0.0.0.0"_qs, 8300);
  // Set after one successful change, so that there is a known state, port 8300, to compare with
  // once the next change is refused.
  etat->refusParametres = u"Port réservé"_qs;
  try {
    distance->SetParametresAdministration(true, u"0.0.0.0"_qs, 8301);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Port réservé"_qs);
  }
  EXPECT_FALSE(etat->parametres.Activer);
  // The port is still 8300 and not the 8301 of the refused call, so the double refuses before
  // storing anything.
  EXPECT_EQ(etat->parametres.PortTCP, 8300);
  ASSERT_EQ(etat->listesRecues.size(), 2u);
  EXPECT_EQ(etat->listesRecues[0].size(), 2u);
  EXPECT_EQ(etat->listesRecues[0][1].Prefixe, 1);
  EXPECT_TRUE(etat->listesRecues[1].empty());

  // The refusal text is still set, yet this call succeeds: it applies to
  // SetParametresAdministration and not to restoring the defaults.
  distance->InitialiserParametres();
  distance->GetParametresAdministration(parametres, blocs, message);
  // "defauts" does not mention "activer", so it comes back false, although the scenario's main
  // settings had it true.
  EXPECT_FALSE(parametres.Activer);
  EXPECT_EQ(parametres.PortTCP, 49301);
  ASSERT_EQ(blocs.size(), 1u);
  EXPECT_EQ(blocs[0].EnChaine(), u"192.168.1.0/24"_qs);

  const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
  QStringList methodes;
  for (const QJsonObject& a : appels) methodes << a[u"methode"_qs].toString();
  // Both attempts to change the settings are listed, the accepted one and the refused one, in the
  // order they were made.
  EXPECT_EQ(methodes, (QStringList{u"GetParametresAdministration"_qs, u"SetListeMasquesIpAutorisees"_qs,
                                   u"SetListeMasquesIpAutorisees"_qs, u"SetParametresAdministration"_qs,
                                   u"SetParametresAdministration"_qs, u"InitialiserParametres"_qs,
                                   u"GetParametresAdministration"_qs}));
  // Blocks are written as the address texts that were sent, with the prefix when there is one.
  EXPECT_EQ(appels[1][u"blocs"_qs], (QJsonArray{u"10.0.0.5"_qs, u"10.0.0.6/31"_qs}));
  EXPECT_EQ(appels[2][u"blocs"_qs], QJsonArray{});
  EXPECT_EQ(appels[3], (QJsonObject{{u"methode"_qs, u"SetParametresAdministration"_qs},
                                    {u"activer"_qs, false},
                                    {u"adresse_ecoute"_qs, u"0.0.0.0"_qs},
                                    {u"port"_qs, 8300}}));
}

// A file of calls that cannot be opened stops the start with its reason.
TEST_F(ServicesAdministresEssaiTest, AFileOfCallsThatCannotBeOpenedStopsTheStart) {
  // Built by hand, because the fixture's Demarrer asserts that the start succeeds and here it has
  // to fail.
  TServeurEssaiPourTest s(TypeLancementServeurEssai::EnProcessus, attente.get());
  QString erreur;
  // The file is placed in a folder that does not exist, and opening it does not create that
  // folder.
  EXPECT_FALSE(s.Demarrer(R"({"services": ["options_dynamiques"], "fichier_appels": "absent/appels.jsonl"})", erreur));
  // The start of the message alone is compared; what follows it is left free.
  EXPECT_TRUE(erreur.startsWith(u"Impossible d'ouvrir le fichier des appels"_qs)) << erreur.toStdString();
}

// The parameters and the best version it is given replace the scenario's;
// the rest answers the scenario; a refused method raises; every call is noted.
TEST_F(ServicesAdministresEssaiTest, AnswersTheScenarioKeepsWhatItIsGivenAndRecordsTheCalls) {
  Demarrer(R"({"services": ["maj"], "fichier_appels": "appels.jsonl",
               "maj": {"options": ["osmMajAutomatique", "osmMajHeureFixe"], "heure": 90, "demarrage": true,
                       "connecte": false, "meilleure_version": [2024, 1, 0, 5], "derniere_version": [2024, 2, 0, 1],
                       "disponible": true, "autres_clients": 2, "internet": false, "droit_ecriture": false,
                       "journal": "<Journal/>", "arret_possible": false, "raison_refus": "Occupé",
                       "refus": ["InstallerVersion"]}})");
  const IPtr<IServiceASConfigMaj> maj = client->Proxies().GetService<IServiceASConfigMaj>();
  ASSERT_NE(maj, nullptr);

  TypeParamClientSvcMaj param;
  // Set to true so that the false of the scenario is seen to arrive.
  bool connecte = true;
  TypeVersion meilleure;
  maj->GetInformations(param, connecte, meilleure);
  EXPECT_EQ(param,
            (TypeParamClientSvcMaj{
                TypeOptionsSvcMaj{TypeOptionSvcMaj::osmMajAutomatique, TypeOptionSvcMaj::osmMajHeureFixe}, 90, true}));
  EXPECT_FALSE(connecte);
  EXPECT_EQ(meilleure, (TypeVersion{2024, 1, 0, 5}));

  // "heure" goes from 0 to 1439, as the minutes of a day do: 90 reads as 01:30 and 1425 as 23:45.
  // The new values differ from the scenario's in all three members.
  const TypeParamClientSvcMaj nouveaux{TypeOptionsSvcMaj{TypeOptionSvcMaj::osmDerniereVersion}, 1425, false};
  maj->SetParam(nouveaux);
  maj->SetMeilleureVersion(TypeVersion{2024, 3});
  // The same reading as before now returns what was just sent, so both setters replace the
  // scenario's values and not just record them.
  maj->GetInformations(param, connecte, meilleure);
  EXPECT_EQ(param, nouveaux);
  EXPECT_EQ(meilleure, (TypeVersion{2024, 3}));

  TypeVersion derniere;
  // The version found comes from "derniere_version", which is separate from the best version and
  // was not changed by SetMeilleureVersion. It is reused below for the availability and
  // installation calls.
  maj->ChercherDerniereVersionEx(true, derniere);
  EXPECT_EQ(derniere, (TypeVersion{2024, 2, 0, 1}));
  EXPECT_TRUE(maj->VersionDisponible(derniere));
  EXPECT_EQ(maj->NombreAutresClientsDeMemeExecutable(), 2);
  EXPECT_FALSE(maj->ServiceTelechargementAccessible());
  EXPECT_FALSE(maj->DroitDEcrireDans(u"\\\\serveur\\partage"_qs));
  // The scenario's journal text is answered as it stands; the category and the index are simply
  // noted in the file.
  EXPECT_EQ(maj->GetJournal(u"HIST"_qs, 0), u"<Journal/>"_qs);
  QString raison;
  // The answer is false and the reason is returned through the argument: a refusal to stop is an
  // ordinary result here, not an exception.
  EXPECT_FALSE(maj->ArretPossiblePourDemandeMaj(raison));
  EXPECT_EQ(raison, u"Occupé"_qs);
  try {
    // This method is named in "refus", so it raises instead of answering.
    maj->InstallerVersion(derniere);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    // The text does not come from this scenario: "raison_refus" serves the question about stopping
    // and not the refused methods.
    EXPECT_EQ(e.Message(), u"Serveur injoignable."_qs);
  }

  const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
  QStringList methodes;
  for (const QJsonObject& a : appels) methodes << a.value(u"methode"_qs).toString();
  EXPECT_EQ(methodes, (QStringList{u"GetInformations"_qs, u"SetParam"_qs, u"SetMeilleureVersion"_qs,
                                   u"GetInformations"_qs, u"ChercherDerniereVersionEx"_qs, u"VersionDisponible"_qs,
                                   u"NombreAutresClientsDeMemeExecutable"_qs, u"ServiceTelechargementAccessible"_qs,
                                   u"DroitDEcrireDans"_qs, u"GetJournal"_qs, u"ArretPossiblePourDemandeMaj"_qs,
                                   u"InstallerVersion"_qs}));
  // Checked before the entries are read by index, the highest being 11.
  ASSERT_EQ(appels.size(), 12u);
  EXPECT_EQ(appels[1], (QJsonObject{{u"methode"_qs, u"SetParam"_qs},
                                    {u"options"_qs, QJsonArray{u"osmDerniereVersion"_qs}},
                                    {u"heure"_qs, 1425},
                                    {u"demarrage"_qs, false}}));
  EXPECT_EQ(appels[9],
            (QJsonObject{{u"methode"_qs, u"GetJournal"_qs}, {u"categories"_qs, u"HIST"_qs}, {u"indice"_qs, 0}}));
  // A refused call keeps its arguments in the file and gains a "refus" member, which sets it apart
  // from a call that was served.
  EXPECT_EQ(appels[11], (QJsonObject{{u"methode"_qs, u"InstallerVersion"_qs},
                                     {u"version"_qs, QJsonArray{2024, 2, 0, 1}},
                                     {u"refus"_qs, true}}));
}

// The scenario's "maj": defaults, and what it refuses.
TEST(ScenarioConfigMajEssai, DefaultsAndRefusals) {
  TScenarioEssai s;
  QString erreur;
  // An empty "maj" object is accepted, and its members take the defaults checked below.
  ASSERT_TRUE(LireScenarioEssai(R"({"maj": {}})", s, erreur)) << erreur.toStdString();
  EXPECT_EQ(s.maj.options, 1);
  EXPECT_TRUE(s.maj.connecte);
  // No version given is represented by an empty version, not by one made of zeros.
  EXPECT_TRUE(s.maj.meilleureVersion.empty());
  // The limits are tested just past their edge: 1440 when the highest hour value is 1439, nine
  // numbers when a version holds at most eight. An unknown member is an error too, so a misspelt
  // name cannot be ignored silently.
  const struct {
    const char* texte;
    const char* raison;
  } cas[] = {
      {R"({"maj": {"options": ["osmAucune"]}})", "Scénario incorrect : « options » doit être"},
      {R"({"maj": {"heure": 1440}})", "Scénario incorrect : « heure » doit être un entier de 0 à 1439."},
      {R"({"maj": {"meilleure_version": [1, 2, 3, 4, 5, 6, 7, 8, 9]}})",
       "Scénario incorrect : « meilleure_version » doit être une liste d'au plus 8 nombres."},
      {R"({"maj": {"derniere_version": [-1]}})", "Scénario incorrect : « derniere_version » doit être un entier"},
      {R"({"maj": {"version": []}})", "Scénario incorrect : membre inconnu « version » dans « maj »."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    // A fresh scenario for each case, so that nothing read by an earlier one remains.
    TScenarioEssai lu;
    EXPECT_FALSE(LireScenarioEssai(c.texte, lu, erreur));
    // Some expected reasons are cut short, hence the comparison of the beginning. The conversion
    // from UTF-8 is needed for the accents and the French quotation marks.
    EXPECT_TRUE(erreur.startsWith(QString::fromUtf8(c.raison))) << erreur.toStdString();
  }
}

}  // namespace
}  // namespace orvane::test
