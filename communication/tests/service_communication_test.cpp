#include "communication/canaux/service_communication.h"

#include "testing/service_communication_essai.h"
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_application/services_application.h"
#include "testing/paire_sockets_essai.h"
#include "testing/point_dattache_essai.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::Journal;
using test::TAbonneServiceEssai;
using test::TPointDAttacheEssai;

QByteArray Trame(QByteArray charge) {
  EncapsulerMessage(charge);
  return charge;
}

std::string Texte(const TexteRessource& texte) { return texte.Charger().toStdString(); }

// The lines of the journal from the first that starts with debut.
Journal Depuis(const Journal& journal, const std::string& debut) {
  for (size_t i = 0; i < journal.size(); ++i) {
    if (journal[i].rfind(debut, 0) == 0)
      return Journal(journal.begin() + static_cast<std::ptrdiff_t>(i), journal.end());
  }
  return {};
}

class ServiceCommunicationTest : public test::ServiceEssai {
 protected:
  ServiceCommunicationTest() { Creer(attente.get()); }
  ~ServiceCommunicationTest() override { Detruire(); }

  // A new pair each time: the end point closes the socket it was given.
  void Creer(IAttente* attenteService) {
    paireCourante = std::make_unique<test::PaireSockets>();
    point = orvane::Creer<TPointDAttacheEssai>(std::vector<int>{paire().local});
    pointDAttache = point;
    objet = orvane::Creer<TServiceCommunication>(pointDAttache.get(), attenteService, true);
    service = objet;
    TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, false);
    service->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(abonne.get()), false);
  }
  void Detruire() {
    if (!service) return;
    service->SetActif(false);
    TServicesApplication::Enlever(service.get());
    service = nullptr;
  }
  // Starts and waits for the channel.
  TCanal Ouvrir() {
    service->SetActif(true);
    EXPECT_TRUE(AttendreQue([&] { return !abonne->canaux.empty(); }));
    return abonne->canaux.empty() ? CanalAucun : abonne->canaux.front();
  }

  // A second service of this thread on the peer's end of the pair, started.
  struct Autre {
    IPtr<IPointDAttacheCanauxCommunication> point;
    TServiceCommunication* objet;
    IPtr<IServiceCommunication> service;
    IPtr<TAbonneServiceEssai> abonne;
    TCanal canal = CanalAucun;
    void Arreter() {
      service->SetActif(false);
      TServicesApplication::Enlever(service.get());
    }
  };
  Autre OuvrirAutre() {
    Autre autre;
    // The other end point closes the peer's end itself.
    autre.point = orvane::Creer<TPointDAttacheEssai>(std::vector<int>{std::exchange(paire().pair, -1)});
    autre.objet = orvane::Creer<TServiceCommunication>(autre.point.get(), attente.get(), true);
    autre.service = autre.objet;
    autre.abonne = orvane::Creer<TAbonneServiceEssai>();
    TServicesApplication::Ajouter(autre.service.get(), dsiIdle, psiIndifferent, false);
    autre.service->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(autre.abonne.get()),
                                                   false);
    autre.service->SetActif(true);
    EXPECT_TRUE(AttendreQue([&] { return !autre.abonne->canaux.empty(); }));
    if (!autre.abonne->canaux.empty()) autre.canal = autre.abonne->canaux.front();
    return autre;
  }
  // Rounds debut to fin - 1 of a question and its answer, each delivered by
  // the receiver's next pass.
  void Echanger(TCanal canal, Autre& autre, int debut, int fin) {
    for (int tour = debut; tour < fin; ++tour) {
      QByteArray question = "question " + QByteArray::number(tour);
      QByteArray reponse = "réponse " + QByteArray::number(tour);
      service->DemanderEnvoiDonnees(canal, question, 0);
      autre.objet->Traiter();
      ASSERT_EQ(autre.abonne->recus.size(), static_cast<size_t>(tour + 1));
      EXPECT_EQ(autre.abonne->recus.back(), question);
      autre.service->DemanderEnvoiDonnees(autre.canal, reponse, 0);
      objet->Traiter();
      ASSERT_EQ(abonne->recus.size(), static_cast<size_t>(tour + 1));
      EXPECT_EQ(abonne->recus.back(), reponse);
    }
  }
  // The threads of this process, and the times these ones slept.
  static std::set<QString> Threads() {
    const QStringList noms = QDir(u"/proc/self/task"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return {noms.begin(), noms.end()};
  }
  static int64_t Commutations(const std::set<QString>& threads) {
    int64_t total = 0;
    for (const QString& t : threads) {
      QFile etat(u"/proc/self/task/%1/status"_qs.arg(t));
      if (!etat.open(QIODevice::ReadOnly)) continue;
      for (const QByteArray& ligne : etat.readAll().split('\n'))
        if (ligne.startsWith("voluntary_ctxt_switches:")) total += ligne.mid(24).trimmed().toLongLong();
    }
    return total;
  }
  // This thread's two services exchange once, entreDeux runs, then the
  // exchanges from round debut to 50: in dormis, the times the two
  // services' threads slept during those.
  void DormisPendantLesEchanges(int debut, const std::function<void(TCanal, Autre&)>& entreDeux, int64_t& dormis) {
    // A thread started first: a runtime's own thread that comes with the
    // process's first one (a sanitizer's) is then counted in avant.
    std::thread([] {}).join();
    const std::set<QString> avant = Threads();
    const TCanal canal = Ouvrir();
    Autre autre = OuvrirAutre();
    // Stopped however the exchanges end.
    const struct Arret {
      Autre& autre;
      ~Arret() { autre.Arreter(); }
    } arret{autre};
    std::set<QString> leurs;
    for (const QString& t : Threads())
      if (!avant.contains(t)) leurs.insert(t);
    ASSERT_EQ(leurs.size(), 2u);
    Echanger(canal, autre, 0, 1);
    entreDeux(canal, autre);
    if (::testing::Test::HasFatalFailure()) return;
    const int64_t depart = Commutations(leurs);
    Echanger(canal, autre, debut, 50);
    dormis = Commutations(leurs) - depart;
  }

  test::PaireSockets& paire() { return *paireCourante; }

  std::unique_ptr<test::PaireSockets> paireCourante;
  TPointDAttacheEssai* point = nullptr;
  IPtr<IPointDAttacheCanauxCommunication> pointDAttache;
  TServiceCommunication* objet = nullptr;
  IPtr<IServiceCommunication> service;
  IPtr<TAbonneServiceEssai> abonne{orvane::Creer<TAbonneServiceEssai>()};
};

