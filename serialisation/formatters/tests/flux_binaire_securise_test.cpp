#include "serialisation/formatters/flux_binaire_securise.h"

#include "foundation/crypto/chiffreur_rsa.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/crypto/exception_chiffrement.h"
#include "testing/grands_entiers_essai.h"
#include "foundation/text/flux_texte.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <zlib.h>

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace orvane::test {
namespace {

using test::CleRsa;
using test::GenererCleRsa;

const QString kLectureFluxBinaireSecurise = u"Erreur de lecture du flux"_qs;
const QString kEchec = u"Échec de l'opération de chiffrement"_qs;
const QString kControle = u"Contrôle bloc RSA erroné"_qs;
const QString kContenu = u"Déchiffrement contenu erroné"_qs;
const QString kHexa = u"Valeur héxadécimale incorrecte"_qs;

// ---- Writing secured streams, as a server does ----

QByteArray Aleatoires(qsizetype n, uint32_t graine) {
  std::mt19937 alea(graine);
  QByteArray o(n, '\0');
  for (auto& c : o) c = static_cast<char>(alea());
  return o;
}

// Key (16 bytes), vector (16 bytes), MD5 of both.
QByteArray BlocCle(const QByteArray& cle, const QByteArray& vecteur) {
  QByteArray bloc = cle + vecteur;
  const TypeEmpreinteMd5 md5 = EmpreinteMd5(bloc.constData(), bloc.size());
  return bloc + QByteArray(reinterpret_cast<const char*>(md5.data()), 16);
}

QByteArray Zlib(const QByteArray& clair) {
  uLongf taille = compressBound(static_cast<uLong>(clair.size()));
  QByteArray sortie(static_cast<qsizetype>(taille), '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(sortie.data()), &taille,
                      reinterpret_cast<const Bytef*>(clair.constData()), static_cast<uLong>(clair.size()), 6),
            Z_OK);
  sortie.truncate(static_cast<qsizetype>(taille));
  return sortie;
}

// A zlib stream of that many zero bytes, deflated piece by piece so that
// the clear bytes never exist whole.
QByteArray BombeZlib(int64_t zeros) {
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 9), Z_OK);
  const QByteArray morceau(1 << 20, '\0');
  QByteArray sortie;
  std::vector<char> tampon(1 << 16);
  int64_t restants = zeros;
  int code = Z_OK;
  do {
    const auto n = static_cast<uInt>(std::min<int64_t>(restants, morceau.size()));
    restants -= n;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(morceau.constData()));
    z.avail_in = n;
    const int vidage = restants == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(tampon.data());
      z.avail_out = static_cast<uInt>(tampon.size());
      code = deflate(&z, vidage);
      sortie.append(tampon.data(), static_cast<qsizetype>(tampon.size() - z.avail_out));
    } while (z.avail_out == 0);
  } while (restants > 0);
  EXPECT_EQ(code, Z_STREAM_END);
  deflateEnd(&z);
  return sortie;
}

// The five fields; Serialiser writes them with the binary formatter.
struct Champs {
  int32_t version = 1;
  QByteArray cleChiffree;
  bool compresse = false;
  QByteArray contenuChiffre;
  QString empreinte;

  QByteArray Serialiser() const {
    Binaire b;
    b.f->EcrireInteger(version);
    b.f->EcrireOctets(cleChiffree);
    b.f->EcrireBooleen(compresse);
    b.f->EcrireOctets(contenuChiffre);
    b.f->EcrireChaine(empreinte);
    return b.Ecrits();
  }
};

// The fields of a stream of that clear content under the AES key and
// vector, the key already wrapped.
Champs Preparer(const QByteArray& clair, bool compresse, const QByteArray& cleChiffree, const QByteArray& cle,
                const QByteArray& vecteur, int32_t version = 1) {
  Champs c;
  c.version = version;
  c.cleChiffree = cleChiffree;
  c.compresse = compresse;
  c.contenuChiffre = CreerChiffreurAES(cle, vecteur)->Chiffrer(compresse ? Zlib(clair) : clair);
  c.empreinte = EmpreinteSha256EnHexa(EmpreinteSha256DeOctets(clair));
  return c;
}

