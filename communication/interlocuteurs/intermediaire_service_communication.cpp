/*
 * Carries an interlocutor's messages over one channel of a communication service. Outgoing
 * messages are put in an envelope according to the connector's protocol, enciphered with the fixed
 * key or the connection key as their flags say, and given to the connector. Incoming data arrives
 * through a subscriber holding an indirect reference, is checked and deciphered, and goes on to
 * the interlocutor as a message from this object. A reading failure closes the channel. Detacher
 * ends the object's work once, whichever side closes first, and drops its links to the connector
 * and the interlocutor.
 */
#include "communication/interlocuteurs/intermediaire_service_communication.h"

#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "foundation/base/format.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/crypto/exception_chiffrement.h"
#include "serialisation/services_invocables/appel_service.h"

#include <QtEndian>

#include <openssl/crypto.h>

#include <cstring>

namespace orvane {

// A body that a service call writes has room for its message's header, then
// for an envelope's and a frame's: it is enciphered where it lies.
static_assert(kPlaceAvantCorps >= kTailleEnteteRequete + kTailleEnteteEnveloppe14 + kTailleEnteteMessage);
// An envelope appends the two identifiers and at most a block of padding.
static_assert(kPlaceApresCorps > 32 + 16);

namespace {

[[noreturn]] void FormatIncorrect() { throw Exception(SDonneesRecuesFormatIncorrect); }

// The 16 bytes of a header, with room reserved for the suite bytes that
// follow it in the envelope (the 20 more of protocol 3, the ciphertext).
void EcrireEntete(char* p, uint32_t protocole, int32_t autorisations, int32_t numero, qsizetype longueur) {
  // Little-endian on every machine: protocol at offset 0, flags at 4, exchange number at 8, length
  // of the ciphertext at 12. LireEnveloppe reads the same offsets.
  qToLittleEndian<uint32_t>(protocole, p);
  qToLittleEndian<int32_t>(autorisations, p + 4);
  qToLittleEndian<int32_t>(numero, p + 8);
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(longueur), p + 12);
}

QByteArray Entete(uint32_t protocole, int32_t autorisations, int32_t numero, qsizetype longueur, qsizetype suite) {
  QByteArray entete;
  // Reserving before the resize lets the caller append the rest without a reallocation.
  entete.reserve(kTailleEnteteEnveloppe14 + suite);
  entete.resize(kTailleEnteteEnveloppe14);
  EcrireEntete(entete.data(), protocole, autorisations, numero, longueur);
  return entete;
}

void Effacer(QByteArray& octets) {
  // Only a buffer this code alone holds: wiping a shared one would detach a copy.
  if (!octets.isEmpty() && !octets.isDetached()) return;
  // OPENSSL_cleanse rather than memset, which a compiler may drop when the buffer is not read
  // again.
  if (!octets.isEmpty()) OPENSSL_cleanse(octets.data(), static_cast<size_t>(octets.size()));
}

// A ciphertext of n clear bytes: 16 × (n div 16 + 1). The envelope must fit a frame.
void VerifierTaille(qsizetype clair, int32_t entete) {
  // The padding adds at most 16 bytes: 32 clear bytes give 48. The constants are subtracted from
  // the limit, not added to the size, so the comparison cannot overflow.
  if (clair > static_cast<qsizetype>(kTailleMaxFormatMessage) - entete - 16)
    throw Exception(SErreurInterneIntermediaire);
}

}  // namespace

// ---- TPrmDiffusionServiceCommunication

