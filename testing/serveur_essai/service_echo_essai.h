// The test server's echo service: every client type may call it, and what
// it is sent comes back unchanged. Frees itself with its proxy.
//
//   Creer<TServiceEchoEssai>(interlocuteur->GetListeProxies());
//
// Main thread only.
#pragma once

#include "communication/service_invocable.h"
#include "testing/serveur_essai/echo_essai_contrat.h"

namespace orvane::test {

class TServiceEchoEssai : public TServiceInvocable, public IEchoEssai {
 public:
  using TServiceInvocable::TServiceInvocable;

  QString Echo(const QString& Texte) override { return Texte; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane::test
