/*
 * Runs TServiceControlManager against a service table under temporary roots, with the auxiliary
 * test program playing the server. Installer registers a service, Changer asks for a state, and
 * Status reads the recorded outcome straight from the table. The tests that start a service use
 * real processes and real delays, so their time bounds are part of what they check. The
 * ServicesWindowsTextes tests need no table: they check argument splitting and the wording of
 * states and start modes.
 */
#include "foundation/services_systeme/gestionnaire_services.h"

#include "foundation/base/format.h"
#include "foundation/systeme/attente_bloquante.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/lancement_processus.h"
#include "platform/dossiers/superviseur_services.h"
#include "platform/dossiers/table_services.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/services_systeme_essai.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

#include <cerrno>

namespace orvane {
namespace {

using TSCM = TServiceControlManager;

class ServicesWindows : public testing::Test {
 protected:
  // Every server started here ends before the roots go.
  void TearDown() override { test::TerminerServicesEssai(); }

  // A service of the maker running the auxiliary program with the arguments.
  bool Installer(const QString& nom, const QString& titre, const QString& arguments) {
    // Of the last two flags, the first puts "Orvane - " before the title and the second asks for a
    // delayed start.
    return TSCM::InstallerServiceNT(nom, titre, u"Serveur d'essai"_qs, test::ProgrammeAuxiliaire(), arguments,
                                    QString(), {}, true, false);
  }

  // A table that does not open leaves the default-constructed status to be returned, so the caller
  // sees default values, not a failure.
  plateforme::TypeStatusService Status(const QString& nom) {
    plateforme::TypeTableServices* table = nullptr;
    plateforme::TypeStatusService s;
    if (plateforme::OuvrirTableServices(false, table)) {
      plateforme::LireStatusService(table, nom, s);
      plateforme::FermerTableServices(table);
    }
    return s;
  }

  // The wanted state is 4 to start, 1 to stop and 0 to delete the service. The result says whether
  // it was reached; obtenu and code are filled in on a false result too, while a request that
  // cannot be made at all raises an exception.
  bool Changer(const QString& nom, uint32_t etat, uint32_t& obtenu, uint32_t& code) {
    return TSCM::ChangerEtatServiceNT(nom, etat, attente_.get(), obtenu, code);
  }

