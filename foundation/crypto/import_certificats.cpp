/*
 * Reads a certificate file whole, tells its format from its bytes and copies what it holds into
 * the caller's store. PEM is recognised by its begin marker, then a single certificate is tried,
 * and the rest is opened as a PFX, the one path that uses the password. The certificates are all
 * gathered before the first is added, so a file that cannot be read or parsed leaves the store as
 * it was.
 */
#include "foundation/crypto/import_certificats.h"

#include "foundation/crypto/contexte_certificat.h"
#include "platform/systeme/fichiers_systeme.h"

#include <QByteArrayList>

namespace orvane {

namespace {

constexpr char kDebutPem[] = "-----BEGIN CERTIFICATE-----";
constexpr char kFinPem[] = "-----END CERTIFICATE-----";

// The certificates of PEM text, one per block.
TypeTableauCertificats CertificatsPem(const QByteArray& octets) {
  TypeTableauCertificats certificats;
  qsizetype debut = octets.indexOf(kDebutPem);
  while (debut >= 0) {
    const qsizetype fin = octets.indexOf(kFinPem, debut);
    // A block without its end marker ends the scan; the certificates before it are kept.
    if (fin < 0) break;
    const qsizetype apres = fin + static_cast<qsizetype>(sizeof kFinPem - 1);
    // A block that does not parse is skipped and the scan goes on after it.
    if (X509* x = LireCertificatX509(octets.mid(debut, apres - debut)))
      certificats.push_back(CertificatDepuisContexte(CreerContexteCertificat(x), false));
    debut = octets.indexOf(kDebutPem, apres);
  }
  return certificats;
}

}  // namespace

int32_t ImporterFichierCertificats(const QString& fichier, const QString& motDePasse, IMagasinCertificats* magasin,
                                   bool ordinateurLocal) {
  if (fichier.trimmed().isEmpty()) throw Exception(SFichierCertificatsNonIndique);
  // The file named (a link it names is followed): a regular file of a
  // bounded size, checked before it is read.
  QByteArray octets;
  if (!plateforme::LireFichierRegulier(fichier, kTailleMaxFichierImportCertificats, true, octets))
    throw Exception(SLectureFichierCertificatsImpossible, {fichier});

  TypeTableauCertificats certificats;
  IPtr<IMagasinCertificats> pfx;
  if (octets.contains(kDebutPem)) {
    certificats = CertificatsPem(octets);
  } else if (X509* x = LireCertificatX509(octets)) {
    certificats.push_back(CertificatDepuisContexte(CreerContexteCertificat(x), false));
  } else {
    pfx = OuvrirMagasinPfx(octets, TypeMotDePasseChiffre::Create(motDePasse),
                           ordinateurLocal ? oscOrdinateur : oscUtilisateur, false);
    certificats = pfx->Certificats();
  }
  if (certificats.empty()) throw Exception(SFichierSansCertificat, {fichier});
  // If an addition raises, the certificates added before it stay in the store.
  for (const IPtr<ICertificat>& c : certificats) magasin->Ajouter(c.get(), QString());
  return static_cast<int32_t>(certificats.size());
}

}  // namespace orvane
