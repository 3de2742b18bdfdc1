/*
 * Checks the limit on running instances of the application and the messages that instances send
 * each other, using real child processes. The fixture starts an auxiliary program with the same
 * name and version as its own identity, so that parent and child compete for the same places.
 * Children report through a marker file, which the tests wait for before they go on. The last two
 * tests add a receiver, which must be told which messages to let through.
 */
#include "foundation/systeme/instances_application.h"

#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/messages_inter_processus.h"
#include "platform/systeme/lancement_processus.h"
#include "platform/dossiers/socket_controle.h"
#include "testing/information_application_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

namespace orvane {
namespace {

class InstancesApplication : public testing::Test {
 protected:
  // Ends a child, collects it so that no zombie remains, then closes its handle; the first two
  // steps still need the handle open.
  void TearDown() override {
    for (const int h : enfants_) {
      plateforme::TerminerProcessus(h);
      plateforme::RecolterProcessus(h);
      close(h);
    }
  }

  // Objects made here have the same name and so share the same places; a test makes several to act
  // as separate instances.
  IPtr<IGestionInstancesApplication> Nouvelle() {
    return Creer<TGestionInstancesApplication>(identite_.get(), false, 4, u"LOCAL"_qs);
  }

  // Starts the auxiliary program in the mode; its handle.
  int Enfant(const char* mode, int nombre) {
    plateforme::TypeLancement l;
    l.programme = test::ProgrammeAuxiliaire().toStdString();
    // The first argument is the program itself, as argv requires. The name and version repeat
    // those of identite_; a difference would give the child another instance name and it would not
    // count.
    l.arguments = {l.programme, mode, "Console", "1.2.3.4.5", std::to_string(nombre), marqueur_.toStdString()};
    int h = -1;
    EXPECT_TRUE(plateforme::LancerProgramme(l, &h));
    enfants_.push_back(h);
    return h;
  }

