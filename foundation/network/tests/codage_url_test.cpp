#include "foundation/network/codage_url.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct CasCombinaison {
  const char* nom;
  QString base;
  QString second;
  bool parametresSeuls;
  QString attendu;
};

TEST(CombinerUrl, TableDeCas) {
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

}  // namespace
}  // namespace orvane
