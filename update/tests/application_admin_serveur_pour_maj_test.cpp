#include "update/application_admin_serveur_pour_maj.h"

#include "application/identite/dossiers_donnees.h"
#include "application/identite/information_application_programme.h"
#include "console/distance/instanciateur_point_dattache.h"
#include "foundation/base/exceptions.h"
#include "contrats/interface_client_svc_maj.h"
#include "contrats/clients_http.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/systeme/surcharges_repertoires.h"
#include "http/sessions_clients_http.h"
#include "testing/application_essai.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/service_maj_essai/service_maj_essai.h"
#include "update/erreurs_maj.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

// A remote server of the list: a test server on loopback started with that
// scenario and those switches, a port where nothing listens (its server
// stopped), or a name that does not resolve.
struct Serveur {
  enum Genre { Ecoute, Ferme, Introuvable } genre = Ecoute;
  QByteArray scenario = "{}";
  QStringList arguments;
};

struct Cas {
  const char* nom;
  std::vector<Serveur> serveurs;
  bool traces;
  // The best version kept, and the update service's calls.
  TypeVersion meilleure;
  QStringList appels;
  // The trace's lines after the start line: "PAIRES" for the pair of lines
  // of each server, "PORT2" stands for the second server's port, "?" for
  // any version (reports come in any order).
  QStringList lignes;
};

const QString kNomIntrouvable = u"serveur.introuvable"_qs;

// The console runs 2024.0.3.1; the servers say they are the same
// application at the version of their scenario.
class ModeMiseAJour : public ::testing::Test {
 protected:
  void SetUp() override { DeclarerErreursSvcMaj(); }

  IPtr<IInformationApplication> identite{
      Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                     TypeVersion{2024, 0, 3, 1}, win64, FRANCE, SEN_Aucune)};
  IPtr<IAttente> attente{Creer<TAttenteApplicationSansFenetre>()};

  // The console's own settings file, where the mode finds its list.
  IPtr<IDossierSpecial> Dossiers() {
    return Creer<TDossierSpecial>(identite.get(), nullptr,
                                  IPtr<ISurchargeRepertoiresWindows>(Creer<TSurchargeRepertoireWindows>()).get());
  }
  void EcrireListe(const std::vector<std::pair<QString, uint16_t>>& serveurs) {
    const IPtr<TPersistanceParametresApplicatif> fichier =
        Creer<TPersistanceParametresApplicatif>(Dossiers().get(), nullptr);
    const IPtr<IListeServeursAdministresADistance> liste =
        Creer<TListeServeursAdministresADistance>(fichier.get(), nullptr, std::vector<uint16_t>{});
    for (const auto& [adresse, port] : serveurs) {
      TypeServeurAdministreADistance s;
      s.Nom = adresse + u':' + QString::number(port);
      s.AdresseServeur = adresse;
      s.PortServeur = port;
      QString id;
      liste->AjouterServeurADistance(id, s);
    }
  }
  // The trace's texts, without their dates; empty without a file.
  QStringList LignesTrace() {
    QFile f(FichierTraceModeMaj(Dossiers()->DossierCourant()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lignes;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u"\r\n"_qs, Qt::SkipEmptyParts))
      lignes << l.section(u" : "_qs, 1);
    return lignes;
  }
  TypeEnvironnementModeMaj Environnement(bool traces) {
    TypeEnvironnementModeMaj e;
    e.Traces = traces;
    e.DelaiMax = kDelaiMaxModeMaj;
    e.Source = [this] { return horloge; };
    e.Resolution = [](const QString& hote, const QString& port) -> TypeTableauAdressesWinsock {
      // No name leaves the machine: an unknown one fails as the resolver does.
      if (hote == kNomIntrouvable) throw Exception(u"Résolution impossible de "_qs + hote);
      return ResoudreAdresseServeur(hote, port);
    };
    e.Client.ComptesService = {static_cast<uint32_t>(geteuid())};
    e.Client.Lancement = TLancementADistance(QStringList{u"/opt/orvane/AdminServeur"_qs});
    e.Client.Processus =
        TypeProcessusSvcMaj{4242, u"/opt/orvane/AdminServeur"_qs, u"/opt/orvane/AdminServeur"_qs, u"/"_qs};
    e.Client.ModeMaj = true;
    return e;
  }

  TypeInstantCompteur horloge = 0;
};

