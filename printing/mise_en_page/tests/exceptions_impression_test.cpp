/*
 * Checks how print exceptions are sorted: which ones TExceptionImpression::Traiter settles, with
 * or without a message to the user, and which it leaves to the caller by returning false. A table
 * throws each exception, catches it as std::exception, then compares the result and the recorded
 * messages. A second test fixes the class relations that catch clauses rely on.
 */
#include "printing/mise_en_page/exceptions_impression.h"

#include "testing/application_essai.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

TEST(ExceptionImpression, TraiterSelonLaSorte) {
  struct Cas {
    std::string nom;
    std::function<void()> lever;
    bool traitee;
    QStringList messages;  // kind|title|text
  };
  // A true result does not imply a message: the interruption and the error already handled are
  // settled silently.
  const std::vector<Cas> cas = {
      {"interruption", [] { throw EExceptionImpressionInterruption(SInterruptionImpressionUtilisateur); }, true, {}},
      {"aucune donnee", [] { throw EExceptionImpressionAucuneDonnee(); }, true, {u"3||Aucune donnée à imprimer !"_qs}},
      {"espace avec message",
       [] { throw EExceptionImpressionImpossibleEspace(u"Bloc de 12 cm"_qs); },
       true,
       {u"3|Impression impossible !|Espace trop restreint sur la page.\r\nBloc de 12 cm"_qs}},
      {"espace sans message",
       [] { throw EExceptionImpressionImpossibleEspace(QString()); },
       true,
       {u"3|Impression impossible !|Espace trop restreint sur la page."_qs}},
      {"erreur deja traitee", [] { throw EExceptionImpressionErreur(u"déjà vue"_qs); }, true, {}},
      {"annoncee",
       [] { throw EExceptionImpressionAnnoncee(u"Imprimante hors ligne"_qs); },
       true,
       {u"3||Imprimante hors ligne"_qs}},
      {"bloc verrouille", [] { throw EExceptionImpression(SBlocVerrouilleDemande); }, false, {}},
      {"abandon", [] { throw EAbortImpression(); }, false, {}},
      {"abandon de la source", [] { throw EAbortImpressionSource(); }, false, {}},
      {"autre", [] { throw std::runtime_error("autre"); }, false, {}},
  };
  for (const Cas& c : cas) {
    test::TMessagesProgramme messages;
    try {
      c.lever();
      // Reached only when nothing was thrown; without it such a case could pass although Traiter
      // never ran.
      ADD_FAILURE() << c.nom;
    } catch (const std::exception& e) {
      EXPECT_EQ(TExceptionImpression::Traiter(e), c.traitee) << c.nom;
    }
    EXPECT_EQ(messages->Messages, c.messages) << c.nom;
  }
}

TEST(ExceptionImpression, Familles) {
  const EExceptionImpressionAucuneDonnee aucune;
  EXPECT_EQ(aucune.Message(), u"Aucune donnée à imprimer !"_qs);
  EXPECT_STREQ(aucune.ClassName(), "EExceptionImpressionAucuneDonnee");
  // Seen through std::exception, so the cast is resolved from the object's real type at run time.
  const std::exception& annoncee = aucune;
  EXPECT_NE(dynamic_cast<const EExceptionImpressionAnnoncee*>(&annoncee), nullptr);
  const EAbortImpressionSource source;
  const std::exception& abandon = source;
  EXPECT_NE(dynamic_cast<const EAbort*>(&abandon), nullptr);
  // An abort lies outside the EExceptionImpression branch, so a handler for that class lets it
  // pass.
  EXPECT_EQ(dynamic_cast<const EExceptionImpression*>(&abandon), nullptr);
}

}  // namespace
}  // namespace orvane::impression
