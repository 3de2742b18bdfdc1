#include "serialisation/formatters/flux_binaire_securise.h"

#include "foundation/crypto/chiffreur_rsa.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/crypto/exception_chiffrement.h"
#include "foundation/text/flux_texte.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/textes_formateurs.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace orvane {

namespace {

constexpr qsizetype kTailleCle = 16;
constexpr qsizetype kTailleVecteur = 16;
constexpr qsizetype kTailleControle = 16;  // MD5 of key and vector
// 16 + 16 + 16 = 48 bytes; a longer block is accepted and its further bytes are not looked at.
constexpr qsizetype kTailleBlocCleMin = kTailleCle + kTailleVecteur + kTailleControle;
// Decompression goes through a buffer of this size.
constexpr int kTailleTamponDecompression = 1 << 20;
// A PEM key of 2048 bits takes under 2 KiB; anything far larger is not one.
constexpr qint64 kTailleFichierCleMax = 64 * 1024;

// The bytes are overwritten before the release, since clear alone would leave them in freed
// memory. data() detaches a shared array, so the wipe reaches the bytes only when this array is
// their sole holder.
void Effacer(QByteArray& octets) {
  if (!octets.isEmpty()) OPENSSL_cleanse(octets.data(), static_cast<size_t>(octets.size()));
  octets.clear();
}

// Wipes a byte array when it goes out of scope.
class OctetsSecrets {
 public:
  // Keeps a reference: declare it after the array, so that it is destroyed first.
  explicit OctetsSecrets(QByteArray& octets) : octets_(octets) {}
  ~OctetsSecrets() { Effacer(octets_); }
  OctetsSecrets(const OctetsSecrets&) = delete;
  OctetsSecrets& operator=(const OctetsSecrets&) = delete;

 private:
  QByteArray& octets_;
};

// zlib may leave its message null; its general text for the code is then used.
[[noreturn]] void ErreurZlib(int code, const char* message) {
  throw EErreurDecompression(QString::fromUtf8(message ? message : zError(code)));
}

// The zlib stream (header and deflate data) inflated; a content longer than
// tailleMax raises the read error before it is held in memory.
QByteArray Decompresser(const QByteArray& compresse, int64_t tailleMax) {
  // The zeroed structure gives inflateInit what it reads: no input yet and null allocators, which
  // select zlib's own.
  z_stream z{};
  const int init = inflateInit(&z);
  if (init != Z_OK) ErreurZlib(init, z.msg);
  // Declared once inflateInit has succeeded, so the state is released on return and on each throw
  // below.
  struct Fin {
    z_stream& z;
    ~Fin() { inflateEnd(&z); }
  } fin{z};

  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compresse.constData()));
  z.avail_in = static_cast<uInt>(compresse.size());
  std::vector<char> tampon(kTailleTamponDecompression);
  QByteArray resultat;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(tampon.data());
    z.avail_out = kTailleTamponDecompression;
    const int code = inflate(&z, Z_NO_FLUSH);
    // Z_BUF_ERROR is let through to the test at the end of the loop. A stream asking for a preset
    // dictionary is refused here.
    if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) ErreurZlib(code, z.msg);
    const qsizetype produits = kTailleTamponDecompression - static_cast<qsizetype>(z.avail_out);
    // Tested before the append, so the result never exceeds the cap; a content of exactly
    // tailleMax bytes passes. With a cap of 64 MiB, the 65th full buffer raises.
    if (resultat.size() + produits > tailleMax) throw EReadError(SFluxErreurLecture);
    resultat.append(tampon.data(), produits);
    // Bytes after the end of the zlib stream are ignored.
    if (code == Z_STREAM_END) return resultat;
    // No progress with a whole free buffer: the input ended before the stream.
    if (code == Z_BUF_ERROR) ErreurZlib(Z_BUF_ERROR, z.msg);
  }
}

