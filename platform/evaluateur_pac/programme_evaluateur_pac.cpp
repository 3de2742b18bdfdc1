// ov_evaluateur_pac: the helper that runs proxy auto-configuration scripts
// for the console, apart from it. It is started from an argument vector
// with an empty environment and talks to the console only over its standard
// input and output (protocole_evaluateur_pac.h):
//
//   ov_evaluateur_pac <CPU seconds> <memory bytes>
//
// Before it reads anything it limits itself (processor time, address space
// outside the sanitizer builds, no file it could open or write, no new
// privileges, nobody's account when started by root); the script's heap is
// capped by its own allocator as well.
// The script sees ECMAScript alone and the PAC functions written below:
// name resolution is asked back to the console. The heap of the last
// script is kept for the next evaluations of the same script.
#include "platform/reseau/protocole_evaluateur_pac.h"

#include <duktape.h>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OV_SANS_LIMITE_ESPACE_ADRESSES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OV_SANS_LIMITE_ESPACE_ADRESSES 1
#endif
#endif

namespace {

using orvane::plateforme::pac::EcrireTramePac;
using orvane::plateforme::pac::LireTramePac;
using orvane::plateforme::pac::TypeTramePac;

constexpr int kEntree = 0;
constexpr int kSortie = 1;

// The PAC functions, over the native __resoudre (an address, or null).
constexpr char kFonctionsPac[] = R"js(
function isPlainHostName(h) { return String(h).indexOf('.') < 0; }
function dnsDomainIs(h, d) {
  h = String(h); d = String(d);
  return h.length >= d.length && h.substring(h.length - d.length) === d;
}
function localHostOrDomainIs(h, hd) {
  h = String(h); hd = String(hd);
  if (h === hd) return true;
  return h.indexOf('.') < 0 && hd.split('.')[0] === h;
}
function dnsResolve(h) { return __resoudre(String(h)); }
function isResolvable(h) { return dnsResolve(h) !== null; }
function myIpAddress() { var a = __resoudre(''); return a === null ? '127.0.0.1' : a; }
function dnsDomainLevels(h) { return String(h).split('.').length - 1; }
function __adresse(ip) {
  var b = String(ip).split('.');
  if (b.length !== 4) return NaN;
  var r = 0;
  for (var i = 0; i < 4; i++) {
    if (!/^[0-9]{1,3}$/.test(b[i])) return NaN;
    var n = parseInt(b[i], 10);
    if (n > 255) return NaN;
    r = r * 256 + n;
  }
  return r;
}
function __dansReseau(a, p, m) {
  var x = __adresse(a), y = __adresse(p), z = __adresse(m);
  if (isNaN(x) || isNaN(y) || isNaN(z)) return false;
  return ((x & z) >>> 0) === ((y & z) >>> 0);
}
function isInNet(h, p, m) {
  var a = isNaN(__adresse(h)) ? dnsResolve(h) : String(h);
  return a !== null && __dansReseau(a, p, m);
}
function shExpMatch(s, p) {
  var r = '^';
  p = String(p);
  for (var i = 0; i < p.length; i++) {
    var c = p.charAt(i);
    if (c === '*') r += '.*';
    else if (c === '?') r += '.';
    else r += c.replace(/[\\^$.|+()\[\]{}]/g, '\\$&');
  }
  return new RegExp(r + '$').test(String(s));
}
function __gmt(a) { var g = a.length > 0 && a[a.length - 1] === 'GMT'; if (g) a.pop(); return g; }
var __jours = ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'];
var __mois = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'];
function __dansIntervalle(v, bas, haut) { return bas <= haut ? v >= bas && v <= haut : v >= bas || v <= haut; }
function weekdayRange() {
  var a = Array.prototype.slice.call(arguments), g = __gmt(a), t = new Date();
  var j = g ? t.getUTCDay() : t.getDay();
  var d1 = __jours.indexOf(String(a[0]));
  if (d1 < 0) return false;
  if (a.length < 2) return j === d1;
  var d2 = __jours.indexOf(String(a[1]));
  return d2 >= 0 && __dansIntervalle(j, d1, d2);
}
function dateRange() {
  var a = Array.prototype.slice.call(arguments), g = __gmt(a), t = new Date();
  var cur = { y: g ? t.getUTCFullYear() : t.getFullYear(), m: g ? t.getUTCMonth() : t.getMonth(),
              d: g ? t.getUTCDate() : t.getDate() };
  var c = [];
  for (var i = 0; i < a.length; i++) {
    var v = a[i];
    if (typeof v === 'number' || /^[0-9]+$/.test(String(v))) { var n = Number(v); c.push(n > 31 ? ['y', n] : ['d', n]); }
    else { var m = __mois.indexOf(String(v)); if (m < 0) return false; c.push(['m', m]); }
  }
  if (c.length === 1) return cur[c[0][0]] === c[0][1];
  if (c.length === 0 || c.length % 2 !== 0 || c.length > 6) return false;
  var h = c.length / 2, cles = [];
  for (i = 0; i < h; i++) { if (c[i][0] !== c[i + h][0]) return false; cles.push(c[i][0]); }
  function valeur(partie) {
    var r = 0, ordre = ['y', 'm', 'd'];
    for (var k = 0; k < 3; k++) {
      var idx = cles.indexOf(ordre[k]);
      if (idx >= 0) r = r * 100 + (partie ? partie[idx][1] : cur[ordre[k]]);
    }
    return r;
  }
  var bas = valeur(c.slice(0, h)), haut = valeur(c.slice(h)), maintenant = valeur(null);
  // Months and days wrap around the year's end; years do not.
  if (cles.indexOf('y') >= 0) return maintenant >= bas && maintenant <= haut;
  return __dansIntervalle(maintenant, bas, haut);
}
function timeRange() {
  var a = Array.prototype.slice.call(arguments), g = __gmt(a), t = new Date();
  var cur = [g ? t.getUTCHours() : t.getHours(), g ? t.getUTCMinutes() : t.getMinutes(),
             g ? t.getUTCSeconds() : t.getSeconds()];
  for (var i = 0; i < a.length; i++) { a[i] = Number(a[i]); if (isNaN(a[i])) return false; }
  if (a.length === 1) return cur[0] === a[0];
  if (a.length === 0 || a.length % 2 !== 0 || a.length > 6) return false;
  var h = a.length / 2, maintenant = 0;
  for (var k = 0; k < 3; k++) maintenant = maintenant * 60 + cur[k];
  function valeur(p, rempli) { var r = 0; for (var k = 0; k < 3; k++) r = r * 60 + (k < h ? p[k] : rempli); return r; }
  return __dansIntervalle(maintenant, valeur(a.slice(0, h), 0), valeur(a.slice(h), 59));
}
function isResolvableEx(h) { return isResolvable(h); }
function dnsResolveEx(h) { var a = dnsResolve(h); return a === null ? '' : a; }
function myIpAddressEx() { return myIpAddress(); }
function isInNetEx(ip, prefixe) {
  var p = String(prefixe).split('/');
  if (p.length !== 2 || !/^[0-9]{1,2}$/.test(p[1])) return false;
  var n = parseInt(p[1], 10);
  if (n > 32) return false;
  var m = n === 0 ? 0 : (0xFFFFFFFF << (32 - n)) >>> 0;
  var masque = [m >>> 24, (m >>> 16) & 255, (m >>> 8) & 255, m & 255].join('.');
  return isInNet(ip, p[0], masque);
}
function sortIpAddressList(l) {
  return String(l).split(';').sort(function (x, y) { return __adresse(x) - __adresse(y); }).join(';');
}
function getClientVersion() { return '1.0'; }
)js";

