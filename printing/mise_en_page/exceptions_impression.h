// The exceptions of printing, and the one handler (TExceptionImpression::
// Traiter) that the print dialogs hand any exception of an output to: it
// decides what the user sees. Silent stops (the user's interruption, an
// error already handled) show nothing; errors announced to the user show
// their message; the engine's own errors and the aborts are left to the
// caller.
//
//   try {
//     rapport.Imprimer();
//   } catch (const Exception& e) {
//     if (!TExceptionImpression::Traiter(e)) throw;
//   }
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SAucuneDonneeAImprimer, "Aucune donnée à imprimer !");
OV_TEXTE_RESSOURCE(SEspaceTropRestreint, "Espace trop restreint sur la page.");
OV_TEXTE_RESSOURCE(SImpressionImpossible, "Impression impossible !");
OV_TEXTE_RESSOURCE(SInterruptionImpressionUtilisateur, "Interruption impression utilisateur");
OV_TEXTE_RESSOURCE(SBlocVerrouilleDemande, "Bloc verrouillé demandé pour impression");

// The base of printing's errors; raised as such for the engine's own faults.
OV_DECLARER_EXCEPTION(EExceptionImpression, Exception);
// The user stopped the printing.
OV_DECLARER_EXCEPTION(EExceptionImpressionInterruption, EExceptionImpression);
// An error whose message is shown to the user.
OV_DECLARER_EXCEPTION(EExceptionImpressionAnnoncee, EExceptionImpression);
// The content cannot fit the room left on the page.
OV_DECLARER_EXCEPTION(EExceptionImpressionImpossibleEspace, EExceptionImpressionAnnoncee);
// An error already handled: a block where nothing was drawn.
OV_DECLARER_EXCEPTION(EExceptionImpressionErreur, EExceptionImpressionAnnoncee);

// Nothing to print; its message is "Aucune donnée à imprimer !".
class EExceptionImpressionAucuneDonnee : public EExceptionImpressionAnnoncee {
 public:
  EExceptionImpressionAucuneDonnee() : EExceptionImpressionAnnoncee(SAucuneDonneeAImprimer) {}
  const char* ClassName() const noexcept override { return "EExceptionImpressionAucuneDonnee"; }
  [[noreturn]] void Relever() const override { throw *this; }
};

// A silent stop of printing.
OV_DECLARER_EXCEPTION(EAbortImpression, EAbort);
// Stops the current source only; the engine goes on with the next.
OV_DECLARER_EXCEPTION(EAbortImpressionSource, EAbortImpression);

class TExceptionImpression {
 public:
  // Shows what the exception calls for through the simple-message service
  // and answers true; false, showing nothing, for an exception it does not
  // handle (EExceptionImpression itself, the aborts, any other).
  static bool Traiter(const std::exception& e);
};

}  // namespace orvane::impression
