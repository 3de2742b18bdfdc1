/*
 * Handles a failed assertion by the option set for the failing thread: pass it to the procedure
 * kept at installation, ask the user through a dialog, or break. Dialogs run on the main thread,
 * one at a time, and a worker waits there for its answer. The disabled sites, the open-dialog mark
 * and the debugger access are shared by all threads, hence the mutex and the atomics.
 */
#include "application/services/gestionnaire_assertion.h"

#include "application/parametres/options_orvane.h"
#include "application/services/services_diagnostics.h"
#include "foundation/base/format.h"
#include "foundation/systeme/thread.h"
#include "platform/systeme/debogueur.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

namespace orvane {

namespace {

// No dialog could be asked: the break road.
constexpr int kSansDialogue = -1;

// Null until installation and again after removal; the handler then falls back on
// ProcedureAssertionStandard.
std::atomic<TypeProcedureAssertion> g_precedente{nullptr};
std::atomic<int> g_profondeur{0};

std::mutex g_verrouDesactivees;
std::set<uint64_t> g_desactivees;

bool PresentPlateforme() { return plateforme::DebogueurPresent(); }
bool ArreterPlateforme() { return plateforme::ArreterDansDebogueur(); }

std::atomic<bool (*)()> g_present{&PresentPlateforme};
std::atomic<bool (*)()> g_arreter{&ArreterPlateforme};

void ViderDesactivees() {
  const std::lock_guard garde(g_verrouDesactivees);
  g_desactivees.clear();
}

void Desactiver(uint64_t site) {
  const std::lock_guard garde(g_verrouDesactivees);
  g_desactivees.insert(site);
}

void EcrireSortieDebogueur(const QString& message, const char* fichier, int ligne) {
  const QByteArray texte = Format(SLigneDebogueurAssertion, {fichier, ligne, message}).toUtf8();
  std::fprintf(stderr, "%s\n", texte.constData());
}

// On the main thread: the dialog's answer, kSansDialogue while one is open
// or when none is installed.
int DemanderSurThreadPrincipal(const TypeTextesAssertion& textes) {
  // A copy: the makers may be replaced while the dialog runs its loop.
  const auto demander = CreationsDiagnostics().DemanderArretDebogueur;
  if (!demander) return kSansDialogue;
  int attendue = 0;
  // Moves 0 to 1 in one step, so an assertion failing inside the dialog's own event loop gets
  // kSansDialogue instead of a second dialog.
  if (!g_profondeur.compare_exchange_strong(attendue, 1)) return kSansDialogue;
  // The destructor frees the mark on every way out, an exception from the dialog included;
  // otherwise no later dialog could open.
  struct Fin {
    ~Fin() { g_profondeur.store(0); }
  } fin;
  return demander(textes.Titre, textes.Texte, textes.Confirmation);
}

int Demander(const TypeTextesAssertion& textes) {
  if (TThread::EstThreadPrincipal()) return DemanderSurThreadPrincipal(textes);
  // The main thread answers through its event loop or its waits; without an
  // application object nothing would ever answer.
  if (!QCoreApplication::instance() || g_profondeur.load() > 0) return kSansDialogue;
  // Keeps the break road as the answer unless the main thread's call replaces it.
  int reponse = kSansDialogue;
  TThread::Synchronize(nullptr, [&] { reponse = DemanderSurThreadPrincipal(textes); });
  return reponse;
}

}  // namespace

TypeTextesAssertion TextesAssertion(const QString& message, const char* fichier, int ligne) {
  const QString chemin = QString::fromUtf8(fichier);
  const QString place = Format(SPlaceAssertion, {QFileInfo(chemin).fileName(), ligne});
  TypeTextesAssertion textes;
  QString corps;
  if (message.trimmed().isEmpty()) {
    textes.Titre = Format(SAssertionNonValide, {place});
    corps = SAucunMessageAssertion.Charger();
  } else {
    corps = message;
    // A message equal to SEchecAssertion becomes the title as it stands, without the prefix.
    textes.Titre = message == SEchecAssertion.Charger() ? message : Format(SAssertionNonValide, {message});
  }
  textes.Texte = place + u"\r\n\r\n"_qs + corps;
  textes.Confirmation = Format(SConfirmationDesactiverAssertion, {chemin, ligne});
  return textes;
}

void InstallerGestionnaireAssertion() {
  ViderDesactivees();
  // Without this test a second installation would keep the handler as its own predecessor, and
  // cAssertStd would call itself without end.
  if (ProcedureAssertion() == &GestionnaireAssertion) return;
  g_precedente.store(ChangerProcedureAssertion(&GestionnaireAssertion));
}

void RetirerGestionnaireAssertion() {
  ViderDesactivees();
  const TypeProcedureAssertion precedente = g_precedente.exchange(nullptr);
  // A procedure installed over the handler stays; if it still calls the handler, cAssertStd
  // reaches the standard procedure, since the kept one is already forgotten.
  if (ProcedureAssertion() == &GestionnaireAssertion) ChangerProcedureAssertion(precedente);
}

void GestionnaireAssertion(const QString& message, const char* fichier, int ligne, uint64_t site) {
  const TypeOptionsLibrairies& options = OptionsLibrairies();
  const TypeOptionAssert option = TThread::EstThreadPrincipal() ? options.assertions.OptionAssertThreadPrincipal
                                                                : options.assertions.OptionAssertAutreThread;
  if (option == TypeOptionAssert::cAssertStd) {
    const TypeProcedureAssertion precedente = g_precedente.load();
    (precedente ? precedente : &ProcedureAssertionStandard)(message, fichier, ligne, site);
    return;
  }
  if (option == TypeOptionAssert::cAssertDialogue) {
    // Disabled sites count only under this option; cAssertStd and the direct break ignore the set.
    if (AssertionDesactivee(site)) return;
    const bool present = DebogueurPresentAssertion();
    if (present) EcrireSortieDebogueur(message, fichier, ligne);
    const int reponse = Demander(TextesAssertion(message, fichier, ligne));
    if (reponse == kReponseToujoursIgnorer) {
      Desactiver(site);
      return;
    }
    if (reponse == kReponseContinuer) return;
    // With a debugger present the line was already written before the dialog, so this avoids
    // writing it twice.
    if (reponse == kSansDialogue && !present) EcrireSortieDebogueur(message, fichier, ligne);
  }
  // Reached by the direct break option, by the break answer and when no dialog could be asked.
  g_arreter.load()();
}

bool AssertionDesactivee(uint64_t site) {
  const std::lock_guard garde(g_verrouDesactivees);
  return g_desactivees.count(site) != 0;
}

int ProfondeurDialoguesAssertion() { return g_profondeur.load(); }

TypeAccesDebogueur ChangerAccesDebogueur(TypeAccesDebogueur acces) {
  TypeAccesDebogueur precedent;
  // A null member selects the platform's function, so the stored pointers are never null and can
  // be called unchecked.
  precedent.Present = g_present.exchange(acces.Present ? acces.Present : &PresentPlateforme);
  precedent.Arreter = g_arreter.exchange(acces.Arreter ? acces.Arreter : &ArreterPlateforme);
  return precedent;
}

bool DebogueurPresentAssertion() { return g_present.load()(); }

}  // namespace orvane
