/*
 * Runs a watcher thread against a real configuration file in a temporary folder and checks what it
 * keeps in memory, what it saves and what it reloads. A test holds its own copy of the record and
 * passes it to an edit; the revision in that copy decides whether the edit is applied to the
 * master or merely brings the copy up to date. Saves and reloads happen on the watcher, so the
 * tests poll its counters or the file with a bound instead of assuming a timing. The thread must
 * be initialised before edits start and joined before its last save is read back. The closing
 * tests hand it treatments, whose workers run on threads of their own.
 */
#include "http/thread_config_clients_http.h"

#include "foundation/systeme/attente_bloquante.h"
#include "http/fichier_config_clients_http.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvane {
namespace {

using test::AttendreQue;

// A wake-up object that, once armed, holds the first thread that calls it
// until the test lets it go: the watcher stands still after a write.
class TReveilRetenu : public IReveilThread {
 public:
  // The out pointer is nulled first, so a caller asking for an unsupported interface finds null
  // beside E_NOINTERFACE.
  int32_t QueryInterface(const TGUID& iid, void** objet) override {
    *objet = nullptr;
    return RepondreInterfaces<IReveilThread>(this, iid, objet) ? S_OK : E_NOINTERFACE;
  }
  int32_t _AddRef() override { return ++references_; }
  // Counts without deleting: the test keeps this object on its stack, so reaching zero must not
  // destroy it.
  int32_t _Release() override { return --references_; }

  // Blocks the calling thread, not the test. The exchange lets a single call through per arming;
  // other calls return at once, so ordinary wake-ups cost nothing. Since libere_ is not reset, an
  // object that has been released no longer holds anyone, even if armed again.
  void Reveiller(TThread*) override {
    if (!arme_.exchange(false)) return;
    std::unique_lock verrou(mutex_);
    retenu_ = true;
    // The predicate covers a spurious wake-up and also a release that came before the wait began.
    condition_.wait(verrou, [this] { return libere_; });
  }
  void Armer() { arme_ = true; }
  bool Retenu() {
    const std::lock_guard verrou(mutex_);
    return retenu_;
  }
  void Liberer() {
    {
      // The flag changes under the mutex, otherwise the waiter could test it, miss the
      // notification and sleep for good.
      const std::lock_guard verrou(mutex_);
      libere_ = true;
    }
    condition_.notify_all();
  }

 private:
  // Starts at one for the reference of the scope that declares the object.
  std::atomic<int32_t> references_{1};
  // Atomic because the test sets it while the watcher may be consuming it, outside the mutex.
  std::atomic<bool> arme_{false};
  std::mutex mutex_;
  std::condition_variable condition_;
  bool retenu_ = false;
  bool libere_ = false;
};

// The watcher on a temporary common folder, every root moved away.
class ThreadConfigClientsHttp : public ::testing::Test {
 protected:
  // Members are constructed before SetUp runs, so the temporary roots are already in place here.
  void SetUp() override { ASSERT_TRUE(plateforme::PreparerDossierSysteme(true)); }
  // A failed ASSERT leaves the test body early with the watcher still running; this joins it.
  // After a test that stopped it itself, thread_ is null and nothing happens.
  void TearDown() override { Arreter(); }

  // The trailing slash is needed: Chemin appends the file name directly.
  QString Dossier() const { return racines_.SousDossier(u"commun"_qs) + u'/'; }
  QString Chemin() const { return Dossier() + QString::fromUtf16(kNomFichierConfigClientsHttp); }

