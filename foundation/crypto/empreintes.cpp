/*
 * Computes digests through OpenSSL and converts them to and from hexadecimal text. Text is hashed
 * as its UTF-8 bytes, and byte arrays and memory streams go with it to the one-shot
 * CalculerEmpreinte, while other streams are read in pieces through a digest context. Both routes
 * check the output length against the algorithm before hashing. The fixed-size functions wrap
 * these routines through small templates that supply the array and its length. No state is kept
 * between calls.
 */
#include "foundation/crypto/empreintes.h"

#include "foundation/crypto/exception_chiffrement.h"
#include "foundation/text/echappements.h"

#include <QBuffer>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SErreurLectureFlux, "Erreur de lecture du flux");

constexpr qint64 kMorceauFlux = 16384;

// Frees the context on every way out, including a read error thrown halfway through a stream.
struct LibererContexteEmpreinte {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using ContexteEmpreinte = std::unique_ptr<EVP_MD_CTX, LibererContexteEmpreinte>;

const EVP_MD* AlgorithmeVerifie(TypeAlgorithmeCrypto algorithme, int32_t longueurSortie) {
  const EVP_MD* md = ResoudreAlgorithmeEmpreinte(algorithme);
  // The library calls write a full digest without being told the room available, so this equality
  // is what keeps them inside the output. With SHA-256, 32 passes, while 20 or 64 raises.
  if (longueurSortie != EVP_MD_get_size(md)) throw ExceptionTailleEmpreinte();
  return md;
}

ContexteEmpreinte NouveauContexteEmpreintes(const EVP_MD* md) {
  ContexteEmpreinte contexte(EVP_MD_CTX_new());
  if (!contexte) throw ExceptionErreurCrypto(SEchecHachage, u"EVP_MD_CTX_new");
  // The context already has its owner here, so a failed initialisation releases it as the
  // exception leaves.
  if (EVP_DigestInit_ex2(contexte.get(), md, nullptr) != 1)
    throw ExceptionErreurCrypto(SEchecHachage, u"EVP_DigestInit_ex2");
  return contexte;
}

void Ajouter(EVP_MD_CTX* contexte, const void* donnees, size_t longueur) {
  if (EVP_DigestUpdate(contexte, donnees, longueur) != 1)
    throw ExceptionErreurCrypto(SEchecHachage, u"EVP_DigestUpdate");
}

void Terminer(EVP_MD_CTX* contexte, void* sortie) {
  if (EVP_DigestFinal_ex(contexte, static_cast<unsigned char*>(sortie), nullptr) != 1)
    throw ExceptionErreurCrypto(SEchecHachage, u"EVP_DigestFinal_ex");
}

// N must be the digest length of the algorithm. The compiler does not check the pair:
// Empreinte<16> with SHA-256 compiles and raises ExceptionTailleEmpreinte when called.
template <size_t N>
std::array<uint8_t, N> Empreinte(TypeAlgorithmeCrypto algorithme, const void* donnees, qsizetype longueur) {
  std::array<uint8_t, N> resultat{};
  CalculerEmpreinte(algorithme, donnees, longueur, resultat.data(), static_cast<int32_t>(N));
  return resultat;
}

template <size_t N>
std::array<uint8_t, N> EmpreinteTexte(TypeAlgorithmeCrypto algorithme, QStringView texte) {
  std::array<uint8_t, N> resultat{};
  CalculerEmpreinteTexte(algorithme, texte, resultat.data(), static_cast<int32_t>(N));
  return resultat;
}

template <size_t N>
std::array<uint8_t, N> EmpreinteFlux(TypeAlgorithmeCrypto algorithme, QIODevice& flux) {
  std::array<uint8_t, N> resultat{};
  CalculerEmpreinteFlux(algorithme, flux, resultat.data(), static_cast<int32_t>(N));
  return resultat;
}

template <size_t N>
std::array<uint8_t, N> DepuisHexa(QStringView texte) {
  std::array<uint8_t, N> resultat{};
  HexaEnOctets(texte, resultat.data(), static_cast<qsizetype>(N));
  return resultat;
}

}  // namespace

Exception ExceptionTailleEmpreinte() { return Exception(STailleEmpreinteIncorrecte); }

int32_t LongueurEmpreinte(TypeAlgorithmeCrypto algorithme) {
  const int taille = EVP_MD_get_size(ResoudreAlgorithmeEmpreinte(algorithme));
  // EVP_MD_get_size reports an error as a negative number, which must not reach a caller as a
  // buffer size.
  if (taille <= 0) throw ExceptionTailleEmpreinte();
  return taille;
}

void CalculerEmpreinte(TypeAlgorithmeCrypto algorithme, const void* donnees, qsizetype longueur, void* sortie,
                       int32_t longueurSortie) {
  const EVP_MD* md = AlgorithmeVerifie(algorithme, longueurSortie);
  static const unsigned char kVide = 0;
  // For a zero or negative length the data pointer is not used at all: the library gets the
  // address of kVide and a length of 0. A null pointer with length 0 therefore gives the digest of
  // empty input.
  if (EVP_Digest(longueur > 0 ? donnees : &kVide, static_cast<size_t>(std::max<qsizetype>(longueur, 0)),
                 static_cast<unsigned char*>(sortie), nullptr, md, nullptr) != 1)
    throw ExceptionErreurCrypto(SEchecHachage, u"EVP_Digest");
}

