/*
 * Decides whether a text is shown, and keeps the last text of each key so that an unchanged one
 * can be passed over.
 */
#include "diagnostics/afficheur_trace.h"

#include "foundation/base/assertion.h"

namespace orvane {

void TAfficheurTrace::Afficher(const QString& entete, const QString& texte, const QString& cle, bool comparer,
                               uint8_t mode) {
  if (FSuspensions != 0) return;
  QString precedent;
  if (comparer) {
    const auto trace = FTraces.constFind(cle);
    if (trace != FTraces.constEnd()) {
      if (*trace == texte) return;
      precedent = *trace;
    }
  }
  // Recorded before display, whatever the mode, so the next comparison sees this text. While
  // suspended nothing is recorded: the first comparison afterwards uses the text from before the
  // suspension.
  FTraces.insert(cle, texte);
  if (mode != kModeTraceEnregistree) AfficherTrace(entete, texte, precedent, mode);
}

void TAfficheurTrace::Oublier(const QString& cle) { FTraces.remove(cle); }

void TAfficheurTrace::Reprendre() {
  const bool suspendu = FSuspensions > 0;
  if (suspendu) --FSuspensions;
  OV_ASSERTION(suspendu, u"Reprendre sans Suspendre"_qs);
}

bool TAfficheurTrace::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAfficheurTrace>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
