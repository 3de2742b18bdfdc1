#include "http/copie_config_proxy_systeme.h"

#include "application/identite/dossiers_donnees.h"
#include "foundation/base/exceptions.h"
#include "foundation/network/requete_http.h"
#include "http/fichier_config_clients_http.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The texts that the machine store accepts from the shared file.
TEST(CopieConfigProxySysteme, TextesVerifies) {
  struct Cas {
    const char* texte;
    bool proxy;
    bool exception;
  };
  const Cas cas[] = {
      {"proxy.lycee.fr:3128", true, true},
      {"10.0.0.1:8080", true, true},
      {"[fe80::1]:3128", true, false},
      {"*.lycee.fr", false, true},
      {"<local>", false, true},
      {"intranet", false, true},
      {"proxy.lycee.fr", false, true},
      {"proxy:0", false, false},
      {"proxy:65536", false, false},
      {"proxy:80a", false, false},
      {":3128", false, false},
      {"proxy.lycee.fr:3128;autre:80", false, false},
      {"proxy lycee:3128", false, false},
      {"proxy\n:3128", false, false},
      {"a.fr\r\nb.fr", false, false},
      {"--proxy-server=x:1", false, false},
      {"", false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(ProxyBienForme(QString::fromUtf8(c.texte)), c.proxy);
    EXPECT_EQ(ExceptionProxyBienFormee(QString::fromUtf8(c.texte)), c.exception);
  }
}

// The shared file's own proxies become the machine's default; a text
// refused leaves the store as it was and names the text.
TEST(CopieConfigProxySysteme, CopieDuFichierPartage) {
  test::TRacinesTemporaires racines;
  ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  const IPtr<IDossierSpecial> dossiers = Creer<TDossierSpecial>(identite.get(), nullptr, nullptr);
  const TypeInfoProxyHttp avant{WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"ancien.lycee:8080"_qs, u"<local>"_qs};
  TypeInfoProxyHttp::SetConfigProxyParDefaut(avant);
  const auto ecrire = [&](const QString& http, const QStringList& exceptions) {
    TypeConfigClientsHttp config;
    config.SetProxyHttpOrvane(http);
    config.SetProxyHttpsOrvane(u"s.lycee:3129"_qs);
    config.SetTabExceptionsProxiesOrvane(exceptions);
    ASSERT_TRUE(SauverConfigClientsHttp(OuvrirFichierConfigClientsHttp(dossiers.get()).get(), config));
  };

  ecrire(u"p.lycee:3128 -x"_qs, {});
  try {
    CopierConfigOrvaneVersConfigSystemeVerifiee(dossiers.get());
    ADD_FAILURE() << "texte accepté";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Le serveur proxy \"p.lycee:3128 -x\" n'est pas de la forme serveur:port."_qs);
  }
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(), avant);

  ecrire(u"p.lycee:3128"_qs, {u"a.lycee;b"_qs});
  EXPECT_THROW(CopierConfigOrvaneVersConfigSystemeVerifiee(dossiers.get()), Exception);
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(), avant);

  ecrire(u"p.lycee:3128"_qs, {u"*.lycee.fr"_qs, u"<local>"_qs});
  CopierConfigOrvaneVersConfigSystemeVerifiee(dossiers.get());
  TypeConfigClientsHttp attendu;
  attendu.SetProxyHttpOrvane(u"p.lycee:3128"_qs);
  attendu.SetProxyHttpsOrvane(u"s.lycee:3129"_qs);
  attendu.SetTabExceptionsProxiesOrvane({u"*.lycee.fr"_qs, u"<local>"_qs});
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(), attendu.ConstruireInfoProxyDeGenre(gcpConfigOrvane));
  EXPECT_NE(TypeInfoProxyHttp::GetConfigProxyParDefaut(), avant);
}

}  // namespace
}  // namespace orvane