  // The folder is created before the thread that watches it, and the call returns after
  // initialisation, so the file has been read when the test goes on. A wake-up object passed here
  // must outlive the thread.
  void Demarrer(IReveilThread* reveil = nullptr) {
    QDir().mkpath(Dossier());
    thread_ = new TThreadConfigClientsHttp(Dossier(), u"Essai/1.0"_qs, reveil);
    thread_->Start();
    thread_->AttendreFinInitialisation();
  }
  // The order matters: ask, join, then free, since freeing comes after the last use by the running
  // thread. Clearing the pointer makes a second call harmless.
  void Arreter() {
    if (!thread_) return;
    thread_->DemanderArret();
    thread_->WaitFor();
    thread_->Free();
    thread_ = nullptr;
  }
  // The record as the file holds it now.
  TypeConfigClientsHttp Relire() const {
    // Loads the file into a fresh record without going through the thread, so the result shows
    // what is on disk and not the master in memory.
    TypeConfigClientsHttp c;
    const IPtr<IPersistanceParametresApplicatif> f = OuvrirFichierConfigClientsHttp(Chemin());
    ChargerConfigClientsHttp(f.get(), c);
    return c;
  }
  // A file made of that "Version1" content, as another program writes it:
  // a child process writes a temporary file and renames it into place.
  void EcrireDepuisAutreProgramme(const QString& contenuVersion1) const {
    // The contents and both paths are built before the fork. The watcher may be running, and the
    // child of a process with several threads must not allocate, as another thread may have held
    // the allocator's lock at the fork.
    const QByteArray octets = (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1\"><Version1>"_qs +
                               contenuVersion1 + u"</Version1></ROOT>"_qs)
                                  .toUtf8();
    const QByteArray temporaire = QFile::encodeName(Chemin() + u".tmp"_qs);
    const QByteArray final = QFile::encodeName(Chemin());
    const pid_t fils = fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
      const int fd = open(temporaire.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
      // The child leaves through _exit so that it runs neither the test framework's nor the
      // parent's exit handlers. Status 2 means the temporary file could not be written, 3 that the
      // rename failed.
      if (fd < 0 || write(fd, octets.constData(), size_t(octets.size())) != octets.size() || close(fd) != 0) _exit(2);
      // A rename within one folder is atomic: a reader finds the former file or the complete new
      // one, not a half-written one.
      _exit(rename(temporaire.constData(), final.constData()) == 0 ? 0 : 3);
    }
    int statut = 0;
    // Once the child is reaped with status 0, the new file is in place. A failed ASSERT here
    // leaves this helper alone; the calling test carries on, marked as failed.
    ASSERT_EQ(waitpid(fils, &statut, 0), fils);
    ASSERT_TRUE(WIFEXITED(statut));
    ASSERT_EQ(WEXITSTATUS(statut), 0);
  }
  // Until the copy, refreshed, satisfies the predicate (bounded).
  bool AttendreCopie(TypeConfigClientsHttp& copie, const std::function<bool(const TypeConfigClientsHttp&)>& p) {
    return AttendreQue([&] {
      // Refreshes before testing, so that the predicate sees the latest master on each turn. The
      // result is ignored: an unchanged copy may already satisfy it.
      thread_->VerifierChangementConfig(copie, false);
      return p(copie);
    });
  }

