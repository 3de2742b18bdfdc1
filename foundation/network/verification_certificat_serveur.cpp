#include "foundation/network/verification_certificat_serveur.h"

#include "foundation/crypto/chaine_certificats.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/systeme/informations_systeme.h"

#include <openssl/x509.h>

#include <cerrno>

namespace orvane {

namespace {

QString DateHeureLocale(TypeInstantSysteme instant) {
  return FormatDateTime(u"c", InstantSystemeEnDateTime(instant, false), ReglagesRegionauxCourants());
}

}  // namespace

void VerifierCertificatServeurTLS(ICertificat* certificat) {
  VerifierCertificatServeurTLS(certificat, EstMembreAdministrateurs());
}

void VerifierCertificatServeurTLS(ICertificat* certificat, bool administrateur) {
  if (!certificat) throw Exception(SCertificatIntrouvable);
  if (!certificat->RolesEtendus().Contient(rcAuthentificationServeur)) throw Exception(SCertificatSansRoleServeur);
  if (!certificat->AClePrivee()) throw Exception(SCertificatSansClePrivee);
  const TypeInstantSysteme maintenant = InstantSystemeCourant();
  const TypeInstantSysteme debut = certificat->DebutValidite();
  const TypeInstantSysteme fin = certificat->FinValidite();
  if (maintenant < debut || maintenant > fin)
    throw Exception(SCertificatHorsValidite, {DateHeureLocale(debut), DateHeureLocale(fin)});

  STACK_OF(X509)* chaine = ConstruireChaineX509(certificat->Contexte(false), false);
  if (!chaine) throw ExceptionErreurSysteme(SCertificatChaineImpossible, ENOMEM, u"CertGetCertificateChain");
  try {
    IPtr<IMagasinCertificats> racines = OuvrirMagasinCertificats(u"ROOT"_qs, true);
    IPtr<IMagasinCertificats> intermediaires = OuvrirMagasinCertificats(u"CA"_qs, true);
    for (int i = 1; i < sk_X509_num(chaine); ++i) {
      X509* x = sk_X509_value(chaine, i);
      X509_up_ref(x);
      IPtr<ICertificat> emetteur = CertificatDepuisContexte(CreerContexteCertificat(x), false);
      const TypeEmpreinteSha1 empreinte = emetteur->EmpreinteSha1();
      if (racines->CertificatParEmpreinteSha1(empreinte) || intermediaires->CertificatParEmpreinteSha1(empreinte) ||
          EstAncreSysteme(x))
        continue;
      if (!administrateur) throw Exception(SCertificatEmetteurManquant);
      intermediaires->Ajouter(emetteur.get(), QString());
    }
  } catch (...) {
    sk_X509_pop_free(chaine, X509_free);
    throw;
  }
  sk_X509_pop_free(chaine, X509_free);
}

void TesterEchangeTLSLocal(const QString& nomHote, ICertificat* certificat) {
  IPtr<IContexteSecuriteTLS> serveur =
      CreerContexteSecuriteTLS(CreerIdentificationTLSServeur(certificat, false, kIndicateursRequeteServeur));
  IPtr<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(nomHote, false, nullptr, kIndicateursRequeteClient));
  client->Demarrer();
  serveur->Demarrer();
  EchangerTLS(client.get(), serveur.get());

  const QString versServeur = SCoucouServeur.Charger();
  client->Envoyer(versServeur.toUtf8());
  EchangerTLS(client.get(), serveur.get());
  if (QString::fromUtf8(serveur->ExtraireDonneesRecues()) != versServeur) throw Exception(SEchangesNonSecurisables);

  const QString versClient = SCoucouClient.Charger();
  serveur->Envoyer(versClient.toUtf8());
  EchangerTLS(serveur.get(), client.get());
  if (QString::fromUtf8(client->ExtraireDonneesRecues()) != versClient) throw Exception(SEchangesNonSecurisables);

  client->Fermer();
  EchangerTLS(client.get(), serveur.get());
  serveur->Fermer();
}

void TesterCertificatUrlHttps(const QString& url, ICertificat* certificat) {
  const TypeUrlDecomposee decomposee = TypeUrlDecomposee::Create(url);
  if (!decomposee.Https) throw Exception(SUrlNonHttps);
  TesterEchangeTLSLocal(decomposee.NomServeur, certificat);
}

}  // namespace orvane
