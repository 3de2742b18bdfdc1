// The test server's echo services: every client type may call them, and
// what they are sent comes back unchanged; the session echo also tells the
// session and the languages its call was served under. They free
// themselves with their proxy.
//
//   Creer<TServiceEchoEssai>(interlocuteur->GetListeProxies());
//
// Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/services_essai.h"

namespace orvane::test {

class TServiceEchoEssai : public TServiceInvocable, public IEchoEssai {
 public:
  using TServiceInvocable::TServiceInvocable;

  QString Echo(const QString& texte) override { return texte; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The session is the current one of the server's session manager while the
// call is served (all zero without a manager); the languages, the thread's own.
class TServiceEchoSessionEssai : public TServiceAttacheServeurEssai, public IEchoSessionEssai {
 public:
  using TServiceAttacheServeurEssai::TServiceAttacheServeurEssai;

  QString Echo(const QString& texte, TGUID& session, TLanguesEchoEssai& languesParam) override;

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane::test