// A cipher that counts the decipherments it passes on.
class TChiffreurCompteur : public TChiffreur {
 public:
  explicit TChiffreurCompteur(IPtr<IChiffreur> interne) : interne_(std::move(interne)) {}
  using TChiffreur::Chiffrer;
  using TChiffreur::TenterDechiffrer;
  QByteArray Chiffrer(const void* donnees, uint32_t longueur) override { return interne_->Chiffrer(donnees, longueur); }
  bool PeutDechiffrer() override { return true; }
  bool TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) override {
    ++appels;
    return interne_->TenterDechiffrer(donnees, longueur, resultat);
  }
  int appels = 0;

 private:
  IPtr<IChiffreur> interne_;
};

struct LibererCtxCle {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct LibererBio {
  void operator()(BIO* b) const { BIO_free(b); }
};

enum class FormePem { Pkcs8, Pkcs1, Pkcs8AvecMotDePasse };

QByteArray EnPem(EVP_PKEY* cle, FormePem forme) {
  std::unique_ptr<BIO, LibererBio> bio(BIO_new(BIO_s_mem()));
  int ok = 0;
  switch (forme) {
    case FormePem::Pkcs8: ok = PEM_write_bio_PrivateKey(bio.get(), cle, nullptr, nullptr, 0, nullptr, nullptr); break;
    case FormePem::Pkcs1:
      ok = PEM_write_bio_PrivateKey_traditional(bio.get(), cle, nullptr, nullptr, 0, nullptr, nullptr);
      break;
    case FormePem::Pkcs8AvecMotDePasse: {
      static char motDePasse[] = "secret";
      ok = PEM_write_bio_PrivateKey(bio.get(), cle, EVP_aes_128_cbc(), reinterpret_cast<unsigned char*>(motDePasse), 6,
                                    nullptr, nullptr);
      break;
    }
  }
  EXPECT_EQ(ok, 1);
  char* donnees = nullptr;
  const long taille = BIO_get_mem_data(bio.get(), &donnees);
  return QByteArray(donnees, static_cast<qsizetype>(taille));
}

void EcrireFichier(const QString& chemin, const QByteArray& octets, QFileDevice::Permissions droits) {
  QFile f(chemin);
  f.remove();
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ASSERT_EQ(f.write(octets), octets.size());
  f.close();
  ASSERT_TRUE(f.setPermissions(droits));
}

constexpr QFileDevice::Permissions kProprietaire = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The exception's class and text; a failure when nothing is raised.
void Attendre(const std::function<void()>& action, const char* classe, const QString& texte,
              const std::string& cas = {}) {
  try {
    action();
    ADD_FAILURE() << cas << ": no exception, expected " << texte.toStdString();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), classe) << cas;
    EXPECT_EQ(e.Message(), texte) << cas;
  }
}

// Restores an environment variable at the end of a test.
class VariableEnvironnement {
 public:
  explicit VariableEnvironnement(const char* nom) : nom_(nom) {
    if (qEnvironmentVariableIsSet(nom)) ancienne_ = qgetenv(nom);
  }
  ~VariableEnvironnement() {
    if (ancienne_)
      qputenv(nom_, *ancienne_);
    else
      qunsetenv(nom_);
  }

 private:
  const char* nom_;
  std::optional<QByteArray> ancienne_;
};

