/*
 * Exercises the property tree in memory: values stored and found by dotted path, levels sorted
 * without regard to case, and the errors for bad paths, kinds and indexes. It then covers two-way
 * binding to variables, equality, sets, enumeration and ownership of sub-trees and blobs. Adding
 * refuses a name already present, whereas assigning replaces its value. One helper lists the paths
 * an enumerator visits; another is a sub-tree that counts its destructions, which shows who frees
 * what.
 */
#include "serialisation/xml/proprietes.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace orvane {
namespace {

using test::ClasseEtMessageDe;

using TypeValeurProp = TProprietes::TypeValeurProp;

// The enumerator starts before the first property, so MoveNext must succeed before GetCurrent is
// read. Paths lead to values; a sub-tree is not listed itself.
std::vector<QString> Chemins(const TProprietes& props) {
  std::vector<QString> chemins;
  auto e = props.GetEnumerator();
  while (e->MoveNext()) chemins.push_back(e->GetCurrent().PathProp);
  return chemins;
}

// A sub-tree that counts its destructions.
class ArbreCompte : public TProprietes {
 public:
  // Keeps a reference to the caller's counter, so the counter must outlive the tree that holds
  // this object. The tests ensure this by declaring the counter first.
  explicit ArbreCompte(int& detruits) : detruits_(detruits) {}
  ~ArbreCompte() override { ++detruits_; }

