// The search for servers on the local network, without its window: it sends
// the presence request every 5 s, alternately to a multicast group and to
// the broadcast address until an answer follows a multicast request (then
// to the group only), keeps the answering servers in a table (one row per
// sender, dropped 7 s after its last answer), grades them, and gives the
// texts and colours of the list's cells. The form drives it: its timer calls
// Tic, its socket's notifications LireDatagrammes.
//
//   TRechercheServeurUDP recherche(std::make_unique<TSocketRechercheUDP>(), SourceCompteurSysteme());
//   recherche.Configurer(DemandePresenceUDP(titre), version, pays, 4, produits, genres);
//   recherche.DefinirParametres(parametres);
//   recherche.Demarrer();                    // raises on a socket set-up or first send failure
//
// Answers are unauthenticated LAN input: a row is only a hint shown to the
// user, never connected to by itself. Main thread only.
#pragma once

#include "communication/canaux/envoi_host.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/source_compteur.h"
#include "contrats/descriptions_identite.h"
#include "platform/reseau/socket_udp.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/tableaux_statiques.h"
#include "tables/xi.h"
#include "ui/lists/elements/types_liste.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace orvane {

OV_TEXTE_RESSOURCE(SInitialisationRechercheUDPEchouee,
                   "L'initialisation de la recherche UDP a échoué (%2:s, %0:d) : %1:s");
OV_TEXTE_RESSOURCE(SRechercheUDPEchouee, "La recherche UDP a échoué (%2:s, %0:d) : %1:s");
OV_TEXTE_RESSOURCE(SServeurIndetermine, "Serveur indéterminé ...");
OV_TEXTE_RESSOURCE(SCellulePosteEtPort, "%s : %d");
OV_TEXTE_RESSOURCE(SServeurNonChoisissable,
                   "Ce serveur ne peut pas être choisi : sa version n'est pas compatible avec celle de cette console.");

// The search's settings: the UDP port and the multicast group (IPv4).
struct TypeParametresRechercheUDP {
  uint16_t PortUDP = 0;
  plateforme::AdresseSocket AdresseMulticast;
};

// One found server.
struct TypeAffichageServeurUDP {
  // The sender's address and UDP port as received.
  plateforme::AdresseSocket Adresse;
  uint16_t PortTCP = 0;
  // The sender is one of this machine's addresses (loopback not counted).
  bool AdresseLocale = false;
  QString Hote;
  TypeProduitOrvane GenreProduit = POV_NONASSIGNE;
  QString NomBase;
  TypeVersion Version;
  QString StrVersion;
  TypeCompatibiliteApplications VersionCompatible = CA_MiseAJourInutile;
  // The tick count after which the server is dropped.
  int64_t TickcountMax = 0;
};

// The found servers, with the order by address (one row per sender) and the
// display order (local servers first, then address, then base name).
class TXiServeurSignaleUDP : public TXi<TypeAffichageServeurUDP> {
 public:
  TXiServeurSignaleUDP();
  TIndexComparaison<TypeAffichageServeurUDP>* ParAdresse() const { return FParAdresse; }
  TIndexComparaison<TypeAffichageServeurUDP>* Affichage() const { return FAffichage; }

 private:
  TIndexComparaison<TypeAffichageServeurUDP>* FParAdresse;
  TIndexComparaison<TypeAffichageServeurUDP>* FAffichage;
};

// The socket of the search, behind an interface so that tests give a fake.
class ISocketRechercheUDP {
 public:
  virtual ~ISocketRechercheUDP() = default;
  // Creates, binds to any port and allows broadcast; false with the failed
  // call's name ("socket", "bind", "setsockopt") and the error code.
  virtual bool Ouvrir(QString& appel, int32_t& code) = 0;
  // False with the error code.
  virtual bool Envoyer(const QByteArray& octets, const plateforme::AdresseSocket& destination, int32_t& code) = 0;
  // The next waiting datagram: 1 read, 0 none waits, -1 one was dropped
  // (a read error, or longer than the buffer).
  virtual int32_t Recevoir(QByteArray& datagramme, plateforme::AdresseSocket& expediteur) = 0;
  virtual void Fermer() = 0;
  // Called when datagrams wait.
  std::function<void()> SurDonnees;
};

// The largest datagram read; a longer one is dropped.
inline constexpr int32_t kTailleMaxDatagrammeUDP = 100000;

// The platform's UDP socket, watched by the main loop.
class TSocketRechercheUDP : public ISocketRechercheUDP {
 public:
  // tailleTampon: the longest datagram read.
  explicit TSocketRechercheUDP(int32_t tailleTampon = kTailleMaxDatagrammeUDP);
  ~TSocketRechercheUDP() override;
  bool Ouvrir(QString& appel, int32_t& code) override;
  bool Envoyer(const QByteArray& octets, const plateforme::AdresseSocket& destination, int32_t& code) override;
  int32_t Recevoir(QByteArray& datagramme, plateforme::AdresseSocket& expediteur) override;
  void Fermer() override;
  // The bound address (tests answer to it).
  bool AdresseLocale(plateforme::AdresseSocket& adresse) const { return FSocket.AdresseLocale(adresse); }

 private:
  plateforme::SocketUDP FSocket;
  std::unique_ptr<QSocketNotifier> FNotification;
  QByteArray FTampon;
};

