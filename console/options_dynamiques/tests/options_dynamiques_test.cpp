/*
 * Checks the round trip of a server's dynamic options: the service's XML text fills wrappers, an
 * editor shows them, and their text goes back with the lists of sets to save and to delete. A
 * scripted editor replaces the user throughout, and one helper builds the server's text from real
 * option records. The first fixture runs the edit against a service double held in memory, for the
 * lists, the matching of names and the failures. The parameterised fixture repeats it over a
 * client connection and reads the outcome from the log of calls written on the server's side.
 */
#include "console/options_dynamiques/options_dynamiques.h"

#include "application/parametres/options_orvane.h"
#include "testing/proxy_service_local_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::TServiceOptionsDynamiquesEssai;

// An editor that records what it shows and runs a script in place of the user.
class TEditeurEssai : public TObjetInterfacable, public IEditeurOptionsDynamiques {
 public:
  TEditeurEssai() : TObjetInterfacable(true) {}

  bool Editer(const QString& titreParam, const TypeListeWrappers& wrappers,
              ICommandesFichiersOptions* commandesParam) override {
    titre = titreParam;
    // The names pile up over successive edits while the title is overwritten, so a test that
    // reuses the editor must look at the last names only.
    for (TOptionsWrapper* w : wrappers) noms << w->NomOptions();
    // Runs before the commands, so the callback sees the wrappers as they were filled from the
    // server.
    if (pendant) pendant(wrappers);
    // Commands run in the order of the text: "SD" saves, then deletes. They run even when ok is
    // false, which lets a test press a command and then cancel.
    for (const QChar c : commandes) {
      if (c == u'S') commandesParam->SauvegarderFichiers();
      if (c == u'D') commandesParam->SupprimerFichiers();
    }
    return ok;
  }
  void AfficherOptionsLocales(const QString&, std::vector<std::unique_ptr<TOptionsWrapper>>) override {}

