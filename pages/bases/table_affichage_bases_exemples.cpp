/*
 * Lists the example bases in the order received, each row keeping its position in the list as its
 * sort key.
 */
#include "pages/bases/table_affichage_bases_exemples.h"

namespace orvane {

TTableAffBasesExemples::TTableAffBasesExemples(const QStringList& noms)
    : TTableAff(u"ChampTri"_qs, u"Visible"_qs, {}, {}, {}, {}) {
  for (int32_t i = 0; i < noms.size(); ++i) {
    TypeAffBaseExemple ligne{};
    ligne.Nom = noms[i];
    ligne.Indice = i;
    AjouterArticle(ligne);
  }
  // Run once, after the last row is added, rather than for each row.
  MajVisibilitesEtTri();
}

int32_t TTableAffBasesExemples::ComparerArticles(const TypeAffBaseExemple& a, const TypeAffBaseExemple& b, int32_t) {
  return a.Indice < b.Indice ? -1 : (a.Indice > b.Indice ? 1 : 0);
}

QString TTableAffBasesExemples::GetTexteChampStd(Cardinal, const TypeAffBaseExemple& ligne, int32_t) {
  return ligne.Nom;
}

}  // namespace orvane
