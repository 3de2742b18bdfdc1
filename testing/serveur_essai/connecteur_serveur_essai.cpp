/*
 * Presents a test server as a communication connector by passing calls on to it. The server is
 * held by a plain pointer, not owned, so Detacher must clear it before the server is destroyed, as
 * the connector may outlive it through other references. The methods that use the pointer test it
 * first.
 */
#include "testing/serveur_essai/connecteur_serveur_essai.h"

#include "foundation/base/exceptions.h"
#include "testing/serveur_essai/serveur_essai.h"

namespace orvane::test {

TConnecteurServeurEssai::TConnecteurServeurEssai(TServeurEssai* serveur)
    : TObjetInterfacable(true), FServeur(serveur) {}

bool TConnecteurServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConnecteurServiceCommunication, IConnecteurInterlocuteur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TConnecteurServeurEssai::EstActif() { return FServeur && FServeur->EstDemarre(); }

void TConnecteurServeurEssai::Activer(bool actif) {
  if (!FServeur) return;
  if (!actif) {
    FServeur->Arreter();
    return;
  }
  QString erreur;
  // Demarrer reports failure by a non-zero result and a text; the connector's interface has no
  // result here, so the text travels as an exception.
  if (FServeur->Demarrer(erreur) != 0) throw Exception(erreur);
}

IPtr<IPointDAttacheCanauxCommunication> TConnecteurServeurEssai::GetPointDAttache() {
  return FServeur ? FServeur->PointDAttache() : IPtr<IPointDAttacheCanauxCommunication>();
}

void TConnecteurServeurEssai::SetPointDAttache(IPointDAttacheCanauxCommunication*) {
  throw Exception(u"Les points d'attache du serveur d'essai ne se remplacent pas."_qs);
}

uint32_t TConnecteurServeurEssai::GetNumeroProtocole() {
  // A detached connector still has to give a number, and falls back on the stream protocol.
  return FServeur ? FServeur->Options().protocole : kProtocoleFluxEssai;
}

IPtr<IInvocateurMultiple> TConnecteurServeurEssai::GetInvocateurAbonnes() {
  return FServeur ? FServeur->Abonnes() : IPtr<IInvocateurMultiple>();
}

void TConnecteurServeurEssai::DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) {
  // Writing to a server that has gone raises, so the sender learns that its data was lost;
  // broadcasts and closures below are dropped silently.
  if (!FServeur) throw Exception(SCanalCommunicationClos);
  FServeur->EnvoyerEnveloppe(canal, std::move(donnees), idEchange);
}

void TConnecteurServeurEssai::DemanderDiffusionParametre(TCanal canal, IInterface* parametre) {
  if (FServeur) FServeur->Diffuser(canal, parametre);
}

void TConnecteurServeurEssai::DemanderFermetureCanal(TCanal canal, const QString& raison) {
  if (FServeur) FServeur->Fermer(canal, raison);
}

}  // namespace orvane::test
