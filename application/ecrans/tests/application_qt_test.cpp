#include "application/ecrans/application_qt.h"

#include "foundation/base/exceptions.h"
#include "testing/application_essai.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

TEST(ApplicationQt, RienDeLanceNAtteintLaBoucleDEvenements) {
  test::TMessagesProgramme messages;
  struct Cas {
    const char* nom;
    std::function<bool()> livraison;
    bool resultat;
    QStringList messages;
  };
  const std::vector<Cas> cas = {
      {"traité", [] { return true; }, true, {}},
      {"non traité", [] { return false; }, false, {}},
      {"exception du système", []() -> bool { throw Exception(u"Adresse de type IPV4 invalide : 239.1"_qs); },
       false, {u"3||Adresse de type IPV4 invalide : 239.1"_qs}},
      {"abandon silencieux", []() -> bool { throw EAbort(); }, false, {}},
      {"autre exception", []() -> bool { throw std::runtime_error("détail technique"); }, false,
       {u"3||Une erreur interne est survenue : l'opération demandée n'a pas abouti."_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    messages->Messages.clear();
    EXPECT_EQ(DelivrerSousGarde(c.livraison), c.resultat);
    EXPECT_EQ(messages->Messages, c.messages);
  }
}

}  // namespace
}  // namespace orvane
