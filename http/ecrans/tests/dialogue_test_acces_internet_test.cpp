/*
 * Checks when VerifierAccesInternet declares internet reachable, first on scripted results, then
 * on a real pool behind a proxy. In the first part TPoolScripte hands out one prepared answer per
 * test and records the openings of the configuration, so that a table can cover the judgement, the
 * problem page, the retry and the messages. In the second part real forms open one over the other
 * and are driven in order until the configuration works. Pilots are always created before the
 * call, which blocks while a form is open.
 */
#include "http/ecrans/dialogue_test_acces_internet.h"

#include "foundation/base/exceptions.h"
#include "http/ecrans/fiche_config_clients_http.h"
#include "http/ecrans/tests/config_clients_http_ecrans_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/ecrans/visionneuse_html_essai.h"
#include "testing/sessions_clients_http_essai.h"
#include "ui/html/visionneuse_html.h"
#include "ui/selection/selection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

#include <deque>

namespace orvane {
namespace {

using test::TPiloteDialogue;
using test::TPilotesSuccessifs;
using test::TProxyHttpEssai;

// Fills in the address and the state alone, the two things the table of Jugement varies.
TypeResultatTestConfigClientsHttp R(const char* url, TypeEtatTestConfigClientsHttp etat) {
  return {QString::fromUtf8(url), etat, {}, {}, {}};
}

// A pool whose tests answer from a script (an empty answer left: an
// exception) and that records the openings of its configuration.
class TPoolScripte : public test::TSessionsClientsHttpEssai, public ISessionsClientsHttpAppGraphique {
 public:
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(IAttente*) override {
    // Counted before the possible throw, so the row whose script is empty still expects one test.
    ++tests;
    if (reponses.empty()) throw Exception(u"Le test n'a pas pu se faire."_qs);
    // An empty script stands for a test that could not run, which the caller has to turn into a
    // message and a false answer.
    const TypeTabResultatsTestsConfigClientsHttp r = reponses.front();
    reponses.pop_front();
    return r;
  }
  // Changes nothing in the pool: the repair is played by the next scripted answer, and only the
  // request to search is recorded.
  void ConfigurerClientsHttp(QObject*, IAttente*, bool rechercher) override { configurations << rechercher; }
  std::deque<TypeTabResultatsTestsConfigClientsHttp> reponses;
  int tests = 0;
  QList<bool> configurations;

 protected:
  // The graphical interface is tried first, then those of the base pool; without the first part, a
  // query for ISessionsClientsHttpAppGraphique would not find it here.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISessionsClientsHttpAppGraphique>(this, iid, objet) ||
           test::TSessionsClientsHttpEssai::GetInterface(iid, objet);
  }
};

class AccesInternet : public ::testing::Test {
 protected:
  // The dictionary is shared by the whole process, so TearDown removes what is registered here and
  // the next test starts without it.
  void SetUp() override {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IInformationApplication::IID,
                                                                                   identite_);
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IInformationApplication::IID);
  }
  const IPtr<IInformationApplication> identite_ =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  test::TMessagesProgramme messages_;
};

