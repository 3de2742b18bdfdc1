/*
 * Checks that a serialisation context finds objects and interfaces by name, turns to its outer
 * context for names it lacks, and releases the interfaces it holds. TTemoin adds one to a counter
 * owned by the test when it is destroyed, which makes the moment of release visible.
 */
#include "serialisation/metadata/contexte_serialisation.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

class TTemoin : public TObjetInterfacable {
 public:
  explicit TTemoin(int* destructions) : TObjetInterfacable(true), destructions_(destructions) {}
  ~TTemoin() override { ++*destructions_; }

 private:
  int* destructions_;
};

void AttendreIntrouvable(const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "trouvé";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Elément introuvable"_qs);
  }
}

TEST(TContexteSerialisation, RechercheDansLeContexteExterieur) {
  int detruits = 0;
  TObject objetExterieur, objetInterieur;
  IPtr<IContexteSerialisation> exterieur = Creer<TContexteSerialisation>();
  exterieur->SetObjetNomme(u"Interlocuteur"_qs, &objetExterieur);
  // The context is the sole holder of this witness, so its destruction marks the moment the
  // context lets go.
  exterieur->SetInterfaceNommee(u"Jeton"_qs, static_cast<IAvecConteneur*>(Creer<TTemoin>(&detruits)));
  IPtr<IContexteSerialisation> interieur = Creer<TContexteSerialisation>(exterieur.get());

  EXPECT_EQ(interieur->GetObjetNomme(u"Interlocuteur"_qs), &objetExterieur);
  EXPECT_TRUE(interieur->GetInterfaceNommee(u"Jeton"_qs));
  interieur->SetObjetNomme(u"Interlocuteur"_qs, &objetInterieur);
  EXPECT_EQ(interieur->GetObjetNomme(u"Interlocuteur"_qs), &objetInterieur);
  // Nil removes the inner name; it does not hide the outer one.
  interieur->SetObjetNomme(u"Interlocuteur"_qs, nullptr);
  interieur->SetInterfaceNommee(u"Jeton"_qs, nullptr);
  EXPECT_EQ(interieur->GetObjetNomme(u"Interlocuteur"_qs), &objetExterieur);
  EXPECT_TRUE(interieur->GetInterfaceNommee(u"Jeton"_qs));

  // Names are matched exactly.
  AttendreIntrouvable([&] { interieur->GetObjetNomme(u"interlocuteur"_qs); });
  AttendreIntrouvable([&] { interieur->GetInterfaceNommee(u"Absent"_qs); });
  // Both output variables start out non-null, so the checks prove that a failed lookup clears
  // them.
  TObject* o = &objetInterieur;
  EXPECT_FALSE(interieur->TryGetObjetNomme(u"Absent"_qs, o));
  EXPECT_EQ(o, nullptr);
  IPtr<IInterface> i = exterieur;
  EXPECT_FALSE(interieur->TryGetInterfaceNommee(u"Absent"_qs, i));
  EXPECT_FALSE(i);

  // The contexts hold the named interfaces and the outer context, not the objects.
  exterieur = nullptr;
  // The inner context still holds the outer one, and the failed lookup has already emptied i.
  // Releasing the inner context therefore frees the whole chain, and the witness with it.
  EXPECT_EQ(detruits, 0);
  interieur = nullptr;
  EXPECT_EQ(detruits, 1);
}

TEST(TContexteSerialisation, RemplacerUneInterfaceRelacheLAncienne) {
  int detruits = 0;
  IPtr<IContexteSerialisation> c = Creer<TContexteSerialisation>();
  c->SetInterfaceNommee(u"Jeton"_qs, static_cast<IAvecConteneur*>(Creer<TTemoin>(&detruits)));
  // Storing under a name already in use drops the first witness at once; the second lives until
  // the context goes.
  c->SetInterfaceNommee(u"Jeton"_qs, static_cast<IAvecConteneur*>(Creer<TTemoin>(&detruits)));
  EXPECT_EQ(detruits, 1);
  c = nullptr;
  EXPECT_EQ(detruits, 2);
}

}  // namespace
}  // namespace orvane
