/*
 * Tests tables whose articles carry identifiers and refer to articles of other tables. Most tests
 * use a pair in which pupils refer to classes, and check that the link blocks deletions, filters
 * changes and survives the destruction of either table. Others cover the identifier order, the
 * last identifier under nested transactions, and deletion through a persistence front. References
 * must be added before the controlled calls, since it is through them that a table knows who
 * refers to it.
 */
#include "tables/xi_client_serveur.h"

#include "tables/tests/tables_essai.h"
#include "testing/tables_client_serveur_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::LigneCS;
using test::TLigneCS;
using test::TReferencementEssai;
using test::TXiEssaiCS;
using test::TXiEssaiCSAutre;

// Owns a table made with Creer and released with Free, so that a test ending early through a
// failed assertion still releases it.
template <class T>
struct Possede {
  T* t;
  template <class... A>
  explicit Possede(A&&... a) : t(Creer<T>(std::forward<A>(a)...)) {}
  ~Possede() {
    if (t) t->Free();
  }
  T* operator->() const { return t; }
  T* get() const { return t; }
  void Liberer() {
    t->Free();
    // Keeps the destructor from freeing the table again. Liberer may be called once only, since it
    // uses the pointer without testing it.
    t = nullptr;
  }
};

class XiClientServeur : public testing::Test {
 protected:
  test::OptionsEssai options_;
};

// --- Identifiers ---

TEST_F(XiClientServeur, IdentifiantsAvecEtSansOrdre) {
  struct Cas {
    const char* nom;
    bool avecIdent;
  };
  for (const Cas& c : {Cas{"avec ordre", true}, Cas{"sans ordre", false}}) {
    SCOPED_TRACE(c.nom);
    Possede<TXiEssaiCS> t(c.avecIdent);
    // The last argument is the identifier and the one before it the reference, here 0 for none.
    // The identifiers run opposite to the insertion order, so the two orders can be told apart.
    const Cardinal a = t->Ajouter(LigneCS(u"a"_qs, 0, 0, 30));
    const Cardinal b = t->Ajouter(LigneCS(u"b"_qs, 0, 0, 10));
    TLigneCS l = LigneCS(u"x"_qs, 0, 0, 5);
    t->DefinirIdent(&l, 99);
    if (c.avecIdent) {
      EXPECT_EQ(l.Ident, 99u);
      EXPECT_EQ(t->NumeroDeIdent(30), a);
      EXPECT_EQ(t->NumeroDeIdent(10), b);
      // An identifier that no article carries gives number 0, not an error.
      EXPECT_EQ(t->NumeroDeIdent(11), 0u);
      EXPECT_EQ(t->IdentDeNumero(a), 30u);
      EXPECT_EQ(t->IdentDeContenu(&l), 99u);
      // b comes first because its identifier, 10, is below the 30 of a.
      EXPECT_EQ(t->NumerosOrdreIdent(), (std::vector<Cardinal>{b, a}));
    } else {
      EXPECT_EQ(l.Ident, 5u) << "no identifier is written without the order";
      EXPECT_EQ(t->NumeroDeIdent(30), 0u);
      EXPECT_EQ(t->IdentDeNumero(a), 0u);
      EXPECT_EQ(t->IdentDeContenu(&l), 0u);
      EXPECT_TRUE(t->NumerosOrdreIdent().empty());
    }
    // Holds with or without the order: an absent number gives 0.
    EXPECT_EQ(t->IdentDeNumero(b + 100), 0u);
  }
}

TEST_F(XiClientServeur, IdentifiantsExistants) {
  Possede<TXiEssaiCS> t;
  const Cardinal a = t->Ajouter(LigneCS(u"a"_qs, 0, 0, 30));
  // Zero stands for no article and is answered with 0, while any other unknown value throws in
  // this family of calls.
  EXPECT_EQ(t->NumeroDeIdentExistant(0), 0u);
  EXPECT_EQ(t->IdentExistant(0), 0u);
  EXPECT_EQ(t->NumeroDeIdentExistant(30), a);
  EXPECT_EQ(t->IdentExistant(a), 30u);
  EXPECT_THROW(t->NumeroDeIdentExistant(31), EExceptionArticleInexistant);
  EXPECT_THROW(t->IdentExistant(a + 1), EExceptionArticleInexistant);

  Possede<TXiEssaiCS> sansOrdre(false);
  const Cardinal n = sansOrdre->Ajouter(LigneCS(u"a"_qs, 0, 0, 30));
  // The article is there, but a table without the identifier order has no identifier to give, so
  // the call throws all the same.
  EXPECT_THROW(sansOrdre->IdentExistant(n), EExceptionArticleInexistant);
}

