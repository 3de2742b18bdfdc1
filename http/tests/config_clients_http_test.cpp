/*
 * Checks the HTTP configuration record without any network: edits of its lists, the choice of a
 * proxy and of credentials, and the way to XML and to the shared file and back. The first three
 * tests run tables of rows through a TypeConfigClientsHttp and compare exact results. FRevision,
 * which rises by one for each elementary change, shows there that a call without effect stays
 * without effect. The XML and file tests write one record and read it into another, so the values
 * found can only come from the text. The last test also looks at permissions on disk and, as root,
 * forks a child that tries to read the file under another account.
 */
#include "http/config_clients_http.h"
#include "http/fichier_config_clients_http.h"
#include "platform/systeme/utilisateur.h"

#include "serialisation/xml/utilitaires_xml.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace orvane {
namespace {

// Builds credentials from clear text, going through the two encrypting types because the record
// holds login and password only in that form.
TypeInfoAuthHttp Auth(uint32_t schema, const QString& identifiant, const QString& motDePasse) {
  return {schema, TypeLoginChiffre::Create(identifiant), TypeMotDePasseChiffre::Create(motDePasse)};
}

// Each row edits a new record, then checks both the resulting lists and the exact revision count,
// which catches a redundant write that the final values alone would hide.
TEST(ConfigClientsHttp, EditionDesListesEtRevisions) {
  struct Cas {
    const char* nom;
    std::function<void(TypeConfigClientsHttp&)> changer;
    // Expected FRevision after the edits, starting from 0. Sums follow the order of the calls, one
    // term per call or per step of a call.
    int32_t revisions;
    std::function<bool(const TypeConfigClientsHttp&)> verifier;
  };
  const Cas cas[] = {
      {"proxy rogné, ajouté aux connus", [](auto& c) { c.SetProxyHttpOrvane(u" \tp:3128 "_qs); }, 2,
       [](const auto& c) {
         // Two changes for one call: the trimmed value is stored, then added to the known proxies.
         return c.FProxyHttpOrvane == u"p:3128"_qs && c.FTabProxiesConnus == QStringList{u"p:3128"_qs};
       }},
      {"même valeur : rien",
       [](auto& c) {
         c.SetProxyHttpOrvane(u"p:3128"_qs);
         // The comparison comes after trimming, so this second call equals the stored value and
         // adds nothing to the 2 revisions of the first.
         c.SetProxyHttpOrvane(u" p:3128"_qs);
       },
       2, [](const auto& c) { return c.FProxyHttpOrvane == u"p:3128"_qs; }},
      {"connus triés sans la casse, sans doublon",
       [](auto& c) {
         c.AjouterProxyConnu(u"Proxy.B"_qs);
         c.AjouterProxyConnu(u"proxy.a"_qs);
         // Differs from an entry only by case: it is a duplicate, and the spelling inserted first
         // stays. With the blank entry below also ignored, only two of the four calls count.
         c.AjouterProxyConnu(u"PROXY.B"_qs);
         c.AjouterProxyConnu(u"  "_qs);
       },
       2,
       [](const auto& c) {
         return c.FTabProxiesConnus == QStringList{u"proxy.a"_qs, u"Proxy.B"_qs};
       }},
      {"liste remplacée : vidage puis insertions",
       [](auto& c) {
         // Counts 1 for emptying the list, even though it was empty already, 2 for inserting b and
         // a, and 2 for adding them to the known exceptions. B repeats b and the empty text is
         // dropped.
         c.SetTabExceptionsProxiesOrvane({u"b"_qs, u" a"_qs, u"B"_qs, u""_qs});
       },
       1 + 2 + 2,
       [](const auto& c) {
         return c.FTabExceptionsProxiesOrvane == QStringList{u"a"_qs, u"b"_qs} &&
                c.FTabExceptionsProxiesConnues == QStringList{u"a"_qs, u"b"_qs};
       }},
      {"même liste : rien", [](auto& c) { c.SetTabUrlTest({}); }, 0,
       [](const auto& c) { return c.FTabUrlTest.isEmpty(); }},
      {"genre hors bornes jamais gardé",
       [](auto& c) { c.SetGenreConfigProxy(static_cast<TypeGenreConfigProxyClientsHttp>(9)); }, 0,
       [](const auto& c) { return c.FGenreConfigProxy == gcpConfigSysteme; }},
      {"proxy système non supprimable",
       [](auto& c) {
         c.SetProxyHttpSysteme(u"sys:80"_qs);
         // A proxy in use by the system settings cannot leave the known list. The match ignores
         // case, and the refusal costs no revision, so the total stays at the 2 of the setter.
         c.SupprimerProxyConnu(u"SYS:80"_qs);
       },
       2, [](const auto& c) { return c.FTabProxiesConnus == QStringList{u"sys:80"_qs}; }},
      {"proxy propre supprimé avec ses identifiants",
       [](auto& c) {
         c.SetProxyHttpOrvane(u"p:1"_qs);
         c.SetInfoAuthProxy(u"p:1"_qs, Auth(1, u"jean"_qs, u"x"_qs));
         // One removal makes three changes: the program's own HTTP proxy is cleared, the known
         // entry goes, and so do the stored credentials. Left behind, these would belong to a
         // proxy that no list shows any more.
         c.SupprimerProxyConnu(u"P:1"_qs);
       },
       2 + 1 + 3,
       [](const auto& c) {
         return c.FProxyHttpOrvane.isEmpty() && c.FTabProxiesConnus.isEmpty() && c.FTabInfoAuth.isEmpty();
       }},
      {"exception du système non supprimable, propre supprimée des deux listes",
       [](auto& c) {
         c.SetTabExceptionsProxiesSysteme({u"sys"_qs});
         c.SetTabExceptionsProxiesOrvane({u"own"_qs});
         // Refused because the system list holds it, so it adds nothing. The next call adds 2, one
         // for the own list and one for the known list.
         c.SupprimerExceptionProxiesConnue(u"sys"_qs);
         c.SupprimerExceptionProxiesConnue(u"own"_qs);
       },
       3 + 3 + 2,
       [](const auto& c) {
         // Being modifiable depends only on absence from the system's exceptions: "own" qualifies
         // even though it has just been removed from both lists.
         return c.FTabExceptionsProxiesConnues == QStringList{u"sys"_qs} && c.FTabExceptionsProxiesOrvane.isEmpty() &&
                c.ExceptionProxiesConnueModifiable(u"own"_qs) && !c.ExceptionProxiesConnueModifiable(u"SYS"_qs);
       }},
      {"adresse PAC supprimée : la courante aussi",
       [](auto& c) {
         c.SetUrlConfigProxies(u"http://pac/x.pac"_qs);
         // Removing the known address also clears the current one, hence 2 revisions after the 2
         // of the setter.
         c.SupprimerUrlConfigProxiesConnue(u"HTTP://PAC/x.pac"_qs);
       },
       2 + 2, [](const auto& c) { return c.FUrlConfigProxies.isEmpty() && c.FTabUrlConfigProxiesConnues.isEmpty(); }},
      {"adresses de test, l'intégrée d'abord",
       [](auto& c) {
         c.AjouterUrlTest(u"https://b/"_qs);
         c.AjouterUrlTest(u"https://a/"_qs);
         c.SupprimerUrlTest(u"https://b/"_qs);
       },
       3,
       [](const auto& c) {
         // The built-in address is put in front when the list is read and is not stored in it, so
         // it takes no revision and cannot be modified.
         return c.GetTabUrlTestPlusBuiltIn() == QStringList{QString::fromUtf16(kUrlTestIntegree), u"https://a/"_qs} &&
                c.UrlTestModifiable(u"https://a/"_qs) && !c.UrlTestModifiable(QString::fromUtf16(kUrlTestIntegree));
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeConfigClientsHttp config;
    c.changer(config);
    EXPECT_EQ(config.FRevision, c.revisions);
    EXPECT_TRUE(c.verifier(config));
    // Proxy names and credentials sit in two parallel lists matched by index. An edit that touched
    // one alone would pair a proxy with the credentials of another.
    EXPECT_EQ(config.FTabProxiesAvecInfoAuth.size(), config.FTabInfoAuth.size());
  }
  QStringList exceptions{u"b"_qs};
  InsererDansTabExceptions(u"A"_qs, exceptions);
  InsererDansTabExceptions(u"B"_qs, exceptions);
  // The helper itself does not trim, unlike the setters: the leading space is kept and sorts
  // before the letters. B was refused just above as a duplicate of b.
  InsererDansTabExceptions(u" c"_qs, exceptions);
  EXPECT_EQ(exceptions, (QStringList{u" c"_qs, u"A"_qs, u"b"_qs}));
}

// Covers the choice made for one request from the kind of configuration, the host and the
// protocol.
TEST(ConfigClientsHttp, ProxyEffectifParGenreEtHote) {
  TypeConfigClientsHttp c;
  c.SetProxyHttpOrvane(u"p:3128"_qs);
  c.SetProxyHttpsOrvane(u"p:3128"_qs);
  c.SetTabExceptionsProxiesOrvane({u"<local>"_qs, u"intranet"_qs, u"*.exemple.fr"_qs});
  c.SetProxyHttpSysteme(u"sys:80"_qs);
  struct Cas {
    TypeGenreConfigProxyClientsHttp genre;
    QString pac;
    QString hote;
    bool https;
    // True means the choice is settled, an empty proxy then meaning a direct connection. False
    // means an auto-proxy evaluation is needed, of the script at urlAuto or, when that is empty,
    // of WPAD.
    bool resultat;
    QString proxy;
    QString urlAuto;
  };
  const Cas cas[] = {
      {gcpConfigOrvane, {}, u"intranet"_qs, false, true, {}, {}},
      {gcpConfigOrvane, {}, u"INTRANET"_qs, true, true, {}, {}},
      {gcpConfigOrvane, {}, u"serveur"_qs, false, true, {}, {}},
      {gcpConfigOrvane, {}, u"www.exemple.fr"_qs, true, true, u"p:3128"_qs, {}},
      {gcpConfigOrvane, {}, u"*.exemple.fr"_qs, true, true, {}, {}},
      {gcpConfigSysteme, {}, u"a.b"_qs, false, true, u"sys:80"_qs, {}},
      {gcpConfigSysteme, {}, u"a.b"_qs, true, true, {}, {}},
      {gcpUrlConfig, {}, u"a.b"_qs, false, true, {}, {}},
      {gcpUrlConfig, u"http://pac/"_qs, u"a.b"_qs, false, false, {}, u"http://pac/"_qs},
      {gcpWpad, {}, u"a.b"_qs, false, false, {}, {}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.hote.toStdString() + " " + std::to_string(k.genre));
    c.SetGenreConfigProxy(k.genre);
    // Set on each turn, even to empty, because the record is shared by all rows and would
    // otherwise keep the script address of an earlier one.
    c.SetUrlConfigProxies(k.pac);
    // Both outputs start with a marker text, so a row expecting an empty result fails if the call
    // leaves an output untouched.
    QString proxy = u"avant"_qs;
    QString urlAuto = u"avant"_qs;
    EXPECT_EQ(c.TryGetProxyEffectif(k.hote, k.https, proxy, urlAuto), k.resultat);
    EXPECT_EQ(proxy, k.proxy);
    EXPECT_EQ(urlAuto, k.urlAuto);
  }
}

TEST(ConfigClientsHttp, ConstructionDesInfosProxyEtCreation) {
  struct Cas {
    QString http, https;
    QStringList exceptions;
    uint32_t genre;
    QString serveur;
    QString pasDeProxy;
  };
  // Equal proxies give the short form "p:1", different ones a list by protocol, and a missing one
  // is left out of that list. Without any proxy the access type becomes NO_PROXY and the
  // exceptions are dropped, having nothing to except from.
  const Cas cas[] = {
      {u"p:1"_qs, u"p:1"_qs, {u"<local>"_qs, u"a"_qs}, WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"p:1"_qs, u"<local>;a"_qs},
      {u"p:1"_qs, u"s:2"_qs, {}, WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"http=p:1;https=s:2"_qs, {}},
      {{}, u"s:2"_qs, {}, WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"https=s:2"_qs, {}},
      {{}, {}, {u"a"_qs}, WINHTTP_ACCESS_TYPE_NO_PROXY, {}, {}},
  };
  for (const Cas& k : cas) {
    TypeConfigClientsHttp c;
    c.SetGenreConfigProxy(gcpConfigOrvane);
    c.SetProxyHttpOrvane(k.http);
    c.SetProxyHttpsOrvane(k.https);
    c.SetTabExceptionsProxiesOrvane(k.exceptions);
    const TypeInfoProxyHttp info = c.ConstruireInfoProxy();
    EXPECT_EQ(info, (TypeInfoProxyHttp{k.genre, k.serveur, k.pasDeProxy})) << k.serveur.toStdString();
    // WPAD has no fixed proxy to describe, so the result is the default value, whatever own
    // proxies the record holds.
    EXPECT_EQ(c.ConstruireInfoProxyDeGenre(gcpWpad), TypeInfoProxyHttp());
  }
  TypeConfigClientsHttp c;
  c.SetUserAgent(u"agent"_qs);
  c.SetSansSupportTls1_3(true);
  c.SetAnciennesVersionsTLS(false);
  // The argument decides on the old TLS versions, not the record's flag, which was just set to
  // false. This lets one record describe sessions of both sorts.
  const TypeInfoCreationSessionClientsHttp creation = c.ConstruireInfoCreation(true);
  EXPECT_EQ(creation.UserAgent, u"agent"_qs);
  EXPECT_TRUE(creation.SansSupportTls1_3);
  EXPECT_TRUE(creation.AnciennesVersionsTLS);

  // Both semicolons and spaces separate entries, and empty ones are skipped. The ftp proxy has no
  // field of its own, so f:3 ends up only among the known proxies.
  c.AffecterInfoProxySysteme({WINHTTP_ACCESS_TYPE_NAMED_PROXY, u"http=h:1;https=s:2 ftp=f:3"_qs, u"a;b c;;"_qs});
  EXPECT_EQ(c.FProxyHttpSysteme, u"h:1"_qs);
  EXPECT_EQ(c.FProxyHttpsSysteme, u"s:2"_qs);
  EXPECT_EQ(c.FTabExceptionsProxiesSysteme, (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
  EXPECT_EQ(c.FTabProxiesConnus, (QStringList{u"f:3"_qs, u"h:1"_qs, u"s:2"_qs}));
  // With this access type the texts x and y are ignored, and the previous system values are
  // cleared instead of being kept.
  c.AffecterInfoProxySysteme({WINHTTP_ACCESS_TYPE_NO_PROXY, u"x"_qs, u"y"_qs});
  EXPECT_TRUE(c.FProxyHttpSysteme.isEmpty() && c.FTabExceptionsProxiesSysteme.isEmpty());

  TypePropositionModifConfigClientsHttp p{gcpConfigOrvane, u"o:1"_qs, u"o:2"_qs, {u"e"_qs}, u"http://pac/"_qs};
  c.AppliquerPropositionModif(p.Dupliquer());
  EXPECT_EQ(c.FGenreConfigProxy, gcpConfigOrvane);
  EXPECT_EQ(c.FProxyHttpsOrvane, u"o:2"_qs);
  // Only the fields that belong to the proposed kind are taken: for gcpConfigOrvane the script
  // address of the proposition is left aside.
  EXPECT_TRUE(c.FUrlConfigProxies.isEmpty());
}

// Follows stored credentials through replacement, choice by offered schemes, duplication and
// removal.
TEST(ConfigClientsHttp, ChoixDesIdentifiantsEtCopie) {
  TypeConfigClientsHttp c;
  c.SetInfoAuthProxy(u"proxy:3128"_qs, Auth(WINHTTP_AUTH_SCHEME_DIGEST, u"jean"_qs, u"s3cret"_qs));
  c.SetInfoAuthProxy(u"autre:1"_qs, Auth(WINHTTP_AUTH_SCHEME_NTLM, u"paul"_qs, u"x"_qs));
  // Same proxy apart from case: the credentials are replaced, while the name keeps its first
  // spelling and the list does not grow.
  c.SetInfoAuthProxy(u"Autre:1"_qs, Auth(WINHTTP_AUTH_SCHEME_NTLM, u"pierre"_qs, u"x"_qs));
  EXPECT_EQ(c.GetTabProxiesAvecInfoAuth(), (QStringList{u"autre:1"_qs, u"proxy:3128"_qs}));
  EXPECT_EQ(c.FTabInfoAuth[0].Identifiant.EnClair(), u"pierre"_qs);

  // Negotiate preferred, Basic offered: Basic retained, the stored Digest becomes Basic.
  const int32_t avant = c.FRevision;
  // Read as well as written by the call: on entry it holds the credentials tried last, empty at
  // first. Passing it on unchanged is what makes the second call return false and ends a loop of
  // refused attempts.
  TypeInfoAuthHttp info;
  uint32_t retenu = 99;
  EXPECT_TRUE(c.TryGetInfoAuthProxy(u"PROXY:3128"_qs, WINHTTP_AUTH_SCHEME_NEGOTIATE | WINHTTP_AUTH_SCHEME_BASIC,
                                    WINHTTP_AUTH_SCHEME_NEGOTIATE, retenu, info));
  EXPECT_EQ(retenu, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(info.Schema, WINHTTP_AUTH_SCHEME_BASIC);
  EXPECT_EQ(info.MotDePasse.EnClair(), u"s3cret"_qs);
  // The change from Digest to Basic is stored in the record and not just returned, so it counts as
  // a revision.
  EXPECT_EQ(c.FRevision, avant + 1);
  // The same credentials again: already tried.
  EXPECT_FALSE(
      c.TryGetInfoAuthProxy(u"proxy:3128"_qs, WINHTTP_AUTH_SCHEME_BASIC, WINHTTP_AUTH_SCHEME_BASIC, retenu, info));
  // Before any challenge: the stored scheme when it is Basic or Digest.
  TypeInfoAuthHttp vide;
  // Zero schemes stand for a request not yet challenged. The empty structure matters, since the
  // one filled above would count as already tried.
  EXPECT_TRUE(c.TryGetInfoAuthProxy(u"proxy:3128"_qs, 0, 0, retenu, vide));
  EXPECT_EQ(retenu, WINHTTP_AUTH_SCHEME_BASIC);
  // The stored scheme is NTLM, which is not given ahead of a challenge.
  EXPECT_FALSE(c.TryGetInfoAuthProxy(u"autre:1"_qs, 0, 0, retenu, vide));
  EXPECT_FALSE(c.TryGetInfoAuthProxy(u"inconnu:1"_qs, 1, 1, retenu, vide));

  c.AjouterUrlTest(u"https://t/"_qs);
  // A duplicate keeps the revision and the lists but carries no credentials, so code that needs
  // them must go to the original record.
  const TypeConfigClientsHttp copie = c.Dupliquer();
  EXPECT_EQ(copie.FRevision, c.FRevision);
  EXPECT_TRUE(copie.FTabInfoAuth.isEmpty());
  EXPECT_TRUE(copie.FTabProxiesAvecInfoAuth.isEmpty());
  EXPECT_EQ(copie.FTabUrlTest, c.FTabUrlTest);
  c.SupprimerInfoAuthDeProxy(u"AUTRE:1"_qs);
  EXPECT_EQ(c.GetTabProxiesAvecInfoAuth(), QStringList{u"proxy:3128"_qs});
}

// Fills the lists and settings with distinct values so that two swapped elements would show after
// reading.
TEST(ConfigClientsHttp, FichierEcritPuisRelu) {
  TypeConfigClientsHttp c;
  c.SetAnciennesVersionsTLS(true);
  c.SetGenreConfigProxy(gcpUrlConfig);
  c.SetProxyHttpOrvane(u"o:1"_qs);
  c.SetProxyHttpsOrvane(u"o:2"_qs);
  c.SetTabExceptionsProxiesOrvane({u"<local>"_qs, u"intranet"_qs});
  c.SetUrlConfigProxies(u"http://pac/proxy.pac"_qs);
  c.AjouterProxyConnu(u"autre:3"_qs);
  c.AjouterUrlTest(u"https://t/"_qs);
  c.SetInfoAuthProxy(u"o:1"_qs, Auth(WINHTTP_AUTH_SCHEME_BASIC, u"jean"_qs, u"s3cret"_qs));
  TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT"_qs);
  c.EcrireXml(document.documentElement());
  c.EcrireXml(document.documentElement());  // replaces, never adds
  const QString texte = TXMLUtils::DocumentEnChaine(document, false);
  EXPECT_EQ(texte.count(u"<Version1>"_qs), 1);
  // The text must hold the password in encrypted form only. The last check of this test shows that
  // it can still be recovered from there.
  EXPECT_FALSE(texte.contains(u"s3cret"_qs));
  EXPECT_TRUE(texte.contains(u"<UtiliserVersionsTLSDuSysteme>true</UtiliserVersionsTLSDuSysteme>"_qs));
  // The kind is stored under its enumerator's name, which is therefore part of the file format: a
  // renamed enumerator would no longer be recognised in files already written.
  EXPECT_TRUE(texte.contains(u"<GenreConfigProxy>gcpUrlConfig</GenreConfigProxy>"_qs));

  TypeConfigClientsHttp relu;
  relu.LireXml(TXMLUtils::DocumentDepuisChaine(texte).documentElement());
  EXPECT_TRUE(relu.FAnciennesVersionsTLS);
  EXPECT_EQ(relu.FGenreConfigProxy, gcpUrlConfig);
  EXPECT_EQ(relu.FProxyHttpOrvane, u"o:1"_qs);
  EXPECT_EQ(relu.FProxyHttpsOrvane, u"o:2"_qs);
  EXPECT_EQ(relu.FTabExceptionsProxiesOrvane, c.FTabExceptionsProxiesOrvane);
  EXPECT_EQ(relu.FUrlConfigProxies, c.FUrlConfigProxies);
  EXPECT_EQ(relu.FTabProxiesConnus, c.FTabProxiesConnus);
  EXPECT_EQ(relu.FTabExceptionsProxiesConnues, c.FTabExceptionsProxiesConnues);
  EXPECT_EQ(relu.FTabUrlConfigProxiesConnues, c.FTabUrlConfigProxiesConnues);
  EXPECT_EQ(relu.FTabUrlTest, c.FTabUrlTest);
  ASSERT_EQ(relu.GetTabProxiesAvecInfoAuth(), QStringList{u"o:1"_qs});
  EXPECT_EQ(relu.FTabInfoAuth[0].MotDePasse.EnClair(), u"s3cret"_qs);
}

// Reading damaged text must not fail as a whole: each value has its own fallback, and a bad
// credentials entry does not take its neighbours with it.
TEST(ConfigClientsHttp, ValeursIllisiblesDuFichier) {
  // Encrypted while the test runs, so that entries a:1 and c:1 carry a readable login and
  // password. Entry a:1 then fails only by its scheme, and b:1 only by its undecodable texts.
  const TypeLoginChiffre login = TypeLoginChiffre::Create(u"jean"_qs);
  const TypeMotDePasseChiffre mdp = TypeMotDePasseChiffre::Create(u"x"_qs);
  const QString texte =
      u"<ROOT VERSION=\"1\"><Version1>"
      u"<UtiliserVersionsTLSDuSysteme>peut-être</UtiliserVersionsTLSDuSysteme>"
      u"<GenreConfigProxy>gcpInconnu</GenreConfigProxy>"
      u"<ProxyHttpOrvane> o:1 </ProxyHttpOrvane>"
      u"<InfoAuthProxies>"
      u"<InfoAuthProxy Proxy=\"a:1\"><Schema>x</Schema><Identifiant>"_qs +
      login.EnChaine() + u"</Identifiant><MotDePasse>"_qs + mdp.EnChaine() +
      u"</MotDePasse></InfoAuthProxy>"
      u"<InfoAuthProxy Proxy=\"b:1\"><Schema>1</Schema><Identifiant>zz</Identifiant>"
      u"<MotDePasse>zz</MotDePasse></InfoAuthProxy>"
      u"<InfoAuthProxy Proxy=\"c:1\"><Schema>8</Schema><Identifiant>"_qs +
      login.EnChaine() + u"</Identifiant><MotDePasse>"_qs + mdp.EnChaine() +
      u"</MotDePasse></InfoAuthProxy>"
      u"</InfoAuthProxies></Version1></ROOT>"_qs;
  TypeConfigClientsHttp c;
  // Values set before reading, to tell those that survive from those that are replaced.
  c.SetAnciennesVersionsTLS(true);
  c.SetGenreConfigProxy(gcpWpad);
  c.SetTabExceptionsProxiesConnues({u"defaut"_qs});
  c.LireXml(TXMLUtils::DocumentDepuisChaine(texte).documentElement());
  // The flag keeps its earlier value, as the text offers no readable one. The unknown kind instead
  // falls back to gcpConfigSysteme, not to the earlier gcpWpad.
  EXPECT_TRUE(c.FAnciennesVersionsTLS);
  EXPECT_EQ(c.FGenreConfigProxy, gcpConfigSysteme);
  EXPECT_EQ(c.FProxyHttpOrvane, u"o:1"_qs);
  // A list absent from the text is emptied: "defaut" does not survive.
  EXPECT_TRUE(c.FTabExceptionsProxiesConnues.isEmpty());
  EXPECT_EQ(c.GetTabProxiesAvecInfoAuth(), QStringList{u"c:1"_qs});
  EXPECT_EQ(c.FTabInfoAuth[0].Schema, WINHTTP_AUTH_SCHEME_DIGEST);

  // Without "Version1" nothing changes.
  const int32_t revision = c.FRevision;
  c.LireXml(TXMLUtils::DocumentDepuisChaine(u"<ROOT VERSION=\"1\"/>"_qs).documentElement());
  EXPECT_EQ(c.FRevision, revision);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The shared file: written 0660 in the console's group, the record read
// back whole; an account outside the group cannot read it.
TEST(FichierConfigClientsHttp, PartageEntreLesProgrammesSansAutres) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  // A temporary directory is created for its owner alone. Without this, the child below would be
  // stopped by the directory, and the test would pass whatever the mode of the file.
  ASSERT_EQ(chmod(QFile::encodeName(dossier.path()).constData(), 0755), 0);
  const QString chemin = dossier.filePath(QString::fromUtf16(kNomFichierConfigClientsHttp));
  TypeConfigClientsHttp config;
  config.SetGenreConfigProxy(gcpConfigOrvane);
  config.SetProxyHttpOrvane(u"proxy.lycee:3128"_qs);
  {
    // The inner block releases this object before the file is examined and opened again.
    IPtr<IPersistanceParametresApplicatif> fichier = OuvrirFichierConfigClientsHttp(chemin);
    ASSERT_TRUE(SauverConfigClientsHttp(fichier.get(), config));
  }
  struct stat etat {};
  ASSERT_EQ(stat(QFile::encodeName(chemin).constData(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0007, 0u);
  uint32_t groupe = 0;
  // The exact mode is checked only if the console's group exists and the file received it, which
  // depends on the machine and on the account running the test.
  if (plateforme::GroupeConsole(groupe) && etat.st_gid == groupe) {
    EXPECT_EQ(etat.st_mode & 0777, 0660u);
  }

  TypeConfigClientsHttp relue;
  IPtr<IPersistanceParametresApplicatif> fichier = OuvrirFichierConfigClientsHttp(chemin);
  ChargerConfigClientsHttp(fichier.get(), relue);
  EXPECT_EQ(relue.FGenreConfigProxy, gcpConfigOrvane);
  EXPECT_EQ(relue.FProxyHttpOrvane, u"proxy.lycee:3128"_qs);

  // Changing account takes root. A file whose group is 65534 is skipped, because the child takes
  // that group and would then be a member, not an outsider.
  if (geteuid() == 0 && etat.st_gid != 65534) {
    // As an ordinary account (nobody), outside the group: refused.
    const QByteArray octets = QFile::encodeName(chemin);
    const pid_t fils = fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
      // Groups go first and the user last, since after setuid the process may no longer change its
      // groups. Code 2 marks a failed setup, apart from 1 for a wrong result.
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      const int fd = open(octets.constData(), O_RDONLY);
      // Only a permission refusal counts as success; a missing file would give 1. _exit ends the
      // child at once, without running the exit handlers or flushing the buffers inherited from
      // the test program.
      _exit(fd < 0 && errno == EACCES ? 0 : 1);
    }
    int statut = 0;
    // Waits for the child before the temporary directory is removed at the end of the test.
    ASSERT_EQ(waitpid(fils, &statut, 0), fils);
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0);
  }
}

}  // namespace
}  // namespace orvane