int32_t TPrmDiffusionServiceCommunication::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IPrmDiffusionServiceCommunication::IID || iid == IInterface::IID) {
    *objet = static_cast<IPrmDiffusionServiceCommunication*>(this);
    // The caller receives a reference of its own and must release it.
    _AddRef();
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

int32_t TPrmDiffusionServiceCommunication::_Release() {
  // fetch_sub returns the count before the decrement, hence the - 1. The acquire-release order
  // makes the other threads' writes visible to the one that deletes.
  const int32_t reste = FCompteur.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (reste == 0) delete this;
  return reste;
}

// ---- TAbonneServiceCommunicationPourIntermediaire

bool TAbonneServiceCommunicationPourIntermediaire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Each event reaches the intermediary held for the duration of the call.
#define OV_TRANSMETTRE_A_INTERMEDIAIRE(appel)                                                        \
  if (TIntermediaireServiceCommunication* objet = FReference->Get()) {                               \
    const IPtr<IIntermediaireCommunication> garde(static_cast<IIntermediaireCommunication*>(objet)); \
    objet->appel;                                                                                    \
  }

// The subscriber hears the events of all the service's channels; the intermediary compares the
// channel with its own and ignores the others.
void TAbonneServiceCommunicationPourIntermediaire::TraiterFermetureCanal(TCanal canal) {
  OV_TRANSMETTRE_A_INTERMEDIAIRE(TraiterFermetureCanal(canal))
}

void TAbonneServiceCommunicationPourIntermediaire::TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) {
  OV_TRANSMETTRE_A_INTERMEDIAIRE(TraiterReceptionDonnees(canal, donnees))
}

void TAbonneServiceCommunicationPourIntermediaire::TraiterEnvoiDonnees(TCanal canal, int32_t idEchange) {
  OV_TRANSMETTRE_A_INTERMEDIAIRE(TraiterEnvoiDonnees(canal, idEchange))
}

void TAbonneServiceCommunicationPourIntermediaire::TraiterDiffusionParametre(TCanal canal, IInterface* parametre) {
  OV_TRANSMETTRE_A_INTERMEDIAIRE(TraiterDiffusionParametre(canal, parametre))
}

void TAbonneServiceCommunicationPourIntermediaire::TraiterErreur(TCanal canal, const QString& erreur) {
  OV_TRANSMETTRE_A_INTERMEDIAIRE(TraiterErreur(canal, erreur))
}

#undef OV_TRANSMETTRE_A_INTERMEDIAIRE

// ---- TIntermediaireServiceCommunication

TIntermediaireServiceCommunication::TIntermediaireServiceCommunication(IInterlocuteur* interlocuteur,
                                                                       IConnecteurServiceCommunication* connecteur,
                                                                       TCanal canal, const QString& description)
    : TObjetInterfacable(false),
      FInterlocuteur(interlocuteur),
      FConnecteur(connecteur),
      FCanal(canal),
      FDescription(description),
      FChiffreurCleFixe(ChiffreurLienParDefaut()),
      FProtocole(connecteur->GetNumeroProtocole()) {
  // Protocol 3 envelopes carry no identifiers, so both ends get one here: the interlocutor's own,
  // and a new one that stands for the peer on this channel. LireEnveloppe and
  // RepondreDeclarationProtocole3 use them.
  if (FProtocole == kProtocoleServiceMiseAJour) {
    FIdInterlocuteurLocal = interlocuteur->GetIdentifiant();
    FIdPair = TOvFactoryGUID::NouveauGUID();
  }
  FReference = Creer<TReferenceIndirecte<TIntermediaireServiceCommunication>>(this);
  FAbonne = Creer<TAbonneServiceCommunicationPourIntermediaire>(FReference.get());
  // Subscribed last, when the fields that an event handler reads are set.
  FConnecteur->GetInvocateurAbonnes()->Abonner(FAbonne.get(), false);
}

TIntermediaireServiceCommunication::~TIntermediaireServiceCommunication() {
  if (EstDetache()) return;
  try {
    // Asked before Detacher, which clears both the channel number and the connector.
    FConnecteur->DemanderFermetureCanal(FCanal, SCanalCommunicationFermeInterlocuteur.Charger());
  } catch (...) {
    // The service is gone: its channels with it.
  }
  // True skips the route removal and Liberer, neither of which may take hold of an object in
  // destruction.
  Detacher(true);
}

bool TIntermediaireServiceCommunication::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IIntermediaireCommunication, IIntermediaire>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// The result stays owned by this object. It is null for a message without the fixed-key flag as
// long as no connection secret has been set.
TChiffreurSymetriqueCng* TIntermediaireServiceCommunication::ChiffreurPour(int32_t autorisations) {
  return DrapeauxAutorisations(autorisations).testFlag(TAutorisation::ChiffrementCleFixe) ? FChiffreurCleFixe.get()
                                                                                          : FChiffreurConnexion.get();
}

