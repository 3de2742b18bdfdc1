// The table behind the list of example bases: one line per example, its
// file name, in the examples' order.
//
//   TTableAffBasesExemples table({u"Lycee.velmo"_qs, u"College.zip"_qs});
//   table.LireArticle(table.LigneEnNumero(1)).Indice;   // 1
//
// Main thread only.
#pragma once

#include "pages/bases/bases_exemples_contrat.h"
#include "tables/table_affichage.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

class TTableAffBasesExemples : public TTableAff<TypeAffBaseExemple> {
 public:
  // A line per name, in order.
  explicit TTableAffBasesExemples(const QStringList& noms);

  // The examples' order.
  int32_t ComparerArticles(const TypeAffBaseExemple& a, const TypeAffBaseExemple& b, int32_t colonne) override;
  // The file name.
  QString GetTexteChampStd(Cardinal numero, const TypeAffBaseExemple& ligne, int32_t colonne) override;
};

}  // namespace orvane
