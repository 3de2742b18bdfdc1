// A proxy of a test notification interface (abonnes_essai.contrat) that
// stands for both sides of the link: a call made on it, as if sent to the
// peer, writes "nom:valeur" in a journal; a call of the peer (Executer)
// reads a 32-bit value from the parameter bytes and calls Signaler on the
// service object.
#pragma once

#include "communication/services/proxy_service_invocable_base.h"
#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/info_service.h"
#include "testing/contrats/abonnes_essai_contrat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <utility>

namespace orvane::test {

template <class I>
class TProxyEssai : public TProxyServiceInvocable, public I, public IAvecInfoServiceInvocable {
 public:
  TProxyEssai(QString nom, QStringList* journal, int32_t typesDeClients = -1)
      : TProxyServiceInvocable(I::IID, typesDeClients, true), nom_(std::move(nom)), journal_(journal) {}

  void Signaler(int32_t valeur) override { journal_->append(nom_ + u':' + QString::number(valeur)); }

  QByteArray Executer(int32_t indiceMethode, IInterface*, const QByteArray& parametres, int32_t) override {
    ++executions;
    const IPtr<I> cible = Interroger<I>(GetObjetService().get());
    if (!cible || indiceMethode != 3 || parametres.size() != 4) throw Exception(u"appel refusé"_qs);
    int32_t valeur = 0;
    std::memcpy(&valeur, parametres.constData(), sizeof valeur);
    cible->Signaler(valeur);
    return QByteArrayLiteral("fait");
  }
  bool AppelSensUniquePossible() override { return true; }
  IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() override {
    if (!description_) description_ = Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<I>());
    return description_;
  }

  int executions = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<I, IAvecInfoServiceInvocable>(this, iid, objet) ||
           TProxyServiceInvocable::GetInterface(iid, objet);
  }

 private:
  QString nom_;
  QStringList* journal_;
  IPtr<IInfoServiceInvocable> description_;
};

// The parameter bytes of Signaler(valeur).
inline QByteArray ParametresSignaler(int32_t valeur) {
  return QByteArray(reinterpret_cast<const char*>(&valeur), sizeof valeur);
}

}  // namespace orvane::test
