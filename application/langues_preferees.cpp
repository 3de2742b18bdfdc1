/*
 * Builds the ordered list of UI languages that the calling thread prefers: the process's languages
 * with their neutral forms first, then the thread's own, then the user's default and its neutral
 * form. The process lists are shared and touched only under one mutex, while the thread's list is
 * thread_local and needs no lock. The list is rebuilt at each request, so a change shows at the
 * next call.
 */
#include "application/langues_preferees.h"

#include "platform/langues_icu.h"

#include <algorithm>
#include <mutex>

namespace orvane {

namespace {

std::mutex g_verrou;
TypeLangues g_processus;
// Each process language followed by its neutral form.
TypeLangues g_paires;
thread_local TypeLangues t_thread;

void AjouterUneFois(TypeLangues& liste, uint16_t langue) {
  if (langue != 0 && std::find(liste.begin(), liste.end(), langue) == liste.end()) liste.push_back(langue);
}

}  // namespace

TypeLangues LanguesPrefereesThread() {
  TypeLangues langues;
  {
    // The lock covers only the copy; the rest works on local and per-thread data.
    std::lock_guard verrou(g_verrou);
    langues = g_paires;
  }
  for (uint16_t l : t_thread) AjouterUneFois(langues, l);
  const uint16_t utilisateur = plateforme::LangueUtilisateurParDefaut();
  AjouterUneFois(langues, utilisateur);
  AjouterUneFois(langues, plateforme::LangueNeutre(utilisateur));
  return langues;
}

TypeLangues LanguesDuThread() { return t_thread; }

QStringList NomsLanguesPrefereesThread() {
  QStringList noms;
  for (uint16_t l : LanguesPrefereesThread()) {
    QString nom = plateforme::NomLocaleLangue(l);
    if (!nom.isEmpty()) noms.append(nom.replace(u'_', u'-'));
  }
  return noms;
}

void DefinirLanguesPrefereesThread(const TypeLangues& langues) { t_thread = langues; }

void DefinirLanguesPrefereesProcessus(const TypeLangues& langues) {
  {
    std::lock_guard verrou(g_verrou);
    g_processus = langues;
    g_paires.clear();
    for (uint16_t l : langues) {
      AjouterUneFois(g_paires, l);
      AjouterUneFois(g_paires, plateforme::LangueNeutre(l));
    }
  }
  DefinirLanguesPrefereesThread(langues);
}

TypeLangues LanguesPrefereesProcessus() {
  std::lock_guard verrou(g_verrou);
  return g_processus;
}

}  // namespace orvane
