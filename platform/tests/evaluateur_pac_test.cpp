/*
 * Evaluates proxy auto-configuration (PAC) scripts in a separate helper process and checks the
 * proxies, the kind of failure and the state of that process. A script, a URL and a host go to
 * Evaluer, the names the script looks up come back to a resolver in the fixture, and
 * ProxiesDeReponsePac reduces the raw answer to a list joined by semicolons. One evaluator serves
 * a whole fixture test, so an evaluation that follows a failed one also shows that the evaluator
 * recovered. The resolver's record is shared with the test body under a mutex.
 */
#include "platform/reseau/evaluateur_pac.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvane::plateforme {
namespace {

TEST(ProxiesDeReponsePac, EntreesRetenues) {
  struct Cas {
    const char* reponse;
    const char* proxies;
  };
  // Keywords match in either case, and DIRECT ends the list: in the fourth row SOCKS and HTTPS are
  // passed over, p:3128 is kept, and apres:1 is dropped because it follows DIRECT. A malformed
  // entry is skipped without losing the ones after it, so only ok_1.x-y:2 survives its row.
  const Cas cas[] = {
      {"DIRECT", ""},
      {"  direct ; PROXY p:1", ""},
      {"PROXY p1:3128; PROXY p2:8080", "p1:3128;p2:8080"},
      {"SOCKS s:1080; proxy p:3128;HTTPS h:443; DIRECT; PROXY apres:1", "p:3128"},
      {"PROXY  [::1]:8080 ;;", "[::1]:8080"},
      {"PROXY a/b:1; PROXY a b:2; PROXY ; PROXY ok_1.x-y:2", "ok_1.x-y:2"},
      {"PROXY p\x01:1; PROXY q:1\n", "q:1"},
      {"", ""},
      {"SOCKS s:1", ""},
      {"PROXYp:1", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(ProxiesDeReponsePac(c.reponse), c.proxies) << c.reponse;
  EXPECT_EQ(ProxiesDeReponsePac("PROXY " + std::string(262, 'a')), "");
}

// The helper of the build with a resolver of the test's, which counts what
// the scripts asked.
class EvaluateurPac : public ::testing::Test {
 protected:
  EvaluateurPac()
      : evaluateur_(
            OV_EVALUATEUR_PAC,
            [this](const std::string& hote) {
              // The test body reads demandes_ under the same mutex, so the record stays consistent
              // whichever thread runs the resolver.
              const std::lock_guard verrou(mutex_);
              demandes_.push_back(hote);
              const auto it = noms_.find(hote);
              return it == noms_.end() ? std::string() : it->second;
            },
            Limites()) {}

  // The delay is short because the endless scripts below use it up in full. The memory cap is 16 *
  // 1024 * 1024 = 16777216 bytes.
  static TypeLimitesEvaluateurPac Limites() {
    TypeLimitesEvaluateurPac l;
    l.delaiMs = 1500;
    l.memoireOctets = 16ull * 1024 * 1024;
    return l;
  }

  std::mutex mutex_;
  std::vector<std::string> demandes_;
  const std::map<std::string, std::string> noms_{{"intranet.lycee", "10.1.2.3"}, {"", "192.168.5.7"}};
  // Declared last so that it is built after the mutex, the record and the names its resolver uses,
  // and destroyed before them.
  TEvaluateurPac evaluateur_;
};

constexpr char kScriptFonctions[] = R"js(
function FindProxyForURL(url, host) {
  if (isPlainHostName(host)) return "DIRECT";
  if (dnsDomainIs(host, ".lycee") && isResolvable(host) && isInNet(host, "10.0.0.0", "255.0.0.0"))
    return "PROXY interne:1";
  if (shExpMatch(url, "http://*.exemple.fr/*") && myIpAddress() == "192.168.5.7" && dnsDomainLevels(host) == 2 &&
      localHostOrDomainIs("www", "www.exemple.fr") && isInNetEx(myIpAddressEx(), "192.168.0.0/16"))
    return "PROXY exemple:2";
  if (weekdayRange("SUN", "SAT") && dateRange(1, 31) && dateRange("JAN", "DEC") && timeRange(0, 23) &&
      !isResolvable("inconnu.lycee") && dnsResolveEx("inconnu.lycee") == "")
    return "PROXY defaut:3; DIRECT";
  return "DIRECT";
}
)js";

TEST_F(EvaluateurPac, ReponsesEtEchecs) {
  struct Cas {
    const char* nom;
    std::string script;
    const char* url;
    const char* hote;
    TypeEchecEvaluationPac echec;
    const char* proxies;
  };
  const std::string direct = "function FindProxyForURL(u, h) { return 'DIRECT'; }";
  // Script covers a syntax error, an exception, an answer that is not text and a missing entry
  // point; Interrompu covers scripts that do not end, whether they compute or keep resolving. In
  // the last row + binds tighter than ==, so the four typeof results are joined before the
  // comparison, and sur:1 comes back only if all four names are undefined.
  const Cas cas[] = {
      {"direct", direct, "http://a.fr/", "a.fr", TypeEchecEvaluationPac::Aucun, ""},
      {"deux proxies", "function FindProxyForURL(u, h) { return 'PROXY p1:3128; PROXY p2:8080'; }", "https://a.fr/",
       "a.fr", TypeEchecEvaluationPac::Aucun, "p1:3128;p2:8080"},
      {"genres mêlés", "function FindProxyForURL(u, h) { return 'SOCKS s:1080; PROXY p:3128; DIRECT'; }",
       "http://a.fr/", "a.fr", TypeEchecEvaluationPac::Aucun, "p:3128"},
      {"fonctions : nom simple", kScriptFonctions, "http://serveur/", "serveur", TypeEchecEvaluationPac::Aucun, ""},
      {"fonctions : réseau interne", kScriptFonctions, "http://intranet.lycee/", "intranet.lycee",
       TypeEchecEvaluationPac::Aucun, "interne:1"},
      {"fonctions : motif et adresse locale", kScriptFonctions, "http://www.exemple.fr/x", "www.exemple.fr",
       TypeEchecEvaluationPac::Aucun, "exemple:2"},
      {"fonctions : dates et heures", kScriptFonctions, "http://autre.com/", "autre.com", TypeEchecEvaluationPac::Aucun,
       "defaut:3"},
      {"erreur de syntaxe", "function FindProxyForURL(u, h) { return", "http://a.fr/", "a.fr",
       TypeEchecEvaluationPac::Script, ""},
      {"exception", "function FindProxyForURL(u, h) { throw new Error('non'); }", "http://a.fr/", "a.fr",
       TypeEchecEvaluationPac::Script, ""},
      {"pas de texte", "function FindProxyForURL(u, h) { return 42; }", "http://a.fr/", "a.fr",
       TypeEchecEvaluationPac::Script, ""},
      {"sans FindProxyForURL", "var x = 1;", "http://a.fr/", "a.fr", TypeEchecEvaluationPac::Script, ""},
      {"boucle sans fin", "function FindProxyForURL(u, h) { for (;;) {} }", "http://a.fr/", "a.fr",
       TypeEchecEvaluationPac::Interrompu, ""},
      {"résolutions sans fin", "function FindProxyForURL(u, h) { for (;;) dnsResolve(h); }", "http://a.fr/", "a.fr",
       TypeEchecEvaluationPac::Interrompu, ""},
      {"ni fichier ni réseau",
       "function FindProxyForURL(u, h) { return typeof require + typeof XMLHttpRequest + typeof readFile + "
       "typeof process == 'undefinedundefinedundefinedundefined' ? 'PROXY sur:1' : 'DIRECT'; }",
       "http://a.fr/", "a.fr", TypeEchecEvaluationPac::Aucun, "sur:1"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::string reponse, erreur;
    // No row expects Demarrage, so the check on echec fails if Evaluer leaves the variable
    // unwritten.
    TypeEchecEvaluationPac echec = TypeEchecEvaluationPac::Demarrage;
    const auto debut = std::chrono::steady_clock::now();
    const bool ok = evaluateur_.Evaluer(c.script, c.url, c.hote, reponse, erreur, &echec);
    // Far above the 1500 ms delay, which leaves room to start the helper, yet it still catches a
    // script that was not stopped.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(10));
    EXPECT_EQ(echec, c.echec) << erreur;
    EXPECT_EQ(ok, c.echec == TypeEchecEvaluationPac::Aucun);
    if (ok) {
      EXPECT_EQ(ProxiesDeReponsePac(reponse), c.proxies) << reponse;
      EXPECT_TRUE(erreur.empty());
    } else {
      EXPECT_FALSE(erreur.empty());
    }
  }
  const std::lock_guard verrou(mutex_);
  // The right proxies alone would not show where the addresses came from; the record shows that
  // the lookups went through this resolver.
  EXPECT_NE(std::find(demandes_.begin(), demandes_.end(), "intranet.lycee"), demandes_.end());
  EXPECT_NE(std::find(demandes_.begin(), demandes_.end(), ""), demandes_.end());
}

// The date, time and address functions against the clock of the test (in
// GMT, so that both sides read the same time).
TEST_F(EvaluateurPac, FonctionsDeDatesEtDAdresses) {
  const std::time_t t = std::time(nullptr);
  std::tm g{};
  gmtime_r(&t, &g);
  // Near a change of hour the two clocks could disagree: wait it out.
  if (g.tm_min == 59 && g.tm_sec >= 55) {
    // From 59:55 at the earliest, six seconds lead to 00:01 of the next hour. All of g is then
    // read again, since the day, month or year may have changed too.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const std::time_t u = std::time(nullptr);
    gmtime_r(&u, &g);
  }
  static const char* const jours[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  static const char* const mois[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const auto q = [](const char* texte) { return std::string("'") + texte + "'"; };
  // The modulo wraps the week: on Saturday, index 6, tomorrow is (6 + 1) % 7 = 0, SUN.
  const std::string jour = q(jours[g.tm_wday]), demain = q(jours[(g.tm_wday + 1) % 7]);
  // tm_year counts from 1900, so below + 1901 gives next year and + 1899 last year.
  const std::string ceMois = q(mois[g.tm_mon]), annee = std::to_string(g.tm_year + 1900);
  const std::string heure = std::to_string(g.tm_hour), autreHeure = std::to_string((g.tm_hour + 1) % 24);
  const std::string jourDuMois = std::to_string(g.tm_mday);
  // The range from tomorrow to today wraps round the whole week and so holds: on a Wednesday it
  // runs from THU to WED. A range with years does not wrap: from the 1st of this month to the same
  // day a year earlier, it is false.
  const struct {
    std::string expression;
    bool vrai;
  } cas[] = {
      {"weekdayRange(" + jour + ", 'GMT')", true},
      {"weekdayRange(" + demain + ", " + demain + ", 'GMT')", false},
      {"weekdayRange(" + demain + ", " + jour + ", 'GMT')", true},
      {"dateRange(" + annee + ", 'GMT')", true},
      {"dateRange(" + std::to_string(g.tm_year + 1901) + ", 'GMT')", false},
      {"dateRange(" + ceMois + ", 'GMT')", true},
      {"dateRange(" + jourDuMois + ", " + jourDuMois + ", 'GMT')", true},
      {"dateRange(" + ceMois + ", " + annee + ", " + ceMois + ", " + annee + ", 'GMT')", true},
      {"dateRange(1, " + ceMois + ", " + annee + ", 1, " + ceMois + ", " + std::to_string(g.tm_year + 1899) +
           ", 'GMT')",
       false},
      {"timeRange(" + heure + ", 'GMT')", true},
      {"timeRange(" + autreHeure + ", 'GMT')", false},
      {"timeRange(" + heure + ", " + heure + ", 'GMT')", true},
      {"isInNetEx('10.1.2.3', '10.0.0.0/8') && !isInNetEx('11.1.2.3', '10.0.0.0/8')", true},
      {"sortIpAddressList('10.0.0.2;10.0.0.1') == '10.0.0.1;10.0.0.2'", true},
      {"dnsDomainLevels('a.b.c') == 2 && isPlainHostName('serveur') && !isPlainHostName('a.b')", true},
      {"localHostOrDomainIs('www.mcom.com', 'www.exemple.fr')", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.expression);
    std::string reponse, erreur;
    // A false expression still answers DIRECT, so the evaluation must succeed in both cases; an
    // expression that throws stops here instead of passing for false.
    ASSERT_TRUE(evaluateur_.Evaluer(
        "function FindProxyForURL(u, h) { return (" + c.expression + ") ? 'PROXY oui:1' : 'DIRECT'; }", "http://a/",
        "a", reponse, erreur))
        << erreur;
    EXPECT_EQ(ProxiesDeReponsePac(reponse), c.vrai ? "oui:1" : "");
  }
}

TEST_F(EvaluateurPac, ScriptGourmandArreteEtAssistantRelance) {
  std::string reponse, erreur;
  // This evaluation gets the helper running, so that there is a process to inspect through /proc.
  ASSERT_TRUE(
      evaluateur_.Evaluer("function FindProxyForURL(u, h) { return 'DIRECT'; }", "http://a/", "a", reponse, erreur))
      << erreur;
  const int premier = evaluateur_.Pid();
  ASSERT_GT(premier, 0);

  // What the helper runs with: no environment, its limits.
  QFile environnement(u"/proc/%1/environ"_qs.arg(premier));
  ASSERT_TRUE(environnement.open(QIODevice::ReadOnly));
  EXPECT_TRUE(environnement.readAll().isEmpty());
  QFile limites(u"/proc/%1/limits"_qs.arg(premier));
  ASSERT_TRUE(limites.open(QIODevice::ReadOnly));
  const QByteArray texte = limites.readAll();
  // The text copies the column spacing of /proc limits, soft value first, then hard. With both at
  // 3, the process can hold no descriptor above 2 and, without privilege, cannot raise the limit.
  EXPECT_TRUE(texte.contains(QByteArray("Max open files            3                    3"))) << texte.constData();
  EXPECT_TRUE(texte.contains(QByteArray("Max cpu time              60                   60"))) << texte.constData();
  // Root's helper runs as nobody.
  QFile etat(u"/proc/%1/status"_qs.arg(premier));
  ASSERT_TRUE(etat.open(QIODevice::ReadOnly));
  if (geteuid() == 0) {
    // The first number on the Uid line is the real user id, so this looks for a process still
    // running as user 0.
    EXPECT_FALSE(etat.readAll().contains("\nUid:\t0\t"));
  }

  TypeEchecEvaluationPac echec = TypeEchecEvaluationPac::Aucun;
  // The string doubles at each turn and reaches 2^24 = 16777216 characters after 24 turns, as many
  // as the cap has bytes. Memory or time may end it first, so the next check accepts any failure.
  EXPECT_FALSE(evaluateur_.Evaluer("var s = 'x'; function FindProxyForURL(u, h) { for (;;) s += s; }", "http://a/", "a",
                                   reponse, erreur, &echec));
  EXPECT_NE(echec, TypeEchecEvaluationPac::Aucun);
  EXPECT_FALSE(evaluateur_.Evaluer("function FindProxyForURL(u, h) { while (true) {} }", "http://a/", "a", reponse,
                                   erreur, &echec));
  EXPECT_EQ(echec, TypeEchecEvaluationPac::Interrompu);
  // Zero means that no helper is left: an interrupted evaluation costs the process, not just the
  // script.
  EXPECT_EQ(evaluateur_.Pid(), 0);

  // Started anew for the next evaluation.
  ASSERT_TRUE(
      evaluateur_.Evaluer("function FindProxyForURL(u, h) { return 'PROXY p:1'; }", "http://a/", "a", reponse, erreur))
      << erreur;
  EXPECT_EQ(reponse, "PROXY p:1");
  // A different process id shows that the answer came from a new helper and not from the first
  // one.
  EXPECT_NE(evaluateur_.Pid(), premier);
}

TEST(EvaluateurPacSansProgramme, EchecDeDemarrage) {
  TEvaluateurPac e("/nulle/part/ov_evaluateur_pac", nullptr);
  std::string reponse, erreur;
  // Starts as Aucun so that the Demarrage expected below must have been written by Evaluer.
  TypeEchecEvaluationPac echec = TypeEchecEvaluationPac::Aucun;
  EXPECT_FALSE(
      e.Evaluer("function FindProxyForURL(u, h) { return 'DIRECT'; }", "http://a/", "a", reponse, erreur, &echec));
  EXPECT_EQ(echec, TypeEchecEvaluationPac::Demarrage);
}

}  // namespace
}  // namespace orvane::plateforme
