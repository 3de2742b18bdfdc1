/*
 * Derives the convenience methods of a cipher from the pointer-and-length operations of its
 * subclass. Byte-array overloads check the length and forward, while the raising methods call
 * their Tenter counterpart and turn False into ExceptionEchecChiffrement. Verifier thus passes
 * through TenterVerifier and both TenterDechiffrer overloads before reaching the subclass.
 */
#include "foundation/crypto/chiffreur.h"

#include "foundation/crypto/exception_chiffrement.h"

#include <limits>

namespace orvane {

namespace {

// Byte arrays longer than the interface's 32-bit lengths are refused.
uint32_t Longueur32(const QByteArray& octets) {
  // Without this test the cast would wrap: 4294967296 bytes would become length 0.
  if (static_cast<quint64>(octets.size()) > std::numeric_limits<uint32_t>::max()) throw ExceptionEchecChiffrement();
  return static_cast<uint32_t>(octets.size());
}

}  // namespace

QByteArray TChiffreur::Chiffrer(const QByteArray& donnees) {
  return Chiffrer(donnees.constData(), Longueur32(donnees));
}

bool TChiffreur::TenterDechiffrer(const QByteArray& donnees, QByteArray& resultat) {
  // Cleared before donnees is read, so the two arguments must be distinct objects.
  resultat.clear();
  return TenterDechiffrer(donnees.constData(), Longueur32(donnees), resultat);
}

QByteArray TChiffreur::Dechiffrer(const void* donnees, uint32_t longueur) {
  QByteArray resultat;
  if (!TenterDechiffrer(donnees, longueur, resultat)) throw ExceptionEchecChiffrement();
  return resultat;
}

QByteArray TChiffreur::Dechiffrer(const QByteArray& donnees) {
  QByteArray resultat;
  if (!TenterDechiffrer(donnees, resultat)) throw ExceptionEchecChiffrement();
  return resultat;
}

bool TChiffreur::TenterVerifier(const QByteArray& clair, const QByteArray& chiffre) {
  QByteArray dechiffre;
  // The comparison runs only after a successful decipherment, so a failure never matches an empty
  // clair.
  return TenterDechiffrer(chiffre, dechiffre) && dechiffre == clair;
}

void TChiffreur::Verifier(const QByteArray& clair, const QByteArray& chiffre) {
  if (!TenterVerifier(clair, chiffre)) throw ExceptionEchecChiffrement();
}

bool TChiffreur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IChiffreur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
