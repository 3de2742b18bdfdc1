/*
 * Runs PAC scripts in a separate helper process, reached over a Unix socket pair, and turns their
 * replies into a proxy list. Evaluer starts the helper when none is running, sends it the script,
 * then answers its name lookups until a result, a script error or a failure ends the exchange. A
 * helper that completes an exchange is kept for later calls, up to a set number; one whose
 * exchange breaks off is killed, and the next call launches another. FVerrou covers the process,
 * its channel and its counters, so evaluations on one object run one at a time.
 */
#include "platform/reseau/evaluateur_pac.h"

#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/lancement_processus.h"
#include "platform/reseau/protocole_evaluateur_pac.h"
#include "platform/reseau/resolution_noms.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

namespace orvane::plateforme {

namespace {

constexpr size_t kLongueurMaxProxyPac = 261;  // a host of 255, ":" and a port

// Trims every byte up to 0x20, so tabs and line ends go as well as spaces. The unsigned casts keep
// bytes from 0x80 up from looking negative and being trimmed too.
std::string Rogner(const std::string& texte) {
  size_t debut = 0;
  size_t fin = texte.size();
  while (debut < fin && static_cast<unsigned char>(texte[debut]) <= ' ') ++debut;
  while (fin > debut && static_cast<unsigned char>(texte[fin - 1]) <= ' ') --fin;
  return texte.substr(debut, fin - debut);
}

// Only a is folded to upper case, so b must be given in capitals: "Proxy" matches "PROXY", but
// nothing would match "proxy".
bool MemeMotSansCasse(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// Admits listed characters only. A ';' is refused because the caller joins its results with it,
// and a blank inside an entry rejects that entry.
bool ProxyPacSur(const std::string& proxy) {
  if (proxy.empty() || proxy.size() > kLongueurMaxProxyPac) return false;
  for (const char c : proxy) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '.' && c != '-' && c != '_' && c != ':' && c != '[' && c != ']') return false;
  }
  return true;
}

}  // namespace

// Keeps the PROXY entries in order, up to the first DIRECT: "PROXY a:80; SOCKS b:1; PROXY c:81;
// DIRECT" gives "a:80;c:81". An empty result means that no usable proxy came before DIRECT or the
// end.
std::string ProxiesDeReponsePac(const std::string& reponse) {
  std::string proxies;
  size_t debut = 0;
  bool premiere = true;
  while (debut <= reponse.size()) {
    size_t fin = reponse.find(';', debut);
    if (fin == std::string::npos) fin = reponse.size();
    const std::string entree = Rogner(reponse.substr(debut, fin - debut));
    debut = fin + 1;
    if (entree.empty()) continue;
    size_t blanc = 0;
    while (blanc < entree.size() && static_cast<unsigned char>(entree[blanc]) > ' ') ++blanc;
    const std::string genre = entree.substr(0, blanc);
    if (MemeMotSansCasse(genre, "DIRECT")) {
      if (premiere) return {};
      break;
    }
    premiere = false;
    if (!MemeMotSansCasse(genre, "PROXY")) continue;
    // For a bare "PROXY", blanc equals the entry's size; substr then gives an empty string, which
    // ProxyPacSur refuses.
    const std::string proxy = Rogner(entree.substr(blanc));
    if (!ProxyPacSur(proxy)) continue;
    if (!proxies.empty()) proxies += ';';
    proxies += proxy;
  }
  return proxies;
}