QByteArray TIntermediaireServiceCommunication::Chiffrer(int32_t autorisations, const QByteArray& clair) {
  TChiffreurSymetriqueCng* chiffreur = ChiffreurPour(autorisations);
  if (!chiffreur) throw Exception(SCleChiffrementNonDefinie);
  return chiffreur->Chiffrer(clair);
}

// Null tells the caller to drop the message: a notification that comes before the connection key
// is ignored, while any other message throws, which closes the channel.
TChiffreurSymetriqueCng* TIntermediaireServiceCommunication::ChiffreurLecture(int32_t autorisations) {
  TChiffreurSymetriqueCng* chiffreur = ChiffreurPour(autorisations);
  if (!chiffreur && !(autorisations & AutorisationNotification)) throw Exception(SCleChiffrementNonDefinie);
  return chiffreur;
}

// False means a notification without a cipher, with nothing written to clair; a failed
// decipherment throws instead.
bool TIntermediaireServiceCommunication::Dechiffrer(int32_t autorisations, const char* chiffre, int32_t longueur,
                                                    QByteArray& clair) {
  TChiffreurSymetriqueCng* chiffreur = ChiffreurLecture(autorisations);
  if (!chiffreur) return false;
  if (!chiffreur->TenterDechiffrerDans(chiffre, static_cast<uint32_t>(longueur), clair))
    throw ExceptionEchecChiffrement();
  return true;
}

// The envelope is a 16-byte clear header, then the ciphertext of the body, the source and the
// target in that order. A body of 100 bytes makes 132 clear bytes, 16 × (132 div 16 + 1) = 144
// enciphered ones, and an envelope of 160.
QByteArray TIntermediaireServiceCommunication::Enveloppe14(const TGUID& source, const TGUID& cible, int32_t numero,
                                                           int32_t autorisations, QByteArray corps) {
  VerifierTaille(corps.size() + 32, kTailleEnteteEnveloppe14);
  TChiffreurSymetriqueCng* chiffreur = ChiffreurPour(autorisations);
  if (!chiffreur) throw Exception(SCleChiffrementNonDefinie);
  // A channel carries the messages of a few pairs: the last one's bytes serve again.
  if (FOctetsSource.isEmpty() || source != FSourceEnveloppe) {
    // Empty bytes mean that nothing was converted yet: without that test, a source equal to the
    // field's initial value would be taken as already converted.
    FOctetsSource = source.ToBytes();
    FSourceEnveloppe = source;
  }
  if (FOctetsCible.isEmpty() || cible != FCibleEnveloppe) {
    FOctetsCible = cible.ToBytes();
    FCibleEnveloppe = cible;
  }
  // Kept now, because corps is resized and moved from below while the clear size is still needed.
  const qsizetype taille = corps.size();
  const auto longueur = static_cast<qsizetype>(chiffreur->TailleChiffree(static_cast<quint64>(taille) + 32));
  // A body held alone with room before it for the envelope's header and a
  // frame header, and after it for the identifiers and the padding, becomes
  // its envelope where it lies (the library enciphers in place). Any other
  // goes into a new array, after room for a frame header. Either way that
  // room stays free before the envelope: a connector that frames its
  // messages puts its header there.
  QByteArray enveloppe;
  QByteArrayView clair;
  // A shared body must not be enciphered in place, as its other holders would see it change. With
  // a body of 100 bytes and a ciphertext of 144, more than 44 bytes must be free at the end.
  if (taille > 0 && corps.isDetached() &&
      corps.data_ptr().freeSpaceAtBegin() >= kTailleEnteteEnveloppe14 + kTailleEnteteMessage &&
      corps.data_ptr().freeSpaceAtEnd() > longueur - taille) {
    // The array first grows at its end to the ciphertext's length, then PlaceDevant extends it at
    // the front for the header. The body's bytes stay where they are.
    corps.resize(longueur);
    if (!PlaceDevant(corps, kTailleEnteteEnveloppe14)) throw Exception(SErreurInterneIntermediaire);
    enveloppe = std::move(corps);
    // The view is taken after the move and starts past the header, where the ciphertext will start
    // too.
    clair = QByteArrayView(enveloppe.constData() + kTailleEnteteEnveloppe14, taille);
  } else {
    enveloppe = QByteArray(kTailleEnteteMessage + kTailleEnteteEnveloppe14 + longueur, Qt::Uninitialized);
    // Removing the first bytes moves the array's start forward and leaves them as free room in
    // front.
    enveloppe.remove(0, kTailleEnteteMessage);
    clair = QByteArrayView(corps);
  }
  char* p = enveloppe.data();
  // The header stays in clear, as the receiver needs the flags to choose its cipher; the length
  // written is the ciphertext's.
  EcrireEntete(p, kProtocoleServeursDonnees, autorisations, numero, longueur);
  chiffreur->ChiffrerDans({clair, QByteArrayView(FOctetsSource), QByteArrayView(FOctetsCible)},
                          p + kTailleEnteteEnveloppe14);
  return enveloppe;
}

