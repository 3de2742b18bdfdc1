// The interlocutor built over one communication service: the console's
// connection to a data server, the update mode's, the announcement of local
// servers and the update service's client each make one. For every channel
// the service opens it makes the channel's intermediary and declares its
// routes through it; the service's traces and its own errors (not a
// channel's) reach the interlocutor's subscribers. After a login, the
// secret that the server returned is set on the channel that leads to it.
//
//   IPtr<IConnecteurServiceCommunication> c = CreerConnecteurServiceCommunication(point, attente, fabrique, 14);
//   IPtr<IInterlocuteur> i(
//       Creer<TInterlocuteurServiceCommunication>(kFonctionConnexionServeurAdministre, c.get(), TDocumentDom(), false));
//   i->SetConnecteurActif(true);            // channels open, intermediaries come
//   ...
//   DefinirSecretCanalObligatoire(image.get(), secret);
//
// Events reach it through a subscriber that holds an indirect reference,
// so that those queued before its destruction do no harm. Main thread only.
#pragma once

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/interlocuteurs/reference_indirecte.h"
#include "foundation/base/guid.h"
#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvane {

OV_TEXTE_RESSOURCE(SCanalAChiffrerNonIdentifie, "Le canal de communication à chiffrer n'a pas pu être identifié.");

class TInterlocuteurServiceCommunication;

// The interlocutor's place in the connector's subscriber list.
class TAbonneServiceCommunicationPourInterlocuteur : public TObjetInterfacable, public IAbonneServiceCommunication {
 public:
  explicit TAbonneServiceCommunicationPourInterlocuteur(TReferenceIndirecte<TInterlocuteurServiceCommunication>* ref)
      : TObjetInterfacable(true), FReference(ref) {}

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal canal, const QString& nomCanal) override;
  void TraiterFermetureCanal(TCanal) override {}
  void TraiterReceptionDonnees(TCanal, QByteArray&) override {}
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString& trace) override;
  void TraiterErreur(TCanal canal, const QString& erreur) override;
  void TraiterArret(int32_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TReferenceIndirecte<TInterlocuteurServiceCommunication>> FReference;
};

class TInterlocuteurServiceCommunication : public TInterlocuteur {
 public:
  // fonctions: kFonctionConnexionServeurAdministre for a connection to a data
  // server, kFonctionAnnonceServeursLocaux for the announcement of local
  // servers, kFonctionAucune for the update service's client. The
  // connector is also the interlocutor's; it is subscribed to at the end
  // when it has an end point (AbonnerConnecteur once it gets one).
  TInterlocuteurServiceCommunication(int32_t fonctions, IConnecteurServiceCommunication* connecteur,
                                     TDocumentDom documentAttache, bool isolationActive, const TGUID& idIsolation = {},
                                     TypeClasseFormatSerialisation formatSerialisation = nullptr);
  ~TInterlocuteurServiceCommunication() override;

  // Subscribes to the service of the connector's current end point, once
  // per service; nothing without one.
  void AbonnerConnecteur();
  // The channel's intermediary, then the declaration of the routes through
  // it; a failure of either closes the channel with its text.
  void CreerIntermediaire(TCanal canal, const QString& nomCanal);
  // Traces and the service's own errors (canal CanalAucun) to the subscribers.
  void TraiterTrace(const QString& trace);
  void TraiterErreur(TCanal canal, const QString& erreur);

 private:
  IPtr<IConnecteurServiceCommunication> FConnecteurService;
  IPtr<IAbonneServiceCommunication> FAbonne;
  IPtr<TReferenceIndirecte<TInterlocuteurServiceCommunication>> FReference;
  // The subscribers of the service that the interlocutor listens to.
  IPtr<IInvocateurMultiple> FAbonnesConnecteur;
};

// The identifier of the interlocutor whose intermediary carries the channel
// to encipher, read on the itinerary toward the peer: the last intermediary
// step (from the end down to the second step), which must follow an
// interlocutor step, directly or after the channel's other end; this
// interlocutor's own identifier when it is the last step, else the
// interlocutor step after it. None when no channel is found.
std::optional<TGUID> RelaisSecretCanal(const TypeInfoItineraire& itineraire, const TGUID& idPropre);

// Sets the secret (none: removes the cipher) on the channel that leads from
// the interlocutor to its interlocutor of origin. False when no channel is found.
bool DefinirSecretCanal(IInterlocuteur* interlocuteur, const QByteArray& secret);
// The same, raising "Le canal de communication à chiffrer n'a pas pu être
// identifié." when no channel is found.
void DefinirSecretCanalObligatoire(IInterlocuteur* interlocuteur, const QByteArray& secret);
void EffacerSecretCanalObligatoire(IInterlocuteur* interlocuteur);

}  // namespace orvane
