// Certificate stores: IMagasinCertificats lists, adds, removes and finds the
// certificates of a system store ("MY", "ROOT", "CA" ... of the machine or of
// the current user) or of an opened PFX. The stores themselves are the
// folders of stockage_certificats.h; every addition to or removal from a
// machine store is written to the system log.
//
//   IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, true);
//   IPtr<ICertificat> c = my->CertificatParEmpreinteSha1(empreinte);   // nil when absent
//   IPtr<IMagasinCertificats> pfx = OuvrirMagasinPfx(octets, motDePasse, oscProcessus, false);
//   my->Ajouter(pfx->Certificats().front(), QString());
//
// Lookups that find nothing answer nil; every platform failure raises. A
// store object is used by one thread at a time.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/certificat.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "foundation/crypto/stockage_certificats.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SOuvertureMagasinImpossible,
                   "Impossible d'ouvrir le magasin de certificats \"%0:s\" [0x%1:.8x] : %2:s");
OV_TEXTE_RESSOURCE(SOuverturePfxImpossible, "Impossible d'ouvrir le magasin de certificats [0x%0:.8x] : %1:s");
// A PFX whose password is wrong: the system's own code and text for it.
OV_TEXTE_RESSOURCE(SMotDePassePfxIncorrect, "Le mot de passe réseau spécifié n'est pas correct.");
inline constexpr uint32_t kErreurMotDePassePfxIncorrect = 0x56;
OV_TEXTE_RESSOURCE(SAjoutCertificatImpossible,
                   "Échec de l'ajout d'un certificat dans un magasin de certificats [0x%0:.8x] : %1:s");
OV_TEXTE_RESSOURCE(SSuppressionCertificatImpossible,
                   "Échec de la suppression d'un certificat d'un magasin de certificats [0x%0:.8x] : %1:s");
// The system-log entries of machine stores (subject, thumbprint, store).
OV_TEXTE_RESSOURCE(STraceAjoutMagasinMachine, "Certificat \"%0:s\" (%1:s) ajouté au magasin \"%2:s\" de l'ordinateur");
OV_TEXTE_RESSOURCE(STraceSuppressionMagasinMachine,
                   "Certificat \"%0:s\" (%1:s) retiré du magasin \"%2:s\" de l'ordinateur");

// The source of the system-log entries of machine stores.
inline constexpr char16_t kSourceJournalMagasins[] = u"Orvane Certificats";

// Where the private key of an imported PFX lives: with the certificate in the
// store it is added to (machine or user), or only in this process.
enum TypeOptionStockageClesPriveesPfx : uint8_t { oscOrdinateur = 0, oscUtilisateur = 1, oscProcessus = 2 };

using TypeTableauCertificats = std::vector<IPtr<ICertificat>>;

class IMagasinCertificats : public virtual IInterface {
 public:
  OV_INTERFACE(IMagasinCertificats, IInterface, "{EFB255D9-8E5D-4655-94E5-687C46936CA1}")
  // The store itself, owned by the object.
  virtual TStockageCertificats* Handle() = 0;
  // Every certificate of the store.
  virtual TypeTableauCertificats Certificats() = 0;
  // Adds the certificate (replacing one of the same thumbprint) and answers
  // it as stored; with droits (SDDL), the stored key file gets them.
  virtual IPtr<ICertificat> Ajouter(ICertificat* certificat, const QString& droits) = 0;
  // Removes the certificate of that thumbprint from this store.
  virtual void Supprimer(ICertificat* certificat) = 0;
  virtual IPtr<ICertificat> CertificatParEmpreinteSha1(const TypeEmpreinteSha1& empreinte) = 0;
  // The first certificate with a subject's value containing the text, case ignored.
  virtual IPtr<ICertificat> CertificatParSujet(const QString& texte) = 0;
  // The first certificate of that issuer (a text, form 2 or 3) and serial
  // (least significant byte first) as CorrespondEmetteurNumeroSerie decides.
  virtual IPtr<ICertificat> CertificatParEmetteurNumeroSerie(const QString& emetteur,
                                                             const QByteArray& numeroSerie) = 0;
};

class TMagasinCertificats : public TObjetInterfacable, public IMagasinCertificats {
 public:
  // Takes the store over; nom and machine name it in the system log (a
  // memory store is never logged).
  TMagasinCertificats(TStockageCertificats* stockage, const QString& nom, bool machine);
  ~TMagasinCertificats() override;

  TStockageCertificats* Handle() override { return FStockage; }
  TypeTableauCertificats Certificats() override;
  IPtr<ICertificat> Ajouter(ICertificat* certificat, const QString& droits) override;
  void Supprimer(ICertificat* certificat) override;
  IPtr<ICertificat> CertificatParEmpreinteSha1(const TypeEmpreinteSha1& empreinte) override;
  IPtr<ICertificat> CertificatParSujet(const QString& texte) override;
  IPtr<ICertificat> CertificatParEmetteurNumeroSerie(const QString& emetteur, const QByteArray& numeroSerie) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void Tracer(const TexteRessource& motif, ICertificat* certificat);

  TStockageCertificats* FStockage;
  QString FNom;
  bool FMachine;
};

// Opens the system store of that name, of the machine or of the current
// user. Raises "Impossible d'ouvrir le magasin de certificats \"%0:s\"
// [0x%1:.8x] : %2:s" when it cannot.
IPtr<IMagasinCertificats> OuvrirMagasinCertificats(const QString& nom, bool machine);

// A memory store holding the certificates of a PFX (PKCS #12) file: the one
// with the private key, which keeps the others as companions for its chain,
// and the others. The key may be written to stores unless the option is
// oscProcessus; exportable changes nothing here (a key file can always be
// read by its owner). Raises "Impossible d'ouvrir le magasin de certificats
// [0x%0:.8x] : %1:s" for bytes that are no PFX or a wrong password.
IPtr<IMagasinCertificats> OuvrirMagasinPfx(const QByteArray& octets, const TypeMotDePasseChiffre& motDePasse,
                                           TypeOptionStockageClesPriveesPfx option, bool exportable);

}  // namespace orvane
