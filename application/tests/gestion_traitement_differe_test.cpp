/*
 * Checks the queue of deferred jobs, which keeps two lists, one served on idle and one by the main
 * loop. A turn of a list asks the jobs their state over a snapshot, drops those that give up, runs
 * the first that is ready and leaves the waiting ones; an exception is offered to the job
 * concerned. Scripted jobs and a shared journal record this order, with turns driven by hand,
 * through TServicesApplication or by a real Qt loop. Menu items are clicked at once or turned into
 * jobs of the same queue.
 */
#include "application/boucle/gestion_traitement_differe.h"

#include "application/boucle/condition_attente_boucle_principale.h"
#include "application/tests/item_menu_essai.h"
#include "foundation/systeme/attente_application.h"
#include "testing/memoire_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::TItemMenuEssai;
using Journal = std::vector<std::string>;

// How a job of the tests answers GetEtatExecution: one of the states, the
// base answer, an exception, or the terminated flag set then waiting.
enum class Question { Pret, Attente, Abandon, Base, Leve, Termine };
enum class Execution { Normal, Leve, LeveAbort, LeveStd };
// What GererException answers when offered an exception, or that it throws in turn.
enum class Gestion { Vrai, Faux, Leve };

// The defaults make a job that is ready, succeeds and declines exceptions, so scenarios name only
// what departs from that.
struct Job {
  std::string nom;
  Question question = Question::Pret;
  Execution execution = Execution::Normal;
  Gestion gestion = Gestion::Faux;
};

// A scripted job that writes what the queue does with it: "A?" asked,
// "A!" run, "A:gere(question)" or "A:gere(execution)" offered an exception.
class TTraitementEssai : public TTraitementDiffere {
 public:
  TTraitementEssai(Job job, Journal& journal, const QString& identifiant = QString())
      : TTraitementDiffere(identifiant), job_(std::move(job)), journal_(journal) {}

  TypeEtatTraitementDiffere GetEtatExecution(bool terminee) override {
    journal_.push_back(job_.nom + "?");
    switch (job_.question) {
      case Question::Pret: return etdPret;
      case Question::Attente: return etdEnAttente;
      case Question::Abandon: return etdAbandon;
      case Question::Base: return TTraitementDiffere::GetEtatExecution(terminee);
      case Question::Leve: throw Exception(u"question"_qs);
      // Sets the flag in the middle of a turn, so the jobs asked after this one must already see
      // it.
      case Question::Termine: SignalerApplicationTerminee(); return etdEnAttente;
    }
    return etdPret;
  }
  bool Executer() override {
    journal_.push_back(job_.nom + "!");
    if (avant) avant();
    switch (job_.execution) {
      case Execution::Normal: return true;
      case Execution::Leve: throw Exception(u"exécution"_qs);
      // Abort raises a silent exception, so control does not fall into the next case.
      case Execution::LeveAbort: Abort();
      // Not an Exception, yet the queue must still offer it to GererException, which takes one, so
      // it has to be converted.
      case Execution::LeveStd: throw std::runtime_error("exécution");
    }
    return true;
  }
  bool GererException(bool pendantExecution, const Exception&) override {
    journal_.push_back(job_.nom + (pendantExecution ? ":gere(execution)" : ":gere(question)"));
    if (job_.gestion == Gestion::Leve) throw Exception(u"gestion"_qs);
    return job_.gestion == Gestion::Vrai;
  }

  // Runs inside Executer, after the journal entry and before the scripted outcome; tests use it to
  // re-enter or feed the queue while a job is running.
  std::function<void()> avant;

 private:
  Job job_;
  Journal& journal_;
};

