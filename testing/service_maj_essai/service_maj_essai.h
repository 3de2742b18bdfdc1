// A stand-in of the machine's update service, made of the project's own
// communication code: it listens on the service's pipe (protocol 3, in the
// pipe folder of the test's roots), serves IServiceSvcMaj and, when its
// scenario says so, IServiceSvcMajMajeure, answers each operation as the
// scenario says (a value or an update error), records every call with its
// arguments, and calls the connected client back (its identity block, may
// it stop, stop) or sends it the service's notices.
//
//   test::TServiceMajEssai service({}, attente.get());
//   service.Demarrer();                      // the client finds it on its next connection
//   ... service.Appels ...                   // "ChercherDerniereVersionEx 4242 force=0"
//
// Main thread only; the pipe's input and output run on its communication thread.
#pragma once

#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "contrats/service_svc_maj_contrat.h"
#include "foundation/systeme/attente.h"
#include "foundation/values/versions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace orvane::test {

// What the stand-in answers.
struct TScenarioServiceMajEssai {
  // Serves the major updates.
  bool Majeur = true;
  // Says that it is ready as soon as it knows the client's services.
  bool PretAServirALaConnexion = true;
  TypeVersion DerniereVersion{2024, 5};
  bool VersionDisponible = true;
  int32_t NombreAutresClients = 0;
  bool TelechargementAccessible = true;
  bool DroitEcriture = true;
  QString Journal = u"<Journal/>"_qs;
  bool InstallationAEchoue = false;
  // The installed executable that the major-update operations answer.
  QString CheminInstalle;
  // The operations, by name, that fail with the update error of an unknown version.
  QStringList Erreurs;
  // The operations, by name, that fail with the update error of a download
  // answered by a proxy's page (text/html), carrying this page.
  QStringList ErreursTypeMime;
  QString ContenuReponseProxy = u"<html><body><p>Accès refusé par le proxy</p></body></html>"_qs;
};

struct TEtatServiceMajEssai;

class TServiceMajEssai {
 public:
  // The pipe's name; the service's own by default.
  TServiceMajEssai(TScenarioServiceMajEssai scenario, IAttente* attente, const QString& nomTube = QString());
  ~TServiceMajEssai();
  TServiceMajEssai(const TServiceMajEssai&) = delete;
  TServiceMajEssai& operator=(const TServiceMajEssai&) = delete;

  // Listens on the pipe; raises when it cannot.
  void Demarrer();
  // Closes the pipe and the client's channel.
  void Arreter();
  // A client is connected and its services are known.
  bool ClientConnu() const;

  // The service's notices to the client.
  void EnvoyerPretAServir();
  void EnvoyerNouvelleVersion(const TypeVersion& version);
  void EnvoyerProgression(int32_t telecharge, int32_t tailleTotale);
  // Calls to the client.
  TypeInfoMajSvcMaj DemanderInfoMaj();
  bool DemanderArretPossible(QString& raisonRefus);
  // Answers whether the client asks to be started again.
  bool DemanderArret();

  TScenarioServiceMajEssai& Scenario();
  // Every call received, in order: the operation's name and its arguments.
  QStringList& Appels();

 private:
  std::shared_ptr<TEtatServiceMajEssai> FEtat;
};

// The text of a version in the records ("2024.5"; "-" for the empty one).
QString TexteVersionEssai(const TypeVersion& version);

}  // namespace orvane::test
