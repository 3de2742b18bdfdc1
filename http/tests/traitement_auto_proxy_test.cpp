/*
 * Evaluates proxy scripts in a helper program, searches for a script address through WPAD and
 * checks how the results reach the watcher's configuration. The engine gets its limits, its domain
 * suffix and a table of names from Options, so no real name lookup is involved. Tests on the
 * fixture wrap the engine in treatments that the watcher steps and that add the proxies found to
 * its record; the plain tests call the engine directly. An engine refers to the resolver it was
 * given, so a test declares the resolver first.
 */
#include "http/traitement_auto_proxy.h"

#include "foundation/network/exception_winhttp.h"
#include "foundation/systeme/attente_bloquante.h"
#include "http/thread_config_clients_http.h"
#include "http/traitement_wpad.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/origine_flot_essai.h"
#include "testing/processus_essai.h"
#include "http/tests/thread_config_clients_http_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using TNoms = std::map<std::string, std::string>;

// A resolver of the test's: a few names, and what was asked.
class TResolveurEssai {
 public:
  explicit TResolveurEssai(std::map<std::string, std::string> noms) : noms_(std::move(noms)) {}
  // Notes the name before looking it up, so that failed lookups are recorded too. An empty string
  // stands for an unknown name. The lock is there because an engine may be asked from several
  // threads at once.
  std::string operator()(const std::string& hote) {
    const std::lock_guard verrou(mutex_);
    demandes_.push_back(hote);
    const auto it = noms_.find(hote);
    return it == noms_.end() ? std::string() : it->second;
  }
  std::vector<std::string> Demandes() {
    const std::lock_guard verrou(mutex_);
    return demandes_;
  }

 private:
  std::mutex mutex_;
  const std::map<std::string, std::string> noms_;
  std::vector<std::string> demandes_;
};

TypeOptionsMoteurAutoProxy Options(TResolveurEssai& resolveur, const QString& suffixe = u"ecole.lycee.fr"_qs) {
  TypeOptionsMoteurAutoProxy o;
  o.programme = QString::fromUtf8(OV_EVALUATEUR_PAC);
  // Wrapped by reference: the resolver holds a mutex and cannot be copied, and the test reads
  // Demandes on that same object afterwards. It must therefore outlive the engine.
  o.resolveur = [&resolveur](const std::string& hote) { return resolveur(hote); };
  // Bounds the script that loops without end; the memory bound below, 16 MiB, is meant for the one
  // that keeps doubling a string. Both are small so that the failing cases stay quick.
  o.limites.delaiMs = 1500;
  o.limites.memoireOctets = 16ull * 1024 * 1024;
  o.suffixeDomaine = suffixe;
  return o;
}

// The scripts on the fixture's origin.
class TraitementAutoProxy : public test::TThreadConfigClientsHttpEssai {
 protected:
  IPtr<ITraitementAutoProxy> Evaluer(TMoteurAutoProxy& moteur, const QString& pac, const QString& url) {
    IPtr<ITraitementAutoProxy> t(new TTraitementAutoProxy(attente_.get(), thread_, &moteur, pac, url));
    // Returns once the treatment has ended, so the caller can read its proxy, result and traces
    // straight away.
    Attendre(t.get());
    return t;
  }
};

