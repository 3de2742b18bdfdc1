/*
 * Checks the connector that ties an end point to a main-loop service, then the written form of the
 * disconnection exception. The connector tests run over socket pairs: a subscriber writes each
 * event in a journal, AttendreQue waits for the expected entry, and the journal is then compared.
 * They cover a full channel life, the replacement of the end point, the release of the connector
 * and its use without an end point. The last test stands apart and needs only the serialisation
 * declarations.
 */
#include "communication/canaux/connecteur_service_communication.h"

#include "communication/services/exception_deconnexion_client.h"
#include "testing/service_communication_essai.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_application/services_application.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "testing/paire_sockets_essai.h"
#include "testing/point_dattache_essai.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::Journal;
using test::TAbonneServiceEssai;
using test::TPointDAttacheEssai;

class ConnecteurServiceCommunicationTest : public test::ServiceEssai {
 protected:
  IPtr<IPointDAttacheCanauxCommunication> PointDAttache(test::PaireSockets& paire) {
    // The end point receives only the local socket of the pair, so each connector here works with
    // a single channel.
    return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheEssai>(std::vector<int>{paire.local}));
  }
  void Abonner(IConnecteurServiceCommunication* c, TAbonneServiceEssai* abonne) {
    c->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(abonne), false);
  }

  test::PaireSockets paire1;
  test::PaireSockets paire2;
  // Any counted object would do: the tests only compare its pointer with the one the connector
  // gives back.
  IPtr<IInterface> fabrique{Creer<TAbonneServiceEssai>()};
};

TEST_F(ConnecteurServiceCommunicationTest, RegistersItsServiceInactiveAndForwardsToIt) {
  const IPtr<IPointDAttacheCanauxCommunication> p = PointDAttache(paire1);
  IPtr<IConnecteurServiceCommunication> c =
      CreerConnecteurServiceCommunication(p.get(), attente.get(), fabrique.get(), kProtocoleServeursDonnees);
  EXPECT_EQ(c->GetNumeroProtocole(), 14u);
  EXPECT_EQ(c->GetFabriqueInvocateurs().get(), fabrique.get());
  EXPECT_EQ(c->GetPointDAttache().get(), p.get());
  EXPECT_FALSE(c->EstActif());

  IPtr<TAbonneServiceEssai> abonne(Creer<TAbonneServiceEssai>());
  Abonner(c.get(), abonne.get());
  c->Activer(true);
  EXPECT_TRUE(c->EstActif());
  // Events arrive only through the main-loop service the connector registered.
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("ouverture"); }));
  QByteArray octets = "x";
  // front() needs a recorded channel, which is why the wait for "ouverture" comes first. The 4
  // comes back in the journal as "envoi 4", which ties the event to this request.
  c->DemanderEnvoiDonnees(abonne->canaux.front(), octets, 4);
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("envoi 4"); }));
  c->DemanderFermetureCanal(abonne->canaux.front(), u"assez"_qs);
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  // The whole journal is compared, so order counts and an extra event fails the test. The closing
  // reason arrives as an error before "fermeture". Nothing here calls Activer(false): closing the
  // only channel is enough to bring "arrêt 1" and leave the connector inactive.
  EXPECT_EQ(abonne->journal,
            (Journal{"initialisation", "ouverture", "envoi 4", "erreur c assez", "fermeture", "arrêt 1"}));
  EXPECT_FALSE(c->EstActif());
}