 private:
  int& detruits_;
};

TEST(Proprietes, CheminCreeLesSousArbres) {
  TProprietes props;
  props.Ajouter(u"a.b"_qs, 12);
  // Only the top level is counted: a, with b inside it.
  EXPECT_EQ(props.NbProprietes(), 1);
  EXPECT_EQ(props.GetAvecException(u"a"_qs).TypeProp, TProprietes::tvProprietes);
  EXPECT_EQ(props.GetAvecException(u"A.B"_qs).AsInteger(), 12);
  EXPECT_EQ(Chemins(props), std::vector<QString>{u"a.b"_qs});
  // A trailing separator is ignored; the empty name is a name.
  EXPECT_EQ(props.GetAvecException(u"a.b."_qs).AsInteger(), 12);
  props.Ajouter(QString(), u"vide"_qs);
  EXPECT_EQ(props.GetAvecException(u""_qs).AsString(), u"vide"_qs);
}

TEST(Proprietes, NomsSansCasseEtOrdreTrie) {
  TProprietes props;
  // Added out of order and in mixed case. The names are also stored as the values, so a value that
  // lost its name would be noticed.
  for (const QString& nom : {u"delta"_qs, u"Bravo"_qs, u"alpha.z"_qs, u"Charlie"_qs, u"alpha.Y"_qs, u"écho"_qs}) {
    props.Ajouter(nom, nom);
  }
  EXPECT_EQ(Chemins(props),
            (std::vector<QString>{u"alpha.Y"_qs, u"alpha.z"_qs, u"Bravo"_qs, u"Charlie"_qs, u"delta"_qs, u"écho"_qs}));
  QString nom;
  TypeValeurProp v;
  // Indexes count the entries of one level in sorted order: alpha, a sub-tree, is 0 and Bravo is
  // 1.
  props.GetPropNumero(1, nom, v);
  EXPECT_EQ(nom, u"Bravo"_qs);
  EXPECT_EQ(v.AsString(), u"Bravo"_qs);
  EXPECT_TRUE(v.SeraFinalise);

  EXPECT_EQ(ClasseEtMessageDe([&] { props.Ajouter(u"BRAVO"_qs, 1); }), u"EListError: Doublons non autorisés"_qs);
  // Assigning finds the property whatever the case and replaces its value, but the name keeps its
  // first spelling, "Bravo".
  props.Affecter(u"BRAVO"_qs, 1);
  props.GetPropNumero(1, nom, v);
  EXPECT_EQ(nom, u"Bravo"_qs);
  EXPECT_EQ(v.AsInteger(), 1);
}

TEST(Proprietes, TextesDErreur) {
  TProprietes props;
  props.Ajouter(u"a.b"_qs, 5);
  struct Cas {
    const char* nom;
    std::function<void()> action;
    QString message;
  };
  TypeValeurProp v;
  // Pins both class and text, which differ between close cases: index 1 is past the single
  // top-level property, while -1 raises a list error. For "n..b", the part n is consumed and
  // created first, so the message quotes only the rest, ".b".
  const std::vector<Cas> cas = {
      {"type", [&] { props.GetAvecException(u"a.b"_qs).AsString(); },
       u"EExceptionProprieteTypeMismatch: Type mismatch : 4 attendu 0 trouvé"_qs},
      {"absente", [&] { props.GetAvecException(u"x.y"_qs); },
       u"EExceptionProprieteInexistante: Propriété non trouvée : x.y"_qs},
      {"index",
       [&] {
         QString n;
         props.GetPropNumero(1, n, v);
       },
       u"EExceptionProprieteInexistante: Index propriété hors limites (1)"_qs},
      {"index negatif",
       [&] {
         QString n;
         props.GetPropNumero(-1, n, v);
       },
       u"EListError: Index de liste hors limites (-1)"_qs},
      {"separateur en tete", [&] { props.Chercher(u".a"_qs, v); },
       u"EExceptionProprietePathInvalide: Séparateur \".\" mal placé dans \".a\""_qs},
      {"lecture a travers une valeur", [&] { props.Chercher(u"a.b.c"_qs, v); },
       u"EExceptionProprietePathInvalide: Path invalide : sous-propriété de type 0 et non 6 (tvProprietes)"_qs},
      {"ecriture a travers une valeur", [&] { props.Ajouter(u"a.b.c"_qs, 1); },
       u"EExceptionProprietePathInvalide: Path invalide : sous-propriete de type 0 et non 6 (tvProprietes)"_qs},
      {"separateur double", [&] { props.Ajouter(u"n..b"_qs, 1); },
       u"EExceptionProprietePathInvalide: Séparateur \".\" mal placé dans \".b\""_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(ClasseEtMessageDe(c.action), c.message) << c.nom;
  // The sub-tree made before the failure stays.
  EXPECT_TRUE(props.ProprieteExiste(u"n"_qs));
  // Asking whether a path exists gives false even where Chercher raises, as when the path runs
  // through the integer a.b.
  EXPECT_FALSE(props.ProprieteExiste(u"a.b.c"_qs));
  EXPECT_FALSE(props.ProprieteExiste(u"x.y"_qs));
  EXPECT_FALSE(props.Chercher(u"x.y"_qs, v));
}

TEST(Proprietes, Liaisons) {
  TProprietes props;
  int32_t entier = -3;
  // Above the largest signed 32-bit value, 2147483647, so it only survives if the unsigned kind is
  // kept apart.
  uint32_t cardinal = 4000000000u;
  int64_t entier64 = INT64_MIN;
  double reel = 2.5;
  TDateTime date = 45000.75;
  QString texte = u"é\r\n"_qs;
  bool booleen = true;
  enum class Couleur : uint8_t { Rouge, Vert, Bleu } couleur = Couleur::Bleu;
  uint8_t ensemble[3] = {1, 2, 3};
  // The same calls serve both directions, so writing and reading cannot drift apart in names or
  // kinds.
  const auto lier = [&](TProprietes::TypeSensLiaison sens) {
    props.Lier(u"e"_qs, entier, sens);
    props.Lier(u"c"_qs, cardinal, sens);
    props.Lier(u"l"_qs, entier64, sens);
    props.Lier(u"d"_qs, reel, sens);
    props.LierDateTime(u"t"_qs, date, sens);
    props.Lier(u"s.texte"_qs, texte, sens);
    props.Lier(u"b"_qs, booleen, sens);
    props.LierEnum(u"n"_qs, couleur, sens);
    props.LierSet(u"ens"_qs, ensemble, 3, sens);
  };
  lier(TProprietes::sEcrire);
  EXPECT_EQ(props.GetAvecException(u"n"_qs).TypeProp, TProprietes::tvInteger);
  EXPECT_EQ(props.GetAvecException(u"t"_qs).TypeProp, TProprietes::tvTDateTime);
  // Writing adds and does not assign, so a second pass meets names already present.
  EXPECT_THROW(lier(TProprietes::sEcrire), EListError);
  // Wiped so that the checks below can only pass if reading really restored the values.
  entier = 0, cardinal = 0, entier64 = 0, reel = 0, date = 0, texte.clear(), booleen = false, couleur = Couleur::Rouge;
  ensemble[0] = ensemble[1] = ensemble[2] = 0;
  lier(TProprietes::sLire);
  EXPECT_EQ(entier, -3);
  EXPECT_EQ(cardinal, 4000000000u);
  EXPECT_EQ(entier64, INT64_MIN);
  EXPECT_EQ(reel, 2.5);
  EXPECT_EQ(date, 45000.75);
  EXPECT_EQ(texte, u"é\r\n"_qs);
  EXPECT_TRUE(booleen);
  EXPECT_EQ(couleur, Couleur::Bleu);
  EXPECT_EQ(ensemble[2], 3);

  // Missing: unchanged. Another kind: raises, except for enumerations.
  int32_t inchange = 42;
  props.Lier(u"absent"_qs, inchange, TProprietes::sLire);
  EXPECT_EQ(inchange, 42);
  EXPECT_THROW(props.Lier(u"b"_qs, inchange, TProprietes::sLire), EExceptionProprieteTypeMismatch);
  // Enumerations take whatever ordinal is stored: the Boolean true reads as 1, which is Vert.
  props.LierEnum(u"b"_qs, couleur, TProprietes::sLire);
  EXPECT_EQ(couleur, Couleur::Vert);
}

TEST(Proprietes, Egalite) {
  struct Cas {
    const char* nom;
    TypeValeurProp a;
    TypeValeurProp b;
    bool egaux;
  };
  // Doubles compare with a tolerance that scales with their size: 1e7 on 1e20 is a relative gap of
  // 1e-13 and counts as equal, while 1e-9 on 1.0 does not. Date-times compare exactly, so 0.1 +
  // 0.2 differs from 0.3 there. Kinds must match, even for the same number.
  const std::vector<Cas> cas = {
      {"doubles proches", TypeValeurProp(0.1 + 0.2), TypeValeurProp(0.3), true},
      {"doubles eloignes", TypeValeurProp(1.0), TypeValeurProp(1.0 + 1e-9), false},
      {"grands doubles relatifs", TypeValeurProp(1e20), TypeValeurProp(1e20 + 1e7), true},
      {"dates exactes", TypeValeurProp::DeDateTime(0.1 + 0.2), TypeValeurProp::DeDateTime(0.3), false},
      {"types differents", TypeValeurProp(1), TypeValeurProp(1u), false},
      {"cardinaux", TypeValeurProp(7u), TypeValeurProp(7u), true},
      {"textes avec casse", TypeValeurProp(u"a"_qs), TypeValeurProp(u"A"_qs), false},
      {"textes", TypeValeurProp(u"é"_qs), TypeValeurProp(u"é"_qs), true},
      {"booleens", TypeValeurProp(true), TypeValeurProp(false), false},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.a == c.b, c.egaux) << c.nom;
}

TEST(Proprietes, ComparerConsommeLesTemporaires) {
  int detruits = 0;
  TProprietes props;
  props.Ajouter(u"a"_qs, TypeValeurProp(new ArbreCompte(detruits)));
  const TypeValeurProp stocke = props.GetAvecException(u"a"_qs);
  // The sub-tree given to the temporary was never stored in a tree, so the comparison has to free
  // it.
  EXPECT_FALSE(TypeValeurProp(new ArbreCompte(detruits)) == stocke);
  EXPECT_EQ(detruits, 1);  // the temporary's sub-tree, not the stored one
  // Here the right-hand temporary refers to a sub-tree that the tree still owns, and comparing
  // must leave that one alone.
  EXPECT_TRUE(stocke == props.GetAvecException(u"a"_qs));
  EXPECT_EQ(detruits, 1);
  props.Vider();
  EXPECT_EQ(detruits, 2);
}

TEST(Proprietes, ValeurCopieeStockeeDeNouveau) {
  int detruits = 0;
  TProprietes props;
  auto* sousArbre = new ArbreCompte(detruits);
  sousArbre->Ajouter(u"x"_qs, 1);
  props.Ajouter(u"a"_qs, TypeValeurProp(sousArbre));
  // A sub-tree taken out of the tree is copied when stored again.
  props.Affecter(u"b"_qs, props.GetAvecException(u"a"_qs));
  // Assigning a property to itself: the copy has to be made before the old holder and its sub-tree
  // are destroyed.
  props.Affecter(u"a"_qs, props.GetAvecException(u"a"_qs));
  EXPECT_EQ(detruits, 1);  // the replaced holder's own sub-tree
  props.Affecter(u"b.x"_qs, 2);
  // Changing x under b leaves a at 1, which proves that the two sub-trees are separate.
  EXPECT_EQ(props.GetAvecException(u"a.x"_qs).AsInteger(), 1);
  EXPECT_EQ(props.GetAvecException(u"b.x"_qs).AsInteger(), 2);

  // Blobs: a copied value gets its own block.
  const uint8_t octets[] = {1, 2, 3};
  props.SetValeur(u"blob"_qs, TProprietes::TValeurProp::CreateBlob(octets, 3), false);
  props.Affecter(u"copie"_qs, props.GetAvecException(u"blob"_qs));
  const TypeValeurProp blob = props.GetAvecException(u"blob"_qs);
  const TypeValeurProp copie = props.GetAvecException(u"copie"_qs);
  // Equal content in different blocks, so freeing one value cannot free the other's bytes.
  EXPECT_NE(blob.VBuffer, copie.VBuffer);
  EXPECT_TRUE(blob == copie);
  props.SetValeur(u"vide"_qs, TProprietes::TValeurProp::CreateBlobVide(), false);
  EXPECT_EQ(props.GetAvecException(u"vide"_qs).VTaille, 0);
}

TEST(Proprietes, Ensembles) {
  TProprietes props;
  const uint8_t petit[2] = {0x81, 0x02};
  props.AjouterSet(u"s"_qs, petit, 2);
  const TProprietes::TypeByteSet attendu = {0x81, 0x02};
  EXPECT_EQ(props.GetAvecException(u"s"_qs).AsByteSet(), attendu);
  // Filled with nines so that the zero expected in the last byte must have been written by GetSet,
  // beyond the two bytes stored.
  uint8_t lu[4] = {9, 9, 9, 9};
  EXPECT_TRUE(props.GetSet(u"s"_qs, lu, 4));
  EXPECT_EQ(lu[0], 0x81);
  EXPECT_EQ(lu[3], 0);
  EXPECT_FALSE(props.GetSet(u"absent"_qs, lu, 4));
  // The kind is not tested: the variant's first bytes.
  props.Ajouter(u"i"_qs, 0x0403);
  EXPECT_TRUE(props.GetSet(u"i"_qs, lu, 2));
  // The low byte comes first: 0x0403 reads as 3, then 4, on a little-endian machine.
  EXPECT_EQ(lu[0], 3);
  EXPECT_EQ(lu[1], 4);
  // A set holds at most 32 bytes, so 33 is refused before anything is stored.
  EXPECT_THROW(props.AjouterSet(u"t"_qs, petit, 33), EArgumentOutOfRangeException);
  // A narrower kind leaves the rest of the variant zero, never stale bytes.
  props.Ajouter(u"b"_qs, true);
  uint8_t tout[32];
  // The pattern AA would remain wherever GetSet failed to write. The expected result is one byte
  // of 1 followed by 31 zeros.
  std::fill(std::begin(tout), std::end(tout), uint8_t{0xAA});
  EXPECT_TRUE(props.GetSet(u"b"_qs, tout, 32));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(tout), 32), QByteArray(1, '\x01') + QByteArray(31, '\0'));
}

TEST(Proprietes, EnumerateurSautLesSousArbresVides) {
  TProprietes props;
  // The path creates a, whose only content is an empty sub-tree, so neither level yields a path.
  props.Ajouter(u"a.vide"_qs, new TProprietes());
  props.Ajouter(u"b"_qs, 1);
  props.Ajouter(u"c.d.e"_qs, 2);
  props.Ajouter(u"c.a"_qs, 3);
  EXPECT_EQ(Chemins(props), (std::vector<QString>{u"b"_qs, u"c.a"_qs, u"c.d.e"_qs}));
  TProprietes vide;
  EXPECT_TRUE(Chemins(vide).empty());
}

}  // namespace
}  // namespace orvane
