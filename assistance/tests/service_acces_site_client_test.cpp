// The customer-site services against an HTTPS origin of the loopback: the
// request document, each kind of answer (an address opened only in
// https://, the error codes' messages, unreadable or failed answers shown
// as unavailability), and where each request goes.
#include "assistance/service_acces_site_client.h"

#include "application/parametres/options_orvane.h"
#include "foundation/crypto/magasin_certificats.h"
#include "testing/certificats_essai.h"
#include "testing/pool_http_essai.h"
#include "testing/processus_essai.h"

#include <gtest/gtest.h>

#include <QFile>

namespace orvane {
namespace {

class TExploitantEssai : public TObjetInterfacable, public IExploitantReponseAccesSiteClient {
 public:
  // Calls are kept in order in the two lists and nothing is opened or shown, so a test can compare
  // the whole lists and also catch a second, unwanted call.
  TExploitantEssai() : TObjetInterfacable(true) {}
  void OuvrirUrl(const QString& url) override { ouvertes << url; }
  // Title and message are joined by a bar into one string, which lets a single expected value
  // check both; the title constant in Reponses ends with that same bar.
  void AfficherErreur(const QString& titre, const QString& message) override { erreurs << titre + u'|' + message; }
  QStringList ouvertes;
  QStringList erreurs;

 protected:
  // The handler's own interface is tried first and any other identifier goes on to the base class,
  // so the object still answers for what the base supports.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IExploitantReponseAccesSiteClient>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class ServiceAccesSiteClient : public test::TPoolHttpEssai {
 protected:
  // The base fixture is set up first. Only the root certificate, without its key, goes into the
  // ROOT store; the site sends the intermediate along with its own certificate, which completes
  // the chain the client has to verify.
  void SetUp() override {
    test::TPoolHttpEssai::SetUp();
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString());
    // The options are shared by the whole process and the tests write to them directly, so a copy
    // is kept here for TearDown to put back.
    options_ = OptionsCommunProduits();
  }
  // Without this restoration, a test address switched on here would still be in force for the
  // tests that run after it.
  void TearDown() override {
    OptionsCommunProduits() = options_;
    test::TPoolHttpEssai::TearDown();
  }
  QString UrlSite(const char* chemin) const {
    return u"https://localhost:%1%2"_qs.arg(site_.Port()).arg(QString::fromUtf8(chemin));
  }
  // Runs the idle services until the service has handled its answer.
  static void Attendre(TServiceAccesSiteClient_Base* service) {
    // The loop ends as soon as the service is no longer active and gives up after 1000 turns of 10
    // ms, so a lost answer costs about ten seconds rather than blocking the run.
    for (int i = 0; i < 1000 && service->GetActif(); ++i) {
      TServicesApplication::Invoquer(dsiIdle);
      QThread::msleep(10);
    }
    // An expectation, not an assertion: after a timeout the calling test still runs its own
    // checks, which then show what was missing.
    EXPECT_FALSE(service->GetActif());
  }

  // Declared before the server, whose certificate function reads it: members are built in this
  // order and destroyed in reverse, so the certificates outlive the server.
  test::TPkiEssai pki_;
  test::TServeurHttpEssai site_{[this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); }};
  TypeOptionsCommunProduits options_;
};

