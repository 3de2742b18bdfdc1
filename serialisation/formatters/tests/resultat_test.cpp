/*
 * Tests the tree of results: its texts, the errors built on demand, its form on the wire, the
 * exceptions made from it and the lifetime of its nodes. Most tests build small trees with Noeud
 * or ArbreABCD and compare them as one string through ArbreResultat. The fixture finalises and
 * declares the class information again around each test, since reading an object finds its class
 * by name, and checks through g_vivants that the counted objects have all been freed.
 */
#include "serialisation/metadata/resultat.h"

#include "serialisation/formatters/tests/octets_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace orvane {
namespace {

using test::Chaine;
using test::Entier;
using test::FormateurSur;
using test::NouveauFormateur;
using test::Octets;

// Live instances of the two counted classes below; SetUp resets it and TearDown expects it back at
// 0.
int g_vivants = 0;

// A serialisable object that is not a result.
class TObjetEtranger : public TObjetSerialisable {
  // Adds no field and no Serialiser of its own, so on the wire it is just its class name.
  OV_CLASSE_SERIALISABLE(TObjetEtranger, TObjetSerialisable, "TOBJETETRANGER")
  explicit TObjetEtranger(bool liberationAuto) : TObjetSerialisable(liberationAuto) { ++g_vivants; }
  ~TObjetEtranger() override { --g_vivants; }
};

// A result with a heading, and counted.
class TResultatAvecEntete : public TErreur, public IResultatAvecEntete {
  OV_CLASSE_SERIALISABLE(TResultatAvecEntete, TErreur, "TRESULTATAVECENTETE")
  explicit TResultatAvecEntete(bool liberationAuto = true) : TErreur(liberationAuto) { ++g_vivants; }
  // Does not go through the other constructor, so it must count itself; the destructor takes one
  // off whichever was used.
  TResultatAvecEntete(const QString& entete, const QString& message) : TErreur(message), entete_(entete) {
    ++g_vivants;
  }
  ~TResultatAvecEntete() override { --g_vivants; }
  QString GetEntete() override { return entete_; }

 protected:
  // The heading interface comes from a second base that TErreur knows nothing of. Without this
  // override a query for it would fail and the heading would never be shown.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IResultatAvecEntete>(this, iid, objet) || TErreur::GetInterface(iid, objet);
  }

 private:
  // Set by the two-argument constructor alone; an instance built from the flag has an empty
  // heading.
  QString entete_;
};

OV_TEXTE_RESSOURCE(SArticleIncorrect, "L'article %s est incorrect");

class Resultats : public testing::Test {
 protected:
  // The finalisation comes before the reset, so that an object it frees can't push the counter
  // below 0, and before the declarations, so that they are in place for the test.
  // TResultatAvecEntete is not declared here: a test that needs it by name does so itself.
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    g_vivants = 0;
    DeclarerMetaInfosResultats();
    TObjetEtranger::DeclarerMetaInfoClasse();
  }
  // Finalises first, so that the count is taken once the shared class information has let go of
  // what it held.
  void TearDown() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    EXPECT_EQ(g_vivants, 0);
  }
};

// The node is an error, which is why the trees below show a "!" after each text.
IPtr<IResultat> Noeud(const QString& texte) { return Creer<TErreur>(texte); }

// A(B(C), D)
IPtr<IResultat> ArbreABCD() {
  IPtr<IResultat> a = Noeud(u"A"_qs);
  IPtr<IResultat> b = Noeud(u"B"_qs);
  // The temporary IPtr dies at the end of the statement, so the parent must take its own reference
  // to the child.
  b->AjouterResultat(Noeud(u"C"_qs).get());
  // Links from the child's side, where the other lines link from the parent's: both ways must
  // build the same kind of tree.
  b->AjouterDansResultat(a.get());
  a->AjouterResultat(Noeud(u"D"_qs).get());
  return a;
}

// The shape of a result tree: each node's text, flags and sub-results.
std::string ArbreResultat(IResultat* r) {
  // A child is followed by a space, the last one included: ArbreABCD gives "A!(B!(C!() ) D!() )".
  if (!r) return "nil";
  std::string texte = r->GetTexte().toStdString();
  if (r->EstErreur()) texte += "!";
  if (r->EstAnnulation()) texte += "~";
  texte += "(";
  for (const IPtr<IResultat>& enfant : r->GetResultats()) texte += ArbreResultat(enfant.get()) + " ";
  return texte + ")";
}

