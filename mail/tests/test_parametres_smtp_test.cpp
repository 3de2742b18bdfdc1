// The test of SMTP settings from the console against Debian's aiosmtpd on
// the loopback, and the wait for a server's test at a clock the test drives.
#include "mail/envoi/test_parametres_smtp.h"

#include "foundation/network/poste_reseau.h"
#include "foundation/systeme/attente_application.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "serialisation/metadata/resultat.h"
#include "testing/envoi_email_serveur_essai.h"
#include "testing/information_application_essai.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_aiosmtpd_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <QJsonArray>
#include <QTimer>

#include <functional>
#include <vector>

namespace orvane {
namespace {

class TestParametresSmtp : public testing::Test {
 protected:
  // The console's sending manager, and the test on its identity.
  std::unique_ptr<TTestParametresSMTP> Test(const TypeParametresSmtp& parametres) {
    TypeCreationsServicesConsole creations;
    InstallerCreationsEMail(creations);
    auto test = std::make_unique<TTestParametresSMTP>(identite_.get());
    test->FParametresSmtp = parametres;
    test->FGestionnaireMethodeEnvoiEMail = creations.GestionnaireEnvoiEMail(attente_.get());
    return test;
  }

  test::TRacinesTemporaires racines_;
  IPtr<TAttenteApplicationSansFenetre> attente_{Creer<TAttenteApplicationSansFenetre>()};
  IPtr<IInformationApplication> identite_{
      Creer<test::TInformationApplicationTemoin>(u"Velmo 2024"_qs, TypeVersion{24, 1})};
};

// Settings the user has not confirmed yet still send one mail, to the
// sender's own address, whose subject names the machine in lower case and
// the product with its version.
TEST_F(TestParametresSmtp, UnCourrierALExpediteur) {
  const QString dossier = racines_.SousDossier(u"aiosmtpd"_qs);
  test::TServeurAiosmtpdEssai serveur(dossier, dossier + u"/sans.pem"_qs, dossier + u"/sans.pem"_qs,
                                      {u"--mode"_qs, u"clair"_qs});
  ASSERT_NE(serveur.Port(), 0) << serveur.Erreurs().toStdString();
  TypeParametresSmtp parametres = test::ParametresSmtpBoucleLocale(serveur.Port());
  parametres.ConfigSmtp.Confirmes = false;
  parametres.ComptesExpediteur.InfoExpediteurs[0].Confirmes = false;
  const auto test = Test(parametres);
  const QString sujet = u"Test d'envoi d'e-mail (%1, Velmo 2024)"_qs.arg(NomDnsCompletPoste().toLower());
  EXPECT_EQ(test->Sujet(), sujet);
  const IPtr<IResultat> r = test->Tester(nullptr);
  EXPECT_FALSE(r->EstErreur()) << r->GetTexte().toStdString();

  const QList<QJsonObject> messages = serveur.Messages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0][u"rcpt_tos"_qs].toArray(), QJsonArray{u"secretariat@lycee.fr"_qs});
  const QJsonObject lu = messages[0][u"lu"_qs].toObject();
  EXPECT_EQ(lu[u"sujet"_qs].toString(), sujet);
  EXPECT_EQ(lu[u"de"_qs].toString(), u"secretariat@lycee.fr"_qs);
  EXPECT_TRUE(lu[u"corps"_qs].toString().contains(u"<p>Ceci est un test.</p>"_qs));
  EXPECT_TRUE(lu[u"corps"_qs].toString().contains(u"-//W3C//DTD HTML 4.0 Transitional//EN"_qs));
}

// Whatever keeps the mail from leaving is an error result with its text.
TEST_F(TestParametresSmtp, EchecsEnResultats) {
  const QString incomplets = u"Les paramètres d'envoi des e-mails sont incomplets."_qs;
  struct Cas {
    const char* nom;
    std::function<void(TTestParametresSMTP&)> modifier;
  };
  const std::vector<Cas> cas = {
      {"sans serveur", [](TTestParametresSMTP& t) { t.FParametresSmtp.ConfigSmtp.NomServeur.clear(); }},
      {"sans adresse d'expéditeur",
       [](TTestParametresSMTP& t) {
         t.FParametresSmtp.ComptesExpediteur = ComptesExpediteurParDefaut();
         t.FParametresSmtp.ComptesExpediteur.EnvoyerSurLeServeur = false;
       }},
      {"sans gestionnaire", [](TTestParametresSMTP& t) { t.FGestionnaireMethodeEnvoiEMail = nullptr; }},
  };
  for (const Cas& c : cas) {
    const auto test = Test(test::ParametresSmtpBoucleLocale(9));
    c.modifier(*test);
    const IPtr<IResultat> r = test->Tester(nullptr);
    EXPECT_TRUE(r->EstErreur()) << c.nom;
    EXPECT_EQ(r->GetTexte(), incomplets) << c.nom;
  }
}

