#include "ui/html/ouvrir_lien.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(OuvrirLien, SeulesLesAdressesWebEtCourrielPassent) {
  struct Cas {
    QString lien;
    QString adresse;  // empty: refused
  };
  const Cas cas[] = {
      {u"  https://exemple.fr/aide?x=1 "_qs, u"https://exemple.fr/aide?x=1"_qs},
      {u"HTTP://Exemple.fr"_qs, u"http://exemple.fr"_qs},
      {u"mailto:support@exemple.fr"_qs, u"mailto:support@exemple.fr"_qs},
      {u"www.exemple.fr/page"_qs, u"http://www.exemple.fr/page"_qs},
      {u"exemple.fr:8080/x"_qs, u"http://exemple.fr:8080/x"_qs},
      {u"localhost"_qs, u"http://localhost"_qs},
      {u"/etc/passwd"_qs, QString()},
      {u"./script.sh"_qs, QString()},
      {u"~/x"_qs, QString()},
      {u"file:///etc/passwd"_qs, QString()},
      {u"javascript:alert(1)"_qs, QString()},
      {u"ms-settings:network"_qs, QString()},
      {u"smb://serveur/partage"_qs, QString()},
      {u"http://"_qs, QString()},
      {u"http://user:pass@exemple.fr"_qs, QString()},
      {u"https://exemple.fr/a b"_qs, QString()},
      {u"mailto:pas une adresse"_qs, QString()},
      {u"--help"_qs, QString()},
      {u"-x.fr"_qs, QString()},
      {QString(), QString()},
      {u"   "_qs, QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(AdresseLienSure(c.lien), c.adresse) << c.lien.toStdString();
  // A refused link never reaches the opener.
  EXPECT_FALSE(OuvrirLien(u"file:///etc/passwd"_qs));
}

}  // namespace
}  // namespace orvane
