#include "ui/forms/attente_application_vcl.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvane {
namespace {

class TConditionDrapeau : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TConditionDrapeau(bool* drapeau) : TObjetInterfacable(true), FDrapeau(drapeau) {}
  bool EstAtteinte(bool arret, bool) override { return arret || *FDrapeau; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool* FDrapeau;
};

TEST(AttenteApplicationVcl, FenetresDesactiveesPuisReactivees) {
  IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
  QWidget visible, desactivee, cachee;
  visible.show();
  desactivee.show();
  desactivee.setEnabled(false);
  void* liste = attente->DesactiverFenetres();
  ASSERT_NE(liste, nullptr);
  EXPECT_FALSE(visible.isEnabled());
  {
    auto* detruite = new QWidget;
    detruite->show();
    attente->ReactiverFenetres(attente->DesactiverFenetres());  // nothing left enabled: nothing disabled
    delete detruite;
  }
  attente->ReactiverFenetres(liste);
  EXPECT_TRUE(visible.isEnabled());
  EXPECT_FALSE(desactivee.isEnabled()) << "elle l'était avant l'attente";
  EXPECT_TRUE(cachee.isEnabled());
}

TEST(AttenteApplicationVcl, MinuterieDeReveilPuisRemiseEnPlace) {
  IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
  bool fin = false;
  int64_t pendant = -1;
  QTimer::singleShot(20, [&] {
    pendant = attente->IntervalleReveil();
    fin = true;
  });
  IPtr<IConditionFinDAttente> condition(Creer<TConditionDrapeau>(&fin));
  attente->Attendre(condition.get(), 50);
  EXPECT_EQ(pendant, 50);
  EXPECT_EQ(attente->IntervalleReveil(), 0);
}

}  // namespace
}  // namespace orvane