TEST_F(TraitementAutoProxy, ScriptsEvaluesParLAssistant) {
  struct Cas {
    const char* nom;
    QByteArray script;  // empty: no route, the origin answers 404
    bool succes;
    // The first PROXY entry of the script's answer, while connus takes all of them. From 'SOCKS
    // s:1080; PROXY m.lycee:80; DIRECT' both keep m.lycee:80 and nothing else.
    QString proxy;
    QStringList connus;
  };
  const Cas cas[] = {
      {"direct", "function FindProxyForURL(u, h) { return 'DIRECT'; }", true, {}, {}},
      {"deux proxies",
       "function FindProxyForURL(u, h) { return 'PROXY p1.lycee:3128; PROXY p2.lycee:8080'; }",
       true,
       u"p1.lycee:3128"_qs,
       {u"p1.lycee:3128"_qs, u"p2.lycee:8080"_qs}},
      {"genres mêlés",
       "function FindProxyForURL(u, h) { return 'SOCKS s:1080; PROXY m.lycee:80; DIRECT'; }",
       true,
       u"m.lycee:80"_qs,
       {u"m.lycee:80"_qs}},
      {"fonctions et résolveur",
       "function FindProxyForURL(u, h) {\n"
       "  if (isInNet(dnsResolve(h), '10.0.0.0', '255.0.0.0') && shExpMatch(u, 'http://*.lycee*'))\n"
       "    return 'PROXY interne.lycee:3128';\n"
       "  return 'DIRECT';\n"
       "}",
       true,
       u"interne.lycee:3128"_qs,
       {u"interne.lycee:3128"_qs}},
      {"erreur de syntaxe", "function FindProxyForURL(u, h) { return 'DIRECT' ", false, {}, {}},
      {"boucle sans fin", "function FindProxyForURL(u, h) { for (;;) {} }", false, {}, {}},
      {"mémoire sans fin", "var s = 'x'; function FindProxyForURL(u, h) { for (;;) s += s; }", false, {}, {}},
      {"script introuvable", {}, false, {}, {}},
  };
  TResolveurEssai resolveur(TNoms{{"intranet.lycee", "10.4.5.6"}});
  // One engine for the whole table: a script stopped at its time or memory bound must not disturb
  // the next evaluation.
  TMoteurAutoProxy moteur(Options(resolveur));
  int numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new path per case, because the engine keeps a script it has fetched and would reuse it for
    // the same address.
    const QByteArray chemin = "/pac" + QByteArray::number(++numero) + ".pac";
    if (!c.script.isEmpty())
      origine_.Route(chemin, {200, "OK", {"Content-Type: application/x-ns-proxy-autoconfig"}, c.script});
    const QString pac = Url(chemin.constData());
    const QStringList connusAvant = Copie().FTabProxiesConnus;
    const IPtr<ITraitementAutoProxy> t = Evaluer(moteur, pac, u"http://intranet.lycee/page?x=1"_qs);
    EXPECT_TRUE(t->GetAcheve());
    EXPECT_EQ(t->GetSucces(), c.succes) << t->GetTraces().toStdString();
    EXPECT_EQ(t->GetProxy(), c.proxy);
    QStringList connus = Copie().FTabProxiesConnus;
    // The record gathers proxies from case to case; taking out the earlier ones leaves what this
    // script added, in its order.
    for (const QString& p : connusAvant) connus.removeOne(p);
    EXPECT_EQ(connus, c.connus);
    const QStringList lignes = t->GetTraces().split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_GE(lignes.size(), 3);
    EXPECT_EQ(lignes[0], u"Appel au service AutoProxy en utilisant l'adresse de configuration automatique "_qs + pac);
    EXPECT_EQ(lignes[1], u"Adresse évaluée : http://intranet.lycee/page?x=1"_qs);
    if (c.succes)
      EXPECT_EQ(lignes[2], u"Serveurs proxy obtenus : "_qs + c.connus.join(u';'));
    else
      EXPECT_TRUE(lignes[2].startsWith(u"Échec de la requête http (WinHttpGetProxyForUrl - 0x"_qs))
          << lignes[2].toStdString();
  }
}

// Without a script address, WPAD looks for one; nothing found is a failure
// of the automatic detection.
TEST_F(TraitementAutoProxy, ModeAutomatiqueSansScriptTrouve) {
  TResolveurEssai resolveur(TNoms{});
  TMoteurAutoProxy moteur(Options(resolveur));
  // The empty script address is what selects the automatic mode.
  const IPtr<ITraitementAutoProxy> t = Evaluer(moteur, {}, u"http://www.exemple.fr"_qs);
  EXPECT_FALSE(t->GetSucces());
  const QStringList lignes = t->GetTraces().split(u"\r\n"_qs, Qt::SkipEmptyParts);
  ASSERT_GE(lignes.size(), 3);
  EXPECT_EQ(lignes[0], u"Appel au service AutoProxy en mode automatique"_qs);
  EXPECT_EQ(lignes[1], u"Adresse évaluée : http://www.exemple.fr"_qs);
  EXPECT_EQ(lignes[2], u"Échec de la requête http (WinHttpGetProxyForUrl - 0x00002F94)"_qs);
  // The search climbs from ecole.lycee.fr to lycee.fr and stops there: wpad.fr is not asked for.
  EXPECT_EQ(resolveur.Demandes(), (std::vector<std::string>{"wpad.ecole.lycee.fr", "wpad.lycee.fr"}));
}

