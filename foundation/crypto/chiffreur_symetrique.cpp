#include "foundation/crypto/chiffreur_symetrique.h"

#include "foundation/crypto/exception_chiffrement.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace orvane {

namespace {

// The library takes int lengths: larger inputs go through in pieces.
constexpr uint32_t kMorceauMax = 1u << 30;

const unsigned char* OctetsNonNuls(const void* donnees) {
  // The library wants a valid pointer even for zero bytes.
  static const unsigned char kVide = 0;
  return donnees ? static_cast<const unsigned char*>(donnees) : &kVide;
}

EVP_CIPHER_CTX* NouveauContexte(const EVP_CIPHER* algorithme, const QByteArray& cle, bool chiffrement) {
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  if (!contexte) throw ExceptionErreurCrypto(u"EVP_CIPHER_CTX_new");
  if (EVP_CipherInit_ex2(contexte, algorithme, reinterpret_cast<const unsigned char*>(cle.constData()), nullptr,
                         chiffrement ? 1 : 0, nullptr) != 1) {
    EVP_CIPHER_CTX_free(contexte);
    throw ExceptionErreurCrypto(u"EVP_CipherInit_ex2");
  }
  return contexte;
}

}  // namespace

TChiffreurSymetriqueCng::TChiffreurSymetriqueCng(TypeAlgorithmeCrypto algorithme, const QByteArray& cle,
                                                 const std::optional<QByteArray>& vecteur) {
  const EVP_CIPHER* chiffrement = ResoudreAlgorithmeChiffrement(algorithme, static_cast<int32_t>(cle.size()));
  if (!chiffrement) throw ExceptionEchecChiffrement();
  FTailleBloc = static_cast<uint32_t>(EVP_CIPHER_get_block_size(chiffrement));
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
}

QByteArray TChiffreurSymetriqueCng::Chiffrer(const void* donnees, uint32_t longueur) {
  QByteArray resultat(static_cast<qsizetype>(TailleChiffree(longueur)), Qt::Uninitialized);
  ChiffrerDans({QByteArrayView(static_cast<const char*>(donnees), longueur)}, resultat.data());
  return resultat;
}