// From here on ChiffreurPour gives this cipher to messages without the fixed-key flag, in both
// directions.
void TIntermediaireServiceCommunication::DefinirCleChiffrement(const QByteArray& secret) {
  // The previous cipher wipes its key when it goes.
  FChiffreurConnexion = ChiffreurLienDepuisSecret(secret);
}

void TIntermediaireServiceCommunication::TransmettreMessage(IIntermediaire* /*emetteur*/, const TGUID& source,
                                                            const TGUID& cible, int32_t numero, int32_t autorisations,
                                                            QByteArray corps) {
  const TAutorisations drapeaux = DrapeauxAutorisations(autorisations);
  // Once detached there is no connector to send through: a message whose loss is allowed vanishes,
  // any other throws to its sender.
  if (EstDetache()) {
    if (drapeaux.testFlag(TAutorisation::PerteAdmise)) return;
    throw Exception(SCanalCommunicationFermeInterlocuteur);
  }
  // Without a connection cipher, a notification that carries relay data or a secret is dropped
  // without an error.
  if (!FChiffreurConnexion && drapeaux.testFlag(TAutorisation::Notification) &&
      drapeaux.testAnyFlags(TAutorisation::DonneesIntermediaire | TAutorisation::SecretConnexion))
    return;
  // A message to return never leaves the process. It goes to the connector as a parameter, with
  // source and target exchanged, and comes back through TraiterDiffusionParametre. The flag is
  // removed so that it is not returned a second time.
  if (autorisations & AutorisationARetourner) {
    const IPtr<IInterface> parametre(static_cast<IPrmDiffusionServiceCommunication*>(
        new TPrmDiffusionServiceCommunication(cible, source, numero, autorisations & ~AutorisationARetourner, corps)));
    FConnecteur->DemanderDiffusionParametre(FCanal, parametre.get());
    return;
  }
  QByteArray enveloppe;
  if (FProtocole == kProtocoleServeursDonnees) {
    enveloppe = Enveloppe14(source, cible, numero, autorisations, std::move(corps));
    // Recorded after the envelope is built, so that a failed request leaves no trace, and before
    // the sending, so that its answer finds it.
    SuivreRequete(source, numero, autorisations);
  } else if (FProtocole == kProtocoleServiceMiseAJour) {
    if (autorisations & AutorisationDeclaration) {
      // A declaration is not sent in protocol 3; the answer is made up here for the interlocutor.
      RepondreDeclarationProtocole3(cible, numero, autorisations);
      return;
    }
    enveloppe = EnveloppeProtocole3(source, cible, numero, autorisations, corps);
    // Empty means a message that this protocol cannot express and whose loss is allowed.
    if (enveloppe.isEmpty()) return;
  } else {
    throw Exception(SErreurInterneIntermediaire);
  }
  // The -1 takes the place of the exchange number so that TraiterEnvoiDonnees recognises the last
  // message and closes the channel once it has gone.
  FConnecteur->DemanderEnvoiDonnees(FCanal, std::move(enveloppe),
                                    drapeaux.testFlag(TAutorisation::FermetureNegociee) ? -1 : numero);
}

