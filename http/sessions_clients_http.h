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
  TSessionClientsHttpAvecGestionProxy(const TypeInfoCreationSessionClientsHttp& AInfoCreation,
                                      TSessionsClientsHttp* ASessions);

  // The copy checked first when no request is under way, then counted.
  void DebuterRequete() override;
  void TerminerRequete() override;
  bool TryGetProxyPourServeur(const QString& ANomServeur, uint16_t APortTcp, bool AHttps, IAttente* AAttente,
                              QString& AProxy) override;
  bool TryGetInfoAuthProxy(const QString& AProxy, uint32_t ASchemasSupportes, uint32_t APremierSchema,
                           TypeInfoAuthHttp& AInfo) override;

 private:
  TSessionsClientsHttp* FSessions;  // not owned; owns the session
};

class TSessionsClientsHttp : public TObjetInterfacable, public ISessionsClientsHttp {
 public:
  // The main pool: the watcher on the shared folder "Commun" of the
  // machine's data, started, its first load awaited, the copy filled.
  // AAvecNomMachine: the machine's full DNS name ends the user agent.
  TSessionsClientsHttp(IInformationApplication* AIdentite, IDossierSpecial* ADossiers, bool AAvecNomMachine);
  // A secondary pool on AThreadConfig (not owned).
  explicit TSessionsClientsHttp(TThreadConfigClientsHttp* AThreadConfig);
  // The sessions freed; an owned watcher stopped and waited for.
  ~TSessionsClientsHttp() override;

  // "<name>[_<kind>]/<version> (<platform>; <country>; Windows <kernel>[ <pack>]; <product type>;
  // <architecture>[; <information>][; <machine>])".
  static QString ConstruireUserAgent(IInformationApplication* AIdentite, const TypeInfoOS& AInfoOS,
                                     const QString& ANomMachine);

  // Hands the watcher the search of the user's proxy settings and the two
  // WPAD discoveries (DHCP, then DNS); nobody waits for them.
  void LancerRecherchesNavigateursEtWpad();

  TThreadConfigClientsHttp* ThreadConfig() const { return FThreadConfig; }
  // The engine of the auto-proxy evaluations (the program's by default).
  void DefinirMoteurAutoProxy(TMoteurAutoProxy* AMoteur) { FMoteurAutoProxy = AMoteur; }
  // The requests under way on the pool's sessions.
  int32_t NombreRequetesEnCours() const { return FNombreRequetesEnCours; }

