// Shared pieces of the article-table tests: a table of test rows owned for
// the length of a test, the switches restored after it, and a hook that
// records what it is asked and refuses on demand.
#pragma once

#include "tables/tests/contrats/lignes_essai_contrat.h"
#include "tables/custom_xi.h"
#include "tables/options_tables_articles.h"

#include <QString>

#include <span>
#include <string>
#include <vector>

namespace orvane::test {

inline TLigneEssai Ligne(const QString& nom, int32_t rang = 0, bool actif = false, Cardinal code = 0) {
  TLigneEssai l;
  l.Nom = nom;
  l.Rang = rang;
  l.Actif = actif;
  l.Code = code;
  return l;
}

inline bool MemeLigne(const TLigneEssai& a, const TLigneEssai& b) {
  return a.Nom == b.Nom && a.Rang == b.Rang && a.Actif == b.Actif && a.Code == b.Code;
}

// A table of T rows, freed at the end of the test.
template <class T = TLigneEssai>
struct TableEssai {
  TCustomXi* xi = Creer<TCustomXi>(TArticle<T>::Classe());
  TableEssai() = default;
  // A table of another article class with the same rows.
  explicit TableEssai(const TypeClasseArticleXi& classe) : xi(Creer<TCustomXi>(classe)) {}
  TableEssai(const TableEssai&) = delete;
  TableEssai& operator=(const TableEssai&) = delete;
  ~TableEssai() { xi->Free(); }
  TCustomXi* operator->() const { return xi; }

  Cardinal Ajouter(const T& ligne) { return xi->AjouterArticle(&ligne); }
  bool Modifier(Cardinal n, const T& ligne) { return xi->ModifierArticle(n, &ligne); }
  bool Supprimer(std::vector<Cardinal> numeros) { return xi->SupprimerArticles(numeros); }
  T Lire(Cardinal n) const {
    T l;
    xi->LireArticle(n, &l);
    return l;
  }
};

// The libraries' options (the table switches among them) and the offset
// counter as they were, put back at the end.
class OptionsEssai {
 public:
  OptionsEssai() : options_(OptionsLibrairies()), compteur_(CompteurDecalagesXi()) {}
  ~OptionsEssai() {
    OptionsLibrairies() = options_;
    CompteurDecalagesXi() = compteur_;
  }

 private:
  TypeOptionsLibrairies options_;
  Cardinal compteur_;
};

// Writes each call as "name:Operation numbers" into a shared journal.
class HookEssai : public THookXi {
 public:
  HookEssai(TCustomXi* xi, std::vector<std::string>* journal, std::string nom)
      : THookXi(xi), journal_(journal), nom_(std::move(nom)) {}

  bool refuserAjout = false;
  bool refuserModification = false;
  bool refuserSuppression = false;

  bool PeutAjouter(Cardinal numero, const void*) override {
    Noter("PeutAjouter", {numero});
    return !refuserAjout;
  }
  void ApresAjout(Cardinal numero) override { Noter("ApresAjout", {numero}); }
  bool PeutModifier(Cardinal numero, const void*, const void*) override {
    Noter("PeutModifier", {numero});
    return !refuserModification;
  }
  void ApresModification(Cardinal numero) override { Noter("ApresModification", {numero}); }
  bool PeutSupprimer(std::span<const Cardinal> numeros) override {
    Noter("PeutSupprimer", numeros);
    return !refuserSuppression;
  }
  void AvantSuppression(std::span<const Cardinal> numeros) override {
    // Every article still exists when this is told.
    for (const Cardinal n : numeros)
      if (!FXi->ArticleExiste(n)) Noter("absent", {n});
    Noter("AvantSuppression", numeros);
  }
  void ApresSuppression(std::span<const Cardinal> numeros) override { Noter("ApresSuppression", numeros); }
  void SurVidage() override { Noter("SurVidage", {}); }
  TObject* DebutTransaction() override { return nullptr; }
  void AnnulationTransaction(TObject*) override {}
  void ValidationTransaction(TObject*) override {}

 protected:
  void Noter(const char* operation, std::span<const Cardinal> numeros) {
    std::string ligne = nom_ + ":" + operation;
    for (const Cardinal n : numeros) ligne += " " + std::to_string(n);
    journal_->push_back(ligne);
  }
  void Noter(const char* operation, std::initializer_list<Cardinal> numeros) {
    Noter(operation, std::span<const Cardinal>(numeros.begin(), numeros.size()));
  }

  std::vector<std::string>* journal_;
  std::string nom_;
};

}  // namespace orvane::test