// A 2048-bit key pair made for the run and written to a key file of mode
// 0600 in a temporary folder, which the environment variable points at.
class FluxSecurise : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cle_ = new CleRsa(GenererCleRsa(64));
    dossier_ = new QTemporaryDir();
    ASSERT_TRUE(dossier_->isValid());
    fichierCle_ = new QString(dossier_->filePath(u"cle.pem"_qs));
    EcrireFichier(*fichierCle_, EnPem(cle_->cle.get(), FormePem::Pkcs8), kProprietaire);
  }
  static void TearDownTestSuite() {
    qunsetenv(kVariableFichierCleOrvane);
    OPENSSL_cleanse(cle_->privee.data(), cle_->privee.size() * sizeof(uint32_t));
    delete cle_;
    delete fichierCle_;
    delete dossier_;
  }
  void SetUp() override { qputenv(kVariableFichierCleOrvane, fichierCle_->toUtf8()); }

  static IPtr<IChiffreur> Public() {
    return CreerChiffreurRsa(cle_->publique.data(), nullptr, cle_->module.data(), 64);
  }
  static IPtr<IChiffreur> Complet() {
    return CreerChiffreurRsa(cle_->publique.data(), cle_->privee.data(), cle_->module.data(), 64);
  }
  // The block wrapped with the program's public key.
  static QByteArray Envelopper(const QByteArray& bloc) { return Public()->Chiffrer(bloc); }
  // A fresh AES key and vector, wrapped.
  struct CleAes {
    QByteArray cle, vecteur, chiffree;
  };
  static CleAes NouvelleCle(uint32_t graine) {
    CleAes c{Aleatoires(16, graine), Aleatoires(16, graine + 1000), {}};
    c.chiffree = Envelopper(BlocCle(c.cle, c.vecteur));
    return c;
  }
  static Champs Flux(const CleAes& c, const QByteArray& clair, bool compresse = false, int32_t version = 1) {
    return Preparer(clair, compresse, c.chiffree, c.cle, c.vecteur, version);
  }

  static std::unique_ptr<QBuffer> Lire(TFluxSecuriseDechiffrement& lecteur, const QByteArray& octets) {
    QBuffer source;
    source.setData(octets);
    source.open(QIODevice::ReadOnly);
    return lecteur.DechiffrerFlux(source);
  }
  static QByteArray LireTout(TFluxSecuriseDechiffrement& lecteur, const QByteArray& octets) {
    return Lire(lecteur, octets)->data();
  }

  static CleRsa* cle_;
  static QTemporaryDir* dossier_;
  static QString* fichierCle_;
};

CleRsa* FluxSecurise::cle_ = nullptr;
QTemporaryDir* FluxSecurise::dossier_ = nullptr;
QString* FluxSecurise::fichierCle_ = nullptr;

// ---- Round trips ----

struct CasAllerRetourFluxBinaireSecurise {
  const char* nom;
  int32_t version;
  bool compresse;
  QByteArray clair;
};

TEST_F(FluxSecurise, AllerRetour) {
  QByteArray motif;
  for (int i = 0; i < 3 * (1 << 20) + 123; ++i) motif.append(static_cast<char>('a' + (i / 7) % 26));
  const std::vector<CasAllerRetourFluxBinaireSecurise> cas = {
      {"vide, non compressé", 1, false, QByteArray()},
      {"vide, compressé", 1, true, QByteArray()},
      {"texte, version 0", 0, false, "adresse@exemple.fr;refusée\r\n"},
      {"texte, version 1, compressé", 1, true, "adresse@exemple.fr;refusée\r\n"},
      {"16 octets", 1, false, QByteArray(16, 'A')},
      {"100 Ko aléatoires", 1, false, Aleatoires(100000, 7)},
      {"100 Ko aléatoires, compressé", 0, true, Aleatoires(100000, 8)},
      {"3 Mo, compressé (plusieurs tampons)", 1, true, motif},
  };
  uint32_t graine = 1;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const CleAes cle = NouvelleCle(graine++);
    const Champs champs = Flux(cle, c.clair, c.compresse, c.version);
    if (c.clair.isEmpty() && !c.compresse) {
      EXPECT_EQ(champs.contenuChiffre.size(), 16);
      EXPECT_EQ(champs.empreinte, u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"_qs);
    }
    // Read from the current position; what follows field 5 stays unread.
    QBuffer source;
    source.setData("XYZ" + champs.Serialiser() + "suite ignorée");
    source.open(QIODevice::ReadOnly);
    source.seek(3);
    auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
    EXPECT_TRUE(lecteur->ChiffreurAsymetriqueOrvane());
    std::unique_ptr<QBuffer> resultat = lecteur->DechiffrerFlux(source);
    ASSERT_NE(resultat, nullptr);
    EXPECT_TRUE(resultat->isOpen());
    EXPECT_EQ(resultat->pos(), 0);
    EXPECT_EQ(resultat->data(), c.clair);
    EXPECT_EQ(source.pos(), 3 + champs.Serialiser().size());
    EXPECT_EQ(lecteur->CacheCleAES().CleAES, cle.cle);
    EXPECT_EQ(lecteur->CacheCleAES().VecteurInitialisation, cle.vecteur);
    EXPECT_EQ(lecteur->CacheCleAES().CleChiffree, cle.chiffree);
  }
}

