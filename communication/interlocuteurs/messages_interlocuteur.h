// The messages that interlocutors exchange through intermediaries: the bits
// of their flag word (Autorisations), the fixed routing address, and for each
// kind of message the exact layout of its body, written by the sender and
// read back by the receiver. LireMessageInterlocuteur decodes a delivered
// message by its first kind bit and hands it to its handler; nothing of a
// malformed body reaches a handler.
//
//   QByteArray corps = EcrireCorpsRequete(guidService, 3, parametres, {});
//   intermediaire->TransmettreMessage(soi, source, cible, numero, autorisations | AutorisationRequete, corps);
//   ...
//   LireMessageInterlocuteur(destinataire, soi, emetteur, source, cible, numero, autorisations, corps);
//
// Bodies are peer input: every length is checked against the body before
// anything is sized to it, and the counts of a routing record are capped
// (TLimitesMessagesInterlocuteur). Stateless apart from those caps.
#pragma once

#include "communication/interlocuteurs/info_interlocuteurs_connectes.h"
#include "communication/interlocuteurs/intermediaire.h"
#include "communication/services/autorisations_message.h"
#include "foundation/base/guid.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/exceptions_serialisables.h"

#include <QByteArray>

#include <cstdint>
#include <exception>
#include <memory>

namespace orvane {

// The bits of the flag word (TAutorisation) as the interlocutors read them. Bits that the interlocutor does not
// name pass through it untouched.
inline constexpr int32_t AutorisationDeclaration = MotAutorisations(TAutorisation::Declaration);
inline constexpr int32_t AutorisationRetrait = MotAutorisations(TAutorisation::Retrait);
inline constexpr int32_t AutorisationRequete = MotAutorisations(TAutorisation::Requete);
inline constexpr int32_t AutorisationReponse = MotAutorisations(TAutorisation::Reponse);
inline constexpr int32_t AutorisationNotification = MotAutorisations(TAutorisation::Notification);
// Handed back by the first channel on its way, or by its target, to its source.
inline constexpr int32_t AutorisationARetourner = MotAutorisations(TAutorisation::ARetourner);
// Declarations, withdrawals and probes: enciphered with the fixed key.
inline constexpr int32_t AutorisationMessageRoutage = MotAutorisations(TAutorisation::MessageRoutage);
inline constexpr int32_t AutorisationRoutageSilencieux = MotAutorisations(TAutorisation::RoutageSilencieux);
inline constexpr int32_t AutorisationNotificationReservee = MotAutorisations(TAutorisation::NotificationReservee);
inline constexpr int32_t AutorisationSonde = MotAutorisations(TAutorisation::Sonde);
inline constexpr int32_t AutorisationSansReponse = MotAutorisations(TAutorisation::SansReponse);
// A call addressed to the pending-response manager of the target (callbacks).
inline constexpr int32_t AutorisationGestionnaireReponses = MotAutorisations(TAutorisation::GestionnaireReponses);
inline constexpr int32_t AutorisationDonneesIntermediaire = MotAutorisations(TAutorisation::DonneesIntermediaire);
inline constexpr int32_t AutorisationSignalIntermediaire = MotAutorisations(TAutorisation::SignalIntermediaire);

// The flags of the three routing messages, always sent with number 0.
inline constexpr int32_t AutorisationsDeclaration = AutorisationMessageRoutage | AutorisationDeclaration;
inline constexpr int32_t AutorisationsRetrait = AutorisationMessageRoutage | AutorisationRetrait;
inline constexpr int32_t AutorisationsSonde = AutorisationMessageRoutage | AutorisationSonde;

// Where declarations and withdrawals are sent.
inline constexpr TGUID GuidAdresseRoutage = TGUID::Parse("{9610F1A5-4631-47BF-9BE7-4295802E5F43}");

// The sizes of the fixed parts of the bodies.
inline constexpr int32_t kTailleEnteteRequete = 28;
inline constexpr int32_t kTailleEnteteReponse = 5;
inline constexpr int32_t kTailleEnteteDonneesIntermediaire = 20;
inline constexpr int32_t kTailleSignalIntermediaire = 16;

OV_TEXTE_RESSOURCE(SInfoRoutageFormatIncorrect, "Les informations de routage ont un format incorrect");
OV_TEXTE_RESSOURCE(SRequeteFormatIncorrect, "La requête a un format incorrect.");
OV_TEXTE_RESSOURCE(SReponseFormatIncorrect, "La réponse a un format incorrect.");
OV_TEXTE_RESSOURCE(SRoutageImpossibleDepuis, "Routage impossible depuis %s");
OV_TEXTE_RESSOURCE(SRoutageImpossibleVers, "Routage impossible vers %s");

// A malformed routing record. Not declared to the catalogue: it crosses the
// link as a stand-in with its message.
OV_DECLARER_EXCEPTION(EExceptionMauvaisFormatInfoRoutage, EExceptionSerialisable);

// A message that cannot reach its target (or, for a request expecting an
// answer, come back to its source). Both travel back to the caller.
OV_DECLARER_EXCEPTION_SERIALISABLE(ERoutageImpossible, EExceptionSerialisable, "EROUTAGEIMPOSSIBLE");
OV_DECLARER_EXCEPTION_SERIALISABLE(ERoutageImpossibleSilencieux, ERoutageImpossible, "EROUTAGEIMPOSSIBLESILENCIEUX");
// The end of a waiting call, interrupted by its caller or its time limit.
OV_DECLARER_EXCEPTION_SERIALISABLE(EInterruptionAttenteReponse, EExceptionSerialisable, "EINTERRUPTIONATTENTEREPONSE");

// Declares the exceptions above that cross the link. Called at start-up.
void DeclarerMetaInfosInterlocuteur();

// Caps on what peers' messages may make the receiver hold: beyond the caps
// of a routing record, the record is a format error. Process-wide; main
// thread only.
struct TLimitesMessagesInterlocuteur {
  int32_t EntreesParDeclaration = 4096;
  int32_t EtapesParItineraire = 64;
  // Images that one interlocutor makes for the declarations of one channel.
  int32_t ImagesParConnexion = 1024;
  // Notifications that an image keeps while its services are not ready;
  // beyond, they are dropped with a trace.
  int32_t NotificationsEnAttente = 1024;
  // The largest document attached to an entry, in kilobytes.
  int32_t KiloOctetsInfoAttachee = 256;