  test::TRacinesTemporaires racines_;
  TThreadConfigClientsHttp* thread_ = nullptr;
};

TEST_F(ThreadConfigClientsHttp, PremierDemarrageSansFichierNEcritRien) {
  const TypeInfoProxyHttp systeme{WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"sys.lycee:8080"_qs, u"<local>"_qs};
  // Set before the start, so that the watcher finds this proxy when it builds its first record.
  TypeInfoProxyHttp::SetConfigProxyParDefaut(systeme);
  Demarrer();
  TypeConfigClientsHttp copie;
  // A new copy counts as stale, so the first call fills it. The second finds the same revision
  // and, although true has the machine's settings looked at again, no difference there.
  EXPECT_TRUE(thread_->VerifierChangementConfig(copie, false));
  EXPECT_FALSE(thread_->VerifierChangementConfig(copie, true));
  EXPECT_EQ(copie.FUserAgent, u"Essai/1.0"_qs);
  EXPECT_EQ(copie.FProxyHttpSysteme, u"sys.lycee:8080"_qs);
  // The machine's own exception comes first, followed by the two loopback names.
  EXPECT_EQ(copie.FTabExceptionsProxiesConnues, (QStringList{u"<local>"_qs, u"127.0.0.1"_qs, u"localhost"_qs}));
  EXPECT_EQ(copie.GetTabUrlTestPlusBuiltIn().size(), 3);
  // Joined before the check, so that a save made while stopping would be seen too.
  Arreter();
  EXPECT_FALSE(QFile::exists(Chemin()));
}

// The machine's proxy followed when asked; the own proxies made the
// machine's, the system kind chosen; a change of the machine's told makes
// every copy stale.
TEST_F(ThreadConfigClientsHttp, ConfigurationDuSysteme) {
  Demarrer();
  TypeConfigClientsHttp copie;
  thread_->VerifierChangementConfig(copie, false);
  // Changes the machine's setting behind the watcher's back. The call with false does not notice
  // it; the one with true compares the setting again and moves the master on.
  TypeInfoProxyHttp::SetConfigProxyParDefaut({WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"neuf.lycee:8080"_qs, u"intranet"_qs});
  EXPECT_FALSE(thread_->VerifierChangementConfig(copie, false));
  EXPECT_TRUE(thread_->VerifierChangementConfig(copie, true));
  // A server given without a scheme serves https as well; the first test reads the same form
  // through the http field.
  EXPECT_EQ(copie.FProxyHttpsSysteme, u"neuf.lycee:8080"_qs);
  EXPECT_EQ(copie.FTabExceptionsProxiesSysteme, QStringList{u"intranet"_qs});

  // The same copy serves the three edits: each one leaves it at the master's revision, so the next
  // is not refused as stale.
  thread_->SetGenreConfigProxy(gcpConfigOrvane, copie);
  thread_->SetProxyHttpOrvane(u"propre.lycee:3128"_qs, copie);
  thread_->SetProxyHttpsOrvane(u"propre.lycee:3128"_qs, copie);
  EXPECT_TRUE(thread_->CopierConfigOrvaneVersConfigSysteme(copie));
  EXPECT_EQ(copie.FGenreConfigProxy, gcpConfigSysteme);
  EXPECT_EQ(copie.FProxyHttpSysteme, u"propre.lycee:3128"_qs);
  // Both own proxies hold the same server, and the machine's setting receives it as one plain
  // name.
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut().ServeurProxy, u"propre.lycee:3128"_qs);

  const TypeConfigClientsHttp avant = copie;
  // Taken before the notification, so it keeps the old revision. Being told of a change moves the
  // revision by one, and this copy is then stale even for a check with false.
  TypeConfigClientsHttp autre = copie;
  EXPECT_TRUE(thread_->NotifierChangementConfigSystemeWin32(copie));
  EXPECT_EQ(copie.FRevision, avant.FRevision + 1);
  EXPECT_TRUE(thread_->VerifierChangementConfig(autre, false));
}

