#include "console/distance/applications_ponctuelles.h"

#include "application/identite/dossiers_donnees.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "foundation/systeme/processus.h"
#include "foundation/systeme/surcharges_repertoires.h"
#include "foundation/values/ligne_de_commande.h"
#include "platform/systeme/lancement_processus.h"
#include "testing/application_essai.h"
#include "testing/information_application_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

// Two copies of the auxiliary program, each in a folder of its own, and
// children started from them that listen for the stop request of their
// own path and end on it or ignore it.
class ApplicationsSoeurs : public testing::Test {
 protected:
  struct Enfant {
    int handle = -1;
    int pid = 0;
  };
  ~ApplicationsSoeurs() override {
    for (Enfant& e : enfants_) {
      plateforme::TerminerProcessus(e.handle);
      plateforme::RecolterProcessus(e.handle);
      close(e.handle);
    }
  }
  static std::string Reel(const QString& chemin) {
    char reel[4096] = {};
    return realpath(chemin.toLocal8Bit().constData(), reel) ? std::string(reel) : std::string();
  }
  // A child of the copy (0 or 1), listening once started.
  Enfant& Lancer(int copie, bool ignorer) {
    const QString pret = racines_.Racine() + u"/pret-"_qs + QString::number(enfants_.size());
    plateforme::TypeLancement l;
    l.programme = Reel(copies_[copie].Chemin());
    l.arguments = {l.programme, "-attendre-arret", ignorer ? "ignorer" : "terminer", pret.toStdString()};
    Enfant e;
    EXPECT_TRUE(plateforme::LancerProgramme(l, &e.handle, &e.pid)) << errno;
    EXPECT_TRUE(test::AttendreQue([&] { return QFile::exists(pret); }));
    enfants_.push_back(e);
    return enfants_.back();
  }
  static bool EnCours(const Enfant& e) { return plateforme::AttendreProcessus(e.handle, 0) == 0; }
  static uint32_t Code(const Enfant& e) {
    EXPECT_EQ(plateforme::AttendreProcessus(e.handle, 10'000), 1);
    bool termine = false;
    uint32_t code = 0;
    EXPECT_TRUE(plateforme::LireCodeSortieProcessus(e.handle, termine, code));
    return code;
  }

  test::TRacinesTemporaires racines_;
  test::TProgrammeInstalle copies_[2] = {test::TProgrammeInstalle(test::ProgrammeAuxiliaire()),
                                         test::TProgrammeInstalle(test::ProgrammeAuxiliaire())};
  std::vector<Enfant> enfants_;
};

// Looking only counts the children of the first copy and leaves every
// child running; the other copy's children are never siblings.
TEST_F(ApplicationsSoeurs, LookingOnlyCountsTheSameProgramFileAndStopsNothing) {
  const std::string premiere = Reel(copies_[0].Chemin());
  EXPECT_EQ(FermerApplicationsSoeurs(QString::fromStdString(premiere), true), 0);
  Lancer(1, false);
  EXPECT_EQ(FermerApplicationsSoeurs(QString::fromStdString(premiere), true), 0);
  Lancer(0, false);
  Lancer(0, true);
  std::vector<TypeApplicationSoeur> fins;
  EXPECT_EQ(FermerApplicationsSoeurs(QString::fromStdString(premiere), true, 200, &fins), 2);
  ASSERT_EQ(fins.size(), 2u);
  for (const TypeApplicationSoeur& f : fins) EXPECT_EQ(f.CodeFin, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (const Enfant& e : enfants_) EXPECT_TRUE(EnCours(e)) << e.pid;
  // The path's case counts.
  EXPECT_EQ(FermerApplicationsSoeurs(QString::fromStdString(premiere).toUpper(), true), 0);
}

// Closing: the child that hears the request ends by itself, the one that
// ignores it is ended after the wait (1460), the other copy's keeps running.
TEST_F(ApplicationsSoeurs, ClosingAsksThenEndsTheSiblingsOnly) {
  const Enfant obeit = Lancer(0, false);
  const Enfant sourd = Lancer(0, true);
  const Enfant autre = Lancer(1, false);
  std::vector<TypeApplicationSoeur> fins;
  EXPECT_EQ(FermerApplicationsSoeurs(QString::fromStdString(Reel(copies_[0].Chemin())), false, 1500, &fins), 2);
  ASSERT_EQ(fins.size(), 2u);
  for (const TypeApplicationSoeur& f : fins)
    EXPECT_EQ(f.CodeFin, f.Pid == sourd.pid ? kCodeSortieDelaiDepasse : 0u) << f.Pid;
  EXPECT_EQ(Code(obeit), 0u);
  EXPECT_EQ(Code(sourd), 128u + 9u);
  EXPECT_TRUE(EnCours(autre));
}

// The mode's exit code: looking only with no sibling of this test program gives 1.
TEST(ApplicationFermetureApplicationSoeurs, LookingOnlyWithoutSiblingExitsWithOne) {
  test::TRacinesTemporaires racines;
  TLigneDeCommande::RemplacerParametres(
      QStringList{u"AdminServeur"_qs, u"FERMETUREAPPSOEURS"_qs, u"-RechercherUniquement"_qs});
  test::TDictionnaireEnregistreur dictionnaire;
  TApplicationFermetureApplicationSoeurs mode(&dictionnaire);
  mode.Execute();
  TLigneDeCommande::RemplacerParametres(std::nullopt);
  EXPECT_EQ(mode.CodeSortie(), kCodeFermetureFaite);
}

// Run twice, the installation mode switches the remote mode on in the
// console's settings file and writes the file the first time only.
TEST(ApplicationInstallationAdminADistance, TheRemoteModeIsWrittenOnce) {
  test::TRacinesTemporaires racines;
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  const IPtr<IDossierSpecial> dossiers = Creer<TDossierSpecial>(
      identite.get(), nullptr, IPtr<ISurchargeRepertoiresWindows>(Creer<TSurchargeRepertoireWindows>()).get());
  const auto fichier = [&] {
    return IPtr<TPersistanceParametresApplicatif>(Creer<TPersistanceParametresApplicatif>(dossiers.get(), nullptr));
  };
  const QString chemin = fichier()->NomFichier();
  ASSERT_FALSE(QFile::exists(chemin));
  QDateTime ecrit;
  for (int tour = 0; tour < 2; ++tour) {
    SCOPED_TRACE(tour);
    test::TDictionnaireEnregistreur dictionnaire;
    TApplicationInstallationAdminADistance mode(identite.get(), &dictionnaire);
    mode.Execute();
    EXPECT_FALSE(mode.EchecSignale());
    ASSERT_TRUE(QFile::exists(chemin));
    const IPtr<IListeServeursAdministresADistance> liste =
        Creer<TListeServeursAdministresADistance>(fichier().get(), nullptr, std::vector<uint16_t>{});
    EXPECT_TRUE(liste->GetModeDistant());
    const QDateTime date = QFileInfo(chemin).fileTime(QFileDevice::FileModificationTime);
    if (tour == 1) {
      EXPECT_EQ(date, ecrit);
    }
    ecrit = date;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace
}  // namespace orvane
