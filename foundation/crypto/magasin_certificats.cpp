/*
 * Gives certificate storage the form of a store object that lists, searches, adds and removes, and
 * opens either a system store or a PFX loaded into memory. Each listing or search enumerates the
 * storage afresh and hands out certificate objects on holders of their own, so these outlive the
 * enumeration. Additions and removals made through the object change the storage first and are
 * then written to the system log when the store is the machine's. A search that finds nothing
 * answers null.
 */
#include "foundation/crypto/magasin_certificats.h"

#include "foundation/crypto/exception_chiffrement.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/journal_systeme.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace orvane {

namespace {

// Frees the contexts that a store enumerated.
class TContextesEnumeres {
 public:
  explicit TContextesEnumeres(TStockageCertificats* stockage) {
    if (!stockage->Enumerer(contextes_)) throw ExceptionDerniereErreurSysteme(u"CertEnumCertificatesInStore");
  }
  ~TContextesEnumeres() {
    for (TContexteCertificat* c : contextes_) LibererContexteCertificat(c);
  }
  // A copy would release the same contexts twice.
  TContextesEnumeres(const TContextesEnumeres&) = delete;
  TContextesEnumeres& operator=(const TContextesEnumeres&) = delete;

  const std::vector<TContexteCertificat*>& Liste() const { return contextes_; }
  // A certificate object on a new holder of the context.
  static IPtr<ICertificat> Certificat(TContexteCertificat* c) { return CertificatDepuisContexte(c, true); }

 private:
  std::vector<TContexteCertificat*> contextes_;
};

}  // namespace

// Takes ownership of the storage, which the destructor deletes. The name is held in upper case and
// serves in the log entries.
TMagasinCertificats::TMagasinCertificats(TStockageCertificats* stockage, const QString& nom, bool machine)
    : TObjetInterfacable(true), FStockage(stockage), FNom(nom.toUpper()), FMachine(machine) {}

TMagasinCertificats::~TMagasinCertificats() { delete FStockage; }

bool TMagasinCertificats::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMagasinCertificats>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TypeTableauCertificats TMagasinCertificats::Certificats() {
  TContextesEnumeres contextes(FStockage);
  TypeTableauCertificats resultat;
  for (TContexteCertificat* c : contextes.Liste()) resultat.push_back(TContextesEnumeres::Certificat(c));
  return resultat;
}

IPtr<ICertificat> TMagasinCertificats::Ajouter(ICertificat* certificat, const QString& droits) {
  TContexteCertificat* stocke = nullptr;
  if (!FStockage->Ajouter(certificat->Contexte(false), stocke))
    throw ExceptionDerniereErreurSysteme(SAjoutCertificatImpossible, u"");
  // The object takes over the holder that the storage returned, hence false here where the
  // enumerations pass true.
  IPtr<ICertificat> resultat = CertificatDepuisContexte(stocke, false);
  // Logged before the rights are changed, so the addition is recorded even if that change raises.
  if (FMachine) Tracer(STraceAjoutMagasinMachine, resultat.get());
  if (!droits.isEmpty() && resultat->AClePrivee()) resultat->ModifierDroitsClePrivee(droits);
  return resultat;
}

void TMagasinCertificats::Supprimer(ICertificat* certificat) {
  if (!FStockage->Supprimer(certificat->Contexte(false)))
    throw ExceptionDerniereErreurSysteme(SSuppressionCertificatImpossible, u"");
  if (FMachine) Tracer(STraceSuppressionMagasinMachine, certificat);
}

// Computes the fingerprint of each certificate in turn and stops at the first match.
IPtr<ICertificat> TMagasinCertificats::CertificatParEmpreinteSha1(const TypeEmpreinteSha1& empreinte) {
  const QByteArray cherchee(reinterpret_cast<const char*>(empreinte.Valeur.data()), 20);
  TContextesEnumeres contextes(FStockage);
  for (TContexteCertificat* c : contextes.Liste())
    if (EmpreinteSha1X509(c->Certificat) == cherchee) return TContextesEnumeres::Certificat(c);
  return nullptr;
}

// Finds the first certificate with a subject value containing the text, whatever its case: "pont"
// finds a common name "DUPONT". Values are tested one by one, so a text cannot match across two of
// them. An empty text matches the first certificate whose subject has an entry.
IPtr<ICertificat> TMagasinCertificats::CertificatParSujet(const QString& texte) {
  TContextesEnumeres contextes(FStockage);
  for (TContexteCertificat* c : contextes.Liste()) {
    const X509_NAME* sujet = X509_get_subject_name(c->Certificat);
    for (int i = 0; i < X509_NAME_entry_count(sujet); ++i) {
      // One value at a time, as the simple form writes it.
      X509_NAME* seul = X509_NAME_new();
      // Appends a copy of the entry, so freeing the one-entry name leaves the certificate's
      // subject intact.
      X509_NAME_add_entry(seul, X509_NAME_get_entry(sujet, i), -1, 0);
      const QString valeur = NomX509EnTexte(seul, CERT_SIMPLE_NAME_STR);
      X509_NAME_free(seul);
      if (valeur.contains(texte, Qt::CaseInsensitive)) return TContextesEnumeres::Certificat(c);
    }
  }
  return nullptr;
}