// Each edit: applied on an up-to-date copy (the copy refreshed), refused on
// a stale one (the copy refreshed, the master unchanged), applied again.
TEST_F(ThreadConfigClientsHttp, EditionsSurCopieAJourOuPerimee) {
  // editer returns what the thread's edit returned, which says that the copy changed, not that the
  // edit went in; applique looks at the copy to tell the two apart.
  struct Cas {
    const char* nom;
    std::function<bool(TThreadConfigClientsHttp*, TypeConfigClientsHttp&)> editer;
    std::function<bool(const TypeConfigClientsHttp&)> applique;
  };
  const Cas cas[] = {
      {"proxy propre", [](auto* t, auto& c) { return t->SetProxyHttpOrvane(u" p:3128 "_qs, c); },
       [](const auto& c) { return c.FProxyHttpOrvane == u"p:3128"_qs && c.FTabProxiesConnus.contains(u"p:3128"_qs); }},
      {"genre", [](auto* t, auto& c) { return t->SetGenreConfigProxy(gcpWpad, c); },
       [](const auto& c) { return c.FGenreConfigProxy == gcpWpad; }},
      {"exceptions propres",
       [](auto* t, auto& c) {
         return t->SetTabExceptionsProxiesOrvane({u"a"_qs, u"b"_qs}, c);
       },
       [](const auto& c) {
         return c.FTabExceptionsProxiesOrvane == QStringList({u"a"_qs, u"b"_qs});
       }},
      {"adresse de script", [](auto* t, auto& c) { return t->SetUrlConfigProxies(u"http://pac/p.pac"_qs, c); },
       [](const auto& c) { return c.FTabUrlConfigProxiesConnues.contains(u"http://pac/p.pac"_qs); }},
      {"adresse de test renommée",
       [](auto* t, auto& c) { return t->RenommerUrlTest(QString::fromUtf16(kUrlTestDefaut1), u"https://x/"_qs, c); },
       [](const auto& c) {
         return c.FTabUrlTest.contains(u"https://x/"_qs) &&
                !c.FTabUrlTest.contains(QString::fromUtf16(kUrlTestDefaut1));
       }},
      {"proposition",
       [](auto* t, auto& c) {
         TypePropositionModifConfigClientsHttp p;
         p.GenreConfigProxy = gcpConfigOrvane;
         p.ProxyHttpsOrvane = u"s:443"_qs;
         return t->AppliquerPropositionModifConfig(p, c);
       },
       [](const auto& c) { return c.FGenreConfigProxy == gcpConfigOrvane && c.FProxyHttpsOrvane == u"s:443"_qs; }},
  };
  Demarrer();
  // One watcher serves the whole table, so edits pile up in the master. A new case needs a
  // predicate that the earlier cases leave false, or the check after the refusal fails.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeConfigClientsHttp copie;
    thread_->VerifierChangementConfig(copie, false);
    // Stays at the old revision while copie follows the edit below. The case name makes the added
    // address a new one, so that the edit really moves the master.
    TypeConfigClientsHttp perimee = copie;
    // Moves the master on.
    ASSERT_TRUE(thread_->AjouterUrlTest(u"https://autre/"_qs + QString::fromLatin1(c.nom), copie));

    const int32_t revisionMaitre = copie.FRevision;
    // True although the edit is refused. With perimee at revision n and the master at a later m,
    // the call brings perimee to m and drops the edit; a caller must look at the copy and try
    // again.
    EXPECT_TRUE(c.editer(thread_, perimee));
    EXPECT_EQ(perimee.FRevision, revisionMaitre);
    EXPECT_FALSE(c.applique(perimee));
    // copie was at the master's revision before the refusal and still is, which proves that the
    // master did not move.
    EXPECT_FALSE(thread_->VerifierChangementConfig(copie, false));

    // perimee is now at the master's revision, so the same call goes in and the revision rises.
    EXPECT_TRUE(c.editer(thread_, perimee));
    EXPECT_TRUE(c.applique(perimee));
    EXPECT_GT(perimee.FRevision, revisionMaitre);
    // The same edit again changes nothing: the copy is left alone.
    const TypeConfigClientsHttp avant = perimee;
    EXPECT_FALSE(c.editer(thread_, perimee));
    EXPECT_EQ(perimee.FRevision, avant.FRevision);
  }
}

TEST_F(ThreadConfigClientsHttp, NomsAvecBarreObliqueRefuses) {
  const std::function<void(TThreadConfigClientsHttp*, TypeConfigClientsHttp&)> editions[] = {
      [](auto* t, auto& c) { t->AjouterProxyConnu(u"proxy/1:80"_qs, c); },
      [](auto* t, auto& c) { t->RenommerProxyConnu(u"a:1"_qs, u"b/1"_qs, c); },
      [](auto* t, auto& c) { t->AjouterExceptionProxiesConnue(u"intra/net"_qs, c); },
      [](auto* t, auto& c) { t->RenommerExceptionProxiesConnue(u"localhost"_qs, u"/"_qs, c); },
  };
  Demarrer();
  TypeConfigClientsHttp copie;
  thread_->VerifierChangementConfig(copie, false);
  // Gives the renaming case an existing name to start from, so that the new name with its slash is
  // what gets refused.
  thread_->AjouterProxyConnu(u"a:1"_qs, copie);
  ASSERT_EQ(copie.FTabProxiesConnus, QStringList{u"a:1"_qs});
  for (const auto& editer : editions) {
    const TypeConfigClientsHttp avant = copie;
    // The exception must come before any change: afterwards the copy has its old revision and
    // list, and the master has not moved either.
    try {
      editer(thread_, copie);
      // Reached when the edit did not throw; it records the failure without ending the loop, so
      // the other edits are still tried.
      ADD_FAILURE() << "accepté";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Un nom de serveur ne doit pas contenir le caractère \"/\""_qs);
    }
    EXPECT_EQ(copie.FRevision, avant.FRevision);
    EXPECT_FALSE(thread_->VerifierChangementConfig(copie, false));
    EXPECT_EQ(copie.FTabProxiesConnus, avant.FTabProxiesConnus);
  }
}