// The document in its order, "estadmin" only for the forum, posted as XML.
TEST_F(ServiceAccesSiteClient, DocumentDeLaDemande) {
  // The root element is one the services do not know, which they pass over in silence; that is why
  // both lists must be empty at the end of the test.
  site_.Route("/forum", {200, "OK", {}, "<autre/>"});
  site_.Route("/rappel", {200, "OK", {}, "<autre/>"});
  OptionsCommunProduits().DemandeAccesForum.urlactive = true;
  OptionsCommunProduits().DemandeAccesForum.url = UrlSite("/forum");
  OptionsCommunProduits().DemandeRappelTelephoniqueTest.urlactive = true;
  OptionsCommunProduits().DemandeRappelTelephoniqueTest.url = UrlSite("/rappel");
  const IPtr<TExploitantEssai> exploitant = Creer<TExploitantEssai>();
  const IPtr<TServiceDemandeAccesForum> forum(Creer<TServiceDemandeAccesForum>(pool_.get(), exploitant.get()));
  // The client number holds the three characters that XML text must escape, and the version has
  // four parts, each expected as its own Numero element in the same order.
  forum->EnvoyerDemandeAcces(u"C-42 <&>"_qs, u"IT"_qs, u"Velmo"_qs, TypeVersion{2025, 1, 0, 3}, true);
  // Waiting here before the second service is started fixes the order of arrival, on which the
  // indexes 0 and 1 below depend.
  Attendre(forum.get());
  const IPtr<TServiceDemandeRappelTelephonique> rappel(
      Creer<TServiceDemandeRappelTelephonique>(pool_.get(), exploitant.get()));
  // The empty client number must still give an idclient element, and a version of two parts gives
  // two Numero elements without padding zeros.
  rappel->EnvoyerDemandeRappel(QString(), u"FR"_qs, u"Velmo"_qs, TypeVersion{2025, 1});
  Attendre(rappel.get());

  const QList<test::TypeRequeteHttpEssai> requetes = site_.Requetes();
  // This one must stop the test, since the lines below index into the list.
  ASSERT_EQ(requetes.size(), 2);
  for (const auto& r : requetes) {
    EXPECT_EQ(r.Verbe(), "POST");
    EXPECT_EQ(r.Entete("Content-Type"), R"(application/xml; charset="utf-8")");
  }
  // The body is compared as one string, so order, escaping and the absence of white space between
  // elements are all checked. The language stays fr-FR although the distribution is IT.
  EXPECT_EQ(requetes[0].corps.toStdString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><connection version=\"1.0\"><idclient>C-42 &lt;&amp;&gt;"
            "</idclient><distribution>IT</distribution><langue>fr-FR</langue><produit>Velmo</produit><release>"
            "<TypeVersion><Numero>2025</Numero><Numero>1</Numero><Numero>0</Numero><Numero>3</Numero></TypeVersion>"
            "</release><estadmin>true</estadmin></connection>");
  EXPECT_EQ(requetes[1].corps.toStdString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><connection version=\"1.0\"><idclient></idclient>"
            "<distribution>FR</distribution><langue>fr-FR</langue><produit>Velmo</produit><release><TypeVersion>"
            "<Numero>2025</Numero><Numero>1</Numero></TypeVersion></release></connection>");
  EXPECT_TRUE(exploitant->ouvertes.isEmpty());
  EXPECT_TRUE(exploitant->erreurs.isEmpty());
}

// Each answer: what is opened or shown under the service's title.
TEST_F(ServiceAccesSiteClient, Reponses) {
  const QString indisponible = u"Ce service est momentanément indisponible, veuillez réessayer ultérieurement."_qs;
  const QString titre = u"Accéder au forum de discussion|"_qs;
  // Code 150 shows the server's message alone, while 100 and 200 show only the code. Code 404
  // gives both, and a missing, empty or blank message falls back to the code. An unknown root is
  // silent, but a body that is not XML counts as unavailability.
  const struct {
    const char* nom;
    int statut;
    QByteArray corps;
    QStringList ouvertes;
    QStringList erreurs;
  } cas[] = {
      {"adresse",
       200,
       "<login><url>https://forum.orvane.fr/s/abc</url></login>",
       {u"https://forum.orvane.fr/s/abc"_qs},
       {}},
      {"adresse file:", 200, "<login><url>file:///etc/passwd</url></login>", {}, {titre + indisponible}},
      {"adresse javascript:", 200, "<login><url>javascript:alert(1)</url></login>", {}, {titre + indisponible}},
      {"code 150",
       200,
       "<erreur><code>150</code><message>Client inconnu</message></erreur>",
       {},
       {titre + u"Client inconnu"_qs}},
      {"code 200",
       200,
       "<erreur><code>200</code><message>Client inconnu</message></erreur>",
       {},
       {titre + u"Une erreur inattendue s'est produite sur le serveur (code = 200)."_qs}},
      {"code 100",
       200,
       "<erreur><code>100</code><message>x</message></erreur>",
       {},
       {titre + u"Une erreur inattendue s'est produite sur le serveur (code = 100)."_qs}},
      {"code 404",
       200,
       "<erreur><code>404</code><message>Base fermée</message></erreur>",
       {},
       {titre + u"Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le serveur : "
                "Base fermée (code = 404)."_qs}},
      {"code non entier",
       200,
       "<erreur><code>1x</code><message>m</message></erreur>",
       {},
       {titre + u"Une erreur inattendue s'est produite sur le serveur (code = 1x)."_qs}},
      {"code 113, message vide",
       200,
       "<erreur><code>113</code><message></message></erreur>",
       {},
       {titre + u"Une erreur inattendue s'est produite sur le serveur (code = 113)."_qs}},
      {"code 150, message blanc",
       200,
       "<erreur><code>150</code><message> \n </message></erreur>",
       {},
       {titre + u"Une erreur inattendue s'est produite sur le serveur (code = 150)."_qs}},
      {"message absent",
       200,
       "<erreur><code>150</code></erreur>",
       {},
       {titre + u"Une erreur inattendue s'est produite sur le serveur (code = 150)."_qs}},
      {"racine inconnue", 200, "<autre><url>https://x.fr/</url></autre>", {}, {}},
      {"pas du XML", 200, "pas du xml", {}, {titre + indisponible}},
      {"500", 500, "panne", {}, {titre + indisponible + u"\r\n\r\nInternal Server Error"_qs}},
  };
  OptionsCommunProduits().DemandeAccesForum.urlactive = true;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case gets its own route, named by a number because the case names contain spaces,
    // colons and commas that do not belong in a path.
    const QByteArray chemin = "/" + QByteArray::number(qHash(QByteArray(c.nom)));
    // The reason phrase matters for the 500 case: it is expected again after the unavailability
    // message, while the body "panne" is not shown.
    site_.Route(chemin, {c.statut, c.statut == 200 ? "OK" : "Internal Server Error", {}, c.corps});
    OptionsCommunProduits().DemandeAccesForum.url = UrlSite(chemin.constData());
    // A new recorder for each case keeps the lists free of what earlier cases opened or showed.
    const IPtr<TExploitantEssai> exploitant = Creer<TExploitantEssai>();
    const IPtr<TServiceDemandeAccesForum> forum(Creer<TServiceDemandeAccesForum>(pool_.get(), exploitant.get()));
    forum->EnvoyerDemandeAcces(u"C-42"_qs, u"FR"_qs, u"Velmo"_qs, TypeVersion{2025, 1}, true);
    Attendre(forum.get());
    EXPECT_EQ(exploitant->ouvertes, c.ouvertes);
    EXPECT_EQ(exploitant->erreurs, c.erreurs);
  }
}

