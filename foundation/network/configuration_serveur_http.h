// The configuration of the HTTP listeners of the data servers that the
// console administers: the URL prefixes reserved for the accounts that run
// the servers, with their rights (SDDL), and the certificates bound to the
// HTTPS ports, for every address of a family, for one address, or for one
// host name. TAdminConfigHttp lists, creates and deletes them, checks that a
// port has a usable binding, and turns the rights of a reservation into a
// readable text. The Windows-configuration mode (run elevated) is its user.
//
//   TAdminConfigHttp config;
//   if (!config.AccesRefuse()) config.CreerReservation(reservation);   // raises with the store's code
//   config.VerifierLiaisonsCertificatsAveclePort(443);
//   TAdminConfigHttp::SddlEnClair(u"D:(A;;GX;;;BU)"_qs, false);       // "BUILTIN\Utilisateurs peut écouter"
//
// The configuration is the machine's own store (platform/dossiers/store_http.h):
// everyone reads it, only the elevated configuration mode writes it. An
// object created without that right can list but not change: every change
// then raises with the access-denied code. Used from the main thread only;
// one object for the life of the page.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"
#include "foundation/base/objet.h"
#include "foundation/crypto/certificat.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/url_decomposee.h"
#include "platform/dossiers/store_http.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SConnexionConfigHttpEchouee,
                   "La connexion au service de configuration du serveur HTTP a échoué (0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SDeconnexionConfigHttpEchouee,
                   "La déconnexion du service de configuration du serveur HTTP a échoué (0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SInterrogationConfigHttpEchouee,
                   "L'interrogation du service de configuration du serveur HTTP a échoué (0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SPrefixeUrlDejaReserve, "Le préfixe d'URL %s est déjà réservé.");
// Written so, "prefixe" without its accent: callers compare the text.
OV_TEXTE_RESSOURCE(SPrefixeUrlReserveAutreSchema,
                   "Le prefixe d'URL %0:s ne peut pas être réservé car le préfixe %1:s est déjà réservé.");
OV_TEXTE_RESSOURCE(SReservationPrefixeEchouee, "La réservation du préfixe d'URL %0:s a échoué (0x%1:.8x) : %2:s");
OV_TEXTE_RESSOURCE(SSuppressionReservationEchouee,
                   "La suppression de la réservation du préfixe d'URL %0:s a échoué (0x%1:.8x) : %2:s");
OV_TEXTE_RESSOURCE(SCreationLiaisonEchouee,
                   "La création de la liaison avec le certificat %0:s a échoué (0x%1:.8x) : %2:s");
OV_TEXTE_RESSOURCE(SSuppressionLiaisonEchouee,
                   "La suppression de la liaison avec le certificat %0:s a échoué (0x%1:.8x) : %2:s");
OV_TEXTE_RESSOURCE(SLiaisonPortInvalide, "La liaison pour %0:s:%1:s est invalide : %2:s");
OV_TEXTE_RESSOURCE(SAucuneLiaisonPourPort, "Aucune liaison avec un certificat n'a été définie pour le port %d.");
OV_TEXTE_RESSOURCE(SHoteParDefautIPv4, "Hôte par défaut pour IP v4");
OV_TEXTE_RESSOURCE(SHoteParDefautIPv6, "Hôte par défaut pour IP v6");
OV_TEXTE_RESSOURCE(SMasqueReseauIPv4, "Masque réseau IP v4 :");
OV_TEXTE_RESSOURCE(SMasqueReseauIPv6, "Masque réseau IP v6 :");
OV_TEXTE_RESSOURCE(SMasqueReseau, "Masque réseau :");
OV_TEXTE_RESSOURCE(SMasqueReseauInvalide, "Masque réseau invalide");
OV_TEXTE_RESSOURCE(SCertificatLiaisonIntrouvable, "Certificat introuvable %s");
OV_TEXTE_RESSOURCE(SAucunDroit, "Aucun droit");
OV_TEXTE_RESSOURCE(SDroitsIllimites, "Droits illimités");
OV_TEXTE_RESSOURCE(STypeEntreeDroitsInconnu, "Type inconnu");
OV_TEXTE_RESSOURCE(SMasqueDroitsInconnu, "Masque inconnu");
OV_TEXTE_RESSOURCE(SPeutLire, "%s peut lire");
OV_TEXTE_RESSOURCE(SNePeutPasLire, "%s ne peut pas lire");
OV_TEXTE_RESSOURCE(SPeutDeleguer, "%s peut déléguer");
OV_TEXTE_RESSOURCE(SNePeutPasDeleguer, "%s ne peut pas déléguer");
OV_TEXTE_RESSOURCE(SPeutEcouter, "%s peut écouter");
OV_TEXTE_RESSOURCE(SNePeutPasEcouter, "%s ne peut pas écouter");
OV_TEXTE_RESSOURCE(SPeutEcouterEtDeleguer, "%s peut écouter et déléguer");
OV_TEXTE_RESSOURCE(SNePeutNiEcouterNiDeleguer, "%s ne peut ni écouter, ni déléguer");
OV_TEXTE_RESSOURCE(SSddlEnClair, "SDDL : %s");

// One URL prefix reservation.
struct TypeReservationUrl {
  // The prefix: a scheme, a host (a name, "+" or "*"), a port and a path ending with "/".
  QString PrefixeUrl;
  // Who may listen on it, in SDDL text.
  QString Sddl;
  // The prefix taken apart; all empty when it cannot be.
  TypeUrlDecomposee PrefixeUrlDecompose;

