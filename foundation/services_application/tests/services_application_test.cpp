/*
 * Runs the registry of main-loop services through a table of scenarios, then checks ownership,
 * stopping, the tracing of dropped exceptions and the entry guard. Witness services write their
 * name in a journal when called, so a whole pass is compared as one list of names. Each scenario
 * gets a fresh bench, which registers its services, and is passed twice, because a change made
 * during the first pass may show only in the second. The registry's lists are shared by the whole
 * process: a test has to leave them empty, or its services would be called in the next one.
 */
#include "foundation/services_application/services_application.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Journal = std::vector<std::string>;

// A service that writes its calls in a journal, then does what it is told.
class TServiceTemoin : public TServiceOrvaneNonReentrant {
 public:
  TServiceTemoin(std::string nom, Journal* journal, std::function<bool()> traitement)
      : nom_(std::move(nom)), journal_(journal), traitement_(std::move(traitement)) {}
  // Shows in the journal the moment the last reference goes; the journal therefore has to outlive
  // the service.
  ~TServiceTemoin() override { journal_->push_back(nom_ + " détruit"); }

  bool Traiter() override {
    // Written before the work is run, so that a call that throws or starts a nested pass is
    // recorded too, and in the order of entry.
    journal_->push_back(nom_);
    return traitement_();
  }

 private:
  std::string nom_;
  Journal* journal_;
  std::function<bool()> traitement_;
};

// The services of one case, by name; they leave the lists with the bench.
class Banc {
 public:
  // The lists hold counted references: without this the services would outlive the bench and later
  // write to a journal that is gone. Enlever answers false for those already taken out, which does
  // not matter here.
  ~Banc() {
    for (auto& [nom, service] : services) TServicesApplication::Enlever(service.get());
  }
  // A new service; by default it answers that nothing more is to be done.
  IServiceOrvane* Service(
      const std::string& nom, std::function<bool()> traitement = [] { return true; }) {
    // A name used twice would replace the bench's reference to the first service.
    IPtr<IServiceOrvane>& s = services[nom];
    s = Creer<TServiceTemoin>(nom, &journal, std::move(traitement));
    return s.get();
  }
  IServiceOrvane* operator[](const std::string& nom) { return services.at(nom).get(); }
  // Adds it activated.
  bool Ajouter(const std::string& nom, TypeDeclenchementServiceOrvane d, TypePrioriteServiceOrvane p) {
    return TServicesApplication::Ajouter((*this)[nom], d, p, true);
  }

  // Declared before the services: members are destroyed in reverse order, so the journal is still
  // there when the destructors of the services write to it.
  Journal journal;
  std::map<std::string, IPtr<IServiceOrvane>> services;
};

// One scenario: how to fill the bench, which trigger to call, and the journal expected from each
// of two passes. The result holds for both passes, except when the first one throws and so has
// none.
struct CasPasse {
  const char* nom;
  std::function<void(Banc&)> preparer;
  TypeDeclenchementServiceOrvane declenchement;
  bool resultat;
  Journal premierePasse;
  Journal secondePasse;
  // The first pass lets an exception of another family out.
  bool autreException = false;
};