TEST_F(ServiceCommunicationTest, CarriesMessagesBothWaysAndStopsAfterTheLastEvents) {
  const TCanal canal = Ouvrir();
  EXPECT_TRUE(service->GetActif());
  EXPECT_EQ(abonne->journal.front(), "initialisation");

  paire().Ecrire(Trame("bonjour") + Trame("encore"));
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("réception encore"); }));

  QByteArray envoi = "salut";
  service->DemanderEnvoiDonnees(canal, envoi, 7);
  EXPECT_EQ(envoi, "salut");
  EXPECT_EQ(paire().Lire(16 + 5), Trame("salut"));
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("envoi 7"); }));

  service->SetActif(false);
  EXPECT_FALSE(service->GetActif());
  EXPECT_EQ(abonne->journal, (Journal{"initialisation", "ouverture", "réception bonjour", "réception encore", "envoi 7",
                                      "fermeture", "arrêt 1"}));
  // Nothing happens on a second stop, and the condition left the list.
  service->SetActif(false);
  EXPECT_EQ(abonne->journal.size(), 7u);
  EXPECT_EQ(service->GetInvocateurAbonnes()->NombreAbonnes(), 1);
}

// Whom an event reaches is decided event by event: a subscriber added or
// removed by an event gets or misses the following ones.
TEST_F(ServiceCommunicationTest, SubscribersChangedByAnEventGetOrMissTheNextOnes) {
  Ouvrir();
  const IPtr<TAbonneServiceEssai> second = orvane::Creer<TAbonneServiceEssai>();
  IInvocateurMultiple* abonnes = service->GetInvocateurAbonnes().get();
  abonne->script = [&](const std::string& evenement) {
    if (evenement == "réception" && abonne->recus.back() == "un")
      abonnes->Abonner(static_cast<IAbonneServiceCommunication*>(second.get()), false);
  };
  second->script = [&](const std::string& evenement) {
    if (evenement == "réception" && second->recus.back() == "deux")
      abonnes->Desabonner(static_cast<IAbonneServiceCommunication*>(abonne.get()));
  };
  paire().Ecrire(Trame("un") + Trame("deux") + Trame("trois"));
  ASSERT_TRUE(AttendreQue([&] { return second->A("réception trois"); }));
  EXPECT_EQ(abonne->recus, (std::vector<QByteArray>{"un", "deux"}));
  EXPECT_EQ(second->recus, (std::vector<QByteArray>{"deux", "trois"}));
  abonnes->Desabonner(static_cast<IAbonneServiceCommunication*>(second.get()));
  abonnes->Abonner(static_cast<IAbonneServiceCommunication*>(abonne.get()), false);
  abonne->script = nullptr;
}

