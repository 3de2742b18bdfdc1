/*
 * Checks what the publication settings page shows for a given server state, and what it sends when
 * the user changes something. The tests set fields on the service double; a refresh brings them
 * into the manager, and the page model's display follows. Changes go the other way, from the page
 * model to the service, and are then read back into the manager. The double's call log and the
 * captured program messages tell a change that was sent from one that was refused.
 */
#include "pages/publication/parametres_publication_serveur.h"

#include "pages/publication/gestion_publication_serveur.h"
#include "pages/tests/publication_locale_essai.h"
#include "testing/application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class ParametresPublicationServeur : public test::PublicationLocale {
 protected:
  // Manager and page model are built on the same server model, which is how a refresh made through
  // gestion reaches the page's display.
  ParametresPublicationServeur() {
    gestion = Creer<TGestionASPublicationServeurTremline>(modele.get());
    page = Creer<TModeleParametresPublicationServeurTremline>(modele.get());
    Connecter();
  }
  TGestionASPublicationServeurTremline* gestion;
  IPtr<TModeleParametresPublicationServeur> page;
};

const QString kConseilUDP =
    u"Pour modifier la valeur, veuillez cocher \"Connexion par recherche automatique du serveur\""_qs;
const QString kMessageEnService =
    u"Pour modifier les paramètres de publication, veuillez arrêter la mise en service du serveur."_qs;

// Enabling, hints and labels by (in service, UDP on, number of addresses).
TEST_F(ParametresPublicationServeur, EnablingHintsAndLabels) {
  // modifiable holds exactly when the server is stopped, while champsUDP also needs UDP on. The
  // hint belongs to one mix only, stopped with UDP off. The label turns plural from two addresses,
  // so 0 and 1 share the singular.
  struct Cas {
    bool actif;
    bool udp;
    int adresses;
    bool modifiable;
    bool champsUDP;
    QString conseil;
    QString libelle;
  };
  const std::vector<Cas> cas = {
      {false, true, 1, true, true, QString(), u"Adresse IP :"_qs},
      {false, false, 2, true, false, kConseilUDP, u"Adresses IP :"_qs},
      {false, false, 0, true, false, kConseilUDP, u"Adresse IP :"_qs},
      {true, true, 3, false, false, QString(), u"Adresses IP :"_qs},
      {true, false, 1, false, false, QString(), u"Adresse IP :"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.actif << c.udp << c.adresses);
    service->actif = c.actif;
    service->parametres.ActiverUDP = c.udp;
    service->parametres.ListeAdressesEcoutes.clear();
    for (int i = c.adresses; i > 0; --i) service->parametres.ListeAdressesEcoutes.push_back(u"10.0.0.%1"_qs.arg(i));
    service->parametres.PortTCP = 0;
    // The double's fields were written directly, so the manager must read them again before the
    // display can reflect them.
    gestion->Actualiser();
    const TypeAffichageParametresPublication a = page->Affichage();
    EXPECT_EQ(a.MessageVisible, c.actif);
    EXPECT_EQ(a.Message, kMessageEnService);
    EXPECT_EQ(a.UDPCoche, c.udp);
    EXPECT_EQ(a.GroupeUDPActif, c.modifiable);
    EXPECT_EQ(a.ChampsUDPActifs, c.champsUDP);
    EXPECT_EQ(a.ConseilChampsUDP, c.conseil);
    EXPECT_EQ(a.GroupeTCPActif, c.modifiable);
    EXPECT_EQ(a.BoutonDefautActif, c.modifiable);
    EXPECT_EQ(a.LibelleAdresses, c.libelle);
    // In the order received.
    EXPECT_EQ(a.Adresses.size(), c.adresses);
    if (c.adresses > 1) {
      EXPECT_EQ(a.Adresses.first(), u"10.0.0.%1"_qs.arg(c.adresses));
    }
    EXPECT_EQ(a.PortTCP, QString());
    EXPECT_EQ(a.PortUDP, u"49300"_qs);
    EXPECT_EQ(a.GroupeMulticast, u"239.192.0.48"_qs);
  }
}

