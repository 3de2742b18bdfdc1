// The checks of metadata addresses asked of a server and their outcome
// notified back, against the test server (in process and as the program):
// the subscriber of the caller's request identifier hears the success or
// the failure, another identifier is not its own, the WS-Federation record
// crosses the link, and a server without the service is asked nothing.
#include "delegation/descriptions_param_auth_ws_fed.h"
#include "delegation/integration_delegation_contrat.h"
#include "foundation/base/fabrique_guid.h"
#include "testing/condition_essai.h"
#include "testing/modele_publication_essai.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace orvane {
namespace {

// Notes the notifications it hears as "kind|id|...".
class TAbonneIntegration : public TObjetInterfacable, public INotifASIntegrationSaml, public INotifASIntegrationWsFed {
 public:
  TAbonneIntegration() : TObjetInterfacable(true) {}

  void SurErreurVerificationMetadata(const TGUID& idAppel, const QString& message,
                                     TypeStatutContactServeur statut) override {
    // The status is written as its integer, so the expected texts of the tests end with a digit.
    Notes << u"erreur|"_qs + idAppel.ToString() + u'|' + message + u'|' + QString::number(static_cast<int>(statut));
  }
  void SurReussiteVerificationMetadata(const TGUID& idAppel, const QString& urlLogin,
                                       std::span<const TypeClaim> claimsParam,
                                       TypeStatutContactServeur statutParam) override {
    QString claims;
    // Each claim becomes "Uri=Description;", so a claim without a description still shows, as
    // "urn:groupe=;".
    for (const TypeClaim& c : claimsParam) claims += c.Uri + u'=' + c.Description + u';';
    Notes << u"saml|"_qs + idAppel.ToString() + u'|' + urlLogin + u'|' + claims + u'|' +
                 QString::number(static_cast<int>(statutParam));
  }
  // Unlike the SAML overload, this one also notes URLMetadataServeur, between the claims and the
  // status, so that the test sees which address came back with the record.
  void SurReussiteVerificationMetadata(const TGUID& idAppel, const TypeParamAuthWsFed& param,
                                       TypeStatutContactServeur statut) override {
    QString claims;
    for (const TypeClaim& c : param.Claims) claims += c.Uri + u'=' + c.Description + u';';
    Notes << u"wsfed|"_qs + idAppel.ToString() + u'|' + param.UrlLogin + u'|' + claims + u'|' +
                 param.URLMetadataServeur + u'|' + QString::number(static_cast<int>(statut));
  }

  QStringList Notes;

 protected:
  // One object answers for both notification interfaces. Demarrer hands the same SAML-typed
  // pointer to both multicasts, so the WS-Federation interface has to be obtainable here; the base
  // class answers the rest.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<INotifASIntegrationSaml, INotifASIntegrationWsFed>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

const QString kUrlConnue = u"https://idp.ac-essai.fr/metadata.xml"_qs;

class IntegrationDelegation : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  // Starts the test server with the given services and subscribes the listener. An ASSERT that
  // fails here only leaves this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
  // stop the test too.
  void Demarrer(const QStringList& services) {
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    // The server knows a single address, kUrlConnue. A claim is configured as "uri=description":
    // "urn:upn=Identifiant" comes back with both parts, "urn:groupe" with an empty description.
    // Any other address fails with the status given in statut_echec, noted as 0.
    ASSERT_TRUE(essai->DemarrerAvec(
        services,
        {{u"integration_delegation"_qs,
          QJsonObject{{u"metadonnees"_qs, QJsonArray{QJsonObject{{u"url"_qs, kUrlConnue},
                                                                 {u"url_login"_qs, u"https://idp.ac-essai.fr/login"_qs},
                                                                 {u"claims"_qs, QJsonArray{u"urn:upn=Identifiant"_qs,
                                                                                           u"urn:groupe"_qs}}}}},
                      {u"statut_echec"_qs, u"scs_Inconnu"_qs},
                      {u"metadata_federation"_qs, u"<EntityDescriptor/>"_qs}}}},
        erreur))
        << erreur.toStdString();
    // Both multicasts are required even when the list of services is empty: a subscriber can be
    // registered without the service being there.
    for (const TInfosInterface* i :
         {InfosInterfaceDe<INotifASIntegrationSaml>(), InfosInterfaceDe<INotifASIntegrationWsFed>()}) {
      const IPtr<IInvocateurMultiple> multicast = essai->Modele()->MulticastNotifications(i);
      ASSERT_TRUE(multicast);
      multicast->Abonner(static_cast<INotifASIntegrationSaml*>(abonne.get()), false);
    }
  }
  // Runs even when Demarrer stopped halfway, hence the checks of essai and of its model. The
  // subscriber is withdrawn with the same pointer that was subscribed, before the model goes away.
  void TearDown() override {
    if (essai && essai->Modele()) {
      for (const TInfosInterface* i :
           {InfosInterfaceDe<INotifASIntegrationSaml>(), InfosInterfaceDe<INotifASIntegrationWsFed>()})
        if (const IPtr<IInvocateurMultiple> m = essai->Modele()->MulticastNotifications(i))
          m->Desabonner(static_cast<INotifASIntegrationSaml*>(abonne.get()));
    }
    essai.reset();
  }
  // Returns as soon as the listener holds at least that many notes, or gives up at the limit.
  // Callers then compare the whole list, so a surplus note that has already arrived fails the
  // comparison.
  bool Attendre(qsizetype notes) {
    return test::AttendreCondition(
        essai->Attente(), [&] { return abonne->Notes.size() >= notes; }, 10000);
  }