void CalculerEmpreinteOctets(TypeAlgorithmeCrypto algorithme, const QByteArray& octets, void* sortie,
                             int32_t longueurSortie) {
  CalculerEmpreinte(algorithme, octets.constData(), octets.size(), sortie, longueurSortie);
}

void CalculerEmpreinteTexte(TypeAlgorithmeCrypto algorithme, QStringView texte, void* sortie, int32_t longueurSortie) {
  CalculerEmpreinteOctets(algorithme, texte.toUtf8(), sortie, longueurSortie);
}

void CalculerEmpreinteFlux(TypeAlgorithmeCrypto algorithme, QIODevice& flux, void* sortie, int32_t longueurSortie) {
  if (auto* memoire = qobject_cast<QBuffer*>(&flux)) {
    // The whole content is hashed without reading through the device, so its position never moves
    // and needs no restoring.
    const QByteArray& contenu = memoire->data();
    CalculerEmpreinte(algorithme, contenu.constData(), contenu.size(), sortie, longueurSortie);
    return;
  }
  const EVP_MD* md = AlgorithmeVerifie(algorithme, longueurSortie);
  ContexteEmpreinte contexte = NouveauContexteEmpreintes(md);
  // The size is taken once, so bytes appended during the loop are left out, and a stream that
  // shrinks ends in the short-read error below.
  qint64 reste = flux.size();
  const qint64 position = flux.pos();
  // Its destructor puts the position back on normal return and on a throw alike. It is declared
  // before the seek to 0 so that a failure there is covered too.
  struct Replacer {
    QIODevice& flux;
    qint64 position;
    ~Replacer() { flux.seek(position); }
  } replacer{flux, position};
  if (!flux.seek(0)) throw EReadError(SErreurLectureFlux);
  QByteArray morceau(static_cast<qsizetype>(std::min(reste, kMorceauFlux)), Qt::Uninitialized);
  // A stream of 40000 bytes is read as 16384, 16384 and 7232. An empty one skips the loop and
  // yields the digest of no data.
  while (reste > 0) {
    const qint64 voulus = std::min(reste, kMorceauFlux);
    const qint64 lus = flux.read(morceau.data(), voulus);
    // Catches both the -1 of a failed read and a short count, so a digest of partial content is
    // never returned.
    if (lus != voulus) throw EReadError(SErreurLectureFlux);
    Ajouter(contexte.get(), morceau.constData(), static_cast<size_t>(lus));
    reste -= lus;
  }
  Terminer(contexte.get(), sortie);
}

TypeEmpreinteMd5 EmpreinteMd5(const void* donnees, qsizetype longueur) {
  return Empreinte<16>(BCRYPT_MD5_ALG_HANDLE, donnees, longueur);
}

TypeEmpreinteMd5 EmpreinteMd5DeChaine(QStringView texte) { return EmpreinteTexte<16>(BCRYPT_MD5_ALG_HANDLE, texte); }

TypeEmpreinteMd5 EmpreinteMd5DeFlux(QIODevice& flux) { return EmpreinteFlux<16>(BCRYPT_MD5_ALG_HANDLE, flux); }

TypeEmpreinteSha256 EmpreinteSha256DeOctets(const QByteArray& octets) {
  return Empreinte<32>(BCRYPT_SHA256_ALG_HANDLE, octets.constData(), octets.size());
}

TypeEmpreinteSha256 EmpreinteSha256DeChaine(QStringView texte) {
  return EmpreinteTexte<32>(BCRYPT_SHA256_ALG_HANDLE, texte);
}

TypeEmpreinteSha256 EmpreinteSha256DeFlux(QIODevice& flux) { return EmpreinteFlux<32>(BCRYPT_SHA256_ALG_HANDLE, flux); }

QString EmpreinteMd5EnHexa(const TypeEmpreinteMd5& empreinte) {
  return OctetsEnHexa(empreinte.data(), static_cast<qsizetype>(empreinte.size()));
}

QString EmpreinteSha256EnHexa(const TypeEmpreinteSha256& empreinte) {
  return OctetsEnHexa(empreinte.data(), static_cast<qsizetype>(empreinte.size()));
}

QString EmpreinteSha1EnHexa(const TypeEmpreinteSha1& empreinte) {
  return OctetsEnHexa(empreinte.Valeur.data(), static_cast<qsizetype>(empreinte.Valeur.size()));
}

TypeEmpreinteSha256 EmpreinteSha256DepuisHexa(QStringView texte) { return DepuisHexa<32>(texte); }

TypeEmpreinteSha1 EmpreinteSha1DepuisHexa(QStringView texte) { return TypeEmpreinteSha1{DepuisHexa<20>(texte)}; }

bool EmpreintesSha256Egales(const TypeEmpreinteSha256& a, const TypeEmpreinteSha256& b) { return a == b; }

bool EmpreintesSha256Differentes(const TypeEmpreinteSha256& a, const TypeEmpreinteSha256& b) { return a != b; }

}  // namespace orvane
