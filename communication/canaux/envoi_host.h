// Discovery on the local network: the presence request that the console
// sends by UDP, the answer datagram of a server, and the XML description of
// the server that the answer carries (TEnvoiHost / TEnvoiHostServeur), with
// the grade of a found server against the console's own version.
//
// Both datagrams begin with the message magic of kind 0x50. The request
// carries a UTF-8 text; the answer a checksum (CRC-32 from 0xFFFFFFFF, XOR
// 0x1EAB13F4, little-endian) then the XML description.
//
//   QByteArray xml = DecoderDatagrammeUDP(datagramme);   // empty: not an answer
//   TEnvoiHostServeur hote;
//   if (!xml.isEmpty() && hote.Deserialiser(xml)) ... TesterCompatibiliteServeur(hote, 4, 0, 0, produits, genres);
//
// Answers come from anyone on the network: they are read strictly (size,
// magic, checksum, then the DOM's hardened parser) and what they say is only
// shown. Stateless functions; the descriptions are plain values.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/values/versions.h"
#include "platform/systeme/dom_xml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SDemandePresenceServeur, "Demande présence serveur depuis %s");

// The size of the magic, and of the answer's header (magic and checksum).
inline constexpr int32_t kTailleMagieDatagramme = 8;
inline constexpr int32_t kTailleEnteteReponseUDP = 12;
// The value XORed with the payload's CRC-32.
inline constexpr uint32_t kMasqueSommeReponseUDP = 0x1EAB13F4;

// The checksum of an answer's payload.
uint32_t SommeControleReponseUDP(const QByteArray& charge);
// The presence request: the magic of kind 0x50 and the UTF-8 text
// "Demande présence serveur depuis %s" with the caller's description of itself.
QByteArray DemandePresenceUDP(const QString& appelant);
// The payload of a valid answer; empty when the datagram is shorter than 13
// bytes, has another magic or a wrong checksum.
QByteArray DecoderDatagrammeUDP(const QByteArray& datagramme);

// The process kinds that a description may carry instead of the application kind.
enum TypeGenreProcess : uint8_t {
  GP_Inconnu,
  GP_Controleur,
  GP_Serveur,
  GP_Client,
  GP_ServeurHttp,
  GP_Relais,
  GP_ServiceWeb,
  GP_AdminClientControleur,
  GP_ClientEchangeData,
};
TypeGenreApplicationOrvane GenreProcessEnGenreApplication(TypeGenreProcess genre);
TypeGenreProcess GenreApplicationEnGenreProcess(TypeGenreApplicationOrvane genre);

// The grade of a found server against the console.
enum TypeCompatibiliteApplications : uint8_t {
  CA_MiseAJourInutile,
  CA_MiseAJourPossible,
  CA_MiseAJourObligatoire,
  CA_InstallationMillesimeObligatoire,
  CA_VersionsCompatibles,
  CA_VersionsIncompatibles,
  CA_ApplicationsIncompatibles,
};

// How a server description was read.
enum TypeVersionHostServeur : uint8_t {
  VHS_HostServeurOldBRL1,
  VHS_HostServeur1,
  VHS_HostServeurOldBRL,
  VHS_HostServeur2,
  VHS_HostServeur3,
  VHS_HostServeur,
};

// A host: its product, kind, version and country.
class TEnvoiHost {
 public:
  TEnvoiHost() = default;
  virtual ~TEnvoiHost() = default;

  // Writes the elements as children of the node, in the fields' order.
  virtual bool EcrireDansNoeud(const TNoeudDom& parent) const;
  // Reads the elements among the node's children; false when a required one
  // is missing or a version number is not an integer (what could be read is kept).
  virtual bool LireDepuisNoeud(const TNoeudDom& noeud);

  TypeProduitOrvane FGenreProduit = POV_NONASSIGNE;
  QString FNomApplication;
  TypeGenreApplicationOrvane FGenreApplication = GAI_Monoposte;
  TypeVersion FVersion;
  QString FStrVersion;
  TypePaysDistribution FPaysDeDistribution = FRANCE;
  uint8_t FVersionFormatPaquet = 5;
  QString FVersionWindows;
};

// A data server: the host, its TCP port, base and planning.
class TEnvoiHostServeur : public TEnvoiHost {
 public:
  bool EcrireDansNoeud(const TNoeudDom& parent) const override;
  bool LireDepuisNoeud(const TNoeudDom& noeud) override;
  // Reads an XML text that begins with "<?"; false otherwise, when it does
  // not load or when the read fails.
  bool Deserialiser(const QByteArray& octets);
  // The whole document (declaration and root "EnvoiHostServeur"), UTF-8.
  QByteArray Serialiser() const;

  TypeVersionHostServeur FVersionDeserialisation = VHS_HostServeur;
  QString FNomFichier;
  QString FHost;
  uint16_t FPortTCP = 0;
  uint32_t FIdentServeurDonnees = 0;
  QString FNomPlanning;
  QString FIdentifiantBase;
  bool FEstUneBaseClient = false;
  QStringList FUrlsEspaces;
};

// The kinds that can be found (data server, relay, controller), as a mask over ordinals 0 to 7.
inline constexpr uint32_t kMasqueGenresServeursTrouvables = 0x2C;

// The grade of the server against the identity's version and country (the
// registered identity when none is given). nombreNumeros: how many leading
// numbers must be equal for the versions to be close; the tolerances, in
// builds of the fourth number, apply when one is positive; produits and
// genres: the accepted ordinals as bits.
TypeCompatibiliteApplications TesterCompatibiliteServeur(const TEnvoiHost& serveur, int32_t nombreNumeros,
                                                         int32_t toleranceAvance, int32_t toleranceRetard,
                                                         uint32_t produits, uint32_t genres,
                                                         IInformationApplication* identite = nullptr);
// The same against a version and a country given.
TypeCompatibiliteApplications TesterCompatibiliteVersions(const TEnvoiHost& serveur, const TypeVersion& version,
                                                          TypePaysDistribution pays, int32_t nombreNumeros,
                                                          int32_t toleranceAvance, int32_t toleranceRetard,
                                                          uint32_t produits, uint32_t genres);

}  // namespace orvane