TEST_F(ThreadConfigClientsHttp, RenommagesDesProxiesConnus) {
  TypeInfoProxyHttp::SetConfigProxyParDefaut({WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"sys:80"_qs, {}});
  Demarrer();
  TypeConfigClientsHttp copie;
  thread_->VerifierChangementConfig(copie, false);
  thread_->SetProxyHttpOrvane(u"propre:3128"_qs, copie);
  // Credentials go to the master without a copy being passed. The proxy's name can be read back
  // through GetTabProxiesAvecInfoAuth, while the record handed to callers leaves them out.
  thread_->SetInfoAuthProxy(u"propre:3128"_qs, {WINHTTP_AUTH_SCHEME_BASIC, TypeLoginChiffre::Create(u"jean"_qs),
                                                TypeMotDePasseChiffre::Create(u"secret"_qs)});
  EXPECT_EQ(thread_->GetTabProxiesAvecInfoAuth(), QStringList{u"propre:3128"_qs});
  // Copies never carry credentials.
  thread_->VerifierChangementConfig(copie, false);
  EXPECT_TRUE(copie.FTabInfoAuth.isEmpty());

  // The system proxy stays; the new name joins it.
  thread_->RenommerProxyConnu(u"sys:80"_qs, u"sys2:80"_qs, copie);
  EXPECT_TRUE(copie.FTabProxiesConnus.contains(u"sys:80"_qs));
  EXPECT_TRUE(copie.FTabProxiesConnus.contains(u"sys2:80"_qs));
  // The current own proxy is cleared with its credentials; the new name is only known.
  thread_->RenommerProxyConnu(u"PROPRE:3128"_qs, u"neuf:3128"_qs, copie);
  EXPECT_TRUE(copie.FProxyHttpOrvane.isEmpty());
  EXPECT_FALSE(copie.FTabProxiesConnus.contains(u"propre:3128"_qs));
  EXPECT_TRUE(copie.FTabProxiesConnus.contains(u"neuf:3128"_qs));
  EXPECT_TRUE(thread_->GetTabProxiesAvecInfoAuth().isEmpty());
}

// Two edits made while the watcher stands still after a write give one
// more write, holding both.
TEST_F(ThreadConfigClientsHttp, EditionsRegroupeesEnUneEcriture) {
  TReveilRetenu reveil;
  Demarrer(&reveil);
  TypeConfigClientsHttp copie;
  thread_->VerifierChangementConfig(copie, false);
  // Armed after the start, so that wake-ups during initialisation are not held.
  reveil.Armer();
  thread_->SetProxyHttpOrvane(u"a:1"_qs, copie);
  // Once the object holds the watcher, the first write is done and nothing more can be written
  // until Liberer.
  ASSERT_TRUE(AttendreQue([&] { return reveil.Retenu(); }));
  EXPECT_EQ(thread_->NombreEcritures(), 1);
  // These edits complete although the watcher is blocked: they change the master from the calling
  // thread and leave the saving for later.
  thread_->SetProxyHttpsOrvane(u"b:2"_qs, copie);
  thread_->AjouterUrlTest(u"https://essai/"_qs, copie);
  reveil.Liberer();
  // Waits for at least two, not exactly two: a third write must show in the count below and not as
  // a wait that expires.
  ASSERT_TRUE(AttendreQue([&] { return thread_->NombreEcritures() >= 2; }));
  // The count is final once the thread has ended, and it can still be read because the thread
  // object is not freed yet. Arreter then repeats the stop on an ended thread and frees it.
  thread_->DemanderArret();
  thread_->WaitFor();
  EXPECT_EQ(thread_->NombreEcritures(), 2);
  // The watcher holds the wake-up object of this scope.
  Arreter();
  const TypeConfigClientsHttp relue = Relire();
  EXPECT_EQ(relue.FProxyHttpOrvane, u"a:1"_qs);
  EXPECT_EQ(relue.FProxyHttpsOrvane, u"b:2"_qs);
  EXPECT_TRUE(relue.FTabUrlTest.contains(u"https://essai/"_qs));
}

