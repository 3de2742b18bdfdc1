// A pool of HTTP sessions for the tests of its users that send nothing: an
// empty configuration, edits that change nothing, no session.
#pragma once

#include "contrats/clients_http.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane::test {

// Answers each question about the session pool and its configuration with a constant and keeps no
// state of its own, so calls may come in any order and a value given to a setter is never seen by
// the getter beside it. Yes-or-no questions about the configuration answer false, texts and lists
// come back empty. Code under test gets null where it asks for a session, so it has to stop before
// sending. A test that needs one answer to differ can derive from this class and override that
// method alone.
class TSessionsClientsHttpEssai : public TObjetInterfacable, public ISessionsClientsHttp {
 public:
  TSessionsClientsHttpEssai() : TObjetInterfacable(true) {}

  bool GetUtiliserVersionsTLSDuSysteme() override { return false; }
  bool GetSansSupportTls1_3() override { return false; }
  bool GetAnciennesVersionsTLS() override { return false; }
  void SetAnciennesVersionsTLS(bool) override {}
  // Stays gcpConfigSysteme whatever SetGenreConfigProxy was given. The system proxy texts below
  // are empty, so code that follows this kind finds no proxy for HTTP or HTTPS.
  TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() override { return gcpConfigSysteme; }
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp) override {}
  QString GetProxyHttpSysteme() override { return {}; }
  QString GetProxyHttpsSysteme() override { return {}; }
  QStringList GetTabExceptionsProxiesSysteme() override { return {}; }
  QString GetProxyHttpOrvane() override { return {}; }
  void SetProxyHttpOrvane(const QString&) override {}
  QString GetProxyHttpsOrvane() override { return {}; }
  void SetProxyHttpsOrvane(const QString&) override {}
  QStringList GetTabExceptionsProxiesOrvane() override { return {}; }
  void SetTabExceptionsProxiesOrvane(const QStringList&) override {}
  QString GetUrlConfigProxies() override { return {}; }
  void SetUrlConfigProxies(const QString&) override {}
  QStringList GetTabProxiesConnus() override { return {}; }
  QStringList GetTabExceptionsProxiesConnues() override { return {}; }
  QStringList GetTabUrlConfigProxiesConnues() override { return {}; }
  QStringList GetTabUrlTestPlusBuiltIn() override { return {}; }
  void AjouterProxyConnu(const QString&) override {}
  void RenommerProxyConnu(const QString&, const QString&) override {}
  // False for any name, even one just passed to AjouterProxyConnu, since nothing is added to the
  // known lists.
  bool ProxyConnuModifiable(const QString&) override { return false; }
  void SupprimerTabProxiesConnus(const QStringList&) override {}
  void AjouterExceptionProxiesConnue(const QString&) override {}
  void RenommerExceptionProxiesConnue(const QString&, const QString&) override {}
  bool ExceptionProxiesConnueModifiable(const QString&) override { return false; }
  void SupprimerTabExceptionsProxiesConnues(const QStringList&) override {}
  void AjouterUrlConfigProxiesConnue(const QString&) override {}
  void RenommerUrlConfigProxiesConnue(const QString&, const QString&) override {}
  void SupprimerTabUrlConfigProxiesConnues(const QStringList&) override {}
  void AjouterUrlTest(const QString&) override {}
  void RenommerUrlTest(const QString&, const QString&) override {}
  bool UrlTestModifiable(const QString&) override { return false; }
  void SupprimerTabUrlTest(const QStringList&) override {}
  QStringList GetTabProxiesAvecInfoAuth() override { return {}; }
  void SupprimerInfoAuthDeProxies(const QStringList&) override {}
  void CopierConfigOrvaneVersConfigSysteme() override {}
  void NotifierChangementConfigSystemeWin32() override {}
  // The address and the waiting object are ignored and an empty result comes back at once, so a
  // caller must not count on a first entry.
  TypeTabResultatsTestsConfigClientsHttp TesterProxy(const QString&, IAttente*) override { return {}; }
  TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const QString&, IAttente*) override { return {}; }
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(IAttente*) override { return {}; }
  TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(IAttente*) override { return {}; }
  void AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp&) override {}
  void VerifierChangementConfig(bool) override {}
  // The subscriber is not kept: no change notice reaches it, Desabonner has nothing to undo, and
  // no pointer is left here if it is destroyed first.
  void Abonner(IAbonneChangementConfigClientsHttp*) override {}
  void Desabonner(IAbonneChangementConfigClientsHttp*) override {}
  TSessionClientsHttp* GetSessionTlsRecentes() override { return nullptr; }
  TSessionClientsHttp* GetSessionTlsAnciennes() override { return nullptr; }
  TSessionClientsHttp* GetSession() override { return nullptr; }
  // An empty pointer, not another pool of this kind, so the caller has to test it before use.
  IPtr<ISessionsClientsHttp> CreerSessionsSecondaires() override { return {}; }

 protected:
  // Both interfaces lead to this same object, so code that asks only for the configuration can be
  // given the pool. Any other identifier goes on to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISessionsClientsHttp, IConfigClientsHttp>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
