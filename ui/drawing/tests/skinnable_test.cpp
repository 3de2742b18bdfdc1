#include "ui/drawing/skin/skinnable.h"

#include <QFrame>

#include <memory>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A skinnable container that counts its initialisations.
class TConteneur : public QFrame, public TDelegationSkinnable {
 public:
  explicit TConteneur(QWidget* parent = nullptr) : QFrame(parent), TDelegationSkinnable(this) {
    SetOnInitialiseSkinData([this](TOvSkinData* data) {
      ++Initialisations;
      Derniere = data;
    });
  }
  ~TConteneur() override { MarquerDestruction(); }
  int32_t Initialisations = 0;
  TOvSkinData* Derniere = nullptr;
};

TEST(Skinnable, PropagationATraversLesWidgetsOrdinaires) {
  TOvSkinData a;
  TOvSkinData b;
  TConteneur racine;
  auto* plat = new QWidget(&racine);
  auto* sousPlat = new QWidget(plat);
  auto* c1 = new TConteneur(sousPlat);
  auto* c2 = new TConteneur(c1);
  auto* c3 = new TConteneur(plat);
  auto* fenetre = new TConteneur(&racine);
  fenetre->setWindowFlag(Qt::Window);

  racine.SetOvSkinData(&a);
  for (TConteneur* c : {&racine, c1, c2, c3}) {
    EXPECT_EQ(c->GetOvSkinData(), &a);
    EXPECT_EQ(c->Initialisations, 1);
  }
  // A window inside is another tree.
  EXPECT_EQ(fenetre->GetOvSkinData(), nullptr);
  // The same value again changes nothing.
  racine.SetOvSkinData(&a);
  EXPECT_EQ(c2->Initialisations, 1);
  // A child skinned apart stops the walk only through its own spread.
  c1->SetOvSkinData(&b);
  EXPECT_EQ(c2->GetOvSkinData(), &b);
  EXPECT_EQ(c3->GetOvSkinData(), &a);

  // Reset without the children: the field only.
  racine.ResetSkinData(false);
  EXPECT_FALSE(racine.IsInitialized());
  EXPECT_EQ(c3->GetOvSkinData(), &a);
  // Reset with the children: nil everywhere, no handler for nil.
  racine.SetOvSkinData(&a);
  racine.ResetSkinData(true);
  for (TConteneur* c : {&racine, c1, c2, c3}) EXPECT_EQ(c->GetOvSkinData(), nullptr);
  EXPECT_EQ(c3->Initialisations, 1);
  // c2 was given a, b, then a again.
  EXPECT_EQ(c2->Initialisations, 3);
  EXPECT_EQ(c2->Derniere, &a);
}

TEST(Skinnable, RechercheDansLesAncetres) {
  TOvSkinData a;
  TConteneur racine;
  auto* plat = new QWidget(&racine);
  // A tree without an initialised ancestor: nothing found.
  auto cadre = std::make_unique<TConteneur>();
  EXPECT_FALSE(cadre->Skinnable().Init());
  cadre->setParent(plat);
  EXPECT_FALSE(cadre->Skinnable().InitSiNecessaire());
  // Given a parent later, under an initialised container.
  cadre->setParent(nullptr);
  racine.SetOvSkinData(&a);
  EXPECT_EQ(cadre->GetOvSkinData(), nullptr);
  cadre->setParent(plat);
  EXPECT_TRUE(cadre->Skinnable().InitSiNecessaire());
  EXPECT_EQ(cadre->GetOvSkinData(), &a);
  TOvSkinData* trouve = nullptr;
  EXPECT_TRUE(TOutilSkinnable::TrouverSkinData(plat, trouve));
  EXPECT_EQ(trouve, &a);
  // Not past a window.
  TConteneur fenetre(&racine);
  fenetre.setWindowFlag(Qt::Window);
  EXPECT_FALSE(TOutilSkinnable::TrouverSkinData(&fenetre, trouve));
  EXPECT_EQ(trouve, nullptr);
  EXPECT_FALSE(TOvCustomSkinnable::IsInitialized(nullptr));
  // While designing a holder counts as initialised.
  TConteneur concu;
  concu.setProperty("EnConception", true);
  EXPECT_TRUE(concu.IsInitialized());
  (void)cadre.release();
}

TEST(Skinnable, InterfaceSansComptage) {
  TConteneur c;
  IPtr<ISkinnable> s = Interroger<ISkinnable>(static_cast<ISkinnable*>(&c));
  ASSERT_TRUE(s);
  s->SetUseSkinFont(false);
  EXPECT_FALSE(c.GetUseSkinFont());
  EXPECT_TRUE(c.GetOnInitialiseSkinData());
  s = nullptr;  // the widget stays
  EXPECT_EQ(SkinnableDe(&c), static_cast<ISkinnable*>(&c));
  QWidget plat;
  EXPECT_EQ(SkinnableDe(&plat), nullptr);
}

}  // namespace
}  // namespace orvane
