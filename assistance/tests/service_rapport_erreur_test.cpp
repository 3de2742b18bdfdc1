/*
 * Posts an error report to peers that answer well, badly, late or not at all, and checks that the
 * service always becomes inactive again. A table gives each case its address, its delays and
 * whether the plain HTTP origin should receive the post. Each turn creates a service, sends the
 * same values, runs the idle services until it finishes, then inspects the last request received.
 * The origin is shared by all cases, so requests are counted from the number present before each
 * send.
 */
#include "assistance/service_rapport_erreur.h"

#include "testing/certificats_essai.h"
#include "testing/pool_http_essai.h"

#include <QElapsedTimer>

namespace orvane {
namespace {

using ServiceRapportErreur = test::TPoolHttpEssai;

// Whatever the peer answers, the post is collected at idle without a word.
TEST_F(ServiceRapportErreur, PosteLeDocumentSansRienSignaler) {
  origine_.Route("/ok", {200, "OK", {"Content-Type: text/html"}, "<html>merci</html>"});
  origine_.Route("/echec", {500, "Internal Server Error", {}, "panne"});
  test::TypeRouteHttpEssai lente{200, "OK", {}, "trop tard"};
  lente.delaiMs = 15000;
  origine_.Route("/lente", lente);
  test::TypeRouteHttpEssai coupee;
  coupee.reinitialiser = true;
  origine_.Route("/coupee", coupee);
  const test::TPkiEssai pki;  // its root trusted nowhere
  test::TServeurHttpEssai tls([&] { return pki.serveur.AvecCle({&pki.intermediaire}); });
  tls.Route("/ok", {200, "OK", {}, "merci"});
  quint16 portFerme = 0;
  {
    // The server lives only for this block: it lends a port number that has no listener once it is
    // destroyed.
    test::TServeurHttpEssai ferme;
    portFerme = ferme.Port();
  }
  TypeDelaisRapportErreur courts;
  // Far below the 15 seconds of the slow route, so the service has to give up by itself; the
  // elapsed time checked below proves it did not wait for the answer.
  courts.Envoi = 300;
  courts.Reception = 300;
  const struct {
    const char* nom;
    QString url;
    bool recue;
    TypeDelaisRapportErreur delais;
  } cas[] = {
      {"200", Url("/ok"), true, {}},
      {"500", Url("/echec"), true, {}},
      {"réponse après le délai", Url("/lente"), true, courts},
      {"connexion réinitialisée", Url("/coupee"), true, {}},
      {"pair absent", u"http://127.0.0.1:%1/ok"_qs.arg(portFerme), false, {}},
      {"certificat non reconnu", u"https://127.0.0.1:%1/ok"_qs.arg(tls.Port()), false, {}},
  };
  TypeValeursRapportErreur identite;
  identite.NomProduit = u"Console"_qs;
  identite.PaysDistrib = u"FR"_qs;
  identite.Version = {7, 1};
  identite.Plateforme = u"64bit"_qs;
  TypeValeursRapportErreur valeurs;
  // The identity given to the constructor must win over this name: the document is expected to say
  // Console.
  valeurs.NomProduit = u"écrasé"_qs;
  valeurs.CauseTechnique = u"Cookie: SID=42"_qs;
  valeurs.Commentaire = u"l'écran <liste>"_qs;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const qsizetype avant = origine_.Requetes().size();
    const IPtr<TServiceRapportErreur> service(Creer<TServiceRapportErreur>(pool_.get(), identite, c.delais));
    QElapsedTimer duree;
    duree.start();
    service->Envoyer(c.url, valeurs);
    for (int i = 0; i < 1000 && service->GetActif(); ++i) {
      TServicesApplication::Invoquer(dsiIdle);
      QThread::msleep(10);
    }
    EXPECT_FALSE(service->GetActif());
    EXPECT_LT(duree.elapsed(), lente.delaiMs);
    // The TLS server must see no request at all: the refused certificate stops the exchange before
    // the report is sent.
    EXPECT_TRUE(tls.Requetes().isEmpty());
    const QList<test::TypeRequeteHttpEssai> recues = origine_.Requetes();
    ASSERT_EQ(recues.size(), avant + (c.recue ? 1 : 0));
    if (!c.recue) continue;
    const test::TypeRequeteHttpEssai& r = recues.last();
    EXPECT_EQ(r.Verbe(), "POST");
    EXPECT_EQ(r.Entete("Content-Type"), R"(application/xml; charset="utf-8")");
    const QString corps = QString::fromUtf8(r.corps);
    EXPECT_TRUE(
        corps.contains(u"<Produit NomProduit=\"Console\" PaysDistrib=\"FR\" Plateforme=\"64bit\">"
                       "<TypeVersion><Numero>7</Numero><Numero>1</Numero></TypeVersion>"_qs))
        << r.corps.toStdString();
    EXPECT_TRUE(corps.contains(u"<CauseTechnique>Cookie: ***</CauseTechnique>"_qs));
    // The apostrophe and both angle brackets each become a space, hence the two spaces before
    // "liste" and the one after it.
    EXPECT_TRUE(corps.contains(u"<Commentaire>l écran  liste </Commentaire>"_qs));
  }
}

}  // namespace
}  // namespace orvane
