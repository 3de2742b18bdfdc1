/*
 * Tests the network search for servers, mostly with a fake socket and a hand-moved clock, so that
 * sends, arrivals and expiries are exact and need no waiting. The Recherche fixture records each
 * request as a letter and feeds datagrams straight to the reader; the tests then check the
 * alternation, the table, the cells and the errors. The last test uses the real socket with a
 * responder on loopback, and so has to run the event loop and wait in real time.
 */
#include "communication/ecrans/recherche_serveur_udp.h"

#include "foundation/values/methodes_mathematiques.h"
#include "communication/ecrans/tests/socket_recherche_udp_essai.h"
#include "testing/repondeur_udp_essai.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace orvane {
namespace {

using plateforme::AdresseSocket;
using test::Adresse;
using test::Description;
using test::Reponse;
using test::TSocketFactice;

// The search holds the address of etat and a clock reading maintenant through this. Both are
// therefore declared before it, to be built first and destroyed last, and a fixture must not be
// copied.
struct Recherche {
  TSocketFactice::Etat etat;
  int64_t maintenant = 100000;
  int changements = 0;
  TRechercheServeurUDP recherche{std::make_unique<TSocketFactice>(&etat), [this] { return maintenant; }};
  const AdresseSocket groupe = Adresse("239.192.0.48");

