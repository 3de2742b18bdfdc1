/*
 * Launches an auxiliary test program, and openers for documents, to check exit codes, time-outs,
 * the stop of the application, launch failures and what the desktop is asked to open. The
 * fixture's Attendre fixes the arguments that its callers do not vary, leaving the program's
 * parameters, the waiter and the delay to the test. Output comes back through a file: a test names
 * it in OV_TEST_SORTIE before the launch and reads it with Sortie afterwards. The objects that
 * replace the opener or an environment variable must therefore still be alive when the launch
 * happens.
 */
#include "foundation/systeme/processus.h"

#include "foundation/base/format.h"
#include "foundation/systeme/attente_bloquante.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/lancement_processus.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// A wait that tests the condition every 20 ms and counts the windows it
// disables; with arret, the application stops at the second test.
class TAttenteEssai : public TObjetInterfacable, public IAttente {
 public:
  explicit TAttenteEssai(bool arret) : TObjetInterfacable(true), arret_(arret) {}
  void Reveiller(TThread*) override {}
  // The interval asked for is only recorded, since the loop keeps its own step. It has no limit
  // either: it ends when the condition answers true or throws.
  void Attendre(IConditionFinDAttente* condition, int64_t intervalle) override {
    intervalles.push_back(intervalle);
    for (int i = 0; !condition->EstAtteinte(arret_ && i > 0, false); ++i) QThread::msleep(20);
  }
  bool AttenteEnCours() override { return false; }
  // The object itself serves as the list of windows, so ReactiverFenetres can tell whether it got
  // back exactly what was handed out here and counts nothing otherwise.
  void* DesactiverFenetres() override {
    ++desactivees;
    return this;
  }
  void ReactiverFenetres(void* liste) override {
    if (liste == this) ++reactivees;
  }

  int desactivees = 0;
  int reactivees = 0;
  std::vector<int64_t> intervalles;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool arret_;
};

