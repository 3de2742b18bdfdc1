#include "http/sessions_clients_http.h"

#include "application/identite/dossiers_donnees.h"
#include "foundation/systeme/attente_bloquante.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/information_application_essai.h"
#include "testing/proxy_http_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_http_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TProxyHttpEssai;
using test::TServeurHttpEssai;

// An identity whose kind, platform and country the user agent shows.
class TIdentiteEssai : public test::TInformationApplicationTemoin {
 public:
  TIdentiteEssai(QString genre, TypePlateforme plateforme, TypePaysDistribution pays)
      : TInformationApplicationTemoin(u"Console"_qs, TypeVersion{2024, 1, 7}, pays),
        genre_(std::move(genre)),
        plateforme_(plateforme) {}
  QString DossierGenre() override { return genre_; }
  TypePlateforme Plateforme() override { return plateforme_; }

 private:
  QString genre_;
  TypePlateforme plateforme_;
};

TEST(UserAgentClientsHttp, Composition) {
  const TypeInfoOS complet{u"6.8.0"_qs, u"SP1"_qs, u"VER_NT_WORKSTATION"_qs, u"PROCESSOR_ARCHITECTURE_AMD64"_qs,
                           u"Lycée"_qs};
  const TypeInfoOS nu{u"6.8.0"_qs, {}, u"VER_NT_WORKSTATION"_qs, u"PROCESSOR_ARCHITECTURE_INTEL"_qs, {}};
  struct Cas {
    const char* nom;
    QString genre;
    TypePlateforme plateforme;
    TypePaysDistribution pays;
    TypeInfoOS os;
    QString machine;
    QString attendu;
  };
  const Cas cas[] = {
      {"tout", u"ADMINSERVEUR"_qs, win64, BELGIQUE, complet, u"poste.lycee.fr"_qs,
       u"Console_ADMINSERVEUR/2024.1.7 (64bit; BE; Windows 6.8.0 SP1; VER_NT_WORKSTATION; "
       "PROCESSOR_ARCHITECTURE_AMD64; Lycée; poste.lycee.fr)"_qs},
      {"sans genre ni compléments",
       {},
       osx32,
       FRANCE,
       nu,
       {},
       u"Console/2024.1.7 (32bit; FR; Windows 6.8.0; VER_NT_WORKSTATION; PROCESSOR_ARCHITECTURE_INTEL)"_qs},
      {"pays sans code",
       {},
       win32,
       static_cast<TypePaysDistribution>(12),
       nu,
       {},
       u"Console/2024.1.7 (32bit; ; Windows 6.8.0; VER_NT_WORKSTATION; PROCESSOR_ARCHITECTURE_INTEL)"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<IInformationApplication> identite = Creer<TIdentiteEssai>(c.genre, c.plateforme, c.pays);
    EXPECT_EQ(TSessionsClientsHttp::ConstruireUserAgent(identite.get(), c.os, c.machine), c.attendu);
  }
}

// Counts the changes it is told of.
class TAbonneEssai : public TObjetInterfacable, public IAbonneChangementConfigClientsHttp {
 public:
  TAbonneEssai() : TObjetInterfacable(true) {}
  void SurChangementConfig() override { ++changements; }
  int changements = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneChangementConfigClientsHttp>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

struct Reponse {
  QString statut;
  QString proxy;
};

// The main pool on temporary folders, an origin, a subscriber.
class SessionsClientsHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
    dossiers_ = Creer<TDossierSpecial>(identite_.get(), nullptr, nullptr);
    pool_ = Creer<TSessionsClientsHttp>(identite_.get(), dossiers_.get(), false);
    TypeOptionsMoteurAutoProxy options;
    options.programme = QString::fromUtf8(OV_EVALUATEUR_PAC);
    options.resolveur = [](const std::string&) { return std::string(); };
    moteur_ = std::make_unique<TMoteurAutoProxy>(options);
    pool_->DefinirMoteurAutoProxy(moteur_.get());
    pool_->Abonner(abonne_.get());
    origine_.Route("/ok", {200, "OK", {}, "ok"});
  }
  void TearDown() override { FixerUrlTestIntegree(QString()); }
  QString Url(const char* chemin) const {
    return u"http://127.0.0.1:%1%2"_qs.arg(origine_.Port()).arg(QString::fromUtf8(chemin));
  }
  Reponse Get(const char* chemin) {
    TClientHttp client(pool_->GetSession(), u"127.0.0.1"_qs, origine_.Port());
    TRequeteHttp requete(&client, attente_.get(), u"GET"_qs, QString::fromUtf8(chemin), false, false, u"HTTP/1.1"_qs);
    requete.Executer();
    return {requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE), requete.Proxy()};
  }

  test::TRacinesTemporaires racines_;
  const IPtr<IInformationApplication> identite_ =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  IPtr<IDossierSpecial> dossiers_;
  TServeurHttpEssai origine_;
  const IPtr<IAttente> attente_{new TAttenteBloquante(false)};
  std::unique_ptr<TMoteurAutoProxy> moteur_;
  IPtr<TAbonneEssai> abonne_ = Creer<TAbonneEssai>();
  IPtr<TSessionsClientsHttp> pool_;
};

