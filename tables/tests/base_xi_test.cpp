/*
 * Builds a small base of two tables whose hooks write to a journal, then compares the journal with
 * the expected sequence of calls. CreerBaseXi runs the five declaration steps, which set the
 * context, add the tables, link them, share the manager and register the processors.
 * TraiterApresLecture then runs the processors by table class, and the last test reaches them
 * through the reading of a stream. The journal is a global pointer to a vector of the fixture, so
 * a test clears it when it wants only the calls that follow.
 */
#include "tables/base_xi.h"

#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "tables/exceptions_net.h"
#include "tables/tests/tables_essai.h"
#include "testing/tables_client_serveur_essai.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::LigneCS;
using test::TXiEssaiCS;
using test::TXiEssaiCSAutre;

// Points to the running test's vector and is null between tests; Noter then drops what it is
// given.
std::vector<std::string>* g_journal = nullptr;

void Noter(const std::string& s) {
  if (g_journal) g_journal->push_back(s);
}

// A table that notes the position its base gives it.
class TXiPosition : public TXiEssaiCS {
 public:
  using TXiEssaiCS::TXiEssaiCS;
  // The note tells whether the context was already there when the position arrived, so the journal
  // proves the order of the two.
  void DefinirPosition(int32_t position) override {
    Noter("position " + std::to_string(position) + (ContexteBase() ? " avec contexte" : " sans contexte"));
  }
};

class TObjetEssaiBase : public TObjetBaseXi {
 public:
  void DefinirContexteBase(TObject* contexte) override { Noter(contexte ? "objet avec contexte" : "objet"); }
};

class TContexteEssai : public TObject {};

// A processor that notes its calls, adds articles to a table, and may raise.
class TTraitementEssai : public TObjetInterfacable, public ITraitementApresLecture {
 public:
  TTraitementEssai(TXiEssaiCS* aRemplir, bool lever) : TObjetInterfacable(true), aRemplir_(aRemplir), lever_(lever) {}
  void PreparerApresLecture(bool option) override { Noter(std::string("preparer ") + (option ? "1" : "0")); }
  void TraiterApresLecture(bool option) override {
    Noter(std::string("traiter ") + (option ? "1" : "0"));
    if (aRemplir_) {
      // The last identifier is moved forward after each addition, so a second run adds another
      // article instead of using the same identifier again.
      const Cardinal ident = aRemplir_->DernierIdent() + 1;
      aRemplir_->Ajouter(LigneCS(u"initial"_qs, 0, 0, ident));
      aRemplir_->DefinirDernierIdent(ident);
    }
    // Raised after the article is added, so a failing processor still leaves its table changed and
    // the base must still record it.
    if (lever_) throw Exception(u"échec"_qs);
  }
  void CompleterApresLecture(int32_t nombre) override { Noter("completer " + std::to_string(nombre)); }

 protected:
  // Answers for its own interface first and leaves the others to the inherited method; without
  // this the base could not obtain the processor's interface from the object.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITraitementApresLecture>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TXiEssaiCS* aRemplir_;
  bool lever_;
};

class TBaseEssai : public TBaseXi {
 public:
  // avecGestion decides whether the shared manager exists at all; leverTraitement makes the
  // processor of the first table raise.
  explicit TBaseEssai(bool avecGestion = true, bool leverTraitement = false)
      : avecGestion_(avecGestion), leverTraitement_(leverTraitement) {}

