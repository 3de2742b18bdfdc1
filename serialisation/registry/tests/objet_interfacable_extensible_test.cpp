/*
 * Checks how extensions are attached to a TObjetInterfacableExtensible: which ones are refused,
 * how queries travel between the object and its extensions, and who frees what. The main object
 * and the extensions count their destructions in separate counters of the fixture. Both kinds are
 * created self-freeing by default, and one test uses an owned main object instead.
 */
#include "serialisation/registry/objet_interfacable_extensible.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class IPrincipal : public virtual IInterface {
 public:
  OV_INTERFACE(IPrincipal, IInterface, "{5C1D2B7A-9E30-4F6B-A1C8-2B3D4E5F6001}")
  virtual int Principal() = 0;
};
class IRouge : public virtual IInterface {
 public:
  OV_INTERFACE(IRouge, IInterface, "{5C1D2B7A-9E30-4F6B-A1C8-2B3D4E5F6002}")
  virtual int Rouge() = 0;
};
class IVert : public virtual IInterface {
 public:
  OV_INTERFACE(IVert, IInterface, "{5C1D2B7A-9E30-4F6B-A1C8-2B3D4E5F6003}")
  virtual int Vert() = 0;
};

class TObjetPrincipal : public TObjetInterfacableExtensible, public IPrincipal {
 public:
  TObjetPrincipal(int* destructions, bool libererAuDernierRelachement = true)
      : TObjetInterfacableExtensible(libererAuDernierRelachement), destructions_(destructions) {}
  ~TObjetPrincipal() override { ++*destructions_; }
  int Principal() override { return 1; }

 protected:
  // Its own interface is tried first; the base then tries its interfaces and, last, the attached
  // extensions. Without the call to the base no extension could be reached.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IPrincipal>(this, iid, objet) || TObjetInterfacableExtensible::GetInterface(iid, objet);
  }

 private:
  int* destructions_;
};