  // Version 2024.1.0.10 is the reference against which the cell test grades its servers. Products
  // and kinds are bit masks, one bit per enumeration value.
  Recherche() {
    recherche.Configurer(DemandePresenceUDP(u"Console"_qs), TypeVersion{2024, 1, 0, 10}, FRANCE, 4, 1u << POV_VELMO,
                         1u << GAI_ServeurDonnees);
    recherche.DefinirParametres({55000, groupe});
    recherche.SurChangement = [this] { ++changements; };
  }
  // 'M' for the group, 'B' for broadcast, one letter per request sent.
  std::string Envois() const {
    // Also checks that each request went to port 55000, so it does not suit a test that changes
    // the port.
    std::string s;
    for (const AdresseSocket& a : etat.envois) {
      EXPECT_EQ(a.Port(), 55000);
      // The broadcast address is all ones, hence the same in either byte order. Any address that
      // is neither this nor the group gives a question mark and makes the comparison fail.
      s += a.AdresseIPv4Reseau() == 0xFFFFFFFFu ? 'B'
                                                : (a.AdresseIPv4Reseau() == groupe.AdresseIPv4Reseau() ? 'M' : '?');
    }
    return s;
  }
  // Queues the datagram and calls the reader directly, in place of the socket's notification.
  void Arrivee(const QByteArray& datagramme, const char* expediteur) {
    etat.arrivees.emplace_back(datagramme, Adresse(expediteur));
    recherche.LireDatagrammes();
  }
};

TEST(RechercheServeurUDP, AlternanceJusquALaPremiereReponseApresUnMulticast) {
  Recherche r;
  r.recherche.Demarrer();
  for (int i = 0; i < 4; ++i) r.recherche.Tic();
  // The M comes from Demarrer and BMBM from the four ticks.
  EXPECT_EQ(r.Envois(), "MBMBM");
  // An answer after a broadcast does not end the alternation.
  r.recherche.Tic();
  r.Arrivee(Reponse(Description(u"a"_qs, u"A"_qs)), "10.0.0.1:55000");
  EXPECT_TRUE(r.recherche.AucuneReponseApresMulticast());
  // This tick sends to the group, so the answer that follows ends the alternation and the three
  // later ticks all give M: MBMBM, then B, M and MMM.
  r.recherche.Tic();
  r.Arrivee(Reponse(Description(u"a"_qs, u"A"_qs)), "10.0.0.1:55000");
  EXPECT_FALSE(r.recherche.AucuneReponseApresMulticast());
  for (int i = 0; i < 3; ++i) r.recherche.Tic();
  EXPECT_EQ(r.Envois(), "MBMBMBMMMM");
}

TEST(RechercheServeurUDP, UneLigneParExpediteurEtExpirationApres7Secondes) {
  Recherche r;
  r.recherche.Demarrer();
  r.Arrivee(Reponse(Description(u"a"_qs, u"A"_qs)), "10.0.0.2:55000");
  r.Arrivee(Reponse(Description(u"b"_qs, u"B"_qs)), "10.0.0.1:55000");
  r.maintenant += 3000;
  r.Arrivee(Reponse(Description(u"a2"_qs, u"A2"_qs)), "10.0.0.2:55000");
  ASSERT_EQ(r.recherche.NombreLignes(), 2);
  EXPECT_EQ(r.recherche.Ligne(0).Hote, u"b"_qs) << "ordre des adresses";
  EXPECT_EQ(r.recherche.Ligne(1).Hote, u"a2"_qs) << "remplacée, pas ajoutée";
  EXPECT_EQ(r.recherche.LigneDeAdresse(Adresse("10.0.0.2:55000")), 1);
  // The sender's port is part of the key: the same IP address with another port has no row.
  EXPECT_EQ(r.recherche.LigneDeAdresse(Adresse("10.0.0.2:55001")), -1);

  r.maintenant += 4000;  // 7000 after b's answer: not past yet
  r.recherche.Rafraichir();
  EXPECT_EQ(r.recherche.NombreLignes(), 2);
  r.maintenant += 1;
  r.recherche.Tic();
  ASSERT_EQ(r.recherche.NombreLignes(), 1);
  EXPECT_EQ(r.recherche.Ligne(0).Hote, u"a2"_qs);
  // At 110001 the replaced row is past its own limit of 110000.
  r.maintenant += 3000;
  r.recherche.Tic();
  EXPECT_EQ(r.recherche.NombreLignes(), 0);
  EXPECT_GT(r.changements, 0);
}

TEST(RechercheServeurUDP, DatagrammesRejetesSansBruit) {
  struct Cas {
    const char* nom;
    QByteArray datagramme;
    // A decoded answer ends the alternation even when its description is refused.
    bool decode;
  };
  // Removing the host element leaves a datagram that is still built correctly around an incomplete
  // description, so it is refused later than a wrong checksum is.
  QByteArray sansHote = Description(u"h"_qs, u"B"_qs);
  sansHote.replace("<Host>h</Host>", "");
  const std::vector<Cas> cas = {
      {"au-delà de 100000 octets", Reponse(Description(u"h"_qs, QString(100000, u'x'))), false},
      {"somme fausse", Reponse(Description(u"h"_qs, u"B"_qs)).replace(8, 1, "\x01"), false},
      {"pas du XML", Reponse("bonjour"), true},
      {"élément requis absent", Reponse(sansHote), true},
      {"trop court", QByteArray("\x50Orvanex", 8), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case needs a new search, since one decoded answer would leave the alternation ended for
    // the cases after it.
    Recherche r;
    r.recherche.Demarrer();
    r.etat.lecturesEnErreur = 2;  // errors and oversize reads of the socket: dropped too
    r.Arrivee(c.datagramme, "10.0.0.1:55000");
    EXPECT_EQ(r.recherche.NombreLignes(), 0);
    // The only request so far went to the group, so the flag tells whether the datagram got past
    // decoding.
    EXPECT_EQ(r.recherche.AucuneReponseApresMulticast(), !c.decode);
    // The rejected datagram has still been taken off the socket and is not read again.
    EXPECT_TRUE(r.etat.arrivees.empty());
  }
}

TEST(RechercheServeurUDP, CellulesEtChoix) {
  Recherche r;
  r.recherche.Demarrer();
  r.Arrivee(Reponse(Description(u"serveur"_qs, u"Lycée"_qs)), "10.0.0.1:55000");
  // With no host in the description, the cell falls back to the sender's address and port,
  // followed by the TCP port.
  r.Arrivee(Reponse(Description(QString(), u"B"_qs, u"2024.1.0.12"_qs)), "10.0.0.2:55000");
  r.Arrivee(Reponse(Description(u"x"_qs, u"C"_qs, u"2024.1.0.9"_qs)), "10.0.0.3:55000");
  r.Arrivee(Reponse(Description(u"y"_qs, u"D"_qs, u"2025.0.0.1"_qs)), "10.0.0.4:55000");
  // An unassigned product makes the server unknown. It sorts last by address, as row 4, and is
  // checked apart from the four others.
  r.Arrivee(Reponse(Description(u"z"_qs, u"E"_qs, u"2024.1.0.10"_qs, "POV_NONASSIGNE")), "10.0.0.5:55000");
  ASSERT_EQ(r.recherche.NombreLignes(), 5);

  struct Attendu {
    QString poste, base, version;
    TColor couleur;
    bool choisissable;
  };
  // Against 2024.1.0.10, a last number of 12 is orange but can be chosen, and 9 is red and cannot.
  // The 2025 version has no colour although it is refused, so only its grade and its indication
  // set it apart from the first row.
  const std::vector<Attendu> attendus = {
      {u"serveur : 49300"_qs, u"Lycée"_qs, u"2024.1.0.10"_qs, clNone, true},
      {u"10.0.0.2:55000 : 49300"_qs, u"B"_qs, u"2024.1.0.12"_qs, kCouleurOrange, true},
      {u"x : 49300"_qs, u"C"_qs, u"2024.1.0.9"_qs, kCouleurRouge, false},
      {u"y : 49300"_qs, u"D"_qs, u"2025.0.0.1"_qs, clNone, false},
  };
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.recherche.Cellule(i, 0).Infos.FTexte, attendus[i].poste);
    EXPECT_EQ(r.recherche.Cellule(i, 1).Infos.FTexte, attendus[i].base);
    EXPECT_EQ(r.recherche.Cellule(i, 2).Infos.FTexte, attendus[i].version);
    EXPECT_EQ(r.recherche.Cellule(i, 2).Infos.FFontColor, attendus[i].couleur);
    EXPECT_EQ(TRechercheServeurUDP::EstChoisissable(r.recherche.Ligne(i).VersionCompatible), attendus[i].choisissable);
    // A row that cannot be chosen says why.
    EXPECT_EQ(r.recherche.Indication(i),
              attendus[i].choisissable ? QString()
                                       : u"Ce serveur ne peut pas être choisi : sa version n'est pas compatible avec "
                                         "celle de cette console."_qs);
  }
  EXPECT_TRUE(r.recherche.Indication(4).isEmpty()) << "l'inconnu le dit dans ses cellules";
  EXPECT_EQ(r.recherche.Ligne(3).VersionCompatible, CA_InstallationMillesimeObligatoire);
  const TypeCelluleLigne inconnu = r.recherche.Cellule(4, 1);
  EXPECT_EQ(r.recherche.Cellule(4, 0).Infos.FTexte, u"10.0.0.5:55000"_qs);
  // For an unknown server the base cell holds the notice, in italics and extended, instead of a
  // base name.
  EXPECT_TRUE((inconnu.Infos.FFontStyle & fsItalic) && inconnu.Etendue);
  EXPECT_EQ(inconnu.Infos.FTexte, u"Serveur indéterminé ..."_qs);
}

