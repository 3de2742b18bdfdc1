#include "http/traitement_recherche_param_proxy_navigateurs.h"

#include "http/tests/thread_config_clients_http_essai.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <map>
#include <string>

namespace orvane {
namespace {

TEST(ExtraireEntreMarqueurs, CurseurEnAvant) {
  const QString texte = u"a[1] b[22] c[]"_qs;
  struct Cas {
    const char* nom;
    qsizetype position;
    const char* debut;
    const char* fin;
    QString attendu;
    qsizetype positionApres;
  };
  const Cas cas[] = {
      {"depuis le début", 1, "[", "]", u"1"_qs, 5},  {"après la position", 5, "[", "]", u"22"_qs, 11},
      {"valeur vide", 11, "c[", "]", QString(), 15}, {"début absent", 1, "d[", "]", QString(), 1},
      {"fin absente", 1, "b[", ")", QString(), 1},   {"marqueur avant le curseur", 6, "a[", "]", QString(), 6},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    qsizetype position = c.position;
    EXPECT_EQ(ExtraireEntreMarqueurs(texte, QString::fromLatin1(c.debut), QString::fromLatin1(c.fin), position),
              c.attendu);
    EXPECT_EQ(position, c.positionApres);
  }
}

// The proxy variables of the environment, set for the life of the object
// (the others cleared), restored afterwards.
class TEnvironnementProxies {
 public:
  explicit TEnvironnementProxies(const std::map<std::string, std::string>& valeurs) {
    for (const char* nom : kNoms) {
      if (const char* v = std::getenv(nom)) anciennes_[nom] = v;
      unsetenv(nom);
    }
    for (const auto& [nom, valeur] : valeurs) setenv(nom.c_str(), valeur.c_str(), 1);
  }
  ~TEnvironnementProxies() {
    for (const char* nom : kNoms) unsetenv(nom);
    for (const auto& [nom, valeur] : anciennes_) setenv(nom.c_str(), valeur.c_str(), 1);
  }

