/*
 * Exercises the application-wide wait: the wake-up interval it keeps across nested waits, its
 * behaviour when the application stops or a condition throws, waking from another thread, and the
 * blocking of windows. Conditions are lambdas wrapped in an interface object, and they do the
 * observing, since the interval and the running state can only be read from inside while Attendre
 * is blocking. Nested waits are made by calling Attendre from the outer condition, so the inner
 * one finishes before the outer condition answers.
 */
#include "ui/forms/attentes/attente_application_vcl.h"

#include "foundation/base/exceptions.h"
#include "ui/forms/attentes/desactivateur_fenetres.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace orvane {
namespace {

// Lets a lambda answer the wait's question. Only the stop flag reaches the lambda; the second
// argument is dropped.
class TConditionScript : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TConditionScript(std::function<bool(bool)> reponse)
      : TObjetInterfacable(true), FReponse(std::move(reponse)) {}
  bool EstAtteinte(bool arret, bool) override { return FReponse(arret); }

 protected:
  // Offers the condition interface first, then falls back on what the base class answers.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::function<bool(bool)> FReponse;
};

IPtr<IConditionFinDAttente> Condition(std::function<bool(bool)> reponse) {
  return IPtr<IConditionFinDAttente>(Creer<TConditionScript>(std::move(reponse)));
}

// A wait started from inside another's condition: the interval that each
// level sees, and what the outer one finds again.
TEST(AttenteApplicationVcl, IntervallesDesAttentesImbriquees) {
  // A nested wait can shorten the interval but not lengthen it, and 0 means no timer rather than
  // the shortest one: 200 with 500 inside stays 200, 200 with 0 stays 200, while 0 with 100
  // becomes 100.
  struct Cas {
    const char* nom;
    int64_t exterieur;
    int64_t interieur;
    int64_t pendant;  // seen by the inner condition
  };
  const Cas cas[] = {
      {"sans délai", 200, 0, 200},
      {"plus long", 200, 500, 200},
      {"plus court", 200, 100, 100},
      {"aucune en cours", 0, 100, 100},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
    // No interval is negative here, so a condition that was never asked shows up as -1.
    int64_t exterieur = -1, pendant = -1, apres = -1;
    bool enCours = false;
    const auto interieure = Condition([&](bool) {
      pendant = attente->IntervalleReveil();
      return true;
    });
    // Reads the interval before and after the inner wait, all within a single question of the
    // outer one.
    const auto exterieure = Condition([&](bool) {
      exterieur = attente->IntervalleReveil();
      attente->Attendre(interieure.get(), c.interieur);
      apres = attente->IntervalleReveil();
      enCours = attente->AttenteEnCours();
      return true;
    });
    attente->Attendre(exterieure.get(), c.exterieur);
    EXPECT_EQ(exterieur, c.exterieur);
    EXPECT_EQ(pendant, c.pendant);
    EXPECT_EQ(apres, c.exterieur) << "chaque attente remet ce qu'elle a trouvé";
    EXPECT_TRUE(enCours);
    // Once the outermost wait has returned, no interval and no running wait may be left behind.
    EXPECT_EQ(attente->IntervalleReveil(), 0);
    EXPECT_FALSE(attente->AttenteEnCours());
  }
}

// The application stopping: no timer any more, the condition still asked
// (with the flag) until it ends the wait.
TEST(AttenteApplicationVcl, ArretDeLApplication) {
  IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
  int64_t pendant = -1, apres = -1;
  int questionsAvecArret = 0;
  // Answers yes only when given the stop flag, so a count of 1 means that the first question
  // carrying the flag ended the wait.
  const auto interieure = Condition([&](bool arret) {
    pendant = attente->IntervalleReveil();
    if (arret) ++questionsAvecArret;
    return arret;
  });
  const auto exterieure = Condition([&](bool) {
    // The stop is signalled while the outer wait is running with its interval of 200; the inner
    // wait then asks for 100 and must still see 0.
    attente->SignalerArretApplication();
    attente->Attendre(interieure.get(), 100);
    apres = attente->IntervalleReveil();
    return true;
  });
  attente->Attendre(exterieure.get(), 200);
  EXPECT_EQ(pendant, 0);
  EXPECT_EQ(questionsAvecArret, 1);
  EXPECT_EQ(apres, 0) << "rien n'est remis pendant l'arrêt";
}

