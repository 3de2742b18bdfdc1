/*
 * Opens the event journal viewer on a source built around the caller's access function, with a
 * category filter that depends on the keys held at the moment of the call.
 */
#include "mail/ecrans/journal_envoi_courrier.h"

#include "application/boucle/modificateurs_clavier.h"
#include "console/journal_evenements/ecrans/frame_journal_evenements.h"
#include "foundation/base/format.h"

#include <utility>

namespace orvane {

void AfficherJournalEnvoiCourrier(QWidget*, IInformationApplication* informationApplication, IInterface* sessionsHttp,
                                  IInterface* attente,
                                  TSourceJournalEvenementEnvoiCourrier::TypeAccesService accesService) {
  const IPtr<ISourceJournalEvenements> source(Creer<TSourceJournalEvenementEnvoiCourrier>(std::move(accesService)));
  // Without application information the title is still formatted, with an empty server name.
  const QString nom = informationApplication ? informationApplication->Nom() : QString();
  // The test is an equality: Shift alone or Ctrl alone keeps the two-category filter.
  const QStringList categories = ModificateursClavier() == (kModificateurMaj | kModificateurCtrl)
                                     ? QStringList()
                                     : QStringList{u"HIST"_qs, u"SECURITE"_qs};
  AfficherJournalEvenements(Format(STitreJournalEnvoiCourrier, {nom}), source.get(), categories, {},
                            informationApplication, sessionsHttp, attente);
}

}  // namespace orvane
