// Secured binary streams come from servers as files. Two kinds of input:
// raw bytes read as a stream by a fresh reader, and hostile content inside a
// well-formed envelope (a key wrapped with the run's own key pair, already in
// the reader's cache), so that decipherment, decompression and the digest
// check see arbitrary bytes. Each read gives the clear content or raises an
// orvane::Exception, never crashes or allocates beyond the content cap; an
// uncompressed content with its right digest always reads back unchanged.
#include "foundation/base/exceptions.h"
#include "foundation/crypto/chiffreur_rsa.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/empreintes.h"
#include "serialisation/formatters/flux_binaire_securise.h"
#include "serialisation/formatters/formateur_binaire.h"

#include <QBuffer>
#include <QByteArray>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::fuzz {
namespace {

constexpr int32_t kMots = TFluxSecuriseDechiffrement::NombreMotsCleOrvane;
// A small cap, so that short inputs can reach it.
constexpr int64_t kTailleMaxContenu = 64 * 1024;

// Allocations while one input is read: none may exceed this many bytes.
size_t g_allocationMax = 0;

void SurAllocation(const volatile void* /*adresse*/, size_t taille) {
  if (g_allocationMax != 0 && taille > g_allocationMax) __builtin_trap();
}
void SurLiberation(const volatile void* /*adresse*/) {}

std::vector<uint32_t> Mots(EVP_PKEY* cle, const char* nom) {
  BIGNUM* b = nullptr;
  if (EVP_PKEY_get_bn_param(cle, nom, &b) != 1) __builtin_trap();
  std::vector<uint32_t> mots(kMots, 0);
  if (BN_bn2lebinpad(b, reinterpret_cast<unsigned char*>(mots.data()), 4 * kMots) != 4 * kMots) __builtin_trap();
  BN_clear_free(b);
  return mots;
}

QByteArray Serialiser(int32_t version, const QByteArray& cleChiffree, bool compresse, const QByteArray& contenu,
                      const QString& empreinte) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  {
    IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
    f->EcrireInteger(version);
    f->EcrireOctets(cleChiffree);
    f->EcrireBooleen(compresse);
    f->EcrireOctets(contenu);
    f->EcrireChaine(empreinte);
  }
  return tampon.data();
}

// A 2048-bit key pair made for the run, an AES key wrapped with it, and a
// reader whose cache already holds that key.
struct Banc {
  Banc() {
    EVP_PKEY* cle = EVP_RSA_gen(2048);
    if (!cle) __builtin_trap();
    module = Mots(cle, OSSL_PKEY_PARAM_RSA_N);
    publique = Mots(cle, OSSL_PKEY_PARAM_RSA_E);
    privee = Mots(cle, OSSL_PKEY_PARAM_RSA_D);
    EVP_PKEY_free(cle);
    rsa = CreerChiffreurRsa(publique.data(), privee.data(), module.data(), kMots);

    for (int i = 0; i < 16; ++i) {
      cleAes.append(static_cast<char>(i * 7 + 1));
      vecteur.append(static_cast<char>(i * 11 + 3));
    }
    QByteArray bloc = cleAes + vecteur;
    const TypeEmpreinteMd5 md5 = EmpreinteMd5(bloc.constData(), bloc.size());
    bloc.append(reinterpret_cast<const char*>(md5.data()), 16);
    cleChiffree = rsa->Chiffrer(bloc);
    aes = CreerChiffreurAES(cleAes, vecteur);

    amorce = std::make_unique<TFluxSecuriseDechiffrement>(rsa);
    amorce->SetTailleMaxContenu(kTailleMaxContenu);
    QBuffer flux;
    flux.setData(Serialiser(1, cleChiffree, false, aes->Chiffrer(QByteArray()),
                            EmpreinteSha256EnHexa(EmpreinteSha256DeOctets(QByteArray()))));
    flux.open(QIODevice::ReadOnly);
    if (!amorce->DechiffrerFlux(flux)->data().isEmpty()) __builtin_trap();
  }

  std::vector<uint32_t> module, publique, privee;
  IPtr<IChiffreur> rsa;
  QByteArray cleAes, vecteur, cleChiffree;
  IPtr<IChiffreur> aes;
  std::unique_ptr<TFluxSecuriseDechiffrement> amorce;
};

Banc* g_banc = nullptr;

QByteArray Lire(TFluxSecuriseDechiffrement& lecteur, const QByteArray& octets) {
  QBuffer flux;
  flux.setData(octets);
  flux.open(QIODevice::ReadOnly);
  return lecteur.DechiffrerFlux(flux)->data();
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  orvane::fuzz::g_banc = new orvane::fuzz::Banc();
  __sanitizer_install_malloc_and_free_hooks(&orvane::fuzz::SurAllocation, &orvane::fuzz::SurLiberation);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  if (size == 0) return 0;
  fuzz::Banc& banc = *fuzz::g_banc;
  const uint8_t choix = data[0];
  const QByteArray reste(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

  // The content cap, the decompression buffer and a few copies of the input.
  const bool enveloppe = (choix & 1) == 0;
  const bool compresse = (choix & 2) != 0;
  const int32_t version = static_cast<int32_t>((choix >> 2) & 3) - 1;
  // An envelope of uncompressed content with its digest always reads, in a known version.
  const bool saine = enveloppe && !compresse && version >= 0 && version <= TFluxSecuriseDechiffrement::VersionMax;
  fuzz::g_allocationMax = (size_t{1} << 20) + static_cast<size_t>(fuzz::kTailleMaxContenu) + 64 * size + 65536;
  try {
    if (!enveloppe) {
      TFluxSecuriseDechiffrement lecteur(banc.rsa);
      lecteur.SetTailleMaxContenu(fuzz::kTailleMaxContenu);
      (void)fuzz::Lire(lecteur, reste);
    } else {
      const QString empreinte = EmpreinteSha256EnHexa(EmpreinteSha256DeOctets(reste));
      const QByteArray flux =
          fuzz::Serialiser(version, banc.cleChiffree, compresse, banc.aes->Chiffrer(reste), empreinte);
      const QByteArray clair = fuzz::Lire(*banc.amorce, flux);
      if (!compresse && clair != reste) __builtin_trap();
      if (clair.size() > fuzz::kTailleMaxContenu) __builtin_trap();
    }
  } catch (const Exception&) {
    if (saine) __builtin_trap();
  }
  fuzz::g_allocationMax = 0;
  // The envelope's key stays cached whatever failed after it.
  if (banc.amorce->CacheCleAES().CleChiffree != banc.cleChiffree) __builtin_trap();
  return 0;
}
