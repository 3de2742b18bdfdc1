// What the tests expect of raised errors: the message of the exception that
// an action raises, and the check that an action raises an error of a given
// class and text.
//
//   EXPECT_EQ(MessageDe([&] { Lire(flux); }), u"Erreur de lecture"_qs);
//   AttendreErreur<ERangeError>([&] { liste.Get(5); }, kEtendue, "Get(5)");
#pragma once

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace orvane::test {

// The message of the exception that the action raises; "(aucune exception)"
// when it raises none.
template <class F>
QString MessageDe(F&& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(aucune exception)"_qs;
}

// The same, after the exception's class name: "EListError: Doublons non autorisés".
template <class F>
QString ClasseEtMessageDe(F&& action) {
  try {
    action();
  } catch (const Exception& e) {
    return QString::fromLatin1(e.ClassName()) + u": "_qs + e.Message();
  }
  return u"(aucune exception)"_qs;
}

// Checks that the action raises an exception of class E (or derived) with the
// text given; the context, when given, names the case in the failures.
template <class E, class F>
void AttendreErreur(F&& action, const QString& texte, const std::string& contexte = {}) {
  try {
    action();
    ADD_FAILURE() << contexte << (contexte.empty() ? "" : " : ") << "aucune erreur, attendue : " << texte.toStdString();
  } catch (const Exception& e) {
    EXPECT_TRUE(dynamic_cast<const E*>(&e)) << contexte << " : exception de classe " << e.ClassName();
    EXPECT_EQ(e.Message(), texte) << contexte;
  }
}

}  // namespace orvane::test