// Each kind of configuration chooses the proxy of each request.
TEST_F(SessionsClientsHttp, ProxyDesRequetesSelonLeGenre) {
  TProxyHttpEssai basic;
  basic.ExigerBasic("jean", "s3cret");
  pool_->ThreadConfig()->SetInfoAuthProxy(
      basic.Adresse(),
      {WINHTTP_AUTH_SCHEME_BASIC, TypeLoginChiffre::Create(u"jean"_qs), TypeMotDePasseChiffre::Create(u"s3cret"_qs)});
  // The credentials moved the shared configuration: the copy follows before an edit.
  pool_->VerifierChangementConfig(false);
  pool_->SetGenreConfigProxy(gcpConfigOrvane);
  pool_->SetProxyHttpOrvane(basic.Adresse());
  EXPECT_EQ(Get("/ok").statut, u"200"_qs);
  // The stored credentials went with the first request: no challenge.
  ASSERT_EQ(basic.Requetes().size(), 1);
  EXPECT_TRUE(basic.Requetes()[0].AEntete("Proxy-Authorization"));

  // A host the own exceptions name goes direct.
  pool_->SetTabExceptionsProxiesOrvane({u"127.0.0.1"_qs});
  const Reponse direct = Get("/ok");
  EXPECT_EQ(direct.statut, u"200"_qs);
  EXPECT_TRUE(direct.proxy.isEmpty());
  EXPECT_EQ(basic.Requetes().size(), 1);

  // The script kind: an evaluation per request; without an address, direct.
  TProxyHttpEssai ouvert;
  origine_.Route(
      "/proxy.pac",
      {200, "OK", {}, "function FindProxyForURL(u, h) { return 'PROXY " + ouvert.Adresse().toLatin1() + "'; }"});
  pool_->SetGenreConfigProxy(gcpUrlConfig);
  for (int i = 0; i < 2; ++i) {
    // The evaluation made its proxy known: the copy follows before an edit.
    pool_->VerifierChangementConfig(false);
    pool_->SetUrlConfigProxies(i == 0 ? Url("/proxy.pac") : QString());
    const Reponse r = Get("/ok");
    EXPECT_EQ(r.statut, u"200"_qs);
    EXPECT_EQ(r.proxy, i == 0 ? ouvert.Adresse() : QString());
  }
  EXPECT_EQ(ouvert.Requetes().size(), 1);
  EXPECT_EQ(moteur_->NombreTelechargements(), 1);
}

