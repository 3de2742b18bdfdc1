#include "foundation/crypto/chiffreur_symetrique.h"

#include "foundation/crypto/exception_chiffrement.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

namespace orvane {

namespace {

// The library takes int lengths: larger inputs go through in pieces.
constexpr uint32_t kMorceauMax = 1u << 30;

// The padding is added and checked here: the library sees whole blocks only.
EVP_CIPHER_CTX* NouveauContexte(const EVP_CIPHER* algorithme, const QByteArray& cle, bool chiffrement) {
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  if (!contexte) throw ExceptionErreurCrypto(u"EVP_CIPHER_CTX_new");
  if (EVP_CipherInit_ex2(contexte, algorithme, reinterpret_cast<const unsigned char*>(cle.constData()), nullptr,
                         chiffrement ? 1 : 0, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(contexte, 0) != 1) {
    EVP_CIPHER_CTX_free(contexte);
    throw ExceptionErreurCrypto(u"EVP_CipherInit_ex2");
  }
  return contexte;
}

// Leaves the upper halves of the AVX registers clean before a message goes
// through the library. Once some code leaves them dirty, they stay so, and
// every switch between SSE code (the library's AES-NI, the copies compiled
// here) and the C library's VEX copies of 16 to 31 bytes costs the processor
// a state transition: about 120 ns each, several per message (measured).
// vzeroupper is what compilers emit after their own AVX code.
void NettoyerMoitiesHautesAvx() {
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__AVX__)
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) asm volatile("vzeroupper");
#endif
}

// Copies one block. The library's two block sizes go by fixed-size moves,
// compiled in place rather than a call of the C library's memcpy.
void CopierBloc(unsigned char* cible, const unsigned char* source, size_t bloc) {
  if (bloc == 16)
    std::memcpy(cible, source, 16);
  else if (bloc == 8)
    std::memcpy(cible, source, 8);
  else
    std::memcpy(cible, source, bloc);
}

// cible ^= a ^ b over one block. The library's two block sizes go by whole
// words, so that the block is read back by one load and not waited for
// byte by byte.
using TypeMot16 = unsigned char __attribute__((vector_size(16)));
template <class Mot>
void XorMot(unsigned char* cible, const unsigned char* a, const unsigned char* b) {
  Mot x;
  Mot y;
  Mot z;
  std::memcpy(&x, cible, sizeof x);
  std::memcpy(&y, a, sizeof y);
  std::memcpy(&z, b, sizeof z);
  x ^= y ^ z;
  std::memcpy(cible, &x, sizeof x);
}
void XorBloc(unsigned char* cible, const unsigned char* a, const unsigned char* b, size_t bloc) {
  if (bloc == 16)
    XorMot<TypeMot16>(cible, a, b);
  else if (bloc == 8)
    XorMot<uint64_t>(cible, a, b);
  else
    for (size_t k = 0; k < bloc; ++k) cible[k] ^= a[k] ^ b[k];
}

// The clear length of a deciphered message of whole blocks under PKCS #7
// padding, -1 when its padding is wrong.
qsizetype LongueurSansRembourrage(const unsigned char* message, qsizetype longueur, qsizetype bloc) {
  const unsigned char rembourrage = message[longueur - 1];
  if (rembourrage == 0 || rembourrage > bloc) return -1;
  for (qsizetype k = 2; k <= rembourrage; ++k)
    if (message[longueur - k] != rembourrage) return -1;
  return longueur - rembourrage;
}

}  // namespace

TChiffreurSymetriqueCng::TChiffreurSymetriqueCng(TypeAlgorithmeCrypto algorithme, const QByteArray& cle,
                                                 const std::optional<QByteArray>& vecteur) {
  const EVP_CIPHER* chiffrement = ResoudreAlgorithmeChiffrement(algorithme, static_cast<int32_t>(cle.size()));
  if (!chiffrement) throw ExceptionEchecChiffrement();
  FTailleBloc = static_cast<uint32_t>(EVP_CIPHER_get_block_size(chiffrement));
  if (FTailleBloc == 0 || FTailleBloc > kTailleBlocMax) throw ExceptionEchecChiffrement();
  if (vecteur) {
    if (static_cast<uint32_t>(vecteur->size()) != FTailleBloc) throw ExceptionEchecChiffrement();
    FVecteur = *vecteur;
  } else {
    FVecteur = QByteArray(static_cast<qsizetype>(FTailleBloc), '\0');
  }
  FContexteChiffrement = NouveauContexte(chiffrement, cle, true);
  try {
    FContexteDechiffrement = NouveauContexte(chiffrement, cle, false);
  } catch (...) {
    EVP_CIPHER_CTX_free(FContexteChiffrement);
    throw;
  }
}

