/*
 * Checks how the start-up makes sure that the data folder can be written, and that granting those
 * rights never reaches the system stores. TVerificationDroitEcriture works through replaceable
 * functions: it grants rights, tests writing, asks the user, launches the configuration mode and
 * tests again, and throws if writing is still refused. One test drives it with scripted functions
 * that keep a journal, others use the real system functions on a temporary tree. The configuration
 * launcher and the group's environment variable are process-wide, so the tests that set them clear
 * them at the end.
 */
#include "application/demarrage/droit_ecriture_dossier.h"

#include "application/messages/message_simple.h"
#include "foundation/crypto/import_certificats.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/droits_windows.h"
#include "platform/systeme/acl_posix.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/dossiers/registre_sqlite.h"
#include "platform/dossiers/store_http.h"
#include "platform/dossiers/table_services.h"
#include "platform/systeme/utilisateur.h"
#include "platform/dossiers/verrous_instances.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <optional>

namespace orvane {
namespace {

// Compared character for character, line break included. The folder is part of the text, so the
// scenario has to be run on /donnees/Orvane/.
const QString kQuestion =
    u"Vous devez avoir les droits en écriture sur le dossier \"/donnees/Orvane/\" pour continuer.\r\n"
    "Voulez-vous corriger les droits sur ce dossier en tant qu'administrateur ?"_qs;

// A folder that refuses writing until the configuration mode has run (when
// it corrects), and a user who answers as told.
struct TScenario {
  // What the write test answers. The configuration step can turn it true between the first test
  // and the second.
  bool ecritureAccordee = false;
  bool configurationCorrige = false;
  int32_t reponse = kResultatOui;
  // Empty means that elevation is available.
  QString raisonSansElevation;

  // Records the calls in order, so a comparison catches a step that is missing, repeated or out of
  // place.
  QStringList Journal;

  // The functions capture this scenario by pointer, so it must outlive the verification it
  // returns.
  TVerificationDroitEcriture Verification() {
    TVerificationDroitEcriture v;
    // Reports success even where writing stays refused, so the verification has to rely on the
    // write test and not on this result.
    v.DonnerDroits = [this](const QString& d) {
      Journal.append(u"droits "_qs + d);
      return 0;
    };
    v.PeutEcrire = [this](const QString&) {
      Journal.append(u"test"_qs);
      return ecritureAccordee;
    };
    // A text that differs from kQuestion is logged in full, which lets a case check a question
    // with a reason in front.
    v.Demander = [this](const QString& question) {
      Journal.append(question == kQuestion ? u"question"_qs : u"autre question : "_qs + question);
      return reponse;
    };
    v.LancerConfiguration = [this](const TypeParamConfigAdminWindows& p) {
      Journal.append(u"configuration "_qs + p.Titre + u' ' + p.DossierConfig);
      if (configurationCorrige) ecritureAccordee = true;
    };
    v.RaisonSansElevation = [this] { return raisonSansElevation; };
    return v;
  }
};

TEST(DroitEcritureDossier, LaCorrectionEstProposeePuisLeTestRefait) {
  struct Cas {
    const char* nom;
    bool accordee;
    bool corrige;
    int32_t reponse;
    QStringList journal;
    bool refuse;
    QString raison = QString();
  };
  const QString sansPkexec =
      u"L'élévation des droits d'administrateur n'est pas disponible : pkexec n'est pas installé."_qs;
  const QString droits = u"droits /donnees/Orvane/"_qs;
  const QString configuration = u"configuration Attribution des droits /donnees/Orvane/"_qs;
  // In the second case the first test fails, the user says yes, the configuration grants writing
  // and the second test passes, so nothing is thrown. With a no, the journal ends at the question:
  // the configuration is not launched, even though it would have corrected the rights. Without
  // elevation, the reason and a line break come before the question, and a yes still launches the
  // configuration.
  const std::vector<Cas> cas = {
      {"accordée: aucune question", true, false, kResultatOui, {droits, u"test"_qs}, false},
      {"oui, et la configuration corrige",
       false,
       true,
       kResultatOui,
       {droits, u"test"_qs, u"question"_qs, configuration, u"test"_qs},
       false},
      {"oui, mais toujours refusée",
       false,
       false,
       kResultatOui,
       {droits, u"test"_qs, u"question"_qs, configuration, u"test"_qs},
       true},
      {"non", false, true, kResultatNon, {droits, u"test"_qs, u"question"_qs}, true},
      // Where the elevation cannot run, the question says so first.
      {"sans élévation",
       false,
       false,
       kResultatOui,
       {droits, u"test"_qs, u"autre question : "_qs + sansPkexec + u"\r\n"_qs + kQuestion, configuration, u"test"_qs},
       true,
       sansPkexec},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TScenario s;
    s.ecritureAccordee = c.accordee;
    s.configurationCorrige = c.corrige;
    s.reponse = c.reponse;
    s.raisonSansElevation = c.raison;
    // Tells no exception apart from an exception with an empty message.
    std::optional<QString> erreur;
    try {
      s.Verification().Verifier(u"/donnees/Orvane/"_qs);
    } catch (const Exception& e) {
      erreur = e.Message();
    }
    EXPECT_EQ(s.Journal, c.journal);
    EXPECT_EQ(erreur.has_value(), c.refuse);
    EXPECT_EQ(erreur.value_or(QString()), c.refuse ? u"Droits insuffisants"_qs : QString());
  }
}

TEST(DroitEcritureDossier, LeSystemeSurUnDossierAccessibleNeDemandeRien) {
  test::TRacinesTemporaires racines;
  TDictionnaireExtensions dictionnaire;
  const IPtr<test::TMessagesEnregistres> messages = Creer<test::TMessagesEnregistres>();
  // Messages shown through this dictionary are recorded in messages, so an empty list at the end
  // shows that the user was not asked anything.
  dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages.get())));
  const QString dossier = racines.SousDossier(u"machine/Orvane"_qs);
  EXPECT_NO_THROW(TVerificationDroitEcriture::Systeme(&dictionnaire).Verifier(dossier));
  EXPECT_TRUE(messages->Messages.isEmpty());
}