// A change made by someone else during a request waits for the next quiet
// check; the subscribers hear of each applied change only.
TEST_F(SessionsClientsHttp, ChangementsAppliquesHorsRequete) {
  TSessionClientsHttp* session = pool_->GetSession();
  const int avant = abonne_->changements;
  session->DebuterRequete();
  TypeConfigClientsHttp autre;
  pool_->ThreadConfig()->VerifierChangementConfig(autre, false);
  pool_->ThreadConfig()->SetProxyHttpOrvane(u"autre:3128"_qs, autre);
  pool_->ThreadConfig()->SetGenreConfigProxy(gcpConfigOrvane, autre);
  pool_->VerifierChangementConfig(false);
  EXPECT_TRUE(pool_->GetProxyHttpOrvane().isEmpty());
  EXPECT_EQ(abonne_->changements, avant);
  session->TerminerRequete();
  pool_->VerifierChangementConfig(false);
  EXPECT_EQ(pool_->GetProxyHttpOrvane(), u"autre:3128"_qs);
  EXPECT_EQ(session->InfoCreation().InfoProxy.ServeurProxy, u"http=autre:3128"_qs);
  EXPECT_EQ(abonne_->changements, avant + 1);

  // Renames to the same text and empty removals change nothing.
  pool_->AjouterProxyConnu(u"p:1"_qs);
  EXPECT_EQ(abonne_->changements, avant + 2);
  const auto revisionMaitre = [this] {
    TypeConfigClientsHttp c;
    pool_->ThreadConfig()->VerifierChangementConfig(c, false);
    return c.FRevision;
  };
  const int32_t revision = revisionMaitre();
  pool_->RenommerProxyConnu(u"p:1"_qs, u"p:1"_qs);
  pool_->RenommerUrlTest(u"https://a/"_qs, u"https://a/"_qs);
  pool_->SupprimerTabProxiesConnus({});
  pool_->SupprimerTabExceptionsProxiesConnues({});
  pool_->SupprimerTabUrlTest({});
  EXPECT_EQ(abonne_->changements, avant + 2);
  EXPECT_EQ(revisionMaitre(), revision);
  EXPECT_TRUE(pool_->GetTabProxiesConnus().contains(u"p:1"_qs));
  pool_->Desabonner(abonne_.get());
  pool_->SupprimerTabProxiesConnus({u"p:1"_qs});
  EXPECT_EQ(abonne_->changements, avant + 2);
}

// A pool whose user answers the credential requests from a list.
class TSessionsAvecUtilisateur : public TSessionsClientsHttp {
 public:
  using TSessionsClientsHttp::TSessionsClientsHttp;
  QStringList demandes;
  QList<QString> motsDePasse;  // one per request answered; none left: refused

 protected:
  bool DemanderInfoAuthProxy(const QString& proxy, TypeInfoAuthHttp& infoAuth) override {
    demandes.append(proxy);
    if (motsDePasse.isEmpty()) return false;
    infoAuth.Identifiant = TypeLoginChiffre::Create(u"jean"_qs);
    infoAuth.MotDePasse = TypeMotDePasseChiffre::Create(motsDePasse.takeFirst());
    return true;
  }
};

// A test asks the user for what the proxies asked, and tests again as long
// as credentials are given; a refusal gives the results as they are.
TEST_F(SessionsClientsHttp, BoucleDesIdentifiants) {
  TProxyHttpEssai basic;
  basic.ExigerBasic("jean", "s3cret");
  FixerUrlTestIntegree(Url("/ok"));
  const IPtr<TSessionsAvecUtilisateur> pool(Creer<TSessionsAvecUtilisateur>(pool_->ThreadConfig()));
  struct Cas {
    const char* nom;
    QList<QString> motsDePasse;
    TypeEtatTestConfigClientsHttp etat;
    int demandes;
  };
  const Cas cas[] = {
      {"refus", {}, etcAuthProxyNecessaire, 1},
      {"mauvais puis bon", {u"faux"_qs, u"s3cret"_qs}, etcSucces, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    pool->SupprimerInfoAuthDeProxies({basic.Adresse()});
    pool->demandes.clear();
    pool->motsDePasse = c.motsDePasse;
    const TypeTabResultatsTestsConfigClientsHttp r = pool->TesterProxy(basic.Adresse(), attente_.get());
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[0].UrlTest, Url("/ok"));
    EXPECT_EQ(r[0].Etat, c.etat);
    EXPECT_EQ(pool->demandes.size(), c.demandes);
  }
  // The credentials given were stored for the proxy.
  EXPECT_EQ(pool->GetTabProxiesAvecInfoAuth(), QStringList{basic.Adresse()});
}

}  // namespace
}  // namespace orvane
