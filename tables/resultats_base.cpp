/*
 * Builds the texts that refused table operations show, from resource strings. Creation and
 * modification refusals pass through AvecSuffixeDetail, which can append the stored detail and the
 * table's name; the other results return their text bare.
 */
#include "tables/resultats_base.h"

#include "foundation/base/format.h"
#include "tables/net_xi.h"
#include "tables/options_tables_articles.h"

namespace orvane {

void TResultatBaseOperationTable::SetNetXi(TNetXi* netXi) {
  FNetXi = netXi;
  // The name is stored here once, so NomNetXi later reads it and uses the pointer just to tell
  // whether a table was given.
  FNomNetXi = netXi ? netXi->Nom() : QString();
}

QString TResultatBaseOperationTable::NomNetXi() const { return FNetXi ? FNomNetXi : SResultatSansTable.Charger(); }

QString TResultatBaseArticleInexistant::GetTexte() { return SResultatArticleInexistant.Charger(); }

QString TResultatBaseInfosIndex::AvecSuffixeDetail(const QString& texte) const {
  if (!ADesDetails() || !OptionsTablesArticles().Debug) return texte;
  return texte + Format(SResultatSuffixeDetail, {FInfos, NomNetXi()});
}

QString TResultatBaseCreationImpossible::GetTexte() { return AvecSuffixeDetail(SResultatCreationImpossible.Charger()); }

QString TResultatBaseModificationImpossible::GetTexte() {
  return AvecSuffixeDetail(SResultatModificationImpossible.Charger());
}

QString TResultatBaseSuppressionImpossible::GetTexte() { return SResultatSuppressionImpossible.Charger(); }

QString TResultatBaseArticleParDefaut::GetTexte() { return SResultatArticleParDefaut.Charger(); }

}  // namespace orvane
