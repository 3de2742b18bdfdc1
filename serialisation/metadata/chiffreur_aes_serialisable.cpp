/*
 * A serialisable AES cipher that keeps its key and vector masked in memory and on the wire, and
 * hands the work to an inner cipher built from them. The inner cipher is made by the constructor
 * that takes a key, or by Deserialiser once both fields are read; until then there is none. The
 * encryption, decryption and verification calls all go through Chiffreur(), which throws in that
 * case.
 */
#include "serialisation/metadata/chiffreur_aes_serialisable.h"

#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/exception_chiffrement.h"
#include "serialisation/metadata/formateur.h"

#include <openssl/crypto.h>

namespace orvane {

namespace {

// Clears a copy of key material when it goes.
struct OctetsEffaces {
  QByteArray octets;
  // OPENSSL_cleanse because a compiler may drop a plain fill of memory about to be freed. The
  // non-const data() detaches first, so other arrays sharing the bytes keep theirs.
  ~OctetsEffaces() {
    if (!octets.isEmpty()) OPENSSL_cleanse(octets.data(), static_cast<size_t>(octets.size()));
  }
};

}  // namespace

// Leaves the object without a key or an inner cipher, ready for Deserialiser.
TChiffreurAESSerialisable::TChiffreurAESSerialisable(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}

// An absent vector is stored as an empty array, so CreerChiffreur can't tell it from an empty one
// and passes no vector for either.
TChiffreurAESSerialisable::TChiffreurAESSerialisable(bool liberationAuto, const QByteArray& cle,
                                                     const std::optional<QByteArray>& vecteur)
    : TObjetSerialisable(liberationAuto),
      FCleMasquee(Masquer(cle)),
      FVecteurMasque(vecteur ? Masquer(*vecteur) : QByteArray()) {
  CreerChiffreur();
}

// Cleared only when detached: on shared bytes data() would make a copy and clear that instead.
TChiffreurAESSerialisable::~TChiffreurAESSerialisable() {
  // The masked bytes are the key to anyone who knows the mask.
  if (!FCleMasquee.isEmpty() && FCleMasquee.isDetached())
    OPENSSL_cleanse(FCleMasquee.data(), static_cast<size_t>(FCleMasquee.size()));
}

bool TChiffreurAESSerialisable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IChiffreur>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
}

// An exclusive or with a constant is its own inverse, so the same call masks and unmasks; empty
// stays empty.
QByteArray TChiffreurAESSerialisable::Masquer(const QByteArray& octets) {
  QByteArray resultat(octets.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < octets.size(); ++i)
    resultat[i] = static_cast<char>(static_cast<uint8_t>(octets[i]) ^ kMasqueParametresAES);
  return resultat;
}

void TChiffreurAESSerialisable::CreerChiffreur() {
  // Dropped first, so that if the creation throws, no cipher with the former key stays in use.
  FChiffreur = nullptr;
  OctetsEffaces cle{Masquer(FCleMasquee)};
  OctetsEffaces vecteur{Masquer(FVecteurMasque)};
  FChiffreur = CreerChiffreurAES(cle.octets,
                                 vecteur.octets.isEmpty() ? std::nullopt : std::optional<QByteArray>(vecteur.octets));
}

void TChiffreurAESSerialisable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  // Written as stored, still masked; Deserialiser must read the key and the vector in this order.
  formateur->EcrireOctets(FCleMasquee);
  formateur->EcrireOctets(FVecteurMasque);
}

void TChiffreurAESSerialisable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  FCleMasquee = formateur->LireOctets();
  FVecteurMasque = formateur->LireOctets();
  // Needs both fields, so it comes after the two reads.
  CreerChiffreur();
}

IChiffreur& TChiffreurAESSerialisable::Chiffreur() {
  if (!FChiffreur) throw ExceptionEchecChiffrement();
  return *FChiffreur;
}

QByteArray TChiffreurAESSerialisable::Chiffrer(const void* donnees, uint32_t longueur) {
  return Chiffreur().Chiffrer(donnees, longueur);
}
QByteArray TChiffreurAESSerialisable::Chiffrer(const QByteArray& donnees) { return Chiffreur().Chiffrer(donnees); }
// Answers false without an inner cipher, where the other calls, TenterDechiffrer and
// TenterVerifier included, throw.
bool TChiffreurAESSerialisable::PeutDechiffrer() { return FChiffreur && FChiffreur->PeutDechiffrer(); }
bool TChiffreurAESSerialisable::TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) {
  return Chiffreur().TenterDechiffrer(donnees, longueur, resultat);
}
bool TChiffreurAESSerialisable::TenterDechiffrer(const QByteArray& donnees, QByteArray& resultat) {
  return Chiffreur().TenterDechiffrer(donnees, resultat);
}
QByteArray TChiffreurAESSerialisable::Dechiffrer(const void* donnees, uint32_t longueur) {
  return Chiffreur().Dechiffrer(donnees, longueur);
}
QByteArray TChiffreurAESSerialisable::Dechiffrer(const QByteArray& donnees) { return Chiffreur().Dechiffrer(donnees); }
bool TChiffreurAESSerialisable::TenterVerifier(const QByteArray& clair, const QByteArray& chiffre) {
  return Chiffreur().TenterVerifier(clair, chiffre);
}
void TChiffreurAESSerialisable::Verifier(const QByteArray& clair, const QByteArray& chiffre) {
  Chiffreur().Verifier(clair, chiffre);
}

}  // namespace orvane