// Another program renames a new file into place: the watcher reloads it,
// every copy becomes stale, and later edits go on the new content.
TEST_F(ThreadConfigClientsHttp, FichierRemplaceParUnAutreProgrammeRelu) {
  Demarrer();
  TypeConfigClientsHttp copie;
  thread_->VerifierChangementConfig(copie, false);
  thread_->SetProxyHttpOrvane(u"local:1"_qs, copie);
  // The watcher's own save has to land first, or it could replace the other program's file.
  ASSERT_TRUE(AttendreQue([&] { return thread_->NombreEcritures() == 1; }));
  const TypeConfigClientsHttp ancienne = copie;

  EcrireDepuisAutreProgramme(
      u"<GenreConfigProxy>gcpConfigOrvane</GenreConfigProxy><ProxyHttpOrvane>externe:8080</ProxyHttpOrvane>"_qs);
  ASSERT_TRUE(AttendreCopie(copie, [](const auto& c) { return c.FProxyHttpOrvane == u"externe:8080"_qs; }));
  EXPECT_EQ(copie.FGenreConfigProxy, gcpConfigOrvane);
  // The file lists no known proxies; the own proxy it names joins the list on loading.
  EXPECT_TRUE(copie.FTabProxiesConnus.contains(u"externe:8080"_qs));

  TypeConfigClientsHttp perimee = ancienne;
  // The reload made this copy stale, so the call refreshes it and drops the edit; the repeated
  // call below is the one that goes in.
  EXPECT_TRUE(thread_->SetProxyHttpsOrvane(u"s:1"_qs, perimee));
  EXPECT_TRUE(perimee.FProxyHttpsOrvane.isEmpty());
  thread_->SetProxyHttpsOrvane(u"s:1"_qs, perimee);
  // Stopping joins the watcher after its pending save, so the file read next holds the external
  // proxy and the later edit together.
  Arreter();
  const TypeConfigClientsHttp relue = Relire();
  EXPECT_EQ(relue.FProxyHttpOrvane, u"externe:8080"_qs);
  EXPECT_EQ(relue.FProxyHttpsOrvane, u"s:1"_qs);
}

TEST_F(ThreadConfigClientsHttp, NomsAvecBarreObliqueDuFichierPurges) {
  // The file is written before the start, so the folder must be made here. The names with a slash
  // are thus met by the first load and not by a reload.
  QDir().mkpath(Dossier());
  EcrireDepuisAutreProgramme(
      u"<ProxiesConnus><Proxy>a/b:1</Proxy><Proxy>ok:1</Proxy></ProxiesConnus>"
      u"<ExceptionsProxiesConnues><Exception>x/y</Exception><Exception>intranet</Exception>"
      u"</ExceptionsProxiesConnues>"_qs);
  Demarrer();
  TypeConfigClientsHttp copie;
  thread_->VerifierChangementConfig(copie, false);
  EXPECT_EQ(copie.FTabProxiesConnus, QStringList{u"ok:1"_qs});
  EXPECT_EQ(copie.FTabExceptionsProxiesConnues, QStringList{u"intranet"_qs});
  // The purge is written.
  ASSERT_TRUE(AttendreQue([&] { return thread_->NombreEcritures() == 1; }));
  Arreter();
  const TypeConfigClientsHttp relue = Relire();
  EXPECT_EQ(relue.FTabProxiesConnus, QStringList{u"ok:1"_qs});
  EXPECT_EQ(relue.FTabExceptionsProxiesConnues, QStringList{u"intranet"_qs});
}