// The forum by country, the test addresses first when switched on.
TEST_F(ServiceAccesSiteClient, Destinations) {
  // No request is sent in this test; it only asks the two services which address they would use.
  const QString italien = TServiceDemandeAccesForum::UrlDemandeAcces(u"IT"_qs);
  EXPECT_TRUE(italien.startsWith(u"https://"_qs) && italien.endsWith(u"/token/"_qs));
  // A country other than Italy, and even an empty one, falls back to the same kind of address as
  // France, distinct from the Italian one.
  for (const QString& pays : {u"FR"_qs, u"CH"_qs, QString()}) {
    const QString francais = TServiceDemandeAccesForum::UrlDemandeAcces(pays);
    EXPECT_TRUE(francais.startsWith(u"https://"_qs) && francais.endsWith(u"/token/"_qs));
    EXPECT_NE(francais, italien);
  }
  EXPECT_TRUE(
      TServiceDemandeRappelTelephonique::UrlDemandeRappel().endsWith(u"/demanderappeltelephonique-connect.php"_qs));
  OptionsCommunProduits().DemandeAccesForum.urlactive = true;
  OptionsCommunProduits().DemandeAccesForum.url = u"https://essai/forum"_qs;
  OptionsCommunProduits().DemandeRappelTelephoniqueTest.urlactive = true;
  OptionsCommunProduits().DemandeRappelTelephoniqueTest.url = u"https://essai/rappel"_qs;
  // The country no longer counts once the test address is active: IT, which had its own address
  // above, now gives the test one.
  EXPECT_EQ(TServiceDemandeAccesForum::UrlDemandeAcces(u"IT"_qs), u"https://essai/forum"_qs);
  EXPECT_EQ(TServiceDemandeRappelTelephonique::UrlDemandeRappel(), u"https://essai/rappel"_qs);
}

// The console's handler opens https:// addresses with the desktop's
// opener and nothing else.
TEST(ExploitationReponseAccesSiteClientGraphique, OuvreSeulementHttps) {
  test::TRacinesTemporaires racines;
  const QString sortie = racines.Racine() + u"/ouvert.txt"_qs;
  // The desktop's opener is replaced by the helper program, and the address it receives is read
  // back from the file named by OV_TEST_SORTIE.
  test::TOuvreurRemplace ouvreur{test::ProgrammeAuxiliaire()};
  test::TVariableEnvironnement variable{"OV_TEST_SORTIE", sortie.toUtf8()};
  const IPtr<IExploitantReponseAccesSiteClient> exploitant(Creer<TExploitationReponseAccesSiteClientGraphique>());
  for (const QString& refusee : {u"file:///etc/passwd"_qs, u"javascript:alert(1)"_qs, u"http://forum.orvane.fr/"_qs})
    exploitant->OuvrirUrl(refusee);
  exploitant->OuvrirUrl(u"https://forum.orvane.fr/s/abc"_qs);
  // The opener runs as a separate process, so the file may exist before anything is written in it;
  // waiting for a size above zero avoids reading it too early.
  ASSERT_TRUE(test::AttendreQue([&] { return QFile::exists(sortie) && QFile(sortie).size() > 0; }));
  QFile f(sortie);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), u"https://forum.orvane.fr/s/abc"_qs);
}

}  // namespace
}  // namespace orvane
