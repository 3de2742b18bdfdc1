/*
 * Fails real assertions and checks how the handler reacts, given the failing thread's option, the
 * debugger and the dialog's answer. Global atomics script the debugger and the dialog and count
 * their calls; the fixture plugs the fakes in and clears the counters. The table test then sets
 * the script for each row and runs the failure through Executer, on the main thread or on a
 * worker. The nested case swaps in its own dialog, and the last two tests need no fixture.
 */
#include "application/services/gestionnaire_assertion.h"

#include "application/parametres/options_orvane.h"
#include "application/services/services_diagnostics.h"
#include "foundation/systeme/thread.h"
#include "testing/gestionnaire_assertion_essai.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

namespace orvane {
namespace {

// The debugger and the dialog as a test plays them.
std::atomic<bool> g_trace{false};
std::atomic<int> g_arrets{0};
std::atomic<int> g_dialogues{0};
std::atomic<int> g_dialoguesHorsThreadPrincipal{0};
std::atomic<int> g_reponse{kReponseContinuer};

bool DebogueurEssai() { return g_trace.load(); }
// Counts a break only while the scripted debugger is present, so the int3 row without one expects
// zero breaks.
bool ArreterEssai() {
  if (!g_trace.load()) return false;
  ++g_arrets;
  return true;
}

// Two functions make two distinct assertion sites: silencing one must leave the other alone, so
// they cannot be merged.
void EchouerIci() { OV_ASSERTION(false, u"échec d'essai"_qs); }
void EchouerAilleurs() { OV_ASSERTION(false, QString()); }

// SiteDesactive looks like Ignoree at the first failure; only failing the same site again tells
// them apart.
enum class Effet { Exception, Arret, Ignoree, SiteDesactive };

// Runs the action on a worker thread while the main thread answers its
// calls (at most ten seconds); true when it raised EAssertionFailed.
bool SurUnAutreThread(const std::function<void()>& action) {
  std::atomic<bool> fini{false};
  bool exception = false;
  std::thread thread([&] {
    // An exception leaving a std::thread's function calls std::terminate, so it is caught here and
    // handed over as a flag.
    try {
      action();
    } catch (const EAssertionFailed&) {
      exception = true;
    }
    fini = true;
  });
  QElapsedTimer duree;
  duree.start();
  // Joining at once would block the main thread while the worker waits for it to show the dialog;
  // the loop serves those calls until the worker ends.
  while (!fini && duree.elapsed() < 10000) {
    QCoreApplication::processEvents();
    TThread::CheckSynchronize(5);
  }
  thread.join();
  return exception;
}

bool Executer(bool principal, const std::function<void()>& action) {
  if (!principal) return SurUnAutreThread(action);
  try {
    action();
  } catch (const EAssertionFailed&) {
    return true;
  }
  return false;
}

// The handler installed over a scripted debugger and dialog; the options,
// the makers and the debugger access are put back after each test.
class GestionnaireAssertionEssai : public testing::Test {
 protected:
  GestionnaireAssertionEssai() {
    TypeCreationsDiagnostics creations = CreationsDiagnostics();
    creations.DemanderArretDebogueur = [](const QString&, const QString&, const QString&) {
      ++g_dialogues;
      if (!TThread::EstThreadPrincipal()) ++g_dialoguesHorsThreadPrincipal;
      return g_reponse.load();
    };
    InstallerCreationsDiagnostics(creations);
    // g_reponse is not reset here: a test that keeps this dialog sets the answer itself, as each
    // table row does.
    g_trace = false;
    g_arrets = g_dialogues = g_dialoguesHorsThreadPrincipal = 0;
  }