// A key wrapped by the cryptographic library (as an independent server
// would) and a key block longer than 48 bytes, whose tail is ignored.
TEST_F(FluxSecurise, CleEnveloppeeAilleurs) {
  const QByteArray cle = Aleatoires(16, 50), vecteur = Aleatoires(16, 51);
  const QByteArray bloc = BlocCle(cle, vecteur) + QByteArray(20, '\x7F');

  std::unique_ptr<EVP_PKEY_CTX, LibererCtxCle> ctx(EVP_PKEY_CTX_new(cle_->cle.get(), nullptr));
  ASSERT_EQ(EVP_PKEY_encrypt_init(ctx.get()), 1);
  ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING), 1);
  QByteArray chiffree(256, '\0');
  size_t taille = 256;
  ASSERT_EQ(
      EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(chiffree.data()), &taille,
                       reinterpret_cast<const unsigned char*>(bloc.constData()), static_cast<size_t>(bloc.size())),
      1);

  auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
  EXPECT_EQ(LireTout(*lecteur, Preparer("contenu", true, chiffree, cle, vecteur).Serialiser()), "contenu");
}

TEST_F(FluxSecurise, DepuisFichier) {
  const QString chemin = dossier_->filePath(u"flux.bin"_qs);
  EcrireFichier(chemin, Flux(NouvelleCle(60), "dans un fichier", true).Serialiser(), kProprietaire);
  auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
  std::unique_ptr<QBuffer> resultat = lecteur->DechiffrerDepuisFichier(chemin);
  EXPECT_EQ(resultat->pos(), 0);
  EXPECT_EQ(resultat->data(), "dans un fichier");

  const QString absent = dossier_->filePath(u"absent.bin"_qs);
  try {
    lecteur->DechiffrerDepuisFichier(absent);
    ADD_FAILURE() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_TRUE(e.Message().startsWith(u"Impossible d'ouvrir le fichier \""_qs + absent + u"\"."_qs))
        << e.Message().toStdString();
  }
}

// ---- The key cache ----

TEST_F(FluxSecurise, CleReutiliseeSansRsa) {
  auto* compteur = Creer<TChiffreurCompteur>(Complet());
  TFluxSecuriseDechiffrement lecteur{IPtr<IChiffreur>(compteur)};
  EXPECT_FALSE(lecteur.ChiffreurAsymetriqueOrvane());
  const CleAes a = NouvelleCle(70), b = NouvelleCle(80);

  EXPECT_EQ(LireTout(lecteur, Flux(a, "un").Serialiser()), "un");
  EXPECT_EQ(compteur->appels, 1);
  EXPECT_EQ(LireTout(lecteur, Flux(a, "deux", true).Serialiser()), "deux");
  EXPECT_EQ(compteur->appels, 1) << "same wrapped key: no RSA";
  EXPECT_EQ(LireTout(lecteur, Flux(b, "trois").Serialiser()), "trois");
  EXPECT_EQ(compteur->appels, 2);
  EXPECT_EQ(LireTout(lecteur, Flux(a, "quatre").Serialiser()), "quatre");
  EXPECT_EQ(compteur->appels, 3);
}