// Protocol 3 knows requests and answers only. A request is 16 marker bytes and the body; an answer
// is the body with its head rearranged. Both are enciphered behind a 36-byte clear header.
QByteArray TIntermediaireServiceCommunication::EnveloppeProtocole3(const TGUID& source, const TGUID& /*cible*/,
                                                                   int32_t numero, int32_t autorisations,
                                                                   const QByteArray& corps) {
  QByteArray clair;
  uint8_t genre = 0;
  if (autorisations & AutorisationRequete) {
    VerifierTaille(corps.size() + 16, kTailleEnteteEnveloppe3);
    // The answer will come without a target, so LireEnveloppe addresses it to the requester kept
    // here.
    FIdDemandeur = source;
    clair = GuidMarqueurRequete3.ToBytes();
    clair.append(corps);
  } else if (autorisations & AutorisationReponse) {
    // The indicator and the four length bytes are read just below and must be present.
    if (corps.size() < kTailleEnteteReponse) throw Exception(SErreurInterneIntermediaire);
    VerifierTaille(corps.size() + 3, kTailleEnteteEnveloppe3);
    // The length first, then the indicator and three filler bytes, then the rest.
    clair.reserve(corps.size() + 3);
    // The head I L0 L1 L2 L3 becomes L0 L1 L2 L3 I 0 0 0, so a body of 20 bytes gives 23 clear
    // ones. LireEnveloppe does the reverse.
    clair.append(corps.constData() + 1, 4).append(corps.at(0)).append(3, '\0');
    clair.append(corps.constData() + kTailleEnteteReponse, corps.size() - kTailleEnteteReponse);
    genre = 1;
  } else if (DrapeauxAutorisations(autorisations).testFlag(TAutorisation::PerteAdmise)) {
    return {};
  } else {
    throw Exception(SErreurInterneIntermediaire);
  }
  const QByteArray chiffre = Chiffrer(autorisations, clair);
  // The clear copy is wiped as soon as the ciphertext exists.
  Effacer(clair);
  QByteArray enveloppe = Entete(kProtocoleServiceMiseAJour, autorisations, numero, chiffre.size(),
                                kTailleEnteteEnveloppe3 - kTailleEnteteEnveloppe14 + chiffre.size());
  // These 20 bytes complete the header: the kind at offset 16 (1 for an answer, 0 for a request),
  // three zeros, then the marker.
  enveloppe.append(static_cast<char>(genre)).append(3, '\0').append(GuidMarqueurEnveloppe3.ToBytes());
  enveloppe.append(chiffre);
  return enveloppe;
}

// Builds a declaration in which the peer is the only interlocutor and its own declarant, then
// delivers it as if it had come over the channel. The exchange number and flags are those of the
// declaration being answered.
void TIntermediaireServiceCommunication::RepondreDeclarationProtocole3(const TGUID& cible, int32_t numero,
                                                                       int32_t autorisations) {
  TypeInfoInterlocuteurConnectePortable pair;
  pair.Identifiant = FIdPair;
  pair.IdCible = FIdPair;
  pair.IdInterlocuteurOrig = FIdPair;
  TypeInfoInterlocuteursConnectesPortableEtDeclarant declaration;
  declaration.IdInterlocuteurDeclarant = FIdPair;
  declaration.Interlocuteurs = {pair};
  // A local hold: the call may lead to Detacher, which empties the field.
  const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
  interlocuteur->TransmettreMessage(this, FIdPair, cible, numero, autorisations, EcrireInfoRoutage(declaration));
}

// Remembers which cipher each request left under, for ReponseAdmise. Requests without a number or
// without an expected answer are skipped, as nothing would ever take them off.
void TIntermediaireServiceCommunication::SuivreRequete(const TGUID& source, int32_t numero, int32_t autorisations) {
  if (!(autorisations & AutorisationRequete) || numero == 0 || (autorisations & AutorisationSansReponse)) return;
  const std::pair<TGUID, int32_t> cle{source, numero};
  FNoeudsRequetesSuivies.Affecter(FRequetesSuivies, cle,
                                  DrapeauxAutorisations(autorisations).testFlag(TAutorisation::ChiffrementCleFixe));
  FOrdreRequetesSuivies.push_back(cle);
  // The oldest requests never answered go first; a stale key names nothing or a newer request.
  while (FOrdreRequetesSuivies.size() > kRequetesSuiviesMax) {
    // Answered requests leave the map but not the queue. With a limit of 2, if A is answered
    // before C joins B, the queue holds A, B, C and the map only B and C: A's key is popped and
    // nothing is erased.
    if (FRequetesSuivies.size() > kRequetesSuiviesMax) FRequetesSuivies.erase(FOrdreRequetesSuivies.front());
    FOrdreRequetesSuivies.pop_front();
  }
}