TEST_F(XiClientServeur, IdentifiantsLocaux) {
  struct Cas {
    Cardinal ident;
    bool local;
  };
  // The two neighbours 4294767295 and 4294767296 pin the threshold from both sides, and 4294967295
  // shows that the top value is still local.
  for (const Cas& c :
       {Cas{0, false}, Cas{1, false}, Cas{4294767295u, false}, Cas{4294767296u, true}, Cas{4294967295u, true}}) {
    EXPECT_EQ(TXiClientServeur_::EstIdentLocal(c.ident), c.local) << c.ident;
  }
}

TEST_F(XiClientServeur, DernierIdentSuitLesTransactions) {
  Possede<TXiEssaiCS> t;
  // As the persistence front does it: the article first (which opens the
  // transaction), then the counter.
  t->DefinirDernierIdent(5);
  t->DebuterTransaction();
  t->Ajouter(LigneCS(u"a"_qs, 0, 0, 8));
  t->DefinirDernierIdent(8);
  t->DebuterTransaction();
  t->Ajouter(LigneCS(u"b"_qs, 0, 0, 9));
  t->DefinirDernierIdent(9);
  // Undoes the inner level only: the counter goes from 9 back to 8 and article "b" disappears,
  // while "a" stays until the second cancellation.
  t->Annuler();
  EXPECT_EQ(t->DernierIdent(), 8u);
  EXPECT_EQ(t->NombreArticles(), 1);
  t->Annuler();
  EXPECT_EQ(t->DernierIdent(), 5u);
  EXPECT_EQ(t->NombreArticles(), 0);
  EXPECT_EQ(t->NumeroDeIdent(8), 0u);

  t->DebuterTransaction();
  t->Ajouter(LigneCS(u"c"_qs, 0, 0, 12));
  t->DefinirDernierIdent(12);
  t->Valider();
  // A validated counter keeps its new value.
  EXPECT_EQ(t->DernierIdent(), 12u);
}

// --- References between two tables ---

// Eleves (the referring table) refer to classes through Ref.
struct DeuxTables {
  // Members are destroyed in reverse order, so by default the referring table goes before the one
  // it refers to.
  Possede<TXiEssaiCSAutre> classes;
  Possede<TXiEssaiCS> eleves;
  TReferencementEssai* ref;
  Cardinal c1, c2, e1, e2;
  DeuxTables() {
    ref = new TReferencementEssai(eleves.get());
    // The link is added before any article, so both pupils are in place under it from the start.
    eleves->AjouterReference(ref, classes.get());
    c1 = classes->Ajouter(LigneCS(u"6A"_qs, 0, 0, 1));
    c2 = classes->Ajouter(LigneCS(u"6B"_qs, 0, 0, 2));
    // Both pupils refer to c1 and none to c2, which gives each test one blocked class and one free
    // class.
    e1 = eleves->Ajouter(LigneCS(u"Anna"_qs, 0, c1, 1));
    e2 = eleves->Ajouter(LigneCS(u"Paul"_qs, 0, c1, 2));
  }
};

TEST_F(XiClientServeur, ArticleReferenceNonSupprime) {
  DeuxTables d;
  EXPECT_TRUE(d.classes->EstReference(d.c1));
  EXPECT_FALSE(d.classes->EstReference(d.c2));
  EXPECT_EQ(d.classes->NombreReferences(d.c1), 2);

  // Without this option the exception carries the short message and an empty list; only the table
  // and the article number are filled in.
  OptionsTablesArticles().Debug = false;
  try {
    d.classes->SupprimerArticlesControles(std::vector<Cardinal>{d.c1});
    FAIL() << "a referred article was deleted";
  } catch (const EExceptionReferencementArticleSurSuppression& e) {
    EXPECT_EQ(e.Message(), u"Tentative de suppression d'un article référencé"_qs);
    EXPECT_TRUE(e.Referencements().empty());
    EXPECT_EQ(e.Table(), d.classes.get());
    EXPECT_EQ(e.NumeroArticle(), d.c1);
  }
  EXPECT_EQ(d.classes->NombreArticles(), 2);

  // Several numbers: nothing goes either.
  EXPECT_THROW(d.classes->SupprimerArticlesControles(std::vector<Cardinal>{d.c2, d.c1}),
               EExceptionReferencementArticleSurSuppression);
  // c2 is free and comes first in the list, yet it must stay: one blocked article refuses the
  // whole call.
  EXPECT_EQ(d.classes->NombreArticles(), 2);

  // Once the pupils are gone nothing refers to c1 any more, and the same deletion goes through.
  EXPECT_TRUE(d.eleves->SupprimerArticlesControles(std::vector<Cardinal>{d.e1, d.e2}));
  EXPECT_TRUE(d.classes->SupprimerArticlesControles(std::vector<Cardinal>{d.c1}));
  EXPECT_FALSE(d.classes->ArticleExiste(d.c1));
}

