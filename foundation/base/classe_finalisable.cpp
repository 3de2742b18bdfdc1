#include "foundation/base/classe_finalisable.h"

namespace orvane {

namespace {

// The calling thread's list. A thread-local flag, trivially destructible, tells
// that the list is gone, so that the end of the process never reads it after
// the main thread's thread-local storage was destroyed.
thread_local bool t_listeThreadDetruite = false;
struct ListeThread {
  TypeClassesFinalisables classes;
  ~ListeThread() { t_listeThreadDetruite = true; }
};
thread_local ListeThread t_listeThread;

TypeClassesFinalisables* ListeDuThread() { return t_listeThreadDetruite ? nullptr : &t_listeThread.classes; }

constexpr int kCroissancesMax = 100;

void FinaliserListe(TypeClassesFinalisables* liste) {
  if (!liste) return;
  int croissances = 0;
  while (!liste->empty()) {
    const size_t position = liste->size() - 1;
    const TypeClasseFinalisable classe = liste->back();
    liste->pop_back();
    try {
      classe();
    } catch (...) {
      // A singleton that fails to finalise must not stop the others.
    }
    if (liste->size() > position && ++croissances > kCroissancesMax) return;
  }
}

struct ListesProcessus {
  TypeClassesFinalisables precoce;
  TypeClassesFinalisables tardive;

  // End of the process: the late phase, then the lists are emptied without calls.
  ~ListesProcessus() {
    FinaliserListe(&precoce);
    FinaliserListe(ListeDuThread());
    FinaliserListe(&tardive);
    if (TypeClassesFinalisables* t = ListeDuThread()) t->clear();
    tardive.clear();
    precoce.clear();
  }
};

// Made on the first registration, so that it is destroyed before the state
// of the singletons that registered.
ListesProcessus& Listes() {
  static ListesProcessus listes;
  return listes;
}

TypeClassesFinalisables* Liste(TypeGenreClasseFinalisable phase) {
  switch (phase) {
    case cfFinalisationPrecoce: return &Listes().precoce;
    case cfFinalisationTardive: return &Listes().tardive;
    case cfFinalisationThread: return ListeDuThread();
  }
  return nullptr;
}

}  // namespace

void TClasseFinalisable::Recenser(TypeGenreClasseFinalisable phase, TypeClasseFinalisable classe) {
  if (TypeClassesFinalisables* liste = Liste(phase)) liste->push_back(classe);
}

void TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable phase) {
  switch (phase) {
    case cfFinalisationPrecoce:
      FinaliserListe(&Listes().precoce);
      FinaliserListe(ListeDuThread());
      break;
    case cfFinalisationTardive:
      FinaliserListe(&Listes().precoce);
      FinaliserListe(ListeDuThread());
      FinaliserListe(&Listes().tardive);
      break;
    case cfFinalisationThread: FinaliserListe(ListeDuThread()); break;
  }
}

size_t TClasseFinalisable::NombreRecensees(TypeGenreClasseFinalisable phase) {
  const TypeClassesFinalisables* liste = Liste(phase);
  return liste ? liste->size() : 0;
}

}  // namespace orvane