const std::vector<CasPasse>& Cas() {
  static const std::vector<CasPasse> cas = {
      {"priorités puis ordre d'ajout, un déclenchement à la fois",
       [](Banc& b) {
         // Registered with the last priority first, to show that priority outweighs the order of
         // adding, which counts only between the two "indifférent" services. "boucle" has the
         // other trigger and stays silent.
         for (const char* n : {"dernier", "indifférent 1", "premier", "indifférent 2", "boucle"}) b.Service(n);
         b.Ajouter("dernier", dsiIdle, psiEnDernier);
         b.Ajouter("indifférent 1", dsiIdle, psiIndifferent);
         b.Ajouter("premier", dsiIdle, psiEnPremier);
         b.Ajouter("indifférent 2", dsiIdle, psiIndifferent);
         b.Ajouter("boucle", dsiBouclePrincApp, psiEnPremier);
       },
       dsiIdle,
       true,
       {"premier", "indifférent 1", "indifférent 2", "dernier"},
       {"premier", "indifférent 1", "indifférent 2", "dernier"}},
      {"un nouvel ajout déplace le service",
       [](Banc& b) {
         b.Service("a");
         b.Service("b");
         b.Service("c");
         // By the numbering trigger × 3 + priority, "a" goes to list 5 and "b" and "c" to list 4.
         // The two later calls answer false and move "a" to list 3 and "c" to list 0, so an idle
         // pass finds "a", then "b".
         EXPECT_TRUE(b.Ajouter("a", dsiIdle, psiEnDernier));
         EXPECT_TRUE(b.Ajouter("b", dsiIdle, psiIndifferent));
         EXPECT_TRUE(b.Ajouter("c", dsiIdle, psiIndifferent));
         EXPECT_FALSE(b.Ajouter("a", dsiIdle, psiEnPremier));
         EXPECT_FALSE(b.Ajouter("c", dsiBouclePrincApp, psiEnPremier));
       },
       dsiIdle,
       true,
       {"a", "b"},
       {"a", "b"}},
      {"inactif : ni entré ni appelé, sa réponse ne compte pas",
       [](Banc& b) {
         // It would answer false if called; the expected result is true, which proves that it was
         // not asked.
         b.Service("inactif", [] { return false; });
         b.Service("actif");
         EXPECT_TRUE(TServicesApplication::Ajouter(b["inactif"], dsiIdle, psiIndifferent, false));
         b.Ajouter("actif", dsiIdle, psiIndifferent);
       },
       dsiIdle,
       true,
       {"actif"},
       {"actif"}},
      {"un service qui a encore à faire : le résultat est faux, les suivants passent",
       [](Banc& b) {
         // The first false settles the result but does not end the pass: "fini" is still called.
         b.Service("encore", [] { return false; });
         b.Service("fini");
         b.Ajouter("encore", dsiBouclePrincApp, psiEnPremier);
         b.Ajouter("fini", dsiBouclePrincApp, psiEnDernier);
       },
       dsiBouclePrincApp,
       false,
       {"encore", "fini"},
       {"encore", "fini"}},
      {"une exception de la famille du système est écartée, le service reste actif",
       [](Banc& b) {
         // The dropped exception counts as true and leaves the service active, hence the same
         // journal and result in both passes.
         b.Service("échec", []() -> bool { throw Exception(u"échec du service"_qs); });
         b.Service("suivant");
         b.Ajouter("échec", dsiIdle, psiEnPremier);
         b.Ajouter("suivant", dsiIdle, psiEnPremier);
       },
       dsiIdle,
       true,
       {"échec", "suivant"},
       {"échec", "suivant"}},
      {"une autre exception sort de la passe",
       [](Banc& b) {
         // The count is shared by the copies of the function and lives as long as they do. The
         // first call throws and cuts the pass short before "suivant"; the second returns true.
         // That "autre" is called again proves that it was left when the exception went through.
         auto fois = std::make_shared<int>(0);
         b.Service("autre", [fois]() -> bool {
           if ((*fois)++ == 0) throw std::runtime_error("autre famille");
           return true;
         });
         b.Service("suivant");
         b.Ajouter("autre", dsiIdle, psiEnPremier);
         b.Ajouter("suivant", dsiIdle, psiEnPremier);
       },
       dsiIdle,
       true,
       {"autre"},
       {"autre", "suivant"},
       true},
      {"un service qui s'enlève pendant sa passe n'est plus appelé ensuite",
       [](Banc& b) {
         // The bench still holds a reference, so the service is not destroyed while its own work
         // is running.
         b.Service("éphémère", [&b] {
           TServicesApplication::Enlever(b["éphémère"]);
           return true;
         });
         b.Service("suivant");
         b.Ajouter("éphémère", dsiIdle, psiIndifferent);
         b.Ajouter("suivant", dsiIdle, psiIndifferent);
       },
       dsiIdle,
       true,
       {"éphémère", "suivant"},
       {"suivant"}},
      {"un service enlevé d'une liste déjà copiée est encore appelé une fois",
       [](Banc& b) {
         // Both services are in list 4, copied before "a" runs: "b" is still called from the copy,
         // then is missing from the second pass.
         b.Service("a", [&b] {
           TServicesApplication::Enlever(b["b"]);
           return true;
         });
         b.Service("b");
         b.Ajouter("a", dsiIdle, psiIndifferent);
         b.Ajouter("b", dsiIdle, psiIndifferent);
       },
       dsiIdle,
       true,
       {"a", "b"},
       {"a"}},
      {"un service enlevé d'une priorité suivante ne l'est plus",
       [](Banc& b) {
         // "a" is in list 3 and "c" in list 5, which is copied only after "a" has run: "c" is
         // already gone.
         b.Service("a", [&b] {
           TServicesApplication::Enlever(b["c"]);
           return true;
         });
         b.Service("c");
         b.Ajouter("a", dsiIdle, psiEnPremier);
         b.Ajouter("c", dsiIdle, psiEnDernier);
       },
       dsiIdle,
       true,
       {"a"},
       {"a"}},
      {"un ajout pendant la passe compte dès la priorité suivante",
       [](Banc& b) {
         b.Service("même priorité");
         b.Service("priorité suivante");
         // In the first pass list 4 was copied with "a" alone, so "même priorité" has to wait,
         // while list 5 is copied later and already holds "priorité suivante". In the second pass
         // both are registered again, which moves them without doubling them.
         b.Service("a", [&b] {
           TServicesApplication::Ajouter(b["même priorité"], dsiIdle, psiIndifferent, true);
           TServicesApplication::Ajouter(b["priorité suivante"], dsiIdle, psiEnDernier, true);
           return true;
         });
         b.Ajouter("a", dsiIdle, psiIndifferent);
       },
       dsiIdle,
       true,
       {"a", "priorité suivante"},
       {"a", "même priorité", "priorité suivante"}},
      {"un service qui relance une passe n'y est pas appelé de nouveau",
       [](Banc& b) {
         // The outer call has taken the entry counter to 1, so the nested pass skips "relance" and
         // calls "suivant", whose false gives "imbriquée : encore". The outer pass then goes on
         // and calls "suivant" a second time.
         b.Service("relance", [&b] {
           b.journal.push_back(TServicesApplication::Invoquer(dsiIdle) ? "imbriquée : fini" : "imbriquée : encore");
           return true;
         });
         b.Service("suivant", [] { return false; });
         b.Ajouter("relance", dsiIdle, psiIndifferent);
         b.Ajouter("suivant", dsiIdle, psiIndifferent);
       },
       dsiIdle,
       false,
       {"relance", "suivant", "imbriquée : encore", "suivant"},
       {"relance", "suivant", "imbriquée : encore", "suivant"}},
  };
  return cas;
}