inline constexpr int32_t kCouleurOrange = 33023;
inline constexpr int32_t kCouleurRouge = 255;
inline constexpr int64_t kPeriodeRechercheUDP = 5000;
inline constexpr int64_t kDureeVieServeurUDP = 7000;

class TRechercheServeurUDP {
 public:
  TRechercheServeurUDP(std::unique_ptr<ISocketRechercheUDP> socket, TSourceCompteur horloge = SourceCompteurSysteme());
  ~TRechercheServeurUDP();
  TRechercheServeurUDP(const TRechercheServeurUDP&) = delete;
  TRechercheServeurUDP& operator=(const TRechercheServeurUDP&) = delete;

  // The request sent, and the grading values: the console's version and
  // country, the number of version numbers, the accepted products and kinds.
  void Configurer(const QByteArray& demande, const TypeVersion& version, TypePaysDistribution pays,
                  int32_t nombreNumeros, uint32_t produits, uint32_t genres);
  // The port and group; computes the two destinations.
  void DefinirParametres(const TypeParametresRechercheUDP& parametres);
  const TypeParametresRechercheUDP& Parametres() const { return FParametres; }

  // Opens the socket and sends to the group. Raises
  // SInitialisationRechercheUDPEchouee (the socket closed) or SRechercheUDPEchouee.
  void Demarrer();
  // The timer's tick: sends to the next destination (raises
  // SRechercheUDPEchouee), then refreshes.
  void Tic();
  // After a change of the parameters: destinations again, the table
  // emptied, a request to the group (raises SRechercheUDPEchouee).
  void Redemarrer();
  // Reads every waiting datagram.
  void LireDatagrammes();
  // One datagram from a sender: decoded, read, graded, put in the table.
  void TraiterDatagramme(const QByteArray& datagramme, const plateforme::AdresseSocket& expediteur);
  // Drops the rows whose time has passed.
  void Rafraichir();

  int32_t NombreLignes() const;
  // The row at that position of the display order.
  TypeAffichageServeurUDP Ligne(int32_t ligne) const;
  // The position of the sender's row; -1 when it has none.
  int32_t LigneDeAdresse(const plateforme::AdresseSocket& adresse) const;
  // The cell of a row: column 0 the host, 1 the base, 2 the version.
  TypeCelluleLigne Cellule(int32_t ligne, int32_t colonne) const;
  static bool EstChoisissable(TypeCompatibiliteApplications grade);
  // Why the row cannot be chosen (a known server whose grade refuses it);
  // empty when it can, or for an unknown server (its cells say so).
  QString Indication(int32_t ligne) const;

  // 0: the group, 1: broadcast.
  int32_t DerniereDestination() const { return FDerniereDestination; }
  bool AucuneReponseApresMulticast() const { return FAucuneReponseApresMulticast; }
  const plateforme::AdresseSocket& Destination(int32_t i) const { return FDestinations[i]; }
  ISocketRechercheUDP* Socket() const { return FSocket.get(); }
  TXiServeurSignaleUDP* Table() const { return FTable; }

  // Called once the rows changed (an answer, an expiry, a restart).
  std::function<void()> SurChangement;

 private:
  void Envoyer(int32_t destination);
  void Signaler();

  std::unique_ptr<ISocketRechercheUDP> FSocket;
  TSourceCompteur FHorloge;
  TXiServeurSignaleUDP* FTable;
  QByteArray FDemande;
  TypeVersion FVersion;
  TypePaysDistribution FPays = FRANCE;
  int32_t FNombreNumeros = 4;
  uint32_t FProduits = 0;
  uint32_t FGenres = 0;
  TypeParametresRechercheUDP FParametres;
  plateforme::AdresseSocket FDestinations[2];
  int32_t FDerniereDestination = 0;
  bool FAucuneReponseApresMulticast = true;
  bool FOuverte = false;
};

}  // namespace orvane

// The descriptions of the table's row.
OV_DECRIRE_TABLEAU_STATIQUE(orvane::plateforme::AdresseSocket, "SOCKADDR_STORAGE", uint8_t, nullptr, 1)
OV_DECRIRE_ENUMERATION(orvane::TypeCompatibiliteApplications, "TypeCompatibiliteApplications", "CA_MiseAJourInutile",
                       "CA_MiseAJourPossible", "CA_MiseAJourObligatoire", "CA_InstallationMillesimeObligatoire",
                       "CA_VersionsCompatibles", "CA_VersionsIncompatibles", "CA_ApplicationsIncompatibles")
OV_DECRIRE_ENREGISTREMENT(
    orvane::TypeAffichageServeurUDP, "TypeAffichageServeurUDP", OV_CHAMP(orvane::TypeAffichageServeurUDP, Adresse),
    OV_CHAMP(orvane::TypeAffichageServeurUDP, PortTCP), OV_CHAMP(orvane::TypeAffichageServeurUDP, AdresseLocale),
    OV_CHAMP(orvane::TypeAffichageServeurUDP, Hote), OV_CHAMP(orvane::TypeAffichageServeurUDP, GenreProduit),
    OV_CHAMP(orvane::TypeAffichageServeurUDP, NomBase), OV_CHAMP(orvane::TypeAffichageServeurUDP, Version),
    OV_CHAMP(orvane::TypeAffichageServeurUDP, StrVersion), OV_CHAMP(orvane::TypeAffichageServeurUDP, VersionCompatible),
    OV_CHAMP(orvane::TypeAffichageServeurUDP, TickcountMax))