// The script is fetched once for many requests; an address that cannot be
// composed starts nothing.
TEST_F(TraitementAutoProxy, ScriptGardeEtAdresseComposee) {
  origine_.Route("/p.pac", {200, "OK", {}, "function FindProxyForURL(u, h) { return 'PROXY ' + h + ':1'; }"});
  TResolveurEssai resolveur(TNoms{});
  TMoteurAutoProxy moteur(Options(resolveur));
  for (int i = 0; i < 3; ++i) {
    const IPtr<ITraitementAutoProxy> t(TTraitementAutoProxy::CreateCompUrl(
        attente_.get(), thread_, &moteur, Url("/p.pac"), u"www.exemple.fr"_qs, 8443, true));
    AttendreTraitementConfigClientsHttp(attente_.get(), thread_, t.get());
    EXPECT_EQ(t->GetUrl(), u"https://www.exemple.fr:8443"_qs);
    // The script receives the bare host as h, so its answer carries port 1 and not 8443.
    EXPECT_EQ(t->GetProxy(), u"www.exemple.fr:1"_qs);
  }
  EXPECT_EQ(moteur.NombreTelechargements(), 1);
  try {
    // The empty host makes the creation itself throw, so there is no treatment to wait for.
    const IPtr<ITraitementAutoProxy> t(
        TTraitementAutoProxy::CreateCompUrl(attente_.get(), thread_, &moteur, {}, {}, 80, false));
    ADD_FAILURE() << "adresse composée sans serveur";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_TRUE(e.Message().contains(u"WinHttpCreateUrl"_qs)) << e.Message().toStdString();
  }
}

