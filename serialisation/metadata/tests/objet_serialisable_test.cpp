/*
 * Checks how serialisable classes declare themselves, are built by name and pass through a format.
 * Declaring a class puts it in the catalogue and attaches its factories to its meta-information; a
 * reader then goes from name to entry to factory to object. A format reaches the object through
 * IFSTout, and each Serialiser override calls its parent before doing its own part. The journal
 * records the order of those calls, and a live count shows leaks; the fixture resets both.
 */
#include "serialisation/metadata/objet_serialisable.h"

#include "serialisation/metadata/formateur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// Points to the journal of the running fixture and is null outside a test, so the Serialiser and
// Deserialiser of the point classes may run only between SetUp and TearDown.
std::vector<std::string>* g_journal = nullptr;
int g_vivantsObjetSerialisable = 0;
// Counts the runs of TEtiquette::DeclarerInstanciateurs, to tell a first declaration from a
// repeated one.
int g_declarationsEtiquette = 0;

class TPoint : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TPoint, TObjetSerialisable, "TPOINT")
  explicit TPoint(bool liberationAuto) : TObjetSerialisable(liberationAuto) { ++g_vivantsObjetSerialisable; }
  ~TPoint() override { --g_vivantsObjetSerialisable; }
  // Leaves a mark in the journal and writes no field, so this override makes no use of the
  // formatter itself and the tests can pass a null one.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    g_journal->push_back("x");
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    g_journal->push_back("lu x");
  }
};

// Needs its constructor: z starts at 1.
class TPoint3D : public TPoint {
  OV_CLASSE_SERIALISABLE(TPoint3D, TPoint, "TPOINT3D")
  explicit TPoint3D(bool liberationAuto) : TPoint(liberationAuto), z(1) {}
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TPoint::Serialiser(f, format);
    g_journal->push_back("z");
  }
  int z;
};

// Built by a factory of its own, which gives it its text.
class TEtiquette : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TEtiquette, TObjetSerialisable, "TETIQUETTE")
  explicit TEtiquette(bool liberationAuto) : TObjetSerialisable(liberationAuto) { ++g_vivantsObjetSerialisable; }
  ~TEtiquette() override { --g_vivantsObjetSerialisable; }
  QString texte;

  class TInstanciateur : public TCustomInstanciateur {
   public:
    TInstanciateur() : TCustomInstanciateur(&TEtiquette::DescripteurClasse()) {}
    // Built with false, the object does not free itself with its last reference: whoever receives
    // it must call Free.
    TObject* Instancier() override {
      auto* e = Creer<TEtiquette>(false);
      e->texte = u"sans titre"_qs;
      return e;
    }
  };
  // Runs when the class is declared and attaches this factory in place of the default ones. That
  // is why the meta-information of TEtiquette does not answer IInstanciateurObjetSerialisable,
  // while that of TPoint3D does.
  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfo) {
    ++g_declarationsEtiquette;
    // Filed under the IID of IInstanciateur, the factory is what InstancierParNom obtains when it
    // asks the meta-information for that interface.
    metaInfo->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateur>());
  }
};

// Forgot to declare itself: it would travel as a TPOINT.
class TNonDeclare : public TPoint {
 public:
  using TPoint::TPoint;
};

// A format that hands the object to its IFSTout, like the full-content format.
class TFormatEssai : public TCustomFormatSerialisation {
 public:
  // The address of this one static instance identifies the format, so each call has to return the
  // same pointer.
  static TypeClasseFormatSerialisation Classe() {
    static const TFormatEssai instance;
    return &instance;
  }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override {
    // An object that does not answer IFSTout is passed over without an error.
    if (IPtr<IFSTout> o = Interroger<IFSTout>(objet)) o->Serialiser(formateur, this);
  }
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override {
    if (IPtr<IFSTout> o = Interroger<IFSTout>(objet)) o->Deserialiser(formateur, this);
  }
};

class ObjetsSerialisables : public testing::Test {
 protected:
  void SetUp() override {
    // Starts each test with an empty catalogue. The test that expects TEtiquette to be unknown
    // relies on this, since another test declares it.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    g_journal = &journal_;
    g_vivantsObjetSerialisable = 0;
    g_declarationsEtiquette = 0;
  }
  void TearDown() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    EXPECT_EQ(g_vivantsObjetSerialisable, 0);
    g_journal = nullptr;
  }

  // What a reader does with a name read off the wire.
  static TObject* InstancierParNom(const QString& nom) {
    // The section covers both the lookup and the factory call, so a thread waiting for it cannot
    // come in between the two.
    TSectionCritiqueMetaInfo section;
    IPtr<IInstanciateur> i = Interroger<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(nom));
    // Null stands for two cases alike: a name that is not in the catalogue, and an entry without a
    // factory.
    return i ? i->Instancier() : nullptr;
  }

  std::vector<std::string> journal_;
};

TEST_F(ObjetsSerialisables, DeclarerDeuxFoisAttacheLesInstanciateursUneFois) {
  IPtr<IMetaInfoClasse> m = TEtiquette::DeclarerMetaInfoClasse();
  EXPECT_EQ(m->GetNom(), u"TETIQUETTE"_qs);
  EXPECT_EQ(Interroger<IInterface>(TEtiquette::DeclarerMetaInfoClasse()).get(), Interroger<IInterface>(m).get());
  IPtr<IAvecMetaInfoClasse> objet = Creer<TEtiquette>(true);
  EXPECT_EQ(objet->GetMetaInfoClasse()->GetNom(), u"TETIQUETTE"_qs);
  // Neither the second declaration nor the object's own request for its meta-information attached
  // the factory again.
  EXPECT_EQ(g_declarationsEtiquette, 1);

  auto* lu = dynamic_cast<TEtiquette*>(InstancierParNom(u"tetiquette"_qs));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->texte, u"sans titre"_qs);  // its own factory
  EXPECT_FALSE(Interroger<IInstanciateurObjetSerialisable>(m));
  lu->Free();
}