TEST_F(ServiceCommunicationTest, AWriteRequestedWithoutThreadRaisesAndABroadcastArrivesAtOnce) {
  QByteArray octets = "perdu";
  try {
    service->DemanderEnvoiDonnees(3, octets, 1);
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toStdString(), Texte(SCanalCommunicationClos));
  }
  service->DemanderFermetureCanal(3, u"raison"_qs);
  service->DemanderArret(true);
  IPtr<IInterface> parametre(orvane::Creer<TAbonneServiceEssai>());
  service->DemanderDiffusionParametre(3, parametre.get());
  EXPECT_EQ(abonne->journal, Journal{"diffusion"});
  EXPECT_FALSE(service->GetActif());
}

TEST_F(ServiceCommunicationTest, APeerClosingEndsTheRunAndTheServiceCanStartAgain) {
  Ouvrir();
  paire().FermerPair();
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  EXPECT_FALSE(service->GetActif());
  EXPECT_EQ(Depuis(abonne->journal, "fermeture"), (Journal{"fermeture", "arrêt 1"}));
  // A new run on the same end point: it has nothing more to hand out.
  service->SetActif(true);
  EXPECT_TRUE(AttendreQue([&] { return abonne->journal.back() == "arrêt 1" && abonne->journal.size() > 5; }));
}

TEST_F(ServiceCommunicationTest, AStopFromInsideAnEventGivesTwoCounts) {
  Ouvrir();
  abonne->script = [&](const std::string& evenement) {
    if (evenement == "réception") service->SetActif(false);
  };
  paire().Ecrire(Trame("stop"));
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  EXPECT_EQ(Depuis(abonne->journal, "réception"), (Journal{"réception stop", "fermeture", "arrêt 2", "arrêt 1"}));
  EXPECT_FALSE(service->GetActif());
}

TEST_F(ServiceCommunicationTest, RequestsLeftAfterTheThreadEndedAreCancelled) {
  const TCanal canal = Ouvrir();
  paire().FermerPair();
  // The main thread may hold the channels' watch: its loop runs while the
  // thread ends, the service kept out of it so that the end stays unseen.
  TServicesApplication::Enlever(service.get());
  const bool fini = AttendreQue([&] { return objet->Thread()->Finished(); });
  TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, false);
  ASSERT_TRUE(fini);
  QByteArray a = "a";
  QByteArray b = "b";
  service->DemanderEnvoiDonnees(canal, a, 5);
  service->DemanderEnvoiDonnees(canal, b, 0);
  IPtr<IInterface> parametre(orvane::Creer<TAbonneServiceEssai>());
  service->DemanderDiffusionParametre(canal, parametre.get());
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  EXPECT_EQ(Depuis(abonne->journal, "fermeture"),
            (Journal{"fermeture", "erreur c " + Texte(SCommunicationInterrompue), "diffusion", "arrêt 1"}));
}

TEST_F(ServiceCommunicationTest, ABurstOfWritesLeavesInOrder) {
  const TCanal canal = Ouvrir();
  QByteArray attendu;
  for (int i = 1; i <= 100; ++i) {
    QByteArray message = "m" + QByteArray::number(i);
    attendu += Trame(message);
    service->DemanderEnvoiDonnees(canal, message, i);
  }
  EXPECT_EQ(paire().Lire(attendu.size()), attendu);
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("envoi 100"); }));
  Journal envois;
  for (const std::string& ligne : abonne->journal) {
    if (ligne.rfind("envoi", 0) == 0) envois.push_back(ligne);
  }
  ASSERT_EQ(envois.size(), 100u);
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(envois[static_cast<size_t>(i - 1)], "envoi " + std::to_string(i));
}