TEST(MoteurAutoProxy, WpadParDns) {
  struct Cas {
    const char* nom;
    QString suffixe;
    std::map<std::string, std::string> noms;
    QString url;
    // The names expected to be looked up, in order. For poste.lycee.exemple.co.uk there are three,
    // the last being wpad.exemple.co.uk. Some tables also resolve a name beyond the limit, such as
    // wpad.co.uk, so that a search going too far would find an address and fail the case.
    std::vector<std::string> demandes;
  };
  const Cas cas[] = {
      {"trouvé en remontant",
       u"ecole.lycee.fr"_qs,
       {{"wpad.lycee.fr", "10.0.0.9"}},
       u"http://wpad.lycee.fr/wpad.dat"_qs,
       {"wpad.ecole.lycee.fr", "wpad.lycee.fr"}},
      {"introuvable, jamais sous deux niveaux",
       u"Ecole.Lycee.FR"_qs,
       {{"wpad.fr", "10.0.0.1"}},
       {},
       {"wpad.ecole.lycee.fr", "wpad.lycee.fr"}},
      {"suffixe d'un seul niveau", u"lycee"_qs, {{"wpad.lycee", "10.0.0.1"}}, {}, {}},
      // The walk stops at the registrable domain, never under a public suffix.
      {"suffixe public de deux niveaux",
       u"poste.lycee.exemple.co.uk"_qs,
       {{"wpad.co.uk", "10.0.0.1"}, {"wpad.uk", "10.0.0.2"}},
       {},
       {"wpad.poste.lycee.exemple.co.uk", "wpad.lycee.exemple.co.uk", "wpad.exemple.co.uk"}},
      {"suffixe public trouvé avant",
       u"ecole.exemple.com.au"_qs,
       {{"wpad.com.au", "10.0.0.1"}, {"wpad.exemple.com.au", "10.0.0.3"}},
       u"http://wpad.exemple.com.au/wpad.dat"_qs,
       {"wpad.ecole.exemple.com.au", "wpad.exemple.com.au"}},
      {"suffixe public d'un hébergeur",
       u"salle.lycee.github.io"_qs,
       {{"wpad.github.io", "10.0.0.1"}},
       {},
       {"wpad.salle.lycee.github.io", "wpad.lycee.github.io"}},
      {"le suffixe public lui-même", u"co.uk"_qs, {{"wpad.co.uk", "10.0.0.1"}}, {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TResolveurEssai resolveur(c.noms);
    TMoteurAutoProxy moteur(Options(resolveur, c.suffixe));
    QString url;
    EXPECT_EQ(moteur.DetecterUrlConfig(kDetectionWpadDns, url), !c.url.isEmpty());
    EXPECT_EQ(url, c.url);
    // Compared before the DHCP call below, so the list holds the lookups of the DNS search alone.
    EXPECT_EQ(resolveur.Demandes(), c.demandes);
    EXPECT_FALSE(moteur.DetecterUrlConfig(kDetectionWpadDhcp, url));
  }
}

// A script's fetch stops at the script's bound while the bytes arrive,
// whether the origin announced their length or not.
TEST(MoteurAutoProxy, OrigineQuiDeborde) {
  for (const bool annonce : {true, false}) {
    SCOPED_TRACE(annonce ? "longueur annoncée" : "longueur non annoncée");
    // Offers 300 MiB, far above the script's bound, so a fetch that read to the end would show
    // clearly in the count of bytes sent.
    test::TOrigineFlotEssai origine({int64_t{300} << 20, annonce, 0});
    TResolveurEssai resolveur(TNoms{});
    TMoteurAutoProxy moteur(Options(resolveur));
    QString proxies, detail;
    uint32_t code = 0;
    EXPECT_FALSE(moteur.GetProxyPourUrl(u"http://www.exemple.fr/"_qs,
                                        u"http://127.0.0.1:%1/wpad.dat"_qs.arg(origine.Port()), proxies, code, detail));
    EXPECT_EQ(code, ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT);
    EXPECT_TRUE(detail.endsWith(u"La réponse du serveur dépasse la taille maximale de 1,00Mo"_qs))
        << detail.toStdString();
    // The origin notices the closed connection a little later than the engine gives up, hence the
    // bounded wait before its count is read.
    ASSERT_TRUE(test::AttendreQue([&] { return origine.Arretes() == 1; }));
    // 32 MiB is well over the 1 MiB bound because the origin counts what it sent, including bytes
    // that the socket buffers took in and the engine did not read.
    EXPECT_LT(origine.Envoyes(), int64_t{32} << 20);
  }
}

// A script's fetch has a time limit of its own, however steadily the bytes
// trickle; the requests that waited for it take its failure instead of
// fetching again one after the other.
TEST(MoteurAutoProxy, OrigineAuCompteGouttes) {
  test::TOrigineFlotEssai origine({1000, true, 500});
  TResolveurEssai resolveur(TNoms{});
  TypeOptionsMoteurAutoProxy options = Options(resolveur);
  options.delaiTelechargementMs = 1000;
  TMoteurAutoProxy moteur(options);
  const QString pac = u"http://127.0.0.1:%1/wpad.dat"_qs.arg(origine.Port());
  struct Issue {
    // Starts as true, so a request that left it untouched would fail the check.
    bool ok = true;
    uint32_t code = 0;
    QString detail;
  };
  Issue issues[3];
  QElapsedTimer chrono;
  chrono.start();
  std::vector<std::thread> demandes;
  for (Issue& issue : issues)
    demandes.emplace_back([&moteur, &pac, &issue] {
      QString proxies;
      issue.ok = moteur.GetProxyPourUrl(u"http://www.exemple.fr/"_qs, pac, proxies, issue.code, issue.detail);
    });
  // Each thread writes to its own Issue, and the joins come before the results are read, so no
  // lock is needed.
  for (std::thread& t : demandes) t.join();
  // The lower bound shows that the fetch really ran into its 1000 ms limit. The upper one excludes
  // three fetches in a row, which would take about 3000 ms.
  EXPECT_GE(chrono.elapsed(), 900);
  EXPECT_LT(chrono.elapsed(), 2500);
  for (const Issue& issue : issues) {
    EXPECT_FALSE(issue.ok);
    EXPECT_EQ(issue.code, ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT);
    EXPECT_TRUE(issue.detail.endsWith(u"Le délai d'attente de l'opération a expiré"_qs)) << issue.detail.toStdString();
  }
  // Three requests, one connection: the two others shared the outcome of the first fetch.
  EXPECT_EQ(origine.Connexions(), 1);
}

// DHCP and DNS finding the same address: the first step sets it, the
// second finds it known; a set address is never replaced, the kind never
// changed.
TEST_F(TraitementAutoProxy, WpadDansLaConfiguration) {
  TResolveurEssai resolveur(TNoms{{"wpad.lycee.fr", "10.0.0.9"}});
  TMoteurAutoProxy moteur(Options(resolveur));
  const QString trouvee = u"http://wpad.lycee.fr/wpad.dat"_qs;
  // The first pass finds the address by DNS and sets it. The second, with both kinds asked for,
  // meets an address already known, so the list must still hold one entry.
  for (const uint32_t cible : {kDetectionWpadDns, kDetectionWpadDhcp | kDetectionWpadDns}) {
    const IPtr<ITraitementConfigClientsHttp> t(new TTraitementWpad(attente_.get(), thread_, &moteur, cible));
    AttendreTraitementConfigClientsHttp(attente_.get(), thread_, t.get());
    const TypeConfigClientsHttp c = Copie();
    EXPECT_EQ(c.FUrlConfigProxies, trouvee);
    EXPECT_EQ(c.FTabUrlConfigProxiesConnues, QStringList{trouvee});
    EXPECT_EQ(c.FGenreConfigProxy, gcpConfigSysteme);
  }
  TypeConfigClientsHttp c = Copie();
  // Uses a copy taken just before, as an edit on a stale one would be dropped. The detection below
  // must then leave this address in place and keep the found one among the known.
  thread_->SetUrlConfigProxies(u"http://pac.lycee.fr/p.pac"_qs, c);
  const IPtr<ITraitementConfigClientsHttp> t(new TTraitementWpad(attente_.get(), thread_, &moteur, kDetectionWpadDns));
  AttendreTraitementConfigClientsHttp(attente_.get(), thread_, t.get());
  c = Copie();
  EXPECT_EQ(c.FUrlConfigProxies, u"http://pac.lycee.fr/p.pac"_qs);
  EXPECT_TRUE(c.FTabUrlConfigProxiesConnues.contains(trouvee));
}

// One evaluation per (script, address), compared without case; the proxies
// of a script are found only when every address's evaluation succeeded.
TEST_F(TraitementAutoProxy, GroupesDEvaluations) {
  origine_.Route("/bon.pac", {200, "OK", {}, "function FindProxyForURL(u, h) { return 'PROXY ' + h + ':8'; }"});
  origine_.Route("/partiel.pac",
                 {200, "OK", {}, "function FindProxyForURL(u, h) { if (h == 'b.fr') throw 1; return 'DIRECT'; }"});
  TResolveurEssai resolveur(TNoms{});
  TMoteurAutoProxy moteur(Options(resolveur));
  TTraitementsAutoProxyTabUrlConfigClientsHttp groupes(thread_, &moteur);
  // The third script is the first in capitals, and the third address likewise. Of the nine pairs,
  // four remain: two scripts with two addresses each.
  const QStringList scripts = {Url("/bon.pac"), Url("/partiel.pac"), Url("/bon.pac").toUpper()};
  const QStringList adresses = {u"http://a.fr/"_qs, u"http://b.fr/"_qs, u"HTTP://A.FR/"_qs};
  // A local record, not the watcher's: the proxies found are added to the one passed in.
  TypeConfigClientsHttp config;
  // Called again until it returns true; a call that finds evaluations still running returns false,
  // and the next one carries on with the same groups.
  ASSERT_TRUE(test::AttendreQue([&] { return groupes.EffectuerTraitements(scripts, adresses, config); }));
  // One answer per address asked for, in that order, so the repeated address gives a.fr:8 twice
  // although it was evaluated once. The record further down keeps it once.
  EXPECT_EQ(groupes.GetProxiesTrouves(Url("/bon.pac"), adresses),
            (QStringList{u"a.fr:8"_qs, u"b.fr:8"_qs, u"a.fr:8"_qs}));
  // The script throws for b.fr, so the whole group counts as not found, even though a.fr was
  // evaluated. A script that was not submitted gives an empty list as well.
  EXPECT_TRUE(groupes.GetProxiesTrouves(Url("/partiel.pac"), adresses).isEmpty());
  EXPECT_TRUE(groupes.GetProxiesTrouves(Url("/autre.pac"), adresses).isEmpty());
  EXPECT_EQ(config.FTabProxiesConnus, (QStringList{u"a.fr:8"_qs, u"b.fr:8"_qs}));
  // Two scripts, two addresses each: nothing evaluated twice.
  EXPECT_EQ(origine_.Requetes().size(), 2);
}

}  // namespace
}  // namespace orvane