// An answer must come under the same kind of key as its request. The answer's target is the
// request's source, which makes the lookup key. An answer whose request is not in the map is
// accepted.
bool TIntermediaireServiceCommunication::ReponseAdmise(const TGUID& cible, int32_t numero, int32_t autorisations) {
  const auto it = FRequetesSuivies.find({cible, numero});
  if (it == FRequetesSuivies.end()) return true;
  // Copied first, since removing the entry invalidates the iterator.
  const bool cleFixe = it->second;
  FNoeudsRequetesSuivies.Enlever(FRequetesSuivies, it);
  return cleFixe == DrapeauxAutorisations(autorisations).testFlag(TAutorisation::ChiffrementCleFixe);
}

void TIntermediaireServiceCommunication::TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) {
  if (canal != FCanal || EstDetache()) return;
  // Keeps this object alive to the end of the method, even if Liberer or Detacher gives up the
  // last other hold.
  const IPtr<IIntermediaireCommunication> garde(this);
  if (FAttentePremieresDonnees) {
    // The first data shows that the peer did not refuse the connection: Detacher will no longer
    // report a rejection, nor call Liberer again.
    FAttentePremieresDonnees = false;
    Liberer();
  }
  // The bytes are taken from the event, not shared with it, so that they can be deciphered in
  // place.
  QByteArray recus = std::move(donnees);
  donnees = QByteArray();
  QString raison;
  try {
    LireEnveloppe(recus);
    return;
  } catch (const std::exception& e) {
    raison = MessageException(e);
  } catch (...) {
    raison = SErreurInterneIntermediaire.Charger();
  }
  // Handling the message may already have detached this object, and the connector is then gone.
  if (EstDetache()) return;
  try {
    FConnecteur->DemanderFermetureCanal(FCanal, raison);
  } catch (...) {
    // Detached all the same.
  }
  // Comes after the closing request, which still needs the channel and the connector.
  Detacher(false);
}