 private:
  test::TGestionnaireAssertionEssai assertions_{{&DebogueurEssai, &ArreterEssai}};
};

TEST_F(GestionnaireAssertionEssai, ComportementSelonLOptionLeThreadLeDebogueurEtLaReponse) {
  using O = TypeOptionAssert;
  struct Cas {
    const char* nom;
    O option;
    bool principal;
    bool trace;
    int reponse;
    Effet effet;
  };
  const Cas cas[] = {
      {"standard, principal", O::cAssertStd, true, true, kReponseContinuer, Effet::Exception},
      {"standard, autre thread", O::cAssertStd, false, false, kReponseContinuer, Effet::Exception},
      {"int3 sous débogueur", O::cAssertAsmInt3, true, true, kReponseContinuer, Effet::Arret},
      {"int3 sans débogueur", O::cAssertAsmInt3, true, false, kReponseContinuer, Effet::Ignoree},
      {"int3 sous débogueur, autre thread", O::cAssertAsmInt3, false, true, kReponseContinuer, Effet::Arret},
      {"dialogue, continuer", O::cAssertDialogue, true, true, kReponseContinuer, Effet::Ignoree},
      {"dialogue, arrêter", O::cAssertDialogue, true, true, kReponseArreter, Effet::Arret},
      {"dialogue, toujours ignorer", O::cAssertDialogue, true, false, kReponseToujoursIgnorer, Effet::SiteDesactive},
      {"dialogue, autre thread, arrêter", O::cAssertDialogue, false, true, kReponseArreter, Effet::Arret},
      {"dialogue, autre thread, continuer", O::cAssertDialogue, false, false, kReponseContinuer, Effet::Ignoree},
      {"dialogue, autre thread, toujours ignorer", O::cAssertDialogue, false, false, kReponseToujoursIgnorer,
       Effet::SiteDesactive},
  };
  for (const Cas& c : cas) {
    // Without this, a site silenced by one row would stay silent in the next, which would count 0
    // dialogs instead of 1.
    InstallerGestionnaireAssertion();  // no site disabled
    // The other kind of thread has another option: the option follows the thread.
    const O autre = c.option == O::cAssertStd ? O::cAssertDialogue : O::cAssertStd;
    OptionsLibrairies().assertions.OptionAssertThreadPrincipal = c.principal ? c.option : autre;
    OptionsLibrairies().assertions.OptionAssertAutreThread = c.principal ? autre : c.option;
    g_trace = c.trace;
    g_reponse = c.reponse;
    g_arrets = g_dialogues = g_dialoguesHorsThreadPrincipal = 0;

    // For "dialogue, arrêter", the fake dialog returns kReponseArreter and ArreterEssai counts the
    // break: no exception, g_arrets 1, g_dialogues 1.
    const bool exception = Executer(c.principal, EchouerIci);
    EXPECT_EQ(exception, c.effet == Effet::Exception) << c.nom;
    EXPECT_EQ(g_arrets.load(), c.effet == Effet::Arret ? 1 : 0) << c.nom;
    EXPECT_EQ(g_dialogues.load(), c.option == O::cAssertDialogue ? 1 : 0) << c.nom;
    EXPECT_EQ(g_dialoguesHorsThreadPrincipal.load(), 0) << c.nom;
    if (c.effet != Effet::SiteDesactive) continue;
    // That site is ignored from now on; another one still asks.
    Executer(c.principal, EchouerIci);
    // The counter runs on from the first failure: still 1 means the silenced site asked nothing,
    // then 2 that the other site did ask.
    EXPECT_EQ(g_dialogues.load(), 1) << c.nom;
    Executer(c.principal, EchouerAilleurs);
    EXPECT_EQ(g_dialogues.load(), 2) << c.nom;
  }
}

// An assertion that fails while the dialog is open, on the main thread or
// on another one, takes the break road and is written on the standard
// error; the worker never waits for the busy main thread.
TEST_F(GestionnaireAssertionEssai, AssertionImbriqueeSansSecondDialogue) {
  OptionsLibrairies().assertions.OptionAssertThreadPrincipal = TypeOptionAssert::cAssertDialogue;
  OptionsLibrairies().assertions.OptionAssertAutreThread = TypeOptionAssert::cAssertDialogue;
  g_trace = true;
  int profondeur = 0;
  TypeCreationsDiagnostics creations = CreationsDiagnostics();
  creations.DemanderArretDebogueur = [&](const QString&, const QString&, const QString&) {
    ++g_dialogues;
    profondeur = ProfondeurDialoguesAssertion();
    EchouerAilleurs();
    // The main thread sits in this join without serving any call, so a worker that asked it for a
    // dialog would hang the test rather than fail it.
    std::thread([] { EchouerAilleurs(); }).join();
    return kReponseContinuer;
  };
  InstallerCreationsDiagnostics(creations);
  testing::internal::CaptureStderr();
  EchouerIci();
  const std::string erreurs = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_dialogues.load(), 1);
  EXPECT_EQ(profondeur, 1);
  EXPECT_EQ(ProfondeurDialoguesAssertion(), 0);
  // One break for each nested failure, on the main thread and on the worker; the outer assertion
  // is answered with kReponseContinuer and adds none.
  EXPECT_EQ(g_arrets.load(), 2);
  EXPECT_NE(erreurs.find("Assertion non valide "), std::string::npos) << erreurs;
  EXPECT_NE(erreurs.find("assertion_test.cpp("), std::string::npos) << erreurs;
}

// A blank message counts as none, and the default message becomes the title without the usual
// prefix. Title and text name only the last part of the path, while the confirmation shows it
// whole.
TEST(GestionnaireAssertion, TextesDuDialogue) {
  struct Cas {
    const char* nom;
    QString message;
    QString titre;
    QString texte;
  };
  const Cas cas[] = {
      {"sans message", QString(), u"Assertion non valide : Unite (ligne 12)"_qs,
       u"Unite (ligne 12)\r\n\r\n(Aucun message)"_qs},
      {"message blanc", u" \t"_qs, u"Assertion non valide : Unite (ligne 12)"_qs,
       u"Unite (ligne 12)\r\n\r\n(Aucun message)"_qs},
      {"message par défaut", u"Echec de l'assertion"_qs, u"Echec de l'assertion"_qs,
       u"Unite (ligne 12)\r\n\r\nEchec de l'assertion"_qs},
      {"message", u"x < y"_qs, u"Assertion non valide : x < y"_qs, u"Unite (ligne 12)\r\n\r\nx < y"_qs},
  };
  for (const Cas& c : cas) {
    const TypeTextesAssertion textes = TextesAssertion(c.message, "/sources/dossier/Unite", 12);
    EXPECT_EQ(textes.Titre, c.titre) << c.nom;
    EXPECT_EQ(textes.Texte, c.texte) << c.nom;
    EXPECT_EQ(
        textes.Confirmation,
        u"Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n/sources/dossier/Unite\r\nLigne : 12"_qs)
        << c.nom;
  }
}

void Autre(const QString&, const char*, int, uint64_t) {}

// Installing twice keeps the first procedure; removing puts it back, but
// leaves alone a procedure installed over the handler.
TEST(GestionnaireAssertion, InstallationEtRetrait) {
  // The rest compares against this starting point, so a procedure left behind by an earlier test
  // stops the test here.
  ASSERT_EQ(ProcedureAssertion(), &ProcedureAssertionStandard);
  InstallerGestionnaireAssertion();
  // If the second call saved the current procedure as the previous one, the handler would save
  // itself and removal would put the handler back.
  InstallerGestionnaireAssertion();
  EXPECT_EQ(ProcedureAssertion(), &GestionnaireAssertion);
  RetirerGestionnaireAssertion();
  EXPECT_EQ(ProcedureAssertion(), &ProcedureAssertionStandard);

  InstallerGestionnaireAssertion();
  ChangerProcedureAssertion(&Autre);
  RetirerGestionnaireAssertion();
  EXPECT_EQ(ProcedureAssertion(), &Autre);
  // Autre ignores failures silently, so it must not stay installed for the tests that follow in
  // the same process.
  ChangerProcedureAssertion(nullptr);
}

}  // namespace
}  // namespace orvane
