/*
 * Flattens a table's field names, or a run of its articles, into one list of strings, which a
 * shared helper escapes, joins and stores, answering the key.
 */
#include "tables/dbg_xi.h"

#include "foundation/text/chaines.h"
#include "tables/custom_xi.h"
#include "tables/index_xi.h"
#include "tables/tampon_evaluations_debogueur.h"

#include <exception>

namespace orvane {

namespace {

int32_t Stocker(const QStringList& elements) {
  return TTamponEvaluationsDebogueur::AjouterEvaluation(JoindreAvecEchappement(elements, u';', u'\\'));
}

}  // namespace

int32_t TDbgXi::NomsChamps(TCustomXi* table) {
  if (!table) return 0;
  return Stocker(table->InfosChamps()->NomsChamps(mfStd));
}

int32_t TDbgXi::Contenus(TCustomXi* table, TIndexXi* ordre, int32_t position, int32_t nombre) {
  if (!table || nombre <= 0) return 0;
  if (!ordre) ordre = table->OrdreCreation();
  const TInfosChamps* champs = table->InfosChamps();
  QStringList elements;
  for (int32_t i = 0; i < nombre; ++i) {
    try {
      const Cardinal numero = ordre->NumeroALaPosition(position + i);
      QStringList article{QString::number(numero)};
      if (const void* contenu = table->Contenu(numero))
        article += champs->StrContenuSimple(contenu, mfStd);
      else
        article += champs->ContenuInexistant(mfStd);
      // Appended only once complete, so a failure while reading the fields leaves no lone number
      // behind. The list stays flat: with three fields, the second article starts at the fifth
      // item.
      elements += article;
    } catch (const std::exception&) {
      // Articles gathered before the failure are still stored; failing at the first position
      // stores an empty list.
      break;
    }
  }
  return Stocker(elements);
}

}  // namespace orvane
