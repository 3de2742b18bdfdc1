// The INI reader as a table of texts and the sections they give.
#include "application/parametres/fichier_ini.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

// "[name]k=v,k=v" per section, in order.
QStringList Resume(const TypeFichierIni& f) {
  // Keeps the stored order of sections and keys, so a comparison with it checks order as well as
  // content; a section without keys still shows as "[name]".
  QStringList r;
  for (const TypeSectionIni& s : f.Sections) {
    QStringList cles;
    for (const auto& [cle, valeur] : s.Cles) cles << cle + u'=' + valeur;
    r << u'[' + s.Nom + u']' + cles.join(u',');
  }
  return r;
}

// Sections of the same name stay apart, here two [B] around [A], while a key repeated in one
// section keeps its first spelling and place and takes the last value: Cle=a then cle=b gives
// Cle=b. Keys met before a header go to a section with an empty name, and a line splits at its
// first equals sign, so w=a=b gives a=b.
TEST(LireFichierIni, TableDeTextes) {
  const struct {
    const char* nom;
    QByteArray texte;
    QStringList sections;
  } cas[] = {
      {"vide", "", {}},
      {"BOM, CRLF, commentaires et blancs",
       "\xEF\xBB\xBF; tete\r\n\r\n  [Base_1]  \r\n  Chemin = Exemples\\Lycee.velmo \r\n;Archive=1\r\nArchive=0\r\n",
       {u"[Base_1]Chemin=Exemples\\Lycee.velmo,Archive=0"_qs}},
      {"sections dans l'ordre du fichier, répétées",
       "[B]\nx=1\n[A]\ny=2\n[B]\nx=3\n",
       {u"[B]x=1"_qs, u"[A]y=2"_qs, u"[B]x=3"_qs}},
      {"la dernière valeur d'une clé, sans égard à la casse", "[S]\nCle=a\ncle=b\nAutre=c\n", {u"[S]Cle=b,Autre=c"_qs}},
      {"clés avant toute section", "a=1\n[S]\nb=2\n", {u"[]a=1"_qs, u"[S]b=2"_qs}},
      {"lignes ignorées", "[S]\nsans egal\n=valeur\n[incomplet\n", {u"[S]"_qs}},
      {"valeur vide et égal dans la valeur", "[S]\nv=\nw=a=b\n", {u"[S]v=,w=a=b"_qs}},
      {"nom de section vide et espaces", "[]\n[  Base_2 ]\n", {u"[]"_qs, u"[Base_2]"_qs}},
      {"UTF-8", "[Base_é]\nChemin=Économie.velmo\n", {u"[Base_é]Chemin=Économie.velmo"_qs}},
  };
  for (const auto& c : cas) EXPECT_EQ(Resume(LireFichierIni(c.texte)), c.sections) << c.nom;
}

TEST(LireFichierIni, ValeurSansEgardALaCasse) {
  const TypeFichierIni f = LireFichierIni("[S]\nChemin=a\n");
  // Stops the test here if the section is missing, since the lines below index it.
  ASSERT_EQ(f.Sections.size(), 1u);
  EXPECT_TRUE(f.Sections[0].Contient(u"CHEMIN"_qs));
  EXPECT_EQ(f.Sections[0].Valeur(u"chemin"_qs), u"a"_qs);
  EXPECT_FALSE(f.Sections[0].Contient(u"Archive"_qs));
  // An absent key answers the default passed in.
  EXPECT_EQ(f.Sections[0].Valeur(u"Archive"_qs, u"0"_qs), u"0"_qs);
}

}  // namespace
}  // namespace orvane
