#include "http/ecrans/sessions_clients_http_app_graphique.h"

#include "http/ecrans/fiche_config_clients_http.h"
#include "http/ecrans/tests/config_clients_http_ecrans_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/edit.h"

namespace orvane {
namespace {

using test::TPiloteDialogue;
using test::TProxyHttpEssai;

class SessionsClientsHttpAppGraphique : public test::ConfigClientsHttpEcrans {};

// The console's maker gives a graphical pool for the application and the
// workstation it is asked for; a secondary pool shares its watcher and is
// not graphical.
TEST_F(SessionsClientsHttpAppGraphique, CreationPourLaConsole) {
  pool_.reset();
  TypeCreationsServicesConsole creations;
  InstallerCreationSessionsClientsHttp(creations);
  ASSERT_TRUE(creations.SessionsClientsHttp);
  for (const bool interne : {false, true}) {
    const IPtr<ISessionsClientsHttp> pool = creations.SessionsClientsHttp(identite_.get(), dossiers_.get(), interne);
    auto* graphique = dynamic_cast<TSessionsClientsHttpAppGraphique*>(pool.get());
    ASSERT_NE(graphique, nullptr);
    EXPECT_NE(Interroger<ISessionsClientsHttpAppGraphique>(pool).get(), nullptr);
    EXPECT_EQ(graphique->Identite(), identite_.get());
    EXPECT_EQ(graphique->PosteInterne(), interne);
    const IPtr<ISessionsClientsHttp> secondaire = pool->CreerSessionsSecondaires();
    EXPECT_EQ(dynamic_cast<TSessionsClientsHttp*>(secondaire.get())->ThreadConfig(), graphique->ThreadConfig());
    EXPECT_EQ(Interroger<ISessionsClientsHttpAppGraphique>(secondaire).get(), nullptr);
    EXPECT_NE(secondaire->GetSession(), pool->GetSession());
    EXPECT_TRUE(pool->GetSession()->InfoCreation().UserAgent.startsWith(u"Essai/2024 ("_qs));
  }
}

// A proxy that asks for credentials makes the pool ask the user in the
// login dialog, again after a wrong answer; the accepted ones are stored
// enciphered and asked no more. Without an answer (or a dialog) the test
// reports the credentials as needed.
TEST_F(SessionsClientsHttpAppGraphique, IdentifiantsDuProxyDemandesUneFois) {
  TProxyHttpEssai basic;
  basic.ExigerBasic("jean", "s3cret-du-proxy");
  pool_->SetGenreConfigProxy(gcpConfigOrvane);
  pool_->SetProxyHttpOrvane(basic.Adresse());
  const QString demande = u"identification '' Demande d'authentification"_qs;

  TypeTabResultatsTestsConfigClientsHttp r = pool_->TesterConfig(attente_.get());
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].Etat, etcAuthProxyNecessaire);
  EXPECT_EQ(dialogues_->Journal, QStringList{demande});

  dialogues_->Journal.clear();
  dialogues_->Identifications = {{u"jean"_qs, u"faux"_qs}, {u"jean"_qs, u"s3cret-du-proxy"_qs}};
  r = pool_->TesterConfig(attente_.get());
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].Etat, etcSucces);
  EXPECT_EQ(dialogues_->Journal, (QStringList{demande, demande}));
  EXPECT_EQ(pool_->GetTabProxiesAvecInfoAuth(), QStringList{basic.Adresse()});
  EXPECT_FALSE(UnFichierContient("s3cret-du-proxy"));

  dialogues_->Journal.clear();
  EXPECT_EQ(pool_->TesterConfig(attente_.get())[0].Etat, etcSucces);
  EXPECT_TRUE(dialogues_->Journal.isEmpty());
}

// While the configuration dialog is open, an idle moment takes up a change
// made by another program; once it is closed, nothing does.
TEST_F(SessionsClientsHttpAppGraphique, ChangementsExterieursPrisPendantLeDialogue) {
  pool_->SetGenreConfigProxy(gcpConfigOrvane);
  const auto modifierAilleurs = [this](const QString& proxy) {
    TypeConfigClientsHttp copie;
    pool_->ThreadConfig()->VerifierChangementConfig(copie, false);
    pool_->ThreadConfig()->SetProxyHttpOrvane(proxy, copie);
  };
  QString affiche;
  TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheConfigClientsHttp*>(d);
    if (!fiche) return d->reject();
    modifierAilleurs(u"127.0.0.1:3128"_qs);
    TServicesApplication::Invoquer(dsiIdle);
    affiche = fiche->edProxyHttpOrvane->Text();
    fiche->btnFermer->click();
  });
  pool_->ConfigurerClientsHttp(nullptr, attente_.get(), false);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(affiche, u"127.0.0.1:3128"_qs);

  modifierAilleurs(u"127.0.0.1:8080"_qs);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(pool_->GetProxyHttpOrvane(), u"127.0.0.1:3128"_qs);
}

}  // namespace
}  // namespace orvane
