// The search of the proxy settings the user already has: the proxies and
// exceptions of the user's environment (http_proxy, https_proxy,
// all_proxy, no_proxy, either case) and the script address, proxies and
// exceptions of every Firefox profile's preferences, added to the master's
// known lists. Nothing current changes: what is found is material for the
// configuration dialog's lists and for the search of a better
// configuration.
//
//   watcher->AjouterTraitement(IPtr<ITraitementConfigClientsHttp>(new TTraitementRechercheParamProxyNavigateurs()).get());
//
// The environment and the files are read when the treatment is made, on
// the caller's thread; its one step, under the watcher's lock, only inserts
// what was found, and always ends achieved: nothing is reported.
#pragma once

#include "http/traitement_config_clients_http.h"

#include <QString>
#include <QStringList>

namespace orvane {

// The longest preferences file read.
inline constexpr uint64_t kTailleMaxPreferencesNavigateur = 8 * 1024 * 1024;

// The text between the first ADebut at or after APosition (counted from 1)
// and the first AFin after it; APosition then moves just past AFin. Empty,
// APosition unmoved, when either is missing.
QString ExtraireEntreMarqueurs(const QString& AContenu, const QString& ADebut, const QString& AFin,
                               qsizetype& APosition);

class TTraitementRechercheParamProxyNavigateurs : public TTraitementConfigClientsHttp {
 public:
  // Reads the environment and the profiles below ADossierPersonnel (empty:
  // the user's home folder): ".mozilla/firefox/*/prefs.js" and the snap
  // package's "snap/firefox/common/.mozilla/firefox/*/prefs.js".
  explicit TTraitementRechercheParamProxyNavigateurs(IReveilThread* AReveilThread = nullptr,
                                                     const QString& ADossierPersonnel = QString());

  // Inserts what was found into the known lists, then achieved.
  void Traiter(TypeConfigClientsHttp& AConfig) override;

 protected:
  ~TTraitementRechercheParamProxyNavigateurs() override;

 private:
  void LireEnvironnement();
  void LireProfils(const QString& ADossierProfils);
  void LirePreferences(const QString& AContenu);
  void AjouterProxy(const QString& AProxy);
  void AjouterException(const QString& AException);

  QStringList FUrlsConfig;
  QStringList FProxies;
  QStringList FExceptions;
};

}  // namespace orvane