// A multicast group typed: sent as typed when it is an IPv4 address of at
// most 15 characters, else refused with the message and nothing sent.
TEST_F(ParametresPublicationServeur, MulticastGroupSentAsTypedOrRefused) {
  struct Cas {
    QString tape;
    bool envoye;
    QString garde;
  };
  const std::vector<Cas> cas = {
      {u"239.192.000.048"_qs, true, u"239.192.0.48"_qs},
      {u"239.1.2.3"_qs, true, u"239.1.2.3"_qs},
      {u"239.192.000.0048"_qs, false, QString()},
      {u"239.300.0.1"_qs, false, QString()},
      {u"groupe"_qs, false, QString()},
      {u"ff02::1"_qs, false, QString()},
      {QString(), false, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.tape.toStdString());
    test::TMessagesProgramme messages;
    service->appels.clear();
    // Put back for each case, so that a group accepted by an earlier one cannot pass for this
    // one's result.
    service->parametres.AdresseGroupeMulticastIPV4 = u"239.192.0.48"_qs;
    EXPECT_EQ(page->ChangerGroupeMulticast(c.tape), c.envoye);
    if (c.envoye) {
      ASSERT_FALSE(service->appels.empty());
      EXPECT_EQ(service->appels[0][u"methode"_qs].toString(), u"SetAdresseGroupeMulticastIPV4"_qs);
      EXPECT_EQ(service->appels[0][u"adresse"_qs].toString(), c.tape);
      // The manager read the server back.
      EXPECT_EQ(gestion->Parametres().AdresseGroupeMulticastIPV4, c.garde);
      EXPECT_TRUE(messages->Messages.isEmpty());
    } else {
      EXPECT_TRUE(service->appels.empty());
      EXPECT_EQ(messages->Messages, QStringList{u"0||Adresse de type IPV4 invalide : "_qs + c.tape});
    }
  }
}

// Each change goes to the server by itself and is read back; a refusal is
// shown without title and the manager keeps the server's values.
TEST_F(ParametresPublicationServeur, ChangesSentOneAtATime) {
  test::TMessagesProgramme messages;
  page->ChangerPort(kTagPortUDP, 5000);
  page->ChangerPort(kTagPortTCP, 8200);
  EXPECT_TRUE(page->ActiverUDP(false));
  EXPECT_EQ(page->PortDuChamp(kTagPortUDP), 5000);
  EXPECT_EQ(page->PortDuChamp(kTagPortTCP), 8200);
  EXPECT_FALSE(gestion->Parametres().ActiverUDP);
  page->ValeursParDefaut();
  EXPECT_EQ(page->PortDuChamp(kTagPortTCP), 49200);
  EXPECT_TRUE(gestion->Parametres().ActiverUDP);
  EXPECT_TRUE(messages->Messages.isEmpty());
  // The log also holds the reads that follow each change, so only the calls that write are kept
  // before their order is compared.
  QStringList envois;
  for (const QJsonObject& appel : service->appels) {
    const QString methode = appel[u"methode"_qs].toString();
    if (methode.startsWith(u"Set"_qs) || methode == u"InitialiserParametres"_qs) envois << methode;
  }
  EXPECT_EQ(envois,
            (QStringList{u"SetPortUDP"_qs, u"SetPortTCP"_qs, u"SetActiverUDP"_qs, u"InitialiserParametres"_qs}));

  // Set on the double without a refresh, so the refusal tested here is the one the service itself
  // returns. The port then stays at 49200, the value the reset to defaults left.
  service->actif = true;
  page->ChangerPort(kTagPortTCP, 9000);
  EXPECT_EQ(messages->Messages, QStringList{u"0||"_qs + QString::fromUtf16(test::kRefusPublicationEnService)});
  EXPECT_EQ(page->PortDuChamp(kTagPortTCP), 49200);
  // A refused switch says so, for the page to keep the user's box.
  EXPECT_FALSE(page->ActiverUDP(false));
  EXPECT_TRUE(gestion->Parametres().ActiverUDP);
}

// Without the service, a change says so and sends nothing.
TEST_F(ParametresPublicationServeur, WithoutTheServiceAChangeIsRefused) {
  // Takes the service out of the interlocutor's list while the double itself stays alive, so its
  // call log can still show that nothing reached it.
  interlocuteur->GetListeProxies()->Vider();
  test::TMessagesProgramme messages;
  page->ChangerPort(kTagPortTCP, 8200);
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_TRUE(messages->Messages[0].startsWith(u"0||Service non recensé"_qs)) << messages->Messages[0].toStdString();
  EXPECT_TRUE(service->appels.empty());
}

}  // namespace
}  // namespace orvane
