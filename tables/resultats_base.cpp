#include "tables/resultats_base.h"

#include "serialisation/metadata/formateur.h"
#include "tables/net_xi.h"
#include "tables/options_tables_articles.h"

namespace orvane {

void TResultatBaseOperationTable::SetNetXi(TNetXi* netXi) {
  FNetXi = netXi;
  FNomNetXi = netXi ? netXi->Nom() : QString();
}

QString TResultatBaseOperationTable::NomNetXi() const { return FNetXi ? FNomNetXi : SResultatSansTable.Charger(); }

QString TResultatBaseArticleInexistant::GetTexte() { return SResultatArticleInexistant.Charger(); }

bool TResultatBaseArticleInexistant::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IBaseArticleInexistant>(this, iid, objet) ||
         TResultatBaseOperationTable::GetInterface(iid, objet);
}

void TResultatBaseInfosIndex::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultatBaseOperationTable::Serialiser(formateur, format);
  formateur->EcrireChaine(FInfos);
}

void TResultatBaseInfosIndex::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultatBaseOperationTable::Deserialiser(formateur, format);
  FInfos = formateur->LireChaine();
}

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

void DeclarerMetaInfosResultatsBase() {
  TResultatBaseArticleInexistant::DeclarerMetaInfoClasse();
  TResultatBaseSuppressionImpossible::DeclarerMetaInfoClasse();
  TResultatBaseCreationImpossible::DeclarerMetaInfoClasse();
  TResultatBaseModificationImpossible::DeclarerMetaInfoClasse();
  TResultatBaseArticleParDefaut::DeclarerMetaInfoClasse();
}

}  // namespace orvane