void TChiffreurSymetriqueCng::ChiffrerDans(std::initializer_list<QByteArrayView> morceaux, char* sortie) {
  // Each message starts anew from the stored vector; the key is kept.
  if (EVP_CipherInit_ex2(FContexteChiffrement, nullptr, nullptr,
                         reinterpret_cast<const unsigned char*>(FVecteur.constData()), 1, nullptr) != 1)
    throw ExceptionChiffrementCrypto(SChiffrementImpossible, u"EVP_CipherInit_ex2");
  auto* octets = reinterpret_cast<unsigned char*>(sortie);
  quint64 total = 0;
  quint64 produit = 0;
  for (const QByteArrayView morceau : morceaux) {
    const unsigned char* entree = OctetsNonNuls(morceau.data());
    auto reste = static_cast<quint64>(morceau.size());
    total += reste;
    while (reste > 0) {
      const auto part = static_cast<uint32_t>(reste < kMorceauMax ? reste : kMorceauMax);
      int ecrits = 0;
      if (EVP_EncryptUpdate(FContexteChiffrement, octets + produit, &ecrits, entree, static_cast<int>(part)) != 1)
        throw ExceptionChiffrementCrypto(SChiffrementImpossible, u"EVP_EncryptUpdate");
      produit += static_cast<quint64>(ecrits);
      entree += part;
      reste -= part;
    }
  }
  int fin = 0;
  if (EVP_EncryptFinal_ex(FContexteChiffrement, octets + produit, &fin) != 1)
    throw ExceptionChiffrementCrypto(SChiffrementImpossible, u"EVP_EncryptFinal_ex");
  produit += static_cast<quint64>(fin);
  if (produit != TailleChiffree(total)) throw ExceptionEchecChiffrement();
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
  const qsizetype taille = static_cast<qsizetype>(longueur) + FTailleBloc;
  if (!resultat.isDetached() || resultat.capacity() < taille)
    resultat = QByteArray(taille, Qt::Uninitialized);
  else
    resultat.resize(taille);
  auto* octets = reinterpret_cast<unsigned char*>(resultat.data());
  const auto echec = [&] {
    OPENSSL_cleanse(octets, static_cast<size_t>(resultat.size()));
    resultat.clear();
    OublierErreursCrypto();
    return false;
  };
  if (EVP_CipherInit_ex2(FContexteDechiffrement, nullptr, nullptr,
                         reinterpret_cast<const unsigned char*>(FVecteur.constData()), 0, nullptr) != 1)
    return echec();
  const unsigned char* entree = static_cast<const unsigned char*>(donnees);
  quint64 produit = 0;
  uint32_t reste = longueur;
  while (reste > 0) {
    const uint32_t morceau = reste < kMorceauMax ? reste : kMorceauMax;
    int ecrits = 0;
    if (EVP_DecryptUpdate(FContexteDechiffrement, octets + produit, &ecrits, entree, static_cast<int>(morceau)) != 1)
      return echec();
    produit += static_cast<quint64>(ecrits);
    entree += morceau;
    reste -= morceau;
  }
  int fin = 0;
  if (EVP_DecryptFinal_ex(FContexteDechiffrement, octets + produit, &fin) != 1) return echec();
  produit += static_cast<quint64>(fin);
  OPENSSL_cleanse(octets + produit, static_cast<size_t>(resultat.size()) - produit);
  resultat.truncate(static_cast<qsizetype>(produit));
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
  // A run of whole-block messages is deciphered as one CBC message without
  // padding; the padding of each is checked below.
  struct RemettreRembourrage {
    EVP_CIPHER_CTX* contexte;
    ~RemettreRembourrage() { EVP_CIPHER_CTX_set_padding(contexte, 1); }
  } remettre{FContexteDechiffrement};
  const auto dechiffrerBlocs = [&](qsizetype debut, qsizetype fin) {
    if (EVP_CipherInit_ex2(FContexteDechiffrement, nullptr, nullptr, vecteur, 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(FContexteDechiffrement, 0) != 1)
      return false;
    for (qsizetype position = debut; position < fin;) {
      const auto morceau = static_cast<int>(std::min<qsizetype>(fin - position, kMorceauMax));
      int ecrits = 0;
      if (EVP_DecryptUpdate(FContexteDechiffrement, sortie + position, &ecrits, entree + position, morceau) != 1 ||
          ecrits != morceau)
        return false;
      position += morceau;
    }
    int reste = 0;
    return EVP_DecryptFinal_ex(FContexteDechiffrement, sortie + fin, &reste) == 1 && reste == 0;
  };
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
    if (!dechiffrerBlocs(debut, fin)) {
      OublierErreursCrypto();
      OPENSSL_cleanse(sortie + debut, static_cast<size_t>(fin - debut));
      debut = fin;
      i = j;
      continue;
    }
    for (qsizetype position = debut; i < j; position += longueurs[i++]) {
      unsigned char* message = sortie + position;
      // Chained from the previous message's last block instead of the vector.
      if (position > debut)
        for (qsizetype k = 0; k < bloc; ++k) message[k] ^= entree[position - bloc + k] ^ vecteur[k];
      const qsizetype longueur = longueurs[i];
      const unsigned char rembourrage = message[longueur - 1];
      bool valide = rembourrage > 0 && rembourrage <= bloc;
      for (qsizetype k = 1; valide && k <= rembourrage; ++k) valide = message[longueur - k] == rembourrage;
      if (valide)
        longueursClaires[i] = longueur - rembourrage;
      else
        OPENSSL_cleanse(message, static_cast<size_t>(longueur));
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
  static constexpr std::array<uint8_t, 32> kAttendu = {
      0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30, 0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a,
      0x32, 0xc9, 0x11, 0x95, 0x8f, 0x00, 0xa2, 0x1f, 0x82, 0x6e, 0x8a, 0xf3, 0xe6, 0x32, 0x51, 0xb8};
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
