/*
 * Checks the rules of the meta-information catalogue, whose entries are found by GUID, by class
 * descriptor or by name without regard to case. Each case of the first test gets a list of its
 * own. The second test works on the application-wide singleton, which finalisation empties and
 * whose critical section is shared between threads.
 */
#include "serialisation/metadata/liste_meta_info.h"

#include "serialisation/metadata/instanciateur.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

namespace orvane {
namespace {

// Forms with TDescendant a short hierarchy for following parent links. The macro gives each class
// a descriptor and a registered name, but no factory.
class TAncetre : public TObjetInterfacable {
  OV_CLASSE_DECRITE(TAncetre, TObjetInterfacable, "TANCETRE")
};
class TDescendant : public TAncetre {
  OV_CLASSE_DECRITE(TDescendant, TAncetre, "TDESCENDANT")
};
// Another class registered under TAncetre's name.
class THomonyme : public TObjetInterfacable {
  OV_CLASSE_DECRITE(THomonyme, TObjetInterfacable, "TANCETRE")
};

constexpr TGUID kG1 = TGUID::Parse("{7D3E9A10-2B4C-4D5E-8F60-71829304A001}");
constexpr TGUID kG2 = TGUID::Parse("{7D3E9A10-2B4C-4D5E-8F60-71829304A002}");

// Compares objects rather than pointers: two interfaces of one object may have different
// addresses, whereas asking both for IInterface gives comparable ones. Two null references do not
// count as the same, so a failed lookup cannot pass for a match.
bool Meme(const IPtr<IMetaInfo>& a, const IPtr<IMetaInfo>& b) {
  return a && b && Interroger<IInterface>(a).get() == Interroger<IInterface>(b).get();
}
template <class I>
IPtr<IMetaInfo> CommeMetaInfo(const IPtr<I>& m) {
  return Interroger<IMetaInfo>(m);
}

TEST(TListeMetaInfo, Regles) {
  struct Cas {
    const char* nom;
    std::function<void(TListeMetaInfo&)> verifier;
  };
  const std::vector<Cas> cas = {
      {"un nom se trouve quelle que soit sa casse",
       [](TListeMetaInfo& l) {
         IPtr<IMetaInfo> m = l.GetMetaInfo(kG1, u"Boolean"_qs);
         EXPECT_TRUE(Meme(l.GetMetaInfoParNom(u"boolean"_qs), m));
         EXPECT_TRUE(Meme(l.GetMetaInfoParNom(u"BOOLEAN"_qs), m));
         EXPECT_EQ(m->GetNom(), u"Boolean"_qs);  // the name keeps the caller's case
         EXPECT_FALSE(l.GetMetaInfoParNom(u"Bool"_qs));
       }},
      {"un autre nom trouve la meme meta-information",
       [](TListeMetaInfo& l) {
         IPtr<IMetaInfo> m = l.GetMetaInfo(kG1, u"IParametre"_qs, {u"IParametreAncien"_qs});
         EXPECT_TRUE(Meme(l.GetMetaInfoParNom(u"IParametre"_qs), m));
         EXPECT_TRUE(Meme(l.GetMetaInfoParNom(u"iparametreancien"_qs), m));
       }},
      {"deux meta-informations sous un nom: la recherche par nom ne donne rien",
       [](TListeMetaInfo& l) {
         IPtr<IMetaInfo> a = l.GetMetaInfo(kG1, u"DOUBLE"_qs);
         // Main and alternative names share one space: this alternative name clashes with the main
         // name DOUBLE although the case differs.
         l.GetMetaInfo(kG2, u"Autre"_qs, {u"double"_qs});
         EXPECT_FALSE(l.GetMetaInfoParNom(u"Double"_qs));
         // For a GUID already known, the name argument plays no part, so a null one still returns
         // the first entry.
         EXPECT_TRUE(Meme(l.GetMetaInfo(kG1, QString()), a));  // still found by GUID
       }},
      {"un GUID declare deux fois garde la premiere declaration",
       [](TListeMetaInfo& l) {
         IPtr<IMetaInfo> a = l.GetMetaInfo(kG1, u"PREMIER"_qs);
         // The second declaration is dropped as a whole, alternative names included, which is why
         // neither SECOND nor TROISIEME can be found afterwards.
         IPtr<IMetaInfo> b = l.GetMetaInfo(kG1, u"SECOND"_qs, {u"TROISIEME"_qs});
         EXPECT_TRUE(Meme(a, b));
         EXPECT_EQ(b->GetNom(), u"PREMIER"_qs);
         EXPECT_FALSE(l.GetMetaInfoParNom(u"SECOND"_qs));
         EXPECT_FALSE(l.GetMetaInfoParNom(u"TROISIEME"_qs));
       }},
      {"le nom d'une classe est son nom de fil enregistre",
       [](TListeMetaInfo& l) {
         IPtr<IMetaInfoClasse> m = l.GetMetaInfoClasse(DescripteurDe<TDescendant>());
         ASSERT_TRUE(m);
         EXPECT_EQ(m->GetNom(), u"TDESCENDANT"_qs);
         EXPECT_EQ(m->GetClasse(), DescripteurDe<TDescendant>());
         EXPECT_TRUE(Meme(l.GetMetaInfoParNom(u"tdescendant"_qs), CommeMetaInfo(m)));
         EXPECT_FALSE(Interroger<IInstanciateur>(m));  // described, never built by name
       }},
      {"les ancetres sont crees a la demande et reviennent identiques",
       [](TListeMetaInfo& l) {
         IPtr<IMetaInfoClasse> m = l.GetMetaInfoClasse(DescripteurDe<TDescendant>());
         QStringList chaine;
         // Climbs until the parent is null, which happens after TOBJECT, the fourth name in the
         // expected list.
         for (IPtr<IMetaInfoClasse> p = m; p; p = p->GetMetaInfoClasseParent()) chaine << p->GetNom();
         EXPECT_EQ(chaine, (QStringList{u"TDESCENDANT"_qs, u"TANCETRE"_qs, u"TOBJETINTERFACABLE"_qs, u"TOBJECT"_qs}));
         IPtr<IMetaInfoClasse> ancetre = l.GetMetaInfoClasse(DescripteurDe<TAncetre>());
         EXPECT_TRUE(Meme(CommeMetaInfo(ancetre), CommeMetaInfo(m->GetMetaInfoClasseParent())));
         EXPECT_TRUE(Meme(CommeMetaInfo(l.GetMetaInfoClasse(DescripteurDe<TDescendant>())), CommeMetaInfo(m)));
         // Three steps up from TDescendant lead to TObject, which entered the catalogue merely
         // because its descendant was asked for.
         EXPECT_TRUE(
             Meme(l.GetMetaInfoParNom(u"TObject"_qs),
                  CommeMetaInfo(m->GetMetaInfoClasseParent()->GetMetaInfoClasseParent()->GetMetaInfoClasseParent())));
       }},
      {"deux classes sous un nom: chacune la sienne, la recherche par nom ne donne rien",
       [](TListeMetaInfo& l) {
         // Both classes carry the name TANCETRE. Lookup by class goes by the descriptor, so it
         // still tells them apart; lookup by name has two candidates and returns null.
         IPtr<IMetaInfoClasse> a = l.GetMetaInfoClasse(DescripteurDe<TAncetre>());
         IPtr<IMetaInfoClasse> h = l.GetMetaInfoClasse(DescripteurDe<THomonyme>());
         EXPECT_FALSE(Meme(CommeMetaInfo(a), CommeMetaInfo(h)));
         EXPECT_EQ(h->GetClasse(), DescripteurDe<THomonyme>());
         EXPECT_TRUE(Meme(CommeMetaInfo(l.GetMetaInfoClasse(DescripteurDe<THomonyme>())), CommeMetaInfo(h)));
         EXPECT_FALSE(l.GetMetaInfoParNom(u"TANCETRE"_qs));
       }},
      {"une classe nulle n'a pas de meta-information",
       [](TListeMetaInfo& l) { EXPECT_FALSE(l.GetMetaInfoClasse(nullptr)); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new list for each case lets them reuse kG1, kG2 and the class names without clashing.
    TListeMetaInfo liste;
    c.verifier(liste);
  }
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

TEST(TSingletonMetaInfo, FinalisationEtMetaInfoDesMetaInfos) {
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  IPtr<IMetaInfo> m = TSingletonMetaInfo::GetMetaInfo(kG1, u"BOOLEAN"_qs);
  // A meta-information names its own class's meta-information.
  EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(m)->GetMetaInfoClasse()->GetNom(), u"TMETAINFO"_qs);
  IPtr<IMetaInfoClasse> c = TSingletonMetaInfo::GetMetaInfoClasse<TDescendant>();
  EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(c)->GetMetaInfoClasse()->GetNom(), u"TMETAINFOCLASSE"_qs);
  EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(c)->GetMetaInfoClasse()->GetMetaInfoClasseParent()->GetNom(),
            u"TMETAINFO"_qs);
  // Lets go of the old entries before finalisation, so nothing the test holds carries over into
  // the catalogue created afterwards.
  m = nullptr;
  c = nullptr;

  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"BOOLEAN"_qs));  // a new, empty catalogue
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"TDESCENDANT"_qs));

  // The critical section is recursive and shared by the threads.
  int entrees = 0;
  {
    // This thread enters twice, here and through imbriquee, so the other thread has to wait until
    // both levels are left.
    TSectionCritiqueMetaInfo section;
    TSectionCritiqueMetaInfo imbriquee;
    std::thread autre([&entrees] {
      TSectionCritiqueMetaInfo s;
      ++entrees;
    });
    // Holds whatever the scheduling, since the other thread increments only inside the section.
    // The plain int needs no atomic: it is read here under the section and later after the join.
    EXPECT_EQ(entrees, 0);
    // Two exits match the two entries and let the other thread in. After a single exit the section
    // would still be held, and join would wait for ever.
    TSingletonMetaInfo::SortirSectionCritique();
    TSingletonMetaInfo::SortirSectionCritique();
    autre.join();
    // Enters twice again because the destructors of imbriquee and section each leave once at the
    // end of the block.
    TSingletonMetaInfo::EntrerSectionCritique();
    TSingletonMetaInfo::EntrerSectionCritique();
  }
  EXPECT_EQ(entrees, 1);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

}  // namespace
}  // namespace orvane
