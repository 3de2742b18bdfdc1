/*
 * Checks how closing the application reaches its subscribers through the global event bus.
 * Components take an invoker for the notification from the bus's manager and subscribe to it;
 * NotifierFermetureApplication then calls the subscribers one after another in subscription order.
 * Under the geiAbandonner policy an exception from one of them ends the round and reaches the
 * caller.
 */
#include "application/evenements/gestion_globale_evenements.h"

#include "contrats/evenements_application_contrat.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace orvane {
namespace {

class TAbonneFermeture : public TObjetInterfacable, public TNotifFermetureApplication {
 public:
  TAbonneFermeture(QString nom, QStringList* journal, bool echouer)
      : TObjetInterfacable(true), nom_(std::move(nom)), journal_(journal), echouer_(echouer) {}
  // Writes the name before failing, so the journal also shows the subscriber that threw.
  void SurFermetureApplication() override {
    journal_->append(nom_);
    if (echouer_) throw Exception(u"refus de "_qs + nom_);
  }

 protected:
  // Tries the notification interface first, then leaves other identifiers to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<TNotifFermetureApplication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString nom_;
  // Belongs to the test and is only borrowed here.
  QStringList* journal_;
  bool echouer_;
};

TEST(GestionGlobaleEvenements, FermetureNotifieeParLeBusDansLOrdreDAbonnement) {
  EXPECT_EQ(IGestionGlobaleEvenements::IID, TGUID::Parse("{B687BBC8-AF2D-44AE-BD9F-EB8D62C33AF0}"));
  IPtr<IGestionGlobaleEvenements> bus(Creer<TGestionGlobaleEvenements>());
  EXPECT_EQ(bus->Gestionnaire()->GestionException(), geiAbandonner);
  // Two components asking for the same event get the same invoker.
  const IPtr<IInvocateurMultiple> parUn = bus->Gestionnaire()->GetInvocateur<TNotifFermetureApplication>();
  const IPtr<IInvocateurMultiple> parAutre = bus->Gestionnaire()->GetInvocateur<TNotifFermetureApplication>();
  ASSERT_TRUE(parUn);
  EXPECT_EQ(parUn, parAutre);

  QStringList journal;
  for (const QString& nom : {u"x"_qs, u"y"_qs})
    parUn->Abonner(static_cast<TNotifFermetureApplication*>(Creer<TAbonneFermeture>(nom, &journal, false)), false);
  NotifierFermetureApplication(bus.get());
  EXPECT_EQ(journal, (QStringList{u"x"_qs, u"y"_qs}));
  NotifierFermetureApplication(nullptr);  // no bus: nothing
}

TEST(GestionGlobaleEvenements, UnAbonneQuiEchoueArreteLesSuivantsEtLExceptionRemonte) {
  IPtr<IGestionGlobaleEvenements> bus(Creer<TGestionGlobaleEvenements>());
  const IPtr<IInvocateurMultiple> inv = bus->Gestionnaire()->GetInvocateur<TNotifFermetureApplication>();
  QStringList journal;
  int i = 0;
  // i++ is read as each subscriber is made, so only the second, y, is told to fail.
  for (const QString& nom : {u"x"_qs, u"y"_qs, u"z"_qs})
    inv->Abonner(static_cast<TNotifFermetureApplication*>(Creer<TAbonneFermeture>(nom, &journal, i++ == 1)), false);
  try {
    NotifierFermetureApplication(bus.get());
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"refus de y"_qs);
  }
  // y is in the journal because it was called; z is not, as the round stopped at y.
  EXPECT_EQ(journal, (QStringList{u"x"_qs, u"y"_qs}));
}

}  // namespace
}  // namespace orvane
