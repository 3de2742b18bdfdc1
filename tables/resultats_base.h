// The error results of article-table operations: what the persistence front
// of a table (TNetXi) answers when it cannot create, modify or delete an
// article. They are serialisable results (resultat.h) that servers return,
// so the console declares them (DeclarerMetaInfosResultatsBase) before any
// call to a server: a result of an undeclared class is not rebuilt with it.
//
//   IPtr<TResultatBaseModificationImpossible> r = Creer<TResultatBaseModificationImpossible>();
//   r->SetNetXi(netXi);
//   r->SetInfos(hook->ToString());
//   r->GetTexte();   // "Modification impossible", + ": detail (name)" under debug
//
// Each result frees itself with its last reference. The classes, their
// fields and their wire names are declared in resultats_base.contrat;
// DeclarerMetaInfosResultatsBase declares, in this order,
// TResultatBaseArticleInexistant, TResultatBaseSuppressionImpossible,
// TResultatBaseCreationImpossible, TResultatBaseModificationImpossible and
// TResultatBaseArticleParDefaut.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "tables/resultats_base_contrat.h"

#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SResultatArticleInexistant, "Article Inexistant");
OV_TEXTE_RESSOURCE(SResultatCreationImpossible, "Cet article existe déjà");
OV_TEXTE_RESSOURCE(SResultatModificationImpossible, "Modification impossible");
OV_TEXTE_RESSOURCE(SResultatSuppressionImpossible, "Suppression impossible");
OV_TEXTE_RESSOURCE(SResultatArticleParDefaut, "Le traitement n'est pas autorisé sur un article par défaut");
OV_TEXTE_RESSOURCE(SResultatSuffixeDetail, ": %s (%s)");
OV_TEXTE_RESSOURCE(SResultatSansTable, "???");

}  // namespace orvane