// Gives the first IPv4 address as dotted text, or an empty string on failure. An empty host stands
// for this machine's own name.
std::string ResoudreNomPacSysteme(const std::string& hote) {
  std::string nom = hote;
  if (nom.empty()) {
    char tampon[256] = {};
    // The last byte of the zeroed buffer is never offered to gethostname, so a truncated name
    // still ends in a null.
    if (gethostname(tampon, sizeof tampon - 1) != 0) return {};
    nom = tampon;
  }
  std::vector<AdresseSocket> adresses;
  if (ResoudreAdresses(nom.c_str(), nullptr, {0, 2, 1, 6}, adresses) != 0) return {};
  for (const AdresseSocket& a : adresses) {
    if (a.Famille() != 2) continue;
    const uint32_t reseau = a.AdresseIPv4Reseau();
    // The address is read byte by byte in memory order, so the result does not depend on the
    // host's endianness.
    const auto* o = reinterpret_cast<const uint8_t*>(&reseau);
    return std::to_string(o[0]) + '.' + std::to_string(o[1]) + '.' + std::to_string(o[2]) + '.' + std::to_string(o[3]);
  }
  return {};
}

// Takes what follows the first dot of the canonical name: "pc.example.org" gives "example.org", a
// name without a dot gives nothing. If the lookup fails, the plain host name is used instead.
std::string DomaineMachinePac() {
  char tampon[256] = {};
  if (gethostname(tampon, sizeof tampon - 1) != 0) return {};
  std::string nom = tampon;
  addrinfo indications{};
  indications.ai_flags = AI_CANONNAME;
  addrinfo* resultats = nullptr;
  if (getaddrinfo(tampon, nullptr, &indications, &resultats) == 0) {
    if (resultats && resultats->ai_canonname) nom = resultats->ai_canonname;
    freeaddrinfo(resultats);
  }
  const size_t point = nom.find('.');
  return point == std::string::npos ? std::string() : nom.substr(point + 1);
}

TEvaluateurPac::TEvaluateurPac(std::string programme, TResolveurNomsPac resolveur, TypeLimitesEvaluateurPac limites)
    : FProgramme(std::move(programme)), FResolveur(std::move(resolveur)), FLimites(limites) {}

TEvaluateurPac::~TEvaluateurPac() {
  const std::lock_guard verrou(FVerrou);
  Arreter(false);
}

// Waits for a running evaluation to finish, since Evaluer holds the lock throughout. Gives 0 once
// the helper has been stopped.
int TEvaluateurPac::Pid() {
  const std::lock_guard verrou(FVerrou);
  return FPid;
}

// Expects FVerrou held and no helper running, as it overwrites the channel and process handles.
// The members change only after a successful launch, so a failure leaves FProcessus negative and
// the next Evaluer tries again.
bool TEvaluateurPac::Demarrer(std::string& erreur) {
  int paire[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire) != 0) {
    erreur = std::string("socketpair : ") + std::strerror(errno);
    return false;
  }
  TypeHandleSysteme local(paire[0]);
  const TypeHandleSysteme distant(paire[1]);
  TypeLancement l;
  l.programme = FProgramme;
  l.arguments = {FProgramme, std::to_string(FLimites.cpuSecondes), std::to_string(FLimites.memoireOctets)};
  l.environnementPropre = true;
  l.canal = distant.Get();
  int processus = -1;
  int pid = 0;
  if (!LancerProgramme(l, &processus, &pid)) {
    erreur = FProgramme + " : " + std::strerror(errno);
    return false;
  }
  FCanal = local.Abandonner();
  FProcessus = processus;
  FPid = pid;
  FEvaluations = 0;
  return true;
}

// Expects FVerrou held; does nothing when no helper runs. The channel is closed before the wait
// because that is what tells the helper to end. With tuer set, the one-second wait is skipped.
void TEvaluateurPac::Arreter(bool tuer) {
  if (FProcessus < 0) return;
  FermerHandle(FCanal);
  FCanal = -1;
  // Without its socket the helper ends by itself; one that lingers is killed.
  if (tuer || AttendreProcessus(FProcessus, 1000) != 1) TerminerProcessus(FProcessus);
  RecolterProcessus(FProcessus);
  FermerHandle(FProcessus);
  FProcessus = -1;
  FPid = 0;
}