// The script's heap, capped: every block carries its size in front.
struct TypeTas {
  size_t plafond = 0;
  size_t utilise = 0;
};
constexpr size_t kEntete = 16;

void* Allouer(void* donnees, duk_size_t taille) {
  auto* tas = static_cast<TypeTas*>(donnees);
  if (taille > tas->plafond - tas->utilise) return nullptr;
  auto* bloc = static_cast<unsigned char*>(std::malloc(taille + kEntete));
  if (!bloc) return nullptr;
  std::memcpy(bloc, &taille, sizeof taille);
  tas->utilise += taille;
  return bloc + kEntete;
}

void Liberer(void* donnees, void* pointeur) {
  if (!pointeur) return;
  auto* tas = static_cast<TypeTas*>(donnees);
  auto* bloc = static_cast<unsigned char*>(pointeur) - kEntete;
  size_t taille = 0;
  std::memcpy(&taille, bloc, sizeof taille);
  tas->utilise -= taille;
  std::free(bloc);
}

void* Reallouer(void* donnees, void* pointeur, duk_size_t taille) {
  if (!pointeur) return Allouer(donnees, taille);
  if (taille == 0) {
    Liberer(donnees, pointeur);
    return nullptr;
  }
  auto* tas = static_cast<TypeTas*>(donnees);
  auto* bloc = static_cast<unsigned char*>(pointeur) - kEntete;
  size_t ancienne = 0;
  std::memcpy(&ancienne, bloc, sizeof ancienne);
  if (taille > ancienne && taille - ancienne > tas->plafond - tas->utilise) return nullptr;
  auto* nouveau = static_cast<unsigned char*>(std::realloc(bloc, taille + kEntete));
  if (!nouveau) return nullptr;
  std::memcpy(nouveau, &taille, sizeof taille);
  tas->utilise = tas->utilise - ancienne + taille;
  return nouveau + kEntete;
}

// An engine failure that it cannot recover from ends the helper: the
// console sees the end of the stream and counts a failure.
void Fatal(void*, const char*) { _exit(3); }

