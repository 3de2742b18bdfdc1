/*
 * Checks the in-memory table of connected workstations through its four sort indexes. Each test
 * starts from the same eight rows, chosen so that ties, letter case, address family and signedness
 * would each disturb a wrong comparison. The tests cover the order of each index, searches on its
 * leading keys, and the uniqueness of an address and machine pair, including after additions and a
 * deletion.
 */
#include "sessions/xi_ip_poste_connecte.h"

#include "testing/poste_connecte_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace orvane {
namespace {

// Suspended or not, suspension count, tick count.
TypeIPPosteConnecte Poste(const char16_t* ip, const char16_t* machine, bool suspendu, uint32_t suspensions,
                          int64_t tick) {
  return test::PosteConnecte(ip, machine, suspendu, suspensions, 0, tick);
}

// Each workstation as "address machine".
QString Nom(const TypeIPPosteConnecte& p) { return p.IP.EnChaine() + u' ' + p.IdentifiantMachine; }

// One table of workstations: an address with and without identifiers whose
// order differs from the ordinal one ("pc1" before "PC2"), an IPv4 and an
// IPv6 address of the same value, a negative tick count and a suspension
// count above the signed range.
class XiIPPosteConnecteTest : public testing::Test {
 protected:
  // AjouterArticle returns 0 when it refuses a row, so each row here needs its own address and
  // machine pair. The expected orders and counts of the tests below depend on these exact rows.
  XiIPPosteConnecteTest() {
    for (const TypeIPPosteConnecte& p : {
             Poste(u"10.0.0.1", u"", false, 0, 500),
             Poste(u"10.0.0.1", u"pc1", true, 2, 300),
             Poste(u"10.0.0.2", u"pc2", false, 1, 300),
             Poste(u"10.0.0.1", u"PC2", false, 0, 100),
             Poste(u"::1", u"", true, 0x80000000u, 500),
             Poste(u"9.0.0.0", u"Z", false, 1, -5),
             Poste(u"::a", u"", false, 0, 100),
             Poste(u"0.0.0.10", u"", true, 3, 100),
         })
      EXPECT_NE(table_->AjouterArticle(p), 0u) << Nom(p).toStdString();
  }
  // The table is held by a raw pointer, so the fixture has to release it itself.
  ~XiIPPosteConnecteTest() override { table_->Free(); }

  // Lists the rows in index order. The cursor starts before the first row, so MoveNext must
  // succeed before Contenu is read.
  QStringList Ordre(TIndexComparaison<TypeIPPosteConnecte>* index) const {
    QStringList noms;
    for (auto c = index->Curseur(); c.MoveNext();) noms << Nom(c.Contenu());
    return noms;
  }

