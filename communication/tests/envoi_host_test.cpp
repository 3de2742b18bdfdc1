/*
 * Checks how a server's answers are framed in UDP datagrams, how its XML description is read and
 * written, and how its version is graded against a console's. Reponse frames a payload as magic,
 * checksum and data, while Description turns name and value pairs into XML. Sans and Avec derive
 * altered lists from the complete one, which the reading test feeds to TEnvoiHostServeur. The
 * larger tests walk tables of named cases, and SCOPED_TRACE adds the case name to a failure.
 */
#include "communication/canaux/envoi_host.h"

#include "foundation/values/methodes_mathematiques.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// The hex escape stops at the letter O, which is no hex digit, so the literal is the byte 0x50
// followed by seven letters. That makes 8 bytes, the offset at which an answer's checksum or a
// request's text starts.
const QByteArray kMagie = QByteArray("\x50Orvanex", 8);

// An answer built here from the CRC routine, not from the code under test.
QByteArray Reponse(const QByteArray& charge, uint32_t xorSomme = 0x1EAB13F4, const QByteArray& magie = kMagie) {
  // The payload begins at offset 12, after 8 bytes of magic and 4 of little-endian checksum. The
  // checksum covers the payload alone: passing 0 as xorSomme leaves the raw CRC, and passing
  // another magic spoils the header while the checksum stays right.
  QByteArray d = magie;
  char somme[4];
  qToLittleEndian<quint32>(TMethodesMathematique::Crc32(charge, 0xFFFFFFFFu) ^ xorSomme, somme);
  d.append(somme, 4);
  return d + charge;
}

TEST(DatagrammeUDP, SommeDeControleDuTexteABC) {
  // Fixed numbers anchor the CRC routine that Reponse relies on. The second is the first XORed
  // with the mask: 0x359A672F ^ 0x1EAB13F4 = 0x2B3174DB.
  EXPECT_EQ(TMethodesMathematique::Crc32(QByteArray("abc"), 0xFFFFFFFFu), 0x359A672Fu);
  EXPECT_EQ(SommeControleReponseUDP("abc"), 0x2B3174DBu);
}