TChiffreurSymetriqueCng::~TChiffreurSymetriqueCng() {
  // Freeing a context wipes its key schedule.
  EVP_CIPHER_CTX_free(FContexteChiffrement);
  EVP_CIPHER_CTX_free(FContexteDechiffrement);
  // The vector of a key derived from a secret is secret too; a shared copy is its other holder's.
  if (FVecteur.isDetached()) OPENSSL_cleanse(FVecteur.data(), static_cast<size_t>(FVecteur.size()));
  OPENSSL_cleanse(FChaineChiffrement.octets.data(), FChaineChiffrement.octets.size());
  OPENSSL_cleanse(FChaineDechiffrement.octets.data(), FChaineDechiffrement.octets.size());
}

bool TChiffreurSymetriqueCng::Reprendre(EVP_CIPHER_CTX* contexte, TypeChaine& chaine, bool chiffrement) {
  if (chaine.connue) return true;
  const auto* vecteur = reinterpret_cast<const unsigned char*>(FVecteur.constData());
  if (EVP_CipherInit_ex2(contexte, nullptr, nullptr, vecteur, chiffrement ? 1 : 0, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(contexte, 0) != 1)
    return false;
  CopierBloc(chaine.octets.data(), vecteur, FTailleBloc);
  chaine.connue = true;
  return true;
}

QByteArray TChiffreurSymetriqueCng::Chiffrer(const void* donnees, uint32_t longueur) {
  QByteArray resultat(static_cast<qsizetype>(TailleChiffree(longueur)), Qt::Uninitialized);
  ChiffrerDans({QByteArrayView(static_cast<const char*>(donnees), longueur)}, resultat.data());
  return resultat;
}

void TChiffreurSymetriqueCng::ChiffrerDans(std::initializer_list<QByteArrayView> morceaux, char* sortie) {
  NettoyerMoitiesHautesAvx();
  // Each message is its own CBC message from the stored vector, but the
  // context is not restarted: it goes on from the last block it gave, and
  // the first block of the message is put back onto the vector by hand.
  if (!Reprendre(FContexteChiffrement, FChaineChiffrement, true))
    throw ExceptionChiffrementCrypto(SChiffrementImpossible, u"EVP_CipherInit_ex2");
  quint64 total = 0;
  for (const QByteArrayView morceau : morceaux) total += static_cast<quint64>(morceau.size());
  const quint64 taille = TailleChiffree(total);
  const auto rembourrage = static_cast<unsigned char>(taille - total);
  const auto* vecteur = reinterpret_cast<const unsigned char*>(FVecteur.constData());
  auto* octets = reinterpret_cast<unsigned char*>(sortie);
  // Until the message is through, the context's chaining block is not known.
  FChaineChiffrement.connue = false;
  quint64 produit = 0;
  const auto chiffrer = [&](const unsigned char* entree, quint64 longueur) {
    while (longueur > 0) {
      const auto part = static_cast<uint32_t>(longueur < kMorceauMax ? longueur : kMorceauMax);
      int ecrits = 0;
      if (EVP_EncryptUpdate(FContexteChiffrement, octets + produit, &ecrits, entree, static_cast<int>(part)) != 1)
        throw ExceptionChiffrementCrypto(SChiffrementImpossible, u"EVP_EncryptUpdate");
      produit += static_cast<quint64>(ecrits);
      entree += part;
      longueur -= part;
    }
  };
  // The first block is gathered here, or the whole message with its padding
  // when it is short (one call of the library).
  constexpr quint64 kCourt = 256;
  const quint64 rassembles = taille <= kCourt ? taille : FTailleBloc;
  struct TypeTete {
    explicit TypeTete(quint64 n) : taille(n) {}
    ~TypeTete() { OPENSSL_cleanse(octets.data(), taille); }
    std::array<unsigned char, kCourt> octets;
    quint64 taille;
  } tete(rassembles);
  quint64 pris = 0;
  for (const QByteArrayView morceau : morceaux) {
    const quint64 n = std::min<quint64>(static_cast<quint64>(morceau.size()), rassembles - pris);
    if (n > 0) std::memcpy(tete.octets.data() + pris, morceau.data(), n);
    pris += n;
  }
  std::memset(tete.octets.data() + pris, rembourrage, rassembles - pris);
  XorBloc(tete.octets.data(), vecteur, FChaineChiffrement.octets.data(), FTailleBloc);
  chiffrer(tete.octets.data(), rassembles);
  if (rassembles < taille) {
    // A long message: the rest of its pieces, then its padding.
    quint64 passer = pris;
    for (const QByteArrayView morceau : morceaux) {
      const auto n = static_cast<quint64>(morceau.size());
      const quint64 saut = std::min(n, passer);
      passer -= saut;
      if (n > saut) chiffrer(reinterpret_cast<const unsigned char*>(morceau.data()) + saut, n - saut);
    }
    std::array<unsigned char, kTailleBlocMax> fin;
    fin.fill(rembourrage);
    chiffrer(fin.data(), rembourrage);
  }
  if (produit != taille) throw ExceptionEchecChiffrement();
  CopierBloc(FChaineChiffrement.octets.data(), octets + taille - FTailleBloc, FTailleBloc);
  FChaineChiffrement.connue = true;
}

bool TChiffreurSymetriqueCng::DechiffrerBlocs(const unsigned char* entree, unsigned char* sortie, quint64 longueur) {
  NettoyerMoitiesHautesAvx();
  // As ChiffrerDans, the context goes on from the last block it deciphered:
  // the first clear block is put back onto the vector afterwards.
  if (!Reprendre(FContexteDechiffrement, FChaineDechiffrement, false)) return false;
  const auto* vecteur = reinterpret_cast<const unsigned char*>(FVecteur.constData());
  std::array<unsigned char, kTailleBlocMax> derniere;
  CopierBloc(derniere.data(), entree + longueur - FTailleBloc, FTailleBloc);
  FChaineDechiffrement.connue = false;
  for (quint64 position = 0; position < longueur;) {
    const auto morceau = static_cast<int>(std::min<quint64>(longueur - position, kMorceauMax));
    int ecrits = 0;
    if (EVP_DecryptUpdate(FContexteDechiffrement, sortie + position, &ecrits, entree + position, morceau) != 1 ||
        ecrits != morceau)
      return false;
    position += static_cast<quint64>(morceau);
  }
  XorBloc(sortie, vecteur, FChaineDechiffrement.octets.data(), FTailleBloc);
  CopierBloc(FChaineDechiffrement.octets.data(), derniere.data(), FTailleBloc);
  FChaineDechiffrement.connue = true;
  return true;
}

qsizetype TChiffreurSymetriqueCng::DechiffrerMessage(const unsigned char* entree, unsigned char* sortie,
                                                     qsizetype longueur) {
  const qsizetype clair = DechiffrerBlocs(entree, sortie, static_cast<quint64>(longueur))
                              ? LongueurSansRembourrage(sortie, longueur, FTailleBloc)
                              : -1;
  if (clair < 0) {
    OPENSSL_cleanse(sortie, static_cast<size_t>(longueur));
    OublierErreursCrypto();
    return -1;
  }
  OPENSSL_cleanse(sortie + clair, static_cast<size_t>(longueur - clair));
  return clair;
}

bool TChiffreurSymetriqueCng::TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) {
  resultat.clear();
  return TenterDechiffrerDans(donnees, longueur, resultat);
}

