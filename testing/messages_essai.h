// A message service for the tests: what the code shows the user is noted
// instead of shown.
//
//   const IPtr<test::TMessagesEssai> messages(Creer<test::TMessagesEssai>(kResultatOk));
#pragma once

#include "application/messages/message_simple.h"
#include "foundation/base/objet_interfacable.h"

#include <QStringList>

namespace orvane::test {

// The message service of the tests: notes each message as "title|text" and
// answers as told.
class TMessagesEssai : public TObjetInterfacable, public IGestionMessageSimple {
 public:
  explicit TMessagesEssai(int32_t reponse) : TObjetInterfacable(true), reponse_(reponse) {}
  int32_t MessageSimple(bool, const QString& texte, const QString& titre, TypeMessageSimple type,
                        TypeBoutonsMessage boutons, QObject*, bool, bool, uint8_t, uint8_t) override {
    questions << titre + u'|' + texte;
    this->type = type;
    this->boutons = boutons;
    return reponse_;
  }
  int32_t MessageAvecDelai(const QString&, const QString&, int32_t, TypeMessageSimple, TypeBoutonsMessage, bool,
                           uint8_t, uint8_t) override {
    return 0;
  }
  int32_t Parametre() override { return 0; }
  QStringList questions;
  TypeMessageSimple type = 0;
  TypeBoutonsMessage boutons = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionMessageSimple>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  int32_t reponse_;
};

}  // namespace orvane::test