class GestionTraitementDiffere : public testing::Test {
 protected:
  // Returns a reference of the caller's own, so a test can still set avant or read the job after
  // queueing it.
  IPtr<TTraitementEssai> Ajouter(const Job& job, bool bouclePrincipale = true, const QString& identifiant = QString()) {
    IPtr<TTraitementEssai> t(Creer<TTraitementEssai>(job, journal_, identifiant));
    EXPECT_TRUE(queue_->AjouterTraitement(t.get(), bouclePrincipale));
    return t;
  }
  // One turn of a list's service, as the loop calls it: "vrai", "faux" or
  // "leve" when an exception comes out.
  std::string Tour(bool bouclePrincipale = true) {
    journal_.push_back("|");
    IServiceOrvane* service = queue_->Service(bouclePrincipale);
    // A refused entry leaves before the guard exists, so Sortir is called only after an Entrer
    // that succeeded.
    if (!service->Entrer()) return "refuse";
    // Sortir must follow on each way out, an exception included, to pair with the Entrer above.
    struct Sortie {
      IServiceOrvane* s;
      ~Sortie() { s->Sortir(); }
    } sortie{service};
    try {
      // False means that a job ran and others are still queued; true that the list is empty or
      // nothing in it could run.
      return service->Traiter() ? "vrai" : "faux";
    } catch (const Exception&) {
      return "leve";
    }
  }

  IPtr<TGestionTraitementDiffere> queue_ = Creer<TGestionTraitementDiffere>();
  Journal journal_;
};

struct Scenario {
  const char* nom;
  std::vector<Job> jobs;
  std::vector<std::string> tours;  // each turn's result
  Journal journal;                 // "|" opens each turn
  int restants;
};

// Asking stops at the first ready job: with A waiting and B and C ready, turn one writes A? B? B!
// and does not ask C, turn two writes A? C? C!, and A alone remains. A job that gives up, or that
// throws when asked or run, leaves the list whatever its handler answers. A question's exception
// that is not taken in charge ends the turn and comes out of it, while one from execution does not
// come out.
const Scenario kScenarios[] = {
    {"ListeVide", {}, {"vrai"}, {"|"}, 0},
    {"DeuxPretsUnParTour", {{"A"}, {"B"}}, {"faux", "vrai", "vrai"}, {"|", "A?", "A!", "|", "B?", "B!", "|"}, 0},
    {"UneAttenteNeRetientPasLesSuivants",
     {{"A", Question::Attente}, {"B"}, {"C"}},
     {"faux", "faux", "vrai"},
     {"|", "A?", "B?", "B!", "|", "A?", "C?", "C!", "|", "A?"},
     1},
    {"LAbandonEstRetireSansExecution",
     {{"A", Question::Abandon}, {"B", Question::Attente}},
     {"vrai", "vrai"},
     {"|", "A?", "B?", "|", "B?"},
     1},
    {"QuestionLeveeEtPriseEnCharge",
     {{"A", Question::Leve, Execution::Normal, Gestion::Vrai}, {"B"}},
     {"vrai"},
     {"|", "A?", "A:gere(question)", "B?", "B!"},
     0},
    {"QuestionLeveeNonPriseEnChargeFinitLeTour",
     {{"A", Question::Leve, Execution::Normal, Gestion::Faux}, {"B"}},
     {"leve", "vrai"},
     {"|", "A?", "A:gere(question)", "|", "B?", "B!"},
     0},
    {"QuestionLeveeEtGestionLevee",
     {{"A", Question::Leve, Execution::Normal, Gestion::Leve}, {"B"}},
     {"leve", "vrai"},
     {"|", "A?", "A:gere(question)", "|", "B?", "B!"},
     0},
    {"ExecutionLeveeOfferteEtAbandonnee",
     {{"A", Question::Pret, Execution::Leve}, {"B"}},
     {"faux", "vrai"},
     {"|", "A?", "A!", "A:gere(execution)", "|", "B?", "B!"},
     0},
    {"ExecutionLeveeGestionLevee",
     {{"A", Question::Pret, Execution::Leve, Gestion::Leve}},
     {"vrai"},
     {"|", "A?", "A!", "A:gere(execution)"},
     0},
    {"AbortSilencieux", {{"A", Question::Pret, Execution::LeveAbort}}, {"vrai"}, {"|", "A?", "A!"}, 0},
    {"ExceptionStandardOfferte",
     {{"A", Question::Pret, Execution::LeveStd, Gestion::Vrai}},
     {"vrai"},
     {"|", "A?", "A!", "A:gere(execution)"},
     0},
    {"ReponseDeBaseAvantLaFin", {{"A", Question::Base}}, {"vrai"}, {"|", "A?", "A!"}, 0},
    {"LIndicateurDeFinEstLuPourChaqueTraitement",
     {{"A", Question::Termine}, {"B", Question::Base}, {"C", Question::Base}},
     {"vrai", "vrai"},
     {"|", "A?", "B?", "C?", "|", "A?"},
     1},
};