// A wrapped key that fails leaves the previous cache whole and usable; a
// failure after the key (here the digest) leaves the new key cached.
TEST_F(FluxSecurise, CacheJamaisAMoitieRemplace) {
  auto* compteur = Creer<TChiffreurCompteur>(Complet());
  TFluxSecuriseDechiffrement lecteur{IPtr<IChiffreur>(compteur)};
  const CleAes a = NouvelleCle(90);
  ASSERT_EQ(LireTout(lecteur, Flux(a, "avant").Serialiser()), "avant");

  QByteArray controleFaux = BlocCle(Aleatoires(16, 91), Aleatoires(16, 92));
  controleFaux[40] = static_cast<char>(controleFaux[40] ^ 1);
  QByteArray modifiee = a.chiffree;
  modifiee[100] = static_cast<char>(modifiee[100] ^ 0x10);
  struct CasCle {
    const char* nom;
    QByteArray chiffree;
    QString texte;
  };
  const std::vector<CasCle> cas = {
      {"MD5 faux", Envelopper(controleFaux), kControle},
      {"bloc de 47 octets", Envelopper(BlocCle(a.cle, a.vecteur).left(47)), kEchec},
      {"clé modifiée", modifiee, kEchec},
  };
  int appels = compteur->appels;
  for (const auto& c : cas) {
    Champs champs = Flux(a, "x");
    champs.cleChiffree = c.chiffree;
    Attendre([&] { LireTout(lecteur, champs.Serialiser()); }, "EExceptionChiffrement", c.texte, c.nom);
    EXPECT_EQ(compteur->appels, ++appels) << c.nom;
    EXPECT_EQ(lecteur.CacheCleAES().CleAES, a.cle) << c.nom;
    EXPECT_EQ(lecteur.CacheCleAES().VecteurInitialisation, a.vecteur) << c.nom;
    EXPECT_EQ(lecteur.CacheCleAES().CleChiffree, a.chiffree) << c.nom;
    EXPECT_EQ(LireTout(lecteur, Flux(a, "toujours").Serialiser()), "toujours") << c.nom;
    EXPECT_EQ(compteur->appels, appels) << c.nom << ": the cached key still serves";
  }

  const CleAes b = NouvelleCle(95);
  Champs mauvaiseEmpreinte = Flux(b, "contenu");
  mauvaiseEmpreinte.empreinte = EmpreinteSha256EnHexa(EmpreinteSha256DeOctets("autre"));
  Attendre([&] { LireTout(lecteur, mauvaiseEmpreinte.Serialiser()); }, "EExceptionChiffrement", kContenu);
  EXPECT_EQ(lecteur.CacheCleAES().CleChiffree, b.chiffree);
  EXPECT_EQ(LireTout(lecteur, Flux(b, "ensuite").Serialiser()), "ensuite");
  EXPECT_EQ(compteur->appels, appels + 1);
}

// ---- Refusals, in the order of the fields ----

struct CasRefus {
  const char* nom;
  std::function<QByteArray()> octets;
  const char* classe;
  QString texte;
};

TEST_F(FluxSecurise, Refus) {
  const CleAes a = NouvelleCle(100);
  const auto modifier = [a](const std::function<void(Champs&)>& f) {
    return [a, f] {
      Champs c = Flux(a, QByteArray(40, 'c'));
      f(c);
      return c.Serialiser();
    };
  };
  const auto bloc = [a](const QByteArray& b) { return [b](Champs& c) { c.cleChiffree = Envelopper(b); }; };
  QByteArray md5Faux = BlocCle(a.cle, a.vecteur);
  md5Faux[47] = static_cast<char>(md5Faux[47] ^ 0x80);
  const QByteArray zlibCourt = Zlib(QByteArray(5000, 'z')).chopped(4);

  const std::vector<CasRefus> cas = {
      {"version 2, rien d'autre", [] { return Octets("02000000"); }, "EExceptionChiffrement",
       u"FluxSecurise en version 2 inconnu"_qs},
      {"version 2, clé illisible ensuite", modifier([](Champs& c) {
         c.version = 2;
         c.cleChiffree = "n'importe quoi";
       }),
       "EExceptionChiffrement", u"FluxSecurise en version 2 inconnu"_qs},
      {"version négative", modifier([](Champs& c) { c.version = -1; }), "EExceptionChiffrement",
       u"FluxSecurise en version -1 inconnu"_qs},
      {"version sur 3 octets", [] { return Octets("010000"); }, "EReadError", kLectureFluxBinaireSecurise},
      {"longueur de clé au-delà des données", [] { return Octets("01000000FFFFFF00"); }, "EReadError",
       kLectureFluxBinaireSecurise},
      {"longueur de clé négative", [] { return Octets("01000000FFFFFFFF"); }, "ERangeError",
       u"Erreur de vérification d'étendue"_qs},
      {"clé chiffrée vide", modifier([](Champs& c) { c.cleChiffree.clear(); }), "EExceptionChiffrement", kEchec},
      {"clé chiffrée de 257 octets", modifier([](Champs& c) { c.cleChiffree.prepend('\x01'); }),
       "EExceptionChiffrement", kEchec},
      {"bloc de clé de 47 octets", modifier(bloc(BlocCle(a.cle, a.vecteur).left(47))), "EExceptionChiffrement", kEchec},
      {"bloc de clé de 48 octets, MD5 faux", modifier(bloc(md5Faux)), "EExceptionChiffrement", kControle},
      {"contenu de 15 octets", modifier([](Champs& c) { c.contenuChiffre.chop(1); }), "EExceptionChiffrement", kEchec},
      {"contenu vide", modifier([](Champs& c) { c.contenuChiffre.clear(); }), "EExceptionChiffrement", kEchec},
      {"contenu modifié au premier bloc", modifier([](Champs& c) { c.contenuChiffre[3] ^= 0x40; }),
       "EExceptionChiffrement", kContenu},
      {"compressé mais pas zlib", modifier([](Champs& c) { c.compresse = true; }), "EErreurDecompression",
       u"incorrect header check"_qs},
      {"flux zlib tronqué", modifier([a, zlibCourt](Champs& c) {
         c.compresse = true;
         c.contenuChiffre = CreerChiffreurAES(a.cle, a.vecteur)->Chiffrer(zlibCourt);
       }),
       "EErreurDecompression", u"buffer error"_qs},
      {"empreinte en minuscules", modifier([](Champs& c) { c.empreinte = c.empreinte.toLower(); }), "EConvertError",
       kHexa},
      {"empreinte de 63 chiffres", modifier([](Champs& c) { c.empreinte.chop(1); }), "EConvertError", kHexa},
      {"empreinte vide", modifier([](Champs& c) { c.empreinte.clear(); }), "EConvertError", kHexa},
      {"empreinte d'un autre contenu",
       modifier([](Champs& c) { c.empreinte = EmpreinteSha256EnHexa(EmpreinteSha256DeOctets(QByteArray(41, 'c'))); }),
       "EExceptionChiffrement", kContenu},
      {"empreinte absente", [a] { return Flux(a, "c").Serialiser().chopped(68); }, "EReadError",
       kLectureFluxBinaireSecurise},
  };
  for (const auto& c : cas) {
    auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
    Attendre([&] { LireTout(*lecteur, c.octets()); }, c.classe, c.texte, c.nom);
  }
}

