/*
 * Checks how the administrator configuration is started with elevated rights and what the Windows
 * service actions ask of it. The fixture puts a fake pkexec first in the PATH; it records its
 * arguments and ends with a chosen code, so no real elevation takes place. The other tests replace
 * the launcher with a function that records or counts the requests. Each Installer function
 * returns the previous handler, which the test must put back before it ends.
 */
#include "application/config_systeme/lancement_config_admin_windows.h"

#include "foundation/systeme/informations_systeme.h"
#include "platform/systeme/arguments_processus.h"
#include "testing/exceptions_essai.h"
#include "testing/processus_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace orvane {
namespace {

// A stand-in for the elevation program, first in the PATH: the tests'
// auxiliary program, which writes its arguments, one a line, into a journal
// and ends with the code that the test gives it.
class ElevationFactice : public ::testing::Test {
 protected:
  // The folder comes first because the other paths derive from it. It is put before the existing
  // PATH, not in its place, so the fake pkexec wins while other programs can still be found.
  void SetUp() override {
    ASSERT_TRUE(dossier_.isValid());
    journal_ = dossier_.path() + u"/arguments"_qs;
    ASSERT_TRUE(QFile::copy(test::ProgrammeAuxiliaire(), dossier_.path() + u"/pkexec"_qs));
    chemin_.emplace("PATH", (dossier_.path() + u':').toLocal8Bit() + qgetenv("PATH"));
    journalVariable_.emplace("OV_TEST_SORTIE", journal_.toLocal8Bit());
    programme_.emplace("OV_PROGRAMME_ELEVATION", Eleve().toLocal8Bit());
  }

  // The program run as root: a copy named by the test (the auxiliary program).
  QString Eleve() const { return test::ProgrammeAuxiliaire(); }

  // No value means that the journal does not exist, so the fake program never ran; this differs
  // from a run without arguments. Each argument ends with a line break, so splitting "x\ny\n"
  // gives x, y and an empty piece, which is removed.
  std::optional<QStringList> ArgumentsRecus() const {
    QFile f(journal_);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringList arguments = QString::fromUtf8(f.readAll()).split(u'\n');
    arguments.removeLast();
    return arguments;
  }