TEST(DatagrammeUDP, Decodage) {
  struct Cas {
    const char* nom;
    QByteArray datagramme;
    QByteArray attendu;
  };
  QByteArray sommeFausse = Reponse("<?xml?>");
  // Offset 8 is the lowest byte of the checksum. Flipping one bit there leaves magic and payload
  // intact, so the mismatch is the sole ground for refusal.
  sommeFausse[8] = static_cast<char>(sommeFausse[8] ^ 1);
  // Refusal shows as an empty result, which is also what a bare header gives: 8 + 4 + 0 = 12
  // bytes. One payload byte, 13 in all, is enough to decode.
  const std::vector<Cas> cas = {
      {"bonne réponse", Reponse("<?xml version=\"1.0\"?><a/>"), "<?xml version=\"1.0\"?><a/>"},
      {"un octet de charge", Reponse("x"), "x"},
      {"en-tête seul (12 octets)", Reponse("").left(12), {}},
      {"vide", {}, {}},
      {"magie de trame (0xA0)", Reponse("x", 0x1EAB13F4, QByteArray("\xA0Orvanex", 8)), {}},
      {"magie altérée", Reponse("x", 0x1EAB13F4, QByteArray("\x50Orvaneb", 8)), {}},
      {"somme sans le masque", Reponse("x", 0), {}},
      {"somme fausse", sommeFausse, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(DecoderDatagrammeUDP(c.datagramme), c.attendu);
  }
}

TEST(DatagrammeUDP, DemandeDePresence) {
  const QByteArray d = DemandePresenceUDP(u"Administration Serveur VELMO 2024.0.1.3"_qs);
  EXPECT_EQ(d.left(8), kMagie);
  // The text follows the magic directly, since a request carries no checksum, unlike an answer.
  EXPECT_EQ(QString::fromUtf8(d.sliced(8)),
            u"Demande présence serveur depuis Administration Serveur VELMO 2024.0.1.3"_qs);
}

// The XML of a description, element by element, so that each case removes or changes one.
QByteArray Description(std::vector<std::pair<QString, QString>> elements) {
  // The root name is arbitrary and the reader must accept it. The declaration takes 38 bytes, the
  // length that the case without a declaration slices off. Values are inserted unescaped, so they
  // must hold no markup characters.
  QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Quelconque>"_qs;
  for (const auto& [nom, valeur] : elements) xml += u"<%1>%2</%1>"_qs.arg(nom, valeur);
  return (xml + u"</Quelconque>"_qs).toUtf8();
}

std::vector<std::pair<QString, QString>> ElementsComplets() {
  // Repeated names matter: the NumeroVersion elements form the version 2024, 1 in order, and the
  // UrlEspace elements form a list. 4000000000 exceeds the signed 32-bit maximum of 2147483647, so
  // the identifier must be read as unsigned.
  return {{u"GenreProduit"_qs, u"POV_VELMO"_qs}, {u"GenreApplication"_qs, u"GAI_ServeurDonnees"_qs},
          {u"NumeroVersion"_qs, u"2024"_qs},     {u"NumeroVersion"_qs, u"1"_qs},
          {u"StrVersion"_qs, u"2024.1"_qs},      {u"PaysDistribution"_qs, u"BELGIQUE"_qs},
          {u"NomFichier"_qs, u"Lycée.vel"_qs},   {u"Host"_qs, u"serveur-edt"_qs},
          {u"PortTcp"_qs, u"49300"_qs},          {u"IdentServeurDonnees"_qs, u"4000000000"_qs},
          {u"NomPlanning"_qs, u"Planning 1"_qs}, {u"IdentifiantBase"_qs, u"B1"_qs},
          {u"EstUneBaseClient"_qs, u"true"_qs},  {u"UrlEspace"_qs, u"https://a"_qs},
          {u"UrlEspace"_qs, u"https://b"_qs}};
}

std::vector<std::pair<QString, QString>> Sans(const QString& nom, std::vector<std::pair<QString, QString>> e) {
  // Drops every element of that name, so removing UrlEspace takes out both addresses. The list
  // comes by value, which leaves the caller's copy complete.
  std::erase_if(e, [&](const auto& p) { return p.first == nom; });
  return e;
}

std::vector<std::pair<QString, QString>> Avec(const QString& nom, const QString& valeur,
                                              std::vector<std::pair<QString, QString>> e) {
  // Rewrites each occurrence, so both NumeroVersion elements change together; an absent name is
  // not added.
  for (auto& p : e)
    if (p.first == nom) p.second = valeur;
  return e;
}

TEST(EnvoiHostServeur, Lecture) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    bool lu;
    // May be empty when the return value says enough. The loop tests it first because calling an
    // empty std::function throws.
    std::function<void(const TEnvoiHostServeur&)> verifier;
  };
  const auto complets = ElementsComplets();
  auto processusSeul = Sans(u"GenreApplication"_qs, complets);
  // GenreProcess takes the slot that GenreApplication left, right after the product. The reader
  // must then derive the application kind from it: GP_Serveur gives GAI_ServeurDonnees.
  processusSeul.insert(processusSeul.begin() + 1, {u"GenreProcess"_qs, u"GP_Serveur"_qs});
  // Absence and an unknown value differ: without GenreProduit the read fails, while an unknown
  // product name succeeds with POV_NONASSIGNE. A missing NomPlanning, EstUneBaseClient or
  // UrlEspace falls back to a default instead of failing. Port 65536 fails because it is one above
  // the largest 16-bit value.
  const std::vector<Cas> cas = {
      {"complète", Description(complets), true,
       [](const TEnvoiHostServeur& h) {
         EXPECT_EQ(h.FGenreProduit, POV_VELMO);
         EXPECT_EQ(h.FGenreApplication, GAI_ServeurDonnees);
         EXPECT_EQ(h.FVersion, (TypeVersion{2024, 1}));
         EXPECT_EQ(h.FStrVersion, u"2024.1"_qs);
         EXPECT_EQ(h.FPaysDeDistribution, BELGIQUE);
         EXPECT_EQ(h.FVersionFormatPaquet, 1) << "absent : 1";
         EXPECT_EQ(h.FNomFichier, u"Lycée.vel"_qs);
         EXPECT_EQ(h.FHost, u"serveur-edt"_qs);
         EXPECT_EQ(h.FPortTCP, 49300);
         EXPECT_EQ(h.FIdentServeurDonnees, 4000000000u);
         EXPECT_EQ(h.FNomPlanning, u"Planning 1"_qs);
         EXPECT_TRUE(h.FEstUneBaseClient);
         EXPECT_EQ(h.FUrlsEspaces, (QStringList{u"https://a"_qs, u"https://b"_qs}));
         EXPECT_EQ(h.FVersionDeserialisation, VHS_HostServeur);
       }},
      {"genre de processus seul", Description(processusSeul), true,
       [](const TEnvoiHostServeur& h) { EXPECT_EQ(h.FGenreApplication, GAI_ServeurDonnees); }},
      {"sans NomPlanning", Description(Sans(u"NomPlanning"_qs, complets)), true,
       [](const TEnvoiHostServeur& h) { EXPECT_EQ(h.FNomPlanning, u"???"_qs); }},
      {"sans EstUneBaseClient ni UrlEspace", Description(Sans(u"UrlEspace"_qs, Sans(u"EstUneBaseClient"_qs, complets))),
       true,
       [](const TEnvoiHostServeur& h) {
         EXPECT_FALSE(h.FEstUneBaseClient);
         EXPECT_TRUE(h.FUrlsEspaces.isEmpty());
       }},
      {"nom de produit inconnu", Description(Avec(u"GenreProduit"_qs, u"POV_AUTRE"_qs, complets)), true,
       [](const TEnvoiHostServeur& h) { EXPECT_EQ(h.FGenreProduit, POV_NONASSIGNE); }},
      {"sans GenreProduit", Description(Sans(u"GenreProduit"_qs, complets)), false, {}},
      {"sans genre d'application ni de processus", Description(Sans(u"GenreApplication"_qs, complets)), false, {}},
      {"sans NomFichier", Description(Sans(u"NomFichier"_qs, complets)), false, {}},
      {"sans Host", Description(Sans(u"Host"_qs, complets)), false, {}},
      {"sans PortTcp", Description(Sans(u"PortTcp"_qs, complets)), false, {}},
      {"PortTcp hors 16 bits", Description(Avec(u"PortTcp"_qs, u"65536"_qs, complets)), false, {}},
      {"sans IdentServeurDonnees", Description(Sans(u"IdentServeurDonnees"_qs, complets)), false, {}},
      {"sans IdentifiantBase", Description(Sans(u"IdentifiantBase"_qs, complets)), false, {}},
      {"numéro de version non entier", Description(Avec(u"NumeroVersion"_qs, u"deux"_qs, complets)), false,
       [](const TEnvoiHostServeur& h) {
         EXPECT_EQ(h.FVersion, (TypeVersion{0, 0}));
       }},
      {"sans déclaration XML", Description(complets).sliced(38), false, {}},
      {"XML mal formé", "<?xml version=\"1.0\"?><a><b></a>", false, {}},
      {"entité déclarée", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false, {}},
      {"deux octets", "<?", false, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TEnvoiHostServeur h;
    EXPECT_EQ(h.Deserialiser(c.octets), c.lu);
    if (c.verifier) c.verifier(h);
  }
}