// Which results make the access work for the protocols asked; the problem
// page and its link; the test again once the configuration is fixed; the
// action only on success; an exception shown and answered false.
TEST_F(AccesInternet, Jugement) {
  const QString echec = u"Essai ne parvient pas à accéder à internet."_qs;
  struct Cas {
    const char* nom;
    uint32_t protocoles;
    bool messageSiSucces;
    std::deque<TypeTabResultatsTestsConfigClientsHttp> reponses;
    // The problem page's link followed; -1: no page expected.
    int lien;
    bool attendu;
    // Two when the link is followed, as the access is then tested again. The table expects that
    // second judgement to be stricter: with HTTPS alone asked and reached, an HTTP address still
    // needing proxy authentication gives false, while a server error gives true. No success
    // message follows a repair, even when asked for.
    int tests;
    QStringList messages;
  };
  const Cas cas[] = {
      {"rien d'exigé", 0, false, {{R("http://a/", etcErreurComm)}}, -1, true, 1, {}},
      {"http exigé, seul https atteint",
       kProtocoleHttp,
       false,
       {{R("http://a/", etcErreurComm), R("https://b/", etcSucces)}},
       0,
       false,
       1,
       {}},
      {"https exigé, seul http atteint",
       kProtocoleHttps,
       false,
       {{R("HTTP://a/", etcSucces), R("https://b/", etcAuthProxyNecessaire)}},
       0,
       false,
       1,
       {}},
      {"une erreur du serveur atteint",
       kProtocoleHttp | kProtocoleHttps,
       true,
       {{R("http://a/", etcErreurServeur), R("HTTPS://b/", etcSucces), R("https://c/", etcErreurComm)}},
       -1,
       true,
       1,
       {u"3||Essai parvient à accéder à internet."_qs}},
      {"corrigée",
       kProtocoleHttps,
       true,
       {{R("https://b/", etcErreurComm)}, {R("https://b/", etcSucces), R("http://a/", etcErreurServeur)}},
       1,
       true,
       2,
       {}},
      {"corrigée mais un échec reste",
       kProtocoleHttps,
       false,
       {{R("https://b/", etcErreurComm)}, {R("https://b/", etcSucces), R("http://a/", etcAuthProxyNecessaire)}},
       1,
       false,
       2,
       {}},
      {"exception", kProtocoleHttp, false, {}, -1, false, 1, {u"3||Le test n'a pas pu se faire."_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    messages_->Messages.clear();
    const IPtr<TPoolScripte> pool(Creer<TPoolScripte>());
    pool->reponses = c.reponses;
    QString page;
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* boite = dynamic_cast<TOvInformationProblemeInternet*>(d);
      if (!boite) return d->reject();
      page = boite->Visionneuse()->Texte();
      if (c.lien == 1)
        EXPECT_TRUE(test::CliquerLien(*boite->Visionneuse(), u"ConfHtml"_qs));
      else
        boite->reject();
    });
    int actions = 0;
    // The null wait is harmless here because the scripted pool ignores that argument.
    EXPECT_EQ(VerifierAccesInternet(pool.get(), nullptr, c.protocoles, c.messageSiSucces, [&] { ++actions; }),
              c.attendu);
    // False when no form appeared, so this also verifies that success and exceptions show no
    // problem page.
    EXPECT_EQ(pilote.Execute(), c.lien >= 0);
    if (c.lien >= 0) {
      EXPECT_TRUE(page.startsWith(echec)) << page.toStdString();
      EXPECT_TRUE(page.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }
    EXPECT_EQ(pool->configurations, c.lien == 1 ? QList<bool>{true} : QList<bool>{});
    EXPECT_EQ(pool->tests, c.tests);
    EXPECT_EQ(actions, c.attendu ? 1 : 0);
    EXPECT_EQ(messages_->Messages, c.messages);
  }
}

class AccesInternetReel : public test::ConfigClientsHttpEcrans {};

// The console's pool reaching nothing: the problem page's link opens the
// HTTP configuration, whose search at opening proposes the script that
// reaches the address; once it is applied the access works and the
// action runs.
TEST_F(AccesInternetReel, EchecPuisCorrige) {
  TProxyHttpEssai proxy;
  const QString script = AdresseParProxySeul(proxy);
  // The script is made known but not chosen, so the first test fails and the search has something
  // to find.
  pool_->AjouterUrlConfigProxiesConnue(script);
  // The order follows the nesting of the forms: the proposals open over the configuration, which
  // becomes active again only once they are closed, so its step comes last. A step answering false
  // waits for the next tick.
  TPilotesSuccessifs pilotes({
      [](QDialog* d) {
        auto* boite = dynamic_cast<TOvInformationProblemeInternet*>(d);
        if (!boite) return false;
        return test::CliquerLien(*boite->Visionneuse(), u"ConfHtml"_qs);
      },
      [](QDialog* d) {
        auto* p = dynamic_cast<TOvSelec*>(d);
        // The title is needed because the class alone would accept other selection lists.
        if (!p || p->windowTitle() != u"Modifications suggérées"_qs) return false;
        p->BoutonValider()->click();
        return true;
      },
      [](QDialog* d) {
        auto* f = dynamic_cast<TFicheConfigClientsHttp*>(d);
        if (!f) return false;
        f->btnFermer->click();
        return true;
      },
  });
  bool action = false;
  EXPECT_TRUE(VerifierAccesInternet(pool_.get(), attente_.get(), kProtocoleHttp, false, [&] { action = true; }));
  // Proves that the access was repaired through all three forms, and not found working at the
  // first test.
  EXPECT_EQ(pilotes.Faites(), 3u);
  EXPECT_TRUE(action);
  EXPECT_EQ(pool_->GetGenreConfigProxy(), gcpUrlConfig);
  EXPECT_EQ(pool_->GetUrlConfigProxies(), script);
}

}  // namespace
}  // namespace orvane