bool TChiffreurSymetriqueCng::TenterDechiffrerDans(const void* donnees, uint32_t longueur, QByteArray& resultat) {
  if (longueur == 0 || longueur % FTailleBloc != 0) {
    resultat.clear();
    return false;
  }
  const auto taille = static_cast<qsizetype>(longueur);
  if (!resultat.isDetached() || resultat.capacity() < taille)
    resultat = QByteArray(taille, Qt::Uninitialized);
  else
    resultat.resize(taille);
  const qsizetype clair = DechiffrerMessage(static_cast<const unsigned char*>(donnees),
                                            reinterpret_cast<unsigned char*>(resultat.data()), taille);
  if (clair < 0) {
    resultat.clear();
    return false;
  }
  resultat.truncate(clair);
  return true;
}

bool TChiffreurSymetriqueCng::TenterDechiffrerSurPlace(QByteArray& octets, qsizetype debut) {
  const qsizetype longueur = debut < 0 ? 0 : octets.size() - debut;
  if (longueur <= 0 || longueur % FTailleBloc != 0 || longueur > UINT32_MAX) {
    octets.clear();
    return false;
  }
  if (!octets.isDetached()) {
    QByteArray clair;
    const bool ok = TenterDechiffrerDans(octets.constData() + debut, static_cast<uint32_t>(longueur), clair);
    octets = std::move(clair);
    return ok;
  }
  auto* message = reinterpret_cast<unsigned char*>(octets.data()) + debut;
  const qsizetype clair = DechiffrerMessage(message, message, longueur);
  if (clair < 0) {
    octets.clear();
    return false;
  }
  octets.truncate(debut + clair);
  // Dropping the head moves where the array starts; nothing is copied.
  octets.remove(0, debut);
  return true;
}

