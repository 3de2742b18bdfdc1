// The display table of the support's temporary accesses: deleted rows
// vanish at once and stay marked for the manager, the counters follow,
// and the validity orders by date, not by its text.
#include "assistance/table_affichage_token_sav.h"

#include "foundation/values/date_time.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TypeTokenSAV Token(uint32_t numero, const QString& nom, const QString& prenom, TDateTime fin) {
  TypeTokenSAV t;
  t.Statut = TypeStatutTokenSAV::intact;
  t.Visible = true;
  t.Numero = numero;
  t.GenreRessource = u"Professeur"_qs;
  t.Nom = nom;
  t.Prenom = prenom;
  t.DateFinValidite = fin;
  return t;
}

class TableAffTokenSAV : public testing::Test {
 protected:
  void SetUp() override {
    // The dates' texts (dd/mm/yyyy) order otherwise than the dates.
    table_->AjouterArticle(Token(1, u"Albert"_qs, u"Léa"_qs, EncodeDate(2025, 1, 2)));
    table_->AjouterArticle(Token(2, u"Bernard"_qs, u"Hugo"_qs, EncodeDate(2024, 12, 10)));
    table_->AjouterArticle(Token(3, u"durand"_qs, u"Zoé"_qs, EncodeDate(2025, 1, 1)));
    table_->Rafraichir();
  }
  void TearDown() override { table_->Free(); }
  // The tokens' numbers in line order.
  std::vector<uint32_t> Ordre() const {
    std::vector<uint32_t> numeros;
    for (int32_t ligne = 1; ligne <= table_->NombreLignes(); ++ligne)
      numeros.push_back(table_->ArticleEnPlace(table_->LigneEnNumero(ligne))->Numero);
    return numeros;
  }

  TTableAffTokenSAV* table_ = Creer<TTableAffTokenSAV>();
};

TEST_F(TableAffTokenSAV, TriParColonne) {
  EXPECT_EQ(table_->ColonneTri(), TypeColonneListeTokenSAV::colValidite);
  const struct {
    TypeColonneListeTokenSAV colonne;
    std::vector<uint32_t> ordre;
  } cas[] = {
      {TypeColonneListeTokenSAV::colValidite, {2, 3, 1}},
      {TypeColonneListeTokenSAV::colNom, {1, 2, 3}},
      {TypeColonneListeTokenSAV::colPrenom, {2, 1, 3}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(NomColonneTokenSAV(c.colonne).toStdString());
    table_->SetColonneTri(c.colonne);
    table_->Rafraichir();
    EXPECT_EQ(Ordre(), c.ordre);
    TypeColonneListeTokenSAV relue{};
    ASSERT_TRUE(ColonneTokenSAVDeNom(NomColonneTokenSAV(c.colonne), relue));
    EXPECT_EQ(relue, c.colonne);
  }
  TypeColonneListeTokenSAV inconnue{};
  EXPECT_FALSE(ColonneTokenSAVDeNom(u"Validité"_qs, inconnue));
  EXPECT_EQ(TitreColonneTokenSAV(TypeColonneListeTokenSAV::colValidite), u"Validité"_qs);
}

TEST_F(TableAffTokenSAV, Suppression) {
  EXPECT_FALSE(table_->AvecModifications());
  // Lines 1 and 3 (tokens 2 and 1); line 9 does not exist.
  EXPECT_EQ(table_->SupprimerLignes({1, 3, 9}), 2);
  EXPECT_EQ(Ordre(), std::vector<uint32_t>{3});
  EXPECT_EQ(table_->NbLignesSupprimees(), 2);
  EXPECT_TRUE(table_->AvecModifications());
  int supprimes = 0;
  for (const Cardinal numero : table_->NumerosArticles()) {
    const TypeTokenSAV* t = table_->ArticleEnPlace(numero);
    const bool attendu = t->Numero != 3;
    EXPECT_EQ(t->Statut == TypeStatutTokenSAV::supprime, attendu) << t->Numero;
    EXPECT_EQ(t->Visible, !attendu) << t->Numero;
    supprimes += attendu;
  }
  EXPECT_EQ(supprimes, 2);
  // Still hidden once everything is computed again.
  table_->Rafraichir();
  EXPECT_EQ(Ordre(), std::vector<uint32_t>{3});
  table_->RemettreCompteursAZero();
  EXPECT_FALSE(table_->AvecModifications());
}

}  // namespace
}  // namespace orvane
