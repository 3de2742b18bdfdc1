/*
 * Joins a certificate's key operations to a padding description. The factory checks the key usages
 * first, then builds a cipher holding both objects. Enciphering and deciphering forward the data
 * to the certificate with the padding's description and both sets of flags, and the cipher itself
 * changes no state between calls.
 */
#include "foundation/crypto/chiffreur_certificat.h"

namespace orvane {

TGestionBourrageOaep::TGestionBourrageOaep(const QString& nomAlgorithmeHachage)
    : TObjetInterfacable(true), FNomAlgorithme(nomAlgorithmeHachage) {
  // A bare pointer into the string's own buffer: changing FNomAlgorithme after this would leave
  // the description pointing at stale text.
  FInfo.pszAlgId = reinterpret_cast<const char16_t*>(FNomAlgorithme.utf16());
  FInfo.pbLabel = nullptr;
  FInfo.cbLabel = 0;
}

bool TGestionBourrageOaep::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionBourrageChiffrementCertificat>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TChiffreurCertificat::TChiffreurCertificat(ICertificat* certificat, IGestionBourrageChiffrementCertificat* bourrage)
    : FCertificat(certificat), FBourrage(bourrage) {}

QByteArray TChiffreurCertificat::Chiffrer(const void* donnees, uint32_t longueur) {
  return FCertificat->ChiffrerClePublique(donnees, longueur, FBourrage->InfoBourrageChiffrement(),
                                          FBourrage->IndicateursChiffrement(), FBourrage->IndicateursCapi());
}

bool TChiffreurCertificat::PeutDechiffrer() { return FCertificat->AClePrivee(); }

bool TChiffreurCertificat::TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) {
  // Emptied first, so that a reused array does not keep an earlier result when deciphering fails
  // without writing to it.
  resultat.clear();
  return FCertificat->DechiffrerClePrivee(donnees, longueur, FBourrage->InfoBourrageDechiffrement(),
                                          FBourrage->IndicateursDechiffrement(), FBourrage->IndicateursCapi(),
                                          resultat);
}

IPtr<IChiffreur> CreerChiffreurCertificat(ICertificat* certificat, IGestionBourrageChiffrementCertificat* bourrage) {
  // Read without a null check, so the caller must supply a certificate.
  const TypeUsagesCleCertificat usages = certificat->UsagesCle();
  if (!usages.Contient(uccChiffrementSeul) && !usages.Contient(uccChiffrementDonnees) &&
      !usages.Contient(uccChiffrementCle))
    throw Exception(SCertificatNonChiffrement);
  return IPtr<IChiffreur>(Creer<TChiffreurCertificat>(certificat, bourrage));
}

IPtr<IChiffreur> CreerChiffreurCertificatOaep(ICertificat* certificat) {
  IPtr<IGestionBourrageChiffrementCertificat> bourrage(Creer<TGestionBourrageOaep>(u"SHA1"_qs));
  // The cipher holds its own IPtr to the padding, which therefore outlives this local one.
  return CreerChiffreurCertificat(certificat, bourrage.get());
}

}  // namespace orvane