// Every cut of a stream before the end of its last field is a read error.
TEST_F(FluxSecurise, Troncatures) {
  const QByteArray complet = Flux(NouvelleCle(110), "contenu tronqué", true).Serialiser();
  auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
  ASSERT_EQ(LireTout(*lecteur, complet), "contenu tronqué");
  for (qsizetype n = 0; n < complet.size(); ++n)
    Attendre([&] { LireTout(*lecteur, complet.left(n)); }, "EReadError", kLectureFluxBinaireSecurise,
             std::to_string(n) + " bytes");
}

// A small stream cannot make the reader hold more than its cap.
TEST_F(FluxSecurise, PlafondDeDecompression) {
  const CleAes a = NouvelleCle(120);
  auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
  EXPECT_EQ(lecteur->TailleMaxContenu(), int64_t{64} << 20);

  lecteur->SetTailleMaxContenu(1000);
  const QByteArray mille = Aleatoires(1000, 121);
  EXPECT_EQ(LireTout(*lecteur, Flux(a, mille, true).Serialiser()), mille);
  Attendre([&] { LireTout(*lecteur, Flux(a, mille + 'x', true).Serialiser()); }, "EReadError",
           kLectureFluxBinaireSecurise, "1001");

  // About 70 KB that would inflate to the default cap plus one MiB.
  lecteur->SetTailleMaxContenu(TFluxSecuriseDechiffrement::TailleMaxContenuParDefaut);
  Champs bombe = Flux(a, QByteArray(), true);
  const QByteArray zlib = BombeZlib(TFluxSecuriseDechiffrement::TailleMaxContenuParDefaut + (1 << 20));
  EXPECT_LT(zlib.size(), 200 * 1024);
  bombe.contenuChiffre = CreerChiffreurAES(a.cle, a.vecteur)->Chiffrer(zlib);
  Attendre([&] { LireTout(*lecteur, bombe.Serialiser()); }, "EReadError", kLectureFluxBinaireSecurise, "bomb");
}

// ---- The key file ----