TEST_F(Resultats, LesQuatreClasses) {
  const struct {
    const char* nom;
    std::function<IPtr<IResultat>()> creer;
    QString texte;
    bool erreur;
    bool annulation;
    QString nomDeFil;
  } cas[] = {
      {"résultat", [] { return IPtr<IResultat>(Creer<TResultat>()); }, QString(), false, false, u"TRESULTAT"_qs},
      {"erreur sans message", [] { return IPtr<IResultat>(Creer<TErreur_>()); }, QString(), true, false,
       u"TERREUR_"_qs},
      {"erreur", [] { return IPtr<IResultat>(Creer<TErreur>(u"Échec"_qs)); }, u"Échec"_qs, true, false, u"TERREUR"_qs},
      {"annulation", [] { return IPtr<IResultat>(Creer<TErreurAnnulation>(u"Annulé"_qs)); }, u"Annulé"_qs, true, true,
       u"TERREURANNULATION"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<IResultat> r = c.creer();
    EXPECT_EQ(r->GetTexte(), c.texte);
    EXPECT_EQ(r->EstErreur(), c.erreur);
    EXPECT_FALSE(r->AffichageAutonome());
    EXPECT_EQ(r->EstAnnulation(), c.annulation);
    // Here a missing interface gives a null pointer, so the query doubles as a test of whether the
    // class is an error.
    EXPECT_EQ(static_cast<bool>(Interroger<IErreur>(r)), c.erreur);
    EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(r)->GetMetaInfoClasse()->GetNom(), c.nomDeFil);
    EXPECT_EQ(r->GetNombreResultats(), 0);
    // Adding nothing, or adding oneself to nothing, is accepted and leaves the count at 0.
    r->AjouterResultat(nullptr);
    r->AjouterDansResultat(nullptr);
    EXPECT_EQ(r->GetNombreResultats(), 0);
  }
}

