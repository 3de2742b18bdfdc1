// A subscriber of the test notification interfaces (abonnes_essai.contrat)
// that writes "nom:valeur" in a shared journal, then runs its action: the
// order in which multicast reaches subscribers reads off the journal.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "testing/contrats/abonnes_essai_contrat.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

namespace orvane::test {

template <class I>
class TAbonneEssai : public TObjetInterfacable, public I {
 public:
  TAbonneEssai(QString nom, QStringList* journal) : TObjetInterfacable(true), nom_(std::move(nom)), journal_(journal) {}
  void Signaler(int32_t valeur) override {
    journal_->append(nom_ + u':' + QString::number(valeur));
    if (action) action(valeur);
  }
  std::function<void(int32_t)> action;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<I>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString nom_;
  QStringList* journal_;
};

// A new subscriber, counted.
template <class I>
IPtr<I> AbonneEssai(const QString& nom, QStringList* journal) {
  return IPtr<I>(Creer<TAbonneEssai<I>>(nom, journal));
}

}  // namespace orvane::test