TEST_F(ConnecteurServiceCommunicationTest, ReplacingTheEndPointStopsTheOldServiceFirst) {
  const IPtr<IPointDAttacheCanauxCommunication> p1 = PointDAttache(paire1);
  const IPtr<IPointDAttacheCanauxCommunication> p2 = PointDAttache(paire2);
  IPtr<IConnecteurServiceCommunication> c =
      CreerConnecteurServiceCommunication(p1.get(), attente.get(), nullptr, kProtocoleServiceMiseAJour);
  IPtr<TAbonneServiceEssai> ancien(Creer<TAbonneServiceEssai>());
  Abonner(c.get(), ancien.get());
  c->Activer(true);
  ASSERT_TRUE(AttendreQue([&] { return ancien->A("ouverture"); }));
  // Taken before the replacement, after which the connector no longer gives access to this
  // service; the counted reference keeps the pointer valid for the Enlever check below.
  IPtr<IServiceOrvane> serviceAncien(static_cast<TConnecteurServiceCommunication*>(c.get())->Service());

  c->SetPointDAttache(p2.get());
  // No wait comes between the replacement and this check, so the old service must have stopped
  // before SetPointDAttache returned.
  EXPECT_EQ(ancien->journal.back(), "arrêt 1");
  EXPECT_FALSE(p1->GetVerrouille());
  // False means there was nothing left to take off the main loop: the connector had already done
  // it.
  EXPECT_FALSE(TServicesApplication::Enlever(serviceAncien.get()));
  EXPECT_EQ(c->GetPointDAttache().get(), p2.get());
  EXPECT_FALSE(c->EstActif());
  // Subscribers belong to the old service and do not follow to the new one, so whoever replaces
  // the end point must subscribe again, as done below.
  EXPECT_EQ(c->GetInvocateurAbonnes()->NombreAbonnes(), 0);

  // Released, the connector stops its service and takes it off the main loop.
  IPtr<TAbonneServiceEssai> nouveau(Creer<TAbonneServiceEssai>());
  Abonner(c.get(), nouveau.get());
  c->Activer(true);
  IPtr<IServiceOrvane> serviceNouveau(static_cast<TConnecteurServiceCommunication*>(c.get())->Service());
  // Drops the only reference the test holds on the connector. The stop is again expected at once,
  // without a wait.
  c = nullptr;
  EXPECT_EQ(nouveau->journal.back(), "arrêt 1");
  EXPECT_FALSE(TServicesApplication::Enlever(serviceNouveau.get()));
}

TEST_F(ConnecteurServiceCommunicationTest, WithoutEndPointItsCallsRaise) {
  IPtr<IConnecteurServiceCommunication> c =
      CreerConnecteurServiceCommunication(nullptr, attente.get(), nullptr, kProtocoleServeursDonnees);
  EXPECT_FALSE(c->GetPointDAttache());
  EXPECT_THROW(c->EstActif(), Exception);
  EXPECT_THROW(c->Activer(true), Exception);
  // Only starting needs an end point: deactivating without one is accepted, so an owner can switch
  // off a connector that was never given any.
  EXPECT_NO_THROW(c->Activer(false));
  EXPECT_THROW(c->Demarrer(), Exception);
  EXPECT_THROW(c->GetInvocateurAbonnes(), Exception);
}

// The exception crosses with its class, the mode one byte after the message.
TEST(ExceptionDeconnexionClient, CrossesWithItsModeAfterTheMessage) {
  // Run before the declarations and again at the end, so that this test neither relies on what
  // another declared nor leaves its own behind.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  DeclarerMetaInfosExceptionsSerialisables();
  DeclarerMetaInfosDeconnexionClient();
  for (const TypeModeDeconnexionApplicatif mode :
       {MDA_Aucun, MDA_DeconnexionParAdministrateur, MDA_AdresseIpBlacklistee,
        MDA_DeconnexionParAdministrateurAvantRedemarrage}) {
    IPtr<IBinaryFormatter> emetteur(Creer<TBinaryFormatter>());
    EcrireExceptionSerialisable(emetteur.get(), EExceptionDeconnexionClient(u"Au revoir"_qs, mode));
    // The cast relies on a formatter created without a stream writing to a QBuffer.
    const QByteArray octets = static_cast<QBuffer*>(emetteur->GetFlux())->data();
    EXPECT_EQ(static_cast<uint8_t>(octets.back()), static_cast<uint8_t>(mode));
    EXPECT_TRUE(octets.contains("EEXCEPTIONDECONNEXIONCLIENT"));

    IPtr<IBinaryFormatter> recepteur(Creer<TBinaryFormatter>());
    recepteur->GetFlux()->write(octets);
    // Writing leaves the position after the last byte, so reading has to go back to the start.
    recepteur->GetFlux()->seek(0);
    const std::unique_ptr<EExceptionSerialisable> lue = LireExceptionSerialisable(recepteur.get());
    // The reader answers the base type; the cast succeeds only if the class itself was restored.
    // The pointer is borrowed from lue, which keeps ownership.
    auto* deconnexion = dynamic_cast<EExceptionDeconnexionClient*>(lue.get());
    ASSERT_NE(deconnexion, nullptr);
    EXPECT_EQ(deconnexion->Message(), u"Au revoir"_qs);
    EXPECT_EQ(deconnexion->FModeDeconnexion, mode);
    // Nothing may remain: a mode byte left unread would shift whatever follows the exception in a
    // real message.
    EXPECT_TRUE(recepteur->GetFlux()->atEnd());
  }
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

}  // namespace
}  // namespace orvane