TEST_F(FluxSecurise, ReglageDuFichierDeCle) {
  VariableEnvironnement surcharge(kVariableFichierCleOrvane);
  VariableEnvironnement xdg("XDG_CONFIG_HOME");
  TFluxSecuriseDechiffrement::SetFichierCleOrvane(u"/reglage/cle.pem"_qs);
  EXPECT_EQ(TFluxSecuriseDechiffrement::FichierCleOrvane(), *fichierCle_) << "the environment wins";

  qunsetenv(kVariableFichierCleOrvane);
  EXPECT_EQ(TFluxSecuriseDechiffrement::FichierCleOrvane(), u"/reglage/cle.pem"_qs);

  TFluxSecuriseDechiffrement::SetFichierCleOrvane(QString());
  qputenv("XDG_CONFIG_HOME", dossier_->path().toUtf8());
  EXPECT_EQ(TFluxSecuriseDechiffrement::FichierCleOrvane(), dossier_->path() + u"/Orvane/cle_flux_securise.pem"_qs);
}

TEST_F(FluxSecurise, FormesDuFichierDeCle) {
  for (FormePem forme : {FormePem::Pkcs8, FormePem::Pkcs1}) {
    const QString chemin = dossier_->filePath(u"forme.pem"_qs);
    EcrireFichier(chemin, EnPem(cle_->cle.get(), forme), kProprietaire);
    qputenv(kVariableFichierCleOrvane, chemin.toUtf8());
    auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
    EXPECT_EQ(LireTout(*lecteur, Flux(NouvelleCle(130), "forme").Serialiser()), "forme");
  }
}

struct CasFichierCle {
  const char* nom;
  std::function<void(const QString&)> preparer;
  bool accessible;  // else unreadable
};

TEST_F(FluxSecurise, FichiersDeCleRefuses) {
  const test::Cle petite(EVP_RSA_gen(1024));
  ASSERT_NE(petite, nullptr);
  const QByteArray pem = EnPem(cle_->cle.get(), FormePem::Pkcs8);
  const std::vector<CasFichierCle> cas = {
      {"absent", [](const QString&) {}, false},
      {"un dossier", [](const QString& c) { QDir().mkpath(c); }, false},
      {"lisible par le groupe",
       [&](const QString& c) { EcrireFichier(c, pem, kProprietaire | QFileDevice::ReadGroup); }, true},
      {"lisible par tous", [&](const QString& c) { EcrireFichier(c, pem, kProprietaire | QFileDevice::ReadOther); },
       true},
      {"modifiable par tous", [&](const QString& c) { EcrireFichier(c, pem, kProprietaire | QFileDevice::WriteOther); },
       true},
      {"pas une clé", [](const QString& c) { EcrireFichier(c, "-----BEGIN PRIVATE KEY-----\nxx\n", kProprietaire); },
       false},
      {"clé de 1024 bits",
       [&](const QString& c) { EcrireFichier(c, EnPem(petite.get(), FormePem::Pkcs8), kProprietaire); }, false},
      {"clé protégée par un mot de passe",
       [&](const QString& c) {
         EcrireFichier(c, EnPem(cle_->cle.get(), FormePem::Pkcs8AvecMotDePasse), kProprietaire);
       },
       false},
  };
  int i = 0;
  for (const auto& c : cas) {
    const QString chemin = dossier_->filePath(u"refus%1.pem"_qs.arg(i++));
    c.preparer(chemin);
    const QString texte =
        c.accessible
            ? u"Le fichier de clé \"%1\" ne doit être accessible qu'à son propriétaire"_qs.arg(chemin)
            : u"Le fichier de clé \"%1\" est introuvable ou ne contient pas de clé RSA privée de 2048 bits"_qs.arg(
                  chemin);
    Attendre([&] { TFluxSecuriseDechiffrement::ChargerCleOrvane(chemin); }, "EExceptionChiffrement", texte, c.nom);

    // Through a reader: only when a wrapped key must be opened.
    qputenv(kVariableFichierCleOrvane, chemin.toUtf8());
    auto lecteur = TFluxSecuriseDechiffrement::CreateChiffreurOrvane();
    Attendre([&] { LireTout(*lecteur, Octets("05000000")); }, "EExceptionChiffrement",
             u"FluxSecurise en version 5 inconnu"_qs, c.nom);
    Attendre([&] { LireTout(*lecteur, Flux(NouvelleCle(140), "x").Serialiser()); }, "EExceptionChiffrement", texte,
             c.nom);
  }
}

}  // namespace
}  // namespace orvane::test