TEST(TServicesApplication, EnregistrementsEtPasses) {
  // No service at all: nothing more to do.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  for (const CasPasse& c : Cas()) {
    SCOPED_TRACE(c.nom);
    // A new bench for each scenario; its destructor empties the lists before the next one begins.
    Banc banc;
    c.preparer(banc);
    if (c.autreException) {
      EXPECT_THROW(TServicesApplication::Invoquer(c.declenchement), std::runtime_error);
    } else {
      EXPECT_EQ(TServicesApplication::Invoquer(c.declenchement), c.resultat);
    }
    EXPECT_EQ(banc.journal, c.premierePasse);
    // Cleared so that the second pass is compared on its own.
    banc.journal.clear();
    EXPECT_EQ(TServicesApplication::Invoquer(c.declenchement), c.resultat);
    EXPECT_EQ(banc.journal, c.secondePasse);
    // Every service was left, whatever happened in it.
    for (auto& [nom, service] : banc.services) {
      // The counter is not part of the interface, hence the cast; the bench creates no other class
      // of service. A counter left at 1 would refuse the service for good.
      EXPECT_EQ(static_cast<TServiceTemoin*>(service.get())->EntreesEnCours(), 0) << nom;
    }
  }
}

TEST(TServicesApplication, LesListesTiennentLesServicesEnVie) {
  Journal journal;
  IServiceOrvane* seul = nullptr;
  {
    IPtr<IServiceOrvane> s = Creer<TServiceTemoin>("seul", &journal, [] { return true; });
    // A bare pointer that holds no reference: after the block it is valid only because a list
    // keeps the service.
    seul = s.get();
    EXPECT_FALSE(TServicesApplication::Enlever(seul));
    EXPECT_TRUE(TServicesApplication::Ajouter(seul, dsiIdle, psiIndifferent, true));
    // False because it is already registered; it moves from list 4 to list 5, and the single call
    // below shows that it did not stay in both.
    EXPECT_FALSE(TServicesApplication::Ajouter(seul, dsiIdle, psiEnDernier, true));
  }
  // One list holds it, and calls it once.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal, (Journal{"seul"}));
  // Taken out, its last reference goes.
  EXPECT_TRUE(TServicesApplication::Enlever(seul));
  EXPECT_EQ(journal.back(), "seul détruit");
  journal.clear();
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(journal.empty());
  // A null service is refused with false by both calls.
  EXPECT_FALSE(TServicesApplication::Ajouter(nullptr, dsiIdle, psiIndifferent, true));
  EXPECT_FALSE(TServicesApplication::Enlever(nullptr));
}

