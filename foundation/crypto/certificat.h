// X.509 certificates as the system uses them: ICertificat answers a
// certificate's names, roles, key usages, validity, SHA-1 thumbprint and
// properties, and uses its keys to sign, verify, encipher and decipher. The
// TLS contexts, the certificate cipher, the server-certificate tests and the
// HTTP server configuration work through it; stores hand certificates out
// as ICertificat (magasin_certificats.h).
//
//   IPtr<ICertificat> c = CertificatDepuisOctets(der);
//   c->NomSujet(CERT_X500_NAME_STR);                 // "CN=serveur.exemple, O=Exemple"
//   if (c->RolesEtendus().Contient(rcAuthentificationServeur)) ...
//   QByteArray s = c->Signer(donnees, BCRYPT_SHA256_ALG_HANDLE);   // PKCS #1 v1.5
//
// Keys are read on first need, at most once per object. Serial numbers are
// byte arrays least significant byte first (the DER integer's bytes
// reversed, its sign byte included). A certificate object is used by one
// thread at a time; errors never carry key material.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/crypto/contexte_certificat.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/values/instants.h"

#include <QByteArray>
#include <QString>

#include <openssl/types.h>

#include <cstdint>
#include <initializer_list>

namespace orvane {

OV_TEXTE_RESSOURCE(SChargementCertificatImpossible, "Impossible de charger le certificat [0x%0:.8x] : %1:s");
OV_TEXTE_RESSOURCE(SEvaluationEmpreinteCertificat,
                   "Erreur d'évaluation de l'empreinte numérique d'un certificat [0x%0:.8x] : %1:s");
OV_TEXTE_RESSOURCE(SClePriveeInaccessible, "Impossible d'accéder à la clé privée du certificat.");
OV_TEXTE_RESSOURCE(SClePubliqueInaccessible, "Impossible d'accéder à la clé publique du certificat.");
OV_TEXTE_RESSOURCE(SDroitsClePriveeImpossibles,
                   "Impossible de modifier les droits du conteneur de la clé privée du certificat importé "
                   "[0x%0:.8x] : %1:s");
OV_TEXTE_RESSOURCE(SHachageNonGereAncienneApi,
                   "L'algorithme de hachage 0x%.8x n'est pas géré par l'ancienne API cryptographque.");
// The system's text for an invalid signature.
OV_TEXTE_RESSOURCE(SSignatureNonValide, "La signature numérique n'est pas valide");

// Extended key usages that the system looks for.
enum TypeRoleCertificat : uint8_t {
  rcAuthentificationClient = 0,   // 1.3.6.1.5.5.7.3.2
  rcAuthentificationServeur = 1,  // 1.3.6.1.5.5.7.3.1
};

// Key usages, from the first byte of the key-usage bits.
enum TypeUsageCleCertificat : uint8_t {
  uccChiffrementSeul = 0,        // 0x01
  uccSignatureCrlHorsLigne = 1,  // 0x02
  uccSignatureCrl = 2,           // 0x02 as well
  uccSignatureCertificat = 3,    // 0x04
  uccAccordCle = 4,              // 0x08
  uccChiffrementDonnees = 5,     // 0x10
  uccChiffrementCle = 6,         // 0x20
  uccNonRepudiation = 7,         // 0x40
  uccSignatureNumerique = 8,     // 0x80
};

// A set of values of an enumeration of at most 32 values: bit n stands for ordinal n.
template <class E>
class TEnsembleOrdinaux {
 public:
  constexpr TEnsembleOrdinaux() = default;
  constexpr TEnsembleOrdinaux(std::initializer_list<E> valeurs) {
    for (const E v : valeurs) Inclure(v);
  }
  constexpr void Inclure(E valeur) { bits_ |= uint32_t{1} << static_cast<uint32_t>(valeur); }
  constexpr bool Contient(E valeur) const { return (bits_ >> static_cast<uint32_t>(valeur)) & 1u; }
  constexpr bool EstVide() const { return bits_ == 0; }
  constexpr uint32_t Bits() const { return bits_; }
  friend constexpr bool operator==(TEnsembleOrdinaux, TEnsembleOrdinaux) = default;