struct LibererBio {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct LibererCle {
  void operator()(EVP_PKEY* c) const { EVP_PKEY_free(c); }
};
// Clears the number before freeing it, because the private exponent passes through here.
struct LibererBn {
  void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, LibererBn>;

// Keys protected by a password are refused rather than prompted for.
int SansMotDePasse(char*, int, int, void*) { return 0; }

// The limbs of the key's parameter, or false when it does not fit.
bool LireMots(const EVP_PKEY* cle, const char* nom, std::vector<uint32_t>& mots) {
  // A null pointer makes OpenSSL allocate the number, which the caller must then free.
  BIGNUM* b = nullptr;
  if (EVP_PKEY_get_bn_param(cle, nom, &b) != 1) return false;
  Bn valeur(b);
  mots.assign(TFluxSecuriseDechiffrement::NombreMotsCleOrvane, 0);
  const int taille = 4 * TFluxSecuriseDechiffrement::NombreMotsCleOrvane;
  // Padded with zeros to 256 bytes, least significant first, so limb 0 is the lowest: an exponent
  // of 65537 gives 65537 then 63 zero limbs. A number too large returns -1, hence false.
  return BN_bn2lebinpad(valeur.get(), reinterpret_cast<unsigned char*>(mots.data()), taille) == taille;
}

void EffacerMots(std::vector<uint32_t>& mots) {
  if (!mots.empty()) OPENSSL_cleanse(mots.data(), mots.size() * sizeof(uint32_t));
}

// Guards ReglageFichierCle, which must be touched only while this is held. Both are local statics,
// built on first use whatever the order of static initialisation.
QMutex& VerrouReglage() {
  static QMutex verrou;
  return verrou;
}

QString& ReglageFichierCle() {
  static QString chemin;
  return chemin;
}

}  // namespace

std::unique_ptr<TFluxSecuriseDechiffrement> TFluxSecuriseDechiffrement::CreateChiffreurOrvane() {
  // The default constructor is private, out of reach of make_unique.
  std::unique_ptr<TFluxSecuriseDechiffrement> lecteur(new TFluxSecuriseDechiffrement());
  lecteur->FChiffreurAsymetriqueOrvane = true;
  return lecteur;
}

// The program's key flag stays false, so a null cipher given here makes RenouvelerCle raise
// instead of loading the key file.
TFluxSecuriseDechiffrement::TFluxSecuriseDechiffrement(IPtr<IChiffreur> chiffreurCles)
    : FChiffreurCles(std::move(chiffreurCles)) {}

TFluxSecuriseDechiffrement::~TFluxSecuriseDechiffrement() { EffacerCache(); }

// The wrapped key is no secret, as it comes from the stream, and is just cleared. FChiffreur is
// left as it is; RenouvelerCle replaces it right after.
void TFluxSecuriseDechiffrement::EffacerCache() {
  Effacer(FCacheCleAES.CleAES);
  Effacer(FCacheCleAES.VecteurInitialisation);
  FCacheCleAES.CleChiffree.clear();
}

void TFluxSecuriseDechiffrement::RenouvelerCle(const QByteArray& cleChiffree) {
  // Loaded once per reader. If loading raises, the member stays null and the next stream tries
  // again.
  if (!FChiffreurCles && FChiffreurAsymetriqueOrvane) FChiffreurCles = ChargerCleOrvane(FichierCleOrvane());
  if (!FChiffreurCles) throw ExceptionEchecChiffrement();

  QByteArray bloc = FChiffreurCles->Dechiffrer(cleChiffree);
  OctetsSecrets effacerBloc(bloc);
  // Must come before the digest and comparison below, which read the first 48 bytes without a test
  // of their own.
  if (bloc.size() < kTailleBlocCleMin) throw ExceptionEchecChiffrement();
  const TypeEmpreinteMd5 controle = EmpreinteMd5(bloc.constData(), kTailleCle + kTailleVecteur);
  if (std::memcmp(controle.data(), bloc.constData() + kTailleCle + kTailleVecteur, kTailleControle) != 0)
    throw EExceptionChiffrement(SControleBlocRsaErrone);

  // Both are copies, so they survive the wiping of the block at the end of the method.
  QByteArray cle = bloc.left(kTailleCle);
  QByteArray vecteur = bloc.mid(kTailleCle, kTailleVecteur);
  IPtr<IChiffreur> chiffreur = CreerChiffreurAES(cle, vecteur);

  // Everything is checked and built: the cache changes as a whole.
  EffacerCache();
  FCacheCleAES.CleAES = std::move(cle);
  FCacheCleAES.VecteurInitialisation = std::move(vecteur);
  FCacheCleAES.CleChiffree = cleChiffree;
  // Goes with the cache: DechiffrerFlux compares the wrapped key alone, then trusts this cipher to
  // match it.
  FChiffreur = std::move(chiffreur);
}

std::unique_ptr<QBuffer> TFluxSecuriseDechiffrement::DechiffrerFlux(QIODevice& flux) {
  IPtr<IBinaryFormatter> formateur = Creer<TBinaryFormatter>(&flux);

  const int32_t version = formateur->LireInteger();
  // Versions 0 and 1 are read in the same way.
  if (version < 0 || version > VersionMax) throw EExceptionChiffrement(SFluxSecuriseVersionInconnue, {version});

  const QByteArray cleChiffree = formateur->LireOctets();
  // An empty cache never matches, not even an empty wrapped key.
  if (!FChiffreur || cleChiffree != FCacheCleAES.CleChiffree) RenouvelerCle(cleChiffree);

  const bool compresse = formateur->LireBooleen();
  const QByteArray contenuChiffre = formateur->LireOctets();
  QByteArray clair = FChiffreur->Dechiffrer(contenuChiffre);
  // The cap bears on inflated content only; uncompressed content is already bounded by the bytes
  // read.
  if (compresse) clair = Decompresser(clair, FTailleMaxContenu);

  auto resultat = std::make_unique<QBuffer>();
  resultat->setData(clair);
  // Drops the second reference to the shared bytes, so a later write to the buffer need not copy
  // them.
  clair.clear();
  resultat->open(QIODevice::ReadWrite);

  // Read after deciphering, so that errors come in field order. On a mismatch the buffer is
  // destroyed and the caller gets no content.
  const TypeEmpreinteSha256 attendue = EmpreinteSha256DepuisHexa(formateur->LireChaine());
  if (EmpreintesSha256Differentes(EmpreinteSha256DeFlux(*resultat), attendue))
    throw EExceptionChiffrement(SDechiffrementContenuErrone);
  return resultat;
}

std::unique_ptr<QBuffer> TFluxSecuriseDechiffrement::DechiffrerDepuisFichier(const QString& fichierParam) {
  QBuffer memoire;
  {
    TFichierTexte fichier(fichierParam, QIODevice::ReadOnly);
    const qint64 taille = fichier.size();
    QByteArray octets = fichier.readAll();
    // A file that yields fewer or more bytes than its announced size is refused whole.
    if (octets.size() != taille) throw EReadError(SFluxErreurLecture);
    memoire.setData(octets);
  }
  memoire.open(QIODevice::ReadOnly);
  return DechiffrerFlux(memoire);
}

QString TFluxSecuriseDechiffrement::FichierCleOrvane() {
  const QString surcharge = qEnvironmentVariable(kVariableFichierCleOrvane);
  if (!surcharge.isEmpty()) return surcharge;
  {
    QMutexLocker verrou(&VerrouReglage());
    // The copy returned is made while the lock is still held.
    if (!ReglageFichierCle().isEmpty()) return ReglageFichierCle();
  }
  return plateforme::DossierConfigurationUtilisateur() + u'/' + QString::fromUtf16(plateforme::kDossierFabricant) +
         u"/cle_flux_securise.pem"_qs;
}

// A reader that has already loaded its key keeps it; the new path serves later loads.
void TFluxSecuriseDechiffrement::SetFichierCleOrvane(const QString& chemin) {
  QMutexLocker verrou(&VerrouReglage());
  ReglageFichierCle() = chemin;
}

IPtr<IChiffreur> TFluxSecuriseDechiffrement::ChargerCleOrvane(const QString& chemin) {
  const QFileInfo infos(chemin);
  if (!infos.isFile()) throw EExceptionChiffrement(SFichierCleIllisible, {chemin});
  constexpr QFileDevice::Permissions kAutres = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
  // One such right is enough to refuse: mode 0640 fails, 0600 passes.
  if (infos.permissions() & kAutres) throw EExceptionChiffrement(SFichierCleAccessible, {chemin});

  QFile fichier(chemin);
  if (infos.size() > kTailleFichierCleMax || !fichier.open(QIODevice::ReadOnly))
    throw EExceptionChiffrement(SFichierCleIllisible, {chemin});
  // Bounded again, in case the file has grown since its size was taken.
  QByteArray pem = fichier.read(kTailleFichierCleMax);
  OctetsSecrets effacerPem(pem);
  fichier.close();

  // The BIO reads the bytes in place without copying, so pem must outlive it; the order of
  // declaration sees to that.
  std::unique_ptr<BIO, LibererBio> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
  std::unique_ptr<EVP_PKEY, LibererCle> cle(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, SansMotDePasse, nullptr)
                                                : nullptr);
  OublierErreursCrypto();

  std::vector<uint32_t> module, publique, privee;
  // Wipes the private exponent on each way out, including a partial read of the parameters.
  struct Effaceur {
    std::vector<uint32_t>& mots;
    ~Effaceur() { EffacerMots(mots); }
  } effacerPrivee{privee};
  // The tests stop at the first failure, so the key is known to be present and RSA before its
  // parameters are asked for. The size must be exactly 32 * 64 = 2048 bits.
  const bool valide =
      cle && EVP_PKEY_is_a(cle.get(), "RSA") && EVP_PKEY_get_bits(cle.get()) == 32 * NombreMotsCleOrvane &&
      LireMots(cle.get(), OSSL_PKEY_PARAM_RSA_N, module) && LireMots(cle.get(), OSSL_PKEY_PARAM_RSA_E, publique) &&
      LireMots(cle.get(), OSSL_PKEY_PARAM_RSA_D, privee);
  OublierErreursCrypto();
  if (!valide) throw EExceptionChiffrement(SFichierCleIllisible, {chemin});
  return CreerChiffreurRsa(publique.data(), privee.data(), module.data(), NombreMotsCleOrvane);
}

}  // namespace orvane
