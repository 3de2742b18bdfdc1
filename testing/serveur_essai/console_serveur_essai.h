// What the tests of the test server's services share: a console made as the
// console reaches a data server (a client of the test server that
// initialises the services of its image of the server, the server's
// notifications subscribed in its own multicast manager), and a callback
// object that notes each step it is called back with.
//
//   TConsoleEssai console(attente);
//   if (!console.Ouvrir(u"127.0.0.1:4321"_qs)) ...   // proxies fetched, verification called
//   console.Service<IEssaiProxies>()->Echo(u"x"_qs);
//   console.abonne->recues                            // "1:texte", "2:texte (réservée)"
//
// Main thread only.
#pragma once

#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/contrats/essai_proxies_contrat.h"
#include "testing/rappel_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/options_serveur_essai.h"
#include "testing/serveur_essai/services_essai_contrat.h"

#include <QString>
#include <QStringList>

namespace orvane::test {

// The console's local subscriber of the server's notifications.
class TAbonneNotificationsEssai : public TObjetInterfacable, public INotificationsEssai {
 public:
  TAbonneNotificationsEssai() : TObjetInterfacable(true) {}
  void Signaler(int32_t numero, const QString& texte) override { recues << QString::number(numero) + u':' + texte; }
  void SignalerReserve(int32_t numero, const QString& texte) override {
    recues << QString::number(numero) + u':' + texte + u" (réservée)"_qs;
  }
  QStringList recues;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<INotificationsEssai>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TConsoleEssai {
 public:
  explicit TConsoleEssai(IAttente* attente) : client(attente), abonne(Creer<TAbonneNotificationsEssai>()) {
    const IPtr<IInfoServiceInvocable> description(
        Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<INotificationsEssai>()));
    gestionnaire.GetInvocateurDeService(description.get())
        ->Abonner(static_cast<INotificationsEssai*>(abonne.get()), false);
  }
  ~TConsoleEssai() {
    if (image) image->LibererServices(&gestionnaire);
    gestionnaire.ViderListeProxies();
    image = nullptr;
    client.Deconnecter();
  }
  TConsoleEssai(const TConsoleEssai&) = delete;
  TConsoleEssai& operator=(const TConsoleEssai&) = delete;

  // Connects and initialises the services of the image of the server (the
  // proxies fetched, the verification called): false when either fails.
  // The source of the image's serialisation context, when given, is set
  // first, as a server model installs its token memory.
  bool Ouvrir(const QString& cible, IInterface* sourceContexte = nullptr) {
    QString raison;
    if (!client.Connecter(cible, kProtocoleFluxEssai, raison)) return false;
    image = client.Interlocuteur()->GetInterlocuteursConnectes().front();
    if (sourceContexte) image->SetSourceContexteSerialisation(sourceContexte);
    image->InitialiserServices(&gestionnaire);
    return image->GetServicesPrets();
  }
  template <class I>
  IPtr<I> Service() {
    return image->GetListeProxies()->GetService<I>();
  }

  TClientServeurEssai client;
  IPtr<IInterlocuteur> image;
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  IPtr<TAbonneNotificationsEssai> abonne;
};

}  // namespace orvane::test
