/*
 * Checks the ordered set of pages, the list that sorts incoming pages into named documents, and
 * the page range and cleaned name built on them. Most tests walk a table of cases and pass the
 * case name to each expectation, so a failure tells which row broke. The list tests feed pages
 * through AjouterPage, then compare the documents, the gathering document and the range bounds,
 * which have to stay in step.
 */
#include "printing/mise_en_page/documents.h"

#include "foundation/base/exceptions.h"

#include <QStringList>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

// Keeps the stored order, so comparing the result checks the sorting as well as the content.
std::vector<int32_t> Numeros(const TypeEnsemblePages& pages) {
  std::vector<int32_t> numeros;
  for (const TPage& p : pages.Items()) numeros.push_back(p.FNumeroPage);
  return numeros;
}

TEST(EnsemblePages, AjoutsDansLOrdre) {
  struct Cas {
    std::string nom;
    std::vector<int32_t> ajouts;
    std::vector<int32_t> attendus;
    int32_t refus;
  };
  // The eleven descending pages each go in before the ones already there, and they outgrow the
  // first capacity of 8 on the way.
  const std::vector<Cas> cas = {
      {"desordre", {3, 1, 2}, {1, 2, 3}, 0},
      {"doublons", {5, 5, 2, 5, 2}, {2, 5}, 3},
      {"croissant", {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
      {"decroissant au-dela de la capacite",
       {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10},
       {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
       0},
      {"vide", {}, {}, 0},
  };
  for (const Cas& c : cas) {
    TypeEnsemblePages pages;
    int32_t refus = 0;
    // Add answers false for a number already held: 5, 5, 2, 5, 2 keeps 5 and 2 and counts three
    // refusals.
    for (const int32_t n : c.ajouts) refus += pages.Add(TPage::Create(n, poPortrait)) ? 0 : 1;
    EXPECT_EQ(Numeros(pages), c.attendus) << c.nom;
    EXPECT_EQ(refus, c.refus) << c.nom;
    EXPECT_EQ(pages.IsEmpty(), c.attendus.empty()) << c.nom;
    // The pages were added in portrait and are looked up in landscape: the number alone identifies
    // a page.
    for (const int32_t n : c.attendus) EXPECT_TRUE(pages.Contains(TPage::Create(n, poLandscape))) << c.nom;
    EXPECT_FALSE(pages.Contains(TPage::Create(0, poPortrait))) << c.nom;
  }
}

TEST(EnsemblePages, CroissanceEtPositions) {
  TypeEnsemblePages pages;
  EXPECT_EQ(pages.Capacite(), 0);
  std::vector<int32_t> capacites;
  for (int32_t n = 1; n <= 20; ++n) {
    pages.Add(TPage::Create(n, poPortrait));
    capacites.push_back(pages.Capacite());
  }
  // 8, then count + count / 2 when full: 12, 18, 27.
  EXPECT_EQ(capacites[0], 8);
  // Index i holds the capacity after page i + 1: the ninth page takes 8 to 12, the thirteenth 12
  // to 18, the nineteenth 18 to 27.
  EXPECT_EQ(capacites[7], 8);
  EXPECT_EQ(capacites[8], 12);
  EXPECT_EQ(capacites[12], 18);
  EXPECT_EQ(capacites[19], 27);
  EXPECT_EQ(pages.Page(0).FNumeroPage, 1);
  // A negative position counts from the end: with 20 pages, -1 is index 19 and -20 is index 0.
  EXPECT_EQ(pages.Page(-1).FNumeroPage, 20);
  EXPECT_EQ(pages.Page(-20).FNumeroPage, 1);
  // Valid positions run from -20 to 19, so 20 and -21 are the first ones outside on each side.
  for (const int32_t hors : {20, -21, 100}) {
    try {
      pages.Page(hors);
      ADD_FAILURE() << hors;
    } catch (const ERangeError& e) {
      EXPECT_EQ(e.Message(), u"Erreur de vérification d'étendue"_qs);
    }
  }
  int32_t position = -1;
  // A failed search still sets the position to where the page would be inserted, here 20, after
  // the last one.
  EXPECT_FALSE(pages.Dichotomy(TPage::Create(25, poPortrait), position));
  EXPECT_EQ(position, 20);
  EXPECT_TRUE(pages.Dichotomy(TPage::Create(7, poPortrait), position, 3));
  EXPECT_EQ(position, 6);
  // A copy shares the pages until one of them changes.
  TypeEnsemblePages copie = pages;
  copie.Add(TPage::Create(30, poPortrait));
  EXPECT_EQ(pages.Count(), 20);
  EXPECT_EQ(copie.Count(), 21);
  pages.Clear();
  EXPECT_TRUE(pages.IsEmpty());
  // Clearing drops the pages but keeps the room already allocated.
  EXPECT_EQ(pages.Capacite(), 27);
  EXPECT_TRUE(pages.Items().empty());
}

TEST(ListeDocuments, AjoutDePages) {
  struct Ajout {
    QString nom;
    int32_t page;
    bool cadre;
    bool attendu;
  };
  struct Cas {
    std::string nom;
    std::vector<Ajout> ajouts;
    QStringList documents;
    std::vector<std::vector<int32_t>> pages;
    int32_t total;
    int32_t courant;
  };
  // A refused page must not leave an empty document behind: B is absent after its page 2 is turned
  // down, because A already holds that number. Blank names share one default document, and names
  // are trimmed but stay case sensitive.
  const std::vector<Cas> cas = {
      {"deux documents",
       {{u"Classe A"_qs, 1, false, true}, {u"Classe A"_qs, 2, false, true}, {u"Classe B"_qs, 3, true, true}},
       {u"Classe A"_qs, u"Classe B"_qs},
       {{1, 2}, {3}},
       3,
       1},
      {"sans nom",
       {{QString(), 1, false, true}, {u"  \t"_qs, 2, false, true}},
       {u"DocumentSansNom"_qs},
       {{1, 2}},
       2,
       2},
      {"page deja finie",
       {{u"A"_qs, 2, false, true}, {u"B"_qs, 2, false, false}, {u"A"_qs, 2, false, false}},
       {u"A"_qs},
       {{2}},
       1,
       1},
      {"nom rogne, casse distincte",
       {{u" Bulletin "_qs, 1, false, true}, {u"Bulletin"_qs, 2, false, true}, {u"bulletin"_qs, 3, false, true}},
       {u"Bulletin"_qs, u"bulletin"_qs},
       {{1, 2}, {3}},
       3,
       1},
  };
  for (const Cas& c : cas) {
    TListeDocuments liste;
    EXPECT_EQ(liste.NombrePagesDocumentCourant(), 0);
    for (const Ajout& a : c.ajouts)
      EXPECT_EQ(liste.AjouterPage(a.nom, a.page, poPortrait, a.cadre, {}), a.attendu) << c.nom << " " << a.page;
    QStringList noms;
    std::vector<std::vector<int32_t>> pages;
    for (const auto& d : liste.Items()) {
      noms.append(d->Nom());
      pages.push_back(Numeros(d->Pages()));
    }
    EXPECT_EQ(noms, c.documents) << c.nom;
    EXPECT_EQ(pages, c.pages) << c.nom;
    EXPECT_EQ(liste.NombrePagesTotal(), c.total) << c.nom;
    EXPECT_EQ(liste.NombrePagesDocumentCourant(), c.courant) << c.nom;
    // The single document gathers the pages of all the named ones, so its count has to match the
    // total.
    EXPECT_EQ(liste.DocumentUnique().Pages().Count(), c.total) << c.nom;
    // The range starts at 1 even in the case whose only page is number 2.
    EXPECT_EQ(liste.NumeroPremierePage(), 1) << c.nom;
  }
  TListeDocuments liste;
  liste.AjouterPage(u"A"_qs, 1, poPortrait, false, {});
  liste.AjouterPage(u"A"_qs, 4, poLandscape, true, {});
  EXPECT_TRUE(liste.GetValeur(0)->AvecCadreAdresse()) << "the last page decides";
  // Unlike Page on the set, an outside position gives null instead of raising, and -1 does not
  // mean the last document.
  EXPECT_EQ(liste.GetValeur(1), nullptr);
  EXPECT_EQ(liste.GetValeur(-1), nullptr);
  // The upper bound follows the page number 4, not the count of 2 pages.
  EXPECT_EQ(liste.NumeroDernierePage(), 4);
  liste.DocumentUnique().SetNom(u"Rapport"_qs);
  // Clearing also empties the gathering document, but its name survives and both range bounds fall
  // back to 0.
  liste.Clear();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_TRUE(liste.DocumentUnique().Pages().IsEmpty());
  EXPECT_EQ(liste.DocumentUnique().Nom(), u"Rapport"_qs);
  EXPECT_EQ(liste.NumeroPremierePage(), 0);
  EXPECT_EQ(liste.NumeroDernierePage(), 0);
}

TEST(ListeDocuments, BornesDeLaPlage) {
  enum Operation { Premiere, Derniere };
  struct Cas {
    std::string nom;
    int32_t pages;
    std::vector<std::pair<Operation, int32_t>> operations;
    int32_t premiere;
    int32_t derniere;
  };
  // A bound is first brought within 1 to the page count, then the other one follows if they cross:
  // the last one set wins. With 4 then 2 the range becomes 2 to 2, and in the opposite order 4 to
  // 4. Without pages both stay at 0.
  const std::vector<Cas> cas = {
      {"premiere a 0", 5, {{Premiere, 0}}, 1, 5},
      {"derniere au-dela", 5, {{Derniere, 9}}, 1, 5},
      {"plage inversee", 5, {{Premiere, 4}, {Derniere, 2}}, 2, 2},
      {"premiere apres la derniere", 5, {{Derniere, 2}, {Premiere, 4}}, 4, 4},
      {"sans page", 0, {{Premiere, 3}}, 0, 0},
      {"negatives", 5, {{Derniere, -4}}, 1, 1},
  };
  for (const Cas& c : cas) {
    TListeDocuments liste;
    for (int32_t n = 1; n <= c.pages; ++n) liste.AjouterPage(u"D"_qs, n, poPortrait, false, {});
    for (const auto& [operation, valeur] : c.operations)
      operation == Premiere ? liste.SetPremierePage(valeur) : liste.SetDernierePage(valeur);
    EXPECT_EQ(liste.NumeroPremierePage(), c.premiere) << c.nom;
    EXPECT_EQ(liste.NumeroDernierePage(), c.derniere) << c.nom;
  }
}

TEST(ListeDocuments, NomEnAscii) {
  TDocument document;
  document.SetNom(u"Bulletin: Œuvre \"3e\" ?"_qs);
  // The ligature becomes two letters while the colon, quotes and question mark disappear; the
  // space before the question mark remains at the end.
  EXPECT_EQ(document.NomEnAscii(), u"Bulletin OEuvre 3e "_qs);
}

}  // namespace
}  // namespace orvane::impression
