// Test helpers: limb arrays to and from the cryptographic library's big
// numbers, random limb arrays and RSA keys generated for the test run.
#pragma once

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace orvane::test {

using Mots = std::vector<uint32_t>;

struct LibererBn {
  void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, LibererBn>;

inline Bn VersBn(const Mots& x) {
  return Bn(BN_lebin2bn(reinterpret_cast<const unsigned char*>(x.data()), static_cast<int>(4 * x.size()), nullptr));
}

inline Mots DepuisBn(const BIGNUM* b, size_t n) {
  Mots x(n, 0);
  EXPECT_EQ(BN_bn2lebinpad(b, reinterpret_cast<unsigned char*>(x.data()), static_cast<int>(4 * n)),
            static_cast<int>(4 * n));
  return x;
}

// n limbs of which the low `significatifs` are random, the top one of them
// non-zero.
inline Mots MotsAleatoires(std::mt19937& alea, size_t n, size_t significatifs) {
  Mots x(n, 0);
  for (size_t i = 0; i < significatifs; ++i) x[i] = alea();
  if (significatifs > 0 && x[significatifs - 1] == 0) x[significatifs - 1] = 1;
  return x;
}

struct LibererCle {
  void operator()(EVP_PKEY* c) const { EVP_PKEY_free(c); }
};
using Cle = std::unique_ptr<EVP_PKEY, LibererCle>;

// An RSA key of 32·n bits made by the library, and its numbers as n limbs.
struct CleRsa {
  Cle cle;
  Mots module, publique, privee;
};

inline CleRsa GenererCleRsa(size_t n) {
  CleRsa r;
  r.cle.reset(EVP_RSA_gen(static_cast<unsigned>(32 * n)));
  EXPECT_NE(r.cle, nullptr);
  for (auto [nom, cible] : {std::pair{OSSL_PKEY_PARAM_RSA_N, &r.module}, std::pair{OSSL_PKEY_PARAM_RSA_E, &r.publique},
                            std::pair{OSSL_PKEY_PARAM_RSA_D, &r.privee}}) {
    BIGNUM* b = nullptr;
    EXPECT_EQ(EVP_PKEY_get_bn_param(r.cle.get(), nom, &b), 1);
    *cible = DepuisBn(b, n);
    BN_clear_free(b);
  }
  return r;
}

}  // namespace orvane::test