// __resoudre(host): the console's answer, or null.
duk_ret_t Resoudre(duk_context* ctx) {
  duk_size_t longueur = 0;
  const char* hote = duk_require_lstring(ctx, 0, &longueur);
  TypeTramePac reponse;
  if (!EcrireTramePac(kSortie, {orvane::plateforme::pac::kTrameResoudre, {std::string(hote, longueur)}}) ||
      !LireTramePac(kEntree, reponse, -1) || reponse.genre != orvane::plateforme::pac::kTrameAdresse ||
      reponse.champs.size() != 1)
    _exit(4);
  if (reponse.champs[0].empty())
    duk_push_null(ctx);
  else
    duk_push_lstring(ctx, reponse.champs[0].data(), reponse.champs[0].size());
  return 1;
}

void Limiter(int ressource, rlim_t valeur) {
  const rlimit limite{valeur, valeur};
  if (setrlimit(ressource, &limite) != 0) _exit(5);
}

class TMoteur {
 public:
  explicit TMoteur(size_t plafond) { tas_.plafond = plafond; }
  ~TMoteur() { Fermer(); }

  // Evaluates FindProxyForURL(url, host) of the script; true with its
  // answer, false with the error's text.
  bool Evaluer(const std::string& script, const std::string& url, const std::string& hote, std::string& texte) {
    if (!ctx_ || script != script_) {
      if (!Charger(script, texte)) return false;
    }
    duk_get_global_string(ctx_, "FindProxyForURL");
    duk_push_lstring(ctx_, url.data(), url.size());
    duk_push_lstring(ctx_, hote.data(), hote.size());
    const bool ok = duk_pcall(ctx_, 2) == DUK_EXEC_SUCCESS;
    if (ok && !duk_is_string(ctx_, -1)) {
      texte = "FindProxyForURL n'a pas rendu de texte";
      duk_pop(ctx_);
      return false;
    }
    duk_size_t longueur = 0;
    const char* resultat = duk_safe_to_lstring(ctx_, -1, &longueur);
    texte.assign(resultat, longueur);
    duk_pop(ctx_);
    return ok;
  }

 private:
  bool Charger(const std::string& script, std::string& texte) {
    Fermer();
    ctx_ = duk_create_heap(Allouer, Reallouer, Liberer, &tas_, Fatal);
    if (!ctx_) {
      texte = "moteur JavaScript indisponible";
      return false;
    }
    duk_push_c_function(ctx_, Resoudre, 1);
    duk_put_global_string(ctx_, "__resoudre");
    if (duk_peval_lstring(ctx_, kFonctionsPac, sizeof kFonctionsPac - 1) != 0) {
      texte = duk_safe_to_string(ctx_, -1);
      Fermer();
      return false;
    }
    duk_pop(ctx_);
    if (duk_peval_lstring(ctx_, script.data(), script.size()) != 0) {
      texte = duk_safe_to_string(ctx_, -1);
      Fermer();
      return false;
    }
    duk_pop(ctx_);
    script_ = script;
    return true;
  }
  void Fermer() {
    if (ctx_) duk_destroy_heap(ctx_);
    ctx_ = nullptr;
    script_.clear();
  }

  TypeTas tas_;
  duk_context* ctx_ = nullptr;
  std::string script_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const unsigned long long secondes = std::strtoull(argv[1], nullptr, 10);
  const unsigned long long memoire = std::strtoull(argv[2], nullptr, 10);
  if (secondes == 0 || memoire == 0) return 2;
  // Started by root, it runs as nobody: root could lift the limits below.
  if (geteuid() == 0) {
    const passwd* personne = getpwnam("nobody");
    const uid_t uid = personne ? personne->pw_uid : 65534;
    const gid_t gid = personne ? personne->pw_gid : 65534;
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0) return 5;
  }
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return 5;
  Limiter(RLIMIT_CPU, secondes);
#ifndef OV_SANS_LIMITE_ESPACE_ADRESSES
  // The program, its libraries and the allocator's own margin beside the heap.
  Limiter(RLIMIT_AS, memoire + 128ull * 1024 * 1024);
#endif
  // Its standard streams only: no file or socket may be opened, nothing written to disk.
  Limiter(RLIMIT_NOFILE, 3);
  Limiter(RLIMIT_FSIZE, 0);
  Limiter(RLIMIT_CORE, 0);

  TMoteur moteur(memoire);
  for (;;) {
    TypeTramePac demande;
    if (!LireTramePac(kEntree, demande, -1)) return errno == EPIPE ? 0 : 6;
    if (demande.genre != orvane::plateforme::pac::kTrameEvaluer || demande.champs.size() != 3) return 6;
    std::string texte;
    const bool ok = moteur.Evaluer(demande.champs[0], demande.champs[1], demande.champs[2], texte);
    if (!EcrireTramePac(kSortie,
                        {ok ? orvane::plateforme::pac::kTrameReponse : orvane::plateforme::pac::kTrameErreur, {texte}}))
      return 7;
  }
}
