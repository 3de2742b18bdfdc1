// The intermediary of one channel of a communication service: where the
// messages of an interlocutor meet the bytes of the wire. On the way out it
// wraps each message in an enciphered envelope and asks the connector to
// write it on its channel; on the way in it checks and deciphers each
// envelope and hands the message to its interlocutor. It owns the channel's
// two ciphers (the fixed-key cipher of the link, and the connection cipher
// made from the secret of a login), the negotiated close, the loop-back of
// messages that never leave the machine, and the older envelope of the
// update service (protocol 3), which carries no identifiers.
//
//   IPtr<IIntermediaire> i(Creer<TIntermediaireServiceCommunication>(interlocuteur, connecteur, canal, nom));
//   interlocuteur->DeclarerInterlocuteurs(i.get());
//
// Life: until the first data arrive it holds itself (a connection refused at
// once still reports); from then on the routes through it hold it. It
// detaches on the channel's closing, a reception error, the negotiated
// close and destruction: detached, it withdraws the routes through it and
// ignores the events still queued. Main thread only.
//
// Envelope, protocol 14 (little-endian): protocol, flags, exchange number,
// L, then L bytes: the cipher of body + source + target. Protocol 3: the
// same four integers, a kind byte (0 request, 1 response), 3 unused bytes,
// a 16-byte marker, then L bytes: the cipher of the request marker + body,
// or of the response body with its length moved before its indicator and
// three filler bytes after it. Each message is enciphered on its own from
// the cipher's initial vector.
#pragma once

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/interlocuteurs/intermediaire.h"
#include "communication/interlocuteurs/reference_indirecte.h"
#include "communication/services/autorisations_message.h"
#include "foundation/base/guid.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/noeuds_recycles.h"
#include "foundation/crypto/chiffreur_symetrique.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SDonneesRecuesFormatIncorrect, "Les données reçues ont un format incorrect");
OV_TEXTE_RESSOURCE(SCleChiffrementNonDefinie, "Clé de chiffrement non définie.");
OV_TEXTE_RESSOURCE(SErreurInterneIntermediaire, "Erreur interne");
OV_TEXTE_RESSOURCE(SFermetureNegociee, "Fermeture négociée du canal de communication.");
OV_TEXTE_RESSOURCE(SConnexionRejetee,
                   "Le processus distant a rejeté la connexion (le canal de communication a été ouvert et fermé "
                   "aussitôt).");
OV_TEXTE_RESSOURCE(SReponseChiffrementDifferent,
                   "La réponse n'a pas été chiffrée comme sa requête : elle est refusée.");
OV_TEXTE_RESSOURCE(STraceReponseChiffrementDifferent,
                   "Réponse %d refusée : chiffrée autrement que sa requête (canal %s).");

// The flags that the intermediary reads besides those of messages_interlocuteur.h; all but the last are bits
// that the interlocutors name otherwise (TAutorisation states which).
inline constexpr int32_t AutorisationPerteAdmise = MotAutorisations(TAutorisation::PerteAdmise);
inline constexpr int32_t AutorisationChiffrementCleFixe = MotAutorisations(TAutorisation::ChiffrementCleFixe);
inline constexpr int32_t AutorisationFermetureNegociee = MotAutorisations(TAutorisation::FermetureNegociee);
inline constexpr int32_t AutorisationSecretConnexion = MotAutorisations(TAutorisation::SecretConnexion);

// The fixed sizes of the two envelopes' headers.
inline constexpr int32_t kTailleEnteteEnveloppe14 = 16;
inline constexpr int32_t kTailleEnteteEnveloppe3 = 36;
// The marker of a protocol-3 envelope, and the one before a protocol-3 request.
inline constexpr TGUID GuidMarqueurEnveloppe3 = TGUID::Parse("{7ADC2E09-730C-4963-8A5E-92A1C1D75FB8}");
inline constexpr TGUID GuidMarqueurRequete3 = TGUID::Parse("{1776CAEA-EAFE-41E1-B08C-067413C03608}");