void TIntermediaireServiceCommunication::LireEnveloppe(QByteArray& recus) {
  const qsizetype taille = recus.size();
  const char* p = recus.constData();
  // The size is tested first, so the four protocol bytes are there when they are read.
  if (taille < 4 || qFromLittleEndian<uint32_t>(p) != FProtocole) FormatIncorrect();
  const int32_t entete = FProtocole == kProtocoleServiceMiseAJour ? kTailleEnteteEnveloppe3 : kTailleEnteteEnveloppe14;
  if (taille < entete) FormatIncorrect();
  int32_t autorisations = qFromLittleEndian<int32_t>(p + 4);
  const int32_t numero = qFromLittleEndian<int32_t>(p + 8);
  const uint32_t longueur = qFromLittleEndian<uint32_t>(p + 12);
  // Header and ciphertext must fill the data exactly: 16 + 144 for an envelope of 160 bytes. The
  // length is widened before the addition.
  if (static_cast<qsizetype>(longueur) + entete != taille) FormatIncorrect();
  if (FProtocole != kProtocoleServeursDonnees && FProtocole != kProtocoleServiceMiseAJour)
    throw Exception(SErreurInterneIntermediaire);

  if (FProtocole == kProtocoleServeursDonnees) {
    // Deciphered where it lies: the envelope's bytes become the clear ones,
    // so that a large message is held once while it is handled.
    TChiffreurSymetriqueCng* chiffreur = ChiffreurLecture(autorisations);
    // A notification that cannot be read yet is ignored, and the channel stays open.
    if (!chiffreur) return;
    QByteArray clair = std::move(recus);
    if (!chiffreur->TenterDechiffrerSurPlace(clair, entete)) throw ExceptionEchecChiffrement();
    if (clair.isEmpty()) return;
    // The source and target identifiers take the last 32 clear bytes, even when the body is empty.
    if (clair.size() < 32) FormatIncorrect();
    LivrerMessage14(autorisations, numero, clair);
    return;
  }
  TGUID source, cible;
  QByteArray corps;
  {
    // Protocol 3 is read with the fixed key whatever the header's flags say; the flag also goes on
    // to the interlocutor with the message.
    autorisations |= AutorisationChiffrementCleFixe;
    // The kind byte that EnveloppeProtocole3 writes right after the first 16 bytes.
    const bool reponse = p[16] != 0;
    QByteArray clair;
    Dechiffrer(autorisations, p + entete, static_cast<int32_t>(longueur), clair);
    source = FIdPair;
    if (reponse) {
      autorisations |= AutorisationReponse;
      cible = FIdDemandeur;
      // Length, indicator and filler make 8 bytes: anything shorter cannot be put back.
      if (clair.size() < kTailleEnteteReponse + 3) FormatIncorrect();
      corps.reserve(clair.size() - 3);
      // Puts the indicator back in front of the length and leaves out the filler: 23 clear bytes
      // give a body of 20.
      corps.append(clair.at(4)).append(clair.constData(), 4);
      corps.append(clair.constData() + 8, clair.size() - 8);
    } else {
      autorisations |= AutorisationRequete;
      cible = FIdInterlocuteurLocal;
      if (clair.size() < 16) FormatIncorrect();
      // Leaves out the 16 marker bytes that precede a request's body.
      corps = QByteArray(clair.constData() + 16, clair.size() - 16);
    }
    Effacer(clair);
  }
  // The ciphertext is freed before the message is handled, which may take long; p is not used past
  // this point.
  recus.clear();
  const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
  interlocuteur->TransmettreMessage(this, source, cible, numero, autorisations, std::move(corps));
}

void TIntermediaireServiceCommunication::LivrerMessage14(int32_t autorisations, int32_t numero, QByteArray& clair) {
  // Whatever happens, the clear bytes that this code alone holds are wiped.
  struct Nettoyage {
    QByteArray& clair;
    ~Nettoyage() {
      // Runs on exceptions too. After the final hand-over clair has been moved from and is empty,
      // so the body that the interlocutor received is not touched.
      if (clair.isDetached()) Effacer(clair);
    }
  } nettoyage{clair};
  // With 132 clear bytes n is 100: the body ends there, the source starts at 100 and the target at
  // 116.
  const qsizetype n = clair.size() - 32;
  // Read in place: the identifiers are not copied out of the clear bytes.
  const TGUID source = TGUID::FromBytes(QByteArray::fromRawData(clair.constData() + n, 16));
  const TGUID cible = TGUID::FromBytes(QByteArray::fromRawData(clair.constData() + n + 16, 16));
  // Done after both identifiers are read, because truncate writes a terminating zero at n, over
  // the source's first byte.
  clair.truncate(n);
  if ((autorisations & AutorisationReponse) && !ReponseAdmise(cible, numero, autorisations)) {
    // Failed as an error answer under its request's cipher, never taken as its result.
    InvocateurDe<IAbonneInterlocuteur>(FInterlocuteur->GetAbonnes())
        ->SurTrace(Format(STraceReponseChiffrementDifferent, {numero, FDescription}));
    // The two flags are known to differ here, so flipping the answer's gives the request's.
    autorisations ^= AutorisationChiffrementCleFixe;
    const QByteArray corps =
        EcrireCorpsReponse(1, FInterlocuteur->SerialiserException(Exception(SReponseChiffrementDifferent)));
    const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
    interlocuteur->TransmettreMessage(this, source, cible, numero, autorisations, corps);
    return;
  }
  // Handed over with its storage: the body goes on without another copy.
  const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
  interlocuteur->TransmettreMessage(this, source, cible, numero, autorisations, std::move(clair));
}