 private:
  static constexpr const char* kNoms[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                          "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
  std::map<std::string, std::string> anciennes_;
};

QByteArray Preferences(std::initializer_list<const char*> lignes) {
  QByteArray texte = "// Mozilla User Preferences\n\n";
  for (const char* l : lignes) texte += QByteArray("user_pref(") + l + ");\n";
  return texte;
}

// The entries of the list that were not in the other.
QStringList Nouveaux(QStringList apres, const QStringList& avant) {
  for (const QString& e : avant) apres.removeOne(e);
  return apres;
}

using RechercheParamProxyNavigateurs = test::TThreadConfigClientsHttpEssai;

// Home folders and environments as the user has them → the known lists.
TEST_F(RechercheParamProxyNavigateurs, ListesConnues) {
  struct Profil {
    const char* chemin;  // below the home folder
    QByteArray prefs;    // empty: no prefs.js; "->": a link to a real one
  };
  struct Cas {
    const char* nom;
    std::map<std::string, std::string> environnement;
    std::vector<Profil> profils;
    QStringList urls;
    QStringList proxies;
    QStringList exceptions;
  };
  const QByteArray complet = Preferences(
      {"\"network.proxy.autoconfig_url\", \"http://pac.lycee.fr/proxy.pac\"",
       "\"network.proxy.http\", \"proxy.lycee.fr\"", "\"network.proxy.http_port\", 3128",
       "\"network.proxy.no_proxies_on\", \"localhost, .intranet\"", "\"network.proxy.share_proxy_settings\", false",
       "\"network.proxy.ssl\", \"ssl.lycee.fr\"", "\"network.proxy.ssl_port\", 8443", "\"network.proxy.type\", 1"});
  const Cas cas[] = {
      {"rien", {}, {}, {}, {}, {}},
      {"un profil complet",
       {},
       {{".mozilla/firefox/ab12.default", complet}},
       {u"http://pac.lycee.fr/proxy.pac"_qs},
       {u"proxy.lycee.fr:3128"_qs, u"ssl.lycee.fr:8443"_qs},
       {u".intranet"_qs}},
      {"hôte sans port",
       {},
       {{".mozilla/firefox/x.default",
         Preferences({"\"network.proxy.http\", \"seul.lycee.fr\"", "\"network.proxy.type\", 1"})}},
       {},
       {},
       {}},
      {"préférences hors d'ordre",
       {},
       {{".mozilla/firefox/x.default",
         Preferences({"\"network.proxy.ssl\", \"ssl.lycee.fr\"", "\"network.proxy.ssl_port\", 8443",
                      "\"network.proxy.http\", \"proxy.lycee.fr\"", "\"network.proxy.http_port\", 3128"})}},
       {},
       {u"proxy.lycee.fr:3128"_qs},
       {}},
      {"deux profils, un proxy",
       {},
       {{".mozilla/firefox/a.default", complet}, {"snap/firefox/common/.mozilla/firefox/b.snap", complet}},
       {u"http://pac.lycee.fr/proxy.pac"_qs},
       {u"proxy.lycee.fr:3128"_qs, u"ssl.lycee.fr:8443"_qs},
       {u".intranet"_qs}},
      {"profils sans fichier ou illisible",
       {},
       {{".mozilla/firefox/vide.default", {}},
        {".mozilla/firefox/lien.default", "->"},
        {"snap/firefox/common/.mozilla/firefox/c.snap",
         Preferences({"\"network.proxy.http\", \"snap.lycee.fr\"", "\"network.proxy.http_port\", 80"})}},
       {},
       {u"snap.lycee.fr:80"_qs},
       {}},
      {"environnement",
       {{"http_proxy", "http://jean:s3cret@env.lycee.fr:3128/"},
        {"HTTPS_PROXY", "env2.lycee.fr:8080"},
        {"all_proxy", "socks5://socks.lycee.fr:1080"},
        {"NO_PROXY", ".lycee.fr,intranet ecole"}},
       {},
       {},
       {u"env.lycee.fr:3128"_qs, u"env2.lycee.fr:8080"_qs},
       {u".lycee.fr"_qs, u"ecole"_qs, u"intranet"_qs}},
  };
  int numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString personnel = racines_.SousDossier(u"personnel"_qs + QString::number(++numero));
    const QString reel = racines_.SousDossier(u"ailleurs"_qs) + u"/prefs.js"_qs;
    {
      QFile f(reel);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(complet);
    }
    for (const Profil& p : c.profils) {
      const QString dossier = personnel + u'/' + QString::fromLatin1(p.chemin);
      ASSERT_TRUE(QDir().mkpath(dossier));
      if (p.prefs == "->") {
        ASSERT_TRUE(QFile::link(reel, dossier + u"/prefs.js"_qs));
      } else if (!p.prefs.isEmpty()) {
        QFile f(dossier + u"/prefs.js"_qs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(p.prefs);
      }
    }
    const TEnvironnementProxies environnement(c.environnement);
    const TypeConfigClientsHttp avant = Copie();
    IPtr<ITraitementConfigClientsHttp> t(new TTraitementRechercheParamProxyNavigateurs(attente_.get(), personnel));
    Attendre(t.get());
    const TypeConfigClientsHttp apres = Copie();
    EXPECT_EQ(Nouveaux(apres.FTabUrlConfigProxiesConnues, avant.FTabUrlConfigProxiesConnues), c.urls);
    EXPECT_EQ(Nouveaux(apres.FTabProxiesConnus, avant.FTabProxiesConnus), c.proxies);
    EXPECT_EQ(Nouveaux(apres.FTabExceptionsProxiesConnues, avant.FTabExceptionsProxiesConnues), c.exceptions);
    // One revision per insertion, none for what was known already.
    EXPECT_EQ(apres.FRevision - avant.FRevision, c.urls.size() + c.proxies.size() + c.exceptions.size());
    // Nothing current changes.
    EXPECT_EQ(apres.FGenreConfigProxy, avant.FGenreConfigProxy);
    EXPECT_EQ(apres.FProxyHttpOrvane, avant.FProxyHttpOrvane);
    EXPECT_EQ(apres.FUrlConfigProxies, avant.FUrlConfigProxies);
    // The next case starts from the same lists.
    TypeConfigClientsHttp copie = Copie();
    thread_->SupprimerTabUrlConfigProxiesConnues(
        Nouveaux(apres.FTabUrlConfigProxiesConnues, avant.FTabUrlConfigProxiesConnues), copie);
    thread_->SupprimerTabProxiesConnus(Nouveaux(apres.FTabProxiesConnus, avant.FTabProxiesConnus), copie);
    thread_->SupprimerTabExceptionsProxiesConnues(
        Nouveaux(apres.FTabExceptionsProxiesConnues, avant.FTabExceptionsProxiesConnues), copie);
  }
}

}  // namespace
}  // namespace orvane
