// Logins that send a password over TCP to a server that is not on this
// machine. Until the login ends, such a link is enciphered only with the
// protocol's fixed key, and the proof that the login sends lets whoever
// records the exchange, or answers it in the server's place, test passwords
// offline. Before the first such login to a server the console says so and
// lets the administrator go on or stop; going on is kept per server in a
// section of the console's settings, so that the question comes once per
// server. Stopping is not kept: the next login asks again.
//
//   const TypeLiaisonServeur liaison = GenreLiaisonServeur(fabrique, AdressesIPv4DuPoste());
//   TAccordsLiaisonTcpDistante accords(parametresConsole);
//   if (!accords.AccepterLogin(liaison, CleServeurLiaisonTcp(hote, adresse), demander)) return false;
//
//   <LIAISONSTCPDISTANTES VERSION="1"><SERVEUR>srv1.ecole.fr:8191</SERVEUR>...</LIAISONSTCPDISTANTES>
//
// A local socket, a loopback address (127.0.0.0/8, ::1, and the IPv4-mapped
// forms of either) and this machine's own addresses never ask: an SSH tunnel
// or a VPN end reached at such an address is a link the administrator
// chose. Widget-free; main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/network/adresses_winsock.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class IInstanciateurPointDAttache;
class IPersistanceParametresApplicatif;

inline constexpr char16_t kSectionLiaisonsTcpDistantes[] = u"LIAISONSTCPDISTANTES";
inline constexpr int32_t kVersionSectionLiaisonsTcpDistantes = 1;

OV_TEXTE_RESSOURCE(STitreLiaisonTcpDistante, "Liaison TCP non protégée");
OV_TEXTE_RESSOURCE(SAvertissementLiaisonTcpDistante,
                   "Vers %s, le mot de passe traverse le réseau sous une forme qu'un observateur peut tester hors "
                   "ligne : préférez une liaison de confiance, un VPN ou un tunnel SSH vers le port du serveur, que "
                   "la console atteint alors à une adresse locale.\r\nVoulez-vous poursuivre l'identification ?");
// The operations journal's events of a login over such a link (never the password).
OV_TEXTE_RESSOURCE(SJournalIdentificationTcpDistante,
                   "Identification sur %s par une liaison TCP distante : le mot de passe a traversé le réseau.");
OV_TEXTE_RESSOURCE(SJournalEchecIdentificationTcpDistante,
                   "Échec de l'identification sur %s par une liaison TCP distante.");
OV_TEXTE_RESSOURCE(SJournalLoginSilencieuxTcpDistant, "Login silencieux sur %s par une liaison TCP distante.");

// How a server model reaches its server.
enum class TypeLiaisonServeur : uint8_t {
  // A local socket (a named pipe), or no end point of its own.
  Locale,
  // TCP to a loopback address or to one of this machine's addresses.
  TcpPoste,
  // TCP to any other address, or to an address not known yet.
  TcpDistante,
};

// Whether the address is this machine: IPv4 127.0.0.0/8 or one of the
// addresses given (network order), IPv6 ::1, or an IPv4-mapped IPv6 address
// of either. Any other family, family 0 included, is not.
bool EstAdresseDuPoste(const TypeAdresseWinsock& adresse, const std::vector<uint32_t>& adressesPoste);

// The kind of link of the end points that the factory makes (none: Locale),
// with this machine's IPv4 addresses (network order).
TypeLiaisonServeur GenreLiaisonServeur(IInstanciateurPointDAttache* fabrique,
                                       const std::vector<uint32_t>& adressesPoste);

// This machine's IPv4 addresses (network order); empty when the system
// cannot list them (loopback still counts as the machine).
std::vector<uint32_t> AdressesIPv4DuPoste();

// The name under which a server's choice is kept: the host as typed (lower
// case, "[...]" around an IPv6 literal), ":" and the port of the address;
// without a host, the address's own text.
QString CleServeurLiaisonTcp(const QString& hote, const TypeAdresseWinsock& adresse);

class TAccordsLiaisonTcpDistante {
 public:
  // Answers whether the administrator goes on, given the question's text and title.
  using TQuestion = std::function<bool(const QString& texte, const QString& titre)>;

  // Over the console's settings (read and written at each call); without
  // them nothing is kept and every such login asks.
  explicit TAccordsLiaisonTcpDistante(IPersistanceParametresApplicatif* parametres);

  // Whether going on was kept for that server.
  bool EstAccorde(const QString& serveur) const;
  // Keeps going on for that server and saves the settings: false when the
  // file was not written (the choice then holds until the console stops).
  bool Accorder(const QString& serveur);
  // Whether a login that sends a password over that link may go on: at
  // once for a local link and for a server already accepted; otherwise the
  // question (SAvertissementLiaisonTcpDistante with the server), going on
  // being kept. Stopping keeps nothing.
  bool AccepterLogin(TypeLiaisonServeur liaison, const QString& serveur, const TQuestion& question);

 private:
  IPtr<IPersistanceParametresApplicatif> FParametres;
};

}  // namespace orvane
