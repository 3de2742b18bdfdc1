/*
 * Pins down how a list of connection test results is judged: which states count as reached or as
 * failed, how a result is found by its URL, and which text each state shows. The first test runs a
 * table of cases; the second grows a single list step by step, so the order of its statements
 * matters.
 */
#include "contrats/clients_http.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TypeResultatTestConfigClientsHttp Resultat(const char* url, TypeEtatTestConfigClientsHttp etat) {
  return {QString::fromLatin1(url), etat, {}, {}, {}};
}

TEST(ResultatsTestConfigClientsHttp, AccesHttpEtHttps) {
  const TypeTabResultatsTestsConfigClientsHttp httpsSeul = {Resultat("http://a/", etcErreurComm),
                                                            Resultat("HTTPS://b/", etcSucces)};
  // A server error still counts as access, while a required proxy authentication does not; asking
  // for http alone therefore succeeds here and asking for both fails.
  const TypeTabResultatsTestsConfigClientsHttp httpAvertissement = {Resultat("Http://a/", etcErreurServeur),
                                                                    Resultat("https://b/", etcAuthProxyNecessaire)};
  const TypeTabResultatsTestsConfigClientsHttp deux = {Resultat("http://a/", etcSucces),
                                                       Resultat("https://b/", etcErreurServeur)};
  struct Cas {
    const char* nom;
    const TypeTabResultatsTestsConfigClientsHttp* resultats;
    bool http;
    bool https;
    bool attendu;
  };
  // With no result at all, asking for nothing succeeds but asking for https fails.
  const TypeTabResultatsTestsConfigClientsHttp vide;
  const Cas cas[] = {
      {"https seul atteint, les deux demandés", &httpsSeul, true, true, false},
      {"https seul atteint, https demandé", &httpsSeul, false, true, true},
      {"https seul atteint, http demandé", &httpsSeul, true, false, false},
      {"avertissement http, les deux demandés", &httpAvertissement, true, true, false},
      {"avertissement http, http demandé", &httpAvertissement, true, false, true},
      {"les deux atteints", &deux, true, true, true},
      {"aucun résultat, rien demandé", &vide, false, false, true},
      {"aucun résultat, https demandé", &vide, false, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(AccesHttpEtHttpsReussi(*c.resultats, c.http, c.https), c.attendu);
  }
}

TEST(ResultatsTestConfigClientsHttp, EchecsEtRecherche) {
  TypeTabResultatsTestsConfigClientsHttp r = {Resultat("http://a/", etcSucces),
                                              Resultat("https://b/", etcErreurServeur)};
  // etcErreurServeur is a warning, not a failure; the entry appended next turns the answer to
  // true.
  EXPECT_FALSE(ResultatsAvecEchec(r));
  r.append(Resultat("https://c/", etcAuthProxyNecessaire));
  EXPECT_TRUE(ResultatsAvecEchec(r));
  EXPECT_TRUE(ResultatsAvecEchec({Resultat("http://a/", etcErreurComm)}));

  // Same URL as the second entry except for case, with another state, so the lookup below shows
  // that case is ignored and that the first match wins.
  r.append(Resultat("HTTPS://B/", etcErreurComm));
  TypeResultatTestConfigClientsHttp trouve;
  // ASSERT ends the test on a miss, so trouve is not read unless it was filled.
  ASSERT_TRUE(TryGetResultatDeUrl(r, u"https://B/"_qs, trouve));
  EXPECT_EQ(trouve.Etat, etcErreurServeur);
  EXPECT_FALSE(TryGetResultatDeUrl(r, u"https://d/"_qs, trouve));
  EXPECT_EQ(DupliquerTabResultats(r), r);

  const TypeTabStrEtatsTestsConfigClientsHttp textes = GetTabStrEtatsTestsConfigClientsHttp();
  // The array is indexed by the state itself, so each text must sit at its enumerator's place.
  EXPECT_EQ(textes[etcErreurComm], u"Échec"_qs);
  EXPECT_EQ(textes[etcAuthProxyNecessaire], u"Authentification nécessaire"_qs);
  EXPECT_EQ(textes[etcErreurServeur], u"Avertissement"_qs);
  EXPECT_EQ(textes[etcSucces], u"Succès"_qs);
}

}  // namespace
}  // namespace orvane