  static const TLimitesMessagesInterlocuteur& Courantes();
  static void Definir(const TLimitesMessagesInterlocuteur& limites);
};

struct TypeCorpsRequete {
  TGUID GuidService{};
  // -1 means something only to the pending-response manager.
  int32_t IndiceMethode = 0;
  QByteArray Parametres;
  QByteArray DonneesAnnexes;
};

struct TypeCorpsReponse {
  // 0: Donnees are the result; any other value: a serialised exception.
  uint8_t Erreur = 0;
  QByteArray Donnees;
};

struct TypeCorpsDonneesIntermediaire {
  // The interlocutor whose intermediary toward the target takes the data.
  TGUID IdRelais{};
  QByteArray Donnees;
};

// Writers: a block of 2^31 bytes or more raises "Les éléments de plus de 2 Go ne sont pas gérés.".
// Parameters or data moved in, held alone with room for the header before
// them, become the body itself: the header goes there and they do not move.
QByteArray EcrireCorpsRequete(const TGUID& guidService, int32_t indiceMethode, QByteArray parametres,
                              const QByteArray& donneesAnnexes);
QByteArray EcrireCorpsReponse(uint8_t erreur, QByteArray donnees);
QByteArray EcrireCorpsDonneesIntermediaire(const TGUID& idRelais, const QByteArray& donnees);
QByteArray EcrireCorpsSignalIntermediaire(const TGUID& idRelais);
// The routing record; its version is always written as 2.
QByteArray EcrireInfoRoutage(const TypeInfoInterlocuteursConnectesPortableEtDeclarant& info);

// Readers: a malformed body raises EExceptionSerialisable with
// SRequeteFormatIncorrect (request) or SReponseFormatIncorrect (the others);
// a negative length is malformed. A body moved in and held alone lends its
// storage to the parameters or data read (the annex data are copied).
TypeCorpsRequete LireCorpsRequete(QByteArray corps);
TypeCorpsReponse LireCorpsReponse(QByteArray corps);
TypeCorpsDonneesIntermediaire LireCorpsDonneesIntermediaire(QByteArray corps);
TGUID LireCorpsSignalIntermediaire(const QByteArray& corps);
// Another version, or a count beyond the body's length or the caps, raises
// EExceptionMauvaisFormatInfoRoutage; a record cut short fails as the binary
// formatter's reads do. Steps are read without their local reference.
TypeInfoInterlocuteursConnectesPortableEtDeclarant LireInfoRoutage(const QByteArray& corps);

// The data of an error answer: the exception (or its serialisable stand-in)
// written as an object in the full format, with the given serialisation
// context; and the exception read back with it. Only registered classes are
// rebuilt; anything else fails as LireExceptionSerialisable does.
QByteArray SerialiserExceptionReponse(const std::exception& exception, IInterface* contexteSerialisation);
std::unique_ptr<EExceptionSerialisable> DeserialiserExceptionReponse(const QByteArray& donnees,
                                                                     IInterface* contexteSerialisation);

// The handlers of the kinds of delivered messages (an interlocutor).
class TDestinataireMessagesInterlocuteur {
 public:
  virtual void TraiterDeclaration(IIntermediaire* emetteur, const TGUID& source, const TGUID& idDeclarant,
                                  const TypeInfoInterlocuteursConnectesPortable& entrees) = 0;
  virtual void TraiterRetrait(IIntermediaire* emetteur, const TGUID& source, const TGUID& idDeclarant,
                              const TypeInfoInterlocuteursConnectesPortable& entrees) = 0;
  virtual void TraiterSonde(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible,
                            int32_t autorisations) = 0;
  virtual void TraiterRequete(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                              const TGUID& guidService, int32_t indiceMethode, const QByteArray& parametres,
                              const QByteArray& donneesAnnexes) = 0;
  virtual void TraiterReponse(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                              uint8_t erreur, const QByteArray& donnees) = 0;
  virtual void TraiterDonneesIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais,
                                           const QByteArray& donnees) = 0;
  virtual void TraiterSignalIntermediaire(const TGUID& source, const TGUID& cible, const TGUID& idRelais) = 0;
  // The data of an error answer that this receiver sends.
  virtual QByteArray SerialiserExceptionReponse(const std::exception& exception) = 0;
  // Whether a request, answer, intermediary data or signal from the source
  // may be taken from the emitter: a peer acts only in the name of what it
  // routes. sansRoute: a source that has no route at all is admitted (the
  // error answer of a target that its last hop could not reach comes from
  // that target). A refused message reaches no handler.
  virtual bool AdmettreSource(IIntermediaire* emetteur, const TGUID& source, int32_t numero, bool sansRoute) = 0;

 protected:
  ~TDestinataireMessagesInterlocuteur() = default;
};

// Decodes the body by the first kind bit found in the order declaration,
// withdrawal, probe, request, answer, intermediary data, intermediary signal,
// and hands it to its handler: a request with AutorisationRequete cleared and
// AutorisationRoutageSilencieux set, an answer with AutorisationReponse
// cleared. A message with none of these bits is a malformed request. When the
// request handler raises ERoutageImpossible (or its silent descendant), the
// error answer goes back at once through the emitter, from soi, with source
// and target exchanged, the same number and the received flags with
// AutorisationRequete cleared and AutorisationReponse set. Other exceptions
// propagate. Before a request, answer, intermediary data or signal is read,
// the receiver admits its source (AdmettreSource; an error answer also from
// a source that has no route); a refused request is answered the same way
// with the silent "Routage impossible depuis %s", any other refused message
// is dropped.
void LireMessageInterlocuteur(TDestinataireMessagesInterlocuteur& destinataire, IIntermediaire* soi,
                              IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                              int32_t autorisations, QByteArray corps);

}  // namespace orvane