TEST_F(ObjetsSerialisables, LesDeuxCheminsDeCreation) {
  IPtr<IMetaInfoClasse> m = TPoint3D::DeclarerMetaInfoClasse();

  // Instancier: owned by the reader, it survives its last interface reference.
  TObject* lu = InstancierParNom(u"TPOINT3D"_qs);
  auto* point = dynamic_cast<TPoint3D*>(lu);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->z, 1);  // built through its own constructor
  { IPtr<IFSTout> r(point); }
  EXPECT_EQ(g_vivantsObjetSerialisable, 1);
  point->Free();
  EXPECT_EQ(g_vivantsObjetSerialisable, 0);

  // CreerObjetSerialisable(true): frees itself with its last reference.
  IPtr<IInstanciateurObjetSerialisable> creation = Interroger<IInstanciateurObjetSerialisable>(m);
  ASSERT_TRUE(creation);
  {
    IPtr<IFSTout> r(creation->CreerObjetSerialisable(true));
    EXPECT_EQ(g_vivantsObjetSerialisable, 1);
  }
  EXPECT_EQ(g_vivantsObjetSerialisable, 0);
  // With false the caller owns the object: the reference taken and dropped in the next block does
  // not free it, so Free must follow.
  TObjetSerialisable* possede = creation->CreerObjetSerialisable(false);
  { IPtr<IFSTout> r(possede); }
  EXPECT_EQ(g_vivantsObjetSerialisable, 1);
  possede->Free();

  // InstancierInterface: the interface is the only hold, and the object goes with it.
  {
    IPtr<IInterface> i = Interroger<IInstanciateur>(m)->InstancierInterface();
    EXPECT_TRUE(Interroger<IFSTout>(i));
    EXPECT_EQ(g_vivantsObjetSerialisable, 1);
  }
  EXPECT_EQ(g_vivantsObjetSerialisable, 0);
}

TEST_F(ObjetsSerialisables, SeulesLesClassesDeclareesSInstancientParNom) {
  TPoint3D::DeclarerMetaInfoClasse();
  // The ancestor's meta-information exists, without a factory until it declares itself.
  ASSERT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"TPOINT"_qs));
  EXPECT_EQ(InstancierParNom(u"TPOINT"_qs), nullptr);
  EXPECT_EQ(InstancierParNom(u"TOBJETSERIALISABLE"_qs), nullptr);
  EXPECT_EQ(InstancierParNom(u"TOBJETINTERFACABLE"_qs), nullptr);
  EXPECT_EQ(InstancierParNom(u"TMETAINFO"_qs), nullptr);
  EXPECT_EQ(InstancierParNom(u"TNONDECLARE"_qs), nullptr);
  EXPECT_EQ(InstancierParNom(u"TEtiquette"_qs), nullptr);  // not declared in this run yet
  // Declaring a class whose entry already exists as an ancestor completes that entry: the same
  // name now has a factory.
  TPoint::DeclarerMetaInfoClasse();
  TObject* point = InstancierParNom(u"TPOINT"_qs);
  // The exact class matters here, because a TPoint3D would also pass as a TPoint.
  EXPECT_EQ(point->ClassType(), ClasseDe<TPoint>());
  point->Free();

  // An undeclared subclass refuses to name a meta-information: it would be read back as its parent.
  IPtr<IAvecMetaInfoClasse> nonDeclare = Creer<TNonDeclare>(true);
  try {
    nonDeclare->GetMetaInfoClasse();
    FAIL();
  } catch (const Exception& e) {
    // The message names the actual class, TNonDeclare, and not TPoint, whose declaration it
    // inherits.
    EXPECT_EQ(e.Message(), u"La classe TNonDeclare ne déclare pas ses méta-informations"_qs);
  }
}

TEST_F(ObjetsSerialisables, LeFormatEcritLaPartieHeriteeDAbord) {
  // Built with false so that the references taken while formatting do not free it. A count back at
  // 0 shows that they were all released, and the test then frees the point itself.
  auto* point = Creer<TPoint3D>(false);
  SerialiserAvecFormat(TFormatEssai::Classe(), point, nullptr);
  DeserialiserAvecFormat(TFormatEssai::Classe(), point, nullptr);
  // TPoint3D overrides Serialiser but not Deserialiser, so writing leaves "x" then "z", and
  // reading leaves only the mark of TPoint.
  EXPECT_EQ(journal_, (std::vector<std::string>{"x", "z", "lu x"}));
  EXPECT_EQ(point->RefCount(), 0);
  point->Free();

  // An object without IInterface, or none at all, is skipped.
  TObject simple;
  SerialiserAvecFormat(TFormatEssai::Classe(), &simple, nullptr);
  DeserialiserAvecFormat(TFormatEssai::Classe(), nullptr, nullptr);
  EXPECT_EQ(journal_.size(), 3u);
}

TEST_F(ObjetsSerialisables, MetaInfosDesInterfaces) {
  DeclarerMetaInfosObjetsSerialisables();
  IPtr<IMetaInfo> m = TSingletonMetaInfo::GetMetaInfoParNom(u"ifstout"_qs);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetNom(), u"IFSTout"_qs);
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"IInstanciateurObjetSerialisable"_qs));
  // An interface has a name in the catalogue but no factory, so reading its name builds nothing.
  EXPECT_EQ(InstancierParNom(u"IFSTout"_qs), nullptr);
}

}  // namespace
}  // namespace orvane