// What another program leaves in the file while the watcher runs never
// ends it: it goes on and saves the later edits.
TEST_F(ThreadConfigClientsHttp, FichierInvalideEcritPendantLaSurveillance) {
  struct Cas {
    const char* nom;
    QByteArray contenu;
  };
  // Three depths of damage: unreadable values in a sound structure, a document cut short, and a
  // sound document with a foreign root.
  const Cas cas[] = {
      {"valeur illisible",
       "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"><Version1><UtiliserVersionsTLSDuSysteme>peut-être"
       "</UtiliserVersionsTLSDuSysteme><GenreConfigProxy>gcpInconnu</GenreConfigProxy>"
       "<InfoAuthProxies><InfoAuthProxy Proxy=\"p:1\"><Schema>x</Schema></InfoAuthProxy></InfoAuthProxies>"
       "</Version1></ROOT>"},
      {"pas du XML", "<ROOT><Version1><ProxiesConnus>"},
      {"autre racine", "<?xml version=\"1.0\"?><AUTRE/>"},
  };
  Demarrer();
  int32_t ecritures = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Read before the file is replaced, otherwise a quick reload could already be counted and the
    // wait would not end.
    const int32_t relectures = thread_->NombreRelectures();
    ASSERT_TRUE(plateforme::RemplacerFichier(Chemin(), c.contenu, 0660));
    ASSERT_TRUE(AttendreQue([&] { return thread_->NombreRelectures() > relectures; }));
    EXPECT_FALSE(thread_->Finished());
    // A new copy per case: the reload may have moved the master, and an edit on an old copy would
    // be dropped.
    TypeConfigClientsHttp copie;
    thread_->VerifierChangementConfig(copie, false);
    // A different value per case (apres:1, apres:2, apres:3), so that the wait on the file cannot
    // be satisfied by an earlier save.
    const QString proxy = u"apres:"_qs + QString::number(++ecritures);
    thread_->SetProxyHttpOrvane(proxy, copie);
    ASSERT_TRUE(AttendreQue([&] { return Relire().FProxyHttpOrvane == proxy; }));
  }
  EXPECT_FALSE(thread_->Finished());
}

// ---- Treatments

// A worker that runs its work; what the work raises ends it.
class TThreadEssai : public TThreadTraitementConfigClientsHttp {
 public:
  TThreadEssai(TThreadConfigClientsHttp* t, std::function<QString()> travail)
      : TThreadTraitementConfigClientsHttp(t), travail_(std::move(travail)) {}
  // Joins here and not in a base destructor: the running work uses travail_ and resultat_, which
  // are destroyed before the base destructors run.
  ~TThreadEssai() override { ArreterEtAttendre(); }
  QString resultat_;

 protected:
  // resultat_ is written on the worker without a lock, so it may be read only after Finished. If
  // the work throws, it stays empty.
  void Execute() override { resultat_ = travail_(); }

 private:
  std::function<QString()> travail_;
};

// Achieved at the first step after its worker ended; its result joins the
// known proxies, the failure of its worker is kept.
class TTraitementEssai : public TTraitementConfigClientsHttp {
 public:
  TTraitementEssai(IReveilThread* reveil, TThreadConfigClientsHttp* t, std::function<QString()> travail)
      : TTraitementConfigClientsHttp(reveil), thread_(new TThreadEssai(t, std::move(travail))) {
    thread_->Start();
  }
  // Called repeatedly. Until the worker has ended, a step just counts itself and returns, so it
  // does not block the thread that makes it.
  void Traiter(TypeConfigClientsHttp& c) override {
    ++pas_;
    if (!thread_->Finished()) return;
    if (const TExceptionNonGeree e = thread_->GetExceptionNonGeree(false, false))
      erreur_ = e->Message();
    else
      c.AjouterProxyConnu(thread_->resultat_);
    // Comes last, so that whoever sees the treatment achieved finds the error or the new proxy
    // already stored.
    SignalerAcheve();
  }
  // Atomic because a test reads it while the watcher is stepping.
  std::atomic<int> pas_{0};
  QString erreur_;

 protected:
  // Protected because the object goes away with its last reference. Freeing the worker joins it,
  // so that last release can wait for work still in progress.
  ~TTraitementEssai() override { thread_->Free(); }

 private:
  TThreadEssai* thread_;
};