// Found by GoogleTest through argument-dependent lookup, so failures show the scenario's name and
// not its raw bytes.
void PrintTo(const Scenario& s, std::ostream* sortie) { *sortie << s.nom; }

class ScenariosFile : public GestionTraitementDiffere, public testing::WithParamInterface<Scenario> {};

TEST_P(ScenariosFile, TraitementsParTour) {
  const Scenario& s = GetParam();
  for (const Job& job : s.jobs) Ajouter(job);
  std::vector<std::string> tours;
  for (size_t i = 0; i < s.tours.size(); ++i) tours.push_back(Tour());
  EXPECT_EQ(tours, s.tours);
  EXPECT_EQ(journal_, s.journal);
  EXPECT_EQ(queue_->Nombre(true), s.restants);
  EXPECT_EQ(queue_->ExisteTraitementEnAttente(), s.restants > 0);
  // The timer runs exactly while a job is queued.
  EXPECT_EQ(queue_->ReveilActif(), s.restants > 0);
}

// GoogleTest requires these names to be unique and made of letters, digits and underscores, which
// binds the nom of a new scenario.
INSTANTIATE_TEST_SUITE_P(GestionTraitementDiffere, ScenariosFile, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.nom); });

TEST_F(GestionTraitementDiffere, LesDeuxListesSontServiesChacuneParSonService) {
  EXPECT_FALSE(queue_->ReveilActif());
  Ajouter({"idle"}, false);
  Ajouter({"boucle"}, true);
  EXPECT_TRUE(queue_->ReveilActif());
  EXPECT_EQ(queue_->Nombre(false), 1);
  EXPECT_EQ(queue_->Nombre(true), 1);
  // Through the main-loop services, as the loop calls them.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal_, (Journal{"idle?", "idle!"}));
  // The idle list is empty now, but the main-loop job still needs the timer.
  EXPECT_TRUE(queue_->ReveilActif());
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  EXPECT_EQ(journal_, (Journal{"idle?", "idle!", "boucle?", "boucle!"}));
  EXPECT_FALSE(queue_->ReveilActif());
}

TEST_F(GestionTraitementDiffere, UnTraitementEnCoursNeLaissePasDemarrerUnSecondDeSaListe) {
  IPtr<TTraitementEssai> premier = Ajouter({"A"});
  Ajouter({"B"});
  // In the other list, so it may run while A is still running.
  Ajouter({"I"}, false);
  // A nested loop inside the job: both triggers are invoked.
  premier->avant = [&] {
    TServicesApplication::Invoquer(dsiBouclePrincApp);
    TServicesApplication::Invoquer(dsiIdle);
  };
  // False because B is still queued: the nested call for the same list was refused without asking
  // it.
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  EXPECT_EQ(journal_, (Journal{"A?", "A!", "I?", "I!"}));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  EXPECT_EQ(journal_.back(), "B!");
}

TEST_F(GestionTraitementDiffere, UnTraitementAjouteEnCoursPasseAUnTourSuivant) {
  IPtr<TTraitementEssai> premier = Ajouter({"A"});
  // B is already queued when A's turn gives its answer, which is therefore "faux", but B is left
  // for the next turn.
  premier->avant = [&] { Ajouter({"B"}); };
  EXPECT_EQ(Tour(), "faux");
  EXPECT_EQ(Tour(), "vrai");
  EXPECT_EQ(journal_, (Journal{"|", "A?", "A!", "|", "B?", "B!"}));
}

TEST_F(GestionTraitementDiffere, ViderAbandonneToutSansExecuter) {
  Ajouter({"A"});
  Ajouter({"B"}, false);
  // A plain method is queued through an adapter job, so Vider must drop it like the others.
  EXPECT_TRUE(queue_->AjouterMethode(TMethodeDifferee{TCibleGardee(), [&] { journal_.push_back("methode"); }}, true));
  queue_->Vider();
  EXPECT_FALSE(queue_->ExisteTraitementEnAttente());
  EXPECT_FALSE(queue_->ReveilActif());
  EXPECT_EQ(Tour(true), "vrai");
  EXPECT_EQ(Tour(false), "vrai");
  EXPECT_EQ(journal_, (Journal{"|", "|"}));
}