// The wait for a server's test: its answer, kept with its trace; three
// minutes without one, or the application stopping, give an error result
// without text, and a late answer changes nothing.
TEST_F(TestParametresSmtp, AttenteDuTestDuServeur) {
  TypeInstantCompteur maintenant = 1000;
  struct Cas {
    const char* nom;
    std::function<void(TConditionFinDAttenteTestSMTP&, TAttenteApplicationSansFenetre&)> pendant;
    bool erreur;
    QString texte, trace;
  };
  const std::vector<Cas> cas = {
      {"réponse",
       [](TConditionFinDAttenteTestSMTP& c, TAttenteApplicationSansFenetre&) {
         c.SurFinEnvoi(IPtr<IResultat>(Creer<TErreur>(u"550 refusé"_qs)).get(), u"t"_qs);
       },
       true, u"550 refusé"_qs, u"t"_qs},
      {"délai dépassé",
       [&maintenant](TConditionFinDAttenteTestSMTP&, TAttenteApplicationSansFenetre&) { maintenant += 180'001; }, true,
       QString(), QString()},
      {"arrêt de l'application",
       [](TConditionFinDAttenteTestSMTP&, TAttenteApplicationSansFenetre& a) { a.SignalerArretApplication(); }, true,
       QString(), QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<TAttenteApplicationSansFenetre> attente = Creer<TAttenteApplicationSansFenetre>();
    const IPtr<TConditionFinDAttenteTestSMTP> fin =
        Creer<TConditionFinDAttenteTestSMTP>([&maintenant] { return maintenant; }, attente.get());
    QTimer::singleShot(50, [&] { c.pendant(*fin, *attente); });
    fin->AttendreResultat();
    ASSERT_TRUE(fin->GetResultat());
    EXPECT_EQ(fin->GetResultat()->EstErreur(), c.erreur);
    EXPECT_EQ(fin->GetResultat()->GetTexte(), c.texte);
    EXPECT_EQ(fin->GetTrace(), c.trace);
    fin->SurFinEnvoi(IPtr<IResultat>(Creer<TErreur>(u"tardive"_qs)).get(), u"tard"_qs);
    EXPECT_EQ(fin->GetResultat()->GetTexte(), c.texte);
    maintenant = 1000;
  }
}

// The wait handed to a data server as the callback of its test: the test
// server tells it its outcome and trace over the link.
using AttenteTestServeur = test::ServiceEssai;
TEST_F(AttenteTestServeur, ReponseDuServeurDEssai) {
  test::DeclarerMetaInfosServeurEssai();
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::EnProcessus, attente.get());
  QString erreur;
  ASSERT_TRUE(serveur.Demarrer(R"({"services": ["configuration_smtp"],
    "configuration_smtp": {"test": {"erreur": "Connexion refusée", "trace": "220 prêt"}}})",
                               erreur))
      << erreur.toStdString();
  test::TConsoleEssai console(attente.get());
  ASSERT_TRUE(test::OuvrirConsoleArmee(console, serveur));
  const IPtr<IServiceConfigurationSMTPServeur> smtp = console.Service<IServiceConfigurationSMTPServeur>();
  ASSERT_TRUE(smtp);
  const IPtr<TConditionFinDAttenteTestSMTP> fin =
      Creer<TConditionFinDAttenteTestSMTP>(SourceCompteurSysteme(), attente.get());
  smtp->Tester(u"vs@lycee.fr"_qs, fin.get());
  fin->AttendreResultat();
  ASSERT_TRUE(fin->GetResultat());
  EXPECT_TRUE(fin->GetResultat()->EstErreur());
  EXPECT_EQ(fin->GetResultat()->GetTexte(), u"Connexion refusée"_qs);
  EXPECT_EQ(fin->GetTrace(), u"220 prêt"_qs);
}

}  // namespace
}  // namespace orvane