// Writes started on the calling thread while the loop sleeps, mixed with
// requests that the thread takes: the bytes leave in the order asked, one
// write larger than the socket buffers stays pending and the thread
// finishes it, and every write is reported once, in order.
TEST_F(ServiceCommunicationTest, WritesStartedByTheCallerKeepTheirOrderAndALargeOneIsFinished) {
  const TCanal canal = Ouvrir();
  QByteArray attendu;
  const auto envoyer = [&](QByteArray message, int32_t id) {
    attendu += Trame(message);
    service->DemanderEnvoiDonnees(canal, message, id);
  };
  // Crosses to the communication thread: counted from both threads.
  const IPtr<IInterface> parametre(static_cast<IPrmDiffusionServiceCommunication*>(
      new TPrmDiffusionServiceCommunication(TGUID{}, TGUID{}, 0, 0, QByteArray())));
  for (int tour = 0; tour < 20; ++tour) {
    envoyer("petit" + QByteArray::number(tour), 3 * tour + 1);
    envoyer(QByteArray(tour == 10 ? 4 << 20 : 100 + tour, static_cast<char>('a' + tour)), 3 * tour + 2);
    service->DemanderDiffusionParametre(canal, parametre.get());
    envoyer("fin" + QByteArray::number(tour), 3 * tour + 3);
  }
  // A write left unfinished fails the read after this delay instead of blocking it.
  const timeval delai{10, 0};
  ASSERT_EQ(::setsockopt(paire().pair, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai), 0);
  EXPECT_TRUE(paire().Lire(attendu.size()) == attendu);
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("envoi 60"); }));
  Journal envois;
  Journal attendus;
  size_t diffusions = 0;
  for (const std::string& ligne : abonne->journal) {
    if (ligne.rfind("envoi", 0) == 0) envois.push_back(ligne);
    if (ligne == "diffusion") ++diffusions;
  }
  for (int i = 1; i <= 60; ++i) attendus.push_back("envoi " + std::to_string(i));
  EXPECT_EQ(envois, attendus);
  EXPECT_EQ(diffusions, 20u);
}

// Two services of this thread joined by one socket pair, as a client and a
// server in one process: what one writes, the other's next pass delivers at
// once (read on this thread when its own thread has not taken it yet), in
// both directions and in order.
TEST_F(ServiceCommunicationTest, WhatAnotherServiceOfThisThreadWroteIsDeliveredByTheNextPass) {
  const TCanal canal = Ouvrir();
  Autre autre = OuvrirAutre();
  Echanger(canal, autre, 0, 50);
  autre.Arreter();
}

// Once each has written, such an exchange wakes neither service's thread:
// the writes that left at once gave this thread the watch of the channels.
TEST_F(ServiceCommunicationTest, AnExchangeBetweenThisThreadsServicesWakesNeitherOfTheirThreads) {
  int64_t dormis = 0;
  DormisPendantLesEchanges(
      1, [](TCanal, Autre&) {}, dormis);
  EXPECT_LT(dormis, 10);
}

// A request that the service's thread ran in between leaves the writes that
// follow leaving at once again: the exchange after it wakes neither thread.
TEST_F(ServiceCommunicationTest, AfterARequestTheThreadRanWritesLeaveFromThisThreadAgain) {
  int64_t dormis = 0;
  DormisPendantLesEchanges(
      2,
      [&](TCanal canal, Autre& autre) {
        const IPtr<IInterface> parametre(static_cast<IPrmDiffusionServiceCommunication*>(
            new TPrmDiffusionServiceCommunication(TGUID{}, TGUID{}, 0, 0, QByteArray())));
        service->DemanderDiffusionParametre(canal, parametre.get());
        ASSERT_TRUE(AttendreQue([&] { return abonne->A("diffusion"); }));
        Echanger(canal, autre, 1, 2);
      },
      dormis);
  EXPECT_LT(dormis, 10);
}