// True only when the script gave a reply; otherwise reponse stays empty and erreur holds the
// reason. echec may be null.
bool TEvaluateurPac::Evaluer(const std::string& script, const std::string& url, const std::string& hote,
                             std::string& reponse, std::string& erreur, TypeEchecEvaluationPac* echec) {
  const std::lock_guard verrou(FVerrou);
  reponse.clear();
  erreur.clear();
  TypeEchecEvaluationPac genre = TypeEchecEvaluationPac::Aucun;
  const auto conclure = [&](TypeEchecEvaluationPac g, std::string texte) {
    genre = g;
    erreur = std::move(texte);
    if (echec) *echec = genre;
    return genre == TypeEchecEvaluationPac::Aucun;
  };
  // With a limit of 100, the first 100 calls share a helper and the 101st stops it gently, then
  // starts another.
  if (FProcessus >= 0 && FEvaluations >= FLimites.evaluationsParProcessus) Arreter(false);
  if (FProcessus < 0) {
    std::string texte;
    if (!Demarrer(texte)) return conclure(TypeEchecEvaluationPac::Demarrage, texte);
  }
  ++FEvaluations;
  if (!pac::EcrireTramePac(FCanal, {pac::kTrameEvaluer, {script, url, hote}})) {
    // The text is taken from errno before Arreter, whose own system calls may change it.
    const std::string texte = errno == EMSGSIZE ? "script trop long" : std::strerror(errno);
    Arreter(true);
    return conclure(TypeEchecEvaluationPac::Interrompu, texte);
  }
  int64_t reste = FLimites.delaiMs;
  uint32_t resolutions = 0;
  for (;;) {
    if (reste <= 0) {
      Arreter(true);
      return conclure(TypeEchecEvaluationPac::Interrompu, "délai d'évaluation dépassé");
    }
    const auto debut = std::chrono::steady_clock::now();
    pac::TypeTramePac trame;
    const bool lue = pac::LireTramePac(FCanal, trame, reste);
    const int code = errno;
    // Only time spent waiting for the helper is deducted: from 5000 ms, reads of 1200 and 300 ms
    // leave 3500, however long the lookups between them took.
    reste -= std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut).count();
    if (!lue) {
      Arreter(true);
      if (code == ETIMEDOUT) return conclure(TypeEchecEvaluationPac::Interrompu, "délai d'évaluation dépassé");
      return conclure(TypeEchecEvaluationPac::Interrompu, "évaluation interrompue");
    }
    if (trame.genre == pac::kTrameResoudre && trame.champs.size() == 1) {
      // The resolution's time is the console's, not the script's; a script
      // that keeps asking is stopped all the same.
      if (++resolutions > FLimites.resolutionsParEvaluation) {
        Arreter(true);
        return conclure(TypeEchecEvaluationPac::Interrompu, "trop de résolutions de noms");
      }
      // The resolver runs with FVerrou held, so a slow lookup delays other callers. Without a
      // resolver the helper receives an empty address and the script goes on.
      const std::string adresse = FResolveur ? FResolveur(trame.champs[0]) : std::string();
      if (!pac::EcrireTramePac(FCanal, {pac::kTrameAdresse, {adresse}})) {
        Arreter(true);
        return conclure(TypeEchecEvaluationPac::Interrompu, "évaluation interrompue");
      }
      continue;
    }
    if (trame.genre == pac::kTrameReponse && trame.champs.size() == 1) {
      reponse = trame.champs[0];
      return conclure(TypeEchecEvaluationPac::Aucun, {});
    }
    if (trame.genre == pac::kTrameErreur && trame.champs.size() == 1)
      return conclure(TypeEchecEvaluationPac::Script, trame.champs[0]);
    // An unknown frame kind or a wrong field count means the two sides no longer agree on the
    // exchange, so the helper is not reused.
    Arreter(true);
    return conclure(TypeEchecEvaluationPac::Interrompu, "réponse invalide de l'évaluateur");
  }
}

}  // namespace orvane::plateforme