// One looped-back message, handed through the communication thread.
class IPrmDiffusionServiceCommunication : public virtual IInterface {
 public:
  OV_INTERFACE(IPrmDiffusionServiceCommunication, IInterface, "{0DDEFF4A-001F-4C9F-B5D8-EC92A62C4F23}")
  virtual TGUID GetIdSource() = 0;
  virtual TGUID GetIdCible() = 0;
  virtual int32_t GetIdEchange() = 0;
  virtual int32_t GetAutorisations() = 0;
  virtual QByteArray GetDonnees() = 0;
  virtual void SetDonnees(const QByteArray& donnees) = 0;
};

// Frees itself at its last release. Its count is atomic: the communication
// thread takes and drops references while it carries it; the fields are
// read on the main thread only.
class TPrmDiffusionServiceCommunication final : public IPrmDiffusionServiceCommunication {
 public:
  TPrmDiffusionServiceCommunication(const TGUID& idSource, const TGUID& idCible, int32_t idEchange,
                                    int32_t autorisations, const QByteArray& donnees)
      : FIdSource(idSource),
        FIdCible(idCible),
        FIdEchange(idEchange),
        FAutorisations(autorisations),
        FDonnees(donnees) {}

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return FCompteur.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t _Release() override;

  TGUID GetIdSource() override { return FIdSource; }
  TGUID GetIdCible() override { return FIdCible; }
  int32_t GetIdEchange() override { return FIdEchange; }
  int32_t GetAutorisations() override { return FAutorisations; }
  QByteArray GetDonnees() override { return FDonnees; }
  void SetDonnees(const QByteArray& donnees) override { FDonnees = donnees; }

 private:
  ~TPrmDiffusionServiceCommunication() = default;

  std::atomic<int32_t> FCompteur{0};
  TGUID FIdSource;
  TGUID FIdCible;
  int32_t FIdEchange;
  int32_t FAutorisations;
  QByteArray FDonnees;
};

class TIntermediaireServiceCommunication;

// The intermediary's place in the connector's subscriber list: forwards each
// event to the intermediary while the indirect reference still names it.
class TAbonneServiceCommunicationPourIntermediaire : public TObjetInterfacable, public IAbonneServiceCommunication {
 public:
  explicit TAbonneServiceCommunicationPourIntermediaire(TReferenceIndirecte<TIntermediaireServiceCommunication>* ref)
      : TObjetInterfacable(true), FReference(ref) {}

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal, const QString&) override {}
  void TraiterFermetureCanal(TCanal canal) override;
  void TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) override;
  void TraiterEnvoiDonnees(TCanal canal, int32_t idEchange) override;
  void TraiterDiffusionParametre(TCanal canal, IInterface* parametre) override;
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal canal, const QString& erreur) override;
  void TraiterArret(int32_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TReferenceIndirecte<TIntermediaireServiceCommunication>> FReference;
};

class TIntermediaireServiceCommunication : public TObjetInterfacable, public IIntermediaireCommunication {
 public:
  // Subscribes at the end of the connector's subscribers. For protocol 3
  // it takes the interlocutor's identifier and makes the peer's.
  TIntermediaireServiceCommunication(IInterlocuteur* interlocuteur, IConnecteurServiceCommunication* connecteur,
                                     TCanal canal, const QString& description);
  // Still attached: closes the channel ("Le canal de communication a été fermé.") and detaches.
  ~TIntermediaireServiceCommunication() override;