// A peer on another thread echoes every frame while this thread sleeps in
// its loop, watching the channel itself: each answer comes once, whole and
// in order, small ones and ones larger than the socket buffers (whose
// writes wait for room on the service's thread) alike.
TEST_F(ServiceCommunicationTest, AnswersThatComeWhileThisThreadSleepsArriveWholeAndInOrder) {
  const TCanal canal = Ouvrir();
  const int pair = paire().pair;
  std::thread echo([pair] {
    QByteArray recus;
    QByteArray message;
    uint32_t prochaineLecture = kTailleLectureMessage;
    bool incorrecte = false;
    char tampon[65536];
    for (;;) {
      const ssize_t n = ::read(pair, tampon, sizeof tampon);
      if (n <= 0) return;
      recus.append(tampon, n);
      while (ExtraireMessage(recus, prochaineLecture, message, incorrecte)) {
        const QByteArray trame = Trame(message);
        for (qsizetype ecrits = 0; ecrits < trame.size();) {
          const ssize_t e = ::write(pair, trame.constData() + ecrits, static_cast<size_t>(trame.size() - ecrits));
          if (e <= 0) return;
          ecrits += e;
        }
      }
      if (incorrecte) return;
    }
  });
  const std::vector<qsizetype> tailles{0, 1, 100, 16383, 16384, 70000, 3 << 20, 5, 1 << 20, 7};
  for (size_t i = 0; i < tailles.size(); ++i) {
    QByteArray question(tailles[i], static_cast<char>('a' + i));
    if (!question.isEmpty()) question[0] = static_cast<char>('0' + i);
    const QByteArray attendue = question;
    service->DemanderEnvoiDonnees(canal, question, static_cast<int32_t>(i + 1));
    ASSERT_TRUE(AttendreQue([&] { return abonne->recus.size() > i; })) << i;
    EXPECT_TRUE(abonne->recus[i] == attendue) << i;
  }
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("envoi " + std::to_string(tailles.size())); }));
  EXPECT_EQ(abonne->recus.size(), tailles.size());
  Journal envois;
  Journal attendus;
  for (const std::string& ligne : abonne->journal) {
    if (ligne.rfind("envoi", 0) == 0) envois.push_back(ligne);
  }
  for (size_t i = 1; i <= tailles.size(); ++i) attendus.push_back("envoi " + std::to_string(i));
  EXPECT_EQ(envois, attendus);
  service->SetActif(false);
  echo.join();
  EXPECT_EQ(abonne->journal.back(), "arrêt 1");
}

TEST_F(ServiceCommunicationTest, AStopForcesTheChannelsClosedAfterItsGrace) {
  const TCanal canal = Ouvrir();
  // More than the socket buffers hold: the peer never reads, the write stays pending.
  QByteArray gros(32 << 20, 'x');
  service->DemanderEnvoiDonnees(canal, gros, 9);
  const auto debut = std::chrono::steady_clock::now();
  service->SetActif(false);
  const auto duree = std::chrono::steady_clock::now() - debut;
  EXPECT_GE(duree, std::chrono::milliseconds(kDelaiArretServiceCommunication - 100));
  EXPECT_FALSE(service->GetActif());
  EXPECT_EQ(Depuis(abonne->journal, "fermeture"), (Journal{"fermeture", "arrêt 1"}));
  EXPECT_FALSE(abonne->A("envoi 9"));
}

TEST_F(ServiceCommunicationTest, AnEndPointThatCannotInitialiseFailsTheStart) {
  point->codeInitialiser = ENOENT;
  const std::string texte = TexteErreurSysteme(SCommunicationImpossible, ENOENT, {}).toStdString();
  try {
    service->SetActif(true);
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toStdString(), texte);
  }
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  EXPECT_EQ(abonne->journal, (Journal{"erreur - " + texte, "arrêt 1"}));
  EXPECT_FALSE(service->GetActif());
}

TEST_F(ServiceCommunicationTest, AStartWhileTheApplicationStopsFails) {
  Detruire();
  IPtr<TAttenteApplicationSansFenetre> arret(orvane::Creer<TAttenteApplicationSansFenetre>());
  arret->SignalerArretApplication();
  Creer(arret.get());
  try {
    service->SetActif(true);
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toStdString(), Texte(SArretApplicationEnCours));
  }
  // The thread goes on until it is stopped.
  EXPECT_TRUE(service->GetActif());
  Detruire();
}

// An end point whose description raises: the thread ends with that exception.
class TPointDAttacheQuiLeve : public TPointDAttacheEssai {
 public:
  using TPointDAttacheEssai::TPointDAttacheEssai;
  bool DescriptionCanal(TCanal, QString&) override { throw Exception(u"boum"_qs); }
};

