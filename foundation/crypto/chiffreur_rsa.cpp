#include "foundation/crypto/chiffreur_rsa.h"

#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/crypto/exception_chiffrement.h"
#include "foundation/crypto/grands_entiers.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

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
using BnCtx = std::unique_ptr<BN_CTX, LibererBnCtx>;

Bn BnDepuisMots(const uint32_t* x, int32_t n) {
  return Bn(BN_lebin2bn(reinterpret_cast<const unsigned char*>(x), 4 * n, nullptr));
}

// r = base^exposant mod module in constant time, through the library. False
// when the library cannot (an even modulus, or a failure).
bool ExponentiationPrivee(const uint32_t* base, const uint32_t* exposant, const uint32_t* module, uint32_t* r,
                          int32_t n) {
  BnCtx contexte(BN_CTX_secure_new());
  Bn b = BnDepuisMots(base, n);
  Bn e = BnDepuisMots(exposant, n);
  Bn m = BnDepuisMots(module, n);
  Bn resultat(BN_new());
  if (!contexte || !b || !e || !m || !resultat || !BN_is_odd(m.get())) return false;
  BN_set_flags(e.get(), BN_FLG_CONSTTIME);
  if (BN_mod_exp_mont_consttime(resultat.get(), b.get(), e.get(), m.get(), contexte.get(), nullptr) != 1) return false;
  return BN_bn2lebinpad(resultat.get(), reinterpret_cast<unsigned char*>(r), 4 * n) == 4 * n;
}

// The prime factors p and q of the modulus, found from the exponents: with
// e·d - 1 = 2^t·r (r odd), for a base g, g^r squared up to t times reaches
// 1 through a square root of 1 other than ±1, whose gcd with n minus one
// is a factor. Half the bases at least succeed for a true key; a key whose
// exponents do not match fails at the first base, whatever it is.
bool Factoriser(const BIGNUM* n, const BIGNUM* e, const BIGNUM* d, Bn& p, Bn& q) {
  BnCtx ctx(BN_CTX_secure_new());
  Bn k(BN_secure_new());
  Bn r(BN_secure_new());
  Bn un(BN_new());
  Bn nMoinsUn(BN_new());
  Bn g(BN_new());
  Bn y(BN_secure_new());
  Bn x(BN_secure_new());
  if (!ctx || !k || !r || !un || !nMoinsUn || !g || !y || !x) return false;
  if (!BN_mul(k.get(), e, d, ctx.get()) || !BN_sub_word(k.get(), 1) || BN_is_zero(k.get()) || BN_is_odd(k.get()) ||
      !BN_one(un.get()) || !BN_sub(nMoinsUn.get(), n, un.get()))
    return false;
  int t = 0;
  while (!BN_is_bit_set(k.get(), t)) ++t;
  if (!BN_rshift(r.get(), k.get(), t)) return false;
  for (BN_ULONG base = 2; base < 200; ++base) {
    if (!BN_set_word(g.get(), base) || !BN_mod_exp(y.get(), g.get(), r.get(), n, ctx.get())) return false;
    if (base == 2) {
      // g^(e·d - 1) must be 1 for exponents that match.
      if (!BN_copy(x.get(), y.get())) return false;
      for (int i = 0; i < t; ++i)
        if (!BN_mod_sqr(x.get(), x.get(), n, ctx.get())) return false;
      if (!BN_is_one(x.get())) return false;
    }
    if (BN_is_one(y.get()) || BN_cmp(y.get(), nMoinsUn.get()) == 0) continue;
    for (int i = 0; i < t; ++i) {
      if (!BN_mod_sqr(x.get(), y.get(), n, ctx.get())) return false;
      if (BN_is_one(x.get())) {
        p.reset(BN_secure_new());
        q.reset(BN_secure_new());
        Bn reste(BN_new());
        if (!p || !q || !reste || !BN_sub_word(y.get(), 1) || !BN_gcd(p.get(), y.get(), n, ctx.get()) ||
            !BN_div(q.get(), reste.get(), n, p.get(), ctx.get()))
          return false;
        return BN_is_zero(reste.get()) && !BN_is_one(p.get()) && !BN_is_one(q.get());
      }
      if (BN_cmp(x.get(), nMoinsUn.get()) == 0) break;
      if (!BN_copy(y.get(), x.get())) return false;
    }
  }
  return false;
}