// An extension answering I; counts its destructions.
template <class I>
class TExtension : public TObjetInterfacable, public I {
 public:
  explicit TExtension(int* destructions) : TObjetInterfacable(true), destructions_(destructions) {}
  ~TExtension() override { ++*destructions_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<I>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  int* destructions_;
};
class TExtensionRouge : public TExtension<IRouge> {
 public:
  using TExtension::TExtension;
  int Rouge() override { return 2; }
};
class TExtensionVerte : public TExtension<IVert> {
 public:
  using TExtension::TExtension;
  int Vert() override { return 3; }
};

// The counters are declared before the object so that it is released first: its destruction, and
// that of its extensions, writes to them.
struct Fixture : testing::Test {
  int objetsDetruits = 0;
  int extensionsDetruites = 0;
  IPtr<IInterfaceExtensible> objet = Creer<TObjetPrincipal>(&objetsDetruits);
};

TEST_F(Fixture, LesRefusRepondentFauxSansRienChanger) {
  // An extension that does not answer the IID: refused, and freed with its last reference.
  EXPECT_FALSE(objet->AjouterExtension(IVert::IID, Creer<TExtensionRouge>(&extensionsDetruites)));
  // Creer's result was held by no one here: the reference AjouterExtension takes for the call was
  // the only one, and its release freed the extension.
  EXPECT_EQ(extensionsDetruites, 1);
  EXPECT_FALSE(Interroger<IVert>(objet));

  ASSERT_TRUE(objet->AjouterExtension(IRouge::IID, Creer<TExtensionRouge>(&extensionsDetruites)));
  // A second extension under the same IID.
  IPtr<IRouge> seconde = Creer<TExtensionRouge>(&extensionsDetruites);
  // The query on the extension succeeds, but the IID is taken, so the refusal comes before any
  // container is set. The reference in seconde keeps the object alive.
  EXPECT_FALSE(objet->AjouterExtension(IRouge::IID, Interroger<IAvecConteneur>(seconde).get()));
  EXPECT_FALSE(Interroger<IAvecConteneur>(seconde)->GetConteneur());
  EXPECT_FALSE(Interroger<IPrincipal>(seconde));  // still on its own

  // An extension that already lives in another container.
  int autresDetruits = 0;
  IPtr<IInterfaceExtensible> autre = Creer<TObjetPrincipal>(&autresDetruits);
  // A plain pointer is enough, as autre owns the extension once attached; it must not be used
  // after autre is gone.
  auto* verte = Creer<TExtensionVerte>(&extensionsDetruites);
  ASSERT_TRUE(autre->AjouterExtension(IVert::IID, verte));
  // IVert is still free in objet, so this refusal comes from SetConteneur: the extension already
  // has a container.
  EXPECT_FALSE(objet->AjouterExtension(IVert::IID, verte));
  EXPECT_FALSE(Interroger<IVert>(objet));
  EXPECT_EQ(Interroger<IVert>(autre)->Vert(), 3);

  seconde = nullptr;
  autre = nullptr;
  objet = nullptr;
  EXPECT_EQ(objetsDetruits, 1);
  EXPECT_EQ(autresDetruits, 1);
  // The refused red one, the attached red one, seconde and the green one: 1 + 1 + 1 + 1.
  EXPECT_EQ(extensionsDetruites, 4);
}

TEST_F(Fixture, LesExtensionsRepondentPourLObjetEtSesSoeurs) {
  ASSERT_TRUE(objet->AjouterExtension(IRouge::IID, Creer<TExtensionRouge>(&extensionsDetruites)));
  ASSERT_TRUE(objet->AjouterExtension(IVert::IID, Creer<TExtensionVerte>(&extensionsDetruites)));

  // The reference is taken through the extension but counted on the object, which is what keeps
  // the object alive later.
  IPtr<IRouge> rouge = Interroger<IRouge>(objet);
  ASSERT_TRUE(rouge);
  EXPECT_EQ(rouge->Rouge(), 2);
  IPtr<IVert> vert = Interroger<IVert>(rouge);  // a sibling, asked through the extension
  ASSERT_TRUE(vert);
  EXPECT_EQ(vert->Vert(), 3);
  EXPECT_EQ(Interroger<IPrincipal>(vert)->Principal(), 1);
  // One identity, and one count: the object's.
  EXPECT_EQ(Interroger<IInterface>(vert).get(), Interroger<IInterface>(objet).get());

  // The shared count goes from 3 to 2, then to 1 with rouge and to 0 with vert.
  objet = nullptr;
  EXPECT_EQ(objetsDetruits, 0);  // kept alive through its extensions' references
  rouge = nullptr;
  EXPECT_EQ(objetsDetruits, 0);
  vert = nullptr;  // the last release, made through an extension
  EXPECT_EQ(objetsDetruits, 1);
  EXPECT_EQ(extensionsDetruites, 2);  // each once, with the object
}

TEST_F(Fixture, UnObjetPossedeLibereSesExtensions) {
  // Frees the fixture's object, so the counter starts at 1 for the owned one created next.
  objet = nullptr;
  // Not self-freeing: AjouterExtension takes the count from 0 to 1 and back to 0, which would
  // destroy a self-freeing object that nobody references.
  auto* possede = Creer<TObjetPrincipal>(&objetsDetruits, false);
  EXPECT_EQ(objetsDetruits, 1);
  ASSERT_TRUE(possede->AjouterExtension(IRouge::IID, Creer<TExtensionRouge>(&extensionsDetruites)));
  ASSERT_TRUE(possede->AjouterExtension(IVert::IID, Creer<TExtensionVerte>(&extensionsDetruites)));
  // Attached extensions hold no reference on their object; otherwise the two would keep each other
  // alive.
  EXPECT_EQ(possede->RefCount(), 0);
  possede->Free();
  EXPECT_EQ(objetsDetruits, 2);
  EXPECT_EQ(extensionsDetruites, 2);
}

}  // namespace
}  // namespace orvane