  QString commandes;  // S: save, D: delete
  // The answer of Editer: true stands for OK, false for Cancel.
  bool ok = true;
  // Optional. The tests' callbacks capture locals by reference, so each pass of a loop must
  // install its own before the next edit.
  std::function<void(const TypeListeWrappers&)> pendant;
  QString titre;
  QStringList noms;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEditeurOptionsDynamiques>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The options text of a server whose records hold these values.
QString FluxServeur(bool debug, int32_t ralentissement, const QString& nomLibrairies = u"Options Librairies"_qs) {
  // Value-initialised: every field that is not set below is zero.
  TypeOptionsLibrairies librairies{};
  librairies.debug = debug;
  librairies.TempsRalentissementArretServiceWindows = ralentissement;
  TypeOptionsTremline tremline{};
  // A value other than zero, so that a set that was applied can be told from one left untouched.
  tremline.LatenceImportAutomatique = 77;
  TOptionsWrapperRTTI<TypeOptionsLibrairies> w1(&librairies, DefautsOptionsDe<TypeOptionsLibrairies>());
  TOptionsWrapperRTTI<TypeOptionsTremline> w2(&tremline, DefautsOptionsDe<TypeOptionsTremline>());
  QString flux = FluxXMLOptionsDynamiques({&w1, &w2}, true);
  // The rename is made in the finished text because the set's name comes from the wrapper. Only
  // the first set is affected, and the default argument changes nothing.
  return flux.replace(u"nom=\"Options Librairies\""_qs, u"nom=\""_qs + nomLibrairies + u'"');
}

// The order is relied upon: tests cast w[0], w[1] and w[2] to these classes with static_cast and
// compare the lists of names in this order. FluxServeur describes only the first two, so the third
// has no values from the server.
std::vector<std::unique_ptr<TOptionsWrapper>> WrappersServeur() {
  std::vector<std::unique_ptr<TOptionsWrapper>> w;
  w.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
  w.push_back(std::make_unique<TOptionsWrapperTremlineAS>());
  w.push_back(std::make_unique<TOptionsWrapperServeurTremlineAS>());
  return w;
}

TEST(FluxXMLOptionsDynamiques, UnElementParWrapperDansLOrdre) {
  TypeOptionsLibrairies librairies{};
  librairies.TempsRalentissementArretServiceWindows = 5;
  TypeOptionsTremline tremline{};
  TOptionsWrapperRTTI<TypeOptionsLibrairies> w1(&librairies, DefautsOptionsDe<TypeOptionsLibrairies>());
  TOptionsWrapperRTTI<TypeOptionsTremline> w2(&tremline, DefautsOptionsDe<TypeOptionsTremline>());

  TDocumentDom document;
  // The wrappers are passed in the reverse of their creation order, which shows that the elements
  // follow the argument list.
  ASSERT_TRUE(TDocumentDom::ChargerTexte(FluxXMLOptionsDynamiques({&w2, &w1}, true), document));
  const TNoeudDom racine = document.documentElement();
  EXPECT_EQ(racine.nodeName(), u"root"_qs);
  const TListeNoeudsDom enfants = racine.childNodes();
  ASSERT_EQ(enfants.length(), 2);
  EXPECT_EQ(enfants.item(0).nodeName(), u"optionsdyn"_qs);
  EXPECT_EQ(enfants.item(0).getAttribute(u"nom"_qs), u"Options Tremline"_qs);
  EXPECT_EQ(enfants.item(1).getAttribute(u"nom"_qs), u"Options Librairies"_qs);
  TNoeudDom valeur;
  ASSERT_TRUE(
      enfants.item(1).selectSingleNode(u"Integer[@nom='TempsRalentissementArretServiceWindows']/@val"_qs, valeur));
  EXPECT_EQ(valeur.nodeValue(), u"5"_qs);

  // Without rebuilding, the trees go into the records and are written as they are.
  librairies.TempsRalentissementArretServiceWindows = 9;
  // Finds the option by its identifier, so the test does not depend on its position; -1 makes the
  // next assertion fail before the index is used.
  const int32_t debug = [&] {
    for (int32_t n = 0; n < w1.GetNbOptions(); ++n)
      if (w1.GetStrIdentifiant(n) == u"debug"_qs) return n;
    return -1;
  }();
  ASSERT_GE(debug, 0);
  // The record's debug field starts at false. The edit acts on the wrapper's tree, and the call
  // below carries it into the record.
  ASSERT_TRUE(w1.EditerOptionNumero(debug, nullptr));
  const QString flux = FluxXMLOptionsDynamiques({&w1}, false);
  EXPECT_TRUE(librairies.debug);
  // The tree was built by the first call, when the record held 5. Writing that tree back therefore
  // replaces the 9 assigned since then.
  EXPECT_EQ(librairies.TempsRalentissementArretServiceWindows, 5);
  EXPECT_TRUE(flux.contains(u"<Integer nom=\"TempsRalentissementArretServiceWindows\" val=\"5\"/>"_qs))
      << flux.toStdString();
}

class EditionOptionsDynamiques : public testing::Test {
 protected:
  EditionOptionsDynamiques()
      : service(Creer<TServiceOptionsDynamiquesEssai>()),
        gardeService(service),
        editeur(Creer<TEditeurEssai>()),
        gardeEditeur(editeur),
        librairiesAvant(OptionsLibrairies()) {
    // Registered under the interface's IID, which is how the edit finds the service among the
    // proxies.
    proxies.AjouterProxy(Creer<test::TProxyServiceLocalEssai>(IServiceASOptionsDynamiquesServeur::IID, service));
  }
  // Placed in the destructor so that every test of the fixture is checked. Only EXPECT macros fit
  // here, as GoogleTest's fatal assertions cannot be used in a destructor.
  ~EditionOptionsDynamiques() override {
    // The console's own records never change.
    EXPECT_EQ(OptionsLibrairies().debug, librairiesAvant.debug);
    EXPECT_EQ(OptionsLibrairies().TempsRalentissementArretServiceWindows,
              librairiesAvant.TempsRalentissementArretServiceWindows);
  }

