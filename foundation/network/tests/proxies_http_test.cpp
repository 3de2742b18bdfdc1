/*
 * Checks the proxy list in its text form, the choice of a proxy for a scheme, and the merging of
 * proxy authentication requests. The text is parsed, compared entry by entry and written back,
 * which shows the normal form: semicolons between entries and no blanks. Authentication requests
 * are matched by proxy name without regard to case, and the first one known is kept.
 */
#include "foundation/network/proxies_http.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ProxiesHttp, LectureEcritureEtProxyParProtocole) {
  struct Cas {
    const char* nom;
    QString texte;
    TypeProxiesHttp liste;
    QString relu;  // the list written back
    QString pourHttp;
    QString pourHttps;
  };
  // An entry without a scheme serves both protocols, and when it comes first it wins over a later
  // entry for that scheme: "p0 https=p2" gives p0 for https as well. A scheme with no entry gets
  // an empty text, as http does with "ftp=f;https=s".
  const Cas cas[] = {
      {"deux schémas",
       u"http=p1:3128;https=p2:8080"_qs,
       {{u"http"_qs, u"p1:3128"_qs}, {u"https"_qs, u"p2:8080"_qs}},
       u"http=p1:3128;https=p2:8080"_qs,
       u"p1:3128"_qs,
       u"p2:8080"_qs},
      {"blancs et points-virgules autour",
       u"  p:80 ;; ; "_qs,
       {{QString(), u"p:80"_qs}},
       u"p:80"_qs,
       u"p:80"_qs,
       u"p:80"_qs},
      {"le premier sans schéma sert tout",
       u"p0 https=p2"_qs,
       {{QString(), u"p0"_qs}, {u"https"_qs, u"p2"_qs}},
       u"p0;https=p2"_qs,
       u"p0"_qs,
       u"p0"_qs},
      {"schéma seul servi",
       u"ftp=f;https=s"_qs,
       {{u"ftp"_qs, u"f"_qs}, {u"https"_qs, u"s"_qs}},
       u"ftp=f;https=s"_qs,
       QString(),
       u"s"_qs},
      {"premier signe égal seulement", u"http=a=b"_qs, {{u"http"_qs, u"a=b"_qs}}, u"http=a=b"_qs, u"a=b"_qs, QString()},
      {"vide", QString(), {}, QString(), QString(), QString()},
      {"séparateurs seuls", u" ;; "_qs, {}, QString(), QString(), QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeProxiesHttp liste = ChaineEnProxiesHttp(c.texte);
    EXPECT_EQ(liste, c.liste);
    EXPECT_EQ(ProxiesHttpEnChaine(liste), c.relu);
    EXPECT_EQ(ProxyPourProtocole(liste, u"http"_qs), c.pourHttp);
    // Upper case on purpose: the scheme is matched whatever its case.
    EXPECT_EQ(ProxyPourProtocole(liste, u"HTTPS"_qs), c.pourHttps);
  }
}

TEST(ProxiesHttp, ConstructionDepuisDeuxProxies) {
  struct Cas {
    QString http, https, texte;
  };
  // Two equal proxies shrink to one entry without a scheme. The comparison is exact, so p:1 and
  // P:1 stay two entries.
  const Cas cas[] = {
      {QString(), QString(), QString()},
      {u"p:1"_qs, QString(), u"http=p:1"_qs},
      {QString(), u"s:2"_qs, u"https=s:2"_qs},
      {u"p:1"_qs, u"p:1"_qs, u"p:1"_qs},
      {u"p:1"_qs, u"P:1"_qs, u"http=p:1;https=P:1"_qs},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ProxiesHttpEnChaine(ConstruireProxiesHttp(c.http, c.https)), c.texte) << c.texte.toStdString();
}

TEST(DemandesAuthProxy, FusionEtDuplication) {
  const TypeTabDemandesAuthProxy base{TypeDemandeAuthProxy::Create(u"Proxy:3128"_qs, 1)};
  struct Cas {
    const char* nom;
    TypeTabDemandesAuthProxy avant;
    TypeTabDemandesAuthProxy ajout;
    TypeTabDemandesAuthProxy apres;
  };
  // The addition is compared with what was in the table before the merge, not with itself: b
  // appears twice in the result because it was absent at the start.
  const Cas cas[] = {
      {"tableau vide : l'ajout", {}, {{u"a"_qs, 8}, {u"a"_qs, 1}}, {{u"a"_qs, 8}, {u"a"_qs, 1}}},
      {"même proxy en d'autres lettres", base, {{u"PROXY:3128"_qs, 8}}, base},
      {"nouveaux ajoutés dans l'ordre, doublons de l'ajout compris",
       base,
       {{u"b"_qs, 2}, {u"proxy:3128"_qs, 2}, {u"b"_qs, 8}},
       {{u"Proxy:3128"_qs, 1}, {u"b"_qs, 2}, {u"b"_qs, 8}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeTabDemandesAuthProxy t = c.avant;
    FusionnerTabDemandesAuthProxy(t, c.ajout);
    EXPECT_EQ(t, c.apres);
  }
  TypeTabDemandesAuthProxy copie = DupliquerTabDemandesAuthProxy(base);
  EXPECT_EQ(copie, base);
  // Changes one letter in the copy to show that the original's text is left alone.
  copie[0].Proxy[0] = u'x';
  EXPECT_EQ(base[0].Proxy, u"Proxy:3128"_qs);
}

}  // namespace
}  // namespace orvane