  // Declared before essai, hence destroyed after it: the listener outlives the model that notifies
  // it.
  IPtr<TAbonneIntegration> abonne = Creer<TAbonneIntegration>();
  std::unique_ptr<test::TModelePublicationEssai> essai;
};

TEST_P(IntegrationDelegation, LesVerificationsRepondentAuDemandeur) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({u"integration_delegation"_qs}));
  IPtr<IServiceASIntegrationSaml> saml;
  IPtr<IServiceASIntegrationWsFed> wsFed;
  ASSERT_TRUE(essai->Modele()->TryGetService(saml));
  ASSERT_TRUE(essai->Modele()->TryGetService(wsFed));
  const TGUID jeu = TOvFactoryGUID::NouveauGUID();
  struct Cas {
    bool wsFed;
    QString url;
    QString attendu;  // %1: the request identifier
  };
  // The order of the rows counts: the calls recorded by the server are read by index further down,
  // where 0 is the first SAML row and 2 the first WS-Federation row.
  const std::vector<Cas> table = {
      {false, kUrlConnue, u"saml|%1|https://idp.ac-essai.fr/login|urn:upn=Identifiant;urn:groupe=;|1"_qs},
      {false, u"https://ailleurs.fr/md.xml"_qs,
       u"erreur|%1|Les métadonnées de « https://ailleurs.fr/md.xml » sont introuvables.|0"_qs},
      {true, kUrlConnue,
       u"wsfed|%1|https://idp.ac-essai.fr/login|urn:upn=Identifiant;urn:groupe=;|"_qs + kUrlConnue + u"|1"_qs},
      {true, u"https://ailleurs.fr/md.xml"_qs,
       u"erreur|%1|Les métadonnées de « https://ailleurs.fr/md.xml » sont introuvables.|0"_qs},
  };
  for (const Cas& c : table) {
    // Without this, the note of the previous row would satisfy Attendre(1) at once.
    abonne->Notes.clear();
    // A new identifier for each call, so that a note carrying the identifier of an earlier request
    // cannot match.
    const TGUID idAppel = TOvFactoryGUID::NouveauGUID();
    if (c.wsFed) {
      wsFed->VerifierUrlMetadata(idAppel, jeu, u"ADFS"_qs, c.url);
    } else {
      saml->VerifierUrlMetadata(idAppel, jeu, u"Shibboleth"_qs, c.url);
    }
    ASSERT_TRUE(Attendre(1)) << c.url.toStdString();
    EXPECT_EQ(abonne->Notes, QStringList{c.attendu.arg(idAppel.ToString())}) << c.wsFed;
  }
  // This answer is the return value of the call itself; no notification is awaited.
  EXPECT_EQ(wsFed->GetFederationMetadata(jeu, u"ADFS"_qs), u"<EntityDescriptor/>"_qs);
  // Both services name their method VerifierUrlMetadata, so this filter gathers the four calls of
  // the table; the "protocole" value tells them apart.
  const std::vector<QJsonObject> appels = essai->Appels({u"VerifierUrlMetadata"_qs});
  ASSERT_EQ(appels.size(), 4u);
  EXPECT_EQ(appels[0].value(u"nom"_qs).toString(), u"Shibboleth"_qs);
  EXPECT_EQ(appels[2].value(u"protocole"_qs).toString(), u"wsfed"_qs);
}

TEST_P(IntegrationDelegation, SansLeServiceRienNEstDemande) {
  // The server starts normally but publishes no service, so both lookups must report failure
  // rather than hand out a proxy.
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  IPtr<IServiceASIntegrationSaml> saml;
  IPtr<IServiceASIntegrationWsFed> wsFed;
  EXPECT_FALSE(essai->Modele()->TryGetService(saml));
  EXPECT_FALSE(essai->Modele()->TryGetService(wsFed));
}

INSTANTIATE_TEST_SUITE_P(Lancements, IntegrationDelegation, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