TEST_F(ThreadConfigClientsHttp, TraitementAcheveOuEnEchec) {
  struct Cas {
    const char* nom;
    std::function<QString()> travail;
    QString erreur;
    QString trouve;
  };
  const Cas cas[] = {
      {"trouve", [] { return u"trouve:3128"_qs; }, {}, u"trouve:3128"_qs},
      {"échoue", []() -> QString { throw Exception(u"échec du travail"_qs); }, u"échec du travail"_qs, {}},
  };
  Demarrer();
  const IPtr<IAttente> attente(new TAttenteBloquante(false));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeConfigClientsHttp copie;
    thread_->VerifierChangementConfig(copie, false);
    const QStringList avant = copie.FTabProxiesConnus;
    const IPtr<TTraitementEssai> t(new TTraitementEssai(attente.get(), thread_, c.travail));
    // Unlike ArretPendantUnTraitement, this test does not call AjouterTraitement: this call gets
    // the treatment stepped as well as waiting for it. A failed worker still counts as achieved.
    AttendreTraitementConfigClientsHttp(attente.get(), thread_, t.get());
    EXPECT_TRUE(t->GetAcheve());
    EXPECT_EQ(t->erreur_, c.erreur);
    thread_->VerifierChangementConfig(copie, false);
    QStringList ajoutes = copie.FTabProxiesConnus;
    // Leaves what this case added. In the second case trouve:3128 is already in avant, so it is
    // taken out and the list ends up empty.
    for (const QString& p : avant) ajoutes.removeOne(p);
    EXPECT_EQ(ajoutes, c.trouve.isEmpty() ? QStringList() : QStringList{c.trouve});
  }
}

// The stop waits for a treatment in progress: the watcher ends only once
// its worker has ended and it has been stepped once more.
TEST_F(ThreadConfigClientsHttp, ArretPendantUnTraitement) {
  Demarrer();
  // The work captures these three by reference. They are declared before t and so destroyed after
  // it, once its release has joined the worker.
  std::mutex m;
  std::condition_variable cv;
  bool libere = false;
  const IPtr<TTraitementEssai> t(new TTraitementEssai(nullptr, thread_, [&] {
    std::unique_lock verrou(m);
    cv.wait(verrou, [&] { return libere; });
    return u"tard:1"_qs;
  }));
  thread_->AjouterTraitement(t.get());
  // A first step proves that the watcher has taken the treatment in hand before the stop is asked
  // for.
  ASSERT_TRUE(AttendreQue([&] { return t->pas_ >= 1; }));
  thread_->DemanderArret();
  // Leaves the watcher time to end wrongly. The worker is still blocked, so neither the thread nor
  // the treatment may be finished after it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(thread_->Finished());
  EXPECT_FALSE(t->GetAcheve());
  {
    const std::lock_guard verrou(m);
    libere = true;
  }
  cv.notify_all();
  thread_->WaitFor();
  EXPECT_TRUE(t->GetAcheve());
  // What the last step found is saved before the end.
  EXPECT_TRUE(Relire().FTabProxiesConnus.contains(u"tard:1"_qs));
}

// A watcher that dies hands its end to the waiting caller instead of a
// wait without end: here its folder cannot be watched.
TEST_F(ThreadConfigClientsHttp, AttenteRecoitLaFinDuThread) {
  // Built by hand because Demarrer would create the folder, and its absence is what makes the
  // thread fail.
  thread_ = new TThreadConfigClientsHttp(racines_.SousDossier(u"vide"_qs) + u"/absent/"_qs, u"Essai/1.0"_qs);
  thread_->Start();
  // Has to return although initialisation cannot succeed; the failure is raised later, in the
  // caller that waits for a treatment.
  thread_->AttendreFinInitialisation();
  const IPtr<IAttente> attente(new TAttenteBloquante(false));
  IPtr<TTraitementEssai> t(new TTraitementEssai(attente.get(), thread_, [] { return u"x:1"_qs; }));
  try {
    AttendreTraitementConfigClientsHttp(attente.get(), thread_, t.get());
    ADD_FAILURE() << "attente terminée sans erreur";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains(u"FindFirstChangeNotification"_qs)) << e.Message().toStdString();
  }
  EXPECT_FALSE(t->GetAcheve());
  // Released before the thread is freed, since the treatment's worker was built on a pointer to
  // it.
  t = nullptr;
  thread_->WaitFor();
  thread_->Free();
  // Keeps TearDown from freeing the thread a second time.
  thread_ = nullptr;
}

}  // namespace
}  // namespace orvane