TEST_F(ModeMiseAJour, LesServeursDonnentLaVersionAInstaller) {
  const Serveur recent{Serveur::Ecoute, R"({"identite": {"version": "2024.0.4.1"}})", {}};
  const Serveur egal{Serveur::Ecoute, R"({"identite": {"version": "2024.0.3.1"}})", {}};
  const Serveur relais{Serveur::Ecoute, R"({"identite": {"version": "2024.0.5.1", "genre": "GAI_Relais"}})", {}};
  const Serveur autreSerie{Serveur::Ecoute, R"({"identite": {"version": "2024.0.6.130"}})", {}};
  const Serveur sansDrapeau{
      Serveur::Ecoute, R"({"identite": {"version": "2024.0.5.1"}})", {u"--identite-sans-drapeau"_qs}};
  const Serveur muet{Serveur::Ecoute, "{}", {u"--muet"_qs}};
  const Serveur ferme{Serveur::Ferme, "{}", {}};
  const Serveur introuvable{Serveur::Introuvable, "{}", {}};
  const QStringList installation = {u"VersionDisponible 4242 2024.0.4.1"_qs, u"DroitDEcrireDans /opt/orvane/"_qs,
                                    u"InstallerVersion 4242 2024.0.4.1"_qs};
  const std::vector<Cas> cas = {
      {"plus recent, egal, en echec",
       {recent, egal, ferme},
       true,
       {2024, 0, 4, 1},
       installation,
       {u"PAIRES"_qs, u"Réception version ?"_qs, u"Réception version ?"_qs, u"Réception version ?"_qs,
        u"Meilleure version 2024.0.4.1"_qs}},
      {"sans traces", {recent, egal, ferme}, false, {2024, 0, 4, 1}, installation, {}},
      {"relais, autre serie, sans drapeau, introuvable",
       {relais, autreSerie, sansDrapeau, introuvable},
       true,
       {},
       {},
       {u"PAIRES"_qs, u"Réception version ?"_qs, u"Réception version ?"_qs, u"Réception version ?"_qs}},
      {"un serveur muet",
       {recent, muet},
       true,
       {2024, 0, 4, 1},
       {},
       {u"PAIRES"_qs, u"Réception version 2024.0.4.1"_qs,
        u"Aucune réponse de 127.0.0.1 (port PORT2) avant la fin du délai"_qs}},
      {"liste vide", {}, true, {}, {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TRacinesTemporaires racines;
    test::TServiceMajEssai service({}, attente.get());
    service.Demarrer();
    std::vector<std::unique_ptr<test::TServeurEssaiPourTest>> serveurs;
    std::vector<std::pair<QString, uint16_t>> liste;
    for (const Serveur& s : c.serveurs) {
      if (s.genre == Serveur::Introuvable) {
        liste.emplace_back(kNomIntrouvable, 8191);
        continue;
      }
      serveurs.push_back(
          std::make_unique<test::TServeurEssaiPourTest>(test::TypeLancementServeurEssai::EnProcessus, attente.get()));
      QString erreur;
      ASSERT_TRUE(serveurs.back()->Demarrer(s.scenario, erreur, QStringList{u"--port"_qs, u"0"_qs} + s.arguments))
          << erreur.toStdString();
      liste.emplace_back(u"127.0.0.1"_qs, serveurs.back()->Port());
      if (s.genre == Serveur::Ferme) serveurs.back()->Arreter();
    }
    EcrireListe(liste);
    service.Appels().clear();

    test::TDictionnaireEnregistreur dictionnaire;
    horloge = 0;
    TApplicationAdminServeurPourMaJ mode(identite.get(), GAI_ServeurDonnees, Environnement(c.traces), &dictionnaire);
    // Once only the silent server is left, its deadline passes.
    QTimer avance;
    QObject::connect(&avance, &QTimer::timeout, [&] {
      // The mode's HTTP pool is the non-graphical one: nobody to ask a proxy's credentials.
      IPtr<ISessionsClientsHttp> pool;
      if (mode.TryGetExtension<ISessionsClientsHttp>(pool)) {
        EXPECT_NE(dynamic_cast<TSessionsClientsHttp*>(pool.get()), nullptr);
        EXPECT_EQ(Interroger<ISessionsClientsHttpAppGraphique>(pool).get(), nullptr);
      }
      if (mode.NombreConnexions() == 1 && mode.MeilleureVersion() == TypeVersion{2024, 0, 4, 1}) horloge = 1'000'000;
    });
    avance.start(50);
    mode.Execute();
    EXPECT_FALSE(mode.EchecSignale());
    EXPECT_EQ(mode.MeilleureVersion(), c.meilleure);
    QStringList appels = service.Appels();
    appels.removeAll(u"ChercherDerniereVersionEx 4242 force=0"_qs);
    EXPECT_EQ(appels, c.appels);

    QStringList attendues;
    if (c.traces) {
      attendues << u"Lancement de la mise à jour de %1 dans le contexte \"%2\""_qs.arg(identite->TexteVersion(4, 0),
                                                                                       Dossiers()->DossierCourant());
      for (const QString& l : c.lignes) {
        if (l == u"PAIRES"_qs) {
          for (const auto& [adresse, port] : liste)
            attendues << u"Demarrage connexion sur %1 (port %2)"_qs.arg(adresse).arg(port)
                      << u"Lancement de la mise à jour."_qs;
        } else {
          attendues << QString(l).replace(u"PORT2"_qs, liste.size() > 1 ? QString::number(liste[1].second) : QString());
        }
      }
    }
    QStringList lignes = LignesTrace();
    // The reports come in any order; their versions are checked through the best one.
    for (QString& l : lignes)
      if (l.startsWith(u"Réception version"_qs) && c.lignes.contains(u"Réception version ?"_qs))
        l = u"Réception version ?"_qs;
    EXPECT_EQ(lignes, attendues);
    // Every registration made is taken back.
    for (const TGUID& guid : {IClientSvcMaj::IID, ISessionsClientsHttp::IID, IListeServeursAdministresADistance::IID,
                              IGestionTraitementDiffere::IID})
      EXPECT_TRUE(dictionnaire.Journal.contains(u'-' + guid.ToString()))
          << dictionnaire.Journal.join(u' ').toStdString();
    // The next run starts with a loop that is not ending.
    RearmerApplicationTerminee();
  }
}

// Without the update service, a server that offers a newer version: the
// mode asks the absent service, says why it could not in its trace and ends
// by itself, without a failure and with a sound heap.
TEST_F(ModeMiseAJour, ServeursSansService) {
  test::TRacinesTemporaires racines;
  test::TServeurEssaiPourTest recent(test::TypeLancementServeurEssai::EnProcessus, attente.get());
  test::TServeurEssaiPourTest ferme(test::TypeLancementServeurEssai::EnProcessus, attente.get());
  QString erreur;
  ASSERT_TRUE(recent.Demarrer(R"({"identite": {"version": "2024.0.4.1"}})", erreur, {u"--port"_qs, u"0"_qs}))
      << erreur.toStdString();
  ASSERT_TRUE(ferme.Demarrer("{}", erreur, {u"--port"_qs, u"0"_qs})) << erreur.toStdString();
  EcrireListe({{u"127.0.0.1"_qs, recent.Port()}, {u"127.0.0.1"_qs, ferme.Port()}});
  ferme.Arreter();

  test::TDictionnaireEnregistreur dictionnaire;
  TApplicationAdminServeurPourMaJ mode(identite.get(), GAI_ServeurDonnees, Environnement(true), &dictionnaire);
  mode.Execute();
  EXPECT_FALSE(mode.EchecSignale());
  EXPECT_EQ(mode.MeilleureVersion(), (TypeVersion{2024, 0, 4, 1}));
  EXPECT_EQ(mode.NombreConnexions(), 0);
  RearmerApplicationTerminee();
}

// Without the update service, the mode runs, ends by itself and leaves a
// sound heap. A member of the console's group has set a trap in the shared
// data folder: Journaux/TracesMaj made by it, MisesAJour.traces a link to
// a file only the mode's account may write. The trace never reaches that
// file; run by root, it goes to a folder the group cannot write.
TEST_F(ModeMiseAJour, SansServiceNiLienSuivi) {
  test::TRacinesTemporaires racines;
  const bool root = geteuid() == 0;
  const QString dossier = QDir(Dossiers()->DossierCourant()).absolutePath();
  ASSERT_TRUE(QFileInfo(dossier).isDir());
  // The data folder as the group shares it, the way there open to the member.
  for (QString niveau = dossier; niveau.startsWith(racines.Racine()); niveau = QFileInfo(niveau).path()) {
    struct stat s {};
    ASSERT_EQ(stat(QFile::encodeName(niveau).constData(), &s), 0);
    ASSERT_EQ(chmod(QFile::encodeName(niveau).constData(), niveau == dossier ? 0777 : (s.st_mode & 07777) | 0111), 0);
  }
  const QString cible = racines.Racine() + u"/cible"_qs;
  {
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    f.write("intact");
  }
  QProcess membre;
  const QStringList piege = {
      u"-c"_qs, u"mkdir -p \"$1/Journaux/TracesMaj\" && ln -s \"$2\" \"$1/Journaux/TracesMaj/MisesAJour.traces\""_qs,
      u"sh"_qs, dossier, cible};
  test::LancerCommeCompteOrdinaire(membre, u"sh"_qs, piege);
  membre.start();
  ASSERT_TRUE(membre.waitForFinished(10'000));
  ASSERT_EQ(membre.exitCode(), 0) << membre.readAllStandardError().toStdString();
  EcrireListe({});

  test::TDictionnaireEnregistreur dictionnaire;
  TApplicationAdminServeurPourMaJ mode(identite.get(), GAI_ServeurDonnees, Environnement(true), &dictionnaire);
  mode.Execute();
  EXPECT_FALSE(mode.EchecSignale());
  RearmerApplicationTerminee();

  QFile f(cible);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "intact");
  if (!root) return;
  const QString trace = FichierTraceModeMaj(dossier);
  EXPECT_FALSE(trace.startsWith(dossier)) << trace.toStdString();
  EXPECT_EQ(LignesTrace().value(0), u"Lancement de la mise à jour de %1 dans le contexte \"%2\""_qs.arg(
                                        identite->TexteVersion(4, 0), Dossiers()->DossierCourant()));
  for (QString niveau = QFileInfo(trace).path(); niveau.startsWith(racines.Racine());
       niveau = QFileInfo(niveau).path()) {
    struct stat s {};
    ASSERT_EQ(lstat(QFile::encodeName(niveau).constData(), &s), 0);
    EXPECT_TRUE(S_ISDIR(s.st_mode)) << niveau.toStdString();
    if (niveau.startsWith(racines.Racine() + u"/machine/"_qs)) {
      EXPECT_EQ(s.st_mode & 022, 0u) << niveau.toStdString();
    }
  }
}

}  // namespace
}  // namespace orvane
