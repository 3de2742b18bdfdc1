/*
 * Maps fault names to bits and reads, opens, builds and corrupts the envelopes that the faults act
 * on. A name is turned into its enumeration value by its position in a table, then kept as one bit
 * of a set. Envelopes have a 16-byte little-endian clear header followed by ciphertext, and the
 * opening and building functions mirror each other for protocol 14. Corruption comes last, on a
 * finished envelope, and touches header fields only.
 */
#include "testing/serveur_essai/defauts_serveur_essai.h"

#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "foundation/crypto/chiffreurs_liaison.h"

#include <QtEndian>

#include <array>

namespace orvane::test {

namespace {

// The position is the enumeration value, so both lists must keep the same order: "trames-coupees"
// at index 2 becomes TramesCoupees, bit 4. Inserting a name in only one of them shifts all the
// faults after it.
constexpr std::array<const char16_t*, 12> kNoms = {
    u"fermeture-acceptation",  u"entete-incorrecte",   u"trames-coupees",        u"trames-groupees",
    u"enveloppe-longueur",     u"enveloppe-protocole", u"enveloppe-chiffrement", u"reponse-double",
    u"reponse-numero-inconnu", u"retrait-errant",      u"fermeture-negociee",    u"route-dupliquee"};

// The envelope headers: 16 bytes; protocol 3 adds its kind, filler and marker.
constexpr qsizetype kTailleEntete = 16;
// The ciphertext of protocol 3 starts here, 20 bytes further than in protocol 14.
constexpr qsizetype kTailleEntete3 = 36;
constexpr uint32_t kProtocole3 = 3;
constexpr uint32_t kProtocole14 = 14;

}  // namespace

// The match is exact, case included. On false, defaut keeps the value it had.
bool DefautDeNom(const QString& nom, TypeDefautServeurEssai& defaut) {
  for (size_t i = 0; i < kNoms.size(); ++i) {
    if (nom == QString::fromUtf16(kNoms[i])) {
      defaut = static_cast<TypeDefautServeurEssai>(i);
      return true;
    }
  }
  return false;
}

QStringList NomsDefautsServeurEssai() {
  QStringList noms;
  for (const char16_t* nom : kNoms) noms << QString::fromUtf16(nom);
  return noms;
}

// The name is resolved before any bit is set, so an unknown one leaves the set unchanged.
bool TDefautsServeurEssai::Ajouter(const QString& nom) {
  TypeDefautServeurEssai defaut{};
  if (!DefautDeNom(nom, defaut)) return false;
  Ajouter(defaut);
  return true;
}

// The fields lie at offsets 0, 4, 8 and 12. The length is only read, not compared with the bytes
// present; OuvrirEnveloppeCleFixe does that. On false, entete is left untouched.
bool LireEnteteEnveloppeEssai(const QByteArray& enveloppe, uint32_t protocole, TEnteteEnveloppeEssai& entete) {
  if (enveloppe.size() < kTailleEntete) return false;
  const char* p = enveloppe.constData();
  if (qFromLittleEndian<uint32_t>(p) != protocole) return false;
  entete.protocole = protocole;
  entete.autorisations = qFromLittleEndian<int32_t>(p + 4);
  entete.numero = qFromLittleEndian<int32_t>(p + 8);
  entete.longueur = qFromLittleEndian<uint32_t>(p + 12);
  return true;
}

bool OuvrirEnveloppeCleFixe(const QByteArray& enveloppe, uint32_t protocole, QByteArray& corps, TGUID& source,
                            TGUID& cible) {
  TEnteteEnveloppeEssai e;
  if (!LireEnteteEnveloppeEssai(enveloppe, protocole, e)) return false;
  const qsizetype entete = protocole == kProtocole3 ? kTailleEntete3 : kTailleEntete;
  // In protocol 14 the routing bit says that the fixed key was used; without it the body is under
  // another cipher.
  if (protocole != kProtocole3 && !(e.autorisations & AutorisationMessageRoutage)) return false;
  // The size is tested first so that the subtraction can't go negative. The length must then match
  // exactly: a 64-byte envelope must announce 48 in protocol 14, and 28 in protocol 3.
  if (enveloppe.size() < entete || static_cast<qsizetype>(e.longueur) != enveloppe.size() - entete) return false;
  QByteArray clair;
  if (!ChiffreurLienParDefaut()->TenterDechiffrer(enveloppe.constData() + entete, e.longueur, clair)) return false;
  if (protocole == kProtocole3) {
    // A request: its marker, then its body; nothing names the ends.
    if (enveloppe.at(16) != 0 || clair.size() < 16) return false;
    corps = clair.mid(16);
    source = cible = TGUID();
    return true;
  }
  if (clair.size() < 32) return false;
  // The two identifiers close the clear text: of 100 bytes, the body is the first 68, the source
  // starts at 68 and the target at 84.
  const qsizetype n = clair.size() - 32;
  corps = clair.left(n);
  source = TGUID::FromBytes(clair.mid(n, 16));
  cible = TGUID::FromBytes(clair.mid(n + 16, 16));
  return true;
}

// The identifiers are appended before encryption, in the order the opening function expects, and
// the length written is that of the ciphertext, not of the body.
QByteArray EnveloppeCleFixe(int32_t autorisations, int32_t numero, const TGUID& source, const TGUID& cible,
                            const QByteArray& corps) {
  autorisations |= AutorisationMessageRoutage;
  const QByteArray chiffre = ChiffreurLienParDefaut()->Chiffrer(corps + source.ToBytes() + cible.ToBytes());
  QByteArray enveloppe(kTailleEntete, '\0');
  char* p = enveloppe.data();
  qToLittleEndian<uint32_t>(kProtocole14, p);
  qToLittleEndian<int32_t>(autorisations, p + 4);
  qToLittleEndian<int32_t>(numero, p + 8);
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(chiffre.size()), p + 12);
  return enveloppe + chiffre;
}

// Flips bit 30: 5 becomes 1073741829, and a second call gives 5 back.
int32_t NumeroInconnu(int32_t numero) { return numero ^ 0x40000000; }

// Each fault changes a field of its own, so several can be combined on one envelope. Anything
// shorter than a header is left as it is.
void AltererEnveloppeReponse(const TDefautsServeurEssai& defauts, QByteArray& enveloppe) {
  if (enveloppe.size() < kTailleEntete) return;
  char* p = enveloppe.data();
  if (defauts.A(TypeDefautServeurEssai::EnveloppeLongueur))
    qToLittleEndian<uint32_t>(qFromLittleEndian<uint32_t>(p + 12) + 1, p + 12);
  if (defauts.A(TypeDefautServeurEssai::EnveloppeProtocole))
    qToLittleEndian<uint32_t>(qFromLittleEndian<uint32_t>(p) == kProtocole14 ? kProtocole3 : kProtocole14, p);
  // Only the flag flips; the ciphertext stays under its first cipher, so header and content
  // disagree.
  if (defauts.A(TypeDefautServeurEssai::EnveloppeChiffrement))
    qToLittleEndian<int32_t>(qFromLittleEndian<int32_t>(p + 4) ^ AutorisationMessageRoutage, p + 4);
  if (defauts.A(TypeDefautServeurEssai::ReponseNumeroInconnu))
    qToLittleEndian<int32_t>(NumeroInconnu(qFromLittleEndian<int32_t>(p + 8)), p + 8);
}

}  // namespace orvane::test