TEST(RechercheServeurUDP, EchecsDOuvertureEtDEnvoi) {
  {
    Recherche r;
    r.etat.appelEnEchec = u"bind"_qs;
    try {
      r.recherche.Demarrer();
      // Reached only if nothing was raised; without it a missing exception would pass unnoticed.
      FAIL();
    } catch (const Exception& e) {
      // Only the start is compared: the failed call and its code are fixed, and the error text
      // after them is left out.
      EXPECT_TRUE(e.Message().startsWith(u"L'initialisation de la recherche UDP a échoué (bind, %1) : "_qs.arg(EACCES)))
          << e.Message().toStdString();
    }
    EXPECT_TRUE(r.etat.envois.empty());
  }
  Recherche r;
  r.recherche.Demarrer();
  r.etat.codeEnvoi = ENETUNREACH;
  try {
    r.recherche.Tic();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(u"La recherche UDP a échoué (sendto, %1) : "_qs.arg(ENETUNREACH)));
  }
  r.etat.codeEnvoi = 0;
  r.recherche.Tic();
  // M is from Demarrer, B from the tick that raised and M from the next one, so a failed send
  // still moves the alternation on.
  EXPECT_EQ(r.Envois(), "MBM") << "la recherche continue";
}

TEST(RechercheServeurUDP, RedemarrageSurUnAutrePort) {
  Recherche r;
  r.recherche.Demarrer();
  r.Arrivee(Reponse(Description(u"a"_qs, u"A"_qs)), "10.0.0.1:55000");
  // A copy, because Parametres returns a reference to the search's own settings.
  TypeParametresRechercheUDP p = r.recherche.Parametres();
  p.PortUDP = 55001;
  // The parameters are set before the restart, so that its request to the group already uses the
  // new port.
  r.recherche.DefinirParametres(p);
  r.recherche.Redemarrer();
  EXPECT_EQ(r.recherche.NombreLignes(), 0);
  EXPECT_EQ(r.etat.envois.back().Port(), 55001);
  EXPECT_EQ(r.recherche.Destination(1).Port(), 55001);
}