// Second half of a returned message's path: TransmettreMessage made the parameter, and the
// connector brings it back as an event.
void TIntermediaireServiceCommunication::TraiterDiffusionParametre(TCanal canal, IInterface* parametre) {
  if (canal != FCanal || EstDetache()) return;
  const IPtr<IPrmDiffusionServiceCommunication> prm = Interroger<IPrmDiffusionServiceCommunication>(parametre);
  // Parameters of another type are not this object's and are ignored.
  if (!prm) return;
  QByteArray corps = prm->GetDonnees();
  // The parameter gives up its body, so that corps can be handed on without a second holder.
  prm->SetDonnees({});
  const IPtr<IIntermediaireCommunication> garde(this);
  const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
  try {
    interlocuteur->TransmettreMessage(this, prm->GetIdSource(), prm->GetIdCible(), prm->GetIdEchange(),
                                      prm->GetAutorisations(), std::move(corps));
  } catch (...) {
    // A looped-back message has no one to report to.
  }
}

void TIntermediaireServiceCommunication::TraiterEnvoiDonnees(TCanal canal, int32_t idEchange) {
  // Only the message sent with -1, the one that negotiates the closing, has an effect here.
  if (canal != FCanal || EstDetache() || idEchange != -1) return;
  const IPtr<IIntermediaireCommunication> garde(this);
  // The closing waits for this event so that the last message leaves before the channel goes.
  FConnecteur->DemanderFermetureCanal(FCanal, SFermetureNegociee.Charger());
  Detacher(false);
}

void TIntermediaireServiceCommunication::TraiterErreur(TCanal canal, const QString& erreur) {
  // Errors of the service itself carry no channel and are reported by the interlocutor's own
  // subscriber.
  if (canal != FCanal || EstDetache()) return;
  const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
  InvocateurDe<IAbonneInterlocuteur>(interlocuteur->GetAbonnes())->SurErreur(interlocuteur.get(), erreur);
}

void TIntermediaireServiceCommunication::TraiterFermetureCanal(TCanal canal) {
  if (canal != FCanal || EstDetache()) return;
  const IPtr<IIntermediaireCommunication> garde(this);
  // The service has already closed the channel, so no closing request is made.
  Detacher(false);
}

// Each step that may throw has its own catch, so that a failure in one does not prevent the next.
// The caller must hold the object or be its destructor.
void TIntermediaireServiceCommunication::Detacher(bool enDestruction) {
  if (EstDetache()) return;
  // Cleared first: events of the channel that arrive during the steps below no longer match.
  FCanal = CanalAucun;
  try {
    FConnecteur->GetInvocateurAbonnes()->Desabonner(FAbonne.get());
  } catch (...) {
    // A connector without end point has no subscribers left.
  }
  // Queued events may still hold the subscriber and, through it, the reference; they will find
  // null. Both are then released here.
  FReference->Set(nullptr);
  FReference = nullptr;
  FAbonne = nullptr;
  FConnecteur = nullptr;
  FRequetesSuivies.clear();
  FOrdreRequetesSuivies.clear();
  // Moved to a local: the field is empty from now on, yet the interlocutor lives through the calls
  // below.
  IPtr<IInterlocuteur> interlocuteur = std::move(FInterlocuteur);
  // In destruction no route holds this object any more: none goes through it.
  if (!enDestruction) {
    try {
      // Removes the routes that go through this intermediary, passed as the last argument.
      interlocuteur->RetirerInterlocuteursConnectes(interlocuteur->ListerInterlocuteursConnectes(nullptr, false), this);
    } catch (...) {
      // The routes through a closed channel go with it whatever the neighbours say.
    }
  }
  // Data has already arrived, so the connection was accepted and Liberer called at that time.
  if (!FAttentePremieresDonnees) return;
  FAttentePremieresDonnees = false;
  try {
    // A channel that ends before any data came is reported as a rejected connection.
    InvocateurDe<IAbonneInterlocuteur>(interlocuteur->GetAbonnes())
        ->SurErreur(interlocuteur.get(), SConnexionRejetee.Charger());
  } catch (...) {
    // The refusal is reported to whoever listens; the intermediary goes anyway.
  }
  interlocuteur = nullptr;
  // Last, because it may end this object's life: no field is touched after it.
  if (!enDestruction) Liberer();
}

}  // namespace orvane
