// The server's interlocutor and its services, reached as the console
// reaches a data server.
#include "communication/connecteur_service_communication.h"
#include "communication/gestion_attente_max_interlocuteur.h"
#include "communication/interlocuteur_service_communication.h"
#include "communication/invocateurs_interlocuteur.h"
#include "communication/point_dattache_client_socket.h"
#include "communication/service_invocable.h"
#include "testing/service_communication_essai.h"
#include "platform/sockets.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <vector>

namespace orvane::test {
namespace {

class InterlocuteurServeurEssaiTest : public ServiceEssai {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }

  // A server on a socket and on a free TCP port; with its interlocutor unless told.
  std::unique_ptr<TServeurEssai> Demarrer(bool interlocuteur = true) {
    TOptionsServeurEssai options;
    options.port = 0;
    auto serveur = std::make_unique<TServeurEssai>(std::move(options), attente.get());
    if (interlocuteur) serveur->CreerInterlocuteur();
    QString erreur;
    EXPECT_EQ(serveur->Demarrer(erreur), 0) << erreur.toStdString();
    return serveur;
  }

  TRacinesTemporaires racines;
};

TEST_F(InterlocuteurServeurEssaiTest, AClientInterlocutorFetchesTheProxiesAndCallsTheEcho) {
  const auto serveur = Demarrer();
  EXPECT_TRUE(serveur->Interlocuteur()->GetListeProxies()->ProxyRecense(IEchoEssai::IID));

  plateforme::AdresseSocket adresse;
  ASSERT_TRUE(plateforme::TexteEnAdresseSocket("127.0.0.1", plateforme::kFamilleIPv4, adresse));
  adresse.DefinirPort(serveur->Port());
  const IPtr<IPointDAttacheCanauxCommunication> point(Creer<TPointDAttacheClientSocket>(adresse));
  const IPtr<IGestionAttenteMaxInterlocuteur> limite(Creer<TTimeoutInterlocuteur>(10000));
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(128, attente.get(), limite.get()));
  const IPtr<IConnecteurServiceCommunication> connecteur =
      CreerConnecteurServiceCommunication(point.get(), attente.get(), fabrique.get(), kProtocoleServeursDonnees);
  IPtr<TInterlocuteurServiceCommunication> client(
      Creer<TInterlocuteurServiceCommunication>(1024, connecteur.get(), TDocumentDom(), false));
  client->SetConnecteurActif(true);
  AttendreQue([&] { return !client->GetInterlocuteursConnectes().empty(); });
  ASSERT_EQ(client->GetInterlocuteursConnectes().size(), 1u);
  const TGUID idServeur = client->GetInterlocuteursConnectes().front()->GetIdInterlocuteurOrig();
  EXPECT_EQ(idServeur, serveur->Interlocuteur()->GetIdentifiant());

  TListeProxiesServicesInvocables proxies;
  const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(client.get(), idServeur, 0, 0);
  IPtr<IGestionDonneesAnnexes> gestion;
  RecupererProxiesDistants(&proxies, invocateur.get(), nullptr, nullptr, gestion);
  EXPECT_TRUE(proxies.ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
  const IPtr<IEchoEssai> echo = proxies.GetService<IEchoEssai>();
  for (const QString& texte : {QString(), u"écho"_qs, QString(70000, u'é')}) EXPECT_EQ(echo->Echo(texte), texte);

  proxies.Vider();
  client->SetConnecte(false);
  client = nullptr;
}

TEST_F(InterlocuteurServeurEssaiTest, TheProbeBySocketAndByPort) {
  const auto serveur = Demarrer();
  for (const QString& cible :
       {QFile::decodeName(serveur->Socket()), u"127.0.0.1:%1"_qs.arg(serveur->Port())}) {
    SCOPED_TRACE(cible.toStdString());
    QString compteRendu;
    EXPECT_TRUE(SonderServeurEssai(cible, attente.get(), compteRendu)) << compteRendu.toStdString();
    EXPECT_TRUE(compteRendu.contains(QString::fromUtf16(kTexteSonde))) << compteRendu.toStdString();
  }
}

// Every failure ends within the delay with a reason, and reports failure.
TEST_F(InterlocuteurServeurEssaiTest, TheProbeFailsWithAReason) {
  const auto sansInterlocuteur = Demarrer(false);
  struct Cas {
    const char* nom;
    QString cible;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {"nobody listens", racines.Racine() + u"/absent.sock"_qs, u"Connexion impossible"_qs},
      {"frames only", QFile::decodeName(sansInterlocuteur->Socket()), u"ne s'est pas déclaré à temps"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QString compteRendu;
    EXPECT_FALSE(SonderServeurEssai(c.cible, attente.get(), compteRendu, 300));
    EXPECT_TRUE(compteRendu.contains(c.attendu)) << compteRendu.toStdString();
  }
}

}  // namespace
}  // namespace orvane::test