  // The raw pointers give access to the doubles' own fields, while the guards declared after them
  // hold the references that keep the objects alive. Each guard is initialised from its pointer,
  // so the declaration order matters.
  TServiceOptionsDynamiquesEssai* service;
  IPtr<IServiceASOptionsDynamiquesServeur> gardeService;
  TEditeurEssai* editeur;
  IPtr<IEditeurOptionsDynamiques> gardeEditeur;
  TListeProxiesServicesInvocables proxies;
  // A copy taken before the test body runs, compared again in the destructor.
  TypeOptionsLibrairies librairiesAvant;
};

// The commands pressed in the editor give the lists sent; Cancel sends nothing.
TEST_F(EditionOptionsDynamiques, ListesEnvoyees) {
  const QStringList tous = {u"Options Librairies"_qs, u"Options Tremline"_qs, u"Options Serveur Tremline"_qs};
  // A set ends up in one list at most, and the last command decides: "SD" leaves the three names
  // in the delete list only, "DS" in the save list only. Repeating a command, as in "SS", does not
  // repeat the names.
  const struct {
    const char* nom;
    QString commandes;
    bool ok;
    QStringList aSauvegarder;
    QStringList aSupprimer;
  } cas[] = {
      {"aucune commande", u""_qs, true, {}, {}},
      {"sauvegarder", u"S"_qs, true, tous, {}},
      {"sauvegarder deux fois", u"SS"_qs, true, tous, {}},
      {"sauvegarder puis supprimer", u"SD"_qs, true, {}, tous},
      {"supprimer puis sauvegarder", u"DS"_qs, true, tous, {}},
      {"annuler", u"SD"_qs, false, {}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    service->flux = FluxServeur(true, 42);
    // The service is shared by all the cases, so the count restarts to make each case expect 0 or
    // 1.
    service->envois = 0;
    editeur->commandes = c.commandes;
    editeur->ok = c.ok;
    TEditionOptionsDynamiquesServeur edition(WrappersServeur());
    EXPECT_EQ(edition.Executer(proxies, editeur), c.ok);
    // OK without any command still sends once, with two empty lists: the edited values travel even
    // when nothing is to be saved or deleted.
    EXPECT_EQ(service->envois, c.ok ? 1 : 0);
    // After Cancel the double still holds the lists of the previous case, so comparing them would
    // prove nothing.
    if (!c.ok) continue;
    EXPECT_EQ(service->aSauvegarder, c.aSauvegarder);
    EXPECT_EQ(service->aSupprimer, c.aSupprimer);
    // Three sets go back although the server's text held two, because each wrapper is written
    // whether or not the server named it.
    EXPECT_EQ(service->recu.count(u"<optionsdyn "_qs), 3);
  }
}

// The server's values reach the server wrappers by exact set name; a set
// the text lacks, or names in another case, leaves its wrapper at zero.
TEST_F(EditionOptionsDynamiques, ValeursDuServeurParNomExact) {
  const struct {
    const char* nom;
    QString nomLibrairies;
    bool debug;
    int32_t ralentissement;
  } cas[] = {
      {"nom exact", u"Options Librairies"_qs, true, 42},
      {"autre casse", u"options librairies"_qs, false, 0},
      {"nom inconnu", u"Options Inconnues"_qs, false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    service->flux = FluxServeur(true, 42, c.nomLibrairies);
    // Shows that the callback ran; without it, the expectations inside could be skipped unnoticed.
    bool vu = false;
    editeur->pendant = [&](const TypeListeWrappers& w) {
      vu = true;
      // A fatal assertion in a lambda leaves only the lambda, which is enough to protect the
      // indexing below.
      ASSERT_EQ(w.size(), 3u);
      const auto& librairies = static_cast<TOptionsWrapperLibrairiesAS*>(w[0])->Options();
      EXPECT_EQ(librairies.debug, c.debug);
      EXPECT_EQ(librairies.TempsRalentissementArretServiceWindows, c.ralentissement);
      // This set keeps its exact name in every case, so 77 must arrive even when the set before it
      // matches no wrapper.
      EXPECT_EQ(static_cast<TOptionsWrapperTremlineAS*>(w[1])->Options().LatenceImportAutomatique, 77);
      EXPECT_EQ(static_cast<TOptionsWrapperServeurTremlineAS*>(w[2])->Options().TempsMaxFinGenerationBulletin, 0);
      // Every set is shown with its options and their descriptions, named by the server or not.
      for (TOptionsWrapper* wrapper : w) {
        SCOPED_TRACE(qPrintable(wrapper->NomOptions()));
        ASSERT_GT(wrapper->GetNbOptions(), 0);
        for (int32_t n = 0; n < wrapper->GetNbOptions(); ++n) EXPECT_FALSE(wrapper->GetStrDescription(n).isEmpty());
      }
    };
    TEditionOptionsDynamiquesServeur edition(WrappersServeur());
    EXPECT_TRUE(edition.Executer(proxies, editeur));
    EXPECT_TRUE(vu);
    EXPECT_EQ(editeur->titre, u"Options dynamique du serveur"_qs);
    // The list grows by three names for each case: after the second it holds six, and mid(3) gives
    // those of the latest edit.
    EXPECT_EQ(editeur->noms.mid(editeur->noms.size() - 3),
              (QStringList{u"Options Librairies"_qs, u"Options Tremline"_qs, u"Options Serveur Tremline"_qs}));
    // What is sent back holds the server's values for the set that was read.
    EXPECT_EQ(service->recu.contains(u"<Integer nom=\"TempsRalentissementArretServiceWindows\" val=\"42\"/>"_qs),
              c.ralentissement == 42);
  }
}

// A failure ends the edit before the editor and sends nothing.
TEST_F(EditionOptionsDynamiques, EchecsSansEnvoi) {
  const struct {
    const char* nom;
    std::function<void()> preparer;
    QString debutMessage;
  } cas[] = {
      {"appel en échec", [&] { service->enPanne = true; }, u"appel en échec"_qs},
      {"texte illisible", [&] { service->flux = u"<root><optionsdyn"_qs; },
       u"Les options envoyées par le serveur ne sont pas un document XML"_qs},
      {"texte trop long", [&] { service->flux = QString(kTailleMaxOptionsDynamiques + 1, u' '); },
       u"Les options envoyées par le serveur dépassent"_qs},
      {"valeur d'un autre genre",
       [&] {
         // Well-formed XML, but debug comes as a String element while the wrapper's option is a
         // boolean.
         service->flux =
             u"<root><optionsdyn nom=\"Options Librairies\"><String nom=\"debug\" val=\"x\"/></optionsdyn></root>"_qs;
       },
       QString()},
      {"service absent", [&] { proxies.Vider(); }, u"Service non recensé"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The flag set by the first case would otherwise mask the later failures. The proxy list is
    // not refilled, so the case that empties it has to stay last.
    service->enPanne = false;
    c.preparer();
    // Editer writes the title before anything else, so a title still empty after the edit shows
    // that the editor was never opened.
    editeur->titre.clear();
    TEditionOptionsDynamiquesServeur edition(WrappersServeur());
    try {
      edition.Executer(proxies, editeur);
      ADD_FAILURE() << "pas d'exception";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().startsWith(c.debutMessage)) << e.Message().toStdString();
    }
    EXPECT_TRUE(editeur->titre.isEmpty());
    EXPECT_EQ(service->envois, 0);
  }
}

// An edit against the test server, as the console does it over a connection:
// what the server receives for save, delete and save then delete, nothing
// on Cancel, and its sets of unknown names skipped. Run against the server
// in process and against the program, read from the server's file of calls.
class EditionOptionsDynamiquesServeurEssai : public test::ServiceEssai,
                                             public testing::WithParamInterface<test::TypeLancementServeurEssai> {
 protected:
  void SetUp() override {
    test::DeclarerMetaInfosServeurEssai();
    // The server's sets: "Options Librairies" by its exact name, "Options
    // Tremline" in another case, and a set no wrapper has.
    QString flux = FluxServeur(true, 42);
    // The replacement is case-sensitive, as is the matching under test: the 77 held by this set
    // must not reach its wrapper.
    flux.replace(u"nom=\"Options Tremline\""_qs, u"nom=\"options tremline\""_qs);
    // Inserted just before the closing tag, which makes it the third set of the text.
    flux.replace(u"</root>"_qs,
                 u"<optionsdyn nom=\"Options Inconnues\"><Integer nom=\"x\" val=\"1\"/></optionsdyn></root>"_qs);
    // The log's name given here must be the one that Appels() opens.
    const QJsonObject scenario{{u"services"_qs, QJsonArray{u"options_dynamiques"_qs}},
                               {u"options_dynamiques"_qs, flux},
                               {u"fichier_appels"_qs, u"appels.jsonl"_qs}};
    serveur =
        std::make_unique<test::TServeurEssaiPourTest>(GetParam(), attente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(serveur->Demarrer(QJsonDocument(scenario).toJson(), erreur)) << erreur.toStdString();
    client = std::make_unique<test::TClientServeurEssai>(attente.get());
    ASSERT_TRUE(client->Connecter(serveur->Socket(), test::kProtocoleFluxEssai, erreur)) << erreur.toStdString();
    client->RecupererProxies();
    if (!serveur->ArmerSecret(*client)) GTEST_SKIP() << "the program publishes no secret service (IEssaiSecret)";
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early, and resetting a null pointer does nothing. The
    // client goes first, while the server it is connected to still exists.
    client.reset();
    serveur.reset();
  }

  // The calls that the server received, one object each.
  std::vector<QJsonObject> Appels() const {
    std::vector<QJsonObject> appels;
    QFile f(serveur->Chemin(u"appels.jsonl"_qs));
    // A log that cannot be opened gives an empty list, so the caller's check of the size fails
    // instead of the reading.
    if (!f.open(QIODevice::ReadOnly)) return appels;
    // One JSON object per line; the newline that ends the last line leaves an empty piece, which
    // is dropped.
    for (const QByteArray& ligne : f.readAll().split('\n'))
      if (!ligne.isEmpty()) appels.push_back(QJsonDocument::fromJson(ligne).object());
    return appels;
  }

  // Declared before the client, so destruction in reverse order also frees the client first.
  std::unique_ptr<test::TServeurEssaiPourTest> serveur;
  std::unique_ptr<test::TClientServeurEssai> client;
};

TEST_P(EditionOptionsDynamiquesServeurEssai, WhatTheServerReceives) {
  const TypeOptionsLibrairies librairiesAvant = OptionsLibrairies();
  const QJsonArray tous{u"Options Librairies"_qs, u"Options Tremline"_qs, u"Options Serveur Tremline"_qs};
  const struct {
    const char* nom;
    QString commandes;
    bool ok;
    QJsonArray aSauvegarder;
    QJsonArray aSupprimer;
  } cas[] = {
      {"sauvegarder", u"S"_qs, true, tous, {}},
      {"supprimer", u"D"_qs, true, {}, tous},
      {"sauvegarder puis supprimer", u"SD"_qs, true, {}, tous},
      {"annuler", u"S"_qs, false, {}, {}},
  };
  IPtr<TEditeurEssai> editeur(Creer<TEditeurEssai>());
  // The number of logged calls already accounted for. The log is never cleared, so the expected
  // totals after the four cases are 2, 4, 6 and 7.
  size_t lus = 0;
  QString dernierEnvoi;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    editeur->commandes = c.commandes;
    editeur->ok = c.ok;
    bool vu = false;
    editeur->pendant = [&](const TypeListeWrappers& w) {
      vu = true;
      ASSERT_EQ(w.size(), 3u);
      // The exact name is applied; the other case and the unknown set are skipped.
      EXPECT_EQ(static_cast<TOptionsWrapperLibrairiesAS*>(w[0])->Options().TempsRalentissementArretServiceWindows, 42);
      EXPECT_TRUE(static_cast<TOptionsWrapperLibrairiesAS*>(w[0])->Options().debug);
      EXPECT_EQ(static_cast<TOptionsWrapperTremlineAS*>(w[1])->Options().LatenceImportAutomatique, 0);
    };
    TEditionOptionsDynamiquesServeur edition(WrappersServeur());
    EXPECT_EQ(edition.Executer(client->Proxies(), editeur.get()), c.ok);
    EXPECT_TRUE(vu);

    // Each edit reads the server's text again; only OK sends.
    const std::vector<QJsonObject> appels = Appels();
    ASSERT_EQ(appels.size(), lus + (c.ok ? 2 : 1));
    EXPECT_EQ(appels[lus][u"methode"_qs], u"GetFluxXML"_qs);
    // Advanced before the jump below, so that a cancelled case also counts its read.
    lus = appels.size();
    if (!c.ok) continue;
    const QJsonObject& envoi = appels.back();
    EXPECT_EQ(envoi[u"methode"_qs], u"SetFluxXML"_qs);
    // Kept for the check after the loop. The last case cancels, so this remains the text of the
    // third one.
    dernierEnvoi = envoi[u"flux"_qs].toString();
    EXPECT_EQ(envoi[u"a_sauvegarder"_qs].toArray(), c.aSauvegarder);
    EXPECT_EQ(envoi[u"a_supprimer"_qs].toArray(), c.aSupprimer);
    // The wrappers' sets, in their order, with the values read.
    TDocumentDom document;
    ASSERT_TRUE(TDocumentDom::ChargerTexte(envoi[u"flux"_qs].toString(), document));
    QJsonArray noms;
    const TListeNoeudsDom ensembles = document.documentElement().childNodes();
    // The names are collected from the text sent, which proves that the unknown set is not
    // returned and that the matched spelling is the wrapper's.
    for (int32_t i = 0; i < ensembles.length(); ++i) noms.append(ensembles.item(i).getAttribute(u"nom"_qs));
    EXPECT_EQ(noms, tous);
    TNoeudDom valeur;
    ASSERT_TRUE(
        ensembles.item(0).selectSingleNode(u"Integer[@nom='TempsRalentissementArretServiceWindows']/@val"_qs, valeur));
    EXPECT_EQ(valeur.nodeValue(), u"42"_qs);
  }
  // Null when the server runs as a separate program; the log then remains the only evidence.
  if (test::TServeurEssai* s = serveur->EnProcessus()) {
    // In process, the service's double holds the last text sent.
    const auto* etat = test::EtatOptionsDynamiquesEssai(*s->Interlocuteur()->GetListeProxies());
    ASSERT_NE(etat, nullptr);
    // Four cases each read once, and the three that end with OK each send once.
    EXPECT_EQ(etat->lectures, 4);
    EXPECT_EQ(etat->envois, 3);
    EXPECT_EQ(etat->recu, dernierEnvoi);
  }
  // The console's own records never change.
  EXPECT_EQ(OptionsLibrairies().debug, librairiesAvant.debug);
  EXPECT_EQ(OptionsLibrairies().TempsRalentissementArretServiceWindows,
            librairiesAvant.TempsRalentissementArretServiceWindows);
}

// Runs the test once for each way of launching the server. GoogleTest needs the generated names to
// be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Lancements, EditionOptionsDynamiquesServeurEssai,
                         testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const auto& info) { return test::NomLancementServeurEssai(info.param); });

}  // namespace
}  // namespace orvane