// Constant-time helpers over bytes and small indexes: all ones when the
// condition holds, else zero, without a branch on the values.
uint32_t MasqueNul(uint32_t octet) { return 0u - ((octet - 1u) >> 31); }  // octet < 2^31
uint32_t MasqueEgal(uint32_t a, uint32_t b) { return MasqueNul(a ^ b); }
uint32_t MasqueSuperieurOuEgal(uint32_t a, uint32_t b) { return ((a - b) >> 31) - 1u; }  // a, b < 2^31
uint32_t Choisir(uint32_t masque, uint32_t siVrai, uint32_t siFaux) { return (masque & siVrai) | (~masque & siFaux); }

// Checks a deciphered block 00 02, at least 8 non-zero bytes, 00, data, in
// constant time; the position of the data in debut.
bool DonneesDuBloc(const uint8_t* em, uint32_t k, uint32_t& debut) {
  uint32_t bon = MasqueEgal(em[0], 0) & MasqueEgal(em[1], 2);
  uint32_t chercher = ~0u;
  uint32_t separateur = 0;
  for (uint32_t i = 2; i < k; ++i) {
    const uint32_t nul = MasqueNul(em[i]);
    separateur = Choisir(chercher & nul, i, separateur);
    chercher &= ~nul;
  }
  bon &= ~chercher;
  bon &= MasqueSuperieurOuEgal(separateur, 2 + kAleatoireMin);
  debut = separateur + 1;
  return bon != 0;
}

// Random bytes none of which is zero; zeros are drawn again, so every
// non-zero value is equally likely.
void OctetsAleatoiresNonNuls(uint8_t* octets, size_t nombre) {
  GenererOctetsAleatoires(octets, nombre);
  for (size_t i = 0; i < nombre; ++i)
    while (octets[i] == 0) GenererOctetsAleatoires(&octets[i], 1);
}

}  // namespace

struct TChiffreurEntiersRsa::TClePrivee {
  EVP_PKEY* cle = nullptr;
  EVP_PKEY_CTX* contexte = nullptr;
  ~TClePrivee() {
    EVP_PKEY_CTX_free(contexte);
    EVP_PKEY_free(cle);
  }