TEST(EnvoiHostServeur, EcritureDansLOrdrePuisRelecture) {
  TEnvoiHostServeur h;
  h.FGenreProduit = POV_VELMO;
  h.FGenreApplication = GAI_AdminRelais;
  h.FVersion = TypeVersion{2024, 0, 1, 3};
  h.FStrVersion = u"2024.0.1.3"_qs;
  h.FPaysDeDistribution = SUISSE;
  // The angle brackets and the ampersand have to be escaped on writing, or the name would not
  // survive the read-back below.
  h.FNomFichier = u"Base <1> & co"_qs;
  h.FHost = u"h"_qs;
  h.FPortTCP = 80;
  h.FIdentServeurDonnees = 7;
  h.FNomPlanning = u"P"_qs;
  h.FIdentifiantBase = u"I"_qs;
  h.FUrlsEspaces = {u"u1"_qs};
  const QByteArray xml = h.Serialiser();
  ASSERT_TRUE(xml.startsWith("<?"));

  const TDocumentDom doc = TXMLUtils::DocumentDepuisOctets(xml);
  QStringList noms;
  for (TNoeudDom n = doc.documentElement().firstChild(); n; n = n.nextSibling()) noms << n.nodeName();
  // Pins the order as well as the presence of the elements. The four version numbers give four
  // NumeroVersion elements, and VersionFormatPaquet, VersionWindows and EstUneBaseClient appear
  // although no value was set for them here.
  EXPECT_EQ(noms.join(u' '),
            u"GenreProduit GenreApplication GenreProcess NumeroVersion NumeroVersion NumeroVersion "
            "NumeroVersion StrVersion PaysDistribution VersionFormatPaquet VersionWindows NomFichier "
            "Host PortTcp IdentServeurDonnees NomPlanning IdentifiantBase EstUneBaseClient UrlEspace"_qs);
  EXPECT_EQ(TXMLUtils::ValeurTexte(doc.documentElement(), u"GenreProcess"_qs, {}), u"GP_AdminClientControleur"_qs);
  EXPECT_EQ(TXMLUtils::ValeurTexte(doc.documentElement(), u"VersionFormatPaquet"_qs, {}), u"5"_qs);

  TEnvoiHostServeur relu;
  ASSERT_TRUE(relu.Deserialiser(xml));
  EXPECT_EQ(relu.FNomFichier, h.FNomFichier);
  EXPECT_EQ(relu.FVersion, h.FVersion);
  // GenreApplication wins over GenreProcess when both are present: the GP_AdminClientControleur
  // written beside it would on its own lead to GAI_AdminControleur.
  EXPECT_EQ(relu.FGenreApplication, GAI_AdminRelais);
  EXPECT_EQ(relu.FPaysDeDistribution, SUISSE);
  EXPECT_EQ(relu.FVersionFormatPaquet, 5);
}

