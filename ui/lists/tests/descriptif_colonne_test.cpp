/*
 * Checks the column descriptors of the lists, the in-place sort that orders them and the table
 * that maps an integer key to a descriptor. The sort cases turn small rows into descriptors, sort
 * them and compare the names alone. The descriptor tests follow captions, hints and flags as
 * sub-columns are added, and show that equality takes the sub-columns into account. The table
 * tests replay the same writes on a std::map, which serves as the reference for lookup,
 * replacement and count while the table grows.
 */
#include "ui/lists/elements/descriptif_colonne.h"

#include "foundation/containers/hash_set.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <random>
#include <vector>

namespace orvane {

namespace {

struct Colonne {
  const char16_t* nom;
  bool fixedRight;
  int32_t rang;
  bool visible;
};

// FixedRight is not an argument of Create, so it is set on the element already stored. The vector
// keeps the order of the rows, which the case about equal columns needs to show that the sort is
// stable.
std::vector<TypeDescriptifColonne> Descriptifs(const std::vector<Colonne>& colonnes) {
  std::vector<TypeDescriptifColonne> d;
  for (const Colonne& c : colonnes) {
    d.push_back(
        TypeDescriptifColonne::Create(QString::fromUtf16(c.nom), {}, {}, {}, c.visible, false, false, c.rang, 0));
    d.back().FixedRight = c.fixedRight;
  }
  return d;
}

QStringList Noms(const std::vector<TypeDescriptifColonne>& d) {
  QStringList noms;
  for (const TypeDescriptifColonne& c : d) noms << c.Nom;
  return noms;
}

struct CasTri {
  const char* nom;
  std::vector<Colonne> colonnes;
  QStringList attendu;
};

// The sort looks at the right-fixed flag first, then the rank, then visibility. In the fourth case
// D and E have ranks 0 and -1, below A's 5 and B's 6, yet both end after them; between themselves
// E's -1 comes before D's 0, although E is hidden.
TEST(TUtilitaireDescriptifColonne, Trier) {
  const std::vector<CasTri> cas = {
      {"vide", {}, {}},
      {"un seul", {{u"A", true, 9, false}}, {u"A"_qs}},
      {"par rang",
       {{u"C", false, 3, true}, {u"A", false, 1, true}, {u"B", false, 2, true}},
       {u"A"_qs, u"B"_qs, u"C"_qs}},
      {"les fixes à droite en dernier, même de plus petit rang",
       {{u"D", true, 0, true}, {u"A", false, 5, true}, {u"E", true, -1, false}, {u"B", false, 6, false}},
       {u"A"_qs, u"B"_qs, u"E"_qs, u"D"_qs}},
      {"à rang égal, la visible d'abord",
       {{u"cachee", false, 2, false}, {u"visible", false, 2, true}, {u"premiere", false, 1, false}},
       {u"premiere"_qs, u"visible"_qs, u"cachee"_qs}},
      {"égales sur tout: l'ordre reste",
       {{u"X", false, 1, true}, {u"Y", false, 1, true}, {u"Z", false, 1, true}, {u"W", false, 0, true}},
       {u"W"_qs, u"X"_qs, u"Y"_qs, u"Z"_qs}},
      {"rangs négatifs", {{u"B", false, 0, true}, {u"A", false, -3, true}}, {u"A"_qs, u"B"_qs}},
  };
  for (const CasTri& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<TypeDescriptifColonne> d = Descriptifs(c.colonnes);
    TUtilitaireDescriptifColonne::Trier(d);
    EXPECT_EQ(Noms(d), c.attendu);
  }
}

TEST(TypeDescriptifColonne, Create) {
  const TypeDescriptifColonne d =
      TypeDescriptifColonne::Create(u"Nom"_qs, u"Court"_qs, u"Long"_qs, u"Aide"_qs, true, false, true, 4, 2);
  EXPECT_EQ(d.Nom, u"Nom"_qs);
  EXPECT_EQ(d.LibelleCourt, u"Court"_qs);
  EXPECT_EQ(d.LibelleLong, u"Long"_qs);
  EXPECT_EQ(d.Hint, u"Aide"_qs);
  EXPECT_TRUE(d.Visible);
  EXPECT_FALSE(d.ToujoursVisible);
  EXPECT_TRUE(d.Fixe);
  EXPECT_FALSE(d.EstAutogen || d.Cachee || d.Cumulable || d.Cumulee || d.FixedRight || d.AvecImgPaletteCouleur);
  EXPECT_EQ(d.Rang, 4);
  EXPECT_EQ(d.IndexSurcolonne, 2);
  EXPECT_EQ(d.Couleur, clNone);
  EXPECT_FALSE(d.InfoOrvaFont.Initialized());
  EXPECT_EQ(d.Image, nullptr);
  EXPECT_TRUE(d.Souscolonnes.empty());
}

TEST(TypeDescriptifColonne, Surcolonne) {
  TypeDescriptifColonne rue =
      TypeDescriptifColonne::Create(u"Rue"_qs, u"R"_qs, u"Rue"_qs, u"La rue"_qs, false, false, false, 7, 3);
  rue.Cumulable = true;
  rue.Couleur = clRed;
  rue.Cachee = true;
  TypeDescriptifColonne ville =
      TypeDescriptifColonne::Create(u"Ville"_qs, u"V"_qs, u"Ville"_qs, u"La ville"_qs, true, true, false, 8, 3);
  ville.Cumulee = true;

  TypeDescriptifColonne s = TypeDescriptifColonne::CreateSurcol(u"Adresse"_qs, rue);
  // The name is built from the sub-column's index, 3, and not from its own name or the caption
  // given.
  EXPECT_EQ(s.Nom, u"Surcol_3"_qs);
  EXPECT_EQ(s.LibelleCourt, u"Adresse"_qs);
  EXPECT_EQ(s.LibelleLong, u"Adresse"_qs);
  EXPECT_EQ(s.Hint, u"La rue"_qs);
  EXPECT_EQ(s.Rang, 7);
  EXPECT_EQ(s.IndexSurcolonne, 3);
  EXPECT_TRUE(s.Cumulable);
  EXPECT_FALSE(s.Visible);
  EXPECT_FALSE(s.Cachee) << "the hidden flag is not taken from the sub-column";
  EXPECT_EQ(s.Couleur, clNone);
  ASSERT_EQ(s.Souscolonnes.size(), 1u);
  EXPECT_EQ(s.Souscolonnes[0], rue);

  // The flags are joined by a logical or: ville brings Visible, ToujoursVisible and Cumulee, while
  // Cumulable stays on from rue. The rank stays 7, that of the first sub-column, and does not
  // become ville's 8.
  s.AjouterSouscolonne(ville);
  EXPECT_EQ(s.Nom, u"Surcol_3"_qs) << "a descriptor not generated keeps its name";
  EXPECT_EQ(s.LibelleCourt, u"Adresse"_qs);
  EXPECT_EQ(s.Hint, u"La rue / La ville"_qs);
  EXPECT_TRUE(s.Visible && s.ToujoursVisible && s.Cumulable && s.Cumulee);
  EXPECT_FALSE(s.Fixe);
  EXPECT_EQ(s.Rang, 7);
  ASSERT_EQ(s.Souscolonnes.size(), 2u);
  EXPECT_EQ(s.Souscolonnes[1].Nom, u"Ville"_qs);

  TypeDescriptifColonne genere =
      TypeDescriptifColonne::Create(u"A"_qs, u"a"_qs, u"aa"_qs, {}, false, false, true, 0, 1);
  genere.EstAutogen = true;
  genere.AjouterSouscolonne(rue);
  EXPECT_EQ(genere.Nom, u"A / Rue"_qs);
  EXPECT_EQ(genere.LibelleCourt, u"a / R"_qs);
  EXPECT_EQ(genere.LibelleLong, u"aa / Rue"_qs);
  // The separator goes in even when the first hint is empty, which leaves it at the start of the
  // result.
  EXPECT_EQ(genere.Hint, u" / La rue"_qs);
  EXPECT_TRUE(genere.Fixe);
}

TEST(TypeDescriptifColonne, EgaliteDeTousLesChamps) {
  const TypeDescriptifColonne a = TypeDescriptifColonne::Create(u"A"_qs, {}, {}, {}, true, false, false, 1, 0);
  TypeDescriptifColonne b = a;
  EXPECT_EQ(a, b);
  b.AvecImgPaletteCouleur = true;
  EXPECT_NE(a, b);
  b = a;
  b.Souscolonnes.push_back(a);
  EXPECT_NE(a, b);
  THashSet<TypeDescriptifColonne> ensemble;
  EXPECT_TRUE(ensemble.Add(a));
  EXPECT_FALSE(ensemble.Add(a));
  EXPECT_TRUE(ensemble.Add(b));
}

TEST(TTableSurcolonnes, TryGetValueSurCarteVide) {
  const TTableSurcolonnes m;
  // The value is filled beforehand so that the test can tell a cleared output from one left
  // untouched by the failed lookup.
  TypeDescriptifColonne d = TypeDescriptifColonne::Create(u"X"_qs, u"x"_qs, {}, {}, true, true, true, 5, 5);
  EXPECT_FALSE(m.TryGetValue(5, d));
  EXPECT_EQ(d, TypeDescriptifColonne()) << "the value is cleared";
  // A default descriptor has colour 0, while Create sets clNone.
  EXPECT_EQ(d.Couleur, 0);
}

struct EtapeCarte {
  const char* nom;
  int32_t cle;
  int32_t capacite;
};

TEST(TTableSurcolonnes, CroissanceEtLecturesContreUneCarteSimple) {
  // The table grows when a new key would pass three quarters of its places: 4 places hold 3 keys,
  // the fourth key brings 8 places, and the seventh brings 16. Writing key 2 again at the
  // threshold replaces its value and must not grow the table.
  const std::vector<EtapeCarte> etapes = {
      {"première clef: 4 places", 1, 4},
      {"deuxième", 2, 4},
      {"troisième: seuil de 4 places", 3, 4},
      {"remplacement au seuil", 2, 4},
      {"quatrième: 8 places", 4, 8},
      {"clef négative", -7, 8},
      {"clef nulle", 0, 8},
      {"septième: 16 places", 40, 16},
  };
  TTableSurcolonnes m;
  std::map<int32_t, TypeDescriptifColonne> reference;
  int32_t n = 0;
  for (const EtapeCarte& e : etapes) {
    SCOPED_TRACE(e.nom);
    ++n;
    TypeDescriptifColonne d =
        TypeDescriptifColonne::Create(u"C%1"_qs.arg(n), {}, {}, {}, n % 2 == 0, false, false, n, e.cle);
    m.AddOrSetValue(e.cle, d);
    reference[e.cle] = d;
    EXPECT_EQ(m.Capacity(), e.capacite);
    EXPECT_EQ(m.Count(), static_cast<int32_t>(reference.size()));
    for (const auto& [cle, attendu] : reference) {
      TypeDescriptifColonne lu;
      EXPECT_TRUE(m.TryGetValue(cle, lu));
      EXPECT_EQ(lu, attendu) << cle;
    }
  }

  // Random additions and replacements, super-column descriptors included.
  std::mt19937 alea(125);
  for (int pas = 0; pas < 3000; ++pas) {
    // Keys run from -200 to 199, so 3000 steps write many of them several times.
    const int32_t cle = static_cast<int32_t>(alea() % 400) - 200;
    TypeDescriptifColonne d =
        TypeDescriptifColonne::Create(u"N%1"_qs.arg(pas), {}, {}, {}, true, false, false, pas, cle);
    TypeDescriptifColonne present;
    // A key already present gains a sub-column until it has three. After that the other branch
    // applies and the descriptor is replaced by a fresh one, which keeps the sizes bounded.
    if (m.TryGetValue(cle, present) && present.Souscolonnes.size() < 3) {
      present.AjouterSouscolonne(d);
      d = present;
    } else if (pas % 3 == 0) {
      d = TypeDescriptifColonne::CreateSurcol(u"S"_qs, d);
    }
    m.AddOrSetValue(cle, d);
    reference[cle] = d;
    // The looked-up keys run from -250 to 249, wider than the written ones, so some lookups must
    // fail.
    const int32_t lue = static_cast<int32_t>(alea() % 500) - 250;
    TypeDescriptifColonne valeur;
    const bool trouve = m.TryGetValue(lue, valeur);
    const auto it = reference.find(lue);
    // Stops the test on a disagreement, because the next check reads through the iterator whenever
    // the table reports a hit.
    ASSERT_EQ(trouve, it != reference.end()) << lue;
    EXPECT_EQ(valeur, trouve ? it->second : TypeDescriptifColonne());
  }
  EXPECT_EQ(m.Count(), static_cast<int32_t>(reference.size()));
  EXPECT_LE(m.Count(), m.GrowThreshold());
  for (const auto& [cle, attendu] : reference) EXPECT_EQ(m.ValueOrNil(cle), attendu);
}

}  // namespace
}  // namespace orvane
