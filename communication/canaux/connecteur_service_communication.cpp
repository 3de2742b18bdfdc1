/*
 * Holds one communication service at a time, bound to the current end point, and passes calls on
 * to it. Changing the end point is the central step: construction and destruction go through it
 * too, so a service is made, registered, stopped and removed in one place. The forwarding calls
 * obtain the service through a check that raises when there is none, so an end point must be set
 * before they are used.
 */
#include "communication/canaux/connecteur_service_communication.h"

#include "foundation/base/exceptions.h"
#include "foundation/services_application/services_application.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SConnecteurSansPointDAttache,
                   "Erreur interne : le connecteur n'a pas de point d'attache de communication.");

// The end point is set in the body, once FAttente is initialised, because making the service uses
// it. A null end point leaves the connector without a service.
TConnecteurServiceCommunication::TConnecteurServiceCommunication(IPointDAttacheCanauxCommunication* pointDAttache,
                                                                 IAttente* attente, IInterface* fabriqueInvocateurs,
                                                                 uint32_t numeroProtocole)
    : TObjetInterfacable(true),
      FAttente(attente),
      FFabriqueInvocateurs(fabriqueInvocateurs),
      FNumeroProtocole(numeroProtocole) {
  SetPointDAttache(pointDAttache);
}

// A null end point runs only the stopping half, and no new service is made.
TConnecteurServiceCommunication::~TConnecteurServiceCommunication() { SetPointDAttache(nullptr); }

bool TConnecteurServiceCommunication::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConnecteurServiceCommunication, IConnecteurInterlocuteur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TConnecteurServiceCommunication::SetPointDAttache(IPointDAttacheCanauxCommunication* pointDAttache) {
  FPointDAttache = IPtr<IPointDAttacheCanauxCommunication>(pointDAttache);
  if (FService) {
    // Moved to a local so that the connector no longer shows this service while it stops, and so
    // that it stays alive until the block ends.
    const IPtr<IServiceCommunication> ancien = std::move(FService);
    FService = nullptr;
    // Takes the service off the main-loop list even when stopping raises. Declared after ancien,
    // it is destroyed first, while its bare pointer is still valid.
    struct Retrait {
      IServiceCommunication* service;
      ~Retrait() { TServicesApplication::Enlever(service); }
    } retrait{ancien.get()};
    ancien->SetActif(false);
  }
  if (!pointDAttache) return;
  FService = CreerServiceCommunication(pointDAttache, FAttente.get(), true);
  TServicesApplication::Ajouter(FService.get(), dsiIdle, psiIndifferent, false);
}

// The pointer is borrowed: it must not be kept across a change of end point, which drops the
// connector's reference.
IServiceCommunication* TConnecteurServiceCommunication::ServiceRequis() {
  if (!FService) throw Exception(SConnecteurSansPointDAttache);
  return FService.get();
}

// Without an end point this raises instead of answering false.
bool TConnecteurServiceCommunication::EstActif() { return ServiceRequis()->GetActif(); }

void TConnecteurServiceCommunication::Activer(bool actif) {
  // Stopping a connector that never had an end point stops nothing.
  if (!actif && !FService) return;
  ServiceRequis()->SetActif(actif);
}

IPtr<IInvocateurMultiple> TConnecteurServiceCommunication::GetInvocateurAbonnes() {
  return ServiceRequis()->GetInvocateurAbonnes();
}

void TConnecteurServiceCommunication::Demarrer() { ServiceRequis()->Demarrer(); }

// Taken by value and moved on, so bytes moved in by the caller are not copied here.
void TConnecteurServiceCommunication::DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) {
  ServiceRequis()->DemanderEnvoiDonnees(canal, std::move(donnees), idEchange);
}

void TConnecteurServiceCommunication::DemanderDiffusionParametre(TCanal canal, IInterface* parametre) {
  ServiceRequis()->DemanderDiffusionParametre(canal, parametre);
}

void TConnecteurServiceCommunication::DemanderFermetureCanal(TCanal canal, const QString& raison) {
  ServiceRequis()->DemanderFermetureCanal(canal, raison);
}

IPtr<IConnecteurServiceCommunication> CreerConnecteurServiceCommunication(
    IPointDAttacheCanauxCommunication* pointDAttache, IAttente* attente, IInterface* fabriqueInvocateurs,
    uint32_t numeroProtocole) {
  return IPtr<IConnecteurServiceCommunication>(
      Creer<TConnecteurServiceCommunication>(pointDAttache, attente, fabriqueInvocateurs, numeroProtocole));
}

}  // namespace orvane
