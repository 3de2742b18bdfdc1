/*
 * Checks the guard placed around the delivery of an event. DelivrerSousGarde passes on the
 * callable's result, and turns an exception into false instead of letting it escape. The exception
 * then becomes a recorded message, unless a handler object is alive to take it.
 */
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
  // An Exception shows its own text, EAbort shows nothing, and a foreign exception shows a general
  // sentence that leaves out its technical detail.
  const std::vector<Cas> cas = {
      {"traité", [] { return true; }, true, {}},
      {"non traité", [] { return false; }, false, {}},
      {"exception du système",
       []() -> bool { throw Exception(u"Adresse de type IPV4 invalide : 239.1"_qs); },
       false,
       {u"3||Adresse de type IPV4 invalide : 239.1"_qs}},
      {"abandon silencieux", []() -> bool { throw EAbort(); }, false, {}},
      {"autre exception",
       []() -> bool { throw std::runtime_error("détail technique"); },
       false,
       {u"3||Une erreur interne est survenue : l'opération demandée n'a pas abouti."_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // One recording serves all the cases, so it is emptied before each.
    messages->Messages.clear();
    EXPECT_EQ(DelivrerSousGarde(c.livraison), c.resultat);
    EXPECT_EQ(messages->Messages, c.messages);
  }
}

TEST(ApplicationQt, UnGestionnaireEmpileRecoitCeQuiEchappe) {
  test::TMessagesProgramme messages;
  std::vector<QString> recues;
  // The handler gets an exception_ptr, whose type and text can only be reached by rethrowing it.
  const auto recevoir = [&recues](const QString& nom) {
    return [&recues, nom](const std::exception_ptr& exception) {
      try {
        std::rethrow_exception(exception);
      } catch (const Exception& e) {
        recues.push_back(nom + u':' + e.Message());
      }
    };
  };
  const auto panne = []() -> bool { throw Exception(u"panne"_qs); };
  {
    // A handler lasts as long as its object. The inner one hides the outer until its block ends,
    // so each failure is received once.
    const TGestionnaireExceptionEvenement externe(recevoir(u"externe"_qs));
    {
      const TGestionnaireExceptionEvenement interne(recevoir(u"interne"_qs));
      EXPECT_FALSE(DelivrerSousGarde(panne));
      // A silent stop goes to no handler.
      EXPECT_FALSE(DelivrerSousGarde([]() -> bool { throw EAbort(); }));
    }
    EXPECT_FALSE(DelivrerSousGarde(panne));
  }
  EXPECT_EQ(recues, (std::vector<QString>{u"interne:panne"_qs, u"externe:panne"_qs}));
  EXPECT_TRUE(messages->Messages.isEmpty());
  // Unstacked: the default display again.
  EXPECT_FALSE(DelivrerSousGarde(panne));
  EXPECT_EQ(messages->Messages, QStringList{u"3||panne"_qs});
}

}  // namespace
}  // namespace orvane
