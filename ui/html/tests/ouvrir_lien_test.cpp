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
  EXPECT_FALSE(OuvrirLien(u" \t\r\n"_qs));
}

// A mail link from a server reaches the opener as one recipient with at
// most its subject and body: a query that names a file to attach, other
// recipients or headers never reaches the mail program.
TEST(OuvrirLien, CourrielReduitAUneAdresse) {
  struct Cas {
    const char* nom;
    QString lien;
    QString adresse;  // empty: refused
  };
  const Cas cas[] = {
      {"adresse seule", u"mailto:support@exemple.fr"_qs, u"mailto:support@exemple.fr"_qs},
      {"schéma et domaine en capitales", u"MAILTO:Support@Exemple.FR"_qs, u"mailto:Support@exemple.fr"_qs},
      {"pièce jointe", u"mailto:a@exemple.fr?attach=/home/u/.ssh/id_rsa"_qs, u"mailto:a@exemple.fr"_qs},
      {"pièce jointe en capitales", u"mailto:a@exemple.fr?ATTACH=/etc/shadow"_qs, u"mailto:a@exemple.fr"_qs},
      {"nom de champ encodé", u"mailto:a@exemple.fr?%61ttach=/etc/passwd&%61TTACHMENT=x"_qs, u"mailto:a@exemple.fr"_qs},
      {"attachment, cc, bcc, to, en-têtes",
       u"mailto:a@exemple.fr?attachment=x&cc=b@exemple.fr&Bcc=c@exemple.fr&to=d@exemple.fr&In-Reply-To=x"_qs,
       u"mailto:a@exemple.fr"_qs},
      {"sujet et corps gardés, le reste non",
       u"mailto:a@exemple.fr?attach=x&subject=Bonjour%20%C3%A0%20vous&body=Ligne%201%0D%0ALigne%202"_qs,
       u"mailto:a@exemple.fr?subject=Bonjour%20%C3%A0%20vous&body=Ligne%201%0D%0ALigne%202"_qs},
      {"premier sujet et premier corps", u"mailto:a@exemple.fr?body=1&Subject=A&subject=B&BODY=2"_qs,
       u"mailto:a@exemple.fr?subject=A&body=1"_qs},
      {"noms encodés de sujet", u"mailto:a@exemple.fr?%73ubject=x"_qs, u"mailto:a@exemple.fr?subject=x"_qs},
      {"valeurs encodées à nouveau", u"mailto:a@exemple.fr?subject=a&b=c&body=x%26attach%3Dy+%C3%A9t%C3%A9"_qs,
       u"mailto:a@exemple.fr?subject=a&body=x%26attach%3Dy%2B%C3%A9t%C3%A9"_qs},
      {"sujet sur une ligne", u"mailto:a@exemple.fr?subject=x%0D%0ABcc:%20c@exemple.fr"_qs,
       u"mailto:a@exemple.fr?subject=x%20%20Bcc%3A%20c%40exemple.fr"_qs},
      {"champ sans valeur", u"mailto:a@exemple.fr?subject&attach"_qs, u"mailto:a@exemple.fr?subject="_qs},
      {"fragment laissé", u"mailto:a@exemple.fr?subject=x#attach=y"_qs, u"mailto:a@exemple.fr?subject=x"_qs},
      {"adresse encodée", u"mailto:%61@exemple.fr"_qs, u"mailto:a@exemple.fr"_qs},
      {"domaine international", u"mailto:a@%C3%A9cole.fr"_qs, u"mailto:a@xn--cole-9oa.fr"_qs},
      {"deux destinataires", u"mailto:a@exemple.fr,b@exemple.fr"_qs, QString()},
      {"deux destinataires encodés", u"mailto:a@exemple.fr%2Cb@exemple.fr"_qs, QString()},
      {"destinataire dans le seul champ to", u"mailto:?to=a@exemple.fr"_qs, QString()},
      {"sans adresse", u"mailto:"_qs, QString()},
      {"pas une adresse", u"mailto:pas-une-adresse"_qs, QString()},
      {"deux arobases", u"mailto:a@b@exemple.fr"_qs, QString()},
      {"forme entre guillemets", u"mailto:%22a%20b%22@exemple.fr"_qs, QString()},
      {"nom affiché", u"mailto:Nom%20%3Ca@exemple.fr%3E"_qs, QString()},
      {"domaine entre crochets", u"mailto:a@[127.0.0.1]"_qs, QString()},
      {"domaine vide ou pointé", u"mailto:a@.exemple.fr"_qs, QString()},
      {"saut de ligne encodé", u"mailto:a@exemple.fr%0ABcc:b@exemple.fr"_qs, QString()},
      {"chemin dans l'adresse", u"mailto:../a@exemple.fr"_qs, QString()},
      {"autorité", u"mailto://a@exemple.fr"_qs, QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(AdresseLienSure(c.lien), c.adresse) << c.nom;
}

}  // namespace
}  // namespace orvane