 private:
  uint32_t bits_ = 0;
};
using TypeRolesCertificat = TEnsembleOrdinaux<TypeRoleCertificat>;
using TypeUsagesCleCertificat = TEnsembleOrdinaux<TypeUsageCleCertificat>;

// Forms of a name's text.
inline constexpr uint32_t CERT_SIMPLE_NAME_STR = 1;  // the values: "Serveur, Exemple, FR"
inline constexpr uint32_t CERT_OID_NAME_STR = 2;     // "2.5.4.3=Serveur, 2.5.4.10=Exemple"
inline constexpr uint32_t CERT_X500_NAME_STR = 3;    // "CN=Serveur, O=Exemple"

// Encodings of certificates and names (only X.509 ASN.1 exists here).
inline constexpr uint32_t X509_ASN_ENCODING = 0x00000001;
inline constexpr uint32_t PKCS_7_ASN_ENCODING = 0x00010000;

// Padding of public-key encipherment: the flags of the first family,
// the OAEP flag of the second (older) family, and the OAEP description.
inline constexpr uint32_t BCRYPT_PAD_NONE = 0x1;
inline constexpr uint32_t BCRYPT_PAD_PKCS1 = 0x2;
inline constexpr uint32_t BCRYPT_PAD_OAEP = 0x4;
inline constexpr uint32_t CRYPT_OAEP = 0x40;
struct BCRYPT_OAEP_PADDING_INFO {
  const char16_t* pszAlgId = nullptr;  // the digest's name: u"SHA1", u"SHA256" ...
  const uint8_t* pbLabel = nullptr;
  uint32_t cbLabel = 0;
};

// How private keys are opened. Both modes use the same keys here; under
// macCryptoApiSeule a key acquired afterwards signs only with SHA-1 and
// SHA-256 and enciphers with the second (older) family's flags. Set once
// during the application's initialisation, before other threads start.
enum TypeModeAccesClePrivee : uint8_t { macPrefererCng = 0, macCryptoApiSeule = 1 };
TypeModeAccesClePrivee ModeAccesClePrivee();
void DefinirModeAccesClePrivee(TypeModeAccesClePrivee mode);

class ICertificat : public virtual IInterface {
 public:
  OV_INTERFACE(ICertificat, IInterface, "{4B874E05-3674-4486-A202-ED29CC1A5BA1}")
  // The subject's name in the form (CERT_SIMPLE_NAME_STR ... CERT_X500_NAME_STR).
  virtual QString NomSujet(uint32_t typeChaine) = 0;
  // The roles of the extended-key-usage extension; empty without it.
  virtual TypeRolesCertificat RolesEtendus() = 0;
  // True when the certificate's private key can be used.
  virtual bool AClePrivee() = 0;
  // The key usages; empty without a key-usage extension.
  virtual TypeUsagesCleCertificat UsagesCle() = 0;
  virtual TypeInstantSysteme DebutValidite() = 0;
  virtual TypeInstantSysteme FinValidite() = 0;
  virtual TypeEmpreinteSha1 EmpreinteSha1() = 0;
  virtual QString NomConvivial() = 0;
  // The context; with detacher the object no longer frees it (the caller
  // then holds the object's reference).
  virtual TContexteCertificat* Contexte(bool detacher) = 0;
  // The property's bytes; empty when the certificate does not have it.
  // CERT_FRIENDLY_NAME_PROP_ID is UTF-16 with its terminating zero.
  virtual QByteArray LirePropriete(uint32_t propriete) = 0;
  // Sets the property (nullptr removes it). A friendly name is kept in the
  // certificate's store, when it has one.
  virtual void EcrirePropriete(uint32_t propriete, const QByteArray* donnees, uint32_t indicateurs) = 0;
  // Gives the private key's file the rights of the SDDL text (a key held
  // only in memory has no file: nothing to do). The console's group gets
  // read at most, whatever the text grants; other accounts nothing.
  virtual void ModifierDroitsClePrivee(const QString& sddl) = 0;
  // The PKCS #1 v1.5 signature (RSA; ECDSA for an EC key) of the data's digest.
  virtual QByteArray Signer(const QByteArray& donnees, TypeAlgorithmeCrypto algorithme) = 0;
  // Raises "La vérification de la signature a échoué ..." on a bad signature.
  virtual void VerifierSignature(const QByteArray& donnees, const QByteArray& signature,
                                 TypeAlgorithmeCrypto algorithme) = 0;
  // Enciphers with the public key; the padding comes from the flags of the
  // current key-access mode's family (and, for OAEP, the description).
  virtual QByteArray ChiffrerClePublique(const void* donnees, uint32_t longueur, const void* infoBourrage,
                                         uint32_t indicateursCng, uint32_t indicateursCapi) = 0;
  // Deciphers with the private key; False (and an empty result) when the
  // data do not decipher.
  virtual bool DechiffrerClePrivee(const void* donnees, uint32_t longueur, const void* infoBourrage,
                                   uint32_t indicateursCng, uint32_t indicateursCapi, QByteArray& resultat) = 0;
  // True when the serial (least significant byte first, zero-extended) and
  // the issuer's name (a text, compared by its encoding) are the certificate's.
  virtual bool CorrespondEmetteurNumeroSerie(const QString& emetteur, const QByteArray& numeroSerie) = 0;
  // A new object on the same context.
  virtual IPtr<ICertificat> Dupliquer() = 0;
};

class TCertificat : public TObjetInterfacable, public ICertificat {
 public:
  // Takes over one holder of the context.
  explicit TCertificat(TContexteCertificat* contexte);
  ~TCertificat() override;