IPtr<ICertificat> TMagasinCertificats::CertificatParEmetteurNumeroSerie(const QString& emetteur,
                                                                        const QByteArray& numeroSerie) {
  // A text that is no name raises before the store is read.
  EncoderNomCertificat(CERT_OID_NAME_STR, emetteur);
  TContextesEnumeres contextes(FStockage);
  for (TContexteCertificat* c : contextes.Liste()) {
    // A serial number shorter than the one sought is passed over before a certificate object is
    // made; the others go through the full comparison with the issuer.
    if (NumeroSerieCertificat(c->Certificat).size() < numeroSerie.size()) continue;
    IPtr<ICertificat> certificat = TContextesEnumeres::Certificat(c);
    if (certificat->CorrespondEmetteurNumeroSerie(emetteur, numeroSerie)) return certificat;
  }
  return nullptr;
}

void TMagasinCertificats::Tracer(const TexteRessource& motif, ICertificat* certificat) {
  const QString texte =
      Format(motif, {certificat->NomSujet(CERT_X500_NAME_STR), EmpreinteSha1EnHexa(certificat->EmpreinteSha1()), FNom});
  const plateforme::TypeSourceJournal source(
      plateforme::OuvrirSourceJournal(QString::fromUtf16(kSourceJournalMagasins)));
  if (!source) return;  // the log is unreachable: the change itself stands
  plateforme::EcrireEntreeJournal(source.Get(), plateforme::kEvenementInformation, 0, 0, texte);
}

IPtr<IMagasinCertificats> OuvrirMagasinCertificats(const QString& nom, bool machine) {
  TStockageCertificats* stockage = nullptr;
  if (!OuvrirStockageSysteme(nom, machine, stockage)) {
    // Read once, so that the number and the text in the message describe the same error.
    const int32_t code = DerniereErreurSysteme();
    throw Exception(Format(SOuvertureMagasinImpossible, {nom, code, TexteSysteme(code)}));
  }
  return IPtr<IMagasinCertificats>(Creer<TMagasinCertificats>(stockage, nom, machine));
}

// Decodes the PFX, opens it with the password and moves its contents into a memory store. That
// store has no name and is not a machine store, so nothing done to it is logged.
IPtr<IMagasinCertificats> OuvrirMagasinPfx(const QByteArray& octets, const TypeMotDePasseChiffre& motDePasse,
                                           TypeOptionStockageClesPriveesPfx option, bool /*exportable*/) {
  // Drops errors left by earlier calls on this thread, so that a failure below reports its own
  // reason.
  ERR_clear_error();
  auto echec = [] {
    const uint32_t code = DerniereErreurCrypto();
    return Exception(Format(SOuverturePfxImpossible, {code, TexteErreurCrypto(code)}));
  };
  // The decoder advances the pointer it is given, hence a separate variable.
  const auto* p = reinterpret_cast<const unsigned char*>(octets.constData());
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> pfx(d2i_PKCS12(nullptr, &p, static_cast<long>(octets.size())),
                                                      &PKCS12_free);
  if (!pfx) throw echec();

  QByteArray clair = motDePasse.EnClair().toUtf8();
  EVP_PKEY* cle = nullptr;
  X509* certificat = nullptr;
  STACK_OF(X509)* autres = nullptr;
  const int ok = PKCS12_parse(pfx.get(), clair.constData(), &cle, &certificat, &autres);
  // The UTF-8 copy of the password is overwritten before the result is looked at, which covers
  // success and failure alike.
  OPENSSL_cleanse(clair.data(), static_cast<size_t>(clair.size()));
  if (ok != 1) {
    // The password cannot open the file: what the user did, in the system's
    // words; the library's own detail stays in the trace.
    const uint32_t code = static_cast<uint32_t>(ERR_peek_last_error());
    // The error was only peeked at, so it is still queued for the general failure below when this
    // test does not hold.
    if (ERR_GET_LIB(code) == ERR_LIB_PKCS12 && ERR_GET_REASON(code) == PKCS12_R_MAC_VERIFY_FAILURE) {
      qInfo("PKCS12_parse : %s", qUtf8Printable(TexteErreurCrypto(code)));
      ERR_clear_error();
      throw Exception(
          Format(SOuverturePfxImpossible, {kErreurMotDePassePfxIncorrect, SMotDePassePfxIncorrect.Charger()}));
    }
    throw echec();
  }

  TStockageCertificats* stockage = CreerStockageMemoire();
  // The store owns the storage from here on and frees it if a later step raises; the raw pointer
  // is still used to fill it.
  IPtr<IMagasinCertificats> magasin(Creer<TMagasinCertificats>(stockage, QString(), false));
  // Consumes the context passed in: both the caller's holder and the one returned by the storage
  // are released, leaving the storage its own.
  auto ajouter = [&](TContexteCertificat* c) {
    TContexteCertificat* stocke = nullptr;
    stockage->Ajouter(c, stocke);
    LibererContexteCertificat(stocke);
    LibererContexteCertificat(c);
  };
  if (certificat) {
    TContexteCertificat* c = CreerContexteCertificat(certificat);
    // The key now belongs to the context. Clearing the local pointer keeps the release further
    // down from freeing it a second time.
    c->ClePrivee = cle;
    cle = nullptr;
    c->ClePersistante = option != oscProcessus;
    // A new stack with its own references, so the original can still be walked and freed below. A
    // leaf with two issuers gets two companions, and the store ends up with three certificates.
    if (autres) c->Compagnons = X509_chain_up_ref(autres);
    ajouter(c);
  }
  // Frees a key that came without a certificate; does nothing on null.
  EVP_PKEY_free(cle);
  for (int i = 0; autres && i < sk_X509_num(autres); ++i) {
    X509* x = sk_X509_value(autres, i);
    // The context takes over one reference and the stack drops its own at the end, so each
    // certificate needs an extra one.
    X509_up_ref(x);
    ajouter(CreerContexteCertificat(x));
  }
  sk_X509_pop_free(autres, X509_free);
  return magasin;
}

}  // namespace orvane
