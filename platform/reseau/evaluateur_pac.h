// Proxy auto-configuration scripts evaluated apart from the console: the
// helper program ov_evaluateur_pac (evaluateur_pac/) runs the script with
// duktape in a process of its own that sees neither files nor network,
// limited in processor time and memory, and killed when an evaluation
// outlasts its delay. The helper is kept between evaluations (the script's
// heap too, while the script stays the same) and started again after a
// kill. Name resolution is asked back over the socket and answered by the
// client's resolver.
//
//   TEvaluateurPac e(cheminAssistant, [](const std::string& hote) { return Resoudre(hote); });
//   std::string reponse, erreur;
//   if (e.Evaluer(script, "http://www.exemple.fr/", "www.exemple.fr", reponse, erreur))
//     ProxiesDeReponsePac(reponse);      // "p1:3128;p2:8080", "" for DIRECT
//
// Thread-safe: evaluations of several threads go one at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace orvane::plateforme {

// The address of a host name for a script (dotted IPv4 form), "" when it
// does not resolve; an empty host asks for this machine's address.
using TResolveurNomsPac = std::function<std::string(const std::string& hote)>;

// The first IPv4 address of the host through the system's resolver; for an
// empty host, the address of this machine's name ("" when none).
std::string ResoudreNomPacSysteme(const std::string& hote);
// The DNS domain of this machine: what follows the first "." of its
// canonical name ("" when it has none).
std::string DomaineMachinePac();

struct TypeLimitesEvaluateurPac {
  // The longest evaluation, resolutions by the console excluded.
  int64_t delaiMs = 5000;
  // The script heap's cap (and, outside sanitizer builds, the helper's
  // address space beyond its program).
  uint64_t memoireOctets = 64ull * 1024 * 1024;
  // The helper's processor time, over all its evaluations.
  uint32_t cpuSecondes = 60;
  // The most names one evaluation may have resolved.
  uint32_t resolutionsParEvaluation = 64;
  // The helper is started anew after that many evaluations, so that its
  // processor time never runs out between two scripts.
  uint32_t evaluationsParProcessus = 10'000;
};

// The proxy list of a script's answer ("PROXY a:1; DIRECT"): the hosts of
// its "PROXY" entries in order, joined with ";"; an answer whose first
// entry is "DIRECT" gives "" (no proxy), a "DIRECT" later ends the list,
// and the other kinds (SOCKS, HTTPS...) are skipped. Kinds ignore case. An
// entry whose host:port holds anything but letters, digits, ".", "-", "_",
// ":", "[" and "]", or is longer than 261 characters, is skipped.
std::string ProxiesDeReponsePac(const std::string& reponse);

enum class TypeEchecEvaluationPac {
  Aucun,
  // The script does not compile, raised, or answered no text.
  Script,
  // Killed (delay, limits) or ended by itself: the helper is started anew.
  Interrompu,
  // The helper could not be started.
  Demarrage,
};

class TEvaluateurPac {
 public:
  TEvaluateurPac(std::string programme, TResolveurNomsPac resolveur,
                 TypeLimitesEvaluateurPac limites = TypeLimitesEvaluateurPac());
  // Ends the helper (closes its socket, then kills it if it lingers).
  ~TEvaluateurPac();
  TEvaluateurPac(const TEvaluateurPac&) = delete;
  TEvaluateurPac& operator=(const TEvaluateurPac&) = delete;

  // FindProxyForURL(url, hote) of the script: true with its answer, false
  // with the failure's kind and a text for the traces.
  bool Evaluer(const std::string& script, const std::string& url, const std::string& hote, std::string& reponse,
               std::string& erreur, TypeEchecEvaluationPac* echec = nullptr);

  // The helper's process id, 0 when none runs (tests).
  int Pid();

 private:
  bool Demarrer(std::string& erreur);
  void Arreter(bool tuer);

  const std::string FProgramme;
  const TResolveurNomsPac FResolveur;
  const TypeLimitesEvaluateurPac FLimites;
  std::mutex FVerrou;
  int FCanal = -1;
  int FProcessus = -1;
  int FPid = 0;
  uint32_t FEvaluations = 0;
};

}  // namespace orvane::plateforme