TEST_F(XiClientServeur, MessageDetailleSousDebug) {
  DeuxTables d;
  // A second reference, from the classes onto themselves, that lists nothing.
  auto* autoRef = new TReferencementEssai(d.classes.get());
  d.classes->AjouterReference(autoRef, d.classes.get());
  OptionsTablesArticles().Debug = true;
  try {
    d.classes->SupprimerArticlesControles(std::vector<Cardinal>{d.c1});
    FAIL();
  } catch (const EExceptionReferencementArticleSurSuppression& e) {
    // The detailed message names the field, then the referring table and its article numbers in
    // brackets, separated by commas.
    const QString attendu = u"Tentative de suppression d'un article référencé : Ref "_qs + d.eleves->ClassName() +
                            u"["_qs + QString::number(d.e1) + u", "_qs + QString::number(d.e2) + u"]"_qs;
    EXPECT_EQ(e.Message(), attendu);
    // The link from the classes to themselves refers to no article, so it must not appear in the
    // list.
    ASSERT_EQ(e.Referencements().size(), 1u);
    EXPECT_EQ(e.Referencements()[0], d.ref);
  }
}

TEST_F(XiClientServeur, NumeroZeroSeulNeControleRien) {
  DeuxTables d;
  // Neither number 0 nor an empty list names an article, so the check has nothing to refuse.
  EXPECT_NO_THROW(d.classes->ControlerSuppression(std::vector<Cardinal>{0}));
  EXPECT_NO_THROW(d.classes->ControlerSuppression(std::vector<Cardinal>{}));
}

TEST_F(XiClientServeur, SuppressionConjointeDansUneTable) {
  struct Cas {
    const char* nom;
    bool conjointe;
    bool supprimes;
  };
  for (const Cas& c : {Cas{"permise", true, true}, Cas{"refusée", false, false}}) {
    SCOPED_TRACE(c.nom);
    Possede<TXiEssaiCS> t;
    // The flag says whether articles that refer to each other may go in one deletion.
    t->AjouterReference(new TReferencementEssai(t.get(), c.conjointe), t.get());
    const Cardinal a = t->Ajouter(LigneCS(u"a"_qs, 0, 0, 1));
    const Cardinal b = t->Ajouter(LigneCS(u"b"_qs, 0, a, 2));
    TLigneCS la = t->Lire(a);
    // Closes a loop: a refers to b and b to a, so neither could ever go first on its own.
    la.Ref = b;
    ASSERT_TRUE(t->ModifierArticle(a, &la));
    const Cardinal seul = t->Ajouter(LigneCS(u"c"_qs, 0, 0, 3));
    // "d" refers to "c" and is never in a deleted list, so the last call is refused whether joint
    // deletion is allowed or not.
    t->Ajouter(LigneCS(u"d"_qs, 0, seul, 4));
    if (c.supprimes) {
      EXPECT_TRUE(t->SupprimerArticlesControles(std::vector<Cardinal>{a, b}));
      EXPECT_EQ(t->NombreArticles(), 2);
    } else {
      EXPECT_THROW(t->SupprimerArticlesControles(std::vector<Cardinal>{a, b}),
                   EExceptionReferencementArticleSurSuppression);
      EXPECT_EQ(t->NombreArticles(), 4);
    }
    // An article referred to from outside the deleted ones never goes.
    EXPECT_THROW(t->SupprimerArticlesControles(std::vector<Cardinal>{seul, a}),
                 EExceptionReferencementArticleSurSuppression);
  }
}