TEST_F(ServiceCommunicationTest, AThreadEndedByAnExceptionReportsItBeforeTheStop) {
  Detruire();
  paireCourante = std::make_unique<test::PaireSockets>();
  pointDAttache =
      IPtr<IPointDAttacheCanauxCommunication>(orvane::Creer<TPointDAttacheQuiLeve>(std::vector<int>{paire().local}));
  service = CreerServiceCommunication(pointDAttache.get(), attente.get(), true);
  TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, false);
  service->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(abonne.get()), false);
  service->SetActif(true);
  ASSERT_TRUE(AttendreQue([&] { return abonne->A("arrêt 1"); }));
  EXPECT_EQ(abonne->journal, (Journal{"initialisation", "fermeture", "erreur - boum", "arrêt 1"}));
  EXPECT_FALSE(service->GetActif());
}

// The wait condition of SetActif, on a clock of the test's own.
struct CasCondition {
  const char* nom;
  bool activation;
  std::function<void(TConditionAttenteActivationServiceCommunication&, int64_t& horloge)> evenements;
  bool arretDemande;
  bool fini;
  std::string erreur;
};

class ConditionActivationTest : public testing::TestWithParam<CasCondition> {};

TEST_P(ConditionActivationTest, FinishesAndRecordsAsTheStartOrStopRequires) {
  const CasCondition& cas = GetParam();
  int64_t horloge = 1000;
  IPtr<TConditionAttenteActivationServiceCommunication> condition(
      Creer<TConditionAttenteActivationServiceCommunication>(cas.activation, [&] { return horloge; }));
  cas.evenements(*condition, horloge);
  EXPECT_EQ(condition->EstAtteinte(cas.arretDemande, false), cas.fini);
  EXPECT_EQ(condition->TexteErreur().toStdString(), cas.erreur);
  if (cas.erreur.empty()) {
    EXPECT_NO_THROW(condition->RaiserErreur());
  } else {
    EXPECT_THROW(condition->RaiserErreur(), Exception);
  }
}

using C = TConditionAttenteActivationServiceCommunication;

INSTANTIATE_TEST_SUITE_P(
    Cas, ConditionActivationTest,
    testing::Values(CasCondition{"DemarrageInitialise", true, [](C& c, int64_t&) { c.TraiterFinInitialisation(); },
                                 false, true, ""},
                    CasCondition{"DemarrageSansRien", true, [](C&, int64_t&) {}, false, false, ""},
                    CasCondition{"ArretAvantInitialisation", true, [](C& c, int64_t&) { c.TraiterArret(1); }, false,
                                 true, Texte(SEchecOuvertureCanalCommunication)},
                    CasCondition{"ArretImbrique", true, [](C& c, int64_t&) { c.TraiterArret(2); }, false, true, ""},
                    CasCondition{"ErreursEnLignes", true,
                                 [](C& c, int64_t&) {
                                   c.TraiterErreur(CanalAucun, u"un"_qs);
                                   c.TraiterErreur(CanalAucun, u"deux"_qs);
                                   c.TraiterArret(1);
                                 },
                                 false, true, "un\r\ndeux"},
                    CasCondition{"ErreurApresInitialisation", true,
                                 [](C& c, int64_t&) {
                                   c.TraiterFinInitialisation();
                                   c.TraiterErreur(CanalAucun, u"tard"_qs);
                                 },
                                 false, true, ""},
                    CasCondition{"DemarrageEtApplicationArretee", true, [](C&, int64_t&) {}, true, true,
                                 Texte(SArretApplicationEnCours)},
                    CasCondition{"ArretEtApplicationArretee", false, [](C&, int64_t&) {}, true, false, ""},
                    CasCondition{"ArretTermine", false,
                                 [](C& c, int64_t&) {
                                   c.TraiterFinInitialisation();
                                   c.TraiterErreur(CanalAucun, u"ignorée"_qs);
                                   c.TraiterArret(1);
                                 },
                                 false, true, ""},
                    CasCondition{"DelaiDepasse", false,
                                 [](C& c, int64_t& h) {
                                   c.SetDelai(3000);
                                   h += 3001;
                                 },
                                 false, true, Texte(SDelaiOuvertureCanalDepasse)},
                    CasCondition{"DelaiPasEncore", false,
                                 [](C& c, int64_t& h) {
                                   c.SetDelai(3000);
                                   h += 3000;
                                 },
                                 false, false, ""},
                    CasCondition{"DelaiEfface", false,
                                 [](C& c, int64_t& h) {
                                   c.SetDelai(3000);
                                   c.SetDelai(0);
                                   h += 100000;
                                 },
                                 false, false, ""}),
    [](const testing::TestParamInfo<CasCondition>& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace orvane
