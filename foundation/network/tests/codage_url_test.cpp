/*
 * Checks the URL helpers against tables of literal texts: joining a base URL with a second one,
 * encoding text for a URL, and reading a query into name/value pairs. The checks go on after a
 * failed row and print its name or input, so one run shows every bad row. The parameter list is
 * the one object with state: decoding replaces what it holds, while adding merges into it and
 * returns the result.
 */
#include "foundation/network/codage_url.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct CasCombinaison {
  const char* nom;
  QString base;
  QString second;
  // When true, the second URL gives its query and its path is dropped.
  bool parametresSeuls;
  QString attendu;
};

TEST(CombinerUrl, TableDeCas) {
  // A name already in the base has its value replaced in place: x=1 joined with y=2&x=3 gives
  // x=3&y=2, so the base decides the order. The base's spelling stays too, Ticket rather than
  // ticket.
  const CasCombinaison cas[] = {
      {"chemin et parametres fusionnes", u"https://h/base/?x=1"_qs, u"/p?y=2&x=3"_qs, false,
       u"https://h/base/p?x=3&y=2"_qs},
      {"base finie par une barre, second vide", u"https://h/"_qs, QString(), false, u"https://h/"_qs},
      {"une seule barre ajoutee", u"https://h/cas"_qs, u"login"_qs, false, u"https://h/cas/login"_qs},
      {"une seule barre retiree du chemin", u"https://h/cas/"_qs, u"/login"_qs, false, u"https://h/cas/login"_qs},
      {"barre finale otee devant la requete", u"https://h/cas/"_qs, u"?service=s"_qs, false,
       u"https://h/cas?service=s"_qs},
      {"parametres seuls : chemin ignore", u"https://h/a?x=1"_qs, u"/b?y=2"_qs, true, u"https://h/a?x=1&y=2"_qs},
      {"noms compares sans la casse", u"https://h/a?Ticket=1"_qs, u"?ticket=2"_qs, false, u"https://h/a?Ticket=2"_qs},
      {"valeur vide : pas un parametre", u"https://h/a?a=&b=2"_qs, QString(), false, u"https://h/a?b=2"_qs},
      {"un nom court jusqu'au signe egal", u"https://h/a?flag&b=2"_qs, QString(), false, u"https://h/a?flag&b=2"_qs},
      {"base vide", QString(), u"/p?q=1"_qs, false, u"p?q=1"_qs},
      {"requete sans paire : otee", u"https://h/a/?seul"_qs, QString(), false, u"https://h/a/"_qs},
  };
  for (const CasCombinaison& c : cas) EXPECT_EQ(CombinerUrl(c.base, c.second, c.parametresSeuls), c.attendu) << c.nom;
}

TEST(CoderUrlParametre, TableDeCas) {
  // A space becomes a plus sign, so a real plus has to go out as %2B. Non-ASCII text is encoded
  // byte by byte from its UTF-8 form.
  const std::pair<QString, QString> cas[] = {
      {u"a b"_qs, u"a+b"_qs},
      {u"100%"_qs, u"100%25"_qs},
      {u"https://h/p?x=1&y=2"_qs, u"https%3A%2F%2Fh%2Fp%3Fx%3D1%26y%3D2"_qs},
      {u"a+b"_qs, u"a%2Bb"_qs},
      {u"é"_qs, u"%C3%A9"_qs},
      {u"AZaz09-._~"_qs, u"AZaz09-._~"_qs},
      {QString(), QString()},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(CoderUrlParametre(texte), attendu) << texte.toStdString();
}

TEST(CoderUrlComposant, TableDeCas) {
  // Here !*'() pass through unchanged, along with -_.~ and the letters.
  const std::pair<QString, QString> cas[] = {
      {u"a b"_qs, u"a+b"_qs},
      {u"!*'()-_.~"_qs, u"!*'()-_.~"_qs},
      {u"a&b=c+d#e%f/g?h:i"_qs, u"a%26b%3Dc%2Bd%23e%25f%2Fg%3Fh%3Ai"_qs},
      {u"é€"_qs, u"%C3%A9%E2%82%AC"_qs},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(CoderUrlComposant(texte), attendu) << texte.toStdString();
}

TEST(ParametresUrl, DecodageAjoutEtTexte) {
  struct Cas {
    const char* nom;
    QString url;
    QList<TypeParametreUrl> liste;
    QString texte;
  };
  const Cas cas[] = {
      {"deux paires", u"https://h/?a=1&b=2"_qs, {{u"a"_qs, u"1"_qs}, {u"b"_qs, u"2"_qs}}, u"?a=1&b=2"_qs},
      {"le nom court par-dessus l'esperluette", u"?flag&b=2"_qs, {{u"flag&b"_qs, u"2"_qs}}, u"?flag&b=2"_qs},
      {"valeur vide : pas de paire", u"?a=&b=2"_qs, {{u"b"_qs, u"2"_qs}}, u"?b=2"_qs},
      {"nom repris sans la casse", u"?A=1&a=2"_qs, {{u"A"_qs, u"2"_qs}}, u"?A=2"_qs},
      {"sans requête", u"https://h/p"_qs, {}, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeParametresUrl p;
    // A pair left from before: decoding has to empty the list even when the URL has no query.
    p.Liste.append({u"avant"_qs, u"x"_qs});
    p.DecoderUrl(c.url);
    EXPECT_EQ(p.Liste, c.liste);
    EXPECT_EQ(p.EnChaine(), c.texte);
  }
  TypeParametresUrl p;
  p.DecoderUrl(u"?x=1&y=2"_qs);
  // Y=3 matches y without regard to case and keeps its place and spelling; z is new and goes last.
  const QList<TypeParametreUrl> copie = p.Ajouter(u"?Y=3&z=4"_qs);
  EXPECT_EQ(copie, (QList<TypeParametreUrl>{{u"x"_qs, u"1"_qs}, {u"y"_qs, u"3"_qs}, {u"z"_qs, u"4"_qs}}));
  EXPECT_EQ(p.Liste, copie);
}

}  // namespace
}  // namespace orvane
