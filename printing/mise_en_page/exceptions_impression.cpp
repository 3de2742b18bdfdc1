/*
 * Sorts a caught exception by its dynamic type and shows at most one message for it. The answer
 * true ends the matter for the caller, and false leaves it to rethrow.
 */
#include "printing/mise_en_page/exceptions_impression.h"

#include "application/messages/message_simple.h"

namespace orvane::impression {

bool TExceptionImpression::Traiter(const std::exception& e) {
  if (dynamic_cast<const EExceptionImpressionInterruption*>(&e)) return true;
  if (const auto* aucune = dynamic_cast<const EExceptionImpressionAucuneDonnee*>(&e)) {
    AfficherMessageAvecTitre(aucune->Message(), QString());
    return true;
  }
  if (const auto* espace = dynamic_cast<const EExceptionImpressionImpossibleEspace*>(&e)) {
    QString texte = SEspaceTropRestreint.Charger();
    if (!espace->Message().isEmpty()) texte += u"\r\n"_qs + espace->Message();
    AfficherMessageAvecTitre(texte, SImpressionImpossible.Charger());
    return true;
  }
  // Tested before EExceptionImpressionAnnoncee, its base, which would otherwise match and show an
  // error already handled.
  if (dynamic_cast<const EExceptionImpressionErreur*>(&e)) return true;
  if (const auto* annoncee = dynamic_cast<const EExceptionImpressionAnnoncee*>(&e)) {
    AfficherMessageAvecTitre(annoncee->Message(), QString());
    return true;
  }
  return false;
}

}  // namespace orvane::impression