  // Empty while the file does not exist yet, so it can be polled.
  QByteArray Marqueur() {
    QFile f(marqueur_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Declared before marqueur_, whose initializer reads this root; members are initialized in order
  // of declaration.
  test::TRacinesTemporaires racines_;
  IPtr<IInformationApplication> identite_ =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{1, 2, 3, 4, 5});
  QString marqueur_ = racines_.Racine() + u"/marqueur.txt"_qs;
  std::vector<int> enfants_;
};

TEST_F(InstancesApplication, NomDesInstances) {
  EXPECT_EQ(Nouvelle()->GetNom(), u"Local\\Console1.2.3.4FRLOCAL"_qs);
  IPtr<IGestionInstancesApplication> globale =
      Creer<TGestionInstancesApplication>(identite_.get(), true, 2, u"DISTANT"_qs);
  // The second argument chooses Global over Local and the third is the number of version parts: 2
  // keeps 1.2 where 4 keeps 1.2.3.4.
  EXPECT_EQ(globale->GetNom(), u"Global\\Console1.2FRDISTANT"_qs);
  EXPECT_NE(Nouvelle()->GetMessage(), 0u);
  // The message follows from the name, so two separate objects agree on it.
  EXPECT_EQ(Nouvelle()->GetMessage(), Nouvelle()->GetMessage());
  EXPECT_NE(globale->GetMessage(), Nouvelle()->GetMessage());
}

TEST_F(InstancesApplication, LimiteEntreProcessus) {
  // A child holds the first place.
  const int enfant = Enfant("-instance", 2);
  // Waits until the child reports its place; otherwise the parent could take the first one and the
  // counts below would be wrong.
  ASSERT_TRUE(test::AttendreQue([&] { return Marqueur() == "1"; }));

  IPtr<IGestionInstancesApplication> deuxieme = Nouvelle();
  // Starts non-empty to show that a successful check clears it.
  QString message = u"x"_qs;
  EXPECT_TRUE(deuxieme->ControlerInstances(2, message, false));
  EXPECT_TRUE(message.isEmpty());
  IPtr<IGestionInstancesApplication> troisieme = Nouvelle();
  // The child and deuxieme hold both places, so a third instance is refused.
  EXPECT_FALSE(troisieme->ControlerInstances(2, message, false));
  EXPECT_EQ(message, u"Cette application ne peut être lancée que 2 fois sur ce poste."_qs);
  EXPECT_FALSE(troisieme->ControlerInstances(1, message, false));
  EXPECT_EQ(message, u"Cette application ne peut être lancée qu'une seule fois sur ce poste."_qs);
  EXPECT_TRUE(troisieme->AutreInstanceLancee(1));

  // The holder's death frees its place, however it ends.
  plateforme::TerminerProcessus(enfant);
  ASSERT_EQ(plateforme::AttendreProcessus(enfant, 10'000), 1);
  // The child held the first place, so with a limit of 1 nobody is left; deuxieme still holds the
  // second, which a limit of 2 finds.
  EXPECT_FALSE(troisieme->AutreInstanceLancee(1));
  EXPECT_TRUE(troisieme->AutreInstanceLancee(2));
  EXPECT_TRUE(troisieme->PrendrePlace(2));
  deuxieme = nullptr;
  // Releasing deuxieme freed the second place. This unnamed object takes it and gives it back at
  // the end of the statement.
  EXPECT_TRUE(Nouvelle()->PrendrePlace(2));
  // With a limit of 1 the first place is the one that counts, and troisieme has held it since the
  // child ended.
  EXPECT_FALSE(Nouvelle()->PrendrePlace(1));
}

TEST_F(InstancesApplication, AvertissementDeLInstanceEnCours) {
  IPtr<IGestionInstancesApplication> premiere = Nouvelle();
  ASSERT_TRUE(premiere->PrendrePlace(1));
  std::vector<std::pair<uint32_t, uint64_t>> recus;
  TRecepteurMessagesInterProcessus recepteur(
      [&](uint32_t message, uint64_t session, uint64_t) { recus.emplace_back(message, session); });
  ASSERT_TRUE(recepteur.Ecoute());
  // Without this permission the receiver would drop the warning, as the next test shows for the
  // stop request.
  AutoriserMessagesInterProcessus(&recepteur, {0, premiere->GetMessage()});

  // A second instance is refused and tells the first one, with its session.
  // The child warns before it writes its outcome: wait for both.
  ASSERT_EQ(plateforme::AttendreProcessus(Enfant("-controler", 1), 10'000), 1);
  ASSERT_TRUE(test::AttendreQue([&] { return !recus.empty(); }));
  // The child writes 0 for the refusal, then the text meant for the user.
  EXPECT_EQ(Marqueur(),
            QByteArray("0\n") + u"Cette application ne peut être lancée qu'une seule fois sur ce poste."_qs.toUtf8());
  ASSERT_EQ(recus.size(), 1u);
  EXPECT_EQ(recus[0].first, premiere->GetMessage());
  EXPECT_EQ(recus[0].second, SessionDuProcessus());
}

TEST_F(InstancesApplication, MessagesNonAutorisesEcartes) {
  const uint32_t arret = MessageWindowsInterProcessus(u"Console"_qs, OIP_ArretDemande);
  // The application name is put in lower case. The child below sends the whole name in lower case
  // and still reaches this message, so case does not matter.
  EXPECT_EQ(arret, plateforme::EnregistrerMessage(u"console#OIP_ArretDemande"_qs));
  int recus = 0;
  TRecepteurMessagesInterProcessus recepteur([&](uint32_t, uint64_t, uint64_t) { ++recus; });
  // Nothing let through: the stop request is dropped.
  plateforme::TypeLancement l;
  l.programme = test::ProgrammeAuxiliaire().toStdString();
  l.arguments = {l.programme, "-diffuser", "console#oip_arretdemande"};
  int h = -1;
  ASSERT_TRUE(plateforme::LancerProgramme(l, &h));
  enfants_.push_back(h);
  ASSERT_EQ(plateforme::AttendreProcessus(h, 10'000), 1);
  // The child has ended, so what it sent is pending; reading it now makes the zero below mean
  // dropped and not merely unread.
  recepteur.Recevoir();
  EXPECT_EQ(recus, 0);
  // Let through, it arrives.
  AutoriserMessagesInterProcessus(&recepteur, {arret});
  h = -1;
  ASSERT_TRUE(plateforme::LancerProgramme(l, &h));
  enfants_.push_back(h);
  EXPECT_TRUE(test::AttendreQue([&] { return recus == 1; }));
}

}  // namespace
}  // namespace orvane
