// The test mail that the test server really sends when its scenario asks
// for it ("configuration_smtp": {"envoi_reel": true}): as a data server's
// test does, after the call has answered, one mail from the given address
// to that same address with the server's SMTP settings (host, port,
// implicit TLS, STARTTLS or clear, account), composed and sent by the
// console's own code (the settings test's mail, the SMTP client on a
// worker thread). The end is told on the creating thread, never during the
// constructor: a success, or an error whose text is what failed (the
// server's reply to a refused mail), with the conversation's trace, in
// which a credential never appears. The server keeps serving meanwhile.
//
//   auto envoi = std::make_unique<TEnvoiTestSmtpEssai>(config, u"Lycée"_qs, u"vs@lycee.fr"_qs, identite,
//                                                      [](IResultat* r, const QString& trace) { ... });
//
// The server's TLS client trusts the anchors of the "ROOT" stores, the
// user's under $XDG_DATA_HOME, and the system's. Freeing the object stops
// a send under way without telling its end. Main thread only.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/services_application/information_application.h"
#include "mail/composition/courrier_smtp.h"
#include "serialisation/metadata/resultat.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace orvane {
class ICallBackClientSmtp;
class TCustomTraceur;
class TThreadClientSmtp;
}  // namespace orvane

namespace orvane::test {

class TEnvoiTestSmtpEssai {
 public:
  using TypeFin = std::function<void(IResultat* resultat, const QString& trace)>;

  TEnvoiTestSmtpEssai(const TypeConfigSmtp& config, const QString& nomExpediteur, const QString& adresseExpediteur,
                      IInformationApplication* identite, TypeFin fin);
  ~TEnvoiTestSmtpEssai();
  TEnvoiTestSmtpEssai(const TEnvoiTestSmtpEssai&) = delete;
  TEnvoiTestSmtpEssai& operator=(const TEnvoiTestSmtpEssai&) = delete;

  // Its end has been told (and the callback has returned).
  bool Fini() const { return FFini; }

  // The sending method's start: the batch goes to the worker thread.
  void Demarrer(const TypeConfigSmtp& config, TypeCourriersSmtp courriers, ICallBackClientSmtp* callBack);

 private:
  // On this thread at each wake-up of the worker: tells its events, and
  // ends once it has ended.
  void Avancer();
  void Terminer();

  QObject FContexte;
  TypeFin FFin;
  std::unique_ptr<TCustomTraceur> FTraceur;
  QString FTrace;
  IPtr<IResultat> FResultat;
  IPtr<ICallBackClientSmtp> FCallBack;
  std::unique_ptr<TThreadClientSmtp> FThread;
  bool FTermine = false;
  bool FFini = false;
};

}  // namespace orvane::test
