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

// The text between the first debutParam at or after position (counted from 1)
// and the first finParam after it; position then moves just past finParam. Empty,
// position unmoved, when either is missing.
QString ExtraireEntreMarqueurs(const QString& contenu, const QString& debutParam, const QString& finParam,
                               qsizetype& position);

class TTraitementRechercheParamProxyNavigateurs : public TTraitementConfigClientsHttp {
 public:
  // Reads the environment and the profiles below dossierPersonnel (empty:
  // the user's home folder): ".mozilla/firefox/*/prefs.js" and the snap
  // package's "snap/firefox/common/.mozilla/firefox/*/prefs.js".
  explicit TTraitementRechercheParamProxyNavigateurs(IReveilThread* reveilThread = nullptr,
                                                     const QString& dossierPersonnel = QString());

  // Inserts what was found into the known lists, then achieved.
  void Traiter(TypeConfigClientsHttp& config) override;

 protected:
  ~TTraitementRechercheParamProxyNavigateurs() override;

 private:
  void LireEnvironnement();
  void LireProfils(const QString& dossierProfils);
  void LirePreferences(const QString& contenu);
  void AjouterProxy(const QString& proxy);
  void AjouterException(const QString& exception);

  QStringList FUrlsConfig;
  QStringList FProxies;
  QStringList FExceptions;
};

}  // namespace orvane