// A job whose question empties the queue, then waits.
class TVideur : public TTraitementEssai {
 public:
  // Holds the queue by plain pointer: the queue holds the job, and a counted reference back would
  // keep both alive.
  TVideur(IGestionTraitementDiffere* queue, Journal& journal)
      : TTraitementEssai(Job{"V", Question::Attente}, journal), queue_(queue) {}
  TypeEtatTraitementDiffere GetEtatExecution(bool terminee) override {
    // Empties the list while the turn is going through it; the snapshot's references keep this job
    // alive until its answer is given.
    queue_->Vider();
    return TTraitementEssai::GetEtatExecution(terminee);
  }

 private:
  IGestionTraitementDiffere* queue_;
};

TEST_F(GestionTraitementDiffere, UnTraitementRetireParViderPendantLesQuestionsNEstPasExecute) {
  queue_->AjouterTraitement(Creer<TVideur>(queue_.get(), journal_), true);
  Ajouter({"B"});
  // B is asked from the snapshot and ready, but no longer queued.
  EXPECT_EQ(Tour(), "vrai");
  EXPECT_EQ(journal_, (Journal{"|", "V?", "B?"}));
  EXPECT_FALSE(queue_->ExisteTraitementEnAttente());
  EXPECT_FALSE(queue_->ReveilActif());
}

TEST_F(GestionTraitementDiffere, EstEnAttenteComparaisonExacte) {
  Ajouter({"A", Question::Attente}, false, u"IdTraitementDiffActualisationBarre"_qs);
  EXPECT_TRUE(queue_->EstEnAttente(u"IdTraitementDiffActualisationBarre"_qs));
  EXPECT_FALSE(queue_->EstEnAttente(u"idtraitementdiffactualisationbarre"_qs));
  // The only job queued has a name, so an empty identifier matches nothing yet.
  EXPECT_FALSE(queue_->EstEnAttente(QString()));
  // An adapter job is anonymous.
  queue_->AjouterMethode(TMethodeDifferee{TCibleGardee(), [] {}}, true);
  EXPECT_TRUE(queue_->EstEnAttente(QString()));
  EXPECT_FALSE(queue_->EstEnAttente(u"Autre"_qs));
}

TEST_F(GestionTraitementDiffere, EstEnAttenteCherchePrioritairementDansLaBouclePrincipale) {
  // Each job writes when its identifier is asked.
  struct TIdentifie : TTraitementDiffere {
    TIdentifie(QString id, Journal& j) : TTraitementDiffere(std::move(id)), journal(j) {}
    QString GetIdentifiant() override {
      journal.push_back(TTraitementDiffere::GetIdentifiant().toStdString());
      return TTraitementDiffere::GetIdentifiant();
    }
    bool Executer() override { return true; }
    Journal& journal;
  };
  // The idle job goes in first, so finding boucle first in the journal comes from the search order
  // and not from insertion.
  queue_->AjouterTraitement(Creer<TIdentifie>(u"idle"_qs, journal_), false);
  queue_->AjouterTraitement(Creer<TIdentifie>(u"boucle"_qs, journal_), true);
  EXPECT_TRUE(queue_->EstEnAttente(u"idle"_qs));
  EXPECT_EQ(journal_, (Journal{"boucle", "idle"}));
}

