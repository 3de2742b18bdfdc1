/*
 * Checks the journal source that reads from a server's service, first alone and then under the
 * viewer's model. The fixture places a recording service behind a local proxy, so the tests can
 * choose the text returned, cut the connection and read the calls made. The last test goes through
 * a real client connection to a test server and compares the pages shown with the calls the server
 * wrote to its file.
 */
#include "console/journal_evenements/source_journal_service_serveur.h"

#include "console/journal_evenements/modele_journal_evenements.h"
#include "testing/journal_evenements_essai.h"
#include "testing/proxy_service_local_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace orvane {
namespace {

using test::TServiceJournalEvenementsEssai;

class SourceJournalServiceServeur : public testing::Test {
 protected:
  // The lambda reads connecte and proxies at each request, not once at construction. A test can
  // therefore cut the connection or empty the list after the source has been built.
  SourceJournalServiceServeur()
      : service(Creer<TServiceJournalEvenementsEssai>()),
        gardeService(service),
        source(Creer<TSourceJournalServiceServeur>([this] { return connecte ? &proxies : nullptr; })) {
    // The proxy is filed under the interface's IID, the key by which the source looks for its
    // service.
    proxies.AjouterProxy(Creer<test::TProxyServiceLocalEssai>(IServiceFournisseurJournalEvenements::IID, service));
  }

  TServiceJournalEvenementsEssai* service;
  IPtr<IServiceFournisseurJournalEvenements> gardeService;
  TListeProxiesServicesInvocables proxies;
  bool connecte = true;
  // Declared last and so released first, while the list and the flag its lambda reads still exist.
  IPtr<ISourceJournalEvenements> source;
};

TEST_F(SourceJournalServiceServeur, JournalEtExtractionParLeService) {
  service->texte = test::TexteJournal(2, 3, false);
  const TDocumentDom journal = source->JournalEvenements({u"SECURITE"_qs, u"HIST"_qs}, 2);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal.documentElement().nodeName(), u"ROOT"_qs);
  EXPECT_TRUE(source->ExtractionJournal({{3, u"i"_qs, u"v"_qs, 1.5}}));
  // The categories arrive in the order given, not sorted, and the index is passed on unchanged.
  EXPECT_EQ(service->appels, (QStringList{u"GetJournal(SECURITE,HIST, 2)"_qs, u"GetExtractionJournal(3:i:v)"_qs}));
}

// No connection, no service or an empty text: no journal, and no call.
TEST_F(SourceJournalServiceServeur, PasDeJournal) {
  // Here the service is reached and answers with an empty text, which gives a nil document and not
  // an exception.
  EXPECT_FALSE(source->JournalEvenements({}, 0));
  connecte = false;
  EXPECT_FALSE(source->JournalEvenements({}, 0));
  EXPECT_FALSE(source->ExtractionJournal({}));
  connecte = true;
  proxies.Vider();
  EXPECT_FALSE(source->JournalEvenements({}, 0));
  // Only the first request reached the service: the next two found no connection, the last one an
  // empty proxy list.
  EXPECT_EQ(service->appels.size(), 1);
}

