// The certificate cipher: RSA through a certificate's keys, the public key
// enciphering and the private key deciphering, with OAEP padding over SHA-1
// (MGF1 over SHA-1, empty label) as the link with the servers uses it. The
// padding is described by an IGestionBourrageChiffrementCertificat so that
// the certificate applies it in either family of flags.
//
//   IPtr<IChiffreur> c = CreerChiffreurCertificatOaep(certificat);  // refuses a signing-only certificate
//   QByteArray bloc = c->Chiffrer(cle);                              // one RSA block
//   QByteArray cle2 = c->Dechiffrer(bloc);                            // needs the private key
//
// A cipher is used by one thread at a time.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/certificat.h"
#include "foundation/crypto/chiffreur.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SCertificatNonChiffrement, "Ce certificat n'est pas un certificat de chiffrement.");

class IGestionBourrageChiffrementCertificat : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionBourrageChiffrementCertificat, IInterface, "{075709C0-709E-4434-ABD0-F0883B687BAF}")
  // The padding description used to encipher (a BCRYPT_OAEP_PADDING_INFO here).
  virtual const void* InfoBourrageChiffrement() = 0;
  virtual uint32_t IndicateursChiffrement() = 0;
  virtual const void* InfoBourrageDechiffrement() = 0;
  virtual uint32_t IndicateursDechiffrement() = 0;
  // The flags of the second family, for both directions.
  virtual uint32_t IndicateursCapi() = 0;
};

// OAEP with the named digest: one description for both directions, flags
// BCRYPT_PAD_OAEP (4) and CRYPT_OAEP (0x40).
class TGestionBourrageOaep : public TObjetInterfacable, public IGestionBourrageChiffrementCertificat {
 public:
  explicit TGestionBourrageOaep(const QString& nomAlgorithmeHachage);

  const void* InfoBourrageChiffrement() override { return &FInfo; }
  uint32_t IndicateursChiffrement() override { return BCRYPT_PAD_OAEP; }
  const void* InfoBourrageDechiffrement() override { return &FInfo; }
  uint32_t IndicateursDechiffrement() override { return BCRYPT_PAD_OAEP; }
  uint32_t IndicateursCapi() override { return CRYPT_OAEP; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QString FNomAlgorithme;  // FInfo points into it
  BCRYPT_OAEP_PADDING_INFO FInfo;
};

class TChiffreurCertificat : public TChiffreur {
 public:
  TChiffreurCertificat(ICertificat* certificat, IGestionBourrageChiffrementCertificat* bourrage);

  using TChiffreur::Chiffrer;
  using TChiffreur::TenterDechiffrer;
  QByteArray Chiffrer(const void* donnees, uint32_t longueur) override;
  // True when the certificate has its private key.
  bool PeutDechiffrer() override;
  bool TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) override;

 private:
  IPtr<ICertificat> FCertificat;
  IPtr<IGestionBourrageChiffrementCertificat> FBourrage;
};

// A certificate cipher; raises "Ce certificat n'est pas un certificat de
// chiffrement." when the certificate's key usages hold none of encipher
// only, data encipherment and key encipherment (so also without a
// key-usage extension). Validity dates are not looked at.
IPtr<IChiffreur> CreerChiffreurCertificat(ICertificat* certificat, IGestionBourrageChiffrementCertificat* bourrage);
// The same with OAEP over SHA-1.
IPtr<IChiffreur> CreerChiffreurCertificatOaep(ICertificat* certificat);

}  // namespace orvane