TEST_F(GestionTraitementDiffere, CreationEtDestructionEnregistrentEtRetirentLesServices) {
  // Kept outside the block, so the job can be examined after its queue is gone.
  IPtr<TTraitementEssai> enAttente;
  {
    IPtr<TGestionTraitementDiffere> autre(Creer<TGestionTraitementDiffere>());
    IServiceOrvane* idle = autre->Service(false);
    EXPECT_TRUE(idle->GetActif());
    // Already registered: adding again answers that it was.
    EXPECT_FALSE(TServicesApplication::Ajouter(idle, dsiIdle, psiEnPremier, true));
    EXPECT_FALSE(TServicesApplication::Ajouter(autre->Service(true), dsiBouclePrincApp, psiEnPremier, true));
    enAttente = Creer<TTraitementEssai>(Job{"A"}, journal_);
    autre->AjouterTraitement(enAttente.get(), true);
    EXPECT_EQ(enAttente->RefCount(), 2);
  }
  // The queue went: its services are out and its jobs released unrun.
  EXPECT_EQ(enAttente->RefCount(), 1);
  // The fixture's queue goes too, so the triggers below have neither queue's services left to
  // call.
  queue_.reset();
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  EXPECT_TRUE(journal_.empty());
}

// --- Menu items ---

class MenusTraitementDiffere : public GestionTraitementDiffere {
 protected:
  // Adds the item under parent, or under the root without one; its click writes the name and the
  // sender received.
  TItemMenuEssai* Item(const QString& nom, TItemMenuEssai* parent = nullptr) {
    TItemMenuEssai* item = (parent ? parent : racine_.get())->Ajouter(Creer<TItemMenuEssai>(nom));
    item->Clic = [this, nom](QObject* emetteur) {
      clics_.append(nom);
      emetteurs_.push_back(emetteur);
    };
    return item;
  }
  // The names registered, each clicked at once.
  QStringList Enregistres(const QStringList& candidats) {
    clics_.clear();
    // An unregistered name is refused and leaves no trace, so the clicks that arrive are the names
    // found.
    for (const QString& nom : candidats) queue_->ExecuterItemMenu(nom, nullptr, true, true);
    return clics_;
  }

  IPtr<TItemMenuEssai> racine_ = Creer<TItemMenuEssai>(u"Racine"_qs);
  QStringList clics_;
  std::vector<QObject*> emetteurs_;
};

// B's own A2 is a duplicate, so the rest of B's level, B3 and its child B31, is skipped, while the
// root's level goes on to the nameless item and D. The nameless item is not registered but its
// child C1 is, and Racine itself is not.
TEST_F(MenusTraitementDiffere, EnregistrerMenuEnProfondeurLePremierDoublonFinitSonNiveau) {
  TItemMenuEssai* a = Item(u"A"_qs);
  Item(u"A1"_qs, a);
  Item(u"A2"_qs, a);
  TItemMenuEssai* b = Item(u"B"_qs);
  Item(u"B1"_qs, b);
  Item(u"A2"_qs, b);  // taken: ends B's level
  TItemMenuEssai* b3 = Item(u"B3"_qs, b);
  Item(u"B31"_qs, b3);
  TItemMenuEssai* sansNom = Item(QString());
  Item(u"C1"_qs, sansNom);
  Item(u"D"_qs);
  queue_->EnregistrerMenu(racine_.get());
  EXPECT_EQ(Enregistres(
                {u"Racine"_qs, u"A"_qs, u"A1"_qs, u"A2"_qs, u"B"_qs, u"B1"_qs, u"B3"_qs, u"B31"_qs, u"C1"_qs, u"D"_qs}),
            (QStringList{u"A"_qs, u"A1"_qs, u"A2"_qs, u"B"_qs, u"B1"_qs, u"C1"_qs, u"D"_qs}));
  // The first of a name stays.
  EXPECT_EQ(emetteurs_[2], &a->Items[1]->Composant);
}

TEST_F(MenusTraitementDiffere, EnregistrerItemMenuLeveSurUnDoublon) {
  queue_->EnregistrerItemMenu(Item(u"A"_qs));
  IPtr<TItemMenuEssai> doublon(Creer<TItemMenuEssai>(u"A"_qs));
  // Registering a single item raises on a name already taken, where EnregistrerMenu quietly ends
  // the level.
  EXPECT_THROW(queue_->EnregistrerItemMenu(doublon.get()), EListError);
  // Case counts.
  IPtr<TItemMenuEssai> minuscule(Creer<TItemMenuEssai>(u"a"_qs));
  EXPECT_NO_THROW(queue_->EnregistrerItemMenu(minuscule.get()));
}

