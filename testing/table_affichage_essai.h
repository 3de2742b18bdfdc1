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
    return Remplir(orvane::Creer<TTableAffichageEssai>(), articles);
  }
  int32_t ComparerContenus(const TLigneListeEssai& a, const TLigneListeEssai& b) override { return a.Rang - b.Rang; }
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override {
    const TLigneListeEssai* a = this->ArticleEnPlace(numero);
    if (!a || !a->Deployable) return false;
    infos = TypeInfoCumul::CreateLevel(true, 1, 2, dcLigne);
    infos.OptionsCumul = a->Deploye ? ocSelectionnable : 0;
    return true;
  }
  // No article flagged Deployable: counted again after a change of the articles.
  bool SansLignesCumul() override {
    if (!FSansCumulLu || FVersionLue != VersionArticles()) {
      FSansCumul = true;
      for (const Cardinal numero : NumerosArticles()) {
        const TLigneListeEssai* a = ArticleEnPlace(numero);
        if (a && a->Deployable) {
          FSansCumul = false;
          break;
        }
      }
      FVersionLue = VersionArticles();
      FSansCumulLu = true;
    }
    return FSansCumul;
  }

 protected:
  // The table configured, then the articles added, ranked in the order given.
  template <class T>
  static T* Remplir(T* table, const std::vector<TLigneListeEssai>& articles) {
    table->Configurer({}, {}, {}, u"Rang"_qs, {});
    int32_t rang = 0;
    for (TLigneListeEssai a : articles) {
      a.Rang = ++rang;
      table->AjouterArticle(a);
    }
    return table;
  }

 private:
  bool FSansCumulLu = false;
  bool FSansCumul = true;
  uint64_t FVersionLue = 0;
};

// A display table that sorts its lines on Valeur or Nom in a direction, as
// a screen's SurTrierColonnes does (any other key: the order given).
//
//   auto* table = TTableTriEssai::Creer(ArticlesEssai(1000));
//   table->Trier(u"Valeur"_qs, -1);   // line 1 shows the largest Valeur
class TTableTriEssai : public TTableAffichageEssai {
 public:
  static TTableTriEssai* Creer(const std::vector<TLigneListeEssai>& articles) {
    return Remplir(orvane::Creer<TTableTriEssai>(), articles);
  }
  int32_t ComparerContenus(const TLigneListeEssai& a, const TLigneListeEssai& b) override {
    switch (FCle) {
      case Cle::Valeur: return FSens * (a.Valeur < b.Valeur ? -1 : a.Valeur > b.Valeur ? 1 : 0);
      case Cle::Nom: return FSens * QString::compare(a.Nom, b.Nom);
      case Cle::Rang: break;
    }
    return a.Rang - b.Rang;
  }
  void Trier(const QString& cle, int32_t sens) {
    FCle = cle == u"Valeur"_qs ? Cle::Valeur : cle == u"Nom"_qs ? Cle::Nom : Cle::Rang;
    FSens = sens < 0 ? -1 : 1;
    GetMajTri()->TrierEtNumeroter();
  }

 private:
  // The key named, read once per sort rather than per comparison.
  enum class Cle { Rang, Valeur, Nom };
  Cle FCle = Cle::Rang;
  int32_t FSens = 1;
};

// A grouped display table: groups of groups of members, each group
// (Deployable) folding its descendants; siblings in article order. A group
// row's level is its depth.
//
//   auto* table = TTableCumulEssai::Creer({10, 10, 99});   // 10 + 100 + 9900 lines
class TTableCumulEssai : public TXiTableAffListe<TLigneCumulEssai> {
 public:
  // Per level, the number of children of each row of the level above
  // (the first entry: the rows of level 1); every group unfolded.
  static TTableCumulEssai* Creer(const std::vector<int32_t>& largeurs) {
    auto* table = orvane::Creer<TTableCumulEssai>();
    table->Configurer(u"Pere"_qs, u"Deployable"_qs, u"Deploye"_qs, u"Rang"_qs, u"Visible"_qs);
    table->FNiveaux = static_cast<int32_t>(largeurs.size());
    table->Ajouter(0, largeurs, 0);
    table->GetCalculVisibilite()->Recalculer();
    table->GetMajTri()->TrierEtNumeroter();
    return table;
  }
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override {
    const TLigneCumulEssai* a = ArticleEnPlace(numero);
    if (!a || !a->Deployable) return false;
    const bool deploye = a->Deploye;
    int32_t niveau = 1;
    for (const TLigneCumulEssai* p = a; p->Pere != 0 && (p = ArticleEnPlace(p->Pere)) != nullptr;) ++niveau;
    infos = TypeInfoCumul::CreateLevel(deploye, niveau, FNiveaux, dcLigne);
    if (GroupesSelectionnables) infos.OptionsCumul |= ocSelectionnable;
    infos.NumeroArticle = numero;
    return true;
  }
  // Group rows may be selected (off: they never are).
  bool GroupesSelectionnables = false;

 private:
  void Ajouter(Cardinal pere, const std::vector<int32_t>& largeurs, size_t niveau) {
    for (int32_t i = 0; i < largeurs[niveau]; ++i) {
      TLigneCumulEssai a;
      a.Nom = QString::number(i + 1);
      a.Pere = pere;
      a.Deployable = niveau + 1 < largeurs.size();
      a.Deploye = true;
      const Cardinal numero = AjouterArticle(a);
      if (a.Deployable) Ajouter(numero, largeurs, niveau + 1);
    }
  }
  int32_t FNiveaux = 1;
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
