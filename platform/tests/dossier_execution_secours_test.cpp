#include "platform/dossiers/dossier_execution_secours.h"

#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/lancement_processus.h"
#include "platform/dossiers/socket_controle.h"
#include "platform/dossiers/verrous_instances.h"
#include "testing/processus_essai.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace orvane::plateforme {
namespace {

// The account that takes the name first, in the tests run as root.
constexpr uint32_t kAutreCompte = 65533;

// The test's roots, without XDG_RUNTIME_DIR: the fallback applies.
class TRacinesSansExecution : public test::TRacinesTemporaires {
 public:
  TRacinesSansExecution() { unsetenv("XDG_RUNTIME_DIR"); }
};

// The notices written while the object lives.
class TAvis {
 public:
  TAvis() : precedent_(qInstallMessageHandler(&Noter)) { Lus().clear(); }
  ~TAvis() { qInstallMessageHandler(precedent_); }
  TAvis(const TAvis&) = delete;
  TAvis& operator=(const TAvis&) = delete;

  static QStringList& Lus() {
    static QStringList lus;
    return lus;
  }

 private:
  static void Noter(QtMsgType, const QMessageLogContext&, const QString& message) { Lus() << message; }
  QtMessageHandler precedent_;
};

QString NomSecours(uint32_t uid = geteuid()) { return DossierTemporaire() + u"Orvane-"_qs + QString::number(uid); }

QString Avis(const QString& remplacant) {
  return QString::fromUtf16(kAvisDossierExecutionRemplace).arg(NomSecours(), remplacant);
}

TypeAttributsFichier Attributs(const QString& chemin) {
  TypeAttributsFichier a;
  a.type = TypeEntree::Autre;
  if (!LireAttributs(chemin, false, a)) a.mode = 0xFFFF;
  return a;
}

// A folder of the account, of the replacement's form, that only it enters.
void AttendreRemplacantPrive(const QString& dossier, uint32_t uid = geteuid()) {
  EXPECT_TRUE(dossier.startsWith(NomSecours(uid) + u'-')) << dossier.toStdString();
  EXPECT_EQ(dossier.size(), NomSecours(uid).size() + 7) << dossier.toStdString();
  const TypeAttributsFichier a = Attributs(dossier);
  EXPECT_EQ(a.type, TypeEntree::Dossier);
  EXPECT_EQ(a.proprietaire, uid);
  EXPECT_EQ(a.mode, 0700u);
}

QString Enregistre() {
  QFile f(FichierDossierExecutionRemplacant());
  return f.open(QIODevice::ReadOnly) ? QFile::decodeName(f.readAll().trimmed()) : QString();
}

bool Enregistrer(const QString& dossier) {
  QDir().mkpath(QFileInfo(FichierDossierExecutionRemplacant()).path());
  QFile f(FichierDossierExecutionRemplacant());
  return f.open(QIODevice::WriteOnly) && f.write(QFile::encodeName(dossier) + '\n') > 0;
}

bool CreerDossierPrive(const QString& chemin, uint32_t mode = 0700) {
  return QDir().mkpath(chemin) && chmod(QFile::encodeName(chemin).constData(), mode) == 0;
}

// What the console needs from its runtime folder: its control socket and a lock.
void AttendreSocketEtVerrou() {
  const int socket = OuvrirSocketControle();
  EXPECT_GE(socket, 0) << errno;
  if (socket >= 0) FermerSocketControle(socket);
  const int verrou = PrendreVerrouNomme(u"Local\\Essai"_qs);
  EXPECT_GE(verrou, 0) << errno;
  if (verrou >= 0) LibererVerrouNomme(verrou);
}

TEST(DossierExecutionSecours, UnNomLibreDevientLeDossierDuCompte) {
  TRacinesSansExecution racines;
  const TAvis avis;
  const mode_t masque = umask(0);
  EXPECT_EQ(DossierExecutionUtilisateur(), NomSecours());
  umask(masque);
  EXPECT_EQ(Attributs(NomSecours()).mode, 0700u);
  AttendreSocketEtVerrou();
  EXPECT_TRUE(avis.Lus().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(FichierDossierExecutionRemplacant()));
}

TEST(DossierExecutionSecours, UnNomPrisEstRemplaceParUnDossierDuCompte) {
  // Whatever holds the name, the account gets a folder of its own, recorded
  // and named once in a notice; what holds the name is left alone.
  const bool root = geteuid() == 0;
  struct Cas {
    const char* nom;
    std::function<void(const QString& nom)> prendre;
    TypeEntree reste;
    bool parRoot = false;
  };
  const std::vector<Cas> cas = {
      {"dossier d'un autre compte",
       [](const QString& n) {
         ASSERT_TRUE(CreerDossierPrive(n));
         ASSERT_EQ(chown(QFile::encodeName(n).constData(), kAutreCompte, kAutreCompte), 0);
       },
       TypeEntree::Dossier, true},
      {"fichier", [](const QString& n) { ASSERT_TRUE(CreerFichierExclusif(n, 0600)); }, TypeEntree::Fichier},
      {"lien vers un dossier prive du compte",
       [](const QString& n) {
         ASSERT_TRUE(CreerDossierPrive(n + u"-ailleurs"_qs));
         ASSERT_TRUE(QFile::link(n + u"-ailleurs"_qs, n));
       },
       TypeEntree::Lien},
      {"lien vers un nom libre", [](const QString& n) { ASSERT_TRUE(QFile::link(n + u"-plus-tard"_qs, n)); },
       TypeEntree::Lien},
      {"dossier du compte ouvert aux autres", [](const QString& n) { ASSERT_TRUE(CreerDossierPrive(n, 0755)); },
       TypeEntree::Dossier},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Another account's folder is made by root; what an ordinary account
    // sees of it, CompteOrdinaireDontUnAutreCompteAPrisLeNom.
    if (c.parRoot && !root) continue;
    TRacinesSansExecution racines;
    c.prendre(NomSecours());
    const TAvis avis;
    const QString dossier = DossierExecutionUtilisateur();
    AttendreRemplacantPrive(dossier);
    AttendreSocketEtVerrou();
    EXPECT_EQ(DossierExecutionUtilisateur(), dossier);
    EXPECT_EQ(Enregistre(), dossier);
    EXPECT_EQ(Attributs(FichierDossierExecutionRemplacant()).mode, 0600u);
    EXPECT_EQ(avis.Lus(), QStringList{Avis(dossier)});
    EXPECT_EQ(Attributs(NomSecours()).type, c.reste);
    EXPECT_FALSE(QFileInfo::exists(NomSecours() + u"-plus-tard"_qs));
  }
}

TEST(DossierExecutionSecours, UnRemplacantEnregistreNeSertQueSIlEstEncoreAuCompte) {
  // The record of an earlier run, with the name taken: taken again while
  // it names a private folder of the account of the replacement's form,
  // else replaced by a new one; a record that is no regular file of the
  // account is not read, and a new folder serves without it.
  const bool root = geteuid() == 0;
  struct Cas {
    const char* nom;
    std::function<QString(const QString& nom)> preparer;  // the folder recorded
    bool repris;
    // What the record is afterwards: the new folder's (a file), or left alone.
    TypeEntree enregistrement = TypeEntree::Fichier;
    bool parRoot = false;
  };
  const auto enregistrer = [](const QString& d) {
    EXPECT_TRUE(Enregistrer(d));
    return d;
  };
  const auto prive = [&](const QString& d, uint32_t mode = 0700) {
    EXPECT_TRUE(CreerDossierPrive(d, mode));
    return enregistrer(d);
  };
  const std::vector<Cas> cas = {
      {"dossier prive du compte", [&](const QString& n) { return prive(n + u"-a1B2c3"_qs); }, true},
      {"dossier ouvert aux autres", [&](const QString& n) { return prive(n + u"-a1B2c3"_qs, 0711); }, false},
      {"dossier d'un autre compte",
       [&](const QString& n) {
         const QString d = prive(n + u"-a1B2c3"_qs);
         EXPECT_EQ(chown(QFile::encodeName(d).constData(), kAutreCompte, kAutreCompte), 0);
         return d;
       },
       false, TypeEntree::Fichier, true},
      {"lien vers un dossier prive",
       [&](const QString& n) {
         EXPECT_TRUE(CreerDossierPrive(n + u"-cible"_qs));
         EXPECT_TRUE(QFile::link(n + u"-cible"_qs, n + u"-a1B2c3"_qs));
         return enregistrer(n + u"-a1B2c3"_qs);
       },
       false},
      {"dossier prive d'une autre forme", [&](const QString&) { return prive(DossierTemporaire() + u"ailleurs"_qs); },
       false},
      {"chemin qui remonte",
       [&](const QString& n) {
         EXPECT_TRUE(CreerDossierPrive(n + u"-"_qs));
         EXPECT_TRUE(CreerDossierPrive(DossierTemporaire() + u"xy"_qs));
         return enregistrer(n + u"-/../xy"_qs);
       },
       false},
      {"enregistrement lien",
       [&](const QString& n) {
         const QString d = prive(n + u"-a1B2c3"_qs);
         const QString vrai = FichierDossierExecutionRemplacant() + u".vrai"_qs;
         EXPECT_TRUE(QFile::rename(FichierDossierExecutionRemplacant(), vrai));
         EXPECT_TRUE(QFile::link(vrai, FichierDossierExecutionRemplacant()));
         return d;
       },
       false, TypeEntree::Lien},
      {"enregistrement FIFO",
       [&](const QString&) {
         EXPECT_TRUE(QDir().mkpath(QFileInfo(FichierDossierExecutionRemplacant()).path()));
         EXPECT_EQ(mkfifo(QFile::encodeName(FichierDossierExecutionRemplacant()).constData(), 0600), 0);
         return QString();
       },
       false, TypeEntree::Autre},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    if (c.parRoot && !root) continue;
    TRacinesSansExecution racines;
    ASSERT_TRUE(CreerFichierExclusif(NomSecours(), 0600));
    const QString enregistre = c.preparer(NomSecours());
    const TAvis avis;
    const QString dossier = DossierExecutionUtilisateur();
    AttendreRemplacantPrive(dossier);
    EXPECT_EQ(dossier == enregistre, c.repris);
    EXPECT_EQ(Attributs(FichierDossierExecutionRemplacant()).type, c.enregistrement);
    if (c.enregistrement == TypeEntree::Fichier) {
      EXPECT_EQ(Enregistre(), dossier);
    }
    EXPECT_EQ(avis.Lus(), QStringList{Avis(dossier)});
    AttendreSocketEtVerrou();
  }
}

// Runs the auxiliary program, as uid when given, which writes its runtime
// folder and whether its control socket opened to the file; its handle.
int LancerDossierExecution(const QString& sortie, int uid = -1) {
  TypeLancement l;
  l.programme = test::ProgrammeAuxiliaire().toStdString();
  l.arguments = {l.programme, "-dossier-execution", sortie.toStdString()};
  if (uid >= 0) l.arguments.push_back(std::to_string(uid));
  int h = -1;
  EXPECT_TRUE(LancerProgramme(l, &h)) << errno;
  return h;
}

// The program's two lines, once it ended with 0. A program still running
// after the delay is ended, so that the test fails instead of waiting on.
QStringList Sortie(int h, const QString& sortie) {
  EXPECT_TRUE(test::AttendreFinSinonTerminer(h, 20'000)) << "the program has not ended within 20 s";
  bool termine = false;
  uint32_t code = 1;
  LireCodeSortieProcessus(h, termine, code);
  EXPECT_EQ(code, 0u);
  RecolterProcessus(h);
  FermerHandle(h);
  QFile f(sortie);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QFile::decodeName(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(DossierExecutionSecours, DeuxProcessusDuCompteSAccordentSurLeRemplacant) {
  // Started together with the name taken, they make one folder between
  // them, which the record names and a later run takes again.
  for (int tour = 0; tour < 3; ++tour) {
    SCOPED_TRACE(tour);
    TRacinesSansExecution racines;
    ASSERT_TRUE(CreerFichierExclusif(NomSecours(), 0600));
    const QString a = racines.Racine() + u"/a"_qs;
    const QString b = racines.Racine() + u"/b"_qs;
    const int ha = LancerDossierExecution(a);
    const int hb = LancerDossierExecution(b);
    ASSERT_GE(ha, 0);
    ASSERT_GE(hb, 0);
    const QStringList lus = Sortie(ha, a) + Sortie(hb, b);
    ASSERT_EQ(lus.size(), 4) << lus.join(u" / "_qs).toStdString();
    AttendreRemplacantPrive(lus[0]);
    EXPECT_EQ(lus[1], u"1"_qs);
    EXPECT_EQ(lus[2], lus[0]);
    EXPECT_EQ(lus[3], u"1"_qs);
    EXPECT_EQ(Enregistre(), lus[0]);
    const TAvis avis;
    EXPECT_EQ(DossierExecutionUtilisateur(), lus[0]);
  }
}

TEST(DossierExecutionSecours, CompteOrdinaireDontUnAutreCompteAPrisLeNom) {
  // An ordinary account whose name another account made first: its own
  // replacement, in a record of its own, found again by its next run.
  if (geteuid() != 0) GTEST_SKIP() << "another account's folder needs root to be made";
  TRacinesSansExecution racines;
  const uint32_t compte = test::kCompteJetable;
  ASSERT_EQ(chmod(QFile::encodeName(racines.Racine()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(DossierTemporaire()).constData(), 01777), 0);
  const QString sortie = racines.SousDossier(u"sortie"_qs);
  for (const QString& d : {DossierConfigurationUtilisateur(), sortie})
    ASSERT_EQ(chown(QFile::encodeName(d).constData(), compte, compte), 0);
  ASSERT_TRUE(CreerDossierPrive(NomSecours(compte)));
  ASSERT_EQ(chown(QFile::encodeName(NomSecours(compte)).constData(), kAutreCompte, kAutreCompte), 0);
  const QStringList premier =
      Sortie(LancerDossierExecution(sortie + u"/1"_qs, static_cast<int>(compte)), sortie + u"/1"_qs);
  ASSERT_EQ(premier.size(), 2);
  AttendreRemplacantPrive(premier[0], compte);
  EXPECT_EQ(premier[1], u"1"_qs);
  EXPECT_EQ(Enregistre(), premier[0]);
  EXPECT_EQ(Attributs(FichierDossierExecutionRemplacant()).proprietaire, compte);
  EXPECT_EQ(Attributs(NomSecours(compte)).proprietaire, kAutreCompte);
  const QStringList second =
      Sortie(LancerDossierExecution(sortie + u"/2"_qs, static_cast<int>(compte)), sortie + u"/2"_qs);
  EXPECT_EQ(second, premier);
}

}  // namespace
}  // namespace orvane::plateforme