  QString NomSujet(uint32_t typeChaine) override;
  TypeRolesCertificat RolesEtendus() override;
  bool AClePrivee() override;
  TypeUsagesCleCertificat UsagesCle() override;
  TypeInstantSysteme DebutValidite() override;
  TypeInstantSysteme FinValidite() override;
  TypeEmpreinteSha1 EmpreinteSha1() override;
  QString NomConvivial() override;
  TContexteCertificat* Contexte(bool detacher) override;
  QByteArray LirePropriete(uint32_t propriete) override;
  void EcrirePropriete(uint32_t propriete, const QByteArray* donnees, uint32_t indicateurs) override;
  void ModifierDroitsClePrivee(const QString& sddl) override;
  QByteArray Signer(const QByteArray& donnees, TypeAlgorithmeCrypto algorithme) override;
  void VerifierSignature(const QByteArray& donnees, const QByteArray& signature,
                         TypeAlgorithmeCrypto algorithme) override;
  QByteArray ChiffrerClePublique(const void* donnees, uint32_t longueur, const void* infoBourrage,
                                 uint32_t indicateursCng, uint32_t indicateursCapi) override;
  bool DechiffrerClePrivee(const void* donnees, uint32_t longueur, const void* infoBourrage, uint32_t indicateursCng,
                           uint32_t indicateursCapi, QByteArray& resultat) override;
  bool CorrespondEmetteurNumeroSerie(const QString& emetteur, const QByteArray& numeroSerie) override;
  IPtr<ICertificat> Dupliquer() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The private key, or raises "Impossible d'accéder à la clé privée du certificat.".
  EVP_PKEY* ExigerClePrivee();
  // The public key, or raises "Impossible d'accéder à la clé publique du certificat.".
  EVP_PKEY* ExigerClePublique();

  TContexteCertificat* FContexte;
  bool FDetache = false;
  bool FClePriveeAcquise = false;
  EVP_PKEY* FClePrivee = nullptr;  // owned
  // The key was acquired under macCryptoApiSeule.
  bool FCleAncienneApi = false;
};

// A new certificate object on the context: on a new holder of it with
// dupliquer, else taking over the caller's holder.
IPtr<ICertificat> CertificatDepuisContexte(TContexteCertificat* contexte, bool dupliquer);
// A certificate of DER bytes; raises the system error "Impossible de charger
// le certificat [0x%0:.8x] : %1:s" when they hold none.
IPtr<ICertificat> CertificatDepuisOctets(const QByteArray& der);

// The DER encoding of a name's text, in form 2 or 3 (both accept keys
// "CN", "O" ... and dotted identifiers; RDNs separated by "," or ";",
// multi-valued ones by "+", values optionally within double quotes). Raises
// "Impossible d'obtenir le nom du certificat ..." for a text it cannot read.
QByteArray EncoderNomCertificat(uint32_t typeChaine, const QString& texte);
// The text of an encoded name (DER) in the form; RDNs in their encoded order.
QString NomCertificatEnTexte(uint32_t encodage, const QByteArray& nom, uint32_t typeChaine);
QString NomX509EnTexte(const X509_NAME* nom, uint32_t typeChaine);

// The serial number, least significant byte first.
QByteArray NumeroSerieCertificat(const X509* certificat);

}  // namespace orvane