  // From the store's record, the prefix taken apart.
  static TypeReservationUrl Depuis(const plateforme::TypeReservationUrlStockee& stockee);
};

// One certificate binding.
struct TypeLiaisonCertificat {
  // The address and port: 0.0.0.0 or :: with the port for the default
  // binding of a family, an address for an address binding; the port alone
  // (the address 0) for a host-name binding.
  TypeAdresseWinsock MasqueReseau;
  // The host name of a host-name binding; empty for an address binding.
  QString Hote;
  TypeEmpreinteSha1 Sha1Certificat;
  TGUID AppId;
  // The certificate store's name; empty means "MY".
  QString NomMagasin;
  // Computed by MajChampsCalcules: the host or address text, the port in
  // decimal, the certificate's simple subject name or a not-found text.
  QString StrHote;
  QString StrPortTcp;
  QString ObjetCertificat;

  // The texts of the three computed fields.
  void MajChampsCalcules();
  // The certificate of the binding in its store of the machine; nil when absent.
  IPtr<ICertificat> Certificat() const;

  static TypeLiaisonCertificat Depuis(const plateforme::TypeLiaisonStockee& stockee);
  plateforme::TypeLiaisonStockee VersStockee() const;
};

// The order of the reservations: https before http; the host "+" first,
// "*" last, other names between them in the linguistic order with case;
// then the port; then the path and the rest in the linguistic order with case.
class TComparateurReservationsUrl {
 public:
  // -1, 0 or 1.
  static int32_t Compare(const TypeReservationUrl& gauche, const TypeReservationUrl& droite);
  bool operator()(const TypeReservationUrl& a, const TypeReservationUrl& b) const { return Compare(a, b) < 0; }
};

class TAdminConfigHttp : public TObject {
 public:
  // Connects to the configuration: for writing when this process may (the
  // elevated configuration mode), else for reading with AccesRefuse set.
  // Another failure raises "La connexion au service de configuration du
  // serveur HTTP a échoué (0x%0:.8x) : %1:s".
  TAdminConfigHttp();
  // Disconnects, quietly.
  ~TAdminConfigHttp() override;

  // Disconnects; a failure raises "La déconnexion du service de
  // configuration du serveur HTTP a échoué (0x%0:.8x) : %1:s". Later
  // operations find nothing.
  void Deconnecter();

  bool WSAStartupOk() const { return FWSAStartupOk; }
  bool HttpInitializeOk() const { return FHttpInitializeOk; }
  bool SupporteSni() const { return FSupporteSni; }
  bool IpV4Actif() const { return FIpV4Actif; }
  bool IpV6Actif() const { return FIpV6Actif; }
  // The process may not change the configuration.
  bool AccesRefuse() const { return FAccesRefuse; }
  bool SansSupportHttpApi() const { return FSansSupportHttpApi; }

  // Every reservation, in the store's order (empty without the HTTP server).
  std::vector<TypeReservationUrl> ListerReservationsUrl();
  static void TrierListeReservationsUrl(std::vector<TypeReservationUrl>& reservations);
  // True, and the record filled from the store, when exactly that prefix is reserved.
  bool ChercherReservationParPrefixe(TypeReservationUrl& reservation);
  bool PrefixeUrlDejaReserve(const QString& prefixe);
  // Reserves the prefix; raises "Le préfixe d'URL %s est déjà réservé."
  // (the prefix with its final "/"), "Le prefixe d'URL %0:s ne peut pas être
  // réservé car le préfixe %1:s est déjà réservé." when the same prefix of
  // the other scheme holds it, else "La réservation du préfixe d'URL %0:s a
  // échoué (0x%1:.8x) : %2:s".
  void CreerReservation(const TypeReservationUrl& reservation);
  void SupprimerReservation(const TypeReservationUrl& reservation);

  // The host-name bindings (when supported), then the address bindings,
  // each with its computed fields.
  std::vector<TypeLiaisonCertificat> ListerLiaisonsCertificats();
  // A host-name binding when Hote is not empty, else an address binding.
  void CreerLiaisonCertificat(const TypeLiaisonCertificat& liaison);
  void SupprimerLiaisonCertificat(const TypeLiaisonCertificat& liaison);
  // Raises unless the port has a binding and every binding of the port
  // holds a certificate that passes the server certificate test; that
  // test's failure comes as "La liaison pour %0:s:%1:s est invalide : %2:s"
  // around its message, with its own type.
  void VerifierLiaisonsCertificatsAveclePort(uint16_t portTcp);

  // The readable rights of an SDDL text: one line per entry ("%s peut
  // écouter" ...), "Aucun droit" without an access list, "Droits illimités"
  // for a null one, an empty text when the text cannot be read; then, when
  // asked, an empty line and "SDDL : " with the text.
  static QString SddlEnClair(const QString& sddl, bool inclureSddl);
  static QStringList DroitsEnClair(const std::vector<TypeReservationUrl>& reservations, bool inclureSddl);

 private:
  plateforme::TypeStoreHttpPossede FStore;
  bool FWSAStartupOk = false;
  bool FHttpInitializeOk = false;
  bool FSupporteSni = false;
  bool FIpV4Actif = false;
  bool FIpV6Actif = false;
  bool FAccesRefuse = false;
  bool FSansSupportHttpApi = false;
};

}  // namespace orvane