  // Built anew for each test, so several tests can install "OvSrv" although a name already in the
  // table is refused.
  test::TRacinesTemporaires racines_;
  IPtr<IAttente> attente_{new TAttenteBloquante(false)};
};

TEST_F(ServicesWindows, InstallationEnregistree) {
  ASSERT_TRUE(TSCM::InstallerServiceNT(u"OvSrv"_qs, u"Serveur"_qs, u"Serveur d'essai"_qs, u"/opt/X/srv"_qs,
                                       u"-Serveur \"A B\""_qs, QString(), {}, true, false));
  TypeInfosServiceNT infos;
  ASSERT_TRUE(TSCM::GetInfosServiceNT(u"OvSrv"_qs, infos));
  EXPECT_EQ(infos.Ident, u"OvSrv"_qs);
  EXPECT_EQ(infos.Titre, u"Orvane - Serveur"_qs);
  EXPECT_EQ(infos.Description, u"Serveur d'essai"_qs);
  // The stored command line is the program between double quotes, the parameters as given, then
  // "-svc", the switch by which the started program knows that it runs as a service.
  EXPECT_EQ(infos.Executable, u"\"/opt/X/srv\" -Serveur \"A B\" -svc"_qs);
  EXPECT_EQ(infos.Etat, plateforme::kServiceArrete);
  EXPECT_EQ(infos.EtatEnChaine(), u"Arrêté"_qs);
  EXPECT_EQ(infos.ModeDemarrage, plateforme::kDemarrageAutomatique);
  EXPECT_EQ(infos.DemarrageEnChaine(), u"Automatique"_qs);
  EXPECT_TRUE(infos.Version.Numeros.empty());
  // A name already registered makes the installation return false; the entry read below is still
  // the first one.
  EXPECT_FALSE(TSCM::InstallerServiceNT(u"OvSrv"_qs, u"Serveur"_qs, QString(), u"/opt/X/srv"_qs, QString(), QString(),
                                        {}, true, false));

  // What the supervisor starts: the argument vector, taken apart once.
  plateforme::TypeTableServices* table = nullptr;
  ASSERT_TRUE(plateforme::OuvrirTableServices(false, table));
  plateforme::TypeConfigurationService c;
  ASSERT_TRUE(plateforme::LireConfigurationService(table, u"OvSrv"_qs, c));
  // The quotes are gone here: "A B" has become one argument, so a server key holding a blank
  // arrives whole.
  EXPECT_EQ(c.arguments, (QStringList{u"/opt/X/srv"_qs, u"-Serveur"_qs, u"A B"_qs, u"-svc"_qs}));
  EXPECT_TRUE(c.dependances.isEmpty());
  EXPECT_FALSE(c.debutDiffere);
  EXPECT_EQ(c.delaiRemiseAZeroEchecs, 1800u);
  // Three restarts, the last after a delay fifteen times as long as the others (900'000 against
  // 60'000).
  const std::vector<plateforme::TypeActionEchec> actions = {{plateforme::kActionRedemarrer, 60'000},
                                                            {plateforme::kActionRedemarrer, 60'000},
                                                            {plateforme::kActionRedemarrer, 900'000}};
  EXPECT_EQ(c.actionsEchec, actions);

  ASSERT_TRUE(TSCM::InstallerServiceNT(u"OvDiffere"_qs, u"Titre seul"_qs, QString(), u"/opt/X/srv"_qs, QString(),
                                       QString(), {u"OvSrv"_qs}, false, true));
  ASSERT_TRUE(plateforme::LireConfigurationService(table, u"OvDiffere"_qs, c));
  EXPECT_EQ(c.titre, u"Titre seul"_qs);
  EXPECT_TRUE(c.debutDiffere);
  EXPECT_EQ(c.dependances, QStringList{u"OvSrv"_qs});
  // Empty parameters still keep their place between two separators, hence the two blanks before
  // "-svc".
  EXPECT_EQ(c.ligneCommande, u"\"/opt/X/srv\"  -svc"_qs);
  plateforme::FermerTableServices(table);
}

TEST_F(ServicesWindows, LignesDeCommandeRefusees) {
  struct Cas {
    const char* nom;
    QString executable;
    QString parametres;
  };
  // The program is stored between double quotes, so a quote inside it would end that part early;
  // an unclosed quote leaves the parameters without a clear split.
  const std::vector<Cas> cas = {
      {"guillemet dans le programme", u"/opt/X\"/srv"_qs, QString()},
      {"contrôle dans le programme", u"/opt/X\n/srv"_qs, QString()},
      {"programme vide", QString(), QString()},
      {"guillemet sans fin", u"/opt/X/srv"_qs, u"-Serveur \"A"_qs},
      {"contrôle dans les paramètres", u"/opt/X/srv"_qs, u"-Serveur A\r\n-Autre"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_FALSE(TSCM::InstallerServiceNT(u"OvSrv"_qs, u"Serveur"_qs, QString(), c.executable, c.parametres, QString(),
                                          {}, true, false));
    // A refusal must leave nothing in the table. The cases also share one name, so an entry left
    // by one would falsify the next.
    EXPECT_FALSE(TSCM::ServiceNTEstInstalle(u"OvSrv"_qs));
  }
}

TEST(ServicesWindowsTextes, DecoupageDesParametres) {
  struct Cas {
    QString texte;
    QStringList arguments;
  };
  // Blanks separate arguments and a run of them counts once; quotes group and are dropped. In the
  // third case the quoted "b c" joins the d that touches it into "b cd", and the empty pair gives
  // an empty argument. The last case shows that nothing is expanded as a shell would.
  const std::vector<Cas> cas = {
      {QString(), {}},
      {u" -Serveur \"A\""_qs, {u"-Serveur"_qs, u"A"_qs}},
      {u"a  \"b c\"d \"\""_qs, {u"a"_qs, u"b cd"_qs, QString()}},
      {u"$HOME;*"_qs, {u"$HOME;*"_qs}},
  };
  for (const Cas& c : cas) {
    QStringList arguments;
    ASSERT_TRUE(TSCM::DecouperParametres(c.texte, arguments)) << c.texte.toStdString();
    EXPECT_EQ(arguments, c.arguments) << c.texte.toStdString();
  }
  QStringList arguments;
  EXPECT_FALSE(TSCM::DecouperParametres(u"\"a"_qs, arguments));
  EXPECT_FALSE(TSCM::DecouperParametres(u"a\tb"_qs, arguments));
}

TEST(ServicesWindowsTextes, EtatsEtModesDeDemarrage) {
  const QString etats[] = {QString(),
                           u"Arrêté"_qs,
                           u"Démarrage en cours"_qs,
                           u"Arrêt en cours"_qs,
                           u"Démarré"_qs,
                           u"Redémarrage en cours"_qs,
                           u"Va être suspendu"_qs,
                           u"Suspendu"_qs,
                           QString()};
  // The index is the state's number: 1 to 7 have a text, while 0 and 8, just outside, give an
  // empty string. The bound must follow the size of the table above.
  for (uint32_t e = 0; e <= 8; ++e) {
    TypeInfosServiceNT infos;
    infos.Etat = e;
    EXPECT_EQ(infos.EtatEnChaine(), etats[e]) << e;
  }
  const QString modes[] = {u"Automatique"_qs, u"Automatique"_qs, u"Automatique"_qs,
                           u"Manuel"_qs,      u"Désactivé"_qs,   QString()};
  // Modes 0, 1 and 2 share one text; 5 lies past the last named mode and gives an empty string.
  for (uint32_t m = 0; m <= 5; ++m) {
    TypeInfosServiceNT infos;
    infos.ModeDemarrage = m;
    EXPECT_EQ(infos.DemarrageEnChaine(), modes[m]) << m;
  }
}

TEST_F(ServicesWindows, ListeFiltreeEtTriee) {
  ASSERT_TRUE(TSCM::InstallerServiceNT(u"OvB"_qs, u"b"_qs, QString(), u"/opt/Un/srv"_qs, QString(), QString(), {}, true,
                                       false));
  ASSERT_TRUE(TSCM::InstallerServiceNT(u"OvA"_qs, u"A"_qs, QString(), u"/opt/Deux/srv"_qs, QString(), QString(), {},
                                       true, false));
  ASSERT_TRUE(TSCM::InstallerServiceNT(u"OvZ1"_qs, u"Z"_qs, QString(), u"/opt/Un/srv"_qs, QString(), QString(), {},
                                       true, false));
  ASSERT_TRUE(TSCM::InstallerServiceNT(u"OvZ2"_qs, u"z"_qs, QString(), u"/opt/Un/srv"_qs, QString(), QString(), {},
                                       true, false));
  // Installed without the "Orvane - " prefix, so it must be missing from the lists below, even
  // when the criterion is its exact name.
  ASSERT_TRUE(TSCM::InstallerServiceNT(u"Etranger"_qs, u"Autre - A"_qs, QString(), u"/opt/Un/srv"_qs, QString(),
                                       QString(), {}, false, false));
  auto idents = [](const std::vector<TypeInfosServiceNT>& services) {
    QStringList l;
    for (const TypeInfosServiceNT& s : services) l << s.Ident;
    return l;
  };
  // By title without regard to case; of two equal titles, the one listed later goes first.
  EXPECT_EQ(idents(TSCM::ListerServicesOrvane(QString(), QString())),
            (QStringList{u"OvA"_qs, u"OvB"_qs, u"OvZ2"_qs, u"OvZ1"_qs}));
  // The criterion is case-sensitive, in the title or the name.
  EXPECT_EQ(idents(TSCM::ListerServicesOrvane(u"Z1"_qs, QString())), QStringList{u"OvZ1"_qs});
  // Only the title "Orvane - b" holds a small b; the name OvB alone would not match.
  EXPECT_EQ(idents(TSCM::ListerServicesOrvane(u"b"_qs, QString())), QStringList{u"OvB"_qs});
  EXPECT_EQ(idents(TSCM::ListerServicesOrvane(u"z"_qs, QString())), QStringList{u"OvZ2"_qs});
  EXPECT_TRUE(TSCM::ListerServicesOrvane(u"Etranger"_qs, QString()).empty());
  // The program file, compared in lower case with the command line without its quotes.
  EXPECT_EQ(idents(TSCM::ListerServicesOrvane(QString(), u"/OPT/deux"_qs)), QStringList{u"OvA"_qs});
}

TEST_F(ServicesWindows, VersionDuProgramme) {
  ASSERT_TRUE(Installer(u"OvSrv"_qs, u"Serveur"_qs, QString()));
  TypeVersion attendue;
  // If the version cannot be read, attendue stays empty, and the query must still succeed and
  // report the same empty version.
  try {
    attendue = TypeVersion::VersionDeFichier(test::ProgrammeAuxiliaire());
  } catch (const Exception&) {
  }
  TypeInfosServiceNT infos;
  ASSERT_TRUE(TSCM::GetInfosServiceNT(u"OvSrv"_qs, infos));
  EXPECT_EQ(infos.Version, attendue);
}

TEST_F(ServicesWindows, DemarrageEtArret) {
  ASSERT_TRUE(Installer(u"OvSrv"_qs, u"Serveur"_qs, u"-service 1000"_qs));
  uint32_t etat = 0;
  // Starts at 99 so that the 0 checked below must come from the call.
  uint32_t code = 99;
  ASSERT_TRUE(Changer(u"OvSrv"_qs, 4, etat, code));
  EXPECT_EQ(etat, plateforme::kServiceDemarre);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(TSCM::EtatDuServiceNT(u"OvSrv"_qs), plateforme::kServiceDemarre);

  // Already running: true at once, nothing started.
  QElapsedTimer chrono;
  chrono.start();
  ASSERT_TRUE(Changer(u"OvSrv"_qs, 4, etat, code));
  EXPECT_LT(chrono.elapsed(), 900);

  ASSERT_TRUE(Changer(u"OvSrv"_qs, 1, etat, code));
  EXPECT_EQ(etat, plateforme::kServiceArrete);
  // The program ends with 1000 as its service-specific code; the Win32 code then holds only the
  // marker that sends the reader to the specific one.
  EXPECT_EQ(Status(u"OvSrv"_qs).codeSortieSpecifique, 1000u);
  EXPECT_EQ(Status(u"OvSrv"_qs).codeSortieWin32, plateforme::kSortieErreurSpecifique);
  ASSERT_TRUE(Changer(u"OvSrv"_qs, 1, etat, code));

  ASSERT_TRUE(Changer(u"OvSrv"_qs, 0, etat, code));
  EXPECT_EQ(etat, 0u);
  EXPECT_FALSE(TSCM::ServiceNTEstInstalle(u"OvSrv"_qs));
  // Once the service is deleted there is nothing to open: the call raises the system error ENOENT,
  // naming OpenService, rather than returning false.
  try {
    Changer(u"OvSrv"_qs, 4, etat, code);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), Format(SErreurInterneSysteme, {ENOENT, TexteSysteme(ENOENT), u"OpenService"}));
  }
}

TEST_F(ServicesWindows, EchecsDeDemarrageEtLeurCode) {
  struct Cas {
    QString arguments;
    uint32_t code;
  };
  // 1000 to 1002 are the stop reasons of TypeRaisonArretServiceNT; 1460 goes through another
  // switch of the auxiliary program. By either way the caller gets the number in code.
  const std::vector<Cas> cas = {
      {u"-echec-demarrage 1000"_qs, 1000},
      {u"-echec-demarrage 1001"_qs, 1001},
      {u"-echec-demarrage 1002"_qs, 1002},
      {u"-code-brut 1460"_qs, 1460},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.arguments.toStdString());
    // The services stay installed until the test ends, so each case needs its own name: OvEchec1
    // to OvEchec4.
    const QString nom = u"OvEchec"_qs + QString::number(++i);
    ASSERT_TRUE(Installer(nom, nom, c.arguments));
    uint32_t etat = 0;
    uint32_t code = 0;
    EXPECT_FALSE(Changer(nom, 4, etat, code));
    EXPECT_EQ(etat, plateforme::kServiceArrete);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(ServicesWindows, AttenteSansProgresAbandonnee) {
  ASSERT_TRUE(Installer(u"OvBloque"_qs, u"Bloqué"_qs, u"-bloque 1002"_qs));
  uint32_t etat = 0;
  uint32_t code = 0;
  QElapsedTimer chrono;
  chrono.start();
  // Start pending, checkpoint never growing, wait hint 1.5 s: given up after it.
  EXPECT_FALSE(Changer(u"OvBloque"_qs, 4, etat, code));
  // Giving up ends the wait, not the service: the state is still start pending, and the code is
  // passed on although nothing has stopped.
  EXPECT_EQ(etat, plateforme::kServiceDemarrageEnCours);
  EXPECT_EQ(code, 1002u);
  // The lower bound shows that the call outlasted the 1.5 s hint, the upper one that it does not
  // wait without end.
  EXPECT_GE(chrono.elapsed(), 2500);
  EXPECT_LT(chrono.elapsed(), 8000);
  // A stop cannot be taken now: raised with the code, the state not being stop pending.
  try {
    Changer(u"OvBloque"_qs, 1, etat, code);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), Format(SErreurInterneSysteme, {EBUSY, TexteSysteme(EBUSY), u"ControlService"}));
  }
}

// The counterpart of the blocked service: the hint is the same, but here the checkpoint grows, so
// a stop longer than the hint still succeeds.
TEST_F(ServicesWindows, ArretLongAvecProgres) {
  ASSERT_TRUE(Installer(u"OvLent"_qs, u"Lent"_qs, u"-service 0 lent"_qs));
  uint32_t etat = 0;
  uint32_t code = 0;
  ASSERT_TRUE(Changer(u"OvLent"_qs, 4, etat, code));
  QElapsedTimer chrono;
  chrono.start();
  // Four seconds of stop pending with a 1.5 s wait hint: the growing
  // checkpoint keeps the wait going to the end.
  EXPECT_TRUE(Changer(u"OvLent"_qs, 1, etat, code));
  EXPECT_EQ(etat, plateforme::kServiceArrete);
  EXPECT_GE(chrono.elapsed(), 4000);
  EXPECT_EQ(Status(u"OvLent"_qs).codeSortieWin32, 0u);
}

TEST_F(ServicesWindows, SuppressionDecriteApresCoup) {
  ASSERT_TRUE(Installer(u"OvActif"_qs, u"Actif"_qs, u"-service 0"_qs));
  ASSERT_TRUE(Installer(u"OvArrete"_qs, u"Arrêté"_qs, QString()));
  ASSERT_TRUE(Installer(u"OvHorsCritere"_qs, u"Autre"_qs, QString()));
  uint32_t etat = 0;
  uint32_t code = 0;
  ASSERT_TRUE(Changer(u"OvActif"_qs, 4, etat, code));
  QString message;
  // The criterion picks OvActif alone, and the outcome is read from the message.
  TSCM::DesinstallerServicesOrvane(u"Act"_qs, message);
  // The running one is only marked: it says so.
  EXPECT_EQ(message, u"Le service Orvane - Actif est lancé ..."_qs);
  EXPECT_TRUE(TSCM::ServiceNTEstInstalle(u"OvActif"_qs));
  // "Arr" matches only OvArrete, which is not running and therefore disappears at once.
  TSCM::DesinstallerServicesOrvane(u"Arr"_qs, message);
  EXPECT_EQ(message, u"Le service Orvane - Arrêté a été supprimé, il n'est plus enregistré comme service Windows."_qs);
  EXPECT_FALSE(TSCM::ServiceNTEstInstalle(u"OvArrete"_qs));
  EXPECT_TRUE(TSCM::ServiceNTEstInstalle(u"OvHorsCritere"_qs));
}

TEST_F(ServicesWindows, SuppressionEchoueeDecrite) {
  if (geteuid() != 0) GTEST_SKIP() << "giving the table to another user needs root";
  ASSERT_TRUE(Installer(u"OvSrv"_qs, u"Serveur"_qs, QString()));
  const QByteArray fichier = QFile::encodeName(plateforme::FichierTableServices());
  // With the table file owned by another user, the deletion must fail with EACCES, and the message
  // must carry the title, the code and its text.
  ASSERT_EQ(chown(fichier.constData(), 65534, 65534), 0);
  QString message;
  TSCM::DesinstallerServicesOrvane(QString(), message);
  // Ownership goes back before the checks, since the last one reads the table again.
  ASSERT_EQ(chown(fichier.constData(), 0, 0), 0);
  EXPECT_EQ(message, Format(SSuppressionServiceEchouee, {u"Orvane - Serveur"_qs, EACCES, TexteSysteme(EACCES)}));
  EXPECT_TRUE(TSCM::ServiceNTEstInstalle(u"OvSrv"_qs));
}

}  // namespace
}  // namespace orvane
