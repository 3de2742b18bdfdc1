/*
 * Checks the periodic refresh service: which registered objects it calls, when, and what an
 * exception from one of them does to the rest. The fixture gives the service a period of 10 s and
 * a clock that the tests move by hand, so no test has to wait. Witness objects write their names
 * in a shared journal, which the tests compare with the expected order of calls. A refresh is set
 * off either by an idle pass through the application's services, which obeys the period, or by a
 * direct call to Actualiser, which does not.
 */
#include "application/boucle/service_orvane_actualisation.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Journal = std::vector<std::string>;

// A refreshable object that writes its refreshes in a journal, then does what it is told.
class TActualisableTemoin : public TObjetInterfacable, public IActualisable {
 public:
  TActualisableTemoin(std::string nom, Journal* journal, std::function<void()> action = {})
      : TObjetInterfacable(true), nom_(std::move(nom)), journal_(journal), action_(std::move(action)) {}
  void Actualiser() override {
    journal_->push_back(nom_);
    // The name is already in the journal when the action runs, so an object that throws still
    // counts as called.
    if (action_) action_();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::string nom_;
  Journal* journal_;
  std::function<void()> action_;
};

class ServiceActualisation : public testing::Test {
 public:
  ServiceActualisation() : service_(Creer<TServiceOrvaneActualisation>(10, [this] { return horloge_; })) {}
  // The service goes first, while the clock, the journal and the objects it was given still exist.
  ~ServiceActualisation() override { service_->Liberer(); }

  // The fixture keeps the reference in objets_ and hands out a bare pointer; a test finds an
  // object again by its order of creation, objets_[0] being the first.
  IActualisable* Objet(const std::string& nom, std::function<void()> action = {}) {
    objets_.emplace_back(Creer<TActualisableTemoin>(nom, &journal_, std::move(action)));
    return objets_.back().get();
  }
  // One idle pass; answers what was refreshed in it.
  Journal Passe() {
    journal_.clear();
    EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
    return journal_;
  }