  // The key with its factors, ready to decipher raw blocks; nil when the
  // factors cannot be found or the library refuses the key.
  static std::unique_ptr<TClePrivee> Creer(const uint32_t* e, const uint32_t* d, const uint32_t* m, int32_t n) {
    Bn bnN = BnDepuisMots(m, n);
    Bn bnE = BnDepuisMots(e, n);
    Bn bnD(BN_secure_new());
    if (bnD) BN_lebin2bn(reinterpret_cast<const unsigned char*>(d), 4 * n, bnD.get());
    Bn p;
    Bn q;
    if (!bnN || !bnE || !bnD || !BN_is_odd(bnN.get()) || !Factoriser(bnN.get(), bnE.get(), bnD.get(), p, q))
      return nullptr;
    BnCtx ctx(BN_CTX_secure_new());
    Bn dp(BN_secure_new());
    Bn dq(BN_secure_new());
    Bn qInv(BN_secure_new());
    Bn pMoinsUn(BN_secure_new());
    Bn qMoinsUn(BN_secure_new());
    if (!ctx || !dp || !dq || !qInv || !pMoinsUn || !qMoinsUn || !BN_sub(pMoinsUn.get(), p.get(), BN_value_one()) ||
        !BN_sub(qMoinsUn.get(), q.get(), BN_value_one()) || !BN_mod(dp.get(), bnD.get(), pMoinsUn.get(), ctx.get()) ||
        !BN_mod(dq.get(), bnD.get(), qMoinsUn.get(), ctx.get()) ||
        !BN_mod_inverse(qInv.get(), q.get(), p.get(), ctx.get()))
      return nullptr;

    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(), &OSSL_PARAM_BLD_free);
    if (!bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, bnN.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, bnE.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_D, bnD.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, p.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, q.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, dp.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, dq.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, qInv.get()))
      return nullptr;
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> parametres(OSSL_PARAM_BLD_to_param(bld.get()),
                                                                       &OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> fabrique(
        EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), &EVP_PKEY_CTX_free);
    auto cle = std::make_unique<TClePrivee>();
    if (!parametres || !fabrique || EVP_PKEY_fromdata_init(fabrique.get()) != 1 ||
        EVP_PKEY_fromdata(fabrique.get(), &cle->cle, EVP_PKEY_KEYPAIR, parametres.get()) != 1)
      return nullptr;
    cle->contexte = EVP_PKEY_CTX_new_from_pkey(nullptr, cle->cle, nullptr);
    if (!cle->contexte || EVP_PKEY_decrypt_init(cle->contexte) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(cle->contexte, RSA_NO_PADDING) != 1)
      return nullptr;
    return cle;
  }

  // The raw private operation of a block of k bytes, big-endian both ways.
  bool Dechiffrer(const uint8_t* bloc, uint8_t* sortie, size_t k) const {
    size_t longueur = k;
    return EVP_PKEY_decrypt(contexte, sortie, &longueur, bloc, k) == 1 && longueur == k;
  }
};

TChiffreurEntiersRsa::TChiffreurEntiersRsa(const uint32_t* exposantPublic, const uint32_t* exposantPrive,
                                           const uint32_t* module, int32_t n)
    : FExposantPublic(exposantPublic, exposantPublic + n), FModule(module, module + n), FNombreMots(n) {
  if (exposantPrive) {
    FExposantPrive.assign(exposantPrive, exposantPrive + n);
    FClePrivee = TClePrivee::Creer(exposantPublic, exposantPrive, module, n);
    OublierErreursCrypto();
  }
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

  EntierSecret bloc(FNombreMots);
  uint8_t* em = bloc.octets();
  // A block not below the modulus is refused by the library's decryption:
  // the exponentiation reduces it first, as it always did.
  if (!FClePrivee || !FClePrivee->Dechiffrer(chiffre.octets(), em, k)) {
    OublierErreursCrypto();
    InverserOctetsEntier(chiffre.octets(), FNombreMots);
    if (!ExponentiationPrivee(chiffre.mots(), FExposantPrive.data(), FModule.data(), bloc.mots(), FNombreMots)) {
      OublierErreursCrypto();
      PuissanceModulaire(chiffre.mots(), FExposantPrive.data(), FModule.data(), bloc.mots(), FNombreMots);
    }
    InverserOctetsEntier(em, FNombreMots);
  }

  uint32_t debut = 0;
  if (k < kRembourrageMin || !DonneesDuBloc(em, k, debut)) return false;
  resultat = QByteArray(reinterpret_cast<const char*>(em + debut), static_cast<qsizetype>(k - debut));
  return true;
}

IPtr<IChiffreur> CreerChiffreurRsa(const uint32_t* exposantPublic, const uint32_t* exposantPrive,
                                   const uint32_t* module, int32_t n) {
  if (n < 1 || !exposantPublic || !module || LongueurSignificative(module, n) == 0) throw ExceptionEchecChiffrement();
  return IPtr<IChiffreur>(Creer<TChiffreurEntiersRsa>(exposantPublic, exposantPrive, module, n));
}

}  // namespace orvane