  void DeclarerAvantTables() override {
    Noter("etape 1");
    // Set before any table exists. The tables and objects learn of it later, once the five steps
    // are over.
    DefinirContexteBase(new TContexteEssai);
  }
  void DeclarerTables() override {
    Noter("etape 2");
    // The order of these two calls fixes the positions: TXiPosition gets 0 and TXiEssaiCSAutre
    // gets 1.
    AjouterTable(Creer<TXiPosition>());
    AjouterTable(Creer<TXiEssaiCSAutre>());
  }
  void DeclarerApresTables() override {
    Noter("etape 3");
    // Both tables are looked up by class, so this link can be made only after the previous step
    // has added them.
    auto* eleves = Table<TXiPosition>();
    eleves->AjouterReference(new test::TReferencementEssai(eleves), Table<TXiEssaiCSAutre>());
  }
  void DeclarerObjetsPartages() override {
    Noter("etape 4");
    if (avecGestion_)
      ObjetsPartages().EnregistrerObjet(ClasseDe<TGestionArticlesInitiauxEtCommandes>(),
                                        new TGestionArticlesInitiauxEtCommandes, true);
    AjouterObjetBase(new TObjetEssaiBase);
  }
  void DeclarerFin() override {
    Noter("etape 5");
    // The processor of the first table fills the second one.
    EnregistrerTraitementApresLecture(ClasseDe<TXiPosition>(),
                                      Creer<TTraitementEssai>(Table<TXiEssaiCSAutre>(), leverTraitement_));
    // The base holds a table derived from this class but none of exactly this class, so this
    // processor must never run.
    EnregistrerTraitementApresLecture(ClasseDe<TXiEssaiCS>(), Creer<TTraitementEssai>(nullptr, false));
  }
  // The purge is limited to this class; the articles of the other table stay even when nothing
  // refers to them.
  std::vector<TClass> ClassesTablesAPurger() const override { return {ClasseDe<TXiEssaiCSAutre>()}; }
  // The reading and writing of the whole base are not this class's: noted
  // if anything here runs them.
  void AvantLecture() override { Noter("avant lecture"); }
  void ApresLecture() override { Noter("apres lecture"); }
  void AvantEcriture() override { Noter("avant ecriture"); }

  using TBaseXi::AjouterTable;

 private:
  bool avecGestion_;
  bool leverTraitement_;
};

class BaseXi : public testing::Test {
 protected:
  void SetUp() override { g_journal = &journal_; }
  // The vector dies with the fixture, so the pointer must be cleared first or a later note would
  // write to freed memory.
  void TearDown() override { g_journal = nullptr; }
  std::vector<std::string> journal_;
  test::OptionsEssai options_;
};

TEST_F(BaseXi, ConstructionDansLOrdre) {
  std::unique_ptr<TBaseEssai> base(CreerBaseXi<TBaseEssai>());
  // The positions and the object's context come after all five steps. Only position 0 appears
  // because the second table is of a class that does not note its own.
  EXPECT_EQ(journal_, (std::vector<std::string>{"etape 1", "etape 2", "etape 3", "etape 4", "etape 5",
                                                "position 0 avec contexte", "objet avec contexte"}));
  EXPECT_EQ(base->NombreTables(), 2);
  EXPECT_EQ(base->TableALaPosition(1), base->Table(ClasseDe<TXiEssaiCSAutre>()));
  // With two tables the valid positions are 0 and 1; both ends of the range are tried.
  EXPECT_THROW(base->TableALaPosition(2), ERangeError);
  EXPECT_THROW(base->TableALaPosition(-1), ERangeError);
  EXPECT_EQ(base->Table(ClasseDe<TXiEssaiCS>()), nullptr) << "found by the exact class only";
  EXPECT_EQ(base->Table<TXiPosition>()->ContexteBase(), base->ContexteBase());
  // A class can have only one table in a base, since tables are looked up by class; a second one
  // is refused.
  EXPECT_THROW(base->AjouterTable(Creer<TXiEssaiCSAutre>()), EListError);
  EXPECT_NE(base->GestionArticlesInitiaux(), nullptr);
  EXPECT_EQ(base->ChiffreurBase(), nullptr);
  EXPECT_TRUE(base->EcritureAutorisee());
}