TEST_F(MenusTraitementDiffere, ExecuterItemMenuRefuseSansRienMettreEnFile) {
  TItemMenuEssai* desactive = Item(u"Desactive"_qs);
  desactive->Actif = false;
  Item(u"SansClic"_qs)->Clic = nullptr;
  queue_->EnregistrerMenu(racine_.get());
  for (const QString& nom : {u"Inconnu"_qs, u"Desactive"_qs, u"SansClic"_qs, u"desactive"_qs}) {
    for (bool immediat : {true, false}) {
      SCOPED_TRACE(nom.toStdString() + (immediat ? " immédiat" : " différé"));
      EXPECT_FALSE(queue_->ExecuterItemMenu(nom, nullptr, immediat, true));
    }
  }
  EXPECT_FALSE(queue_->ExisteTraitementEnAttente());
  EXPECT_TRUE(clics_.isEmpty());
}

TEST_F(MenusTraitementDiffere, ExecuterItemMenuImmediatOuDiffere) {
  TItemMenuEssai* ouvrir = Item(u"Ouvrir"_qs);
  TItemMenuEssai* casse = Item(u"Casse"_qs);
  casse->Clic = [](QObject*) { throw Exception(u"échec"_qs); };
  queue_->EnregistrerMenu(racine_.get());
  QObject emetteur;

  // At once, in the caller: a null sender is the item.
  EXPECT_TRUE(queue_->ExecuterItemMenu(u"Ouvrir"_qs, nullptr, true, true));
  EXPECT_TRUE(queue_->ExecuterItemMenu(u"Ouvrir"_qs, &emetteur, true, false));
  // The handler's exception does not reach the caller; the false answer is the only sign of it.
  EXPECT_FALSE(queue_->ExecuterItemMenu(u"Casse"_qs, nullptr, true, true));
  EXPECT_EQ(emetteurs_, (std::vector<QObject*>{&ouvrir->Composant, &emetteur}));
  EXPECT_FALSE(queue_->ExisteTraitementEnAttente());

  // Queued: the enabled state is not looked at again when the job runs.
  EXPECT_TRUE(queue_->ExecuterItemMenu(u"Ouvrir"_qs, nullptr, false, false));
  // Accepted although its handler will throw: a queued call answers only for the queueing.
  EXPECT_TRUE(queue_->ExecuterItemMenu(u"Casse"_qs, nullptr, false, true));
  // The last argument chose the list: false for idle, true for the main loop.
  EXPECT_EQ(queue_->Nombre(false), 1);
  EXPECT_EQ(queue_->Nombre(true), 1);
  ouvrir->Actif = false;
  EXPECT_EQ(Tour(false), "vrai");
  EXPECT_EQ(Tour(true), "vrai");
  // Two clicks at once and one from the queue; Casse has its own handler, which writes nothing.
  EXPECT_EQ(clics_, (QStringList{u"Ouvrir"_qs, u"Ouvrir"_qs, u"Ouvrir"_qs}));
  EXPECT_EQ(emetteurs_.back(), &ouvrir->Composant);
  EXPECT_FALSE(queue_->ExisteTraitementEnAttente());
}

TEST_F(GestionTraitementDiffere, AjouterEvenementLibereLEmetteurApresLeGestionnaire) {
  // Watches the object without owning it, and turns null once it is deleted.
  QPointer<QObject> emetteur = new QObject;
  QObject* recu = nullptr;
  EXPECT_TRUE(queue_->AjouterEvenement(TEvenementNotification{TCibleGardee(),
                                                              [&](QObject* e) {
                                                                recu = e;
                                                                throw Exception(u"échec"_qs);
                                                              }},
                                       emetteur.data(), true, true));
  EXPECT_TRUE(queue_->EstEnAttente(QString()));
  // The handler throws, yet nothing comes out of the turn and the sender is already deleted when
  // it ends.
  EXPECT_EQ(Tour(), "vrai");
  EXPECT_NE(recu, nullptr);
  EXPECT_TRUE(emetteur.isNull());
}

// --- Memory ---

// A job that waits forever and allocates nothing when asked.
class TTraitementEnAttente : public TTraitementDiffere {
 public:
  TypeEtatTraitementDiffere GetEtatExecution(bool) override { return etdEnAttente; }
  bool Executer() override { return true; }
};