  // In milliseconds, whereas the period is given in seconds: 10 there is 10'000 here.
  TypeInstantCompteur horloge_ = 1'000'000;
  Journal journal_;
  std::vector<IPtr<IActualisable>> objets_;
  TServiceOrvaneActualisation* service_;
};

TEST_F(ServiceActualisation, UneFoisParPeriodeEtDesLActivation) {
  service_->AjouterActualisable(Objet("périodique"), true);
  service_->AjouterActualisable(Objet("simple"), false);
  // Registered inactive.
  EXPECT_FALSE(service_->GetActif());
  EXPECT_TRUE(Passe().empty());

  struct Etape {
    const char* quoi;
    std::function<void(ServiceActualisation&)> faire;
    Journal attendu;
  };
  const Journal tout = {"périodique", "simple"};
  // The steps build on each other. Activation at 1'000'000 refreshes at once; at 1'009'999 nothing
  // is due, and at 1'010'000 the period is complete. At 1'010'010 switching off and on refreshes
  // without waiting, while at 1'010'020 SetActif(true) on a service already active changes
  // nothing.
  const std::vector<Etape> etapes = {
      {"activation : tout de suite", [](auto& t) { t.service_->SetActif(true); }, tout},
      {"même instant", [](auto&) {}, {}},
      {"9,999 s plus tard", [](auto& t) { t.horloge_ += 9'999; }, {}},
      {"10 s après la précédente", [](auto& t) { t.horloge_ += 1; }, tout},
      {"réactivation : tout de suite",
       [](auto& t) {
         t.horloge_ += 10;
         t.service_->SetActif(false);
         t.service_->SetActif(true);
       },
       tout},
      {"une activation de plus ne relance pas la période",
       [](auto& t) {
         t.horloge_ += 10;
         t.service_->SetActif(true);
       },
       {}},
      {"désactivé",
       [](auto& t) {
         t.horloge_ += 60'000;
         t.service_->SetActif(false);
       },
       {}},
  };
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.quoi);
    e.faire(*this);
    EXPECT_EQ(Passe(), e.attendu);
  }
}

// Actualiser is called directly, so the clock plays no part. The periodic list comes first, then
// the plain one, each in order of registration.
TEST_F(ServiceActualisation, ListesEtExceptions) {
  struct Cas {
    const char* nom;
    bool periodique;
    Journal attendu;
  };
  service_->AjouterActualisable(Objet("p1"), true);
  service_->AjouterActualisable(Objet("p2", [] { throw EAbort(); }), true);
  // Absent from each expected journal, since p2 ends the walk before its turn.
  service_->AjouterActualisable(Objet("p3"), true);
  service_->AjouterActualisable(Objet("s1", [] { throw Exception(u"échec"_qs); }), false);
  service_->AjouterActualisable(Objet("s2"), false);
  // Already there: not added twice.
  service_->AjouterActualisable(objets_[0].get(), true);
  service_->AjouterActualisable(objets_[4].get(), false);
  service_->SetActif(true);
  const std::vector<Cas> cas = {
      // EAbort stops the periodic list only; another exception is dropped.
      {"périodique", true, {"p1", "p2", "s1", "s2"}},
      // A forced refresh of the plain list.
      {"simple", false, {"s1", "s2"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    journal_.clear();
    service_->Actualiser(c.periodique);
    EXPECT_EQ(journal_, c.attendu);
  }
  service_->EnleverActualisable(objets_[0].get(), true);
  service_->EnleverActualisable(objets_[4].get(), true);  // not in that list: nothing
  journal_.clear();
  service_->Actualiser(true);
  // p1 is gone, p2 still cuts off p3, and s2 remains because its removal named the periodic list.
  EXPECT_EQ(journal_, (Journal{"p2", "s1", "s2"}));
  // Inactive: both lists walked, nobody refreshed.
  service_->SetActif(false);
  journal_.clear();
  service_->Actualiser(true);
  EXPECT_TRUE(journal_.empty());
}

// While the periodic list waits (before a login), its objects are not
// called, so their refusals trace nothing; the same exception raised by
// several objects, refresh after refresh, is named once until a refresh
// ends without exception.
TEST_F(ServiceActualisation, LaListePeriodiqueAttendEtUneExceptionEstNommeeUneFois) {
  // Static because a Qt message handler is a plain function pointer, so the lambda cannot capture
  // a local.
  static QStringList traces;
  traces.clear();
  // Messages of other categories are swallowed until the former handler is put back at the end of
  // the test.
  const QtMessageHandler precedent =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext& contexte, const QString& message) {
        if (QLatin1String(contexte.category) == QLatin1String("orvane.application.actualisation"))
          traces.append(message);
      });
  // Both flags are read through references at each call, so a step changes the behaviour by
  // flipping one.
  bool permis = false;
  bool refus = true;
  const auto interdit = [&refus] {
    if (refus) throw Exception(u"L'accès est interdit"_qs);
  };
  service_->AjouterActualisable(Objet("p1", interdit), true);
  service_->AjouterActualisable(Objet("p2", interdit), true);
  service_->AjouterActualisable(Objet("s1"), false);
  service_->PeriodiquesPermis = [&permis] { return permis; };
  service_->SetActif(true);
  const QString ligne = u"Exception ignorée pendant une actualisation : L'accès est interdit"_qs;
  struct Etape {
    const char* quoi;
    std::function<void()> faire;
    Journal appeles;
    QStringList traces;
  };
  // The expected traces are the running total, not those of the step alone. p1 and p2 throw the
  // same text in one refresh, yet one line appears, and the next refresh adds none. The refresh
  // without exception makes the service forget the text, so its return brings the total to two.
  const std::vector<Etape> etapes = {
      {"avant le login", [] {}, {"s1"}, {}},
      {"après le login", [&] { permis = true; }, {"p1", "p2", "s1"}, {ligne}},
      {"la même à la période suivante", [] {}, {"p1", "p2", "s1"}, {ligne}},
      {"une actualisation sans exception", [&] { refus = false; }, {"p1", "p2", "s1"}, {ligne}},
      {"la même revient : nommée de nouveau", [&] { refus = true; }, {"p1", "p2", "s1"}, {ligne, ligne}},
  };
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.quoi);
    e.faire();
    journal_.clear();
    service_->Actualiser(true);
    EXPECT_EQ(journal_, e.appeles);
    EXPECT_EQ(traces, e.traces) << traces.join(u'\n').toStdString();
  }
  qInstallMessageHandler(precedent);
}

TEST_F(ServiceActualisation, RienPendantQuUneListeEstDeroulee) {
  // Static so that the lambda below, which captures nothing, can read it.
  static bool deroulee = true;
  service_->AjouterActualisable(Objet("p"), true);
  service_->SetActif(true);
  // The test is set through a static function, for the class and not for one service, so the
  // former one is kept and put back at the end.
  const TTestListeDerouleeOuverte precedent =
      TServiceOrvaneActualisation::DefinirTestListeDerouleeOuverte([] { return deroulee; });
  EXPECT_TRUE(Passe().empty());
  deroulee = false;
  // A whole period is added so that a refresh is due whether or not the blocked pass counted as
  // one.
  horloge_ += 10'000;
  EXPECT_EQ(Passe(), (Journal{"p"}));
  TServiceOrvaneActualisation::DefinirTestListeDerouleeOuverte(precedent);
}

TEST(TServiceOrvaneActualisation, LibererLeRetireDesServices) {
  Journal journal;
  IPtr<IActualisable> objet(Creer<TActualisableTemoin>("p", &journal));
  auto* service = Creer<TServiceOrvaneActualisation>(10);
  service->AjouterActualisable(objet.get(), true);
  service->SetActif(true);
  // Converted to the interface before Liberer, since the service must not be touched afterwards.
  IServiceOrvane* commeService = service;
  service->Liberer();
  // Gone from the lists (and freed: the leak check would say otherwise).
  EXPECT_FALSE(TServicesApplication::Enlever(commeService));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  // A service just activated refreshes at the first idle pass, so an empty journal shows that the
  // pass no longer reaches it.
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace orvane