TEST_F(BaseXi, TraitementApresLecture) {
  struct Cas {
    const char* nom;
    TClass classe;
    bool option;
    bool lever;
    std::vector<std::string> appels;
    int32_t articlesAjoutes;
  };
  // The completing call is made only when the option is false and the processor did not raise. A
  // null class means every table, yet the calls appear once, because the second table has no
  // processor and the third registration has no table.
  const std::vector<Cas> cas = {
      {"option fausse", ClasseDe<TXiPosition>(), false, false, {"preparer 0", "traiter 0", "completer 0"}, 1},
      {"option vraie", ClasseDe<TXiPosition>(), true, false, {"preparer 1", "traiter 1"}, 1},
      {"exception avalée", ClasseDe<TXiPosition>(), false, true, {"preparer 0", "traiter 0"}, 1},
      {"classe sans traitement", ClasseDe<TXiEssaiCSAutre>(), false, false, {}, 0},
      {"traitement sans table", ClasseDe<TXiEssaiCS>(), false, false, {}, 0},
      {"toutes les tables", nullptr, false, false, {"preparer 0", "traiter 0", "completer 0"}, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::unique_ptr<TBaseEssai> base(CreerBaseXi<TBaseEssai>(true, c.lever));
    // Drops the notes of the construction, so that the comparison covers the processing alone.
    journal_.clear();
    EXPECT_NO_THROW(base->TraiterApresLecture(c.classe, c.option));
    EXPECT_EQ(journal_, c.appels);
    EXPECT_EQ(base->Table<TXiEssaiCSAutre>()->NombreArticles(), c.articlesAjoutes);
    const TypeEnsemble<TClass>& modifiees = base->GestionArticlesInitiaux()->FTablesModifiees;
    // Each case adds 0 or 1 article, so the same number serves as the expected count of modified
    // classes.
    EXPECT_EQ(modifiees.Count(), c.articlesAjoutes);
    if (c.articlesAjoutes) {
      // The class recorded is that of the table that grew, not that of the table whose processor
      // was asked for.
      EXPECT_TRUE(modifiees.Contains(ClasseDe<TXiEssaiCSAutre>()));
    }
  }
}

TEST_F(BaseXi, TableGranditEnregistreeUneFois) {
  std::unique_ptr<TBaseEssai> base(CreerBaseXi<TBaseEssai>());
  base->TraiterApresLecture(ClasseDe<TXiPosition>(), false);
  base->TraiterApresLecture(ClasseDe<TXiPosition>(), false);
  EXPECT_EQ(base->Table<TXiEssaiCSAutre>()->NombreArticles(), 2);
  // Two runs add two articles to the same table, but the set keeps its class once.
  EXPECT_TRUE(base->GestionArticlesInitiaux()->FTablesModifiees.IsEqual({ClasseDe<TXiEssaiCSAutre>()}));

  // Without the shared manager nothing is recorded, and nothing fails.
  std::unique_ptr<TBaseEssai> sansGestion(CreerBaseXi<TBaseEssai>(false));
  EXPECT_EQ(sansGestion->GestionArticlesInitiaux(), nullptr);
  EXPECT_NO_THROW(sansGestion->TraiterApresLecture(nullptr, false));
}

TEST_F(BaseXi, PurgeDesArticlesNonReferences) {
  std::unique_ptr<TBaseEssai> base(CreerBaseXi<TBaseEssai>());
  auto* classes = base->Table<TXiEssaiCSAutre>();
  auto* eleves = base->Table<TXiPosition>();
  const Cardinal c1 = classes->Ajouter(LigneCS(u"6A"_qs, 0, 0, 1));
  const Cardinal c2 = classes->Ajouter(LigneCS(u"6B"_qs, 0, 0, 2));
  const Cardinal c3 = classes->Ajouter(LigneCS(u"6C"_qs, 0, 0, 3));
  // Anna refers to c2 through the link declared in the third step, so of the three classes only 6B
  // is in use. The next article refers to 0, which keeps nothing alive.
  const Cardinal e = eleves->Ajouter(LigneCS(u"Anna"_qs, 0, c2, 1));
  eleves->Ajouter(LigneCS(u"Sans classe"_qs, 0, 0, 2));
  base->PurgerArticlesNonReferences();
  EXPECT_FALSE(classes->ArticleExiste(c1));
  EXPECT_TRUE(classes->ArticleExiste(c2));
  EXPECT_FALSE(classes->ArticleExiste(c3));
  EXPECT_EQ(eleves->NombreArticles(), 2) << "only the classes listed are purged";
  EXPECT_TRUE(eleves->ArticleExiste(e));
}

// The stream form runs the base's step after reading with the base's option.
class TInfosNetBaseEssai : public TObjetInterfacable, public IInfosNetBase {
 public:
  TInfosNetBaseEssai() : TObjetInterfacable(false) {}
  bool option = true;
  bool persistance = true;
  std::vector<int32_t> evenements;
  // True unless a test changes it. The reading below passes it to the processors, which is why the
  // journal shows 1 and no completing call.
  bool OptionApresLecture() override { return option; }
  void SignalerEvenement(int32_t evenement, TCustomNetDonnee*) override { evenements.push_back(evenement); }
  bool PersistanceParNetXi() override { return persistance; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInfosNetBase>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TConvertisseurEssai : public TObjetInterfacable, public IConvertisseurPostTable {
 public:
  // The text decides the outcome: an empty one makes the conversion succeed, another becomes the
  // text of the error returned.
  explicit TConvertisseurEssai(QString erreur) : TObjetInterfacable(true), erreur_(std::move(erreur)) {}
  IPtr<IErreur> Convertir(TNetXi*) override {
    Noter("convertir");
    // A null answer stands for success, so the first converter of the test adds nothing to the
    // reported errors.
    return erreur_.isEmpty() ? nullptr : IPtr<IErreur>(Creer<TErreur>(erreur_));
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConvertisseurPostTable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString erreur_;
};

TEST_F(BaseXi, LectureDUneTableDeLaBase) {
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  DeclarerMetaInfosResultats();
  std::unique_ptr<TBaseEssai> base(CreerBaseXi<TBaseEssai>());
  auto* infos = Creer<TInfosNetBaseEssai>();
  auto* eleves = base->Table<TXiPosition>();

  // The source: one article written, one not (a local identifier).
  auto* source = Creer<TXiEssaiCS>();
  source->Ajouter(LigneCS(u"Anna"_qs, 0, 0, 1));
  source->Ajouter(LigneCS(u"local"_qs, 0, 0, 4294967001u));
  test::FluxEssai flux;
  {
    test::TNetXiEssai ecriture(source, u"Eleves"_qs);
    // The writing raises, but what it has put in the stream stays there and is read back below.
    EXPECT_THROW(ecriture.Serialiser(flux.F(), TFSTout::Classe()), EExceptionSerializationNetDonnee);
  }
  source->Free();

  TDictionnaireConvertisseurs convertisseurs;
  // The first converter succeeds and the second fails with c2. Two notes in the journal show that
  // both were called.
  convertisseurs[u"Eleves"_qs] = {Creer<TConvertisseurEssai>(QString()), Creer<TConvertisseurEssai>(u"c2"_qs)};
  // Must be set before the stream form is built, because the persistence front is checked right
  // after its construction.
  infos->persistance = false;
  {
    test::TNetXiEssai lecture(eleves, u"Eleves"_qs, {}, infos, base.get());
    EXPECT_EQ(eleves->GetPersistance(), nullptr) << "the base said the stream form is no persistence front";
    lecture.SetConvertisseurs(&convertisseurs);
    journal_.clear();
    // The writing left the stream at its end, so the reading has to go back to the start.
    flux.tampon.seek(0);
    try {
      lecture.Deserialiser(flux.F(), TFSTout::Classe());
      FAIL();
    } catch (const EExceptionDeserializationNetDonnee& e) {
      // One exception carries both phases, the reading and then the converters, so an error in the
      // first does not prevent the second from running. The converters' phase holds a group named
      // Erreurs with one entry for each failure.
      const IResultats phases = e.Resultat()->GetResultats();
      ASSERT_EQ(phases.size(), 2);
      EXPECT_EQ(phases[0]->GetTexte(), u"LireDonnee Eleves : Erreur chargement"_qs);
      EXPECT_EQ(phases[1]->GetTexte(), u"Erreur convertisseurs PostTable Eleves"_qs);
      ASSERT_EQ(phases[1]->GetNombreResultats(), 1);
      const IPtr<IResultat> erreurs = phases[1]->GetResultats()[0];
      EXPECT_EQ(erreurs->GetTexte(), u"Erreurs"_qs);
      ASSERT_EQ(erreurs->GetNombreResultats(), 1);
      EXPECT_EQ(erreurs->GetResultats()[0]->GetTexte(), u"c2"_qs);
    }
  }
  // The processors run before the converters, and both run although the reading itself reported an
  // error.
  EXPECT_EQ(journal_, (std::vector<std::string>{"preparer 1", "traiter 1", "convertir", "convertir"}));
  EXPECT_EQ(infos->evenements, std::vector<int32_t>{cEvenementArticleNonEcritLu});
  // Only Anna arrives: the local article is signalled by the event above, and the processor adds
  // its article to the other table.
  EXPECT_EQ(eleves->NombreArticles(), 1);
  base.reset();
  // This object is released by hand, after the stream form that used it has left its scope and the
  // base is gone.
  infos->Free();
}

}  // namespace
}  // namespace orvane