class Processus : public testing::Test {
 protected:
  bool Attendre(const QStringList& parametres, uint32_t& code, IAttente* attente, int64_t delai) {
    // The first true passes the parameters on to the program; the second makes a failed launch
    // throw instead of returning false. EchecDeLancement tries both flags the other way.
    return LancerProcessusEtAttendre(test::ProgrammeAuxiliaire(), parametres, QString(), u"open"_qs, true,
                                     kAffichageNormal, true, nullptr, code, attente, delai);
  }
  // A missing file reads as "<absent>", which keeps "nothing written yet" apart from a file
  // written empty.
  QByteArray Sortie() {
    QFile f(sortie_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
  }

  test::TRacinesTemporaires racines_;
  // Built from racines_, which must stay declared before it.
  QString sortie_ = racines_.Racine() + u"/sortie.txt"_qs;
};

TEST_F(Processus, CodeDeSortieAvecEtSansAttente) {
  IPtr<IAttente> bloquante(new TAttenteBloquante(false));
  // Without a waiter or with the blocking one, the result must be the same. The loop borrows the
  // pointer; bloquante keeps the object alive.
  for (IAttente* attente : {static_cast<IAttente*>(nullptr), bloquante.get()}) {
    uint32_t code = 0;
    // A delay of 0 means no limit: the program has time to sleep and to end with its own code, 7.
    EXPECT_TRUE(Attendre({u"-dormir"_qs, u"50"_qs, u"7"_qs}, code, attente, 0));
    EXPECT_EQ(code, 7u);
  }
}

TEST_F(Processus, DelaiDepasse) {
  IPtr<IAttente> bloquante(new TAttenteBloquante(false));
  for (IAttente* attente : {static_cast<IAttente*>(nullptr), bloquante.get()}) {
    uint32_t code = 0;
    QElapsedTimer chrono;
    chrono.start();
    // Ended with the time-out code, without waiting for the program's own end.
    EXPECT_FALSE(Attendre({u"-dormir"_qs, u"20000"_qs, u"0"_qs}, code, attente, 300));
    EXPECT_EQ(code, kCodeSortieDelaiDepasse);
    // Wide enough for a slow machine, yet far below the 20000 ms that the program would sleep.
    EXPECT_LT(chrono.elapsed(), 5000);
  }
}

TEST_F(Processus, ArretDeLApplicationPendantLAttente) {
  IPtr<TAttenteEssai> attente = Creer<TAttenteEssai>(true);
  uint32_t code = 99;
  QElapsedTimer chrono;
  chrono.start();
  // With the delay at 0 no time-out can end this wait, so the exception comes from the stop
  // reported at the second test, about 20 ms in.
  EXPECT_THROW(Attendre({u"-dormir"_qs, u"20000"_qs, u"0"_qs}, code, attente.get(), 0), EAbort);
  EXPECT_LT(chrono.elapsed(), 5000);
  EXPECT_EQ(attente->desactivees, 1);
  // The windows must be enabled again even though the wait is left by an exception.
  EXPECT_EQ(attente->reactivees, 1);
  EXPECT_EQ(attente->intervalles, std::vector<int64_t>{1000});
}

TEST_F(Processus, EchecDeLancement) {
  const QString programme = test::ProgrammeAuxiliaire();
  const QString attendu = Format(SImpossibleLancer, {programme, EINVAL, TexteSysteme(EINVAL)});
  try {
    // The double quote in the parameter is enough to have the launch refused with EINVAL, before
    // any program runs.
    LancerProcessus(programme, {u"a\"b"_qs}, QString(), u"open"_qs, true, kAffichageNormal, true);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), attendu);
  }
  EXPECT_FALSE(LancerProcessus(programme, {u"a\nb"_qs}, QString(), u"open"_qs, true, kAffichageNormal, false));
  // Parameters that are not asked for are not passed.
  test::TVariableEnvironnement sortie("OV_TEST_SORTIE", sortie_.toUtf8());
  // The same line break that was just refused goes through here, because the flag for the
  // parameters is false. The empty output then shows that the program received none.
  ASSERT_TRUE(LancerProcessus(programme, {u"a\nb"_qs}, QString(), u"open"_qs, false, kAffichageNormal, true));
  // LancerProcessus does not wait for the program, so the file has to be polled for.
  ASSERT_TRUE(test::AttendreQue([&] { return Sortie() != "<absent>"; }));
  EXPECT_EQ(Sortie(), QByteArray());
  // An existing document that cannot be opened: the message names what is
  // missing, the opener (by path, or by a name looked up in the PATH), or
  // the application that the desktop's own opener finds none of. That opener
  // runs as on a machine without desktop: no display, no browser, no
  // application set for any file, only the base tools in its PATH.
  const QString document = racines_.Racine() + u"/trace.log"_qs;
  {
    QFile f(document);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("trace\n");
  }
  const QString vide = racines_.SousDossier(u"vide"_qs);
  const QString outils = racines_.SousDossier(u"outils"_qs);
  for (const QString& outil : {u"grep"_qs, u"egrep"_qs, u"sed"_qs, u"uname"_qs, u"which"_qs}) {
    // The search uses the PATH of the test run, so it must come before PATH is reduced to the
    // outils folder. A tool that this machine lacks is skipped.
    const QString chemin = QStandardPaths::findExecutable(outil);
    if (!chemin.isEmpty()) QFile::link(chemin, outils + u'/' + outil);
  }
  // Owns the replaced variables up to the end of the test; as plain locals of the loops they would
  // be gone before the launches.
  std::vector<std::unique_ptr<test::TVariableEnvironnement>> environnement;
  for (const char* nom : {"HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
    environnement.push_back(std::make_unique<test::TVariableEnvironnement>(nom, QFile::encodeName(vide)));
  for (const char* nom :
       {"BROWSER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
        "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DBUS_SESSION_BUS_ADDRESS"})
    environnement.push_back(std::make_unique<test::TVariableEnvironnement>(nom, QByteArray()));
  environnement.push_back(std::make_unique<test::TVariableEnvironnement>("PATH", QFile::encodeName(outils)));
  struct Cas {
    QString ouvreur;
    // What the message must quote: the opener when it cannot be started, the document when the
    // opener runs but finds no application.
    QString nomme;
    int32_t code;
    QString texte;
  };
  const std::vector<Cas> cas = {
      {u"/inexistant/xdg-open"_qs, u"/inexistant/xdg-open"_qs, ENOENT, TexteSysteme(ENOENT)},
      {u"ouvreur-introuvable"_qs, u"ouvreur-introuvable"_qs, ENOENT, TexteSysteme(ENOENT)},
      {u"/usr/bin/xdg-open"_qs, document, plateforme::kErreurAucuneApplication,
       u"Aucune application n'est associée au fichier spécifié pour cette opération"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ouvreur.toStdString());
    test::TOuvreurRemplace remplace(c.ouvreur);
    try {
      LancerProcessus(document, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().toStdString(), Format(SImpossibleLancer, {c.nomme, c.code, c.texte}).toStdString());
    }
  }
}

TEST_F(Processus, DocumentsEtDossiersAuBureau) {
  // The auxiliary program takes the opener's place and writes the argument it receives, then a
  // line break, to sortie_.
  test::TOuvreurRemplace ouvreur(test::ProgrammeAuxiliaire());
  test::TVariableEnvironnement sortie("OV_TEST_SORTIE", sortie_.toUtf8());
  struct Cas {
    const char* nom;
    std::function<void()> action;
    QByteArray ouvert;
  };
  // A document with the execute right, a script even, is opened, not run.
  const QString script = racines_.Racine() + u"/rapport.log"_qs;
  const QString temoin = racines_.Racine() + u"/execute"_qs;
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // If the script were run instead of opened it would create temoin, which the end of the test
    // checks for.
    f.write("#!/bin/sh\ntouch '" + QFile::encodeName(temoin) + "'\n");
  }
  ASSERT_TRUE(QFile::setPermissions(
      script, QFile::permissions(script) | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
  QString courant;
  ASSERT_TRUE(plateforme::DossierCourant(courant));
  // The parameter "-x" of the first case must not reach the opener. A name with a leading dash is
  // given as a full path, so that it cannot pass for an option, and a file shown in the explorer
  // becomes its folder.
  const std::vector<Cas> cas = {
      {"document", [] { LancerProcessus(u"/srv/doc.pdf"_qs, {u"-x"_qs}, QString(), u"open"_qs, true, 1, true); },
       "/srv/doc.pdf\n"},
      {"document executable", [&] { LancerProcessus(script, {}, QString(), u"open"_qs, false, 1, true); },
       QFile::encodeName(script) + '\n'},
      {"nom commencant par un tiret", [] { LancerProcessus(u"-x.pdf"_qs, {}, QString(), u"open"_qs, false, 1, true); },
       QFile::encodeName(courant) + "/-x.pdf\n"},
      {"adresse", [] { EXPECT_TRUE(ExecuterShell(u"https://exemple.fr/"_qs, u"open"_qs)); }, "https://exemple.fr/\n"},
      {"fichier dans l'explorateur", [] { OuvrirDansExplorateur(u"/srv/dossier/fichier.txt"_qs); }, "/srv/dossier/\n"},
      {"dossier dans l'explorateur", [] { OuvrirDansExplorateur(u"/srv/dossier/"_qs); }, "/srv/dossier/\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Removed so that a case which opens nothing reads "<absent>" and not the output of the case
    // before.
    QFile::remove(sortie_);
    c.action();
    EXPECT_EQ(Sortie(), c.ouvert);
  }
  EXPECT_FALSE(QFile::exists(temoin));
  // A document's opener gives no process to wait for.
  uint32_t code = 99;
  // The answer is false and not an exception, although the throwing flag is set, and code is
  // brought from 99 to 0.
  EXPECT_FALSE(LancerProcessusEtAttendre(u"/srv/doc.pdf"_qs, {}, QString(), u"open"_qs, false, 1, true, nullptr, code,
                                         nullptr, 0));
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace orvane