  QTemporaryDir dossier_;
  QString journal_;
  // The three variables are optional because their values depend on dossier_ and are only known in
  // SetUp.
  std::optional<test::TVariableEnvironnement> chemin_;
  std::optional<test::TVariableEnvironnement> journalVariable_;
  std::optional<test::TVariableEnvironnement> programme_;
};

QString ExecutableCourant() {
  std::string chemin;
  EXPECT_TRUE(plateforme::CheminExecutable(chemin));
  return QString::fromLocal8Bit(chemin);
}

TEST_F(ElevationFactice, LeProgrammeRelanceRecoitLeTexteEnUnSeulArgument) {
  TypeParamConfigAdminWindows p;
  // Spaces, quotes and shell characters are there on purpose: had a shell or a split touched the
  // text, the recorded arguments would differ from the encoded ones.
  p.Titre = u"Attribution des droits; 'x' $HOME `id` \\"_qs;
  p.DossierConfig = u"/var/lib/Orvane/un dossier"_qs;
  p.ServiceWindows.Dependances = {u"a"_qs, u"b c"_qs};
  // Starting from 99 shows that the 0 expected below was written by the call.
  uint32_t code = 99;
  ASSERT_TRUE(LancerProcessusConfigAdminWindowsEleve(p, nullptr, code));
  EXPECT_EQ(code, 0u);
  // The copy for root runs, never the program that asks.
  const QStringList attendus = {Eleve(), u"CONFIG_ADMIN_WINDOWS"_qs, EncoderParamConfigAdminWindows(p)};
  EXPECT_EQ(ArgumentsRecus(), std::optional<QStringList>(attendus));
  EXPECT_EQ(ArgumentsElevationConfigAdminWindows(Eleve(), p), attendus);
  // Without this difference, the comparison above could not tell the copy from the running
  // program.
  EXPECT_NE(Eleve(), ExecutableCourant());
}

// Codes 0 and 3 belong to the program that ran and are passed on. pkexec itself uses 126 and 127
// when it cannot run the program, so those count as not launched, though the code is still
// reported.
TEST_F(ElevationFactice, CodesDeSortieDeLElevation) {
  struct Cas {
    const char* code;
    bool lance;
    uint32_t codeSortie;
  };
  for (const Cas& c : {Cas{"0", true, 0}, Cas{"3", true, 3}, Cas{"126", false, 126}, Cas{"127", false, 127}}) {
    test::TVariableEnvironnement variable("OV_TEST_CODE_SORTIE", c.code);
    uint32_t code = 0;
    EXPECT_EQ(LancerProcessusConfigAdminWindowsEleve({}, nullptr, code), c.lance) << c.code;
    EXPECT_EQ(code, c.codeSortie) << c.code;
  }
}

// Goes through the ways elevation can fail, then checks that the launcher falls back on the local
// opening. None of the first steps runs the fake program, so the argument journal stays absent
// until the launcher is called.
TEST_F(ElevationFactice, SansElevationPossibleLaConfigurationSOuvreIci) {
  // A text that cannot travel as an argument: nothing is started.
  TypeParamConfigAdminWindows guillemet;
  guillemet.Titre = u"a\"b"_qs;
  uint32_t code = 0;
  EXPECT_FALSE(LancerProcessusConfigAdminWindowsEleve(guillemet, nullptr, code));
  EXPECT_FALSE(ArgumentsRecus());
  // These messages only concern an account that needs elevation, so the block is skipped for a
  // member of the administrators.
  if (!EstMembreAdministrateurs()) {
    // No elevation program in the PATH, no copy for root: each said in one sentence.
    EXPECT_TRUE(ElevationIndisponible().isEmpty());
    {
      // The whole PATH is replaced, and only within this block: the next check needs the fake
      // pkexec again, so that the missing copy is the only cause left.
      test::TVariableEnvironnement vide("PATH", (dossier_.path() + u"/absent"_qs).toLocal8Bit());
      EXPECT_EQ(ElevationIndisponible(),
                u"L'élévation des droits d'administrateur n'est pas disponible : pkexec n'est pas installé."_qs);
    }
    const QString absent = dossier_.path() + u"/absent/AdminServeur"_qs;
    test::TVariableEnvironnement sansCopie("OV_PROGRAMME_ELEVATION", absent.toLocal8Bit());
    EXPECT_EQ(ElevationIndisponible(),
              u"L'élévation des droits d'administrateur n'est pas disponible : la copie du "
              "programme pour l'administrateur ("_qs +
                  absent + u") n'est pas installée (scripts/lancer.sh l'installe)."_qs);
  }
  {
    // No elevation program in the PATH.
    test::TVariableEnvironnement vide("PATH", (dossier_.path() + u"/absent"_qs).toLocal8Bit());
    EXPECT_FALSE(LancerProcessusConfigAdminWindowsEleve({}, nullptr, code));
  }

  // The launcher: refused elevation (or root) opens the configuration here, once.
  test::TVariableEnvironnement refus("OV_TEST_CODE_SORTIE", "126");
  std::vector<QString> ouvertures;
  // The replacement records the title and opens no window. It refers to ouvertures, so it must be
  // removed before that vector goes away.
  const auto avant = InstallerOuvertureLocaleConfigAdminWindows(
      [&](const TypeParamConfigAdminWindows& p, IAttente*) { ouvertures.push_back(p.Titre); });
  TypeParamConfigAdminWindows p;
  p.Titre = u"Gestion des services Windows"_qs;
  LancerConfigAdminWindowsEleve(p);
  EXPECT_EQ(ouvertures, std::vector<QString>{p.Titre});
  // An administrator gets the local opening directly, without pkexec. Any other account tries
  // pkexec first, which leaves the journal, and is then refused with 126.
  EXPECT_EQ(ArgumentsRecus().has_value(), !EstMembreAdministrateurs());

  // An elevated run that started is not followed by the local opening.
  if (!EstMembreAdministrateurs()) {
    // Code 0 now hides the 126 set above. The count stays at 1, the opening made by the previous
    // call.
    test::TVariableEnvironnement lance("OV_TEST_CODE_SORTIE", "0");
    LancerConfigAdminWindowsEleve(p);
    EXPECT_EQ(ouvertures.size(), 1u);
  }
  InstallerOuvertureLocaleConfigAdminWindows(avant);
}

// The entry points of the service actions hand the launcher one record each.
TEST(GestionServiceWindows, ChaqueActionDonneSaFiche) {
  std::vector<TypeParamConfigAdminWindows> recus;
  const auto avant =
      InstallerLanceurConfigAdminWindows([&](const TypeParamConfigAdminWindows& p) { recus.push_back(p); });
  const IPtr<IParametresServicesNT> service = Creer<TParametresServiceNTStd>(
      u"OvSrv"_qs, u"Serveur"_qs, u"Sert les bases"_qs, u"/opt/orvane/serveur"_qs, u"-port 1"_qs,
      QStringList{u"reseau"_qs}, TypeLoginChiffre(), TypeMotDePasseChiffre());
  CreerServiceWindows(service.get(), u"Appli"_qs, true, false, false);
  CreerServiceWindows(service.get(), u"Appli"_qs, false, true, true);
  SupprimerServiceWindows(u"OvSrv"_qs, false, false);
  DemarrerServiceWindows(u"OvSrv"_qs, true, true);
  ArreterServiceWindows(u"OvSrv"_qs, false, true);
  // Put back before the assertions: a failed ASSERT_EQ leaves the test at once, and the recorder
  // would stay installed with a reference to a destroyed vector.
  InstallerLanceurConfigAdminWindows(avant);

  ASSERT_EQ(recus.size(), 5u);
  TypeParamConfigAdminWindows creation;
  creation.Titre = u"Gestion des services Windows"_qs;
  creation.ModeSilencieux = true;
  creation.ServiceWindows = {GASW_Creation,
                             u"Appli"_qs,
                             u"OvSrv"_qs,
                             u"Serveur"_qs,
                             u"Sert les bases"_qs,
                             u"/opt/orvane/serveur"_qs,
                             u"-port 1"_qs,
                             QString(),
                             QStringList{u"reseau"_qs}};
  EXPECT_EQ(recus[0], creation);
  // The same expected record serves again; between the two creations only the two flags and the
  // action change.
  creation.ModeSilencieux = false;
  creation.SansMessageReussite = true;
  creation.ServiceWindows.Action = GASW_CreationDemarrage;
  EXPECT_EQ(recus[1], creation);
  const std::vector<std::tuple<TypeGenreActionServiceWindows, bool, bool>> nommes = {
      {GASW_Suppression, false, false}, {GASW_Demarrage, true, true}, {GASW_Arret, false, true}};
  // The two creations fill positions 0 and 1, so row i is compared with recus[2 + i]: the stop, i
  // = 2, is recus[4]. Apart from the title, identifier, action and flags, the record must keep its
  // default values.
  for (size_t i = 0; i < nommes.size(); ++i) {
    TypeParamConfigAdminWindows attendu;
    attendu.Titre = u"Gestion des services Windows"_qs;
    std::tie(attendu.ServiceWindows.Action, attendu.ModeSilencieux, attendu.SansMessageReussite) = nommes[i];
    attendu.ServiceWindows.Identifiant = u"OvSrv"_qs;
    EXPECT_EQ(recus[2 + i], attendu) << i;
    EXPECT_EQ(recus[2 + i].Affichages, 0);
  }
}

// A creation without a program path must fail before the launcher is reached, whether or not a
// start is asked for.
TEST(GestionServiceWindows, CreationSansProgrammeRefuseeAvantToutLancement) {
  int lancements = 0;
  const auto avant = InstallerLanceurConfigAdminWindows([&](const TypeParamConfigAdminWindows&) { ++lancements; });
  const IPtr<IParametresServicesNT> sansProgramme =
      Creer<TParametresServiceNTStd>(u"OvSrv"_qs, u"Serveur"_qs, QString(), QString(), QString(), QStringList{},
                                     TypeLoginChiffre(), TypeMotDePasseChiffre());
  for (const bool demarrer : {false, true})
    EXPECT_EQ(test::MessageDe([&] { CreerServiceWindows(sansProgramme.get(), u"Appli"_qs, false, false, demarrer); }),
              u"Chemin de l'exécutable du service Windows non renseigné"_qs);
  // Deleting needs no program.
  GererServiceWindows(GASW_Suppression, sansProgramme.get(), u"Appli"_qs, false, false);
  // The single launch is the deletion's; a creation that got through would have raised the count
  // to 2 or 3.
  EXPECT_EQ(lancements, 1);
  InstallerLanceurConfigAdminWindows(avant);
}

}  // namespace
}  // namespace orvane