  // Initialised before the constructor body runs, which is what lets that body add rows.
  TXiIPPosteConnecte* table_ = Creer<TXiIPPosteConnecte>();
};

TEST_F(XiIPPosteConnecteTest, EachSortKindOrdersByItsKeyThenAddressThenMachine) {
  struct Cas {
    const char* nom;
    int32_t genre;
    QStringList attendu;
  };
  const std::vector<Cas> cas = {
      {"heure",
       tpcHeure,
       {u"9.0.0.0 Z"_qs, u"0.0.0.10 "_qs, u"10.0.0.1 PC2"_qs, u"::a "_qs, u"10.0.0.1 pc1"_qs, u"10.0.0.2 pc2"_qs,
        u"10.0.0.1 "_qs, u"::1 "_qs}},
      // Without identifier first; IPv4 before IPv6.
      {"adresse",
       tpcAdresse,
       {u"0.0.0.10 "_qs, u"9.0.0.0 Z"_qs, u"10.0.0.1 "_qs, u"10.0.0.1 pc1"_qs, u"10.0.0.1 PC2"_qs, u"10.0.0.2 pc2"_qs,
        u"::1 "_qs, u"::a "_qs}},
      {"etat",
       tpcEtat,
       {u"9.0.0.0 Z"_qs, u"10.0.0.1 "_qs, u"10.0.0.1 PC2"_qs, u"10.0.0.2 pc2"_qs, u"::a "_qs, u"0.0.0.10 "_qs,
        u"10.0.0.1 pc1"_qs, u"::1 "_qs}},
      {"suspensions",
       tpcSuspensions,
       {u"10.0.0.1 "_qs, u"10.0.0.1 PC2"_qs, u"::a "_qs, u"9.0.0.0 Z"_qs, u"10.0.0.2 pc2"_qs, u"10.0.0.1 pc1"_qs,
        u"0.0.0.10 "_qs, u"::1 "_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Stops the test before the next line would use a null index.
    ASSERT_NE(table_->ComparaisonSelonTri(c.genre), nullptr);
    EXPECT_EQ(Ordre(table_->ComparaisonSelonTri(c.genre)), c.attendu);
  }
  EXPECT_EQ(table_->ComparaisonSelonTri(tpcHeure), table_->ParHeure());
  EXPECT_EQ(table_->ComparaisonSelonTri(tpcAdresse), table_->ParAdresse());
  EXPECT_EQ(table_->ComparaisonSelonTri(tpcEtat), table_->ParEtat());
  EXPECT_EQ(table_->ComparaisonSelonTri(tpcSuspensions), table_->ParSuspensions());
  // An unknown sort kind gives null and no default index, so a caller must test the result.
  for (const int32_t genre : {0, 5, -1, 255}) EXPECT_EQ(table_->ComparaisonSelonTri(genre), nullptr) << genre;
}

TEST_F(XiIPPosteConnecteTest, SearchesByTheFirstKeyOrTheFirstTwo) {
  struct Cas {
    const char* nom;
    int32_t genre;
    TypeIPPosteConnecte cle;
    int32_t niveau;
    int32_t attendu;
  };
  const std::vector<Cas> cas = {
      {"une adresse, trois machines", tpcAdresse, Poste(u"10.0.0.1", u"autre", true, 9, 9), 1, 3},
      {"IPv4 et IPv6 de même valeur", tpcAdresse, Poste(u"0.0.0.10", u"", false, 0, 0), 1, 1},
      {"IPv6", tpcAdresse, Poste(u"::a", u"", false, 0, 0), 1, 1},
      {"machine sans égard à la casse", tpcAdresse, Poste(u"10.0.0.1", u"PC1", false, 0, 0), 2, 1},
      {"adresse absente", tpcAdresse, Poste(u"10.0.0.3", u"", false, 0, 0), 1, 0},
      {"heure", tpcHeure, Poste(u"1.1.1.1", u"", false, 0, 100), 1, 3},
      {"heure et adresse", tpcHeure, Poste(u"10.0.0.1", u"x", false, 0, 300), 2, 1},
      {"heure négative", tpcHeure, Poste(u"1.1.1.1", u"", false, 0, -5), 1, 1},
      {"suspendus", tpcEtat, Poste(u"1.1.1.1", u"", true, 0, 0), 1, 3},
      {"non suspendus d'une adresse", tpcEtat, Poste(u"10.0.0.1", u"", false, 0, 0), 2, 2},
      {"sans suspension", tpcSuspensions, Poste(u"1.1.1.1", u"", false, 0, 0), 1, 3},
      {"sans suspension d'une adresse", tpcSuspensions, Poste(u"10.0.0.1", u"", false, 0, 0), 2, 2},
      {"au-delà du signé", tpcSuspensions, Poste(u"1.1.1.1", u"", false, 0x80000000u, 0), 1, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TIndexComparaison<TypeIPPosteConnecte>* index = table_->ComparaisonSelonTri(c.genre);
    // The count, the list of numbers and the first number must agree on the same search, 0
    // standing for no row found.
    EXPECT_EQ(index->NombreCorrespondances(c.cle, c.niveau), c.attendu);
    EXPECT_EQ(index->NumerosCorrespondants(c.cle, c.niveau).size(), static_cast<size_t>(c.attendu));
    EXPECT_EQ(index->PremierNumero(c.cle, c.niveau) != 0, c.attendu > 0);
  }
}

TEST_F(XiIPPosteConnecteTest, OneArticlePerAddressAndMachineWhateverTheCase) {
  const int32_t avant = table_->NombreArticles();
  // Refused by the index by address: the first one stays as it was.
  EXPECT_EQ(table_->AjouterArticle(Poste(u"10.0.0.1", u"PC1", false, 7, 7)), 0u);
  EXPECT_EQ(table_->AjouterArticle(Poste(u"10.0.0.1", u"", false, 7, 7)), 0u);
  EXPECT_EQ(table_->NombreArticles(), avant);
  TypeIPPosteConnecte lu;
  // Reads the row back to show that the refused addition did not overwrite it: it still has "pc1"
  // and 2 suspensions, not "PC1" and 7.
  const Cardinal numero = table_->ParAdresse()->PremierNumero(Poste(u"10.0.0.1", u"Pc1", false, 0, 0), 0);
  ASSERT_NE(numero, 0u);
  ASSERT_TRUE(table_->LireArticle(numero, lu));
  EXPECT_EQ(lu.IdentifiantMachine, u"pc1"_qs);
  EXPECT_EQ(lu.NombreSuspension, 2u);
  // Another prefix or family is another address.
  EXPECT_NE(table_->AjouterArticle(Poste(u"10.0.0.1/8", u"", false, 0, 0)), 0u);
  EXPECT_NE(table_->AjouterArticle(Poste(u"::ffff:10.0.0.1", u"", false, 0, 0)), 0u);
  // Every index follows a deletion.
  table_->SupprimerArticle(numero);
  // Two rows added and one deleted leave 8 + 2 - 1 = 9, in each of the four indexes.
  for (int32_t genre = tpcHeure; genre <= tpcSuspensions; ++genre)
    EXPECT_EQ(table_->ComparaisonSelonTri(genre)->Nombre(), avant + 1) << genre;
}

}  // namespace
}  // namespace orvane