void TChiffreurSymetriqueCng::TenterDechiffrerSuite(QByteArrayView chiffres, std::span<const qsizetype> longueurs,
                                                    QByteArray& clairs, std::vector<qsizetype>& longueursClaires) {
  longueursClaires.assign(longueurs.size(), -1);
  const qsizetype total = chiffres.size();
  if (!clairs.isDetached() || clairs.capacity() < total)
    clairs = QByteArray(total, Qt::Uninitialized);
  else
    clairs.resize(total);
  const auto* entree = reinterpret_cast<const unsigned char*>(chiffres.data());
  auto* sortie = reinterpret_cast<unsigned char*>(clairs.data());
  const auto* vecteur = reinterpret_cast<const unsigned char*>(FVecteur.constData());
  const auto bloc = static_cast<qsizetype>(FTailleBloc);
  // A run of whole-block messages is deciphered as one CBC message; the
  // padding of each is checked below.
  // A block size that is a power of two (every one the library has) tells
  // a whole number of blocks by a mask, without a division per message.
  const qsizetype masque = (bloc & (bloc - 1)) == 0 ? bloc - 1 : -1;
  const auto blocsEntiers = [&](qsizetype longueur) {
    return masque >= 0 ? (longueur & masque) == 0 : longueur % bloc == 0;
  };
  const auto bonneForme = [&](size_t i, qsizetype debut) {
    return longueurs[i] > 0 && blocsEntiers(longueurs[i]) && longueurs[i] <= total - debut;
  };
  qsizetype debut = 0;
  for (size_t i = 0; i < longueurs.size() && debut <= total;) {
    size_t j = i;
    qsizetype fin = debut;
    while (j < longueurs.size() && bonneForme(j, fin)) fin += longueurs[j++];
    if (j == i) {
      debut += std::max<qsizetype>(longueurs[i++], 0);
      continue;
    }
    if (!DechiffrerBlocs(entree + debut, sortie + debut, static_cast<quint64>(fin - debut))) {
      OublierErreursCrypto();
      OPENSSL_cleanse(sortie + debut, static_cast<size_t>(fin - debut));
      debut = fin;
      i = j;
      continue;
    }
    for (qsizetype position = debut; i < j; position += longueurs[i++]) {
      unsigned char* message = sortie + position;
      // Chained from the previous message's last block instead of the vector.
      if (position > debut) XorBloc(message, entree + position - bloc, vecteur, static_cast<size_t>(bloc));
      const qsizetype clair = LongueurSansRembourrage(message, longueurs[i], bloc);
      if (clair >= 0)
        longueursClaires[i] = clair;
      else
        OPENSSL_cleanse(message, static_cast<size_t>(longueurs[i]));
    }
    debut = fin;
  }
}

IPtr<IChiffreur> CreerChiffreurSymetrique(TypeAlgorithmeCrypto algorithme, const QByteArray& cle,
                                          const std::optional<QByteArray>& vecteur) {
  return IPtr<IChiffreur>(Creer<TChiffreurSymetriqueCng>(algorithme, cle, vecteur));
}

IPtr<IChiffreur> CreerChiffreurAES(const QByteArray& cle, const std::optional<QByteArray>& vecteur) {
  return CreerChiffreurSymetrique(BCRYPT_AES_CBC_ALG_HANDLE, cle, vecteur);
}

bool TesterChiffrementAES() {
  // The key and first block of the AES-128 example of FIPS-197 (with a zero
  // vector the first CBC block is the plain block cipher), then 8 more bytes.
  static constexpr std::array<uint8_t, 16> kCle = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                                   0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
  static constexpr std::array<uint8_t, 24> kTexte = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                                     0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
                                                     0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  static constexpr std::array<uint8_t, 32> kAttendu = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30, 0xd8, 0xcd, 0xb7,
                                                       0x80, 0x70, 0xb4, 0xc5, 0x5a, 0x32, 0xc9, 0x11, 0x95, 0x8f, 0x00,
                                                       0xa2, 0x1f, 0x82, 0x6e, 0x8a, 0xf3, 0xe6, 0x32, 0x51, 0xb8};
  try {
    const QByteArray texte(reinterpret_cast<const char*>(kTexte.data()), kTexte.size());
    IPtr<IChiffreur> aes = CreerChiffreurAES(QByteArray(reinterpret_cast<const char*>(kCle.data()), kCle.size()));
    const QByteArray chiffre = aes->Chiffrer(texte);
    return chiffre == QByteArray(reinterpret_cast<const char*>(kAttendu.data()), kAttendu.size()) &&
           aes->TenterVerifier(texte, chiffre) && aes->TenterVerifier(texte, aes->Chiffrer(texte));
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace orvane