TEST(AttenteApplicationVcl, ExceptionDeLaConditionCompteurEtMinuterieRemis) {
  IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
  int64_t apres = -1;
  bool enCours = false;
  // The return type is spelled out because a body that only throws would deduce void, which does
  // not convert to a function returning bool.
  const auto leve = Condition([](bool) -> bool { throw Exception(u"condition"_qs); });
  const auto exterieure = Condition([&](bool) {
    // The exception is caught inside the outer condition, so the outer wait goes on and can show
    // that its 200 replaced the 50 again and that it still counts as running.
    EXPECT_THROW(attente->Attendre(leve.get(), 50), Exception);
    apres = attente->IntervalleReveil();
    enCours = attente->AttenteEnCours();
    return true;
  });
  attente->Attendre(exterieure.get(), 200);
  EXPECT_EQ(apres, 200);
  EXPECT_TRUE(enCours) << "l'attente extérieure seule";
  EXPECT_FALSE(attente->AttenteEnCours());
}

// A worker's Reveiller has the condition asked again at once, without any
// timer; the test's own timer only ends a wait that was never woken.
TEST(AttenteApplicationVcl, ReveilParUnThread) {
  IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
  // Written by the worker and read by the condition on the test's thread, hence atomic. The flag
  // below is only touched on the test's thread, where the timer fires.
  std::atomic<bool> pret{false};
  bool expire = false;
  QTimer garde;
  garde.setSingleShot(true);
  QObject::connect(&garde, &QTimer::timeout, [&] { expire = true; });
  garde.start(10000);
  std::thread travailleur([&] {
    // Set before the wake-up: in the other order the condition could be asked too early and answer
    // no, with no timer to ask it again.
    pret = true;
    attente->Reveiller(nullptr);
  });
  const auto condition = Condition([&](bool) { return pret.load() || expire; });
  attente->Attendre(condition.get(), 0);
  // Joined before the locals that the worker uses go away; destroying a thread that is still
  // joinable would end the program.
  travailleur.join();
  EXPECT_FALSE(expire);
}

TEST(AttenteApplicationVcl, FenetresBloqueesPuisRendues) {
  IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
  QWidget visible, desactivee, cachee;
  visible.show();
  desactivee.show();
  desactivee.setEnabled(false);
  // An opaque list of what this call blocked, to be handed back to ReactiverFenetres. The window
  // already disabled and the hidden one are not blocked.
  void* liste = attente->DesactiverFenetres();
  ASSERT_NE(liste, nullptr);
  EXPECT_TRUE(FenetreBloquee(&visible));
  EXPECT_TRUE(visible.isEnabled()) << "bloquée, pas grisée";
  EXPECT_FALSE(FenetreBloquee(&desactivee));
  EXPECT_FALSE(FenetreBloquee(&cachee));
  {
    // This window is destroyed while the second list still refers to it; giving that list back
    // must cope with the missing window.
    auto* detruite = new QWidget;
    detruite->show();
    void* seconde = attente->DesactiverFenetres();
    EXPECT_NE(seconde, nullptr);
    delete detruite;
    attente->ReactiverFenetres(seconde);
  }
  // The only eligible window is already blocked by the first list, so there is nothing to hand
  // back and the result is null.
  EXPECT_EQ(attente->DesactiverFenetres(), nullptr) << "rien d'autre à bloquer";
  attente->ReactiverFenetres(liste);
  EXPECT_FALSE(FenetreBloquee(&visible));
  EXPECT_FALSE(desactivee.isEnabled()) << "elle l'était avant l'attente";
}

}  // namespace
}  // namespace orvane
