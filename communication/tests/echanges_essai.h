// Test companions of exchanges between interlocutors: a local service whose
// work the test gives as a function, a subscriber of pending responses that
// writes what reaches it in a journal, and an exception that asks for the
// communication to stop.
#pragma once

#include "communication/arret_communication_necessaire.h"
#include "communication/gestionnaire_reponses_services_invocables.h"
#include "communication/proxy_service_invocable.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/exceptions_serialisables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace orvane::test {

// What a local service proxy runs its calls on: nothing but its presence.
class TObjetServiceEssai : public TObjetInterfacable {
 public:
  TObjetServiceEssai() : TObjetInterfacable(true) {}
};

// A local service: each call runs `action` (method, parameters), whose
// bytes are the result; without one the result is "fait".
class TServiceEssai : public TProxyServiceInvocable {
 public:
  explicit TServiceEssai(const TGUID& guid) : TProxyServiceInvocable(guid, -1, false) {
    SetObjetService(Creer<TObjetServiceEssai>());
  }
  QByteArray Executer(int32_t indiceMethode, IInterface*, const QByteArray& parametres, int32_t) override {
    ++executions;
    return action ? action(indiceMethode, parametres) : QByteArrayLiteral("fait");
  }
  bool AppelSensUniquePossible() override { return false; }

  std::function<QByteArray(int32_t, const QByteArray&)> action;
  int executions = 0;
};

// Writes "reponse <octets>", "rappel <méthode> <octets>", "exception <classe>: <message>"
// and "terminer <lever> <message>".
class TAbonneReponseJournal : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
 public:
  explicit TAbonneReponseJournal(QStringList* journal) : TObjetInterfacable(true), journal_(journal) {}
  void SurReponse(int32_t indiceMethode, IInterface*, const QByteArray& octets, int32_t) override {
    if (indiceMethode == -1)
      *journal_ << u"reponse "_qs + QString::fromUtf8(octets);
    else
      *journal_ << u"rappel %1 %2"_qs.arg(indiceMethode).arg(QString::fromUtf8(octets));
  }
  void SurException(std::unique_ptr<Exception> e) override {
    *journal_ << u"exception %1: %2"_qs.arg(QString::fromUtf8(e->ClassName()), e->Message());
  }
  void Terminer(bool lever, const QString& message) override {
    *journal_ << u"terminer %1 %2"_qs.arg(lever).arg(message).trimmed();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneReponseServiceInvocable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* journal_;
};

// Registers a journal subscriber under that number of the manager.
inline void AttendreSous(IGestionnaireReponsesServicesInvocables* gestionnaire, int32_t numero, QStringList* journal) {
  static_cast<TGestionnaireReponsesServicesInvocables*>(gestionnaire)->SetDernierNumero(numero - 1);
  gestionnaire->Ajouter(Creer<TAbonneReponseJournal>(journal));
}

class EArretEssai : public EExceptionSerialisable, public IArretCommunicationNecessaire {
 public:
  using EExceptionSerialisable::EExceptionSerialisable;
  const char* ClassName() const noexcept override { return "EArretEssai"; }
  [[noreturn]] void Relever() const override { throw *this; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IArretCommunicationNecessaire>(this, iid, objet) ||
           EExceptionSerialisable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
