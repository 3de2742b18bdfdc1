/*
 * Makes the client end points through which a server is reached, over a named pipe or a TCP
 * socket. Each factory keeps what a connection needs, and CreerPointDAttache builds a new object
 * from it at each call. The socket factory chooses between the given address and a fresh
 * resolution by the family of FAdresse. AdresseTcp chooses by that family too, so for an
 * unresolved name it reports what the last successful creation left in FAdresseResolue.
 */
#include "console/distance/instanciateur_point_dattache.h"

#include "communication/canaux/point_dattache_client_socket.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "platform/reseau/resolution_noms.h"

#include <utility>

namespace orvane {

namespace {

// The socket type and protocol of the resolution's hints: stream, any.
constexpr int kTypeSocketFlux = 1;
constexpr int kProtocoleQuelconque = 0;

}  // namespace

TInstanciateurPointDAttacheTubeNomme::TInstanciateurPointDAttacheTubeNomme(const QString& nomTube)
    : TObjetInterfacable(true), FNomTube(nomTube) {}

IPtr<IPointDAttacheCanauxCommunication> TInstanciateurPointDAttacheTubeNomme::CreerPointDAttache() {
  return Creer<TPointDAttacheClientTubeNomme>(FNomTube, kAccesLectureEcritureTube, 0u);
}

bool TInstanciateurPointDAttacheTubeNomme::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurPointDAttache>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TypeTableauAdressesWinsock ResoudreAdresseServeur(const QString& hote, const QString& service) {
  return ResoudreAdressesDns(hote, service, plateforme::kResolutionPassive, kFamilleIPv4, kTypeSocketFlux,
                             kProtocoleQuelconque);
}

// An empty resolution is replaced here, so that CreerPointDAttache can call FResolution without
// testing it.
TInstanciateurPointDAttacheSocket::TInstanciateurPointDAttacheSocket(const TypeAdresseWinsock& adresse,
                                                                     const QString& hote, const QString& service,
                                                                     TResolutionAdresses resolution)
    : TObjetInterfacable(true),
      FAdresse(adresse),
      FHote(hote),
      FService(service),
      FResolution(resolution ? std::move(resolution) : TResolutionAdresses(ResoudreAdresseServeur)) {}

IPtr<IPointDAttacheCanauxCommunication> TInstanciateurPointDAttacheSocket::CreerPointDAttache() {
  if (FAdresse.Famille() == plateforme::kFamilleNonPrecisee && !FHote.isEmpty()) {
    // The resolution must raise or return at least one address, since front() is undefined on an
    // empty array. When it raises, nothing is assigned and FAdresseResolue keeps the address of
    // the last success.
    FAdresseResolue = FResolution(FHote, FService).front();
    return Creer<TPointDAttacheClientSocket>(FAdresseResolue);
  }
  return Creer<TPointDAttacheClientSocket>(FAdresse);
}

bool TInstanciateurPointDAttacheSocket::AdresseTcp(TypeAdresseWinsock& adresse) {
  adresse = FAdresse.Famille() == plateforme::kFamilleNonPrecisee ? FAdresseResolue : FAdresse;
  return true;
}

bool TInstanciateurPointDAttacheSocket::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurPointDAttache>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