TEST_F(XiClientServeur, PurgeContinueApresUnRefus) {
  DeuxTables d;
  const Cardinal c3 = d.classes->Ajouter(LigneCS(u"6C"_qs, 0, 0, 3));
  // A hook refuses the deletion of c2 only: the purge goes on to c3.
  class Refus : public THookXi {
   public:
    Refus(TCustomXi* xi, Cardinal n) : THookXi(xi), n_(n) {}
    bool PeutSupprimer(std::span<const Cardinal> numeros) override {
      // Refuses any list that contains its number. Were the purge to delete everything in one
      // call, c3 would be kept along with c2.
      return std::find(numeros.begin(), numeros.end(), n_) == numeros.end();
    }
    // There is nothing to restore in this hook, so it gives no snapshot and ignores the end calls.
    TObject* DebutTransaction() override { return nullptr; }
    void AnnulationTransaction(TObject*) override {}
    void ValidationTransaction(TObject*) override {}

   private:
    Cardinal n_;
  };
  d.classes->AjouterHook(Creer<Refus>(d.classes.get(), d.c2));
  d.classes->PurgerArticlesNonReferences();
  EXPECT_TRUE(d.classes->ArticleExiste(d.c1)) << "referred";
  EXPECT_TRUE(d.classes->ArticleExiste(d.c2)) << "refused";
  EXPECT_FALSE(d.classes->ArticleExiste(c3));
}

