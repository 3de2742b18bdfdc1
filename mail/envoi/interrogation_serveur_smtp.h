// The probe of an SMTP server from the settings forms: the SMTP client runs
// in discovery mode on its worker thread while the caller waits through
// the application's wait, its event loop kept running, and learns how the
// server must be spoken to (encryption, old TLS versions, authentication).
// The probe's callback collects the errors, traces into a file when asked,
// and tells the user the outcome at its end.
//
//   const IPtr<TCallBackClientSmtpInterrogateurServeur> rappel =
//       Creer<TCallBackClientSmtpInterrogateurServeur>(shiftCtrl);       // trace file when Shift+Ctrl
//   TypeInterrogationServeurSmtp r = InterrogerServeurSmtp(config, rappel.get(), attente);
//   ... load r.ConfigSmtp into the form ...
//   rappel->Terminer();   // the errors, or "La communication a été établie avec succès."
//
// Main thread only.
#pragma once

#include "contrats/messagerie_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "mail/smtp/client_smtp.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace orvane {

class TCustomTraceur;

OV_TEXTE_RESSOURCE(SCommunicationEtablie, "La communication a été établie avec succès.");
OV_TEXTE_RESSOURCE(SFichierTraceInterrogateurServeur, "InterrogateurServeur.log");

// What a probe learned.
struct TypeInterrogationServeurSmtp {
  // The settings as the client ended with them.
  TypeConfigSmtp ConfigSmtp;
  // The server negotiated TLS 1.0 or 1.1 only: the settings do not accept
  // them; the user is asked.
  bool AncienneVersionTls = false;
};

// Runs the probe with the callback; an exception of the conversation or of
// the settings' check comes out (the caller hands it to the callback).
// Without a wait, a blocking wait that serves no event loop.
TypeInterrogationServeurSmtp InterrogerServeurSmtp(const TypeConfigSmtp& configSmtp, ICallBackClientSmtp* callBack,
                                                   IAttente* attenteParam);

// The probe's callback: sends nothing, keeps the errors and traces every
// line into "InterrogateurServeur.log" of the user's temporary folder,
// emptied first, when made with a trace. Frees itself at its last release.
class TCallBackClientSmtpInterrogateurServeur : public TObjetInterfacable,
                                                public ICallBackClientSmtpInterrogateurServeur {
 public:
  explicit TCallBackClientSmtpInterrogateurServeur(bool avecTrace);
  ~TCallBackClientSmtpInterrogateurServeur() override;

  TypeCourriersSmtp FournirCourriers() override { return {}; }
  void TraiterTrace(const QString& trace) override;
  void TraiterErreur(const QString& erreur) override;
  void TraiterEchecCourrierEnvoye(const QString&, const TypeCourrierSmtp&) override {}
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override {}
  // Shows the errors joined by CR LF (an information), or the success;
  // then closes the trace file and opens it with the desktop.
  void Terminer() override;

  const QStringList& Erreurs() const { return FErreurs; }
  // The trace file; empty without a trace.
  const QString& CheminTrace() const { return FCheminTrace; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QStringList FErreurs;
  QString FCheminTrace;
  std::unique_ptr<TCustomTraceur> FTraceur;
};

}  // namespace orvane
