// The cipher and digest classes, and the ciphers of the client-server link,
// against the cryptographic library called directly, over 1 MiB: what the
// interface, the per-thread algorithm cache and the per-call vector reset
// cost. The public RSA operation on our own limbs beside the library's
// exponentiation; wrapping a key (the public operation with its padding)
// beside the library's own encryption with the key set once; the private
// one (unwrapping a key) beside the library's own decryption with the same
// key, side by side.
#include "bench/paire.h"
#include "foundation/crypto/chiffreur_rsa.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/crypto/grands_entiers.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace orvane;

constexpr qsizetype kMio = 1 << 20;

QByteArray Donnees() {
  QByteArray d(kMio, Qt::Uninitialized);
  for (qsizetype i = 0; i < d.size(); ++i) d[i] = static_cast<char>(i * 131 + (i >> 9));
  return d;
}

void AES256ParLesClasses(benchmark::State& state) {
  const QByteArray donnees = Donnees();
  IPtr<IChiffreur> aes = CreerChiffreurAES(QByteArray(32, 'k'), QByteArray(16, 'v'));
  for (auto _ : state) benchmark::DoNotOptimize(aes->Chiffrer(donnees));
  state.SetBytesProcessed(state.iterations() * kMio);
}
BENCHMARK(AES256ParLesClasses);