TEST_F(XiClientServeur, ModificationControlee) {
  DeuxTables d;
  struct Cas {
    const char* nom;
    Cardinal ident;
    Cardinal ref;
    uint8_t options;
    bool accepte;
  };
  const Cardinal absente = d.c2 + 50;
  // The pupil starts with identifier 1 and a reference to c1. A changed identifier needs
  // SansControleIdent, a zero reference needs AccepterValeurNonStricte, and a number that no class
  // has is refused with either option.
  const std::vector<Cas> cas = {
      {"même identifiant", 1, d.c2, 0, true},
      {"identifiant changé", 7, d.c1, 0, false},
      {"identifiant changé permis", 7, d.c1, SansControleIdent, true},
      {"référence absente", 7, absente, SansControleIdent, false},
      {"référence nulle refusée", 7, 0, SansControleIdent, false},
      {"référence nulle non stricte", 7, 0, SansControleIdent | AccepterValeurNonStricte, true},
      {"absente même non stricte", 7, absente, SansControleIdent | AccepterValeurNonStricte, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TLigneCS avant = d.eleves->Lire(d.e1);
    TLigneCS l = avant;
    l.Ident = c.ident;
    l.Ref = c.ref;
    d.eleves->SupprimerArticle(d.e2 + 100);  // leaves a status that a refusal must not change
    const int32_t statut = d.eleves->Statut();
    EXPECT_EQ(d.eleves->ModifierArticleControle(d.e1, &l, c.options), c.accepte);
    if (c.accepte) {
      EXPECT_TRUE(d.eleves->Lire(d.e1) == l);
      // Puts the pupil back so that each case starts from the same row. The option is needed
      // because the identifier changes again, from 7 to 1.
      ASSERT_TRUE(d.eleves->ModifierArticleControle(d.e1, &avant, SansControleIdent));
    } else {
      EXPECT_TRUE(d.eleves->Lire(d.e1) == avant);
      // A refusal made by the control itself leaves the status of the previous operation alone.
      EXPECT_EQ(d.eleves->Statut(), statut);
    }
  }
  // ModifierArticle is the controlled one without options.
  TLigneCS l = d.eleves->Lire(d.e1);
  l.Ident = 40;
  EXPECT_FALSE(d.eleves->ModifierArticle(d.e1, &l));
  // An absent article passes the control; the table then refuses.
  EXPECT_TRUE(d.eleves->ControlerModification(absente, &l, 0));
}

TEST_F(XiClientServeur, VerificationDesValeurs) {
  DeuxTables d;
  const TInfoChamp* ref = d.eleves->InfosChamps()->GetInfoChamp(u"Ref"_qs);
  const TInfoChamp* nom = d.eleves->InfosChamps()->GetInfoChamp(u"Nom"_qs);
  const std::vector<const TInfoChamp*> champs{nom, ref};
  struct Cas {
    const char* nom;
    Cardinal ref;
    bool zeroPermis;
    int32_t nbMax;
    bool valide;
  };
  // A maximum of 0 checks all the fields given. With 1 only the first, the name, is checked, so
  // the absent reference 99 goes unnoticed.
  const std::vector<Cas> cas = {
      {"référence existante", 1, false, 0, true},      {"référence absente", 99, true, 0, false},
      {"zéro sans l'option", 0, false, 0, false},      {"zéro avec l'option", 0, true, 0, true},
      {"champ hors des premiers", 99, false, 1, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    OptionsTablesArticles().AutoriseZeroDansMasqueRecherche = c.zeroPermis;
    // The value 1 in a case means the existing class c1, whose real number is known only at run
    // time.
    const TLigneCS l = LigneCS(u"x"_qs, 0, c.ref == 1 ? d.c1 : c.ref);
    EXPECT_EQ(d.eleves->VerifierValeursChamps(&l, champs, c.nbMax), c.valide);
  }
}

TEST_F(XiClientServeur, SuppressionParLaPersistance) {
  DeuxTables d;
  test::TNetXiEssai net(d.classes.get(), u"Classes"_qs);
  // Building the front is enough to attach it to the table; the test never sets it by hand.
  EXPECT_EQ(d.classes->GetPersistance(), static_cast<IPersistanceXi*>(&net));
  d.classes->SupprimerArticlesControles(std::vector<Cardinal>{d.c2});
  // The deletion went through the front, once and with the article's number, and the article is
  // gone from the table as well.
  EXPECT_EQ(net.journal, (std::vector<std::string>{"suppression " + std::to_string(d.c2)}));
  EXPECT_FALSE(d.classes->ArticleExiste(d.c2));
  // The interface gives the same front.
  const IPtr<IXiClientServeur> cs = Interroger<IXiClientServeur>(static_cast<TCustomXi*>(d.classes.get()));
  ASSERT_TRUE(cs);
  EXPECT_EQ(cs->GetPersistance(), static_cast<IPersistanceXi*>(&net));
}

// A table that links itself to the classes it names, once they exist, and
// stays on the server.
class TXiElevesDeclarant : public TXiEssaiCS {
 public:
  // Must be set before DeclarerReferences is called, since the link is made to whatever it holds
  // then.
  TXiClientServeur_* classes = nullptr;
  TReferencementEssai* reference = nullptr;
  void DeclarerReferences() override {
    reference = new TReferencementEssai(this);
    AjouterReference(reference, classes);
  }
  bool TransmiseAuxClients() override { return false; }
};

TEST_F(XiClientServeur, ReferencesDeclareesParLaTable) {
  Possede<TXiEssaiCSAutre> classes;
  Possede<TXiElevesDeclarant> eleves;
  EXPECT_TRUE(classes->TransmiseAuxClients());
  EXPECT_FALSE(eleves->TransmiseAuxClients());
  eleves->classes = classes.get();
  eleves->DeclarerReferences();
  // One link shows on both sides: outgoing for the table that refers, incoming for the one
  // referred to.
  EXPECT_EQ(eleves->ReferencesSortantes(), TReferencements{eleves->reference});
  EXPECT_EQ(classes->ReferencesEntrantes(), TReferencements{eleves->reference});

  const Cardinal c1 = classes->Ajouter(LigneCS(u"6A"_qs, 0, 0, 1));
  const Cardinal c2 = classes->Ajouter(LigneCS(u"6B"_qs, 0, 0, 2));
  TLigneCS l = LigneCS(u"Anna"_qs, 0, 0, 1);
  // Writes the class number into the row through the link, without naming the field; the refusal
  // below shows that the table reads the same field.
  eleves->reference->DefinirValeurReferencee(&l, c1);
  EXPECT_EQ(eleves->reference->ValeurReferencee(&l), c1);
  eleves->Ajouter(l);
  EXPECT_THROW(classes->SupprimerArticlesControles(std::vector<Cardinal>{c1}),
               EExceptionReferencementArticleSurSuppression);
  EXPECT_TRUE(classes->SupprimerArticlesControles(std::vector<Cardinal>{c2}));
  EXPECT_TRUE(classes->ArticleExiste(c1));
}

TEST_F(XiClientServeur, ReactionsEtDestructionDansLesDeuxOrdres) {
  {
    DeuxTables d;
    d.eleves->ReagirReferences();
    EXPECT_EQ(d.ref->reactions, 1);
    // The referring table goes first: the referred one forgets the link.
    d.eleves.Liberer();
    // Two pupils still referred to c1 when their table went; with the link forgotten, c1 no longer
    // counts as referred.
    EXPECT_TRUE(d.classes->ReferencesEntrantes().empty());
    EXPECT_FALSE(d.classes->EstReference(d.c1));
  }
  {
    DeuxTables d;
    // The referred table goes first: the link no longer names it.
    d.classes.Liberer();
    EXPECT_EQ(d.ref->TableReferencee(), nullptr);
    const TLigneCS l = d.eleves->Lire(d.e1);
    // The pupil still holds the number of c1, but with no table left to look in, the control lets
    // the row through.
    EXPECT_TRUE(d.eleves->ModifierArticleControle(d.e1, &l, 0));
  }
}

}  // namespace
}  // namespace orvane
