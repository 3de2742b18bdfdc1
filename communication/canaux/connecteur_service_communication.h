// The connector of a communication service: what an interlocutor holds to
// use one end point. It owns the service made on the end point, registers
// it among the main-loop services (idle trigger, indifferent priority)
// without activating it, and forwards to it. The console's connection to a
// server, its connection to the update service and the announcement pipes
// each have one.
//
//   IPtr<IConnecteurServiceCommunication> c =
//       CreerConnecteurServiceCommunication(pointDAttache, attente, fabrique, 14);
//   c->GetInvocateurAbonnes()->Abonner(abonne, false);
//   c->Activer(true);                     // raises when the thread could not initialise
//   c->SetPointDAttache(autre);           // stops the old service first
//
// Main thread only.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/canaux/connecteur_interlocuteur.h"
#include "communication/canaux/point_dattache_canaux_communication.h"
#include "communication/canaux/service_communication.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

// The protocol numbers that the intermediary reads from a connector.
inline constexpr uint32_t kProtocoleServeursDonnees = 14;
inline constexpr uint32_t kProtocoleServiceMiseAJour = 3;

class IConnecteurServiceCommunication : public IConnecteurInterlocuteur {
 public:
  OV_INTERFACE(IConnecteurServiceCommunication, IConnecteurInterlocuteur, "{0E55A671-575B-4BA6-82D0-55FEBD9D580E}")
  virtual IPtr<IPointDAttacheCanauxCommunication> GetPointDAttache() = 0;
  // Stops and drops the service of the previous end point, then, with an
  // end point, makes an inactive service on it.
  virtual void SetPointDAttache(IPointDAttacheCanauxCommunication* pointDAttache) = 0;
  virtual uint32_t GetNumeroProtocole() = 0;
  // The calls below need an end point (else they raise) and forward to the
  // service's methods of the same names. (Activer(false) without one does
  // nothing: an interlocutor made before its end point disconnects.)
  virtual IPtr<IInvocateurMultiple> GetInvocateurAbonnes() = 0;
  virtual void Demarrer() = 0;
  // The bytes are taken over when the caller moves them in.
  virtual void DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) = 0;
  virtual void DemanderDiffusionParametre(TCanal canal, IInterface* parametre) = 0;
  virtual void DemanderFermetureCanal(TCanal canal, const QString& raison) = 0;
};

class TConnecteurServiceCommunication : public TObjetInterfacable, public IConnecteurServiceCommunication {
 public:
  // Frees itself at its last release; the end point may be none.
  TConnecteurServiceCommunication(IPointDAttacheCanauxCommunication* pointDAttache, IAttente* attente,
                                  IInterface* fabriqueInvocateurs, uint32_t numeroProtocole);
  // Stops the service and takes it off the main-loop services.
  ~TConnecteurServiceCommunication() override;

  bool EstActif() override;
  void Activer(bool actif) override;
  IPtr<IInterface> GetFabriqueInvocateurs() override { return FFabriqueInvocateurs; }

  IPtr<IPointDAttacheCanauxCommunication> GetPointDAttache() override { return FPointDAttache; }
  void SetPointDAttache(IPointDAttacheCanauxCommunication* pointDAttache) override;
  uint32_t GetNumeroProtocole() override { return FNumeroProtocole; }
  IPtr<IInvocateurMultiple> GetInvocateurAbonnes() override;
  void Demarrer() override;
  void DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) override;
  void DemanderDiffusionParametre(TCanal canal, IInterface* parametre) override;
  void DemanderFermetureCanal(TCanal canal, const QString& raison) override;

  // The service of the current end point (none without one).
  IPtr<IServiceCommunication> Service() const { return FService; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IServiceCommunication* ServiceRequis();

  IPtr<IPointDAttacheCanauxCommunication> FPointDAttache;
  IPtr<IAttente> FAttente;
  IPtr<IServiceCommunication> FService;
  IPtr<IInterface> FFabriqueInvocateurs;
  uint32_t FNumeroProtocole;
};

IPtr<IConnecteurServiceCommunication> CreerConnecteurServiceCommunication(
    IPointDAttacheCanauxCommunication* pointDAttache, IAttente* attente, IInterface* fabriqueInvocateurs,
    uint32_t numeroProtocole);

}  // namespace orvane
