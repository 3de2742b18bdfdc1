// The faults that the test server can inject, by name (on its command line
// with --defaut, or in a scenario's "defauts"):
//
//   fermeture-acceptation  every connection closed as soon as it is accepted
//   entete-incorrecte      every frame sent with a bad magic
//   trames-coupees         every frame written one byte at a time
//   trames-groupees        frames held and written two by two in one write
//
// and, on the envelopes of the server's interlocutor (protocol 14 unless said):
//
//   enveloppe-longueur     every answer's envelope with a length one byte too long
//   enveloppe-protocole    every answer's envelope with another protocol number (14 or 3)
//   enveloppe-chiffrement  every answer's envelope naming the other cipher than its own
//   reponse-double         every answer written twice
//   reponse-numero-inconnu every answer under an exchange number nobody waits for
//   retrait-errant         a withdrawal of an interlocutor nobody knows before every answer
//   fermeture-negociee     every answer followed by the signal that closes the channel
//                          once written (the negotiated close)
//   route-dupliquee        every client's declaration taken as naming a route already
//                          known through an earlier channel: refused, a probe of each
//                          entry sent back, and the channel closed as a refusal leaves it
//
//   TDefautsServeurEssai d;
//   if (!d.Ajouter(u"trames-coupees"_qs)) ... // unknown name
//   if (d.A(TypeDefautServeurEssai::TramesCoupees)) ...
//
// Plain values and functions. Stateless and thread-safe.
#pragma once

#include "foundation/base/guid.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane::test {

enum class TypeDefautServeurEssai : uint8_t {
  FermetureAcceptation,
  EnteteIncorrecte,
  TramesCoupees,
  TramesGroupees,
  EnveloppeLongueur,
  EnveloppeProtocole,
  EnveloppeChiffrement,
  ReponseDouble,
  ReponseNumeroInconnu,
  RetraitErrant,
  FermetureNegociee,
  RouteDupliquee,
};

// The fault of a name; false when the name is none of them.
bool DefautDeNom(const QString& nom, TypeDefautServeurEssai& defaut);
// The names of all faults, in the order of the enumeration.
QStringList NomsDefautsServeurEssai();

struct TDefautsServeurEssai {
  uint32_t bits = 0;

  bool A(TypeDefautServeurEssai defaut) const { return (bits & Bit(defaut)) != 0; }
  void Ajouter(TypeDefautServeurEssai defaut) { bits |= Bit(defaut); }
  // False when the name is unknown.
  bool Ajouter(const QString& nom);
  // The faults of the frames the server writes.
  bool ModifieTrames() const {
    return A(TypeDefautServeurEssai::EnteteIncorrecte) || A(TypeDefautServeurEssai::TramesCoupees) ||
           A(TypeDefautServeurEssai::TramesGroupees);
  }

  // The faults of the answers the server's interlocutor writes.
  bool ModifieReponses() const {
    return (bits & (Bit(TypeDefautServeurEssai::EnveloppeLongueur) | Bit(TypeDefautServeurEssai::EnveloppeProtocole) |
                    Bit(TypeDefautServeurEssai::EnveloppeChiffrement) | Bit(TypeDefautServeurEssai::ReponseDouble) |
                    Bit(TypeDefautServeurEssai::ReponseNumeroInconnu) | Bit(TypeDefautServeurEssai::RetraitErrant) |
                    Bit(TypeDefautServeurEssai::FermetureNegociee))) != 0;
  }
  // The faults that protocol 3 has no form for (its envelope has no
  // identifiers, no routing and a fixed cipher).
  bool SansFormeProtocole3() const {
    return (bits & (Bit(TypeDefautServeurEssai::EnveloppeChiffrement) | Bit(TypeDefautServeurEssai::RetraitErrant) |
                    Bit(TypeDefautServeurEssai::FermetureNegociee) | Bit(TypeDefautServeurEssai::RouteDupliquee))) != 0;
  }

  static constexpr uint32_t Bit(TypeDefautServeurEssai defaut) { return uint32_t{1} << static_cast<uint8_t>(defaut); }
};

// The clear header of an envelope (protocol 14, or the first 16 bytes of
// protocol 3's).
struct TEnteteEnveloppeEssai {
  uint32_t protocole = 0;
  int32_t autorisations = 0;
  int32_t numero = 0;
  uint32_t longueur = 0;
};
// False when the bytes are shorter than a header or of another protocol.
bool LireEnteteEnveloppeEssai(const QByteArray& enveloppe, uint32_t protocole, TEnteteEnveloppeEssai& entete);

// The message of a protocol-14 envelope under the link's fixed key (bit
// 0x100), or the request body of a protocol-3 one (always that key); false
// for another cipher or a malformed envelope. Never raises.
bool OuvrirEnveloppeCleFixe(const QByteArray& enveloppe, uint32_t protocole, QByteArray& corps, TGUID& source,
                            TGUID& cible);
// A protocol-14 envelope under the link's fixed key; autorisations gets bit 0x100.
QByteArray EnveloppeCleFixe(int32_t autorisations, int32_t numero, const TGUID& source, const TGUID& cible,
                            const QByteArray& corps);
// Alters an answer's envelope in place as the envelope faults say: its
// length, protocol, cipher bit and exchange number.
void AltererEnveloppeReponse(const TDefautsServeurEssai& defauts, QByteArray& enveloppe);
// The exchange number an altered answer carries: far from every number in use.
int32_t NumeroInconnu(int32_t numero);

}  // namespace orvane::test
