// A display table over a vector of articles, for the grid's tests and
// benchmark: line n is the n-th article given (each visible, ranked in the
// order given), and an article flagged Deployable is a group row of level 1
// whose selectability is its Deploye flag.
//
//   auto* table = TTableAffichageEssai::Creer(ArticlesEssai(1000));
//   liste.SetInterfaceur(table->Interfaceur());
//   liste.SetNombreLignes(table->NombreLignes());
//   table->Free();   // the grid is told and lets go
#pragma once

#include "tables/table_affichage_liste.h"
#include "testing/contrats/lignes_affichage_essai_contrat.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::test {

class TTableAffichageEssai : public TXiTableAffListe<TLigneListeEssai> {
 public:
  static TTableAffichageEssai* Creer(const std::vector<TLigneListeEssai>& articles) {
    auto* table = orvane::Creer<TTableAffichageEssai>();
    table->Configurer({}, {}, {}, u"Rang"_qs, {});
    int32_t rang = 0;
    for (TLigneListeEssai a : articles) {
      a.Rang = ++rang;
      table->AjouterArticle(a);
    }
    return table;
  }
  int32_t ComparerContenus(const TLigneListeEssai& a, const TLigneListeEssai& b) override { return a.Rang - b.Rang; }
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override {
    TLigneListeEssai a;
    if (!TryLireArticle(numero, a) || !a.Deployable) return false;
    infos = TypeInfoCumul::CreateLevel(true, 1, 2, dcLigne);
    infos.OptionsCumul = a.Deploye ? ocSelectionnable : 0;
    return true;
  }
};

// n articles "Article i" of value i.
inline std::vector<TLigneListeEssai> ArticlesEssai(int32_t n) {
  std::vector<TLigneListeEssai> articles(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    articles[static_cast<size_t>(i)].Nom = u"Article "_qs + QString::number(i + 1);
    articles[static_cast<size_t>(i)].Valeur = i + 1;
  }
  return articles;
}

}  // namespace orvane::test