TEST(TServicesApplication, ArreterDesactiveEtVide) {
  Banc banc;
  banc.Service("a");
  banc.Service("b");
  // Lists 5 and 0, to show that stopping covers both triggers. The bench's own references let the
  // services be read after the lists have dropped theirs.
  banc.Ajouter("a", dsiIdle, psiEnDernier);
  banc.Ajouter("b", dsiBouclePrincApp, psiEnPremier);
  TServicesApplication::Arreter();
  EXPECT_FALSE(banc["a"]->GetActif());
  EXPECT_FALSE(banc["b"]->GetActif());
  // Nothing left to call, nothing left to take out.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(banc.journal.empty());
  EXPECT_FALSE(TServicesApplication::Enlever(banc["a"]));
  EXPECT_FALSE(TServicesApplication::Enlever(banc["b"]));
}

TEST(TServicesApplication, ExceptionEcarteeTracee) {
  // Static because the message handler is a plain function pointer: its lambda can capture
  // nothing. For the same reason the list is cleared at the start.
  static QStringList messages;
  messages.clear();
  const QtMessageHandler precedent =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext& contexte, const QString& message) {
        // Other categories are ignored, so an unrelated message cannot upset the comparison.
        if (QLatin1String(contexte.category) == QLatin1String("orvane.services.application")) messages.append(message);
      });
  // The base class is named once: the word "Exception" alone.
  struct Cas {
    std::function<bool()> echec;
    const char16_t* ligne;
  };
  const Cas cas[] = {
      {[]() -> bool { throw EAbort(u"arrêt demandé"_qs); },
       u"Exception EAbort ignorée dans un service de la boucle principale : arrêt demandé"},
      {[]() -> bool { throw Exception(u"accès refusé"_qs); },
       u"Exception ignorée dans un service de la boucle principale : accès refusé"},
  };
  for (const Cas& c : cas) {
    messages.clear();
    Banc banc;
    banc.Service("échec", c.echec);
    banc.Ajouter("échec", dsiIdle, psiIndifferent);
    EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
    EXPECT_EQ(messages, QStringList{QString::fromUtf16(c.ligne)});
  }
  // The handler is process-wide: the previous one is put back for the tests that follow.
  qInstallMessageHandler(precedent);
}

TEST(TServiceOrvaneNonReentrant, InactifALaCreationEtEntreeUnique) {
  Journal journal;
  IPtr<TServiceTemoin> s = Creer<TServiceTemoin>("compteur", &journal, [] { return true; });
  EXPECT_FALSE(s->GetActif());
  s->SetActif(true);
  EXPECT_TRUE(s->GetActif());
  EXPECT_TRUE(s->Entrer());
  // Refused without touching the counter, which stays at 1: a single Sortir is enough to make the
  // service enterable again.
  EXPECT_FALSE(s->Entrer());
  EXPECT_EQ(s->EntreesEnCours(), 1);
  s->Sortir();
  EXPECT_EQ(s->EntreesEnCours(), 0);
  EXPECT_TRUE(s->Entrer());
  s->Sortir();
  EXPECT_TRUE(Interroger<IServiceOrvane>(static_cast<IServiceOrvane*>(s.get())));
}

}  // namespace
}  // namespace orvane
