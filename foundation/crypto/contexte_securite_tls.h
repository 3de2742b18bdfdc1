// The TLS security context: a byte-in, byte-out TLS state machine over a
// transport it never sees. The caller feeds it the bytes received from the
// peer, sends the bytes it produces, hands it clear data to encipher and
// takes the clear data it deciphered. The SMTP client runs STARTTLS and
// implicit TLS through it; the server-certificate tests run a client and a
// server context against each other in memory.
//
//   IPtr<IContexteSecuriteTLS> tls = CreerContexteSecuriteTLS(
//       CreerIdentificationTLSClient(hote, false, nullptr, kIndicateursRequeteClient));
//   tls->Demarrer();
//   while (tls->Etat() == ectNegociation) {
//     envoyer(tls->ExtraireDonneesAEnvoyer());
//     tls->AjouterDonneesRecues(recevoir());
//   }
//   tls->Envoyer(requete);  envoyer(tls->ExtraireDonneesAEnvoyer());
//   ...
//   tls->Fermer();           envoyer(tls->ExtraireDonneesAEnvoyer());
//
// Incoming bytes are handed to the TLS library one complete record at a
// time: a partial record waits in the context for the rest (the call that
// left it answers False). A failure inside Demarrer, Fermer, Envoyer or
// AjouterDonneesRecues abandons the context first (state 5, buffers
// emptied), then propagates: the caller closes its transport. A context
// is used by one thread at a time.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/certificat.h"
#include "foundation/crypto/identification_tls.h"

#include <QByteArray>
#include <QString>

#include <openssl/types.h>

#include <cstdint>
#include <initializer_list>

namespace orvane {

OV_TEXTE_RESSOURCE(SEtatContexteTLSIncorrect,
                   "L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est pas dans "
                   "l'état attendu (%d).");
OV_TEXTE_RESSOURCE(SSuiteChiffrementInaccessible,
                   "Les informations sur la suite de chiffrement ne sont pas accessibles.");

// States, by their numbers in the state message.
enum TypeEtatContexteTLS : uint8_t {
  ectInitial = 0,      // created, nothing done
  ectNegociation = 1,  // handshake running
  ectEtabli = 2,       // application data may flow
  ectFermeture = 3,    // our close sent, waiting for the peer's
  ectFerme = 4,        // closed (by us or by the peer), connection deleted
  ectEchec = 5,        // abandoned after an error, connection deleted, buffers emptied
};

// The largest record a peer may send: 16,384 bytes of data and 2,048 of
// protection. A record announcing more is handed to the library at once,
// which refuses it.
inline constexpr int32_t kTailleMaxEnregistrementTLS = 16384 + 2048;

// The sizes of the established connection's records.
struct TypeTaillesFluxTLS {
  uint32_t Entete = 0;
  uint32_t Remorque = 0;
  uint32_t MessageMax = 0;  // clear bytes per record: each Envoyer cuts at this size
  uint32_t NombreTampons = 0;
  uint32_t TailleBloc = 0;  // kept, not used
};

class IContexteSecuriteTLS : public virtual IInterface {
 public:
  OV_INTERFACE(IContexteSecuriteTLS, IInterface, "{72A36F29-B556-4376-A3E3-9ABFB50C8C1F}")
  virtual uint8_t Etat() = 0;
  // Starts a negotiation (states 0 and 4); a client produces its hello.
  virtual void Demarrer() = 0;
  // Starts an orderly shutdown (nothing outside states 1 and 2; raises in state 1).
  virtual void Fermer() = 0;
  // Gives the context up at once (state 5).
  virtual void Abandonner() = 0;
  // Enciphers application data (state 2) into the outgoing bytes, in
  // records of at most TaillesFlux().MessageMax clear bytes.
  virtual void Envoyer(const QByteArray& clair) = 0;
  // Takes (and empties) the deciphered application data.
  virtual QByteArray ExtraireDonneesRecues() = 0;
  // Appends bytes received from the peer and processes every complete
  // record; False when a partial record waits for more bytes.
  virtual bool AjouterDonneesRecues(const QByteArray& octets) = 0;
  // Takes (and empties) the bytes to send to the peer.
  virtual QByteArray ExtraireDonneesAEnvoyer() = 0;
  // "TLS 1.3, TLS_AES_256_GCM_SHA384 (0x1302)": the protocol, the cipher
  // suite's IANA name and its 16-bit number; obsolete for TLS 1.0 and 1.1.
  virtual QString DescriptionConnexion(bool& obsolete) = 0;
};

class TContexteSecuriteTLS : public TObjetInterfacable, public IContexteSecuriteTLS {
 public:
  explicit TContexteSecuriteTLS(IInfoIdentificationTLS* identification);
  ~TContexteSecuriteTLS() override;

  uint8_t Etat() override { return FEtat; }
  void Demarrer() override;
  void Fermer() override;
  void Abandonner() override;
  void Envoyer(const QByteArray& clair) override;
  QByteArray ExtraireDonneesRecues() override;
  bool AjouterDonneesRecues(const QByteArray& octets) override;
  QByteArray ExtraireDonneesAEnvoyer() override;
  QString DescriptionConnexion(bool& obsolete) override;

  const TypeTaillesFluxTLS& TaillesFlux() const { return FTailles; }
  // The credentials in use (replaced when the server asked for a client certificate).
  IPtr<IInfoIdentificationTLS> Identification() const { return FIdentification; }
  // The peer's certificate; nil before it is known or when the peer sent none.
  IPtr<ICertificat> CertificatDistant();

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Runs the operation; on any failure abandons the context, then raises again.
  template <class F>
  void Proteger(F&& operation);
  void ExigerEtat(std::initializer_list<uint8_t> etats) const;
  void EtablirFlux();
  void FinFermeture();
  void FinNegociation();
  bool Traiter();
  bool NegocierRecu();
  bool PoursuivreNegociation(bool sortantAvant);
  bool DechiffrerRecu();
  // Takes every record the library holds deciphered; false when it was the
  // peer's close (the context is then closed).
  bool LireDechiffre();
  // After our close: reads up to the peer's close.
  int32_t EtapeFermeture(QString& detail);
  // The server asked for a client certificate: new credentials.
  void ChangerIdentification();
  // The length of the complete records at the start of the incoming bytes.
  qsizetype LongueurEnregistrementsComplets() const;
  // Hands that many incoming bytes to the library.
  void TransmettreEntrant(qsizetype longueur);
  // What the library has to send.
  QByteArray ExtraireJeton();
  void SupprimerConnexion();

  IPtr<IInfoIdentificationTLS> FIdentification;
  uint8_t FEtat = ectInitial;
  SSL* FConnexion = nullptr;
  TypeTaillesFluxTLS FTailles;
  QByteArray FEntrant;
  QByteArray FSortant;
  QByteArray FRecu;
};

// A new context in state 0 over the credentials.
IPtr<IContexteSecuriteTLS> CreerContexteSecuriteTLS(const IPtr<IInfoIdentificationTLS>& identification);

// Moves the bytes to send from each context to the other until a whole pass
// moves nothing (at most kPassesMaxEchangeTLS passes, then ExceptionTLS
// SEC_E_INTERNAL_ERROR).
void EchangerTLS(IContexteSecuriteTLS* a, IContexteSecuriteTLS* b);
inline constexpr int kPassesMaxEchangeTLS = 1000;

}  // namespace orvane
