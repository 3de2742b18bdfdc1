/*
 * Ties an interlocutor to the event list of one communication service. The constructor builds an
 * indirect reference, then the subscriber that uses it, then subscribes; each event goes from the
 * subscriber through that reference to the interlocutor, or nowhere once the destructor has
 * emptied it. A channel's opening becomes an intermediary plus its route declaration. The free
 * functions work on any interlocutor: they find on its itinerary the relay next to a channel and
 * send the connection secret there.
 */
#include "communication/interlocuteurs/interlocuteur_service_communication.h"

#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "foundation/base/exceptions.h"

namespace orvane {

// ---- TAbonneServiceCommunicationPourInterlocuteur

bool TAbonneServiceCommunicationPourInterlocuteur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Each event reaches the interlocutor held for the duration of the call.
#define OV_TRANSMETTRE_A_INTERLOCUTEUR(appel)                              \
  if (TInterlocuteurServiceCommunication* objet = FReference->Get()) {     \
    const IPtr<IInterlocuteur> garde(static_cast<IInterlocuteur*>(objet)); \
    objet->appel;                                                          \
  }

void TAbonneServiceCommunicationPourInterlocuteur::TraiterOuvertureCanal(TCanal canal, const QString& nomCanal) {
  OV_TRANSMETTRE_A_INTERLOCUTEUR(CreerIntermediaire(canal, nomCanal))
}

void TAbonneServiceCommunicationPourInterlocuteur::TraiterTrace(const QString& trace) {
  OV_TRANSMETTRE_A_INTERLOCUTEUR(TraiterTrace(trace))
}

void TAbonneServiceCommunicationPourInterlocuteur::TraiterErreur(TCanal canal, const QString& erreur) {
  OV_TRANSMETTRE_A_INTERLOCUTEUR(TraiterErreur(canal, erreur))
}

#undef OV_TRANSMETTRE_A_INTERLOCUTEUR

// ---- TInterlocuteurServiceCommunication

TInterlocuteurServiceCommunication::TInterlocuteurServiceCommunication(int32_t fonctions,
                                                                       IConnecteurServiceCommunication* connecteur,
                                                                       TDocumentDom documentAttache,
                                                                       bool isolationActive, const TGUID& idIsolation,
                                                                       TypeClasseFormatSerialisation format)
    : TInterlocuteur(fonctions, connecteur, std::move(documentAttache), isolationActive, idIsolation, format),
      FConnecteurService(connecteur) {
  // Order matters: the subscriber stores the reference, and AbonnerConnecteur hands the subscriber
  // to the service.
  FReference = Creer<TReferenceIndirecte<TInterlocuteurServiceCommunication>>(this);
  FAbonne = Creer<TAbonneServiceCommunicationPourInterlocuteur>(FReference.get());
  AbonnerConnecteur();
}

TInterlocuteurServiceCommunication::~TInterlocuteurServiceCommunication() {
  if (FAbonnesConnecteur) FAbonnesConnecteur->Desabonner(FAbonne.get());
  // The subscriber may outlive this object in queued events; with the reference emptied, its
  // methods find null and do nothing.
  FReference->Set(nullptr);
}

void TInterlocuteurServiceCommunication::AbonnerConnecteur() {
  IPtr<IInvocateurMultiple> abonnes;
  try {
    abonnes = FConnecteurService->GetInvocateurAbonnes();
  } catch (const Exception&) {
    // A connector without end point has no subscribers yet.
    return;
  }
  // Calling again for the same service returns here, so the subscriber is not added twice.
  if (!abonnes || abonnes == FAbonnesConnecteur) return;
  abonnes->Abonner(FAbonne.get(), false);
  // Recorded after Abonner, so a subscription that throws can be tried again.
  FAbonnesConnecteur = abonnes;
}

void TInterlocuteurServiceCommunication::CreerIntermediaire(TCanal canal, const QString& nomCanal) {
  try {
    const IPtr<IIntermediaire> intermediaire(static_cast<IIntermediaireCommunication*>(
        Creer<TIntermediaireServiceCommunication>(this, FConnecteurService.get(), canal, nomCanal)));
    DeclarerInterlocuteurs(intermediaire.get());
  } catch (const std::exception& e) {
    // The exception stops here: the channel is closed with its text, and the service's event loop
    // is not disturbed.
    FConnecteurService->DemanderFermetureCanal(canal, MessageException(e));
  }
}

void TInterlocuteurServiceCommunication::TraiterTrace(const QString& trace) {
  InvocateurDe<IAbonneInterlocuteur>(GetAbonnes())->SurTrace(trace);
}

void TInterlocuteurServiceCommunication::TraiterErreur(TCanal canal, const QString& erreur) {
  // A channel's own error is reported by its intermediary, which listens to the same service;
  // passing it on here too would report it twice.
  if (canal != CanalAucun) return;
  InvocateurDe<IAbonneInterlocuteur>(GetAbonnes())->SurErreur(this, erreur);
}

// ---- The connection secret

std::optional<TGUID> RelaisSecretCanal(const TypeInfoItineraire& itineraire, const TGUID& idPropre) {
  const size_t n = itineraire.size();
  if (n < 2) return std::nullopt;
  size_t i = n - 1;
  while (i >= 1 && itineraire[i].EstInterlocuteur) --i;
  if (i == 0) return std::nullopt;
  // A channel shows as two intermediary steps in a row: the sender's end,
  // appended with its declaration, then the receiver's end.
  const size_t debutCanal = !itineraire[i - 1].EstInterlocuteur ? i - 1 : i;
  // Testing for 0 first also keeps the unsigned index from wrapping below zero.
  if (debutCanal == 0 || !itineraire[debutCanal - 1].EstInterlocuteur) return std::nullopt;
  if (i == n - 1) return idPropre;
  // Step i + 1 exists, since i is not the last step.
  if (!itineraire[i + 1].EstInterlocuteur) return std::nullopt;
  return itineraire[i + 1].IDInterlocuteur;
}

bool DefinirSecretCanal(IInterlocuteur* interlocuteur, const QByteArray& secret) {
  const TGUID a = interlocuteur->GetIdentifiant();
  const TGUID b = interlocuteur->GetIdInterlocuteurOrig();
  const std::optional<TGUID> c = RelaisSecretCanal(interlocuteur->GetItineraire(b), a);
  // Nothing has been sent at this point, so the caller can treat false as no change.
  if (!c) return false;
  interlocuteur->TransmettreDonneesIntermediaire(a, b, *c, secret);
  return true;
}

void DefinirSecretCanalObligatoire(IInterlocuteur* interlocuteur, const QByteArray& secret) {
  if (!DefinirSecretCanal(interlocuteur, secret)) throw Exception(SCanalAChiffrerNonIdentifie);
}

// The empty secret removes the cipher; like setting one, this throws when no channel is found.
void EffacerSecretCanalObligatoire(IInterlocuteur* interlocuteur) {
  DefinirSecretCanalObligatoire(interlocuteur, QByteArray());
}

}  // namespace orvane
