/*
 * Runs a folder-watching service on a real temporary directory and checks what it reports to its
 * subscriber. The wake-up hook only signals an event; the tests wait for it, call Traiter
 * themselves, then read the subscriber's counters. The usual order is to arm the watch, change
 * files, wait for the wake-up and let Traiter run. Time comes from a fixture variable, so the
 * one-minute restart delay needs no real waiting.
 */
#include "foundation/systeme/surveillance_fichier.h"

#include "foundation/services_application/services_application.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/inotify_dossier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

// The main-thread wake-up of the watching thread signals this event.
int g_reveil = -1;
// The hook is a plain function pointer and cannot carry the event, hence the global descriptor. It
// may run on the watching thread, so it touches nothing of the fixture.
void Reveil(TThread*) { plateforme::SignalerEvenement(g_reveil); }

class TAbonneTemoin : public TObjetInterfacable, public ITraitementSurModificationFichier {
 public:
  TAbonneTemoin() : TObjetInterfacable(true) {}
  void SurModification(const QString& nomFichier) override {
    ++modifications;
    dernier = nomFichier;
  }
  void SurErreur(const QString& nomFichier, Exception* exception) override {
    ++erreurs;
    dernier = nomFichier;
    message = exception ? exception->Message() : QString();
  }
  int modifications = 0;
  int erreurs = 0;
  QString dernier;
  QString message;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITraitementSurModificationFichier>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class Surveillance : public testing::Test {
 protected:
  void SetUp() override {
    g_reveil = plateforme::CreerEvenement(false);
    ASSERT_GE(g_reveil, 0);
    precedent_ = TThread::DefinirReveilThreadPrincipal(&Reveil);
    ASSERT_TRUE(QDir().mkpath(dossier_));
    Remplacer(fichier_, 100'000'000'000'000'000ull);
    abonne_ = Creer<TAbonneTemoin>();
  }
  void TearDown() override {
    // The service goes first: a watching thread still running after the close would signal a
    // closed descriptor.
    surveillant_ = nullptr;
    TThread::DefinirReveilThreadPrincipal(precedent_);
    plateforme::FermerHandle(g_reveil);
  }

  // Passing true takes the signal, so several signals raised before one wait count as one wake-up;
  // a delay of 0 only looks.
  bool AttendreReveil(int64_t delaiMs = 5000) { return plateforme::AttendreEvenement(g_reveil, true, delaiMs) == 1; }

  // Replaces the file at once (written aside, dated, renamed), as settings
  // files are: one change of its last-write time.
  void Remplacer(const QString& chemin, uint64_t fileTime) {
    const QString temporaire = chemin + u".tmp"_qs;
    QFile f(temporaire);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(fileTime));
    f.close();
    ASSERT_TRUE(plateforme::ModifierDateEcriture(temporaire, fileTime));
    // QFile::rename does not overwrite: the first attempt can succeed when chemin is absent,
    // otherwise chemin is removed before the second.
    ASSERT_TRUE(QFile::rename(temporaire, chemin) || (QFile::remove(chemin) && QFile::rename(temporaire, chemin)));
  }
  void EcrireAutre() {
    QFile f(dossier_ + u"/autre.txt"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write("x");
  }

  // Starts watching, then changes another file of the folder until the
  // thread's first notification has come (the thread arms itself on its own).
  void Demarrer() {
    surveillant_ = Creer<TSurveillantModificationFichier>(
        fichier_, abonne_.get(), plateforme::kNotificationDerniereEcriture, [this] { return horloge_; });
    Amorcer();
  }
  void Amorcer() {
    // A write made before the thread is armed brings no notification, so it is repeated: at most
    // 50 waits of 100 ms, about 5 s.
    for (int essai = 0; essai < 50; ++essai) {
      EcrireAutre();
      if (AttendreReveil(100)) return;
    }
    FAIL() << "no notification";
  }
  bool Traiter() { return surveillant_->Traiter(); }

  // Declaration order matters: dossier_ is built from racine_, and fichier_ from dossier_.
  QTemporaryDir racine_;
  const QString dossier_ = racine_.path() + u"/surveille"_qs;
  const QString fichier_ = dossier_ + u"/reglages.xml"_qs;
  TReveilThreadPrincipal precedent_ = nullptr;
  IPtr<TAbonneTemoin> abonne_;
  IPtr<IServiceOrvaneSurveillantModificationFichier> surveillant_;
  TypeInstantCompteur horloge_ = 1000;
};

TEST_F(Surveillance, PremiereNotificationSignaleLeFichierExistant) {
  Demarrer();
  TServicesApplication::Ajouter(surveillant_.get(), dsiIdle, psiIndifferent, true);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  TServicesApplication::Enlever(surveillant_.get());
  // The wake-up came from writing autre.txt, yet fichier_ is reported: on the first pass an
  // existing file counts as modified. A second Traiter adds nothing.
  EXPECT_EQ(abonne_->modifications, 1);
  EXPECT_EQ(abonne_->dernier, fichier_);
  EXPECT_TRUE(Traiter());
  EXPECT_EQ(abonne_->modifications, 1);
}

TEST_F(Surveillance, AutreFichierNeSignaleRien) {
  Demarrer();
  Traiter();
  ASSERT_EQ(abonne_->modifications, 1);
  EcrireAutre();
  // The same write woke the main thread in Amorcer; once the first report has been made, it must
  // not.
  EXPECT_FALSE(AttendreReveil(300));
  Traiter();
  EXPECT_EQ(abonne_->modifications, 1);
}

TEST_F(Surveillance, DeuxEcrituresEntreDeuxToursSignaleesUneFois) {
  Demarrer();
  Traiter();
  Remplacer(fichier_, 100'000'000'010'000'000ull);
  ASSERT_TRUE(AttendreReveil());
  Remplacer(fichier_, 100'000'000'020'000'000ull);
  ASSERT_TRUE(AttendreReveil());
  Traiter();
  Traiter();
  // One report from the first pass plus one for both replacements, although each of them gave its
  // own wake-up.
  EXPECT_EQ(abonne_->modifications, 2);
}

TEST_F(Surveillance, DossierSupprimeSignaleLErreurPuisRedemarreApresUneMinute) {
  Demarrer();
  Traiter();
  ASSERT_TRUE(QDir(dossier_).removeRecursively());
  // The removal can bring other wake-ups before the error, so up to 10 passes are allowed.
  for (int tour = 0; tour < 10 && abonne_->erreurs == 0; ++tour) {
    AttendreReveil();
    Traiter();
  }
  ASSERT_EQ(abonne_->erreurs, 1);
  EXPECT_EQ(abonne_->dernier, fichier_);
  EXPECT_TRUE(abonne_->message.startsWith(u"Erreur interne (FindNextChangeNotification, 0x"_qs))
      << abonne_->message.toStdString();
  auto* surveillant = static_cast<TSurveillantModificationFichier*>(surveillant_.get());
  EXPECT_EQ(surveillant->Thread(), nullptr);

  // The restart comes 60 s after the run that reported the failure.
  ASSERT_TRUE(QDir().mkpath(dossier_));
  Remplacer(fichier_, 100'000'000'030'000'000ull);
  // One millisecond short of the delay: 1000 + 59'999 = 60'999. The later step of 1 gives 61'000,
  // exactly 60'000 after the failing run.
  horloge_ += 59'999;
  Traiter();
  EXPECT_EQ(surveillant->Thread(), nullptr);
  // A wake-up of the former thread may still be pending: taken first.
  AttendreReveil(0);
  horloge_ += 1;
  Traiter();
  ASSERT_NE(surveillant->Thread(), nullptr);
  const int avant = abonne_->modifications;
  Amorcer();
  Traiter();
  EXPECT_EQ(abonne_->modifications, avant + 1);
  EXPECT_EQ(abonne_->erreurs, 1);
}

TEST_F(Surveillance, DossierAbsentAuDemarrage) {
  ASSERT_TRUE(QDir(dossier_).removeRecursively());
  // Demarrer cannot be used here: EcrireAutre would fail to open its file in the missing folder.
  surveillant_ = Creer<TSurveillantModificationFichier>(
      fichier_, abonne_.get(), plateforme::kNotificationDerniereEcriture, [this] { return horloge_; });
  // The thread fails at once and wakes the main thread as it ends.
  ASSERT_TRUE(AttendreReveil());
  Traiter();
  EXPECT_EQ(abonne_->erreurs, 1);
  EXPECT_TRUE(abonne_->message.startsWith(u"Erreur interne (FindFirstChangeNotification, 0x00000002)"_qs))
      << abonne_->message.toStdString();
}

TEST_F(Surveillance, DesabonnerAvantLeRapport) {
  Demarrer();
  // The notification has arrived but nothing has been reported yet; unsubscribing at this point
  // must drop it.
  surveillant_->Desabonner();
  Traiter();
  EXPECT_EQ(abonne_->modifications, 0);
  EXPECT_EQ(abonne_->erreurs, 0);
}

}  // namespace
}  // namespace orvane