TEST_F(GestionTraitementDiffere, UnTourNeTientPasPlusQueLInstantane) {
  // Large enough that even one extra byte per job would exceed the 1024-byte margin below.
  constexpr int kNombre = 10'000;
  for (int i = 0; i < kNombre; ++i) queue_->AjouterTraitement(Creer<TTraitementEnAttente>(), false);
  std::string resultat;
  const int64_t pic = test::PicMemoire([&] { resultat = Tour(false); });
  EXPECT_EQ(resultat, "vrai");
  EXPECT_EQ(queue_->Nombre(false), kNombre);
  // With an 8-byte IPtr the bound is 10000 * 8 + 1024 = 81024 bytes.
  if (test::MesureMemoireDisponible()) {
    // The snapshot (one reference per job) and the turn's mark in the journal.
    EXPECT_LE(pic, static_cast<int64_t>(kNombre * sizeof(IPtr<ITraitementDiffere>)) + 1024);
  }
}

// --- The queue on the main loop ---

// A job that writes the terminated flag it is asked with, waits while it is
// false and gives up once it is true.
class TTraitementJusquALaFin : public TTraitementDiffere {
 public:
  explicit TTraitementJusquALaFin(std::vector<bool>& vus) : vus_(vus) {}
  TypeEtatTraitementDiffere GetEtatExecution(bool terminee) override {
    vus_.push_back(terminee);
    // Waiting keeps the job queued while the loop runs; giving up lets the last pass remove it.
    return terminee ? etdAbandon : etdEnAttente;
  }
  bool Executer() override { return true; }

 private:
  std::vector<bool>& vus_;
};

TEST_F(GestionTraitementDiffere, LesBouclesImbriqueesNeServentQueLaListeIdle) {
  QTimer garde;
  garde.setSingleShot(true);
  // Ends a blocked loop with code 99 after ten seconds, so the check for 0 fails instead of the
  // test hanging.
  QObject::connect(&garde, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  garde.start(10'000);

  std::vector<bool> vusALaFin;
  auto noter = [this](const char* quoi) {
    return TMethodeDifferee{TCibleGardee(), [this, quoi] { journal_.push_back(quoi); }};
  };
  // Queued, so the body starts once the main loop is running and not before
  // ExecuterBouclePrincipale.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        // Queued first but run near the end: neither the local loop nor the wait serves the
        // main-loop list.
        queue_->AjouterMethode(noter("boucle"), true);
        queue_->AjouterMethode(noter("idle dans la boucle locale"), false);
        {
          // Long enough for the main-loop job to run, were it served there.
          QEventLoop locale;
          QTimer::singleShot(100, &locale, [&] { locale.exit(0); });
          locale.exec();
        }
        journal_.push_back("fin de la boucle locale");
        queue_->AjouterMethode(noter("idle dans l'attente"), false);
        IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
        AttendreDelai(attente.get(), 100);
        journal_.push_back("fin de l'attente");
        queue_->AjouterMethode(TMethodeDifferee{TCibleGardee(),
                                                [&] {
                                                  // Runs after the enclosing lambda has returned, so
                                                  // it may use the test's locals and members but none
                                                  // of that lambda's own.
                                                  journal_.push_back("fin");
                                                  // Queued just before the exit, so that a job is
                                                  // there for the pass that follows the loop.
                                                  queue_->AjouterTraitement(Creer<TTraitementJusquALaFin>(vusALaFin),
                                                                            true);
                                                  QCoreApplication::exit(0);
                                                }},
                               true);
      },
      Qt::QueuedConnection);
  EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  EXPECT_EQ(journal_, (Journal{"idle dans la boucle locale", "fin de la boucle locale", "idle dans l'attente",
                               "fin de l'attente", "boucle", "fin"}));
  // The last pass after the loop sees the application terminated.
  ASSERT_FALSE(vusALaFin.empty());
  // Earlier questions may have seen false; only the last one must see true.
  EXPECT_TRUE(vusALaFin.back());
  EXPECT_FALSE(queue_->ExisteTraitementEnAttente());
}

}  // namespace
}  // namespace orvane