TEST_F(Resultats, TexteComplet) {
  const auto seul = [] { return Noeud(u"A"_qs); };
  const auto unDetail = [] {
    IPtr<IResultat> a = Noeud(u"A"_qs);
    a->AjouterResultat(Noeud(u"B"_qs).get());
    return a;
  };
  // The details are flattened depth first: B, then its own C, then D. The nesting doesn't show in
  // the text.
  const struct {
    const char* nom;
    std::function<IPtr<IResultat>()> creer;
    uint32_t options;
    QString attendu;
  } cas[] = {
      {"sans détail, sur une ligne", seul, otrSurUneLigne, u"A"_qs},
      {"sans détail, sur plusieurs lignes", seul, 0, u"A"_qs},
      {"un détail, sur une ligne", unDetail, otrSurUneLigne, u"A (Détail : B)"_qs},
      {"un détail, sur plusieurs lignes", unDetail, 0, u"A\r\n\r\nDétail :\r\n\r\nB"_qs},
      {"arbre, sur une ligne", ArbreABCD, otrSurUneLigne, u"A (Détail : B - C - D)"_qs},
      {"arbre, sur plusieurs lignes", ArbreABCD, 0, u"A\r\n\r\nDétail :\r\n\r\nB\r\nC\r\nD"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The tree's only owner is the temporary returned by creer(), which lives until the call has
    // returned its text.
    EXPECT_EQ(TexteCompletResultat(c.creer().get(), c.options), c.attendu);
  }
  EXPECT_EQ(TexteCompletResultat(nullptr, 0), QString());
}

TEST_F(Resultats, TexteAvecEntetes) {
  IPtr<IResultat> a = Noeud(u"A"_qs);
  IPtr<IResultat> b = Creer<TResultatAvecEntete>(u"Titre B"_qs, u"B"_qs);
  b->AjouterResultat(Noeud(u"C"_qs).get());
  a->AjouterResultat(b.get());
  // Only B answers the heading interface, so its heading goes on a line above its text, while A
  // and C show their text alone. The separator stands between nodes, not between a heading and its
  // text.
  EXPECT_EQ(TexteResultatAvecEntetes(a.get(), true, u" | "_qs), u"A | Titre B\r\nB | C"_qs);
  EXPECT_EQ(TexteResultatAvecEntetes(a.get(), false, u" | "_qs), u"A | B | C"_qs);
  EXPECT_EQ(TexteResultatAvecEntetes(Noeud(u"seul"_qs).get(), true, u" | "_qs), u"seul"_qs);
}

TEST_F(Resultats, ErreursParesseuses) {
  IPtr<IErreur> erreur;
  // With no result to add, the error stays null: callers can call this after each step and test
  // the error once at the end.
  AjouterResultatDansErreur(nullptr, erreur, SArticleIncorrect, {u"12"_qs});
  AjouterObjetDansErreur(nullptr, erreur, u"jamais"_qs);
  EXPECT_FALSE(erreur);

  // The first problem makes the error with its message; later ones only add
  // to it and never format theirs (this pattern would raise if formatted).
  AjouterResultatDansErreur(Noeud(u"B"_qs).get(), erreur, SArticleIncorrect, {u"12"_qs});
  AjouterResultatDansErreur(Noeud(u"C"_qs).get(), erreur, u"%d"_qs, {u"pas un entier"_qs});
  AjouterObjetResultatDansErreur(Noeud(u"D"_qs).get(), erreur, u"%d"_qs, {u"pas un entier"_qs});
  AjouterObjetDansErreur(Noeud(u"E"_qs).get(), erreur, u"autre"_qs);
  ASSERT_TRUE(erreur);
  // The root's text comes from the first call, with 12 put in the pattern, and the four results
  // are its direct children in the order of the calls.
  EXPECT_EQ(ArbreResultat(erreur.get()), "L'article 12 est incorrect!(B!() C!() D!() E!() )");

  IPtr<IErreur> autre;
  AjouterObjetResultatDansErreur(Noeud(u"B"_qs).get(), autre, u"Lot %d"_qs, {7});
  EXPECT_EQ(autre->GetTexte(), u"Lot 7"_qs);

  // An object that is not a result fails the query and leaves the error as it was.
  IPtr<IErreur> intacte;
  IPtr<IInterface> objet(static_cast<IFSTout*>(Creer<TObjetEtranger>(true)));
  EXPECT_THROW(AjouterObjetDansErreur(objet.get(), intacte, u"x"_qs), EIntfCastError);
  EXPECT_THROW(AjouterObjetResultatDansErreur(objet.get(), intacte, u"x"_qs, {}), EIntfCastError);
  EXPECT_FALSE(intacte);

  // The node's own way in.
  IPtr<IErreur> parNoeud;
  IPtr<IErreur> b = Creer<TErreur>(u"B"_qs);
  b->AjouterDansErreur(parNoeud, u"Échec"_qs);
  // The error exists by now, so this message is dropped and C joins B under "Échec"; the "~" marks
  // the cancellation.
  Creer<TErreurAnnulation>(u"C"_qs)->AjouterDansErreur(parNoeud, u"ignoré"_qs);
  EXPECT_EQ(ArbreResultat(parNoeud.get()), "Échec!(B!() C!~() )");
}

TEST_F(Resultats, FormeSurLeFil) {
  IPtr<IErreur> erreur = Creer<TErreur>(u"E"_qs);
  erreur->AjouterResultat(Creer<TResultat>());
  IPtr<IBinaryFormatter> f = NouveauFormateur();
  f->EcrireObjet(erreur.get(), TFSTout::Classe());
  // The result's part (count, sub-results as objects), then the message.
  EXPECT_EQ(Octets(f.get()).toHex(' '),
            (Chaine(u"TERREUR"_qs) + Entier(1) + Chaine(u"TRESULTAT"_qs) + Entier(0) + Chaine(u"E"_qs)).toHex(' '));

  const IPtr<IResultat> arbre = ArbreABCD();
  f = NouveauFormateur();
  f->EcrireObjet(arbre.get(), TFSTout::Classe());
  const IPtr<IResultat> lu = Interroger<IResultat>(FormateurSur(Octets(f.get()))->LireObjet(TFSTout::Classe()));
  // The object read is a new one, so the two trees are compared by shape and not by pointer.
  EXPECT_EQ(ArbreResultat(lu.get()), ArbreResultat(arbre.get()));
}

TEST_F(Resultats, LectureDesSousResultats) {
  // A sub-object that does not answer IResultat is read, then dropped (and freed).
  IPtr<IBinaryFormatter> f =
      FormateurSur(Chaine(u"TERREUR"_qs) + Entier(3) + Chaine(u"TERREUR"_qs) + Entier(0) + Chaine(u"B"_qs) +
                   Chaine(u"TOBJETETRANGER"_qs) + Chaine(u"TRESULTAT"_qs) + Entier(0) + Chaine(u"A"_qs));
  // Three sub-objects are announced: the error B, the foreign object, which has no bytes after its
  // name, and a plain result. The final "A" is the root's message. The dropped object leaves no
  // gap, so two children remain.
  const IPtr<IResultat> lu = Interroger<IResultat>(f->LireObjet(TFSTout::Classe()));
  EXPECT_EQ(ArbreResultat(lu.get()), "A!(B!() () )");
  // Checked while the tree is still alive: the foreign object must not wait for the tree's end to
  // be freed.
  EXPECT_EQ(g_vivants, 0);
  EXPECT_TRUE(f->GetFlux()->atEnd());

  // A count of zero or less reads nothing more.
  f = FormateurSur(Chaine(u"TRESULTAT"_qs) + Entier(-5) + Chaine(u"suite"_qs));
  EXPECT_EQ(Interroger<IResultat>(f->LireObjet(TFSTout::Classe()))->GetNombreResultats(), 0);
  // The text after the negative count is still there to read, which shows that no sub-result was
  // attempted.
  EXPECT_EQ(f->LireChaine(), u"suite"_qs);

  // A count beyond the data fails at the first object missing.
  f = FormateurSur(Chaine(u"TRESULTAT"_qs) + Entier(1000000000));
  EXPECT_THROW(f->LireObjet(TFSTout::Classe()), EReadError);
}

TEST_F(Resultats, ExceptionDUnResultat) {
  const EResultat vide(nullptr);
  EXPECT_TRUE(vide.Message().isEmpty());
  EXPECT_FALSE(EResultat(nullptr).Resultat());

  const IPtr<IResultat> erreur = ArbreABCD();
  const std::unique_ptr<EResultat> e = erreur->CreerException();
  const EResultat& exception = *e;
  // typeid on a reference gives the object's real type, so a derived exception such as
  // EResultatAnnulation would fail here.
  EXPECT_EQ(typeid(exception), typeid(EResultat));
  EXPECT_EQ(e->Message(), u"A"_qs);
  void* p = nullptr;
  ASSERT_EQ(e->QueryInterface(IExceptionAvecResultat::IID, &p), S_OK);
  // The pointer received is exactly the interface asked for, so the cast from void* must name that
  // same type. The exception carries the result itself, not a copy.
  EXPECT_EQ(static_cast<IExceptionAvecResultat*>(p)->GetResultat(), erreur);

  // A cancellation raises an EResultatAnnulation, which is also an EResultat.
  const IPtr<IResultat> annulation = Creer<TErreurAnnulation>(u"Abandon"_qs);
  // Without this flag the test would pass if nothing were thrown.
  bool attrapee = false;
  try {
    annulation->CreerException()->Relever();
  } catch (const EResultat& levee) {
    attrapee = true;
    // Caught through the base class, yet the type is the derived one: Relever must throw the real
    // type and not a slice of it.
    EXPECT_EQ(typeid(levee), typeid(EResultatAnnulation));
    EXPECT_EQ(levee.Message(), u"Abandon"_qs);
    EXPECT_EQ(levee.Resultat(), annulation);
  }
  EXPECT_TRUE(attrapee);
}

TEST_F(Resultats, UnResultatSeLibereToujoursAvecSaDernierexceptionerence) {
  {
    // The flag says not to free automatically, yet the last IPtr must still free the result.
    IPtr<IResultat> r = Creer<TResultatAvecEntete>(false);
    EXPECT_EQ(g_vivants, 1);
  }
  EXPECT_EQ(g_vivants, 0);
  {
    // Built by the reader's factory, owned by nobody: its last reference frees it.
    TSectionCritiqueMetaInfo section;
    // SetUp doesn't declare this class, and the lookup by name below needs it.
    TResultatAvecEntete::DeclarerMetaInfoClasse();
    TObject* objet =
        Interroger<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(u"TRESULTATAVECENTETE"_qs))->Instancier();
    // The factory returns a bare TObject, so the cast crosses to the result interface; this IPtr
    // then holds the only reference.
    IPtr<IResultat> r(dynamic_cast<IResultat*>(objet));
    EXPECT_EQ(g_vivants, 1);
  }
  EXPECT_EQ(g_vivants, 0);
}

}  // namespace
}  // namespace orvane