TEST(DroitEcritureDossier, SansLanceurLaConfigurationNeFaitRien) {
  TypeParamConfigAdminWindows p;
  p.Titre = u"Attribution des droits"_qs;
  EXPECT_FALSE(LancerConfigAdminWindows(p));
  std::optional<QString> recu;
  // Installing returns the launcher that was there before. It must be empty here, so no earlier
  // test may leave one behind.
  const TLanceurConfigAdminWindows avant =
      InstallerLanceurConfigAdminWindows([&](const TypeParamConfigAdminWindows& q) { recu = q.Titre; });
  EXPECT_FALSE(avant);
  EXPECT_TRUE(LancerConfigAdminWindows(p));
  EXPECT_EQ(recu, p.Titre);
  // The launcher holds a reference to the local recu, so it must be removed before this test
  // returns.
  InstallerLanceurConfigAdminWindows(nullptr);
}

TEST(DroitEcritureDossier, LaAttributionDesDroitsLaisseLesStoresSystemeARoot) {
  // The grant of the start-up check (and of the configuration mode) on the
  // application's data tree: the stand-ins of system facilities are not in
  // it, so none of them becomes writable, or readable for a key, by the
  // console's group; a grant that would reach them is refused.
  test::TRacinesTemporaires racines;
  // Differs from the test's own group, so rights given to the console's group cannot be confused
  // with those the process already has.
  const uint32_t groupe = getegid() + 5353;
  setenv(plateforme::kVariableGroupeConsole, QByteArray::number(groupe).constData(), 1);
  // From here to the certificate import, each system store is opened once so that it exists on
  // disk before the grants run and the scan has something to check.
  plateforme::TypeCleRegistre* cle = nullptr;
  ASSERT_TRUE(plateforme::CreerCleRegistre(plateforme::TypeRuche::Machine, u"SOFTWARE\\Orvane"_qs, cle));
  ASSERT_TRUE(plateforme::FermerCleRegistre(cle));
  plateforme::TypeTableServices* table = nullptr;
  ASSERT_TRUE(plateforme::OuvrirTableServices(true, table));
  ASSERT_TRUE(plateforme::FermerTableServices(table));
  plateforme::TypeStoreHttp* store = nullptr;
  ASSERT_TRUE(plateforme::OuvrirStoreHttp(true, store));
  ASSERT_TRUE(plateforme::FermerStoreHttp(store));
  const int verrou = plateforme::PrendreVerrouNomme(u"Global\\Essai"_qs);
  ASSERT_GE(verrou, 0);
  plateforme::LibererVerrouNomme(verrou);
  const test::TCertificatEssai serveur = test::Emettre(test::Options().Cn(u"serveur"_qs), nullptr);
  QFile pfx(racines.Racine() + u"/serveur.pfx"_qs);
  ASSERT_TRUE(pfx.open(QIODevice::WriteOnly));
  pfx.write(serveur.Pfx("secret"));
  pfx.close();
  // Imports exactly one certificate into the machine store, which is why the scan expects a single
  // .key file.
  ASSERT_EQ(
      ImporterFichierCertificats(pfx.fileName(), u"secret"_qs, OuvrirMagasinCertificats(u"MY"_qs, true).get(), true),
      1);

  const QString arborescence = plateforme::DossierDonneesMachine() + u"/Orvane/"_qs;
  ASSERT_TRUE(plateforme::CreerDossierDonnees(arborescence));
  const TVerificationDroitEcriture verification = TVerificationDroitEcriture::Systeme(nullptr);
  // The grant is made twice, through the start-up check and directly, and both must succeed on the
  // application's own tree.
  EXPECT_EQ(verification.DonnerDroits(arborescence), 0);
  EXPECT_EQ(DonnerDroitsUtilisateursSurObjet(arborescence, true), 0);
  // The machine data folder is refused although the Orvane tree inside it was accepted: a grant
  // there would cover more than that tree. The refusal is a returned EACCES, not an exception.
  for (const QString& refuse : {plateforme::DossierDonneesMachine(), plateforme::DossierSystemeMachine(),
                                plateforme::DossierSystemeMachine() + u"/Certificats"_qs}) {
    EXPECT_EQ(DonnerDroitsUtilisateursSurObjet(refuse, true), EACCES) << refuse.toStdString();
  }

  int cles = 0;
  QDirIterator it(plateforme::DossierSystemeMachine(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  // The iterator does not yield its starting folder, so that one is put in by hand.
  std::vector<QString> chemins = {plateforme::DossierSystemeMachine()};
  while (it.hasNext()) chemins.push_back(it.next());
  for (const QString& chemin : chemins) {
    SCOPED_TRACE(chemin.toStdString());
    std::vector<plateforme::TypeEntreeAclPosix> acl;
    // Entries are checked only where the ACL could be read; the mode and owner checks below apply
    // to every path.
    if (plateforme::LireAclPosix(chemin, false, acl)) {
      for (const plateforme::TypeEntreeAclPosix& e : acl) EXPECT_NE(e.etiquette, plateforme::kAclGroupe);
    }
    plateforme::TypeAttributsFichier a;
    ASSERT_TRUE(plateforme::LireAttributs(chemin, false, a));
    EXPECT_EQ(a.proprietaire, geteuid());
    // The lock folder alone is the group's (sticky); nothing is anybody's else.
    if (chemin == plateforme::DossierVerrous(true)) {
      // Octal 3770 is setgid (2000) plus sticky (1000) plus full access for owner and group. Group
      // members can create locks there, but the sticky bit stops them from removing one another's.
      EXPECT_EQ(a.mode, 03770u);
    } else {
      // The mask 022 keeps the write bits of group and others: 0644 gives 0 and passes, 0664 gives
      // 020 and fails.
      EXPECT_EQ(a.mode & 022, 0u);
    }
    if (chemin.endsWith(u".key")) {
      ++cles;
      // A key file is stricter than the rest: its owner reads and writes it, and nobody else may
      // even read it.
      EXPECT_EQ(a.mode, 0600u);
    }
  }
  // Without this count the key check would pass unnoticed if the scan met no .key file.
  EXPECT_EQ(cles, 1);
  unsetenv(plateforme::kVariableGroupeConsole);
}

}  // namespace
}  // namespace orvane
