// What a caller lends IEssaiProxies::Rappeler: each step called back is
// appended to a list as "numero:texte".
//
//   QStringList etapes;
//   IPtr<IEssaiRappel> rappel(Creer<TRappelEssai>(&etapes));
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "testing/contrats/essai_proxies_contrat.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane::test {

class TRappelEssai : public TObjetInterfacable, public IEssaiRappel {
 public:
  explicit TRappelEssai(QStringList* journal) : TObjetInterfacable(true), journal_(journal) {}
  void Etape(int32_t numero, const QString& texte) override {
    journal_->append(QString::number(numero) + u':' + texte);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiRappel>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* journal_;
};

}  // namespace orvane::test
