#include "application/langues/langues_preferees.h"

#include "platform/systeme/langues_icu.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace orvane {

namespace {

std::mutex g_verrouLanguesPreferees;
TypeLangues g_processus;
// Each process language followed by its neutral form.
TypeLangues g_paires;
// Bumped with every change of the process list, so that threads know when
// their copy is stale without taking the lock.
std::atomic<uint64_t> g_generation{0};
thread_local TypeLangues t_thread;

// The thread's last answer and the process list's generation it was made
// from; setting the thread's list drops it. Lookups of texts ask for the
// list every time and nearly always find it as it was: the check costs one
// atomic read, the user's locale variables being read when the list is made.
struct ListeCalculee {
  bool valide = false;
  uint64_t generation = 0;
  TypeLangues langues;
};
thread_local ListeCalculee t_calculee;

void AjouterUneFois(TypeLangues& liste, uint16_t langue) {
  if (langue != 0 && std::find(liste.begin(), liste.end(), langue) == liste.end()) liste.push_back(langue);
}

}  // namespace

const TypeLangues& LanguesPrefereesThread() {
  if (t_calculee.valide && t_calculee.generation == g_generation.load(std::memory_order_acquire))
    return t_calculee.langues;
  TypeLangues langues;
  uint64_t generation = 0;
  {
    std::lock_guard verrou(g_verrouLanguesPreferees);
    langues = g_paires;
    generation = g_generation.load(std::memory_order_relaxed);
  }
  for (uint16_t l : t_thread) AjouterUneFois(langues, l);
  const uint16_t utilisateur = plateforme::LangueUtilisateurParDefaut();
  AjouterUneFois(langues, utilisateur);
  AjouterUneFois(langues, plateforme::LangueNeutre(utilisateur));
  t_calculee = {true, generation, std::move(langues)};
  return t_calculee.langues;
}

TypeLangues LanguesDuThread() { return t_thread; }

QStringList LanguesInterfacePrefereesThread() {
  QStringList noms;
  for (uint16_t l : LanguesPrefereesThread()) {
    QString nom = plateforme::NomLocaleLangue(l);
    if (!nom.isEmpty()) noms.append(nom.replace(u'_', u'-'));
  }
  return noms;
}

void DefinirLanguesPrefereesThread(const TypeLangues& langues) {
  t_thread = langues;
  t_calculee.valide = false;
}

void DefinirLanguesPrefereesProcessus(const TypeLangues& langues) {
  {
    std::lock_guard verrou(g_verrouLanguesPreferees);
    g_processus = langues;
    g_paires.clear();
    for (uint16_t l : langues) {
      AjouterUneFois(g_paires, l);
      AjouterUneFois(g_paires, plateforme::LangueNeutre(l));
    }
    g_generation.fetch_add(1, std::memory_order_release);
  }
  DefinirLanguesPrefereesThread(langues);
}

TypeLangues LanguesPrefereesProcessus() {
  std::lock_guard verrou(g_verrouLanguesPreferees);
  return g_processus;
}

}  // namespace orvane
