/*
 * Keeps certificates, keys and friendly names behind one interface, either as files of a folder or
 * as contexts in memory. OuvrirStockageSysteme checks the name before it builds a folder store;
 * CreerStockageMemoire gives an empty list. The folder store caches nothing: each operation lists
 * the folder again and recognises a certificate by the SHA-1 of its content, not by its file name,
 * so files dropped in by hand take part. The memory store owns its contexts and hands out
 * duplicates. Failure is false with errno, set by the platform call or here.
 */
#include "foundation/crypto/stockage_certificats.h"

#include "platform/dossiers/dossier_systeme.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cerrno>

namespace orvane {

namespace {

constexpr uint32_t kModeDossierMachine = 0755;
constexpr uint32_t kModeDossierUtilisateur = 0700;
// Used for the friendly-name files as well as for the certificates; private keys get kModeCle.
constexpr uint32_t kModeCertificat = 0644;
constexpr uint32_t kModeCle = 0600;

const char16_t* const kNomsUsuels[] = {
    u"MY",       u"ROOT",    u"CA",         u"TRUST", u"DISALLOWED", u"TRUSTEDPEOPLE", u"TRUSTEDPUBLISHER",
    u"AUTHROOT", u"REQUEST", u"ADDRESSBOOK"};

// The name becomes one path component, so "../x" falls at its slash and "." and ".." are refused
// as whole names.
bool NomValide(const QString& nom) {
  if (nom.isEmpty() || nom.size() > 64 || nom == u"." || nom == u"..") return false;
  for (const QChar c : nom) {
    // isLetterOrNumber alone would accept accented letters and other scripts; the bound of 128
    // keeps ASCII.
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-' && c != u'.') return false;
  }
  return true;
}

// Compares exactly, so the caller passes the name already upper-cased.
bool NomUsuel(const QString& nom) {
  for (const char16_t* n : kNomsUsuels)
    if (nom == QStringView(n)) return true;
  return false;
}

QString Hexa(const QByteArray& octets) { return QString::fromLatin1(octets.toHex().toUpper()); }

// Creates the folder and the missing folders above it, each with the mode.
bool CreerDossiers(const QString& chemin, uint32_t mode) {
  // ENOENT alone leads to creation, parents first: for /a/b/c with /a present, the calls go up to
  // /a, then make /a/b and /a/b/c on the way back.
  plateforme::TypeAttributsFichier attributs;
  if (plateforme::LireAttributs(chemin, true, attributs)) {
    if (attributs.type == plateforme::TypeEntree::Dossier) return true;
    errno = ENOTDIR;
    return false;
  }
  if (errno != ENOENT) return false;
  const qsizetype separateur = chemin.lastIndexOf(u'/');
  // A separator at 0 means the parent is the root, where the climb stops.
  if (separateur > 0 && !CreerDossiers(chemin.left(separateur), mode)) return false;
  // EEXIST means another process made the folder since the check above, which is as good as making
  // it.
  return plateforme::CreerDossier(chemin, mode) || errno == EEXIST;
}

bool SupprimerSiPresent(const QString& chemin) { return plateforme::SupprimerFichier(chemin) || errno == ENOENT; }

QByteArray PemCertificat(X509* x) {
  BIO* bio = BIO_new(BIO_s_mem());
  QByteArray resultat;
  if (bio && PEM_write_bio_X509(bio, x) == 1) {
    char* donnees = nullptr;
    // The pointer is lent by the BIO, so the bytes are copied into the result before BIO_free.
    const long n = BIO_get_mem_data(bio, &donnees);
    resultat = QByteArray(donnees, static_cast<qsizetype>(n));
  }
  BIO_free(bio);
  return resultat;
}

// PKCS #8 PEM of the key; the library's copy is wiped with its buffer.
QByteArray PemCle(EVP_PKEY* cle) {
  // The returned array is an ordinary copy outside the secure buffer; its caller has to wipe it,
  // as Ajouter does.
  BIO* bio = BIO_new(BIO_s_secmem());
  QByteArray resultat;
  if (bio && PEM_write_bio_PrivateKey(bio, cle, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
    char* donnees = nullptr;
    const long n = BIO_get_mem_data(bio, &donnees);
    resultat = QByteArray(donnees, static_cast<qsizetype>(n));
  }
  BIO_free(bio);
  return resultat;
}

// A new context holding the same certificate, key, properties and companions.
TContexteCertificat* CopierContexte(const TContexteCertificat* source) {
  // Certificate and key are shared by reference count, not copied. Each up_ref provides the
  // reference that the new context holds.
  X509_up_ref(source->Certificat);
  TContexteCertificat* copie = CreerContexteCertificat(source->Certificat);
  if (source->ClePrivee) {
    EVP_PKEY_up_ref(source->ClePrivee);
    copie->ClePrivee = source->ClePrivee;
  }
  copie->ClePersistante = source->ClePersistante;
  copie->FichierCle = source->FichierCle;
  copie->FichierNom = source->FichierNom;
  copie->Proprietes = source->Proprietes;
  copie->NomConvivial = source->NomConvivial;
  // Gives a new stack over the same certificates with each count raised, so both contexts can free
  // theirs separately.
  if (source->Compagnons) copie->Compagnons = X509_chain_up_ref(source->Compagnons);
  return copie;
}

// Construction touches no file: a usual store without a folder opens and lists as empty until the
// first Ajouter makes the folder.
class TStockageDossier : public TStockageCertificats {
 public:
  TStockageDossier(const QString& dossier, bool machine) : dossier_(dossier), machine_(machine) {}

  QString Dossier() const override { return dossier_; }

  bool Enumerer(std::vector<TContexteCertificat*>& contextes) override {
    for (const Fichier& f : Lister()) {
      // The list frees its own references when the loop ends, so the context needs one more.
      X509_up_ref(f.certificat);
      TContexteCertificat* c = CreerContexteCertificat(f.certificat);
      // The paths are noted without opening the files, which need not exist.
      c->FichierCle = dossier_ + u'/' + f.base + u".key"_qs;
      c->FichierNom = dossier_ + u'/' + f.base + u".nom"_qs;
      contextes.push_back(c);
    }
    return true;
  }

  bool Ajouter(TContexteCertificat* contexte, TContexteCertificat*& stocke) override {
    stocke = nullptr;
    const QByteArray empreinte = EmpreinteSha1X509(contexte->Certificat);
    if (empreinte.isEmpty()) {
      errno = EINVAL;
      return false;
    }
    // Read what goes with the certificate before any file is replaced: the
    // source may be this very store.
    const QString nom = NomConvivialContexte(contexte);
    // A key that may not be persisted is left out here and joins the stored context at the end.
    EVP_PKEY* cle = contexte->ClePersistante ? ClePriveeContexte(contexte) : nullptr;
    QByteArray pemCle = cle ? PemCle(cle) : QByteArray();
    EVP_PKEY_free(cle);

    QString base = Hexa(empreinte);
    // Must run before the two paths below, because it may change base: a certificate already in
    // ma-racine.cer gets ma-racine.key and ma-racine.nom, not names made from its thumbprint.
    const QString fichierCertificat = CheminExistant(empreinte, base);
    const QString fichierCle = dossier_ + u'/' + base + u".key"_qs;
    const QString fichierNom = dossier_ + u'/' + base + u".nom"_qs;
    // The steps stop at the first failure. Without a key to write, a key file already present is
    // left alone, so adding the bare certificate again keeps the stored key; an empty friendly
    // name, on the contrary, removes the name file.
    bool ok = (machine_ ? plateforme::PreparerDossierSysteme(true) &&
                              plateforme::CreerDossierMachine(dossier_, kModeDossierMachine)
                        : CreerDossiers(dossier_, kModeDossierUtilisateur)) &&
              plateforme::RemplacerFichier(fichierCertificat, PemCertificat(contexte->Certificat), kModeCertificat) &&
              (pemCle.isEmpty() || plateforme::RemplacerFichier(fichierCle, pemCle, kModeCle)) &&
              (nom.isEmpty() ? SupprimerSiPresent(fichierNom)
                             : plateforme::RemplacerFichier(fichierNom, nom.toUtf8(), kModeCertificat));
    // Comes before the test of ok, so success and failure both clear this copy of the key.
    OPENSSL_cleanse(pemCle.data(), static_cast<size_t>(pemCle.size()));
    if (!ok) return false;

    X509_up_ref(contexte->Certificat);
    stocke = CreerContexteCertificat(contexte->Certificat);
    stocke->FichierCle = fichierCle;
    stocke->FichierNom = fichierNom;
    // A key that may not be persisted stays with the process.
    if (!contexte->ClePersistante && contexte->ClePrivee) {
      EVP_PKEY_up_ref(contexte->ClePrivee);
      stocke->ClePrivee = contexte->ClePrivee;
      // Keeps the restriction with the result: adding it to another folder store writes no key
      // either.
      stocke->ClePersistante = false;
    }
    return true;
  }

  bool Supprimer(const TContexteCertificat* contexte) override {
    const QByteArray empreinte = EmpreinteSha1X509(contexte->Certificat);
    for (const Fichier& f : Lister()) {
      const bool trouve = EmpreinteSha1X509(f.certificat) == empreinte;
      if (!trouve) continue;
      const QString base = dossier_ + u'/' + f.base;
      // The certificate's file goes first; if that fails, key and name stay with it. The two
      // companions may be absent.
      return plateforme::SupprimerFichier(dossier_ + u'/' + f.nom) && SupprimerSiPresent(base + u".key"_qs) &&
             SupprimerSiPresent(base + u".nom"_qs);
    }
    errno = ENOENT;
    return false;
  }

 private:
  struct Fichier {
    QString nom;   // the file's name
    QString base;  // without its extension
    X509* certificat;
  };

  // The certificates of the folder, by file name, freed with the list.
  class Liste : public std::vector<Fichier> {
   public:
    Liste() = default;
    // Declaring the move constructor rules out copies, which would free each X509 twice; a vector
    // moved from is left empty.
    Liste(Liste&&) = default;
    ~Liste() {
      for (Fichier& f : *this) X509_free(f.certificat);
    }
  };

  Liste Lister() {
    Liste liste;
    const QDir dossier(dossier_);
    // A missing folder gives an empty list. The order by name makes the same file win when two
    // hold one certificate.
    const QStringList noms = dossier.entryList({u"*.pem"_qs, u"*.cer"_qs, u"*.crt"_qs, u"*.der"_qs},
                                               QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& nom : noms) {
      QByteArray octets;
      if (!plateforme::LireFichierRegulier(dossier.filePath(nom), kTailleMaxFichierCertificat, false, octets)) continue;
      X509* x = LireCertificatX509(octets);
      if (!x) continue;
      // Cut at the last dot, so "a.b.pem" has the base "a.b".
      liste.push_back({nom, nom.left(nom.lastIndexOf(u'.')), x});
    }
    return liste;
  }

  // The file already holding that certificate (its base name in base), or
  // the new "<THUMBPRINT>.pem".
  QString CheminExistant(const QByteArray& empreinte, QString& base) {
    for (const Fichier& f : Lister()) {
      if (EmpreinteSha1X509(f.certificat) == empreinte) {
        base = f.base;
        return dossier_ + u'/' + f.nom;
      }
    }
    return dossier_ + u'/' + base + u".pem"_qs;
  }

  QString dossier_;
  bool machine_;
};

class TStockageMemoire : public TStockageCertificats {
 public:
  ~TStockageMemoire() override {
    for (TContexteCertificat* c : contextes_) LibererContexteCertificat(c);
  }

  bool Enumerer(std::vector<TContexteCertificat*>& contextes) override {
    for (TContexteCertificat* c : contextes_) contextes.push_back(DupliquerContexteCertificat(c));
    return true;
  }

  bool Ajouter(TContexteCertificat* contexte, TContexteCertificat*& stocke) override {
    const QByteArray empreinte = EmpreinteSha1X509(contexte->Certificat);
    // A separate context rather than a duplicate, so the store and the caller do not share one
    // object.
    TContexteCertificat* copie = CopierContexte(contexte);
    for (TContexteCertificat*& c : contextes_) {
      if (EmpreinteSha1X509(c->Certificat) == empreinte) {
        LibererContexteCertificat(c);
        // c refers to the vector's own slot, so the replacement keeps its place in the
        // enumeration.
        c = copie;
        stocke = DupliquerContexteCertificat(copie);
        return true;
      }
    }
    contextes_.push_back(copie);
    stocke = DupliquerContexteCertificat(copie);
    return true;
  }

  bool Supprimer(const TContexteCertificat* contexte) override {
    const QByteArray empreinte = EmpreinteSha1X509(contexte->Certificat);
    for (auto it = contextes_.begin(); it != contextes_.end(); ++it) {
      if (EmpreinteSha1X509((*it)->Certificat) == empreinte) {
        // The vector holds bare pointers, so erasing alone would not release the context.
        LibererContexteCertificat(*it);
        contextes_.erase(it);
        return true;
      }
    }
    errno = ENOENT;
    return false;
  }

 private:
  std::vector<TContexteCertificat*> contextes_;
};

}  // namespace

TStockageCertificats::~TStockageCertificats() = default;

QString DossierStockageSysteme(const QString& nom, bool machine) {
  const QString racine =
      machine ? plateforme::DossierSystemeMachine()
              : plateforme::DossierDonneesUtilisateur() + u'/' + QString::fromUtf16(plateforme::kDossierFabricant);
  // Upper-casing makes "my" and "MY" the same folder.
  return racine + u"/Certificats/"_qs + nom.toUpper();
}

bool OuvrirStockageSysteme(const QString& nom, bool machine, TStockageCertificats*& stockage) {
  stockage = nullptr;
  if (!NomValide(nom)) {
    errno = EINVAL;
    return false;
  }
  // The machine's stores lie in the system folder: refused when it is not
  // root's alone, and moved there from the data tree by root's first opening.
  if (machine && !plateforme::PreparerDossierSysteme(false) && errno != ENOENT) return false;
  const QString dossier = DossierStockageSysteme(nom, machine);
  // Usual names pass without a folder. For another name the errno of LireAttributs is the answer,
  // ENOENT when the folder is absent.
  if (!NomUsuel(nom.toUpper())) {
    plateforme::TypeAttributsFichier attributs;
    if (!plateforme::LireAttributs(dossier, true, attributs)) return false;
    if (attributs.type != plateforme::TypeEntree::Dossier) {
      errno = ENOTDIR;
      return false;
    }
  }
  stockage = new TStockageDossier(dossier, machine);
  return true;
}

TStockageCertificats* CreerStockageMemoire() { return new TStockageMemoire; }

bool EcrireNomConvivialFichier(const QString& fichier, const QString& nom) {
  // Same rule as in Ajouter: no name means no file, not an empty one.
  return nom.isEmpty() ? SupprimerSiPresent(fichier)
                       : plateforme::RemplacerFichier(fichier, nom.toUtf8(), kModeCertificat);
}

}  // namespace orvane
