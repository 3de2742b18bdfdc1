// TMoteurAutoProxy: the automatic proxy discovery that the auto-proxy
// treatments ask, in place of the system's HTTP service: it fetches a
// proxy auto-configuration script (always directly, kept per address for a
// short while so that each request does not fetch it again; a fetch is
// bounded in time and in size, and the requests that waited for it take
// its outcome, failure included), has it evaluated by the sandboxed helper
// (platform/reseau/evaluateur_pac.h), and finds the script's address by
// WPAD over DNS. Name resolution, for the scripts
// and for WPAD, goes through one resolver that tests replace.
//
//   TMoteurAutoProxy moteur;                                   // the helper beside the program
//   QString proxies; uint32_t code; QString detail;
//   if (moteur.GetProxyPourUrl(u"http://www.exemple.fr"_qs, pac, proxies, code, detail)) ...
//   QString url;
//   moteur.DetecterUrlConfig(kDetectionWpadDns, url);       // "http://wpad.lycee.fr/wpad.dat"
//
// Thread-safe: the treatments' workers share it.
#pragma once

#include "platform/reseau/evaluateur_pac.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace orvane {

// The detection targets of WPAD.
inline constexpr uint32_t kDetectionWpadDhcp = 1;
inline constexpr uint32_t kDetectionWpadDns = 2;

// The HTTP service's codes of the automatic discovery.
inline constexpr uint32_t ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT = 12166;
inline constexpr uint32_t ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT = 12167;
inline constexpr uint32_t ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR = 12178;
inline constexpr uint32_t ERROR_WINHTTP_AUTODETECTION_FAILED = 12180;

// The longest script fetched.
inline constexpr qsizetype kTailleMaxScriptPac = 1024 * 1024;

struct TypeOptionsMoteurAutoProxy {
  // The helper program; empty: "ov_evaluateur_pac" beside the program.
  QString programme;
  // Empty: the system's resolver.
  plateforme::TResolveurNomsPac resolveur;
  plateforme::TypeLimitesEvaluateurPac limites;
  // How long a fetched script is kept.
  int64_t dureeCacheMs = 60'000;
  // How long a fetch may take in all, however fast its bytes come.
  int32_t delaiTelechargementMs = 10'000;
  // The DNS domain that WPAD walks up; empty: the machine's own (the
  // domain part of its resolved name).
  QString suffixeDomaine;
  QString userAgent = u"Orvane AutoProxy"_qs;
};

class TMoteurAutoProxy {
 public:
  explicit TMoteurAutoProxy(TypeOptionsMoteurAutoProxy options = TypeOptionsMoteurAutoProxy());
  ~TMoteurAutoProxy();
  TMoteurAutoProxy(const TMoteurAutoProxy&) = delete;
  TMoteurAutoProxy& operator=(const TMoteurAutoProxy&) = delete;

  // The program's engine, made at first use.
  static TMoteurAutoProxy& Defaut();

  // The proxies that the script at urlConfigParam gives for url ("a:1;b:2",
  // "" for a direct connection). An empty urlConfigParam means the script that
  // WPAD finds by DNS. False with the service's code and a detail for the
  // traces: ERROR_WINHTTP_AUTODETECTION_FAILED (no script found),
  // ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT, ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT
  // (it failed, looped, grew too big), ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR
  // (no helper).
  bool GetProxyPourUrl(const QString& url, const QString& urlConfigParam, QString& proxies, uint32_t& code,
                       QString& detail);
  // The script's address: by DNS, "http://wpad." plus the longest suffix of
  // the domain whose "wpad" host resolves, and "/wpad.dat", the walk
  // stopping at the registrable domain (the public suffix list: never
  // "wpad.co.uk"); by DHCP, never found on this machine.
  bool DetecterUrlConfig(uint32_t cible, QString& url);

  // The scripts fetched so far (tests, benchmark).
  int32_t NombreTelechargements() const { return FTelechargements.load(std::memory_order_relaxed); }

 private:
  // A fetch's outcome: the script, or why there is none.
  struct TypeScript {
    bool ok = false;
    QByteArray texte;
    QString detail;
    int64_t instant = 0;
  };
  bool Script(const QString& urlConfig, QByteArray& scriptParam, QString& detailParam);
  std::string Resoudre(const std::string& hote) const;

  const TypeOptionsMoteurAutoProxy FOptions;
  std::unique_ptr<plateforme::TEvaluateurPac> FEvaluateur;
  std::mutex FVerrou;
  std::mutex FVerrouTelechargement;
  QHash<QString, TypeScript> FScripts;  // by lower-cased address
  std::atomic<int32_t> FTelechargements{0};
};

}  // namespace orvane