// AES-CBC called directly, for the algorithm and key length given.
void AESParEVP(benchmark::State& state, const char* nomAlgorithme, int longueurCle) {
  const QByteArray donnees = Donnees();
  const QByteArray cle(longueurCle, 'k'), vecteur(16, 'v');
  EVP_CIPHER* algorithme = EVP_CIPHER_fetch(nullptr, nomAlgorithme, nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  QByteArray sortie(kMio + 16, Qt::Uninitialized);
  for (auto _ : state) {
    int n = 0, fin = 0;
    EVP_EncryptInit_ex2(ctx, algorithme, reinterpret_cast<const unsigned char*>(cle.constData()),
                        reinterpret_cast<const unsigned char*>(vecteur.constData()), nullptr);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(sortie.data()), &n,
                      reinterpret_cast<const unsigned char*>(donnees.constData()), static_cast<int>(kMio));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(sortie.data()) + n, &fin);
    benchmark::DoNotOptimize(sortie.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(algorithme);
  state.SetBytesProcessed(state.iterations() * kMio);
}
BENCHMARK_CAPTURE(AESParEVP, AES256, "AES-256-CBC", 32);
BENCHMARK_CAPTURE(AESParEVP, AES128, "AES-128-CBC", 16);

// The ciphers of the client-server link: the default one (AES-128) and the
// one derived from a shared secret (AES-256), against the direct calls above.
void ChiffreurLien(benchmark::State& state, bool depuisSecret) {
  const QByteArray donnees = Donnees();
  IPtr<IChiffreur> lien =
      depuisSecret ? ChiffreurLienDepuisSecret(QByteArray("secret partagé")) : ChiffreurLienParDefaut();
  for (auto _ : state) benchmark::DoNotOptimize(lien->Chiffrer(donnees));
  state.SetBytesProcessed(state.iterations() * kMio);
}
BENCHMARK_CAPTURE(ChiffreurLien, ParDefaut, false);
BENCHMARK_CAPTURE(ChiffreurLien, DepuisSecret, true);

void SHA256ParLesClasses(benchmark::State& state) {
  const QByteArray donnees = Donnees();
  for (auto _ : state) benchmark::DoNotOptimize(EmpreinteSha256DeOctets(donnees));
  state.SetBytesProcessed(state.iterations() * kMio);
}
BENCHMARK(SHA256ParLesClasses);

void SHA256ParEVP(benchmark::State& state) {
  const QByteArray donnees = Donnees();
  unsigned char sortie[32];
  for (auto _ : state) {
    EVP_Digest(donnees.constData(), static_cast<size_t>(kMio), sortie, nullptr, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(sortie);
  }
  state.SetBytesProcessed(state.iterations() * kMio);
}
BENCHMARK(SHA256ParEVP);

// A 2048-bit key (exponent 65537), as limbs and as the library's key.
struct CleRsa {
  std::vector<uint32_t> module = std::vector<uint32_t>(64), exposant = std::vector<uint32_t>(64),
                        prive = std::vector<uint32_t>(64), base = std::vector<uint32_t>(64);
  EVP_PKEY* cle = EVP_RSA_gen(2048);
  CleRsa() {
    const auto lire = [this](const char* nom, std::vector<uint32_t>& mots) {
      BIGNUM* x = nullptr;
      EVP_PKEY_get_bn_param(cle, nom, &x);
      BN_bn2lebinpad(x, reinterpret_cast<unsigned char*>(mots.data()), 256);
      BN_clear_free(x);
    };
    lire(OSSL_PKEY_PARAM_RSA_N, module);
    lire(OSSL_PKEY_PARAM_RSA_E, exposant);
    lire(OSSL_PKEY_PARAM_RSA_D, prive);
    base = module;
    base[63] >>= 1;
  }
};

const CleRsa& Cle() {
  static const CleRsa cle;
  return cle;
}

// The public operation (exponent 65537) on our own limbs beside the
// library's BN_mod_exp with a context made once.
void RSAPubliqueContreBN(benchmark::State& state) {
  const CleRsa& c = Cle();
  const auto bn = [](const std::vector<uint32_t>& x) {
    return BN_lebin2bn(reinterpret_cast<const unsigned char*>(x.data()), 256, nullptr);
  };
  BIGNUM *b = bn(c.base), *e = bn(c.exposant), *m = bn(c.module), *r = BN_new();
  BN_CTX* ctx = BN_CTX_new();
  std::vector<uint32_t> mots(64);
  orvane::bench::MesurerPaire(
      state,
      [&] {
        PuissanceModulaire(c.base.data(), c.exposant.data(), c.module.data(), mots.data(), 64);
        benchmark::DoNotOptimize(mots.data());
      },
      [&] {
        BN_mod_exp(r, b, e, m, ctx);
        benchmark::DoNotOptimize(r);
      });
  BN_CTX_free(ctx);
  for (BIGNUM* x : {b, e, m, r}) BN_free(x);
}
BENCHMARK(RSAPubliqueContreBN)->Unit(benchmark::kMicrosecond);

// Wrapping a 48-byte key and vector: the cipher of the secured stream
// beside the library's PKCS #1 v1.5 encryption on a context made and set
// once (the padding's random bytes on both sides).
void RSAPubliqueChiffrement(benchmark::State& state) {
  const CleRsa& c = Cle();
  IPtr<IChiffreur> rsa = CreerChiffreurRsa(c.exposant.data(), c.prive.data(), c.module.data(), 64);
  const QByteArray clair(48, 'k');
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, c.cle, nullptr);
  EVP_PKEY_encrypt_init(ctx);
  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
  if (rsa->Dechiffrer(rsa->Chiffrer(clair)) != clair) state.SkipWithError("the cipher does not give the text back");
  orvane::bench::MesurerPaire(
      state, [&] { benchmark::DoNotOptimize(rsa->Chiffrer(clair)); },
      [&] {
        unsigned char sortie[256];
        size_t longueur = sizeof sortie;
        EVP_PKEY_encrypt(ctx, sortie, &longueur, reinterpret_cast<const unsigned char*>(clair.constData()),
                         static_cast<size_t>(clair.size()));
        benchmark::DoNotOptimize(sortie);
      });
  EVP_PKEY_CTX_free(ctx);
}
BENCHMARK(RSAPubliqueChiffrement)->Unit(benchmark::kMicrosecond);

// Unwrapping a 48-byte key and vector: the cipher of the secured stream
// beside the library's PKCS #1 v1.5 decryption on a context made once.
void RSAPriveeDechiffrement(benchmark::State& state) {
  const CleRsa& c = Cle();
  IPtr<IChiffreur> rsa = CreerChiffreurRsa(c.exposant.data(), c.prive.data(), c.module.data(), 64);
  const QByteArray clair(48, 'k');
  const QByteArray bloc = rsa->Chiffrer(clair);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, c.cle, nullptr);
  EVP_PKEY_decrypt_init(ctx);
  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
  if (rsa->Dechiffrer(bloc) != clair) state.SkipWithError("the cipher does not give the text back");
  orvane::bench::MesurerPaire(
      state, [&] { benchmark::DoNotOptimize(rsa->Dechiffrer(bloc)); },
      [&] {
        unsigned char sortie[256];
        size_t longueur = sizeof sortie;
        EVP_PKEY_decrypt(ctx, sortie, &longueur, reinterpret_cast<const unsigned char*>(bloc.constData()),
                         static_cast<size_t>(bloc.size()));
        benchmark::DoNotOptimize(sortie);
      });
  EVP_PKEY_CTX_free(ctx);
}
BENCHMARK(RSAPriveeDechiffrement)->Unit(benchmark::kMicrosecond);

}  // namespace
