// TSessionsClientsHttp: the single entry of the program to HTTP. It owns
// the shared configuration through the watcher thread (or shares another
// pool's watcher), keeps a copy of it, builds the user agent, lends ready
// sessions whose proxy and TLS settings follow the copy, chooses the proxy
// of each request (own lists, or an auto-proxy evaluation of the script or
// of WPAD), gives the stored proxy credentials before the first challenge
// (or asks the user, in a subclass), runs the tests of configurations and
// the search for a better one with their credential loops, and tells its
// subscribers each time it applied a changed configuration.
//
//   IPtr<ISessionsClientsHttp> pool(Creer<TSessionsClientsHttp>(identite, dossiers, false));
//   TClientHttp client(pool->GetSession(), u.NomServeur, u.PortTcp);
//   TRequeteHttp requete(&client, attente, u"GET"_qs, u.ParamUrl, u.Https, false, u"HTTP/1.1"_qs);
//
// A configuration changed by another program reaches the copy only through
// VerifierChangementConfig, which never takes it while a request is under
// way. The main pool belongs to the main thread; a background thread uses
// a secondary pool of its own (CreerSessionsSecondaires), sharing only the
// watcher. The graphical programs' pool, which asks the user, lives in
// ecrans/.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "contrats/clients_http.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/network/proxies_http.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/informations_systeme.h"
#include "http/moteur_auto_proxy.h"
#include "http/thread_config_clients_http.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

class TSessionsClientsHttp;

// A session of the pool: its four hooks are the pool's.
class TSessionClientsHttpAvecGestionProxy : public TSessionClientsHttp {
 public:
  TSessionClientsHttpAvecGestionProxy(const TypeInfoCreationSessionClientsHttp& infoCreation,
                                      TSessionsClientsHttp* sessions);

  // The copy checked first when no request is under way, then counted.
  void DebuterRequete() override;
  void TerminerRequete() override;
  bool TryGetProxyPourServeur(const QString& nomServeur, uint16_t portTcp, bool https, IAttente* attente,
                              QString& proxy) override;
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemasSupportes, uint32_t premierSchema,
                           TypeInfoAuthHttp& info) override;

 private:
  TSessionsClientsHttp* FSessions;  // not owned; owns the session
};

class TSessionsClientsHttp : public TObjetInterfacable, public ISessionsClientsHttp {
 public:
  // The main pool: the watcher on the shared folder "Commun" of the
  // machine's data, started, its first load awaited, the copy filled.
  // avecNomMachine: the machine's full DNS name ends the user agent.
  TSessionsClientsHttp(IInformationApplication* identite, IDossierSpecial* dossiers, bool avecNomMachine);
  // A secondary pool on threadConfig (not owned).
  explicit TSessionsClientsHttp(TThreadConfigClientsHttp* threadConfig);
  // The sessions freed; an owned watcher stopped and waited for.
  ~TSessionsClientsHttp() override;

  // "<name>[_<kind>]/<version> (<platform>; <country>; Windows <kernel>[ <pack>]; <product type>;
  // <architecture>[; <information>][; <machine>])".
  static QString ConstruireUserAgent(IInformationApplication* identite, const TypeInfoOS& infoOS,
                                     const QString& nomMachine);

  // Hands the watcher the search of the user's proxy settings and the two
  // WPAD discoveries (DHCP, then DNS); nobody waits for them.
  void LancerRecherchesNavigateursEtWpad();

  TThreadConfigClientsHttp* ThreadConfig() const { return FThreadConfig; }
  // The engine of the auto-proxy evaluations (the program's by default).
  void DefinirMoteurAutoProxy(TMoteurAutoProxy* moteur) { FMoteurAutoProxy = moteur; }
  // The requests under way on the pool's sessions.
  int32_t NombreRequetesEnCours() const { return FNombreRequetesEnCours; }