// What a server sends is read with the hardened settings and a size cap.
TEST_F(SourceJournalServiceServeur, TextesRefuses) {
  // An empty debutMessage marks the text that must be accepted. The long text has 16777216 blanks
  // between 6 and 7 characters of tags, so 16777229 units, and is refused for its length although
  // it is well-formed.
  const struct {
    const char* nom;
    QString texte;
    QString debutMessage;
  } cas[] = {
      {"pas du XML", u"<ROOT><EVENTS>"_qs, u"Le journal envoyé par le serveur n'est pas un document XML"_qs},
      {"entité déclarée",
       u"<!DOCTYPE ROOT [<!ENTITY e \"xxxxxxxx\">]><ROOT><EVENTS><EVENT><MESSAGE>&e;</MESSAGE></EVENT></EVENTS></ROOT>"_qs,
       u"Le journal envoyé par le serveur n'est pas un document XML"_qs},
      {"DTD externe", u"<!DOCTYPE ROOT SYSTEM \"http://127.0.0.1:1/x.dtd\"><ROOT/>"_qs, QString()},
      {"trop long", u"<ROOT>"_qs + QString(kTailleMaxJournalServeur, u' ') + u"</ROOT>"_qs,
       u"Le journal envoyé par le serveur dépasse 16777216 caractères."_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    service->texte = c.texte;
    if (c.debutMessage.isEmpty()) {
      // Read, but nothing fetched: the document has no event.
      const TDocumentDom document = source->JournalEvenements({}, 0);
      ASSERT_TRUE(document);
      EXPECT_FALSE(document.documentElement().hasChildNodes());
      continue;
    }
    try {
      source->JournalEvenements({}, 0);
      // Records the failure without leaving the loop, so the remaining texts are still tried.
      ADD_FAILURE() << "pas d'exception";
    } catch (const Exception& e) {
      // Only the beginning is compared, because the reader's own detail follows the colon and may
      // vary.
      EXPECT_TRUE(e.Message().startsWith(c.debutMessage)) << e.Message().toStdString();
    }
  }
}

// The viewer over a server whose service fails shows an empty list.
TEST_F(SourceJournalServiceServeur, VisionneuseSurServiceEnEchec) {
  // DocumentJournalServeur raises on this text; the model has to absorb the exception, since
  // Initialiser is called here with no handler around it.
  service->texte = u"pas du XML"_qs;
  auto* modele = Creer<TModeleJournalEvenements>();
  IPtr<IActualisable> garde(modele);
  modele->Initialiser(source.get(), {u"SECURITE"_qs}, {});
  EXPECT_EQ(modele->NombreLignes(), 0);
  EXPECT_TRUE(modele->MessageZoneVide());
  EXPECT_FALSE(modele->SuivantActif());
  // The server's journals chained page by page.
  service->texte = QString();
  // 400 and 100 make exactly 500, which still fits on one page. Journal 2 would bring it to 502,
  // so it opens page 2.
  service->journaux = {{400, true}, {100, true}, {2, false}};
  // Reloads through the same source: a failed load does not prevent a later one from succeeding.
  modele->Actualiser();
  EXPECT_EQ(modele->NombreLignes(), 500);
  ASSERT_TRUE(modele->SuivantActif());
  modele->Suivant();
  EXPECT_EQ(modele->NombreLignes(), 2);
  // Takes the last four calls, leaving aside the failed load. Journal 2 appears twice: read once
  // to find that page 1 is full, then again as the start of page 2.
  EXPECT_EQ(service->appels.mid(service->appels.size() - 4),
            (QStringList{u"GetJournal(SECURITE, 0)"_qs, u"GetJournal(SECURITE, 1)"_qs, u"GetJournal(SECURITE, 2)"_qs,
                         u"GetJournal(SECURITE, 2)"_qs}));
}

// The viewer over the journal service of the test server, reached as the
// console reaches a server: pages read through the connection, chained
// journals merged, an empty continuation skipped, "Rafraîchir" back to the
// first page. Run in process and against the program; the calls are read from the
// server's file of calls.
class VisionneuseServeurEssai : public test::ServiceEssai,
                                public testing::WithParamInterface<test::TypeLancementServeurEssai> {};

TEST_P(VisionneuseServeurEssai, PagesReadFromTheServer) {
  test::DeclarerMetaInfosServeurEssai();
  test::TServeurEssaiPourTest serveur(GetParam(), attente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  // The five journals hold 200, 0, 200, 300 and 10 events. The server notes each call it receives
  // in appels.jsonl, which is read at the end.
  ASSERT_TRUE(serveur.Demarrer(R"({"services": ["journal_evenements"], "fichier_appels": "appels.jsonl",
                                   "journaux": [{"evenements": 200, "suivant": true}, {"evenements": 0, "suivant": true},
                                                {"evenements": 200, "suivant": true}, {"evenements": 300, "suivant": true},
                                                {"evenements": 10, "suivant": false}]})",
                               erreur))
      << erreur.toStdString();
  test::TClientServeurEssai client(attente.get());
  ASSERT_TRUE(client.Connecter(serveur.Socket(), test::kProtocoleFluxEssai, erreur)) << erreur.toStdString();
  // Has to come before the model is initialised, because the source looks for the journal service
  // in client.Proxies() during the first load.
  client.RecupererProxies();
  // Skips the test instead of failing it when the program started cannot take part.
  if (!serveur.ArmerSecret(client)) GTEST_SKIP() << "the program publishes no secret service (IEssaiSecret)";

  // The lambda refers to the local client, so the source must not outlive it; declared later, it
  // is released earlier.
  IPtr<ISourceJournalEvenements> source(Creer<TSourceJournalServiceServeur>([&] { return &client.Proxies(); }));
  auto* modele = Creer<TModeleJournalEvenements>();
  IPtr<IActualisable> garde(modele);
  modele->Initialiser(source.get(), {u"SECURITE"_qs}, {});
  // Page 1: journals 0 and 2 (1 is empty); journal 3 would pass 500 events.
  ASSERT_EQ(modele->NombreLignes(), 400);
  EXPECT_EQ(modele->MessageEvenement(0), u"0.199"_qs);
  EXPECT_EQ(modele->MessageEvenement(199), u"0.0"_qs);
  // Row 200 comes straight from journal 2: the empty journal 1 leaves no gap in the rows.
  EXPECT_EQ(modele->MessageEvenement(200), u"2.199"_qs);
  EXPECT_EQ(modele->MessageEvenement(399), u"2.0"_qs);
  EXPECT_EQ(modele->LibellePage(), u"1"_qs);
  EXPECT_FALSE(modele->PrecedentActif());
  ASSERT_TRUE(modele->SuivantActif());
  // Page 2: journals 3 and 4, the last one.
  modele->Suivant();
  ASSERT_EQ(modele->NombreLignes(), 310);
  EXPECT_EQ(modele->MessageEvenement(0), u"3.299"_qs);
  EXPECT_EQ(modele->MessageEvenement(300), u"4.9"_qs);
  EXPECT_EQ(modele->LibellePage(), u"2"_qs);
  EXPECT_TRUE(modele->PrecedentActif());
  EXPECT_FALSE(modele->SuivantActif());
  // Called from page 2, to show that a refresh returns to the first page and not to the current
  // one.
  modele->Rafraichir();
  EXPECT_EQ(modele->NombreLignes(), 400);
  EXPECT_EQ(modele->LibellePage(), u"1"_qs);

  QFile f(serveur.Chemin(u"appels.jsonl"_qs));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<int> indices;
  for (const QByteArray& ligne : f.readAll().split('\n')) {
    // A newline at the end of the file yields an empty last piece, which is not a call.
    if (ligne.isEmpty()) continue;
    const QJsonObject appel = QJsonDocument::fromJson(ligne).object();
    // No descriptor was given, so the extraction method must not appear in the file.
    EXPECT_EQ(appel[u"methode"_qs], u"GetJournal"_qs);
    EXPECT_EQ(appel[u"categories"_qs], QJsonArray{u"SECURITE"_qs});
    indices << appel[u"indice"_qs].toInt();
  }
  // Page 1 reads 0, 1, 2 and then 3, which does not fit (400 + 300); page 2 reads 3 again and 4;
  // the refresh repeats the four reads of page 1.
  EXPECT_EQ(indices, (QList<int>{0, 1, 2, 3, 3, 4, 0, 1, 2, 3}));
}

// A TEST_P runs only once instantiated; this gives one run for each way of starting the server,
// named after it.
INSTANTIATE_TEST_SUITE_P(Lancements, VisionneuseServeurEssai, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const auto& info) { return test::NomLancementServeurEssai(info.param); });

}  // namespace
}  // namespace orvane