TEST(GenresProcess, TablesDansLesDeuxSens) {
  EXPECT_EQ(GenreProcessEnGenreApplication(GP_AdminClientControleur), GAI_AdminControleur);
  EXPECT_EQ(GenreProcessEnGenreApplication(GP_Inconnu), GAI_Indefini);
  // The two tables are not inverses, because several application kinds share a process kind:
  // GAI_AdminServiceWeb gives GP_AdminClientControleur, which leads back to GAI_AdminControleur.
  EXPECT_EQ(GenreApplicationEnGenreProcess(GAI_AdminServiceWeb), GP_AdminClientControleur);
  EXPECT_EQ(GenreApplicationEnGenreProcess(GAI_Monoposte), GP_Inconnu);
  EXPECT_EQ(GenreApplicationEnGenreProcess(GAI_Surveillant), GP_Inconnu);
}

TEST(TesterCompatibiliteServeur, Grades) {
  struct Cas {
    const char* nom;
    TypeVersion serveur;
    TypeProduitOrvane produit;
    TypeGenreApplicationOrvane genre;
    TypePaysDistribution pays;
    // n is how many leading version numbers must agree for the versions to count as close. avance
    // and retard are how far the server's fourth number may run ahead of or behind the console's
    // when they are not close.
    int32_t n, avance, retard;
    TypeCompatibiliteApplications attendu;
  };
  const TypeVersion console{2024, 1, 0, 10};
  // Accepted values are bit masks indexed by enum value, so a product or kind is accepted when the
  // bit at its own position is set.
  const uint32_t produits = 1u << POV_VELMO;
  const uint32_t genres = (1u << GAI_ServeurDonnees) | (1u << GAI_Relais);
  // The console's fourth number is 10. With avance 2, a server at 12 is tolerated, but at 13 it is
  // 3 ahead and the update becomes compulsory; with retard 2, a server at 8 passes. One tolerance
  // does not stand in for the other, and neither helps once the third number differs. A different
  // second number calls for an installation even with n = 1.
  const std::vector<Cas> cas = {
      {"même version", {2024, 1, 0, 10}, POV_VELMO, GAI_ServeurDonnees, FRANCE, 4, 0, 0, CA_MiseAJourInutile},
      {"serveur plus récent, proche à 3",
       {2024, 1, 0, 12},
       POV_VELMO,
       GAI_ServeurDonnees,
       FRANCE,
       3,
       0,
       0,
       CA_MiseAJourPossible},
      {"serveur plus récent, pas proche",
       {2024, 1, 0, 12},
       POV_VELMO,
       GAI_ServeurDonnees,
       FRANCE,
       4,
       0,
       0,
       CA_MiseAJourObligatoire},
      {"serveur plus ancien, pas proche",
       {2024, 1, 0, 9},
       POV_VELMO,
       GAI_ServeurDonnees,
       FRANCE,
       4,
       0,
       0,
       CA_VersionsIncompatibles},
      {"serveur plus ancien, proche à 2",
       {2024, 1, 0, 9},
       POV_VELMO,
       GAI_Relais,
       FRANCE,
       2,
       0,
       0,
       CA_VersionsCompatibles},
      {"avance tolérée", {2024, 1, 0, 12}, POV_VELMO, GAI_ServeurDonnees, FRANCE, 4, 2, 0, CA_MiseAJourPossible},
      {"avance au-delà", {2024, 1, 0, 13}, POV_VELMO, GAI_ServeurDonnees, FRANCE, 4, 2, 0, CA_MiseAJourObligatoire},
      {"retard toléré", {2024, 1, 0, 8}, POV_VELMO, GAI_ServeurDonnees, FRANCE, 4, 0, 2, CA_VersionsCompatibles},
      {"retard sans tolérance de retard",
       {2024, 1, 0, 8},
       POV_VELMO,
       GAI_ServeurDonnees,
       FRANCE,
       4,
       5,
       0,
       CA_VersionsIncompatibles},
      {"tolérance, troisième numéro différent",
       {2024, 1, 1, 10},
       POV_VELMO,
       GAI_ServeurDonnees,
       FRANCE,
       4,
       9,
       9,
       CA_MiseAJourObligatoire},
      {"autre millésime",
       {2025, 0, 0, 1},
       POV_VELMO,
       GAI_ServeurDonnees,
       FRANCE,
       4,
       0,
       0,
       CA_InstallationMillesimeObligatoire},
      {"autre mineur",
       {2024, 2, 0, 1},
       POV_VELMO,
       GAI_ServeurDonnees,
       FRANCE,
       1,
       0,
       0,
       CA_InstallationMillesimeObligatoire},
      {"autre pays", {2024, 1, 0, 10}, POV_VELMO, GAI_ServeurDonnees, ITALIE, 4, 0, 0, CA_ApplicationsIncompatibles},
      {"produit refusé",
       {2024, 1, 0, 10},
       POV_BRELCAM,
       GAI_ServeurDonnees,
       FRANCE,
       4,
       0,
       0,
       CA_ApplicationsIncompatibles},
      {"genre trouvable mais refusé",
       {2024, 1, 0, 10},
       POV_VELMO,
       GAI_Controleur,
       FRANCE,
       4,
       0,
       0,
       CA_ApplicationsIncompatibles},
      {"genre accepté mais pas trouvable",
       {2024, 1, 0, 10},
       POV_VELMO,
       GAI_Client,
       FRANCE,
       4,
       0,
       0,
       CA_ApplicationsIncompatibles},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TEnvoiHostServeur h;
    h.FVersion = c.serveur;
    h.FGenreProduit = c.produit;
    h.FGenreApplication = c.genre;
    h.FPaysDeDistribution = c.pays;
    // The client kind joins the accepted mask for its own case alone, so the incompatible grade
    // expected there has to come from a check other than the mask.
    EXPECT_EQ(TesterCompatibiliteVersions(h, console, FRANCE, c.n, c.avance, c.retard, produits,
                                          genres | (c.genre == GAI_Client ? 1u << GAI_Client : 0u)),
              c.attendu);
  }
}

}  // namespace
}  // namespace orvane