  // IConfigClientsHttp
  bool GetUtiliserVersionsTLSDuSysteme() override { return FConfig.FUtiliserVersionsTLSDuSysteme; }
  bool GetSansSupportTls1_3() override { return FConfig.FSansSupportTls1_3; }
  bool GetAnciennesVersionsTLS() override { return FConfig.FAnciennesVersionsTLS; }
  void SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS) override;
  TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() override { return FConfig.FGenreConfigProxy; }
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre) override;
  QString GetProxyHttpSysteme() override { return FConfig.FProxyHttpSysteme; }
  QString GetProxyHttpsSysteme() override { return FConfig.FProxyHttpsSysteme; }
  QStringList GetTabExceptionsProxiesSysteme() override { return FConfig.FTabExceptionsProxiesSysteme; }
  QString GetProxyHttpOrvane() override { return FConfig.FProxyHttpOrvane; }
  void SetProxyHttpOrvane(const QString& AProxy) override;
  QString GetProxyHttpsOrvane() override { return FConfig.FProxyHttpsOrvane; }
  void SetProxyHttpsOrvane(const QString& AProxy) override;
  QStringList GetTabExceptionsProxiesOrvane() override { return FConfig.FTabExceptionsProxiesOrvane; }
  void SetTabExceptionsProxiesOrvane(const QStringList& ATabExceptions) override;
  QString GetUrlConfigProxies() override { return FConfig.FUrlConfigProxies; }
  void SetUrlConfigProxies(const QString& AUrl) override;
  QStringList GetTabProxiesConnus() override { return FConfig.FTabProxiesConnus; }
  QStringList GetTabExceptionsProxiesConnues() override { return FConfig.FTabExceptionsProxiesConnues; }
  QStringList GetTabUrlConfigProxiesConnues() override { return FConfig.FTabUrlConfigProxiesConnues; }
  QStringList GetTabUrlTestPlusBuiltIn() override { return FConfig.GetTabUrlTestPlusBuiltIn(); }
  void AjouterProxyConnu(const QString& AProxy) override;
  void RenommerProxyConnu(const QString& AAvant, const QString& AApres) override;
  bool ProxyConnuModifiable(const QString& AProxy) override { return FConfig.ProxyConnuModifiable(AProxy); }
  void SupprimerTabProxiesConnus(const QStringList& ATabProxies) override;
  void AjouterExceptionProxiesConnue(const QString& AException) override;
  void RenommerExceptionProxiesConnue(const QString& AAvant, const QString& AApres) override;
  bool ExceptionProxiesConnueModifiable(const QString& AException) override {
    return FConfig.ExceptionProxiesConnueModifiable(AException);
  }
  void SupprimerTabExceptionsProxiesConnues(const QStringList& ATabExceptions) override;
  void AjouterUrlConfigProxiesConnue(const QString& AUrl) override;
  void RenommerUrlConfigProxiesConnue(const QString& AAvant, const QString& AApres) override;
  void SupprimerTabUrlConfigProxiesConnues(const QStringList& ATabUrl) override;
  void AjouterUrlTest(const QString& AUrl) override;
  void RenommerUrlTest(const QString& AAvant, const QString& AApres) override;
  bool UrlTestModifiable(const QString& AUrl) override { return FConfig.UrlTestModifiable(AUrl); }
  void SupprimerTabUrlTest(const QStringList& ATabUrl) override;
  QStringList GetTabProxiesAvecInfoAuth() override { return FThreadConfig->GetTabProxiesAvecInfoAuth(); }
  // The copy follows the shared configuration that this moved.
  void SupprimerInfoAuthDeProxies(const QStringList& ATabProxies) override {
    FThreadConfig->SupprimerInfoAuthDeProxies(ATabProxies);
    VerifierChangementConfig(false);
  }
  void CopierConfigOrvaneVersConfigSysteme() override;
  void NotifierChangementConfigSystemeWin32() override;
  TypeTabResultatsTestsConfigClientsHttp TesterProxy(const QString& AProxy, IAttente* AAttente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const QString& AUrl, IAttente* AAttente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(IAttente* AAttente) override;
  TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(IAttente* AAttente) override;
  void AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition) override;
  void VerifierChangementConfig(bool AVerifierConfigSysteme) override;
  void Abonner(IAbonneChangementConfigClientsHttp* AAbonne) override { FAbonnes->Abonner(AAbonne, false); }
  void Desabonner(IAbonneChangementConfigClientsHttp* AAbonne) override { FAbonnes->Desabonner(AAbonne); }

  // ISessionsClientsHttp
  TSessionClientsHttp* GetSessionTlsRecentes() override;
  TSessionClientsHttp* GetSessionTlsAnciennes() override;
  TSessionClientsHttp* GetSession() override;
  IPtr<ISessionsClientsHttp> CreerSessionsSecondaires() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Asks the user for the proxy's credentials; true when given. Here
  // nobody can be asked: false.
  virtual bool DemanderInfoAuthProxy(const QString& AProxy, TypeInfoAuthHttp& AInfoAuth);

 private:
  friend class TSessionClientsHttpAvecGestionProxy;

  // The proxy of a request: from the copy, or from an evaluation of the
  // script (or of WPAD) waited for; always given to the request.
  bool TryGetProxyPourServeur(const QString& ANomServeur, uint16_t APortTcp, bool AHttps, IAttente* AAttente,
                              QString& AProxy);
  // Stored credentials, else asked from the user for a retained scheme and stored.
  bool TryGetInfoAuthProxy(const QString& AProxy, uint32_t ASchemas, uint32_t APremierSchema, TypeInfoAuthHttp& AInfo);
  // The watcher's edit on the copy, applied when the copy changed.
  void Modifier(const std::function<bool(TypeConfigClientsHttp&)>& AEdition);
  // The copy's proxy and TLS given to each session made, then the subscribers told.
  void AppliquerConfig();
  TSessionClientsHttp* Session(std::unique_ptr<TSessionClientsHttp>& ASession, bool AAnciennesVersionsTLS);
  // Asks and stores the credentials requested; true when some were given.
  bool DemanderInfosAuth(const TypeTabDemandesAuthProxy& ADemandes);
  TypeTabResultatsTestsConfigClientsHttp Tester(const TypeConfigClientsHttp& AConfig, IAttente* AAttente);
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
