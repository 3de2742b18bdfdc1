// The local announcement between consoles on a temporary runtime root, a
// short one and one so deep that the pipes' paths exceed a socket address:
// the first owns both pipes, the second listens as client; a server's
// announcement on the announcement pipe reaches both; once the owner goes,
// the client takes the owner's place; with three, exactly one of the two
// others does and the other connects to it.
#include "console/distance/gestion_signalement_serveurs_administrables.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/dossiers/tubes_nommes.h"
#include "foundation/services_application/services_application.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

const QString kBase = u"\\\\.\\pipe\\Orvane\\Essai\\ADMINSERVEUR\\FR\\1.2.0.0"_qs;

class SignalementServeurs : public test::ServiceEssai {
 protected:
  ~SignalementServeurs() override {
    premier_ = nullptr;
    second_ = nullptr;
    traitements_->Vider();
  }
  IPtr<TGestionSignalementServeursAdministrables> Console(int* synchronisations) {
    return IPtr<TGestionSignalementServeursAdministrables>(Creer<TGestionSignalementServeursAdministrables>(
        [synchronisations] { ++*synchronisations; }, traitements_.get(), kBase, attente.get(), TDocumentDom()));
  }
  // Runs the deferred jobs too while it waits.
  bool Attendre(const std::function<bool()>& predicat) {
    return AttendreQue([&] {
      traitements_->Service(false)->Traiter();
      traitements_->Service(true)->Traiter();
      return predicat();
    });
  }
  // A server program's announcement on the announcement pipe.
  void Annoncer() {
    test::TClientServeurEssai serveur(attente.get());
    QString raison;
    ASSERT_TRUE(serveur.Connecter(NomTubeDeclaration(kBase), 14, raison)) << raison.toStdString();
    serveur.ProxyLocal<IServiceSignalerServeurAdministrable>()->SignalerDemarrageServeur();
  }
  // The machine's runtime root three levels below the temporary one, deep
  // enough that the pipes' socket paths are longer than a socket address
  // (108 bytes); put back with the temporary roots.
  void RacineProfonde() {
    const QString profonde =
        racines_.SousDossier(u"racine-d-execution-profonde/second-niveau-du-dossier/troisieme-niveau-du-dossier"_qs);
    ASSERT_EQ(setenv(plateforme::kVariableExecutionMachine, profonde.toLocal8Bit().constData(), 1), 0);
    plateforme::FixerRacineExecutionMachine(profonde);
    QByteArray chemin;
    ASSERT_TRUE(plateforme::CheminTube(NomTubeDeclaration(kBase), chemin));
    ASSERT_GE(chemin.size(), 108) << chemin.toStdString();
  }

  test::TRacinesTemporaires racines_;
  IPtr<TGestionTraitementDiffere> traitements_ = Creer<TGestionTraitementDiffere>();
  IPtr<TGestionSignalementServeursAdministrables> premier_;
  IPtr<TGestionSignalementServeursAdministrables> second_;
};

// The version's first four numbers, 0 for each missing one.
TEST(NomTubesSignalement, NomsDesDeuxTubes) {
  const IPtr<IInformationApplication> identite(
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3}));
  EXPECT_EQ(NomBaseTubesSignalement(identite.get()), u"\\\\.\\pipe\\Orvane\\Console\\\\FR\\12.3.0.0"_qs);
  const IPtr<IInformationApplication> longue(
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{1, 2, 3, 4, 5}));
  EXPECT_TRUE(NomBaseTubesSignalement(longue.get()).endsWith(u"\\FR\\1.2.3.4"_qs));
  EXPECT_EQ(NomTubeDeclaration(u"b"_qs), u"b\\Declaration"_qs);
  EXPECT_EQ(NomTubeDiffusion(u"b"_qs), u"b\\Diffusion"_qs);
}

class SignalementServeursRacines : public SignalementServeurs, public testing::WithParamInterface<bool> {};

TEST_P(SignalementServeursRacines, ProprietaireClientPuisReleve) {
  if (GetParam()) {
    ASSERT_NO_FATAL_FAILURE(RacineProfonde());
  }
  int synchronisationsPremier = 0;
  int synchronisationsSecond = 0;
  premier_ = Console(&synchronisationsPremier);
  ASSERT_TRUE(Attendre([&] { return premier_->EstProprietaire(); }));
  second_ = Console(&synchronisationsSecond);
  ASSERT_TRUE(Attendre([&] { return second_->EstClientConnecte(); }));
  EXPECT_FALSE(second_->EstProprietaire());

  ASSERT_NO_FATAL_FAILURE(Annoncer());
  EXPECT_TRUE(Attendre([&] { return synchronisationsPremier == 1 && synchronisationsSecond == 1; }))
      << synchronisationsPremier << " " << synchronisationsSecond;

  // The owner goes: the client takes its place at its next idle turn.
  premier_ = nullptr;
  EXPECT_TRUE(Attendre([&] { return second_->EstProprietaire(); }));
  ASSERT_NO_FATAL_FAILURE(Annoncer());
  EXPECT_TRUE(Attendre([&] { return synchronisationsSecond == 2; })) << synchronisationsSecond;
}

// Three consoles, several rounds: when the owner goes, exactly one of the two
// others takes its place, the other connects to it, and an announcement
// reaches both.
TEST_F(SignalementServeurs, TroisConsolesUnSeulProprietaireApresDepart) {
  for (int tour = 0; tour < 4; ++tour) {
    SCOPED_TRACE(tour);
    int synchronisations[3] = {0, 0, 0};
    IPtr<TGestionSignalementServeursAdministrables> consoles[3];
    consoles[0] = Console(&synchronisations[0]);
    ASSERT_TRUE(Attendre([&] { return consoles[0]->EstProprietaire(); }));
    consoles[1] = Console(&synchronisations[1]);
    consoles[2] = Console(&synchronisations[2]);
    ASSERT_TRUE(Attendre([&] { return consoles[1]->EstClientConnecte() && consoles[2]->EstClientConnecte(); }));

    consoles[0] = nullptr;
    const auto stable = [&] {
      const int proprietaires = int(consoles[1]->EstProprietaire()) + int(consoles[2]->EstProprietaire());
      const int clients = int(consoles[1]->EstClientConnecte()) + int(consoles[2]->EstClientConnecte());
      return proprietaires == 1 && clients == 1;
    };
    ASSERT_TRUE(Attendre(stable)) << consoles[1]->EstProprietaire() << consoles[1]->EstClient()
                                  << consoles[2]->EstProprietaire() << consoles[2]->EstClient();
    ASSERT_NO_FATAL_FAILURE(Annoncer());
    EXPECT_TRUE(Attendre([&] { return synchronisations[1] == 1 && synchronisations[2] == 1; }))
        << synchronisations[1] << " " << synchronisations[2];
    EXPECT_TRUE(stable());
    consoles[1] = nullptr;
    consoles[2] = nullptr;
    traitements_->Vider();
  }
}

INSTANTIATE_TEST_SUITE_P(Racines, SignalementServeursRacines, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Profonde" : "Courte"; });

}  // namespace
}  // namespace orvane