// The real socket against the test responder on loopback: the group is
// 127.0.0.1, so the first request reaches it.
TEST(RechercheServeurUDP, ContreLeRepondeurEnBoucleLocale) {
  struct Cas {
    const char* nom;
    TRepondeurUDPEssai::Mode mode;
    int32_t lignes;
  };
  const std::vector<Cas> cas = {
      {"description", TRepondeurUDPEssai::Mode::Description, 1},
      {"sans NomPlanning", TRepondeurUDPEssai::Mode::SansNomPlanning, 1},
      {"somme fausse", TRepondeurUDPEssai::Mode::SommeFausse, 0},
      {"datagramme trop grand", TRepondeurUDPEssai::Mode::Surdimensionne, 0},
      {"muet", TRepondeurUDPEssai::Mode::Muet, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRepondeurUDPEssai repondeur(c.mode);
    // Started first, because the search is configured with the port the responder obtained.
    ASSERT_TRUE(repondeur.Demarrer());
    // A buffer below what UDP carries, so that the responder's longest answer does not fit.
    TRechercheServeurUDP recherche(std::make_unique<TSocketRechercheUDP>(60000), SourceCompteurSysteme());
    recherche.Configurer(DemandePresenceUDP(u"Console"_qs), TypeVersion{2024, 1, 0, 10}, FRANCE, 4, 1u << POV_VELMO,
                         1u << GAI_ServeurDonnees);
    recherche.DefinirParametres({repondeur.Port(), Adresse("127.0.0.1")});
    recherche.Demarrer();
    QElapsedTimer duree;
    duree.start();
    // A case that expects a row stops as soon as it appears, within 5000 ms. A case that expects
    // none has no event to wait for and runs its full 300 ms. Processing events is what lets the
    // socket's notifier deliver the answer.
    while (duree.elapsed() < (c.lignes ? 5000 : 300) && (c.lignes == 0 || recherche.NombreLignes() < c.lignes))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Tic is never called here, so the request from Demarrer is the only one.
    EXPECT_EQ(repondeur.DemandesRecues(), 1);
    EXPECT_EQ(repondeur.DerniereDemande(), u"Demande présence serveur depuis Console"_qs);
    ASSERT_EQ(recherche.NombreLignes(), c.lignes);
    if (c.lignes) {
      EXPECT_EQ(recherche.Ligne(0).NomBase, u"essai.vel"_qs);
      EXPECT_EQ(recherche.Ligne(0).Adresse.Port(), repondeur.Port());
      EXPECT_FALSE(recherche.Ligne(0).AdresseLocale) << "la boucle locale ne compte pas";
      EXPECT_FALSE(recherche.AucuneReponseApresMulticast());
    }
  }
}

}  // namespace
}  // namespace orvane