  // IConfigClientsHttp
  bool GetUtiliserVersionsTLSDuSysteme() override { return FConfig.FUtiliserVersionsTLSDuSysteme; }
  bool GetSansSupportTls1_3() override { return FConfig.FSansSupportTls1_3; }
  bool GetAnciennesVersionsTLS() override { return FConfig.FAnciennesVersionsTLS; }
  void SetAnciennesVersionsTLS(bool anciennesVersionsTLS) override;
  TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() override { return FConfig.FGenreConfigProxy; }
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp genre) override;
  QString GetProxyHttpSysteme() override { return FConfig.FProxyHttpSysteme; }
  QString GetProxyHttpsSysteme() override { return FConfig.FProxyHttpsSysteme; }
  QStringList GetTabExceptionsProxiesSysteme() override { return FConfig.FTabExceptionsProxiesSysteme; }
  QString GetProxyHttpOrvane() override { return FConfig.FProxyHttpOrvane; }
  void SetProxyHttpOrvane(const QString& proxy) override;
  QString GetProxyHttpsOrvane() override { return FConfig.FProxyHttpsOrvane; }
  void SetProxyHttpsOrvane(const QString& proxy) override;
  QStringList GetTabExceptionsProxiesOrvane() override { return FConfig.FTabExceptionsProxiesOrvane; }
  void SetTabExceptionsProxiesOrvane(const QStringList& tabExceptions) override;
  QString GetUrlConfigProxies() override { return FConfig.FUrlConfigProxies; }
  void SetUrlConfigProxies(const QString& url) override;
  QStringList GetTabProxiesConnus() override { return FConfig.FTabProxiesConnus; }
  QStringList GetTabExceptionsProxiesConnues() override { return FConfig.FTabExceptionsProxiesConnues; }
  QStringList GetTabUrlConfigProxiesConnues() override { return FConfig.FTabUrlConfigProxiesConnues; }
  QStringList GetTabUrlTestPlusBuiltIn() override { return FConfig.GetTabUrlTestPlusBuiltIn(); }
  void AjouterProxyConnu(const QString& proxy) override;
  void RenommerProxyConnu(const QString& avant, const QString& apres) override;
  bool ProxyConnuModifiable(const QString& proxy) override { return FConfig.ProxyConnuModifiable(proxy); }
  void SupprimerTabProxiesConnus(const QStringList& tabProxies) override;
  void AjouterExceptionProxiesConnue(const QString& exception) override;
  void RenommerExceptionProxiesConnue(const QString& avant, const QString& apres) override;
  bool ExceptionProxiesConnueModifiable(const QString& exception) override {
    return FConfig.ExceptionProxiesConnueModifiable(exception);
  }
  void SupprimerTabExceptionsProxiesConnues(const QStringList& tabExceptions) override;
  void AjouterUrlConfigProxiesConnue(const QString& url) override;
  void RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres) override;
  void SupprimerTabUrlConfigProxiesConnues(const QStringList& tabUrl) override;
  void AjouterUrlTest(const QString& url) override;
  void RenommerUrlTest(const QString& avant, const QString& apres) override;
  bool UrlTestModifiable(const QString& url) override { return FConfig.UrlTestModifiable(url); }
  void SupprimerTabUrlTest(const QStringList& tabUrl) override;
  QStringList GetTabProxiesAvecInfoAuth() override { return FThreadConfig->GetTabProxiesAvecInfoAuth(); }
  // The copy follows the shared configuration that this moved.
  void SupprimerInfoAuthDeProxies(const QStringList& tabProxies) override {
    FThreadConfig->SupprimerInfoAuthDeProxies(tabProxies);
    VerifierChangementConfig(false);
  }
  void CopierConfigOrvaneVersConfigSysteme() override;
  void NotifierChangementConfigSystemeWin32() override;
  TypeTabResultatsTestsConfigClientsHttp TesterProxy(const QString& proxy, IAttente* attente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const QString& url, IAttente* attente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(IAttente* attente) override;
  TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(IAttente* attente) override;
  void AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition) override;
  void VerifierChangementConfig(bool verifierConfigSysteme) override;
  void Abonner(IAbonneChangementConfigClientsHttp* abonne) override { FAbonnes->Abonner(abonne, false); }
  void Desabonner(IAbonneChangementConfigClientsHttp* abonne) override { FAbonnes->Desabonner(abonne); }

  // ISessionsClientsHttp
  TSessionClientsHttp* GetSessionTlsRecentes() override;
  TSessionClientsHttp* GetSessionTlsAnciennes() override;
  TSessionClientsHttp* GetSession() override;
  IPtr<ISessionsClientsHttp> CreerSessionsSecondaires() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Asks the user for the proxy's credentials; true when given. Here
  // nobody can be asked: false.
  virtual bool DemanderInfoAuthProxy(const QString& proxy, TypeInfoAuthHttp& infoAuth);

 private:
  friend class TSessionClientsHttpAvecGestionProxy;

  // The proxy of a request: from the copy, or from an evaluation of the
  // script (or of WPAD) waited for; always given to the request.
  bool TryGetProxyPourServeur(const QString& nomServeur, uint16_t portTcp, bool https, IAttente* attente,
                              QString& proxy);
  // Stored credentials, else asked from the user for a retained scheme and stored.
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema, TypeInfoAuthHttp& info);
  // The watcher's edit on the copy, applied when the copy changed.
  void Modifier(const std::function<bool(TypeConfigClientsHttp&)>& edition);
  // The copy's proxy and TLS given to each session made, then the subscribers told.
  void AppliquerConfig();
  TSessionClientsHttp* Session(std::unique_ptr<TSessionClientsHttp>& session, bool anciennesVersionsTLS);
  // Asks and stores the credentials requested; true when some were given.
  bool DemanderInfosAuth(const TypeTabDemandesAuthProxy& demandes);
  TypeTabResultatsTestsConfigClientsHttp Tester(const TypeConfigClientsHttp& config, IAttente* attente);
  // A configuration of the copy's user agent and TLS flags, without lists.
  TypeConfigClientsHttp ConfigVierge() const;

  TThreadConfigClientsHttp* FThreadConfig;
  const bool FThreadConfigPossede;
  TypeConfigClientsHttp FConfig;
  int32_t FNombreRequetesEnCours = 0;
  IPtr<IInvocateurMultiple> FAbonnes;
  std::unique_ptr<TSessionClientsHttp> FSessionTlsRecentes;
  std::unique_ptr<TSessionClientsHttp> FSessionTlsAnciennes;
  std::unique_ptr<TSessionClientsHttp> FSession;
  TMoteurAutoProxy* FMoteurAutoProxy = nullptr;  // null: the program's
};

}  // namespace orvane
