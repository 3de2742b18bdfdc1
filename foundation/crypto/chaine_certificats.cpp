/*
 * Collects trust anchors and candidate intermediates, then has OpenSSL assemble a certificate's
 * issuers from them. ConstruireChaineX509 drives this: it asks for both collections, adds the
 * certificate's companions to the intermediates, runs a verification whose errors are all
 * accepted, and returns the chain found on the way. EstAncreSysteme stands apart: it searches
 * OpenSSL's default locations and not the "ROOT" stores. Results carry their own references, so
 * they outlive the stores and contexts used to build them.
 */
#include "foundation/crypto/chaine_certificats.h"

#include "foundation/crypto/stockage_certificats.h"

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <vector>

namespace orvane {

namespace {

// Calls f(X509*) for every certificate of the system store.
template <class F>
void PourChaqueCertificat(const QString& nom, bool machine, F&& f) {
  TStockageCertificats* stockage = nullptr;
  // A store that cannot be opened counts as an empty one: f is not called and the caller gets no
  // error.
  if (!OuvrirStockageSysteme(nom, machine, stockage)) return;
  std::unique_ptr<TStockageCertificats> proprietaire(stockage);
  std::vector<TContexteCertificat*> contextes;
  stockage->Enumerer(contextes);
  for (TContexteCertificat* c : contextes) {
    // f only borrows the certificate, because its context is released on the next line. A callback
    // that keeps it needs a reference of its own.
    f(c->Certificat);
    LibererContexteCertificat(c);
  }
}

// The chain engine keeps every issuer it can find: no verdict is given here.
int AccepterTout(int /*ok*/, X509_STORE_CTX* /*ctx*/) { return 1; }

}  // namespace

X509_STORE* CreerMagasinAncres(bool avecUtilisateur) {
  X509_STORE* magasin = X509_STORE_new();
  if (!magasin) return nullptr;
  // X509_STORE_add_cert takes its own reference, so no X509_up_ref is needed here, unlike with a
  // stack.
  auto ajouter = [magasin](X509* x) { X509_STORE_add_cert(magasin, x); };
  PourChaqueCertificat(u"ROOT"_qs, true, ajouter);
  if (avecUtilisateur) PourChaqueCertificat(u"ROOT"_qs, false, ajouter);
  X509_STORE_set_default_paths(magasin);
  ERR_clear_error();  // a certificate added twice, or a missing system bundle
  return magasin;
}

STACK_OF(X509) * CertificatsIntermediaires(bool avecUtilisateur) {
  STACK_OF(X509)* pile = sk_X509_new_null();
  if (!pile) return nullptr;
  auto ajouter = [pile](X509* x) {
    // The stack does not count references: this one belongs to it once the push succeeds, and is
    // given back when the push fails.
    X509_up_ref(x);
    if (!sk_X509_push(pile, x)) X509_free(x);
  };
  PourChaqueCertificat(u"CA"_qs, true, ajouter);
  if (avecUtilisateur) PourChaqueCertificat(u"CA"_qs, false, ajouter);
  return pile;
}

STACK_OF(X509) * ConstruireChaineX509(const TContexteCertificat* contexte, bool avecUtilisateur) {
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> ancres(CreerMagasinAncres(avecUtilisateur), &X509_STORE_free);
  std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> intermediaires(
      CertificatsIntermediaires(avecUtilisateur), [](STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); });
  // Declared last so that it is destroyed first: the context keeps plain pointers to the anchors
  // and intermediates.
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
  if (!ancres || !intermediaires || !ctx) return nullptr;
  for (int i = 0; contexte->Compagnons && i < sk_X509_num(contexte->Compagnons); ++i) {
    X509* x = sk_X509_value(contexte->Compagnons, i);
    X509_up_ref(x);
    if (!sk_X509_push(intermediaires.get(), x)) X509_free(x);
  }
  if (X509_STORE_CTX_init(ctx.get(), ancres.get(), contexte->Certificat, intermediaires.get()) != 1) return nullptr;
  X509_STORE_CTX_set_verify_cb(ctx.get(), AccepterTout);
  // Run for the chain it leaves in the context. The result is not read, since AccepterTout lets it
  // pass over errors such as an expired certificate.
  X509_verify_cert(ctx.get());
  STACK_OF(X509)* chaine = X509_STORE_CTX_get1_chain(ctx.get());
  ERR_clear_error();
  if (!chaine) {
    // Nothing was built (the leaf itself was refused): the leaf alone.
    chaine = sk_X509_new_null();
    if (!chaine) return nullptr;
    X509_up_ref(contexte->Certificat);
    if (!sk_X509_push(chaine, contexte->Certificat)) {
      X509_free(contexte->Certificat);
      // The stack is still empty here, so freeing it alone is enough.
      sk_X509_free(chaine);
      return nullptr;
    }
  }
  return chaine;
}

bool EstAncreSysteme(X509* certificat) {
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> systeme(X509_STORE_new(), &X509_STORE_free);
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
  if (!systeme || !ctx || X509_STORE_set_default_paths(systeme.get()) != 1 ||
      X509_STORE_CTX_init(ctx.get(), systeme.get(), nullptr, nullptr) != 1) {
    ERR_clear_error();
    return false;
  }
  // Looked up by subject name, which several certificates may share, hence the comparison of whole
  // certificates below.
  STACK_OF(X509)* candidats = X509_STORE_CTX_get1_certs(ctx.get(), X509_get_subject_name(certificat));
  bool trouve = false;
  for (int i = 0; candidats && i < sk_X509_num(candidats); ++i)
    if (X509_cmp(sk_X509_value(candidats, i), certificat) == 0) trouve = true;
  sk_X509_pop_free(candidats, X509_free);
  ERR_clear_error();
  return trouve;
}

}  // namespace orvane