  // IIntermediaire
  QString GetDescription() override { return FDescription; }
  // Raises "Le canal de communication a été fermé." when detached (unless
  // the message may be lost), "Clé de chiffrement non définie." when its
  // cipher is missing, "Erreur interne" for what the protocol cannot carry.
  void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, QByteArray corps) override;

  // IIntermediaireCommunication: builds the connection cipher from the
  // secret; an empty secret removes it.
  void DefinirCleChiffrement(const QByteArray& secret) override;
  void SignalerIntermediaire() override {}

  // The channel's events, through the subscriber; each acts only for this channel.
  void TraiterFermetureCanal(TCanal canal);
  // Takes the bytes over. Nothing raises out of it: a bad envelope, or an
  // exception of the interlocutor, closes the channel with its text.
  void TraiterReceptionDonnees(TCanal canal, QByteArray& donnees);
  void TraiterEnvoiDonnees(TCanal canal, int32_t idEchange);
  void TraiterDiffusionParametre(TCanal canal, IInterface* parametre);
  void TraiterErreur(TCanal canal, const QString& erreur);

  // For the owner's checks and tests.
  TCanal Canal() const { return FCanal; }
  bool EstDetache() const { return FCanal == CanalAucun; }
  bool EnAttentePremieresDonnees() const { return FAttentePremieresDonnees; }
  bool AChiffreurConnexion() const { return FChiffreurConnexion != nullptr; }
  TGUID IdPair() const { return FIdPair; }

  // The most requests whose cipher is remembered for their answers.
  static constexpr size_t kRequetesSuiviesMax = 4096;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void Detacher(bool enDestruction);
  TChiffreurSymetriqueCng* ChiffreurPour(int32_t autorisations);
  QByteArray Chiffrer(int32_t autorisations, const QByteArray& clair);
  // The cipher that reads a message of these permissions; none when it needs
  // the connection cipher, has bit 0x10 and none exists; raises when it needs
  // one that does not exist otherwise.
  TChiffreurSymetriqueCng* ChiffreurLecture(int32_t autorisations);
  // False when the message needs the connection cipher, has bit 0x10 and none exists.
  bool Dechiffrer(int32_t autorisations, const char* chiffre, int32_t longueur, QByteArray& clair);
  // The envelope of protocol 14: its header, then the body and both
  // identifiers enciphered straight into it, in the body's own storage when
  // that has the room.
  QByteArray Enveloppe14(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                         QByteArray corps);
  // Hands the clear bytes of a message read to the interlocutor: body, its
  // source and its target, without another copy of the body.
  void LivrerMessage14(int32_t autorisations, int32_t numero, QByteArray& clair);
  QByteArray EnveloppeProtocole3(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                                 const QByteArray& corps);
  void RepondreDeclarationProtocole3(const TGUID& cible, int32_t numero, int32_t autorisations);
  void LireEnveloppe(QByteArray& donnees);
  // Requests sent expecting an answer: which cipher they used.
  void SuivreRequete(const TGUID& source, int32_t numero, int32_t autorisations);
  // False when the answer used another cipher than its request (then traced).
  bool ReponseAdmise(const TGUID& cible, int32_t numero, int32_t autorisations);

  bool FAttentePremieresDonnees = true;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  TCanal FCanal;
  QString FDescription;
  IPtr<IAbonneServiceCommunication> FAbonne;
  IPtr<TReferenceIndirecte<TIntermediaireServiceCommunication>> FReference;
  IPtr<TChiffreurSymetriqueCng> FChiffreurConnexion;
  IPtr<TChiffreurSymetriqueCng> FChiffreurCleFixe;
  // The identifiers of the last envelope written, and their bytes.
  TGUID FSourceEnveloppe{};
  TGUID FCibleEnveloppe{};
  QByteArray FOctetsSource;
  QByteArray FOctetsCible;
  uint32_t FProtocole;
  TGUID FIdInterlocuteurLocal{};
  TGUID FIdDemandeur{};
  TGUID FIdPair{};
  // Hashed: a lookup costs the same however many requests are followed.
  struct HachageRequete {
    size_t operator()(const std::pair<TGUID, int32_t>& cle) const noexcept {
      return std::hash<TGUID>()(cle.first) * 31u ^ static_cast<uint32_t>(cle.second);
    }
  };
  using TypeRequetesSuivies = std::unordered_map<std::pair<TGUID, int32_t>, bool, HachageRequete>;
  TypeRequetesSuivies FRequetesSuivies;
  TNoeudsRecycles<TypeRequetesSuivies> FNoeudsRequetesSuivies;
  std::deque<std::pair<TGUID, int32_t>> FOrdreRequetesSuivies;
};

}  // namespace orvane
