// The connector that the test server's interlocutor holds: the face of the
// server's listeners as one communication service. Its subscribers hear
// every event of every listener, with received bytes already cut into
// whole messages; what it is asked to write goes out through the server,
// framed and altered as the server's faults say. Channels are told apart
// by their number, unique in the process, whichever listener they came by.
//
//   IPtr<IConnecteurServiceCommunication> c = serveur.Connecteur();
//   c->GetInvocateurAbonnes()->Abonner(abonne, false);
//   c->DemanderEnvoiDonnees(canal, octets, idEchange);
//
// Main thread only.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane::test {

class TServeurEssai;

class TConnecteurServeurEssai : public TObjetInterfacable, public IConnecteurServiceCommunication {
 public:
  // Frees itself at its last release.
  explicit TConnecteurServeurEssai(TServeurEssai* serveur);
  // The server is going: writes raise, the rest does nothing.
  void Detacher() { FServeur = nullptr; }
  void SetFabriqueInvocateurs(IInterface* fabrique) { FFabriqueInvocateurs = fabrique; }

  bool EstActif() override;
  // Starts or stops the server; a start that cannot listen raises why.
  void Activer(bool actif) override;
  IPtr<IInterface> GetFabriqueInvocateurs() override { return FFabriqueInvocateurs; }
  // The Unix listener.
  IPtr<IPointDAttacheCanauxCommunication> GetPointDAttache() override;
  // The server's listeners are its own: raises.
  void SetPointDAttache(IPointDAttacheCanauxCommunication* pointDAttache) override;
  uint32_t GetNumeroProtocole() override;
  IPtr<IInvocateurMultiple> GetInvocateurAbonnes() override;
  void Demarrer() override { Activer(true); }
  // Raises "Le canal de communication a été fermé." once the server has gone.
  void DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) override;
  void DemanderDiffusionParametre(TCanal canal, IInterface* parametre) override;
  void DemanderFermetureCanal(TCanal canal, const QString& raison) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TServeurEssai* FServeur;
  IPtr<IInterface> FFabriqueInvocateurs;
};

}  // namespace orvane::test
