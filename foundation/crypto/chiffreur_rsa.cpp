#include "foundation/crypto/chiffreur_rsa.h"

#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/crypto/exception_chiffrement.h"
#include "foundation/crypto/grands_entiers.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>

#include <bit>
#include <cstring>
#include <memory>

namespace orvane {

// Numbers and blocks share their bytes: limb i holds bytes 4i to 4i + 3.
static_assert(std::endian::native == std::endian::little, "limbs are read as little-endian bytes");

namespace {

// Fewest padding bytes a block may carry: 00 02, 8 random bytes, 00.
constexpr uint32_t kRembourrageMin = 11;
constexpr int32_t kAleatoireMin = 8;

// A limb buffer wiped before it is freed.
class EntierSecret {
 public:
  explicit EntierSecret(int32_t n) : mots_(static_cast<size_t>(n), 0) {}
  ~EntierSecret() { OPENSSL_cleanse(mots_.data(), mots_.size() * sizeof(uint32_t)); }
  EntierSecret(const EntierSecret&) = delete;
  EntierSecret& operator=(const EntierSecret&) = delete;
  uint32_t* mots() { return mots_.data(); }
  uint8_t* octets() { return reinterpret_cast<uint8_t*>(mots_.data()); }

 private:
  std::vector<uint32_t> mots_;
};

struct LibererBn {
  void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, LibererBn>;
struct LibererBnCtx {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};

Bn BnDepuisMots(const uint32_t* x, int32_t n) {
  return Bn(BN_lebin2bn(reinterpret_cast<const unsigned char*>(x), 4 * n, nullptr));
}

// r = base^exposant mod module in constant time, through the library. False
// when the library cannot (an even modulus, or a failure).
bool ExponentiationPrivee(const uint32_t* base, const uint32_t* exposant, const uint32_t* module, uint32_t* r,
                          int32_t n) {
  std::unique_ptr<BN_CTX, LibererBnCtx> contexte(BN_CTX_secure_new());
  Bn b = BnDepuisMots(base, n);
  Bn e = BnDepuisMots(exposant, n);
  Bn m = BnDepuisMots(module, n);
  Bn resultat(BN_new());
  if (!contexte || !b || !e || !m || !resultat || !BN_is_odd(m.get())) return false;
  BN_set_flags(e.get(), BN_FLG_CONSTTIME);
  if (BN_mod_exp_mont_consttime(resultat.get(), b.get(), e.get(), m.get(), contexte.get(), nullptr) != 1) return false;
  return BN_bn2lebinpad(resultat.get(), reinterpret_cast<unsigned char*>(r), 4 * n) == 4 * n;
}

// Random bytes none of which is zero; zeros are drawn again, so every
// non-zero value is equally likely.
void OctetsAleatoiresNonNuls(uint8_t* octets, size_t nombre) {
  GenererOctetsAleatoires(octets, nombre);
  for (size_t i = 0; i < nombre; ++i)
    while (octets[i] == 0) GenererOctetsAleatoires(&octets[i], 1);
}

}  // namespace

TChiffreurEntiersRsa::TChiffreurEntiersRsa(const uint32_t* exposantPublic, const uint32_t* exposantPrive,
                                           const uint32_t* module, int32_t n)
    : FExposantPublic(exposantPublic, exposantPublic + n),
      FModule(module, module + n),
      FNombreMots(n) {
  if (exposantPrive) FExposantPrive.assign(exposantPrive, exposantPrive + n);
}

TChiffreurEntiersRsa::~TChiffreurEntiersRsa() {
  OPENSSL_cleanse(FExposantPrive.data(), FExposantPrive.size() * sizeof(uint32_t));
}

QByteArray TChiffreurEntiersRsa::Chiffrer(const void* donnees, uint32_t longueur) {
  const uint32_t k = 4 * static_cast<uint32_t>(FNombreMots);
  if (longueur > k || k - longueur < kRembourrageMin) throw Exception(SDonneeTropGrande);

  // The block, big-endian: 00 02, random non-zero bytes, 00, the data.
  EntierSecret bloc(FNombreMots);
  uint8_t* em = bloc.octets();
  const uint32_t finAleatoire = k - longueur - 1;
  em[0] = 0;
  em[1] = 2;
  OctetsAleatoiresNonNuls(em + 2, finAleatoire - 2);
  em[finAleatoire] = 0;
  if (longueur > 0) std::memcpy(em + finAleatoire + 1, donnees, longueur);

  InverserOctetsEntier(em, FNombreMots);
  std::vector<uint32_t> chiffre(static_cast<size_t>(FNombreMots));
  PuissanceModulaire(bloc.mots(), FExposantPublic.data(), FModule.data(), chiffre.data(), FNombreMots);
  InverserOctetsEntier(chiffre.data(), FNombreMots);
  return QByteArray(reinterpret_cast<const char*>(chiffre.data()), static_cast<qsizetype>(k));
}

bool TChiffreurEntiersRsa::TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) {
  resultat.clear();
  const uint32_t k = 4 * static_cast<uint32_t>(FNombreMots);
  if (!PeutDechiffrer() || longueur > k) return false;

  // Right-aligned: a sender may have dropped leading zero bytes.
  EntierSecret chiffre(FNombreMots);
  if (longueur > 0) std::memcpy(chiffre.octets() + (k - longueur), donnees, longueur);
  InverserOctetsEntier(chiffre.octets(), FNombreMots);

  EntierSecret bloc(FNombreMots);
  if (!ExponentiationPrivee(chiffre.mots(), FExposantPrive.data(), FModule.data(), bloc.mots(), FNombreMots)) {
    OublierErreursCrypto();
    PuissanceModulaire(chiffre.mots(), FExposantPrive.data(), FModule.data(), bloc.mots(), FNombreMots);
  }
  uint8_t* em = bloc.octets();
  InverserOctetsEntier(em, FNombreMots);

  if (k < kRembourrageMin || em[0] != 0 || em[1] != 2) return false;
  uint32_t separateur = 2;
  while (separateur < k && em[separateur] != 0) ++separateur;
  if (separateur == k || separateur < 2 + kAleatoireMin) return false;
  resultat = QByteArray(reinterpret_cast<const char*>(em + separateur + 1), static_cast<qsizetype>(k - separateur - 1));
  return true;
}

IPtr<IChiffreur> CreerChiffreurRsa(const uint32_t* exposantPublic, const uint32_t* exposantPrive,
                                   const uint32_t* module, int32_t n) {
  if (n < 1 || !exposantPublic || !module || LongueurSignificative(module, n) == 0) throw ExceptionEchecChiffrement();
  return IPtr<IChiffreur>(Creer<TChiffreurEntiersRsa>(exposantPublic, exposantPrive, module, n));
}

}  // namespace orvane
