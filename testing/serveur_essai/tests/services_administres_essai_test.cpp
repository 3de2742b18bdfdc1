// The administered server's options and journal services of the test
// server, called as the console calls them: what they answer comes from the
// scenario, what they receive is kept in their doubles and in the file of
// calls.
#include "testing/serveur_essai/services_administres_essai.h"

#include "testing/contrats/objets_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace orvane::test {
namespace {

// The JSON lines of a file of calls.
std::vector<QJsonObject> Appels(const QString& chemin) {
  QFile f(chemin);
  std::vector<QJsonObject> appels;
  if (!f.open(QIODevice::ReadOnly)) return appels;
  for (const QByteArray& ligne : f.readAll().split('\n'))
    if (!ligne.isEmpty()) appels.push_back(QJsonDocument::fromJson(ligne).object());
  return appels;
}

class ServicesAdministresEssaiTest : public ServiceEssai {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }

  // A server with that scenario and a client connected to it under the connection secret.
  void Demarrer(const QByteArray& scenario) {
    serveur = std::make_unique<TServeurEssaiPourTest>(TypeLancementServeurEssai::EnProcessus, attente.get());
    QString erreur;
    ASSERT_TRUE(serveur->Demarrer(scenario, erreur)) << erreur.toStdString();
    client = std::make_unique<TClientServeurEssai>(attente.get());
    ASSERT_TRUE(client->Connecter(serveur->Socket(), kProtocoleFluxEssai, erreur)) << erreur.toStdString();
    client->RecupererProxies();
    ASSERT_TRUE(serveur->ArmerSecret(*client));
  }
  void TearDown() override {
    client.reset();
    serveur.reset();
  }

  std::unique_ptr<TServeurEssaiPourTest> serveur;
  std::unique_ptr<TClientServeurEssai> client;
};

TEST_F(ServicesAdministresEssaiTest, PublishedOnlyWhenTheScenarioNamesThem) {
  Demarrer("{}");
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceASOptionsDynamiquesServeur::IID));
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceFournisseurJournalEvenements::IID));
  EXPECT_FALSE(client->Proxies().ProxyRecense(IServiceAdministrationApplicatifServeur::IID));
  const TListeProxiesServicesInvocables& publies = *serveur->EnProcessus()->Interlocuteur()->GetListeProxies();
  EXPECT_EQ(EtatOptionsDynamiquesEssai(publies), nullptr);
  EXPECT_EQ(EtatJournalEvenementsEssai(publies), nullptr);
  EXPECT_EQ(AdministrationEssai(publies), nullptr);
}

TEST_F(ServicesAdministresEssaiTest, TheOptionsServiceAnswersTheScenarioAndRecordsWhatItIsSent) {
  Demarrer(R"({"services": ["options_dynamiques"], "options_dynamiques": "<root><optionsdyn nom=\"é\"/></root>",
               "fichier_appels": "appels.jsonl"})");
  const IPtr<IServiceASOptionsDynamiquesServeur> options =
      client->Proxies().GetService<IServiceASOptionsDynamiquesServeur>();
  EXPECT_EQ(options->GetFluxXML(), u"<root><optionsdyn nom=\"é\"/></root>"_qs);
  const QString envoye = u"<root>"_qs + QString(70000, u'x') + u"</root>"_qs;
  const std::vector<QString> aSauvegarder = {u"Options Librairies"_qs};
  options->SetFluxXML(envoye, aSauvegarder, {});
  options->SetFluxXML(u"<root/>"_qs, {}, aSauvegarder);

  const TServiceOptionsDynamiquesEssai* etat =
      EtatOptionsDynamiquesEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);
  EXPECT_EQ(etat->lectures, 1);
  EXPECT_EQ(etat->envois, 2);
  EXPECT_EQ(etat->recu, u"<root/>"_qs);
  EXPECT_TRUE(etat->aSauvegarder.isEmpty());
  EXPECT_EQ(etat->aSupprimer, QStringList{u"Options Librairies"_qs});

  const std::vector<QJsonObject> appels = Appels(serveur->Chemin(u"appels.jsonl"_qs));
  ASSERT_EQ(appels.size(), 3u);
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
  EXPECT_EQ(journal->GetJournal(categories, 0), TexteJournal(0, 3, true));
  EXPECT_EQ(journal->GetJournal({}, 1), TexteJournal(1, 0, false));
  EXPECT_EQ(journal->GetJournal({}, 2), QString());
  EXPECT_EQ(journal->GetExtractionJournal(std::vector<TypeChampDescripteur>{{4, u"id"_qs, u"val"_qs, 2.5}}), QString());

  const TServiceJournalEvenementsEssai* etat =
      EtatJournalEvenementsEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);
  EXPECT_EQ(etat->appels, (QStringList{u"GetJournal(SECURITE,HIST, 0)"_qs, u"GetJournal(, 1)"_qs, u"GetJournal(, 2)"_qs,
                                       u"GetExtractionJournal(4:id:val)"_qs}));
  const std::vector<QJsonObject> appels = Appels(serveur->Chemin(u"appels.jsonl"_qs));
  ASSERT_EQ(appels.size(), 4u);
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
  EXPECT_FALSE(administration->GetConfigRapportErreur());
  administration->SetConfigRapportErreur(true);
  EXPECT_TRUE(administration->GetConfigRapportErreur());
  administration->AffecterLibelles(u"Serveur é"_qs, u"Salle 2"_qs);
  try {
    administration->GenererException();
    ADD_FAILURE() << "no exception";
  } catch (const EErreurEssai& e) {
    EXPECT_EQ(e.Code, kCodeExceptionAdministrationEssai);
  }
  EXPECT_EQ(administration->GetConfigRapportErreur(), true);

  const TServiceAdministrationApplicatifServeurEssai* etat =
      AdministrationEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);
  EXPECT_EQ(etat->Appels, (QStringList{u"GetConfigRapportErreur"_qs, u"SetConfigRapportErreur"_qs,
                                       u"GetConfigRapportErreur"_qs, u"AffecterLibelles"_qs, u"GenererException"_qs,
                                       u"GetConfigRapportErreur"_qs}));
  const std::vector<QJsonObject> appels = Appels(serveur->Chemin(u"appels.jsonl"_qs));
  ASSERT_EQ(appels.size(), 6u);
  EXPECT_EQ(appels[1], (QJsonObject{{u"methode"_qs, u"SetConfigRapportErreur"_qs}, {u"active_auto"_qs, true}}));
  EXPECT_EQ(appels[3], (QJsonObject{{u"methode"_qs, u"AffecterLibelles"_qs},
                                    {u"nom"_qs, u"Serveur é"_qs},
                                    {u"descriptif"_qs, u"Salle 2"_qs}}));
  EXPECT_EQ(appels[4], (QJsonObject{{u"methode"_qs, u"GenererException"_qs}}));
}

// A file of calls that cannot be opened stops the start with its reason.
TEST_F(ServicesAdministresEssaiTest, AFileOfCallsThatCannotBeOpenedStopsTheStart) {
  TServeurEssaiPourTest s(TypeLancementServeurEssai::EnProcessus, attente.get());
  QString erreur;
  EXPECT_FALSE(s.Demarrer(R"({"services": ["options_dynamiques"], "fichier_appels": "absent/appels.jsonl"})", erreur));
  EXPECT_TRUE(erreur.startsWith(u"Impossible d'ouvrir le fichier des appels"_qs)) << erreur.toStdString();
}

}  // namespace
}  // namespace orvane::test
